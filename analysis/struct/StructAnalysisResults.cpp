// The result queries of the grid membrane solver: displacements, stresses per node and
// per element, wrinkles, maxima and the load source's text.
#include "analysis/struct/StructAnalysis.h"

#include "geometry/ModelRounding.h"

#include <cmath>

namespace {

// A minor principal stress below this share of the major one counts as none.
constexpr double kUniaxialShare = 1e-9;

struct ElementPrincipal {
    double major;
    double minor;
};

// Mohr's circle of the stress (xx, yy, xy): for (7, 1, 4) the centre is 4 and the radius sqrt(9 +
// 16) = 5, which gives a major stress of 9 and a minor one of -1.
ElementPrincipal ElementPrincipalStresses(const double* s)
{
    const double centre = (s[0] + s[1]) / 2.0;
    const double radius = std::sqrt(((s[0] - s[1]) / 2.0) * ((s[0] - s[1]) / 2.0) + s[2] * s[2]);
    return {centre + radius, centre - radius};
}

// The plane-stress von Mises value of (xx, yy, xy). A uniaxial (10, 0, 0) gives sqrt(100 + 100) /
// sqrt(2) = 10, the tension itself.
double VonMises(const double* s)
{
    return std::sqrt((s[0] - s[1]) * (s[0] - s[1]) + s[0] * s[0] + s[1] * s[1] + 6.0 * s[2] * s[2]) / std::sqrt(2.0);
}

// Hands out a new[] array that the caller must release with delete[]; the count is the number of
// doubles, not of nodes or elements.
double* CopyOut(const std::vector<double>& values, int* count)
{
    *count = static_cast<int>(values.size());
    double* out = new double[values.size()];
    for (std::size_t i = 0; i < values.size(); ++i)
        out[i] = values[i];
    return out;
}

} // namespace

// Both solution vectors must have their full size, three stresses per element among them, because
// the queries below index them without further checks.
bool StructAnalysis::HasResults() const
{
    return m_N > 0 && m_displacements.size() == static_cast<std::size_t>(m_ndof) &&
           m_stresses.size() == static_cast<std::size_t>(3) * m_T;
}

// Applies the given function to each node's three displacement components. Without results it
// returns null with a count of 0; otherwise the caller owns the array of m_N values.
template <class Fn>
double* StructAnalysis::NodeValues(int* count, Fn value) const
{
    *count = 0;
    if (!HasResults())
        return nullptr;
    std::vector<double> values(m_N);
    for (int n = 0; n < m_N; ++n)
        values[n] = value(&m_displacements[3 * n]);
    return CopyOut(values, count);
}

double* StructAnalysis::GetDisplacementTotal(int* count) const
{
    return NodeValues(count, [](const double* u) { return std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]); });
}

double* StructAnalysis::GetDisplacementX(int* count) const
{
    return NodeValues(count, [](const double* u) { return u[0]; });
}

double* StructAnalysis::GetDisplacementY(int* count) const
{
    return NodeValues(count, [](const double* u) { return u[1]; });
}

double* StructAnalysis::GetDisplacementZ(int* count) const
{
    return NodeValues(count, [](const double* u) { return u[2]; });
}

// Each node gets the plain mean of the von Mises values of the elements that meet there, without
// weighting by area: 2 and 4 give 3. The mean can lie below the highest element value.
std::vector<double> StructAnalysis::NodeVonMises() const
{
    std::vector<double> sum(m_N, 0.0);
    std::vector<int> elements(m_N, 0);
    for (int e = 0; e < m_T; ++e) {
        const double v = VonMises(&m_stresses[3 * e]);
        for (int c = 0; c < 3; ++c) {
            sum[m_elements[e].GetNode(c)] += v;
            ++elements[m_elements[e].GetNode(c)];
        }
    }
    // A node that no element uses keeps 0 and is not divided by zero.
    for (int n = 0; n < m_N; ++n)
        if (elements[n] > 0)
            sum[n] /= elements[n];
    return sum;
}

std::vector<double> StructAnalysis::NodePrincipal(bool major) const
{
    std::vector<double> sum(m_N, 0.0);
    for (int e = 0; e < m_T; ++e) {
        const ElementPrincipal p = ElementPrincipalStresses(&m_stresses[3 * e]);
        for (int c = 0; c < 3; ++c)
            sum[m_elements[e].GetNode(c)] += (major ? p.major : p.minor) / 3.0;
    }
    return sum;
}

double* StructAnalysis::GetVonMises(int* count) const
{
    *count = 0;
    return HasResults() ? CopyOut(NodeVonMises(), count) : nullptr;
}

double* StructAnalysis::GetStress1Principle(int* count) const
{
    *count = 0;
    return HasResults() ? CopyOut(NodePrincipal(true), count) : nullptr;
}

double* StructAnalysis::GetStress2Principle(int* count) const
{
    *count = 0;
    return HasResults() ? CopyOut(NodePrincipal(false), count) : nullptr;
}

// The count is three per element, as the components xx, yy and xy are copied out in a row.
double* StructAnalysis::GetStress(int* count) const
{
    *count = 0;
    return HasResults() ? CopyOut(m_stresses, count) : nullptr;
}

