#include "generator/makefile.h"

#include "foundation/catalogue.h"
#include "foundation/quickhelp.h"
#include "model/project.h"
#include "model/records.h"

#include <sys/stat.h>
#include <cstdio>
#include <string>

namespace {

#define KEEP_STATUS "status=$$? ; cat errorlog ; exit $$status"

void WriteDefault(FILE *out, const PrjRec *prj) {
  const char *name = prj->ProName ? prj->ProName : "";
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
  FILE *in = fopen(path.c_str(), "r");
  if (!in) {
    printf("Can't open file %s\nGenerate default!\n", path.c_str());
    return false;
  }
  std::string text;
  int c;
  while ((c = fgetc(in)) != EOF) text.push_back(static_cast<char>(c));
  fclose(in);
  const char *name = prj->ProName ? prj->ProName : "";
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') {
      fputs(name, out);
      i++;
    } else {
      fputc(text[i], out);
    }
  }
  return true;
}

}  // namespace

int GenerateMakefile(PrjRec *prj) {
  if (!prj) return 0;
  std::string target = std::string(prj->ProDir ? prj->ProDir : "") + "Makefile";
  FILE *out = fopen(target.c_str(), "w");
  if (!out) {
    SetQuickHelpText(GetQuickHelpLine(), GetMessage(MAKEFILE_ERROR));
    return 0;
  }
  std::string tmpl = std::string(GetInstallDir()) + "/data/makefiles/Makefile.LINUX";
  if (!CopyTemplate(out, tmpl, prj)) WriteDefault(out, prj);
  fclose(out);
  return 1;
}
