#include "generator/makefile.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/quickhelp.h"
#include "foundation/replacefile.h"
#include "foundation/texthelp.h"
#include "foundation/windows.h"
#include "model/codewriter.h"
#include "model/project.h"
#include "model/records.h"
#include "model/resname.h"
#include "model/resources.h"
#include "shell/builder.h"
#include "shell/linked.h"
#include "shell/queries.h"
#include "types/classmessage.h"

#include <sys/stat.h>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

#define KEEP_STATUS "status=$$? ; cat errorlog ; exit $$status"

/* The program name as make reads it literally: every '$' doubled, so that
   no text of the project expands a variable or calls a function of make. */
std::string MakeText(const char *text) {
  std::string out;
  for (const char *p = text ? text : ""; *p; p++) {
    if (*p == '$') out += '$';
    out += *p;
  }
  return out;
}

void WriteDefault(FILE *out, const PrjRec *prj) {
  const std::string text = MakeText(prj->ProName);
  const char *name = text.c_str();
  fputs(".PRECIOUS: .a .c\n", out);
  fputs("CFLAGS = -DANSI -ansi -Wformat \n\n", out);
  if (prj->Options && prj->Options->UseLXquon)
    fputs("LIBS = -lXquon -lXm -lXt -lX11 -lm -lc\n\n", out);
  else
    fputs("LIBS = -lXm -lXt -lX11 -lm -lc\n\n", out);
  fprintf(out, "ALL = %s\n", name);
  fprintf(out, "OBJ = %s.o\n\n", name);
  fputs("all: $(ALL)\n\n", out);
  fputs("# Quon read file errorlog. Don't delete this.\n", out);
  /* Each rule shows the messages and ends with the compiler's status, so
     that make stops at a failed step. */
  fputs(".c.o:\n\tcc -c $(CFLAGS) $< 2> errorlog ; " KEEP_STATUS "\n\n", out);
  fputs("$(ALL) : $(OBJ)\n", out);
  fprintf(out, "\tcc -o %s $(OBJ) $(LIBS) 2> errorlog ; " KEEP_STATUS "\n", name);
}

/* Copies the template, every "&&" replaced by the program name; false when
   it cannot be read (the caller writes the default instead). */
bool CopyTemplate(FILE *out, const std::string &path, const PrjRec *prj) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    printf("Can't stat file %s\nGenerate default!\n", path.c_str());
    return false;
  }
  FILE *in = FopenPlainFile(path.c_str());
  if (!in) {
    printf("Can't open file %s\nGenerate default!\n", path.c_str());
    return false;
  }
  std::string text;
  int c;
  while ((c = fgetc(in)) != EOF) text.push_back(static_cast<char>(c));
  fclose(in);
  const std::string name = MakeText(prj->ProName);
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') {
      fputs(name.c_str(), out);
      i++;
    } else {
      fputc(text[i], out);
    }
  }
  return true;
}

/* ---- resource file ------------------------------------------------------- */

void ShowStatus(long id) {
  if (Widget line = GetMainQuickHelpLine()) SetQuickHelpText(line, GetMessage(id));
}

/* One widget's part of the resource file: its resource lines, or in the
   label pass its quick-help line and the labels its type writes. */
void ResourceLines(FILE *out, WidRec *w, bool labels) {
  if (!labels) {
    WriteResourceFileLines(out, w);
    return;
  }
  if (w->Qhelp_name && *w->Qhelp_name) {
    const bool item = w->Typ == WT_MENUBUTTON || w->Typ == WT_MENUTOGGLE;
    OwnedText path(item && !w->Owner
                       ? GetMenuItemResourcePath(w, GetCurrentProject())
                       : GetResourcePath(w));
    WriteCode(out, "%s.help.quickhelp:   %s\n", path ? path.get() : "",
              XrmValueText(w->Qhelp_name).c_str());
  }
  MsgGuard m;
  m->file = out;
  ClassMessage(MSG_GENERATE_RESOURCES, nullptr, w, m.get());
}

/* Each widget followed by its children, then its next sibling. */
void ResourceWidgets(FILE *out, WidRec *w, bool labels) {
  for (; w; w = w->Next) {
    ResourceLines(out, w, labels);
    ResourceWidgets(out, w->Children, labels);
  }
}

/* Own widget, widget list, frame, sub-containers, then the next container. */
void ResourceContainers(FILE *out, CtRec *ct, bool labels) {
  for (; ct; ct = ct->Next) {
    if (ct->Self) {
      ResourceLines(out, ct->Self, labels);
      ResourceWidgets(out, ct->Self->Children, labels);
    }
    ResourceWidgets(out, ct->Widgets, labels);
    if (ct->Frame) {
      ResourceLines(out, ct->Frame, labels);
      ResourceWidgets(out, ct->Frame->Children, labels);
    }
    ResourceContainers(out, ct->Subs, labels);
  }
}

