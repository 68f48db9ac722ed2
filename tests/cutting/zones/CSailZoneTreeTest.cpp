// The zone tree's operations: splits, insertion and deletion, copies, navigation,
// selection, labels and the halves of a symmetric spinnaker.
#include "cutting/zones/CSailZone.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "geometry/ModelRounding.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

// Exercises the zone tree's structure: splitting, inserting, deleting, copying, labelling, pairing
// and replaying zones. Zones are joined by their cuts, where a zone's top cut has the same ends as
// the next one's bottom cut, and most tests check that chain after an operation. Bands carry their
// positions in the left and right ends of a cut, columns in its top and bottom ends. Trees are
// built either by the split methods, which also record their arguments for a later replay, or by
// the helpers here, which add zones directly. A sail is attached only where positions depend on
// its shape.
struct TreeCut {
    double top, bottom, left, right;
};

// Returns the four ends by value, so a caller can keep them as the lower neighbour's cut while it
// moves on to the next zone.
TreeCut TreeEnds(CSailCut& c) { return {c.GetTop(), c.GetBottom(), c.GetLeft(), c.GetRight()}; }

// The (luff, leech) or (bottom, top) ends of each sub-zone's top cut.
std::vector<double> TopLefts(CSailZone& zone)
{
    // Only the left end is collected. It tells bands apart, but is 0 for every zone that
    // AddColumns makes.
    std::vector<double> v;
    for (CSailZone* z : zone.GetZoneList())
        v.push_back(z->GetTopCut().GetLeft());
    return v;
}

// Reads the numbers in list order, so a comparison with 0, 1, 2 checks both the numbering and the
// order.
std::vector<int> Numbers(CSailZone& zone)
{
    std::vector<int> v;
    for (CSailZone* z : zone.GetZoneList())
        v.push_back(z->GetZoneNum());
    return v;
}

using zonebands::PatternedSail;

// A horizontal zone split into bands at the given luff positions (leech ends equal).
void AddBands(CSailZone& parent, const std::vector<double>& cuts)
{
    // Each neighbouring pair of positions makes one zone, so {0, 0.3, 0.6, 1} gives 0-0.3, 0.3-0.6
    // and 0.6-1. Writing i + 1 on the left keeps an empty list from wrapping around in size() - 1.
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
        parent.AddZone(Point2d(0.0, cuts[i]), Point2d(0.0, cuts[i]), Point2d(0.0, cuts[i + 1]),
                       Point2d(0.0, cuts[i + 1]));
}

// The counterpart of AddBands: the position goes into the first coordinate of both points, which
// is the cut's top and bottom end, and left and right stay 0. Zones are appended after those the
// parent already has.
void AddColumns(CSailZone& parent, const std::vector<double>& cuts)
{
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
        parent.AddZone(Point2d(cuts[i], 0.0), Point2d(cuts[i], 0.0), Point2d(cuts[i + 1], 0.0),
                       Point2d(cuts[i + 1], 0.0));
}

TEST(CSailZoneTreeTest, EveryZoneIsItsContentsParent)
{
    // Made directly, by a split, or by insertion: the zone's own contents answer for it.
    CSailZone root;
    EXPECT_EQ(root.GetZoneData().GetParentZone(), &root);
    // No sail is attached, and the split still makes both of its zones.
    root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0);
    ASSERT_EQ(root.GetZoneCount(), 2);
    for (int i = 0; i < root.GetZoneCount(); ++i)
        EXPECT_EQ(root.GetSubZone(i)->GetZoneData().GetParentZone(), root.GetSubZone(i)) << i;
}

TEST(CSailZoneTreeTest, VerticalSplitStepsAcrossTheZoneAndEndsAtItsFarEdge)
{
    struct Case {
        int count;
        double firstWidth;
        std::vector<double> cuts; // right cut of each sub-zone
    };
    // The step is 1 / count even when a first width is given; what remains is not shared out
    // evenly. For 3 zones from 0.2 the second cut is 0.2 + 0.333 = 0.533, not 0.6, and the last
    // zone takes the rest up to 1.
    const Case cases[] = {
        {4, 0.0, {0.25, 0.5, 0.75, 1.0}},
        // The first width places the first cut; the rest step evenly, the last at 1.
        {3, 0.2, {0.2, 0.2 + 1.0 / 3.0, 1.0}},
        {2, 0.3, {0.3, 1.0}},
        // A first width of 1 or more is ignored; a negative one is kept.
        {3, 1.0, {1.0 / 3.0, 2.0 / 3.0, 1.0}},
        {2, -0.5, {-0.5, 1.0}},
        // One zone from a first width stops there: the last-zone rule needs a next zone.
        {1, 0.4, {0.4}},
        // No count below 1 makes a zone, whatever the first width.
        {0, 0.3, {}},
        {-2, 0.0, {}},
        {-1, 0.5, {}},
        // Nor does a count past any sail's zones, as a damaged layout script may hold.
        {1001, 0.0, {}},
    };
    for (const Case& c : cases) {
        // A fresh zone for each case, because a split on a zone that already has sub-zones does
        // nothing.
        CSailZone zone;
        zone.SplitVerticalCount(c.count, c.firstWidth, PanelEnums::CUT_MITRE, 30.0);
        ASSERT_EQ(zone.GetZoneCount(), static_cast<int>(c.cuts.size())) << c.count << " " << c.firstWidth;
        // Carries the previous zone's far cut. The positions are compared with a tolerance, as
        // they come from sums of thirds, but the shared cut must match exactly or neighbouring
        // zones would no longer join.
        double left = 0.0;
        for (int i = 0; i < zone.GetZoneCount(); ++i) {
            CSailZone* z = zone.GetSubZone(i);
            EXPECT_EQ(z->GetParent(), &zone);
            EXPECT_EQ(z->GetZoneNum(), i);
            EXPECT_NEAR(z->GetTopCut().GetTop(), c.cuts[static_cast<size_t>(i)], 1e-12) << c.count << " " << i;
            EXPECT_EQ(z->GetTopCut().GetTop(), z->GetTopCut().GetBottom());
            EXPECT_EQ(z->GetBottomCut().GetTop(), left) << c.count << " " << i;
            EXPECT_EQ(z->GetTopCut().GetLeft(), 0.0);
            EXPECT_FALSE(z->GetIsHorizontalZone());
            // The cases ask for the mitre style, yet a vertical split marks no zone as a mitre.
            EXPECT_FALSE(z->IsMitre());
            left = z->GetTopCut().GetTop();
        }
    }
}

