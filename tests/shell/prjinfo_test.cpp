/*
 * Drives the project information form through its real widgets and checks what it shows, what its
 * name field accepts and what each way of closing it leaves in the project record. A test fills
 * the record, creates the form from it, edits text fields and closes the form. The record is
 * compared only after the form's destroy callback has set a flag. The widgets looked up on opening
 * last only until that close, so a second round in one test opens the form again.
 */
#include "shell/prjinfo.h"

#include "foundation/dbg.h"
#include "mainparts.h"
#include "support/listtext.h"

#include <Xm/TextF.h>
#include <string>

namespace {

using quontest::Pump;
using quontest::TextFieldValue;

class ProjectInfo : public quontest::MainParts {
 protected:
  // ProResName is filled although none of the five fields shows it, so the OK test can tell that
  // it stays as it was. Path is not set here; it comes with the record from Project().
  PrjRec *Filled() {
    PrjRec *prj = Project();
    DBG_REPLACE(&prj->ProName, "calc");
    DBG_REPLACE(&prj->ProResName, "Calc");
    DBG_REPLACE(&prj->Designer, "Ann");
    DBG_REPLACE(&prj->ProVersion, "1.2");
    DBG_REPLACE(&prj->ProDate, "01.02.2026");
    DBG_REPLACE(&prj->Docu, "A calculator");
    return prj;
  }
  void Open(PrjRec *prj) {
    form_ = ProjectInfo_Create(root_, prj);
    ASSERT_NE(form_, nullptr);
    // Reset before each opening: after a first round the flag is still true, and Press would
    // return without waiting for the new form.
    gone_ = false;
    XtAddCallback(
        form_, XmNdestroyCallback,
        [](Widget, XtPointer flag, XtPointer) { *static_cast<bool *>(flag) = true; }, &gone_);
    Pump();
    for (int i = 0; i < 5; i++) {
      // Index i stands for the widget numbered i + 1, so fields_[0] is textField1 and fields_[4]
      // is textField5.
      std::string name = "frame.form.textField" + std::to_string(i + 1);
      fields_[i] = XtNameToWidget(form_, name.c_str());
      ASSERT_NE(fields_[i], nullptr) << name;
    }
    // The three buttons share one name, so only their position tells them apart: 0 stores and
    // closes, 1 closes without storing.
    buttons_ = quontest::ChildrenNamed(form_, "pushButton1");
    ASSERT_EQ(buttons_.size(), 3u);
  }
  void Press(int button) {
    quontest::Click(buttons_[button]);
    EXPECT_TRUE(quontest::PumpUntil([&] { return gone_; }));
  }
  std::string Field(int i) { return TextFieldValue(fields_[i]); }

