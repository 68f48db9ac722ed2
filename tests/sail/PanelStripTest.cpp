// The strip of triangles between two lines, the cross panel developed between two lines
// on the sail, and the luff chained from developed panels.
#include "sail/detail/PanelStrip.h"

#include "ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

using modelunits::kPi;

TEST(StripTriangles, NameOnlyTheLinesOwnPoints)
{
    // Lines of equal counts and one longer top close as the panel's strip expects them.
    EXPECT_EQ(panelstrip::Triangles(3, 3),
              (std::vector<Point3i>{{0, 1, 3}, {1, 4, 3}, {1, 2, 4}, {2, 5, 4}}));
    EXPECT_EQ(panelstrip::Triangles(2, 3), (std::vector<Point3i>{{0, 1, 2}, {1, 3, 2}, {1, 4, 3}}));
    EXPECT_TRUE(panelstrip::Triangles(0, 0).empty());
    // A top much shorter than the bottom: no triangle reaches past the last vertex.
    struct Case {
        int first, second;
        std::size_t triangles;
    };
    for (const Case& c : {Case{53, 10, 19}, Case{4, 3, 5}, Case{5, 0, 0}, Case{5, 1, 1}, Case{1, 5, 1}, Case{10, 53, 19}}) {
        const std::vector<Point3i> tris = panelstrip::Triangles(c.first, c.second);
        EXPECT_EQ(tris.size(), c.triangles) << c.first << " " << c.second;
        for (const Point3i& t : tris)
            for (int v : {t.x, t.y, t.z}) {
                EXPECT_GE(v, 0);
                EXPECT_LT(v, c.first + c.second) << c.first << " " << c.second;
            }
    }
}

// A flat band between two arcs, cut into panels, each handed over in a frame of its own
// (turned and moved as development leaves it): chaining must lay the luff back as it was.
struct FlatBand {
    static constexpr int kPanels = 5;
    static constexpr int kPoints = 9;
    // Seam k from the luff at (0, 1000 k), curving, 800 long.
    static std::vector<Point2d> Seam(int k, int points)
    {
        std::vector<Point2d> pts;
        const Point2d luff(30.0 * k * k, 1000.0 * k); // a luff that curves forward
        for (int i = 0; i < points; ++i) {
            const double t = static_cast<double>(i) / (points - 1);
            pts.push_back(luff + Point2d(800.0 * t, 40.0 * std::sin(kPi * t) + 100.0 * k * t));
        }
        return pts;
    }
    static std::vector<panelstrip::Edges> Panels()
    {
        std::vector<panelstrip::Edges> panels;
        for (int k = 0; k < kPanels; ++k) {
            const double turn = 0.3 * k - 0.5;
            const Point2d shift(-200.0 * k, 77.0 * k);
            panelstrip::Edges e;
            const Point2d base = Seam(k, kPoints).front();
            for (const Point2d& p : Seam(k, kPoints))
                e.bottom.push_back((p - base).rotate(turn) + shift);
            for (const Point2d& p : Seam(k + 1, kPoints))
                e.top.push_back((p - base).rotate(turn) + shift);
            panels.push_back(e);
        }
        return panels;
    }
};

TEST(ChainLuff, LaysPanelsInFramesOfTheirOwnBackOntoTheLuff)
{
    const std::vector<Point2d> luff = panelstrip::ChainLuff(FlatBand::Panels(), 0.0);
    ASSERT_EQ(luff.size(), static_cast<std::size_t>(FlatBand::kPanels + 1));
    // The first panel stays as it lies, moved to the origin; its frame is turned by -0.5.
    for (int k = 0; k <= FlatBand::kPanels; ++k) {
        const Point2d expected = (FlatBand::Seam(k, 2).front()).rotate(-0.5);
        EXPECT_NEAR(luff[k].x, expected.x, 1e-6) << k;
        EXPECT_NEAR(luff[k].y, expected.y, 1e-6) << k;
    }
}

TEST(ChainLuff, EdgesCutToTheirLeadingPartTurnByTheCutChords)
{
    // Straight seams keep their direction when cut: the same luff.
    std::vector<panelstrip::Edges> straight;
    for (int k = 0; k < 3; ++k)
        straight.push_back({{Point2d(0, 0), Point2d(400, 0), Point2d(900, 0)},
                            {Point2d(10, 1000), Point2d(410, 1000 + 40 * k), Point2d(910, 1000 + 90 * k)}});
    const std::vector<Point2d> whole = panelstrip::ChainLuff(straight, 0.0);
    const std::vector<Point2d> cut = panelstrip::ChainLuff(straight, 300.0);
    ASSERT_EQ(whole.size(), 4u);
    ASSERT_EQ(cut.size(), 4u);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_NEAR(cut[i].x, whole[i].x, 1e-6) << i;
        EXPECT_NEAR(cut[i].y, whole[i].y, 1e-6) << i;
    }
    // Seams that bend away beyond the fold: only the leading part sets the turn.
    const std::vector<panelstrip::Edges> level{straight[0], straight[0], straight[0]};
    std::vector<panelstrip::Edges> bent = level;
    bent[0].top = {Point2d(10, 1000), Point2d(310, 1000), Point2d(900, 3000)};
    const std::vector<Point2d> bentCut = panelstrip::ChainLuff(bent, 300.0);
    const std::vector<Point2d> levelCut = panelstrip::ChainLuff(level, 300.0);
    ASSERT_EQ(bentCut.size(), levelCut.size());
    EXPECT_NE(panelstrip::ChainLuff(bent, 0.0)[3].x, levelCut[3].x); // the whole bent seam would turn it
    for (std::size_t i = 0; i < bentCut.size(); ++i) {
        EXPECT_NEAR(bentCut[i].x, levelCut[i].x, 1e-6) << i;
        EXPECT_NEAR(bentCut[i].y, levelCut[i].y, 1e-6) << i;
    }
}

