// The checks in front of the picture readers against the readers
// themselves: crafted files, each read by the real reader in a process of
// its own under a bound of memory and time (quon_readerprobe), beside what
// the check says. Where the check says a picture fits, with a size, the
// reader gives that size or refuses the file; where the reader needs more
// than the bound, the check does not say it fits. The HTML views' reader
// reads every file without holding or breaking (and under valgrind without
// a write outside its blocks).
#include "runtime/picturefile.h"
#include "support/files.h"
#include "support/gif.h"
#include "support/lzwstream.h"
#include "support/process.h"
#include "support/waitclock.h"
#include "support/xvfb.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using quonpicture::Verdict;
using namespace std::string_literals;

#if defined(__SANITIZE_ADDRESS__)
// The probe shares the build's AddressSanitizer, beside which valgrind
// does not run.
constexpr bool kValgrind = false;
#else
constexpr bool kValgrind = true;
#endif

// What a reader did with a file: gave a picture of a size, refused it
// quickly, needed more memory than the bound, or more time (a signal).
struct Read {
  enum { kPicture, kRefused, kNoMemory, kStopped, kLeftOut } what = kRefused;
  unsigned long width = 0, height = 0;
  int frames = 1;
  std::string said;
};

Read Probe(const std::string &kind, const std::string &file, bool valgrind = false) {
  // CTest names the probe; run by hand, the test finds it in the build tree.
  const char *probe = getenv("QUON_READERPROBE"), *build = getenv("QUON_BUILD_DIR");
  std::vector<std::string> argv = {
      probe && *probe ? probe : std::string(build ? build : ".") + "/tests/quon_readerprobe", kind,
      file};
  if (valgrind) argv.insert(argv.begin(), {"valgrind", "-q"});
  // The bound stretches as the waits' clock does (the factor, and the share
  // of a processor a busy machine leaves when the probe starts): a reader
  // that holds goes on for ever, one that is only slow must not be stopped.
  const double stretch = QuonWaitFactor() / QuonMachineShare();
  const long bound = std::lround((valgrind ? 120 : 5) * stretch);
  quontest::EnvOverride seconds("QUON_PROBE_SECONDS", std::to_string(bound));
  Read r;
  const int status = quontest::Capture(argv, &r.said, valgrind);
  bool any = false;
  for (size_t at = 0; at < r.said.size();) {
    size_t end = r.said.find('\n', at);
    if (end == std::string::npos) end = r.said.size();
    const std::string line = r.said.substr(at, end - at);
    at = end + 1;
    if (line == "left out") {
      r.what = Read::kLeftOut, any = true;
    } else if (line == "fail nomemory") {
      r.what = Read::kNoMemory, any = true;
    } else if (line == "fail") {
      r.what = Read::kRefused, any = true;
    } else if (sscanf(line.c_str(), "frames %d", &r.frames) == 1) {
    } else if (sscanf(line.c_str(), "%lu %lu", &r.width, &r.height) == 2) {
      r.what = Read::kPicture, any = true;
    }
  }
  // Valgrind's word on a write or read outside a block, or a broken heap.
  const bool broken = r.said.find("Invalid write") != std::string::npos ||
                      r.said.find("Invalid read") != std::string::npos ||
                      r.said.find("Invalid free") != std::string::npos;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !any || broken) {
    r.what = Read::kStopped;
    r.said += " (status " + std::to_string(status) + ")";
  }
  return r;
}

// The rows and colours of an XPM picture of two colours, each a string on
// a line of its own after `open` (a quote, or nothing in the plain form).
std::string XpmBody(int width, int height, const char *open = "\"", const char *close = "\"") {
  std::string body =
      std::string(open) + "a c #ff0000" + close + "\n" + open + "b c #0000ff" + close + "\n";
  for (int y = 0; y < height; y++)
    body += open + std::string(width, y % 2 ? 'a' : 'b') + close + "\n";
  return body;
}

std::string BitmapData(int bytes, int extra = 0) {
  std::string data = "static char p_bits[] = {\n";
  for (int i = 0; i < bytes + extra; i++) data += i % 12 == 11 ? "0x55,\n" : "0x55, ";
  return data + "0x55};\n";
}

struct Crafted {
  const char *what;
  std::string name;  // the file's name, its kind of packing too
  std::string bytes;
};

