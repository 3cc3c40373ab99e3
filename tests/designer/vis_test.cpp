// The designer window and the toolbox on the private Xvfb: sizes, menus,
// refresh, closing, the widget list and the toolbox's place and life.
#include "designer/designer_fixture.h"

#include "types/pagekit.h"
#include "foundation/texthelp.h"
#include "foundation/windows.h"
#include "model/geometry.h"
#include "shell/appres.h"
#include "shell/services.h"
#include "support/vroot.h"
#include "types/classmessage.h"
#include "types/payload.h"
#include <X11/keysym.h>
#include <Xm/CascadeB.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/SelectioB.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

using namespace designertest;

namespace {

// Reaches the designer through its widgets: helpers read sizes, find menu entries, add buttons to
// the root form and work the widget list. Tests change records such as dlg_ and root_ before Open
// and look at the live widgets afterwards.
class VisTest : public DesignerTest {
 protected:
  // Xt returns a resource in its own type, so the size passed has to be that of Dimension here,
  // and of Position for XmNx and XmNy.
  Dimension Width(Widget w) { return static_cast<Dimension>(quontest::GetIntResource(w, XmNwidth, sizeof(Dimension))); }
  Dimension Height(Widget w) { return static_cast<Dimension>(quontest::GetIntResource(w, XmNheight, sizeof(Dimension))); }
  /* A menu entry of the Control window (the toolbox shell has a name of
     an entry too). */
  Widget Entry(const char *name) {
    // Matches the widget's name, which stays the same when the label or the language changes. The
    // first match wins, and null means there is none.
    for (Widget w : Descendants(VisDialogToplevel))
      if (!XtIsShell(w) && std::string(XtName(w)) == name) return w;
    return nullptr;
  }
  // A push button "id" at the rectangle in the root form.
  WidRec *Button(const char *id, int left, int top, int right, int bottom) {
    // The four values are edges, not a size: 10, 10, 90, 40 is 80 wide and 30 high. Call it before
    // Open, which then gives the record its Live widget.
    WidRec *w = Put(root_, W(id));
    w->Left = left;
    w->Top = top;
    w->Right = right;
    w->Bottom = bottom;
    return w;
  }
  /* The list's Delete (its Help button). */
  void Delete(Widget box) {
    // Runs the callbacks directly, so the button itself needs no click and may be out of view.
    XtCallCallbacks(box, XmNhelpCallback, nullptr);
    quontest::Pump();
  }
  std::vector<std::string> ListItems(Widget list) {
    std::vector<std::string> out;
    XmStringTable items = nullptr;
    int count = 0;
    // The list gives its own table, not a copy, so the items are read here and not freed.
    XtVaGetValues(list, XmNitems, &items, XmNitemCount, &count, nullptr);
    for (int i = 0; i < count; i++) out.push_back(XmStringPlainText(items[i]));
    return out;
  }
};

TEST_F(VisTest, ControlWindowIsSizedFromTheDialog) {
  // The expected sizes agree with a width of 22 more than the dialog, but at least 500, and a
  // height of 160 more. So 300 x 50 gives 500 x 210, as 322 is below the minimum, and 800 x 600
  // gives 822 x 760.
  struct {
    uint16_t width, height;
    Dimension control_w, control_h;
  } cases[] = {{300, 50, 500, 210}, {800, 600, 822, 760}, {0, 0, 500, 160}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.width);
    dlg_->Width = c.width;
    dlg_->Height = c.height;
    // A dialog of size 0 still gets a root form of 100 x 100, so the form has an extent to be
    // built with.
    root_->Self->Right = c.width ? c.width : 100;
    root_->Self->Bottom = c.height ? c.height : 100;
    Open();
    ASSERT_NE(VisDialogToplevel, nullptr);
    EXPECT_EQ(Width(VisDialogToplevel), c.control_w);
    EXPECT_EQ(Height(VisDialogToplevel), c.control_h);
    Widget preview = VisGetPreviewShell();
    ASSERT_NE(preview, nullptr);
    EXPECT_STREQ(XtName(preview), "UserDialog");
    EXPECT_EQ(root_->Self->Live, dlg_->Shell) << "the dialog shows its root form";
    EXPECT_TRUE(XtIsRealized(root_->Self->Live));
    // Closing must clear every pointer to live widgets, in the records too, since the next round
    // opens the designer again on the same records.
    VisCloseDesigner();
    EXPECT_EQ(VisDialogToplevel, nullptr);
    EXPECT_EQ(VisGetPreviewShell(), nullptr);
    EXPECT_EQ(dlg_->Shell, nullptr);
    EXPECT_EQ(root_->Self->Live, nullptr);
  }
}

