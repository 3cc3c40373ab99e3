#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/windows.h"
#include "model/defaults.h"
#include "model/destroy.h"
#include "model/fileops.h"
#include "model/panes.h"
#include "model/prjfile.h"
#include "model/project.h"
#include "model/resources.h"
#include "model/saveload.h"
#include "model/undo.h"
#include "model/visitors.h"
#include "shell/autosave.h"
#include "support/files.h"
#include "support/listtext.h"
#include "support/process.h"
#include "support/stack.h"
#include "support/syscalls.h"
#include "support/writeplaces.h"
#include "support/xtest.h"
#include "tree_builder.h"
#include "types/classmessage.h"

#include <Xm/MessageB.h>
#include <Xm/TextF.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <functional>
#include <iostream>
#include <filesystem>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

using namespace treetest;

namespace {

using quontest::Bytes;
using quontest::Ids;
using quontest::ReadBytes;

/* A scratch directory that also names itself with its slash and lists
   what it holds. */
class TempDir : public quontest::TempDir {
 public:
  TempDir() : quontest::TempDir("quon-saveload") {}
  std::string Dir() const { return Path() + "/"; }
  /* The names in the directory, sorted. */
  std::vector<std::string> List() const {
    std::vector<std::string> names;
    for (auto &e : std::filesystem::directory_iterator(Path()))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

void WriteBytes(const std::string &path, const Bytes &b) {
  ASSERT_TRUE(quontest::WriteBytes(path, b)) << path;
}

void WriteText(const std::string &path, const std::string &s) {
  WriteBytes(path, Bytes(s.begin(), s.end()));
}

std::string ReadText(const std::string &path) {
  Bytes b = ReadBytes(path);
  return std::string(b.begin(), b.end());
}

bool Exists(const std::string &path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

/* A project file of the binary layout, built byte by byte: 20-byte header
   fields, 25-byte keys, integers as 8 bytes of magnitude (least significant
   first) and, from version 3 release 1 on, a sign byte; texts as their
   length followed by their bytes. */
class BinFile {
 public:
  explicit BinFile(const char *version = "Version 3", const char *release = "Release 2",
                   bool signByte = true)
      : sign_(signByte) {
    Field("Quon von Drux");
    Field(version);
    Field(release);
  }
  BinFile &Int(const char *key, long long v) {
    Key(key);
    Number(v);
    return *this;
  }
  BinFile &Str(const char *key, const std::string &s) {
    Key(key);
    Number(static_cast<long long>(s.size()));
    b_.insert(b_.end(), s.begin(), s.end());
    return *this;
  }
  /* A whole widget record without type keys (all types here have none). */
  BinFile &Widget(int typ, const char *id, int left = 0, int right = 0, int top = 0,
                  int bottom = 0) {
    Int("Wid.Typ", typ).Int("Wid.Left", left).Int("Wid.Right", right);
    Int("Wid.Top", top).Int("Wid.Bottom", bottom).Int("Wid.FrameW", 0).Int("Wid.ShadowW", 2);
    Int("Wid.Active", 1).Int("Wid.GlobVar", 0).Str("Wid.ID", id).Str("Wid.ResName", id);
    return *this;
  }
  BinFile &EndWidget() { return Int("Wid.EV_NO", 0).Int("CB.Num", 0).Int("Wid.SubWidAnz", 0); }
  const Bytes &Data() const { return b_; }

 private:
  void Field(const std::string &s) {
    std::string f = s;
    f.resize(20, ' ');
    b_.insert(b_.end(), f.begin(), f.end());
  }
  void Key(const std::string &k) {
    std::string f = k;
    f.resize(25, ' ');
    b_.insert(b_.end(), f.begin(), f.end());
  }
  void Number(long long v) {
    unsigned long long m = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : v;
    for (int i = 0; i < 8; i++) b_.push_back(static_cast<unsigned char>(m >> (8 * i)));
    if (sign_) b_.push_back(v < 0 ? 1 : 0);
  }
  Bytes b_;
  bool sign_;
};

/* The project keys every file needs. */
BinFile &ProjectKeys(BinFile &f) {
  return f.Str("Prj.Name", "stored.prj")
      .Str("Prj.Docu", "docu")
      .Str("Prj.Designer", "me")
      .Str("Prj.ProName", "prog")
      .Str("Prj.ProDir", "/stored/dir/");
}

WidRec *FindId(WidRec *list, const char *id) {
  for (WidRec *w = list; w; w = w->Next)
    if (w->ID && strcmp(w->ID, id) == 0) return w;
  return nullptr;
}

ResRec *Res(const char *name, const char *value) {
  ResRec *r = DBG_NEW(ResRec);
  r->Location = RES_IN_FILE;
  r->Name = S(name);
  r->Class = S("XmNlabelString");
  r->Prefix = S("XmN");
  r->Value = S(value);
  r->Type = 3;
  return r;
}

void AddEvent(WidRec *w, const char *name) {
  EvRec *ev = DBG_NEW(EvRec);
  ev->Name = S(name);
  ev->Mask = S("ButtonPressMask");
  ev->Data = S("NULL");
  ev->CTD = 1;
  Append(&w->Events, ev);
}

LinkPrjRec *Link(const char *path, std::initializer_list<const char *> names) {
  LinkPrjRec *l = DBG_NEW(LinkPrjRec);
  l->Path = S(path);
  l->DlgCount = static_cast<int32_t>(names.size());
  if (l->DlgCount) {
    l->DlgNames = static_cast<char **>(DbgMalloc(names.size() * sizeof(char *), "test", 0));
    int i = 0;
    for (const char *n : names) l->DlgNames[i++] = S(n);
  }
  return l;
}

/* A project that uses every group of the file. */
PrjRec *RichProject(const TempDir &dir) {
  PrjRec *p = Prj();
  p->Path = S(dir.File("a.prj").c_str());
  p->ProDir = S(dir.Dir().c_str());
  p->Docu = S("A project\nwith two lines");
  p->Designer = S("Designer");
  p->ProName = S("hello");
  p->ProResName = S("Hello");
  p->ProVersion = S("1.2");
  p->ProDate = S("Mon Jan  1 00:00:00 2001");
  p->Header = S("#include <stdio.h>\n");
  SetNewProjectOptions(p->Options);
  p->Options->MaSt = 3;
  p->Options->ScaleFactor = 6;
  p->Options->FreeLabelStrings = 0;
  p->Options->GenXpm = 0;
  p->HObj = S("Title");
  p->HFile = S("body.html");
  p->ResCont = S("*background: grey\n");
  p->ResContGeom = EdGeom{-5, 7, 300, 200};
  p->FbCont = S("fallback");
  p->HeaderGeom = EdGeom{1, 2, 3, 4};

  Functions(p, {"int f(void)\n{ return 1; }\n", nullptr, "void g(Widget w)\n{}\n"});
  p->FuncDoku[0] = S("f's doc");
  p->Func_IE[2] = 1;
  p->FuncCodeGeom[2] = EdGeom{10, 20, 400, 300};

  Append(&p->Links, Link("/x/first.prj", {"One", "Two"}));
  Append(&p->Links, Link("/x/second.prj", {}));

  p->Fonts = static_cast<FontAliasRec *>(DbgMalloc(3 * sizeof(FontAliasRec), "test", 0));
  p->Fonts[0] = FontAliasRec{S("fixed"), S("FIX")};
  p->Fonts[1] = FontAliasRec{S("-*-times-*"), S("TIMES")};

  /* A dialog of containers, with a menu bar. */
  DlgRec *main = Append(&p->Dialogs, Dlg("Main"));
  DbgFree(main->Title, "test", 0);
  main->Title = S("Main window");
  main->Width = 400;
  main->Height = 300;
  main->X = 10;
  main->Y = 20;
  main->TBWidth = 175;
  main->TBHeight = 445;
  main->TBVisible = 1;
  main->Resize = 1;
  main->Mod = 2;
  main->Main = 1;
  main->Init = S("init();");
  main->InitGeom = EdGeom{3, 3, 30, 30};
  main->HObj = S("Main help");
  main->NoShell = 1;
  main->MenuBar = Menu("menuBar");
  WidRec *cascade = Append(&main->MenuBar->Items, W("fileMenu", 22));
  Child(cascade, W("quitItem", 22));
  Append(&main->MenuBar->Items, W("sep", 23));

  CtRec *root = Ct("form1");
  main->Containers = root;
  root->Cnt = 7;
  root->Self->Right = 400;
  root->Self->Bottom = 300;
  root->Frame->Data[2] = 7;
  root->Frame->Data[FRAME_LABEL_WORD] = reinterpret_cast<intptr_t>(S("Frame title"));
  root->Frame->Data[5] = 2;
  root->Frame->Data[6] = 0;
  WidRec *ok = Put(root, W("ok"));
  ok->Left = 5;
  ok->Right = 60;
  ok->Top = 7;
  ok->Bottom = 30;
  ok->FrameW = 1;
  ok->Active = 1;
  ok->GlobVar = 1;
  ok->Qhelp_name = S("Press it");
  ok->BgPixmap = S("bg.xpm");
  ok->IncPix = 0;
  ok->Att[ATT_LEFT] = DBG_NEW(AttRec);
  *ok->Att[ATT_LEFT] = AttRec{1, 5, 0, S("cancel")};
  ok->Att[ATT_BOTTOM] = DBG_NEW(AttRec);
  *ok->Att[ATT_BOTTOM] = AttRec{4, 0, 50, S("form1")};
  Append(&ok->Resources, Res("labelString", "OK"));
  Append(&ok->Resources, Res("background", "red"));
  AddEvent(ok, "HandlerA");
  AddEvent(ok, "HandlerB");
  CbRec *cb = AddCb(ok, Cb("okCb", "puts(\"ok\");"));
  cb->Type = S("activateCallback");
  cb->Data = S("NULL");
  cb->CbTyp = S("XmPushButtonCallbackStruct");
  cb->Generate = 1;
  cb->Doku = S("ok doc");
  cb->CodeGeom = EdGeom{1, 1, 100, 100};
  CbRec *cb2 = AddCb(ok, Cb("okCb2"));
  cb2->ExternCb = 1;
  Child(ok, W("okChild", 4))->Owner = root;
  Put(root, W("cancel"));

  /* A paned window with a widget and a sub-container among its panes. */
  CtRec *paned = Sub(root, Ct("paned"));
  paned->Self->Typ = WT_PANED;
  paned->ShowFrame = 1;
  WidRec *p1 = Put(paned, W("p1", 2));
  WidRec *p2 = Put(paned, W("p2", 3));
  CtRec *inner = Sub(paned, Ct("inner"));
  PanedAppend(paned->Self, p2);
  PanedAppend(paned->Self, inner->Self);
  PanedAppend(paned->Self, p1);

  /* A file-selection box and a message box. */
  DlgRec *files = Append(&p->Dialogs, Dlg("Files"));
  files->Typ = 1;
  files->Dc = DBG_NEW(DcRec);
  *files->Dc = DcRec{1, 2, 300, 200, nullptr};
  files->Dc->Labels = static_cast<char **>(DbgMalloc(FSB_LABEL_COUNT * sizeof(char *), "test", 0));
  files->Dc->Labels[FSB_OK_LAB] = S("Open");
  files->Dc->Labels[FSB_IPATH] = S("/tmp/*.c");
  DlgRec *msg = Append(&p->Dialogs, Dlg("Msg"));
  msg->Typ = 2;
  msg->Dc = DBG_NEW(DcRec);
  *msg->Dc = DcRec{5, 6, 70, 80, nullptr};
  return p;
}

/* The file layout of the model is tested with the push button and the
   forms keeping no keys of their own; their own keys are tested with the
   types. */
int KeylessType(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (msg == MSG_SAVE_WIDGETS || msg == MSG_LOAD_WIDGETS) return 1;
  return ManagerClassMessage(msg, parent, w, m);
}

class SaveLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int typ : kKeyless) saved_.push_back(SetClassHandler(typ, KeylessType));
  }
  void TearDown() override {
    for (size_t i = 0; i < saved_.size(); i++) SetClassHandler(kKeyless[i], saved_[i]);
    for (PrjRec *p : owned_) FreeProject(p);
    FreeDialogNames();
    ReleaseProjectLocks();
    StopAutosaveTimer();
  }
  /* A zero-filled record for LoadProject, freed after the test. */
  PrjRec *Fresh() {
    PrjRec *p = DBG_NEW(PrjRec);
    owned_.push_back(p);
    return p;
  }
  PrjRec *Own(PrjRec *p) {
    owned_.push_back(p);
    return p;
  }
  /* Loads the bytes as "fixture.prj" in mode 0; the result code. */
  int LoadBytes(const Bytes &b, PrjRec **loaded, std::string *printed = nullptr) {
    std::string path = dir_.File("fixture.prj");
    WriteBytes(path, b);
    PrjRec *p = Fresh();
    testing::internal::CaptureStdout();
    int rc = LoadProject(path.c_str(), dir_.Dir().c_str(), p, LOAD_ALL, 0);
    std::string out = testing::internal::GetCapturedStdout();
    if (printed) *printed = out;
    *loaded = p;
    return rc;
  }

