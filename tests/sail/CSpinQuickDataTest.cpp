// The symmetric spinnaker's quick data: its stored record in both schemas and its
// head angle and foot, alone and through the sail's foot setter.
#include "sail/CSpinQuickData.h"

#include "platform/Archive.h"
#include "sail/CBasicSail.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {
using Bytes = std::vector<BYTE>;
using testsupport::Load;
using testsupport::Store;

template <class T>
void Append(Bytes& b, T v)
{
    BYTE raw[sizeof(T)];
    std::memcpy(raw, &v, sizeof(T));
    b.insert(b.end(), raw, raw + sizeof(T));
}
} // namespace

TEST(CSpinQuickDataTest, DefaultRecordMatchesItsGoldenBytes)
{
    CSpinQuickData data;
    EXPECT_EQ(Store(data), testsupport::Golden("sail/CSpinQuickData_default.bin"));
}

TEST(CSpinQuickDataTest, FirstSchemaEndsBeforeTheFlagAndCurves)
{
    Bytes b = {0xFF, 0xFF, 1, 0, 14, 0};
    for (char c : std::string("CSpinQuickData"))
        b.push_back(static_cast<BYTE>(c));
    Append(b, 1200000);
    Append(b, 45.0);
    Append(b, 900000);
    Append(b, 1000000);
    Append(b, 950000);
    for (int i = 0; i < 9; ++i)
        Append(b, 1.5 * i);
    CSpinQuickData data;
    Load(data, b);
    EXPECT_EQ(data.GetLuffLength(), 1200000);
    EXPECT_EQ(data.GetHeadAngle(), 45.0);
    EXPECT_EQ(data.GetFootLength(), 900000);
    EXPECT_EQ(data.GetMaxGirth(), 1000000);
    EXPECT_EQ(data.GetFootGirth(), 950000);
    // Written back in the current schema, and read back the same.
    CSpinQuickData again;
    Load(again, Store(data));
    EXPECT_EQ(Store(again), Store(data));
    // A record cut short changes nothing.
    CSpinQuickData untouched;
    EXPECT_THROW(Load(untouched, Bytes(b.begin(), b.end() - 4)), CArchiveException);
    EXPECT_EQ(untouched.GetLuffLength(), 0);
}

TEST(CSpinQuickDataTest, HeadAngleAndFootMakeAnIsoscelesTriangle)
{
    CSpinQuickData data;
    data.SetLuffLength(1000000);
    data.SetFootLength(1000000);
    EXPECT_NEAR(data.GetHeadAngle(), 60.0, 1e-9);
    data.SetHeadAngle(90.0);
    EXPECT_EQ(data.GetFootLength(), static_cast<int>(std::floor(std::sqrt(2.0) * 1000000 + 0.5)));
    // A foot the two luffs cannot span opens the head to a straight line; no luff
    // leaves the angle as it was.
    data.SetFootLength(3000000);
    EXPECT_NEAR(data.GetHeadAngle(), 180.0, 1e-9);
    CSpinQuickData noLuff;
    noLuff.SetFootLength(500000);
    EXPECT_EQ(noLuff.GetHeadAngle(), 0.0);
    EXPECT_EQ(noLuff.GetFootLength(), 500000);
}

TEST(CSpinQuickDataTest, ASpinnakersDesignFootSetsItsHeadAngle)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Spinnaker);
    sail.GetSpinQuickData().SetLuffLength(1000000);
    sail.SetFootLength(1000000, false, false);
    EXPECT_NEAR(sail.GetSpinQuickData().GetHeadAngle(), 60.0, 1e-9);
    // A finished foot leaves the quick data alone.
    sail.SetUsingFinishedLengths(true);
    sail.SetFootLength(1500000, true, false);
    EXPECT_EQ(sail.GetSpinQuickData().GetFootLength(), 1000000);
}
