// One fibre direction of a scrim: the spacing between its straight fibres, their
// angle and their fibre material.
#pragma once

#include "platform/CString.h"
#include "platform/Object.h"

class CArchive;

class CFiberScrimEntry : public CObject {
    DECLARE_SERIAL(CFiberScrimEntry)

public:
    CFiberScrimEntry() = default;
    CFiberScrimEntry(const CFiberScrimEntry& other) = default;
    CFiberScrimEntry& operator=(const CFiberScrimEntry& other) = default;
    ~CFiberScrimEntry() override = default;

    // Its class record, the material, the spacing and the angle.
    void Serialize(CArchive& ar) override;

    // Metres, the unit of the fibre diameter.
    double spacing = 0.01;
    // Radians, measured as the structural analysis measures element directions.
    double angle = 0.0;
    // A name of the fibre material library.
    CString material = "Carbon 3000";
};
