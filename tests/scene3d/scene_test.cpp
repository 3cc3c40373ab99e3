// The scene object: object lists, resources with their redraw marks, the
// drawing cycle of ScUpdate, the normalisation into the unit cube, the
// value names and printing.
#include "scene3d/Sc.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "scenefix.h"

namespace {

using namespace zelv;
using scenetest::AddElement;
using scenetest::AddGrid;
using scenetest::AddKnot;
using scenetest::AddLines;
using scenetest::CountOps;
using scenetest::OpenDevice;
using scenetest::RecLog;
using scenetest::Resets;

// Each test gets a scene of its own. The classes member is built with the fixture, before SetUp,
// and goes after TearDown, so it is there for the scene's whole life.
class SceneTest : public testing::Test {
 protected:
  void SetUp() override { scene = ScCreate(); }
  void TearDown() override { ScDestroy(scene); }

  // A name that is already taken gives null.
  ScGeo *Geo(const char *name) {
    return static_cast<ScGeo *>(ScCreateObject(scene, ScGEOMETRY, name));
  }
  // The name must be new, because the created view goes straight on to OpenDevice.
  ScView *View(const char *name, int target = ScTARGET_X) {
    ScView *v = static_cast<ScView *>(ScCreateObject(scene, ScVIEW, name));
    OpenDevice(v, target);
    return v;
  }
  ScView *ActiveView(const char *name = "main", int target = ScTARGET_X) {
    ScView *v = View(name, target);
    ScSetValue(scene, ScSceneACTIVE_VIEW, v);
    return v;
  }
  // Runs drawing steps until ScUpdate answers 1; the number of steps.
  int Finish() {
    // The call that answers 1 is counted too, so a cycle done at once gives 1. The loop ends by
    // that answer alone.
    int steps = 1;
    while (!ScUpdate(scene)) steps++;
    return steps;
  }
  // The array and its strings belong to the caller and are released with free. A type without
  // names gives null and count 0, which passes through here as an empty list.
  std::vector<std::string> Names(int type) {
    int count = -1;
    char **names = ScGetNames(scene, type, &count);
    std::vector<std::string> result;
    for (int i = 0; i < count; i++) {
      result.push_back(names[i]);
      free(names[i]);
    }
    free(names);
    return result;
  }

