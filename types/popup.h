/* The popup menu of a dialog (type 13): generated only, never live. */
#ifndef QUON_TYPES_POPUP_H
#define QUON_TYPES_POPUP_H

#include "types/pulldown.h"

#endif
