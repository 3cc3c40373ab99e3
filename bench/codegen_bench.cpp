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
// stay the very file it was: held open during the run, the same inode,
// times and contents after it).
//
// Before any timing the bench checks the work (codegate.h): Quon generates
// a small design of 300 buttons whose program must compile and link, and
// per size each side's first (untimed) output must show every button's
// creation, callback registration and callback (head and body together)
// once, and Quon's must compile. After every timed run its output must be
// that checked output byte for byte (Quon's but for the date in its head
// comment); the run fails loudly otherwise. The runs alternate between the
// sides, and the sizes between each other run by run, so that a change in
// the machine's load falls on all of them alike.
//
// Run (a build with optimisation, e.g. the RelWithDebInfo one) on a quiet
// machine: every process start costs several times as much under load, on
// both sides, so the bench prints the load average before and after and
// the range of the one-minute load average over each size's runs:
//   build/bench/codegen_bench [--runs 5] [--sizes 10000,20000]
// The peer is FLUID 1.3 from Debian's package "fluid". Per size and row the
// bench prints both medians, their spreads (min..max), the number of runs
// and the ratio, and how much of Quon's heap the kernel backed by huge
// pages; at the end Quon's time for each size over its time for half as
// many buttons (20,000 over 10,000 by default), and with more than one
// size Quon's time a button between the two largest and the fixed cost
// that leaves, both from the runs of the two sizes taken one after the
// other. `--sizes 1,10000,20000` shows the fixed cost of starting
// each side's process as well. `--no-huge-pages` runs both sides with
// transparent huge pages switched off for them (the process flag
// PR_SET_THP_DISABLE, which their children inherit), to measure what the
// huge pages give. `codegen_bench --gate` runs each side once on the small
// design and checks the work only (the CTest case); it times nothing.
#include "codegate.h"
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
#include <memory>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

const int kColumns = 100;
// The design whose generated program is compiled and linked before any
// timing, and the whole of the CTest gate.
const int kGateButtons = 300;

char *Text(const std::string &s) { return DbgStrdup(s.c_str(), __FILE__, __LINE__); }

std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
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

// Removes a side's outputs of the run before, so that every file a run is
// checked on was written by that run.
void RemoveOutputs(const std::string &dir, std::initializer_list<const char *> files) {
  for (const char *file : files) unlink((dir + file).c_str());
}

// What a size's runs must write: each side's output as checked before the
// timed runs (Quon's without its date).
struct Expected {
  std::string quon, fluid;
};

// A run's output: the first one of a size is checked piece by piece and
// becomes the expected one, every later one must be that output.
bool CheckOutput(const char *side, const std::string &text,
                 const std::vector<codegate::Piece> &pieces, int n, std::string *expected) {
  std::string why;
  if (expected->empty()) {
    if (!codegate::SameWork(side, text, pieces, n, &why)) {
      fprintf(stderr, "codegen_bench: %s\n", why.c_str());
      return false;
    }
    *expected = text;
    return true;
  }
  if (text == *expected) return true;
  if (!codegate::SameWork(side, text, pieces, n, &why))
    why = "other work than the checked run: " + why;
  else
    why = "an output other than the checked run's";
  fprintf(stderr, "codegen_bench: %s wrote %s\n", side, why.c_str());
  return false;
}

