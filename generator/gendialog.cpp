/*
 * Writes the C text of main and of one creation function per dialog by walking the dialog's
 * containers, widgets and menus and sending class messages to the widgets. MakeFirstDialog and
 * MakeDialog go through the same stages: head and locals, declarations, initialisation code,
 * arguments, widgets, return. The stages share variables of the generated function (args, n,
 * MainShell, tmpLabelString), so the order of the calls here is the order of statements there.
 * Along the way the line ranges in dlg->Lines are filled in. The quick-help callbacks at the end
 * run in the builder itself.
 */
#include "generator/gendialog.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "generator/gensource.h"
#include "generator/genwidgets.h"
#include "model/codenames.h"
#include "model/codewriter.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "model/resources.h"
#include "shell/names.h"
#include "shell/queries.h"
#include "types/classmessage.h"
#include "types/manager.h"
#include "types/widgetcode.h"

#include <X11/Intrinsic.h>
#include <Xm/Text.h>
#include <string>

namespace {

const char *Text(const char *s) { return s ? s : ""; }
bool IsSet(const char *s) { return s && *s; }

PrjOptions *Options() {
  PrjRec *prj = GetCurrentProject();
  return prj ? prj->Options : nullptr;
}

// Without a current project both this and IsCpp are false, so main gets its prototype form and
// fallback_resources is passed without a cast.
bool IsKr() {
  PrjOptions *o = Options();
  return o && o->Lan == LAN_KR_C;
}

bool IsCpp() {
  PrjOptions *o = Options();
  return o && o->Lan == LAN_CPP;
}

/* A message whose answer is the handler's result alone. */
bool Answers(int msg, WidRec *w) {
  // A null widget counts as "no", and so does a non-zero answer other than 1.
  if (!w) return false;
  MsgGuard m;
  return ClassMessage(msg, nullptr, w, m.get()) == 1;
}

bool AsDialog(WidRec *w) { return Answers(MSG_AS_DIALOG, w); }

/* The box root of a dialog: the own widget of the root container's first
   sub-container when it is a Motif dialog box; else null. */
WidRec *BoxRoot(DlgRec *dlg) {
  CtRec *root = dlg ? dlg->Containers : nullptr;
  WidRec *box = root && root->Subs ? root->Subs->Self : nullptr;
  // The type alone decides, and 2000 itself is still not a box; whether the box acts as a dialog
  // is asked separately with AsDialog.
  return box && box->Typ > 2000 ? box : nullptr;
}

/* The section comment inside main. */
void MainComment(FILE *file, long id) {
  WriteCode(file, "  %s %s %s\n\n", CommentOpen(), GetMessage(id), CommentClose());
}

/* ---- local declarations ------------------------------------------------- */

void DeclareOne(FILE *file, WidRec *w) {
  // A global widget gets no local variable, but its _SubId stays local: a global "menu1" with
  // children yields just "Widget menu1_SubId;".
  if (!w->GlobVar) WriteCode(file, "  Widget %s;\n", Text(w->ID));
  if (w->Children && w->Typ != WT_OPTION) WriteCode(file, "  Widget %s_SubId;\n", Text(w->ID));
}

void DeclareWidgets(FILE *file, WidRec *w) {
  for (; w; w = w->Next) {
    DeclareOne(file, w);
    DeclareWidgets(file, w->Children);
  }
}

// The frame variable does not depend on "self": a container whose own widget is left out can still
// need its frame declared.
void DeclareContainerAndFrame(FILE *file, CtRec *ct, bool self) {
  if (self) WriteCode(file, "  Widget %s;\n", Text(ct->Self->ID));
  if (ct->ShowFrame && ct->Frame) WriteCode(file, "  Widget %s;\n", Text(ct->Frame->ID));
}

void DeclareContainers(FILE *file, CtRec *ct) {
  for (; ct; ct = ct->Next) {
    WidRec *self = ct->Self;
    // A container without an own widget is passed over together with its widgets and
    // sub-containers; the loop goes on with its sibling.
    if (!self) continue;
    // For a global container neither its own nor its frame variable is written here, yet the
    // widgets and sub-containers below it are still declared.
    if (!self->GlobVar) {
      WidRec *parentSelf = ct->Parent ? ct->Parent->Self : nullptr;
      if (ct->Subs) {
        WidRec *first = ct->Subs->Self;
        // When the first sub-container is a box that acts as a dialog, the box takes the place of
        // this container, so the container's own variable is left out.
        DeclareContainerAndFrame(file, ct, !(first && first->Typ > 2000 && AsDialog(first)));
      } else if (parentSelf && parentSelf->Typ > 2000) {
        /* The work area of a box: the rest of its list is the box's own. */
        if (Answers(MSG_HAS_WORK_AREA, parentSelf)) {
          DeclareContainerAndFrame(file, ct, true);
          DeclareWidgets(file, ct->Widgets);
        }
        // Returning, not continuing, also ends the walk over the remaining siblings, whether or
        // not the box has a work area.
        return;
      } else {
        DeclareContainerAndFrame(file, ct, true);
      }
    }
    DeclareWidgets(file, ct->Widgets);
    DeclareContainers(file, ct->Subs);
  }
}

void DeclareMenu(FILE *file, MenuRec *menu) {
  // A menu without items gets no variable. Otherwise its items go through DeclareWidgets, so
  // nested ones and their _SubId variables are declared too.
  if (!menu || !menu->Items) return;
  WriteCode(file, "  Widget %s;\n", Text(menu->ID));
  DeclareWidgets(file, menu->Items);
}

/* ---- quick help ---------------------------------------------------------- */

void QuickhelpWidget(FILE *file, WidRec *w, const char *field, bool genLan) {
  // The generated code allocates a fresh record for each widget with a help text. The one variable
  // "data" can be reused because both registrations take the pointer's value, and the destroy
  // callback receives the same record as the event handler.
  if (!IsSet(w->Qhelp_name)) return;
  WriteCode(file, "    data = (USER_DATA *) malloc(sizeof(USER_DATA));\n");
  // With GenLan the text is written into the program as a string literal; otherwise the program
  // fetches it with QGetQuickHelp when it runs.
  if (genLan)
    WriteCode(file, "    data->Qhelp_name = strdup(\"%s\");\n",
              CStringLiteralText(w->Qhelp_name).c_str());
  else
    WriteCode(file, "    data->Qhelp_name = strdup(QGetQuickHelp(%s));\n", Text(w->ID));
  WriteCode(file, "    data->Qhelp_widget = %s;\n", field);
  WriteCode(file,
            "    XtAddEventHandler(%s, EnterWindowMask, FALSE, (XtEventHandler) QSetQuickhelp, "
            "(XtPointer)data);\n",
            Text(w->ID));
  WriteCode(file,
            "    XtAddCallback(%s, XmNdestroyCallback, (XtCallbackProc) QDestroyQuickhelp, "
            "(XtPointer)data);\n\n",
            Text(w->ID));
}

// With "siblings" false the walk stops after w itself, which a container's own widget needs so
// that its Next chain is not followed. Children are visited with their siblings in either case.
void QuickhelpWidgets(FILE *file, WidRec *w, const char *field, bool genLan, bool siblings = true) {
  for (; w; w = siblings ? w->Next : nullptr) {
    QuickhelpWidget(file, w, field, genLan);
    QuickhelpWidgets(file, w->Children, field, genLan);
  }
}

/* Own widget, sub-containers, widget list, then the next container. */
void QuickhelpContainers(FILE *file, CtRec *ct, const char *field, bool genLan) {
  for (; ct; ct = ct->Next) {
    if (ct->Self) QuickhelpWidgets(file, ct->Self, field, genLan, false);
    QuickhelpContainers(file, ct->Subs, field, genLan);
    QuickhelpWidgets(file, ct->Widgets, field, genLan);
  }
}

/* ---- the parts of a creation function ------------------------------------ */

/* Separator, documentation, head, local variables; the declarations and the
   initialisation code follow. */
void BeginCreation(FILE *file, DlgRec *dlg, bool withShell) {
  PrjRec *prj = GetCurrentProject();
  PrjOptions *o = Options();
  WriteCode(file, o && o->FF ? "\f\n" : "\n");
  LineRange &doku = dlg->Lines[DLG_DOKU_LINES];
  if (IsSet(dlg->Doku)) {
    doku.first = WriteCode(file, "%s\n", dlg->Doku);
  } else {
    doku.first = WriteCodeLine();
    OwnedText id(MakeIdentifier(dlg->Name));
    // The name is built as in GenMainFunction, from MakeIdentifier plus "_Create", so the box and
    // the call in main agree.
    std::string name = std::string(Text(id.get())) + "_Create";
    GenFunctionBox(file, name.c_str(), "Widget parent", "Widget main");
  }
  doku.last = WriteCodeLine() - 1;
  OwnedText head(MakeDialogCreateHeader(dlg, prj, 0));
  LineRange &create = dlg->Lines[DLG_CREATE_LINES];
  create.first = WriteCode(file, "%s\n{\n", Text(head.get()));
  create.last = WriteCodeLine() - 1;
  // MainShell is declared just for the path that assigns it, the one for non-box dialogs in
  // MakeDialog.
  if (withShell)
    WriteCode(file,
              "  Arg args[40];\n  Cardinal n;\n  Widget MainShell;\n"
              "  XmString tmpLabelString = NULL;\n");
  else
    WriteCode(file, "  Arg args[40];\n  Cardinal n;\n  XmString tmpLabelString = NULL;\n");
  // The watch starts after the declaration has been written, so that the declaration does not
  // count as a use of the word.
  WatchCodeWord("tmpLabelString");
}

/* A function whose widgets made no label string marks the declared one as
   used, so that the compiler does not warn about it. */
void EndCreation(FILE *file) {
  // This has to run before the return statement is written, since the marking line must stand
  // ahead of it. It also ends the watch that BeginCreation started.
  if (!CodeWordSeen()) WriteCode(file, "  (void) tmpLabelString;\n");
  WatchCodeWord(nullptr);
}

void WriteRange(FILE *file, const char *text, LineRange &range) {
  // Null and empty differ: null writes nothing and gives (-1, -1), while an empty text still
  // writes its newline and gets a range of one line.
  if (!text) {
    range.first = range.last = -1;
    return;
  }
  range.first = WriteCode(file, "%s\n", text);
  range.last = WriteCodeLine() - 1;
}

/* The message to the root container's own widget that creates it. */
bool GenerateRoot(FILE *file, DlgRec *dlg, int context) {
  // False means that nothing could create the root: no container, no own widget, no message
  // record, or an answer of 0. The context tells the widget whether it is the root of the main
  // dialog or of another one.
  WidRec *self = dlg->Containers ? dlg->Containers->Self : nullptr;
  if (!self) return false;
  MsgGuard m;
  if (!m.get()) return false;
  m->file = file;
  m->dialog = dlg;
  m->state = context;
  m->manage = 4;
  return ClassMessage(MSG_GENERATE_WIDGET, nullptr, self, m.get()) != 0;
}

/* The widget tree after the root: containers, widgets, callbacks, event
   handlers, additional attachments and the finalisation code. */
void GenerateTree(FILE *file, DlgRec *dlg) {
  CtRec *root = dlg->Containers;
  if (root) {
    // Creation comes first because callbacks, event handlers and attachments name widget variables
    // that must already be set in the generated program. The finalisation code is last and can
    // therefore use the finished tree.
    GenerateContainers(file, root->Subs, dlg);
    for (WidRec *w = root->Widgets; w; w = w->Next) GenerateWidgets(file, w, dlg, nullptr, nullptr);
    GenAddCallbacks(file, root);
    GenEventHandlers(file, root);
  }
  // Menu items are not part of the container tree, so their callbacks and handlers need a pass of
  // their own. The menus themselves were created earlier by GenerateMenusIfAny.
  for (MenuRec *menu : {dlg->MenuBar, dlg->Popup}) {
    if (!menu) continue;
    GenAddCallbacksList(file, menu->Items);
    GenEventHandlersList(file, menu->Items);
  }
  if (root) GenAdditionalAttachments(file, root);
  GenFinit(file, dlg);
}

void GenerateMenusIfAny(FILE *file, DlgRec *dlg) {
  if (dlg->MenuBar || dlg->Popup) GenerateMenus(file, dlg);
}

/* The widget the creation function answers. */
const char *ReturnedId(DlgRec *dlg) {
  CtRec *root = dlg->Containers;
  if (!root || !root->Self) return "";
  // A shown frame encloses the root, so the caller has to be given the frame as the outermost
  // widget.
  if (root->ShowFrame && root->Frame) return Text(root->Frame->ID);
  return Text(root->Self->ID);
}

void DialogArgs(FILE *file, DlgRec *dlg) {
  // The generated n restarts here, and the arguments that follow are used by the shell call or, in
  // a box dialog, extended by ModalArg.
  WriteCode(file, "\n\n  n = 0;\n");
  WriteCode(file, "  XtSetArg(args[n], XmNwidth, %s); n++;\n",
            FormatXPos(dlg, nullptr, dlg->Width));
  WriteCode(file, "  XtSetArg(args[n], XmNheight, %s); n++;\n",
            FormatYPos(dlg, nullptr, dlg->Height));
  WriteCode(file, "  XtSetArg(args[n], XmNtitle, \"%s\"); n++;\n",
            CStringLiteralText(dlg->Title).c_str());
  // Motif dialogs have this resource TRUE by default, so just the other case needs a line.
  if (!dlg->DefPos) WriteCode(file, "  XtSetArg(args[n], XmNdefaultPosition, FALSE); n++;\n");
}

void ModalArg(FILE *file, DlgRec *dlg) {
  if (dlg->Mod)
    WriteCode(file, "  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL); n++;\n");
}

/* A box often sets no label text: the declared label string is marked as
   used, so that the compiler does not warn about it. */
void UseLabelString(FILE *file) {
  WriteCode(file, "  (void) tmpLabelString;\n");
  WatchCodeWord(nullptr);
}

/* A box dialog of MakeDialog: the box is its own Motif dialog. */
void MakeBoxDialog(FILE *file, DlgRec *dlg) {
  // Expects a dialog for which IsBoxDialog is 1, so that the root container and its box exist. The
  // box is either the first sub-container or the first widget of the root; the root container's
  // own widget is not created in either form.
  ModalArg(file, dlg);
  CtRec *root = dlg->Containers;
  MsgGuard m;
  m->file = file;
  m->dialog = dlg;
  if (WidRec *box = BoxRoot(dlg)) {
    // An answer of 0 gives a warning and the rest of the function is still written.
    if (!ClassMessage(MSG_GENERATE_WIDGET, nullptr, box, m.get()))
      XtWarning("Undef Function in MSG_GENERATE_WIDGET");
    WriteCode(file, "  XtManageChild(%s);\n\n", Text(box->ID));
    // The containers inside the box are generated only if it has a work area to hold them, the
    // same question that decides in MakeDialog whether they are declared.
    if (Answers(MSG_HAS_WORK_AREA, box)) GenerateContainers(file, root->Subs->Subs, dlg);
    GenAddCallbacks(file, root);
    GenEventHandlers(file, root);
    GenFinit(file, dlg);
    UseLabelString(file);
    WriteCode(file, "  return %s;\n}\n\n", Text(box->ID));
    return;
  }
  WidRec *box = root->Widgets;
  if (!ClassMessage(MSG_GENERATE_WIDGET, nullptr, box, m.get()))
    XtWarning("Undef Function in MSG_GENERATE_WIDGET");
  GenAddCallbacksList(file, root->Widgets);
  GenEventHandlersList(file, root->Widgets);
  GenFinit(file, dlg);
  UseLabelString(file);
  WriteCode(file, "  return %s;\n}\n\n", Text(box->ID));
}

}  // namespace

