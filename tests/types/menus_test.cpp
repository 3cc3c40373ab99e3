// The menu types: the menu bar and popup menu of a dialog, their entries
// (menu button, separator) and the option menu. Answers of the handlers,
// project-file keys, golden generated lines (tests/types/golden/<case>.code,
// QUON_GOLDEN_UPDATE=1 rewrites them) compiled in a wrapper, the live menu
// bar and option menu, and the option menu's entry editor.
#include "designer/disp.h"
#include "designer/dispint.h"
#include "designer/menu.h"
#include "designer/visdialog.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "generator/genwidgets.h"
#include "model/codewriter.h"
#include "model/destroy.h"
#include "model/fileops.h"
#include "model/menus.h"
#include "model/project.h"
#include "model/saveload.h"
#include "model/tree_builder.h"
#include "support/compile_c.h"
#include "support/files.h"
#include "support/listtext.h"
#include "types/menubutton.h"
#include "types/menusep.h"
#include "types/menutoggle.h"
#include "types/toggle.h"
#include "types/option.h"
#include "types/pulldown.h"
#include "types/typepage.h"
#include "types/widgetcode.h"
#include <Xm/CascadeB.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/Separator.h>
#include <Xm/ToggleB.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using namespace treetest;
using quontest::TypePage;
using quontest::WarningTrap;

namespace {

using Items = std::vector<std::string>;

using quontest::Env;

/* A menu entry of the type with its label (menu buttons). */
WidRec *Item(int typ, const char *id, const char *label = nullptr) {
  WidRec *w = W(id, typ);
  w->Active = 1;
  if (label) SetPayloadText(w, MENUBUTTON_TEXT_WORD, S(label));
  return w;
}

/* The message a menu is sent with: a scratch record selects its type. */
int SendToMenu(int typ, int msg, Widget parent, MenuRec *menu, DlgRec *dlg, FILE *file) {
  WidRec scratch{};
  scratch.Typ = typ;
  MsgGuard m;
  m->menu = menu;
  m->dialog = dlg;
  m->file = file;
  return ClassMessage(msg, parent, &scratch, m.get());
}

long Res(Widget w, const char *name, size_t size) {
  return quontest::GetIntResource(w, name, size);
}
Widget WidgetRes(Widget w, const char *name) {
  Widget value = nullptr;
  XtVaGetValues(w, name, &value, nullptr);
  return value;
}

/* The managed children of a menu's row column, by name and label. */
Items Entries(Widget menu) {
  WidgetList kids = nullptr;
  Cardinal n = 0;
  XtVaGetValues(menu, XmNchildren, &kids, XmNnumChildren, &n, nullptr);
  Items out;
  for (Cardinal i = 0; i < n; i++) {
    if (!XtIsManaged(kids[i])) continue;
    std::string kind = XmIsSeparator(kids[i])       ? "sep"
                       : XmIsCascadeButton(kids[i]) ? "cascade"
                       : XmIsPushButton(kids[i])    ? "push"
                                                    : "other";
    std::string label = XmIsSeparator(kids[i]) ? "" : " " + quontest::GetLabelText(kids[i]);
    out.push_back(kind + " " + XtName(kids[i]) + label);
  }
  return out;
}

/* ---- answers ------------------------------------------------------------- */

TEST(MenuAnswers, EachTypeAnswersItsMessages) {
  struct Case {
    int typ, msg, answer;
    const char *text; /* the text answer, when there is one */
  } cases[] = {
      {WT_MENUBAR, MSG_GET_CLASS_NAME, 0, nullptr},
      {WT_MENUBAR, MSG_ADD_DIALOG, 1, nullptr},
      {WT_MENUBAR, MSG_LOAD_WIDGETS, 1, nullptr},
      {WT_MENUBAR, MSG_GET_CBS_TYPE, 1, nullptr},
      {WT_MENUBAR, MSG_COPY_DATA, 1, nullptr},
      {WT_MENUBAR, MSG_NEW, 0, nullptr},
      {WT_MENUBAR, MSG_FREE_DATA, 0, nullptr},
      {WT_MENUBAR, MSG_GET_DEFAULT_CALLBACK, 0, nullptr},
      {WT_POPUP, MSG_GET_CLASS_NAME, 1, "rowColumn"},
      {WT_POPUP, MSG_ADD_WIDGET, 1, nullptr},
      {WT_POPUP, MSG_SAVE_WIDGETS, 1, nullptr},
      {WT_POPUP, MSG_GENERATE_POSITION, 0, nullptr},
      {WT_MENUBUTTON, MSG_NONE, 0, nullptr},
      {WT_MENUBUTTON, MSG_GET_CLASS_NAME, 1, "cascadeButton"},
      {WT_MENUBUTTON, MSG_GET_CBS_TYPE, 1, "XmPushButtonCallbackStruct"},
      {WT_MENUBUTTON, MSG_GET_CBS_MEMBER, 1, "cbs->click_count"},
      {WT_MENUBUTTON, MSG_SET_POSITION, 1, nullptr},
      {WT_MENUBUTTON, MSG_GENERATE_POSITION, 1, nullptr},
      {WT_MENUBUTTON, MSG_SET_WIDGET, 1, nullptr},
      {WT_MENUSEP, MSG_NONE, 0, nullptr},
      {WT_MENUSEP, MSG_GET_CLASS_NAME, 1, "separator"},
      {WT_MENUSEP, MSG_GET_CBS_TYPE, 1, "XmAnyCallbackStruct"},
      {WT_MENUSEP, MSG_GENERATE_POSITION, 1, nullptr},
      {WT_MENUSEP, MSG_SET_WIDGET, 1, nullptr},
      {WT_OPTION, MSG_NONE, 0, nullptr},
      {WT_OPTION, MSG_GET_CLASS_NAME, 1, "rowColumn"},
      {WT_OPTION, MSG_GET_CBS_TYPE, 1, "XmRowColumnCallbackStruct"},
      {WT_OPTION, MSG_GET_CBS_MEMBER, 1, "cbs->click_count"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.typ) + " " + MessageName(c.msg));
    WidRec w{};
    w.Typ = c.typ;
    MsgGuard m;
    m->count = 3;
    if (c.typ == WT_OPTION && c.msg == MSG_GET_CBS_MEMBER) m->count = 5;
    int answer = ClassMessage(c.msg, nullptr, &w, m.get());
    EXPECT_EQ(c.answer, answer);
    if (c.typ == WT_OPTION && c.msg == MSG_GET_CBS_MEMBER) {
      EXPECT_STREQ("cbs->callbackstruct", m->text);
    } else if (c.text) {
      EXPECT_STREQ(c.text, m->text);
    }
  }
  /* Entries refuse a page or a live update without a message. */
  for (int typ : {WT_MENUBUTTON, WT_MENUSEP}) {
    WidRec w{};
    w.Typ = typ;
    EXPECT_EQ(0, ClassMessage(MSG_SET_WIDGET, nullptr, &w, nullptr)) << typ;
  }
}

