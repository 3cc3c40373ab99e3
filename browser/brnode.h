/*
 * One node of the object browser: its resources (colours, label font and
 * width), the ready-made node images, drawing a node and its connector,
 * the texts and name lists that describe a project object, the Motif class
 * of each widget type, and the rule that finds calls of project functions
 * in callback code.
 */
#ifndef QUON_BROWSER_BRNODE_H
#define QUON_BROWSER_BRNODE_H

#include <X11/Intrinsic.h>

#include <cstdint>
#include <string>
#include <vector>

struct WidRec;

/* Node kinds. */
enum {
  BR_UNKNOWN = 0,
  BR_PROJECT = 1,
  BR_DIALOG = 2,
  BR_CONTAINER = 3,
  BR_WIDGET = 4,
  BR_DIALOG_CLASS = 5,
  BR_MENU = 6,
  BR_KIND_COUNT = 7
};

/* Display flags (the node's own flags are 0x8 and 0x800). */
enum {
  BR_OFFSCREEN_ONLY = 0x2,
  BR_BLACK_WHITE = 0x4,
  BR_SHRUNK = 0x8,
  BR_FM_LIKE = 0x10,
  BR_TOP_DOWN = 0x20,
  BR_L2R = 0x40,
  BR_LAYOUT_MASK = 0x70,
  BR_MARK_CALLBACKS = 0x100,
  BR_LABEL_RESOURCE = 0x200,
  BR_LABEL_CLASS = 0x400,
  BR_LABEL_MASK = 0x600,
  BR_HIGHLIGHT = 0x800,
  BR_MARK_FUNCTIONS = 0x2000,
  BR_MARK_MASK = 0x2100
};

/* A node's place: positions and sizes in 32 bits (wide projects lay out
   beyond 16 bits). */
struct BrBox {
  int32_t x, y;
  int32_t width, height;
};

struct BrResources {
  std::string colors[BR_KIND_COUNT];
  std::string markColor;
  std::string idTemplate;
  std::string idFont;
};

void BrReadResources(Widget w);
const BrResources &BrGetResources(void);

/* Graphics layer, resources, font, sizes, colours and node images. */
void BrInitNodeImages(Widget area);
void BrFreeNodeImages(void);

int BrNodeHeight(int shrunk);
int BrNodeWidth(int shrunk);
/* The label as drawn: cut to the template's length ("..", then its tail). */
std::string BrShownLabel(const char *label);

void BrDrawNode(int kind, const BrBox &box, const char *label, int flags);
void BrDrawConnector(const BrBox &child, const BrBox *parent, int flags);

/* Texts of a model object of the kind; "UNKNOWN" where there is none. */
std::string BrNodeName(int kind, void *object);
std::string BrNodeResource(int kind, void *object);
std::string BrNodeClass(int kind, void *object);
std::vector<std::string> BrNodeCallbacks(int kind, void *object);
std::vector<std::string> BrNodeFunctionRefs(int kind, void *object);

const char *BrWidgetClassName(const WidRec *w);
/* 1 when the code calls the name as a whole identifier (see the source). */
int BrCodeCallsName(const char *code, const char *name);

#endif
