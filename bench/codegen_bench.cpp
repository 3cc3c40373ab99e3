// Loading a project and generating from it, beside FLUID's `fluid -c`.
//
// The bench writes both inputs itself in a scratch directory:
//   - a Quon project of N push buttons in one dialog, each with an
//     activate callback of its own with a line of code, built through the
//     model's constructors and saved by the project writer;
//   - a FLUID design of N Fl_Buttons in one window, each with a callback
//     of its own with the same line of code.
// A timed run is one fresh process: for Quon this program started again
// with --generate, which loads the project and does what Generate > Project
// does before it runs make: it writes the Makefile when the project has
// none and the program source; for the peer `fluid -c`, which writes the
// .cxx and .h. Per size there are two rows for Quon: the first generation
// of a project, which writes its Makefile (removed before each such run),
// and every later one, for a project that has its Makefile (which must then
// stay as it was). The runs alternate between the sides, and after every
// run its output is checked to hold N widget creations, N callback
// registrations and N callback bodies (the run fails loudly otherwise).
//
// Run (a build with optimisation, e.g. the RelWithDebInfo one) on a quiet
// machine: every process start costs several times as much under load, on
// both sides, so the bench prints the load average before and after:
//   build/bench/codegen_bench [--runs 5] [--sizes 10000,20000]
// The peer is FLUID 1.3 from Debian's package "fluid". Per size and row the
// bench prints both medians, their spreads (min..max), the number of runs
// and the ratio, and how much of Quon's heap the kernel backed by huge
// pages; at the end Quon's time for each size over its time for half as
// many buttons (20,000 over 10,000 by default), and with more than one
// size Quon's time a button between the two largest and the fixed cost
// that leaves. `--sizes 1,10000,20000` shows the fixed cost of starting
// each side's process as well. `--no-huge-pages` runs both sides with
// transparent huge pages switched off for them (the process flag
// PR_SET_THP_DISABLE, which their children inherit), to measure what the
// huge pages give. `codegen_bench --gate` runs each side once on a small
// design and checks the work only (the CTest case); it times nothing.
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "fresh.h"
#include "generator/buildrun.h"
#include "generator/gensource.h"
#include "model/destroy.h"
#include "model/project.h"
#include "model/saveload.h"
#include "shell/typehost.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const int kColumns = 100;

char *Text(const std::string &s) { return DbgStrdup(s.c_str(), __FILE__, __LINE__); }

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

