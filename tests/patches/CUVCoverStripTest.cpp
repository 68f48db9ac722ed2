// A sun cover's strip on the reference main: how it is made and marked dirty, its walk
// round the sail's edges, which edge points lie under it, places along it by
// percentage, its reference edges and the per-panel materials and alignments.
#include "patches/CUVCover.h"

#include "geometry/GeomUtil.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"
#include "settings/GlobalSettings.h"

#include "examples/reference/ReferenceDesigns.h"
#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace uvcoverstrip {
namespace {

using EdgeType = EdgeEnum::EdgeType;
using referencedesigns::SailKind;

// The cover is given a bare pointer to the main, so it is declared last: members are destroyed in
// reverse order, and the cover goes before its sail.
struct StripMain : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    // From 20 % up the luff round the foot to 30 % up the leech, anticlockwise.
    CUVCover cover{EdgeEnum::Luff, EdgeEnum::Leech, main.get(), 20.0, 30.0, false, 700.0};

    // Places come from the cover's own outline, so the result depends on the sail that outline
    // currently holds.
    Point2d EdgeAt(EdgeType edge, double percent) { return cover.GetOutline().relativeToAbs(percent, edge); }
    // The cover's GetEdgePoints returns an array the caller must free, unlike the measure's, which
    // these tests leave alone. The length is cut to whole units, which lets two runs compare as
    // exactly equal.
    int RunLength(int run)
    {
        int n = 0;
        std::unique_ptr<Point3i[]> pts(cover.GetEdgePoints(run, n));
        return static_cast<int>(GeomUtil::SumLength(pts.get(), n));
    }
};

TEST_F(StripMain, MakingAndEditingTheCoverMarksItAndTheSailDirty)
{
    // This has to come before anything clears the flag, since it shows that constructing the cover
    // alone marked the sail.
    EXPECT_TRUE(main->IsViewDirty());
    EXPECT_EQ(cover.GetSrcEdge(), EdgeEnum::Luff);
    EXPECT_EQ(cover.GetDestPos(), 30.0);
    EXPECT_EQ(cover.GetSeamAllowance(), 700.0);
    EXPECT_EQ(cover.GetCoverSide(), 0);
    EXPECT_EQ(cover.GetDefaultOutlineEdge(), 5);
    {
        // The side is chosen when a cover is constructed, so new ones are made while the setting
        // is on. The inner block ends the setting's scope before the edits below.
        testsupport::SettingScope<bool> flipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, true);
        EXPECT_EQ(CUVCover().GetCoverSide(), 1);
        EXPECT_TRUE(CUVCover(EdgeEnum::Foot, EdgeEnum::Foot, nullptr, 0.0, 50.0, false, 0.0).GetIsCoverOutputFlipped());
    }

    // The edits run in this order on one cover and lean on each other: the third adds the point
    // that the fourth moves and the fifth deletes, addressed as 1. The lambdas capture by
    // reference and run later, so EdgeAt sees the ends that SetData has set by then.
    const auto edits = std::vector<std::function<void()>>{
        [&] { cover.SetData(EdgeEnum::Foot, EdgeEnum::Leech, main.get(), 10.0, 40.0, true, 300.0); },
        [&] { cover.SetSailData(main.get()); },
        [&] { cover.AddPoint(EdgeAt(EdgeEnum::Foot, 50.0) + Point2d(0.0, 50000.0)); },
        [&] { cover.UpdatePoint(1, EdgeAt(EdgeEnum::Foot, 50.0) + Point2d(0.0, 60000.0)); },
        [&] { cover.DeletePoint(1); },
        [&] { cover.UpdateCutEdgePoint(0, EdgeAt(EdgeEnum::Foot, 60.0)); },
    };
    // The last edit moves cut 0, so a cut must exist before the loop runs.
    cover.GetCuts().push_back(CUVCover::CutLine{50.0, 50.0, EdgeEnum::Foot, 5});
    for (size_t i = 0; i < edits.size(); ++i) {
        // All three marks are put back before each edit, so that one edit cannot pass on what the
        // previous one left. Asking for the reference edges works them out and clears their stale
        // mark.
        cover.SetDeveloped(true);
        cover.GetReferenceEdges();
        main->SetViewDirty(false);
        edits[i]();
        EXPECT_FALSE(cover.GetDeveloped()) << i;
        EXPECT_TRUE(cover.GetReferenceEdgesStale()) << i;
        EXPECT_TRUE(main->IsViewDirty()) << i;
    }
    // These values come from the first edit and have survived the other five. The list of control
    // points is empty again because the added point was deleted.
    EXPECT_EQ(cover.GetSrcEdge(), EdgeEnum::Foot);
    EXPECT_TRUE(cover.GetIsSpline());
    EXPECT_EQ(cover.GetSeamAllowance(), 300.0);
    EXPECT_TRUE(cover.GetOutline().GetControlPoints().empty());
}

