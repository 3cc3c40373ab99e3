/*
 * Saves a project as a flat run of keyed values and builds the record tree again from such a run.
 * WriteProjectRecords puts out the project groups, the dialog index and then the dialogs. Reading
 * takes three calls in this order: ReadProjectInfo sets the paths that later file lookups use,
 * ReadProjectSettings returns the dialog count, and ReadProjectDialogs takes that count and builds
 * dialogs, containers and widgets. Both directions must name the same keys in the same order,
 * since many keys repeat and are told apart by position. A damaged record ends the work through
 * AbortProjectRead, and the code after such a call relies on it not coming back.
 */
#include "model/prjfile.h"

#include "foundation/dbg.h"
#include "foundation/texthelp.h"
#include "model/destroy.h"
#include "model/fileops.h"
#include "model/namecheck.h"
#include "model/panes.h"
#include "model/resources.h"
#include "types/classmessage.h"

#include <X11/Intrinsic.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Expands where it is used, so the file operations and allocations get the position of the calling
// line, not of this definition.
#define AT __FILE__, __LINE__

/* A required key: its absence ends the read with the group's code, at the
   line of the reading code. */
#define REQUIRE(call, code)                                 \
  do {                                                      \
    if (!(call)) AbortProjectRead((code), __FILE__, __LINE__); \
  } while (0)

namespace {

// Asked afresh at each branch, so the layout has to be set before a reading function is entered.
// In the text layout, code and documentation come from separate files in "FILES"; the write
// functions here do not ask and put such texts inline.
bool TextLayout() { return GetProjectFileLayout() == PRJ_LAYOUT_TEXT; }

/* A count read from the file that the rest of the file cannot hold (every
   entry takes a key of at least eight bytes) marks a damaged file; it is
   refused before anything is allocated for it. */
void CheckCount(int32_t count, int code, int line) {
  // With 800 bytes left, a count of 100 passes (800 / 8 = 100) and 101 ends the read. Zero and
  // negative counts pass, so the callers deal with those themselves. The sign test comes first
  // because the cast would turn a negative count into a huge one.
  if (count > 0 && static_cast<size_t>(count) > GetProjectFileRemaining() / 8)
    AbortProjectRead(code, __FILE__, line);
}

// Folds the empty text into NULL, so one test covers both "not there" and "there but empty".
const char *Text(const char *t) { return t && *t ? t : nullptr; }

/* ---- the dialog-name list ------------------------------------------------ */

/* The list owns its texts; what is left in it at the end of the process is
   freed with it. */
struct DialogNameList : std::vector<char *> {
  // Copying is ruled out because two lists holding the same pointers would both free them.
  DialogNameList() = default;
  DialogNameList(const DialogNameList &) = delete;
  DialogNameList &operator=(const DialogNameList &) = delete;
  ~DialogNameList() {
    for (char *name : *this) DBG_FREE(name);
  }
};

// Filled by ReadIndex, served by GetDialogName and emptied by FreeDialogNames. It is separate from
// the project record, so the names do not depend on the dialogs having been read.
DialogNameList g_dialogNames;

// The swap with an empty vector drops the freed pointers together with the storage. Without it,
// the list's destructor or a second call would free the same names again.
void ClearDialogNames() {
  for (char *name : g_dialogNames) DBG_FREE(name);
  std::vector<char *>().swap(g_dialogNames);
}

/* ---- writing ------------------------------------------------------------- */

void WriteEd(const EdGeom &g) {
  // These four keys are the same for every geometry in the file, so a geometry is known only by
  // its place in the record. Adding, dropping or moving a WriteEd call needs the same change among
  // the ReadEd calls.
  FileOps.WriteShort("Ed.RemX", g.x, AT);
  FileOps.WriteShort("Ed.RemY", g.y, AT);
  FileOps.WriteUShort("Ed.RemW", g.width, AT);
  FileOps.WriteUShort("Ed.RemH", g.height, AT);
}

void WriteProjectGroup(PrjRec *prj) {
  FileOps.WriteString("Prj.Name", prj->Path, AT);
  FileOps.WriteString("Prj.Docu", prj->Docu, AT);
  FileOps.WriteString("Prj.Designer", prj->Designer, AT);
  FileOps.WriteString("Prj.ProName", prj->ProName, AT);
  FileOps.WriteString("Prj.ProResName", prj->ProResName, AT);
  FileOps.WriteString("Prj.ProDir", prj->ProDir, AT);
  FileOps.WriteString("Prj.ProVersion", prj->ProVersion, AT);
  // The date written is that of the save; the ProDate held in the record is not used here.
  FileOps.WriteString("Prj.ProDate", GetDateString(), AT);
  // Written as the last key of this group but read back by ReadProjectSettings, not
  // ReadProjectInfo. The reading side splits the group just before this key.
  FileOps.WriteString("Prj.Header", prj->Header, AT);
}

/* Options in file order: integer (Int) or flag (Flag), with the default
   the reader takes for an absent key. */
struct OptionKey {
  // The tables built from this type drive both WriteOptions and ReadOptions, so an option added to
  // a table is saved and loaded at the same place with no further code.
  const char *key;
  // A pointer to member: it picks the field and is joined with a concrete PrjOptions by
  // `opt.*field`. Flags and integers are both held as int32_t, so one pointer type serves both.
  int32_t PrjOptions::*field;
  bool flag;
  // Used on reading only. A key that is present with the value 0 stays 0 and does not get this
  // default.
  int32_t absent;
};

// The row order is the order in the file. "Prj.HObj" and "Prj.HFile" are texts and sit between the
// two tables, which is why there are two of them.
const OptionKey kOptionsBefore[] = {
    {"Prj.ILan", &PrjOptions::ILan, false, 2},
    {"Prj.UseLXquon", &PrjOptions::UseLXquon, true, 1},
    {"Prj.Lan", &PrjOptions::Lan, false, 2},
    {"Prj.FF", &PrjOptions::FF, true, 0},
    {"Prj.Debug", &PrjOptions::Debug, true, 1},
    {"Prj.GenLan", &PrjOptions::GenLan, true, 1},
    {"Prj.GenMain", &PrjOptions::GenMain, true, 1},
    {"Prj.SimpleB", &PrjOptions::SimpleB, true, 0},
    {"Prj.TBOpen", &PrjOptions::TBOpen, true, 1},
    {"Prj.USeG", &PrjOptions::USeG, true, 0},
    {"Prj.MaSt", &PrjOptions::MaSt, false, 7},
    {"Prj.Refr", &PrjOptions::Refr, true, 1},
    {"Prj.EdWC", &PrjOptions::EdWC, true, 1},
    {"Prj.GenXm", &PrjOptions::GenXm, true, 1},
    {"Prj.GenZelv", &PrjOptions::GenZelv, true, 1},
    {"Prj.GenXpm", &PrjOptions::GenXpm, true, 1},
    {"Prj.GenMath", &PrjOptions::GenMath, true, 1},
    {"Prj.HtmlIndex", &PrjOptions::HtmlIndex, true, 1},
    {"Prj.HtmlCont", &PrjOptions::HtmlCont, true, 1},
};
/* After "Prj.HObj" and "Prj.HFile". */
const OptionKey kOptionsAfter[] = {
    {"Prj.GenResLink", &PrjOptions::GenResLink, true, 1},
    {"Prj.FirstTime", &PrjOptions::FirstTime, true, 1},
    {"Prj.SaveTime", &PrjOptions::SaveTime, false, 5},
    {"Prj.AutoSaveOn", &PrjOptions::AutoSaveOn, true, 0},
    {"Prj.AutoSaveLocked", &PrjOptions::AutoSaveLocked, true, 0},
    {"Prj.UseFvwmWorkaround", &PrjOptions::UseFvwmWorkaround, true, 0},
    {"Prj.ScaleFactor", &PrjOptions::ScaleFactor, false, 4},
    {"Prj.AutoHtml", &PrjOptions::AutoHtml, true, 0},
    {"Prj.GenOneHtmlFile", &PrjOptions::GenOneHtmlFile, true, 0},
    {"Prj.FreeLabelStrings", &PrjOptions::FreeLabelStrings, true, 1},
};

// N is deduced from the array, so the loop covers the whole table without a separate length to
// keep in step.
template <size_t N>
void WriteOptions(const OptionKey (&keys)[N], const PrjOptions &opt) {
  for (const OptionKey &k : keys) {
    if (k.flag)
      FileOps.WriteFlag(k.key, opt.*k.field, AT);
    else
      FileOps.WriteInt(k.key, opt.*k.field, AT);
  }
}

void WriteOptionGroup(PrjRec *prj) {
  // A project without options is written with zeros, not with the defaults of the tables.
  // "Prj.SaveTime", for example, is then stored as 0, and a later read takes that 0 instead of the
  // default 5.
  PrjOptions none{};
  const PrjOptions &opt = prj->Options ? *prj->Options : none;
  WriteOptions(kOptionsBefore, opt);
  FileOps.WriteString("Prj.HObj", prj->HObj, AT);
  FileOps.WriteString("Prj.HFile", prj->HFile, AT);
  WriteOptions(kOptionsAfter, opt);
  FileOps.WriteString("Prj.ResCont", prj->ResCont, AT);
  FileOps.WriteString("Prj.FbCont", prj->FbCont, AT);
  // The reader takes these three in the same order: ResCont, Header, FbCont. Nothing in the keys
  // would reveal a swap.
  WriteEd(prj->ResContGeom);
  WriteEd(prj->HeaderGeom);
  WriteEd(prj->FbContGeom);
}

// A function without code counts as not set. WriteFunctionGroup asks this in both of its loops, so
// the stored count and the stored entries agree.
bool FunctionIsSet(PrjRec *prj, int i) { return prj->FuncCode && Text(prj->FuncCode[i]); }

void WriteFunctionGroup(PrjRec *prj) {
  // Counted first because the number precedes the entries. With five slots of which two hold no
  // code, "Prj.FuncNo" is 3 and three entries follow, so the empty slots are gone after the next
  // load.
  int32_t count = 0;
  for (int i = 0; i < prj->FuncCount; i++)
    if (FunctionIsSet(prj, i)) count++;
  FileOps.WriteInt("Prj.FuncNo", count, AT);
  // Stands in for a geometry array that was not allocated. The keys are written even then, which
  // keeps the number of geometries per function at two.
  EdGeom none{};
  for (int i = 0; i < prj->FuncCount; i++) {
    if (!FunctionIsSet(prj, i)) continue;
    FileOps.WriteString("Prj.Func", prj->FuncCode[i], AT);
    FileOps.WriteInt("Prj.Func_IE", prj->Func_IE ? prj->Func_IE[i] : 0, AT);
    FileOps.WriteString("Prj.FuncDoku", prj->FuncDoku ? prj->FuncDoku[i] : nullptr, AT);
    WriteEd(prj->FuncDokuGeom ? prj->FuncDokuGeom[i] : none);
    WriteEd(prj->FuncCodeGeom ? prj->FuncCodeGeom[i] : none);
  }
}

void WriteLinkGroup(PrjRec *prj) {
  // No count is stored for the links: ReadLinkGroup goes on until the next key is not "Prj.lprj".
  // Since it puts each link in front, links saved as A, B come back as B, A.
  for (LinkPrjRec *link = prj->Links; link; link = link->Next) {
    FileOps.WriteString("Prj.lprj", link->Path, AT);
    // The count falls to 0 when there is no name array, so the number written never promises names
    // that do not follow.
    int32_t count = link->DlgNames ? link->DlgCount : 0;
    FileOps.WriteInt("Prj.ldlgno", count, AT);
    for (int i = 0; i < count; i++) FileOps.WriteString("Prj.ldlg", link->DlgNames[i], AT);
  }
}

void WriteFontGroup(PrjRec *prj) {
  // The array carries no length; an entry whose Font is NULL ends it. Without entries the whole
  // group is left out, which ReadFontGroup accepts as "no fonts".
  int32_t count = 0;
  if (prj->Fonts)
    while (prj->Fonts[count].Font) count++;
  if (count == 0) return;
  FileOps.WriteInt("Prj.FontAnz", count, AT);
  for (int i = 0; i < count; i++) {
    FileOps.WriteString("Prj.Font", prj->Fonts[i].Font, AT);
    FileOps.WriteString("Prj.Alias", prj->Fonts[i].Alias, AT);
  }
}

// The number written here tells the reader how many dialog records follow, so it has to be counted
// over the same list that WriteProjectRecords walks afterwards. The titles serve the name list and
// can be had without reading the dialogs.
void WriteIndex(PrjRec *prj) {
  int32_t count = 0;
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next) count++;
  FileOps.WriteInt("ProjectNum", count, AT);
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next)
    FileOps.WriteString("Prj.DlgName", dlg->Title, AT);
}

