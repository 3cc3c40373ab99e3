// The file-selection, selection, prompt and message boxes as widgets and as
// dialog roots: their answers along the super-type chains, names and
// defaults, project-file keys and generated code, and on the private Xvfb
// their pages, the "Generate as dialog" attachments and the live boxes.
#include "types/pagekit.h"
#include "designer/disp.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/codewriter.h"
#include "model/destroy.h"
#include "model/fileops.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/listtext.h"
#include "support/xtest.h"
#include "typepage.h"
#include "types/filebox.h"
#include "types/filecont.h"
#include "types/manager.h"
#include "types/messagebox.h"
#include "types/payload.h"
#include "types/prompt.h"
#include "types/selbox.h"
#include "types/static.h"
#include "types/typetable.h"
#include <Xm/FileSB.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/RowColumn.h>
#include <Xm/SelectioB.h>
#include <Xm/Text.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <string>
#include <vector>

using namespace treetest;
using quontest::prjbytes::operator+;

namespace {

// The order matters: the four box widgets come first, then their container counterparts in the
// same sequence. The names test turns a type into an index by subtracting WT_FILEBOX or
// WT_FILECONT, so a type added here needs a matching place in its table of base names.
const int kAllTypes[] = {WT_FILEBOX,  WT_SELBOX,  WT_PROMPT,     WT_MESSAGEBOX,
                         WT_FILECONT, WT_SELCONT, WT_PROMPTCONT, WT_MESSAGECONT};

// The container types are numbered above 2000 and the box widgets are not. The tests use this to
// choose between a record made by Boxes::Root and one made by Boxes::Widget.
bool IsRoot(int typ) { return typ > 2000; }

// Sends a text query with the index in the message's count field. "(none)" means that no handler
// answered, while an empty string means that one answered without a text, so the tables can tell
// the two apart. The indexes used here count from 1.
std::string Answer(int msg, WidRec *w, int index = 0) {
  MsgGuard m;
  m->count = index;
  if (!ClassMessage(msg, nullptr, w, m.get())) return "(none)";
  return m->text ? m->text : "";
}

// The count starts at -1, so a type that does not answer and a handler that answers without
// writing a count both give -1. The tables use -1 for the box widgets, which offer no help
// functions.
int Count(int msg, WidRec *w) {
  MsgGuard m;
  m->count = -1;
  if (!ClassMessage(msg, nullptr, w, m.get())) return -1;
  return m->count;
}

// Fetches a list of strings into an array allocated here with room for exactly n entries. Pass the
// count the type itself reports, since a larger list would not fit. TakeTexts turns the strings
// into plain text.
std::vector<std::string> Items(int msg, int n, WidRec *w) {
  MsgGuard m;
  m->items =
      static_cast<XmString *>(DbgMalloc(sizeof(XmString) * static_cast<size_t>(n), "test", 0));
  m->count = n;
  EXPECT_EQ(1, ClassMessage(msg, nullptr, w, m.get()));
  return quontest::TakeTexts(m->items, n);
}

// Needs no display: a zeroed record with nothing but its type set is enough for these queries, so
// what comes back depends on the type's chain of handlers alone.
TEST(BoxTypes, AnswersAlongTheChains) {
  struct Case {
    int typ;
    const char *className, *cbsType;
    // A helpFuncs of -1 stands for an unanswered count query, not for an empty list.
    int callbacks, members, helpFuncs;
    // member3 is "(none)" for the message boxes, whose callback structure has just two members, so
    // index 3 is past the end. firstHelp is null where there are no help functions and is then not
    // compared.
    const char *member3, *lastCallback, *firstHelp;
  };
  // The prompt rows repeat the selection box rows value for value, because a prompt takes these
  // answers from its super type. A change to the selection box's answers therefore has to be made
  // in four rows.
  const Case cases[] = {
      {WT_FILEBOX, "fileSelectionBox", "XmFileSelectionBoxCallbackStruct", 9, 10, -1,
       "cbs->value", "unmapCallback", nullptr},
      {WT_SELBOX, "selectionBox", "XmSelectionBoxCallbackStruct", 9, 4, -1, "cbs->value",
       "unmapCallback", nullptr},
      {WT_PROMPT, "selectionBox", "XmSelectionBoxCallbackStruct", 9, 4, -1, "cbs->value",
       "unmapCallback", nullptr},
      {WT_MESSAGEBOX, "messageBox", "XmAnyCallbackStruct", 7, 2, -1, "(none)", "unmapCallback",
       nullptr},
      {WT_FILECONT, "fileSelectionBox", "XmFileSelectionBoxCallbackStruct", 9, 10, 16,
       "cbs->value", "unmapCallback", "XmFileSelectionDoSearch(Widget widget, XmString dirmask)"},
      {WT_SELCONT, "selectionBox", "XmSelectionBoxCallbackStruct", 9, 4, 10, "cbs->value",
       "unmapCallback", "XmSelectionBoxGetChild(parent, XmDIALOG_APPLY_BUTTON)"},
      {WT_PROMPTCONT, "selectionBox", "XmSelectionBoxCallbackStruct", 9, 4, 10, "cbs->value",
       "unmapCallback", "XmSelectionBoxGetChild(parent, XmDIALOG_APPLY_BUTTON)"},
      {WT_MESSAGECONT, "messageBox", "XmAnyCallbackStruct", 7, 2, 7, "(none)", "unmapCallback",
       "XmMessageBoxGetChild(parent, XmDIALOG_HELP_BUTTON)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typ);
    WidRec w{};
    w.Typ = c.typ;
    EXPECT_EQ(c.className, Answer(MSG_GET_CLASS_NAME, &w));
    EXPECT_EQ(c.cbsType, Answer(MSG_GET_CBS_TYPE, &w));
    EXPECT_EQ("okCallback", Answer(MSG_GET_DEFAULT_CALLBACK, &w));
    EXPECT_EQ(c.callbacks, Count(MSG_GET_CALLBACK_COUNT, &w));
    EXPECT_EQ(c.members, Count(MSG_GET_CBS_MEMBER_COUNT, &w));
    EXPECT_EQ(c.member3, Answer(MSG_GET_CBS_MEMBER, &w, 3));
    EXPECT_EQ(c.helpFuncs, Count(MSG_GET_HELPFUNC_COUNT, &w));
    std::vector<std::string> callbacks = Items(MSG_GET_CALLBACKS, c.callbacks, &w);
    EXPECT_EQ(c.lastCallback, callbacks.back());
    // Skips the rows with -1. Index 1 is the first function and index helpFuncs the last, so
    // helpFuncs + 1 must go unanswered: for WT_MESSAGECONT, with 7 functions, that is index 8.
    if (c.helpFuncs > 0) {
      EXPECT_EQ(c.firstHelp, Answer(MSG_GET_HELPFUNC, &w, 1));
      EXPECT_EQ(c.helpFuncs, static_cast<int>(Items(MSG_GET_HELPFUNCS, c.helpFuncs, &w).size()));
      EXPECT_EQ("(none)", Answer(MSG_GET_HELPFUNC, &w, c.helpFuncs + 1));
    }
    MsgGuard label;
    // Preset to a non-null value, so that the null found afterwards shows that the handler cleared
    // it and did not merely leave it alone.
    label->resName = "x";
    EXPECT_EQ(1, ClassMessage(MSG_GET_LABEL_RESOURCE, nullptr, &w, label.get()));
    EXPECT_EQ(nullptr, label->resName);
    /* The flags: "Generate as dialog" for all, the work area for roots. */
    const TypeEntry *e = FindTypeEntry(c.typ);
    // These two are fatal checks because the loop below reads the payload table through the
    // pointer.
    ASSERT_NE(nullptr, e->handler);
    ASSERT_NE(nullptr, e->payload);
    EXPECT_EQ(0, ClassMessage(MSG_AS_DIALOG, nullptr, &w, nullptr));
    // The word behind "Generate as dialog" differs by type (word 1 in a prompt box, word 3 in a
    // file box), so it is looked up by the ending of its key instead of by a fixed number.
    for (size_t f = 0; f < e->payload->count; f++) {
      const char *key = e->payload->fields[f].key;
      std::string k = key ? key : "";
      // The length test keeps size() - 5 from wrapping around on a short or missing key.
      // "PBox.GenA" has 9 characters, so the part from position 4 is compared, which is ".GenA".
      if (k.size() > 5 && k.substr(k.size() - 5) == ".GenA")
        SetPayloadInt(&w, e->payload->fields[f].word, 1);
    }
    EXPECT_EQ(1, ClassMessage(MSG_AS_DIALOG, nullptr, &w, nullptr));
    // Still 0 with the dialog flag set, which shows that the two flags are kept in separate words.
    EXPECT_EQ(0, ClassMessage(MSG_HAS_WORK_AREA, nullptr, &w, nullptr));
  }
  WidRec file{};
  file.Typ = WT_FILEBOX;
  EXPECT_EQ("cbs->pattern_length", Answer(MSG_GET_CBS_MEMBER, &file, 10));
  EXPECT_EQ((std::vector<std::string>{"applyCallback", "cancelCallback", "destroyCallback",
                                      "focusCallback", "helpCallback", "mapCallback",
                                      "noMatchCallback", "okCallback", "unmapCallback"}),
            Items(MSG_GET_CALLBACKS, 9, &file));
  WidRec root{};
  root.Typ = WT_SELCONT;
  // The work area word is the one thing set here; together with the 0 expected above for a root
  // without it, this ties the answer to that word.
  SetPayloadInt(&root, SELBOX_WORK_WORD, 1);
  EXPECT_EQ(1, ClassMessage(MSG_HAS_WORK_AREA, nullptr, &root, nullptr));
}

/* A box in a static form, and a box root as the sub-container of a dialog's
   root form with its frame. */
struct Boxes {
  // Owned by this struct and released in the destructor along with what Widget and Root hang into
  // it. A test that also links the form into a dialog has to unlink it before freeing the project.
  CtRec *form = Ct("form1", WT_STATIC, 0, 0, 600, 400);
  ~Boxes() { FreeContainer(form); }
  WidRec *Widget(int typ) {
    WidRec *w = Put(form, W("box", typ));
    w->Left = 10;
    w->Top = 20;
    w->Right = 310;
    w->Bottom = 220;
    return w;
  }
  // Returns the container; the record that takes the class messages is its Self.
  CtRec *Root(int typ) {
    CtRec *ct = Sub(form, Ct("boxroot", typ, 0, 0, 400, 300));
    return ct;
  }
};

TEST(BoxTypes, NewGivesNamesAndDefaults) {
  // In the order of kAllTypes, with one entry shared by a box widget and its container
  // counterpart.
  const char *const bases[] = {"fileSelectionBox", "selectionBox", "promptDialog", "messageBox"};
  PrjRec *prj = Prj();
  DlgRec *dlg = Append(&prj->Dialogs, Dlg("Main"));
  Boxes b;
  dlg->Containers = b.form;
  SetCurrentProject(prj);
  SetCurrentDialog(dlg);
  for (int typ : kAllTypes) {
    SCOPED_TRACE(typ);
    WidRec *w;
    CtRec *ct = nullptr;
    if (IsRoot(typ)) {
      ct = b.Root(typ);
      // Set beforehand so that the 0 checked below must come from MSG_NEW.
      ct->ShowFrame = 1;
      w = ct->Self;
    } else {
      w = b.Widget(typ);
    }
    // The helpers have already given the record names. They are freed and set to null, and the
    // payload is cleared, so that whatever is found after MSG_NEW was put there by MSG_NEW.
    DbgFree(w->ResName, "test", 0);
    DbgFree(w->ID, "test", 0);
    w->ResName = w->ID = nullptr;
    for (int i = 0; i < WID_PAYLOAD_WORDS; i++) w->Data[i] = 0;
    ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
    // For example WT_PROMPTCONT - WT_FILECONT is 2, which picks "promptDialog". The find below
    // must return 0, meaning that the name starts with the base; the number after it is left open.
    const char *base = bases[IsRoot(typ) ? typ - WT_FILECONT : typ - WT_FILEBOX];
    EXPECT_EQ(0u, std::string(w->ResName).find(base)) << w->ResName;
    // Here the number can be checked too: WT_PROMPT comes before WT_PROMPTCONT in kAllTypes, so no
    // other promptDialog name has been given yet.
    if (typ == WT_PROMPT) {
      EXPECT_STREQ("promptDialog1", w->ResName);
    }
    EXPECT_NE(nullptr, w->ID);
    EXPECT_EQ(1, w->Active);
    if (ct) {
      EXPECT_EQ(0, ct->ShowFrame);
    }
    if (typ == WT_MESSAGEBOX || typ == WT_MESSAGECONT) {
      EXPECT_EQ(XmDIALOG_MESSAGE, PayloadInt(w, MESB_TYP_WORD));
      EXPECT_EQ(nullptr, PayloadText(w, MESB_STR_WORD));
    }
  }
  /* A prompt box frees nothing of the selection box's. */
  WidRec prompt{};
  // In a selection box, word 0 is the item count and word 1 the pointer to the items; in a prompt
  // they are the resize policy and the dialog flag. If the inherited handler ran on this record it
  // would take the 1 for an address and try to free two items there.
  prompt.Typ = WT_PROMPT;
  prompt.Data[0] = 2;
  prompt.Data[1] = 1;
  EXPECT_EQ(1, ClassMessage(MSG_FREE_DATA, nullptr, &prompt, nullptr));
  EXPECT_EQ(2, prompt.Data[0]);
  EXPECT_EQ(1, prompt.Data[1]);
  // The form belongs to b, whose destructor frees it at the end of the test. Unlinking it first
  // keeps FreeProject away from it, and clearing the current dialog and project leaves no pointer
  // to freed records behind.
  dlg->Containers = nullptr;
  SetCurrentDialog(nullptr);
  SetCurrentProject(nullptr);
  FreeProject(prj);
}

/* ---- project-file keys ---------------------------------------------------- */

class BoxKeys : public quontest::TypeKeysTest {
 protected:
  // Wraps the records in a header and an end mark, so that a failing load is due to the records
  // under test and not to a broken file around them.
  void WriteFile(const quontest::Bytes &records) {
    using namespace quontest::prjbytes;
    quontest::WriteBytes(path_, Header() + records + EndMark());
  }
  // Built from iterators, not from a C string, so that zero bytes inside binary numbers do not cut
  // the text short and find can search the whole file.
  std::string Saved() {
    quontest::Bytes all = quontest::ReadBytes(path_);
    return std::string(all.begin(), all.end());
  }
};

// The casts are for Motif's non-const parameters. The caller owns the new string; the tests store
// it in a record's item array, where MSG_FREE_DATA releases it.
XmString Item(const char *text) {
  return XmStringCreate(const_cast<char *>(text), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
}

/* Each type's keys come out in order and read back into the same words. */
TEST_F(BoxKeys, KeysInOrderAndBack) {
  struct Case {
    int typ;
    std::vector<const char *> keys;
  };
  // This is the order in the file, which need not be the order of the payload words: a selection
  // box writes its policy first although its item count is word 0.
  const Case cases[] = {
      {WT_FILEBOX, {"Filebox.Size", "Filebox.Min", "Filebox.RePo", "Filebox.GenA"}},
      {WT_FILECONT,
       {"Filecont.Size", "Filecont.Min", "Filecont.RePo", "Filecont.GenA", "Filecont.Work"}},
      {WT_SELBOX, {"SBox.RePo", "SBox.GenA", "SBox.ICount", "SBox.I"}},
      {WT_SELCONT, {"SBox.RePo", "SBox.GenA", "SBox.ICount", "SBox.I", "Selcont.Work"}},
      {WT_PROMPT, {"PBox.RePo", "PBox.GenA"}},
      {WT_PROMPTCONT, {"PCont.RePo", "PCont.GenA", "PCont.Work"}},
      {WT_MESSAGEBOX, {"MesB.Str", "MesB.Typ", "MesB.RePo", "MesB.GenA"}},
      {WT_MESSAGECONT, {"MesB.Str", "MesB.Typ", "MesB.RePo", "MesB.GenA", "MesB.Work"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typ);
    WidRec w{};
    w.Typ = c.typ;
    const PayloadTable *t = FindTypeEntry(c.typ)->payload;
    // A word that is not saved or not read back would come out as 0 in the zeroed record, so 1
    // makes the loss visible. The words that hold pointers are replaced below before Save follows
    // them.
    for (int i = 0; i < t->words; i++) w.Data[i] = 1;
    if (c.typ == WT_SELBOX || c.typ == WT_SELCONT) {
      XmString *items = static_cast<XmString *>(DbgMalloc(3 * sizeof(XmString), "test", 0));
      items[0] = Item("p");
      // The comma checks that an item's text comes back as one item and is not split.
      items[1] = Item("q,r");
      items[2] = Item("s");
      SetPayloadInt(&w, SELBOX_ICOUNT_WORD, 3);
      SetPayloadPointer(&w, SELBOX_ITEMS_WORD, items);
      SetPayloadInt(&w, SELBOX_REPO_WORD, 2);
    }
    if (c.typ == WT_MESSAGEBOX || c.typ == WT_MESSAGECONT) {
      SetPayloadPointer(&w, MESB_STR_WORD, DbgStrdup("two\nlines", "test", 0));
      // Differs from 3, the type a file without the key gives, so a lost key cannot pass
      // unnoticed.
      SetPayloadInt(&w, MESB_TYP_WORD, 6);
    }
    Save(&w);
    std::string saved = Saved();
    // Each search starts one character after the previous hit, which proves the order. It also
    // keeps "SBox.I" from matching the start of "SBox.ICount" again: with the count key at p, the
    // search goes on from p + 1 and finds the first item's own key.
    size_t at = 0;
    for (const char *key : c.keys) {
      size_t found = saved.find(key, at);
      ASSERT_NE(std::string::npos, found) << key;
      at = found + 1;
    }
    WidRec back{};
    back.Typ = c.typ;
    EXPECT_EQ(0, Load(&back));
    for (int i = 0; i < t->words; i++) {
      // The message box tables are recognised by their first field being a text. Pointer words are
      // skipped because the loaded record has its own allocation at another address; their
      // contents are compared below.
      if (t->fields[0].kind == PAYLOAD_TEXT && i == MESB_STR_WORD) continue;
      if ((c.typ == WT_SELBOX || c.typ == WT_SELCONT) && i == SELBOX_ITEMS_WORD) continue;
      EXPECT_EQ(w.Data[i], back.Data[i]) << "word " << i;
    }
    if (c.typ == WT_SELBOX || c.typ == WT_SELCONT) {
      XmString *items = PayloadPointer<XmString>(&back, SELBOX_ITEMS_WORD);
      ASSERT_NE(nullptr, items);
      EXPECT_EQ("q,r", ListItemText(items[1]));
      /* A copy owns its items; freeing the record frees them. */
      WidRec copy{};
      MsgGuard m;
      m->copy = &copy;
      EXPECT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, &back, m.get()));
      // Different arrays are required, not just equal texts: both copy and back are freed in this
      // test, and a shared array would be freed twice.
      EXPECT_NE(items, PayloadPointer<XmString>(&copy, SELBOX_ITEMS_WORD));
      EXPECT_EQ(3, PayloadInt(&copy, SELBOX_ICOUNT_WORD));
      // Handlers are found by the record's type. The copy started out zeroed, so the test sets the
      // type itself before asking for the free and does not count on MSG_COPY_DATA for it.
      copy.Typ = c.typ;
      ClassMessage(MSG_FREE_DATA, nullptr, &copy, nullptr);
      EXPECT_EQ(nullptr, PayloadPointer<XmString>(&copy, SELBOX_ITEMS_WORD));
    }
    if (c.typ == WT_MESSAGEBOX || c.typ == WT_MESSAGECONT) {
      EXPECT_STREQ("two\nlines", PayloadText(&back, MESB_STR_WORD));
      WidRec copy{};
      MsgGuard m;
      m->copy = &copy;
      EXPECT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, &back, m.get()));
      EXPECT_NE(PayloadText(&back, MESB_STR_WORD), PayloadText(&copy, MESB_STR_WORD));
      copy.Typ = c.typ;
      ClassMessage(MSG_FREE_DATA, nullptr, &copy, nullptr);
    }
    ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
    ClassMessage(MSG_FREE_DATA, nullptr, &back, nullptr);
  }
}