// Here the walk's direction picks the corner, not the position. From foot 42 the nearer corner is
// the tack, yet an anticlockwise walk goes on to leech 0. The position is then set to the corner's
// place on the edge reached, such as luff 100 when coming from the head.
TEST_F(StripMain, TheWalkStepsRoundTheCornersInItsDirection)
{
    struct Case {
        bool clockwise;
        EdgeType edge;
        EdgeType next;
        double nextPos;
        EdgeType previous;
        double previousPos;
    };
    const Case cases[] = {
        {false, EdgeEnum::Foot, EdgeEnum::Leech, 0.0, EdgeEnum::Luff, 0.0},
        {false, EdgeEnum::Head, EdgeEnum::Luff, 100.0, EdgeEnum::Leech, 100.0},
        {true, EdgeEnum::Foot, EdgeEnum::Luff, 0.0, EdgeEnum::Leech, 0.0},
        {true, EdgeEnum::Leech, EdgeEnum::Foot, 100.0, EdgeEnum::Head, 100.0},
        {true, EdgeEnum::Midline, EdgeEnum::Midline, 0.0, EdgeEnum::Midline, 0.0},
    };
    for (const Case& c : cases) {
        cover.SetClockwise(c.clockwise);
        EdgeType edge = c.edge;
        double position = 42.0;
        cover.GetNextEdgePos(edge, position);
        EXPECT_EQ(edge, c.next) << c.edge;
        // The midline has no corner to arrive at, so only its edge is checked.
        if (c.edge != EdgeEnum::Midline) {
            EXPECT_EQ(position, c.nextPos) << c.edge;
        }
        edge = c.edge;
        // The position still holds what the step forward left, which shows that the step back does
        // not depend on it either.
        cover.GetPrevEdgePos(edge, position);
        EXPECT_EQ(edge, c.previous) << c.edge;
        if (c.edge != EdgeEnum::Midline) {
            EXPECT_EQ(position, c.previousPos) << c.edge;
        }
    }
    // The last rows leave the cover clockwise, and the edge numbers below count along the walk.
    cover.SetClockwise(false);
    EXPECT_EQ(cover.GetEdge(0), EdgeEnum::Luff);
    EXPECT_EQ(cover.GetEdge(1), EdgeEnum::Foot);
    // Three steps on from the foot, anticlockwise: leech, head, luff.
    EXPECT_EQ(cover.GetEdge(EdgeEnum::Foot, 3), EdgeEnum::Luff);
    double position = 80.0;
    // The static function ignores the walk and turns at the nearer corner, so leech 80 goes to the
    // top, which is 100 on the head.
    EXPECT_EQ(CUVCover::GetNextEdge(EdgeEnum::Leech, position), EdgeEnum::Head);
    EXPECT_EQ(position, 100.0);
    EXPECT_TRUE(CUVCover::is_edge_clockwise(EdgeEnum::Head));
    EXPECT_FALSE(CUVCover::is_edge_clockwise(EdgeEnum::Foot));
}