TEST(MenuAnswers, CallbackListsAndMenuNames) {
  struct Case {
    int typ;
    Items callbacks;
  } cases[] = {
      {WT_MENUBUTTON,
       {"activateCallback", "armCallback", "destroyCallback", "disarmCallback", "helpCallback"}},
      {WT_MENUSEP, {"destroyCallback", "helpCallback"}},
      {WT_OPTION,
       {"destroyCallback", "entryCallback", "helpCallback", "mapCallback", "simpleCallback",
        "unmapCallback"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typ);
    WidRec w{};
    w.Typ = c.typ;
    MsgGuard m;
    ASSERT_EQ(1, ClassMessage(MSG_GET_CALLBACK_COUNT, nullptr, &w, m.get()));
    ASSERT_EQ(static_cast<int>(c.callbacks.size()), m->count);
    std::vector<XmString> items(c.callbacks.size() + 1, nullptr);
    m->items = items.data();
    ASSERT_EQ(1, ClassMessage(MSG_GET_CALLBACKS, nullptr, &w, m.get()));
    Items got;
    for (size_t i = 0; i < c.callbacks.size(); i++) {
      got.push_back(XmStringPlainText(items[i]));
      XmStringFree(items[i]);
    }
    EXPECT_EQ(c.callbacks, got);
    EXPECT_EQ(nullptr, items.back());
  }
  /* The option menu lists only as many as its sender asks for. */
  WidRec option{};
  option.Typ = WT_OPTION;
  MsgGuard m;
  XmString two[3] = {};
  m->items = two;
  m->count = 2;
  ASSERT_EQ(1, ClassMessage(MSG_GET_CALLBACKS, nullptr, &option, m.get()));
  EXPECT_EQ(nullptr, two[2]);
  XmStringFree(two[0]);
  XmStringFree(two[1]);

  /* How the menu editors list entries. */
  WidRec *button = Item(WT_MENUBUTTON, "b", "Save \"all\"");
  WidRec *sep = Item(WT_MENUSEP, "s");
  EXPECT_EQ(0, MenuItemLabelDiffers(button, "Save \"all\""));
  EXPECT_EQ(0, MenuItemLabelDiffers(sep, "---------------"));
  EXPECT_NE(0, MenuItemLabelDiffers(sep, ""));
  FreeWidget(button);
  FreeWidget(sep);
}

/* ---- project-file keys --------------------------------------------------- */

using namespace quontest::prjbytes;
using quontest::Bytes;

struct KeyCase {
  int typ;
  std::vector<Bytes> records; /* key and value, in file order */
  size_t required;            /* the first ones end the read when absent */
  int code;                   /* the code they end it with */
  const char *module;
  std::function<void(WidRec *)> check;    /* the loaded values */
  std::function<void(WidRec *)> defaults; /* after the optional keys are left out */
};

std::vector<KeyCase> KeyCases() {
  return {
      {WT_MENUBUTTON,
       {Key("Menubutton.Text") + Text("File"), Key("Menubutton.Help") + Int(1),
        Key("Menubutton.Acc") + Text("Ctrl<Key>q"), Key("Menubutton.AccText") + Text("Ctrl+Q"),
        Key("Menubutton.Mnemonic") + Text("F"), Key("Menubutton.Resource") + Int(1),
        Key("Menubutton.TearOff") + Int(1)},
       5,
       -1,
       "menubutton",
       [](WidRec *w) {
         EXPECT_STREQ("File", PayloadText(w, MENUBUTTON_TEXT_WORD));
         EXPECT_EQ(1, PayloadInt(w, MENUBUTTON_HELP_WORD));
         EXPECT_STREQ("Ctrl<Key>q", PayloadText(w, MENUBUTTON_ACC_WORD));
         EXPECT_STREQ("Ctrl+Q", PayloadText(w, MENUBUTTON_ACCTEXT_WORD));
         EXPECT_STREQ("F", PayloadText(w, MENUBUTTON_MNEMONIC_WORD));
         EXPECT_EQ(1, PayloadInt(w, MENUBUTTON_RESOURCE_WORD));
         EXPECT_EQ(1, PayloadInt(w, MENUBUTTON_TEAROFF_WORD));
       },
       [](WidRec *w) {
         EXPECT_EQ(0, PayloadInt(w, MENUBUTTON_RESOURCE_WORD));
         EXPECT_EQ(0, PayloadInt(w, MENUBUTTON_TEAROFF_WORD));
       }},
      {WT_MENUSEP,
       {Key("MSep.IsGadget") + Int(1)},
       1,
       -1,
       "menusep",
       [](WidRec *w) { EXPECT_EQ(1, PayloadInt(w, MENUSEP_GADGET_WORD)); },
       [](WidRec *) {}},
      {WT_OPTION,
       {Key("Opt.Label") + Text("Colour"), Key("Opt.Resource") + Int(1), Key("Opt.Resize") + Int(0),
        Key("Opt.Val") + Int(150)},
       1,
       -1,
       "option",
       [](WidRec *w) {
         EXPECT_STREQ("Colour", PayloadText(w, OPTION_LABEL_WORD));
         EXPECT_EQ(1, PayloadInt(w, OPTION_RESOURCE_WORD));
         EXPECT_EQ(0, PayloadInt(w, OPTION_RESIZE_WORD));
         EXPECT_EQ(150, PayloadInt(w, OPTION_VAL_WORD));
       },
       [](WidRec *w) {
         EXPECT_EQ(0, PayloadInt(w, OPTION_RESOURCE_WORD));
         EXPECT_EQ(1, PayloadInt(w, OPTION_RESIZE_WORD));
         EXPECT_EQ(100, PayloadInt(w, OPTION_VAL_WORD));
       }},
  };
}

class MenuKeys : public quontest::TypeKeysTest {};

/* Read in order, the values arrive, and saving writes the same bytes. */
TEST_F(MenuKeys, LoadAndSaveBackUnchanged) {
  for (const KeyCase &c : KeyCases()) {
    SCOPED_TRACE(c.module);
    Bytes file = Header();
    for (const Bytes &r : c.records) file = file + r;
    file = file + EndMark();
    ASSERT_TRUE(quontest::WriteBytes(path_, file));
    WidRec w{};
    w.Typ = c.typ;
    ASSERT_EQ(0, Load(&w));
    c.check(&w);
    Save(&w);
    EXPECT_EQ(file, quontest::ReadBytes(path_));
    ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
  }
}

/* Each required key left out ends the read with the type's code and
   module; each optional one takes its default. */
TEST_F(MenuKeys, MissingKeys) {
  for (const KeyCase &c : KeyCases()) {
    for (size_t skip = 0; skip < c.records.size(); skip++) {
      SCOPED_TRACE(std::string(c.module) + " without record " + std::to_string(skip));
      Bytes file = Header();
      for (size_t i = 0; i < c.records.size(); i++)
        if (i != skip) file = file + c.records[i];
      ASSERT_TRUE(quontest::WriteBytes(path_, file + EndMark()));
      WidRec w{};
      w.Typ = c.typ;
      int code = Load(&w);
      if (skip < c.required) {
        EXPECT_EQ(c.code, code);
        EXPECT_STREQ(c.module, GetProjectErrorModule());
      } else {
        EXPECT_EQ(0, code);
      }
      ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
    }
    /* Only the required keys: the optional ones at their defaults. */
    SCOPED_TRACE(std::string(c.module) + " required keys only");
    Bytes file = Header();
    for (size_t i = 0; i < c.required; i++) file = file + c.records[i];
    ASSERT_TRUE(quontest::WriteBytes(path_, file + EndMark()));
    WidRec w{};
    w.Typ = c.typ;
    /* Integer words that only an absent key's default overwrites. */
    for (int word : c.typ == WT_OPTION ? std::vector<int>{1, 2, 3} : std::vector<int>{5, 6})
      SetPayloadInt(&w, word, 7);
    ASSERT_EQ(0, Load(&w));
    c.defaults(&w);
    ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
  }
}

/* ---- the menus of a dialog ------------------------------------------------ */

/* A dialog with a menu bar, a popup menu and an option menu in its root
   form "form1":
     bar:    File (mnemonic F, tears off) > Open..., ----, Recent > it's, Quit "now" (inactive)
             Edit, Help (the help entry)
     popup:  Copy, Paste
     option: Colour: Red, Green (current), Blue (inactive); 150 wide */
class Menus : public quontest::TypeDialogTest {
 protected:
  void SetUp() override {
    TypeDialogTest::SetUp();
    prj->Options->Lan = LAN_ANSI_C;
    prj->Options->GenLan = 1;
    prj->Options->FreeLabelStrings = 1;
    prj->ProResName = S("App");
    dlg->MenuBar = bar = Menu("PulldownMenu");
    file = Append(&bar->Items, Item(WT_MENUBUTTON, "file", "File"));
    SetPayloadText(file, MENUBUTTON_MNEMONIC_WORD, S("F"));
    SetPayloadInt(file, MENUBUTTON_TEAROFF_WORD, 1);
    open = Child(file, Item(WT_MENUBUTTON, "open", "Open..."));
    SetPayloadText(open, MENUBUTTON_ACC_WORD, S("Ctrl<Key>o"));
    SetPayloadText(open, MENUBUTTON_ACCTEXT_WORD, S("Ctrl+O"));
    SetPayloadText(open, MENUBUTTON_MNEMONIC_WORD, S("Op"));
    sep = Child(file, Item(WT_MENUSEP, "sep"));
    recent = Child(file, Item(WT_MENUBUTTON, "recent", "Recent"));
    quote = Child(recent, Item(WT_MENUBUTTON, "quote", "it's"));
    SetPayloadText(quote, MENUBUTTON_MNEMONIC_WORD, S("'"));
    quit = Child(file, Item(WT_MENUBUTTON, "quit", "Quit \"now\""));
    quit->Active = 0;
    edit = Append(&bar->Items, Item(WT_MENUBUTTON, "edit", "Edit"));
    help = Append(&bar->Items, Item(WT_MENUBUTTON, "help", "Help"));
    SetPayloadInt(help, MENUBUTTON_HELP_WORD, 1);
    dlg->Popup = popup = Menu("Popup_Menubar");
    Append(&popup->Items, Item(WT_MENUBUTTON, "copy", "Copy"));
    Append(&popup->Items, Item(WT_MENUBUTTON, "paste", "Paste"));
    option = Place("colours", WT_OPTION, 10, 40, 160, 80);
    option->Active = 1;
    SetPayloadText(option, OPTION_LABEL_WORD, S("Colour"));
    SetPayloadInt(option, OPTION_VAL_WORD, 150);
    for (const char *c : {"Red", "Green", "Blue"}) {
      WidRec *e = Child(option, Item(WT_MENUBUTTON, c, c));
      e->Owner = root;
    }
    SetPayloadInt(option->Children->Next, MENUBUTTON_HELP_WORD, 1);
    option->Children->Next->Next->Active = 0;
  }
  /* The dialog's menus and the option menu as the generator writes them. */
  std::string Generate() {
    return quontest::Written([&](FILE *f) {
      GenerateMenus(f, dlg);
      GenerateWidgets(f, option, dlg, nullptr, nullptr);
    });
  }
  /* Every identifier the code assigns, with the pulldowns of cascades. */
  static void Declare(std::ostringstream &c, WidRec *w) {
    for (; w; w = w->Next) {
      c << ", " << w->ID;
      if (w->Children && w->Typ == WT_MENUBUTTON) c << ", " << w->ID << "_SubId";
      Declare(c, w->Children);
    }
  }
  void Check(const std::string &name, const std::string &code) {
    std::string path = Env("QUON_SOURCE_DIR", ".") + "/tests/types/golden/" + name + ".code";
    if (Env("QUON_GOLDEN_UPDATE", "0") == "1") {
      std::ofstream(path) << code;
    } else {
      std::ifstream in(path);
      std::stringstream expected;
      expected << in.rdbuf();
      ASSERT_FALSE(expected.str().empty()) << "no golden file " << path;
      EXPECT_EQ(expected.str(), code) << name;
    }
    std::ostringstream c;
    c << "#include <Xm/XmAll.h>\n#include \"Xm/XQuon.h\"\nWidget form1, PulldownMenu, "
         "Popup_Menubar";
    Declare(c, bar->Items);
    Declare(c, popup->Items);
    Declare(c, option);
    c << ";\nvoid create(void) {\n  Arg args[64];\n  Cardinal n = 0;\n"
         "  XmString tmpLabelString = NULL;\n"
      << code << "  (void)tmpLabelString; (void)args; (void)n;\n}\n";
    EXPECT_EQ(
        0, quontest::CompileC(c.str(), {"-std=gnu17", "-Wall", "-Werror",
                                        "-I" + Env("QUON_SOURCE_DIR", ".") + "/runtime/include"}))
        << c.str();
  }
  MenuRec *bar = nullptr, *popup = nullptr;
  WidRec *file = nullptr, *open = nullptr, *sep = nullptr, *recent = nullptr, *quote = nullptr,
         *quit = nullptr, *edit = nullptr, *help = nullptr, *option = nullptr;
};

TEST_F(Menus, GeneratedCode) {
  SetCodeLine(1);
  Check("menus_code", Generate());

  /* A menu without entries writes nothing; no menu nothing either. */
  MenuRec empty{};
  std::string none = quontest::Written([&](FILE *f) {
    EXPECT_EQ(1, SendToMenu(WT_MENUBAR, MSG_GENERATE_WIDGET, nullptr, &empty, dlg, f));
    EXPECT_EQ(1, SendToMenu(WT_POPUP, MSG_GENERATE_WIDGET, nullptr, &empty, dlg, f));
    EXPECT_EQ(1, SendToMenu(WT_MENUBAR, MSG_GENERATE_WIDGET, nullptr, nullptr, dlg, f));
    EXPECT_EQ(1, SendToMenu(WT_POPUP, MSG_GENERATE_WIDGET, nullptr, nullptr, dlg, f));
  });
  EXPECT_EQ("", none);

  /* An option menu without entries has no sub-widget block; with Resize
     its pulldown is made without arguments. */
  SetPayloadInt(option, OPTION_RESIZE_WORD, 1);
  std::string resized =
      quontest::Written([&](FILE *f) { GenerateWidgets(f, option, dlg, nullptr, nullptr); });
  EXPECT_NE(std::string::npos,
            resized.find("    OptionPulldown = XmCreatePulldownMenu(form1, \"OptionSubmenu\", "
                         "NULL, 0);\n"))
      << resized;
  EXPECT_EQ(std::string::npos, resized.find("wargs")) << resized;
  WidRec *entries = option->Children;
  option->Children = nullptr;
  std::string bare =
      quontest::Written([&](FILE *f) { GenerateWidgets(f, option, dlg, nullptr, nullptr); });
  option->Children = entries;
  EXPECT_EQ(std::string::npos, bare.find("CREATE SUBWIDGETS")) << bare;
  EXPECT_NE(std::string::npos, bare.find("  XtManageChild(colours);\n\n")) << bare;
}

/* Without label code the texts go to the resource file: the menu entries
   under their menu path, option entries under their widget path. */
TEST_F(Menus, LabelsInTheResourceFile) {
  prj->Options->GenLan = 0;
  std::string code = Generate();
  for (const char *absent : {"tmpLabelString", "XmNaccelerator", "XmNmnemonic"})
    EXPECT_EQ(std::string::npos, code.find(absent)) << absent << "\n" << code;
  auto lines = [&](WidRec *w) {
    return quontest::Written([&](FILE *f) {
      MsgGuard m;
      m->file = f;
      /* A separator leaves them to the base handler, which has none. */
      EXPECT_EQ(w->Typ == WT_MENUSEP ? 0 : 1,
                ClassMessage(MSG_GENERATE_RESOURCES, nullptr, w, m.get()));
    });
  };
  std::string openLines = lines(open);
  EXPECT_NE(std::string::npos, openLines.find(".labelString:   Open...\n")) << openLines;
  EXPECT_NE(std::string::npos, openLines.find(".acceleratorText:   Ctrl+O\n")) << openLines;
  EXPECT_NE(std::string::npos, openLines.find(".accelerator:   Ctrl<Key>o\n")) << openLines;
  EXPECT_NE(std::string::npos, openLines.find(".mnemonic:   Op\n")) << openLines;
  EXPECT_EQ(4, std::count(openLines.begin(), openLines.end(), '\n')) << openLines;
  std::string red = lines(option->Children);
  EXPECT_EQ(1, std::count(red.begin(), red.end(), '\n')) << red;
  EXPECT_NE(std::string::npos, red.find(".labelString:   Red\n")) << red;
  EXPECT_EQ("", lines(sep)) << "a separator has no resource lines";
  std::string colour = lines(option);
  EXPECT_NE(std::string::npos, colour.find(".colours.labelString:   Colour\n")) << colour;
  SetPayloadText(quote, MENUBUTTON_TEXT_WORD, nullptr);
  EXPECT_EQ("", lines(quote)) << "no label, no lines";
}

/* A toggle entry of a pulldown: the defaults of a new one, its creation
   code under its cascade's pulldown (no position), the gadget dropped for a
   quick-help text, loaded pixmaps, the resource-file label without label
   code, and its keys read back. */
TEST_F(Menus, MenuToggleEntry) {
  WidRec *t = Child(file, Item(WT_MENUTOGGLE, "autosave"));
  SetPayloadText(t, TOGGLE_LABEL_WORD, S("NewToggle"));
  {
    MsgGuard m;
    ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, t, m.get()));
  }
  struct Default {
    int word, value;
  } defaults[] = {{TOGGLE_ALIGN_WORD, 0}, {TOGGLE_INDICATOR_WORD, 1}, {TOGGLE_RESIZE_WORD, 1},
                  {TOGGLE_PIXF_WORD, 1},  {TOGGLE_SELF_WORD, 1},      {TOGGLE_SET_WORD, 0}};
  for (const Default &d : defaults) EXPECT_EQ(d.value, PayloadInt(t, d.word)) << d.word;
  EXPECT_EQ(1, t->Active);
  EXPECT_EQ(1, ClassMessage(MSG_SET_POSITION, nullptr, t, nullptr));

  auto code = [&] { return quontest::Written([&](FILE *f) { GenerateMenus(f, dlg); }); };
  std::string made = code();
  const std::string expected =
      "  tmpLabelString =  XmStringCreate(\"NewToggle\", XmFONTLIST_DEFAULT_TAG);\n"
      "  XtSetArg(args[n], XmNlabelString, tmpLabelString); n++;\n"
      "  XtSetArg(args[n], XmNrecomputeSize, TRUE ); n++;\n"
      "  autosave = XmCreateToggleButton(file_SubId, \"autosave\", args, n);\n"
      "  XmStringFree(tmpLabelString);\n"
      "  XtManageChild(autosave);\n\n";
  EXPECT_NE(std::string::npos, made.find(expected)) << made;

  /* Stored as a gadget, but with a quick-help text: a widget. */
  SetPayloadInt(t, TOGGLE_GADGET_WORD, 1);
  t->Qhelp_name = S("Saves now and then");
  made = code();
  EXPECT_NE(std::string::npos, made.find("autosave = XmCreateToggleButton(file_SubId")) << made;
  EXPECT_EQ(0, PayloadInt(t, TOGGLE_GADGET_WORD));

  /* Pixmaps loaded when needed, with their warnings. */
  SetPayloadText(t, TOGGLE_PIXNAME_WORD, S("on.xpm"));
  SetPayloadInt(t, TOGGLE_INCL_WORD, 0);
  made = code();
  EXPECT_NE(std::string::npos,
            made.find("    ToggleButtonPixmap      = QLoadXPM(parent,\"on.xpm\");\n"))
      << made;
  EXPECT_NE(std::string::npos,
            made.find("    if (!(ToggleButtonPixmap)) XtWarning(\"Unable to load label Pixmap: "
                      "on.xpm\");\n"))
      << made;
  SetPayloadText(t, TOGGLE_PIXNAME_WORD, nullptr);

  /* Without label code: no label line, the label in the resource file. */
  prj->Options->GenLan = 0;
  made = code();
  EXPECT_EQ(std::string::npos, made.find("\"NewToggle\"")) << made;
  std::string resources = quontest::Written([&](FILE *f) {
    MsgGuard m;
    m->file = f;
    EXPECT_EQ(1, ClassMessage(MSG_GENERATE_RESOURCES, nullptr, t, m.get()));
  });
  EXPECT_NE(std::string::npos, resources.find(".labelString:   NewToggle\n")) << resources;

  /* The toggle's keys, read back. */
  quontest::TempDir dir("quon-menutoggle");
  std::string path = dir.File("menus.prj");
  ASSERT_EQ(1, SaveProject(prj, path.c_str(), 0));
  Bytes bytes = quontest::ReadBytes(path);
  std::string all(bytes.begin(), bytes.end());
  EXPECT_NE(std::string::npos, all.find("Tg.Alignment")) << "written with its long key";
  PrjRec *back = DBG_NEW(PrjRec);
  ASSERT_EQ(LOAD_READ, LoadProject(path.c_str(), dir.Path().c_str(), back, LOAD_ALL, 0));
  WidRec *read = nullptr;
  for (WidRec *w = back->Dialogs->MenuBar->Items->Children; w; w = w->Next)
    if (w->Typ == WT_MENUTOGGLE) read = w;
  ASSERT_NE(nullptr, read);
  EXPECT_STREQ("NewToggle", PayloadText(read, TOGGLE_LABEL_WORD));
  EXPECT_EQ(1, PayloadInt(read, TOGGLE_RESIZE_WORD));
  EXPECT_EQ(1, PayloadInt(read, TOGGLE_INDICATOR_WORD));
  FreeProject(back);
}

