/*
 * Turns the project's linked records into a flat pre-order array of nodes, places those nodes in
 * one of three layouts, and draws them. The snapshot, the last flags, the extent and a shared
 * cursor live in one static Tree. Layout and drawing recurse by child count and move the cursor on
 * by one per node, so the caller must set it to 0 first. Build comes first, then layout, which
 * fills the boxes, then drawing and hit tests, which read them. The pointer functions change flags
 * on the nodes, and shrinking runs layout and drawing again.
 */
#include "browser/brtree.h"

#include "browser/brgraphics.h"
#include "model/records.h"

#include <Xm/Xm.h>

#include <algorithm>

namespace {

struct Tree {
  std::vector<BrNode> nodes;
  size_t cursor = 0; /* the walk's next node */
  int flags = 0;
  // maxDepth is the deepest level position met so far, breadth the next free position across the
  // levels, and lastBreadth the position of the subtree just laid out, which its parent reads.
  long maxDepth = 20, breadth = 20, lastBreadth = 20;
  int width = 0, height = 0;
};
Tree t;

void BuildNode(std::vector<BrNode> &out, int kind, void *object);

template <class Rec>
int BuildList(std::vector<BrNode> &out, int kind, Rec *first) {
  int n = 0;
  // Siblings are chained through Next; the count returned becomes part of the parent's childCount.
  for (Rec *r = first; r; r = r->Next) {
    BuildNode(out, kind, r);
    n++;
  }
  return n;
}

void BuildNode(std::vector<BrNode> &out, int kind, void *object) {
  if (!object) return;
  // The node is kept by index because building the children appends to the same vector and may
  // move its elements. The reference below therefore ends with its block, before the recursion
  // starts.
  size_t at = out.size();
  out.emplace_back();
  {
    BrNode &node = out[at];
    node.kind = kind;
    node.name = BrNodeName(kind, object);
    node.cls = BrNodeClass(kind, object);
    node.resource = BrNodeResource(kind, object);
    node.callbacks = BrNodeCallbacks(kind, object);
    node.functionRefs = BrNodeFunctionRefs(kind, object);
  }
  int children = 0;
  switch (kind) {
    case BR_PROJECT:
      children = BuildList(out, BR_DIALOG, static_cast<PrjRec *>(object)->Dialogs);
      break;
    case BR_DIALOG: {
      DlgRec *d = static_cast<DlgRec *>(object);
      if (d->MenuBar) {
        BuildNode(out, BR_MENU, d->MenuBar);
        children++;
      }
      if (d->Popup) {
        BuildNode(out, BR_MENU, d->Popup);
        children++;
      }
      // The root container gets no node of its own; its widgets and sub-containers hang directly
      // under the dialog.
      if (CtRec *root = d->Containers) {
        children += BuildList(out, BR_WIDGET, root->Widgets);
        children += BuildList(out, BR_CONTAINER, root->Subs);
      }
      break;
    }
    case BR_CONTAINER: {
      CtRec *c = static_cast<CtRec *>(object);
      children = BuildList(out, BR_WIDGET, c->Widgets);
      children += BuildList(out, BR_CONTAINER, c->Subs);
      break;
    }
    case BR_WIDGET:
      children = BuildList(out, BR_WIDGET, static_cast<WidRec *>(object)->Children);
      break;
    case BR_MENU:
      children = BuildList(out, BR_WIDGET, static_cast<MenuRec *>(object)->Items);
      break;
    default:
      break;
  }
  // The count must equal the number of direct child subtrees appended after this node, since the
  // later walks find the children by nothing else.
  out[at].childCount = children;
}

/* One past the last node of the subtree that starts at index i. */
size_t SubtreeEnd(size_t i) {
  // Counts the nodes still owed: each visited node pays for itself and adds its children. For a
  // node at 3 with two leaves, pending goes 1, 2, 1, 0 and the answer is 6.
  size_t pending = 1;
  while (pending > 0 && i < t.nodes.size()) {
    pending += static_cast<size_t>(t.nodes[i].childCount);
    pending--;
    i++;
  }
  return i;
}

// Depth is the position along the levels, x except in the top-down layout, where it is y. Leaves
// take the next free breadth and a parent takes the mean of its children. With H = 20 from left to
// right the step is 40, so two leaves land at 20 and 60 and their parent at 40.
void LayoutNode(long depth) {
  if (t.cursor >= t.nodes.size()) return;
  BrNode &node = t.nodes[t.cursor++];
  long W = BrNodeWidth(0), H = BrNodeHeight(0);
  int layout = t.flags & BR_LAYOUT_MASK;
  long depthStep, breadthStep;
  if (layout == BR_FM_LIKE) {
    depthStep = H + W / 2;
    breadthStep = 2 * H;
  } else if (layout == BR_TOP_DOWN) {
    depthStep = 4 * H;
    breadthStep = W + H;
  } else {
    depthStep = W + 2 * H;
    breadthStep = 2 * H;
  }
  // A shrunk node brings its children's level closer and, as a leaf, takes less breadth: a step of
  // 40 becomes 40 / 4 + 4 = 14.
  bool shrunk = (node.flags & BR_SHRUNK) != 0;
  if (shrunk) {
    depthStep = depthStep / 4 + 4;
    breadthStep = breadthStep / 4 + 4;
  }
  // In the BR_FM_LIKE layout a node takes its own row before its children take theirs, so the rows
  // follow the pre-order and no mean is used.
  long ownBreadth = t.breadth;
  if (layout == BR_FM_LIKE) t.breadth += breadthStep;
  t.maxDepth = std::max(t.maxDepth, depth);
  long sum = 0;
  int children = node.childCount;
  for (int i = 0; i < children; i++) {
    LayoutNode(depth + depthStep);
    sum += t.lastBreadth;
  }
  t.lastBreadth = children > 0 ? sum / children : t.breadth;
  if (layout == BR_FM_LIKE) {
    node.box.x = static_cast<int32_t>(depth);
    node.box.y = static_cast<int32_t>(ownBreadth);
  } else if (layout == BR_TOP_DOWN) {
    node.box.x = static_cast<int32_t>(t.lastBreadth);
    node.box.y = static_cast<int32_t>(depth);
  } else {
    node.box.x = static_cast<int32_t>(depth);
    node.box.y = static_cast<int32_t>(t.lastBreadth);
  }
  node.box.width = shrunk ? 20 : static_cast<int32_t>(W);
  node.box.height = shrunk ? 8 : static_cast<int32_t>(H);
  if (children == 0 && layout != BR_FM_LIKE) t.breadth += breadthStep;
}

void DrawNodeTree(const BrBox *parent, int flags) {
  if (t.cursor >= t.nodes.size()) return;
  const BrNode &node = t.nodes[t.cursor++];
  // Children are drawn first, so the parent's image goes over the ends of their connectors where
  // they overlap. The recursion also leaves the cursor past this subtree for the next sibling.
  for (int i = 0; i < node.childCount; i++) DrawNodeTree(&node.box, flags);
  const std::string &label = (flags & BR_LABEL_MASK) == BR_LABEL_RESOURCE ? node.resource
                             : (flags & BR_LABEL_MASK) == BR_LABEL_CLASS  ? node.cls
                                                                          : node.name;
  // The mark bits are requests for the whole picture; a node gets one back only if it has
  // callbacks or function references to mark.
  int nodeFlags = flags & ~BR_MARK_MASK;
  if ((flags & BR_MARK_CALLBACKS) && !node.callbacks.empty()) nodeFlags |= BR_MARK_CALLBACKS;
  if ((flags & BR_MARK_FUNCTIONS) && !node.functionRefs.empty()) nodeFlags |= BR_MARK_FUNCTIONS;
  nodeFlags |= node.flags;
  BrDrawConnector(node.box, parent, nodeFlags);
  BrDrawNode(node.kind, node.box, label.c_str(), nodeFlags);
}

}  // namespace

