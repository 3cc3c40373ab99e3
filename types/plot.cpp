/*
 * Connects SciPlot widgets to the editor: default records, live previews, the attribute page and
 * generated C code. PlotClassMessage hands each message to ExtraDispatch, which finds the
 * functions in kHandlers. Three texts and four show flags make up a plot's own data, and the
 * tables kTexts and kFlags tie each one to its payload word, page label and resource. Creation,
 * page, reading back and code generation loop over these tables, so their order also fixes which
 * page slot belongs to which word. Both kinds of preview are made by CreatePlot, which adds the
 * redraw handler.
 */
#include "types/plot.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "model/codewriter.h"
#include "model/resources.h"
#include "types/extrakit.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/ToggleB.h>
#include <cstdio>
/* after stdio.h: the header uses FILE */
#include <SciPlot.h>

#include <vector>

// Supplies the source file and line as the last two arguments of IsLiveWidget.
#define AT __FILE__, __LINE__

namespace {

/* Every key is optional: a plot without the flags shows everything. */
const PayloadField kPlotFields[] = {
    {"Plot.STitle", PLOT_STITLE_WORD, PAYLOAD_FLAG, 1},
    {"Plot.SXLabel", PLOT_SXLABEL_WORD, PAYLOAD_FLAG, 1},
    {"Plot.SYLabel", PLOT_SYLABEL_WORD, PAYLOAD_FLAG, 1},
    {"Plot.SLegend", PLOT_SLEGEND_WORD, PAYLOAD_FLAG, 1},
    {"Plot.Title", PLOT_TITLE_WORD, PAYLOAD_TEXT},
    {"Plot.XLabel", PLOT_XLABEL_WORD, PAYLOAD_TEXT},
    {"Plot.YLabel", PLOT_YLABEL_WORD, PAYLOAD_TEXT},
};

/* The plot widget is a plain Core subclass: no help callback. */
const char *const kCallbacks[] = {"destroyCallback"};
// kTables gives the length as 21. The SciPlotListSetStyle entry is written as two adjacent
// literals that the compiler joins, so it counts once; adding a function means raising the number
// in kTables.
const char *const kHelpFuncs[] = {
    "SciPlotAllocNamedColor(Widget widget, char *name)",
    "SciPlotAllocRGBColor(Widget widget, int r, int g, int b)",
    "SciPlotExportData(Widget widget, FILE *fd)",
    "SciPlotListAddDouble(Widget widget, int list_id, int num, double *xlist, double *ylist)",
    "SciPlotListAddFloat(Widget widget, int list_id, int num, float *xlist, float *ylist)",
    "SciPlotListCreateDouble(Widget widget, int num, double *xlist, double *ylist, char *legend)",
    "SciPlotListCreateFloat(Widget widget, int num, float *xlist, float *ylist, char *legend)",
    "SciPlotListDelete(Widget widget, int list_id)",
    "SciPlotListSetStyle(Widget widget, int list_id, int pcolor, int pstyle, int lcolor, "
    "int lstyle)",
    "SciPlotListUpdateDouble(Widget widget, int list_id, int num, double *xlist, double *ylist)",
    "SciPlotListUpdateFloat(Widget widget, int list_id, int num, float *xlist, float *ylist)",
    "SciPlotPSCreate(Widget widget, char *filename)",
    "SciPlotPSCreateColor(Widget widget, char *filename)",
    "SciPlotQuickUpdate(Widget widget)",
    "SciPlotSetBackgroundColor(Widget widget, int color)",
    "SciPlotSetForegroundColor(Widget widget, int color)",
    "SciPlotSetXAutoScale(Widget widget)",
    "SciPlotSetXUserScale(Widget widget, double min, double max)",
    "SciPlotSetYAutoScale(Widget widget)",
    "SciPlotSetYUserScale(Widget widget, double min, double max)",
    "SciPlotUpdate(Widget widget)"};

/* The members are the base's two, whichever callback is named. */
const ExtraTables kTables = {kCallbacks, 1,       "XmAnyCallbackStruct", "destroyCallback",
                             nullptr,    nullptr, 0,                     kHelpFuncs,
                             21};

/* The three texts: payload word, page label, resource, generated name. */
struct Text {
  int word;
  int label;
  const char *resource;
  // The macro's name as text for the generated source, while resource holds the macro's value for
  // the live widget. Both have to name the same macro, or preview and generated program would set
  // different resources.
  const char *generated;
};
// Index i also selects PageFields[i] and kTextTops[i], so a new order here has to be carried over
// to kTextTops, and the Return chain in AddDialog follows it.
const Text kTexts[3] = {
    {PLOT_TITLE_WORD, PLOT_TITLE, XtNplotTitle, "XtNplotTitle"},
    {PLOT_XLABEL_WORD, PLOT_XLABEL, XtNxLabel, "XtNxLabel"},
    {PLOT_YLABEL_WORD, PLOT_YLABEL, XtNyLabel, "XtNyLabel"},
};
const int kTextTops[3] = {11, 13, 15};

/* The four show flags in the order of the live arguments; page toggles
   stand in the order title, x label, y label, legend. */
struct Flag {
  int word;
  int label;
  // Row of the toggle on the page; the four stand two units apart, from 27 to 33.
  int top;
  const char *resource;
  const char *generated;
};
// PageFlags[i] belongs to entry i in AddDialog and SetData alike, so the page and the record stay
// matched as long as both loop over this table.
const Flag kFlags[4] = {
    {PLOT_STITLE_WORD, PLOT_SHOW_TITLE, 27, XtNshowTitle, "XtNshowTitle"},
    {PLOT_SXLABEL_WORD, PLOT_SHOW_XLABEL, 29, XtNshowXLabel, "XtNshowXLabel"},
    {PLOT_SYLABEL_WORD, PLOT_SHOW_YLABEL, 31, XtNshowYLabel, "XtNshowYLabel"},
    {PLOT_SLEGEND_WORD, PLOT_SHOW_LEGEND, 33, XtNshowLegend, "XtNshowLegend"},
};

int New(WidRec *w) {
  TypeNameRecord(w, "sciPlot");
  // All four parts start visible and all three texts unset, which matches what the page shows for
  // a new plot and what a load takes for absent flags.
  for (const Flag &f : kFlags) SetPayloadInt(w, f.word, 1);
  for (const Text &t : kTexts) SetPayloadText(w, t.word, nullptr);
  return 1;
}

/* Every exposure paints the preview white and redraws it. */
void ExposeHandler(Widget plot, XtPointer, XEvent *event, Boolean *) {
  // The handler ignores a null event and any type but Expose. It does not look at the event's
  // count, so a run of several Expose events redraws the plot for each.
  if (!event || event->type != Expose) return;
  int white = SciPlotAllocNamedColor(plot, const_cast<char *>("white"));
  SciPlotSetBackgroundColor(plot, white);
  SciPlotUpdate(plot);
}

// Has the parameters of an XmCreate function, so AddFull can pass it to TypeCreateWithResources as
// the creator. The widget is returned unmanaged, and a null result gets no handler.
Widget CreatePlot(Widget parent, String name, ArgList args, Cardinal count) {
  Widget plot = XtCreateWidget(name, sciplotWidgetClass, parent, args, count);
  if (plot) XtAddEventHandler(plot, ExposureMask, False, ExposeHandler, nullptr);
  return plot;
}

// The bare preview has place, size and record but no texts or flags, so SciPlot's own defaults
// decide what it shows.
int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  w->Live = CreatePlot(parent, const_cast<char *>("sciPlot"), args.data(),
                       static_cast<Cardinal>(args.size()));
  TypeRememberRecord(w->Live, w);
  return w->Live ? 1 : 0;
}