  scenetest::RecClasses classes;
  ScScene *scene = nullptr;
};

TEST_F(SceneTest, WithoutViewsNothingIsDrawnAndTheCycleWaits) {
  EXPECT_EQ(ScUpdate(scene), 1);
  // The answer 1 says there is nothing to do now, but the restart mark stays, so the cycle begins
  // as soon as a view exists.
  EXPECT_EQ(scene->restart, 1);
  ActiveView();
  RecLog().clear();
  EXPECT_EQ(ScUpdate(scene), 0);
  EXPECT_EQ(Resets(), 1);  // the active view's drawing started
  EXPECT_EQ(scene->restart, 0);
}

TEST_F(SceneTest, WithoutAnActiveViewTheFirstStepDrawsNothing) {
  View("a");
  View("b");
  RecLog().clear();
  EXPECT_EQ(ScUpdate(scene), 1);
  EXPECT_EQ(Resets(), 0);
  // Unlike in the scene without views, the restart is used up here although nothing was drawn.
  EXPECT_EQ(scene->restart, 0);
}

TEST_F(SceneTest, ACycleDrawsTheActiveViewFirstThenTheOtherChangedViews) {
  ScView *a = View("a");
  ScView *b = ActiveView("b");
  ScView *c = View("c");
  Finish();
  for (ScView *v : {a, b, c}) EXPECT_EQ(ScViewGetUpdate(v), 0);
  // Nothing changed: the next cycle draws nothing.
  RecLog().clear();
  EXPECT_EQ(ScUpdate(scene), 1);
  EXPECT_EQ(Resets(), 0);
  // A geometry change marks every view; in drawing mode 1 the active view
  // is previewed first and drawn in full in the walk.
  ScGeo *g = Geo("g");
  AddLines(g, 3);
  RecLog().clear();
  Finish();
  // Three views give four resets: one for the preview of b and one for the full drawing of each of
  // a, b and c.
  EXPECT_EQ(Resets(), 4);
}

TEST_F(SceneTest, DestroyingAnUnknownGeometryStillRestartsWithEveryViewMarked) {
  ScView *a = ActiveView("a");
  ScView *b = View("b");
  Finish();
  // Makes sure that the marks checked below come from the destroy call and not from an unfinished
  // cycle.
  ASSERT_EQ(scene->restart, 0);
  ScDestroyObject(scene, ScGEOMETRY, "no such geometry");
  EXPECT_EQ(scene->restart, 1);
  EXPECT_EQ(scene->views_changed, 1);
  RecLog().clear();
  Finish();
  EXPECT_EQ(Resets(), 2);
  EXPECT_EQ(ScViewGetUpdate(a), 0);
  EXPECT_EQ(ScViewGetUpdate(b), 0);
}

TEST_F(SceneTest, SelectionIdsOfAGeometryNeverRestart) {
  ScGeo *g = Geo("g");
  AddLines(g, 2);
  // Knot 99 does not exist in this small geometry, so the geometry has nothing to select.
  ScSelectData missing = {{0, 99, 0}, 1};
  ScAreaData area = {1, {0, 0, 10, 10}};
  // The restart column also stands for views_changed, as the loop expects the same value in both
  // marks.
  struct Case {
    int id;
    void *value;
    int result, restart;
  } cases[] = {
      {ScGeoKNOT_SELECTION, &missing, 1, 0},  // refused by the geometry, yet 1
      {ScGeoSELECTED, ScWord(1), 1, 0},
      {ScGeoSELECT_AREA, &area, 1, 0},
      {ScGeoMODE, ScWord(99), 0, 1},  // refused, still a restart
      {ScGeoSHOW_BOUNDING_BOX, ScWord(1), 1, 1},
      {ScGeoHUE, nullptr, 1, 1},
  };
  double hue = 0.25;
  // The hue is passed by address, so its row is filled in once the variable exists. Index 5 is the
  // ScGeoHUE row and has to follow if rows are moved.
  cases[5].value = &hue;
  for (const Case &c : cases) {
    // Cleared for each case, since a mark left by the one before would hide a missing restart.
    scene->restart = scene->views_changed = 0;
    EXPECT_EQ(ScSetValue(g, c.id, c.value), c.result) << c.id;
    EXPECT_EQ(scene->restart, c.restart) << c.id;
    EXPECT_EQ(scene->views_changed, c.restart) << c.id;
  }
}

TEST_F(SceneTest, ViewAndTextChangesMarkAsTheyShould) {
  ScView *v = ActiveView();
  ScText *t = static_cast<ScText *>(ScCreateObject(scene, ScTEXT, "t"));
  Finish();
  // An unchanged view value does not restart; a changed one does.
  ScSetValue(v, ScViewDRAW_MODE, ScWord(1));
  EXPECT_EQ(scene->restart, 0);
  ScSetValue(v, ScViewDRAW_MODE, ScWord(3));
  EXPECT_EQ(scene->restart, 1);
  // A view's own value concerns that view alone, so the scene restarts without marking the others.
  // The text further down appears in all views and sets both marks.
  EXPECT_EQ(scene->views_changed, 0);
  Finish();
  ScArea area = {0, 0, 5, 5};
  // The update mark is set by hand so that the refresh is tried on a view with a drawing still
  // due.
  ScViewSetUpdate(v, 1);
  EXPECT_EQ(ScSetValue(v, ScViewREFRESH_AREA, &area), 1);
  EXPECT_EQ(scene->restart, 0);  // a refresh never restarts
  ScViewSetUpdate(v, 0);
  ScSetValue(t, ScTextVISIBLE, ScWord(1));
  EXPECT_EQ(scene->restart, 1);
  EXPECT_EQ(scene->views_changed, 1);
}

TEST_F(SceneTest, SceneResources) {
  EXPECT_EQ(ScSetValue(scene, ScNAME, const_cast<char *>("model")), 1);
  const char *name = nullptr;
  ScGetValue(scene, ScNAME, &name);
  EXPECT_STREQ(name, "model");
  EXPECT_EQ(ScSetValue(scene, ScSceneFILE_PATH, const_cast<char *>("/data/")), 1);
  ScGetValue(scene, ScSceneFILE_PATH, &name);
  EXPECT_STREQ(name, "/data/");
  // The user words are pointer-sized.
  long word = 0;
  int marker = 0;
  // The address itself is the value here, not what it points to, so reading it back must give the
  // same address in full.
  EXPECT_EQ(ScSetValue(scene, ScUSER_1, &marker), 1);
  ScGetValue(scene, ScUSER_1, &word);
  EXPECT_EQ(word, reinterpret_cast<long>(&marker));
  // Nothing has set this word, so 1 is what a new scene holds.
  ScGetValue(scene, ScUSER_2, &word);
  EXPECT_EQ(word, 1);
  // Unknown scene ids: refused, nothing written.
  EXPECT_EQ(ScSetValue(scene, 4002, nullptr), 0);
  // A recognisable value shows that ScGetValue leaves the target alone for an unknown id.
  word = 77;
  ScGetValue(scene, 4002, &word);
  EXPECT_EQ(word, 77);
  scene->restart = 0;
  // No view is active at this point, so null is accepted and changes nothing that would need a new
  // drawing.
  EXPECT_EQ(ScSetValue(scene, ScSceneACTIVE_VIEW, nullptr), 1);
  EXPECT_EQ(scene->restart, 0);
}

TEST_F(SceneTest, ObjectsByTypeAndName) {
  ScGeo *g = Geo("g");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->head.scene, scene);
  EXPECT_EQ(Geo("g"), nullptr);
  EXPECT_EQ(ScCreateObject(scene, ScSCENE, "x"), nullptr);
  EXPECT_EQ(ScFindObject(scene, ScGEOMETRY, "g"), g);
  // Value names are no objects and cannot be found as such, although ScGetNames lists them.
  EXPECT_EQ(ScFindObject(scene, ScVALUE, "g"), nullptr);
  EXPECT_EQ(ScNumberOf(scene, ScGEOMETRY), 1);
  EXPECT_EQ(ScNumberOf(scene, ScSCENE), 0);
  // Starting from -1 shows that the count is written even when the answer is null.
  int count = -1;
  EXPECT_EQ(ScGetNames(scene, ScSCENE, &count), nullptr);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(scenetest::Warnings([&] { EXPECT_EQ(ScTypeSetValue(scene, ScSCENE, 1, nullptr), 0); }),
            "scene warning: ScTypeSetValue: Ungueltiger Objekttyp\n");
}

