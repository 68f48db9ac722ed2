// The legacy 2D polyline: its WORD-count record and the section builders.
#include "legacy/curves/CPoly.h"
#include "LegacyBytes.h"
#include "platform/InvalidArgException.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Gives the builders their starting state: the two points are the ends of the chord, and building
// replaces them with the full section.
CPoly PolyChord(point2d a, point2d b)
{
    CPoly poly;
    poly.Add(a);
    poly.Add(b);
    return poly;
}

} // namespace

TEST(CPolyTest, StoresAWordCountThenThePoints)
{
    CPoly empty;
    // An empty polyline is still a valid record, made of its zero count alone.
    EXPECT_EQ(testsupport::Store(empty), (std::vector<BYTE>{0x00, 0x00}));

    CPoly poly = PolyChord({1.5, -2}, {3, 4});
    const std::vector<BYTE> expected = legacybytes::Record().W(2).D({1.5, -2, 3, 4});
    EXPECT_EQ(testsupport::Store(poly), expected);
    CPoly back;
    testsupport::Load(back, expected);
    ASSERT_EQ(back.GetSize(), 2);
    EXPECT_EQ(back[1], (point2d{3, 4}));
}

TEST(CPolyTest, ARecordCutShortChangesNothing)
{
    CPoly poly = PolyChord({7, 7}, {8, 8});
    // The count promises three points but the bytes hold two. Reading fails after good points have
    // already arrived, so they must not reach the polyline before the whole record is in.
    const std::vector<BYTE> shortRecord = legacybytes::Record().W(3).D({1, 2, 3, 4});
    EXPECT_THROW(testsupport::Load(poly, shortRecord), CArchiveException);
    ASSERT_EQ(poly.GetSize(), 2);
    EXPECT_EQ(poly[0], (point2d{7, 7}));
}

TEST(CPolyTest, MoreThanAWordCountOfPointsIsRefusedNotWrapped)
{
    CPoly poly;
    // 65536 is the first size that does not fit a WORD; cast down, it would be stored as a count
    // of 0.
    poly.SetSize(65536);
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        EXPECT_THROW(poly.Serialize(ar), CArchiveException);
        ar.Close();
    }
    // The refusal comes before the count is written, so no partial record is left behind.
    EXPECT_TRUE(mem.Bytes().empty());
    // The largest count that fits: 2 + 65535 * 16 = 1048562 bytes.
    poly.SetSize(65535);
    EXPECT_EQ(testsupport::Store(poly).size(), 2u + 65535u * 16u);
}

TEST(CPolyTest, ArcSectionHeightsFollowTheDraft)
{
    struct Case {
        int count;
        float draft;
        std::vector<double> heights;
    };
    // With draft 0.5 the section is a circular arc. Camber 0.1 on a chord of 1 gives the radius
    // 1.3, so the height at x = 0.2 is sqrt(1.69 - 0.09) - 1.2 = 0.0649. With draft 0.4 the full
    // 0.1 moves to x = 0.4 and the two sides are no longer alike.
    const Case cases[] = {
        {3, 0.5f, {0.1}},
        {6, 0.5f, {0.0649, 0.0961, 0.0961, 0.0649}},
        {6, 0.4f, {0.0804, 0.1, 0.0860, 0.0507}},
    };
    for (const Case& c : cases) {
        CPoly poly = PolyChord({0, 0}, {1, 0});
        poly.BuildArcSection(c.count, 0.1f, c.draft);
        ASSERT_EQ(poly.GetSize(), c.count);
        EXPECT_EQ(poly[0], (point2d{0, 0}));
        EXPECT_EQ(poly[c.count - 1], (point2d{1, 0}));
        for (int i = 1; i < c.count - 1; ++i) {
            EXPECT_NEAR(poly[i].x, static_cast<double>(i) / (c.count - 1), 1e-12);
            // The heights list leaves out both ends, hence i - 1. The tolerance matches its four
            // decimals.
            EXPECT_NEAR(poly[i].y, c.heights[static_cast<size_t>(i - 1)], 5e-5) << c.count << " " << c.draft << " " << i;
        }
    }
}

