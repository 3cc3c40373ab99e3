/*
 * Opens the version box, the product dialog and the warning about newer files over a main window,
 * and checks their texts, buttons and way of closing. Boxes are found by widget name, and events
 * are pumped between steps because Xt completes a destruction from the event loop. The warning is
 * provoked by saving a real project, overwriting the version fields of its header and loading it
 * again.
 */
#include "shell/infoboxes.h"

#include "foundation/dbg.h"
#include "model/saveload.h"
#include "shell/versionbox.h"
#include "mainparts.h"

#include <X11/IntrinsicP.h>
#include <Xm/MessageB.h>
#include <Xm/PushB.h>
#include <algorithm>
#include <string>

namespace {

using quontest::Pump;

class InfoBoxes : public quontest::MainParts {
 protected:
  void TearDown() override {
    // One test installs broken picture data for the whole process; without this reset it would
    // reach the tests that follow.
    SetInfoPictureData(nullptr);
    quontest::MainParts::TearDown();
  }
  /* Managed message boxes named messageBox1 over the main window. */
  std::vector<Widget> MessageBoxes() {
    std::vector<Widget> out;
    for (Widget box : Boxes(root_))
      if (strcmp(XtName(box), "messageBox1") == 0) out.push_back(box);
    return out;
  }
};

TEST_F(InfoBoxes, VersionBoxInBothLanguages) {
  Widget box = VersionBox_Create(root_);
  ASSERT_NE(box, nullptr);
  Pump();
  EXPECT_EQ(quontest::MessageText(box),
            "Quon - Bramwise\n\nVersion:  Quon V 3.0 Release 2.0\nDate:    15.12.1997");
  EXPECT_FALSE(XtIsManaged(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON)));
  EXPECT_FALSE(XtIsManaged(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON)));
  // GetIntResource is told the size of the resource: the dialog style is an unsigned char, the
  // shell width below a Dimension.
  EXPECT_EQ(quontest::GetIntResource(box, XmNdialogStyle, sizeof(unsigned char)),
            XmDIALOG_MODELESS);

  /* A second box beside the first; the main window stays usable. */
  SetLanguage(1);
  Widget second = VersionBox_Create(root_);
  Pump();
  EXPECT_NE(second, box);
  EXPECT_EQ(MessageBoxes().size(), 2u);
  EXPECT_EQ(quontest::MessageText(second),
            "Quon - Bramwise\n\nVersion:  Quon V 3.0 Release 2.0\nDatum:    15.12.1997");
  // OK on the first box must close that one alone, although both boxes have the same widget name.
  quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  EXPECT_TRUE(quontest::PumpUntil([&] { return !XtIsManaged(box); }));
  EXPECT_TRUE(XtIsManaged(second));
}

TEST_F(InfoBoxes, InfoDialogWithItsPicture) {
  Widget form = ProductInfo_Create(root_);
  ASSERT_NE(form, nullptr);
  Pump();
  Widget shell = XtParent(form);
  EXPECT_STREQ(XtName(shell), "form_Dialog");
  EXPECT_EQ(quontest::GetIntResource(shell, XmNwidth, sizeof(Dimension)), 500);
  EXPECT_EQ(quontest::LabelLines(XtNameToWidget(form, "label1")), "Quon V 3.0 Release 2.0");
  std::string info = quontest::LabelLines(XtNameToWidget(form, "frame1.form.label2"));
  EXPECT_NE(info.find("Quon"), std::string::npos);
  EXPECT_NE(info.find("Bramwise"), std::string::npos);
  EXPECT_NE(info.find("example.org"), std::string::npos);
  EXPECT_NE(info.find("rights"), std::string::npos);
  EXPECT_NE(info.find('\n'), std::string::npos);
  Widget picture = XtNameToWidget(form, "pushButton2");
  EXPECT_EQ(quontest::GetIntResource(picture, XmNlabelType, sizeof(unsigned char)), XmPIXMAP);
  Pixmap pixmap = 0;
  XtVaGetValues(picture, XmNlabelPixmap, &pixmap, nullptr);
  ASSERT_NE(pixmap, 0u);
  Window root;
  int x, y;
  unsigned w, h, border, depth;
  // The pixmap's size is known only to the X server; the other results are fetched because the
  // call requires the pointers.
  XGetGeometry(XtDisplay(form), pixmap, &root, &x, &y, &w, &h, &border, &depth);
  EXPECT_EQ(w, 48u);
  EXPECT_EQ(h, 48u);

  bool gone = false;
  // The destroy callback sets the flag through its client data, so the wait below need not touch a
  // widget that may already be freed.
  XtAddCallback(
      form, XmNdestroyCallback,
      [](Widget, XtPointer flag, XtPointer) { *static_cast<bool *>(flag) = true; }, &gone);
  quontest::Click(XtNameToWidget(form, "pushButton1"));
  EXPECT_TRUE(quontest::PumpUntil([&] { return gone; }));
}

