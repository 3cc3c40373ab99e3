// Palettes, window capture and drawing images into pixmaps: the half of the
// image module that talks to the X server.
#include <Xm/QImage.h>

#include <X11/Shell.h>
#include <X11/StringDefs.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The trees are created with this many buckets and the bucket functions below reduce modulo it, so
// the two uses must keep the same value.
const int kBuckets = 128;
// Xlib stores just the channels named in the flags, so a cell sent with XStoreColor needs all
// three bits or part of its old colour stays.
const unsigned short kFlagsRGB = DoRed | DoGreen | DoBlue;

// Every palette opened, newest first. Palettes live as long as the process.
struct PaletteEntry {
  // Display and colormap together form the key of FindPalette, since colormap ids are unique only
  // within one server.
  Display *display;
  Colormap colormap;
  PaletteRec *palette;
  PaletteEntry *next;
};
PaletteEntry *g_palettes = nullptr;

// Overwritten by every true-colour lookup of PaletteColorOf.
XColor g_shared_colour;

// Clears the low byte of a 16-bit X channel: 0x12ff becomes 0x1200. Cells and search keys both go
// through this, otherwise equal colours would compare as different.
inline unsigned short Precision8(unsigned short v) { return v & 0xff00; }

int ColorBucket(const XColor &c) {
  return static_cast<int>((static_cast<unsigned>(c.red) + c.green + c.blue) % kBuckets);
}
// A cell's pixel value never changes once it is entered, so its bucket here stays valid: pixel 300
// is kept in bucket 300 % 128 = 44.
int PixelBucket(unsigned long pixel) { return static_cast<int>(pixel % kBuckets); }

// The cell whose colour equals the colour at 8-bit precision, or null.
ColorCell *LookupColor(PaletteRec *palette, const XColor &colour) {
  // The pixel may stay zero, because CompareCellColor looks at the three channels alone.
  ColorCell key = {};
  key.color.red = Precision8(colour.red);
  key.color.green = Precision8(colour.green);
  key.color.blue = Precision8(colour.blue);
  return static_cast<ColorCell *>(
      FindInBucketTree(palette->color_table, ColorBucket(key.color), &key));
}

void EnterCell(PaletteRec *palette, ColorCell *cell) {
  // Both tables hold the same cell pointer. Whoever changes the colour of an entered cell must
  // take it out of color_table first and insert it again afterwards, as AllocPaletteColor does.
  InsertInBucketTree(palette->color_table, ColorBucket(cell->color), cell);
  InsertInBucketTree(palette->pixel_table, PixelBucket(cell->color.pixel), cell);
}

// Position of the lowest set bit and 2 to the number of set bits from there.
void MaskShiftRange(unsigned long mask, int *shift, int *range) {
  int s = 0;
  // The test for a non-zero mask ends the loop for an empty mask, which then gives shift 0 and
  // range 1. For 0xf800 this loop counts 11 zeros and the next one 5 ones, giving shift 11 and
  // range 32.
  while (mask && !(mask & 1)) {
    mask >>= 1;
    s++;
  }
  int bits = 0;
  while (mask & 1) {
    mask >>= 1;
    bits++;
  }
  *shift = s;
  *range = 1 << bits;
}

unsigned long TrueColorPixel(const PaletteRec *p, const XColor &c) {
  auto channel = [](unsigned short v, int range, int shift) {
    // Scales a 16-bit value to the width of the field: with range 32 and shift 11, 0xffff gives
    // 65535 * 32 >> 16 = 31, placed at bits 11 to 15. The product is below range * 65536, so the
    // result always fits its field.
    return ((static_cast<unsigned long>(v) * static_cast<unsigned long>(range)) >> 16) << shift;
  };
  return channel(c.red, p->red_range, p->red_shift) |
         channel(c.green, p->green_range, p->green_shift) |
         channel(c.blue, p->blue_range, p->blue_shift);
}

unsigned long Square(long v) { return static_cast<unsigned long>(v * v); }

// Orders the plain XColor entries of the pixel cache in CaptureDrawable; the tables of a palette
// hold ColorCell elements and use CompareCellPixel instead.
int ComparePixelKeys(void *element, void *key) {
  unsigned long a = static_cast<XColor *>(element)->pixel;
  unsigned long b = static_cast<XColor *>(key)->pixel;
  return a == b ? 0 : a < b ? -1 : 1;
}

