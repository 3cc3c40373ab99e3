/*
 * Draws the nodes and connecting lines of the object browser and answers text questions about the
 * objects behind them. BrInitNodeImages reads the resources, derives the node size from the font
 * and paints each kind's picture once into pixmaps; BrDrawNode then only copies a picture and adds
 * mark and label. These pixmaps live in g_img until BrFreeNodeImages. The query functions take a
 * kind and an untyped pointer which they cast by that kind, so the two must belong together.
 * BrNodeFunctionRefs builds on them, joining a node's callbacks with the project's functions
 * through a word search in the callback code.
 */
#include "browser/brnode.h"

#include "browser/brgraphics.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "model/records.h"
#include "shell/queries.h"
#include "types/arrow.h"
#include "types/label.h"
#include "types/payload.h"
#include "types/push.h"
#include "types/separator.h"

#include <Xm/Xm.h>

#include <cctype>
#include <cstring>

namespace {

// Filled by BrReadResources; BrInitNodeImages may still replace a template that is too short.
BrResources g_res;

// Index 0 is the normal size, recomputed from the font in BrInitNodeImages; index 1 is the shrunk
// size, which stays 20 by 8.
struct Sizes {
  int width[2] = {60, 20};
  int height[2] = {16, 8};
};
Sizes g_size;

/* Images per size (0 normal, 1 shrunk). */
struct Images {
  Pixmap kind[2][BR_KIND_COUNT] = {};
  Pixmap mark[2] = {};
  Pixmap frame[2] = {};
  // One ramp per kind, made for the normal height and sampled more coarsely for the shrunk
  // pictures.
  std::vector<Pixel> ramps[BR_KIND_COUNT];
  // Set once all pictures exist; until then BrDrawNode draws nothing.
  bool made = false;
};
Images g_img;

// Has to stay clear of the slots KindSlot gives out: the seven kind colours in kResources take 20
// to 26.
enum { MARK_SLOT = 27 };
int KindSlot(int kind) { return BR_SLOT_FIRST + kind; }

struct ResDef {
  const char *name, *cls, *def;
};
// The order matters, because BrReadResources picks values by row: row k colours kind k, and rows
// 7, 8 and 9 are the mark colour, label template and font.
const ResDef kResources[] = {
    {"browserUnknownObjColor", "BrowserUnknownObjColor", "red"},
    {"browserProjectColor", "BrowserProjectColor", "Cyan"},
    {"browserDialogColor", "BrowserDialogColor", "green"},
    {"browserContainerColor", "BrowserContainerColor", "blue"},
    {"browserWidgetColor", "BrowserWidgetColor", "yellow"},
    {"browserDialogClassColor", "BrowserDialogClassColor", "gray"},
    {"browserMenuColor", "BrowserMenuColor", "magenta"},
    {"browserMarkCbColor", "BrowserMarkCbColor", "red"},
    {"browserIdStringTemplate", "BrowserIdStringTemplate", "123456789012345"},
    {"browserIdStringFont", "BrowserIdStringFont", "7x13"},
};
enum { RES_COUNT = sizeof kResources / sizeof kResources[0] };

// The cast keeps characters above 127 from reaching isalnum as negative numbers, for which it is
// undefined.
bool IsAlnum(char c) { return isalnum(static_cast<unsigned char>(c)) != 0; }

// Record strings may be null, and a std::string must not be built from a null pointer.
std::string Text(const char *s) { return s ? s : ""; }

WidRec *RootSelf(const DlgRec *d) { return d && d->Containers ? d->Containers->Self : nullptr; }

/* Payload word of the push button's gadget flag, read from its table. */
int PushGadgetWord() {
  for (size_t i = 0; i < kPushPayload.count; i++)
    if (kPushPayload.fields[i].key && !strcmp(kPushPayload.fields[i].key, "Push.IsGadget"))
      return kPushPayload.fields[i].word;
  // Gadget takes a negative word as "no", so without the key a push button is reported as the
  // plain widget class.
  return -1;
}

bool Gadget(const WidRec *w, int word) { return word >= 0 && PayloadInt(w, word) != 0; }

}  // namespace

