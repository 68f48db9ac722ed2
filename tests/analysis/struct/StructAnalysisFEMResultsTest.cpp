// The queries of a structural result, on result arrays written by hand: the maxima and
// their positions, the per-node and per-element arrays, principal stress vectors, strain
// along fibres, the corner tensions and their angles, the holds of corners and edges,
// the result record and the rigid moves of the model.
#include "analysis/struct/StructAnalysisFEM.h"

#include "analysis/struct/CStructMesh.h"
#include "document/StructuralResults.h"
#include "geometry/ModelRounding.h"
#include "rig/CRigData.h"
#include "settings/Material.h"

#include "StructFemFixtures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using structtest::FemAnalysis;
using structtest::FemLattice;

// The 3 x 5 lattice, 2 m by 4 m: tack 0, clew 2, head leech 14, head luff 12.
std::unique_ptr<FemAnalysis> SfrLattice()
{
    // release() gives up the fixture's hold on the mesh and hands the analysis the raw pointer.
    // Nodes are numbered column first, i = column + 3 * row, so node 4 is at (1, 0, 1) and node 14
    // at (2, 0, 4). The 2 x 4 cells split into 16 triangles, the count that the element arrays
    // below are sized for.
    return std::make_unique<FemAnalysis>(FemLattice(3, 5, 2.0, 4.0, 0.0).release(), "Sail", 0.0, 0, false);
}

// Compares axis by axis so that a failure names the component. The default tolerance suits
// coordinates of a few metres; stresses in the hundreds are compared with 1e-9.
void SfrExpectNear(const Point3d& p, const Point3d& q, double tol = 1e-12)
{
    EXPECT_NEAR(p.x, q.x, tol);
    EXPECT_NEAR(p.y, q.y, tol);
    EXPECT_NEAR(p.z, q.z, tol);
}

// Only the listed nodes carry a final load.
void SfrFinalLoads(FemAnalysis& a, const std::vector<std::pair<int, Point3d>>& loads)
{
    // The first function gives the displacement of a node and the second its final load. Zero
    // displacement leaves the deformed shape equal to the starting one, so the edge directions at
    // the corners stay those of the flat lattice.
    a.SetNodeResults([](int) { return Point3d(); },
                     [&](int i) {
                         // The first entry for a node wins, so a node listed twice would not have
                         // its loads added. Nodes that are not listed get zero.
                         for (const auto& [node, load] : loads)
                             if (node == i)
                                 return load;
                         return Point3d();
                     });
}

} // namespace

TEST(StructAnalysisFEMResults, BeforeAnyRunEveryQueryIsEmpty)
{
    const std::unique_ptr<FemAnalysis> a = SfrLattice();
    // A value no count could have. It must still be there after all the array queries, which shows
    // that a query without a result returns null and leaves the caller's count alone.
    int n = -7;
    EXPECT_EQ(a->GetDisplacementTotal(n), nullptr);
    EXPECT_EQ(a->GetDisplacementX(n), nullptr);
    EXPECT_EQ(a->GetDisplacementVectors(n), nullptr);
    EXPECT_EQ(a->GetVonMises(n), nullptr);
    EXPECT_EQ(a->GetStress2Principle(n), nullptr);
    EXPECT_EQ(a->GetPrinStrain1(n), nullptr);
    EXPECT_EQ(a->GetLoadMagnitudes(n), nullptr);
    EXPECT_EQ(a->GetWrinkleData(n), nullptr);
    EXPECT_EQ(a->GetWrinkles(n), nullptr);
    EXPECT_EQ(a->GetStress1PincipleVectors(n), nullptr);
    EXPECT_EQ(a->GetStressTotalPincipleVectors(n), nullptr);
    EXPECT_EQ(n, -7);
    EXPECT_EQ(a->GetResults(), nullptr);
    // Two different values, so that a range query that wrote zeros or swapped them would be
    // noticed.
    double min = 5.0;
    double max = 6.0;
    a->GetMinMaxVonm(min, max);
    a->GetMinMaxDispZ(min, max);
    EXPECT_EQ(min, 5.0);
    EXPECT_EQ(max, 6.0);
    // -1 marks a maximum that has not been worked out yet, which keeps it apart from a true
    // maximum of 0. The figure against the previous iteration starts at 0 instead.
    EXPECT_EQ(a->GetMaxDisplacement(), -1.0);
    EXPECT_EQ(a->GetMaxStress(), -1.0);
    EXPECT_EQ(a->GetMaxDisplacementPreviousIteration(), 0.0);
    EXPECT_EQ(a->GetFiberElongation(Point3d(1, 0, 0), 0), 0.0);
    using Tension = Point3d (StructAnalysisFEM::*)() const;
    using Angle = double (StructAnalysisFEM::*)(bool&) const;
    // The mesh and its corners exist here but no final loads do, so the tensions must fall back to
    // zero without reading a load array. The member pointers put all six through the same check.
    for (Tension t : {&StructAnalysisFEM::GetTackTension, &StructAnalysisFEM::GetClewTension,
                      &StructAnalysisFEM::GetHeadTension, &StructAnalysisFEM::GetTackTensionTopsail,
                      &StructAnalysisFEM::GetClewTensionTopsail, &StructAnalysisFEM::GetHeadTensionTopsail})
        EXPECT_EQ((a.get()->*t)(), Point3d());
    for (Angle angle : {&StructAnalysisFEM::GetTackTensionAngle, &StructAnalysisFEM::GetClewTensionAngle,
                        &StructAnalysisFEM::GetHeadTensionAngle, &StructAnalysisFEM::GetTackTensionAngleTopsail,
                        &StructAnalysisFEM::GetClewTensionAngleTopsail,
                        &StructAnalysisFEM::GetHeadTensionAngleTopsail}) {
        // Starts true, so the query has to write false itself. The returned 0 alone would not tell
        // a missing angle from a real angle of zero.
        bool valid = true;
        EXPECT_EQ((a.get()->*angle)(valid), 0.0);
        EXPECT_FALSE(valid);
    }
}

