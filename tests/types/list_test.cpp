// The list and scrolled-list types on the private Xvfb: previews, defaults,
// the attribute page with its item editor driven through its buttons, OK,
// project-file keys (also damaged ones) and the callback tables.
#include "types/pagekit.h"
#include "designer/disp.h"
#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "model/destroy.h"
#include "model/fileops.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/listtext.h"
#include "support/xtest.h"
#include "types/list.h"
#include "types/s_list.h"
#include "types/static.h"
#include "types/typepage.h"
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/ScrolledW.h>
#include <Xm/ToggleB.h>

#include <string>
#include <vector>

using namespace treetest;
using quontest::TypePage;
using Items = std::vector<std::string>;

namespace {

// The size has to match the C type of the resource, as Xt writes the value at that width: the
// callers pass unsigned char for policies, int for counts and Dimension for widths.
long Res(Widget w, const char *name, size_t size) {
  return quontest::GetIntResource(w, name, size);
}

/* Gives the record items (an owned array of compound strings). */
void SetItems(WidRec *w, const Items &items) {
  // The record takes over this array and its strings, which MSG_FREE_DATA gives back later. The
  // old pointer is simply overwritten, so call this only for a record that has no items yet.
  XmString *array = static_cast<XmString *>(DbgMalloc(sizeof(XmString) * items.size(), "test", 0));
  for (size_t i = 0; i < items.size(); i++)
    array[i] = XmStringCreate(const_cast<char *>(items[i].c_str()),
                              const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  SetPayloadPointer(w, LIST_ITEMS_WORD, array);
  // Pointer and count lie in separate payload words and must agree, since readers such as
  // RecordItems index the array up to the count.
  SetPayloadInt(w, LIST_ICOUNT_WORD, static_cast<int32_t>(items.size()));
}

// Reads the record, not a widget. With a count of 0 the loop never touches the array, so a null
// array is fine.
Items RecordItems(const WidRec *w) {
  Items out;
  for (int32_t i = 0; i < ListItemCount(w); i++) out.push_back(ListItemText(ListItems(w)[i]));
  return out;
}

/* A dialog whose root is a static form with the list "plain" and the
   scrolled list "scrolled". */
class ListTypes : public quontest::TypeDialogTest {
 protected:
  void SetUp() override {
    TypeDialogTest::SetUp();
    // The numbers are two corners, not a corner and a size: 10 to 110 and 120 to 220 both give the
    // width of 100 that PreviewsShowTheItems checks.
    plain = Place("plain", WT_LIST, 10, 10, 110, 110);
    scrolled = Place("scrolled", WT_SCROLLED_LIST, 120, 10, 220, 110);
  }

  WidRec *plain, *scrolled;
};

TEST_F(ListTypes, NewDefaultsOfBothTypes) {
  for (int typ : {WT_LIST, WT_SCROLLED_LIST}) {
    SCOPED_TRACE(typ);
    WidRec *w = Put(root, DBG_NEW(WidRec));
    w->Typ = typ;
    // Set beforehand to show what MSG_NEW does with it: the scrolled list must reset the 1 to 0,
    // while the plain list leaves the word as it was.
    SetPayloadInt(w, LIST_SBPOL_WORD, 1);
    ASSERT_EQ(1, ClassMessage(MSG_NEW, nullptr, w, nullptr));
    // A search from the right that starts at 0 can only match at index 0, so this asks whether the
    // name begins with "list"; any number or other ending is accepted.
    EXPECT_EQ(0u, std::string(w->ResName).rfind("list", 0)) << w->ResName;
    EXPECT_TRUE(w->ID && *w->ID);
    EXPECT_EQ(1, w->Active);
    EXPECT_EQ(0, PayloadInt(w, LIST_SELPOL_WORD));
    EXPECT_EQ(typ == WT_LIST ? 1 : 0, PayloadInt(w, LIST_SBPOL_WORD))
        << "placed without its page, a scrolled list is static";
    EXPECT_EQ(0, ListItemCount(w));
    EXPECT_EQ(nullptr, ListItems(w));
  }
}

TEST_F(ListTypes, PreviewsShowTheItems) {
  SetItems(plain, {"a", "b,c"});
  SetPayloadInt(plain, LIST_SELPOL_WORD, XmBROWSE_SELECT);
  SetItems(scrolled, {"x", "y", "z"});
  SetPayloadInt(scrolled, LIST_SBPOL_WORD, 1);
  for (WidRec *w : {plain, scrolled}) {
    SCOPED_TRACE(w->Typ);
    // MSG_ADD_WIDGET builds the preview with the record's items and policies, unlike
    // MSG_CREATE_WIDGET further down, which makes a bare widget.
    ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, w, nullptr));
    ASSERT_TRUE(w->Live && XmIsList(w->Live));
    EXPECT_STREQ("list", XtName(w->Live));
    EXPECT_EQ(RecordItems(w), quontest::ListItems(w->Live));
    XtPointer data = nullptr;
    // The user data leads from the preview widget back to its record.
    XtVaGetValues(w->Live, XmNuserData, &data, nullptr);
    EXPECT_EQ(w, data);
    EXPECT_EQ(XmCONSTANT, Res(w->Live, XmNlistSizePolicy, sizeof(unsigned char)));
  }
  // A plain list has no wrapper. For a scrolled list Outer is the parent around the list, while
  // Live stays the list widget itself.
  EXPECT_EQ(nullptr, plain->Outer);
  EXPECT_EQ(XmBROWSE_SELECT, Res(plain->Live, XmNselectionPolicy, sizeof(unsigned char)));
  ASSERT_NE(nullptr, scrolled->Outer);
  EXPECT_EQ(XtParent(scrolled->Live), scrolled->Outer);
  EXPECT_EQ(XmAS_NEEDED, Res(scrolled->Live, XmNscrollBarDisplayPolicy, sizeof(unsigned char)));

