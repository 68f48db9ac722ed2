// The whole structural run with our membrane solver on the reference main and genoa:
// a uniform pressure on the sail, its luff, tack and clew held, in every material model,
// with and without wrinkling and battens, the genoa's luff hung on its forestay, and the
// main hoisted and sheeted before the wind fills it; and a sheet stretched and sheared by
// its edges against its principal strains.
#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "analysis/struct/StructSharedData.h"
#include "analysis/struct/solver/Tensolve.h"
#include "examples/reference/ReferenceDesigns.h"
#include "examples/reference/RiggedMembrane.h"
#include "geometry/ModelRounding.h"
#include "rig/beam/Node.h"
#include "sail/CBasicSail.h"
#include "settings/Material.h"

#include "StructFemFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;
using structtest::FemAnalysis;
using structtest::FemReferenceMesh;

Material SrrCloth()
{
    Material m;
    m.SetName("Polyester");
    m.SetYoungs(1e9);
    m.SetYoungs2(6e8);
    m.SetShear(2e8);
    m.SetPoisson(0.3);
    m.SetThicknessSI(3e-4);
    return m;
}

// Nodal loads of a pressure p along each element's normal, a third to each node.
Point3d* SrrPressure(const CStructMesh& mesh, double p)
{
    Point3d* loads = new Point3d[static_cast<size_t>(mesh.GetNumNodes())];
    const Point3d* x = mesh.GetNodes3d();
    for (int e = 0; e < mesh.GetNumElems(); ++e) {
        const int* k = mesh.GetElems()[e].nodes;
        const Point3d share = (x[k[1]] - x[k[0]]).cross_prod(x[k[2]] - x[k[0]]) * (p / 6.0);
        for (int c = 0; c < 3; ++c)
            loads[k[c]] += share;
    }
    return loads;
}

// The sail in the mode's settings under 30 Pa, held at its luff, tack and clew.
std::unique_ptr<FemAnalysis> SrrSail(SailKind kind, StructAnalysisMode mode, bool wrinkling)
{
    auto a = std::make_unique<FemAnalysis>(FemReferenceMesh(kind).release(), "Sail", 0.0, 0, false);
    CStructMesh& mesh = *a->GetStartingMesh();
    Point3d* loads = SrrPressure(mesh, 30.0);
    std::vector<Material> plies(static_cast<size_t>(std::max(1, mesh.GetMaterialCount())), SrrCloth());
    switch (mode) {
    case STRUCT_ISOTROPIC:
        a->SetAnalysisSettingsIso(loads, 3, 1e-6f, 0.0f, 3, 0.0f, 0.0f, StructAnalysisFEM::AERO_OUTPUT, SrrCloth(),
                                  0.01f, wrinkling);
        break;
    case STRUCT_ORTHOTROPIC:
        a->SetAnalysisSettingsOrtho(loads, 3, 1e-6f, 0.0f, 3, 0.0f, 0.0f, StructAnalysisFEM::AERO_OUTPUT, plies,
                                    0.01f, wrinkling);
        break;
    case STRUCT_FIBER:
        a->SetAnalysisSettingsFib(loads, 3, 1e-6f, 0.0f, 3, 0.0f, 0.0f, StructAnalysisFEM::AERO_OUTPUT, 0.01f,
                                  wrinkling);
        break;
    case STRUCT_FIBER_SCRIM:
        a->SetAnalysisSettingsFibAndOrtho(loads, 3, 1e-6f, 0.0f, 3, 0.0f, 0.0f, StructAnalysisFEM::AERO_OUTPUT,
                                          CFiberScrim(), 0.01f, wrinkling);
        break;
    case STRUCT_UD_TAPE:
        a->SetAnalysisSettingsTape(loads, 3, 1e-6f, 0.0f, 3, 0.0f, 0.0f, StructAnalysisFEM::AERO_OUTPUT, 0.01f,
                                   wrinkling);
        break;
    }
    for (int node : mesh.GetLuffNodeVec())
        a->m_constraints[node] = Point3i(1, 1, 1);
    for (int node : {mesh.GetTackIndex(), mesh.GetClewIndex()})
        a->m_constraints[node] = Point3i(1, 1, 1);
    return a;
}

