// Reading scene files: blocks, settings, includes, messages and the
// clean-up after a failure.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "support/files.h"
#include "scene3d/ScFile.h"
#include "scene3d/ScGeo.h"
#include "scene3d/ScText.h"
#include "scenefix.h"

namespace {

using namespace zelv;
using scenetest::Warnings;

// Reads `text` into the scene; the warnings printed go to `warnings`.
int Read(ScScene *scene, const std::string &text, std::string *warnings = nullptr) {
  // The text goes through a real stream because ScReadScene takes a FILE. A tmpfile disappears by
  // itself when it is closed.
  FILE *f = tmpfile();
  fwrite(text.data(), 1, text.size(), f);
  fflush(f);
  // Without going back to the start the reader would begin behind the text just written and find
  // nothing.
  rewind(f);
  int result = 0;
  // The lambda stores the return value through the reference, so one read delivers both the result
  // and the printed warnings.
  std::string w = Warnings([&] { result = ScReadScene(scene, f); });
  fclose(f);
  // Assigned, not appended: a string used for several reads holds the warnings of the last one
  // only.
  if (warnings) *warnings = w;
  return result;
}

// Returns -1 for a missing geometry, so that it differs from one that exists without knots.
int KnotCount(ScScene *scene, const char *name) {
  void *geo = ScFindObject(scene, ScGEOMETRY, name);
  if (!geo) return -1;
  int count = 0;
  ScGetValue(geo, ScGeoKNOT_COUNT, &count);
  return count;
}

bool HasKnot(ScScene *scene, const char *name, int number) {
  ScKnotData k = {};
  // The number goes in as the key of the query and has to come back unchanged for the knot to
  // count as present.
  k.address.number = number;
  ScGetValue(ScFindObject(scene, ScGEOMETRY, name), ScGeoKNOT, &k);
  return k.address.number == number;
}

// The header { 1 1 gives the first number and the step, so the knots become 1, 2 and 3, which the
// element line then refers to. The first line starts with ! and is read as a comment.
const char kTriangle[] =
    "!@(#)Q3D Widget Set Version 1.0\n"
    "BEGIN_GEOMETRY g\nMODE SHADE\nSHOW_BOUNDING_BOX FALSE\nKNOTS\n{ 1 1\n0,0,0\n1,0,0\n0,1,0\n}\n"
    "ELEMENTS\n{ 1 1 2\n1,2,3\n}\nEND_GEOMETRY\n";

TEST(ScRead, GeometryBlock) {
  ScScene *scene = ScCreate();
  EXPECT_EQ(Read(scene, kTriangle), 1);
  void *geo = ScFindObject(scene, ScGEOMETRY, "g");
  ASSERT_NE(geo, nullptr);
  int word = 0;
  ScGetValue(geo, ScGeoMODE, &word);
  EXPECT_EQ(word, ScSHADE);
  ScGetValue(geo, ScGeoSHOW_BOUNDING_BOX, &word);
  EXPECT_EQ(word, 0);
  ScGetValue(geo, ScGeoELEMENT_COUNT, &word);
  EXPECT_EQ(word, 1);
  EXPECT_EQ(KnotCount(scene, "g"), 3);
  ScDestroy(scene);
}

TEST(ScRead, FailuresAndTheirMessages) {
  struct Case {
    std::string text, warning;
  } cases[] = {
      {"! comments only\n# and more\n",
       "Unerwartetes Ende der Datei!\n\tSetname\t:  - \n\tZeile\t: 2\n\tText\t: '# and more...'"},
      {"BEGIN_GEOMETRY g\nKNOTS\n{ 10\n0,0,0\n1,0,0\n}\nEND_GEOMETRY\n",
       "Fehler beim Einlesen!\nKnotennumer ungueltig\n\tSetname\t: g\n\tZeile\t: 5\n\tText\t: '1,0,0...'"},
      {"BEGIN_GEOMETRY\n", "Fehler beim Einlesen!\nSetname fehlt!\n"},
      {"BEGIN_GEOMETRY g\nMODE SOLID\n", "Display - Mode ungueltig!\n"},
      {"BEGIN_GEOMETRY g\nKNOTS\n{\n1,0,0,0\n2,1,0,0\n}\nELEMENTS\n{\n1,2,1\n}\nEND_GEOMETRY\n",
       "Ungueltige Elementdaten\n"},
      {"BEGIN_GEOMETRY g\nKNOTS\n{\n2147483648,0,0,0\n}\nEND_GEOMETRY\n", "Syntaxfehler in Knotendaten\n"},
      {"BEGIN_GEOMETRY g\nKNOTS\n{\n1,nan,0,0\n}\nEND_GEOMETRY\n", "Syntaxfehler in Knotendaten\n"},
      {"BEGIN_GEOMETRY g\nKNOTS\n{ 2147483647 1\n0,0,0\n1,0,0\n}\nEND_GEOMETRY\n", "Syntaxfehler in Knotendaten\n"},
      {"BEGIN_GEOMETRY g\nEND_GEOMETRY\n",
       "Warnung: Unbekannte Dateikomponente\n\tEND_GEOMETRY\n"},
      {"BEGIN_TEXT t\nGRAVITY UP\nEND_TEXT\n", "Gravity ungueltig!\n"},
      {"BEGIN_VALUE v\nTYPE KNOT_SCALAR\nGEOMETRY none\n", "Geometry in Postgroesse unbekannt!\n"},
      {std::string("BEGIN_GEOMETRY g\n") + std::string(8192, 'x') + "\n", "Zeile zu lang!\n"},
  };
  for (const Case &c : cases) {
    // A new scene for each case keeps a set left by one text from changing the outcome of the
    // next.
    ScScene *scene = ScCreate();
    std::string warnings;
    EXPECT_EQ(Read(scene, c.text, &warnings), 0) << c.text;
    EXPECT_NE(warnings.find(c.warning), std::string::npos) << c.text << "\n--- got:\n" << warnings;
    // The blocks name g or t before they fail, so these checks show that a set already begun is
    // taken out again.
    EXPECT_EQ(ScFindObject(scene, ScGEOMETRY, "g"), nullptr) << c.text;
    EXPECT_EQ(ScFindObject(scene, ScTEXT, "t"), nullptr) << c.text;
    ScDestroy(scene);
  }
}

TEST(ScRead, AutomaticNumberingWithStep) {
  ScScene *scene = ScCreate();
  // Starting at 10 with step 5, the three knots get the numbers 10, 15 and 20.
  EXPECT_EQ(Read(scene, "BEGIN_GEOMETRY g\nKNOTS\n{ 10 5\n0,0,0\n1,0,0\n0,1,0\n}\nEND_GEOMETRY\n"), 1);
  EXPECT_TRUE(HasKnot(scene, "g", 10));
  EXPECT_TRUE(HasKnot(scene, "g", 15));
  EXPECT_TRUE(HasKnot(scene, "g", 20));
  ScDestroy(scene);
}

TEST(ScRead, ReadingTwice) {
  quontest::TempDir dir;
  ASSERT_TRUE(quontest::WriteBytes(dir.File("geo"), quontest::Bytes(kTriangle, kTriangle + strlen(kTriangle))));
  ScScene *scene = ScCreate();
  // The path is put directly in front of the file name, so it has to end in a slash.
  std::string prefix = dir.Path() + "/";
  ScSetValue(scene, ScSceneFILE_PATH, &prefix[0]);
  std::string warnings;
  EXPECT_EQ(Read(scene, kTriangle), 1);
  // A block with its own data may not reuse the name of a set that is already there.
  EXPECT_EQ(Read(scene, kTriangle, &warnings), 0);
  EXPECT_NE(warnings.find("Setname existert bereits!"), std::string::npos) << warnings;
  EXPECT_EQ(KnotCount(scene, "g"), 3);  // the first read stays

  // Here h takes its data from set g of the file geo. Unlike a block with its own data, it can be
  // read again: the knots are replaced, so the count stays 3 and does not become 6.
  const char included[] = "BEGIN_GEOMETRY h\nHUE .5\nFILE geo g\nEND_GEOMETRY\n";
  EXPECT_EQ(Read(scene, included, &warnings), 1) << warnings;
  EXPECT_EQ(KnotCount(scene, "h"), 3);
  EXPECT_EQ(Read(scene, included, &warnings), 1) << warnings;
  EXPECT_EQ(KnotCount(scene, "h"), 3);
  char *file = nullptr;
  ScGetValue(ScFindObject(scene, ScGEOMETRY, "h"), ScGeoFILE_NAME, &file);
  // The whole rest of the FILE line is kept, the set name included.
  EXPECT_STREQ(file, "geo g");
  ScDestroy(scene);
}

TEST(ScRead, IncludedGeometryFiles) {
  quontest::TempDir dir;
  // Set b comes last, so finding it means passing over the other sets and a value block whose
  // content would not parse. The names a and ab share their beginning for the selection test
  // further down.
  std::string sets =
      "BEGIN_GEOMETRY a\nKNOTS\n{\n1,0,0,0\n}\nEND_GEOMETRY\n"
      "BEGIN_VALUE x\nanything\nEND_VALUE\n"
      "BEGIN_GEOMETRY ab\nKNOTS\n{\n7,0,0,0\n8,1,0,0\n}\nEND_GEOMETRY\n"
      "BEGIN_GEOMETRY b\nMODE LINE\nKNOTS\n{\n5,0,0,0\n6,1,0,0\n}\nEND_GEOMETRY\n";
  ASSERT_TRUE(quontest::WriteBytes(dir.File("sets"), quontest::Bytes(sets.begin(), sets.end())));
  std::string nested = "BEGIN_GEOMETRY n\nFILE sets\nKNOTS\n";
  ASSERT_TRUE(quontest::WriteBytes(dir.File("nested"), quontest::Bytes(nested.begin(), nested.end())));
  // Opening a pipe for reading normally waits until someone writes to it. The reader has to refuse
  // it like a missing file, or the test would hang.
  ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
  ScScene *scene = ScCreate();
  std::string prefix = dir.Path() + "/";
  ScSetValue(scene, ScSceneFILE_PATH, &prefix[0]);

  std::string warnings;
  // The name after the file selects set b although the geometry is called g. The comment line
  // behind FILE does no harm.
  EXPECT_EQ(Read(scene, "BEGIN_GEOMETRY g\nFILE sets b\n! after\nEND_GEOMETRY\n", &warnings), 1) << warnings;
  EXPECT_EQ(KnotCount(scene, "g"), 2);
  EXPECT_TRUE(HasKnot(scene, "g", 5));
  int mode = 0;
  ScGetValue(ScFindObject(scene, ScGEOMETRY, "g"), ScGeoMODE, &mode);
  // The block itself gives no mode, so LINE has come from the included set.
  EXPECT_EQ(mode, ScLINE);
  // The selection compares the beginning of the line: a also reads ab.
  EXPECT_EQ(Read(scene, "BEGIN_GEOMETRY a\nFILE sets\nEND_GEOMETRY\n", &warnings), 1) << warnings;
  // One knot from a and two from ab.
  EXPECT_EQ(KnotCount(scene, "a"), 3);

  struct Case {
    const char *text, *warning;
  } failures[] = {
      {"BEGIN_GEOMETRY m\nFILE missing\nEND_GEOMETRY\n", "missing kann nicht geoffnet werden!"},
      {"BEGIN_GEOMETRY m\nFILE fifo\nEND_GEOMETRY\n", "fifo kann nicht geoffnet werden!"},
      {"BEGIN_GEOMETRY m\nFILE\nEND_GEOMETRY\n", "Dateiname fehlt!"},
      {"BEGIN_GEOMETRY n\nFILE nested\nEND_GEOMETRY\n", "Fehler beim Einlesen!\n\tSetname\t: n\n\tZeile\t: 3\n"},
  };
  for (const Case &c : failures) {
    EXPECT_EQ(Read(scene, c.text, &warnings), 0) << c.text;
    EXPECT_NE(warnings.find(c.warning), std::string::npos) << warnings;
    // Only the messages about files that cannot be opened carry a path, so only these are searched
    // again with the prefix in front.
    if (std::string(c.warning).find("geoffnet") != std::string::npos) {
      EXPECT_NE(warnings.find(prefix + c.warning), std::string::npos) << warnings;
    }
    EXPECT_EQ(ScFindObject(scene, ScGEOMETRY, "m"), nullptr);
    EXPECT_EQ(ScFindObject(scene, ScGEOMETRY, "n"), nullptr);
  }
  ScDestroy(scene);
}

TEST(ScRead, TextBlocks) {
  ScScene *scene = ScCreate();
  // The blanks around the string are dropped and the one between the words stays, as the
  // comparison below shows.
  EXPECT_EQ(Read(scene, "BEGIN_TEXT t\nPOSITION_TYPE ABSOLUTE_3D\nPOSITION 1,2,3\nSTRING  hallo welt \n"
                        "GRAVITY NORTH\nFONT_SIZE 14\nEND_TEXT\n"),
            1);
  void *t = ScFindObject(scene, ScTEXT, "t");
  ASSERT_NE(t, nullptr);
  char *string = nullptr;
  ScGetValue(t, ScTextSTRING, &string);
  EXPECT_STREQ(string, "hallo welt");
  VxVector p;
  ScGetValue(t, ScTextPOSITION, &p);
  EXPECT_EQ(p.z, 3.0);
  ScFontSpec font;
  ScGetValue(t, ScTextFONT, &font);
  EXPECT_EQ(font.size, 14);
  // The block sets only the font size, so the style is the one a text has without being given any.
  EXPECT_EQ(font.style, 4);
  // Only the settings given change; a failed block removes the text.
  EXPECT_EQ(Read(scene, "BEGIN_TEXT t\nVISIBLE FALSE\nEND_TEXT\n"), 1);
  // The pointer t from before the second read is still used here: a repeated block changes the
  // existing text and does not make a new one.
  ScGetValue(t, ScTextSTRING, &string);
  EXPECT_STREQ(string, "hallo welt");
  std::string warnings;
  EXPECT_EQ(Read(scene, "BEGIN_TEXT t\nVISIBLE MAYBE\nEND_TEXT\n", &warnings), 0);
  EXPECT_NE(warnings.find("Text-visible ungueltig!"), std::string::npos);
  // After the failed block t is no longer valid, so the text is looked up by name again.
  EXPECT_EQ(ScFindObject(scene, ScTEXT, "t"), nullptr);
  ScDestroy(scene);
}

TEST(ScRead, ValueBlocks) {
  ScScene *scene = ScCreate();
  // A value block refers to a geometry by name, so g has to be in the scene first.
  ASSERT_EQ(Read(scene, kTriangle), 1);
  std::string warnings;
  // The scalars are numbered by their header as 1 to 3. The vector block has no numbers there, so
  // its line starts with the knot number: knot 2 moves by 0,1,0.
  EXPECT_EQ(Read(scene,
                 "BEGIN_VALUE Temperatur\nTYPE KNOT_SCALAR\nGEOMETRY g\n{ 1 1\n1.5\n2.5\n3.5\n}\nEND_VALUE\n"
                 "BEGIN_VALUE Verschiebungen\nTYPE KNOT_VECTOR\nGEOMETRY g\n{\n2,0,1,0\n}\nEND_VALUE\n",
                 &warnings),
            1)
      << warnings;
  void *geo = ScFindObject(scene, ScGEOMETRY, "g");
  ScDisplaceData d = {};
  d.address.number = 2;
  ScGetValue(geo, ScGeoDISPLACEMENT, &d);
  EXPECT_EQ(d.dy, 1.0);
  // Knot 1 exists, but g has no knot 9, so the second line fails the block.
  EXPECT_EQ(Read(scene, "BEGIN_VALUE Druck\nTYPE KNOT_SCALAR\nGEOMETRY g\n{\n1,1\n9,2\n}\nEND_VALUE\n", &warnings),
            0);
  EXPECT_NE(warnings.find("Nummer ungueltig in skalaren Groessen"), std::string::npos) << warnings;
  // A failed value block leaves its geometry in the scene, whereas a failed geometry block removes
  // the set.
  EXPECT_NE(ScFindObject(scene, ScGEOMETRY, "g"), nullptr);
  ScDestroy(scene);
}

}  // namespace
