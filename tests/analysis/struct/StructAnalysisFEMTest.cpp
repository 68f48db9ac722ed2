// The structural analysis object: its defaults, the results copy, the settings calls,
// the pre-stress arrays, the boom angles and the moving of another grid by the
// displacements of a result.
#include "analysis/struct/StructAnalysisFEM.h"

#include "analysis/struct/CStructMesh.h"
#include "settings/Material.h"

#include "StructFemFixtures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using structtest::FemAnalysis;
using structtest::FemLattice;

// The 3 x 5 lattice, 2 m by 4 m, flat unless bulged.
std::unique_ptr<FemAnalysis> SafAnalysis(double bulge = 0.0, int materials = 0)
{
    // The material count has to be set before the analysis is built, because the constructor sizes
    // its list of orthotropic materials from it.
    auto mesh = FemLattice(3, 5, 2.0, 4.0, bulge);
    mesh->SetMaterialCount(materials);
    return std::make_unique<FemAnalysis>(mesh.release(), "Main", 12.0, 1, true);
}

// Makes an array with the same load on every node. It is returned as a raw pointer because the
// settings calls take over the array they are given.
Point3d* SafLoads(int n, const Point3d& each)
{
    Point3d* loads = new Point3d[static_cast<size_t>(n)];
    for (int i = 0; i < n; ++i)
        loads[i] = each;
    return loads;
}

} // namespace

TEST(StructAnalysisFEM, MainConstructorTakesTheMeshAndTheTableDefaults)
{
    const std::unique_ptr<FemAnalysis> a = SafAnalysis(0.0, 3);
    EXPECT_EQ(a->GetNumNodes(), 15);
    EXPECT_EQ(a->GetNumElems(), 16);
    EXPECT_EQ(a->GetSheetingAngle(), 12.0);
    // The aero sheeting angle starts as a copy of the sheeting angle and can be set apart from it
    // later.
    EXPECT_EQ(a->GetAeroSheetingAngle(), 12.0);
    EXPECT_EQ(a->GetRigMountIndex(), 1);
    EXPECT_TRUE(a->GetFisherman());
    EXPECT_EQ(a->GetOrthoMats().size(), 3u);
    EXPECT_EQ(a->GetPrex(), 10000.0f);
    EXPECT_EQ(a->GetPrey(), 10000.0f);
    EXPECT_EQ(a->GetWrinklingAlpha(), 0.01f);
    EXPECT_EQ(a->GetSolver(), 3);
    EXPECT_EQ(a->GetNumSteps(), 0);
    // Compared as a double: the default is exactly 1e-6. After a settings call the value has
    // passed through a float and would no longer equal this literal.
    EXPECT_EQ(a->GetMinErr(), 1e-6);
    EXPECT_EQ(a->GetDamping(), 100.0);
    EXPECT_EQ(a->GetLoadSource(), StructAnalysisFEM::AERO_OUTPUT);
    EXPECT_EQ(a->GetMode(), STRUCT_ISOTROPIC);
    EXPECT_TRUE(a->GetBattensEnabled());
    EXPECT_FALSE(a->hasResults());
    EXPECT_EQ(a->GetMaxDisplacement(), -1.0);
    // The limits set by the user start unlimited, from -DBL_MAX to DBL_MAX, so nothing is cut off
    // until a range is given.
    EXPECT_EQ(a->GetUsrMaxStrain2().x, -DBL_MAX);
    EXPECT_EQ(a->GetUsrMaxFiberStrainGlobal().y, DBL_MAX);

    // Without a mesh the node count is 0 instead of a read through a null pointer.
    const StructAnalysisFEM empty;
    EXPECT_EQ(empty.GetStartingMesh(), nullptr);
    EXPECT_EQ(empty.GetNumNodes(), 0);
    EXPECT_TRUE(const_cast<StructAnalysisFEM&>(empty).GetOrthoMats().empty());
}

