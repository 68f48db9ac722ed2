// Choices of the analysis meshes that the settings and the analyses share.
#pragma once

namespace MeshConsts {

// The density of a sail's aerodynamic lattice: three sizes by the sails' aspect ratio,
// three by a spacing, one of the user's size and one of the user's spacing.
enum MeshDensType : int {
    Coarse = 0,
    Medium = 1,
    Fine = 2,
    CoarseAbs = 3,
    MediumAbs = 4,
    FineAbs = 5,
    Custom = 6,
    CustomSpacing = 7,
};

} // namespace MeshConsts