// A sail's mesh in one cloth laid as a horizontal cross-cut's panels lie: each element's
// ply has its warp along x (aft), turned into the element's plane, at its angle from
// the element's first edge.
class SrrCrossCutMesh : public CStructMesh {
public:
    explicit SrrCrossCutMesh(const CStructMesh& mesh) : CStructMesh(mesh)
    {
        m_materialColours.assign(1, colourRef());
        m_hasMaterials = true;
        const Point3d* x = GetNodes3d();
        for (MeshElem& e : Elems()) {
            const Point3d along = x[e.nodes[1]] - x[e.nodes[0]];
            const Point3d normal = along.cross_prod(x[e.nodes[2]] - x[e.nodes[0]]);
            const Point3d across = normal.cross_prod(along);
            e.plies.clear();
            e.plies.push_back(matPly{std::atan2(across.x / across.norm(), along.x / along.norm()), 0});
        }
    }
};

// The applied loads on free axes balance the sail's pull on its fixings (held axes).
void SrrExpectBalanced(FemAnalysis& a)
{
    double balance[3] = {0.0, 0.0, 0.0};
    Point3d applied;
    double largest = 0.0;
    for (int i = 0; i < a.GetNumNodes(); ++i) {
        const Point3d& f = a.GetFinalLoads()[i];
        const double got[3] = {f.x, f.y, f.z};
        const int held[3] = {a.m_constraints[i].x, a.m_constraints[i].y, a.m_constraints[i].z};
        for (int k = 0; k < 3; ++k)
            balance[k] += held[k] != 0 ? -got[k] : got[k];
        applied += a.GetLoads()[i];
        largest = std::max(largest, a.GetLoads()[i].norm());
    }
    for (double b : balance)
        EXPECT_NEAR(b, 0.0, 1e-6 * largest * a.GetNumNodes());
    EXPECT_GT(applied.norm(), 0.0);
}

// A sail held at its corners pulls on them along its edges: the corner tensions are
// not empty.
void SrrExpectCornerTensions(const FemAnalysis& a)
{
    EXPECT_GT(a.GetTackTension().norm(), 0.0);
    EXPECT_GT(a.GetClewTension().norm(), 0.0);
}

} // namespace

TEST(StructRunReference, MainAndGenoaSolveWithAndWithoutWrinkling)
{
    for (SailKind kind : {SailKind::Main, SailKind::Genoa})
        for (bool wrinkling : {false, true}) {
            const std::unique_ptr<FemAnalysis> a = SrrSail(kind, STRUCT_ISOTROPIC, wrinkling);
            StructSharedData shared;
            a->RunStructuralAnalysis(&shared, 0);
            const std::string what = std::to_string(static_cast<int>(kind)) + (wrinkling ? " wrinkling" : "");
            EXPECT_EQ(shared.status.load(), kTensolveSuccess) << what;
            ASSERT_TRUE(a->hasResults()) << what;
            EXPECT_GT(a->GetMaxDisplacement(), 0.0) << what;
            EXPECT_GT(a->GetMaxStress(), 0.0) << what;
            EXPECT_GT(shared.loadStep.load(), 0) << what;
            SrrExpectBalanced(*a);
            SrrExpectCornerTensions(*a);
        }
}

