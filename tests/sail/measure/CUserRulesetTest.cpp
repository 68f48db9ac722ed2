// Rulesets' lists per sail type and the wide names of rulesets and user points.
#include "sail/measure/CUserRuleset.h"

#include "sail/measure/CUserMeasurement.h"
#include "sail/measure/CUserPoint.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(CUserRulesetTest, ListsPerSailTypeKeepOrderAndIgnoreOutOfRangeChanges)
{
    CUserMeasurement a("A", "P1", "P2", true);
    CUserMeasurement b("B", "P1", EdgeEnum::Leech);
    CUserMeasurement c("C", "P2", "P1", false);
    CUserRuleset rules;
    rules.add_measure(CBasicSail::GaffLow, &a);
    rules.add_measure(CBasicSail::GaffLow, &b);
    rules.add_measure(CBasicSail::Genoa, &a);

    rules.change_measure(CBasicSail::GaffLow, 2, &c); // index equal to the length
    EXPECT_EQ(rules.get_measures(CBasicSail::GaffLow), (CUserRuleset::MeasureList{&a, &b}));
    rules.change_measure(CBasicSail::GaffLow, 1, &c);
    rules.remove_measure(CBasicSail::GaffLow, &b); // no longer there: nothing
    EXPECT_EQ(rules.get_measures(CBasicSail::GaffLow), (CUserRuleset::MeasureList{&a, &c}));

    EXPECT_EQ(rules.GetMeasureByName(CBasicSail::GaffLow, "C"), &c);
    EXPECT_FALSE(rules.HasMeasureByName(CBasicSail::GaffLow, "c"));
    // Asking about a type creates its empty entry; the types come out ascending.
    EXPECT_FALSE(rules.HasMeasureByName(CBasicSail::Main, "A"));
    EXPECT_EQ(rules.get_types(), (std::vector<CBasicSail::SailType_t>{CBasicSail::Main, CBasicSail::Genoa,
                                                                       CBasicSail::GaffLow}));

    // A copy refers to the same measurements.
    const CUserRuleset copy(rules);
    EXPECT_EQ(CUserRuleset(copy).get_measures(CBasicSail::Genoa).at(0), &a);
}

TEST(CUserRulesetTest, WideNamesWidenEachByteAsSigned)
{
    // "A", then the bytes 0xE9 and 0x80 (a name once typed in a Latin-1 code page).
    const CString name("A\xE9\x80");
    CUserRuleset rules;
    rules.SetName(name);
    CUserPoint point(name, EdgeEnum::Luff, 10.0);

    for (int which = 0; which < 2; ++which) {
        int count = -1;
        std::unique_ptr<wchar_t[]> wide(which == 0 ? rules.GetWName(count) : point.GetWName(count));
        ASSERT_EQ(count, 3);
        EXPECT_EQ(static_cast<unsigned>(wide[0]), 0x41u);
        EXPECT_EQ(static_cast<unsigned>(wide[1]), 0xFFE9u);
        EXPECT_EQ(static_cast<unsigned>(wide[2]), 0xFF80u);
    }

    // The wide form sets the name back byte for byte.
    CUserRuleset back;
    back.SetName(std::wstring_view(L"A\xFFE9\xFF80"));
    EXPECT_EQ(back.GetName(), name);

    int count = -1;
    std::unique_ptr<wchar_t[]> none(CUserRuleset().GetWName(count));
    EXPECT_EQ(count, 0);
}
