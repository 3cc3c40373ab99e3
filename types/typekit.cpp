/*
 * Helpers shared by the widget types: they collect Xt arguments, name records, fill page controls,
 * load pictures and map live widgets back to records. Creation gathers fixed arguments with
 * TypeAddArg and passes them to TypeCreateWithResources, which adds the record's own resources for
 * the length of the call. The picture loaders return 0 on failure and can report why. The one
 * state kept here is the widget-to-record map, which a destroy callback keeps free of dead
 * widgets.
 */
#include "types/typekit.h"

#include "types/host.h"
#include "foundation/dbg.h"
#include "foundation/uihelpers.h"
#include "model/codenames.h"
#include "model/geometry.h"
#include "model/resname.h"
#include "model/resources.h"
#include "types/pagekit.h"
#include <Xm/Label.h>
#include <Xm/LabelG.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <Xm/XQuon.h>

#include <unordered_map>

#define AT __FILE__, __LINE__

// Stores the name pointer as it is, so the name must outlive the vector; the XmN constants do.
void TypeAddArg(std::vector<Arg> &args, const char *name, XtArgVal value) {
  Arg a;
  XtSetArg(a, const_cast<char *>(name), value);
  args.push_back(a);
}

// Null gives an empty string. The caller frees the result with XmStringFree.
XmString TypeCompound(const char *text) {
  return XmStringCreateLtoR(const_cast<char *>(text ? text : ""),
                            const_cast<char *>(XmFONTLIST_DEFAULT_TAG));
}

std::string TypePageResName(AttrDialogRec *r, const WidRec *w) {
  OwnedText field(r ? PageFieldText(r->ResNameField) : nullptr);
  if (TypeTextSet(field.get())) return field.get();
  return w && w->ResName ? w->ResName : "";
}

void TypeShowNameAsLabel(WidRec *w, const char *text, bool keepSize) {
  if (!w || TypeTextSet(text) || !TypeTextSet(w->ResName)) return;
  Widget live = w->Live;
  // Toggle and push buttons pass this test too, as Motif derives them from Label.
  if (!IsLiveWidget(live, AT) || !(XmIsLabel(live) || XmIsLabelGadget(live))) return;
  XmString name = TypeCompound(w->ResName);
  // Turning recompute size off along with the new label keeps the widget from growing or shrinking
  // to fit the name.
  if (keepSize)
    XtVaSetValues(live, XmNrecomputeSize, False, XmNlabelString, name, nullptr);
  else
    XtVaSetValues(live, XmNlabelString, name, nullptr);
  XmStringFree(name);
}

Widget TypeCreateWithResources(Widget parent, WidRec *w, const char *name, TypeCreateFn create,
                               std::vector<Arg> &args) {
  if (!parent || !w || !create) return nullptr;
  Cardinal fixed = static_cast<Cardinal>(args.size());
  Cardinal count = fixed;
  // SetResourceArgs writes into the bare array and can't enlarge it, so the room is made first.
  // With 10 fixed arguments and 3 resources that is 10 + 6 + 2 = 18 slots.
  args.resize(fixed + 2 * static_cast<size_t>(CountResources(w)) + 2);
  SetResourceArgs(w, args.data(), &count);
  w->Live = create(parent, const_cast<char *>(name), args.data(), count);
  // Only the range from fixed to count is freed; the values before it belong to the caller. The
  // resize below then drops the freed entries from the caller's vector.
  FreeResourceArgs(w, args.data(), fixed, count);
  args.resize(fixed);
  return w->Live;
}

void TypeNameRecord(WidRec *w, const char *base) {
  if (!w) return;
  TypeNameIfUnnamed(w, base);
  w->Active = 1;
}

void PageShowNewNames(AttrDialogRec *r, WidRec *w, const char *base) {
  TypeNameRecord(w, base);
  if (!r || !w) return;
  PageShowText(r->ResNameField, w->ResName);
  PageShowText(r->IdField, w->ID);
}

// Quick help rules out the gadget form, so the control is switched off and greyed. PageGadgetValue
// applies the same rule when the page is read back.
void PageShowGadget(Widget toggle, const WidRec *w, int gadget) {
  if (!IsLiveWidget(toggle, AT)) return;
  if (TypeHasQuickHelp(w)) {
    XmToggleButtonSetState(toggle, False, True);
    XtSetSensitive(toggle, False);
  } else {
    XmToggleButtonSetState(toggle, gadget ? True : False, True);
  }
}

int PageGadgetValue(Widget toggle, const WidRec *w) {
  return TypeHasQuickHelp(w) ? 0 : PageToggleState(toggle);
}

// Gives an empty string as soon as any link from the record to its owner's ID is missing.
const char *TypeParentVariable(const WidRec *w) {
  const char *id = w && w->Owner && w->Owner->Self ? w->Owner->Self->ID : nullptr;
  return id ? id : "";
}