void BrReadResources(Widget w) {
  char *values[RES_COUNT] = {};
  XtResource table[RES_COUNT];
  for (int i = 0; i < RES_COUNT; i++) {
    // The offset makes Xt store the result for row i in values[i]; a resource that is not set gets
    // the row's default.
    table[i] = XtResource{const_cast<char *>(kResources[i].name),
                          const_cast<char *>(kResources[i].cls),
                          const_cast<char *>(XtRString),
                          sizeof(char *),
                          static_cast<Cardinal>(i * sizeof(char *)),
                          const_cast<char *>(XtRString),
                          const_cast<char *>(kResources[i].def)};
  }
  // Application resources are looked up from the topmost widget, so the search climbs to the one
  // without a parent.
  Widget top = w;
  while (XtParent(top)) top = XtParent(top);
  XtGetApplicationResources(top, values, table, RES_COUNT, nullptr, 0);
  // The values are copied into strings, so g_res does not depend on the pointers Xt handed out.
  for (int k = 0; k < BR_KIND_COUNT; k++) g_res.colors[k] = Text(values[k]);
  g_res.markColor = Text(values[7]);
  g_res.idTemplate = Text(values[8]);
  g_res.idFont = Text(values[9]);
}

const BrResources &BrGetResources(void) { return g_res; }

int BrNodeHeight(int shrunk) { return g_size.height[shrunk ? 1 : 0]; }
int BrNodeWidth(int shrunk) { return g_size.width[shrunk ? 1 : 0]; }

// The steps build on each other: graphics before resources are turned into fonts and colours, the
// font before the size is measured, and colours and size before the pictures are painted.
void BrInitNodeImages(Widget area) {
  BrGraphicsInit(area);
  BrReadResources(area);
  BrSetFont(g_res.idFont.c_str());
  // BrShownLabel spends two characters of the template's length on dots, so a minimum of six
  // leaves at least four for the label.
  if (g_res.idTemplate.size() < 6) g_res.idTemplate = "012345";
  // Both sizes are made even so that halving them is exact. A text height of 13 gives 17, then 18;
  // a template 105 pixels wide gives 105 + 36 = 141, then 142. The two extra heights leave room
  // for the round ends. Without a font the height would be 4, and 16 is used instead.
  int h = BrTextHeight() + 4;
  h += h & 1;
  if (h <= 8) h = 16;
  int w = BrTextWidth(g_res.idTemplate.c_str()) + 2 * h;
  w += w & 1;
  if (w <= 20) w = 60;
  g_size.width[0] = w;
  g_size.height[0] = h;
  for (int k = 0; k < BR_KIND_COUNT; k++) BrDefineColor(KindSlot(k), g_res.colors[k].c_str());
  BrDefineColor(MARK_SLOT, g_res.markColor.c_str());
  int hn = g_size.height[0];
  // One shade for each row shaded from the edge inwards, so a height of 18 gives 8 shades.
  int rampCount = hn / 2 - 1;
  for (int k = 0; k < BR_KIND_COUNT; k++) {
    g_img.ramps[k].assign(static_cast<size_t>(rampCount > 0 ? rampCount : 1), 0);
    BrColorRamp(KindSlot(k), g_img.ramps[k].data(), rampCount, 40);
  }
  // The off-screen image serves as a scratch sheet: each picture starts with a white rectangle
  // over the previous one in the top left corner, and BrSaveArea then copies it into its own
  // pixmap.
  BrSelectTarget(1);
  for (int s = 0; s < 2; s++) {
    int W = g_size.width[s], H = g_size.height[s];
    for (int k = 0; k < BR_KIND_COUNT; k++) {
      // One pixel more each way, because the shapes include their right and bottom edges at W and
      // H.
      Pixmap p = BrCreatePixmap(static_cast<unsigned>(W + 1), static_cast<unsigned>(H + 1));
      BrSetColor(1);
      BrFillRectangle(0, 0, W + 1, H + 1);
      BrSetColor(KindSlot(k));
      // Two discs and a rectangle between them form a bar with round ends in the kind's full
      // colour.
      BrFillCircle(H / 2, H / 2, H / 2);
      BrFillCircle(W - H / 2, H / 2, H / 2);
      BrFillRectangle(H / 2, 0, W - H / 2, H);
      // Shades the top and bottom rows in pairs, darkest at the edge, and leaves the middle rows
      // in full colour.
      for (int f = 0; f <= H / 2 - 2 && rampCount > 0; f++) {
        // Spreads the ramp over the rows of this size. With 8 shades the normal height of 18 uses
        // them one by one, while the shrunk height of 8 has three rows and takes shades 0, 2 and
        // 5.
        int index = (hn / 2 - 1) * f / (H / 2 - 1);
        if (index >= rampCount) index = rampCount - 1;
        BrSetForegroundPixel(g_img.ramps[k][static_cast<size_t>(index)]);
        BrDrawLine(H / 2, f, W - H / 2, f);
        BrDrawLine(H / 2, H - f, W - H / 2, H - f);
      }
      BrSaveArea(0, 0, p);
      g_img.kind[s][k] = p;
    }
    Pixmap mark = BrCreatePixmap(static_cast<unsigned>(H / 2 + 1), static_cast<unsigned>(H + 1));
    BrSetColor(1);
    BrFillRectangle(0, 0, H / 2 + 2, H + 1);
    BrSetColor(MARK_SLOT);
    // Centred on the left border, so only the right half of the disc lands on the image. Saved
    // from column 1, it gives a cap shaped like the node's right end.
    BrFillCircle(0, H / 2, H / 2);
    BrSaveArea(1, 0, mark);
    g_img.mark[s] = mark;
    Pixmap frame = BrCreatePixmap(static_cast<unsigned>(W + 1), static_cast<unsigned>(H + 1));
    BrSetColor(1);
    BrFillRectangle(0, 0, W + 1, H + 1);
    BrSetColor(0);
    BrDrawRectangle(0, 0, W, H);
    BrSaveArea(0, 0, frame);
    g_img.frame[s] = frame;
  }
  // Removes the last scratch picture, leaving the image blank for the first real drawing.
  BrClear();
  g_img.made = true;
}

