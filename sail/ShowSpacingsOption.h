// Which spacing labels a 2D design view writes along an edge or a row of slides.
#pragma once

// 0 none; 1 the distance between consecutive points; 2 the summed distance from the
// edge's start.
enum ShowSpacingsOption : int { SHOW_SPACINGS_NONE = 0, SHOW_SPACINGS_RELATIVE = 1, SHOW_SPACINGS_ABSOLUTE = 2 };
