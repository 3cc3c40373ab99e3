#include "generator/genwidgets.h"

#include "foundation/dbg.h"
#include "generator/codewriter.h"

/* The callback bodies are not written yet. */
void GenCallbackBodies(FILE * /*file*/, PrjRec * /*prj*/) {}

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
      code[i].first = WriteCode(file, "%s\n", text);
      code[i].last = WriteCodeLine() - 1;
    }
  }
}
