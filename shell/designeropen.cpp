#include "shell/designeropen.h"

#include "shell/mainwindow.h"

/* Least form until the designer window is linked in: its definition of
   VisOpenDesigner takes the place of this weak one. No window opens, so the
   main window, made insensitive by the caller, becomes sensitive again at
   once, as it does when a designer window closes. */
__attribute__((weak)) void VisOpenDesigner(Widget, DlgRec *) { SetMainWindowSensitive(); }
