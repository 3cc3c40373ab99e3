// Reads an XWD file (version 7) into an X image for the default screen of a
// widget's display: the pixels either as they are or translated into pixel
// values of a visual of that screen, with the colours allocated there.
#include "xwdfile.h"

#include "runtime/picturefile.h"
#include "runtime/replacefile.h"

#include <Xm/QImage.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The file, closed on every path out of the reader.
struct File {
  FILE *f = nullptr;
  ~File() {
    if (f) fclose(f);
  }
};

uint32_t FromBigEndian(const unsigned char *p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

int VisualRank(int cls) {
  switch (cls) {
    case StaticGray: return 0;
    case GrayScale: return 1;
    case StaticColor: return 2;
    case TrueColor: return 3;
    case DirectColor: return 4;
    case PseudoColor: return 5;
    default: return -1;
  }
}

unsigned long EffectiveSize(const XVisualInfo &v) {
  if (v.c_class == TrueColor || v.c_class == DirectColor)
    return (v.red_mask | v.green_mask | v.blue_mask) + 1;
  return static_cast<unsigned long>(v.colormap_size);
}

void Warn(const std::string &text) { XtWarning(const_cast<char *>(text.c_str())); }

// The answers of the header check that tell an image too big.
const char kUnusableSize[] = "XWD file: unusable image size.";
const char kTooLarge[] = "XWD file: image too large.";
// An image without a pixel is none, whatever its other side.
const char kNoPixels[] = "XWD file: the image has no pixels.";

int Shift(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    shift++;
  }
  return shift;
}

}  // namespace

extern "C" const char *CheckXWDHeader(const XWDFileHeader *h, unsigned long long file_size) {
  if (!h) return "XWD file: no header.";
  if (h->file_version != XWD_FILE_VERSION) return "XWD file: wrong version.";
  if (h->header_size < sz_XWDheader) return "XWD file: header size too small.";
  // A file cut short gives the message of the part that cannot be read,
  // with what is missing on a line of its own.
  if (h->header_size > file_size)
    return "Unable to read window name from dump file.\nThe window name runs past the end of the file.";
  unsigned long long rest = file_size - h->header_size;
  unsigned long long colours = static_cast<unsigned long long>(h->ncolors) * sz_XWDColor;
  if (colours > rest)
    return "Unable to read color map from xwd file.\nThe colour entries run past the end of the file.";
  rest -= colours;
  if (h->pixmap_format != XYBitmap && h->pixmap_format != XYPixmap && h->pixmap_format != ZPixmap)
    return "XWD file: unknown pixmap format.";
  if (h->pixmap_width == 0 || h->pixmap_height == 0) return kNoPixels;
  if (h->pixmap_width > 32767 || h->pixmap_height > 32767 || h->xoffset > 32767)
    return kUnusableSize;
  // The pixmap made of it stays within the bounds of every picture reader.
  if (!quonpicture::FitsBounds(h->pixmap_width, h->pixmap_height)) return kTooLarge;
  uint32_t depth = h->pixmap_depth, bpp = h->bits_per_pixel;
  if (depth == 0 || depth > 32 || (h->pixmap_format == XYBitmap && depth != 1))
    return "XWD file: unusable depth.";
  if (h->pixmap_format == ZPixmap &&
      ((bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) || bpp < depth))
    return "XWD file: unusable bits per pixel.";
  if ((h->bitmap_unit != 8 && h->bitmap_unit != 16 && h->bitmap_unit != 32) ||
      (h->bitmap_pad != 8 && h->bitmap_pad != 16 && h->bitmap_pad != 32) || h->byte_order > 1 ||
      h->bitmap_bit_order > 1)
    return "XWD file: unusable bitmap unit, pad or byte order.";
  unsigned long long bits = static_cast<unsigned long long>(h->xoffset) + h->pixmap_width;
  if (h->pixmap_format == ZPixmap) bits *= bpp;
  if (h->bytes_per_line < (bits + 7) / 8) return "XWD file: bytes per line too small for the width.";
  unsigned long long planes = h->pixmap_format == ZPixmap ? 1 : depth;
  unsigned long long data = static_cast<unsigned long long>(h->bytes_per_line) * h->pixmap_height;
  if (data > static_cast<unsigned long long>(INT_MAX) / planes) return "XWD file: image data too large.";
  data *= planes;
  if (data > rest)
    return "Unable to read pixmap from dump file.\nThe image data run past the end of the file.";
  if (h->visual_class > DirectColor) return "XWD file: unknown visual class.";
  if ((h->visual_class == TrueColor || h->visual_class == DirectColor) && depth > 1 &&
      (h->red_mask == 0 || h->green_mask == 0 || h->blue_mask == 0))
    return "XWD file: a colour mask is zero.";
  return nullptr;
}