int IsBoxDialog(DlgRec *dlg) {
  CtRec *root = dlg ? dlg->Containers : nullptr;
  if (!root) return 0;
  // Sub-containers take precedence: once there is one, the widget list is not looked at. For
  // example, a first sub-container of type 2000 gives 0 even if the first widget has type 201 and
  // acts as a dialog.
  if (root->Subs) {
    WidRec *box = root->Subs->Self;
    return box && box->Typ > 2000 && AsDialog(box) ? 1 : 0;
  }
  WidRec *first = root->Widgets;
  return first && first->Typ >= 201 && first->Typ <= 999 && AsDialog(first) ? 1 : 0;
}

// Does not ask MSG_AS_DIALOG, so it can be 1 for a dialog where IsBoxDialog is 0.
int HasBoxRootContainer(DlgRec *dlg) { return BoxRoot(dlg) ? 1 : 0; }

void GenLocalWidgets(FILE *file, DlgRec *dlg) {
  if (!dlg) return;
  DeclareContainers(file, dlg->Containers);
  DeclareMenu(file, dlg->MenuBar);
  DeclareMenu(file, dlg->Popup);
}

void GenInit(FILE *file, DlgRec *dlg) {
  if (dlg) WriteRange(file, dlg->Init, dlg->Lines[DLG_INIT_LINES]);
}

