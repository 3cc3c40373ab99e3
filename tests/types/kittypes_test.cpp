// The matrix, plot, tree-list and HTML-view types: their answers (by
// callback name where the type has call data of its own), MSG_NEW, copies,
// project-file keys, generated lines, previews and pages on the private
// Xvfb, and one of each placed with the pointer.
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "model/codewriter.h"
#include "model/destroy.h"
#include "model/fileops.h"
#include "model/prjfile.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "model/visitors.h"
#include "support/compile_c.h"
#include "support/files.h"
#include "types/listtree.h"
#include "types/matrix.h"
#include "types/payload.h"
#include "types/plot.h"
#include "types/static.h"
#include "types/typepage.h"
#include "types/xmhtml.h"
#include <Xbae/Matrix.h>
#include <Xm/ListTree.h>
#include <Xm/ToggleB.h>
#include <XmHTML/XmHTML.h>

#include <unistd.h>

#include <climits>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>

using namespace treetest;

namespace {

using quontest::Bytes;
using namespace quontest::prjbytes;
using quontest::ListAnswer;
using quontest::TextAnswer;

using quontest::Env;

// Asks for one entry of a table. The index goes in through count, and the handler stores its
// string through items, which points at a single XmString here. The same entry must also arrive as
// plain text in the message. An unanswered request gives a marker text, so the caller's comparison
// fails without touching an unset string. The XmString is freed here, after its text has been
// taken.
std::string Indexed(int msg, WidRec *w, int n, const char *cbName = nullptr) {
  MsgGuard m;
  if (cbName) m->cbName = DbgStrdup(cbName, "test", 0);
  XmString item = nullptr;
  m->items = &item;
  m->count = n;
  if (ClassMessage(msg, nullptr, w, m.get()) != 1) return "<unanswered>";
  std::string shown = XmStringPlainText(item);
  XmStringFree(item);
  EXPECT_EQ(shown, m->text ? m->text : "");
  return shown;
}

quontest::Bytes B(const std::string &s) { return quontest::Bytes(s.begin(), s.end()); }

// The pointer starts as null because XtVaGetValues leaves it untouched when a widget class has no
// such resource; the result is then null rather than garbage.
XtPointer UserData(Widget w) {
  XtPointer data = nullptr;
  XtVaGetValues(w, XmNuserData, &data, nullptr);
  return data;
}

/* ---- answers ------------------------------------------------------------- */

class KitAnswers : public quontest::TypeDialogTest {};

// Checks the answers that depend on the type alone. The matrix stands twice in the table so that
// two of its help entries, 1 and 25, are looked up.
TEST_F(KitAnswers, FixedTablesOfEachType) {
  struct Case {
    int typ;
    const char *className, *defaultCallback;
    int callbacks;
    const char *firstCallbacks; /* the first three */
    int helpFuncs;
    // Indexes start at 1, as the call data test shows, where index 5 of 5 members is answered.
    int helpIndex;
    const char *helpFunc;
  } cases[] = {
      {WT_MATRIX, "xbaeMatrix", "activateCallback", 14,
       "destroyCallback|helpCallback|defaultActionCallback", 63, 25,
       "XbaeMatrixGetRowUserData(Widget w, int row)"},
      {WT_MATRIX, "xbaeMatrix", "activateCallback", 14,
       "destroyCallback|helpCallback|defaultActionCallback", 63, 1,
       "XbaeMatrixAddColumns(Widget,int,String *,String *,short *,int *,uchar *,uchar *,Pixel "
       "*,int)"},
      {WT_PLOT, "sciPlot", "destroyCallback", 1, "destroyCallback", 21, 3,
       "SciPlotExportData(Widget widget, FILE *fd)"},
      {WT_LISTTREE, "listTree", "activateCallback", 6,
       "destroyCallback|helpCallback|activateCallback", 19, 10,
       "ListTreeiHighlightItem(Widget widget, ListTreeItem *item)"},
      {WT_XMHTML, "XmHtml", "activateCallback", 12,
       "destroyCallback|helpCallback|activateCallback", 19, 2,
       "XmHTMLAnchorScrollToId(Widget widget, int anchor_id)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.className);
    WidRec *w = Place("w", c.typ, 10, 10, 110, 60);
    ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
    // A message that means nothing to the type must be reported as not handled.
    EXPECT_EQ(0, ClassMessage(MSG_NONE, nullptr, w, MsgGuard().get()));
    EXPECT_EQ(c.className, TextAnswer(MSG_GET_CLASS_NAME, w));
    // A record with nothing but its type set must do for this question, so the handler can't rely
    // on payload or names.
    WidRec bare{};
    bare.Typ = c.typ;
    EXPECT_EQ(c.defaultCallback, TextAnswer(MSG_GET_DEFAULT_CALLBACK, &bare));
    std::string callbacks = ListAnswer(MSG_GET_CALLBACK_COUNT, MSG_GET_CALLBACKS, w);
    // The list comes back as the count, a colon and the entries joined by bars. The comparison
    // covers the count and the first entries; for the plot that is "1:destroyCallback", 1 + 1 + 15
    // = 17 characters.
    EXPECT_EQ(std::to_string(c.callbacks) + ":" + c.firstCallbacks,
              callbacks.substr(0, std::to_string(c.callbacks).size() + 1 + strlen(c.firstCallbacks)));
    std::string funcs = ListAnswer(MSG_GET_HELPFUNC_COUNT, MSG_GET_HELPFUNCS, w);
    // Compares the count with its colon, such as "63:". If the answer had no colon, find would
    // give npos, adding 1 would wrap to 0, and the empty prefix would fail the comparison.
    EXPECT_EQ(std::to_string(c.helpFuncs) + ":", funcs.substr(0, funcs.find(':') + 1));
    EXPECT_EQ(c.helpFunc, Indexed(MSG_GET_HELPFUNC, w, c.helpIndex));
  }
}

/* Call data by callback name, for a complete and for a bare record. */
TEST_F(KitAnswers, CallDataByCallback) {
  // One row per callback name. Names without a structure of their own, including the empty name
  // and an unknown one, are expected to fall back to XmAnyCallbackStruct with its two members,
  // reason and event.
  struct Case {
    int typ;
    const char *callback;
    const char *type;
    int members;
    // Counted from 1: in the fallback structure 1 is cbs->reason and 2 is cbs->event. Several rows
    // use the last member, for example 13 of 13, to catch an index that is off by one.
    int index;
    const char *access;
  } cases[] = {
      {WT_MATRIX, "resizeColumnCallback", "XbaeMatrixResizeColumnCallbackStruct", 5, 5,
       "cbs->column_widths"},
      {WT_MATRIX, "traverseCellCallback", "XbaeMatrixTraverseCellCallbackStruct", 13, 13,
       "cbs->qparam"},
      {WT_MATRIX, "enterCellCallback", "XbaeMatrixEnterCellCallbackStruct", 6, 4,
       "cbs->select_text"},
      {WT_MATRIX, "selectCellCallback", "XbaeMatrixSelectCellCallbackStruct", 8, 5,
       "cbs->selected_cells"},
      {WT_MATRIX, "modifyVerifyCallback", "XbaeMatrixModifyVerifyCallbackStruct", 5, 5,
       "cbs->prev_text"},
      {WT_MATRIX, "helpCallback", "XmAnyCallbackStruct", 2, 2, "cbs->event"},
      {WT_MATRIX, "", "XmAnyCallbackStruct", 2, 1, "cbs->reason"},
      {WT_MATRIX, "noSuchCallback", "XmAnyCallbackStruct", 2, 2, "cbs->event"},
      {WT_PLOT, "helpCallback", "XmAnyCallbackStruct", 2, 2, "cbs->event"},
      {WT_PLOT, "destroyCallback", "XmAnyCallbackStruct", 2, 1, "cbs->reason"},
      {WT_LISTTREE, "activateCallback", "ListTreeActivateStruct", 5, 4, "cbs->path"},
      {WT_LISTTREE, "highlightCallback", "ListTreeMultiReturnStruct", 2, 1, "cbs->items"},
      {WT_LISTTREE, "menuCallback", "ListTreeItemReturnStruct", 3, 3, "cbs->event"},
      {WT_LISTTREE, "destroyItemCallback", "ListTreeItemReturnStruct", 3, 2, "cbs->item"},
      {WT_LISTTREE, "destroyCallback", "XmAnyCallbackStruct", 2, 2, "cbs->event"},
      {WT_XMHTML, "anchorTrackCallback", "XmHTMLAnchorCallbackStruct", 11, 3, "cbs->url_type"},
      {WT_XMHTML, "documentCallback", "XmHTMLDocumentCallbackStruct", 8, 7, "cbs->pass_level"},
      {WT_XMHTML, "formCallback", "XmHTMLFormCallbackStruct", 8, 3, "cbs->action"},
      {WT_XMHTML, "imagemapCallback", "XmHTMLImagemapCallbackStruct", 7, 7, "cbs->map_contents"},
      {WT_XMHTML, "linkCallback", "XmHTMLLinkCallbackStruct", 4, 4, "cbs->num_link"},
      {WT_XMHTML, "armCallback", "XmAnyCallbackStruct", 2, 2, "cbs->event"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.typ) + " " + c.callback);
    WidRec *w = Place("w", c.typ, 10, 10, 110, 60);
    ClassMessage(MSG_NEW, nullptr, w, nullptr);
    // The type name must be the same for a fresh record without payload as for one set up by
    // MSG_NEW, since it follows from the type and the callback name.
    WidRec bare{};
    bare.Typ = c.typ;
    EXPECT_EQ(c.type, TextAnswer(MSG_GET_CBS_TYPE, w, c.callback));
    EXPECT_EQ(c.type, TextAnswer(MSG_GET_CBS_TYPE, &bare, c.callback));
    std::string members = ListAnswer(MSG_GET_CBS_MEMBER_COUNT, MSG_GET_CBS_MEMBERS, w, c.callback);
    // The member list starts with its count, so "13:" is cut off and compared without spelling out
    // the members.
    EXPECT_EQ(std::to_string(c.members) + ":", members.substr(0, members.find(':') + 1));
    EXPECT_EQ(c.access, Indexed(MSG_GET_CBS_MEMBER, w, c.index, c.callback));
  }
  /* the form's second member is the event, the highlight's first the items */
  WidRec html{};
  // These lists are compared by content, since a right count alone wouldn't show members in the
  // wrong order.
  html.Typ = WT_XMHTML;
  EXPECT_EQ(0u, ListAnswer(MSG_GET_CBS_MEMBER_COUNT, MSG_GET_CBS_MEMBERS, &html, "formCallback")
                    .find("8:int reason|XEvent *event|String action|"));
  WidRec tree{};
  tree.Typ = WT_LISTTREE;
  EXPECT_EQ("2:ListTreeItem **items|int count",
            ListAnswer(MSG_GET_CBS_MEMBER_COUNT, MSG_GET_CBS_MEMBERS, &tree, "highlightCallback"));
}

// Follows a record from creation to copy. MSG_NEW must supply the ID, the resource name and the
// default payload, and MSG_COPY_DATA must give the copy its own strings, so that either record can
// be freed without harm to the other.
TEST_F(KitAnswers, NewRecordsAndCopies) {
  // Placed without an ID, so that the ID checked in the loop has to come from MSG_NEW.
  WidRec *matrix = Place(nullptr, WT_MATRIX, 10, 10, 50, 50);
  WidRec *plot = Place(nullptr, WT_PLOT, 10, 10, 50, 50);
  WidRec *tree = Place(nullptr, WT_LISTTREE, 10, 10, 50, 50);
  WidRec *html = Place(nullptr, WT_XMHTML, 10, 10, 50, 50);
  for (WidRec *w : {matrix, plot, tree, html}) {
    ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
    EXPECT_EQ(1, w->Active);
    EXPECT_TRUE(w->ID && *w->ID);
  }
  // Each type puts its own stem before the number, and the first widget of a type gets 1.
  EXPECT_STREQ("Matrix1", matrix->ResName);
  EXPECT_STREQ("sciPlot1", plot->ResName);
  EXPECT_STREQ("listTree1", tree->ResName);
  EXPECT_STREQ("XmHtml1", html->ResName);
  // Defaults set by MSG_NEW. They differ from what loading gives when a key is missing: a new
  // matrix has 10 columns, a loaded one without the key has 1.
  EXPECT_EQ(10, PayloadInt(matrix, MATRIX_COLS_WORD));
  EXPECT_EQ(10, PayloadInt(matrix, MATRIX_ROWS_WORD));
  EXPECT_EQ(1, PayloadInt(matrix, MATRIX_RESI_WORD));
  for (int word : {PLOT_STITLE_WORD, PLOT_SXLABEL_WORD, PLOT_SYLABEL_WORD, PLOT_SLEGEND_WORD})
    EXPECT_EQ(1, PayloadInt(plot, word));
  EXPECT_EQ(1, PayloadInt(tree, LTREE_INCL_WORD));
  EXPECT_STREQ("text/html", PayloadText(html, XMHTML_MIMETYP_WORD));
  EXPECT_EQ(1, PayloadInt(html, XMHTML_USEI_WORD));
  EXPECT_EQ(0, PayloadInt(html, XMHTML_REWI_WORD));

  /* copies own their texts */
  SetPayloadText(plot, PLOT_TITLE_WORD, S("Title"));
  SetPayloadText(tree, LTREE_LEAF_WORD, S("/x/leaf.xpm"));
  SetPayloadText(html, XMHTML_SOURCE_WORD, S("page.html"));
  // Pairs a record with one of its text words. The HTML view is listed twice because it carries
  // two texts here, the source and the MIME type.
  struct Text {
    WidRec *w;
    int word;
  } texts[] = {{plot, PLOT_TITLE_WORD}, {tree, LTREE_LEAF_WORD}, {html, XMHTML_SOURCE_WORD},
               {html, XMHTML_MIMETYP_WORD}};
  for (const Text &t : texts) {
    // A fresh target with just its type set. The copy goes through the message's copy pointer
    // while the message itself is sent to the source record.
    WidRec copy{};
    copy.Typ = t.w->Typ;
    MsgGuard m;
    m->copy = &copy;
    ASSERT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, t.w, m.get()));
    EXPECT_STREQ(PayloadText(t.w, t.word), PayloadText(&copy, t.word));
    // On char pointers this compares addresses, where the line before compares contents. Equal
    // addresses would mean that freeing the copy takes the source's text away.
    EXPECT_NE(PayloadText(t.w, t.word), PayloadText(&copy, t.word));
    EXPECT_EQ(1, ClassMessage(MSG_FREE_DATA, nullptr, &copy, nullptr));
    // Freeing has to clear the word as well, so that freeing or reading the record again meets
    // null and not an old address.
    EXPECT_EQ(nullptr, PayloadText(&copy, t.word));
    // The source must still hold its text after the copy has been freed.
    EXPECT_TRUE(PayloadText(t.w, t.word) && *PayloadText(t.w, t.word));
  }
  // The matrix is checked apart from the others because the words tested here are numbers; there
  // is no text whose address could be compared.
  WidRec copy{};
  copy.Typ = WT_MATRIX;
  MsgGuard m;
  m->copy = &copy;
  ASSERT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, matrix, m.get()));
  EXPECT_EQ(10, PayloadInt(&copy, MATRIX_COLS_WORD));
}

