// The viewer widget: size and colour at creation, the resource converters,
// the fitted window, what redraws, scene sharing between widgets, loading a
// scene file, the drawing procedure and its callback, the devices' resource
// widget, and printing.
#include <X11/Shell.h>
#include <X11/StringDefs.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scene3d/Dev.h"
#include "scene3d/Sc.h"
#include "scene3d/ScText.h"
#include "scene3d/XwRes.h"
#include "support/files.h"
#include "support/install.h"
#include "viewerfix.h"

namespace {

using namespace zelv;
using namespace viewertest;
using quontest::Pump;
using quontest::PumpUntil;

// The tests hang their viewers under form_, which comes from XTest, and write their scene files
// into dir_. A test that wants a scene loaded at creation writes the file first and passes its
// name in the argument list.
class Kelmo : public quontest::XTest {
 protected:
  // Creates a scene view when `scene` is true and a plain viewer otherwise, then manages it so
  // that the form lays it out. The creation functions take a non-const name, hence the casts.
  Widget Make(const char *name, ArgList args = nullptr, Cardinal n = 0, bool scene = false) {
    Widget w = scene ? ZelvCreateScene(form_, const_cast<char *>(name), args, n)
                     : ZelvCreateKelmo(form_, const_cast<char *>(name), args, n);
    XtManageChild(w);
    return w;
  }
  quontest::TempDir dir_;
};

// Collects the toolkit's warnings while it lives.
struct Warnings {
  // The handler below is a captureless lambda turned into a plain function pointer, so it cannot
  // reach an instance. The text is therefore a function static shared by all instances, and a
  // second one made while the first lives would clear the first one's text.
  static std::string &Text() {
    static std::string text;
    return text;
  }
  Warnings() {
    Text().clear();
    // XtAppSetWarningHandler returns the handler it replaces. The destructor puts that one back,
    // so instances have to end in the reverse order of their creation.
    old_ = XtAppSetWarningHandler(quontest::App(), [](String message) {
      Text() += message;
      Text() += "\n";
    });
  }
  ~Warnings() { XtAppSetWarningHandler(quontest::App(), old_); }
  XtErrorHandler old_;
};

TEST_F(Kelmo, CreatedWithoutSizeIsHundredSquareOnBlack) {
  Arg args[2];
  // The zeros are passed explicitly, so the 100 x 100 checked below is the widget's own choice and
  // not a size given by the caller.
  XtSetArg(args[0], XtNwidth, 0);
  XtSetArg(args[1], XtNheight, 0);
  Widget w = Make("k", args, 2);
  Dimension width = 0, height = 0;
  Pixel background = 1;
  XtVaGetValues(w, XtNwidth, &width, XtNheight, &height, XtNbackground, &background, nullptr);
  EXPECT_EQ(width, 100);
  EXPECT_EQ(height, 100);
  EXPECT_EQ(background, BlackPixel(XtDisplay(w), 0));
  EXPECT_TRUE(XtIsSubclass(w, kelmoWidgetClass));
}

// Each row passes a word through the string converter at creation. The words are case-sensitive:
// "BOLD" gives 1, while "Bold" is refused with a warning.
TEST_F(Kelmo, EnumerationWordsAreExact) {
  struct Case {
    const char *resource, *word;
    int expected;  // -1: not converted
  } const cases[] = {
      {ZelvNfontStyle, "BOLD", 1},        {ZelvNfontStyle, "Bold", -1},
      {ZelvNfontStyle, "BOLD_ITALIC", 3}, {ZelvNfontName, "SYMBOL", 4},
      {ZelvNarrowType, "SHADE", 3},       {ZelvNprinterType, "PPM", 2},
      {ZelvNfontName, "courier", -1},
  };
  for (const Case &c : cases) {
    // Made anew for each row, so a warning from one word is not counted against the next.
    Warnings warnings;
    // XtVaTypedArg is followed by name, type, value and size, and the size of a string includes
    // its terminating NUL: 5 for "BOLD".
    Widget w = XtVaCreateWidget("k", kelmoWidgetClass, form_, XtVaTypedArg, c.resource, XtRString,
                                c.word, static_cast<int>(strlen(c.word) + 1), nullptr);
    // -7 is neither a converted value nor a default in this table, so a resource that was never
    // read back shows up.
    int value = -7;
    XtVaGetValues(w, c.resource, &value, nullptr);
    const bool warned = Warnings::Text().find("cannot convert enum") != std::string::npos;
    // A refused word must leave the default in place: "courier" leaves fontName at 3, and "Bold"
    // leaves fontStyle at 0.
    if (c.expected < 0) {
      EXPECT_TRUE(warned) << c.word;
      // The resource keeps its default.
      const int defaults = strcmp(c.resource, ZelvNfontName) == 0 ? 3 : 0;
      EXPECT_EQ(value, defaults) << c.word;
    } else {
      EXPECT_FALSE(warned) << c.word << ": " << Warnings::Text();
      EXPECT_EQ(value, c.expected) << c.word;
    }
    XtDestroyWidget(w);
  }
}

// The size 5 is the four characters of "0.25" and the NUL. The other two resources are not set
// here, so their checks pin the defaults 1.0 and 0.7.
TEST_F(Kelmo, DoublesConvertFromResourceText) {
  Widget w = XtVaCreateWidget("k", kelmoWidgetClass, form_, XtVaTypedArg, ZelvNreaction, XtRString,
                              "0.25", 5, nullptr);
  EXPECT_DOUBLE_EQ(GetDouble(w, ZelvNreaction), 0.25);
  EXPECT_DOUBLE_EQ(GetDouble(w, ZelvNviewPointZ), 1.0);
  EXPECT_DOUBLE_EQ(GetDouble(w, ZelvNlastHue), 0.7);
  XtDestroyWidget(w);
}

// The longer side spans -1 to 1 and the shorter one is scaled by the same factor: at 400 x 200 the
// half height is 200 / 400 = 0.5, so the lower edge is -0.5.
TEST_F(Kelmo, ResizeFitsTheWindowAndReports) {
  Widget w = Make("k");
  Counter resized;
  resized.Watch(w, ZelvNresizeCallback);
  // Nothing is pumped between this call and the checks, so the window must be fitted and the
  // callback run inside the resize itself. No X event is involved, which is why the reported event
  // is null.
  XtResizeWidget(w, 400, 200, 0);
  EXPECT_DOUBLE_EQ(GetDouble(w, ZelvNviewWindowMinX), -1.0);
  EXPECT_DOUBLE_EQ(GetDouble(w, ZelvNviewWindowMaxX), 1.0);
  EXPECT_DOUBLE_EQ(GetDouble(w, ZelvNviewWindowMinY), -0.5);
  ASSERT_EQ(resized.Count(), 1u);
  EXPECT_EQ(resized.reasons[0], ZelvCR_RESIZE);
  EXPECT_EQ(resized.calls[0].width, 400);
  EXPECT_EQ(resized.calls[0].height, 200);
  EXPECT_EQ(resized.calls[0].event, nullptr);
}

TEST_F(Kelmo, OnlyVisibleChangesRedraw) {
  Widget w = Make("k");
  Counter exposed;
  exposed.Watch(w, ZelvNexposeCallback);
  // The first exposure comes from the server and has to be waited for. The Pump after the checks
  // drains what is still queued, so that a late exposure is not taken for a redraw caused by the
  // next resource change.
  ASSERT_TRUE(PumpUntil([&] { return exposed.Count() > 0; }));
  EXPECT_EQ(exposed.calls[0].reason, ZelvCR_EXPOSE);
  EXPECT_NE(exposed.calls[0].event, nullptr);
  EXPECT_EQ(exposed.calls[0].width, 100);
  Pump();
  // Clearing the reasons is what brings Count() back to 0; the recorded calls stay.
  exposed.reasons.clear();
  // The reaction does not show in the picture, so setting it must not cause an exposure, while the
  // label set further down must.
  SetDouble(w, ZelvNreaction, 0.5);
  Pump();
  EXPECT_EQ(exposed.Count(), 0u);
  XtVaSetValues(w, ZelvNlabel1, "Load case 1", nullptr);
  EXPECT_TRUE(PumpUntil([&] { return exposed.Count() > 0; }));
  char *label = nullptr;
  // The label is read from the view itself, which shows that the resource was passed on. The
  // caller owns the returned string and frees it.
  ScViewGet(KelmoPartOf(w)->view, ScViewLABEL_1, &label);
  EXPECT_STREQ(label, "Load case 1");
  free(label);
}

TEST_F(Kelmo, SourceSharesTheSceneUntilTheLastWidgetGoes) {
  const std::string file = WriteScene(dir_, "plate.scn");
  Widget first = Make("first", nullptr, 0, true);
  // The file is loaded through the first widget only. Whatever the second one reports about
  // geometries must come from the shared scene.
  XtVaSetValues(first, ZelvNgeometryFile, file.c_str(), nullptr);
  Arg args[1];
  XtSetArg(args[0], ZelvNsource, first);
  Widget second = Make("second", args, 1);
  ScScene *scene = SceneOf(first);
  EXPECT_EQ(SceneOf(second), scene);
  EXPECT_EQ(ScNumberOf(scene, ScVIEW), 2);
  int count = 0;
  String *names = nullptr;
  XtVaGetValues(second, ZelvNgeometries, &names, ZelvNgeometryCount, &count, nullptr);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(names[0], "tri");
  EXPECT_STREQ(names[1], "plate");
  // The two views have different names.
  EXPECT_NE(KelmoPartOf(first)->view, KelmoPartOf(second)->view);

  // Destroying the first widget takes its view out of the scene, from two to one, but leaves the
  // scene and both geometries to the widget that still uses them.
  XtDestroyWidget(first);
  Pump();
  EXPECT_EQ(SceneOf(second), scene);
  EXPECT_EQ(ScNumberOf(scene, ScVIEW), 1);
  EXPECT_EQ(ScNumberOf(scene, ScGEOMETRY), 2);
  // Drawing to the end checks that the remaining view still works without the widget that loaded
  // the scene.
  ZelvDrawComplete(second);
  // Leaving the source for a scene of its own.
  XtVaSetValues(second, ZelvNsource, nullptr, nullptr);
  // The scene is asked for again here because the widget has just moved to another one; the
  // `scene` pointer from above no longer describes it.
  EXPECT_EQ(ScNumberOf(SceneOf(second), ScGEOMETRY), 0);
  XtVaGetValues(second, ZelvNgeometryCount, &count, nullptr);
  EXPECT_EQ(count, 0);
  // The last widget takes the scene along (the sanitizer build sees a
  // scene left behind as a leak).
  XtDestroyWidget(second);
}

// The main file names "part" without a directory while filePath points to a folder that does not
// hold it. The two knots can therefore only come from the directory of main.scn, and the scene's
// own path must read as filePath again afterwards.
TEST_F(Kelmo, GeometryFileIsReadWithItsDirectoryAsPath) {
  quontest::TempDir models;
  const std::string part = "BEGIN_GEOMETRY outer\nKNOTS\n{\n1,0,0,0\n2,1,0,0\n}\nEND_GEOMETRY\n";
  WriteScene(models, "part", part);
  const std::string main_file =
      WriteScene(models, "main.scn", "BEGIN_GEOMETRY outer\nFILE part\nEND_GEOMETRY\n");
  Counter changed;
  Widget w = Make("k");
  changed.Watch(w, ZelvNgeometriesChangedCallback);
  XtVaSetValues(w, ZelvNfilePath, "/nonexistent/", ZelvNgeometryFile, main_file.c_str(), nullptr);
  ScScene *scene = SceneOf(w);
  int knots = 0;
  void *outer = ScFindObject(scene, ScGEOMETRY, "outer");
  ASSERT_NE(outer, nullptr);
  ScGetValue(outer, 1021, &knots);
  EXPECT_EQ(knots, 2);
  char *path = nullptr;
  ScGetValue(scene, ScSceneFILE_PATH, &path);
  EXPECT_STREQ(path, "/nonexistent/");
  ASSERT_FALSE(changed.calls.empty());
  EXPECT_EQ(changed.calls.back().geometry_count, 1);
  EXPECT_STREQ(changed.calls.back().geometries[0], "outer");
  // A name without a directory part is read with filePath; one that does
  // not open loads nothing and keeps what is there.
  XtVaSetValues(w, ZelvNgeometryFile, "no-such-file.scn", nullptr);
  EXPECT_NE(ScFindObject(scene, ScGEOMETRY, "outer"), nullptr);
  // So does a FIFO (named in a scene view's page), at once: no reader of
  // the scene waits for a writer.
  const std::string fifo = models.File("fifo.scn");
  // Opening a FIFO for reading normally blocks until some process opens it for writing, so a
  // reader that did not check the file type could hang the whole program.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  {
    // The watch has to exist before the resource is set, because the file is opened during that
    // call.
    quontest::FifoWatch watch(fifo);
    XtVaSetValues(w, ZelvNgeometryFile, fifo.c_str(), nullptr);
    EXPECT_FALSE(watch.Waited());
  }
  EXPECT_NE(ScFindObject(scene, ScGEOMETRY, "outer"), nullptr);
}

