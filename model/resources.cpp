/*
 * Keeps a widget's settings as a linked list with one record per name, and turns those records
 * into toolkit arguments or generated text. SetResource and RemoveResource own the records once
 * they are linked, and the other functions walk the list from its newest record. For the live
 * preview, SetResourceArgs converts each setting through ResourceToArg, and FreeResourceArgs later
 * releases what those conversions allocated. For generated output, a setting's Location decides
 * which of the three writers emits it, and its text is escaped for the syntax it lands in. The
 * number in Type selects both the conversion and the form of the generated statement.
 */
#include "model/resources.h"

#include "foundation/dbg.h"
#include "foundation/windows.h"
#include "model/codewriter.h"
#include "model/fonttable.h"
#include "model/project.h"
#include "model/rescatalog.h"
#include "model/resname.h"
#include "model/visitors.h"
#include "types/classmessage.h"

#include <Xm/Xm.h>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

/* A byte as a three-digit octal escape, which C and Xrm both read. */
void AppendOctal(std::string &out, unsigned char c) {
  // Three digits are written every time because an octal escape takes at most three: byte 1
  // followed by the character 2 becomes \0012, which reads back as byte 1 and then 2. A shorter
  // \12 would read as one byte.
  char oct[8];
  snprintf(oct, sizeof oct, "\\%03o", c);
  out += oct;
}

}  // namespace

std::string CStringLiteralText(const char *text) {
  std::string out;
  for (const unsigned char *s = reinterpret_cast<const unsigned char *>(text ? text : ""); *s; s++) {
    switch (*s) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      default:
        // A tab may stand as it is inside a C literal. Bytes from 0x80 up also pass through
        // unchanged, so UTF-8 text stays readable in the output.
        if (*s < 0x20 && *s != '\t') {
          AppendOctal(out, *s);
        } else {
          out += static_cast<char>(*s);
        }
    }
  }
  return out;
}

std::string XrmValueText(const char *text) {
  std::string out;
  const unsigned char *start = reinterpret_cast<const unsigned char *>(text ? text : "");
  for (const unsigned char *s = start; *s; s++) {
    // The backslash has to be doubled, or text such as \n typed by the user would read back as a
    // line break.
    if (*s == '\\') {
      out += "\\\\";
    } else if (*s == '\n') {
      out += "\\n";
    } else if (*s < 0x20 || *s == 0x7f || ((*s == ' ' || *s == '\t') && s == start)) {
      /* Control bytes, and blank space that the reader would drop at the
         start of the value. */
      AppendOctal(out, *s);
    } else {
      out += static_cast<char>(*s);
    }
  }
  return out;
}