void GenFinit(FILE *file, DlgRec *dlg) {
  if (dlg) WriteRange(file, dlg->Finit, dlg->Lines[DLG_FINIT_LINES]);
}

void GenQuickhelpHandlers(FILE *file, DlgRec *dlg) {
  const char *field = GetQuickhelpFieldId(dlg);
  if (!field) return;
  PrjOptions *o = Options();
  bool genLan = o && o->GenLan;
  // The generated braces open a block of their own, since C89 allows the declaration of "data"
  // only at the start of a block and statements already precede it.
  WriteCode(file, "\n  %s QUICKHELP - HANDLER %s\n  {", CommentOpen(), CommentClose());
  WriteCode(file, "    USER_DATA *data;\n\n");
  QuickhelpContainers(file, dlg->Containers, field, genLan);
  if (dlg->MenuBar) QuickhelpWidgets(file, dlg->MenuBar->Items, field, genLan);
  if (dlg->Popup) QuickhelpWidgets(file, dlg->Popup->Items, field, genLan);
  WriteCode(file, "  }\n\n");
}

void GenMainFunction(FILE *file, PrjRec *prj, DlgRec *mainDialog) {
  if (!prj || !mainDialog || mainDialog->Linked) return;
  WriteCode(file, "\n\n\n%s %s %s\n\n", CommentOpen(), GetMessage(COMM_FUNCS), CommentClose());
  /* main answers an int: "void main" is refused by C++ and undefined in C. */
  GenFunctionBox(file, "main", "int argc; char *argv[]", "int");
  if (IsKr())
    WriteCode(file, "int main(argc, argv)\nint argc;\nchar **argv;\n");
  else
    WriteCode(file, "int main(int argc,char **argv)\n");
  WriteCode(file, "{\n  XtAppContext app_context;\n  Widget Toplevel, MainDialog;\n\n");
  // Xt wants the language procedure set before the toolkit is initialised, because it is called
  // while the display is opened and the resources are read.
  WriteCode(file, "  XtSetLanguageProc(NULL, NULL, NULL);\n\n");
  MainComment(file, COMM_INIT_PROJECT);
  // Either source is enough, the project's own fallback resources or the text in FbCont; with
  // neither, the generated call passes NULL.
  const bool fallbacks = ProjectHasFallbackResources(prj) || IsSet(prj->FbCont);
  WriteCode(file,
            "  Toplevel = XtAppInitialize(&app_context, \"%s\", NULL, 0, &argc, argv, %s, NULL, "
            "0);\n\n",
            CStringLiteralText(prj->ProResName).c_str(),
            !fallbacks ? "NULL" : IsCpp() ? "(String *) fallback_resources" : "fallback_resources");
  MainComment(file, COMM_CREATE_MAIN);
  OwnedText id(MakeIdentifier(mainDialog->Name));
  WriteCode(file, "  MainDialog = %s_Create(Toplevel);\n\n", Text(id.get()));
  MainComment(file, COMM_MANAGE);
  // Managing before realising lets the top-level shell take its size from the dialog before any
  // window is created.
  WriteCode(file, "  XtManageChild(MainDialog);\n  XtRealizeWidget(Toplevel);\n\n");
  MainComment(file, COMM_QUEUE);
  WriteCode(file, "  XtAppMainLoop(app_context);\n  return 0;\n}\n\n");
}

