// How long the XPM library takes to read a picture for the number of its
// colours: XpmReadFileToPixmap on XPM files of 100 x 100 pixels whose
// colour tables grow from 1,000 to 40,000 colours, the bound that the
// picture check sets (quonpicture::kMostXpmColours) among them. The keys
// of the colours are made three ways (`keys`): of three characters, the
// first changing fastest from colour to colour (0) or the last (1), and of
// eight, the last changing fastest (2); the XPM library takes time growing
// with the square of the colours for the last two. Each picture is checked
// once to hold its colours and size, and each timed read to have given the
// whole pixmap. Each case reads its picture five times: the median and the
// spread of those reads are printed, with the date and the load average
// before and after.
#include <benchmark/benchmark.h>

#include "runtime/picturefile.h"
#include "support/files.h"
#include "support/xvfb.h"

#include <X11/Xlib.h>
#include <X11/xpm.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <string>

namespace {

Display *TheDisplay() {
  static Display *dpy = nullptr;
  if (dpy) return dpy;
  quontest::EnsureXvfb();
  dpy = XOpenDisplay(nullptr);
  if (!dpy) {
    fprintf(stderr, "bench: no display\n");
    exit(1);
  }
  return dpy;
}

const quontest::TempDir &Scratch() {
  static quontest::TempDir dir("quon-xpmcolours");
  return dir;
}

// The key of colour i: three of the characters from '#' to '~' but '\\',
// the first or the last changing fastest, or eight with the last changing
// fastest.
std::string Key(long i, int keys) {
  static const std::string kChars = [] {
    std::string chars;
    for (char c = '#'; c <= '~'; c++)
      if (c != '\\') chars += c;
    return chars;
  }();
  const long n = static_cast<long>(kChars.size());
  std::string key;
  for (int k = 0; k < 3; k++, i /= n) key += kChars[static_cast<size_t>(i % n)];
  if (keys) std::swap(key[0], key[2]);
  return keys == 2 ? std::string(5, kChars[0]) + key : key;
}

// An XPM file of 100 x 100 pixels with `colours` colours, every colour
// used by some pixel while there are pixels for them.
std::string Picture(long colours, int keys) {
  const std::string file =
      Scratch().File(std::to_string(colours) + "-" + std::to_string(keys) + ".xpm");
  std::ofstream out(file);
  out << "/* XPM */\nstatic char *p[] = {\n\"100 100 " << colours << " " << Key(0, keys).size()
      << "\",\n";
  for (long i = 0; i < colours; i++) {
    char colour[8];
    snprintf(colour, sizeof colour, "%06lx", (i * 2654435761ul) & 0xffffff);
    out << "\"" << Key(i, keys) << " c #" << colour << "\",\n";
  }
  for (long y = 0; y < 100; y++) {
    out << "\"";
    for (long x = 0; x < 100; x++) out << Key((y * 100 + x) % colours, keys);
    out << "\",\n";
  }
  out << "};\n";
  return file;
}

// The picture the library reads must be the one made: its image, read
// once before the timing, has the colours and the size asked for.
void CheckPicture(const std::string &file, long colours, size_t cpp) {
  XpmImage image;
  XpmInfo info;
  const int status = XpmReadFileToXpmImage(const_cast<char *>(file.c_str()), &image, &info);
  if (status != XpmSuccess || image.ncolors != static_cast<unsigned>(colours) ||
      image.width != 100 || image.height != 100 || image.cpp != cpp) {
    fprintf(stderr, "bench: %s is not the picture made (status %d, %u colours, %ux%u)\n",
            file.c_str(), status, status == XpmSuccess ? image.ncolors : 0,
            status == XpmSuccess ? image.width : 0, status == XpmSuccess ? image.height : 0);
    exit(1);
  }
  XpmFreeXpmImage(&image);
  XpmFreeXpmInfo(&info);
}

void BM_ReadColourTable(benchmark::State &state) {
  Display *dpy = TheDisplay();
  const long colours = state.range(0);
  const int keys = static_cast<int>(state.range(1));
  // Each repetition of a case comes here again: its picture is made and
  // checked once.
  static std::map<std::pair<long, int>, std::string> made;
  std::string &file = made[{colours, keys}];
  if (file.empty()) {
    file = Picture(colours, keys);
    CheckPicture(file, colours, Key(0, keys).size());
  }
  for (auto _ : state) {
    Pixmap pixmap = 0;
    const int status =
        XpmReadFileToPixmap(dpy, DefaultRootWindow(dpy), &file[0], &pixmap, nullptr, nullptr);
    XSync(dpy, False);  // the server's work counts too
    state.PauseTiming();
    // Every run read the whole table and drew all the pixels.
    Window root;
    int x, y;
    unsigned width = 0, height = 0, border, depth;
    if (status != XpmSuccess || !pixmap ||
        !XGetGeometry(dpy, pixmap, &root, &x, &y, &width, &height, &border, &depth) ||
        width != 100 || height != 100) {
      fprintf(stderr, "bench: %s did not load whole (status %d, pixmap %ux%u)\n", file.c_str(),
              status, width, height);
      exit(1);
    }
    XFreePixmap(dpy, pixmap);
    XSync(dpy, False);
    state.ResumeTiming();
  }
  state.counters["colours"] = static_cast<double>(colours);
}
BENCHMARK(BM_ReadColourTable)
    ->ArgsProduct({{1000, 2500, 5000, quonpicture::kMostXpmColours, 20000, 40000}, {0, 1, 2}})
    ->ArgNames({"colours", "keys"})
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void PrintWhen(const char *what) {
  const time_t now = time(nullptr);
  char date[64];
  strftime(date, sizeof date, "%Y-%m-%d %H:%M:%S", localtime(&now));
  double load[3] = {0, 0, 0};
  getloadavg(load, 3);
  printf("%s: %s, load average %.2f %.2f %.2f\n", what, date, load[0], load[1], load[2]);
  fflush(stdout);
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  PrintWhen("start");
  benchmark::RunSpecifiedBenchmarks();
  PrintWhen("end");
  benchmark::Shutdown();
  return 0;
}
