/*
 * Drives the two pickers, one that opens a dialog's options and one that deletes dialogs, through
 * real Motif widgets. The fixture fills a project with four titled dialogs that have thumbnails.
 * Each test then creates a picker, selects list entries, clicks buttons and pumps events until the
 * effect shows. Results are read from the dialog chain, the thumbnails, the options shell and the
 * message boxes. Deletion takes two steps: the picker's OK brings up a confirmation list, and only
 * that box's OK removes anything.
 */
#include "shell/pickers.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "shell/dlgoptions.h"
#include "shell/thumbnails.h"
#include "mainparts.h"
#include "model/tree_builder.h"
#include "support/listtext.h"

#include <X11/Shell.h>
#include <Xm/List.h>
#include <Xm/SelectioB.h>
#include <Xm/TextF.h>
#include <Xm/XQuon.h>
#include <string>
#include <vector>

namespace {

using quontest::ListItems;
using quontest::Pump;

// Joins the names in chain order, so a full fixture gives "One,Two,Three,Four" and an empty chain
// gives "". One comparison therefore checks both which dialogs are left and their order.
std::string Names(const PrjRec *prj) {
  std::string s;
  for (DlgRec *d = prj->Dialogs; d; d = d->Next) s += std::string(s.empty() ? "" : ",") + d->Name;
  return s;
}

// Global because an Xt warning handler receives only the text, with no client data. Each warning
// ends in ";", so two of them cannot read as one. Clear it before installing the handler.
std::string g_warnings;
void KeepWarning(String text) { g_warnings += std::string(text ? text : "") + ";"; }

class Pickers : public quontest::MainParts {
 protected:
  void SetUp() override {
    quontest::MainParts::SetUp();
    prj_ = Project();
    for (const char *name : {"One", "Two", "Three", "Four"}) {
      DlgRec *dlg = NewDialog(name);
      DBG_REPLACE(&dlg->Title, (std::string(name) + " title").c_str());
      dlg->Width = 200;
      dlg->Height = 100;
      CtRec *ct = NewContainer();
      ct->Self = NewWidget(nullptr);
      ct->Self->Typ = 1003;
      // Both widgets of the container point back to it through Owner, and the container must hang
      // on the dialog before the thumbnail is created from that dialog.
      ct->Self->Owner = ct;
      ct->Self->ID = DBG_STRDUP((std::string(name) + "Form").c_str());
      ct->Frame = NewWidget(nullptr);
      ct->Frame->Typ = WT_FRAME;
      ct->Frame->Owner = ct;
      dlg->Containers = ct;
      AddDialog(dlg);
      CreateDialogThumbnail(dlg);
    }
    Pump();
  }
  void TearDown() override {
    // The test that opens a dialog leaves the options shell up, so it is closed while the project
    // still exists, before the base class tears down.
    if (GetDialogOptionsShell()) DialogOptions_Close();
    // A null handler brings back the toolkit's default, also when a failed assertion left a test
    // before it could do so itself.
    XtAppSetWarningHandler(quontest::App(), nullptr);
    quontest::MainParts::TearDown();
  }
  static bool Alive(Widget w) { return w && !w->core.being_destroyed; }
  // The flag is written when the widget is really destroyed, so it must outlive the widget; the
  // tests keep it in a local and wait for it before they return.
  void Watch(Widget w, bool *gone) {
    *gone = false;
    XtAddCallback(
        w, XmNdestroyCallback,
        [](Widget, XtPointer flag, XtPointer) { *static_cast<bool *>(flag) = true; }, gone);
  }
  int Thumbs() {
    int n = 0;
    for (DlgRec *d = prj_->Dialogs; d; d = d->Next) n += d->Thumb ? 1 : 0;
    return n;
  }
  Widget DeleteList(Widget picker) { return XtNameToWidget(picker, "form1.list1SW.list1"); }

