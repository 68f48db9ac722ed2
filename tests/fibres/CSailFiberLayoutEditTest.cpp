// The fibre layout edited through the editor's pick points (bundle handles, edge points
// along linked groups, guide paths, measure ends that measure again), and drawn.
#include "fibres/CSailFiberLayout.h"

#include "fibres/CFiberDistMeasure.h"
#include "fibres/CSailFiberBundle.h"
#include "fibres/library/CFiberDensityMeasure.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "fibres/library/CFiberMachine.h"
#include "geometry/fiberSelectPoint.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryTemplate.h"
#include "support/FiberGroups.h"
#include "support/GlFixture.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <memory>

namespace fiberLayoutEdit_test {

using testsupport::TestMold;
using B = CSailFiberBundle;

// With 100000 model units to the metre, the foot is 10 m and the luff 20 m, so a group placed at
// 0.3 of the luff has its lowest path at z 600000, the height the density test drags to.
constexpr double kEditFoot = 1000000.0;
constexpr double kEditLuff = 2000000.0;

// Stands in for a pick made on the drawn layout. The tests use kind 0 for a group, 1 for a density
// measure and 2 for a distance measure, and handle 0 or 1 for a measure's P1 or P2 end. The screen
// point stays (0, 0) unless the test sets it.
fiberSelectPoint Pick(int kind, int item, int handle = 0, Point3i at = Point3i(0, 0, 0))
{
    return fiberSelectPoint(Point2i(0, 0), at, 5, handle, item, static_cast<fiberSelType_t>(kind));
}

// A layout of groups between level outlines, each 10 % of the luff above the last,
// laid by a three-string head of one yarn and a centred machine that the libraries hold.
struct EditLayout {
    // Declared before the layout so that it is destroyed after it, since the layout holds a
    // pointer to the mold.
    TestMold mold{kEditFoot, kEditLuff, 200000.0};
    CSailFiberLayout layout;
    FiberMaterial* yarn = new FiberMaterial(CString("LayoutEdit yarn"), 1.0, 1.0, 0.3, 1400.0, 500.0);
    CFiberHeadConfig* head = new CFiberHeadConfig;
    CFiberMachine* machine = new CFiberMachine;

    explicit EditLayout(int groups)
    {
        // The yarn joins its library before its id goes into the head's material list, and the
        // head before its id goes to the groups, so the ids passed on are the ones the entries are
        // held under.
        GetGlobalSettings()->GetFiberMaterialLib().Add(yarn);
        head->SetName("LayoutEdit head");
        head->SetNumStrings(3);
        // Three strings have two gaps of 2000 units (20 mm), a band 40 mm wide.
        head->SetSpacing(2000, 0);
        head->SetSpacing(2000, 1);
        head->SetMaterials({yarn->GetId(), yarn->GetId(), yarn->GetId()});
        GetGlobalSettings()->GetFiberHeadConfigLib().Add(head);
        machine->SetName("LayoutEdit machine");
        machine->SetOriginPosition(CFiberMachine::ORIGIN_MIDDLE);
        GetGlobalSettings()->GetFiberMachineLib().Add(machine);
        layout.SetMold(&mold);
        layout.SetSystem(machine->GetId());
        for (int i = 0; i < groups; ++i) {
            CSailFiberBundle* b = testsupport::LevelGroup(&mold, 0.3 + 0.1 * i, head->GetId());
            layout.AddNewBundle(b);
        }
    }
    // The libraries are global, so entries left behind would reach later tests of the same
    // process. They leave in the reverse of the order they joined, the users before what they name
    // by id.
    ~EditLayout()
    {
        GetGlobalSettings()->GetFiberMachineLib().erase(machine->GetId());
        GetGlobalSettings()->GetFiberHeadConfigLib().erase(head->GetId());
        GetGlobalSettings()->GetFiberMaterialLib().erase(yarn->GetId());
    }
    // A copy would erase the same library ids a second time, and its layout would still point at
    // the first one's mold.
    EditLayout(const EditLayout&) = delete;
    EditLayout& operator=(const EditLayout&) = delete;