  /* No items: an empty preview. The bare placing widgets. */
  WidRec *empty = Place("empty", WT_LIST, 10, 120, 110, 200);
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, empty, nullptr));
  EXPECT_EQ(0, Res(empty->Live, XmNitemCount, sizeof(int)));
  for (WidRec *w : {plain, scrolled}) {
    // The records still hold their items and policies here, so the zero count and the static
    // scroll bar policy below show that this message ignores them.
    ASSERT_EQ(1, ClassMessage(MSG_CREATE_WIDGET, form_, w, nullptr));
    EXPECT_EQ(0, Res(w->Live, XmNitemCount, sizeof(int)));
    // The placed width belongs to the outermost widget, so for the scrolled list it is read from
    // Outer and not from the list inside.
    EXPECT_EQ(100, Res(w == plain ? w->Live : w->Outer, XmNwidth, sizeof(Dimension)));
  }
  EXPECT_EQ(XmSTATIC, Res(scrolled->Live, XmNscrollBarDisplayPolicy, sizeof(unsigned char)));
}

/* The page with its item editor; the widgets found by their labels. */
struct ListPage : TypePage {
  Widget list = nullptr, field = nullptr, up = nullptr, del = nullptr, down = nullptr;
  explicit ListPage(Widget parent) : TypePage(parent) {}
  // The base call has to come first: it builds the form and fills rec, and the buttons can be
  // looked up only in a finished form. Before Open all five widgets are null.
  int Open(WidRec *w) {
    int answer = TypePage::Open(w);
    list = rec.ItemList;
    field = rec.ItemEntry;
    up = Button(form, "Up");
    del = Button(form, "Delete");
    down = Button(form, "Down");
    return answer;
  }
  void Enter(const char *text) {
    SetText(field, text);
    // Runs the activate callbacks directly, as Return in the field would, but without a key event;
    // the handlers get null call data.
    XtCallCallbacks(field, XmNactivateCallback, nullptr);
  }
  // True makes the list call its selection callbacks, so the field, the buttons and the entry mode
  // follow. Tests that want a selection the editor does not notice call XmListSelectPos with False
  // instead.
  void Select(int pos) { XmListSelectPos(list, pos, True); }
  Items Shown() { return quontest::ListItems(list); }
  int Selected() {
    int *pos = nullptr, count = 0;
    // List positions count from 1, which leaves 0 free to mean no selection. When nothing is
    // selected pos stays null, and XtFree accepts that.
    int first = XmListGetSelectedPos(list, &pos, &count) && count > 0 ? pos[0] : 0;
    XtFree(reinterpret_cast<char *>(pos));
    return first;
  }
  // One digit for each button in the order Up, Delete, Down, so "011" means that only Up is
  // insensitive.
  std::string Sensitive() {
    std::string s;
    for (Widget b : {up, del, down}) s += XtIsSensitive(b) ? "1" : "0";
    return s;
  }
};

