/*
 * Implements the HTML view type: its live preview, its attribute page, its stored settings and the
 * C code generated for it. Messages enter through XmhtmlClassMessage, which answers the live
 * update and the call-data questions itself and passes the rest to the handlers listed in
 * kHandlers. The payload words of the record are the shared state: New and SetData write them,
 * while AddFull, AddDialog and Generate read them. A preview that shows a document also owns a
 * copy of the document's directory, which its image lookup reads until the view is destroyed.
 */
#include "types/xmhtml.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "foundation/uihelpers.h"
#include "model/codewriter.h"
#include "model/geometry.h"
#include "model/resources.h"
#include "runtime/qhtmlbase.h"
#include "types/extrakit.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>
#include <XmHTML/XmHTML.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

// Fills two parameters at once, the file and the line that calls such as DbgStrdup, DbgFree and
// IsLiveWidget take last.
#define AT __FILE__, __LINE__

namespace {

/* Every key is optional. */
const PayloadField kXmhtmlFields[] = {
    {"Html.MimeTyp", XMHTML_MIMETYP_WORD, PAYLOAD_TEXT},
    {"Html.Source", XMHTML_SOURCE_WORD, PAYLOAD_TEXT},
    {"Html.ReWi", XMHTML_REWI_WORD, PAYLOAD_FLAG, 0},
    {"Html.ReHi", XMHTML_REHI_WORD, PAYLOAD_FLAG, 0},
    {"Html.Show", XMHTML_SHOW_WORD, PAYLOAD_FLAG, 0},
    {"Html.UseI", XMHTML_USEI_WORD, PAYLOAD_FLAG, 1},
};

const char *const kCallbacks[] = {
    "destroyCallback", "helpCallback",     "activateCallback", "anchorTrackCallback",
    "armCallback",     "documentCallback", "frameCallback",    "formCallback",
    "imagemapCallback", "inputCallback",   "linkCallback",     "motionTrackCallback"};

const char *const kHelpFuncs[] = {
    "XmHTMLAnchorGetId(Widget widget, String anchor)",
    "XmHTMLAnchorScrollToId(Widget widget, int anchor_id)",
    "XmHTMLAnchorScrollToName(Widget widget, String name)",
    "XmHTMLFrameGetChild(Widget widget, String name)",
    "XmHTMLGetTitle(Widget widget)",
    "XmHTMLGetVersion(void)",
    "XmHTMLImageAddImageMap(Widget widget, String image_map)",
    "XmHTMLImageDefaultProc(Widget widget, String name, unsigned char *data, int size)",
    "XmHTMLImageFreeImageInfo(Widget widget, XmImageInfo *info)",
    "XmHTMLImageGetType(String file, unsigned char *data, int size)",
    "XmHTMLImageJPEGSupported(void)",
    "XmHTMLImagePNGSupported(void)",
    "XmHTMLImageReplace(Widget widget, XImageInfo *image, XImageInfo *new_image)",
    "XmHTMLImageUpdate(Widget widget, XmImageInfo *image)",
    "XmHTMLRedisplay(Widget widget)",
    "XmHTMLTextGetSource(Widget widget)",
    "XmHTMLTextScrollToLine(Widget widget, int line)",
    "XmHTMLTextSet(Widget widget, String text)",
    "XmIsHTML(Widget widget)"};

// The two counts are written by hand and must follow the arrays: 12 for kCallbacks and 19 for
// kHelpFuncs.
const ExtraTables kTables = {kCallbacks, 12, "XmAnyCallbackStruct", nullptr, nullptr,
                             nullptr,    0,  kHelpFuncs,            19};

// The table is built at the first call and lives until the program ends, so the reference stays
// valid. The two anchor callbacks share one member list, which is copied into both lines.
const std::vector<ExtraCallData> &CallDataTable() {
  static const std::vector<const char *> anchor = {
      "int reason",    "XEvent *event", "URLType url_type", "int line",
      "String href",   "String target", "String rel",       "String rev",
      "String title",  "Boolean doit",  "Boolean visited"};
  static const std::vector<ExtraCallData> table = {
      {"activateCallback", "XmHTMLAnchorCallbackStruct", anchor},
      {"anchorTrackCallback", "XmHTMLAnchorCallbackStruct", anchor},
      {"documentCallback",
       "XmHTMLDocumentCallbackStruct",
       {"int reason", "XEvent *event", "Boolean html32", "Boolean verified", "Boolean balanced",
        "Boolean terminated", "int pass_level", "Boolean redo"}},
      {"frameCallback",
       "XmHTMLFrameCallbackStruct",
       {"int reason", "XEvent *event", "String src", "String name", "Widget html",
        "Boolean doit"}},
      {"formCallback",
       "XmHTMLFormCallbackStruct",
       {"int reason", "XEvent *event", "String action", "String enctype", "int method",
        "int ncomponents", "XmHTMLFormDataPtr components", "Boolean doc_modified"}},
      {"imagemapCallback",
       "XmHTMLImagemapCallbackStruct",
       {"int reason", "XEvent *event", "int x", "int y", "String image_name", "String map_name",
        "String map_contents"}},
      {"linkCallback",
       "XmHTMLLinkCallbackStruct",
       {"int reason", "XEvent *event", "XmHTMLlink *link", "int num_link"}},
  };
  return table;
}

const ExtraChooserKind kChooser = {"LoadHtml", "HtmlDir", true, CLIP_MENU_LOAD};

const char *MimeType(const WidRec *w) { return PayloadText(w, XMHTML_MIMETYP_WORD); }
const char *Source(const WidRec *w) { return PayloadText(w, XMHTML_SOURCE_WORD); }

// A new record starts with "Use internal" on. AddDialog sets the same toggle by hand for a new
// widget instead of reading the record, so the two defaults have to agree.
int New(WidRec *w) {
  TypeNameRecord(w, "XmHtml");
  SetPayloadText(w, XMHTML_MIMETYP_WORD, DbgStrdup("text/html", AT));
  SetPayloadText(w, XMHTML_SOURCE_WORD, nullptr);
  SetPayloadInt(w, XMHTML_REWI_WORD, 0);
  SetPayloadInt(w, XMHTML_REHI_WORD, 0);
  SetPayloadInt(w, XMHTML_USEI_WORD, 1);
  return 1;
}

// A size of 0 becomes 1, because X does not accept a window without width or height.
Dimension Width(WidRec *w) { return static_cast<Dimension>(GetWidgetWidth(w) ? GetWidgetWidth(w) : 1); }
Dimension Height(WidRec *w) {
  return static_cast<Dimension>(GetWidgetHeight(w) ? GetWidgetHeight(w) : 1);
}

// Has exactly the signature of TypeCreateFn, so that AddFull can hand it to
// TypeCreateWithResources.
Widget CreateHtmlView(Widget parent, String name, ArgList args, Cardinal count) {
  return XmCreateHTML(parent, name, args, count);
}

// The plain view: no document, no resource-editor settings and no handlers on the work window.
// AddFull is the one that adds these.
int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  TypeAddArg(args, XmNborderWidth, 1);
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  w->Live = CreateHtmlView(parent, const_cast<char *>("XmHtml"), args.data(),
                       static_cast<Cardinal>(args.size()));
  w->Outer = w->Live;
  return w->Live ? 1 : 0;
}