  TempDir dir_;
  static constexpr int kKeyless[] = {WT_PUSH, 1002, 1003};
  std::vector<ClassHandler> saved_;
  std::vector<PrjRec *> owned_;
};

/* Save, load and save again: the same bytes but the date, with the lists
   the reader reverses (linked projects, event handlers) back in order
   after the second round. */
TEST_F(SaveLoadTest, RoundTripKeepsEveryRecord) {
  PrjRec *p = Own(RichProject(dir_));
  std::string path = dir_.File("a.prj");
  ASSERT_EQ(SaveProject(p, path.c_str(), 0), 1);
  Bytes first = ReadBytes(path);

  PrjRec *q = Fresh();
  ASSERT_EQ(LoadProject(path.c_str(), dir_.Dir().c_str(), q, LOAD_ALL, 0), LOAD_READ);
  EXPECT_STREQ(q->Path, path.c_str());
  EXPECT_STREQ(q->ProDir, dir_.Dir().c_str());
  EXPECT_STREQ(q->Docu, "A project\nwith two lines");
  EXPECT_STREQ(q->ProResName, "Hello");
  EXPECT_STREQ(q->Header, "#include <stdio.h>\n");
  EXPECT_EQ(0, memcmp(q->Options, p->Options, sizeof(PrjOptions)));
  EXPECT_STREQ(q->HFile, "body.html");
  EXPECT_EQ(q->ResContGeom.x, -5);
  EXPECT_EQ(q->ResContGeom.width, 300);
  EXPECT_EQ(q->HeaderGeom.height, 4);
  /* Only the set functions. */
  ASSERT_EQ(q->FuncCount, 2);
  EXPECT_STREQ(q->FuncDoku[0], "f's doc");
  EXPECT_STREQ(q->FuncCode[1], "void g(Widget w)\n{}\n");
  EXPECT_EQ(q->Func_IE[1], 1);
  EXPECT_EQ(q->FuncCodeGeom[1].width, 400);
  /* Linked projects come back reversed. */
  ASSERT_NE(q->Links, nullptr);
  EXPECT_STREQ(q->Links->Path, "/x/second.prj");
  EXPECT_EQ(q->Links->DlgCount, 0);
  ASSERT_NE(q->Links->Next, nullptr);
  EXPECT_EQ(q->Links->Next->DlgCount, 2);
  EXPECT_STREQ(q->Links->Next->DlgNames[1], "Two");
  ASSERT_NE(q->Fonts, nullptr);
  EXPECT_STREQ(q->Fonts[1].Alias, "TIMES");
  EXPECT_EQ(q->Fonts[2].Font, nullptr);
  /* The dialog index lists the titles. */
  ASSERT_EQ(GetDialogNameCount(), 3);
  EXPECT_STREQ(GetDialogName(0), "Main window");

  DlgRec *main = q->Dialogs;
  ASSERT_NE(main, nullptr);
  EXPECT_STREQ(main->Title, "Main window");
  EXPECT_EQ(main->TBWidth, 175);
  EXPECT_EQ(main->Mod, 2);
  EXPECT_STREQ(main->Init, "init();");
  EXPECT_EQ(main->InitGeom.width, 30);
  EXPECT_EQ(main->NoShell, 1);
  ASSERT_NE(main->MenuBar, nullptr);
  EXPECT_EQ(main->Popup, nullptr);
  EXPECT_STREQ(main->MenuBar->ID, "menuBar");
  ASSERT_NE(main->MenuBar->Items, nullptr);
  EXPECT_EQ(main->MenuBar->Items->Owner, nullptr);
  ASSERT_NE(main->MenuBar->Items->Children, nullptr);
  EXPECT_STREQ(main->MenuBar->Items->Children->ID, "quitItem");
  EXPECT_STREQ(main->MenuBar->Items->Next->ID, "sep");

  CtRec *root = main->Containers;
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->Next, nullptr);
  EXPECT_EQ(root->Cnt, 7u);
  EXPECT_EQ(root->Self->Owner, root);
  ASSERT_NE(root->Frame, nullptr);
  EXPECT_STREQ(reinterpret_cast<char *>(root->Frame->Data[FRAME_LABEL_WORD]), "Frame title");
  EXPECT_EQ(root->Frame->Data[2], 7);
  EXPECT_EQ(root->Frame->Data[5], 2);
  EXPECT_EQ(root->Frame->Data[6], 0);
  WidRec *ok = FindId(root->Widgets, "ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok, root->Widgets);
  EXPECT_EQ(ok->Owner, root);
  EXPECT_EQ(ok->ShadowW, 2); /* always written as 2 */
  EXPECT_EQ(ok->FrameW, 1);
  EXPECT_EQ(ok->GlobVar, 1);
  EXPECT_EQ(ok->IncPix, 0);
  EXPECT_STREQ(ok->BgPixmap, "bg.xpm");
  EXPECT_STREQ(ok->Qhelp_name, "Press it");
  ASSERT_NE(ok->Att[ATT_LEFT], nullptr);
  EXPECT_STREQ(ok->Att[ATT_LEFT]->WidId, "cancel");
  EXPECT_EQ(ok->Att[ATT_RIGHT], nullptr);
  ASSERT_NE(ok->Att[ATT_BOTTOM], nullptr);
  EXPECT_EQ(ok->Att[ATT_BOTTOM]->Position, 50);
  ASSERT_NE(ok->Resources, nullptr); /* in file order */
  EXPECT_STREQ(ok->Resources->Name, "labelString");
  EXPECT_STREQ(ok->Resources->Next->Value, "red");
  ASSERT_NE(ok->Events, nullptr); /* A, B come back as B, A */
  EXPECT_STREQ(ok->Events->Name, "HandlerB");
  EXPECT_STREQ(ok->Events->Next->Name, "HandlerA");
  ASSERT_NE(ok->Callbacks, nullptr);
  EXPECT_STREQ(ok->Callbacks->Code, "puts(\"ok\");");
  EXPECT_STREQ(ok->Callbacks->Doku, "ok doc");
  EXPECT_EQ(ok->Callbacks->CodeGeom.height, 100);
  EXPECT_EQ(ok->Callbacks->Next->ExternCb, 1);
  EXPECT_EQ(ok->Callbacks->Next->Generate, 0);
  ASSERT_NE(ok->Children, nullptr);
  EXPECT_EQ(ok->Children->Owner, root);

  CtRec *paned = root->Subs;
  ASSERT_NE(paned, nullptr);
  EXPECT_EQ(paned->Parent, root);
  EXPECT_EQ(paned->ShowFrame, 1);
  WidRec **order = GetPaneOrder(paned->Self);
  ASSERT_NE(order, nullptr);
  EXPECT_STREQ(order[0]->ID, "p2");
  EXPECT_EQ(order[1], paned->Subs->Self);
  EXPECT_STREQ(order[2]->ID, "p1");
  EXPECT_EQ(order[3], nullptr);

  DlgRec *files = main->Next;
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->Containers, nullptr);
  ASSERT_NE(files->Dc, nullptr);
  EXPECT_EQ(files->Dc->width, 300);
  ASSERT_NE(files->Dc->Labels, nullptr);
  EXPECT_STREQ(files->Dc->Labels[FSB_OK_LAB], "Open");
  EXPECT_STREQ(files->Dc->Labels[FSB_IPATH], "/tmp/*.c");
  EXPECT_EQ(files->Dc->Labels[FSB_HELP_LAB], nullptr);
  DlgRec *msg = files->Next;
  ASSERT_NE(msg, nullptr);
  EXPECT_EQ(msg->Dc->Labels, nullptr);
  EXPECT_EQ(msg->Dc->height, 80);
  EXPECT_EQ(msg->Next, nullptr);

  /* Two more rounds through the same path. */
  ASSERT_EQ(SaveProject(q, path.c_str(), 0), 1);
  EXPECT_EQ(ReadBytes(path + ".BAK"), first);
  Bytes second = ReadBytes(path);
  EXPECT_NE(second, first); /* reversed lists */
  PrjRec *r = Fresh();
  ASSERT_EQ(LoadProject(path.c_str(), dir_.Dir().c_str(), r, LOAD_ALL, 0), LOAD_READ);
  ASSERT_EQ(SaveProject(r, nullptr, 1), 1); /* the project's own path */
  EXPECT_EQ(ReadBytes(path + ".BAK"), second);
  Bytes third = ReadBytes(path);
  size_t at = quontest::SaveDateOffset(first);
  ASSERT_GT(at, 0u);
  ASSERT_EQ(quontest::SaveDateOffset(third), at);
  ASSERT_EQ(third.size(), first.size());
  memcpy(&third[at], &first[at], 24);
  EXPECT_EQ(third, first);
  /* Saving changes nothing in the model. */
  EXPECT_STREQ(p->ProDate, "Mon Jan  1 00:00:00 2001");
}

/* A small file made by hand from the key tables, not by the writer. */
TEST_F(SaveLoadTest, HandMadeFileLoadsWithDefaults) {
  BinFile f;
  ProjectKeys(f)
      .Int("Prj.Lan", 3)
      .Int("Prj.SaveTime", 1)
      .Int("Prj.FuncNo", 1)
      .Str("Prj.Func", "void f(void) {}")
      .Str("Prj.FuncDoku", "")
      .Str("Prj.lprj", "other.prj")
      .Int("Prj.ldlgno", 1)
      .Str("Prj.ldlg", "Dlg")
      .Int("Prj.FontAnz", 1)
      .Str("Prj.Font", "fixed")
      .Str("Prj.Alias", "F")
      .Int("ProjectNum", 1)
      .Str("Prj.DlgName", "First")
      .Str("Dlg.Name", "2nd")
      .Int("Dlg.Width", 300)
      .Int("Dlg.Height", 200)
      .Int("Dlg.X", 10)
      .Int("Dlg.Y", 20)
      .Int("Dlg.Resize", 1)
      .Int("Dlg.Mod", 0)
      .Int("PD.Present", 0)
      .Int("CT.Cnt", 4)
      .Int("CT.ShowFrame", 1)
      .Widget(1003, "form", 5, 100, 6, 80)
      .EndWidget()
      /* no frame record */
      .Int("CT.WidAnz", 1)
      .Widget(1, "ok")
      .Int("ATT.Left.Type", 1)
      .Int("ATT.Left.Offset", 4)
      .Str("ATT.Left.WidId", "form")
      .Int("ATT.Top.Type", 1) /* no offset: no attachment, and the rest */
      .Str("ATT.Top.WidId", "form") /* of its group is passed over */
      .Int("Res.ResNo", 1)
      .Int("Res.Loc", 2)
      .Str("Res.Name", "labelString")
      .Str("Res.CName", "XmNlabelString")
      .Str("Res.Prefix", "XmN")
      .Str("Res.Value", "OK")
      .Int("Res.Type", 3)
      .Int("Wid.EV_NO", 2)
      .Str("Wid.EV_Name", "A")
      .Str("Wid.EV_Mask", "m")
      .Str("Wid.EV_Data", "d")
      .Int("Wid.EV_CTD", 0)
      .Str("Wid.EV_Name", "B")
      .Str("Wid.EV_Mask", "m")
      .Str("Wid.EV_Data", "d")
      .Int("Wid.EV_CTD", 1)
      .Int("CB.Num", 1)
      .Str("CB.Name", "okCb")
      .Str("CB.Type", "activateCallback")
      .Str("CB.Text", "older")
      .Str("CB.Data", "newer")
      .Str("CB.CbTyp", "XmAnyCallbackStruct")
      .Int("CB.ExternCb", 0)
      .Str("CB.Code", "code();")
      .Int("Wid.SubWidAnz", 0)
      .Int("CT.CTAnz", 0);
  PrjRec *p = nullptr;
  ASSERT_EQ(LoadBytes(f.Data(), &p), LOAD_READ);
  EXPECT_STREQ(p->Path, dir_.File("fixture.prj").c_str()); /* the path opened */
  EXPECT_STREQ(p->ProDir, dir_.Dir().c_str());              /* the directory given */
  EXPECT_STREQ(p->ProResName, "prog");
  EXPECT_STREQ(p->ProVersion, "Unknown");
  EXPECT_STREQ(p->ProDate, "Unknown");
  EXPECT_EQ(p->Header, nullptr);
  const PrjOptions &o = *p->Options;
  EXPECT_EQ(o.Lan, 3);
  EXPECT_EQ(o.SaveTime, 1);
  EXPECT_EQ(o.ILan, 2);
  EXPECT_EQ(o.MaSt, 7);
  EXPECT_EQ(o.EdWC, 1);
  EXPECT_EQ(o.ScaleFactor, 4);
  EXPECT_EQ(o.FreeLabelStrings, 1);
  EXPECT_EQ(o.AutoSaveOn, 0);
  EXPECT_EQ(p->ResContGeom.width, 0);
  ASSERT_EQ(p->FuncCount, 1);
  EXPECT_EQ(p->FuncDoku[0], nullptr);
  ASSERT_NE(p->Links, nullptr);
  EXPECT_STREQ(p->Links->DlgNames[0], "Dlg");
  EXPECT_STREQ(p->Fonts[0].Alias, "F");
  EXPECT_STREQ(GetDialogName(0), "First");

  DlgRec *d = p->Dialogs;
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->Title, "_2nd"); /* made from the name */
  EXPECT_EQ(d->TBWidth, 215);     /* a new dialog has 175 by 445 */
  EXPECT_EQ(d->TBHeight, 510);
  EXPECT_EQ(d->TBVisible, 1);
  EXPECT_EQ(d->Stat, 1);
  EXPECT_EQ(d->DefPos, 1);
  EXPECT_EQ(d->ResD, 1);
  EXPECT_STREQ(d->Par, "");
  EXPECT_EQ(d->MenuBar, nullptr);
  EXPECT_EQ(d->Popup, nullptr);
  CtRec *ct = d->Containers;
  ASSERT_NE(ct, nullptr);
  EXPECT_EQ(ct->ShowFrame, 0); /* a root container never shows its frame */
  /* The frame made for an older file. */
  ASSERT_NE(ct->Frame, nullptr);
  EXPECT_EQ(ct->Frame->Typ, WT_FRAME);
  EXPECT_STREQ(ct->Frame->ID, "formFrame");
  EXPECT_STREQ(ct->Frame->ResName, "frame");
  EXPECT_EQ(ct->Frame->Owner, ct);
  EXPECT_EQ(ct->Frame->Left, 5);
  EXPECT_EQ(ct->Frame->Right, 100);
  EXPECT_EQ(ct->Frame->Top, 6);
  EXPECT_EQ(ct->Frame->Bottom, 80);
  EXPECT_EQ(ct->Frame->ShadowW, 2);
  EXPECT_EQ(ct->Frame->Active, 1);
  EXPECT_EQ(ct->Frame->Data[2], 5); /* Frame.SType */
  EXPECT_EQ(ct->Frame->Data[5], 1); /* Frame.VPlace */
  EXPECT_EQ(ct->Frame->Data[6], 1); /* Frame.HAlign */
  EXPECT_EQ(ct->Frame->Data[FRAME_LABEL_WORD], 0);
  WidRec *ok = ct->Widgets;
  ASSERT_NE(ok, nullptr);
  ASSERT_NE(ok->Att[ATT_LEFT], nullptr);
  EXPECT_EQ(ok->Att[ATT_LEFT]->Offset, 4);
  EXPECT_EQ(ok->Att[ATT_LEFT]->Position, 0);
  EXPECT_EQ(ok->Att[ATT_TOP], nullptr);
  EXPECT_STREQ(ok->Resources->Value, "OK");
  EXPECT_STREQ(ok->Events->Name, "B");
  EXPECT_EQ(ok->IncPix, 1);
  CbRec *cb = ok->Callbacks;
  ASSERT_NE(cb, nullptr);
  EXPECT_STREQ(cb->Data, "newer");
  EXPECT_EQ(cb->Generate, 1);
  EXPECT_STREQ(cb->Code, "code();");
  EXPECT_EQ(cb->Doku, nullptr);
}

