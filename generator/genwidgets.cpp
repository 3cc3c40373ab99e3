#include "generator/genwidgets.h"

#include "foundation/dbg.h"
#include "generator/gensource.h"
#include "model/cbnames.h"
#include "model/codewriter.h"
#include "model/panes.h"
#include "model/project.h"
#include "shell/cbheader.h"
#include "model/funcproto.h"
#include "types/classmessage.h"
#include "types/manager.h"
#include "types/widgetcode.h"

#include <X11/Intrinsic.h>
#include <cstring>
#include <string_view>
#include <unordered_set>
#include <string>
#include <vector>

namespace {

const char *Text(const char *s) { return s ? s : ""; }
bool IsSet(const char *s) { return s && *s; }

/* The prefix of a callback resource name on a widget of the type. */
const char *CallbackPrefix(int typ, const char *resource) {
  const char *prefix = nullptr;
  switch (typ) {
    case 25:
      prefix = "ZelvN";
      break;
    case 26:
    case 29:
      prefix = "XsN";
      break;
    case 32:
      prefix = "GLwN";
      break;
    case WT_LISTTREE:
      prefix = "XtN";
      break;
    default:
      return "XmN";
  }
  if (resource && (!strcmp(resource, "helpCallback") || !strcmp(resource, "destroyCallback")))
    return "XmN";
  return prefix;
}

/* ---- registrations --------------------------------------------------------- */

void AddCallbacksOf(FILE *file, WidRec *w) {
  for (CbRec *cb = w->Callbacks; cb; cb = cb->Next)
    /* A callback without client data passes NULL: an empty cast would not
       compile. */
    WriteCode(file, "  XtAddCallback(%s, %s%s, (XtCallbackProc) %s, (XtPointer)%s);\n", Text(w->ID),
              CallbackPrefix(w->Typ, cb->CbTyp), Text(cb->CbTyp), Text(cb->Name),
              IsSet(cb->Data) ? cb->Data : "NULL");
}

void EventHandlersOf(FILE *file, WidRec *w) {
  for (EvRec *ev = w->Events; ev; ev = ev->Next)
    WriteCode(file, "  XtAddEventHandler(%s, %s, %s, (XtEventHandler) %s, (XtPointer)%s);\n",
              Text(w->ID), Text(ev->Mask), ev->CTD ? "True" : "False", Text(ev->Name),
              IsSet(ev->Data) ? ev->Data : "NULL");
}

/* Each widget, then its children, then the next widget. */
void ForWidgets(FILE *file, WidRec *w, void (*write)(FILE *, WidRec *)) {
  for (; w; w = w->Next) {
    write(file, w);
    ForWidgets(file, w->Children, write);
  }
}

/* Own widget, widget list, sub-containers, then the next container. */
void ForContainers(FILE *file, CtRec *ct, void (*write)(FILE *, WidRec *)) {
  for (; ct; ct = ct->Next) {
    if (ct->Self) {
      write(file, ct->Self);
      ForWidgets(file, ct->Self->Children, write);
    }
    ForWidgets(file, ct->Widgets, write);
    ForContainers(file, ct->Subs, write);
  }
}

/* ---- attachments between widgets -------------------------------------------- */

void AttachmentsOf(FILE *file, WidRec *w) {
  if (!ManagerHasWidgetAttachment(w)) return;
  WriteCode(file, "\n  %s GENERATE ADDITIONAL ATTACHMENTS %s\n", CommentOpen(), CommentClose());
  WriteCode(file, "  n=0;\n");
  for (int side = ATT_LEFT; side <= ATT_BOTTOM; side++)
    if (w->Att[side]) ManagerGenerateAttachment(w, side, file);
  if (IsContainerType(w->Typ)) {
    CtRec *ct = w->Owner;
    bool framed = ct && ct->Self == w && ct->ShowFrame && ct->Frame;
    WriteCode(file, "  XtSetValues(%s, args, n);\n", Text(framed ? ct->Frame->ID : w->ID));
  } else if (w->Typ >= 501 && w->Typ <= 1000 && w->Typ != 504 && w->Typ != WT_OPTION) {
    /* The visible widget is the scrolled or composite parent. */
    WriteCode(file, "  XtSetValues(XtParent(%s), args, n);\n", Text(w->ID));
  } else {
    WriteCode(file, "  XtSetValues(%s, args, n);\n", Text(w->ID));
  }
}

/* ---- callback bodies ------------------------------------------------------- */

struct BodyRun {
  FILE *file;
  PrjRec *prj;
  /* Function names whose body is there; the names are the project's own
     and outlive the run. */
  std::unordered_set<std::string_view> written;
  /* Callbacks whose code had no head of their name: written unchanged. */
  std::vector<std::string> unchanged;
};

void CallbackBody(BodyRun &run, WidRec *w, CbRec *cb) {
  FILE *file = run.file;
  PrjOptions *o = run.prj->Options;
  /* One definition per function: a function at several widgets takes its
     code from its first occurrence, so a second body would only repeat it
     and the compiler would refuse the redefinition. */
  if (!run.written.insert(Text(cb->Name)).second) return;
  int first = WriteCode(file, o && o->FF ? "\f\n" : "\n");
  int last = WriteCodeLine() - 1;
  const char *doku = GetCallbackDoku(cb->Name);
  if (IsSet(doku)) {
    first = WriteCode(file, "%s\n", doku);
    last = WriteCodeLine() - 1;
    cb->Lines[CB_DOKU_LINES] = LineRange{first, last};
  }
  const char *code = GetCallbackCode(cb->Name);
  cb->HeadLine = cb->WrittenBraceLine = cb->CodeBraceLine = 0;
  if (!IsSet(code)) {
    OwnedText cbs(CallbackStructTypeText(w->Typ, cb));
    first = WriteCode(file, "static void %s(Widget parent, %s data, %s *cbs) \n {\n}\n\n",
                      Text(cb->Name), IsSet(cb->Type) ? cb->Type : "XtPointer", cbs.get());
    last = WriteCodeLine() - 1;
  } else {
    /* The head of the function that bears the callback's name is written
       in the project's language; text before it (comments, declarations,
       macros, helper functions) and the body stay as they are. Code without
       such a head is written as it is, and the run says so. */
    CallbackCode written = RewriteCallbackCode(code, cb->Name, ProjectLanguage(run.prj));
    first = WriteCode(file, "%s\n", written.text.c_str());
    last = WriteCodeLine() - 1;
    if (written.rebuilt) {
      cb->HeadLine = written.headLine;
      cb->WrittenBraceLine = written.writtenBraceLine;
      cb->CodeBraceLine = written.codeBraceLine;
    } else {
      run.unchanged.push_back(Text(cb->Name));
    }
  }
  cb->Lines[CB_CODE_LINES] = LineRange{first, last};
}

void BodiesOfWidgets(BodyRun &run, WidRec *w, bool siblings = true) {
  for (; w; w = siblings ? w->Next : nullptr) {
    for (CbRec *cb = w->Callbacks; cb; cb = cb->Next)
      if (!cb->ExternCb) CallbackBody(run, w, cb);
    BodiesOfWidgets(run, w->Children);
  }
}

/* Sub-containers first, then the own widget, the widget list and the next
   container. */
void BodiesOfContainers(BodyRun &run, CtRec *ct) {
  for (; ct; ct = ct->Next) {
    BodiesOfContainers(run, ct->Subs);
    if (ct->Self) BodiesOfWidgets(run, ct->Self, false);
    BodiesOfWidgets(run, ct->Widgets);
  }
}

}  // namespace

