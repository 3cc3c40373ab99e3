// Generates a project's program source ("source") or its plain-text
// documentation ("doku") in English and prints it with the date masked; the
// source is followed by the line ranges recorded for its code texts. Types
// listed in a file "fake_types" in the working directory answer with
// stand-ins (support/faketypes.h).
#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "generator/gencmds.h"
#include "generator/gensource.h"
#include "model/delete.h"
#include "model/project.h"
#include "model/saveload.h"
#include "shell/typehost.h"
#include "support/faketypes.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string Masked(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  static const std::regex date(
      "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}");
  return std::regex_replace(text.str(), date, "<date>");
}

void Range(const char *what, const LineRange &r) { printf("%s: %d-%d\n", what, r.first, r.last); }

void Callbacks(WidRec *w) {
  for (; w; w = w->Next) {
    for (CbRec *cb = w->Callbacks; cb; cb = cb->Next) {
      std::string name = std::string("callback ") + (cb->Name ? cb->Name : "");
      Range((name + " prototype").c_str(), cb->Lines[CB_PROTO_LINES]);
      Range((name + " documentation").c_str(), cb->Lines[CB_DOKU_LINES]);
      Range((name + " code").c_str(), cb->Lines[CB_CODE_LINES]);
    }
    Callbacks(w->Children);
  }
}

void ContainerCallbacks(CtRec *ct) {
  for (; ct; ct = ct->Next) {
    if (ct->Self) Callbacks(ct->Self);
    Callbacks(ct->Widgets);
    ContainerCallbacks(ct->Subs);
  }
}

void Ranges(PrjRec *prj) {
  printf("---- line ranges\n");
  Range("header", prj->HeaderLines);
  for (DlgRec *d = prj->Dialogs; d; d = d->Next) {
    std::string name = std::string("dialog ") + (d->Name ? d->Name : "");
    Range((name + " prototype").c_str(), d->Lines[DLG_PROTO_LINES]);
    Range((name + " documentation").c_str(), d->Lines[DLG_DOKU_LINES]);
    Range((name + " head").c_str(), d->Lines[DLG_CREATE_LINES]);
    Range((name + " init").c_str(), d->Lines[DLG_INIT_LINES]);
    Range((name + " finit").c_str(), d->Lines[DLG_FINIT_LINES]);
    ContainerCallbacks(d->Containers);
    if (d->MenuBar) Callbacks(d->MenuBar->Items);
    if (d->Popup) Callbacks(d->Popup->Items);
  }
  for (int i = 0; i < prj->FuncCount; i++) {
    printf("function %d:", i);
    for (int k : {FUNC_PROTO_LINES, FUNC_DOKU_LINES, FUNC_CODE_LINES}) {
      const LineRange *r = prj->FuncLines[k];
      printf(" %d-%d", r ? r[i].first : 0, r ? r[i].last : 0);
    }
    printf("\n");
  }
}

}  // namespace

int main(int argc, char **argv) {
  InstallBuilderHost();
  if (argc != 3 || (strcmp(argv[1], "source") && strcmp(argv[1], "doku"))) {
    fprintf(stderr, "usage: quon_gensource source|doku project-file\n");
    return 2;
  }
  SetLanguage(0);
  // A case whose widget types come later names the types to fake in the
  // file "fake_types" beside its project (support/faketypes.h).
  quontest::FakeTypes fakes;
  {
    std::ifstream in("fake_types");
    std::stringstream lines;
    lines << in.rdbuf();
    if (in && !fakes.FakeFromText(lines.str())) {
      fprintf(stderr, "quon_gensource: fake_types: a line names no type that can be faked\n");
      return 2;
    }
  }
  // The loader and the generator report on standard output; the text alone
  // goes there.
  fflush(stdout);
  int out = dup(1);
  dup2(2, 1);
  PrjRec *prj = DBG_NEW(PrjRec);
  int status = LoadProject(argv[2], nullptr, prj, LOAD_ALL, 1);
  int done = 0;
  std::string path;
  if (status == LOAD_READ) {
    SetCurrentProject(prj);
    path = std::string(prj->ProDir ? prj->ProDir : "") + (prj->ProName ? prj->ProName : "");
    if (strcmp(argv[1], "source") == 0) {
      done = GenerateProject(0);
      path += prj->Options && prj->Options->Lan == LAN_CPP ? ".cc" : ".c";
    } else {
      Gen_Doku(prj);
      path += ".doc";
      done = access(path.c_str(), R_OK) == 0;
    }
  }
  fflush(stdout);
  dup2(out, 1);
  close(out);
  if (status != LOAD_READ || !done) {
    fprintf(stderr, "quon_gensource: %s: not generated (load status %d)\n", argv[2], status);
    SetCurrentProject(nullptr);
    DiscardProject(prj);
    return 1;
  }
  fputs(Masked(path).c_str(), stdout);
  if (strcmp(argv[1], "source") == 0) Ranges(prj);
  SetCurrentProject(nullptr);
  DiscardProject(prj);
  return 0;
}
