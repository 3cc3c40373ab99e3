// Text objects: defaults and resources, and where and how a view draws
// them.
#include "scene3d/ScText.h"

#include <string>
#include <vector>

#include "scenefix.h"

namespace {

using namespace zelv;
using scenetest::AddElement;
using scenetest::AddKnot;
using scenetest::ArgOf;
using scenetest::CountOps;
using scenetest::DrawnTexts;
using scenetest::OpenDevice;
using scenetest::RecEvent;
using scenetest::RecLog;
using scenetest::Warnings;

TEST(ScText, DefaultsAndResources) {
  ScText *t = static_cast<ScText *>(ScTextCreate("t"));
  EXPECT_STREQ(ScTextGetName(t), "t");
  ScFontSpec font;
  ScTextGet(t, ScTextFONT, &font);
  EXPECT_EQ(font.name, 0);
  EXPECT_EQ(font.size, 0);
  EXPECT_EQ(font.style, 4);
  int word = 0;
  ScTextGet(t, ScTextGRAVITY, &word);
  EXPECT_EQ(word, 7);
  ScTextGet(t, ScTextPOSITION_TYPE, &word);
  EXPECT_EQ(word, ScRELATIVE_2D);
  ScTextGet(t, ScTextVISIBLE, &word);
  EXPECT_EQ(word, 1);
  ScTextGet(t, ScTextMARKER, &word);
  EXPECT_EQ(word, 0);
  // Starts as a non-null dummy, so the null read back must have been written by ScTextGet.
  char *string = reinterpret_cast<char *>(1);
  ScTextGet(t, ScTextSTRING, &string);
  EXPECT_EQ(string, nullptr);
  EXPECT_EQ(t->head.user_1, 0);
  EXPECT_EQ(t->head.user_2, 1);

  std::string given = "Auflager";
  EXPECT_EQ(ScTextSet(t, ScTextSTRING, &given[0]), 1);
  // Changing the caller's buffer after the set shows that the text holds its own copy of the
  // string.
  given = "changed";
  ScTextGet(t, ScTextSTRING, &string);
  EXPECT_STREQ(string, "Auflager");
  EXPECT_EQ(string, t->string);  // the text's own string, not a copy
  // Style 0 differs from the default 4, so reading 0 back shows that the set took effect.
  ScFontSpec set = {3, 12, 0};
  EXPECT_EQ(ScTextSet(t, ScTextFONT, &set), 1);
  ScTextGet(t, ScTextFONT, &font);
  EXPECT_EQ(font.style, 0);
  VxVector p = {1, 2, 3};
  ScTextSet(t, ScTextPOSITION, &p);
  VxVector q;
  ScTextGet(t, ScTextPOSITION, &q);
  EXPECT_EQ(q.z, 3.0);

  int result = -1;
  // An id that is not a text resource gives a warning and returns 0; result starts at -1, so the 0
  // must come from the call.
  EXPECT_EQ(Warnings([&] { result = ScTextSet(t, 3007, nullptr); }),
            "scene warning: ScTextSet: Ungueltiger Resource - Id\n");
  EXPECT_EQ(result, 0);
  // A rejected get must leave the caller's variable alone, so the 9 has to survive.
  word = 9;
  EXPECT_EQ(Warnings([&] { ScTextGet(t, 2999, &word); }),
            "scene warning: ScTextGet: Ungueltiger Resource - Id\n");
  EXPECT_EQ(word, 9);
  ScTextDestroy(t);
}

// Each test starts with an empty scene and builds it up with ActiveView and Text; Draw then fills
// the log that the checks read. The recording classes are a member, so they are in place before
// SetUp creates the scene and outlast its destruction in TearDown.
class ScTextDrawTest : public testing::Test {
 protected:
  void SetUp() override { scene = ScCreate(); }
  void TearDown() override { ScDestroy(scene); }

  ScView *ActiveView(int width, int height) {
    ScView *v = static_cast<ScView *>(ScCreateObject(scene, ScVIEW, "v"));
    OpenDevice(v, ScTARGET_X, width, height);
    ScSetValue(scene, ScSceneACTIVE_VIEW, v);
    return v;
  }
  ScText *Text(const char *name) {
    return static_cast<ScText *>(ScCreateObject(scene, ScTEXT, name));
  }
  // Draws a whole cycle from a clean log.
  void Draw() {
    // Clearing first lets a test draw several times and see only the latest cycle. ScUpdate is
    // repeated until it returns nonzero, which ends the cycle.
    RecLog().clear();
    while (!ScUpdate(scene)) {
    }
  }
  // The records of the first text draw: x, y, alignment.
  std::vector<int> FirstText() {
    // Draw records with a count of zero are passed over; with no text drawn the result is empty,
    // so a comparison fails instead of reading missing values.
    for (const RecEvent &e : RecLog())
      if (e.op == "draw" && e.kind == DevTEXTS && e.count > 0) return e.values;
    return {};
  }