void ResourceDialogs(FILE *out, PrjRec *prj, bool labels) {
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next) {
    if (dlg->MenuBar) ResourceWidgets(out, dlg->MenuBar->Items, labels);
    if (dlg->Popup) ResourceWidgets(out, dlg->Popup->Items, labels);
    ResourceContainers(out, dlg->Containers, labels);
  }
}

}  // namespace

int WriteResourceFile(FILE *out, PrjRec *prj) {
  if (!out || !prj) return 0;
  ShowStatus(GEN_LOAD_LINKED);
  if (LoadLinkedProjects(prj) > 0) {
    ShowStatus(GEN_LOAD_LINKED_ERROR);
    return -1;
  }
  SetAutoSaveLocked(1);
  ShowStatus(GEN_RES);
  auto text = [](const char *s) { return s ? s : ""; };
  fprintf(out, "!#\n!#  RESOURCEFILE generated by %s\n!#\n", QUON_VERSION_TEXT);
  fprintf(out, "!#  Executable program: %s\n", text(prj->ProName));
  fprintf(out, "!#  Resource filename:  %s\n", text(prj->ProResName));
  fprintf(out, "!#  Quon project path:  %s\n!#\n\n", text(prj->ProDir));
  fprintf(out, "#include \"%s.init\"\n\n", text(prj->ProResName));
  {
    MenuItemIndexScope items;
    OptionMenuIndexScope options;
    ResourceDialogs(out, prj, false);
    if (!prj->Options || !prj->Options->GenLan) {
      WriteCode(out, "\n!#\n!#  Labels and quickhelps\n!#\n");
      ResourceDialogs(out, prj, true);
    }
  }
  if (prj->ResCont && *prj->ResCont) WriteCode(out, "%s\n", prj->ResCont);
  /* Buffered text may still fail: it is written before the answer. */
  const bool failed = fflush(out) != 0 || ferror(out) != 0;
  SetAutoSaveLocked(0);
  RemoveLinkedDialogs(prj);
  ShowStatus(failed ? GEN_WRITE_ERROR : GEN_RES_OK);
  return failed ? 0 : 1;
}

int GenerateResourceFile(FILE *out, PrjRec *prj) {
  if (!out) return 0;
  int written = WriteResourceFile(out, prj);
  if (fclose(out) != 0 && written == 1) {
    written = 0;
    ShowStatus(GEN_WRITE_ERROR);
  }
  return written;
}

int GenerateMakefile(PrjRec *prj, int *error) {
  if (error) *error = 0;
  if (!prj) return 0;
  /* Build writes a Makefile only when there is none: one cut short by a
     failed write would be used as it is. The new text replaces the old
     Makefile only once all of it is on the disk. */
  ReplacingFile makefile(ProjectMakefilePath(prj));
  if (FILE *out = makefile.Stream()) {
    std::string tmpl = std::string(GetInstallDir()) + "/data/makefiles/Makefile.LINUX";
    if (!CopyTemplate(out, tmpl, prj)) WriteDefault(out, prj);
  }
  if (!makefile.Commit()) {
    if (error) *error = makefile.Error();
    SetQuickHelpText(GetQuickHelpLine(), GetMessage(MAKEFILE_ERROR));
    return 0;
  }
  return 1;
}

std::string ProjectMakefilePath(const PrjRec *prj) {
  return std::string(prj && prj->ProDir ? prj->ProDir : "") + "Makefile";
}

int MakefileUsable(const char *path, Widget parent) {
  if (GetPathKind(path) != PATH_OTHER) return 1;
  if (parent) {
    std::string text = std::string(GetMessageNl(MAKEFILE_NOT_REGULAR)) + "\n\n" + path;
    ErrorTextBox(parent, text.c_str());
  }
  return 0;
}

int WriteMakefileText(const char *path, const char *text, int *error) {
  ReplacingFile makefile(path ? path : "");
  if (FILE *out = makefile.Stream()) fputs(text ? text : "", out);
  const bool written = makefile.Commit();
  if (error) *error = written ? 0 : makefile.Error();
  return written ? 1 : 0;
}

void MakefileWriteErrorBox(Widget parent, const char *path, int error, long lead) {
  if (!parent) return;
  std::string text =
      std::string(GetMessageNl(lead ? lead : MAKEFILE_NOT_WRITTEN)) + "\n\n" + (path ? path : "");
  if (error) text += std::string(": ") + strerror(error);
  ErrorTextBox(parent, text.c_str());
}