TEST_F(ListTypes, ItemEditorThroughItsButtons) {
  DispSetCommand(MODE_NEW);
  WidRec *fresh = Put(root, DBG_NEW(WidRec));
  fresh->Typ = WT_LIST;
  ListPage page(form_);
  ASSERT_EQ(1, page.Open(fresh));
  ASSERT_TRUE(page.list && page.field && page.up && page.del && page.down);
  EXPECT_EQ("000", page.Sensitive()) << "up, delete, down";
  EXPECT_TRUE(XmToggleButtonGetState(page.rec.PolicyToggles[0]));
  page.Enter("");
  EXPECT_EQ(Items{}, page.Shown()) << "an empty field adds nothing";
  // Two equal items are entered on purpose: only with duplicates can the checks below tell an
  // action on the selected position from one that looks for the first matching text.
  for (const char *t : {"x", "y", "x"}) page.Enter(t);
  EXPECT_EQ((Items{"x", "y", "x"}), page.Shown());
  EXPECT_EQ("", TypePage::Text(page.field));

  /* Selecting shows the item; the ends leave Up or Down insensitive. */
  struct Sel {
    int pos;
    const char *buttons; /* up, delete, down */
  } sels[] = {{1, "011"}, {2, "111"}, {3, "110"}};
  for (const Sel &s : sels) {
    page.Select(s.pos);
    // The first item cannot go up (011), the middle one can do everything (111) and the last
    // cannot go down (110).
    EXPECT_EQ(s.buttons, page.Sensitive()) << s.pos;
  }
  EXPECT_EQ("x", TypePage::Text(page.field));

  /* Up on the third moves the third, not the first equal one. */
  quontest::Click(page.up);
  // From x, y, x the third item changes places with y. Had the first x been taken, it would
  // already be at the top and the list would look unchanged.
  EXPECT_EQ((Items{"x", "x", "y"}), page.Shown());
  EXPECT_EQ(2, page.Selected());
  // This swaps two equal items, so the texts stay the same and only the selection, going from 2 to
  // 1, shows that the move took place.
  quontest::Click(page.up);
  EXPECT_EQ((Items{"x", "x", "y"}), page.Shown());
  EXPECT_EQ(1, page.Selected());
  EXPECT_FALSE(XtIsSensitive(page.up)) << "at the top";
  EXPECT_TRUE(XtIsSensitive(page.down));
  page.Select(2);
  quontest::Click(page.down);
  // The second x changes places with y, and the selection follows it from 2 to 3.
  EXPECT_EQ((Items{"x", "y", "x"}), page.Shown());
  EXPECT_EQ(3, page.Selected());
  EXPECT_FALSE(XtIsSensitive(page.down)) << "at the bottom";
  EXPECT_TRUE(XtIsSensitive(page.up));

  /* Delete takes the selected one, also among equal items. */
  page.Select(3);
  quontest::Click(page.del);
  // Removing the first x instead would have left y, x. With the selection gone the field is empty
  // and all three buttons are off again.
  EXPECT_EQ((Items{"x", "y"}), page.Shown());
  EXPECT_EQ("", TypePage::Text(page.field));
  EXPECT_EQ("000", page.Sensitive());

  /* Replace mode: Enter replaces the selected item in its place; without
     a selection it appends. */
  page.Select(1);
  page.Enter("w");
  EXPECT_EQ((Items{"w", "y"}), page.Shown());
  page.Select(2);
  // Deselecting from the program calls no selection callback, so the editor stays in replace mode
  // but has no item to replace.
  XmListDeselectAllItems(page.list);
  page.Enter("v");
  EXPECT_EQ((Items{"w", "y", "v"}), page.Shown());
  /* Back in append mode: with a selection made without notice Enter
     appends. */
  XmListSelectPos(page.list, 1, False);
  page.Enter("u");
  EXPECT_EQ((Items{"w", "y", "v", "u"}), page.Shown());

  /* Nothing moves without a selection or with an empty field. */
  XmListDeselectAllItems(page.list);
  for (Widget b : {page.up, page.down, page.del}) {
    // A click on an insensitive button would never reach its callback. Forcing them on makes the
    // callbacks themselves face the missing selection.
    XtSetSensitive(b, True);
    quontest::Click(b);
  }
  page.Select(2);
  // The selection stays on item 2 and only the field is emptied, which is enough to stop Delete.
  // The check after it covers this click and the three before it.
  TypePage::SetText(page.field, "");
  quontest::Click(page.del);
  EXPECT_EQ((Items{"w", "y", "v", "u"}), page.Shown());

  /* OK: the items into the record and onto the live list. */
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, fresh, nullptr));
  // Without notification no callback runs, so the old toggle is cleared by hand to leave just one
  // policy set. Toggle 2 stands for XmEXTENDED_SELECT.
  XmToggleButtonSetState(page.rec.PolicyToggles[0], False, False);
  XmToggleButtonSetState(page.rec.PolicyToggles[2], True, False);
  page.Apply(fresh, fresh->Live);
  EXPECT_EQ((Items{"w", "y", "v", "u"}), RecordItems(fresh));
  EXPECT_EQ(XmEXTENDED_SELECT, PayloadInt(fresh, LIST_SELPOL_WORD));
  EXPECT_EQ((Items{"w", "y", "v", "u"}), quontest::ListItems(fresh->Live));
  EXPECT_EQ(4, Res(fresh->Live, XmNvisibleItemCount, sizeof(int)));

  /* A page emptied of its items empties the record and the preview. */
  XmListDeleteAllItems(page.list);
  page.Apply(fresh, fresh->Live);
  EXPECT_EQ(0, ListItemCount(fresh));
  // No items means a null array, not an array of length zero.
  EXPECT_EQ(nullptr, ListItems(fresh));
  EXPECT_EQ(Items{}, quontest::ListItems(fresh->Live));
}