void BrBuildTree(PrjRec *prj) {
  // Built aside and swapped in, so the old snapshot stands until the new one is complete. A null
  // project gives an empty tree, and new nodes start unshrunk with empty boxes until BrLayout
  // runs.
  std::vector<BrNode> nodes;
  BuildNode(nodes, BR_PROJECT, prj);
  t.nodes.swap(nodes);
  t.cursor = 0;
}

void BrDestroyTree(void) {
  t.nodes.clear();
  t.cursor = 0;
}

const std::vector<BrNode> &BrTreeNodes(void) { return t.nodes; }

void BrLayout(Widget area, int flags) {
  t.maxDepth = t.breadth = t.lastBreadth = 20;
  t.flags = flags;
  t.cursor = 0;
  LayoutNode(20);
  // Top-down levels run along y, so the two extents trade places before they become width and
  // height.
  if ((flags & BR_LAYOUT_MASK) == BR_TOP_DOWN) std::swap(t.maxDepth, t.breadth);
  long width = t.maxDepth + BrNodeWidth(0) + 20, height = t.breadth + BrNodeHeight(0) + 20;
  // Just the extent is cut to 32767; the node boxes keep their 32-bit positions.
  t.width = static_cast<int>(std::min(width, 32767L));
  t.height = static_cast<int>(std::min(height, 32767L));
  if (area)
    XtVaSetValues(area, XmNwidth, static_cast<Dimension>(t.width), XmNheight,
                  static_cast<Dimension>(t.height), nullptr);
}

