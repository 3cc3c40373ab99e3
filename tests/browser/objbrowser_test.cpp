// The object browser: node texts and classes, the calls of project
// functions, node sizes and labels, the drawing layer's edge cases, the
// three layouts, hits and shrinking, and the window with its pointer
// texts, code opening and picture.
#include "browser/brgraphics.h"
#include "browser/brnode.h"
#include "browser/brtree.h"
#include "browser/objbrowser.h"
#include "designer/editor.h"
#include "foundation/catalogue.h"
#include "model/project.h"
#include "model/records.h"
#include "support/files.h"
#include "support/xtest.h"
#include "types/label.h"

#include <Xm/DrawingA.h>
#include <Xm/List.h>
#include <Xm/RowColumn.h>
#include <Xm/ScrolledW.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <X11/Xresource.h>
#include <X11/Xutil.h>
#include <sys/wait.h>

namespace {

// A small project: dialog "dlg" with a root container holding an OK button
// (one callback), a label and a list (three callbacks), and a
// sub-container.
struct Fixture {
  // The records are linked by plain pointers to one another and their texts are literals. So a
  // Fixture must not be copied, and nothing in it may be freed as a project's own memory.
  PrjRec prj{};
  DlgRec dlg{};
  CtRec root{}, sub{};
  WidRec rootSelf{}, subSelf{}, ok{}, label{}, list{};
  CbRec okCb{}, listCbs[3]{};
  MenuRec menu{};
  WidRec item{};
  char *funcs[2];
  Fixture() {
    prj.ProName = const_cast<char *>("demo");
    prj.Path = const_cast<char *>("/p/demo.prj");
    prj.Dialogs = &dlg;
    dlg.Name = const_cast<char *>("dlg");
    dlg.Containers = &root;
    dlg.MenuBar = &menu;
    menu.ID = const_cast<char *>("menuBar");
    menu.Items = &item;
    item.ID = const_cast<char *>("fileItem");
    item.Typ = 15;
    root.Self = &rootSelf;
    rootSelf.ID = const_cast<char *>("form");
    rootSelf.ResName = const_cast<char *>("dlgForm");
    rootSelf.Typ = 1003;
    root.Widgets = &ok;
    root.Subs = &sub;
    sub.Self = &subSelf;
    subSelf.ID = const_cast<char *>("rowCol");
    subSelf.Typ = 1005;
    ok.ID = const_cast<char *>("okButton");
    ok.ResName = const_cast<char *>("ok");
    ok.Typ = 1;
    ok.Callbacks = &okCb;
    ok.Next = &label;
    okCb.Name = const_cast<char *>("OkPressed");
    // Calls Save_All, which funcs[0] defines, so the button has one function reference. No
    // callback here calls Other.
    okCb.Code = const_cast<char *>("{\n  Save_All(1);\n}\n");
    label.ID = const_cast<char *>("title");
    label.Typ = 3;
    label.Next = &list;
    list.ID = const_cast<char *>("items");
    list.Typ = 2;
    list.Callbacks = &listCbs[0];
    const char *names[3] = {"ItemA", "ItemB", "ItemC"};
    // The three callbacks form one chain that ends in null. They have a name and no Code, so the
    // list widget yields no function references.
    for (int i = 0; i < 3; i++) {
      listCbs[i].Name = const_cast<char *>(names[i]);
      listCbs[i].Next = i < 2 ? &listCbs[i + 1] : nullptr;
    }
    funcs[0] = const_cast<char *>("void Save_All(int n)\n{\n}\n");
    funcs[1] = const_cast<char *>("int Other(void)\n{\n}\n");
    prj.FuncCount = 2;
    prj.FuncCode = funcs;
  }
};

class ObjectBrowser : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    SetLanguage(0);
    main_ = quontest::MainWindowForm();
    previous_ = GetCurrentProject();
    SetCurrentProject(&fx_.prj);
  }
  void TearDown() override {
    // The window was opened on records of fx_, a member that dies with the fixture, so it is
    // closed before the old project comes back.
    if (Widget form = GetObjectBrowser()) {
      XtDestroyWidget(XtParent(form));
      quontest::Pump();
    }
    SetCurrentProject(previous_);
    XTest::TearDown();
  }
  // A drawing area of the size with the node images made on it.
  Widget Area(int width, int height) {
    Widget area = XtVaCreateManagedWidget("area", xmDrawingAreaWidgetClass, form_, XmNwidth, width,
                                          XmNheight, height, nullptr);
    quontest::Pump();
    // The images stay until BrFreeNodeImages, which the test has to call before it makes new ones
    // or ends.
    BrInitNodeImages(area);
    return area;
  }
  std::string Line() {
    Widget line = XtNameToWidget(GetObjectBrowser(), "Entry");
    char *v = XmTextFieldGetString(line);
    std::string s = v;
    XtFree(v);
    return s;
  }
  Widget Draw() { return XtNameToWidget(GetObjectBrowser(), "*Draw"); }
  const BrNode *Node(const std::string &name) {
    // The first node of that name wins. The pointer goes into the browser's own node list, so it
    // is good until the tree is built anew or destroyed.
    for (const BrNode &n : BrTreeNodes())
      if (n.name == name) return &n;
    return nullptr;
  }
  Fixture fx_;
  PrjRec *previous_ = nullptr;
  Widget main_ = nullptr;
};

}  // namespace

