/*
 * ListTree: a tree of text items, one a line, indented by depth, with a
 * picture for branches and leaves, open or closed (see Xm/ListTree.h).
 */
#include <Xm/ListTreeP.h>

#include <Xm/ScrolledW.h>

#include <stdlib.h>
#include <string.h>

/* A bare cast without a class check, so the public functions pass IsListTree before they use it. */
#define LT(w) (((ListTreeWidget)(w))->list)

/* Space left of the top level, between picture and text, above a line. */
#define MARGIN 4
#define GAP 4
/* Added once to the tallest thing on a line in MeasureLines, so the space is part of line_height
   and the drawing and hit-testing loops need not add it. */
#define LEADING 2
/* The drawn stand-in when the tree has no picture of a kind. */
#define MARK 9

static void Initialize(Widget req, Widget new_w, ArgList args, Cardinal *num_args);
static void Destroy(Widget w);
static void Redisplay(Widget w, XEvent *event, Region region);
static Boolean SetValues(Widget old_w, Widget req, Widget new_w, ArgList args, Cardinal *num_args);
static void SelectAction(Widget w, XEvent *event, String *params, Cardinal *num_params);
static void MenuAction(Widget w, XEvent *event, String *params, Cardinal *num_params);
static void ActivateAction(Widget w, XEvent *event, String *params, Cardinal *num_params);

/* There is no double-click entry: SelectAction tells a second click from a first by its time. The
   action names must match the table below. */
static char defaultTranslations[] =
    "<Btn1Down>:\tlisttree-select()\n"
    "<Btn3Down>:\tlisttree-menu()\n"
    "<Key>Return:\tlisttree-activate()\n";

static XtActionsRec actions[] = {
    {"listtree-select", SelectAction},
    {"listtree-menu", MenuAction},
    {"listtree-activate", ActivateAction},
};

#define OFFSET(field) XtOffsetOf(ListTreeRec, list.field)
/* XmUNSPECIFIED_PIXMAP stands for "no picture" and leads to the drawn marks. The open and closed
   pictures of a kind share one resource class, so one class entry in a resource file sets both. A
   NULL font makes Initialize load one. */
static XtResource resources[] = {
    {XtNbranchPixmap, XtCBranchPixmap, XmRPrimForegroundPixmap, sizeof(Pixmap),
     OFFSET(branch_pixmap), XmRImmediate, (XtPointer)XmUNSPECIFIED_PIXMAP},
    {XtNbranchOpenPixmap, XtCBranchPixmap, XmRPrimForegroundPixmap, sizeof(Pixmap),
     OFFSET(branch_open_pixmap), XmRImmediate, (XtPointer)XmUNSPECIFIED_PIXMAP},
    {XtNleafPixmap, XtCLeafPixmap, XmRPrimForegroundPixmap, sizeof(Pixmap), OFFSET(leaf_pixmap),
     XmRImmediate, (XtPointer)XmUNSPECIFIED_PIXMAP},
    {XtNleafOpenPixmap, XtCLeafPixmap, XmRPrimForegroundPixmap, sizeof(Pixmap),
     OFFSET(leaf_open_pixmap), XmRImmediate, (XtPointer)XmUNSPECIFIED_PIXMAP},
    {XtNindent, XtCIndent, XmRDimension, sizeof(Dimension), OFFSET(indent), XmRImmediate,
     (XtPointer)16},
    {XtNfont, XtCFont, XtRFontStruct, sizeof(XFontStruct *), OFFSET(font), XmRImmediate,
     (XtPointer)NULL},
    {XtNactivateCallback, XtCCallback, XtRCallback, sizeof(XtCallbackList),
     OFFSET(activate_callback), XmRImmediate, (XtPointer)NULL},
    {XtNdestroyItemCallback, XtCCallback, XtRCallback, sizeof(XtCallbackList),
     OFFSET(destroy_item_callback), XmRImmediate, (XtPointer)NULL},
    {XtNhighlightCallback, XtCCallback, XtRCallback, sizeof(XtCallbackList),
     OFFSET(highlight_callback), XmRImmediate, (XtPointer)NULL},
    {XtNmenuCallback, XtCCallback, XtRCallback, sizeof(XtCallbackList), OFFSET(menu_callback),
     XmRImmediate, (XtPointer)NULL},
};
#undef OFFSET

/* There is no resize procedure because the drawing starts at the top left corner and does not
   depend on the widget's size. */
