// One cross-section of a mast: its fore-and-aft and transverse dimensions (model
// units) at a height fraction, 0 at the mast foot and 1 at the top.
#pragma once

struct mastSection {
    int longitudinal = 0;
    int transverse = 0;
    double fraction = 0.0;
};