void BrFreeNodeImages(void) {
  if (g_img.made) {
    for (int s = 0; s < 2; s++) {
      for (Pixmap &p : g_img.kind[s]) BrFreePixmap(p);
      BrFreePixmap(g_img.mark[s]);
      BrFreePixmap(g_img.frame[s]);
    }
  }
  BrGraphicsClose();
  // Fresh Images drop the freed pixmap ids and clear made, so a second call frees nothing twice
  // and BrDrawNode stays idle until the next BrInitNodeImages.
  g_img = Images();
}

std::string BrShownLabel(const char *label) {
  std::string text = Text(label);
  size_t max = g_res.idTemplate.empty() ? 15 : g_res.idTemplate.size();
  // The end of a long label is kept, as that is what distinguishes similar names. With a limit of
  // 15, "mainWindowOkButton1" becomes "..ndowOkButton1".
  if (text.size() > max) text = ".." + text.substr(text.size() - (max - 2));
  return text;
}

// Draws into whichever target is selected. The box gives the position, but the picture keeps its
// prepared size, so box sizes should come from BrNodeWidth and BrNodeHeight for the mark and label
// to line up.
void BrDrawNode(int kind, const BrBox &box, const char *label, int flags) {
  if (kind < 0 || kind >= BR_KIND_COUNT || !g_img.made) return;
  int s = (flags & BR_SHRUNK) ? 1 : 0;
  Pixmap image = (flags & BR_BLACK_WHITE) ? g_img.frame[s] : g_img.kind[s][kind];
  BrRestoreArea(box.x, box.y, image);
  BrSetColor(0);
  // In black and white the mark is a second line just inside the right edge; in colour the cap
  // picture covers the right round end.
  if (flags & BR_MARK_MASK) {
    if (flags & BR_BLACK_WHITE)
      BrDrawLine(box.x + box.width - 2, box.y, box.x + box.width - 2, box.y + box.height);
    else
      BrRestoreArea(box.x + box.width - box.height / 2, box.y, g_img.mark[s]);
  }
  // Shrunk nodes carry no label.
  if (s) return;
  // The text starts one normal node height from the left, past the round end; BrInitNodeImages
  // counted this margin into the width.
  BrDrawText(box.x + g_size.height[0], box.y + box.height - 2, BrShownLabel(label).c_str());
}