TEST(BrowserNodes, CodeCallsName) {
  // A letter directly before or behind the name makes it a different name, as in AutoSave and
  // Saves, while an underscore before it still gives a match. A null code or name gives 0.
  struct Case {
    const char *code, *name;
    int expected;
  } cases[] = {
      {"{ Save(1); }", "Save", 1},
      {"{ AutoSave(1); }", "Save", 0},
      {"{ Auto_Save(1); }", "Save", 1},
      {"{ Saves(1); }", "Save", 0},
      {"Save(1);", "Save", 0},       // at the very start
      {"{ Save()", "Save", 1},       // two characters follow
      {"{ Save(", "Save", 0},        // only one follows
      {"{ SSave(1); }", "Save", 0},  // the scan goes on behind the compared part
      {nullptr, "Save", 0},
      {"{ Save(1); }", nullptr, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.code ? c.code : "(null)") + " / " + (c.name ? c.name : "(null)"));
    EXPECT_EQ(BrCodeCallsName(c.code, c.name), c.expected);
  }
}

TEST_F(ObjectBrowser, TextsClassesAndFunctionReferences) {
  WidRec w{};
  // gadgetWord is the index in Data of the flag that turns the class into its gadget form; -1
  // marks a class tested without one. With Typ 1, setting Data[3] to 1 turns "XmPushButton" into
  // "XmPushButtonGadget".
  struct Case {
    int typ;
    int gadgetWord;
    const char *plain, *gadget;
  } cases[] = {{1, 3, "XmPushButton", "XmPushButtonGadget"},
               {3, LABEL_GADGET_WORD, "XmLabel", "XmLabelGadget"},
               {10, 2, "XmArrowButton", "XmArrowButtonGadget"},
               {2001, -1, "XmFileSelectionBox", nullptr},
               {1009, -1, "XmRadioContainer", nullptr},
               {33, -1, "UNKNOWN", nullptr}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typ);
    w = WidRec{};
    w.Typ = c.typ;
    EXPECT_STREQ(BrWidgetClassName(&w), c.plain);
    if (c.gadgetWord >= 0) {
      w.Data[c.gadgetWord] = 1;
      EXPECT_STREQ(BrWidgetClassName(&w), c.gadget);
    }
  }
  EXPECT_EQ(BrNodeClass(BR_MENU, &fx_.menu), "XmRowColumn");
  EXPECT_EQ(BrNodeResource(BR_MENU, &fx_.menu), "UNKNOWN");
  EXPECT_TRUE(BrNodeCallbacks(BR_MENU, &fx_.menu).empty());
  EXPECT_EQ(BrNodeResource(BR_DIALOG, &fx_.dlg), "dlgForm");
  EXPECT_EQ(BrNodeClass(BR_DIALOG, &fx_.dlg), "XmDynamic");
  EXPECT_EQ(BrNodeClass(BR_PROJECT, &fx_.prj), "/p/demo.prj");
  // Without a root container there is nothing to take resource and class from, and both become
  // "UNKNOWN".
  DlgRec bare{};
  bare.Name = const_cast<char *>("bare");
  EXPECT_EQ(BrNodeResource(BR_DIALOG, &bare), "UNKNOWN");
  EXPECT_EQ(BrNodeClass(BR_DIALOG, &bare), "UNKNOWN");
  // The callback's text "Save_All(1)" is matched against the functions of the project. The call
  // gets no project as an argument; SetUp has made the fixture's one current.
  EXPECT_EQ(BrNodeFunctionRefs(BR_WIDGET, &fx_.ok), std::vector<std::string>{"Save_All"});
  EXPECT_TRUE(BrNodeFunctionRefs(BR_DIALOG, &fx_.dlg).empty());
  EXPECT_TRUE(BrNodeFunctionRefs(BR_WIDGET, &fx_.list).empty());
}

