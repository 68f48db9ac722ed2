// What describes one wire of the rig for the structural model: its material,
// diameter, tuning (a shortening or a load, optionally a tension at a final length),
// the weights of its end fittings, a custom breaking load and whether it is used.
// SI units: metres, newtons, kilograms.
#pragma once

#include "platform/Object.h"
#include "rig/library/BeamMaterial.h"
#include "rig/Delta.h"

class CArchive;

class CableProperties : public CObject {
    DECLARE_SERIAL(CableProperties)

public:
    // Metres: the diameter a new wire starts with.
    static constexpr double kDefaultDiameter = 0.005;

    // 5 mm, the library's "Cable NAVTEC Rod Nitronic 50" when it has one (else the
    // default material), tuned by length, enabled.
    CableProperties();
    CableProperties(const CableProperties& other);
    CableProperties& operator=(const CableProperties& other);
    ~CableProperties() override = default;

    bool GetEnabled() const { return enabled; }
    void SetEnabled(bool e) { enabled = e; }
    bool GetUseFinalTension() const { return useFinalTension; }
    void SetUseFinalTension(bool u) { useFinalTension = u; }
    double GetFinalLength() const { return finalLength; }
    void SetFinalLength(double l) { finalLength = l; }
    bool TuningUseLoad() const { return tuningUseLoad; }
    void SetTuningUseLoad(bool u) { tuningUseLoad = u; }
    const Delta<double>& GetTuningLoad() const { return tuningLoad; }
    void SetTuningLoad(double n) { tuningLoad.value = n; }
    const Delta<double>& GetLowerAttachWeight() const { return lowerAttachWeight; }
    void SetLowerAttachWeight(double kg) { lowerAttachWeight.value = kg; }
    const Delta<double>& GetUpperAttachWeight() const { return upperAttachWeight; }
    void SetUpperAttachWeight(double kg) { upperAttachWeight.value = kg; }
    const Delta<double>& GetCustomBreakingLoad() const { return customBreakingLoad; }
    void SetCustomBreakingLoad(double n) { customBreakingLoad.value = n; }
    const Delta<double>& GetDiameter() const { return diameter; }
    void SetDiameter(double m) { diameter.value = m; }
    const Delta<double>& GetTuningLength() const { return tuningLength; }
    void SetTuningLength(double m) { tuningLength.value = m; }
    // Millimetres, as the editors show them.
    double GetDiameterMM() const { return diameter.value * 1000.0; }
    void SetDiameterMM(double mm) { diameter.value = mm * 0.001; }
    double GetTuningLengthMM() const { return tuningLength.value * 1000.0; }
    void SetTuningLengthMM(double mm) { tuningLength.value = mm / 1000.0; }
    // m2, kg/m.
    double GetArea() const;
    double GetLinearDens() const;
    // N: the section times the material's breaking strength; the custom breaking load
    // is a separate figure and is not consulted.
    double GetBreakingLoad() const;
    // Pa and GPa.
    double GetShear() const { return material.GetShear(); }
    double GetYoungsGPa() const { return material.GetYoungsGPa(); }
    double GetYoungs() const { return material.GetYoungs(); }
    double GetVolumeDens() const { return material.GetDensity(); }

    void SetMaterial(const BeamMaterial& m) { material = m; }
    BeamMaterial GetMaterial() const { return material; }
    CString GetMaterialName() const { return material.GetName(); }

    // The shortening that gives the tuning load at length (m).
    double GetTuningLengthFromLoad(double length) const;
    // The load the tuning (shortening, or tension at the final length) gives at length.
    double GetTuningLoadFromLength(double length) const;
    // The shortening that brings a wire of this length to its final length.
    double GetTuningLengthFromFinal(double length) const { return length - finalLength; }

    // Applies an edit made for a wire of the given length (m): a change of tuning mode
    // first converts the current tuning at that length, then each value adds the edit's
    // delta or takes its absolute value.
    void ApplyDelta(const CableProperties& other, double length);
    // The delta flags of the six numeric values.
    void SetDelta(bool flag);
    // Sets the six flags; a true flag also zeroes the values and leaves the
    // final-tension mode, making an edit that changes nothing until a field is set.
    void InitAllToDelta(bool flag);
    void CopyDeltaStatus(const CableProperties& other);

    // The enabled flag is not stored; reading leaves it as it was.
    void Serialize(CArchive& ar) override;

private:
    // EA, N.
    double AxialStiffness() const;

    BeamMaterial material;
    Delta<double> diameter{kDefaultDiameter, false};
    Delta<double> tuningLength;
    bool enabled = true;
    bool useFinalTension = false;
    double finalLength = 0.0;
    bool tuningUseLoad = false;
    Delta<double> tuningLoad;
    Delta<double> lowerAttachWeight;
    Delta<double> upperAttachWeight;
    Delta<double> customBreakingLoad;
};