namespace {

// These are values of a widget's Typ. The same numbers appear as resource types in the switches
// below, where they have nothing to do with menus.
constexpr int kMenuButton = 22, kMenuToggle = 27;

const char *S(const char *s) { return s ? s : ""; }
bool Empty(const char *s) { return !s || !*s; }
// Null equals nothing, not even another null, so records without a name never match each other.
bool Same(const char *a, const char *b) { return a && b && strcmp(a, b) == 0; }

// The array's room is not checked here: the caller must provide two free places for each setting,
// as a font setting can add both a label and a font list.
void AddArg(ArgList args, Cardinal *count, const char *name, XtArgVal value) {
  XtSetArg(args[*count], const_cast<char *>(name), value);
  (*count)++;
}

/* Converts the text with the toolkit's converter into dest (size bytes). */
bool Convert(const char *text, const char *toType, void *dest, unsigned size) {
  // The converters need a widget for their display and context, so before the main window exists
  // every conversion is refused.
  Widget main = GetMainWindow();
  if (!main || !text) return false;
  XrmValue from, to;
  from.size = static_cast<unsigned>(strlen(text) + 1);
  from.addr = const_cast<char *>(text);
  to.size = size;
  to.addr = static_cast<XPointer>(dest);
  // The size is compared as well, so that a converter whose result is not as wide as the
  // destination counts as a failure.
  return XtConvertAndStore(main, XtRString, &from, toType, &to) && to.size == size;
}

// T must be the exact type the converter stores, for instance the two-byte Dimension for
// XtRDimension. Only after the conversion is it widened to XtArgVal, so no stray bytes reach the
// argument.
template <class T>
bool ConvertTo(const char *text, const char *toType, XtArgVal *out) {
  T value{};
  if (!Convert(text, toType, &value, sizeof value)) return false;
  *out = static_cast<XtArgVal>(value);
  return true;
}

/* Font-list setting: refused without a tag, an unloadable font or a type
   without label resource. */
int FontListToArg(ResRec *res, WidRec *w, ArgList args, Cardinal *count) {
  char *tag = GetFontTag(GetCurrentProject(), res->Value);
  Widget main = GetMainWindow();
  if (!tag || !main) return 0;
  XmFontListEntry entry = XmFontListEntryLoad(XtDisplay(main), res->Value, XmFONT_IS_FONT, tag);
  if (!entry) {
    XtWarning("Unable to load Fontlist entry");
    return 0;
  }
  // The list keeps its own copy of the entry, so the entry is freed at once.
  XmFontList list = XmFontListAppendEntry(nullptr, entry);
  XmFontListEntryFree(&entry);
  MsgGuard msg;
  // The widget's class names its label resource and gives the text. The label has to be rebuilt
  // with the font's tag, because a compound string is drawn in the list's font only where the tags
  // agree.
  int ok = ClassMessage(MSG_GET_LABEL_RESOURCE, nullptr, w, msg.get());
  if (ok && args && count) {
    if (!Empty(msg->resValue) && msg->resName)
      AddArg(args, count, msg->resName,
             reinterpret_cast<XtArgVal>(XmStringCreateLtoR(const_cast<char *>(msg->resValue), tag)));
    AddArg(args, count, "fontList", reinterpret_cast<XtArgVal>(list));
  } else {
    // Reached on a refusal and also on a mere check without an array. Nobody takes the list then,
    // so it is freed here.
    XmFontListFree(list);
  }
  return ok ? 1 : 0;
}

/* ---- generated text ---- */

/* The text as it stands inside a C string literal. */
std::string CEscape(const char *text) { return CStringLiteralText(text); }

/* The text with its line breaks taken out (a resource-file value). */
std::string OneLine(const char *text) {
  std::string out;
  for (const char *s = S(text); *s; s++)
    if (*s != '\n' && *s != '\r') out += *s;
  return out;
}

bool IsIdentifier(const char *s) {
  // An empty string fails on its terminator. The casts keep bytes above 0x7f from reaching the
  // ctype functions as negative numbers.
  if (!s || !(isalpha(static_cast<unsigned char>(*s)) || *s == '_')) return false;
  for (s++; *s; s++)
    if (!(isalnum(static_cast<unsigned char>(*s)) || *s == '_')) return false;
  return true;
}

bool IsNumber(const char *s) {
  if (!s) return false;
  if (*s == '-' || *s == '+') s++;
  // The third character must exist, so a bare 0x falls through to the decimal loop and is refused
  // at the x.
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && s[2]) {
    for (s += 2; *s; s++)
      if (!isxdigit(static_cast<unsigned char>(*s))) return false;
    return true;
  }
  bool digits = false, point = false;
  for (; *s; s++) {
    if (isdigit(static_cast<unsigned char>(*s))) digits = true;
    else if (*s == '.' && !point) point = true;
    else return false;
  }
  // At least one digit is required: -.5 and 3. pass, while a lone sign or point does not. An
  // exponent such as 1e5 is refused in the loop.
  return digits;
}

bool InValues(char **values, int count, const char *value) {
  for (int i = 0; values && i < count; i++)
    if (Same(values[i], value)) return true;
  return false;
}

/* A value that stands as a C expression: an identifier, a number, or one
   the catalogue offers for the resource or its type. */
