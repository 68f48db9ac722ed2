// User measurements: their one-line form, the older form without a version, and
// rejected lines.
#include "sail/measure/CUserMeasurement.h"

#include <gtest/gtest.h>

TEST(CUserMeasurementTest, PointToEdgeLineRoundTrips)
{
    CUserMeasurement girth("Girth", "P1", EdgeEnum::Leech);
    girth.SetDefaultLimit(5);
    CString line;
    girth.ToStr(line);
    // The 1 after the name marks a measurement from a point to an edge, so one point, the edge and
    // the limit follow.
    EXPECT_STREQ(line, "Ver1 Girth 1 P1 Leech 5");

    CUserMeasurement read;
    ASSERT_TRUE(read.FromStr(line));
    EXPECT_EQ(read.GetName(), "Girth");
    EXPECT_TRUE(read.GetToCurve());
    EXPECT_FALSE(read.GetStraight());
    EXPECT_EQ(read.GetPoint1Name(), "P1");
    // The form to an edge has no second point, and its name stays empty.
    EXPECT_EQ(read.GetPoint2Name(), "");
    EXPECT_EQ(read.GetCurveType(), EdgeEnum::Leech);
    EXPECT_EQ(read.GetDefaultLimit(), 5);
}

TEST(CUserMeasurementTest, TwoPointLineRoundTripsAndOlderLineHasNoLimit)
{
    const CUserMeasurement chord("Chord", "Tack1", "Clew1", false);
    CString line;
    chord.ToStr(line);
    // The first 0 at the end is the straight flag, the second the limit.
    EXPECT_STREQ(line, "Ver1 Chord 0 Tack1 Clew1 0 0");
    CUserMeasurement read;
    ASSERT_TRUE(read.FromStr(line));
    EXPECT_FALSE(read.GetStraight());
    EXPECT_EQ(read.GetPoint2Name(), "Clew1");

    CUserMeasurement old;
    // A limit other than 0 shows that reading a line without one resets it and does not keep the
    // old value.
    old.SetDefaultLimit(9);
    ASSERT_TRUE(old.FromStr("Girth 0 P1 P2 1"));
    EXPECT_EQ(old.GetName(), "Girth");
    EXPECT_TRUE(old.GetStraight());
    EXPECT_FALSE(old.GetToCurve());
    EXPECT_EQ(old.GetPoint1Name(), "P1");
    EXPECT_EQ(old.GetPoint2Name(), "P2");
    EXPECT_EQ(old.GetDefaultLimit(), 0);
}

TEST(CUserMeasurementTest, RejectsLinesWithMissingItems)
{
    // The first two lack only the limit, which is required once a line starts with Ver1. The third
    // is the older form without its second point.
    for (const char* line : {"Ver1 Girth 1 P1 Leech", "Ver1 Chord 0 A B 1", "Girth 0 P1", "", "Ver1"}) {
        CUserMeasurement m;
        EXPECT_FALSE(m.FromStr(line)) << line;
    }
}
