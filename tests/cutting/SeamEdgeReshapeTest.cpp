// The re-shaping of a seam's two flat cut lines: flattening onto the reference chord,
// doubling in halves, the half turn of a reference edge running backwards, the
// vertical frame, and the edges that cannot be re-shaped.
#include "cutting/detail/SeamEdgeReshape.h"

#include "geometry/ModelRounding.h"

#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using seamedgereshape::Edges;
using seamedgereshape::Frame;
using seamedgereshape::Mode;
using seamedgereshape::Reshape;
using seamedgereshape::Settings;
using testsupport::Near;

constexpr int kPoints = 11;
constexpr double kTol = 1e-6;

// An edge from a to b bowed sideways by sag (to the left of a -> b) in a half sine.
std::vector<Point2d> Bowed(Point2d a, Point2d b, double sag, int count = kPoints)
{
    const Point2d chord = b - a;
    const Point2d left = Point2d(-chord.y, chord.x) / chord.norm();
    std::vector<Point2d> edge;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / (count - 1);
        edge.push_back(a + chord * t + left * (sag * std::sin(modelunits::kFullPi * t)));
    }
    return edge;
}

std::vector<Point2d> Swapped(std::vector<Point2d> edge)
{
    for (Point2d& p : edge)
        p = Point2d(p.y, p.x);
    return edge;
}

// How far p lies off the line through a and b.
double OffChord(Point2d p, Point2d a, Point2d b)
{
    const Point2d c = b - a;
    const Point2d v = p - a;
    return std::fabs(c.x * v.y - c.y * v.x) / c.norm();
}

TEST(SeamEdgeReshape, IdenticalEdgesLeaveTheReferenceItsChordAndTheOtherNoOffset)
{
    const std::vector<Point2d> edge = Bowed({0, 0}, {1000, 0}, 30.0);
    for (Mode mode : {Mode::flatten, Mode::halves}) {
        SCOPED_TRACE(mode == Mode::flatten ? "flatten" : "halves");
        const auto out = Reshape(edge, edge, Settings{mode, Frame::alongX, true});
        ASSERT_TRUE(out.has_value());
        ASSERT_EQ(out->other.size(), edge.size());
        for (size_t j = 0; j < edge.size(); ++j) {
            EXPECT_NEAR(out->other[j].y, 0.0, kTol);
            EXPECT_NEAR(out->other[j].x, edge[j].x, kTol);
        }
        if (mode == Mode::flatten) {
            EXPECT_TRUE(Near(out->reference, std::vector<Point2d>{edge.front(), edge.back()}, 0.0));
        } else {
            ASSERT_EQ(out->reference.size(), edge.size());
            for (const Point2d& p : out->reference)
                EXPECT_NEAR(p.y, 0.0, kTol);
        }
    }
}

// A straight reference and a bowed other edge: flattening keeps the bow on the other
// edge, doubling gives each half of it with opposite signs. The vertical frame gives
// the same with x and y exchanged.
TEST(SeamEdgeReshape, DifferenceGoesWholeOrInHalvesInEitherFrame)
{
    const std::vector<Point2d> straight = Bowed({0, 0}, {1000, 0}, 0.0);
    const std::vector<Point2d> bowed = Bowed({0, 100}, {1000, 100}, 40.0);
    std::vector<Point2d> flatOther;
    std::vector<Point2d> halfOther;
    std::vector<Point2d> halfReference;
    for (int i = 0; i < kPoints; ++i) {
        const double x = 100.0 * i;
        const double bow = 40.0 * std::sin(modelunits::kFullPi * i / (kPoints - 1));
        flatOther.push_back({x, 100.0 + bow});
        halfOther.push_back({x, 100.0 + bow / 2});
        halfReference.push_back({x, -bow / 2});
    }
    for (Frame frame : {Frame::alongX, Frame::alongY}) {
        SCOPED_TRACE(frame == Frame::alongX ? "along x" : "along y");
        const auto in = [frame](const std::vector<Point2d>& e) { return frame == Frame::alongX ? e : Swapped(e); };

        const auto flat = Reshape(in(straight), in(bowed), Settings{Mode::flatten, frame, true});
        ASSERT_TRUE(flat.has_value());
        EXPECT_TRUE(Near(flat->other, in(flatOther), kTol));
        EXPECT_TRUE(Near(flat->reference, in({straight.front(), straight.back()}), 0.0));

        const auto halves = Reshape(in(straight), in(bowed), Settings{Mode::halves, frame, true});
        ASSERT_TRUE(halves.has_value());
        EXPECT_TRUE(Near(halves->other, in(halfOther), kTol));
        EXPECT_TRUE(Near(halves->reference, in(halfReference), kTol));
    }
}