  PrjRec *prj_ = nullptr;
};

TEST_F(Pickers, EditListsTheDialogNamesAndOpensTheChosenOne) {
  Widget picker = EditDialogPicker_Create(root_);
  ASSERT_NE(picker, nullptr);
  Pump();
  EXPECT_STREQ(XtName(picker), "selectionBox1");
  Widget list = XmSelectionBoxGetChild(picker, XmDIALOG_LIST);
  EXPECT_EQ(ListItems(list), (std::vector<std::string>{"One", "Two", "Three", "Four"}));
  EXPECT_FALSE(XtIsManaged(XmSelectionBoxGetChild(picker, XmDIALOG_APPLY_BUTTON)));
  EXPECT_FALSE(XmTextFieldGetEditable(XmSelectionBoxGetChild(picker, XmDIALOG_TEXT)));

  bool gone = false;
  Watch(picker, &gone);
  // Positions count from 1, so 3 is "Three", the record at Next->Next. True runs the list's
  // callback, through which the selection box takes the item over as its chosen text.
  XmListSelectPos(list, 3, True);
  quontest::Click(XmSelectionBoxGetChild(picker, XmDIALOG_OK_BUTTON));
  EXPECT_TRUE(quontest::PumpUntil([&] { return gone; }));
  EXPECT_EQ(GetCurrentDialog(), prj_->Dialogs->Next->Next);
  EXPECT_NE(GetDialogOptionsShell(), nullptr);
}

// The title belongs to the dialog shell, the parent of the box. The toolkit hands out its own
// string, so it is copied here and not freed.
std::string ShellTitle(Widget box) {
  char *title = nullptr;
  XtVaGetValues(XtParent(box), XtNtitle, &title, nullptr);
  return title ? title : "";
}

/* The pickers of Dialog > Edit and Dialog > Delete and the question before
   the deletion show their titles and labels in the builder's language, not
   the toolkit's English "Items" and "Selection". */
TEST_F(Pickers, TitlesAndLabelsAreInTheBuildersLanguage) {
  // \xf6 is the Latin-1 o umlaut. The escape ends there because the following "s" is no
  // hexadecimal digit.
  const struct {
    int language;
    const char *edit, *list, *selection, *del, *confirm;
  } languages[] = {
      {0, "Edit", "Current dialogs", "Selection", "Delete", "Delete dialogs"},
      {1, "Editieren", "Vorhandene Dialoge", "Auswahl", "L\xf6schen", "Dialoge l\xf6schen"},
  };
  for (const auto &l : languages) {
    SCOPED_TRACE(l.edit);
    SetLanguage(l.language);
    Widget picker = EditDialogPicker_Create(root_);
    Pump();
    EXPECT_EQ(ShellTitle(picker), l.edit);
    EXPECT_EQ(quontest::GetLabelText(XmSelectionBoxGetChild(picker, XmDIALOG_LIST_LABEL)), l.list);
    EXPECT_EQ(quontest::GetLabelText(XmSelectionBoxGetChild(picker, XmDIALOG_SELECTION_LABEL)),
              l.selection);
    QCloseDialog(picker);
    picker = DeleteDialogPicker_Create(root_);
    Pump();
    EXPECT_EQ(ShellTitle(picker), l.del);
    XmListSelectPos(DeleteList(picker), 1, False);
    // Called directly, without the picker's OK, since only the titles matter here. The first entry
    // is selected beforehand so that the question has a dialog to list.
    Widget confirm = DeleteConfirm_Create(picker, DeleteList(picker));
    Pump();
    EXPECT_EQ(ShellTitle(confirm), l.confirm);
    QCloseDialog(confirm);
    QCloseDialog(picker);
    Pump();
  }
  // The language is global and other tests compare English texts. The names are checked because
  // closing the question must not count as agreeing to it.
  SetLanguage(0);
  EXPECT_EQ(Names(prj_), "One,Two,Three,Four");
}

TEST_F(Pickers, EditWithNothingSelectedClosesAndOpensNothing) {
  Widget picker = EditDialogPicker_Create(root_);
  bool gone = false;
  Watch(picker, &gone);
  Pump();
  quontest::Click(XmSelectionBoxGetChild(picker, XmDIALOG_OK_BUTTON));
  EXPECT_TRUE(quontest::PumpUntil([&] { return gone; }));
  EXPECT_EQ(GetDialogOptionsShell(), nullptr);
}

TEST_F(Pickers, EditOfAnUnknownNameWarnsAndStays) {
  Widget picker = EditDialogPicker_Create(root_);
  bool gone = false;
  Watch(picker, &gone);
  Pump();
  // The picker's text field is not editable, so a user cannot type an unknown name. The OK
  // callback is called with a hand-made structure instead, whose string the test frees itself.
  XmSelectionBoxCallbackStruct cbs = {};
  cbs.reason = XmCR_OK;
  cbs.value = XmStringCreateLocalized(const_cast<char *>("Gone"));
  EditDialogPickOkCb(picker, nullptr, &cbs);
  XmStringFree(cbs.value);
  Pump();
  EXPECT_FALSE(gone);
  Widget box = quontest::NewestBox(picker, "messageDialog");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(quontest::MessageText(box),
            "The selected dialogname is not valid. \n\nPlease try again.\n");
  EXPECT_EQ(GetDialogOptionsShell(), nullptr);
  QCloseDialog(picker);
  Pump();
}

TEST_F(Pickers, DeleteWithNothingSelectedClosesWithoutAsking) {
  Widget picker = DeleteDialogPicker_Create(root_);
  bool gone = false;
  Watch(picker, &gone);
  Pump();
  ASSERT_NE(DeleteList(picker), nullptr);
  quontest::Click(XmMessageBoxGetChild(picker, XmDIALOG_OK_BUTTON));
  EXPECT_TRUE(quontest::PumpUntil([&] { return gone; }));
  EXPECT_EQ(Names(prj_), "One,Two,Three,Four");
}

TEST_F(Pickers, DeleteThreeAfterTheConfirmation) {
  Widget picker = DeleteDialogPicker_Create(root_);
  bool gone = false;
  Watch(picker, &gone);
  Pump();
  Widget list = DeleteList(picker);
  EXPECT_EQ(ListItems(list), (std::vector<std::string>{"One", "Two", "Three", "Four"}));
  // Selected out of order on purpose: the confirmation must show One, Two, Four, the order of the
  // list and not that of the clicks.
  for (int pos : {4, 1, 2}) XmListSelectPos(list, pos, False);

  /* Cancel in the confirmation deletes nothing. */
  quontest::Click(XmMessageBoxGetChild(picker, XmDIALOG_OK_BUTTON));
  Pump();
  Widget confirm = GetDeleteConfirmList();
  ASSERT_NE(confirm, nullptr);
  EXPECT_EQ(ListItems(confirm), (std::vector<std::string>{"One", "Two", "Four"}));
  // The message box is three levels above its list, past the scrolled window and the form, as in
  // the path DeleteList uses.
  Widget box = XtParent(XtParent(XtParent(confirm)));
  EXPECT_EQ(quontest::MessageText(box),
            "The listed dialogs\nwill be deleted.\n\nAre you really sure?\n");
  quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON));
  EXPECT_TRUE(quontest::PumpUntil([&] { return GetDeleteConfirmList() == nullptr; }));
  EXPECT_EQ(Names(prj_), "One,Two,Three,Four");
  EXPECT_FALSE(gone);

  /* OK removes records and thumbnails; a name that vanished meanwhile
     warns and the rest go on. */
  quontest::Click(XmMessageBoxGetChild(picker, XmDIALOG_OK_BUTTON));
  Pump();
  confirm = GetDeleteConfirmList();
  ASSERT_NE(confirm, nullptr);
  box = XtParent(XtParent(XtParent(confirm)));
  // Two is taken out behind the confirmation's back while its name is still listed there. The
  // thumbnail goes first, while the record that refers to it still exists.
  DlgRec *two = prj_->Dialogs->Next;
  DestroyDialogThumbnail(two);
  RemoveDialog(prj_, two);
  g_warnings.clear();
  XtAppSetWarningHandler(quontest::App(), KeepWarning);
  quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  EXPECT_TRUE(quontest::PumpUntil([&] { return gone; }));
  XtAppSetWarningHandler(quontest::App(), nullptr);
  // Exactly one warning, for Two; One and Four are still deleted after and around it, which leaves
  // Three and its single thumbnail.
  EXPECT_EQ(g_warnings, "Error while deleting dialog;");
  EXPECT_EQ(Names(prj_), "Three");
  EXPECT_EQ(Thumbs(), 1);
}