quonpicture::Verdict XwdFileVerdict(const char *path) {
  struct stat st;
  if (!path || stat(path, &st) != 0) return quonpicture::Verdict::kMissing;
  if (!S_ISREG(st.st_mode)) return quonpicture::Verdict::kNotPlain;
  File file;
  file.f = quonfile::FopenPlainFile(path);
  if (!file.f) return quonpicture::Verdict::kMissing;
  unsigned char raw[sz_XWDheader];
  if (fread(raw, 1, sizeof raw, file.f) != sizeof raw) return quonpicture::Verdict::kNotPicture;
  XWDFileHeader h;
  CARD32 *fields = reinterpret_cast<CARD32 *>(&h);
  for (size_t i = 0; i < sz_XWDheader / 4; i++) fields[i] = FromBigEndian(raw + 4 * i);
  const char *why = CheckXWDHeader(
      &h, fstat(fileno(file.f), &st) == 0 ? static_cast<unsigned long long>(st.st_size) : 0);
  if (!why) return quonpicture::Verdict::kFits;
  return why == kUnusableSize || why == kTooLarge ? quonpicture::Verdict::kTooLarge
                                                  : quonpicture::Verdict::kNotPicture;
}

XImage *LoadXWDFile(const char *path, XWDFileHeader *header, std::vector<XColor> *colours) {
  if (!path) return nullptr;
  File file;
  // Only a plain file: a FIFO in the picture's place is not waited on.
  file.f = quonfile::FopenPlainFile(path);
  if (!file.f) {
    Warn("Can't open file '" + std::string(path) + "'\n");
    return nullptr;
  }
  unsigned char raw[sz_XWDheader];
  if (fread(raw, 1, sizeof raw, file.f) != sizeof raw) {
    Warn("Unable to read dump file header.");
    return nullptr;
  }
  XWDFileHeader &h = *header;
  CARD32 *fields = reinterpret_cast<CARD32 *>(&h);
  for (size_t i = 0; i < sz_XWDheader / 4; i++) fields[i] = FromBigEndian(raw + 4 * i);
  if (h.file_version != XWD_FILE_VERSION) {
    fputs("xwud: XWD file format version mismatch.", stderr);
    return nullptr;
  }
  if (h.header_size < sz_XWDheader) {
    fputs("xwud: XWD header size is too small.", stderr);
    return nullptr;
  }
  struct stat st;
  unsigned long long file_size =
      fstat(fileno(file.f), &st) == 0 && st.st_size > 0 ? static_cast<unsigned long long>(st.st_size) : 0;
  if (const char *why = CheckXWDHeader(&h, file_size)) {
    Warn(why);
    return nullptr;
  }

  std::string name = "xwud: ";
  name.resize(name.size() + (h.header_size - sz_XWDheader));
  if (h.header_size > sz_XWDheader &&
      fread(&name[6], 1, h.header_size - sz_XWDheader, file.f) != h.header_size - sz_XWDheader) {
    Warn("Unable to read window name from dump file.");
    return nullptr;
  }

  size_t ncolors = h.ncolors;
  std::vector<unsigned char> entries(ncolors * sz_XWDColor);
  if (ncolors && fread(entries.data(), 1, entries.size(), file.f) != entries.size()) {
    Warn("Unable to read color map from xwd file.");
    return nullptr;
  }
  colours->assign(ncolors, XColor{});
  for (size_t i = 0; i < ncolors; i++) {
    const unsigned char *e = entries.data() + i * sz_XWDColor;
    XColor &c = (*colours)[i];
    c.pixel = FromBigEndian(e);
    c.red = static_cast<unsigned short>((e[4] << 8) | e[5]);
    c.green = static_cast<unsigned short>((e[6] << 8) | e[7]);
    c.blue = static_cast<unsigned short>((e[8] << 8) | e[9]);
    c.flags = static_cast<char>(e[10]);
    c.pad = static_cast<char>(e[11]);
  }

  size_t planes = h.pixmap_format == ZPixmap ? 1 : h.pixmap_depth;
  size_t data_size = static_cast<size_t>(h.bytes_per_line) * h.pixmap_height * planes;
  char *data = static_cast<char *>(malloc(data_size));
  if (!data) {
    Warn("Can't malloc data buffer.");
    return nullptr;
  }
  if (fread(data, 1, data_size, file.f) != data_size) {
    free(data);
    Warn("Unable to read pixmap from dump file.");
    return nullptr;
  }

  // The image as the file lays it out (freed with XDestroyImage).
  auto *in = static_cast<XImage *>(calloc(1, sizeof(XImage)));
  if (!in) {
    free(data);
    Warn("Can't malloc data buffer.");
    return nullptr;
  }
  in->width = static_cast<int>(h.pixmap_width);
  in->height = static_cast<int>(h.pixmap_height);
  in->xoffset = static_cast<int>(h.xoffset);
  in->format = h.pixmap_depth == 1 ? XYBitmap : static_cast<int>(h.pixmap_format);
  in->data = data;
  in->byte_order = static_cast<int>(h.byte_order);
  in->bitmap_unit = static_cast<int>(h.bitmap_unit);
  in->bitmap_bit_order = static_cast<int>(h.bitmap_bit_order);
  in->bitmap_pad = static_cast<int>(h.bitmap_pad);
  in->depth = static_cast<int>(h.pixmap_depth);
  in->bytes_per_line = static_cast<int>(h.bytes_per_line);
  in->bits_per_pixel = static_cast<int>(h.bits_per_pixel);
  in->red_mask = h.red_mask;
  in->green_mask = h.green_mask;
  in->blue_mask = h.blue_mask;
  if (!XInitImage(in)) {
    free(data);  // no functions were set: XDestroyImage cannot be used yet
    free(in);
    Warn("XWD file: the image cannot be made.");
    return nullptr;
  }
  return in;
}