void MakeFirstDialog(FILE *file, DlgRec *dlg) {
  if (!dlg || dlg->Linked) return;
  const bool box = IsBoxDialog(dlg) != 0;
  BeginCreation(file, dlg, false);
  GenLocalWidgets(file, dlg);
  GenInit(file, dlg);
  // A box dialog skips the root and the menus here; its box is created with the sub-containers or
  // widgets in GenerateTree.
  if (!box) {
    WriteCode(file, "\n  n = 0;\n");
    WriteCode(file, "  XtSetArg(args[n], XmNwidth, %s); n++;\n",
              FormatXPos(dlg, nullptr, dlg->Width));
    WriteCode(file, "  XtSetArg(args[n], XmNheight, %s); n++;\n",
              FormatYPos(dlg, nullptr, dlg->Height));
    // A unit type of 0 writes no argument, which leaves the widget's default in force.
    if (int unit = GetUnitType(dlg->Unit))
      WriteCode(file, "  XtSetArg(args[n], XmNunitType, %d); n++;\n", unit);
    if (!GenerateRoot(file, dlg, GEN_MAIN_ROOT)) {
      XtWarning("ERROR IN MakeFirstDialog");
      return;
    }
    GenerateMenusIfAny(file, dlg);
  }
  GenerateTree(file, dlg);
  GenQuickhelpHandlers(file, dlg);
  CtRec *root = dlg->Containers;
  if (root && root->Self && root->ShowFrame && root->Frame) {
    // The caller manages the returned frame, so the root inside it has to be managed here or it
    // would stay invisible.
    WriteCode(file, "  XtManageChild(%s);\n\n", Text(root->Self->ID));
    EndCreation(file);
    WriteCode(file, "  return %s;\n}\n\n", Text(root->Frame->ID));
  } else if (box) {
    WidRec *boxWidget = BoxRoot(dlg);
    // Without a box root, IsBoxDialog has found the box as the first widget of the root container.
    if (!boxWidget) boxWidget = root->Widgets;
    EndCreation(file);
    WriteCode(file, "  return %s;\n}\n\n", Text(boxWidget->ID));
  } else {
    EndCreation(file);
    WriteCode(file, "  return %s;\n}\n\n", ReturnedId(dlg));
  }
}

