// The files the Generate menu writes into the project's folder, chosen from
// the main window's menus as a person does: each is written whole or not
// at all, a place that holds no plain file is refused at once with a box
// that says so, and a write that fails leaves the previous file and says
// why.
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/quickhelp.h"
#include "generator/buildrun.h"
#include "generator/makefile.h"
#include "generator/progress.h"
#include "model/delete.h"
#include "model/saveload.h"
#include "generator/statusline.h"
#include "shell/mainparts.h"
#include "support/files.h"
#include "support/listtext.h"
#include "support/process.h"

#include <Xm/DialogS.h>
#include <Xm/MessageB.h>
#include <Xm/SelectioB.h>

#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using quontest::Bytes;
using quontest::Pump;

/* The mainpush project in a scratch folder, current in the main window as
   start-up builds it, with texts long enough that every generated file
   runs past a small file-size limit, and its Makefile in place. */
class GeneratedFiles : public quontest::MainParts {
 protected:
  void SetUp() override {
    quontest::MainParts::SetUp();
    const std::string source =
        std::string(getenv("QUON_SOURCE_DIR")) + "/tests/golden/mainpush/project.prj";
    ASSERT_TRUE(quontest::WriteBytes(dir_.File("mainpush.prj"), quontest::ReadBytes(source)));
    prj_ = DBG_NEW(PrjRec);
    ASSERT_EQ(LoadProject(dir_.File("mainpush.prj").c_str(), nullptr, prj_, LOAD_ALL, 0),
              LOAD_READ);
    SetCurrentProject(prj_);
    DBG_REPLACE(&prj_->ProDir, (dir_.Path() + "/").c_str());
    DBG_REPLACE(&prj_->ProResName, "Mainpush");
    const std::string text(400, 'x');
    DBG_REPLACE(&prj_->ResCont, ("! " + text).c_str());
    DBG_REPLACE(&prj_->HFile, text.c_str());
    prj_->Options->FirstTime = 0;
    prj_->Options->HtmlIndex = prj_->Options->HtmlCont = 0;
    prj_->Options->GenOneHtmlFile = 1;
    ASSERT_EQ(GenerateMakefile(prj_), 1);
  }
  void TearDown() override {
    if (GenPrjMakeRunning()) GenPrjKillCb(nullptr, nullptr, nullptr);
    quontest::PumpUntil([] { return !GenPrjMakeRunning(); }, 20000);
    ReleaseProjectLocks();
    quontest::MainParts::TearDown();
  }

