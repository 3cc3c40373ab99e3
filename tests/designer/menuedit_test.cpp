// The menu editors of a designed dialog on the private Xvfb: the menu-bar
// editor, the popup-menu editor and the submenu editor on their working
// copy, OK and Cancel, the live menu bar they rebuild and the clicks on its
// entries, and what is saved.
#include "designer/designer_fixture.h"

#include "designer/menu.h"
#include "designer/menuedit.h"
#include "foundation/texthelp.h"
#include "model/menus.h"
#include "types/menubutton.h"
#include "types/menusep.h"
#include "support/helpbrowser.h"
#include "types/typepage.h"
#include <X11/IntrinsicP.h>
#include <Xm/CascadeB.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleBG.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

using namespace designertest;
using quontest::WarningTrap;

namespace {

using Lines = std::vector<std::string>;

// Drives the editors through their own buttons, list and text field, then compares three views:
// the lines in the editor's list, the records of the working copy or of the dialog's menu, and the
// widgets of the live bar. Line positions count from 1, as in Motif lists.
class MenuEditTest : public DesignerTest {
 protected:
  void TearDown() override {
    // Editors still open close as by their close box.
    for (int i = 0; i < 8; i++) {
      // Each round closes the newest editor, so a submenu editor goes before the one it was opened
      // from. The limit of 8 keeps an editor that will not close from hanging the run.
      Widget form = Newest();
      if (!form) break;
      quontest::SendCloseRequest(XtParent(form));
      quontest::Pump();
    }
    DesignerTest::TearDown();
  }

