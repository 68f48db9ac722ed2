// A zone seam: its two copies of the end points, its copy forms, validity, order and
// record at every schema.
#include "cutting/zones/CSailRadialCut.h"

#include "CurveRecordItems.h"
#include "platform/Archive.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A seam of panel 7 from (10, 20) to (30, 40) with a depth curve and a custom curve.
CSailRadialCut Curved()
{
    CSailRadialCut s(7, Point2d(10.0, 20.0), Point2d(30.0, 40.0));
    s.SetUserCurved(true);
    s.SetDepth(5.0);
    s.SetPosition(0.6);
    s.SetT1(Point2d(0.3, 0.1));
    s.SetT2(Point2d(0.7, 0.2));
    s.SetUserCustomCurved(true);
    Point2d bow[2] = {Point2d(0.0, 1.0), Point2d(1.0, 2.0)};
    s.GetCustomCurve().SetPoints(bow, 2, false);
    return s;
}

// The record of a seam of the schema, valued as Curved's.
std::vector<BYTE> SeamRecord(UINT schema)
{
    return testsupport::StoreWith([schema](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "CSailRadialCut", schema);
        ar << 7 << Point2d(10.0, 20.0) << Point2d(30.0, 40.0);
        WriteCurveItems(ar, schema);
    });
}

// The cut's four ends (as its own getters read them) and the seam's copy.
struct RadialEnds {
    double top, bottom, left, right;
    double copyTop, copyBot, copyLeft, copyRight;
    bool operator==(const RadialEnds&) const = default;
};

RadialEnds RadialEndsOf(const CSailRadialCut& s)
{
    const CSailCut& cut = s;
    return {cut.GetTop(), cut.GetBottom(), cut.GetLeft(), cut.GetRight(), s.GetTop(), s.GetBot(), s.GetLeft(),
            s.GetRight()};
}

} // namespace