TEST(StructAnalysisFEM, ResultsCopyTakesSettingsAndResultsButNotMaterialsOrGroupLoads)
{
    const std::unique_ptr<FemAnalysis> a = SafAnalysis(0.0, 2);
    AppliedLoadDisplacement clew;
    clew.SetLoad(Point3d(0, 0, 10));
    a->SetAppliedLoad(clew, StructAnalysisFEM::GROUP_CLEW);
    Material cloth;
    cloth.SetName("Dacron");
    // The values differ from the constructor's defaults (5 steps for 0, solver 1 for 3, wrinkling
    // 0.5 for 0.01), so the checks below can tell a copied value from a reset one.
    a->SetAnalysisSettingsIso(nullptr, 5, 1e-3f, 20.0f, 1, 1.0f, 2.0f, StructAnalysisFEM::LIGHT_WIND, cloth, 0.5f,
                              true);
    a->SetHalyardPos(StructAnalysisFEM::HALYARD_NODE);
    a->SetNodeResults([](int i) { return Point3d(0, 0.01 * i, 0); }, [](int) { return Point3d(1, 0, 0); });
    a->m_vonMises = FemAnalysis::ElementArray(16, 1, [](int e) { return e; });
    a->SetDispNodesPrev(a->GetDeformedMeshNodes());
    a->SetUsrMaxVonm(Point2d(1, 2));

    const StructAnalysisFEM copy(*a);
    ASSERT_NE(copy.GetStartingMesh(), nullptr);
    // The copy has its own mesh and its own deformed nodes: the pointers differ while the values
    // agree. Each object can then be destroyed or moved without touching the other.
    EXPECT_NE(copy.GetStartingMesh(), a->GetStartingMesh());
    EXPECT_EQ(copy.GetNumSteps(), 5);
    EXPECT_EQ(copy.GetSolver(), 1);
    EXPECT_TRUE(copy.hasResults());
    ASSERT_NE(copy.GetDeformedMeshNodes(), nullptr);
    EXPECT_NE(copy.GetDeformedMeshNodes(), a->GetDeformedMeshNodes());
    EXPECT_EQ(copy.GetDeformedMeshNodes()[14].y, a->GetDeformedMeshNodes()[14].y);
    EXPECT_EQ(copy.GetConstraints()[0].x, a->GetConstraints()[0].x);
    int n = 0;
    const std::unique_ptr<double[]> vm(copy.GetVonMises(n));
    EXPECT_EQ(vm[15], 15.0);
    // Left out or reset.
    EXPECT_EQ(copy.GetIsoMatName(), "");
    EXPECT_TRUE(const_cast<StructAnalysisFEM&>(copy).GetOrthoMats().empty());
    EXPECT_TRUE(copy.GetAppliedLoads().empty());
    EXPECT_EQ(copy.GetDispNodesPrev(), nullptr);
    // Wrinkling is back at the default 0.01 and switched off, although the source had 0.5 and on.
    // Code that goes on to run a copy has to give it the settings again.
    EXPECT_EQ(copy.GetWrinklingAlpha(), 0.01f);
    EXPECT_FALSE(copy.GetWrinklingEnabled());
    EXPECT_EQ(copy.GetHalyardPos(), StructAnalysisFEM::HALYARD_HEAD_EDGE);
    // The limits are (0, 0) in a copy, neither the source's (1, 2) nor the unlimited range that
    // the main constructor sets.
    EXPECT_EQ(copy.GetUsrMaxVonm().x, 0.0);
    EXPECT_EQ(copy.GetUsrMaxVonm().y, 0.0);
    EXPECT_EQ(copy.GetUsrMaxFiberStrainGlobal().y, 0.0);
}

