// How a UD-tape group lays its paths; the stored value of the group's style.
#pragma once

enum UDTapeGroupStyle : int {
    UDTAPE_RADIAL = 0,
    UDTAPE_PARALLEL = 1,
    UDTAPE_RADIAL_PATCH = 2,
    UDTAPE_PARALLEL_PATCH = 3,
    UDTAPE_PARALLEL_ELLIPSE = 4,
    UDTAPE_FIBER = 5,
};