TEST(CSailZoneTreeTest, HorizontalSplitFindsEachLeechEndByTheCutStyle)
{
    PatternedSail s(SailKind::Main);
    CBasicSail& sail = *s.sail;
    // The luff positions of the two inner cuts: the first width, then one step of 1 / 3 further,
    // by the same rule as in a vertical split.
    const double l1 = 0.2, l2 = 0.2 + 1.0 / 3.0;
    struct Case {
        PanelEnums::EnumCutStyle_t style;
        double angle;
        double leech1, leech2;
    };
    // The expected leech ends follow one pattern: the sail finds the leech position for the luff
    // position in the given style, the result is divided by 100, and ToLeechPos converts it.
    // Parallel to the water, the luff position itself goes straight into ToLeechPos.
    const Case cases[] = {
        {PanelEnums::CUT_90_TO_LEECH, 0.0, sail.ToLeechPos(sail.GetLeechPosOrthog(l1) / 100.0),
         sail.ToLeechPos(sail.GetLeechPosOrthog(l2) / 100.0)},
        {PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0, sail.ToLeechPos(sail.GetLeechPosFootParalell(l1) / 100.0),
         sail.ToLeechPos(sail.GetLeechPosFootParalell(l2) / 100.0)},
        {PanelEnums::CUT_PARALLEL_TO_WATER, 0.0, sail.ToLeechPos(l1), sail.ToLeechPos(l2)},
        {PanelEnums::CUT_ANGLE_TO_LEECH, 80.0, sail.ToLeechPos(sail.GetLeechPosAngle(l1, 80.0) / 100.0),
         sail.ToLeechPos(sail.GetLeechPosAngle(l2, 80.0) / 100.0)},
        {PanelEnums::CUT_PARALLEL_TO_HEAD, 0.0, sail.ToLeechPos(sail.GetLeechPosHeadParallel(l1) / 100.0),
         sail.ToLeechPos(sail.GetLeechPosHeadParallel(l2) / 100.0)},
        // Cuts aligned to the battens keep the default cut's leech end below the head.
        {PanelEnums::CUT_ALIGNED_TO_BATTENS, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        // The pattern is shared by all cases, and a root that still had sub-zones would ignore the
        // next split.
        s.root.DeleteAll();
        s.root.SplitHorizontalCount(3, 0.2, c.style, c.angle);
        ASSERT_EQ(s.root.GetZoneCount(), 3) << c.style;
        if (c.style != PanelEnums::CUT_ALIGNED_TO_BATTENS) {
            // If both cuts met the leech at the same place, a split that used one position for
            // every step would pass unnoticed.
            EXPECT_NE(c.leech1, c.leech2) << "the positions must tell the steps apart";
        }
        // The last zone ends at 1 on both sides whatever the style, so even the cuts aligned to
        // battens close at the head.
        const TreeCut expected[] = {{0, 0, l1, c.leech1}, {0, 0, l2, c.leech2}, {0, 0, 1.0, 1.0}};
        // The lowest zone starts at the foot with all ends 0; after that each zone's bottom is
        // held against the top of the one below.
        TreeCut below{0, 0, 0, 0};
        for (int i = 0; i < 3; ++i) {
            CSailZone& z = *s.root.GetSubZone(i);
            const TreeCut bottom = TreeEnds(z.GetBottomCut());
            const TreeCut top = TreeEnds(z.GetTopCut());
            EXPECT_EQ(bottom.left, below.left);
            EXPECT_EQ(bottom.right, below.right);
            EXPECT_NEAR(top.left, expected[i].left, 1e-12) << c.style << " " << i;
            EXPECT_NEAR(top.right, expected[i].right, 1e-12) << c.style << " " << i;
            EXPECT_EQ(top.top, 0.0);
            EXPECT_EQ(z.GetSail(), s.sail.get());
            EXPECT_EQ(z.GetZoneNum(), i);
            EXPECT_FALSE(z.IsMitre());
            EXPECT_TRUE(z.GetIsHorizontalZone());
            below = top;
        }
    }
}

TEST(CSailZoneTreeTest, SplitsLeaveAZoneWithSubZonesAlone)
{
    CSailZone zone;
    zone.SplitVerticalCount(2, 0.0, PanelEnums::CUT_90_TO_LEECH, 0.0);
    zone.GetSubZone(0)->SplitVerticalCount(2, 0.0, PanelEnums::CUT_90_TO_LEECH, 0.0);
    // Both later splits ask for five zones, so either one taking effect would show in the count of
    // two. The sub-zone's own division has to survive them as well.
    zone.SplitVerticalCount(5, 0.0, PanelEnums::CUT_90_TO_LEECH, 0.0);
    zone.SplitHorizontalCount(5, 0.0, PanelEnums::CUT_PARALLEL_TO_WATER, 0.0);
    ASSERT_EQ(zone.GetZoneCount(), 2);
    EXPECT_EQ(zone.GetSubZone(0)->GetZoneCount(), 2);
    EXPECT_EQ(zone.GetSubZone(1)->GetTopCut().GetTop(), 1.0);
}

TEST(CSailZoneTreeTest, MitreSplitCutsFromTheClewAlongTheBisectorOfFootAndLeech)
{
    PatternedSail s(SailKind::Main);
    s.root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_MITRE, 0.0);
    ASSERT_EQ(s.root.GetZoneCount(), 2);
    CSailZone& lower = *s.root.GetSubZone(0);
    CSailZone& upper = *s.root.GetSubZone(1);
    EXPECT_TRUE(lower.IsMitre());
    EXPECT_TRUE(upper.IsMitre());
    const double luff = lower.GetTopCut().GetLeft();
    // A right end of 0 puts the cut's leech end at the bottom of the leech, which is the clew.
    EXPECT_EQ(lower.GetTopCut().GetRight(), 0.0);
    // The luff end is computed from the sail's shape. Keeping it away from 0 and 1 makes sure the
    // cut really crosses the sail before its direction is measured.
    ASSERT_GT(luff, 0.05);
    ASSERT_LT(luff, 0.95);
    EXPECT_EQ(upper.GetTopCut().GetLeft(), 1.0);
    EXPECT_EQ(upper.GetTopCut().GetRight(), 1.0);

    // The cut's luff end sits on the line from the clew that halves the angle between
    // the foot and the leech, in plan on the x-z plane.
    int nb = 0, nr = 0, nl = 0;
    Point3i* foot = s.root.GetBottomEdge(nb);
    Point3i* leech = s.root.GetRightEdge(nr);
    Point3i* luffEdge = s.root.GetLeftEdge(nl);
    ASSERT_TRUE(nb > 1 && nr > 1 && nl > 1);
    // The bottom edge runs from luff to leech, so its last point is the clew.
    const Point3i clew = foot[nb - 1];
    // Turns the luff fraction into a length, then walks up the luff's segments, taking off each
    // full one until the rest falls inside a segment. With segments of 100 and a length of 250, it
    // stops halfway along the third.
    double along = luff * s.root.GetLeftLength();
    // Stands if rounding leaves a little length over after the last segment.
    Point3i onLuff = luffEdge[nl - 1];
    for (int i = 1; i < nl; ++i) {
        const double seg = luffEdge[i - 1].distanceBetweenTwoPoints(luffEdge[i]);
        if (along <= seg) {
            const double t = along / seg;
            // Interpolates within the segment. The depth is set to 0 because only x and z enter
            // the angles below.
            onLuff = Point3i(static_cast<int>(luffEdge[i - 1].x + t * (luffEdge[i].x - luffEdge[i - 1].x)),
                             0, static_cast<int>(luffEdge[i - 1].z + t * (luffEdge[i].z - luffEdge[i - 1].z)));
            break;
        }
        along -= seg;
    }
    auto planAngle = [](Point3i a) { return std::atan2(static_cast<double>(a.z), static_cast<double>(a.x)); };
    const double toFoot = planAngle(foot[0] - clew);
    const double toHead = planAngle(leech[nr - 1] - clew);
    const double toCut = planAngle(onLuff - clew);
    // Wraps a difference of angles into half a turn either way. From 170 to -170 degrees the plain
    // difference is -340, while the turn meant is 20; without the wrap, directions on either side
    // of the negative x axis would compare wrongly.
    auto turn = [](double from, double to) { return std::remainder(to - from, 2.0 * modelunits::kFullPi); };
    // Equal signed turns from leech to cut and from cut to foot mean that the cut halves the
    // angle. The tolerance of 0.02 radians, a little over one degree, leaves room for edges made
    // of segments and whole coordinates.
    EXPECT_NEAR(turn(toHead, toCut), turn(toCut, toFoot), 0.02);
    // Rules out the empty solution in which all three directions coincide and both turns are 0.
    EXPECT_GT(std::abs(turn(toHead, toCut)), 0.1);
}