/* ---- the widget tree ------------------------------------------------------------ */

void GenerateContainers(FILE *file, CtRec *first, DlgRec *dlg) {
  MsgGuard m;
  if (!m.get()) return;
  m->file = file;
  m->dialog = dlg;
  m->manage = 4;
  for (CtRec *ct = first; ct; ct = ct->Next) {
    WidRec *self = ct->Self;
    if (!self) continue;
    WidRec *parentSelf = ct->Parent ? ct->Parent->Self : nullptr;
    if (parentSelf && parentSelf->Typ > 2000) {
      MsgGuard ask;
      if (ClassMessage(MSG_HAS_WORK_AREA, nullptr, parentSelf, ask.get()) != 1) return;
    }
    WriteCode(file, "\n  n = 0;\n");
    if (!self->Active) WriteCode(file, "  XtSetArg(args[n], XmNsensitive, FALSE); n++;\n");
    m->state = 0;
    if (!ClassMessage(MSG_GENERATE_POSITION, nullptr, self, m.get())) {
      XtWarning("ERROR IN MSG_GENERATE_POSITION");
      return;
    }
    m->state = 0;
    if (!ClassMessage(MSG_GENERATE_WIDGET, nullptr, self, m.get()))
      XtWarning("Undef Function in MSG_GENERATE_WIDGET");
    if (self->Typ == WT_PANED) {
      WidRec **order = GetPaneOrder(self);
      for (int i = 0; order && order[i]; i++) {
        WidRec *pane = order[i];
        if (IsContainerType(pane->Typ)) {
          if (pane->Owner && pane->Owner->Self == pane) GenerateContainers(file, pane->Owner, dlg);
        } else {
          GenerateWidgets(file, pane, dlg, nullptr, nullptr);
        }
      }
    } else {
      for (WidRec *w = ct->Widgets; w; w = w->Next) GenerateWidgets(file, w, dlg, nullptr, nullptr);
      GenerateContainers(file, ct->Subs, dlg);
    }
    WriteCode(file, "  XtManageChild(%s);\n\n", Text(self->ID));
    if (parentSelf && parentSelf->Typ == WT_PANED) return;
  }
}

