// The reefed luff's slide segments through their indexed accessors.
#include "patches/ReefSlideData.h"

#include <gtest/gtest.h>

namespace reefslidedatatest {

// One list goes through growth, access outside the list and shrinking, and each block starts from
// the state the block before left.
TEST(ReefSlideDataTest, SegmentsGrowWithZerosAndIgnoreIndicesOutsideTheList)
{
    ReefSlideData data;
    data.SetNumSegments(2);
    // Value first, index second.
    data.SetStartDist(150000, 1);
    data.SetNumSlides(7, 1);
    // With two segments, index 2 is one past the last and -1 is below the first; both writes are
    // dropped, and reads there give 0.
    data.SetStartDist(99, 2);
    data.SetNumSlides(99, -1);
    EXPECT_EQ(data.GetStartDist(0), 0);
    EXPECT_EQ(data.GetNumSlides(0), 0);
    EXPECT_EQ(data.GetStartDist(1), 150000);
    EXPECT_EQ(data.GetNumSlides(1), 7);
    EXPECT_EQ(data.GetStartDist(2), 0);
    EXPECT_EQ(data.GetNumSlides(-1), 0);

    data.GetSegments()[1].value = 5;
    data.SetNumSegments(3);
    EXPECT_EQ(data.GetSegments()[1].value, 5);
    EXPECT_EQ(data.GetSegments()[2].value, 0);
    EXPECT_EQ(data.GetNumSlides(2), 0);

    data.SetNumSegments(1);
    EXPECT_EQ(data.GetNumSegments(), 1);
    EXPECT_EQ(data.GetStartDist(1), 0);
    // A negative count leaves an empty list.
    data.SetNumSegments(-4);
    EXPECT_EQ(data.GetNumSegments(), 0);
}

} // namespace reefslidedatatest