/* A menu toggle without a label shows its name; its page, opened from the
   submenu editor and answered, leaves its Label field empty and the entry
   without a label, which the generated code and resources do not hold. */
TEST_F(Menus, AMenuToggleWithoutALabelKeepsNone) {
  WidRec *t = Child(file, Item(WT_MENUTOGGLE, "autosave"));
  ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, t, nullptr));
  DBG_REPLACE(&t->ResName, "saving");
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, t, nullptr));
  ASSERT_EQ("saving", quontest::GetLabelText(t->Live));
  DispSetCommand(PURPOSE_MENU_ITEM);
  {
    TypePage page(form_);
    ASSERT_EQ(1, page.Open(t));
    EXPECT_EQ("", TypePage::Text(page.rec.PageText));
    page.Apply(t, t->Live);
    XtDestroyWidget(page.form);
  }
  const char *label = PayloadText(t, TOGGLE_LABEL_WORD);
  EXPECT_TRUE(!label || !*label) << label;
  const std::string code = quontest::Written([&](FILE *f) { GenerateMenus(f, dlg); });
  EXPECT_EQ(std::string::npos, code.find("XmStringCreate(\"saving\"")) << code;
  EXPECT_NE(std::string::npos, code.find("autosave = XmCreateToggleButton(file_SubId, \"saving\""))
      << code;
  std::string resources = quontest::Written([&](FILE *f) {
    MsgGuard m;
    m->file = f;
    EXPECT_EQ(1, ClassMessage(MSG_GENERATE_RESOURCES, nullptr, t, m.get()));
  });
  EXPECT_EQ("", resources);
  XtDestroyWidget(t->Live);
  t->Live = nullptr;
}

