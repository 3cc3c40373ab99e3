/*
 * Writes a text as a PostScript listing with two page sides on each landscape sheet. The calls
 * have to come in the order prolog, sheet header, text, trailer: the prolog defines the macros
 * once, the header sets up the measures of a sheet, and the text writer opens further sides and
 * sheets as it fills them. The sheet and line counters are shared by these steps, so
 * PrintResetCounters has to run before a new listing. The system and login names shown on the
 * sheets are read once and kept.
 */
#include "browser/pslist.h"

#include "foundation/texthelp.h"

#include <cstdlib>
#include <sys/utsname.h>

namespace {

// Number of the sheet being written; at the trailer it is also the total.
int g_sheet = 1;
// Here it holds the number of the line being written and is raised before the next one, while the
// ASCII writer raises it right after use.
int g_line = 1;

struct Identity {
  bool read = false;
  std::string system = "unknown";
  std::string login = "unknown";
};
Identity &Ident() {
  static Identity identity;
  return identity;
}

// Marks the identity as read even when a lookup fails, so "unknown" is kept and not looked up
// again.
void ReadSystemIdentity() {
  Identity &id = Ident();
  id.read = true;
  struct utsname u;
  if (uname(&u) == 0)
    id.system = std::string(u.sysname) + " " + u.machine;
  else
    id.system = "unknown";
  const char *login = getenv("LOGNAME");
  id.login = login ? login : "unknown";
}

/* The date of the moment, ready for a PostScript string. */
std::string Date() { return PsEscape(GetDateString()); }

// Definitions that hold for the whole document. CourierBack is Courier with character 8 mapped to
// a blank glyph of width -600, the negative of Courier's own 600, so a backspace in the text steps
// back exactly one column and overstriking lines up.
const char *const kProlog[] = {
    "/$quondict 100 dict def",
    "$quondict begin",
    "",
    "%% General macros.",
    "/xdef {exch def} bind def",
    "/getfont {exch findfont exch scalefont} bind def",
    "",
    "%% Create Courier backspace font",
    "/backspacefont {",
    "  /Courier findfont dup length 3 add dict begin",
    "    {1 index dup /FID ne exch /XUID ne and {def} {pop pop} ifelse} forall",
    "    currentdict /UniqueID known {/UniqueID UniqueID 16#800000 xor def} if",
    "    /CharStrings CharStrings dup length 1 add dict copy def",
    "    CharStrings /backspace CharStrings /space get put",
    "    /Metrics 1 dict def",
    "    Metrics /backspace -600 put",
    "    /Encoding Encoding 256 array copy def",
    "    Encoding 8 /backspace put",
    "    currentdict",
    "  end",
    "  definefont pop",
    "} bind def",
    "",
    "%% FUNCTIONS",
    "%% fn: the document name, its width and a font it fits in",
    "/fn {",
    "  /filenm xdef",
    "  /filenmwidth filenm stringwidth pop def",
    "  filenmwidth fns gt",
    "    {/filenmfont filenmfontname fnfs fns mul filenmwidth div getfont def}",
    "    {/filenmfont sfnf def} ifelse",
    "} bind def",
    "%% hp: header band of the current page side with date, name and page",
    "/hp {",
    "  pnum cvs /pstr xdef",
    "  /hx x sd get def",
    "  /hy y sd get hs sub 1 add def",
    "  hx hy moveto",
    "  df setfont",
    "  gsave",
    "    newpath hx y sd get hs 2 div sub moveto pw 0 rlineto",
    "    hs setlinewidth 0.95 setgray stroke",
    "  grestore",
    "  hx dfs add hy hm add moveto d show",
    "  hx pw add dfs sub (Page ) stringwidth pop sub pstr stringwidth pop sub",
    "    hy hm add moveto (Page ) show pstr show",
    "  empty pnum copy pop",
    "  filenmfont setfont",
    "  hx dw add bm 2 mul add fns filenm stringwidth pop sub 2 div add",
    "    hy hm add moveto filenm show",
    "} bind def",
    "%% border: the frame of the current page side",
    "/border {",
    "  gsave 0.7 setlinewidth newpath",
    "    x sd get y sd get moveto pw 0 rlineto 0 ph neg rlineto pw neg 0 rlineto",
    "    closepath stroke",
    "  grestore",
    "  x sd get y sd get moveto",
    "} bind def",
    "%% hborder: the bottom line of the header band",
    "/hborder {",
    "  gsave 0.7 setlinewidth 0 hs neg rmoveto pw 0 rlineto stroke grestore",
    "} bind def",
    "%% sn: the sheet number, its last digit at (snx, sny)",
    "/sn {",
    "  df setfont pnum cvs",
    "  dup 0 1 index length 1 sub getinterval stringwidth pop",
    "  snx exch sub sny moveto show",
    "  empty pnum copy pop",
    "} bind def",
    "%% lgp: a text right-aligned at (lx, ly)",
    "/lgp {",
    "  df setfont dup stringwidth pop lx exch sub ly moveto show",
    "} bind def",
    "%% cd: the printing date",
    "/cd {",
    "  df setfont dx dy moveto (Printed: ) show td show",
    "} bind def",
    "%% fnf: the document name centred below the sheet",
    "/fnf {",
    "  df setfont fnx fny moveto filenm center show",
    "} bind def",
    "%% center: moves left by half the width of the text",
    "/center {",
    "  dup stringwidth pop 2 div neg 0 rmoveto",
    "} bind def",
    "%% s: one listing line",
    "/s {",
    "  show /y0 y0 bfs sub def x0 y0 moveto",
    "} bind def",
    "%% b: show, then bold",
    "/b {",
    "  show bdf setfont",
    "} bind def",
    "%% st: show, then standard",
    "/st {",
    "  show bf setfont",
    "} bind def",
    "",
    "/pnum 12 string def",
    "/empty 12 string def",
    "",
    "/CourierBack backspacefont",
    "/filenmfontname /Helvetica-Bold def",
    "/inch {72 mul} bind def",
    "",
    "/x0 0 def",
    "/y0 0 def",
    "/sh 11.64 inch def",
    "/sw 8.27 inch def",
    "/margin 1.4 inch def",
    "/rm margin 3 div def",
    "/lm margin 2 mul 3 div def",
    "/d () def",
};

// Measures set anew for each sheet, between pagesave and its restore. They use td and the fonts,
// so the prolog must come first. A side holds l = 69 lines of c = 89 columns at 6.8 points: its
// width is 89 * 4.08 + 2 * 4.76 = 372.64 points and its height 69 * 6.8 + 2 * 4.76 + 15.84 =
// 494.56. Changing l also means changing the line limit in WritePsText.
const char *const kSheet[] = {
    "/pagesave save def",
    "/twp true def",
    "/fnfs 11 def",
    "/dfs fnfs 0.8 mul def",
    "/df /Helvetica dfs getfont def",
    "/dw df setfont td stringwidth pop def",
    "/sfnf filenmfontname fnfs getfont def",
    "/hm fnfs 0.25 mul def",
    "/hs 0.22 inch def",
    "/bfs 6.8 def",
    "/bdf /Courier-Bold bfs getfont def",
    "/bm bfs 0.7 mul def",
    "/bf /CourierBack bfs getfont def",
    "/l 69 def",
    "/c 89 def",
    "/pw",
    "  bf setfont (0) stringwidth pop c mul",
    "  bm 2 mul add def",
    "/ph",
    "  bfs l mul",
    "  bm 2 mul add",
    "  hs add def",
    "/fns",
    "  pw",
    "  fnfs 4 mul dw add (Page 999) stringwidth pop add",
    "  sub def",
    "/tm margin twp {3} {2} ifelse div def",
    "/sd 0 def",
    "/y [",
    "  rm ph add bm add",
    "  rm ph add bm add",
    "] def",
    "/sny dfs dfs add def",
    "/snx sh tm dfs add sub def",
    "/dy sny def",
    "/dx tm dfs add def",
    "/x [",
    "  tm",
    "  tm 2 mul pw add",
    "] def",
    "/scx sh 2 div def",
    "/fny dy def",
    "/fnx scx def",
    "/ly fnfs 2 div y sd get add def",
    "/lx snx def",
};

// The lines are printed as data, not as a format, so their percent signs come out as they stand.
void WriteLines(FILE *f, const char *const *lines, size_t count) {
  for (size_t i = 0; i < count; i++) fprintf(f, "%s\n", lines[i]);
}

// The footer must be drawn before the restore, which discards the definitions it uses.
void WritePsSheetEnd(FILE *f, int sheet) {
  fprintf(f, "%d sn\nfnf\nlg lgp\npagesave restore\nshowpage\n", sheet);
}

}  // namespace

