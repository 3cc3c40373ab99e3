/* The HTML widget under the name generated programs include: XmHTML of the
   system. */
#ifndef QUON_KIT_XM_XMHTML_H
#define QUON_KIT_XM_XMHTML_H
#include <XmHTML/XmHTML.h>
#endif