TEST_F(StripMain, PointsUnderTheStripFollowTheWalkEvenWhenBothEndsShareAnEdge)
{
    struct Case {
        bool clockwise;
        EdgeType src;
        double srcPos;
        EdgeType dest;
        double destPos;
        EdgeType edge;
        double position;
        bool under;
    };
    // Anticlockwise from luff 20 to leech 30, the strip runs down the luff from 20 to 0, along the
    // whole foot and up the leech to 30. So luff 10 is under it and luff 30 is not. A position of
    // 100 or below 0 does not count, even on an edge that is wholly covered.
    const Case cases[] = {
        {false, EdgeEnum::Luff, 20.0, EdgeEnum::Leech, 30.0, EdgeEnum::Luff, 10.0, true},
        {false, EdgeEnum::Luff, 20.0, EdgeEnum::Leech, 30.0, EdgeEnum::Luff, 30.0, false},
        {false, EdgeEnum::Luff, 20.0, EdgeEnum::Leech, 30.0, EdgeEnum::Foot, 50.0, true},
        {false, EdgeEnum::Luff, 20.0, EdgeEnum::Leech, 30.0, EdgeEnum::Leech, 29.0, true},
        {false, EdgeEnum::Luff, 20.0, EdgeEnum::Leech, 30.0, EdgeEnum::Leech, 31.0, false},
        {false, EdgeEnum::Luff, 20.0, EdgeEnum::Leech, 30.0, EdgeEnum::Head, 50.0, false},
        {false, EdgeEnum::Luff, 20.0, EdgeEnum::Leech, 30.0, EdgeEnum::Foot, 100.0, false},
        {false, EdgeEnum::Luff, 20.0, EdgeEnum::Leech, 30.0, EdgeEnum::Foot, -1.0, false},
        // One run along the foot, in its own direction.
        {false, EdgeEnum::Foot, 20.0, EdgeEnum::Foot, 60.0, EdgeEnum::Foot, 40.0, true},
        {false, EdgeEnum::Foot, 20.0, EdgeEnum::Foot, 60.0, EdgeEnum::Foot, 10.0, false},
        // Round the sail from 60 % back to 20 % of the foot.
        {false, EdgeEnum::Foot, 60.0, EdgeEnum::Foot, 20.0, EdgeEnum::Foot, 70.0, true},
        {false, EdgeEnum::Foot, 60.0, EdgeEnum::Foot, 20.0, EdgeEnum::Foot, 10.0, true},
        {false, EdgeEnum::Foot, 60.0, EdgeEnum::Foot, 20.0, EdgeEnum::Foot, 40.0, false},
        // Walking clockwise the foot runs back from 60 % to 20 %: one run, between them.
        {true, EdgeEnum::Foot, 60.0, EdgeEnum::Foot, 20.0, EdgeEnum::Foot, 40.0, true},
        {true, EdgeEnum::Foot, 60.0, EdgeEnum::Foot, 20.0, EdgeEnum::Foot, 70.0, false},
        // Clockwise from 20 % round the sail back to 60 %.
        {true, EdgeEnum::Foot, 20.0, EdgeEnum::Foot, 60.0, EdgeEnum::Foot, 40.0, false},
        {true, EdgeEnum::Foot, 20.0, EdgeEnum::Foot, 60.0, EdgeEnum::Foot, 10.0, true},
    };
    // When both ends share an edge, their order along the walk decides between one short run and a
    // trip round the sail. Anticlockwise, foot 20 to 60 is a single run; foot 60 to 20 covers 60
    // up to the clew, the other edges, and 0 to 20. Walking clockwise swaps the two.
    for (const Case& c : cases) {
        cover.SetClockwise(c.clockwise);
        cover.GetOutline().SetEnds(c.src, c.srcPos, c.dest, c.destPos);
        EXPECT_EQ(cover.IsPartOfCover(c.edge, c.position), c.under)
            << c.clockwise << " " << c.src << " " << c.srcPos << " " << c.dest << " " << c.destPos << " at " << c.edge
            << " " << c.position;
    }
}

