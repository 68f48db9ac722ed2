// Which 2D view a curve's Draw operations show: 0 the x-y view, 1 the y-z view (the
// elevation seen along the boat), 2 the x-z view (the side elevation).
#pragma once

enum ViewAxisType_t : int {};
