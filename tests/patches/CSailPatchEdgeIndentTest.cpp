// Plies kept in from the sail edge on the reference main: the run beside the edge
// moves sideways by the indent and is set back on the foot, the other run is cut to
// start where it now starts, flat and on the sail; a ply without an indent, and a
// head ply, keep their runs as the edges give them.
#include "patches/CSailPatch.h"

#include "ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CPatchLayer.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"

#include "support/FlatTestSail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

struct IndentRun2 {
    std::unique_ptr<Point2d[]> pts;
    int n = 0;
};
struct IndentRun3 {
    std::unique_ptr<Point3i[]> pts;
    int n = 0;
};

// The least distance from p to the polyline.
double IndentDistanceTo(const IndentRun2& run, const Point2d& p)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 1; i < run.n; ++i) {
        const Point2d a = run.pts[i - 1];
        const Point2d d = run.pts[i] - a;
        const double t = std::clamp(((p - a).x * d.x + (p - a).y * d.y) / (d.x * d.x + d.y * d.y), 0.0, 1.0);
        best = std::min(best, (p - (a + d * t)).norm());
    }
    return best;
}

struct EdgeIndentPlies : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailPatch* patch = nullptr;
    CPatchLayer* ply = nullptr;

    void Place(PatchLocation::Type location, int indent)
    {
        int index = 0;
        patch = sail->GetPatch(location, 0, index);
        ply = new CPatchLayer(sail.get(), patch, 12.0, 12.0, CPatchLayer::Stack, false, false);
        ply->SetEdgeIndent(indent);
        patch->GetLayerList().push_back(ply);
    }
    IndentRun2 Flat(bool edge2, bool raw)
    {
        IndentRun2 r;
        r.pts.reset(edge2 ? patch->GetEdge2Points(ply, r.n, raw) : patch->GetEdge1Points(ply, r.n, raw));
        return r;
    }
    IndentRun3 OnSail(bool edge2)
    {
        IndentRun3 r;
        r.pts.reset(edge2 ? patch->GetEdge2Points3d(ply, r.n) : patch->GetEdge1Points3d(ply, r.n));
        return r;
    }
    int OffSurface(Point3i p)
    {
        Point3i q = p;
        sail->GetSurface(0.0).GetOffset(q);
        return std::abs(q.y - p.y);
    }
};

TEST_F(EdgeIndentPlies, TackPlyMovesAftOfTheLuffAndStandsOnTheFoot)
{
    Place(PatchLocation::Tack, 500);
    const IndentRun2 raw = Flat(false, true);
    const IndentRun2 edge1 = Flat(false, false);
    ASSERT_GT(raw.n, 2);
    ASSERT_EQ(edge1.n, raw.n);
    // A positive indent moves a run going up the luff to its right: aft.
    EXPECT_GT(edge1.pts[edge1.n / 2].x, raw.pts[raw.n / 2].x + 400.0);
    EXPECT_NEAR(IndentDistanceTo(raw, edge1.pts[edge1.n / 2]), 500.0, 5.0);
    // Lifted by a whole number of units onto the foot where it now starts.
    const double footZ = sail->GetFootAtX(static_cast<int>(edge1.pts[0].x)).z;
    EXPECT_LT(std::abs(edge1.pts[0].y - footZ), 1.0 + 1e-9);

    const IndentRun2 edge2 = Flat(true, false);
    ASSERT_GT(edge2.n, 0);
    EXPECT_EQ(edge2.pts[0].x, edge1.pts[0].x);
    EXPECT_EQ(edge2.pts[0].y, edge1.pts[0].y);

    const IndentRun3 sail1 = OnSail(false);
    const IndentRun3 sail2 = OnSail(true);
    ASSERT_GT(sail1.n, 2);
    ASSERT_GT(sail2.n, 0);
    for (int i = 0; i < sail1.n; ++i)
        EXPECT_LE(OffSurface(sail1.pts[i]), 1) << i;
    EXPECT_LE(std::abs(sail->GetFootAtX(sail1.pts[0].x).z - sail1.pts[0].z), 2);
    EXPECT_EQ(sail2.pts[0], sail1.pts[0]);
}