/* Required keys that are absent end the read with their group's code. */
TEST_F(SaveLoadTest, MissingRequiredKeysAbortWithTheirCode) {
  struct Case {
    const char *what;
    Bytes bytes;
    const char *code;
  };
  BinFile noName;
  ProjectKeys(noName).Int("ProjectNum", 1).Str("Dlg.Title", "t").Int("Dlg.Width", 1);
  BinFile cutGeometry;
  ProjectKeys(cutGeometry).Str("Prj.FbCont", "x").Int("Ed.RemX", 4).Int("ProjectNum", 0);
  BinFile noProName;
  noProName.Str("Prj.Name", "n").Str("Prj.Docu", "d").Str("Prj.Designer", "x");
  BinFile noCallbacks;
  ProjectKeys(noCallbacks)
      .Int("ProjectNum", 1)
      .Str("Dlg.Name", "D")
      .Int("Dlg.Width", 1)
      .Int("Dlg.Height", 1)
      .Int("Dlg.X", 1)
      .Int("Dlg.Y", 1)
      .Int("Dlg.Resize", 0)
      .Int("Dlg.Mod", 0)
      .Int("CT.Cnt", 0)
      .Int("CT.ShowFrame", 0)
      .Widget(1003, "form")
      .Int("Wid.EV_NO", 0);
  BinFile noEventName;
  ProjectKeys(noEventName)
      .Int("ProjectNum", 1)
      .Str("Dlg.Name", "D")
      .Int("Dlg.Width", 1)
      .Int("Dlg.Height", 1)
      .Int("Dlg.X", 1)
      .Int("Dlg.Y", 1)
      .Int("Dlg.Resize", 0)
      .Int("Dlg.Mod", 0)
      .Int("CT.Cnt", 0)
      .Int("CT.ShowFrame", 0)
      .Widget(1003, "form")
      .Int("Wid.EV_NO", 1)
      .Str("Wid.EV_Mask", "m");
  BinFile noOwnWidget;
  ProjectKeys(noOwnWidget)
      .Int("ProjectNum", 1)
      .Str("Dlg.Name", "D")
      .Int("Dlg.Width", 1)
      .Int("Dlg.Height", 1)
      .Int("Dlg.X", 1)
      .Int("Dlg.Y", 1)
      .Int("Dlg.Resize", 0)
      .Int("Dlg.Mod", 0)
      .Int("CT.Cnt", 0)
      .Int("CT.ShowFrame", 0)
      .Int("CT.WidAnz", 0);
  BinFile noResourceValue;
  ProjectKeys(noResourceValue)
      .Int("ProjectNum", 1)
      .Str("Dlg.Name", "D")
      .Int("Dlg.Width", 1)
      .Int("Dlg.Height", 1)
      .Int("Dlg.X", 1)
      .Int("Dlg.Y", 1)
      .Int("Dlg.Resize", 0)
      .Int("Dlg.Mod", 0)
      .Int("CT.Cnt", 0)
      .Int("CT.ShowFrame", 0)
      .Widget(1003, "form")
      .Int("Res.ResNo", 1)
      .Int("Res.Loc", 1)
      .Str("Res.Name", "n");
  BinFile hugeCount;
  ProjectKeys(hugeCount).Int("Prj.FuncNo", 0x7fffffff);
  Case cases[] = {
      {"dialog without Dlg.Name", noName.Data(), "Error -101 in line"},
      {"Ed.RemX without Ed.RemY", cutGeometry.Data(), "Error -501 in line"},
      {"no Prj.ProName", noProName.Data(), "Error -100 in line"},
      {"no CB.Num", noCallbacks.Data(), "Error -400 in line"},
      {"no Wid.EV_Name", noEventName.Data(), "Error -301 in line"},
      {"container without own widget", noOwnWidget.Data(), "Error -300 in line"},
      {"resource cut short", noResourceValue.Data(), "Error -500 in line"},
      {"count beyond the file", hugeCount.Data(), "Error -100 in line"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    PrjRec *p = nullptr;
    std::string out;
    EXPECT_EQ(LoadBytes(c.bytes, &p, &out), LOAD_BAD_FILE);
    EXPECT_NE(out.find(c.code), std::string::npos) << out;
    /* The module by its file name, not the build machine's source path. */
    EXPECT_NE(out.find(" in prjfile.cpp\n"), std::string::npos) << out;
  }
  /* A file cut anywhere answers 10 or reads with defaults; never more. */
  PrjRec *whole = Own(RichProject(dir_));
  std::string path = dir_.File("whole.prj");
  ASSERT_EQ(SaveProject(whole, path.c_str(), 0), 1);
  Bytes all = ReadBytes(path);
  for (size_t n = 0; n < all.size(); n += 97) {
    PrjRec *p = nullptr;
    int rc = LoadBytes(Bytes(all.begin(), all.begin() + static_cast<long>(n)), &p);
    EXPECT_TRUE(rc == LOAD_BAD_FILE || rc == LOAD_READ) << n << ": " << rc;
  }
}

/* A file with one dialog whose root container (own widget of type
   `selfType`) holds the widgets that `widgets` writes. */
Bytes OneContainer(int count, const std::function<void(BinFile &)> &widgets, int selfType = 1003,
                   int lan = 0) {
  BinFile f;
  ProjectKeys(f);
  if (lan) f.Int("Prj.Lan", lan);
  f.Int("ProjectNum", 1)
      .Str("Prj.DlgName", "One")
      .Str("Dlg.Name", "one")
      .Int("Dlg.Width", 300)
      .Int("Dlg.Height", 200)
      .Int("Dlg.X", 0)
      .Int("Dlg.Y", 0)
      .Int("Dlg.Resize", 1)
      .Int("Dlg.Mod", 0)
      .Int("PD.Present", 0)
      .Int("CT.Cnt", 0)
      .Int("CT.ShowFrame", 0)
      .Widget(selfType, "form")
      .EndWidget()
      .Int("CT.WidAnz", count);
  widgets(f);
  f.Int("CT.CTAnz", 0);
  return f.Data();
}

/* The program name and the dialog names become names of files in the
   project directory: one that would lead out of it is refused. */
TEST_F(SaveLoadTest, NamesLeadingOutOfTheProjectDirectoryEndTheRead) {
  const struct {
    const char *proName, *dlgName;
    const char *message; /* null: the project loads */
  } cases[] = {
      {"prog", "Main dialog", nullptr},
      {"my.prog", "a.b", nullptr},
      {"../prog", "one", "the program name \"../prog\""},
      {"bin/prog", "one", "the program name \"bin/prog\""},
      {".prog", "one", "the program name \".prog\""},
      {"prog", "../../x", "the dialog name \"../../x\""},
      {"prog", "a/b", "the dialog name \"a/b\""},
  };
  for (const auto &c : cases) {
    BinFile f;
    f.Str("Prj.Name", "stored.prj").Str("Prj.Docu", "docu").Str("Prj.Designer", "me");
    f.Str("Prj.ProName", c.proName).Str("Prj.ProDir", "/stored/dir/");
    f.Int("ProjectNum", 1).Str("Prj.DlgName", "One").Str("Dlg.Name", c.dlgName);
    f.Int("Dlg.Width", 300).Int("Dlg.Height", 200).Int("Dlg.X", 0).Int("Dlg.Y", 0);
    f.Int("Dlg.Resize", 1).Int("Dlg.Mod", 0).Int("PD.Present", 0).Int("CT.Cnt", 0);
    f.Int("CT.ShowFrame", 0).Widget(1003, "form").EndWidget().Int("CT.WidAnz", 0);
    f.Int("CT.CTAnz", 0);
    PrjRec *p = nullptr;
    std::string out;
    testing::internal::CaptureStderr();
    int rc = LoadBytes(f.Data(), &p, &out);
    testing::internal::GetCapturedStderr();
    if (!c.message) {
      EXPECT_EQ(rc, LOAD_READ) << c.proName << " " << c.dlgName;
    } else {
      EXPECT_EQ(rc, LOAD_BAD_FILE) << c.proName << " " << c.dlgName;
      EXPECT_NE(out.find(std::string("Error: ") + c.message +
                         " would name a file outside the project directory"),
                std::string::npos)
          << out;
    }
    ReleaseProjectLocks();
  }
}

/* The program and resource names go into the Makefile and onto make's
   command lines: a name the program-name field would not take is refused
   with a message, and the project is read without it. */
TEST_F(SaveLoadTest, ProgramAndResourceNamesMustBeIdentifiers) {
  const struct {
    const char *proName, *resName; /* resName null: no key in the file */
    const char *wantPro, *wantRes; /* null: refused */
  } cases[] = {
      {"calc_2", "Calc", "calc_2", "Calc"},
      {"calc", nullptr, "calc", "calc"},
      {"p$(shell touch X)", nullptr, nullptr, nullptr},
      {"p;touch X", "Calc", nullptr, "Calc"},
      {"my.prog", "Calc", nullptr, "Calc"},
      {"2calc", "Calc", nullptr, "Calc"},
      {"calc", "C$(shell touch X)", "calc", nullptr},
      {"calc", "C alc", "calc", nullptr},
  };
  for (const auto &c : cases) {
    BinFile f;
    f.Str("Prj.Name", "stored.prj").Str("Prj.Docu", "docu").Str("Prj.Designer", "me");
    f.Str("Prj.ProName", c.proName);
    if (c.resName) f.Str("Prj.ProResName", c.resName);
    f.Str("Prj.ProDir", "/stored/dir/").Int("ProjectNum", 0);
    PrjRec *p = nullptr;
    std::string out;
    ASSERT_EQ(LoadBytes(f.Data(), &p, &out), LOAD_READ) << c.proName << out;
    EXPECT_STREQ(p->ProName, c.wantPro) << c.proName;
    EXPECT_STREQ(p->ProResName, c.wantRes) << c.proName;
    const char *refused = !c.wantPro ? c.proName : !c.wantRes ? c.resName : nullptr;
    if (refused)
      EXPECT_NE(out.find(std::string("\"") + refused + "\" is refused"), std::string::npos) << out;
    else
      EXPECT_EQ(out, "");
    ReleaseProjectLocks();
    /* Saved without the refused name, the project reads back. */
    std::string again = dir_.File("again.prj");
    ASSERT_EQ(SaveProject(p, again.c_str(), 0), 1);
    PrjRec *back = Fresh();
    EXPECT_EQ(LoadProject(again.c_str(), dir_.Dir().c_str(), back, LOAD_ALL, 0), LOAD_READ);
    EXPECT_STREQ(back->ProName && *back->ProName ? back->ProName : nullptr, c.wantPro);
    ReleaseProjectLocks();
  }
}

/* Three widgets: "before", one of the given type with a child "kid", and
   "after". */
Bytes AroundOneOfType(int typ) {
  return OneContainer(3, [typ](BinFile &f) {
    f.Widget(WT_PUSH, "before").EndWidget();
    f.Widget(typ, "odd").Int("Wid.EV_NO", 0).Int("CB.Num", 1);
    f.Str("CB.Name", "oddCb").Str("CB.Type", "activateCallback").Str("CB.Data", "");
    f.Str("CB.CbTyp", "XmAnyCallbackStruct").Int("CB.ExternCb", 0);
    f.Int("Wid.SubWidAnz", 1).Widget(WT_PUSH, "kid").EndWidget();
    f.Widget(WT_PUSH, "after").EndWidget();
  });
}

size_t Occurrences(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

/* A widget whose type code has no type is read to its end and dropped with
   its children, with one warning; the widgets around it stay. A widget of a
   known type stays. */
TEST_F(SaveLoadTest, WidgetsOfUnknownTypesAreDropped) {
  const struct {
    int typ;
    bool kept;
  } cases[] = {{0, false},    {6, false},    {8, false},    {11, false},  {14, false},
               {33, false},   {502, false},  {505, false},  {1001, false}, {2005, false},
               {9999, false}, {-3, false},   {1, true},     {25, true},   {510, true}};
  for (const auto &c : cases) {
    PrjRec *p = nullptr;
    testing::internal::CaptureStderr();
    int rc = LoadBytes(AroundOneOfType(c.typ), &p);
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_EQ(rc, LOAD_READ) << c.typ;
    CtRec *root = p->Dialogs->Containers;
    EXPECT_EQ(Ids(root->Widgets), c.kept ? "before,odd,after" : "before,after") << c.typ;
    EXPECT_EQ(Occurrences(err, "Undef Function in MSG_LOAD_WIDGETS"), c.kept ? 0u : 1u)
        << c.typ << ": " << err;
    ReleaseProjectLocks();
  }
}

/* A container whose own widget has no type cannot be read. */
TEST_F(SaveLoadTest, ContainerOfUnknownTypeEndsTheRead) {
  PrjRec *p = nullptr;
  std::string out;
  testing::internal::CaptureStderr();
  int rc = LoadBytes(OneContainer(1, [](BinFile &f) { f.Widget(WT_PUSH, "w").EndWidget(); }, 9999),
                     &p, &out);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, LOAD_BAD_FILE);
  EXPECT_NE(out.find("Error -300 in line"), std::string::npos) << out;
}

/* Type code of a test type whose module does not read its keys. */
constexpr int kUnloadableType = 98;

int NoLoadHandler(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (msg == MSG_LOAD_WIDGETS) return 0;
  return ManagerClassMessage(msg, parent, w, m);
}

/* A type that answers 0 to loading its keys: the widget is dropped with its
   children and the sibling kept; as a container's own widget it ends the
   read with the container code. */
TEST_F(SaveLoadTest, TypeThatDoesNotLoadItsKeys) {
  ClassHandler before = SetClassHandler(kUnloadableType, NoLoadHandler);
  PrjRec *p = nullptr;
  testing::internal::CaptureStderr();
  int rc = LoadBytes(AroundOneOfType(kUnloadableType), &p);
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_EQ(rc, LOAD_READ);
  EXPECT_EQ(Ids(p->Dialogs->Containers->Widgets), "before,after");
  EXPECT_EQ(Occurrences(err, "Undef Function in MSG_LOAD_WIDGETS"), 1u) << err;
  ReleaseProjectLocks();

  std::string out;
  testing::internal::CaptureStderr();
  rc = LoadBytes(OneContainer(0, [](BinFile &) {}, kUnloadableType), &p, &out);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, LOAD_BAD_FILE);
  EXPECT_NE(out.find("Error -300 in line"), std::string::npos) << out;
  SetClassHandler(kUnloadableType, before);
}

int CountList(WidRec *w) {
  int n = 0;
  for (; w; w = w->Next) n++;
  return n;
}

/* A container with a very long list of widgets is read, walked in both
   orders, copied, written and freed with a stack that does not grow with
   the list. */