// The index is also the index into a widget's Att array, and the words become part of the "ATT."
// keys. Changing the order would attach stored values to other sides.
const char *const kSides[4] = {"Left", "Right", "Top", "Bottom"};

// Declared ahead because a widget writes its children through WriteWidgetList, which in turn calls
// WriteWidget.
void WriteWidget(WidRec *w);

void WriteWidgetList(WidRec *list) {
  for (WidRec *w = list; w; w = w->Next) WriteWidget(w);
}

// Counts this one level only. Children are counted by the record of their own parent under
// "Wid.SubWidAnz".
int32_t CountWidgets(WidRec *list) {
  int32_t n = 0;
  for (WidRec *w = list; w; w = w->Next) n++;
  return n;
}

// "CB.Num" is written even when it is 0, since ReadCallbacks ends the read if it is not there.
void WriteCallbacks(WidRec *w) {
  int32_t count = 0;
  for (CbRec *cb = w->Callbacks; cb; cb = cb->Next) count++;
  FileOps.WriteInt("CB.Num", count, AT);
  for (CbRec *cb = w->Callbacks; cb; cb = cb->Next) {
    FileOps.WriteString("CB.Name", cb->Name, AT);
    FileOps.WriteString("CB.Type", cb->Type, AT);
    FileOps.WriteString("CB.Data", cb->Data, AT);
    FileOps.WriteString("CB.CbTyp", cb->CbTyp, AT);
    FileOps.WriteFlag("CB.ExternCb", cb->ExternCb, AT);
    FileOps.WriteFlag("CB.Generate", cb->Generate, AT);
    WriteEd(cb->CodeGeom);
    WriteEd(cb->DokuGeom);
    FileOps.WriteString("CB.Code", cb->Code, AT);
    FileOps.WriteString("CB.Doku", cb->Doku, AT);
  }
}

void WriteWidget(WidRec *w) {
  FileOps.WriteInt("Wid.Typ", w->Typ, AT);
  FileOps.WriteInt("Wid.Left", w->Left, AT);
  FileOps.WriteInt("Wid.Right", w->Right, AT);
  FileOps.WriteInt("Wid.Top", w->Top, AT);
  FileOps.WriteInt("Wid.Bottom", w->Bottom, AT);
  FileOps.WriteUShort("Wid.FrameW", w->FrameW, AT);
  // The value stored is fixed at 2 and does not come from the record. It is the same shadow width
  // that MakeFrame gives a new frame.
  FileOps.WriteUShort("Wid.ShadowW", 2, AT);
  FileOps.WriteInt("Wid.Active", w->Active, AT);
  FileOps.WriteInt("Wid.GlobVar", w->GlobVar, AT);
  FileOps.WriteString("Wid.ID", w->ID, AT);
  FileOps.WriteString("Wid.ResName", w->ResName, AT);
  FileOps.WriteString("Wid.Qhelp_name", w->Qhelp_name, AT);
  FileOps.WriteString("Wid.Hyper_object", w->Hyper_object, AT);
  FileOps.WriteString("Wid.Hyper_file", w->Hyper_file, AT);

  for (int side = 0; side < 4; side++) {
    AttRec *att = w->Att[side];
    // A side without attachment leaves no trace in the file; ReadAttachments takes the absent Type
    // key as "none" and goes on to the next side.
    if (!att) continue;
    // The longest key, "ATT.Bottom.Position", takes 19 characters and the closing NUL, so 32 bytes
    // hold all of them.
    char key[32];
    snprintf(key, sizeof key, "ATT.%s.Type", kSides[side]);
    FileOps.WriteInt(key, att->Type, AT);
    snprintf(key, sizeof key, "ATT.%s.Offset", kSides[side]);
    FileOps.WriteInt(key, att->Offset, AT);
    snprintf(key, sizeof key, "ATT.%s.Position", kSides[side]);
    FileOps.WriteInt(key, att->Position, AT);
    snprintf(key, sizeof key, "ATT.%s.WidId", kSides[side]);
    FileOps.WriteString(key, att->WidId, AT);
  }

  // The group is left out when there are no resources, unlike the events below, whose count is
  // written even when it is 0. The reader accepts an absent count for both.
  int32_t resources = 0;
  for (ResRec *r = w->Resources; r; r = r->Next) resources++;
  if (resources > 0) {
    FileOps.WriteInt("Res.ResNo", resources, AT);
    for (ResRec *r = w->Resources; r; r = r->Next) {
      FileOps.WriteInt("Res.Loc", r->Location, AT);
      FileOps.WriteString("Res.Name", r->Name, AT);
      FileOps.WriteString("Res.CName", r->Class, AT);
      FileOps.WriteString("Res.Prefix", r->Prefix, AT);
      FileOps.WriteString("Res.Value", r->Value, AT);
      FileOps.WriteInt("Res.Type", r->Type, AT);
    }
  }

  FileOps.WriteString("Wid.BgPixmap", w->BgPixmap, AT);
  FileOps.WriteInt("Wid.IncPix", w->IncPix, AT);

  int32_t events = 0;
  for (EvRec *ev = w->Events; ev; ev = ev->Next) events++;
  FileOps.WriteInt("Wid.EV_NO", events, AT);
  for (EvRec *ev = w->Events; ev; ev = ev->Next) {
    FileOps.WriteString("Wid.EV_Name", ev->Name, AT);
    FileOps.WriteString("Wid.EV_Mask", ev->Mask, AT);
    FileOps.WriteString("Wid.EV_Data", ev->Data, AT);
    FileOps.WriteInt("Wid.EV_CTD", ev->CTD, AT);
  }

  // The widget's type writes its own keys here, between the events and the callbacks. ReadWidget
  // sends MSG_LOAD_WIDGETS at the same point, so neither message can be moved alone.
  int saved = ClassMessage(MSG_SAVE_WIDGETS, nullptr, w, MsgGuard().get());
  if (!saved) {
    /* The rest of the record would not read back: the whole save fails. */
    XtWarning("Undef Function in MSG_SAVE_WIDGETS");
    AbortProjectRead(PRJ_READ_WIDGET, AT);
  }

  WriteCallbacks(w);
  // The number of direct children comes first, then their full records. Each of these repeats the
  // pattern, so the tree is stored depth first with a parent ahead of its children.
  FileOps.WriteInt("Wid.SubWidAnz", CountWidgets(w->Children), AT);
  WriteWidgetList(w->Children);
}