// An Xt warning handler receives only the text and no client data, so the messages are collected
// in a global. Tests clear it before they install the handler.
std::vector<std::string> g_warnings;
void RecordWarning(String text) { g_warnings.push_back(text ? text : ""); }
// Stands in for a class handler whose widget can't be created: it answers 0 to MSG_ADD_WIDGET and
// 1 to the other messages.
int FailingForm(int msg, Widget, WidRec *, MsgRec *) { return msg == MSG_ADD_WIDGET ? 0 : 1; }

// The designer opened in German on a keyboard without umlauts (the
// private Xvfb's) gives no menu a mnemonic it cannot type: "\xc4ndern"
// opens with Alt and n, and the toolkit does not warn.
TEST_F(VisTest, GermanMenusHaveMnemonicsTheKeyboardCanType) {
  // The language is chosen before Open, because the menus take their labels and mnemonics while
  // the designer is built.
  SetLanguage(1);
  g_warnings.clear();
  XtErrorHandler old = XtAppSetWarningHandler(quontest::App(), RecordWarning);
  Open();
  // Events are handled before the old handler returns, so warnings raised while the windows come
  // up are recorded as well.
  quontest::Pump();
  XtAppSetWarningHandler(quontest::App(), old);
  for (const std::string &w : g_warnings)
    EXPECT_EQ(w.find("Illegal mnemonic character"), std::string::npos) << w;
  Widget modify = nullptr;
  for (Widget w : Descendants(VisDialogToplevel))
    if (XmIsCascadeButton(w) && quontest::GetLabelText(w) == "\xc4ndern") modify = w;
  ASSERT_NE(modify, nullptr);
  KeySym mnemonic = 0;
  XtVaGetValues(modify, XmNmnemonic, &mnemonic, nullptr);
  EXPECT_EQ(mnemonic, static_cast<KeySym>(XK_n));
  Widget pane = nullptr;
  XtVaGetValues(modify, XmNsubMenuId, &pane, nullptr);
  // With no focus set to a certain window, keys go to the one under the pointer. The window is
  // therefore raised and the pointer moved into it before Alt and n are sent.
  XRaiseWindow(XtDisplay(VisDialogToplevel), XtWindow(VisDialogToplevel));
  quontest::PointerTo(modify, 5, 5);
  quontest::KeyTap(XK_n, {XK_Alt_L});
  EXPECT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(pane); }, 3000));
  // Takes the menu down again, so that its grab of pointer and keyboard is gone before the test
  // ends.
  quontest::KeyTap(XK_Escape);
  EXPECT_TRUE(quontest::PumpUntil([&] { return !quontest::Viewable(pane); }, 3000));
  SetLanguage(0);
}

TEST_F(VisTest, APreviewThatCannotBeBuiltIsNotShown) {
  // 1002 is the type of the static container, the class of the root form. The failing handler is
  // in place only while Open runs; the earlier one is back before the designer is closed.
  ClassHandler before = SetClassHandler(1002, FailingForm);
  g_warnings.clear();
  XtErrorHandler old = XtAppSetWarningHandler(quontest::App(), RecordWarning);
  Open();
  XtAppSetWarningHandler(quontest::App(), old);
  SetClassHandler(1002, before);
  EXPECT_NE(VisDialogToplevel, nullptr) << "the Control window stays";
  EXPECT_EQ(VisGetPreviewShell(), nullptr);
  EXPECT_EQ(dlg_->Shell, nullptr);
  // Comparing the whole list shows that the failure is reported once and that nothing else warned.
  EXPECT_EQ(g_warnings, std::vector<std::string>{"ERROR IN MSG_ADD_WIDGET (vis)"});
  VisCloseDesigner();
  EXPECT_EQ(VisDialogToplevel, nullptr);
}

TEST_F(VisTest, OpeningTwiceKeepsTheFirstDesigner) {
  Open();
  Widget first = VisDialogToplevel;
  Widget preview = VisGetPreviewShell();
  // The second call must leave both windows alone: the same widgets are expected afterwards, not
  // equal new ones.
  Open();
  EXPECT_EQ(VisDialogToplevel, first);
  EXPECT_EQ(VisGetPreviewShell(), preview);
  std::string label = quontest::GetLabelText(quontest::FindByName(first, "Label"));
  EXPECT_EQ(label, "Current Dialog : Main");
}