TEST(CSailZoneTreeTest, MitreBelowTheRootKeepsTheStepsLuffEnd)
{
    PatternedSail s(SailKind::Main);
    // One band over the whole height has the root's own extent, so a different result below comes
    // from the zone's level in the tree and not from its shape.
    AddBands(s.root, {0.0, 1.0});
    CSailZone& band = *s.root.GetSubZone(0);
    band.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_MITRE, 0.0);
    ASSERT_EQ(band.GetZoneCount(), 2);
    // Two zones step by 0.5, and below the root that step is kept as the luff end instead of being
    // moved to the bisector. The leech end still goes to 0 and the zones are still marked as
    // mitres.
    EXPECT_EQ(band.GetSubZone(0)->GetTopCut().GetLeft(), 0.5);
    EXPECT_EQ(band.GetSubZone(0)->GetTopCut().GetRight(), 0.0);
    EXPECT_TRUE(band.GetSubZone(0)->IsMitre());
}

TEST(CSailZoneTreeTest, InsertionHalvesAZoneAndRenumbersTheList)
{
    struct Case {
        int index;
        bool above;
        std::vector<double> tops; // luff end of each sub-zone's top cut afterwards
    };
    // The parent holds 0-0.5 and 0.5-1 on the luff. Halving the first puts a cut at 0.25, halving
    // the second one at 0.75. Naming zone 0 with above set therefore gives the same tops as naming
    // zone 1 without it.
    const Case cases[] = {
        {0, false, {0.25, 0.5, 1.0}},
        {1, false, {0.5, 0.75, 1.0}},
        // Above halves the zone above the one named.
        {0, true, {0.5, 0.75, 1.0}},
        // Nothing above the last zone, nothing past the list; the numbers are set anyway.
        {1, true, {0.5, 1.0}},
        {2, false, {0.5, 1.0}},
        {-1, false, {0.5, 1.0}},
    };
    for (const Case& c : cases) {
        CSailZone parent;
        parent.AddZone(Point2d(0, 0), Point2d(0, 0), Point2d(0, 0.5), Point2d(0, 0.6));
        parent.AddZone(Point2d(0, 0.5), Point2d(0, 0.6), Point2d(0, 1), Point2d(0, 1));
        // A number that no zone should keep, so it shows whether the whole list was renumbered,
        // also when nothing was inserted.
        for (CSailZone* z : parent.GetZoneList())
            z->SetZoneNum(7);
        parent.InsertZone(c.index, c.above);
        EXPECT_EQ(TopLefts(parent), c.tops) << c.index << c.above;
        std::vector<int> expectedNumbers;
        for (size_t i = 0; i < c.tops.size(); ++i)
            expectedNumbers.push_back(static_cast<int>(i));
        EXPECT_EQ(Numbers(parent), expectedNumbers) << c.index << c.above;
        // The list stays closed: each zone starts where the one below it ends.
        for (int i = 1; i < parent.GetZoneCount(); ++i) {
            // Both ends of each shared cut are compared, since the luff and leech ends differ here
            // and are halved separately.
            Point2d a, b, c2, d;
            parent.GetSubZone(i - 1)->GetTopCut(a, b);
            parent.GetSubZone(i)->GetBottomCut(c2, d);
            EXPECT_EQ(a, c2);
            EXPECT_EQ(b, d);
        }
    }
}