TEST_F(ObjectBrowser, NodeSizesAndLabels) {
  Area(300, 200);
  EXPECT_EQ(BrNodeWidth(0), 142);
  EXPECT_EQ(BrNodeHeight(0), 18);
  EXPECT_EQ(BrNodeWidth(1), 20);
  EXPECT_EQ(BrNodeHeight(1), 8);
  // The 24 letters are cut to 15 characters: two dots and the last 13 letters, "l" to "x". A label
  // of exactly 15 stays whole.
  EXPECT_EQ(BrShownLabel("abcdefghijklmnopqrstuvwx"), "..lmnopqrstuvwx");
  EXPECT_EQ(BrShownLabel("abcdefghijklmno"), "abcdefghijklmno");
  BrFreeNodeImages();

  // This is the display's own database, so the entries put into it are seen by later lookups on
  // this display and stay after the test.
  XrmDatabase db = XrmGetDatabase(quontest::Dpy());
  XrmPutStringResource(&db, "*browserIdStringTemplate", "12345");
  Area(300, 200);
  XrmPutStringResource(&db, "*browserIdStringTemplate", "123456789012345");
  EXPECT_EQ(BrGetResources().idTemplate, "012345");
  // Text width plus 18 on either side, rounded up to an even number by adding the lowest bit: 73
  // would become 74.
  int w = BrTextWidth("012345") + 2 * 18;
  EXPECT_EQ(BrNodeWidth(0), w + (w & 1));
  BrFreeNodeImages();
}