TEST_F(VisTest, WidgetsMenuPicksTheTypeToPlace) {
  Open();
  struct {
    const char *label;
    int type;
  } cases[] = {{"Push Button", 1}, {"Toggle Button", 5}, {"Static Container", 1002},
               {"Option menu", 506}, {"Scrolled List", 501}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.label);
    Widget found = Labelled(VisDialogToplevel, c.label);
    ASSERT_NE(found, nullptr);
    // Puts the command back to something else in each round, so PURPOSE_NEW below can only come
    // from the entry just chosen.
    DispSetCommand(MODE_ACTION);
    XtCallCallbacks(found, XmNactivateCallback, nullptr);
    EXPECT_EQ(DispGetNewType(), c.type);
    EXPECT_EQ(DispGetCommand(), PURPOSE_NEW);
  }
}

TEST_F(VisTest, EditByCreateFollowsTheProjectOption) {
  for (int edwc : {0, 1}) {
    // The option is set before Open, which gives the toggle its first state from it.
    prj_->Options->EdWC = edwc;
    Open();
    Widget toggle = Entry("Edit_While_Create");
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(XmToggleButtonGetState(toggle), edwc ? True : False);
    // The last argument True runs the callback, as a click would, and the callback is what writes
    // the new state back to the option.
    XmToggleButtonSetState(toggle, edwc ? False : True, True);
    EXPECT_EQ(prj_->Options->EdWC, edwc ? 0 : 1);
    VisCloseDesigner();
  }
}

/* Closing takes the place the live widget was laid out at; the size stays
   the one drawn, whatever size the live widget took. */
TEST_F(VisTest, ClosingTakesTheLivePlaceAndKeepsTheDrawnSize) {
  WidRec *b = Button("ok", 10, 10, 90, 40);
  dlg_->Width = 300;
  Open();
  ASSERT_NE(b->Live, nullptr);
  // Moves only the live widget; the record still says 10, 10 until the designer closes.
  XtVaSetValues(b->Live, XmNleftOffset, 40, XmNtopOffset, 5, nullptr);
  XtVaSetValues(b->Live, XmNwidth, 70, nullptr);
  quontest::Pump();
  VisCloseDesigner();
  EXPECT_EQ(b->Left, 40);
  EXPECT_EQ(b->Top, 5);
  // The drawn size is 90 - 10 = 80 by 40 - 10 = 30. With the live place 40, 5 this gives right 40
  // + 80 = 120 and bottom 5 + 30 = 35, and the live width of 70 is not used.
  EXPECT_EQ(b->Right, 120);
  EXPECT_EQ(b->Bottom, 35);
  EXPECT_EQ(b->Live, nullptr);
  EXPECT_EQ(GetWidgetLeft(root_->Self), 0);
  EXPECT_EQ(dlg_->Width, GetWidgetRight(root_->Self));
  EXPECT_EQ(dlg_->Height, GetWidgetBottom(root_->Self));
  EXPECT_EQ(dlg_->Width, 300);
  EXPECT_EQ(dlg_->Height, 50);
}

TEST_F(VisTest, RefreshRebuildsThePreviewAndKeepsTheCursorMode) {
  WidRec *b = Button("ok", 10, 10, 90, 40);
  Open();
  ASSERT_NE(b->Live, nullptr);
  // The window is kept for comparison because a new widget may be allocated at the address of the
  // freed one, which would make the pointers look alike.
  Window before = XtWindow(b->Live);
  // Changing the record alone does not move the live widget. The refresh builds it anew from the
  // record, so x becomes 50.
  b->Left = 50;
  b->Right = 130;
  VisRefreshDialog();
  quontest::Pump();
  ASSERT_NE(b->Live, nullptr);
  EXPECT_NE(XtWindow(b->Live), before);
  EXPECT_EQ(quontest::GetIntResource(b->Live, XmNx, sizeof(Position)), 50);
  EXPECT_EQ(dlg_->Shell, root_->Self->Live);
  EXPECT_TRUE(XtIsRealized(VisGetPreviewShell()));
}

TEST_F(VisTest, RightButtonMenuWaitsForTheAttributeDialog) {
  Open();
  Widget shell = VisGetPreviewShell();
  Widget popup = quontest::FindByName(shell, "Popup");
  ASSERT_NE(popup, nullptr);
  std::vector<std::string> labels;
  for (Widget b : Descendants(popup))
    if (b != popup) labels.push_back(quontest::GetLabelText(b));
  EXPECT_EQ(labels.size(), 9u);
  // Builds a button press by hand and gives it straight to Xt. It doesn't pass through the server,
  // so no pointer has to move, and Xt finds the widget from the window field.
  auto press = [&](Widget w) {
    XEvent ev = {};
    ev.xbutton.type = ButtonPress;
    ev.xbutton.display = XtDisplay(w);
    ev.xbutton.window = XtWindow(w);
    ev.xbutton.button = Button3;
    ev.xbutton.x_root = 20;
    ev.xbutton.y_root = 20;
    XtDispatchEvent(&ev);
  };
  // The press is tried on the preview's shell and on its root form, as the menu has to come up
  // from either.
  for (Widget w : {shell, root_->Self->Live}) {
    SCOPED_TRACE(XtName(w));
    // While the attribute dialog is marked busy the press is ignored. The mark is cleared before
    // the second press, which must then show the menu.
    SetAttrDialogBusy();
    press(w);
    EXPECT_FALSE(XtIsManaged(popup));
    ClearAttrDialogBusy();
    press(w);
    EXPECT_TRUE(XtIsManaged(popup));
    // Takes the menu down, so the next round starts with it unmanaged.
    XtUnmanageChild(popup);
    quontest::Pump();
  }
}

