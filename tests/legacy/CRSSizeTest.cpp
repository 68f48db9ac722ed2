// The legacy rig values and sail sizes: their records by sail type and format, byte
// for byte against records built from their field tables, the clew mode and the
// sync with the rigging.
#include "legacy/model/CRSSize.h"
#include "LegacyBytes.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

namespace {

using legacybytes::Record;
// Marks a size that has not been given. It differs from 0, which counts as a real value, for
// instance for the clew height.
constexpr double kSizeUnset = 1e-7;

// The type decides which fields are written but is not itself stored, so the bytes can be read
// back only with the same type.
std::vector<BYTE> StoreSizes(CRSSize& sizes, int type)
{
    return testsupport::StoreWith([&](CArchive& ar) { sizes.SerializeWithKind(ar, type); });
}

void LoadSizes(CRSSize& sizes, int type, const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    sizes.SerializeWithKind(ar, type);
}

} // namespace

TEST(CRSSizeTest, MainRigWritesItsValuesInReverseOrder)
{
    // Six different values, so that a swapped pair of fields shows in the bytes.
    CRig rig;
    rig.sheetingAngle = 1;
    rig.rakeAngle = 2;
    rig.mastRake = 3;
    rig.forestayHeight = 4;
    rig.secondValue = 5;
    rig.forestayBase = 6;
    const auto store = [&](int type) {
        return testsupport::StoreWith([&](CArchive& ar) { rig.SerializeWithKind(ar, type); });
    };
    EXPECT_EQ(store(1), Record().D({3, 2, 1}).Bytes());
    // The rig itself writes three values for type 2, although the sizes of a spinnaker leave the
    // rig out of their record.
    EXPECT_EQ(store(2), Record().D({3, 2, 1}).Bytes());
    EXPECT_EQ(store(0), Record().D({4, 5, 6, 3, 2, 1}).Bytes());
    EXPECT_EQ(store(3), Record().D({4, 5, 6, 3, 2, 1}).Bytes());
    // Plain Serialize has no type to go by and writes the short form of three values.
    EXPECT_EQ(testsupport::Store(rig), Record().D({3, 2, 1}).Bytes());
}

TEST(CRSSizeTest, DefaultRecordsByTypeAndFormat)
{
    // The rig refreshed from an empty rigging: zeros, the sheeting angle unset (0 for
    // a spinnaker, which stores no rig).
    const Record headRig = Record().D({0, 0, 0, 0, 0, kSizeUnset});
    const Record mainRig = Record().D({0, 0, kSizeUnset});
    // The WORD says whether leech offsets were given, and the six offsets follow even when it is
    // 0. The record is returned so that calls can be chained.
    const auto offsets = [](Record& r) -> Record& { return r.W(0).Repeat(6, kSizeUnset); };
    struct Case {
        int type;
        int newFormat;
        Record bytes;
    };
    std::vector<Case> cases;
    for (int n : {1, 0}) {
        Record head = headRig;
        head.D({360, kSizeUnset, kSizeUnset, kSizeUnset, 0, kSizeUnset, kSizeUnset, kSizeUnset, 0});
        offsets(head);
        if (n)
            head.W(2);
        // In the new format the record ends with the clew mode, 2 while it is undecided. The older
        // format has no such field.
        cases.push_back({0, n, head});

        // A main has seven design values against the nine of a headsail: the LP ratio and the foot
        // round depth are missing.
        Record main = mainRig;
        main.D({360, kSizeUnset, kSizeUnset, 0, kSizeUnset, kSizeUnset, kSizeUnset});
        offsets(main);
        if (n)
            main.W(2);
        cases.push_back({1, n, main});

        // A spinnaker's leech round position and foot round depth come from the
        // rigging's foretriangle; with no section curve zeros stand for it.
        Record spin;
        // The new format adds the leech offsets and 14 zeros, which stand for seven control points
        // of two coordinates. There is no clew mode and no WORD for the kind of curve.
        spin.D({360, kSizeUnset, kSizeUnset, 0, kSizeUnset, kSizeUnset, 0, 0, kSizeUnset});
        if (n)
            offsets(spin).Repeat(14, 0);
        cases.push_back({2, n, spin});

        // Type 3 stores its rig in the new format but not in the older one. The WORD before its 14
        // curve values gives the kind of the section curve.
        Record asym = n ? headRig : Record();
        asym.D({360, kSizeUnset, kSizeUnset, 0, 0.5, kSizeUnset, kSizeUnset, kSizeUnset, 0, kSizeUnset});
        if (n)
            offsets(asym).W(0).Repeat(14, 0);
        cases.push_back({3, n, asym});
    }
    for (const Case& c : cases) {
        CRSSize sizes;
        sizes.SetNewFormat(c.newFormat);
        const std::vector<BYTE> stored = StoreSizes(sizes, c.type);
        EXPECT_EQ(stored, c.bytes.Bytes()) << "type " << c.type << " format " << c.newFormat;
        CRSSize back;
        back.SetNewFormat(c.newFormat);
        LoadSizes(back, c.type, stored);
        // Storing again compares all that the format carries, without a check per field. Both
        // objects must have the same format and type.
        EXPECT_EQ(StoreSizes(back, c.type), stored) << "type " << c.type << " format " << c.newFormat;
    }
}