// The prefix keeps the two menus apart: "PD" gives "PD.Present", "PD.ID" and "PD.Cnt", and "PU"
// the same three for the popup. The flag is written for an absent menu too, as 0.
void WriteMenu(const char *prefix, MenuRec *menu) {
  std::string p(prefix);
  FileOps.WriteFlag((p + ".Present").c_str(), menu ? 1 : 0, AT);
  if (!menu) return;
  FileOps.WriteString((p + ".ID").c_str(), menu->ID, AT);
  FileOps.WriteInt((p + ".Cnt").c_str(), CountWidgets(menu->Items), AT);
  WriteWidgetList(menu->Items);
}

void WriteContainer(CtRec *ct) {
  if (!ct->Self) AbortProjectRead(PRJ_READ_WIDGET, AT); /* would not read back */
  FileOps.WriteUnsigned("CT.Cnt", ct->Cnt, AT);
  FileOps.WriteFlag("CT.ShowFrame", ct->ShowFrame, AT);
  WriteWidget(ct->Self);
  // No flag tells whether a frame follows. The reader tries for a widget record here, and when it
  // meets "CT.WidAnz" instead it builds a frame with MakeFrame.
  if (ct->Frame) WriteWidget(ct->Frame);
  FileOps.WriteInt("CT.WidAnz", CountWidgets(ct->Widgets), AT);
  WriteWidgetList(ct->Widgets);
  int32_t subs = 0;
  for (CtRec *sub = ct->Subs; sub; sub = sub->Next) subs++;
  FileOps.WriteInt("CT.CTAnz", subs, AT);
  for (CtRec *sub = ct->Subs; sub; sub = sub->Next) WriteContainer(sub);
  // The pane data comes after the sub-containers, and ReadContainer calls PanedRead at that same
  // late point, when the widgets and sub-containers already exist.
  if (ct->Self->Typ == WT_PANED) PanedWrite(ct->Self);
}

// The key order here is the one ReadDialog follows. The type decides the tail of the record: a
// type other than 0 ends with the "Dc." keys, type 0 goes on with two menus and the root
// container.
void WriteDialog(DlgRec *dlg) {
  FileOps.WriteString("Dlg.Name", dlg->Name, AT);
  FileOps.WriteString("Dlg.Title", dlg->Title, AT);
  FileOps.WriteUShort("Dlg.Width", dlg->Width, AT);
  FileOps.WriteUShort("Dlg.Height", dlg->Height, AT);
  FileOps.WriteUShort("Dlg.X", dlg->X, AT);
  FileOps.WriteUShort("Dlg.Y", dlg->Y, AT);
  FileOps.WriteUShort("Dlg.TBWidth", dlg->TBWidth, AT);
  FileOps.WriteUShort("Dlg.TBHeight", dlg->TBHeight, AT);
  FileOps.WriteUShort("Dlg.TBX", dlg->TBX, AT);
  FileOps.WriteUShort("Dlg.TBY", dlg->TBY, AT);
  FileOps.WriteFlag("Dlg.TBVisible", dlg->TBVisible, AT);
  FileOps.WriteFlag("Dlg.Resize", dlg->Resize, AT);
  FileOps.WriteInt("Dlg.Mod", dlg->Mod, AT);
  FileOps.WriteFlag("Dlg.Main", dlg->Main, AT);
  FileOps.WriteFlag("Dlg.Stat", dlg->Stat, AT);
  FileOps.WriteFlag("Dlg.Topl", dlg->Topl, AT);
  FileOps.WriteFlag("Dlg.DefPos", dlg->DefPos, AT);
  FileOps.WriteFlag("Dlg.ResD", dlg->ResD, AT);
  FileOps.WriteString("Dlg.Par", dlg->Par, AT);
  FileOps.WriteInt("Dlg.Typ", dlg->Typ, AT);
  FileOps.WriteInt("Dlg.Unit", dlg->Unit, AT);
  FileOps.WriteString("Dlg.Init", dlg->Init, AT);
  FileOps.WriteString("Dlg.Finit", dlg->Finit, AT);
  FileOps.WriteString("Dlg.Doku", dlg->Doku, AT);
  WriteEd(dlg->InitGeom);
  WriteEd(dlg->FinitGeom);
  WriteEd(dlg->DokuGeom);
  FileOps.WriteString("Dlg.HObj", dlg->HObj, AT);
  FileOps.WriteString("Dlg.HFile", dlg->HFile, AT);
  FileOps.WriteFlag("Dlg.NoShell", dlg->NoShell, AT);

  if (dlg->Typ != 0) {
    // Gives zeros and no labels for a dialog that has a type but no Dc record, so the keys are
    // written all the same.
    DcRec none{};
    const DcRec &dc = dlg->Dc ? *dlg->Dc : none;
    FileOps.WriteUShort("Dc.Width", dc.width, AT);
    FileOps.WriteUShort("Dc.Height", dc.height, AT);
    FileOps.WriteUShort("Dc.X", dc.x, AT);
    FileOps.WriteUShort("Dc.Y", dc.y, AT);
    if (dlg->Typ == 1) {
      static const char *const keys[FSB_LABEL_COUNT] = {
          "Fsb.OkLab",   "Fsb.CancelLab", "Fsb.HelpLab", "Fsb.ApplyLab", "Fsb.ListLab",
          "Fsb.FileLab", "Fsb.FiltLab",   "Fsb.EntyLab", "Fsb.IPath"};
      for (int i = 0; i < FSB_LABEL_COUNT; i++)
        FileOps.WriteString(keys[i], dc.Labels ? dc.Labels[i] : nullptr, AT);
    }
    return;
  }
  WriteMenu("PD", dlg->MenuBar);
  WriteMenu("PU", dlg->Popup);
  /* The reader expects exactly one root container. */
  if (!dlg->Containers) AbortProjectRead(PRJ_READ_DIALOG, AT);
  WriteContainer(dlg->Containers);
}

/* ---- reading: the older text layout's "FILES" directory ------------------- */

/* How a code file that exists but cannot be read is reported. */
enum FileReport { kSilent, kWarnWithErrno, kWarn };

/* The directory "<project directory>FILES/": the project's ProDir, or the
   directory of the file being read when no directory was given. */