/* ---- the document of the preview ---------------------------------------- */

/* Images of a shown document: a relative name is the document's
   directory's, whatever the builder's working directory is. */
XmImageInfo *DocumentImageProc(Widget view, String src, Dimension, Dimension, XtPointer client) {
  // The directory string that AddFull keeps alive for as long as the view exists; null when the
  // document's name gave none.
  const char *dir = static_cast<const char *>(client);
  if (!src || !*src) return nullptr;
  // With the directory "/docs/", the name "img/a.gif" becomes "/docs/img/a.gif", while "/a.gif"
  // and any name containing "://" stay as they are. The two parts are joined without a slash in
  // between, so the directory has to end in one.
  std::string path = src;
  if (dir && *dir && src[0] != '/' && path.find("://") == std::string::npos)
    path = std::string(dir) + src;
  // Passes the name as the document wrote it along with the full path, since XmhtmlReadImage may
  // report under either.
  return XmhtmlReadImage(view, path.c_str(), src);
}

// Runs when the view is destroyed and not earlier, because the image lookup can still need the
// directory after creation.
void FreeDirCb(Widget, XtPointer client, XtPointer) { DbgFree(client, AT); }

/* The document's text when the preview shows the file (free it), else
   null; sets the MIME type and the image lookup of the document. */
