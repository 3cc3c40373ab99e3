// quon_dump FILE: prints a project file as readable text: the project with
// its options and functions, then each dialog with its menus, containers,
// widgets (type code, identifier, resource name, geometry, attachments, a
// table's size and cells), resources, event handlers and callbacks. For
// tests and reviews; a file that does not load gives a message on standard
// error and status 1.
#include "foundation/dbg.h"
#include "model/delete.h"
#include "model/panes.h"
#include "model/saveload.h"
#include "shell/typehost.h"
#include "types/table.h"

#include <Xm/XQuon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// A text in double quotes, with C escapes; (none) for a null text.
std::string Q(const char *s) {
  // A null text comes out without quotes, so it stays distinct from an empty text, which gives "",
  // and from a text that really reads (none), which is quoted.
  if (!s) return "(none)";
  std::string out = "\"";
  // Read as unsigned so that a byte above 0x7f stays positive: 0xe9 gives \xe9, where a negative
  // char would be widened by the %02x format to ffffffe9 and cut off by the small buffer.
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(s); *p; ++p) {
    switch (*p) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      default:
        // Control bytes and everything beyond ASCII become four characters, so a quoted text stays
        // on one line and the dump stays plain ASCII whatever encoding the project uses.
        if (*p < 0x20 || *p >= 0x7f) {
          char buf[8];
          snprintf(buf, sizeof buf, "\\x%02x", *p);
          out += buf;
        } else {
          out += static_cast<char>(*p);
        }
    }
  }
  return out + "\"";
}

bool Set(const char *s) { return s && *s; }

std::string Pad(int depth) { return std::string(2 * depth, ' '); }

// A line "key: value" for a set text.
void Text(int depth, const char *key, const char *value) {
  // Null and empty texts both leave no line at all; a reader of the dump cannot tell them apart
  // here.
  if (Set(value)) printf("%s%s: %s\n", Pad(depth).c_str(), key, Q(value).c_str());
}

// The option words in file order.
const char *kOptionNames[PRJ_OPTION_COUNT] = {
    "ILan",       "UseLXquon",  "Lan",          "FF",         "Debug",
    "GenLan",     "GenMain",    "MaSt",         "SimpleB",    "TBOpen",
    "USeG",       "Refr",       "EdWC",         "GenXm",      "GenZelv",
    "GenMath",    "GenXpm",     "HtmlIndex",    "HtmlCont",   "GenResLink",
    "FirstTime",  "SaveTime",   "AutoSaveOn",   "AutoSaveLocked", "UseFvwmWorkaround",
    "AutoHtml",   "GenOneHtmlFile", "ScaleFactor", "FreeLabelStrings"};

// Indexed by the position in a widget's Att array, so the order here has to match it.
const char *kSides[4] = {"left", "right", "top", "bottom"};

// Indexed by a resource's Location, 0 to 4; the range check in OneWidget has to grow with this
// list.
const char *kLocations[] = {"not set", "code", "file", "fallback", "file and fallback"};

void Callbacks(int depth, const CbRec *cb) {
  for (; cb; cb = cb->Next) {
    printf("%scallback %s", Pad(depth).c_str(), Q(cb->Name).c_str());
    if (Set(cb->CbTyp)) printf(" on %s", cb->CbTyp);
    if (Set(cb->Type)) printf(" (%s)", cb->Type);
    if (Set(cb->Data)) printf(" data %s", Q(cb->Data).c_str());
    if (cb->ExternCb) printf(" extern");
    if (cb->Generate) printf(" generate");
    printf("\n");
    Text(depth + 1, "code", cb->Code);
    Text(depth + 1, "doc", cb->Doku);
  }
}

// Declared ahead because the two functions call each other: Widgets walks the siblings along Next,
// and OneWidget hands its children back to Widgets one level deeper.
void OneWidget(int depth, const WidRec *w, const char *what);

void Widgets(int depth, const WidRec *w, const char *what) {
  for (; w; w = w->Next) OneWidget(depth, w, what);
}