  /* The newest push button of the label in a box over the main window. */
  Widget Button(long label) {
    std::vector<Widget> found;
    for (Cardinal i = 0; i < root_->core.num_popups; ++i)
      if (XmIsDialogShell(root_->core.popup_list[i]))
        Buttons(root_->core.popup_list[i], GetMessage(label), &found);
    if (found.empty()) ADD_FAILURE() << "no button " << GetMessage(label);
    return found.empty() ? nullptr : found.back();
  }
  /* OK of the question box that asks the catalogue text. */
  void Confirm(long question) {
    Widget box = nullptr;
    auto asked = [&] {
      for (Widget b : Boxes(root_))
        if (quontest::MessageText(b) == GetMessageNl(question)) box = b;
      return box != nullptr;
    };
    ASSERT_TRUE(quontest::PumpUntil(asked)) << "no question " << GetMessage(question);
    quontest::Click(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
  }
  /* The hidden files made beside the file. */
  std::vector<std::string> HiddenBeside(const std::string &name) {
    std::vector<std::string> out;
    for (const auto &e : std::filesystem::directory_iterator(dir_.Path())) {
      const std::string entry = e.path().filename().string();
      if (entry.rfind("." + name + ".", 0) == 0) out.push_back(entry);
    }
    return out;
  }
  std::string StatusText() { return quontest::TextFieldValue(GetMainQuickHelpLine()); }

  /* One command of the Generate menu: the file it writes, how a person
     gives it that file (the entry, then the boxes it opens), the text that
     leads its box when a write fails, and whether it builds (the status
     line then says the build failed). */
  struct Command {
    const char *name;
    std::string file;
    std::function<void()> choose;
    long writeLead;
    bool build;
  };
  std::vector<Command> Commands() {
    return {
        {"Generate > Project", "mainpush.c",
         [this] { quontest::ChooseFromMenu(Entry(AB_G_PROJECT)); }, GEN_WRITE_ERROR, true},
        {"Generate > Source", "mainpush.c",
         [this] {
           quontest::ChooseFromMenu(Entry(AB_G_SOURCE));
           // The progress display starts the generation once it is shown.
           EXPECT_TRUE(quontest::PumpUntil([] { return GenProgressDialog() == nullptr; }, 20000));
         },
         GEN_WRITE_ERROR, false},
        {"Generate > Documentation", "mainpush.doc",
         [this] { quontest::ChooseFromMenu(Entry(AB_G_DOKU)); }, GEN_WRITE_ERROR, false},
        {"Generate > HTML", "mainpush.html",
         [this] {
           quontest::ChooseFromMenu(Entry(AB_G_HTML));
           quontest::Click(Button(START_GEN_HTML));
         },
         GEN_WRITE_ERROR, false},
        {"Generate > Resource file", "Mainpush",
         [this] {
           quontest::ChooseFromMenu(Entry(AB_G_RESOURCE));
           quontest::Click(Button(OK));
           Confirm(RES_FILE_EXIST);
         },
         RES_FILE_WRITE_ERROR, false},
        {"Generate > External functions", "callbacks.c",
         [this] {
           quontest::ChooseFromMenu(Entry(AB_G_EXTERNAL));
           Widget prompt = quontest::NewestBox(root_, "Enter_File");
           ASSERT_NE(prompt, nullptr);
           quontest::PointerClick(XmSelectionBoxGetChild(prompt, XmDIALOG_TEXT));
           quontest::TypeText("callbacks.c");
           quontest::Click(XmSelectionBoxGetChild(prompt, XmDIALOG_OK_BUTTON));
           Confirm(FILE_NAME_EXIST);
         },
         GEN_WRITE_ERROR, false},
    };
  }

  /* The one box the command left, its text; the box closed. */
  std::string TakeBox() {
    std::string text;
    EXPECT_TRUE(quontest::PumpUntil([&] { return !Boxes(root_).empty(); }));
    std::vector<Widget> boxes = Boxes(root_);
    EXPECT_EQ(boxes.size(), 1u);
    if (boxes.empty()) return text;
    text = quontest::MessageText(boxes.back());
    for (Widget b : boxes) XtDestroyWidget(XtParent(b));
    Pump();
    return text;
  }

  quontest::TempDir dir_{"quon-genfiles"};
  PrjRec *prj_ = nullptr;
};

/* A FIFO or a directory where a command would write: refused at once (no
   wait for a reader of the FIFO), a box names the place, and it stays as it
   was; Build starts no make. */
TEST_F(GeneratedFiles, APlaceThatHoldsNoPlainFileIsRefusedAtOnce) {
  for (const Command &c : Commands()) {
    for (bool fifo : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (fifo ? ", a FIFO" : ", a directory"));
      const std::string path = dir_.File(c.file);
      ASSERT_EQ(fifo ? mkfifo(path.c_str(), 0600) : mkdir(path.c_str(), 0700), 0);
      const int entries = dir_.Count();
      {
        quontest::FifoWatch watch(path, quontest::FifoWatch::kWriter);
        c.choose();
        EXPECT_EQ(TakeBox(), std::string(GetMessageNl(FILE_NOT_REGULAR)) + "\n\n" + path);
        EXPECT_FALSE(watch.Waited()) << "the command waited for a reader of the FIFO";
      }
      if (c.build) {
        EXPECT_EQ(StatusText(), GetMessage(BUILD_FAILED));
      }
      EXPECT_FALSE(GenPrjMakeRunning());
      struct stat st;
      ASSERT_EQ(lstat(path.c_str(), &st), 0);
      EXPECT_TRUE(fifo ? S_ISFIFO(st.st_mode) : S_ISDIR(st.st_mode));
      EXPECT_EQ(dir_.Count(), entries) << "nothing else was made";
      ASSERT_EQ(fifo ? unlink(path.c_str()) : rmdir(path.c_str()), 0);
    }
  }
}

/* A disk that fills up (a file-size limit) under a command: the previous
   file stays whole, no new file is left beside it, and the box says which
   file and why. */
TEST_F(GeneratedFiles, AWriteThatFailsKeepsThePreviousFileAndSaysWhy) {
  const Bytes previous(300, 'o');
  for (const Command &c : Commands()) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.File(c.file);
    ASSERT_TRUE(quontest::WriteBytes(path, previous));
    const int entries = dir_.Count();
    quontest::WithFileSizeLimit(64, c.choose);
    std::string lead = GetMessageNl(c.writeLead);
    while (!lead.empty() && lead.back() == '\n') lead.pop_back();
    EXPECT_EQ(TakeBox(), lead + "\n\n" + path + ": " + strerror(EFBIG));
    if (c.build) {
      EXPECT_EQ(StatusText(), GetMessage(BUILD_FAILED));
    }
    EXPECT_FALSE(GenPrjMakeRunning());
    EXPECT_EQ(quontest::ReadBytes(path), previous);
    EXPECT_EQ(HiddenBeside(c.file), std::vector<std::string>{});
    EXPECT_EQ(dir_.Count(), entries);
    unlink(path.c_str());
  }
}

