// One row of the rig analysis's panel results: the largest stress and axial force
// among a panel's elements, which panel it is and its material.
#pragma once

#include "platform/CString.h"
#include "rig/library/BeamMaterial.h"

class MastPanelResults {
public:
    enum Type { Error = 0, Panel = 1, Crane = 2, Spreader = 3, Jumper = 4, Diamond = 5, Gaff = 6, Jackyard = 7,
                TopsailYard = 8 };
    // Rows without a side carry 0.
    enum Side { NoSide = 0, Starboard = 1, Port = 2 };

    MastPanelResults() = default;
    MastPanelResults(int mastIndex, int panelIndex, const BeamMaterial& material, Type type, Side side);

    // "Panel 3", "Sp 1 starb", "Di 2 port", "Crane"...; any side but starboard is port.
    CString GetPanelName() const;

    // Signed values of largest magnitude.
    double maxStress = 0.0;
    double maxAxialForce = 0.0;
    int mastIndex = 0;
    int panelIndex = 0;
    Type type = Error;
    Side side = NoSide;
    BeamMaterial material;
};
