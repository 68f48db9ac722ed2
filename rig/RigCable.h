// One wire of the rig (shroud, diagonal, stay, runner, deflector line, vang, sheet) as
// a member between two points, with its kind, side, indices, what each end is fixed
// to and its properties for the structural model; and RigCables, the ordered list of
// them the rig builds on every request and the structural model keeps with the
// user's settings, matched from one list to the next by unique name.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"
#include "platform/Object.h"
#include "rig/CableProperties.h"

#include <utility>
#include <vector>

class CArchive;
class colourRef;
namespace Gdiplus {
class Graphics;
}

class RigCable : public CObject {
    DECLARE_SERIAL(RigCable)

public:
    enum CableType : int {
        Diagonal = 0, Straight = 1, ForwardDiagonal = 2, InverseDiagonal = 3, ForeStay = 4, BackStay = 5,
        CheckStay = 6, Runner = 7, DiamondLower = 8, DiamondUpper = 9, InnerStay = 10, GaffHalyard = 11,
        FishermanStay = 12, Deflector = 13, RunnerLower = 14, Vang = 15, Sheet = 16, Unspecified = 17
    };
    enum CablePosition : int { Port = 0, Starboard = 1, PositionUnspecified = 2 };
    enum Attachment : int { Hull = 0, Mast = 1, Spreader = 2, Crane = 3, Gaff = 4, Junction = 5, Boom = 6 };

    RigCable() = default;
    // Position unspecified, cable index -1.
    RigCable(Point3i p0, Point3i p1, CableType type, Attachment a0, Attachment a1)
        : m_p0(p0), m_p1(p1), m_type(type), m_attachment0(a0), m_attachment1(a1)
    {
    }
    // Cable index -1.
    RigCable(Point3i p0, Point3i p1, CableType type, CablePosition position, Attachment a0, Attachment a1)
        : m_p0(p0), m_p1(p1), m_type(type), m_position(position), m_attachment0(a0), m_attachment1(a1)
    {
    }
    RigCable(Point3i p0, Point3i p1, CableType type, CablePosition position, int index, Attachment a0, Attachment a1)
        : m_p0(p0), m_p1(p1), m_type(type), m_position(position), m_index(index), m_attachment0(a0),
          m_attachment1(a1)
    {
    }
    RigCable(const RigCable& other) : CObject() { CopyFromRef(other); }
    RigCable& operator=(const RigCable& other)
    {
        CopyFromRef(other);
        return *this;
    }
    ~RigCable() override = default;
    void CopyFromRef(const RigCable& other);

    // The unique name every match by name uses (case-sensitive): the base name and
    // "-Port" or "-Starboard" by the side, the base name alone when unspecified.
    CString getName() const;
    // getName() == name, without forming the name.
    bool IsNamed(const CString& name) const;
    const CString& getNonUniqueName() const { return m_name; }
    void setName(const CString& n) { m_name = n; }
    // The custom name when there is one, else the base name; with the side suffix of
    // getName when asked, except on jumper wires.
    CString getUserInterfaceName(bool withSide) const;

