// The struts of the rig model: one spar per side from the mast outward, resampled when
// curved, its section running from the strut's inner to its outer size, tied to the mast
// at its root; spreaders and diamonds port before starboard, jumpers port only.
#include "RigModelProbe.h"

#include "rig/CRigDiamond.h"
#include "rig/CRigSpreader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace rigstrutstest {

// A bare straight mast with nodes at 0, 5, 10 and 17.2 m and no struts of its own.
struct StrutMast {
    CRigData rig;
    RigModelProbe model{std::vector<StructAnalysisFEM*>{}, &rig};
    std::vector<int> mast;

    StrutMast()
    {
        for (CRigSpreader* spreader : rig.GetSpreaders())
            delete spreader;
        rig.GetSpreaders().clear();
        mast = model.AddStraightMast(0, {0.0, 5.0, 10.0, 17.2});
    }
};

const Point2d kInner(0.03, 0.02);
const Point2d kOuter(0.015, 0.01);

} // namespace rigstrutstest

using namespace rigstrutstest;

TEST(RigStruts, AStrutSideIsResampledByItsLengthAndItsSectionRunsFromInnerToOuter)
{
    struct Case {
        const char* what;
        std::vector<Point3d> points;
        size_t nodes;
    };
    // Roots 0.05 m off the mast node at 5 m; L = 1 m.
    const Case cases[] = {
        {"straight, 3 m", {Point3d(0, 0.05, 5), Point3d(0, 3.05, 5)}, 2},
        {"curved, 0.3 m", {Point3d(0, 0.05, 5), Point3d(0.01, 0.2, 5), Point3d(0, 0.35, 5)}, 5},
        {"curved, 2.3 m", {Point3d(0, 0.05, 5), Point3d(0.05, 1.2, 5), Point3d(0, 2.35, 5)}, 6},
    };
    for (const Case& c : cases) {
        StrutMast s;
        s.model.BuildSpreaderNodes(c.points, kInner, kOuter, 1.0, BeamElem::Spreader, "STRUT", 3, 0);
        const std::vector<Point3d> nodes = s.model.PolylinePoints("STRUT");
        ASSERT_EQ(nodes.size(), c.nodes) << c.what;
        EXPECT_NEAR((nodes.front() - c.points.front()).norm(), 0.0, 1e-9) << c.what;
        EXPECT_NEAR((nodes.back() - c.points.back()).norm(), 0.0, 1e-9) << c.what;
        const std::vector<int> elems = s.model.getElements().GetKeyElemPolyline("STRUT");
        ASSERT_EQ(elems.size(), c.nodes - 1) << c.what;
        // Sections pass linearly from inner to outer, the two values exchanged in every
        // element: the first element has the mean of the first two, the tip the mean
        // of the last two.
        const double half = 0.5 / static_cast<double>(c.nodes - 1);
        BeamElem first;
        BeamElem tip;
        s.model.getElements().getElement(elems.front(), first);
        s.model.getElements().getElement(elems.back(), tip);
        EXPECT_NEAR(first.sectionLong, kInner.y + (kOuter.y - kInner.y) * half, 1e-12) << c.what;
        EXPECT_NEAR(first.sectionTran, kInner.x + (kOuter.x - kInner.x) * half, 1e-12) << c.what;
        EXPECT_NEAR(tip.sectionLong, kOuter.y - (kOuter.y - kInner.y) * half, 1e-12) << c.what;
        EXPECT_NEAR(tip.sectionTran, kOuter.x - (kOuter.x - kInner.x) * half, 1e-12) << c.what;
        EXPECT_EQ(first.type, BeamElem::Spreader);
        EXPECT_EQ(first.partIndex, 3);
        EXPECT_EQ(first.mastIndex, 0);
    }
}

