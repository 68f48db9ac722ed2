// The seam allowance record: its constructors and its stored form at both schemas.
#include "cutting/zones/CPanelSeamData.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

// Pins down how the seam allowance record is built, stored and changed in place. The byte layout
// is checked against a golden file for a default record and against hand-written integer lists for
// schemas 1 and 2, which fix the field order. Round trips and shortened records then show what
// loading overwrites and what it leaves alone. The rest covers the sign flip, the halving and the
// taper condition on the plain public fields.
TEST(CPanelSeamDataTest, DefaultRecordMatchesItsGoldenBytes)
{
    CPanelSeamData d;
    EXPECT_EQ(testsupport::Store(d), testsupport::Golden("cutting/CPanelSeamData_default.bin"));
}

TEST(CPanelSeamDataTest, WidthsAndTaperLengthsSurviveTheRecordButNotTheTaperSpan)
{
    // The arguments are the cross, radial and vertical widths; the first fills both cross seams
    // and the second both radial widths.
    CPanelSeamData d(1500, 1000, 800);
    EXPECT_EQ(d.crossSeamBottom, 1500);
    EXPECT_EQ(d.radialSeamEnd, 1000);
    d.radialSeamEnd = -1200;
    d.bottomTaper = {300, 40, 50, 0.2, 0.8};
    d.topTaper = {600, 70, 0, 0.1, 0.5};

    CPanelSeamData e;
    // 0.3 is neither the default 0.0 nor the source's 0.1, so finding it after the load shows the
    // span was neither read nor reset.
    e.topTaper.start = 0.3;
    testsupport::Load(e, testsupport::Store(d));
    EXPECT_EQ(e.crossSeamTop, 1500);
    EXPECT_EQ(e.radialSeam, 1000);
    EXPECT_EQ(e.radialSeamEnd, -1200);
    EXPECT_EQ(e.verticalSeam, 800);
    EXPECT_EQ(e.bottomTaper.endOffset, 40);
    EXPECT_EQ(e.bottomTaper.transitionLength, 50);
    EXPECT_EQ(e.topTaper.width, 600);
    EXPECT_EQ(e.bottomTaper.start, 0.0);
    EXPECT_EQ(e.bottomTaper.end, 1.0);
    EXPECT_EQ(e.topTaper.start, 0.3) << "the span is kept from before loading";
}

TEST(CPanelSeamDataTest, SchemaOneTakesTheRadialEndFromTheRadialWidth)
{
    const std::vector<BYTE> record = testsupport::StoreWith([](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "CPanelSeamData", 1);
        // Schema 1 holds ten integers: two cross widths, radial, vertical, then width, end offset
        // and transition length for the bottom and the top taper. Thus 3 is the radial width and
        // 10 the top transition length.
        for (int w : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
            ar << w;
    });
    CPanelSeamData d;
    // A stale end width that the load must replace with the radial 3, since schema 1 has no value
    // for it.
    d.radialSeamEnd = 99;
    testsupport::Load(d, record);
    EXPECT_EQ(d.radialSeam, 3);
    EXPECT_EQ(d.radialSeamEnd, 3);
    EXPECT_EQ(d.verticalSeam, 4);
    EXPECT_EQ(d.topTaper.transitionLength, 10);

    std::vector<BYTE> cut = record;
    // One byte less leaves the tenth integer incomplete, so the older schema must fail on a short
    // record too.
    cut.pop_back();
    EXPECT_THROW(testsupport::Load(d, cut), CArchiveException);
}

TEST(CPanelSeamDataTest, StoresTheRadialEndWidthLastAndNoTaperSpan)
{
    CPanelSeamData d;
    d.crossSeamTop = 1;
    d.crossSeamBottom = 2;
    d.radialSeam = 3;
    d.radialSeamEnd = 4;
    d.verticalSeam = 5;
    d.bottomTaper = {6, 7, 8, 0.25, 0.75};
    d.topTaper = {9, 10, 11, 0.5, 0.5};
    const std::vector<BYTE> expected = testsupport::StoreWith([](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "CPanelSeamData", 2);
        // The 4 at the end is radialSeamEnd: schema 2 keeps the ten integers of schema 1 in their
        // order and appends the new one, so vertical's 5 directly follows radial's 3.
        for (int w : {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 4})
            ar << w;
    });
    EXPECT_EQ(testsupport::Store(d), expected);
}

