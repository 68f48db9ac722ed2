// 2D hit targets: defaults, the zone constructors, the copy that leaves the screen
// curve behind against the assignment that takes it, and the pick along the curve.
#include "geometry/fiberSelectPoint.h"
#include "geometry/selectPoint.h"

#include "support/Points.h"

#include <gtest/gtest.h>

// Builds pick records, reads their fields back and asks one of them whether points lie close to
// its curve. The tests share no state, so they can run in any order. The first fixes the default
// values that the copy test later relies on to tell a field left behind from one carried over.
TEST(selectPointTest, DefaultsMarkNoItem)
{
    const selectPoint s;
    EXPECT_EQ(s.screenPoint, Point2i(0, 0));
    EXPECT_EQ(s.modelPoint, Point2d(0, 0));
    EXPECT_EQ(s.pickRadius, 0);
    EXPECT_EQ(s.index, -1);
    EXPECT_EQ(s.subIndex, -1);
    EXPECT_EQ(s.axis, 0);
    EXPECT_EQ(s.objectType, 0);
    EXPECT_EQ(s.zone, nullptr);
    EXPECT_EQ(s.extra[0], 0.0);
    EXPECT_EQ(s.extra[1], 0.0);
    EXPECT_TRUE(s.curve.empty());
    EXPECT_EQ(s.handlePoint, Point2i(0, 0));
}

// The two zone forms set an object type of their own, 10 and 11, while the general form takes it
// from the caller.
TEST(selectPointTest, ZoneConstructorsSetTheirObjectTypes)
{
    // No object lives at this address: the pointer is only stored and compared, so the
    // constructors must not dereference it.
    CSailZone* zone = reinterpret_cast<CSailZone*>(0x1000);
    const selectPoint loc(top_edge, Point2i(3, 4), 0.25, 6, 2, zone);
    EXPECT_EQ(loc.objectType, 10);
    EXPECT_EQ(loc.axis, 0);
    EXPECT_EQ(loc.editLocation, top_edge);
    // The single position 0.25 becomes the x of the model point, and y stays 0.
    EXPECT_EQ(loc.modelPoint, Point2d(0.25, 0));
    EXPECT_EQ(loc.pickRadius, 6);
    EXPECT_EQ(loc.index, 2);
    EXPECT_EQ(loc.zone, zone);

    const selectPoint control(zone, Point2i(5, 6), 3, 4, 7);
    EXPECT_EQ(control.objectType, 11);
    EXPECT_EQ(control.index, 3);
    EXPECT_EQ(control.subIndex, 4);
    EXPECT_EQ(control.pickRadius, 7);
    EXPECT_EQ(control.screenPoint, Point2i(5, 6));

    const selectPoint general(Point2i(1, 2), Point2d(0.5, 1.5), 4, 8, static_cast<axis_type>(1),
                              static_cast<object_type>(2), 9);
    EXPECT_EQ(general.axis, 1);
    EXPECT_EQ(general.objectType, 2);
    EXPECT_EQ(general.subIndex, 9);
    EXPECT_EQ(general.zone, nullptr);
}

TEST(selectPointTest, CopyLeavesTheCurveBehindWhileAssignmentTakesIt)
{
    selectPoint source(right_edge, Point2i(3, 4), 0.5, 6, 2, nullptr);
    source.extra[1] = 2.5;
    source.curve = {Point2i(0, 0), Point2i(10, 0)};
    source.handlePoint = Point2i(10, 0);

    const selectPoint copy(source);
    EXPECT_EQ(copy.editLocation, right_edge);
    EXPECT_EQ(copy.extra[1], 2.5);
    EXPECT_EQ(copy.screenPoint, Point2i(3, 4));
    // The handle point stays behind together with the curve: the source holds (10, 0), the copy
    // the default (0, 0).
    EXPECT_TRUE(copy.curve.empty());
    EXPECT_EQ(copy.handlePoint, Point2i(0, 0));

    selectPoint assigned;
    assigned = source;
    EXPECT_EQ(assigned.curve, source.curve);
    EXPECT_EQ(assigned.handlePoint, Point2i(10, 0));
    EXPECT_EQ(assigned.extra[1], 2.5);
    EXPECT_EQ(assigned.editLocation, right_edge);
}

TEST(selectPointTest, PicksAlongTheCurveWithinTheRadius)
{
    selectPoint s;
    s.pickRadius = 5;
    EXPECT_FALSE(s.IsCloseToCurve(Point2i(0, 0))); // no curve
    struct Case {
        std::vector<Point2i> curve;
        Point2i p;
        bool close;
    };
    const std::vector<Point2i> straight = {Point2i(0, 0), Point2i(100, 0)};
    const std::vector<Point2i> bent = {Point2i(0, 0), Point2i(100, 0), Point2i(100, 100)};
    // The radius of 5 is exclusive: (50, 4) is 4 pixels off and close, (50, 5) is not. The same
    // holds at the ends, where (-3, 4) lies exactly 5 from (0, 0) and misses, while (103, 103) is
    // about 4.2 from (100, 100) and hits.
    const Case cases[] = {
        {straight, {50, 4}, true},
        {straight, {50, 5}, false},
        {straight, {50, -4}, true},
        {bent, {96, 50}, true},
        // Beyond the ends no segment has a foot: the nearer end point decides.
        {straight, {-3, 0}, true},
        {straight, {-5, 0}, false},
        {straight, {-3, 4}, false},
        {bent, {103, 103}, true},
        // A foot on any segment is preferred to an end point, however far it lies:
        // here the second segment's foot (100, 0) is 103 pixels away.
        {bent, {-3, 0}, false},
    };
    for (const Case& c : cases) {
        s.curve = c.curve;
        EXPECT_EQ(s.IsCloseToCurve(c.p), c.close) << c.p.x << ", " << c.p.y;
    }
}

TEST(fiberSelectPointTest, ConstructorSetsItsFieldsAndEnables)
{
    const fiberSelectPoint f(Point2i(1, 2), Point3i(3, 4, 5), 5, 6, 7, static_cast<fiberSelType_t>(2));
    fiberSelectPoint copy = f;
    // Changed between copy and assignment, so the 9 read back below shows that assignment carries
    // a field the constructor does not take.
    copy.data = 9;
    fiberSelectPoint assigned;
    assigned = copy;
    EXPECT_EQ(assigned.screenPoint, Point2i(1, 2));
    EXPECT_EQ(assigned.modelPoint, Point3i(3, 4, 5));
    EXPECT_EQ(assigned.pickRadius, 5);
    EXPECT_EQ(assigned.index, 6);
    EXPECT_EQ(assigned.ownerId, 7);
    EXPECT_EQ(assigned.selType, 2);
    EXPECT_EQ(assigned.data, 9);
    EXPECT_TRUE(assigned.enabled);
}
