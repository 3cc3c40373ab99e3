// The push-button type on the private Xvfb: bare and full preview, its
// attribute page and OK, callback tables and position codes.
#include "types/pagekit.h"
#include "designer/disp.h"
#include "designer/visdialog.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "model/destroy.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/xtest.h"
#include "types/manager.h"
#include "types/payload.h"
#include "types/static.h"
#include "types/typepage.h"
#include <Xm/Form.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace treetest;

namespace {

// Word positions in the button's payload, passed to SetPayloadInt, SetPayloadText and their
// readers. They must match the word order the push type itself uses; the PUSH_ constants name
// further words of the same payload.
enum { kDefault = 0, kText = 1, kRecSize = 2, kGadget = 3, kResource = 4, kAlign = 5, kPixF = 6 };

/* A project whose dialog's root is a static form; the push button "go" in
   it at 10,20 - 90,50. */
class PushTest : public quontest::XTest {
 protected:
  // The base SetUp runs first because it supplies form_, which becomes the live widget of the
  // root. The button's corners give the size the tests expect: 90 - 10 = 80 wide and 50 - 20 = 30
  // high.
  void SetUp() override {
    XTest::SetUp();
    prj = Prj();
    dlg = Append(&prj->Dialogs, Dlg("Main"));
    root = Append(&dlg->Containers, Ct("form1"));
    root->Self->Typ = WT_STATIC;
    root->Self->Live = form_;
    push = Put(root, W("go", WT_PUSH));
    push->Left = 10;
    push->Top = 20;
    push->Right = 90;
    push->Bottom = 50;
    SetPayloadInt(push, kAlign, XmALIGNMENT_CENTER);
    SetPayloadText(push, kText, S("Go"));
    SetCurrentProject(prj);
    SetCurrentDialog(dlg);
  }
  // The globals are cleared before FreeProject so that none of them is left pointing at a freed
  // record. The root lets go of form_ first as well, since that widget belongs to the base fixture
  // and not to the project.
  void TearDown() override {
    VisDialog_SetTopRec(nullptr);
    SetCurrentDialog(nullptr);
    SetCurrentProject(nullptr);
    root->Self->Live = nullptr;
    FreeProject(prj);
    XTest::TearDown();
  }
  // The size must be that of the resource's own C type, because Xt writes exactly that many bytes:
  // Position for XmNx, Dimension for XmNwidth, unsigned char for the alignment.
  long Int(Widget w, const char *name, size_t size) {
    return quontest::GetIntResource(w, name, size);
  }

