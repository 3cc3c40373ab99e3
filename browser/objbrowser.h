/* The object browser. */
#ifndef QUON_BROWSER_OBJBROWSER_H
#define QUON_BROWSER_OBJBROWSER_H

struct PrjRec;

/* Opens or raises the object browser window for the project. */
void OpenObjectBrowser(PrjRec *prj);

#endif