TEST_F(ObjectBrowser, GraphicsEdgeCases) {
  Widget area = Area(40, 30);
  EXPECT_EQ(BrDefineColor(19, "red"), 0);
  EXPECT_EQ(BrDefineColor(257, "red"), 0);
  // Count the pixels that are not the background in the off-screen image.
  auto painted = [&] {
    Pixel bg = 0;
    XtVaGetValues(area, XmNbackground, &bg, nullptr);
    // The 40 by 30 pixels have to lie inside the off-screen image, or XGetImage fails. The result
    // is the number of painted pixels and the largest x and y among them; with nothing painted it
    // is 0, -1, -1.
    XImage *img = XGetImage(quontest::Dpy(), BrGetOffscreen(), 0, 0, 40, 30, AllPlanes, ZPixmap);
    int n = 0, maxX = -1, maxY = -1;
    for (int y = 0; y < 30; y++)
      for (int x = 0; x < 40; x++)
        if (XGetPixel(img, x, y) != bg) {
          n++;
          maxX = std::max(maxX, x);
          maxY = std::max(maxY, y);
        }
    XDestroyImage(img);
    return std::vector<int>{n, maxX, maxY};
  };
  BrSetColor(BR_SLOT_BLACK);
  // The corners may come in reverse and both belong to the shape: x 0 to 9 and y 0 to 4 make 10 *
  // 5 = 50 pixels.
  BrFillRectangle(9, 4, 0, 0);
  EXPECT_EQ(painted(), (std::vector<int>{50, 9, 4}));
  BrClear();
  BrDrawRectangle(0, 0, 9, 4);
  // The outline has two rows of 10 and two columns with 3 pixels left between them: 20 + 6 = 26.
  EXPECT_EQ(painted(), (std::vector<int>{26, 9, 4}));
  // Only growth makes a new image.
  Pixmap first = BrGetOffscreen();
  XtVaSetValues(area, XmNwidth, 20, XmNheight, 20, nullptr);
  EXPECT_EQ(BrGraphicsResize(), 0);
  EXPECT_EQ(BrGetOffscreen(), first);
  // The height of 60 exceeds the 30 of the present image. The new one takes the area's size, 20 by
  // 60, and does not keep the former width of 40.
  XtVaSetValues(area, XmNwidth, 20, XmNheight, 60, nullptr);
  EXPECT_EQ(BrGraphicsResize(), 1);
  unsigned w = 0, h = 0;
  BrTargetSize(&w, &h);
  EXPECT_EQ(w, 20u);
  EXPECT_EQ(h, 60u);
  // A copy to a window that does not exist yet is skipped.
  Widget unrealized = XtVaCreateWidget("late", xmDrawingAreaWidgetClass, top_, nullptr);
  BrFreeNodeImages();
  BrInitNodeImages(unrealized);
  BrCopyToWindow();
  EXPECT_EQ(BrSelectTarget(0), 0);
  BrFreeNodeImages();
  XtDestroyWidget(unrealized);
}

TEST_F(ObjectBrowser, Layouts) {
  Widget area = Area(100, 100);
  PrjRec empty{};
  empty.ProName = const_cast<char *>("empty");
  BrBuildTree(&empty);
  int w, h;
  // The box stands at 20, 20 and measures 142 by 18. Width 182 is 20 + 142 + 20 and height 58 is
  // 20 + 18 + 20; the 94 of BR_L2R has one row step of 36 more.
  struct Case {
    int layout, width, height;
  } cases[] = {{BR_L2R, 182, 94}, {BR_TOP_DOWN, 342, 58}};
  for (const Case &c : cases) {
    BrLayout(area, c.layout);
    ASSERT_EQ(BrTreeNodes().size(), 1u);
    EXPECT_EQ(BrTreeNodes()[0].box.x, 20);
    EXPECT_EQ(BrTreeNodes()[0].box.y, 20);
    BrLayoutExtent(&w, &h);
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    EXPECT_EQ(quontest::GetIntResource(area, XmNwidth, sizeof(Dimension)), c.width);
  }
  // A parent of three leaves stands at their mean row.
  WidRec kids[3] = {};
  WidRec parent{};
  parent.Children = &kids[0];
  kids[0].Next = &kids[1];
  kids[1].Next = &kids[2];
  CtRec root{};
  root.Widgets = &parent;
  DlgRec dlg{};
  dlg.Containers = &root;
  empty.Dialogs = &dlg;
  BrBuildTree(&empty);
  BrLayout(area, BR_L2R);
  // A reference to the browser's own list, so later layouts, shrinks and the rebuilt tree show
  // through it. It must not be used after BrDestroyTree.
  const std::vector<BrNode> &n = BrTreeNodes();
  // Project, dialog, parent and three kids; the root container gets no node. Index 2 is the
  // parent, 3 to 5 are the leaves.
  ASSERT_EQ(n.size(), 6u);
  EXPECT_EQ(n[3].box.y, 20);
  EXPECT_EQ(n[4].box.y, 56);
  EXPECT_EQ(n[5].box.y, 92);
  EXPECT_EQ(n[2].box.y, 56);
  // Three levels below the project; a level is 178 wide, the box of 142 and a gap of 36.
  EXPECT_EQ(n[3].box.x, 20 + 3 * 178);
  // Hits: the left and top edge are outside, the right and bottom inside.
  EXPECT_EQ(BrHitTest(n[2].box.x, n[2].box.y + 5), -1);
  EXPECT_EQ(BrHitTest(n[2].box.x + 1, n[2].box.y + 1), 2);
  EXPECT_EQ(BrHitTest(n[2].box.x + 142, n[2].box.y + 18), 2);
  EXPECT_EQ(BrHitTest(n[2].box.x + 143, n[2].box.y + 18), -1);
  // Shrinking the parent: quarter steps plus 4 below it, boxes 20 by 8.
  BrToggleShrink(area, n[2].box.x + 5, n[2].box.y + 5);
  EXPECT_EQ(n[2].box.width, 20);
  EXPECT_EQ(n[3].box.height, 8);
  // Integer division: 178 / 4 + 4 is 48 across, and 36 / 4 + 4 is 13 between the rows.
  EXPECT_EQ(n[3].box.x, n[2].box.x + 178 / 4 + 4);
  EXPECT_EQ(n[4].box.y - n[3].box.y, 36 / 4 + 4);
  EXPECT_EQ(n[1].flags & BR_SHRUNK, 0);
  // The offset of 5 also lies inside the shrunk box of 20 by 8, so the same click brings the full
  // size back.
  BrToggleShrink(area, n[2].box.x + 5, n[2].box.y + 5);
  EXPECT_EQ(n[3].box.width, 142);
  // 25 is 5 inside the project's box, which starts at 20; shrinking the top node shrinks the whole
  // tree.
  BrToggleShrink(area, 25, n[0].box.y + 5);
  for (const BrNode &node : n) EXPECT_TRUE(node.flags & BR_SHRUNK);
  // FM-Like: one row per node in list order.
  BrBuildTree(&empty);
  BrLayout(area, BR_FM_LIKE);
  for (size_t i = 0; i < n.size(); i++) EXPECT_EQ(n[i].box.y, 20 + 36 * static_cast<int>(i));
  EXPECT_EQ(n[3].box.x, 20 + 3 * 89);
  BrDestroyTree();
  BrFreeNodeImages();
}