std::string FilesDir(PrjRec *prj) {
  // ProDir is used as it stands and needs its closing '/'. Without it the path comes from the
  // project file: "/home/u/demo.prj" is cut after the last '/' to "/home/u/" and gives
  // "/home/u/FILES". A path without any '/' gives plain "FILES", relative to the current
  // directory.
  std::string dir;
  if (prj->ProDir && *prj->ProDir) {
    dir = prj->ProDir;
  } else if (prj->Path) {
    const char *slash = strrchr(prj->Path, '/');
    if (slash) dir.assign(prj->Path, static_cast<size_t>(slash - prj->Path + 1));
  }
  return dir + "FILES";
}

/* A name from the file may only name a file inside "FILES": no '/', and no
   leading '.' (which would reach ".." or hidden files). */
bool PlainName(const char *name) { return name && *name && IsFileNameSafe(name); }

/* The whole file as a new text; NULL for a missing or empty file (silently)
   and for one that cannot be read (reported as asked). Opened read-only. */
char *ReadCodeFile(const std::string &path, FileReport report) {
  // The errno of the open is kept at once, before later calls can change it. It is used further
  // down to choose between silence and a warning.
  int fd = OpenPlainFile(path.c_str(), 0);
  int err = errno;
  std::string data;
  bool ok = fd >= 0;
  if (ok) {
    struct stat st;
    // The size only saves reallocations. The loop below reads until the end of the file, so a size
    // that is wrong or changes meanwhile does no harm to the result.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
      data.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    for (;;) {
      ssize_t n = read(fd, chunk, sizeof chunk);
      // A read broken off by a signal has delivered nothing and is simply repeated.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        err = errno;
        // A failure midway discards what was read so far, so the caller gets the whole file or
        // NULL, not a truncated text.
        ok = false;
        break;
      }
      if (n == 0) break;
      data.append(chunk, static_cast<size_t>(n));
    }
    close(fd);
  }
  if (!ok) {
    // A file that does not exist is silent under every report setting, since a function or dialog
    // need not have all of its files. Other errors are reported unless kSilent was asked for.
    if (err == ENOENT || report == kSilent) return nullptr;
    // The 64 extra bytes cover the fixed words, the quotes, the error number and the closing NUL
    // around the path.
    std::vector<char> text(path.size() + 64);
    if (report == kWarnWithErrno)
      snprintf(text.data(), text.size(), "Can't open file \"%s\"%d", path.c_str(), err);
    else
      snprintf(text.data(), text.size(), "Can't open file \"%s\"", path.c_str());
    XtWarning(text.data());
    return nullptr;
  }
  if (data.empty()) return nullptr;
  // The file has no closing NUL, so one byte more is taken and set. The text belongs to the caller
  // and goes into a project field that is freed with DBG_FREE.
  char *t = static_cast<char *>(DbgMalloc(data.size() + 1, AT));
  memcpy(t, data.data(), data.size());
  t[data.size()] = '\0';
  return t;
}

/* "<FILES>/<name><suffix>" when the name is plain, else NULL. */
char *ReadNamedFile(PrjRec *prj, const char *name, const char *suffix, FileReport report) {
  // Checked before the path is built, because the name comes from the file. A rejected name
  // answers NULL without a warning; ReadCallbacks gives its own for that case.
  if (!PlainName(name)) return nullptr;
  return ReadCodeFile(FilesDir(prj) + "/" + name + suffix, report);
}

/* Grows nothing: the seven function arrays for `count` functions. */
void AllocateFunctions(PrjRec *prj, int32_t count) {
  // Called only with a count above zero. The arrays run in parallel: index i means the same
  // function in all of them.
  size_t n = static_cast<size_t>(count);
  prj->FuncCode = static_cast<char **>(DbgMalloc(n * sizeof(char *), AT));
  prj->FuncDoku = static_cast<char **>(DbgMalloc(n * sizeof(char *), AT));
  prj->Func_IE = static_cast<int32_t *>(DbgMalloc(n * sizeof(int32_t), AT));
  prj->FuncDokuEd = static_cast<EditorRec **>(DbgMalloc(n * sizeof(EditorRec *), AT));
  prj->FuncDokuGeom = static_cast<EdGeom *>(DbgMalloc(n * sizeof(EdGeom), AT));
  prj->FuncCodeEd = static_cast<EditorRec **>(DbgMalloc(n * sizeof(EditorRec *), AT));
  prj->FuncCodeGeom = static_cast<EdGeom *>(DbgMalloc(n * sizeof(EdGeom), AT));
  // Set after the arrays are in place, so the count does not run ahead of the storage it
  // describes.
  prj->FuncCount = count;
}

/* Project functions of the text layout: every "*.Func" file of FILES, in
   directory order, with its documentation: "<name>.Doku" of the name the
   function's file bears, which the builder that wrote it gave both, else
   of the name its head declares. */
void ReadTextFunctions(PrjRec *prj) {
  std::string dir = FilesDir(prj);
  // The names are collected first because the arrays need their final length before the first slot
  // is filled.
  std::vector<std::string> names;
  if (DIR *d = opendir(dir.c_str())) {
    while (struct dirent *e = readdir(d))
      if (IsFuncFileName(e->d_name)) names.push_back(e->d_name);
    closedir(d);
  }
  if (names.empty()) return;
  AllocateFunctions(prj, static_cast<int32_t>(names.size()));
  for (size_t i = 0; i < names.size(); i++) {
    prj->FuncCode[i] = ReadCodeFile(dir + "/" + names[i], kWarnWithErrno);
    // The slot stays in the arrays without code. It keeps the indexes in step with `names`, and
    // WriteFunctionGroup leaves it out on the next save.
    if (!prj->FuncCode[i]) continue;
    // Cuts the five characters of ".Func": "Calc.Func" gives "Calc", and its documentation is
    // looked for in "Calc.Doku".
    const std::string stored = names[i].substr(0, names[i].size() - 5);
    prj->FuncDoku[i] = ReadNamedFile(prj, stored.c_str(), ".Doku", kSilent);
    // If "Calc.Doku" gave nothing and the code declares `calc_sum`, "calc_sum.Doku" is tried. When
    // both names are equal the second try is skipped, as it would read the same file again.
    OwnedText declared(GetFuncName(prj->FuncCode[i]));
    if (!prj->FuncDoku[i] && declared && stored != declared.get())
      prj->FuncDoku[i] = ReadNamedFile(prj, declared.get(), ".Doku", kSilent);
  }
}

/* ---- reading: records ---------------------------------------------------- */

/* An editor geometry; skipped in the text layout. */
void ReadEd(EdGeom *g) {
  if (TextLayout()) return;
  int16_t x = 0;
  // The first key decides. If it is absent the geometry is zeroed and the read goes on; once it is
  // there, the other three are required, because a partial group means the file is damaged.
  if (!FileOps.ReadShort("Ed.RemX", &x, AT)) {
    *g = EdGeom{};
    return;
  }
  g->x = x;
  REQUIRE(FileOps.ReadShort("Ed.RemY", &g->y, AT), PRJ_READ_GEOMETRY);
  REQUIRE(FileOps.ReadUShort("Ed.RemW", &g->width, AT), PRJ_READ_GEOMETRY);
  REQUIRE(FileOps.ReadUShort("Ed.RemH", &g->height, AT), PRJ_READ_GEOMETRY);
}

void ReadString(const char *key, char **field, const char *absent) {
  // The default is copied, so the field owns its text whether it came from the file or from here
  // and can be freed in the same way.
  if (!FileOps.ReadString(key, field, AT)) *field = absent ? DbgStrdup(absent, AT) : nullptr;
}

template <size_t N>
void ReadOptions(const OptionKey (&keys)[N], PrjOptions *opt) {
  for (const OptionKey &k : keys) {
    // The table tells which reader to use; both store straight into the field, and the default
    // overwrites it only when the key was not found.
    int found = k.flag ? FileOps.ReadFlag(k.key, &(opt->*k.field), AT)
                       : FileOps.ReadInt(k.key, &(opt->*k.field), AT);
    if (!found) opt->*k.field = k.absent;
  }
}

