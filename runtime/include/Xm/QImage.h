/*
 * Quon runtime library: images in memory, colour reduction and XWD files.
 * Link with -lXquon -lXm -lXt -lX11 -lstdc++ -lm.
 */
#ifndef QUON_XM_QIMAGE_H
#define QUON_XM_QIMAGE_H

#include <stddef.h>
#include <X11/Intrinsic.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XWDFile.h>

#ifdef __cplusplus
extern "C" {
#endif

/*
 * An image record. The pixel data run row by row from the top, each row
 * from the left: for map_size 0, 3 bytes (red, green, blue) per pixel; for
 * map_size 1 to 256, one byte per pixel holding a map index; above 256, one
 * unsigned 16-bit value per pixel (native byte order). The map holds 3 bytes
 * (red, green, blue) per entry. Records are made by the constructors below
 * and freed by ReleaseImage.
 */
typedef struct ImageRec {
  int refcount;
  int grey;             /* map is the 256-level grey ramp, index = level */
  int black_white;      /* map is black (0) and white (1) */
  int compacted;        /* every map entry is used by some pixel */
  int map_size;         /* 0: RGB image without a map */
  unsigned char *map;
  int width;
  int height;
  unsigned char *data;
  unsigned char *mask;  /* width x height bytes or NULL; carried along */
} ImageRec;

/* Constructors: NULL for negative sizes or when memory runs out. */
ImageRec *CreateRgbImage(int width, int height);
ImageRec *CreateMappedImage(int width, int height, int map_size);
ImageRec *CreateBlackWhiteImage(int width, int height);
ImageRec *CreateGreyImage(int width, int height);
void AttachImageMask(ImageRec *image);
void ReleaseImage(ImageRec *image);

/* Reductions: each returns the record to continue with and releases the
   one it was given when it made a new one. */
ImageRec *ReduceColorsMedianCut(ImageRec *image, int max_colors);
ImageRec *DropUnusedColors(ImageRec *image);

/*
 * A table of binary search trees. The caller picks the bucket of an element
 * and of a key; the compare function is called as compare(element, key).
 * Elements are destroyed with the destroy function (free when NULL).
 */
typedef int (*BucketCompareProc)(void *element, void *key);
typedef void (*BucketDestroyProc)(void *element);

typedef struct BucketNode {
  void *element;
  struct BucketNode *greater;
  struct BucketNode *less;
  struct BucketNode *equal;   /* further equal elements, newest first */
  struct BucketNode **back;   /* the link that points at this node */
} BucketNode;

typedef struct BucketTreeRec {
  BucketCompareProc compare;
  BucketDestroyProc destroy;
  BucketNode **buckets;
  int bucket_count;
} BucketTreeRec, *BucketTree;

BucketTree CreateBucketTree(BucketCompareProc compare, BucketDestroyProc destroy,
                            int bucket_count);
void *FindInBucketTree(BucketTree tree, int bucket, void *key);
int InsertInBucketTree(BucketTree tree, int bucket, void *element);
BucketNode *FindTreeNode(BucketNode *node, void *element);
int RemoveFromBucketTree(BucketTree tree, int bucket, void *element);
void DestroyBucketTree(BucketTree tree);
void KeepElement(void *element);

/* An exact colour of the colour reduction; CompareEntryColor orders them
   by red, then green, then blue. */
typedef struct ColorEntry {
  unsigned short index;
  unsigned char red, green, blue;
} ColorEntry;
int CompareEntryColor(void *element, void *key);

/*
 * XWD files (version 7). WriteXWD answers 0 when the file was written, 1
 * when it could not be opened or written; it writes where QTextWriteFile
 * writes (Xm/XQuon.h): a plain file replaced whole or in place, a
 * character device, a FIFO that a process reads. ReadXWD returns an image for the
 * default screen of the widget's display, freed with XDestroyImage, or NULL
 * after a warning.
 */
int WriteXWD(const char *path, ImageRec *image);
XImage *ReadXWD(const char *path, Widget w);

/* Checks an XWD header (fields in host byte order) against the size of its
   file: NULL when every size it states fits into the file and an image can
   be made from it, else the reason. Needs no display. */
const char *CheckXWDHeader(const XWDFileHeader *header, unsigned long long file_size);

/*
 * Palettes: the colour cells of one colormap and visual. On colour-mapped
 * visuals image colours get cells of a private colormap (an exact match,
 * else the nearest free cell redefined, else the nearest cell shared); on
 * true-colour visuals pixels are computed from the channel masks. Palettes
 * live until the process ends and stay findable by their colormap.
 */
typedef struct ColorCell {
  XColor color; /* colour at 8-bit precision, flags DoRed|DoGreen|DoBlue */
  char taken;
} ColorCell;

typedef struct PaletteRec {
  int grey;          /* StaticGray or GrayScale */
  int shared;        /* uses the screen's default colormap */
  int mapped;        /* not TrueColor */
  int cell_count;    /* the visual's map_entries */
  int static_colors; /* StaticGray, StaticColor or TrueColor: XAllocColor */
  Display *display;
  Colormap colormap;
  Visual *visual;
  int depth;
  BucketTree color_table;                 /* cells by colour, 128 buckets */
  BucketTree pixel_table;                 /* cells by pixel, 128 buckets */
  ColorCell *cells;                       /* cell_count cells in pixel order (read-write) */
  int red_shift, green_shift, blue_shift; /* true colour */
  int red_range, green_range, blue_range; /* true colour */
  int free_cells;
  ColorCell *last_hit;
} PaletteRec;

PaletteRec *OpenPalette(Widget shell, Boolean use_default);
PaletteRec *OpenShellPalette(Widget w);
PaletteRec *FindPalette(Widget w, Colormap colormap);
void AllocPaletteColor(PaletteRec *palette, XColor *colour);
ColorCell *MatchPaletteColors(PaletteRec *palette, int count, char *skip, XColor *colours,
                              unsigned long *pixels);
int AllocPaletteColors(PaletteRec *palette, XColor *colours, int count, unsigned long *pixels);
unsigned long PalettePixelOf(PaletteRec *palette, XColor *colour);
XColor *PaletteColorOf(PaletteRec *palette, unsigned long pixel); /* borrowed */
void MarkCellTaken(PaletteRec *palette, ColorCell *cell);
int CompareCellColor(void *element, void *key);
int CompareCellPixel(void *element, void *key);

/* The image reduced to the palette's cells (a grey ramp on grey visuals);
   releases the image it was given when it makes a new one. */
ImageRec *FitImageToPalette(ImageRec *image, PaletteRec *palette);

/* A new image of the drawable's whole contents: black-and-white or grey
   when it shows no other colours. The colormap names the palette whose
   cells the pixels are (FindPalette); any other colormap is asked for the
   colour of each distinct pixel value. NULL when the contents cannot be
   read. */
ImageRec *CaptureDrawable(Widget w, Drawable drawable, Colormap colormap);

/* Draws the image into a new pixmap of the widget's screen with colours of
   the palette that serves the shell's visual (one per display and visual);
   1 when drawn, 0 otherwise. Takes over the caller's reference to the
   image. The pixmap is shown in windows that use *colormap_out. */
int RenderImageToPixmap(ImageRec *image, Widget w, Pixmap *pixmap_out, Colormap *colormap_out);

Widget EnclosingShell(Widget w);
void DrawableSize(Display *dpy, Drawable d, int *width, int *height, int *depth);
/* A ZPixmap image with its own data (freed by XDestroyImage); NULL when it
   cannot be made. */
XImage *CreateZImage(Display *dpy, Visual *visual, int depth, int width, int height);

#ifdef __cplusplus
}
#endif

#endif
