// The hollow leech: plain segments without hollow, arcs of the given depth bent to the
// side the sign chooses, the depth smoothed through points and sections when the
// counts agree, the sectionless copy and the segment widths.
#include "geometry/curves/HollowLeech.h"

#include "geometry/curves/BezierChain.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<Point3i> Leech()
{
    return {Point3i(400000, 0, 0), Point3i(380000, 10000, 300000), Point3i(330000, 15000, 600000),
            Point3i(250000, 12000, 900000)};
}

Point3d Column(const MyMatrix& t, int k) { return Point3d(t(0, k), t(1, k), t(2, k)); }

BezierCurve* Segment(std::list<BezierCurve*>& list, int k)
{
    auto it = list.begin();
    std::advance(it, k);
    return *it;
}

} // namespace

TEST(HollowLeechTest, WithoutHollowASegmentIsThePlainChainSegment)
{
    std::vector<Point3i> pts = Leech();
    std::vector<double> hollow{0.0, 0.0, 0.0};
    HollowLeech leech(pts.data(), 4, hollow.data());
    ASSERT_EQ(leech.GetCurve().size(), 3u);
    for (int k = 0; k < 3; ++k) {
        const double s = k == 0 ? 1.0
                                : Point3d(pts[k + 1] - pts[k]).norm() / Point3d(pts[k] - pts[k - 1]).norm();
        const Point3i p1 = pts[k] + (Point3i(Column(leech.GetTangents(), k)) * s) / 3;
        const Point3i p2 = pts[k + 1] - Point3i(Column(leech.GetTangents(), k + 1)) / 3;
        BezierCurve* c = Segment(leech.GetCurve(), k);
        // x and z as the chain gives them; y belongs to the depth smoothing.
        EXPECT_EQ(c->GetControlPoint(1).x, p1.x) << k;
        EXPECT_EQ(c->GetControlPoint(1).z, p1.z) << k;
        EXPECT_EQ(c->GetControlPoint(2).x, p2.x) << k;
        EXPECT_EQ(c->GetControlPoint(2).z, p2.z) << k;
    }
}

TEST(HollowLeechTest, ArcOfTheGivenDepthBendsTowardSmallerXForPositiveValues)
{
    std::vector<Point3i> pts{Point3i(0, 0, 0), Point3i(0, 0, 300000)};
    std::vector<double> in{0.1};
    std::vector<double> out{-0.1};
    HollowLeech hollow(pts.data(), 2, in.data());
    HollowLeech round(pts.data(), 2, out.data());
    BezierCurve* h = hollow.GetCurve().front();
    BezierCurve* r = round.GetCurve().front();
    // Depth 0.1 of the 300000 chord at the middle, within the cubic's approximation.
    const Point3i mid = h->Evaluate(0.5);
    EXPECT_NEAR(mid.x, -30000, 150);
    EXPECT_NEAR(mid.z, 150000, 2);
    // The two signs are mirror images across the chord.
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(h->GetControlPoint(i).x, -r->GetControlPoint(i).x) << i;
        EXPECT_EQ(h->GetControlPoint(i).z, r->GetControlPoint(i).z) << i;
    }
}

TEST(HollowLeechTest, ArcsFollowASlantedChordAndMirrorAcrossIt)
{
    std::vector<Point3i> pts{Point3i(100000, 0, 0), Point3i(40000, 0, 280000)};
    std::vector<double> in{0.05};
    std::vector<double> out{-0.05};
    HollowLeech hollow(pts.data(), 2, in.data());
    HollowLeech round(pts.data(), 2, out.data());
    const Point3d a(pts[0]);
    const Point3d chord = Point3d(pts[1] - pts[0]);
    const Point3d u = chord.normal();
    const Point3d side(u.z, 0.0, -u.x); // to smaller x for a chord rising aft-to-fore
    const Point3i mh = hollow.GetCurve().front()->Evaluate(0.5);
    const Point3i mr = round.GetCurve().front()->Evaluate(0.5);
    const double depth = 0.05 * chord.norm();
    EXPECT_NEAR((Point3d(mh) - a).dot(side), -depth, 0.01 * depth);
    EXPECT_NEAR((Point3d(mr) - a).dot(side), depth, 0.01 * depth);
    EXPECT_NEAR((Point3d(mh) - a).dot(u), (Point3d(mr) - a).dot(u), 2.0);
}