TEST_F(Kelmo, DrawReadyOncePerDrawingOnTheStartingWidget) {
  const std::string file = WriteScene(dir_, "plate.scn");
  Arg args[1];
  XtSetArg(args[0], ZelvNgeometryFile, file.c_str());
  Widget first = Make("first", args, 1);
  XtSetArg(args[0], ZelvNsource, first);
  Widget second = Make("second", args, 1);
  Counter ready1, ready2;
  ready1.Watch(first, ZelvNdrawReadyCallback);
  ready2.Watch(second, ZelvNdrawReadyCallback);
  // Either widget may have started the first drawing, since they share a scene, so the two counts
  // are added. Waiting until no drawing is registered keeps that one out of the counts below.
  ASSERT_TRUE(RunUntil([&] { return ready1.Count() + ready2.Count() > 0 && !DrawingOf(first); }));
  Pump();
  ready1.reasons.clear();
  ready2.reasons.clear();
  // Ends any drawing still registered, so that the next change is what starts the one under test,
  // with `first` as its owner.
  ZelvDrawStop(first);
  SetDouble(first, ZelvNviewPointX, 0.3);  // preview, then drawing started by `first`
  EXPECT_NE(DrawingOf(first), 0);
  // Asking through the other widget while a drawing is registered must neither add a second
  // procedure nor take over the first: the report comes once, to `first`, and `second` gets none.
  ZelvDrawStart(second);  // one procedure per scene
  ASSERT_TRUE(RunUntil([&] { return !DrawingOf(first); }));
  Pump();
  EXPECT_EQ(ready1.Count(), 1u);
  EXPECT_EQ(ready2.Count(), 0u);
  EXPECT_EQ(ready1.reasons[0], ZelvCR_DRAW_READY);
  // Only the reasons were cleared above, so calls[0] may belong to the earlier drawing. The
  // expectation is the same for either: the report comes from no X event and carries no size.
  EXPECT_EQ(ready1.calls[0].event, nullptr);
  EXPECT_EQ(ready1.calls[0].width, 0);
}

