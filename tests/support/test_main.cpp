// Main of every test program: the X server is started lazily by the helpers,
// so programs without GUI tests never need one.
#include "shell/typehost.h"

#include <execinfo.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <xcb/xcb.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "shell/follow.h"
#include "support/process.h"
#include "support/xtest.h"
#include "support/xvfb.h"

namespace {

// The test running now, kept where a crash handler can reach it without
// allocating.
char g_current_test[512] = "(no test yet)";

class CurrentTest : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo &info) override {
    snprintf(g_current_test, sizeof g_current_test, "%s.%s", info.test_suite_name(),
             info.name());
  }
  void OnTestEnd(const testing::TestInfo &) override {
    snprintf(g_current_test, sizeof g_current_test, "(between tests)");
  }
};

// Every test leaves the private X server's screen as it found it: a
// top-level window that is mapped after the test and was not before fails
// the test, whichever client made it (the test program or a program it
// started). A program that never started the server is not asked; the
// server is asked on a connection of the check's own, after the test
// program's displays have had all their requests processed.
class LeftWindows : public testing::EmptyTestEventListener {
 public:
  ~LeftWindows() override {
    if (conn_) xcb_disconnect(conn_);
  }

 private:
  template <class T>
  using Reply = std::unique_ptr<T, decltype(&free)>;

  // Every test starts with the keyboard following the pointer, as on a
  // screen without a window manager. A menu whose entry destroys the menu's
  // own window leaves the focus on None when it goes in the middle of its
  // pop-down (the keys would go nowhere), which the test after must not
  // inherit.
  void OnTestStart(const testing::TestInfo &) override {
    before_ = Mapped();
    if (conn_) {
      xcb_set_input_focus(conn_, XCB_INPUT_FOCUS_POINTER_ROOT, XCB_INPUT_FOCUS_POINTER_ROOT,
                          XCB_CURRENT_TIME);
      free(xcb_get_input_focus_reply(conn_, xcb_get_input_focus(conn_), nullptr));
    }
  }

  void OnTestEnd(const testing::TestInfo &) override {
    for (uint32_t w : Mapped())
      if (!before_.count(w) && !quontest::KeptForProcess(w))
        ADD_FAILURE() << "The test left a window mapped: " << Describe(w);
  }

  // The connection to the private server, or null while none runs.
  xcb_connection_t *Connection() {
    const std::string &name = quontest::RunningXvfb();
    if (conn_ && name != server_) {
      xcb_disconnect(conn_);
      conn_ = nullptr;
    }
    if (conn_ || name.empty()) return conn_;
    int screen = 0;
    conn_ = xcb_connect(name.c_str(), &screen);
    if (xcb_connection_has_error(conn_)) {
      xcb_disconnect(conn_);
      conn_ = nullptr;
      ADD_FAILURE() << "The check of mapped windows cannot reach the server " << name;
      return nullptr;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn_));
    for (int i = 0; i < screen && it.rem; i++) xcb_screen_next(&it);
    root_ = it.data->root;
    server_ = name;
    Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(conn_, xcb_intern_atom(conn_, 0, 18, "_MOTIF_DRAG_WINDOW"), nullptr),
        free);
    drag_atom_ = atom ? atom->atom : 0;
    return conn_;
  }

  // The property of a window as bytes, empty when it has none.
  std::string Property(uint32_t window, xcb_atom_t property) {
    Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(
            conn_, xcb_get_property(conn_, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
            nullptr),
        free);
    if (!reply) return std::string();
    int bytes = xcb_get_property_value_length(reply.get());
    return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
                       bytes > 0 ? static_cast<size_t>(bytes) : 0);
  }

  // The mapped children of the root window. Motif's drag window, which a
  // display keeps on the server for good once a drop site was made, is no
  // test's.
  std::set<uint32_t> Mapped() {
    std::set<uint32_t> mapped;
    quontest::SyncDisplays();
    xcb_connection_t *c = Connection();
    if (!c) return mapped;
    uint32_t drag = 0;
    std::string value = Property(root_, drag_atom_);
    if (value.size() >= 4) memcpy(&drag, value.data(), 4);
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, root_), nullptr),
                                       free);
    if (!tree) return mapped;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    std::vector<xcb_get_window_attributes_cookie_t> asked;
    for (int i = 0; i < count; i++) asked.push_back(xcb_get_window_attributes(c, children[i]));
    for (int i = 0; i < count; i++) {
      // A window destroyed meanwhile answers with an error: it is not mapped.
      Reply<xcb_get_window_attributes_reply_t> a(
          xcb_get_window_attributes_reply(c, asked[i], nullptr), free);
      if (a && a->map_state != XCB_MAP_STATE_UNMAPPED && children[i] != drag)
        mapped.insert(children[i]);
    }
    return mapped;
  }

  // The window's id, title, class, geometry and, for a window of the test
  // program, its widget.
  std::string Describe(uint32_t w) {
    char id[32];
    snprintf(id, sizeof id, "0x%x", w);
    std::string text = id;
    std::string title = Property(w, XCB_ATOM_WM_NAME);
    if (!title.empty()) text += " \"" + title + "\"";
    std::string klass = Property(w, XCB_ATOM_WM_CLASS);
    if (!klass.empty()) {
      for (char &ch : klass)
        if (ch == '\0') ch = ' ';
      text += " class " + klass.substr(0, klass.find_last_not_of(' ') + 1);
    }
    Reply<xcb_get_geometry_reply_t> g(
        xcb_get_geometry_reply(conn_, xcb_get_geometry(conn_, w), nullptr), free);
    if (g)
      text += " " + std::to_string(g->width) + "x" + std::to_string(g->height) + "+" +
              std::to_string(g->x) + "+" + std::to_string(g->y);
    std::string widget = quontest::WidgetPath(w);
    if (!widget.empty()) text += " widget " + widget;
    return text;
  }

  xcb_connection_t *conn_ = nullptr;
  std::string server_;
  xcb_window_t root_ = 0;
  xcb_atom_t drag_atom_ = 0;
  std::set<uint32_t> before_;
};

