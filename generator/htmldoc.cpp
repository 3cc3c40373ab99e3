#include "generator/htmldoc.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "foundation/texthelp.h"
#include "foundation/userfile.h"
#include "foundation/windows.h"
#include "model/namecheck.h"
#include "model/project.h"
#include "shell/linked.h"
#include "shell/mainwindow.h"

#include <Xm/Xm.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const char *T(const char *text) { return text ? text : ""; }

bool Set(const char *text) { return text && *text; }

void QuickHelp(long id) {
  if (Widget line = GetQuickHelpLine()) SetQuickHelpText(line, GetMessage(id));
}

void ShowStatus(long id) {
  if (Widget line = GetMainQuickHelpLine()) SetQuickHelpText(line, GetMessage(id));
}

void ProcessExposures() {
  if (Widget main = GetMainWindow()) XmUpdateDisplay(main);
}

/* The text as an HTML attribute value: '&' and '"' escaped, the rest as
   written. */
std::string Attr(const char *text) {
  std::string out;
  for (const char *p = T(text); *p; ++p) {
    if (*p == '&')
      out += "&amp;";
    else if (*p == '"')
      out += "&quot;";
    else
      out += *p;
  }
  return out;
}

/* ---- the widgets of a dialog ---------------------------------------------- */

void AddWidget(std::vector<WidRec *> &out, WidRec *w);

/* Each widget followed by its children, then its next sibling. */
void AddWidgets(std::vector<WidRec *> &out, WidRec *w) {
  for (; w; w = w->Next) AddWidget(out, w);
}

void AddWidget(std::vector<WidRec *> &out, WidRec *w) {
  if (!w) return;
  out.push_back(w);
  AddWidgets(out, w->Children);
}

/* Own widget, frame widget, widget list, sub-containers, next container. */
void AddContainers(std::vector<WidRec *> &out, CtRec *ct) {
  for (; ct; ct = ct->Next) {
    AddWidget(out, ct->Self);
    AddWidget(out, ct->Frame);
    AddWidgets(out, ct->Widgets);
    AddContainers(out, ct->Subs);
  }
}

void AddMenus(std::vector<WidRec *> &out, DlgRec *dlg) {
  if (dlg->MenuBar) AddWidgets(out, dlg->MenuBar->Items);
  if (dlg->Popup) AddWidgets(out, dlg->Popup->Items);
}

/* The order of the pages and the contents: menu bar items, popup items,
   then the container tree. Only widgets with an anchor. */
std::vector<WidRec *> DocumentedWidgets(DlgRec *dlg) {
  std::vector<WidRec *> all;
  AddMenus(all, dlg);
  AddContainers(all, dlg->Containers);
  std::vector<WidRec *> out;
  for (WidRec *w : all)
    if (Set(w->Hyper_object)) out.push_back(w);
  return out;
}

/* ---- the parts of the pages ----------------------------------------------- */

void DialogSection(FILE *out, DlgRec *dlg) {
  const char *title = Set(dlg->HObj) ? dlg->HObj : T(dlg->Title);
  fprintf(out, "<h2><a NAME=\"%s\">%s</a></h2>\n", Attr(title).c_str(), title);
  if (Set(dlg->HFile)) fprintf(out, "<p>%s</p>\n", dlg->HFile);
  for (WidRec *w : DocumentedWidgets(dlg)) {
    fprintf(out, "<h3><a NAME=\"%s\">%s</a></h3>\n", Attr(w->Hyper_object).c_str(),
            w->Hyper_object);
    fprintf(out, "<p>%s</p>\n", T(w->Hyper_file));
  }
}

/* One entry of the contents: "#anchor" in the single file, otherwise
   "<page>.html#anchor". */
void ContentsEntry(FILE *out, bool pages, const char *page, const char *anchor) {
  if (pages)
    fprintf(out, "<li><a href=\"%s.html#%s\">%s</a>\n", Attr(page).c_str(), Attr(anchor).c_str(),
            anchor);
  else
    fprintf(out, "<li><a href=\"#%s\">%s</a>\n", Attr(anchor).c_str(), anchor);
}