TEST_F(SaveLoadTest, VeryLongSiblingLists) {
  constexpr int kWidgets = quontest::kLongList;
  Bytes big = OneContainer(kWidgets, [](BinFile &f) {
    for (int i = 0; i < kWidgets; i++)
      f.Widget(WT_PUSH, ("w" + std::to_string(i)).c_str()).EndWidget();
  });
  std::string first = dir_.File("big.prj"), second = dir_.File("again.prj");
  WriteBytes(first, big);

  quontest::OnStackOf(quontest::kSmallStack, [&] {
    PrjRec *p = DBG_NEW(PrjRec);
    testing::internal::CaptureStdout();
    int rc = LoadProject(first.c_str(), dir_.Dir().c_str(), p, LOAD_ALL, 0);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, LOAD_READ);
    CtRec *root = p->Dialogs->Containers;
    ASSERT_EQ(CountList(root->Widgets), kWidgets);

    /* Walks in both orders: a link search to the end, and the copy of a
       snapshot that is then freed. */
    WidRec *before = root->Widgets;
    while (before->Next->Next) before = before->Next;
    EXPECT_EQ(FindWidgetLink(p, before->Next), &before->Next);
    UndoRec *u = RememberContainer(p, &p->Dialogs->Containers, 0);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(CountList(static_cast<CtRec *>(u->Copy)->Widgets), kWidgets);
    EXPECT_EQ(UndoDiscard(p, u), 1);

    EXPECT_EQ(SaveProject(p, second.c_str(), 0), 1);
    ReleaseProjectLocks();
    FreeProject(p);
  });
}

/* A FIFO in the place of a project file, its lock or the defaults file is
   no file: it is refused at once, never waited on for a writer. The
   project held in memory does not match it, and it holds no lock. */
TEST_F(SaveLoadTest, AFifoInAFilesPlaceIsRefusedAtOnce) {
  const std::string fifo = dir_.File("pipe.prj");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  {
    quontest::FifoWatch watch(fifo);
    EXPECT_EQ(LoadProject(nullptr, fifo.c_str(), Fresh(), LOAD_ALL, 0), LOAD_CANNOT_OPEN);
    EXPECT_FALSE(watch.Waited());
  }
  {
    quontest::FifoWatch watch(fifo);
    EXPECT_EQ(ProjectMatchesFile(Own(RichProject(dir_)), fifo.c_str()), 0);
    EXPECT_FALSE(watch.Waited());
  }
  {
    const std::string lock = dir_.File("locked.prj.lock");
    ASSERT_EQ(mkfifo(lock.c_str(), 0600), 0);
    quontest::FifoWatch watch(lock);
    EXPECT_EQ(AskProjectLock(dir_.File("locked.prj").c_str(), 0), 1);
    EXPECT_FALSE(watch.Waited());
  }
  {
    quontest::EnvOverride home("HOME", dir_.Dir().c_str());
    quontest::FifoWatch watch(fifo);
    ForgetDefaults();
    LoadDefaults("pipe.prj");
    EXPECT_FALSE(watch.Waited());
    ForgetDefaults();
  }
  LoadDefaults(nullptr);
}

TEST_F(SaveLoadTest, ModesAndResults) {
  PrjRec *p = Own(RichProject(dir_));
  std::string path = dir_.File("a.prj");
  ASSERT_EQ(SaveProject(p, path.c_str(), 0), 1);

  EXPECT_EQ(LoadProject(path.c_str(), nullptr, nullptr, LOAD_ALL, 0), LOAD_NO_RECORD);
  EXPECT_EQ(LoadProject(dir_.File("missing.prj").c_str(), nullptr, Fresh(), LOAD_ALL, 0),
            LOAD_CANNOT_OPEN);
  EXPECT_EQ(LoadProject(nullptr, nullptr, Fresh(), LOAD_ALL, 0), LOAD_CANNOT_OPEN);
  WriteText(dir_.File("other.txt"), "not a project file");
  EXPECT_EQ(LoadProject("other.txt", dir_.Dir().c_str(), Fresh(), LOAD_ALL, 0), LOAD_BAD_FILE);

  /* Mode 1: only the dialog titles remain. */
  FreeDialogNames();
  PrjRec *names = DBG_NEW(PrjRec);
  ASSERT_EQ(LoadProject("a.prj", dir_.Dir().c_str(), names, LOAD_NAMES, 1), LOAD_READ);
  ASSERT_EQ(GetDialogNameCount(), 3);
  EXPECT_STREQ(GetDialogName(0), "Main window");
  EXPECT_STREQ(GetDialogName(1), "Files");
  EXPECT_STREQ(GetDialogName(2), "Msg");
  EXPECT_EQ(GetDialogName(3), nullptr);

  /* Mode 5: the information only. */
  PrjRec *info = Fresh();
  ASSERT_EQ(LoadProject(path.c_str(), nullptr, info, LOAD_INFO, 0), LOAD_READ);
  EXPECT_STREQ(info->Path, path.c_str());
  EXPECT_EQ(info->ProDir, nullptr); /* no directory given */
  EXPECT_STREQ(info->ProName, "hello");
  EXPECT_STREQ(info->ProVersion, "1.2");
  EXPECT_EQ(strlen(info->ProDate), 24u);
  EXPECT_EQ(info->Header, nullptr);
  ASSERT_NE(info->Options, nullptr);
  PrjOptions zero{};
  EXPECT_EQ(0, memcmp(info->Options, &zero, sizeof zero));
  EXPECT_EQ(info->Dialogs, nullptr);
  EXPECT_EQ(info->FuncCount, 0);
}

/* A full path alone (no file name) reads the same project, in every mode,
   with the path's directory as the project directory. */
TEST_F(SaveLoadTest, LoadByFullPathAlone) {
  PrjRec *p = Own(RichProject(dir_));
  std::string path = dir_.File("a.prj");
  ASSERT_EQ(SaveProject(p, path.c_str(), 0), 1);

  PrjRec *all = Fresh();
  ASSERT_EQ(LoadProject(nullptr, path.c_str(), all, LOAD_ALL, 0), LOAD_READ);
  EXPECT_STREQ(all->Path, path.c_str());
  EXPECT_STREQ(all->ProDir, dir_.Dir().c_str());
  EXPECT_STREQ(all->ProName, "hello");
  ASSERT_NE(all->Dialogs, nullptr);

  FreeDialogNames();
  ASSERT_EQ(LoadProject(nullptr, path.c_str(), DBG_NEW(PrjRec), LOAD_NAMES, 1), LOAD_READ);
  EXPECT_EQ(GetDialogNameCount(), 3);

  PrjRec *info = Fresh();
  ASSERT_EQ(LoadProject(nullptr, path.c_str(), info, LOAD_INFO, 0), LOAD_READ);
  EXPECT_STREQ(info->Path, path.c_str());

  EXPECT_EQ(LoadProject(nullptr, dir_.File("missing.prj").c_str(), Fresh(), LOAD_ALL, 0),
            LOAD_CANNOT_OPEN);
  EXPECT_EQ(LoadProject("", "", Fresh(), LOAD_ALL, 0), LOAD_CANNOT_OPEN);
}

/* The older text layout with its "FILES" directory. */
TEST_F(SaveLoadTest, OlderTextLayout) {
  auto str = [](const char *key, const std::string &s) {
    return std::string(key) + " " + std::to_string(s.size()) + " " + s + "\n";
  };
  auto num = [](const char *key, long v) { return std::string(key) + " " + std::to_string(v) + "\n"; };
  std::string text = "Quon_von_Drux_Version3.1\n-\n" + str("Prj.Name", "t.prj") +
                     str("Prj.Docu", "old docu") + str("Prj.Designer", "me") +
                     str("Prj.ProName", "old") + str("Prj.ProDir", "/gone/") +
                     str("Prj.ProVersion", "0.9") + num("Prj.Lan", 1) + num("ProjectNum", 2) +
                     str("Dlg.Name", "Main") + num("Dlg.Width", 100) + num("Dlg.Height", 50) +
                     num("Dlg.X", 1) + num("Dlg.Y", 2) + num("Dlg.Resize", 0) +
                     num("Dlg.Mod", 0) + num("PD.Present", 0) + num("CT.Cnt", 1) +
                     num("CT.ShowFrame", 0) + num("Wid.Typ", 1003) + num("Wid.FrameW", 0) +
                     num("Wid.ShadowW", 2) + num("Wid.Active", 1) + num("Wid.GlobVar", 0) +
                     str("Wid.ID", "form") + str("Wid.ResName", "form") + num("CB.Num", 4) +
                     str("CB.Name", "okCb") + str("CB.Type", "activate") +
                     str("CB.Data", "NULL") + str("CB.CbTyp", "XmAnyCallbackStruct") +
                     num("CB.ExternCb", 0) + str("CB.Name", "../../evil") +
                     str("CB.Type", "activate") + str("CB.Data", "NULL") +
                     str("CB.CbTyp", "XmAnyCallbackStruct") + num("CB.ExternCb", 0) +
                     str("CB.Name", "../escape") + str("CB.Type", "activate") +
                     str("CB.Data", "NULL") + str("CB.CbTyp", "XmAnyCallbackStruct") +
                     num("CB.ExternCb", 0) + str("CB.Name", ".hidden") +
                     str("CB.Type", "activate") + str("CB.Data", "NULL") +
                     str("CB.CbTyp", "XmAnyCallbackStruct") + num("CB.ExternCb", 0) +
                     num("Wid.SubWidAnz", 0) + num("CT.WidAnz", 0) + num("CT.CTAnz", 0) +
                     str("Dlg.Name", "b") + num("Dlg.Width", 100) + num("Dlg.Height", 50) +
                     num("Dlg.X", 1) + num("Dlg.Y", 2) + num("Dlg.Resize", 0) +
                     num("Dlg.Mod", 0) + num("Dlg.Typ", 2);
  std::string path = dir_.File("old.prj");
  WriteText(path, text);
  std::string files = dir_.File("FILES");
  mkdir(files.c_str(), 0755);
  WriteText(files + "/Header.Head", "/* header */\n");
  WriteText(files + "/f.Func", "int\tf(int a)\n{ return a; }\n");
  WriteText(files + "/f.Doku", "doc of f");
  /* The documentation of a function keeps the name of its files, which an
     older reading of its name gave them, not the one its head declares. */
  WriteText(files + "/int.Func", "typedef int (*fn)(int);\nint apply(fn f) { return f(1); }\n");
  WriteText(files + "/int.Doku", "doc of apply");
  WriteText(files + "/Func", "not a function file");
  WriteText(files + "/Main.Init", "init();");
  WriteText(files + "/Main.Doku", "main doc");
  WriteText(files + "/okCb.Cb", "ok();");
  /* Read-only files are read. */
  WriteText(files + "/Main.Finit", "finit();");
  chmod((files + "/Main.Finit").c_str(), 0444);
  /* Names that leave FILES are not followed. */
  WriteText(dir_.File("evil.Cb"), "outside");
  WriteText(dir_.File("escape.Cb"), "outside");
  WriteText(files + "/.hidden.Cb", "hidden");
  WriteText(dir_.File("b.Init"), "outside");
  mkdir((files + "/a").c_str(), 0755);
  WriteText(files + "/a/b.Init", "below");

  PrjRec *names = DBG_NEW(PrjRec);
  EXPECT_EQ(LoadProject(path.c_str(), dir_.Dir().c_str(), names, LOAD_NAMES, 1), LOAD_OLD_LAYOUT);
  FreeProject(names);

  PrjRec *info = Fresh();
  ASSERT_EQ(LoadProject(path.c_str(), dir_.Dir().c_str(), info, LOAD_INFO, 0), LOAD_READ);
  EXPECT_STREQ(info->Docu, "old docu");
  EXPECT_STREQ(info->ProVersion, "0.9");

  PrjRec *p = Fresh();
  testing::internal::CaptureStderr();
  ASSERT_EQ(LoadProject(path.c_str(), dir_.Dir().c_str(), p, LOAD_ALL, 0), LOAD_READ);
  std::string warned = testing::internal::GetCapturedStderr();
  for (const char *name : {"../../evil", "../escape", ".hidden"})
    EXPECT_NE(warned.find(std::string("Callback \"") + name + "\" names no file in FILES"),
              std::string::npos)
        << warned;
  EXPECT_EQ(warned.find("okCb"), std::string::npos) << warned;
  EXPECT_STREQ(p->Header, "/* header */\n");
  EXPECT_EQ(p->Options->Lan, 1);
  ASSERT_EQ(p->FuncCount, 2);
  const int f = p->FuncCode[0] && p->FuncCode[0][0] == 'i' ? 0 : 1; /* in directory order */
  EXPECT_STREQ(p->FuncCode[f], "int f(int a)\n{ return a; }\n");    /* tab made a blank */
  EXPECT_STREQ(p->FuncDoku[f], "doc of f");
  EXPECT_STREQ(p->FuncDoku[1 - f], "doc of apply");
  EXPECT_EQ(p->Func_IE[0], 0);
  EXPECT_EQ(p->Func_IE[1], 0);
  DlgRec *d = p->Dialogs;
  ASSERT_NE(d, nullptr);
  EXPECT_STREQ(d->Init, "init();");
  EXPECT_STREQ(d->Finit, "finit();");
  EXPECT_STREQ(d->Doku, "main doc");
  EXPECT_EQ(d->InitGeom.width, 0);
  ASSERT_NE(d->Containers, nullptr);
  CbRec *cb = d->Containers->Self->Callbacks;
  ASSERT_NE(cb, nullptr);
  EXPECT_STREQ(cb->Code, "ok();");
  EXPECT_EQ(cb->Doku, nullptr);
  /* The three refused callbacks stay, without their code. */
  std::vector<CbRec *> refused_cbs;
  for (CbRec *refused = cb->Next; refused; refused = refused->Next) refused_cbs.push_back(refused);
  ASSERT_EQ(refused_cbs.size(), 3u);
  for (CbRec *refused : refused_cbs) EXPECT_EQ(refused->Code, nullptr) << refused->Name;
  ASSERT_NE(d->Next, nullptr);
  EXPECT_EQ(d->Next->Init, nullptr);
  EXPECT_EQ(d->Next->Typ, 2);

  /* A dialog name that leaves the directory ends the read. */
  std::string leaving = text;
  const std::string b = str("Dlg.Name", "b");
  leaving.replace(leaving.find(b), b.size(), str("Dlg.Name", "a/b"));
  WriteText(path, leaving);
  PrjRec *refused = Fresh();
  EXPECT_EQ(LoadProject(path.c_str(), dir_.Dir().c_str(), refused, LOAD_ALL, 0), LOAD_BAD_FILE);
}