TEST(CSailRadialCutTest, ConstructorsSetBothCopiesAndThePanel)
{
    EXPECT_EQ(RadialEndsOf(CSailRadialCut()), (RadialEnds{0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(CSailRadialCut().GetPanel(), -1);
    const CSailRadialCut made(3, Point2d(10.0, 20.0), Point2d(30.0, 40.0));
    EXPECT_EQ(RadialEndsOf(made), (RadialEnds{10, 30, 20, 40, 10, 30, 20, 40}));
    EXPECT_EQ(made.GetPanel(), 3);
    const CSailRadialCut fromFour(10.0, 30.0, 20.0, 40.0);
    EXPECT_EQ(RadialEndsOf(fromFour), (RadialEnds{10, 30, 20, 40, 10, 30, 20, 40}));
    EXPECT_EQ(fromFour.GetPanel(), 0);
}

// The cut's own pair setters move only the cut's ends; the seam reads its copy until
// its own setter is used or it is stored.
TEST(CSailRadialCutTest, CutSettersLeaveTheSeamsCopy)
{
    CSailRadialCut s(1, Point2d(10.0, 20.0), Point2d(30.0, 40.0));
    s.SetTopLeft(Point2d(11.0, 21.0));
    s.SetBottomRight(Point2d(31.0, 41.0));
    EXPECT_EQ(RadialEndsOf(s), (RadialEnds{11, 31, 21, 41, 10, 30, 20, 40}));
    s.SetTop(12.0);
    s.SetBot(32.0);
    s.SetLeft(22.0);
    s.SetRight(42.0);
    EXPECT_EQ(RadialEndsOf(s), (RadialEnds{12, 32, 22, 42, 12, 32, 22, 42}));
}

// Copy construction drops the Bezier form and the depth function and numbers the copy
// panel 0; assignment keeps them and the panel.
TEST(CSailRadialCutTest, CopyDropsBezierFormAndPanelWhileAssignmentKeepsThem)
{
    CSailRadialCut source = Curved();
    source.SetBezierCurved(true);
    source.SetBezierMidPoint(Point2d(0.4, 0.07));
    source.SetBezierMidHandleLength(0.25);
    source.SetUsesDepthFunction(true);
    source.SetDepthFunction({Point2d(0.0, 1.0), Point2d(1.0, 2.0)});
    source.SetTopLeft(Point2d(11.0, 21.0)); // the cut's ends apart from the copy

    const CSailRadialCut copied(source);
    EXPECT_EQ(RadialEndsOf(copied), RadialEndsOf(source));
    EXPECT_EQ(copied.GetPanel(), 0);
    EXPECT_TRUE(copied.IsUserCurved());
    EXPECT_EQ(copied.GetDepth(), 5.0);
    EXPECT_EQ(copied.GetPosition(), 0.6);
    EXPECT_EQ(copied.GetT1(), Point2d(0.3, 0.1));
    EXPECT_EQ(copied.GetT2(), Point2d(0.7, 0.2));
    EXPECT_TRUE(copied.IsUserCustomCurved());
    EXPECT_EQ(copied.GetCustomCurve().GetPoint(1), Point2d(1.0, 2.0));
    EXPECT_FALSE(copied.IsBezierCurved());
    EXPECT_EQ(copied.GetBezierMidPoint(), Point2d(0.5, 0.05));
    EXPECT_EQ(copied.GetBezierMidHandleLength(), 0.15);
    EXPECT_FALSE(copied.GetUsesDepthFunction());
    EXPECT_TRUE(copied.GetDepthFunction().empty());

    CSailRadialCut assigned;
    assigned = source;
    EXPECT_EQ(RadialEndsOf(assigned), RadialEndsOf(source));
    EXPECT_EQ(assigned.GetPanel(), 7);
    EXPECT_TRUE(assigned.IsBezierCurved());
    EXPECT_EQ(assigned.GetBezierMidHandleLength(), 0.25);
    EXPECT_EQ(assigned.GetDepthFunction().size(), 2u);
    EXPECT_EQ(assigned.GetCustomCurve().GetPoint(1), Point2d(1.0, 2.0));
}

TEST(CSailRadialCutTest, ValidWithEveryEndInPercentAndNotAllZero)
{
    struct Case {
        double top, bottom, left, right;
        bool valid;
    } cases[] = {
        {0, 0, 0, 0, false},   {0, 100, 0, 0, true},   {100, 100, 100, 100, true}, {-0.001, 50, 0, 0, false},
        {0, 100.001, 0, 0, false}, {0, 50, 0, -1, false}, {0, 0, 101, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CSailRadialCut(c.top, c.bottom, c.left, c.right).IsValid(), c.valid)
            << c.top << ' ' << c.bottom << ' ' << c.left << ' ' << c.right;

    // The cut's ends count as well as the copy's.
    CSailRadialCut outside(0.0, 50.0, 0.0, 0.0);
    outside.SetBottomRight(Point2d(150.0, 0.0));
    EXPECT_FALSE(outside.IsValid());
    CSailRadialCut cleared(0.0, 50.0, 0.0, 0.0);
    cleared.SetBottomRight(Point2d(0.0, 0.0));
    EXPECT_FALSE(cleared.IsValid());
}

// The seam orders by its copy: a cut end moved past it does not count.
TEST(CSailRadialCutTest, OrdersByTheSeamsCopy)
{
    CSailRadialCut lower(0.0, 60.0, 0.0, 0.0);
    const CSailRadialCut upper(0.0, 40.0, 0.0, 0.0);
    EXPECT_TRUE(lower.gt_vert(upper));
    lower.SetBottomRight(Point2d(20.0, 0.0));
    EXPECT_TRUE(lower.gt_vert(upper));
    EXPECT_FALSE(static_cast<const CSailCut&>(lower).gt_vert(upper));
    lower.SetBot(20.0);
    EXPECT_FALSE(lower.gt_vert(upper));
}

// ---- The seam's record ----------------------------------------------------------------

TEST(CSailRadialCutRecordTest, DefaultRecordMatchesItsGoldenBytes)
{
    CSailRadialCut seam;
    EXPECT_EQ(testsupport::Store(seam), testsupport::Golden("cutting/CSailRadialCut_default.bin"));
}

// The panel first, the copy brought into line with the cut's ends, no record of the
// cut and none of its Bezier form or depth function.
TEST(CSailRadialCutRecordTest, StoresPanelFirstAndTheCopyInLineWithTheCut)
{
    CSailRadialCut seam = Curved();
    seam.SetTop(1.0);
    seam.SetLeft(2.0);
    seam.SetBot(3.0);
    seam.SetRight(4.0);
    seam.SetTopLeft(Point2d(10.0, 20.0));
    seam.SetBottomRight(Point2d(30.0, 40.0));
    seam.SetBezierCurved(true);
    seam.SetBezierMidHandleLength(0.25);
    seam.SetUsesDepthFunction(true);
    seam.SetDepthFunction({Point2d(0.0, 1.0), Point2d(1.0, 2.0)});
    EXPECT_EQ(seam.GetBot(), 3.0);

    EXPECT_EQ(testsupport::Store(seam), SeamRecord(3));
    EXPECT_EQ(RadialEndsOf(seam), (RadialEnds{10, 30, 20, 40, 10, 30, 20, 40}));
}

// Each schema reads its fields and sets the cut's ends from the copy; the Bezier form
// and the depth function keep what the seam had.
TEST(CSailRadialCutRecordTest, EachSchemaReadsItsFieldsAndLeavesTheRest)
{
    for (UINT schema = 1; schema <= 3; ++schema) {
        CSailRadialCut seam(0.0, 99.0, 0.0, 98.0);
        seam.SetT1(Point2d(0.11, 0.12));
        seam.SetBezierCurved(true);
        seam.SetBezierMidHandleLength(0.25);
        seam.SetDepthFunction({Point2d(0.0, 1.0), Point2d(1.0, 2.0)});
        testsupport::Load(seam, SeamRecord(schema));

        EXPECT_EQ(seam.GetPanel(), 7) << schema;
        EXPECT_EQ(RadialEndsOf(seam), (RadialEnds{10, 30, 20, 40, 10, 30, 20, 40})) << schema;
        EXPECT_EQ(seam.IsUserCurved(), schema > 1) << schema;
        EXPECT_EQ(seam.GetDepth(), schema > 1 ? 5.0 : 0.0) << schema;
        EXPECT_EQ(seam.GetT1(), schema > 1 ? Point2d(0.3, 0.1) : Point2d(0.11, 0.12)) << schema;
        EXPECT_EQ(seam.GetT2(), schema > 1 ? Point2d(0.7, 0.2) : Point2d(0.8, 0.05)) << schema;
        EXPECT_EQ(seam.IsUserCustomCurved(), schema > 2) << schema;
        EXPECT_EQ(seam.GetCustomCurve().GetNumPoints(), schema > 2 ? 2 : 3) << schema;
        EXPECT_TRUE(seam.IsBezierCurved()) << schema;
        EXPECT_EQ(seam.GetBezierMidHandleLength(), 0.25) << schema;
        EXPECT_EQ(seam.GetDepthFunction().size(), 2u) << schema;
    }
}

TEST(CSailRadialCutRecordTest, ShortRecordRaisesTheArchiveExceptionAndChangesNothing)
{
    const std::vector<BYTE> whole = SeamRecord(3);
    for (const size_t length : {whole.size() - 1, size_t{40}, size_t{24}}) {
        CSailRadialCut seam(2, Point2d(1.0, 2.0), Point2d(3.0, 4.0));
        EXPECT_THROW(testsupport::Load(seam, std::vector<BYTE>(whole.begin(), whole.begin() + length)),
                     CArchiveException)
            << length;
        EXPECT_EQ(RadialEndsOf(seam), (RadialEnds{1, 3, 2, 4, 1, 3, 2, 4})) << length;
        EXPECT_EQ(seam.GetPanel(), 2) << length;
        EXPECT_FALSE(seam.IsUserCurved()) << length;
    }
}
