// The analysis mesh's members: copying, queries, colours and materials, battens and
// moving the mesh onto the rig.
#include "molds/CM2Mesh.h"

#include "geometry/GeomUtil.h"
#include "geometry/MyMatrix.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Copies the mesh, answers queries about its nodes, elements, materials and battens, and moves it
// in space. Elements are reached through Elems(), which makes them from stored records when a load
// left them pending. Code that changes nodes calls EnsureDerived first, so that pending normals
// and Voronoi nodes come from the nodes as loaded. Index arguments are mostly range-tested, and an
// index outside the range gives a neutral result or leaves the outputs alone.
IMPLEMENT_SERIAL(CM2Mesh, CObject, VERSIONABLE_SCHEMA | 17)

int CM2Mesh::m_highLightElem = -1;

// SpreadNodeElems builds the source's pending derived data, so the copy takes finished
// node-to-element lists and has none pending. The draw flags, m_elemSize and the builder's nodes
// are not taken over and start at their defaults.
CM2Mesh::CM2Mesh(const CM2Mesh& o)
    : CObject(), m_sailType(o.m_sailType), m_inputHeadFrac(o.m_inputHeadFrac), m_inputLuffSeg(o.m_inputLuffSeg),
      m_hasFibres(o.m_hasFibres), m_hasMaterials(o.m_hasMaterials), m_hasTape(o.m_hasTape),
      m_minHorizontalSegments(o.m_minHorizontalSegments), m_inputTolerance(o.m_inputTolerance), m_nodes(o.m_nodes),
      m_nodeElems(o.SpreadNodeElems()), m_neighbours(o.m_neighbours), m_luffNodes(o.m_luffNodes),
      m_footNodes(o.m_footNodes), m_headNodes(o.m_headNodes), m_leechNodes(o.m_leechNodes), m_tack(o.m_tack),
      m_clew(o.m_clew), m_headLeech(o.m_headLeech), m_headLuff(o.m_headLuff), m_cunningham(o.m_cunningham),
      m_halyard(o.m_halyard), m_materialColours(o.m_materialColours), m_fibreMaterials(o.m_fibreMaterials),
      m_groupNames(o.m_groupNames), m_groupConfigs(o.m_groupConfigs), m_battens(o.m_battens),
      m_reefingOptions(o.m_reefingOptions), m_reefingApplies(o.m_reefingApplies), m_fixedPoints(o.m_fixedPoints),
      m_battenRatio(o.m_battenRatio), m_halyardOffset(o.m_halyardOffset), m_useCosine(o.m_useCosine),
      m_cosineLuffFraction(o.m_cosineLuffFraction)
{
    // Elements still pending in the source are copied as their stored records.
    bool copied = false;
    if (o.m_elemsBuild.Pending()) {
        const auto lock = o.m_elemsBuild.Lock();
        // Asked again under the lock, because another thread may have made the elements and
        // dropped the records since the first test. In that case copied stays false and the
        // finished elements are taken instead.
        if (o.m_elemsBuild.StillPending()) {
            m_storedElems = o.m_storedElems;
            m_storedElemMarks = o.m_storedElemMarks;
            m_storedElemCount = o.m_storedElemCount;
            m_storedElemSchema = o.m_storedElemSchema;
            m_elemsBuild.MarkPending();
            copied = true;
        }
    }
    if (!copied)
        m_elems = o.m_elems;
    // Normals and Voronoi nodes are worked out afresh, so nodes and elements must both be in place
    // by here.
    ComputeElemNormals();
    ComputeVoronoiNodes();
    // A copy of a failed run is no more a mesh than its source: it keeps the code.
    m_validity = o.m_validity;
}

// For example, a setting of 12345.9 becomes 12345 and gives 0.12345 m.
double CM2Mesh::GetInputInterTol() const { return std::trunc(m_inputTolerance) / 100000.0; }