TEST_F(ObjectBrowser, WideProjectsKeepTheirPositions) {
  Widget area = Area(100, 100);
  std::vector<WidRec> many(1000);
  for (size_t i = 0; i + 1 < many.size(); i++) many[i].Next = &many[i + 1];
  CtRec root{};
  root.Widgets = &many[0];
  DlgRec dlg{};
  dlg.Containers = &root;
  PrjRec prj{};
  prj.Dialogs = &dlg;
  BrBuildTree(&prj);
  BrLayout(area, BR_FM_LIKE);
  const BrNode &last = BrTreeNodes().back();
  // The 1000 widgets follow project and dialog, so the last index is 1001 and its y is 20 + 36036
  // = 36056. That is beyond 32767, the largest signed 16-bit value, yet the box keeps it and is
  // still hit.
  EXPECT_EQ(last.box.y, 20 + 36 * 1001);
  EXPECT_GT(BrHitTest(last.box.x + 5, last.box.y + 5), 1000);
  EXPECT_EQ(quontest::GetIntResource(area, XmNheight, sizeof(Dimension)), 32767);
  BrDestroyTree();
  BrFreeNodeImages();
}

TEST_F(ObjectBrowser, WindowPointerCodeAndPicture) {
  // The flags outlast a window, so this start value holds only if whatever ran before put it back,
  // as the end of this test does.
  EXPECT_EQ(GetObjectBrowserFlags(), 0x140);
  OpenObjectBrowser(&fx_.prj);
  Widget form = GetObjectBrowser();
  ASSERT_TRUE(form);
  ASSERT_TRUE(quontest::PumpUntil([&] { return XtIsRealized(Draw()); }));
  quontest::Pump();
  Widget shell = XtParent(form);
  char *title = nullptr;
  XtVaGetValues(shell, XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "ObjectBrowser");
  EXPECT_EQ(quontest::GetIntResource(form, XmNwidth, sizeof(Dimension)), 719);
  EXPECT_EQ(quontest::GetIntResource(form, XmNheight, sizeof(Dimension)), 607);
  OpenObjectBrowser(&fx_.prj);
  EXPECT_EQ(GetObjectBrowser(), form) << "a second open raises";

  // TopDown, then the label modes keep every box in place.
  WidgetList kids = nullptr;
  Cardinal count = 0;
  XtVaGetValues(form, XmNchildren, &kids, XmNnumChildren, &count, nullptr);
  // The buttons share two names, so their place among the children tells them apart: push[2]
  // chooses top-down and push[3] is OK.
  std::vector<Widget> push, label;
  for (Cardinal i = 0; i < count; i++) {
    if (!strcmp(XtName(kids[i]), "Push")) push.push_back(kids[i]);
    if (!strcmp(XtName(kids[i]), "pushButton")) label.push_back(kids[i]);
  }
  ASSERT_EQ(push.size(), 4u);
  ASSERT_EQ(label.size(), 5u);
  quontest::Click(push[2]);
  EXPECT_EQ(GetObjectBrowserFlags() & BR_LAYOUT_MASK, BR_TOP_DOWN);
  std::vector<BrBox> before;
  for (const BrNode &n : BrTreeNodes()) before.push_back(n.box);
  quontest::Click(label[2]);
  EXPECT_EQ(GetObjectBrowserFlags() & BR_LABEL_MASK, BR_LABEL_CLASS);
  for (size_t i = 0; i < before.size(); i++) EXPECT_EQ(BrTreeNodes()[i].box.x, before[i].x);
  quontest::Click(label[0]);

  // The pointer over the OK button's box.
  const BrNode *ok = Node("okButton");
  ASSERT_TRUE(ok);
  // The box must be scrolled into view first, or the pointer might not land on the drawing area.
  XmScrollVisible(XtNameToWidget(form, "Scroll"), Draw(), 0, 0);
  quontest::Pump();
  quontest::PointerTo(Draw(), ok->box.x + 10, ok->box.y + 9);
  EXPECT_EQ(Line(), "okButton, Ressource=ok, Klasse=XmPushButton");
  quontest::PointerTo(Draw(), 2, 2);
  EXPECT_EQ(Line(), GetMessage(QUICKREF_NO_OBJECT));

  // Button 1 in "Callbacks" mode: one callback opens its editor.
  quontest::PointerTo(Draw(), ok->box.x + 10, ok->box.y + 9);
  quontest::ButtonClick(1);
  EXPECT_TRUE(quontest::PumpUntil([&] { return fx_.okCb.CodeEd != nullptr; }));
  // The editor has to be gone here, because the "Nothing" check below expects CodeEd to be null.
  if (fx_.okCb.CodeEd) EditDestroy(fx_.okCb.CodeEd);
  // Three callbacks: a list of three at the form's top left.
  const BrNode *items = Node("items");
  ASSERT_TRUE(items);
  quontest::PointerTo(Draw(), items->box.x + 10, items->box.y + 9);
  quontest::ButtonClick(1);
  Widget list = XtNameToWidget(form, "*list");
  ASSERT_TRUE(list);
  EXPECT_EQ(quontest::GetIntResource(list, XmNitemCount, sizeof(int)), 3);
  EXPECT_EQ(quontest::GetIntResource(XtParent(list), XmNx, sizeof(Position)), 0);
  EXPECT_EQ(quontest::GetIntResource(XtParent(list), XmNy, sizeof(Position)), 0);
  XtDestroyWidget(XtParent(list));
  quontest::Pump();
  // "Nothing" opens nothing.
  Widget radio = XtNameToWidget(form, "rowColumn");
  XmToggleButtonSetState(QRadioGetToggle(radio, 3), True, True);
  EXPECT_EQ(GetObjectBrowserFlags() & BR_MARK_MASK, 0);
  quontest::PointerTo(Draw(), ok->box.x + 10, ok->box.y + 9);
  quontest::ButtonClick(1);
  quontest::Pump();
  EXPECT_EQ(fx_.okCb.CodeEd, nullptr);

  // Print writes the picture, which xpmtoppm reads.
  quontest::TempDir dir;
  quontest::Click(label[3]);
  Widget printForm = nullptr;
  ASSERT_TRUE(quontest::PumpUntil([&] {
    printForm = quontest::FindByName(form, "form");
    return printForm != nullptr;
  }));
  Widget field = nullptr;
  XtVaGetValues(printForm, XmNchildren, &kids, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; i++)
    if (XmIsTextField(kids[i]) && XmTextFieldGetEditable(kids[i])) field = kids[i];
  ASSERT_TRUE(field);
  char *v = XmTextFieldGetString(field);
  EXPECT_STREQ(v, "demo.pix");
  XtFree(v);
  // A file that cannot be written is reported.
  std::string bad = dir.File("no/such/picture.xpm");
  XmTextFieldSetString(field, const_cast<char *>(bad.c_str()));
  quontest::Click(XtNameToWidget(printForm, "pushButton"));
  quontest::Pump();
  Widget box = quontest::FindByName(form, "Warning");
  ASSERT_TRUE(box);
  EXPECT_EQ(quontest::MessageText(box), GetMessageNl(BR_XPM_FAILED));
  XtDestroyWidget(XtParent(box));
  // The print form is opened again for the good path, so its children and the field are fetched
  // anew.
  quontest::Click(label[3]);
  ASSERT_TRUE(quontest::PumpUntil([&] {
    printForm = quontest::FindByName(form, "form");
    return printForm != nullptr;
  }));
  XtVaGetValues(printForm, XmNchildren, &kids, XmNnumChildren, &count, nullptr);
  for (Cardinal i = 0; i < count; i++)
    if (XmIsTextField(kids[i]) && XmTextFieldGetEditable(kids[i])) field = kids[i];
  std::string file = dir.File("picture.xpm");
  XmTextFieldSetString(field, const_cast<char *>(file.c_str()));
  quontest::Click(XtNameToWidget(printForm, "pushButton"));
  quontest::Pump();
  // Needs xpmtoppm on the search path. An exit status of 0 rules out a tool that is not installed,
  // and the size check asks for more than a bare header.
  std::string command = "xpmtoppm " + file + " > " + dir.File("p.ppm") + " 2>/dev/null";
  int status = system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GT(quontest::ReadBytes(dir.File("p.ppm")).size(), 1000u);

  // The flags outlive the window: "Functions" is set at the next opening.
  XmToggleButtonSetState(QRadioGetToggle(radio, 2), True, True);
  quontest::SendCloseRequest(shell);
  EXPECT_EQ(GetObjectBrowser(), nullptr);
  OpenObjectBrowser(&fx_.prj);
  ASSERT_TRUE(GetObjectBrowser());
  EXPECT_EQ(QRadioGetIndex(XtNameToWidget(GetObjectBrowser(), "rowColumn")), 2);
  EXPECT_EQ(GetObjectBrowserFlags() & BR_MARK_MASK, BR_MARK_FUNCTIONS);
  XmToggleButtonSetState(QRadioGetToggle(XtNameToWidget(GetObjectBrowser(), "rowColumn"), 1), True,
                         True);
  // Back to the flags of a fresh start, then OK closes.
  XtVaGetValues(GetObjectBrowser(), XmNchildren, &kids, XmNnumChildren, &count, nullptr);
  push.clear();
  label.clear();
  for (Cardinal i = 0; i < count; i++) {
    if (!strcmp(XtName(kids[i]), "Push")) push.push_back(kids[i]);
    if (!strcmp(XtName(kids[i]), "pushButton")) label.push_back(kids[i]);
  }
  quontest::Click(push[0]);
  quontest::Click(label[0]);
  EXPECT_EQ(GetObjectBrowserFlags(), 0x140);
  quontest::Click(push[3]);
  EXPECT_EQ(GetObjectBrowser(), nullptr);
  EXPECT_EQ(GetObjectBrowserFlags() & BR_MARK_MASK, BR_MARK_CALLBACKS);
}