bool IsSafeExpression(const ResRec *res) {
  const char *v = res->Value;
  if (IsIdentifier(v) || IsNumber(v)) return true;
  // The catalogue entry for this very resource is asked first, then the list for its type. These
  // lists are the only way for a value that is neither an identifier nor a number to be written
  // unquoted.
  if (ResCatEntry *e = FindResourceEntry(res->Name, res->Class))
    if (InValues(e->Values, e->ValueCount, v)) return true;
  if (ResTypeEntry *t = FindResourceType(res->Type))
    if (InValues(t->Values, t->ValueCount, v)) return true;
  return false;
}

void Refuse(const ResRec *res, const char *why) {
  std::string text = std::string("Resource ") + S(res->Name) + ": " + why + "; not generated";
  XtWarning(text.c_str());
}

/* Writes one setting of location 1; false ends the widget's resource code. */
bool WriteSetting(FILE *out, WidRec *w, ResRec *r) {
  std::string name = std::string(S(r->Prefix)) + S(r->Name);
  // Prefix and name are written bare into the C source, so they are checked joined: a prefix XmN
  // and a name width give XmNwidth. A refusal returns true, so only this setting is skipped.
  if (!IsIdentifier(name.c_str())) {
    Refuse(r, "the resource name is not an identifier");
    return true;
  }
  const char *p = S(r->Prefix), *n = S(r->Name), *v = S(r->Value);
  switch (r->Type) {
    case 1:
      WriteCode(out, "  XtSetArg(args[n], %s%s, QStringCreate(\"%s\")); n++;\n", p, n,
                CEscape(v).c_str());
      break;
    case 2:
    case 13:
      WriteCode(out, "  XtSetArg(args[n], %s%s, \"%s\"); n++;\n", p, n, CEscape(v).c_str());
      break;
    case 3: case 5: case 11: case 14: case 17: case 18: case 19: case 21: case 25:
    case 29: case 31: case 32: case 37: case 43: case 44: case 48:
      // These values become C expressions without quotes, so free text here could break the
      // generated source or change its meaning.
      if (!IsSafeExpression(r)) {
        Refuse(r, "the value is not an identifier, a number or an allowed value");
        break;
      }
      WriteCode(out, "  XtSetArg(args[n], %s%s, %s); n++;\n", p, n, v);
      break;
    case 4:
      WriteCode(out, "  XtSetArg(args[n], %s%s, QGetPixel(\"%s\",parent)); n++;\n", p, n,
                CEscape(v).c_str());
      break;
    case 6: case 8: case 12: case 22: case 24: case 27: case 38:
      // Only the number atoi finds is written: 12px gives 12, and text without a leading number
      // gives 0.
      WriteCode(out, "  XtSetArg(args[n], %s%s, %d); n++;\n", p, n, atoi(v));
      break;
    case 16: {
      if (!*v) {
        Refuse(r, "the value is empty");
        break;
      }
      std::string c(1, *v);
      // Inside single quotes the apostrophe needs the escape and the double quote does not, which
      // is the reverse of CEscape. So ' is written as '\'', and only control characters go through
      // CEscape. Just the first byte of the value is used.
      if (*v == '\'' || *v == '\\') c = std::string("\\") + *v;
      else if (static_cast<unsigned char>(*v) < 0x20) c = CEscape(c.c_str());
      WriteCode(out, "  XtSetArg(args[n], %s%s, '%s'); n++;\n", p, n, c.c_str());
      break;
    }
    case 15: {
      std::string parent;
      // The generated code needs a widget variable to get the display from: the owner's ID, or the
      // dialog's name for a widget without an owner. With neither, false stops the remaining
      // settings of this widget too.
      if (w->Owner && w->Owner->Self) {
        parent = S(w->Owner->Self->ID);
      } else if (DlgRec *d = GetDialogByWidget(GetCurrentProject(), w)) {
        parent = S(d->Name);
      } else {
        XtWarning("GetDialogByWidget failed!");
        return false;
      }
      if (!IsIdentifier(parent.c_str())) {
        Refuse(r, "the parent widget has no identifier");
        break;
      }
      const char *co = CommentOpen(), *cc = CommentClose();
      WriteCode(out, "  {\n");
      WriteCode(out, "    %s ATTENTION: DANGEROUS ACTION, IF THIS FONT IS NOT AVAILIBLE %s\n", co, cc);
      WriteCode(out, "    %s            YOUR PROGRAM MAY CRASH! THE BETTER WAY IS TO    %s\n", co, cc);
      WriteCode(out, "    %s            GENERATE THIS RESOURCE AS FALLBACK RESOURCE !   %s\n", co, cc);
      WriteCode(out, "    XmFontListEntry entry;\n");
      WriteCode(out, "    XmFontList LocalFontList;\n\n");
      WriteCode(out, "    entry = XmFontListEntryLoad(XtDisplay(%s), \"%s\", XmFONT_IS_FONT,\"%s\"); \n",
                parent.c_str(), CEscape(v).c_str(),
                CEscape(GetFontTag(GetCurrentProject(), v)).c_str());
      WriteCode(out, "    LocalFontList = XmFontListAppendEntry(NULL, entry);\n");
      WriteCode(out, "    XmFontListEntryFree(&entry);\n");
      WriteCode(out, "    XtSetArg(args[n], %s%s, LocalFontList); n++;\n", p, n);
      WriteCode(out, "  }\n");
      break;
    }
    case 39:
      // The braces give each such setting its own double_tmp, so several can follow one another in
      // the same function. The number is allocated because the argument carries its address, not
      // its value.
      WriteCode(out, "  {\n");
      WriteCode(out, "    double *double_tmp;\n");
      WriteCode(out, "    double_tmp = (double *) XtMalloc(sizeof(double));\n");
      WriteCode(out, "    *double_tmp = %f;\n", atof(v));
      WriteCode(out, "    XtSetArg(args[n], %s%s, double_tmp); n++;\n", p, n);
      WriteCode(out, "  }\n");
      break;
    // Types without a case write nothing and do not end the run.
    default:
      break;
  }
  return true;
}