/* ---- project-file keys --------------------------------------------------- */

class KitKeys : public quontest::TypeKeysTest {};

// Describes one type's part of a project file. The two lists run in parallel: absent[i] is what
// must be found after loading a file that lacks records[i].
struct KeyCase {
  int typ;
  const char *module;
  // The position of a record is also the payload word it loads into, because the missing-key test
  // reads word i after leaving out record i. A new key must therefore go in at the place of its
  // word.
  std::vector<Bytes> records;
  std::vector<int> absent; /* -1: a text, absent gives none; -2: not checked */
};

// The records also stand in the order in which the type writes them, as the round trip compares
// whole files byte by byte. For the matrix, leaving out record 0 must give 1 column, and leaving
// out record 2 must give a resize switch of 0.
std::vector<KeyCase> KeyCases() {
  return {
      {WT_MATRIX,
       "matrix",
       {Key("Matrix.Cols") + Int(3), Key("Matrix.Rows") + Int(4), Key("Matrix.Resi") + Int(1)},
       {1, 1, 0}},
      {WT_PLOT,
       "plot",
       {Key("Plot.STitle") + Int(0), Key("Plot.SXLabel") + Int(0), Key("Plot.SYLabel") + Int(0),
        Key("Plot.SLegend") + Int(0), Key("Plot.Title") + Text("T"), Key("Plot.XLabel") + Text("x"),
        Key("Plot.YLabel") + Text("y")},
       {1, 1, 1, 1, -1, -1, -1}},
      {WT_LISTTREE,
       "listtree",
       {Key("LTree.Branch") + Text("/p/b.xpm"), Key("LTree.BranchO") + Text("/p/bo.xpm"),
        Key("LTree.Leaf") + Text("/p/l.xpm"), Key("LTree.LeafO") + Text("/p/lo.xpm"),
        Key("LTree.Incl") + Int(0)},
       {-2, -1, -2, -1, 1}},
      {WT_XMHTML,
       "xmhtml",
       {Key("Html.MimeTyp") + Text("text/plain"), Key("Html.Source") + Text("/d/a.html"),
        Key("Html.ReWi") + Int(1), Key("Html.ReHi") + Int(1), Key("Html.Show") + Int(1),
        Key("Html.UseI") + Int(0)},
       {-1, -1, 0, 0, 0, 1}},
  };
}

