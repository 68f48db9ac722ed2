// A sun cover's strip along the sail's edges, and the cuts made where a seam crosses
// it, on the reference main.
#include "patches/CUVCover.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CSailMeasure.h"

#include "ReferenceDesigns.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

struct CoveredMain : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    CUVCover cover;

    // A straight cover from 20 % up the luff round the foot to 30 % up the leech.
    CoveredMain()
    {
        int n = 0;
        const std::unique_ptr<Point3i[]> firstCut(main->GetCrossCutPoints(50.0, 50.0, n));
        cover.SetSailData(main.get());
        cover.GetOutline().SetEnds(EdgeEnum::Luff, 20.0, EdgeEnum::Leech, 30.0);
    }
    Point3i EdgeAt(EdgeEnum::EdgeType edge, double percent)
    {
        int n = 0;
        Point3i* pts = main->GetMeasure().GetEdgePoints(edge, n);
        return GeomUtil::PointOnPolyLine(pts, n, GeomUtil::SumLength(pts, n) * percent / 100.0);
    }
};

TEST_F(CoveredMain, RunsCountTheEdgesWalkedWithCornersOnTheEdgeTheyLeadTo)
{
    struct Case {
        bool clockwise;
        EdgeEnum::EdgeType from;
        double fromPos;
        EdgeEnum::EdgeType to;
        double toPos;
        int runs;
    };
    const Case cases[] = {
        {false, EdgeEnum::Foot, 10.0, EdgeEnum::Foot, 10.0, 0},
        {false, EdgeEnum::Foot, 10.0, EdgeEnum::Foot, 50.0, 1},
        {false, EdgeEnum::Foot, 50.0, EdgeEnum::Foot, 10.0, 5}, // once round the sail
        {false, EdgeEnum::Luff, 20.0, EdgeEnum::Leech, 30.0, 3},
        {false, EdgeEnum::Luff, 0.0, EdgeEnum::Leech, 30.0, 2}, // the tack belongs to the foot
        {true, EdgeEnum::Foot, 10.0, EdgeEnum::Leech, 50.0, 4},
        {true, EdgeEnum::Luff, 100.0, EdgeEnum::Head, 50.0, 1}, // the head corner is the head's start
    };
    for (const Case& c : cases) {
        cover.SetClockwise(c.clockwise);
        EXPECT_EQ(cover.GetNumEdges(c.from, c.fromPos, c.to, c.toPos), c.runs)
            << c.from << " " << c.fromPos << " " << c.to << " " << c.toPos;
    }

    cover.SetClockwise(false);
    struct Run {
        EdgeEnum::EdgeType edge;
        double from;
        double to;
    };
    const Run runs[] = {{EdgeEnum::Luff, 20.0, 0.0}, {EdgeEnum::Foot, 0.0, 100.0}, {EdgeEnum::Leech, 0.0, 30.0}};
    ASSERT_EQ(cover.GetNumEdges(), 3);
    for (int r = 0; r < 3; ++r) {
        int n = 0;
        EdgeEnum::EdgeType edge = EdgeEnum::Midline;
        double from = -1.0;
        double to = -1.0;
        std::unique_ptr<Point3i[]> pts(cover.GetEdgePointsData(r, n, edge, from, to));
        EXPECT_EQ(edge, runs[r].edge);
        EXPECT_EQ(from, runs[r].from);
        EXPECT_EQ(to, runs[r].to);
        EXPECT_GT(n, 1) << r;
    }
}

TEST_F(CoveredMain, SeamCrossingTheStripFromTheFootMakesOneCutThere)
{
    const Point3i foot = EdgeAt(EdgeEnum::Foot, 50.0);
    const Point3i head = EdgeAt(EdgeEnum::Head, 50.0);
    std::vector<Point3i> seam = {foot, (foot + head) / 2, head};
    main->SetViewDirty(false);
    cover.InsertCutBasedOnIntersection(seam.data(), 3);
    ASSERT_EQ(cover.GetCuts().size(), 1u);
    const CUVCover::CutLine cut = cover.GetCuts()[0];
    EXPECT_EQ(cut.edge, EdgeEnum::Foot);
    EXPECT_NEAR(cut.edgePos, 50.0, 0.1);
    EXPECT_GT(cut.outlinePos, 0.0);
    EXPECT_LT(cut.outlinePos, 100.0);
    EXPECT_EQ(cut.outlineEdge, 5);
    EXPECT_TRUE(main->IsViewDirty());

    // The same seam again, one run backwards, adds nothing.
    std::vector<Point3i> back(seam.rbegin(), seam.rend());
    cover.InsertCutBasedOnIntersection(back.data(), 3);
    EXPECT_EQ(cover.GetCuts().size(), 1u);

    // A seam stopping 6 mm short of the foot has no edge to start from; one that stays
    // above the strip crosses nothing.
    Point3i shortOfFoot = foot;
    shortOfFoot.z += 600;
    std::vector<Point3i> floating = {shortOfFoot, head};
    const Point3i leech = EdgeAt(EdgeEnum::Leech, 80.0);
    std::vector<Point3i> above = {EdgeAt(EdgeEnum::Luff, 80.0), leech};
    for (std::vector<Point3i>* s : {&floating, &above})
        cover.InsertCutBasedOnIntersection(s->data(), 2);
    EXPECT_EQ(cover.GetCuts().size(), 1u);
}

} // namespace