TEST_F(SaveLoadTest, SaveJoinsTheProjectDirectory) {
  PrjRec *p = Own(RichProject(dir_));
  ASSERT_EQ(SaveProject(p, "Panic.prj", 1), 1);
  EXPECT_TRUE(Exists(dir_.File("Panic.prj")));
  /* A name that already holds the directory is used as it is. */
  std::string full = dir_.File("x.prj");
  ASSERT_EQ(SaveProject(p, full.c_str(), 1), 1);
  EXPECT_TRUE(Exists(full));
  EXPECT_FALSE(Exists(dir_.File("x.prj.BAK")));
  ASSERT_EQ(SaveProject(p, full.c_str(), 1), 1);
  EXPECT_TRUE(Exists(dir_.File("x.prj.BAK")));
  /* No name, no path. */
  testing::internal::CaptureStdout();
  EXPECT_EQ(SaveProject(p, nullptr, 0), 0);
  EXPECT_EQ(SaveProject(nullptr, "y.prj", 1), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("SaveProject"), std::string::npos);
  /* The model keeps its path. */
  EXPECT_STREQ(p->Path, dir_.File("a.prj").c_str());
}

/* Type code of a test type whose module cannot save its keys. */
constexpr int kBrokenType = 99;

int BrokenSaveHandler(int msg, Widget parent, WidRec *w, MsgRec *m) {
  if (msg == MSG_SAVE_WIDGETS) return 0;
  return ManagerClassMessage(msg, parent, w, m);
}

/* Every failure of a save answers 0 and leaves the previous file and its
   backup as they were, with no new file left behind. */
TEST_F(SaveLoadTest, FailedSaveKeepsThePreviousFile) {
  PrjRec *p = Own(RichProject(dir_));
  std::string path = dir_.File("a.prj");
  WriteText(path, "previous version");
  WriteText(path + ".BAK", "older version");
  auto unchanged = [&] {
    EXPECT_EQ(ReadText(path), "previous version");
    EXPECT_EQ(ReadText(path + ".BAK"), "older version");
    EXPECT_EQ(dir_.List(), (std::vector<std::string>{"a.prj", "a.prj.BAK"}));
  };

  /* A widget whose type does not save. */
  ClassHandler before = SetClassHandler(kBrokenType, BrokenSaveHandler);
  WidRec *broken = Put(p->Dialogs->Containers, W("broken", kBrokenType));
  testing::internal::CaptureStdout();
  EXPECT_EQ(SaveProject(p, path.c_str(), 0), 0);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Error -300 in line"), std::string::npos) << out;
  SetClassHandler(kBrokenType, before);
  broken->Typ = 1;
  unchanged();

  /* A full disk: the file-size limit stops the write. */
  int rc = -1;
  quontest::WithFileSizeLimit(200, [&] {
    testing::internal::CaptureStdout();
    rc = SaveProject(p, path.c_str(), 0);
  });
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, 0);
  unchanged();

  /* No new file can be made beside the target. */
  struct rlimit files;
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &files), 0);
  struct rlimit none = files;
  none.rlim_cur = 3;
  testing::internal::CaptureStdout();
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
  rc = SaveProject(p, path.c_str(), 0);
  setrlimit(RLIMIT_NOFILE, &files);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(rc, 0);
  EXPECT_NE(out.find("Name: " + path), std::string::npos) << out;
  unchanged();

  /* A read-only directory; root may write anywhere, so the save runs in an
     unprivileged child process. */
  chmod(dir_.Path().c_str(), 0555);
  rc = quontest::RunUnprivileged([&] { return SaveProject(p, path.c_str(), 0); });
  chmod(dir_.Path().c_str(), 0755);
  EXPECT_EQ(rc, 0) << "the save in a read-only directory (125: could not drop root)";
  unchanged();

  /* And then the save goes through. */
  ASSERT_EQ(SaveProject(p, path.c_str(), 0), 1);
  EXPECT_EQ(ReadText(path + ".BAK"), "previous version");
}

TEST_F(SaveLoadTest, SaveKeepsThePermissions) {
  PrjRec *p = Own(RichProject(dir_));
  std::string path = dir_.File("a.prj");
  WriteText(path, "previous");
  chmod(path.c_str(), 0640);
  ASSERT_EQ(SaveProject(p, path.c_str(), 0), 1);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

/* Edge cases of the writer's groups. */
TEST_F(SaveLoadTest, WriterLeavesOutEmptyGroups) {
  PrjRec *p = Prj();
  Own(p);
  p->Path = S("e.prj");
  p->ProDir = S(dir_.Dir().c_str());
  SetNewProjectOptions(p->Options);
  DlgRec *d = Append(&p->Dialogs, Dlg("D"));
  d->Containers = Ct("form");
  WidRec *w = Put(d->Containers, W("plain"));
  (void)w;
  ASSERT_EQ(SaveProject(p, nullptr, 1), 1);
  Bytes b = ReadBytes(dir_.File("e.prj"));
  std::string s(b.begin(), b.end());
  EXPECT_EQ(s.find("Prj.FontAnz"), std::string::npos);
  EXPECT_EQ(s.find("Res.ResNo"), std::string::npos);
  EXPECT_EQ(s.find("Prj.lprj"), std::string::npos);
  EXPECT_NE(s.find("Wid.EV_NO"), std::string::npos);
  EXPECT_NE(s.find("PD.Present"), std::string::npos);
  EXPECT_EQ(s.find("PD.ID"), std::string::npos);

  /* A project without dialogs. */
  PrjRec *empty = Prj();
  Own(empty);
  empty->Path = S(dir_.File("none.prj").c_str());
  ASSERT_EQ(SaveProject(empty, nullptr, 1), 1);
  Bytes nb = ReadBytes(dir_.File("none.prj"));
  std::string ns(nb.begin(), nb.end());
  EXPECT_EQ(ns.find("Prj.DlgName"), std::string::npos);
  PrjRec *back = Fresh();
  ASSERT_EQ(LoadProject(dir_.File("none.prj").c_str(), nullptr, back, LOAD_ALL, 0), LOAD_READ);
  EXPECT_EQ(back->Dialogs, nullptr);
}

TEST_F(SaveLoadTest, ProjectLock) {
  PrjRec *p = Own(RichProject(dir_));
  std::string path = dir_.File("a.prj");
  std::string lock = path + ".lock";
  ASSERT_EQ(SaveProject(p, path.c_str(), 0), 1);

  /* Another holder of the lock. */
  int fd = open(lock.c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(AskProjectLock(path.c_str(), 0), 0);
  EXPECT_EQ(LoadProject(path.c_str(), nullptr, Fresh(), LOAD_ALL, 0), LOAD_LOCKED);
  int fresh = 1;
  EXPECT_EQ(TakeProjectLock(path.c_str(), &fresh), 0);
  EXPECT_EQ(fresh, 0);
  PrjRec *names = DBG_NEW(PrjRec);
  EXPECT_EQ(LoadProject(path.c_str(), nullptr, names, LOAD_NAMES, 1), LOAD_READ);
  /* Information only asks no lock. */
  EXPECT_EQ(LoadProject(path.c_str(), nullptr, Fresh(), LOAD_INFO, 0), LOAD_READ);
  close(fd);

  /* A lock file whose holder is gone blocks nothing and is taken over. */
  ASSERT_TRUE(Exists(lock));
  EXPECT_EQ(AskProjectLock(path.c_str(), 0), 1);
  ASSERT_EQ(TakeProjectLock(path.c_str(), &fresh), 1);
  EXPECT_EQ(fresh, 1);
  EXPECT_TRUE(HoldsProjectLock(path.c_str()));
  /* Held by this process: taking it again is no new lock, reading is ours. */
  EXPECT_EQ(TakeProjectLock(path.c_str(), &fresh), 1);
  EXPECT_EQ(fresh, 0);
  EXPECT_EQ(LoadProject(path.c_str(), nullptr, Fresh(), LOAD_ALL, 0), LOAD_READ);
  fd = open(lock.c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);
  close(fd);
  /* Releasing removes the lock file. */
  ReleaseProjectLock(path.c_str());
  EXPECT_FALSE(HoldsProjectLock(path.c_str()));
  EXPECT_FALSE(Exists(lock));

  /* Reading takes no lock and leaves no lock file, whether it succeeds or
     fails; a linked project loaded for generation holds nothing. */
  EXPECT_EQ(LoadProject(path.c_str(), nullptr, Fresh(), LOAD_ALL, 0), LOAD_READ);
  EXPECT_FALSE(Exists(lock));
  EXPECT_FALSE(HoldsProjectLock(path.c_str()));
  WriteText(dir_.File("bad.prj"), "Quon and nothing else");
  EXPECT_EQ(LoadProject(dir_.File("bad.prj").c_str(), nullptr, Fresh(), LOAD_ALL, 0),
            LOAD_BAD_FILE);
  EXPECT_EQ(LoadProject(dir_.File("none.prj").c_str(), nullptr, Fresh(), LOAD_ALL, 0),
            LOAD_CANNOT_OPEN);
  EXPECT_FALSE(Exists(dir_.File("bad.prj.lock")));
  EXPECT_FALSE(Exists(dir_.File("none.prj.lock")));

  /* Releasing all removes every lock file of this process. */
  ASSERT_EQ(TakeProjectLock(path.c_str(), nullptr), 1);
  ASSERT_EQ(TakeProjectLock(dir_.File("bad.prj").c_str(), nullptr), 1);
  ReleaseProjectLocks();
  EXPECT_FALSE(Exists(lock));
  EXPECT_FALSE(Exists(dir_.File("bad.prj.lock")));
}

/* Steps of another builder (quontest::PeerProcess): step 2i takes the lock
   of files[i], step 2i + 1 releases it. */
std::vector<std::function<int()>> LockSteps(const std::vector<std::string> &files) {
  std::vector<std::function<int()>> steps;
  for (const std::string &file : files) {
    steps.push_back([file] { return TakeProjectLock(file.c_str(), nullptr); });
    steps.push_back([file] {
      ReleaseProjectLock(file.c_str());
      return 0;
    });
  }
  return steps;
}

/* The lock files in the directory. */
std::vector<std::string> LockFilesIn(const TempDir &dir) {
  std::vector<std::string> out;
  for (const std::string &name : dir.List())
    if (name.size() > 5 && name.compare(name.size() - 5, 5, ".lock") == 0) out.push_back(name);
  return out;
}

/* A project file whose name is too long to take ".lock" (251 to 255 bytes)
   is locked as any other, by a lock file of a shorter name that another
   builder finds: one of its own for each file, also for names that differ
   only at their end. */
TEST_F(SaveLoadTest, ALongProjectNameIsLockedAsAnyOther) {
  const std::vector<std::string> files = {dir_.File(std::string(247, 'a') + ".prj"),
                                          dir_.File(std::string(250, 'a') + "b.prj"),
                                          dir_.File(std::string(250, 'a') + "c.prj")};
  quontest::PeerProcess other(LockSteps(files));
  PrjRec *p = Own(RichProject(dir_));
  for (size_t i = 0; i < files.size(); i++) {
    const std::string &file = files[i];
    SCOPED_TRACE(file.substr(file.size() - 6));
    ASSERT_EQ(SaveProject(p, file.c_str(), 0), 1);
    ASSERT_EQ(other.Run(2 * i), 1);
    EXPECT_EQ(AskProjectLock(file.c_str(), 0), 0);
    EXPECT_EQ(TakeProjectLock(file.c_str(), nullptr), 0);
    EXPECT_EQ(LoadProject(file.c_str(), nullptr, Fresh(), LOAD_ALL, 0), LOAD_LOCKED);
    other.Run(2 * i + 1);
    EXPECT_EQ(TakeProjectLock(file.c_str(), nullptr), 1);
    EXPECT_EQ(other.Run(2 * i), 0);
  }
  const std::vector<std::string> locks = LockFilesIn(dir_);
  EXPECT_EQ(locks.size(), files.size());
  for (const std::string &lock : locks) EXPECT_LE(lock.size(), 255u);
  ReleaseProjectLocks();
  EXPECT_EQ(LockFilesIn(dir_), std::vector<std::string>{});
}

/* The lock belongs to the file, whatever name reaches it: by a hard link
   (which has a lock file of its own) another builder finds the file held,
   also after a save put a new file at the name. A save by another name of
   the file than the lock's parts the names: the lock goes with the name
   saved, and the file left at the other name is free. */
TEST_F(SaveLoadTest, AHardLinkFindsTheFileLocked) {
  const std::string p = dir_.File("p.prj"), q = dir_.File("q.prj"), r = dir_.File("r.prj");
  quontest::PeerProcess other(LockSteps({p, q, r}));
  PrjRec *prj = Own(RichProject(dir_));
  ASSERT_EQ(SaveProject(prj, p.c_str(), 0), 1);
  ASSERT_EQ(link(p.c_str(), q.c_str()), 0);
  ASSERT_EQ(other.Run(0), 1);
  EXPECT_EQ(AskProjectLock(q.c_str(), 0), 0);
  EXPECT_EQ(TakeProjectLock(q.c_str(), nullptr), 0);
  EXPECT_EQ(LoadProject(q.c_str(), nullptr, Fresh(), LOAD_ALL, 0), LOAD_LOCKED);
  EXPECT_EQ(LockFilesIn(dir_), std::vector<std::string>{"p.prj.lock"});
  other.Run(1);

  /* Held here and saved: a new link reaches the new file, held. */
  ASSERT_EQ(TakeProjectLock(p.c_str(), nullptr), 1);
  ASSERT_EQ(SaveProject(prj, p.c_str(), 0), 1);
  ASSERT_EQ(link(p.c_str(), r.c_str()), 0);
  EXPECT_EQ(other.Run(4), 0);
  EXPECT_EQ(AskProjectLock(r.c_str(), 0), 1); /* this builder's own */
  EXPECT_EQ(other.Run(2), 1);                 /* q: the previous file */
  other.Run(3);

  /* Saved here by the link: the link is the file being edited. */
  int fresh = 1;
  ASSERT_EQ(TakeProjectLock(r.c_str(), &fresh), 1);
  EXPECT_EQ(fresh, 0);
  ASSERT_EQ(SaveProject(prj, r.c_str(), 0), 1);
  EXPECT_EQ(LockFilesIn(dir_), std::vector<std::string>{"r.prj.lock"});
  EXPECT_TRUE(HoldsProjectLock(r.c_str()));
  EXPECT_EQ(other.Run(4), 0);
  EXPECT_EQ(other.Run(0), 1);
  other.Run(1);
}

/* Where no lock can be taken (a file this user may not write, in a folder
   it may not write into), the project is used without one, which the
   first taking says (2); it says so again once the file was released. */
TEST_F(SaveLoadTest, ALockThatCannotBeTakenIsSaidOnce) {
  PrjRec *p = Own(RichProject(dir_));
  const std::string calc = dir_.File("calc.prj");
  ASSERT_EQ(SaveProject(p, calc.c_str(), 0), 1);
  chmod(dir_.Path().c_str(), 0555);
  EXPECT_TRUE(quontest::AsUnprivileged([&] {
    int fresh = 0;
    EXPECT_EQ(TakeProjectLock(calc.c_str(), &fresh), 2);
    EXPECT_EQ(fresh, 1);
    EXPECT_EQ(TakeProjectLock(calc.c_str(), &fresh), 1);
    EXPECT_EQ(fresh, 0);
    EXPECT_FALSE(HoldsProjectLock(calc.c_str()));
    ReleaseProjectLock(calc.c_str());
    EXPECT_EQ(TakeProjectLock(calc.c_str(), &fresh), 2);
    ReleaseProjectLocks();
  }));
  chmod(dir_.Path().c_str(), 0755);
  EXPECT_EQ(LockFilesIn(dir_), std::vector<std::string>{});
}

/* Steps of a builder in a process of its own (quontest::PeerProcess):
   step 0 makes it the unprivileged user's builder (or not) with the umask,
   1 takes the lock of the file, 2 releases it, 3 asks it. */
std::vector<std::function<int()>> BuilderSteps(const std::string &file, bool unprivileged,
                                               mode_t mask) {
  return {
      [unprivileged, mask] {
        umask(mask);
        if (!unprivileged || geteuid() != 0) return 0;
        return setgroups(0, nullptr) == 0 && setgid(quontest::kUnprivilegedGid) == 0 &&
                       setuid(quontest::kUnprivilegedUid) == 0
                   ? 0
                   : 125;
      },
      [file] { return TakeProjectLock(file.c_str(), nullptr); },
      [file] {
        ReleaseProjectLock(file.c_str());
        return 0;
      },
      [file] { return AskProjectLock(file.c_str(), 0); },
  };
}

/* Two builders of a project that both may write, the second of them by an
   ACL: whatever happened to the lock file, the second finds the file held
   by the first, is refused, and takes it once the first let go. Another
   user's lock file is locked though it cannot be written, and where there
   is none to be had the lock on the file itself holds the project. */
TEST_F(SaveLoadTest, AFileAnotherBuilderHoldsIsRefusedWhateverHappenedToItsLockFile) {
  if (geteuid() != 0) GTEST_SKIP() << "the builders of two users need root";
  PrjRec *prj = Own(RichProject(dir_));
  const std::string file = dir_.File("p.prj"), lock = file + ".lock";
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0777), 0);
  ASSERT_EQ(SaveProject(prj, file.c_str(), 0), 1);
  ASSERT_TRUE(quontest::GrantThroughAcl(file)) << "setfacl is missing (Debian package acl)";
  struct Builder {
    bool unprivileged;
    mode_t mask;
  };
  const Builder owner{false, 022}, sharer{true, 022};
  const struct {
    const char *what;
    std::function<void()> at_lock;  // what stands at the lock's name first
    Builder first, second;
  } cases[] = {
      {"another user's lock file", [] {}, owner, sharer},
      {"another user's lock file that this user may not read", [] {}, Builder{false, 077}, sharer},
      {"another user's lock file, left by a builder that died", [&] { WriteText(lock, ""); },
       sharer, owner},
      {"a directory", [&] { ASSERT_EQ(mkdir(lock.c_str(), 0777), 0); }, owner, owner},
      {"a directory, and another user", [&] { ASSERT_EQ(mkdir(lock.c_str(), 0777), 0); }, owner,
       sharer},
      {"a link that leads nowhere", [&] { ASSERT_EQ(symlink("nowhere", lock.c_str()), 0); }, sharer,
       owner},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(lock);
    c.at_lock();
    quontest::PeerProcess first(BuilderSteps(file, c.first.unprivileged, c.first.mask));
    quontest::PeerProcess second(BuilderSteps(file, c.second.unprivileged, c.second.mask));
    ASSERT_EQ(first.Run(0), 0);
    ASSERT_EQ(second.Run(0), 0);
    EXPECT_EQ(first.Run(1), 1);
    EXPECT_EQ(second.Run(3), 0);
    EXPECT_EQ(second.Run(1), 0);
    EXPECT_EQ(first.Run(2), 0);
    EXPECT_EQ(second.Run(1), 1);
    EXPECT_EQ(first.Run(1), 0);
    second.Run(2);
  }
  std::filesystem::remove(lock);
}

