// The older layout's cross cut: its positions, copies and record, and its stored base.
#include "cutting/zones/CSailCrossCut.h"

#include "platform/Archive.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"

#include <gtest/gtest.h>

#include <vector>

// Checks that the luff and leech positions follow a cross cut through copying, assignment and its
// record, while the fields it shares with the ordinary cut obey other rules. Copy construction
// drops the user curve but keeps the Bezier flag, whereas assignment takes both positions and the
// user curve. The record tests compare against bytes written by hand.
TEST(CSailCrossCutTest, CopiesTakeThePositionsWithTheCutsCopyRules)
{
    CSailCrossCut source(12.5, 80.0);
    EXPECT_EQ(source.GetTopLeft(), Point2d(0.0, 0.0));
    source.SetBottomRight(Point2d(3.0, 4.0));
    source.SetUserCurved(true);
    source.SetBezierCurved(true);

    const CSailCrossCut copied(source);
    EXPECT_EQ(copied.GetLuffPos(), 12.5);
    EXPECT_EQ(copied.GetLeechPos(), 80.0);
    EXPECT_EQ(copied.GetBottomRight(), Point2d(3.0, 4.0));
    EXPECT_TRUE(copied.IsBezierCurved());
    EXPECT_FALSE(copied.IsUserCurved());

    CSailCrossCut assigned;
    assigned = source;
    EXPECT_EQ(assigned.GetLuffPos(), 12.5);
    EXPECT_EQ(assigned.GetLeechPos(), 80.0);
    EXPECT_TRUE(assigned.IsUserCurved());
}

// Its run-time record names the object base as its base, not the cut.
TEST(CSailCrossCutTest, IsNotKindOfCut)
{
    const CSailCrossCut cut;
    // Code that picks out cuts with this run-time check passes over cross cuts, although they
    // offer the cut's setters.
    EXPECT_FALSE(cut.IsKindOf(RUNTIME_CLASS(CSailCut)));
    EXPECT_TRUE(cut.IsKindOf(RUNTIME_CLASS(CSailCrossCut)));
}

TEST(CSailCrossCutRecordTest, DefaultRecordMatchesItsGoldenBytes)
{
    CSailCrossCut cut;
    EXPECT_EQ(testsupport::Store(cut), testsupport::Golden("cutting/CSailCrossCut_default.bin"));
}

// Only the two positions are stored and read; the cut's own fields stay as they were.
TEST(CSailCrossCutRecordTest, HoldsOnlyItsTwoPositions)
{
    const std::vector<BYTE> record = testsupport::StoreWith([](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "CSailCrossCut", 1);
        ar << 12.5 << 80.0;
    });
    CSailCrossCut stored(12.5, 80.0);
    // A corner and a curve flag are set away from their defaults, so equal bytes prove that
    // neither gets into the record.
    stored.SetTopLeft(Point2d(1.0, 2.0));
    stored.SetUserCurved(true);
    EXPECT_EQ(testsupport::Store(stored), record);

    CSailCrossCut loaded;
    loaded.SetBottomRight(Point2d(3.0, 4.0));
    testsupport::Load(loaded, record);
    EXPECT_EQ(loaded.GetLuffPos(), 12.5);
    EXPECT_EQ(loaded.GetLeechPos(), 80.0);
    EXPECT_EQ(loaded.GetBottomRight(), Point2d(3.0, 4.0));
    EXPECT_EQ(loaded.GetTopLeft(), Point2d(0.0, 0.0));

    CSailCrossCut cutShort(1.0, 2.0);
    // Without its last byte the record still holds a complete luff position of 12.5. Luff staying
    // at 1.0 shows that both values are read before either is assigned.
    EXPECT_THROW(testsupport::Load(cutShort, std::vector<BYTE>(record.begin(), record.end() - 1)), CArchiveException);
    EXPECT_EQ(cutShort.GetLuffPos(), 1.0);
    EXPECT_EQ(cutShort.GetLeechPos(), 2.0);
}