// The picture kind seen so far: 0 black and white, 1 grey, 2 colour.
void Classify(int *kind, unsigned char r, unsigned char g, unsigned char b) {
  // The kind only rises, so one coloured pixel settles it for the whole picture. Equal channels of
  // 0 or 255 leave it as it is, while (128, 128, 128) lifts 0 to 1 but does not lower 2.
  if (r != g || g != b)
    *kind = 2;
  else if (*kind == 0 && r != 0 && r != 255)
    *kind = 1;
}

// The map index of pixel i of a mapped image.
unsigned MapIndex(const ImageRec *image, size_t i) {
  // Maps of up to 256 entries use one byte per pixel, larger ones two bytes in host order. An RGB
  // image has map size 0 and must not come here: its data would be read as one-byte indices.
  if (image->map_size <= 256) return image->data[i];
  uint16_t v;
  // Copying the bytes avoids a 16-bit read through a pointer of another type and alignment.
  memcpy(&v, image->data + 2 * i, 2);
  return v;
}

// The colour of pixel i of an RGB or mapped image (black for an index past
// the map).
void PixelRGB(const ImageRec *image, size_t i, unsigned char rgb[3]) {
  if (image->map_size == 0) {
    memcpy(rgb, image->data + 3 * i, 3);
    return;
  }
  unsigned index = MapIndex(image, i);
  if (index < static_cast<unsigned>(image->map_size))
    memcpy(rgb, image->map + 3 * index, 3);
  else
    rgb[0] = rgb[1] = rgb[2] = 0;
}

// Turns a captured image into a black-and-white (kind 0) or grey (kind 1)
// image of one byte per pixel; false when memory runs out.
bool MakeGreyLevels(ImageRec *image, int kind) {
  size_t n = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
  int map_size = kind == 0 ? 2 : 256;
  auto *map = static_cast<unsigned char *>(calloc(static_cast<size_t>(map_size), 3));
  // Asking for at least one byte keeps a null result meaning out of memory, as malloc(0) may
  // return null.
  auto *data = static_cast<unsigned char *>(malloc(n ? n : 1));
  if (!map || !data) {
    free(map);
    free(data);
    return false;
  }
  // Kind 0 gets the map black, white; kind 1 gets 256 entries where entry i is the grey (i, i, i),
  // so a pixel's index is also its level.
  for (int i = 0; i < map_size; i++) memset(map + 3 * i, kind == 0 ? (i ? 255 : 0) : i, 3);
  for (size_t i = 0; i < n; i++) {
    unsigned char rgb[3];
    PixelRGB(image, i, rgb);
    // Red alone is enough, because Classify has found the three channels equal for kinds 0 and 1.
    data[i] = kind == 0 ? (rgb[0] == 255 ? 1 : 0) : rgb[0];
  }
  // The old map and data are released only now: PixelRGB reads them throughout the loop above, and
  // on a failed allocation the image must remain as it was.
  free(image->map);
  free(image->data);
  image->map = map;
  image->data = data;
  image->map_size = map_size;
  image->black_white = kind == 0;
  image->grey = kind == 1;
  return true;
}

}  // namespace

