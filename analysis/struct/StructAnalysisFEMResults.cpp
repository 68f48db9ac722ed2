// What a structural result offers its readers: texts of the load case and solver, the
// largest displacement and stress, per-node and per-element arrays, strains along
// fibres, the tensions at the sail's corners and their angles, the holds of corners
// and edges, the result record, and the rigid moves of the whole model.
#include "analysis/struct/StructAnalysisFEM.h"

#include "analysis/struct/CStructMesh.h"
#include "document/StructuralResults.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "rig/BoomMountedHeadsail.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// Rotations below this (radians) and moves below this (metres) leave the model as it is.
constexpr double kNegligibleTurn = 1e-5;
constexpr double kNegligibleMove = 1e-4;

// Fills the array by calling value for 0 to count - 1 in order. The caller owns the result and
// frees it with delete[].
template <class T, class F>
T* NewArray(int count, F&& value)
{
    // A count of zero or less still gives a non-null array of no elements, so a null from the
    // getters below means missing data, not an empty result. The test also keeps a negative count
    // away from the cast to size_t.
    if (count <= 0)
        return new T[0];
    T* out = new T[static_cast<size_t>(count)];
    for (int i = 0; i < count; ++i)
        out[i] = value(i);
    return out;
}

// With no items min and max keep what the caller put in them, so a caller that needs defined
// values sets them first.
template <class F>
void MinMaxOf(int count, F&& value, double& min, double& max)
{
    if (count <= 0)
        return;
    // Starting from the first value and not from zero keeps one-sided lists right: -4 and -2 give
    // a maximum of -2, not 0.
    min = max = value(0);
    for (int i = 1; i < count; ++i) {
        const double v = value(i);
        min = std::min(min, v);
        max = std::max(max, v);
    }
}

// A zero vector comes back as the default point and is never divided by its length. In
// CornerTensionAngle the dot product is then zero and the angle keeps its sign.
Point3d UnitOrZeroOfFEMResults(const Point3d& v)
{
    const double length = v.norm();
    return length > 0.0 ? v / length : Point3d();
}

} // namespace

// ---- Texts

CString StructAnalysisFEM::GetLoadSrc() const
{
    // VTK has no case here and falls through to the empty text; GetLoadSourceText does name it.
    switch (m_loadSource) {
    case LIGHT_WIND: return "Light Wind";
    case MEDIUM_WIND: return "Medium Wind";
    case STRONG_WIND: return "Strong Wind";
    case AERO_OUTPUT: return "Aero Output";
    default: return "";
    }
}

std::string StructAnalysisFEM::GetLoadSourceText() const
{
    switch (m_loadSource) {
    case LIGHT_WIND: return "Light";
    case MEDIUM_WIND: return "Medium";
    case STRONG_WIND: return "Strong";
    case AERO_OUTPUT: return "Aero";
    case VTK: return "VTK";
    default: return "";
    }
}

std::string StructAnalysisFEM::GetSolverText() const
{
    switch (m_solver) {
    case 1: return "Slow";
    case 2: return "MKL MP";
    case 3: return "Fast";
    default: return "";
    }
}

CString StructAnalysisFEM::GetIsoMatName() const { return m_isoMaterial.GetName(); }

CString StructAnalysisFEM::GetOrthoMatName(int i) const
{
    // An index outside the material list gives the empty text, so callers may probe for a material
    // that is not there.
    if (i < 0 || i >= static_cast<int>(m_orthoMaterials.size()))
        return "";
    return m_orthoMaterials[static_cast<size_t>(i)].GetName();
}

// ---- Maxima

int StructAnalysisFEM::MeasuredNodes() const { return m_mesh ? std::min(m_numNodes, m_mesh->GetNumNodes()) : 0; }

double StructAnalysisFEM::GetMaxDisplacement()
{
    if (!m_displacedNodes || !m_mesh)
        return m_maxDisplacement;
    const Point3d* nodes = m_mesh->GetNodes3d();
    for (int i = 0; i < MeasuredNodes(); ++i) {
        const double d = (m_displacedNodes[i] - nodes[i]).norm();
        // The strict comparison keeps the first of several equal nodes. The stored position is
        // where the node has moved to, not where it started.
        if (d > m_maxDisplacement) {
            m_maxDisplacement = d;
            m_maxDisplacementPos = m_displacedNodes[i];
        }
    }
    return m_maxDisplacement;
}

// Measures our displaced nodes from the other analysis's mesh, but against the same kept maximum
// and position that the overload without arguments uses.
double StructAnalysisFEM::GetMaxDisplacement(StructAnalysisFEM* other, Point3d& position)
{
    // Another analysis's mesh of a different size has no node to measure from for some
    // of ours: the kept maximum stands.
    CStructMesh* otherMesh = other ? other->m_mesh.get() : nullptr;
    if (m_displacedNodes && otherMesh && otherMesh->GetNumNodes() == m_numNodes) {
        const Point3d* nodes = otherMesh->GetNodes3d();
        for (int i = 0; i < m_numNodes; ++i) {
            const double d = (m_displacedNodes[i] - nodes[i]).norm();
            if (d > m_maxDisplacement) {
                m_maxDisplacement = d;
                m_maxDisplacementPos = m_displacedNodes[i];
            }
        }
    }
    // The position is written on every path, so it always belongs to the value returned, even when
    // no node was measured.
    position = m_maxDisplacementPos;
    return m_maxDisplacement;
}