TEST_F(EdgeIndentPlies, ClewPlyMovesForwardOfTheLeechAndTheFootRunFollows)
{
    Place(PatchLocation::Clew, 500);
    const IndentRun2 raw = Flat(true, true);
    const IndentRun2 edge2 = Flat(true, false);
    const IndentRun2 edge1 = Flat(false, false);
    ASSERT_GT(raw.n, 2);
    ASSERT_GT(edge1.n, 0);
    // Up the leech the run's right is forward.
    EXPECT_LT(edge2.pts[edge2.n / 2].x, raw.pts[raw.n / 2].x - 400.0);
    EXPECT_EQ(edge1.pts[0].x, edge2.pts[0].x);
    EXPECT_EQ(edge1.pts[0].y, edge2.pts[0].y);
    const IndentRun3 sail1 = OnSail(false);
    const IndentRun3 sail2 = OnSail(true);
    ASSERT_GT(sail1.n, 0);
    EXPECT_EQ(sail1.pts[0], sail2.pts[0]);
}

TEST_F(EdgeIndentPlies, RunsStayAsTheEdgesGiveThemWithoutAnIndentOrAtTheHead)
{
    struct Case {
        PatchLocation::Type location;
        int indent;
    };
    for (const Case c : {Case{PatchLocation::Tack, 0}, Case{PatchLocation::Clew, 0}, Case{PatchLocation::Head, 500}}) {
        SCOPED_TRACE(c.location);
        Place(c.location, c.indent);
        for (bool edge2 : {false, true}) {
            const IndentRun2 raw = Flat(edge2, true);
            const IndentRun2 run = Flat(edge2, false);
            ASSERT_EQ(run.n, raw.n);
            for (int i = 0; i < run.n; ++i)
                EXPECT_EQ(run.pts[i], raw.pts[i]) << i;
        }
        patch->ClearLayers();
    }
}

} // namespace

