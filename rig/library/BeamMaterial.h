// An isotropic spar or wire material (Young's modulus, Poisson ratio, density,
// breaking strength) with a name. Spar panels, cables and beam elements take their
// constants from it; an entry of the beam material library "beamlib.txt" and
// "beamlib_user.txt", keyed by its name. SI units throughout.
#pragma once

#include "platform/CString.h"
#include "platform/Object.h"

class CArchive;

class BeamMaterial : public CObject {
    DECLARE_SERIAL(BeamMaterial)

public:
    // Aluminium: 70 GPa, Poisson ratio 0.3, 2700 kg/m3, no breaking strength, a
    // factory entry.
    BeamMaterial() = default;
    BeamMaterial(const CString& name, bool userData);
    // A copy of another material under another name.
    BeamMaterial(const CString& name, const BeamMaterial& from);
    // Copies name, constants and user flag; the copy's id is 0.
    BeamMaterial(const BeamMaterial& other);
    // Assigns name, constants and user flag; the id stays.
    BeamMaterial& operator=(const BeamMaterial& other);
    ~BeamMaterial() override = default;

    int GetId() const { return id; }
    // The library moves an entry up while its id is taken.
    void update_id() { ++id; }
    const CString& GetName() const { return name; }

    // Pa.
    double GetYoungs() const { return youngs; }
    void SetYoungs(double e) { youngs = e; }
    double GetYoungsGPa() const { return youngs * 1e-9; }
    void SetYoungsGPa(double e) { youngs = e * 1e9; }
    double GetPoisson() const { return poisson; }
    void SetPoisson(double v) { poisson = v; }
    // kg/m3.
    double GetDensity() const { return density; }
    void SetDensity(double d) { density = d; }
    // The breaking strength, Pa.
    double GetBreakingLoad() const { return breakingLoad; }
    void SetBreakingLoad(double s) { breakingLoad = s; }
    double GetBreakingLoadMPa() const { return breakingLoad * 1e-6; }
    void SetBreakingLoadMPa(double s) { breakingLoad = s * 1e6; }
    // E / (2 (1 + nu)), Pa.
    double GetShear() const { return youngs / ((poisson + 1.0) * 2.0); }
    double GetShearGPa() const { return GetShear() * 1e-9; }

    bool IsUserData() const { return userData; }
    void SetUserData(bool user) { userData = user; }

    // "1 <name>:<E> <poisson> <density> <breaking strength>", five decimals each. The
    // name may hold blanks but no ':'. Text after the fourth number is not read, so a
    // ply material line reads as its beam material. A line that fails part-way keeps
    // what it read.
    bool FromStr(const CString& line);
    void ToStr(CString& line) const;

    // The class record, then Poisson ratio, E, density, the Poisson ratio again (the
    // second is the one kept on loading), name, user flag, breaking strength. The id
    // is not stored.
    void Serialize(CArchive& ar) override;
    // Loads a stored material and resolves it against the settings' beam material
    // library: a material the library knows takes the library's constants (the stored
    // ones are dropped); one it lacks joins the library and keeps the stored constants.
    void LoadMaterialCheckLib(CArchive& ar);

protected:
    void build_id();

    static constexpr int LINE_VERSION = 1;

    int id = 0;
    double youngs = 70000000000.0;
    double poisson = 0.3;
    double density = 2700.0;
    double breakingLoad = 0.0;
    CString name = "Aluminium";
    bool userData = false;
};