// The scan is run for its side effect of updating m_maxDisplacementPos; its return value is not
// needed.
Point3d StructAnalysisFEM::GetMaxDisplacementPosition()
{
    GetMaxDisplacement();
    return m_maxDisplacementPos;
}

// Gives the largest move since the previous iteration, or from the undeformed mesh when no
// previous nodes are kept. It starts from zero and changes no member, so the result can fall from
// one iteration to the next, which the kept maximum cannot.
double StructAnalysisFEM::GetMaxDisplacementPreviousIteration() const
{
    if (MeasuredNodes() < 1 || !m_displacedNodes || !m_mesh)
        return 0.0;
    const Point3d* previous = m_dispNodesPrev ? m_dispNodesPrev.get() : m_mesh->GetNodes3d();
    double max = 0.0;
    for (int i = 0; i < MeasuredNodes(); ++i)
        max = std::max(max, (m_displacedNodes[i] - previous[i]).norm());
    return max;
}

double StructAnalysisFEM::GetMaxStress()
{
    // The Voronoi nodes supply one position per element. Without them a new maximum could not be
    // placed, so the kept value and position stay together.
    const Point3d* voronoi = m_mesh ? m_mesh->GetVoronoiNodes() : nullptr;
    if (!m_vonMises || voronoi == nullptr)
        return m_maxStress;
    // Unlike the displacement maximum, this one is computed anew, so a drop in stress shows. If no
    // element is above zero, the position keeps its earlier value.
    m_maxStress = 0.0;
    for (int e = 0; e < m_numElems; ++e) {
        if (m_vonMises[e] > m_maxStress) {
            m_maxStress = m_vonMises[e];
            m_maxStressPos = voronoi[e];
        }
    }
    return m_maxStress;
}

// GetMaxStress has to run first, since it is what writes m_maxStressPos.
Point3d StructAnalysisFEM::GetMaxStressPosition()
{
    GetMaxStress();
    return m_maxStressPos;
}

// ---- Arrays

double* StructAnalysisFEM::GetDisplacementTotal(int& n) const
{
    // On a null return n is left unwritten, here and in the other array getters, so the pointer
    // must be tested before n is used.
    if (!m_displacedNodes || !m_mesh)
        return nullptr;
    const Point3d* nodes = m_mesh->GetNodes3d();
    n = MeasuredNodes();
    return NewArray<double>(n, [&](int i) { return (m_displacedNodes[i] - nodes[i]).norm(); });
}

// Both analyses and the other mesh must agree on the node count. A mismatch gives null and not a
// shortened array, because nodes are paired by index alone.
double* StructAnalysisFEM::GetDisplacementTotal(int& n, StructAnalysisFEM* other) const
{
    CStructMesh* otherMesh = other ? other->m_mesh.get() : nullptr;
    if (!m_displacedNodes || otherMesh == nullptr || other->m_numNodes != m_numNodes ||
        otherMesh->GetNumNodes() != m_numNodes)
        return nullptr;
    const Point3d* nodes = otherMesh->GetNodes3d();
    n = m_numNodes;
    return NewArray<double>(n, [&](int i) { return (m_displacedNodes[i] - nodes[i]).norm(); });
}

// The component is signed: a node going from 2.0 to 1.5 along the axis gives -0.5. The axis is 0,
// 1 or 2 for x, y and z and is not checked.
double* StructAnalysisFEM::DisplacementComponent(int axis, int& n) const
{
    if (!m_displacedNodes || !m_mesh)
        return nullptr;
    const Point3d* nodes = m_mesh->GetNodes3d();
    n = MeasuredNodes();
    return NewArray<double>(n, [&](int i) { return m_displacedNodes[i][axis] - nodes[i][axis]; });
}

double* StructAnalysisFEM::GetDisplacementX(int& n) const { return DisplacementComponent(0, n); }
double* StructAnalysisFEM::GetDisplacementY(int& n) const { return DisplacementComponent(1, n); }
double* StructAnalysisFEM::GetDisplacementZ(int& n) const { return DisplacementComponent(2, n); }

Point3d* StructAnalysisFEM::GetDisplacementVectors(int& n) const
{
    if (!m_displacedNodes || !m_mesh)
        return nullptr;
    const Point3d* nodes = m_mesh->GetNodes3d();
    n = MeasuredNodes();
    return NewArray<Point3d>(n, [&](int i) { return m_displacedNodes[i] - nodes[i]; });
}

