// A text field of the test that serves as the current quick-help line and
// the main window's status line for its life; the lines before come back
// at the end. And the removal of the boxes left over the main window.
#pragma once
#include "foundation/catalogue.h"
#include "foundation/quickhelp.h"
#include "foundation/windows.h"
#include "support/xtest.h"

#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#include <Xm/TextF.h>
#include <string>

namespace quontest {

class StatusLine {
 public:
  StatusLine()
      : line_(XtVaCreateManagedWidget("line", xmTextFieldWidgetClass, MainWindowForm(), nullptr)),
        before_(GetQuickHelpLine()),
        beforeMain_(GetMainQuickHelpLine()) {
    SetQuickHelpLine(line_);
    SetMainQuickHelpLine(line_);
  }
  ~StatusLine() {
    SetQuickHelpLine(before_);
    SetMainQuickHelpLine(beforeMain_);
    XtDestroyWidget(line_);
  }
  StatusLine(const StatusLine &) = delete;
  StatusLine &operator=(const StatusLine &) = delete;
  std::string Text() const {
    char *text = XmTextFieldGetString(line_);
    std::string s = text ? text : "";
    XtFree(text);
    return s;
  }

 private:
  Widget line_, before_, beforeMain_;
};

// The text field (a status line) shows its text whole up to and including
// `part`, as a person sees it at the field's width; false when the text
// does not hold `part`.
inline bool ShowsWholeUpTo(Widget field, const std::string &part) {
  char *text = XmTextFieldGetString(field);
  const std::string shown = text ? text : "";
  XtFree(text);
  const size_t at = shown.find(part);
  if (part.empty() || at == std::string::npos) return false;
  Position x = 0, y = 0;
  if (!XmTextFieldPosToXY(field, static_cast<XmTextPosition>(at + part.size()), &x, &y))
    return false;
  Dimension width = 0, margin = 0, shadow = 0, highlight = 0;
  XtVaGetValues(field, XmNwidth, &width, XmNmarginWidth, &margin, XmNshadowThickness, &shadow,
                XmNhighlightThickness, &highlight, nullptr);
  return x >= 0 && x <= static_cast<Position>(width - margin - shadow - highlight);
}

// What the status line says of a picture left out because it is no plain
// file, or for the reason the message gives: its name first.
inline std::string PictureLeftOut(const std::string &path, long message = PICTURE_NOT_PLAIN) {
  return path + ": " + GetMessage(message);
}

// Destroys every dialog shell over the main window and lets the toolkit
// finish.
inline void CloseMainWindowBoxes() {
  Widget main = MainWindowForm();
  quontest::DestroyPopups(main);
  Pump();
}

}  // namespace quontest