void Contents(FILE *out, PrjRec *prj, bool pages) {
  fprintf(out, "<h1><a NAME=\"Contents\">%s</a></h1>\n",
          GetLanguage() == 1 ? "Inhaltsverzeichnis" : "Table of contents");
  fprintf(out, "<ol> \n");
  if (pages) fprintf(out, "<li><a href=\"#%s\">%s</a>\n", Attr(prj->HObj).c_str(), T(prj->HObj));
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next) {
    if (Set(dlg->HObj)) ContentsEntry(out, pages, T(dlg->Name), dlg->HObj);
    fprintf(out, "<ol> \n");
    for (WidRec *w : DocumentedWidgets(dlg)) ContentsEntry(out, pages, T(dlg->Name), w->Hyper_object);
    fprintf(out, "</ol> \n");
  }
  if (prj->Options && prj->Options->HtmlIndex) {
    if (pages)
      fprintf(out, "<li><a href=\"%s_Index.html\">Index</a>\n", Attr(prj->ProName).c_str());
    else
      fprintf(out, "<li><a href=\"#Index\">Index</a>\n");
  }
  fprintf(out, "</ol> \n");
}

void Index(FILE *out, PrjRec *prj, bool pages) {
  fprintf(out, "<h1><a NAME=\"Index\">Index</a></h1>\n");
  fprintf(out, "<ul>\n");
  int count = 0;
  char **list = GenHtmlPageList(prj, &count);
  for (int i = 0; i < count; ++i) {
    OwnedText anchor(HtmlAnchorOf(list[i]));
    const char *shown = anchor ? anchor.get() : list[i];
    if (pages)
      fprintf(out, "<li><a href=\"%s\">%s</a>\n", Attr(list[i]).c_str(), shown);
    else
      fprintf(out, "<li><a href=\"#%s\">%s</a>\n", Attr(shown).c_str(), shown);
    DBG_FREE(list[i]);
  }
  DBG_FREE(list);
  fprintf(out, "</ul>\n");
}

/* A page of its own beside the project page, written whole or not at all;
   why it was not written goes to `failures`. */
template <class Write>
void WritePage(const std::string &path, std::vector<std::string> *failures, Write write) {
  UserFileWriter page(path);
  if (page.Stream()) write(page.Stream());
  if (!page.Commit()) failures->push_back(page.FailureText(FILE_CANT_OPEN, GEN_WRITE_ERROR));
}

/* Writes every page: the project page into `page` (left open), the dialog
   and index pages into files of their own. Why a page of its own was not
   written goes to `failures`. */
void WritePages(PrjRec *prj, FILE *page, std::vector<std::string> *failures) {
  PrjOptions *o = prj->Options;
  const bool index = o && o->HtmlIndex;
  const bool contents = o && o->HtmlCont;
  const bool single = o && o->GenOneHtmlFile;

  fprintf(page, "<!doctype html public \"-//W30//DTD W3 HTML 2.0//EN\">\n\n");
  fprintf(page, "<html>\n");
  fprintf(page, "<head> \n");
  fprintf(page, "<title>%s online help - created with Quon 3.0</title>\n", T(prj->ProName));
  fprintf(page, "</head> \n");
  fprintf(page, "<body>\n");

  if (!Set(prj->HObj)) DBG_REPLACE(&prj->HObj, T(prj->Path));
  if (!Set(prj->HFile)) DBG_REPLACE(&prj->HFile, "Please insert documentation right here.");

  fprintf(page, "<h1>%s</h1> \n", prj->HObj);
  fprintf(page, "<hr>\n");
  if (single) {
    if (contents) {
      Contents(page, prj, false);
      fprintf(page, "<hr>\n");
    }
    fprintf(page, "<h1>%s</h1> \n", prj->HObj);
    fprintf(page, "<p>%s</p>\n", prj->HFile);
    for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next) {
      ProcessExposures();
      DialogSection(page, dlg);
    }
    if (index) {
      fprintf(page, "<hr>\n");
      Index(page, prj, false);
    }
  } else {
    if (contents) {
      Contents(page, prj, true);
      fprintf(page, "<hr>\n");
    }
    fprintf(page, "<h1><a NAME=\"%s\">\n%s</a></h1>\n", Attr(prj->HObj).c_str(), prj->HObj);
    fprintf(page, "<p>%s</p>\n", prj->HFile);
    const std::string dir = T(prj->ProDir);
    for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next) {
      ProcessExposures();
      /* A dialog named like the program shares the project page: its section
         goes there rather than truncating the page being written. */
      if (Set(dlg->Name) && strcmp(dlg->Name, T(prj->ProName)) == 0) {
        DialogSection(page, dlg);
        continue;
      }
      /* Dialog names become file names inside the project directory only. */
      if (!Set(dlg->Name) || !IsFileNameSafe(dlg->Name)) continue;
      WritePage(dir + dlg->Name + ".html", failures,
                [dlg](FILE *file) { DialogSection(file, dlg); });
    }
    if (index) {
      WritePage(dir + T(prj->ProName) + "_Index.html", failures, [prj](FILE *file) {
        fprintf(file, "<hr>\n");
        Index(file, prj, true);
      });
    }
  }
  fprintf(page, "</body>\n");
  fprintf(page, "</html>\n\n");
}

