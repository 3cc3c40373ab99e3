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

// A colour of the renderer: hue (0 red, 21845 green), saturation and value,
// each 0..65535.
struct ScColor {
  int hue, saturation, value;
};

// The view's window in the plane of the reference point (view-reference
// coordinates).
struct ScWindow {
  double xmin, ymin, xmax, ymax;
};

// One component of a colour table: level counts and the fractions 0..1 of
// the range that the component sweeps.
struct ScColorRange {
  int min_levels, max_levels;
  double first, last;
};

// The view's colour table; the hue's maximum level count is the number of
// hue regions.
struct ScColorTable {
  int levels;
  ScColorRange hue, saturation, value;
};

}  // namespace zelv
