// Generated code of the push button and the form containers, compared with
// golden files (tests/types/golden/<case>.code; QUON_GOLDEN_UPDATE=1
// rewrites them) and compiled in a wrapper that declares what the
// surrounding creation function provides.
#include "foundation/dbg.h"
#include "model/codewriter.h"
#include "model/destroy.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "support/compile_c.h"
#include "support/files.h"
#include "types/manager.h"
#include "types/payload.h"
#include "types/entry.h"
#include "types/list.h"
#include "types/s_entry.h"
#include "types/static.h"
#include "types/typetable.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <initializer_list>

using namespace treetest;

namespace {

std::string SourceDir() {
  const char *s = getenv("QUON_SOURCE_DIR");
  return s ? s : ".";
}

/* Push-button payload words. */
enum { kDefault = 0, kText = 1, kRecSize = 2, kGadget = 3, kAlign = 5 };

void SetText(WidRec *w, int word, const char *text) { SetPayloadText(w, word, S(text)); }

/* One project with one dialog whose root is a static form. */
class TypeCode : public ::testing::Test {
 protected:
  void SetUp() override {
    prj = Prj();
    prj->Options->Lan = LAN_ANSI_C;
    prj->Options->GenLan = 1;
    dlg = Append(&prj->Dialogs, Dlg("Main"));
    dlg->ResD = 1;
    root = Append(&dlg->Containers, Ct("form1"));
    root->Self->Typ = WT_STATIC;
    root->Self->Right = 400;
    root->Self->Bottom = 300;
    SetPayloadInt(root->Self, 0, 10);
    SetCurrentProject(prj);
  }
  void TearDown() override {
    SetCurrentProject(nullptr);
    FreeProject(prj);
  }

  WidRec *Push(CtRec *ct, const char *id, int left, int top, int right, int bottom) {
    WidRec *w = Put(ct, W(id, WT_PUSH));
    w->Left = left;
    w->Top = top;
    w->Right = right;
    w->Bottom = bottom;
    w->Active = 1;
    SetPayloadInt(w, kAlign, 1);
    SetPayloadInt(w, PUSH_INCL_WORD, 1);
    return w;
  }

  /* What the generator writes for one record: the argument reset, the
     position and the creation code. */
  std::string Generate(const std::vector<WidRec *> &records, int context = 0) {
    return quontest::Written([&](FILE *f) {
      for (WidRec *w : records) {
        MsgGuard m;
        m->file = f;
        m->dialog = dlg;
        WriteCode(f, "\n  n = 0;\n");
        EXPECT_EQ(1, ClassMessage(MSG_GENERATE_POSITION, nullptr, w, m.get()));
        bool isRoot = w->Owner && w->Owner->Self == w && !w->Owner->Parent;
        m->state = isRoot ? context : 0;
        EXPECT_EQ(1, ClassMessage(MSG_GENERATE_WIDGET, nullptr, w, m.get()));
      }
    });
  }

  /* Compares with the golden file and compiles the code inside a creation
     function; `pixmaps` are the data arrays an include would bring. */
  void Check(const std::string &name, const std::string &code,
             const std::set<std::string> &pixmaps = {}) {
    std::string path = SourceDir() + "/tests/types/golden/" + name + ".code";
    const char *update = getenv("QUON_GOLDEN_UPDATE");
    if (update && std::string(update) == "1") {
      std::ofstream(path) << code;
    } else {
      std::ifstream in(path);
      ASSERT_TRUE(in.good()) << "no golden file " << path;
      std::stringstream expected;
      expected << in.rdbuf();
      EXPECT_EQ(expected.str(), code) << name;
    }
    std::ostringstream c;
    c << "#include <Xm/Xm.h>\n#include <Xm/Form.h>\n#include <Xm/Frame.h>\n"
         "#include <Xm/LabelG.h>\n#include <Xm/PushB.h>\n#include <Xm/PushBG.h>\n"
         "#include <Xm/List.h>\n#include <Xm/Text.h>\n#include <Xm/TextF.h>\n"
         "#include <X11/xpm.h>\n#include \"Xm/XQuon.h\"\n";
    for (const std::string &p : pixmaps)
      c << "static char *" << p << "[] = {\"1 1 1 1\", \"a c #ff0000\", \"a\"};\n";
    c << "Widget " << Ids() << ";\n";
    c << "void create(Widget parent, Widget MainShell) {\n"
         "  Arg args[64];\n  Cardinal n = 0;\n  XmString tmpLabelString = NULL;\n"
      << code << "  (void)tmpLabelString; (void)args; (void)n; (void)MainShell; (void)parent;\n}\n";
    EXPECT_EQ(0,
              quontest::CompileC(c.str(), {"-std=gnu17", "-I" + SourceDir() + "/runtime/include"}))
        << c.str();
  }