TEST(StructAnalysisFEMResults, MaximumDisplacementOnlyRisesAndKeepsTheFirstOfEquals)
{
    const std::unique_ptr<FemAnalysis> a = SfrLattice();
    // Nodes 4 and 7 tie at 0.5. The sweep replaces its maximum only for a larger value, so node 4
    // is kept, and the position is its deformed one: (1, 0, 1) plus (0, 0.5, 0).
    a->SetNodeResults([](int i) { return i == 4 || i == 7 ? Point3d(0, 0.5, 0) : Point3d(0, 0.1, 0); },
                      [](int) { return Point3d(); });
    EXPECT_EQ(a->GetMaxDisplacement(), 0.5);
    SfrExpectNear(a->GetMaxDisplacementPosition(), Point3d(1, 0.5, 1));
    EXPECT_EQ(a->GetMaxDisplacement(), 0.5);
    // Turning forth and back should change nothing, but rounding may leave a displacement a few
    // last digits above 0.5. As the kept maximum can rise but not fall, the check is for at least
    // 0.5 and not for equality.
    a->RotateYAboutTack(0.4);
    a->RotateYAboutTack(-0.4);
    EXPECT_GE(a->GetMaxDisplacement(), 0.5);
    // A smaller result does not lower it.
    a->SetNodeResults([](int) { return Point3d(0, 0.2, 0); }, [](int) { return Point3d(); });
    EXPECT_GE(a->GetMaxDisplacement(), 0.5);
    // Unlike the kept maximum, this figure follows the latest result. With no previous nodes
    // stored it equals the 0.2 moved from the start; once the present deformed nodes are stored as
    // the previous ones, the difference is exactly 0.
    EXPECT_NEAR(a->GetMaxDisplacementPreviousIteration(), 0.2, 1e-12);
    a->SetDispNodesPrev(a->GetDeformedMeshNodes());
    EXPECT_EQ(a->GetMaxDisplacementPreviousIteration(), 0.0);
}

TEST(StructAnalysisFEMResults, MaximumDisplacementFromAnotherMeshNeedsItsNodes)
{
    const std::unique_ptr<FemAnalysis> a = SfrLattice();
    a->SetNodeResults([](int) { return Point3d(0, 0.25, 0); }, [](int) { return Point3d(); });
    // A separate undeformed mesh with the same 15 nodes serves as the reference. All nodes moved
    // by 0.25, so the tie goes to node 0 and the position is (0, 0.25, 0).
    const std::unique_ptr<FemAnalysis> same = SfrLattice();
    Point3d position;
    EXPECT_EQ(a->GetMaxDisplacement(same.get(), position), 0.25);
    SfrExpectNear(position, Point3d(0, 0.25, 0));
    // A smaller mesh would be read past its end: the kept maximum stands.
    const auto smaller =
        std::make_unique<FemAnalysis>(FemLattice(2, 2, 1.0, 1.0, 0.0).release(), "Small", 0.0, 0, false);
    // A fresh analysis whose kept maximum is still -1. Its nodes moved by 3.0, so a sweep against
    // the 4-node mesh or against null would show up as some other value than -1.
    const std::unique_ptr<FemAnalysis> b = SfrLattice();
    b->SetNodeResults([](int) { return Point3d(0, 3.0, 0); }, [](int) { return Point3d(); });
    EXPECT_EQ(b->GetMaxDisplacement(smaller.get(), position), -1.0);
    EXPECT_EQ(b->GetMaxDisplacement(nullptr, position), -1.0);
    int n = 0;
    EXPECT_EQ(b->GetDisplacementTotal(n, smaller.get()), nullptr);
    // The caller owns the returned array, here and in the other array queries, hence the
    // unique_ptr around each.
    const std::unique_ptr<double[]> total(b->GetDisplacementTotal(n, same.get()));
    ASSERT_EQ(n, 15);
    EXPECT_EQ(total[14], 3.0);
}