namespace {

// Widens the stored floats to doubles in a new array that the caller owns. The count is taken on
// trust and must not exceed the length of values.
double* ElementValues(const std::unique_ptr<float[]>& values, int count, int& n)
{
    if (!values)
        return nullptr;
    n = count;
    return NewArray<double>(count, [&](int e) { return static_cast<double>(values[e]); });
}

} // namespace

double* StructAnalysisFEM::GetVonMises(int& n) const { return ElementValues(m_vonMises, m_numElems, n); }
double* StructAnalysisFEM::GetStress1Principle(int& n) const { return ElementValues(m_stress1, m_numElems, n); }
double* StructAnalysisFEM::GetStress2Principle(int& n) const { return ElementValues(m_stress2, m_numElems, n); }
double* StructAnalysisFEM::GetPrinStrain1(int& n) const { return ElementValues(m_prinStrain1, m_numElems, n); }
double* StructAnalysisFEM::GetPrinStrain2(int& n) const { return ElementValues(m_prinStrain2, m_numElems, n); }

double* StructAnalysisFEM::GetLoadMagnitudes(int& n) const
{
    if (!m_loads)
        return nullptr;
    n = m_numNodes;
    return NewArray<double>(n, [&](int i) { return m_loads[i].norm(); });
}

// Each point carries the wrinkling amount in x and its direction in y, so both arrays must exist
// before anything is returned.
Point2d* StructAnalysisFEM::GetWrinkleData(int& n) const
{
    if (!m_wrinklingAmount || !m_wrinklingDirection)
        return nullptr;
    n = m_numElems;
    return NewArray<Point2d>(n, [&](int e) { return Point2d(m_wrinklingAmount[e], m_wrinklingDirection[e]); });
}

bool* StructAnalysisFEM::GetWrinkles(int& n) const
{
    if (!m_stress1)
        return nullptr;
    n = m_numElems;
    // An element counts as wrinkled when either principal stress is negative, that is, in
    // compression. Stresses of 5 and -0.1 give true, 0 and 0 give false. A missing second stress
    // is left out of the test.
    return NewArray<bool>(n, [&](int e) { return m_stress1[e] < 0.0f || (m_stress2 && m_stress2[e] < 0.0f); });
}

namespace {

// The element's first edge turned about its normal by the angle: the direction of a
// principal stress.
Point3d PrincipalDirection(const CM2Mesh& mesh, int e, double angle)
{
    // The cross product of the edges from node 0 to nodes 1 and 2 is the turning axis, so the
    // order of the element's nodes decides which way a positive angle turns. The result keeps the
    // length of the first edge, which is why the callers divide by its norm.
    const Point3d* nodes = mesh.GetNodes3d();
    const CM2Mesh::MeshElem& elem = mesh.GetElems()[e];
    const Point3d e1 = nodes[elem.nodes[1]] - nodes[elem.nodes[0]];
    const Point3d e2 = nodes[elem.nodes[2]] - nodes[elem.nodes[0]];
    // The edge is a direction and not a place, so it is turned about the origin.
    return e1.rotateAbout(Point3d(), e1.cross_prod(e2), angle);
}

} // namespace

// Each vector's length is the size of the stress, and compression reverses it. A direction of
// length 2 with a stress of 6 is scaled by 3 and ends up 6 long.
Point3d* StructAnalysisFEM::GetStress1PincipleVectors(int& n) const
{
    if (!m_prinAngle || !m_mesh || !m_stress1)
        return nullptr;
    n = m_numElems;
    return NewArray<Point3d>(n, [&](int e) {
        // An element whose angle is undefined gets a default point, so no NaN reaches the reader
        // of the array.
        if (std::isnan(m_prinAngle[e]))
            return Point3d();
        const Point3d d = PrincipalDirection(*m_mesh, e, m_prinAngle[e]);
        // A zero stress still shows its direction, as a unit vector.
        return m_stress1[e] == 0.0f ? d / d.norm() : d * (m_stress1[e] / d.norm());
    });
}

Point3d* StructAnalysisFEM::GetStress2PincipleVectors(int& n) const
{
    if (!m_prinAngle || !m_mesh || !m_stress2)
        return nullptr;
    n = m_numElems;
    return NewArray<Point3d>(n, [&](int e) {
        if (std::isnan(m_prinAngle[e]))
            return Point3d();
        // The second principal direction is square to the first within the element's plane, hence
        // the added quarter turn.
        const Point3d d = PrincipalDirection(*m_mesh, e, m_prinAngle[e] + modelunits::kHalfPi);
        return m_stress2[e] == 0.0f ? d / d.norm() : d * (m_stress2[e] / d.norm());
    });
}