/* A project file cut short inside a menu entry or an option menu ends the
   read with a message that names the entry's type. */
TEST_F(Menus, FilesCutShortInsideTheMenus) {
  quontest::TempDir dir("quon-menucut");
  std::string path = dir.File("menus.prj");
  ASSERT_EQ(1, SaveProject(prj, path.c_str(), 0));
  Bytes bytes = quontest::ReadBytes(path);
  std::string all(bytes.begin(), bytes.end());
  struct Cut {
    const char *key; /* the file ends before this key */
    const char *module;
  } cuts[] = {{"Menubutton.AccText", " in menubutton"},
              {"MSep.IsGadget", " in menusep"},
              {"Opt.Label", " in option"}};
  for (const Cut &c : cuts) {
    SCOPED_TRACE(c.key);
    size_t at = all.find(c.key);
    ASSERT_NE(std::string::npos, at);
    std::string cut = dir.File("cut.prj");
    ASSERT_TRUE(
        quontest::WriteBytes(cut, Bytes(bytes.begin(), bytes.begin() + static_cast<long>(at))));
    PrjRec *back = DBG_NEW(PrjRec);
    testing::internal::CaptureStdout();
    int rc = LoadProject(cut.c_str(), dir.Path().c_str(), back, LOAD_ALL, 0);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(LOAD_READ, rc);
    EXPECT_NE(std::string::npos, printed.find(c.module)) << printed;
    EXPECT_NE(std::string::npos, printed.find("Error -1 in line ")) << printed;
    FreeProject(back);
  }
  ReleaseProjectLocks();
}

