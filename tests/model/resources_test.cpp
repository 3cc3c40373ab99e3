/*
 * Checks the settings attached to a widget from storage to use: the list that holds them, their
 * conversion to Xt arguments for a live preview, and their output as resource file lines, fallback
 * lines or C creation code. The fixture builds a small project tree, makes it the current project
 * and loads the resource catalogue, and the tests then add settings to its push button or to menu
 * items. A setting's location decides which output takes it, and its type number decides how the
 * value is converted or written. Generated C is compared as text and also passed to a compiler.
 * Tests that exchange a class handler put the earlier one back, because the handler table is not
 * part of the fixture.
 */
#include "editors/font_util.h"
#include "model/codewriter.h"
#include "types/classmessage.h"
#include "model/destroy.h"
#include "model/project.h"
#include "model/rescatalog.h"
#include "model/resources.h"
#include "support/compile_c.h"
#include "support/files.h"
#include "support/xtest.h"
#include "tree_builder.h"

#include <Xm/PushB.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace treetest;

namespace {

// The location defaults to RES_IN_CODE, so a test names another one only when the setting should
// reach the resource file or the fallback list, or be left unset. The prefix is fixed at XmN; a
// test that needs another one must free it and put its own in place.
ResRec *Res(const char *name, int type, const char *value, int loc = RES_IN_CODE,
            const char *cls = "XmLabel") {
  ResRec *r = NewResource();
  r->Name = S(name);
  r->Class = S(cls);
  r->Prefix = S("XmN");
  r->Value = S(value);
  r->Type = type;
  r->Location = loc;
  return r;
}

// Adds at the end of the list, so that tests read in the order they build.
ResRec *Add(WidRec *w, ResRec *r) { return Append(&w->Resources, r); }

// Runs a writer that expects a FILE* against an unnamed temporary file, then rewinds and reads
// everything back as one string. The file disappears on fclose, so nothing is left to clean up.
std::string Output(const std::function<void(FILE *)> &write) {
  FILE *f = tmpfile();
  write(f);
  rewind(f);
  std::string text;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
  fclose(f);
  return text;
}

// Declared ahead of its definition because RuntimeIncludes, just below, already calls it.
std::string SourceDir();
std::string RuntimeIncludes() { return SourceDir() + "/runtime/include"; }

std::string SourceDir() {
  // Without the variable the paths are relative, so the tests must then be started from the top of
  // the source tree.
  const char *s = getenv("QUON_SOURCE_DIR");
  return s ? s : ".";
}

// app: dialog Main, root form1 with form2 (frame frame1 shown) and push3.
class Resources : public quontest::XTest {
 protected:
  // The base class goes first because the form and the previews need its X connection. Any
  // catalogue left loaded is freed before the load, so every test starts from the same entries.
  // The project becomes current only once its tree is complete.
  void SetUp() override {
    XTest::SetUp();
    quontest::MainWindowForm();
    FreeResourceCatalogues();
    ASSERT_EQ(LoadResourceCatalogue(SourceDir().c_str()), 0);
    prj = Prj();
    prj->Options->Lan = LAN_ANSI_C;
    prj->ProResName = S("app");
    dlg = Append(&prj->Dialogs, Dlg("Main"));
    root = Append(&dlg->Containers, Ct("form1"));
    form2 = Sub(root, Ct("form2"));
    form2->ShowFrame = 1;
    // The frame already has a name from the tree builder; it is freed before the pointer is
    // overwritten, or it would leak.
    DbgFree(form2->Frame->ResName, "test", 0);
    form2->Frame->ResName = S("frame1");
    push = Put(form2, W("push3", WT_PUSH));
    SetCurrentProject(prj);
  }
  void TearDown() override {
    // The current project is cleared before it is freed, so that the global pointer does not
    // outlive the tree. The base class comes last, in reverse of SetUp.
    SetCurrentProject(nullptr);
    FreeProject(prj);
    FreeResourceCatalogues();
    XTest::TearDown();
  }
  // Only prj is freed in TearDown; the other pointers refer to nodes inside its tree and are
  // invalid afterwards.
  PrjRec *prj;
  DlgRec *dlg;
  CtRec *root, *form2;
  WidRec *push;
};

// Setting a name that is already present replaces the old record and puts the new one at the head.
// After width=10, height=20 and width=30 the list is width=30, height=20, so the count is 2 and
// not 3.
TEST_F(Resources, ListKeepsOneSettingPerNameNewestFirst) {
  EXPECT_EQ(SetResource(push, Res("width", 6, "10")), 1);
  EXPECT_EQ(SetResource(push, Res("height", 6, "20")), 1);
  ResRec *again = Res("width", 6, "30");
  EXPECT_EQ(SetResource(push, again), 1);
  EXPECT_EQ(CountResources(push), 2);
  EXPECT_EQ(push->Resources, again);
  EXPECT_STREQ(GetResourceValue(FindResource(push, "width")), "30");
  EXPECT_EQ(HasResource(push, again), 1);
  // A record on the stack is enough as a probe because removal matches by name; the record taken
  // out is the list's own one with that name, not the probe.
  ResRec probe{};
  probe.Name = const_cast<char *>("height");
  EXPECT_EQ(RemoveResource(push, &probe), nullptr) << "height was last";
  probe.Name = const_cast<char *>("nothing");
  // An unknown name gives nullptr just as removing the last entry did, so the return value cannot
  // tell the two apart. The count of 1 below shows that only height went.
  EXPECT_EQ(RemoveResource(push, &probe), nullptr);
  EXPECT_EQ(HasResource(push, &probe), 0);
  EXPECT_EQ(CountResources(push), 1);
  EXPECT_EQ(SetResource(nullptr, again), 0);
  EXPECT_EQ(CountResources(nullptr), 0);
  FreeResource(nullptr);
}

TEST_F(Resources, ConversionsForThePreview) {
  struct {
    int type;
    const char *value;
    int accepted;
    // These two markers lie outside the expected results in the table. -999 stands for values that
    // are accepted but add no argument, and -1000 for a colour, whose pixel number depends on the
    // display.
    long arg;  // -999: no argument expected; -1000: any value
  } cases[] = {
      {6, "abc", 0, 0},          {6, "12", 1, 12},
      {24, "-5", 0, 0},          {22, "-5", 1, -5},
      {24, "7", 1, 7},           {38, "42", 1, 42},
      {17, "XmSTRING_DIRECTION_R_TO_L", 1, 1},
      {17, "XmSTRING_DIRECTION_L_TO_R", 1, 0},
      {17, "sideways", 0, 0},    {3, "True", 1, 1},
      {3, "maybe", 0, 0},        {8, "-3", 1, -3},
      {12, "-4", 1, -4},         {27, "300", 1, 300},
      {2, "xyz", 1, 'x'},        {16, "", 0, 0},
      {13, "", 0, 0},            {1, "", 0, 0},
      {5, "XmUNSPECIFIED_PIXMAP", 0, 0}, {9, "cb", 0, 0},
      {11, "anything", 1, -999}, {18, "XmALIGNMENT_END", 1, -999},
      {77, "x", 1, -999},        {4, "red", 1, -1000},
      {4, "no such colour", 0, 0},
  };
  for (auto &c : cases) {
    ResRec *r = Res("value", c.type, c.value);
    Arg args[4];
    Cardinal n = 0;
    // With no argument array the call only tests whether the value is acceptable: the answer is
    // the same as in the real conversion, but the count stays 0. The second call then fills args
    // from index 0.
    EXPECT_EQ(ResourceToArg(r, push, nullptr, &n), c.accepted) << c.type << " " << c.value;
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(ResourceToArg(r, push, args, &n), c.accepted) << c.type << " " << c.value;
    if (!c.accepted || c.arg == -999) {
      EXPECT_EQ(n, 0u) << c.type << " " << c.value;
    } else {
      ASSERT_EQ(n, 1u) << c.type << " " << c.value;
      EXPECT_STREQ(args[0].name, "value");
      // A colour is checked only for having produced one argument. Other values are compared as
      // long, so "-5" of type 22 must come back as -5 and "xyz" of type 2 as its first character,
      // 'x'.
      if (c.arg != -1000) {
        EXPECT_EQ(static_cast<long>(args[0].value), c.arg) << c.type << " " << c.value;
      }
    }
    FreeResource(r);
  }
}

// A widget type without a label resource.
int UnlabelledType(int msg, Widget parent, WidRec *w, MsgRec *m) {
  // Answers 0 to the label question alone and passes the other messages on, so the type otherwise
  // behaves like a manager.
  if (msg == MSG_GET_LABEL_RESOURCE) return 0;
  return ManagerClassMessage(msg, parent, w, m);
}

TEST_F(Resources, FontsNeedATagAndALoadableFont) {
  // SetClassHandler returns the handler it replaces. It is kept so that the last line of the test
  // can restore it for later tests.
  ClassHandler plain = SetClassHandler(WT_PUSH, UnlabelledType);
  ResRec *r = Res("fontList", 15, "fixed");
  Cardinal n = 0;
  EXPECT_EQ(ResourceToArg(r, push, nullptr, &n), 0) << "no tag in the project's table";
  prj->Fonts = static_cast<FontAliasRec *>(DbgMalloc(3 * sizeof(FontAliasRec), "test", 0));
  prj->Fonts[0] = {S("fixed"), S("tagA")};
  prj->Fonts[1] = {S("fixed"), S("tagB")};
  // Both entries hold the font "fixed", so this also fixes the rule that the first match wins:
  // tagA, not tagB.
  EXPECT_STREQ(GetFontTag(prj, "fixed"), "tagA");
  EXPECT_EQ(GetFontTag(prj, "other"), nullptr);
  EXPECT_EQ(GetFontTag(nullptr, "fixed"), nullptr);
  // The setting and the second table entry are changed to the same unloadable name. The tag lookup
  // can therefore succeed, and a missing tag is no longer a reason for the refusal.
  DbgFree(r->Value, "test", 0);
  r->Value = S("-nosuch-font-*-*-*-*-*-*-*-*-*-*-*-*");
  DbgFree(prj->Fonts[1].Font, "test", 0);
  prj->Fonts[1].Font = S(r->Value);
  EXPECT_EQ(ResourceToArg(r, push, nullptr, &n), 0) << "font cannot be loaded";
  FreeResource(r);
  SetClassHandler(WT_PUSH, plain);
}

// A push-button type that names its label resource, as the real type does.
int LabelledType(int msg, Widget parent, WidRec *w, MsgRec *m) {
  // The answer goes back through m, so a null m cannot be served here and falls through to the
  // manager's handling. Both strings are static, and the caller must not free them.
  if (msg == MSG_GET_LABEL_RESOURCE && m) {
    m->resName = XmNlabelString;
    m->resValue = "Fonted";
    return 1;
  }
  return ManagerClassMessage(msg, parent, w, m);
}

// A font list changes what is seen only if the label's text carries the matching tag. One fontList
// setting therefore yields two arguments: first the label rebuilt with the tag "myTag", then the
// font list itself.
TEST_F(Resources, FontListPreviewRelabelsInTheNewFont) {
  prj->Fonts = static_cast<FontAliasRec *>(DbgMalloc(2 * sizeof(FontAliasRec), "test", 0));
  prj->Fonts[0] = {S("fixed"), S("myTag")};
  Add(push, Res("fontList", 15, "fixed", RES_IN_FALLBACK));
  Cardinal n = 0;
  ClassHandler before = SetClassHandler(WT_PUSH, UnlabelledType);
  EXPECT_EQ(ResourceToArg(push->Resources, push, nullptr, &n), 0) << "no label resource";
  SetClassHandler(WT_PUSH, LabelledType);
  EXPECT_EQ(ResourceToArg(push->Resources, push, nullptr, &n), 1);
  EXPECT_EQ(n, 0u);
  Arg args[4];
  SetResourceArgs(push, args, &n);
  SetClassHandler(WT_PUSH, before);
  ASSERT_EQ(n, 2u);
  EXPECT_STREQ(args[0].name, XmNlabelString);
  EXPECT_STREQ(args[1].name, "fontList");
  Widget b = XmCreatePushButton(form_, const_cast<char *>("f"), args, n);
  // The handler that named the label is installed again while the arguments are freed, so that
  // FreeResourceArgs sees the same type answers as SetResourceArgs did. Freeing after creation is
  // possible because the push button keeps its own copies of the label and the font list.
  ClassHandler again = SetClassHandler(WT_PUSH, LabelledType);
  FreeResourceArgs(push, args, 0, n);
  SetClassHandler(WT_PUSH, again);
  XmString label = nullptr;
  XtVaGetValues(b, XmNlabelString, &label, nullptr);
  char *text = nullptr;
  // The lookup by tag succeeds only if the label has a segment with exactly "myTag". Both the
  // label fetched from the widget and the extracted text are copies owned by the caller, hence the
  // two frees below.
  ASSERT_TRUE(XmStringGetLtoR(label, const_cast<char *>("myTag"), &text)) << "drawn in the new font";
  EXPECT_STREQ(text, "Fonted");
  XtFree(text);
  XmStringFree(label);
}

// Four of the seven settings arrive: width, labelString, height and marginWidth. borderWidth is
// skipped because it is not set anywhere, and the unknown type 99 ends the walk, so marginHeight
// behind it is never reached.
TEST_F(Resources, PreviewAppliesEveryLocationUntilAnUnknownType) {
  Add(push, Res("width", 6, "77", RES_IN_CODE));
  Add(push, Res("labelString", 1, "Hello", RES_IN_FILE));
  Add(push, Res("height", 6, "33", RES_IN_FALLBACK));
  Add(push, Res("borderWidth", 6, "9", RES_NOT_SET));
  Add(push, Res("marginWidth", 6, "4", RES_IN_FILE_AND_FALLBACK));
  Add(push, Res("mystery", 99, "1", RES_IN_CODE));
  Add(push, Res("marginHeight", 6, "5", RES_IN_CODE));
  Arg args[20];
  Cardinal n = 0;
  SetResourceArgs(push, args, &n);
  ASSERT_EQ(n, 4u);
  Widget b = XmCreatePushButton(form_, const_cast<char *>("b"), args, n);
  FreeResourceArgs(push, args, 0, n);
  XtManageChild(b);
  quontest::Pump();
  EXPECT_EQ(quontest::GetIntResource(b, XmNwidth, sizeof(Dimension)), 77);
  EXPECT_EQ(quontest::GetIntResource(b, XmNheight, sizeof(Dimension)), 33);
  EXPECT_EQ(quontest::GetIntResource(b, XmNmarginWidth, sizeof(Dimension)), 4);
  EXPECT_NE(quontest::GetIntResource(b, XmNmarginHeight, sizeof(Dimension)), 5);
  EXPECT_EQ(quontest::GetLabelText(b), "Hello");
}

// A setting for both places appears in both outputs, while width, set in code, appears in neither.
// In the resource file a newline becomes a backslash and n, and quotes stay as they are. The
// fallback line is a C string literal, so that text is escaped once more: quotes gain a backslash
// and the backslash before n is doubled.
TEST_F(Resources, ResourceFileAndFallbackLines) {
  Add(push, Res("background", 4, "red", RES_IN_FILE));
  Add(push, Res("labelString", 1, "say \"hi\"\nnow", RES_IN_FILE_AND_FALLBACK));
  Add(push, Res("width", 6, "5", RES_IN_CODE));
  Add(push, Res("height", 6, "6", RES_IN_FALLBACK));
  EXPECT_EQ(Output([&](FILE *f) { WriteResourceFileLines(f, push); }),
            "app*form1.frame1.form2.push3.background: \tred\n"
            "app*form1.frame1.form2.push3.labelString: \tsay \"hi\"\\nnow\n");
  EXPECT_EQ(Output([&](FILE *f) { WriteFallbackLines(f, push); }),
            "\"app*form1.frame1.form2.push3.labelString: \tsay \\\"hi\\\"\\\\nnow\",\n"
            "\"app*form1.frame1.form2.push3.height: \t6\",\n");

  // Menu items: a toggle of the menu bar, and an option-menu entry.
  dlg->MenuBar = Menu("menu");
  WidRec *file = Append(&dlg->MenuBar->Items, W("file", 22));
  // The toggle sits below "file", yet its path names only the menu bar and the item, joined by a
  // loose binding, so the depth of the submenu does not matter.
  WidRec *tog = Child(file, W("tog", 27));
  Add(tog, Res("set", 3, "True", RES_IN_FILE_AND_FALLBACK));
  EXPECT_EQ(Output([&](FILE *f) { WriteResourceFileLines(f, tog); }),
            "app*form1.menuBar*tog.set:\tTrue\n");
  EXPECT_EQ(Output([&](FILE *f) { WriteFallbackLines(f, tog); }),
            "\"app*form1.menuBar*tog.set:\tTrue\",\n");
  // The same item type placed directly in a container counts as an option menu entry. Its path
  // runs through popup_OptionSubmenu and OptionSubmenu, and the fallback line separates the value
  // with blanks where the resource file has a tab.
  WidRec *entry = Put(form2, W("entry", 22));
  Add(entry, Res("labelString", 1, "A", RES_IN_FILE_AND_FALLBACK));
  EXPECT_EQ(Output([&](FILE *f) { WriteFallbackLines(f, entry); }),
            "\"app*form1.frame1.form2.popup_OptionSubmenu.OptionSubmenu.entry.labelString:         A\",\n");
  EXPECT_EQ(Output([&](FILE *f) { WriteResourceFileLines(f, entry); }),
            "app*form1.frame1.form2.popup_OptionSubmenu.OptionSubmenu.entry.labelString:\tA\n");
}

// The heading is written only when at least one setting belongs in code, so both an empty list and
// one with a file-only setting give no output at all. In the expected text ratio comes last:
// userData, the unknown type 99 and the height behind it leave no line.
TEST_F(Resources, CreationCodeInThePartsFormats) {
  EXPECT_EQ(Output([&](FILE *f) { GenerateResourceCode(f, push); }), "");
  Add(push, Res("background", 4, "red", RES_IN_FILE));
  EXPECT_EQ(Output([&](FILE *f) { GenerateResourceCode(f, push); }), "") << "nothing of location 1";
  Add(push, Res("labelString", 1, "a \"b\"", RES_IN_CODE));
  Add(push, Res("alignment", 18, "XmALIGNMENT_END", RES_IN_CODE));
  Add(push, Res("foreground", 4, "blue", RES_IN_CODE));
  Add(push, Res("width", 6, "12", RES_IN_CODE));
  Add(push, Res("mnemonic", 16, "F", RES_IN_CODE));
  Add(push, Res("value", 13, "x\\y", RES_IN_CODE));
  Add(push, Res("labelPixmap", 5, "XmUNSPECIFIED_PIXMAP", RES_IN_CODE));
  Add(push, Res("colormap", 11, "myColormap", RES_IN_CODE));
  // A double is passed by address, so the generated code allocates room for it inside a block of
  // its own, which lets double_tmp be declared again for another such setting. The value is parsed
  // and printed anew: "2.5" becomes 2.500000.
  Add(push, Res("ratio", 39, "2.5", RES_IN_CODE));
  Add(push, Res("userData", 10, "p", RES_IN_CODE));
  Add(push, Res("gone", 99, "1", RES_IN_CODE));
  Add(push, Res("height", 6, "3", RES_IN_CODE));
  EXPECT_EQ(Output([&](FILE *f) { GenerateResourceCode(f, push); }),
            "\n  /*  GENERATE RESOURCES FROM RESOURCE-EDITOR  */\n"
            "  /* THIS WILL OVERWRITE PREVIOUS DECLARATIONS */\n\n"
            "  XtSetArg(args[n], XmNlabelString, QStringCreate(\"a \\\"b\\\"\")); n++;\n"
            "  XtSetArg(args[n], XmNalignment, XmALIGNMENT_END); n++;\n"
            "  XtSetArg(args[n], XmNforeground, QGetPixel(\"blue\",parent)); n++;\n"
            "  XtSetArg(args[n], XmNwidth, 12); n++;\n"
            "  XtSetArg(args[n], XmNmnemonic, 'F'); n++;\n"
            "  XtSetArg(args[n], XmNvalue, \"x\\\\y\"); n++;\n"
            "  XtSetArg(args[n], XmNlabelPixmap, XmUNSPECIFIED_PIXMAP); n++;\n"
            "  XtSetArg(args[n], XmNcolormap, myColormap); n++;\n"
            "  {\n"
            "    double *double_tmp;\n"
            "    double_tmp = (double *) XtMalloc(sizeof(double));\n"
            "    *double_tmp = 2.500000;\n"
            "    XtSetArg(args[n], XmNratio, double_tmp); n++;\n"
            "  }\n");
}

// Types such as 18 and 11 go into the C source without quotes, as XmALIGNMENT_END and myColormap
// do in the test above, so their text must fit as an argument by itself. Text that closes the
// call, two words side by side and a combination with | are left out, while a signed number such
// as -1 passes.
TEST_F(Resources, RawValuesThatAreNotExpressionsAreRefused) {
  Add(push, Res("alignment", 18, "0); system(\"rm -rf /\"", RES_IN_CODE));
  Add(push, Res("colormap", 11, "a b", RES_IN_CODE));
  Add(push, Res("fileTypeMask", 18, "XmFILE_REGULAR | XmFILE_DIRECTORY", RES_IN_CODE,
                "XmFileSelectionBox"));
  Add(push, Res("set", 3, "-1", RES_IN_CODE));
  std::string code = Output([&](FILE *f) { GenerateResourceCode(f, push); });
  EXPECT_EQ(code.find("system"), std::string::npos);
  EXPECT_EQ(code.find("a b"), std::string::npos);
  EXPECT_EQ(code.find("XmFILE_REGULAR"), std::string::npos);
  EXPECT_NE(code.find("XtSetArg(args[n], XmNset, -1); n++;"), std::string::npos);
}

// Generated lines compile against the Motif headers, fonts and all.
TEST_F(Resources, GeneratedCodeCompiles) {
  prj->Fonts = static_cast<FontAliasRec *>(DbgMalloc(2 * sizeof(FontAliasRec), "test", 0));
  // Quotes in the font name and a backslash in the tag make the font block prove its escaping,
  // since both end up in C string literals.
  prj->Fonts[0] = {S("-*-fixed-\"x\"-*"), S("tag\\1")};
  const char *values[][3] = {
      {"labelString", "1", "two\nlines \"quoted\" \\ \t tab"},
      {"value", "13", "path\\to\\\"file\""},
      {"accelerator", "2", "Ctrl<Key>q"},
      {"sensitive", "3", "False"},
      {"foreground", "4", "#ff0000"},
      {"labelPixmap", "5", "XmUNSPECIFIED_PIXMAP"},
      {"width", "6", "abc"},
      {"traversalOn", "14", "True"},
      {"fontList", "15", "-*-fixed-\"x\"-*"},
      {"mnemonic", "16", "'"},
      {"stringDirection", "17", "XmSTRING_DIRECTION_R_TO_L"},
      {"colormap", "11", "cmap"},
      {"ratio", "39", "1e3"},
      {"topPosition", "22", "-2"},
  };
  // The second column holds the type number as text so that the table can be a plain array of
  // strings; atoi turns it back.
  for (auto &v : values) Add(push, Res(v[0], atoi(v[1]), v[2]));
  // A menu item's font block names the dialog; an item outside every dialog
  // stops its resource code without leaving a block open.
  dlg->MenuBar = Menu("menu");
  WidRec *item = Append(&dlg->MenuBar->Items, W("item", 22));
  Add(item, Res("fontList", 15, "-*-fixed-\"x\"-*"));
  // The stray item is in no dialog's tree. Its width can be written, but its fontList needs the
  // dialog's name, and the search for that fails with the warning checked below. As it belongs to
  // no project, the test must free it itself.
  WidRec *stray = W("stray", 22);
  Add(stray, Res("width", 6, "1"));
  Add(stray, Res("fontList", 15, "-*-fixed-\"x\"-*"));
  Add(stray, Res("height", 6, "1"));

  quontest::TempDir dir("quon-rescode");
  std::string src = dir.File("gen.c");
  FILE *f = fopen(src.c_str(), "w");
  ASSERT_NE(f, nullptr);
  // The preamble supplies the names that generated lines refer to: args, n, parent, the container
  // form2, the dialog Main and the colormap cmap. XmNratio is defined here because it is a name
  // made up for the test.
  fputs("#include <Xm/Xm.h>\n#include <Xm/XQuon.h>\n"
        "Pixel QGetPixel(char *name, Widget w);\n"
        "#define XmNratio \"ratio\"\n"
        "void Create(Widget parent, Widget form2, Widget Main, Colormap cmap) {\n"
        "  Arg args[64];\n  Cardinal n = 0;\n",
        f);
  GenerateResourceCode(f, push);
  GenerateResourceCode(f, item);
  testing::internal::CaptureStderr();
  GenerateResourceCode(f, stray);
  std::string warned = testing::internal::GetCapturedStderr();
  fputs("  (void)args; (void)n; (void)form2; (void)Main; (void)cmap;\n}\n", f);
  // The file must be closed before it is read back, or the last lines could still be in the stdio
  // buffer.
  fclose(f);
  EXPECT_NE(warned.find("GetDialogByWidget failed!"), std::string::npos);
  FreeWidget(stray);

  std::ifstream in(src);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(0, quontest::CompileC(text.str(), {"-std=c99", "-I" + RuntimeIncludes()})) << text.str();
  // The font block needs a widget to get the display from. For the push button that is its
  // container form2, for the menu item its dialog Main.
  EXPECT_NE(text.str().find("XtDisplay(form2)"), std::string::npos);
  EXPECT_NE(text.str().find("XtDisplay(Main)"), std::string::npos);
}

// Every resource of the shipped catalogue, set in code with a sample value of
// its type (the first value the catalogue offers, where it offers any),
// gives a line that compiles against the Motif headers.
TEST_F(Resources, EveryCatalogueResourceGeneratesCompilableCode) {
  prj->Fonts = static_cast<FontAliasRec *>(DbgMalloc(2 * sizeof(FontAliasRec), "test", 0));
  prj->Fonts[0] = {S("fixed"), S("tag")};
  int rows = 0;
  for (int i = 0; i < ResourceEntrySlots(); i++) {
    ResCatEntry *e = ResourceEntryAt(i);
    const char *sample;
    // Types whose values must be text, a colour, a known font, a character or a floating-point
    // number get a sample that suits them. The remaining types take the catalogue's first value,
    // or "0" when it lists none.
    switch (e->Type) {
      case 1: case 2: case 13: sample = "text"; break;
      case 4: sample = "red"; break;
      case 15: sample = "fixed"; break;
      case 16: sample = "a"; break;
      case 39: sample = "1.5"; break;
      default: sample = e->ValueCount > 0 ? e->Values[0] : "0";
    }
    // One widget per row: settings of one widget keep unique names.
    WidRec *w = Put(form2, W("w", WT_PUSH));
    ResRec *r = Res(e->Name, e->Type, sample, RES_IN_CODE, e->Class);
    // Res always sets the prefix XmN, but the generated line must use the entry's own one, so the
    // string is freed and replaced.
    DbgFree(r->Prefix, "test", 0);
    r->Prefix = S(e->Prefix);
    SetResource(w, r);
    rows++;
  }
  // Guards against an empty or badly truncated catalogue, with which the loops would pass without
  // checking much.
  ASSERT_GT(rows, 300);

  quontest::TempDir dir("quon-rescat-code");
  std::string src = dir.File("all.c");
  FILE *f = fopen(src.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fputs("#include <Xm/Xm.h>\n#include <Xm/XQuon.h>\n"
        "Pixel QGetPixel(char *name, Widget w);\n"
        "void Create(Widget parent, Widget form2) {\n"
        "  Arg args[8];\n  Cardinal n;\n",
        f);
  testing::internal::CaptureStderr();
  // The walk also meets push3 from the fixture, which has no settings and adds just the reset of
  // n. That reset before each widget keeps the index within the eight slots of args, however many
  // rows the catalogue has.
  for (WidRec *w = form2->Widgets; w; w = w->Next) {
    fputs("  n = 0;\n", f);
    GenerateResourceCode(f, w);
  }
  std::string warned = testing::internal::GetCapturedStderr();
  fputs("  (void)args; (void)n; (void)form2; (void)parent;\n}\n", f);
  fclose(f);
  EXPECT_EQ(warned, "") << "every sample value is accepted";

  std::ifstream in(src);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(0, quontest::CompileC(text.str(), {"-std=c99", "-I" + RuntimeIncludes()}));
}

// Values of the resource file read back unchanged through Xrm, and none
// starts a line of its own.
TEST(ResourceFileValues, ReadBackUnchangedByXrm) {
  const char *values[] = {"two\nlines", "back\\slash\\", " leading blank", "\tleading tab",
                          "ctl\001byte", "plain"};
  XrmInitialize();
  for (const char *value : values) {
    std::string line = "app.value: " + XrmValueText(value) + "\n";
    // The first newline must be the one that ends the line. "two\nlines" shows why: an unescaped
    // break would cut the value short and turn "lines" into an entry of its own.
    EXPECT_EQ(line.size() - 1, line.find('\n')) << line;
    XrmDatabase db = XrmGetStringDatabase(line.c_str());
    char *type = nullptr;
    XrmValue got{};
    ASSERT_TRUE(XrmGetResource(db, "app.value", "App.Value", &type, &got)) << line;
    // The size reported by Xrm includes the terminating NUL, hence the minus one. The address
    // points into the database, so the comparison must come before XrmDestroyDatabase.
    EXPECT_EQ(std::string(value), std::string(got.addr, got.size - 1)) << line;
    XrmDestroyDatabase(db);
  }
  EXPECT_EQ("a\\\"b\\\\c\\n", CStringLiteralText("a\"b\\c\n"));
  EXPECT_EQ("", CStringLiteralText(nullptr));
}

}  // namespace
