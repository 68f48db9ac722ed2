/*
 * Checks the two-way mapping between cut style values 0 to 6 and their display names, and the
 * fallback each direction gives for input outside that table.
 */
#include "cutting/zones/PanelEnums.h"

#include <gtest/gtest.h>

namespace {

TEST(PanelEnumsTest, CutStylesAndTheirNamesMapBothWays)
{
    const char* const names[] = {"90deg to Leech",  "Parallel to Foot",   "Parallel to Water", "Angle to Leech",
                                 "Mitre",           "Aligned to Battens", "Parallel to Head"};
    for (int v = 0; v < 7; ++v) {
        const auto style = static_cast<PanelEnums::EnumCutStyle_t>(v);
        EXPECT_EQ(PanelEnums::CutStyleToStr(style), names[v]);
        EXPECT_EQ(PanelEnums::CutStyleFromStr(names[v]), style);
    }
}

TEST(PanelEnumsTest, UnknownValuesAndNamesGiveEmptyAndZero)
{
    EXPECT_EQ(PanelEnums::CutStyleToStr(static_cast<PanelEnums::EnumCutStyle_t>(7)), "");
    EXPECT_EQ(PanelEnums::CutStyleFromStr("mitre"), 0); // names compare case-sensitively
    // One trailing space is enough to miss. The 0 returned is also the value of "90deg to Leech",
    // so the result alone does not tell an unknown name from that style.
    EXPECT_EQ(PanelEnums::CutStyleFromStr("Mitre "), 0);
    EXPECT_EQ(PanelEnums::CutStyleFromStr(""), 0);
}

} // namespace