TEST(CSailZoneTreeTest, InsertionMidpointsBothEndsAndStraightensTheMovedCut)
{
    CSailZone parent;
    parent.AddZone(Point2d(0, 0), Point2d(0, 0), Point2d(0, 0.5), Point2d(0, 0.6));
    parent.AddZone(Point2d(0, 0.5), Point2d(0, 0.6), Point2d(0, 1), Point2d(0, 1));
    parent.GetSubZone(0)->GetTopCut().SetUserCurved(true);
    parent.GetSubZone(0)->GetTopCut().SetDepth(300.0);
    // Cleared so that the dirty flag found after the insertion can only come from the insertion.
    parent.GetSubZone(0)->ClearDirty();
    parent.InsertZone(0, false);
    ASSERT_EQ(parent.GetZoneCount(), 3);
    CSailZone& halved = *parent.GetSubZone(0);
    CSailZone& added = *parent.GetSubZone(1);
    // The leech ran from 0 to 0.6, so its midpoint is 0.3. The existing zone keeps the lower half
    // and the new one is put after it with the upper half.
    EXPECT_EQ(halved.GetTopCut().GetBottomRight(), Point2d(0, 0.3));
    EXPECT_FALSE(halved.GetTopCut().IsUserCurved());
    EXPECT_TRUE(halved.GetFiberPanelsDirty());
    EXPECT_EQ(added.GetBottomCut().GetBottomRight(), Point2d(0, 0.3));
    EXPECT_EQ(added.GetTopCut().GetBottomRight(), Point2d(0, 0.6));
    EXPECT_EQ(added.GetParent(), &parent);
    // The new zone takes the ends of the cut it shares, not its curve.
    EXPECT_FALSE(added.GetTopCut().IsUserCurved());

    parent.GetSubZone(2)->GetBottomCut().SetUserCurved(true);
    // Above works the other way round: the zone at index 2 keeps its upper half and moves on to
    // index 3, with the new zone below it. Its bottom cut moves from (0.5, 0.6) to the midpoints
    // with 1, which are 0.75 on the luff and 0.8 on the leech.
    parent.InsertZone(1, true);
    ASSERT_EQ(parent.GetZoneCount(), 4);
    EXPECT_EQ(parent.GetSubZone(2)->GetBottomCut().GetBottomRight(), Point2d(0, 0.6));
    EXPECT_EQ(parent.GetSubZone(3)->GetBottomCut().GetBottomRight(), Point2d(0, 0.8));
    EXPECT_EQ(parent.GetSubZone(3)->GetBottomCut().GetTopLeft(), Point2d(0, 0.75));
    EXPECT_FALSE(parent.GetSubZone(3)->GetBottomCut().IsUserCurved());
}

TEST(CSailZoneTreeTest, DeletionGrowsANeighbourOverTheZoneExceptAtTheTop)
{
    struct Case {
        int index;
        std::vector<double> bottoms, tops;
    };
    // All cases start from 0-0.3, 0.3-0.6 and 0.6-1. Deleting the middle one leaves 0-0.3 and
    // 0.3-1, while an index past the list changes nothing.
    const Case cases[] = {
        // The first zone grows over the second.
        {0, {0.0, 0.6}, {0.6, 1.0}},
        // A middle zone's neighbour above grows down.
        {1, {0.0, 0.3}, {0.3, 1.0}},
        // The last one goes and leaves the area above the zone below uncovered.
        {2, {0.0, 0.3}, {0.3, 0.6}},
        {3, {0.0, 0.3, 0.6}, {0.3, 0.6, 1.0}},
    };
    for (const Case& c : cases) {
        CSailZone parent;
        AddBands(parent, {0.0, 0.3, 0.6, 1.0});
        parent.DeleteZone(c.index);
        std::vector<double> bottoms, tops;
        // Bottoms and tops are gathered separately, because after deleting the last zone the final
        // top is no longer 1.
        for (CSailZone* z : parent.GetZoneList()) {
            bottoms.push_back(z->GetBottomCut().GetLeft());
            tops.push_back(z->GetTopCut().GetLeft());
        }
        EXPECT_EQ(bottoms, c.bottoms) << c.index;
        EXPECT_EQ(tops, c.tops) << c.index;
    }

    // A single zone stays: nothing would cover its area.
    CSailZone single;
    AddBands(single, {0.0, 1.0});
    single.DeleteZone(0);
    EXPECT_EQ(single.GetZoneCount(), 1);
}

TEST(CSailZoneTreeTest, CopyRebuildsTheSubtreeAndKeepsTheTargetsOwnCuts)
{
    CSailZone source;
    AddBands(source, {0.0, 0.4, 1.0});
    source.GetSubZone(0)->GetTopCut().SetUserCurved(true);
    source.GetSubZone(0)->GetTopCut().SetDepth(250.0);
    AddColumns(*source.GetSubZone(1), {0.0, 0.5, 1.0});
    source.SetNumSewingMarks(4);

    CSailCut bottom(0.0, 0.0, 0.1, 0.2), top(0.0, 0.0, 0.7, 0.8);
    CSailZone owner;
    owner.SetNumSewingMarks(2);
    // The target knows owner as its parent, from which it takes two sewing marks, but owner does
    // not list it as a sub-zone.
    CSailZone target(&owner, bottom, top);
    target.SetMitre(true);
    // Three bands against the source's two, so anything left over from the old division would show
    // in the count.
    AddBands(target, {0.0, 0.2, 0.5, 1.0});
    target.Copy(&source);

    EXPECT_EQ(target.GetBottomCut().GetRight(), 0.2);
    EXPECT_EQ(target.GetTopCut().GetLeft(), 0.7);
    EXPECT_TRUE(target.IsMitre());
    EXPECT_EQ(target.GetNumSewingMarks(), 2);
    ASSERT_EQ(target.GetZoneCount(), 2);
    CSailZone& first = *target.GetSubZone(0);
    EXPECT_EQ(first.GetParent(), &target);
    EXPECT_EQ(first.GetTopCut().GetLeft(), 0.4);
    // A copied sub-zone takes over the curve and depth of its cuts. That is more than the
    // constructor does, which takes only the ends of the cuts it is given.
    EXPECT_TRUE(first.GetTopCut().IsUserCurved());
    EXPECT_EQ(first.GetTopCut().GetDepth(), 250.0);
    // The marks come from the target's side, 2, and not from the source, where 4 were set.
    EXPECT_EQ(first.GetNumSewingMarks(), 2);
    ASSERT_EQ(target.GetSubZone(1)->GetZoneCount(), 2);
    EXPECT_EQ(target.GetSubZone(1)->GetSubZone(1)->GetBottomCut().GetTop(), 0.5);
    EXPECT_EQ(target.GetSubZone(1)->GetSubZone(1)->GetParent(), target.GetSubZone(1));
    // The copy is its own tree.
    EXPECT_NE(target.GetSubZone(1), source.GetSubZone(1));
    EXPECT_EQ(source.GetZoneCount(), 2);

    // A zone cannot become a copy of a zone below it: emptying it first would
    // destroy the source.
    CSailZone* inner = target.GetSubZone(1);
    // Neither call may change anything. The pointer comparison afterwards shows that the same
    // sub-zone is still in place, not merely an equal one.
    target.Copy(inner);
    target.Copy(&target);
    ASSERT_EQ(target.GetZoneCount(), 2);
    EXPECT_EQ(target.GetSubZone(1), inner);
}