TEST(CRSSizeTest, AMainsRecordReadsNoLPRatioNorFootRound)
{
    CRSSize sizes;
    // Values the record does not carry, set beforehand so that the checks show the load resets
    // them and does not keep them. The clew mode of 2 must give way to the stored 0.
    sizes.design.lpRatio = 1.5;
    sizes.design.footRoundDepth = 4;
    sizes.clewMode = 2;
    const Record main = Record()
                            .D({1, 2, 3}) // rig
                            .D({400, 350, 150, 20, 10, 8, 50})
                            .W(1)
                            .D({1, 2, 3, 4, 5, 6})
                            .W(0);
    LoadSizes(sizes, 1, main);
    EXPECT_EQ(sizes.design.lpRatio, 0);
    EXPECT_EQ(sizes.design.footRoundDepth, 0);
    // The clew height is the fourth design value and the leech round position the seventh; the two
    // fields left out of the record do not shift them.
    EXPECT_EQ(sizes.design.clewHeight, 20);
    EXPECT_EQ(sizes.design.leechRoundPosition, 50);
    EXPECT_EQ(sizes.design.leechOffsetsGiven, 1);
    EXPECT_EQ(sizes.design.leechOffsets[5], 6);
    EXPECT_EQ(sizes.rig.mastRake, 1);
    EXPECT_EQ(sizes.rig.sheetingAngle, 3);
    EXPECT_EQ(sizes.clewMode, 0);
    EXPECT_EQ(sizes.IsClewByHeight(1), 0); // a stored mode is kept
}

TEST(CRSSizeTest, AsymmetricSectionCurveIsMadeOfItsStoredKind)
{
    const Record asym = Record()
                            .D({1, 2, 3, 4, 5, 6})
                            .D({360, 300, 200, 0, 0.6, 10, 5, 50, 3, 1.6})
                            .W(0)
                            .Repeat(6, kSizeUnset)
                            .W(1)
                            .D({0, 1, 0.19, 1, 0.84, 0.4, 1, 0, 1, 0, 1, 0, 1, 0});
    CRSSize sizes;
    LoadSizes(sizes, 3, asym);
    ASSERT_NE(sizes.design.sectionCurve, nullptr);
    EXPECT_NE(dynamic_cast<CABez*>(sizes.design.sectionCurve.get()), nullptr);
    // For type 3 the clew height is found through ClewHeightRef, which gives the fifth design
    // value, 0.6.
    EXPECT_EQ(sizes.design.ClewHeightRef(3), 0.6);
    EXPECT_EQ(sizes.design.lpRatio, 1.6);
    EXPECT_EQ(sizes.rig.forestayBase, 3);
    EXPECT_EQ(StoreSizes(sizes, 3).size(), asym.Bytes().size());
    // A CABez gives no foot length; the section curve of a spinnaker does.
    EXPECT_TRUE(sizes.design.UpdateFromCurve(3));
    // The update reports success yet leaves the stored foot length of 200 alone.
    EXPECT_EQ(sizes.design.footLength, 200);

    CSailSize spin;
    spin.sectionCurve = std::make_unique<CBezSect>();
    const point2d pts[] = {{0, 0.1}, {0.1, 0.2}, {0.2, 0.3}, {0.45, 0.4}, {0.6, 0.3}, {0.8, 0.1}, {1, 0}};
    std::copy(pts, pts + 7, spin.sectionCurve->controlPoints);
    spin.leechLength = 500;
    EXPECT_TRUE(spin.UpdateFromCurve(2));
    EXPECT_EQ(spin.clewHeight, 50);
    // The foot length equals the x of the fourth control point, not scaled by the leech length of
    // 500.
    EXPECT_EQ(spin.footLength, 0.45);
    spin.luffLength = 360;
    EXPECT_TRUE(spin.IsComplete(2));
    CSailSize copy(spin);
    // A copy owns its own curve with the same points; a shared one would let a change to one sail
    // size alter the other.
    EXPECT_NE(copy.sectionCurve.get(), spin.sectionCurve.get());
    EXPECT_EQ(copy.sectionCurve->controlPoints[3], (point2d{0.45, 0.4}));
}