// The crafted files: of the XPM library's forms, first words, comments and
// values; of X bitmaps; of GIF frames; packed ones.
std::vector<Crafted> CraftedFiles() {
  const std::string values = "\"40 30 2 1\"\n" + XpmBody(40, 30);
  std::vector<Crafted> files = {
      {"XPM 2 Lisp behind a ';' comment", "lisp.xpm", "! XPM2 Lisp\n; \"1 1 2 1\"\n" + values},
      {"XPM 2 Lisp of 10000 x 7000 behind a ';' comment", "lispbig.xpm",
       "! XPM2 Lisp\n; \"1 1 2 1\"\n\"10000 7000 2 1\"\n" + XpmBody(4, 2)},
      {"XPM 2 of the type word \"L\"", "l.xpm", "! XPM2 L\n1 1 2 1\n" + values},
      {"XPM 2 of the type word \"Li\"", "li.xpm", "! XPM2 Li\n1 1 2 1\n" + values},
      {"XPM 2 of the type word \"Cx\"", "cx.xpm", "! XPM2 Cx\n1 1 2 1\n" + values},
      {"a first word longer than 64 characters", "long.xpm",
       "/*" + std::string(62, 'a') + "XPM2 XPM\n1 1 2 1\n" + values},
      {"a first word of 8200 characters", "longer.xpm",
       "/*" + std::string(8190, 'a') + "XPM2 XPM\n1 1 2 1\n" + values},
      {"XPM 3 with the values in a comment's string", "comment.xpm",
       "/* XPM */\n/* \"1 1 2 1\" */\n" + values},
      {"XPM 3 whose header lies on two lines", "twolines.xpm", "/*\nXPM */\n" + values},
      {"plain XPM 2 after '!' lines", "plain.xpm",
       "! XPM2\n! \"1 1 2 1\"\n40 30 2 1\n" + XpmBody(40, 30, "", "")},
      {"XPM 3 of values with a newline", "newline.xpm",
       "/* XPM */\n\"40\n30 2 1\"\n" + XpmBody(40, 30)},
      {"XPM 3 of a width that wraps in an unsigned int", "wraps.xpm",
       "/* XPM */\n\"4294967336 30 2 1\"\n" + XpmBody(40, 30)},
      {"a NUL byte in a comment", "nul.xpm",
       "/* XPM */\n/* made \0 here */\nstatic char *p[] = {\n\"3 2 1 1\",\n\". c #ff0000\",\n"
       "\"...\",\n\"...\"};\n"s},
      {"XPM 1", "one.xpm",
       "#define p_format 1\n#define p_width 4\n#define p_height 2\n#define p_ncolors 1\n"
       "#define p_chars_per_pixel 1\nstatic char *p_colors[] = {\n\"a\", \"#ff0000\"\n};\n"
       "static char *p_pixels[] = {\n\"aaaa\",\n\"aaaa\"\n};\n"},
      {"XPM 1 of a size defined again after its values", "onetwice.xpm",
       "#define p_format 1\n#define p_width 4\n#define p_height 2\n#define p_ncolors 1\n"
       "#define p_chars_per_pixel 1\n#define p_width 20000\nstatic char *p_colors[] = {\n\"a\", "
       "\"#ff0000\"\n};\nstatic char *p_pixels[] = {\n\"aaaa\",\n\"aaaa\"\n};\n"},
      {"a bitmap", "plain.xbm", "#define p_width 8\n#define p_height 4\n" + BitmapData(3)},
      {"a bitmap of two values more than its size needs", "extra2.xbm",
       "#define p_width 8\n#define p_height 4\n" + BitmapData(5)},
      {"a bitmap of 64 values more than its size needs", "extra64.xbm",
       "#define p_width 8\n#define p_height 4\n" + BitmapData(3, 64)},
      {"a bitmap with its size twice", "twice.xbm",
       "#define p_width 8\n#define p_height 8\n#define p_width 2000\n#define p_height 2000\n" +
           BitmapData(7)},
      {"a bitmap with a line too long before its data", "longline.xbm",
       "#define p_width 8\n#define p_height 8\n/* " + std::string(300, 'x') + " */\n" +
           BitmapData(7)},
      {"a GIF of frames in its screen", "in.gif",
       quontest::Gif(200, 200, {{0, 0, 100, 100}, {100, 100, 100, 100}})},
      {"a GIF of a frame past its screen's edge", "past.gif",
       quontest::Gif(200, 200, {{0, 0, 100, 100}, {150, 150, 100, 100}})},
  };
  // A compressed picture whose unpacked text the check reads as the
  // unpacker gives it (compress's forms).
  for (int colours : {5000, 2}) {
    const quontest::DecoyXpm two = quontest::TwoClearsXpm(colours);
    files.push_back({"compress, two clear codes in a row",
                     "clears" + std::to_string(colours) + ".xpm.Z", two.stream});
    const quontest::DecoyXpm nine = quontest::NineBitsXpm(colours);
    files.push_back({"compress, codes of at most 9 bits",
                     "nine" + std::to_string(colours) + ".xpm.Z", nine.stream});
  }
  return files;
}