TEST(StructRunReference, FibreAndTapeModelsOfASailWithoutFibresOrTapes)
{
    // The reference main carries no fibres or tapes: the fibre model has no thickness to
    // solve with and is refused; the tape model solves its film alone, and the scrim
    // model its scrim.
    struct Case {
        StructAnalysisMode mode;
        int32_t status;
    } cases[] = {{STRUCT_FIBER, kTensolveBadInput}, {STRUCT_FIBER_SCRIM, kTensolveBadInput},
                 {STRUCT_UD_TAPE, kTensolveSuccess}};
    for (const Case& c : cases) {
        const std::unique_ptr<FemAnalysis> a = SrrSail(SailKind::Main, c.mode, false);
        StructSharedData shared;
        a->RunStructuralAnalysis(&shared, 0);
        EXPECT_EQ(shared.status.load(), c.status) << static_cast<int>(c.mode);
        EXPECT_EQ(a->hasResults(), c.status == kTensolveSuccess);
        if (a->hasResults())
            SrrExpectBalanced(*a);
    }
}

TEST(StructRunReference, OrthotropicPliesSolveAndStiffenTheSailAlongTheirFibres)
{
    // The lattice's plies along x, then across it: the sail pulled along x stretches less
    // when its stiff axis lies along the pull.
    double stretch[2] = {0.0, 0.0};
    for (int turn = 0; turn < 2; ++turn) {
        auto mesh = structtest::FemLattice(5, 5, 2.0, 2.0, 0.0);
        mesh->SetMaterialCount(1);
        for (int e = 0; e < mesh->GetNumElems(); ++e) {
            // The ply angle is from the element's first edge; even elements' run along x,
            // odd ones' along the diagonal.
            const double edge = e % 2 == 0 ? 0.0 : std::atan2(1.0, 1.0);
            mesh->Elem(e).plies.push_back(matPly{turn * modelunits::kHalfPi - edge, 0});
        }
        FemAnalysis a(mesh.release(), "Main", 0.0, 0, false);
        a.SetBattensEnabled(false);
        Material ply = SrrCloth();
        ply.SetYoungs(2e9);
        ply.SetYoungs2(2e8);
        std::vector<Material> plies = {ply};
        Point3d* loads = new Point3d[25]();
        for (int j = 0; j < 5; ++j)
            loads[4 + 5 * j] = Point3d(j == 0 || j == 4 ? 100.0 : 200.0, 0.0, 0.0);
        a.SetAnalysisSettingsOrtho(loads, 2, 1e-7f, 0.0f, 3, 0.0f, 0.0f, StructAnalysisFEM::AERO_OUTPUT, plies, 0.01f,
                                   false);
        for (int i = 0; i < 25; ++i) {
            a.m_constraints[i].y = 1;
            if (i % 5 == 0)
                a.m_constraints[i] = Point3i(1, 1, i == 0 ? 1 : 0);
        }
        StructSharedData shared;
        a.RunStructuralAnalysis(&shared, 0);
        ASSERT_EQ(shared.status.load(), kTensolveSuccess) << turn;
        stretch[turn] = a.GetDeformedMeshNodes()[4].x - a.GetStartingMesh()->GetNodes3d()[4].x;
        SrrExpectBalanced(a);
    }
    EXPECT_GT(stretch[0], 0.0);
    EXPECT_GT(stretch[1], 5.0 * stretch[0]);
}

TEST(StructRunReference, MainInAWovenClothSolvesWithWrinkling)
{
    // The reference main in a woven cloth, its warp twice its fill and laid across the
    // sail as a cross-cut's panels lie, under 30 Pa with its luff, tack and clew held:
    // its free leech and foot wrinkle, and the run solves, balanced.
    auto a = std::make_unique<FemAnalysis>(new SrrCrossCutMesh(*FemReferenceMesh(SailKind::Main)), "Main", 0.0, 0,
                                           false);
    CStructMesh& mesh = *a->GetStartingMesh();
    Material woven = SrrCloth();
    woven.SetYoungs(1e9);
    woven.SetYoungs2(5e8);
    std::vector<Material> cloths(1, woven);
    a->SetAnalysisSettingsOrtho(SrrPressure(mesh, 30.0), 3, 1e-6f, 0.0f, 3, 0.0f, 0.0f, StructAnalysisFEM::AERO_OUTPUT,
                                cloths, 0.01f, true);
    for (int node : mesh.GetLuffNodeVec())
        a->m_constraints[node] = Point3i(1, 1, 1);
    for (int node : {mesh.GetTackIndex(), mesh.GetClewIndex()})
        a->m_constraints[node] = Point3i(1, 1, 1);
    StructSharedData shared;
    a->RunStructuralAnalysis(&shared, 0);
    ASSERT_EQ(shared.status.load(), kTensolveSuccess);
    ASSERT_TRUE(a->hasResults());
    SrrExpectBalanced(*a);
    SrrExpectCornerTensions(*a);
    int count = 0;
    const std::unique_ptr<Point2d[]> wrinkles(a->GetWrinkleData(count));
    ASSERT_NE(wrinkles, nullptr);
    int wrinkled = 0;
    for (int e = 0; e < count; ++e)
        wrinkled += wrinkles[e].x > 0.0;
    EXPECT_GT(wrinkled, 0);
}

