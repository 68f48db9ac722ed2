// Diamonds and jumpers: stored record, the mast ends of their wires and the
// attachment check.
#include "rig/CRigDiamond.h"

#include "rig/CMastData.h"

#include "RigArchiveFixture.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace {
using testsupport::Load;
using testsupport::Store;
using Bytes = std::vector<BYTE>;

// Appends a complete schema 9 spreader object for nesting in a diamond record. The values must
// stay in exactly the order the load reads them. The spreader has its own schema number,
// independent of the one given to the diamond around it.
void SpreaderRecord(rigfixture::Bytes& b)
{
    b.Class("CRigSpreader", 9).Ints({1200000, 30000, 0, 0, 0, 0, 10000, 2000, 7000, 2000, 0, 0});
    b.Bool(true).Ints({0, 0}).Bool(false).Ints({0, 0}).Ints({0, 0, 0}).Bool(false).Ints({0, 0, 0});
    b.Text("").Bool(false);
}
} // namespace

TEST(CRigDiamondTest, NewSetWritesTheGoldenRecordWithTheSpreaderNestedAndRoundTrips)
{
    CRigDiamond fresh;
    EXPECT_EQ(Store(fresh), testsupport::Golden("rig/CRigDiamond_default.bin"));

    // A field that is stored but not read back would return to its default, so a round trip
    // reveals the loss only for values set away from the default.
    CRigDiamond d(1500000, 900000, 1200000, 30000, 100);
    d.SetTopHeightY(-400);
    d.SetBottomAttachHeightInferior(Point2i(50000, 20));
    d.SetTopAttachHeightInferiorX(60000);
    d.SetIsJumper(true);
    d.SetHasDeckAttach(true);
    d.SetDeckFwdDist(70000);
    d.SetDeckOffset(30000);
    d.SetDeckHeight(1000);
    d.SetJumperTriStay(true);
    const Bytes bytes = Store(d);
    CRigDiamond loaded;
    Load(loaded, bytes);
    EXPECT_EQ(Store(loaded), bytes);
    EXPECT_TRUE(loaded.GetIsJumper());
}

TEST(CRigDiamondTest, SchemaThreeHasHeightsWithoutOffsetsAndNoDeckHeight)
{
    rigfixture::Bytes b;
    b.Class("CRigDiamond", 3);
    SpreaderRecord(b);
    // The first four integers are bare heights: top, bottom, lower attachment, upper attachment.
    // Loading puts them in x and leaves y at 0.
    b.Ints({1500000, 900000, 40000, 50000}).Bool(true).Bool(true).Ints({6000, 7000});
    CRigDiamond d;
    // Set before loading because this schema has no such field: the load must leave 99 alone.
    d.SetDeckHeight(99);
    rigfixture::LoadWhole(d, b);
    EXPECT_EQ(d.GetTopHeight(), Point2i(1500000, 0));
    EXPECT_EQ(d.GetBottomHeight(), Point2i(900000, 0));
    EXPECT_EQ(d.GetBottomAttachHeightInferior(), Point2i(40000, 0));
    EXPECT_EQ(d.GetTopAttachHeightInferior(), Point2i(50000, 0));
    EXPECT_TRUE(d.GetIsJumper());
    EXPECT_EQ(d.GetDeckOffset(), 7000);
    EXPECT_EQ(d.GetDeckHeight(), 99);
    EXPECT_FALSE(d.GetJumperTriStay());
}

TEST(CRigDiamondTest, WireEndsLieOnTheMastSideForDiamondsAndOnTheFaceForJumpers)
{
    CMastData mast;
    CRigDiamond d;
    d.SetData(&mast);
    // An impossible size, so the check below proves that the call fills this output argument.
    Point2d section(-1, -1);
    const Point3i centre = mast.GetMastPositionAtCentreline(900000, false, mast.GetActiveMast());
    const Point3i p = d.GetCableEndPoint(900000, 300, section);
    EXPECT_EQ(section, Point2d(mast.GetMastSectionLongAt(900000), mast.GetMastSectionTranAt(900000)));
    // The wire ends half the section's width out from the centre line, cut to a whole number. The
    // 300 passes straight into x, and the mast base is added because the centre line position
    // lacks it.
    EXPECT_EQ(p, Point3i(centre.x + 300, static_cast<int>(section.y * 0.5 + centre.y),
                         centre.z + mast.GetMastBase()));

    d.SetIsJumper(true);
    Point3i face = mast.GetMastPositionAtFwdFace(900000, false, mast.GetActiveMast());
    face.z += mast.GetMastBase();
    EXPECT_EQ(d.GetCableEndPoint(900000, 300, section), face);

    // Without mast data the result is the origin and the section argument keeps its old value.
    CRigDiamond orphan;
    Point2d untouched(7, 8);
    EXPECT_EQ(orphan.GetCableEndPoint(900000, 300, untouched), Point3i(0, 0, 0));
    EXPECT_EQ(untouched, Point2d(7, 8));
}

TEST(CRigDiamondTest, CheckNumbersFromOneAndPassesForwardOffsets)
{
    CMastData mast;
    CRigDiamond d;
    d.SetData(&mast);
    d.SetHeight(900000);
    d.SetTopHeight(Point2i(1200000, -90000));
    CString text;
    EXPECT_FALSE(d.DoRigDiamondCableErrorCheck(text, 0));
    EXPECT_TRUE(text.IsEmpty());

    // An offset equal to the whole fore-and-aft section is reported, while -90000 above passed.
    // Both messages collect in one text, and index 0 prints as Diamond-1.
    d.SetTopHeightY(mast.GetMastSectionLongAt(1200000));
    d.SetBottomAttachHeightInferiorX(-1);
    EXPECT_TRUE(d.DoRigDiamondCableErrorCheck(text, 0));
    EXPECT_EQ(text, "Diamond-1 Top horizontal offset is off the mast tube. \n"
                    "Diamond-1 Bot Inferior vertical offset is negative. \n");
}