    // The index must lie within the list: GetFiberAt gives null beyond it and the result is
    // dereferenced unchecked.
    bool HasEdgePoints(int i) const { return layout.GetFiberAt(i)->get_has_multiseg_edgepoints(); }
};

// Group 2 stays out of the chain as the control. The points are added through group 0 and removed
// through group 1, so the edit has to travel both ways along the link.
TEST(CSailFiberLayoutEditTest, EdgePointsSpreadAlongTheLinkedChainOnly)
{
    EditLayout three(3);
    const int chain[] = {0, 1};
    three.layout.CreateLinks(chain, 2);
    fiberSelectPoint first = Pick(0, 0);
    three.layout.AddEdgePoint(&first);
    EXPECT_TRUE(three.HasEdgePoints(0));
    EXPECT_TRUE(three.HasEdgePoints(1));
    EXPECT_FALSE(three.HasEdgePoints(2));

    fiberSelectPoint second = Pick(0, 1);
    three.layout.DeleteEdgePoint(&second);
    EXPECT_FALSE(three.HasEdgePoints(0));
    EXPECT_FALSE(three.HasEdgePoints(1));
}

// A group that was not edited has an empty edge point list. Adding a guide path gives three
// chains, the two edges with the guide between them.
TEST(CSailFiberLayoutEditTest, GuidePathsComeAndGoThroughPicks)
{
    EditLayout one(1);
    B* b = one.layout.GetFiberAt(0);
    fiberSelectPoint pick = Pick(0, 0);
    one.layout.AddMidPath(&pick);
    ASSERT_EQ(b->GetEdgePoints().size(), 3u);
    // Handle 5 lies in the second chain of four handles per segment: the guide path.
    fiberSelectPoint guide = Pick(0, 0, 5);
    // With one segment per chain, handles 0 to 3 belong to the first edge and 4 to 7 to the guide,
    // so 5 / 4 = 1 picks the middle chain.
    one.layout.DeleteMidPath(&guide);
    // The two edge chains stay behind; the list does not go back to empty.
    EXPECT_EQ(b->GetEdgePoints().size(), 2u);
}

TEST(CSailFiberLayoutEditTest, PicksOfOtherKindsOrOutsideTheirListsChangeNothing)
{
    EditLayout two(2);
    two.layout.AddDistanceMeasure();
    const Point3i end = two.layout.GetDistanceMeasureAt(0)->GetP2();
    // Items 2 and -1 lie outside the two groups, kind 1 has no measure to find, kind 3 is none of
    // the kinds used elsewhere here, and kind 2 has one measure, so item 0 exists and item 1 does
    // not.
    for (const fiberSelectPoint& p : {Pick(0, 2), Pick(0, -1), Pick(1, 0), Pick(2, 0), Pick(3, 0), Pick(2, 1)}) {
        fiberSelectPoint pick = p;
        two.layout.AddEdgePoint(&pick);
        two.layout.AddMidPath(&pick);
        two.layout.DeleteMidPath(&pick);
        two.layout.MoveFiber(&pick, Point2i(10, 10));
        two.layout.UpdateFiber(&pick, Point2i(10, 10));
        EXPECT_FALSE(two.HasEdgePoints(0) || two.HasEdgePoints(1)) << p.selType << " " << p.ownerId;
        EXPECT_TRUE(two.layout.GetFiberAt(0)->GetEdgePoints().empty());
    }
    EXPECT_EQ(two.layout.GetDistanceMeasureAt(0)->GetP2(), end);
    // A null pick must be accepted; the test passes here by not crashing.
    two.layout.UpdateFiber(nullptr, Point2i(0, 0));
    two.layout.AddEdgePoint(nullptr);
}

TEST(CSailFiberLayoutEditTest, ADraggedDensityEndMeasuresTheGroupsAgain)
{
    EditLayout one(1);
    one.layout.AddDensityMeasure();
    one.layout.AddDistanceMeasure();
    CFiberDensityMeasure* density = one.layout.GetDensityMeasureAt(0);
    // A vertical measure above the group's paths (z 600000 to 700000) crosses none.
    density->SetP1(Point3i(300000, 0, 1000000));
    density->SetP2(Point3i(300000, 0, 1200000));
    one.layout.UpdateMeasures();
    // The later check for a density above zero shows an effect of the drag only if the measure
    // starts at zero.
    ASSERT_EQ(density->GetDensity(), 0.0);

    // A front view looking along -y: window x = model x / 10000, window y = z / 5000.
    double modelview[16] = {1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    // For the end at x 300000, z 1000000 the matrices give -0.7 and 0, and the 200 by 400 viewport
    // turns these into 0.3 * 100 = 30 and 1 * 200 = 200, the screen point set on the pick below.
    double projection[16] = {1e-6, 0, 0, 0, 0, 1e-6, 0, 0, 0, 0, -1e-7, 0, -1, -1, 0, 1};
    int viewport[4] = {0, 0, 200, 400};
    one.layout.SetGLMatrices(modelview, projection, viewport);
    // The fixture sets the machine on the layout alone, so the group must have received it from
    // there.
    EXPECT_EQ(one.layout.GetFiberAt(0)->GetSystem(), one.machine->GetId());

    fiberSelectPoint end = Pick(1, 0, 0, density->GetP1());
    end.screenPoint = Point2i(30, 200);
    // Onto the lowest path: the measure's end now lies within the band its head lays.
    one.layout.UpdateFiber(&end, Point2i(30, 120));
    // Window (30, 120) goes back to x 30 * 10000 and z 120 * 5000.
    EXPECT_EQ(density->GetP1(), Point3i(300000, 0, 600000));
    // UpdateMeasures is not called after the drag, so UpdateFiber itself must have measured again.
    EXPECT_GT(density->GetDensity(), 0.0);

    CFiberDistMeasure* distance = one.layout.GetDistanceMeasureAt(0);
    fiberSelectPoint far = Pick(2, 0, 1, distance->GetP2());
    one.layout.UpdateFiber(&far, Point2i(50, 0));
    EXPECT_EQ(distance->GetP2(), Point3i(500000, 0, 0));
}

// GoogleTest does not allow TEST and TEST_F under one suite name, so the drawing test needs a
// suite of its own.
class FiberLayoutEditGlTest : public GlTest {};

TEST_F(FiberLayoutEditGlTest, ShownGroupsAlwaysAndMeasuresOnlyOffTheSailOnlyView)
{
    EditLayout two(2);
    // Lines are told apart by colour alone: red for the shown group, blue for the hidden one. The
    // two measure colours from the settings must differ from these and from each other.
    two.layout.GetFiberAt(0)->SetGroupCol(colourRef(1.0f, 0.0f, 0.0f));
    two.layout.GetFiberAt(1)->SetGroupCol(colourRef(0.0f, 0.0f, 1.0f));
    two.layout.GetFiberAt(1)->SetShow(false);
    two.layout.AddDensityMeasure();
    two.layout.AddDistanceMeasure();
    const colourRef dpi = GetGlobalSettings()->GetFiberDPIColor();
    const colourRef dist = GetGlobalSettings()->GetFiberDISTColor();

    std::list<fiberSelectPoint*> picks;
    const auto all = DrawnLineSegments([&] { two.layout.DrawGL(&picks, false, false); });
    EXPECT_GT(all.count(Rgb{1.0f, 0.0f, 0.0f}), 0u);
    EXPECT_EQ(all.count(Rgb{0.0f, 0.0f, 1.0f}), 0u);
    EXPECT_EQ(all.count(Rgb{dpi.r, dpi.g, dpi.b}), 1u);
    EXPECT_EQ(all.count(Rgb{dist.r, dist.g, dist.b}), 1u);
    EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));

    const auto onSail = DrawnLineSegments([&] { two.layout.DrawGL(&picks, true, false); });
    EXPECT_GT(onSail.count(Rgb{1.0f, 0.0f, 0.0f}), 0u);
    EXPECT_EQ(onSail.count(Rgb{dpi.r, dpi.g, dpi.b}), 0u);
    EXPECT_EQ(onSail.count(Rgb{dist.r, dist.g, dist.b}), 0u);
    // Neither draw may add picks while its last argument is false, although both are given the
    // list.
    EXPECT_TRUE(picks.empty());
}

} // namespace fiberLayoutEdit_test