TEST(HollowLeechTest, ExtremeHollowsGiveFiniteSegmentsOnTheRightSide)
{
    // The half circles sit on a chord whose radius squared falls an ulp short of the
    // half chord squared; the shallow hollow is 30 units over ten metres, an arc
    // centre beyond the int range, so the segment is built straight; a value that is
    // not a number counts as no hollow.
    struct Case {
        const char* name;
        Point3i top;
        double hollow;
        double depth; // toward smaller x at the middle
        double tolerance;
    };
    const Case cases[] = {
        {"half circle", Point3i(1, 0, 100000), 0.5, 50000.0, 300.0},
        {"half circle outward", Point3i(1, 0, 100000), -0.5, -50000.0, 300.0},
        {"too shallow", Point3i(0, 0, 1000000), 3e-5, 0.0, 30.0},
        {"too shallow outward", Point3i(0, 0, 1000000), -3e-5, 0.0, 30.0},
        {"not a number", Point3i(0, 0, 300000), std::nan(""), 0.0, 0.0},
    };
    for (const Case& c : cases) {
        std::vector<Point3i> pts{Point3i(0, 0, 0), c.top};
        std::vector<double> hollow{c.hollow};
        HollowLeech leech(pts.data(), 2, hollow.data());
        const double L = Point3d(c.top).norm();
        for (std::list<BezierCurve*>* list : {&leech.GetCurve(), leech.GetSectionlessCurve()}) {
            ASSERT_EQ(list->size(), 1u) << c.name;
            BezierCurve* segment = list->front();
            for (int i = 0; i < 4; ++i) {
                const Point3i p = segment->GetControlPoint(i);
                EXPECT_LT(std::abs(p.x), L) << c.name << " " << i;
                EXPECT_LT(std::abs(p.z), 2.0 * L) << c.name << " " << i;
                // No loop: the control points rise along the chord.
                if (i > 0) {
                    EXPECT_GE(p.z, segment->GetControlPoint(i - 1).z) << c.name << " " << i;
                }
            }
            const Point3i mid = segment->Evaluate(0.5);
            EXPECT_NEAR(-mid.x, c.depth, c.tolerance) << c.name;
            EXPECT_NEAR(mid.z, c.top.z / 2.0, 2.0) << c.name;
        }
    }
}

