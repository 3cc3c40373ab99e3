#include "browser/objbrowser.h"

void OpenObjectBrowser(PrjRec *) {}
