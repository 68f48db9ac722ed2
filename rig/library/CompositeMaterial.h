// A composite spar laminate: an ordered stack of ply materials, each at its angle to
// the member's axis. An entry of the laminate library "complib_user.txt", keyed by its
// name; a laminate always counts as the user's own.
#pragma once

#include "rig/library/CompositeBaseMaterial.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <vector>

class CompositeMaterial : public CObject {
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

private:
    static constexpr int LINE_VERSION = 2;
    static constexpr int DEFAULT_PLIES = 4;

    void build_id();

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