// Joins box p to box q in the layout the flags select; top-down wins if both layout flags are set.
// A null p means there is nothing to connect to.
void BrDrawConnector(const BrBox &q, const BrBox *p, int flags) {
  if (!p) return;
  BrSetColor(0);
  if (flags & BR_TOP_DOWN) {
    // The middle of the box: x 10 and width 60 give (10 + 10 + 60) / 2 = 40.
    int px = (p->x + p->x + p->width) / 2, py = p->y + p->height;
    int qx = (q.x + q.x + q.width) / 2, qy = q.y;
    // One-pixel stubs at both ends make the slanted line leave and meet the boxes at a right
    // angle.
    BrDrawLine(px, py, px, py + 1);
    BrDrawLine(px, py + 1, qx, qy - 1);
    BrDrawLine(qx, qy - 1, qx, qy);
  } else if (flags & BR_FM_LIKE) {
    int px = (p->x + p->x + p->width) / 2, py = p->y + p->height;
    int qy = (q.y + q.y + q.height) / 2;
    // An elbow: straight down from the middle of p's bottom edge to q's middle row, then across to
    // q's left edge.
    BrDrawLine(px, py, px, qy);
    BrDrawLine(px, qy, q.x, qy);
  } else {
    int px = p->x + p->width, py = (p->y + p->y + p->height) / 2;
    int qy = (q.y + q.y + q.height) / 2;
    BrDrawLine(px, py, px + 1, py);
    BrDrawLine(px + 1, py, q.x - 1, qy);
    BrDrawLine(q.x - 1, qy, q.x, qy);
  }
}

std::string BrNodeName(int kind, void *object) {
  if (!object) return "UNKNOWN";
  switch (kind) {
    case BR_PROJECT:
      return Text(static_cast<PrjRec *>(object)->ProName);
    case BR_DIALOG:
      return Text(static_cast<DlgRec *>(object)->Name);
    case BR_CONTAINER: {
      // A container has no name of its own here; it is known by the ID of its Self widget.
      WidRec *self = static_cast<CtRec *>(object)->Self;
      return self ? Text(self->ID) : "UNKNOWN";
    }
    case BR_WIDGET:
      return Text(static_cast<WidRec *>(object)->ID);
    case BR_MENU:
      return Text(static_cast<MenuRec *>(object)->ID);
    default:
      return "UNKNOWN";
  }
}

std::string BrNodeResource(int kind, void *object) {
  if (!object) return "UNKNOWN";
  WidRec *w = nullptr;
  switch (kind) {
    case BR_PROJECT:
      // A project has no widget, so its own name stands in; menus fall through to "UNKNOWN".
      return Text(static_cast<PrjRec *>(object)->ProName);
    case BR_DIALOG:
      w = RootSelf(static_cast<DlgRec *>(object));
      break;
    case BR_CONTAINER:
      w = static_cast<CtRec *>(object)->Self;
      break;
    case BR_WIDGET:
      w = static_cast<WidRec *>(object);
      break;
    default:
      break;
  }
  return w ? Text(w->ResName) : "UNKNOWN";
}

std::string BrNodeClass(int kind, void *object) {
  if (!object) return "UNKNOWN";
  WidRec *w = nullptr;
  switch (kind) {
    case BR_PROJECT:
      // For a project the class text is its path.
      return Text(static_cast<PrjRec *>(object)->Path);
    case BR_DIALOG:
      w = RootSelf(static_cast<DlgRec *>(object));
      break;
    case BR_CONTAINER:
      w = static_cast<CtRec *>(object)->Self;
      break;
    case BR_WIDGET:
      w = static_cast<WidRec *>(object);
      break;
    case BR_MENU:
      return "XmRowColumn";
    default:
      break;
  }
  return w ? BrWidgetClassName(w) : "UNKNOWN";
}

std::vector<std::string> BrNodeCallbacks(int kind, void *object) {
  std::vector<std::string> names;
  WidRec *w = nullptr;
  // Other kinds leave w null, which makes the loop below yield an empty list.
  if (object && kind == BR_WIDGET) w = static_cast<WidRec *>(object);
  if (object && kind == BR_CONTAINER) w = static_cast<CtRec *>(object)->Self;
  for (CbRec *cb = w ? w->Callbacks : nullptr; cb; cb = cb->Next) names.push_back(Text(cb->Name));
  return names;
}

// Lists the project functions named in the code of this node's callbacks. Each function entry
// appears at most once and in project order, however many callbacks mention it.
std::vector<std::string> BrNodeFunctionRefs(int kind, void *object) {
  std::vector<std::string> refs;
  if (kind != BR_WIDGET && kind != BR_CONTAINER) return refs;
  std::vector<std::string> callbacks = BrNodeCallbacks(kind, object);
  PrjRec *prj = GetCurrentProject();
  if (callbacks.empty() || !prj || prj->FuncCount <= 0) return refs;
  std::vector<std::string> functions;
  for (int i = 0; i < prj->FuncCount; i++) {
    char *name = GetFuncName(prj->FuncCode ? prj->FuncCode[i] : nullptr);
    // The name is copied before it is freed; an entry without a name stays as an empty string, so
    // indexes keep matching, and is skipped in the search.
    functions.push_back(Text(name));
    free(name);
  }
  std::vector<int> counts(functions.size(), 0);
  for (const std::string &cbName : callbacks) {
    // The node only supplies the callback's name; the code searched is that of the project's
    // callback with that name. Callbacks not found or without code add nothing.
    CbRec *cb = FindProjectCallback(prj, cbName.c_str());
    if (!cb || !cb->Code) continue;
    for (size_t i = 0; i < functions.size(); i++)
      if (!functions[i].empty() && BrCodeCallsName(cb->Code, functions[i].c_str())) counts[i]++;
  }
  for (size_t i = 0; i < functions.size(); i++)
    if (counts[i] > 0) refs.push_back(functions[i]);
  return refs;
}

