// Inflexion removal: the smoothing reads the raw profile, the peaks kept for the fit,
// the empty fit below four peaks, the sign, and a second pass; and the GL helpers'
// colours and fans as the feedback buffer records them.
#include "output/imports/GLUtil.h"
#include "output/imports/Inflextions.h"

#include "geometry/colourRef.h"
#include "geometry/curves/BezierCurveD.h"

#include "support/GlFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Two humps: smoothed from the raw points its kept peaks are (2, 3) and (6, 3.5).
std::vector<Point2d> TwoHumpProfile(double sign)
{
    const double offsets[] = {0, 1, 5, 1, 0, 1, 6, 1, 0};
    std::vector<Point2d> pts;
    for (int i = 0; i < 9; ++i)
        pts.emplace_back(i, sign * offsets[i]);
    return pts;
}

std::vector<Point2d> RemoveInflexions(std::vector<Point2d> profile, bool keepSign, int& count)
{
    Inflextions inflexions(profile.data(), static_cast<int>(profile.size()));
    std::unique_ptr<Point2d[]> out(inflexions.Remove(count, keepSign));
    return std::vector<Point2d>(out.get(), out.get() + count);
}

} // namespace

TEST(InflextionsRemove, FitsThePeaksOfTheProfileSmoothedFromItsRawPoints)
{
    // Smoothing each inner point from already smoothed neighbours would move the first
    // peak to 3.1875; the second and second-to-last points never reach the fit.
    const Point3d peaks[] = {{0, 0, 0}, {2, 0, 3}, {6, 0, 3.5}, {8, 0, 0}};
    const BezierCurveD expected(peaks, 4);
    ASSERT_NE(expected.GetControlPoint(1).z, 0.0);

    for (double sign : {1.0, -1.0}) { // inner offsets are taken by size
        std::vector<Point2d> profile = TwoHumpProfile(sign);
        Inflextions inflexions(profile.data(), 9);
        int count = 0;
        std::unique_ptr<Point2d[]> out(inflexions.Remove(count, true));
        ASSERT_EQ(count, 41);
        const Point3d* cps = inflexions.GetCurveCps();
        for (int i = 0; i < 4; ++i) {
            EXPECT_NEAR(cps[i].x, expected.GetControlPoint(i).x, 1e-12) << sign << " cp " << i;
            EXPECT_NEAR(cps[i].z, expected.GetControlPoint(i).z, 1e-12) << sign << " cp " << i;
        }
        const Point3d mid = expected.Evaluate(0.5);
        EXPECT_NEAR(out[20].x, mid.x, 1e-9);
        EXPECT_NEAR(out[20].y, mid.z, 1e-9);
        EXPECT_DOUBLE_EQ(out[40].x, 8.0);
    }
}

TEST(InflextionsRemove, WithoutKeepingTheSignNegatesTheOffsets)
{
    int kept = 0;
    int flipped = 0;
    const std::vector<Point2d> a = RemoveInflexions(TwoHumpProfile(1.0), true, kept);
    const std::vector<Point2d> b = RemoveInflexions(TwoHumpProfile(1.0), false, flipped);
    ASSERT_EQ(kept, flipped);
    ASSERT_GT(a[20].y, 0.0);
    for (int i = 0; i < kept; ++i) {
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, -b[i].y);
    }
}

TEST(InflextionsRemove, FewerThanFourPeaksGive41PointsAtTheOrigin)
{
    const std::vector<std::vector<Point2d>> cases = {
        {{0, 0}, {1, 1}, {2, 3}, {3, 5}, {4, 3}, {5, 1}, {6, 0}}, // one hump: three peaks
        {{0, 0}, {1, 2}},
        {},
    };
    for (const std::vector<Point2d>& profile : cases) {
        int count = 0;
        const std::vector<Point2d> out = RemoveInflexions(profile, true, count);
        ASSERT_EQ(count, 41) << profile.size();
        for (const Point2d& p : out) {
            EXPECT_EQ(p.x, 0.0);
            EXPECT_EQ(p.y, 0.0);
        }
    }
}