    CableProperties& getCableProperties() { return m_properties; }
    const CableProperties& getCableProperties() const { return m_properties; }
    void setCableProperties(const CableProperties& p) { m_properties = p; }
    Point3i getEndPoint0() const { return m_p0; }
    void setEndPoint0(Point3i p) { m_p0 = p; }
    Point3i getEndPoint1() const { return m_p1; }
    void setEndPoint1(Point3i p) { m_p1 = p; }
    CableType getCableType() const { return m_type; }
    void setCableType(CableType t) { m_type = t; }
    CablePosition getCablePosition() const { return m_position; }
    void setCablePosition(CablePosition p) { m_position = p; }
    // One number per port/starboard pair, counting within the kind.
    int getCableIndex() const { return m_index; }
    void setCableIndex(int i) { m_index = i; }
    // The index an outside owner gives.
    int getExternalIndex() const { return m_externalIndex; }
    void setIndex(int i) { m_externalIndex = i; }
    int getPartIndex() const { return m_partIndex; }
    void setPartIndex(int i) { m_partIndex = i; }
    bool getIsCapCable() const { return m_cap; }
    void setIsCapCable(bool v) { m_cap = v; }
    // The wire exists in the current rig configuration.
    bool isEnabled() const { return m_enabled; }
    void setIsEnabled(bool v) { m_enabled = v; }
    const std::vector<Point3i>& GetPolyline() const { return m_polyline; }
    void SetPolyline(const std::vector<Point3i>& points) { m_polyline = points; }
    Attachment GetAttachment0() const { return m_attachment0; }
    void SetAttachment0(Attachment a) { m_attachment0 = a; }
    Attachment GetAttachment1() const { return m_attachment1; }
    void SetAttachment1(Attachment a) { m_attachment1 = a; }
    // 0 the main mast, n extra mast n, -1 none.
    int GetMastIndex0() const { return m_mast0; }
    void SetMastIndex0(int i) { m_mast0 = i; }
    int GetMastIndex1() const { return m_mast1; }
    void SetMastIndex1(int i) { m_mast1 = i; }
    // The user has not switched the wire off.
    bool GetUserEnabled() const { return m_userEnabled; }
    void SetUserEnabled(bool v) { m_userEnabled = v; }
    const CString& GetCustomName() const { return m_customName; }
    void SetCustomName(const CString& n) { m_customName = n; }
    int GetBeamDataID() const { return m_beamDataId; }
    void SetBeamDataID(int id) { m_beamDataId = id; }
    bool GetForwardBoomAttachment() const { return m_forwardBoom; }
    void SetForwardBoomAttachment(bool v) { m_forwardBoom = v; }

    bool isCableTypeDiagonal() const { return m_type == Diagonal; }
    bool isCableTypeStraight() const { return m_type == Straight; }
    bool isCableTypeForwardDiagonal() const { return m_type == ForwardDiagonal; }
    bool isCableTypeInverseDiagonal() const { return m_type == InverseDiagonal; }
    bool isCableTypeForeStay() const { return m_type == ForeStay; }
    bool isCableTypeBackStay() const { return m_type == BackStay; }
    bool isCableTypeCheckStay() const { return m_type == CheckStay; }
    bool isCableTypeRunner() const { return m_type == Runner; }
    bool isCableTypeUnspecified() const { return m_type == Unspecified; }
    bool isCablePositionPort() const { return m_position == Port; }
    bool isCablePositionStarboard() const { return m_position == Starboard; }
    bool isCablePositionUnspecified() const { return m_position == PositionUnspecified; }

    // Model units: the summed polyline when there is one, else the straight distance.
    double GetLength() const;
    // Whether GetLength is above 0: some two points in a row apart (whole units, so
    // without the roots).
    bool HasLength() const;
    // The mass-weighted mean of the wire's pieces and its end fittings, model units;
    // a wire without mass gives the mid point of its ends.
    Point3i GetCentreOfMass() const;
    // Same kind, index, side, mast indices, part index and cap flag; names not compared.
    bool IsEquivalent(const RigCable& other) const;

    void SetDelta(bool flag) { m_properties.SetDelta(flag); }
    void InitAllToDelta(bool flag) { m_properties.InitAllToDelta(flag); }
    // Takes the edit's properties (as deltas or absolute values, at this wire's
    // length), name, geometry, identity, attachments and enable flags; part index,
    // custom name, beam data id and forward-boom flag stay.
    void ApplyDelta(const RigCable& other);

    void Serialize(CArchive& ar) override;

private:
    CString m_name;
    CableProperties m_properties;
    Point3i m_p0;
    Point3i m_p1;
    CableType m_type = Unspecified;
    CablePosition m_position = PositionUnspecified;
    int m_index = -1;
    int m_externalIndex = -1;
    int m_partIndex = -1;
    bool m_cap = false;
    bool m_enabled = true;
    std::vector<Point3i> m_polyline;
    Attachment m_attachment0 = Hull;
    Attachment m_attachment1 = Hull;
    int m_mast0 = -1;
    int m_mast1 = -1;
    bool m_userEnabled = true;
    CString m_customName;
    int m_beamDataId = 0;
    bool m_forwardBoom = false;
};