  // TearDown frees only prj; the other three point at records hung into its tree.
  PrjRec *prj;
  DlgRec *dlg;
  CtRec *root;
  WidRec *push;
};

// Runs the same record through both kinds of button. MSG_CREATE_WIDGET leaves its result in
// push->Live, and position and size must come out the same for either class.
TEST_F(PushTest, BarePreviewIsAWidgetOrAGadget) {
  for (int gadget : {0, 1}) {
    SCOPED_TRACE(gadget);
    SetPayloadInt(push, kGadget, gadget);
    ASSERT_EQ(1, ClassMessage(MSG_CREATE_WIDGET, form_, push, nullptr));
    ASSERT_NE(nullptr, push->Live);
    EXPECT_EQ(gadget ? xmPushButtonGadgetClass : xmPushButtonWidgetClass, XtClass(push->Live));
    EXPECT_STREQ(gadget ? "pushButtonGadget" : "pushButton", XtName(push->Live));
    EXPECT_EQ(10, Int(push->Live, XmNx, sizeof(Position)));
    EXPECT_EQ(20, Int(push->Live, XmNy, sizeof(Position)));
    EXPECT_EQ(80, Int(push->Live, XmNwidth, sizeof(Dimension)));
    EXPECT_EQ(30, Int(push->Live, XmNheight, sizeof(Dimension)));
    // The user data leads back from the widget to its record, so it has to be the very pointer
    // that was passed in.
    XtPointer data = nullptr;
    XtVaGetValues(push->Live, XmNuserData, &data, nullptr);
    EXPECT_EQ(push, data);
    // Live is cleared so that the non-null check of the second round can only pass with a newly
    // created button.
    XtDestroyWidget(push->Live);
    push->Live = nullptr;
  }
}

TEST_F(PushTest, FullPreviewShowsTheRecord) {
  SetPayloadInt(push, kGadget, 1); /* the preview is a widget even so */
  // SetUp stored the centre alignment, so reading END back shows that the record's current value
  // reached the widget.
  SetPayloadInt(push, kAlign, XmALIGNMENT_END);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, push, nullptr));
  Widget b = push->Live;
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(xmPushButtonWidgetClass, XtClass(b));
  EXPECT_EQ("Go", quontest::GetLabelText(b));
  EXPECT_EQ(XmALIGNMENT_END, Int(b, XmNalignment, sizeof(unsigned char)));
  EXPECT_EQ(80, Int(b, XmNwidth, sizeof(Dimension)));
  EXPECT_EQ(0, Int(b, XmNborderWidth, sizeof(Dimension)));
  XtPointer data = nullptr;
  XtVaGetValues(b, XmNuserData, &data, nullptr);
  EXPECT_EQ(push, data);
  XtDestroyWidget(b);

  /* Default gives the one-pixel border; recompute size leaves the size to
     the label. */
  SetPayloadInt(push, kDefault, 1);
  SetPayloadInt(push, kRecSize, 1);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, push, nullptr));
  EXPECT_EQ(1, Int(push->Live, XmNborderWidth, sizeof(Dimension)));
  EXPECT_TRUE(Int(push->Live, XmNrecomputeSize, sizeof(Boolean)));
  // With recompute size on, the button takes the natural width of its label "Go" instead of the
  // record's 80.
  EXPECT_NE(80, Int(push->Live, XmNwidth, sizeof(Dimension)));
  XtDestroyWidget(push->Live);
}

TEST_F(PushTest, FullPreviewWithAPixmapLabel) {
  quontest::TempDir dir("quon-push");
  std::string xpm = dir.File("stone.xpm");
  // The stream is a temporary and closes at the end of this statement, so the file is complete
  // before the button reads it. It holds a 2 by 2 image in a single colour, red.
  std::ofstream(xpm) << "/* XPM */\nstatic char *stone[] = {\"2 2 1 1\", \"a c #ff0000\", \"aa\", "
                        "\"aa\"};\n";
  SetPayloadText(push, PUSH_PIXNAME_WORD, S(xpm.c_str()));
  SetPayloadText(push, PUSH_SELNAME_WORD, S(xpm.c_str()));
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, push, nullptr));
  EXPECT_EQ(XmPIXMAP, Int(push->Live, XmNlabelType, sizeof(unsigned char)));
  EXPECT_NE(0, Int(push->Live, XmNarmPixmap, sizeof(Pixmap)));
  XtDestroyWidget(push->Live);

  /* A file that does not load leaves the text label type. */
  SetPayloadText(push, PUSH_PIXNAME_WORD, S("/nonexistent/none.xpm"));
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, push, nullptr));
  EXPECT_EQ(XmSTRING, Int(push->Live, XmNlabelType, sizeof(unsigned char)));
  XtDestroyWidget(push->Live);
}

TEST_F(PushTest, NewGivesDefaultsAndNames) {
  // The record starts without names and with nothing but its type set, so whatever is checked
  // below was put there by MSG_NEW.
  WidRec *fresh = Put(root, DBG_NEW(WidRec));
  fresh->Typ = WT_PUSH;
  ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, fresh, nullptr));
  // The 1 is XmALIGNMENT_CENTER; Motif counts beginning, center and end as 0, 1 and 2.
  EXPECT_EQ(1, PayloadInt(fresh, kAlign));
  EXPECT_EQ(1, PayloadInt(fresh, kPixF));
  EXPECT_EQ(1, PayloadInt(fresh, PUSH_INCL_WORD));
  EXPECT_EQ(0, PayloadInt(fresh, kGadget));
  EXPECT_EQ(1, fresh->Active);
  ASSERT_NE(nullptr, fresh->ResName);
  // rfind with position 0 tests for a prefix: "pushButton1" passes, and the number behind the base
  // name is left open.
  EXPECT_EQ(0u, std::string(fresh->ResName).rfind("pushButton", 0)) << fresh->ResName;
  ASSERT_NE(nullptr, fresh->ID);
  EXPECT_STRNE("", fresh->ID);
}