extern "C" {

// Orders cells by red, then green, then blue. Pixel and flags take no part, so two cells of one
// colour compare as equal whatever their pixels.
int CompareCellColor(void *element, void *key) {
  const XColor &a = static_cast<ColorCell *>(element)->color;
  const XColor &b = static_cast<ColorCell *>(key)->color;
  if (a.red != b.red) return a.red < b.red ? -1 : 1;
  if (a.green != b.green) return a.green < b.green ? -1 : 1;
  if (a.blue != b.blue) return a.blue < b.blue ? -1 : 1;
  return 0;
}

int CompareCellPixel(void *element, void *key) {
  unsigned long a = static_cast<ColorCell *>(element)->color.pixel;
  unsigned long b = static_cast<ColorCell *>(key)->color.pixel;
  return a == b ? 0 : a < b ? -1 : 1;
}

// A shell is its own answer. The result is null when w is null or no ancestor is a shell.
Widget EnclosingShell(Widget w) {
  while (w && !XtIsShell(w)) w = XtParent(w);
  return w;
}

void DrawableSize(Display *dpy, Drawable d, int *width, int *height, int *depth) {
  Window root;
  int x, y;
  unsigned w = 0, h = 0, border, dep = 0;
  // A failed query reports 0 for all three values, which lets a caller detect it by testing the
  // size. Each output pointer may be null.
  if (!XGetGeometry(dpy, d, &root, &x, &y, &w, &h, &border, &dep)) w = h = dep = 0;
  if (width) *width = static_cast<int>(w);
  if (height) *height = static_cast<int>(h);
  if (depth) *depth = static_cast<int>(dep);
}

XImage *CreateZImage(Display *dpy, Visual *visual, int depth, int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  // The scan line padding follows the depth: 8 bits up to depth 8, 16 up to depth 16, and 32
  // above, so depth 24 is padded to 32. The last argument of XCreateImage, 0, lets Xlib work out
  // the bytes per line.
  int pad = depth > 16 ? 32 : depth <= 8 ? 8 : 16;
  XImage *image = XCreateImage(dpy, visual, static_cast<unsigned>(depth), ZPixmap, 0, nullptr,
                               static_cast<unsigned>(width), static_cast<unsigned>(height), pad, 0);
  if (!image) return nullptr;
  size_t line = static_cast<size_t>(image->bytes_per_line);
  // The division guards the product of line length and height against overflow before malloc sees
  // it. The buffer has to come from malloc, since XDestroyImage frees it along with the image.
  if (line == 0 || static_cast<size_t>(height) > SIZE_MAX / line ||
      !(image->data = static_cast<char *>(malloc(line * static_cast<size_t>(height))))) {
    XDestroyImage(image);
    return nullptr;
  }
  return image;
}

// Builds the palette in one of three ways by visual class: TrueColor computes pixels from the
// masks, other static visuals fill the tables as colours are allocated, and writable ones start
// with a cell for each map entry. With use_default the screen's default visual, depth and, for a
// writable visual, colormap are taken.
PaletteRec *OpenPalette(Widget shell, Boolean use_default) {
  if (!shell || !XtIsObject(shell)) return nullptr;
  Display *dpy = XtDisplayOfObject(shell);
  Screen *screen = XtScreenOfObject(shell);
  Visual *visual = nullptr;
  int depth = 0;
  if (XtIsShell(shell)) {
    XtVaGetValues(shell, XtNvisual, &visual, XtNdepth, &depth, nullptr);
  } else if (XtIsWidget(shell)) {
    // A widget that is no shell supplies only its depth; its visual remains null here and becomes
    // the screen's default below.
    XtVaGetValues(shell, XtNdepth, &depth, nullptr);
  }
  if (!visual || use_default) visual = DefaultVisualOfScreen(screen);
  if (depth < 1 || use_default) depth = DefaultDepthOfScreen(screen);

  auto *p = static_cast<PaletteRec *>(calloc(1, sizeof(PaletteRec)));
  if (!p) return nullptr;
  p->display = dpy;
  p->visual = visual;
  p->depth = depth;
  p->color_table = CreateBucketTree(CompareCellColor, KeepElement, kBuckets);
  p->pixel_table = CreateBucketTree(CompareCellPixel, KeepElement, kBuckets);
  int cls = visual->c_class;
  p->grey = cls == StaticGray || cls == GrayScale;
  p->mapped = cls != TrueColor;
  p->static_colors = cls == StaticGray || cls == StaticColor || cls == TrueColor;
  p->cell_count = visual->map_entries;
  Window root = RootWindowOfScreen(screen);

  if (cls == TrueColor) {
    MaskShiftRange(visual->red_mask, &p->red_shift, &p->red_range);
    MaskShiftRange(visual->green_mask, &p->green_shift, &p->green_range);
    MaskShiftRange(visual->blue_mask, &p->blue_shift, &p->blue_range);
  }
  if (p->static_colors) {
    // Maps of static visuals cannot be written, and the server accepts only AllocNone when
    // creating them.
    p->colormap = XCreateColormap(dpy, root, visual, AllocNone);
  } else {
    if (use_default) {
      p->colormap = DefaultColormapOfScreen(screen);
      // The cells of the default map are not this palette's to change; this flag keeps
      // AllocPaletteColor from storing colours in them.
      p->shared = 1;
    } else {
      // AllocAll makes each cell writable by this client, which XStoreColors below and XStoreColor
      // later require.
      p->colormap = XCreateColormap(dpy, root, visual, AllocAll);
    }
    int n = p->cell_count > 0 ? p->cell_count : 0;
    p->cells = static_cast<ColorCell *>(calloc(n ? static_cast<size_t>(n) : 1, sizeof(ColorCell)));
    int known = DefaultVisualOfScreen(screen)->map_entries;
    Colormap default_map = DefaultColormapOfScreen(screen);
    std::vector<XColor> chunk;
    // Cells are set up in runs of at most 256: a map of 600 entries takes runs of 256, 256 and 88.
    for (int start = 0; p->cells && start < n; start += 256) {
      int count = n - start < 256 ? n - start : 256;
      chunk.assign(static_cast<size_t>(count), XColor());
      for (int i = 0; i < count; i++) {
        XColor &c = chunk[static_cast<size_t>(i)];
        c.pixel = static_cast<unsigned long>(start + i);
        // White is the starting colour of entries the default map does not have, since the query
        // below skips them.
        c.red = c.green = c.blue = 65535;
        c.flags = kFlagsRGB;
      }
      // Only pixels that exist in the default map may be queried, or the server answers with an
      // error. With 256 known entries and a map of 4096, the first run asks for 256 and the later
      // ones get zero or less and ask for none.
      int asked = known - start;
      if (asked > count) asked = count;
      if (asked > 0) XQueryColors(dpy, default_map, chunk.data(), asked);
      for (XColor &c : chunk) c.flags = kFlagsRGB;
      // A private map starts out with the colours of the default one, so pixels drawn for that map
      // keep their look while this one is installed.
      if (!p->shared) XStoreColors(dpy, p->colormap, chunk.data(), count);
      for (int i = 0; i < count; i++) {
        ColorCell *cell = &p->cells[start + i];
        cell->color = chunk[static_cast<size_t>(i)];
        // The server received the full 16 bits; the cell keeps the 8-bit form that LookupColor
        // searches for.
        cell->color.red = Precision8(cell->color.red);
        cell->color.green = Precision8(cell->color.green);
        cell->color.blue = Precision8(cell->color.blue);
        cell->color.flags = kFlagsRGB;
        EnterCell(p, cell);
      }
    }
    p->free_cells = p->cells ? n : 0;
    if (!p->shared && p->cells) {
      unsigned long black = BlackPixelOfScreen(screen), white = WhitePixelOfScreen(screen);
      // Black, white and the first cell that is neither are taken from the start, so
      // AllocPaletteColor never recolours them. With black 0 and white 1 the third one is cell 2.
      if (black < static_cast<unsigned long>(n)) MarkCellTaken(p, &p->cells[black]);
      if (white < static_cast<unsigned long>(n) && white != black)
        MarkCellTaken(p, &p->cells[white]);
      for (int i = 0; i < n; i++) {
        if (static_cast<unsigned long>(i) != black && static_cast<unsigned long>(i) != white) {
          MarkCellTaken(p, &p->cells[i]);
          break;
        }
      }
    }
  }
  auto *entry = static_cast<PaletteEntry *>(calloc(1, sizeof(PaletteEntry)));
  // Without an entry the palette still works for this caller, but FindPalette and
  // RenderImageToPixmap cannot find it again.
  if (entry) {
    *entry = {dpy, p->colormap, p, g_palettes};
    g_palettes = entry;
  }
  return p;
}

PaletteRec *OpenShellPalette(Widget w) { return OpenPalette(EnclosingShell(w), False); }

// Null means that the colormap was not opened through OpenPalette, and CaptureDrawable then asks
// the server for the colours instead.
PaletteRec *FindPalette(Widget w, Colormap colormap) {
  if (!w || !XtIsObject(w)) return nullptr;
  Display *dpy = XtDisplayOfObject(w);
  for (PaletteEntry *e = g_palettes; e; e = e->next)
    if (e->display == dpy && e->colormap == colormap) return e->palette;
  return nullptr;
}

void MarkCellTaken(PaletteRec *palette, ColorCell *cell) {
  if (!palette || !cell) return;
  // There is no test for a cell that is taken already, so callers check first; marking one twice
  // would lower free_cells twice.
  cell->taken = 1;
  palette->free_cells--;
}

// Finds a pixel for a colour that has no exact cell and returns it in colour->pixel. Static
// visuals ask the server; otherwise a free cell is recoloured or, when none may be, the nearest
// existing colour is used. On failure the pixel keeps the value it came with.
void AllocPaletteColor(PaletteRec *palette, XColor *colour) {
  if (!palette || !colour) return;
  if (palette->static_colors) {
    // XAllocColor overwrites its argument with the colour the hardware really gives, so it works
    // on a copy.
    XColor copy = *colour;
    if (!XAllocColor(palette->display, palette->colormap, &copy)) return;
    colour->pixel = copy.pixel;
    auto *cell = static_cast<ColorCell *>(calloc(1, sizeof(ColorCell)));
    if (!cell) return;
    cell->color.pixel = copy.pixel;
    // The cell records the requested colour rather than the one obtained; the next request for the
    // same colour then finds it in LookupColor without a trip to the server.
    cell->color.red = Precision8(colour->red);
    cell->color.green = Precision8(colour->green);
    cell->color.blue = Precision8(colour->blue);
    cell->color.flags = kFlagsRGB;
    cell->taken = 1;
    EnterCell(palette, cell);
    return;
  }
  if (!palette->cells || palette->cell_count <= 0) return;
  // The cells of a shared palette belong to the default colormap's other
  // clients: its colours are shared, never redefined.
  bool only_free = palette->free_cells > 0 && !palette->shared;
  // Distances are taken between 8-bit channels, so the sum of squares is at most 3 * 255 * 255 =
  // 195075.
  long r = colour->red >> 8, g = colour->green >> 8, b = colour->blue >> 8;
  ColorCell *best = nullptr;
  unsigned long best_distance = ULONG_MAX;
  for (int i = 0; i < palette->cell_count; i++) {
    ColorCell *cell = &palette->cells[i];
    if (only_free && cell->taken) continue;
    unsigned long d = Square(r - (cell->color.red >> 8)) + Square(g - (cell->color.green >> 8)) +
                      Square(b - (cell->color.blue >> 8));
    // The strict comparison lets the lowest cell win a tie. For (200, 0, 0), a cell of (255, 0, 0)
    // at 3025 beats one of (128, 0, 0) at 5184.
    if (!best || d < best_distance) {
      best = cell;
      best_distance = d;
    }
  }
  if (!best) return;
  if (only_free) {
    MarkCellTaken(palette, best);
    // The cell must leave color_table while it still has its old colour, because bucket and order
    // both derive from it. The pixel stays the same, so pixel_table needs no update.
    RemoveFromBucketTree(palette->color_table, ColorBucket(best->color), best);
    best->color.red = Precision8(colour->red);
    best->color.green = Precision8(colour->green);
    best->color.blue = Precision8(colour->blue);
    best->color.flags = kFlagsRGB;
    XStoreColor(palette->display, palette->colormap, &best->color);
    InsertInBucketTree(palette->color_table, ColorBucket(best->color), best);
  }
  // Without a recoloured cell this is the pixel of the nearest colour, and the caller's channels
  // are left as they were.
  colour->pixel = best->color.pixel;
}

ColorCell *MatchPaletteColors(PaletteRec *palette, int count, char *skip, XColor *colours,
                              unsigned long *pixels) {
  ColorCell *result = nullptr;
  if (!palette || !colours || !pixels) return nullptr;
  for (int i = 0; i < count; i++) {
    // Entries flagged in skip keep the pixel they already have.
    if (skip && skip[i]) continue;
    result = LookupColor(palette, colours[i]);
    if (result) {
      if (!result->taken) MarkCellTaken(palette, result);
      pixels[i] = result->color.pixel;
    } else {
      AllocPaletteColor(palette, &colours[i]);
      pixels[i] = colours[i].pixel;
    }
  }
  // The cell of the last colour looked up, or null if that colour had to be allocated.
  // PalettePixelOf relies on this with a count of 1.
  return result;
}

// Fills pixels in the order of colours. The result is 0 in every case, so it tells the caller
// nothing about success.
int AllocPaletteColors(PaletteRec *palette, XColor *colours, int count, unsigned long *pixels) {
  if (!palette || !colours || !pixels || count <= 0) return 0;
  if (!palette->mapped) {
    // TrueColor pixels follow from the masks alone; no cell is used and the server is not asked.
    for (int i = 0; i < count; i++) pixels[i] = TrueColorPixel(palette, colours[i]);
    return 0;
  }
  std::vector<char> matched(static_cast<size_t>(count), 0);
  // Exact matches are claimed for the whole list before anything is allocated. In a single pass, a
  // missing first colour could recolour the free cell that the second colour matches exactly.
  for (int i = 0; i < count; i++) {
    if (ColorCell *cell = LookupColor(palette, colours[i])) {
      if (!cell->taken) MarkCellTaken(palette, cell);
      pixels[i] = cell->color.pixel;
      matched[static_cast<size_t>(i)] = 1;
    }
  }
  MatchPaletteColors(palette, count, matched.data(), colours, pixels);
  return 0;
}

unsigned long PalettePixelOf(PaletteRec *palette, XColor *colour) {
  if (!palette || !colour) return 0;
  if (!palette->mapped) {
    colour->pixel = TrueColorPixel(palette, *colour);
    return colour->pixel;
  }
  // Neighbouring pixels often share a colour, and this shortcut saves the table search. It
  // compares all 16 bits against rounded cells, so a channel like 0x8080 misses here and is still
  // found by LookupColor.
  ColorCell *hit = palette->last_hit;
  if (hit && hit->color.red == colour->red && hit->color.green == colour->green &&
      hit->color.blue == colour->blue) {
    colour->pixel = hit->color.pixel;
    return colour->pixel;
  }
  // After an allocation this becomes null, and the next request for that colour finds the new cell
  // through the table and remembers it.
  palette->last_hit = MatchPaletteColors(palette, 1, nullptr, colour, &colour->pixel);
  return colour->pixel;
}

// For TrueColor the result is the one shared XColor, valid until the next such call, so copy it
// before asking again. For other visuals it points into the palette's own cell and must not be
// changed.
XColor *PaletteColorOf(PaletteRec *palette, unsigned long pixel) {
  if (!palette) return nullptr;
  if (!palette->mapped) {
    auto channel = [pixel](int range, int shift) {
      // The range is a power of two, so range - 1 masks the field. Field value 31 of range 32
      // gives 2048 * 31 = 63488, which TrueColorPixel turns back into 31.
      return static_cast<unsigned short>(
          (65536 / range) *
          static_cast<int>((pixel >> shift) & static_cast<unsigned long>(range - 1)));
    };
    g_shared_colour.red = channel(palette->red_range, palette->red_shift);
    g_shared_colour.green = channel(palette->green_range, palette->green_shift);
    g_shared_colour.blue = channel(palette->blue_range, palette->blue_shift);
    return &g_shared_colour;
  }
  ColorCell key = {};
  key.color.pixel = pixel;
  auto *cell =
      static_cast<ColorCell *>(FindInBucketTree(palette->pixel_table, PixelBucket(pixel), &key));
  // On static visuals other than TrueColor, only pixels allocated through this palette have a
  // cell, so callers must expect null.
  if (!cell) {
    printf("Shouldn't happen\n");
    return nullptr;
  }
  return &cell->color;
}

// Takes over the image and returns the one to use from then on, which may be the same; the caller
// must drop its old pointer.
ImageRec *FitImageToPalette(ImageRec *image, PaletteRec *palette) {
  if (!image || !palette) return image;
  if (!palette->grey) return ReduceColorsMedianCut(image, palette->cell_count);
  // At most 256 shades keep the index in one byte, and at least 2 keep the division by n - 1 below
  // from dividing by zero.
  int n = palette->cell_count < 256 ? palette->cell_count : 256;
  if (n < 2) n = 2;
  ImageRec *grey = CreateMappedImage(image->width, image->height, n);
  if (!grey) return image;
  // Spreads the shades evenly from black to white: four of them are 0, 85, 170 and 255.
  for (int i = 0; i < n; i++) memset(grey->map + 3 * i, i * 255 / (n - 1), 3);
  size_t count = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
  for (size_t i = 0; i < count; i++) {
    unsigned char rgb[3];
    PixelRGB(image, i, rgb);
    // The weights add up to 32, so the shift by 5 brings white back to 255. Pure red gives 11 *
    // 255 >> 5 = 87, and with four shades 87 / 256 * 4 truncates to index 1.
    unsigned luminance = (11u * rgb[0] + 16u * rgb[1] + 5u * rgb[2]) >> 5;
    int index = static_cast<int>(luminance / 256.0 * n);
    grey->data[i] = static_cast<unsigned char>(index < n ? index : n - 1);
  }
  // The mask moves to the new image, and the old one forgets it before its release so that it has
  // a single owner.
  grey->mask = image->mask;
  image->mask = nullptr;
  ReleaseImage(image);
  return grey;
}

// Copies a drawable into a new image that the caller must release. A known mapped palette gives a
// mapped image, other cases give RGB, and a picture without colour is finally turned into black
// and white or grey levels.
ImageRec *CaptureDrawable(Widget w, Drawable drawable, Colormap colormap) {
  if (!w || !XtIsObject(w) || !drawable) return nullptr;
  Display *dpy = XtDisplayOfObject(w);
  PaletteRec *palette = FindPalette(w, colormap);
  int width = 0, height = 0;
  DrawableSize(dpy, drawable, &width, &height, nullptr);
  if (width <= 0 || height <= 0) return nullptr;
  // For a window, the server refuses this request unless the window is viewable and lies fully on
  // the screen; a pixmap has no such condition.
  XImage *x = XGetImage(dpy, drawable, 0, 0, static_cast<unsigned>(width),
                        static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (!x) return nullptr;
  int kind = 0;
  ImageRec *image = nullptr;
  size_t i = 0;
  if (!palette) {
    image = CreateRgbImage(width, height);
    BucketTree cache = CreateBucketTree(ComparePixelKeys, nullptr, kBuckets);
    for (int y = 0; image && cache && y < height; y++) {
      for (int xx = 0; xx < width; xx++, i++) {
        XColor key = {};
        key.pixel = XGetPixel(x, xx, y);
        // XQueryColor waits for the server, so each distinct pixel value is asked for once and
        // then served from the cache.
        auto *c = static_cast<XColor *>(FindInBucketTree(cache, PixelBucket(key.pixel), &key));
        if (!c) {
          c = static_cast<XColor *>(calloc(1, sizeof(XColor)));
          if (!c) break;
          c->pixel = key.pixel;
          c->flags = kFlagsRGB;
          XQueryColor(dpy, colormap, c);
          InsertInBucketTree(cache, PixelBucket(c->pixel), c);
        }
        unsigned char *p = image->data + 3 * i;
        p[0] = static_cast<unsigned char>(c->red >> 8);
        p[1] = static_cast<unsigned char>(c->green >> 8);
        p[2] = static_cast<unsigned char>(c->blue >> 8);
        Classify(&kind, p[0], p[1], p[2]);
      }
    }
    DestroyBucketTree(cache);
  } else if (palette->mapped) {
    // The whole palette becomes the image's map, which lets the pixel values serve directly as
    // indices.
    int entries = palette->cell_count > 0 ? palette->cell_count : 1;
    image = CreateMappedImage(width, height, entries);
    for (int e = 0; image && e < entries; e++) {
      // A pixel value without a cell shows black.
      XColor *c = PaletteColorOf(palette, static_cast<unsigned long>(e));
      unsigned char *m = image->map + 3 * e;
      m[0] = c ? static_cast<unsigned char>(c->red >> 8) : 0;
      m[1] = c ? static_cast<unsigned char>(c->green >> 8) : 0;
      m[2] = c ? static_cast<unsigned char>(c->blue >> 8) : 0;
      // The map is classified, not the pixels: one coloured cell keeps the image in colour even if
      // no pixel uses it.
      Classify(&kind, m[0], m[1], m[2]);
    }
    for (int y = 0; image && y < height; y++) {
      for (int xx = 0; xx < width; xx++, i++) {
        unsigned long v = XGetPixel(x, xx, y);
        // Values past the map are drawn with entry 0, so the stored indices always lie within it.
        if (v >= static_cast<unsigned long>(entries)) v = 0;
        if (entries <= 256) {
          image->data[i] = static_cast<unsigned char>(v);
        } else {
          uint16_t s = static_cast<uint16_t>(v);
          memcpy(image->data + 2 * i, &s, 2);
        }
      }
    }
  } else {
    image = CreateRgbImage(width, height);
    for (int y = 0; image && y < height; y++) {
      for (int xx = 0; xx < width; xx++, i++) {
        // No null test is needed here: with a palette that is not mapped the result is always the
        // shared colour, and it is read before the next call replaces it.
        XColor *c = PaletteColorOf(palette, XGetPixel(x, xx, y));
        unsigned char *p = image->data + 3 * i;
        p[0] = static_cast<unsigned char>(c->red >> 8);
        p[1] = static_cast<unsigned char>(c->green >> 8);
        p[2] = static_cast<unsigned char>(c->blue >> 8);
        Classify(&kind, p[0], p[1], p[2]);
      }
    }
  }
  XDestroyImage(x);
  if (image && kind < 2 && !MakeGreyLevels(image, kind)) {
    ReleaseImage(image);
    return nullptr;
  }
  return image;
}

// Uses up the image whatever the outcome, so the caller must not touch it afterwards. Returns 1
// with a pixmap the caller owns, or 0.
int RenderImageToPixmap(ImageRec *image, Widget w, Pixmap *pixmap_out, Colormap *colormap_out) {
  if (!image) return 0;
  if (!w || !XtIsObject(w) || !pixmap_out || image->width <= 0 || image->height <= 0) {
    ReleaseImage(image);
    return 0;
  }
  // One palette serves every render on a display and visual: later renders
  // share the cells and the colormap of the first.
  Widget shell = EnclosingShell(w);
  Display *dpy = XtDisplayOfObject(w);
  Visual *visual = nullptr;
  if (shell) XtVaGetValues(shell, XtNvisual, &visual, nullptr);
  if (!visual) visual = DefaultVisualOfScreen(XtScreenOfObject(w));
  PaletteRec *palette = nullptr;
  // Shared palettes are passed over: they cannot store colours of their own, and their colormap is
  // the default one.
  for (PaletteEntry *e = g_palettes; e && !palette; e = e->next)
    if (e->display == dpy && e->palette->visual == visual && !e->palette->shared)
      palette = e->palette;
  if (!palette) palette = OpenShellPalette(w);
  if (!palette) {
    ReleaseImage(image);
    return 0;
  }
  // The pixels drawn below have their meaning in this colormap, so a window that shows the pixmap
  // needs it too. It is set even if a later step fails.
  if (colormap_out) *colormap_out = palette->colormap;
  Screen *screen = DefaultScreenOfDisplay(dpy);
  *pixmap_out =
      XCreatePixmap(dpy, RootWindowOfScreen(screen), static_cast<unsigned>(image->width),
                    static_cast<unsigned>(image->height), static_cast<unsigned>(palette->depth));
  if (!*pixmap_out) {
    ReleaseImage(image);
    return 0;
  }
  // No visual is needed: the palette delivers finished pixel values, and XPutPixel stores them
  // without using colour masks.
  XImage *x = CreateZImage(dpy, nullptr, palette->depth, image->width, image->height);
  if (!x) {
    XFreePixmap(dpy, *pixmap_out);
    *pixmap_out = 0;
    ReleaseImage(image);
    return 0;
  }
  // Reduction is due when the map has more entries than the palette has cells, or when RGB data
  // meets a mapped palette. A 256-entry image on a 16-cell visual is such a case.
  if (palette->cell_count < image->map_size || (image->map_size == 0 && palette->mapped))
    image = FitImageToPalette(image, palette);
  if (image->map_size > 0) image = DropUnusedColors(image);
  size_t i = 0;
  // The map size is read again because fitting may have turned RGB data into a mapped image. If it
  // could not, the RGB pixels go through PalettePixelOf one at a time, which also copes with
  // mapped palettes.
  if (image->map_size == 0) {
    for (int y = 0; y < image->height; y++) {
      for (int xx = 0; xx < image->width; xx++, i++) {
        const unsigned char *p = image->data + 3 * i;
        XColor c = {};
        c.red = static_cast<unsigned short>(p[0] << 8);
        c.green = static_cast<unsigned short>(p[1] << 8);
        c.blue = static_cast<unsigned short>(p[2] << 8);
        c.flags = kFlagsRGB;
        XPutPixel(x, xx, y, PalettePixelOf(palette, &c));
      }
    }
  } else {
    size_t entries = static_cast<size_t>(image->map_size);
    std::vector<XColor> colours(entries);
    std::vector<unsigned long> pixels(entries, 0);
    for (size_t e = 0; e < entries; e++) {
      colours[e].red = static_cast<unsigned short>(image->map[3 * e] << 8);
      colours[e].green = static_cast<unsigned short>(image->map[3 * e + 1] << 8);
      colours[e].blue = static_cast<unsigned short>(image->map[3 * e + 2] << 8);
      colours[e].flags = kFlagsRGB;
    }
    // Colours are settled once per map entry, leaving a plain table lookup for each pixel.
    AllocPaletteColors(palette, colours.data(), static_cast<int>(entries), pixels.data());
    for (int y = 0; y < image->height; y++) {
      for (int xx = 0; xx < image->width; xx++, i++) {
        unsigned index = MapIndex(image, i);
        // An index past the map has no colour and is drawn as pixel 0.
        XPutPixel(x, xx, y, index < entries ? pixels[index] : 0);
      }
    }
  }
  GC gc = XCreateGC(dpy, *pixmap_out, 0, nullptr);
  XPutImage(dpy, *pixmap_out, gc, x, 0, 0, 0, 0, static_cast<unsigned>(image->width),
            static_cast<unsigned>(image->height));
  XFreeGC(dpy, gc);
  // This frees the pixel buffer from CreateZImage as well; XPutImage has already copied the data
  // into the request.
  XDestroyImage(x);
  ReleaseImage(image);
  return 1;
}

}  // extern "C"