ListTreeClassRec listtreeClassRec = {
    {
        (WidgetClass)&xmPrimitiveClassRec, /* superclass */
        "ListTree",                        /* class_name */
        sizeof(ListTreeRec),               /* widget_size */
        NULL,                              /* class_initialize */
        NULL,                              /* class_part_initialize */
        False,                             /* class_inited */
        Initialize,                        /* initialize */
        NULL,                              /* initialize_hook */
        XtInheritRealize,                  /* realize */
        actions,                           /* actions */
        XtNumber(actions),                 /* num_actions */
        resources,                         /* resources */
        XtNumber(resources),               /* num_resources */
        NULLQUARK,                         /* xrm_class */
        True,                              /* compress_motion */
        XtExposeCompressMultiple,          /* compress_exposure */
        True,                              /* compress_enterleave */
        False,                             /* visible_interest */
        Destroy,                           /* destroy */
        NULL,                              /* resize */
        Redisplay,                         /* expose */
        SetValues,                         /* set_values */
        NULL,                              /* set_values_hook */
        XtInheritSetValuesAlmost,          /* set_values_almost */
        NULL,                              /* get_values_hook */
        NULL,                              /* accept_focus */
        XtVersion,                         /* version */
        NULL,                              /* callback_private */
        defaultTranslations,               /* tm_table */
        NULL,                              /* query_geometry */
        NULL,                              /* display_accelerator */
        NULL,                              /* extension */
    },
    {
        XmInheritBorderHighlight,   /* border_highlight */
        XmInheritBorderUnhighlight, /* border_unhighlight */
        NULL,                       /* translations */
        NULL,                       /* arm_and_activate */
        NULL,                       /* syn_resources */
        0,                          /* num_syn_resources */
        NULL,                       /* extension */
    },
    {
        NULL, /* extension */
    },
};

WidgetClass listtreeWidgetClass = (WidgetClass)&listtreeClassRec;

/* ---- pictures -------------------------------------------------------------- */

static Boolean HasPixmap(Pixmap p) { return p != None && p != XmUNSPECIFIED_PIXMAP; }

/* Width, height and depth of a picture; 0 for none or one the server does
   not know. */
static void PixmapSize(Widget w, Pixmap p, unsigned *width, unsigned *height, unsigned *depth) {
  Window root;
  int x, y;
  unsigned border;
  *width = *height = *depth = 0;
  if (!HasPixmap(p)) return;
  /* Asks the server, so each call costs a round trip. Callers take a width of 0 to mean that there
     is no picture to draw. */
  if (!XGetGeometry(XtDisplay(w), p, &root, &x, &y, width, height, &border, depth))
    *width = *height = *depth = 0;
}

/* The flag keeps an empty branch looking like one; an item added as a leaf counts as a branch as
   soon as it gets a child. */
static Boolean IsBranch(const ListTreeItem *item) { return item->branch || item->firstchild; }

/* The item's own picture for its present state comes first, then the tree's picture for its kind
   and state. An item with just an open picture therefore falls back to the tree's while it is
   closed. The result may still be no picture, which PixmapSize reports as width 0. */
static Pixmap ItemPixmap(Widget w, const ListTreeItem *item) {
  if (item->open && HasPixmap(item->openPixmap)) return item->openPixmap;
  if (!item->open && HasPixmap(item->closedPixmap)) return item->closedPixmap;
  if (IsBranch(item)) return item->open ? LT(w).branch_open_pixmap : LT(w).branch_pixmap;
  return item->open ? LT(w).leaf_open_pixmap : LT(w).leaf_pixmap;
}

/* The height of a line: the font's or the tallest picture's. */
static void MeasureLines(Widget w) {
  Pixmap all[4];
  unsigned width, height, depth;
  /* Starts at the size of the drawn mark, so a tree with neither font nor pictures still has lines
     of 9 + 2 = 11 pixels. */
  int tallest = MARK, i;
  all[0] = LT(w).branch_pixmap;
  all[1] = LT(w).branch_open_pixmap;
  all[2] = LT(w).leaf_pixmap;
  all[3] = LT(w).leaf_open_pixmap;
  if (LT(w).font && LT(w).font->ascent + LT(w).font->descent > tallest)
    tallest = LT(w).font->ascent + LT(w).font->descent;
  /* The four tree-wide pictures count, not those set on single items. With a font of ascent 11 and
     descent 2 and a picture 16 high, the line is 16 + 2 = 18 pixels. */
  for (i = 0; i < 4; i++) {
    PixmapSize(w, all[i], &width, &height, &depth);
    if ((int)height > tallest) tallest = (int)height;
  }
  LT(w).line_height = (Dimension)(tallest + LEADING);
}

/* ---- walking the visible items ---------------------------------------------- */

/* The item drawn after this one: its first child when it is open, else the
   next sibling of it or of the nearest ancestor that has one. */