void TypeNameIfUnnamed(WidRec *w, const char *base) {
  if (!w) return;
  if (!w->ResName || !*w->ResName) {
    /* The new name is made while the record still holds its old one: the
       search compares every record's name, this one's too. */
    char *name = UniqueResourceName(w, base);
    DbgFree(w->ResName, AT);
    w->ResName = name;
  }
  // Comes after the resource name is settled, so the record is already named when its variable
  // name is made.
  if (!w->ID || !*w->ID) {
    DbgFree(w->ID, AT);
    w->ID = MakeVarName(w);
  }
}

void TypeAddGeometry(std::vector<Arg> &args, WidRec *w, bool withHeight) {
  TypeAddArg(args, XmNx, w->Left);
  TypeAddArg(args, XmNy, w->Top);
  TypeAddArg(args, XmNwidth, static_cast<Dimension>(GetWidgetWidth(w) ? GetWidgetWidth(w) : 1));
  if (withHeight)
    TypeAddArg(args, XmNheight,
               static_cast<Dimension>(GetWidgetHeight(w) ? GetWidgetHeight(w) : 1));
}

void TypeSetFieldText(Widget field, const char *text) {
  if (!IsLiveWidget(field, __FILE__, __LINE__)) return;
  char *value = const_cast<char *>(text ? text : "");
  if (XmIsTextField(field))
    XmTextFieldSetString(field, value);
  else
    XmTextSetString(field, value);
}

namespace {
void FreeOwnedTextCb(Widget, XtPointer text, XtPointer) { DbgFree(text, __FILE__, __LINE__); }
}  // namespace

// Takes over the file text in every case: the widget's destroy callback frees it, or it is freed
// at once for other commands. On edit the old expose callbacks go, or they would keep drawing the
// former file; its text stays until the widget is destroyed.
void TypeExposeWithFile(Widget live, XtCallbackProc expose, char *file) {
  switch (HostGetCommand()) {
    case PURPOSE_EDIT:
      XtRemoveAllCallbacks(live, XmNexposeCallback);
      /* fall through */
    case PURPOSE_NEW:
      XtAddCallback(live, XmNexposeCallback, expose, file);
      XtAddCallback(live, XmNdestroyCallback, FreeOwnedTextCb, file);
      break;
    default:
      DbgFree(file, __FILE__, __LINE__);
      break;
  }
}

namespace {
/* A picture that did not load was refused for the reason its check gives;
   one that passed it holds no picture its reader takes. */
quonpicture::Verdict Failed(quonpicture::Verdict why) {
  return why == quonpicture::Verdict::kFits ? quonpicture::Verdict::kNotPicture : why;
}
}  // namespace

void TypeReportXpmLeftOut(const char *file) {
  if (TypeTextSet(file)) ReportPictureLeftOut(file, Failed(quonpicture::XpmVerdict(file)));
}

void TypeReportCachedLeftOut(Widget ref, const char *name) {
  if (ref && TypeTextSet(name))
    ReportPictureLeftOut(name, Failed(quonpicture::ImageCacheVerdict(XtDisplay(ref), name)));
}

Pixmap TypeLoadPicture(Widget ref, const char *file, bool report) {
  if (!ref || !TypeTextSet(file)) return 0;
  Pixmap pixmap = QLoadXPM(ref, const_cast<char *>(file));
  if (!pixmap && report) TypeReportXpmLeftOut(file);
  return pixmap;
}

Pixmap TypeCachedPicture(Widget ref, const char *name, bool report) {
  // The name is checked before the image cache is asked, and a refused one gives 0 like a failed
  // load.
  if (!ref || !TypeTextSet(name) || ReportPictureNotPlain(name)) return 0;
  Pixmap pixmap = QGetBitmap(ref, const_cast<char *>(name));
  if (!pixmap && report) TypeReportCachedLeftOut(ref, name);
  return pixmap;
}

namespace {
std::unordered_map<Widget, WidRec *> &Remembered() {
  // Allocated once and never deleted, so destroy callbacks that run during program exit still find
  // the map.
  static auto *records = new std::unordered_map<Widget, WidRec *>;
  return *records;
}
// Without this, a new widget created at the same address would be taken for the old one and find
// its record.
void ForgetRecordCb(Widget live, XtPointer, XtPointer) { Remembered().erase(live); }
}  // namespace

void TypeRememberRecord(Widget live, WidRec *w) {
  if (!live) return;
  // Must test before the assignment below adds the entry, so that a widget remembered again gets a
  // new record but no second callback.
  if (!Remembered().count(live)) XtAddCallback(live, XmNdestroyCallback, ForgetRecordCb, nullptr);
  Remembered()[live] = w;
}

WidRec *TypeRememberedRecord(Widget live) {
  // Uses find because the index operator would add an empty entry for an unknown widget, and
  // TypeRememberRecord would then skip its destroy callback.
  auto it = Remembered().find(live);
  return it == Remembered().end() ? nullptr : it->second;
}