TEST(RigStruts, FreeRotationAddsOnlyARootNodeAndItsConstraint)
{
    const std::vector<Point3d> strut = {Point3d(0, 0.05, 5), Point3d(0, 1.05, 5)};
    struct Case {
        BeamElem::Type type;
        InternalConstraints::ConstraintType constraint;
    };
    for (const Case c : {Case{BeamElem::Spreader, InternalConstraints::FreeAboutX},
                         Case{BeamElem::Diamond, InternalConstraints::FreeAboutX},
                         Case{BeamElem::Jumper, InternalConstraints::FreeAboutY}}) {
        StrutMast fixed;
        fixed.model.SetFreeSpreaderRotation(false);
        fixed.model.BuildSpreaderNodes(strut, kInner, kOuter, 1.0, c.type, "STRUT", 0, 0);
        StrutMast free;
        free.model.SetFreeSpreaderRotation(true);
        free.model.BuildSpreaderNodes(strut, kInner, kOuter, 1.0, c.type, "STRUT", 0, 0);

        // Fixed: the attachment runs from the mast node to the strut's own root.
        const int root = fixed.model.getNodes().GetKeyNodePolyline("STRUT").front();
        const std::vector<BeamElem> fixedLinks = fixed.model.ElementsOf(BeamElem::Attachment);
        ASSERT_EQ(fixedLinks.size(), 1u);
        EXPECT_EQ(fixedLinks[0].node0Id, fixed.mast[1]);
        EXPECT_EQ(fixedLinks[0].node1Id, root);
        EXPECT_TRUE(fixed.model.getConstraints().GetConstraints().empty());

        // Free: one more node at the root, which the attachment ends on and the
        // constraint joins to the strut.
        EXPECT_EQ(free.model.getNodes().getNodes().size(), fixed.model.getNodes().getNodes().size() + 1);
        EXPECT_EQ(free.model.getElements().getElements().size(), fixed.model.getElements().getElements().size());
        const auto& constraints = free.model.getConstraints().GetConstraints();
        ASSERT_EQ(constraints.size(), 1u);
        EXPECT_EQ(constraints[0].type, c.constraint);
        EXPECT_EQ(constraints[0].node1Id, free.model.getNodes().GetKeyNodePolyline("STRUT").front());
        const std::vector<BeamElem> freeLinks = free.model.ElementsOf(BeamElem::Attachment);
        ASSERT_EQ(freeLinks.size(), 1u);
        EXPECT_EQ(freeLinks[0].node1Id, constraints[0].node0Id);
        EXPECT_NEAR((free.model.NodeOf(constraints[0].node0Id).getPosition() - strut[0]).norm(), 0.0, 1e-12);
    }
}

TEST(RigStruts, SpreadersAndDiamondsBuildPortFirstAndJumpersPortOnly)
{
    StrutMast s;
    auto* spreader = new CRigSpreader(&s.rig);
    spreader->SetHeight(500000);
    spreader->SetLength(100000);
    s.rig.GetSpreaders().push_back(spreader);
    auto* second = new CRigSpreader(&s.rig);
    second->SetHeight(1000000);
    second->SetLength(80000);
    s.rig.GetSpreaders().push_back(second);
    s.rig.GetDiamonds().push_back(new CRigDiamond(1500000, 1000000, 1250000, 30000, 0));
    auto* jumper = new CRigDiamond(1700000, 1000000, 1500000, 30000, 0);
    jumper->SetIsJumper(true);
    s.rig.GetJumpers().push_back(jumper);
    for (CRigDiamond* d : s.rig.GetDiamonds())
        d->SetData(&s.rig);
    jumper->SetData(&s.rig);

    s.model.BuildSpreaders(1.0, 0);
    s.model.BuildDiamonds(1.0, 0);
    s.model.BuildJumpers(1.0, 0);
    // Each side its own key polyline, built in the order the names are listed; the part
    // index is the strut's place in its list.
    const char* order[] = {"SPREADER0_P", "SPREADER0_S", "SPREADER1_P", "SPREADER1_S", "DIAMOND0_P", "DIAMOND0_S",
                           "JUMPER0_P"};
    int lastFirstElement = -1;
    for (const char* name : order) {
        const std::vector<int> elems = s.model.getElements().GetKeyElemPolyline(name);
        ASSERT_FALSE(elems.empty()) << name;
        EXPECT_GT(elems.front(), lastFirstElement) << name;
        lastFirstElement = elems.front();
        BeamElem e;
        s.model.getElements().getElement(elems.front(), e);
        EXPECT_EQ(e.partIndex, name[std::strlen(name) - 3] - '0') << name;
    }
    // Port lies at negative y.
    EXPECT_LT(s.model.PolylinePoints("SPREADER0_P").back().y, 0.0);
    EXPECT_GT(s.model.PolylinePoints("SPREADER0_S").back().y, 0.0);
    EXPECT_EQ(s.model.ElementsOf(BeamElem::Jumper).size(), s.model.getElements().GetKeyElemPolyline("JUMPER0_P").size());
}
