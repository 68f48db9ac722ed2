// A zone edge of a radial gore shaped as it lies on the sail: the piece of the zone's
// boundary handed to the panel replaces the plain cut line of its edge when the output
// outline is built, developed beside a geodesic between reference points of the runs
// (method 0) or beside the run it starts along (any other method), and fitted between
// the plain line's ends. A piece with no companion leaves the line as it was.
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/zones/CSailCuttingPattern.h"

#include "StripFixture.h"
#include "support/HandCutRadialPanel.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using stripfixture::kStripBottom;
using stripfixture::kStripTop;
using Line = std::vector<Point2d>;
using Points = std::vector<Point3i>;
using testsupport::Near;

constexpr int kZoneEdgesLeftX = 60000;
constexpr int kZoneEdgesRightX = 140000;
// How far the zone's top bows up between the runs' tops (100 mm).
constexpr int kBow = 10000;

// The shaping method of the test, put back afterwards.
struct ShapingMethod {
    const int kept = RadialPanel2d::ZONE_EDGE_SHAPING_METHOD;
    explicit ShapingMethod(int method) { RadialPanel2d::ZONE_EDGE_SHAPING_METHOD = method; }
    ~ShapingMethod() { RadialPanel2d::ZONE_EDGE_SHAPING_METHOD = kept; }
};

struct RadialPanel2dZoneEdges : stripfixture::PanelSurface {
    CSailCuttingPattern pattern;
    void SetUp() override
    {
        Build(0.0);
        pattern.SetSail(&sail);
    }
    Points Upright(int x, int n)
    {
        Points run;
        for (int i = 0; i < n; ++i)
            run.push_back(OnSurface(x, kStripBottom + (kStripTop - kStripBottom) * i / (n - 1)));
        return run;
    }
    // The zone's top from x0 to the right run's top, bowed up by kBow halfway.
    Points BowedTop(int x0)
    {
        Points piece;
        for (int i = 0; i <= 4; ++i) {
            const double t = i / 4.0;
            const int x = static_cast<int>(x0 + (kZoneEdgesRightX - x0) * t);
            piece.push_back(OnSurface(x, kStripTop + static_cast<int>(4.0 * kBow * t * (1.0 - t))));
        }
        return piece;
    }
    // A gore of two runs of n points with its output outline, the top piece given.
    testsupport::HandCutRadialPanel* Gore(testsupport::HandCutRadialPanel& panel, int n, const Points& top)
    {
        Points left = Upright(kZoneEdgesLeftX, n);
        Points right = Upright(kZoneEdgesRightX, n);
        panel.SetLeftPoints(left.data(), n);
        panel.SetRightPoints(right.data(), n);
        panel.DevelopPanel(true, *surface, false, false);
        if (!top.empty())
            panel.AddZoneEdgePoints3d(const_cast<Point3i*>(top.data()), static_cast<int>(top.size()),
                                      RadialPanel2d::TOP);
        panel.BuildOutputSimple(&pattern, CPanelSeamData());
        return &panel;
    }
};

// The largest distance of a line's points from its chord, signed away from p.
double BowAwayFrom(const Line& l, Point2d p)
{
    const Point2d a = l.front();
    const Point2d d = l.back() - a;
    const double side = d.perp_dot(p - a) > 0.0 ? -1.0 : 1.0;
    double most = 0.0;
    for (const Point2d& q : l)
        if (std::fabs(d.perp_dot(q - a)) / d.norm() > std::fabs(most))
            most = side * d.perp_dot(q - a) / d.norm();
    return most;
}

} // namespace

TEST_F(RadialPanel2dZoneEdges, ATopPieceReplacesThePlainTopBetweenItsEndsWhenItHasACompanion)
{
    struct Case {
        const char* what;
        int method;
        int runPoints;
        int topStartX;
        bool shaped;
    };
    const Case cases[] = {
        {"beside a geodesic between the runs' reference points", 0, 6, kZoneEdgesLeftX, true},
        {"beside the left run it starts along", 1, 6, kZoneEdgesLeftX, true},
        {"runs too short for reference points", 0, 4, kZoneEdgesLeftX, false},
        {"a piece starting at no run end", 1, 6, kZoneEdgesLeftX + 5000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShapingMethod method(c.method);
        testsupport::HandCutRadialPanel plain;
        Gore(plain, c.runPoints, {});
        const Line before = plain.CutLine(RadialPanel2d::TOP);
        ASSERT_EQ(before.size(), 2u);

        testsupport::HandCutRadialPanel panel;
        Gore(panel, c.runPoints, BowedTop(c.topStartX));
        const Line top = panel.CutLine(RadialPanel2d::TOP);
        for (int slot : {RadialPanel2d::BOTTOM, RadialPanel2d::LEFT, RadialPanel2d::RIGHT})
            EXPECT_EQ(panel.CutLine(slot), plain.CutLine(slot)) << "slot " << slot;
        if (!c.shaped) {
            EXPECT_EQ(top, before);
            continue;
        }
        ASSERT_EQ(top.size(), 5u);
        EXPECT_TRUE(Near(top.front(), before.front(), 1e-6));
        EXPECT_TRUE(Near(top.back(), before.back(), 1e-6));
        // On the flat sail the piece keeps its bow, away from the gore.
        EXPECT_NEAR(BowAwayFrom(top, panel.GetCentroid()), kBow, 0.02 * kBow);
    }
}
