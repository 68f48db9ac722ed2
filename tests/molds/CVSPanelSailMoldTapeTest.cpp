// A UD-tape layout laid on the reference main's panel mold, flipped and not, cut into
// one fibre panel per mold panel and into one per seam-split mould, and the tape
// material of the moulds.
#include "molds/CVSPanelSailMold.h"

#include "MoldTapeMachine.h"
#include "PanelMoldMain.h"
#include "cutting/panels/FiberPanel2d.h"
#include "fibres/CUDTapeGroup.h"
#include "fibres/CUDTapeLayout.h"
#include "fibres/CUDTapePath.h"
#include "fibres/library/CUDTapeMachine.h"
#include "geometry/GeomUtil.h"
#include "platform/HeadlessGL.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace panelmoldtape_test {

using panelmoldmain::PanelMoldMain;

// The panel mold of the main in five panels, a 16-tow machine laying one tape
// material, and a layout of a hidden radial group from the clew and a shown fan from
// the head down to the foot.
class PanelMoldTapes : public ::testing::TestWithParam<bool> {
protected:
    // Members are initialised in the order they are declared, not the order written here, so the
    // mold is built first, then the machine registered, then the layout made. The body can
    // therefore use machine and layout. The test parameter reaches the main as its third argument.
    PanelMoldTapes() : main(5, false, GetParam()), mold(main.Built())
    {
        layout.SetMold(&mold);
        layout.SetMachineID(machine->GetId());
        // The order of the AddGroup calls fixes the numbers the tests expect. Stored tapes carry
        // one-based numbers, radial 1 and fan 2, while layout.GetGroup counts from zero, so the
        // fan is GetGroup(1). A group added by a test becomes number 3.
        auto* radial = new CUDTapeGroup;
        radial->InitGroup(&mold, UDTAPE_RADIAL, UDTAPE_SRC_CLEW, UDTAPE_DEST_TACK, 0, false, machine);
        radial->SetNumPaths(3);
        radial->SetShow(false);
        auto* fan = new CUDTapeGroup;
        fan->InitGroup(&mold, UDTAPE_RADIAL, UDTAPE_SRC_HEAD, UDTAPE_DEST_FOOT, 0, false, machine);
        fan->SetNumPaths(6);
        layout.AddGroup(radial);
        layout.AddGroup(fan);
    }
    ~PanelMoldTapes() override { Free(); }
    // The develop calls hand out raw pointers which the fixture must delete. Clearing the vector
    // afterwards keeps the destructor from deleting them a second time, so a test may call this
    // between two develop calls.
    void Free()
    {
        for (FiberPanel2d* p : panels)
            delete p;
        panels.clear();
    }
    // The tape groups the panels hold, and the largest point count of a stored tape.
    std::set<int> Groups(size_t& most) const
    {
        std::set<int> groups;
        moldtapes::StoredTapeGroups(panels, groups, most);
        return groups;
    }
    static std::vector<Point2d> Line(const Panel2d& p, int i)
    {
        int n = 0;
        // The unique_ptr takes over the returned array and frees it on return. A null array gives
        // an empty vector, so callers can compare sizes without testing for null first.
        std::unique_ptr<Point2d[]> pts(p.GetExtraLine(i, n));
        return pts ? std::vector<Point2d>(pts.get(), pts.get() + n) : std::vector<Point2d>();
    }
    static std::vector<Point2d> CutPoints(const CVSPanelSailMold::PanelData& p, int edge)
    {
        int n = 0;
        std::unique_ptr<Point2d[]> pts(p.GetLayoutCutPoints(edge, n));
        return pts ? std::vector<Point2d>(pts.get(), pts.get() + n) : std::vector<Point2d>();
    }

    // Declaration order matters from here on: mold refers into main, tape and machine are copied
    // out of tapes, and destruction runs backwards, so the layout goes before the machine and the
    // mold it was set up with.
    PanelMoldMain main;
    CVSPanelSailMold& mold;
    moldtapes::RegisteredTapeMachine tapes{"Panel mold test"};
    FiberMaterial* tape = tapes.tape;
    CUDTapeMachine* machine = tapes.machine;
    CUDTapeLayout layout;
    std::vector<FiberPanel2d*> panels;
};

