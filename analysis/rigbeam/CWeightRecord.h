// One line of a rig's weight budget: a named part (a spar, a spreader, a wire or a sum
// of them) with its material, length, diameter, mass and height of its centre of
// gravity. Metres and kilograms.
#pragma once

#include "platform/CString.h"

class CWeightRecord {
public:
    CWeightRecord() = default;
    explicit CWeightRecord(const CString& name) : name(name) {}
    CWeightRecord(const CWeightRecord& other) = default;
    CWeightRecord& operator=(const CWeightRecord& other) = default;
    void CopyFromRef(const CWeightRecord& other) { *this = other; }

    CString GetName() const { return name; }
    void SetName(const CString& v) { name = v; }
    CString GetMatName() const { return matName; }
    void SetMatName(const CString& v) { matName = v; }
    double GetLength() const { return length; }
    void SetLength(double v) { length = v; }
    // Set for wires, 0 for spars, -1 in a sum of parts of different diameters.
    double GetDiameter() const { return diameter; }
    void SetDiameter(double v) { diameter = v; }
    double GetMass() const { return mass; }
    void SetMass(double v) { mass = v; }
    double GetVcg() const { return vcg; }
    void SetVcg(double v) { vcg = v; }
    // kg·m.
    double GetRollStaticMoment() const { return vcg * mass; }

    // The two parts together, unnamed: lengths and masses add, the centre of gravity is
    // the mass-weighted mean (0 when both are massless); the left diameter and material
    // stay only where the right one agrees (diameters within 0.0001), else -1 and empty.
    CWeightRecord operator+(const CWeightRecord& other) const;

private:
    CString matName;
    CString name;
    double length = 0.0;
    double diameter = 0.0;
    double mass = 0.0;
    double vcg = 0.0;
};
