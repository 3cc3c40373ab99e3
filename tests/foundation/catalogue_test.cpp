#include "foundation/catalogue.h"
#include "foundation/dbg.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

// Each test starts from the built-in table in English.
class Catalogue : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLanguageForTesting();
    SetLanguage(0);
  }
  void TearDown() override { ResetLanguageForTesting(); }
};

TEST_F(Catalogue, UnknownIdsAnswerTheUndefForms) {
  EXPECT_STREQ(GetMessage(0), "UNDEF MSG 0");
  EXPECT_STREQ(GetMessage(100999), "UNDEF MSG 100999");
  EXPECT_STREQ(GetMessageHelp(100999), "  100999");
  EXPECT_STREQ(GetMessageNl(-5), "UNDEF MSG -5");
  char buf[32];
  EXPECT_STREQ(GetMessage(10041, buf), "UNDEF MSG 10041");
  EXPECT_STREQ(GetMessageHelp(10041, buf), "  10041");
}

TEST_F(Catalogue, SwitchingTheLanguageChangesTheAnswer) {
  EXPECT_EQ(GetLanguage(), 0);
  EXPECT_STREQ(GetMessage(ERROR), "Error");
  SetLanguage(1);
  EXPECT_EQ(GetLanguage(), 1);
  EXPECT_STREQ(GetMessage(100535), "Fehler");
  EXPECT_STREQ(GetMessageHelp(OK), "\304nderungen \374bernehmen");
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
  EXPECT_EQ(GetLanguageName(2), nullptr);
  EXPECT_EQ(GetLanguageName(-1), nullptr);
  DbgFree(en, __FILE__, __LINE__);
  DbgFree(de, __FILE__, __LINE__);
}

TEST_F(Catalogue, LineBreakPairsExpandOnlyInTheNlForms) {
  EXPECT_STREQ(GetMessage(CREATE_XMAN), "Creating xman-page...\\n\\nPlease stand by.");
  EXPECT_STREQ(GetMessageNl(CREATE_XMAN), "Creating xman-page...\n\nPlease stand by.");
  char buf[CATALOGUE_MAX_TEXT];
  EXPECT_STREQ(GetMessageNl(100977, buf), "Creating xman-page...\n\nPlease stand by.");
  SetLanguage(1);
  EXPECT_STREQ(GetMessageNl(CREATE_XMAN), "Erzeuge xman-Hilfsseite...\n\nBitte warten.");
}

TEST_F(Catalogue, BoundedCopiesTruncateAndTerminate) {
  char small[6];
  memset(small, 'x', sizeof small);
  EXPECT_STREQ(GetMessage(NO_PROJECT_NOW, small, sizeof small), "Pleas");
  char four[4] = {'x', 'x', 'x', 'x'};
  EXPECT_STREQ(GetMessageNl(CREATE_XMAN, four), "Cre");
  EXPECT_STREQ(GetMessageHelp(OK, four), "Tak");
  char untouched = 'q';
  EXPECT_EQ(GetMessage(OK, &untouched, 0), &untouched);
  EXPECT_EQ(untouched, 'q');
  // A full-size buffer never truncates.
  char full[CATALOGUE_MAX_TEXT];
  EXPECT_STREQ(GetMessage(ERROR_EACCES, full), GetMessage(ERROR_EACCES));
}

TEST_F(Catalogue, PointersStayValidAcrossLookups) {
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
  const char *en, *de, *help_en, *help_de;
};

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
    EXPECT_STREQ(GetMessageRaw(q.id, 0, 0), q.en);
    EXPECT_STREQ(GetMessageRaw(q.id, 1, 0), q.de);
    EXPECT_STREQ(GetMessageRaw(q.id, 0, 1), q.help_en);
    EXPECT_STREQ(GetMessageRaw(q.id, 1, 1), q.help_de);
  }
}

TEST_F(Catalogue, NamesAndIdsAgree) {
  EXPECT_EQ(GetMessageId("NO_PROJECT_NOW"), NO_PROJECT_NOW);
  EXPECT_EQ(GetMessageId("Attention"), 100534);
  EXPECT_EQ(GetMessageId("NO_SUCH_NAME"), 0);
  EXPECT_STREQ(GetMessageName(NO_PROJECT_NOW), "NO_PROJECT_NOW");
  EXPECT_EQ(GetMessageName(10041), nullptr);
}

}  // namespace