TEST(StructAnalysisFEMResults, MaximumStressRestartsAtZeroEachSweep)
{
    const std::unique_ptr<FemAnalysis> a = SfrLattice();
    // Arguments are the element count, the values per element and a function of the flat index.
    // Elements 5 and 9 tie at 800, and the first of them gives the position.
    a->m_vonMises = FemAnalysis::ElementArray(16, 1, [](int e) { return e == 5 || e == 9 ? 800.0 : 10.0; });
    // The place reported for a stress is the Voronoi node of its element, not one of the mesh
    // nodes.
    const Point3d* voronoi = a->GetStartingMesh()->GetVoronoiNodes();
    EXPECT_EQ(a->GetMaxStress(), 800.0);
    SfrExpectNear(a->GetMaxStressPosition(), voronoi[5]);
    // Values run from -1 to -16. The sweep starts from 0 and none of them exceeds it, so the
    // maximum becomes 0. No element was chosen, so the position stays at element 5 from the sweep
    // before. The displacement maximum behaves differently: it keeps its old value.
    a->m_vonMises = FemAnalysis::ElementArray(16, 1, [](int e) { return -1.0 - e; });
    EXPECT_EQ(a->GetMaxStress(), 0.0);
    SfrExpectNear(a->GetMaxStressPosition(), voronoi[5]);
}

TEST(StructAnalysisFEMResults, ArraysAndTheirExtremesFollowTheResult)
{
    const std::unique_ptr<FemAnalysis> a = SfrLattice();
    a->SetNodeResults([](int i) { return Point3d(0.01 * i, -0.02 * i, 0.03); },
                      [](int) { return Point3d(); });
    // Passing null for the loads still leaves the analysis with a load array, which the next line
    // writes into. This call therefore has to come before any use of GetLoads().
    a->SetAnalysisSettingsFib(nullptr, 1, 1e-6f, 100.0f, 3, 1.0f, 1.0f, StructAnalysisFEM::AERO_OUTPUT, 0.01f, false);
    a->GetLoads()[3] = Point3d(3, 4, 0);
    // Element 2 is the odd one out: first stress 0, second just below zero. The others run up to
    // 50 + 15 = 65 at element 15, so the range of the first stress is 0 to 65.
    a->m_stress1 = FemAnalysis::ElementArray(16, 1, [](int e) { return e == 2 ? 0.0 : 50.0 + e; });
    a->m_stress2 = FemAnalysis::ElementArray(16, 1, [](int e) { return e == 2 ? -0.001 : 1.0; });
    a->m_wrinklingAmount = FemAnalysis::ElementArray(16, 1, [](int e) { return e; });
    a->m_wrinklingDirection = FemAnalysis::ElementArray(16, 1, [](int e) { return -e; });
    int n = 0;
    const std::unique_ptr<double[]> x(a->GetDisplacementX(n));
    EXPECT_EQ(n, 15);
    EXPECT_NEAR(x[10], 0.1, 1e-15);
    const std::unique_ptr<Point3d[]> v(a->GetDisplacementVectors(n));
    SfrExpectNear(v[14], Point3d(0.14, -0.28, 0.03));
    const std::unique_ptr<double[]> loads(a->GetLoadMagnitudes(n));
    EXPECT_EQ(loads[3], 5.0);
    // Amount and direction are packed as x and y of one point per element, so element 4 reads (4,
    // -4). The count switches from the 15 nodes to the 16 elements.
    const std::unique_ptr<Point2d[]> wrinkles(a->GetWrinkleData(n));
    EXPECT_EQ(n, 16);
    EXPECT_EQ(wrinkles[4].y, -4.0);
    const std::unique_ptr<bool[]> wrinkled(a->GetWrinkles(n));
    EXPECT_TRUE(wrinkled[2]) << "the second stress is below zero";
    EXPECT_FALSE(wrinkled[3]);
    double min = 0.0;
    double max = 0.0;
    a->GetMinMaxStress1(min, max);
    EXPECT_EQ(min, 0.0);
    EXPECT_EQ(max, 65.0);
    a->GetMinMaxDispY(min, max);
    // y falls by 0.02 per node, so the minimum is at node 14, -0.02 * 14 = -0.28, and the maximum
    // is the 0 of node 0. The range is signed, not one of magnitudes.
    EXPECT_NEAR(min, -0.28, 1e-15);
    EXPECT_EQ(max, 0.0);
}