// Strings the records together, leaving out the one at index skip. The default is a value that no
// index reaches, so without the argument nothing is left out.
Bytes Join(const std::vector<Bytes> &records, size_t skip = SIZE_MAX) {
  Bytes all;
  for (size_t i = 0; i < records.size(); i++)
    if (i != skip) all = all + records[i];
  return all;
}

// Runs two checks per type. Loading a complete file and saving it again must reproduce the same
// bytes; then the file is written once more for each key with that key missing, and the word it
// belongs to must hold its fallback value.
TEST_F(KitKeys, LoadSaveAndMissingKeys) {
  for (const KeyCase &c : KeyCases()) {
    SCOPED_TRACE(c.module);
    Bytes file = Header() + Join(c.records) + EndMark();
    ASSERT_TRUE(quontest::WriteBytes(path_, file));
    WidRec w{};
    w.Typ = c.typ;
    EXPECT_EQ(0, Load(&w));
    Save(&w);
    // Save writes to the path that was loaded, so this compares the type's own output with the
    // hand-made bytes, including key order and value encoding.
    EXPECT_EQ(file, quontest::ReadBytes(path_));
    ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
    for (size_t skip = 0; skip < c.records.size(); skip++) {
      SCOPED_TRACE(skip);
      ASSERT_TRUE(quontest::WriteBytes(path_, Header() + Join(c.records, skip) + EndMark()));
      WidRec part{};
      part.Typ = c.typ;
      // Words start at 0, so a fallback of 1 must have been set by loading and can't be left over
      // from the record.
      for (int i = 0; i < WID_PAYLOAD_WORDS; i++) SetPayloadInt(&part, i, 0);
      EXPECT_EQ(0, Load(&part));
      // The expected value also tells how to read the word: negative marks stand for texts, other
      // values are compared as integers.
      if (c.absent[skip] == -2) {
        /* the reader matches a key by its length: "LTree.Branch" finds
           "LTree.BranchO" when it is missing itself */
      } else if (c.absent[skip] < 0)
        EXPECT_EQ(nullptr, PayloadText(&part, static_cast<int>(skip)));
      else
        EXPECT_EQ(c.absent[skip], PayloadInt(&part, static_cast<int>(skip)));
      // Texts loaded for the keys that were present belong to this record and are freed before the
      // next round makes a new one.
      ClassMessage(MSG_FREE_DATA, nullptr, &part, nullptr);
    }
  }
}