extern "C" XImage *ReadXWD(const char *path, Widget w) {
  XWDFileHeader h;
  std::vector<XColor> colors;
  XImage *in = LoadXWDFile(path, &h, &colors);
  if (!in) return nullptr;
  if (!w || !XtIsObject(w)) {
    XDestroyImage(in);
    return nullptr;
  }
  Display *dpy = XtDisplayOfObject(w);
  int screen = DefaultScreen(dpy);
  size_t ncolors = colors.size();
  bool raw_bits = h.pixmap_depth == 1;

  XVisualInfo tmpl;
  tmpl.screen = screen;
  int nvis = 0;
  XVisualInfo *vis = XGetVisualInfo(dpy, VisualScreenMask, &tmpl, &nvis);
  if (!vis || nvis == 0) {
    if (vis) XFree(vis);
    XDestroyImage(in);
    Warn("no matching visual found");
    return nullptr;
  }
  Visual *default_visual = DefaultVisual(dpy, screen);
  int default_depth = DefaultDepth(dpy, screen);
  int file_class = static_cast<int>(h.visual_class);
  int default_index = -1;
  for (int i = 0; i < nvis; i++)
    if (vis[i].visual == default_visual && vis[i].depth == default_depth) {
      default_index = i;
      break;
    }
  int chosen = 0;
  bool new_map = false;
  if (raw_bits) {
    if (default_index >= 0) chosen = default_index;
  } else {
    // The default visual is taken whenever it can show the picture: an
    // image for any other visual has that visual's depth, which the
    // windows and pixmaps of the screen's default depth cannot take (a
    // 32-bit visual beside a 16-bit screen, say). It can show it when it
    // computes any colour from its masks or has a cell for every entry.
    bool default_shows = false;
    if (default_index >= 0 && default_depth > 1) {
      const XVisualInfo &d = vis[default_index];
      default_shows = d.c_class == TrueColor || d.c_class == DirectColor || EffectiveSize(d) >= ncolors;
    }
    for (int i = 0; i < nvis && !default_shows; i++) {
      const XVisualInfo &v = vis[i];
      if (EffectiveSize(v) >= ncolors && v.depth == in->depth && v.c_class == file_class) {
        chosen = i;
        break;
      }
      if (i == 0) continue;
      const XVisualInfo &cur = vis[chosen];
      unsigned long size = EffectiveSize(v), cur_size = EffectiveSize(cur);
      // Of visuals of the same size the default one is kept: another class
      // (DirectColor beside a TrueColor default) would show other colours.
      if (size > cur_size ||
          (size == cur_size && (v.visual == default_visual ||
                                (cur.visual != default_visual &&
                                 VisualRank(v.c_class) >= VisualRank(cur.c_class)))))
        chosen = i;
    }
    if (default_shows) chosen = default_index;
    const XVisualInfo &v = vis[chosen];
    if (v.visual != default_visual && v.c_class != StaticGray && v.c_class != StaticColor &&
        v.c_class == file_class && v.depth == in->depth &&
        (v.c_class == PseudoColor || v.c_class == GrayScale ||
         (v.red_mask == h.red_mask && v.green_mask == h.green_mask && v.blue_mask == h.blue_mask))) {
      raw_bits = true;
      new_map = true;
    }
  }
  XVisualInfo v = vis[chosen];
  XFree(vis);
  if (raw_bits && !new_map) return in;  // a bitmap needs no colours
  // Pixels without colour entries whose masks are the default TrueColor
  // visual's already are its pixel values (Quon's own true-colour files on
  // a 24-bit screen): translating them would only ask the server once for
  // every colour of the picture.
  if (chosen == default_index && v.c_class == TrueColor &&
      (file_class == TrueColor || file_class == DirectColor) && ncolors == 0 &&
      v.depth == in->depth && v.red_mask == h.red_mask && v.green_mask == h.green_mask &&
      v.blue_mask == h.blue_mask)
    return in;

  Window root = RootWindow(dpy, screen);
  Colormap cmap;
  bool default_map = false;
  if (new_map && (v.c_class == GrayScale || v.c_class == PseudoColor || v.c_class == DirectColor) &&
      v.depth == in->depth && v.c_class == file_class &&
      static_cast<size_t>(v.colormap_size) >= ncolors && v.red_mask == h.red_mask &&
      v.green_mask == h.green_mask && v.blue_mask == h.blue_mask) {
    cmap = XCreateColormap(dpy, root, v.visual, AllocAll);
    // Only entries that name a cell of the map are stored: the server
    // answers any other pixel value with an error that ends the program.
    unsigned long planes = v.red_mask | v.green_mask | v.blue_mask;
    std::vector<XColor> cells;
    for (XColor c : colors) {
      bool fits = v.c_class == DirectColor ? (c.pixel & ~planes) == 0
                                           : c.pixel < static_cast<unsigned long>(v.colormap_size);
      if (!fits) continue;
      c.flags = DoRed | DoGreen | DoBlue;
      cells.push_back(c);
    }
    if (!cells.empty()) XStoreColors(dpy, cmap, cells.data(), static_cast<int>(cells.size()));
  } else if (v.visual == default_visual && !new_map) {
    cmap = DefaultColormap(dpy, screen);
    default_map = true;
  } else {
    cmap = XCreateColormap(dpy, root, v.visual, AllocNone);
  }
  if (new_map) return in;

  XImage *out = XCreateImage(dpy, v.visual, static_cast<unsigned>(v.depth),
                             v.depth == 1 ? XYBitmap : in->format, in->xoffset, nullptr,
                             static_cast<unsigned>(in->width), static_cast<unsigned>(in->height),
                             BitmapPad(dpy), 0);
  size_t out_size = out ? static_cast<size_t>(out->bytes_per_line) * static_cast<size_t>(out->height) *
                              (out->format == ZPixmap ? 1 : static_cast<size_t>(out->depth))
                        : 0;
  if (out) out->data = static_cast<char *>(malloc(out_size ? out_size : 1));
  if (!out || !out->data) {
    if (out) XDestroyImage(out);
    XDestroyImage(in);
    if (!default_map) XFreeColormap(dpy, cmap);
    Warn("Can't malloc data buffer.");
    return nullptr;
  }

  // A full default colormap lends the picture its nearest cells: the
  // windows showing the image use that map, so a private copy of it would
  // give the image pixel values they do not know.
  std::vector<XColor> cells;  // the default map's colours, read at its first refusal
  auto nearest = [&](XColor *c) -> bool {
    if (v.c_class == TrueColor || v.c_class == DirectColor || v.colormap_size <= 0) return false;
    if (cells.empty()) {
      cells.resize(static_cast<size_t>(v.colormap_size));
      for (size_t i = 0; i < cells.size(); i++) cells[i].pixel = i;
      XQueryColors(dpy, cmap, cells.data(), v.colormap_size);
    }
    auto square = [](int d) { return static_cast<unsigned long long>(static_cast<long long>(d) * d); };
    unsigned long long best = ~0ull;
    for (const XColor &cell : cells) {
      unsigned long long d = square(cell.red - c->red) + square(cell.green - c->green) +
                             square(cell.blue - c->blue);
      if (d < best) {
        best = d;
        c->pixel = cell.pixel;
      }
    }
    return true;
  };
  bool full = false;  // a non-default map ran out of cells
  auto alloc = [&](XColor *c) -> bool {
    if (full) return false;
    if (XAllocColor(dpy, cmap, c)) return true;
    if (default_map && nearest(c)) return true;
    Warn("Visual type is not large enough to hold all colors of the image.");
    full = true;
    return false;
  };
  auto fail = [&](const char *why) -> XImage * {
    XDestroyImage(out);
    XDestroyImage(in);
    if (!default_map) XFreeColormap(dpy, cmap);
    Warn(why);
    return nullptr;
  };

  unsigned long depth_mask = in->depth >= 32 ? 0xffffffffUL : (1UL << in->depth) - 1;
  if (file_class == TrueColor || file_class == DirectColor) {
    int rs = Shift(h.red_mask), gs = Shift(h.green_mask), bs = Shift(h.blue_mask);
    unsigned long rm = h.red_mask >> rs, gm = h.green_mask >> gs, bm = h.blue_mask >> bs;
    bool small = in->depth <= 12;
    size_t slots = small ? size_t(1) << in->depth : 4096;
    std::vector<unsigned long> value(slots, 0), owner(slots, 0);
    std::vector<bool> known(slots, false);
    for (int y = 0; y < in->height; y++) {
      for (int x = 0; x < in->width; x++) {
        unsigned long p = XGetPixel(in, x, y) & depth_mask;
        size_t slot = small ? p : (((p >> 12) ^ p) & 4095);
        if (!known[slot] || owner[slot] != p) {
          unsigned long r = (p >> rs) & rm, g = (p >> gs) & gm, b = (p >> bs) & bm;
          XColor c;
          if (ncolors) {
            if (r >= ncolors || g >= ncolors || b >= ncolors)
              return fail("XWD file: a pixel refers past the colour entries.");
            c.red = colors[r].red;
            c.green = colors[g].green;
            c.blue = colors[b].blue;
          } else {
            c.red = static_cast<unsigned short>(r * 65535 / rm);
            c.green = static_cast<unsigned short>(g * 65535 / gm);
            c.blue = static_cast<unsigned short>(b * 65535 / bm);
          }
          c.flags = DoRed | DoGreen | DoBlue;
          value[slot] = alloc(&c) ? c.pixel : 0;
          owner[slot] = p;
          known[slot] = true;
        }
        XPutPixel(out, x, y, value[slot]);
      }
    }
  } else {
    std::vector<bool> allocated(ncolors, false);
    for (int y = 0; y < in->height; y++) {
      for (int x = 0; x < in->width; x++) {
        unsigned long p = XGetPixel(in, x, y);
        if (p >= ncolors) return fail("XWD file: a pixel refers past the colour entries.");
        if (!allocated[p]) {
          XColor c = colors[p];
          c.flags = DoRed | DoGreen | DoBlue;
          colors[p].pixel = alloc(&c) ? c.pixel : 0;
          allocated[p] = true;
        }
        XPutPixel(out, x, y, colors[p].pixel);
      }
    }
  }
  XDestroyImage(in);
  return out;
}
