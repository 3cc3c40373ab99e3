/*
 * Brings dialogs from other project files into a project for the length of a generation step.
 * LoadLinkedProjects reads each linked file into a scratch record, TakeLinkedDialogs moves the
 * wanted dialogs over by title, and the scratch record is discarded with the rest.
 * RemoveLinkedDialogs undoes this through the Linked flag. The functions that list or link dialogs
 * read just a file's dialog index, which ReadDialogNames leaves in one shared name list, so the
 * names have to be used before the next read.
 */
#include "shell/linked.h"

#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "foundation/windows.h"
#include "model/delete.h"
#include "model/prjfile.h"
#include "model/saveload.h"
#include "shell/linkdlg.h"

#include <Xm/List.h>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Kept apart from the path because an entry without a path also counts as failed and leaves
// g_missing empty. A later successful load does not reset it.
bool g_has_missing = false;
std::string g_missing;

bool Same(const char *a, const char *b) { return a && b && strcmp(a, b) == 0; }

// The entry must already be out of the project's list, since nothing here mends the list's
// pointers.
void FreeLink(LinkPrjRec *link) {
  if (link->DlgNames)
    for (int i = 0; i < link->DlgCount; i++) DBG_FREE(link->DlgNames[i]);
  DBG_FREE(link->DlgNames);
  DBG_FREE(link->Path);
  DBG_FREE(link);
}

/* Reads the dialog index of the file at the path into the dialog-name
   list; true when the read succeeded. */
bool ReadDialogNames(const char *path) {
  PrjRec *probe = DBG_NEW(PrjRec);
  int status = LoadProject(nullptr, path, probe, LOAD_NAMES, 1);
  if (status == LOAD_READ) return true; /* the loader freed the record */
  DiscardProject(probe);
  return false;
}

/* Replaces the list widget's items by the texts. */
int FillList(Widget list, const std::vector<const char *> &texts) {
  if (!list) return static_cast<int>(texts.size());
  XmListDeleteAllItems(list);
  // The list widget copies the items, so the strings and their array are freed here. Position 0
  // appends at the end.
  if (XmString *items = NewXmStringArray(texts)) {
    XmListAddItems(list, items, static_cast<int>(texts.size()), 0);
    for (size_t i = 0; i < texts.size(); i++) XmStringFree(items[i]);
    DBG_FREE(items);
  }
  return static_cast<int>(texts.size());
}

}  // namespace

int AddLinkedProject(PrjRec *prj, const char *path) {
  if (!prj || !path || !*path) return 2;
  if (FindLinkedProject(prj, path)) return 1;
  // Names and count are not set here, so the other functions count on a cleared record from
  // DBG_NEW.
  LinkPrjRec *link = DBG_NEW(LinkPrjRec);
  link->Path = DBG_STRDUP(path);
  link->Next = prj->Links;
  prj->Links = link;
  return 0;
}

void RemoveLinkedProject(PrjRec *prj, LinkPrjRec *link) {
  if (!prj || !link) return;
  // `at` points to the pointer that leads to the entry, first prj->Links and then each Next, so
  // removing the head needs no special case.
  for (LinkPrjRec **at = &prj->Links; *at; at = &(*at)->Next) {
    if (*at == link) {
      *at = link->Next;
      FreeLink(link);
      return;
    }
  }
}

LinkPrjRec *FindLinkedProject(PrjRec *prj, const char *path) {
  if (!prj || !path) return nullptr;
  for (LinkPrjRec *link = prj->Links; link; link = link->Next)
    if (Same(link->Path, path)) return link;
  return nullptr;
}

int AddLinkedDialog(LinkPrjRec *link, const char *name) {
  if (!link || !name || !*name) return 2;
  if (IsDialogLinked(name, link)) return 1;
  size_t n = link->DlgNames ? static_cast<size_t>(link->DlgCount) : 0;
  // Grows by exactly one: with two names held, three pointers are allocated, two copied and
  // names[2] set. The old strings move over, so just the old array is freed.
  char **names = static_cast<char **>(DbgMalloc((n + 1) * sizeof(char *), __FILE__, __LINE__));
  if (n) memcpy(names, link->DlgNames, n * sizeof(char *));
  names[n] = DBG_STRDUP(name);
  DBG_FREE(link->DlgNames);
  link->DlgNames = names;
  link->DlgCount = static_cast<int32_t>(n + 1);
  return 0;
}