char *LoadDocument(WidRec *w, std::vector<Arg> &args, char **dir) {
  *dir = nullptr;
  const char *source = Source(w);
  // Without the "Show" flag or a file name the preview stays an empty view. The flag concerns the
  // preview alone; Generate does not ask for it.
  if (!PayloadInt(w, XMHTML_SHOW_WORD) || !TypeTextSet(source)) return nullptr;
  if (!CheckAccess(nullptr, source, R_OK, 0)) return nullptr;
  if (TypeTextSet(MimeType(w)))
    TypeAddArg(args, XmNmimeType, reinterpret_cast<XtArgVal>(MimeType(w)));
  int err = 0;
  // From here a failure returns null with `*dir` still null, so the caller has nothing to free. A
  // MIME type argument added above stays in the list.
  char *text = QHtmlLoadFile(source, &err);
  if (!text) return nullptr;
  // The argument list holds only the pointer, so the text must not be freed before the view has
  // been created.
  TypeAddArg(args, XmNvalue, reinterpret_cast<XtArgVal>(text));
  TypeAddArg(args, XmNimageProc, reinterpret_cast<XtArgVal>(DocumentImageProc));
  // The path comes from malloc and goes back with free. The view gets a DbgStrdup copy, because
  // FreeDirCb releases it with DbgFree and the two allocators must not be mixed.
  char *path = QGetPath(source);
  if (path) {
    *dir = DbgStrdup(path, AT);
    free(path);
    TypeAddArg(args, XmNclientData, reinterpret_cast<XtArgVal>(*dir));
  }
  return text;
}

/* The work window takes the pointer: the designer finds the record over
   it as over the view. */
void AdoptWorkWindow(WidRec *w) {
  Widget work = nullptr;
  XtVaGetValues(w->Live, XmNworkWindow, &work, nullptr);
  // The view stays usable as a preview when it has no valid work window; only a warning is given
  // and the pointer handlers are left out.
  if (!work || !IsLiveWidget(work, AT)) {
    XtWarning("XmHTMLWidget: Workarea is not valid");
    return;
  }
  // Xt keeps a handler registered twice with different client data as two entries, so the one
  // crossing callback can tell entering from leaving by its number.
  XtAddEventHandler(work, EnterWindowMask, False, HostCrossingCb(), reinterpret_cast<XtPointer>(1007));
  XtAddEventHandler(work, LeaveWindowMask, False, HostCrossingCb(), reinterpret_cast<XtPointer>(1008));
  XtVaSetValues(work, XmNuserData, reinterpret_cast<XtPointer>(w), nullptr);
}

// Builds the argument list, creates the view, then releases or hands over what LoadDocument
// allocated. The return value follows w->Live, which TypeCreateWithResources sets.
int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  TypeAddArg(args, XmNborderWidth, 1);
  // Either the view sizes itself or it gets the record's width, never both; the height below is
  // decided separately in the same way.
  if (PayloadInt(w, XMHTML_REWI_WORD))
    TypeAddArg(args, XmNresizeWidth, True);
  else
    TypeAddArg(args, XmNwidth, Width(w));
  if (PayloadInt(w, XMHTML_REHI_WORD))
    TypeAddArg(args, XmNresizeHeight, True);
  else
    TypeAddArg(args, XmNheight, Height(w));
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  char *dir = nullptr;
  char *text = LoadDocument(w, args, &dir);
  TypeCreateWithResources(parent, w, "XmHtml", CreateHtmlView, args);
  w->Outer = w->Live;
  // Freed whether or not the creation worked; for a preview without a document this is free of
  // null, which does nothing.
  free(text);
  // Without a widget no destroy callback will ever run, so the directory has to be released here.
  if (!w->Live) {
    DbgFree(dir, AT);
    return 0;
  }
  // From this point the view owns the directory.
  if (dir) XtAddCallback(w->Live, XmNdestroyCallback, FreeDirCb, dir);
  AdoptWorkWindow(w);
  return 1;
}

/* ---- the attribute page ------------------------------------------------ */

/* Page slots: the file in PageFields[0], the MIME type in PageFields[1];
   the toggles "Show", "Use internal", "Resize width" and "Resize height"
   in PageFlags[0..3]. */
enum { SHOW_TOGGLE = 0, USEI_TOGGLE = 1, REWI_TOGGLE = 2, REHI_TOGGLE = 3 };