bool IsMenuItemType(int typ) { return typ == kMenuButton || typ == kMenuToggle; }

/* The path before ".<name>" in resource lines; empty when there is none. */
std::string PathOf(WidRec *w) {
  // A menu item without an owner cannot be placed by its own record alone, so its path is looked
  // up through the project. OwnedText releases the returned text after it has been copied.
  OwnedText path(IsMenuItemType(w->Typ) && !w->Owner
                     ? GetMenuItemResourcePath(w, GetCurrentProject())
                     : GetResourcePath(w));
  return S(path.get());
}

}  // namespace

ResRec *NewResource(void) { return DBG_NEW(ResRec); }

void FreeResource(ResRec *res) {
  if (!res) return;
  DBG_FREE(res->Name);
  DBG_FREE(res->Class);
  DBG_FREE(res->Prefix);
  DBG_FREE(res->Value);
  DBG_FREE(res);
}

int SetResource(WidRec *w, ResRec *res) {
  if (!w || !res) return 0;
  // The old setting of that name is freed here, texts included. If the record passed in were
  // already in the list, it would itself be freed and then linked again.
  if (res->Name) RemoveResource(w, res);
  res->Next = w->Resources;
  w->Resources = res;
  return 1;
}

ResRec *RemoveResource(WidRec *w, ResRec *res) {
  if (!w || !res) return nullptr;
  // Walking by the address of the link lets the head and an inner record be unlinked in the same
  // way. The successor is read before the record is freed.
  for (ResRec **link = &w->Resources; *link; link = &(*link)->Next) {
    ResRec *r = *link;
    if (!Same(r->Name, res->Name)) continue;
    *link = r->Next;
    ResRec *next = r->Next;
    FreeResource(r);
    return next;
  }
  return nullptr;
}

int HasResource(WidRec *w, ResRec *res) {
  return res && FindResource(w, res->Name) ? 1 : 0;
}

ResRec *FindResource(WidRec *w, const char *name) {
  if (!w || !name) return nullptr;
  for (ResRec *r = w->Resources; r; r = r->Next)
    if (Same(r->Name, name)) return r;
  return nullptr;
}

