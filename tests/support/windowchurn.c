/* quon_windowchurn NAME: maps one window titled NAME that stays, then makes
   and destroys other mapped windows (titled "churn", each with a few
   children) as fast as the server takes them, until it is killed. Twenty
   of them live at any moment, so every look at the window tree lists some
   that are gone a moment later: the test of the window lookups runs its
   lookups beside it. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>

#define LIVE 20

static Window MakeWindow(Display *dpy, const char *name, int x) {
  Window w = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), x, 10, 60, 40, 0, 0, 0);
  int i;
  XStoreName(dpy, w, name);
  for (i = 0; i < 3; ++i) XMapWindow(dpy, XCreateSimpleWindow(dpy, w, i * 10, 0, 8, 8, 0, 0, 0));
  XMapWindow(dpy, w);
  return w;
}

int main(int argc, char **argv) {
  Display *dpy;
  Window live[LIVE] = {0};
  unsigned long n;
  if (argc != 2) {
    fprintf(stderr, "usage: quon_windowchurn NAME\n");
    return 2;
  }
  dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "quon_windowchurn: cannot open the display\n");
    return 2;
  }
  MakeWindow(dpy, argv[1], 300);
  XSync(dpy, False);
  for (n = 0;; ++n) {
    Window *slot = &live[n % LIVE];
    if (*slot) XDestroyWindow(dpy, *slot);
    *slot = MakeWindow(dpy, "churn", (int)(n % 200));
    /* Each window is made before the next one goes, so the churn does not
       run ahead of the server into an unbounded queue. */
    XSync(dpy, False);
  }
}
