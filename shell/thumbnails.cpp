/*
 * Draws small pictures of the current project's dialogs as buttons in the main window's dialog
 * row, and opens the designer, the options or the documentation for the one pressed. Creating a
 * thumbnail makes only the widgets; the picture is drawn into a pixmap on the first expose and
 * kept in the dialog record, so later exposes reuse it until it is freed. A changed dialog needs
 * its picture dropped, and a changed scale rebuilds the thumbnails. Event handlers find the dialog
 * by comparing the button's parent form with each record's Thumb, so that field has to stay in
 * step with the widgets.
 */
#include "shell/thumbnails.h"

#include "designer/editor.h"
#include "designer/vis.h"
#include "foundation/menukit.h"
#include "model/geometry.h"
#include "model/project.h"
#include "model/records.h"
#include "shell/dlgoptions.h"
#include "shell/mainwindow.h"

#include <Xm/DrawnB.h>
#include <Xm/Form.h>
#include <Xm/Label.h>
#include <Xm/Scale.h>
#include <Xm/XQuon.h>
#include <cstdint>

namespace {

/* Drawing state shared by all thumbnails, made on first use. */
Display *g_dpy = nullptr;
GC g_gc = nullptr;

/* Where a thumbnail press sends the dialog's documentation. */
enum { kDialogDokuKind = 16 };

/* Nominal size of a dialog side: 0 is drawn as 500. */
int Side(uint16_t value) { return value ? value : 500; }

XmString TitleString(DlgRec *dlg) {
  return XmStringCreate(const_cast<char *>(dlg->Title ? dlg->Title : ""),
                        const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
}

/* The dialog of the current project whose thumbnail holds the widget. The
   dialog is looked up rather than kept, since an undo step may put a copy
   in the place of the record the thumbnail was made for. */
DlgRec *DialogOfThumbnail(Widget button) {
  PrjRec *prj = GetCurrentProject();
  Widget form = button ? XtParent(button) : nullptr;
  if (!prj || !form) return nullptr;
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next)
    if (dlg->Thumb == form) return dlg;
  return nullptr;
}

// The colour stays in the shared graphics context until the next call, so a step that draws must
// set its own first. g_dpy and g_gc must already exist, which DrawThumbnail sees to.
void SetColour(const char *name, Widget w) {
  XSetForeground(g_dpy, g_gc, QGetPixel(const_cast<char *>(name), w));
}

/* Sum of the left and top edges of the container and the containers
   around it, the dialog's root container left out. */
void ContainerOffset(CtRec *ct, int *x, int *y) {
  int16_t sx = 0, sy = 0;
  for (; ct && ct->Parent; ct = ct->Parent) {
    sx = static_cast<int16_t>(sx + GetWidgetLeft(ct->Self));
    sy = static_cast<int16_t>(sy + GetWidgetTop(ct->Self));
  }
  *x = sx;
  *y = sy;
}

void DrawThumbWidget(WidRec *w, int s, Pixmap picture, Widget button) {
  int ox = 0, oy = 0;
  ContainerOffset(w->Owner, &ox, &oy);
  // Offset and edge are divided separately: with s 4, an offset of 7 and a left edge of 7 give 1 +
  // 1 = 2, not 14 / 4 = 3. The frames in DrawThumbContainers round the same way, which keeps
  // widgets and frames consistent.
  ox /= s;
  oy /= s;
  int l = GetWidgetLeft(w) / s + ox, t = GetWidgetTop(w) / s + oy;
  int r = GetWidgetRight(w) / s + ox, b = GetWidgetBottom(w) / s + oy;
  const char *fill = "gray65";
  switch (w->Typ) {
    case 2: case 501: case 502: fill = "gray82"; break;
    case 4: case 503: fill = "white"; break;
    default: break;
  }
  SetColour(fill, button);
  if (r > l && b > t)
    XFillRectangle(g_dpy, picture, g_gc, l, t, static_cast<unsigned>(r - l),
                   static_cast<unsigned>(b - t));
  const char *first = nullptr, *second = nullptr;
  // The first colour goes to the top and left edges, the second to the bottom and right ones:
  // white over black looks raised, the reverse sunken. Type 7 gets a single line along its top
  // instead, and types not listed keep the bare fill.
  switch (w->Typ) {
    case 1: case 10: case 19: case 20: case 21: first = "white"; second = "black"; break;
    case 501: case 502: first = "black"; second = "white"; break;
    case 2: case 4: case 503: first = "black"; second = "gray82"; break;
    case 7:
      SetColour("gray65", button);
      XDrawLine(g_dpy, picture, g_gc, l, t, r, t);
      return;
    default: return;
  }
  SetColour(first, button);
  XDrawLine(g_dpy, picture, g_gc, l, t, r, t);
  XDrawLine(g_dpy, picture, g_gc, l, t, l, b);
  SetColour(second, button);
  XDrawLine(g_dpy, picture, g_gc, l, b, r, b);
  XDrawLine(g_dpy, picture, g_gc, r, t, r, b);
}

void DrawThumbContainers(CtRec *list, int s, Pixmap picture, Widget button) {
  for (CtRec *ct = list; ct; ct = ct->Next) {
    // Own widgets come first, then nested containers, then this frame, so the frame lies over its
    // contents. A container without Self has no edges to draw from and gets no frame.
    for (WidRec *w = ct->Widgets; w; w = w->Next) DrawThumbWidget(w, s, picture, button);
    DrawThumbContainers(ct->Subs, s, picture, button);
    if (!ct->ShowFrame || !ct->Self) continue;
    int ox = 0, oy = 0;
    ContainerOffset(ct->Parent, &ox, &oy);
    ox /= s;
    oy /= s;
    int l = GetWidgetLeft(ct->Self) / s, t = GetWidgetTop(ct->Self) / s;
    int r = GetWidgetRight(ct->Self) / s, b = GetWidgetBottom(ct->Self) / s;
    SetColour("black", button);
    if (r > l && b > t)
      XDrawRectangle(g_dpy, picture, g_gc, l + ox, t + oy, static_cast<unsigned>(r - l),
                     static_cast<unsigned>(b - t));
  }
}

void RenderThumbnail(DlgRec *dlg, Widget button, int s) {
  /* A side below the scale still gets a picture of one pixel. */
  int pw = Side(dlg->Width) / s, ph = Side(dlg->Height) / s;
  if (pw < 1) pw = 1;
  if (ph < 1) ph = 1;
  // An existing picture is reused as it is, whatever s and the dialog's size are now; code that
  // changes either must free it first.
  if (!dlg->ThumbPicture) {
    Screen *screen = XtScreen(button);
    Pixmap picture = XCreatePixmap(g_dpy, RootWindowOfScreen(screen), static_cast<unsigned>(pw),
                                   static_cast<unsigned>(ph), DefaultDepthOfScreen(screen));
    SetColour("gray77", button);
    XFillRectangle(g_dpy, picture, g_gc, 0, 0, static_cast<unsigned>(pw),
                   static_cast<unsigned>(ph));
    DrawThumbContainers(dlg->Containers, s, picture, button);
    if (dlg->MenuBar) {
      // Drawn after the containers, so the band covers what lies beneath it. At scale 4 it is 26 /
      // 4 = 6 pixels high with the black line at y 6; at 16 it is 1 pixel.
      int band = 26 / s;
      SetColour("gray65", button);
      if (band > 0)
        XFillRectangle(g_dpy, picture, g_gc, 0, 0, static_cast<unsigned>(pw),
                       static_cast<unsigned>(band));
      SetColour("black", button);
      XDrawLine(g_dpy, picture, g_gc, 0, band, pw, band);
    }
    dlg->ThumbPicture = picture;
  }
  XtVaSetValues(button, XmNlabelType, XmPIXMAP, XmNlabelPixmap, dlg->ThumbPicture, nullptr);
}

/* The drawn button of a thumbnail. Without the installation's bitmap the
   same button is made here, so that the handlers always have one. */
Widget CreateThumbButton(Widget form, DlgRec *dlg, int w, int h) {
  Widget button = CoCreateDrawnButton(form, w, h, "quon.bmp", GetInstallDir(), dlg->Title);
  if (button) return button;
  XmString text = TitleString(dlg);
  button = XtVaCreateManagedWidget(
      "DButton", xmDrawnButtonWidgetClass, form, XmNheight, static_cast<Dimension>(h),
      XmNpushButtonEnabled, True, XmNrecomputeSize, False, XmNlabelString, text,
      XmNshadowType, XmSHADOW_ETCHED_OUT, nullptr);
  XmStringFree(text);
  return button;
}

void FreeThumbPicture(DlgRec *dlg) {
  if (dlg->ThumbPicture && g_dpy) XFreePixmap(g_dpy, dlg->ThumbPicture);
  dlg->ThumbPicture = 0;
}

/* The thumbnail form went with its window (the main window closed): the
   dialog forgets it. */
void ThumbnailGoneCb(Widget form, XtPointer, XtPointer) {
  PrjRec *prj = GetCurrentProject();
  if (!prj) return;
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next)
    if (dlg->Thumb == form) dlg->Thumb = nullptr;
}

}  // namespace

