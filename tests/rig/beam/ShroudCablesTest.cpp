// Shroud levels: slot access, shared edits and the stored form under the wire's class
// record.
#include "rig/beam/ShroudCables.h"

#include "../RigArchiveFixture.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

TEST(ShroudCablesTest, SlotsOutsideTheFourAreNullAndDiameterEditsKeepFlags)
{
    ShroudCables level;
    // Four is the first value past the last slot and -1 lies before the first. Both give a null
    // pointer, so a caller that casts a number to Loc has to check the result.
    EXPECT_EQ(level.GetCableProperties(static_cast<ShroudCables::Loc>(4)), nullptr);
    EXPECT_EQ(level.GetCableProperties(static_cast<ShroudCables::Loc>(-1)), nullptr);
    ASSERT_NE(level.GetCableProperties(ShroudCables::Fourth), nullptr);

    // Only the Vertical cable is marked as a delta. Setting one diameter for all slots must change
    // the value and leave that mark as it is on each cable.
    level.GetCableProperties(ShroudCables::Vertical)->SetDelta(true);
    level.SetAllShroudDiameter(0.009);
    for (int l = 0; l < ShroudCables::NUM_CABLES; ++l) {
        const CableProperties* c = level.GetCableProperties(static_cast<ShroudCables::Loc>(l));
        EXPECT_EQ(c->GetDiameter().value, 0.009);
        EXPECT_EQ(c->GetDiameter().isDelta, l == ShroudCables::Vertical);
    }
}

TEST(ShroudCablesTest, StoresUnderTheWiresClassRecordAndDropsRecordsPastFour)
{
    ShroudCables level;
    const std::vector<BYTE> bytes = testsupport::Store(level);
    EXPECT_EQ(bytes, testsupport::Golden("rig/ShroudCables_default.bin"));
    // The wire's class record, not one of the level's own, then the count 4.
    rigfixture::Bytes head;
    head.Class("CableProperties", 7).Int(4);
    ASSERT_GE(bytes.size(), head.Get().size());
    EXPECT_TRUE(std::equal(head.Get().begin(), head.Get().end(), bytes.begin()));

    // Five records: the fifth is read and dropped.
    CableProperties wire;
    // The record is written by hand, as a level stores itself: one class record, the count, then
    // the cables. Diameters run from 0.001 to 0.005, so each slot shows which record it took.
    std::vector<BYTE> five = testsupport::StoreWith([&](CArchive& ar) {
        ar.SerializeClass(RUNTIME_CLASS(CableProperties));
        ar << 5;
        for (int i = 0; i < 5; ++i) {
            wire.SetDiameter(0.001 * (i + 1));
            wire.Serialize(ar);
        }
        ar << 0x5EA1ED;
    });
    ShroudCables read;
    CMemFile mem(five.data(), static_cast<UINT>(five.size()));
    CArchive ar(&mem, CArchive::load);
    read.Serialize(ar);
    int marker = 0;
    ar >> marker;
    // The number after the fifth cable can only be read correctly if that cable was consumed in
    // full. Stopping after four would leave the archive in the middle of the record.
    EXPECT_EQ(marker, 0x5EA1ED);
    EXPECT_DOUBLE_EQ(read.GetCableProperties(ShroudCables::Diagonal)->GetDiameter().value, 0.001);
    EXPECT_DOUBLE_EQ(read.GetCableProperties(ShroudCables::Fourth)->GetDiameter().value, 0.004);

    // A shorter count leaves the later slots as they were.
    std::vector<BYTE> one = testsupport::StoreWith([&](CArchive& out) {
        out.SerializeClass(RUNTIME_CLASS(CableProperties));
        out << 1;
        wire.SetDiameter(0.02);
        wire.Serialize(out);
    });
    ShroudCables partial;
    // The 0.007 set beforehand makes untouched slots recognisable: the single record replaces the
    // first slot and the others keep it.
    partial.SetAllShroudDiameter(0.007);
    testsupport::Load(partial, one);
    EXPECT_DOUBLE_EQ(partial.GetCableProperties(ShroudCables::Diagonal)->GetDiameter().value, 0.02);
    EXPECT_DOUBLE_EQ(partial.GetCableProperties(ShroudCables::Vertical)->GetDiameter().value, 0.007);
}