TEST(StructAnalysisFEMResults, PrincipalStressVectorsTurnTheFirstEdgeByTheAngle)
{
    const std::unique_ptr<FemAnalysis> a = SfrLattice();
    // Element 0 runs 0 -> 1 -> 4: its first edge is +x, its normal -y.
    a->m_prinAngle = FemAnalysis::ElementArray(16, 1, [](int e) {
        // Three cases in one array: element 1 has no usable angle, element 0 has angle zero so its
        // vector lies on the first edge, and the rest are turned by 0.3.
        return e == 1 ? std::numeric_limits<double>::quiet_NaN() : (e == 0 ? 0.0 : 0.3);
    });
    // Element 2 has a valid angle but no first stress, which separates the zero-stress case from
    // the undefined-angle case of element 1.
    a->m_stress1 = FemAnalysis::ElementArray(16, 1, [](int e) { return e == 2 ? 0.0 : 200.0; });
    a->m_stress2 = FemAnalysis::ElementArray(16, 1, [](int) { return 50.0; });
    int n = 0;
    const std::unique_ptr<Point3d[]> first(a->GetStress1PincipleVectors(n));
    const std::unique_ptr<Point3d[]> second(a->GetStress2PincipleVectors(n));
    const std::unique_ptr<Point3d[]> total(a->GetStressTotalPincipleVectors(n));
    EXPECT_EQ(n, 16);
    SfrExpectNear(first[0], Point3d(200, 0, 0), 1e-9);
    // With the first vector along +x and the normal along -y, the second must lie along z with
    // length 50. Length and x are checked, which leaves its sign open.
    EXPECT_NEAR(second[0].norm(), 50.0, 1e-9);
    EXPECT_NEAR(second[0].x, 0.0, 1e-9) << "a quarter turn from the first";
    SfrExpectNear(total[0], first[0] + second[0], 1e-9);
    EXPECT_EQ(first[1], Point3d()) << "an angle that is not a number";
    EXPECT_EQ(second[1], Point3d());
    // Scaling by a stress of 0 would give a vector without direction, so a unit vector is returned
    // instead. A length of 1 may therefore stand for a stress of 0.
    EXPECT_NEAR(first[2].norm(), 1.0, 1e-12) << "a zero stress shows its direction";
}

TEST(StructAnalysisFEMResults, FibreStrainMixesTheComponentsByTheAngleToTheElementFrame)
{
    const std::unique_ptr<FemAnalysis> a = SfrLattice();
    // The three components are stored one after the other, 16 values each: index 0 to 15 is the
    // strain along local x, 16 to 31 along local y, 32 to 47 the shear. The strains of element e
    // are at e, e + 16 and e + 32.
    a->m_strainComponents = FemAnalysis::ElementArray(16, 3, [](int k) { return k < 16 ? 0.01 : (k < 32 ? 0.02 : 0.004); });
    // Element 0's local x runs along +x.
    EXPECT_NEAR(a->GetFiberElongation(Point3d(1, 0, 0), 0), 0.01, 1e-9);
    // The angle is asked from the mesh so that its sign follows the mesh's own convention. The
    // sign matters through the shear term: at 45 degrees the first two terms give 0.005 + 0.01 =
    // 0.015, and the shear adds or takes off 0.002.
    const double angle = a->GetStartingMesh()->GetAngleWithElemLocalXAxis(Point3d(1, 0, 1), 0);
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double expected = 0.01 * c * c + 0.02 * s * s + 0.004 * c * s;
    EXPECT_NEAR(a->GetFiberElongation(Point3d(1, 0, 1), 0), expected, 1e-9);
    // The overload with two points uses their difference, (2, 0, 1) - (1, 0, 0) = (1, 0, 1), so it
    // must agree with the direction given above.
    EXPECT_NEAR(a->GetFiberElongation(Point3d(1, 0, 0), Point3d(2, 0, 1), 0), expected, 1e-9);
    // Equal strain in every direction of every element: the weighted mean and the node
    // values are that strain.
    a->m_strainComponents = FemAnalysis::ElementArray(16, 3, [](int k) { return k < 32 ? 0.01 : 0.0; });
    // With equal strains and no shear, 0.01 * c * c + 0.01 * s * s is 0.01 at any angle, so a mean
    // over elements gives 0.01 whatever the weights are.
    EXPECT_NEAR(a->GetFiberElongation(Point3d(0.2, 0, 0.2), Point3d(1.2, 0, 1.2), 0.5, 7), 0.01, 1e-9);
    const std::unique_ptr<double[]> nodes(a->GetFiberElongationNodeVals(Point3d(1, 0, 1), 0));
    EXPECT_NEAR(nodes[7], 0.01, 1e-9);
}