// Inside an event's dispatch, destroyed widgets go only when the dispatch
// ends: the old preview's popup and root form go after their successors
// are kept, and must not take them along.
TEST_F(VisTest, ARefreshWhileAnEventIsDispatchedKeepsTheNewPreviewsParts) {
  Button("ok", 10, 10, 90, 40);
  Open();
  Widget before = VisGetPreviewShell();
  // The refresh runs while an event of form_ is being dispatched. Xt then puts off the real
  // destruction of the old preview, and its destroy callbacks run when the new preview already
  // exists.
  quontest::InsideDispatch(form_, [] { VisRefreshDialog(); });
  quontest::Pump();

  Widget shell = VisGetPreviewShell();
  ASSERT_NE(shell, nullptr);
  EXPECT_NE(shell, before);
  Widget popup = quontest::FindByName(shell, "Popup");
  ASSERT_NE(popup, nullptr);
  XEvent press = {};
  press.xbutton.type = ButtonPress;
  press.xbutton.display = XtDisplay(shell);
  // The press is aimed at the new root form's window, so it also shows that the form's handler was
  // set up again.
  press.xbutton.window = XtWindow(root_->Self->Live);
  press.xbutton.button = Button3;
  XtDispatchEvent(&press);
  EXPECT_TRUE(XtIsManaged(popup)) << "the design popup is still kept";
  XtUnmanageChild(popup);
  /* The root form is kept too: the busy state reaches it. */
  VisSetInsensitive();
  EXPECT_FALSE(XtIsSensitive(root_->Self->Live));
  VisSetSensitive();
  EXPECT_TRUE(XtIsSensitive(root_->Self->Live));
}

TEST_F(VisTest, UndoEntryShowsTheTextOrIsInsensitive) {
  Open();
  Widget undo = Entry("Undo");
  ASSERT_NE(undo, nullptr);
  VisSetUndoEntry("Undo move");
  EXPECT_TRUE(XtIsSensitive(undo));
  EXPECT_EQ(quontest::GetLabelText(undo), "Undo move");
  // An empty text makes the entry insensitive and brings back the plain label "Undo", so no old
  // action name stays in the menu.
  VisSetUndoEntry("");
  EXPECT_FALSE(XtIsSensitive(undo));
  EXPECT_EQ(quontest::GetLabelText(undo), "Undo");
}

TEST_F(VisTest, WidgetListIsSortedAndRefusesMenuSeparators) {
  Button("zeta", 0, 0, 10, 10);
  Button("alpha", 20, 0, 30, 10);
  Button("mid", 40, 0, 50, 10);
  dlg_->MenuBar = Menu("bar");
  // The separator belongs to the menu bar and not to the root form, yet it is listed with the
  // widgets. That makes it possible to choose it for deletion.
  Append(&dlg_->MenuBar->Items, W("sep1", WT_MENUSEP));
  Open();
  VisWidgetListCb(nullptr, nullptr, nullptr);
  quontest::Pump();
  Widget box = VisGetWidgetList();
  ASSERT_NE(box, nullptr);
  Widget list = XmSelectionBoxGetChild(box, XmDIALOG_LIST);
  EXPECT_EQ(ListItems(list),
            (std::vector<std::string>{"alpha", "form1", "mid", "sep1", "zeta"}));
  Widget text = XmSelectionBoxGetChild(box, XmDIALOG_TEXT);
  // The user can't type here, but a program can still set the string. The tests below choose a
  // widget this way, since the list's actions go by this text.
  EXPECT_FALSE(XmTextFieldGetEditable(text));

  XmTextFieldSetString(text, const_cast<char *>("sep1"));
  Delete(box);
  // The refusal comes as a message box, which is answered before the next step so that Boxes() is
  // empty again for the check that follows.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Can't delete menuitem from widgetlist!"});
  AnswerBoxes();
  ASSERT_NE(dlg_->MenuBar->Items, nullptr) << "the separator stays";

  /* The root container is refused silently; a widget goes. */
  XmTextFieldSetString(text, const_cast<char *>("form1"));
  Delete(box);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ListItems(list).size(), 5u);
  XmTextFieldSetString(text, const_cast<char *>("mid"));
  Delete(box);
  EXPECT_EQ(ListItems(list), (std::vector<std::string>{"alpha", "form1", "sep1", "zeta"}));
  int left = 0;
  // Counts the records and not the list's entries: three buttons less mid leaves two, so the
  // deletion reached the dialog itself.
  for (WidRec *w = root_->Widgets; w; w = w->Next) left++;
  EXPECT_EQ(left, 2);

  quontest::Click(XmSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
  EXPECT_EQ(VisGetWidgetList(), nullptr);
}