// The two overloads are checked against each other: one gives an edge and a position on it, the
// other a point in space. Both have to divide the strip's length over its runs in the same way to
// meet.
TEST_F(StripMain, PercentagesAlongTheStripAgreeWithItsPointsOnEveryRun)
{
    struct Ends {
        bool clockwise;
        EdgeType src;
        double srcPos;
        EdgeType dest;
        double destPos;
    };
    // The second walks the whole luff against its own direction, from the head down;
    // the third the whole leech. The measure's head has no points: the joined runs
    // step across it, which the tolerance allows for.
    const Ends ends[] = {{false, EdgeEnum::Luff, 20.0, EdgeEnum::Leech, 30.0},
                         {false, EdgeEnum::Leech, 50.0, EdgeEnum::Foot, 50.0},
                         {true, EdgeEnum::Foot, 30.0, EdgeEnum::Foot, 60.0}};
    for (const Ends& e : ends) {
        cover.SetClockwise(e.clockwise);
        cover.GetOutline().SetEnds(e.src, e.srcPos, e.dest, e.destPos);
        // 48 and 52 straddle the middle of the strip. The list stops at 99 because 100 is answered
        // with the edge after the last run, which would not match the strip's end.
        for (double percent : {0.0, 5.0, 25.0, 48.0, 52.0, 75.0, 99.0}) {
            // Values that no strip here can give are set first, so a call that wrote nothing would
            // not pass unseen.
            EdgeType edge = EdgeEnum::Midline;
            double position = -1.0;
            cover.GetPointPercentageAlongEdge(percent, edge, position);
            const Point3i p = cover.GetPointPercentageAlongEdge(percent);
            EXPECT_LT((EdgeAt(edge, position) - Point2d(p.x, p.z)).norm(), 10000.0)
                << e.src << " " << percent << ": " << edge << " " << position;
        }
    }
    cover.SetClockwise(false);
    cover.GetOutline().SetEnds(EdgeEnum::Luff, 20.0, EdgeEnum::Leech, 30.0);
    EdgeType edge = EdgeEnum::Midline;
    double position = -1.0;
    // At 0 the result is the source itself, exactly 20, although the luff is walked downwards from
    // there.
    cover.GetPointPercentageAlongEdge(0.0, edge, position);
    EXPECT_EQ(edge, EdgeEnum::Luff);
    EXPECT_EQ(position, 20.0);
    // Past the end: the edge after the last run, at 0.
    cover.GetPointPercentageAlongEdge(100.0, edge, position);
    // The runs are luff, foot and leech, and the step after the leech leads to the head. The
    // answer is therefore not leech 30, and a caller that wants the strip's end has to take the
    // destination.
    EXPECT_EQ(edge, EdgeEnum::Head);
    EXPECT_EQ(position, 0.0);
}

TEST_F(StripMain, APointNearASailEdgeHasItsFractionAlongIt)
{
    const Point2d foot = EdgeAt(EdgeEnum::Foot, 30.0);
    int n = 0;
    // This array belongs to the measure and is not freed here.
    Point3i* pts = main->GetMeasure().GetEdgePoints(EdgeEnum::Foot, n);
    const Point3i onFoot = GeomUtil::PointOnPolyLine(pts, n, GeomUtil::SumLength(pts, n) * 0.3);
    double fraction = -1.0;
    // The return value says whether the point is within the given distance of the edge; the
    // fraction runs from 0 to 1, not to 100.
    EXPECT_TRUE(cover.GetEdgePointDistanceFraction(onFoot, EdgeEnum::Foot, 500.0, fraction));
    EXPECT_NEAR(fraction, 0.3, 0.001);
    fraction = -1.0;
    // A flat point keeps the height in its y, so foot.y goes into z here. Raised by 100000, the
    // point is far outside the limit of 500.
    const Point3i above(static_cast<int>(foot.x), onFoot.y, static_cast<int>(foot.y) + 100000);
    EXPECT_FALSE(cover.GetEdgePointDistanceFraction(above, EdgeEnum::Foot, 500.0, fraction));
    // The fraction is written even when the answer is false, so a caller must look at the return
    // value before using it.
    EXPECT_NEAR(fraction, 0.3, 0.01);
    // The same point is refused for the midline, though it lies on the foot.
    EXPECT_FALSE(cover.GetEdgePointDistanceFraction(onFoot, EdgeEnum::Midline, 500.0, fraction));
}