int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  // An unset text is left out of the arguments, so the widget keeps its own default; the flags are
  // passed whether on or off.
  for (const Text &t : kTexts)
    if (TypeTextSet(PayloadText(w, t.word)))
      TypeAddArg(args, t.resource, reinterpret_cast<XtArgVal>(PayloadText(w, t.word)));
  for (const Flag &f : kFlags) TypeAddArg(args, f.resource, PayloadInt(w, f.word) ? True : False);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  TypeCreateWithResources(parent, w, "sciPlot", CreatePlot, args);
  TypeRememberRecord(w->Live, w);
  return w->Live ? 1 : 0;
}

/* ---- the attribute page ------------------------------------------------ */

/* Page slots: the texts in PageFields[0..2], the show toggles in
   PageFlags[0..3]. */
int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  // Both the form and the page are required. Since r comes from m, m is not null past this line,
  // but m->widget and m->helpButton are tested separately.
  if (!form || !r) return 0;
  for (int i = 0; i < 3; i++) {
    CreateLabelAt(form, 17, kTextTops[i], kTexts[i].label);
    r->PageFields[i] = CreateTextAt(form, 24, 38, kTextTops[i], 30);
  }
  // The toggles are created cleared; the switch below sets them from the defaults or from the
  // record.
  for (int i = 0; i < 4; i++) r->PageFlags[i] = CreateToggleAt(form, 22, kFlags[i].top, kFlags[i].label, False);

  // On this page m->widget is the OK button; in SetWidget the same member is the live plot.
  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  /* Return: identifier, title, x label, y label, OK. */
  if (r->IdField) XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), r->PageFields[0]);
  XtAddCallback(r->PageFields[0], XmNactivateCallback, HostSetFocusCb(), r->PageFields[1]);
  XtAddCallback(r->PageFields[1], XmNactivateCallback, HostSetFocusCb(), r->PageFields[2]);
  // The last text leads to OK, so without an OK button Return in that field has no focus target.
  if (m->widget) XtAddCallback(r->PageFields[2], XmNactivateCallback, HostSetFocusCb(), m->widget);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets_New.html#4146"));

  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      PageShowNewNames(r, w, "sciPlot");
      // Shows the same defaults New puts into the record. The last argument is False, so setting
      // the state runs no value-changed callbacks.
      for (int i = 0; i < 4; i++) XmToggleButtonSetState(r->PageFlags[i], True, False);
      break;
    case PURPOSE_EDIT:
      for (int i = 0; i < 3; i++) PageShowText(r->PageFields[i], PayloadText(w, kTexts[i].word));
      // Each stored flag is turned into True or False, so any non-zero word shows as set.
      for (int i = 0; i < 4; i++)
        XmToggleButtonSetState(r->PageFlags[i], PayloadInt(w, kFlags[i].word) ? True : False,
                               False);
      PageShowText(r->ResNameField, w->ResName);
      break;
    default:
      break;
  }
  return 1;
}

