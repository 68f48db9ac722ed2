// A spinnaker's fitting measurements: its name and notes, reported as a spinnaker's.
#pragma once

#include "rig/SailRigMeasurements.h"

class SpinSailRigMeasurements : public SailRigMeasurements {
    DECLARE_SERIAL(SpinSailRigMeasurements)

public:
    SpinSailRigMeasurements() = default;
    SpinSailRigMeasurements(const SpinSailRigMeasurements& other) : SailRigMeasurements() { Copy(other); }
    SpinSailRigMeasurements& operator=(const SpinSailRigMeasurements& other)
    {
        Copy(other);
        return *this;
    }
    ~SpinSailRigMeasurements() override = default;

    void Copy(const SpinSailRigMeasurements& other) { SailRigMeasurements::Copy(other); }

    // Schema 1: its own class record, the name, the notes.
    void Serialize(CArchive& ar) override;
    // "Spin Sail Name: ", the name and the notes.
    CString ToString() const;
};