class RigCables : public CObject {
    DECLARE_SERIAL(RigCables)

public:
    RigCables() = default;
    RigCables(const RigCables& other) : CObject(), m_cables(other.m_cables) {}
    RigCables& operator=(const RigCables& other)
    {
        m_cables = other.m_cables;
        return *this;
    }
    ~RigCables() override = default;

    void clear() { m_cables.clear(); }
    void addCable(const RigCable& c) { m_cables.push_back(c); }
    // Appends copies of the other list's wires, in order.
    void AddCables(const RigCables& other) { m_cables.insert(m_cables.end(), other.m_cables.begin(), other.m_cables.end()); }
    const std::vector<RigCable>& getRigCables() const { return m_cables; }
    void setRigCables(const std::vector<RigCable>& cables) { m_cables = cables; }
    void setRigCables(std::vector<RigCable>&& cables) { m_cables = std::move(cables); }
    // No range check: the caller passes a valid index.
    RigCable& getRigCable(int i) { return m_cables[static_cast<size_t>(i)]; }
    const RigCable& getRigCable(int i) const { return m_cables[static_cast<size_t>(i)]; }
    int numberRigCables() const { return static_cast<int>(m_cables.size()); }
    void removeRigCable(int i);

    int numberRigCables(RigCable::CableType type) const;
    // Port wires only: one per port/starboard pair.
    int numberRigCables_Symmetric(RigCable::CableType type) const;
    int numberVerticals() const { return numberRigCables(RigCable::Straight); }
    int numberDiagonals() const { return numberRigCables(RigCable::Diagonal); }
    int numberInverseDiagonals() const { return numberRigCables(RigCable::InverseDiagonal); }
    int numberForwardDiagonals() const { return numberRigCables(RigCable::ForwardDiagonal); }
    int numberVerticals_Symmetric() const { return numberRigCables_Symmetric(RigCable::Straight); }
    int numberDiagonals_Symmetric() const { return numberRigCables_Symmetric(RigCable::Diagonal); }
    int numberInverseDiagonals_Symmetric() const { return numberRigCables_Symmetric(RigCable::InverseDiagonal); }

    bool containsCableType(RigCable::CableType type) const;
    bool containsDiagonal() const { return containsCableType(RigCable::Diagonal); }
    bool containsVertical() const { return containsCableType(RigCable::Straight); }
    bool containsForwardDiagonal() const { return containsCableType(RigCable::ForwardDiagonal); }
    bool containsInverseDiagonal() const { return containsCableType(RigCable::InverseDiagonal); }
    bool containsForeStay() const { return containsCableType(RigCable::ForeStay); }
    bool containsBackStay() const { return containsCableType(RigCable::BackStay); }
    bool containsCheckStay() const { return containsCableType(RigCable::CheckStay); }
    bool containsRunner() const { return containsCableType(RigCable::Runner); }
    bool containsUnspecifiedType() const { return containsCableType(RigCable::Unspecified); }

    // Selections in list order.
    std::vector<RigCable> getRigCables(RigCable::CableType type) const;
    std::vector<RigCable> getRigCables(RigCable::CableType type, RigCable::CablePosition position) const;
    std::vector<RigCable> getRigCables_Symmetric(RigCable::CableType type) const;
    // Enabled wires, and of those the user-disabled ones only when asked.
    RigCables GetRigCablesEnabled(bool includeUserDisabled) const;
    // Enabled, user-enabled wires but the vang and the sheet.
    RigCables GetRigCablesStandingRigging() const;
    // Wires with either end on the mast.
    RigCables GetRigCablesByMastIndex(int mast) const;
    // Wires whose ends are each on the mast or on none.
    RigCables GetRigCablesByMastIndexExclusive(int mast) const;