TEST(CPanelSeamDataTest, RecordCutShortLeavesTheRecordAsItWas)
{
    CPanelSeamData whole(100, 200, 300);
    whole.topTaper = {40, 50, 60, 0.0, 1.0};
    const std::vector<BYTE> bytes = testsupport::Store(whole);
    // Dropping four bytes removes just the trailing end width. The other ten integers can still be
    // read, yet none may reach the record, so loading has to finish reading before it assigns.
    for (size_t keep : {size_t{0}, size_t{20}, bytes.size() - 4, bytes.size() - 1}) {
        CPanelSeamData d(7, -8, 9);
        d.bottomTaper = {1, 2, 3, 0.1, 0.9};
        EXPECT_THROW(testsupport::Load(d, std::vector<BYTE>(bytes.begin(), bytes.begin() + keep)), CArchiveException)
            << keep;
        EXPECT_EQ(d.crossSeamTop, 7) << keep;
        EXPECT_EQ(d.radialSeam, -8) << keep;
        EXPECT_EQ(d.radialSeamEnd, -8) << keep;
        EXPECT_EQ(d.verticalSeam, 9) << keep;
        EXPECT_EQ(d.bottomTaper.width, 1) << keep;
        EXPECT_EQ(d.topTaper.width, 0) << keep;
    }
}

// A negative width puts the allowance on the other side of its seam: nothing refuses
// one, the record keeps it, and a radial flip turns it back.
TEST(CPanelSeamDataTest, NegativeWidthsAreKeptAndFlipSides)
{
    CPanelSeamData d(-1500, -1000, -800);
    CPanelSeamData e;
    testsupport::Load(e, testsupport::Store(d));
    EXPECT_EQ(e.crossSeamTop, -1500);
    EXPECT_EQ(e.radialSeam, -1000);
    EXPECT_EQ(e.radialSeamEnd, -1000);
    EXPECT_EQ(e.verticalSeam, -800);

    e.ApplyRadialFlip();
    EXPECT_EQ(e.radialSeam, 1000);
    EXPECT_EQ(e.verticalSeam, 800);
    EXPECT_EQ(e.radialSeamEnd, -1000) << "the end width is not flipped";
    EXPECT_EQ(e.crossSeamTop, -1500) << "cross seams are not flipped";

    // INT_MIN has no positive counterpart in int and plain negation would overflow, so the flip
    // gives INT_MAX instead.
    CPanelSeamData extreme(0, INT_MIN, INT_MIN);
    extreme.ApplyRadialFlip();
    EXPECT_EQ(extreme.radialSeam, INT_MAX);
}

TEST(CPanelSeamDataTest, EnglishSeamHalvesTheSeamWidthsTowardZero)
{
    struct Case {
        int width;
        int half;
    };
    // Odd negatives tell truncation from rounding down: -3 gives -1 and -1001 gives -500, where a
    // right shift would typically give -2 and -501.
    for (Case c : {Case{1001, 500}, Case{-3, -1}, Case{0, 0}, Case{-1001, -500}}) {
        CPanelSeamData d(c.width, c.width, c.width);
        d.radialSeamEnd = 77;
        d.bottomTaper.width = 99;
        d.ApplyEnglishSeam();
        EXPECT_EQ(d.crossSeamTop, c.half) << c.width;
        EXPECT_EQ(d.crossSeamBottom, c.half) << c.width;
        EXPECT_EQ(d.radialSeam, c.half) << c.width;
        EXPECT_EQ(d.verticalSeam, c.half) << c.width;
        EXPECT_EQ(d.radialSeamEnd, 77) << c.width;
        EXPECT_EQ(d.bottomTaper.width, 99) << c.width;
    }
}

TEST(CPanelSeamDataTest, TaperAppliesOnlyWithWidthOverAForwardSpan)
{
    struct Case {
        CPanelSeamTaper taper;
        bool has;
    };
    // A taper needs a width above zero and a start below its end. Offsets and transition lengths
    // alone don't count, and an empty span (0.5 to 0.5) or a reversed one (0.7 to 0.2) gives none.
    for (const Case& c : {Case{{100, 0, 0, 0.0, 1.0}, true}, Case{{0, 5, 5, 0.0, 1.0}, false},
                          Case{{-100, 0, 0, 0.0, 1.0}, false}, Case{{100, 0, 0, 0.5, 0.5}, false},
                          Case{{100, 0, 0, 0.7, 0.2}, false}})
        EXPECT_EQ(c.taper.HasTaper(), c.has) << c.taper.width << " " << c.taper.start << ".." << c.taper.end;
}
