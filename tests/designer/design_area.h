// The design area on the private Xvfb: a dialog with a static root form
// (grid 10) of 400 x 300 whose live preview is built in a shell of its own,
// driven by real pointer input (XTEST), and helpers that compare model edges
// with live geometry.
#pragma once
#include "designer/disp.h"
#include "designer/dispint.h"
#include "designer/visdialog.h"
#include "model/destroy.h"
#include "model/geometry.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "support/xtest.h"
#include "types/manager.h"
#include "types/payload.h"
#include "types/static.h"
#include <X11/Shell.h>
#include <X11/extensions/XTest.h>

#include <ostream>
#include <utility>
#include <vector>

namespace designarea {

using namespace treetest;

struct Rect {
  int l, t, r, b;
  bool operator==(const Rect &o) const { return l == o.l && t == o.t && r == o.r && b == o.b; }
};

inline std::ostream &operator<<(std::ostream &os, const Rect &r) {
  return os << "(" << r.l << "," << r.t << "," << r.r << "," << r.b << ")";
}

inline Rect Edges(WidRec *w) {
  return {GetWidgetLeft(w), GetWidgetTop(w), GetWidgetRight(w), GetWidgetBottom(w)};
}

/* The live widget's geometry as a rectangle in its parent's window. */
inline Rect LiveRect(Widget w) {
  quontest::Geometry g = quontest::WindowGeometry(w);
  return {g.x, g.y, g.x + static_cast<int>(g.width), g.y + static_cast<int>(g.height)};
}

/* A point of one widget's window in another's. */
inline std::pair<int, int> Translate(Widget from, int x, int y, Widget to) {
  int tx = 0, ty = 0;
  Window child = 0;
  XTranslateCoordinates(XtDisplay(from), XtWindow(from), XtWindow(to), x, y, &tx, &ty, &child);
  return {tx, ty};
}

/* The pixel of a widget's window at a point. */
inline unsigned long PixelAt(Widget w, int x, int y) {
  XImage *image = XGetImage(XtDisplay(w), XtWindow(w), x, y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return ~0UL;
  unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return pixel;
}

/* A dialog with a static root form (grid 10) of 400 x 300 whose live
   preview is built in a shell of its own, as the designer shows it. */
class Design : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    prj = Prj();
    dlg = Append(&prj->Dialogs, Dlg("Main"));
    root = Append(&dlg->Containers, Form("form1", WT_STATIC, 0, 0, 400, 300));
    SetCurrentProject(prj);
    SetCurrentDialog(dlg);
    ASSERT_EQ(1, DispInit(0));
    /* The pointer starts outside every window of the test. */
    XTestFakeMotionEvent(quontest::Dpy(), DefaultScreen(quontest::Dpy()), 1200, 1000, CurrentTime);
    quontest::Pump();
  }
  void TearDown() override {
    if (DispState() && DispState()->busy) quontest::ButtonUp(1);
    DispClearUndo();
    if (shell) XtDestroyWidget(shell);
    quontest::Pump();
    SetCurrentDialog(nullptr);
    SetCurrentProject(nullptr);
    FreeProject(prj);
    DispFree();
    XTest::TearDown();
  }

  CtRec *Form(const char *id, int typ, int left, int top, int right, int bottom) {
    CtRec *ct = Ct(id, typ, left, top, right, bottom);
    ClassMessage(MSG_NEW, nullptr, ct->Frame, nullptr);
    ClassMessage(MSG_NEW, nullptr, ct->Self, nullptr);
    return ct;
  }
  WidRec *Button(CtRec *ct, const char *id, Rect r) {
    WidRec *w = Put(ct, W(id, WT_PUSH));
    w->Left = r.l;
    w->Top = r.t;
    w->Right = r.r;
    w->Bottom = r.b;
    SetPayloadText(w, 1, S(id));
    return w;
  }
  /* Builds the preview at 40,40 on the screen and waits until it shows. */
  void Show() {
    shell = XtVaAppCreateShell("UserDialog", "Quon", topLevelShellWidgetClass, quontest::Dpy(),
                               XmNx, 40, XmNy, 40, nullptr);
    ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, shell, root->Self, nullptr));
    if (!XtIsManaged(root->Frame->Live)) XtManageChild(root->Frame->Live);
    VisAddCrossingHandlers(root->Self->Live);
    XtRealizeWidget(shell);
    ASSERT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(root->Self->Live); }));
  }
  Widget Area(CtRec *ct) { return ct->Self->Live; }
  /* Button 1 pressed at a point of a widget, dragged through the points of
     another (each relative to that widget's window) and released. */
  void Drag(Widget from, int x, int y, Widget over, std::vector<std::pair<int, int>> path) {
    quontest::PointerTo(from, x, y);
    quontest::ButtonDown(1);
    for (auto [px, py] : path) quontest::PointerTo(over, px, py);
    quontest::ButtonUp(1);
  }

  PrjRec *prj = nullptr;
  DlgRec *dlg = nullptr;
  CtRec *root = nullptr;
  Widget shell = nullptr;
};

}  // namespace designarea