TEST(CSailZoneTreeTest, NavigationFollowsSharedCutsAndTheParentChain)
{
    CSailZone root;
    root.SetRoot();
    AddBands(root, {0.0, 0.3, 0.6, 1.0});
    CSailZone& middle = *root.GetSubZone(1);
    AddColumns(middle, {0.0, 0.5, 1.0});
    // The middle zone is itself divided, yet its neighbours are looked up among the root's own
    // sub-zones. At either end of the list, and for a null zone, the answer is null.
    EXPECT_EQ(root.GetNextZone(&middle), root.GetSubZone(2));
    EXPECT_EQ(root.GetPrevZone(&middle), root.GetSubZone(0));
    EXPECT_EQ(root.GetNextZone(root.GetSubZone(2)), nullptr);
    EXPECT_EQ(root.GetPrevZone(root.GetSubZone(0)), nullptr);
    EXPECT_EQ(root.GetNextZone(nullptr), nullptr);
    EXPECT_EQ(root.GetSubZone(3), nullptr);
    EXPECT_EQ(root.GetSubZone(-1), nullptr);

    EXPECT_EQ(root.GetZoneLevel(), 0);
    EXPECT_EQ(middle.GetZoneLevel(), 1);
    EXPECT_EQ(middle.GetSubZone(1)->GetZoneLevel(), 2);
    EXPECT_TRUE(middle.GetParentIsRoot());
    EXPECT_FALSE(middle.GetSubZone(0)->GetParentIsRoot());
    // Without a root above, every zone up to the top counts.
    CSailZone loose;
    AddBands(loose, {0.0, 1.0});
    // A zone marked as root has level 0. This one is not marked, so it counts itself and its
    // sub-zone comes out one higher than under a real root.
    EXPECT_EQ(loose.GetZoneLevel(), 1);
    EXPECT_EQ(loose.GetSubZone(0)->GetZoneLevel(), 2);
}

TEST(CSailZoneTreeTest, OneZoneOfTheTreeIsTheChosenOne)
{
    CSailZone root;
    AddBands(root, {0.0, 0.5, 1.0});
    AddColumns(*root.GetSubZone(1), {0.0, 0.5, 1.0});
    CSailZone* chosen = root.GetSubZone(1)->GetSubZone(1);
    EXPECT_EQ(root.FindSelectedZone(), nullptr);
    // Choosing a zone through the root also takes the mark off the one chosen before, at whatever
    // depth it sits.
    root.SetSelectedZone(chosen);
    EXPECT_EQ(root.FindSelectedZone(), chosen);
    EXPECT_TRUE(chosen->GetIsSelectedZone());
    root.SetSelectedZone(root.GetSubZone(0));
    EXPECT_EQ(root.FindSelectedZone(), root.GetSubZone(0));
    EXPECT_FALSE(chosen->GetIsSelectedZone());

    // IsSelected is a flag apart from being the chosen zone: it is still set here although another
    // zone is now chosen. SetSelected changes it for the whole subtree.
    EXPECT_TRUE(chosen->IsSelected());
    root.SetSelected(false);
    EXPECT_FALSE(chosen->IsSelected());
    EXPECT_FALSE(root.IsSelected());

    root.SetNumSewingMarks(3);
    EXPECT_EQ(chosen->GetNumSewingMarks(), 3);
    // A new sub-zone takes its parent's marks.
    EXPECT_EQ(CSailZone(chosen).GetNumSewingMarks(), 3);
}

TEST(CSailZoneTreeTest, LabelsNameTheZonesFromTheRootDown)
{
    CSailZone root;
    root.SetRoot();
    AddBands(root, {0.0, 0.3, 0.6, 1.0});
    CSailZone& third = *root.GetSubZone(2);
    AddColumns(third, {0.0, 0.5, 1.0});
    // Bands, then columns, then bands again, so the labels alternate between figures and letters
    // at each level.
    AddBands(*third.GetSubZone(1), {0.0, 0.5, 1.0});
    CSailZone columns;
    columns.SetRoot();
    AddColumns(columns, {0.0, 0.5, 1.0});

    GlobalSettings& settings = *GetGlobalSettings();
    // The numbering style is global and would carry over into other tests, so it is kept here and
    // put back at the end.
    const int style = static_cast<int>(settings.GetNumberingStyle());
    struct Case {
        const CSailZone* zone;
        bool compact;
        int numbering;
        const char* label;
    };
    // Counting starts at one: index 2 among the root's bands is 3, index 1 among its columns is b,
    // and index 1 below that is 2, giving 3/b/2. Columns directly under the root take capital
    // letters. Numbering style 2 changes only the compact form, where b becomes a dash.
    const Case cases[] = {
        {&root, false, 0, ""},
        {&root, true, 0, ""},
        {&third, false, 0, "3"},
        {third.GetSubZone(1), false, 0, "3/b"},
        {third.GetSubZone(1), true, 0, "3b"},
        {third.GetSubZone(1), true, 2, "3-"},
        {third.GetSubZone(1), false, 2, "3/b"},
        // The first small letter has no piece in the compact form.
        {third.GetSubZone(0), false, 0, "3/a"},
        {third.GetSubZone(0), true, 0, "3"},
        {third.GetSubZone(0), true, 2, "3"},
        {third.GetSubZone(1)->GetSubZone(1), false, 0, "3/b/2"},
        {third.GetSubZone(1)->GetSubZone(1), true, 0, "3b2"},
        {columns.GetSubZone(1), false, 0, "B"},
        {columns.GetSubZone(0), true, 0, "A"},
    };
    for (const Case& c : cases) {
        settings.SetNumberingStyle(c.numbering);
        EXPECT_EQ(std::string(c.zone->GetZoneLabelNumber(c.compact)), c.label) << c.label;
    }
    settings.SetNumberingStyle(style);
}