// An empty text and no text are the same after a round trip: the empty title is saved, and loading
// gives null. Code that reads a plot's texts after loading must expect null.
TEST_F(KitKeys, EmptyPlotTextsLoadAsNone) {
  WidRec w{};
  w.Typ = WT_PLOT;
  SetPayloadText(&w, PLOT_TITLE_WORD, S(""));
  Save(&w);
  // The word is cleared along with the text, so the null found after loading can't be mistaken for
  // the old pointer.
  ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
  ASSERT_EQ(0, Load(&w));
  EXPECT_EQ(nullptr, PayloadText(&w, PLOT_TITLE_WORD));
  ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
}

/* ---- generated code ----------------------------------------------------- */

class KitCode : public ::testing::Test {
 protected:
  // Builds the smallest tree that the generator accepts here: a project, one dialog and the static
  // container "form1", whose name appears as the parent in the expected lines. The project is made
  // current last, when the tree is complete.
  void SetUp() override {
    prj = Prj();
    prj->Options->Lan = LAN_ANSI_C;
    dlg = Append(&prj->Dialogs, Dlg("Main"));
    root = Append(&dlg->Containers, Ct("form1"));
    root->Self->Typ = WT_STATIC;
    SetCurrentProject(prj);
  }
  void TearDown() override {
    // The current project is cleared before it is freed, so that the global never points at
    // released memory.
    SetCurrentProject(nullptr);
    FreeProject(prj);
  }
  // The resource name is overwritten after MSG_NEW, which would otherwise leave a numbered name
  // such as "Matrix1" in the generated create call. With this, variable and widget name both equal
  // id.
  WidRec *Add(const char *id, int typ) {
    WidRec *w = Put(root, W(id, typ));
    ClassMessage(MSG_NEW, nullptr, w, nullptr);
    DBG_REPLACE(&w->ResName, id);
    return w;
  }
  std::string Generate(WidRec *w) {
    return quontest::GeneratedLines(w, dlg);
  }
  // The project owns the tree; dlg and root point into it and are not freed on their own.
  PrjRec *prj;
  DlgRec *dlg;
  CtRec *root;
};

