// What the code editors offer of each widget type compiles against the
// installed headers: every call-data member of every callback through the
// callback's structure, and the function of every library prototype; the
// kit widgets' offered callbacks are their classes' resources.
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "generator/genheader.h"
#include "model/codewriter.h"
#include "model/destroy.h"
#include "model/project.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/install.h"
#include "support/listtext.h"
#include "support/process.h"
#include "support/xtest.h"
#include "types/classmessage.h"
#include "types/typepage.h"
#include "types/typetable.h"

#include <Xm/Xm.h>
#include <XmHTML/XmHTML.h>
#include <SciPlot.h>
#include <Xbae/Matrix.h>
#include <Xm/ListTree.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>


namespace {

using namespace treetest;
using quontest::ListItems;
using quontest::TextAnswer;

// The function a prototype "name(...)" names is declared (a macro of that
// name is the header's own).
std::string DeclaredCheck(const std::string &proto) {
  std::string name = proto.substr(0, proto.find('('));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return "#ifndef " + name + "\n  (void) &" + name + ";\n#endif\n";
}

class Offered : public quontest::XTest {};

TEST_F(Offered, MembersAndPrototypesCompileAgainstTheInstalledHeaders) {
  SetLanguage(0);
  const std::string install = quontest::InstallTree();
  ASSERT_FALSE(install.empty());
  // The includes of a program holding every type.
  PrjRec *prj = Prj();
  prj->Options->Lan = LAN_ANSI_C;
  prj->Options->GenXm = prj->Options->GenZelv = prj->Options->GenXpm = 1;
  PrjRec *saved = GetCurrentProject();
  SetCurrentProject(prj);
  DlgRec *dlg = Append(&prj->Dialogs, Dlg("All"));
  dlg->Containers = Ct("form");
  size_t count = 0;
  const TypeEntry *all = TypeEntries(&count);
  for (size_t i = 0; i < count; i++) Put(dlg->Containers, W("w", all[i].code));
  std::string source = quontest::Written([&](FILE *f) { GenIncludes(f); });

  int n = 0;
  for (size_t i = 0; i < count; i++) {
    WidRec *w = W("probe", all[i].code);
    ClassMessage(MSG_NEW, nullptr, w, nullptr);
    std::string type = "/* type " + std::to_string(all[i].code) + " */\n";
    // A type whose members are the same for all its callbacks offers them
    // for its default callback's structure; one with call data of its own
    // per callback for each.
    std::string byDefault = TextAnswer(MSG_GET_DEFAULT_CALLBACK, w);
    std::vector<std::string> common =
        ListItems(MSG_GET_CBS_MEMBER_COUNT, MSG_GET_CBS_MEMBERS, w, byDefault.c_str());
    for (const std::string &cb : ListItems(MSG_GET_CALLBACK_COUNT, MSG_GET_CALLBACKS, w)) {
      std::string cbs = TextAnswer(MSG_GET_CBS_TYPE, w, cb.c_str());
      std::vector<std::string> members =
          ListItems(MSG_GET_CBS_MEMBER_COUNT, MSG_GET_CBS_MEMBERS, w, cb.c_str());
      if (cbs.empty() || cbs == "<unanswered>" || (cb != byDefault && members == common)) continue;
      source += type + "/* " + cb + " */\nvoid members" + std::to_string(n++) + "(" + cbs +
                " *cbs)\n{\n";
      for (size_t k = 0; k < members.size(); k++) {
        std::string expr = TextAnswer(MSG_GET_CBS_MEMBER, w, cb.c_str(), static_cast<int>(k + 1));
        source += "  (void) " + expr + "; /* " + members[k] + " */\n";
      }
      source += "}\n";
    }
    size_t funcs = ListItems(MSG_GET_HELPFUNC_COUNT, MSG_GET_HELPFUNCS, w).size();
    if (funcs > 0) {
      source += type + "void functions" + std::to_string(n++) + "(void)\n{\n";
      for (size_t k = 1; k <= funcs; k++)
        source += DeclaredCheck(TextAnswer(MSG_GET_HELPFUNC, w, nullptr, static_cast<int>(k)));
      source += "}\n";
    }
    FreeWidget(w);
  }
  SetCurrentProject(saved);
  FreeProject(prj);

  quontest::TempDir dir("quon-offered");
  std::string path = dir.File("offered.c");
  ASSERT_TRUE(quontest::WriteBytes(path, quontest::Bytes(source.begin(), source.end())));
  for (const char *lang : {"-std=c99", "-xc++"}) {
    std::string out;
    EXPECT_EQ(0, quontest::Capture({"gcc", lang, "-fsyntax-only", "-Wall", "-Werror",
                                    "-Wno-unused-function", "-I" + install + "/include", path},
                                   &out, true))
        << lang << "\n"
        << out << "\n"
        << source;
  }
}

// The callbacks offered for the kit widgets are resources of the installed
// classes, so that a generated program can add them.
TEST_F(Offered, KitCallbacksAreResourcesOfTheirClasses) {
  const struct {
    int typ;
    WidgetClass cls;
  } kits[] = {{31, sciplotWidgetClass},
              {508, xmHTMLWidgetClass},
              {509, xbaeMatrixWidgetClass},
              {510, listtreeWidgetClass}};
  for (const auto &k : kits) {
    SCOPED_TRACE(k.typ);
    XtInitializeWidgetClass(k.cls);
    XtResourceList list = nullptr;
    Cardinal count = 0;
    XtGetResourceList(k.cls, &list, &count);
    WidRec *w = W("probe", k.typ);
    ClassMessage(MSG_NEW, nullptr, w, nullptr);
    for (const std::string &cb : ListItems(MSG_GET_CALLBACK_COUNT, MSG_GET_CALLBACKS, w)) {
      bool found = false;
      for (Cardinal i = 0; i < count; i++) found = found || cb == list[i].resource_name;
      EXPECT_TRUE(found) << cb;
    }
    XtFree(reinterpret_cast<char *>(list));
    FreeWidget(w);
  }
}

}  // namespace