TEST_F(SceneTest, DestroyingTheActiveAndCurrentViewClearsTheScenesReferences) {
  ScView *v = ActiveView("v");
  // In mode 3 there is no preview, so the first step leaves the view as the current one with its
  // drawing unfinished.
  ScSetValue(v, ScViewDRAW_MODE, ScWord(3));
  ScGeo *g = Geo("g");
  AddLines(g, 40);
  ASSERT_EQ(ScUpdate(scene), 0);
  ASSERT_NE(scene->current, nullptr);
  // Cleared so that the check below shows whether removing a view asks for a restart.
  scene->restart = 0;
  ScDestroyObject(scene, ScVIEW, "v");
  EXPECT_EQ(scene->active, nullptr);
  EXPECT_EQ(scene->current, nullptr);
  EXPECT_EQ(scene->restart, 0);
  // With both references gone the cycle must still come to its end.
  Finish();
}

TEST_F(SceneTest, TypeSetValueSetsEveryObjectAndRefreshesTheSelectedArea) {
  ScGeo *a = Geo("a");
  ScGeo *b = Geo("b");
  ActiveView();
  Finish();
  EXPECT_EQ(ScTypeSetValue(scene, ScGEOMETRY, ScGeoSHOW_BOUNDING_BOX, ScWord(1)), 1);
  EXPECT_EQ(a->show_box, 1);
  EXPECT_EQ(b->show_box, 1);
  // Both geometries refuse mode 0, and the refusal reaches the caller as 0.
  EXPECT_EQ(ScTypeSetValue(scene, ScGEOMETRY, ScGeoMODE, ScWord(0)), 0);
  Finish();
  RecLog().clear();
  ScAreaData area = {1, {10, 20, 30, 40}};
  ScTypeSetValue(scene, ScGEOMETRY, ScGeoSELECT_AREA, &area);
  // Two geometries take the selection, but the one view is refreshed once.
  EXPECT_EQ(CountOps("refresh"), 1);
}

