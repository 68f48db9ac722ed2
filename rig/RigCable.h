// One wire of the rig (shroud, diagonal, stay, runner, deflector line...) as a straight
// member between two points, with its kind, side, index and what each end is fixed
// to; and RigCables, the ordered list of them the rig and its masts build.
#pragma once

#include "geometry/Point3i.h"
#include "platform/CString.h"

#include <vector>

class RigCable {
public:
    enum CableType : int {
        Diagonal = 0, Straight = 1, ForwardDiagonal = 2, InverseDiagonal = 3, ForeStay = 4, BackStay = 5,
        CheckStay = 6, Runner = 7, DiamondLower = 8, DiamondUpper = 9, InnerStay = 10, GaffHalyard = 11,
        FishermanStay = 12, Deflector = 13, RunnerLower = 14, Vang = 15, Sheet = 16, Unspecified = 17
    };
    enum CablePosition : int { Port = 0, Starboard = 1, PositionUnspecified = 2 };
    enum Attachment : int { Hull = 0, Mast = 1, Spreader = 2, Crane = 3, Gaff = 4, Junction = 5, Boom = 6 };

    RigCable() = default;
    // A runner-family wire: position unspecified, index -1.
    RigCable(Point3i p0, Point3i p1, CableType type, Attachment a0, Attachment a1)
        : m_p0(p0), m_p1(p1), m_type(type), m_attachment0(a0), m_attachment1(a1)
    {
    }
    RigCable(Point3i p0, Point3i p1, CableType type, CablePosition position, int index, Attachment a0, Attachment a1)
        : m_p0(p0), m_p1(p1), m_type(type), m_position(position), m_index(index), m_attachment0(a0),
          m_attachment1(a1)
    {
    }

    // The stored name followed by "-Port" or "-Starboard" by the side.
    CString getName() const;
    const CString& getStoredName() const { return m_name; }
    void setName(const CString& n) { m_name = n; }
    Point3i getEndPoint0() const { return m_p0; }
    void setEndPoint0(Point3i p) { m_p0 = p; }
    Point3i getEndPoint1() const { return m_p1; }
    void setEndPoint1(Point3i p) { m_p1 = p; }
    CableType getCableType() const { return m_type; }
    void setCableType(CableType t) { m_type = t; }
    CablePosition getCablePosition() const { return m_position; }
    void setCablePosition(CablePosition p) { m_position = p; }
    int getCableIndex() const { return m_index; }
    void setCableIndex(int i) { m_index = i; }
    bool getIsCapCable() const { return m_cap; }
    void setIsCapCable(bool v) { m_cap = v; }
    bool isEnabled() const { return m_enabled; }
    void setIsEnabled(bool v) { m_enabled = v; }
    Attachment GetAttachment0() const { return m_attachment0; }
    void SetAttachment0(Attachment a) { m_attachment0 = a; }
    Attachment GetAttachment1() const { return m_attachment1; }
    void SetAttachment1(Attachment a) { m_attachment1 = a; }
    int GetMastIndex0() const { return m_mast0; }
    void SetMastIndex0(int i) { m_mast0 = i; }
    int GetMastIndex1() const { return m_mast1; }
    void SetMastIndex1(int i) { m_mast1 = i; }
    bool isCablePositionPort() const { return m_position == Port; }
    bool isCablePositionStarboard() const { return m_position == Starboard; }
    bool isCablePositionUnspecified() const { return m_position == PositionUnspecified; }
    // Straight length between the ends.
    double GetLength() const { return (m_p1 - m_p0).norm(); }

private:
    CString m_name;
    Point3i m_p0;
    Point3i m_p1;
    CableType m_type = Unspecified;
    CablePosition m_position = PositionUnspecified;
    int m_index = -1;
    bool m_cap = false;
    bool m_enabled = true;
    Attachment m_attachment0 = Hull;
    Attachment m_attachment1 = Hull;
    int m_mast0 = -1;
    int m_mast1 = -1;
};

class RigCables {
public:
    void addCable(const RigCable& c) { m_cables.push_back(c); }
    std::vector<RigCable>& getRigCables() { return m_cables; }
    const std::vector<RigCable>& getRigCables() const { return m_cables; }
    RigCable& getRigCable(int i) { return m_cables[static_cast<size_t>(i)]; }
    int numberRigCables() const { return static_cast<int>(m_cables.size()); }
    bool contains(RigCable::CableType t) const;
    // Appends copies of the other list's wires.
    void AddCables(const RigCables& other) { m_cables.insert(m_cables.end(), other.m_cables.begin(), other.m_cables.end()); }
    // Gives the mast index to both ends of every wire that has none at either end.
    void SetUnassignedMastIndices(int mast);
    void AppendToCableNames(const CString& text);
    // Widens the box by both ends of every wire.
    void GetBoundingBox(Point3i& min, Point3i& max) const;

private:
    std::vector<RigCable> m_cables;
};