std::string g_warning;
// An Xt warning handler gets no client data, so the text goes into a global. It is copied, as the
// string belongs to the caller.
void KeepWarning(String text) { g_warning = text ? text : ""; }

TEST_F(InfoBoxes, APictureThatCannotBeMadeLeavesThePlainButton) {
  // The header promises 48 x 48 pixels and 8 colours at 1 character each, but only one more string
  // follows, and it defines no colour.
  static const char *broken[] = {"48 48 8 1", "nonsense"};
  SetInfoPictureData(const_cast<char **>(broken));
  g_warning.clear();
  // The handler covers only the creation of the dialog; passing null afterwards brings back Xt's
  // default handler.
  XtAppSetWarningHandler(quontest::App(), KeepWarning);
  Widget form = ProductInfo_Create(root_);
  XtAppSetWarningHandler(quontest::App(), nullptr);
  ASSERT_NE(form, nullptr);
  Pump();
  EXPECT_EQ(g_warning, "Unable to load label Pixmap: ../../data/xpm/info.xpm");
  Widget picture = XtNameToWidget(form, "pushButton2");
  EXPECT_EQ(quontest::GetIntResource(picture, XmNlabelType, sizeof(unsigned char)), XmSTRING);
  EXPECT_TRUE(XtIsManaged(form));
}

/* The reader shows the project-version box for a file of a newer version
   (once a read) and reads on; a file of 3.2 shows nothing. */
TEST_F(InfoBoxes, ProjectVersionBoxForNewerFiles) {
  quontest::TempDir dir("quon-version");
  PrjRec *prj = Project();
  std::string path = dir.File("v.prj");
  ASSERT_EQ(SaveProject(prj, path.c_str(), 0), 1);
  quontest::Bytes bytes = quontest::ReadBytes(path);
  // The copy below writes bytes 20 to 59, so the file must reach past the 60 bytes of the header.
  ASSERT_GT(bytes.size(), 60u);
  struct Case {
    int version, release;
    size_t boxes;
  } cases[] = {{3, 2, 0}, {3, 3, 1}, {4, 0, 1}};
  for (const Case &c : cases) {
    /* The header: product, version and release, 20 bytes each. */
    quontest::Bytes head =
        quontest::prjbytes::Header("Version " + std::to_string(c.version),
                                   "Release " + std::to_string(c.release));
    // Each case starts from the bytes as first saved, so a change made for one version does not
    // carry over to the next.
    quontest::Bytes changed = bytes;
    std::copy(head.begin() + 20, head.end(), changed.begin() + 20);
    ASSERT_TRUE(quontest::WriteBytes(path, changed));
    PrjRec *read = DBG_NEW(PrjRec);
    int status = LoadProject(nullptr, path.c_str(), read, LOAD_ALL, 1);
    /* A version 4 file is laid out without the sign bytes of 3.x. */
    if (c.version == 3) {
      EXPECT_EQ(status, LOAD_READ);
    }
    // The record is discarded whatever the status was, since the version 4 case is not required to
    // load.
    DiscardProject(read);
    Pump();
    std::vector<Widget> boxes = MessageBoxes();
    EXPECT_EQ(boxes.size(), c.boxes) << c.version << "." << c.release;
    for (Widget box : boxes) {
      EXPECT_EQ(quontest::MessageText(box),
                "This is a file from a newer Version of Quon. \nIt may not work. ");
      // The parent is the dialog shell of the box. With it gone and the events pumped, the next
      // case counts its boxes from zero.
      XtDestroyWidget(XtParent(box));
    }
    Pump();
  }
}

}  // namespace
