// One sailcloth, laminate layer or glue of the user's material libraries: its name,
// elastic moduli, thickness and weight.
#pragma once

#include "platform/CString.h"
#include "platform/Object.h"

class Material : public CObject {
    DECLARE_SERIAL(Material)

public:
    // The family of a material: isotropic cloth, orthotropic cloth, or a layer of a
    // laminate (the scrim, film and glue libraries).
    enum MaterialType { ISOTROPIC = 0, ORTHOTROPIC = 1, LAYER = 2 };

    // Grams per square metre in one sailmaker's ounce (an ounce per 28.5 in x 36 in).
    static constexpr double SMOZTOGSM_FACTOR = 42.828;

    Material() = default;
    // Youngs2 and Shear start at 0; the weight is given in sailmaker's ounces.
    Material(const CString& name, double youngs, double poisson, double thickness, double weightSMoz,
             MaterialType type, bool user);
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;
    ~Material() override = default;

    // Moduli and the Poisson ratio keep the units of the library they come from.
    double GetYoungs() const { return m_youngs; }
    void SetYoungs(double v) { m_youngs = v; }
    double GetYoungs2() const { return m_youngs2; }
    void SetYoungs2(double v) { m_youngs2 = v; }
    double GetShear() const { return m_shear; }
    void SetShear(double v) { m_shear = v; }
    double GetPoisson() const { return m_poisson; }
    void SetPoisson(double v) { m_poisson = v; }

    // Thickness in millimetres; the SI form in metres.
    double GetThickness() const { return m_thickness; }
    void SetThickness(double v) { m_thickness = v; }
    double GetThicknessSI() const { return m_thickness / 1000.0; }
    void SetThicknessSI(double metres) { m_thickness = metres * 1000.0; }

    // Weight in grams per square metre; the SI form in kg/m^2.
    double GetWeightGSM() const { return m_weightGSM; }
    void SetWeightGSM(double v) { m_weightGSM = v; }
    double GetWeightSI() const { return m_weightGSM / 1000.0; }
    void SetWeightSI(double kgPerSquareMetre) { m_weightGSM = kgPerSquareMetre * 1000.0; }
    double GetWeightSMoz() const { return m_weightGSM / SMOZTOGSM_FACTOR; }
    void SetWeightSMoz(double ounces) { m_weightGSM = ounces * SMOZTOGSM_FACTOR; }

    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    bool GetUserFlag() const { return m_userFlag; }
    void SetUserFlag(bool user) { m_userFlag = user; }
    MaterialType GetType() const { return m_type; }
    void SetType(MaterialType type) { m_type = type; }

    // The moduli, thickness, weight and name; the type and user flag are not stored
    // and are kept when reading.
    void Serialize(CArchive& ar) override;

private:
    double m_youngs = 0.0;
    double m_youngs2 = 0.0;
    double m_shear = 0.0;
    double m_poisson = 0.0;
    double m_thickness = 0.0;
    double m_weightGSM = 0.0;
    CString m_name;
    bool m_userFlag = false;
    MaterialType m_type = ISOTROPIC;
};