char *GetResourceValue(ResRec *res) { return res ? res->Value : nullptr; }

int CountResources(WidRec *w) {
  int n = 0;
  for (ResRec *r = w ? w->Resources : nullptr; r; r = r->Next) n++;
  return n;
}

void SetResourceArgs(WidRec *w, ArgList args, Cardinal *count) {
  if (!w || !args || !count) return;
  for (ResRec *r = w->Resources; r; r = r->Next) {
    // A type the catalogue does not know ends the walk, so the older settings behind it are left
    // out as well. The three writers below stop in the same way.
    if (!FindResourceType(r->Type)) break;
    if (r->Location >= RES_IN_CODE && r->Location <= RES_IN_FILE_AND_FALLBACK)
      ResourceToArg(r, w, args, count);
  }
}

int ResourceToArg(ResRec *res, WidRec *w, ArgList args, Cardinal *count) {
  if (!res) return 0;
  const char *v = res->Value;
  XtArgVal value = 0;
  bool give = true;
  // Conversion by type: a refusal returns 0 at once, a break leads to the shared AddArg at the
  // end. Nothing is allocated for the caller when args is null, so a check leaves nothing to free.
  switch (res->Type) {
    case 1:
      if (Empty(v)) return 0;
      if (args) value = reinterpret_cast<XtArgVal>(XmStringCreateLtoR(const_cast<char *>(v),
                                                                       const_cast<char *>(XmFONTLIST_DEFAULT_TAG)));
      break;
    case 2: case 14: case 16:
      if (Empty(v)) return 0;
      // Only the first character is passed, as a number: the text abc gives 97.
      value = static_cast<signed char>(v[0]);
      break;
    case 3:
      if (!ConvertTo<Boolean>(v, XtRBoolean, &value)) return 0;
      break;
    case 4:
      if (!ConvertTo<Pixel>(v, XtRPixel, &value)) return 0;
      break;
    case 6:
      if (!ConvertTo<Dimension>(v, XtRDimension, &value)) return 0;
      break;
    case 8:
      if (!ConvertTo<int>(v, XtRInt, &value)) return 0;
      break;
    case 12:
      if (!ConvertTo<Position>(v, XtRPosition, &value)) return 0;
      break;
    case 27:
      if (!ConvertTo<short>(v, XtRShort, &value)) return 0;
      break;
    case 47:
      if (!ConvertTo<Atom>(v, XtRAtom, &value)) return 0;
      break;
    case 13:
      if (Empty(v)) return 0;
      // The argument points into the record's own text, so the record must stay alive and
      // unchanged while the argument is in use. FreeResourceArgs leaves it alone.
      value = reinterpret_cast<XtArgVal>(v);
      break;
    case 15:
      // Returns directly because FontListToArg adds its arguments itself.
      return FontListToArg(res, w, args, count);
    case 17:
      if (Same(v, "XmSTRING_DIRECTION_L_TO_R")) value = 0;
      else if (Same(v, "XmSTRING_DIRECTION_R_TO_L")) value = 1;
      else return 0;
      break;
    case 22: case 38:
      value = atoi(S(v));
      break;
    case 24:
      value = atoi(S(v));
      // Zero is allowed, and missing or non-numeric text counts as zero; -1 is refused.
      if (value < 0) return 0;
      break;
    case 39:
      if (args) {
        double *d = reinterpret_cast<double *>(XtMalloc(sizeof(double)));
        *d = atof(S(v));
        value = reinterpret_cast<XtArgVal>(d);
      }
      break;
    // Refused for the preview only: types 5 and 37, for example, are still written by
    // WriteSetting.
    case 5: case 7: case 9: case 10: case 23: case 26: case 30: case 33: case 34:
    case 35: case 36: case 37: case 40:
      return 0;
    default: /* accepted without an argument */
      give = false;
      break;
  }
  if (give && args && count) AddArg(args, count, res->Name, value);
  return 1;
}