TEST(CRSSizeTest, ClewModeIsDecidedOnce)
{
    CRSSize sizes;
    sizes.design.leechLength = 0.05;
    // Asking also decides: the answer is kept in clewMode, so later calls return it even if the
    // sizes change.
    EXPECT_EQ(sizes.IsClewByHeight(1), 1);
    EXPECT_EQ(sizes.clewMode, 1);

    CRSSize head;
    head.design.lpRatio = 1.5;
    head.rigging.foretriangle[5] = 200;
    // The LP ratio together with a foretriangle base decides for the height, while the leech and
    // foot lengths below decide for the leech.
    head.DecideClewMode(0);
    EXPECT_EQ(head.clewMode, 1);
    CRSSize byLeech;
    byLeech.design.leechLength = 300;
    byLeech.design.footLength = 200;
    byLeech.DecideClewMode(1);
    EXPECT_EQ(byLeech.clewMode, 0);
    CRSSize undecided;
    undecided.design.leechLength = 0;
    undecided.DecideClewMode(1);
    EXPECT_EQ(undecided.clewMode, 2);
    // Asking about an undecided mode settles it: the 2 becomes 0, so this call has a lasting
    // effect.
    EXPECT_EQ(undecided.IsClewByHeight(0), 0);
    EXPECT_EQ(undecided.clewMode, 0);
}

TEST(CRSSizeTest, CompletenessByType)
{
    CSailSize head;
    head.headWidth = 2;
    head.leechRoundDepth = 5;
    head.leechRoundPosition = 50;
    EXPECT_FALSE(head.IsComplete(0)); // no LP ratio
    head.lpRatio = 1.5;
    EXPECT_TRUE(head.IsComplete(0)); // the clew height 0 is set
    // 1e-7 is the unset marker, so the LP ratio alone no longer completes the headsail. Leech and
    // foot lengths make up for both below.
    head.clewHeight = 1e-7;
    EXPECT_FALSE(head.IsComplete(0));
    head.leechLength = 300;
    head.footLength = 200;
    EXPECT_TRUE(head.IsComplete(0));
    EXPECT_TRUE(head.IsComplete(1));
    head.footLength = 1e-7;
    EXPECT_FALSE(head.IsComplete(1));
}

TEST(CRSSizeTest, SyncFillsEmptyRiggingValuesAndCopiesSizes)
{
    CRSSize sizes;
    sizes.rig.forestayHeight = 550;
    sizes.rig.secondValue = 180;
    sizes.rig.forestayBase = 190;
    sizes.rig.mastRake = 12;
    sizes.rig.rakeAngle = 0.05;
    // The mast length must be there first, since the rake angle is computed from the mast.
    sizes.rigging.mast[0] = 600;
    // With a second argument of 0 the rig fills rigging values that are still empty. With 3, as
    // used below, the rigging overwrites the rig.
    sizes.SyncRigging(1, 0);
    EXPECT_EQ(sizes.rigging.foretriangle[3], 550);
    EXPECT_EQ(sizes.rigging.foretriangle[5], 190);
    EXPECT_EQ(sizes.rigging.mast[3], 12);
    EXPECT_NE(sizes.rigging.rakeAngle, 0.05); // computed from the mast, not empty

    sizes.rigging.foretriangle[3] = 500;
    sizes.SyncRigging(1, 3);
    EXPECT_EQ(sizes.rig.forestayHeight, 500);

    sizes.SyncRigging(0, 0);
    // The rig holds 500 by now as well. What changes for type 0 is the rake angle: the rig's 0.05
    // is taken over, whereas type 1 computed one.
    EXPECT_EQ(sizes.rigging.foretriangle[3], 500);
    EXPECT_EQ(sizes.rigging.rakeAngle, 0.05);

    sizes.rigging.foretriangle[3] = 20;
    sizes.rigging.foretriangle[5] = 30;
    sizes.CopyRiggingToRig(2);
    // For a spinnaker the rig values are cleared, and foretriangle entries 3 and 5 go to the
    // design's leech round position and foot round depth instead.
    EXPECT_EQ(sizes.rig.forestayHeight, 0);
    EXPECT_EQ(sizes.rig.sheetingAngle, 0);
    EXPECT_EQ(sizes.design.leechRoundPosition, 20);
    EXPECT_EQ(sizes.design.footRoundDepth, 30);
    sizes.CopyRiggingToRig(1);
    // For a main these two come from the mast, entries 0 and 3, and not from the foretriangle's 20
    // and 30. SyncRigging with 3 took the foretriangle's height, so the two ways are not
    // interchangeable.
    EXPECT_EQ(sizes.rig.forestayHeight, 600);
    EXPECT_EQ(sizes.rig.forestayBase, 12);
}