/* The entry mode belongs to the type module and lasts from page to page. */
TEST_F(ListTypes, EntryModeCarriesOverBetweenPagesOfOneType) {
  SetItems(plain, {"a", "b"});
  SetItems(scrolled, {"a", "b"});
  DispSetCommand(MODE_EDIT);
  {
    ListPage page(form_);
    ASSERT_EQ(1, page.Open(plain));
    EXPECT_EQ((Items{"a", "b"}), page.Shown());
    page.Select(1); /* replace mode */
    // The page is destroyed without Apply, so the record keeps a, b for the next page, while the
    // entry mode outlives the widgets.
    XtDestroyWidget(page.form);
  }
  for (WidRec *w : {plain, scrolled}) {
    SCOPED_TRACE(w->Typ);
    ListPage page(form_);
    ASSERT_EQ(1, page.Open(w));
    // Selected without notice, so that this page does not set the mode itself and Enter follows
    // the one left over.
    XmListSelectPos(page.list, 1, False);
    page.Enter("c");
    // The plain list is still in replace mode, so "c" takes the place of "a". The scrolled list
    // keeps a mode of its own, still append, and "c" goes to the end.
    EXPECT_EQ(w == plain ? (Items{"c", "b"}) : (Items{"a", "b", "c"}), page.Shown());
    XtDestroyWidget(page.form);
  }
}