void ReadFunctionGroup(PrjRec *prj) {
  if (TextLayout()) {
    ReadTextFunctions(prj);
    return;
  }
  int32_t count = 0;
  // No key, zero or a negative number all mean "no functions": the arrays are not allocated and
  // FuncCount is left alone.
  if (!FileOps.ReadInt("Prj.FuncNo", &count, AT) || count <= 0) return;
  CheckCount(count, PRJ_READ_PROJECT, __LINE__);
  AllocateFunctions(prj, count);
  for (int i = 0; i < count; i++) {
    REQUIRE(FileOps.ReadString("Prj.Func", &prj->FuncCode[i], AT), PRJ_READ_PROJECT);
    // Func_IE may be absent, while the code and documentation keys on either side of it must be
    // there.
    FileOps.ReadInt("Prj.Func_IE", &prj->Func_IE[i], AT);
    REQUIRE(FileOps.ReadString("Prj.FuncDoku", &prj->FuncDoku[i], AT), PRJ_READ_PROJECT);
    ReadEd(&prj->FuncDokuGeom[i]);
    ReadEd(&prj->FuncCodeGeom[i]);
  }
}

void ReadLinkGroup(PrjRec *prj) {
  for (;;) {
    char *path = nullptr;
    // The first key that is not "Prj.lprj" ends the list. This is the normal way out, not an
    // error.
    if (!FileOps.ReadString("Prj.lprj", &path, AT)) return;
    /* In front of the entries read before. */
    LinkPrjRec *link = DBG_NEW(LinkPrjRec);
    // The link is hooked into the project before its remaining keys are read, so a read that ends
    // midway leaves it reachable from the project record.
    link->Path = path;
    link->Next = prj->Links;
    prj->Links = link;
    int32_t count = 0;
    REQUIRE(FileOps.ReadInt("Prj.ldlgno", &count, AT), PRJ_READ_PROJECT);
    // A link without dialogs is complete here; the loop goes on to the next one.
    if (count <= 0) continue;
    CheckCount(count, PRJ_READ_PROJECT, __LINE__);
    link->DlgNames = static_cast<char **>(DbgMalloc(count * sizeof(char *), AT));
    link->DlgCount = count;
    for (int i = 0; i < count; i++)
      REQUIRE(FileOps.ReadString("Prj.ldlg", &link->DlgNames[i], AT), PRJ_READ_PROJECT);
  }
}

void ReadFontGroup(PrjRec *prj) {
  int32_t count = 0;
  if (!FileOps.ReadInt("Prj.FontAnz", &count, AT)) return;
  if (count <= 0) return;
  CheckCount(count, PRJ_READ_PROJECT, __LINE__);
  // One entry more than the count, for the NULL pair that ends the array. WriteFontGroup finds the
  // end by it.
  prj->Fonts = static_cast<FontAliasRec *>(
      DbgMalloc((static_cast<size_t>(count) + 1) * sizeof(FontAliasRec), AT));
  /* A pair without font name would end the array early: it is dropped, so
     that the array stays one run of pairs ended by the NULL pair. */
  int used = 0;
  // `i` counts the pairs in the file, `used` the pairs kept. Of three pairs whose second has no
  // font name, the first goes to slot 0, the second is dropped, and the third goes to slot 1,
  // leaving `used` at 2.
  for (int i = 0; i < count; i++) {
    FontAliasRec &pair = prj->Fonts[used];
    REQUIRE(FileOps.ReadString("Prj.Font", &pair.Font, AT), PRJ_READ_PROJECT);
    char *alias = nullptr;
    int found = FileOps.ReadString("Prj.Alias", &alias, AT);
    if (pair.Font) {
      pair.Alias = alias;
      used++;
    } else {
      DBG_FREE(alias);
    }
    // Checked only after the alias was stored or freed, so both outcomes have settled who owns it
    // before the read can end.
    REQUIRE(found, PRJ_READ_PROJECT);
  }
}

void ReadIndex(PrjRec *, int32_t *count) {
  // The count is required even in the text layout, where no names follow it, because it is the
  // number of dialog records to read.
  REQUIRE(FileOps.ReadInt("ProjectNum", count, AT), PRJ_READ_PROJECT);
  if (*count < 0) *count = 0;
  CheckCount(*count, PRJ_READ_PROJECT, __LINE__);
  if (TextLayout()) return;
  // The list is replaced, not extended. In the text layout the function has returned by now and
  // leaves the list untouched.
  ClearDialogNames();
  g_dialogNames.reserve(static_cast<size_t>(*count));
  for (int i = 0; i < *count; i++) {
    char *name = nullptr;
    FileOps.ReadString("Prj.DlgName", &name, AT);
    // An absent name is entered as NULL, which keeps index i of the list on the i-th dialog.
    g_dialogNames.push_back(name);
  }
}

/* Outcome of reading one widget record. */
enum WidgetRead {
  kRead,      /* complete */
  kNotLoaded, /* its type did not read its keys: not part of the tree */
  kNoRecord   /* frame position: no stored frame */
};

void ReadContainer(DlgRec *dlg, CtRec *parent, CtRec ***tail);

/* Reads `count` widget records into the list at `head`, each owned by
   `owner`. In the frame position (`frame`), a missing widget key answers
   kNoRecord instead of ending the read. */
WidgetRead ReadWidgetList(int32_t count, WidRec **head, CtRec *owner, bool frame);

// Needs a variable `frame` in the function that uses it and may return from there. The half-read
// widget is then left linked, and the caller that sees kNoRecord has to free it.
#define WIDGET_KEY(call)                                             \
  do {                                                               \
    if (!(call)) {                                                   \
      if (frame) return kNoRecord;                                   \
      AbortProjectRead(PRJ_READ_WIDGET, __FILE__, __LINE__);         \
    }                                                                \
  } while (0)

void ReadAttachments(WidRec *w) {
  for (int side = 0; side < 4; side++) {
    char key[32];
    int32_t type = 0, offset = 0, position = 0;
    snprintf(key, sizeof key, "ATT.%s.Type", kSides[side]);
    // Without a Type key the side has no attachment. The side's other keys are not tried.
    if (!FileOps.ReadInt(key, &type, AT)) continue;
    /* The rest of the group is read as far as it is there; the side has an
       attachment only with its type, offset and widget. */
    snprintf(key, sizeof key, "ATT.%s.Offset", kSides[side]);
    int hasOffset = FileOps.ReadInt(key, &offset, AT);
    snprintf(key, sizeof key, "ATT.%s.Position", kSides[side]);
    if (!FileOps.ReadInt(key, &position, AT)) position = 0;
    snprintf(key, sizeof key, "ATT.%s.WidId", kSides[side]);
    char *id = nullptr;
    int hasId = FileOps.ReadString(key, &id, AT);
    // An incomplete group has been read past but makes no record, so the side stays unattached. A
    // missing Position alone does not count as incomplete: it becomes 0.
    if (!hasOffset || !hasId) {
      DBG_FREE(id);
      continue;
    }
    AttRec *att = DBG_NEW(AttRec);
    att->Type = type;
    att->Offset = offset;
    att->Position = position;
    att->WidId = id;
    w->Att[side] = att;
  }
}

void ReadResources(WidRec *w) {
  int32_t count = 0;
  if (!FileOps.ReadInt("Res.ResNo", &count, AT) || count <= 0) return;
  // Appends through a pointer to the last link, so the resources keep their file order. Records
  // are allocated one at a time, so an overlarge count ends at the first key that is not there,
  // without a large allocation beforehand.
  ResRec **tail = &w->Resources;
  for (int i = 0; i < count; i++) {
    ResRec *r = DBG_NEW(ResRec);
    *tail = r;
    tail = &r->Next;
    REQUIRE(FileOps.ReadInt("Res.Loc", &r->Location, AT), PRJ_READ_RESOURCE);
    REQUIRE(FileOps.ReadString("Res.Name", &r->Name, AT), PRJ_READ_RESOURCE);
    REQUIRE(FileOps.ReadString("Res.CName", &r->Class, AT), PRJ_READ_RESOURCE);
    REQUIRE(FileOps.ReadString("Res.Prefix", &r->Prefix, AT), PRJ_READ_RESOURCE);
    REQUIRE(FileOps.ReadString("Res.Value", &r->Value, AT), PRJ_READ_RESOURCE);
    REQUIRE(FileOps.ReadInt("Res.Type", &r->Type, AT), PRJ_READ_RESOURCE);
  }
}

void ReadEvents(WidRec *w) {
  int32_t count = 0;
  if (!FileOps.ReadInt("Wid.EV_NO", &count, AT) || count <= 0) return;
  for (int i = 0; i < count; i++) {
    /* In front of the handlers read before. */
    EvRec *ev = DBG_NEW(EvRec);
    // Putting each handler in front turns the order round: handlers stored as A, B are in the list
    // as B, A after the read.
    ev->Next = w->Events;
    w->Events = ev;
    REQUIRE(FileOps.ReadString("Wid.EV_Name", &ev->Name, AT), PRJ_READ_EVENT);
    REQUIRE(FileOps.ReadString("Wid.EV_Mask", &ev->Mask, AT), PRJ_READ_EVENT);
    REQUIRE(FileOps.ReadString("Wid.EV_Data", &ev->Data, AT), PRJ_READ_EVENT);
    REQUIRE(FileOps.ReadInt("Wid.EV_CTD", &ev->CTD, AT), PRJ_READ_EVENT);
  }
}

