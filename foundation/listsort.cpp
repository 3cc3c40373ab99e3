// Ctrl+S in a Motif list sorts its items.
#include "foundation/listsort.h"

#include <Xm/XQuon.h>
#include <Xm/List.h>

#include <cstring>

void ListSortKeyCb(Widget w, XtPointer, XEvent *event, Boolean *) {
  if (!w || !event || event->type != KeyPress) return;
  if (!XtIsObject(w) || !XtIsSubclass(w, xmListWidgetClass)) return;
  Modifiers consumed = 0;
  KeySym keysym = NoSymbol;
  XtTranslateKeycode(XtDisplay(w), (KeyCode)event->xkey.keycode, event->xkey.state, &consumed,
                     &keysym);
  // The state must equal ControlMask exactly, so Shift, or a lock key that sets a modifier bit,
  // makes the handler ignore the key. The name "s" is compared in lower case for that reason.
  if (event->xkey.state != ControlMask) return;
  const char *name = XKeysymToString(keysym);
  if (name && strcmp(name, "s") == 0) QListSortItems(w);
}