#if !defined(__SANITIZE_ADDRESS__)
void WriteErr(const char *text) {
  ssize_t ignored = write(2, text, strlen(text));
  (void)ignored;
}

// A crash names the test and shows the stack on standard error (standard
// output is fully buffered and goes with the process), then ends the
// process with the signal as before.
void CrashReport(int sig) {
  WriteErr("\n*** ");
  WriteErr(strsignal(sig));
  WriteErr(" in ");
  WriteErr(g_current_test);
  WriteErr("\n");
  void *frames[64];
  int n = backtrace(frames, 64);
  backtrace_symbols_fd(frames, n, 2);
  // What the tests before printed, when the stream still lets itself be
  // written (last: it may not).
  fflush(stdout);
  signal(sig, SIG_DFL);
  raise(sig);
}
#endif

}  // namespace

int main(int argc, char **argv) {
#if !defined(__SANITIZE_ADDRESS__)
  // Heap accounting in tests (support/heap.h) needs freed blocks to go back
  // to the allocator at once: glibc's per-thread cache is turned off, which
  // only works from the start of the process.
  const char *tunables = getenv("GLIBC_TUNABLES");
  const char *off = "glibc.malloc.tcache_count=0";
  if (!tunables || !strstr(tunables, off)) {
    std::string value = tunables && *tunables ? std::string(tunables) + ":" + off : off;
    setenv("GLIBC_TUNABLES", value.c_str(), 1);
    execv("/proc/self/exe", argv);
    perror("re-running the test program without the malloc cache");
    return 1;
  }
  // The sanitizers report crashes themselves.
  void *warm[1];
  backtrace(warm, 1);  // loads the unwinder now, not inside the handler
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) signal(sig, CrashReport);
#endif
  // Standard output gets its buffer now, not on the first output of some
  // test whose heap use is being measured.
  static char out_buffer[BUFSIZ];
  setvbuf(stdout, out_buffer, isatty(1) ? _IOLBF : _IOFBF, sizeof out_buffer);
  setlocale(LC_ALL, "C");
  // The widget types reach the builder through its table, and the builder's
  // windows follow the model, as in the builder.
  InstallBuilderHost();
  FollowModel();
  // A program the code under test starts in the background becomes the
  // test's child, so that a wait for its window sees it end.
  quontest::AdoptOrphans();
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new CurrentTest);
  ::testing::UnitTest::GetInstance()->listeners().Append(new LeftWindows);
  return RUN_ALL_TESTS();
}
