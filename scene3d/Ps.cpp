// The PostScript output layer: display list, depth sort and the writer of
// the Encapsulated PostScript page.
#include "Ps.h"

#include "XwColor.h"

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Vx.h"
#include "runtime/replacefile.h"

namespace zelv {

namespace {

// These values are also spelled out in the page setup that WriteFile prints (12 32 32, Helvetica
// at 14, width 0.2, colour 0 0 0). WritePrimitive takes them as the printer's state after a
// restore, so a change here needs the same change there, or attributes that differ from the real
// state would be left unwritten.
const PSAttributes kDefaultAttributes = {"", "Helvetica", 14.0, {0.0, 0.0, 0.0},
                                         {12, 32, 32}, 0.2, 0};

// The page is 598 x 842 points.
const int kPageWidth = 598;
const int kPageHeight = 842;
// Shaded triangles between two restores of the PostScript memory.
const int kShadedPerSave = 3000;

void FreePrimitive(void *, void *payload) { delete static_cast<PSPrimitive *>(payload); }
void FreeAttributes(void *, void *payload) { delete static_cast<PSAttributes *>(payload); }

// dest must hold max + 1 bytes, since the terminator follows up to max copied characters. Longer
// text is cut and a null src gives an empty string. Bytes behind the terminator keep their old
// content, which is why the font name and raw line are compared with strcmp.
void CopyText(char *dest, const char *src, size_t max) {
  const size_t n = src ? strnlen(src, max) : 0;
  if (n) memcpy(dest, src, n);
  dest[n] = '\0';
}

// The first primitive sets the extent outright, because the zeros of a new context would otherwise
// pull the box towards the origin. Only x and y count; the depth plays no part in the page box.
void ExtendExtent(PSContext *c, const PSPrimitive *p) {
  if (!c->has_extent) {
    c->xmin = p->min.x;
    c->xmax = p->max.x;
    c->ymin = p->min.y;
    c->ymax = p->max.y;
    c->has_extent = true;
    return;
  }
  c->xmin = std::fmin(c->xmin, p->min.x);
  c->xmax = std::fmax(c->xmax, p->max.x);
  c->ymin = std::fmin(c->ymin, p->min.y);
  c->ymax = std::fmax(c->ymax, p->max.y);
}

// A new primitive of the kind on the current attributes; its box is that
// of its points.
PSPrimitive *NewPrimitive(PSContext *c, int kind, std::vector<VxVector> points) {
  PSPrimitive *p = new PSPrimitive();
  p->kind = static_cast<int16_t>(kind);
  // The record is borrowed, not copied. This works because PSSetAttributes changes a fresh copy
  // and leaves older records alone, and the records live until PSFree.
  p->attributes = PSCurrentAttributes(c);
  p->points = std::move(points);
  if (!p->points.empty()) {
    p->min = p->max = p->points[0];
    for (const VxVector &v : p->points) {
      VxMin(&p->min, &v);
      VxMax(&p->max, &v);
    }
  }
  return p;
}

// Takes ownership of p. The extent is read from the box here, so any change to the box must come
// before this call, as in PSText.
void Add(PSContext *c, PSPrimitive *p) {
  ExtendExtent(c, p);
  c->primitives = ListPrepend(p, c->primitives);
}

// The one number a primitive is sorted by. Triangles use the middle of their z range, other kinds
// their farthest point: with z from 2 to 6 a triangle sorts at 4 and a line at 2.
double Depth(const PSPrimitive *p) {
  if (p->kind == PS_TRIANGLE_FLAT || p->kind == PS_TRIANGLE_SHADED)
    return (p->min.z + p->max.z) / 2.0;
  return p->min.z;
}

// ---- writing
// Page placement: landscape when wider than high.
struct Page {
  bool landscape;
  int tx, ty;
};

// Centres the picture on the page, with the long side of the page along x for landscape. A 400 x
// 300 picture is landscape with tx = (842 - 400) / 2 = 221 and ty = (598 - 300) / 2 = 149; a
// square one counts as portrait. The offsets turn negative when the picture is larger than the
// page.
Page PageOffset(const PSContext *c) {
  Page page;
  page.landscape = c->width > c->height;
  if (page.landscape) {
    page.tx = (kPageHeight - c->width) / 2;
    page.ty = (kPageWidth - c->height) / 2;
  } else {
    page.tx = (kPageWidth - c->width) / 2;
    page.ty = (kPageHeight - c->height) / 2;
  }
  return page;
}

struct Writer {
  FILE *f;
  PSAttributes last;  // the state last written
  int counter;        // shaded triangles left before the next restore
};

// The hue quantised to its level: floor(n x |hue|) / n.
double QuantisedHue(double hue, int levels) {
  const int n = levels < 1 ? 1 : levels;
  return std::floor(n * std::fabs(hue)) / n;
}

bool SameColor(const PSColor &a, const PSColor &b) {
  return a.hue == b.hue && a.value == b.value && a.saturation == b.saturation;
}

// Writes just the attributes that differ from w->last and records them there, so runs of
// primitives with equal attributes cost no output. It relies on last matching the printer's real
// state; whatever resets that state must reset last too.
void WriteAttributes(Writer *w, const PSAttributes *a) {
  PSAttributes &last = w->last;
  if (memcmp(a->levels, last.levels, sizeof a->levels) != 0) {
    fprintf(w->f, "%d %d %d SXNC\n", a->levels[0], a->levels[1], a->levels[2]);
    memcpy(last.levels, a->levels, sizeof a->levels);
  }
  if (!SameColor(a->color, last.color)) {
    const PSColor &c = a->color;
    const bool rgb = c.hue < 0 || c.value < 0 || c.saturation < 0;
    // PSColor holds hue, value, saturation, but the file gets hue, saturation, value.
    fprintf(w->f, "%.4f %.4f %.4f %s\n", QuantisedHue(c.hue, a->levels[0]),
            std::fabs(c.saturation), std::fabs(c.value), rgb ? "SRGB" : "SHSB");
    last.color = c;
  }
  if (strcmp(a->raw, last.raw) != 0) {
    fprintf(w->f, "%s\n", a->raw);
    memcpy(last.raw, a->raw, sizeof last.raw);
  }
  // Name and size are written together, so a change of either writes both. An empty font name
  // writes nothing and leaves last as it is, so the comparison is made afresh for the next
  // primitive.
  if ((strcmp(a->font_name, last.font_name) != 0 || a->font_size != last.font_size) &&
      a->font_name[0]) {
    fprintf(w->f, "/font_name /%s def /font_size %f def\n", a->font_name, a->font_size);
    fprintf(w->f, "font_name font_size FSS\n");
    memcpy(last.font_name, a->font_name, sizeof last.font_name);
    last.font_size = a->font_size;
  }
  if (a->line_width != last.line_width) {
    fprintf(w->f, "%.4f SW\n", a->line_width);
    last.line_width = a->line_width;
  }
  if (a->dash != last.dash) {
    fprintf(w->f, "%d DASH\n", a->dash);
    last.dash = a->dash;
  }
}

void WriteTrianglePoints(FILE *f, const PSPrimitive *p) {
  fprintf(f, "%.2f %.2f %.2f %.2f %.2f %.2f ", p->points[0].x, p->points[0].y, p->points[1].x,
          p->points[1].y, p->points[2].x, p->points[2].y);
}

// One colour channel of a shaded triangle: a single number, or (answering
// true) the start line, the step and the first and largest level of its
// bands.
bool WriteBand(FILE *f, const double c[3], const PSPrimitive *p, int levels, bool hue) {
  const int n = levels < 1 ? 1 : levels;
  const double x1 = p->points[0].x, y1 = p->points[0].y;
  const double x2 = p->points[1].x, y2 = p->points[1].y;
  const double x3 = p->points[2].x, y3 = p->points[2].y;
  // The corner with the smallest value, from which the levels are counted upward. On a tie any of
  // the smallest corners serves: values 0.1, 0.9, 0.1 pick the third.
  const int m = (c[0] < c[1] && c[0] < c[2]) ? 0 : (c[1] < c[2] ? 1 : 2);
  const double cm = c[m], cmax = std::fmax(c[0], std::fmax(c[1], c[2]));
  const double xm = p->points[m].x, ym = p->points[m].y;
  const double H = (c[2] - c[0]) * (y2 - y1) - (c[1] - c[0]) * (y3 - y1);
  const double L = (c[2] - c[0]) * (x2 - x1) - (c[1] - c[0]) * (x3 - x1);
  double single;
  // Both slopes are zero here, so the channel is constant and has no level lines; dividing by H
  // below would fail.
  if (std::fabs(H) >= std::fabs(L) && H == 0) {
    single = cm;
  } else {
    double line[4], step[2];
    if (std::fabs(H) >= std::fabs(L)) {
      // g is the distance in x over which the channel rises by 1, and s is how far a level line
      // moves in x per unit of y. Take corners (0,0), (8,0), (0,8) with values 0.1, 0.9, 0.1 and 4
      // levels: H = -6.4, L = 0, g = 10, s = 0.
      const double g = ((y3 - y1) * (x2 - x1) - (y2 - y1) * (x3 - x1)) / -H;
      const double s = L / H;
      // Moves the line from the smallest corner back to where the plane reaches the level below.
      // In the example above that is (0.1 - 0) * 10 = 1, so the line stands at x = -1, and the
      // steps of 10 / 4 = 2.5 put level 0.25 at x = 1.5.
      const double shift = (cm - std::floor(n * cm) / n) * g;
      line[0] = xm + (p->min.y - ym) * s - shift;
      line[1] = p->min.y;
      line[2] = xm + (p->max.y - ym) * s - shift;
      line[3] = p->max.y;
      step[0] = g / n;
      step[1] = 0.0;
    } else {
      // The same with x and y exchanged: g is now a distance in y, and the lines run across the
      // full width of the box.
      const double g = ((y2 - y1) * (x3 - x1) - (y3 - y1) * (x2 - x1)) / -L;
      const double s = H / L;
      const double shift = (cm - std::floor(n * cm) / n) * g;
      line[0] = p->min.x;
      line[1] = ym + (p->min.x - xm) * s - shift;
      line[2] = p->max.x;
      line[3] = ym + (p->max.x - xm) * s - shift;
      step[0] = 0.0;
      step[1] = g / n;
    }
    const double first = std::trunc(n * cm) / n;
    const double moved = step[0] != 0.0 ? step[0] : step[1];
    // Bands are worth writing only if the triangle reaches at least the next level and the lines
    // lie measurably apart. With 4 levels, values from 0.3 to 0.45 stay below 0.5, so the single
    // level 0.25 is written.
    if (std::fabs(moved) >= 0.0001 && first + 1.0 / n <= cmax) {
      fprintf(f, "%.3f %.3f %.3f %.3f %.3f %.3f %.4f %.4f ", line[0], line[1], line[2], line[3],
              step[0], step[1], first, cmax);
      return true;
    }
    single = first;
  }
  if (hue) single = std::floor(n * single) / n;
  fprintf(f, "%.4f ", single);
  return false;
}

// The PostScript string of a text: "(", ")" and backslashes escaped.
std::string PSString(const std::string &text) {
  std::string out;
  for (char ch : text) {
    // Without the backslash an unbalanced parenthesis would end the string in the wrong place, and
    // a backslash would be read together with the character after it.
    if (ch == '(' || ch == ')' || ch == '\\') out += '\\';
    out += ch;
  }
  return out;
}

// Run-length code in hexadecimal: each run is four bytes, red, green, blue and the length. The
// length has to fit one byte, so runs stop at 255; 300 equal pixels become runs of 255 and 45.
// Runs may pass from one row into the next.
void WriteImage(FILE *f, const PSPrimitive *p) {
  static const char kHex[] = "0123456789abcdef";
  const size_t count = p->pixels.size();
  int runs = 0;
  auto byte = [&](unsigned v) {
    fputc(kHex[(v >> 4) & 15], f);
    fputc(kHex[v & 15], f);
  };
  for (size_t i = 0; i < count;) {
    size_t j = i + 1;
    while (j < count && j - i < 255 && p->pixels[j] == p->pixels[i]) j++;
    const uint32_t px = p->pixels[i];
    unsigned char rgb[3];
    PSHSVToRGB(((px >> 16) & 255) / 255.0, ((px >> 8) & 255) / 255.0, (px & 255) / 255.0, rgb);
    byte(rgb[0]);
    byte(rgb[1]);
    byte(rgb[2]);
    byte(static_cast<unsigned>(j - i));
    i = j;
    // A line break after every 20 runs keeps lines to 160 digits; the last run ends its line as
    // well.
    if (++runs % 20 == 0 || i == count) fputc('\n', f);
  }
}

// The bounding box of an EPS file to import: false when the file cannot
// be opened or has no usable "%%BoundingBox:" line.
bool ReadBoundingBox(const char *path, double box[4]) {
  FILE *in = quonfile::FopenPlainFile(path);
  if (!in) return false;
  char line[256];
  bool found = false;
  while (!found && fgets(line, 255, in))
    found = strncmp(line, "%%BoundingBox:", 14) == 0 &&
            sscanf(line + 14, "%lf %lf %lf %lf", &box[0], &box[1], &box[2], &box[3]) == 4;
  fclose(in);
  return found;
}

void WriteImport(FILE *f, const PSPrimitive *p) {
  double box[4];
  if (!ReadBoundingBox(p->text.c_str(), box)) return;
  // Only a plain file: a FIFO in its place is never waited on.
  FILE *in = quonfile::FopenPlainFile(p->text.c_str());
  if (!in) {
    fprintf(stderr, "cannot import eps-file %s\n", p->text.c_str());
    return;
  }
  const VxVector &a = p->points[0], &b = p->points[1];
  // Scales the file's box onto the rectangle between the two points. The y factor is negative
  // because y grows downward on this page and upward in the file. A box 0 0 200 100 placed from
  // (10,20) to (110,70) gets factors 0.5 and -0.5 with its lower left corner at (10,70). A box
  // without width or height keeps the factor 1.
  const double sx = box[2] != box[0] ? (b.x - a.x) / (box[2] - box[0]) : 1.0;
  const double sy = box[3] != box[1] ? -(b.y - a.y) / (box[3] - box[1]) : 1.0;
  fprintf(f, "BEGINEPSF\n");
  fprintf(f, "%f %f TR\n", a.x, b.y);
  fprintf(f, "%f %f SC\n", sx, sy);
  fprintf(f, "%f %f TR\n", -box[0], -box[1]);
  char piece[256];
  bool line_start = true;
  while (fgets(piece, 255, in)) {
    const size_t n = strlen(piece);
    // Comment lines are left out; a long line is copied in pieces.
    if (!(line_start && piece[0] == '%')) fputs(piece, f);
    line_start = n > 0 && piece[n - 1] == '\n';
  }
  // A file whose last line lacks its newline would otherwise run into the closing ENDEPSF.
  if (!line_start) fputc('\n', f);
  fclose(in);
  fprintf(f, "ENDEPSF\n");
}

void WritePrimitive(Writer *w, const PSPrimitive *p) {
  FILE *f = w->f;
  // The restore gives back the printer's memory and also undoes all attribute changes since the
  // save, so last must return to the defaults before WriteAttributes compares. Testing before the
  // primitive, not after it, avoids a needless restore behind the last one.
  if (w->counter <= 0) {
    fprintf(f, "b4_garbage restore\n/b4_garbage save def\n");
    w->last = kDefaultAttributes;
    w->counter = kShadedPerSave;
  }
  WriteAttributes(w, p->attributes);
  const std::vector<VxVector> &pt = p->points;
  switch (p->kind) {
    case PS_LINE:
      fprintf(f, "%.2f %.2f MT %.2f %.2f LT SK\n", pt[0].x, pt[0].y, pt[1].x, pt[1].y);
      break;
    case PS_POLYLINE: {
      fprintf(f, "%.2f %.2f MT\n", pt[0].x, pt[0].y);
      for (const VxVector &v : pt) fprintf(f, "%.2f %.2f LT\n", v.x, v.y);
      const VxVector &end = pt.back();
      // The tolerance matches the two decimals written: ends that print alike are closed, so that
      // the corner is joined rather than left with two line ends.
      if (std::fabs(end.x - pt[0].x) <= 0.01 && std::fabs(end.y - pt[0].y) <= 0.01)
        fprintf(f, "CP ");
      fprintf(f, "SK\n");
      break;
    }
    case PS_SEGMENTS:
      for (size_t i = 0; i + 1 < pt.size(); i += 2)
        fprintf(f, "%.2f %.2f MT %.2f %.2f LT SK\n", pt[i].x, pt[i].y, pt[i + 1].x,
                pt[i + 1].y);
      break;
    case PS_QUAD:
      break;
    case PS_TRIANGLE_FLAT: {
      const PSColor &c = p->colors[0];
      // The fill colour comes from the primitive itself; only the number of hue levels is taken
      // from the attributes.
      WriteTrianglePoints(f, p);
      fprintf(f, "%.2f %.2f %.2f %u TFBC\n", QuantisedHue(c.hue, p->attributes->levels[0]),
              c.saturation, c.value, p->edges);
      break;
    }
    case PS_TRIANGLE_SHADED: {
      const PSColor *c = p->colors;
      const int *levels = p->attributes->levels;
      WriteTrianglePoints(f, p);
      const double hue[3] = {c[0].hue, c[1].hue, c[2].hue};
      const double sat[3] = {c[0].saturation, c[1].saturation, c[2].saturation};
      const double val[3] = {c[0].value, c[1].value, c[2].value};
      // The channels take one or eight numbers each, so the flags tell which form was written: 1
      // for hue, 2 for saturation, 4 for value. The order of the three calls is part of the
      // format.
      int flags = 0;
      if (WriteBand(f, hue, p, levels[0], true)) flags |= 1;
      if (WriteBand(f, sat, p, levels[1], false)) flags |= 2;
      if (WriteBand(f, val, p, levels[2], false)) flags |= 4;
      fprintf(f, "%d %u XB\n", flags, p->edges);
      w->counter--;
      break;
    }
    case PS_TEXT:
      // The alignment byte is split into its halves: 0x21 is written as 2 and 1.
      fprintf(f, "%.2f %.2f %d %d %f (%s) TXR\n", pt[0].x, pt[0].y, p->alignment >> 4,
              p->alignment & 15, p->angle, PSString(p->text).c_str());
      break;
    case PS_IMAGE:
      // Both corners are pixels of the image, hence the + 1: from x = 10 to x = 19 it is 10 wide.
      fprintf(f, "%.2f %.2f %.2f %.2f %d %d I\n", pt[0].x, pt[0].y, pt[1].x - pt[0].x + 1,
              pt[1].y - pt[0].y + 1, p->columns, p->rows);
      WriteImage(f, p);
      break;
    case PS_IMPORT_EPS:
      WriteImport(f, p);
      break;
    default:
      break;
  }
}

// An empty TMPDIR counts as unset. The six X at the end are required by mkstemp, which replaces
// them.
std::string TempTemplate() {
  const char *dir = getenv("TMPDIR");
  std::string path = dir && *dir ? dir : "/tmp";
  if (path.back() != '/') path += '/';
  return path + "kelmoXXXXXX";
}

// Numbers are written with a decimal point whatever the program's locale.
class CLocale {
 public:
  // uselocale changes the calling thread only, so other threads keep their locale. c_ has to be
  // declared before old_, since members are initialised in that order and old_ uses c_. If
  // newlocale fails, the locale stays as it was.
  CLocale() : c_(newlocale(LC_ALL_MASK, "C", nullptr)), old_(c_ ? uselocale(c_) : nullptr) {}
  ~CLocale() {
    if (!c_) return;
    // The old locale goes back first, because a locale in use must not be freed.
    uselocale(old_);
    freelocale(c_);
  }
  CLocale(const CLocale &) = delete;
  CLocale &operator=(const CLocale &) = delete;

