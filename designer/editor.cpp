/*
 * Opens, fills, saves and closes the source-editor windows, most of which edit one text held in
 * the current project's records. FindSlot turns a kind and name into pointers to the record's
 * editor reference, geometry and text; ReadFile claims that reference while loading, and
 * SlotHolding finds it again by pointer when a rename has made the name useless. EditSaveText
 * copies the window's text into the record's buffer and from there into the project or the
 * Makefile, and the save commands first pass EditCheckSyntax. EditDestroy is the normal end: it
 * releases the reference, keeps the window's geometry and frees the record, while EditDiscard
 * leaves the project's reference to its caller. The change counter set by EditCreate decides
 * whether EditClose asks before closing.
 */
#include "designer/editor.h"

#include "designer/brackets.h"
#include "designer/editmenu.h"
#include "designer/search.h"
#include "designer/viscb.h"
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/menukit.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "foundation/replacefile.h"
#include "foundation/texthelp.h"
#include "foundation/uihelpers.h"
#include "foundation/windows.h"
#include "generator/gensource.h"
#include "generator/gencmds.h"
#include "generator/makefile.h"
#include "model/cbnames.h"
#include "generator/sourcefile.h"
#include "model/codewriter.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "model/undo.h"
#include "model/visitors.h"
#include "shell/cbheader.h"
#include "shell/dlgoptions.h"
#include "shell/funcstore.h"
#include "shell/helppages.h"
#include "shell/prjcmds.h"
#include "shell/queries.h"
#include "shell/services.h"
#include "shell/workbench.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <X11/Shell.h>
#include <Xm/Form.h>
#include <Xm/MwmUtil.h>
#include <Xm/RowColumn.h>
#include <Xm/Text.h>
#include <Xm/XQuon.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Ids start at 1 and rise by one for each record. FreeEditorRecord hands the id, not the pointer,
// to UndoDetachEditors.
static int g_next_editor_id = 1;

// Returns NULL when the allocation fails, and then no id is used up. Apart from the id the record
// is filled by the caller, as EditCreate does.
EditorRec *NewEditorRec(void) {
  EditorRec *ed = DBG_NEW(EditorRec);
  if (ed) ed->id = g_next_editor_id++;
  return ed;
}

