/*
 * Resource names of widget records and their paths in resource
 * specifications of the generated program.
 */
#ifndef QUON_MODEL_RESNAME_H
#define QUON_MODEL_RESNAME_H

#include "model/records.h"

/* A new text: the base, or the first "<base><n>" (n from 1) that does not
   clash within the widget's scope; null for a null record. */
char *UniqueResourceName(WidRec *w, const char *base);
/* The first "<base><n>" for which ResNameFreeInContainer answers 1. */
char *UniqueContainerResName(WidRec *w, const char *base);
/* The first "<base><n>" for which ResNameFreeInMenu answers 1. */
char *UniqueMenuResName(MenuRec *menu, const char *base);

/* A new text: the widget's resource path (project resource name, then the
   containers, frames and dialog levels above it, then its resource name);
   null for a null record. */
char *GetResourcePath(WidRec *w);
/* A new text "<project>*<root>.menuBar*<item>" for an item of any dialog's
   menu bar or popup menu; null when no dialog holds it. */
char *GetMenuItemResourcePath(WidRec *item, PrjRec *prj);

/* While one lives, GetMenuItemResourcePath finds an item's dialog in an
   index of the current project's menu items made once, in place of a
   search of every menu for each item. A run that writes resource lines
   holds one; the menus must not change meanwhile. Nested ones share the
   outermost index. */
class MenuItemIndexScope {
 public:
  MenuItemIndexScope();
  ~MenuItemIndexScope();
  MenuItemIndexScope(const MenuItemIndexScope &) = delete;
  MenuItemIndexScope &operator=(const MenuItemIndexScope &) = delete;
};

#endif
