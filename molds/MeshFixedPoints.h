// Named positions on a sail's edges at which the analysis mesh must have a node and
// which the analyses hold or load: batten ends, slides and the halyard point.
#pragma once

#include "geometry/Point3d.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <vector>

class MeshFixedPoint : public CObject {
    DECLARE_SERIAL(MeshFixedPoint)

public:
    enum Edge : int { Foot = 0, Leech = 1, Head = 2, Luff = 3 };

    MeshFixedPoint() = default;
    MeshFixedPoint(const Point3d& position, Edge edge, const CString& name);
    // On the luff.
    MeshFixedPoint(const Point3d& position, int nodeIndex, const CString& name);
    MeshFixedPoint(const MeshFixedPoint& o);
    MeshFixedPoint& operator=(const MeshFixedPoint& o);
    ~MeshFixedPoint() override = default;
    void CopyFromRef(const MeshFixedPoint& o);

    void Serialize(CArchive& ar) override;

    Point3d position;
    Edge edge = Luff;
    int nodeIndex = -1;
    CString name;
};

class MeshFixedPoints : public CObject {
    DECLARE_SERIAL(MeshFixedPoints)

public:
    MeshFixedPoints() = default;
    MeshFixedPoints(const MeshFixedPoints& o);
    MeshFixedPoints& operator=(const MeshFixedPoints& o);
    ~MeshFixedPoints() override = default;
    void CopyFromRef(const MeshFixedPoints& o);

    // Reading appends to the points already held.
    void Serialize(CArchive& ar) override;

    void AddPoint(const Point3d& position, MeshFixedPoint::Edge edge, const CString& name);
    void AddPoint(const Point3d& position, int nodeIndex, const CString& name);

    // Nearest node by 3D distance; the first of equally near nodes.
    void AssignNodeIndices(const std::vector<Point3d>& nodes);
    // After the nodes moved: a point takes the index of a node within 0.001 of it,
    // measured in x and z against nodes of the flat mesh (the node's own y counts, the
    // point's does not); the last such node wins.
    void UpdateNodeIndices(const std::vector<Point3d>& nodes);
    std::vector<int> GetFixedNodeIndices(MeshFixedPoint::Edge edge) const;
    // The node of the first point of that exact name that has one; -1 without.
    int FindPointsIndex(const CString& name) const;
    bool IsFixed(int nodeIndex) const;

    const std::vector<MeshFixedPoint>& GetPoints() const { return m_points; }

private:
    std::vector<MeshFixedPoint> m_points;
};
