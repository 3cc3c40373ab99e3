// Pointer selection and row and column resizing of the XsTable widget: the
// pointer event handler, the button actions and the default translations.
#include "tableint.h"

namespace xstable {

const char Table_defaultTranslations[] =
    "\t\t<Btn1Down>:\tTableProcessBtnDown()\n"
    "\t\t<Btn1Motion>:\tTableProcessBtnMotion()\n"
    "\t\t<Btn1Up>: TableProcessBtnUp()\n"
    "\t\t<KeyUp>Escape: TableHideInputField()\n"
    "\t\t<Key>osfUp: TableSetActiveBackUp()\n"
    "\t\t<Key>osfDown: TableSetActiveBackDown()\n"
    "\t\ts ~m ~a <Key>Tab: TableSetActiveBackLeft()\n"
    "\t\t~s ~m ~a <Key>Tab: TableSetActiveBackRight()\n"
    "\t\tc ~s ~m ~a <Key>V: TableHideInputField()\n"
    "\t\tc ~s ~m ~a<Key>Escape: TableHideInputField()";

// The pointer is not classified yet: pointerMode stays as set at creation.
void TableSelectHandle(Widget, XtPointer, XEvent *, Boolean *) {}

// Selecting and resizing with button 1 are not made yet.
void ProcessBtnMotion(Widget, XEvent *, String *, Cardinal *) {}
void ProcessBtnDown(Widget, XEvent *, String *, Cardinal *) {}
void ProcessBtnUp(Widget, XEvent *, String *, Cardinal *) {}

}  // namespace xstable
