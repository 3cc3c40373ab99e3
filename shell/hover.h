/*
 * Hover highlight actions: PushEnter and PushLeave brighten and darken the
 * background of a push button, ToggleEnter and ToggleLeave the select colour
 * of a set toggle button. The builder binds them in no translation table;
 * translations from the resource database do.
 */
#ifndef QUON_SHELL_HOVER_H
#define QUON_SHELL_HOVER_H

#include <X11/Intrinsic.h>

/* Registers the four actions on the application context. */
void RegisterHoverActions(XtAppContext app);

void PushEnter(Widget w, XEvent *event, String *params, Cardinal *count);
void PushLeave(Widget w, XEvent *event, String *params, Cardinal *count);
void ToggleEnter(Widget w, XEvent *event, String *params, Cardinal *count);
void ToggleLeave(Widget w, XEvent *event, String *params, Cardinal *count);

/* One colour component (0..65535) one step brighter, (v * 40 + 5) / 35,
   at most 65535; and one step darker, (v * 35 + 5) / 40. */
unsigned short BrightenComponent(unsigned short v);
unsigned short DarkenComponent(unsigned short v);

#endif