TEST(StructAnalysisFEM, EachSettingsCallSetsItsModeAndTakesTheLoads)
{
    std::vector<Material> cloths(2);
    const CFiberScrim scrim("Scrim");
    // A constant that the lambdas can use without capturing it. They stay free of captures and so
    // convert to the plain function pointer type of the table.
    const StructAnalysisFEM::StructLoadSource src = StructAnalysisFEM::MEDIUM_WIND;
    using Call = void (*)(StructAnalysisFEM&, Point3d*, std::vector<Material>&, const CFiberScrim&);
    // The five calls differ in their material argument: one material, a list, a scrim or none. The
    // wrapper gives them one signature, and the same numbers go to each so that one set of checks
    // fits all.
    const std::pair<StructAnalysisMode, Call> calls[] = {
        {STRUCT_ISOTROPIC,
         [](StructAnalysisFEM& a, Point3d* l, std::vector<Material>& m, const CFiberScrim&) {
             a.SetAnalysisSettingsIso(l, 3, 0.1f, 7.0f, 2, 5.0f, 6.0f, src, m[0], 0.2f, true);
         }},
        {STRUCT_ORTHOTROPIC,
         [](StructAnalysisFEM& a, Point3d* l, std::vector<Material>& m, const CFiberScrim&) {
             a.SetAnalysisSettingsOrtho(l, 3, 0.1f, 7.0f, 2, 5.0f, 6.0f, src, m, 0.2f, true);
         }},
        {STRUCT_FIBER,
         [](StructAnalysisFEM& a, Point3d* l, std::vector<Material>&, const CFiberScrim&) {
             a.SetAnalysisSettingsFib(l, 3, 0.1f, 7.0f, 2, 5.0f, 6.0f, src, 0.2f, true);
         }},
        {STRUCT_FIBER_SCRIM,
         [](StructAnalysisFEM& a, Point3d* l, std::vector<Material>&, const CFiberScrim& s) {
             a.SetAnalysisSettingsFibAndOrtho(l, 3, 0.1f, 7.0f, 2, 5.0f, 6.0f, src, s, 0.2f, true);
         }},
        {STRUCT_UD_TAPE,
         [](StructAnalysisFEM& a, Point3d* l, std::vector<Material>&, const CFiberScrim&) {
             a.SetAnalysisSettingsTape(l, 3, 0.1f, 7.0f, 2, 5.0f, 6.0f, src, 0.2f, true);
         }},
    };
    for (const auto& [mode, call] : calls) {
        // A new analysis for each mode, so that no setting left by the call before can make a
        // check pass.
        const std::unique_ptr<FemAnalysis> a = SafAnalysis();
        Point3d* loads = SafLoads(15, Point3d(1, 2, 3));
        call(*a, loads, cloths, scrim);
        EXPECT_EQ(a->GetMode(), mode);
        // The pointers are the same, so the analysis now owns the array and the test must not
        // delete it.
        EXPECT_EQ(a->GetLoads(), loads) << "the array is taken, not copied";
        // 0.1f widened to double is about 0.1000000015, so the expected value has to take the same
        // way through float.
        EXPECT_EQ(a->GetMinErr(), static_cast<double>(0.1f)) << mode;
        EXPECT_EQ(a->GetDamping(), 7.0);
        EXPECT_EQ(a->GetNumSteps(), 3);
        EXPECT_EQ(a->GetSolver(), 2);
        EXPECT_EQ(a->GetLoadSource(), src);
        // Of the two pre-stress arguments, 5 and 6, the second is the y value.
        EXPECT_EQ(a->GetPrey(), 6.0f);
        EXPECT_TRUE(a->GetWrinklingEnabled());
        ASSERT_NE(a->GetConstraints(), nullptr);
        ASSERT_NE(a->GetDisplacements(), nullptr);
        // The head on the luff is always held fore-and-aft and sideways.
        EXPECT_EQ(a->GetConstraints()[12].x, 1);
    }
}

TEST(StructAnalysisFEM, SettingsWithoutLoadsStillApplyTheGroupLoads)
{
    const std::unique_ptr<FemAnalysis> a = SafAnalysis();
    AppliedLoadDisplacement tack;
    tack.SetLoad(Point3d(0, 0, -300));
    a->SetAppliedLoad(tack, StructAnalysisFEM::GROUP_TACK);
    a->SetAnalysisSettingsFib(nullptr, 1, 1e-6f, 100.0f, 3, 1.0f, 1.0f, StructAnalysisFEM::AERO_OUTPUT, 0.01f, false);
    // The array is made by the call itself when none is given, and then filled from the groups.
    // The tack group has the single node 0, which takes the whole -300, and its neighbour gets
    // nothing.
    ASSERT_NE(a->GetLoads(), nullptr);
    EXPECT_NEAR(a->GetLoads()[0].z, -300.0, 1e-9);
    EXPECT_EQ(a->GetLoads()[1].z, 0.0);
}

