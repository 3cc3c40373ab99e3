// The project of a generated-program test: ANSI C, English texts, the given
// application resource name; it is the current project while the test runs
// and is freed afterwards with its locks.
#ifndef QUON_TESTS_TYPES_PROGRAMFIXTURE_H
#define QUON_TESTS_TYPES_PROGRAMFIXTURE_H

#include <gtest/gtest.h>

#include "foundation/catalogue.h"
#include "generator/buildrun.h"
#include "generator/gensource.h"
#include "generator/makefile.h"
#include "model/codewriter.h"
#include "model/destroy.h"
#include "model/project.h"
#include "model/saveload.h"
#include "foundation/dbg.h"
#include "model/tree_builder.h"
#include "support/files.h"
#include "support/install.h"
#include "types/classmessage.h"
#include "types/payload.h"
#include "types/static.h"
#include "types/table.h"

#include <string>
#include <vector>

namespace quontest {

// On top of the fixture `Base` (a test that needs a display of its own
// passes quontest::XTest).
template <class Base = ::testing::Test>
class ProgramFixtureOn : public Base {
 protected:
  explicit ProgramFixtureOn(const char *resName) : resName_(resName) {}
  void SetUp() override {
    Base::SetUp();
    SetLanguage(0);
    prj = treetest::Prj();
    prj->Options->Lan = LAN_ANSI_C;
    prj->ProResName = treetest::S(resName_);
    saved_ = GetCurrentProject();
    SetCurrentProject(prj);
    SetCodeLine(1);
  }
  void TearDown() override {
    SetCurrentProject(saved_);
    FreeProject(prj);
    ReleaseProjectLocks();
    Base::TearDown();
  }
  // The project generated as the program `name` into the folder `dir`,
  // with the Makefile of the installed template and the widgets'
  // libraries, and built there with make, the generated source held to no
  // warnings.
  void BuildProgram(const std::string &dir, const char *name) {
    prj->ProDir = treetest::S((dir + "/").c_str());
    prj->ProName = treetest::S(name);
    ASSERT_EQ(1, GenerateProject(0));
    {
      EnvOverride quon("QUON", InstallTree());
      ASSERT_EQ(1, GenerateMakefile(prj));
      GenPrjAddWidgetLibraries((dir + "/Makefile").c_str(), prj);
    }
    std::string out;
    ASSERT_EQ(0, BuildWithMake(dir, &out, "-Wall -Werror"))
        << out << "\n"
        << ReadText(dir + "/" + name + ".c");
  }
  PrjRec *prj = nullptr;