namespace {

/* An all-zero geometry: none was stored. */
bool IsZeroGeom(const EdGeom &g) { return !g.x && !g.y && !g.width && !g.height; }

/* Where the text of an editor lives: the record's editor reference, the
   kept geometry and the text itself. */
struct Slot {
  // Stays null when nothing matched, so callers test this field (or text) before using the others.
  // It points at the reference inside the project's record, which is what lets ReadFile claim it
  // and EditDestroy clear it.
  EditorRec **editor = nullptr;
  EdGeom *geom = nullptr;
  // Points at the project's own string pointer, so a save can replace the string in place. The
  // string itself may be NULL or empty, which ReadFile takes as "nothing written yet".
  char **text = nullptr;
  // Set by FindSlot for the init, finit and dialog documentation kinds.
  DlgRec *dialog = nullptr;
  CbRec *callback = nullptr;
  // Index into the project's function arrays for the two function kinds, -1 otherwise. 0 is a
  // valid function, so test for negative values.
  int func = -1;
};

// Xt destroys in two phases: a widget marked being_destroyed still has its memory but is on its
// way out. The test reads the widget, so it helps during destruction but not with a pointer kept
// after the widget has been freed; that is why closing code sets the record's widget fields to
// null.
bool Alive(Widget w) { return w && !w->core.being_destroyed; }

/* The editor's window is up: its shell lives and its form is managed. */
bool IsShown(EditorRec *ed) {
  // A live shell is not enough: with its form unmanaged or not found the editor counts as hidden,
  // and ReadFile then takes the text away from it.
  if (!ed || !Alive(ed->shell)) return false;
  Widget form = XtNameToWidget(ed->shell, "Form");
  return form && XtIsManaged(form);
}

// Joins the two parts without a separator, so the argument has to begin with '/', as the names
// from TemplateName do.
std::string InstallPath(const char *rest) { return std::string(GetInstallDir()) + rest; }

/* The record whose text the editor of this kind and name shows. */
Slot FindSlot(int kind, const char *name, WidRec *owner) {
  // Returns an empty slot without a project, for an unknown name, and for the Makefile, source and
  // scratch kinds, which have no record of their own. The pointers lead into the live project
  // data, so use them at once and look them up again after anything that may move or free the
  // record.
  Slot s;
  PrjRec *prj = GetCurrentProject();
  if (!prj) return s;
  switch (kind) {
    case EDIT_CALLBACK:
    case EDIT_CALLBACK_NAMED:
      // The code kinds look the callback up with its owning widget, whereas the documentation kind
      // below searches the whole project by name alone.
      s.callback = FindCallback(name, owner);
      if (s.callback) {
        s.editor = &s.callback->CodeEd;
        s.geom = &s.callback->CodeGeom;
        s.text = &s.callback->Code;
      }
      break;
    case EDIT_CALLBACK_DOKU:
      s.callback = name ? FindProjectCallback(prj, name) : nullptr;
      if (s.callback) {
        s.editor = &s.callback->DokuEd;
        s.geom = &s.callback->DokuGeom;
        s.text = &s.callback->Doku;
      }
      break;
    case EDIT_INIT:
    case EDIT_FINIT:
    case EDIT_DIALOG_DOKU:
      s.dialog = name ? FindDialog(name) : nullptr;
      if (s.dialog) {
        DlgRec *d = s.dialog;
        s.editor = kind == EDIT_INIT ? &d->InitEd : kind == EDIT_FINIT ? &d->FinitEd : &d->DokuEd;
        s.geom = kind == EDIT_INIT ? &d->InitGeom : kind == EDIT_FINIT ? &d->FinitGeom : &d->DokuGeom;
        s.text = kind == EDIT_INIT ? &d->Init : kind == EDIT_FINIT ? &d->Finit : &d->Doku;
      }
      break;
    case EDIT_HEADER:
      // Header, resources and fallbacks exist once per project, so the name is not looked at. This
      // lets EditOpenByName pass a window title in its place.
      s.editor = &prj->HeaderEd, s.geom = &prj->HeaderGeom, s.text = &prj->Header;
      break;
    case EDIT_RESOURCE:
      s.editor = &prj->ResContEd, s.geom = &prj->ResContGeom, s.text = &prj->ResCont;
      break;
    case EDIT_FALLBACK:
      s.editor = &prj->FbContEd, s.geom = &prj->FbContGeom, s.text = &prj->FbCont;
      break;
    case EDIT_FUNCTION:
    case EDIT_FUNCTION_DOKU: {
      int i = GetFuncNo(prj, name);
      // Both editor arrays must exist, whichever of the two is wanted; otherwise the slot stays
      // empty even for a known function.
      if (i < 0 || !prj->FuncCodeEd || !prj->FuncDokuEd) break;
      s.func = i;
      if (kind == EDIT_FUNCTION) {
        s.editor = &prj->FuncCodeEd[i], s.geom = &prj->FuncCodeGeom[i], s.text = &prj->FuncCode[i];
      } else {
        s.editor = &prj->FuncDokuEd[i], s.geom = &prj->FuncDokuGeom[i], s.text = &prj->FuncDoku[i];
      }
      break;
    }
    default:
      break;
  }
  return s;
}

/* Every editor reference of the project's callbacks below the widget. */
template <class F>
void EachWidgetCallback(WidRec *w, F &f) {
  // Walks siblings in the loop and children by recursion, so passing the first widget of a list
  // covers that list and everything beneath it. A null list ends at once.
  for (; w; w = w->Next) {
    for (CbRec *cb = w->Callbacks; cb; cb = cb->Next) f(cb);
    EachWidgetCallback(w->Children, f);
  }
}

// Visits a container's own callbacks, then those of its widgets, then its sub-containers, along
// the whole sibling list. The visitor is passed by reference, so what it gathers is shared by all
// levels.
template <class F>
void EachContainerCallback(CtRec *ct, F &f) {
  for (; ct; ct = ct->Next) {
    // A container may have no widget record of its own; its widgets and sub-containers are still
    // visited.
    if (ct->Self)
      for (CbRec *cb = ct->Self->Callbacks; cb; cb = cb->Next) f(cb);
    EachWidgetCallback(ct->Widgets, f);
    EachContainerCallback(ct->Subs, f);
  }
}

/* The record that holds this editor, found by reference: names may have
   changed since the editor opened. */
Slot SlotHolding(EditorRec *ed) {
  // The lookup by name is the short way and is believed only if the slot really refers to this
  // editor. After a rename the old name may lead nowhere, or to another record, and then the
  // project is searched.
  Slot s = FindSlot(ed->kind, ed->name, ed->owner);
  if (s.editor && *s.editor == ed) return s;
  Slot found;
  PrjRec *prj = GetCurrentProject();
  if (!prj) return found;
  // Keeps the first match and fills only the editor, geometry, text and callback. The dialog and
  // function index of a slot found this way stay at null and -1, so callers must not rely on them.
  auto check = [&found, ed](EditorRec **e, EdGeom *g, char **t, CbRec *cb = nullptr) {
    if (!found.editor && *e == ed) found.editor = e, found.geom = g, found.text = t, found.callback = cb;
  };
  check(&prj->HeaderEd, &prj->HeaderGeom, &prj->Header);
  check(&prj->ResContEd, &prj->ResContGeom, &prj->ResCont);
  check(&prj->FbContEd, &prj->FbContGeom, &prj->FbCont);
  for (int i = 0; i < prj->FuncCount; i++) {
    // The editor arrays are tested separately here, since this search can use one of them without
    // the other.
    if (prj->FuncCodeEd) check(&prj->FuncCodeEd[i], &prj->FuncCodeGeom[i], &prj->FuncCode[i]);
    if (prj->FuncDokuEd) check(&prj->FuncDokuEd[i], &prj->FuncDokuGeom[i], &prj->FuncDoku[i]);
  }
  auto cbCheck = [&check](CbRec *cb) {
    check(&cb->CodeEd, &cb->CodeGeom, &cb->Code, cb);
    check(&cb->DokuEd, &cb->DokuGeom, &cb->Doku, cb);
  };
  for (DlgRec *d = prj->Dialogs; d; d = d->Next) {
    check(&d->InitEd, &d->InitGeom, &d->Init);
    check(&d->FinitEd, &d->FinitGeom, &d->Finit);
    check(&d->DokuEd, &d->DokuGeom, &d->Doku);
    EachContainerCallback(d->Containers, cbCheck);
    // The items of the menu bar and the popup hang on the dialog itself, outside its container
    // list, so they need a walk of their own.
    if (d->MenuBar) EachWidgetCallback(d->MenuBar->Items, cbCheck);
    if (d->Popup) EachWidgetCallback(d->Popup->Items, cbCheck);
  }
  return found;
}

/* The question went: the next close request asks again. */
void QuestionGoneCb(Widget box, XtPointer client, XtPointer) {
  auto *ed = static_cast<EditorRec *>(client);
  // EditClose may have put a newer box in this field by the time an older one dies, so only the
  // box that is still noted is cleared.
  if (ed->question == box) ed->question = nullptr;
}

// The common end of EditDestroy and ShellDestroyedCb, which have already set the shell and text
// fields to null and cleared the project's reference. Other holders of the record (search,
// question box, undo) are detached before the memory is freed, or they would keep a dangling
// pointer.
void FreeEditorRecord(EditorRec *ed) {
  if (!ed) return;
  SrEditorGone(ed);
  /* The question goes with the window, maybe after the record. */
  if (ed->question) XtRemoveCallback(ed->question, XmNdestroyCallback, QuestionGoneCb, ed);
  if (PrjRec *prj = GetCurrentProject()) UndoDetachEditors(prj, ed->id);
  DbgFree(ed->name, __FILE__, __LINE__);
  DbgFree(ed->buffer, __FILE__, __LINE__);
  DbgFree(ed, __FILE__, __LINE__);
}

// The result is a fresh copy in either case, so the caller frees it without asking where it came
// from.
char *CallbackDataType(CbRec *cb) {
  if (cb && QStringNonEmpty(cb->Type)) return DBG_STRDUP(cb->Type);
  return DBG_STRDUP("XtPointer");
}

// The structure type depends on the type of the owning widget; an editor opened without an owner
// gets the general XmAnyCallbackStruct. The caller frees the result.
char *CallbackStructType(EditorRec *ed, CbRec *cb) {
  char *cbs = ed->owner ? GenCallbackStructType(ed->owner->Typ, cb) : nullptr;
  return cbs ? cbs : DBG_STRDUP("XmAnyCallbackStruct");
}

/* The placeholders of a documentation template filled in. */
char *FillPlaceholders(const char *text, const char *n, const char *i, const char *r) {
  char *date = DBG_STRDUP(GetDateString());
  const char *patterns[] = {"%N", "%I", "%R", "%T", nullptr};
  const char *values[] = {n, i, r, date};
  char *out = ReplacePatterns(text, patterns, values);
  DbgFree(date, __FILE__, __LINE__);
  return out ? out : DBG_STRDUP(text ? text : "");
}

/* Puts the text into the window without taking it as the user's change. */
void ShowText(EditorRec *ed, const char *text) {
  // The buffer gets the same text as the window, so EditHasChanges finds no difference for a
  // skeleton that was merely offered. ReadFile returns 0 after this call, which keeps EditCreate
  // from setting the text a second time.
  DBG_REPLACE(&ed->buffer, text);
  if (Alive(ed->text)) XmTextSetString(ed->text, const_cast<char *>(text ? text : ""));
}

// Paths are relative to the install directory. Callback and function code have no template, as
// ReadFile builds their skeletons itself.
const char *TemplateName(int kind) {
  switch (kind) {
    case EDIT_CALLBACK_DOKU: return "/data/templates/callback.Doku";
    case EDIT_INIT: return "/data/templates/Init.Init";
    case EDIT_FINIT: return "/data/templates/Finit.Finit";
    case EDIT_HEADER: return "/data/templates/Header.Head";
    case EDIT_FUNCTION_DOKU: return "/data/templates/func.Doku";
    case EDIT_DIALOG_DOKU: return "/data/templates/dialog.Doku";
    case EDIT_RESOURCE: return "/data/templates/Resource.Head";
    case EDIT_FALLBACK: return "/data/templates/Fallback.Head";
    default: return nullptr;
  }
}

void MissingOwner(EditorRec *ed) {
  const char *name = ed->name ? ed->name : "";
  switch (ed->kind) {
    case EDIT_CALLBACK:
    case EDIT_CALLBACK_NAMED:
      printf("ERROR: Can't find Callback %s (ReadFile in vis_edit)\n", name);
      break;
    case EDIT_CALLBACK_DOKU:
      printf("ERROR: Can't find Callback Doku %s (ReadFile in vis_edit)\n", name);
      break;
    case EDIT_INIT:
    case EDIT_FINIT:
      printf("ERROR: Can't find Dialog  %s (ReadFile in vis_edit)\n", name);
      break;
    case EDIT_DIALOG_DOKU:
      printf("ERROR: Can't find DIALOG Doku %s (ReadFile in vis_edit)\n", name);
      break;
    case EDIT_FUNCTION:
    case EDIT_FUNCTION_DOKU:
      printf("ERROR: GetFuncNo() lieferte fuer Funktion %s einen falschen Index! in %s:%d\n", name,
             "vis_edit", __LINE__);
      break;
    default:
      break;
  }
}

/* The documentation placeholders of the kind, filled into the text. */
char *KindPlaceholders(EditorRec *ed, const Slot &s, const char *text) {
  // Returns a new string for every kind, a plain copy for those without placeholders, so ReadFile
  // can free or keep it alike.
  if (ed->kind == EDIT_CALLBACK_DOKU) {
    CbRec *cb = s.callback;
    std::string params = "Widget parent, XtPointer data, XmAnyCallbackStruct *cbs";
    if (cb) {
      // This writes to the project: a callback without a data type has "XtPointer" stored in its
      // record merely because its documentation is opened.
      if (!QStringNonEmpty(cb->Type)) DBG_REPLACE(&cb->Type, "XtPointer");
      WidRec *owner = FindCallbackOwner(cb);
      char *cbs = owner ? GenCallbackStructType(owner->Typ, cb) : nullptr;
      // With type "MyData *" and no special structure the list reads "Widget parent, MyData *
      // data, XmAnyCallbackStruct *cbs", the same order as in the code skeleton.
      params = std::string("Widget parent, ") + cb->Type + " data, " +
               (cbs ? cbs : "XmAnyCallbackStruct") + " *cbs";
      DbgFree(cbs, __FILE__, __LINE__);
    }
    return FillPlaceholders(text, ed->name, params.c_str(), "void");
  }
  if (ed->kind == EDIT_DIALOG_DOKU) {
    DlgRec *d = s.dialog;
    std::string params = "Widget parent";
    // The dialog's own parameters follow the parent: Par "int mode" gives "Widget parent, int
    // mode", an empty Par leaves "Widget parent" alone.
    if (d && QStringNonEmpty(d->Par)) params += std::string(", ") + d->Par;
    return FillPlaceholders(text, d && d->Title ? d->Title : "", params.c_str(), "Widget");
  }
  if (ed->kind == EDIT_FUNCTION_DOKU) {
    PrjRec *prj = GetCurrentProject();
    // The index is 0 or more only when FindSlot had a project, so this condition also guards the
    // access through prj.
    const char *code = s.func >= 0 ? prj->FuncCode[s.func] : nullptr;
    char *params = CodeParameterList(code);
    char *ret = CodeReturnType(code);
    char *out = FillPlaceholders(text, ed->name, params, ret);
    DbgFree(params, __FILE__, __LINE__);
    DbgFree(ret, __FILE__, __LINE__);
    return out;
  }
  return DBG_STRDUP(text);
}

}  // namespace

