/*
 * One-call builders for the rows of the builder's dialogs. Positions are in
 * units of the parent form's fractionBase; -1 leaves a side unattached.
 * Labelled widgets carry their catalogue id as userData. Every builder
 * returns the widget managed (the list builders return the list inside its
 * scrolled window).
 */
#ifndef QUON_FOUNDATION_FORMROWS_H
#define QUON_FOUNDATION_FORMROWS_H

#include <X11/Intrinsic.h>

Widget CreatePushXY(Widget parent, int x, int y, int width, int height, int labelId);
Widget CreatePushAt(Widget form, int left, int right, int top, int bottom, int labelId);
Widget CreateDefaultPushAt(Widget form, int left, int right, int top, int bottom, int labelId);
Widget CreateOptionEntry(Widget pulldown, int labelId);
Widget CreateLabelXY(Widget parent, int x, int y, int labelId);
Widget CreateLabelAt(Widget form, int left, int top, int labelId);
/* Maximum lengths outside 1..199 (XY) or 1..300 (At) leave the default. */
Widget CreateTextFieldXY(Widget parent, int x, int y, int width, int maxLength);
Widget CreateTextAt(Widget form, int left, int right, int top, int maxLength);
Widget CreateTextFieldAt(Widget form, int left, int right, int top, int maxLength);
Widget CreateListXY(Widget parent, int x, int y, int width, int visibleItems);
Widget CreateListAt(Widget form, int left, int right, int top, int bottom);
/* The caller's arguments go with the attachments into the scrolled list;
   the caller's array is not written to. */
Widget CreateListAtArgs(Widget form, int left, int right, int top, int bottom, ArgList args,
                        Cardinal argCount);
Widget CreateFrameAt(Widget form, int left, int right, int top, int bottom, int titleId);
Widget CreateFormAt(Widget form, int left, int right, int top, int bottom, int fractionBase);
Widget CreateOptionMenuAt(Widget form, int left, int right, int top, int labelId);
Widget CreateRadioBoxAt(Widget form, int left, int right, int top, int bottom);
Widget CreateToggleXY(Widget parent, int x, int y, int labelId, Boolean set);
Widget CreateToggleAt(Widget form, int left, int top, int labelId, Boolean set);
Widget CreateScaleXY(Widget parent, int x, int y, int minimum, int maximum, int titleId);
Widget CreateScaleAt(Widget form, int left, int top, int minimum, int maximum, int value,
                     int titleId);

#endif
