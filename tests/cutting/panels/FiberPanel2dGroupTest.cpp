// A group of fibre paths laid onto a developed fibre panel: flattened, laid piece by
// piece as its machine lays them, and spread over the strings of a head that lays one
// string at a time.
#include "cutting/panels/FiberPanel2d.h"

#include "FibreStripFixture.h"

#include "cutting/legacy/CSailPanel.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/panels/detail/FibreStrings.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "fibres/library/CFiberMachine.h"
#include "geometry/GeomUtil.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <vector>

using namespace stripfixture;

namespace {

// A machine in the fibre machine library for the length of a test.
struct LibraryMachine {
    int id = 0;
    CFiberMachine* machine = new CFiberMachine;
    explicit LibraryMachine(bool straight)
    {
        machine->SetName("group test machine");
        machine->SetStraightPaths(straight);
        GetGlobalSettings()->GetFiberMachineLib().Add(machine);
        id = machine->GetId();
    }
    ~LibraryMachine() { GetGlobalSettings()->GetFiberMachineLib().erase(id); }
};

// A head of three strings, the outer two of one material, in the head library for the
// length of a test.
struct LibraryHead {
    int id = 0;
    LibraryHead()
    {
        auto* head = new CFiberHeadConfig;
        head->SetName("group test head");
        head->SetNumStrings(3);
        const int spacings[] = {1000, 2000};
        head->SetSpacings(spacings);
        head->SetMaterials({7, 4, 7});
        GetGlobalSettings()->GetFiberHeadConfigLib().Add(head);
        id = head->GetId();
    }
    ~LibraryHead() { GetGlobalSettings()->GetFiberHeadConfigLib().erase(id); }
};

struct FibreGroup : FibreStrip {
    std::vector<Point3d> Path(std::vector<std::pair<int, int>> xz)
    {
        std::vector<Point3d> out;
        for (auto [x, z] : xz)
            out.push_back(Point3d(OnSurface(x, z)));
        return out;
    }
    void Lay(std::vector<std::vector<Point3d>>& group, int number, int head)
    {
        std::vector<Point3d*> arrays;
        std::vector<int> counts;
        for (auto& path : group) {
            arrays.push_back(path.data());
            counts.push_back(static_cast<int>(path.size()));
        }
        panel->AddFiberGroup(arrays.data(), static_cast<int>(group.size()), counts.data(), number, head);
    }
};

double LengthOf(const std::vector<Point2d>& line)
{
    std::vector<Point2d> copy = line;
    return GeomUtil::SumLength(copy.data(), static_cast<int>(copy.size()));
}

} // namespace

TEST_F(FibreGroup, EachPieceOnThePanelBecomesAPathOfTheGroupAndItsLengthCounts)
{
    // One path up the panel, one beside it that yields nothing.
    std::vector<std::vector<Point3d>> group = {Path({{80000, 70000}, {90000, 100000}, {100000, 130000}}),
                                               Path({{200000, 70000}, {220000, 130000}})};
    Lay(group, 3, 9);
    ASSERT_EQ(panel->GetPaths().size(), 1u);
    ASSERT_EQ(panel->GetPieces().size(), 1u);
    const auto& stored = *panel->GetPaths()[0];
    EXPECT_EQ(stored.group, 3);
    EXPECT_EQ(stored.headConfig, 9);
    EXPECT_EQ(stored.tapeStyle, -1);
    EXPECT_TRUE(testsupport::SamePath(stored.points, panel->GetPieces()[0]->points, 1e-9));
    const double first = LengthOf(stored.points);
    EXPECT_NEAR(panel->GetTotalFibreLength(), first, 1e-6);
    EXPECT_FALSE(panel->GetPathsTrimmedByTurns());

    // A second group rebuilds the pieces, adds its paths and its length.
    std::vector<std::vector<Point3d>> second = {Path({{120000, 70000}, {110000, 130000}})};
    Lay(second, 4, 9);
    ASSERT_EQ(panel->GetPaths().size(), 2u);
    ASSERT_EQ(panel->GetPieces().size(), 1u);
    EXPECT_NEAR(panel->GetTotalFibreLength(), first + LengthOf(panel->GetPaths()[1]->points), 1e-6);

    // A group that misses the panel, or has no paths, leaves it as it was.
    std::vector<std::vector<Point3d>> beside = {Path({{200000, 70000}, {220000, 130000}})};
    Lay(beside, 5, 9);
    panel->AddFiberGroup(nullptr, 2, nullptr, 5, 9);
    EXPECT_EQ(panel->GetPaths().size(), 2u);
    EXPECT_TRUE(panel->GetPieces().empty());
}

