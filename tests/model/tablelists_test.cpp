// Deep copies of a table widget's cell list, geometry and font aliases.
#include "model/tablelists.h"

#include <string>
#include <vector>

#include "foundation/dbg.h"
#include "support/heap.h"
#include "support/stack.h"

namespace {

std::string Text(XmString s) {
  if (!s) return "<none>";
  char *text = nullptr;
  XmStringGetLtoR(s, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &text);
  std::string out = text ? text : "";
  XtFree(text);
  return out;
}

// The tag and the string are allocated for the node, so a list built from these nodes can go to
// FreeTableColumns. Linking next is left to the caller, and a null text skips the text field.
XsCellDataList Node(int row, int column, int datatype, const char *tag, const char *text) {
  XsCellDataList node = DBG_NEW(XsCellData);
  node->row = row;
  node->column = column;
  node->datatype = datatype;
  node->changeable = 1;
  node->alignment = XmALIGNMENT_END;
  node->margin_width = 3;
  node->bordermask = 0x1f;
  node->user_data = reinterpret_cast<XtPointer>(0x55);
  node->tag = DBG_STRDUP(tag);
  if (text)
    node->text =
        XmStringCreate(const_cast<char *>(text), const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
  return node;
}

TEST(TableLists, CopyOfTextCellsOwnsItsTagsAndStrings) {
  XsCellDataList source = Node(1, 1, XsSTRING_TYPE, "t1", "one");
  source->next = Node(1, 2, XsSTRING_TYPE, "t2", "two");
  source->next->next = Node(2, 1, XsSTRING_TYPE, "t3", "three");
  // Copying and freeing again leaves the heap as it was: the last node's
  // tag and string go too.
  const size_t before = quontest::HeapInUse();
  FreeTableColumns(CopyTableColumns(source));
  EXPECT_EQ(quontest::HeapInUse(), before);

  XsCellDataList copy = CopyTableColumns(source);
  std::vector<std::string> seen;
  // The loop runs on while either list has a node, so a copy that is too short or too long fails
  // the assertion instead of ending the comparison unnoticed.
  for (XsCellDataList s = source, c = copy; s || c; s = s->next, c = c->next) {
    ASSERT_TRUE(s && c);
    EXPECT_NE(c, s);
    EXPECT_NE(c->tag, s->tag);
    EXPECT_STREQ(c->tag, s->tag);
    EXPECT_EQ(c->row, s->row);
    EXPECT_EQ(c->column, s->column);
    EXPECT_EQ(c->alignment, XmALIGNMENT_END);
    EXPECT_EQ(c->margin_width, 3);
    EXPECT_EQ(c->bordermask, 0x1fu);
    // The user data is compared as a bare pointer value; 0x55 is no real address and must not be
    // followed.
    EXPECT_EQ(c->user_data, s->user_data);
    EXPECT_EQ(c->functions, nullptr);
    EXPECT_EQ(c->dependants, nullptr);
    seen.push_back(Text(c->text));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"one", "two", "three"}));
  FreeTableColumns(copy);
  // Reading the source after the copy is freed would expose a string that the two lists share.
  EXPECT_EQ(Text(source->next->next->text), "three");
  FreeTableColumns(source);
  EXPECT_EQ(CopyTableColumns(nullptr), nullptr);
  FreeTableColumns(nullptr);
}

// What a copy keeps depends on the datatype. The pixmap cell keeps 4711 but loses tag and text,
// the string cell keeps its text while its empty tag becomes null, and the cell of datatype 7
// loses tag, text and its pixmap 12.
TEST(TableLists, PixmapEmptyTagAndOtherCells) {
  XsCellDataList source = Node(1, 1, XsPIXMAP_TYPE, "tag", "text");
  source->pixmap = 4711;
  source->next = Node(1, 2, XsSTRING_TYPE, "", "plain");
  source->next->next = Node(1, 3, 7, "tag", "text");
  source->next->next->pixmap = 12;
  XsCellDataList copy = CopyTableColumns(source);
  EXPECT_EQ(copy->pixmap, 4711u);
  EXPECT_EQ(copy->tag, nullptr);
  EXPECT_EQ(copy->text, nullptr);
  EXPECT_EQ(copy->next->tag, nullptr);
  EXPECT_EQ(Text(copy->next->text), "plain");
  EXPECT_EQ(copy->next->next->tag, nullptr);
  EXPECT_EQ(copy->next->next->text, nullptr);
  EXPECT_EQ(copy->next->next->pixmap, 0u);
  FreeTableColumns(copy);
  FreeTableColumns(source);
}

TEST(TableLists, LongListsNeedNoStack) {
  XsCellDataList head = nullptr;
  for (int i = 0; i < quontest::kLongList; i++) {
    XsCellDataList node = DBG_NEW(XsCellData);
    node->row = i;
    // Prepending avoids a walk to the tail; the rows run from kLongList - 1 at the head down to 0.
    node->next = head;
    head = node;
  }
  // Copying and freeing run on a small stack, where one nested call per node could overflow, so
  // both have to loop along next.
  quontest::OnStackOf(quontest::kSmallStack, [&] {
    XsCellDataList copy = CopyTableColumns(head);
    int count = 0;
    for (XsCellDataList c = copy; c; c = c->next) count++;
    EXPECT_EQ(count, quontest::kLongList);
    FreeTableColumns(copy);
    FreeTableColumns(head);
  });
}

TEST(TableLists, GeometryArrays) {
  XsRowColGeo a = {1, 20}, b = {4, 65535};
  // The null entry ends the array. The records are locals of the test, so just the copies go to
  // FreeIntPairArray.
  XsRowColGeoList source[] = {&a, &b, nullptr};
  XsRowColGeoList *copy = CopyIntPairArray(source);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy[0], &a);
  EXPECT_EQ(copy[0]->number, 1);
  EXPECT_EQ(copy[0]->dimension, 20);
  EXPECT_EQ(copy[1]->number, 4);
  EXPECT_EQ(copy[1]->dimension, 65535);
  EXPECT_EQ(copy[2], nullptr);
  FreeIntPairArray(copy);

  // An array without records differs from no array: its copy is a new array holding the
  // terminator, while a null argument gives null.
  XsRowColGeoList empty[] = {nullptr};
  copy = CopyIntPairArray(empty);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, empty);
  EXPECT_EQ(copy[0], nullptr);
  FreeIntPairArray(copy);
  EXPECT_EQ(CopyIntPairArray(nullptr), nullptr);
  FreeIntPairArray(nullptr);
}

TEST(TableLists, AliasArrays) {
  FontAliasRec one = {const_cast<char *>("-misc-fixed-*"), const_cast<char *>("small")};
  FontAliasRec two = {const_cast<char *>("9x15"), nullptr};
  FontAliasRec *source[] = {&one, &two, nullptr};
  // The source is made of locals and literals, so after the free the heap must be back at this
  // count: array, records and strings all returned.
  const size_t before = quontest::HeapInUse();
  FontAliasRec **copy = CopyStringPairArray(source);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy[0]->Font, one.Font);
  EXPECT_STREQ(copy[0]->Font, "-misc-fixed-*");
  EXPECT_STREQ(copy[0]->Alias, "small");
  EXPECT_STREQ(copy[1]->Font, "9x15");
  EXPECT_EQ(copy[1]->Alias, nullptr);
  EXPECT_EQ(copy[2], nullptr);
  FreeStringPairArray(copy);
  EXPECT_EQ(quontest::HeapInUse(), before);
  EXPECT_EQ(CopyStringPairArray(nullptr), nullptr);
  FreeStringPairArray(nullptr);
}

}  // namespace