/* Two users' builders of one project, the second without a lock file to
   hold (a directory at its name, or the first one's lock file that the
   first user's umask 077 keeps from the second user): the second takes the
   lock just as the first saves, the save falling between the second's open
   of the project file and its lock. That lock would be on the previous
   file, the backup now, which nobody edits: the second looks at the file at
   the name again and is refused. */
TEST_F(SaveLoadTest, ALockTakenDuringTheHoldersSaveIsOnTheFileAtTheName) {
  if (geteuid() != 0) GTEST_SKIP() << "the builders of two users need root";
  PrjRec *prj = Own(RichProject(dir_));
  const std::string file = dir_.File("p.prj"), lock = file + ".lock";
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0777), 0);
  ASSERT_EQ(SaveProject(prj, file.c_str(), 0), 1);
  ASSERT_EQ(chown(file.c_str(), quontest::kSecondUid, quontest::kSecondGid), 0);
  ASSERT_TRUE(quontest::GrantThroughAcl(file)) << "setfacl is missing (Debian package acl)";
  const struct {
    const char *what;
    std::function<void()> at_lock;
    mode_t mask;
  } cases[] = {
      {"a directory at the lock file's name", [&] { ASSERT_EQ(mkdir(lock.c_str(), 0777), 0); },
       022},
      {"the first user's private lock file", [] {}, 077},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(lock);
    c.at_lock();
    /* The first builder: its user, the lock, a save, letting go. */
    quontest::PeerProcess first({
        [&] {
          umask(c.mask);
          return quontest::BecomeUser(quontest::kSecondUid, quontest::kSecondGid) ? 0 : 125;
        },
        [&] { return TakeProjectLock(file.c_str(), nullptr); },
        [&] { return SaveProject(prj, file.c_str(), 0); },
        [&] {
          ReleaseProjectLock(file.c_str());
          return 0;
        },
    });
    ASSERT_EQ(first.Run(0), 0);
    ASSERT_EQ(first.Run(1), 1);
    int answer[2];
    ASSERT_EQ(pipe(answer), 0);
    bool saved_between = false;
    const int stops = quontest::TraceChild(
        [&] {
          close(answer[0]);
          if (!quontest::BecomeUser(quontest::kUnprivilegedUid, quontest::kUnprivilegedGid))
            _exit(125);
          const char taken = static_cast<char>('0' + TakeProjectLock(file.c_str(), nullptr));
          if (write(answer[1], &taken, 1) != 1) _exit(1);
        },
        [&](int, pid_t pid) {
          unsigned long long args[6];
          if (saved_between || quontest::CallAtStop(pid, &args) != SYS_fcntl ||
              args[1] != F_OFD_SETLK)
            return;
          /* The second builder has the file open and is about to lock it. */
          saved_between = first.Run(2) == 1;
        });
    close(answer[1]);
    char taken = '?';
    EXPECT_EQ(read(answer[0], &taken, 1), 1);
    close(answer[0]);
    EXPECT_GT(stops, 0) << "the second builder could not be traced";
    EXPECT_TRUE(saved_between) << "the second builder never locked the file itself";
    EXPECT_EQ(taken, '0') << "the second builder was told it holds the project";
    first.Run(3);
  }
  std::filesystem::remove(lock);
}

/* A save of a locked project puts the lock on the new file before the file
   takes the name: a builder that reaches the file by a link made at any
   step of the save finds it held. */
TEST_F(SaveLoadTest, ASavedFileIsLockedFromTheInstantItHasTheName) {
  PrjRec *prj = Own(RichProject(dir_));
  const std::string file = dir_.File("p.prj"), link_name = dir_.File("link.prj");
  ASSERT_EQ(SaveProject(prj, file.c_str(), 0), 1);
  bool held = false;
  std::vector<int> free_at;
  const int stops = quontest::TraceSystemCalls(
      [&] {
        if (TakeProjectLock(file.c_str(), nullptr) != 1 || SaveProject(prj, file.c_str(), 0) != 1)
          _exit(1);
      },
      [&](int n) {
        if (link(file.c_str(), link_name.c_str()) != 0) return;
        const bool locked = AskProjectLock(link_name.c_str(), 0) == 0;
        unlink(link_name.c_str());
        if (locked)
          held = true;
        else if (held)
          free_at.push_back(n);
      });
  ASSERT_GT(stops, 0) << "the save could not be traced, or failed";
  EXPECT_TRUE(held);
  EXPECT_EQ(free_at, std::vector<int>{}) << "stops at which the file at the name was free";
}

/* Where the new file cannot be locked (here another process holds the new
   file before it has the name), the save goes through and says that the
   file lost its lock. */
TEST_F(SaveLoadTest, ALockThatCannotBePutBackIsTold) {
  PrjRec *prj = Own(RichProject(dir_));
  const std::string file = dir_.File("p.prj");
  ASSERT_EQ(SaveProject(prj, file.c_str(), 0), 1);
  int holder = -1;
  const int stops = quontest::TraceSystemCalls(
      [&] {
        if (TakeProjectLock(file.c_str(), nullptr) != 1) _exit(1);
        if (SaveProject(prj, file.c_str(), 0) != 1 || !SavedFileLockLost()) _exit(2);
      },
      [&](int) {
        if (holder >= 0) return;
        for (const std::string &name : dir_.List()) {
          if (name.rfind(".p.prj.quon-tmp-", 0) != 0) continue;
          holder = open(dir_.File(name).c_str(), O_RDWR | O_CLOEXEC);
          struct flock whole = {};
          whole.l_type = F_WRLCK;
          whole.l_whence = SEEK_SET;
          EXPECT_EQ(fcntl(holder, F_OFD_SETLK, &whole), 0);
        }
      });
  EXPECT_GE(holder, 0) << "the new file was never seen";
  EXPECT_GT(stops, 0) << "the save did not say that the lock was lost, or could not be traced";
  if (holder >= 0) close(holder);
}

/* A save by a user whom an ACL lets write another user's project (written
   in place, so that it stays the owner's) never makes the backup that
   user's file: the existing backup is rewritten where this user may write
   it; otherwise the save goes on without a new backup and says so. */
TEST_F(SaveLoadTest, TheBackupOfAnotherUsersProjectStaysTheirs) {
  if (geteuid() != 0) GTEST_SKIP() << "another user's file needs root";
  PrjRec *prj = Own(RichProject(dir_));
  const std::string file = dir_.File("p.prj"), backup = file + ".BAK";
  const struct {
    const char *what;
    mode_t folder, mode;
    bool backup_there, backup_shared;
  } cases[] = {
      {"a sticky shared folder", 01777, 0644, true, false},
      {"a private project", 0777, 0600, true, false},
      {"no backup yet", 0777, 0644, false, false},
      {"the backup shared as the file is", 0777, 0644, true, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string &name : dir_.List()) unlink(dir_.File(name).c_str());
    ASSERT_EQ(chmod(dir_.Path().c_str(), c.folder), 0);
    ASSERT_EQ(SaveProject(prj, file.c_str(), 0), 1);
    const Bytes previous = ReadBytes(file);
    ASSERT_EQ(chmod(file.c_str(), c.mode), 0);
    ASSERT_TRUE(quontest::GrantThroughAcl(file)) << "setfacl is missing (Debian package acl)";
    struct stat before = {}, after = {};
    std::string acl;
    if (c.backup_there) {
      WriteText(backup, "older");
      ASSERT_EQ(chmod(backup.c_str(), c.mode), 0);
      if (c.backup_shared) {
        ASSERT_TRUE(quontest::GrantThroughAcl(backup));
      }
      ASSERT_EQ(stat(backup.c_str(), &before), 0);
      acl = quontest::AclOf(backup);
    }
    const bool rewritten = c.backup_shared;
    const int rc = quontest::RunUnprivileged([&] {
      if (SaveProject(prj, file.c_str(), 0) != 1) return 1;
      int error = 0;
      const std::string left_out = SaveBackupFailure(&error);
      if (rewritten) return left_out.empty() ? 0 : 2;
      return left_out == backup && error != 0 ? 0 : 3;
    });
    EXPECT_EQ(rc, 0) << "1: not saved, 2: said a backup was left out, 3: did not say so";
    ASSERT_EQ(stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 0u);
    if (!c.backup_there) {
      EXPECT_FALSE(Exists(backup));
    } else {
      ASSERT_EQ(stat(backup.c_str(), &after), 0);
      EXPECT_EQ(after.st_uid, before.st_uid);
      EXPECT_EQ(after.st_gid, before.st_gid);
      EXPECT_EQ(after.st_mode, before.st_mode);
      EXPECT_EQ(quontest::AclOf(backup), acl);
      const std::string older = "older";
      EXPECT_EQ(ReadBytes(backup), rewritten ? previous : Bytes(older.begin(), older.end()));
    }
    std::vector<std::string> names = dir_.List();
    EXPECT_EQ(
        std::count_if(names.begin(), names.end(), [](const std::string &n) { return n[0] == '.'; }),
        0);
  }
  chmod(dir_.Path().c_str(), 0755);
}

/* A save by a user whom an ACL lets write another user's project learns
   whether it may give a backup copy the owner before it copies a byte of
   the project into it: stopped before any of its system calls, the folder
   holds no hidden file of the saving user's with the project in it (which
   the owner's builder could neither read nor remove). */