// Adds the two principal vectors of each element. As they are square to each other, stresses of 3
// and 4 give a vector of length 5. A zero stress adds nothing here, whereas the single getters
// show it as a unit vector.
Point3d* StructAnalysisFEM::GetStressTotalPincipleVectors(int& n) const
{
    if (!m_prinAngle || !m_mesh || !m_stress1 || !m_stress2)
        return nullptr;
    n = m_numElems;
    return NewArray<Point3d>(n, [&](int e) {
        const Point3d d1 = PrincipalDirection(*m_mesh, e, m_prinAngle[e]);
        const Point3d d2 = PrincipalDirection(*m_mesh, e, m_prinAngle[e] + modelunits::kHalfPi);
        return d1 * (m_stress1[e] / d1.norm()) + d2 * (m_stress2[e] / d2.norm());
    });
}

// ---- Minimum and maximum

namespace {

// Missing values leave min and max as the caller set them, just as an empty list does.
void MinMaxElements(const std::unique_ptr<float[]>& values, int count, double& min, double& max)
{
    if (values)
        MinMaxOf(count, [&](int e) { return static_cast<double>(values[e]); }, min, max);
}

} // namespace

void StructAnalysisFEM::GetMinMaxVonm(double& min, double& max) const { MinMaxElements(m_vonMises, m_numElems, min, max); }
void StructAnalysisFEM::GetMinMaxStress1(double& min, double& max) const
{
    MinMaxElements(m_stress1, m_numElems, min, max);
}
void StructAnalysisFEM::GetMinMaxStress2(double& min, double& max) const
{
    MinMaxElements(m_stress2, m_numElems, min, max);
}
void StructAnalysisFEM::GetMinMaxStrain1(double& min, double& max) const
{
    MinMaxElements(m_prinStrain1, m_numElems, min, max);
}
void StructAnalysisFEM::GetMinMaxStrain2(double& min, double& max) const
{
    MinMaxElements(m_prinStrain2, m_numElems, min, max);
}

// Works on signed components, so min is the furthest move against the axis when some nodes go that
// way. Without displaced nodes or a mesh neither output is touched.
void StructAnalysisFEM::MinMaxDisplacement(int axis, double& min, double& max) const
{
    if (m_displacedNodes && m_mesh) {
        const Point3d* nodes = m_mesh->GetNodes3d();
        MinMaxOf(MeasuredNodes(), [&](int i) { return m_displacedNodes[i][axis] - nodes[i][axis]; }, min, max);
    }
}

void StructAnalysisFEM::GetMinMaxDispX(double& min, double& max) const { MinMaxDisplacement(0, min, max); }
void StructAnalysisFEM::GetMinMaxDispY(double& min, double& max) const { MinMaxDisplacement(1, min, max); }
void StructAnalysisFEM::GetMinMaxDispZ(double& min, double& max) const { MinMaxDisplacement(2, min, max); }

// ---- Strain along fibres

double StructAnalysisFEM::GetFiberElongation(Point3d dir, int elem) const
{
    // Missing strains and an element out of range both read as zero strain, so a zero alone does
    // not show that the element was computed.
    if (!m_strainComponents || !m_mesh || elem < 0 || elem >= m_numElems)
        return 0.0;
    // Turns the element's strain state into the fibre's direction. With exx 0.01, eyy 0.002, gxy
    // 0.004 and an angle of 45 degrees, the sum is 0.005 + 0.001 + 0.002 = 0.008.
    const double angle = m_mesh->GetAngleWithElemLocalXAxis(dir, elem);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The components lie in three blocks, one after another, each m_numElems long: with 100
    // elements, element 5 reads entries 5, 105 and 205.
    const double exx = m_strainComponents[elem];
    const double eyy = m_strainComponents[m_numElems + elem];
    const double gxy = m_strainComponents[2 * m_numElems + elem];
    // The shear term has weight one because gxy is the engineering shear strain; a tensor shear
    // would need a factor of two.
    return exx * c * c + eyy * s * s + gxy * c * s;
}

double StructAnalysisFEM::GetFiberElongation(Point3d a, Point3d b, int elem) const
{
    return GetFiberElongation(b - a, elem);
}

// Strain at the point a fraction t of the way from a to b, averaged over all elements with weights
// of one over the distance to their centres. Strains of 0.01 at distance 1 and 0.02 at distance 3
// give 0.0125. The last argument is ignored.
double StructAnalysisFEM::GetFiberElongation(Point3d a, Point3d b, double t, int) const
{
    if (!m_strainComponents || !m_mesh)
        return 0.0;
    const Point3d p = a + (b - a) * t;
    const Point3d dir = b - a;
    // The array of centres belongs to this method, and the unique_ptr frees it on the early return
    // as well.
    std::unique_ptr<Point3d[]> centres(m_mesh->GetElemCentres());
    double weighted = 0.0;
    double weights = 0.0;
    for (int e = 0; e < m_numElems; ++e) {
        const double d = (p - centres[e]).norm();
        const double strain = GetFiberElongation(dir, e);
        // A point exactly on a centre would divide by zero; that element's own strain is the
        // answer there.
        if (d == 0.0)
            return strain;
        weighted += strain / d;
        weights += 1.0 / d;
    }
    return weights > 0.0 ? weighted / weights : 0.0;
}

