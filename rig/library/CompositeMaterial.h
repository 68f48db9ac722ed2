// A composite spar laminate: an ordered stack of ply materials, each at its angle to
// the member's axis. An entry of the laminate library "complib_user.txt", keyed by its
// name; a laminate always counts as the user's own.
#pragma once

#include "rig/library/CompositeBaseMaterial.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <vector>

template <class T>
class LibraryTemplateStr;
struct CompositeWallStiffness;

class CompositeMaterial : public CObject {
    DECLARE_SERIAL(CompositeMaterial)

public:
    // Four default plies at angle 0, named "New Mat" or as given.
    CompositeMaterial();
    explicit CompositeMaterial(const CString& name);
    // Name (or the given one), ply count, plies and angles; the working section values
    // of the last stiffness computation are not copied.
    CompositeMaterial(const CompositeMaterial& other);
    CompositeMaterial(const CString& name, const CompositeMaterial& from);
    CompositeMaterial& operator=(const CompositeMaterial& other);
    ~CompositeMaterial() override = default;

    const CString& GetName() const { return name; }
    void SetName(const CString& n);
    int GetId() const { return id; }
    // The library moves an entry up while its id is taken.
    void update_id() { ++id; }

    bool IsUserData() const { return true; }
    void SetUserData(bool) {}

    int GetNumberPlies() const { return numPlies; }
    // New plies are default ply materials at angle 0.
    void SetNumPlies(int n);
    // Ply i becomes a copy of m at the given angle (radians); nothing outside the stack.
    void SetPly(int i, double angle, const CompositeBaseMaterial& m);
    // False outside the stack.
    bool GetPlyData(int i, CString& plyName, double& angle, double& plyThickness) const;
    // Metres; 0 outside the stack.
    double GetThicknessAt(int i) const;
    double GetWallThickness() const;
    std::vector<CompositeBaseMaterial>& GetPlyList() { return plies; }
    const std::vector<CompositeBaseMaterial>& GetPlyList() const { return plies; }

    // "2 <name>:<count> " then every ply material line followed by ';', then " @" and
    // "%.5f " per angle. Version 1 lines carry one more number per ply after the
    // angles, which is read and dropped.
    bool FromStr(const CString& line);
    void ToStr(CString& line) const;

    // The 6 x 6 stiffness matrix, row by row, over the element's axial, torsion and
    // four end bending modes, of a tube of outer size x (fore and aft) by y made of
    // this laminate: rectangular when rect, else elliptic. Keeps the tube's wall
    // perimeter for GetDensity. Nothing is checked: a laminate without plies or a
    // tube no larger than its walls gives no meaningful numbers.
    std::vector<float> GetElasticMatrix(double x, double y, bool rect);
    // A rectangular tube whose two walls along x are of this laminate and whose two
    // walls along y are of `second`; the flag is not used. Keeps x and y here and each
    // laminate's wall perimeter for GetDensity(second).
    std::vector<float> GetElasticMatrix(CompositeMaterial& second, double x, double y, bool);
    // kg/m of the tube of the last GetElasticMatrix(x, y, rect).
    double GetDensity() const;
    // kg/m of the tube of the last GetElasticMatrix(second, ...) on the same pair.
    double GetDensity(const CompositeMaterial& second) const;

    // Every ply whose name the library holds takes the library's entry.
    void UpdateFromBaseLibrary(LibraryTemplateStr<CompositeBaseMaterial>& lib);

    // The class record, name, ply count, every ply's own record and every angle.
    // Plies are read as stored into one reused scratch ply, as the library line reads
    // them, and are not looked up in the ply material library.
    void Serialize(CArchive& ar) override;
    // Loads a stored laminate and resolves it against the settings' laminate library
    // as BeamMaterial::LoadMaterialCheckLib does against the beam materials.
    void LoadMaterialCheckLib(CArchive& ar);

private:
    static constexpr int LINE_VERSION = 2;
    static constexpr int DEFAULT_PLIES = 4;

    void build_id();
    // kg/m of a wall of this laminate `length` long.
    double calc_density(double length) const;
    // total = the sum of the ply thicknesses, half = (x - total) / 2.
    void section_properties(double x, double& half, double& total) const;
    // Classical lamination theory over the plies in list order, the first at -T/2.
    CompositeWallStiffness wall_stiffness() const;

    CString name = "New Mat";
    std::vector<CompositeBaseMaterial> plies;
    // Radians from the member's axis: 0 lays the fibres along the spar.
    std::vector<double> angles;
    int numPlies = DEFAULT_PLIES;
    // Section of the last stiffness computation, metres.
    double perimeter = 0.0;
    double sectionX = 0.0;
    double sectionY = 0.0;
    int id = 0;
};