namespace {

TEST_F(EdgeIndentPlies, StartPointsAndCornerFollowThePlace)
{
    struct Case {
        int location;
        Point3i edge1, edge1Alternative, edge2, origin;
    };
    const Point3i tack = sail->GetOrigin(MAST_MAX_BEND);
    const Point3i clewLeech = sail->GetLeechAt(0.0, 0);
    const Point3i headAft = sail->GetHead(false, MAST_MAX_BEND);
    for (const Case& c : {Case{PatchLocation::Tack, tack, tack, tack, tack},
                          Case{PatchLocation::Clew, clewLeech, clewLeech, clewLeech, sail->GetClew()},
                          Case{PatchLocation::Head, sail->GetHeadAt(0.0), sail->GetLeechAt(1.0, 0),
                               sail->GetLuffAt(1.0, 0), headAft},
                          Case{PatchLocation::Peak, headAft, headAft, headAft, sail->GetHeadAt(0.0)},
                          Case{9, tack, tack, clewLeech, tack}, Case{8, {}, {}, {}, {}}}) {
        SCOPED_TRACE(c.location);
        const CSailPatch placed(sail.get(), static_cast<PatchLocation::Type>(c.location));
        EXPECT_EQ(placed.GetEdge1StartPoint(false), c.edge1);
        EXPECT_EQ(placed.GetEdge1StartPoint(true), c.edge1Alternative);
        // Edge 2 takes no alternative.
        EXPECT_EQ(placed.GetEdge2StartPoint(true), c.edge2);
        EXPECT_EQ(placed.GetEdge2StartPoint(false), c.edge2);
        EXPECT_EQ(placed.GetOrigin3D(), c.origin);
    }
    const CSailPatch loose(nullptr, PatchLocation::Tack);
    EXPECT_EQ(loose.GetOrigin3D(), Point3i());
}

TEST_F(EdgeIndentPlies, JoinedRunHoldsTheCornerOnceFromEitherEdge)
{
    Place(PatchLocation::Tack, 0);
    const IndentRun3 edge1 = OnSail(false);
    const IndentRun3 edge2 = OnSail(true);
    ASSERT_GT(edge1.n, 1);
    ASSERT_GT(edge2.n, 1);
    for (bool edge2First : {false, true}) {
        SCOPED_TRACE(edge2First);
        int n = 0;
        std::unique_ptr<Point3i[]> joined(patch->GetSailEdgePoints3d(ply, n, edge2First));
        ASSERT_EQ(n, edge1.n + edge2.n - 1);
        const IndentRun3& first = edge2First ? edge2 : edge1;
        const IndentRun3& second = edge2First ? edge1 : edge2;
        EXPECT_EQ(joined[0], first.pts[first.n - 1]);
        EXPECT_EQ(joined[first.n - 1], first.pts[0]);
        EXPECT_EQ(joined[first.n], second.pts[1]);
        EXPECT_EQ(joined[n - 1], second.pts[second.n - 1]);
    }
    int n = 5;
    EXPECT_EQ(patch->GetSailEdgePoints3d(nullptr, n, false), nullptr);
    EXPECT_EQ(n, 0);
}

TEST_F(EdgeIndentPlies, LeechCrossRunIsTheCutsEndAtTheLeech)
{
    Place(PatchLocation::Tack, 0);
    int count = 0;
    std::unique_ptr<Point3i[]> cut(sail->GetCrossCutPoints(30.0, 40.0, count));
    ASSERT_GT(count, 1);
    int n = 0;
    std::unique_ptr<Point3i[]> run(patch->GetCrossPointsLeech3d(30.0, 40.0, 50000.0, n));
    ASSERT_GT(n, 1);
    EXPECT_NEAR(GeomUtil::SumLength(run.get(), n), 50000.0, 50.0);
    // It walks back from the leech end.
    EXPECT_LE((run[0] - cut[count - 1]).norm(), 1.0);
    int m = 0;
    std::unique_ptr<Point2d[]> flat(patch->GetCrossPointsLeech(30.0, 40.0, 50000.0, m));
    ASSERT_EQ(m, n);
    EXPECT_NEAR(GeomUtil::SumLength(flat.get(), m), GeomUtil::SumLength(run.get(), n), 5.0);
}

// With a split clew the clew ply follows the split: edge 2 up the upper leech from
// its start, edge 1 back along the lower leech to its end, and an indent moves edge 2
// onto the clew's corner curve.
TEST_F(EdgeIndentPlies, SplitClewPlyFollowsTheTwoLeeches)
{
    sail->SetSplitClewEnabled(true);
    sail->SetSplitClewFootLength(180000);
    sail->SetSplitClewClewHeight(60000);
    sail->SetGeomDirty(true);
    sail->GetSurface(0.0);
    sail->ComputeSplitClewPosition();
    int nu = 0;
    int nl = 0;
    std::unique_ptr<Point3i[]> upperLeech(sail->GetSplitClewUpperLeechPoints(nu));
    std::unique_ptr<Point3i[]> lowerLeech(sail->GetSplitClewLowerLeechPoints(nl));
    ASSERT_GT(nu, 1);
    ASSERT_GT(nl, 1);
    Place(PatchLocation::Clew, 0);
    const IndentRun3 edge1 = OnSail(false);
    const IndentRun3 edge2 = OnSail(true);
    ASSERT_GT(edge1.n, 1);
    ASSERT_GT(edge2.n, 1);
    EXPECT_EQ(edge2.pts[0], upperLeech[0]);
    EXPECT_NEAR(GeomUtil::SumLength(edge2.pts.get(), edge2.n),
                std::min(ply->GetLengthAbs(), GeomUtil::SumLength(upperLeech.get(), nu)), 1.0);
    EXPECT_EQ(edge1.pts[0], lowerLeech[nl - 1]);
    EXPECT_NEAR(GeomUtil::SumLength(edge1.pts.get(), edge1.n), ply->GetWidthAbs(), 1.0);
    patch->ClearLayers();

    Place(PatchLocation::Clew, 500);
    const IndentRun2 flat = Flat(true, false);
    ASSERT_GT(flat.n, 0);
    const double cornerZ = sail->GetClewCornerCurvePointAtX(static_cast<int>(flat.pts[0].x)).z;
    EXPECT_LT(std::abs(flat.pts[0].y - cornerZ), 1.0 + 1e-9);
}

// The places of gaff sails and of a gaff topsail's head: each run starts at its
// corner and leaves it its own way, as long as the ply asks where the edge is long
// enough; a gaff's head ply runs its second edge down the gaff, a main's down the luff.
TEST(EdgeIndentRowsTest, GaffPlacesRunFromTheirCorners)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    struct Runs {
        std::unique_ptr<CBasicSail> sail;
        CPatchLayer* ply = nullptr;
        IndentRun3 edge1, edge2;
    };
    const auto place = [&boat](referencedesigns::SailKind kind, int location) {
        Runs r;
        r.sail = boat.Sail(kind);
        int index = 0;
        CSailPatch* patch = r.sail->GetPatch(static_cast<PatchLocation::Type>(location), 0, index);
        r.ply = new CPatchLayer(r.sail.get(), patch, 10.0, 10.0, CPatchLayer::Stack, false, false);
        patch->GetLayerList().push_back(r.ply);
        r.edge1.pts.reset(patch->GetEdge1Points3d(r.ply, r.edge1.n));
        r.edge2.pts.reset(patch->GetEdge2Points3d(r.ply, r.edge2.n));
        return r;
    };
    const auto length = [](const IndentRun3& run) { return GeomUtil::SumLength(run.pts.get(), run.n); };
    const auto direction = [](const IndentRun3& run) { return run.pts[run.n - 1] - run.pts[0]; };