void PrintResetCounters(void) {
  g_sheet = 1;
  g_line = 1;
}
int PrintSheetCounter(void) { return g_sheet; }
// Answered by reference because WriteAsciiText counts its lines through it.
int &PrintLineCounter(void) { return g_line; }

// Parentheses delimit a PostScript string and the backslash escapes, so each gets a backslash in
// front: "f(x)" becomes "f\(x\)". NULL gives an empty string.
std::string PsEscape(const char *text) {
  std::string out;
  for (const char *c = text ? text : ""; *c; c++) {
    if (*c == '\\' || *c == '(' || *c == ')') out += '\\';
    out += *c;
  }
  return out;
}

void WritePsProlog(FILE *f) {
  if (!f) return;
  std::string date = Date();
  fprintf(f, "%%!PS-Adobe-3.0\n%%%%Creator: Quon 3.0, Release 2.0\n%%%%CreationDate: %s\n",
          date.c_str());
  fprintf(f,
          "%%%%Pages: (atend)\n%%%%DocumentFonts: Courier Courier-Bold Helvetica "
          "Helvetica-Bold\n%%%%EndComments\n");
  WriteLines(f, kProlog, sizeof kProlog / sizeof kProlog[0]);
  // Follows the macro lines because it belongs in the dictionary they open; kSheet later measures
  // this date to leave room for it in the header band.
  fprintf(f, "/td (%s) def\n", date.c_str());
  fprintf(f, "/lg (Printed by %s from %s) def\n", PsEscape(GetSystemName()).c_str(),
          PsEscape(GetLoginName()).c_str());
  fprintf(f, "%%%%EndProlog\n\n/docsave save def\n");
}

