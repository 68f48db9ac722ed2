/*
 * Checks a holder that owns one object and copies it when it is itself copied or assigned. Counted
 * tallies live instances, and the test follows that tally through reset, copy, assignment,
 * self-assignment and an empty holder, down to zero once the holders are gone.
 */
#include "settings/OwnedCopy.h"

#include <gtest/gtest.h>

namespace {

// Counts live objects, so that a shared or leaked copy shows.
struct Counted {
    static int live;
    int value;
    explicit Counted(int v) : value(v) { ++live; }
    Counted(const Counted& other) : value(other.value) { ++live; }
    ~Counted() { --live; }
};
int Counted::live = 0;

TEST(OwnedCopyTest, EveryOwnerHoldsAndDeletesItsOwnObject)
{
    {
        OwnedCopy<Counted> first;
        EXPECT_EQ(first.Get(), nullptr);
        first.Reset(new Counted(1));
        first.Reset(new Counted(2)); // the first object is deleted
        EXPECT_EQ(Counted::live, 1);

        OwnedCopy<Counted> second(first);
        ASSERT_NE(second.Get(), nullptr);
        EXPECT_NE(second.Get(), first.Get());
        EXPECT_EQ(second.Get()->value, 2);
        EXPECT_EQ(Counted::live, 2);

        OwnedCopy<Counted> third;
        third.Reset(new Counted(3));
        third = first; // replaces its object with a copy
        // An assignment that deleted before copying would read a freed object here.
        third = third;
        EXPECT_EQ(third.Get()->value, 2);
        EXPECT_EQ(Counted::live, 3);

        // The type is named because it cannot be deduced from nullptr.
        first.Reset<Counted>(nullptr);
        EXPECT_EQ(first.Get(), nullptr);
        OwnedCopy<Counted> empty(first);
        EXPECT_EQ(empty.Get(), nullptr);
        EXPECT_EQ(Counted::live, 2);
    }
    EXPECT_EQ(Counted::live, 0);
}

} // namespace