TEST(HollowLeechTest, DepthIsSmoothedOnlyWhenEverySectionSplitsASegment)
{
    std::vector<Point3i> pts = Leech();
    std::vector<double> hollow{0.02, -0.03, 0.04};
    struct Case {
        Point3i second;
        bool smoothed;
    };
    const Case cases[] = {
        {Point3i(350000, 20000, 450000), true},
        // A section at a point's height splits nothing: one piece fewer than the chain
        // through points and sections has segments.
        {Point3i(380000, 10000, 300000), false},
    };
    for (const Case& c : cases) {
        HollowLeech leech(pts.data(), 4, hollow.data());
        std::vector<Point3i> sections{Point3i(395000, 4000, 150000), c.second};
        leech.SetIntermediates(sections.data(), 2);
        leech.ReBuild();
        // Each section before the first point above it.
        std::vector<Point3i> path{pts[0], sections[0], pts[1], sections[1], pts[2], pts[3]};
        BezierChain depth(path.data(), 6);
        BezierCurve* top = leech.GetCurve().back();
        if (c.smoothed) {
            ASSERT_EQ(leech.GetCurve().size(), 5u);
            auto d = depth.GetCurve().begin();
            for (BezierCurve* piece : leech.GetCurve()) {
                for (int i = 0; i < 4; ++i)
                    EXPECT_EQ(piece->GetControlPoint(i).y, (*d)->GetControlPoint(i).y);
                ++d;
            }
        } else {
            ASSERT_EQ(leech.GetCurve().size(), 4u);
            // The top segment keeps the depth of the leech's own tangents.
            const double s = Point3d(pts[3] - pts[2]).norm() / Point3d(pts[2] - pts[1]).norm();
            const Point3i m0 = Point3i(Point3d(0.0, leech.GetTangents()(1, 2) * s, 0.0));
            EXPECT_EQ(top->GetControlPoint(1).y, pts[2].y + m0.y / 3);
            EXPECT_NE(top->GetControlPoint(1).y, depth.GetCurve().back()->GetControlPoint(1).y);
        }
        // The x-z shape is the hollow arcs' either way.
        EXPECT_EQ(leech.GetCurve().front()->GetControlPoint(3).z, 150000);
        EXPECT_EQ(top->GetControlPoint(0), pts[2]);
    }
}

TEST(HollowLeechTest, SectionlessCopyHasOneSegmentPerChord)
{
    std::vector<Point3i> pts = Leech();
    std::vector<double> hollow{0.02, 0.0, -0.04};
    HollowLeech leech(pts.data(), 4, hollow.data());
    std::vector<Point3i> sections{Point3i(0, 0, 150000), Point3i(0, 0, 450000), Point3i(0, 0, 750000)};
    leech.SetIntermediates(sections.data(), 3);
    leech.ReBuild();
    EXPECT_EQ(leech.GetCurve().size(), 6u);
    std::list<BezierCurve*>* whole = leech.GetSectionlessCurve();
    ASSERT_EQ(whole->size(), 3u);
    EXPECT_NE(whole, &leech.GetCurve());
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(Segment(*whole, k)->GetControlPoint(0), pts[k]);
        EXPECT_EQ(Segment(*whole, k)->GetControlPoint(3), pts[k + 1]);
    }
    // The split pieces lie on the sectionless segments.
    const Point3i onPiece = Segment(leech.GetCurve(), 0)->GetControlPoint(3);
    BezierCurve* first = Segment(*whole, 0);
    const Point3i onWhole = first->Evaluate(first->FindtAtZ(150000));
    EXPECT_LE(std::abs(onPiece.x - onWhole.x), 2);
}

TEST(HollowLeechTest, HollowValuesAreReadAgainAtEveryRebuild)
{
    std::vector<Point3i> pts{Point3i(0, 0, 0), Point3i(0, 0, 300000)};
    std::vector<double> hollow{0.0};
    HollowLeech leech(pts.data(), 2, hollow.data());
    EXPECT_EQ(leech.GetCurve().front()->Evaluate(0.5).x, 0);
    hollow[0] = 0.1;
    leech.ReBuild();
    EXPECT_LT(leech.GetCurve().front()->Evaluate(0.5).x, -29000);
}

TEST(HollowLeechTest, SegmentWidthIsTheRoundedChord)
{
    std::vector<Point3i> pts{Point3i(0, 0, 0), Point3i(3, 0, 4), Point3i(4, 0, 5)};
    std::vector<double> hollow{0.0, 0.0};
    HollowLeech leech(pts.data(), 3, hollow.data());
    EXPECT_EQ(leech.GetSegmentWidth(0), 5);
    EXPECT_EQ(leech.GetSegmentWidth(1), 1); // sqrt(2) rounds down
    EXPECT_EQ(leech.GetSegmentWidth(2), 0);
    EXPECT_EQ(leech.GetSegmentWidth(-1), 0);
    EXPECT_EQ(leech.GetStyle(), LeechStyle_t(2));
}
