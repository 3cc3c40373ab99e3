// Writing scene files: number format, left-out defaults, blocks, failed
// writes, and files that read back into the same scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/files.h"
#include "scene3d/ScFile.h"
#include "scene3d/ScGeo.h"
#include "scenefix.h"

namespace {

using namespace zelv;

// Feeds scene texts to the reader through temporary files and compares what the writer makes of
// the resulting scene. Read and Written are the two halves: Read fills a scene and expects no
// warnings, Written turns a scene or a single object back into text. Because that text is valid
// input again, the round trip can chain the two. Closing a temporary file also removes it, so the
// tests leave none behind.
FILE *Input(const std::string &text) {
  FILE *f = tmpfile();
  fwrite(text.data(), 1, text.size(), f);
  fflush(f);
  rewind(f);
  return f;
}

int Read(ScScene *scene, const std::string &text) {
  FILE *f = Input(text);
  int result = 0;
  // The warnings are collected as text while the result leaves the lambda by reference, so both
  // can be checked afterwards.
  std::string w = scenetest::Warnings([&] { result = ScReadScene(scene, f); });
  fclose(f);
  EXPECT_EQ(w, "");
  return result;
}

// What the writer makes of the scene (or of one object of it).
std::string Written(ScScene *scene, int type = 0, const char *name = nullptr) {
  FILE *f = tmpfile();
  // Type 0 stands for the whole scene; otherwise type and name select one object.
  int result = type ? ScWriteObject(scene, type, name, f) : ScWriteScene(scene, f);
  EXPECT_EQ(result, 1);
  std::string text;
  // The stream was written last, and C requires repositioning before it may be read.
  rewind(f);
  int c;
  while ((c = fgetc(f)) != EOF) text += static_cast<char>(c);
  fclose(f);
  return text;
}

TEST(ScWrite, FormatDouble) {
  // The zero before the point is dropped. A negative exponent loses its padding zero (2.5E-5),
  // while a positive one keeps sign and padding (1E+06). Six significant digits remain, so 1234567
  // is written as 1.23457E+06 and does not read back exactly.
  struct {
    double value;
    const char *text;
  } cases[] = {{0.5, ".5"},          {-0.25, "-.25"}, {2.5e-05, "2.5E-5"}, {1, "1"}, {0, "0"},
               {1e+06, "1E+06"},     {1234567, "1.23457E+06"}, {-3.5e-12, "-3.5E-12"}, {0.001, ".001"}};
  char buffer[32];
  for (const auto &c : cases) EXPECT_STREQ(ScFormatDouble(c.value, buffer), c.text) << c.value;
}

TEST(ScWrite, TriangleScene) {
  ScScene *scene = ScCreate();
  // The numbers after the brace replace a number in each row: the first two are the start and the
  // step, the third is the element kind shared by the rows.
  ASSERT_EQ(Read(scene, "BEGIN_GEOMETRY g\nKNOTS\n{ 1 1\n0,0,0\n1,0,0\n0,1,0\n}\nELEMENTS\n{ 1 1 2\n1,2,3\n}\n"
                        "END_GEOMETRY\n"),
            1);
  EXPECT_EQ(Written(scene),
            "!@(#)Q3D Widget Set Version 1.0\n\nBEGIN_GEOMETRY g\nKNOTS\n{ 1 1\n0,0,0\n1,0,0\n0,1,0\n}\n"
            "ELEMENTS\n{ 1 1 2\n1,2,3\n}\nEND_GEOMETRY\n");
  ScDestroy(scene);
}

TEST(ScWrite, Blocks) {
  ScScene *scene = ScCreate();
  ASSERT_EQ(Read(scene, "BEGIN_TEXT t\nEND_TEXT\n"
                        "BEGIN_GEOMETRY g\nTRANSFORMATION\n1,2,3\n1,0,0\n0,1,0\n0,0,1\nMODE SHADE\nKNOTS\n{\n"
                        "1,0,0,0\n2,1,0,0\n5,0,1,0\n}\nELEMENTS\n{\n10,1,1,2\n20,2,1,2,5\n30,1,2,5\n}\nEND_GEOMETRY\n"),
            1);
  // The position is written although the input gave none.
  EXPECT_EQ(Written(scene, ScTEXT, "t"), "\nBEGIN_TEXT t\nPOSITION_TYPE RELATIVE_2D\nPOSITION 0,0\nEND_TEXT\n");
  // The element numbers 10, 20, 30 are even steps and collapse into the header "{ 10 10", but the
  // kinds 1 and 2 are mixed and stay in the rows. The knot numbers 1, 2, 5 have no common step and
  // stay explicit. MODE moves ahead of TRANSFORMATION, so the output order does not follow the
  // input.
  EXPECT_EQ(Written(scene, ScGEOMETRY, "g"),
            "\nBEGIN_GEOMETRY g\nMODE SHADE\nTRANSFORMATION\n1,2,3\n1,0,0\n0,1,0\n0,0,1\nKNOTS\n{\n1,0,0,0\n"
            "2,1,0,0\n5,0,1,0\n}\nELEMENTS\n{ 10 10\n1,1,2\n2,1,2,5\n1,2,5\n}\nEND_GEOMETRY\n");
  FILE *f = tmpfile();
  // An object that cannot be written gives 0, which differs from the negative result of a failed
  // write.
  EXPECT_EQ(ScWriteObject(scene, ScGEOMETRY, "none", f), 0);
  EXPECT_EQ(ScWriteObject(scene, ScVIEW, "g", f), 0);
  fclose(f);
  ScDestroy(scene);
}

TEST(ScWrite, FailedWritesArePassedUp) {
  ScScene *scene = ScCreate();
  ASSERT_EQ(Read(scene, "BEGIN_GEOMETRY g\nKNOTS\n{ 1 1\n0,0,0\n}\nEND_GEOMETRY\n"), 1);
  FILE *full = fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  // On /dev/full writes fail for lack of space. Without a buffer the error appears in the write
  // itself; otherwise a short text could wait in the buffer until fclose.
  setvbuf(full, nullptr, _IONBF, 0);
  EXPECT_LT(ScWriteScene(scene, full), 0);
  EXPECT_LT(ScWriteObject(scene, ScGEOMETRY, "g", full), 0);
  fclose(full);
  // The failed writes must not leave a "_default" geometry behind in the scene.
  EXPECT_EQ(ScFindObject(scene, ScGEOMETRY, "_default"), nullptr);
  ScDestroy(scene);
}

TEST(ScWrite, RoundTrip) {
  quontest::TempDir dir;
  std::string geo = "BEGIN_GEOMETRY s\nSHRINK_ELEMENTS .25\nKNOTS\n{ 1 1\n0,0,0\n1,0,0\n1,1,0\n}\nEND_GEOMETRY\n";
  ASSERT_TRUE(quontest::WriteBytes(dir.File("part"), quontest::Bytes(geo.begin(), geo.end())));
  const std::string fixture =
      "! all block kinds\n"
      "BEGIN_TEXT title\nPOSITION_TYPE ABSOLUTE_3D\nPOSITION 1,2.5,-3\nSTRING Hallo\nFONT_NAME COURIER\n"
      "FONT_SIZE 12\nFONT_STYLE BOLD\nGRAVITY NORTH\nVISIBLE FALSE\nEND_TEXT\n"
      "BEGIN_TEXT note\nPOSITION .5,.5\nEND_TEXT\n"
      "BEGIN_GEOMETRY plate\nALLOW_FLIP TRUE\nFLIP_NORMALS TRUE\nMODE SHADE\nHUE .3\nSHOW_BOUNDING_BOX TRUE\n"
      "SHOW_ELEMENT_BORDER TRUE\nSHOW_ELEMENT_LABEL TRUE\nSHOW_KNOT_LABEL TRUE\n"
      "TRANSFORMATION\n1,2,3\n1,0,0\n0,0,1\n0,-1,0\nKNOTS\n{\n1,0,0,0\n2,1,0,0\n4,1,1,0\n7,0,1,0\n}\n"
      "ELEMENTS\n{\n1,2,1,2,4\n2,2,1,4,7\n5,1,1,7\n}\nEND_GEOMETRY\n"
      "BEGIN_GEOMETRY linked\nFILE part s\nEND_GEOMETRY\n"
      "BEGIN_VALUE Temperatur\nTYPE KNOT_SCALAR\nGEOMETRY plate\n{\n1,1\n2,2\n4,3\n7,4.5\n}\nEND_VALUE\n"
      "BEGIN_VALUE Spannung\nTYPE ELEMENT_SCALAR\nGEOMETRY plate\n{\n1,1,2,3\n2,4,5,6\n5,7,8\n}\nEND_VALUE\n"
      "BEGIN_VALUE Fluss\nTYPE KNOT_VECTOR\nGEOMETRY plate\n{\n1,1,0,0\n2,0,1,0\n4,0,0,1\n7,1,1,1\n}\n"
      "END_VALUE\n"
      "BEGIN_VALUE Mittel\nTYPE ELEMENT_CENTRAL\nGEOMETRY plate\n{\n1,.5\n2,.25\n5,1E+06\n}\nEND_VALUE\n"
      "BEGIN_VALUE Verschiebungen\nTYPE KNOT_VECTOR\nGEOMETRY plate\n{\n2,.1,0,0\n}\nEND_VALUE\n";
  std::string path = dir.Path() + "/";
  auto read_into_new = [&](const std::string &text) {
    ScScene *scene = ScCreate();
    // The path has to be in place before reading, because the block "FILE part s" names its file
    // without a directory. It ends in a slash so that the name can follow directly.
    ScSetValue(scene, ScSceneFILE_PATH, &path[0]);
    EXPECT_EQ(Read(scene, text), 1) << text;
    return scene;
  };
  ScScene *s0 = read_into_new(fixture);
  std::string w1 = Written(s0);
  ScDestroy(s0);
  ScScene *s1 = read_into_new(w1);
  std::string w2 = Written(s1);
  ScDestroy(s1);
  ScScene *s2 = read_into_new(w2);
  std::string w3 = Written(s2);
  ScDestroy(s2);
  // The fixture itself is not compared, since the writer has its own order and number format. Once
  // written, the text must survive two more passes unchanged.
  EXPECT_EQ(w3, w1) << "W1:\n" << w1 << "\nW2:\n" << w2;
  // A block lost in the first write would be missing from all later texts too and pass the
  // comparison, so some lines are looked for directly.
  for (const char *line : {"FILE part s\n", "BEGIN_VALUE Verschiebungen\n", "TYPE ELEMENT_SCALAR\n",
                           "GRAVITY NORTH\n", "FONT_NAME COURIER\n", "SHOW_KNOT_LABEL TRUE\n", "5,1E+06\n"})
    EXPECT_NE(w1.find(line), std::string::npos) << line << "\n" << w1;
}

}  // namespace
