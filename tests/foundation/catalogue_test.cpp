/*
 * Pins down the message catalogue: look-ups by id and name in two languages, bounded copies, the
 * contents of the built-in table, and tables that are read from, edited in and written to files.
 * The catalogue is process-wide state, so the fixtures reset it around each test. Once a table is
 * in use it stays until the next reset, and later attempts to load a file report success without
 * changing anything. Tests that load a file therefore reset first, and those that write a table
 * and read it back reset in between.
 */
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "support/files.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>
#include <string>

namespace {

// Each test starts from the built-in table in English.
class Catalogue : public ::testing::Test {
 protected:
  // Language and table outlive a single test, so one that switches to German or loads a file would
  // otherwise leak into the next. That is why the reset is done on both sides.
  void SetUp() override {
    ResetLanguageForTesting();
    SetLanguage(0);
  }
  void TearDown() override { ResetLanguageForTesting(); }
};

TEST_F(Catalogue, UnknownIdsAnswerTheUndefForms) {
  // An id without a row still gets a printable answer that contains the number: "UNDEF MSG " plus
  // the id for texts, two blanks plus the id for quick help. Zero and negative ids follow the same
  // rule.
  EXPECT_STREQ(GetMessage(0), "UNDEF MSG 0");
  EXPECT_STREQ(GetMessage(101500), "UNDEF MSG 101500");
  EXPECT_STREQ(GetMessageHelp(101500), "  101500");
  EXPECT_STREQ(GetMessageNl(-5), "UNDEF MSG -5");
  char buf[32];
  // 10041 lies inside the range of label ids but is one of its gaps, so being in range is not
  // enough to be known.
  EXPECT_STREQ(GetMessage(10041, buf), "UNDEF MSG 10041");
  EXPECT_STREQ(GetMessageHelp(10041, buf), "  10041");
}

TEST_F(Catalogue, SwitchingTheLanguageChangesTheAnswer) {
  EXPECT_EQ(GetLanguage(), 0);
  EXPECT_STREQ(GetMessage(ERROR), "Error");
  SetLanguage(1);
  EXPECT_EQ(GetLanguage(), 1);
  EXPECT_STREQ(GetMessage(100535), "Fehler");
  // The built-in German texts are Latin-1 bytes written as octal escapes: \304 is 0xC4 and \374 is
  // 0xFC.
  EXPECT_STREQ(GetMessageHelp(OK), "\304nderungen \374bernehmen");
  // An index other than 0 or 1 is ignored: German, chosen above, stays in force instead of falling
  // back to English.
  for (int bad : {2, -1, 7}) {
    SetLanguage(bad);
    EXPECT_EQ(GetLanguage(), 1) << bad;
  }
  SetLanguage(0);
  EXPECT_STREQ(GetMessage(ERROR), "Error");
  EXPECT_STREQ(GetMessageHelp(OK), "Take changes");
}

TEST_F(Catalogue, LanguageNames) {
  char *en = GetLanguageName(0);
  char *de = GetLanguageName(1);
  EXPECT_STREQ(en, "English");
  EXPECT_STREQ(de, "Deutsch");
  // An index outside the known languages gives null, not an empty name.
  EXPECT_EQ(GetLanguageName(2), nullptr);
  EXPECT_EQ(GetLanguageName(-1), nullptr);
  // Each name is a copy that belongs to the caller and has to be released with DbgFree.
  DbgFree(en, __FILE__, __LINE__);
  DbgFree(de, __FILE__, __LINE__);
}

TEST_F(Catalogue, LineBreakPairsExpandOnlyInTheNlForms) {
  // The table stores a line break as two characters, a backslash and an n. The plain form hands
  // that pair out as it stands; the Nl form turns it into one newline.
  EXPECT_STREQ(GetMessage(CREATE_XMAN), "Creating xman-page...\\n\\nPlease stand by.");
  EXPECT_STREQ(GetMessageNl(CREATE_XMAN), "Creating xman-page...\n\nPlease stand by.");
  char buf[CATALOGUE_MAX_TEXT];
  EXPECT_STREQ(GetMessageNl(100977, buf), "Creating xman-page...\n\nPlease stand by.");
  SetLanguage(1);
  EXPECT_STREQ(GetMessageNl(CREATE_XMAN), "Erzeuge xman-Hilfsseite...\n\nBitte warten.");
}

TEST_F(Catalogue, BoundedCopiesTruncateAndTerminate) {
  char small[6];
  // Filling the buffer first makes a missing terminator visible. Six bytes hold five characters
  // and the zero, so "Please select..." becomes "Pleas".
  memset(small, 'x', sizeof small);
  EXPECT_STREQ(GetMessage(NO_PROJECT_NOW, small, sizeof small), "Pleas");
  char four[4] = {'x', 'x', 'x', 'x'};
  // Without a size argument the length comes from the array type: four bytes leave room for three
  // characters.
  EXPECT_STREQ(GetMessageNl(CREATE_XMAN, four), "Cre");
  EXPECT_STREQ(GetMessageHelp(OK, four), "Tak");
  // With size 0 nothing may be written, not even a terminator, yet the buffer is still returned.
  char untouched = 'q';
  EXPECT_EQ(GetMessage(OK, &untouched, 0), &untouched);
  EXPECT_EQ(untouched, 'q');
  // A full-size buffer never truncates.
  char full[CATALOGUE_MAX_TEXT];
  EXPECT_STREQ(GetMessage(ERROR_EACCES, full), GetMessage(ERROR_EACCES));
}

TEST_F(Catalogue, PointersStayValidAcrossLookups) {
  // 12345 has no row, so its text has to be composed on demand, and the next text needs its line
  // breaks expanded. Neither may sit in a buffer that later calls reuse, which the 200 look-ups
  // below would overwrite.
  const char *a = GetMessage(12345);
  const char *b = GetMessageNl(ERROR_ENOENT);
  for (long id = 100000; id < 100100; id++) {
    GetMessage(id);
    GetMessageNl(id);
  }
  EXPECT_STREQ(a, "UNDEF MSG 12345");
  EXPECT_EQ(std::string(b).find("\nUNABLE TO ACCESS FILE\n"), 0u);
}

// Texts the builder's windows and other modules rely on, verbatim.
struct Quoted {
  long id;
  // Texts as stored, with line breaks still written as backslash and n. A quick help of one blank
  // means that the message has none.
  const char *en, *de, *help_en, *help_de;
};

// The comparison is byte for byte, including double blanks, trailing blanks and spelling, so a
// change to one of these texts in the table has to be repeated here.
const Quoted kQuoted[] = {
    {OK, "Ok", "Ok", "Take changes", "\304nderungen \374bernehmen"},
    {CANCEL, "Cancel", "Abbruch", "Cancel current action", "Abbruch der Aktion"},
    {HELP, "Help", "Hilfe", "Help about program", "Hilfe \374ber das Programm"},
    {QUICKHELP, "Quickhelp", "Schnelle Hilfe", "Quickhelp", "Schnelle Hilfe"},
    {QH_DEFAULT, "Default", "Default", "------", "------"},
    {CHECK_IGNORE, "Save", "Speichern", "Ignore error and save file anyway",
     "Fehler ignorieren und Datei speichern"},
    {LIST_LABEL, "Select Language", "Sprache w\344hlen", " ", " "},
    {NO_PROJECT_NOW, "Please select a project first!", "Bitte zuerst ein Projekt laden!", " ", " "},
    {WAIT_FOR_COMPILE, "Compile in progess. Please wait!", "Es wird kompiliert. Bitte warten!", " ",
     " "},
    {Attention, "Attention", "Achtung", " ", " "},
    {CLOSE_COMPILE, "Close dialog", "Dialog schlie\337en", " ", " "},
    {AB_NEWER_PROJECT, "Error: Project file is from higher Quon version.",
     "Fehler: Projektdatei ist von einer h\366heren Quon Version.", " ", " "},
    {AB_PROJECT_SAVED, "Project saved successfully", "Projekt wurde gespeichert", " ", " "},
    {AB_NEW, "New", "Neu", "Create new project", "Neues Projekt anlegen"},
    {AB_G_HTML, "HTML Documentation", "HTML-Dokumentation", "Create online documentation (HTML-Format)",
     "Online-Dokumentation erzeugen (HTML-Format)"},
    {ENTRY_EDITOR, ".....", ".....", "Call Pelk, the Quon Editor", "Pelk, den Quon-Editor aufrufen"},
    {GADGET, "Gadget", "Gadget", "A gadget is a widget that inherits most ressources from its parent",
     "Ein Gadget ist ein Widget, das die meisten Ressourcen von seinem Eltern-Widget erbt"},
    {TB_RADIO, "Radio Container ", "Radio-Container ", " ", " "},
    {ENTER_TEXT, "Please enter  dialog-title !", "Bitte einen Dialogtitel eingeben !", " ", " "},
    {GEN_DATE, "Date", "Datum", " ", " "},
    {WB_CASE, "Match case", "Gro\337-/Kleinschreibung beachten", "Set: letter case must match",
     "Gesetzt: Gro\337- und Kleinschreibung muss stimmen"},
    {CELL_DOUBLE, "Double line", "Doppelte Line", " ", " "},
    {CLIP_MENU_FILE, "file", "Datei", " ", " "},
    {HTML_NO_BODY, "NO BODY TEXT\\n\\nPlease insert a body text\\n\\nor press EXIT to return.\\n",
     "KEIN TEXT VORHANDEN\\n\\nBitte einen Text eingeben\\n\\noder Abbruch aktivieren, um die Aktion "
     "zu beenden.",
     " ", " "},
    {MSG_AUTOSAVE_LOCKED, "AUTOSAVE: Project is locked; Try again in 10 sec.",
     "AUTOSAVE: Projekt ist gesperrt; neuer Versuch in 10 Sek.", " ", " "},
    {VR_TEXT, "This is a file from a newer Version of Quon. \\nIt may not work. ",
     "Diese Datei stammt von einer neueren Quon-Version. \\nSie funktioniert eventuell nicht. ", " ", " "},
    {NO_REG_CODE, "ERROR:\\n\\nUnable to found error in code!\\n\\nPlease check sourcecode.",
     "FEHLER:\\n\\nFehler im Code nicht gefunden!\\n\\nBitte den Quellcode pr\374fen.", " ", " "},
    {ABMENU_LOAD_EXIST, "Load project", "Projekt laden", "Load this project", "Dieses Projekt laden"},
    {PD_HELP, "Help", "Hilfe", "XmNmenuHelp: Creates the button right in the menu",
     "XmNmenuHelp: Erzeugt den Knopf rechts im Men\374"},
    {ERROR_ELOOP,
     "\\nUNABLE TO ACCESS FILE\\n\\nToo many symbolic links were encountered in\\ntranslating the "
     "path name.\\n",
     "\\nFEHLER BEIM DATEIZUGRIFF\\n\\nEs traten zu viele symbolische Links\\nbei der \333bersetzung "
     "des Pfadnames auf.\\n",
     " ", " "},
};

TEST_F(Catalogue, QuotedTextsAreVerbatim) {
  for (const Quoted &q : kQuoted) {
    SCOPED_TRACE(q.id);
    // The second argument is the language, the third picks the text (0) or the quick help (1). The
    // raw form does not depend on the language set by SetLanguage.
    EXPECT_STREQ(GetMessageRaw(q.id, 0, 0), q.en);
    EXPECT_STREQ(GetMessageRaw(q.id, 1, 0), q.de);
    EXPECT_STREQ(GetMessageRaw(q.id, 0, 1), q.help_en);
    EXPECT_STREQ(GetMessageRaw(q.id, 1, 1), q.help_de);
  }
}

TEST_F(Catalogue, NamesAndIdsAgree) {
  EXPECT_EQ(GetMessageId("NO_PROJECT_NOW"), NO_PROJECT_NOW);
  EXPECT_EQ(GetMessageId("Attention"), 100534);
  // 0 can stand for an unknown name because no row of the built-in table has that id; the
  // whole-table test below checks the id ranges.
  EXPECT_EQ(GetMessageId("NO_SUCH_NAME"), 0);
  EXPECT_STREQ(GetMessageName(NO_PROJECT_NOW), "NO_PROJECT_NOW");
  EXPECT_EQ(GetMessageName(10041), nullptr);
}

TEST_F(Catalogue, TheWholeTable) {
  // The total is the sum of the two groups counted below, 197 labels and 1071 messages. Adding or
  // removing a row means updating this number, the group count and, if it has quick help, the help
  // count.
  ASSERT_EQ(GetMessageCount(), 1268);
  std::set<long> ids;
  std::set<std::string> names;
  int labels = 0, label_help = 0, messages = 0, message_help = 0;
  for (int i = 0; i < GetMessageCount(); i++) {
    long id = GetMessageIdAt(i);
    SCOPED_TRACE(id);
    // insert reports false for a value that is already there, so a duplicate id fails here and a
    // duplicate name fails below.
    EXPECT_TRUE(ids.insert(id).second);
    const char *name = GetMessageName(id);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(names.insert(name).second) << name;
    // Looking the name up again must lead back to the same id.
    EXPECT_EQ(GetMessageId(name), id);
    // Labels and messages live in separate id ranges; an id outside both fails the next check.
    bool label = id >= 10000 && id <= 10200;
    EXPECT_TRUE(label || (id >= 100000 && id <= 101148));
    bool help = false;
    for (int l = 0; l < 2; l++) {
      const char *text = GetMessageRaw(id, l, 0);
      const char *qh = GetMessageRaw(id, l, 1);
      // These two must stop the test on null, since the strings are built from the pointers right
      // after.
      ASSERT_NE(text, nullptr);
      ASSERT_NE(qh, nullptr);
      EXPECT_NE(std::string(text).find_first_not_of(' '), std::string::npos) << name;
      // Strictly less, so that the terminator fits too and a buffer of the maximum size can hold
      // the longest text.
      EXPECT_LT(strlen(text), size_t(CATALOGUE_MAX_TEXT));
      EXPECT_LT(strlen(qh), size_t(CATALOGUE_MAX_HELP));
      bool has = strcmp(qh, " ") != 0;
      // Catches quick help made of several blanks. "Take changes" finds its first non-blank at 0
      // and passes; two blanks count as having help but find none, so they fail. The single blank
      // that marks absent help passes.
      EXPECT_NE(std::string(qh).find_first_not_of(' '), has ? std::string::npos : 0u) << name;
      // The English pass sets the reference and the German pass is compared with it, so a message
      // has quick help in both languages or in neither.
      if (l == 0) help = has;
      else EXPECT_EQ(has, help) << name << ": quick help in one language only";
    }
    if (label) {
      labels++;
      label_help += help;
      // VIS_CALLBACKS is the one label without quick help, which is why 196 of the 197 labels have
      // it.
      EXPECT_EQ(help, id != VIS_CALLBACKS) << name;
    } else {
      messages++;
      message_help += help;
    }
  }
  EXPECT_EQ(labels, 197);
  EXPECT_EQ(messages, 1071);
  EXPECT_EQ(label_help, 196);
  EXPECT_EQ(message_help, 196);
  // Ids between the listed ones are not in the table.
  for (long gap : {10041L, 10140L, 10172L, 10173L, 100216L, 100233L, 100257L, 100290L, 100321L,
                   100527L, 100731L, 100746L, 100778L, 101035L})
    EXPECT_EQ(GetMessageName(gap), nullptr) << gap;
}

TEST_F(Catalogue, NlKeepsAStrayBackslash) {
  // The German text of this message ends in a lone backslash. With no n after it there is no pair
  // to expand, so it must survive while the complete pairs before it turn into newlines.
  SetLanguage(1);
  std::string text = GetMessageNl(EVENT_ERR_EVENT_EXIST);
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\\');
  EXPECT_NE(text.find('\n'), std::string::npos);
  EXPECT_EQ(text.find("\\n"), std::string::npos);
}

// ---- catalogue files --------------------------------------------------------

class CatalogueFile : public Catalogue {
 protected:
  void SetUp() override {
    // The base fixture has already called SetLanguage. The second reset makes the file the first
    // thing the catalogue sees, because a table already in use would keep the file from being
    // installed.
    Catalogue::SetUp();
    ResetLanguageForTesting();
    tmp_ = std::make_unique<quontest::TempDir>("quon_cat");
    dir_ = tmp_->Path();
    // With an empty path, Write would build names directly under the root directory. A fatal
    // failure in SetUp keeps the test body from running.
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    tmp_.reset();
    Catalogue::TearDown();
  }
  std::unique_ptr<quontest::TempDir> tmp_;
  // Creates or replaces a file below dir_ and returns its path, which lets the call be passed
  // straight to the parser. Binary mode keeps the bytes as given. A subdirectory in the name must
  // exist beforehand, and a failed open is recorded as a test failure but still returns the path.
  std::string Write(const std::string &name, const std::string &contents) {
    std::string path = dir_ + "/" + name;
    FILE *f = fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (f) {
      fwrite(contents.data(), 1, contents.size(), f);
      fclose(f);
    }
    files_.push_back(path);
    return path;
  }
  // Returns the whole file, read in pieces of 4096 bytes. A file that cannot be opened gives an
  // empty string and no failure of its own, so the comparison in the caller has to catch it.
  std::string Read(const std::string &path) {
    std::string out;
    FILE *f = fopen(path.c_str(), "rb");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
    return out;
  }
  std::string dir_;
  std::vector<std::string> files_;
};

// Shows the file format: number of languages and their names, number of rows, then for each row a
// name line followed by its entries. An entry is @language id @ and then # for the text or a
// second @ for quick help. MY_MULTI fills the same slot twice, and FREE_ROW has no entry and so no
// id.
const char kSmallFile[] =
    "2 English Deutsch\n"
    "3\n"
    "MY_OK\n"
    "@0 7 @#Fine\n"
    "@1 7 @#Gut\n"
    "@0 7 @@Fine help\n"
    "@1 7 @@Gute Hilfe\n"
    "MY_MULTI\n"
    "@0 8 @#One\\nTwo @ three\n"
    "@0 8 @#Later wins\n"
    "FREE_ROW\n";

TEST_F(CatalogueFile, AFileTakesThePlaceOfTheBuiltInTable) {
  EXPECT_EQ(ParseLanguageFile(Write("LANGUAGE.DAT", kSmallFile).c_str()), LANGFILE_OK);
  // The file declares three rows, but the one without an id is not counted.
  EXPECT_EQ(GetMessageCount(), 2);
  EXPECT_STREQ(GetMessage(7), "Fine");
  EXPECT_STREQ(GetMessageHelp(7), "Fine help");
  EXPECT_STREQ(GetMessage(8), "Later wins");
  EXPECT_STREQ(GetMessageHelp(8), "  8");  // absent quick help
  // The file replaces the built-in table as a whole instead of being laid over it, so even OK
  // becomes unknown.
  EXPECT_STREQ(GetMessage(OK), "UNDEF MSG 10000");
  EXPECT_STREQ(GetMessage(0), "UNDEF MSG 0");  // the free row never matches
  SetLanguage(1);
  EXPECT_STREQ(GetMessage(7), "Gut");
  EXPECT_STREQ(GetMessage(8), "UNDEF MSG 8");  // no German text
  EXPECT_EQ(GetMessageId("MY_MULTI"), 8);
  // Installed once: later calls change nothing.
  EXPECT_EQ(ParseLanguageFile("/nonexistent"), LANGFILE_OK);
  EXPECT_EQ(ReadLanguageFile(0), LANGFILE_OK);
  EXPECT_STREQ(GetMessage(7), "Gut");
}

TEST_F(CatalogueFile, EditingRowsOfAFileTable) {
  // A built-in table can be read through GetMessageTexts but not changed: claiming answers 0 and
  // setting answers -1.
  EXPECT_EQ(ClaimMessageRow("NEW_ONE"), 0);  // the built-in table is constant
  EXPECT_EQ(SetMessageTexts(OK, nullptr), -1);
  CatalogueTexts t{};
  ASSERT_EQ(GetMessageTexts(OK, &t), 0);
  EXPECT_STREQ(t.name, "OK");
  EXPECT_STREQ(t.help[1], "\304nderungen \374bernehmen");
  // The calls above have put the built-in table in use; without this reset the parse below would
  // report success and leave it in place.
  ResetLanguageForTesting();

  ASSERT_EQ(ParseLanguageFile(Write("e.dat", kSmallFile).c_str()), LANGFILE_OK);
  // Rows are counted from 0 in file order. The free row cannot be found by its name.
  EXPECT_EQ(FindMessageRow(8), 1);
  EXPECT_EQ(FindMessageRowByName("MY_OK"), 0);
  EXPECT_EQ(FindMessageRowByName("FREE_ROW"), -1);
  EXPECT_EQ(ClaimMessageRow("MY_OK"), 0);  // name in use
  long id = ClaimMessageRow("NEW_ONE");
  // A new id is one above the highest in use: the file's ids are 7 and 8, so this gets 9 and the
  // next claim gets 10.
  EXPECT_EQ(id, 9);
  EXPECT_EQ(FindMessageRow(id), 2);  // took the free row
  EXPECT_EQ(ClaimMessageRow("NEXT"), 10);
  // The only free row is taken by now, so this claim appends a fourth row.
  EXPECT_EQ(FindMessageRow(10), 3);
  // A claimed row has an id and a name but no texts yet, so it still answers like an unknown id.
  EXPECT_STREQ(GetMessage(id), "UNDEF MSG 9");
  // The arrays are indexed by language. The null name leaves NEW_ONE in place, as checked below,
  // and the null German help leaves that slot absent, so asking for it gives the fallback with the
  // number.
  CatalogueTexts in{nullptr, {"New\\none", "Neu"}, {"Help", nullptr}};
  ASSERT_EQ(SetMessageTexts(id, &in), 0);
  EXPECT_STREQ(GetMessageNl(id), "New\none");
  EXPECT_STREQ(GetMessageHelp(id), "Help");
  SetLanguage(1);
  EXPECT_STREQ(GetMessage(id), "Neu");
  EXPECT_STREQ(GetMessageHelp(id), "  9");
  CatalogueTexts out{};
  ASSERT_EQ(GetMessageTexts(id, &out), 0);
  EXPECT_STREQ(out.name, "NEW_ONE");
  EXPECT_EQ(out.help[1], nullptr);
  EXPECT_EQ(GetMessageTexts(99, &out), -1);
  // MY_OK, MY_MULTI, NEW_ONE and NEXT; the free row was used up by the first claim.
  EXPECT_EQ(GetMessageCount(), 4);
}

TEST_F(CatalogueFile, LanguageNamesComeFromTheFile) {
  // A table with zero rows is valid. It still supplies the language names, and it still displaces
  // the built-in messages.
  ASSERT_EQ(ParseLanguageFile(Write("l.dat", "2 Englisch Schwäbisch\n0\n").c_str()), LANGFILE_OK);
  char *name = GetLanguageName(1);
  EXPECT_STREQ(name, "Schwäbisch");
  DbgFree(name, __FILE__, __LINE__);
  EXPECT_EQ(GetMessageCount(), 0);
  EXPECT_STREQ(GetMessage(100535), "UNDEF MSG 100535");
}

TEST_F(CatalogueFile, StatusOfBrokenFiles) {
  // One character over the limit, the shortest name that has to be refused.
  std::string long_name(LANGFILE_MAX_NAME + 1, 'x');
  // No rows follow the count, yet the expected status is too many and not corrupt: the declared
  // number is checked before any row is read.
  std::string many = "2 English Deutsch\n2501\n";
  const struct {
    const char *what;
    std::string contents;
    int status;
  } cases[] = {
      {"empty", "", LANGFILE_EMPTY},
      {"no languages", "0 English Deutsch\n0\n", LANGFILE_NO_LANGUAGES},
      {"a word for the count", "two English Deutsch\n0\n", LANGFILE_NO_LANGUAGES},
      {"no second line", "2 English Deutsch\n", LANGFILE_CORRUPT},
      {"too few entries", "2 English Deutsch\n2\nONE\n@0 1 @#x\n", LANGFILE_CORRUPT},
      {"no second @", "2 English Deutsch\n1\nONE\n@0 1 text\n", LANGFILE_CORRUPT},
      {"ends after the @", "2 English Deutsch\n1\nONE\n@0 1 @", LANGFILE_CORRUPT},
      {"ends after the selector", "2 English Deutsch\n1\nONE\n@0 1 @#", LANGFILE_CORRUPT},
      {"bad language index", "2 English Deutsch\n1\nONE\n@2 1 @#x\n", LANGFILE_CORRUPT},
      {"negative language index", "2 English Deutsch\n1\nONE\n@-1 1 @#x\n", LANGFILE_CORRUPT},
      {"no id", "2 English Deutsch\n1\nONE\n@0 @#x\n", LANGFILE_CORRUPT},
      {"negative count", "2 English Deutsch\n-1\n", LANGFILE_CORRUPT},
      {"too many entries", many, LANGFILE_TOO_MANY},
      {"long language name", "2 English " + long_name + "\n0\n", LANGFILE_NAME_TOO_LONG},
      {"one name only", "2 English\n0\n", LANGFILE_CORRUPT},
  };
  for (const auto &c : cases) {
    // Needed before each case, because once a table is installed a parse returns LANGFILE_OK
    // without looking at the file.
    ResetLanguageForTesting();
    EXPECT_EQ(ParseLanguageFile(Write("case.dat", c.contents).c_str()), c.status) << c.what;
  }
  ResetLanguageForTesting();
  EXPECT_EQ(ParseLanguageFile((dir_ + "/missing.dat").c_str()), LANGFILE_NOT_EXIST);
  EXPECT_EQ(ParseLanguageFile(nullptr), LANGFILE_BAD_NAME);
  // A missing directory on the way is reported like a missing file.
  EXPECT_EQ(ParseLanguageFile((dir_ + "/missing/x.dat").c_str()), LANGFILE_NOT_EXIST);
  // Here a path component exists but is a regular file, which is a different failure from not
  // existing and has its own status.
  EXPECT_EQ(ParseLanguageFile((Write("plain", "x") + "/x.dat").c_str()), LANGFILE_STAT_ERROR);
  // An empty value before the newline is fine.
  EXPECT_EQ(ParseLanguageFile(Write("ok.dat", "2 E D\n1\nONE\n@0 1 @#\n@0 1 @@h").c_str()),
            LANGFILE_OK);
  // An entry with nothing after the selector counts as present but empty, so the answer is "" and
  // not the UNDEF form. The last entry of that file also lacks a newline and is still accepted.
  EXPECT_STREQ(GetMessage(1), "");
  EXPECT_STREQ(GetMessageHelp(1), "h");
  // The result is a printf format whose %s takes the file name; status 0 has none.
  EXPECT_STREQ(LanguageFileStatusFormat(LANGFILE_CORRUPT),
               "ReadLanguageFile() : ERROR : Corrupt File. Filename '%s'\n");
  EXPECT_EQ(LanguageFileStatusFormat(0), nullptr);
}

TEST_F(CatalogueFile, WrittenFileReadsBackAsTheSameTable) {
  std::string path = dir_ + "/out.dat";
  files_.push_back(path);
  ASSERT_EQ(WriteLanguageFile(path.c_str()), 0);
  // A null name and a path that cannot be opened both give 1.
  EXPECT_EQ(WriteLanguageFile(nullptr), 1);
  EXPECT_EQ(WriteLanguageFile((dir_ + "/no/such/dir").c_str()), 1);
  std::string text = Read(path);
  // 23 is the length of the two header lines: 18 characters for the languages and 5 for the row
  // count, newlines included.
  EXPECT_EQ(text.compare(0, 23, "2 English Deutsch\n1268\n"), 0);
  // Within a row the entries are grouped by language, the text before its quick help.
  EXPECT_NE(text.find("OK\n@0 10000 @#Ok\n@0 10000 @@Take changes\n@1 10000 @#Ok\n"),
            std::string::npos);
  // Both quick helps of this row are blank, so no @@ lines appear and the next name follows at
  // once.
  EXPECT_NE(text.find("VIS_CALLBACKS\n@0 10031 @#Callbacks\n@1 10031 @#Callbacks\nVIS_ADD\n"),
            std::string::npos);

  // Keeps copies of the texts instead of pointers, because the table they come from is dropped by
  // the reset below.
  std::vector<std::string> before;
  for (int i = 0; i < GetMessageCount(); i++) {
    long id = GetMessageIdAt(i);
    for (int l = 0; l < 2; l++)
      for (int h = 0; h < 2; h++) before.push_back(GetMessageRaw(id, l, h));
  }
  // Without this the parse would return success unread and the table would be compared with
  // itself.
  ResetLanguageForTesting();
  ASSERT_EQ(ParseLanguageFile(path.c_str()), LANGFILE_OK);
  ASSERT_EQ(GetMessageCount(), 1268);
  // Runs through the saved texts in the order they were stored, four for each row. Row 1, German
  // text is index 1 * 4 + 1 * 2 + 0 = 6. This also checks that the file keeps the row order.
  size_t k = 0;
  for (int i = 0; i < GetMessageCount(); i++) {
    long id = GetMessageIdAt(i);
    for (int l = 0; l < 2; l++)
      for (int h = 0; h < 2; h++) {
        const char *t = GetMessageRaw(id, l, h);
        // Blank quick help is not written and comes back absent.
        EXPECT_EQ(t ? std::string(t) : std::string(" "), before[k]) << id;
        k++;
      }
  }
}

// Claiming rows grows a file table; texts and names handed out before stay
// where they are.
TEST_F(CatalogueFile, HandedOutTextsStayWhileRowsAreClaimed) {
  ASSERT_EQ(ParseLanguageFile(Write("c.dat", kSmallFile).c_str()), LANGFILE_OK);
  const char *text = GetMessage(7);
  const char *help = GetMessageHelp(7);
  const char *name = GetMessageName(8);
  const char *raw = GetMessageRaw(7, 1, 0);
  // The first claim takes the free row and the other 299 append, enough to make the table grow
  // well beyond its three rows.
  for (int i = 0; i < 300; i++)
    ASSERT_NE(ClaimMessageRow(("ROW_" + std::to_string(i)).c_str()), 0) << i;
  // These four compare addresses, the string checks after them compare contents. Together they
  // show that the texts were neither moved nor overwritten.
  EXPECT_EQ(GetMessage(7), text);
  EXPECT_EQ(GetMessageHelp(7), help);
  EXPECT_EQ(GetMessageName(8), name);
  EXPECT_EQ(GetMessageRaw(7, 1, 0), raw);
  EXPECT_STREQ(text, "Fine");
  EXPECT_STREQ(help, "Fine help");
  EXPECT_STREQ(name, "MY_MULTI");
  EXPECT_STREQ(raw, "Gut");
}

// Every row of a table is written, also one whose texts are all blank or
// absent, so that it reads back with its id and name in its place.
TEST_F(CatalogueFile, RowsWithBlankTextsKeepTheirIds) {
  ASSERT_EQ(ParseLanguageFile(Write("b.dat",
                                    "2 English Deutsch\n3\n"
                                    "FIRST\n@0 7 @#First\n"
                                    "BLANK\n@0 8 @#   \n@1 8 @@ \n"
                                    "LAST\n@1 9 @#Letzte\n")
                                  .c_str()),
            LANGFILE_OK);
  // The highest id in the file is 9. The new row never gets a text, so only its name and id can be
  // carried through the file.
  long claimed = ClaimMessageRow("CLAIMED");
  ASSERT_EQ(claimed, 10);
  std::string path = dir_ + "/blank.dat";
  files_.push_back(path);
  ASSERT_EQ(WriteLanguageFile(path.c_str()), 0);

  ResetLanguageForTesting();
  ASSERT_EQ(ParseLanguageFile(path.c_str()), LANGFILE_OK);
  ASSERT_EQ(GetMessageCount(), 4);
  const struct {
    long id;
    const char *name;
  } rows[] = {{7, "FIRST"}, {8, "BLANK"}, {9, "LAST"}, {10, "CLAIMED"}};
  // Position, id and name are all compared, so a row that was dropped or moved would show up at
  // once.
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(GetMessageIdAt(i), rows[i].id);
    EXPECT_STREQ(GetMessageName(rows[i].id), rows[i].name);
  }
  EXPECT_STREQ(GetMessageRaw(7, 0, 0), "First");
  EXPECT_STREQ(GetMessageRaw(9, 1, 0), "Letzte");
  for (long id : {8L, 10L})
    for (int l = 0; l < 2; l++)
      for (int h = 0; h < 2; h++) {
        const char *t = GetMessageRaw(id, l, h);
        // Null and any run of blanks are both accepted, since the file need not preserve which of
        // the two a slot held. strspn equals strlen exactly when the text has nothing but blanks.
        EXPECT_TRUE(t == nullptr || strspn(t, " ") == strlen(t)) << id << " " << l << h;
      }
}

