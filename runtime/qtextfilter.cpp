// Input filters for XmTextField: modify-verify callbacks that refuse an edit
// when the text it would leave breaks a rule, the hexadecimal-to-decimal
// rewrite and the password fields, which show '*' for each typed character.
#include "Xm/XQuon.h"

#include <Xm/TextF.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char kDigits[] = "0123456789";
const char kHex[] = "0123456789ABCDEFabcdef";
const char kOct[] = "01234567";
const char kBin[] = "01";
const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
const char kCName[] = "_0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// An empty text passes, which lets a field be cleared.
bool AllIn(const char *text, const char *set) {
  for (const char *c = text; *c; c++)
    if (!strchr(set, *c)) return false;
  return true;
}

const char *SkipSign(const char *text) { return *text == '-' || *text == '+' ? text + 1 : text; }

// Unfinished input has to pass because the rule runs on each edit: "", "-" and "-3." are accepted
// on the way to "-3.5". Exponents are not.
bool IsDecimal(const char *text) {
  const char *c = SkipSign(text);
  while (*c >= '0' && *c <= '9') c++;
  if (*c == '.') {
    c++;
    while (*c >= '0' && *c <= '9') c++;
  }
  return *c == '\0';
}

// Applies a rule to the would-be text; 1 when no such text can be formed.
template <class Rule>
int Judge(Widget w, XmTextVerifyCallbackStruct *cbs, Rule rule) {
  char *text = ModifyVerifyResult(w, cbs);
  if (!text) return 1;
  int ok = rule(text) ? 1 : 0;
  XtFree(text);
  return ok;
}

// Only ever clears doit, so a refusal by an earlier callback on the same edit stands.
void Refuse(int ok, XtPointer call) {
  if (!ok && call) static_cast<XmTextVerifyCallbackStruct *>(call)->doit = False;
}

XmTextVerifyCallbackStruct *Verify(XtPointer call) {
  return static_cast<XmTextVerifyCallbackStruct *>(call);
}

// The one password buffer of the process: the characters typed into every
// password field, in typing order. Blocks are wiped before they are let go.
char *password = nullptr;
// Characters stored, without the terminator; a non-null password block is text_index + 1 bytes
// long, which is the size to wipe.
size_t text_index = 0;

void WipeAndFree(char *block, size_t size) {
  if (!block) return;
  // volatile keeps the compiler from dropping these writes as useless before free.
  volatile char *p = block;
  for (size_t i = 0; i < size; i++) p[i] = 0;
  free(block);
}

void AppendPassword(char c) {
  // A new block is used because realloc could release the old one with its characters still in it.
  // The 2 bytes are for the new character and the terminator.
  char *grown = static_cast<char *>(malloc(text_index + 2));
  if (!grown) return;
  if (password) memcpy(grown, password, text_index);
  WipeAndFree(password, text_index + 1);
  password = grown;
  password[text_index++] = c;
  password[text_index] = '\0';
}

}  // namespace

// Builds the text the field would hold if the edit went through: the part before startPos, the
// inserted block, then the part from endPos. "1234" with positions 1 and 3 and "9" inserted
// becomes "194". The caller releases the result with XtFree.
char *ModifyVerifyResult(Widget w, XmTextVerifyCallbackStruct *cbs) {
  if (!w || !cbs) return nullptr;
  const char *inserted = cbs->text ? cbs->text->ptr : nullptr;
  // The block's own length is used, as its bytes need not end in a terminator.
  size_t length = inserted && cbs->text->length > 0 ? (size_t)cbs->text->length : 0;
  char *current = XmTextFieldGetString(w);
  if (!current) {
    if (!inserted) return nullptr;
    char *out = XtMalloc(length + 1);
    memcpy(out, inserted, length);
    out[length] = '\0';
    return out;
  }
  size_t size = strlen(current);
  size_t start = cbs->startPos < 0 ? 0 : (size_t)cbs->startPos;
  size_t end = cbs->endPos < 0 ? 0 : (size_t)cbs->endPos;
  // Clamping keeps the copies below inside current, and an end before start is raised to start so
  // that the tail repeats nothing.
  if (start > size) start = size;
  if (end > size) end = size;
  if (end < start) end = start;
  char *out = XtMalloc(start + length + (size - end) + 1);
  memcpy(out, current, start);
  memcpy(out + start, inserted ? inserted : "", length);
  memcpy(out + start + length, current + end, size - end);
  out[start + length + size - end] = '\0';
  XtFree(current);
  return out;
}

int ModifyVerifyCheck(Widget w, XmTextVerifyCallbackStruct *cbs, const char *set) {
  if (!w || !cbs) return 0;
  if (!set) return 1;
  return Judge(w, cbs, [set](const char *t) { return AllIn(t, set); });
}

int ModifyVerifyCheckOnInt(Widget w, XmTextVerifyCallbackStruct *cbs) {
  if (!w || !cbs) return 0;
  return Judge(w, cbs, [](const char *t) { return AllIn(SkipSign(t), kDigits); });
}