size_t Count(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

WidRec *Widget_(CtRec *owner, int typ, const char *id) {
  WidRec *w = NewWidget(nullptr);
  w->Typ = typ;
  w->ID = Text(id);
  w->ResName = Text(id);
  w->Owner = owner;
  w->ShadowW = 2;
  w->Active = 1;
  return w;
}

// The Quon project "<dir>/bench.prj" with program "bench" in `dir`.
bool WriteProject(const std::string &dir, int n) {
  const std::string file = dir + "/bench.prj";
  PrjRec *prj = NewProject(file.c_str());
  DBG_REPLACE(&prj->ProName, "bench");
  DBG_REPLACE(&prj->ProResName, "Bench");
  DBG_REPLACE(&prj->ProDir, (dir + "/").c_str());
  DBG_REPLACE(&prj->Designer, "Quon");
  prj->Options->FirstTime = 0;

  DlgRec *dlg = NewDialog("Buttons");
  dlg->Title = Text("Buttons");
  dlg->Main = 1;
  const int rows = (n + kColumns - 1) / kColumns;
  dlg->Width = static_cast<uint16_t>(kColumns * 60 + 20);
  dlg->Height = static_cast<uint16_t>(rows * 25 + 20);
  AddDialog(dlg);

  CtRec *ct = NewContainer();
  ct->Self = Widget_(ct, 1002, "form");
  ct->Self->Right = dlg->Width;
  ct->Self->Bottom = dlg->Height;
  ct->Frame = Widget_(ct, WT_FRAME, "formFrame");
  ct->Frame->Active = 0;
  dlg->Containers = ct;

  // Appended here directly: the model's AddWidget walks the list to its
  // end, which is the designer's single insertion, not a bulk build.
  WidRec **tail = &ct->Widgets;
  for (int i = 0; i < n; i++) {
    const std::string id = "b" + std::to_string(i);
    WidRec *w = Widget_(ct, WT_PUSH, id.c_str());
    w->Left = 10 + (i % kColumns) * 60;
    w->Top = 10 + (i / kColumns) * 25;
    w->Right = w->Left + 55;
    w->Bottom = w->Top + 22;
    CbRec *cb = NewCallback(("cb_" + id).c_str());
    cb->CbTyp = Text("activateCallback");
    cb->Type = Text("XtPointer");
    cb->Code = Text("static void cb_" + id +
                    "(Widget parent, XtPointer data, XmPushButtonCallbackStruct *cbs)\n{\n"
                    "  puts(\"" +
                    id + "\");\n}\n");
    cb->Generate = 1;
    AddCallback(w, cb);
    *tail = w;
    tail = &w->Next;
  }
  const int saved = SaveProject(prj, file.c_str(), 0);
  SetCurrentProject(nullptr);
  FreeProject(prj);
  return saved == 1;
}

// The FLUID design "<dir>/bench.fl" with the same buttons and callbacks.
bool WriteFluidDesign(const std::string &dir, int n) {
  FILE *f = fopen((dir + "/bench.fl").c_str(), "w");
  if (!f) return false;
  const int rows = (n + kColumns - 1) / kColumns;
  fprintf(f,
          "# data file for the Fltk User Interface Designer (fluid)\n"
          "version 1.0308\n"
          "header_name {.h}\n"
          "code_name {.cxx}\n"
          "Function {make_window()} {open\n"
          "} {\n"
          "  Fl_Window {} {open\n"
          "    xywh {0 0 %d %d} type Double visible\n"
          "  } {\n",
          kColumns * 60 + 20, rows * 25 + 20);
  for (int i = 0; i < n; i++) {
    const int x = 10 + (i % kColumns) * 60, y = 10 + (i / kColumns) * 25;
    fprintf(f,
            "    Fl_Button b%d {\n"
            "      label b%d\n"
            "      callback {puts(\"b%d\");}\n"
            "      xywh {%d %d 55 22}\n"
            "    }\n",
            i, i, i, x, y);
  }
  fprintf(f, "  }\n}\n");
  return fclose(f) == 0;
}

// The kB of this process's anonymous memory in transparent huge pages, or
// -1 when the kernel does not say.
long AnonHugeKb() {
  std::ifstream in("/proc/self/smaps_rollup");
  for (std::string line; std::getline(in, line);)
    if (line.compare(0, 14, "AnonHugePages:") == 0) return atol(line.c_str() + 14);
  return -1;
}

// The child side of a Quon run: load, then what Generate > Project writes
// before it runs make: the Makefile when there is none, and the source.
int GenerateChild(const char *file) {
  PreferLargeHeapPages(); /* as the builder starts */
  SetLanguage(0);
  // The widget types reach the builder through its table, as in the
  // builder (a menu entry's resource lines ask for its option menu).
  InstallBuilderHost();
  // The loader and the generator report on standard output.
  if (int null = open("/dev/null", O_WRONLY); null >= 0) dup2(null, 1);
  PrjRec *prj = DBG_NEW(PrjRec);
  if (LoadProject(nullptr, file, prj, LOAD_ALL, 1) != LOAD_READ) {
    fprintf(stderr, "codegen_bench: %s does not load\n", file);
    return 1;
  }
  SetCurrentProject(prj);
  GenPrjDefaultResName(prj);
  const bool ok = GenPrjPrepareMakefile(prj) == 1 && GenerateProject(0) == 1;
  /* The process ends here and its memory with it, as the peer's does: the
     project is not taken apart record by record. */
  SetCurrentProject(nullptr);
  // How much of the heap the kernel backed by huge pages, for the driver.
  const std::string dir = std::filesystem::path(file).parent_path().string();
  if (FILE *huge = fopen((dir + "/huge_kb").c_str(), "w")) {
    fprintf(huge, "%ld\n", AnonHugeKb());
    fclose(huge);
  }
  if (!ok) fprintf(stderr, "codegen_bench: generation of %s failed\n", file);
  return ok ? 0 : 1;
}

std::string g_self;

// Runs the command in a fresh process; seconds of wall time, or a negative
// value when it did not exit with 0. Both sides are given whole paths, so
// the child keeps the bench's working directory.
double Run(const std::vector<std::string> &args) {
  std::vector<char *> argv;
  for (const std::string &a : args) argv.push_back(const_cast<char *>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(end - start).count();
}

// Checks one side's output of a run for n buttons; false after saying why.
bool SameWork(const char *side, const std::string &text, const char *create, const char *attach,
              int n) {
  const size_t counts[3] = {Count(text, create), Count(text, attach), Count(text, "  puts(\"b")};
  if (counts[0] == static_cast<size_t>(n) && counts[1] == static_cast<size_t>(n) &&
      counts[2] == static_cast<size_t>(n))
    return true;
  fprintf(stderr,
          "codegen_bench: %s did other work than %d buttons with callbacks: %zu creations, "
          "%zu callback registrations, %zu callback bodies\n",
          side, n, counts[0], counts[1], counts[2]);
  return false;
}

// Removes a side's outputs of the run before, so that every file a run is
// checked on was written by that run.
void RemoveOutputs(const std::string &dir, std::initializer_list<const char *> files) {
  for (const char *file : files) unlink((dir + file).c_str());
}

// The identity of a file, which a write through a new file and a rename
// changes; {0, 0} for none.
std::pair<dev_t, ino_t> FileId(const std::string &path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return {0, 0};
  return {st.st_dev, st.st_ino};
}

// A Quon run; `first` removes the Makefile before, so that the run writes
// it as the project's first generation does, otherwise the Makefile of the
// run before must be there and stay as it is.
bool QuonRun(const std::string &dir, int n, bool first, double *seconds) {
  const std::string makefile = dir + "/Makefile";
  RemoveOutputs(dir, {"/bench.c", "/huge_kb"});
  if (first) RemoveOutputs(dir, {"/Makefile"});
  const std::pair<dev_t, ino_t> before = FileId(makefile);
  const std::string text = first ? std::string() : ReadFile(makefile);
  if (!first && before.second == 0) {
    fprintf(stderr, "codegen_bench: no Makefile from the run before\n");
    return false;
  }
  *seconds = Run({g_self, "--generate", dir + "/bench.prj"});
  if (*seconds < 0) {
    fprintf(stderr, "codegen_bench: the Quon run failed\n");
    return false;
  }
  if (access(makefile.c_str(), R_OK) != 0) {
    fprintf(stderr, "codegen_bench: Quon wrote no Makefile\n");
    return false;
  }
  if (!first && (FileId(makefile) != before || ReadFile(makefile) != text)) {
    fprintf(stderr, "codegen_bench: Quon wrote the Makefile again\n");
    return false;
  }
  return SameWork("Quon", ReadFile(dir + "/bench.c"), "= XmCreatePushButton(",
                  "XmNactivateCallback, (XtCallbackProc) cb_b", n);
}

bool FluidRun(const std::string &dir, int n, double *seconds) {
  RemoveOutputs(dir, {"/bench.cxx", "/bench.h"});
  *seconds =
      Run({"fluid", "-c", "-o", dir + "/bench.cxx", "-h", dir + "/bench.h", dir + "/bench.fl"});
  if (*seconds < 0) {
    fprintf(stderr, "codegen_bench: `fluid -c` failed (Debian package \"fluid\")\n");
    return false;
  }
  if (access((dir + "/bench.h").c_str(), R_OK) != 0) {
    fprintf(stderr, "codegen_bench: fluid wrote no header\n");
    return false;
  }
  return SameWork("fluid", ReadFile(dir + "/bench.cxx"), "= new Fl_Button(",
                  "->callback((Fl_Callback*)cb_b", n);
}

struct Case {
  int n;
  std::vector<double> first;  // Quon's first generation, with the Makefile
  std::vector<double> quon;   // Quon's later ones, the Makefile there
  std::vector<double> fluid;
  std::vector<double> huge_kb;  // Quon's heap in huge pages, per later run
};

// One run of each of the three: Quon's first generation, a later one and
// fluid's, the order turned round every other run so that none always
// comes first.
bool RunAll(const std::string &dir, int run, Case *c) {
  double first = 0, later = 0, fluid = 0;
  auto quon_first = [&] { return QuonRun(dir, c->n, true, &first); };
  auto quon_later = [&] {
    if (!QuonRun(dir, c->n, false, &later)) return false;
    c->huge_kb.push_back(atof(ReadFile(dir + "/huge_kb").c_str()));
    return true;
  };
  auto peer = [&] { return FluidRun(dir, c->n, &fluid); };
  // A later generation needs the Makefile of a first one before it.
  const bool ok = run % 2 == 0 ? quon_first() && quon_later() && peer()
                               : peer() && quon_later() && quon_first();
  if (!ok) return false;
  c->first.push_back(first);
  c->quon.push_back(later);
  c->fluid.push_back(fluid);
  return true;
}

// "median (min..max)" of times in seconds.
std::string Times(const std::vector<double> &v) {
  const auto b = benchfresh::Bounds(v);
  char text[64];
  snprintf(text, sizeof text, "%.3f (%.3f..%.3f)", benchfresh::Median(v), b.first, b.second);
  return text;
}

}  // namespace

int main(int argc, char **argv) {
  g_self = argv[0];
  if (argc == 3 && strcmp(argv[1], "--generate") == 0) return GenerateChild(argv[2]);
  // The inputs alone, for a profiler: --write N DIR.
  if (argc == 4 && strcmp(argv[1], "--write") == 0)
    return WriteProject(argv[3], atoi(argv[2])) && WriteFluidDesign(argv[3], atoi(argv[2])) ? 0 : 1;
  bool gate = false, no_huge_pages = false;
  int runs = 5;
  std::vector<int> sizes = {10000, 20000};
  for (int i = 1; i < argc; i++) {
    const std::string a = argv[i];
    if (a == "--gate") {
      gate = true;
    } else if (a == "--no-huge-pages") {
      no_huge_pages = true;
    } else if (a == "--runs" && i + 1 < argc) {
      runs = atoi(argv[++i]);
    } else if (a == "--sizes" && i + 1 < argc) {
      sizes.clear();
      std::stringstream list(argv[++i]);
      for (std::string s; std::getline(list, s, ',');) sizes.push_back(atoi(s.c_str()));
    } else {
      fprintf(stderr,
              "usage: codegen_bench [--gate] [--runs N] [--sizes N,N...] [--no-huge-pages]\n");
      return 2;
    }
  }
  if (gate) {
    runs = 1;
    sizes = {300};
  }
  if (runs < 1 || sizes.empty() ||
      std::any_of(sizes.begin(), sizes.end(), [](int n) { return n < 1; })) {
    fprintf(stderr, "codegen_bench: runs and sizes must be positive\n");
    return 2;
  }
  if (no_huge_pages && prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0) != 0) {
    perror("codegen_bench: PR_SET_THP_DISABLE");
    return 1;
  }
  if (g_self.find('/') != std::string::npos && g_self[0] != '/') {
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) g_self = std::string(cwd) + "/" + g_self;
  }
  char scratch[] = "/tmp/codegen_bench.XXXXXX";
  if (!mkdtemp(scratch)) {
    perror("codegen_bench: scratch directory");
    return 1;
  }
  const std::string root = scratch;
  if (!gate) printf("load average (1, 5, 15 min) before: %s\n", benchfresh::LoadAverage().c_str());
  int status = 0;
  std::vector<Case> cases;
  for (int n : sizes) {
    const std::string dir = root + "/" + std::to_string(n);
    if (mkdir(dir.c_str(), 0700) != 0 || !WriteProject(dir, n) || !WriteFluidDesign(dir, n)) {
      fprintf(stderr, "codegen_bench: cannot write the inputs for %d buttons\n", n);
      status = 1;
      break;
    }
    Case c{n, {}, {}, {}, {}};
    for (int r = 0; r < runs && status == 0; r++)
      if (!RunAll(dir, r, &c)) status = 1;
    if (status) break;
    cases.push_back(c);
  }
  if (status == 0 && !gate) {
    printf(
        "load and what Generate > Project writes before make, %d fresh processes a side, "
        "alternating (seconds)%s\n",
        runs, no_huge_pages ? ", transparent huge pages off" : "");
    printf("%8s  %-10s  %-22s  %-22s  %-10s  %s\n", "buttons", "generation",
           "Quon median (min..max)", "fluid median (min..max)", "Quon/fluid",
           "Quon's heap in huge pages (median)");
    for (const Case &c : cases) {
      const double f = benchfresh::Median(c.fluid);
      printf("%8d  %-10s  %-22s  %-22s  %-10.2f\n", c.n, "first", Times(c.first).c_str(),
             Times(c.fluid).c_str(), benchfresh::Median(c.first) / f);
      printf("%8d  %-10s  %-22s  %-22s  %-10.2f  %.0f kB\n", c.n, "later", Times(c.quon).c_str(),
             Times(c.fluid).c_str(), benchfresh::Median(c.quon) / f, benchfresh::Median(c.huge_kb));
    }
    printf(
        "first: the project's first generation, which writes its Makefile; later: every "
        "generation after, the Makefile there; Quon/fluid: the ratio of the medians\n");
    printf("load average (1, 5, 15 min) after: %s\n", benchfresh::LoadAverage().c_str());
    // Linear growth doubles the time with the buttons, less the fixed cost
    // of a process.
    for (const Case &small : cases)
      for (const Case &large : cases)
        if (large.n == 2 * small.n)
          printf("Quon %d over %d buttons: %.2fx\n", large.n, small.n,
                 benchfresh::Median(large.quon) / benchfresh::Median(small.quon));
    // The cost a button and the fixed cost of a run, from the two largest
    // sizes.
    std::vector<const Case *> bysize;
    for (const Case &c : cases) bysize.push_back(&c);
    std::sort(bysize.begin(), bysize.end(),
              [](const Case *a, const Case *b) { return a->n < b->n; });
    if (bysize.size() >= 2 && bysize[bysize.size() - 1]->n > bysize[bysize.size() - 2]->n) {
      const Case &a = *bysize[bysize.size() - 2], &b = *bysize.back();
      const double ta = benchfresh::Median(a.quon), tb = benchfresh::Median(b.quon);
      const double each = (tb - ta) / (b.n - a.n);
      printf("Quon, later generations: %.2f us a button (%d to %d) over a fixed %.1f ms\n",
             1e6 * each, a.n, b.n, 1e3 * (ta - each * a.n));
    }
  }
  if (status == 0 && gate) printf("both sides generated %d buttons with callbacks\n", sizes[0]);
  std::error_code gone;
  std::filesystem::remove_all(root, gone);
  return status;
}