TEST_F(Kelmo, DestroyingTheDrawingWidgetHandsTheDrawingOver) {
  const std::string file = WriteScene(dir_, "plate.scn");
  Arg args[1];
  XtSetArg(args[0], ZelvNgeometryFile, file.c_str());
  Widget first = Make("first", args, 1);
  XtSetArg(args[0], ZelvNsource, first);
  Widget second = Make("second", args, 1);
  Pump();
  Counter ready;
  ready.Watch(second, ZelvNdrawReadyCallback);
  // Stopping first makes sure that the clear registers a new drawing, owned by the widget about to
  // be destroyed.
  ZelvDrawStop(first);
  ZelvClear(first);  // starts drawing through `first`
  const long started = DrawingOf(first);
  ASSERT_NE(started, 0);
  XtDestroyWidget(first);
  // The procedure no longer names the destroyed widget: the other widget
  // registered it again and draws the scene to its end.
  EXPECT_NE(DrawingOf(second), 0);
  // The scene's drawing id must equal the work id kept in the second widget. A scene that still
  // held the old id would refer to a procedure that went with the first widget.
  EXPECT_EQ(static_cast<long>(KelmoPartOf(second)->work_id), DrawingOf(second));
  EXPECT_TRUE(RunUntil([&] { return ready.Count() > 0; }));
}

