// A text field of the test that serves as the current quick-help line and
// the main window's status line for its life; the lines before come back
// at the end. And the removal of the boxes left over the main window.
#pragma once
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

// Destroys every dialog shell over the main window and lets the toolkit
// finish.
inline void CloseMainWindowBoxes() {
  Widget main = MainWindowForm();
  quontest::DestroyPopups(main);
  Pump();
}

}  // namespace quontest