TEST(StructRunReference, MainHoistedBeforeTheWindFillsItSolvesWithItsLuffTautAndItsBellyFallenIn)
{
    // Without wind most of the cloth carries next to nothing: over three quarters of it
    // wrinkles or goes slack, much of it at a fraction of a newton per metre. Both runs
    // ended out of balance after 200 iterations of their first or second load step.
    const struct {
        const char* what;
        bool battens;
        bool onSheet;
    } cases[] = {{"battens, clew pinned and pulled down", true, false}, {"no battens, clew on its sheet", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::unique_ptr<FemAnalysis> a = structtest::HoistedMain(c.battens, c.onSheet);
        StructSharedData shared;
        a->RunStructuralAnalysis(&shared, 0);
        ASSERT_EQ(shared.status.load(), kTensolveSuccess);
        ASSERT_TRUE(a->hasResults());
        // The halyard's pull comes down to the tack, the clew and the sheet...
        SrrExpectBalanced(*a);
        // ... along a taut luff: every element on it carries a tension.
        CStructMesh& mesh = *a->GetStartingMesh();
        std::vector<char> onLuff(static_cast<size_t>(mesh.GetNumNodes()), 0);
        for (int node : mesh.GetLuffNodeVec())
            onLuff[static_cast<size_t>(node)] = 1;
        int luffElements = 0;
        int wrinkled = 0;
        for (int e = 0; e < mesh.GetNumElems(); ++e) {
            const int* k = mesh.GetElems()[e].nodes;
            wrinkled += a->m_wrinklingAmount[e] > 0.0f;
            int luffCorners = 0;
            for (int corner = 0; corner < 3; ++corner)
                luffCorners += onLuff[static_cast<size_t>(k[corner])];
            if (luffCorners < 2)
                continue;
            ++luffElements;
            EXPECT_GT(a->m_stress1[e], 0.5e6) << "element " << e;
        }
        EXPECT_GT(luffElements, 10);
        EXPECT_GT(wrinkled, 3 * mesh.GetNumElems() / 4);
        // The luff stays up on its track, the head rising by the luff's stretch alone,
        // and the belly (0.42 m deep as designed) falls in with nothing going further.
        const Point3d* start = mesh.GetNodes3d();
        const Point3d* end = a->GetDeformedMeshNodes();
        for (int node : mesh.GetLuffNodeVec()) {
            const double rise = end[node].z - start[node].z;
            EXPECT_GT(rise, -0.005) << "luff node " << node;
            EXPECT_LT(rise, 0.1) << "luff node " << node;
        }
        EXPECT_GT(a->GetMaxDisplacement(), 0.1);
        EXPECT_LT(a->GetMaxDisplacement(), 0.5);
    }
}

TEST(StructRunReference, GenoaHangsOnItsForestayAndTheCableModelTakesTheResult)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    const std::unique_ptr<FemAnalysis> a = SrrSail(SailKind::Genoa, STRUCT_ISOTROPIC, true);
    CStructMesh& mesh = *a->GetStartingMesh();
    // The luff hangs on the stay: only the tack and clew are held.
    for (int node : mesh.GetLuffNodeVec())
        a->m_constraints[node] = Point3i(0, 0, 0);
    for (int node : {mesh.GetTackIndex(), mesh.GetClewIndex()})
        a->m_constraints[node] = Point3i(1, 1, 1);
    a->SetUseLuffSag(true);
    StructSharedData shared;
    shared.rig = boat.rig.get();
    a->RunStructuralAnalysis(&shared, 0);
    ASSERT_EQ(shared.status.load(), kTensolveSuccess);
    ASSERT_TRUE(a->hasResults());
    CBeamAnalysisNew* model = a->GetLuffSagModel();
    ASSERT_NE(model, nullptr);
    // The stay's free nodes moved with the luff; its held ones stayed.
    double moved = 0.0;
    for (const Node& n : model->getNodes().getNodes()) {
        const double d = (n.getFinalPos() - n.getPosition()).norm();
        if (n.getIsSupported()) {
            EXPECT_LT(d, 1e-9);
        }
        moved = std::max(moved, d);
    }
    EXPECT_GT(moved, 1e-4);
}