/* The editors open on a deleted dialog's Init text and callback code go
   with it. */
TEST_F(Pickers, DeletingADialogClosesItsOpenEditors) {
  DlgRec *one = prj_->Dialogs;
  std::vector<Widget> closed;
  // Makes an editor record with a shell that is never popped up. Its destruction is noted in
  // `closed`, which must therefore outlive the shells.
  auto open = [&](int id) {
    EditorRec *ed = treetest::Ed(id);
    ed->shell = XtCreatePopupShell("editor", topLevelShellWidgetClass, root_, nullptr, 0);
    XtAddCallback(
        ed->shell, XtNdestroyCallback,
        [](Widget w, XtPointer list, XtPointer) {
          static_cast<std::vector<Widget> *>(list)->push_back(w);
        },
        &closed);
    return ed;
  };
  // One editor hangs on the dialog itself, the other on a callback of a button inside its
  // container, so the deletion has to search the widgets too.
  one->InitEd = open(1);
  WidRec *button = treetest::Put(one->Containers, treetest::W("oneOk"));
  treetest::AddCb(button, treetest::Cb("onePressed", "x();"))->CodeEd = open(2);
  Widget picker = DeleteDialogPicker_Create(root_);
  bool gone = false;
  Watch(picker, &gone);
  Pump();
  XmListSelectPos(DeleteList(picker), 1, False);
  quontest::Click(XmMessageBoxGetChild(picker, XmDIALOG_OK_BUTTON));
  Pump();
  Widget box = XtParent(XtParent(XtParent(GetDeleteConfirmList())));
  quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  EXPECT_TRUE(quontest::PumpUntil([&] { return gone; }));
  EXPECT_EQ(Names(prj_), "Two,Three,Four");
  EXPECT_EQ(closed.size(), 2u);
}

}  // namespace
