// A hit area of the 2D cutting-pattern editors: one panel's (or a whole zone's) outline
// on the screen with the panel and zone it stands for. The caller's list owns it.
#pragma once

#include "geometry/Point2i.h"

class CSailZone;

struct ui_rect {
    // Corners on the screen; a four-cornered area leaves p[4] and p[5] at (0, 0).
    Point2i p[6];
    // The contents' zone number when drawn.
    int zoneNum = 0;
    // The panel's index within its zone.
    int panelNum = 0;
    CSailZone* zone = nullptr; // not owned
};