static ListTreeItem *NextVisible(ListTreeItem *item, int *depth) {
  /* The caller starts depth at 0 with the first top-level item and passes the same variable each
     time. Children of a closed item are skipped even if they are open themselves. */
  if (item->open && item->firstchild) {
    (*depth)++;
    return item->firstchild;
  }
  /* Climbs until some level has a next sibling, taking one off depth for each step up. From the
     last child at depth 2 whose parent has a sibling, one step gives that sibling at depth 1.
     After the last item depth has dropped to -1, so it means nothing once NULL is returned. */
  while (item) {
    if (item->nextsibling) return item->nextsibling;
    item = item->parent;
    (*depth)--;
  }
  return NULL;
}

/* Every item below the top, open or not, in drawing order. */
static ListTreeItem *NextAny(ListTreeItem *item) {
  /* Goes down first, then across, then up, using the links alone. The walk depends on correct
     parent links and must not go on from an item that was unlinked or freed. */
  if (item->firstchild) return item->firstchild;
  while (item) {
    if (item->nextsibling) return item->nextsibling;
    item = item->parent;
  }
  return NULL;
}

/* Without a font the text takes no room, which agrees with Redisplay leaving it out. */
static int TextWidth(Widget w, const char *text) {
  if (!LT(w).font || !text) return 0;
  return XTextWidth(LT(w).font, text, (int)strlen(text));
}

/* The room the picture takes before the text, used by both Layout and Redisplay so that they agree
   on where text begins. A picture whose depth DrawPicture cannot copy still takes its own width
   here, though the mark is drawn. */
static int PictureWidth(Widget w, const ListTreeItem *item) {
  unsigned width, height, depth;
  PixmapSize(w, ItemPixmap(w, item), &width, &height, &depth);
  return width ? (int)width : MARK;
}

/* Grows the widget to hold every visible line. */
static void Layout(Widget w) {
  int depth = 0, rows = 0, widest = 0;
  ListTreeItem *item;
  Dimension want_w, want_h;
  for (item = LT(w).first; item; item = NextVisible(item, &depth)) {
    /* At depth 2 with indent 16, a picture 16 wide and a text of 60 pixels, the right edge is 4 +
       32 + 16 + 4 + 60 + 4 = 120. */
    int right = MARGIN + depth * LT(w).indent + PictureWidth(w, item) + GAP +
                TextWidth(w, item->text) + MARGIN;
    if (right > widest) widest = right;
    rows++;
  }
  /* The wanted size is at least the present one, so closing a branch or deleting items does not
     shrink the widget. Three lines of 18 pixels need 3 * 18 + 8 = 62, and a widget 100 high stays
     at 100. */
  want_w = (Dimension)(widest > (int)w->core.width ? widest : w->core.width);
  want_h = (Dimension)(rows * LT(w).line_height + 2 * MARGIN);
  if (want_h < w->core.height) want_h = w->core.height;
  if (want_w != w->core.width || want_h != w->core.height)
    XtMakeResizeRequest(w, want_w, want_h, NULL, NULL);
}

/* The last step of the functions that alter the tree. While refresh is off it does nothing, so
   many items can be added between ListTreeRefreshOff and ListTreeRefreshOn for the price of one
   layout. */
static void Changed(Widget w) {
  if (!LT(w).refresh) return;
  Layout(w);
  /* Zero width and height clear the whole window, and True asks for an expose event, so the
     drawing itself happens later in Redisplay. Before the widget is realized there is no window to
     clear. */
  if (XtIsRealized(w)) XClearArea(XtDisplay(w), XtWindow(w), 0, 0, 0, 0, True);
}

/* ---- the widget's procedures ------------------------------------------------ */

static void Initialize(Widget req, Widget w, ArgList args, Cardinal *num_args) {
  XGCValues values;
  (void)req;
  (void)args;
  (void)num_args;
  /* These fields are not resources, so nothing else gives them a first value. */
  LT(w).first = NULL;
  LT(w).refresh = True;
  LT(w).last_click = 0;
  LT(w).last_clicked = NULL;
  /* Records whether the font was loaded here; Destroy frees it just in that case, since a font
     given as a resource belongs to the caller. */
  LT(w).own_font = False;
  if (!LT(w).font) {
    LT(w).font = XLoadQueryFont(XtDisplay(w), "fixed");
    LT(w).own_font = LT(w).font != NULL;
  }
  values.foreground = ((ListTreeWidget)w)->primitive.foreground;
  values.background = w->core.background_pixel;
  /* Copies from pixmaps would otherwise send the widget an event for each picture drawn. */
  values.graphics_exposures = False;
  if (LT(w).font) values.font = LT(w).font->fid;
  /* The GC may be shared with other widgets. The second mask names the parts that may change after
     allocation, and Redisplay relies on the foreground being among them for highlighted lines. */
  LT(w).gc = XtAllocateGC(w, 0,
                          GCForeground | GCBackground | GCGraphicsExposures |
                              (LT(w).font ? GCFont : 0),
                          &values, GCForeground | GCBackground | GCClipMask, 0);
  MeasureLines(w);
  /* A window cannot have a size of 0, so a widget created without a size gets 100 by 100. */
  if (w->core.width == 0) w->core.width = 100;
  if (w->core.height == 0) w->core.height = 100;
}

