#include "generator/gensource.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/msgbox.h"
#include "foundation/nestedindex.h"
#include "foundation/quickhelp.h"
#include "foundation/texthelp.h"
#include "foundation/uihelpers.h"
#include "foundation/userfile.h"
#include "foundation/windows.h"
#include "generator/gendialog.h"
#include "generator/genheader.h"
#include "generator/genwidgets.h"
#include "generator/progress.h"
#include "model/cbnames.h"
#include "generator/sourcefile.h"
#include "model/codewriter.h"
#include "model/modelhelpers.h"
#include "model/namecheck.h"
#include "model/pictureinclude.h"
#include "model/project.h"
#include "model/resname.h"
#include "model/resources.h"
#include "shell/linked.h"
#include "shell/queries.h"
#include "types/classmessage.h"

#include <Xm/Xm.h>
#include <algorithm>
#include <cerrno>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unistd.h>
#include <vector>

namespace {

void ShowStatus(long id) {
  if (Widget line = GetMainQuickHelpLine()) SetQuickHelpText(line, GetMessage(id));
}

void UpdateMainDisplay() {
  if (Widget main = GetMainWindow()) XmUpdateDisplay(main);
}

/* ---- fallback resources ---------------------------------------------------- */

bool HasFallbackSetting(WidRec *w) {
  for (ResRec *r = w->Resources; r; r = r->Next)
    if (r->Location == RES_IN_FALLBACK || r->Location == RES_IN_FILE_AND_FALLBACK) return true;
  return false;
}

bool WidgetsHaveFallbacks(WidRec *w) {
  for (; w; w = w->Next)
    if (HasFallbackSetting(w) || WidgetsHaveFallbacks(w->Children)) return true;
  return false;
}

bool ContainersHaveFallbacks(CtRec *ct) {
  for (; ct; ct = ct->Next) {
    if (ct->Self && HasFallbackSetting(ct->Self)) return true;
    if (ct->Frame && HasFallbackSetting(ct->Frame)) return true;
    if (WidgetsHaveFallbacks(ct->Widgets) || ContainersHaveFallbacks(ct->Subs)) return true;
  }
  return false;
}

/* Each widget followed by its children, then its next sibling. */
void FallbackWidgets(FILE *file, WidRec *w) {
  for (; w; w = w->Next) {
    WriteFallbackLines(file, w);
    FallbackWidgets(file, w->Children);
  }
}

/* Own widget, widget list, frame, sub-containers, then the next container. */
void FallbackContainers(FILE *file, CtRec *ct) {
  for (; ct; ct = ct->Next) {
    if (ct->Self) {
      WriteFallbackLines(file, ct->Self);
      FallbackWidgets(file, ct->Self->Children);
    }
    FallbackWidgets(file, ct->Widgets);
    if (ct->Frame) WriteFallbackLines(file, ct->Frame);
    FallbackContainers(file, ct->Subs);
  }
}

void Pause(int pause) {
  if (pause) sleep(1);
}

/* Ends a run that wrote nothing: the source stays as it was, and the
   status line and a box say why (the terminal hears it as well). */
int NotWritten(const UserFileWriter &source, bool opened) {
  errno = source.Error();
  PrintError("gen", "GenerateProject",
             opened ? "Error: can't write file" : "Error: can't open file");
  GenProgressClose();
  if (opened) SetAutoSaveLocked(0);
  ShowStatus(opened ? GEN_WRITE_ERROR : FILE_CANT_OPEN);
  RemoveLinkedDialogs(GetCurrentProject());
  if (Widget main = GetMainWindow())
    ErrorTextBox(main, source.FailureText(FILE_CANT_OPEN, GEN_WRITE_ERROR).c_str());
  return 0;
}

/* Ends a run whose stream failed on the way: what was written goes. */
int WriteFailed(UserFileWriter &source) {
  source.Commit();
  return NotWritten(source, true);
}

}  // namespace

/* ---- comment boxes ---------------------------------------------------------- */

int GenFunctionBox(FILE *file, const char *name, const char *input, const char *result) {
  if (!file) return 0;
  const char *p = CommentPrefix();
  CommentRuleOpen(file);
  WriteCode(file, "%s \n", p);
  WriteCode(file, "%s %s:\t%s\n", p, GetMessage(GEN_FUNCTION), name ? name : "");
  WriteCode(file, "%s \n%s \n", p, p);
  WriteCode(file, "%s %s:\t\t%s\n", p, GetMessage(GEN_INPUT), input ? input : "");
  WriteCode(file, "%s \n", p);
  WriteCode(file, "%s %s:\t\t%s\n", p, GetMessage(GEN_RETURN), result ? result : "");
  WriteCode(file, "%s \n", p);
  WriteCode(file, "%s %s:\t\t\n", p, GetMessage(GEN_DOCUMENTATION));
  WriteCode(file, "%s \n%s \n", p, p);
  CommentRuleClose(file);
  WriteCode(file, "\n");
  return 1;
}