// Computes one strain per element in the given direction and lets the mesh spread them to its
// nodes. The second argument is ignored, and without a mesh the result is null.
double* StructAnalysisFEM::GetFiberElongationNodeVals(Point3d dir, int)
{
    // A negative element count is raised to zero first, since the cast would otherwise turn it
    // into a huge size.
    std::vector<double> strains(static_cast<size_t>(std::max(m_numElems, 0)));
    for (int e = 0; e < m_numElems; ++e)
        strains[static_cast<size_t>(e)] = GetFiberElongation(dir, e);
    return m_mesh ? m_mesh->GetInterpolatedNodeValuesFromElemValues(strains.data()) : nullptr;
}

void StructAnalysisFEM::GetMinMaxFiberStrain(double& min, double& max, bool allGroups)
{
    min = 0.0;
    bool first = true;
    for (int e = 0; m_mesh && e < m_mesh->GetNumElems(); ++e) {
        for (CM2Mesh::fibSegment& segment : m_mesh->GetElems()[e].fibrePaths) {
            // Segments of groups left out keep whatever strain they held before.
            if (!allGroups && !IsSelectedFiberGroup(segment.group))
                continue;
            // The strain is also stored in the mesh's segment, as a plain fraction; only max is
            // turned into percent.
            segment.strain = GetFiberElongation(segment.end - segment.start, e);
            // The first segment is taken whatever its sign, so a set of purely negative strains
            // still gives its true maximum: -0.002 and -0.001 end as -0.1 percent.
            if (first || segment.strain > max)
                max = segment.strain;
            first = false;
        }
    }
    // Percent.
    max *= 100.0;
}

std::vector<int> StructAnalysisFEM::GetSelectedFiberGroups()
{
    // An empty selection becomes group 0 and is kept that way, so IsSelectedFiberGroup(0) answers
    // true after this call.
    if (m_selectedFiberGroups.empty())
        m_selectedFiberGroups.push_back(0);
    return m_selectedFiberGroups;
}

bool StructAnalysisFEM::IsSelectedFiberGroup(int g) const
{
    return std::find(m_selectedFiberGroups.begin(), m_selectedFiberGroups.end(), g) != m_selectedFiberGroups.end();
}

Point2d StructAnalysisFEM::GetUsrMaxFiberStrain()
{
    // Starts as an inverted range so that the first group replaces both ends. Ranges of 1 to 4 and
    // 2 to 6 join to 1 to 6. With no usable group selected the inverted range itself is returned.
    Point2d range(DBL_MAX, -DBL_MAX);
    for (int g : m_selectedFiberGroups) {
        if (g < 0)
            continue;
        // A group without an entry gets an unbounded range, which makes the joined range unbounded
        // too. The vector must grow before r is bound below, because resizing can move its
        // contents.
        if (static_cast<size_t>(g) >= m_usrMaxFiberStrain.size())
            m_usrMaxFiberStrain.resize(static_cast<size_t>(g) + 1, Point2d(-DBL_MAX, DBL_MAX));
        const Point2d& r = m_usrMaxFiberStrain[static_cast<size_t>(g)];
        range.x = std::min(range.x, r.x);
        range.y = std::max(range.y, r.y);
    }
    return range;
}

// Gives the same range to each selected group; other groups keep theirs, and negative group
// numbers are passed over because they cannot be an index.
void StructAnalysisFEM::SetUsrMaxFiberStrain(Point2d range)
{
    for (int g : m_selectedFiberGroups) {
        if (g < 0)
            continue;
        if (static_cast<size_t>(g) >= m_usrMaxFiberStrain.size())
            m_usrMaxFiberStrain.resize(static_cast<size_t>(g) + 1, Point2d(-DBL_MAX, DBL_MAX));
        m_usrMaxFiberStrain[static_cast<size_t>(g)] = range;
    }
}

// ---- Corner tensions

Point3d StructAnalysisFEM::SumFinalLoads(const std::vector<int>& nodes) const
{
    // Nodes out of range add nothing, which lets the callers pass on the -1 that CornerNode
    // returns without a mesh.
    Point3d sum;
    for (int n : nodes)
        if (m_finalLoads && n >= 0 && n < m_numNodes)
            sum += m_finalLoads[n];
    return sum;
}