TEST_P(PanelMoldTapes, PerPanelEveryMoldPanelGetsItsShownTapesAsStraightRuns)
{
    // The last argument decides whether hidden groups are developed. With false only the fan's
    // number 2 is found, with true both 1 and 2.
    mold.DevelopUDTapePanels(panels, &layout, machine, false);
    ASSERT_EQ(panels.size(), mold.GetPanelData().size());
    size_t most = 0;
    EXPECT_EQ(Groups(most), (std::set<int>{2})) << "the hidden first group keeps its number";
    // A largest point count of 2 means that no stored tape has more than its two end points, which
    // is what makes it a straight run.
    EXPECT_EQ(most, 2u);
    int carrying = 0;
    for (FiberPanel2d* p : panels)
        carrying += p->GetPaths().empty() ? 0 : 1;
    EXPECT_GE(carrying, 2) << "the fan from the head lies over more than one panel";
    // Emptied first so that Groups sees only what the second call produced; tapes left from the
    // first would mix into the set.
    Free();

    mold.DevelopUDTapePanels(panels, &layout, machine, true);
    EXPECT_EQ(Groups(most), (std::set<int>{1, 2}));
    EXPECT_EQ(most, 2u);
}

TEST_P(PanelMoldTapes, AlignedWithoutSplitsIsOneMouldWithFootAndHeadAndEveryPanelsEdges)
{
    // Copies, not references: the getters return the mold's own lines, and a reference would
    // compare a line with itself after the call.
    const std::vector<Point2d> luff = mold.GetLuffLine();
    const std::vector<Point2d> head = mold.GetHeadLine();
    // One flag per gap between neighbouring panels: five panels have four gaps, and four false
    // flags join all of them into a single mould.
    mold.SetPanelSeamSplit(std::vector<bool>(mold.GetPanelData().size() - 1, false));
    mold.DevelopUDTapePanelsAligned(panels, &layout, machine, false);
    ASSERT_EQ(panels.size(), 1u);
    const FiberPanel2d& f = *panels[0];
    EXPECT_TRUE(f.GetFoot());
    EXPECT_TRUE(f.GetHead());
    EXPECT_TRUE(f.GetLuff());
    EXPECT_TRUE(f.GetLeech());
    size_t most = 0;
    EXPECT_EQ(Groups(most), (std::set<int>{2}));
    EXPECT_EQ(most, 2u);
    // The first mold panel's cut edges open the detail lines: bottom, left, right, top.
    ASSERT_GE(f.GetNumExtraLines(), 4 * static_cast<int>(mold.GetPanelData().size()));
    // Maps the position of a detail line to the panel's edge number. Edges count bottom 0, left 1,
    // top 2, right 3, so the stored sequence bottom, left, right, top reads 0, 1, 3, 2. Only point
    // counts are compared, since the mould is turned after it is made and the coordinates no
    // longer match.
    const int order[4] = {0, 1, 3, 2};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Line(f, i).size(), CutPoints(mold.GetPanelData()[0], order[i]).size()) << "record " << i;
    EXPECT_EQ(mold.GetLuffLine(), luff) << "the lines of the whole mold are back";
    EXPECT_EQ(mold.GetHeadLine(), head);
}

TEST_P(PanelMoldTapes, OneSeamSplitGivesTwoMouldsSharingTheTapes)
{
    const size_t n = mold.GetPanelData().size();
    std::vector<bool> splits(n - 1, false);
    // Flag 1 is the gap above the second panel, so with five panels the moulds hold panels 0-1 and
    // 2-4. Only the lower one has the foot and only the upper one the head.
    splits[1] = true;
    mold.SetPanelSeamSplit(splits);
    mold.DevelopUDTapePanelsAligned(panels, &layout, machine, true);
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_TRUE(panels[0]->GetFoot());
    EXPECT_FALSE(panels[0]->GetHead());
    EXPECT_FALSE(panels[1]->GetFoot());
    EXPECT_TRUE(panels[1]->GetHead());
    size_t most = 0;
    EXPECT_EQ(Groups(most), (std::set<int>{1, 2}));
    EXPECT_EQ(most, 2u);
    // Counts only paths with a tape style of zero or more, so that a path with a negative style
    // cannot make a mould look as if it carried tape.
    int lower = 0, upper = 0;
    for (const auto& s : panels[0]->GetPaths())
        lower += s->tapeStyle >= 0 ? 1 : 0;
    for (const auto& s : panels[1]->GetPaths())
        upper += s->tapeStyle >= 0 ? 1 : 0;
    EXPECT_GT(lower, 0);
    EXPECT_GT(upper, 0);
}