TEST(CSailZoneTreeTest, SpinnakerHalvesFindEachOther)
{
    CSailZone root;
    root.SetRoot();
    AddColumns(root, {0.0, 0.5, 1.0});
    CSailZone& fore = *root.GetSubZone(0);
    CSailZone& aft = *root.GetSubZone(1);
    // Two columns that meet at 0.5 directly under the root count as spinnaker halves. Only the
    // second of them is the flip side.
    EXPECT_TRUE(fore.GetIsBiRadialSpinZone());
    EXPECT_TRUE(aft.GetIsBiRadialSpinZone());
    EXPECT_TRUE(root.IsSpinFlipChildZone(&aft));
    EXPECT_FALSE(root.IsSpinFlipChildZone(&fore));
    EXPECT_EQ(fore.GetSpinSymmetricPartner(), &aft);
    EXPECT_EQ(aft.GetSpinSymmetricPartner(), &fore);

    // A half's seams go mirrored to its partner, and only to it.
    fore.GetZoneData().SetStyle(PanelEnums::ZONE_RADIAL_AFT);
    // The seam's position is mirrored about the middle of a 0 to 100 range, so 30 becomes 70, and
    // a radial aft style turns into a radial forward one.
    fore.GetZoneData().AddCut(CSailRadialCut(30.0, 0.0, 0.0, 0.0));
    fore.CopySpinSymmetric();
    ASSERT_EQ(aft.GetZoneData().GetNumCuts(), 1);
    EXPECT_EQ(aft.GetZoneData().GetCut(0)->GetTopLeft(), Point2d(70.0, 0.0));
    EXPECT_EQ(aft.GetZoneData().GetStyle(), PanelEnums::ZONE_RADIAL_FWD);
    EXPECT_EQ(fore.GetZoneData().GetNumCuts(), 1);
    CSailZone lone;
    // A zone without parent or partner has nowhere to copy to, and the call must simply return.
    lone.CopySpinSymmetric();

    // Off the middle, below the root the halves still pair; at the root they do not.
    CSailZone offCentre;
    offCentre.SetRoot();
    AddColumns(offCentre, {0.0, 0.4, 1.0});
    // The cut at 0.4 is what fails here: directly under the root a pair has to meet in the middle.
    // One level further down the same 0.4 is accepted.
    EXPECT_FALSE(offCentre.GetSubZone(0)->GetIsBiRadialSpinZone());
    EXPECT_FALSE(offCentre.IsSpinFlipChildZone(offCentre.GetSubZone(1)));
    EXPECT_EQ(offCentre.GetSubZone(0)->GetSpinSymmetricPartner(), nullptr);
    AddColumns(*offCentre.GetSubZone(1), {0.0, 0.4, 1.0});
    CSailZone& inner = *offCentre.GetSubZone(1);
    EXPECT_EQ(inner.GetSubZone(0)->GetSpinSymmetricPartner(), inner.GetSubZone(1));

    // Three zones are no halves.
    AddColumns(root, {0.0, 1.0});
    // AddColumns appended a third zone and left the first two as they were, so the count alone
    // ends the pairing.
    EXPECT_FALSE(fore.GetIsBiRadialSpinZone());
    EXPECT_EQ(fore.GetSpinSymmetricPartner(), nullptr);
}

TEST(CSailZoneTreeTest, APanellingErrorOverHalfAMillimetreIsReportedInMillimetres)
{
    struct Case {
        double error;
        const char* text; // null: no box
    };
    // The error comes in hundredths of a millimetre: 51 reads as 0.51 and 1234 as 12.34. Exactly
    // 50 either way stays silent, and the sign is kept in the text.
    const Case cases[] = {
        {0.0, nullptr},
        {50.0, nullptr},
        {-50.0, nullptr},
        {51.0, "Final Panel Error of: 0.51mm "},
        {-51.0, "Final Panel Error of: -0.51mm "},
        {1234.0, "Final Panel Error of: 12.34mm "},
    };
    for (const Case& c : cases) {
        // Has to exist before the call so that it receives the message box. A new one per case
        // starts again from no boxes.
        platform::CapturingMessageSink boxes;
        EXPECT_EQ(CSailZone::ReportPanellingError(c.error), c.text != nullptr) << c.error;
        if (c.text == nullptr) {
            EXPECT_EQ(boxes.Count(), 0) << c.error;
            // With no box captured there is no last one to look at.
            continue;
        }
        ASSERT_EQ(boxes.Count(), 1) << c.error;
        const platform::MessageBoxRequest box = boxes.Last();
        EXPECT_EQ(std::string(box.text), c.text);
        EXPECT_EQ(std::string(box.caption), "Panelling Error");
        EXPECT_EQ(box.type, MB_OK);
        EXPECT_EQ(box.owner, nullptr);
    }
}

TEST(CSailZoneTreeTest, SplitsRecordThemselvesOnceEvenWhenTheyMakeNoZone)
{
    struct Case {
        bool horizontal;
        int count;
        double firstWidth;
        PanelEnums::EnumCutStyle_t style;
        double angle;
    };
    // The record keeps the arguments as they were given, even those that make no zone. The last
    // case asks for the largest int, which is stored unchanged while no zone is made.
    const Case cases[] = {
        {false, 3, 0.2, PanelEnums::CUT_ANGLE_TO_LEECH, 15.0},
        {true, 2, 0.0, PanelEnums::CUT_ALIGNED_TO_BATTENS, 0.0},
        {false, 0, 0.3, PanelEnums::CUT_90_TO_LEECH, 0.0},
        {true, -4, 0.0, PanelEnums::CUT_PARALLEL_TO_HEAD, 5.0},
        {true, 2147483647, 0.0, PanelEnums::CUT_PARALLEL_TO_FOOT, 0.0},
    };
    for (const Case& c : cases) {
        CSailZone zone;
        if (c.horizontal)
            zone.SplitHorizontalCount(c.count, c.firstWidth, c.style, c.angle);
        else
            zone.SplitVerticalCount(c.count, c.firstWidth, c.style, c.angle);
        // Held by reference, so the checks after the second split below read the zone's current
        // record and not an earlier copy.
        const CZoneCutRecord& r = zone.GetZoneCutRecord();
        EXPECT_TRUE(r.isSplit) << c.count;
        EXPECT_FALSE(r.isHybrid) << c.count;
        EXPECT_EQ(r.isHorizontal, c.horizontal) << c.count;
        EXPECT_EQ(r.splitCount, c.count);
        EXPECT_EQ(r.firstSplit, c.firstWidth);
        EXPECT_EQ(r.cutStyle, c.style);
        EXPECT_EQ(r.cutAngle, c.angle);
        // The expected count in one expression: 2 gives 2, -4 is raised to 0, and anything above
        // 1000 gives 0.
        EXPECT_EQ(zone.GetZoneCount(), c.count <= 1000 ? std::max(c.count, 0) : 0) << c.count;

        // A second split on a divided zone changes nothing, not even the record.
        if (zone.GetZoneCount() > 0) {
            zone.SplitVerticalCount(7, 0.5, PanelEnums::CUT_MITRE, 1.0);
            EXPECT_EQ(r.splitCount, c.count);
            EXPECT_EQ(r.isHorizontal, c.horizontal);
            EXPECT_EQ(r.firstSplit, c.firstWidth);
        }
    }
}