void GenCallbackDokuBox(FILE *file, CbRec *cb, WidRec *wid) {
  if (!cb) return;
  const char *doku = GetCallbackDoku(cb->Name);
  if (doku && *doku) {
    WriteCode(file, "%s\n", doku);
    return;
  }
  const char *p = CommentPrefix();
  OwnedText cbs(CallbackStructTypeText(wid ? wid->Typ : 0, cb));
  CommentRuleOpen(file);
  CommentRuleMiddle(file);
  WriteCode(file, "%s\n", p);
  WriteCode(file, "%s Functionname:\t%s\n", p, cb->Name ? cb->Name : "");
  WriteCode(file, "%s\n", p);
  WriteCode(file, "%s Input:\t\tWidget parent, %s data, \n", p, cb->Type ? cb->Type : "XtPointer");
  WriteCode(file, "%s\t\t\t%s *cbs\n", p, cbs.get());
  WriteCode(file, "%s\n", p);
  WriteCode(file, "%s Documentation:\n", p);
  WriteCode(file, "%s\n", p);
  WriteCode(file, "%s History:\n", p);
  WriteCode(file, "%s\n%s\n", p, p);
  CommentRuleMiddle(file);
  CommentRuleClose(file);
  WriteCode(file, "\n");
}

/* ---- callback lookups --------------------------------------------------------- */

namespace {

/* The first callback of each name, as FindProjectCallback finds it; set
   while a CallbackIndexScope lives. */
struct CallbackIndex {
  PrjRec *prj = nullptr;
  std::unordered_map<std::string_view, CbRec *> first; /* the records' own names */
  /* The types' answers for the call-data structure, by widget type and,
     for the types that answer by callback, its callback type. */
  std::map<std::pair<int, std::string>, std::string> structTypes;
};
NestedIndex<CallbackIndex> g_cbIndex;

/* The HTML view, the matrix and the list tree answer by callback. */
bool AnswersByCallback(int typ) { return typ == 508 || typ == 509 || typ == 510; }

CbRec *ProjectCallback(const char *name) {
  PrjRec *prj = GetCurrentProject();
  if (!g_cbIndex || g_cbIndex->prj != prj) return FindProjectCallback(prj, name);
  if (!name) return nullptr;
  auto found = g_cbIndex->first.find(name);
  return found == g_cbIndex->first.end() ? nullptr : found->second;
}

}  // namespace

CallbackIndexScope::CallbackIndexScope() {
  g_cbIndex.Enter([] {
    auto *index = new CallbackIndex;
    index->prj = GetCurrentProject();
    index->first.reserve(static_cast<size_t>(CountProjectCallbacks(index->prj)));
    ForEachProjectCallback(index->prj, [index](CbRec *cb) {
      if (cb->Name) index->first.emplace(cb->Name, cb);
    });
    return index;
  });
}

CallbackIndexScope::~CallbackIndexScope() { g_cbIndex.Leave(); }

const char *GetCallbackCode(const char *name) {
  CbRec *cb = ProjectCallback(name);
  return cb ? cb->Code : nullptr;
}

const char *GetCallbackDoku(const char *name) {
  CbRec *cb = ProjectCallback(name);
  return cb ? cb->Doku : nullptr;
}

char *GenCallbackStructType(int typ, CbRec *cb) {
  WidRec *w = NewWidget(nullptr);
  MsgGuard m;
  if (!w || !m.get()) {
    DBG_FREE(w);
    return nullptr;
  }
  w->Typ = typ;
  if (AnswersByCallback(typ) && cb) m->cbName = DBG_STRDUP(cb->CbTyp);
  char *answer = nullptr;
  if (ClassMessage(MSG_GET_CBS_TYPE, nullptr, w, m.get())) {
    answer = m->text;
    m->text = nullptr;
  }
  DBG_FREE(w);
  return answer;
}

char *CallbackStructTypeText(int typ, CbRec *cb) {
  /* A type's answer depends only on the type (and the callback's type for
     the three that answer by callback): during a run each is asked once. */
  std::string *known = nullptr;
  if (g_cbIndex) {
    std::pair<int, std::string> key(typ, AnswersByCallback(typ) && cb && cb->CbTyp ? cb->CbTyp : "");
    auto [at, added] = g_cbIndex->structTypes.try_emplace(std::move(key));
    if (!added) return DBG_STRDUP(at->second.c_str());
    known = &at->second;
  }
  char *text = GenCallbackStructType(typ, cb);
  if (!text || !*text) {
    DBG_FREE(text);
    text = DBG_STRDUP("XmAnyCallbackStruct");
  }
  if (known && text) *known = text;
  return text;
}