TEST_P(PanelMoldTapes, WithoutSplitFlagsEachMoldPanelIsItsOwnMould)
{
    // An empty list differs from a list of false flags: empty gives every panel its own mould,
    // five here, while all false gives one mould for the whole mold.
    mold.SetPanelSeamSplit({});
    mold.DevelopUDTapePanelsAligned(panels, &layout, machine, false);
    ASSERT_EQ(panels.size(), mold.GetPanelData().size());
    EXPECT_TRUE(panels.front()->GetFoot());
    EXPECT_FALSE(panels.front()->GetHead());
    EXPECT_TRUE(panels.back()->GetHead());

    // More flags than gaps still ends the last mould at the top panel.
    Free();
    // Eight flags for four gaps. The mould must stop at the fifth panel and still be marked as
    // holding the head.
    mold.SetPanelSeamSplit(std::vector<bool>(mold.GetPanelData().size() + 3, false));
    mold.DevelopUDTapePanelsAligned(panels, &layout, machine, false);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_TRUE(panels[0]->GetHead());
}

TEST_P(PanelMoldTapes, PanelsTheCallerHeldAreLeftAlone)
{
    mold.SetPanelSeamSplit(std::vector<bool>(mold.GetPanelData().size() - 1, false));
    mold.DevelopUDTapePanelsAligned(panels, &layout, machine, false);
    ASSERT_EQ(panels.size(), 1u);
    // Copied because the next call appends to the same vector. If it aligned the whole vector
    // instead of only its own additions, the first panel would be turned again and its points
    // would differ from this copy.
    const std::vector<Point2d> before = panels[0]->GetPaths().front()->points;
    mold.DevelopUDTapePanelsAligned(panels, &layout, machine, false);
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[0]->GetPaths().front()->points, before) << "aligned once only";
    EXPECT_EQ(panels[1]->GetPaths().front()->points, before);
}

TEST_P(PanelMoldTapes, PatchGroupsCountOnlyWhereTheirOutlineMeetsAPanel)
{
    auto* patch = new CUDTapeGroup;
    patch->InitGroup(&mold, UDTAPE_PARALLEL_PATCH, UDTAPE_SRC_FOOT_PARALLEL, UDTAPE_DEST_TACK, 0, true, machine);
    patch->SetNumPaths(4);
    layout.AddGroup(patch);
    mold.SetPanelSeamSplit(std::vector<bool>(mold.GetPanelData().size() - 1, false));
    mold.DevelopUDTapePanelsAligned(panels, &layout, machine, false);
    ASSERT_EQ(panels.size(), 1u);
    const std::vector<Point3i>& surface = patch->GetOutline().GetSurfacePoints();
    ASSERT_GE(surface.size(), 2u);
    const std::vector<Point2d> last = Line(*panels[0], panels[0]->GetNumExtraLines() - 1);
    ASSERT_EQ(last.size(), surface.size()) << "the patch outline closes the detail lines";
    // The mould is turned onto its alignment afterwards: compare what turning keeps.
    std::vector<Point2d> flat;
    // The flat mold lies in the x-z plane, so a surface point's z becomes the second flat
    // coordinate. Turning changes every coordinate but not the length along the outline, hence the
    // comparison of summed lengths.
    for (const Point3i& q : surface)
        flat.emplace_back(q.x, q.z);
    EXPECT_NEAR(GeomUtil::SumLength(const_cast<Point2d*>(last.data()), static_cast<int>(last.size())),
                GeomUtil::SumLength(flat.data(), static_cast<int>(flat.size())), 1.0);
    size_t most = 0;
    EXPECT_EQ(Groups(most), (std::set<int>{2, 3}));
    // Kept to show that moving the patch away removes exactly one detail line, its outline, and
    // leaves the panel edges as they were.
    const int withPatch = panels[0]->GetNumExtraLines();
    Free();

    // Moved far off the mold the group neither crosses nor holds a panel.
    patch->MoveGroup(Point2d(0, 1.0e8));
    // Lengths are in hundredths of a millimetre, so the shift of 1.0e8 is one kilometre, far
    // beyond any panel. The paths are then brought up to date before the moulds are made again.
    layout.UpdatePaths(&mold, machine);
    mold.DevelopUDTapePanelsAligned(panels, &layout, machine, false);
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(Groups(most), (std::set<int>{2}));
    EXPECT_EQ(panels[0]->GetNumExtraLines(), withPatch - 1);
}

