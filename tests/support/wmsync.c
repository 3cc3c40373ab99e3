/* quon_wmsync: returns once the window manager has handled every event the
   server gave it before. A window manager handles its events in order, and
   one that gives the keyboard to the window under the pointer does so when
   it handles the pointer's crossing, which on a busy machine can come after
   the click that follows: the focus it sets then takes the keyboard from
   the menu that click posted. So the tool maps a window of its own, which
   the window manager frames and maps after all it was given before, waits
   until it is shown and lets it go again. Without a window manager the
   server shows it at once.

   The window is 1x1 in the screen's far corner, asks for its place
   (USPosition), takes no keyboard (WM_HINTS input False) and is never
   under the pointer of the tests, so its coming and going moves no
   focus. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>

int main(int argc, char **argv) {
  Display *dpy;
  Window w;
  XSizeHints size;
  XWMHints hints;
  XEvent ev;
  int screen;
  (void)argv;
  if (argc != 1) {
    fprintf(stderr, "usage: quon_wmsync\n");
    return 2;
  }
  dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "quon_wmsync: cannot open the display\n");
    return 2;
  }
  screen = DefaultScreen(dpy);
  w = XCreateSimpleWindow(dpy, RootWindow(dpy, screen), DisplayWidth(dpy, screen) - 1,
                          DisplayHeight(dpy, screen) - 1, 1, 1, 0, 0, 0);
  XStoreName(dpy, w, "quon_wmsync");
  size.flags = USPosition | PPosition;
  size.x = DisplayWidth(dpy, screen) - 1;
  size.y = DisplayHeight(dpy, screen) - 1;
  XSetWMNormalHints(dpy, w, &size);
  hints.flags = InputHint | StateHint;
  hints.input = False;
  hints.initial_state = NormalState;
  XSetWMHints(dpy, w, &hints);
  XSelectInput(dpy, w, StructureNotifyMask);
  XMapWindow(dpy, w);
  do XNextEvent(dpy, &ev);
  while (ev.type != MapNotify || ev.xmap.window != w);
  XDestroyWindow(dpy, w);
  XCloseDisplay(dpy);
  return 0;
}