// Splits the load left at a corner into pulls along the two edges that meet there. The edge
// directions come from the displaced nodes, through the mesh methods passed in.
Point3d StructAnalysisFEM::CornerTension(const Point3d& force, int group, EdgeDirection first, EdgeDirection second,
                                         Point3d* net) const
{
    if (!m_finalLoads || !m_displacedNodes || !m_mesh)
        return Point3d();
    const Point3d l = (m_mesh.get()->*first)(m_displacedNodes.get());
    const Point3d f = (m_mesh.get()->*second)(m_displacedNodes.get());
    // The applied load is given with the luff vertical.
    const Point3d applied = GetAppliedLoad(group).m_load.rotateY(-GetLuffAngle());
    // The applied load is first turned by the luff angle into the frame of force; subtracting it
    // before that turn would mix two frames.
    const Point3d t = force - applied;
    // Reached only past the early return above, so a caller's point keeps its own value when data
    // is missing.
    if (net)
        *net = t;
    // The coordinates serve as weights of l and f. With l (0, 0, 2), f (1, 0, 0) and t (-3, 0, 4)
    // they are 2 and -3; the second is dropped and the tension is (0, 0, 4).
    const Point2d uv = GeomUtil::GetBarycentricCoords(Point3d(), l, f, t);
    // A component pulling the other way is no tension; an undefined fit (NaN) gives none.
    Point3d tension;
    if (uv.x > 0.0)
        tension += l * uv.x;
    if (uv.y > 0.0)
        tension += f * uv.y;
    return tension;
}

// Angle in radians from the first edge to the tension, positive towards the second edge. valid
// tells a true zero angle from the zero returned when data is missing or there is no tension.
double StructAnalysisFEM::CornerTensionAngle(const Point3d& tension, EdgeDirection first, EdgeDirection second,
                                             bool& valid) const
{
    valid = false;
    if (!m_finalLoads || !m_displacedNodes || !m_mesh)
        return 0.0;
    const double length = tension.norm();
    if (length == 0.0)
        return 0.0;
    const Point3d l = (m_mesh.get()->*first)(m_displacedNodes.get());
    const Point3d f = (m_mesh.get()->*second)(m_displacedNodes.get());
    const Point3d t = tension / length;
    const double dot = l.dot(t);
    const double denominator = l.norm() * t.norm();
    // Rounding can lift the quotient slightly above 1, where acos would give NaN, so it is cut to
    // 1.
    const double cosine = (denominator == 0.0 || dot == 0.0) ? 0.0 : std::min(1.0, dot / denominator);
    double angle = std::acos(cosine);
    // Compares the side of l on which t lies with the side on which f lies. With l (0, 0, 1) and f
    // (1, 0, 0), a tension along (0.6, 0, 0.8) gives about 0.64, and one along (-0.6, 0, 0.8)
    // gives -0.64.
    if (UnitOrZeroOfFEMResults(t.cross_prod(l)).dot(UnitOrZeroOfFEMResults(f.cross_prod(l))) < 0.0)
        angle = -angle;
    valid = true;
    return angle;
}

int StructAnalysisFEM::CornerNode(int (CM2Mesh::*corner)() const) const
{
    return m_mesh ? (m_mesh.get()->*corner)() : -1;
}

Point3d StructAnalysisFEM::GetTackTension() const
{
    return CornerTension(SumFinalLoads({CornerNode(&CM2Mesh::GetTackIndex)}), GROUP_TACK,
                         &CM2Mesh::GetFirstLuffSegmentDir, &CM2Mesh::GetFirstFootSegmentDir, nullptr);
}

Point3d StructAnalysisFEM::GetClewTension() const
{
    return CornerTension(SumFinalLoads({CornerNode(&CM2Mesh::GetClewIndex)}), GROUP_CLEW,
                         &CM2Mesh::GetFirstLeechSegmentDir, &CM2Mesh::GetLastFootSegmentDir, nullptr);
}

// The load is summed over all the head's nodes, where the tack and clew each read a single node.
Point3d StructAnalysisFEM::GetHeadTension() const
{
    if (!m_mesh)
        return Point3d();
    // If CornerTension returns early this point keeps its default, and that is what the lateral
    // component is then taken from.
    Point3d net;
    Point3d tension = CornerTension(SumFinalLoads(m_mesh->GetHeadNodeVec()), GROUP_HEAD,
                                    &CM2Mesh::GetLastLuffSegmentDir, &CM2Mesh::GetFirstHeadSegmentDir, &net);
    // The head keeps the whole lateral force.
    tension.y = net.y;
    return tension;
}

// Sums the final loads over the whole foot, whereas GetTackTension reads the tack node alone.
Point3d StructAnalysisFEM::GetTackTensionTopsail() const
{
    if (!m_mesh)
        return Point3d();
    return CornerTension(SumFinalLoads(m_mesh->GetFootNodeVec()), GROUP_TACK, &CM2Mesh::GetFirstLuffSegmentDir,
                         &CM2Mesh::GetFirstFootSegmentDir, nullptr);
}

Point3d StructAnalysisFEM::GetClewTensionTopsail() const
{
    return CornerTension(SumFinalLoads({CornerNode(&CM2Mesh::GetHeadLeechIndex)}), GROUP_CLEW,
                         &CM2Mesh::GetFirstHeadSegmentDir, &CM2Mesh::GetLastLeechSegmentDir, nullptr);
}

// Reads only the node where head and luff meet, and leaves the lateral component as the split
// gives it.
Point3d StructAnalysisFEM::GetHeadTensionTopsail() const
{
    return CornerTension(SumFinalLoads({CornerNode(&CM2Mesh::GetHeadLuffIndex)}), GROUP_HEAD,
                         &CM2Mesh::GetLastLuffSegmentDir, &CM2Mesh::GetFirstHeadSegmentDir, nullptr);
}