// Maps the numeric Typ to a class name. For types 1, 3, 7 and 10 a flag in the widget's payload
// decides between gadget and widget; a number without a case gives "UNKNOWN".
const char *BrWidgetClassName(const WidRec *w) {
  if (!w) return "UNKNOWN";
  switch (w->Typ) {
    case 1:
      return Gadget(w, PushGadgetWord()) ? "XmPushButtonGadget" : "XmPushButton";
    case 2:
    case 501:
      return "XmList";
    case 3:
      return Gadget(w, LABEL_GADGET_WORD) ? "XmLabelGadget" : "XmLabel";
    case 4:
      return "XmTextfield";
    case 5:
      return "XmToggleButtonGadget";
    case 7:
      return Gadget(w, SEPARATOR_GADGET_WORD) ? "XmSeparatorGadget" : "XmSeparator";
    case 9:
    case 1008:
      return "XmDrawingArea";
    case 10:
      return Gadget(w, ARROW_GADGET_WORD) ? "XmArrowButtonGadget" : "XmArrowButton";
    case 12:
    case 13:
    case 506:
    case 1005:
      return "XmRowColumn";
    case 15:
      return "XmMenuPush";
    case 19:
      return "XmDrawnButton";
    case 20:
      return "XmAnimButton";
    case 21:
      return "XmPixmapButton";
    case 22:
      return "XmMenuButton";
    case 23:
      return "XmMenuSeparator";
    case 24:
      return "XmFrame";
    case 25:
      return "XtDorv";
    case 26:
      return "XsMeter";
    case 27:
      return "XmToggleButton";
    case 28:
      return "User defined widget class";
    case 29:
      return "XsTable";
    case 30:
      return "XwScroll";
    case 31:
      return "SciPlot";
    case 32:
      return "GLwMDraw";
    case 201:
    case 2001:
      return "XmFileSelectionBox";
    case 202:
    case 2002:
      return "XmSelectionBox";
    case 203:
    case 2003:
      return "XmPromptBox";
    case 204:
    case 2004:
      return "XmMessageBox";
    case 502:
      return "XmScrolledWindow";
    case 503:
      return "XmText";
    case 504:
      return "XmScale";
    case 505:
      return "XmCommand";
    case 507:
      return "XsNumber";
    case 508:
      return "XmHTML";
    case 509:
      return "XbaeMatrixWidget";
    case 510:
      return "ListTreeWidget";
    case 1001:
      return "FIRST_CONT_C";
    case 1002:
      return "XmStatic";
    case 1003:
      return "XmDynamic";
    case 1004:
      return "XmRadio";
    case 1006:
      return "XmPanedWindow";
    case 1007:
      return "XmScrolled";
    case 1009:
      return "XmRadioContainer";
    default:
      return "UNKNOWN";
  }
}

// Looks for name as a whole word: in "{ foo(); }" the name foo is found between a space and a
// bracket, while in "{ foobar(); }" the following b rules it out.
int BrCodeCallsName(const char *code, const char *name) {
  if (!code || !name || !*name) return 0;
  // Signed lengths let the loop limit go negative when the name is longer than the code, so the
  // loop does not run; unsigned values would wrap to a huge limit.
  long codeLen = static_cast<long>(strlen(code)), nameLen = static_cast<long>(strlen(name));
  /* From the second character on, while at least two characters of the
     code follow the name. */
  for (long i = 1; i < codeLen - nameLen - 1; i++) {
    if (code[i] != name[0] || IsAlnum(code[i - 1])) continue;
    long k = 1;
    while (k < nameLen && code[i + k] == name[k]) k++;
    if (k == nameLen && !IsAlnum(code[i + k])) return 1;
    /* Go on behind the last character compared. */
    i += k == nameLen ? k - 1 : k;
  }
  return 0;
}