int GetThumbScaleFactor(void) {
  PrjRec *prj = GetCurrentProject();
  int s = prj && prj->Options ? prj->Options->ScaleFactor : 4;
  /* A factor outside the scale's range (a damaged project file) draws at
     the default rather than dividing by it. */
  return s >= 2 && s <= 16 ? s : 4;
}

void CreateDialogThumbnail(DlgRec *dlg) {
  Widget row = GetDialogRow();
  if (!dlg || !row || !GetCurrentProject()) return;
  int s = GetThumbScaleFactor();
  // Picture size plus 8: a width of 0 counts as 500, so scale 4 gives 125 + 8 = 133. The form is
  // 30 higher than the button, which leaves room for the title label.
  Dimension w = static_cast<Dimension>(Side(dlg->Width) / s + 8);
  Dimension h = static_cast<Dimension>(Side(dlg->Height) / s + 8);
  Arg args[2];
  XtSetArg(args[0], XmNwidth, w);
  XtSetArg(args[1], XmNheight, static_cast<Dimension>(h + 30));
  Widget form = XmCreateForm(row, const_cast<char *>("PreviewForm"), args, 2);
  dlg->Thumb = form;
  XtAddCallback(form, XmNdestroyCallback, ThumbnailGoneCb, nullptr);
  Widget button = CreateThumbButton(form, dlg, w, h);
  XtVaSetValues(button, XmNwidth, w, XmNheight, h, nullptr);
  XmString title = TitleString(dlg);
  Widget label = XtVaCreateWidget("label", xmLabelWidgetClass, form, XmNlabelString, title,
                                  XmNleftAttachment, XmATTACH_FORM, XmNtopAttachment,
                                  XmATTACH_WIDGET, XmNtopWidget, button, nullptr);
  XmStringFree(title);
  XtManageChild(label);
  XtManageChild(form);
  // Both handlers are registered with dlg but ignore it and look the dialog up through the form,
  // so a record put in its place later is still found.
  XtAddEventHandler(button, ButtonPressMask, False, ThumbnailPressCb, dlg);
  XtAddEventHandler(button, ExposureMask, False, ThumbnailExposeCb, dlg);
  XtOverrideTranslations(button, XtParseTranslationTable("<Btn1Down>:   ArmAndActivate()"));
}

