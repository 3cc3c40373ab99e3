/*
 * An index built for one run of work (a generation, a save, a load) and
 * shared by the scopes nested in it: the outermost scope builds it, the
 * inner ones find it, and it goes with the outermost one. Outside every
 * scope there is none, and the lookups walk the records instead.
 */
#ifndef QUON_FOUNDATION_NESTEDINDEX_H
#define QUON_FOUNDATION_NESTEDINDEX_H

template <class Index>
class NestedIndex {
 public:
  /* The index while a scope lives, else null. */
  Index *get() const { return index_; }
  Index *operator->() const { return index_; }
  explicit operator bool() const { return index_ != nullptr; }

  /* Enters a scope; the outermost one builds the index with make(). */
  template <class Make>
  void Enter(Make make) {
    if (depth_++ == 0) index_ = make();
  }
  /* Leaves a scope; the outermost one drops the index. */
  void Leave() {
    if (--depth_ > 0) return;
    delete index_;
    index_ = nullptr;
  }

 private:
  Index *index_ = nullptr;
  int depth_ = 0;
};

#endif