 private:
  const char *resName_;
  PrjRec *saved_ = nullptr;
};

class ProgramFixture : public ProgramFixtureOn<> {
 protected:
  using ProgramFixtureOn::ProgramFixtureOn;
};

// The main dialog "MainDlg" of the project, of that size, on the static
// form "form" (a designed dialog's form), which is its container.
inline DlgRec *ProgramDialog(PrjRec *prj, int width, int height) {
  DlgRec *dlg = treetest::Append(&prj->Dialogs, treetest::Dlg("MainDlg"));
  dlg->Main = 1;
  dlg->Width = width;
  dlg->Height = height;
  CtRec *form = treetest::Ct("form", WT_STATIC, 0, 0, width, height);
  form->Self->Active = 1;
  SetPayloadInt(form->Self, 0, 10);
  dlg->Containers = form;
  return dlg;
}

// A new record of the type in the form of a designed dialog, at the
// edges; `id` names it and its resources.
inline WidRec *ProgramWidget(CtRec *form, const char *id, int typ, int left, int top, int right,
                             int bottom) {
  WidRec *w = treetest::Put(form, treetest::W(id, typ));
  ClassMessage(MSG_NEW, nullptr, w, nullptr);
  DBG_REPLACE(&w->ResName, id);
  w->Left = left;
  w->Top = top;
  w->Right = right;
  w->Bottom = bottom;
  return w;
}

// A push button of a program that shows a picture: compiled in
// ("Include") or loaded when needed.
struct PictureButton {
  const char *id;
  std::string file;
  bool include;
};

// The buttons, one under another in the main dialog, and its finalisation
// code, which prints for each whether it shows its picture ("<id> picture")
// or its label ("<id> text") and ends the program; the project generates a
// main program with the Xpm and runtime libraries.
inline void PictureButtonsProgram(PrjRec *prj, DlgRec *dlg, const std::vector<PictureButton> &buttons) {
  int y = 10;
  std::string finit = "  {\n    unsigned char type;\n";
  for (const PictureButton &b : buttons) {
    WidRec *w = ProgramWidget(dlg->Containers, b.id, WT_PUSH, 10, y, 100, y + 30);
    y += 40;
    SetPayloadText(w, PUSH_PIXNAME_WORD, treetest::S(b.file.c_str()));
    SetPayloadInt(w, PUSH_INCL_WORD, b.include ? 1 : 0);
    finit += std::string("    XtVaGetValues(") + b.id + ", XmNlabelType, &type, NULL);\n" +
             "    printf(\"" + b.id + " %s\\n\", type == XmPIXMAP ? \"picture\" : \"text\");\n";
  }
  finit += "    fflush(stdout);\n    exit(0);\n  }\n";
  dlg->Finit = treetest::S(finit.c_str());
  prj->Options->GenMain = 1;
  prj->Options->GenXm = 1;
  prj->Options->GenXpm = 1;
  prj->Options->UseLXquon = 1;
  prj->Header = treetest::S("#include <stdio.h>\n#include <stdlib.h>\n");
}

// A cell of the designed tables: changeable, left-aligned, margin 4, all
// four borders; the text (none for null) in the font of the tag, when
// there is one.
inline XsCellDataList ProgramCell(int row, int column, const char *text,
                                  const char *tag = nullptr) {
  XsCellDataList c = DBG_NEW(XsCellData);
  c->row = row;
  c->column = column;
  c->changeable = 1;
  c->alignment = 1;
  c->margin_width = 4;
  c->bordermask = 15;
  if (tag) c->tag = DBG_STRDUP(tag);
  if (text)
    c->text = XmStringCreateLtoR(const_cast<char *>(text),
                                 const_cast<char *>(tag ? tag : XmFONTLIST_DEFAULT_TAG));
  return c;
}

// The table "grid" of 8 rows and 5 columns at the edges in the form, with
// two cells (one of two lines, one right-aligned) and a row height of 44
// for row 1.
inline WidRec *PutProgramTable(CtRec *form, int left, int top, int right, int bottom) {
  WidRec *w = treetest::Put(form, treetest::W("grid", WT_TABLE));
  ClassMessage(MSG_NEW, nullptr, w, nullptr);
  DBG_REPLACE(&w->ResName, "grid");
  w->Left = left;
  w->Top = top;
  w->Right = right;
  w->Bottom = bottom;
  SetPayloadInt(w, TABLE_ROWS_WORD, 8);
  SetPayloadInt(w, TABLE_COLUMNS_WORD, 5);
  XsCellDataList first = ProgramCell(1, 1, "Name\nfirst");
  first->next = ProgramCell(2, 3, "Value \"v\"");
  first->next->alignment = 2;
  TableSetCells(w, first);
  auto *rows = static_cast<XsRowColGeoList *>(DbgMalloc(2 * sizeof(XsRowColGeoList), "test", 0));
  rows[0] = DBG_NEW(XsRowColGeo);
  rows[0]->number = 1;
  rows[0]->dimension = 44;
  rows[1] = nullptr;
  TableSetRowGeometry(w, rows);
  return w;
}

// What a finalisation block prints of that table: its name, class, rows,
// columns and border type, then each cell's place, alignment and text.
inline const char *ProgramTablePrint(void) {
  return "    {\n"
         "      int rows, cols, border, r, c;\n"
         "      XsCellDataList cell;\n"
         "      XtVaGetValues(grid, XsNrowNumber, &rows, XsNcolumnNumber, &cols,\n"
         "                    XsNcellBorderType, &border, NULL);\n"
         "      printf(\"%s %s %d %d %d\\n\", XtName(grid), XtClass(grid)->core_class.class_name,\n"
         "             rows, cols, border);\n"
         "      for (r = 1; r <= rows; r++)\n"
         "        for (c = 1; c <= cols; c++) {\n"
         "          cell = XsTableGetCell(grid, r, c);\n"
         "          if (!cell) continue;\n"
         "          printf(\"%d %d %d [%s]\\n\", r, c, cell->alignment,\n"
         "                 QStringGetText(cell->text));\n"
         "        }\n"
         "    }\n";
}

}  // namespace quontest

#endif