// A null path and a file that cannot be read both give an empty string, so the caller needs no
// null test. The caller owns the result.
char *ReadFileOrEmpty(const char *path) {
  char *text = path ? ReadWholeFile(path, nullptr) : nullptr;
  return text ? text : DBG_STRDUP("");
}

// Null arguments fall back to an empty name, XtPointer and XmAnyCallbackStruct. The name "OkCb"
// alone gives "static void OkCb(Widget parent, XtPointer data, XmAnyCallbackStruct *cbs)" and an
// empty body. The caller owns the result.
char *EditCallbackSkeleton(const char *name, const char *dataType, const char *cbsType) {
  std::string s = std::string("static void ") + (name ? name : "") + "(Widget parent, " +
                  (dataType ? dataType : "XtPointer") + " data, " +
                  (cbsType ? cbsType : "XmAnyCallbackStruct") + " *cbs) \n{\n\n}\n";
  return DBG_STRDUP(s);
}

// Returns 1 when the text lies in ed->buffer and the caller still has to show it. 0 means there is
// nothing left to show: the text is already in the window through ShowText, another window has it
// and was raised, or none was found. So 0 is not by itself a failure.
int ReadFile(EditorRec *ed) {
  if (!ed) return 0;
  PrjRec *prj = GetCurrentProject();
  if (ed->kind == EDIT_MAKEFILE) {
    std::string path = ProjectMakefilePath(prj);
    char *text = ReadWholeFile(path.c_str(), nullptr);
    // The Makefile is generated only when none exists. One that is there but cannot be read is
    // left alone, and the read ends with 0.
    if (!text && prj && GetPathKind(path.c_str()) == PATH_MISSING) {
      GenerateMakefile(prj);
      text = ReadWholeFile(path.c_str(), nullptr);
    }
    if (!text) return 0;
    DbgFree(ed->buffer, __FILE__, __LINE__);
    ed->buffer = text;
    return 1;
  }
  if (ed->kind == EDIT_SOURCE) {
    if (!prj) return 0;
    /* The source of the project's language, which the last build used. */
    std::string path = GeneratedSourcePath(prj);
    char *text = ReadWholeFile(path.c_str(), nullptr);
    if (!text) return 0;
    DbgFree(ed->buffer, __FILE__, __LINE__);
    ed->buffer = text;
    return 1;
  }
  // Goes round a second time only after a hidden editor has been put away; the reference is free
  // by then and this editor claims it.
  for (;;) {
    Slot s = FindSlot(ed->kind, ed->name, ed->owner);
    if (!s.editor) {
      MissingOwner(ed);
      return 0;
    }
    EditorRec *other = *s.editor;
    // One text belongs to one window. If the holder is visible it is raised and this editor claims
    // nothing, which EditCreate recognises by the unchanged reference.
    if (other && other != ed) {
      if (IsShown(other)) {
        EditRaise(other);
        return 0;
      }
      /* A window that is no longer shown does not hold the text. */
      *s.editor = nullptr;
      // EditDiscard does not touch the project's reference, so it had to be cleared first;
      // otherwise the next round would find the freed record there.
      EditDiscard(other);
      continue;
    }
    *s.editor = ed;
    // The reference is claimed before the text is looked at, so the editor holds it also on the
    // paths below that return 0.
    const char *stored = *s.text;
    if (QStringNonEmpty(const_cast<char *>(stored))) {
      // Placeholders are filled each time function documentation is opened, also in text stored
      // earlier, so any still standing in it take the function's present parameters and return
      // type.
      if (ed->kind == EDIT_FUNCTION_DOKU) {
        char *filled = KindPlaceholders(ed, s, stored);
        ShowText(ed, filled);
        DbgFree(filled, __FILE__, __LINE__);
        return 0;
      }
      DBG_REPLACE(&ed->buffer, stored);
      return 1;
    }
    // The skeleton goes to the window and the buffer but not into the callback record; a window
    // closed without saving leaves the code empty.
    if (ed->kind == EDIT_CALLBACK || ed->kind == EDIT_CALLBACK_NAMED) {
      char *type = CallbackDataType(s.callback);
      char *cbs = CallbackStructType(ed, s.callback);
      char *skeleton = EditCallbackSkeleton(ed->name, type, cbs);
      ShowText(ed, skeleton);
      DbgFree(skeleton, __FILE__, __LINE__);
      DbgFree(cbs, __FILE__, __LINE__);
      DbgFree(type, __FILE__, __LINE__);
      return 0;
    }
    if (ed->kind == EDIT_FUNCTION) {
      std::string skeleton = std::string("static int ") + (ed->name ? ed->name : "") +
                             "(void) \n{\n\n}\n";
      ShowText(ed, skeleton.c_str());
      return 0;
    }
    const char *tmpl = TemplateName(ed->kind);
    char *text = tmpl ? ReadWholeFile(InstallPath(tmpl).c_str(), nullptr) : nullptr;
    if (ed->kind == EDIT_FUNCTION_DOKU) {
      std::string fallback = std::string("/* Dokumentation fuer Funktion  ") +
                             (ed->name ? ed->name : "") + ". */\n";
      // A missing and an empty template are treated alike: the one-line comment takes their place.
      char *filled = KindPlaceholders(ed, s, text && *text ? text : fallback.c_str());
      ShowText(ed, filled);
      DbgFree(filled, __FILE__, __LINE__);
      DbgFree(text, __FILE__, __LINE__);
      return 0;
    }
    // Without a template the window opens empty, yet the editor keeps its claim and can save.
    if (!text) return 0;
    if (ed->kind == EDIT_CALLBACK_DOKU || ed->kind == EDIT_DIALOG_DOKU) {
      char *filled = KindPlaceholders(ed, s, text);
      DbgFree(text, __FILE__, __LINE__);
      text = filled;
    }
    DbgFree(ed->buffer, __FILE__, __LINE__);
    ed->buffer = text;
    return 1;
  }
}