// Compares the generated lines of the four types, case by case, and then compiles them all
// together. The widgets stay in the root container, since the declarations for that compilation
// are made from its list.
TEST_F(KitCode, LinesOfEachCase) {
  std::vector<std::pair<WidRec *, std::string>> cases;
  // With default values the matrix still writes all three of its resources.
  WidRec *matrix = Add("mx", WT_MATRIX);
  cases.push_back({matrix,
                   "  XtSetArg(args[n], XmNallowColumnResize, TRUE); n++;\n"
                   "  XtSetArg(args[n], XmNcolumns, 10); n++;\n"
                   "  XtSetArg(args[n], XmNrows, 10); n++;\n"
                   "  mx = XtCreateWidget(\"mx\", xbaeMatrixWidgetClass, form1,  args, n);\n"
                   "  XtManageChild(mx);\n\n"});
  // The limit lies between -3 and 0: a negative column count writes no line and leaves the
  // widget's own default, while 0 rows is a value and is written. The resize switch is written in
  // both states.
  WidRec *negative = Add("neg", WT_MATRIX);
  SetPayloadInt(negative, MATRIX_COLS_WORD, -3);
  SetPayloadInt(negative, MATRIX_ROWS_WORD, 0);
  SetPayloadInt(negative, MATRIX_RESI_WORD, 0);
  cases.push_back({negative,
                   "  XtSetArg(args[n], XmNallowColumnResize, FALSE); n++;\n"
                   "  XtSetArg(args[n], XmNrows, 0); n++;\n"
                   "  neg = XtCreateWidget(\"neg\", xbaeMatrixWidgetClass, form1,  args, n);\n"
                   "  XtManageChild(neg);\n\n"});
  // A plot whose four switches are all on and whose texts are unset writes no arguments, because
  // on is the widget's default.
  cases.push_back({Add("pl", WT_PLOT),
                   "  pl = XtCreateWidget(\"pl\", sciplotWidgetClass, form1,  args, n);\n"
                   "  XtManageChild(pl);\n\n"});
  WidRec *plot = Add("pt", WT_PLOT);
  // Turning a switch off does produce a line. The title's quotes are escaped in the output, and
  // the unset X label leaves no trace.
  SetPayloadInt(plot, PLOT_SLEGEND_WORD, 0);
  SetPayloadText(plot, PLOT_TITLE_WORD, S("Flow \"in\""));
  SetPayloadText(plot, PLOT_YLABEL_WORD, S("l/s"));
  cases.push_back({plot,
                   "  XtSetArg(args[n], XtNshowLegend, FALSE); n++;\n"
                   "  XtSetArg(args[n], XtNplotTitle, \"Flow \\\"in\\\"\"); n++;\n"
                   "  XtSetArg(args[n], XtNyLabel, \"l/s\"); n++;\n"
                   "  pt = XtCreateWidget(\"pt\", sciplotWidgetClass, form1,  args, n);\n"
                   "  XtManageChild(pt);\n\n"});
  cases.push_back({Add("lt", WT_LISTTREE),
                   "\n"
                   "  lt = XmCreateScrolledListTree(form1, \"lt\", args, n);\n"
                   "  XtManageChild(lt);\n\n"});
  WidRec *leaf = Add("lf", WT_LISTTREE);
  // With the include switch at its default of 1 the picture is compiled in. The code refers to the
  // pixmap data by the file's base name, so /pics/leaf.xpm is expected to define an array called
  // leaf.
  SetPayloadText(leaf, LTREE_LEAF_WORD, S("/pics/leaf.xpm"));
  cases.push_back(
      {leaf,
       "  {\n"
       "    Pixmap LeafPixmap;\n"
       "\n"
       "    int status;            /* XPM return status              */\n\n"
       "    /* Create leaf pixmap */\n"
       "    status = XpmCreatePixmapFromData(XtDisplay(parent), "
       "RootWindowOfScreen(XtScreen(parent)), \n"
       "                                     leaf, &LeafPixmap, NULL, NULL);\n"
       "    if (status != XpmSuccess) LeafPixmap = (Pixmap) NULL;\n"
       "    if (!(LeafPixmap)) XtWarning(\"Unable to load leaf Pixmap: /pics/leaf.xpm\");\n"
       "    else {\n"
       "      XtSetArg(args[n], XtNleafPixmap, LeafPixmap ); n++;\n"
       "    }\n"
       "  }\n"
       "\n"
       "  lf = XmCreateScrolledListTree(form1, \"lf\", args, n);\n"
       "  XtManageChild(lf);\n\n"});
  WidRec *load = Add("ld", WT_LISTTREE);
  SetPayloadText(load, LTREE_BRANCHO_WORD, S("/pics/open.xpm"));
  // With the switch off the same kind of block calls QLoadXPM with the path at run time, and no
  // data array is needed.
  SetPayloadInt(load, LTREE_INCL_WORD, 0);
  cases.push_back(
      {load,
       "  {\n"
       "    Pixmap BranchOpenPixmap;\n"
       "\n"
       "    BranchOpenPixmap  = QLoadXPM(parent,\"/pics/open.xpm\");\n"
       "\n"
       "    if (!(BranchOpenPixmap)) XtWarning(\"Unable to load branchOpen Pixmap: "
       "/pics/open.xpm\");\n"
       "    else {\n"
       "      XtSetArg(args[n], XtNbranchOpenPixmap, BranchOpenPixmap ); n++;\n"
       "    }\n"
       "  }\n"
       "\n"
       "  ld = XmCreateScrolledListTree(form1, \"ld\", args, n);\n"
       "  XtManageChild(ld);\n\n"});
  WidRec *html = Add("hv", WT_XMHTML);
  // An absolute source adds the QEnterPathOf call, which the bare file name in the next case
  // doesn't get. The activate callback is there because its switch is on by default.
  SetPayloadText(html, XMHTML_SOURCE_WORD, S("/docs/a.html"));
  SetPayloadInt(html, XMHTML_REWI_WORD, 1);
  cases.push_back(
      {html,
       "  XtSetArg(args[n], XmNresizeWidth, TRUE); n++;\n"
       "  \n  /* LOAD FILE */\n"
       "  {\n"
       "    int errno;\n    char *value;\n\n"
       "    value = QHtmlLoadFile(\"/docs/a.html\", &errno);\n"
       "    if (value){\n"
       "      QEnterPathOf(\"/docs/a.html\");\n"
       "      XtSetArg(args[n], XmNvalue, value); n++;\n"
       "    }\n"
       "  }\n"
       "  XtSetArg(args[n], XmNimageProc, QHtmlImageProc); n++;\n"
       "  hv = XmCreateHTML(form1, \"hv\", args, n);\n"
       "  XtManageChild(hv);\n\n"
       "  XtAddCallback(hv, XmNactivateCallback,  (XtCallbackProc) QHtmlActivateCallback, "
       "(XtPointer)NULL);\n"});
  WidRec *plain = Add("hp", WT_XMHTML);
  SetPayloadText(plain, XMHTML_SOURCE_WORD, S("a.html"));
  SetPayloadInt(plain, XMHTML_USEI_WORD, 0);
  // The show switch has no effect on the generated lines: the output differs from the case above
  // by the missing resize line, path call and callback, which follow from the other settings.
  SetPayloadInt(plain, XMHTML_SHOW_WORD, 1);
  cases.push_back({plain,
                   "  \n  /* LOAD FILE */\n"
                   "  {\n"
                   "    int errno;\n    char *value;\n\n"
                   "    value = QHtmlLoadFile(\"a.html\", &errno);\n"
                   "    if (value){\n"
                   "      XtSetArg(args[n], XmNvalue, value); n++;\n"
                   "    }\n"
                   "  }\n"
                   "  XtSetArg(args[n], XmNimageProc, QHtmlImageProc); n++;\n"
                   "  hp = XmCreateHTML(form1, \"hp\", args, n);\n"
                   "  XtManageChild(hp);\n\n"});
  WidRec *empty = Add("he", WT_XMHTML);
  // An empty source counts as no source, so the whole loading block is left out while the image
  // procedure and the callback remain.
  SetPayloadText(empty, XMHTML_SOURCE_WORD, S(""));
  cases.push_back({empty,
                   "  XtSetArg(args[n], XmNimageProc, QHtmlImageProc); n++;\n"
                   "  he = XmCreateHTML(form1, \"he\", args, n);\n"
                   "  XtManageChild(he);\n\n"
                   "  XtAddCallback(he, XmNactivateCallback,  (XtCallbackProc) "
                   "QHtmlActivateCallback, (XtPointer)NULL);\n"});
  std::string all;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.first->ID);
    std::string code = Generate(c.first);
    EXPECT_EQ(c.second, code);
    // Each block gets its own n = 0, as the snippets append to one shared args array and would
    // otherwise carry arguments over into the next widget.
    all += "  n = 0;\n" + code;
  }

  /* The lines compile against the headers a generated program includes,
     with pixmap data named after the included file. */
  std::string c =
      "#include <Xm/XmAll.h>\n#include <X11/xpm.h>\n#include <Xm/XQuon.h>\n"
      "#include <Xm/Matrix.h>\n#include <Xm/SciPlot.h>\n#include <Xm/ListTree.h>\n"
      "#include <Xm/XmHtml.h>\n"
      "static char *leaf[] = {\"1 1 1 1\", \"a c red\", \"a\"};\n"
      "Widget form1";
  // Declares one variable per widget in the container, named by ID, so the list reads "Widget
  // form1, mx, neg" and so on. A case added above is declared here without further work.
  for (WidRec *w = root->Widgets; w; w = w->Next) c += std::string(", ") + w->ID;
  // The function's parameter has to be called parent, because the pixmap blocks use that name for
  // the display and the screen.
  c += ";\nvoid create(Widget parent) {\n  Arg args[64];\n  Cardinal n = 0;\n" + all +
       "  (void)args; (void)n;\n}\n";
  const std::string src = Env("QUON_SOURCE_DIR", ".");
  /* (as C++, string literals pass for the toolkit's String) */
  for (const char *std : {"-std=gnu17", "-xc++"})
    EXPECT_EQ(0, quontest::CompileC(c, {std, "-Wall", "-Werror", "-Wno-write-strings",
                                        "-I" + src + "/runtime/include",
                                        "-I" + src + "/runtime/kit",
                                        "-I" + src + "/widgets/include"}))
        << std << "\n"
        << c;
}

