// The view object of a scene: the records that pass through its resources.
// (The view itself, its camera, matrices and device come with the viewer.)
#pragma once

namespace zelv {

// A device size.
struct ScSize {
  int width, height;
};

// A device rectangle.
struct ScArea {
  int x, y, width, height;
};

// A font: name 1 TIMES_ROMAN, 2 HELVETICA, 3 COURIER, 4 SYMBOL; size in
// points; style 0 NORMAL, 1 BOLD, 2 ITALIC, 3 BOLD_ITALIC.
struct ScFontSpec {
  int name, size, style;
};

}  // namespace zelv