TEST_F(Kelmo, InitializeNamesTheDevicesResourceWidgetAndDisplay) {
  Widget w = Make("k");
  EXPECT_EQ(devResourceWidget, w);
  {
    // Devices opened without a display name use the viewer's display.
    quontest::EnvOverride display("DISPLAY", ":987");
    Display *d = XwOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(DisplayString(d), DisplayString(XtDisplay(w)));
    XwCloseDisplay(d);
  }
  // Each new viewer takes over the global resource widget. When it is destroyed, the role has to
  // fall back to a viewer that is still alive.
  Widget later = Make("later");
  EXPECT_EQ(devResourceWidget, later);
  XtDestroyWidget(later);
  Pump();
  // A destroyed viewer is never the resource widget.
  EXPECT_EQ(devResourceWidget, w);
}

TEST_F(Kelmo, PrintWritesWhatTheDeviceProduces) {
  const std::string file = WriteScene(dir_, "plate.scn");
  Arg args[1];
  XtSetArg(args[0], ZelvNgeometryFile, file.c_str());
  Widget w = Make("k", args, 1);
  struct Case {
    const char *type, *magic;
  } const cases[] = {{"EPS", "%!PS-Adobe-"}, {"PPM", "P6"}};
  for (const Case &c : cases) {
    // The type goes through the string converter, while width and height are plain values in the
    // same call. The settings stay in the widget, so those of the last row are the ones checked
    // after the loop.
    XtVaSetValues(w, XtVaTypedArg, ZelvNprinterType, XtRString, c.type,
                  static_cast<int>(strlen(c.type) + 1), ZelvNprinterWidth, 120, ZelvNprinterHeight,
                  90, nullptr);
    const std::string out = dir_.File(std::string("print.") + c.type);
    FILE *f = fopen(out.c_str(), "w+");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(ZelvPrint(w, f), 1) << c.type;
    fclose(f);
    const quontest::Bytes bytes = quontest::ReadBytes(out);
    const std::string text(bytes.begin(), bytes.end());
    // rfind with position 0 can only match at the very start, so this is a prefix test that does
    // not search the rest of the output.
    EXPECT_EQ(text.rfind(c.magic, 0), 0u) << c.type << ": " << text.substr(0, 40);
    EXPECT_GT(text.size(), 200u) << c.type;
  }
  ScPrinterSettings settings;
  ScViewGet(KelmoPartOf(w)->view, ScViewPRINTER, &settings);
  // The view numbers its targets differently from the resource: "PPM" converts to 2 as a
  // printerType and appears here as 3. The landscape flag was not set by this test, so the 1 is
  // its default.
  EXPECT_EQ(settings.target, 3);
  EXPECT_EQ(settings.width, 120);
  EXPECT_EQ(settings.landscape, 1);
  // The form is not a viewer, so printing it must return 0, where the successful prints above
  // return 1.
  EXPECT_EQ(ZelvPrint(form_, stdout), 0);  // no viewer
}

