// Edge names as written into text libraries, and reading them back.
#include "geometry/EdgeEnum.h"

#include <gtest/gtest.h>

TEST(EdgeEnumTest, NamesRoundTripForEveryEdge)
{
    // Each name is paired with its enumerator, so the round trip does not depend on numeric order;
    // the check after the loop fixes Midline at 4.
    const struct {
        EdgeEnum::EdgeType type;
        const char* name;
    } cases[] = {{EdgeEnum::Foot, "Foot"},   {EdgeEnum::Luff, "Luff"},       {EdgeEnum::Leech, "Leech"},
                 {EdgeEnum::Head, "Head"},   {EdgeEnum::Midline, "Midline"}};
    for (const auto& c : cases) {
        EXPECT_EQ(EdgeEnum::ToStr(c.type), c.name);
        EXPECT_EQ(EdgeEnum::FromStr(c.name), c.type);
    }
    EXPECT_EQ(static_cast<int>(EdgeEnum::Midline), 4);
}

TEST(EdgeEnumTest, UnknownValueIsErrAndUnknownTextIsTheFoot)
{
    EXPECT_EQ(EdgeEnum::ToStr(static_cast<EdgeEnum::EdgeType>(7)), "ERR");
    EXPECT_EQ(EdgeEnum::ToStr(static_cast<EdgeEnum::EdgeType>(-1)), "ERR");
    // Names are matched case-sensitively.
    EXPECT_EQ(EdgeEnum::FromStr("foot"), EdgeEnum::Foot);
    // This is the telling case: "foot" would give Foot even if case were ignored, but "leech"
    // would then give Leech.
    EXPECT_EQ(EdgeEnum::FromStr("leech"), EdgeEnum::Foot);
    EXPECT_EQ(EdgeEnum::FromStr(""), EdgeEnum::Foot);
}
