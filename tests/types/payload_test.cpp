/*
 * Drives the payload words of a widget record through a project file, a copy and a free, and
 * checks values, file bytes and ownership. The fixture gives each of its tests one temporary file:
 * Save writes the header, the type's keys and an end mark, Load reads them into a record, and
 * Written returns the raw bytes to compare with hand-built pieces. Some tests go through
 * ClassMessage, so that the type picks its own keys, while others hand a field table straight to
 * the payload functions. Tests that expect an aborted load open the file themselves, catch
 * ProjectFileAbort and then close it.
 */
#include "foundation/dbg.h"
#include "model/fileops.h"
#include "model/panes.h"
#include "support/files.h"
#include "types/frame.h"
#include "types/paned.h"

#include <string>

namespace {

using quontest::Bytes;

using namespace quontest::prjbytes;

// Payload texts are released by MSG_FREE_DATA or FreePayload, so a test has to hand over an
// allocated string and not a literal.
char *Dup(const char *t) { return DbgStrdup(t, "test", 0); }

class PayloadFile : public ::testing::Test {
 protected:
  // Closes the file also when a failed ASSERT left a test early. After a normal test the file is
  // already closed, so a second close has to be harmless.
  void TearDown() override { CloseProjectFile(); }

  /* Saves the record's type keys through its type, then an end mark. */
  void Save(WidRec *w) {
    // A failed ASSERT returns from Save only; the calling test goes on with its next line.
    ASSERT_EQ(OpenProjectFile(path_.c_str(), PRJ_OPEN_WRITE), 1);
    ASSERT_EQ(WriteProjectHeader(), 1);
    EXPECT_EQ(ClassMessage(MSG_SAVE_WIDGETS, nullptr, w, MsgGuard().get()), 1);
    // The mark follows the type's last key directly, which lets Load notice a type that reads one
    // record too many or too few.
    FileOps.WriteInt("Next.Key", 1, "test", 0);
    ASSERT_EQ(CloseProjectFile(), 1);
  }
  /* Loads the record's type keys through its type; the end mark must be
     the next record. */
  void Load(WidRec *w) {
    ASSERT_EQ(OpenProjectFile(path_.c_str(), PRJ_OPEN_READ), 1);
    int version, release;
    ASSERT_EQ(CheckProjectHeader(&version, &release), 1);
    EXPECT_EQ(ClassMessage(MSG_LOAD_WIDGETS, nullptr, w, MsgGuard().get()), 1);
    int32_t next = 0;
    // Also holds when optional keys are absent: looking for them must not use up the mark.
    EXPECT_EQ(FileOps.ReadInt("Next.Key", &next, "test", 0), 1);
    CloseProjectFile();
  }
  Bytes Written() { return quontest::ReadBytes(path_); }