TEST(StructAnalysisFEMResults, FibreStrainRangeIsInPercentAndLeftOnTheSegments)
{
    const std::unique_ptr<FemAnalysis> a = SfrLattice();
    // Strain along local x alone. A fibre along +x in element 0 takes the full 0.01, and one along
    // +z, a quarter turn away, takes 0.01 * cos(90)^2 = 0.
    a->m_strainComponents = FemAnalysis::ElementArray(16, 3, [](int k) { return k < 16 ? 0.01 : 0.0; });
    CM2Mesh::MeshElem* elems = a->GetStartingMesh()->GetElems();
    CM2Mesh::fibSegment along;
    along.start = Point3d(0.1, 0, 0.1);
    along.end = Point3d(0.6, 0, 0.1);
    along.group = 0;
    CM2Mesh::fibSegment across = along;
    across.end = Point3d(0.1, 0, 0.6);
    across.group = 2;
    // The group 2 segment is put first, so the place in the list differs from the group number and
    // a mix-up of the two would show.
    elems[0].fibrePaths = {across, along};
    a->SetSelectedFiberGroups({0});
    double min = -5.0;
    double max = 99.0;
    a->GetMinMaxFiberStrain(min, max, false);
    // The minimum comes out as 0, neither the caller's -5 nor the 1 percent of the one selected
    // segment.
    EXPECT_EQ(min, 0.0);
    EXPECT_NEAR(max, 1.0, 1e-6) << "group 0 alone";
    // The sweep writes the strain back to the segment as a fraction, 0.01, while the range it
    // returns is in percent, 1.0. The group 2 segment was not selected and still reads exactly 0.
    EXPECT_NEAR(elems[0].fibrePaths[1].strain, 0.01, 1e-8);
    EXPECT_EQ(elems[0].fibrePaths[0].strain, 0.0);
    a->SetSelectedFiberGroups({2});
    a->GetMinMaxFiberStrain(min, max, false);
    // max came in as 1.0 from the call before and leaves as 0, so once a segment is considered the
    // incoming value does not compete with the strains found.
    EXPECT_NEAR(max, 0.0, 1e-9);
    // No segment belongs to group 7, yet the factor of 100 is still applied: 0.5 becomes 50. A
    // caller that passes its last result back in with such a selection would see it grow by 100 at
    // every call.
    max = 0.5;
    a->SetSelectedFiberGroups({7});
    a->GetMinMaxFiberStrain(min, max, false);
    EXPECT_EQ(max, 50.0) << "nothing considered: the caller's value in percent";
}

TEST(StructAnalysisFEMResults, FibreGroupSelectionAndRanges)
{
    const std::unique_ptr<FemAnalysis> a = SfrLattice();
    // Before any range is stored the answer is an inverted one, the smallest at DBL_MAX and the
    // largest at -DBL_MAX. A caller has to expect min above max here.
    const Point2d none = a->GetUsrMaxFiberStrain();
    EXPECT_EQ(none.x, DBL_MAX);
    EXPECT_EQ(none.y, -DBL_MAX);
    EXPECT_EQ(a->GetSelectedFiberGroups(), std::vector<int>{0});
    EXPECT_TRUE(a->IsSelectedFiberGroup(0));
    a->SetSelectedFiberGroups({1, 3});
    a->SetUsrMaxFiberStrain(Point2d(-1, 2));
    a->SetSelectedFiberGroups({0, 3});
    // The range covers all the selected groups: group 3 has -1 to 2, group 0 the unlimited
    // default, and the wider limit wins on both sides.
    const Point2d mixed = a->GetUsrMaxFiberStrain();
    EXPECT_EQ(mixed.x, -DBL_MAX) << "group 0 keeps the default range";
    EXPECT_EQ(mixed.y, DBL_MAX);
    // Ranges belong to the groups and not to the selection, so selecting 1 and 3 again brings back
    // -1 to 2.
    a->SetSelectedFiberGroups({1, 3});
    EXPECT_EQ(a->GetUsrMaxFiberStrain().x, -1.0);
    EXPECT_EQ(a->GetUsrMaxFiberStrain().y, 2.0);
    EXPECT_FALSE(a->IsSelectedFiberGroup(0));
}