TEST_F(BoxKeys, MissingKeysAndShortItemLists) {
  using namespace quontest::prjbytes;
  /* Without keys: all 0, but the message type 3. */
  for (int typ : kAllTypes) {
    // Left out because their item count is a required key, so a file without keys is a load error
    // for them; the cases further down cover that.
    if (typ == WT_SELBOX || typ == WT_SELCONT) continue;
    SCOPED_TRACE(typ);
    WriteFile(quontest::Bytes());
    WidRec w{};
    w.Typ = typ;
    // A non-zero start shows that Load writes the defaults itself and does not rely on a cleared
    // record.
    for (int i = 0; i < WID_PAYLOAD_WORDS; i++) w.Data[i] = 7;
    // Set back to 0 because a 7 there would be taken for the address of a text.
    w.Data[0] = 0; /* the message text word */
    EXPECT_EQ(0, Load(&w));
    // 3 is XmDIALOG_MESSAGE, the same type MSG_NEW gives a fresh message box.
    bool message = typ == WT_MESSAGEBOX || typ == WT_MESSAGECONT;
    for (int i = 0; i < FindTypeEntry(typ)->payload->words; i++)
      EXPECT_EQ(message && i == MESB_TYP_WORD ? 3 : 0, w.Data[i]) << "word " << i;
  }
  /* The item count is required, and so are its items. */
  struct Case {
    const char *what;
    quontest::Bytes records;
  };
  // The first row has no count at all. The second promises 3 items and holds 2. The third promises
  // 0x7fffffff with one item present, so the loader has to fail cleanly on a count that the file
  // cannot back up.
  const Case cases[] = {
      {"no count", Key("SBox.RePo") + Int(1)},
      {"too few items", Key("SBox.ICount") + Int(3) + Key("SBox.I") + Text("a") +
                            Key("SBox.I") + Text("b")},
      {"count beyond the file", Key("SBox.ICount") + Int(0x7fffffff) + Key("SBox.I") + Text("a")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile(c.records);
    WidRec w{};
    w.Typ = WT_SELBOX;
    // Keeps whatever a failing load prints out of the test's output; the captured text is dropped.
    testing::internal::CaptureStdout();
    EXPECT_EQ(-1, Load(&w));
    testing::internal::GetCapturedStdout();
    // Sent after the failed load as well: a half-read record must still be fit to free, with its
    // item pointer null afterwards.
    ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
    EXPECT_EQ(nullptr, PayloadPointer<XmString>(&w, SELBOX_ITEMS_WORD));
  }
  /* Size comes back from the file and is written back although no page
     shows it. */
  WriteFile(Key("Filebox.Size") + Int(1));
  WidRec file{};
  file.Typ = WT_FILEBOX;
  EXPECT_EQ(0, Load(&file));
  EXPECT_EQ(1, PayloadInt(&file, FILEBOX_SIZE_WORD));
  Save(&file);
  // The key is searched for together with its value, so a file that has the key but a value of 0
  // does not pass.
  quontest::Bytes sizeKey = Key("Filebox.Size") + Int(1);
  EXPECT_NE(std::string::npos, Saved().find(std::string(sizeKey.begin(), sizeKey.end())));
}

/* ---- generated code ------------------------------------------------------- */

std::string Generated(WidRec *w) { return quontest::GeneratedLines(w, nullptr); }

// Expected where the resize policy word is 0. A policy of 1 gives the XmRESIZE_GROW line instead,
// and 2 gives no policy line at all.
const char kNone[] = "  XtSetArg(args[n], XmNresizePolicy, XmRESIZE_NONE); n++;\n";

// Compares the whole generated text, blank lines and indentation included, so a change in the code
// writer's layout shows up here as well as a change in content.
TEST(BoxTypes, GeneratedLines) {
  struct Case {
    const char *what;
    int typ;
    // Words not listed keep what the helper put in the record. Pointer words are given as 0 here
    // and filled in afterwards from the other columns.
    std::vector<int> words; /* the payload from word 0 */
    const char *message;
    std::string code;
  };
  // With the dialog flag set, the box is made by the Dialog creator under parent, and no
  // XmNdialogType line is written since the creator implies the type. Without it, the box is made
  // in form1. The roots end without XtManageChild. In the two-line message row the text gets a
  // space before the closing quote; the one-line text "hi" gets none.
  const Case cases[] = {
      {"new file box", WT_FILEBOX, {0, 0, 0, 0}, nullptr,
       std::string(kNone) +
           "  box = XmCreateFileSelectionBox(form1, \"box\", args, n);\n"
           "  XtManageChild(box);\n\n"},
      {"file box as dialog, any size", WT_FILEBOX, {1, 1, 2, 1}, nullptr,
       "  XtSetArg(args[n], XmNnoResize, TRUE ); n++;\n"
       "  XtSetArg(args[n], XmNminimizeButtons, TRUE ); n++;\n"
       "  box = XmCreateFileSelectionDialog(parent, \"box\", args, n);\n"
       "  XtManageChild(box);\n\n"},
      {"file root", WT_FILECONT, {0, 0, 1, 0, 1}, nullptr,
       "  XtSetArg(args[n], XmNresizePolicy, XmRESIZE_GROW); n++;\n"
       "  boxroot = XmCreateFileSelectionBox(form1, \"boxroot\", args, n);\n"},
      {"selection root with items", WT_SELCONT, {2, 0, 0, 0, 0}, nullptr,
       std::string(kNone) +
           "  XtSetArg(args[n], XmNdialogType, XmDIALOG_SELECTION); n++;\n"
           "  boxroot = XmCreateSelectionBox(form1, \"boxroot\", args, n);\n"
           "  {\n"
           "    XmString *ListItems;\n"
           "  \n"
           "    ListItems = (XmString *) XtMalloc(sizeof(XmString) * 2);\n"
           "    ListItems[0] = XmStringCreate(\"p\", XmFONTLIST_DEFAULT_TAG);\n"
           "    ListItems[1] = XmStringCreate(\"q,\\\"r\\\"\", XmFONTLIST_DEFAULT_TAG);\n"
           "    XtVaSetValues(boxroot, XmNlistItems, ListItems, XmNlistItemCount, 2, NULL);\n"
           "    XmStringFree(ListItems[0]);\n"
           "    XmStringFree(ListItems[1]);\n"
           "    XtFree((char *) ListItems);\n"
           "  }\n"},
      {"selection box as dialog", WT_SELBOX, {0, 0, 2, 1}, nullptr,
       "  box = XmCreateSelectionDialog(parent, \"box\", args, n);\n"
       "  XtManageChild(box);\n\n"},
      {"selection root as dialog", WT_SELCONT, {0, 0, 2, 1, 1}, nullptr,
       "  boxroot = XmCreateSelectionDialog(parent, \"boxroot\", args, n);\n"},
      {"prompt box", WT_PROMPT, {0, 0}, nullptr,
       std::string(kNone) +
           "  XtSetArg(args[n], XmNdialogType, XmDIALOG_PROMPT); n++;\n"
           "  box = XmCreateSelectionBox(form1, \"box\", args, n);\n"
           "  XtManageChild(box);\n\n"},
      {"prompt root as dialog", WT_PROMPTCONT, {2, 1, 0}, nullptr,
       "  boxroot = XmCreatePromptDialog(parent, \"boxroot\", args, n);\n"},
      {"new message box", WT_MESSAGEBOX, {0, 3, 0, 0}, nullptr,
       std::string(kNone) +
           "  XtSetArg(args[n], XmNdialogType, XmDIALOG_MESSAGE); n++;\n"
           "  box = XmCreateMessageBox(form1, \"box\", args, n);\n"
           "  XtManageChild(box);\n\n"},
      {"error dialog, two lines", WT_MESSAGEBOX, {0, 1, 2, 1}, "a\n\"b\"",
       "  tmpLabelString =  XmStringCreateLtoR(\"a\\n\\\"b\\\" \", XmFONTLIST_DEFAULT_TAG);\n"
       "  XtSetArg(args[n], XmNmessageString, tmpLabelString); n++;\n"
       "  box = XmCreateErrorDialog(parent, \"box\", args, n);\n"
       "  XtManageChild(box);\n\n"},
      {"error box", WT_MESSAGEBOX, {0, 1, 2, 0}, "hi",
       "  tmpLabelString =  XmStringCreateLtoR(\"hi\", XmFONTLIST_DEFAULT_TAG);\n"
       "  XtSetArg(args[n], XmNmessageString, tmpLabelString); n++;\n"
       "  XtSetArg(args[n], XmNdialogType, XmDIALOG_ERROR); n++;\n"
       "  box = XmCreateMessageBox(form1, \"box\", args, n);\n"
       "  XtManageChild(box);\n\n"},
      {"type outside 0-6", WT_MESSAGEBOX, {0, 9, 2, 0}, nullptr,
       "  XtSetArg(args[n], XmNdialogType, XmDIALOG_MESSAGE); n++;\n"
       "  box = XmCreateMessageBox(form1, \"box\", args, n);\n"
       "  XtManageChild(box);\n\n"},
      {"type outside 0-6 as dialog", WT_MESSAGECONT, {0, -2, 2, 1, 0}, nullptr,
       "  boxroot = XmCreateMessageDialog(parent, \"boxroot\", args, n);\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Boxes b;
    WidRec *w = IsRoot(c.typ) ? b.Root(c.typ)->Self : b.Widget(c.typ);
    for (size_t i = 0; i < c.words.size(); i++) w->Data[i] = c.words[i];
    // Word 0 is the item count, so the one row with 2 there needs a real array of two items, or
    // the writer would follow a null pointer. The number of items made here must match that word.
    if (c.typ == WT_SELCONT && c.words[0] == 2) {
      XmString *items = static_cast<XmString *>(DbgMalloc(2 * sizeof(XmString), "test", 0));
      items[0] = Item("p");
      // The quotes check that the text is escaped in the generated C string, and the comma that it
      // stays one item.
      items[1] = Item("q,\"r\"");
      SetPayloadPointer(w, SELBOX_ITEMS_WORD, items);
    }
    if (c.message) SetPayloadPointer(w, MESB_STR_WORD, DbgStrdup(c.message, "test", 0));
    EXPECT_EQ(c.code, Generated(w));
    ClassMessage(MSG_FREE_DATA, nullptr, w, nullptr);
  }
}

TEST(BoxTypes, DialogTypeMappings) {
  // Indexed by the stored type, 0 to 6.
  const char *const names[] = {"XmDIALOG_TEMPLATE", "XmDIALOG_ERROR",    "XmDIALOG_INFORMATION",
                               "XmDIALOG_MESSAGE",  "XmDIALOG_QUESTION", "XmDIALOG_WARNING",
                               "XmDIALOG_WORKING"};
  // Maps a stored type to its place in the option menu, counted from 0. The menu has an order of
  // its own: type 3 (message) is entry 0 and type 1 (error) is entry 6. The loop checks both
  // directions, so the two mappings must stay inverses of each other.
  const int entries[] = {3, 6, 5, 0, 4, 2, 1};
  for (int typ = 0; typ < 7; typ++) {
    EXPECT_EQ(names[typ], std::string(MessageboxTypeName(typ)));
    EXPECT_EQ(entries[typ], MessageboxTypeEntry(typ));
    EXPECT_EQ(typ, MessageboxEntryType(entries[typ]));
  }
  EXPECT_STREQ("Error", MessageboxTypeWord(1));
  // One value just below the range, one just above and one far off: each falls back to the message
  // type, which is entry 0.
  for (int odd : {-1, 7, 1000}) {
    EXPECT_STREQ("XmDIALOG_MESSAGE", MessageboxTypeName(odd));
    EXPECT_STREQ("Message", MessageboxTypeWord(odd));
    EXPECT_EQ(0, MessageboxTypeEntry(odd));
  }
  EXPECT_EQ(3, MessageboxEntryType(-1));
}

/* ---- pages and attachments on the private Xvfb ------------------------------ */

class BoxPages : public quontest::TypeDialogTest {
 protected:
  void SetUp() override {
    // The base class sets up the dialog first. The language is then fixed because the tests
    // compare visible English labels.
    TypeDialogTest::SetUp();
    SetLanguage(0);
  }
  /* A box root of the type in the root form, with its container. */
  WidRec *Root(int typ) {
    CtRec *ct = Sub(root, Ct("boxroot", typ, 0, 0, 400, 300));
    return ct->Self;
  }
  // Gives the label the user would see for the current choice, so the checks do not depend on the
  // menu's numbering.
  static std::string Entry(Widget option) {
    return quontest::GetLabelText(QOptionGetButton(option, QOptionGetIndex(option)));
  }
};

// Three rounds on one record: a fresh box is changed through the page, a second page must show
// what was stored and store it again, and a third meets a type outside the known range.
TEST_F(BoxPages, MessageBoxPageStoresTypeTextAndPolicy) {
  WidRec *w = Place("msg", WT_MESSAGEBOX, 10, 10, 300, 200);
  ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  ASSERT_TRUE(XmIsMessageBox(w->Live));
  DispSetCommand(MODE_NEW);
  {
    quontest::TypePage page(form_);
    ASSERT_EQ(1, page.Open(w));
    AttrDialogRec &r = page.rec;
    EXPECT_EQ("Message Dialog", Entry(r.PageField));
    EXPECT_EQ(nullptr, r.PageFlags[2]) << "a box widget has no work area";
    EXPECT_EQ("Generate as dialog", quontest::GetLabelText(r.PageFlags[1]));
    // Written after the page was opened, so the page does not show it. The 0 found after Apply
    // therefore comes from the toggles and is not the old value left in place.
    SetPayloadInt(w, MESB_REPO_WORD, 2);
    // The menu's index counts from 1 while the entries count from 0: index 7 is entry 6, which is
    // stored as type 1, the error dialog.
    QOptionSetIndex(r.PageField, 7);
    page.SetText(r.PageText, "two\nlines");
    page.Apply(w, w->Live);
    EXPECT_EQ(0, PayloadInt(w, MESB_REPO_WORD)) << "no toggle set reads XmRESIZE_NONE";
    EXPECT_EQ(1, PayloadInt(w, MESB_TYP_WORD)) << "Error Dialog";
    EXPECT_STREQ("two\nlines", PayloadText(w, MESB_STR_WORD));
    XtDestroyWidget(page.form);
  }
  DispSetCommand(MODE_EDIT);
  // Set in the record before the second page opens, so that its toggles have to be filled from the
  // record.
  SetPayloadInt(w, MESB_REPO_WORD, XmRESIZE_GROW);
  SetPayloadInt(w, MESB_GENA_WORD, 1);
  {
    quontest::TypePage page(form_);
    ASSERT_EQ(1, page.Open(w));
    AttrDialogRec &r = page.rec;
    EXPECT_EQ("Error Dialog", Entry(r.PageField));
    EXPECT_EQ("two\nlines", page.Text(r.PageText));
    EXPECT_TRUE(XmToggleButtonGetState(r.StyleToggles[2])) << "XmRESIZE_GROW";
    EXPECT_FALSE(XmToggleButtonGetState(r.StyleToggles[0]));
    EXPECT_TRUE(XmToggleButtonGetState(r.PageFlags[1]));
    page.SetText(r.PageText, "");
    page.Apply(w, w->Live);
    EXPECT_EQ(XmRESIZE_GROW, PayloadInt(w, MESB_REPO_WORD));
    EXPECT_EQ(1, PayloadInt(w, MESB_GENA_WORD));
    EXPECT_EQ(nullptr, PayloadText(w, MESB_STR_WORD)) << "an emptied message is none";
    // XtVaGetValues writes as many bytes as the resource has, and XmNresizePolicy is an unsigned
    // char. A wider variable would be filled only in part.
    unsigned char policy = 0;
    XtVaGetValues(w->Live, XmNresizePolicy, &policy, nullptr);
    EXPECT_EQ(XmRESIZE_GROW, policy);
    XtDestroyWidget(page.form);
  }
  // An unknown type must still select a valid entry: it falls back to entry 0, the message dialog.
  SetPayloadInt(w, MESB_TYP_WORD, 42);
  {
    quontest::TypePage page(form_);
    ASSERT_EQ(1, page.Open(w));
    EXPECT_EQ("Message Dialog", Entry(page.rec.PageField));
    XtDestroyWidget(page.form);
  }
  XtDestroyWidget(w->Live);
}

TEST_F(BoxPages, RootPageInTheMainDialog) {
  // In the main dialog "Generate as dialog" has to be insensitive for all four root types; the end
  // of the test opens a page with the flag off to show the difference.
  dlg->Main = 1;
  DispSetCommand(MODE_EDIT);
  for (int typ : {WT_FILECONT, WT_SELCONT, WT_PROMPTCONT, WT_MESSAGECONT}) {
    SCOPED_TRACE(typ);
    WidRec *w = Root(typ);
    quontest::TypePage page(form_);
    ASSERT_EQ(1, page.Open(w));
    AttrDialogRec &r = page.rec;
    EXPECT_FALSE(XtIsSensitive(r.PageFlags[1])) << "Generate as dialog";
    ASSERT_NE(nullptr, r.PageFlags[2]);
    EXPECT_EQ("Show working area", quontest::GetLabelText(r.PageFlags[2]));
    // Set without notifying, so no callback runs; the work area flag must be picked up from the
    // toggle's state when MSG_SET_DATA is sent.
    XmToggleButtonSetState(r.PageFlags[2], True, False);
    MsgGuard m;
    m->page = &r;
    EXPECT_EQ(1, ClassMessage(MSG_SET_DATA, nullptr, w, m.get()));
    EXPECT_EQ(1, ClassMessage(MSG_HAS_WORK_AREA, nullptr, w, nullptr));
    XtDestroyWidget(page.form);
  }
  dlg->Main = 0;
  quontest::TypePage page(form_);
  // The roots made in the loop stay in the form, so this is a box whose page has already been seen
  // insensitive; apart from the fresh page, the dialog's Main flag is what differs.
  ASSERT_EQ(1, page.Open(root->Subs->Self));
  EXPECT_TRUE(XtIsSensitive(page.rec.PageFlags[1]));
  XtDestroyWidget(page.form);
}

/* "Generate as dialog" attaches a box in a dynamic form to the form on all
   sides and takes back only what it did; in a static form it does
   nothing. */
TEST_F(BoxPages, GenerateAsDialogAttachments) {
  DispSetCommand(MODE_EDIT);
  for (bool rootBox : {false, true}) {
    for (int formType : {WT_STATIC, WT_DYNAMIC}) {
      SCOPED_TRACE(std::string(rootBox ? "root" : "widget") + " in " +
                   (formType == WT_DYNAMIC ? "dynamic" : "static"));
      root->Self->Typ = formType;
      WidRec *w = rootBox ? Root(WT_SELCONT) : Place("sel", WT_SELBOX, 10, 10, 300, 200);
      // An attachment that exists beforehand, with an offset and a neighbour's name, so the test
      // can tell a record that was changed and restored from one that was replaced. The other
      // three sides start without one.
      AttRec *left = DBG_NEW(AttRec);
      left->Type = ATTACH_WIDGET;
      left->Offset = 5;
      left->WidId = S("other");
      w->Att[ATT_LEFT] = left;
      quontest::TypePage page(form_);
      ASSERT_EQ(1, page.Open(w));
      Widget toggle = page.rec.PageFlags[1];
      // Notifies, unlike a plain state change: the attachments are made in the toggle's callback
      // and are checked here without any Apply.
      XmToggleButtonSetState(toggle, True, True);
      if (formType == WT_STATIC) {
        EXPECT_EQ(ATTACH_WIDGET, w->Att[ATT_LEFT]->Type);
        for (int side : {ATT_RIGHT, ATT_TOP, ATT_BOTTOM}) EXPECT_EQ(nullptr, w->Att[side]);
      } else {
        for (int side = 0; side < 4; side++) {
          ASSERT_NE(nullptr, w->Att[side]) << side;
          EXPECT_EQ(ATTACH_FORM, w->Att[side]->Type) << side;
        }
        // Compares the pointer, so changing the kind in place is the rule: the offset of 5 and the
        // neighbour's name survive in the record for the way back.
        EXPECT_EQ(left, w->Att[ATT_LEFT]) << "the side keeps its record";
        EXPECT_EQ(5, left->Offset);
      }
      // Switching off must undo exactly what switching on did: the left side gets its earlier kind
      // back, and the three records made for the other sides are gone.
      XmToggleButtonSetState(toggle, False, True);
      ASSERT_EQ(left, w->Att[ATT_LEFT]);
      EXPECT_EQ(ATTACH_WIDGET, left->Type) << "the earlier kind comes back";
      EXPECT_STREQ("other", left->WidId);
      for (int side : {ATT_RIGHT, ATT_TOP, ATT_BOTTOM}) EXPECT_EQ(nullptr, w->Att[side]) << side;
      XtDestroyWidget(page.form);
    }
  }
  // The last round leaves the form dynamic, so it is set to static before the fixture takes over
  // again.
  root->Self->Typ = WT_STATIC;
}

/* The selection box's page edits its items as the list's editor does. */
TEST_F(BoxPages, SelectionItemsFromThePage) {
  WidRec *w = Place("sel", WT_SELBOX, 10, 10, 300, 200);
  ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  DispSetCommand(MODE_NEW);
  quontest::TypePage page(form_);
  ASSERT_EQ(1, page.Open(w));
  Widget list = page.rec.ItemList, entry = page.rec.ItemEntry;
  ASSERT_NE(nullptr, list);
  for (const char *text : {"a,b", "c"}) {
    page.SetText(entry, text);
    // Stands for pressing Return in the entry field, which adds the typed text to the list.
    XtCallCallbacks(entry, XmNactivateCallback, nullptr);
  }
  page.Apply(w, w->Live);
  // Two entries were typed and two are expected, so the comma in "a,b" does not split it. This
  // check is fatal because the next line reads the item array.
  ASSERT_EQ(2, PayloadInt(w, SELBOX_ICOUNT_WORD));
  EXPECT_EQ("a,b", ListItemText(PayloadPointer<XmString>(w, SELBOX_ITEMS_WORD)[0]));
  int count = 0;
  XtVaGetValues(w->Live, XmNlistItemCount, &count, nullptr);
  EXPECT_EQ(2, count) << "the live box shows the items";
  XtDestroyWidget(page.form);
  XtDestroyWidget(w->Live);
  ClassMessage(MSG_FREE_DATA, nullptr, w, nullptr);
}

/* ---- live boxes drawn with the pointer ----------------------------------- */

class BoxPlace : public quontest::PlaceTest {
 protected:
  void SetUp() override {
    PlaceTest::SetUp();
    SetLanguage(0);
  }
  // A newly drawn container is expected at the end of the list. Gives null where the form has no
  // sub-containers.
  CtRec *LastSub() {
    CtRec *ct = root->Subs;
    while (ct && ct->Next) ct = ct->Next;
    return ct;
  }
};

bool Editable(Widget text) {
  // Starts as True, so a value that could not be read counts as editable and fails the checks,
  // which expect False. Xt stores this resource as its own Boolean type, hence the separate
  // variable.
  Boolean editable = True;
  XtVaGetValues(text, XmNeditable, &editable, nullptr);
  return editable;
}

// First draws a plain box widget, then a box root by hand, and finally rebuilds the root from its
// records to show that the work area and its child are restored with it.
TEST_F(BoxPlace, BoxRootWithItsWorkArea) {
  WidRec *widget = Place(WT_SELBOX, 10, 10, 150, 120);
  ASSERT_NE(nullptr, widget);
  EXPECT_EQ(WT_SELBOX, widget->Typ);
  ASSERT_TRUE(widget->Live && XmIsSelectionBox(widget->Live));
  EXPECT_TRUE(XtIsManaged(widget->Live));

  DispSetNewType(WT_FILECONT);
  ASSERT_EQ(1, DispSetCommand(MODE_NEW));
  Widget area = root->Self->Live;
  // The drag starts at x 170, to the right of the first box, so it begins on the free area of the
  // form. The stop halfway gives the drawing code a motion event before the one at the final
  // corner.
  quontest::PointerTo(area, 170, 20);
  quontest::ButtonDown(1);
  quontest::PointerTo(area, 280, 150);
  quontest::PointerTo(area, 390, 290);
  quontest::ButtonUp(1);
  CtRec *box = LastSub();
  ASSERT_NE(nullptr, box);
  WidRec *w = box->Self;
  ASSERT_EQ(WT_FILECONT, w->Typ);
  ASSERT_TRUE(w->Live && XmIsFileSelectionBox(w->Live));
  EXPECT_EQ(0, box->ShowFrame);
  EXPECT_FALSE(Editable(XmFileSelectionBoxGetChild(w->Live, XmDIALOG_TEXT)));
  /* The work area: the box's one sub-container, a hidden dynamic form. */
  ASSERT_NE(nullptr, box->Subs);
  EXPECT_EQ(nullptr, box->Subs->Next);
  CtRec *work = box->Subs;
  EXPECT_EQ(WT_DYNAMIC, work->Self->Typ);
  EXPECT_EQ(100, work->Self->Right);
  ASSERT_NE(nullptr, work->Self->Live);
  ASSERT_NE(nullptr, work->Frame);
  // The work area exists as a live widget from the start; hiding it means that its frame is not
  // managed.
  EXPECT_FALSE(XtIsManaged(work->Frame->Live));

  /* Shown and rebuilt: the work area comes back with its child. */
  WidRec *push = Put(work, W("inner", WT_PUSH));
  push->Left = 5;
  push->Top = 5;
  push->Right = 60;
  push->Bottom = 30;
  // Gives the button its defaults but sends no MSG_ADD_WIDGET for it, so the live widget checked
  // below has to come from rebuilding the box.
  ClassMessage(MSG_NEW, nullptr, push, nullptr);
  SetPayloadInt(w, FILEBOX_WORK_WORD, 1);
  // Destroys the frame and with it the box inside, while the records stay. The pump lets the
  // destruction finish before the same records are given new widgets.
  XtDestroyWidget(box->Frame->Live);
  quontest::Pump();
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, root->Self->Live, w, nullptr));
  EXPECT_TRUE(XtIsManaged(work->Frame->Live));
  ASSERT_NE(nullptr, push->Live);
  EXPECT_TRUE(XtIsManaged(push->Live));
  EXPECT_FALSE(Editable(XmFileSelectionBoxGetChild(w->Live, XmDIALOG_TEXT)));
}

TEST_F(BoxPlace, RootWithoutFrameWarns) {
  for (int typ : {WT_FILECONT, WT_SELCONT, WT_PROMPTCONT, WT_MESSAGECONT}) {
    SCOPED_TRACE(typ);
    CtRec *ct = Ct("lonely", typ, 0, 0, 200, 200);
    // The frame is freed and its pointer cleared before the container joins the form, so the
    // handler meets a root that has none and must refuse: it answers 0, warns once and creates no
    // widget.
    FreeWidget(ct->Frame);
    ct->Frame = nullptr;
    Sub(root, ct);
    quontest::WarningTrap trap;
    EXPECT_EQ(0, ClassMessage(MSG_ADD_WIDGET, root->Self->Live, ct->Self, nullptr));
    // The four types give the same text, "(filebox)" included, because the message comes from a
    // handler they share.
    EXPECT_EQ(1, trap.Count("ERROR IN MSG_ADD_WIDGET (filebox)"));
    EXPECT_EQ(nullptr, ct->Self->Live);
  }
}

}  // namespace