TEST_F(VisTest, WidgetListShowsAndEditsTheSelectedWidget) {
  WidRec *b = Button("alpha", 0, 0, 40, 20);
  Open();
  VisWidgetListCb(nullptr, nullptr, nullptr);
  Widget box = VisGetWidgetList();
  ASSERT_NE(box, nullptr);
  Widget text = XmSelectionBoxGetChild(box, XmDIALOG_TEXT);
  Widget close = XmSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON);
  XmTextFieldSetString(text, const_cast<char *>("alpha"));
  // The colour before the blink, needed twice: to see the change and to see that it is restored.
  Pixel bg = 0;
  XtVaGetValues(b->Live, XmNbackground, &bg, nullptr);
  // Apply makes the chosen widget blink. Until that is over the close button is insensitive, which
  // is also how the tests recognise a running blink.
  XtCallCallbacks(box, XmNapplyCallback, nullptr);
  EXPECT_FALSE(XtIsSensitive(close)) << "while the widget blinks";
  Pixel now = 0;
  // The colour changes only once events and timers are handled, so this pumps until a swap is
  // seen.
  quontest::PumpUntil([&] {
    XtVaGetValues(b->Live, XmNbackground, &now, nullptr);
    return now != bg;
  });
  EXPECT_NE(now, bg);
  EXPECT_TRUE(quontest::PumpUntil([&] { return XtIsSensitive(close) == True; }, 4000));
  XtVaGetValues(b->Live, XmNbackground, &now, nullptr);
  EXPECT_EQ(now, bg) << "an even number of swaps";

  // The Cancel button's place holds the edit action: it closes the list and opens the attribute
  // dialog for the chosen widget.
  XtCallCallbacks(box, XmNcancelCallback, nullptr);
  quontest::Pump();
  EXPECT_EQ(VisGetWidgetList(), nullptr);
  ASSERT_EQ(VisDialog_OpenLevels(), 1);
  EXPECT_EQ(VisDialog_TopRec()->Wid, b);
  EXPECT_EQ(DispGetCommand(), PURPOSE_EDIT);
}

// The designer closes while a widget blinks: the blink ends without its
// widget, and the next designer's list shows widgets again.
TEST_F(VisTest, AWidgetThatGoesWhileItBlinksEndsTheBlink) {
  Button("alpha", 0, 0, 40, 20);
  // Asks for a blink and tells by the insensitive close button whether it started. It looks the
  // list up on each call, as the first list goes with the first designer.
  auto show = [] {
    Widget box = VisGetWidgetList();
    XmTextFieldSetString(XmSelectionBoxGetChild(box, XmDIALOG_TEXT), const_cast<char *>("alpha"));
    XtCallCallbacks(box, XmNapplyCallback, nullptr);
    return !XtIsSensitive(XmSelectionBoxGetChild(box, XmDIALOG_OK_BUTTON));
  };
  Open();
  VisWidgetListCb(nullptr, nullptr, nullptr);
  ASSERT_NE(VisGetWidgetList(), nullptr);
  ASSERT_TRUE(show()) << "the widget blinks";
  // Closed at once, with no events handled in between, so the blink is still under way when its
  // widget goes.
  VisCloseDesigner();
  quontest::Pump();

  Open();
  VisWidgetListCb(nullptr, nullptr, nullptr);
  ASSERT_NE(VisGetWidgetList(), nullptr);
  // The request itself is the condition, so it is repeated until a blink starts or 4000 ms pass.
  // The next wait then sees that this blink ends in the normal way.
  EXPECT_TRUE(quontest::PumpUntil(show, 4000));
  EXPECT_TRUE(quontest::PumpUntil(
      [] { return XtIsSensitive(XmSelectionBoxGetChild(VisGetWidgetList(), XmDIALOG_OK_BUTTON)); },
      4000));
}

