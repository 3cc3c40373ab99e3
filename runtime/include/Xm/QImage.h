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
 * when it could not be opened or written. ReadXWD returns an image for the
 * default screen of the widget's display, freed with XDestroyImage, or NULL
 * after a warning.
 */
int WriteXWD(const char *path, ImageRec *image);
XImage *ReadXWD(const char *path, Widget w);

/* Checks an XWD header (fields in host byte order) against the size of its
   file: NULL when every size it states fits into the file and an image can
   be made from it, else the reason. Needs no display. */
const char *CheckXWDHeader(const XWDFileHeader *header, unsigned long long file_size);

#ifdef __cplusplus
}
#endif

#endif