/* ---- the window ---------------------------------------------------------- */

namespace {

// Counts down from 2 and stops at 0, the value at which EditClose asks. Setting the loaded text
// into the window also reports a change and takes the counter to 1, so the user's first edit then
// takes it to 0.
void ValueChangedCb(Widget, XtPointer client, XtPointer) {
  EditorRec *ed = static_cast<EditorRec *>(client);
  if (ed->changeCounter > 0) ed->changeCounter--;
}

// Keeps the offset the cursor is about to move to. The record holds -1 until the first movement.
void MotionCb(Widget, XtPointer client, XtPointer call) {
  EditorRec *ed = static_cast<EditorRec *>(client);
  auto *cbs = static_cast<XmTextVerifyCallbackStruct *>(call);
  if (cbs) ed->position = static_cast<int32_t>(cbs->newInsert);
}

/* Selects the line from its first non-blank character to its end. */
void HighlightLine(EditorRec *ed, int line) {
  // Leaves the window alone if the line does not exist in the text. The string from
  // XmTextGetString is a copy made by the toolkit and so goes back through XtFree, not DbgFree.
  if (!Alive(ed->text)) return;
  char *text = XmTextGetString(ed->text);
  int start = 0, end = 0;
  if (FindLineBounds(text, line, &start, &end))
    XmTextSetHighlight(ed->text, start, end, XmHIGHLIGHT_SECONDARY_SELECTED);
  XtFree(text);
}

// Places the cursor on the start line once the text is first drawn. The handler takes itself off
// at once, or each later exposure would throw the user back to that line.
void FirstExposeHandler(Widget w, XtPointer client, XEvent *event, Boolean *) {
  if (event->type != Expose) return;
  EditorRec *ed = static_cast<EditorRec *>(client);
  XtRemoveEventHandler(w, ExposureMask, False, FirstExposeHandler, client);
  char *text = XmTextGetString(w);
  XmTextSetInsertionPosition(w, GetLineOffset(text, ed->startLine));
  XtFree(text);
  if (ed->context == EDIT_CONTEXT_LOOKUP && ed->startLine != 0) HighlightLine(ed, ed->startLine);
}

Widget BuildWorkArea(Widget form, XtPointer data) {
  EditorRec *ed = static_cast<EditorRec *>(data);
  Widget area = XtVaCreateWidget("Editor", xmFormWidgetClass, form, XmNfractionBase, 30, nullptr);
  Arg args[12];
  Cardinal n = 0;
  XtSetArg(args[n], XmNeditMode, XmMULTI_LINE_EDIT), n++;
  // The generated source can be looked at but not typed in; EditSaveText has no case for it
  // either.
  XtSetArg(args[n], XmNeditable, ed->kind != EDIT_SOURCE), n++;
  // A scratch editor has no start line to go to. Its startLine field carries the word-wrap flag
  // from EditOpenScratch, and with wrapping on there is no need to scroll sideways.
  if (ed->kind == EDIT_SCRATCH && ed->startLine != 0) {
    XtSetArg(args[n], XmNwordWrap, True), n++;
    XtSetArg(args[n], XmNscrollHorizontal, False), n++;
  }
  Widget text = XmCreateScrolledText(area, const_cast<char *>("text"), args, n);
  // XmCreateScrolledText returns the text widget, but the form's child is the scrolled window
  // around it, so the attachments go on the parent. Positions 0 to 30 of a fraction base of 30
  // fill the whole form.
  XtVaSetValues(XtParent(text), XmNleftAttachment, XmATTACH_POSITION, XmNleftPosition, 0,
                XmNrightAttachment, XmATTACH_POSITION, XmNrightPosition, 30,
                XmNtopAttachment, XmATTACH_POSITION, XmNtopPosition, 0,
                XmNbottomAttachment, XmATTACH_POSITION, XmNbottomPosition, 30, nullptr);
  // Registered before any text is loaded, so the loading itself is counted; the starting value of
  // 2 allows for it.
  XtAddCallback(text, XmNvalueChangedCallback, ValueChangedCb, ed);
  XtManageChild(text);
  ed->text = text;
  ed->form = area;
  return area;
}

void WindowCloseCb(Widget, XtPointer ed, XtPointer) { EditClose(static_cast<EditorRec *>(ed)); }

/* The window went without EditDestroy or EditDiscard: its record goes with
   it and the record that held it forgets it. */
void ShellDestroyedCb(Widget, XtPointer client, XtPointer) {
  EditorRec *ed = static_cast<EditorRec *>(client);
  // EditDestroy and EditDiscard clear the shell field before they destroy the window, so a set
  // field means the window went some other way, for instance with its parent.
  if (!ed->shell) return; /* closed through the editor itself */
  ed->shell = nullptr;
  ed->text = nullptr;
  ed->continueBox = nullptr; /* goes with the window */
  Slot s = SlotHolding(ed);
  if (s.editor) *s.editor = nullptr;
  FreeEditorRecord(ed);
}

}  // namespace

