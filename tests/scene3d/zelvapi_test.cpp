// The model functions by object name on a viewer widget: geometries and
// texts added, changed, read, written and deleted, knots, elements and
// values, and what each success starts.
#include <cstdio>
#include <string>

#include "scene3d/ScGeo.h"
#include "support/files.h"
#include "viewerfix.h"

namespace {

using namespace zelv;
using namespace viewertest;

// Gives each test a new viewer widget with both counters attached before the body runs, so the
// very first add or delete is already recorded.
class ZelvApi : public quontest::XTest {
 protected:
  void SetUp() override {
    XTest::SetUp();
    w_ = ZelvCreateKelmo(form_, const_cast<char *>("k"), nullptr, 0);
    geometries_.Watch(w_, ZelvNgeometriesChangedCallback);
    values_.Watch(w_, ZelvNvaluesChangedCallback);
  }
  // The text a function writes to a stream.
  template <class F>
  std::string Written(F write) {
    // The function under test gets an anonymous temporary file, which disappears at fclose. The
    // rewind has to stand between writing and reading: it flushes what was written and goes back
    // to the start.
    FILE *f = tmpfile();
    write(f);
    std::string text;
    rewind(f);
    // c is an int so that the byte 0xFF stays distinct from EOF.
    for (int c; (c = fgetc(f)) != EOF;) text += static_cast<char>(c);
    fclose(f);
    return text;
  }
  Widget w_ = nullptr;
  Counter geometries_, values_;
};

TEST_F(ZelvApi, AddGeometryOnceByName) {
  EXPECT_EQ(ZelvAddGeometry(w_, "g"), 1);
  ASSERT_EQ(geometries_.Count(), 1u);
  EXPECT_EQ(geometries_.calls[0].geometry_count, 1);
  EXPECT_NE(DrawingOf(w_), 0);
  // The successful add left a drawing pending; stopping it here lets the check below show that a
  // refused add starts none.
  ZelvDrawStop(w_);
  EXPECT_EQ(ZelvAddGeometry(w_, "g"), 0);
  EXPECT_EQ(geometries_.Count(), 1u);
  EXPECT_EQ(DrawingOf(w_), 0);
  EXPECT_EQ(ZelvDeleteGeometry(w_, "missing"), 0);
  EXPECT_EQ(ZelvDeleteGeometry(w_, "g"), 1);
  EXPECT_EQ(geometries_.calls.back().geometry_count, 0);
  EXPECT_EQ(ZelvAddGeometry(form_, "g"), 0);  // no viewer
}

TEST_F(ZelvApi, KnotsElementsAndValues) {
  ASSERT_EQ(ZelvAddGeometry(w_, "g"), 1);
  EXPECT_EQ(ZelvAddKnot(w_, "missing", 1, 0, 0, 0), 0);
  // A number other than 0 is taken as it is and returned, while 0 asks for a free one. A return of
  // 0 means refusal.
  EXPECT_EQ(ZelvAddKnot(w_, "g", 5, 0, 0, 0), 5);
  const int assigned = ZelvAddKnot(w_, "g", 0, 1, 0, 0);
  EXPECT_GT(assigned, 0);
  EXPECT_NE(assigned, 5);
  EXPECT_EQ(ZelvAddKnot(w_, "g", 0, 0, 1, 0), assigned + 1);
  int knots[] = {5, assigned, assigned + 1};
  EXPECT_EQ(ZelvAddElement(w_, "g", 7, 2, knots, 3), 7);
  // Knot 5 exists and 99 does not; one unknown knot refuses the whole element.
  int unknown[] = {5, 99};
  EXPECT_EQ(ZelvAddElement(w_, "g", 0, 1, unknown, 2), 0);
  // Fewer than two knots make no element: refused with a warning.
  for (int count : {0, 1}) {
    // Captured anew on each pass, so both counts must produce exactly this one line. The pass with
    // count 0 also hands over a null knot list.
    testing::internal::CaptureStderr();
    EXPECT_EQ(ZelvAddElement(w_, "g", 0, 1, count ? knots : nullptr, count), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "scene warning: _AddElement: Zu wenige Knoten\n");
  }

  double data[] = {0.5, 0.25, 0.125};
  const size_t before = values_.Count();
  // Three numbers do not fit a scalar, which takes one per knot, but do fit a vector. The refused
  // call must not reach the callback either.
  EXPECT_EQ(ZelvAddValues(w_, "g", "Verschiebungen", 5, ZelvVT_KNOT_SCALAR, data, 3), 0);
  EXPECT_EQ(values_.Count(), before);
  EXPECT_EQ(ZelvAddValues(w_, "g", "Verschiebungen", 5, ZelvVT_KNOT_VECTOR, data, 3), 1);
  // A new value name goes into the widget's list and its callback.
  EXPECT_EQ(ZelvAddValues(w_, "g", "Temperature", 5, ZelvVT_KNOT_SCALAR, data, 1), 1);
  ASSERT_GT(values_.Count(), before);
  // This refers into the recorded calls, so it is used before the next call that could add to
  // them.
  const ZelvKelmoCallbackStruct &last = values_.calls.back();
  bool listed = false;
  for (int i = 0; i < last.value_count; i++)
    listed = listed || !strcmp(last.values[i], "Temperature");
  EXPECT_TRUE(listed);
  const size_t after = values_.Count();
  EXPECT_EQ(ZelvAddValues(w_, "g", "Temperature", assigned, ZelvVT_KNOT_SCALAR, data, 1), 1);
  EXPECT_EQ(values_.Count(), after);
  // Knots cannot join a geometry that carries values.
  EXPECT_EQ(ZelvAddKnot(w_, "g", 0, 2, 2, 2), 0);
}

TEST_F(ZelvApi, GeometryAttributesByMask) {
  ASSERT_EQ(ZelvAddGeometry(w_, "g"), 1);
  // Clears the drawing that the add started; otherwise the check after the empty mask would pass
  // without the set doing anything.
  ZelvDrawStop(w_);
  ZelvGeometryAttributes set;
  memset(&set, 0, sizeof set);
  EXPECT_EQ(ZelvSetGeometryAttributes(w_, "g", 0, &set), 1);  // nothing, but drawing starts
  EXPECT_NE(DrawingOf(w_), 0);
  EXPECT_EQ(ZelvSetGeometryAttributes(w_, "missing", 0, &set), 0);
  set.allow_flip = 1;
  set.display_mode = ZelvDM_SHADE;
  set.hue = 0.25;
  set.shrink = 0.5;
  set.show_bounding_box = 1;
  set.knot_markers = 1;
  set.show_knot_label = 1;
  for (int r = 0; r < 4; r++)
    for (int c = 0; c < 4; c++) set.transformation[r][c] = r == c ? 2 : 0;
  set.transformation[0][0] = 1;
  const unsigned all = 0x1fff;
  EXPECT_EQ(ZelvSetGeometryAttributes(w_, "g", all, &set), 1);
  ZelvGeometryAttributes got;
  // A non-zero fill makes the expected zeros, such as flip_normals, prove that the read wrote
  // them.
  memset(&got, 0x55, sizeof got);
  EXPECT_EQ(ZelvGetGeometryAttributes(w_, "g", all, &got), 1);
  EXPECT_EQ(got.allow_flip, 1);
  EXPECT_EQ(got.flip_normals, 0);
  EXPECT_EQ(got.display_mode, ZelvDM_SHADE);
  EXPECT_DOUBLE_EQ(got.hue, 0.25);
  EXPECT_DOUBLE_EQ(got.shrink, 0.5);
  EXPECT_EQ(got.show_bounding_box, 1);
  EXPECT_EQ(got.show_element_border, 0);
  EXPECT_EQ(got.knot_markers, 1);
  EXPECT_EQ(got.element_markers, 0);
  EXPECT_EQ(got.show_knot_label, 1);
  EXPECT_DOUBLE_EQ(got.transformation[2][2], 2);
  // Only the chosen fields are read.
  ZelvGeometryAttributes one;
  // The fill must survive in the unselected field. Comparing it with plain 0x55 works because
  // allow_flip is one byte wide; an int would read 0x55555555.
  memset(&one, 0x55, sizeof one);
  ZelvGetGeometryAttributes(w_, "g", ZelvGA_DISPLAY_MODE, &one);
  EXPECT_EQ(one.display_mode, ZelvDM_SHADE);
  EXPECT_EQ(one.allow_flip, 0x55);
}

TEST_F(ZelvApi, TextAttributesByMask) {
  Counter texts;
  texts.Watch(w_, ZelvNtextChangedCallback);
  EXPECT_EQ(ZelvAddText(w_, "t"), 1);
  EXPECT_EQ(ZelvAddText(w_, "t"), 0);
  ASSERT_EQ(texts.Count(), 1u);
  EXPECT_EQ(texts.calls[0].text_count, 1);
  ZelvTextAttributes set;
  memset(&set, 0, sizeof set);
  set.font_name = ZelvFN_HELVETICA;
  set.font_style = ZelvFS_ITALIC;
  set.font_size = 14;
  set.position_type = 2;
  set.position = {1, 2, 3};
  set.marker = 1;
  set.string = const_cast<char *>("Load");
  set.visible = 1;
  // Only the style and the string.
  EXPECT_EQ(ZelvSetTextAttributes(w_, "t", ZelvTA_FONT_STYLE | ZelvTA_STRING, &set), 1);
  ZelvTextAttributes got;
  memset(&got, 0, sizeof got);
  EXPECT_EQ(ZelvGetTextAttributes(w_, "t", 0x1ff, &got), 1);
  EXPECT_EQ(got.font_style, ZelvFS_ITALIC);
  // set holds Helvetica, but the mask left out the name's bit, so the text keeps the font it was
  // created with.
  EXPECT_NE(got.font_name, ZelvFN_HELVETICA);
  EXPECT_STREQ(got.string, "Load");
  EXPECT_NE(got.string, set.string);  // the text's own copy
  EXPECT_EQ(ZelvSetTextAttributes(w_, "t", 0x1ff, &set), 1);
  ZelvTextAttributes type_only;
  // Zeroed so that font_size, which is 14 in the text by now, shows 0 unless the read touches it.
  memset(&type_only, 0, sizeof type_only);
  EXPECT_EQ(ZelvGetTextAttributes(w_, "t", ZelvTA_POSITION_TYPE, &type_only), 1);
  EXPECT_EQ(type_only.position_type, 2);
  EXPECT_EQ(type_only.font_size, 0);
  memset(&got, 0, sizeof got);
  ZelvGetTextAttributes(w_, "t", 0x1ff, &got);
  EXPECT_EQ(got.font_name, ZelvFN_HELVETICA);
  EXPECT_EQ(got.font_size, 14);
  EXPECT_DOUBLE_EQ(got.position.z, 3);
  EXPECT_EQ(got.marker, 1);
  EXPECT_EQ(got.visible, 1);
  EXPECT_EQ(ZelvDeleteText(w_, "t"), 1);
  EXPECT_EQ(texts.calls.back().text_count, 0);
  // An empty mask still looks the name up: it returns 1 for an existing geometry above, but 0 for
  // this deleted text.
  EXPECT_EQ(ZelvSetTextAttributes(w_, "t", 0, &set), 0);
}

TEST_F(ZelvApi, WritingObjectsHasNoBanner) {
  ASSERT_EQ(ZelvAddGeometry(w_, "g"), 1);
  ZelvAddKnot(w_, "g", 1, 0, 0, 0);
  ASSERT_EQ(ZelvAddText(w_, "t"), 1);
  const std::string geometry =
      Written([&](FILE *f) { EXPECT_EQ(ZelvWriteGeometry(w_, "g", f), 1); });
  EXPECT_EQ(geometry.find("Q3D"), std::string::npos) << geometry;
  // rfind with position 0 can match only at the very start, so this tests for a prefix. The
  // leading newline belongs to the written object.
  EXPECT_EQ(geometry.rfind("\nBEGIN_GEOMETRY g\n", 0), 0u) << geometry;
  const std::string text = Written([&](FILE *f) { EXPECT_EQ(ZelvWriteText(w_, "t", f), 1); });
  EXPECT_EQ(text.rfind("\nBEGIN_TEXT t\n", 0), 0u) << text;
  const std::string scene = Written([&](FILE *f) { EXPECT_EQ(ZelvWrite(w_, f), 1); });
  EXPECT_EQ(scene.rfind("!@(#)Q3D Widget Set Version 1.0", 0), 0u) << scene;
  Written([&](FILE *f) { EXPECT_EQ(ZelvWriteGeometry(w_, "missing", f), 0); });
}

}  // namespace