TEST_F(SaveLoadTest, ASharingUsersSaveCopiesNothingItCannotGiveTheOwner) {
  if (geteuid() != 0) GTEST_SKIP() << "another user's file needs root";
  PrjRec *prj = Own(RichProject(dir_));
  const std::string file = dir_.File("p.prj");
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0777), 0);
  ASSERT_EQ(SaveProject(prj, file.c_str(), 0), 1);
  ASSERT_EQ(chown(file.c_str(), quontest::kSecondUid, quontest::kSecondGid), 0);
  ASSERT_EQ(chmod(file.c_str(), 0600), 0);
  ASSERT_TRUE(quontest::GrantThroughAcl(file)) << "setfacl is missing (Debian package acl)";
  DBG_REPLACE(&prj->Docu, "changed by the sharing user");
  std::vector<std::string> found;
  const int stops = quontest::TraceSystemCalls(
      [&] {
        if (!quontest::BecomeUser(quontest::kUnprivilegedUid, quontest::kUnprivilegedGid))
          _exit(125);
        if (SaveProject(prj, file.c_str(), 0) != 1) _exit(1);
      },
      [&](int n) {
        for (const std::string &name : dir_.List()) {
          struct stat st;
          if (name.rfind(".p.prj.", 0) != 0 || lstat(dir_.File(name).c_str(), &st) != 0) continue;
          if (st.st_uid != quontest::kSecondUid && st.st_size > 0)
            found.push_back(name + " at stop " + std::to_string(n));
        }
      });
  ASSERT_GT(stops, 0) << "the save could not be traced, or failed";
  EXPECT_EQ(found, std::vector<std::string>{}) << "the project in a file the owner cannot reach";
  struct stat st;
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, quontest::kSecondUid);
}

/* How many of the files a third user may open for reading. */
int OpenedByThirdUser(const std::vector<std::string> &paths) {
  if (paths.empty()) return 0;
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (!quontest::BecomeUser(quontest::kThirdUid, quontest::kThirdGid)) _exit(255);
    int opened = 0;
    for (const std::string &path : paths) {
      const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) opened++, close(fd);
    }
    _exit(opened);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

/* The autosave copy and the emergency copy of a private project (its
   owner's, 0600, which an ACL lets a second user write) in a folder every
   user shares, made anew by the owner or the second user, or by the owner
   over an old copy everyone may read: stopped before each system call of
   the save, no file made by it may be opened by a third user, who would
   read the project through that descriptor once it is written. */