TEST_F(CatalogueFile, HeaderWriter) {
  // The first text contains quotes and a backslash to exercise the escaping, and row C has only an
  // English quick help, to show what fills the empty slots.
  ASSERT_EQ(ParseLanguageFile(Write("in.dat", "2 E D\n2\nA_B\n@0 5 @#Say \"hi\" \\ bye\n@1 5 @#x\nC\n@0 6 @@only help\n").c_str()),
            LANGFILE_OK);
  std::string defs = dir_ + "/ids.h", table = dir_ + "/languageMsg.h";
  files_.push_back(defs);
  files_.push_back(table);
  // With a null second path the message table goes to languageMsg.h in the directory of the first
  // file.
  ASSERT_EQ(WriteLanguageHeader(defs.c_str(), nullptr), 0);
  EXPECT_EQ(Read(defs), "#define A_B 5L\n#define C 6L\n");
  // Quotes and backslashes come out escaped for C. A missing text is written as "Undef Msg" and a
  // missing quick help as one blank; the last row has no trailing comma.
  EXPECT_EQ(Read(table),
            "static HELP_TYPE messages[] = {\n"
            "{5, \"A_B\", {\"Say \\\"hi\\\" \\\\ bye\", \"x\"}, {\" \", \" \"}},\n"
            "{6, \"C\", {\"Undef Msg\", \"Undef Msg\"}, {\"only help\", \" \"}}\n"
            "};\nstatic int MsgAnz=2;\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(WriteLanguageHeader(defs.c_str(), (dir_ + "/no/such.h").c_str()), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Can't open " + dir_ + "/no/such.h\n");
}