void RelabelDialogThumbnail(DlgRec *dlg) {
  if (!dlg || !dlg->Thumb) return;
  Widget label = XtNameToWidget(dlg->Thumb, "label");
  if (!label) return;
  XmString title = TitleString(dlg);
  XtVaSetValues(label, XmNlabelString, title, nullptr);
  XmStringFree(title);
}

void DestroyDialogThumbnail(DlgRec *dlg) {
  if (!dlg || !dlg->Thumb) return;
  Widget thumb = dlg->Thumb;
  dlg->Thumb = nullptr;
  XtRemoveCallback(thumb, XmNdestroyCallback, ThumbnailGoneCb, nullptr);
  XtDestroyWidget(thumb);
  FreeThumbPicture(dlg);
}

void DestroyDialogThumbnails(DlgRec *first) {
  for (DlgRec *dlg = first; dlg; dlg = dlg->Next) DestroyDialogThumbnail(dlg);
}

void DropThumbnailPicture(DlgRec *dlg) {
  if (!dlg) return;
  /* The button shows the title until it is drawn again. */
  if (dlg->Thumb) {
    if (Widget button = XtNameToWidget(dlg->Thumb, "DButton")) {
      // The label does not copy its pixmap, so the button is switched to text before
      // FreeThumbPicture frees it.
      XtVaSetValues(button, XmNlabelType, XmSTRING, nullptr);
      // A zero width and height clear the whole window, and True asks for an Expose event; that
      // leads through ThumbnailExposeCb to a new picture. Only a realized button has a window.
      if (XtIsRealized(button)) XClearArea(XtDisplay(button), XtWindow(button), 0, 0, 0, 0, True);
    }
  }
  FreeThumbPicture(dlg);
}