// The example scene that comes with the installation (named in the
// README) reads without a warning into a scene view, with what it
// describes, and is drawn.
TEST_F(Kelmo, TheInstalledExampleSceneReadsAndIsDrawn) {
  const std::string &prefix = quontest::InstallTree();
  ASSERT_FALSE(prefix.empty());
  const std::string file = prefix + "/data/scenes/house.scn";
  Counter values, texts, ready;
  // The capture starts before the widget exists and covers loading and drawing, since a scene
  // warning may be printed in either.
  testing::internal::CaptureStderr();
  Widget w = Make("house", nullptr, 0, true);
  values.Watch(w, ZelvNvaluesChangedCallback);
  texts.Watch(w, ZelvNtextChangedCallback);
  ready.Watch(w, ZelvNdrawReadyCallback);
  XtVaSetValues(w, ZelvNgeometryFile, file.c_str(), nullptr);
  // The result is kept and checked later. An ASSERT here would leave the test on failure with
  // stderr still captured.
  bool drawn = RunUntil([&] { return ready.Count() > 0 && !DrawingOf(w); });
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(drawn);
  EXPECT_EQ(printed.find("scene warning"), std::string::npos) << printed;
  ScScene *scene = SceneOf(w);
  int count = 0;
  String *names = nullptr;
  XtVaGetValues(w, ZelvNgeometries, &names, ZelvNgeometryCount, &count, nullptr);
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(names[0], "house") << "the newest first";
  EXPECT_STREQ(names[1], "ground");
  int knots = 0;
  ScGetValue(ScFindObject(scene, ScGEOMETRY, "house"), 1021, &knots);
  EXPECT_EQ(knots, 10);
  void *title = ScFindObject(scene, ScTEXT, "title");
  ASSERT_NE(title, nullptr);
  const char *string = nullptr; /* the text's own */
  ScGetValue(title, ScTextSTRING, &string);
  EXPECT_STREQ(string, "A house on its ground");
  ASSERT_FALSE(values.calls.empty());
  // The names are copied into strings so that they can be searched by content. "Temperature" may
  // stand at any position in the list.
  std::vector<std::string> shown;
  for (int i = 0; i < values.calls.back().value_count; i++)
    shown.push_back(values.calls.back().values[i]);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Temperature"), shown.end());
  XtDestroyWidget(w);
}