TEST(InflextionsRemove, ASecondCallSmoothsAgain)
{
    std::vector<Point2d> profile = TwoHumpProfile(1.0);
    Inflextions inflexions(profile.data(), 9);
    int count = 0;
    std::unique_ptr<Point2d[]> first(inflexions.Remove(count, true));
    const Point3d firstInner = inflexions.GetCurveCps()[1];
    std::unique_ptr<Point2d[]> second(inflexions.Remove(count, true));
    // Smoothed twice the first hump flattens to 2.25 and the walk keeps different peaks.
    EXPECT_NE(inflexions.GetCurveCps()[1].z, firstInner.z);
    EXPECT_NE(second[20].y, first[20].y);
}

class GLUtilFeedback : public GlTest {};

TEST_F(GLUtilFeedback, PolylinesTakeTheByteColourWithoutAlpha)
{
    polyLine3d line({{1, 2, 0}, {3, 4, 0}, {5, 2, 0}});
    polyLine2d flat({{1, 2}, {3, 4}});
    colourRef colour(0.5f, 0.2f, 1.0f);
    colourRef faint = colour;
    faint.SetAlpha(0.1f);
    const auto segments = DrawnLines([&] { GLUtil::DrawPolyline(line, faint); }, 10.0);
    ASSERT_EQ(segments.size(), 2u);
    // floor(0.5 * 255 + 0.5) = 128, floor(0.2 * 255 + 0.5) = 51.
    EXPECT_FLOAT_EQ(segments[0][3], 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(segments[0][4], 51.0f / 255.0f);
    EXPECT_FLOAT_EQ(segments[0][5], 1.0f);
    EXPECT_FLOAT_EQ(segments[0][6], 1.0f);

    // (x, y) of a flat point is drawn at (x, 0, y): turned so z shows as window y.
    const auto xz = DrawnLines(
        [&] {
            glRotated(-90.0, 1.0, 0.0, 0.0);
            GLUtil::DrawPolylineXZ(flat, colour);
        },
        10.0);
    ASSERT_EQ(xz.size(), 1u);
    const float scale = Width() / 20.0f;
    EXPECT_NEAR(xz[0][0], (1 + 10) * scale, 1e-3);
    EXPECT_NEAR(xz[0][1], (2 + 10) * scale, 1e-3);
    EXPECT_NEAR(xz[0][7], (3 + 10) * scale, 1e-3);
    EXPECT_NEAR(xz[0][8], (4 + 10) * scale, 1e-3);
}

TEST_F(GLUtilFeedback, PolygonFanIsNotClosedAndKeepsTheCallersColour)
{
    const std::vector<Point3d> corners = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};
    polyLine3d open(corners);
    polyLine3d closed(corners);
    closed.points.push_back(corners.front());
    polyLine3d empty;
    const auto fan = [&](polyLine3d& outline) {
        return DrawnPrimitives(
            [&] {
                glColor3f(0.0f, 1.0f, 0.0f);
                glRotated(-90.0, 1.0, 0.0, 0.0);
                GLUtil::DrawPolygonXZ(outline);
            },
            10.0);
    };
    const auto openFan = fan(open);
    EXPECT_EQ(openFan.size(), 3u); // the triangle from the last corner back to the first is missing
    EXPECT_EQ(fan(closed).size(), 4u);
    EXPECT_TRUE(fan(empty).empty());
    ASSERT_FALSE(openFan.empty());
    const float scale = Width() / 20.0f;
    EXPECT_NEAR(openFan[0].vertices[0][0], (2 + 10) * scale, 1e-3); // the centre comes first
    EXPECT_NEAR(openFan[0].vertices[0][1], (2 + 10) * scale, 1e-3);
    EXPECT_FLOAT_EQ(openFan[0].vertices[0][4], 1.0f);
}