TEST(StructRunReference, HoldingMoreOfTheSailNeverMakesItSingular)
{
    // Holding more can only stiffen the sail: every hold set solves, with and without
    // wrinkling, and a node held on every axis ends exactly where it started.
    using F = StructAnalysisFEM;
    const struct {
        const char* what;
        std::vector<int> groups;
        bool everyNode;
    } sets[] = {{"corners", {F::GROUP_TACK, F::GROUP_CLEW, F::GROUP_HEAD}, false},
                {"corners and luff", {F::GROUP_TACK, F::GROUP_CLEW, F::GROUP_HEAD, F::GROUP_LUFF}, false},
                {"luff, foot, clew and head", {F::GROUP_LUFF, F::GROUP_FOOT, F::GROUP_CLEW, F::GROUP_HEAD}, false},
                {"corners, luff and foot", {F::GROUP_TACK, F::GROUP_CLEW, F::GROUP_HEAD, F::GROUP_LUFF, F::GROUP_FOOT},
                 false},
                {"all four edges",
                 {F::GROUP_TACK, F::GROUP_CLEW, F::GROUP_HEAD, F::GROUP_LUFF, F::GROUP_FOOT, F::GROUP_LEECH},
                 false},
                {"every node", {}, true}};
    for (SailKind kind : {SailKind::Main, SailKind::Genoa})
        for (bool wrinkling : {false, true})
            for (const auto& set : sets) {
                const std::string what = std::string(set.what) + (kind == SailKind::Main ? ", main" : ", genoa") +
                                         (wrinkling ? ", wrinkling" : "");
                auto a = std::make_unique<FemAnalysis>(FemReferenceMesh(kind).release(), "Sail", 0.0, 0, false);
                CStructMesh& mesh = *a->GetStartingMesh();
                for (int g : set.groups) {
                    AppliedLoadDisplacement hold;
                    hold.SetConstraint(Point3i(1, 1, 1));
                    a->SetAppliedLoad(hold, g);
                }
                a->SetBattensEnabled(false);
                a->SetAnalysisSettingsIso(SrrPressure(mesh, 30.0), 5, 1e-6f, 0.0f, 3, 0.0f, 0.0f,
                                          StructAnalysisFEM::AERO_OUTPUT, SrrCloth(), 0.01f, wrinkling);
                if (set.everyNode) {
                    for (int i = 0; i < a->GetNumNodes(); ++i)
                        a->m_constraints[i] = Point3i(1, 1, 1);
                }
                StructSharedData shared;
                a->RunStructuralAnalysis(&shared, 0);
                ASSERT_EQ(shared.status.load(), kTensolveSuccess) << what;
                ASSERT_TRUE(a->hasResults()) << what;
                const Point3d* start = mesh.GetNodes3d();
                for (int i = 0; i < a->GetNumNodes(); ++i) {
                    const Point3i& c = a->m_constraints[i];
                    if (c.x != 0 && c.y != 0 && c.z != 0) {
                        ASSERT_EQ(a->GetDeformedMeshNodes()[i], start[i]) << what << " node " << i;
                    }
                }
                if (!set.everyNode) {
                    EXPECT_GT(a->GetMaxDisplacement(), 0.0) << what;
                }
            }
}