TEST_F(SceneTest, ValueNamesOfAnEmptyScene) {
  EXPECT_EQ(ScNumberOf(scene, ScVALUE), 1);
  EXPECT_EQ(Names(ScVALUE), std::vector<std::string>{"---"});
}

TEST_F(SceneTest, ValueNamesSharedByTwoGeometriesCountOnce) {
  for (const char *name : {"a", "b"}) {
    ScGeo *g = Geo(name);
    AddKnot(g, 1, 0, 0, 0);
    ScValEntryData entry = {ScKNOT_SCALAR, "Druck"};
    ASSERT_EQ(ScSetValue(g, ScGeoVALUE_ENTRY, &entry), 1);
  }
  // The five names after Druck were not entered here; they come with geometries that have knots.
  // Counted for each geometry there would be 1 + 2 * 6 = 13 names, counted once there are 7.
  const std::vector<std::string> expected = {
      "---", "Druck", "X-Koordinate", "Y-Koordinate", "Z-Koordinate", "Normalen", "Verschiebungen"};
  EXPECT_EQ(Names(ScVALUE), expected);
  EXPECT_EQ(ScNumberOf(scene, ScVALUE), 7);
}

// The scene point p in normalised model coordinates.
VxVector Normalised(ScScene *scene, VxVector p) {
  // The callers run ScUpdate first, because that step fits scene->norm to the geometry.
  VxVector q = {};
  VxTransform(scene->norm, &p, &q);
  return q;
}

TEST_F(SceneTest, TheLargestExtentBecomesOneHalfAroundTheOrigin) {
  ActiveView();
  ScGeo *g = Geo("g");
  AddKnot(g, 1, 1, 1, 1);
  AddKnot(g, 2, 9, 5, 2);
  AddElement(g, 1, {1, 2});
  ScUpdate(scene);
  // The extents are 8, 4 and 1 and the centre is (5, 3, 1.5). The largest gives the scale 0.5 / 8
  // = 1 / 16 for all axes, so y = 1 goes to (1 - 3) / 16 = -0.125 and z = 2 to 0.5 / 16 = 0.03125.
  VxVector lo = Normalised(scene, {1, 1, 1}), hi = Normalised(scene, {9, 5, 2});
  EXPECT_NEAR(lo.x, -0.25, 1e-12);
  EXPECT_NEAR(hi.x, 0.25, 1e-12);
  EXPECT_NEAR(lo.y, -0.125, 1e-12);
  EXPECT_NEAR(hi.z, 0.03125, 1e-12);
  EXPECT_NEAR(hi.x - lo.x, 0.5, 1e-12);
}

TEST_F(SceneTest, ASinglePointMovesToTheOriginUnscaled) {
  ActiveView();
  ScGeo *g = Geo("g");
  AddKnot(g, 1, 3, -4, 7);
  ScUpdate(scene);
  VxVector p = Normalised(scene, {3, -4, 7});
  EXPECT_NEAR(p.x, 0.0, 1e-12);
  EXPECT_NEAR(p.y, 0.0, 1e-12);
  EXPECT_NEAR(p.z, 0.0, 1e-12);
  // One unit beside the point stays one unit: an extent of 0 cannot be divided by, so the scale is
  // 1.
  VxVector q = Normalised(scene, {4, -4, 7});
  EXPECT_NEAR(q.x, 1.0, 1e-12);
}

TEST_F(SceneTest, AbsoluteTextsWidenTheBoxAndSwitchedOffGeometriesDoNot) {
  ActiveView();
  ScGeo *g = Geo("g");
  AddKnot(g, 1, 0, 0, 0);
  AddKnot(g, 2, 1, 0, 0);
  ScGeo *off = Geo("off");
  AddKnot(off, 1, 100, 0, 0);
  ScSetValue(off, ScGeoMODE, ScWord(ScOFF));
  ScText *t = static_cast<ScText *>(ScCreateObject(scene, ScTEXT, "t"));
  VxVector at = {3, 0, 0};
  ScSetValue(t, ScTextPOSITION, &at);
  ScSetValue(t, ScTextPOSITION_TYPE, ScWord(ScABSOLUTE_3D));
  ScUpdate(scene);
  // The box runs from 0 to 3 in x, with centre 1.5 and scale 0.5 / 3, so its ends fall on -0.25
  // and 0.25. Without the text it would end at 1, with the switched-off knot at 100.
  EXPECT_NEAR(Normalised(scene, {3, 0, 0}).x, 0.25, 1e-12);
  EXPECT_NEAR(Normalised(scene, {0, 0, 0}).x, -0.25, 1e-12);
}

