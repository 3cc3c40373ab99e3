/*
 * Writes the project's documentation as plain text: a title page, a block for each dialog, the
 * callback boxes, then the texts of the project's functions. Gen_Doku opens the file through a
 * UserFileWriter, lets WriteDocument fill its stream and then commits it. Progress and outcome
 * appear in the quick-help line, and a failure also in an error box.
 */
#include "generator/gencmds.h"

#include "foundation/catalogue.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "foundation/texthelp.h"
#include "foundation/userfile.h"
#include "foundation/windows.h"
#include "generator/gensource.h"
#include "model/codewriter.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "shell/builder.h"

#include <Xm/Xm.h>
#include <cerrno>
#include <string>

namespace {

void QuickHelp(long id) {
  // Does nothing while the builder has no quick-help line.
  if (Widget line = GetQuickHelpLine()) SetQuickHelpText(line, GetMessage(id));
}

/* The quick-help line and a box say why the document was not written. */
void NotWritten(const UserFileWriter &doc, long status) {
  QuickHelp(status);
  if (Widget main = GetMainWindow())
    ErrorTextBox(main, doc.FailureText(FILE_CANT_OPEN, GEN_WRITE_ERROR).c_str());
}

void RuleLines(FILE *file) {
  const std::string stars(75, '*');
  for (int i = 0; i < 3; i++) WriteCode(file, " %s\n", stars.c_str());
}

void CallbackBoxes(FILE *file, WidRec *w) {
  for (; w; w = w->Next) {
    // All callbacks of a widget come before those of its children, and these before the next
    // sibling's.
    for (CbRec *cb = w->Callbacks; cb; cb = cb->Next) GenCallbackDokuBox(file, cb, w);
    CallbackBoxes(file, w->Children);
  }
}

/* Per container its widget list, then its sub-containers; the containers'
   own and frame widgets are not documented. */
void ContainerCallbackBoxes(FILE *file, CtRec *ct) {
  for (; ct; ct = ct->Next) {
    CallbackBoxes(file, ct->Widgets);
    ContainerCallbackBoxes(file, ct->Subs);
  }
}

void WriteDocument(FILE *file, PrjRec *prj) {
  // With the FF option a form feed ends the title page and each dialog's block, so that they print
  // on separate pages; otherwise an empty line does.
  const char *blockEnd = prj->Options && prj->Options->FF ? "\f" : "\n";
  WriteCode(file, "%s-  1  -\n\n", std::string(69, ' ').c_str());
  RuleLines(file);
  WriteCode(file, "\n %s, the X11/Motif application builder of the Quon developers\n\n\n",
            QUON_VERSION_TEXT);
  auto text = [](const char *s) { return s ? s : ""; };
  WriteCode(file, " %s:\t\t%s\n\n\n", GetMessage(GEN_PROJECT), text(prj->ProName));
  WriteCode(file, " %s:\t\t%s\n\n", GetMessage(GEN_DOKU), text(prj->Docu));
  WriteCode(file, " %s:\t\t%s\n\n", GetMessage(GEN_DESIGNER), text(prj->Designer));
  WriteCode(file, " %s:\t\t\t%s\n\n\n", GetMessage(GEN_DATE), GetDateString());
  RuleLines(file);
  WriteCode(file, "%s", blockEnd);

  // Linked dialogs are not left out here, unlike in the source generation. The descriptions of all
  // dialogs come first; their callbacks follow in a second pass.
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next) {
    if (dlg->Doku && *dlg->Doku) {
      WriteCode(file, "%s\n", dlg->Doku);
    } else {
      std::string name = std::string(text(dlg->Name)) + "_Create";
      GenFunctionBox(file, name.c_str(), "Widget parent", "Widget main");
    }
    WriteCode(file, "%s", blockEnd);
  }
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next) {
    // Within a dialog the menu bar and popup come before the containers.
    if (dlg->MenuBar) CallbackBoxes(file, dlg->MenuBar->Items);
    if (dlg->Popup) CallbackBoxes(file, dlg->Popup->Items);
    ContainerCallbackBoxes(file, dlg->Containers);
  }
  for (int i = 0; i < prj->FuncCount; i++) {
    // The whole table or single entries may be missing; such functions are passed over.
    const char *doku = prj->FuncDoku ? prj->FuncDoku[i] : nullptr;
    if (doku && *doku) WriteCode(file, "%s\n", doku);
  }
}

}  // namespace

void Gen_Doku(PrjRec *prj) {
  if (!prj) return;
  BusyCursorScope busy(GetMainWindow());
  QuickHelp(GEN_DOKUFILE);
  // Redraws at once, because no events are handled while the document is being written and the
  // message would otherwise appear too late.
  if (Widget main = GetMainWindow()) XmUpdateDisplay(main);
  // No separator is inserted, so ProDir has to end in a slash: "/prj/" and "demo" give
  // "/prj/demo.doc".
  std::string path =
      std::string(prj->ProDir ? prj->ProDir : "") + (prj->ProName ? prj->ProName : "") + ".doc";
  /* The document replaces the previous one only once all of it is on the
     disk; a program name that leads out of the project directory is
     refused like a file that cannot be opened. */
  UserFileWriter doc(path, IsFileNameSafe(prj->ProName));
  if (!doc.Stream()) {
    // Set directly before PrintError, so that errno holds the writer's own error and not what a
    // call in between left there.
    errno = doc.Error();
    PrintError("gen_doku", "Gen_Doku", "Error: can't open file");
    NotWritten(doc, FILE_CANT_OPEN);
    return;
  }
  {
    // The braces limit the index to the writing and end it before the commit.
    CallbackIndexScope index;
    WriteDocument(doc.Stream(), prj);
  }
  if (!doc.Commit()) {
    errno = doc.Error();
    PrintError("gen_doku", "Gen_Doku", "Error: can't write file");
    NotWritten(doc, GEN_WRITE_ERROR);
    return;
  }
  QuickHelp(GEN_DOKU_OK);
}
