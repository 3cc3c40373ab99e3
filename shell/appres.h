/*
 * Application resources of class Quon: the resource table, the record it
 * fills and what the builder keeps of it after start-up. SizeValue is kept
 * as the window scale of foundation/windows.h (SetSizeValue, ScaleSize).
 *
 * Until start-up has kept the values read (KeepAppResources), every getter
 * answers the table's default.
 */
#ifndef QUON_SHELL_APPRES_H
#define QUON_SHELL_APPRES_H

#include "foundation/windows.h" /* SizeValue: SIZE_VALUE_*, SetSizeValue, ScaleSize */

#include <X11/Intrinsic.h>

/* The record filled from the resource table, fields in table order. The
   texts point into the toolkit's resource data and are not owned. */
struct AppResources {
  XFontStruct *font;
  String userdrawingfont;
  String RubberColor;
  String EntryColor;
  Dimension SizeValue;
  Dimension Language;
  String Company;
  Boolean ColorToolbox;
  Boolean ShowKelmo;
  String Intro;
  Boolean ShowTable;
  Dimension QuonBackground;
  String HelpBrowser;
  String RgbPath;
  String PrinterName;
  Boolean ShowXsNum;
  Boolean UseFvwm;
  Boolean ShowObsoletWidgets;
  Boolean AppExist;
  Dimension TbXOffset;
  Dimension TbYOffset;
};

/* Intro modes chosen by the Intro resource. */
enum { INTRO_COLOR = 1, INTRO_NO_COLOR = 2, INTRO_TEXT = 3 };

/* Reads the 21 application resources for the widget (the top-level shell of
   class Quon) into the record; no fallback resources, every default comes
   from the table. Texts that cannot be converted get the toolkit's warning
   and the default. */
void ReadAppResources(Widget toplevel, AppResources *res);

/* Keeps what outlives start-up: copies of RubberColor, EntryColor, Company,
   HelpBrowser, RgbPath and PrinterName, the numbers SizeValue,
   QuonBackground, TbXOffset and TbYOffset and the six flags. Copies kept
   before are freed. SizeValue is kept as given; see CheckSizeValue. */
void KeepAppResources(const AppResources *res);

/* Frees the kept texts; every getter answers its default again. */
void FreeAppResources(void);

/* The range rule of start-up: 0 or above 50 becomes 14. Answers 1 when the
   value was replaced (the caller warns), else 0. */
int CheckSizeValue(AppResources *res);

/* Intro mode of an Intro text: "Color" 1, "NoColor" 2 (case-sensitive),
   anything else (also none or "") 3. */
int GetIntroMode(const char *intro);

/* Catalogue language index of a Language value (Language - 1): 1 English
   gives 0, 2 German gives 1; 0 gives -1, which the catalogue ignores. */
int GetLanguageIndex(const AppResources *res);

/* Kept texts: the builder's copies, not freed by callers. */
const char *GetRubberColor(void);
const char *GetEntryColor(void);
const char *GetCompany(void);
const char *GetHelpBrowser(void);
const char *GetRgbPath(void);
const char *GetPrinterName(void);

/* Kept flags, 0 or 1. */
int GetColorToolbox(void);
int GetShowKelmo(void);
int GetShowTable(void);
int GetShowXsNum(void);
int GetUseFvwm(void);
int GetShowObsoletWidgets(void);

/* Kept numbers. */
unsigned GetQuonBackground(void);
unsigned GetTbXOffset(void);
unsigned GetTbYOffset(void);

/* The constants 5 and 23 (not TbXOffset/TbYOffset): part of the gap at
   which a toolbox never placed before goes beside the preview. A toolbox
   placed before reopens at its frame's stored place, which needs no
   offset (WindowFramePosition). */
int GetWmOffsetX(void);
int GetWmOffsetY(void);

#endif