TEST_P(PanelMoldTapes, AFootParallelGroupClimbsFromJustBelowTheFootWhicheverSideTheClewIs)
{
    auto* foot = new CUDTapeGroup;
    foot->InitGroup(&mold, UDTAPE_PARALLEL, UDTAPE_SRC_FOOT_PARALLEL, UDTAPE_DEST_TACK, 0, false, machine);
    // A count of zero does not mean an empty group here: the group fills the mold from foot to
    // head, which is why more than ten paths are expected below.
    foot->SetNumPaths(0);
    layout.GetGroup(1)->SetShow(false);
    layout.AddGroup(foot);
    // The edge points and paths are read straight from the group below, before any develop call
    // has run, so they must be brought up to date here.
    layout.UpdatePaths(&mold, machine);
    // 50 mm below the foot, with the sail on the left of edge 1, where the paths go.
    const Point2d a = foot->GetEdgePoint(1), b = foot->GetEdgePoint(2);
    // The offset is the move that would bring the edge line into contact with the foot. Its length
    // of 5000 units is the 50 mm, and a positive y means the line has to go up, so it starts
    // below.
    const Point2d touch = mold.GetTranslateToTouchingOffset(a, b, EdgeEnum::Foot);
    EXPECT_NEAR(touch.norm(), 5000, 1);
    EXPECT_GT(touch.y, 0.0) << "below the foot";
    const Point3d head = mold.GetHeadFwd();
    // The head serves as a point that is on the sail whichever side the clew is. The sign shows
    // that it lies left of the direction from a to b, so the edge has to run the right way in both
    // flip cases.
    EXPECT_GT((b - a).perp_dot(Point2d(head.x, head.z) - a), 0.0);

    // Filled from the foot to the head, every panel gets the group's tapes.
    const std::vector<CUDTapePath*>& paths = foot->GetPaths();
    ASSERT_GT(paths.size(), 10u);
    // Start values beyond any real height, so the first path replaces both. Each path is judged by
    // the height of its first point alone.
    double low = 1e18, high = -1e18;
    for (CUDTapePath* p : paths) {
        ASSERT_FALSE(p->GetPoints().empty());
        low = std::min(low, p->GetPoints().front().z);
        high = std::max(high, p->GetPoints().front().z);
    }
    const double tackZ = mold.GetTack().z;
    EXPECT_LT(low - tackZ, machine->GetTapeWidth(foot->GetConfig()));
    // The topmost path must start above 80 percent of the height from tack to head: with a head
    // 1,000,000 units above the tack, higher than 800,000.
    EXPECT_GT(high - tackZ, 0.8 * (head.z - tackZ));
    mold.DevelopUDTapePanels(panels, &layout, machine, false);
    for (FiberPanel2d* p : panels) {
        std::set<int> groups;
        for (const auto& stored : p->GetPaths())
            groups.insert(stored->group);
        // Equality with {3} also fails for a panel without tapes, whose set is empty, so this
        // checks that every panel is covered as well as that no hidden group slips in.
        EXPECT_EQ(groups, (std::set<int>{3}));
    }
}

TEST_P(PanelMoldTapes, TapeMaterialsComeFromTheMouldsWithEveryGroup)
{
    layout.UpdateMaterials();
    ASSERT_EQ(layout.GetNumMaterials(), 1);
    EXPECT_EQ(layout.GetMaterialEntry(0).materialId, tape->GetId());
    EXPECT_GT(layout.GetMaterialEntry(0).length, 0.0);

    // An ID shifted away from the registered one, to stand for a machine that cannot be found in
    // the library.
    layout.SetMachineID(machine->GetId() + 12345);
    CUDTapeLayout other;
    other.SetMachineID(machine->GetId() + 12345);
    mold.UpdateTapeMaterials(&other);
    EXPECT_EQ(other.GetNumMaterials(), 0) << "a machine the library lacks gives nothing";
}