// Gives m_N new points in the order of the grid's nodes, owned by the caller. Without results the
// two grid sizes are set back to 0 along with the null return.
Point3d* StructAnalysis::GetDisplacedNodes(int* nc, int* nr) const
{
    *nc = m_nc;
    *nr = m_nr;
    if (!HasResults()) {
        *nc = *nr = 0;
        return nullptr;
    }
    Point3d* out = new Point3d[m_N];
    for (int n = 0; n < m_N; ++n)
        out[n] = m_nodes[n] + Point3d(m_displacements[3 * n], m_displacements[3 * n + 1], m_displacements[3 * n + 2]);
    return out;
}

// Returns the corner nodes of the wrinkled elements and, through values, one entry per such
// element. Both arrays are the caller's to delete[]. An element without a positive major stress is
// listed as well.
int* StructAnalysis::GetWrinkles(Point3d** values, int* count) const
{
    *count = 0;
    *values = nullptr;
    if (!HasResults())
        return nullptr;
    std::vector<int> nodes;
    std::vector<Point3d> wrinkles;
    for (int e = 0; e < m_T; ++e) {
        const double* s = &m_stresses[3 * e];
        Point3d v;
        if (s[0] != 0.0 && s[1] != 0.0 && s[2] != 0.0) {
            const ElementPrincipal p = ElementPrincipalStresses(s);
            v = Point3d(p.major, p.minor, std::atan(2.0 * s[2] / (s[0] - s[1])) * modelunits::kDegreesPerRadian);
        }
        // A wrinkled element's stress is uniaxial: its minor value is zero but for the
        // rounding of turning it into the deformed frame.
        if (v.x <= 0.0 || v.y <= kUniaxialShare * v.x) {
            // Three node numbers go in for each entry of wrinkles, so corners 3k to 3k + 2 belong
            // to entry k. Two listed elements give six numbers and a count of 2.
            for (int c = 0; c < 3; ++c)
                nodes.push_back(m_elements[e].GetNode(c));
            wrinkles.push_back(v);
        }
    }
    *count = static_cast<int>(wrinkles.size());
    int* out = new int[nodes.size()];
    for (std::size_t i = 0; i < nodes.size(); ++i)
        out[i] = nodes[i];
    *values = new Point3d[wrinkles.size()];
    for (std::size_t i = 0; i < wrinkles.size(); ++i)
        (*values)[i] = wrinkles[i];
    return out;
}

// Unlike the other array queries this lends the object's own undisplaced nodes: the caller must
// not delete them, and the pointer lasts only as long as m_nodes is neither resized nor destroyed.
const Point3d* StructAnalysis::GetPoints(int* nc, int* nr) const
{
    *nc = m_nc;
    *nr = m_nr;
    return m_nodes.empty() ? nullptr : m_nodes.data();
}

// Returns the index of the first of equal maxima, so {1, 3, 3} gives 1, and -1 for an empty list,
// which callers must test before indexing.
int StructAnalysis::FirstLargest(const std::vector<double>& values)
{
    int best = -1;
    for (std::size_t i = 0; i < values.size(); ++i)
        if (best < 0 || values[i] > values[best])
            best = static_cast<int>(i);
    return best;
}

int StructAnalysis::MaxDisplacementNode() const
{
    int count = 0;
    // The copy is owned here and freed on return. Without results it is null with a count of 0,
    // which makes an empty vector and so the answer -1.
    std::unique_ptr<double[]> total(GetDisplacementTotal(&count));
    return FirstLargest(std::vector<double>(total.get(), total.get() + count));
}

double StructAnalysis::GetMaxDisplacement() const
{
    const int n = MaxDisplacementNode();
    if (n < 0)
        return 0.0;
    const double* u = &m_displacements[3 * n];
    return std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
}

// The position is that of the undisplaced node, not where the node has moved to.
Point3d StructAnalysis::GetMaxDisplacementPosition() const
{
    const int n = MaxDisplacementNode();
    return n < 0 ? Point3d() : m_nodes[n];
}

// The maximum is taken over the nodes' averaged values, and GetMaxStressPosition searches the same
// values, so the two name the same node.
double StructAnalysis::GetMaxStress() const
{
    if (!HasResults())
        return 0.0;
    const std::vector<double> vonMises = NodeVonMises();
    const int n = FirstLargest(vonMises);
    return n < 0 ? 0.0 : vonMises[n];
}

Point3d StructAnalysis::GetMaxStressPosition() const
{
    if (!HasResults())
        return Point3d();
    const int n = FirstLargest(NodeVonMises());
    return n < 0 ? Point3d() : m_nodes[n];
}

CString StructAnalysis::GetLoadSourceStr() const
{
    switch (m_loadSource) {
    case LIGHT_WIND:
        return "Light Wind";
    case MEDIUM_WIND:
        return "Medium Wind";
    case STRONG_WIND:
        return "Strong Wind";
    case AERO_OUTPUT:
        return "Aero Output";
    }
    return "";
}