bool Packed(const std::string &name) {
  return name.size() > 2 && (name.compare(name.size() - 2, 2, ".Z") == 0 ||
                             name.compare(name.size() - 3, 3, ".gz") == 0);
}

class RealReaders : public testing::Test {
 protected:
  void SetUp() override {
    quontest::EnsureXvfb();
    for (const Crafted &c : CraftedFiles()) {
      ASSERT_TRUE(
          quontest::WriteBytes(dir_.File(c.name), quontest::Bytes(c.bytes.begin(), c.bytes.end())));
      // Each plain file packed by gzip too.
      if (Packed(c.name)) continue;
      std::string packed;
      ASSERT_EQ(0, quontest::Capture({"gzip", "-n", "-c", dir_.File(c.name)}, &packed));
      ASSERT_TRUE(quontest::WriteBytes(dir_.File(c.name + ".gz"),
                                       quontest::Bytes(packed.begin(), packed.end())));
    }
  }
  quontest::TempDir dir_{"quon-realreaders"};
};

// Every crafted file, plain and packed, read by the XPM library and by
// Xlib's bitmap reader beside the check that stands before them.
TEST_F(RealReaders, TheLibrariesReadWhatTheCheckJudged) {
  for (const Crafted &c : CraftedFiles()) {
    for (const std::string &name : {c.name, c.name + ".gz"}) {
      if (Packed(c.name) && name != c.name) continue;
      SCOPED_TRACE(std::string(c.what) + ": " + name);
      const std::string file = dir_.File(name);
      quonpicture::Head head;
      const Verdict verdict = quonpicture::CheckFile(file, nullptr, &head);
      const bool xpmFits = verdict == Verdict::kFits && head.xpm;
      const Read xpm = Probe("xpm", file);
      EXPECT_NE(Read::kStopped, xpm.what) << xpm.said;
      if (xpmFits && xpm.what == Read::kPicture) {
        EXPECT_EQ(std::make_pair(head.width, head.height), std::make_pair(xpm.width, xpm.height));
      } else if (xpmFits) {
        EXPECT_EQ(Read::kRefused, xpm.what) << xpm.said;
      }
      if (xpm.what == Read::kNoMemory) {
        EXPECT_FALSE(xpmFits);
      }
      if (Packed(name)) continue;
      const Read bitmap = Probe("bitmap", file);
      EXPECT_NE(Read::kStopped, bitmap.what) << bitmap.said;
      if (verdict == Verdict::kFits && !head.xpm && bitmap.what == Read::kPicture) {
        EXPECT_EQ(std::make_pair(head.width, head.height),
                  std::make_pair(bitmap.width, bitmap.height));
      }
      if (bitmap.what == Read::kNoMemory) {
        EXPECT_NE(Verdict::kFits, verdict);
      }
    }
  }
}

// Every crafted file in an HTML view: XmHTML's own reader, where it holds
// or breaks, stands behind a check that refuses the file; the view's
// reader gives a picture or leaves the file out, never holding, and the
// bitmaps it reads through Xlib's reader (XmHTML's writes past its image
// for more values than the size needs) give no error under valgrind.
TEST_F(RealReaders, TheHtmlViewsReaderNeverHoldsNorBreaks) {
  for (const Crafted &c : CraftedFiles()) {
    if (Packed(c.name)) continue;
    SCOPED_TRACE(std::string(c.what) + ": " + c.name);
    const std::string file = dir_.File(c.name);
    const bool bitmap = c.bytes.compare(0, 7, "#define") == 0;
    const Read view = Probe("view", file, bitmap && kValgrind);
    EXPECT_NE(Read::kStopped, view.what) << view.said;
    if (c.name == "past.gif") {
      EXPECT_EQ(Read::kLeftOut, view.what) << view.said;
    }
    if (c.name == "in.gif") {
      EXPECT_EQ(Read::kPicture, view.what) << view.said;
      EXPECT_EQ(2, view.frames) << view.said;
    }
    if (c.name.compare(0, 5, "extra") == 0 || c.name == "plain.xbm") {
      EXPECT_EQ(std::make_pair(8ul, 4ul), std::make_pair(view.width, view.height)) << view.said;
    }
  }
  // XmHTML's own reader holds on the frame past the screen's edge.
  const Read raw = Probe("html", dir_.File("past.gif"));
  EXPECT_EQ(Read::kStopped, raw.what) << raw.said;
}

}  // namespace