void SetThumbScaleValue(PrjRec *prj) {
  Widget scale = GetThumbScale();
  if (!prj || !prj->Options || !scale) return;
  int value = prj->Options->ScaleFactor;
  if (value >= 2 && value <= 16) XmScaleSetValue(scale, value);
}

void ThumbScaleCb(Widget, XtPointer, XtPointer call) {
  PrjRec *prj = GetCurrentProject();
  if (!prj || !prj->Options) return;
  DestroyDialogThumbnails(prj->Dialogs);
  auto *cbs = static_cast<XmScaleCallbackStruct *>(call);
  // The new factor must be stored before the loop, since CreateDialogThumbnail reads it back
  // through GetThumbScaleFactor. Without call data the thumbnails are rebuilt at the old factor.
  if (cbs) prj->Options->ScaleFactor = cbs->value;
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next) {
    // DestroyDialogThumbnail returns early for a dialog without a thumbnail, so a picture left
    // from the old scale is freed here; RenderThumbnail would otherwise reuse it.
    FreeThumbPicture(dlg);
    CreateDialogThumbnail(dlg);
  }
}

void ThumbnailPressCb(Widget button, XtPointer, XEvent *event, Boolean *) {
  DlgRec *dlg = DialogOfThumbnail(button);
  if (!dlg || !event || event->type != ButtonPress) return;
  SetCurrentDialog(dlg);
  switch (event->xbutton.button) {
    case Button1:
      SetMainWindowInsensitive();
      VisOpenDesigner(GetMainWindow(), dlg);
      break;
    case Button2:
      DialogOptions_Create(GetMainWindow(), dlg, 0);
      break;
    case Button3:
      EditCreate(GetMainWindow(), dlg->Name, nullptr, kDialogDokuKind, -1, EDIT_CONTEXT_DESIGNER);
      break;
    default:
      break;
  }
}

void ThumbnailExposeCb(Widget button, XtPointer, XEvent *event, Boolean *) {
  // A count above 0 means more Expose events of the same series follow; drawing waits for the last
  // one.
  if (!event || event->type != Expose || event->xexpose.count != 0) return;
  DlgRec *dlg = DialogOfThumbnail(button);
  if (dlg) DrawThumbnail(button, dlg);
}

void DrawThumbnail(Widget button, DlgRec *dlg) {
  if (!button || !dlg || !XtIsRealized(button)) return;
  // Made once, from the first button drawn, and shared from then on; creating it needs that
  // button's window, hence the test for a realized widget above.
  if (!g_gc) {
    g_dpy = XtDisplay(button);
    XGCValues values;
    values.foreground = QGetPixel(const_cast<char *>("white"), button);
    g_gc = XCreateGC(g_dpy, XtWindow(button), GCForeground, &values);
  }
  RenderThumbnail(dlg, button, GetThumbScaleFactor());
}