int ModifyVerifyCheckOnFloat(Widget w, XmTextVerifyCallbackStruct *cbs) {
  return Judge(w, cbs, IsDecimal);
}

int ModifyVerifyCheckOnHex(Widget w, XmTextVerifyCallbackStruct *cbs) {
  return ModifyVerifyCheck(w, cbs, kHex);
}

int ModifyVerifyCheckOnOct(Widget w, XmTextVerifyCallbackStruct *cbs) {
  return ModifyVerifyCheck(w, cbs, kOct);
}

int ModifyVerifyCheckOnBin(Widget w, XmTextVerifyCallbackStruct *cbs) {
  return ModifyVerifyCheck(w, cbs, kBin);
}

int ModifyVerifyCheckOnLetter(Widget w, XmTextVerifyCallbackStruct *cbs) {
  return ModifyVerifyCheck(w, cbs, kLetters);
}

// The whole would-be text is judged, so deleting the "a" of "a1" is refused: it would leave a
// leading digit.
int ModifyVerifyCheckOnCName(Widget w, XmTextVerifyCallbackStruct *cbs) {
  if (!w || !cbs) return 0;
  return Judge(w, cbs,
               [](const char *t) { return AllIn(t, kCName) && !(*t >= '0' && *t <= '9'); });
}

int ModifyVerifyCheckOnLen(Widget w, XmTextVerifyCallbackStruct *cbs, int max) {
  // The sign is tested first, since a negative max cast to size_t would become a huge limit.
  return Judge(w, cbs, [max](const char *t) { return max >= 0 && strlen(t) <= (size_t)max; });
}

// Here and in the similar callbacks below, a null call record changes nothing, since Refuse tests
// it first.
void ModifyVerifyCheckOnIntCb(Widget w, XtPointer, XtPointer call) {
  Refuse(ModifyVerifyCheckOnInt(w, Verify(call)), call);
}

void ModifyVerifyCheckOnFloatCb(Widget w, XtPointer, XtPointer call) {
  Refuse(ModifyVerifyCheckOnFloat(w, Verify(call)), call);
}

void ModifyVerifyCheckOnHexCb(Widget w, XtPointer, XtPointer call) {
  Refuse(ModifyVerifyCheckOnHex(w, Verify(call)), call);
}

void ModifyVerifyCheckOnOctCb(Widget w, XtPointer, XtPointer call) {
  Refuse(ModifyVerifyCheckOnOct(w, Verify(call)), call);
}

void ModifyVerifyCheckOnBinCb(Widget w, XtPointer, XtPointer call) {
  Refuse(ModifyVerifyCheckOnBin(w, Verify(call)), call);
}

void ModifyVerifyCheckOnLetterCb(Widget w, XtPointer, XtPointer call) {
  Refuse(ModifyVerifyCheckOnLetter(w, Verify(call)), call);
}

void ModifyVerifyCheckOnCNameCb(Widget w, XtPointer, XtPointer call) {
  Refuse(ModifyVerifyCheckOnCName(w, Verify(call)), call);
}

void ActivationHex2IntCb(Widget w, XtPointer, XtPointer) {
  if (!w || !XtIsObject(w) || !XtIsSubclass(w, xmTextFieldWidgetClass)) return;
  char *text = XmTextFieldGetString(w);
  // strtol accepts a leading 0x and stops at the first character that is not a hex digit: "ff"
  // becomes 255, and an empty field becomes 0.
  long value = text ? strtol(text, nullptr, 16) : 0;
  XtFree(text);
  char decimal[32];
  snprintf(decimal, sizeof decimal, "%ld", value);
  XmTextFieldSetString(w, decimal);
}

// Takes one typed character into the password buffer and lets the field
// show '*' instead. Deletions and edits of more than one character are
// refused; an empty inserted block passes and stores nothing.
void ModifyVerifyPasswordCb(Widget, XtPointer, XtPointer call) {
  XmTextVerifyCallbackStruct *cbs = Verify(call);
  if (!cbs) return;
  if (!cbs->text || !cbs->text->ptr || cbs->text->length > 1) {
    cbs->doit = False;
    return;
  }
  if (cbs->text->length < 1) return;
  // The character is stored before the next line overwrites it, since the field inserts whatever
  // the block then holds.
  AppendPassword(cbs->text->ptr[0]);
  cbs->text->ptr[0] = '*';
}

// AppendPassword only adds at the end, so a caret moved left would put the shown and the stored
// order out of step.
void MotionVerifyPasswordCb(Widget, XtPointer, XtPointer call) {
  XmTextVerifyCallbackStruct *cbs = Verify(call);
  if (cbs && cbs->newInsert < cbs->currInsert) cbs->doit = False;
}

// Reading takes the password away: the buffer is wiped and reset, so a second call returns null
// until something is typed. The caller frees the copy.
char *QTextGetPassword(void) {
  if (!password) return nullptr;
  char *copy = strdup(password);
  WipeAndFree(password, text_index + 1);
  password = nullptr;
  text_index = 0;
  return copy;
}