void UnlinkDialog(LinkPrjRec *link, const char *name) {
  if (!link || !name || !*name || !link->DlgNames) return;
  int kept = 0;
  // Compacts in place: removing A from A, B, A, C moves B to 0 and C to 1 and leaves a count of 2.
  for (int i = 0; i < link->DlgCount; i++) {
    if (Same(link->DlgNames[i], name))
      DBG_FREE(link->DlgNames[i]);
    else
      link->DlgNames[kept++] = link->DlgNames[i];
  }
  link->DlgCount = kept;
  if (kept == 0) {
    DBG_FREE(link->DlgNames);
    link->DlgNames = nullptr;
  }
}

int IsDialogLinked(const char *name, LinkPrjRec *link) {
  if (!name || !link || !link->DlgNames) return 0;
  for (int i = 0; i < link->DlgCount; i++)
    if (Same(link->DlgNames[i], name)) return 1;
  return 0;
}

int LinkAllDialogs(LinkPrjRec *link) {
  if (!link || !link->Path) return 2;
  if (!ReadDialogNames(link->Path)) return 1;
  // Names already held answer 1 and change nothing, so linking a file twice adds no duplicates.
  for (int i = 0; i < GetDialogNameCount(); i++) AddLinkedDialog(link, GetDialogName(i));
  return 0;
}

int ListLinkedProjects(PrjRec *prj, Widget list) {
  std::vector<const char *> paths;
  if (prj)
    for (LinkPrjRec *link = prj->Links; link; link = link->Next) paths.push_back(link->Path);
  return FillList(list, paths);
}

int ListLinkedDialogs(LinkPrjRec *link, Widget list) {
  std::vector<const char *> names;
  if (link && link->DlgNames) names.assign(link->DlgNames, link->DlgNames + link->DlgCount);
  return FillList(list, names);
}

void ListUnlinkedDialogs(PrjRec *prj, const char *path, Widget list) {
  if (!path || !ReadDialogNames(path)) return;
  // Null when the file is not linked; IsDialogLinked then answers 0 and each name of the file is
  // listed.
  LinkPrjRec *link = FindLinkedProject(prj, path);
  std::vector<const char *> names;
  for (int i = 0; i < GetDialogNameCount(); i++) {
    const char *name = GetDialogName(i);
    if (name && !IsDialogLinked(name, link)) names.push_back(name);
  }
  FillList(list, names);
}

void TakeLinkedDialogs(PrjRec *prj, PrjRec *loaded, LinkPrjRec *link) {
  if (!prj || !loaded) return;
  DlgRec *rest = loaded->Dialogs;
  // Both lists are rebuilt by pushing at the front, which reverses the order: from A, B, C with A
  // and C linked, a project holding P ends as C, A, P, and `loaded` keeps B.
  loaded->Dialogs = nullptr;
  while (rest) {
    DlgRec *dlg = rest;
    rest = dlg->Next;
    DlgRec **into = &loaded->Dialogs;
    if (IsDialogLinked(dlg->Title, link)) {
      dlg->Linked = 1;
      into = &prj->Dialogs;
    }
    dlg->Next = *into;
    *into = dlg;
  }
}

int LoadLinkedProjects(PrjRec *prj) {
  if (!prj) return 2;
  for (LinkPrjRec *link = prj->Links; link; link = link->Next) {
    PrjRec *loaded = DBG_NEW(PrjRec);
    int status = link->Path ? LoadProject(nullptr, link->Path, loaded, LOAD_ALL, 1)
                            : LOAD_CANNOT_OPEN;
    if (status != LOAD_READ) {
      g_has_missing = true;
      g_missing = link->Path ? link->Path : "";
      DiscardProject(loaded);
      RemoveLinkedDialogs(prj);
      if (Widget main = GetMainWindow()) ReferenceError_Create(main, g_missing.c_str());
      return 1;
    }
    TakeLinkedDialogs(prj, loaded, link);
    // The dialogs taken no longer hang on `loaded`, so they stay with the project.
    DiscardProject(loaded);
  }
  return 0;
}

void RemoveLinkedDialogs(PrjRec *prj) {
  if (!prj) return;
  for (DlgRec *dlg = prj->Dialogs; dlg;) {
    if (dlg->Linked) {
      RemoveDialog(prj, dlg);
      // Starts again at the head, as dlg must not be read after its removal.
      dlg = prj->Dialogs;
    } else {
      dlg = dlg->Next;
    }
  }
}

// The pointer holds until the next failed load assigns g_missing.
const char *GetMissingLinkedProject(void) { return g_has_missing ? g_missing.c_str() : nullptr; }
