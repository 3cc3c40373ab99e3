/*
 * Checks the small dialog pictures in the main window's dialog row, from their geometry and pixels
 * to their mouse presses and removal. Tests open a project, build dialog records by hand, and call
 * the thumbnail functions and callbacks directly. A thumbnail's widgets exist as soon as it is
 * created, but its picture is drawn only on exposure. So a test must pump events until
 * ThumbPicture is set before it reads pixels or the pixmap's size. Expected sizes follow from the
 * dialog's size divided by the scale factor, plus a fixed border.
 */
#include "shell/thumbnails.h"

#include "foundation/dbg.h"
#include "shell/dlgoptions.h"
#include "shell/mainwindow.h"
#include "mainparts.h"

#include <Xm/Scale.h>
#include <Xm/XQuon.h>
#include <cstring>
#include <string>

namespace {

using quontest::Pump;

// Right and Bottom are edges, not sizes, in unscaled dialog coordinates. Owner must name the
// container, since nothing else here ties the widget to it. The ID joins type and left edge, for
// example w501_8, so two widgets alike in both would share an ID.
WidRec *Widget_(CtRec *ct, int typ, int l, int t, int r, int b) {
  WidRec *w = NewWidget(nullptr);
  w->Typ = typ;
  w->Owner = ct;
  w->Left = l;
  w->Top = t;
  w->Right = r;
  w->Bottom = b;
  w->ID = DbgStrdup(("w" + std::to_string(typ) + "_" + std::to_string(l)).c_str(), __FILE__,
                    __LINE__);
  AddWidget(w);
  return w;
}

class Thumbnails : public quontest::MainParts {
 protected:
  // A 400 x 300 dialog with a menu bar, a scrolled list, a text field, a
  // separator, a label and a push button; the root container 400 x 300.
  DlgRec *Dialog(const char *name = "Demo", uint16_t w = 400, uint16_t h = 300) {
    DlgRec *dlg = NewDialog(name);
    // The title is a heap copy because a test frees it with DbgFree and puts another in its place.
    dlg->Title = DbgStrdup(name, __FILE__, __LINE__);
    dlg->Width = w;
    dlg->Height = h;
    CtRec *ct = NewContainer();
    ct->Self = NewWidget(nullptr);
    ct->Self->Typ = 1003;
    ct->Self->Owner = ct;
    ct->Self->Right = w;
    ct->Self->Bottom = h;
    ct->Frame = NewWidget(nullptr);
    ct->Frame->Typ = 24;
    ct->Frame->Owner = ct;
    dlg->Containers = ct;
    AddDialog(dlg);
    return dlg;
  }
  Pixel Colour(const char *name) { return QGetPixel(const_cast<char *>(name), root_); }
  // The pixels of the dialog's rendered picture.
  XImage *Picture(DlgRec *dlg, unsigned w, unsigned h) {
    // The rectangle must lie within the pixmap, or the X server answers with BadMatch. The caller
    // frees the image with XDestroyImage.
    return XGetImage(XtDisplay(root_), dlg->ThumbPicture, 0, 0, w, h, AllPlanes, ZPixmap);
  }
  // Looked up afresh at each call, since a change of scale may replace the widgets below Thumb.
  Widget Button(DlgRec *dlg) { return XtNameToWidget(dlg->Thumb, "DButton"); }
};

TEST_F(Thumbnails, SizesAndPictureAtScaleFour) {
  Project();
  DlgRec *dlg = Dialog();
  CtRec *ct = dlg->Containers;
  Widget_(ct, 501, 8, 40, 108, 140);
  Widget_(ct, 4, 200, 40, 300, 80);
  Widget_(ct, 7, 200, 120, 300, 124);
  Widget_(ct, 3, 200, 200, 300, 240);
  Widget_(ct, 1, 8, 200, 108, 240);
  dlg->MenuBar = DBG_NEW(MenuRec);
  CreateDialogThumbnail(dlg);
  ASSERT_NE(dlg->Thumb, nullptr);
  EXPECT_STREQ(XtName(dlg->Thumb), "PreviewForm");
  EXPECT_EQ(XtParent(dlg->Thumb), GetDialogRow());
  Pump();
  // At factor 4 the picture is 400/4 = 100 by 300/4 = 75. The button adds 8 each way, giving 108 x
  // 83, and the form is 30 taller, 113, as it also holds the label.
  EXPECT_EQ(quontest::GetIntResource(dlg->Thumb, XmNwidth, sizeof(Dimension)), 108);
  EXPECT_EQ(quontest::GetIntResource(dlg->Thumb, XmNheight, sizeof(Dimension)), 113);
  Widget button = Button(dlg);
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(quontest::GetIntResource(button, XmNwidth, sizeof(Dimension)), 108);
  EXPECT_EQ(quontest::GetIntResource(button, XmNheight, sizeof(Dimension)), 83);
  EXPECT_EQ(quontest::GetLabelText(XtNameToWidget(dlg->Thumb, "label")), "Demo");
  ASSERT_TRUE(quontest::PumpUntil([&] { return dlg->ThumbPicture != 0; }));
  XImage *img = Picture(dlg, 100, 75);
  ASSERT_NE(img, nullptr);
  // The last pixel of the 100 x 75 picture, clear of the widgets, shows the dialog's background.
  EXPECT_EQ(XGetPixel(img, 99, 74), Colour("gray77"));
  // The menu bar band: 6 rows of gray65 with a black line below.
  EXPECT_EQ(XGetPixel(img, 50, 2), Colour("gray65"));
  EXPECT_EQ(XGetPixel(img, 50, 6), Colour("black"));
  // Scrolled list (2,10)-(27,35): light grey, sunken edges.
  EXPECT_EQ(XGetPixel(img, 10, 20), Colour("gray82"));
  EXPECT_EQ(XGetPixel(img, 10, 10), Colour("black"));
  EXPECT_EQ(XGetPixel(img, 10, 35), Colour("white"));
  // Text field (50,10)-(75,20): white, black top and left, gray82 bottom.
  EXPECT_EQ(XGetPixel(img, 60, 15), Colour("white"));
  EXPECT_EQ(XGetPixel(img, 60, 10), Colour("black"));
  EXPECT_EQ(XGetPixel(img, 50, 15), Colour("black"));
  EXPECT_EQ(XGetPixel(img, 60, 20), Colour("gray82"));
  // Separator and label: plain gray65.
  EXPECT_EQ(XGetPixel(img, 60, 30), Colour("gray65"));
  // The label covers (50,50)-(75,60). Its inside and its left edge have the same colour, which
  // shows that no frame is drawn, unlike the text field.
  EXPECT_EQ(XGetPixel(img, 60, 55), Colour("gray65"));
  EXPECT_EQ(XGetPixel(img, 50, 55), Colour("gray65"));
  // Push button (2,50)-(27,60): raised.
  EXPECT_EQ(XGetPixel(img, 10, 50), Colour("white"));
  EXPECT_EQ(XGetPixel(img, 10, 60), Colour("black"));
  XDestroyImage(img);
  Pixmap shown = 0;
  XtVaGetValues(button, XmNlabelPixmap, &shown, nullptr);
  EXPECT_EQ(shown, dlg->ThumbPicture);
}

TEST_F(Thumbnails, ScaleRebuildsInOrderAndIsStored) {
  PrjRec *prj = Project();
  DlgRec *a = Dialog("A");
  DlgRec *b = Dialog("B", 0, 0);  // drawn as 500 x 500
  CreateDialogThumbnail(a);
  CreateDialogThumbnail(b);
  Pump();
  // 500/4 = 125, plus 8.
  EXPECT_EQ(quontest::GetIntResource(Button(b), XmNwidth, sizeof(Dimension)), 133);
  XmScaleCallbackStruct cbs = {};
  cbs.value = 8;
  ThumbScaleCb(GetThumbScale(), nullptr, &cbs);
  Pump();
  EXPECT_EQ(prj->Options->ScaleFactor, 8);
  EXPECT_EQ(GetThumbScaleFactor(), 8);
  // 400/8 + 8 = 58. Divisions drop the fraction: 300/8 gives 37, plus 8 is 45, and 500/8 gives 62,
  // plus 8 is 70.
  EXPECT_EQ(quontest::GetIntResource(Button(a), XmNwidth, sizeof(Dimension)), 58);
  EXPECT_EQ(quontest::GetIntResource(Button(a), XmNheight, sizeof(Dimension)), 45);
  EXPECT_EQ(quontest::GetIntResource(Button(b), XmNwidth, sizeof(Dimension)), 70);
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(GetDialogRow(), XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  std::vector<Widget> live;
  // Xt destroys in two phases, so a widget already marked being_destroyed can still stand in its
  // parent's child list. Counting it would spoil both the number and the order.
  for (Cardinal i = 0; i < n; ++i)
    if (!kids[i]->core.being_destroyed) live.push_back(kids[i]);
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0], a->Thumb);
  EXPECT_EQ(live[1], b->Thumb);
  ASSERT_TRUE(quontest::PumpUntil([&] { return a->ThumbPicture != 0; }));
  Window root;
  int x, y;
  unsigned w, h, bw, depth;
  XGetGeometry(XtDisplay(root_), a->ThumbPicture, &root, &x, &y, &w, &h, &bw, &depth);
  // The pixmap itself has the bare scaled size, without the button's extra 8.
  EXPECT_EQ(w, 50u);
  EXPECT_EQ(h, 37u);
}