/* A record that arrives with empty names (as a read project gives them) gets
   new ones; the search for a unique name compares this record's name too, so
   the old text must still be alive while it runs (the sanitizer build sees
   it otherwise). */
TEST_F(PushTest, NewReplacesEmptyNamesOfEveryKind) {
  const struct {
    int type;
    const char *base;
  } cases[] = {{WT_PUSH, "pushButton"}, {WT_FRAME, "frame"}, {WT_STATIC, "form"}};
  for (const auto &c : cases) {
    WidRec *fresh = Put(root, DBG_NEW(WidRec));
    fresh->Typ = c.type;
    // Non-null but empty names take a different path from the null names of the test above: here
    // there is an old text to replace.
    fresh->ResName = S("");
    fresh->ID = S("");
    ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, fresh, nullptr)) << c.base;
    ASSERT_NE(nullptr, fresh->ResName);
    EXPECT_EQ(0u, std::string(fresh->ResName).rfind(c.base, 0)) << fresh->ResName;
    ASSERT_NE(nullptr, fresh->ID);
    EXPECT_STRNE("", fresh->ID) << c.base;
  }
}

TEST_F(PushTest, CallbackAndCallDataTables) {
  MsgGuard m;
  ASSERT_EQ(1, ClassMessage(MSG_GET_CALLBACK_COUNT, nullptr, push, m.get()));
  // This has to stop the test on a mismatch, since the array below has room for exactly five
  // answers.
  ASSERT_EQ(5, m->count);
  XmString items[5] = {};
  // The caller lends the array and the type fills it. The strings in it then belong to the caller,
  // which frees each one after comparing it.
  m->items = items;
  ASSERT_EQ(1, ClassMessage(MSG_GET_CALLBACKS, nullptr, push, m.get()));
  const char *names[] = {"activateCallback", "armCallback", "destroyCallback", "disarmCallback",
                         "helpCallback"};
  for (int i = 0; i < 5; i++) {
    char *text = nullptr;
    ASSERT_TRUE(XmStringGetLtoR(items[i], const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &text));
    EXPECT_STREQ(names[i], text);
    XtFree(text);
    XmStringFree(items[i]);
  }
  // The strings are freed and the array lives on the stack, so the message must not carry the
  // pointer into the next requests.
  m->items = nullptr;
  ASSERT_EQ(1, ClassMessage(MSG_GET_CBS_TYPE, nullptr, push, m.get()));
  EXPECT_STREQ("XmPushButtonCallbackStruct", m->text);
  ASSERT_EQ(1, ClassMessage(MSG_GET_CBS_MEMBER_COUNT, nullptr, push, m.get()));
  // Reason, event and click count, the three members of Motif's push-button callback structure.
  EXPECT_EQ(3, m->count);
  ASSERT_EQ(1, ClassMessage(MSG_GET_CBS_MEMBER, nullptr, push, m.get()));
  EXPECT_STREQ("cbs->click_count", m->text);
  ASSERT_EQ(1, ClassMessage(MSG_GET_DEFAULT_CALLBACK, nullptr, push, m.get()));
  EXPECT_STREQ("activateCallback", m->text);
  ASSERT_EQ(1, ClassMessage(MSG_GET_LABEL_RESOURCE, nullptr, push, m.get()));
  EXPECT_STREQ("labelString", m->resName);
  EXPECT_STREQ("Go", m->resValue);
}