void ReadCallbacks(PrjRec *prj, WidRec *w) {
  int32_t count = 0;
  // The count must be there even if it is 0, unlike those of resources and events. After it the
  // callbacks are appended in file order.
  REQUIRE(FileOps.ReadInt("CB.Num", &count, AT), PRJ_READ_CALLBACK);
  CbRec **tail = &w->Callbacks;
  for (int i = 0; i < count; i++) {
    CbRec *cb = DBG_NEW(CbRec);
    *tail = cb;
    tail = &cb->Next;
    REQUIRE(FileOps.ReadString("CB.Name", &cb->Name, AT), PRJ_READ_CALLBACK);
    REQUIRE(FileOps.ReadString("CB.Type", &cb->Type, AT), PRJ_READ_CALLBACK);
    char *older = nullptr;
    // The value is read only to step over it; its key would otherwise stand in the way of
    // "CB.Data". It is freed at once.
    FileOps.ReadString("CB.Text", &older, AT); /* replaced by CB.Data */
    DBG_FREE(older);
    REQUIRE(FileOps.ReadString("CB.Data", &cb->Data, AT), PRJ_READ_CALLBACK);
    REQUIRE(FileOps.ReadString("CB.CbTyp", &cb->CbTyp, AT), PRJ_READ_CALLBACK);
    REQUIRE(FileOps.ReadFlag("CB.ExternCb", &cb->ExternCb, AT), PRJ_READ_CALLBACK);
    // Files without this key get 1, so their callbacks are generated.
    if (!FileOps.ReadFlag("CB.Generate", &cb->Generate, AT)) cb->Generate = 1;
    ReadEd(&cb->CodeGeom);
    ReadEd(&cb->DokuGeom);
    // An empty or absent name skips this warning and falls to the next branch, where ReadNamedFile
    // answers NULL for it without a message.
    if (TextLayout() && cb->Name && *cb->Name && !PlainName(cb->Name)) {
      /* Its code would come from outside the project's FILES. */
      std::string text = "Callback \"" + CStringLiteralText(cb->Name) +
                         "\" names no file in FILES: its code and documentation are not read";
      XtWarning(text.c_str());
    } else if (TextLayout()) {
      cb->Code = ReadNamedFile(prj, cb->Name, ".Cb", kWarnWithErrno);
      cb->Doku = ReadNamedFile(prj, cb->Name, ".Doku", kWarn);
    } else {
      FileOps.ReadString("CB.Code", &cb->Code, AT);
      FileOps.ReadString("CB.Doku", &cb->Doku, AT);
    }
  }
}

// ReadWidget has no project parameter, but ReadCallbacks needs the project to find "FILES". The
// three public reading functions set this on entry.
PrjRec *g_reading = nullptr; /* the project being read */

/* Nesting of widget records and containers being read. Files the builder
   writes stay far below the limit; a deeper file is damaged (and would
   exhaust the stack). */
int g_depth = 0;
// Containers and widgets count together. A root container is at depth 1, its own widget at 2 and a
// child of that widget at 3; depth 1000 is still read and 1001 ends the read.
constexpr int kMaxDepth = 1000;

// Placed as a local at the top of ReadWidget and ReadContainer, it raises the depth for as long as
// the call lasts and lowers it on each return path.
struct Nested {
  Nested() {
    if (++g_depth > kMaxDepth) {
      // An object whose constructor does not finish gets no destructor call, so the step just
      // counted has to be taken back here.
      g_depth--;
      AbortProjectRead(PRJ_READ_WIDGET, AT);
    }
  }
  ~Nested() { g_depth--; }
};

/* Frees a widget record that its type did not load, with its children.
   The type holds nothing in it, so it is not asked to free its payload. */
void DropWidget(WidRec *w) {
  // Clearing the type keeps FreeWidget from sending the type a message about data it never set up.
  // The caller has to clear its own link to the widget.
  w->Typ = 0;
  FreeWidget(w);
}

/* A widget's ID must be a C identifier of the generated code and its
   resource name a widget name of the resource files; a set one that is
   neither ends the read with a message that names it. */
void CheckLoadedNames(const WidRec *w) {
  const char *what = nullptr;
  const char *name = nullptr;
  // Unset and empty names pass. The ID is tested first, so if both names are unusable the message
  // tells of the ID.
  if (w->ID && *w->ID && !IsCIdentifier(w->ID)) {
    what = "widget identifier";
    name = w->ID;
  } else if (w->ResName && *w->ResName && !IsXtName(w->ResName)) {
    what = "widget resource name";
    name = w->ResName;
  }
  if (!what) return;
  printf("Error: the %s \"%s\" is not usable in generated code\n", what,
         CStringLiteralText(name).c_str());
  // Flushed before the read is ended, so that the message is out whatever follows.
  fflush(stdout);
  AbortProjectRead(PRJ_READ_NAME, AT);
}

/* The program name and the dialog names make names of generated files in
   the project directory; one that would lead out of it ends the read with a
   message that names it. */
void CheckFileName(const char *what, const char *name) {
  if (IsFileNameSafe(name)) return;
  printf("Error: the %s \"%s\" would name a file outside the project directory\n", what,
         CStringLiteralText(name).c_str());
  fflush(stdout);
  AbortProjectRead(PRJ_READ_NAME, AT);
}

/* The program and resource names go into the Makefile, onto make's command
   lines and into the generated program's file names: they take the rule of
   the name fields of the builder's dialogs (a C identifier). Another name
   from the file is refused with a message; the project is read without it
   and asks for a new one before it is built. */
void RefuseUnusableName(const char *what, char **name) {
  // "my_prog" stays, while "my-prog" and "2prog" are refused. An absent or empty name is left as
  // it is and gives no message.
  if (!*name || !**name || IsCIdentifier(*name)) return;
  printf("Warning: the %s \"%s\" is refused: only letters, digits and '_' (not first) "
         "may name the program\n",
         what, CStringLiteralText(*name).c_str());
  fflush(stdout);
  // Freed and set to NULL together, so no later step can use or free the refused text. Unlike
  // CheckFileName, this lets the read go on.
  DBG_FREE(*name);
  *name = nullptr;
}

/* One widget record into `w` (already linked where it belongs). */
WidgetRead ReadWidget(WidRec *w, CtRec *owner, bool frame) {
  Nested nested;
  w->Owner = owner;
  WIDGET_KEY(FileOps.ReadInt("Wid.Typ", &w->Typ, AT));
  // The four edges may be absent and then keep the value of the new record. The keys wrapped in
  // WIDGET_KEY may not.
  FileOps.ReadInt("Wid.Left", &w->Left, AT);
  FileOps.ReadInt("Wid.Right", &w->Right, AT);
  FileOps.ReadInt("Wid.Top", &w->Top, AT);
  FileOps.ReadInt("Wid.Bottom", &w->Bottom, AT);
  WIDGET_KEY(FileOps.ReadUShort("Wid.FrameW", &w->FrameW, AT));
  // Read into an unsigned variable of the type the reader takes and then converted, because the
  // field is a signed 16-bit number.
  uint16_t shadow = 0;
  WIDGET_KEY(FileOps.ReadUShort("Wid.ShadowW", &shadow, AT));
  w->ShadowW = static_cast<int16_t>(shadow);
  WIDGET_KEY(FileOps.ReadInt("Wid.Active", &w->Active, AT));
  WIDGET_KEY(FileOps.ReadInt("Wid.GlobVar", &w->GlobVar, AT));
  WIDGET_KEY(FileOps.ReadString("Wid.ID", &w->ID, AT));
  WIDGET_KEY(FileOps.ReadString("Wid.ResName", &w->ResName, AT));
  // Checked as soon as both names are there, before the attachments, resources and children of the
  // widget are read.
  CheckLoadedNames(w);
  FileOps.ReadString("Wid.Qhelp_name", &w->Qhelp_name, AT);
  FileOps.ReadString("Wid.Hyper_object", &w->Hyper_object, AT);
  FileOps.ReadString("Wid.Hyper_file", &w->Hyper_file, AT);
  ReadAttachments(w);
  ReadResources(w);
  FileOps.ReadString("Wid.BgPixmap", &w->BgPixmap, AT);
  if (!FileOps.ReadInt("Wid.IncPix", &w->IncPix, AT)) w->IncPix = 1;
  ReadEvents(w);

  // The type is asked to read its own keys once the common fields are filled, so it can already
  // rely on them. A zero answer is remembered and not acted on yet.
  int loaded = ClassMessage(MSG_LOAD_WIDGETS, nullptr, w, MsgGuard().get());
  if (!loaded) XtWarning("Undef Function in MSG_LOAD_WIDGETS");

  /* The rest of the record is read in any case, so that the records after
     it are found; a widget its type did not load is dropped afterwards. */
  ReadCallbacks(g_reading, w);
  int32_t children = 0;
  WIDGET_KEY(FileOps.ReadInt("Wid.SubWidAnz", &children, AT));
  // `frame` is handed down, so a key missing anywhere below a frame comes back as kNoRecord
  // through all levels. For other widgets the same gap ends the read.
  if (ReadWidgetList(children, &w->Children, owner, frame) == kNoRecord) return kNoRecord;
  return loaded ? kRead : kNotLoaded;
}