TEST_F(Thumbnails, DamagedScaleAndTinyDialogsStillDraw) {
  PrjRec *prj = Project();
  prj->Options->ScaleFactor = 0;  // as a damaged project file may give
  DlgRec *dlg = Dialog("Tiny", 3, 2);
  CreateDialogThumbnail(dlg);
  ASSERT_TRUE(quontest::PumpUntil([&] { return dlg->ThumbPicture != 0; }));
  // A width of 3 scales to 0, which leaves only the border of 8. The picture must exist all the
  // same, though X refuses a pixmap with a zero side.
  EXPECT_EQ(quontest::GetIntResource(Button(dlg), XmNwidth, sizeof(Dimension)), 8);
}

TEST_F(Thumbnails, PressMakesTheDialogCurrentAndOpens) {
  Project();
  DlgRec *a = Dialog("A");
  DlgRec *b = Dialog("B");
  CreateDialogThumbnail(a);
  CreateDialogThumbnail(b);
  Pump();
  XEvent ev = {};
  ev.type = ButtonPress;
  ev.xbutton.button = Button2;
  // The dialog reaches the callback as client data, and the event carries only its type and
  // button.
  ThumbnailPressCb(Button(b), b, &ev, nullptr);
  EXPECT_EQ(GetCurrentDialog(), b);
  ASSERT_NE(GetDialogOptionsShell(), nullptr);
  // Closing the options and making the main window sensitive lets the second press start afresh.
  // It names the other dialog, so a current dialog left from the first press cannot satisfy the
  // check.
  DialogOptions_Close();
  SetMainWindowSensitive();
  ev.xbutton.button = Button1;
  ThumbnailPressCb(Button(a), a, &ev, nullptr);
  EXPECT_EQ(GetCurrentDialog(), a);
}