TEST_F(SaveLoadTest, ANewCopyGivesNobodyButItsMakerAccessFromItsFirstInstant) {
  if (geteuid() != 0) GTEST_SKIP() << "the files of several users need root";
  PrjRec *prj = Own(RichProject(dir_));
  const std::string file = dir_.File("p.prj");
  DBG_REPLACE(&prj->Path, file.c_str());
  ASSERT_EQ(chmod(dir_.Path().c_str(), 01777), 0);
  ASSERT_EQ(SaveProject(prj, file.c_str(), 0), 1);
  ASSERT_EQ(chown(file.c_str(), quontest::kSecondUid, quontest::kSecondGid), 0);
  ASSERT_EQ(chmod(file.c_str(), 0600), 0);
  ASSERT_TRUE(quontest::GrantThroughAcl(file)) << "setfacl is missing (Debian package acl)";
  /* The private project as a builder opens it. */
  prj = Fresh();
  ASSERT_EQ(LoadProject(file.c_str(), dir_.Dir().c_str(), prj, LOAD_ALL, 1), LOAD_READ);
  const struct {
    const char *what;
    uid_t uid;
    gid_t gid;
    bool old_copy;
  } makers[] = {
      {"the owner", quontest::kSecondUid, quontest::kSecondGid, false},
      {"the owner over an old copy", quontest::kSecondUid, quontest::kSecondGid, true},
      {"the sharing user", quontest::kUnprivilegedUid, quontest::kUnprivilegedGid, false},
  };
  for (const char *name : {"p.prj.sav", "Panic.prj"}) {
    const std::string copy = dir_.File(name);
    for (const auto &m : makers) {
      SCOPED_TRACE(std::string(name) + ", " + m.what);
      for (const std::string &n : dir_.List())
        if (n != "p.prj") unlink(dir_.File(n).c_str());
      if (m.old_copy) {
        WriteText(copy, "an old copy");
        ASSERT_EQ(chown(copy.c_str(), m.uid, m.gid), 0);
        ASSERT_EQ(chmod(copy.c_str(), 0644), 0);
      }
      /* The files there before the save, by identity. */
      std::vector<std::pair<dev_t, ino_t>> before;
      for (const std::string &n : dir_.List()) {
        struct stat st;
        if (lstat(dir_.File(n).c_str(), &st) == 0) before.emplace_back(st.st_dev, st.st_ino);
      }
      std::vector<std::string> opened;
      const int stops = quontest::TraceSystemCalls(
          [&] {
            if (!quontest::BecomeUser(m.uid, m.gid)) _exit(125);
            umask(022);
            if (SaveProjectCopy(prj, name, 1) != 1) _exit(1);
          },
          [&](int n) {
            std::vector<std::string> made;
            for (const std::string &entry : dir_.List()) {
              struct stat st;
              if (lstat(dir_.File(entry).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
              if (std::find(before.begin(), before.end(), std::make_pair(st.st_dev, st.st_ino)) ==
                  before.end())
                made.push_back(dir_.File(entry));
            }
            if (opened.empty() && OpenedByThirdUser(made) != 0)
              opened.push_back(made.front() + "... first at stop " + std::to_string(n));
          });
      ASSERT_GT(stops, 0) << "the copy could not be traced, or was not written";
      EXPECT_EQ(opened, std::vector<std::string>{}) << "a new file a third user could open";
      EXPECT_EQ(OpenedByThirdUser({copy}), 0);
    }
  }
}

/* A project whose file is gone (removed, or a FIFO in its place) after it
   was saved private: its autosave and emergency copies get the access it
   had when it was saved, whatever the umask or an old copy allowed, and a
   third user's file that everyone may write at the copy's name in the
   shared folder is not written. */
TEST_F(SaveLoadTest, ACopyOfAProjectWhoseFileIsGoneIsItsMakersAlone) {
  PrjRec *prj = Own(RichProject(dir_));
  const std::string file = dir_.File("p.prj");
  DBG_REPLACE(&prj->Path, file.c_str());
  const mode_t mask = umask(022);
  for (const char *gone : {"removed", "a FIFO"}) {
    for (const char *name : {"p.prj.sav", "Panic.prj"}) {
      SCOPED_TRACE(std::string(gone) + ", " + name);
      const std::string copy = dir_.File(name);
      for (const std::string &n : dir_.List()) unlink(dir_.File(n).c_str());
      ASSERT_EQ(SaveProject(prj, file.c_str(), 0), 1);
      ASSERT_EQ(chmod(file.c_str(), 0600), 0);
      ASSERT_EQ(SaveProject(prj, file.c_str(), 0), 1);
      ASSERT_EQ(unlink(file.c_str()), 0);
      if (std::string(gone) == "a FIFO") {
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
      }
      for (bool old_copy : {false, true}) {
        if (old_copy) {
          unlink(copy.c_str());
          WriteText(copy, "an old copy");
          ASSERT_EQ(chmod(copy.c_str(), 0644), 0);
        }
        ASSERT_EQ(SaveProjectCopy(prj, name, 1), 1);
        struct stat st;
        ASSERT_EQ(stat(copy.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u) << (old_copy ? "over an old copy" : "new");
      }
    }
  }
  umask(mask);
  if (geteuid() != 0) GTEST_SKIP() << "a third user's file needs root";
  ASSERT_EQ(chmod(dir_.Path().c_str(), 01777), 0);
  for (const char *name : {"p.prj.sav", "Panic.prj"}) {
    SCOPED_TRACE(name);
    const std::string copy = dir_.File(name);
    unlink(copy.c_str());
    WriteText(copy, "the third user's file");
    ASSERT_EQ(chown(copy.c_str(), quontest::kThirdUid, quontest::kThirdGid), 0);
    ASSERT_EQ(chmod(copy.c_str(), 0666), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      if (!quontest::BecomeUser(quontest::kSecondUid, quontest::kSecondGid)) _exit(125);
      _exit(SaveProjectCopy(prj, name, 1) == 1 ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the copy was written";
    EXPECT_EQ(ReadText(copy), "the third user's file");
  }
}

/* The sharing user's autosave and emergency copies of the owner's private
   project go into the owner's copies in place. A third user who exchanges
   the names of such a copy and of his own file that everyone may write
   (renameat2, RENAME_EXCHANGE) before the writer looks at the name, and
   back once it has opened his file for writing, gets no byte of the
   project: the writer judges the file it opened, never the name. In a
   folder with the sticky bit, and in one whose group every user is in. */
TEST_F(SaveLoadTest, ACopyIsJudgedByTheFileItOpenedNotByItsName) {
  if (geteuid() != 0) GTEST_SKIP() << "the files of several users need root";
  const gid_t shared = 65531;
  auto become = [shared](uid_t uid, gid_t gid) {
    return setgroups(1, &shared) == 0 && setgid(gid) == 0 && setuid(uid) == 0;
  };
  const std::string file = dir_.File("p.prj"), theirs = dir_.File("third's");
  const std::string text = "the third user's file";
  for (const mode_t folder : {mode_t(01777), mode_t(02775)}) {
    SCOPED_TRACE(folder == 01777 ? "a sticky folder" : "a group folder");
    for (const std::string &n : dir_.List()) unlink(dir_.File(n).c_str());
    ASSERT_EQ(chown(dir_.Path().c_str(), 0, shared), 0);
    ASSERT_EQ(chmod(dir_.Path().c_str(), folder), 0);
    ASSERT_EQ(SaveProject(Own(RichProject(dir_)), file.c_str(), 0), 1);
    ASSERT_EQ(chown(file.c_str(), quontest::kSecondUid, quontest::kSecondGid), 0);
    ASSERT_EQ(chmod(file.c_str(), 0600), 0);
    ASSERT_TRUE(quontest::GrantThroughAcl(file)) << "setfacl is missing (Debian package acl)";
    PrjRec *prj = Fresh();
    ASSERT_EQ(LoadProject(file.c_str(), dir_.Dir().c_str(), prj, LOAD_ALL, 1), LOAD_READ);
    for (const char *name : {"p.prj.sav", "Panic.prj"}) {
      SCOPED_TRACE(name);
      const std::string copy = dir_.File(name);
      for (const std::string &n : dir_.List())
        if (n != "p.prj") unlink(dir_.File(n).c_str());
      /* The owner's copy, and the third user's file. */
      ASSERT_EQ(
          quontest::RunInChild([&] { return become(quontest::kSecondUid, quontest::kSecondGid); },
                               [&] { return SaveProjectCopy(prj, name, 1) == 1 ? 0 : 1; }),
          0);
      WriteText(theirs, text);
      ASSERT_EQ(chown(theirs.c_str(), quontest::kThirdUid, quontest::kThirdGid), 0);
      ASSERT_EQ(chmod(theirs.c_str(), 0666), 0);
      const int fd = open(theirs.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      auto exchange = [&] {
        EXPECT_EQ(syscall(SYS_renameat2, AT_FDCWD, copy.c_str(), AT_FDCWD, theirs.c_str(),
                          RENAME_EXCHANGE),
                  0);
      };
      int exchanged = 0;
      bool opened = false;  // the writer opened the third user's file for writing
      const int stops = quontest::TraceChild(
          [&] {
            if (!become(quontest::kUnprivilegedUid, quontest::kUnprivilegedGid)) _exit(125);
            SaveProjectCopy(prj, name, 1);
          },
          [&](int, pid_t pid) {
            unsigned long long args[6];
            const long call = quontest::CallAtStop(pid, &args);
            const bool named =
                quontest::TextAt(pid, args[0]) == copy || quontest::TextAt(pid, args[1]) == copy;
            if (named && exchanged == 0) {
              exchange();
              exchanged = 1;
            } else if (named && exchanged == 1 && opened && call != SYS_openat) {
              exchange();  // back, where the writer looks at the name again
              exchanged = 2;
            }
            if (exchanged == 1 && call == SYS_openat && quontest::TextAt(pid, args[1]) == copy &&
                (args[2] & O_ACCMODE) == O_WRONLY)
              opened = true;
          });
      ASSERT_GT(stops, 0) << "the copy could not be traced";
      EXPECT_TRUE(opened) << "the writer never opened the third user's file";
      std::string now(4096, '\0');
      const ssize_t n = pread(fd, &now[0], now.size(), 0);
      now.resize(n > 0 ? static_cast<size_t>(n) : 0);
      EXPECT_TRUE(now == text) << "the project went into the third user's file";
      close(fd);
    }
  }
  chmod(dir_.Path().c_str(), 0755);
}

/* The owner's own project that a new file cannot replace with all it has
   (an attribute only root sets, a group the owner is not in) is written in
   place, and still keeps its backup, the owner's alone: stopped before any
   system call of the save, the file is the previous or the new version, or
   else its backup holds the previous one. */
TEST_F(SaveLoadTest, TheOwnersProjectWrittenInPlaceKeepsItsBackup) {
  if (geteuid() != 0) GTEST_SKIP() << "an attribute or group the owner cannot give needs root";
  PrjRec *prj = Own(RichProject(dir_));
  const std::string file = dir_.File("p.prj"), backup = file + ".BAK";
  ASSERT_EQ(chown(dir_.Path().c_str(), quontest::kSecondUid, quontest::kSecondGid), 0);
  const struct {
    const char *what;
    std::function<bool()> apply;
  } cases[] = {
      {"an attribute only root sets",
       [&] { return setxattr(file.c_str(), "security.quon", "1", 1, 0) == 0; }},
      {"a group the owner is not in",
       [&] { return chown(file.c_str(), quontest::kSecondUid, quontest::kThirdGid) == 0; }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    unlink(backup.c_str());
    unlink(file.c_str());
    DBG_REPLACE(&prj->Docu, "the previous version");
    ASSERT_EQ(SaveProject(prj, file.c_str(), 0), 1);
    unlink(backup.c_str());
    ASSERT_EQ(chown(file.c_str(), quontest::kSecondUid, quontest::kSecondGid), 0);
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    if (!c.apply()) {
      std::cout << "left out (the file system refused it): " << c.what << "\n";
      continue;
    }
    const Bytes previous = ReadBytes(file);
    std::string header(20000, 'x');
    DBG_REPLACE(&prj->Header, header.c_str());
    std::vector<std::pair<Bytes, Bytes>> seen;
    const int stops = quontest::TraceSystemCalls(
        [&] {
          if (!quontest::BecomeUser(quontest::kSecondUid, quontest::kSecondGid)) _exit(125);
          if (SaveProject(prj, file.c_str(), 0) != 1) _exit(1);
          int error = 0;
          if (!SaveBackupFailure(&error).empty()) _exit(2);
        },
        [&](int) { seen.emplace_back(ReadBytes(file), ReadBytes(backup)); });
    DBG_REPLACE(&prj->Header, "#include <stdio.h>\n");
    EXPECT_GT(stops, 0) << "the save could not be traced, failed or kept no backup";
    if (stops <= 0) continue;
    const Bytes written = ReadBytes(file);
    ASSERT_NE(written, previous);
    int torn = 0;
    for (const auto &at : seen)
      if (at.first != previous && at.first != written && at.second != previous) torn++;
    EXPECT_EQ(torn, 0) << "stops with the file neither version and no backup of the previous";
    EXPECT_EQ(ReadBytes(backup), previous);
    struct stat st;
    ASSERT_EQ(stat(backup.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, quontest::kSecondUid);
    EXPECT_EQ(st.st_mode & 077, 0u) << "the backup is open to others than its owner";
  }
}

/* Tests with the main window: the saved text, the version warning and the
   autosave timer. */
class SaveLoadXTest : public quontest::XTest {
 protected:
  void SetUp() override {
    quontest::XTest::SetUp();
    SetLanguage(0);
    main_ = quontest::MainWindowForm();
  }
  void TearDown() override {
    for (PrjRec *p : owned_) FreeProject(p);
    SetCurrentProject(nullptr);
    ReleaseProjectLocks();
    StopAutosaveTimer();
    FreeDialogNames();
    quontest::XTest::TearDown();
  }
  PrjRec *Fresh() {
    PrjRec *p = DBG_NEW(PrjRec);
    owned_.push_back(p);
    return p;
  }
  Widget main_ = nullptr;
  TempDir dir_;
  std::vector<PrjRec *> owned_;
};

TEST_F(SaveLoadXTest, NewerVersionShowsTheWarningAndReadsOn) {
  BinFile newer("Version 4", "Release 0", false);
  ProjectKeys(newer).Int("ProjectNum", 0);
  std::string path = dir_.File("new.prj");
  WriteBytes(path, newer.Data());
  ASSERT_EQ(LoadProject(path.c_str(), nullptr, Fresh(), LOAD_ALL, 0), LOAD_READ);
  quontest::Pump();
  Widget box = quontest::FindByName(main_, "messageBox1");
  ASSERT_NE(box, nullptr);
  char *title = nullptr;
  XtVaGetValues(XtParent(box), XmNtitle, &title, nullptr);
  EXPECT_STREQ(title, "Project Version");
  unsigned char style = 0;
  XtVaGetValues(box, XmNdialogStyle, &style, nullptr);
  EXPECT_EQ(style, XmDIALOG_FULL_APPLICATION_MODAL);
  EXPECT_FALSE(XtIsManaged(XmMessageBoxGetChild(box, XmDIALOG_CANCEL_BUTTON)));
  XtCallCallbacks(box, XmNokCallback, nullptr);
  quontest::Pump();
  EXPECT_EQ(quontest::FindByName(main_, "messageBox1"), nullptr);

  /* Version 3 release 2 shows nothing. */
  BinFile same;
  ProjectKeys(same).Int("ProjectNum", 0);
  WriteBytes(path, same.Data());
  ASSERT_EQ(LoadProject(path.c_str(), nullptr, Fresh(), LOAD_ALL, 0), LOAD_READ);
  quontest::Pump();
  EXPECT_EQ(quontest::FindByName(main_, "messageBox1"), nullptr);
}

/* Every seed of the project-file fuzz target is a project that loads whole
   with today's widget types, so fuzzing starts from real projects: those of
   the older text layout with the code files of their FILES directory, as the
   target gives them; a newer file version after its warning is answered.
   What loads saves and loads again, as the target demands. */
TEST_F(SaveLoadXTest, EveryFuzzSeedLoadsWhole) {
  const std::string corpus = quontest::Env("QUON_SOURCE_DIR", ".") + "/tests/model/fuzz/corpus";
  std::vector<std::string> seeds;
  for (auto &e : std::filesystem::directory_iterator(corpus)) seeds.push_back(e.path().string());
  std::sort(seeds.begin(), seeds.end());
  ASSERT_FALSE(seeds.empty()) << corpus;
  ASSERT_TRUE(quontest::WriteOldLayoutCodeFiles(dir_.Path()));
  for (const std::string &seed : seeds) {
    const std::string path = dir_.File("seed.prj");
    WriteBytes(path, ReadBytes(seed));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int read = LoadProject(path.c_str(), dir_.Dir().c_str(), Fresh(), LOAD_ALL, 0);
    const std::string said = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(read, LOAD_READ) << seed << "\n" << said;
    if (Widget box = quontest::NewestBox(main_, "messageBox1"))
      quontest::ClickClosing(XmMessageBoxGetChild(box, XmDIALOG_OK_BUTTON));
    if (read != LOAD_READ) continue;
    const std::string again = dir_.File("again.prj");
    ASSERT_EQ(SaveProject(owned_.back(), again.c_str(), 0), 1) << seed;
    EXPECT_EQ(LoadProject(again.c_str(), dir_.Dir().c_str(), Fresh(), LOAD_ALL, 0), LOAD_READ)
        << seed;
    ReleaseProjectLocks();
  }
}

/* The loader reads linked projects and import sources too: arming the
   autosave timer is left to whoever makes the project current. A panic save
   keeps the autosave lock of the moment; it reads back cleared, or autosave
   would wait for an activity that no longer runs. */
TEST_F(SaveLoadXTest, LoadLeavesAutosaveToTheCallerAndClearsItsLock) {
  BinFile f;
  ProjectKeys(f)
      .Int("Prj.SaveTime", 5)
      .Int("Prj.AutoSaveOn", 1)
      .Int("Prj.AutoSaveLocked", 1)
      .Int("ProjectNum", 0);
  std::string path = dir_.File("auto.prj");
  WriteBytes(path, f.Data());
  PrjRec *p = Fresh();
  ASSERT_EQ(LoadProject(path.c_str(), nullptr, p, LOAD_ALL, 0), LOAD_READ);
  EXPECT_FALSE(AutosaveTimerPending());
  EXPECT_EQ(p->Options->AutoSaveOn, 1);
  EXPECT_EQ(p->Options->SaveTime, 5);
  EXPECT_EQ(p->Options->AutoSaveLocked, 0);
}

TEST_F(SaveLoadXTest, SaveShowsItsTextInTheStatusLine) {
  Widget line = XtVaCreateManagedWidget("status", xmTextFieldWidgetClass, main_, nullptr);
  Widget before = GetMainQuickHelpLine();
  SetMainQuickHelpLine(line);
  PrjRec *p = RichProject(dir_);
  owned_.push_back(p);
  ASSERT_EQ(SaveProject(p, nullptr, 1), 1);
  char *text = XmTextFieldGetString(line);
  EXPECT_STREQ(text, "Project saved successfully");
  XtFree(text);
  SetMainQuickHelpLine(before);
  XtDestroyWidget(line);
}

/* A callback's name is the name of its function in the generated code: one
   that is not a C identifier is read with a message that names it, and the
   callback keeps it and its code, so that the user can rename it (the
   generation refuses the project meanwhile). */
TEST_F(SaveLoadTest, UnusableCallbackNamesAreReadWithAMessageAndKept) {
  const struct {
    const char *name;
    bool usable;
  } cases[] = {
      {"okCb", true},
      {"_cb_2", true},
      {"p q", false},
      {"p;touch X", false},
      {"p$(shell touch X)", false},
      {"1st", false},
      {"a\"b\nc", false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string code = std::string("static void ") + c.name +
                             "(Widget w, XtPointer d, XtPointer c)\n{\n  run();\n}\n";
    Bytes file = OneContainer(1, [&](BinFile &f) {
      f.Widget(WT_PUSH, "push").Int("Wid.EV_NO", 0).Int("CB.Num", 1);
      f.Str("CB.Name", c.name).Str("CB.Type", "XtPointer").Str("CB.Data", "NULL");
      f.Str("CB.CbTyp", "activateCallback").Int("CB.ExternCb", 0).Str("CB.Code", code);
      f.Int("Wid.SubWidAnz", 0);
    });
    PrjRec *p = nullptr;
    std::string out;
    ASSERT_EQ(LoadBytes(file, &p, &out), LOAD_READ) << out;
    CbRec *cb = p->Dialogs->Containers->Widgets->Callbacks;
    ASSERT_NE(cb, nullptr);
    EXPECT_STREQ(cb->Name, c.name);
    EXPECT_STREQ(cb->Code, code.c_str());
    const std::string warning =
        std::string(GetMessage(CALLBACK_NAME_READ_UNUSABLE)) + " \"" + CStringLiteralText(c.name) +
        "\" (activateCallback, push): " + GetMessage(CALLBACK_NAME_NO_IDENTIFIER) + "\n";
    EXPECT_EQ(out, c.usable ? "" : warning);
    ReleaseProjectLocks();
  }
}

/* Names that are identifiers but that no compiler takes for the callback's
   function (keywords, main and the names the generated program defines),
   an empty name and a name whose earlier callback has other code are read
   with a message that names the callback, and kept with their code. */
TEST_F(SaveLoadTest, CallbackNamesNoCompilerTakesAreReadWithAMessage) {
  const struct {
    const char *name;
    int lan;
    const char *other; /* code of a second callback of the name, or null */
    long message;      /* 0: read without a message */
  } cases[] = {
      {"okCb", LAN_ANSI_C, nullptr, 0},
      {"int", LAN_ANSI_C, nullptr, CALLBACK_NAME_KEYWORD},
      {"while", LAN_KR_C, nullptr, CALLBACK_NAME_KEYWORD},
      {"bool", LAN_ANSI_C, nullptr, CALLBACK_NAME_KEYWORD},
      {"class", LAN_ANSI_C, nullptr, 0},
      {"class", LAN_CPP, nullptr, CALLBACK_NAME_KEYWORD},
      {"main", LAN_ANSI_C, nullptr, CALLBACK_NAME_PROGRAM},
      {"args", LAN_ANSI_C, nullptr, CALLBACK_NAME_PROGRAM},
      {"fallback_resources", LAN_ANSI_C, nullptr, CALLBACK_NAME_PROGRAM},
      {"one_Create", LAN_ANSI_C, nullptr, CALLBACK_NAME_PROGRAM},
      {"push", LAN_ANSI_C, nullptr, CALLBACK_NAME_PROGRAM},
      // A widget's submenu variable; a creation function has none.
      {"push_SubId", LAN_ANSI_C, nullptr, CALLBACK_NAME_PROGRAM},
      {"one_Create_SubId", LAN_ANSI_C, nullptr, 0},
      {"", LAN_ANSI_C, nullptr, CALLBACK_NAME_EMPTY},
      {"okCb", LAN_ANSI_C, "static void okCb(Widget w, XtPointer d, XtPointer c)\n{\n}\n",
       CALLBACK_NAME_OTHER_CODE},
      // The same function at a second widget: its code, or none.
      {"okCb", LAN_ANSI_C, "", 0},
      {"okCb", LAN_ANSI_C, "static void okCb(Widget w, XtPointer d, XtPointer c)\n{\n  run();\n}\n",
       0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.lan));
    const std::string code = std::string("static void ") + c.name +
                             "(Widget w, XtPointer d, XtPointer c)\n{\n  run();\n}\n";
    auto callback = [](BinFile &f, const char *name, const std::string &text) {
      f.Int("Wid.EV_NO", 0).Int("CB.Num", 1);
      f.Str("CB.Name", name).Str("CB.Type", "XtPointer").Str("CB.Data", "NULL");
      f.Str("CB.CbTyp", "activateCallback").Int("CB.ExternCb", 0).Str("CB.Code", text);
      f.Int("Wid.SubWidAnz", 0);
    };
    Bytes file = OneContainer(
        c.other ? 2 : 1,
        [&](BinFile &f) {
          f.Widget(WT_PUSH, "push");
          callback(f, c.name, code);
          if (c.other) {
            f.Widget(WT_PUSH, "other");
            callback(f, c.name, c.other);
          }
        },
        1003, c.lan);
    PrjRec *p = nullptr;
    std::string out;
    ASSERT_EQ(LoadBytes(file, &p, &out), LOAD_READ) << out;
    WidRec *w = p->Dialogs->Containers->Widgets;
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->Callbacks->Name ? w->Callbacks->Name : "", c.name);
    EXPECT_STREQ(w->Callbacks->Code, code.c_str());
    const std::string warning = std::string(GetMessage(CALLBACK_NAME_READ_UNUSABLE)) + " \"" +
                                c.name + "\" (activateCallback, " + (c.other ? "other" : "push") +
                                "): " + (c.message ? GetMessage(c.message) : "") + "\n";
    EXPECT_EQ(out, c.message ? warning : "");
    ReleaseProjectLocks();
  }
}

/* Widget IDs must be C identifiers and resource names widget names of the
   resource files: a project with another one is refused with a message
   that names it, instead of generating code that does not compile. */
TEST_F(SaveLoadTest, UnusableWidgetNamesEndTheRead) {
  const struct {
    const char *id;
    const char *resName;
    const char *message; /* null: the project loads */
  } cases[] = {
      {"okButton_1", "ok-button_1", nullptr},
      {"_x", "pushButton", nullptr},
      {"", "", nullptr}, /* not set */
      {"1st", "b", "the widget identifier \"1st\""},
      {"a b", "b", "the widget identifier \"a b\""},
      {"x\");system(\"rm", "b", "the widget identifier \"x\\\");system(\\\"rm\""},
      {"ok", "a.b", "the widget resource name \"a.b\""},
      {"ok", "two\nlines", "the widget resource name \"two\\nlines\""},
      {"ok", "star*", "the widget resource name \"star*\""},
  };
  for (const auto &c : cases) {
    Bytes file = OneContainer(1, [&c](BinFile &f) {
      f.Int("Wid.Typ", WT_PUSH).Int("Wid.Left", 0).Int("Wid.Right", 0);
      f.Int("Wid.Top", 0).Int("Wid.Bottom", 0).Int("Wid.FrameW", 0).Int("Wid.ShadowW", 2);
      f.Int("Wid.Active", 1).Int("Wid.GlobVar", 0).Str("Wid.ID", c.id).Str("Wid.ResName", c.resName);
      f.EndWidget();
    });
    PrjRec *p = nullptr;
    std::string out;
    testing::internal::CaptureStderr();
    int rc = LoadBytes(file, &p, &out);
    testing::internal::GetCapturedStderr();
    if (!c.message) {
      EXPECT_EQ(rc, LOAD_READ) << c.id << " " << c.resName;
    } else {
      EXPECT_EQ(rc, LOAD_BAD_FILE) << c.id;
      EXPECT_NE(out.find(std::string("Error: ") + c.message + " is not usable in generated code"),
                std::string::npos)
          << out;
    }
    ReleaseProjectLocks();
  }
}

}  // namespace