// Cuts divide the strip, so 3 cuts make 4 panels. Both lists are brought to that length when they
// are asked for, but only the alignments are ever shortened here.
TEST_F(StripMain, MaterialsOnlyGrowWhileAlignmentsFollowThePanelCount)
{
    cover.GetCuts().resize(3);
    // An index beyond the panels gives 0, and the call still fills the empty list up to four
    // entries.
    EXPECT_EQ(cover.GetMaterial(7), 0);
    EXPECT_EQ(cover.GetMaterials(), std::vector<int>(4, 0));
    // The value comes first and the panel second: this puts material 2 on panel 1. Panel 6 does
    // not exist, so the next call changes nothing.
    cover.SetMaterial(2, 1);
    cover.SetMaterial(9, 6);
    EXPECT_EQ(cover.GetMaterials(), std::vector<int>({0, 2, 0, 0}));
    // With two panels left the materials keep all four entries, so adding the cuts again brings
    // the old choices back.
    cover.GetCuts().resize(1);
    EXPECT_EQ(cover.GetMaterial(1), 2);
    EXPECT_EQ(cover.GetMaterials().size(), 4u);

    cover.GetCuts().resize(3);
    // The missing alignments copy the last one present, so {2, 3} grows to {2, 3, 3, 3}. An empty
    // list has nothing to copy and is filled with 1, as shown further down.
    cover.GetAlignments() = {2, 3};
    cover.CheckAlignmentCount();
    EXPECT_EQ(cover.GetAlignments(), std::vector<int>({2, 3, 3, 3}));
    cover.GetCuts().resize(1);
    // Panel 3 is gone and answers 1, and the same call shortens the list to the two panels that
    // remain.
    EXPECT_EQ(cover.GetAlignment(3), 1);
    EXPECT_EQ(cover.GetAlignments(), std::vector<int>({2, 3}));
    cover.SetAlignment(4, 0);
    cover.SetAlignment(4, 5);
    EXPECT_EQ(cover.GetAlignments(), std::vector<int>({4, 3}));
    cover.GetAlignments().clear();
    EXPECT_EQ(cover.GetAlignment(1), 1);
    EXPECT_EQ(cover.GetAlignments(), std::vector<int>({1, 1}));

    // A ply cover stores its ply panels' entries, whatever its cuts.
    cover.SetPlyCover(true);
    cover.SetNumPlyPanels(3);
    CUVCover loaded;
    testsupport::Load(loaded, testsupport::Store(cover));
    EXPECT_EQ(loaded.GetMaterials(), std::vector<int>({0, 2, 0}));
    EXPECT_EQ(loaded.GetAlignments(), std::vector<int>({1, 1, 1}));
    EXPECT_EQ(loaded.GetPlyPanelCount(), 3);
}