TEST_F(ListTypes, ScrolledListPageAndOk) {
  DispSetCommand(MODE_NEW);
  WidRec *fresh = Put(root, DBG_NEW(WidRec));
  fresh->Typ = WT_SCROLLED_LIST;
  {
    ListPage page(form_);
    ASSERT_EQ(1, page.Open(fresh));
    EXPECT_TRUE(XmToggleButtonGetState(page.rec.PolicyToggles[0]));
    EXPECT_FALSE(XmToggleButtonGetState(page.rec.ScrollPolicyToggles[0]));
    // A new scrolled list opened in its page starts with "As needed", whereas MSG_NEW without a
    // page leaves the policy at 0, static.
    EXPECT_TRUE(XmToggleButtonGetState(page.rec.ScrollPolicyToggles[1])) << "As needed";
    EXPECT_EQ(std::string(fresh->ResName), TypePage::Text(page.rec.ResNameField));
    XtDestroyWidget(page.form);
  }
  SetItems(scrolled, {"one"});
  SetPayloadInt(scrolled, LIST_SELPOL_WORD, XmMULTIPLE_SELECT);
  SetPayloadInt(scrolled, LIST_SBPOL_WORD, 0);
  // The preview has to exist before the page is applied, since Apply is given the live widget and
  // brings it up to date together with the record.
  ASSERT_EQ(1, ClassMessage(MSG_ADD_WIDGET, form_, scrolled, nullptr));
  DispSetCommand(MODE_EDIT);
  ListPage page(form_);
  ASSERT_EQ(1, page.Open(scrolled));
  EXPECT_TRUE(XmToggleButtonGetState(page.rec.PolicyToggles[1]));
  EXPECT_TRUE(XmToggleButtonGetState(page.rec.ScrollPolicyToggles[0]));
  EXPECT_EQ((Items{"one"}), page.Shown());
  page.Enter("two");
  XmToggleButtonSetState(page.rec.ScrollPolicyToggles[0], False, False);
  XmToggleButtonSetState(page.rec.ScrollPolicyToggles[1], True, False);
  page.Apply(scrolled, scrolled->Live);
  EXPECT_EQ((Items{"one", "two"}), RecordItems(scrolled));
  EXPECT_EQ(1, PayloadInt(scrolled, LIST_SBPOL_WORD));
  // Nobody touched the selection policy toggles, so Apply must write back the value that Open had
  // shown.
  EXPECT_EQ(XmMULTIPLE_SELECT, PayloadInt(scrolled, LIST_SELPOL_WORD));
  EXPECT_EQ((Items{"one", "two"}), quontest::ListItems(scrolled->Live));
}

TEST_F(ListTypes, CopyOwnsItsItemsAndFreeLeavesNone) {
  SetItems(plain, {"a", "b"});
  SetPayloadInt(plain, LIST_VICOUNT_WORD, 5);
  WidRec copy{};
  copy.Typ = WT_LIST;
  MsgGuard m;
  // The target of the copy travels in the message; the record being copied is the one passed to
  // ClassMessage.
  m->copy = &copy;
  ASSERT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, plain, m.get()));
  ASSERT_NE(ListItems(plain), ListItems(&copy));
  EXPECT_EQ(5, PayloadInt(&copy, LIST_VICOUNT_WORD));
  // The source is freed first, so that reading the copy afterwards proves it has its own strings
  // and not just its own array of pointers.
  ClassMessage(MSG_FREE_DATA, nullptr, plain, nullptr);
  EXPECT_EQ(nullptr, ListItems(plain));
  EXPECT_EQ(0, ListItemCount(plain));
  EXPECT_EQ((Items{"a", "b"}), RecordItems(&copy));
  // The copy lives on the stack, but its items are on the heap and have to be released by message.
  ClassMessage(MSG_FREE_DATA, nullptr, &copy, nullptr);

  /* Without items the copy has no array of its own. */
  WidRec second{};
  second.Typ = WT_SCROLLED_LIST;
  m->copy = &second;
  ASSERT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, scrolled, m.get()));
  EXPECT_EQ(nullptr, ListItems(&second));
  MsgGuard none;
  EXPECT_EQ(1, ClassMessage(MSG_COPY_DATA, nullptr, scrolled, none.get())) << "no target";
}