// The other edge is scaled onto: a reference half as long is stretched to the other
// chord's length before its shape is read.
TEST(SeamEdgeReshape, ReferenceIsScaledToTheOtherChord)
{
    const auto out = Reshape(Bowed({0, 0}, {500, 0}, 10.0), Bowed({0, 50}, {1000, 50}, 20.0),
                             Settings{Mode::flatten, Frame::alongX, true});
    ASSERT_TRUE(out.has_value());
    for (const Point2d& p : out->other)
        EXPECT_NEAR(p.y, 50.0, kTol);
}

TEST(SeamEdgeReshape, BackwardReferenceIsTurnedAndKeepsItsDirection)
{
    const std::vector<Point2d> backward = Bowed({1000, 0}, {0, 0}, -30.0); // bowed towards +y
    const std::vector<Point2d> straight = Bowed({0, 100}, {1000, 100}, 0.0);
    const auto out = Reshape(backward, straight, Settings{Mode::halves, Frame::alongX, true});
    ASSERT_TRUE(out.has_value());
    ASSERT_EQ(out->reference.size(), static_cast<size_t>(kPoints));
    EXPECT_TRUE(Near(out->reference.front(), Point2d(1000, 0), kTol));
    EXPECT_TRUE(Near(out->reference.back(), Point2d(0, 0), kTol));
    EXPECT_TRUE(Near(out->reference[kPoints / 2], Point2d(500, 15), kTol));
    EXPECT_TRUE(Near(out->other[kPoints / 2], Point2d(500, 115), kTol));
}

// Doubling along x turns an other edge that runs back and down by half a turn, so that
// it is read over the reference's own stretch: two edges of the same bow give chords.
TEST(SeamEdgeReshape, DoublingAlongXReadsABackwardOtherEdgeOverTheReference)
{
    const std::vector<Point2d> reference = Bowed({0, 0}, {1000, 0}, 30.0);
    const Point2d a(1000, 100);
    const Point2d b(0, 105);
    const std::vector<Point2d> other = Bowed(a, b, 30.0); // bowed towards -y
    const auto out = Reshape(reference, other, Settings{Mode::halves, Frame::alongX, true});
    ASSERT_TRUE(out.has_value());
    for (const Point2d& p : out->other)
        EXPECT_LT(OffChord(p, a, b), 1e-3) << testsupport::Str(p);
}

TEST(SeamEdgeReshape, EdgesWithoutChordOrPointsAreLeftAlone)
{
    const std::vector<Point2d> good = Bowed({0, 0}, {1000, 0}, 10.0);
    const std::vector<Point2d> loop = {{0, 0}, {500, 40}, {0, 0}};
    const std::vector<Point2d> one = {{10, 10}};
    for (Mode mode : {Mode::flatten, Mode::halves}) {
        const Settings settings{mode, Frame::alongX, true};
        EXPECT_FALSE(Reshape(loop, good, settings).has_value());
        EXPECT_FALSE(Reshape(good, loop, settings).has_value());
        EXPECT_FALSE(Reshape(one, good, settings).has_value());
        EXPECT_FALSE(Reshape(good, {}, settings).has_value());
    }
}

} // namespace
