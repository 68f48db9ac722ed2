// The gaff luff: nothing built until the throat is found, two chains with a corner at
// the throat, the sections shared out between them, and points from the throat.
#include "geometry/curves/GaffLuffCurve.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/GeomUtil.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

std::vector<Point3i> Gaff()
{
    // Tack, two luff points, throat, then the gaff running aft and up to the peak.
    return {Point3i(0, 0, 0), Point3i(3000, 1000, 200000), Point3i(5000, 2000, 400000),
            Point3i(6000, 2000, 600000), Point3i(150000, 3000, 750000), Point3i(300000, 3000, 850000)};
}

void ExpectSameSegments(const std::list<BezierCurve*>& a, const std::list<BezierCurve*>& b)
{
    ASSERT_EQ(a.size(), b.size());
    auto j = b.begin();
    for (BezierCurve* c : a) {
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(c->GetControlPoint(i), (*j)->GetControlPoint(i));
        ++j;
    }
}

} // namespace

TEST(GaffLuffCurveTest, NothingIsBuiltUntilTheThroatIsFound)
{
    std::vector<Point3i> pts = Gaff();
    GaffLuffCurve luff(pts.data(), 6);
    EXPECT_TRUE(luff.GetCurve().empty());
    EXPECT_EQ(luff.SetSplitPoint(Point3i(1, 2, 3)), 0);
    EXPECT_TRUE(luff.GetCurve().empty());
    // The tack is no throat: no gaff rebuild.
    EXPECT_EQ(luff.SetSplitPoint(pts[0]), 0);
    EXPECT_TRUE(luff.GetCurve().empty());
    EXPECT_EQ(luff.SetSplitPoint(pts[3]), 3);
    EXPECT_EQ(luff.GetCurve().size(), 5u);
    // A point not on the luff leaves the throat where it was.
    EXPECT_EQ(luff.SetSplitPoint(Point3i(1, 2, 3)), 3);
    EXPECT_EQ(luff.GetCurve().size(), 5u);
}

TEST(GaffLuffCurveTest, TwoChainsMeetAtTheThroatWithACorner)
{
    std::vector<Point3i> pts = Gaff();
    GaffLuffCurve luff(pts.data(), 6);
    luff.SetSplitPoint(pts[3]);
    BezierChain lower(pts.data(), 4);
    BezierChain upper(pts.data() + 3, 3);
    std::list<BezierCurve*> both;
    both.insert(both.end(), lower.GetIterBegin(), lower.GetIterEnd());
    both.insert(both.end(), upper.GetIterBegin(), upper.GetIterEnd());
    ExpectSameSegments(luff.GetCurve(), both);

    // The direction into the throat and out of it differ.
    auto it = luff.GetCurve().begin();
    std::advance(it, 2);
    const Point3d in = Point3d((*it)->GetControlPoint(3) - (*it)->GetControlPoint(2)).normal();
    ++it;
    const Point3d out = Point3d((*it)->GetControlPoint(1) - (*it)->GetControlPoint(0)).normal();
    EXPECT_LT(in.dot(out), 0.9);
}

TEST(GaffLuffCurveTest, SectionsAreSharedOutByTheirCountBelowTheThroat)
{
    std::vector<Point3i> pts = Gaff();
    struct Case {
        std::vector<int> heights;
        size_t segments;
    };
    const Case cases[] = {
        // Two below the throat split the lower chain, the third the upper one.
        {{100000, 300000, 800000}, 8},
        // Still two below, so the lower chain takes the first two as stored: 800000
        // splits nothing there, and 100000 nothing in the upper chain.
        {{300000, 800000, 100000}, 6},
    };
    for (const Case& c : cases) {
        std::vector<Point3i> sections;
        for (int z : c.heights)
            sections.emplace_back(0, 0, z);
        GaffLuffCurve luff(pts.data(), 6);
        luff.SetIntermediates(sections.data(), 3);
        luff.SetSplitPoint(pts[3]);
        EXPECT_EQ(luff.GetCurve().size(), c.segments) << c.heights[0];
    }
}

TEST(GaffLuffCurveTest, PointsFromTheThroatRunAwayFromIt)
{
    std::vector<Point3i> pts = Gaff();
    GaffLuffCurve luff(pts.data(), 6);
    int n = -7;
    EXPECT_EQ(luff.GetPointsFromThroat(1, 1000.0, n), nullptr);
    EXPECT_EQ(n, -7);
    luff.SetSplitPoint(pts[3]);

    // The whole part: the samples of the chain, tack to throat or throat to peak.
    std::unique_ptr<Point3i[]> down(luff.GetPointsFromThroat(-1, 0.0, n));
    ASSERT_EQ(n, 63);
    EXPECT_EQ(down[0], pts[0]);
    EXPECT_EQ(down[62], pts[3]);
    std::unique_ptr<Point3i[]> up(luff.GetPointsFromThroat(1, -1.0, n));
    ASSERT_EQ(n, 42);
    EXPECT_EQ(up[0], pts[3]);

    // A length beyond the chain gives all of it, walked from the throat.
    std::unique_ptr<Point3i[]> back(luff.GetPointsFromThroat(-1, 1e9, n));
    ASSERT_GT(n, 2);
    EXPECT_EQ(back[0], pts[3]);
    EXPECT_EQ(back[n - 1], pts[0]);

    std::unique_ptr<Point3i[]> part(luff.GetPointsFromThroat(1, 50000.0, n));
    ASSERT_GT(n, 1);
    EXPECT_EQ(part[0], pts[3]);
    EXPECT_NEAR(GeomUtil::SumLength(part.get(), n), 50000.0, 2.0);
}