/* ---- fallback resources ------------------------------------------------------- */

int ProjectHasFallbackResources(PrjRec *prj) {
  if (!prj) return 0;
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next) {
    if (dlg->MenuBar && WidgetsHaveFallbacks(dlg->MenuBar->Items)) return 1;
    if (dlg->Popup && WidgetsHaveFallbacks(dlg->Popup->Items)) return 1;
    if (ContainersHaveFallbacks(dlg->Containers)) return 1;
  }
  return 0;
}

void GenFallbackResources(FILE *file, PrjRec *prj) {
  if (!prj) return;
  const bool extra = prj->FbCont && *prj->FbCont;
  if (!ProjectHasFallbackResources(prj) && !extra) return;
  WriteCode(file, "\n%s FALLBACK RESOURCES %s\n", CommentOpen(), CommentClose());
  /* In C++ the literals are constant: the array holds them as such and
     main passes it on as the toolkit's String list. */
  if (prj->Options && prj->Options->Lan == LAN_CPP)
    WriteCode(file, "static const char *fallback_resources[] = {\n");
  else
    WriteCode(file, "static String fallback_resources[] = {\n");
  MenuItemIndexScope items;
  OptionMenuIndexScope options;
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next) {
    if (dlg->MenuBar) FallbackWidgets(file, dlg->MenuBar->Items);
    if (dlg->Popup) FallbackWidgets(file, dlg->Popup->Items);
    FallbackContainers(file, dlg->Containers);
  }
  if (extra) WriteCode(file, "%s", prj->FbCont);
  WriteCode(file, "  NULL\n};\n\n");
}

/* ---- the driver ----------------------------------------------------------------- */

int GenCallbackNamesUsable(PrjRec *prj) {
  UnusableCallback unusable = FindUnusableCallback(prj);
  if (!unusable.cb) return 1;
  ShowStatus(GEN_BAD_CALLBACK_NAME);
  std::string text =
      std::string(GetMessage(GEN_BAD_CALLBACK_NAME)) + "\n\n" + UnusableCallbackText(unusable);
  if (Widget main = GetMainWindow()) ErrorTextBox(main, text.c_str());
  return 0;
}

namespace {

/* Code that was written as it is, for want of a function head of the
   callback's name or of a head that a prototype of a project function
   could declare: the compiler's messages about it would not say why; and
   the pictures left out of the program, each with its reason. The
   terminal hears each name on a line, a box after the generation all of
   them, in lines as its other boxes. */
void ReportAfterGeneration(const std::vector<std::string> &callbacks,
                           const std::vector<std::string> &functions,
                           const std::vector<LeftOutPicture> &pictures) {
  std::string text;
  auto report = [&text](long id, const std::vector<std::string> &names) {
    if (names.empty()) return;
    if (!text.empty()) text += "\n\n";
    const std::string message = GetMessageNl(id);
    std::string line = message;
    std::replace(line.begin(), line.end(), '\n', ' ');
    text += message;
    for (const std::string &name : names) {
      printf("%s \"%s\"\n", line.c_str(), CStringLiteralText(name.c_str()).c_str());
      text += "\n\"" + CStringLiteralText(name.c_str()) + "\"";
    }
  };
  report(GEN_CALLBACK_NO_HEAD, callbacks);
  report(GEN_FUNCTION_NO_HEAD, functions);
  // Each picture left out by its name first, as the status line names one
  // the designer leaves out; where the compiler cannot include a picture
  // the designer shows, the box names the setting that shows it.
  if (!pictures.empty()) {
    if (!text.empty()) text += "\n\n";
    text += GetMessageNl(GEN_PICTURES_LEFT_OUT);
    std::string heading = GetMessageNl(GEN_PICTURES_LEFT_OUT);
    std::replace(heading.begin(), heading.end(), '\n', ' ');
    bool loadable = false;
    for (const LeftOutPicture &p : pictures) {
      long message = PictureLeftOutMessage(p.why);
      if (p.form == LeftOutPicture::Form::kPacked) message = PICTURE_PACKED;
      if (p.form == LeftOutPicture::Form::kNotC) message = PICTURE_NOT_C;
      if (p.form == LeftOutPicture::Form::kReadOtherwise) message = PICTURE_READ_OTHERWISE;
      if (p.form == LeftOutPicture::Form::kOtherName) message = PICTURE_OTHER_NAME;
      if (p.folderUnknown) message = PICTURE_FOLDER_UNKNOWN;
      loadable = loadable || p.form != LeftOutPicture::Form::kC;
      const std::string line = FileFirstText(
          p.name, GetMessage(message) + (p.detail.empty() ? std::string() : " " + p.detail));
      printf("%s %s\n", heading.c_str(), line.c_str());
      text += "\n" + line;
    }
    if (loadable)
      text += std::string("\n\n") + GetMessageNl(GEN_PICTURES_LOAD_WHEN_NEEDED) + "\n" +
              GetMessage(TOGGLE_GRAPHICS) + ": " + GetMessage(TOGGLE_LOAD);
  }
  if (text.empty()) return;
  fflush(stdout);
  if (Widget main = GetMainWindow()) NoticeTextBox(main, text.c_str());
}

}  // namespace