  // Has to stay above path_, since members are initialised in order of declaration and path_ asks
  // dir_ for its name.
  quontest::TempDir dir_{"quon-payload"};
  std::string path_ = dir_.File("p.prj");
};

// Builds a frame record by hand, without MSG_NEW. The three numbers go to the words saved as
// Frame.SType, Frame.VPlace and Frame.HAlign. The record owns its copy of the label, so a caller
// that still has one at the end frees it through MSG_FREE_DATA.
WidRec Frame(int32_t stype, int32_t vplace, int32_t halign, const char *label) {
  WidRec w{};
  w.Typ = WT_FRAME;
  w.Data[2] = stype;
  w.Data[5] = vplace;
  w.Data[6] = halign;
  SetPayloadText(&w, FRAME_LABEL_WORD, label ? Dup(label) : nullptr);
  return w;
}

TEST_F(PayloadFile, FrameRoundTripKeepsTheFileLayout) {
  WidRec saved = Frame(7, 3, 2, "Title");
  Save(&saved);
  // Compares whole files, so a renamed, reordered or added key fails here even if Load could still
  // read it back.
  EXPECT_EQ(Written(), Header() + Key("Frame.SType") + Int(7) + Key("Frame.VPlace") + Int(3) +
                           Key("Frame.HAlign") + Int(2) + Key("Frame.Label") + Text("Title") +
                           EndMark());

  // Starts from other values than the saved ones, so a word the load skips shows up.
  WidRec loaded = Frame(0, 0, 0, "old");
  Load(&loaded);
  EXPECT_EQ(PayloadInt(&loaded, 2), 7);
  EXPECT_EQ(PayloadInt(&loaded, 5), 3);
  EXPECT_EQ(PayloadInt(&loaded, 6), 2);
  EXPECT_STREQ(PayloadText(&loaded, FRAME_LABEL_WORD), "Title");
  ClassMessage(MSG_FREE_DATA, nullptr, &saved, nullptr);
  ClassMessage(MSG_FREE_DATA, nullptr, &loaded, nullptr);
}

TEST_F(PayloadFile, AbsentFrameKeysTakeTheirDefaults) {
  // Just the header and the end mark: every frame key is missing, and none of them is required.
  ASSERT_TRUE(quontest::WriteBytes(path_, Header() + EndMark()));
  WidRec w = Frame(8, 4, 0, "old"); /* the old label is freed, not kept */
  Load(&w);
  // The words go from 8, 4 and 0 to the defaults 5, 1 and 1, so none can pass by merely keeping
  // its old value.
  EXPECT_EQ(PayloadInt(&w, 2), 5);
  EXPECT_EQ(PayloadInt(&w, 5), 1);
  EXPECT_EQ(PayloadInt(&w, 6), 1);
  EXPECT_EQ(PayloadText(&w, FRAME_LABEL_WORD), nullptr);
}

TEST_F(PayloadFile, PanedWindowWritesItsLimitsButNotItsOrder) {
  WidRec w{};
  w.Typ = WT_PANED;
  w.Data[2] = 1000;
  Save(&w);
  // The 1000 put in word 2 comes out as Paned.Maximum, and the limits left at 0 are written as
  // well, not skipped.
  EXPECT_EQ(Written(), Header() + Key("Paned.ItemCount") + Int(0) + Key("Paned.Maximum") +
                           Int(1000) + Key("Paned.Minimum") + Int(0) + Key("Paned.Spacing") +
                           Int(0) + EndMark());
  // Cleared first, so that the 1000 below can only come from the file.
  w.Data[2] = 0;
  Load(&w);
  EXPECT_EQ(PayloadInt(&w, 2), 1000);
}

/* A table with every kind of field. */
enum { kNum, kOn, kName, kLive, kBlock, kWords };
// Each entry gives the key, the word, the kind and the value to use when the key is absent. The
// last two have no key, because a live widget or an owned block has no place in the file.
const PayloadField kAllKinds[] = {
    {"T.Num", kNum, PAYLOAD_INT, -3},
    {"T.On", kOn, PAYLOAD_FLAG, 1},
    {"T.Name", kName, PAYLOAD_TEXT},
    {nullptr, kLive, PAYLOAD_WIDGET},
    {nullptr, kBlock, PAYLOAD_OWNED},
};
const PayloadTable kAllKindsTable = {"test", kWords, kAllKinds, PayloadFieldCount(kAllKinds)};

TEST_F(PayloadFile, EveryKindRoundTripsAndDefaults) {
  WidRec w{};
  SetPayloadInt(&w, kNum, 42);
  // Off is the opposite of this field's default of 1, so a load that fell back to the default
  // would be caught.
  SetPayloadInt(&w, kOn, 0);
  SetPayloadText(&w, kName, Dup("name"));
  ASSERT_EQ(OpenProjectFile(path_.c_str(), PRJ_OPEN_WRITE), 1);
  ASSERT_EQ(WriteProjectHeader(), 1);
  SavePayload(&kAllKindsTable, &w);
  ASSERT_EQ(CloseProjectFile(), 1);

  WidRec r{};
  ASSERT_EQ(OpenProjectFile(path_.c_str(), PRJ_OPEN_READ), 1);
  int version, release;
  ASSERT_EQ(CheckProjectHeader(&version, &release), 1);
  LoadPayload(&kAllKindsTable, &r);
  CloseProjectFile();
  EXPECT_EQ(PayloadInt(&r, kNum), 42);
  EXPECT_EQ(PayloadInt(&r, kOn), 0);
  EXPECT_STREQ(PayloadText(&r, kName), "name");
  FreePayload(&kAllKindsTable, &r);
  // The word is cleared as well as freed, which lets the same record be loaded again below.
  EXPECT_EQ(PayloadText(&r, kName), nullptr);

  /* Nothing in the file: the defaults. */
  ASSERT_TRUE(quontest::WriteBytes(path_, Header()));
  // This file has no end mark either, so the defaults must also apply when the file simply ends.
  ASSERT_EQ(OpenProjectFile(path_.c_str(), PRJ_OPEN_READ), 1);
  ASSERT_EQ(CheckProjectHeader(&version, &release), 1);
  LoadPayload(&kAllKindsTable, &r);
  CloseProjectFile();
  EXPECT_EQ(PayloadInt(&r, kNum), -3);
  EXPECT_EQ(PayloadInt(&r, kOn), 1);
  EXPECT_EQ(PayloadText(&r, kName), nullptr);
  FreePayload(&kAllKindsTable, &w);
}

TEST_F(PayloadFile, AbsentRequiredKeyEndsTheRead) {
  // The fifth value, 77, makes T.Must required: its absence aborts the load with the negated code,
  // -77. T.Num has no such value and would take its default.
  const PayloadField fields[] = {{"T.Num", 0, PAYLOAD_INT, 0}, {"T.Must", 1, PAYLOAD_INT, 0, 77}};
  const PayloadTable table = {"needy", 2, fields, PayloadFieldCount(fields)};
  ASSERT_TRUE(quontest::WriteBytes(path_, Header() + Key("T.Num") + Int(5) + EndMark()));
  ASSERT_EQ(OpenProjectFile(path_.c_str(), PRJ_OPEN_READ), 1);
  int version, release;
  ASSERT_EQ(CheckProjectHeader(&version, &release), 1);
  WidRec w{};
  int code = 0;
  try {
    LoadPayload(&table, &w);
  } catch (const ProjectFileAbort &abort) {
    code = abort.Code();
  }
  CloseProjectFile();
  EXPECT_EQ(code, -77);
  // The module reported is the name given in the table.
  EXPECT_STREQ(GetProjectErrorModule(), "needy");
  // Keys read before the missing one stay in the record, so an aborted load leaves it partly
  // filled.
  EXPECT_EQ(PayloadInt(&w, 0), 5);
}

/* The push button's keys in file order, with the values of a new button
   whose label is "Go". */
Bytes PushKeys(bool withInsName) {
  Bytes b = Key("Push.Text") + Text("Go") + Key("Push.Alignment") + Int(1) + Key("Push.Default") +
            Int(1) + Key("Push.RecSize") + Int(0) + Key("Push.IsGadget") + Int(0) +
            Key("Push.Resource") + Int(0) + Key("Push.PixName") + Text("a.xpm") +
            Key("Push.SelName") + Text("") + Key("Push.PixF") + Int(1) + Key("Push.SelF") + Int(0) +
            Key("Push.Incl") + Int(1);
  // Push.InsName is the last key, so a file without it still has all the others in their places.
  if (withInsName) b = b + Key("Push.InsName") + Text("c.xpm");
  return b;
}

TEST_F(PayloadFile, PushButtonKeysInFileOrder) {
  WidRec saved{};
  saved.Typ = WT_PUSH;
  // Supplies the values the test does not set itself, such as the 1 expected for Push.Default,
  // Push.PixF and Push.Incl.
  ClassMessage(MSG_NEW, nullptr, &saved, nullptr);
  SetPayloadText(&saved, 1, Dup("Go"));
  SetPayloadInt(&saved, 0, 1);
  SetPayloadText(&saved, PUSH_PIXNAME_WORD, Dup("a.xpm"));
  SetPayloadText(&saved, PUSH_INSNAME_WORD, Dup("c.xpm"));
  Save(&saved);
  EXPECT_EQ(Written(), Header() + PushKeys(true) + EndMark());

  WidRec loaded{};
  loaded.Typ = WT_PUSH;
  Load(&loaded);
  for (int word = 0; word < 12; word++) {
    SCOPED_TRACE(word);
    // Word 1 and those from PUSH_PIXNAME_WORD on hold texts, compared by content because each
    // record has its own copies. Null counts as equal to an empty text, since the file holds an
    // unset text as "".
    if (word == 1 || word >= PUSH_PIXNAME_WORD)
      EXPECT_STREQ(PayloadText(&loaded, word) ? PayloadText(&loaded, word) : "",
                   PayloadText(&saved, word) ? PayloadText(&saved, word) : "");
    else
      EXPECT_EQ(PayloadInt(&loaded, word), PayloadInt(&saved, word));
  }
  ClassMessage(MSG_FREE_DATA, nullptr, &saved, nullptr);
  ClassMessage(MSG_FREE_DATA, nullptr, &loaded, nullptr);
  // The ID and the resource name are not payload words and are freed apart. The loaded record
  // never had MSG_NEW and has neither.
  DbgFree(saved.ID, "test", 0);
  DbgFree(saved.ResName, "test", 0);
}

TEST_F(PayloadFile, OlderPushButtonWithoutInsensitivePixmapLoads) {
  ASSERT_TRUE(quontest::WriteBytes(path_, Header() + PushKeys(false) + EndMark()));
  WidRec w{};
  w.Typ = WT_PUSH;
  Load(&w);
  // Unlike Push.Text or Push.Alignment, this key may be missing: the word is null and the load
  // does not abort.
  EXPECT_EQ(PayloadText(&w, PUSH_INSNAME_WORD), nullptr);
  EXPECT_STREQ(PayloadText(&w, 1), "Go");
  ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
}

/* A file of one type's keys with one key left out ends the read with the
   type's code and module. */
TEST_F(PayloadFile, MissingRequiredKeysOfTheTypesEndTheRead) {
  struct Case {
    int32_t typ;
    const char *missing;
    // What stands between header and end mark. In the first case Push.Default follows Push.Text
    // directly, so the read finds it where Push.Alignment is due.
    Bytes keys;
    const char *module;
  } cases[] = {
      {WT_PUSH, "Push.Alignment", Key("Push.Text") + Text("Go") + Key("Push.Default") + Int(0),
       "push"},
      {WT_PUSH, "Push.Text", Key("Push.Alignment") + Int(1), "push"},
      {WT_PUSH, "Push.IsGadget",
       Key("Push.Text") + Text("Go") + Key("Push.Alignment") + Int(1) + Key("Push.Default") +
           Int(0) + Key("Push.RecSize") + Int(0),
       "push"},
      {1002, "Static.Grid", Bytes(), "static"},
      {1003, "Dynamic.FractionBase", Key("Dynamic.Resize") + Int(1), "dynamic"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.missing);
    ASSERT_TRUE(quontest::WriteBytes(path_, Header() + c.keys + EndMark()));
    ASSERT_EQ(OpenProjectFile(path_.c_str(), PRJ_OPEN_READ), 1);
    int version, release;
    ASSERT_EQ(CheckProjectHeader(&version, &release), 1);
    WidRec w{};
    w.Typ = c.typ;
    int code = 0;
    try {
      ClassMessage(MSG_LOAD_WIDGETS, nullptr, &w, MsgGuard().get());
    } catch (const ProjectFileAbort &abort) {
      code = abort.Code();
    }
    CloseProjectFile();
    // The code is the same -1 for all these types; only the module tells them apart.
    EXPECT_EQ(code, -1);
    EXPECT_STREQ(GetProjectErrorModule(), c.module);
    // Needed after an abort too: a push button that failed at a later key has already read its
    // text.
    ClassMessage(MSG_FREE_DATA, nullptr, &w, nullptr);
  }
}

TEST_F(PayloadFile, FormKeysAndTheirDefaults) {
  WidRec form{};
  form.Typ = 1002;
  form.Data[0] = 15;
  Save(&form);
  EXPECT_EQ(Written(), Header() + Key("Static.Grid") + Int(15) + EndMark());
  WidRec dyn{};
  dyn.Typ = 1003;
  dyn.Data[0] = 0; /* a fraction base of 0 read from a file stays 0 */
  dyn.Data[1] = 1;
  Save(&dyn);
  EXPECT_EQ(Written(), Header() + Key("Dynamic.FractionBase") + Int(0) + Key("Dynamic.Resize") +
                           Int(1) + EndMark());
  // Set to 0 so that the stored 1 has to be read to pass.
  dyn.Data[1] = 0;
  Load(&dyn);
  EXPECT_EQ(PayloadInt(&dyn, 0), 0);
  EXPECT_EQ(PayloadInt(&dyn, 1), 1);
  ASSERT_TRUE(
      quontest::WriteBytes(path_, Header() + Key("Dynamic.FractionBase") + Int(8) + EndMark()));
  // Loads into the same record, where Dynamic.Resize is still 1 from the load before, so the
  // absent key has to reset it.
  Load(&dyn);
  EXPECT_EQ(PayloadInt(&dyn, 0), 8);
  EXPECT_EQ(PayloadInt(&dyn, 1), 0) << "an absent Dynamic.Resize is off";
}

TEST(Payload, CopyDuplicatesTextsAndDropsWhatItMayNotKeep) {
  WidRec from{};
  from.Data[kNum] = 9;
  SetPayloadText(&from, kName, Dup("x"));
  // A made-up handle: it is only compared, and nothing may use it as a widget.
  SetPayloadWidget(&from, kLive, reinterpret_cast<Widget>(0x1234));
  // Points at the record itself, which is on the stack, so the FreePayload at the end must not
  // release this block.
  SetPayloadPointer(&from, kBlock, &from);
  for (int keepLive : {0, 1}) {
    WidRec to{};
    CopyPayload(&kAllKindsTable, &from, &to, keepLive);
    EXPECT_EQ(PayloadInt(&to, kNum), 9);
    // The texts must be separate, because the copy is freed in each round and the original is
    // copied again in the next.
    ASSERT_NE(PayloadText(&to, kName), PayloadText(&from, kName));
    EXPECT_STREQ(PayloadText(&to, kName), "x");
    EXPECT_EQ(PayloadWidget(&to, kLive), keepLive ? PayloadWidget(&from, kLive) : nullptr);
    EXPECT_EQ(PayloadPointer<WidRec>(&to, kBlock), nullptr);
    FreePayload(&kAllKindsTable, &to);
  }
  FreePayload(&kAllKindsTable, &from);
  EXPECT_EQ(PayloadText(&from, kName), nullptr);
}

TEST(Payload, FrameCopyAndFreeThroughItsType) {
  WidRec frame = Frame(6, 2, 0, "Caption");
  frame.Data[0] = 11; /* unused words travel with the copy too */
  SetPayloadWidget(&frame, FRAME_TITLE_WORD, reinterpret_cast<Widget>(0x99));
  for (int keepLive : {0, 1}) {
    WidRec copy{};
    copy.Typ = WT_FRAME;
    MsgGuard m;
    m->copy = &copy;
    // The message carries the target record and whether live widgets stay in the copy; the type
    // gets both from here.
    m->copyKeepLive = keepLive;
    ASSERT_EQ(ClassMessage(MSG_COPY_DATA, nullptr, &frame, m.get()), 1);
    for (int word : {0, 2, 5, 6}) EXPECT_EQ(copy.Data[word], frame.Data[word]) << word;
    EXPECT_STREQ(PayloadText(&copy, FRAME_LABEL_WORD), "Caption");
    EXPECT_NE(PayloadText(&copy, FRAME_LABEL_WORD), PayloadText(&frame, FRAME_LABEL_WORD));
    EXPECT_EQ(PayloadWidget(&copy, FRAME_TITLE_WORD),
              keepLive ? PayloadWidget(&frame, FRAME_TITLE_WORD) : nullptr);
    // Frees the copy's label only; the frame's own has to last for the second round.
    EXPECT_EQ(ClassMessage(MSG_FREE_DATA, nullptr, &copy, nullptr), 1);
    EXPECT_EQ(PayloadText(&copy, FRAME_LABEL_WORD), nullptr);
  }
  EXPECT_EQ(ClassMessage(MSG_FREE_DATA, nullptr, &frame, nullptr), 1);
}

TEST(Payload, PanedCopyAndFreeThroughItsType) {
  CtRec ct{};
  WidRec *pane = static_cast<WidRec *>(DbgMalloc(sizeof(WidRec), "test", 0));
  pane->Typ = 1;
  ct.Widgets = pane;
  WidRec paned{};
  paned.Typ = WT_PANED;
  // The record and its container are linked both ways before a pane is added.
  paned.Owner = &ct;
  ct.Self = &paned;
  for (int word = 1; word < 5; word++) paned.Data[word] = 100 + word;
  PanedAppend(&paned, pane);

  /* A copy without panes of its own: the words, and no order. */
  WidRec copy{};
  copy.Typ = WT_PANED;
  MsgGuard m;
  m->copy = &copy;
  ASSERT_EQ(ClassMessage(MSG_COPY_DATA, nullptr, &paned, m.get()), 1);
  for (int word = 1; word < 5; word++) EXPECT_EQ(copy.Data[word], 100 + word);
  EXPECT_EQ(GetPaneOrder(&copy), nullptr);

  EXPECT_EQ(ClassMessage(MSG_FREE_DATA, nullptr, &paned, nullptr), 1);
  EXPECT_EQ(GetPaneOrder(&paned), nullptr);
  // The free drops the order but leaves the number words: word 2 still holds 100 + 2.
  EXPECT_EQ(paned.Data[2], 102);
  // The order only refers to its panes, so freeing the paned window's data leaves the pane to be
  // freed here.
  DbgFree(pane, "test", 0);
}

}  // namespace
