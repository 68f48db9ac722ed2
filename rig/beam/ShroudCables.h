// The four wires of one shroud level of the older beam model: diagonal, vertical,
// forward diagonal and a fourth position.
#pragma once

#include "platform/Object.h"
#include "rig/CableProperties.h"

class CArchive;

class ShroudCables : public CObject {
    DECLARE_SERIAL(ShroudCables)

public:
    enum Loc { Diagonal = 0, Vertical = 1, FwdDiagonal = 2, Fourth = 3 };
    static constexpr int NUM_CABLES = 4;

    ShroudCables() = default;
    ShroudCables(const ShroudCables& other);
    ShroudCables& operator=(const ShroudCables& other);
    ~ShroudCables() override = default;

    // Null for a location outside 0 to 3.
    CableProperties* GetCableProperties(Loc l);
    // The diameter of all four wires; their delta flags stay.
    void SetAllShroudDiameter(double d);
    void SetAll(const CableProperties& c);

    // Stored under CableProperties' class record, not one of its own: the record,
    // a count (4), then each wire's record. Records past the fourth are read and
    // dropped; slots past a shorter count keep their values.
    void Serialize(CArchive& ar) override;

private:
    CableProperties cables[NUM_CABLES];
};