/* ---- live menus ------------------------------------------------------------ */

TEST_F(Menus, LiveMenuBar) {
  ASSERT_EQ(1, SendToMenu(WT_MENUBAR, MSG_ADD_WIDGET, form_, bar, dlg, nullptr));
  Widget live = bar->Live;
  ASSERT_NE(nullptr, live);
  EXPECT_TRUE(XtIsManaged(live));
  EXPECT_EQ(XmMENU_BAR, Res(live, XmNrowColumnType, sizeof(unsigned char)));
  EXPECT_STREQ("PulldownMenu", bar->ID);
  /* Top-level entries are cascade buttons, a plain one named "pushButton";
     the help entry is the bar's help widget. */
  EXPECT_EQ(
      (Items{"cascade cascadeButton File", "cascade pushButton Edit", "cascade pushButton Help"}),
      Entries(live));
  EXPECT_EQ(help->Live, WidgetRes(live, XmNmenuHelpWidget));
  EXPECT_EQ('F', Res(file->Live, XmNmnemonic, sizeof(KeySym)));
  /* Inside a pulldown, entries are push buttons; a cascade there has its
     own pulldown. */
  Widget pulldown = WidgetRes(file->Live, XmNsubMenuId);
  ASSERT_NE(nullptr, pulldown);
  EXPECT_EQ(XmTEAR_OFF_ENABLED, Res(pulldown, XmNtearOffModel, sizeof(unsigned char)));
  EXPECT_EQ((Items{"push pushButton Open...", "sep separator", "cascade cascadeButton Recent",
                   "push pushButton Quit \"now\""}),
            Entries(pulldown));
  EXPECT_EQ(pulldown, open->Outer) << "the pulldown that holds the entry";
  EXPECT_EQ("Ctrl+O", quontest::CompoundText(open->Live, XmNacceleratorText));
  EXPECT_EQ('O', Res(open->Live, XmNmnemonic, sizeof(KeySym)));
  Widget sub = WidgetRes(recent->Live, XmNsubMenuId);
  ASSERT_NE(nullptr, sub);
  EXPECT_EQ(XmTEAR_OFF_DISABLED, Res(sub, XmNtearOffModel, sizeof(unsigned char)));
  EXPECT_EQ((Items{"push pushButton it's"}), Entries(sub));
  for (WidRec *w : {file, open, sep, quote, help}) {
    XtPointer data = nullptr;
    XtVaGetValues(w->Live, XmNuserData, &data, nullptr);
    EXPECT_EQ(w, data) << w->ID;
  }
  XtDestroyWidget(live);
}