/* One include line per distinct file, only for pictures compiled in. */
TEST_F(KitCode, IncludePassNamesEachFileOnce) {
  // This widget names the same file for two pictures and another for a third. Two lines are
  // expected from three names, in the order in which the files first appear.
  WidRec *a = Add("a", WT_LISTTREE);
  SetPayloadText(a, LTREE_BRANCH_WORD, S("/p/same.xpm"));
  SetPayloadText(a, LTREE_LEAF_WORD, S("/p/same.xpm"));
  SetPayloadText(a, LTREE_LEAFO_WORD, S("/p/other.xpm"));
  WidRec *b = Add("b", WT_LISTTREE);
  SetPayloadText(b, LTREE_BRANCH_WORD, S("/p/loaded.xpm"));
  // Loaded at run time, so its file must not be included even though it has a name.
  SetPayloadInt(b, LTREE_INCL_WORD, 0);
  std::string out = quontest::Written([&](FILE *f) { WritePixmapIncludes(prj, f); });
  EXPECT_EQ("#include \"/p/same.xpm\"\n#include \"/p/other.xpm\"\n", out);
}

/* ---- previews and pages ---------------------------------------------- */

class KitPreviews : public quontest::TypeDialogTest {
 protected:
  // The purpose is global state that the page tests set; it is put back to 0 before the base class
  // takes the dialog down, so the next test doesn't inherit it.
  void TearDown() override {
    DispSetPurpose(0);
    TypeDialogTest::TearDown();
  }
  // Gives a record with its defaults filled in and a rectangle of 200 by 150. No widget exists
  // yet; the tests send the message that builds the preview.
  WidRec *New(int typ) {
    WidRec *w = Place("w", typ, 10, 10, 210, 160);
    EXPECT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
    return w;
  }
  static int Count(Widget w, const char *resource) {
    int n = 0;
    XtVaGetValues(w, resource, &n, nullptr);
    return n;
  }
};

// Compares the two ways of building a preview and then edits through the page. MSG_CREATE_WIDGET
// ignores the record's 3 by 4 and shows the standard 10 by 10, whereas MSG_ADD_WIDGET uses the
// values from the record.
TEST_F(KitPreviews, MatrixPreviews) {
  WidRec *w = New(WT_MATRIX);
  SetPayloadInt(w, MATRIX_COLS_WORD, 3);
  SetPayloadInt(w, MATRIX_ROWS_WORD, 4);
  ASSERT_EQ(1, ClassMessage(MSG_CREATE_WIDGET, form_, w, nullptr));
  EXPECT_EQ(w->Live, w->Outer);
  EXPECT_EQ(10, XbaeMatrixNumColumns(w->Live));
  EXPECT_EQ(10, XbaeMatrixNumRows(w->Live));
  EXPECT_EQ(w, UserData(w->Live));
  // Destroyed by hand before the next message, which overwrites Live and would leave the old
  // widget without an owner.
  XtDestroyWidget(w->Live);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  EXPECT_EQ(3, XbaeMatrixNumColumns(w->Live));
  EXPECT_EQ(4, XbaeMatrixNumRows(w->Live));
  Widget clip = nullptr;
  XtVaGetValues(w->Live, XmNclipWindow, &clip, nullptr);
  ASSERT_NE(nullptr, clip);
  // The clip window is a widget of its own inside the matrix, so it must carry the record as well
  // if a lookup starts from it.
  EXPECT_EQ(w, UserData(clip));
  // The message leaves the new widget unmanaged; managing it is up to the caller.
  EXPECT_FALSE(XtIsManaged(w->Live));
  /* OK applies only the resize switch */
  quontest::TypePage page(form_);
  // Set before the page opens, so that it is filled from the existing record and shows 3 columns
  // and not the default.
  DispSetPurpose(PURPOSE_EDIT);
  ASSERT_EQ(1, page.Open(w));
  EXPECT_EQ("3", page.Text(page.rec.PageFields[0]));
  EXPECT_TRUE(XmToggleButtonGetState(page.rec.PageToggle));
  page.SetText(page.rec.PageFields[0], "7");
  XmToggleButtonSetState(page.rec.PageToggle, False, False);
  page.Apply(w, w->Live);
  EXPECT_EQ(7, PayloadInt(w, MATRIX_COLS_WORD));
  EXPECT_EQ(0, PayloadInt(w, MATRIX_RESI_WORD));
  // Apply stores the new count of 7 in the record, but the live matrix keeps its 3 columns until
  // it is rebuilt. The resize switch, checked next, reaches the widget at once.
  EXPECT_EQ(3, XbaeMatrixNumColumns(w->Live));
  EXPECT_EQ(0, quontest::GetIntResource(w->Live, XmNallowColumnResize, sizeof(Boolean)));
  XtDestroyWidget(w->Live);

  /* counts Xbae cannot hold do not end the builder */
  const int counts[][2] = {{-5, 2}, {INT_MAX, 2}, {2, INT_MAX}};
  // Covers a negative count and the largest int in both directions. The preview is cut to
  // MATRIX_PREVIEW_LIMIT; the message must still answer 1 and leave a live widget behind.
  for (const auto &c : counts) {
    SetPayloadInt(w, MATRIX_COLS_WORD, c[0]);
    SetPayloadInt(w, MATRIX_ROWS_WORD, c[1]);
    quontest::WarningTrap warnings;
    ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
    EXPECT_LE(XbaeMatrixNumColumns(w->Live), MATRIX_PREVIEW_LIMIT);
    EXPECT_LE(XbaeMatrixNumRows(w->Live), MATRIX_PREVIEW_LIMIT);
    XtDestroyWidget(w->Live);
  }
}