/* The item's text can still be read in the callback, but its children are already freed, so the
   callback must not follow firstchild. */
static void CallDestroy(Widget w, ListTreeItem *item) {
  ListTreeItemReturnStruct cbs;
  cbs.reason = LISTTREE_DESTROY;
  cbs.item = item;
  cbs.event = NULL;
  XtCallCallbackList(w, LT(w).destroy_item_callback, (XtPointer)&cbs);
}

/* Frees the item and its descendants, the children first, each told to the
   destroyItemCallback before it goes. Unlinks nothing. */
static void FreeItem(Widget w, ListTreeItem *item) {
  ListTreeItem *child = item->firstchild;
  while (child) {
    /* Read before the call, because the child's memory is gone afterwards. */
    ListTreeItem *next = child->nextsibling;
    FreeItem(w, child);
    child = next;
  }
  /* A stale pointer here could make a click on a new item at the same address pass for the second
     half of a double click. */
  if (LT(w).last_clicked == item) LT(w).last_clicked = NULL;
  CallDestroy(w, item);
  XtFree(item->text);
  XtFree((char *)item);
}

static void Destroy(Widget w) {
  ListTreeItem *item = LT(w).first;
  /* Emptied first, so a destroyItemCallback that walks the tree finds no items instead of ones
     already freed. */
  LT(w).first = NULL;
  while (item) {
    ListTreeItem *next = item->nextsibling;
    FreeItem(w, item);
    item = next;
  }
  XtReleaseGC(w, LT(w).gc);
  if (LT(w).own_font) XFreeFont(XtDisplay(w), LT(w).font);
}

static void DrawPicture(Widget w, const ListTreeItem *item, int x, int y) {
  Display *dpy = XtDisplay(w);
  Window win = XtWindow(w);
  GC gc = LT(w).gc;
  Pixmap p = ItemPixmap(w, item);
  unsigned width, height, depth;
  int line = LT(w).line_height;
  PixmapSize(w, p, &width, &height, &depth);
  /* A bitmap is painted in the GC's foreground and background. A pixmap of the widget's depth is
     copied as it is. Any other depth would be an X error in XCopyArea, so the mark is drawn for
     it. */
  if (width && depth == 1) {
    /* Centred in the line: with a line of 18 and a picture 12 high it starts 3 pixels down. */
    XCopyPlane(dpy, p, win, gc, 0, 0, width, height, x, y + (line - (int)height) / 2, 1);
  } else if (width && depth == (unsigned)w->core.depth) {
    XCopyArea(dpy, p, win, gc, 0, 0, width, height, x, y + (line - (int)height) / 2);
  } else {
    /* no picture of the kind: a box, crossed when closed, for a branch; a
       dot for a leaf */
    int top = y + (line - MARK) / 2;
    if (IsBranch(item)) {
      /* XDrawRectangle covers one pixel more than the size it is given, so MARK - 1 makes a box of
         9 by 9. The dash inside becomes a plus when the item is closed. */
      XDrawRectangle(dpy, win, gc, x, top, MARK - 1, MARK - 1);
      XDrawLine(dpy, win, gc, x + 2, top + MARK / 2, x + MARK - 3, top + MARK / 2);
      if (!item->open) XDrawLine(dpy, win, gc, x + MARK / 2, top + 2, x + MARK / 2, top + MARK - 3);
    } else {
      XFillRectangle(dpy, win, gc, x + 2, top + 2, MARK - 4, MARK - 4);
    }
  }
}

