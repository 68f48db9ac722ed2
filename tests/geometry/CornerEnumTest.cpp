// Corner names as written into text libraries, and reading them back.
#include "geometry/CornerEnum.h"

#include <gtest/gtest.h>

TEST(CornerEnumTest, NamesRoundTripForEveryCorner)
{
    // The order here must follow the enum's numeric values, because entry i is checked against the
    // corner with value i.
    const char* names[] = {"Tack", "Clew", "HeadAft", "HeadFwd", "Peak", "Throat", "HeadMid"};
    for (int i = 0; i < 7; ++i) {
        const auto type = static_cast<CornerEnum::CornerType>(i);
        EXPECT_EQ(CornerEnum::ToStr(type), names[i]);
        EXPECT_EQ(CornerEnum::FromStr(names[i]), type);
    }
}

TEST(CornerEnumTest, UnknownValueIsEmptyAndUnknownTextIsTheTack)
{
    EXPECT_EQ(CornerEnum::ToStr(static_cast<CornerEnum::CornerType>(7)), "");
    EXPECT_EQ(CornerEnum::ToStr(static_cast<CornerEnum::CornerType>(-1)), "");
    // Matching is exact: neither another case nor the shared start of HeadAft and HeadFwd counts,
    // and the Tack result looks the same as a real "Tack".
    EXPECT_EQ(CornerEnum::FromStr("clew"), CornerEnum::Tack);
    EXPECT_EQ(CornerEnum::FromStr("Head"), CornerEnum::Tack);
}