TEST_F(KitPreviews, MatrixPageForANewWidget) {
  // MSG_NEW isn't sent here, so the values the page shows can't come from a record that was
  // already filled in.
  WidRec *w = Place(nullptr, WT_MATRIX, 10, 10, 210, 160);
  quontest::TypePage page(form_);
  DispSetPurpose(PURPOSE_NEW);
  ASSERT_EQ(1, page.Open(w));
  EXPECT_EQ("10", page.Text(page.rec.PageFields[0]));
  EXPECT_EQ("10", page.Text(page.rec.PageFields[1]));
  // The page starts with the toggle off, unlike MSG_NEW, which turns the resize switch on. The
  // untouched toggle is why the record holds 0 after Apply.
  EXPECT_FALSE(XmToggleButtonGetState(page.rec.PageToggle));
  EXPECT_EQ("Matrix1", page.Text(page.rec.ResNameField));
  /* the fields take a sign and digits only */
  page.SetText(page.rec.PageFields[1], "-12");
  EXPECT_EQ("-12", page.Text(page.rec.PageFields[1]));
  Widget cols = page.rec.PageFields[0];
  // The field may be either of Motif's two text widgets, and each has its own insert call.
  // Position 2 is behind the "10", so a letter that got through would show as "10x".
  if (XmIsTextField(cols))
    XmTextFieldInsert(cols, 2, const_cast<char *>("x"));
  else
    XmTextInsert(cols, 2, const_cast<char *>("x"));
  EXPECT_EQ("10", page.Text(page.rec.PageFields[0]));
  // No live widget is given, so Apply has to work on the record alone. The value -12 is stored as
  // typed; cutting it to a range is left to the preview.
  page.Apply(w, nullptr);
  EXPECT_EQ(0, PayloadInt(w, MATRIX_RESI_WORD));
  EXPECT_EQ(-12, PayloadInt(w, MATRIX_ROWS_WORD));
}

// Checks the drawn result and not just the resources: the plot has to paint its background, which
// happens when its window is exposed and not when the widget is created.
TEST_F(KitPreviews, PlotPreviewIsWhiteAfterExposure) {
  WidRec *w = New(WT_PLOT);
  SetPayloadText(w, PLOT_TITLE_WORD, S("Flow"));
  SetPayloadInt(w, PLOT_SLEGEND_WORD, 0);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  // Outer stays null for a plot, unlike the matrix and HTML previews where it equals Live. Code
  // that needs the outermost widget has to allow for that.
  EXPECT_EQ(nullptr, w->Outer);
  EXPECT_EQ(0, quontest::GetIntResource(w->Live, "showLegend", sizeof(Boolean)));
  EXPECT_EQ(1, quontest::GetIntResource(w->Live, "showTitle", sizeof(Boolean)));
  XtManageChild(w->Live);
  Display *dpy = XtDisplay(w->Live);
  XRaiseWindow(dpy, XtWindow(top_)); /* pixels are read back from the window */
  XColor white, exact;
  XAllocNamedColor(dpy, DefaultColormapOfScreen(XtScreen(w->Live)), "white", &white, &exact);
  // Reads a single pixel near the top left corner. The image is released on each call, since the
  // function is polled repeatedly while waiting.
  auto corner = [&] {
    XImage *image = XGetImage(dpy, XtWindow(w->Live), 2, 2, 1, 1, AllPlanes, ZPixmap);
    unsigned long p = image ? XGetPixel(image, 0, 0) : 0;
    if (image) XDestroyImage(image);
    return p;
  };
  // Drawing depends on events, so they are processed until the colour appears. The realized test
  // must come first, as there is no window to read from before that.
  EXPECT_TRUE(quontest::PumpUntil([&] { return XtIsRealized(w->Live) && corner() == white.pixel; }));
}

/* Pictures are loaded at every rebuild; a file that cannot be read adds
   none. */
TEST_F(KitPreviews, ListTreeInItsScrolledWindow) {
  quontest::TempDir dir("quon-kitpics");
  std::string xpm = dir.File("leaf.xpm");
  ASSERT_TRUE(quontest::WriteBytes(
      xpm, B(std::string("/* XPM */\nstatic char *leaf[] = {\"2 2 1 1\", \"a c "
                                       "red\", \"aa\", \"aa\"};\n"))));
  WidRec *w = New(WT_LISTTREE);
  SetPayloadText(w, LTREE_LEAF_WORD, S(xpm.c_str()));
  // One readable picture and one missing file are used together, to show that a failed load
  // doesn't stop the widget or the other picture.
  SetPayloadText(w, LTREE_BRANCH_WORD, S(dir.File("missing.xpm").c_str()));
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  ASSERT_NE(nullptr, w->Outer);
  // The tree sits two levels below its wrapper, with the scrolled window's clip widget in between.
  // Outer is the scrolled window, the one to place or destroy; Live is the tree itself.
  EXPECT_EQ(XtParent(XtParent(w->Live)), w->Outer);
  EXPECT_STREQ("listTreeSW", XtName(w->Outer));
  EXPECT_STREQ("listTree", XtName(w->Live));
  EXPECT_EQ(w, UserData(w->Live));
  Pixmap leaf = 0, branch = 0;
  XtVaGetValues(w->Live, XtNleafPixmap, &leaf, XtNbranchPixmap, &branch, nullptr);
  EXPECT_NE(0u, leaf);
  // For the missing file the resource keeps its unspecified value, which is not 0, so a test
  // against 0 would take it for a picture.
  EXPECT_EQ(XmUNSPECIFIED_PIXMAP, branch);
  // Destroying the wrapper takes the tree with it; destroying Live alone would leave the scrolled
  // window behind.
  XtDestroyWidget(w->Outer);
  // The plain create message doesn't load pictures, although the record still names the file.
  ASSERT_EQ(1, ClassMessage(MSG_CREATE_WIDGET, form_, w, nullptr));
  EXPECT_STREQ("listTreeSW", XtName(w->Outer));
  XtVaGetValues(w->Live, XtNleafPixmap, &leaf, nullptr);
  EXPECT_EQ(XmUNSPECIFIED_PIXMAP, leaf);
}

/* "Show" reads the document, whose relative picture is found beside it,
   and leaves the builder's working directory alone. */
