#include "types/toggle.h"

#include "foundation/catalogue.h"
#include "foundation/dbg.h"
#include "foundation/kittext.h"
#include "foundation/texthelp.h"
#include "foundation/windows.h"
#include "model/defaults.h"
#include <Xm/DialogS.h>
#include <Xm/FileSB.h>
#include <Xm/Text.h>
#include <Xm/TextF.h>

#include <string>
#include <vector>

#define AT __FILE__, __LINE__

namespace {

/* The chooser goes with its dialog shell. */
void DestroyChooser(Widget dialog) {
  Widget shell = XtParent(dialog);
  XtDestroyWidget(shell && XmIsDialogShell(shell) ? shell : dialog);
}

void DestroyChooserCb(Widget dialog, XtPointer, XtPointer) { DestroyChooser(dialog); }

}  // namespace

void ToggleChoosePixmapCb(Widget button, XtPointer field, XtPointer) {
  if (!button) return;
  const struct {
    const char *resource;
    int id;
  } labels[] = {{XmNokLabelString, OK},
                {XmNcancelLabelString, CANCEL},
                {XmNhelpLabelString, HELP},
                {XmNfilterLabelString, FILTER},
                {XmNdirListLabelString, DIRECTORY},
                {XmNfileListLabelString, FILES},
                {XmNselectionLabelString, SELECTION}};
  std::vector<Arg> args;
  std::vector<XmString> strings;
  auto add = [&](const char *name, XtArgVal value) {
    Arg a;
    XtSetArg(a, const_cast<char *>(name), value);
    args.push_back(a);
  };
  add(XmNwidth, ScaleSize(300));
  add(XmNheight, ScaleSize(300));
  for (const auto &l : labels) {
    strings.push_back(KitLabel(l.id));
    add(l.resource, reinterpret_cast<XtArgVal>(strings.back()));
  }
  OwnedText dir(GetDefaultText(TOGGLE_DIR_DEFAULT));
  if (dir && *dir) {
    strings.push_back(KitString(dir.get()));
    add(XmNdirectory, reinterpret_cast<XtArgVal>(strings.back()));
  }
  Widget dialog = XmCreateFileSelectionDialog(XtParent(button), const_cast<char *>("Load_Bitmap"),
                                              args.data(), static_cast<Cardinal>(args.size()));
  for (XmString s : strings) XmStringFree(s);
  XtAddCallback(dialog, XmNokCallback, ToggleChoosePixmapOkCb, field);
  XtAddCallback(dialog, XmNcancelCallback, DestroyChooserCb, nullptr);
  XtManageChild(dialog);
}

void ToggleChoosePixmapOkCb(Widget dialog, XtPointer field, XtPointer call) {
  auto *cbs = static_cast<XmFileSelectionBoxCallbackStruct *>(call);
  std::string dir = cbs ? XmStringPlainText(cbs->dir) : XmStringResourceText(dialog, XmNdirectory);
  std::string chosen =
      cbs ? XmStringPlainText(cbs->value) : XmStringResourceText(dialog, XmNtextString);
  if (dir != chosen) {
    Widget text = static_cast<Widget>(field);
    if (IsLiveWidget(text, AT)) {
      if (XmIsTextField(text))
        XmTextFieldSetString(text, const_cast<char *>(chosen.c_str()));
      else
        XmTextSetString(text, const_cast<char *>(chosen.c_str()));
    }
    StoreDefault(TOGGLE_DIR_DEFAULT, static_cast<int>(dir.size() + 1), dir.c_str());
  } else {
    XtWarning("Nothing selected!");
  }
  DestroyChooser(dialog);
}