// Builds the page and fills it according to the purpose it was opened for. The slots used here are
// the ones SetData and SetWidget read back, so a change of slot has to be made in all three.
int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  // The button opens the file chooser, which works on the text field created next to it.
  Widget button = CreatePushAt(form, 17, 23, 8, 10, HTML_VALUE);
  r->PageFields[0] = CreateTextAt(form, 24, 38, 8, 255);
  ExtraChooserButton(button, r->PageFields[0], &kChooser);
  CreateLabelAt(form, 17, 11, HTML_MIMETYP);
  r->PageFields[1] = CreateTextAt(form, 24, 38, 11, 0);
  r->PageFlags[SHOW_TOGGLE] = CreateToggleAt(form, 1, 14, HTML_SHOW_SOURCE, False);
  r->PageFlags[USEI_TOGGLE] = CreateToggleAt(form, 22, 29, HTML_USE_INTERNAL, False);
  r->PageFlags[REWI_TOGGLE] = CreateToggleAt(form, 22, 31, HTML_RESIZE_WIDTH, False);
  r->PageFlags[REHI_TOGGLE] = CreateToggleAt(form, 22, 33, HTML_RESIZE_HEIGHT, False);

  // `m->widget` is the page's OK button here, whereas in SetWidget the same member is the live
  // view.
  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  /* Return: identifier, MIME type, OK. */
  if (r->IdField) XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), r->PageFields[1]);
  if (m->widget) XtAddCallback(r->PageFields[1], XmNactivateCallback, HostSetFocusCb(), m->widget);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets_New.html#4008"));

  // Any other purpose leaves the fields empty and the toggles off, as they were created.
  switch (HostGetCommand()) {
    case PURPOSE_NEW:
      PageShowNewNames(r, w, "XmHtml");
      XmToggleButtonSetState(r->PageFlags[USEI_TOGGLE], True, False);
      break;
    case PURPOSE_EDIT: {
      // The words stand in the order of the toggle slots, since the loop uses one index for both:
      // i = 2 is REWI_TOGGLE and XMHTML_REWI_WORD.
      const int words[4] = {XMHTML_SHOW_WORD, XMHTML_USEI_WORD, XMHTML_REWI_WORD,
                            XMHTML_REHI_WORD};
      // The last argument False sets the toggle without calling its value-changed callbacks.
      for (int i = 0; i < 4; i++)
        XmToggleButtonSetState(r->PageFlags[i], PayloadInt(w, words[i]) ? True : False, False);
      PageShowText(r->PageFields[1], MimeType(w));
      PageShowText(r->PageFields[0], Source(w));
      PageShowText(r->ResNameField, w->ResName);
      break;
    }
    default:
      break;
  }
  return 1;
}

/* The size switches and the fixed size; the document is not reloaded. */
int SetWidget(WidRec *w, MsgRec *m) {
  // Takes the switches from the page and not from the record, so they apply whether or not SetData
  // has run; the fixed sizes do come from the record.
  Widget live = m ? m->widget : nullptr;
  // A missing page or a view already destroyed counts as done and still answers 1.
  if (!m || !m->page || !IsLiveWidget(live, AT)) return 1;
  AttrDialogRec *r = m->page;
  bool width = PageToggleState(r->PageFlags[REWI_TOGGLE]);
  bool height = PageToggleState(r->PageFlags[REHI_TOGGLE]);
  std::vector<Arg> args;
  TypeAddArg(args, XmNresizeHeight, height ? True : False);
  TypeAddArg(args, XmNresizeWidth, width ? True : False);
  // A fixed size is set only for a direction that does not size itself. With "Resize width" on and
  // "Resize height" off, the height is set and the width is left to the view.
  if (!width) TypeAddArg(args, XmNwidth, Width(w));
  if (!height) TypeAddArg(args, XmNheight, Height(w));
  XtSetValues(live, args.data(), static_cast<Cardinal>(args.size()));
  return 1;
}

// Copies the whole page into the record. An emptied field replaces the stored text too, so nothing
// of the earlier value remains.
int SetData(WidRec *w, MsgRec *m) {
  if (!m || !m->page) return 1;
  AttrDialogRec *r = m->page;
  SetPayloadInt(w, XMHTML_SHOW_WORD, PageToggleState(r->PageFlags[SHOW_TOGGLE]));
  SetPayloadInt(w, XMHTML_USEI_WORD, PageToggleState(r->PageFlags[USEI_TOGGLE]));
  SetPayloadInt(w, XMHTML_REWI_WORD, PageToggleState(r->PageFlags[REWI_TOGGLE]));
  SetPayloadInt(w, XMHTML_REHI_WORD, PageToggleState(r->PageFlags[REHI_TOGGLE]));
  SetPayloadText(w, XMHTML_SOURCE_WORD, PageFieldText(r->PageFields[0]));
  SetPayloadText(w, XMHTML_MIMETYP_WORD, PageFieldText(r->PageFields[1]));
  return 1;
}

/* ---- generated code ----------------------------------------------------- */

/* The program reads the document when it creates the view and, following
   its links itself, changes to the document's directory when the name has
   one. */