TEST(ChainLuff, PanelsWithoutEdgesArePassedOverAndChordsOfNoLengthDoNotTurn)
{
    std::vector<panelstrip::Edges> panels = FlatBand::Panels();
    panels.insert(panels.begin() + 2, panelstrip::Edges{{Point2d(5, 5)}, {}});
    std::vector<Point2d> luff = panelstrip::ChainLuff(panels, 0.0);
    EXPECT_EQ(luff.size(), static_cast<std::size_t>(FlatBand::kPanels + 1));
    EXPECT_TRUE(panelstrip::ChainLuff({}, 0.0).empty());

    // A panel whose edges close to a point at the luff: laid unturned, never NaN.
    const panelstrip::Edges point{{Point2d(0, 0), Point2d(0, 0)}, {Point2d(0, 500), Point2d(0, 500)}};
    luff = panelstrip::ChainLuff({point, point, FlatBand::Panels()[1]}, 0.0);
    ASSERT_EQ(luff.size(), 4u);
    for (const Point2d& p : luff) {
        EXPECT_TRUE(std::isfinite(p.x));
        EXPECT_TRUE(std::isfinite(p.y));
    }
    EXPECT_NEAR(luff[2].y, 1000.0, 1e-9);
}

TEST(TurnLastOntoX, TheLastPointEndsOnTheXAxis)
{
    struct Case {
        Point2d last;
        Point2d expected;
    };
    const Case cases[] = {
        {Point2d(3, 4), Point2d(5, 0)},
        {Point2d(3, -4), Point2d(5, 0)},
        {Point2d(-3, 4), Point2d(5, 0)},   // turned half a circle more
        {Point2d(-3, -4), Point2d(-5, 0)}, // a positive angle is not corrected
        {Point2d(0, 5), Point2d(5, 0)},    // upright: a quarter turn
        {Point2d(0, -5), Point2d(5, 0)},
        {Point2d(0, 0), Point2d(0, 0)},
    };
    for (const Case& c : cases) {
        std::vector<Point2d> pts{Point2d(1, 0), c.last};
        panelstrip::TurnLastOntoX(pts);
        EXPECT_NEAR(pts[1].x, c.expected.x, 1e-9) << c.last.x << " " << c.last.y;
        EXPECT_NEAR(pts[1].y, c.expected.y, 1e-9) << c.last.x << " " << c.last.y;
        EXPECT_NEAR(pts[0].norm(), 1.0, 1e-12);
    }
}

// A stretch of the built foot and a cross cut above it, resampled to the counts given.
struct BandOnMain : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    SailSurface& surface = main->GetSurface(0.0);
    std::vector<Point3i> Line(double pct, int count)
    {
        int n = 0;
        std::vector<Point3i> pts = newarray::Take(main->GetCrossCutPoints(pct, pct, n), n);
        GeomUtil::Interpolate(pts, count);
        return pts;
    }
};

TEST_F(BandOnMain, LinesOfDifferentCountsAreABadCrossCutStillDeveloped)
{
    struct Case {
        int bottom, top;
        bool told;
    };
    for (const Case& c : {Case{21, 21, false}, Case{21, 22, false}, Case{22, 21, false}, Case{31, 8, true},
                          Case{8, 31, true}}) {
        platform::CapturingMessageSink boxes;
        const std::vector<Point2d> bottom = panelstrip::DevelopBetween(surface, Line(10, c.bottom), Line(20, c.top), true);
        const std::vector<Point2d> top = panelstrip::DevelopBetween(surface, Line(10, c.bottom), Line(20, c.top), false);
        if (c.told) {
            ASSERT_EQ(boxes.Count(), 2) << c.bottom << " " << c.top;
            EXPECT_EQ(boxes.Last().text, "CSailZoneContents::DevelopCrossCutPanel( ) Bad cross cut");
            EXPECT_EQ(boxes.Last().caption, "Error");
        } else {
            EXPECT_EQ(boxes.Count(), 0) << c.bottom << " " << c.top;
        }
        ASSERT_GE(bottom.size(), 2u) << c.bottom << " " << c.top;
        ASSERT_GE(top.size(), 2u) << c.bottom << " " << c.top;
        EXPECT_EQ(bottom.front().x, 0.0);
        EXPECT_EQ(bottom.front().y, 0.0);
        for (const Point2d& p : top) {
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << c.bottom << " " << c.top;
            if (c.top == c.bottom) {
                EXPECT_GT(p.y, 0.0); // the top lies above the bottom
            }
        }
    }
}

TEST_F(BandOnMain, TheDevelopedBottomIsAsLongAsTheLineOverTheSurface)
{
    const std::vector<Point3i> line = Line(10, 25);
    const std::vector<Point2d> bottom = panelstrip::DevelopBetween(surface, line, Line(20, 25), true);
    ASSERT_EQ(bottom.size(), line.size());
    double flat = 0.0, over = 0.0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        flat += (bottom[i] - bottom[i - 1]).norm();
        over += (Point3d(line[i]) - Point3d(line[i - 1])).norm();
    }
    EXPECT_NEAR(flat, over, 0.002 * over);
}

} // namespace