TEST_F(FibreGroup, StraightLayingMachineTakesEachPieceFromEndToEndUnderTheCustomOption)
{
    struct Case {
        bool straight;
        bool custom;
        size_t points;
    } cases[] = {{true, true, 2u}, {true, false, 4u}, {false, true, 4u}};
    const bool custom = GetGlobalSettings()->IsMarrenCustom();
    for (const Case& c : cases) {
        LibraryMachine machine(c.straight);
        GetGlobalSettings()->SetMarrenCustom(c.custom);
        Fresh();
        panel->UseMachine(machine.id);
        std::vector<std::vector<Point3d>> group = {
            Path({{80000, 70000}, {90000, 90000}, {90000, 110000}, {100000, 130000}})};
        Lay(group, 1, 0);
        ASSERT_EQ(panel->GetPaths().size(), 1u);
        EXPECT_EQ(panel->GetPaths()[0]->points.size(), c.points) << c.straight << " " << c.custom;
    }
    GetGlobalSettings()->SetMarrenCustom(custom);
}

TEST_F(FibreGroup, HeadLayingOneStringAtATimeSpreadsThePiecesOverItsStrings)
{
    LibraryHead head;
    LibraryMachine machine(false);
    machine.machine->SetMaxStrings(1);
    panel->UseMachine(machine.id);
    std::vector<std::vector<Point3d>> group = {Path({{80000, 70000}, {90000, 100000}, {100000, 130000}})};
    Lay(group, 1, head.id);
    // Without turns each string is a path of its own: the path and two beside it.
    ASSERT_EQ(panel->GetPaths().size(), 3u);
    const std::vector<Point2d>& path = panel->GetPieces()[0]->points;
    EXPECT_TRUE(testsupport::SamePath(panel->GetPaths()[0]->points, path, 1e-9));
    for (auto [index, offset] : {std::pair{1, 1000.0}, std::pair{2, 3000.0}}) {
        const std::vector<Point2d>& string = panel->GetPaths()[index]->points;
        ASSERT_EQ(string.size(), path.size());
        EXPECT_NEAR((string[1] - path[1]).norm(), offset, 1.0) << index;
    }
}

TEST_F(FibreGroup, TurningHeadLaysOneRunPerStringMaterialOutToTheGroupsAllowance)
{
    LibraryHead head;
    LibraryMachine machine(false);
    machine.machine->SetMaxStrings(1);
    machine.machine->SetUseTurn(true);
    machine.machine->SetTopAllowance(3000);
    machine.machine->SetBottomAllowance(2000);
    machine.machine->SetSideAllowance(1000);
    panel->UseMachine(machine.id);
    auto topCut = [&] {
        int n = 0;
        Point2d* line = panel->GetCutPoints(2, n);
        return std::vector<Point2d>(line, line + n);
    };
    const std::vector<Point2d> top = topCut();
    std::vector<std::vector<Point3d>> group = {Path({{80000, 40000}, {80000, 100000}, {80000, 160000}}),
                                               Path({{110000, 160000}, {110000, 100000}, {110000, 40000}})};
    Lay(group, 2, head.id);
    ASSERT_EQ(panel->GetPaths().size(), 2u);
    EXPECT_EQ(panel->GetPaths()[0]->group, 2);
    EXPECT_EQ(panel->GetPaths()[1]->group, 52);
    EXPECT_TRUE(panel->GetPathsTrimmedByTurns());
    // Group 2 adds 400 to each distance.
    EXPECT_EQ(panel->TopAllowance(), 3400);
    EXPECT_EQ(panel->BottomAllowance(), 2400);
    EXPECT_EQ(panel->SideAllowance(), 1400);
    // Two strings of the first material on each of two pieces make one longer run than
    // the single string of the second; the cut lines are as they were.
    EXPECT_GT(panel->GetPaths()[0]->points.size(), panel->GetPaths()[1]->points.size());
    EXPECT_TRUE(testsupport::SamePath(topCut(), top, 1e-9));
}