static void Redisplay(Widget w, XEvent *event, Region region) {
  Display *dpy = XtDisplay(w);
  Window win = XtWindow(w);
  int depth = 0, y = MARGIN;
  int line = LT(w).line_height;
  ListTreeItem *item;
  (void)event;
  (void)region;
  if (!XtIsRealized(w)) return;
  /* The whole visible tree is drawn for each exposure, whatever part was uncovered. The start at
     MARGIN and the step by line_height must stay the same as in ItemAt, or clicks would land on
     the wrong item. */
  for (item = LT(w).first; item; item = NextVisible(item, &depth), y += line) {
    int x = MARGIN + depth * LT(w).indent;
    int tx = x + PictureWidth(w, item) + GAP;
    DrawPicture(w, item, x, y);
    if (!item->text || !LT(w).font) continue;
    /* Centres ascent plus descent in the line. With a line of 18, ascent 11 and descent 2 the
       baseline is at y + 2 + 11 = y + 13. */
    int baseline = y + (line - LT(w).font->ascent - LT(w).font->descent) / 2 + LT(w).font->ascent;
    int len = (int)strlen(item->text);
    /* Drawn in reverse: a box in the foreground colour, one pixel wider than the text on either
       side, then the text in the background colour. The foreground must be put back, because the
       following items are drawn with the same GC. */
    if (item->highlighted) {
      XFillRectangle(dpy, win, LT(w).gc, tx - 1, y, (unsigned)TextWidth(w, item->text) + 2,
                     (unsigned)line);
      XSetForeground(dpy, LT(w).gc, w->core.background_pixel);
      XDrawString(dpy, win, LT(w).gc, tx, baseline, item->text, len);
      XSetForeground(dpy, LT(w).gc, ((ListTreeWidget)w)->primitive.foreground);
    } else {
      XDrawString(dpy, win, LT(w).gc, tx, baseline, item->text, len);
    }
  }
}

static Boolean SetValues(Widget old_w, Widget req, Widget w, ArgList args, Cardinal *num_args) {
  (void)req;
  (void)args;
  (void)num_args;
  /* New pictures can change the line height, so it is measured again before the redraw that
     returning True brings about. */
  if (LT(old_w).branch_pixmap != LT(w).branch_pixmap ||
      LT(old_w).branch_open_pixmap != LT(w).branch_open_pixmap ||
      LT(old_w).leaf_pixmap != LT(w).leaf_pixmap ||
      LT(old_w).leaf_open_pixmap != LT(w).leaf_open_pixmap || LT(old_w).indent != LT(w).indent) {
    MeasureLines(w);
    return True;
  }
  return ((ListTreeWidget)old_w)->primitive.foreground != ((ListTreeWidget)w)->primitive.foreground;
}

/* ---- pointer and keys --------------------------------------------------- */

static ListTreeItem *ItemAt(Widget w, int y) {
  int depth = 0, top = MARGIN;
  ListTreeItem *item;
  for (item = LT(w).first; item; item = NextVisible(item, &depth), top += LT(w).line_height)
    if (y >= top && y < top + LT(w).line_height) return item;
  return NULL;
}

static void CallHighlight(Widget w) {
  ListTreeMultiReturnStruct cbs;
  ListTreeItem *item;
  int n = 0;
  /* Adds the flag itself, which works because ListTreeHighlightItem stores the result of a
     comparison, 0 or 1. Items inside closed branches are counted too. */
  for (item = LT(w).first; item; item = NextAny(item)) n += item->highlighted;
  /* Room for at least one pointer, so the size asked for is not 0. The array is freed right after
     the callbacks, and a callback that wants to keep it has to copy it. */
  cbs.items = (ListTreeItem **)XtMalloc((Cardinal)((n ? n : 1) * sizeof(ListTreeItem *)));
  cbs.count = 0;
  for (item = LT(w).first; item; item = NextAny(item))
    if (item->highlighted) cbs.items[cbs.count++] = item;
  XtCallCallbackList(w, LT(w).highlight_callback, (XtPointer)&cbs);
  XtFree((char *)cbs.items);
}

/* Works on leaves as well, where it switches between the two leaf pictures. The callbacks may
   delete the item, so callers must not touch it after this returns. */
static void Toggle(Widget w, ListTreeItem *item) {
  ListTreeActivateStruct cbs;
  ListTreeItem *up;
  int n = 0;
  item->open = !item->open;
  /* Comes before the callbacks, which therefore see the tree in its new state. */
  Changed(w);
  for (up = item; up; up = up->parent) n++;
  cbs.reason = item->open ? LISTTREE_OPEN : LISTTREE_CLOSE;
  cbs.item = item;
  cbs.open = item->open;
  cbs.count = n;
  cbs.path = (ListTreeItem **)XtMalloc((Cardinal)(n * sizeof(ListTreeItem *)));
  /* Filled from the back while climbing, so path[0] is the top-level ancestor and the last entry
     the item. For an item at depth 2, n is 3 and the item goes to path[2]. The count was stored
     earlier because n is used up here. */
  for (up = item; up; up = up->parent) cbs.path[--n] = up;
  XtCallCallbackList(w, LT(w).activate_callback, (XtPointer)&cbs);
  XtFree((char *)cbs.path);
}

