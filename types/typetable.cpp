/*
 * Holds one constant line per widget type and answers lookups by type code. FindTypeEntry is the
 * way in for the other lookups: it searches the table by halves, so the lines have to stay in
 * ascending code order. TypeClassName starts at the line found and climbs from fallback to
 * fallback until a line names a class, and TypeResourceBase relies on that climb when a line has
 * no base of its own. The lookups hand out pointers into the constant table, so nobody frees them
 * and they stay valid for the whole run.
 */
#include "types/typetable.h"

#include "types/anim_but.h"
#include "types/arrow.h"
#include "types/corewid.h"
#include "types/draw.h"
#include "types/draw_but.h"
#include "types/draw_cont.h"
#include "types/dynamic.h"
#include "types/entry.h"
#include "types/filebox.h"
#include "types/filecont.h"
#include "types/frame.h"
#include "types/gldraw.h"
#include "types/kelmo.h"
#include "types/label.h"
#include "types/list.h"
#include "types/listtree.h"
#include "types/matrix.h"
#include "types/menubutton.h"
#include "types/menusep.h"
#include "types/menutoggle.h"
#include "types/messagebox.h"
#include "types/messagecont.h"
#include "types/meter.h"
#include "types/num_entry.h"
#include "types/option.h"
#include "types/paned.h"
#include "types/pix_but.h"
#include "types/plot.h"
#include "types/popup.h"
#include "types/prompt.h"
#include "types/promptcont.h"
#include "types/pulldown.h"
#include "types/push.h"
#include "types/radio.h"
#include "types/radio_new.h"
#include "types/rowcol.h"
#include "types/scale.h"
#include "types/s_entry.h"
#include "types/s_list.h"
#include "types/scroll_wid.h"
#include "types/selbox.h"
#include "types/selcont.h"
#include "types/separator.h"
#include "types/static.h"
#include "types/swin.h"
#include "types/table.h"
#include "types/toggle.h"
#include "types/xmhtml.h"

#include <algorithm>

namespace {

// Neither value is above 0, so the test `fallback > 0` in TypeClassName ends the climb at both of
// them, while a type code leads on to another line.
constexpr int32_t BASE = TYPE_FALLBACK_BASE;
constexpr int32_t NONE = TYPE_FALLBACK_NONE;

/* One line per type, in code order. Class names that a type takes from its
   fallback are left null here. */
const TypeEntry kTypes[] = {
    /* primitives and menu items */
    {WT_PUSH, "push", PushClassMessage, BASE, "pushButton", nullptr, &kPushPayload},
    {WT_LIST, "list", ListClassMessage, BASE, "list", nullptr, &kListPayload},
    {WT_LABEL, "label", LabelClassMessage, BASE, "label", nullptr, &kLabelPayload},
    {WT_TEXTFIELD, "entry", EntryClassMessage, BASE, "textField", nullptr, &kEntryPayload},
    {WT_TOGGLE, "toggle", ToggleClassMessage, BASE, "toggleButton", nullptr, &kTogglePayload},
    {WT_SEPARATOR, "separator", SeparatorClassMessage, BASE, "separator", nullptr, &kSeparatorPayload},
    {WT_DRAWING_AREA, "draw", DrawClassMessage, BASE, "drawingArea", nullptr, &kDrawPayload},
    {WT_ARROW, "arrow", ArrowClassMessage, BASE, "arrowButton", nullptr, &kArrowPayload},
    {WT_MENUBAR, "pulldown", PulldownClassMessage, NONE, nullptr, nullptr, nullptr},
    {WT_POPUP, "popup", PopupClassMessage, NONE, "rowColumn", nullptr, nullptr},
    {WT_DRAWN_BUTTON, "draw_but", DrawButClassMessage, BASE, "drawnButton", nullptr, &kDrawButPayload},
    {WT_ANIM_BUT, "anim_but", AnimButClassMessage, BASE, "drawnButton", nullptr, &kAnimButPayload},
    {WT_PIX_BUT, "pix_but", PixButClassMessage, BASE, "drawnButton", nullptr, &kPixButPayload},
    {WT_MENUBUTTON, "menubutton", MenubuttonClassMessage, BASE, "cascadeButton", nullptr,
     &kMenubuttonPayload},
    {WT_MENUSEP, "menusep", MenusepClassMessage, BASE, "separator", nullptr, &kMenusepPayload},
    {WT_FRAME, "frame", FrameClassMessage, BASE, "frame", nullptr, &kFramePayload},
    {WT_KELMO, "kelmo", KelmoClassMessage, BASE, "scene", "kelmo", &kKelmoPayload},
    {WT_METER, "meter", MeterClassMessage, BASE, "meter", nullptr, &kMeterPayload},
    {WT_MENUTOGGLE, "menutoggle", MenutoggleClassMessage, WT_TOGGLE, nullptr, nullptr,
     &kTogglePayload},
    {WT_USER_WIDGET, "corewid", CorewidClassMessage, BASE, "userWidget", nullptr, &kCorewidPayload},
    {WT_TABLE, "table", TableClassMessage, BASE, "table", nullptr, &kTablePayload},
    {WT_SCROLL_WID, "scroll_wid", ScrollWidClassMessage, BASE, "scrollWidget", nullptr,
     &kScrollWidPayload},
    {WT_PLOT, "plot", PlotClassMessage, BASE, "sciPlot", nullptr, &kPlotPayload},
    {WT_GLDRAW, "gldraw", GldrawClassMessage, BASE, "glxDrawingArea", nullptr, &kGldrawPayload},
    /* Motif dialog boxes placed as widgets */
    {WT_FILEBOX, "filebox", FileboxClassMessage, BASE, "fileSelectionBox", nullptr,
     &kFileboxPayload},
    {WT_SELBOX, "selbox", SelboxClassMessage, WT_FILEBOX, "selectionBox", nullptr,
     &kSelboxPayload},
    {WT_PROMPT, "prompt", PromptClassMessage, WT_SELBOX, nullptr, "promptDialog",
     &kPromptPayload},
    {WT_MESSAGEBOX, "messagebox", MessageboxClassMessage, BASE, "messageBox", nullptr,
     &kMessageboxPayload},
    /* composites with an outer widget */
    {WT_SCROLLED_LIST, "s_list", SListClassMessage, WT_LIST, "list", nullptr, &kSListPayload},
    {WT_SCROLLED_TEXT, "s_entry", SEntryClassMessage, BASE, "text", nullptr, &kSEntryPayload},
    {WT_SCALE, "scale", ScaleClassMessage, BASE, "scale", nullptr, &kScalePayload},
    {WT_OPTION, "option", OptionClassMessage, 1005, "rowColumn", nullptr, &kOptionPayload},
    {WT_NUM_ENTRY, "num_entry", NumEntryClassMessage, BASE, "number_entry", nullptr,
     &kNumEntryPayload},
    {WT_XMHTML, "xmhtml", XmhtmlClassMessage, BASE, "XmHtml", nullptr, &kXmhtmlPayload},
    {WT_MATRIX, "matrix", MatrixClassMessage, BASE, "xbaeMatrix", nullptr, &kMatrixPayload},
    {WT_LISTTREE, "listtree", ListtreeClassMessage, BASE, "listTree", nullptr,
     &kListtreePayload},
    /* containers */
    {WT_STATIC, "static", StaticClassMessage, BASE, "form", nullptr, &kStaticPayload},
    {WT_DYNAMIC, "dynamic", DynamicClassMessage, BASE, "form", nullptr, &kDynamicPayload},
    {WT_RADIO, "radio", RadioClassMessage, BASE, "rowColumn", nullptr, &kRadioPayload},
    {WT_ROWCOL, "rowcol", RowcolClassMessage, BASE, "rowColumn", nullptr, &kRowcolPayload},
    {WT_PANED, "paned", PanedClassMessage, BASE, "panedWindow", nullptr, &kPanedPayload},
    {WT_SWIN, "swin", SwinClassMessage, BASE, "scrolledWindow", nullptr, &kSwinPayload},
    {WT_DRAW_CONT, "draw_cont", DrawContClassMessage, WT_DRAWING_AREA, nullptr, nullptr, &kDrawPayload},
    {WT_RADIO_NEW, "radio_new", RadioNewClassMessage, WT_RADIO, nullptr, nullptr, &kRadioPayload},
    /* Motif dialog boxes as a dialog's root container */
    {WT_FILECONT, "filecont", FilecontClassMessage, BASE, "fileSelectionBox", nullptr,
     &kFilecontPayload},
    {WT_SELCONT, "selcont", SelcontClassMessage, WT_FILECONT, "selectionBox", nullptr,
     &kSelcontPayload},
    {WT_PROMPTCONT, "promptcont", PromptcontClassMessage, WT_SELCONT, nullptr, "promptDialog",
     &kPromptcontPayload},
    {WT_MESSAGECONT, "messagecont", MessagecontClassMessage, BASE, "messageBox", nullptr,
     &kMessagecontPayload},
};

// Taken from the array itself, so a new line is counted without a second edit. Its place still
// matters: a line out of code order can make the search miss it or its neighbours.
constexpr size_t kTypeCount = sizeof kTypes / sizeof kTypes[0];

/* Longest fallback chain followed before giving up (the table has no
   cycles; this only bounds a wrong line). */
constexpr int kMaxChain = 8;

}  // namespace