 private:
  locale_t c_;
  locale_t old_;
};

// Writes header, page setup and the sorted primitives in one pass; the extent has to be complete,
// as the bounding box comes first. The context's own list is left in sorted order.
void WriteFile(PSContext *c, const PSHeader *h, FILE *f) {
  const Page page = PageOffset(c);
  double box[4];
  // The bounding box is in unturned page points with y upward, so the picture's box goes through
  // the same mapping as the page setup below. Landscape exchanges the axes: x on the page is y +
  // ty and y is x + tx. Portrait mirrors y: for a height of 500, ty is 171, and y from 0 to 500
  // gives 842 - 500 - 171 = 171 up to 671.
  if (page.landscape) {
    box[0] = c->ymin + page.ty;
    box[1] = c->xmin + page.tx;
    box[2] = c->ymax + page.ty;
    box[3] = c->xmax + page.tx;
  } else {
    box[0] = c->xmin + page.tx;
    box[1] = kPageHeight - c->ymax - page.ty;
    box[2] = c->xmax + page.tx;
    box[3] = kPageHeight - c->ymin - page.ty;
  }
  fprintf(f, "%%!PS-Adobe-3.0 EPSF-3.0\n");
  fprintf(f, "%%%%BoundingBox: %.1f %.1f %.1f %.1f\n", box[0], box[1], box[2], box[3]);
  fprintf(f, "%%%%Orientation: %s\n", page.landscape ? "Landscape" : "Portrait");
  fprintf(f, "%%%%Creator: %s\n", h->creator.c_str());
  fprintf(f, "%%%%CreationDate: %s\n", h->date.c_str());
  fprintf(f, "%%%%Title: %s\n", h->title.c_str());
  fprintf(f, "%%%%EndComments\n");
  fprintf(f, "%%%%BeginProlog\n");
  // Written with fputs because percent signs in the prolog must not be read as formats.
  fputs(kPSProlog, f);
  fprintf(f, "%%%%EndProlog\n");
  fprintf(f, "%%%%BeginPageSetup\n");
  fprintf(f, "/pgsave S def\n");
  if (page.landscape)
    fprintf(f, "90 RO 1 -1 SC\n");
  else
    fprintf(f, "0 %d TR 1 -1 SC\n", kPageHeight);
  fprintf(f, "%d %d TR\n", page.tx, page.ty);
  fprintf(f, "%%%%EndPageSetup\n");
  fprintf(f, "NP %d %d MT %d %d RLT ", 0, 0, c->width, 0);
  fprintf(f, "%d %d RLT %d %d RLT CP clip\n", 0, c->height, -c->width, 0);
  fprintf(f,
          "32 STNC\n12 32 32 SXNC\n/font_size 14 def\n/font_name /Helvetica def\n"
          "font_name font_size FSS\n0.2 SW\n0.0 0.0 0.0 SHSB\nNP\n");
  if (c->primitives && c->primitives->next)
    c->primitives = ListSort(c->primitives, PSCompareDepth, nullptr);
  Writer w;
  w.f = f;
  // The oldest record is the default that PSCreate put there, which no later call changes, so it
  // equals the state the setup above leaves behind.
  w.last = *static_cast<const PSAttributes *>(ListLast(c->attributes)->payload);
  w.counter = kShadedPerSave;
  // Saved after the setup, so each restore returns to the clip, the placement and the default
  // attributes.
  fprintf(f, "/b4_garbage save def\n");
  for (ListNode *n = c->primitives; n; n = n->next)
    WritePrimitive(&w, static_cast<const PSPrimitive *>(n->payload));
  fprintf(f, "b4_garbage restore\n");
  fprintf(f, "%d #C\n", h->copies);
  fprintf(f, "%%%%Trailer\nshowpage pgsave R end\n%%%%EOF\n");
}

}  // namespace

// This handler never returns, so callers must finish their cleaning up before they report an
// error.
void PSDefaultError(void *, int code, const char *text) {
  fprintf(stderr, "Error: #%d; %s\n", code, text);
  exit(99);
}

PSContext *PSCreate(int width, int height, int third) {
  PSContext *c = new PSContext();
  c->error_handler = PSDefaultError;
  // The list is never empty from here on, which lets PSCurrentAttributes and ListLast be used
  // without a test.
  c->attributes = ListPrepend(new PSAttributes(kDefaultAttributes), nullptr);
  PSSetSize(c, width, height, third);
  return c;
}

void PSFree(PSContext *context) {
  if (!context) return;
  ListFreeAll(context->primitives, FreePrimitive, nullptr);
  ListFreeAll(context->attributes, FreeAttributes, nullptr);
  delete context;
}

void PSSetSize(PSContext *context, int width, int height, int third) {
  context->width = width;
  context->height = height;
  context->third = third;
}

void PSSetErrorHandler(PSContext *context, PSErrorHandler handler, void *client) {
  context->error_handler = handler ? handler : PSDefaultError;
  // The client pointer belongs to the handler, so it is dropped together with it.
  context->error_client = handler ? client : nullptr;
}

const PSAttributes *PSCurrentAttributes(const PSContext *context) {
  return static_cast<const PSAttributes *>(context->attributes->payload);
}

void PSPushAttributes(PSContext *context) {
  context->attributes =
      ListPrepend(new PSAttributes(*PSCurrentAttributes(context)), context->attributes);
}

// Each call adds a record that stays until PSFree. The values are read through pointers during the
// call, so they need not outlive it. The closing 0 must be an int.
void PSSetAttributes(PSContext *context, ...) {
  PSPushAttributes(context);
  PSAttributes *a = static_cast<PSAttributes *>(context->attributes->payload);
  va_list ap;
  va_start(ap, context);
  for (int id; (id = va_arg(ap, int)) != 0;) {
    // Fetched before the id is examined, so an unknown id skips its value and the following pairs
    // stay in step.
    const void *value = va_arg(ap, const void *);
    switch (id) {
      case PS_RAW:
        CopyText(a->raw, static_cast<const char *>(value), PS_RAW_MAX);
        break;
      case PS_FONT_NAME:
        CopyText(a->font_name, static_cast<const char *>(value), PS_FONT_MAX);
        break;
      case PS_FONT_SIZE:
        a->font_size = *static_cast<const double *>(value);
        break;
      case PS_COLOR: {
        const double *v = static_cast<const double *>(value);
        a->color = {v[0], v[1], v[2]};
        break;
      }
      case PS_LEVELS:
        memcpy(a->levels, value, sizeof a->levels);
        break;
      case PS_LINE_WIDTH:
        a->line_width = *static_cast<const double *>(value);
        break;
      case PS_DASH:
        a->dash = *static_cast<const int *>(value);
        break;
      default:
        fprintf(stderr, "error in PSSetAttributes\n");
        break;
    }
  }
  va_end(ap);
}

void PSLine(PSContext *context, const VxVector *p1, const VxVector *p2) {
  Add(context, NewPrimitive(context, PS_LINE, {*p1, *p2}));
}

void PSPolyline(PSContext *context, const VxVector *points, int count) {
  // The writer reads the first and last point unconditionally, so an empty line must not enter the
  // list.
  if (count < 1) return;
  Add(context, NewPrimitive(context, PS_POLYLINE, {points, points + count}));
}

void PSSegments(PSContext *context, const VxVector *points, int count) {
  if (count < 1) return;
  Add(context, NewPrimitive(context, PS_SEGMENTS, {points, points + 2 * count}));
}

void PSQuad(PSContext *context, const VxVector *p1, const VxVector *p2, const VxVector *p3,
            const VxVector *p4) {
  Add(context, NewPrimitive(context, PS_QUAD, {*p1, *p2, *p3, *p4}));
}

void PSTriangleFlat(PSContext *context, const VxVector *p1, const VxVector *p2,
                    const VxVector *p3, const PSColor *color, unsigned edges) {
  PSPrimitive *p = NewPrimitive(context, PS_TRIANGLE_FLAT, {*p1, *p2, *p3});
  p->colors[0] = *color;
  p->edges = edges;
  Add(context, p);
}

void PSTriangleShaded(PSContext *context, const VxVector *p1, const VxVector *p2,
                      const VxVector *p3, const PSColor *c1, const PSColor *c2,
                      const PSColor *c3, unsigned edges) {
  PSPrimitive *p = NewPrimitive(context, PS_TRIANGLE_SHADED, {*p1, *p2, *p3});
  p->colors[0] = *c1;
  p->colors[1] = *c2;
  p->colors[2] = *c3;
  p->edges = edges;
  Add(context, p);
}

void PSText(PSContext *context, const VxVector *position, unsigned char alignment, double angle,
            const char *text) {
  PSPrimitive *p = NewPrimitive(context, PS_TEXT, {*position});
  // The width of the text is not known here, so the box gets a fixed margin of 14 on both sides.
  // It serves the page extent and leaves the depth alone.
  p->min.x -= 14;
  p->max.x += 14;
  p->alignment = alignment;
  p->angle = angle;
  p->text = text ? text : "";
  Add(context, p);
}

void PSImage(PSContext *context, const VxVector *p1, const VxVector *p2, int columns, int rows,
             const uint32_t *pixels) {
  PSPrimitive *p = NewPrimitive(context, PS_IMAGE, {*p1, *p2});
  p->columns = columns < 0 ? 0 : columns;
  p->rows = rows < 0 ? 0 : rows;
  // The cast comes before the product so that large images do not overflow int. The pixels are
  // copied, and the caller may release them after the call.
  if (pixels) p->pixels.assign(pixels, pixels + static_cast<size_t>(p->columns) * p->rows);
  Add(context, p);
}

void PSImportEPS(PSContext *context, const VxVector *p1, const VxVector *p2,
                 const char *file_name) {
  PSPrimitive *p = NewPrimitive(context, PS_IMPORT_EPS, {*p1, *p2});
  // Only the name is kept. The file is read during PSWrite and must still be there by then.
  p->text = file_name ? file_name : "";
  Add(context, p);
}

int PSComparePointZ(const VxVector *a, const VxVector *b) { return a->z > b->z ? 1 : 0; }

int PSCompareDepth(void *, const void *first, const void *second) {
  const double d = Depth(static_cast<const PSPrimitive *>(second)) -
                   Depth(static_cast<const PSPrimitive *>(first));
  if (std::fabs(d) < 0.0001) return 0;
  return d < 0 ? -1 : 1;
}

void PSHSVToRGB(double hue, double saturation, double value, unsigned char rgb[3]) {
  // Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
  auto byte = [](double v) { return static_cast<unsigned char>(static_cast<int>(v * 255 + 0.5)); };
  if (saturation == 0) {
    rgb[0] = rgb[1] = rgb[2] = byte(value);
    return;
  }
  const double s = std::fmin(1.0, std::fmax(0.0, saturation));
  const double v = std::fmin(1.0, std::fmax(0.0, value));
  double r, g, b;
  XWHSVSector(hue, s, v, &r, &g, &b);
  rgb[0] = byte(r);
  rgb[1] = byte(g);
  rgb[2] = byte(b);
}

std::string PSWrite(PSContext *context, const PSHeader *header) {
  if (!context->has_extent) return "";
  std::string path = TempTemplate();
  // mkstemp creates the file and writes its real name over the template, so path is the name to
  // remove or return from here on.
  const int fd = mkstemp(&path[0]);
  if (fd < 0) {
    context->error_handler(context->error_client, 0, "tempnam failed");
    return "";
  }
  FILE *f = fdopen(fd, "w");
  if (!f) {
    close(fd);
    unlink(path.c_str());
    context->error_handler(context->error_client, 0, "fopen failed");
    return "";
  }
  {
    CLocale c_locale;
    WriteFile(context, header, f);
  }
  // The error flag has to be read before fclose, after which f is gone. fclose can fail as well,
  // when the last buffered text does not fit on the disk, so both results count.
  const bool failed = ferror(f) != 0;
  if (fclose(f) != 0 || failed) {
    // Removed before the handler runs, since the default handler ends the program and would leave
    // a partial file behind.
    unlink(path.c_str());
    context->error_handler(context->error_client, 0, "fwrite failed");
    return "";
  }
  return path;
}

}  // namespace zelv