// Returns the new editor, the one already open for the same text, or NULL when none can be opened,
// so the result need not have the kind's fresh settings. The record is filled before the window is
// built, because the menu and work-area builders receive it as their data.
EditorRec *EditCreate(Widget parent, const char *name, WidRec *owner, int kind, int startLine,
                      int context) {
  if (kind == EDIT_SCRATCH && !Alive(GetLabelTextField())) {
    /* A scratch editor only shows the open page's label text. */
    XtWarning("Unable to find editors text-field!");
    return nullptr;
  }
  if (kind == EDIT_MAKEFILE) {
    /* Reading a FIFO would wait for a writer for good. */
    std::string path = ProjectMakefilePath(GetCurrentProject());
    if (!MakefileUsable(path.c_str(), parent ? parent : GetMainWindow())) return nullptr;
  }
  EditorRec *ed = NewEditorRec();
  if (!ed) return nullptr;
  // One for the loaded text and one for the user's first edit; see ValueChangedCb.
  ed->changeCounter = 2;
  ed->context = context;
  ed->name = DBG_STRDUP(name ? name : "");
  ed->owner = owner;
  if (owner) ed->ownerType = owner->Typ;
  ed->kind = kind;
  ed->startLine = startLine;
  ed->position = -1;

  int x = 0, y = 0, width = 750, height = 500;
  Slot s = FindSlot(kind, name, owner);
  EdGeom *g = s.geom;
  // For these three texts a stored place of 0,0 counts as no geometry, even with a size, so the
  // placing below applies.
  if (g && (kind == EDIT_HEADER || kind == EDIT_RESOURCE || kind == EDIT_FALLBACK) && !g->x && !g->y)
    g = nullptr;
  if (g && !IsZeroGeom(*g)) {
    x = g->x, y = g->y;
    // A size too small to work in falls back to the default: a width of 139 becomes 750, 140 is
    // kept; a height of 99 becomes 500, 100 is kept.
    width = g->width <= 139 ? 750 : g->width;
    height = g->height <= 99 ? 500 : g->height;
    // A stored size without a place takes its corner from the shell or other widget above the
    // parent.
    if (!x && !y && parent && XtParent(parent)) {
      Position px = 0, py = 0;
      XtVaGetValues(XtParent(parent), XmNx, &px, XmNy, &py, nullptr);
      x = px, y = py;
    }
  } else if (context != EDIT_CONTEXT_MAIN && parent) {
    Screen *scr = XtScreen(parent);
    // Centres the default 750 by 500 window: on a screen of 1280 by 1024 it opens at 265,262. An
    // editor of the main context without a geometry stays at 0,0.
    x = WidthOfScreen(scr) / 2 - 375;
    y = HeightOfScreen(scr) / 2 - 250;
  }
  // Kept so that EditDestroy can tell whether the user moved or resized the window.
  ed->opened = EdGeom{static_cast<int16_t>(x), static_cast<int16_t>(y),
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
  Widget form = nullptr;
  Widget shell = CreateEditorWindow(parent, ed->name, x, y, width, height, 50, 50, &form,
                                    EditBuildMenuBar, BuildWorkArea, ed);
  ed->shell = shell;
  // While this editor is up, a window manager that honours the Motif hint keeps input from the
  // windows it descends from.
  if (context == EDIT_CONTEXT_DESIGNER)
    XtVaSetValues(shell, XmNmwmInputMode, MWM_INPUT_PRIMARY_APPLICATION_MODAL, nullptr);
  // The text widget is set by BuildWorkArea. No project reference has been claimed yet, so
  // discarding the record is enough.
  if (!ed->text) {
    XtWarning("Unable to find editors text-field!");
    EditDiscard(ed);
    return nullptr;
  }
  if (kind == EDIT_SCRATCH) {
    Widget field = GetLabelTextField();
    // Both widgets now share one text source: typing in the editor changes the label field
    // directly and the reverse, so there is nothing to load or save.
    if (Alive(field)) XmTextSetSource(ed->text, XmTextGetSource(field), 0, 0);
  } else {
    // Notes who holds the text before ReadFile runs. If the same editor still holds it afterwards,
    // it was visible and has been raised. If it was hidden, the reference now names this editor
    // and the old pointer is merely compared, never followed, as that record is freed.
    Slot before = FindSlot(kind, name, owner);
    EditorRec *other = before.editor ? *before.editor : nullptr;
    int loaded = ReadFile(ed);
    if (other && other != ed && before.editor && *before.editor == other) {
      /* The text is open in another window, which was raised. */
      EditDiscard(ed);
      return other;
    }
    // After 0 the window either shows its text already or is meant to stay empty.
    if (loaded == 1) XmTextSetString(ed->text, ed->buffer);
  }
  if (startLine > 0) XtAddEventHandler(ed->text, ExposureMask, False, FirstExposeHandler, ed);
  XtAddCallback(ed->text, XmNmotionVerifyCallback, MotionCb, ed);
  std::string icon = InstallPath("/data/xpm/pelk.xpm");
  Pixmap pix = XmGetPixmap(XtScreen(shell), const_cast<char *>(icon.c_str()),
                           BlackPixelOfScreen(XtScreen(shell)), WhitePixelOfScreen(XtScreen(shell)));
  // A missing icon file is no error; the window just keeps its default icon.
  if (pix != XmUNSPECIFIED_PIXMAP) XtVaSetValues(shell, XmNiconPixmap, pix, nullptr);
  InstallCloseHandler(shell, WindowCloseCb, ed);
  XtAddCallback(shell, XmNdestroyCallback, ShellDestroyedCb, ed);
  return ed;
}

// The flag is passed in the place of the start line, where BuildWorkArea reads it; nonzero turns
// wrapping on.
EditorRec *EditOpenScratch(int wordWrap) {
  return EditCreate(GetMainWindow(), "", nullptr, EDIT_SCRATCH, wordWrap, EDIT_CONTEXT_DESIGNER);
}

// Returns 1 only if there was a window to bring forward. 0 (no editor, a dying or unrealized
// shell, a hidden form) tells EditOpenByName to open a new one.
int EditRaise(EditorRec *ed) {
  if (!ed || !Alive(ed->shell) || !XtIsRealized(ed->shell)) return 0;
  Widget form = XtNameToWidget(ed->shell, "Form");
  if (form && !XtIsManaged(form)) return 0;
  XtPopup(ed->shell, XtGrabNone);
  XRaiseWindow(XtDisplay(ed->shell), XtWindow(ed->shell));
  return 1;
}

// Puts an editor away without storing its geometry or saving its text. It leaves the project's
// reference as it is, so the caller must make sure that none still points at the record.
void EditDiscard(EditorRec *ed) {
  if (!ed) return;
  SrEditorGone(ed);
  if (ed->shell) {
    Widget shell = ed->shell;
    ed->shell = nullptr;
    ed->text = nullptr;
    // With the callback gone, the destruction that may finish later in the event loop cannot reach
    // the freed record.
    XtRemoveCallback(shell, XmNdestroyCallback, ShellDestroyedCb, ed);
    if (!shell->core.being_destroyed) XtDestroyWidget(shell);
  }
  DbgFree(ed->name, __FILE__, __LINE__);
  DbgFree(ed->buffer, __FILE__, __LINE__);
  DbgFree(ed, __FILE__, __LINE__);
}

// Closes without asking and without saving; callers save first. The record is freed, so the
// pointer is invalid after the call.
void EditDestroy(EditorRec *ed) {
  if (!ed || !ed->shell) return;
  /* Its continue box and the search's hold on it go before the window. */
  SrEditorGone(ed);
  Position x = 0, y = 0;
  Dimension width = 0, height = 0;
  Widget shell = ed->shell;
  // Cleared before the window is destroyed, so code that runs meanwhile and tests these fields
  // sees an editor without a window.
  ed->shell = nullptr;
  ed->text = nullptr;
  if (shell) XtRemoveCallback(shell, XmNdestroyCallback, ShellDestroyedCb, ed);
  if (Alive(shell)) {
    // Size and place have to be read while the widget still exists.
    XtVaGetValues(shell, XmNwidth, &width, XmNheight, &height, nullptr);
    /* The frame's place: asked for there, the window comes back where it
       was left, with or without a window manager. */
    WindowFramePosition(shell, &x, &y);
    XtDestroyWidget(shell);
  }
  // Found by reference, as a save may just have renamed the function or callback. It needs
  // ed->name and the other fields, so it comes before the record is freed.
  Slot s = SlotHolding(ed);
  /* A window left where and as large as it opened on no stored geometry
     stores none: opening and closing it changes nothing of the project. */
  const EdGeom left{static_cast<int16_t>(x), static_cast<int16_t>(y), width, height};
  bool unmoved = left.x == ed->opened.x && left.y == ed->opened.y &&
                 left.width == ed->opened.width && left.height == ed->opened.height;
  if (s.editor) {
    *s.editor = nullptr;
    // A window opened at 265,262 and closed there unchanged stores nothing if no geometry was
    // kept; moved to 300,262 it is stored. Where a geometry was kept before, it is written again
    // in any case.
    if (s.geom && !(unmoved && IsZeroGeom(*s.geom))) {
      s.geom->x = static_cast<int16_t>(x);
      s.geom->y = static_cast<int16_t>(y);
      s.geom->width = width;
      s.geom->height = height;
    }
  }
  FreeEditorRecord(ed);
}

// Copies the toolkit's string into memory from the project's own allocator, so the result is freed
// with DbgFree. NULL means the window is gone, which callers take as a reason to keep the buffer
// they have.
char *EditGetText(EditorRec *ed) {
  if (!ed || !Alive(ed->text)) return nullptr;
  char *shown = XmTextGetString(ed->text);
  char *copy = DbgStrdup(shown ? shown : "", __FILE__, __LINE__);
  if (shown) XtFree(shown);
  return copy;
}

// Compares the window with the buffer, which is the text last loaded, or last fetched by a syntax
// check or a save. It is independent of the change counter that EditClose looks at.
int EditHasChanges(EditorRec *ed) {
  if (!ed || !Alive(ed->text)) return 0;
  char *shown = XmTextGetString(ed->text);
  int changed = strcmp(shown ? shown : "", ed->buffer ? ed->buffer : "") != 0;
  if (shown) XtFree(shown);
  return changed;
}

/* ---- saving -------------------------------------------------------------- */

namespace {

// Turns a nonzero result of CheckNameInProjectNoExtern into the message to show; codes without a
// case of their own share the last one.
long RenameMessage(int code) {
  switch (code) {
    case 2: return CALLBACK_ID_EXIST;
    case 4: return CALLBACK_FUNCTION_EXIST;
    case 5: return CALLBACK_DIALOGID_EXIST;
    case 7: return CALLBACK_CALLBACKID_EXIST;
    default: return CALLBACK_INTERNALID_EXIST;
  }
}

/* The name the text declares, or NULL. */
char *DeclaredName(const char *text) {
  // GetFuncName takes a writable string, hence the private copy. The caller frees the result,
  // which may also be an empty name.
  std::string copy = text ? text : "";
  return GetFuncName(&copy[0]);
}

// The name is both the window's title and the key FindSlot searches by, so it has to follow a
// rename of the function or callback.
void SetEditorName(EditorRec *ed, const char *name) {
  DBG_REPLACE(&ed->name, name);
  if (Alive(ed->shell)) XtVaSetValues(ed->shell, XmNtitle, name, XmNiconName, name, nullptr);
}

int SaveCallback(EditorRec *ed, PrjRec *prj) {
  // The reference finds the callback even after it was renamed elsewhere; the lookup by name and
  // owner is only the second try.
  CbRec *cb = SlotHolding(ed).callback;
  if (!cb) cb = FindCallback(ed->name, ed->owner);
  if (!cb) return EDIT_NOT_SAVED;
  /* The function of the callback's name, not a helper or macro before it;
     another name is a rename. */
  const std::string name = CodeFunctionName(ed->buffer, ProjectLanguage(prj), ed->name);
  if (name.empty() || name == ed->name) {
    DBG_REPLACE(&cb->Code, ed->buffer);
    return EDIT_SAVED;
  }
  // The form of the name is checked first and its uniqueness in the project only if that passes.
  // On refusal nothing is stored: the callback keeps its old code and name, and the window stays
  // open for correction.
  const int problem = CallbackNameProblemIn(prj, name.c_str());
  int code = problem ? 0 : CheckNameInProjectNoExtern(prj, name.c_str());
  if (problem || code != 0) {
    AttentionBox(ed->shell, problem ? CallbackNameProblemMessage(problem) : RenameMessage(code),
                 nullptr, nullptr, nullptr);
    return EDIT_RENAME_REFUSED;
  }
  // The code and the editor's name are already the new ones when the callback itself is renamed.
  DBG_REPLACE(&cb->Code, ed->buffer);
  SetEditorName(ed, name.c_str());
  VisCb_RenameFromEditor(cb, name.c_str());
  return EDIT_SAVED;
}

/* The project function whose code or documentation the editor shows:
   found by the editor itself, as a text without a name has no name to
   find it by; else by the editor's name. -1 for none. */
int EditedFunction(EditorRec *ed, PrjRec *prj) {
  EditorRec **editors = ed->kind == EDIT_FUNCTION_DOKU ? prj->FuncDokuEd : prj->FuncCodeEd;
  for (int i = 0; editors && i < prj->FuncCount; i++)
    if (editors[i] == ed) return i;
  return GetFuncNo(prj, ed->name);
}

int SaveFunction(EditorRec *ed, PrjRec *prj) {
  // NULL means the text cannot be read as a function and is not saved; an empty name is a valid
  // result, handled below.
  char *name = DeclaredName(ed->buffer);
  if (!name) return EDIT_NOT_SAVED;
  /* A text of directives alone (macros shared with the functions after
     it) has no name: it stays the function it is. */
  const bool named = *name != '\0';
  // The check is skipped for an unchanged name, which the project naturally contains already.
  if (named && strcmp(name, ed->name) != 0) {
    int code = CheckNameInProjectNoExtern(prj, name);
    if (code != 0) {
      AttentionBox(ed->shell, RenameMessage(code), nullptr, nullptr, nullptr);
      DbgFree(name, __FILE__, __LINE__);
      return EDIT_RENAME_REFUSED;
    }
  }
  int i = EditedFunction(ed, prj);
  if (i < 0) {
    DbgFree(name, __FILE__, __LINE__);
    return EDIT_NOT_SAVED;
  }
  EditorRec *doku = prj->FuncDokuEd ? prj->FuncDokuEd[i] : nullptr;
  // Saving through the name is right only while it still leads to this very index; otherwise it
  // would overwrite another function's code or none. The copy is handed over and not freed here.
  if (*ed->name && GetFuncNo(prj, ed->name) == i) {
    SetFuncText(prj, ed->name, DBG_STRDUP(ed->buffer));
  } else {
    /* Its name is gone: the event handlers keep the name they had. */
    DBG_REPLACE(&prj->FuncCode[i], ed->buffer);
    if (named && *ed->name) RenameEventHandler(prj, ed->name, name);
  }
  // The documentation editor of the same function is renamed along with the code editor, as it too
  // looks its text up by name.
  if (strcmp(name, ed->name) != 0) {
    /* A function without a name keeps its windows' titles. */
    if (named) {
      SetEditorName(ed, name);
      if (doku) SetEditorName(doku, name);
    } else {
      // From here on both names are empty, and EditedFunction finds the function by comparing
      // editor pointers.
      DBG_REPLACE(&ed->name, name);
      if (doku) DBG_REPLACE(&doku->name, name);
    }
    WorkbenchUpdateFunctions();
  }
  DbgFree(name, __FILE__, __LINE__);
  return EDIT_SAVED;
}

void CheckEditCb(Widget, XtPointer client, XtPointer) {
  EditorRec *ed = static_cast<EditorRec *>(client);
  // EditCheckSyntax has put the line of the bracket error into startLine.
  HighlightLine(ed, ed->startLine);
}

void CantSaveOkCb(Widget, XtPointer client, XtPointer) { EditClose(static_cast<EditorRec *>(client)); }

// Saves in spite of the bracket error, so the syntax check is not repeated. After a refused rename
// the window simply stays, since SaveCallback or SaveFunction has already shown the reason.
void CheckSaveCb(Widget, XtPointer client, XtPointer) {
  EditorRec *ed = static_cast<EditorRec *>(client);
  int saved = EditSaveText(ed);
  if (saved == EDIT_SAVED) EditDestroy(ed);
  else if (saved == EDIT_NOT_SAVED)
    EditorAttentionBox(ed->shell, EDIT_CANT_SAVE, CantSaveOkCb, nullptr, nullptr, ed);
}

void CheckHelpCb(Widget, XtPointer, XtPointer) { ShowHelpPage("Pelk.html", "#1365", nullptr); }

/* The answers of "Changes not saved!", whose box carries its editor. The
   box lies in the editor's window and goes with it: one being destroyed
   answers nothing, as its editor may be gone. */
void QuestionSaveCb(Widget box, XtPointer client, XtPointer) {
  if (!box->core.being_destroyed) EditSaveQuit(static_cast<EditorRec *>(client));
}
void QuestionDiscardCb(Widget box, XtPointer client, XtPointer) {
  if (!box->core.being_destroyed) EditDestroy(static_cast<EditorRec *>(client));
}

}  // namespace

// Returns EDIT_SAVED, EDIT_NOT_SAVED or EDIT_RENAME_REFUSED. Callers report only the second, as a
// refusal has shown its own box. The window stays open in each case; closing is up to the caller.
int EditSaveText(EditorRec *ed) {
  if (!ed) return EDIT_NOT_SAVED;
  PrjRec *prj = GetCurrentProject();
  char *now = EditGetText(ed);
  // Without a live window the buffer from the last load or save is used instead.
  if (now) {
    DbgFree(ed->buffer, __FILE__, __LINE__);
    ed->buffer = now;
  }
  const char *text = ed->buffer ? ed->buffer : "";
  switch (ed->kind) {
    case EDIT_CALLBACK:
    case EDIT_CALLBACK_NAMED:
      return prj ? SaveCallback(ed, prj) : EDIT_NOT_SAVED;
    case EDIT_MAKEFILE: {
      std::string path = ProjectMakefilePath(prj);
      /* Whole or not at all: a failed write never leaves a truncated
         Makefile. */
      if (!WriteMakefileText(path.c_str(), text, nullptr)) {
        fprintf(stderr, "Warning: unable to open >>%s<<, text not saved.\n", path.c_str());
        return EDIT_NOT_SAVED;
      }
      return EDIT_SAVED;
    }
    case EDIT_FUNCTION:
      return prj ? SaveFunction(ed, prj) : EDIT_NOT_SAVED;
    case EDIT_FUNCTION_DOKU: {
      const int i = prj ? EditedFunction(ed, prj) : -1;
      if (i < 0 || !prj->FuncDoku) {
        MissingOwner(ed);
        return EDIT_NOT_SAVED;
      }
      DBG_REPLACE(&prj->FuncDoku[i], text);
      return EDIT_SAVED;
    }
    case EDIT_CALLBACK_DOKU:
    case EDIT_INIT:
    case EDIT_FINIT:
    case EDIT_DIALOG_DOKU:
    case EDIT_HEADER:
    case EDIT_RESOURCE:
    case EDIT_FALLBACK: {
      Slot s = SlotHolding(ed);
      // An editor that is not noted in any record may still find its text by kind and name.
      if (!s.text) s = FindSlot(ed->kind, ed->name, ed->owner);
      if (!s.text) return EDIT_NOT_SAVED;
      DBG_REPLACE(s.text, text);
      return EDIT_SAVED;
    }
    default:
      return EDIT_NOT_SAVED;
  }
}

// Returns 2 when the caller may go on and 1 when an error box has taken over, whose buttons then
// continue. Kinds other than callback and function code are never checked, so they give 2.
int EditCheckSyntax(EditorRec *ed) {
  if (!ed) return 2;
  char *now = EditGetText(ed);
  if (now) {
    DbgFree(ed->buffer, __FILE__, __LINE__);
    ed->buffer = now;
  }
  if (ed->kind != EDIT_CALLBACK && ed->kind != EDIT_FUNCTION && ed->kind != EDIT_CALLBACK_NAMED)
    return 2;
  int line = 0, column = 0;
  if (CheckBrackets(nullptr, ed->buffer ? ed->buffer : "", &line, &column) != BRACKETS_BROKEN)
    return 2;
  // Reuses the start line to tell the box's Edit answer which line to mark.
  ed->startLine = line;
  CheckErrorBox(ed->shell, CHECK_ERROR, CheckEditCb, CheckSaveCb, CheckHelpCb, ed);
  return 1;
}

void EditSave(EditorRec *ed) {
  if (!ed || EditCheckSyntax(ed) != 2) return;
  int saved = EditSaveText(ed);
  // Sets the counter back, so that closing right after a save does not ask.
  if (saved == EDIT_SAVED) ed->changeCounter = 2;
  else if (saved == EDIT_NOT_SAVED)
    EditorAttentionBox(ed->shell, EDIT_CANT_SAVE, nullptr, nullptr, nullptr, ed);
}

void EditSaveQuit(EditorRec *ed) {
  if (!ed || EditCheckSyntax(ed) != 2) return;
  int saved = EditSaveText(ed);
  // The editor goes only after a successful save. If the text cannot be saved, the box's OK leads
  // to EditClose, which may still ask about the changes.
  if (saved == EDIT_SAVED) EditDestroy(ed);
  else if (saved == EDIT_NOT_SAVED)
    EditorAttentionBox(ed->shell, EDIT_CANT_SAVE, CantSaveOkCb, nullptr, nullptr, ed);
}

void EditSaveProjectQuit(EditorRec *ed) {
  if (!ed || EditCheckSyntax(ed) != 2) return;
  int saved = EditSaveText(ed);
  if (saved == EDIT_SAVED) {
    /* As File > Save: into the project's directory, under its lock, and a
       save that fails says so. */
    if (GetCurrentProject()) SaveProjectCb(nullptr, ed->shell, nullptr);
    // Comes after the project is saved, because the save uses the editor's shell and the record is
    // freed here.
    EditDestroy(ed);
  } else if (saved == EDIT_NOT_SAVED) {
    EditorAttentionBox(ed->shell, EDIT_CANT_SAVE, CantSaveOkCb, nullptr, nullptr, ed);
  }
}

void EditSaveReturn(EditorRec *ed) {
  if (!ed || EditCheckSyntax(ed) != 2) return;
  int saved = EditSaveText(ed);
  if (saved == EDIT_SAVED) {
    // The editor is closed before the callback dialog's OK is carried out, so that step must not
    // use ed any more.
    EditDestroy(ed);
    VisCb_OkCb(nullptr, nullptr, nullptr);
  } else if (saved == EDIT_NOT_SAVED) {
    EditorAttentionBox(ed->shell, EDIT_CANT_SAVE, CantSaveOkCb, nullptr, nullptr, ed);
  }
}

void EditClose(EditorRec *ed) {
  if (!ed) return;
  // Closes at once for scratch text, which lives in the label field, and while the counter has not
  // run down to 0.
  if (ed->kind == EDIT_SCRATCH || ed->changeCounter != 0) {
    EditDestroy(ed);
    return;
  }
  EditRaise(ed);
  /* One question for the editor: a second close request brings the one
     that is up to the front. */
  if (Alive(ed->question) && XtIsManaged(ed->question)) {
    RaiseWindowCb(XtParent(ed->question), nullptr, nullptr, nullptr);
    return;
  }
  /* Each question answers for its own editor, also where several editors
     ask at once (a callback's code and documentation); its Cancel only
     takes it away. */
  Widget box = ShowMessageDialog(ed->shell, QUESTION, GetMessageNl(EDIT_REALLY_QUIT), EDIT_SAVE_NOW,
                                 nullptr, EDIT_DISCARD, nullptr, CANCEL, nullptr);
  // The discard answer sits on the widget's XmNcancelCallback, so that callback destroys the
  // editor; it is not the harmless Cancel of the box.
  XtAddCallback(box, XmNokCallback, QuestionSaveCb, ed);
  XtAddCallback(box, XmNcancelCallback, QuestionDiscardCb, ed);
  // An earlier box that is hidden but not yet destroyed must not report to this editor any more,
  // as the field now belongs to the new one.
  if (ed->question) XtRemoveCallback(ed->question, XmNdestroyCallback, QuestionGoneCb, ed);
  ed->question = box;
  XtAddCallback(box, XmNdestroyCallback, QuestionGoneCb, ed);
}

// Returns 0 when the named element does not exist, and 1 otherwise, also for element kinds that
// open nothing.
int EditOpenByName(const char *name, int line, int elementKind) {
  PrjRec *prj = GetCurrentProject();
  Widget main = GetMainWindow();
  int kind = 0;
  EditorRec *open = nullptr;
  const char *title = name;
  switch (elementKind) {
    case ELEMENT_FUNCTION:
    case ELEMENT_FUNCTION_DOKU: {
      int i = prj ? GetFuncNo(prj, name) : -1;
      if (i < 0) {
        printf(elementKind == ELEMENT_FUNCTION ? "Unable to find function %s\n"
                                               : "Unable to load func docu: %s\n",
               name ? name : "");
        return 0;
      }
      kind = elementKind == ELEMENT_FUNCTION ? EDIT_FUNCTION : EDIT_FUNCTION_DOKU;
      open = kind == EDIT_FUNCTION ? prj->FuncCodeEd[i] : prj->FuncDokuEd[i];
      break;
    }
    case ELEMENT_DIALOG:
      // A dialog has no text of its own here, so its options window is opened and the line is
      // ignored.
      DialogOptions_Create(main, name ? FindDialog(name) : nullptr, 1);
      return 1;
    case ELEMENT_HEADER:
      if (!prj) return 0;
      // An existing header editor ends the search here, whether or not it could be raised.
      if (prj->HeaderEd) {
        EditRaise(prj->HeaderEd);
        return 1;
      }
      kind = EDIT_HEADER;
      // The title is a message text, not an element name.
      title = GetMessage(DIALOG_GLOBAL);
      break;
    case ELEMENT_CALLBACK:
    case ELEMENT_CALLBACK_DOKU: {
      CbRec *cb = prj && name ? FindProjectCallback(prj, name) : nullptr;
      if (!cb) {
        printf(elementKind == ELEMENT_CALLBACK ? "Unable to find callback %s\n"
                                               : "Unable to find callback doku: %s\n",
               name ? name : "");
        return 0;
      }
      kind = elementKind == ELEMENT_CALLBACK ? EDIT_CALLBACK : EDIT_CALLBACK_DOKU;
      open = kind == EDIT_CALLBACK ? cb->CodeEd : cb->DokuEd;
      break;
    }
    case ELEMENT_INIT:
    case ELEMENT_FINIT: {
      DlgRec *d = name ? FindDialog(name) : nullptr;
      if (!d) {
        printf(elementKind == ELEMENT_INIT ? "ERROR: Unabel to find dialog %s (ERR_INIT)\n"
                                           : "ERROR: Unabel to find dialog %s (ERR_FINIT)\n",
               name ? name : "");
        return 0;
      }
      kind = elementKind == ELEMENT_INIT ? EDIT_INIT : EDIT_FINIT;
      open = kind == EDIT_INIT ? d->InitEd : d->FinitEd;
      break;
    }
    default:
      return 1;
  }
  // A visible editor is only raised; the line asked for is not visited. If its window is hidden,
  // raising fails and EditCreate opens a new one, whose ReadFile puts the hidden one away.
  if (EditRaise(open)) return 1;
  EditCreate(main, title, nullptr, kind, line, EDIT_CONTEXT_LOOKUP);
  return 1;
}