// An unknown code answers null and not some default line, so the result has to be tested before it
// is used.
const TypeEntry *FindTypeEntry(int32_t code) {
  const TypeEntry *end = kTypes + kTypeCount;
  // lower_bound stops at the first line whose code is not below the one asked for. For a code in a
  // gap of the table that is the line of the next higher type, and for a code above the last line
  // it is `end`.
  const TypeEntry *it =
      std::lower_bound(kTypes, end, code, [](const TypeEntry &e, int32_t c) { return e.code < c; });
  // The order of the two tests matters: `end` lies behind the last line and must not be read.
  return it != end && it->code == code ? it : nullptr;
}

// The count is optional, so a null `count` is fine; without it the caller has no other mark of
// where the lines end.
const TypeEntry *TypeEntries(size_t *count) {
  if (count) *count = kTypeCount;
  return kTypes;
}

// WT_MENUTOGGLE has no name of its own, so the climb goes on to WT_TOGGLE and answers
// "toggleButton". WT_MENUBAR has neither a name nor a super type and answers null, as an unknown
// code does.
const char *TypeClassName(int32_t code) {
  const TypeEntry *e = FindTypeEntry(code);
  for (int i = 0; e && i < kMaxChain; i++) {
    // The nearest name wins: WT_SELBOX answers its own "selectionBox" and never reaches the
    // "fileSelectionBox" of WT_FILEBOX.
    if (e->className) return e->className;
    // A fallback code that has no line turns `e` null as well, which ends the climb just as the
    // base handler does.
    e = e->fallback > 0 ? FindTypeEntry(e->fallback) : nullptr;
  }
  return nullptr;
}

// Only the type's own line can give a base; the base of a fallback is not inherited, because the
// climb looks at class names alone. WT_KELMO answers "kelmo" although its class name is "scene",
// and WT_PUSH, which has no base, answers "pushButton". The result is null where TypeClassName
// finds nothing.
const char *TypeResourceBase(int32_t code) {
  const TypeEntry *e = FindTypeEntry(code);
  if (e && e->resourceBase) return e->resourceBase;
  return TypeClassName(code);
}
