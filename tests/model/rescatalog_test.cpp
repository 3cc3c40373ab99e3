#include "model/rescatalog.h"
#include "support/xtest.h"
#include "support/files.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/ArrowB.h>
#include <Xm/BulletinB.h>
#include <Xm/CascadeB.h>
#include <Xm/DrawingA.h>
#include <Xm/DrawnB.h>
#include <Xm/FileSB.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/MessageB.h>
#include <Xm/PanedW.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Scale.h>
#include <Xm/ScrollBar.h>
#include <Xm/ScrolledW.h>
#include <Xm/SelectioB.h>
#include <Xm/Separator.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string SourceDir() {
  const char *s = getenv("QUON_SOURCE_DIR");
  return s ? s : ".";
}

// A fresh directory with a "data" folder for catalogue files.
struct TempInstall {
  quontest::TempDir tmp{"quon-rescat"};
  std::string dir = tmp.Path();
  TempInstall() { mkdir((dir + "/data").c_str(), 0700); }
  void Write(const char *name, const std::string &text) const {
    std::ofstream(dir + "/data/" + name, std::ios::binary) << text;
  }
  std::string Read(const char *name) const {
    std::ifstream in(dir + "/data/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

const char kTypes[] =
    "RESOURCETYPE\n2\n"
    "1\n0\n\"XmString\"\n0\n0\n"
    "6\n2\n\"Dimension\"\n\"a\"\n\"b\"\n7\n8\n";

class ResCatalog : public ::testing::Test {
 protected:
  void SetUp() override { FreeResourceCatalogues(); }
  void TearDown() override { FreeResourceCatalogues(); }
};

// Editing mode, once on, stays on for the whole process: the refusals are
// checked in a fresh one, whatever ran before in this.
TEST_F(ResCatalog, EditingOperationsRefusedOutsideEditingMode) {
  auto refusals = [] {
    ResCatEntry row{};
    row.Name = const_cast<char *>("x");
    ResTypeEntry type{};
    bool ok = AddResourceEntry(&row) == -1 && DeleteResourceEntry(0) == 0 &&
              AddResourceType(&type) == -1 && ReplaceResourceEntry(0, &row) == 0 &&
              ReplaceResourceType(0, &type) == 0;
    if (!ok) fprintf(stderr, "an editing operation went through outside editing mode\n");
    return ok ? 0 : 1;
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(exit(refusals()), testing::ExitedWithCode(0), "");
}

TEST_F(ResCatalog, MissingFilesGiveTheDefaultTypeAndAnEmptyCatalogue) {
  TempInstall inst;
  EXPECT_EQ(LoadResourceCatalogue(inst.dir.c_str()), 0);
  EXPECT_EQ(CountResourceTypes(), 1);
  ASSERT_NE(FindResourceType(1), nullptr);
  EXPECT_STREQ(FindResourceType(1)->Name, "XmString");
  EXPECT_EQ(FindResourceType(6), nullptr);
  EXPECT_EQ(CountResourceEntries(), 0);
  // Loaded once: a second load with another directory changes nothing.
  inst.Write("RESOURCETYPE.DAT", kTypes);
  EXPECT_EQ(LoadResourceCatalogue(inst.dir.c_str()), 0);
  EXPECT_EQ(FindResourceType(6), nullptr);
}

TEST_F(ResCatalog, ReadsTypesAndTheTrailerRuleOfTheResourceFile) {
  TempInstall inst;
  inst.Write("RESOURCETYPE.DAT", kTypes);
  const std::string rows =
      "RESOURCE_V2\n1\n\"width\"\n\"Core\"\n\"XmN\"\n6\n\"\"\n0\n6\n0\n";
  inst.Write("RESOURCE.DAT", rows);  // ends right after the last count line
  EXPECT_EQ(LoadResourceCatalogue(inst.dir.c_str()), 0);
  ASSERT_NE(FindResourceType(6), nullptr);
  EXPECT_EQ(FindResourceType(6)->ValueCount, 2);
  EXPECT_STREQ(FindResourceType(6)->Values[1], "b");
  EXPECT_EQ(FindResourceType(6)->Extra2, 8);
  EXPECT_EQ(CountResourceEntries(), 0);

  FreeResourceCatalogues();
  inst.Write("RESOURCE.DAT", rows + "\nEND\n");
  EXPECT_EQ(LoadResourceCatalogue(inst.dir.c_str()), 0);
  ASSERT_EQ(CountResourceEntries(), 1);
  ResCatEntry *e = FindResourceEntry("width", "Core");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Type, 6);
  EXPECT_EQ(e->EditAdvice, 6);
}

TEST_F(ResCatalog, BrokenFilesFallBackWithoutCrashing) {
  const char *bad[] = {
      "",
      "RESOURCE_V2\n",
      "RESOURCE_V2\n-1\n",
      "RESOURCE_V2\n3\n\"a\"\n\"b\"\n\"c\"\n1\n",
      "RESOURCE_V2\n1\n\"a\n",
      "RESOURCE_V2\n1\n\"a\"\n\"b\"\n\"c\"\n1\n\"\"\n0\n0\n999999999\n\"v\"\n",
      "RESOURCEX\n1\n",
  };
  for (const char *text : bad) {
    TempInstall inst;
    inst.Write("RESOURCETYPE.DAT", "RESOURCETYPE\n5\n1\n0\n\"XmString\"\n");
    inst.Write("RESOURCE.DAT", text);
    EXPECT_EQ(LoadResourceCatalogue(inst.dir.c_str()), 0) << text;
    EXPECT_EQ(CountResourceTypes(), 1) << "default type table";
    EXPECT_EQ(CountResourceEntries(), 0) << text;
    EXPECT_EQ(FindResourceEntry("a", nullptr), nullptr);
    FreeResourceCatalogues();
  }
}

// A row count larger than the file can hold is refused before the table is
// made: the default type table and an empty catalogue, as for any damage.
// Counts that fit exactly still read.
void ExpectHugeCountsRefused() {
  for (const char *count : {"2000000000", "2147483647", "1000"}) {
    TempInstall inst;
    inst.Write("RESOURCETYPE.DAT",
               std::string("RESOURCETYPE\n") + count + "\n1\n0\n\"Int\"\n0\n0\n");
    inst.Write("RESOURCE.DAT", std::string("RESOURCE_V2\n") + count +
                                   "\n\"a\"\n\"b\"\n\"c\"\n1\n\"\"\n0\n0\n0\n\nEND\n");
    EXPECT_EQ(LoadResourceCatalogue(inst.dir.c_str()), 0) << count;
    EXPECT_EQ(CountResourceTypes(), 1) << count;
    EXPECT_STREQ(FindResourceType(1)->Name, "XmString") << count;
    EXPECT_EQ(CountResourceEntries(), 0) << count;
    FreeResourceCatalogues();
  }
  TempInstall inst;
  inst.Write("RESOURCETYPE.DAT", "RESOURCETYPE\n1\n7\n0\n\"\"\n0\n0");
  inst.Write("RESOURCE.DAT", "RESOURCE_V2\n1\n\"\"\n\"\"\n\"\"\n1\n\"\"\n0\n0\n0\n\nEND\n");
  EXPECT_EQ(LoadResourceCatalogue(inst.dir.c_str()), 0);
  EXPECT_NE(FindResourceType(7), nullptr);
  EXPECT_EQ(CountResourceEntries(), 1);
}

TEST_F(ResCatalog, HugeRowCountsAreRefused) { ExpectHugeCountsRefused(); }

TEST_F(ResCatalog, EditSaveAndLoadKeepRowsSortedWithTheirTexts) {
  EnableResourceEditing();
  TempInstall inst;
  ASSERT_EQ(LoadResourceCatalogue(inst.dir.c_str()), 0);
  ResTypeEntry t{};
  t.Id = 6;
  t.Name = const_cast<char *>("Dimension");
  EXPECT_EQ(AddResourceType(&t), 1);
  EXPECT_EQ(NextResourceTypeId(), 7);
  EXPECT_EQ(NextHigherTypeId(1), 6);
  EXPECT_EQ(NextHigherTypeId(6), 6);
  EXPECT_EQ(NextLowerTypeId(6), 1);
  EXPECT_EQ(NextLowerTypeId(0), 1);

  char odd[] = "say \"hi\" \\ and\nbye";
  char *values[] = {odd, const_cast<char *>("plain")};
  struct {
    const char *name, *cls;
    int type;
  } rows[] = {{"width", "XmPrimitive", 6}, {"labelString", "XmLabel", 1},
              {"height", "Core", 6}, {"alignment", "XmLabel", 1}, {"gone", "Core", 1}};
  for (auto &r : rows) {
    ResCatEntry e{};
    e.Name = const_cast<char *>(r.name);
    e.Class = const_cast<char *>(r.cls);
    e.Prefix = const_cast<char *>("XmN");
    e.Type = r.type;
    e.Values = values;
    e.ValueCount = 2;
    e.Extra = odd;
    EXPECT_GE(AddResourceEntry(&e), 0);
  }
  EXPECT_EQ(CountResourceEntries(), 5);
  ResCatEntry again{};
  again.Name = const_cast<char *>("width");
  again.Class = const_cast<char *>("XmPrimitive");
  again.Type = 6;
  EXPECT_EQ(AddResourceEntry(&again), 0) << "same name and class overwrite in place";
  EXPECT_EQ(CountResourceEntries(), 5);
  EXPECT_EQ(DeleteResourceEntry(4), 1);
  EXPECT_EQ(CountResourceEntries(), 4);
  int pos = 4;
  EXPECT_NE(NearestResourceEntry(&pos), nullptr);
  EXPECT_EQ(pos, 3);
  EXPECT_EQ(NextUsedEntryIndex(3), 5);
  EXPECT_EQ(PrevUsedEntryIndex(5), 3);

  // A type still in use cannot go.
  int dimIndex = 1;
  EXPECT_EQ(DeleteResourceType(dimIndex), 0);
  EXPECT_STREQ(GetTypeConflictText(), "XmPrimitive.width");

  ASSERT_EQ(SaveResourceCatalogues(inst.dir.c_str()), 0);
  EXPECT_EQ(inst.Read("RESOURCE.DAT").substr(inst.Read("RESOURCE.DAT").size() - 5), "\nEND\n");
  EXPECT_NE(inst.Read("RESOURCE.DAT").find("\"say \\\"hi\\\" \\\\ and\nbye\"\n"), std::string::npos);
  FreeResourceCatalogues();
  ASSERT_EQ(LoadResourceCatalogue(inst.dir.c_str()), 0);
  EXPECT_EQ(CountResourceTypes(), 2);
  ASSERT_EQ(CountResourceEntries(), 4);
  const char *order[][2] = {{"Core", "height"}, {"XmLabel", "alignment"},
                            {"XmLabel", "labelString"}, {"XmPrimitive", "width"}};
  for (int i = 0; i < 4; i++) {
    ResCatEntry *e = ResourceEntryAt(i);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->Class, order[i][0]);
    EXPECT_STREQ(e->Name, order[i][1]);
  }
  ResCatEntry *label = FindResourceEntry("labelString", nullptr);
  ASSERT_NE(label, nullptr);
  EXPECT_STREQ(label->Extra, odd);
  ASSERT_EQ(label->ValueCount, 2);
  EXPECT_STREQ(label->Values[0], odd);
  EXPECT_EQ(FindResourceEntry("labelString", ""), label);
  EXPECT_EQ(FindResourceEntry("labelString", "XmPushButton"), nullptr);
  EXPECT_EQ(FindResourceEntry(nullptr, "XmLabel"), nullptr);
}

// Replacing keeps the row's place; the counts written to the files stay
// those of the rows in use, also when a cleared row is filled again.
TEST_F(ResCatalog, ReplaceRowsInPlace) {
  EnableResourceEditing();
  TempInstall inst;
  inst.Write("RESOURCETYPE.DAT", kTypes);
  ASSERT_EQ(LoadResourceCatalogue(inst.dir.c_str()), 0);
  ASSERT_EQ(CountResourceTypes(), 2);
  ResTypeEntry t{};
  t.Id = 12;
  t.Name = const_cast<char *>("Position");
  EXPECT_EQ(ReplaceResourceType(1, &t), 1);
  EXPECT_EQ(FindResourceType(6), nullptr);
  ASSERT_NE(FindResourceType(12), nullptr);
  EXPECT_STREQ(FindResourceType(12)->Name, "Position");
  EXPECT_EQ(CountResourceTypes(), 2);
  EXPECT_EQ(ReplaceResourceType(2, &t), 0);
  EXPECT_EQ(ReplaceResourceType(-1, &t), 0);
  EXPECT_EQ(ReplaceResourceType(0, nullptr), 0);
  ASSERT_EQ(DeleteResourceType(1), 1);
  EXPECT_EQ(CountResourceTypes(), 1);
  EXPECT_EQ(ReplaceResourceType(1, &t), 1);
  EXPECT_EQ(CountResourceTypes(), 2);

  ResCatEntry e{};
  e.Name = const_cast<char *>("width");
  e.Class = const_cast<char *>("Core");
  e.Type = 12;
  ASSERT_EQ(AddResourceEntry(&e), 0);
  e.Name = const_cast<char *>("height");
  EXPECT_EQ(ReplaceResourceEntry(0, &e), 1);
  EXPECT_EQ(CountResourceEntries(), 1);
  EXPECT_EQ(FindResourceEntry("width", nullptr), nullptr);
  EXPECT_NE(FindResourceEntry("height", "Core"), nullptr);
  EXPECT_EQ(ReplaceResourceEntry(1, &e), 0);
  ASSERT_EQ(DeleteResourceEntry(0), 1);
  EXPECT_EQ(ReplaceResourceEntry(0, &e), 1);
  EXPECT_EQ(CountResourceEntries(), 1);

  ASSERT_EQ(SaveResourceCatalogues(inst.dir.c_str()), 0);
  FreeResourceCatalogues();
  ASSERT_EQ(LoadResourceCatalogue(inst.dir.c_str()), 0);
  EXPECT_EQ(CountResourceTypes(), 2);
  EXPECT_NE(FindResourceType(1), nullptr);
  EXPECT_NE(FindResourceType(12), nullptr);
  EXPECT_NE(FindResourceEntry("height", "Core"), nullptr);

  // A save cut short (by the file-size limit) keeps both catalogues whole.
  const std::string types = inst.Read("RESOURCETYPE.DAT"), rows = inst.Read("RESOURCE.DAT");
  int saved = 0;
  quontest::WithFileSizeLimit(8, [&] { saved = SaveResourceCatalogues(inst.dir.c_str()); });
  EXPECT_EQ(saved, 3);
  EXPECT_EQ(inst.Read("RESOURCETYPE.DAT"), types);
  EXPECT_EQ(inst.Read("RESOURCE.DAT"), rows);
}

// The catalogues name each other's rows: a save cut short once the type
// file is whole (the resource rows do not fit on the disk) keeps both
// previous files, never a type table without a type that the resource rows
// on the disk still use.
TEST_F(ResCatalog, BothCataloguesAreReplacedOrNeither) {
  EnableResourceEditing();
  TempInstall inst, scratch;
  inst.Write("RESOURCETYPE.DAT", kTypes);
  ASSERT_EQ(LoadResourceCatalogue(inst.dir.c_str()), 0);
  std::vector<std::string> names = {"width"};
  for (int i = 0; i < 40; i++) names.push_back("labelString" + std::to_string(i));
  for (const std::string &name : names) {
    ResCatEntry e{};
    e.Name = const_cast<char *>(name.c_str());
    e.Class = const_cast<char *>("XmLabel");
    e.Type = name == "width" ? 6 : 1;
    ASSERT_GE(AddResourceEntry(&e), 0);
  }
  ASSERT_EQ(SaveResourceCatalogues(inst.dir.c_str()), 0);
  const std::string types = inst.Read("RESOURCETYPE.DAT"), rows = inst.Read("RESOURCE.DAT");

  // The "Dimension" type goes, with the one row that uses it.
  for (int i = 0; i < static_cast<int>(names.size()); i++) {
    ResCatEntry *e = ResourceEntryAt(i);
    if (e && e->Used && e->Type == 6) {
      ASSERT_EQ(DeleteResourceEntry(i), 1);
    }
  }
  ASSERT_EQ(DeleteResourceType(1), 1);
  ASSERT_EQ(FindResourceType(6), nullptr);
  ASSERT_EQ(SaveResourceCatalogues(scratch.dir.c_str()), 0);
  const size_t new_types = scratch.Read("RESOURCETYPE.DAT").size();
  ASSERT_GT(scratch.Read("RESOURCE.DAT").size(), new_types);

  int saved = 0;
  quontest::WithFileSizeLimit(new_types, [&] { saved = SaveResourceCatalogues(inst.dir.c_str()); });
  EXPECT_EQ(saved, 4);
  EXPECT_EQ(inst.Read("RESOURCETYPE.DAT"), types);
  EXPECT_EQ(inst.Read("RESOURCE.DAT"), rows);
  std::vector<std::string> left;
  for (const auto &e : std::filesystem::directory_iterator(inst.dir + "/data"))
    left.push_back(e.path().filename().string());
  EXPECT_EQ(left.size(), 2u) << "more than the two catalogues";
}

// The shipped catalogue: every row names a real resource of a real widget
// class (as Xt itself reports it), every type it uses is in the shipped type
// table, and lookup up the class chain reaches inherited resources.
TEST_F(ResCatalog, ShippedCatalogueMatchesTheToolkit) {
  quontest::Toplevel();
  ASSERT_EQ(LoadResourceCatalogue(SourceDir().c_str()), 0);
  ASSERT_GT(CountResourceTypes(), 40);
  ASSERT_GT(CountResourceEntries(), 300);

  WidgetClass classes[] = {
      xmArrowButtonWidgetClass, xmBulletinBoardWidgetClass, xmCascadeButtonWidgetClass,
      xmDrawingAreaWidgetClass, xmDrawnButtonWidgetClass, xmFileSelectionBoxWidgetClass,
      xmFormWidgetClass, xmFrameWidgetClass, xmLabelWidgetClass, xmListWidgetClass,
      xmMessageBoxWidgetClass, xmPanedWindowWidgetClass, xmPushButtonWidgetClass,
      xmRowColumnWidgetClass, xmScaleWidgetClass, xmScrollBarWidgetClass,
      xmScrolledWindowWidgetClass, xmSelectionBoxWidgetClass, xmSeparatorWidgetClass,
      xmTextWidgetClass, xmTextFieldWidgetClass, xmToggleButtonWidgetClass};
  // Class -> the resources it introduces: those Xt lists for it and not for
  // its superclass. A row must name the class that introduces its resource,
  // not an ancestor or a descendant of it.
  auto listed = [](WidgetClass wc) {
    std::set<std::string> names;
    XtInitializeWidgetClass(wc);
    XtResourceList list;
    Cardinal n;
    XtGetResourceList(wc, &list, &n);
    for (Cardinal i = 0; i < n; i++) names.insert(list[i].resource_name);
    XtFree(reinterpret_cast<char *>(list));
    return names;
  };
  std::map<std::string, std::set<std::string>> known;
  for (WidgetClass wc : classes) {
    for (WidgetClass c = wc; c; c = c->core_class.superclass) {
      std::set<std::string> own = listed(c);
      // Core stands for its hidden bases (RectObj, Object) as well.
      if (c->core_class.superclass && strcmp(c->core_class.class_name, "Core") != 0)
        for (const std::string &name : listed(c->core_class.superclass)) own.erase(name);
      known[c->core_class.class_name].insert(own.begin(), own.end());
    }
  }
  std::set<std::string> classesSeen;
  for (int i = 0; i < ResourceEntrySlots(); i++) {
    ResCatEntry *e = ResourceEntryAt(i);
    ASSERT_TRUE(e && e->Used);
    classesSeen.insert(e->Class);
    ASSERT_TRUE(known.count(e->Class)) << e->Class;
    // XmText keeps its input and output resources in sub-resources, and the
    // tool tip of Motif 2.3 is an extension resource: Xt does not list them.
    bool hidden = !strcmp(e->Class, "XmText") || !strcmp(e->Name, "toolTipString");
    EXPECT_TRUE(hidden || known[e->Class].count(e->Name)) << e->Class << "." << e->Name;
    EXPECT_NE(FindResourceType(e->Type), nullptr) << e->Class << "." << e->Name;
    EXPECT_STREQ(e->Prefix, "XmN");
  }
  EXPECT_EQ(classesSeen.size(), 26u);

  // Walking a push button's class chain finds inherited resources under
  // the class that defines them.
  auto lookup = [](WidgetClass wc, const char *name) -> ResCatEntry * {
    for (; wc; wc = wc->core_class.superclass)
      if (ResCatEntry *e = FindResourceEntry(name, wc->core_class.class_name)) return e;
    return nullptr;
  };
  struct {
    const char *name, *cls;
    int type;
  } chain[] = {{"armColor", "XmPushButton", 4},  {"labelString", "XmLabel", 1},
               {"fontList", "XmLabel", 15},      {"shadowThickness", "XmPrimitive", 6},
               {"background", "Core", 4},        {"stringDirection", "XmLabel", 17},
               {"mnemonic", "XmLabel", 16},      {"sensitive", "Core", 3}};
  for (auto &c : chain) {
    ResCatEntry *e = lookup(xmPushButtonWidgetClass, c.name);
    ASSERT_NE(e, nullptr) << c.name;
    EXPECT_STREQ(e->Class, c.cls) << c.name;
    EXPECT_EQ(e->Type, c.type) << c.name;
  }
  ResCatEntry *align = FindResourceEntry("alignment", "XmLabel");
  ASSERT_NE(align, nullptr);
  ASSERT_EQ(align->ValueCount, 3);
  EXPECT_STREQ(align->Values[1], "XmALIGNMENT_CENTER");
  EXPECT_EQ(FindResourceEntry("background", "Core")->EditorKind, RES_EDITOR_COLOUR);
  EXPECT_EQ(FindResourceEntry("activateCallback", "XmPushButton")->EditAdvice, RES_ADVICE_CALLBACK);
  EXPECT_NE(lookup(xmFormWidgetClass, "numChildren"), nullptr);
}

// In editing mode, where the tables get room of their own, as well.
TEST_F(ResCatalog, HugeRowCountsAreRefusedWhileEditing) {
  EnableResourceEditing();
  ExpectHugeCountsRefused();
}

}  // namespace
