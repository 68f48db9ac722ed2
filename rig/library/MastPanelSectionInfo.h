// One entry of the spar section library "mastpanel_user.txt": a named extruded section
// of a mast, boom, crane, spreader, diamond, jumper or gaff spar, with its material
// and its section properties, keyed by its name. SI units (m, m2, m4).
#pragma once

#include "geometry/Point3d.h"
#include "platform/CString.h"
#include "platform/Object.h"

class CArchive;

class MastPanelSectionInfo : public CObject {
    DECLARE_SERIAL(MastPanelSectionInfo)

public:
    // An unnamed aluminium section 0.2 m by 0.1 m of the user's.
    MastPanelSectionInfo() = default;
    MastPanelSectionInfo(const CString& name, bool userData);
    MastPanelSectionInfo(const MastPanelSectionInfo& other) = default;
    MastPanelSectionInfo& operator=(const MastPanelSectionInfo& other) = default;
    ~MastPanelSectionInfo() override = default;

    const CString& GetName() const { return name; }
    void SetName(const CString& n) { name = n; }
    bool IsUserData() const { return userData; }
    void SetUserData(bool user) { userData = user; }
    // A name of the beam material library.
    const CString& GetMaterialName() const { return materialName; }
    void SetMaterialName(const CString& n) { materialName = n; }

    // Torsion constant, lateral and longitudinal area moments.
    const Point3d& GetI() const { return I; }
    void SetI(const Point3d& i) { I = i; }
    double GetArea() const { return area; }
    void SetArea(double a) { area = a; }
    // Wall thicknesses at the front, the sides and the back.
    double GetT1() const { return T1; }
    void SetT1(double t) { T1 = t; }
    double GetT2() const { return T2; }
    void SetT2(double t) { T2 = t; }
    double GetT3() const { return T3; }
    void SetT3(double t) { T3 = t; }
    double GetX0() const { return X0; }
    void SetX0(double x) { X0 = x; }
    // Fore-and-aft depth and width of the section.
    double GetSectionLong() const { return sectionLong; }
    void SetSectionLong(double v) { sectionLong = v; }
    double GetSectionTran() const { return sectionTran; }
    void SetSectionTran(double v) { sectionTran = v; }
    // Fraction of the depth, from the front, at which the section is widest.
    double GetMaxWidthPosition() const { return maxWidthPosition; }
    void SetMaxWidthPosition(double v) { maxWidthPosition = v; }

    // "3 <name>:<material>: " and eleven values with ten decimals: the three area
    // moments, area, X0, the three thicknesses, depth, width and widest position.
    // Version 1 lines end after the area, version 2 lines after the thicknesses; the
    // values a line lacks keep theirs. Names cannot hold ':'.
    bool FromStr(const CString& line);
    void ToStr(CString& line) const;

    // The entry with its class record; an older schema leaves the fields it lacks.
    void Serialize(CArchive& ar) override;
    // A section name as the rig archives store it: the name, then a byte 1 and the
    // library entry of that name when the settings' spar section library holds one,
    // else a byte 0. Loading reads the name into the caller's string and merges a
    // stored entry into the library unless the library already has that name (the
    // library's entry wins) or the stored entry's own name is empty.
    static void SerializeMaterialByName(CArchive& ar, CString& name);
    // Loads a stored entry and resolves it against the settings' spar section library:
    // this object becomes a copy of the library's entry of that name when there is one
    // (the stored values are dropped), else a copy of the stored entry, which joins the
    // library unless its name is empty.
    void LoadMaterialCheckLib(CArchive& ar);

private:
    static constexpr int LINE_VERSION = 3;

    CString name;
    bool userData = true;
    CString materialName = "Aluminium";
    Point3d I{3e-05, 2e-05, 1e-05};
    double area = 0.005;
    double T1 = 0.005;
    double T2 = 0.005;
    double T3 = 0.005;
    double X0 = 0.1;
    double sectionLong = 0.2;
    double sectionTran = 0.1;
    double maxWidthPosition = 0.5;
};
