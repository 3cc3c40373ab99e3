/*
 * Checks the C string helpers and compound string conversions of XQuon.h on plain, empty and null
 * input, passing malloced results through Take so that one expression both compares and frees
 * them.
 */
#include "support/xtest.h"

#include <Xm/XQuon.h>
#include <cstdlib>
#include <string>

namespace {
std::string Take(char *s) {
  std::string out = s ? s : "<null>";
  free(s);
  return out;
}
}  // namespace

TEST(QString, NonEmpty) {
  EXPECT_EQ(QStringNonEmpty(nullptr), nullptr);
  EXPECT_EQ(QStringNonEmpty((char *)""), nullptr);
  char blank[] = " ";
  // Answers the argument itself, not a copy.
  EXPECT_EQ(QStringNonEmpty(blank), blank);
}

// The base name runs from after the last slash to the first dot, so "a.b.c" gives "a". A leading
// dot survives without a directory (".rc"), but "/x/.profile" gives an empty string.
TEST(QString, BaseName) {
  struct {
    const char *path, *base;
  } cases[] = {
      {"/usr/src/file.tar.gz", "file"}, {"file.c", "file"}, {"dir/", ""},
      {"a.b.c", "a"},                   {"/x/.profile", ""}, {".rc", ".rc"},
      {"/abs", "abs"},                  {"plain", "plain"},
  };
  for (auto &c : cases) EXPECT_EQ(Take(QGetBaseName((char *)c.path)), c.base) << c.path;
  EXPECT_EQ(QGetBaseName(nullptr), nullptr);
  EXPECT_EQ(QGetBaseName((char *)""), nullptr);
}

TEST(QString, AddPrefixAndIntToString) {
  EXPECT_EQ(Take(QAddPrefix((char *)"my_file", (char *)"my_")), "my_file");
  // A prefix found later in the name also counts as present, so nothing is added.
  EXPECT_EQ(Take(QAddPrefix((char *)"file_my_", (char *)"my_")), "file_my_");
  EXPECT_EQ(Take(QAddPrefix((char *)"file", (char *)"my_")), "my_file");
  EXPECT_EQ(QAddPrefix(nullptr, (char *)"x"), nullptr);
  EXPECT_EQ(QAddPrefix((char *)"x", nullptr), nullptr);
  EXPECT_EQ(Take(QIntToString(-42)), "-42");
}

TEST(QString, CompoundStringRoundTrip) {
  quontest::App();  // compound strings need an initialised toolkit
  EXPECT_EQ(QStringCreate(nullptr), nullptr);
  XmString two = XmStringCreateLtoR((char *)"hello\nworld", (char *)XmFONTLIST_DEFAULT_TAG);
  EXPECT_EQ(Take(QStringGetText(two)), "hello\nworld");
  XmStringFree(two);
  XmString plain = QStringCreate((char *)"label");
  EXPECT_EQ(Take(QStringGetText(plain)), "label");
  XmStringFree(plain);
  XmString empty = XmStringCreateLocalized((char *)"");
  EXPECT_EQ(Take(QStringGetText(empty)), "");
  XmStringFree(empty);
}