TEST_P(PanelMoldTapes, FittedStringsAreTowsCarriedOntoTheSailPanelByPanel)
{
    CUDTapeGroup& fan = *layout.GetGroup(1);
    // With all tows shown the group yields a pair of edges per tow; without it, a single centre
    // line per path.
    fan.SetShowAll(true);
    fan.RebuildFiberStringsSailSurface3D(&mold, machine);
    const std::vector<SurfacePath3d>& strings = fan.GetSurfacePoints();
    ASSERT_FALSE(strings.empty());
    // Counts strings per group and tow index. A tow is cut at every panel it crosses, so one
    // running over three panels adds three under the same key.
    std::map<std::pair<int, int>, int> pieces;
    bool offTheTable = false;
    for (const SurfacePath3d& s : strings) {
        EXPECT_TRUE(s.centreLine.empty());
        ASSERT_GE(s.leftEdge.size(), 2u);
        EXPECT_EQ(s.leftEdge.size(), s.rightEdge.size()) << "fitted edges pair up point by point";
        EXPECT_GE(s.towIndex, 0);
        EXPECT_GE(s.groupIndex, 0);
        EXPECT_EQ(s.width, machine->GetTowWidth());
        EXPECT_EQ(s.materialId, tape->GetId());
        // Height off the flat mold is y, which is zero in its plane. One point more than 1000
        // units, or 10 mm, away is enough, because parts of the sail may lie close to that plane.
        for (const Point3d& q : s.leftEdge)
            offTheTable = offTheTable || std::abs(q.y) > 1000.0;
        ++pieces[{s.groupIndex, s.towIndex}];
    }
    EXPECT_TRUE(offTheTable) << "the edges lie on the sail, not on the flat mold";
    int most = 0;
    for (const auto& [key, count] : pieces)
        most = std::max(most, count);
    EXPECT_GT(most, 1) << "a tow down the fan crosses panels, one string in each";
    EXPECT_FALSE(fan.GetStringsDirty());

    // Without fitting every tow that reaches a panel is kept as it mapped.
    std::vector<SurfacePath3d> plain;
    // This overload fills the caller's vector and leaves out the fitting. Either edge alone may
    // then have enough points, so the check below accepts one or the other, and there can be no
    // fewer strings than with fitting.
    fan.RebuildFiberStringsSailSurface3D(&mold, machine, plain, false);
    EXPECT_GE(plain.size(), strings.size());
    for (const SurfacePath3d& s : plain)
        EXPECT_TRUE(s.leftEdge.size() >= 2 || s.rightEdge.size() >= 2);
}

TEST_P(PanelMoldTapes, TheSailViewDrawsHiddenTowGroupsAsOneBlackLinePerPathAndPanel)
{
    // The drawing calls below need a current OpenGL context. Where none can be made the test is
    // skipped, not failed.
    platform::HeadlessGLContext context(64, 64);
    if (!context.IsValid())
        GTEST_SKIP() << "No headless OpenGL context: " << context.Error();
    CUDTapeGroup& fan = *layout.GetGroup(1);
    fan.SetShowAll(false);
    fan.DrawFiberStringsSailSurfaceGL(&mold, machine);
    const std::vector<SurfacePath3d>& strings = fan.GetSurfacePoints();
    // More strings than paths proves the cutting at panels: one unbroken line per path would give
    // equal numbers.
    ASSERT_GT(strings.size(), fan.GetPaths().size()) << "paths crossing panels give a line in each";
    for (const SurfacePath3d& s : strings) {
        EXPECT_GE(s.centreLine.size(), 2u);
        EXPECT_EQ(s.towIndex, -1);
        EXPECT_EQ(s.groupIndex, -1);
        EXPECT_EQ(s.width, machine->GetTapeWidth(fan.GetConfig()));
    }

    fan.SetShowAll(true);
    fan.DrawFiberStringsSailSurfaceGL(&mold, machine);
    ASSERT_FALSE(fan.GetSurfacePoints().empty());
    for (const SurfacePath3d& s : fan.GetSurfacePoints()) {
        EXPECT_EQ(s.leftEdge.size(), s.rightEdge.size()) << "the drawing always fits";
        // Unlike the strings of RebuildFiberStringsSailSurface3D, which carry a tow index of zero
        // or more, drawn strings are not tied to a single tow and hold -1, even with all tows
        // shown.
        EXPECT_EQ(s.towIndex, -1);
        EXPECT_EQ(s.materialId, tape->GetId());
    }
}