TEST_F(CatalogueFile, ModeOneReadsTheDataDirectory) {
  mkdir((dir_ + "/data").c_str(), 0755);
  Write("data/LANGUAGE.DAT", kSmallFile);
  // The old value is copied because setenv may invalidate the pointer from getenv. The flag below
  // tells an unset variable from an empty one, so that the right state is restored.
  std::string old = getenv("QUON") ? getenv("QUON") : "";
  bool had = getenv("QUON") != nullptr;
  setenv("QUON", dir_.c_str(), 1);
  EXPECT_EQ(ReadLanguageFile(1), LANGFILE_OK);
  EXPECT_STREQ(GetMessage(7), "Fine");
  if (had) setenv("QUON", old.c_str(), 1);
  else unsetenv("QUON");
}

TEST_F(CatalogueFile, ModeOneAfterALookupKeepsTheBuiltInTable) {
  // This look-up puts the built-in table in use. Mode 1 then reports success without needing a
  // file, although QUON names a directory that does not exist.
  EXPECT_STREQ(GetMessage(ERROR), "Error");
  setenv("QUON", "/nonexistent", 1);
  EXPECT_EQ(ReadLanguageFile(1), LANGFILE_OK);
  unsetenv("QUON");
  EXPECT_STREQ(GetMessage(ERROR), "Error");
}

TEST_F(CatalogueFile, ModeOneEndsTheProcessOnABrokenFile) {
  mkdir((dir_ + "/data").c_str(), 0755);
  // A language count of 0 is what makes this file unusable.
  Write("data/LANGUAGE.DAT", "0 English Deutsch\n0\n");
  // The expected output is matched as a regular expression, so the parentheses of the message are
  // escaped.
  std::string expected = "ReadLanguageFile\\(\\) : ERROR : No Languages. Filename '" + dir_ +
                         "/data/LANGUAGE.DAT'";
  // The statement runs in a child process, so neither the exit nor the changed QUON reaches the
  // other tests. Only standard error is matched, which is why the child redirects its standard
  // output there.
  EXPECT_EXIT(
      {
        dup2(2, 1);  // the message goes to standard output
        setenv("QUON", dir_.c_str(), 1);
        ReadLanguageFile(1);
      },
      testing::ExitedWithCode(1), expected);
}

}  // namespace
