/* The HTML widget under the name generated programs include: XmHTML of the
   system. */
#ifndef QUON_KIT_XM_XMHTML_H
#define QUON_KIT_XM_XMHTML_H
#include <XmHTML/XmHTML.h>
/* The document loading block of the HTML view changes to the document's
   directory and frees the path it got. */
#include <stdlib.h>
#include <unistd.h>
#endif
