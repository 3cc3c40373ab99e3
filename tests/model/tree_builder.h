// Builds project trees for the model tests: every record is allocated the
// way the model owns it, so that the destructors can free it.
#pragma once
#include "designer/editor.h"
#include "foundation/dbg.h"
#include "model/records.h"
#include <initializer_list>
#include <string>
#include <vector>

namespace treetest {

inline char *S(const char *text) { return DbgStrdup(text, "test", 0); }

inline WidRec *W(const char *id, int typ = WT_PUSH) {
  WidRec *w = DBG_NEW(WidRec);
  w->Typ = typ;
  w->ID = S(id);
  w->ResName = S(id);
  return w;
}

inline CbRec *Cb(const char *name, const char *code = nullptr) {
  CbRec *cb = DBG_NEW(CbRec);
  cb->Name = S(name);
  cb->Code = code ? S(code) : nullptr;
  return cb;
}

// Appends to a singly linked list through Next.
template <class T>
T *Append(T **head, T *item) {
  while (*head) head = &(*head)->Next;
  *head = item;
  return item;
}

inline WidRec *Child(WidRec *parent, WidRec *child) { return Append(&parent->Children, child); }

inline CbRec *AddCb(WidRec *w, CbRec *cb) { return Append(&w->Callbacks, cb); }

// A container with its own widget (type 1003) and its frame.
inline CtRec *Ct(const char *id) {
  CtRec *ct = DBG_NEW(CtRec);
  ct->Self = W(id, 1003);
  ct->Self->Owner = ct;
  std::string frame = std::string(id) + "Frame";
  ct->Frame = W(frame.c_str(), WT_FRAME);
  ct->Frame->Owner = ct;
  return ct;
}

// A container of the type whose frame sits at (left, top) and whose own
// widget is right x bottom.
inline CtRec *Ct(const char *id, int typ, int left, int top, int right, int bottom) {
  CtRec *ct = Ct(id);
  ct->Self->Typ = typ;
  ct->Frame->Left = left;
  ct->Frame->Top = top;
  ct->Self->Right = right;
  ct->Self->Bottom = bottom;
  return ct;
}

inline WidRec *Put(CtRec *ct, WidRec *w) {
  w->Owner = ct;
  return Append(&ct->Widgets, w);
}

inline CtRec *Sub(CtRec *parent, CtRec *sub) {
  sub->Parent = parent;
  return Append(&parent->Subs, sub);
}

inline MenuRec *Menu(const char *id) {
  MenuRec *m = DBG_NEW(MenuRec);
  m->ID = S(id);
  return m;
}

inline DlgRec *Dlg(const char *name) {
  DlgRec *d = DBG_NEW(DlgRec);
  d->Name = S(name);
  d->Title = S(name);
  return d;
}

inline PrjRec *Prj() {
  PrjRec *p = DBG_NEW(PrjRec);
  p->Options = DBG_NEW(PrjOptions);
  return p;
}

// Gives the project n functions with the given code texts.
inline void Functions(PrjRec *p, const std::vector<const char *> &code) {
  const int n = static_cast<int>(code.size());
  p->FuncCount = n;
  p->FuncCode = static_cast<char **>(DbgMalloc(n * sizeof(char *), "test", 0));
  p->FuncDoku = static_cast<char **>(DbgMalloc(n * sizeof(char *), "test", 0));
  p->Func_IE = static_cast<int32_t *>(DbgMalloc(n * sizeof(int32_t), "test", 0));
  p->FuncCodeEd = static_cast<EditorRec **>(DbgMalloc(n * sizeof(EditorRec *), "test", 0));
  p->FuncDokuEd = static_cast<EditorRec **>(DbgMalloc(n * sizeof(EditorRec *), "test", 0));
  p->FuncCodeGeom = static_cast<EdGeom *>(DbgMalloc(n * sizeof(EdGeom), "test", 0));
  p->FuncDokuGeom = static_cast<EdGeom *>(DbgMalloc(n * sizeof(EdGeom), "test", 0));
  for (LineRange *&lines : p->FuncLines)
    lines = static_cast<LineRange *>(DbgMalloc(n * sizeof(LineRange), "test", 0));
  int i = 0;
  for (const char *c : code) p->FuncCode[i++] = c ? S(c) : nullptr;
}

inline void Functions(PrjRec *p, std::initializer_list<const char *> code) {
  Functions(p, std::vector<const char *>(code));
}

// An editor record without a window.
inline EditorRec *Ed(int id) {
  EditorRec *ed = DBG_NEW(EditorRec);
  ed->id = id;
  return ed;
}

}  // namespace treetest