static void SelectAction(Widget w, XEvent *event, String *params, Cardinal *num_params) {
  ListTreeItem *item;
  (void)params;
  (void)num_params;
  /* A translation set by the user can bind the action to another kind of event, whose fields are
     laid out differently. */
  if (!event || event->type != ButtonPress) return;
  item = ItemAt(w, event->xbutton.y);
  if (!item) return;
  /* The first click of a pair has already highlighted the item, so the second one just opens or
     closes it. */
  if (item == LT(w).last_clicked &&
      event->xbutton.time - LT(w).last_click <= (Time)XtGetMultiClickTime(XtDisplay(w))) {
    /* Forgotten, so a quick third click begins a new pair instead of toggling again. */
    LT(w).last_clicked = NULL;
    Toggle(w, item);
    return;
  }
  /* Stored before the callbacks run: if one of them deletes the item, FreeItem clears the pointer
     again. */
  LT(w).last_clicked = item;
  LT(w).last_click = event->xbutton.time;
  ListTreeHighlightItem(w, item);
  CallHighlight(w);
}

static void MenuAction(Widget w, XEvent *event, String *params, Cardinal *num_params) {
  ListTreeItemReturnStruct cbs;
  (void)params;
  (void)num_params;
  if (!event || event->type != ButtonPress) return;
  /* The highlight stays as it is; the callback gets the item under the pointer, and the event with
     it to place a menu by. */
  cbs.item = ItemAt(w, event->xbutton.y);
  if (!cbs.item) return;
  cbs.reason = LISTTREE_MENU;
  cbs.event = event;
  XtCallCallbackList(w, LT(w).menu_callback, (XtPointer)&cbs);
}

static void ActivateAction(Widget w, XEvent *event, String *params, Cardinal *num_params) {
  ListTreeItem *item;
  (void)event;
  (void)params;
  (void)num_params;
  for (item = LT(w).first; item; item = NextAny(item))
    if (item->highlighted) {
      Toggle(w, item);
      /* Leaves the walk at once, since the callbacks may have changed or freed the items it would
         go on from. */
      return;
    }
}

/* ---- the functions ----------------------------------------------------------- */

static Boolean IsListTree(Widget w) { return w && XtIsSubclass(w, listtreeWidgetClass); }

/* Whether the item belongs to the tree. */
static Boolean InTree(Widget w, const ListTreeItem *wanted) {
  ListTreeItem *item;
  if (!wanted) return False;
  for (item = LT(w).first; item; item = NextAny(item))
    if (item == wanted) return True;
  return False;
}

/* The address of the pointer that heads a list of siblings, with a NULL parent for the top level.
   Linking, unlinking and sorting thus need no separate case for top-level items. */
static ListTreeItem **FirstOf(Widget w, ListTreeItem *parent) {
  return parent ? &parent->firstchild : &LT(w).first;
}

/* The item keeps its children, so a whole subtree moves with it. Its own links are cleared so that
   it can be freed or linked elsewhere. */
static void Unlink(Widget w, ListTreeItem *item) {
  if (item->prevsibling)
    item->prevsibling->nextsibling = item->nextsibling;
  else
    *FirstOf(w, item->parent) = item->nextsibling;
  if (item->nextsibling) item->nextsibling->prevsibling = item->prevsibling;
  item->parent = item->prevsibling = item->nextsibling = NULL;
}

static void LinkLast(Widget w, ListTreeItem *parent, ListTreeItem *item) {
  ListTreeItem **first = FirstOf(w, parent);
  /* Follows the list to its end, so items appear in the order in which they were added. */
  ListTreeItem *last = *first;
  item->parent = parent;
  item->nextsibling = NULL;
  if (!last) {
    item->prevsibling = NULL;
    *first = item;
    return;
  }
  while (last->nextsibling) last = last->nextsibling;
  last->nextsibling = item;
  item->prevsibling = last;
}

static ListTreeItem *AddItem(Widget w, ListTreeItem *parent, const char *text, Boolean branch) {
  ListTreeItem *item;
  if (!IsListTree(w) || (parent && !InTree(w, parent))) return NULL;
  /* Zeroed memory makes the new item closed and not highlighted, with no children. */
  item = (ListTreeItem *)XtCalloc(1, sizeof(ListTreeItem));
  item->text = XtNewString(text ? text : "");
  item->branch = branch;
  item->openPixmap = item->closedPixmap = None;
  LinkLast(w, parent, item);
  Changed(w);
  return item;
}