TEST_F(KitPreviews, HtmlPreviewShowsTheDocument) {
  quontest::TempDir dir("quon-kithtml");
  ASSERT_TRUE(quontest::WriteBytes(
      dir.File("dot.xpm"), B(std::string("/* XPM */\nstatic char *dot[] = {\"4 4 1 "
                                                       "1\", \"a c blue\", \"aaaa\", \"aaaa\", "
                                                       "\"aaaa\", \"aaaa\"};\n"))));
  std::string page = dir.File("page.html");
  ASSERT_TRUE(quontest::WriteBytes(
      page, B(std::string("<html><body><p>Hello</p><img src=\"dot.xpm\" "
                                        "width=4 height=4></body></html>\n"))));
  char before[4096];
  // Noted before a preview is built, to compare with the directory after the document has been
  // shown.
  ASSERT_NE(nullptr, getcwd(before, sizeof before));
  WidRec *w = New(WT_XMHTML);
  SetPayloadText(w, XMHTML_SOURCE_WORD, S(page.c_str()));
  {
    // The trap covers just the creation, where the view has no usable size yet and this warning
    // could appear.
    quontest::WarningTrap warnings;
    ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
    EXPECT_EQ(0, warnings.Count("XmHTMLWidget: Workarea is not valid"));
  }
  // The show switch is still off, so the source is named in the record but must not be read. Null
  // and an empty string both count as no document.
  String shown = XmHTMLTextGetSource(w->Live);
  EXPECT_TRUE(shown == nullptr || *shown == '\0');
  Widget work = nullptr;
  XtVaGetValues(w->Live, XmNworkWindow, &work, nullptr);
  ASSERT_NE(nullptr, work);
  // The work window is a child of its own, and like the matrix's clip window it must lead back to
  // the record.
  EXPECT_EQ(w, UserData(work));
  EXPECT_EQ(w->Live, w->Outer);
  XtDestroyWidget(w->Live);

  SetPayloadInt(w, XMHTML_SHOW_WORD, 1);
  SetPayloadInt(w, XMHTML_REWI_WORD, 1);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  shown = XmHTMLTextGetSource(w->Live);
  ASSERT_NE(nullptr, shown);
  EXPECT_NE(nullptr, strstr(shown, "Hello"));
  EXPECT_EQ(1, quontest::GetIntResource(w->Live, XmNresizeWidth, sizeof(Boolean)));
  char after[4096];
  ASSERT_NE(nullptr, getcwd(after, sizeof after));
  EXPECT_STREQ(before, after);
  /* the picture beside the document is shown (at a fixed width) */
  XtDestroyWidget(w->Live);
  SetPayloadInt(w, XMHTML_REWI_WORD, 0);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
  XtManageChild(w->Live);
  Display *dpy = XtDisplay(w->Live);
  XRaiseWindow(dpy, XtWindow(top_)); /* pixels are read back from the window */
  XColor blue, exact;
  XAllocNamedColor(dpy, DefaultColormapOfScreen(XtScreen(w->Live)), "blue", &blue, &exact);
  // Looks for one blue pixel in the whole work window, which proves that the picture was found and
  // drawn, as nothing else in the page is blue. The lambda holds work by reference, so it sees the
  // widget fetched after its definition.
  auto hasBlue = [&] {
    if (!XtIsRealized(work)) return false;
    XWindowAttributes a;
    // The size is asked for on every try because the image request must stay within the window,
    // and the window may be resized while events are handled.
    XGetWindowAttributes(dpy, XtWindow(work), &a);
    XImage *image = XGetImage(dpy, XtWindow(work), 0, 0, static_cast<unsigned>(a.width),
                              static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
    if (!image) return false;
    bool found = false;
    for (int y = 0; y < a.height && !found; y++)
      for (int x = 0; x < a.width && !found; x++) found = XGetPixel(image, x, y) == blue.pixel;
    XDestroyImage(image);
    return found;
  };
  // Has to come before the wait: work still points into the view that was destroyed above.
  XtVaGetValues(w->Live, XmNworkWindow, &work, nullptr);
  EXPECT_TRUE(quontest::PumpUntil(hasBlue));
}

TEST_F(KitPreviews, HtmlPageForANewWidgetAndApply) {
  // As with the matrix page, the record has not been through MSG_NEW, so what the page shows are
  // its own starting values.
  WidRec *w = Place(nullptr, WT_XMHTML, 10, 10, 210, 160);
  quontest::TypePage page(form_);
  DispSetPurpose(PURPOSE_NEW);
  ASSERT_EQ(1, page.Open(w));
  EXPECT_EQ("", page.Text(page.rec.PageFields[1]));
  EXPECT_TRUE(XmToggleButtonGetState(page.rec.PageFlags[1]));
  EXPECT_FALSE(XmToggleButtonGetState(page.rec.PageFlags[0]));
  // The live view is created after the page is open, so Apply has an existing widget to change.
  ASSERT_EQ(1, ClassMessage(MSG_CREATE_WIDGET, form_, w, nullptr));
  // Set without notifying, so the change can take effect through Apply alone. It must then show in
  // both places: as 1 in the record and as XmNresizeWidth on the live view.
  XmToggleButtonSetState(page.rec.PageFlags[2], True, False);
  page.Apply(w, w->Live);
  // The field left blank is stored as an empty string and not as null or "text/html", the default
  // that MSG_NEW would have given.
  EXPECT_STREQ("", PayloadText(w, XMHTML_MIMETYP_WORD));
  EXPECT_EQ(1, PayloadInt(w, XMHTML_USEI_WORD));
  EXPECT_EQ(1, PayloadInt(w, XMHTML_REWI_WORD));
  EXPECT_EQ(1, quontest::GetIntResource(w->Live, XmNresizeWidth, sizeof(Boolean)));
}

/* ---- placed with the pointer ---------------------------------------------- */

class KitPlacing : public quontest::PlaceTest {};

// Places one widget of each type by dragging out a rectangle. The four areas don't overlap, so no
// drag starts on a widget placed earlier.
TEST_F(KitPlacing, OneOfEachTypeWithThePointer) {
  struct Case {
    int typ;
    int x1, y1, x2, y2;
    const char *resName;
  } cases[] = {{WT_MATRIX, 20, 20, 180, 120, "Matrix1"},
               {WT_PLOT, 200, 20, 380, 120, "sciPlot1"},
               {WT_LISTTREE, 20, 140, 180, 280, "listTree1"},
               {WT_XMHTML, 200, 140, 380, 280, "XmHtml1"}};
  std::vector<WidRec *> placed;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.resName);
    WidRec *w = Place(c.typ, c.x1, c.y1, c.x2, c.y2);
    ASSERT_NE(nullptr, w);
    ASSERT_EQ(c.typ, w->Typ);
    EXPECT_STREQ(c.resName, w->ResName);
    ASSERT_NE(nullptr, w->Live);
    /* (the system's SciPlot is a Core widget: it has no userData; the
       designer finds its record all the same) */
    if (c.typ != WT_PLOT) {
      EXPECT_EQ(w, UserData(w->Live));
    }
    placed.push_back(w);
    // The corner where the drag began becomes the widget's position, without being moved or
    // rounded.
    EXPECT_EQ(c.x1, w->Left);
    EXPECT_EQ(c.y1, w->Top);
  }
  /* The pointer entering each finds its record. */
  for (WidRec *w : placed) {
    // Coordinates 5,5 lie inside the widget. The leave event is sent before the next widget is
    // entered, as the real pointer would do.
    DispDispatch(w->Live, 5, 5, 0, DISP_ENTER);
    EXPECT_EQ(w, DispState()->pointerWidget) << w->ResName;
    DispDispatch(w->Live, 5, 5, 0, DISP_LEAVE);
  }
}

}  // namespace
