/*
 * The object browser's snapshot of the project: one node per object in
 * pre-order (a node, then each child's whole subtree; the child count is
 * the only link to the children), its three layouts, drawing the whole
 * picture, the node under a point, shrinking subtrees and the highlight of
 * the node under the pointer.
 */
#ifndef QUON_BROWSER_BRTREE_H
#define QUON_BROWSER_BRTREE_H

#include "browser/brnode.h"

#include <X11/Intrinsic.h>

#include <string>
#include <vector>

struct PrjRec;

struct BrNode {
  int kind = 0;
  std::vector<std::string> callbacks;
  std::vector<std::string> functionRefs;
  std::string name, cls, resource;
  int flags = 0; /* BR_SHRUNK, BR_HIGHLIGHT */
  BrBox box = {0, 0, 0, 0};
  int childCount = 0;
};

/* Builds the snapshot of the project (the project node first). */
void BrBuildTree(PrjRec *prj);
void BrDestroyTree(void);
const std::vector<BrNode> &BrTreeNodes(void);

/* Places every node and sizes the drawing area (when given) to the
   layout's extent, at most 32767 pixels each way. */
void BrLayout(Widget area, int flags);
/* Extent of the last layout. */
void BrLayoutExtent(int *width, int *height);
/* Clears the image, draws every node and copies to the window unless the
   flags hold BR_OFFSCREEN_ONLY; answers 2 then, else 0. */
int BrRedraw(int flags);

/* Index of the node under the point, -1 for none. */
int BrHitTest(int x, int y);
void BrToggleShrink(Widget area, int x, int y);
void BrHighlight(int x, int y);
void BrUnhighlightAll(void);

#endif