TEST_F(ListTypes, CallbackAndLibraryTables) {
  for (WidRec *w : {plain, scrolled}) {
    SCOPED_TRACE(w->Typ);
    MsgGuard m;
    ASSERT_EQ(1, ClassMessage(MSG_GET_CALLBACK_COUNT, nullptr, w, m.get()));
    ASSERT_EQ(7, m->count);
    // Nine slots fit the larger of the two tables read into this array: 7 callbacks, then 9
    // structure members.
    XmString items[9] = {};
    m->items = items;
    ASSERT_EQ(1, ClassMessage(MSG_GET_CALLBACKS, nullptr, w, m.get()));
    EXPECT_EQ("browseSelectionCallback", XmStringPlainText(items[0]));
    EXPECT_EQ("singleSelectionCallback", XmStringPlainText(items[6]));
    // The strings belong to the caller. Setting each slot to null as well keeps the second round
    // from freeing a string twice.
    for (XmString &s : items)
      if (s) XmStringFree(s), s = nullptr;
    ASSERT_EQ(1, ClassMessage(MSG_GET_CBS_MEMBER_COUNT, nullptr, w, m.get()));
    EXPECT_EQ(9, m->count);
    ASSERT_EQ(1, ClassMessage(MSG_GET_CBS_MEMBERS, nullptr, w, m.get()));
    EXPECT_EQ("int *selected_item_positions", XmStringPlainText(items[7]));
    for (XmString &s : items)
      if (s) XmStringFree(s), s = nullptr;
    m->items = nullptr;
    // Here the count is an input that picks one member, counting from 1: 8 gives the member found
    // at items[7] above.
    m->count = 8;
    ASSERT_EQ(1, ClassMessage(MSG_GET_CBS_MEMBER, nullptr, w, m.get()));
    EXPECT_STREQ("cbs->selected_item_positions", m->text);
    ASSERT_EQ(1, ClassMessage(MSG_GET_CBS_TYPE, nullptr, w, m.get()));
    EXPECT_STREQ("XmListCallbackStruct", m->text);
    ASSERT_EQ(1, ClassMessage(MSG_GET_DEFAULT_CALLBACK, nullptr, w, m.get()));
    EXPECT_STREQ("singleSelectionCallback", m->text);
    ASSERT_EQ(1, ClassMessage(MSG_GET_CLASS_NAME, nullptr, w, m.get()));
    EXPECT_STREQ("list", m->text);
    // Preset to a non-null value, so that the null afterwards shows that the handler cleared it.
    m->resName = "x";
    ASSERT_EQ(1, ClassMessage(MSG_GET_LABEL_RESOURCE, nullptr, w, m.get()));
    EXPECT_EQ(nullptr, m->resName);
    ASSERT_EQ(1, ClassMessage(MSG_GET_HELPFUNC_COUNT, nullptr, w, m.get()));
    EXPECT_EQ(22, m->count);
    // The 22 just answered is still in the count and now picks the entry, so these two messages
    // must keep their order.
    ASSERT_EQ(1, ClassMessage(MSG_GET_HELPFUNC, nullptr, w, m.get()));
    EXPECT_STREQ("XmListSetPos (Widget widget, int position)", m->text);
  }
}

/* ---- project file -------------------------------------------------------- */

using quontest::Bytes;
using namespace quontest::prjbytes;

using ListKeys = quontest::TypeKeysTest;

