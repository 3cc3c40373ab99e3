/*
 * Searches and replaces text in an editor, and walks the texts of a project with the same editor
 * search. SrFindNext works from the editor's position and current text; ReplaceOn acts on the
 * selected match and then calls it. In a project search the workbench record holds the phase, the
 * index and the next-part flags, so SrProjectSearch can return while an editor waits and resume at
 * the next call. Visit opens an editor on a matching text, and SrEditorDone leads from its end
 * back into the walk. After SrFindNext has returned 0 the editor record may be gone.
 */
#include "designer/search.h"

#include "designer/editor.h"
#include "editors/editkit.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "shell/mainwindow.h"
#include "shell/searchdlg.h"
#include "shell/workbench.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads the widget record itself, so the pointer has to be null or still allocated; a widget
// already marked for destruction counts as gone.
bool Alive(Widget w) { return w && !w->core.being_destroyed; }

bool Toggle(const EditorRec *ed, int which) {
  Widget t = ed->toggles[which];
  return Alive(t) && XmToggleButtonGetState(t);
}

std::string Upper(const char *text) {
  std::string s = text ? text : "";
  // toupper is undefined for negative values, which a plain char can have, hence the cast. The
  // length stays the same, so offsets found in the upper-case copy fit the original.
  for (char &c : s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return s;
}

/* Whether the text begins with the pattern, compared as a search does. */
bool BeginsWith(const std::string &text, const std::string &pattern, bool exact) {
  if (pattern.empty() || text.size() < pattern.size()) return false;
  if (exact) return text.compare(0, pattern.size(), pattern) == 0;
  return Upper(text.substr(0, pattern.size()).c_str()) == Upper(pattern.c_str());
}

void ShowDialog(Widget dialog, bool raise) {
  if (!Alive(dialog) || !XtIsRealized(dialog)) return;
  XtMapWidget(dialog);
  if (raise) XRaiseWindow(XtDisplay(dialog), XtWindow(dialog));
}

void HideDialog(Widget dialog) {
  if (Alive(dialog) && XtIsRealized(dialog)) XtUnmapWidget(dialog);
}

void CloseBox(EditorRec *ed) {
  Widget box = ed->continueBox;
  ed->continueBox = nullptr;
  if (Alive(box)) XtDestroyWidget(box);
}

/* The open workbench when the editor belongs to its project search. */
WorkbenchRec *SearchOf(const EditorRec *ed) {
  // The editor's workbench pointer is only compared, never followed, because that workbench may
  // have been closed since.
  WorkbenchRec *wb = WorkbenchGet();
  return ed && ed->projectSearch && wb && ed->workbench == wb ? wb : nullptr;
}

void SelectRange(EditorRec *ed, int start, int length) {
  Widget text = ed->text;
  if (!Alive(text)) return;
  XmTextPosition from = start, to = start + length;
  XmTextSetSelection(text, from, to, CurrentTime);
  // X events still queued are handled here, after which the widget may be gone or the selection
  // lost, so both are checked again below.
  XtAppContext app = XtWidgetToApplicationContext(text);
  while (XtAppPending(app) & XtIMXEvent) XtAppProcessEvent(app, XtIMXEvent);
  if (!Alive(text)) return;
  XmTextPosition l = 0, r = 0;
  if (!XmTextGetSelectionPosition(text, &l, &r) || l != from || r != to)
    XmTextSetSelection(text, from, to, CurrentTime);
  XmTextSetInsertionPosition(text, from);
}

std::string EditorText(EditorRec *ed) {
  if (!Alive(ed->text)) return std::string();
  char *t = XmTextGetString(ed->text);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

/* Replaces (or with `replace` false only leaves) the selected match. */
bool TakeSelection(EditorRec *ed, bool replace) {
  std::string pattern = EdFieldText(ed->searchField);
  // False only for an empty search text or a dead text widget. Without a fitting selection nothing
  // is changed, but the result is true and the caller searches on.
  if (pattern.empty() || !Alive(ed->text)) return false;
  std::string with = EdFieldText(ed->replaceField);
  XmTextPosition l = 0, r = 0;
  char *sel = XmTextGetSelection(ed->text);
  std::string selected = sel ? sel : "";
  XtFree(sel);
  if (XmTextGetSelectionPosition(ed->text, &l, &r) &&
      BeginsWith(selected, pattern, Toggle(ed, SR_CASE))) {
    XmTextClearSelection(ed->text, CurrentTime);
    int start = static_cast<int>(l);
    if (replace) {
      XmTextReplace(ed->text, l, r, const_cast<char *>(with.c_str()));
      // The position is put on the last inserted character, as SrFindNext starts one behind it. A
      // match at 10 replaced by 3 characters gives 12, and the search goes on at 13, so the new
      // text is not searched again.
      if (!with.empty()) ed->position = start + static_cast<int>(with.size()) - 1;
      else ed->position = start;
    } else {
      ed->position = start + static_cast<int>(pattern.size()) - 1;
    }
    XmTextSetInsertionPosition(ed->text, ed->position);
  }
  return true;
}

/* Replaces matches while replace-all runs; stops when the text has none
   left (the editor may then be gone). */
void ReplaceOn(EditorRec *ed, bool replace) {
  for (;;) {
    if (!TakeSelection(ed, replace)) return;
    // On 0 the editor may have been destroyed, so the loop leaves without touching ed.
    if (!SrFindNext(ed)) return;
    if (!ed->replaceAll) return;
    // Only the first match can be left alone; while replace-all is set, every later one is
    // replaced.
    replace = true;
  }
}

/* Tests one text of the walk; a text that holds the search text gets its
   editor and the editor search. True when the walk now waits there (or
   went on from there). */
bool Visit(WorkbenchRec *wb, const char *text, EditorRec *open, const char *name, WidRec *owner,
           int kind, int context) {
  EditorRec *carrier = wb->searchCarrier;
  std::string pattern = EdFieldText(carrier->searchField);
  // The stored text is tested first, so no editor window opens for a text without a match. A null
  // text gives -1 here.
  if (SrMatch(text, pattern.c_str(), 0, Toggle(carrier, SR_CASE)) < 0) return false;
  EditorRec *ed = open && EditRaise(open) ? open : nullptr;
  if (!ed) ed = EditCreate(GetMainWindow(), name, owner, kind, 0, context);
  if (!ed) return false;
  ed->openedBy = EDIT_OPENED_BY_SEARCH;
  ed->projectSearch = 1;
  ed->workbench = wb;
  ed->noSelect = 0;
  // Hands the editor the dialog's fields and the carrier's replace-all flag, by which a
  // replace-all spreads from text to text.
  SrCopyOptions(carrier, ed);
  wb->searchEditor = ed;
  SrSearchInEditor(ed);
  return true;
}

void SetElement(WorkbenchRec *wb, const char *name) {
  DBG_REPLACE(&wb->searchElement, name ? name : "");
}

void ForgetElement(WorkbenchRec *wb) {
  DBG_FREE(wb->searchElement);
  wb->searchElement = nullptr;
}

}  // namespace

int SrMatch(const char *text, const char *pattern, int from, int exact) {
  if (!text || !pattern || !*text || !*pattern || from < 0) return -1;
  if (static_cast<size_t>(from) > strlen(text)) return -1;
  if (exact) {
    const char *hit = strstr(text + from, pattern);
    return hit ? static_cast<int>(hit - text) : -1;
  }
  std::string t = Upper(text), p = Upper(pattern);
  size_t hit = t.find(p, static_cast<size_t>(from));
  return hit == std::string::npos ? -1 : static_cast<int>(hit);
}

void SrCopyOptions(const EditorRec *from, EditorRec *to) {
  if (!from || !to) return;
  to->searchDialog = from->searchDialog;
  to->searchField = from->searchField;
  to->replaceField = from->replaceField;
  for (int i = 0; i < EDIT_SEARCH_TOGGLES; i++) to->toggles[i] = from->toggles[i];
  to->replaceAll = from->replaceAll;
}

void SrSearchInEditor(EditorRec *ed) {
  if (!ed) return;
  if (!ed->projectSearch) {
    // A lone search starts without replace-all; a project search keeps the flag that Visit copied
    // in.
    ed->replaceAll = 0;
    if (Toggle(ed, SR_HIDE)) HideDialog(ed->searchDialog);
  }
  if (!ed->continueBox && !ed->replaceAll && Alive(ed->shell)) {
    if (Toggle(ed, SR_SEARCH_ONLY)) SearchContinue_Create(ed->shell, ed);
    else ReplaceContinue_Create(ed->shell, ed);
  }
  // Without the new-search toggle a lone search resumes behind the last position; -1 makes
  // SrFindNext start at offset 0.
  if (Toggle(ed, SR_NEW_SEARCH) || ed->projectSearch) ed->position = -1;
  bool project = ed->projectSearch;
  // The result is tested first, since ed may be gone after a miss. On a hit, a replace-all that
  // came over from an earlier text goes on without a button.
  if (SrFindNext(ed) && project && ed->replaceAll) SrReplace(ed);
}

int SrFindNext(EditorRec *ed) {
  if (!ed) return 0;
  // A known position has already been handled, so 4 continues at 5; a negative one starts at 0, or
  // a match at the very start would be missed.
  int from = ed->position + 1;
  if (ed->position < 0) {
    from = 0;
    ed->position = 0;
  }
  std::string pattern = EdFieldText(ed->searchField);
  std::string text = EditorText(ed);
  int hit = SrMatch(text.c_str(), pattern.c_str(), from, Toggle(ed, SR_CASE));
  if (hit >= 0) {
    ed->position = hit;
    if (!ed->noSelect) SelectRange(ed, hit, static_cast<int>(pattern.size()));
    return 1;
  }
  if (ed->projectSearch) SrEditorDone(ed);
  else SrSearchEnd(ed);
  return 0;
}

void SrReplace(EditorRec *ed) {
  if (ed) ReplaceOn(ed, true);
}

void SrSkip(EditorRec *ed) {
  if (ed) ReplaceOn(ed, false);
}

void SrReplaceAll(EditorRec *ed) {
  if (!ed) return;
  ed->replaceAll = 1;
  // The carrier gets the flag too, since the editors of later texts copy their options from it.
  if (WorkbenchRec *wb = SearchOf(ed))
    if (wb->searchCarrier) wb->searchCarrier->replaceAll = 1;
  SrReplace(ed);
}

void SrSearchEnd(EditorRec *ed) {
  if (!ed) return;
  // Workbench and dialog are fetched now because ed is not to be read after EditDestroy.
  WorkbenchRec *wb = SearchOf(ed);
  Widget dialog = ed->searchDialog;
  if (!ed->projectSearch) ed->replaceAll = 0;
  CloseBox(ed);
  if (ed->openedBy == EDIT_OPENED_BY_SEARCH && ed->shell) {
    if (wb && wb->searchEditor == ed) wb->searchEditor = nullptr;
    EditDestroy(ed);
  }
  ShowDialog(dialog, false);
  if (wb) {
    wb->searchPhase = -1;
    ForgetElement(wb);
  }
}

void SrEditorDone(EditorRec *ed) {
  WorkbenchRec *wb = SearchOf(ed);
  if (!wb) return;
  CloseBox(ed);
  // Cleared before EditDestroy: SrEditorGone, called when an editor goes, would otherwise take
  // this for the end of the walk and forget its state.
  if (wb->searchEditor == ed) wb->searchEditor = nullptr;
  if (ed->openedBy == EDIT_OPENED_BY_SEARCH) {
    EditSaveText(ed);
    EditDestroy(ed);
  }
  SrProjectSearch(wb);
}

void SrProjectSearchEnd(WorkbenchRec *wb) {
  if (!wb) return;
  if (wb->searchEditor) SrSearchEnd(wb->searchEditor);
  wb->searchEditor = nullptr;
  if (wb->searchPhase > 0) wb->searchPhase = -1;
  ForgetElement(wb);
}

void SrEditorGone(EditorRec *ed) {
  if (!ed) return;
  CloseBox(ed);
  WorkbenchRec *wb = WorkbenchGet();
  // Still being the walk's editor means that neither SrEditorDone nor SrSearchEnd let it go first,
  // so the walk ends here.
  if (wb && wb->searchEditor == ed) {
    wb->searchEditor = nullptr;
    if (wb->searchCarrier) ShowDialog(wb->searchCarrier->searchDialog, false);
    wb->searchPhase = -1;
    ForgetElement(wb);
  }
}

void SrProjectSearch(WorkbenchRec *wb) {
  if (!wb || wb != WorkbenchGet() || !wb->searchCarrier) return;
  EditorRec *carrier = wb->searchCarrier;
  PrjRec *prj = wb->project;
  if (!prj || prj != GetCurrentProject()) {
    // Phase 5 only ends the walk and does not touch the project, which may be null or another one
    // now.
    wb->searchPhase = 5;
  }
  Widget main = GetMainWindow();
  (void)main;
  // Phases: 0 sets up, 1 header, 2 functions, 3 callbacks, 4 dialogs, anything else ends. State is
  // written before each Visit, since Visit can run this function again from inside; a true result
  // therefore means leave at once.
  for (;;) {
    switch (wb->searchPhase) {
      case 0:
        if (Toggle(carrier, SR_HIDE)) HideDialog(carrier->searchDialog);
        wb->searchPhase = 1;
        wb->searchIndex = -1;
        wb->searchDocNext = 0;
        wb->searchFinitNext = 0;
        ForgetElement(wb);
        break;
      case 1:
        // A replace-all of an earlier walk must not carry over into this one.
        carrier->replaceAll = 0;
        wb->searchPhase = 2;
        wb->searchIndex = -1;
        if (Visit(wb, prj->Header, prj->HeaderEd, GetMessage(DIALOG_GLOBAL), nullptr, EDIT_HEADER,
                  EDIT_CONTEXT_MAIN))
          return;
        break;
      case 2: {
        int i = wb->searchIndex;
        // Each function takes two steps under one index, code and then documentation; the flag
        // tells which is due.
        if (wb->searchDocNext) {
          wb->searchDocNext = 0;
          if (Toggle(carrier, SR_DOKU) && i >= 0 && i < prj->FuncCount && wb->searchElement) {
            std::string name = wb->searchElement;
            if (Visit(wb, prj->FuncDoku ? prj->FuncDoku[i] : nullptr,
                      prj->FuncDokuEd ? prj->FuncDokuEd[i] : nullptr, name.c_str(), nullptr,
                      EDIT_FUNCTION_DOKU, EDIT_CONTEXT_MAIN))
              return;
            break;
          }
        }
        i++;
        if (i >= prj->FuncCount) {
          ForgetElement(wb);
          wb->searchPhase = 3;
          wb->searchIndex = -1;
          break;
        }
        wb->searchIndex = i;
        const std::string name = FunctionListName(prj->FuncCode ? prj->FuncCode[i] : nullptr);
        SetElement(wb, name.c_str());
        wb->searchDocNext = 1;
        if (!name.empty() &&
            Visit(wb, prj->FuncCode[i], prj->FuncCodeEd ? prj->FuncCodeEd[i] : nullptr,
                  name.c_str(), nullptr, EDIT_FUNCTION, EDIT_CONTEXT_MAIN))
          return;
        break;
      }
      case 3: {
        std::vector<CbRec *> cbs;
        std::vector<WidRec *> owners;
        // The list is collected afresh at every step and only the index is kept, so no record
        // pointer is held while the user edits.
        WorkbenchCollectCallbacks(prj, &cbs, &owners);
        int i = wb->searchIndex;
        if (wb->searchDocNext) {
          wb->searchDocNext = 0;
          if (Toggle(carrier, SR_DOKU) && i >= 0 && i < static_cast<int>(cbs.size())) {
            CbRec *cb = cbs[i];
            if (Visit(wb, cb->Doku, cb->DokuEd, cb->Name, owners[i], EDIT_CALLBACK_DOKU,
                      EDIT_CONTEXT_MAIN))
              return;
            break;
          }
        }
        i++;
        if (i >= static_cast<int>(cbs.size())) {
          wb->searchPhase = 4;
          wb->searchIndex = -1;
          wb->searchFinitNext = 0;
          break;
        }
        wb->searchIndex = i;
        CbRec *cb = cbs[i];
        SetElement(wb, cb->Name);
        wb->searchDocNext = 1;
        if (Visit(wb, cb->Code, cb->CodeEd, cb->Name, owners[i], EDIT_CALLBACK_NAMED,
                  EDIT_CONTEXT_SEARCH))
          return;
        break;
      }
      case 4: {
        if (!Toggle(carrier, SR_DIALOGS)) {
          wb->searchPhase = 5;
          break;
        }
        std::vector<DlgRec *> dialogs;
        for (DlgRec *d = prj->Dialogs; d; d = d->Next) dialogs.push_back(d);
        int i = wb->searchIndex;
        DlgRec *d = i >= 0 && i < static_cast<int>(dialogs.size()) ? dialogs[i] : nullptr;
        // A dialog takes up to three steps under one index: Init, Finit, documentation. With the
        // documentation toggle off this falls through to the next dialog, as the Finit flag is
        // already down.
        if (wb->searchDocNext) {
          wb->searchDocNext = 0;
          if (Toggle(carrier, SR_DOKU) && d) {
            if (Visit(wb, d->Doku, d->DokuEd, d->Name, nullptr, EDIT_DIALOG_DOKU,
                      EDIT_CONTEXT_MAIN))
              return;
            break;
          }
        }
        if (wb->searchFinitNext && d) {
          wb->searchFinitNext = 0;
          wb->searchDocNext = 1;
          if (Visit(wb, d->Finit, d->FinitEd, d->Name, nullptr, EDIT_FINIT, EDIT_CONTEXT_MAIN))
            return;
          break;
        }
        i++;
        if (i >= static_cast<int>(dialogs.size())) {
          wb->searchPhase = 5;
          break;
        }
        wb->searchIndex = i;
        d = dialogs[i];
        SetElement(wb, d->Name);
        wb->searchFinitNext = 1;
        if (Visit(wb, d->Init, d->InitEd, d->Name, nullptr, EDIT_INIT, EDIT_CONTEXT_MAIN)) return;
        break;
      }
      // Also taken for -1, which an ended search leaves behind. Phase 0 makes the next call start
      // a new walk.
      default:
        ShowDialog(carrier->searchDialog, true);
        wb->searchPhase = 0;
        wb->searchEditor = nullptr;
        ForgetElement(wb);
        return;
    }
  }
}
