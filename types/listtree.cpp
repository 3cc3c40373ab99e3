/*
 * Implements the tree-list type: a record carrying four picture file names and a flag that says
 * whether the generated code compiles them in. ListtreeClassMessage first offers a message to the
 * call-data answers and hands what they leave to ExtraDispatch with the handlers in kHandlers. The
 * payload is the shared state: New fills it, SetData overwrites it from the attribute page,
 * AddFull loads the preview's pictures from it and Generate writes code from it. An index from 0
 * to 3 means the same picture in kPictures, kPictureTops and PageFields, so their orders must
 * agree.
 */
#include "types/listtree.h"

#include "types/host.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/formrows.h"
#include "model/codewriter.h"
#include "model/resources.h"
#include "types/extrakit.h"
#include "types/manager.h"
#include "types/pagekit.h"
#include "types/typekit.h"
#include "types/typetable.h"
#include <Xm/ListTree.h>
#include <Xm/ScrolledW.h>
#include <Xm/XQuon.h>

#include <vector>

#define AT __FILE__, __LINE__

namespace {

/* Every key is optional; a record without "LTree.Incl" compiles its
   pictures in. */
const PayloadField kListtreeFields[] = {
    {"LTree.Branch", LTREE_BRANCH_WORD, PAYLOAD_TEXT},
    {"LTree.BranchO", LTREE_BRANCHO_WORD, PAYLOAD_TEXT},
    {"LTree.Leaf", LTREE_LEAF_WORD, PAYLOAD_TEXT},
    {"LTree.LeafO", LTREE_LEAFO_WORD, PAYLOAD_TEXT},
    {"LTree.Incl", LTREE_INCL_WORD, PAYLOAD_FLAG, 1},
};

// kTables gives the length of this array as a literal 6, so adding or removing a name means
// changing that number too.
const char *const kCallbacks[] = {"destroyCallback",     "helpCallback",      "activateCallback",
                                  "destroyItemCallback", "highlightCallback", "menuCallback"};

// The last entry is one string made of two adjacent literals, which makes 19 entries, the count
// given in kTables. A comma between the two halves would turn it into 20.
const char *const kHelpFuncs[] = {
    "ListTreeAdd(Widget widget, ListTreeItem *parent, char *text)",
    "ListTreeAdd(Widget widget, ListTreeItem *parent, char *text, ListTreeItemType type)",
    "ListTreeAddBranch(Widget widget, ListTreeItem *parent, char *text)",
    "ListTreeAddLeaf(Widget widget, ListTreeItem *parent, char *text)",
    "ListTreeDelete(Widget widget, ListTreeItem *item)",
    "ListTreeDeleteChildren(Widget widget, ListTreeItem *item)",
    "ListTreeFindSiblingName(Widget widget, ListTreeItem *item, char *name)",
    "ListTreeFindChildrenName(Widget widget, ListTreeItem *item, char *name)",
    "ListTreeFirstItem(Widget widget)",
    "ListTreeiHighlightItem(Widget widget, ListTreeItem *item)",
    "ListTreeOrderChildren(Widget widget, ListTreeItem *item)",
    "ListTreeOrderSiblings(Widget widget, ListTreeItem *item)",
    "ListTreeRefresh(Widget widget)",
    "ListTreeRefreshOff(Widget widget)",
    "ListTreeRefreshOn(Widget widget)",
    "ListTreeRenameItem(Widget widget, ListTreeItem *item, char *text)",
    "ListTreeReparent(Widget widget, ListTreeItem *item, ListTreeItem *newparent)",
    "ListTreeReparentChildren(Widget widget, ListTreeItem *item, ListTreeItem *newparent)",
    "ListTreeSetItemPixmaps(Widget widget, ListTreeItem *item, Pixmap openPixmap, "
    "Pixmap closedPixmap)"};

const ExtraTables kTables = {kCallbacks, 6, "XmAnyCallbackStruct", "activateCallback", nullptr,
                             nullptr,    0, kHelpFuncs,            19};

// Built on the first call and then shared by reference. destroyCallback and helpCallback have no
// entry here, although kCallbacks lists them.
const std::vector<ExtraCallData> &CallDataTable() {
  static const std::vector<ExtraCallData> table = {
      {"activateCallback",
       "ListTreeActivateStruct",
       {"int reason", "ListTreeItem *item", "Boolean open", "ListTreeItem **path", "int count"}},
      {"destroyItemCallback",
       "ListTreeItemReturnStruct",
       {"int reason", "ListTreeItem *item", "XEvent *event"}},
      {"menuCallback",
       "ListTreeItemReturnStruct",
       {"int reason", "ListTreeItem *item", "XEvent *event"}},
      {"highlightCallback", "ListTreeMultiReturnStruct", {"ListTreeItem **items", "int count"}},
  };
  return table;
}

/* The four pictures in the order of the payload, the page and the code:
   payload word, live resource, page button label, and the names and
   texts of the generated code. */
struct Picture {
  int word;
  const char *resource;
  int label;
  const char *variable;
  // Ends up in the comment ManagerGenIncludedPixmaps writes above a compiled-in picture.
  const char *comment;
  // A format string with exactly two %s, filled in this order: the cast from NameCast and the
  // escaped file name. GeneratePictures passes both, so a changed line must keep the pair.
  const char *loadLine;
  const char *warning;
  // The resource's name as source text for the generated XtSetArg, whereas `resource` is the value
  // AddFull passes to the live widget.
  const char *generated;
};
const Picture kPictures[4] = {
    {LTREE_BRANCH_WORD, XtNbranchPixmap, LTREE_BRANCH, "BranchPixmap", "branch",
     "    BranchPixmap      = QLoadXPM(parent,%s\"%s\");\n", "branch", "XtNbranchPixmap"},
    {LTREE_BRANCHO_WORD, XtNbranchOpenPixmap, LTREE_OPEN_BRANCH, "BranchOpenPixmap",
     "branch open", "    BranchOpenPixmap  = QLoadXPM(parent,%s\"%s\");\n", "branchOpen",
     "XtNbranchOpenPixmap"},
    {LTREE_LEAF_WORD, XtNleafPixmap, LTREE_LEAF, "LeafPixmap", "leaf",
     "    LeafPixmap        = QLoadXPM(parent,%s\"%s\");\n", "leaf", "XtNleafPixmap"},
    {LTREE_LEAFO_WORD, XtNleafOpenPixmap, LTREE_LEAF_OPEN, "LeafOpenPixmap", "leaf open",
     "    LeafOpenPixmap    = QLoadXPM(parent,%s\"%s\");\n", "leaf open", "XtNleafOpenPixmap"},
};
// The button of a row runs from its top to top + 2, so tops two apart put the rows directly below
// each other: 9 to 11, then 11 to 13.
const int kPictureTops[4] = {9, 11, 13, 15};

/* The chooser of the page's pictures warns about nothing. */
const ExtraChooserKind kChooser = {"Load_Pixmap", "ListTreeDir", false, LOAD_PIX};

// The index is not checked and must be 0 to 3. The name may be unset, which is why the loading and
// generating code asks TypeTextSet first.
const char *File(const WidRec *w, int i) { return PayloadText(w, kPictures[i].word); }

int New(WidRec *w) {
  TypeNameRecord(w, "listTree");
  // A new record starts with the pictures compiled in, the same value a loaded record gets when
  // its file has no "LTree.Incl".
  SetPayloadInt(w, LTREE_INCL_WORD, 1);
  for (const Picture &p : kPictures) SetPayloadText(w, p.word, nullptr);
  return 1;
}

/* The pictures a preview loaded, freed with the tree. */
struct LoadedPictures {
  // Kept here because AddFull also calls FreePicturesCb with a null widget, from which no display
  // could be obtained.
  Display *display;
  std::vector<Pixmap> pixmaps;
};

// Deletes the structure as well as the pixmaps, so it may run only once per LoadedPictures: either
// as the tree's destroy callback or directly from AddFull, not both.
void FreePicturesCb(Widget, XtPointer client, XtPointer) {
  auto *loaded = static_cast<LoadedPictures *>(client);
  for (Pixmap p : loaded->pixmaps) XFreePixmap(loaded->display, p);
  delete loaded;
}

/* Sets the record's widgets: the tree and the scrolled window around it
   (the tree itself sits in the window's clip window). */
int Adopt(WidRec *w) {
  // Starts at the tree's parent and climbs until a scrolled window or the top of the widget tree
  // is reached. If none is found Outer becomes null, and the answer still depends on Live alone.
  Widget outer = w->Live ? XtParent(w->Live) : nullptr;
  while (outer && !XmIsScrolledWindow(outer)) outer = XtParent(outer);
  w->Outer = outer;
  return w->Live ? 1 : 0;
}

int CreateBare(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  // The user data leads from the widget back to its record. AddFull sets it as well, so both kinds
  // of tree can be traced.
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  w->Live = XmCreateScrolledListTree(parent, const_cast<char *>("listTree"), args.data(),
                                     static_cast<Cardinal>(args.size()));
  return Adopt(w);
}

/* The XPM files are read again at every rebuild; one that cannot be read
   adds no argument. */
int AddFull(Widget parent, WidRec *w) {
  if (!parent) return 0;
  std::vector<Arg> args;
  TypeAddGeometry(args, w, true);
  // Allocated before the tree exists, because the pixmaps have to be among the creation arguments
  // while the destroy callback can be attached only afterwards.
  auto *loaded = new LoadedPictures{XtDisplay(parent), {}};
  for (int i = 0; i < 4; i++) {
    // An unset name and a failed load both skip the picture, so the argument list holds just the
    // pixmaps that exist and the tree keeps its own default for the others.
    if (!TypeTextSet(File(w, i))) continue;
    Pixmap p = TypeLoadPicture(parent, File(w, i));
    if (!p) continue;
    loaded->pixmaps.push_back(p);
    TypeAddArg(args, kPictures[i].resource, static_cast<XtArgVal>(p));
  }
  TypeAddArg(args, XmNuserData, reinterpret_cast<XtArgVal>(w));
  TypeCreateWithResources(
      parent, w, "listTree",
      [](Widget p, char *n, ArgList a, Cardinal c) { return XmCreateScrolledListTree(p, n, a, c); }, args);
  // Ownership of `loaded` passes to the tree here. Without a tree no destroy callback would ever
  // come, so the pictures are released at once.
  if (w->Live)
    XtAddCallback(w->Live, XmNdestroyCallback, FreePicturesCb, loaded);
  else
    FreePicturesCb(nullptr, loaded, nullptr);
  return Adopt(w);
}

/* ---- the attribute page ------------------------------------------------ */

/* Page slots: the four file names in PageFields[0..3], the option menu in
   PageLastField. */
int AddDialog(Widget form, WidRec *w, MsgRec *m) {
  AttrDialogRec *r = m ? m->page : nullptr;
  if (!form || !r) return 0;
  int purpose = HostGetCommand();
  for (int i = 0; i < 4; i++) {
    r->PageFields[i] = CreateTextAt(form, 24, 38, kPictureTops[i], 255);
    Widget button =
        CreatePushAt(form, 17, 23, kPictureTops[i], kPictureTops[i] + 2, kPictures[i].label);
    ExtraChooserButton(button, r->PageFields[i], &kChooser);
  }
  // Only an edited record shows its stored flag; for the other purposes the menu starts at 1, the
  // value New stores.
  r->PageLastField = PagePixmapOptionMenu(
      form, 22, 38, 19, purpose == PURPOSE_EDIT ? PayloadInt(w, LTREE_INCL_WORD) : 1);

  // In this message `widget` is the control that gets the OK callback, with the record as client
  // data. In SetWidget the same member is the live tree.
  if (m->widget) XtAddCallback(m->widget, XmNactivateCallback, HostOkCb(), w);
  if (r->IdField && m->widget)
    XtAddCallback(r->IdField, XmNactivateCallback, HostSetFocusCb(), m->widget);
  if (m->helpButton)
    XtAddCallback(m->helpButton, XmNactivateCallback, HostHelpPageCb(),
                  const_cast<char *>("Widgets_New.html#4604"));

  // The file names are filled in for an edited record only; a new one gets its names from
  // PageShowNewNames and leaves the picture fields as they were built.
  switch (purpose) {
    case PURPOSE_NEW:
      PageShowNewNames(r, w, "listTree");
      break;
    case PURPOSE_EDIT:
      PageShowText(r->ResNameField, w->ResName);
      for (int i = 0; i < 4; i++) PageShowText(r->PageFields[i], File(w, i));
      break;
    default:
      break;
  }
  return 1;
}

/* The pictures reach the preview when it is rebuilt. */
int SetWidget(MsgRec *m) {
  Widget live = m ? m->widget : nullptr;
  // A missing message or a widget that is no longer live still counts as handled and answers 1.
  if (!m || !IsLiveWidget(live, AT)) return 1;
  XtSetValues(live, nullptr, 0);
  return 1;
}

// The counterpart of AddDialog: it reads the same page slots back into the payload. Without a page
// the payload stays untouched and the answer is still 1.
int SetData(WidRec *w, MsgRec *m) {
  if (!m || !m->page) return 1;
  AttrDialogRec *r = m->page;
  for (int i = 0; i < 4; i++) SetPayloadText(w, kPictures[i].word, PageFieldText(r->PageFields[i]));
  SetPayloadInt(w, LTREE_INCL_WORD, PagePixmapIncluded(r->PageLastField));
  return 1;
}

/* ---- generated code ----------------------------------------------------- */

void GeneratePictures(FILE *f, WidRec *w) {
  // Worked out once so that declaring, loading and checking agree on which pictures exist. With
  // only branch and leaf set, the block declares BranchPixmap and LeafPixmap and mentions neither
  // of the other two.
  bool set[4];
  for (int i = 0; i < 4; i++) set[i] = TypeTextSet(File(w, i));
  WriteCode(f, "  {\n");
  for (int i = 0; i < 4; i++)
    if (set[i]) WriteCode(f, "    Pixmap %s;\n", kPictures[i].variable);
  if (PayloadInt(w, LTREE_INCL_WORD)) {
    WriteCode(f, "\n");
    std::vector<IncludedPixmap> pictures;
    // All four are passed on, unset ones included, since ManagerGenIncludedPixmaps skips entries
    // without a file name itself.
    for (int i = 0; i < 4; i++)
      pictures.push_back({File(w, i), kPictures[i].comment, kPictures[i].variable});
    ManagerGenIncludedPixmaps(f, pictures);
  } else {
    WriteCode(f, "\n");
    // For index 2 and a file a.xpm this writes LeafPixmap = QLoadXPM(parent,"a.xpm"); with the
    // text of NameCast in front of the string.
    for (int i = 0; i < 4; i++)
      if (set[i])
        WriteCode(f, kPictures[i].loadLine, NameCast(), CStringLiteralText(File(w, i)).c_str());
    WriteCode(f, "\n");
  }
  for (int i = 0; i < 4; i++) {
    if (!set[i]) continue;
    WriteCode(f, "    if (!(%s)) XtWarning(\"Unable to load %s Pixmap: %s\");\n",
              kPictures[i].variable, kPictures[i].warning, CStringLiteralText(File(w, i)).c_str());
    // The generated n++ sits in the else branch, so a picture that fails to load at run time gives
    // a warning and takes no slot in args.
    WriteCode(f, "    else {\n");
    WriteCode(f, "      XtSetArg(args[n], %s, %s ); n++;\n", kPictures[i].generated,
              kPictures[i].variable);
    WriteCode(f, "    }\n");
  }
  WriteCode(f, "  }\n");
}

int Generate(WidRec *w, MsgRec *m) {
  if (!m) return 1;
  FILE *f = m->file;
  bool any = false;
  // Without a single picture the block is left out altogether instead of being written empty.
  for (int i = 0; i < 4; i++) any = any || TypeTextSet(File(w, i));
  if (any) GeneratePictures(f, w);
  WriteCode(f, "\n");
  // The picture block and the resources both append to args and n, so they have to be written
  // before the creation call that uses them.
  GenerateResourceCode(f, w);
  WriteCode(f, "  %s = XmCreateScrolledListTree(%s, %s\"%s\", args, n);\n", w->ID ? w->ID : "",
            TypeParentVariable(w), NameCast(), CStringLiteralText(w->ResName).c_str());
  WriteCode(f, "  XtManageChild(%s);\n\n", w->ID ? w->ID : "");
  return 1;
}

const ExtraHandlers kHandlers = {WT_LISTTREE, New,     CreateBare, AddFull, AddDialog,
                                 SetWidget,   SetData, Generate,   &kTables};

}  // namespace

const PayloadTable kListtreePayload = {"listtree", LTREE_WORDS, kListtreeFields,
                                       PayloadFieldCount(kListtreeFields)};

/* The call-data answers follow the callback the message names; save,
   load, copy and free go through the payload table (base handler). */
int ListtreeClassMessage(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (!w) return 0;
  // Needed apart from the answer because a call-data answer of 0 would otherwise look like a
  // message nobody took, and would be dispatched again.
  bool handled = false;
  int answer = ExtraCallDataAnswer(ExtraCallDataFor(CallDataTable(), m), msg, m, &handled);
  return handled ? answer : ExtraDispatch(kHandlers, msg, parent, w, m);
}
