// Fixed points of the analysis mesh, their node matching and their archives.
#include "molds/MeshFixedPoints.h"

#include "platform/Archive.h"
#include "platform/Exceptions.h"

#include <cmath>

// Keeps the mesh's fixed points and ties each to a node index by position, so that callers can ask
// for nodes by edge or name, or test a single node. Points are added with either an edge or a
// known node index, and the two matching calls set the index later from a node list. The indices
// hold only for the node list they were matched against, so a changed mesh needs a new match.
IMPLEMENT_SERIAL(MeshFixedPoint, CObject, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(MeshFixedPoints, CObject, VERSIONABLE_SCHEMA | 1)

MeshFixedPoint::MeshFixedPoint(const Point3d& position, Edge edge, const CString& name)
    : position(position), edge(edge), name(name)
{
}

MeshFixedPoint::MeshFixedPoint(const Point3d& position, int nodeIndex, const CString& name)
    : position(position), nodeIndex(nodeIndex), name(name)
{
}

MeshFixedPoint::MeshFixedPoint(const MeshFixedPoint& o) : CObject() { CopyFromRef(o); }

MeshFixedPoint& MeshFixedPoint::operator=(const MeshFixedPoint& o)
{
    if (this != &o)
        CopyFromRef(o);
    return *this;
}

void MeshFixedPoint::CopyFromRef(const MeshFixedPoint& o)
{
    position = o.position;
    edge = o.edge;
    nodeIndex = o.nodeIndex;
    name = o.name;
}

// The edge is archived as an integer and goes last. Its range is checked before the cast, so an
// unknown value never becomes an edge.
void MeshFixedPoint::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(MeshFixedPoint));
    if (ar.IsStoring()) {
        ar << position.x << position.y << position.z << name << nodeIndex << static_cast<int>(edge);
        return;
    }
    int storedEdge = Luff;
    ar >> position.x >> position.y >> position.z >> name >> nodeIndex >> storedEdge;
    // The edge selects the point's boundary and -1 is the only index that is not a node.
    if (storedEdge < Foot || storedEdge > Luff || nodeIndex < -1)
        throw CArchiveException(CArchiveException::genericException, ar.GetFilePath());
    edge = static_cast<Edge>(storedEdge);
}

MeshFixedPoints::MeshFixedPoints(const MeshFixedPoints& o) : CObject(), m_points(o.m_points) {}

MeshFixedPoints& MeshFixedPoints::operator=(const MeshFixedPoints& o)
{
    if (this != &o)
        CopyFromRef(o);
    return *this;
}

void MeshFixedPoints::CopyFromRef(const MeshFixedPoints& o) { m_points = o.m_points; }

// A negative count is refused. Each point then reads and checks its own record, so one damaged
// point stops the whole read with its exception.
void MeshFixedPoints::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(MeshFixedPoints));
    if (ar.IsStoring()) {
        ar << static_cast<int>(m_points.size());
        for (MeshFixedPoint& p : m_points)
            p.Serialize(ar);
        return;
    }
    int count = 0;
    ar >> count;
    if (count < 0)
        throw CArchiveException(CArchiveException::genericException, ar.GetFilePath());
    for (int i = 0; i < count; ++i) {
        MeshFixedPoint p;
        p.Serialize(ar);
        m_points.push_back(p);
    }
}

void MeshFixedPoints::AddPoint(const Point3d& position, MeshFixedPoint::Edge edge, const CString& name)
{
    m_points.emplace_back(position, edge, name);
}

// An edge value selects the other overload, while a plain integer selects this one and is taken as
// a node index.
void MeshFixedPoints::AddPoint(const Point3d& position, int nodeIndex, const CString& name)
{
    m_points.emplace_back(position, nodeIndex, name);
}

// Gives each point its nearest node however far away it is, replacing an index it already had. On
// a tie the lower node index stays, because only a strictly smaller distance wins. An empty node
// list changes nothing.
void MeshFixedPoints::AssignNodeIndices(const std::vector<Point3d>& nodes)
{
    if (nodes.empty())
        return;
    for (MeshFixedPoint& p : m_points) {
        int best = 0;
        double bestDist = (nodes[0] - p.position).norm();
        for (size_t i = 1; i < nodes.size(); ++i) {
            const double d = (nodes[i] - p.position).norm();
            if (d < bestDist) {
                bestDist = d;
                best = static_cast<int>(i);
            }
        }
        p.nodeIndex = best;
    }
}

// Unlike the nearest-node match, this needs a node within 0.001 of the point's x and z at y = 0;
// the point's own y is not used. Without a match the old index stays, and with several the last
// one wins.
void MeshFixedPoints::UpdateNodeIndices(const std::vector<Point3d>& nodes)
{
    for (MeshFixedPoint& p : m_points) {
        for (size_t i = 0; i < nodes.size(); ++i) {
            const double dx = nodes[i].x - p.position.x;
            const double dz = nodes[i].z - p.position.z;
            if (std::sqrt(dx * dx + nodes[i].y * nodes[i].y + dz * dz) < 0.001)
                p.nodeIndex = static_cast<int>(i);
        }
    }
}

// The indices come in the order the points were added, with repeats kept when two points share a
// node.
std::vector<int> MeshFixedPoints::GetFixedNodeIndices(MeshFixedPoint::Edge edge) const
{
    std::vector<int> out;
    for (const MeshFixedPoint& p : m_points)
        if (p.edge == edge)
            out.push_back(p.nodeIndex);
    return out;
}

// Points without a node are passed over, so a later point of the same name can still answer. A
// result of -1 means no such point has a node.
int MeshFixedPoints::FindPointsIndex(const CString& name) const
{
    for (const MeshFixedPoint& p : m_points)
        if (p.nodeIndex != -1 && p.name == name)
            return p.nodeIndex;
    return -1;
}

bool MeshFixedPoints::IsFixed(int nodeIndex) const
{
    for (const MeshFixedPoint& p : m_points)
        if (p.nodeIndex == nodeIndex)
            return true;
    return false;
}