void FreeResourceArgs(WidRec *w, ArgList args, Cardinal from, Cardinal to) {
  if (!w || !args) return;
  ResRec *font = nullptr;
  // Only whether a font setting exists matters, not which one is found.
  for (ResRec *r = w->Resources; r; r = r->Next)
    if (r->Type == 15) font = r;
  const char *labelName = nullptr;
  if (font) {
    MsgGuard msg;
    // A font setting may have added a label argument that has no setting of its own, so its name
    // is asked of the class again to recognise that string below.
    if (ClassMessage(MSG_GET_LABEL_RESOURCE, nullptr, w, msg.get())) labelName = msg->resName;
  }
  for (Cardinal i = from; i < to; i++) {
    // Arguments carry no type, so the type is recovered by finding the setting with the same name.
    // The settings must therefore be the ones the arguments were made from.
    ResRec *r = FindResource(w, args[i].name);
    if (font && Same(args[i].name, "fontList")) {
      XmFontListFree(reinterpret_cast<XmFontList>(args[i].value));
    } else if (r && r->Type == 1) {
      XmStringFree(reinterpret_cast<XmString>(args[i].value));
    } else if (r && r->Type == 39) {
      XtFree(reinterpret_cast<char *>(args[i].value));
    } else if (font && Same(args[i].name, labelName)) {
      XmStringFree(reinterpret_cast<XmString>(args[i].value));
    } else {
      // Plain numbers and pointers into a record's text were not allocated for the argument, so
      // they are kept as they are.
      continue;
    }
    args[i].value = 0;
  }
}

void WriteResourceFileLines(FILE *out, WidRec *w) {
  if (!out || !w) return;
  for (ResRec *r = w->Resources; r; r = r->Next) {
    if (!FindResourceType(r->Type)) break;
    if (r->Location != RES_IN_FILE && r->Location != RES_IN_FILE_AND_FALLBACK) continue;
    const char *format = IsMenuItemType(w->Typ) ? "%s.%s:\t%s\n" : "%s.%s: \t%s\n";
    // Line breaks are dropped from the name because they would split the entry, while those in the
    // value survive as escapes.
    WriteCode(out, format, PathOf(w).c_str(), OneLine(r->Name).c_str(),
              XrmValueText(r->Value).c_str());
  }
}

void WriteFallbackLines(FILE *out, WidRec *w) {
  if (!out || !w) return;
  for (ResRec *r = w->Resources; r; r = r->Next) {
    if (!FindResourceType(r->Type)) break;
    if (r->Location != RES_IN_FALLBACK && r->Location != RES_IN_FILE_AND_FALLBACK) continue;
    const char *format = !IsMenuItemType(w->Typ) ? "\"%s.%s: \t%s\",\n"
                         : w->Owner             ? "\"%s.%s:         %s\",\n"
                                                : "\"%s.%s:\t%s\",\n";
    // The value is escaped twice, since the compiler removes one layer and the resource reader the
    // other: one backslash becomes two for Xrm and four in the literal. The order matters, as the
    // outer syntax must be applied last.
    WriteCode(out, format, CEscape(PathOf(w).c_str()).c_str(), CEscape(r->Name).c_str(),
              CEscape(XrmValueText(r->Value).c_str()).c_str());
  }
}

void GenerateResourceCode(FILE *out, WidRec *w) {
  if (!out || !w) return;
  // The first setting for the code is sought before anything is written, so a widget without one
  // gets no heading either.
  ResRec *first = w->Resources;
  while (first && first->Location != RES_IN_CODE) first = first->Next;
  if (!first) return;
  WriteCode(out, "\n  %s  GENERATE RESOURCES FROM RESOURCE-EDITOR  %s\n", CommentOpen(), CommentClose());
  WriteCode(out, "  %s THIS WILL OVERWRITE PREVIOUS DECLARATIONS %s\n\n", CommentOpen(), CommentClose());
  for (ResRec *r = first; r; r = r->Next) {
    if (!FindResourceType(r->Type)) break;
    if (r->Location != RES_IN_CODE) continue;
    if (!WriteSetting(out, w, r)) break;
  }
}