/* The resource file that cannot be written: its status line says what its
   box says (the place that holds no plain file, or the file and the
   reason), not that the disk may be full, and names the file first, whole
   at the main window's width. */
TEST_F(GeneratedFiles, TheResourceFilesStatusLineSaysWhatItsBoxSays) {
  const Command resource = Commands()[4];
  ASSERT_STREQ(resource.name, "Generate > Resource file");
  const std::string path = dir_.File(resource.file);
  const std::string reason = std::string(": ") + strerror(EACCES);
  auto lines = [](long id) {
    std::string text = GetMessageNl(id);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
  };
  /* A box's text on one line, without the colon that led to the name. */
  auto said = [](std::string text) {
    for (size_t at = 0; (at = text.find("\n\n", at)) != std::string::npos;) text.erase(at, 1);
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && (text.back() == ':' || text.back() == ' ')) text.pop_back();
    return text;
  };
  const std::string notPlain = path + ": " + said(lines(FILE_NOT_REGULAR));
  struct Case {
    const char *name;
    std::function<bool()> make;
    bool unprivileged;
    std::string box, status;
  } cases[] = {
      {"a FIFO", [&] { return mkfifo(path.c_str(), 0600) == 0; }, false,
       lines(FILE_NOT_REGULAR) + "\n\n" + path, notPlain},
      {"a directory", [&] { return mkdir(path.c_str(), 0700) == 0; }, false,
       lines(FILE_NOT_REGULAR) + "\n\n" + path, notPlain},
      {"a link into a folder that is not there",
       [&] { return symlink(dir_.File("gone/Mainpush").c_str(), path.c_str()) == 0; }, false,
       lines(RES_FILE_CANT_OPEN) + "\n\n" + path + ": " + strerror(ENOENT),
       path + ": " + strerror(ENOENT) + " - " + said(lines(RES_FILE_CANT_OPEN))},
      {"a write-protected file",
       [&] {
         /* Another user could replace it: the folder is everyone's. */
         return quontest::WriteBytes(path, Bytes(10, 'o')) && chmod(path.c_str(), 0444) == 0 &&
                chmod(dir_.Path().c_str(), 0777) == 0;
       },
       true, lines(RES_FILE_CANT_OPEN) + "\n\n" + path + reason,
       path + ": " + strerror(EACCES) + " - " + said(lines(RES_FILE_CANT_OPEN))},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.make());
    if (c.unprivileged)
      EXPECT_TRUE(quontest::AsUnprivileged(resource.choose));
    else
      resource.choose();
    EXPECT_EQ(TakeBox(), c.box);
    EXPECT_EQ(StatusText(), c.status);
    EXPECT_TRUE(quontest::ShowsWholeUpTo(GetMainQuickHelpLine(), path)) << StatusText();
    chmod(dir_.Path().c_str(), 0700);
    std::filesystem::remove(path);
  }
}

/* Generate > Makefile over a Makefile the user write-protected: Overwrite
   leaves it as it was, and a box names the file and says why beside the
   status line's error, as Build's box does. */
TEST_F(GeneratedFiles, AMakefileThatCannotBeOverwrittenIsNamedWithTheReason) {
  const std::string path = ProjectMakefilePath(prj_);
  const Bytes before = quontest::ReadBytes(path);
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0777), 0);
  quontest::ChooseFromMenu(Entry(AB_G_MAKEFILE));
  Widget overwrite = nullptr;
  ASSERT_TRUE(quontest::PumpUntil([&] {
    std::vector<Widget> found;
    Buttons(root_, GetMessage(MAK_OVERWRITE), &found);
    overwrite = found.empty() ? nullptr : found.back();
    return overwrite != nullptr;
  }));
  EXPECT_TRUE(quontest::AsUnprivileged([&] { quontest::Click(overwrite); }));
  chmod(dir_.Path().c_str(), 0700);
  EXPECT_EQ(TakeBox(),
            std::string(GetMessageNl(MAKEFILE_ERROR)) + "\n\n" + path + ": " + strerror(EACCES));
  EXPECT_EQ(StatusText(), GetMessage(MAKEFILE_ERROR));
  EXPECT_EQ(quontest::ReadBytes(path), before);
  chmod(path.c_str(), 0644);
}

}  // namespace