/* Around the writing of the pages: autosave waits, the main window comes
   up again afterwards. */
template <class Write>
void AsGeneration(Write write) {
  SetAutoSaveLocked(1);
  RaiseMainWindow();
  write();
  if (Widget main = GetMainWindow()) SetNormalCursor(main);
  RaiseMainWindow();
  SetAutoSaveLocked(0);
}

/* The result in the quick-help line, and a box that says why each page
   that was not written failed. */
void ReportPages(const std::vector<std::string> &failures) {
  QuickHelp(failures.empty() ? HTML_GEN_OK : HTML_GEN_FAILED);
  if (failures.empty()) return;
  std::string text;
  for (const std::string &failure : failures) text += (text.empty() ? "" : "\n\n") + failure;
  if (Widget main = GetMainWindow()) ErrorTextBox(main, text.c_str());
}

/* ---- the page list ---------------------------------------------------------- */

void PageEntry(std::vector<std::string> &out, DlgRec *dlg, const char *anchor) {
  out.push_back(std::string(T(dlg->Name)) + ".html#" + T(anchor));
}

}  // namespace

char *HtmlAnchorOf(const char *text) {
  if (!Set(text)) return nullptr;
  const char *hash = strrchr(text, '#');
  return hash ? DBG_STRDUP(hash + 1) : nullptr;
}

char **GenHtmlPageList(PrjRec *prj, int *count) {
  if (count) *count = 0;
  if (!prj) return nullptr;
  std::vector<std::string> entries;
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next) {
    if (dlg->HObj) PageEntry(entries, dlg, dlg->HObj);
    std::vector<WidRec *> all;
    AddContainers(all, dlg->Containers);
    AddMenus(all, dlg);
    for (WidRec *w : all)
      if (Set(w->Hyper_object)) PageEntry(entries, dlg, w->Hyper_object);
  }
  if (entries.empty()) return nullptr;
  const int n = static_cast<int>(entries.size());
  auto **list = static_cast<char **>(DbgMalloc(n * sizeof(char *), __FILE__, __LINE__));
  if (!list) return nullptr;
  for (int i = 0; i < n; ++i) list[i] = DBG_STRDUP(entries[i].c_str());
  qsort(list, n, sizeof(char *), CompareNoCase);
  if (count) *count = n;
  return list;
}

void StartGenHtmlCb(Widget, XtPointer client, XtPointer) {
  FILE *page = static_cast<FILE *>(client);
  if (!page) {
    XtWarning("StartGenHtmlCb: fp is NULL");
    return;
  }
  PrjRec *prj = GetCurrentProject();
  if (!prj) {
    fclose(page);
    return;
  }
  std::vector<std::string> failures;
  AsGeneration([&] {
    WritePages(prj, page, &failures);
    const bool failed = ferror(page) != 0;
    if (fclose(page) != 0 || failed) failures.insert(failures.begin(), GetMessage(GEN_WRITE_ERROR));
  });
  ReportPages(failures);
}

void GenerateHtml(PrjRec *prj) {
  if (!prj) return;
  Widget main = GetMainWindow();
  if (!Set(prj->ProName)) {
    if (main) AttentionBox(main, GEN_NO_PROGRAM_NAME, nullptr, nullptr, nullptr);
    QuickHelp(HTML_GEN_FAILED);
    return;
  }
  BusyCursorScope busy(main);
  ShowStatus(GEN_LOAD_LINKED);
  if (LoadLinkedProjects(prj) > 0) {
    ShowStatus(GEN_LOAD_LINKED_ERROR);
    return;
  }
  QuickHelp(GEN_HTMLFILE);
  /* Every page replaces the previous one only once all of it is on the
     disk. A program name that leads out of the project directory is
     refused like a page that cannot be written. */
  UserFileWriter page(std::string(T(prj->ProDir)) + prj->ProName + ".html",
                      IsFileNameSafe(prj->ProName));
  std::vector<std::string> failures;
  if (page.Stream()) {
    AsGeneration([&] {
      WritePages(prj, page.Stream(), &failures);
      if (!page.Commit())
        failures.insert(failures.begin(), page.FailureText(FILE_CANT_OPEN, GEN_WRITE_ERROR));
    });
  } else {
    failures.push_back(page.FailureText(FILE_CANT_OPEN, GEN_WRITE_ERROR));
  }
  ReportPages(failures);
  RemoveLinkedDialogs(prj);
}