TEST(CPolyTest, ArcSectionLiftsATinyCamberAndMirrorsANegativeOne)
{
    CPoly tiny = PolyChord({0, 0}, {1, 0});
    tiny.BuildArcSection(3, 0.0005f, 0.5f);
    // The lower limit is the double 0.001; a float 0.001 would already miss this tolerance.
    EXPECT_NEAR(tiny[1].y, 0.001, 1e-12);
    CPoly negative = PolyChord({0, 0}, {1, 0});
    negative.BuildArcSection(3, -0.1f, 0.5f);
    EXPECT_NEAR(negative[1].y, -0.1, 1e-7);
    // On a chord along y the left normal is -x.
    CPoly turned = PolyChord({0, 0}, {0, 10});
    turned.BuildArcSection(3, 0.1f, 0.5f);
    // Camber is a fraction of the chord length, so 0.1 on a chord of 10 gives a height of 1.
    EXPECT_NEAR(turned[1].x, -1.0, 1e-6);
    EXPECT_NEAR(turned[1].y, 5.0, 1e-12);
}

TEST(CPolyTest, BadArgumentsRaiseOrGiveNonFiniteValuesWithoutACrash)
{
    CPoly one;
    one.Add({0, 0});
    EXPECT_THROW(one.BuildArcSection(5, 0.1f, 0.5f), CInvalidArgException);
    CPoly chord = PolyChord({0, 0}, {1, 0});
    // Two points would leave no room between the ends, so the count must be at least 3.
    EXPECT_THROW(chord.BuildArcSection(2, 0.1f, 0.5f), CInvalidArgException);
    const double offsets[] = {0, 0};
    EXPECT_THROW(one.BuildOffsetCurve(3, offsets), CInvalidArgException);

    CPoly outside = PolyChord({0, 0}, {1, 0});
    // A draft outside the chord is not refused. The caller gets non-finite heights and has to
    // check the draft itself.
    outside.BuildArcSection(5, 0.1f, 1.5f);
    EXPECT_FALSE(std::isfinite(outside[2].y));
}

TEST(CPolyTest, OffsetCurveSkipsTheFirstOffset)
{
    CPoly poly = PolyChord({0, 0}, {4, 0});
    // The offset index equals the point index. The ends stay on the chord, so five points use
    // offsets 1 to 3, and the 99 would stand out if entry 0 were applied.
    const double offsets[] = {99, 1, 2, 3};
    poly.BuildOffsetCurve(5, offsets);
    ASSERT_EQ(poly.GetSize(), 5);
    EXPECT_EQ(poly[0], (point2d{0, 0}));
    EXPECT_EQ(poly[1], (point2d{1, 1}));
    EXPECT_EQ(poly[3], (point2d{3, 3}));
    EXPECT_EQ(poly[4], (point2d{4, 0}));
}

TEST(CPolyTest, DraftStationsAndInterpolation)
{
    CPoly stations;
    stations.BuildDraftStations(0.4, 10);
    ASSERT_EQ(stations.GetSize(), 11);
    // The exact value is what steps of 0.1 give in doubles; 3 / 10.0 would give 0.3 and fail here.
    EXPECT_EQ(stations[3].y, 0.30000000000000004);
    // The stations map the draft position to the middle: x = 0.4 gives 0.5.
    EXPECT_NEAR(stations.Interpolate(0.4), 0.5, 1e-3);
    CPoly line;
    for (int i = 0; i < 5; ++i)
        line.Add({static_cast<double>(i), 2.0 * i});
    EXPECT_NEAR(line.Interpolate(2.5), 5.0, 1e-12);
    EXPECT_DOUBLE_EQ(line.GetLength(), std::sqrt(5.0) * 4);
}