  Widget form_ = nullptr;
  Widget fields_[5] = {};
  std::vector<Widget> buttons_;
  bool gone_ = false;
};

TEST_F(ProjectInfo, ShowsTheProjectAndItsPath) {
  PrjRec *prj = Filled();
  Open(prj);
  Widget shell = XtParent(form_);
  EXPECT_STREQ(XtName(shell), "form1_Dialog");
  EXPECT_EQ(quontest::GetIntResource(shell, XmNwidth, sizeof(Dimension)), 479);
  EXPECT_EQ(quontest::GetIntResource(shell, XmNheight, sizeof(Dimension)), 257);
  EXPECT_EQ(quontest::GetIntResource(form_, XmNdialogStyle, sizeof(unsigned char)),
            XmDIALOG_FULL_APPLICATION_MODAL);
  EXPECT_EQ(quontest::GetLabelText(XtNameToWidget(form_, "label1")), "Current project:");
  EXPECT_EQ(quontest::GetLabelText(XtNameToWidget(form_, "label2")), "/tmp/quon-mainparts.prj");
  EXPECT_EQ(Field(0), "calc");
  EXPECT_EQ(Field(1), "Ann");
  EXPECT_EQ(Field(2), "1.2");
  EXPECT_EQ(Field(3), "01.02.2026");
  EXPECT_EQ(Field(4), "A calculator");
  EXPECT_FALSE(XmTextFieldGetEditable(fields_[3]));
  Press(1);
}

TEST_F(ProjectInfo, WithoutPathTheLabelShowsCurrentProjectTwice) {
  PrjRec *prj = Filled();
  DBG_FREE(prj->Path);
  // The pointer must not keep the freed address, since the form reads Path when it is created.
  prj->Path = nullptr;
  Open(prj);
  EXPECT_EQ(quontest::GetLabelText(XtNameToWidget(form_, "label2")), "Current project:");
  Press(1);
}

/* A change of the name field is kept only when the whole text it would give
   is a C identifier (or empty). */
TEST_F(ProjectInfo, TheNameFieldTakesIdentifiersOnly) {
  PrjRec *prj = Filled();
  DBG_REPLACE(&prj->ProName, "");
  Open(prj);
  Widget name = fields_[0];
  struct Case {
    const char *before, *inserted, *after;
  } cases[] = {
      {"", "1", ""},          {"", "_1", "_1"},       {"", "abc_2", "abc_2"},
      {"abc", "d e", "abc"},  {"abc", "-x", "abc"},   {"abc", "9", "abc9"},
  };
  for (const Case &c : cases) {
    XmTextFieldSetString(name, const_cast<char *>(c.before));
    // The text goes in at the end, so the filter judges before + inserted: "abc" and "9" give
    // "abc9", which is kept, while "1" in an empty field is refused and leaves "".
    XmTextFieldInsert(name, XmTextFieldGetLastPosition(name), const_cast<char *>(c.inserted));
    EXPECT_EQ(TextFieldValue(name), c.after) << c.before << " + " << c.inserted;
  }
  /* A paste over the whole text with a blank is refused whole. */
  XmTextFieldSetString(name, const_cast<char *>("keep"));
  // Positions 0 to 4 span all of "keep", so the text to judge is "new name" alone.
  XmTextFieldReplace(name, 0, 4, const_cast<char *>("new name"));
  EXPECT_EQ(TextFieldValue(name), "keep");
  Press(1);
}

/* A stored name that is not an identifier is shown, not lost. */
TEST_F(ProjectInfo, AStoredNameOutsideTheFilterIsKept) {
  PrjRec *prj = Filled();
  DBG_REPLACE(&prj->ProName, "my calc-2");
  Open(prj);
  EXPECT_EQ(Field(0), "my calc-2");
  Press(0);
  EXPECT_STREQ(prj->ProName, "my calc-2");
}

TEST_F(ProjectInfo, OkStoresTheFiveTextsAndNothingElse) {
  PrjRec *prj = Filled();
  Open(prj);
  XmTextFieldSetString(fields_[0], const_cast<char *>("calc2"));
  XmTextFieldSetString(fields_[1], const_cast<char *>(""));
  XmTextFieldSetString(fields_[2], const_cast<char *>("2.0"));
  XmTextFieldSetString(fields_[4], const_cast<char *>("Better"));
  Press(0);
  EXPECT_STREQ(prj->ProName, "calc2");
  ASSERT_NE(prj->Designer, nullptr); /* emptied: an empty text, not unset */
  EXPECT_STREQ(prj->Designer, "");
  EXPECT_STREQ(prj->ProVersion, "2.0");
  EXPECT_STREQ(prj->ProDate, "01.02.2026");
  EXPECT_STREQ(prj->Docu, "Better");
  EXPECT_STREQ(prj->ProResName, "Calc");
  EXPECT_STREQ(prj->Path, "/tmp/quon-mainparts.prj");

  // Reopening on the same record shows that the emptied designer also reads back as an empty
  // field.
  Open(prj);
  EXPECT_EQ(Field(1), "");
  EXPECT_EQ(Field(0), "calc2");
  Press(1);
}

TEST_F(ProjectInfo, CancelAndTheCloseBoxChangeNothing) {
  PrjRec *prj = Filled();
  Open(prj);
  XmTextFieldSetString(fields_[0], const_cast<char *>("other"));
  Press(1);
  EXPECT_STREQ(prj->ProName, "calc");

  Open(prj);
  XmTextFieldSetString(fields_[2], const_cast<char *>("9"));
  // The close request goes to the dialog shell, the form's parent, not to a button, so the wait
  // that Press does is repeated here.
  quontest::SendCloseRequest(XtParent(form_));
  EXPECT_TRUE(quontest::PumpUntil([&] { return gone_; }));
  EXPECT_STREQ(prj->ProVersion, "1.2");
}

}  // namespace
