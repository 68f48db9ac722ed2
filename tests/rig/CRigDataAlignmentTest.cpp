// Turning a sail onto its mast, the rig's box, the spars' area and the spreader marks.
#include "rig/CRigData.h"

#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CRigSpreader.h"

#include "geometry/GeomUtil.h"
#include "geometry/MyMatrix.h"

#include "RigTestPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using rigpoints::AbsoluteMastPoint;
using rigpoints::AddSpreader;

// Tack and head are both points of the mast itself, so the luff angle is zero and any turn left in
// the matrix comes from the clew.
TEST(CRigDataAlignmentTest, ALuffAlongTheMastNeedsOnlyTheClewSwing)
{
    CRigData rig;
    rig.SetMastBase(10000);
    const Point3i tack = AbsoluteMastPoint(rig, 0);
    const Point3i head = AbsoluteMastPoint(rig, 1200000);
    EXPECT_NEAR(rig.GetAngleBetweenHoistPosition(tack, head, 0), 0.0, 1e-12);

    // A clew already in the x-z plane, aft: nothing to turn.
    const MyMatrix same = rig.GetTransformToAlignToRig(tack, Point3i(400000, 0, 20000), head, 0);
    // The matrix can come back with no rows, so its size is asserted before it is indexed.
    ASSERT_EQ(same.rows, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(same(r, c), r == c ? 1.0 : 0.0, 1e-9) << r << c;

    // A clew out to starboard is swung into the x-z plane about the luff.
    const MyMatrix swing = rig.GetTransformToAlignToRig(tack, Point3i(400000, 400000, 20000), head, 0);
    ASSERT_EQ(swing.rows, 3);
    // The z terms are left out, which is right while the luff is upright: a turn about a vertical
    // axis takes nothing from z into x or y.
    const double x = swing(0, 0) * 400000 + swing(0, 1) * 400000;
    const double y = swing(1, 0) * 400000 + swing(1, 1) * 400000;
    EXPECT_NEAR(y, 0.0, 1e-6);
    // The swing keeps the clew's distance from the luff: 400000 aft and 400000 out become about
    // 565685 straight aft.
    EXPECT_NEAR(x, std::sqrt(2.0) * 400000, 1e-3);
}

// One metre is 100000 model units, so both calls describe the same luff. An angle does not depend
// on scale, and the two overloads must agree.
TEST(CRigDataAlignmentTest, TheLuffAngleIsTheSameInMetresAndModelUnits)
{
    CRigData rig;
    const Point3i tack(-20000, 0, 30000);
    // The head is 80000 aft of the tack over a rise of 1470000, a lean of about 0.054 radians.
    const Point3i head(60000, 0, 1500000); // raked aft of the mast
    const double units = rig.GetAngleBetweenHoistPosition(tack, head, 0);
    const double metres =
        rig.GetAngleBetweenHoistPosition(Point3d(-0.2, 0.0, 0.3), Point3d(0.6, 0.0, 15.0), 0);
    EXPECT_NEAR(units, metres, 1e-12);
    // The head lies aft of the mast line: the luff is turned forward of it.
    EXPECT_LT(units, 0.0);
}

TEST(CRigDataAlignmentTest, ASailWithoutALuffGetsNoTransform)
{
    CRigData rig;
    const Point3i tack(0, 0, 30000);
    // The tack is passed as the head too. A luff of no length has no direction to turn, and the
    // answer is a matrix with 0 rows, which callers must check for before using it.
    EXPECT_EQ(rig.GetTransformToAlignToRig(tack, Point3i(400000, 0, 30000), tack, 0).rows, 0);
}

TEST(CRigDataAlignmentTest, TheMainRigsBoxHasAMinimumSpanAndAMissingMastLeavesBothBoxes)
{
    CRigData rig;
    // The boom, backstay, forestay base and mast are shrunk so that the minimum span decides the
    // box.
    rig.SetBoomLength(0);
    rig.SetBackstayPosition(0);
    rig.SetForestayBase(0);
    rig.SetMastHeight(30000);
    Point3i min;
    Point3i max;
    rig.GetBoundingBox(min, max, 0);
    EXPECT_EQ(min.y, -50000);
    EXPECT_EQ(max.y, 50000);
    EXPECT_EQ(max.x, 50000);
    EXPECT_EQ(min.z, -50000);
    // The minimum does not apply upwards: the top stays at the mast height of 30000, although that
    // is below 50000.
    EXPECT_EQ(max.z, 30000);
    EXPECT_LE(min.x, -50000);

    // Both boxes of a missing mast leave what they were given.
    for (auto box : {&CRigData::GetBoundingBox, &CRigData::GetBoundingBoxMast}) {
        // Six different values, so that a write to any coordinate shows.
        Point3i keepMin(1, 2, 3);
        Point3i keepMax(4, 5, 6);
        (rig.*box)(keepMin, keepMax, 3);
        EXPECT_EQ(keepMin, Point3i(1, 2, 3));
        EXPECT_EQ(keepMax, Point3i(4, 5, 6));
    }
}

TEST(CRigDataAlignmentTest, SparAreaAddsEachSpreaderPairsWidthsTimesItsLength)
{
    CRigData rig;
    const double mast = rig.GetSparsProjectedArea(0, false);
    EXPECT_GT(mast, 0.0);
    // Without spreaders the flag that includes them changes nothing.
    EXPECT_EQ(rig.GetSparsProjectedArea(0, true), mast);

    CRigSpreader* s = AddSpreader(rig, 800000, 50000);
    s->SetInnerDimension(Point2i(3000, 10000));
    s->SetOuterDimension(Point2i(3000, 10000));
    // The inner and outer widths, 10000 each, are added and multiplied by the length: 20000 x
    // 50000 = 1e9. That equals the mean width times the length for both spreaders of the pair. The
    // 3000 dimension does not enter.
    EXPECT_EQ(rig.GetSparsProjectedArea(0, true), mast + 1e9);
    EXPECT_EQ(rig.GetSparsProjectedArea(0, false), mast);
}

TEST(CRigDataAlignmentTest, SparAreaOfAStraightMastIsItsLengthTimesItsWidth)
{
    CRigData rig;
    CMastData* mizzen = rig.AddMast();
    const int width = rig.GetMastSectionTranAt(1, 0);
    // A zero width would let the comparison below pass with no area measured.
    ASSERT_GT(width, 0);
    // The bend curve runs from the boom up.
    const double length = mizzen->GetMastHeight() - mizzen->GetBoomHeight();
    // The tolerance of one width allows the measured length to be off by one unit.
    EXPECT_NEAR(rig.GetSparsProjectedArea(1, false), length * width,
                static_cast<double>(width));
    // A missing mast measures the main mast's curve with the missing mast's sections.
    EXPECT_EQ(rig.GetSparsProjectedArea(7, true), rig.GetSparsProjectedArea(7, false));
}

// Rebuilds the expected marks from the wires and the spreader ends, then walks the returned marks
// in step with them. This pins the order of the marks as well as their points.
TEST(CRigDataAlignmentTest, SpreaderAngleMarksComeFromPortWiresAtTipsAndMast)
{
    CRigData rig;
    CMastData* mizzen = rig.AddMast();
    mizzen->SetShroudBaseHalfWidth(60000);
    // Without this the inner cap wire looked up in the table, CAPD1-Port, is not asked for.
    mizzen->SetIncludeInnerCapDiagonal(0, true);
    CRigSpreader* spreader = AddSpreader(*mizzen, 800000, 70000);
    // A mark refers to its wire by index, so this list must have the order the marks were made
    // from.
    const RigCables wires = mizzen->GetRigCableSpreaders();
    const std::vector<SpreaderAnglePos> marks = rig.GetSpreaderAngles(1);

    Point3i starboard;
    Point3i outer;
    Point3i inner;
    // The second output is the port end. The starboard one is overwritten by the next call and not
    // used.
    spreader->GetOuterEnds(starboard, outer);
    spreader->GetInnerEnds(starboard, inner);
    // Per port wire: its kinds in order, with the share of the spreader the tip mark uses.
    struct Expected {
        const char* name;
        std::vector<int> kinds;
        double f;
    };
    const std::vector<Expected> table = {
        {"V1-Port", {0}, 0.5},
        {"D1-Port", {2}, 0.0}, // from the hull: no spreader below to mark at
        {"CAPD1-Port", {1, 2}, 0.45},
        // The cap pair marks at spreader (its index - 1) when that spreader exists.
        {"D2-Cap-Port", {}, 0.55},
    };
    size_t next = 0;
    for (const Expected& e : table) {
        SCOPED_TRACE(e.name);
        int number = -1;
        for (int i = 0; i < wires.numberRigCables(); ++i)
            if (wires.getRigCable(i).getName() == e.name)
                number = i;
        // Stops here if the name was not found, as -1 must not be used as an index.
        ASSERT_GE(number, 0);
        const RigCable& wire = wires.getRigCable(number);
        std::vector<int> kinds = e.kinds;
        // The cap pair's kinds depend on its index: at 1 the spreader below is number 0, which
        // exists, so a tip mark comes before the mast mark. At another index there is just the
        // mast mark.
        if (kinds.empty())
            kinds = wire.getCableIndex() == 1 ? std::vector<int>{1, 2} : std::vector<int>{2};
        for (int kind : kinds) {
            ASSERT_LT(next, marks.size());
            const SpreaderAnglePos& m = marks[next++];
            EXPECT_EQ(m.kind, kind);
            EXPECT_EQ(m.cable, number);
            EXPECT_EQ(m.mast, 1);
            EXPECT_FALSE(m.flag);
            // Kind 2 sits at the wire's second end and its arm uses 40% of the wire's length, with
            // no spreader involved.
            if (kind == 2) {
                EXPECT_EQ(m.vertex, wire.getEndPoint1());
                EXPECT_EQ(m.firstArm,
                          GeomUtil::PointOnVectorLen(wire.getEndPoint0(), wire.getEndPoint1(), 0.4 * wire.GetLength()));
                continue;
            }
            // The point at share f of the way from the inner to the outer end. For a spreader of
            // 70000 and f of 0.5 it lies about 35000 from the inner end, and that distance becomes
            // r, the length used along the wire.
            const Point3i along = outer * e.f + inner * (1.0 - e.f);
            EXPECT_EQ(m.vertex, outer);
            EXPECT_EQ(m.secondArm, along);
            const double dx = along.x - inner.x;
            const double dy = along.y - inner.y;
            const double dz = along.z - inner.z;
            const double r = std::sqrt(dx * dx + dy * dy + dz * dz);
            // Kind 1 passes the wire's ends the other way round, so r is measured from the
            // opposite end than for kind 0.
            EXPECT_EQ(m.firstArm, kind == 0 ? GeomUtil::PointOnVectorLen(wire.getEndPoint0(), wire.getEndPoint1(), r)
                                            : GeomUtil::PointOnVectorLen(wire.getEndPoint1(), wire.getEndPoint0(), r));
        }
    }
    // Equal counts show that no marks are left over, such as ones for starboard wires.
    EXPECT_EQ(next, marks.size());
    EXPECT_TRUE(rig.GetSpreaderAngles(4).empty());
}

TEST(CRigDataAlignmentTest, ForestayEndsComeLowerFirstAndAMissingStayLeavesThem)
{
    CRigData rig;
    Point3i lower(1, 2, 3);
    Point3i upper(4, 5, 6);
    rig.GetForestayEndPoints(0, lower, upper);
    RigCable forestay;
    ASSERT_TRUE(rig.rigForeStayCable(forestay, 0));
    EXPECT_EQ(lower, forestay.getEndPoint0());
    EXPECT_EQ(upper, forestay.getEndPoint1());

    // An inner forestay runs down from the mast: its ends come back turned round.
    CForeTriangle* inner = rig.AddForestay();
    inner->SetForestayHeight(900000);
    inner->SetForestayBase(200000);
    rig.GetForestayEndPoints(1, lower, upper);
    const RigCables innerCables = rig.rigCablesInnerForestay(0); // returned by value: kept for the reference
    const RigCable& wire = innerCables.getRigCable(0);
    // Checks the premise of the next two lines: this wire starts at the mast, so its ends must be
    // exchanged to come lower first.
    ASSERT_GT(wire.getEndPoint0().z, wire.getEndPoint1().z);
    EXPECT_EQ(lower, wire.getEndPoint1());
    EXPECT_EQ(upper, wire.getEndPoint0());

    // Passed ends the wrong way up are still handed back lower first.
    Point3i a(7, 0, 500);
    Point3i b(8, 0, 100);
    rig.GetForestayEndPoints(5, a, b);
    // Stay 5 does not exist, so the passed points are kept and just ordered by z. The x values 7
    // and 8 show that whole points change places.
    EXPECT_EQ(a, Point3i(8, 0, 100));
    EXPECT_EQ(b, Point3i(7, 0, 500));
}

TEST(CRigDataAlignmentTest, TheMastBoxTakesTheBentTubeAndTheSpreaderWires)
{
    CRigData rig;
    Point3i min;
    Point3i max;
    rig.GetBoundingBoxMast(min, max, 0);
    EXPECT_EQ(min.z, -50000);
    // The top is the mast height itself, with no margin added.
    EXPECT_EQ(max.z, rig.GetMastHeight());
    EXPECT_LE(min.x, -50000);
    EXPECT_GE(max.x, 50000);

    rig.SetShroudBaseHalfWidth(40000);
    // A spreader of 300000 reaches well past the 50000 minimum, so the box has to grow to hold its
    // tips.
    AddSpreader(rig, 800000, 300000);
    rig.GetBoundingBoxMast(min, max, 0);
    Point3i starboard;
    Point3i port;
    rig.GetSpreaders()[0]->GetOuterEnds(starboard, port);
    // Taking the larger and smaller y avoids relying on which side is positive.
    EXPECT_GE(max.y, std::max(starboard.y, port.y));
    EXPECT_LE(min.y, std::min(starboard.y, port.y));
}

TEST(CRigDataAlignmentTest, BackstayLengthCountsTheFlickersSecondWireOnlyWithABatten)
{
    CRigData rig;
    const RigCables wires = rig.GetRigBackStayCables(0);
    ASSERT_GE(wires.numberRigCables(), 1);
    // With no batten length set the first wire alone counts, even if the list holds more.
    EXPECT_DOUBLE_EQ(rig.GetBackstayLength(), wires.getRigCable(0).GetLength());

    // A batten length above zero brings in the flicker's second wire.
    rig.GetFlicker().SetBattenLen(80000);
    const RigCables flicker = rig.GetRigBackStayCables(0);
    ASSERT_GE(flicker.numberRigCables(), 2);
    EXPECT_DOUBLE_EQ(rig.GetBackstayLength(), flicker.getRigCable(0).GetLength() + flicker.getRigCable(1).GetLength());

    rig.SetHasBackstay(false);
    // The batten is still set here, yet without a backstay the length is zero.
    EXPECT_EQ(rig.GetBackstayLength(), 0.0);
}

TEST(CRigDataAlignmentTest, TheMainMastMarksOnlyItsPortSpreaderAndCapWires)
{
    CRigData rig;
    rig.SetShroudBaseHalfWidth(60000);
    AddSpreader(rig, 800000, 70000);
    const std::vector<SpreaderAnglePos> marks = rig.GetSpreaderAngles(0);
    ASSERT_FALSE(marks.empty());
    int tips = 0;
    for (const SpreaderAnglePos& m : marks) {
        EXPECT_EQ(m.mast, 0);
        // Wires come in pairs, starboard at the even index and port at the odd one, so an odd
        // index means port.
        EXPECT_EQ(m.cable % 2, 1) << "starboard wires come first in each pair";
        // Adds one for a mark at a spreader tip and nothing for kind 2, the mark at the mast.
        tips += m.kind != 2;
    }
    EXPECT_GE(tips, 2); // the vertical and the cap pair at the spreader tip
}