void MakeDialog(FILE *file, DlgRec *dlg) {
  if (!dlg || dlg->Linked) return;
  const bool box = IsBoxDialog(dlg) != 0;
  BeginCreation(file, dlg, !box);
  CtRec *root = dlg->Containers;
  if (box && BoxRoot(dlg)) {
    WidRec *boxRoot = BoxRoot(dlg);
    // A box without a work area needs one variable, its own; with one, the whole container tree
    // and the menus are declared.
    if (Answers(MSG_HAS_WORK_AREA, boxRoot))
      GenLocalWidgets(file, dlg);
    else
      DeclareOne(file, boxRoot);
  } else if (box) {
    DeclareWidgets(file, root->Widgets);
  } else {
    GenLocalWidgets(file, dlg);
  }
  GenInit(file, dlg);
  if (!dlg->NoShell) DialogArgs(file, dlg);
  if (box) {
    MakeBoxDialog(file, dlg);
    return;
  }
  const char *shell = root && root->Self ? Text(root->Self->ResName) : "";
  // The shell is named after the root's resource name: "setup" becomes "setup_Dialog", and a
  // missing name leaves "_Dialog".
  std::string shellName = CStringLiteralText((std::string(shell) + "_Dialog").c_str());
  // NoShell is tested first and so wins over Topl. MainShell is given the parent, so it holds a
  // widget on all three paths.
  if (dlg->NoShell)
    WriteCode(file, "\n  /* THIS IS A DIALOG WITHOUT A SHELL */\n  MainShell = parent;\n");
  else if (dlg->Topl)
    WriteCode(file,
              "  MainShell = (Widget)XtCreatePopupShell(\"%s\", topLevelShellWidgetClass, "
              "parent,args, n);\n\n",
              shellName.c_str());
  else
    WriteCode(file, "  MainShell = (Widget)XmCreateDialogShell(parent,%s\"%s\",args, n);\n\n", NameCast(),
              shellName.c_str());

  // The arguments collected so far belonged to the shell; counting restarts for the root
  // container.
  WriteCode(file, "\n  n = 0;\n");
  if (dlg->Unit > 0) {
    WriteCode(file, "  XtSetArg(args[n], XmNunitType, %s); n++;\n", GetUnitTypeName(dlg->Unit));
    WriteCode(file, "  XtSetArg(args[n], XmNwidth, %s); n++;\n",
              FormatXPos(dlg, nullptr, dlg->Width));
    WriteCode(file, "  XtSetArg(args[n], XmNheight, %s); n++;\n",
              FormatYPos(dlg, nullptr, dlg->Height));
  } else {
    // Without a unit the stored numbers are written as they are, so a Width of 300 becomes
    // "XmNwidth, 300".
    WriteCode(file, "  XtSetArg(args[n], XmNwidth, %d); n++;\n", dlg->Width);
    WriteCode(file, "  XtSetArg(args[n], XmNheight, %d); n++;\n", dlg->Height);
  }
  if (!dlg->NoShell) {
    // By default a Motif bulletin board unmanages itself when one of its buttons is activated,
    // which would close the dialog; the generated program is to decide that itself.
    WriteCode(file, "  XtSetArg(args[n], XmNautoUnmanage, FALSE); n++;\n");
    ModalArg(file, dlg);
  }
  if (!GenerateRoot(file, dlg, GEN_OTHER_ROOT)) {
    XtWarning("ERROR IN MakeDialog");
    return;
  }
  GenerateMenusIfAny(file, dlg);
  GenerateTree(file, dlg);
  if (!dlg->NoShell) {
    // Written after the whole tree, because managing the child of a Motif dialog shell also pops
    // the shell up. With NoShell no such line is written here.
    WriteCode(file, "  XtManageChild(%s);\n\n", root && root->Self ? Text(root->Self->ID) : "");
    if (dlg->Topl) WriteCode(file, "  XtManageChild(MainShell);\n\n");
  }
  GenQuickhelpHandlers(file, dlg);
  EndCreation(file);
  WriteCode(file, "  return %s;\n}\n\n", ReturnedId(dlg));
}

