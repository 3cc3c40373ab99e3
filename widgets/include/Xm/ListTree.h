/*
 * ListTree: a tree of text items of the Quon widget library (libWidgets),
 * drawn one item a line, indented by depth, each with a picture that tells
 * a branch (an item with children, or one added as a branch) from a leaf
 * and an open item from a closed one. Usually made inside a scrolled
 * window with XmCreateScrolledListTree. Link with -lWidgets -lXquon -lXm
 * -lXt -lX11 -lstdc++ -lm.
 *
 * Pointer and keys:
 *   Button 1            highlights the item under the pointer alone and
 *                       calls the highlightCallback;
 *   Button 1 twice      (or Return on the highlighted item) opens a closed
 *                       item and closes an open one, then calls the
 *                       activateCallback;
 *   Button 3            calls the menuCallback for the item under it.
 * Deleting an item (ListTreeDelete, ListTreeDeleteChildren, destroying the
 * widget) calls the destroyItemCallback for it and for each of its
 * descendants, the children first, while the item is still valid.
 */
#ifndef QUON_XM_LISTTREE_H
#define QUON_XM_LISTTREE_H

#include <Xm/Xm.h>

#ifdef __cplusplus
extern "C" {
#endif

extern WidgetClass listtreeWidgetClass;
typedef struct _ListTreeClassRec *ListTreeWidgetClass;
typedef struct _ListTreeRec *ListTreeWidget;

/* Resources (besides those of XmPrimitive). */
#ifndef XtNbranchPixmap
#define XtNbranchPixmap ((char *)"branchPixmap")         /* closed branch */
#endif
#ifndef XtNbranchOpenPixmap
#define XtNbranchOpenPixmap ((char *)"branchOpenPixmap") /* open branch */
#endif
#ifndef XtNleafPixmap
#define XtNleafPixmap ((char *)"leafPixmap")             /* closed leaf */
#endif
#ifndef XtNleafOpenPixmap
#define XtNleafOpenPixmap ((char *)"leafOpenPixmap")     /* open leaf */
#endif
#ifndef XtNindent
#define XtNindent ((char *)"indent")                     /* pixels per level, default 16 */
#endif
#ifndef XtNfont
#define XtNfont ((char *)"font")                         /* XFontStruct *; default: the server's "fixed" */
#endif
#ifndef XtNactivateCallback
#define XtNactivateCallback ((char *)"activateCallback")       /* ListTreeActivateStruct */
#endif
#ifndef XtNdestroyItemCallback
#define XtNdestroyItemCallback ((char *)"destroyItemCallback") /* ListTreeItemReturnStruct */
#endif
#ifndef XtNhighlightCallback
#define XtNhighlightCallback ((char *)"highlightCallback")     /* ListTreeMultiReturnStruct */
#endif
#ifndef XtNmenuCallback
#define XtNmenuCallback ((char *)"menuCallback")               /* ListTreeItemReturnStruct */
#endif
#define XtCBranchPixmap ((char *)"BranchPixmap")
#define XtCLeafPixmap ((char *)"LeafPixmap")
#define XtCIndent ((char *)"Indent")

/* Reasons in the call data. */
enum {
  LISTTREE_OPEN = 1,      /* activateCallback: the item was opened */
  LISTTREE_CLOSE = 2,     /* activateCallback: the item was closed */
  LISTTREE_MENU = 3,      /* menuCallback */
  LISTTREE_DESTROY = 4,   /* destroyItemCallback */
  LISTTREE_HIGHLIGHT = 5  /* (highlightCallback has no reason member) */
};

/* One item. Read the fields; change them only through the functions. */
typedef struct _ListTreeItem {
  char *text;           /* owned by the tree */
  Boolean open;
  Boolean highlighted;
  Boolean branch;       /* added as a branch: drawn as one even without children */
  struct _ListTreeItem *parent, *firstchild, *prevsibling, *nextsibling;
  Pixmap openPixmap;    /* the item's own pictures; None: the tree's */
  Pixmap closedPixmap;
  XtPointer user_data;  /* the program's */
} ListTreeItem;

typedef struct {
  int reason;           /* LISTTREE_OPEN or LISTTREE_CLOSE */
  ListTreeItem *item;
  Boolean open;         /* the item's state now */
  ListTreeItem **path;  /* the item's ancestors from the top, then the item */
  int count;            /* entries of path */
} ListTreeActivateStruct;

typedef struct {
  int reason;           /* LISTTREE_MENU or LISTTREE_DESTROY */
  ListTreeItem *item;
  XEvent *event;        /* NULL when no event caused it */
} ListTreeItemReturnStruct;

typedef struct {
  ListTreeItem **items; /* the highlighted items, in drawing order */
  int count;
} ListTreeMultiReturnStruct;

/* A managed scrolled window named `name` + "SW" under `parent`, made with
   the arguments, and in it the tree, named `name`, made with them as
   well; answers the tree. The window scrolls automatically: the tree sits
   in its clip window, so the scrolled window is XtParent(XtParent(tree)). */
Widget XmCreateScrolledListTree(Widget parent, const char *name, ArgList args, Cardinal count);

/* A new item with a copy of the text as the last child of `parent` (NULL:
   at the top level); answers it. */
ListTreeItem *ListTreeAdd(Widget w, ListTreeItem *parent, const char *text);
ListTreeItem *ListTreeAddBranch(Widget w, ListTreeItem *parent, const char *text);
ListTreeItem *ListTreeAddLeaf(Widget w, ListTreeItem *parent, const char *text);
/* Removes the item with its descendants (or only its descendants); 1, or
   0 when the item is not in the tree. */
int ListTreeDelete(Widget w, ListTreeItem *item);
int ListTreeDeleteChildren(Widget w, ListTreeItem *item);
/* The first item named `name` among the item and its siblings / among its
   children (NULL item: the top level); NULL when none. */
ListTreeItem *ListTreeFindSiblingName(Widget w, ListTreeItem *item, char *name);
ListTreeItem *ListTreeFindChildrenName(Widget w, ListTreeItem *item, char *name);
ListTreeItem *ListTreeFirstItem(Widget w);
/* Highlights the item alone (NULL: none); calls no callback. */
void ListTreeHighlightItem(Widget w, ListTreeItem *item);
/* The same under an older spelling. */
void ListTreeiHighlightItem(Widget w, ListTreeItem *item);
/* Sorts the children of the item (NULL: the top level) / the item and its
   siblings by text. */
void ListTreeOrderChildren(Widget w, ListTreeItem *item);
void ListTreeOrderSiblings(Widget w, ListTreeItem *item);
/* Redraws now; RefreshOff holds redrawing back until RefreshOn. */
void ListTreeRefresh(Widget w);
void ListTreeRefreshOff(Widget w);
void ListTreeRefreshOn(Widget w);
void ListTreeRenameItem(Widget w, ListTreeItem *item, char *text);
/* Moves the item (with its descendants) / its children to the end of the
   children of `newparent` (NULL: the top level); 0 when that would put an
   item below itself. */
int ListTreeReparent(Widget w, ListTreeItem *item, ListTreeItem *newparent);
int ListTreeReparentChildren(Widget w, ListTreeItem *item, ListTreeItem *newparent);
/* The item's own pictures (None: the tree's again). */
void ListTreeSetItemPixmaps(Widget w, ListTreeItem *item, Pixmap openPixmap, Pixmap closedPixmap);

#ifdef __cplusplus
}
#endif

#endif
