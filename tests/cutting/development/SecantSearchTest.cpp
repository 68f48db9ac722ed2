// The seam fits' shared search record: which trial it keeps as the closest, and how its
// bracket on the width forms, narrows and holds a step.
#include "cutting/development/detail/SecantSearch.h"

#include "geometry/Point2d.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SecantSearchTest, KeepsTheClosestTrialTheFirstOrTheLaterOfEqualOnesAndNoneAtItsBound)
{
    SecantSearch<> first;
    EXPECT_FALSE(first.HasBest());
    EXPECT_TRUE(std::isinf(first.BestError()));
    EXPECT_TRUE(first.Keep(0.2, 300.0));
    EXPECT_TRUE(first.Keep(0.3, -40.0));
    EXPECT_FALSE(first.Keep(0.4, 40.0)) << "an equal error is not kept";
    EXPECT_FALSE(first.Keep(0.5, 41.0));
    EXPECT_EQ(first.Best(), 0.3);
    EXPECT_EQ(first.BestError(), -40.0) << "the error keeps its sign";

    SecantSearch<> latest(SecantSearch<>::Ties::latest);
    latest.Keep(0.3, -40.0);
    EXPECT_TRUE(latest.Keep(0.4, 40.0));
    EXPECT_EQ(latest.Best(), 0.4);

    // A capped search keeps nothing at its cap; before a kept trial it reports the cap.
    SecantSearch<Point2d> capped(SecantSearch<Point2d>::Ties::first, 1000.0);
    EXPECT_FALSE(capped.Keep(Point2d(1.0, 2.0), -1000.0));
    EXPECT_FALSE(capped.HasBest());
    EXPECT_EQ(capped.BestError(), 1000.0);
    EXPECT_TRUE(capped.Best() == Point2d(0.0, 0.0));
    EXPECT_TRUE(capped.Keep(Point2d(1.0, 2.0), 999.0));
    EXPECT_TRUE(capped.Best() == Point2d(1.0, 2.0));
}

TEST(SecantSearchTest, TheBracketFormsOnBothSidesOnlyNarrowsAndHoldsAStepInside)
{
    SecantSearch<> s;
    s.Take(0.2, true);
    s.Take(0.1, true);
    EXPECT_FALSE(s.Bracketed());
    EXPECT_EQ(s.Inside(5.0), 5.0) << "no bracket holds no step";
    // Until both sides are seen the latest trial of a side stands for it.
    s.Take(0.9, false);
    ASSERT_TRUE(s.Bracketed());
    EXPECT_EQ(s.Narrower(), 0.1);
    EXPECT_EQ(s.Wider(), 0.9);
    // Outside the bracket a trial changes nothing; inside, or on an end, it takes its side.
    s.Take(0.95, false);
    s.Take(0.05, true);
    EXPECT_EQ(s.Low(), 0.1);
    EXPECT_EQ(s.High(), 0.9);
    s.Take(0.6, false);
    s.Take(0.1, false);
    EXPECT_EQ(s.Narrower(), 0.1);
    // A trial on an end belongs to the bracket: the topsail fit's first trial may stand
    // on an end it was given and close the bracket there.
    EXPECT_EQ(s.Wider(), 0.1);

    // A bracket whose wider side lies below: its ends and middle are the same.
    SecantSearch<> down;
    down.Take(0.8, true);
    down.Take(0.4, false);
    EXPECT_EQ(down.Low(), 0.4);
    EXPECT_EQ(down.High(), 0.8);
    const double middle = down.Middle();
    EXPECT_NEAR(middle, 0.6, 1e-15);
    struct Case {
        double next, inside;
    };
    for (const Case c : {Case{0.5, 0.5}, Case{0.4, middle}, Case{0.8, middle}, Case{1.5, middle},
                         Case{-1.0, middle}, Case{std::nan(""), middle}})
        EXPECT_EQ(down.Inside(c.next), c.inside) << c.next;
}