void OneWidget(int depth, const WidRec *w, const char *what) {
  std::string pad = Pad(depth);
  printf("%s%s %d %s", pad.c_str(), what, w->Typ, Q(w->ID).c_str());
  // The resource name appears only where it differs from the identifier. The null test on ID has
  // to come first, since strcmp may not be given a null pointer.
  if (Set(w->ResName) && (!w->ID || strcmp(w->ResName, w->ID) != 0))
    printf(" resource %s", Q(w->ResName).c_str());
  printf(" at %d,%d to %d,%d", w->Left, w->Top, w->Right, w->Bottom);
  // One nonzero value is enough to print both: a frame of 2 without a shadow gives "frame 2 shadow
  // 0".
  if (w->FrameW || w->ShadowW) printf(" frame %u shadow %d", w->FrameW, w->ShadowW);
  if (w->Active) printf(" active");
  if (w->GlobVar) printf(" global");
  printf("\n");
  Text(depth + 1, "quick help", w->Qhelp_name);
  Text(depth + 1, "hypertext object", w->Hyper_object);
  Text(depth + 1, "hypertext file", w->Hyper_file);
  if (Set(w->BgPixmap))
    printf("%s  background pixmap: %s%s\n", pad.c_str(), Q(w->BgPixmap).c_str(),
           w->IncPix ? " (compiled in)" : "");
  // What a Data word holds depends on the widget type, so it is taken as a text pointer only after
  // the type has been tested.
  if (w->Typ == WT_FRAME)
    Text(depth + 1, "label", reinterpret_cast<const char *>(w->Data[FRAME_LABEL_WORD]));
  if (w->Typ == WT_TABLE) {
    printf("%s  table %d x %d indicator %d shadow %d\n", pad.c_str(),
           PayloadInt(w, TABLE_ROWS_WORD), PayloadInt(w, TABLE_COLUMNS_WORD),
           PayloadInt(w, TABLE_INDI_WORD), PayloadInt(w, TABLE_SHAD_WORD));
    for (XsCellDataList c = TableCells(w); c; c = c->next) {
      // The text fetched for a cell belongs to this loop and is freed once it is printed. A cell
      // without text leaves the pointer null, which prints as (none) and which free accepts.
      char *text = c->text ? QStringGetText(c->text) : nullptr;
      printf("%s    cell %d,%d %s\n", pad.c_str(), c->row, c->column, Q(text).c_str());
      free(text);
    }
  }
  for (int side = 0; side < 4; side++) {
    const AttRec *a = w->Att[side];
    if (!a) continue;
    printf("%s  attach %s: type %d offset %d position %d", pad.c_str(), kSides[side], a->Type,
           a->Offset, a->Position);
    if (Set(a->WidId)) printf(" to %s", Q(a->WidId).c_str());
    printf("\n");
  }
  for (const ResRec *r = w->Resources; r; r = r->Next) {
    // A Location outside 0 to 4 is shown as entry 0 to keep the index inside kLocations, so "not
    // set" can also stand for a value such as 7.
    int loc = r->Location >= 0 && r->Location <= 4 ? r->Location : 0;
    printf("%s  resource %s%s (%s, type %d, in %s) = %s\n", pad.c_str(),
           r->Prefix ? r->Prefix : "", r->Name ? r->Name : "(none)",
           r->Class ? r->Class : "(none)", r->Type, kLocations[loc], Q(r->Value).c_str());
  }
  for (const EvRec *e = w->Events; e; e = e->Next) {
    printf("%s  event handler %s mask %s", pad.c_str(), Q(e->Name).c_str(), Q(e->Mask).c_str());
    if (Set(e->Data)) printf(" data %s", Q(e->Data).c_str());
    if (e->CTD) printf(" continue");
    printf("\n");
  }
  Callbacks(depth + 1, w->Callbacks);
  Widgets(depth + 1, w->Children, "child");
}

void Container(int depth, CtRec *ct) {
  std::string pad = Pad(depth);
  printf("%scontainer%s\n", pad.c_str(), ct->ShowFrame ? " with frame" : "");
  if (ct->Self) OneWidget(depth + 1, ct->Self, "self");
  if (ct->Frame) OneWidget(depth + 1, ct->Frame, "frame");
  if (ct->Self && ct->Self->Typ == WT_PANED) {
    printf("%s  pane order:", pad.c_str());
    // The array ends with a null pointer. Without an array the line still appears, with no names
    // after the colon.
    if (WidRec **order = GetPaneOrder(ct->Self))
      for (int i = 0; order[i]; i++) printf(" %s", Q(order[i]->ID).c_str());
    printf("\n");
  }
  Widgets(depth + 1, ct->Widgets, "widget");
  // Nested containers follow the container's own widgets, each printed by the same function one
  // level deeper, so the indentation shows the nesting.
  for (CtRec *sub = ct->Subs; sub; sub = sub->Next) Container(depth + 1, sub);
}

void Menu(int depth, const char *what, const MenuRec *m) {
  // A dialog may lack either menu; the test here lets Dialog call this for both without checking.
  if (!m) return;
  printf("%s%s %s\n", Pad(depth).c_str(), what, Q(m->ID).c_str());
  Widgets(depth + 1, m->Items, "item");
}

void Dialog(DlgRec *d) {
  printf("dialog %s title %s\n", Q(d->Name).c_str(), Q(d->Title).c_str());
  printf("  at %u,%u size %u x %u, toolbox at %u,%u size %u x %u%s\n", d->X, d->Y, d->Width,
         d->Height, d->TBX, d->TBY, d->TBWidth, d->TBHeight, d->TBVisible ? " shown" : "");
  printf("  type %d mod %d resize %d main %d stat %d toplevel %d defpos %d resd %d unit %d"
         " noshell %d linked %d\n",
         d->Typ, d->Mod, d->Resize, d->Main, d->Stat, d->Topl, d->DefPos, d->ResD, d->Unit,
         d->NoShell, d->Linked);
  Text(1, "parent", d->Par);
  Text(1, "init", d->Init);
  Text(1, "finit", d->Finit);
  Text(1, "doc", d->Doku);
  Text(1, "help object", d->HObj);
  Text(1, "help file", d->HFile);
  if (d->Dc) {
    printf("  box at %u,%u size %u x %u\n", d->Dc->x, d->Dc->y, d->Dc->width, d->Dc->height);
    // Empty labels are skipped but keep their index, so the number printed is the place in the
    // array and not a running count.
    if (d->Dc->Labels)
      for (int i = 0; i < FSB_LABEL_COUNT; i++)
        if (Set(d->Dc->Labels[i])) printf("  label %d: %s\n", i, Q(d->Dc->Labels[i]).c_str());
  }
  Menu(1, "menu bar", d->MenuBar);
  Menu(1, "popup menu", d->Popup);
  for (CtRec *ct = d->Containers; ct; ct = ct->Next) Container(1, ct);
}