TEST_F(SceneTest, TheValueRangeSpansEveryGeometryAlsoSwitchedOff) {
  ScView *v = ActiveView();
  ScSetValue(v, ScViewVALUE_NAME, const_cast<char *>("X-Koordinate"));
  ScGeo *a = Geo("a");
  AddKnot(a, 1, -2, 0, 0);
  AddKnot(a, 2, 1, 0, 0);
  ScGeo *b = Geo("b");
  AddKnot(b, 1, 5, 0, 0);
  // Switched off, this geometry would not widen the box, but its 5 still counts for the range,
  // which would otherwise end at 1.
  ScSetValue(b, ScGeoMODE, ScWord(ScOFF));
  ScUpdate(scene);
  EXPECT_EQ(scene->value_known, 1);
  EXPECT_DOUBLE_EQ(scene->value_min, -2.0);
  EXPECT_DOUBLE_EQ(scene->value_max, 5.0);
}

TEST_F(SceneTest, TheStepFractionFollowsTheDrawingModeThePolygonsAndTheReaction) {
  // 100 x 100 knots: 19602 triangles, so 1788 / N is about 0.091.
  struct Case {
    // A grid has 2 * (side - 1)^2 triangles, and passes is that count divided by the portion,
    // rounded down: 19602 / 1961 gives 9, 6962 / 1788 gives 3.
    int side, mode;
    double reaction;
    int passes;
  } cases[] = {
      {100, 3, 1.0, 9},     // not mode 1: a tenth, portion 1961
      {100, 1, 0.0001, 9},  // never less than a tenth
      {100, 1, 0.3, 3},     // the reaction, portion 5881
      {30, 1, 0.0001, 1},   // 1682 triangles: 1788 / N at most 1
      {60, 1, 0.0001, 3},   // 6962 triangles: portion 1788
  };
  for (const Case &c : cases) {
    ScScene *s = ScCreate();
    ScView *v = static_cast<ScView *>(ScCreateObject(s, ScVIEW, "v"));
    OpenDevice(v, ScTARGET_X);
    ScSetValue(v, ScViewDRAW_MODE, ScWord(c.mode));
    // ScSetValue takes the address of a changeable value, so the constant case is copied first.
    double reaction = c.reaction;
    ScSetValue(v, ScViewREACTION, &reaction);
    ScSetValue(s, ScSceneACTIVE_VIEW, v);
    ScGeo *g = static_cast<ScGeo *>(ScCreateObject(s, ScGEOMETRY, "grid"));
    AddGrid(g, c.side);
    // The first step already divides the geometry into its passes, so the drawing need not be
    // finished.
    ScUpdate(s);
    EXPECT_EQ(g->n_pass, c.passes) << c.side << " " << c.mode << " " << c.reaction;
    ScDestroy(s);
  }
}

TEST_F(SceneTest, InDrawingMode1TheActiveViewIsPreviewedThenDrawnInFull) {
  for (int mode : {1, 3}) {
    ScScene *s = ScCreate();
    ScView *v = static_cast<ScView *>(ScCreateObject(s, ScVIEW, "v"));
    OpenDevice(v, ScTARGET_X);
    ScSetValue(v, ScViewDRAW_MODE, ScWord(mode));
    // So small a reaction keeps the portion low, and the large grid cannot be done in a single
    // step.
    double reaction = 0.0001;
    ScSetValue(v, ScViewREACTION, &reaction);
    ScSetValue(s, ScSceneACTIVE_VIEW, v);
    ScGeo *g = static_cast<ScGeo *>(ScCreateObject(s, ScGEOMETRY, "grid"));
    AddGrid(g, 100);
    RecLog().clear();
    EXPECT_EQ(ScUpdate(s), 0);
    // The mark stays in both modes: after a preview the full drawing is still due, and in mode 3
    // it has just begun.
    EXPECT_EQ(ScViewGetUpdate(v), 1) << mode;
    if (mode == 1) {
      // The preview ended with the overlays' forced flush.
      EXPECT_EQ(s->current, nullptr);
      EXPECT_EQ(CountOps("refresh"), 1);
    } else {
      EXPECT_EQ(s->current, v);
    }
    int steps = 1;
    while (!ScUpdate(s)) steps++;
    // Mode 1 starts the device once for the preview and once for the full drawing, mode 3 for the
    // latter alone.
    EXPECT_EQ(Resets(), mode == 1 ? 2 : 1) << mode;
    EXPECT_EQ(ScViewGetUpdate(v), 0);
    ScDestroy(s);
  }
}

