// One generated program with a selection box (items "a,b" and "c") and an
// error message box in the main dialog, a file-selection box dialog whose
// shown work area holds a push button and a prompt box generated as a
// dialog: saved, loaded back unchanged, built with make against the
// installed tree without a warning and run on the private display, where
// the main dialog's finalisation code creates the box dialogs and prints
// what it finds.
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "generator/gensource.h"
#include "generator/makefile.h"
#include "model/codewriter.h"
#include "model/destroy.h"
#include "model/fileops.h"
#include "model/project.h"
#include "model/saveload.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/install.h"
#include "support/process.h"
#include "support/xvfb.h"
#include "types/filebox.h"
#include "types/messagebox.h"
#include "types/payload.h"
#include "types/prompt.h"
#include "types/selbox.h"
#include "types/static.h"
#include "types/programfixture.h"

#include <fstream>
#include <sstream>
#include <string>

using namespace treetest;

namespace {

using quontest::ReadText;

// The helpers link a record into its tree, send it MSG_NEW and then set its resource name, so the
// id replaces any name the message may have left.
class BoxProgram : public quontest::ProgramFixture {
 protected:
  BoxProgram() : ProgramFixture("Boxes") {}
  static void New(WidRec *w) { EXPECT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr)); }
  // Left and top are 0, so right and bottom are also the width and height. MSG_NEW is not sent
  // here: BoxDialog sends it for the box and its work area, while the forms go without it.
  static CtRec *Container(const char *id, int typ, int right, int bottom) {
    CtRec *ct = Ct(id, typ, 0, 0, right, bottom);
    ct->Self->Active = 1;
    return ct;
  }
  /* A dialog whose root form holds a box root of the type, generated as a
     dialog, with its work area. */
  CtRec *BoxDialog(const char *name, const char *id, int typ) {
    DlgRec *dlg = Append(&prj->Dialogs, Dlg(name));
    dlg->Width = 400;
    dlg->Height = 300;
    // The joined string is a temporary that lives until the end of the statement, so its pointer
    // is good for this call alone. The id "files" gives "filesForm" here and "filesWork" below.
    CtRec *form = Container((std::string(id) + "Form").c_str(), WT_STATIC, 400, 300);
    dlg->Containers = form;
    CtRec *box = Sub(form, Container(id, typ, 400, 300));
    New(box->Self);
    DBG_REPLACE(&box->Self->ResName, id);
    CtRec *work = Sub(box, Container((std::string(id) + "Work").c_str(), WT_DYNAMIC, 100, 100));
    New(work->Frame);
    New(work->Self);
    return box;
  }
  // The last four numbers are edges, not sizes: 10, 10, 330, 330 is a widget 320 wide and 320
  // high. They are set before MSG_NEW, so the handler meets a placed record.
  WidRec *Add(CtRec *form, const char *id, int typ, int l, int t, int r, int b) {
    WidRec *w = Put(form, W(id, typ));
    w->Left = l;
    w->Top = t;
    w->Right = r;
    w->Bottom = b;
    New(w);
    DBG_REPLACE(&w->ResName, id);
    return w;
  }

  quontest::TempDir dir_{"quon-boxprog"};
};

