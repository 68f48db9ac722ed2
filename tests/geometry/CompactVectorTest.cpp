/*
 * Checks that a CompactVector of points holds the same values as a std::vector would through
 * growth, copies, moves, assignments and clearing. The growth test fills both containers side by
 * side and compares them through a helper that copies the iterator range. The other test passes a
 * few lists from step to step, so each check depends on the state left by the steps before it.
 */
#include "geometry/CompactVector.h"

#include "geometry/Point3d.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<Point3d> CompactVectorTest_Values(const CompactVector<Point3d>& list)
{
    return std::vector<Point3d>(list.begin(), list.end());
}

TEST(CompactVectorTest, GrowsKeepingItsValuesEvenWhenAValueOfItsOwnIsAppended)
{
    CompactVector<Point3d> list;
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
    std::vector<Point3d> expected;
    for (int i = 0; i < 9; ++i) {
        // At sizes 1, 2, 4 and 8 the block is full: the value read from it must survive the move.
        const Point3d& own = i == 0 ? Point3d(1, 2, 3) : list[static_cast<size_t>(i / 2)];
        expected.push_back(own);
        list.push_back(own);
    }
    EXPECT_EQ(CompactVectorTest_Values(list), expected);
    EXPECT_EQ(list.back(), expected.back());
}

TEST(CompactVectorTest, CopiesMovesAndAssignsAsAVectorDoes)
{
    CompactVector<Point3d> a{Point3d(1, 0, 0), Point3d(0, 2, 0)};
    CompactVector<Point3d> copy(a);
    copy[0] = Point3d(9, 9, 9);
    EXPECT_EQ(a[0], Point3d(1, 0, 0)) << "a copy shares no values";

    CompactVector<Point3d> moved(std::move(copy));
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(CompactVectorTest_Values(moved), (std::vector<Point3d>{Point3d(9, 9, 9), Point3d(0, 2, 0)}));

    moved = a;
    EXPECT_EQ(CompactVectorTest_Values(moved), CompactVectorTest_Values(a));
    // Self-assignment must keep both values, which would be lost if the old contents were dropped
    // before being copied.
    moved = moved;
    EXPECT_EQ(moved.size(), 2u);
    moved = {Point3d(5, 5, 5)};
    EXPECT_EQ(CompactVectorTest_Values(moved), std::vector<Point3d>{Point3d(5, 5, 5)});
    a = std::move(moved);
    EXPECT_EQ(a.size(), 1u);

    // Read before clear(), so that the capacity afterwards can be compared with it.
    const size_t room = a.capacity();
    a.clear();
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.capacity(), room) << "cleared lists keep their block";
    a.emplace_back(1.0, 2.0, 3.0);
    EXPECT_EQ(a.front(), Point3d(1, 2, 3));
}

} // namespace
