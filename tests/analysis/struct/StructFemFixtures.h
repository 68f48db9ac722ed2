// Meshes for the structural analysis object's tests: a small lattice of triangles filled
// by hand (its edge lists and corners set as the mesh builder sets them), and the
// reference main's, genoa's and gaff topsail's structural meshes, each built once per
// test program and handed out as copies the analysis may own.
#pragma once

#include "analysis/struct/StructAnalysisFEM.h"
#include "analysis/struct/StructSharedData.h"
#include "examples/reference/ReferenceDesigns.h"
#include "examples/reference/RiggedMembrane.h"
#include "sail/CBasicSail.h"
#include "settings/Material.h"

#include "StructHandMesh.h"

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace structtest {

// cols x rows nodes in the x-z plane, width by height metres, node (i, j) at i + cols j;
// every interior node pushed out by bulge in y. Tack 0, clew cols - 1, head leech and
// head luff the top corners; foot and leech run up their coordinate, head and luff
// down it (the head from the leech to the luff, the luff from the head to the tack).
// Mesh is StructHandMesh or a test's own class derived from it.
template <class Mesh = StructHandMesh>
std::unique_ptr<Mesh> FemLattice(int cols, int rows, double width, double height, double bulge)
{
    std::vector<Point3d> nodes;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const bool inside = i > 0 && j > 0 && i < cols - 1 && j < rows - 1;
            nodes.emplace_back(width * i / (cols - 1), inside ? bulge : 0.0, height * j / (rows - 1));
        }
    std::vector<std::array<int, 3>> triangles;
    for (int j = 0; j + 1 < rows; ++j)
        for (int i = 0; i + 1 < cols; ++i) {
            const int a = i + cols * j;
            triangles.push_back({{a, a + 1, a + 1 + cols}});
            triangles.push_back({{a, a + 1 + cols, a + cols}});
        }
    auto mesh = std::make_unique<Mesh>(nodes, triangles);
    const int top = cols * (rows - 1);
    mesh->SetCorners(0, cols - 1, top + cols - 1, top);
    for (int i = 0; i < cols; ++i)
        mesh->GetFootNodeVec().push_back(i);
    for (int j = 0; j < rows; ++j)
        mesh->GetLeechNodeVec().push_back(cols - 1 + cols * j);
    for (int i = cols - 1; i >= 0; --i)
        mesh->GetHeadNodeVec().push_back(top + i);
    for (int j = rows - 1; j >= 0; --j)
        mesh->GetLuffNodeVec().push_back(cols * j);
    return mesh;
}

// The reference sail's structural mesh, built at the first call of the program; each
// call gives a copy of it.
inline std::unique_ptr<CStructMesh> FemReferenceMesh(referencedesigns::SailKind kind)
{
    static std::map<referencedesigns::SailKind, std::unique_ptr<CStructMesh>> built;
    std::unique_ptr<CStructMesh>& mesh = built[kind];
    if (!mesh) {
        const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
        const std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
        mesh = std::make_unique<CStructMesh>();
        mesh->BuildMesh(sail.get(), 15, false, true, 0.01, 1.0, false, false, false, false, false, nullptr, 0, 0.0, 1,
                        MeshReefingOptions(), 1.0, false, 0.3, false);
    }
    return std::make_unique<CStructMesh>(*mesh);
}

// An analysis that lets a test write the result arrays a run would install.
class FemAnalysis : public StructAnalysisFEM {
public:
    using StructAnalysisFEM::StructAnalysisFEM;

    // Displaced nodes (the mesh's nodes moved by shift(i)) and final loads per node.
    template <class Shift, class Load>
    void SetNodeResults(Shift&& shift, Load&& load)
    {
        const Point3d* nodes = GetStartingMesh()->GetNodes3d();
        m_displacedNodes.reset(new Point3d[static_cast<size_t>(m_numNodes)]);
        m_finalLoads.reset(new Point3d[static_cast<size_t>(m_numNodes)]);
        for (int i = 0; i < m_numNodes; ++i) {
            m_displacedNodes[i] = nodes[i] + shift(i);
            m_finalLoads[i] = load(i);
        }
        m_hasResults = true;
    }
    // One element array filled by value(e), count entries per element.
    template <class Value>
    static std::unique_ptr<float[]> ElementArray(int elements, int count, Value&& value)
    {
        std::unique_ptr<float[]> out(new float[static_cast<size_t>(elements * count)]);
        for (int e = 0; e < elements * count; ++e)
            out[e] = static_cast<float>(value(e));
        return out;
    }