void CM2Mesh::SetNodes3d(const Point3d* pts, int n)
{
    if (n != GetNumNodes() || pts == nullptr)
        return;
    // Must come before the first write, or pending normals would be built from the new positions.
    // Normals already built are not refreshed here; ComputeElemNormals does that.
    EnsureDerived();
    for (int i = 0; i < n; ++i)
        m_nodes[static_cast<size_t>(i)] = pts[i];
}

int* CM2Mesh::GetLuffCurveNodeIndices(int& count)
{
    // The pointer leads into the mesh's own list and is good only until that list is resized.
    count = static_cast<int>(m_luffNodes.size());
    return m_luffNodes.data();
}

int* CM2Mesh::GetFootCurveNodeIndices(int& count)
{
    count = static_cast<int>(m_footNodes.size());
    return m_footNodes.data();
}

void CM2Mesh::GetPointsConnectedToClew(Point3d& foot, Point3d& leech) const
{
    // A failed walk leaves -1 in its list: no node, no position.
    auto isNode = [&](int i) { return i >= 0 && i < GetNumNodes(); };
    // The foot list runs towards the clew and the leech list away from it, hence the last but one
    // entry here and the second entry below.
    if (m_footNodes.size() >= 2 && isNode(m_footNodes[m_footNodes.size() - 2]))
        foot = m_nodes[static_cast<size_t>(m_footNodes[m_footNodes.size() - 2])];
    if (m_leechNodes.size() >= 2 && isNode(m_leechNodes[1]))
        leech = m_nodes[static_cast<size_t>(m_leechNodes[1])];
}

const int* CM2Mesh::GetElemsConnectedToNode(int node, int& count) const
{
    // A mesh built without its node-to-element lists has no elements around any node.
    const std::span<const int> list = NodeElemList(node);
    // The list starts with its own count: [2, 7, 9] gives a count of 2 and a pointer to the 7. The
    // memory stays the mesh's.
    count = list.empty() ? 0 : list[0];
    return list.empty() ? nullptr : list.data() + 1;
}

void CM2Mesh::GetElementNeighbours(int elem, int& n0, int& n1, int& n2) const
{
    // The outputs stay as they were for a bad index or a neighbour table that does not match the
    // elements, so callers should set them beforehand.
    if (elem < 0 || elem >= GetNumElems() || m_neighbours.rows != GetNumElems() || m_neighbours.cols < 3)
        return;
    n0 = m_neighbours(elem, 0);
    n1 = m_neighbours(elem, 1);
    n2 = m_neighbours(elem, 2);
}

double CM2Mesh::GetVerticalSizeEstimate() const
{
    // The corner getters index the nodes without a test, so an empty mesh has to leave here.
    if (m_nodes.empty())
        return 0.0;
    return GetHeadLuff().z - GetTack().z;
}

Point3d CM2Mesh::GetMidPointEstimate() const
{
    // Halfway from tack to clew in x and from tack to head luff in z, with y fixed at 0. Tack (0,
    // 0, 1), clew x 4 and head luff z 11 give (2, 0, 6). The mesh must have nodes.
    return Point3d((GetClew().x + GetTack().x) / 2.0, 0.0, (GetHeadLuff().z + GetTack().z) / 2.0);
}

double CM2Mesh::GetElemMaxEdgeLength(int elem) const
{
    if (elem < 0 || elem >= GetNumElems())
        return 0.0;
    const int* n = Elems()[static_cast<size_t>(elem)].nodes;
    const Point3d& a = m_nodes[static_cast<size_t>(n[0])];
    const Point3d& b = m_nodes[static_cast<size_t>(n[1])];
    const Point3d& c = m_nodes[static_cast<size_t>(n[2])];
    return std::max({(b - a).norm(), (c - b).norm(), (a - c).norm()});
}