TEST_F(StripMain, OfTwoRunsOfEqualLengthTheSecondIsTheReferenceEdge)
{
    // From the middle of the foot round the clew up the leech, the leech run grown
    // until its length matches the foot run's.
    cover.SetClockwise(false);
    // Bisection on the leech position: a leech run shorter than the foot run raises the lower
    // limit, otherwise the upper one comes down. The two lengths start out different so that the
    // loop is entered, and 60 halvings exhaust a double's precision.
    double low = 0.0;
    double high = 100.0;
    int footRun = 0;
    int leechRun = -1;
    for (int i = 0; i < 60 && footRun != leechRun; ++i) {
        const double mid = (low + high) / 2.0;
        cover.GetOutline().SetEnds(EdgeEnum::Foot, 50.0, EdgeEnum::Leech, mid);
        footRun = RunLength(0);
        leechRun = RunLength(1);
        (leechRun < footRun ? low : high) = mid;
    }
    // The loop may also end without a match, and then there is no tie to test, so the test stops
    // here.
    ASSERT_EQ(footRun, leechRun);
    // The ends were set on the outline directly, so the cover is told that its reference edges
    // need working out again.
    cover.SetDirty();
    // Neither run covers a whole edge, and the cover then settles on a single reference edge: the
    // longest run, the later one on a tie.
    ASSERT_EQ(cover.GetReferenceEdges().size(), 1u);
    EXPECT_EQ(cover.GetReferenceEdges()[0].edge, EdgeEnum::Leech);
    EXPECT_EQ(cover.GetLongestEdge(), EdgeEnum::Leech);
}

TEST(CUVCoverStripSails, ACoverRoundTheSailLeavesOutTheHeadOrOnAGaffTopsailTheFoot)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    struct Case {
        SailKind kind;
        std::vector<int> edges;
    };
    // Walking anticlockwise from the leech the whole edges are the head, the luff and
    // the foot.
    const Case cases[] = {{SailKind::Main, {EdgeEnum::Luff, EdgeEnum::Foot}},
                          {SailKind::GaffTopsail, {EdgeEnum::Head, EdgeEnum::Luff}}};
    for (const Case& c : cases) {
        std::unique_ptr<CBasicSail> sail = boat.Sail(c.kind);
        // Up the leech from 50 % round the head, the luff and the foot to 40 %.
        CUVCover cover(EdgeEnum::Leech, EdgeEnum::Leech, sail.get(), 50.0, 40.0, false, 0.0);
        // The leech counts twice, once for the run above 50 and once for the run up to 40, with
        // the three whole edges in between.
        ASSERT_EQ(cover.GetNumEdges(), 5);
        std::vector<int> edges;
        for (const CUVCover::ReferenceEdge& e : cover.GetReferenceEdges())
            edges.push_back(e.edge);
        // The order is compared as well, and it follows the walk. Neither part of the leech is
        // listed.
        EXPECT_EQ(edges, c.edges) << static_cast<int>(c.kind);
    }
}

// A cover record of the given schema: two cuts (edges 1 and 2, far ends on the outline
// edge 2 where the schema holds it), m materials 7, 8, ... and as many alignments 4.
std::vector<BYTE> CoverRecord(int schema, int cuts, int materials)
{
    return testsupport::StoreWith([&](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "CUVCover", schema);
        CUVCoverOutline outline;
        outline.Serialize(ar);
        ar << 250.0 << cuts;
        // Only counts from 1 to 9 get cut data. Others are written bare, which gives the tests
        // records whose count promises more than they hold.
        const int held = cuts > 0 && cuts < 10 ? cuts : 0;
        // Cut data is stored field by field and not cut by cut: all positions, then all edges,
        // then the outline edges. The second cut gets positions 20 and 40 and edge 2.
        for (int i = 0; i < held; ++i)
            ar << 10.0 * (i + 1) << 20.0 * (i + 1);
        for (int i = 0; i < held; ++i)
            ar << i + 1;
        if (schema > 7)
            for (int i = 0; i < held; ++i)
                ar << 2;
        if (schema > 4)
            ar << materials;
        // A count of 0 or less writes no entries, and a large one stops at ten, so the record
        // stays small whatever the count claims.
        for (int i = 0; i < materials && i < 10; ++i)
            ar << 7 + i;
        ar << BYTE(1) << 1.0 << 2.0 << 3.0 << BYTE(0);
        // The alignments have no count of their own and must match the materials in number.
        if (schema > 6)
            for (int i = 0; i < materials && i < 10; ++i)
                ar << 4;
        if (schema > 8)
            ar << 1;
        if (schema > 9)
            ar << 5.0 << 6.0;
    });
}