TEST_F(PushTest, PlacedInAStaticFormWithItsPositionCode) {
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, push, nullptr));
  XtManageChild(push->Live);
  quontest::Pump();
  /* Moved and resized: the offsets and the size both take effect. */
  push->Left = 40;
  push->Top = 60;
  push->Right = 160;
  push->Bottom = 110;
  MsgGuard m;
  ASSERT_EQ(1, ClassMessage(MSG_SET_POSITION, nullptr, push, m.get()));
  EXPECT_EQ(POS_XYWH, m->state);
  quontest::Pump();
  quontest::Geometry g = quontest::WindowGeometry(push->Live);
  EXPECT_EQ(40, g.x);
  EXPECT_EQ(60, g.y);
  EXPECT_EQ(120u, g.width);
  EXPECT_EQ(50u, g.height);

  // When the label decides the size, the record's width and height must not be imposed, so the
  // answer names the position only.
  SetPayloadInt(push, kRecSize, 1);
  ASSERT_EQ(1, ClassMessage(MSG_SET_POSITION, nullptr, push, m.get()));
  EXPECT_EQ(POS_XY, m->state);

  // The answer travels in the message's state field, so a call without a message can only fail.
  // Capturing stderr lets the test match the complaint.
  testing::internal::CaptureStderr();
  EXPECT_EQ(0, ClassMessage(MSG_SET_POSITION, nullptr, push, nullptr));
  EXPECT_NE(std::string::npos,
            testing::internal::GetCapturedStderr().find("PushSetPosition: MSG is NULL !!!"));
  XtDestroyWidget(push->Live);
}

TEST_F(PushTest, ResourceFileLineOfTheLabel) {
  prj->ProResName = S("app");
  // Collects what the type writes for the button's current label. It is called anew after each
  // change of the label.
  auto lines = [&]() {
    return quontest::Written([&](FILE *f) {
      MsgGuard m;
      m->file = f;
      EXPECT_EQ(1, ClassMessage(MSG_GENERATE_RESOURCES, nullptr, push, m.get()));
    });
  };
  std::string out = lines();
  // The search starts at ".go.", which leaves the part of the line before the button's name open.
  EXPECT_NE(std::string::npos, out.find(".go.labelString:   Go\n")) << out;
  /* A newline in the label does not start a new resource line. */
  SetPayloadText(push, kText, S("Two\nlines"));
  out = lines();
  // The one newline counted is the end of the resource line itself, so the one inside the label
  // must have been written in another form.
  EXPECT_EQ(1, std::count(out.begin(), out.end(), '\n')) << out;
  SetPayloadText(push, kText, nullptr);
  EXPECT_EQ("", lines());
}

using Page = quontest::TypePage;

