// One ply material of a composite spar laminate: a beam material with the ply's
// moduli along and across the fibres, its shear modulus and thickness, or these
// derived from fibre and matrix properties and the fibre volume fraction (rule of
// mixtures and Halpin-Tsai). An entry of the ply material library
// "compbaselib_user.txt", keyed by its name. SI units throughout.
#pragma once

#include "rig/library/BeamMaterial.h"

// Its stored class record names CObject, not BeamMaterial, as its base.
class CompositeBaseMaterial : public BeamMaterial {
    DECLARE_SERIAL(CompositeBaseMaterial)

public:
    // An unnamed explicit ply of the user's: 70 GPa along and across, G12 20 GPa,
    // 0.1 mm thick.
    CompositeBaseMaterial();
    CompositeBaseMaterial(const CString& name, bool userData);
    // Copies run the mixture computation of a mixture ply.
    CompositeBaseMaterial(const CompositeBaseMaterial& other);
    CompositeBaseMaterial(const CString& name, const CompositeBaseMaterial& from);
    CompositeBaseMaterial& operator=(const CompositeBaseMaterial& other);
    ~CompositeBaseMaterial() override = default;

    double GetYoungs1() const { return youngs1; }
    void SetYoungs1(double e) { youngs1 = e; }
    double GetYoungs2() const { return youngs2; }
    void SetYoungs2(double e) { youngs2 = e; }
    // G12 as entered.
    double GetShear() const { return shear; }
    void SetShear(double g) { shear = g; }
    double GetYoungs1GPa() const { return youngs1 * 1e-9; }
    void SetYoungs1GPa(double e) { youngs1 = e * 1e9; }
    double GetYoungs2GPa() const { return youngs2 * 1e-9; }
    void SetYoungs2GPa(double e) { youngs2 = e * 1e9; }
    double GetShearGPa() const { return shear * 1e-9; }
    void SetShearGPa(double g) { shear = g * 1e9; }
    // Metres.
    double GetThickness() const { return thickness; }
    void SetThickness(double t) { thickness = t; }
    double GetThicknessMM() const { return thickness * 1000.0; }
    void SetThicknessMM(double t) { thickness = t / 1000.0; }

    bool GetIsMixture() const { return isMixture; }
    double GetVolumeFrac() const { return volumeFrac; }
    // Makes the ply a mixture; its derived constants follow at its next copy or read.
    void SetVolumeFrac(double f)
    {
        volumeFrac = f;
        isMixture = true;
    }

    // The constants a laminate uses: the derived ones for a mixture ply.
    double GetShear1() const { return isMixture ? shear1Mix : shear; }
    double GetShear2() const { return isMixture ? shear2Mix : shear; }
    double GetPoisson1() const { return isMixture ? poisson1Mix : poisson; }
    double GetPoisson2() const { return isMixture ? poisson2Mix : poisson; }
    double GetDensity() const;

    // E, Poisson ratio and G in Pa, or with E and G in GPa.
    void GetFiberProp(double& e, double& nu, double& g) const;
    void GetMatrixProp(double& e, double& nu, double& g) const;
    void GetFiberPropGPa(double& e, double& nu, double& g) const;
    void GetMatrixPropGPa(double& e, double& nu, double& g) const;
    void SetFiberProp(double e, double nu, double g);
    void SetMatrixProp(double e, double nu, double g);
    void SetFiberPropGPa(double e, double nu, double g);
    void SetMatrixPropGPa(double e, double nu, double g);
    void GetDensity(double& fibre, double& matrix) const;
    void SetDensity(double fibre, double matrix);

    // The beam material line, then "::3 <E1> <E2> <G12> <thickness> <mixture> <Vf>
    // <fibre E nu G> <matrix E nu G> <fibre density> <matrix density>". A line without
    // its ply part reads as a beam material line and keeps the ply values. A mixture
    // ply whose rule of mixtures has no finite result is refused.
    bool FromStr(const CString& line);
    void ToStr(CString& line) const;

    // The class record, the beam material's record, then E1, E2, G12, the mixture
    // flag, the nine fibre, matrix and fraction values and the thickness. A mixture
    // ply read reruns its mixture computation.
    void Serialize(CArchive& ar) override;
    // Loads a stored ply and resolves it against the settings' ply material library as
    // BeamMaterial::LoadMaterialCheckLib does against the beam materials.
    void LoadMaterialCheckLib(CArchive& ar);

private:
    static constexpr int PLY_LINE_VERSION = 3;

    void copy_ply(const CompositeBaseMaterial& other);
    void do_mixtures();

    double youngs1 = 70000000000.0;
    double youngs2 = 70000000000.0;
    double shear = 20000000000.0;
    double thickness = 0.0001;
    double poisson1Mix = 0.0;
    double poisson2Mix = 0.0;
    double shear1Mix = 0.0;
    double shear2Mix = 0.0;
    bool isMixture = false;
    double fiberYoungs = 100000000000.0;
    double matrixYoungs = 20000000000.0;
    double fiberPoisson = 0.1;
    double matrixPoisson = 0.3;
    double fiberShear = 10000000000.0;
    double matrixShear = 5000000000.0;
    double fiberDensity = 0.0;
    double matrixDensity = 0.0;
    double volumeFrac = 0.6;
};