/* ---- quick help of the builder's own dialogs --------------------------------- */

void QuickhelpEnterCb(Widget, XtPointer client, XEvent *, Boolean *) {
  auto *rec = static_cast<QuickhelpRec *>(client);
  // A record without a text leaves the field showing what it had.
  if (rec && rec->Field && rec->Text) XmTextSetString(rec->Field, rec->Text);
}

void QuickhelpFreeCb(Widget, XtPointer client, XtPointer) {
  auto *rec = static_cast<QuickhelpRec *>(client);
  if (!rec) return;
  // The record owns its text but merely refers to the field, which is left alone here.
  DBG_FREE(rec->Text);
  DBG_FREE(rec);
}

// The record lives as long as the control, so the returned pointer must not be used or freed after
// the control is destroyed. A second call for the same control adds another record and pair of
// callbacks and does not replace the first.
QuickhelpRec *QuickhelpAttach(Widget control, Widget field, const char *text) {
  if (!control) return nullptr;
  QuickhelpRec *rec = DBG_NEW(QuickhelpRec);
  if (!rec) return nullptr;
  rec->Text = DBG_STRDUP(text);
  rec->Field = field;
  XtAddEventHandler(control, EnterWindowMask, False, QuickhelpEnterCb, rec);
  XtAddCallback(control, XmNdestroyCallback, QuickhelpFreeCb, rec);
  return rec;
}

void QuickhelpShowUserData(Widget w, Widget field) {
  if (!w || !field) return;
  // Starts as null because XtVaGetValues leaves it untouched for a widget without this resource;
  // text 2000 is then shown. A userData of 15 selects text 2015.
  XtPointer data = nullptr;
  XtVaGetValues(w, XmNuserData, &data, nullptr);
  XmTextSetString(field, const_cast<char *>(GetMessage(reinterpret_cast<intptr_t>(data) + 2000)));
}
