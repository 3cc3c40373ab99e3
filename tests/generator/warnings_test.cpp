// The generated program of every widget type compiles without a warning
// under -Wall as K&R C, ANSI C and C++, with the label texts in the code
// (freed or not) and from the resources.
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "generator/gensource.h"
#include "model/codewriter.h"
#include "model/delete.h"
#include "model/project.h"
#include "model/saveload.h"
#include "model/visitors.h"
#include "generator/statusline.h"
#include "support/files.h"
#include "support/install.h"
#include "support/process.h"
#include "model/tree_builder.h"
#include "types/classmessage.h"
#include "types/draw.h"
#include "types/pulldown.h"
#include "types/radio.h"
#include "types/typetable.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using quontest::Env;
using quontest::ReadText;

void TypesOf(WidRec *w, std::set<int> *types) {
  for (; w; w = w->Next) {
    types->insert(w->Typ);
    TypesOf(w->Children, types);
  }
}

void TypesOf(CtRec *ct, std::set<int> *types) {
  for (; ct; ct = ct->Next) {
    if (ct->Self) types->insert(ct->Self->Typ);
    if (ct->Frame) types->insert(ct->Frame->Typ);
    TypesOf(ct->Widgets, types);
    TypesOf(ct->Subs, types);
  }
}

void TypesOf(PrjRec *prj, std::set<int> *types) {
  for (DlgRec *d = prj->Dialogs; d; d = d->Next) {
    TypesOf(d->Containers, types);
    if (d->MenuBar) {
      types->insert(WT_MENUBAR);
      TypesOf(d->MenuBar->Items, types);
    }
    if (d->Popup) {
      types->insert(WT_POPUP);
      TypesOf(d->Popup->Items, types);
    }
  }
}

WidRec *Made(WidRec *w, int left, int top, int right, int bottom) {
  ClassMessage(MSG_NEW, nullptr, w, nullptr);
  DBG_REPLACE(&w->ResName, w->ID);
  w->Left = left;
  w->Top = top;
  w->Right = right;
  w->Bottom = bottom;
  w->Active = 1;
  return w;
}

// The types no seed holds, in the dialog's root container and menu bar: a
// radio box of the older kind with a toggle, a drawing container and a
// menu toggle.
void AddRarerTypes(DlgRec *dlg) {
  using namespace treetest;
  CtRec *root = dlg->Containers;
  for (auto [id, typ] : {std::pair<const char *, int>{"oldRadio", WT_RADIO},
                         std::pair<const char *, int>{"canvas", WT_DRAW_CONT}}) {
    CtRec *ct = Sub(root, Ct(id, typ, 5, 5, 120, 90));
    Made(ct->Frame, 5, 5, 120, 90);
    Made(ct->Self, 5, 5, 120, 90);
    if (typ == WT_RADIO) Put(ct, Made(W("oldChoice", WT_TOGGLE), 2, 2, 80, 30));
  }
  if (!dlg->MenuBar) dlg->MenuBar = Menu("PulldownMenu");
  WidRec *entry = Append(&dlg->MenuBar->Items, Made(W("viewEntry", WT_MENUBUTTON), 0, 0, 0, 0));
  Child(entry, Made(W("gridToggle", WT_MENUTOGGLE), 0, 0, 0, 0));
}

// A 2x1 XPM picture whose data array is named after the file; for C++ an
// array of constant strings.
void WriteXpm(const std::string &dir, const std::string &name, bool cpp) {
  std::string text = std::string("/* XPM */\nstatic ") + (cpp ? "const " : "") + "char *" + name +
                     "[] = {\n\"2 1 1 1\",\n\"a c #0000ff\",\n\"aa\"};\n";
  quontest::WriteBytes(dir + "/" + name + ".xpm", quontest::Bytes(text.begin(), text.end()));
}

// The picture files a project names to compile into its program.
std::vector<std::string> PictureNames(PrjRec *prj) {
  char *lines = nullptr;
  size_t size = 0;
  FILE *out = open_memstream(&lines, &size);
  WritePixmapIncludes(prj, out);
  fclose(out);
  const std::string text(lines, size);
  free(lines);
  std::vector<std::string> names;
  static const std::regex picture("#include \"([^\"]*)\"");
  for (std::sregex_iterator i(text.begin(), text.end(), picture), end; i != end; ++i)
    names.push_back((*i)[1]);
  return names;
}