  // The newest menu editor's form over the designer.
  Widget Newest() { return quontest::NewestBox(VisGetDialogParent(), "Dynamic"); }
  // Kind 12 is the menu-bar editor and 13 the popup editor. The pump lets the new dialog appear
  // before it is looked up; the result is null if no editor is open.
  Widget OpenEditor(int kind) {
    MenuOpenEditor(VisGetDialogParent(), kind);
    quontest::Pump();
    return Newest();
  }
  static Widget Button(Widget form, const std::string &label) {
    // Takes the first button, widget or gadget, whose label matches exactly, capitals included.
    for (Widget w : Descendants(form))
      if ((XmIsPushButton(w) || XmIsPushButtonGadget(w)) && quontest::GetLabelText(w) == label)
        return w;
    return nullptr;
  }
  // A button that does not exist counts as insensitive too, so a false answer does not show that
  // the button is there.
  static bool Sensitive(Widget form, const std::string &label) {
    Widget b = Button(form, label);
    return b && XtIsSensitive(b);
  }
  // A click on a sensitive button of the editor.
  static void Press(Widget form, const std::string &label) {
    // A failed assertion here leaves Press but not the calling test, which runs on with the
    // failure recorded.
    Widget b = Button(form, label);
    ASSERT_TRUE(b) << label;
    ASSERT_TRUE(XtIsSensitive(b)) << label;
    quontest::Click(b);
  }
  // The star finds the list at any depth below the form, while the text field must be a direct
  // child of it.
  static Widget List(Widget form) { return XtNameToWidget(form, "*List"); }
  static Widget Field(Widget form) { return XtNameToWidget(form, "Entry"); }
  // Types the text into the field and presses Return.
  static void Enter(Widget form, const char *text) {
    // With no line selected, Return appends an entry; with one selected, it renames that entry.
    // The callback record carries no text, so the editor has to take it from the field, which is
    // therefore filled first.
    XmTextFieldSetString(Field(form), const_cast<char *>(text));
    XmAnyCallbackStruct cbs = {XmCR_ACTIVATE, nullptr};
    XtCallCallbacks(Field(form), XmNactivateCallback, &cbs);
    quontest::Pump();
  }
  static void Select(Widget form, int pos) {
    // True makes the list call its selection callback, so the editor updates its field and buttons
    // as after a click by the user.
    XmListSelectPos(List(form), pos, True);
    quontest::Pump();
  }
  static Lines ListLines(Widget form) {
    Lines out;
    XmStringTable items = nullptr;
    int count = 0;
    // The table still belongs to the list widget: it is read here and must not be freed.
    XtVaGetValues(List(form), XmNitems, &items, XmNitemCount, &count, nullptr);
    for (int i = 0; i < count; i++) out.push_back(XmStringPlainText(items[i]));
    return out;
  }
  // Follows one level of siblings and does not go into submenus; "?" stands for a record that
  // yields no list text.
  static Lines Labels(WidRec *first) {
    Lines out;
    for (WidRec *w = first; w; w = w->Next) {
      std::string text;
      out.push_back(MenuItemListText(w, &text) ? text : "?");
    }
    return out;
  }
  // The labels of the live menu bar's entries, in order.
  Lines LiveLabels() {
    Lines out;
    Widget bar = dlg_->MenuBar ? dlg_->MenuBar->Live : nullptr;
    if (!bar) return out;
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(bar, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    // Xt destroys widgets in two phases, and a child marked for destruction can still be among the
    // children. Counting it would show entries of a menu that is already going.
    for (Cardinal i = 0; i < n; i++)
      if (!kids[i]->core.being_destroyed) out.push_back(quontest::GetLabelText(kids[i]));
    return out;
  }
  // Unlike LiveLabels this searches below the top level too, and the class test leaves out
  // separators and toggles.
  std::vector<Widget> LiveEntries() {
    std::vector<Widget> out;
    Widget bar = dlg_->MenuBar ? dlg_->MenuBar->Live : nullptr;
    if (!bar) return out;
    for (Widget w : Descendants(bar))
      if (w != bar && (XmIsPushButton(w) || XmIsCascadeButton(w))) out.push_back(w);
    return out;
  }
  // A dialog menu bar "File" (cascade: Open, a separator, a toggle) "Help",
  // built through the editors and applied.
  void BuildBar() {
    Widget bar = OpenEditor(12);
    ASSERT_TRUE(bar);
    Enter(bar, "File");
    Enter(bar, "Help");
    Select(bar, 1);
    Press(bar, "Sub_Items");
    Widget sub = Newest();
    // If no submenu editor had opened, the newest editor would still be the bar's, and the entries
    // would land there.
    ASSERT_NE(sub, bar);
    Enter(sub, "Open");
    Press(sub, "Separator");
    Press(sub, "Toggle");
    // The submenu is accepted first, into the bar editor's working copy; the second Ok hands that
    // copy to the dialog.
    Press(sub, "Ok");
    Press(bar, "Ok");
  }
  std::string Slurp(const std::string &path) {
    // Read as binary so that comparisons see the bytes as written; a file that cannot be opened
    // gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

TEST_F(MenuEditTest, BarEditorStartsAnEmptyMenuAndOkWithoutEntriesLeavesNone) {
  Open();
  Widget bar = OpenEditor(12);
  ASSERT_TRUE(bar);
  // Opening the editor already gives the dialog a menu record without entries, which Ok takes away
  // again when none were added.
  ASSERT_TRUE(dlg_->MenuBar);
  EXPECT_STREQ(dlg_->MenuBar->ID, "PD_Menubar");
  EXPECT_NE(MenuGetCurrent(), dlg_->MenuBar);  // the editor works on a copy
  EXPECT_EQ(quontest::CompoundText(bar, XmNdialogTitle), "Mainmenu");
  EXPECT_EQ(quontest::GetIntResource(XtParent(bar), XmNwidth, sizeof(Dimension)), 380);
  EXPECT_EQ(quontest::GetIntResource(XtParent(bar), XmNheight, sizeof(Dimension)), 441);
  EXPECT_EQ(quontest::GetIntResource(bar, XmNdialogStyle, sizeof(unsigned char)),
            XmDIALOG_FULL_APPLICATION_MODAL);
  // These five act on a selected line, and the new list has none.
  for (const char *label : {"Up", "Down", "Edit", "Sub_Items", "Delete"})
    EXPECT_FALSE(Sensitive(bar, label)) << label;
  EXPECT_TRUE(Sensitive(bar, "Ok"));
  EXPECT_TRUE(Sensitive(bar, "Cancel"));
  Press(bar, "Ok");
  EXPECT_EQ(dlg_->MenuBar, nullptr);
  EXPECT_EQ(Newest(), nullptr);
}

TEST_F(MenuEditTest, OkShowsExactlyTheCopysEntriesInTheLiveBar) {
  Open();
  BuildBar();
  ASSERT_TRUE(dlg_->MenuBar);
  Widget oldBar = dlg_->MenuBar->Live;
  EXPECT_EQ(LiveLabels(), (Lines{"File", "Help"}));
  Widget bar = OpenEditor(12);
  EXPECT_EQ(ListLines(bar), (Lines{"File", "Help"}));
  Enter(bar, "Edit");
  Select(bar, 3);
  Press(bar, "Up");
  EXPECT_EQ(ListLines(bar), (Lines{"File", "Edit", "Help"}));
  Select(bar, 1);
  Press(bar, "Delete");
  Press(bar, "Ok");
  EXPECT_EQ(Labels(dlg_->MenuBar->Items), (Lines{"Edit", "Help"}));
  EXPECT_EQ(LiveLabels(), (Lines{"Edit", "Help"}));
  // Ok builds a new bar widget instead of changing the old one, so a widget pointer from before Ok
  // must not be used afterwards.
  EXPECT_NE(dlg_->MenuBar->Live, oldBar);
  // The accepted menu is named PulldownMenu, while the editor's working copy is called PD_Menubar.
  EXPECT_STREQ(dlg_->MenuBar->ID, "PulldownMenu");
}

TEST_F(MenuEditTest, UpAndDownFollowTheSelectedLine) {
  Open();
  Widget bar = OpenEditor(12);
  for (const char *t : {"A", "B", "C"}) Enter(bar, t);
  // The first line cannot go up and the last cannot go down; the middle one can do both.
  struct {
    int pos;
    bool up, down;
  } cases[] = {{1, false, true}, {2, true, true}, {3, true, false}};
  for (const auto &c : cases) {
    Select(bar, c.pos);
    EXPECT_EQ(Sensitive(bar, "Up"), c.up) << c.pos;
    EXPECT_EQ(Sensitive(bar, "Down"), c.down) << c.pos;
    EXPECT_TRUE(Sensitive(bar, "Edit") && Sensitive(bar, "Sub_Items") && Sensitive(bar, "Delete"));
  }
  // The moved entry stays selected and can move again.
  Select(bar, 3);
  // C is selected once and moved twice: A, B, C becomes A, C, B and then C, A, B. At the top, Up
  // goes insensitive.
  Press(bar, "Up");
  Press(bar, "Up");
  EXPECT_EQ(ListLines(bar), (Lines{"C", "A", "B"}));
  EXPECT_FALSE(Sensitive(bar, "Up"));
  EXPECT_TRUE(Sensitive(bar, "Down"));
  // The records must follow the list, since Ok takes over the records and not the lines.
  EXPECT_EQ(Labels(MenuGetCurrent()->Items), (Lines{"C", "A", "B"}));
}

TEST_F(MenuEditTest, TwoEntriesWithOneLabelActOnTheSelectedOne) {
  Open();
  Widget bar = OpenEditor(12);
  for (const char *t : {"Same", "Same"}) Enter(bar, t);
  // While an editor is open, MenuGetCurrent gives its working copy. The record pointers tell the
  // two entries apart where the labels cannot.
  MenuRec *copy = MenuGetCurrent();
  WidRec *first = copy->Items, *second = first->Next;
  Select(bar, 2);
  Press(bar, "Up");
  EXPECT_EQ(copy->Items, second);
  EXPECT_EQ(copy->Items->Next, first);
  Select(bar, 1);  // the second, now first
  Press(bar, "Delete");
  EXPECT_EQ(copy->Items, first);
  EXPECT_EQ(first->Next, nullptr);
  EXPECT_EQ(ListLines(bar), (Lines{"Same"}));
}

TEST_F(MenuEditTest, AnEntryChangedInTheFieldIsNotIdentified) {
  Open();
  Widget bar = OpenEditor(12);
  for (const char *t : {"File", "Help"}) Enter(bar, t);
  Select(bar, 2);
  XmTextFieldSetString(Field(bar), const_cast<char *>("Other"));
  // The trap and the capture must both be in place before the click, as Up reports once as a
  // warning and once on standard output.
  WarningTrap trap;
  testing::internal::CaptureStdout();
  Press(bar, "Up");
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(trap.Count("UpCb: GetMenuWidget is NULL!"), 1);
  EXPECT_EQ(out, "Widget konnte nicht gefunden werden.\n");
  EXPECT_EQ(Labels(MenuGetCurrent()->Items), (Lines{"File", "Help"}));
  EXPECT_EQ(ListLines(bar), (Lines{"File", "Help"}));  // the list follows the model
}

TEST_F(MenuEditTest, RenamingReplacesTheLineAndTheLabel) {
  Open();
  Widget bar = OpenEditor(12);
  for (const char *t : {"File", "Help"}) Enter(bar, t);
  Select(bar, 1);
  EXPECT_EQ(TextFieldText(Field(bar)), "File");
  Enter(bar, "Datei");
  EXPECT_EQ(ListLines(bar), (Lines{"Datei", "Help"}));
  EXPECT_EQ(Labels(MenuGetCurrent()->Items), (Lines{"Datei", "Help"}));
  // A rename also clears the field and the selection, so the next Return would append and not
  // rename again.
  EXPECT_EQ(TextFieldText(Field(bar)), "");
  EXPECT_FALSE(Sensitive(bar, "Delete"));
  // An empty text does nothing.
  Enter(bar, "");
  EXPECT_EQ(ListLines(bar).size(), 2u);
}

TEST_F(MenuEditTest, EditWantsTheLiveEntry) {
  Open();
  BuildBar();
  Widget bar = OpenEditor(12);
  Enter(bar, "New");
  Select(bar, 3);
  Press(bar, "Edit");
  Widget box = quontest::NewestBox(bar, "Warning");
  ASSERT_TRUE(box);
  EXPECT_EQ(quontest::MessageText(box), "PLEASE CREATE MENU FIRST!");
  // The box's parent is its dialog shell; destroying that removes the whole box, and the pump lets
  // the destruction finish.
  XtDestroyWidget(XtParent(box));
  quontest::Pump();
  EXPECT_EQ(VisDialog_OpenLevels(), 0);
  Select(bar, 1);
  Press(bar, "Edit");
  EXPECT_EQ(VisDialog_OpenLevels(), 1);
}

TEST_F(MenuEditTest, CancelOrCloseBoxKeepTheDialogsMenu) {
  Open();
  BuildBar();
  // The record pointers are kept to show that the dialog still has the very same menu afterwards,
  // and not an equal copy of it.
  MenuRec *menu = dlg_->MenuBar;
  WidRec *file = menu->Items;
  Widget bar = OpenEditor(12);
  Select(bar, 1);
  // Three kinds of change are made to the copy: a rename, a deletion and, one level down, a new
  // toggle. None may reach the dialog's records.
  Enter(bar, "Renamed");
  Select(bar, 2);
  Press(bar, "Delete");
  Select(bar, 1);
  Press(bar, "Sub_Items");
  Widget sub = Newest();
  ASSERT_NE(sub, bar);
  Press(sub, "Toggle");
  // The close box acts as Cancel and closes the submenu editor on the copy.
  quontest::SendCloseRequest(XtParent(bar));
  quontest::Pump();
  EXPECT_EQ(Newest(), nullptr);
  EXPECT_EQ(dlg_->MenuBar, menu);
  EXPECT_EQ(menu->Items, file);
  EXPECT_EQ(Labels(menu->Items), (Lines{"File", "Help"}));
  // The submenu still has its three entries, so the working copy has children of its own and does
  // not share them.
  EXPECT_EQ(Labels(file->Children), (Lines{"Open", MENUSEP_LIST_TEXT, "NewToggle"}));
  EXPECT_EQ(LiveLabels(), (Lines{"File", "Help"}));
}

// Entries are named after the widget they become: the bar's own entries
// are cascade buttons, entries in a pulldown or a popup push buttons.
TEST_F(MenuEditTest, NewEntriesAreNamedAfterTheirWidgetClass) {
  Open();
  BuildBar();
  WidRec *file = dlg_->MenuBar->Items;
  // The comparison covers the 13 letters of the class name and leaves the rest of the name open.
  // Help has no submenu and is a cascade button all the same.
  EXPECT_EQ(0, strncmp(file->ResName, "cascadeButton", 13)) << file->ResName;
  EXPECT_EQ(0, strncmp(file->Next->ResName, "cascadeButton", 13)) << file->Next->ResName;
  EXPECT_EQ(0, strncmp(file->Children->ResName, "pushButton", 10)) << file->Children->ResName;
  Widget pop = OpenEditor(13);
  ASSERT_TRUE(pop);
  Enter(pop, "Copy");
  Press(pop, "Ok");
  ASSERT_TRUE(dlg_->Popup);
  EXPECT_EQ(0, strncmp(dlg_->Popup->Items->ResName, "pushButton", 10))
      << dlg_->Popup->Items->ResName;
}

// The bar lies over the top of the dialog: widgets placed there move
// below it with the rest, and the dialog grows by as much, so the preview
// and the program show them; one held at the top by an attachment stays,
// and applying the bar says so.
TEST_F(MenuEditTest, WidgetsUnderANewBarMoveBelowIt) {
  // This widget starts at 5, under the coming bar, and decides how far everything moves; the
  // second one shows that the gap between them stays.
  WidRec *high = Put(root_, W("high"));
  high->Left = 10;
  high->Right = 110;
  high->Top = 5;
  high->Bottom = 30;
  WidRec *low = Put(root_, W("low"));
  low->Left = 10;
  low->Right = 110;
  low->Top = 40;
  low->Bottom = 70;
  Open();
  int dialogHeight = dlg_->Height;
  BuildBar();
  Widget preview = root_->Self->Live;
  EXPECT_EQ(quontest::NewestBox(preview, "Warning"), nullptr);
  ASSERT_TRUE(dlg_->MenuBar && dlg_->MenuBar->Live);
  int barHeight = static_cast<int>(
      quontest::GetIntResource(dlg_->MenuBar->Live, XmNheight, sizeof(Dimension)));
  // The top at 5 has to land on the bar's lower edge. With a bar 31 high the shift is 26: the
  // first widget goes from 5..30 to 31..56, the second from 40..70 to 66..96, and the dialog grows
  // by 26.
  int shift = barHeight - 5;
  EXPECT_EQ(high->Top, barHeight);
  EXPECT_EQ(high->Bottom, 30 + shift);
  EXPECT_EQ(low->Top, 40 + shift) << "the layout keeps its spacing";
  EXPECT_EQ(dlg_->Height, dialogHeight + shift);
  quontest::Pump();
  ASSERT_NE(high->Live, nullptr);
  // The live widget is checked as well as the record, since the preview has to show the new place.
  EXPECT_EQ(quontest::GetIntResource(high->Live, XmNy, sizeof(Position)), barHeight);
  preview = root_->Self->Live;

  // Held at the top of the form by an attachment: it stays, and is named.
  WidRec *held = Put(root_, W("held"));
  held->Left = 150;
  held->Right = 250;
  held->Top = 0;
  held->Bottom = 20;
  // The attachment record at the top edge is what holds this widget; its Top of 0 alone would let
  // it move down like the others.
  held->Att[ATT_TOP] = DBG_NEW(AttRec);
  Widget bar = OpenEditor(12);
  // Ok without any change still applies the bar again, which is enough to check the widgets under
  // it.
  Press(bar, "Ok");
  EXPECT_EQ(held->Top, 0);
  EXPECT_EQ(high->Top, barHeight) << "already below the bar";
  Widget box = quontest::NewestBox(preview, "Warning");
  ASSERT_NE(box, nullptr);
  EXPECT_NE(quontest::MessageText(box).find("The menu bar covers widgets"), std::string::npos)
      << quontest::MessageText(box);
  XtDestroyWidget(XtParent(box));
}

TEST_F(MenuEditTest, CancelOfAFreshBarLeavesNoBar) {
  Open();
  // The second round also shows that an editor can be opened afresh after the first one left no
  // bar.
  for (bool button : {true, false}) {
    Widget bar = OpenEditor(12);
    ASSERT_TRUE(bar);
    Enter(bar, "File");
    if (button)
      Press(bar, "Cancel");
    else
      quontest::SendCloseRequest(XtParent(bar));
    quontest::Pump();
    EXPECT_EQ(Newest(), nullptr) << button;
    EXPECT_EQ(dlg_->MenuBar, nullptr) << button;
  }
}

// An entry just added in a submenu editor opens its page at once; Edit in
// the popup editor with nothing selected says what it needs.
TEST_F(MenuEditTest, EditOfANewSubmenuEntryAndEditWithoutSelection) {
  Open();
  Widget bar = OpenEditor(12);
  Enter(bar, "File");
  Select(bar, 1);
  Press(bar, "Sub_Items");
  Widget sub = Newest();
  ASSERT_NE(sub, bar);
  Enter(sub, "Open");
  // This entry has not been accepted by any Ok, yet its page opens without a warning, unlike a new
  // entry in the menu-bar editor.
  Select(sub, 1);
  Press(sub, "Edit");
  EXPECT_EQ(quontest::NewestBox(sub, "Warning"), nullptr);
  EXPECT_EQ(VisDialog_OpenLevels(), 1);
  while (VisDialog_OpenLevels() > 0) VisDialog_Close();
  // The pages are closed first, then the submenu editor and last the bar editor it belongs to.
  Press(sub, "Ok");
  Press(bar, "Ok");

  Widget pop = OpenEditor(13);
  ASSERT_TRUE(pop);
  Enter(pop, "Copy");
  // Adding Copy leaves nothing selected. Edit is sensitive in the popup editor even so, and
  // answers with a box.
  Press(pop, "Edit");
  Widget box = quontest::NewestBox(pop, "Warning");
  ASSERT_TRUE(box);
  EXPECT_EQ(quontest::MessageText(box), "Please select an entry first!");
  XtDestroyWidget(XtParent(box));
  quontest::Pump();
  EXPECT_EQ(VisDialog_OpenLevels(), 0);
  Press(pop, "Ok");
}

// Edit in the popup editor with no entry selected asks for one; the Help
// button of that box shows the popup editor's help page in the help
// browser.
TEST_F(MenuEditTest, HelpOfTheSelectEntryBoxShowsThePopupEditorsHelp) {
  HelpBrowserRec *browser = quontest::HelpBrowserOfProgram();
  ASSERT_NE(GetHelpBrowserForm(), nullptr);
  Open();
  // Here the editor is opened through the designer's own menu, and the clicks are made with the
  // pointer, so the whole way a user takes is covered.
  quontest::ChooseFromMenu(Labelled(VisDialogToplevel, "Popup menu"));
  Widget pop = Newest();
  ASSERT_TRUE(pop);
  quontest::PointerClick(Button(pop, "Edit"));
  Widget box = quontest::NewestBox(pop, "Warning");
  ASSERT_TRUE(box);
  EXPECT_EQ(quontest::MessageText(box), "Please select an entry first!");
  quontest::PointerClick(XmMessageBoxGetChild(box, XmDIALOG_HELP_BUTTON));
  // The browser may need some time to appear, so the test waits until its view can be seen before
  // it reads path and anchor.
  EXPECT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(browser->view); }));
  // The expected page lies in the source tree, so QUON_SOURCE_DIR has to be set for this test.
  EXPECT_EQ(std::string(GetHelpBrowserPath()),
            std::string(getenv("QUON_SOURCE_DIR")) + "/data/html/Menues.html");
  EXPECT_STREQ(GetHelpBrowserAnchor(), "#1118");
  // The browser is closed before the box, which is still open and waits for its own Ok.
  HelpBrowser_CloseCb(nullptr, nullptr, nullptr);
  quontest::Pump();
  quontest::PointerClick(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  EXPECT_EQ(quontest::NewestBox(pop, "Warning"), nullptr);
  quontest::PointerClick(Button(pop, "Ok"));
}

TEST_F(MenuEditTest, LiveEntriesReferToTheAcceptedMenuAfterOk) {
  Open();
  BuildBar();
  Widget bar = OpenEditor(12);
  Select(bar, 2);
  Enter(bar, "Hilfe");
  Enter(bar, "Extra");
  Select(bar, 3);
  Press(bar, "Delete");
  Press(bar, "Ok");
  ASSERT_TRUE(dlg_->MenuBar);
  EXPECT_EQ(LiveLabels(), (Lines{"File", "Hilfe"}));
  // Every live entry, at any depth, carries a record of the dialog's menu;
  // button 2 on a top-level entry opens its attribute dialog.
  std::vector<WidRec *> records;
  // A std::function, because the lambda has to call itself: the loop takes the siblings, the call
  // their children.
  std::function<void(WidRec *)> collect = [&](WidRec *w) {
    for (; w; w = w->Next) {
      records.push_back(w);
      collect(w->Children);
    }
  };
  collect(dlg_->MenuBar->Items);
  for (Widget live : LiveEntries()) {
    // The user data of a live entry points to its record. A pointer left over from the replaced
    // menu or a dropped copy would not be among the collected ones.
    XtPointer data = nullptr;
    XtVaGetValues(live, XmNuserData, &data, nullptr);
    EXPECT_NE(std::find(records.begin(), records.end(), static_cast<WidRec *>(data)),
              records.end());
  }
  Widget top = nullptr;
  // The parent check keeps to the bar's own entries and leaves out those in its pulldowns.
  for (Widget live : LiveEntries())
    if (XtParent(live) == dlg_->MenuBar->Live && quontest::GetLabelText(live) == "Hilfe") top = live;
  ASSERT_TRUE(top);
  quontest::PointerTo(top, 5, 5);
  quontest::ButtonClick(2);
  // Button 2 goes through the X server as a real event, so the attribute dialog is waited for.
  EXPECT_TRUE(quontest::PumpUntil([] { return VisDialog_OpenLevels() == 1; }));
}

TEST_F(MenuEditTest, SubmenuEditorTogglesSeparatorsAndTearOff) {
  Open();
  Widget bar = OpenEditor(12);
  Enter(bar, "File");
  Select(bar, 1);
  Press(bar, "Sub_Items");
  Widget sub = Newest();
  ASSERT_NE(sub, bar);
  EXPECT_EQ(quontest::CompoundText(sub, XmNdialogTitle), "Submenues");
  EXPECT_EQ(quontest::GetLabelText(XtNameToWidget(sub, "ParentLabel")), "File");
  // A submenu editor cannot be cancelled by itself: its changes go into the bar editor's working
  // copy and are dropped with that.
  EXPECT_FALSE(Sensitive(sub, "Cancel"));
  // The add buttons keep their size and places in the frame.
  Widget toggleButton = Button(sub, "Toggle"), sepButton = Button(sub, "Separator");
  ASSERT_TRUE(toggleButton && sepButton);
  for (Widget b : {toggleButton, sepButton}) {
    EXPECT_EQ(quontest::GetIntResource(b, XmNwidth, sizeof(Dimension)), 100);
    EXPECT_EQ(quontest::GetIntResource(b, XmNheight, sizeof(Dimension)), 35);
  }
  EXPECT_EQ(quontest::GetIntResource(toggleButton, XmNy, sizeof(Position)), 20);
  EXPECT_EQ(quontest::GetIntResource(sepButton, XmNy, sizeof(Position)), 60);
  // The File record of the working copy; the submenu's entries hang on it as children.
  WidRec *cascade = MenuGetCurrent()->Items;
  Press(sub, "Toggle");
  Press(sub, "Toggle");
  Press(sub, "Separator");
  EXPECT_EQ(ListLines(sub), (Lines{"NewToggle", "NewToggle", MENUSEP_LIST_TEXT}));
  // Both toggles have the label NewToggle, so the pointers show which one moved.
  WidRec *first = cascade->Children, *second = first->Next;
  Select(sub, 2);
  EXPECT_TRUE(Sensitive(sub, "Edit"));
  EXPECT_FALSE(Sensitive(sub, "Sub_Items"));  // a toggle has no submenu
  Press(sub, "Up");
  EXPECT_EQ(cascade->Children, second);
  EXPECT_EQ(second->Next, first);
  Select(sub, 3);
  EXPECT_FALSE(Sensitive(sub, "Edit"));
  EXPECT_FALSE(Sensitive(sub, "Sub_Items"));
  EXPECT_FALSE(XmTextFieldGetEditable(Field(sub)));
  Widget tear = nullptr;
  for (Widget w : Descendants(sub))
    if (XmIsToggleButtonGadget(w)) tear = w;
  ASSERT_TRUE(tear);
  // False keeps the toggle's callback from running, so the editor has to read the state itself
  // when Ok is pressed.
  XmToggleButtonGadgetSetState(tear, True, False);
  Press(sub, "Ok");
  EXPECT_EQ(PayloadInt(cascade, MENUBUTTON_TEAROFF_WORD), 1);
  Press(bar, "Ok");
  // The project read back is a separate one, so the test must discard it after checking that
  // tear-off survived the file.
  PrjRec *back = SaveAndReadBack("tear.prj");
  ASSERT_TRUE(back);
  ASSERT_TRUE(back->Dialogs && back->Dialogs->MenuBar && back->Dialogs->MenuBar->Items);
  EXPECT_EQ(PayloadInt(back->Dialogs->MenuBar->Items, MENUBUTTON_TEAROFF_WORD), 1);
  DiscardProject(back);
  EXPECT_NE(Slurp(dir_.File("tear.prj")).find("Menubutton.TearOff"), std::string::npos);
}

TEST_F(MenuEditTest, DeletingTheOnlySubmenuEntryMakesAPlainEntry) {
  Open();
  BuildBar();
  // Null means that the label is missing, that the entry is no cascade button, or that it has no
  // pulldown.
  auto pulldownOf = [&](const char *label) -> Widget {
    for (Widget live : LiveEntries())
      if (quontest::GetLabelText(live) == label && XmIsCascadeButton(live)) {
        Widget sub = nullptr;
        XtVaGetValues(live, XmNsubMenuId, &sub, nullptr);
        return sub;
      }
    return nullptr;
  };
  EXPECT_TRUE(pulldownOf("File"));
  Widget bar = OpenEditor(12);
  Select(bar, 1);
  Press(bar, "Sub_Items");
  Widget sub = Newest();
  for (int i = 0; i < 3; i++) {
    Select(sub, 1);
    Press(sub, "Delete");
  }
  EXPECT_TRUE(ListLines(sub).empty());
  Press(sub, "Ok");
  Press(bar, "Ok");
  // This shows that File itself is still in the bar, so the missing pulldown below is not just a
  // missing entry.
  EXPECT_EQ(LiveLabels(), (Lines{"File", "Help"}));
  EXPECT_FALSE(pulldownOf("File"));
}

TEST_F(MenuEditTest, PopupEditorSeparatorsSubmenusAndEmptyOk) {
  Open();
  NewMenu(dlg_, MENU_KIND_POPUP);
  // The popup gets another name first, to show that opening the editor names the dialog's own
  // record Popup_Menubar. The bar's editor gives its name to the working copy instead.
  DBG_REPLACE(&dlg_->Popup->ID, "Other");
  Widget pop = OpenEditor(13);
  ASSERT_TRUE(pop);
  EXPECT_STREQ(dlg_->Popup->ID, "Popup_Menubar");
  EXPECT_EQ(quontest::CompoundText(pop, XmNdialogTitle), "Popupmenues");
  EXPECT_EQ(quontest::GetLabelText(XtNameToWidget(pop, "ParentLabel")), "Popup Menu");
  EXPECT_FALSE(Sensitive(pop, "Toggle"));
  EXPECT_FALSE(Sensitive(pop, "Label"));
  EXPECT_TRUE(Sensitive(pop, "Edit"));
  Enter(pop, "Copy");
  Press(pop, "Separator");
  EXPECT_EQ(ListLines(pop), (Lines{"Copy", MENUSEP_LIST_TEXT}));
  Select(pop, 2);
  EXPECT_FALSE(XmTextFieldGetEditable(Field(pop)));
  EXPECT_FALSE(Sensitive(pop, "Sub_Items"));
  Press(pop, "Edit");  // the separator's own page
  EXPECT_EQ(VisDialog_OpenLevels(), 1);
  while (VisDialog_OpenLevels() > 0) VisDialog_Close();
  // Return on a separator's line renames nothing.
  Select(pop, 2);
  // The separator is selected, so Return would be a rename; its record must still hold no text
  // afterwards.
  Enter(pop, "x");
  EXPECT_EQ(ListLines(pop), (Lines{"Copy", MENUSEP_LIST_TEXT}));
  EXPECT_EQ(PayloadText(MenuGetCurrent()->Items->Next, 0), nullptr);
  Select(pop, 1);
  // The field was locked for the separator and has to open again once an entry with a label is
  // selected.
  EXPECT_TRUE(XmTextFieldGetEditable(Field(pop)));
  Press(pop, "Sub_Items");
  Widget nested = Newest();
  ASSERT_NE(nested, pop);
  EXPECT_EQ(quontest::GetLabelText(XtNameToWidget(nested, "ParentLabel")), "Copy");
  Enter(nested, "Inner");
  Press(nested, "Ok");
  Press(pop, "Ok");
  ASSERT_TRUE(dlg_->Popup);
  EXPECT_EQ(Labels(dlg_->Popup->Items), (Lines{"Copy", MENUSEP_LIST_TEXT}));
  EXPECT_EQ(Labels(dlg_->Popup->Items->Children), (Lines{"Inner"}));
  // OK on an emptied popup editor removes the popup.
  pop = OpenEditor(13);
  // Copy and the separator are the two lines; the nested entry Inner goes with Copy.
  for (int i = 0; i < 2; i++) {
    Select(pop, 1);
    Press(pop, "Delete");
  }
  Press(pop, "Ok");
  EXPECT_EQ(dlg_->Popup, nullptr);
}

TEST_F(MenuEditTest, SaveLoadSaveKeepsTheBytes) {
  Open();
  BuildBar();
  Widget pop = OpenEditor(13);
  Enter(pop, "One");
  Enter(pop, "Two");
  Press(pop, "Ok");
  // Saved, read back and saved again under the same name; the save time
  // aside, the bytes are the same.
  PrjRec *back = SaveAndReadBack("menus.prj");
  ASSERT_TRUE(back);
  // The first bytes are read now, because the next save overwrites the same file.
  std::string first = Slurp(dir_.File("menus.prj"));
  ASSERT_EQ(SaveProject(back, dir_.File("menus.prj").c_str(), 0), 1);
  DiscardProject(back);
  std::string again = Slurp(dir_.File("menus.prj"));
  // The comparison starts at the header entry and leaves out what the file has before it.
  auto fromHeader = [](const std::string &bytes) { return bytes.substr(bytes.find("Prj.Header")); };
  EXPECT_EQ(fromHeader(first), fromHeader(again));
  EXPECT_NE(first.find("NewToggle"), std::string::npos);
  EXPECT_NE(first.find("Popup_Menubar"), std::string::npos);
}

// The menu-bar editor closed without OK changes nothing the project saves:
// the dialog's bar keeps its name while the editor works on its copy.
TEST_F(MenuEditTest, TheBarEditorClosedWithoutOkLeavesTheSavedProjectAsItWas) {
  Open();
  BuildBar();
  std::string path = dir_.File("same.prj");
  // Each call saves the open project over the same file and returns the bytes from the header on.
  // The check is an EXPECT because ASSERT cannot be used in a function that returns a value.
  auto saved = [&] {
    EXPECT_EQ(SaveProject(prj_, path.c_str(), 0), 1);
    std::string bytes = Slurp(path);
    return bytes.substr(bytes.find("Prj.Header"));
  };
  std::string before = saved();
  // The bar's name has to be in the compared bytes, or a changed name would go unnoticed.
  ASSERT_NE(before.find("PulldownMenu"), std::string::npos);
  Widget editor = OpenEditor(12);
  ASSERT_TRUE(editor);
  EXPECT_STREQ(dlg_->MenuBar->ID, "PulldownMenu");
  EXPECT_STREQ(MenuGetCurrent()->ID, "PD_Menubar") << "the working copy's name";
  quontest::SendCloseRequest(XtParent(editor));
  quontest::Pump();
  EXPECT_EQ(saved(), before);
}

TEST_F(MenuEditTest, ItemCreatorsAnswerZeroWhenTheyCannotLink) {
  // Without a current menu the top button has nothing to be linked to; the other two calls are
  // given no parent.
  MenuSetCurrent(nullptr);
  WarningTrap trap;
  EXPECT_EQ(MenuAddTopButton("x"), 0);
  EXPECT_EQ(MenuAppendItem(nullptr, "x"), 0);
  EXPECT_EQ(MenuAddSubToggle("x", nullptr), 0);
  // Three failed calls give three warnings, one of the first kind and two of the second. The
  // capital E keeps the two texts apart.
  EXPECT_EQ(trap.Count("Error in AddMenuWidget"), 1);
  EXPECT_EQ(trap.Count("Unknown error in AddMenuWidget"), 2);
}

}  // namespace
