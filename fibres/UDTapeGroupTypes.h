// How a UD-tape group lays its paths, where they start and where they run to: the
// stored values of the group's style, source and destination.
#pragma once

enum UDTapeGroupStyle : int {
    UDTAPE_RADIAL = 0,
    UDTAPE_PARALLEL = 1,
    UDTAPE_RADIAL_PATCH = 2,
    UDTAPE_PARALLEL_PATCH = 3,
    UDTAPE_PARALLEL_ELLIPSE = 4,
    UDTAPE_FIBER = 5,
};

// The numbered sources (reef, reef luff, reef leech, batten, spreader) take the
// group's source index as which one.
enum UDTapeGroupSource : int {
    UDTAPE_SRC_TACK = 0,
    UDTAPE_SRC_CLEW = 1,
    UDTAPE_SRC_HEAD = 2,
    UDTAPE_SRC_REEF = 3,
    UDTAPE_SRC_REEF_LUFF = 4,
    UDTAPE_SRC_REEF_LEECH = 5,
    UDTAPE_SRC_BATTEN = 6,
    UDTAPE_SRC_FOOT_PARALLEL = 7,
    UDTAPE_SRC_WATER_PARALLEL = 8,
    UDTAPE_SRC_LEECH_90 = 9,
    UDTAPE_SRC_SPREADER = 10,
    UDTAPE_SRC_LUFF_90 = 11,
    UDTAPE_SRC_LUFF_PARALLEL = 12,
    UDTAPE_SRC_LEECH_PARALLEL = 13,
};

enum UDTapeGroupDest : int {
    UDTAPE_DEST_TACK = 0,
    UDTAPE_DEST_CLEW = 1,
    UDTAPE_DEST_HEAD = 2,
    UDTAPE_DEST_LUFF = 3,
    UDTAPE_DEST_LEECH = 4,
    UDTAPE_DEST_FOOT = 5,
};