TEST_F(SceneTest, EveryShownGeometryDrawsItsPortionInEveryStep) {
  ActiveView();
  ScGeo *a = Geo("a");
  AddLines(a, 30);
  ScGeo *b = Geo("b");
  AddLines(b, 30);
  ScGeo *off = Geo("off");
  AddLines(off, 30);
  ScSetValue(off, ScGeoMODE, ScWord(ScOFF));
  ScSetValue(scene->active, ScViewDRAW_MODE, ScWord(3));
  EXPECT_EQ(ScUpdate(scene), 0);
  // Both have moved on by one pass after a single step, so they are drawn side by side and not one
  // after the other.
  EXPECT_EQ(a->current_pass, 1);
  EXPECT_EQ(b->current_pass, 1);
  // A switched-off geometry is not divided into passes at all.
  EXPECT_EQ(off->n_pass, 0);
}

TEST_F(SceneTest, FilesDrawInBlackOnWhiteAndTheWindowInWhiteOnBlack) {
  struct Case {
    int target;
    // Lines must stand out from the background and hidden faces must vanish into it, so the two
    // columns are opposites in each row.
    int monochrome_lines, hidden_faces;  // brightness
  } cases[] = {
      {ScTARGET_X, 65535, 0},
      {ScTARGET_PPM, 0, 65535},
      {ScTARGET_EPS, 0, 65535},
  };
  for (const Case &c : cases) {
    ScScene *s = ScCreate();
    ScView *v = static_cast<ScView *>(ScCreateObject(s, ScVIEW, "v"));
    OpenDevice(v, c.target);
    ScSetValue(s, ScSceneACTIVE_VIEW, v);
    ScGeo *lines = static_cast<ScGeo *>(ScCreateObject(s, ScGEOMETRY, "lines"));
    AddLines(lines, 2);
    ScGeo *hidden = static_cast<ScGeo *>(ScCreateObject(s, ScGEOMETRY, "hidden"));
    AddGrid(hidden, 2);
    ScSetValue(hidden, ScGeoMODE, ScWord(ScHIDDEN));
    ScUpdate(s);
    EXPECT_EQ(lines->ctx.brightness, c.monochrome_lines) << c.target;
    // With saturation 0 the hue has no effect and the brightness alone decides between black and
    // white.
    EXPECT_EQ(lines->ctx.saturation, 0) << c.target;
    EXPECT_EQ(hidden->ctx.brightness, c.hidden_faces) << c.target;
    ScDestroy(s);
  }
}

TEST_F(SceneTest, AViewWithoutADeviceIsNotDrawn) {
  ScView *bare = static_cast<ScView *>(ScCreateObject(scene, ScVIEW, "bare"));
  ScSetValue(scene, ScSceneACTIVE_VIEW, bare);
  View("drawn");
  AddLines(Geo("g"), 3);
  RecLog().clear();
  Finish();
  EXPECT_EQ(Resets(), 1);
  // The view keeps its mark and stays due for drawing, yet it does not hold up the cycle, which
  // Finish could otherwise not complete.
  EXPECT_EQ(ScViewGetUpdate(bare), 1);
}