TEST_F(ListKeys, KeysInFileOrderAndSaveLoadSaveKeepsTheBytes) {
  quontest::App();
  WidRec l{};
  l.Typ = WT_LIST;
  // The integers are mostly non-zero and the items hold a comma and quotes, so a dropped key or a
  // text split or escaped on the way would change the bytes.
  SetPayloadInt(&l, LIST_SELPOL_WORD, 2);
  SetPayloadInt(&l, LIST_VICOUNT_WORD, 4);
  SetPayloadInt(&l, LIST_SIZEPOL_WORD, 2);
  SetItems(&l, {"a,b", "say \"x\""});
  WidRec s{};
  s.Typ = WT_SCROLLED_LIST;
  SetPayloadInt(&s, LIST_SBPOL_WORD, 1);
  // Both types write their integers first, with the count ahead of the items, then one Lst.I for
  // each item. Only the scrolled list has Lst.SBPol, as its first key.
  struct Case {
    WidRec *w;
    Bytes keys;
  } cases[] = {
      {&l, Key("Lst.SelPol") + Int(2) + Key("Lst.ICount") + Int(2) + Key("Lst.VICount") + Int(4) +
               Key("Lst.SizePol") + Int(2) + Key("Lst.I") + Text("a,b") + Key("Lst.I") +
               Text("say \"x\"")},
      {&s, Key("Lst.SBPol") + Int(1) + Key("Lst.SelPol") + Int(0) + Key("Lst.ICount") + Int(0) +
               Key("Lst.VICount") + Int(0) + Key("Lst.SizePol") + Int(0)},
  };
  for (Case &c : cases) {
    SCOPED_TRACE(c.w->Typ);
    Save(c.w);
    Bytes first = quontest::ReadBytes(path_);
    EXPECT_EQ(Header() + c.keys + EndMark(), first);
    WidRec back{};
    // The type must be set before Load, as it decides which keys are expected.
    back.Typ = c.w->Typ;
    EXPECT_EQ(0, Load(&back));
    EXPECT_EQ(RecordItems(c.w), RecordItems(&back));
    // This overwrites the same file, hence the first bytes were kept in memory for the comparison.
    Save(&back);
    EXPECT_EQ(first, quontest::ReadBytes(path_));
    ClassMessage(MSG_FREE_DATA, nullptr, &back, nullptr);
    ClassMessage(MSG_FREE_DATA, nullptr, c.w, nullptr);
  }
}

/* Every key is required; a count the file cannot hold and a file that ends
   among the items end the read, and the record holds nothing half made. */
TEST_F(ListKeys, MissingKeysAndDamagedCountsEndTheRead) {
  quontest::App();
  Bytes ints = Key("Lst.SelPol") + Int(0);
  // The damaged counts are 0x7fffffff, or 2147483647 items with just one in the file, 0xffffffff,
  // which is -1 as a signed 32-bit number, and 3 with only two items before the end mark.
  struct Case {
    const char *what;
    int typ;
    Bytes keys;
  } cases[] = {
      {"no SBPol", WT_SCROLLED_LIST, ints + Key("Lst.ICount") + Int(0)},
      {"no VICount", WT_LIST, ints + Key("Lst.ICount") + Int(0) + Key("Lst.SizePol") + Int(0)},
      {"huge count", WT_LIST,
       ints + Key("Lst.ICount") + Int(0x7fffffff) + Key("Lst.VICount") + Int(0) +
           Key("Lst.SizePol") + Int(0) + Key("Lst.I") + Text("a")},
      {"negative count", WT_LIST,
       ints + Key("Lst.ICount") + Int(0xffffffff) + Key("Lst.VICount") + Int(0) +
           Key("Lst.SizePol") + Int(0)},
      {"ends among the items", WT_LIST,
       ints + Key("Lst.ICount") + Int(3) + Key("Lst.VICount") + Int(0) + Key("Lst.SizePol") +
           Int(0) + Key("Lst.I") + Text("first") + Key("Lst.I") + Text("second")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(quontest::WriteBytes(path_, Header() + c.keys + EndMark()));
    WidRec w{};
    w.Typ = c.typ;
    EXPECT_EQ(-1, Load(&w));
    // The failed read also records which type module gave up, and the two list types report
    // different names.
    EXPECT_STREQ(c.typ == WT_LIST ? "list" : "s_list", GetProjectErrorModule());
    // Three is the largest believable count among the cases; 2147483647 left in the record would
    // fail here.
    EXPECT_LE(ListItemCount(&w), 3);
    ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr); /* leak-checked in the sanitizer build */
    EXPECT_EQ(nullptr, ListItems(&w));
  }
}

}  // namespace