  scenetest::RecClasses classes;
  ScScene *scene = nullptr;
};

TEST_F(ScTextDrawTest, ATextWithoutAStringDrawsItsName) {
  ActiveView(400, 200);
  Text("Lager");
  Draw();
  EXPECT_EQ(DrawnTexts(), std::vector<std::string>{"Lager"});
  // The string now takes the place of the name, and the second Draw must list it alone.
  ScSetValue(ScFindObject(scene, ScTEXT, "Lager"), ScTextSTRING, const_cast<char *>("Festlager"));
  Draw();
  EXPECT_EQ(DrawnTexts(), std::vector<std::string>{"Festlager"});
}

TEST_F(ScTextDrawTest, ARelativeTextAtTheOriginSitsLowerLeftInEveryView) {
  struct Case {
    int width, height;
    double distance;  // of the view point; 1e8 gives a parallel view
  } cases[] = {{400, 200, 10}, {200, 400, 10}, {400, 200, 1e8}, {31, 77, 2}};
  for (const Case &c : cases) {
    // The new scene goes into the member because ActiveView, Text and Draw work on it and TearDown
    // destroys the last one.
    ScDestroy(scene);
    scene = ScCreate();
    ScView *v = ActiveView(c.width, c.height);
    VxVector vp = {0, 0, c.distance};
    ScSetValue(v, ScViewVIEW_POINT, &vp);
    ScGeo *g = static_cast<ScGeo *>(ScCreateObject(scene, ScGEOMETRY, "g"));
    AddKnot(g, 1, -3, 0, 0);
    AddKnot(g, 2, 5, 2, 1);
    AddElement(g, 1, {1, 2});
    Text("corner");
    Draw();
    // Device rows count downwards, so the lowest row is height - 1: the 400 x 200 view expects x 0
    // and y 199, the 31 x 77 view y 76.
    EXPECT_EQ(FirstText(), (std::vector<int>{0, c.height - 1, 0x13})) << c.width << "x" << c.height;
  }
}

TEST_F(ScTextDrawTest, AnAbsoluteTextOutsideTheVolumeDrawsNeitherTextNorMarker) {
  struct Case {
    double half_window, front;
    VxVector position;
    int drawn;
  } cases[] = {
      {0.5, 0.5, {5, 5, 5}, 1},    // the centre of the model
      {0.1, 0.5, {10, 10, 5}, 0},  // beside the window
      {0.5, 0.2, {5, 5, 10}, 0},   // before the front plane
      {0.5, 0.5, {5, 5, 10}, 1},   // behind it
  };
  // The two knots span a model from 0 to 10 on each axis, which puts its centre at (5, 5, 5). The
  // last two cases place the same point and differ only in the front plane: 0.2 cuts it off, 0.5
  // keeps it.
  for (const Case &c : cases) {
    ScDestroy(scene);
    scene = ScCreate();
    ScView *v = ActiveView(300, 300);
    ScWindow w = {-c.half_window, -c.half_window, c.half_window, c.half_window};
    ScSetValue(v, ScViewWINDOW, &w);
    double front = c.front;
    ScSetValue(v, ScViewFRONT_PLANE, &front);
    ScGeo *g = static_cast<ScGeo *>(ScCreateObject(scene, ScGEOMETRY, "g"));
    AddKnot(g, 1, 0, 0, 0);
    AddKnot(g, 2, 10, 10, 10);
    ScText *t = Text("point");
    VxVector p = c.position;
    ScSetValue(t, ScTextPOSITION, &p);
    ScSetValue(t, ScTextPOSITION_TYPE, ScWord(ScABSOLUTE_3D));
    ScSetValue(t, ScTextMARKER, ScWord(1));
    Draw();
    // Both counts must equal the same expected number, so text and marker appear or vanish
    // together.
    EXPECT_EQ(CountOps("draw8"), c.drawn) << c.position.x << " " << c.position.z;
    EXPECT_EQ(CountOps("draw9"), c.drawn) << c.position.x << " " << c.position.z;
  }
}

TEST_F(ScTextDrawTest, AnInvisibleTextIsNotDrawn) {
  ActiveView(100, 100);
  // Without a string the text would still draw its name, so only the cleared flag can keep the log
  // free of it.
  ScSetValue(Text("t"), ScTextVISIBLE, ScWord(0));
  Draw();
  EXPECT_EQ(CountOps("draw8"), 0);
}

TEST_F(ScTextDrawTest, OnlyStyle4FollowsTheView) {
  ScView *v = ActiveView(200, 100);
  const ScFontSpec view_font = {2, 14, 1};  // HELVETICA bold
  ScSetValue(v, ScViewFONT, const_cast<ScFontSpec *>(&view_font));
  // Name 0 and size 0 take the view's 2 and 14, but style 0 is a style of its own; following the
  // view's style takes 4. So {0, 0, 0} gives font 2, style 0, size 14, while {0, 0, 4} gives style
  // 1.
  struct Case {
    ScFontSpec font;
    int id, size;
  } cases[] = {
      {{0, 0, 0}, ScDrawFontId(2, 0), 14},   // NORMAL, not the view's bold
      {{0, 0, 4}, ScDrawFontId(2, 1), 14},   // the view's style
      {{3, 20, 2}, ScDrawFontId(3, 2), 20},  // all its own
  };
  ScText *t = Text("t");
  for (const Case &c : cases) {
    ScSetValue(t, ScTextFONT, const_cast<ScFontSpec *>(&c.font));
    Draw();
    // Both stay -1 if no record carries a font, which fails the checks; if several do, the last
    // one counts.
    intptr_t id = -1, size = -1;
    for (const RecEvent &e : RecLog())
      if (ArgOf(e, devFontID) != -1) {
        id = ArgOf(e, devFontID);
        size = ArgOf(e, devFontSize);
      }
    EXPECT_EQ(id, c.id) << c.font.style;
    EXPECT_EQ(size, c.size) << c.font.style;
  }
}

}  // namespace