    Runs throat = place(referencedesigns::SailKind::GaffMain, PatchLocation::Throat);
    ASSERT_GT(throat.edge1.n, 1);
    ASSERT_GT(throat.edge2.n, 1);
    EXPECT_EQ(throat.edge1.pts[0], throat.sail->GetThroat());
    EXPECT_EQ(throat.edge2.pts[0], throat.sail->GetThroat());
    EXPECT_NEAR(length(throat.edge1), throat.ply->GetWidthAbs(), 0.01 * throat.ply->GetWidthAbs());
    EXPECT_NEAR(length(throat.edge2), throat.ply->GetLengthAbs(), 0.01 * throat.ply->GetLengthAbs());
    EXPECT_GT(direction(throat.edge1).z, 0); // up the gaff
    EXPECT_LT(direction(throat.edge2).z, 0); // down the luff

    Runs peak = place(referencedesigns::SailKind::GaffMain, PatchLocation::Peak);
    ASSERT_GT(peak.edge1.n, 1);
    ASSERT_GT(peak.edge2.n, 1);
    EXPECT_EQ(peak.edge1.pts[0], peak.edge2.pts[0]);
    EXPECT_LT(direction(peak.edge1).z, 0); // down the leech
    EXPECT_LT(direction(peak.edge2).x, 0); // forward along the head
    EXPECT_LE(length(peak.edge2), peak.ply->GetLengthAbs() + 1.0);

    Runs gaffHead = place(referencedesigns::SailKind::GaffMain, PatchLocation::Head);
    Runs mainHead = place(referencedesigns::SailKind::Main, PatchLocation::Head);
    ASSERT_GT(gaffHead.edge2.n, 1);
    ASSERT_GT(mainHead.edge2.n, 1);
    EXPECT_NEAR(length(gaffHead.edge2), gaffHead.ply->GetLengthAbs(), 0.01 * gaffHead.ply->GetLengthAbs());
    // Down the gaff it goes forward as much as it comes down; down a main's luff it
    // barely moves forward.
    const Point3i gaffWay = direction(gaffHead.edge2);
    const Point3i luffWay = direction(mainHead.edge2);
    EXPECT_GT(std::abs(gaffWay.x), std::abs(gaffWay.z) / 2);
    EXPECT_LT(std::abs(luffWay.x), std::abs(luffWay.z) / 4);

    Runs topsail = place(referencedesigns::SailKind::GaffTopsail, 9);
    ASSERT_GT(topsail.edge1.n, 1);
    ASSERT_GT(topsail.edge2.n, 1);
    EXPECT_EQ(topsail.edge1.pts[0], topsail.sail->GetOrigin(MAST_MAX_BEND));
    EXPECT_EQ(topsail.edge2.pts[0], topsail.sail->GetLeechAt(0.0, 0));
    EXPECT_NEAR(length(topsail.edge1), topsail.ply->GetWidthAbs(), 0.01 * topsail.ply->GetWidthAbs());
    EXPECT_GT(direction(topsail.edge1).z, 0);
    EXPECT_GT(direction(topsail.edge2).z, 0);
}

