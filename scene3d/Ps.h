// The PostScript output layer: a display list of 2-D primitives with
// depths and the attributes current when each was added, written as one
// Encapsulated PostScript page with the primitives painted far to near.
#pragma once
#include <Zelv/VxTypes.h>

#include <cstdint>
#include <string>
#include <vector>

#include "PsList.h"

namespace zelv {

// A colour: hue, value and saturation, each 0..1. A negative component
// selects the RGB model when the colour is written.
struct PSColor {
  double hue, value, saturation;
};

// The attributes a primitive is drawn with; copied on every change.
enum { PS_RAW_MAX = 256, PS_FONT_MAX = 64 };
struct PSAttributes {
  char raw[PS_RAW_MAX + 1];        // a line of PostScript, written as is
  char font_name[PS_FONT_MAX + 1];  // "Helvetica"
  double font_size;                 // 14.0
  PSColor color;                    // 0, 0, 0
  int levels[3];                    // hue, saturation, value level counts: 12, 32, 32
  double line_width;                // 0.2
  int dash;                         // row of the prolog's dash table: 0
};

// The ids of PSSetAttributes and the types their values point at.
enum PSAttributeId {
  PS_RAW = 1,         // const char *
  PS_FONT_NAME = 2,   // const char *
  PS_FONT_SIZE = 3,   // double
  PS_COLOR = 4,       // double[3]: hue, value, saturation
  PS_LEVELS = 5,      // int[3]: hue, saturation, value
  PS_LINE_WIDTH = 6,  // double
  PS_DASH = 7,        // int
};

// The kinds of primitive.
enum PSKind {
  PS_LINE = 1,
  PS_POLYLINE = 2,
  PS_SEGMENTS = 3,
  PS_QUAD = 4,
  PS_TRIANGLE_FLAT = 5,
  PS_TRIANGLE_SHADED = 6,
  PS_TEXT = 7,
  PS_IMAGE = 8,
  PS_IMPORT_EPS = 9,
};

// Edge-mask bits of a triangle.
enum { PS_EDGE_12 = 1, PS_EDGE_13 = 2, PS_EDGE_23 = 4 };

// A primitive: points are x, y in page units with y growing downward and
// z the depth (larger is nearer).
struct PSPrimitive {
  int16_t kind;
  const PSAttributes *attributes;
  VxVector min, max;           // the box
  std::vector<VxVector> points;  // by kind: 2, n, 2n, 4, 3, 3, 1, 2, 2
  PSColor colors[3];           // the triangles' colours
  unsigned edges;              // the triangles' edge mask
  unsigned char alignment;     // texts: high four bits horizontal, low vertical
  double angle;                // texts, in degrees
  std::string text;            // texts; the file name of an import
  int columns, rows;           // images
  std::vector<uint32_t> pixels;  // images: hue, saturation, value bytes
};

// An error: code 0 and the text of what failed.
typedef void (*PSErrorHandler)(void *client, int code, const char *text);
// Prints "Error: #<code>; <text>" to standard error and ends the program
// with status 99.
void PSDefaultError(void *client, int code, const char *text);

struct PSContext {
  ListNode *primitives;  // newest first
  ListNode *attributes;  // newest first: the current record, ..., the default
  int width, height;
  int third;  // stored, not used by the writer
  PSErrorHandler error_handler;
  void *error_client;
  bool has_extent;
  double xmin, xmax, ymin, ymax;
};

// The header comments of the written file.
struct PSHeader {
  std::string creator, date, title;
  int copies;
};

PSContext *PSCreate(int width, int height, int third);
void PSFree(PSContext *context);
void PSSetSize(PSContext *context, int width, int height, int third);
// A null handler installs PSDefaultError.
void PSSetErrorHandler(PSContext *context, PSErrorHandler handler, void *client);
// Pairs of an id and the address of its value, ended by the id 0; the
// current record is copied first and the pairs change the copy.
void PSSetAttributes(PSContext *context, ...);
// Copies the current record; the copy becomes current.
void PSPushAttributes(PSContext *context);
const PSAttributes *PSCurrentAttributes(const PSContext *context);

void PSLine(PSContext *context, const VxVector *p1, const VxVector *p2);
void PSPolyline(PSContext *context, const VxVector *points, int count);
// count pairs of points.
void PSSegments(PSContext *context, const VxVector *points, int count);
void PSQuad(PSContext *context, const VxVector *p1, const VxVector *p2, const VxVector *p3,
            const VxVector *p4);
void PSTriangleFlat(PSContext *context, const VxVector *p1, const VxVector *p2,
                    const VxVector *p3, const PSColor *color, unsigned edges);
void PSTriangleShaded(PSContext *context, const VxVector *p1, const VxVector *p2,
                      const VxVector *p3, const PSColor *c1, const PSColor *c2,
                      const PSColor *c3, unsigned edges);
void PSText(PSContext *context, const VxVector *position, unsigned char alignment, double angle,
            const char *text);
// columns x rows pixels, row by row.
void PSImage(PSContext *context, const VxVector *p1, const VxVector *p2, int columns, int rows,
             const uint32_t *pixels);
void PSImportEPS(PSContext *context, const VxVector *p1, const VxVector *p2,
                 const char *file_name);

// 1 when a's z is larger than b's, else 0.
int PSComparePointZ(const VxVector *a, const VxVector *b);
// The depth order of the writer: 0 for depths closer than 0.0001, -1 when
// the second lies farther than the first, else 1.
int PSCompareDepth(void *client, const void *first, const void *second);

// Writes the page to a new temporary file (mode 0600, "kelmo" in $TMPDIR)
// and answers its name, which the caller removes. Answers "" when no
// primitive was added or the file could not be made (after the error
// handler, when it returns).
std::string PSWrite(PSContext *context, const PSHeader *header);

// Hue, saturation and value fractions to red, green and blue bytes.
void PSHSVToRGB(double hue, double saturation, double value, unsigned char rgb[3]);

// The fixed procedure prolog, from the dictionary line to its end (without
// the %%BeginProlog and %%EndProlog comments).
extern const char kPSProlog[];

}  // namespace zelv
