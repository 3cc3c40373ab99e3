#include "generator/gencmds.h"

#include "foundation/catalogue.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "foundation/texthelp.h"
#include "foundation/windows.h"
#include "generator/gensource.h"
#include "model/codewriter.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "shell/builder.h"

#include <Xm/Xm.h>
#include <string>

namespace {

void QuickHelp(long id) {
  if (Widget line = GetQuickHelpLine()) SetQuickHelpText(line, GetMessage(id));
}

void RuleLines(FILE *file) {
  const std::string stars(75, '*');
  for (int i = 0; i < 3; i++) WriteCode(file, " %s\n", stars.c_str());
}

void CallbackBoxes(FILE *file, WidRec *w) {
  for (; w; w = w->Next) {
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
    if (dlg->MenuBar) CallbackBoxes(file, dlg->MenuBar->Items);
    if (dlg->Popup) CallbackBoxes(file, dlg->Popup->Items);
    ContainerCallbackBoxes(file, dlg->Containers);
  }
  for (int i = 0; i < prj->FuncCount; i++) {
    const char *doku = prj->FuncDoku ? prj->FuncDoku[i] : nullptr;
    if (doku && *doku) WriteCode(file, "%s\n", doku);
  }
}

}  // namespace

void Gen_Doku(PrjRec *prj) {
  if (!prj) return;
  BusyCursorScope busy(GetMainWindow());
  QuickHelp(GEN_DOKUFILE);
  if (Widget main = GetMainWindow()) XmUpdateDisplay(main);
  std::string path =
      std::string(prj->ProDir ? prj->ProDir : "") + (prj->ProName ? prj->ProName : "") + ".doc";
  FILE *file = IsFileNameSafe(prj->ProName) ? fopen(path.c_str(), "w") : nullptr;
  if (!file) {
    PrintError("gen_doku", "Gen_Doku", "Error: can't open file");
    return;
  }
  {
    CallbackIndexScope index;
    WriteDocument(file, prj);
  }
  const bool failed = ferror(file) != 0;
  if (fclose(file) != 0 || failed) {
    PrintError("gen_doku", "Gen_Doku", "Error: can't write file");
    QuickHelp(GEN_WRITE_ERROR);
    return;
  }
  QuickHelp(GEN_DOKU_OK);
}