TEST(StructAnalysisFEM, SettingsFromAnotherAnalysisNarrowItsErrorAndDampingToFloat)
{
    const std::unique_ptr<FemAnalysis> source = SafAnalysis();
    Material cloth;
    cloth.SetName("Laminate");
    source->SetAnalysisSettingsIso(nullptr, 9, 1e-6f, 100.0f, 1, 3.0f, 4.0f, StructAnalysisFEM::VTK, cloth, 0.3f,
                                   true);
    // Set after the settings call, which would overwrite them. The setters take doubles, so the
    // source now holds values that no float can represent.
    source->SetMinErr(0.1);
    source->SetDamping(1.0 / 3.0);
    source->SetUseLuffSag(true);
    source->SetLuffSagForestayTension(true);
    source->SetLuffSagForestayTensionVal(5000.0);
    source->SetHalyardPos(StructAnalysisFEM::HALYARD_HEAD_LUFF);

    const std::unique_ptr<FemAnalysis> a = SafAnalysis();
    // The values pass through the float parameters of the settings call for the source's mode. The
    // copied error is therefore 0.1f and not 0.1, and comparing the two analyses for equal
    // settings would fail.
    a->SetAnalysisSettings(nullptr, *source);
    EXPECT_EQ(a->GetMode(), STRUCT_ISOTROPIC);
    EXPECT_EQ(a->GetIsoMatName(), "Laminate");
    EXPECT_EQ(a->GetMinErr(), static_cast<double>(0.1f));
    EXPECT_NE(a->GetMinErr(), 0.1);
    EXPECT_EQ(a->GetDamping(), static_cast<double>(static_cast<float>(1.0 / 3.0)));
    EXPECT_EQ(a->GetNumSteps(), 9);
    EXPECT_EQ(a->GetLoadSource(), StructAnalysisFEM::VTK);
    // Luff sag and halyard position are not arguments of the settings calls, so they have to be
    // copied separately.
    EXPECT_TRUE(a->GetUseLuffSag());
    EXPECT_EQ(a->GetLuffSagForestayTensionVal(), 5000.0);
    EXPECT_EQ(a->GetHalyardPos(), StructAnalysisFEM::HALYARD_HEAD_LUFF);

    // A mode outside the list copies the options and nothing else.
    source->m_mode = static_cast<StructAnalysisMode>(7);
    source->SetHalyardPos(StructAnalysisFEM::HALYARD_NODE);
    const std::unique_ptr<FemAnalysis> b = SafAnalysis();
    b->SetAnalysisSettings(SafLoads(15, Point3d()), *source);
    EXPECT_EQ(b->GetHalyardPos(), StructAnalysisFEM::HALYARD_NODE);
    // The source holds 9 steps, so 0 shows that no settings call was made for the unknown mode.
    EXPECT_EQ(b->GetNumSteps(), 0);
    EXPECT_EQ(b->GetLoads(), nullptr);
}