TEST(StructAnalysisFEMResults, CornerTensionKeepsTheComponentsPullingIntoTheSail)
{
    // Force is the final load put on the tack node, tension what should be left of it, and valid
    // whether an angle can be given. The cases run through the signs of both components: a
    // negative one is dropped and the other kept unchanged.
    struct Case {
        Point3d force;
        Point3d tension;
        bool valid;
    };
    // At the tack the luff runs up (+z), the foot aft (+x).
    const Case cases[] = {
        {{3, 0, 4}, {3, 0, 4}, true},
        {{-3, 0, 4}, {0, 0, 4}, true},
        {{3, 0, -4}, {3, 0, 0}, true},
        {{-3, 0, -4}, {0, 0, 0}, false},
        {{0, 0, 0}, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<FemAnalysis> a = SfrLattice();
        SfrFinalLoads(*a, {{0, c.force}});
        SfrExpectNear(a->GetTackTension(), c.tension);
        // Starts as the opposite of the expected answer, so the query has to write it in every
        // case.
        bool valid = !c.valid;
        // The angle is in radians from the luff towards the foot. (3, 0, 4) gives atan2(3, 4),
        // about 0.64; (-3, 0, 4) leaves pure luff tension and 0; (3, 0, -4) leaves pure foot
        // tension and a quarter turn.
        const double angle = a->GetTackTensionAngle(valid);
        EXPECT_EQ(valid, c.valid);
        if (c.valid)
            EXPECT_NEAR(angle, std::atan2(c.tension.x, c.tension.z), 1e-12) << "positive towards the foot";
        else
            EXPECT_EQ(angle, 0.0);
    }
    // The tack's applied load is taken off first.
    const std::unique_ptr<FemAnalysis> a = SfrLattice();
    // (3, 0, 4) less the applied (0, 0, 1) is (3, 0, 3). No settings call is made, so the load
    // recorded for the tack group is enough for the subtraction.
    AppliedLoadDisplacement tack;
    tack.SetLoad(Point3d(0, 0, 1));
    a->SetAppliedLoad(tack, StructAnalysisFEM::GROUP_TACK);
    SfrFinalLoads(*a, {{0, Point3d(3, 0, 4)}});
    SfrExpectNear(a->GetTackTension(), Point3d(3, 0, 3));
}

TEST(StructAnalysisFEMResults, HeadTensionKeepsTheLateralForceAndAnUndefinedFitGivesNone)
{
    const std::unique_ptr<FemAnalysis> a = SfrLattice();
    // Loads on two head nodes show that the corner gathers more than its own node: together they
    // are (-2, 8, 5). Both in-plane parts point away from the sail and are dropped, while the
    // lateral 7 + 1 = 8 stays.
    SfrFinalLoads(*a, {{12, Point3d(-2, 7, 5)}, {13, Point3d(0, 1, 0)}});
    const Point3d head = a->GetHeadTension();
    // The luff runs down from the head (-z), the head aft (+x): -2 pulls forward.
    EXPECT_NEAR(head.x, 0.0, 1e-12);
    EXPECT_NEAR(head.y, 8.0, 1e-12);
    EXPECT_NEAR(head.z, 0.0, 1e-12) << "pulling up, away from the luff below";
    bool valid = false;
    a->GetHeadTensionAngle(valid);
    // Valid although both in-plane components are zero, unlike the tack case with no force at all:
    // the lateral 8 is left.
    EXPECT_TRUE(valid);

    // A head of one node has no head segment: the fit is undefined and only the
    // lateral force is left.
    auto mesh = FemLattice(3, 5, 2.0, 4.0, 0.0);
    // The list is cut down before release(), while the test still holds the mesh.
    mesh->GetHeadNodeVec() = {12};
    FemAnalysis single(mesh.release(), "Point", 0.0, 0, false);
    // 1 aft and -6 down both pull into the sail and would be kept if the edge directions were
    // known. That they vanish shows it is the undefined fit that removes them.
    SfrFinalLoads(single, {{12, Point3d(1, 3, -6)}});
    SfrExpectNear(single.GetHeadTension(), Point3d(0, 3, 0));
}

TEST(StructAnalysisFEMResults, TopsailCornersTakeTheirOwnForces)
{
    const std::unique_ptr<FemAnalysis> a = SfrLattice();
    // (1, 0, 1) on the tack node and (0, 0, 2) on its neighbour along the foot add up to (1, 0,
    // 3). The head's downward -3 keeps its sign.
    SfrFinalLoads(*a, {{0, Point3d(1, 0, 1)}, {1, Point3d(0, 0, 2)}, {12, Point3d(0, 0, -3)}});
    // The whole foot's loads at the tack.
    SfrExpectNear(a->GetTackTensionTopsail(), Point3d(1, 0, 3));
    SfrExpectNear(a->GetHeadTensionTopsail(), Point3d(0, 0, -3));
}

TEST(StructAnalysisFEMResults, HoldsOfCornersAndEdges)
{
    const std::unique_ptr<FemAnalysis> a = SfrLattice();
    // No settings call has been made yet, so there are no holds per node and the defaults answer:
    // the luff held in x and y, foot and head free.
    const Point3i luff = a->GetLuffConstraint();
    EXPECT_EQ(luff.x, 1);
    EXPECT_EQ(luff.y, 1);
    EXPECT_EQ(luff.z, 0);
    EXPECT_EQ(a->GetFootConstraint().x, 0);
    EXPECT_EQ(a->GetHeadConstraint().x, 0);

    // Despite its name this hold goes to the clew group, and it is read back through
    // GetClewConstraint() below.
    AppliedLoadDisplacement leech;
    leech.SetConstraint(Point3i(0, 0, 1));
    a->SetAppliedLoad(leech, StructAnalysisFEM::GROUP_CLEW);
    // The settings call turns the group holds into holds per node, and the queries read those from
    // here on. The luff's x goes from 1 to 0 for that reason, and the head's x from 0 to 1 because
    // its luff corner is held.
    a->SetAnalysisSettingsTape(nullptr, 1, 1e-6f, 100.0f, 3, 1.0f, 1.0f, StructAnalysisFEM::AERO_OUTPUT, 0.01f, false);
    EXPECT_EQ(a->GetClewConstraint().z, 1);
    EXPECT_EQ(a->GetHeadConstraint().x, 1);
    EXPECT_EQ(a->GetLuffConstraint().x, 0) << "the luff's middle node, no group holds it";

    // An edge without nodes reads as free rather than outside its list.
    a->GetStartingMesh()->GetLeechNodeVec().clear();
    a->GetStartingMesh()->GetLuffNodeVec().clear();
    EXPECT_EQ(a->GetLeechConstraint().z, 0);
    EXPECT_EQ(a->GetLuffConstraint().x, 0);
}

TEST(StructAnalysisFEMResults, ResultRecordTakesTheKeptMaximumAndTheCloths)
{
    const std::unique_ptr<FemAnalysis> a = SfrLattice();
    std::vector<Material> cloths(2);
    cloths[0].SetName("Warp");
    cloths[1].SetName("Fill");
    a->SetAnalysisSettingsOrtho(nullptr, 1, 1e-6f, 100.0f, 3, 1.0f, 1.0f, StructAnalysisFEM::AERO_OUTPUT, cloths,
                                0.01f, false);
    // Only node 9 moves, so the 0.7 in the record can come from nowhere else.
    a->SetNodeResults([](int i) { return Point3d(0, i == 9 ? 0.7 : 0.0, 0); }, [](int) { return Point3d(); });
    a->m_stress1 = FemAnalysis::ElementArray(16, 1, [](int) { return 1.0; });
    a->m_stress2 = FemAnalysis::ElementArray(16, 1, [](int) { return 1.0; });
    a->m_prinAngle = FemAnalysis::ElementArray(16, 1, [](int) { return 0.0; });
    a->m_vonMises = FemAnalysis::ElementArray(16, 1, [](int) { return 77.0; });
    const std::unique_ptr<StructuralResults> results(a->GetResults());
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->GetModeDesc(), "Orthotropic");
    ASSERT_EQ(results->GetSailCloths().size(), 2u);
    EXPECT_EQ(results->GetSailCloths()[1], "Fill");
    EXPECT_NEAR(results->GetMaxDisp(), 0.7, 1e-12);
    // Von Mises is 77 in every element, but GetMaxStress() has not been called, so the record
    // carries the initial -1. Code that wants the stress in the record has to call GetMaxStress()
    // before GetResults().
    EXPECT_EQ(results->GetMaxStress(), -1.0) << "not refreshed";
    EXPECT_EQ(results->GetNodeCount(), 15);

    // The mode is changed directly and the two cloths stay in the analysis. The empty list
    // therefore comes from the mode and not from missing materials.
    a->m_mode = STRUCT_UD_TAPE;
    const std::unique_ptr<StructuralResults> tape(a->GetResults());
    EXPECT_EQ(tape->GetModeDesc(), "Fiber Membrane");
    EXPECT_TRUE(tape->GetSailCloths().empty());
}