TEST_F(FibreGroup, OlderLayoutPanelHandsTheGroupToItsFibrePanelOnly)
{
    std::vector<Point3d> path = Path({{80000, 70000}, {120000, 130000}});
    Point3d* paths[] = {path.data()};
    int counts[] = {2};
    CSailPanel holder;
    holder.DrawFiberGroup(paths, 1, counts, 1, 0); // nothing handed in yet
    Fibre* fibre = panel.release();
    holder.SetDeveloped(fibre);
    holder.DrawFiberGroup(paths, 1, counts, 6, 2);
    ASSERT_EQ(fibre->GetPaths().size(), 1u);
    EXPECT_EQ(fibre->GetPaths()[0]->group, 6);
    EXPECT_EQ(fibre->GetPaths()[0]->headConfig, 2);

    // A radial panel handed in takes no group, and nothing complains.
    CSailPanel radial;
    radial.SetDeveloped(new RadialPanel2d());
    radial.DrawFiberGroup(paths, 1, counts, 1, 0);
}

TEST_F(FibreGroup, ZoneHandsTheGroupToEachOfItsCrossFibrePanels)
{
    std::vector<Point3d> path = Path({{80000, 70000}, {120000, 130000}});
    Point3d* paths[] = {path.data()};
    int counts[] = {2};
    CSailZoneContents contents;
    contents.DrawFiberGroup(paths, 1, counts, 1, 0); // not fibre-developed: nothing
    Fibre* first = panel.release();
    Fresh();
    Fibre* second = panel.release();
    contents.SetDeveloped(first);
    contents.PushDeveloped(new RadialPanel2d());
    contents.PushDeveloped(second);
    contents.DrawFiberGroup(paths, 1, counts, 8, 3);
    for (Fibre* fibre : {first, second}) {
        ASSERT_EQ(fibre->GetPaths().size(), 1u);
        EXPECT_EQ(fibre->GetPaths()[0]->group, 8);
        EXPECT_EQ(fibre->GetPaths()[0]->headConfig, 3);
    }
}

TEST(FibreStrings, OffsetsFollowTheMachinesOriginPosition)
{
    const int spacings[] = {10, 20};
    struct Case {
        int origin;
        std::vector<int> offsets;
    } cases[] = {{0, {0, 10, 30}}, {1, {-15, -5, 15}}, {2, {0, -20, -30}}, {3, {}}};
    for (const Case& c : cases)
        EXPECT_EQ(fibrestrings::Offsets(c.origin, spacings, 3), c.offsets) << c.origin;
    // An odd span halves toward zero.
    const int odd[] = {5};
    EXPECT_EQ(fibrestrings::Offsets(1, odd, 2), (std::vector<int>{-2, 3}));
}

TEST(FibreStrings, StringsGoToTheListOfTheirMaterial)
{
    const std::vector<int> materials = {7, 4, 7};
    const std::vector<int> types = {7, 4};
    EXPECT_EQ(fibrestrings::MaterialPosition(types, materials, 0), 0);
    EXPECT_EQ(fibrestrings::MaterialPosition(types, materials, 1), 1);
    EXPECT_EQ(fibrestrings::MaterialPosition(types, materials, 2), 0);
    EXPECT_EQ(fibrestrings::MaterialPosition({4}, materials, 0), 0);
}