TEST_F(PushTest, PageEditsTheRecordAndTheLiveButton) {
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, push, nullptr));
  XtManageChild(push->Live);
  // Set after the live button was built, so that button still has its width of 80 while the page
  // has to show the flag from the record.
  SetPayloadInt(push, kRecSize, 1);
  SetPayloadInt(push, PUSH_INCL_WORD, 0);
  DispSetCommand(MODE_EDIT);
  /* The attribute dialog around the page: its OK applies the page. */
  VisDialog_Open(form_, push);
  ASSERT_EQ(1, VisDialog_OpenLevels());
  ASSERT_NE(nullptr, VisDialog_TopRec());
  // The reference is good only while the dialog is open; the click on OK closes that level, and
  // nothing reads r afterwards.
  AttrDialogRec &r = *VisDialog_TopRec();
  Page page(form_);
  VisDialog_SetTopRec(&r); /* the fake level above stays unused */
  EXPECT_EQ("Go", page.Text(r.PageText));
  EXPECT_EQ("go", page.Text(r.ResNameField));
  EXPECT_TRUE(XmToggleButtonGetState(r.PageFlags[2])) << "recompute size";
  EXPECT_FALSE(XmToggleButtonGetState(r.PageFlags[1])) << "default";

  XmTextSetString(r.PageText, const_cast<char *>("Stop\nnow"));
  XmTextSetString(r.IdField, const_cast<char *>("stopButton"));
  // The last argument False changes the toggle without calling its callbacks, so only the state
  // that OK reads is different.
  XmToggleButtonSetState(r.PageFlags[1], True, False);
  XmToggleButtonSetState(r.PageFlags[2], False, False);
  Widget ok = nullptr;
  WidgetList kids = nullptr;
  Cardinal n = 0;
  // The OK button has no handle in the dialog record, so it is looked for by label among the
  // siblings of the identifier field. The child list is the parent's own and is not freed.
  XtVaGetValues(XtParent(r.IdField), XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  for (Cardinal i = 0; i < n; i++)
    if (XmIsPushButton(kids[i]) && quontest::GetLabelText(kids[i]) == "OK") ok = kids[i];
  ASSERT_NE(nullptr, ok);
  quontest::Click(ok);
  EXPECT_EQ(0, VisDialog_OpenLevels());
  EXPECT_STREQ("Stop\nnow", PayloadText(push, kText));
  EXPECT_STREQ("stopButton", push->ID);
  EXPECT_EQ(1, PayloadInt(push, kDefault));
  EXPECT_EQ(0, PayloadInt(push, kRecSize));
  EXPECT_EQ(0, PayloadInt(push, PUSH_INCL_WORD)) << "the page showed \"Load when needed\"";
  EXPECT_EQ(XmALIGNMENT_CENTER, PayloadInt(push, kAlign));
  XmString label = nullptr;
  XtVaGetValues(push->Live, XmNlabelString, &label, nullptr);
  EXPECT_EQ(2, XmStringLineCount(label)) << "the newline separates two lines";
  // The separator between the two lines carries no text, so the plain text runs them together.
  EXPECT_EQ("Stopnow", XmStringPlainText(label));
  XmStringFree(label);
  EXPECT_EQ(1, quontest::GetIntResource(push->Live, XmNborderWidth, sizeof(Dimension)));
  // Recompute size was switched off on the page, so the longer label leaves the button at 90 - 10
  // = 80.
  EXPECT_EQ(80, quontest::GetIntResource(push->Live, XmNwidth, sizeof(Dimension)));
  XtDestroyWidget(page.form);
  XtDestroyWidget(push->Live);
}

TEST_F(PushTest, NewPageNamesTheButtonAndQuickHelpForbidsAGadget) {
  WidRec *fresh = Put(root, DBG_NEW(WidRec));
  fresh->Typ = WT_PUSH;
  DispSetCommand(MODE_NEW);
  {
    Page page(form_);
    // Opening in new mode fills in the record's names, and the page's fields must show those same
    // names.
    ASSERT_EQ(1, page.Open(fresh));
    EXPECT_EQ(std::string(fresh->ResName), page.Text(page.rec.ResNameField));
    EXPECT_EQ(std::string(fresh->ID), page.Text(page.rec.IdField));
    EXPECT_EQ(1, VisDialog_GetAlignment(page.rec.PageChoice)) << "center is set";
    XtDestroyWidget(page.form);
  }
  // A quick-help text and the gadget flag are set together. The page must then show the gadget
  // toggle off and locked, and applying it must turn the stored 1 into 0.
  push->Qhelp_name = S("Press");
  SetPayloadInt(push, kGadget, 1);
  DispSetCommand(MODE_EDIT);
  Page page(form_);
  ASSERT_EQ(1, page.Open(push));
  EXPECT_FALSE(XmToggleButtonGetState(page.rec.PageFlags[0]));
  EXPECT_FALSE(XtIsSensitive(page.rec.PageFlags[0]));
  MsgGuard m;
  // MSG_SET_DATA reads the fields through this pointer, so the page must still exist when the
  // message is sent.
  m->page = &page.rec;
  ASSERT_EQ(1, ClassMessage(MSG_SET_DATA, page.ok, push, m.get()));
  EXPECT_EQ(0, PayloadInt(push, kGadget));
  XtDestroyWidget(page.form);
}

}  // namespace