void CM2Mesh::GetMaterialColour(int i, float out[4]) const
{
    // Range-tested against the table, as the byte form is: the table may hold fewer
    // than four colours.
    if (i < 0 || i >= GetMaterialCount())
        return;
    const colourRef& c = m_materialColours[static_cast<size_t>(i)];
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

void CM2Mesh::GetMaterialColour(int i, unsigned char out[4]) const
{
    if (i < 0 || i >= GetMaterialCount())
        return;
    const colourRef& c = m_materialColours[static_cast<size_t>(i)];
    const float parts[4] = {c.r, c.g, c.b, c.a};
    // Rounds to the nearest byte: 0.5 gives 128 and 1.0 gives 255. Parts are expected within 0 to
    // 1, as larger results do not fit a byte.
    for (int k = 0; k < 4; ++k)
        out[k] = static_cast<unsigned char>(std::floor(parts[k] * 255.0 + 0.5));
}

const colourRef& CM2Mesh::GetMaterialColour(int i) const
{
    // Static, so that the returned reference outlives the call.
    static const colourRef kNoMaterial(128, 128, 128, 255);
    if (m_materialColours.empty())
        return kNoMaterial;
    if (i < 0 || i >= GetMaterialCount())
        return m_materialColours[0];
    return m_materialColours[static_cast<size_t>(i)];
}

int CM2Mesh::AddFiberMaterial(const FiberMaterial* material)
{
    if (material == nullptr)
        return -1;
    // The name alone decides: a material with a known name but other properties gets the existing
    // entry's index, and its own values are not taken.
    for (size_t i = 0; i < m_fibreMaterials.size(); ++i)
        if (m_fibreMaterials[i].GetName() == material->GetName())
            return static_cast<int>(i);
    // Growing the table may move it, so pointers from GetFiberMaterial must not be kept across
    // this call.
    m_fibreMaterials.push_back(*material);
    return static_cast<int>(m_fibreMaterials.size()) - 1;
}

const FiberMaterial* CM2Mesh::GetFiberMaterial(int i) const
{
    if (i < 0 || i >= GetNumFiberMaterials())
        return nullptr;
    return &m_fibreMaterials[static_cast<size_t>(i)];
}

void CM2Mesh::AddFiberGroup(CString name, CString config)
{
    // Name and configuration share an index, so both lists grow together.
    m_groupNames.push_back(std::move(name));
    m_groupConfigs.push_back(std::move(config));
}

int CM2Mesh::GetNumBattenSegments() const
{
    int n = 0;
    for (const MeshBatten& b : m_battens)
        n += b.GetNumSegments();
    return n;
}

int CM2Mesh::GetNumBattenNodes() const
{
    int n = 0;
    for (const MeshBatten& b : m_battens)
        n += b.GetNumNodes();
    return n;
}

RectArray<int> CM2Mesh::GetBattenConnectivity() const
{
    const int total = GetNumBattenSegments();
    if (total == 0)
        return RectArray<int>();
    RectArray<int> out(total, 2);
    // The row runs on across battens: after a batten of three segments, the next one starts at row
    // 3. The total sums the same segment counts, so the rows fit exactly.
    int row = 0;
    for (const MeshBatten& b : m_battens) {
        for (int s = 0; s < b.GetNumSegments(); ++s, ++row)
            b.GetSegment(out(row, 0), out(row, 1), s);
    }
    return out;
}

double CM2Mesh::GetBattenWidth(int i) const
{
    return i >= 0 && i < static_cast<int>(m_battens.size()) ? m_battens[static_cast<size_t>(i)].GetWidth() : 0.0;
}

double CM2Mesh::GetBattenThickness(int i) const
{
    return i >= 0 && i < static_cast<int>(m_battens.size()) ? m_battens[static_cast<size_t>(i)].GetThickness() : 0.0;
}

double CM2Mesh::GetBattenYoungs(int i) const
{
    return i >= 0 && i < static_cast<int>(m_battens.size()) ? m_battens[static_cast<size_t>(i)].GetYoungs() : 0.0;
}

bool CM2Mesh::IsFullBatten(int i, Point3d& luffPoint) const
{
    if (i < 0 || i >= static_cast<int>(m_battens.size()))
        return false;
    const MeshBatten& b = m_battens[static_cast<size_t>(i)];
    if (b.GetNumSegments() == 0)
        return false;
    int first = -1, last = -1;
    // Only the second end of the final segment is compared with the luff; luffPoint is written
    // only on a match.
    b.GetSegment(first, last, b.GetNumSegments() - 1);
    for (int n : m_luffNodes) {
        // The range test keeps a -1 that ends a failed luff walk from counting as a node.
        if (n == last && last >= 0 && last < GetNumNodes()) {
            luffPoint = m_nodes[static_cast<size_t>(last)];
            return true;
        }
    }
    return false;
}

std::vector<int> CM2Mesh::GetConstrainedLuffNodeVec(bool fixedPoints) const
{
    if (fixedPoints)
        return m_fixedPoints.GetFixedNodeIndices(MeshFixedPoint::Luff);
    if (m_luffNodes.empty())
        return {};
    // Drops the final entry, the tack: {8, 5, 0} gives {8, 5}. The empty test above is needed
    // because end() - 1 is not defined for an empty list.
    return std::vector<int>(m_luffNodes.begin(), m_luffNodes.end() - 1);
}

void CM2Mesh::TranslateMesh(const Point3d& d)
{
    // Elems() below would also do this, but only after the nodes had moved.
    EnsureDerived();
    for (Point3d& p : m_nodes)
        p += d;
    for (MeshElem& e : Elems()) {
        for (MeshElem::Fibres* list : {&e.fibreStrings, &e.fibrePaths}) {
            for (fibSegment& s : *list) {
                s.start += d;
                s.end += d;
            }
        }
    }
}

void CM2Mesh::TransformMesh(MyMatrix m)
{
    // A 4 x 4 matrix adds its fourth column as a shift; its last row is not read, so there is no
    // perspective division.
    const bool affine = m.rows == 4 && m.cols == 4;
    if (!affine && !(m.rows == 3 && m.cols == 3))
        return;
    EnsureDerived();
    auto map = [&](Point3d& p) {
        // The result is gathered apart from p, since each row needs the old x, y and z.
        Point3d q;
        for (int r = 0; r < 3; ++r) {
            q[r] = m(r, 0) * p.x + m(r, 1) * p.y + m(r, 2) * p.z;
            if (affine)
                q[r] += m(r, 3);
        }
        p = q;
    };
    for (Point3d& p : m_nodes)
        map(p);
    for (MeshElem& e : Elems()) {
        for (MeshElem::Fibres* list : {&e.fibreStrings, &e.fibrePaths}) {
            // Only the end points are mapped. The stored angle and length stay, which suits a
            // rotation with a shift but not a scaling.
            for (fibSegment& s : *list) {
                map(s.start);
                map(s.end);
            }
        }
    }
}

void CM2Mesh::ComputeElemNormals()
{
    EnsureDerived();
    ElemNormalsInto(m_normals);
}

void CM2Mesh::ElemNormalsInto(std::vector<Point3d>& out) const
{
    const std::vector<MeshElem>& elems = Elems();
    // Starts with zero vectors, so a triangle without area keeps one and no division by zero
    // occurs.
    out.assign(elems.size(), Point3d());
    for (size_t i = 0; i < elems.size(); ++i) {
        const int* n = elems[i].nodes;
        const Point3d& p0 = m_nodes[static_cast<size_t>(n[0])];
        // The node order sets the direction: (0, 0, 0), (2, 0, 0), (0, 0, 2) give the cross
        // product (0, -4, 0) and the normal (0, -1, 0). Ply and fibre angles take their sign from
        // it.
        const Point3d c = (m_nodes[static_cast<size_t>(n[1])] - p0).cross_prod(m_nodes[static_cast<size_t>(n[2])] - p0);
        const double len = c.norm();
        if (len > 0.0)
            out[i] = c / len;
    }
}
