/*
 * Importing dialogs from another project file, and the resolution of the
 * identifiers they bring that the target project uses already.
 *
 * An import reads the chosen file in full, keeps the chosen dialogs (the
 * records read become the target's) and copies the project functions their
 * callbacks name. Every dialog name, widget ID, callback name, menu ID and
 * function name of the import that the target uses (or that generated
 * code reserves) is a clash; clashes are resolved one after the other,
 * dialogs in the chosen order first, then the functions. A resolved clash
 * has a new name, carried into the code texts the import brings along.
 *
 * The designer's paste resolves the clashes of a pasted container or menu
 * with the same machinery in its automatic form: ResolvePasteClashes.
 */
#ifndef QUON_SHELL_DLGIMPORT_H
#define QUON_SHELL_DLGIMPORT_H

#include "model/records.h"
#include <X11/Intrinsic.h>
#include <stdint.h>
#include <string>

/* Kinds of ImportClash. */
enum {
  CLASH_WIDGET_ID = 0,
  CLASH_DIALOG_NAME = 1,
  CLASH_CALLBACK_NAME = 2,
  CLASH_FUNCTION = 3,
  CLASH_MENU_ID = 4
};

struct ImportRec;

/* One clashing identifier. The records belong to the import; a clash only
   refers to them. */
struct ImportClash {
  ImportClash *Next;
  int32_t Kind;
  WidRec *Wid;     /* CLASH_WIDGET_ID */
  DlgRec *Dlg;     /* CLASH_DIALOG_NAME */
  CbRec *Cb;       /* CLASH_CALLBACK_NAME */
  MenuRec *Menu;   /* CLASH_MENU_ID */
  char **FuncText; /* CLASH_FUNCTION: the entry of ImportRec.FuncTexts */
  char **FuncDoc;  /* and of ImportRec.FuncDocs */
};

/* A dialog to import with its clashes (in the order the walk met them). */
struct ImportDlgNode {
  ImportDlgNode *Next;
  ImportClash *Clashes;
  DlgRec *Dlg; /* none for a paste */
};

/* Carries a rename into the code below a pasted object (paste mode). */
typedef void (*ImportRenameHook)(ImportRec *rec, const char *oldName, const char *newName);

/* The working record of one import (or paste). */
struct ImportRec {
  char *Path;        /* the chosen project file */
  PrjRec *Loaded;    /* that file read in full at Import; none before */
  Widget List;       /* the import window's dialog list */
  ImportClash *Current;
  int32_t ClashCount;
  ImportDlgNode *Chosen;
  int32_t Automatic;
  /* The collected functions, FuncCount of them; the arrays have one entry
     per function of the loaded project, or are absent when it has none. */
  char **FuncTexts;
  int32_t *FuncKinds; /* 0 plain function, else event handler */
  char **FuncDocs;
  int32_t *Taken;     /* per function of the loaded project: 1 once collected */
  ImportClash *FuncClashes;
  int32_t FuncCount;
  PrjRec *Target;
  int32_t PasteMode;
  ImportRenameHook RenameHook;
  void *HookData;           /* for the rename hook */
  CtRec *PasteContainer;    /* the pasted object (paste mode) */
  MenuRec *PasteMenu;
};

/* ---- the import --------------------------------------------------------- */

/* Dialog > Import: starts an import over the parent (the project file box
   first), or raises the running one; NO_PROJECT_NOW without a project. The
   current project's autosave is held off until the import ends. */
void DialogImport_Create(Widget parent);
/* The import's project file box "Select_Project"; rec NULL for the first. */
Widget SelectImportProject(Widget parent, ImportRec *rec);
/* The import window "Dialog Import" and a new ImportRec for the current
   project in *where. Answers the window's form. */
Widget ImportWindow_Create(Widget parent, ImportRec **where);
/* The Import button: reads the file, keeps the selected dialogs, collects
   their functions and clashes; finishes or opens the clash report. */
void StartImport(ImportRec *rec);
/* Adds the chosen dialogs and functions to the target and ends the import
   (the record is freed). */
void FinishImport(ImportRec *rec);
/* Ends the import without adding anything (the record is freed). */
void CancelImport(ImportRec *rec);
/* Frees the record; with freeDialogs also the chosen dialogs. */
void FreeImportRec(ImportRec *rec, int freeDialogs);
/* The import window's shell, or NULL when none is up. */
Widget GetImportWindow(void);

/* ---- clashes ------------------------------------------------------------- */

ImportClash *CollectFunctionClashes(ImportRec *rec);
ImportClash *CollectDialogClashes(DlgRec *dlg, ImportRec *rec);
/* Traversal hook (onEach): appends a clash for the visited object's
   identifier when the target (v->project2) does not leave it free; the
   list's tail slot is v->listTail (an ImportClash **). */
struct StepVisitor;
void CollectDuplicateCb(StepVisitor *v);

/* Opens the clash report over the import window when there are clashes. */
void ShowImportErrorBox(ImportRec *rec);
/* Resolves the next clash, or finishes the import when none is left. */
void ContinueImport(ImportRec *rec);
/* Takes up the first clash left (automatically, or in the clash name
   window): 1; 0 when none is left. */
int ResolveNextDuplicate(ImportRec *rec);
/* 1 when the name is a C identifier that may replace the current clash's
   identifier: free in the target, no other collected function's name and
   free in every chosen dialog (or the pasted object). */
int IsImportNameFree(ImportRec *rec, const char *name);
/* Renames the current clash's identifier and drops the clash: 1; 0 when
   the name is not free (nothing changes). */
int ApplyClashName(ImportRec *rec, const char *name);
/* Carries a rename into the collected function texts and the chosen
   dialogs' code (or through the rename hook in paste mode). */
void RenameInImport(ImportRec *rec, const char *oldName, const char *newName);
/* Resolves the current clash with the first free of the loaded project's
   program name, "_", the old identifier and a counter (P_OkButton,
   P_OkButton1 ...); continues the import unless in paste mode. */
void AutoRenameClash(ImportRec *rec);

/* The clash report "Importfehler " and the clash name window "Doppelter
   Identifier". */
Widget ImportErrorBox_Create(Widget parent, ImportRec *rec);
Widget ClashNameBox_Create(Widget parent, ImportRec *rec);

/* The identifier a clash stands for ("" for none). */
std::string ClashIdentifier(ImportClash *clash);

/* ---- the paste ----------------------------------------------------------- */

/*
 * Renames every identifier of the pasted container or menu (one of them,
 * not yet linked into the project) that clashes with the project: each gets
 * the project's program name, "_", its old identifier and, when needed, a
 * counter. Each rename goes to the hook (which carries it into the code
 * below the pasted object) and, for a widget ID, into its siblings'
 * attachments. Answers the number of renames.
 */
int ResolvePasteClashes(PrjRec *prj, CtRec *ct, MenuRec *menu, ImportRenameHook hook,
                        void *hookData);

#endif