/* The preview shows page changes when it is rebuilt. */
int SetWidget(MsgRec *m) {
  Widget live = m ? m->widget : nullptr;
  if (!m || !IsLiveWidget(live, AT)) return 1;
  // Passes no arguments, so no resource changes here; the texts and flags reach a preview through
  // AddFull, which reads them from the record.
  XtSetValues(live, nullptr, 0);
  return 1;
}

int SetData(WidRec *w, MsgRec *m) {
  if (!m || !m->page) return 1;
  AttrDialogRec *r = m->page;
  // Copies the page into the record slot by slot: toggle 3, for example, goes to
  // PLOT_SLEGEND_WORD. SetWidget and this function are separate messages, and only this one
  // changes the payload.
  for (int i = 0; i < 4; i++) SetPayloadInt(w, kFlags[i].word, PageToggleState(r->PageFlags[i]));
  for (int i = 0; i < 3; i++) SetPayloadText(w, kTexts[i].word, PageFieldText(r->PageFields[i]));
  return 1;
}

/* ---- generated code ----------------------------------------------------- */

/* Cleared flags and set texts write their lines; the texts go into C
   string literals escaped. */
int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  // A flag that is on writes nothing and relies on the widget's default. With just the legend off,
  // the one line written is "XtSetArg(args[n], XtNshowLegend, FALSE); n++;".
  for (const Flag &flag : kFlags)
    if (!PayloadInt(w, flag.word))
      WriteCode(f, "  XtSetArg(args[n], %s, FALSE); n++;\n", flag.generated);
  for (const Text &t : kTexts)
    if (TypeTextSet(PayloadText(w, t.word)))
      WriteCode(f, "  XtSetArg(args[n], %s, \"%s\"); n++;\n", t.generated,
                CStringLiteralText(PayloadText(w, t.word)).c_str());
  // The user's resources follow the plot's own lines and continue the same args and n, so they
  // have to be written before the create call that uses both.
  GenerateResourceCode(f, w);
  // A null ID is written as an empty string, because passing null for %s is undefined.
  WriteCode(f, "  %s = XtCreateWidget(\"%s\", sciplotWidgetClass, %s,  args, n);\n",
            w->ID ? w->ID : "", CStringLiteralText(w->ResName).c_str(), TypeParentVariable(w));
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

// The entries are positional; SetWidget takes just the message, so it can stand in the table
// directly.
const ExtraHandlers kHandlers = {WT_PLOT,   New,     CreateBare, AddFull, AddDialog,
                                 SetWidget, SetData, Generate,   &kTables};

}  // namespace

const PayloadTable kPlotPayload = {"plot", PLOT_WORDS, kPlotFields, PayloadFieldCount(kPlotFields)};

/* Save, load, copy and free go through the payload table (base handler). */
int PlotClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  return ExtraDispatch(kHandlers, msg, parent, w, m);
}