// Uses the same two edges as the split in GetTackTension. The tension is a sum of non-negative
// parts of both, so the angle runs from the luff towards the foot.
double StructAnalysisFEM::GetTackTensionAngle(bool& valid) const
{
    return CornerTensionAngle(GetTackTension(), &CM2Mesh::GetFirstLuffSegmentDir, &CM2Mesh::GetFirstFootSegmentDir,
                              valid);
}

double StructAnalysisFEM::GetClewTensionAngle(bool& valid) const
{
    return CornerTensionAngle(GetClewTension(), &CM2Mesh::GetFirstLeechSegmentDir, &CM2Mesh::GetLastFootSegmentDir,
                              valid);
}

// The tension used here includes the full lateral force, so it can point out of the plane of the
// two edges and the angle grows accordingly.
double StructAnalysisFEM::GetHeadTensionAngle(bool& valid) const
{
    return CornerTensionAngle(GetHeadTension(), &CM2Mesh::GetLastLuffSegmentDir, &CM2Mesh::GetFirstHeadSegmentDir,
                              valid);
}

double StructAnalysisFEM::GetTackTensionAngleTopsail(bool& valid) const
{
    return CornerTensionAngle(GetTackTensionTopsail(), &CM2Mesh::GetFirstLuffSegmentDir,
                              &CM2Mesh::GetFirstFootSegmentDir, valid);
}

double StructAnalysisFEM::GetClewTensionAngleTopsail(bool& valid) const
{
    return CornerTensionAngle(GetClewTensionTopsail(), &CM2Mesh::GetLastLeechSegmentDir,
                              &CM2Mesh::GetLastHeadSegmentDir, valid);
}

double StructAnalysisFEM::GetHeadTensionAngleTopsail(bool& valid) const
{
    return CornerTensionAngle(GetHeadTensionTopsail(), &CM2Mesh::GetLastLuffSegmentDir,
                              &CM2Mesh::GetFirstHeadSegmentDir, valid);
}

// ---- Holds of corners and edges

namespace {

// A missing array, the -1 of an empty edge list and a node past the end all read as the default
// point.
Point3i HoldsAt(const Point3i* constraints, int count, int node)
{
    return constraints && node >= 0 && node < count ? constraints[node] : Point3i();
}

// The middle node of an edge list, -1 for an empty list.
int MiddleNode(const std::vector<int>& list) { return list.empty() ? -1 : list[list.size() / 2]; }

} // namespace

Point3i StructAnalysisFEM::GetClewConstraint() const
{
    return m_mesh ? HoldsAt(m_constraints.get(), m_numNodes, m_mesh->GetClewIndex()) : Point3i();
}

Point3i StructAnalysisFEM::GetHeadConstraint() const
{
    // The head is a whole edge; its end at the luff stands for it here.
    return m_mesh ? HoldsAt(m_constraints.get(), m_numNodes, m_mesh->GetHeadLuffIndex()) : Point3i();
}

Point3i StructAnalysisFEM::GetLeechConstraint() const
{
    // One node answers for the whole edge, taken from the middle because the ends are shared with
    // corners that may be held differently. Lists of 4 and of 5 nodes both read index 2.
    return m_mesh ? HoldsAt(m_constraints.get(), m_numNodes, MiddleNode(m_mesh->GetLeechNodeVec())) : Point3i();
}

Point3i StructAnalysisFEM::GetLuffConstraint() const
{
    // Without holds the luff reads as held fore-and-aft and sideways, as it always runs.
    if (!m_constraints)
        return Point3i(1, 1, 0);
    return m_mesh ? HoldsAt(m_constraints.get(), m_numNodes, MiddleNode(m_mesh->GetLuffNodeVec())) : Point3i();
}

Point3i StructAnalysisFEM::GetFootConstraint() const
{
    return m_mesh ? HoldsAt(m_constraints.get(), m_numNodes, MiddleNode(m_mesh->GetFootNodeVec())) : Point3i();
}

// ---- Result record