void WritePsSheetHeader(FILE *f, const char *document) {
  fprintf(f, "%%%%Page: %d %d\n", g_sheet, g_sheet);
  WriteLines(f, kSheet, sizeof kSheet / sizeof kSheet[0]);
  fprintf(f, "/d (%s) def\n", Date().c_str());
  // Has to follow the kSheet lines, since fn chooses the font of the name from measures defined
  // there.
  fprintf(f, "( %s ) fn\n", PsEscape(document).c_str());
  // Turns the sheet to landscape. The shift by the sheet width comes first, because the quarter
  // turn alone would put the drawing outside the paper.
  fprintf(f, "sw 0 translate\n90 rotate\n");
}

void WritePsPageHeader(FILE *f, int side) {
  // Two sides make a sheet, so side 2 of sheet 3 is page 2 * 2 + 2 = 6.
  fprintf(f, "%d hp\nborder\nhborder\n", 2 * (g_sheet - 1) + side);
  fprintf(f, "/x0 x %d get bm add def\n", side - 1);
  // Puts the first baseline one line below the header band. From there the 69th baseline ends up
  // 4.76 points, the margin bm, above the bottom of the frame.
  fprintf(f, "/y0 y %d get bm bfs add hs add sub def\n", side - 1);
  fprintf(f, "x0 y0 moveto\nbf setfont\n");
}

// Writes each line as one string followed by s, which shows it and moves down a line. The first
// sheet header must already be written, and the last sheet is left open for WritePsTrailer. A
// string is always open during the loop, so even an empty text prints one line, and a final
// newline adds an empty one.
void WritePsText(FILE *f, const char *text, const char *document, int numbers) {
  int side = 1, onSide = 1;
  WritePsPageHeader(f, side);
  if (numbers)
    fprintf(f, "( %d ", g_line);
  else
    fputs("( ", f);
  for (const char *c = text ? text : ""; *c; c++) {
    if (*c == '\\' || *c == '(' || *c == ')') {
      fputc('\\', f);
      fputc(*c, f);
    } else if (*c == '\n') {
      fputs(" ) s\n", f);
      if (onSide > 68) {
        // sd counts from 0, so the old side number is the index of the next side: 1 after the
        // first. After the second it becomes 2, but the next sheet header sets it back to 0 before
        // it is used.
        fprintf(f, "/sd %d def\n", side);
        if (side == 1) {
          side = 2;
        } else {
          // The old sheet is closed under its own number before the counter moves on to the next
          // header.
          WritePsSheetEnd(f, g_sheet);
          g_sheet++;
          WritePsSheetHeader(f, document);
          side = 1;
        }
        WritePsPageHeader(f, side);
        onSide = 1;
      } else {
        onSide++;
      }
      if (numbers)
        fprintf(f, "( %d ", ++g_line);
      else
        fputs("( ", f);
    } else {
      fputc(*c, f);
    }
  }
  fprintf(f, " ) s\n/sd %d def\n", side);
}

// Closes the sheet that WritePsText left open. The page total counts sheets, not sides, as the
// "%%Page:" lines do.
void WritePsTrailer(FILE *f) {
  WritePsSheetEnd(f, g_sheet);
  fprintf(f, "%%%%Trailer\n%%%%Pages: %d\ndocsave restore end\n", g_sheet);
}

// The pointer stays valid until ForgetSystemIdentity replaces the strings; the next call then
// reads them again.
const char *GetSystemName(void) {
  if (!Ident().read) ReadSystemIdentity();
  return Ident().system.c_str();
}
const char *GetLoginName(void) {
  if (!Ident().read) ReadSystemIdentity();
  return Ident().login.c_str();
}
void ForgetSystemIdentity(void) { Ident() = Identity(); }