TEST_F(SceneTest, PrintingDrawsThroughAPrinterViewAndRemovesIt) {
  ScView *v = ActiveView();
  ScSetValue(v, ScViewLABEL_1, const_cast<char *>("Titel"));
  AddLines(Geo("g"), 5);
  // Brings the view up to date, so the resets counted below belong to the printing.
  Finish();
  RecLog().clear();
  EXPECT_EQ(ScPrint(scene, v, stdout), 1);
  EXPECT_EQ(ScFindObject(scene, ScVIEW, "printer"), nullptr);
  // The active view starts the cycle; then the printer view is drawn.
  EXPECT_EQ(Resets(), 2);
  // The printer view's device goes with it, while that of the active view stays open.
  EXPECT_EQ(CountOps("destroy"), 1);
  // The printer view had the page size and the EPS copies.
  bool page = false;
  // No printer settings were given, so this is the page a new view starts with.
  for (const scenetest::RecEvent &e : RecLog())
    if (scenetest::ArgOf(e, devWidth) == 598 && scenetest::ArgOf(e, devHeight) == 842) page = true;
  EXPECT_TRUE(page);
}

TEST_F(SceneTest, PrintingWithAnExistingPrinterViewAnswers0) {
  ScView *v = ActiveView();
  ScView *printer = View("printer");
  // An unusual mode serves as a sign that ScPrint neither replaced nor changed the existing view.
  ScSetValue(printer, ScViewDRAW_MODE, ScWord(7));
  EXPECT_EQ(ScPrint(scene, v, stdout), 0);
  EXPECT_EQ(ScFindObject(scene, ScVIEW, "printer"), printer);
  int mode = 0;
  ScGetValue(printer, ScViewDRAW_MODE, &mode);
  EXPECT_EQ(mode, 7);
}

TEST_F(SceneTest, PrintingWithoutAnActiveViewDrawsNothing) {
  ScView *v = View("v");
  Finish();
  RecLog().clear();
  // The answer is 1 although nothing is drawn: without an active view the cycle's first step
  // already reports the end.
  EXPECT_EQ(ScPrint(scene, v, stdout), 1);
  EXPECT_EQ(Resets(), 0);
}

TEST_F(SceneTest, PrintingToADeviceThatCannotBeMadeAnswers0) {
  ScView *v = ActiveView();
  // A view without printer settings prints as EPS, so taking this class away makes the device
  // creation fail. The printer view made for the attempt must be gone afterwards.
  devEpsClass = nullptr;
  std::string warned = scenetest::Warnings([&] { EXPECT_EQ(ScPrint(scene, v, stdout), 0); });
  EXPECT_EQ(warned, "scene warning: ScDrawCreate: Raster - Ausgabe nicht verfuegbar\n");
  EXPECT_EQ(ScFindObject(scene, ScVIEW, "printer"), nullptr);
}

}  // namespace

namespace {

// ScPrint on the real PPM device: a picture of the printer settings' size.
TEST(ScenePrint, APpmPrintWritesAPictureOfThePageSize) {
  // A plain test without the recording classes of the fixture, so the picture comes from the real
  // device.
  zelv::ScScene *scene = zelv::ScCreate();
  auto *v = static_cast<zelv::ScView *>(zelv::ScCreateObject(scene, zelv::ScVIEW, "v"));
  zelv::ScPrinterSettings printer = {zelv::ScTARGET_PPM, 64, 48, 0, 0, 1};
  zelv::ScSetValue(v, zelv::ScViewPRINTER, &printer);
  zelv::ScSetValue(scene, zelv::ScSceneACTIVE_VIEW, v);
  scenetest::AddLines(static_cast<zelv::ScGeo *>(zelv::ScCreateObject(scene, zelv::ScGEOMETRY, "g")),
                      3);
  FILE *out = tmpfile();
  ASSERT_NE(out, nullptr);
  // The active view has no device: only the printer view is drawn.
  EXPECT_EQ(zelv::ScPrint(scene, v, out), 1);
  // The header's fields: magic, width, height, maximum; comments skipped.
  rewind(out);
  std::vector<std::string> fields;
  char line[256];
  // Reading stops after four fields because binary pixel data follows the header. The fields may
  // share a line or stand on separate ones.
  while (fields.size() < 4 && fgets(line, sizeof line, out)) {
    if (line[0] == '#') continue;
    char *save = nullptr;
    for (char *f = strtok_r(line, " \t\n", &save); f; f = strtok_r(nullptr, " \t\n", &save))
      fields.push_back(f);
  }
  EXPECT_EQ(fields, (std::vector<std::string>{"P6", "64", "48", "255"}));
  // ScPrint leaves the stream open, which is why it could be rewound and read and is closed here.
  fclose(out);
  zelv::ScDestroy(scene);
}

}  // namespace
