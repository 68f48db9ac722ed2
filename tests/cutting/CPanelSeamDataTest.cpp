// The seam allowance record: its constructors and its stored form at both schemas.
#include "cutting/CPanelSeamData.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"

#include <gtest/gtest.h>

// The tests store a seam record to bytes and load it back through the archive helpers, or
// hand-build a record at an older schema, then compare fields. The default record is held to a
// golden file, so a change to the order, the size or the default of a stored field shows here.
TEST(CPanelSeamDataTest, DefaultRecordMatchesItsGoldenBytes)
{
    CPanelSeamData d;
    EXPECT_EQ(testsupport::Store(d), testsupport::Golden("cutting/CPanelSeamData_default.bin"));
}

TEST(CPanelSeamDataTest, WidthsAndTaperLengthsSurviveTheRecordButNotTheTaperSpan)
{
    CPanelSeamData d(1500, 1000, 800);
    EXPECT_EQ(d.crossSeamBottom, 1500);
    EXPECT_EQ(d.radialSeamEnd, 1000);
    d.radialSeamEnd = -1200;
    d.bottomTaper = {300, 40, 50, 0.2, 0.8};
    d.topTaper = {600, 70, 0, 0.1, 0.5};

    // The bottom span stays at this record's defaults, 0.0 and 1.0, and not the 0.2 and 0.8 that
    // were stored from.
    CPanelSeamData e;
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
        for (int w : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10})
            ar << w;
    });
    CPanelSeamData d;
    // A value that the record cannot supply, so the 3 expected below proves that loading
    // overwrites it.
    d.radialSeamEnd = 99;
    testsupport::Load(d, record);
    EXPECT_EQ(d.radialSeam, 3);
    EXPECT_EQ(d.radialSeamEnd, 3);
    EXPECT_EQ(d.verticalSeam, 4);
    EXPECT_EQ(d.topTaper.transitionLength, 10);

    std::vector<BYTE> cut = record;
    // One byte short, the tenth integer is incomplete and the load has to throw.
    cut.pop_back();
    EXPECT_THROW(testsupport::Load(d, cut), CArchiveException);
}
