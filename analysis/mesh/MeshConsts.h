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

namespace MeshConsts {

// The result views of the analysis display. The manager sorts them into aero,
// structural and rig groups; the views it treats apart are named by what they show,
// the others by their number only, since the manager knows them only by their group.
enum ViewResultType : int {
    AeroMesh = 5,
    StructMesh = 6,
    StructDeformedMesh = 13,
    StructWrinkles = 14,
    AeroPressureCoeff = 16,
    StructView18 = 18,
    StructView19 = 19,
    RigView20 = 20,
    RigView21 = 21,
    RigView22 = 22,
    StructView23 = 23,
    AeroPressure = 27,
    RigView32 = 32,
    StructVonMises = 34,
    StructView37 = 37,
    StructScaled = 38,
    StructView39 = 39,
    DesignOnly = 41,
    StructOnStructSheeting = 42,
    AeroOnStructSheeting = 43,
};

// Which shapes the deformed-mesh view draws.
enum DeformedMeshView : int { DeformedAndOriginal = 0, DeformedOnly = 1, OriginalOnly = 2 };

// Which principal stress directions the stress view draws.
enum StructPrinVecMode : int { BothPrincipal = 0, FirstPrincipal = 1, SecondPrincipal = 2 };

} // namespace MeshConsts
