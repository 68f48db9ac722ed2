// Structural results: construction, the largest displacement, the principal directions
// and the archive form.
#include "document/StructuralResults.h"

#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/StoredVectors.h"
#include "molds/CM2Mesh.h"
#include "platform/Archive.h"

#include <cmath>

// Keeps copies of a run's node and element arrays and answers questions about them against a mesh
// the caller passes in. The constructor fills the arrays; ComputeMaxDisp then derives the largest
// displacement from the node copy, and the stress maximum comes in through a setter. NodesMatch
// and ElementsMatch guard the drawing code, which indexes these arrays by the mesh's own numbers.
// PrincipalVectors does the work behind both public direction getters, and Serialize stores and
// loads the members in one fixed order.
IMPLEMENT_SERIAL(StructuralResults, CObject, VERSIONABLE_SCHEMA | 0)

StructuralResults::StructuralResults(int nodeCount, int elementCount, const Point3d* displacedNodes,
                                     const float* stress1, const float* stress2, const float* angle)
{
    const auto nodes = newarray::View(displacedNodes, nodeCount);
    m_nodes.assign(nodes.begin(), nodes.end());
    // The three element arrays share one count and one index, so entry e of each belongs to
    // element e of the mesh.
    const auto s1 = newarray::View(stress1, elementCount);
    const auto s2 = newarray::View(stress2, elementCount);
    const auto a = newarray::View(angle, elementCount);
    m_stress1.assign(s1.begin(), s1.end());
    m_stress2.assign(s2.begin(), s2.end());
    m_angle.assign(a.begin(), a.end());
}

void StructuralResults::ComputeMaxDisp(const Point3d* undisplacedNodes)
{
    if (undisplacedNodes == nullptr)
        return;
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const double d = (m_nodes[i] - undisplacedNodes[i]).norm();
        // The strict comparison keeps the first of equal movements and passes over a distance that
        // is not a number. Movements of 0.02, 0.05 and 0.05 give 0.05 and the displaced position
        // of the second node.
        if (d > m_maxDisp) {
            m_maxDisp = d;
            m_maxDispPos = m_nodes[i];
        }
    }
}

bool StructuralResults::NodesMatch(const CM2Mesh& mesh) const
{
    // With equal counts, a corner index below the mesh's node count is also a valid index into
    // m_nodes, which the drawings rely on.
    if (static_cast<int>(m_nodes.size()) != mesh.GetNumNodes())
        return false;
    const CM2Mesh::MeshElem* elems = mesh.GetElems();
    for (int e = 0; e < mesh.GetNumElems(); ++e)
        for (int k = 0; k < 3; ++k)
            if (elems[e].nodes[k] < 0 || elems[e].nodes[k] >= mesh.GetNumNodes())
                return false;
    return true;
}

bool StructuralResults::ElementsMatch(const CM2Mesh& mesh) const
{
    const size_t n = static_cast<size_t>(mesh.GetNumElems());
    // All three lengths are compared because an archive stores each array separately.
    return m_stress1.size() == n && m_stress2.size() == n && m_angle.size() == n;
}

std::vector<Point3d> StructuralResults::PrincipalVectors(const CM2Mesh& mesh, double turn) const
{
    std::vector<Point3d> out(static_cast<size_t>(mesh.GetNumElems()));
    const Point3d* nodes = mesh.GetNodes3d();
    const int nodeCount = mesh.GetNumNodes();
    const CM2Mesh::MeshElem* elems = mesh.GetElems();
    // The result has one entry per mesh element even when there are fewer angles: 5 elements with
    // 3 angles leave the last two at their initial value.
    for (size_t e = 0; e < out.size() && e < m_angle.size(); ++e) {
        const double angle = m_angle[e];
        const int* n = elems[e].nodes;
        if (std::isnan(angle) || n[0] < 0 || n[1] < 0 || n[2] < 0 || n[0] >= nodeCount || n[1] >= nodeCount ||
            n[2] >= nodeCount)
            continue;
        const Point3d first = nodes[n[1]] - nodes[n[0]];
        // The order of the element's nodes sets which way the normal points, and so the sense in
        // which a positive angle turns.
        const Point3d normal = first.cross_prod(nodes[n[2]] - nodes[n[0]]);
        // The axis passes through the origin because first is an edge vector, not a position.
        const Point3d turned = first.rotateAbout(Point3d(0, 0, 0), normal, angle + turn);
        // An edge of no length has no direction to normalise, so its entry stays as it was.
        if (turned.norm() > 0.0)
            out[e] = turned.normal();
    }
    return out;
}

Point3d* StructuralResults::GetStress1PincipleVectors(const CM2Mesh* mesh, int& count) const
{
    // Set before the null test, so a null return comes with a count of 0.
    count = 0;
    if (mesh == nullptr)
        return nullptr;
    return newarray::Copy(PrincipalVectors(*mesh, 0.0), count);
}

Point3d* StructuralResults::GetStress2PincipleVectors(const CM2Mesh* mesh, int& count) const
{
    count = 0;
    if (mesh == nullptr)
        return nullptr;
    return newarray::Copy(PrincipalVectors(*mesh, modelunits::kHalfPi), count);
}

void StructuralResults::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(StructuralResults));
    if (ar.IsStoring()) {
        // The loading half below must read in this same order; a member added to one half belongs
        // at the same place in the other.
        storedvectors::Write(ar, m_nodes);
        storedvectors::Write(ar, m_stress1);
        storedvectors::Write(ar, m_stress2);
        storedvectors::Write(ar, m_angle);
        ar << m_maxDisp << m_maxDispPos << m_maxStress << m_maxStressPos << m_modeDesc;
        storedvectors::Write(ar, m_sailCloths);
        return;
    }
    ar.GetObjectSchema(); // schema 0 is the only form
    storedvectors::ReadAppend(ar, m_nodes);
    storedvectors::ReadAppend(ar, m_stress1);
    storedvectors::ReadAppend(ar, m_stress2);
    storedvectors::ReadAppend(ar, m_angle);
    ar >> m_maxDisp >> m_maxDispPos >> m_maxStress >> m_maxStressPos >> m_modeDesc;
    storedvectors::ReadAppend(ar, m_sailCloths);
}
