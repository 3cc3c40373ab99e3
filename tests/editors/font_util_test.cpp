// The project font table and the XLFD helpers of the font editors.
#include "editors/font_util.h"
#include "foundation/dbg.h"
#include "model/delete.h"
#include "model/destroy.h"
#include "model/project.h"
#include "model/saveload.h"
#include "support/files.h"

#include <string>
#include <vector>

namespace {

// Exercises the project's font table and the XLFD name helpers by plain function calls, with no
// widgets involved. The FontTable tests work on a new project in a temporary directory and read
// the table back as "font=alias" texts, so both content and order are compared. The Xlfd tests
// need no project: they pass names or lists in and check the returned code together with the
// output arguments. Who owns the returned arrays and texts differs between the calls, and the
// tests free exactly what is theirs.
std::vector<std::string> Pairs(PrjRec *prj) {
  std::vector<std::string> out;
  // A project without pairs has a null table, not an empty one. Otherwise the array ends at the
  // record whose Font is null.
  if (prj->Fonts)
    for (FontAliasRec *p = prj->Fonts; p->Font; p++) out.push_back(std::string(p->Font) + "=" + p->Alias);
  return out;
}

class FontTable : public ::testing::Test {
 protected:
  // The path is the one the save test later writes. As a member, dir_ exists before SetUp and
  // outlives TearDown.
  void SetUp() override { prj_ = NewProject(dir_.File("p.prj").c_str()); }
  void TearDown() override { DiscardProject(prj_); }
  quontest::TempDir dir_;
  PrjRec *prj_ = nullptr;
};

TEST_F(FontTable, AddAndRemoveKeepTheOrderAndTheLastPairTakesTheTable) {
  // F gets two aliases on purpose: a lookup by font has to answer with the earlier one, A1, while
  // a lookup by alias still finds F through A2.
  EXPECT_EQ(AddFontAlias(prj_, "F", "A1"), 1);
  EXPECT_EQ(AddFontAlias(prj_, "G", "B"), 1);
  EXPECT_EQ(AddFontAlias(prj_, "F", "A2"), 1);
  EXPECT_EQ(Pairs(prj_), (std::vector<std::string>{"F=A1", "G=B", "F=A2"}));
  EXPECT_STREQ(GetFontTag(prj_, "F"), "A1");
  EXPECT_STREQ(GetFontByTag(prj_, "A2"), "F");
  EXPECT_EQ(GetFontByTag(prj_, "nope"), nullptr);

  int count = 0;
  char **tags = GetFontTags(prj_, &count);
  ASSERT_EQ(count, 3);
  EXPECT_STREQ(tags[0], "A1");
  EXPECT_STREQ(tags[2], "A2");
  EXPECT_EQ(tags[1], prj_->Fonts[1].Alias) << "the table's own texts";
  // Only the array belongs to the caller. Its elements point into the table, so freeing them too
  // would damage the project.
  DBG_FREE(tags);

  // By font name the first pair of that font goes, whatever alias is given.
  EXPECT_EQ(RemoveFontAlias(prj_, "F", "A2"), 1);
  EXPECT_EQ(Pairs(prj_), (std::vector<std::string>{"G=B", "F=A2"}));
  // Without a font name exactly the pair of the alias goes.
  EXPECT_EQ(RemoveFontAlias(prj_, nullptr, "A2"), 1);
  EXPECT_EQ(Pairs(prj_), (std::vector<std::string>{"G=B"}));
  EXPECT_EQ(RemoveFontAlias(prj_, nullptr, "A2"), 0);
  EXPECT_EQ(RemoveFontAlias(prj_, nullptr, nullptr), 0);
  EXPECT_EQ(RemoveFontAlias(prj_, "G", nullptr), 1);
  // Removing the last pair sets the pointer back to null, which the save test relies on to see the
  // table vanish from the file.
  EXPECT_EQ(prj_->Fonts, nullptr);
  EXPECT_EQ(GetFontTags(prj_, &count), nullptr);
  // count still held 3 from the earlier call, so 0 shows that it is written even when null is
  // returned.
  EXPECT_EQ(count, 0);
  EXPECT_EQ(RemoveFontAlias(prj_, "G", "B"), 0) << "empty table";
}

TEST_F(FontTable, NullArgumentsGiveTheFailureValue) {
  EXPECT_EQ(AddFontAlias(nullptr, "F", "A"), 0);
  EXPECT_EQ(AddFontAlias(prj_, nullptr, "A"), 0);
  EXPECT_EQ(AddFontAlias(prj_, "F", nullptr), 0);
  // A refused add must not leave an empty table behind.
  EXPECT_EQ(prj_->Fonts, nullptr);
  EXPECT_EQ(GetFontTag(prj_, nullptr), nullptr);
  EXPECT_EQ(GetFontByTag(nullptr, "A"), nullptr);
  EXPECT_EQ(RemoveFontAlias(nullptr, "F", "A"), 0);
}

TEST_F(FontTable, TheProjectFileWritesTheTableOnlyWhileItHasPairs) {
  auto saved = [&]() {
    std::string path = dir_.File("p.prj");
    EXPECT_EQ(SaveProject(prj_, path.c_str(), 0), 1);
    // Both saves go to the same path, so the second search sees only what the second save wrote.
    quontest::Bytes b = quontest::ReadBytes(path);
    return std::string(b.begin(), b.end());
  };
  AddFontAlias(prj_, "-misc-fixed-medium-r-normal--20-200-75-75-c-100-iso8859-1", "big");
  EXPECT_NE(saved().find("Prj.FontAnz"), std::string::npos);
  RemoveFontAlias(prj_, nullptr, "big");
  EXPECT_EQ(saved().find("Prj.FontAnz"), std::string::npos);
}

TEST(Xlfd, NameNeedsExactlyFourteenDashes) {
  std::string full = "-misc-fixed-medium-r-normal--20-200-75-75-c-100-iso8859-1";
  EXPECT_EQ(IsXlfdName(full.c_str()), 1);
  EXPECT_EQ(IsXlfdName("10x20"), 0);
  EXPECT_EQ(IsXlfdName(full.substr(1).c_str()), 0) << "13 '-'";
  EXPECT_EQ(IsXlfdName((full + "-x").c_str()), 0) << "15 '-'";
  EXPECT_EQ(IsXlfdName(nullptr), 0);
}

TEST(Xlfd, FieldsAreTheTextsBetweenDashes) {
  const char *name = "-misc-fixed-bold-r-normal--20-200-75-75-c-100-iso8859-1";
  // Field k is the text after the k-th dash. Field 6 lies between the two adjacent dashes and
  // counts as missing because it is empty; field 14 runs to the end of the name.
  struct {
    int k;
    const char *text; /* null: missing */
  } cases[] = {{1, "misc"}, {2, "fixed"}, {3, "bold"}, {4, "r"},      {6, nullptr},
               {7, "20"},   {14, "1"},    {15, nullptr}, {0, nullptr}, {-1, nullptr}};
  for (auto &c : cases) {
    const char *first = nullptr, *last = nullptr;
    int found = XlfdField(name, c.k, &first, &last);
    if (!c.text) {
      EXPECT_EQ(found, 0) << c.k;
      continue;
    }
    ASSERT_EQ(found, 1) << c.k;
    // last points at the final character of the field, not behind it, hence the + 1.
    EXPECT_EQ(std::string(first, last + 1), c.text) << c.k;
  }
}

TEST(Xlfd, FieldListsAreDistinctSortedAndCut) {
  std::string longFamily(150, 'f');
  // The sixth name carries a family of 150 letters to be cut, the fifth repeats the first, and the
  // plain "fixed" is no XLFD name, so it adds nothing to the weight, slant or size lists.
  std::vector<std::string> texts = {
      "-misc-fixed-medium-r-normal--10-100-75-75-c-60-iso8859-1",
      "-misc-fixed-bold-r-normal--8-80-75-75-c-50-iso8859-1",
      "-adobe-courier-medium-o-normal--12-120-75-75-m-70-iso8859-1",
      "-misc-fixed-medium-r-normal--0-0-75-75-c-0-iso8859-1",
      "-misc-fixed-medium-r-normal--10-100-75-75-c-60-iso8859-1",
      "-x-" + longFamily + "-medium-r-normal--10-100-75-75-c-60-iso8859-1",
      "fixed",
  };
  std::vector<char *> names;
  // The pointers lead into the strings of texts, which must stay unchanged while names is in use.
  for (std::string &t : texts) names.push_back(&t[0]);
  char **lists[4];
  int counts[4];
  ASSERT_EQ(GetXlfdFieldLists(names.data(), static_cast<int>(names.size()), &lists[0], &counts[0],
                              &lists[1], &counts[1], &lists[2], &counts[2], &lists[3], &counts[3]),
            1);
  // Here the texts belong to the caller as well as the array, so both are freed after copying.
  // Each list can therefore be fetched only once.
  auto got = [&](int m) {
    std::vector<std::string> out(lists[m], lists[m] + counts[m]);
    for (int i = 0; i < counts[m]; i++) DBG_FREE(lists[m][i]);
    DBG_FREE(lists[m]);
    return out;
  };
  EXPECT_EQ(got(0), (std::vector<std::string>{"courier", std::string(XLFD_FIELD_MAX, 'f'), "fixed"}));
  EXPECT_EQ(got(1), (std::vector<std::string>{"bold", "medium"}));
  EXPECT_EQ(got(2), (std::vector<std::string>{"o", "r"}));
  EXPECT_EQ(got(3), (std::vector<std::string>{"0", "8", "10", "12"})) << "numeric order";

  // The arrays are already freed and counts[3] is 4 at this point, so the checks below prove that
  // a failing call resets its outputs.
  EXPECT_EQ(GetXlfdFieldLists(nullptr, 3, &lists[0], &counts[0], &lists[1], &counts[1], &lists[2],
                              &counts[2], &lists[3], &counts[3]),
            0);
  EXPECT_EQ(lists[0], nullptr);
  EXPECT_EQ(counts[3], 0);
}

TEST(Xlfd, SizeSortKeepsTheOrderOfEqualNumbers) {
  // "8" and "08" have the same value and must stay in this order. "x" has no digits and stands
  // before "0" in both input and result.
  const char *in[] = {"12", "x", "8", "08", "10", "0"};
  std::vector<char *> list;
  for (const char *t : in) list.push_back(const_cast<char *>(t));
  SortSizeTexts(list.data(), static_cast<int>(list.size()));
  std::vector<std::string> out(list.begin(), list.end());
  EXPECT_EQ(out, (std::vector<std::string>{"x", "0", "8", "08", "10", "12"}));
}

}  // namespace
