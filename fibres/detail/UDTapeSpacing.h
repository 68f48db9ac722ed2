// The spacing at which tape outlines and paths are sampled on the mold.
#pragma once

namespace udtape {
// The profile's fibre point spacing, model units; the usual 0.1 m where the profile
// holds 0 or less, which would ask for endless samples.
double PointSpacing();
} // namespace udtape