void GenerateMenus(FILE *file, DlgRec *dlg) {
  if (!dlg) return;
  WidRec *menu = NewWidget(nullptr);
  if (!menu) return;
  const struct {
    MenuRec *rec;
    int typ;
  } menus[] = {{dlg->MenuBar, 12}, {dlg->Popup, 13}};
  for (const auto &entry : menus) {
    if (!entry.rec) continue;
    MsgGuard m;
    if (!m.get()) break;
    m->file = file;
    m->dialog = dlg;
    m->menu = entry.rec;
    menu->Typ = entry.typ;
    if (!ClassMessage(MSG_GENERATE_WIDGET, nullptr, menu, m.get()))
      XtWarning("Undef Function in MSG_GENERATE_WIDGET (Menu)");
  }
  DBG_FREE(menu);
}

void GenAddCallbacks(FILE *file, CtRec *ct) { ForContainers(file, ct, AddCallbacksOf); }

void GenAddCallbacksList(FILE *file, WidRec *w) { ForWidgets(file, w, AddCallbacksOf); }

void GenEventHandlers(FILE *file, CtRec *ct) { ForContainers(file, ct, EventHandlersOf); }

void GenEventHandlersList(FILE *file, WidRec *w) { ForWidgets(file, w, EventHandlersOf); }

void GenAdditionalAttachments(FILE *file, CtRec *ct) {
  for (; ct; ct = ct->Next) {
    GenAdditionalAttachments(file, ct->Subs);
    if (ct->Self) AttachmentsOf(file, ct->Self);
    GenAdditionalAttachmentsList(file, ct->Widgets);
  }
}

void GenAdditionalAttachmentsList(FILE *file, WidRec *w) { ForWidgets(file, w, AttachmentsOf); }

/* ---- the end of the source ---------------------------------------------------- */

std::vector<std::string> GenCallbackBodies(FILE *file, PrjRec *prj) {
  if (!prj) return {};
  BodyRun run{file, prj, {}, {}};
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next) {
    if (dlg->Linked) continue;
    BodiesOfContainers(run, dlg->Containers);
    if (dlg->MenuBar) BodiesOfWidgets(run, dlg->MenuBar->Items);
    if (dlg->Popup) BodiesOfWidgets(run, dlg->Popup->Items);
  }
  return run.unchanged;
}

void GenProjectFunctions(FILE *file, PrjRec *prj) {
  if (!prj || prj->FuncCount <= 0) return;
  const int n = prj->FuncCount;
  for (int kind : {FUNC_CODE_LINES, FUNC_DOKU_LINES}) {
    DBG_FREE(prj->FuncLines[kind]);
    prj->FuncLines[kind] =
        static_cast<LineRange *>(DbgMalloc((n + 1) * sizeof(LineRange), __FILE__, __LINE__));
  }
  LineRange *code = prj->FuncLines[FUNC_CODE_LINES];
  LineRange *doku = prj->FuncLines[FUNC_DOKU_LINES];
  for (int i = 0; i < n; i++) {
    const char *text = prj->FuncCode ? prj->FuncCode[i] : nullptr;
    if (!text || !*text) continue;
    const char *doc = prj->FuncDoku ? prj->FuncDoku[i] : nullptr;
    if (doc && *doc && doku) {
      doku[i].first = WriteCode(file, "%s\n", doc);
      doku[i].last = WriteCodeLine() - 1;
    }
    if (code) {
      /* Without what went up with its prototype, line for line; its
         macros reach the functions after it. */
      const FunctionCode split = SplitFunctionCode(text, ProjectLanguage(prj));
      code[i].first = WriteCode(file, "%s%s", split.code.c_str(), split.lineEnd.c_str());
      code[i].last = WriteCodeLine() - 1;
    }
  }
}