void BrLayoutExtent(int *width, int *height) {
  *width = t.width;
  *height = t.height;
}

int BrRedraw(int flags) {
  // Stored before the readiness test, so a later BrToggleShrink uses these flags even if nothing
  // was drawn now.
  t.flags = flags;
  if (!BrGraphicsReady()) return 0;
  BrSelectTarget(1);
  BrClear();
  t.cursor = 0;
  DrawNodeTree(nullptr, flags);
  if (flags & BR_OFFSCREEN_ONLY) return 2;
  BrCopyToWindow();
  return 0;
}

int BrHitTest(int x, int y) {
  for (size_t i = 0; i < t.nodes.size(); i++) {
    const BrBox &b = t.nodes[i].box;
    // The left and top edges are outside and the right and bottom ones inside: a box at x 20 with
    // width 100 takes 21 to 120.
    if (b.x < x && x <= b.x + b.width && b.y < y && y <= b.y + b.height) return static_cast<int>(i);
  }
  return -1;
}

void BrToggleShrink(Widget area, int x, int y) {
  int hit = BrHitTest(x, y);
  if (hit < 0) return;
  for (BrNode &n : t.nodes) n.flags &= ~BR_HIGHLIGHT;
  size_t first = static_cast<size_t>(hit);
  // The hit node alone decides the new state, and its whole subtree takes it, whatever mix was
  // there before.
  bool shrink = !(t.nodes[first].flags & BR_SHRUNK);
  size_t end = SubtreeEnd(first);
  for (size_t i = first; i < end; i++) {
    if (shrink)
      t.nodes[i].flags |= BR_SHRUNK;
    else
      t.nodes[i].flags &= ~BR_SHRUNK;
  }
  int flags = t.flags;
  BrLayout(area, flags);
  BrRedraw(flags);
}

void BrHighlight(int x, int y) {
  int hit = BrHitTest(x, y);
  if (hit < 0) return;
  BrNode &n = t.nodes[static_cast<size_t>(hit)];
  if (n.flags & BR_HIGHLIGHT) return;
  n.flags |= BR_HIGHLIGHT;
  // Target 0 is the window. The off-screen image stays without this frame, so BrUnhighlightAll can
  // restore the area from it; target 1 is selected again afterwards.
  if (!BrSelectTarget(0)) return;
  BrSetColor(BR_SLOT_WHITE);
  BrDrawRectangle(n.box.x, n.box.y, n.box.x + n.box.width, n.box.y + n.box.height);
  BrSelectTarget(1);
}

void BrUnhighlightAll(void) {
  for (BrNode &n : t.nodes) {
    if (!(n.flags & BR_HIGHLIGHT)) continue;
    n.flags &= ~BR_HIGHLIGHT;
    // The frame's far edges lie at x + width and y + height, hence one more pixel each way.
    BrCopyRectToWindow(n.box.x, n.box.y, static_cast<unsigned>(n.box.width + 1),
                       static_cast<unsigned>(n.box.height + 1));
  }
}