TEST(CSailZoneTreeTest, DeleteAllForgetsTheSubZonesSeamsAndRecordedLayout)
{
    CSailZone zone;
    zone.SplitVerticalCount(2, 0.0, PanelEnums::CUT_90_TO_LEECH, 0.0);
    // Set by hand because a plain split leaves it false, and its reset by DeleteAll could not be
    // seen otherwise.
    zone.GetZoneCutRecord().isHybrid = true;
    zone.GetZoneData().AddCut(CSailRadialCut());
    zone.GetSeamScriptData().isValid = true;
    zone.GetSeamScriptData().PushInsertCommand(0, true);
    zone.DeleteAll();
    EXPECT_EQ(zone.GetZoneCount(), 0);
    EXPECT_FALSE(zone.GetZoneCutRecord().isSplit);
    EXPECT_FALSE(zone.GetZoneCutRecord().isHybrid);
    // The arguments stay for the next division to overwrite.
    EXPECT_EQ(zone.GetZoneCutRecord().splitCount, 2);
    EXPECT_EQ(zone.GetZoneData().GetNumCuts(), 0);
    EXPECT_FALSE(zone.GetSeamScriptData().isValid);
    EXPECT_TRUE(zone.GetSeamScriptData().GetCommands().empty());
}

TEST(CSailZoneTreeTest, CopyTakesTheSeamsAndKeepsTheTargetsScript)
{
    CSailZone source;
    source.SplitVerticalCount(2, 0.0, PanelEnums::CUT_90_TO_LEECH, 0.0);
    source.GetSubZone(1)->GetZoneData().AddCut(CSailRadialCut());
    source.GetSubZone(1)->GetZoneData().AddCut(CSailRadialCut());
    source.GetZoneData().AddCut(CSailRadialCut());

    CSailZone target;
    // Differs from the source's split in both direction and count, so the record checks below can
    // tell whose record survived.
    target.SplitHorizontalCount(3, 0.0, PanelEnums::CUT_ALIGNED_TO_BATTENS, 0.0);
    target.GetSeamScriptData().isValid = true;
    target.GetZoneData().AddCut(CSailRadialCut());
    target.GetZoneData().AddCut(CSailRadialCut());
    target.Copy(&source);
    ASSERT_EQ(target.GetZoneCount(), 2);
    EXPECT_EQ(target.GetSubZone(1)->GetZoneData().GetNumCuts(), 2);
    // The target had two seams of its own and the source one, so the seams are replaced and not
    // added up.
    EXPECT_EQ(target.GetZoneData().GetNumCuts(), 1);
    // The record stays the target's: it still says three horizontal zones although the copied tree
    // has two columns. Code that reads the record after a copy must not take it for a description
    // of the current sub-zones.
    EXPECT_TRUE(target.GetZoneCutRecord().isSplit);
    EXPECT_TRUE(target.GetZoneCutRecord().isHorizontal);
    EXPECT_EQ(target.GetZoneCutRecord().splitCount, 3);
    EXPECT_TRUE(target.GetSeamScriptData().isValid);
}

TEST(CSailZoneTreeTest, SettingsReachEveryZoneOfTheSubtree)
{
    // Each row pairs a setter with a question whether a zone took the setting. Because the zones
    // outside the subtree must answer no, the value set has to differ from a new zone's default.
    struct Setting {
        const char* what;
        std::function<void(CSailZone&)> set;
        std::function<bool(CSailZone&)> took;
    };
    CSailCuttingPattern pattern;
    const Setting settings[] = {
        {"enforce straight", [](CSailZone& z) { z.SetEnforceStraight(true); },
         [](CSailZone& z) { return z.GetZoneData().GetEnforceStraight(); }},
        {"straight zone seam", [](CSailZone& z) { z.SetEnforceStraightZone(true); },
         [](CSailZone& z) { return z.GetZoneData().GetEnforceStraightZoneSeam(); }},
        {"true radial", [](CSailZone& z) { z.SetTrueRadial(false); },
         [](CSailZone& z) { return !z.GetZoneData().GetTrueRadial(); }},
        {"cross seam", [](CSailZone& z) { z.SetCrossSeamWidth(1200); },
         [](CSailZone& z) { return z.GetZoneData().GetCrossSeamWidth() == 1200; }},
        {"radial seam", [](CSailZone& z) { z.SetRadialSeamWidth(1300); },
         [](CSailZone& z) { return z.GetZoneData().GetRadialSeamWidth() == 1300; }},
        {"split seam", [](CSailZone& z) { z.SetSplitSeamWidth(1400); },
         [](CSailZone& z) { return z.GetZoneData().GetSplitSeamWidth() == 1400; }},
        {"batten leech seam", [](CSailZone& z) { z.SetBattenLeechSeamWidth(1500); },
         [](CSailZone& z) { return z.GetZoneData().GetBattenLeechSeamWidth() == 1500; }},
        {"cutting pattern", [&pattern](CSailZone& z) { z.SetCuttingPattern(&pattern); },
         [&pattern](CSailZone& z) { return z.GetZoneData().GetCuttingPattern() == &pattern; }},
        {"sewing marks", [](CSailZone& z) { z.SetNumSewingMarks(6); },
         [](CSailZone& z) { return z.GetNumSewingMarks() == 6; }},
        {"dirty", [](CSailZone& z) { z.SetDirty(); },
         [](CSailZone& z) {
             return z.GetFiberPanelsDirty() && z.GetZoneData().IsBoundaryDirty() &&
                    z.GetZoneData().GetNeedsDevelopment();
         }},
    };
    for (const Setting& s : settings) {
        CSailZone root;
        AddBands(root, {0.0, 0.5, 1.0});
        AddColumns(*root.GetSubZone(1), {0.0, 0.5, 1.0});
        // The order matters: the changed zone and its two columns come from index 2 on, and the
        // last loop relies on that.
        std::vector<CSailZone*> all = {&root, root.GetSubZone(0), root.GetSubZone(1),
                                       root.GetSubZone(1)->GetSubZone(0), root.GetSubZone(1)->GetSubZone(1)};
        // Puts all five zones in the same clean state, so that the row for the dirty flags has
        // something to show.
        for (CSailZone* z : all)
            z->ClearDirty();
        // Set on the second band only: the setting must reach both its columns, but neither the
        // root above nor the sibling band.
        s.set(*root.GetSubZone(1));
        EXPECT_FALSE(s.took(root)) << s.what;
        EXPECT_FALSE(s.took(*root.GetSubZone(0))) << s.what;
        for (size_t i = 2; i < all.size(); ++i)
            EXPECT_TRUE(s.took(*all[i])) << s.what << " " << i;
    }

}