TEST_F(Thumbnails, RelabelAndDestroy) {
  Project();
  DlgRec *dlg = Dialog("A");
  CreateDialogThumbnail(dlg);
  DbgFree(dlg->Title, __FILE__, __LINE__);
  dlg->Title = DbgStrdup("Renamed", __FILE__, __LINE__);
  // Changing Title alone does not touch the label widget; this call carries the new text over.
  RelabelDialogThumbnail(dlg);
  EXPECT_EQ(quontest::GetLabelText(XtNameToWidget(dlg->Thumb, "label")), "Renamed");
  ASSERT_TRUE(quontest::PumpUntil([&] { return dlg->ThumbPicture != 0; }));
  // The field is checked before events are pumped again, as the redraw would set it anew.
  DropThumbnailPicture(dlg);
  EXPECT_EQ(dlg->ThumbPicture, 0u);
  // The next exposure draws it again.
  ASSERT_TRUE(quontest::PumpUntil([&] { return dlg->ThumbPicture != 0; }));
  DestroyDialogThumbnail(dlg);
  EXPECT_EQ(dlg->Thumb, nullptr);
  EXPECT_EQ(dlg->ThumbPicture, 0u);
  DestroyDialogThumbnail(dlg);  // nothing left to destroy
}

// Without the installation's bitmap a thumbnail still has its button.
class ThumbnailsWithoutBitmap : public Thumbnails {
 protected:
  // The directory is a member, so it exists before SetUp runs and can ask for the path.
  std::string InstallDir() override { return empty_.Path(); }
  quontest::TempDir empty_;
};

TEST_F(ThumbnailsWithoutBitmap, ButtonStandsIn) {
  Project();
  DlgRec *dlg = Dialog();
  // Output during creation is captured to keep it out of the test log, and its text is not
  // checked.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  CreateDialogThumbnail(dlg);
  testing::internal::GetCapturedStdout();
  testing::internal::GetCapturedStderr();
  Widget button = Button(dlg);
  ASSERT_NE(button, nullptr);
  // The width is the same 400/4 + 8 as with the bitmap present.
  EXPECT_EQ(quontest::GetIntResource(button, XmNwidth, sizeof(Dimension)), 108);
  ASSERT_TRUE(quontest::PumpUntil([&] { return dlg->ThumbPicture != 0; }));
}

}  // namespace