XmString Item(const char *text) {
  return XmStringCreate(const_cast<char *>(text), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
}

TEST_F(BoxProgram, SavedLoadedBuiltAndRun) {
  DlgRec *main = Append(&prj->Dialogs, Dlg("MainDlg"));
  main->Main = 1;
  main->Width = 700;
  main->Height = 500;
  CtRec *form = Container("form", WT_STATIC, 700, 500);
  SetPayloadInt(form->Self, 0, 10);
  main->Containers = form;
  WidRec *pick = Add(form, "pick", WT_SELBOX, 10, 10, 330, 330);
  // The array has no closing null entry, so the count word must equal the number of entries, 2
  // here. The comma inside "a,b" belongs to the text: a step that split items at commas would lead
  // to three printed items.
  XmString *items = static_cast<XmString *>(DbgMalloc(2 * sizeof(XmString), "test", 0));
  items[0] = Item("a,b");
  items[1] = Item("c");
  SetPayloadPointer(pick, SELBOX_ITEMS_WORD, items);
  SetPayloadInt(pick, SELBOX_ICOUNT_WORD, 2);
  WidRec *alarm = Add(form, "alarm", WT_MESSAGEBOX, 340, 10, 690, 200);
  SetPayloadInt(alarm, MESB_TYP_WORD, XmDIALOG_ERROR);
  // The line break and the quotes test the escaping on the way through the project file and the
  // generated source.
  SetPayloadText(alarm, MESB_STR_WORD, S("Careful\n\"now\""));

  CtRec *file = BoxDialog("FileDlg", "files", WT_FILECONT);
  SetPayloadInt(file->Self, FILEBOX_GENA_WORD, 1);
  SetPayloadInt(file->Self, FILEBOX_WORK_WORD, 1);
  Add(file->Subs, "hello", WT_PUSH, 5, 5, 80, 35);
  CtRec *prompt = BoxDialog("PromptDlg", "ask", WT_PROMPTCONT);
  SetPayloadInt(prompt->Self, PROMPT_GENA_WORD, 1);

  prj->ProDir = S((dir_.Path() + "/").c_str());
  prj->ProName = S("boxes");
  prj->Path = S(dir_.File("boxes.prj").c_str());
  std::string path = dir_.File("boxes.prj");
  ASSERT_EQ(1, SaveProject(prj, path.c_str(), 0));
  // Read now, because the second save below writes to the same path.
  quontest::Bytes a = quontest::ReadBytes(path);
  PrjRec *back = DBG_NEW(PrjRec);
  ASSERT_EQ(LOAD_READ, LoadProject(path.c_str(), (dir_.Path() + "/").c_str(), back, LOAD_ALL, 0));
  ASSERT_EQ(1, SaveProject(back, path.c_str(), 0));
  FreeProject(back);
  EXPECT_EQ("", quontest::SavedProjectsDiffer(a, quontest::ReadBytes(path)))
      << "saved, loaded and saved again";

  // These options, the header and the finalisation code are set after both saves, so the
  // comparison above does not cover them.
  prj->Options->GenMain = 1;
  prj->Options->GenXm = 1;
  prj->Options->GenLan = 1;
  prj->Options->FreeLabelStrings = 1;
  prj->Options->UseLXquon = 1;
  // IntrinsicP.h declares the fields of the class record, which the finalisation code reads as
  // core_class.class_name.
  prj->Header = S("#include <stdio.h>\n#include <stdlib.h>\n#include <X11/IntrinsicP.h>\n");
  // The variables form, pick and alarm carry the ids given above, and the creation functions the
  // dialog names, so renaming one side alone breaks the compile. The list's items still belong to
  // the widget and are not freed, whereas the message string is a copy and is. The exit at the end
  // stops the program with status 0 without waiting for a user.
  main->Finit =
      S("  {\n"
        "    Widget files = FileDlg_Create(form);\n"
        "    Widget ask = PromptDlg_Create(form);\n"
        "    Widget list = XmSelectionBoxGetChild(pick, XmDIALOG_LIST);\n"
        "    Widget hello = XtNameToWidget(files, \"*hello\");\n"
        "    XmString *items = NULL;\n"
        "    XmString message = NULL;\n"
        "    int count = 0, i;\n"
        "    unsigned char type = 0;\n"
        "    char *text = NULL;\n"
        "    XtVaGetValues(list, XmNitems, &items, XmNitemCount, &count, NULL);\n"
        "    printf(\"%s items %d:\", XtClass(pick)->core_class.class_name, count);\n"
        "    for (i = 0; i < count; i++) {\n"
        "      XmStringGetLtoR(items[i], XmFONTLIST_DEFAULT_TAG, &text);\n"
        "      printf(\" [%s]\", text);\n"
        "      XtFree(text);\n"
        "    }\n"
        "    XtVaGetValues(alarm, XmNdialogType, &type, XmNmessageString, &message, NULL);\n"
        "    XmStringGetLtoR(message, XmFONTLIST_DEFAULT_TAG, &text);\n"
        "    printf(\"\\n%s type %d [%s]\\n\", XtClass(alarm)->core_class.class_name, (int)type,\n"
        "           text);\n"
        "    XtFree(text);\n"
        "    XmStringFree(message);\n"
        "    printf(\"%s in %s, work area child %s %s\\n\",\n"
        "           XtClass(files)->core_class.class_name,\n"
        "           XtClass(XtParent(files))->core_class.class_name,\n"
        "           hello ? XtName(hello) : \"none\",\n"
        "           hello ? XtClass(hello)->core_class.class_name : \"\");\n"
        "    XtVaGetValues(ask, XmNdialogType, &type, NULL);\n"
        "    printf(\"%s in %s, dialog type %d\\n\", XtClass(ask)->core_class.class_name,\n"
        "           XtClass(XtParent(ask))->core_class.class_name, (int)type);\n"
        "    fflush(stdout);\n"
        "    exit(0);\n"
        "  }\n");
  ASSERT_EQ(1, GenerateProject(0));
  std::string source = dir_.File("boxes.c");
  {
    quontest::EnvOverride quon("QUON", quontest::InstallTree());
    ASSERT_EQ(1, GenerateMakefile(prj));
  }
  std::string out;
  // With -Werror a single compiler warning makes the build status nonzero; the make output and the
  // source then go into the failure text.
  ASSERT_EQ(0, quontest::BuildWithMake(dir_.Path(), &out, "-Wall -Werror")) << out << "\n"
                                                                            << ReadText(source);
  quontest::EnsureXvfb();
  // The program inherits this setting: in a sanitizer build, memory still held at exit would
  // otherwise give a nonzero status.
  quontest::EnvOverride noLeakCheck("ASAN_OPTIONS", "detect_leaks=0");
  ASSERT_EQ(0, quontest::Capture({dir_.File("boxes")}, &out)) << out << ReadText(source);
  // The two values 1 come from different enumerations: XmDIALOG_ERROR for the message box and
  // XmDIALOG_PROMPT for the prompt, whose widget class is XmSelectionBox.
  EXPECT_EQ(
      "XmSelectionBox items 2: [a,b] [c]\n"
      "XmMessageBox type 1 [Careful]\n" /* the first line of the message */
      "XmFileSelectionBox in XmDialogShell, work area child hello XmPushButton\n"
      "XmSelectionBox in XmDialogShell, dialog type 1\n",
      out);
}

}  // namespace