void Project(const PrjRec *p) {
  printf("project %s resource class %s\n", Q(p->ProName).c_str(), Q(p->ProResName).c_str());
  Text(1, "designer", p->Designer);
  Text(1, "version", p->ProVersion);
  Text(1, "date", p->ProDate);
  Text(1, "install directory", p->InstallDir);
  Text(1, "doc", p->Docu);
  Text(1, "header", p->Header);
  Text(1, "help object", p->HObj);
  Text(1, "help file", p->HFile);
  Text(1, "resource file text", p->ResCont);
  Text(1, "fallback text", p->FbCont);
  if (p->Options) {
    // The options are read as a run of 32-bit words starting at ILan. The fields must therefore
    // lie in the order of kOptionNames; one inserted or moved in only one of the two places would
    // put values under the wrong names.
    const int32_t *words = &p->Options->ILan;
    // Six options go on a line: indexes 0, 6, 12 open one with "options:", while 5, 11 and the
    // last index close it.
    for (int i = 0; i < PRJ_OPTION_COUNT; i++)
      printf("%s%s=%d%s", i % 6 == 0 ? "  options: " : "", kOptionNames[i], words[i],
             i % 6 == 5 || i == PRJ_OPTION_COUNT - 1 ? "\n" : " ");
  }
  // Code, documentation and the event handler flag are parallel arrays under one index. Any of
  // them may be null, in which case its part is left out.
  for (int i = 0; i < p->FuncCount; i++) {
    printf("  function %d%s\n", i, p->Func_IE && p->Func_IE[i] ? " (event handler)" : "");
    Text(2, "code", p->FuncCode ? p->FuncCode[i] : nullptr);
    Text(2, "doc", p->FuncDoku ? p->FuncDoku[i] : nullptr);
  }
  // The fonts are an array closed by an entry whose Font is null, unlike the linked projects
  // below, which are chained through Next.
  if (p->Fonts)
    for (const FontAliasRec *f = p->Fonts; f->Font; ++f)
      printf("  font %s alias %s\n", Q(f->Font).c_str(), Q(f->Alias).c_str());
  for (const LinkPrjRec *l = p->Links; l; l = l->Next) {
    printf("  linked project %s:", Q(l->Path).c_str());
    for (int i = 0; i < l->DlgCount; i++) printf(" %s", Q(l->DlgNames[i]).c_str());
    printf("\n");
  }
}

// Words for the load statuses other than LOAD_READ; main prints the number beside them, so an
// unlisted status can still be identified.
const char *Reason(int status) {
  switch (status) {
    case LOAD_NO_RECORD: return "a record is missing";
    case LOAD_BAD_FILE: return "not a project file, or its reading ended with an error";
    case LOAD_OLD_LAYOUT: return "older text layout";
    case LOAD_CANNOT_OPEN: return "cannot be opened";
    case LOAD_LOCKED: return "locked by another process";
    default: return "unknown failure";
  }
}

}  // namespace

int main(int argc, char **argv) {
  InstallBuilderHost();
  if (argc != 2) {
    fprintf(stderr, "usage: quon_dump project-file\n");
    // Status 2 marks a wrong call, apart from the 1 given for a project that does not load.
    return 2;
  }
  // The loader reports on standard output; the dump alone goes there.
  fflush(stdout);
  // Keeps the real standard output in a spare descriptor while descriptor 1 points to standard
  // error. Output buffered earlier was flushed first, or it would have gone to standard error too.
  int out = dup(1);
  dup2(2, 1);
  PrjRec *prj = DBG_NEW(PrjRec);
  int status = LoadProject(argv[1], nullptr, prj, LOAD_ALL, 1);
  // The loader's messages may still sit in the stdio buffer; they must leave before descriptor 1
  // is switched back, or they would turn up at the head of the dump.
  fflush(stdout);
  dup2(out, 1);
  close(out);
  // Any status but LOAD_READ ends here before the dump starts, so a failed load prints no partial
  // project. The record was allocated before loading and is discarded on this path as well.
  if (status != LOAD_READ) {
    fprintf(stderr, "quon_dump: %s: cannot load the project (status %d: %s)\n", argv[1], status,
            Reason(status));
    DiscardProject(prj);
    return 1;
  }
  Project(prj);
  // The dump only reads the records, so the project has to stay alive until the last dialog is
  // printed.
  for (DlgRec *d = prj->Dialogs; d; d = d->Next) Dialog(d);
  DiscardProject(prj);
  return 0;
}