TEST(PanelMoldTapeLayout, DrawingALayoutOnAnUnbuiltPanelMoldMakesItsPanels)
{
    // Does not use the fixture, whose constructor already builds the mold. Here the mold is taken
    // straight from main and has no panels until the layout asks for them.
    PanelMoldMain main(4, false);
    CUDTapeLayout layout;
    layout.SetMold(main.mold.get());
    EXPECT_FALSE(layout.UpdateForRender()) << "without the machine nothing is made";
    EXPECT_TRUE(main.mold->GetPanelData().empty());

    auto* machine = new CUDTapeMachine("Panel mold render head");
    GetGlobalSettings()->GetUDTapeMachinesLib().Add(machine);
    layout.SetMachineID(machine->GetId());
    EXPECT_TRUE(layout.UpdateForRender());
    EXPECT_EQ(main.mold->GetPanelData().size(), 4u);
    EXPECT_FALSE(layout.UpdateForRender()) << "made once";
    // The library is global and outlives this test, so the machine is taken out again once the
    // layout has made its last use of it.
    GetGlobalSettings()->GetUDTapeMachinesLib().erase(machine->GetId());
}

TEST_P(PanelMoldTapes, ACentreLineInTheGapGoesToThePanelsItsEdgesCross)
{
    // One tape whose centre runs along the gap between the two lowest panels.
    const std::vector<CVSPanelSailMold::PanelData>& data = mold.GetPanelData();
    // The highest point of the lowest panel and the lowest point of the next one, in layout
    // heights. The space between them is the gap, and the test has no meaning unless top0 is below
    // bottom1.
    double top0 = -1e18, bottom1 = 1e18;
    for (const Point2d& q : data[0].GetLayoutCutOutline())
        top0 = std::max(top0, q.y);
    for (const Point2d& q : data[1].GetLayoutCutOutline())
        bottom1 = std::min(bottom1, q.y);
    ASSERT_LT(top0, bottom1);
    layout.GetGroup(1)->SetShow(false);
    auto* gap = new CUDTapeGroup;
    gap->InitGroup(&mold, UDTAPE_PARALLEL, UDTAPE_SRC_FOOT_PARALLEL, UDTAPE_DEST_TACK, 0, false, machine);
    gap->SetNumPaths(1);
    layout.AddGroup(gap);
    // The path must exist before its height can be read for the shift. If the gap runs from
    // 100,000 to 110,000 and the path starts at 3,000, the group moves up by 105,000 - 3,000 =
    // 102,000.
    layout.UpdatePaths(&mold, machine);
    ASSERT_EQ(gap->GetPaths().size(), 1u);
    const double middle = (top0 + bottom1) / 2.0;
    gap->MoveGroup(Point2d(0, middle - gap->GetPaths()[0]->GetPoints().front().z));
    mold.DevelopUDTapePanels(panels, &layout, machine, false);
    ASSERT_EQ(gap->GetPaths().size(), 1u);
    // Read again after developing, so that the check applies to the path actually used. It must
    // clear both panels by more than 10 mm, so the centre line itself touches neither and only the
    // tape's edges can assign it.
    const Point3d centre = gap->GetPaths()[0]->GetPoints().front();
    ASSERT_GT(centre.z, top0 + 1000.0);
    ASSERT_LT(centre.z, bottom1 - 1000.0);

    int carrying = 0;
    // Fibre panels and mold panels share their index, so data[i] holds the placement that carries
    // the stored points of panels[i] back to the layout. The 2000 units allowed there are 20 mm.
    for (size_t i = 0; i < panels.size(); ++i)
        for (const auto& stored : panels[i]->GetPaths()) {
            ASSERT_EQ(stored->group, 3);
            ASSERT_EQ(stored->points.size(), 2u);
            ++carrying;
            EXPECT_LT(i, 2u) << "only the panels beside the gap";
            // Back in the layout the piece lies on the centre line, not on the edge.
            for (const Point2d& q : stored->points)
                EXPECT_NEAR(data[i].ToLayout(q.x, q.y).y, centre.z, 2000.0);
        }
    EXPECT_EQ(carrying, 2) << "one edge crosses the panel below, the other the panel above";
}

// Runs every TEST_P above twice, with false and with true; the plain TEST is not repeated.
INSTANTIATE_TEST_SUITE_P(Flip, PanelMoldTapes, ::testing::Bool());

} // namespace panelmoldtape_test