    using StructAnalysisFEM::m_battenPreStress;
    using StructAnalysisFEM::m_constraints;
    using StructAnalysisFEM::m_displacements;
    using StructAnalysisFEM::m_loads;
    using StructAnalysisFEM::m_maxStress;
    using StructAnalysisFEM::m_maxDisplacementPos;
    using StructAnalysisFEM::m_battenSegmentCount;
    using StructAnalysisFEM::m_displacedNodes;
    using StructAnalysisFEM::m_dispNodesPrev;
    using StructAnalysisFEM::m_finalLoads;
    using StructAnalysisFEM::m_hasResults;
    using StructAnalysisFEM::m_luffSagModel;
    using StructAnalysisFEM::m_maxDisplacement;
    using StructAnalysisFEM::m_maxStressPos;
    using StructAnalysisFEM::m_mode;
    using StructAnalysisFEM::m_preStress;
    using StructAnalysisFEM::m_prinAngle;
    using StructAnalysisFEM::m_prinStrain1;
    using StructAnalysisFEM::m_prinStrain2;
    using StructAnalysisFEM::m_strainComponents;
    using StructAnalysisFEM::m_strainCorrection;
    using StructAnalysisFEM::m_stress1;
    using StructAnalysisFEM::m_stress2;
    using StructAnalysisFEM::m_vonMises;
    using StructAnalysisFEM::m_wrinklingAmount;
    using StructAnalysisFEM::m_wrinklingDirection;
};

// The reference main hoisted and sheeted before the wind fills it, as an aero-elastic
// loop starts: its luff on its track (held sideways and fore-and-aft), the halyard's
// 4000 N at the head, the tack pinned, its library Dacron with wrinkling on and no wind
// load; the clew pinned and pulled 3 cm down, or on its boom pulled down by a 3600 N
// sheet. With battens the main carries the three full ones it is rigged with.
inline std::unique_ptr<FemAnalysis> HoistedMain(bool battens, bool onSheet)
{
    std::unique_ptr<CStructMesh> mesh;
    if (battens) {
        const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
        const std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
        mesh = referencedesigns::MeshRiggedSail(*sail, 15);
    } else {
        mesh = FemReferenceMesh(referencedesigns::SailKind::Main);
    }
    auto a = std::make_unique<FemAnalysis>(mesh.release(), "Main", 8.0, 0, false);
    auto group = [&](int g, const Point3i& held, const Point3d& load, const Point3d& moved) {
        AppliedLoadDisplacement record;
        record.SetConstraint(held);
        record.SetLoad(load);
        record.SetDisplacement(moved);
        a->SetAppliedLoad(record, g);
    };
    group(StructAnalysisFEM::GROUP_LUFF, Point3i(1, 1, 0), Point3d(), Point3d());
    group(StructAnalysisFEM::GROUP_HEAD, Point3i(0, 0, 0), Point3d(0.0, 0.0, 4000.0), Point3d());
    group(StructAnalysisFEM::GROUP_TACK, Point3i(1, 1, 1), Point3d(), Point3d());
    if (onSheet)
        group(StructAnalysisFEM::GROUP_CLEW, Point3i(1, 1, 0), Point3d(0.0, 0.0, -3600.0), Point3d());
    else
        group(StructAnalysisFEM::GROUP_CLEW, Point3i(1, 1, 1), Point3d(), Point3d(0.0, 0.0, -0.03));
    a->SetBattensEnabled(battens);
    a->SetAnalysisSettingsIso(nullptr, 5, 1e-6f, 0.0f, 3, 0.0f, 0.0f, StructAnalysisFEM::AERO_OUTPUT,
                              Material("Dacron 8.0oz", 2.6e9, 0.28, 0.36, 8.0, Material::ISOTROPIC, false), 0.01f,
                              true);
    return a;
}

// Holds the analysis's luff, tack and clew on every axis and runs it, as a sail set
// on its mast and sheeted at the clew.
inline void RunHeldAtLuffTackAndClew(FemAnalysis& a)
{
    CStructMesh& held = *a.GetStartingMesh();
    for (int node : held.GetLuffNodeVec())
        a.m_constraints[node] = Point3i(1, 1, 1);
    for (int node : {held.GetTackIndex(), held.GetClewIndex()})
        a.m_constraints[node] = Point3i(1, 1, 1);
    StructSharedData shared;
    a.RunStructuralAnalysis(&shared, 0);
}

} // namespace structtest