/* Choosing a live entry opens its page, unless button 2 chose it; button 2
   pressed on an entry opens it only outside the submenus. */
TEST_F(Menus, LiveEntriesOpenTheirPages) {
  dlg->Shell = form_;
  ASSERT_EQ(1, SendToMenu(WT_MENUBAR, MSG_ADD_WIDGET, form_, bar, dlg, nullptr));
  XEvent event{};
  XmAnyCallbackStruct cbs{};
  cbs.event = &event;
  struct Case {
    WidRec *item;
    int type; /* of the event; 0: none */
    unsigned button;
    bool viaPress; /* the press handler, else the activate callback */
    int levels;    /* attribute dialogs open afterwards */
  } cases[] = {
      {edit, 0, 0, false, 1},
      {edit, ButtonRelease, Button1, false, 1},
      {edit, ButtonRelease, Button2, false, 0},
      {open, ButtonPress, Button2, false, 0},
      {edit, ButtonPress, Button2, true, 1},
      {edit, ButtonPress, Button1, true, 0},
      {open, ButtonPress, Button2, true, 0},
      {quote, ButtonPress, Button2, true, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.item->ID) + " event " + std::to_string(c.type) + " button " +
                 std::to_string(c.button) + (c.viaPress ? " press" : " activate"));
    event.type = c.type;
    event.xbutton.button = c.button;
    if (c.viaPress) {
      Boolean go = True;
      MenuItemPressCb(c.item->Live, c.item, &event, &go);
    } else {
      XtCallCallbacks(c.item->Live, XmNactivateCallback, c.type ? &cbs : nullptr);
    }
    EXPECT_EQ(c.levels, VisDialog_OpenLevels());
    if (c.levels) {
      ASSERT_NE(nullptr, VisDialog_TopRec());
      EXPECT_EQ("Edit", TypePage::Text(VisDialog_TopRec()->PageText));
    }
    while (VisDialog_OpenLevels() > 0) VisDialog_Close();
  }
  dlg->Shell = nullptr;
  XtDestroyWidget(bar->Live);
}

TEST_F(Menus, LiveMenuBarWithoutEntriesOrWithABrokenOne) {
  MenuRec empty{};
  EXPECT_EQ(1, SendToMenu(WT_MENUBAR, MSG_ADD_WIDGET, form_, &empty, dlg, nullptr));
  EXPECT_EQ(nullptr, empty.Live) << "no entries, no bar";
  EXPECT_EQ(1, SendToMenu(WT_MENUBAR, MSG_ADD_WIDGET, form_, nullptr, dlg, nullptr));
  EXPECT_EQ(1, SendToMenu(WT_POPUP, MSG_ADD_WIDGET, form_, popup, dlg, nullptr));
  EXPECT_EQ(nullptr, popup->Live) << "the popup is never live";

  /* An entry that cannot be made ends the bar there, and the answer says
     so; a cascade whose submenu entry cannot be made is not made either. */
  struct Case {
    const char *what;
    std::function<void()> breakIt;
    Items shown;
  } cases[] = {
      {"a top-level entry", [&] { edit->Typ = 0; }, {"cascade cascadeButton File"}},
      {"an entry of a submenu", [&] { quote->Typ = 0; }, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    c.breakIt();
    WarningTrap trap;
    EXPECT_EQ(0, SendToMenu(WT_MENUBAR, MSG_ADD_WIDGET, form_, bar, dlg, nullptr));
    EXPECT_EQ(1, trap.Count("ERROR IN ADD WIDGETS (FROM: MENUBAR)"));
    ASSERT_NE(nullptr, bar->Live);
    EXPECT_TRUE(XtIsManaged(bar->Live));
    EXPECT_EQ(c.shown, Entries(bar->Live));
    XtDestroyWidget(bar->Live);
    bar->Live = nullptr;
    edit->Typ = quote->Typ = WT_MENUBUTTON;
  }
}

TEST_F(Menus, LiveOptionMenu) {
  /* Without entries: the placeholder. */
  WidRec *entries = option->Children;
  option->Children = nullptr;
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, option, nullptr));
  option->Children = entries;
  Widget live = option->Live;
  ASSERT_NE(nullptr, live);
  EXPECT_EQ(live, option->Outer);
  EXPECT_STREQ("rowColumn", XtName(live));
  EXPECT_EQ(XmMENU_OPTION, Res(live, XmNrowColumnType, sizeof(unsigned char)));
  EXPECT_EQ("Colour", quontest::CompoundText(live, XmNlabelString));
  Widget pulldown = WidgetRes(live, XmNsubMenuId);
  ASSERT_NE(nullptr, pulldown);
  EXPECT_STREQ("OptionSubmenu", XtName(pulldown));
  EXPECT_EQ((Items{"push OptionButton OptionButton"}), Entries(pulldown));
  XtDestroyWidget(live);

  /* With entries: push buttons, the marked one current, the fixed width. */
  SetPayloadInt(option, OPTION_RESIZE_WORD, 0);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, option, nullptr));
  live = option->Live;
  pulldown = WidgetRes(live, XmNsubMenuId);
  EXPECT_EQ((Items{"push pushButton Red", "push pushButton Green", "push pushButton Blue"}),
            Entries(pulldown));
  EXPECT_EQ(option->Children->Next->Live, WidgetRes(live, XmNmenuHistory));
  EXPECT_EQ(150, Res(pulldown, XmNwidth, sizeof(Dimension)));
  EXPECT_EQ(False, Res(pulldown, XmNresizeWidth, sizeof(Boolean)));
  XtDestroyWidget(live);

  /* The bare option menu while it is placed. */
  ASSERT_EQ(1, ClassMessage(MSG_CREATE_WIDGET, form_, option, nullptr));
  EXPECT_EQ((Items{"push OptionButton OptionButton"}),
            Entries(WidgetRes(option->Live, XmNsubMenuId)));
  XtDestroyWidget(option->Live);
}