// The saved projects of the generated-program tests, which together hold
// every widget type: the seeds of the project-file fuzz target but those
// made for the loader alone (a newer file version, the older text layout,
// and projects that link others and call code that is nowhere).
std::vector<std::string> SeedProjects() {
  std::string dir = Env("QUON_SOURCE_DIR", ".") + "/tests/model/fuzz/corpus";
  const std::set<std::string> loader_only = {"hand.prj", "newer.prj", "rich.prj", "text.prj"};
  std::vector<std::string> paths;
  if (DIR *d = opendir(dir.c_str())) {
    while (struct dirent *e = readdir(d)) {
      std::string name = e->d_name;
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".prj") == 0 &&
          !loader_only.count(name))
        paths.push_back(dir + "/" + name);
    }
    closedir(d);
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(GeneratedWarnings, EveryTypeCompilesWarningFreeInEachLanguage) {
  SetLanguage(0);
  const std::string install = quontest::InstallTree();
  ASSERT_FALSE(install.empty());
  quontest::TempDir dir("quon-warn");
  std::set<int> types;
  struct Lan {
    int lan;
    std::vector<std::string> compile;
  } lans[] = {{LAN_KR_C, {"gcc", "-ansi"}},
              {LAN_ANSI_C, {"gcc", "-ansi"}},
              {LAN_ANSI_C, {"gcc", "-std=c99"}},
              {LAN_CPP, {"g++", "-xc++"}}};
  struct Labels {
    int genLan, freeLabels;
  } labels[] = {{0, 0}, {1, 0}, {1, 1}};
  for (const std::string &path : SeedProjects()) {
    PrjRec *prj = DBG_NEW(PrjRec);
    if (LoadProject(nullptr, path.c_str(), prj, LOAD_ALL, 0) != LOAD_READ) {
      ADD_FAILURE() << path << " does not load";
      DiscardProject(prj);
      continue;
    }
    SetCurrentProject(prj);
    if (path.find("/containers.prj") != std::string::npos) AddRarerTypes(prj->Dialogs);
    TypesOf(prj, &types);
    DBG_REPLACE(&prj->ProDir, (dir.Path() + "/").c_str());
    DBG_REPLACE(&prj->ProName, "prog");
    // The programs call the builder's library and the pictures library.
    prj->Options->GenXm = 1;
    prj->Options->GenXpm = 1;
    prj->Options->GenZelv = 1;
    // The projects' own code calls the C library.
    std::string header = "#include <stdlib.h>\n#include <string.h>\n#include <unistd.h>\n";
    DBG_REPLACE(&prj->Header, (header + (prj->Header ? prj->Header : "")).c_str());
    for (const Lan &l : lans) {
      for (const Labels &b : labels) {
        prj->Options->Lan = l.lan;
        prj->Options->GenLan = b.genLan;
        prj->Options->FreeLabelStrings = b.freeLabels;
        SetCodeLine(1);
        // Pictures compiled in stand beside the source; generation leaves
        // out those it cannot find (the seeds' pictures of a folder that is
        // not there) and says so in a box.
        for (const std::string &name : PictureNames(prj))
          if (name[0] != '/')
            WriteXpm(dir.Path(), name.substr(0, name.find('.')), l.lan == LAN_CPP);
        ASSERT_EQ(1, GenerateProject(0)) << path;
        quontest::CloseMainWindowBoxes();
        std::string src = dir.File(l.lan == LAN_CPP ? "prog.cc" : "prog.c");
        std::vector<std::string> cmd = l.compile;
        for (std::string a : {std::string("-fsyntax-only"), std::string("-Wall"),
                              std::string("-Werror"), "-I" + install + "/include", src})
          cmd.push_back(a);
        std::string out;
        EXPECT_EQ(0, quontest::Capture(cmd, &out, true))
            << path << " " << cmd[1] << " language " << l.lan << " labels " << b.genLan
            << b.freeLabels << "\n"
            << out;
      }
    }
    SetCurrentProject(nullptr);
    DiscardProject(prj);
  }
  size_t count = 0;
  const TypeEntry *all = TypeEntries(&count);
  for (size_t i = 0; i < count; i++)
    EXPECT_TRUE(types.count(all[i].code)) << "no saved project holds type " << all[i].code;
}

}  // namespace