// On a flat sail lengths and angles on the sail are those laid flat: the runs of a tack
// and a clew ply meet square, the flat edge 2 keeps that corner, and an indent moves
// the tack ply's runs by exactly its size.
TEST(EdgeIndentFlatTest, FlatSailCornersStaySquareAndIndentsMoveByTheirSize)
{
    constexpr int kWidth = 400000;
    constexpr int kHeight = 1000000;
    std::unique_ptr<CBasicSail> sail = testsupport::MakeFlatSail(kWidth, kHeight);
    const double halfPi = std::acos(0.0);
    for (PatchLocation::Type location : {PatchLocation::Tack, PatchLocation::Clew}) {
        SCOPED_TRACE(location);
        CSailPatch patch(sail.get(), location);
        auto* ply = new CPatchLayer(sail.get(), &patch, 10.0, 10.0, CPatchLayer::Stack, false, false);
        patch.GetLayerList().push_back(ply);
        int n1 = 0;
        int n2 = 0;
        std::unique_ptr<Point3i[]> edge1(patch.GetEdge1Points3d(ply, n1));
        std::unique_ptr<Point3i[]> edge2(patch.GetEdge2Points3d(ply, n2));
        ASSERT_GT(n1, 1);
        ASSERT_GT(n2, 1);
        for (int i = 0; i < n1; ++i)
            EXPECT_EQ(edge1[i].y, 0);
        EXPECT_NEAR(GeomUtil::SumLength(edge1.get(), n1), ply->GetWidthAbs(), 1.0);
        EXPECT_NEAR(GeomUtil::SumLength(edge2.get(), n2), ply->GetLengthAbs(), 1.0);
        EXPECT_NEAR(patch.GetPatchAngle(false), halfPi, 1e-3);
        int m2 = 0;
        std::unique_ptr<Point2d[]> flat2(patch.GetEdge2Points(ply, m2, true));
        ASSERT_GT(m2, 1);
        // The rotation to the sail's corner leaves a flat sail's corner as it is.
        EXPECT_NEAR(flat2[m2 - 1].x, edge2[n2 - 1].x, 1.0);
        EXPECT_NEAR(flat2[m2 - 1].y, edge2[n2 - 1].z, 1.0);
    }

    CSailPatch tack(sail.get(), PatchLocation::Tack);
    auto* ply = new CPatchLayer(sail.get(), &tack, 10.0, 10.0, CPatchLayer::Stack, false, false);
    ply->SetEdgeIndent(500);
    tack.GetLayerList().push_back(ply);
    int n1 = 0;
    int n2 = 0;
    std::unique_ptr<Point2d[]> edge1(tack.GetEdge1Points(ply, n1, false));
    std::unique_ptr<Point2d[]> edge2(tack.GetEdge2Points(ply, n2, false));
    ASSERT_GT(n1, 1);
    ASSERT_GT(n2, 1);
    EXPECT_NEAR(edge1[0].x, 500.0, 1e-6);
    EXPECT_NEAR(edge1[0].y, 0.0, 1e-6);
    EXPECT_NEAR(edge1[n1 - 1].x, 500.0, 1e-6);
    EXPECT_EQ(edge2[0], edge1[0]);
    int m1 = 0;
    std::unique_ptr<Point3i[]> sail1(tack.GetEdge1Points3d(ply, m1));
    ASSERT_GT(m1, 1);
    EXPECT_EQ(sail1[0], Point3i(500, 0, 0));
    EXPECT_EQ(sail1[m1 - 1].x, 500);
}

TEST(EdgeIndentFlatTest, LargestSizesAreTheLargestOverThePlies)
{
    std::unique_ptr<CBasicSail> sail = testsupport::MakeFlatSail(400000, 1000000);
    CSailPatch patch(sail.get(), PatchLocation::Tack);
    EXPECT_EQ(patch.GetMaxLength(), 0.0);
    EXPECT_EQ(patch.GetMaxWidth(), 0.0);
    EXPECT_EQ(patch.GetMaxReefWidth(), 0.0);
    EXPECT_EQ(patch.GetLargestEdgeLength(), 0.0);
    auto* a = new CPatchLayer(sail.get(), &patch, 30.0, 5.0, CPatchLayer::Stack, false, false);
    auto* b = new CPatchLayer(sail.get(), &patch, 10.0, 8.0, CPatchLayer::Stack, false, false);
    a->SetReefBaseWidth(2.0);
    b->SetReefBaseWidth(6.0);
    patch.GetLayerList().push_back(a);
    patch.GetLayerList().push_back(b);
    EXPECT_DOUBLE_EQ(patch.GetMaxLength(), a->GetLengthAbs());
    EXPECT_DOUBLE_EQ(patch.GetMaxWidth(), b->GetWidthAbs());
    EXPECT_DOUBLE_EQ(patch.GetMaxReefWidth(), sail->GetMeasure().GetFootLength() * 6.0 / 100.0);
    EXPECT_DOUBLE_EQ(patch.GetLargestEdgeLength(), std::max(a->GetLengthAbs(), b->GetWidthAbs()));
}

} // namespace