StructuralResults* StructAnalysisFEM::GetResults()
{
    // Null means there is no result yet or no mesh. Otherwise the caller owns the record returned.
    if (!m_hasResults || !m_mesh)
        return nullptr;
    const int n = m_mesh->GetNumNodes();
    const int e = m_mesh->GetNumElems();
    // The record copies what it is given: a missing array reads as zeros.
    std::vector<Point3d> nodes(static_cast<size_t>(n));
    // The arrays have the mesh's size and start at zero, while the loops below copy only what both
    // sides have. A mesh of 120 elements with 100 results leaves the last 20 at zero.
    std::vector<float> s1(static_cast<size_t>(e));
    std::vector<float> s2(static_cast<size_t>(e));
    std::vector<float> angle(static_cast<size_t>(e));
    for (int i = 0; i < std::min(n, m_numNodes); ++i)
        nodes[static_cast<size_t>(i)] = m_displacedNodes ? m_displacedNodes[i] : m_mesh->GetNodes3d()[i];
    for (int i = 0; i < std::min(e, m_numElems); ++i) {
        s1[static_cast<size_t>(i)] = m_stress1 ? m_stress1[i] : 0.0f;
        s2[static_cast<size_t>(i)] = m_stress2 ? m_stress2[i] : 0.0f;
        angle[static_cast<size_t>(i)] = m_prinAngle ? m_prinAngle[i] : 0.0f;
    }
    auto results = std::make_unique<StructuralResults>(n, e, nodes.data(), s1.data(), s2.data(), angle.data());
    // The record holds the displaced nodes, so it needs the mesh's undeformed ones as the
    // reference for its displacements.
    results->ComputeMaxDisp(m_mesh->GetNodes3d());
    results->SetMaxStress(m_maxStress);
    results->SetMaxStressPos(m_maxStressPos);
    // Any mode other than these two is described as a fibre membrane, and no sail cloth is listed
    // for it.
    if (m_mode == STRUCT_ISOTROPIC) {
        results->AddSailCloth(m_isoMaterial.GetName());
        results->SetModeDesc("Isotropic");
    } else if (m_mode == STRUCT_ORTHOTROPIC) {
        results->SetModeDesc("Orthotropic");
        for (const Material& m : m_orthoMaterials)
            results->AddSailCloth(m.GetName());
    } else {
        results->SetModeDesc("Fiber Membrane");
    }
    return results.release();
}

// ---- Rigid moves

void StructAnalysisFEM::RotateYAboutTack(double angle)
{
    // A turn too small to matter ends here, before any array is touched, so the model never turns
    // in part.
    if (std::fabs(angle) <= kNegligibleTurn || !HasCorners())
        return;
    // The pivot is copied once, so the mesh, the displaced nodes and the fibres all turn about the
    // same point and stay in register.
    const Point3d tack = m_mesh->GetTack();
    Point3d* nodes = m_mesh->GetNodes3d();
    for (int i = 0; i < m_mesh->GetNumNodes(); ++i)
        nodes[i] = nodes[i].rotateYabout(tack, angle);
    for (int i = 0; m_displacedNodes && i < m_numNodes; ++i)
        m_displacedNodes[i] = m_displacedNodes[i].rotateYabout(tack, angle);
    for (int i = 0; m_dispNodesPrev && i < m_numNodes; ++i)
        m_dispNodesPrev[i] = m_dispNodesPrev[i].rotateYabout(tack, angle);
    // Loads are vectors without a place, so they are only turned. Turning them about the tack as
    // if they were points would add an offset to each force.
    for (int i = 0; m_loads && i < m_numNodes; ++i)
        m_loads[i] = m_loads[i].rotateY(angle);
    for (int i = 0; m_finalLoads && i < m_numNodes; ++i)
        m_finalLoads[i] = m_finalLoads[i].rotateY(angle);
    RotateLuffSagModel(angle, tack);
    CM2Mesh::MeshElem* elems = m_mesh->GetElems();
    for (int e = 0; e < m_mesh->GetNumElems(); ++e) {
        // These segments hold their own end points and would stay behind if only the nodes were
        // turned.
        for (CM2Mesh::fibSegment& s : elems[e].fibreStrings) {
            s.start = s.start.rotateYabout(tack, angle);
            s.end = s.end.rotateYabout(tack, angle);
        }
    }
}

// Shifts the mesh, both sets of displaced nodes and the fibre strings by the same vector, so
// displacements, being differences, do not change. The loads are left alone because a shift does
// not alter a force.
void StructAnalysisFEM::TranslateMesh(Point3d t)
{
    if (t.norm() <= kNegligibleMove || !m_mesh)
        return;
    Point3d* nodes = m_mesh->GetNodes3d();
    for (int i = 0; i < m_mesh->GetNumNodes(); ++i)
        nodes[i] += t;
    for (int i = 0; m_displacedNodes && i < m_numNodes; ++i)
        m_displacedNodes[i] += t;
    for (int i = 0; m_dispNodesPrev && i < m_numNodes; ++i)
        m_dispNodesPrev[i] += t;
    CM2Mesh::MeshElem* elems = m_mesh->GetElems();
    for (int e = 0; e < m_mesh->GetNumElems(); ++e) {
        for (CM2Mesh::fibSegment& s : elems[e].fibreStrings) {
            s.start += t;
            s.end += t;
        }
    }
}

int StructAnalysisFEM::GetBoomMountedGenoaMastIndex(CRigData& rig) const
{
    // Only a genoa with a mesh is looked up in the rig; for any other sail the answer is -1.
    if (!m_mesh || GetSailType() != CBasicSail::Genoa)
        return -1;
    return boommountedheadsail::MastIndex(rig, m_rigMountIndex);
}