TEST_F(Kelmo, WriteAndReadBackThroughTheClassMethods) {
  const std::string file = WriteScene(dir_, "plate.scn");
  Arg args[1];
  XtSetArg(args[0], ZelvNgeometryFile, file.c_str());
  Widget w = Make("k", args, 1);
  const std::string out = dir_.File("written.scn");
  FILE *f = fopen(out.c_str(), "w");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(ZelvWrite(w, f), 1);
  // Closing flushes the stream; the file is opened again by name further down and must be complete
  // by then.
  fclose(f);
  // Attached only after the write, so the reports recorded are those of the clear and the read
  // that follow.
  Counter values, texts;
  values.Watch(w, ZelvNvaluesChangedCallback);
  texts.Watch(w, ZelvNtextChangedCallback);
  // Emptying the scene first makes the counts after the read mean something: the two geometries
  // and the text can then only come from the written file.
  ZelvClear(w);
  EXPECT_EQ(ScNumberOf(SceneOf(w), ScGEOMETRY), 0);
  EXPECT_EQ(ScNumberOf(SceneOf(w), ScTEXT), 0);
  ASSERT_FALSE(values.calls.empty());
  EXPECT_EQ(values.calls.back().value_count, 1);  // "---" alone
  f = fopen(out.c_str(), "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(ZelvRead(w, f), 1);
  fclose(f);
  EXPECT_EQ(ScNumberOf(SceneOf(w), ScGEOMETRY), 2);
  // The written scene carries the knot coordinates as values too.
  EXPECT_GE(values.calls.back().value_count, 2);
  EXPECT_STREQ(values.calls.back().values[0], "---");
  EXPECT_STREQ(values.calls.back().values[1], "T");
  EXPECT_EQ(texts.calls.back().text_count, 1);
  EXPECT_EQ(texts.calls.back().reason, ZelvCR_TEXT_CHANGED);
}

// The pixels of a widget's window.
std::vector<unsigned long> WindowPixels(Widget w) {
  // Waits until the server has carried out the drawing requests sent so far; False keeps the
  // queued events for the toolkit.
  XSync(XtDisplay(w), False);
  const int width = w->core.width, height = w->core.height;
  XImage *image = XGetImage(XtDisplay(w), XtWindow(w), 0, 0, width, height, AllPlanes, ZPixmap);
  std::vector<unsigned long> pixels;
  // The pixels are stored row by row, so (x, y) is at y * width + x. When no image could be
  // fetched the result is empty.
  for (int y = 0; image && y < height; y++)
    for (int x = 0; x < width; x++) pixels.push_back(XGetPixel(image, x, y));
  if (image) XDestroyImage(image);
  return pixels;
}

// Scene views as a program shows them, on a display connection where no
// font has been found missing yet: the marker font's fallback is reported
// once, however many views draw however often, and a view's title looks
// the same in its first drawing and in a later one, also with a view of
// another font drawing in between.
TEST_F(Kelmo, MissingFontWarnsOncePerDisplayAndTheTitleKeepsItsFont) {
  const std::string file = WriteScene(dir_, "plate.scn");
  int argc = 0;
  // A second connection in the same application context: its record of missing fonts starts empty,
  // and its warnings still reach the handler installed below.
  Display *own = XtOpenDisplay(quontest::App(), DisplayString(quontest::Dpy()), "views", "Views",
                               nullptr, 0, &argc, nullptr);
  ASSERT_NE(own, nullptr);
  // Asks the server whether the marker font exists. The font is freed at once, and from then on
  // the pointer only tells whether a warning is to be expected.
  XFontStruct *plunk = XLoadQueryFont(own, "plunk");
  if (plunk) XFreeFont(own, plunk);
  // Installed before the views are made, so that no font warning from opening their devices is
  // missed.
  Warnings warnings;
  // The views are 200 wide and placed at x 0 and 300, so they do not overlap; an overlapping
  // window would show up in the pixels read from the other.
  struct View {
    const char *title;
    int font, size, x;
    Widget shell, scene;
    Counter ready;
  } views[] = {{"Title", ZelvFN_COURIER, 10, 0, nullptr, nullptr, {}},
               {"Other view", ZelvFN_TIMES_ROMAN, 20, 300, nullptr, nullptr, {}}};
  for (View &v : views) {
    v.shell = XtVaAppCreateShell("views", "Views", topLevelShellWidgetClass, own, XtNx, v.x, XtNy,
                                 0, nullptr);
    Arg args[6];
    XtSetArg(args[0], XtNwidth, 200);
    XtSetArg(args[1], XtNheight, 200);
    XtSetArg(args[2], ZelvNgeometryFile, file.c_str());
    XtSetArg(args[3], ZelvNlabel1, v.title);
    XtSetArg(args[4], ZelvNfontName, v.font);
    XtSetArg(args[5], ZelvNfontSize, v.size);
    v.scene = ZelvCreateScene(v.shell, const_cast<char *>("scene"), args, 6);
    XtManageChild(v.scene);
    v.ready.Watch(v.scene, ZelvNdrawReadyCallback);
    XtRealizeWidget(v.shell);
  }
  // A view can only be drawn once its device is open, which happens while events are handled after
  // the shells are realized.
  ASSERT_TRUE(RunUntil([&] {
    return KelmoPartOf(views[0].scene)->device_opened && KelmoPartOf(views[1].scene)->device_opened;
  }));
  // Draws the views given, all at once, to their ends.
  auto draw = [&](std::vector<View *> which) {
    // The ready counts keep growing over the test, so each call notes where they stand before
    // starting. It is done when every given view has reported again and its scene has no drawing
    // left.
    std::vector<size_t> before;
    for (View *v : which) before.push_back(v->ready.Count());
    for (View *v : which) ZelvDrawStart(v->scene);
    return RunUntil([&] {
      for (size_t i = 0; i < which.size(); i++)
        if (which[i]->ready.Count() == before[i] || DrawingOf(which[i]->scene)) return false;
      return true;
    });
  };
  ASSERT_TRUE(draw({&views[0], &views[1]}));
  const std::vector<unsigned long> first = WindowPixels(views[0].scene);
  // The second view draws alone in Times Roman at 20 before the first one draws again in Courier
  // at 10. A font left over from the other view would change the title and with it the pixels
  // compared below.
  ASSERT_TRUE(draw({&views[1]}));
  ASSERT_TRUE(draw({&views[0]}));
  EXPECT_TRUE(WindowPixels(views[0].scene) == first);
  if (!plunk) {
    const std::string warning = "cannot load font 'plunk'; using 'fixed'\n";
    size_t count = 0;
    // Counts the occurrences by searching on from one past the last match. The text ends with the
    // newline the handler adds, so only a message that ends there is counted.
    for (size_t at = Warnings::Text().find(warning); at != std::string::npos;
         at = Warnings::Text().find(warning, at + 1))
      count++;
    EXPECT_EQ(count, 1u) << Warnings::Text();
  }
  // The widgets must be gone before their connection is closed, so the shells are destroyed and
  // pending work is handled first.
  for (View &v : views) XtDestroyWidget(v.shell);
  Pump();
  XtCloseDisplay(own);
}

}  // namespace