TEST(CSailZoneTreeTest, AnOlderDesignsLeechEndsBecomeLeechPositionsOnTheFirstRebuild)
{
    PatternedSail s(SailKind::Main);
    CBasicSail& sail = *s.sail;
    s.root.AddZone(Point2d(0, 0.3), Point2d(0, 0.2), Point2d(0, 1), Point2d(0, 1));
    s.root.AddZone(Point2d(0, 0.1), Point2d(0, 0.4), Point2d(0, 0.6), Point2d(0, 0.7));
    CSailZone& top = *s.root.GetSubZone(0);
    CSailZone& band = *s.root.GetSubZone(1);
    top.SetConvertOld();
    band.SetConvertOld();
    // Below a zone that is not the root nothing is converted.
    CSailZone* inner = band.AddZone(Point2d(0, 0.1), Point2d(0, 0.4), Point2d(0, 0.6), Point2d(0, 0.7));
    inner->SetConvertOld();

    // If the conversion left 0.4 as it is, the checks below could not tell a converted end from an
    // untouched one.
    ASSERT_NE(sail.ToLeechPos(0.4), 0.4);
    // The update does the converting: the leech ends 0.4 and 0.7 pass through ToLeechPos, while
    // the luff end 0.1 is left alone.
    band.UpdateBoundary();
    EXPECT_EQ(band.GetBottomCut().GetRight(), sail.ToLeechPos(0.4));
    EXPECT_EQ(band.GetTopCut().GetRight(), sail.ToLeechPos(0.7));
    EXPECT_EQ(band.GetBottomCut().GetLeft(), 0.1);
    top.UpdateBoundary();
    EXPECT_EQ(top.GetBottomCut().GetRight(), sail.ToLeechPos(0.2));
    EXPECT_EQ(top.GetTopCut().GetRight(), 1.0);
    inner->UpdateBoundary();
    // Its parent is a band and not the root, so the flag set on it has no effect and 0.4 remains.
    EXPECT_EQ(inner->GetBottomCut().GetRight(), 0.4);

    // Once only.
    const double once = band.GetBottomCut().GetRight();
    // Makes the zone due for another update. Converting again would apply ToLeechPos to a value
    // that is already converted and shift the cut each time.
    band.SetDirty();
    band.UpdateBoundary();
    EXPECT_EQ(band.GetBottomCut().GetRight(), once);
}

TEST(CSailZoneTreeTest, ReplayMakesTheRecordedTreeAgainAndTakesTheOldSeams)
{
    PatternedSail s(SailKind::Main);
    s.root.SplitHorizontalCount(3, 0.3, PanelEnums::CUT_PARALLEL_TO_WATER, 0.0);
    CSailZone* oldMiddle = s.root.GetSubZone(1);
    oldMiddle->SplitVerticalCount(2, 0.6, PanelEnums::CUT_90_TO_LEECH, 0.0);
    oldMiddle->GetSubZone(1)->GetZoneData().AddCut(CSailRadialCut());
    oldMiddle->GetSubZone(1)->GetZoneData().AddCut(CSailRadialCut());
    oldMiddle->GetSubZone(1)->GetZoneData().SetCrossSeamWidth(900);
    s.root.GetSubZone(2)->GetZoneData().AddCut(CSailRadialCut());
    // Read before the replay, which puts a new zone in this place; afterwards the old pointer
    // serves only for comparing addresses.
    const double middleTop = oldMiddle->GetTopCut().GetRight();

    // This form builds the zones anew from the recorded splits, at both levels of the tree.
    s.root.ExecuteLayoutScript(false, true);
    ASSERT_EQ(s.root.GetZoneCount(), 3);
    CSailZone& middle = *s.root.GetSubZone(1);
    EXPECT_NE(&middle, oldMiddle);
    EXPECT_EQ(middle.GetTopCut().GetRight(), middleTop);
    EXPECT_EQ(middle.GetSail(), s.sail.get());
    ASSERT_EQ(middle.GetZoneCount(), 2);
    EXPECT_TRUE(middle.GetZoneCutRecord().isSplit);
    EXPECT_FALSE(middle.GetZoneCutRecord().isHorizontal);
    EXPECT_EQ(middle.GetSubZone(0)->GetTopCut().GetTop(), 0.6);
    // Seams return to the zone in the same place of the new tree: two in the middle band's second
    // column, one in the top band, none in the lowest. The seam width of 900 comes back with them.
    EXPECT_EQ(middle.GetSubZone(1)->GetZoneData().GetNumCuts(), 2);
    EXPECT_EQ(middle.GetSubZone(1)->GetZoneData().GetCrossSeamWidth(), 900);
    EXPECT_EQ(s.root.GetSubZone(2)->GetZoneData().GetNumCuts(), 1);
    EXPECT_EQ(s.root.GetSubZone(0)->GetZoneData().GetNumCuts(), 0);
}

TEST(CSailZoneTreeTest, ReplayWithoutZonesKeepsTheTreeOrCopiesTheSourcesLayout)
{
    CSailZone root;
    root.SplitVerticalCount(2, 0.0, PanelEnums::CUT_90_TO_LEECH, 0.0);
    CSailZone* first = root.GetSubZone(0);
    first->SplitVerticalCount(3, 0.0, PanelEnums::CUT_90_TO_LEECH, 0.0);
    first->GetSubZone(2)->GetZoneData().AddCut(CSailRadialCut());
    root.ExecuteLayoutScript(true, false);
    ASSERT_EQ(root.GetZoneCount(), 2);
    // The same address as before: without remaking the zones, the existing sub-zones stay as they
    // are, with their own divisions, records and seams.
    EXPECT_EQ(root.GetSubZone(0), first);
    ASSERT_EQ(first->GetZoneCount(), 3);
    EXPECT_TRUE(first->GetZoneCutRecord().isSplit);
    EXPECT_EQ(first->GetSubZone(2)->GetZoneData().GetNumCuts(), 1);

    // A leaf replayed against another zone takes its division as a copy and keeps
    // the division in its own record, so the next replay can make it again.
    CSailZone leaf;
    // The leaf has no division of its own, so it takes the three columns of the zone passed in,
    // together with their cuts and the seam in the last one.
    leaf.ExecuteLayoutScript(first, true, false);
    ASSERT_EQ(leaf.GetZoneCount(), 3);
    EXPECT_TRUE(leaf.GetZoneCutRecord().isSplit);
    EXPECT_EQ(leaf.GetZoneCutRecord().splitCount, 3);
    EXPECT_EQ(leaf.GetSubZone(2)->GetZoneData().GetNumCuts(), 1);
    EXPECT_EQ(leaf.GetSubZone(1)->GetBottomCut().GetTop(), first->GetSubZone(1)->GetBottomCut().GetTop());
}

} // namespace