TEST(StructAnalysisFEMResults, RigidMovesTurnAndShiftTheModelButNotItsFibrePaths)
{
    const std::unique_ptr<FemAnalysis> a = SfrLattice();
    a->SetNodeResults([](int) { return Point3d(0, 0.1, 0); }, [](int) { return Point3d(0, 0, 10); });
    a->SetAnalysisSettingsFib(nullptr, 1, 1e-6f, 100.0f, 3, 1.0f, 1.0f, StructAnalysisFEM::AERO_OUTPUT, 0.01f, false);
    a->GetLoads()[5] = Point3d(0, 0, 10);
    a->SetDispNodesPrev(a->GetDeformedMeshNodes());
    CStructMesh& mesh = *a->GetStartingMesh();
    // Copied by value, so that the check after the turn compares with the old position and not
    // with the array itself.
    const Point3d voronoi = mesh.GetVoronoiNodes()[3];
    CM2Mesh::fibSegment piece;
    piece.start = Point3d(0, 0, 1);
    piece.end = Point3d(0, 0, 2);
    // The same piece goes into both lists. The moves transform fibreStrings and leave fibrePaths,
    // so the two differ afterwards.
    mesh.GetElems()[3].fibreStrings = {piece};
    mesh.GetElems()[3].fibrePaths = {piece};

    // At node 14, about 4.5 m from the tack, this turn would shift the node by some 0.00004 m.
    // Both moves are skipped as a whole, which is why the node is compared exactly.
    a->RotateYAboutTack(1e-5);
    a->TranslateMesh(Point3d(0.0001, 0, 0));
    EXPECT_EQ(mesh.GetNodes3d()[14], Point3d(2, 0, 4)) << "too small to move";

    const double quarter = modelunits::kHalfPi;
    // The angle is in radians. A turn about y leaves y alone, so the deformed node 12 goes from
    // (0, 0.1, 4) to (4, 0.1, 0).
    a->RotateYAboutTack(quarter);
    // About y through the tack (0, 0, 0): +z turns into +x.
    SfrExpectNear(mesh.GetNodes3d()[12], Point3d(4, 0, 0), 1e-12);
    SfrExpectNear(a->GetDeformedMeshNodes()[12], Point3d(4, 0.1, 0), 1e-12);
    SfrExpectNear(a->GetDispNodesPrev()[12], Point3d(4, 0.1, 0), 1e-12);
    // Loads are directions fixed to the model, so they turn with it: 10 along +z becomes 10 along
    // +x, for the final and the input loads alike.
    SfrExpectNear(a->GetFinalLoads()[0], Point3d(10, 0, 0), 1e-12);
    SfrExpectNear(a->GetLoads()[5], Point3d(10, 0, 0), 1e-12);
    SfrExpectNear(mesh.GetElems()[3].fibreStrings[0].end, Point3d(2, 0, 0), 1e-12);
    EXPECT_EQ(mesh.GetElems()[3].fibrePaths[0].end, Point3d(0, 0, 2));
    // The Voronoi nodes do not follow the move. After a turn they no longer match the moved mesh
    // nodes.
    EXPECT_EQ(mesh.GetVoronoiNodes()[3], voronoi);

    a->TranslateMesh(Point3d(1, 2, 3));
    SfrExpectNear(mesh.GetNodes3d()[12], Point3d(5, 2, 3), 1e-12);
    SfrExpectNear(a->GetDeformedMeshNodes()[12], Point3d(5, 2.1, 3), 1e-12);
    // The previous nodes move along with the deformed ones, so a rigid move does not count as
    // displacement between iterations: (0, 0.1, 0) becomes (1, 2.1, 3).
    SfrExpectNear(a->GetDispNodesPrev()[0], Point3d(1, 2.1, 3), 1e-12);
    // Both moves add up: the start (0, 0, 1) was turned to (1, 0, 0) and then shifted to (2, 2,
    // 3).
    SfrExpectNear(mesh.GetElems()[3].fibreStrings[0].start, Point3d(2, 2, 3), 1e-12);
    // Loads do not move.
    SfrExpectNear(a->GetLoads()[5], Point3d(10, 0, 0), 1e-12);
    EXPECT_EQ(mesh.GetElems()[3].fibrePaths[0].start, Point3d(0, 0, 1));
}