WidgetRead ReadWidgetList(int32_t count, WidRec **head, CtRec *owner, bool frame) {
  // Starts at the end of whatever the list already holds, so existing entries stay in front. A
  // negative or zero count leaves the list as it is.
  WidRec **tail = head;
  while (*tail) tail = &(*tail)->Next;
  for (int i = 0; i < count; i++) {
    WidRec *w = DBG_NEW(WidRec);
    *tail = w;
    WidgetRead got = ReadWidget(w, owner, frame);
    // The unfinished widget stays linked, so that ReadContainer reaches it when it frees the frame
    // at the top.
    if (got == kNoRecord) return kNoRecord;
    if (got == kNotLoaded) {
      *tail = nullptr;
      // The link is cleared and `tail` not moved, so the next record takes the free place. From
      // records A, B, C with B not loaded, the list becomes A, C.
      DropWidget(w);
      continue;
    }
    tail = &w->Next;
  }
  return kRead;
}

/* The frame a container of an older file gets: placed like the container's
   own widget, its keys at their defaults. */
void MakeFrame(CtRec *ct) {
  WidRec *f = DBG_NEW(WidRec);
  ct->Frame = f;
  WidRec *self = ct->Self;
  f->Owner = ct;
  f->Typ = WT_FRAME;
  f->Left = self->Left;
  f->Right = self->Right;
  f->Top = self->Top;
  f->Bottom = self->Bottom;
  f->ShadowW = 2;
  f->Active = 1;
  // A container whose widget has the ID "box" gets the frame ID "boxFrame"; without an ID it is
  // just "Frame".
  std::string id = std::string(self->ID ? self->ID : "") + "Frame";
  f->ID = DbgStrdup(id.c_str(), AT);
  f->ResName = DbgStrdup("frame", AT);
  ClassMessage(MSG_LOAD_WIDGETS, nullptr, f, MsgGuard().get());
}

// `tail` is the caller's own cursor: `**tail` links the new container, and moving `*tail` makes
// the next call append behind it. Linking comes before reading, so a container left unfinished is
// still reachable from its parent or dialog.
void ReadContainer(DlgRec *dlg, CtRec *parent, CtRec ***tail) {
  Nested nested;
  CtRec *ct = DBG_NEW(CtRec);
  **tail = ct;
  *tail = &ct->Next;
  ct->Parent = parent;
  REQUIRE(FileOps.ReadUnsigned("CT.Cnt", &ct->Cnt, AT), PRJ_READ_WIDGET);
  REQUIRE(FileOps.ReadFlag("CT.ShowFrame", &ct->ShowFrame, AT), PRJ_READ_WIDGET);
  // The root container shows no frame, whatever the file says. The flag is still read, as its key
  // has to be passed.
  if (!parent) ct->ShowFrame = 0;

  ct->Self = DBG_NEW(WidRec);
  if (ReadWidget(ct->Self, ct, false) != kRead) {
    /* A container cannot stand without its own widget. */
    ct->Self->Typ = 0;
    AbortProjectRead(PRJ_READ_WIDGET, AT);
  }

  ct->Frame = DBG_NEW(WidRec);
  // The last argument turns a missing key into an answer instead of an end, which makes the stored
  // frame optional.
  WidgetRead frame = ReadWidget(ct->Frame, ct, true);
  if (frame != kRead) {
    // The two outcomes are freed differently. A frame not loaded holds nothing of its type, so
    // DropWidget clears the type first. With kNoRecord the type may already have loaded its data
    // before a later key was missing, so the type stays set for FreeWidget.
    if (frame == kNotLoaded)
      DropWidget(ct->Frame);
    else
      FreeWidget(ct->Frame);
    ct->Frame = nullptr;
    MakeFrame(ct);
  }

  int32_t widgets = 0;
  REQUIRE(FileOps.ReadInt("CT.WidAnz", &widgets, AT), PRJ_READ_WIDGET);
  ReadWidgetList(widgets, &ct->Widgets, ct, false);
  int32_t subs = 0;
  REQUIRE(FileOps.ReadInt("CT.CTAnz", &subs, AT), PRJ_READ_WIDGET);
  CtRec **subTail = &ct->Subs;
  // All sub-containers share one cursor, so they are linked in file order. A count too high fails
  // at the first "CT.Cnt" that is not there.
  for (int i = 0; i < subs; i++) ReadContainer(dlg, ct, &subTail);
  if (ct->Self->Typ == WT_PANED) PanedRead(ct);
}

void ReadMenu(const char *prefix, MenuRec **slot) {
  std::string p(prefix);
  int32_t present = 0;
  // An absent flag and a flag of 0 both leave the slot as it was; no empty menu record is made.
  if (!FileOps.ReadFlag((p + ".Present").c_str(), &present, AT) || !present) return;
  MenuRec *menu = DBG_NEW(MenuRec);
  *slot = menu;
  FileOps.ReadString((p + ".ID").c_str(), &menu->ID, AT);
  int32_t count = 0;
  if (!FileOps.ReadInt((p + ".Cnt").c_str(), &count, AT)) return;
  // Menu items belong to no container, hence the NULL owner. Without a count the menu stays
  // without items.
  ReadWidgetList(count, &menu->Items, nullptr, false);
}

#define DIALOG_KEY(call) REQUIRE(call, PRJ_READ_DIALOG)