  /* Every variable of the dialog, comma separated. */
  std::string Ids() {
    std::string ids;
    std::function<void(CtRec *)> walk = [&](CtRec *ct) {
      for (; ct; ct = ct->Next) {
        for (WidRec *w : {ct->Self, ct->Frame})
          if (w && w->ID) ids += std::string(ids.empty() ? "" : ", ") + w->ID;
        for (WidRec *w = ct->Widgets; w; w = w->Next) ids += std::string(", ") + w->ID;
        walk(ct->Subs);
      }
    };
    walk(dlg->Containers);
    return ids;
  }

  PrjRec *prj;
  DlgRec *dlg;
  CtRec *root;
};

TEST_F(TypeCode, PushLabelsPositionCodesAndFlags) {
  WidRec *plain = Push(root, "okButton", 10, 20, 90, 50);
  SetText(plain, kText, "OK \"now\"");
  SetPayloadInt(plain, kDefault, 1); /* position code 9, showAsDefault */
  SetPayloadInt(plain, kAlign, 0);
  WidRec *sized = Push(root, "sized", 10, 60, 90, 90);
  SetText(sized, kText, "Two\nlines");
  SetPayloadInt(sized, kRecSize, 1);
  SetPayloadInt(sized, kDefault, 1); /* recompute size wins: code 3 */
  SetPayloadInt(sized, kAlign, 2);
  WidRec *gadget = Push(root, "gadget", 100, 20, 180, 50);
  SetPayloadInt(gadget, kGadget, 1);
  WidRec *helped = Push(root, "helped", 100, 60, 180, 90);
  SetPayloadInt(helped, kGadget, 1);
  helped->Qhelp_name = S("Press it");
  prj->Options->FreeLabelStrings = 1;
  std::string code = Generate({plain, sized, gadget, helped});
  EXPECT_EQ(0, PayloadInt(helped, kGadget)) << "a button with quick help is no gadget";
  Check("push_labels", code);
}

TEST_F(TypeCode, PushPixmapsBothIncludeModes) {
  WidRec *loaded = Push(root, "loaded", 10, 20, 90, 50);
  SetText(loaded, PUSH_PIXNAME_WORD, "/pics/stone.xpm");
  SetPayloadInt(loaded, PUSH_INCL_WORD, 0);
  WidRec *all = Push(root, "allLoaded", 10, 60, 90, 90);
  SetText(all, PUSH_PIXNAME_WORD, "/pics/stone.xpm");
  SetText(all, PUSH_SELNAME_WORD, "/pics/sand.xpm");
  SetText(all, PUSH_INSNAME_WORD, "/pics/grey.xpm");
  SetPayloadInt(all, PUSH_INCL_WORD, 0);
  WidRec *included = Push(root, "included", 100, 20, 180, 50);
  SetText(included, PUSH_PIXNAME_WORD, "/pics/stone.xpm");
  SetText(included, PUSH_SELNAME_WORD, "/pics/sand.xpm");
  SetText(included, PUSH_INSNAME_WORD, "/pics/grey.xpm");
  prj->Options->GenLan = 0;
  Check("push_pixmaps", Generate({loaded, all, included}), {"stone", "sand", "grey"});
}

TEST_F(TypeCode, FramedSubContainerAndRootForms) {
  /* The root of a dialog other than the main one, not resizable, with a
     background pixmap loaded at run time. */
  dlg->ResD = 0;
  root->Self->BgPixmap = S("/pics/tile.xpm");
  root->Self->IncPix = 0;
  CtRec *sub = Sub(root, Ct("inner"));
  sub->Self->Typ = WT_STATIC;
  sub->ShowFrame = 1;
  sub->Frame->Left = 20;
  sub->Frame->Top = 30;
  sub->Self->Right = 220;
  sub->Self->Bottom = 130;
  sub->Self->BgPixmap = S("/pics/stone.xpm");
  sub->Self->IncPix = 1;
  SetPayloadInt(sub->Frame, 2, XmSHADOW_ETCHED_IN);
  SetPayloadInt(sub->Frame, 5, 1);
  SetPayloadInt(sub->Frame, 6, 1);
  SetText(sub->Frame, FRAME_LABEL_WORD, "Group");
  CtRec *flat = Sub(root, Ct("flat"));
  flat->Self->Typ = WT_DYNAMIC;
  flat->Frame->Left = 240;
  flat->Frame->Top = 30;
  flat->Self->Right = 380;
  flat->Self->Bottom = 130;
  Check("forms_framed", Generate({root->Self, sub->Self, flat->Self}, GEN_OTHER_ROOT), {"stone"});

  /* The main dialog's root: on "parent", never framed. */
  root->ShowFrame = 1;
  std::string main = Generate({root->Self}, GEN_MAIN_ROOT);
  EXPECT_NE(std::string::npos, main.find("  form1 = XmCreateForm(parent, \"form1\", args, n);\n"))
      << main;
  EXPECT_EQ(std::string::npos, main.find("XmCreateFrame")) << main;
}

TEST_F(TypeCode, DynamicChildrenAttachedAndFree) {
  root->Self->Typ = WT_DYNAMIC;
  SetPayloadInt(root->Self, 0, 40);
  WidRec *loose = Push(root, "loose", 10, 20, 90, 50);
  WidRec *attached = Push(root, "attached", 100, 20, 180, 50);
  AttRec left{ATTACH_POSITION, 30, 0, nullptr};
  AttRec right{ATTACH_FORM, 5, 0, nullptr};
  AttRec top{ATTACH_WIDGET, 4, 0, const_cast<char *>("loose")};
  attached->Att[ATT_LEFT] = &left;
  attached->Att[ATT_RIGHT] = &right;
  attached->Att[ATT_TOP] = &top;
  std::string code = Generate({loose, attached});
  attached->Att[ATT_LEFT] = attached->Att[ATT_RIGHT] = attached->Att[ATT_TOP] = nullptr;
  Check("dynamic_children", code);
}

/* Position code 10 (a text field attached at the bottom only): no top
   side; the x line follows the left side as with every other code. */
TEST_F(TypeCode, BottomAttachedTextFieldPosition) {
  root->Self->Typ = WT_DYNAMIC;
  WidRec *w = Push(root, "textField1", 10, 20, 90, 50);
  AttRec bottom{ATTACH_FORM, 0, 0, nullptr};
  w->Att[ATT_BOTTOM] = &bottom;
  std::string out = quontest::Written([&](FILE *f) {
    MsgRec m{};
    m.file = f;
    m.state = POS_TEXT_BOTTOM;
    EXPECT_EQ(1, ClassSendToType(WT_DYNAMIC, MSG_DYNAMIC_GENERATE_POSITION, nullptr, w, &m));
  });
  w->Att[ATT_BOTTOM] = nullptr;
  EXPECT_EQ(
      "  XtSetArg(args[n], XmNleftAttachment, XmATTACH_SELF); n++;\n"
      "  XtSetArg(args[n], XmNx, 10); n++;\n"
      "  XtSetArg(args[n], XmNy, 20); n++;\n"
      "  XtSetArg(args[n], XmNrightAttachment, XmATTACH_SELF); n++;\n"
      "  XtSetArg(args[n], XmNwidth, 80); n++;\n"
      "  XtSetArg(args[n], XmNbottomAttachment, XmATTACH_FORM); n++;\n"
      "  XtSetArg(args[n], XmNheight, 30); n++;\n",
      out);
}

WidRec *Placed(CtRec *ct, const char *id, int typ, int top) {
  WidRec *w = Put(ct, W(id, typ));
  w->Left = 10;
  w->Top = top;
  w->Right = 190;
  w->Bottom = top + 30;
  w->Active = 1;
  return w;
}

void SetItems(WidRec *w, std::initializer_list<const char *> texts) {
  XmString *items =
      static_cast<XmString *>(DbgMalloc(sizeof(XmString) * texts.size(), "test", 0));
  int i = 0;
  for (const char *t : texts)
    items[i++] = XmStringCreate(const_cast<char *>(t), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  SetPayloadPointer(w, LIST_ITEMS_WORD, items);
  SetPayloadInt(w, LIST_ICOUNT_WORD, i);
}

/* Initial texts and items go through the escaper; scrolled-list items are
   one compound string each, so "a,b" stays one item. */
TEST_F(TypeCode, TextFieldsScrolledTextsAndLists) {
  WidRec *checked = Placed(root, "number", WT_TEXTFIELD, 10);
  SetText(checked, TEXT_TXT_WORD, "say \"42\"");
  SetPayloadInt(checked, TEXT_MAXL_WORD, 256);
  SetPayloadInt(checked, TEXT_EDITABLE_WORD, 1);
  SetPayloadInt(checked, TEXT_CHECK_WORD, 1);
  WidRec *fixed = Placed(root, "fixed", WT_TEXTFIELD, 50);
  SetPayloadInt(fixed, TEXT_SINGLELINE_WORD, 1);
  WidRec *memo = Placed(root, "memo", WT_SCROLLED_TEXT, 90);
  SetText(memo, TEXT_TXT_WORD, "first \"line\"\nsecond");
  SetPayloadInt(memo, TEXT_EDITABLE_WORD, 1);
  SetPayloadInt(memo, TEXT_HOR_WORD, 1);
  SetPayloadInt(memo, TEXT_VER_WORD, 1);
  WidRec *bare = Placed(root, "bare", WT_SCROLLED_TEXT, 130);
  SetPayloadInt(bare, TEXT_MAXL_WORD, 80);
  SetPayloadInt(bare, TEXT_WRAP_WORD, 1);
  WidRec *list = Placed(root, "choices", WT_LIST, 170);
  SetPayloadInt(list, LIST_SELPOL_WORD, XmEXTENDED_SELECT);
  SetItems(list, {"a,b", "say \"x\""});
  WidRec *empty = Placed(root, "none", WT_LIST, 210);
  WidRec *slist = Placed(root, "scrolledChoices", WT_SCROLLED_LIST, 250);
  SetItems(slist, {"a,b", "c"});
  WidRec *sempty = Placed(root, "scrolledNone", WT_SCROLLED_LIST, 290);
  SetPayloadInt(sempty, LIST_SBPOL_WORD, 1);
  std::string code = Generate({checked, fixed, memo, bare, list, empty, slist, sempty});
  EXPECT_EQ(std::string::npos, code.find("malloc(")) << "XtMalloc only";
  EXPECT_EQ(std::string::npos, code.find("XmRString")) << "no text split at commas";
  Check("text_lists", code);
}

/* Each check kind 1-7 attaches its one filter after the initial text;
   0 and values outside attach none. */
TEST_F(TypeCode, TextFieldCheckKinds) {
  const char *filters[] = {nullptr,
                           "ModifyVerifyCheckOnIntCb",
                           "ModifyVerifyCheckOnFloatCb",
                           "ModifyVerifyCheckOnLetterCb",
                           "ModifyVerifyCheckOnBinCb",
                           "ModifyVerifyCheckOnOctCb",
                           "ModifyVerifyCheckOnCNameCb",
                           "ModifyVerifyCheckOnHexCb",
                           nullptr,
                           nullptr};
  WidRec *w = Placed(root, "field", WT_TEXTFIELD, 10);
  SetText(w, TEXT_TXT_WORD, "0");
  SetPayloadInt(w, TEXT_EDITABLE_WORD, 1);
  for (int check = -1; check <= 8; check++) {
    SCOPED_TRACE(check);
    SetPayloadInt(w, TEXT_CHECK_WORD, check);
    std::string code = Generate({w});
    const char *filter = check >= 0 ? filters[check] : nullptr;
    size_t adds = 0;
    for (size_t at = code.find("XtAddCallback"); at != std::string::npos;
         at = code.find("XtAddCallback", at + 1))
      adds++;
    EXPECT_EQ(filter ? 1u : 0u, adds) << code;
    if (!filter) continue;
    std::string line = std::string("  XtAddCallback(field, XmNmodifyVerifyCallback, "
                                   "(XtCallbackProc) ") + filter + ", NULL);\n\n";
    EXPECT_NE(std::string::npos, code.find(line)) << code;
    EXPECT_LT(code.find("XmTextSetString(field, \"0\");"), code.find(line));
  }
}

/* A long text of several lines keeps going over source lines. */
TEST_F(TypeCode, LongScrolledTextContinuesItsLiteral) {
  WidRec *w = Placed(root, "memo", WT_SCROLLED_TEXT, 10);
  std::string text = std::string(300, 'x') + "\nend";
  SetText(w, TEXT_TXT_WORD, text.c_str());
  SetPayloadInt(w, TEXT_EDITABLE_WORD, 1);
  SetPayloadInt(w, TEXT_HOR_WORD, 1);
  SetPayloadInt(w, TEXT_VER_WORD, 1);
  std::string code = Generate({w});
  EXPECT_NE(std::string::npos,
            code.find("  XmTextSetString(memo,\"" + std::string(300, 'x') + "\\n\\\nend \");\n\n"))
      << code;
  /* Both scroll bars, no wrap, editable, no maximum: only the edit-mode
     line besides the position. */
  EXPECT_NE(std::string::npos, code.find("XmNeditMode, XmMULTI_LINE_EDIT"));
  for (const char *absent : {"XmNeditable", "XmNwordWrap", "XmNscroll", "XmNmaxLength"})
    EXPECT_EQ(std::string::npos, code.find(absent)) << absent;
  Check("text_long", code);
}

}  // namespace