ListTreeItem *ListTreeAdd(Widget w, ListTreeItem *parent, const char *text) {
  return AddItem(w, parent, text, False);
}

/* The flag gives it the branch picture even before it has a child. */
ListTreeItem *ListTreeAddBranch(Widget w, ListTreeItem *parent, const char *text) {
  return AddItem(w, parent, text, True);
}

ListTreeItem *ListTreeAddLeaf(Widget w, ListTreeItem *parent, const char *text) {
  return AddItem(w, parent, text, False);
}

int ListTreeDelete(Widget w, ListTreeItem *item) {
  if (!IsListTree(w) || !InTree(w, item)) return 0;
  /* Must come before FreeItem, which leaves the links alone; otherwise the neighbours would point
     at freed memory. */
  Unlink(w, item);
  FreeItem(w, item);
  Changed(w);
  return 1;
}

int ListTreeDeleteChildren(Widget w, ListTreeItem *item) {
  if (!IsListTree(w) || !InTree(w, item)) return 0;
  /* Takes the first child each time round, unlinked before it is freed, so the list is whole
     whenever a destroyItemCallback runs. A NULL item is refused above, so the top level cannot be
     emptied this way. */
  while (item->firstchild) {
    ListTreeItem *child = item->firstchild;
    Unlink(w, child);
    FreeItem(w, child);
  }
  Changed(w);
  return 1;
}

/* Finds the first exact match in one list of siblings, upper and lower case being different, and
   does not look into children. A NULL name finds nothing. */
static ListTreeItem *FindFrom(ListTreeItem *item, const char *name) {
  for (; item && name; item = item->nextsibling)
    if (item->text && strcmp(item->text, name) == 0) return item;
  return NULL;
}

ListTreeItem *ListTreeFindSiblingName(Widget w, ListTreeItem *item, char *name) {
  if (!IsListTree(w)) return NULL;
  if (item && !InTree(w, item)) return NULL;
  /* Starts at the head of the list, so siblings before the item, and the item itself, can be found
     too. */
  return FindFrom(item ? *FirstOf(w, item->parent) : LT(w).first, name);
}

ListTreeItem *ListTreeFindChildrenName(Widget w, ListTreeItem *item, char *name) {
  if (!IsListTree(w)) return NULL;
  if (item && !InTree(w, item)) return NULL;
  return FindFrom(*FirstOf(w, item), name);
}

ListTreeItem *ListTreeFirstItem(Widget w) { return IsListTree(w) ? LT(w).first : NULL; }

void ListTreeHighlightItem(Widget w, ListTreeItem *wanted) {
  ListTreeItem *item;
  if (!IsListTree(w)) return;
  /* One pass sets the wanted item and clears the others, so at most one is highlighted. NULL, or
     an item not in this tree, clears the highlight. The highlightCallback is not called from here;
     SelectAction does that for a click. */
  for (item = LT(w).first; item; item = NextAny(item)) item->highlighted = item == wanted;
  Changed(w);
}

void ListTreeiHighlightItem(Widget w, ListTreeItem *item) { ListTreeHighlightItem(w, item); }

/* qsort hands over pointers to the array's elements, hence the double indirection. The order is by
   byte value, so "Zoo" comes before "apple". */
static int ByText(const void *a, const void *b) {
  const ListTreeItem *x = *(ListTreeItem *const *)a;
  const ListTreeItem *y = *(ListTreeItem *const *)b;
  return strcmp(x->text ? x->text : "", y->text ? y->text : "");
}

/* Sorts the sibling chain that begins at *first. */
static void Order(ListTreeItem **first) {
  ListTreeItem *item, **all;
  int n = 0, i;
  for (item = *first; item; item = item->nextsibling) n++;
  if (n < 2) return;
  all = (ListTreeItem **)XtMalloc((Cardinal)(n * sizeof(ListTreeItem *)));
  for (i = 0, item = *first; item; item = item->nextsibling) all[i++] = item;
  /* qsort promises no order among equal texts. */
  qsort(all, (size_t)n, sizeof(ListTreeItem *), ByText);
  /* Rebuilds the links in both directions from the sorted array; parents and children are not
     touched. */
  for (i = 0; i < n; i++) {
    all[i]->prevsibling = i ? all[i - 1] : NULL;
    all[i]->nextsibling = i + 1 < n ? all[i + 1] : NULL;
  }
  *first = all[0];
  XtFree((char *)all);
}

/* Sorts one level, the children of the item or, for NULL, the top level. Deeper levels keep their
   order. */