TEST(StructAnalysisFEMResults, TextsOfTheLoadCaseSolverAndMaterials)
{
    struct Case {
        int value;
        const char* source;
        const char* sourceText;
        const char* solver;
    };
    // One number serves as load source and as solver. The two source texts differ at 4, where the
    // long one is empty and the short one is VTK. Solvers 0, 4 and -1 have no text.
    const Case cases[] = {{0, "Light Wind", "Light", ""},   {1, "Medium Wind", "Medium", "Slow"},
                          {2, "Strong Wind", "Strong", "MKL MP"}, {3, "Aero Output", "Aero", "Fast"},
                          {4, "", "VTK", ""},                    {-1, "", "", ""}};
    for (const Case& c : cases) {
        // Default-constructed, so there is no mesh: the settings call has to cope with that.
        FemAnalysis a;
        a.SetAnalysisSettingsFib(nullptr, 0, 1e-6f, 100.0f, c.value, 1.0f, 1.0f,
                                 static_cast<StructAnalysisFEM::StructLoadSource>(c.value), 0.01f, false);
        EXPECT_EQ(a.GetLoadSrc(), c.source) << c.value;
        EXPECT_EQ(a.GetLoadSourceText(), c.sourceText) << c.value;
        EXPECT_EQ(a.GetSolverText(), c.solver) << c.value;
    }
    const std::unique_ptr<FemAnalysis> a = SfrLattice();
    // One material, so index 1 is the first past the end. Indices outside the list on either side
    // give an empty name.
    a->GetOrthoMats().resize(1);
    a->GetOrthoMats()[0].SetName("Only");
    EXPECT_EQ(a->GetOrthoMatName(0), "Only");
    EXPECT_EQ(a->GetOrthoMatName(1), "");
    EXPECT_EQ(a->GetOrthoMatName(-1), "");
    // -1 stands for no mast. The temporary boat lives until the call has returned, so the rig
    // reference stays valid for it.
    EXPECT_EQ(a->GetBoomMountedGenoaMastIndex(*referencedesigns::MakeBoat().rig), -1);
}