TEST_F(VisTest, WidgetListWithoutWidgetsSaysSo) {
  // The dialog's pointer is cleared before the container is freed, and root_ after it, so neither
  // is left pointing at freed memory.
  dlg_->Containers = nullptr;
  FreeContainer(root_);
  root_ = nullptr;
  Open();
  VisWidgetListCb(nullptr, nullptr, nullptr);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"No widgets in current dialog !"});
  EXPECT_EQ(VisGetWidgetList(), nullptr);
}

/* ---- toolbox ---------------------------------------------------------- */

TEST_F(VisTest, ToolboxIsPlacedBesideThePreviewAndKeptOnScreen) {
  // A stored place of 0, 0 means none. Left of the preview is 400 - 175 - 10 = 215. At 185 that
  // would give 0, so the right side is taken: 185 + 300 + 22 = 507. At 1200, 700 the left place is
  // 1015, and y is pulled up to 1024 - 445 = 579.
  struct Case {
    const char *what;
    // The stored place is unsigned, so a negative one shows up as a large number: 0xFFEC is -20
    // and 0xFFE2 is -30 in 16 bits. Both must become 0 and not count as far right or far down.
    uint16_t tbx, tby, tbw, tbh, width;
    int px, py, screen_w, screen_h;
    int x, y;
    uint16_t out_w, out_h;
  } cases[] = {
      {"left of the preview", 0, 0, 175, 445, 300, 400, 100, 1280, 1024, 215, 100, 175, 445},
      {"right of the preview", 0, 0, 175, 445, 300, 185, 100, 1280, 1024, 507, 100, 175, 445},
      {"stored place", 300, 200, 175, 445, 300, 10, 10, 1280, 1024, 300, 200, 175, 445},
      {"moved inside at the right", 0, 0, 175, 445, 300, 1200, 700, 1280, 1024, 1015, 579, 175,
       445},
      {"larger than the screen", 0, 0, 900, 700, 300, 400, 10, 640, 480, 0, 0, 640, 480},
      {"negative becomes 0", 0xFFEC, 0xFFE2, 175, 445, 300, 0, 0, 1280, 1024, 0, 0, 175, 445},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    dlg_->TBX = c.tbx;
    dlg_->TBY = c.tby;
    dlg_->TBWidth = c.tbw;
    dlg_->TBHeight = c.tbh;
    dlg_->Width = c.width;
    // Starts at 0 so that the check at the end proves that placing the toolbox marks it visible.
    dlg_->TBVisible = 0;
    int x = -1, y = -1;
    VisTb_Place(dlg_, c.px, c.py, c.screen_w, c.screen_h, &x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
    // The size is written back to the dialog: 900 x 700 on a screen of 640 x 480 is cut to 640 x
    // 480.
    EXPECT_EQ(dlg_->TBWidth, c.out_w);
    EXPECT_EQ(dlg_->TBHeight, c.out_h);
    EXPECT_EQ(dlg_->TBVisible, 1);
  }
}

TEST_F(VisTest, ToolboxOpensWithTheDesignerAndPicksTypes) {
  Open();
  Widget tb = VisTb_GetShell();
  ASSERT_NE(tb, nullptr);
  EXPECT_STREQ(XtName(tb), "Toolbox");
  Widget box = quontest::FindByName(tb, "RowCol");
  ASSERT_NE(box, nullptr);
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(box, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  // The count depends on a setting: the tool that GetShowKelmo offers makes it 22 and not 21.
  EXPECT_EQ(n, GetShowKelmo() ? 22u : 21u) << "the coloured look";
  Widget form = quontest::FindByName(tb, "Scroll");
  EXPECT_EQ(Width(form), 175);
  EXPECT_EQ(Height(form), 445);
  /* The push button's toggle: picked, it sets the type and MODE_NEW. */
  Widget push = nullptr;
  for (Cardinal i = 0; i < n; i++) {
    // Each toggle carries its widget type as the client data of its callback, so the push button
    // is found by type 1 and not by its place in the box.
    XtCallbackList list = nullptr;
    XtVaGetValues(kids[i], XmNvalueChangedCallback, &list, nullptr);
    if (list && list[0].closure == reinterpret_cast<XtPointer>(1)) push = kids[i];
  }
  ASSERT_NE(push, nullptr);
  EXPECT_STREQ(XtName(push), "PrimitiveToggle");
  Pixmap label = 0;
  XtVaGetValues(push, XmNlabelPixmap, &label, nullptr);
  EXPECT_NE(label, 0u) << "the compiled-in picture";
  // Notifies, as a click would; the callback then sets both the type and the command.
  XmToggleButtonSetState(push, True, True);
  EXPECT_EQ(DispGetNewType(), 1);
  EXPECT_EQ(DispGetCommand(), PURPOSE_NEW);
}

// With the 3-D tool offered the toolbox has one tool more than its stored
// size shows: it grows until every tool lies whole inside its window, in the
// coloured and in the monochrome look.
TEST_F(VisTest, ToolboxShowsEveryToolItOffers) {
  for (bool coloured : {true, false}) {
    SCOPED_TRACE(coloured ? "coloured" : "monochrome");
    // Starts from zeroed resources and sets just the two that matter here. They are handed over
    // before Open, which builds the toolbox from them.
    AppResources res = {};
    res.ColorToolbox = coloured;
    res.ShowKelmo = True;
    KeepAppResources(&res);
    dlg_->TBWidth = 175;
    dlg_->TBHeight = 445;
    Open();
    Widget tb = VisTb_GetShell();
    ASSERT_NE(tb, nullptr);
    Widget box = quontest::FindByName(tb, "RowCol");
    ASSERT_NE(box, nullptr);
    WidgetList kids = nullptr;
    Cardinal n = 0;
    XtVaGetValues(box, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
    // The extra tool counts in the coloured look only: the monochrome toolbox has 21 with
    // ShowKelmo on as well.
    EXPECT_EQ(n, coloured ? 22u : 21u);
    // Positions in Xt are relative to the parent. Both corners are turned into root coordinates,
    // so that tools and shell can be compared although other widgets lie between them.
    Position sx = 0, sy = 0;
    XtTranslateCoords(tb, 0, 0, &sx, &sy);
    for (Cardinal i = 0; i < n; i++) {
      SCOPED_TRACE(i);
      EXPECT_TRUE(quontest::Viewable(kids[i]));
      Position x = 0, y = 0;
      XtTranslateCoords(kids[i], 0, 0, &x, &y);
      EXPECT_GE(x, sx);
      EXPECT_GE(y, sy);
      EXPECT_LE(x + Width(kids[i]), sx + Width(tb));
      // Being inside the shell is not enough: a tool beyond the lower edge of its own parent would
      // be clipped there. So both heights are checked.
      EXPECT_LE(y + Height(kids[i]), sy + Height(XtParent(kids[i]))) << "inside the tools' box";
      EXPECT_LE(y + Height(kids[i]), sy + Height(tb));
    }
    VisCloseDesigner();
    quontest::Pump();
    EXPECT_EQ(dlg_->TBX, 0) << "unmoved, it stores nothing";
    // The growth is not stored either: the dialog keeps the 445 it was given, and the next opening
    // starts from that again.
    EXPECT_EQ(dlg_->TBHeight, 445);
  }
  FreeAppResources();
}

TEST_F(VisTest, ToolboxClosedByTheUserStaysClosedClosedWithTheDesignerReopens) {
  Open();
  ASSERT_TRUE(VisTb_IsOpen());
  Widget toggle = Entry("Toolbox");
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(XmToggleButtonGetState(toggle));
  // Stands for the user moving the toolbox. The place is taken over into TBX and TBY when the
  // designer closes.
  XtVaSetValues(VisTb_GetShell(), XmNx, 33, XmNy, 44, nullptr);
  /* Closing the designer keeps the toolbox visible for next time. */
  VisCloseDesigner();
  EXPECT_FALSE(VisTb_IsOpen());
  // TBVisible separates the two ways of closing. With the designer it stays 1 and the toolbox
  // returns; closed by the user it becomes 0 and the next Open leaves it out.
  EXPECT_EQ(dlg_->TBVisible, 1);
  EXPECT_EQ(dlg_->TBX, 33);
  EXPECT_EQ(dlg_->TBY, 44);
  Open();
  ASSERT_TRUE(VisTb_IsOpen());
  /* The window manager's close closes it and clears the toggle. */
  quontest::SendCloseRequest(VisTb_GetShell());
  EXPECT_FALSE(VisTb_IsOpen());
  EXPECT_EQ(dlg_->TBVisible, 0);
  // The entry is looked up again after each Open, because the Control window was built anew and
  // the earlier pointer belongs to a destroyed widget.
  toggle = Entry("Toolbox");
  EXPECT_FALSE(XmToggleButtonGetState(toggle));
  VisCloseDesigner();
  Open();
  EXPECT_FALSE(VisTb_IsOpen());
  toggle = Entry("Toolbox");
  EXPECT_FALSE(XmToggleButtonGetState(toggle));
  /* The toggle opens it again. */
  XmToggleButtonSetState(toggle, True, True);
  EXPECT_TRUE(VisTb_IsOpen());
  XmToggleButtonSetState(toggle, False, True);
  EXPECT_FALSE(VisTb_IsOpen());
}

// Under a window manager with a virtual desktop the toolbox reopens where
// its frame was left on that desktop.
TEST_F(VisTest, ToolboxReopensWhereItsFrameWasInAVirtualRoot) {
  Open();
  ASSERT_TRUE(VisTb_IsOpen());
  {
    quontest::VirtualRoot desk(quontest::Dpy(), -1280, 0, 200, 150);
    desk.Frame(VisTb_GetShell());
    quontest::Pump();
    // The designer has to close while the virtual root still exists, since closing is what stores
    // the place. The block then ends it before the second Open.
    VisCloseDesigner();
    quontest::Pump();
  }
  // The stored place is the frame's own, 200 and 150, with nothing of the desktop's -1280 mixed
  // in.
  EXPECT_EQ(dlg_->TBX, 200);
  EXPECT_EQ(dlg_->TBY, 150);
  Open();
  ASSERT_TRUE(VisTb_IsOpen());
  EXPECT_EQ(quontest::GetIntResource(VisTb_GetShell(), XmNx, sizeof(Position)), 200);
  EXPECT_EQ(quontest::GetIntResource(VisTb_GetShell(), XmNy, sizeof(Position)), 150);
}

// Without a window manager the Clipboard window opens beside the designer's
// windows, whole on the screen, for a small dialog and for one that fills
// much of the screen.
TEST_F(VisTest, ClipboardOpensBesideTheDesignersWindows) {
  struct Case {
    uint16_t width, height;
  } cases[] = {{300, 50}, {800, 600}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    dlg_->Width = c.width;
    dlg_->Height = c.height;
    // The root form follows the dialog's size, so the preview really covers the area that the
    // clipboard has to avoid.
    root_->Self->Right = c.width;
    root_->Self->Bottom = c.height;
    Open();
    ASSERT_TRUE(VisTb_IsOpen());
    quontest::ChooseFromMenu(Entry("Clipboard"));
    Widget clip = nullptr;
    // The clipboard's shell hangs below the main window and not below the Control window, so the
    // search starts there.
    for (Widget w : Descendants(GetMainWindow()))
      if (XtIsShell(w) && std::string(XtName(w)) == "form_Dialog") clip = w;
    ASSERT_NE(clip, nullptr);
    // The rectangle is read only when the window is on the screen, as its place isn't settled
    // before.
    ASSERT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(clip); }));
    ScreenRect shown{};
    ASSERT_TRUE(WindowFrameRect(clip, &shown));
    Screen *screen = XtScreen(clip);
    EXPECT_GE(shown.x, 0);
    EXPECT_GE(shown.y, 0);
    EXPECT_LE(shown.x + shown.width, WidthOfScreen(screen));
    EXPECT_LE(shown.y + shown.height, HeightOfScreen(screen));
    const struct {
      const char *what;
      Widget shell;
    } kept[] = {{"Control", VisDialogToplevel},
                {"preview", VisGetPreviewShell()},
                {"toolbox", VisTb_GetShell()}};
    for (const auto &k : kept) {
      ScreenRect r{};
      ASSERT_TRUE(WindowFrameRect(k.shell, &r)) << k.what;
      // Two rectangles are apart when one ends where the other begins, or earlier, on at least one
      // axis. Edges that touch count as apart: a window from x 0 with width 500 and a clipboard at
      // x 500 pass.
      bool apart = shown.x >= r.x + r.width || r.x >= shown.x + shown.width ||
                   shown.y >= r.y + r.height || r.y >= shown.y + shown.height;
      EXPECT_TRUE(apart) << "the clipboard at " << shown.x << "," << shown.y << " covers the "
                         << k.what << " at " << r.x << "," << r.y << " " << r.width << "x"
                         << r.height;
    }
    // The clipboard isn't part of the designer's windows, so it is closed on its own before the
    // next round looks for a shell of that name.
    quontest::ClickClosing(XtNameToWidget(clip, "*pushButton3"));
    VisCloseDesigner();
    quontest::Pump();
  }
}

TEST_F(VisTest, UncheckingAClosedToolboxSaysItIsNotOpen) {
  // With this option at 0 the designer opens without its toolbox.
  prj_->Options->TBOpen = 0;
  Open();
  ASSERT_FALSE(VisTb_IsOpen());
  Widget toggle = Entry("Toolbox");
  // Sets the toggle without running its callback, which would open the toolbox. The toggle now
  // says open while nothing is, and the next line's callback has to report that.
  XmToggleButtonSetState(toggle, True, False);
  XmToggleButtonSetState(toggle, False, True);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Unable to close toolbox: not open!"});
}

}  // namespace