TEST(CUVCoverStripRecord, OlderCoverSchemasKeepWhatTheyDoNotHold)
{
    struct Case {
        int schema;
        int outlineEdge;
        int side;
        double head;
    };
    // Schema 7 holds no outline edge, no side and no head allowance: the cuts get 5, a cover's
    // default outline edge, the side stays 0 and the head keeps the 9 set before loading. Schema 9
    // brings the first two, and schema 10 replaces the 9 with 5.
    const Case cases[] = {{7, 5, 0, 9.0}, {9, 2, 1, 9.0}, {10, 2, 1, 5.0}};
    for (const Case& c : cases) {
        CUVCover cover;
        cover.SetHeadOutlineExcess(9.0, 9.0);
        // Loading changes what the strip is made from, so it has to clear this mark.
        cover.SetDeveloped(true);
        testsupport::Load(cover, CoverRecord(c.schema, 2, 3));
        ASSERT_EQ(cover.GetCuts().size(), 2u) << c.schema;
        EXPECT_EQ(cover.GetCuts()[1].edge, 2) << c.schema;
        EXPECT_EQ(cover.GetCuts()[1].outlinePos, 40.0) << c.schema;
        EXPECT_EQ(cover.GetCuts()[1].outlineEdge, c.outlineEdge) << c.schema;
        EXPECT_EQ(cover.GetMaterials(), std::vector<int>({7, 8, 9})) << c.schema;
        EXPECT_EQ(cover.GetAlignments(), std::vector<int>({4, 4, 4})) << c.schema;
        EXPECT_EQ(cover.GetSeamAllowance(), 250.0) << c.schema;
        EXPECT_TRUE(cover.GetClockwise()) << c.schema;
        EXPECT_EQ(cover.GetLeechExcessAllowance(), 2.0) << c.schema;
        EXPECT_EQ(cover.GetCoverSide(), c.side) << c.schema;
        EXPECT_EQ(cover.GetHeadExcessAllowance(), c.head) << c.schema;
        EXPECT_FALSE(cover.GetDeveloped()) << c.schema;
    }
}

TEST(CUVCoverStripRecord, CountsTheBytesCannotHoldAreRefusedAndOthersBelowOneReadNothing)
{
    for (int cuts : {0, -4}) {
        CUVCover cover;
        // A cut is put in first because a count below one leaves the cuts as they were. Reading
        // the materials as 7 and 8 then shows that nothing after the count was skipped.
        cover.GetCuts().resize(1);
        cover.GetMaterials() = {3};
        testsupport::Load(cover, CoverRecord(10, cuts, 2));
        EXPECT_EQ(cover.GetCuts().size(), 1u) << cuts;
        EXPECT_EQ(cover.GetMaterials(), std::vector<int>({7, 8})) << cuts;
    }
    // Materials behave differently from cuts: a count of 0 or less empties the list. The direction
    // is the byte right after the count, so reading it as clockwise shows that the load is still
    // in step.
    for (int materials : {0, -2}) {
        CUVCover cover;
        cover.GetMaterials() = {3};
        testsupport::Load(cover, CoverRecord(10, 0, materials));
        EXPECT_TRUE(cover.GetMaterials().empty()) << materials;
        EXPECT_TRUE(cover.GetClockwise()) << materials;
    }
    // The first record claims 100000 cuts and holds none; the second claims 100000 materials and
    // holds ten. Both must throw, whichever list the false count belongs to.
    for (auto [cuts, materials] : {std::pair{100000, 1}, std::pair{0, 100000}}) {
        CUVCover cover;
        EXPECT_THROW(testsupport::Load(cover, CoverRecord(10, cuts, materials)), CArchiveException)
            << cuts << " " << materials;
    }
}


} // namespace
} // namespace uvcoverstrip