/* ---- the option menu's entry editor ----------------------------------------- */

/* The option page on the test's form with its controls. */
struct OptionPage : TypePage {
  Widget list = nullptr, item = nullptr, current = nullptr, recompute = nullptr, scale = nullptr;
  Widget up = nullptr, edit = nullptr, del = nullptr, down = nullptr;
  explicit OptionPage(Widget parent) : TypePage(parent) {}
  int Open(WidRec *w) {
    int answer = TypePage::Open(w);
    list = rec.ItemList;
    item = rec.ItemEntry;
    current = rec.PageToggle;
    recompute = rec.PageFlags[0];
    scale = rec.PageField;
    up = Button(form, "Up");
    edit = Button(form, "Edit");
    del = Button(form, "Delete");
    down = Button(form, "Down");
    return answer;
  }
  void Select(int pos) { XmListSelectPos(list, pos, True); }
  void Enter(const char *text) {
    SetText(item, text);
    XtCallCallbacks(item, XmNactivateCallback, nullptr);
  }
  int Selected() {
    int *pos = nullptr, count = 0;
    int first = XmListGetSelectedPos(list, &pos, &count) && count > 0 ? pos[0] : 0;
    XtFree(reinterpret_cast<char *>(pos));
    return first;
  }
  /* Up, Edit, Delete, Down: 1 sensitive. */
  std::string Buttons() {
    std::string s;
    for (Widget b : {up, edit, del, down}) s += XtIsSensitive(b) ? "1" : "0";
    return s;
  }
};

/* The labels of the option menu's entries, a "*" after the current one. */
Items Labels(WidRec *option) {
  Items out;
  for (WidRec *e = option->Children; e; e = e->Next)
    out.push_back(std::string(PayloadText(e, MENUBUTTON_TEXT_WORD)) +
                  (PayloadInt(e, MENUBUTTON_HELP_WORD) ? "*" : ""));
  return out;
}

void Destroyed(Widget, XtPointer flag, XtPointer) { *static_cast<bool *>(flag) = true; }

