/*
 * Reads the program's X resources into a caller's AppResources and keeps the part needed later in
 * one file-wide record, which the getters answer from. At start-up the path runs from
 * ReadAppResources over the checks on the filled struct to KeepAppResources. Before that, and
 * again after FreeAppResources, the getters give built-in defaults equal to those of the resource
 * table. The size value is the exception: it is handed to SetSizeValue instead of being stored
 * here.
 */
#include "shell/appres.h"

#include "foundation/dbg.h"
#include <X11/StringDefs.h>
#include <cstddef>
#include <cstring>
#include <initializer_list>

namespace {

// Size and offset come from the field itself, so an entry follows a change of the struct's layout;
// sizeof does not evaluate the null pointer. Defaults are given as strings, which Xt converts to
// the entry's type. The casts are there because XtResource takes non-const strings.
#define RES(name, cls, rtype, field, deflt)                                              \
  {const_cast<char *>(name), const_cast<char *>(cls), const_cast<char *>(rtype),         \
   sizeof(static_cast<AppResources *>(nullptr)->field),                                  \
   static_cast<Cardinal>(offsetof(AppResources, field)), const_cast<char *>(XtRString), \
   const_cast<char *>(deflt)}

// A default changed here must also be changed in Kept or in the getter's fallback; TbYOffset, for
// instance, is "23" here and 23 there.
XtResource g_table[] = {
    RES("font", "Font", XtRFontStruct, font, "Fixed"),
    RES("userdrawingfont", "Userdrawingfont", XtRString, userdrawingfont, "6x10"),
    RES("RubberColor", "RubberColor", XtRString, RubberColor, "white"),
    RES("EntryColor", "EntryColor", XtRString, EntryColor, "cyan"),
    RES("SizeValue", "SizeValue", XtRDimension, SizeValue, "14"),
    RES("Language", "Language", XtRDimension, Language, "2"),
    RES("Company", "Company", XtRString, Company, "Unknown"),
    RES("ColorToolbox", "ColorToolbox", XtRBoolean, ColorToolbox, "True"),
    RES("ShowKelmo", "ShowKelmo", XtRBoolean, ShowKelmo, "False"),
    RES("Intro", "Intro", XtRString, Intro, "Color"),
    RES("ShowTable", "ShowTable", XtRBoolean, ShowTable, "True"),
    RES("QuonBackground", "QuonBackground", XtRDimension, QuonBackground, "1"),
    RES("HelpBrowser", "HelpBrowser", XtRString, HelpBrowser, "Intern"),
    RES("RgbPath", "RgbPath", XtRString, RgbPath, "/usr/lib/X11/rgb.txt"),
    RES("PrinterName", "PrinterName", XtRString, PrinterName, ""),
    RES("ShowXsNum", "ShowXsNum", XtRBoolean, ShowXsNum, "False"),
    RES("UseFvwm", "UseFvwm", XtRBoolean, UseFvwm, "False"),
    RES("ShowObsoletWidgets", "ShowObsoletWidgets", XtRBoolean, ShowObsoletWidgets, "False"),
    RES("AppExist", "AppExist", XtRBoolean, AppExist, "False"),
    RES("TbXOffset", "TbXOffset", XtRDimension, TbXOffset, "4"),
    RES("TbYOffset", "TbYOffset", XtRDimension, TbYOffset, "23"),
};
#undef RES

/* What the builder keeps; the defaults hold until start-up keeps its values. */
struct Kept {
  // Null means that nothing is kept, and the getter then falls back to its own default.
  char *RubberColor = nullptr;
  char *EntryColor = nullptr;
  char *Company = nullptr;
  char *HelpBrowser = nullptr;
  char *RgbPath = nullptr;
  char *PrinterName = nullptr;
  unsigned QuonBackground = 1;
  unsigned TbXOffset = 4;
  unsigned TbYOffset = 23;
  bool ColorToolbox = true;
  bool ShowKelmo = false;
  bool ShowTable = true;
  bool ShowXsNum = false;
  bool UseFvwm = false;
  bool ShowObsoletWidgets = false;
};
Kept g_kept;

const char *Or(const char *kept, const char *deflt) { return kept ? kept : deflt; }

}  // namespace

// Values come from the resource database or else from the table's defaults, as the argument list
// passed is empty.
void ReadAppResources(Widget toplevel, AppResources *res) {
  memset(res, 0, sizeof *res);
  XtGetApplicationResources(toplevel, res, g_table, XtNumber(g_table), nullptr, 0);
}