void GenerateLoadFile(FILE *f, WidRec *w) {
  // Converted once for use inside a C string literal and then written into the generated code in
  // up to two places.
  std::string source = CStringLiteralText(Source(w));
  WriteCode(f, "  \n  /* LOAD FILE */\n");
  WriteCode(f, "  {\n");
  WriteCode(f, "    int errno;\n    char *value;\n\n");
  // The braces written around this keep `value` local to the block, while `args` and `n` belong to
  // the surrounding generated function. The value argument is added only if the program could read
  // the file.
  WriteCode(f, "    value = QHtmlLoadFile(\"%s\", &errno);\n", source.c_str());
  WriteCode(f, "    if (value){\n");
  // Written inside the test of `value`, so the program changes its directory only after the
  // document has been read.
  if (PayloadInt(w, XMHTML_USEI_WORD)) {
    WriteCode(f, "      QEnterPathOf(\"%s\");\n", source.c_str());
  }
  WriteCode(f, "      XtSetArg(args[n], XmNvalue, value); n++;\n");
  WriteCode(f, "    }\n");
  WriteCode(f, "  }\n");
}

// Writes the arguments first, then the creation call that uses them, then what needs the finished
// widget.
int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  if (PayloadInt(w, XMHTML_REWI_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNresizeWidth, TRUE); n++;\n");
  if (PayloadInt(w, XMHTML_REHI_WORD))
    WriteCode(f, "  XtSetArg(args[n], XmNresizeHeight, TRUE); n++;\n");
  // A file name is enough here: the program loads the document even if the preview does not show
  // it.
  if (TypeTextSet(Source(w))) GenerateLoadFile(f, w);
  /* The view's pictures are read as the builder's views read them. */
  WriteCode(f, "  XtSetArg(args[n], XmNimageProc, QHtmlImageProc); n++;\n");
  // The resource-editor settings come after the type's own arguments, the same order the preview
  // uses in TypeCreateWithResources.
  GenerateResourceCode(f, w);
  const char *id = w->ID ? w->ID : "";
  WriteCode(f, "  %s = XmCreateHTML(%s, %s\"%s\", args, n);\n", id, TypeParentVariable(w), NameCast(),
            CStringLiteralText(w->ResName).c_str());
  WriteCode(f, "  XtManageChild(%s);\n\n", id);
  // The link callback goes in only with "Use internal", the same flag that makes GenerateLoadFile
  // write the change of directory.
  if (PayloadInt(w, XMHTML_USEI_WORD))
    WriteCode(f,
              "  XtAddCallback(%s, XmNactivateCallback,  (XtCallbackProc) QHtmlActivateCallback, "
              "(XtPointer)NULL);\n",
              id);
  return 1;
}

// The entries are matched by position. The null one belongs to no function of this module;
// MSG_SET_WIDGET is answered before the dispatch.
const ExtraHandlers kHandlers = {WT_XMHTML, New,     CreateBare, AddFull, AddDialog,
                                 nullptr,   SetData, Generate,   &kTables};

}  // namespace

// Reads the picture and reports one that was left out. Reason 2 is reported as too large and 3 as
// not a picture; any other reason except 0 is tried as "not a plain file", first under the path
// and, if that reports nothing, under the name the document gave.
XmImageInfo *XmhtmlReadImage(Widget view, const char *path, const char *src) {
  int leftOut = 0;
  XmImageInfo *image = QHtmlReadImage(view, path, src, &leftOut);
  if (leftOut == 2 || leftOut == 3)
    ReportPictureLeftOut(
        path, leftOut == 2 ? quonpicture::Verdict::kTooLarge : quonpicture::Verdict::kNotPicture);
  else if (leftOut && !ReportPictureNotPlain(path))
    ReportPictureNotPlain(src);
  return image;
}

const PayloadTable kXmhtmlPayload = {"xmhtml", XMHTML_WORDS, kXmhtmlFields,
                                     PayloadFieldCount(kXmhtmlFields)};

/* The call-data answers follow the callback the message names; save,
   load, copy and free go through the payload table (base handler). */
int XmhtmlClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  // A message without a record answers 0, so the functions behind this point can use `w` without
  // testing it.
  if (!w) return 0;
  if (msg == MSG_SET_WIDGET) return SetWidget(w, m);
  bool handled = false;
  // `handled` is needed beside the answer, because an answer of 0 could not otherwise be told from
  // a message that was not meant for the call-data table.
  int answer = ExtraCallDataAnswer(ExtraCallDataFor(CallDataTable(), m), msg, m, &handled);
  return handled ? answer : ExtraDispatch(kHandlers, msg, parent, w, m);
}