TEST_F(Menus, OptionEntryEditorThroughItsControls) {
  SetLanguage(0);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, option, nullptr));
  Widget oldPulldown = WidgetRes(option->Live, XmNsubMenuId);
  bool oldGone = false;
  XtAddCallback(oldPulldown, XmNdestroyCallback, Destroyed, &oldGone);
  DispSetCommand(MODE_EDIT);
  OptionPage page(form_);
  ASSERT_EQ(1, page.Open(option));
  ASSERT_TRUE(page.list && page.item && page.up && page.edit && page.del && page.down);
  EXPECT_EQ(option, page.rec.Wid);
  EXPECT_EQ((Items{"Red", "Green", "Blue"}), quontest::ListItems(page.list));
  EXPECT_EQ("0000", page.Buttons());
  EXPECT_EQ("Colour", TypePage::Text(page.rec.PageText));
  EXPECT_FALSE(XmToggleButtonGetState(page.recompute));
  EXPECT_TRUE(XtIsSensitive(page.scale)) << "a fixed width is edited";
  int val = 0;
  XmScaleGetValue(page.scale, &val);
  EXPECT_EQ(150, val);

  /* Selecting shows the entry, its mark and the moves it allows. */
  struct Sel {
    int pos;
    const char *buttons;
    bool current;
  } sels[] = {{1, "0111", false}, {2, "1111", true}, {3, "1110", false}};
  for (const Sel &s : sels) {
    page.Select(s.pos);
    EXPECT_EQ(s.buttons, page.Buttons()) << s.pos;
    EXPECT_EQ(s.current, XmToggleButtonGetState(page.current) == True) << s.pos;
  }
  EXPECT_EQ("Blue", TypePage::Text(page.item));
  /* Typing leaves the entry until the next selection. */
  TypePage::SetText(page.item, "Blu");
  EXPECT_EQ("0000", page.Buttons());
  page.Select(3);

  /* Up moves the entry in the model and in the list and keeps it
     selected; Down at the end is refused. */
  quontest::Click(page.up);
  EXPECT_EQ((Items{"Red", "Blue", "Green*"}), Labels(option));
  EXPECT_EQ((Items{"Red", "Blue", "Green"}), quontest::ListItems(page.list));
  EXPECT_EQ(2, page.Selected());
  EXPECT_EQ("1111", page.Buttons());
  quontest::Click(page.down);
  EXPECT_EQ((Items{"Red", "Green*", "Blue"}), Labels(option));
  EXPECT_EQ(3, page.Selected());
  EXPECT_FALSE(XtIsSensitive(page.down));

  /* Marking an entry clears the other marks. */
  XmToggleButtonSetState(page.current, True, True);
  EXPECT_EQ((Items{"Red", "Green", "Blue*"}), Labels(option));

  /* Enter renames the selected entry; without a selection it adds one,
     also after a selection made without notice. */
  page.Select(1);
  page.Enter("Rouge");
  EXPECT_EQ((Items{"Rouge", "Green", "Blue*"}), Labels(option));
  EXPECT_EQ((Items{"Rouge", "Green", "Blue"}), quontest::ListItems(page.list));
  EXPECT_EQ("0000", page.Buttons());
  page.Enter("Black");
  page.Select(2);
  XmListDeselectAllItems(page.list);
  page.Enter("White");
  page.Enter("");
  EXPECT_EQ((Items{"Rouge", "Green", "Blue*", "Black", "White"}), Labels(option));
  EXPECT_EQ((Items{"Rouge", "Green", "Blue", "Black", "White"}), quontest::ListItems(page.list));
  WidRec *black = option->Children->Next->Next->Next;
  EXPECT_EQ(root, black->Owner) << "an entry belongs where its option menu does";
  EXPECT_EQ(1, black->Active);
  EXPECT_TRUE(black->ID && *black->ID);
  EXPECT_TRUE(black->ResName && *black->ResName);
  EXPECT_STRNE(black->ID, black->Next->ID);

  /* Delete takes the selected entry out of the list and the model. */
  page.Select(4);
  quontest::Click(page.del);
  EXPECT_EQ((Items{"Rouge", "Green", "Blue*", "White"}), Labels(option));
  EXPECT_EQ((Items{"Rouge", "Green", "Blue", "White"}), quontest::ListItems(page.list));
  EXPECT_EQ("0000", page.Buttons());

  /* Edit opens the entry's page above: its label is the editor's, its mark
     rides along hidden. */
  page.Select(3);
  quontest::Click(page.edit);
  ASSERT_EQ(1, VisDialog_OpenLevels());
  AttrDialogRec *top = VisDialog_TopRec();
  ASSERT_NE(nullptr, top);
  EXPECT_EQ("Blue", TypePage::Text(top->PageText));
  Boolean editable = True;
  XtVaGetValues(top->PageText, XmNeditable, &editable, nullptr);
  EXPECT_FALSE(editable);
  EXPECT_FALSE(XtIsManaged(top->PageFlags[0]));
  EXPECT_TRUE(XmToggleButtonGetState(top->PageFlags[0])) << "the mark";
  VisDialog_Close();
  VisDialog_SetTopRec(&page.rec);
  EXPECT_EQ(0, page.Selected());
  EXPECT_EQ("0000", page.Buttons());

  /* OK: the live option menu shows the entries in a new pulldown, the
     old one goes; the record takes the label and the width. */
  TypePage::SetText(page.rec.PageText, "Paint");
  XmToggleButtonSetState(page.recompute, True, True);
  EXPECT_FALSE(XtIsSensitive(page.scale));
  page.Apply(option, option->Live);
  quontest::Pump();
  EXPECT_TRUE(oldGone) << "the replaced pulldown is destroyed";
  Widget pulldown = WidgetRes(option->Live, XmNsubMenuId);
  EXPECT_EQ((Items{"push pushButton Rouge", "push pushButton Green", "push pushButton Blue",
                   "push pushButton White"}),
            Entries(pulldown));
  WidRec *blue = option->Children->Next->Next;
  EXPECT_EQ(blue->Live, WidgetRes(option->Live, XmNmenuHistory));
  EXPECT_EQ("Paint", quontest::CompoundText(option->Live, XmNlabelString));
  EXPECT_STREQ("Paint", PayloadText(option, OPTION_LABEL_WORD));
  EXPECT_EQ(1, PayloadInt(option, OPTION_RESIZE_WORD));

  /* The generated code names the one current entry. */
  std::string code = Generate();
  EXPECT_NE(std::string::npos, code.find("XmNsubMenuId, OptionPulldown, XmNmenuHistory, " +
                                         std::string(blue->ID) + ", NULL);"))
      << code;
  size_t histories = 0;
  for (size_t at = code.find("XmNmenuHistory"); at != std::string::npos;
       at = code.find("XmNmenuHistory", at + 1))
    histories++;
  EXPECT_EQ(1u, histories);
}

/* ---- an option menu in the designer -------------------------------------- */

class PlaceOption : public quontest::PlaceTest {};

/* Drawn with the pointer, the option menu shows its placeholder; entries
   added and marked through its dialog show after OK. */
TEST_F(PlaceOption, DrawnThenFilledThroughItsDialog) {
  SetLanguage(0);
  WidRec *w = Place(WT_OPTION, 20, 20, 220, 60);
  ASSERT_NE(nullptr, w);
  ASSERT_EQ(WT_OPTION, w->Typ);
  EXPECT_EQ(20, w->Left);
  EXPECT_EQ(20, w->Top);
  EXPECT_EQ(0, strncmp("rowColumn", w->ResName, 9)) << "named after its class: " << w->ResName;
  EXPECT_EQ(1, PayloadInt(w, OPTION_RESIZE_WORD));
  EXPECT_EQ(100, PayloadInt(w, OPTION_VAL_WORD));
  ASSERT_NE(nullptr, w->Live);
  EXPECT_TRUE(XtIsManaged(w->Live));
  EXPECT_EQ(XmMENU_OPTION, Res(w->Live, XmNrowColumnType, sizeof(unsigned char)));
  EXPECT_EQ((Items{"push OptionButton OptionButton"}), Entries(WidgetRes(w->Live, XmNsubMenuId)));
  quontest::PointerTo(w->Live, 5, 5);
  EXPECT_EQ(w, DispState()->pointerWidget) << "the pointer finds the record";

  DispSetCommand(MODE_EDIT);
  ASSERT_EQ(1, VisDialog_Open(root->Self->Live, w));
  AttrDialogRec *r = VisDialog_TopRec();
  ASSERT_NE(nullptr, r);
  for (const char *label : {"One", "Two"}) {
    TypePage::SetText(r->ItemEntry, label);
    XtCallCallbacks(r->ItemEntry, XmNactivateCallback, nullptr);
  }
  XmListSelectPos(r->ItemList, 2, True);
  quontest::Click(r->PageToggle);
  EXPECT_TRUE(XmToggleButtonGetState(r->PageToggle));
  Widget ok = TypePage::Button(XtParent(r->IdField), "OK");
  ASSERT_NE(nullptr, ok);
  quontest::Click(ok);
  EXPECT_EQ(0, VisDialog_OpenLevels());
  EXPECT_EQ((Items{"One", "Two*"}), Labels(w));
  Widget pulldown = WidgetRes(w->Live, XmNsubMenuId);
  EXPECT_EQ((Items{"push pushButton One", "push pushButton Two"}), Entries(pulldown));
  EXPECT_EQ(w->Children->Next->Live, WidgetRes(w->Live, XmNmenuHistory));
}

}  // namespace
