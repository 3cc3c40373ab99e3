/*
 * Manual pages in xman: the page of a topic (a C identifier: a function or
 * a widget class) is formatted by man into a private temporary file, which
 * xman shows; the file goes when xman ends or the builder exits.
 */
#ifndef QUON_DESIGNER_MANPAGE_H
#define QUON_DESIGNER_MANPAGE_H

#include <X11/Intrinsic.h>

/* 1 when the topic is a C identifier (letters, digits, '_', not starting
   with a digit). */
int IsManualTopic(const char *topic);
/* Formats the topic's manual page and starts xman on it. Failures are shown
   in error boxes under parent: a topic that is no identifier (RES_NO_CLASS),
   no process (RES_NO_FORK), xman that cannot start (RES_NO_XMAN). 1 when
   xman runs. */
int ShowManualPage(Widget parent, const char *topic);

#endif