// A Quon run; `first` removes the Makefile before, so that the run writes
// it as the project's first generation does, otherwise the Makefile of the
// run before must be there and stay the very file it is.
bool QuonRun(const std::string &dir, int n, bool first, Expected *expected, double *seconds) {
  const std::string makefile = dir + "/Makefile";
  RemoveOutputs(dir, {"/bench.c", "/huge_kb"});
  if (first) RemoveOutputs(dir, {"/Makefile"});
  std::unique_ptr<codegate::KeptFile> kept;
  if (!first) {
    kept = std::make_unique<codegate::KeptFile>(makefile);
    if (!kept->Held()) {
      fprintf(stderr, "codegen_bench: no Makefile from the run before\n");
      return false;
    }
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
  std::string why;
  if (kept && !kept->Unchanged(&why)) {
    fprintf(stderr, "codegen_bench: Quon wrote the Makefile again: %s\n", why.c_str());
    return false;
  }
  return CheckOutput("Quon", codegate::WithoutDate(ReadFile(dir + "/bench.c")),
                     codegate::QuonPieces(), n, &expected->quon);
}

bool FluidRun(const std::string &dir, int n, Expected *expected, double *seconds) {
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
  return CheckOutput("fluid", ReadFile(dir + "/bench.cxx"), codegate::FluidPieces(), n,
                     &expected->fluid);
}

// Quon's program source of the last run in `dir` compiles (and with `link`
// links); false after saying why.
bool QuonBuilds(const std::string &dir, bool link) {
  std::string why;
  if (codegate::Builds(dir + "/bench.c", {QUON_BENCH_SOURCE_DIR, QUON_BENCH_LIBRARY_DIR}, link,
                       &why))
    return true;
  fprintf(stderr, "codegen_bench: %s\n", why.c_str());
  return false;
}

struct Case {
  int n;
  std::string dir;
  Expected expected;          // the outputs checked before the timed runs
  std::vector<double> first;  // Quon's first generation, with the Makefile
  std::vector<double> quon;   // Quon's later ones, the Makefile there
  std::vector<double> fluid;
  std::vector<double> huge_kb;  // Quon's heap in huge pages, per later run
  benchfresh::LoadRange load;   // over the size's timed runs
};

// One run of each of the three: Quon's first generation, a later one and
// fluid's, the order turned round every other run so that none always
// comes first; `timed` keeps the times.
bool RunAll(int run, Case *c, bool timed) {
  double first = 0, later = 0, fluid = 0, huge_kb = 0;
  auto quon_first = [&] { return QuonRun(c->dir, c->n, true, &c->expected, &first); };
  auto quon_later = [&] {
    if (!QuonRun(c->dir, c->n, false, &c->expected, &later)) return false;
    huge_kb = atof(ReadFile(c->dir + "/huge_kb").c_str());
    return true;
  };
  auto peer = [&] { return FluidRun(c->dir, c->n, &c->expected, &fluid); };
  // A later generation needs the Makefile of a first one before it.
  const bool ok = run % 2 == 0 ? quon_first() && quon_later() && peer()
                               : peer() && quon_later() && quon_first();
  if (!ok) return false;
  if (timed) {
    c->first.push_back(first);
    c->quon.push_back(later);
    c->fluid.push_back(fluid);
    c->huge_kb.push_back(huge_kb);
  }
  return true;
}

// Writes the inputs of a size and runs each side once untimed: their
// outputs are checked button by button and kept as what every timed run
// must write; Quon's program source must compile, and with `link` link.
bool Prepare(const std::string &dir, int n, bool link, Case *c) {
  c->n = n;
  c->dir = dir;
  if (mkdir(c->dir.c_str(), 0700) != 0 || !WriteProject(c->dir, n) ||
      !WriteFluidDesign(c->dir, n)) {
    fprintf(stderr, "codegen_bench: cannot write the inputs for %d buttons\n", n);
    return false;
  }
  return RunAll(0, c, false) && QuonBuilds(c->dir, link);
}

// "median (min..max)" of times in seconds.
std::string Times(const std::vector<double> &v) {
  const auto b = benchfresh::Bounds(v);
  char text[64];
  snprintf(text, sizeof text, "%.3f (%.3f..%.3f)", benchfresh::Median(v), b.first, b.second);
  return text;
}

// "median (min..max)" of ratios.
std::string Ratios(const std::vector<double> &v) {
  const auto b = benchfresh::Bounds(v);
  char text[64];
  snprintf(text, sizeof text, "%.2fx (%.2f..%.2f)", benchfresh::Median(v), b.first, b.second);
  return text;
}

// Quon's time a button between two sizes and the fixed cost of a run that
// leaves, from each run of the one size and the same run of the other:
// the medians over the pairs and the largest. Where the times of a pair
// scatter more than the fixed cost or the growth, that pair gives none; a
// negative cost is not printed.
void PrintCosts(const Case &a, const Case &b) {
  std::vector<double> each, fixed;
  for (size_t r = 0; r < a.quon.size() && r < b.quon.size(); r++) {
    each.push_back((b.quon[r] - a.quon[r]) / (b.n - a.n));
    fixed.push_back(a.quon[r] - each.back() * a.n);
  }
  auto below_zero = [](const std::vector<double> &v) {
    return std::count_if(v.begin(), v.end(), [](double t) { return t < 0; });
  };
  printf("Quon, later generations, %d to %d buttons, medians of %zu pairs of runs: ", a.n, b.n,
         each.size());
  if (benchfresh::Median(each) > 0)
    printf("%.2f us a button (at most %.2f)", 1e6 * benchfresh::Median(each),
           1e6 * benchfresh::Bounds(each).second);
  else
    printf("no growth shows");
  if (benchfresh::Median(fixed) >= 0)
    printf(" over a fixed %.1f ms (at most %.1f)", 1e3 * benchfresh::Median(fixed),
           1e3 * benchfresh::Bounds(fixed).second);
  else
    printf(", no fixed cost shows");
  printf("; the times of %ld pairs scatter more than the fixed cost, of %ld more than the growth\n",
         below_zero(fixed), below_zero(each));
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
  // The small design whose program is compiled and linked, then each size
  // once untimed, its outputs checked.
  int status = 0;
  Case small;
  if (!Prepare(root + "/gate", kGateButtons, true, &small)) status = 1;
  std::vector<Case> cases(sizes.size());
  if (!gate)
    for (size_t i = 0; i < sizes.size() && status == 0; i++)
      if (!Prepare(root + "/" + std::to_string(sizes[i]), sizes[i], false, &cases[i])) status = 1;
  // The sizes take turns run by run, in one order and then the other.
  for (int r = 0; r < runs && status == 0 && !gate; r++)
    for (size_t k = 0; k < cases.size() && status == 0; k++) {
      Case &c = cases[r % 2 ? cases.size() - 1 - k : k];
      c.load.Take();
      if (!RunAll(r, &c, true)) status = 1;
      c.load.Take();
    }
  if (status == 0 && !gate) {
    printf(
        "load and what Generate > Project writes before make, %d fresh processes a side, "
        "alternating, the sizes taking turns (seconds)%s\n",
        runs, no_huge_pages ? ", transparent huge pages off" : "");
    printf("%8s  %-10s  %-22s  %-22s  %-10s  %-9s  %s\n", "buttons", "generation",
           "Quon median (min..max)", "fluid median (min..max)", "Quon/fluid", "load",
           "Quon's heap in huge pages (median)");
    for (const Case &c : cases) {
      const double f = benchfresh::Median(c.fluid);
      printf("%8d  %-10s  %-22s  %-22s  %-10.2f  %-9s\n", c.n, "first", Times(c.first).c_str(),
             Times(c.fluid).c_str(), benchfresh::Median(c.first) / f, c.load.Text().c_str());
      printf("%8d  %-10s  %-22s  %-22s  %-10.2f  %-9s  %.0f kB\n", c.n, "later",
             Times(c.quon).c_str(), Times(c.fluid).c_str(), benchfresh::Median(c.quon) / f,
             c.load.Text().c_str(), benchfresh::Median(c.huge_kb));
    }
    printf(
        "first: the project's first generation, which writes its Makefile; later: every "
        "generation after, the Makefile there; Quon/fluid: the ratio of the medians; load: the "
        "one-minute load average over the size's runs; every run wrote the checked output\n");
    printf("load average (1, 5, 15 min) after: %s\n", benchfresh::LoadAverage().c_str());
    // Linear growth doubles the time with the buttons, less the fixed cost
    // of a process; each run of one size is set beside the same run of the
    // other, taken right after or before it.
    for (const Case &small_case : cases)
      for (const Case &large : cases)
        if (large.n == 2 * small_case.n) {
          std::vector<double> ratio;
          for (size_t r = 0; r < large.quon.size(); r++)
            ratio.push_back(large.quon[r] / small_case.quon[r]);
          printf("Quon %d over %d buttons, run by run: %s\n", large.n, small_case.n,
                 Ratios(ratio).c_str());
        }
    // The cost a button and the fixed cost of a run, from the two largest
    // sizes, run by run.
    std::vector<const Case *> bysize;
    for (const Case &c : cases) bysize.push_back(&c);
    std::sort(bysize.begin(), bysize.end(),
              [](const Case *a, const Case *b) { return a->n < b->n; });
    if (bysize.size() >= 2 && bysize[bysize.size() - 1]->n > bysize[bysize.size() - 2]->n)
      PrintCosts(*bysize[bysize.size() - 2], *bysize.back());
  }
  if (status == 0 && gate)
    printf(
        "both sides generated %d buttons with callbacks, each once, and Quon's program "
        "compiles and links\n",
        kGateButtons);
  std::error_code gone;
  std::filesystem::remove_all(root, gone);
  return status;
}