void ReadDialog(PrjRec *prj, DlgRec *dlg) {
  DIALOG_KEY(FileOps.ReadString("Dlg.Name", &dlg->Name, AT));
  // Checked before the name is used: in the text layout it becomes part of the paths of the Init,
  // Finit and Doku files below.
  CheckFileName("dialog name", dlg->Name);
  // A dialog without stored title gets one made from its name, which has been read just before.
  if (!FileOps.ReadString("Dlg.Title", &dlg->Title, AT)) dlg->Title = MakeIdentifier(dlg->Name);
  DIALOG_KEY(FileOps.ReadUShort("Dlg.Width", &dlg->Width, AT));
  DIALOG_KEY(FileOps.ReadUShort("Dlg.Height", &dlg->Height, AT));
  DIALOG_KEY(FileOps.ReadUShort("Dlg.X", &dlg->X, AT));
  DIALOG_KEY(FileOps.ReadUShort("Dlg.Y", &dlg->Y, AT));
  // These keys may be absent and then get the values given here. The size and position of the
  // dialog itself, wrapped in DIALOG_KEY, are required.
  if (!FileOps.ReadUShort("Dlg.TBWidth", &dlg->TBWidth, AT)) dlg->TBWidth = 215;
  if (!FileOps.ReadUShort("Dlg.TBHeight", &dlg->TBHeight, AT)) dlg->TBHeight = 510;
  if (!FileOps.ReadUShort("Dlg.TBX", &dlg->TBX, AT)) dlg->TBX = 0;
  if (!FileOps.ReadUShort("Dlg.TBY", &dlg->TBY, AT)) dlg->TBY = 0;
  if (!FileOps.ReadFlag("Dlg.TBVisible", &dlg->TBVisible, AT)) dlg->TBVisible = 1;
  DIALOG_KEY(FileOps.ReadFlag("Dlg.Resize", &dlg->Resize, AT));
  DIALOG_KEY(FileOps.ReadInt("Dlg.Mod", &dlg->Mod, AT));
  if (!FileOps.ReadFlag("Dlg.Main", &dlg->Main, AT)) dlg->Main = 0;
  if (!FileOps.ReadFlag("Dlg.Stat", &dlg->Stat, AT)) dlg->Stat = 1;
  if (!FileOps.ReadFlag("Dlg.Topl", &dlg->Topl, AT)) dlg->Topl = 0;
  if (!FileOps.ReadFlag("Dlg.DefPos", &dlg->DefPos, AT)) dlg->DefPos = 1;
  if (!FileOps.ReadFlag("Dlg.ResD", &dlg->ResD, AT)) dlg->ResD = 1;
  ReadString("Dlg.Par", &dlg->Par, "");
  if (!FileOps.ReadInt("Dlg.Typ", &dlg->Typ, AT)) dlg->Typ = 0;
  if (!FileOps.ReadInt("Dlg.Unit", &dlg->Unit, AT)) dlg->Unit = 0;
  // In the text layout the three texts come from files named after the dialog, such as
  // "<name>.Init". The geometries and the keys up to "Dlg.NoShell" are not looked for.
  if (TextLayout()) {
    dlg->Init = ReadNamedFile(prj, dlg->Name, ".Init", kWarn);
    dlg->Finit = ReadNamedFile(prj, dlg->Name, ".Finit", kWarn);
    dlg->Doku = ReadNamedFile(prj, dlg->Name, ".Doku", kWarn);
  } else {
    FileOps.ReadString("Dlg.Init", &dlg->Init, AT);
    FileOps.ReadString("Dlg.Finit", &dlg->Finit, AT);
    FileOps.ReadString("Dlg.Doku", &dlg->Doku, AT);
    ReadEd(&dlg->InitGeom);
    ReadEd(&dlg->FinitGeom);
    ReadEd(&dlg->DokuGeom);
    FileOps.ReadString("Dlg.HObj", &dlg->HObj, AT);
    FileOps.ReadString("Dlg.HFile", &dlg->HFile, AT);
    if (!FileOps.ReadFlag("Dlg.NoShell", &dlg->NoShell, AT)) dlg->NoShell = 0;
  }

  if (dlg->Typ != 0) {
    DcRec *dc = DBG_NEW(DcRec);
    // Attached to the dialog before it is filled, so it is owned from the start. Its four numbers
    // may be absent.
    dlg->Dc = dc;
    FileOps.ReadUShort("Dc.Width", &dc->width, AT);
    FileOps.ReadUShort("Dc.Height", &dc->height, AT);
    FileOps.ReadUShort("Dc.X", &dc->x, AT);
    FileOps.ReadUShort("Dc.Y", &dc->y, AT);
    if (dlg->Typ == 1) {
      static const char *const keys[FSB_LABEL_COUNT] = {
          "Fsb.OkLab",   "Fsb.CancelLab", "Fsb.HelpLab", "Fsb.ApplyLab", "Fsb.ListLab",
          "Fsb.FileLab", "Fsb.FiltLab",   "Fsb.EntyLab", "Fsb.IPath"};
      dc->Labels = static_cast<char **>(DbgMalloc(FSB_LABEL_COUNT * sizeof(char *), AT));
      for (int i = 0; i < FSB_LABEL_COUNT; i++) FileOps.ReadString(keys[i], &dc->Labels[i], AT);
    }
    // A dialog of a type other than 0 ends here and has neither menus nor containers, as
    // WriteDialog leaves them out too.
    return;
  }
  ReadMenu("PD", &dlg->MenuBar);
  ReadMenu("PU", &dlg->Popup);
  CtRec **tail = &dlg->Containers;
  // One call for the one root container that WriteDialog stores; nested containers come in through
  // the recursion.
  ReadContainer(dlg, nullptr, &tail);
}

}  // namespace

// The order of the groups is fixed by the reading functions. The project record is only read here,
// and the file must already be open for writing.
void WriteProjectRecords(PrjRec *prj) {
  WriteProjectGroup(prj);
  WriteOptionGroup(prj);
  WriteFunctionGroup(prj);
  WriteLinkGroup(prj);
  WriteFontGroup(prj);
  WriteIndex(prj);
  for (DlgRec *dlg = prj->Dialogs; dlg; dlg = dlg->Next) WriteDialog(dlg);
}

void ReadProjectInfo(PrjRec *prj, const char *openedPath, const char *dir) {
  g_reading = prj;
  REQUIRE(FileOps.ReadString("Prj.Name", &prj->Path, AT), PRJ_READ_PROJECT);
  // The stored path is read only to get past it and is replaced by the path the file was opened
  // with, so a moved project does not point to its former place.
  DBG_FREE(prj->Path);
  prj->Path = DbgStrdup(openedPath, AT);
  REQUIRE(FileOps.ReadString("Prj.Docu", &prj->Docu, AT), PRJ_READ_PROJECT);
  REQUIRE(FileOps.ReadString("Prj.Designer", &prj->Designer, AT), PRJ_READ_PROJECT);
  REQUIRE(FileOps.ReadString("Prj.ProName", &prj->ProName, AT), PRJ_READ_PROJECT);
  // The harder test comes first: a name such as "a/b" ends the read, while "my-prog" passes this
  // line and is dropped with a warning by the next.
  CheckFileName("program name", prj->ProName);
  RefuseUnusableName("program name", &prj->ProName);
  if (FileOps.ReadString("Prj.ProResName", &prj->ProResName, AT))
    RefuseUnusableName("resource name", &prj->ProResName);
  else
    prj->ProResName = DbgStrdup(prj->ProName, AT);
  REQUIRE(FileOps.ReadString("Prj.ProDir", &prj->ProDir, AT), PRJ_READ_PROJECT);
  DBG_FREE(prj->ProDir);
  // Replaced like the path above. FilesDir builds on both fields, so this function has to run
  // before the settings and dialogs of a text-layout project are read.
  prj->ProDir = DbgStrdup(dir, AT);
  ReadString("Prj.ProVersion", &prj->ProVersion, "Unknown");
  ReadString("Prj.ProDate", &prj->ProDate, "Unknown");
}

int ReadProjectSettings(PrjRec *prj) {
  g_reading = prj;
  if (TextLayout())
    prj->Header = ReadCodeFile(FilesDir(prj) + "/Header.Head", kWarn);
  else
    FileOps.ReadString("Prj.Header", &prj->Header, AT);

  // Options that are already there are kept and overwritten field by field; each field gets either
  // the stored value or its default.
  if (!prj->Options) prj->Options = DBG_NEW(PrjOptions);
  ReadOptions(kOptionsBefore, prj->Options);
  FileOps.ReadString("Prj.HObj", &prj->HObj, AT);
  FileOps.ReadString("Prj.HFile", &prj->HFile, AT);
  ReadOptions(kOptionsAfter, prj->Options);
  FileOps.ReadString("Prj.ResCont", &prj->ResCont, AT);
  FileOps.ReadString("Prj.FbCont", &prj->FbCont, AT);
  ReadEd(&prj->ResContGeom);
  ReadEd(&prj->HeaderGeom);
  ReadEd(&prj->FbContGeom);

  ReadFunctionGroup(prj);
  ReadLinkGroup(prj);
  ReadFontGroup(prj);
  int32_t count = 0;
  ReadIndex(prj, &count);
  // The count has to be handed to ReadProjectDialogs unchanged, since the dialog records follow
  // directly after the index.
  return count;
}

void ReadProjectDialogs(PrjRec *prj, int count) {
  g_reading = prj;
  // Starts again at zero, whatever depth an earlier read that was ended midway left behind.
  g_depth = 0;
  // New dialogs go behind those the project already has. Each is linked before it is read, so a
  // dialog left incomplete can still be freed with the project.
  DlgRec **tail = &prj->Dialogs;
  while (*tail) tail = &(*tail)->Next;
  for (int i = 0; i < count; i++) {
    DlgRec *dlg = DBG_NEW(DlgRec);
    *tail = dlg;
    tail = &dlg->Next;
    ReadDialog(prj, dlg);
  }
}

int GetDialogNameCount(void) { return static_cast<int>(g_dialogNames.size()); }

// NULL stands both for an index out of range and for a dialog whose name was not in the index. The
// text stays the property of the list and is valid until FreeDialogNames or the next index read
// clears it.
const char *GetDialogName(int index) {
  if (index < 0 || static_cast<size_t>(index) >= g_dialogNames.size()) return nullptr;
  return g_dialogNames[static_cast<size_t>(index)];
}

void FreeDialogNames(void) { ClearDialogNames(); }
