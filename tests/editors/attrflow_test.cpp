// The three editors of the attribute dialog reached the way a person
// reaches them, with real pointer input through XTEST on the private Xvfb:
// button 2 on a designed button opens its attribute dialog, its left arrow
// the attachment editor, its event list the event editor, its Quickhelp
// button the quick-help dialog. What they store reaches the project file
// and the generated program, which is built with make and run: the hint
// shows in the quick-help field while the pointer is over the button.
#include <gtest/gtest.h>
#include <Xm/ArrowB.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <sys/wait.h>

#include "../designer/designer_fixture.h"
#include "generator/gensource.h"
#include "generator/makefile.h"
#include "model/saveload.h"
#include "shell/funcstore.h"
#include "support/install.h"
#include "support/files.h"
#include "support/listtext.h"
#include "support/process.h"
#include "types/entry.h"
#include "types/payload.h"
#include "types/static.h"

#include <fstream>
#include <sstream>

namespace {

using namespace designertest;
using quontest::Pump;

using quontest::ReadText;

Widget ShellOf(Widget w) {
  while (w && !XtIsShell(w)) w = XtParent(w);
  return w;
}

/* The viewable widget below the root (with its popups) that `match`
   accepts; the newest one when there are several. */
template <class Match>
Widget Find(Widget root, Match match) {
  Widget found = nullptr;
  for (Widget w : Descendants(root))
    if (XtIsWidget(w) && quontest::Viewable(w) && match(w)) found = w;
  return found;
}

Widget ButtonLabelled(Widget root, const std::string &label) {
  return Find(root, [&](Widget w) {
    return XtIsSubclass(w, xmPushButtonWidgetClass) && quontest::GetLabelText(w) == label;
  });
}

int Width(Widget w) { return static_cast<int>(w->core.width); }
int Height(Widget w) { return static_cast<int>(w->core.height); }

/* A click of a real pointer button in the middle of the widget, its shell
   raised first as a window manager would on a click. */
void Press(Widget w, unsigned button = 1) {
  ASSERT_TRUE(quontest::Viewable(w));
  XRaiseWindow(XtDisplay(w), XtWindow(ShellOf(w)));
  quontest::PointerTo(w, Width(w) / 2, Height(w) / 2);
  quontest::ButtonClick(button);
  Pump();
}

/* Picks the list's item with a real click on its bounds. */
void PressItem(Widget list, const char *item) {
  XmString s = XmStringCreateLocalized(const_cast<char *>(item));
  int pos = XmListItemPos(list, s);
  XmStringFree(s);
  ASSERT_GT(pos, 0) << item;
  Position x = 0, y = 0;
  Dimension w = 0, h = 0;
  ASSERT_TRUE(XmListPosToBounds(list, pos, &x, &y, &w, &h)) << item;
  XRaiseWindow(XtDisplay(list), XtWindow(ShellOf(list)));
  quontest::PointerTo(list, x + w / 2, y + h / 2);
  quontest::ButtonClick(1);
  Pump();
}

/* Chooses an entry of an option menu (activated as the menu does it). */
void ChooseOption(Widget option, const char *label) {
  Widget menu = nullptr;
  XtVaGetValues(option, XmNsubMenuId, &menu, nullptr);
  ASSERT_NE(menu, nullptr);
  Widget entry = Labelled(menu, label);
  ASSERT_NE(entry, nullptr) << label;
  quontest::ChooseFromOptionMenu(option, entry);
}

struct LiveRect {
  int x, y, w, h;
};
LiveRect Where(Widget w) { return {w->core.x, w->core.y, Width(w), Height(w)}; }

class AttributeEditorsEndToEnd : public DesignerTest {
 protected:
  void SetUp() override {
    DesignerTest::SetUp();
    dlg_->Main = 1;
    dlg_->Width = 300;
    dlg_->Height = 200;
    root_->Self->Typ = WT_DYNAMIC;
    root_->Self->Right = 300;
    root_->Self->Bottom = 200;
    root_->Self->Active = 1;
    a_ = Placed("a", WT_PUSH, 20, 20, 100, 50);
    SetPayloadText(a_, 1, S("a"));
    b_ = Placed("b", WT_PUSH, 150, 20, 230, 50);
    SetPayloadText(b_, 1, S("b"));
    WidRec *hint = Placed("hint", WT_TEXTFIELD, 20, 140, 280, 170);
    SetPayloadInt(hint, TEXT_QHELP_WORD, 1);
    AddFunc(prj_, "onKey", nullptr, 1);
    DBG_REPLACE(&prj_->ProName, "qh");
    DBG_REPLACE(&prj_->ProResName, "Qh");
    PrjOptions *o = prj_->Options;
    o->Lan = LAN_ANSI_C;
    o->GenMain = 1;
    o->GenXm = 1;
    o->GenLan = 1;
    o->GenZelv = 0;  // no 3-D view in it
    /* The program reports the quick-help field once it shows a hint. */
    prj_->Header =
        S("#include <stdio.h>\n#include <stdlib.h>\n"
          "static void WatchHint(XtPointer data, XtIntervalId *id)\n{\n"
          "  char *text = XmTextFieldGetString((Widget) data);\n"
          "  if (text && *text) {\n"
          "    printf(\"hint=[%s]\\n\", text);\n"
          "    fflush(stdout);\n"
          "    exit(0);\n"
          "  }\n"
          "  XtFree(text);\n"
          "  XtAppAddTimeOut(XtWidgetToApplicationContext((Widget) data), 50, WatchHint, data);\n"
          "}\n");
    dlg_->Finit =
        S("  XtAppAddTimeOut(XtWidgetToApplicationContext(hint), 50, WatchHint, (XtPointer) "
          "hint);\n");
  }
  WidRec *Placed(const char *id, int typ, int l, int t, int r, int b) {
    WidRec *w = Put(root_, W(id, typ));
    w->Left = l;
    w->Top = t;
    w->Right = r;
    w->Bottom = b;
    w->Active = 1;
    return w;
  }
  /* The attribute dialog of the widget, opened with button 2 on it. */
  Widget AttributesOf(WidRec *w) {
    Press(w->Live, 2);
    EXPECT_TRUE(quontest::PumpUntil([] { return quontest::Viewable(VisDialog_GetShell(0)); }));
    return VisDialog_GetShell(0);
  }
  WidRec *a_ = nullptr, *b_ = nullptr;
};

TEST_F(AttributeEditorsEndToEnd, AttachmentEventAndHintReachTheRunningProgram) {
  Open();
  ASSERT_TRUE(a_->Live && b_->Live);
  ASSERT_TRUE(quontest::PumpUntil([&] { return quontest::Viewable(b_->Live); }));
  Widget attributes = AttributesOf(b_);
  ASSERT_NE(attributes, nullptr);

  /* Left arrow: attach b's left side to the widget a. */
  Widget left = Find(attributes, [&](Widget w) {
    unsigned char d = 0;
    if (!XtIsSubclass(w, xmArrowButtonWidgetClass) || ShellOf(w) != attributes) return false;
    XtVaGetValues(w, XmNarrowDirection, &d, nullptr);
    return d == XmARROW_LEFT;
  });
  Press(left);
  Widget take = nullptr;
  ASSERT_TRUE(
      quontest::PumpUntil([&] { return (take = ButtonLabelled(attributes, "Take changes")); }));
  Widget attach = XtParent(take);
  Widget option = XtNameToWidget(attach, "rowColumn");
  ASSERT_NE(option, nullptr);
  ChooseOption(option, "XmATTACH_WIDGET");
  PressItem(XtNameToWidget(attach, "*list"), "a");
  Press(take);
  ASSERT_NE(b_->Att[ATT_LEFT], nullptr);
  EXPECT_EQ(b_->Att[ATT_LEFT]->Type, 6);
  EXPECT_STREQ(b_->Att[ATT_LEFT]->WidId, "a");

  /* The event handler onKey on key presses: the Events tab, then Link. */
  Press(ButtonLabelled(attributes, "Events"));
  Press(ButtonLabelled(attributes, "Link"));
  Widget eventOk = nullptr;
  ASSERT_TRUE(quontest::PumpUntil([&] {
    Widget list = Find(attributes, [](Widget w) { return strcmp(XtName(w), "list1") == 0; });
    if (list) eventOk = Labelled(XtParent(XtParent(list)), "Ok");
    return eventOk != nullptr;
  }));
  Widget events = XtParent(eventOk);
  PressItem(XtNameToWidget(events, "*list1"), "onKey");
  PressItem(XtNameToWidget(events, "*list2"), "KeyPressMask");
  Press(eventOk);
  Widget shown = Find(attributes, [&](Widget w) {
    return XmIsList(w) && ShellOf(w) == attributes &&
           quontest::ListItems(w) == std::vector<std::string>{"onKey-KeyPressMask"};
  });
  EXPECT_NE(shown, nullptr) << "the attribute dialog lists the new handler";

  /* The quick help with quotes. */
  Press(ButtonLabelled(attributes, "Quickhelp"));
  Widget qhOk = nullptr;
  ASSERT_TRUE(quontest::PumpUntil([&] {
    Widget field = Find(attributes, [&](Widget w) {
      return XmIsTextField(w) && strcmp(XtName(w), "textField") == 0 && ShellOf(w) != attributes;
    });
    if (field) {
      XmTextFieldSetString(field, const_cast<char *>("Saves \"all\""));
      qhOk = Labelled(XtParent(field), "Ok");
    }
    return qhOk != nullptr;
  }));
  Press(qhOk);
  EXPECT_STREQ(b_->Qhelp_name, "Saves \"all\"");

  /* OK of the attribute dialog; b's left edge now follows a's right edge. */
  Press(ButtonLabelled(attributes, "OK"));
  ASSERT_TRUE(quontest::PumpUntil([] { return VisDialog_OpenLevels() == 0; }));
  ASSERT_TRUE(quontest::PumpUntil([&] { return Where(b_->Live).x == 100; })) << Where(b_->Live).x;

  /* Moved on the grid by its middle, a takes b along. */
  DispSetCommand(MODE_ACTION);
  quontest::PointerTo(a_->Live, 40, 15);
  quontest::ButtonDown(1);
  quontest::PointerTo(root_->Self->Live, 80, 95);
  quontest::ButtonUp(1);
  Pump();
  ASSERT_EQ(Where(a_->Live).x, 40) << "a moved";
  EXPECT_TRUE(quontest::PumpUntil([&] { return Where(b_->Live).x == 120; })) << Where(b_->Live).x;

  /* Saved, read back, generated and made from what was read. */
  PrjRec *back = SaveAndReadBack("qh.prj");
  ASSERT_NE(back, nullptr);
  WidRec *b = back->Dialogs->Containers->Widgets->Next;
  const bool kept = b && b->ID && strcmp(b->ID, "b") == 0 && b->Qhelp_name &&
                    strcmp(b->Qhelp_name, "Saves \"all\"") == 0 && b->Events && b->Events->Mask &&
                    strcmp(b->Events->Mask, "KeyPressMask") == 0 && b->Att[ATT_LEFT] &&
                    b->Att[ATT_LEFT]->WidId && strcmp(b->Att[ATT_LEFT]->WidId, "a") == 0;
  const bool generated = GenerateWithMakefile(back);
  DiscardProject(back);
  ASSERT_TRUE(kept) << "the attachment, the event handler and the quick help read back";
  ASSERT_TRUE(generated);
  std::string source = ReadText(dir_.File("qh.c"));
  EXPECT_NE(source.find("XmNleftAttachment, XmATTACH_WIDGET"), std::string::npos) << source;
  EXPECT_NE(source.find("XtAddEventHandler(b, KeyPressMask"), std::string::npos) << source;
  std::string out;
  ASSERT_EQ(0, quontest::BuildWithMake(dir_.Path(), &out)) << out << "\n" << source;

  /* The program: the pointer over b shows the hint in the field. */
  quontest::EnvOverride noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
  std::string printed = dir_.File("printed");
  quontest::RunningProgram program(dir_.File("qh"), printed);
  std::string window = program.Window("Qh"), ignored;
  ASSERT_FALSE(window.empty()) << "no window of the program: " << program.Told();
  /* Into b (x 120..200, y 20..50 in the program's dialog) from outside. */
  quontest::Capture({"xdotool", "mousemove", "--sync", "--window", window, "150", "110"}, &ignored,
                    true);
  quontest::Capture({"xdotool", "mousemove", "--sync", "--window", window, "160", "35"}, &ignored,
                    true);
  int status = program.Wait();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ("hint=[Saves \"all\"]\n", ReadText(printed));
}

}  // namespace