void ListTreeOrderChildren(Widget w, ListTreeItem *item) {
  if (!IsListTree(w) || (item && !InTree(w, item))) return;
  Order(FirstOf(w, item));
  Changed(w);
}

void ListTreeOrderSiblings(Widget w, ListTreeItem *item) {
  if (!IsListTree(w) || (item && !InTree(w, item))) return;
  Order(FirstOf(w, item ? item->parent : NULL));
  Changed(w);
}

void ListTreeRefresh(Widget w) {
  Boolean held;
  if (!IsListTree(w)) return;
  /* Lays out and redraws once even while updates are held back, then restores that state. */
  held = LT(w).refresh;
  LT(w).refresh = True;
  Changed(w);
  LT(w).refresh = held;
}

void ListTreeRefreshOff(Widget w) {
  if (IsListTree(w)) LT(w).refresh = False;
}

/* The switch is a flag and not a count: one call turns updates on again however often they were
   turned off. */
void ListTreeRefreshOn(Widget w) {
  if (!IsListTree(w)) return;
  LT(w).refresh = True;
  Changed(w);
}

void ListTreeRenameItem(Widget w, ListTreeItem *item, char *text) {
  if (!IsListTree(w) || !InTree(w, item)) return;
  XtFree(item->text);
  item->text = XtNewString(text ? text : "");
  Changed(w);
}

/* Whether `maybe` is the item or below it. */
static Boolean IsWithin(const ListTreeItem *maybe, const ListTreeItem *item) {
  for (; maybe; maybe = maybe->parent)
    if (maybe == item) return True;
  return False;
}

int ListTreeReparent(Widget w, ListTreeItem *item, ListTreeItem *newparent) {
  if (!IsListTree(w) || !InTree(w, item)) return 0;
  /* Moving an item below itself would cut the subtree off and close its parent links into a ring,
     on which the climbing loops would not end. */
  if (newparent && (!InTree(w, newparent) || IsWithin(newparent, item))) return 0;
  /* The item goes to the end of the new parent's list, even when that is the parent it already
     had. NULL moves it to the top level. */
  Unlink(w, item);
  LinkLast(w, newparent, item);
  Changed(w);
  return 1;
}

int ListTreeReparentChildren(Widget w, ListTreeItem *item, ListTreeItem *newparent) {
  if (!IsListTree(w) || !InTree(w, item)) return 0;
  if (newparent && (!InTree(w, newparent) || IsWithin(newparent, item))) return 0;
  /* Taken from the front and added at the back, the children keep their order. The check above
     also refuses the item as its own new parent; the loop would then put back each child it takes
     and not end. */
  while (item->firstchild) {
    ListTreeItem *child = item->firstchild;
    Unlink(w, child);
    LinkLast(w, newparent, child);
  }
  Changed(w);
  return 1;
}

void ListTreeSetItemPixmaps(Widget w, ListTreeItem *item, Pixmap openPixmap, Pixmap closedPixmap) {
  if (!IsListTree(w) || !InTree(w, item)) return;
  /* None gives that state back to the tree's pictures. The pixmaps stay the caller's: FreeItem
     does not free them. */
  item->openPixmap = openPixmap;
  item->closedPixmap = closedPixmap;
  Changed(w);
}

Widget XmCreateScrolledListTree(Widget parent, const char *name, ArgList args, Cardinal count) {
  /* Room for three more arguments; the caller's go to both the scrolled window and the tree. */
  ArgList own = (ArgList)XtMalloc((Cardinal)((count + 3) * sizeof(Arg)));
  const char *base = name ? name : "";
  /* Three more bytes: two for "SW" and one for the terminating zero. */
  char *swName = XtMalloc((Cardinal)(strlen(base) + 3));
  Widget sw, tree;
  Cardinal n = count;
  if (count) memcpy(own, args, count * sizeof(Arg));
  strcpy(swName, base);
  strcat(swName, "SW");
  /* With this policy the scrolled window makes its own scroll bars and moves the tree behind a
     clip window, while Layout lets the tree grow to its full size. */
  XtSetArg(own[n], XmNscrollingPolicy, XmAUTOMATIC);
  n++;
  sw = XtCreateManagedWidget(swName, xmScrolledWindowWidgetClass, parent, own, n);
  XtFree(swName);
  /* the tree stands at the scrolled window's origin */
  n = count;
  XtSetArg(own[n], XmNx, 0);
  n++;
  XtSetArg(own[n], XmNy, 0);
  n++;
  /* The tree is returned unmanaged, so the caller manages it. XtParent of the result is the
     scrolled window, which is managed already. */
  tree = XtCreateWidget(base, listtreeWidgetClass, sw, own, n);
  XtFree((char *)own);
  return tree;
}