// The fonts, Language, Intro and AppExist are not kept; whoever needs them has to take them from
// the struct.
void KeepAppResources(const AppResources *res) {
  DBG_REPLACE(&g_kept.RubberColor, res->RubberColor);
  DBG_REPLACE(&g_kept.EntryColor, res->EntryColor);
  DBG_REPLACE(&g_kept.Company, res->Company);
  DBG_REPLACE(&g_kept.HelpBrowser, res->HelpBrowser);
  DBG_REPLACE(&g_kept.RgbPath, res->RgbPath);
  DBG_REPLACE(&g_kept.PrinterName, res->PrinterName);
  SetSizeValue(res->SizeValue);
  g_kept.QuonBackground = res->QuonBackground;
  g_kept.TbXOffset = res->TbXOffset;
  g_kept.TbYOffset = res->TbYOffset;
  g_kept.ColorToolbox = res->ColorToolbox;
  g_kept.ShowKelmo = res->ShowKelmo;
  g_kept.ShowTable = res->ShowTable;
  g_kept.ShowXsNum = res->ShowXsNum;
  g_kept.UseFvwm = res->UseFvwm;
  g_kept.ShowObsoletWidgets = res->ShowObsoletWidgets;
}

void FreeAppResources(void) {
  for (char **slot : {&g_kept.RubberColor, &g_kept.EntryColor, &g_kept.Company,
                      &g_kept.HelpBrowser, &g_kept.RgbPath, &g_kept.PrinterName}) {
    DbgFree(*slot, __FILE__, __LINE__);
    *slot = nullptr;
  }
  // Comes after the loop, because overwriting the record first would lose the pointers still to be
  // freed.
  g_kept = Kept();
  SetSizeValue(SIZE_VALUE_DEFAULT);
}

// Accepts 1 to SIZE_VALUE_MAX and answers 0; any other size is replaced by the default in the
// struct, with answer 1. It has to run before KeepAppResources, which passes the size on
// unchecked.
int CheckSizeValue(AppResources *res) {
  if (res->SizeValue != 0 && res->SizeValue <= SIZE_VALUE_MAX) return 0;
  res->SizeValue = SIZE_VALUE_DEFAULT;
  return 1;
}

// The comparison is exact, so "color" in lower case gives the text intro, as null does.
int GetIntroMode(const char *intro) {
  if (intro && strcmp(intro, "Color") == 0) return INTRO_COLOR;
  if (intro && strcmp(intro, "NoColor") == 0) return INTRO_NO_COLOR;
  return INTRO_TEXT;
}

// Turns the resource, counted from 1, into an index from 0: the default of 2 gives 1.
int GetLanguageIndex(const AppResources *res) { return static_cast<int>(res->Language) - 1; }

const char *GetRubberColor(void) { return Or(g_kept.RubberColor, "white"); }
const char *GetEntryColor(void) { return Or(g_kept.EntryColor, "cyan"); }
const char *GetCompany(void) { return Or(g_kept.Company, "Unknown"); }
const char *GetHelpBrowser(void) { return Or(g_kept.HelpBrowser, "Intern"); }
const char *GetRgbPath(void) { return Or(g_kept.RgbPath, "/usr/lib/X11/rgb.txt"); }
const char *GetPrinterName(void) { return Or(g_kept.PrinterName, ""); }

int GetColorToolbox(void) { return g_kept.ColorToolbox ? 1 : 0; }
int GetShowKelmo(void) { return g_kept.ShowKelmo ? 1 : 0; }
int GetShowTable(void) { return g_kept.ShowTable ? 1 : 0; }
int GetShowXsNum(void) { return g_kept.ShowXsNum ? 1 : 0; }
int GetUseFvwm(void) { return g_kept.UseFvwm ? 1 : 0; }
int GetShowObsoletWidgets(void) { return g_kept.ShowObsoletWidgets ? 1 : 0; }

unsigned GetQuonBackground(void) { return g_kept.QuonBackground; }
unsigned GetTbXOffset(void) { return g_kept.TbXOffset; }
unsigned GetTbYOffset(void) { return g_kept.TbYOffset; }

// Fixed numbers, which no resource changes, unlike the Tb offsets above.
int GetWmOffsetX(void) { return 5; }
int GetWmOffsetY(void) { return 23; }