TEST(StructAnalysisFEM, PreStressStrainCorrectionAndBattenArraysAreCopiedInAndOut)
{
    const std::unique_ptr<FemAnalysis> a = SafAnalysis();
    // Starts at -1 to show that the query writes 0 when there is no pre-stress.
    int count = -1;
    EXPECT_EQ(a->GetPreStress(count), nullptr);
    EXPECT_EQ(count, 0);
    // Three values for each of the 16 elements. Each value equals its index, so a wrong length or
    // offset would show in the last one.
    std::vector<float> values(48);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i);
    a->SetPreStress(values.data(), 16);
    // Changes the caller's array after it was handed over. Reading 47 back proves that the
    // analysis kept a copy.
    values[47] = -1.0f;
    std::unique_ptr<float[]> out(a->GetPreStress(count));
    EXPECT_EQ(count, 16);
    EXPECT_EQ(out[47], 47.0f);
    // Null clears the stored array even though the count says 16.
    a->SetPreStress(nullptr, 16);
    EXPECT_EQ(a->GetPreStress(count), nullptr);

    a->SetStrainCorrection(values.data(), 16);
    out.reset(a->GetStrainCorrection(count));
    // The strain correction was set after values[47] had been changed, so it returns -1 where the
    // pre-stress gave 47.
    EXPECT_EQ(out[47], -1.0f);

    a->SetBattenPreStress(values.data(), 2);
    // Index 11 is read for a count of 2, so there are at least six values per batten, against
    // three per element above.
    out.reset(a->GetBattenPreStress(count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(out[11], 11.0f);
    a->SetBattenPreStress(values.data(), 0);
    EXPECT_EQ(a->GetBattenPreStress(count), nullptr);
    // Null with a count of 3 leaves no array but still reports 3. Callers have to test the pointer
    // and not the count.
    a->SetBattenPreStress(nullptr, 3);
    EXPECT_EQ(a->GetBattenPreStress(count), nullptr);
    EXPECT_EQ(count, 3);
}

TEST(StructAnalysisFEM, BoomAnglesFollowTheFootOrTheSheetingAngle)
{
    const std::unique_ptr<FemAnalysis> main = SafAnalysis();
    // The lattice's foot is level; a main reports its sheeting angle whatever the mesh.
    EXPECT_EQ(main->GetBoomAngleVert(), 0.0);
    EXPECT_EQ(main->GetBoomAngleHorz(), 12.0);
    Point3d* nodes = main->GetStartingMesh()->GetNodes3d();
    // Clew and tack have the same x and y, so there is no horizontal length to measure the slope
    // against. The angle is then given as 0 and not as a right angle.
    nodes[2] = Point3d(0.0, 0.0, -1.0);
    EXPECT_EQ(main->GetBoomAngleVert(), 0.0) << "clew straight below the tack";
    // 2 m up over 2 m aft is atan(2 / 2), so the angle is in degrees.
    nodes[2] = Point3d(2.0, 0.0, 2.0);
    EXPECT_NEAR(main->GetBoomAngleVert(), 45.0, 1e-12);

    auto mesh = FemLattice(3, 5, 2.0, 4.0, 0.0);
    // The sail type is set before the mesh is handed over. For a genoa the angle comes from the
    // position of the clew and not straight from the sheeting angle as for a main.
    mesh->m_sailType = CBasicSail::Genoa;
    StructAnalysisFEM genoa(mesh.release(), "Genoa", 10.0, 0, false);
    // Replaces the 10 degrees that the aero angle took from the constructor, so the clew lies on
    // the x axis.
    genoa.SetAeroSheetingAngle(0.0);
    EXPECT_NEAR(genoa.GetBoomAngleHorz(), 0.0, 1e-12);
    genoa.SetAeroSheetingAngle(30.0);
    // The clew turns about the vertical luff: its XY angle from the tack grows with it.
    const double turned = genoa.GetBoomAngleHorz();
    // Adding 360 before the remainder brings a negative angle into 0 to 360: 30 and -330 both give
    // 30.
    EXPECT_NEAR(std::fmod(turned + 360.0, 360.0), 30.0, 1e-9);
}

TEST(StructAnalysisFEM, OtherGridsMoveWithTheDisplacementsAndTheGridItselfStays)
{
    const std::unique_ptr<FemAnalysis> a = SafAnalysis();
    const Point3d shift(0.1, -0.2, 0.05);
    a->SetNodeResults([&](int) { return shift; }, [](int) { return Point3d(); });
    // 3 x 2 points: the bottom row just above the foot, the top row inside, one point
    // far out.
    Point3d grid[6] = {{0.01, 0, 0.01}, {1.2, 0, 0.01}, {1.99, 0, 0.01}, {0.5, 0, 2.1}, {1.3, 0, 2.6}, {9, 0, 9}};
    // Kept by value, since the calls below get the grid itself and must not change it.
    const Point3d before[6] = {grid[0], grid[1], grid[2], grid[3], grid[4], grid[5]};
    // With two rows, every point lies on the bottom or top edge once edges are mapped. Without
    // mapping, the points are looked up in the elements instead, and the far one is found in none.
    for (bool edges : {false, true}) {
        const std::unique_ptr<Point3d[]> moved(a->GetDisplacedNodes(grid, 3, 2, edges, 0.0, 0.0));
        // With edges mapped the far point is the head leech corner and takes its shift.
        for (int k = 0; k < 6; ++k) {
            // All nodes move by the same shift, so interpolating gives that shift for any weights.
            // The check is thus about which points move, not about the weights.
            const Point3d expected = k == 5 && !edges ? before[k] : before[k] + shift;
            EXPECT_NEAR(moved[k].x, expected.x, 1e-9) << k << " " << edges;
            EXPECT_NEAR(moved[k].y, expected.y, 1e-9) << k << " " << edges;
            EXPECT_NEAR(moved[k].z, expected.z, 1e-9) << k << " " << edges;
        }
    }
    // Turned into the sail's frame and back: a point outside every element returns to
    // where it was, and the grid is left as given.
    const std::unique_ptr<Point3d[]> turned(a->GetDisplacedNodes(grid, 3, 2, false, 0.3, 0.1));
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(grid[k], before[k]);
    EXPECT_NEAR(turned[5].x, 9.0, 1e-12);
    EXPECT_NEAR(turned[5].y, 0.0, 1e-12);
    EXPECT_NEAR(turned[5].z, 9.0, 1e-12);
}

TEST(StructAnalysisFEM, MappedEdgesInterpolateAlongTheirNodeLists)
{
    const std::unique_ptr<FemAnalysis> a = SafAnalysis();
    // Nodes move up by their own x: the foot's point at x = 1.5 between nodes 1 and 2
    // moves by 1.5, whatever the elements say.
    a->SetNodeResults([&](int i) { return Point3d(0, 0, a->GetStartingMesh()->GetNodes3d()[i].x); },
                      [](int) { return Point3d(); });
    // Luff nodes move sideways by their height.
    for (int j = 0; j < 5; ++j)
        a->GetDeformedMeshNodes()[3 * j].y = j;
    // Three rows of three: foot, middle, head. The outer points take their movement from the node
    // lists of the edges, by position between the two neighbouring nodes.
    Point3d grid[9] = {{0, 0, 0}, {1.5, 0, 0}, {2, 0, 0}, {0, 0, 2.5}, {1, 0, 2}, {2, 0, 2.5},
                       {0, 0, 4}, {0.5, 0, 4}, {2, 0, 4}};
    const std::unique_ptr<Point3d[]> moved(a->GetDisplacedNodes(grid, 3, 3, true, 0.0, 0.0));
    // Node 1 moves up by 1 and node 2 by 2, so halfway between them the movement is 1.5.
    EXPECT_NEAR(moved[1].z, 1.5, 1e-12);
    EXPECT_NEAR(moved[3].y, 2.5, 1e-12) << "luff at 2.5 m between nodes at 2 and 3 m";
    EXPECT_NEAR(moved[5].z, 2.5 + 2.0, 1e-12) << "leech nodes all move 2 up";
    // Between head nodes 12 and 13, which move up by 0 and 1, x = 0.5 gives 0.5 on top of the
    // height of 4.
    EXPECT_NEAR(moved[7].z, 4.0 + 0.5, 1e-12) << "head at x = 0.5";
    EXPECT_NEAR(moved[6].y, 4.0, 1e-12) << "head luff corner";
}

TEST(StructAnalysisFEM, ClearingResultsKeepsStrainsAndTheAeroElasticStateNeedsHolds)
{
    const std::unique_ptr<FemAnalysis> a = SafAnalysis();
    a->SetNodeResults([](int) { return Point3d(); }, [](int) { return Point3d(); });
    // Results alone are not enough. The holds per node are made by the settings call that follows,
    // and only with both is the state valid.
    EXPECT_FALSE(a->GetValidStateForAeroElastic()) << "no holds yet";
    a->SetAnalysisSettingsFib(nullptr, 1, 1e-6f, 100.0f, 3, 1.0f, 1.0f, StructAnalysisFEM::AERO_OUTPUT, 0.01f, false);
    EXPECT_TRUE(a->GetValidStateForAeroElastic());
    a->m_vonMises = FemAnalysis::ElementArray(16, 1, [](int) { return 1.0; });
    // Both principal strains are filled in, so that there is strain data to survive the clearing.
    a->m_prinStrain1 = FemAnalysis::ElementArray(16, 1, [](int) { return 1.0; });
    a->m_prinStrain2 = FemAnalysis::ElementArray(16, 1, [](int) { return 1.0; });
    // Drops the deformed nodes, the final loads and the von Mises stresses but leaves the strains.
    // After clearing, GetHasStrainData() can be true while hasResults() is false, so one must not
    // be taken for the other.
    a->ClearResultData();
    EXPECT_FALSE(a->hasResults());
    EXPECT_EQ(a->GetDeformedMeshNodes(), nullptr);
    EXPECT_EQ(a->GetFinalLoads(), nullptr);
    int n = 0;
    EXPECT_EQ(a->GetVonMises(n), nullptr);
    EXPECT_TRUE(a->GetHasStrainData());
    // Without results the state is no longer valid, although nothing has changed the settings
    // since it was.
    EXPECT_FALSE(a->GetValidStateForAeroElastic());
}