int GenerateProject(int pause) {
  PrjRec *prj = GetCurrentProject();
  ShowStatus(GEN_LOAD_LINKED);
  if (LoadLinkedProjects(prj) > 0) {
    GenProgressClose();
    ShowStatus(GEN_LOAD_LINKED_ERROR);
    return 0;
  }
  /* A function the compiler refuses is not written: the source stays as
     the last generation left it. */
  if (!GenCallbackNamesUsable(prj)) {
    GenProgressClose();
    RemoveLinkedDialogs(prj);
    return 0;
  }
  ShowStatus(PLEASE_WAIT);
  UpdateMainDisplay();

  const bool cpp = prj->Options && prj->Options->Lan == LAN_CPP;
  const char *name = prj->ProName ? prj->ProName : "";
  /* The source replaces the previous one only once all of it is on the
     disk; a program name that leads out of the project directory is
     refused like a file that cannot be opened. */
  /* The source of a large project runs to megabytes: it is written in
     large blocks rather than the stream's default few kilobytes (the C
     library takes a size only with a buffer of the caller's own, which
     outlives the stream the writer closes). */
  std::vector<char> buffer(1 << 16);
  UserFileWriter source(GeneratedSourcePath(prj), IsFileNameSafe(name));
  FILE *file = source.Stream();
  if (!file) return NotWritten(source, false);
  setvbuf(file, buffer.data(), _IOFBF, buffer.size());
  SetAutoSaveLocked(1);
  ShowStatus(GEN_WORKING);
  WriteCodeReset();
  CallbackIndexScope index;
  ChildIdIndexScope childIds;
  PictureIncludeScope pictures;

  GenProgressUpdate(GetMessage(GEN_HEADER), 5);
  GenHeaderBox(file, prj->ProName, prj->Docu, prj->Designer, cpp);
  GenIncludes(file);
  GenProjectHeader(file);
  if (ferror(file)) return WriteFailed(source);

  GenProgressUpdate(GetMessage(GEN_PROTOS), 10);
  const std::vector<std::string> undeclared = GenPrototypes(file, prj);
  GenStaticWidgets(file, prj->Dialogs);
  if (ferror(file)) return WriteFailed(source);

  GenProgressUpdate(GetMessage(GEN_FALLBACKS), 15);
  GenFallbackResources(file, prj);

  GenProgressUpdate(GetMessage(GEN_DIALOGS), 30);
  int percent = 35;
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next) {
    std::string step = std::string(GetMessage(GEN_DIALOGS)) + " - " + (dlg->Name ? dlg->Name : "");
    GenProgressUpdate(step.c_str(), percent);
    if (percent < 70) percent++;
    if (dlg->Main) {
      if (prj->Options && prj->Options->GenMain) GenMainFunction(file, prj, dlg);
      MakeFirstDialog(file, dlg);
    } else {
      MakeDialog(file, dlg);
    }
    if (ferror(file)) return WriteFailed(source);
  }
  Pause(pause);

  GenProgressUpdate(GetMessage(GEN_CALLBACKS), 70);
  const std::vector<std::string> unchanged = GenCallbackBodies(file, prj);
  GenProgressUpdate(GetMessage(GEN_FUNCTIONS), 90);
  GenProjectFunctions(file, prj);

  if (!source.Commit()) return NotWritten(source, true);
  /* make would build the source of the language the project left. */
  RemoveOtherLanguageSource(prj);
  GenProgressUpdate(GetMessage(GEN_READY), 100);
  SetAutoSaveLocked(0);
  ShowStatus(GENERATE_SOURCE_OK);
  Pause(pause);
  GenProgressClose();
  RemoveLinkedDialogs(prj);
  ReportAfterGeneration(unchanged, undeclared, pictures.LeftOut());
  return 1;
}