TEST(StructRunReference, SheetStretchedAndShearedByItsEdgesHasThePrincipalStrainsOfItsStretch)
{
    // The 1 m lattice's edges moved by u = H x, H = [a g; g a] in the sheet's (x, z) with
    // a = 2e-3 and g = 1e-3 (a tensor shear of 1e-3, an engineering shear of 2e-3),
    // every node held in its plane: the free nodes inside follow, and every element,
    // whichever way its first edge runs, has the principal Green strains of the stretch,
    // ((1 + a +- g)^2 - 1) / 2: 3.0045e-3 and 1.0005e-3. Read as the result pictures and
    // their scales read them.
    constexpr double kSrrEven = 2e-3;
    constexpr double kSrrShear = 1e-3;
    const auto principal = [](double stretch) { return 0.5 * ((1.0 + stretch) * (1.0 + stretch) - 1.0); };
    const double major = principal(kSrrEven + kSrrShear);
    const double minor = principal(kSrrEven - kSrrShear);
    const int side = 5;
    auto mesh = structtest::FemLattice(side, side, 1.0, 1.0, 0.0);
    FemAnalysis a(mesh.release(), "Main", 0.0, 0, false);
    a.SetBattensEnabled(false);
    a.SetAnalysisSettingsIso(new Point3d[side * side](), 2, 1e-7f, 0.0f, 3, 0.0f, 0.0f, StructAnalysisFEM::AERO_OUTPUT,
                             SrrCloth(), 0.01f, false);
    const Point3d* start = a.GetStartingMesh()->GetNodes3d();
    for (int i = 0; i < side * side; ++i) {
        const Point3d& p = start[i];
        a.m_constraints[i].y = 1;
        if (i % side == 0 || i % side == side - 1 || i / side == 0 || i / side == side - 1) {
            a.m_constraints[i] = Point3i(1, 1, 1);
            a.m_displacements[i] = Point3d(kSrrEven * p.x + kSrrShear * p.z, 0.0, kSrrShear * p.x + kSrrEven * p.z);
        }
    }
    StructSharedData shared;
    a.RunStructuralAnalysis(&shared, 0);
    ASSERT_EQ(shared.status.load(), kTensolveSuccess);
    ASSERT_TRUE(a.GetHasStrainData());
    const int centre = side * side / 2;
    const Point3d moved = a.GetDeformedMeshNodes()[centre] - start[centre];
    EXPECT_NEAR(moved.x, (kSrrEven + kSrrShear) * 0.5, 1e-7);
    EXPECT_NEAR(moved.z, (kSrrEven + kSrrShear) * 0.5, 1e-7);

    // The results are kept as floats.
    const double tolerance = 1e-8;
    int count = 0;
    const std::unique_ptr<double[]> first(a.GetPrinStrain1(count));
    ASSERT_EQ(count, a.GetNumElems());
    const std::unique_ptr<double[]> second(a.GetPrinStrain2(count));
    ASSERT_EQ(count, a.GetNumElems());
    for (int e = 0; e < count; ++e) {
        EXPECT_NEAR(first[e], major, tolerance) << e;
        EXPECT_NEAR(second[e], minor, tolerance) << e;
    }
    double low = 0.0;
    double high = 0.0;
    a.GetMinMaxStrain1(low, high);
    EXPECT_NEAR(low, major, tolerance);
    EXPECT_NEAR(high, major, tolerance);
    a.GetMinMaxStrain2(low, high);
    EXPECT_NEAR(low, minor, tolerance);
    EXPECT_NEAR(high, minor, tolerance);
}