    // Look-ups: true with a copy in out, or false with out untouched.
    // The n-th (from 0, by HeightComparator) of the wires of that type and side.
    bool GetRigCable(RigCable& out, RigCable::CableType type, int n, RigCable::CablePosition position) const;
    bool GetRigCable(RigCable& out, RigCable::CableType type, int n, RigCable::CablePosition position,
                     int mast) const;
    // The same wire in place, or null: valid until the list changes.
    const RigCable* FindRigCable(RigCable::CableType type, int n, RigCable::CablePosition position, int mast) const;
    // The n-th wire of that type and side in place, to change it where it lies (a wire
    // written back by name would land on its first namesake); null when there is none.
    RigCable* FindRigCable(RigCable::CableType type, int n, RigCable::CablePosition position);
    bool GetRigCableBySymmetricIndex(RigCable& out, RigCable::CableType type, int cableIndex,
                                     RigCable::CablePosition position) const;
    // As above with both mast indices equal to mast.
    bool GetRigCableBySymmetricIndex(RigCable& out, RigCable::CableType type, int cableIndex,
                                     RigCable::CablePosition position, int mast) const;
    bool GetInnerStay(RigCable& out, int cableIndex, int mast) const;
    bool GetRigCableByMastIndex(RigCable& out, RigCable::CableType type, int mast) const;
    bool getRigCableWithExternalIndex(int i, RigCable& out) const;
    bool GetRigCable(RigCable& out, const CString& name) const;
    bool GetRigCableEquivalent(const RigCable& cable, RigCable& out) const;
    // Overwrites the first namesake; false when there is none.
    bool SetRigCable(const RigCable& cable);

    void SetRigCablesEnabled(bool flag, RigCable::CableType type);
    void SetMastIndex(int mast);
    // Gives the mast index to both ends of every wire that has none at either end.
    void SetUnassignedMastIndices(int mast);
    void SetCablesPosition(RigCable::CablePosition position);
    void AppendToCableNames(const CString& suffix);
    void InitAllToDelta(bool flag);
    void SetDelta(bool flag);

    // Takeovers from another list by unique name; a wire without a namesake is left.
    void CopyCableIndices(const RigCables& other);
    // Properties, user-enabled flag and custom name.
    void CopyCableProperties(const RigCables& other);
    void CopyCableEnabledFlags(const RigCables& other);
    // Tuning length, tuning mode and tuning load values; their delta flags stay.
    void CopyCableTuning(const RigCables& other);
    void CopyMaterials(const RigCables& other);
    void CopyCustomNames(const RigCables& other);
    // A namesake with another material name.
    bool CheckDiffMaterials(const RigCables& other) const;
    void RenameInnerStays(const RigCables& other);

    // Position by position when the counts agree; otherwise nothing changes.
    void ApplyDelta(const RigCables& deltas);
    // Becomes a copy of other; on equal counts each wire keeps its old delta flags.
    void CopyPreservingDeltas(const RigCables& other);
    // Becomes the fresh list, each wire keeping the properties and custom name of its
    // namesake (or, for an inner stay, of the same-index unspecified one on its mast);
    // a new wire's values become zero deltas, or stay absolute when asked.
    void UpdatePreservingAll(const RigCables& other, bool keepValuesOfNewWires);

    // Square model units: rounded diameter in model units times the length, over the
    // enabled wires.
    double GetProjectedArea() const;
    // Widens the box by both ends of every wire (polylines not looked at).
    void GetBoundingBox(Point3i& min, Point3i& max) const;

    static bool HeightComparator(const RigCable& a, const RigCable& b);
    static bool MidPointComparatorX(const RigCable& a, const RigCable& b);
    static bool MidPointComparatorY(const RigCable& a, const RigCable& b);
    static bool MidPointComparatorZ(const RigCable& a, const RigCable& b);

    // OpenGL: enabled wires as rods (500 units) or as lines.
    void DrawCables(const colourRef& colour) const;
    void DrawCablesSimple(const colourRef& colour, float lineWidth) const;
    // Black 2.0 lines in plane 0 (x-z), 1 (plan) or 2 (front); each sorts the list in
    // place first, by mid point y, z or x, so the far wires are drawn first.
    void DrawTechnical(Gdiplus::Graphics& g, Point2i origin, double scale, int planeAxis);
    void DrawTechnicalXZ(Gdiplus::Graphics& g, Point2i origin, double scale);
    void DrawTechnicalXY(Gdiplus::Graphics& g, Point2i origin, double scale);
    void DrawTechnicalYZ(Gdiplus::Graphics& g, Point2i origin, double scale);

    // Loading appends the stored wires.
    void Serialize(CArchive& ar) override;

private:
    std::vector<RigCable> m_cables;
};
