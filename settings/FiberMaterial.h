// One yarn or tape material of the fibre and UD-tape layouts: elastic constants,
// density, linear density, glue share and display colour. An entry of the fibre and
// tape material libraries, keyed by its id; also stored in documents and in the
// machine archive (X7MP) of the UD-tape machines.
#pragma once

#include "geometry/colourRef.h"
#include "platform/CString.h"
#include "platform/Object.h"

class FiberMaterial : public CObject {
    DECLARE_SERIAL(FiberMaterial)

public:
    FiberMaterial() = default;
    // Gives the material the id of its name; the other fields keep their defaults.
    FiberMaterial(const CString& name, double youngs, double shear, double poisson, double density, double denier);
    FiberMaterial(const FiberMaterial& other) = default;
    FiberMaterial& operator=(const FiberMaterial& other) = default;
    ~FiberMaterial() override = default;

    double GetYoungs() const { return m_youngs; }
    void SetYoungs(double v) { m_youngs = v; }
    // With the link set, the isotropic shear modulus E / (2 (1 + nu)); else the stored one.
    double GetShear() const;
    void SetShear(double v) { m_shear = v; }
    double GetPoisson() const { return m_poisson; }
    void SetPoisson(double v) { m_poisson = v; }
    bool GetLinkShearModulus() const { return m_linkShearModulus; }
    void SetLinkShearModulus(bool v) { m_linkShearModulus = v; }

    // Density in kg/m^3; a tape material keeps its density in the same field.
    double GetDensity() const { return m_density; }
    void SetDensity(double v) { m_density = v; }
    double GetTapeDensitySI() const { return m_density; }
    void SetTapeDensitySI(double v) { m_density = v; }

    // Linear density in denier (grams per 9000 m); a tape material keeps its
    // thickness in metres in the same field.
    double GetDenier() const { return m_denier; }
    void SetDenier(double v) { m_denier = v; }
    double GetTapeThicknessSI() const { return m_denier; }
    void SetTapeThicknessSI(double v) { m_denier = v; }
    // dtex is grams per 10000 m.
    double GetDtex() const { return m_denier / 0.9; }
    void SetDtex(double dtex) { m_denier = dtex * 0.9; }
    // Kilograms per metre.
    double GetLinearDensityKgM() const { return m_denier / 9e6; }
    // The diameter in metres of a round yarn of this linear density and density; 0
    // without a positive density.
    double GetDiameter() const;

    double GetGlueFraction() const { return m_glueFraction; }
    void SetGlueFraction(double v) { m_glueFraction = v; }

    const CString& GetName() const { return m_name; }
    // Also gives the material the id of its new name.
    void SetName(const CString& name);
    bool GetIsInternal() const { return m_isInternal; }
    void SetIsInternal(bool v) { m_isInternal = v; }
    colourRef GetColour() const { return m_colour; }
    void SetColor(const colourRef& c) { m_colour = c; }
    bool IsUserData() const { return m_userData; }
    void SetUserData(bool user) { m_userData = user; }

    int GetId() const { return m_id; }
    // The library moves an entry up while its id is taken.
    void update_id() { ++m_id; }

    // "Ver6 <name>:<Youngs> <Shear> <Poisson> <Denier> <Density> <GlueFraction>:
    // <link> <internal> <r>, <g>, <b>, <a>", colour components in bytes. Lines of
    // versions 1 to 6 are read; numbers are taken in single precision.
    bool FromStr(const CString& line);
    void ToStr(CString& line) const;

    // The document form; the user flag is not stored.
    void Serialize(CArchive& ar) override;
    // The material's block inside a UD-tape machine of the X7MP machine archive:
    // written only by a storing archive, read only by a loading one.
    void WriteX7MP(CArchive& ar) const;
    void ReadX7MP(CArchive& ar);

private:
    void build_id();

    double m_youngs = 0.0;
    double m_shear = 0.0;
    double m_poisson = 0.0;
    double m_density = 0.0;
    double m_denier = 0.0;
    double m_glueFraction = 0.0;
    CString m_name;
    bool m_isInternal = false;
    colourRef m_colour; // opaque black
    bool m_userData = true;
    int m_id = 0;
    bool m_linkShearModulus = false;
};
