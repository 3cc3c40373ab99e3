/*
 * Takes the pane order of a paned container through a project file and back, comparing the written
 * file byte by byte. The fixture holds two widgets and a sub-container; Write stores the order of
 * the container's own record, and Read drops the order in memory and rebuilds it by looking up the
 * names in the file. A "Next.Key" stands behind the order in the files, so a reader that takes too
 * few or too many records fails there. The damaged cases skip Write and put hand-made bytes in the
 * file.
 */
#include "foundation/dbg.h"
#include "model/fileops.h"
#include "model/panes.h"
#include "model/project.h"
#include "support/files.h"
#include "support/listtext.h"
#include "types/classmessage.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using quontest::Bytes;

class PaneFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = tmp_.Path();
    ASSERT_FALSE(dir_.empty());
    path_ = dir_ + "/p.prj";
    // Paned container with widgets A, B and a sub-container S.
    ct_.Self = Rec(WT_PANED, "pw");
    ct_.Self->Owner = &ct_;
    a_ = Rec(1, "A");
    b_ = Rec(1, "B");
    a_->Next = b_;
    ct_.Widgets = a_;
    sub_.Self = Rec(1002, "S");
    sub_.Parent = &ct_;
    ct_.Subs = &sub_;
  }
  // The file is closed here as well, since a failed ASSERT in Write or Read returns before their
  // own close. Each record's class data goes before its identifier and the record, because the
  // class is found through the record.
  void TearDown() override {
    CloseProjectFile();
    for (WidRec *w : {ct_.Self, a_, b_, sub_.Self}) {
      ClassMessage(MSG_FREE_DATA, nullptr, w, nullptr);
      DbgFree(w->ID, "test", 0);
      DbgFree(w, "test", 0);
    }
  }
  static WidRec *Rec(int typ, const char *id) {
    WidRec *w = NewWidget(nullptr);
    w->Typ = typ;
    w->ID = DbgStrdup(id, "test", 0);
    return w;
  }
  // A failed ASSERT leaves just this helper; the test body goes on after it.
  void Write() {
    ASSERT_EQ(OpenProjectFile(path_.c_str(), PRJ_OPEN_WRITE), 1);
    ASSERT_EQ(WriteProjectHeader(), 1);
    PanedWrite(ct_.Self);
    FileOps.WriteInt("Next.Key", 1, "test", 0);
    ASSERT_EQ(CloseProjectFile(), 1);
  }
  void WriteBytes(const Bytes &b) {
    FILE *f = fopen(path_.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(b.data(), 1, b.size(), f);
    fclose(f);
  }
  Bytes ReadBytes() {
    Bytes b;
    FILE *f = fopen(path_.c_str(), "rb");
    // The int keeps a byte of 0xff apart from EOF.
    for (int c; f && (c = fgetc(f)) != EOF;) b.push_back(static_cast<unsigned char>(c));
    if (f) fclose(f);
    return b;
  }
  // Reads the order back into the container; the key after it must follow.
  void Read() {
    ASSERT_EQ(OpenProjectFile(path_.c_str(), PRJ_OPEN_READ), 1);
    int v, r;
    ASSERT_EQ(CheckProjectHeader(&v, &r), 1);
    // Without this, an order still in memory could pass for one that was read.
    FreePaneOrder(ct_.Self);
    PanedRead(&ct_);
    int32_t next = 0;
    EXPECT_EQ(FileOps.ReadInt("Next.Key", &next, "test", 0), 1);
    CloseProjectFile();
  }
  std::string Order() { return quontest::PaneOrder(ct_.Self); }

  quontest::TempDir tmp_{"quon-panes"};
  std::string dir_, path_;
  CtRec ct_{}, sub_{};
  WidRec *a_ = nullptr, *b_ = nullptr;
};

using namespace quontest::prjbytes;

}  // namespace

TEST_F(PaneFile, RoundTripWithAContainerPane) {
  // B, S, A is the order of neither the widget list (A, B) nor of the widgets followed by the
  // sub-container, so a result built from those lists would show.
  for (WidRec *p : {b_, sub_.Self, a_}) PanedAppend(ct_.Self, p);
  Write();
  EXPECT_EQ(ReadBytes(), Header() + Key("Paned.Anz") + Int(3) + Key("Paned.Sub") + Text("B") +
                             Key("Paned.Sub") + Text("S") + Key("Paned.Sub") + Text("A") +
                             Key("Next.Key") + Int(1));
  Read();
  EXPECT_EQ(Order(), "B,S,A");
  EXPECT_EQ(GetPaneOrder(ct_.Self)[1], sub_.Self);  // the sub-container's own record
}

// Absent and empty orders differ in memory but not in the file: both write a count of 0, which
// reads back as absent.
TEST_F(PaneFile, NoPanesWritesACountOfZero) {
  Write();  // absent order
  EXPECT_EQ(ReadBytes(), Header() + Key("Paned.Anz") + Int(0) + Key("Next.Key") + Int(1));
  Read();
  EXPECT_EQ(Order(), "absent");
  PanedAppend(ct_.Self, a_);
  PanedRemove(ct_.Self, a_);  // empty order
  Write();
  EXPECT_EQ(ReadBytes(), Header() + Key("Paned.Anz") + Int(0) + Key("Next.Key") + Int(1));
}

TEST_F(PaneFile, WidgetsBeforeSubContainersOnReading) {
  // A widget and a sub-container with the same identifier: the widget wins.
  DbgFree(sub_.Self->ID, "test", 0);
  sub_.Self->ID = DbgStrdup("A", "test", 0);
  WriteBytes(Header() + Key("Paned.Anz") + Int(1) + Key("Paned.Sub") + Text("A") +
             Key("Next.Key") + Int(1));
  Read();
  ASSERT_NE(GetPaneOrder(ct_.Self), nullptr);
  EXPECT_EQ(GetPaneOrder(ct_.Self)[0], a_);
}

// The third record holds an integer where a name belongs and is treated as the name "". Both
// unknown names use up one of the four counted records, so S is still reached and two panes
// remain.
TEST_F(PaneFile, UnknownNamesAreSkippedWithAWarning) {
  WriteBytes(Header() + Key("Paned.Anz") + Int(4) + Key("Paned.Sub") + Text("B") +
             Key("Paned.Sub") + Text("Gone") + Key("Paned.Sub") + Int(0) + Key("Paned.Sub") +
             Text("S") + Key("Next.Key") + Int(1));
  testing::internal::CaptureStderr();
  Read();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("no pane named \"Gone\""), std::string::npos) << err;
  EXPECT_NE(err.find("no pane named \"\""), std::string::npos) << err;
  EXPECT_EQ(Order(), "B,S");
}

TEST_F(PaneFile, BrokenCountsReadWhatIsThere) {
  // A count far beyond the records present reads the records present and
  // allocates nothing by the count; 0 or a negative count leaves no order.
  WriteBytes(Header() + Key("Paned.Anz") + Int(0x7fffffff) + Key("Paned.Sub") + Text("A") +
             Key("Paned.Sub") + Text("B") + Key("Next.Key") + Int(1));
  Read();
  EXPECT_EQ(Order(), "A,B");
  Bytes minus = Int(3);
  minus[8] = 1;
  WriteBytes(Header() + Key("Paned.Anz") + minus + Key("Next.Key") + Int(1));
  Read();
  EXPECT_EQ(Order(), "absent");
  // The next record has another key, and looking for the count must not use it up: Read still
  // expects to find it.
  WriteBytes(Header() + Key("Next.Key") + Int(1));  // no "Paned.Anz" at all
  Read();
  EXPECT_EQ(Order(), "absent");
}
