// The zone tree's stored form: the default record byte for byte, a tree written and
// read back, records of older schemas built item by item, and damaged counts and
// nesting refused with the archive exception.
#include "cutting/zones/CSailZone.h"

#include "platform/Archive.h"

#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A zone as an older design stored it; the zone's own items are written here one by
// one, the contents, cuts and records inside it by their own classes.
struct OldZone {
    bool root = false;
    int storedCount = -1; // -1: the number of subs
    std::vector<OldZone> subs;
    // Default cuts unless a test sets them. WriteOld stores bottom before top.
    CSailCut bottom, top;
    bool mitre = false;
    int sewingMarks = 0;
    int splitCount = 0; // the zone cut record's, from schema 3
    int genSetting = 0; // the generator settings', from schema 5
};

// Writes a zone and, by recursion, its sub-zones in the order the loader reads them: flag and
// count, sub-zones, contents, the two cuts, then the items later schemas added. Moving a line
// would shift everything after it in the record. The same schema applies to the whole tree.
void WriteOld(CArchive& ar, const CRuntimeClass& cls, const OldZone& z, int schema)
{
    ar.SerializeClass(&cls);
    ar << z.root << (z.storedCount < 0 ? static_cast<int>(z.subs.size()) : z.storedCount);
    for (const OldZone& sub : z.subs)
        WriteOld(ar, cls, sub, schema);
    CSailZoneContents contents;
    contents.Serialize(ar);
    // Serialize works on a non-const object and the zone is const here, so copies are stored.
    CSailCut bottom = z.bottom, top = z.top;
    bottom.Serialize(ar);
    top.Serialize(ar);
    ar << 0;
    // From here each schema adds its items after those of the one before. A schema 3 record, for
    // example, has the mitre flag and the two cut records but neither sewing marks nor generator
    // settings.
    if (schema > 1)
        ar << z.mitre;
    if (schema > 2) {
        CSeamCutRecord seams;
        seams.Serialize(ar);
        CZoneCutRecord division;
        // The split flag follows from the count: 6 is stored as split, 0 as not split.
        division.isSplit = z.splitCount != 0;
        division.splitCount = z.splitCount;
        division.Serialize(ar);
    }
    if (schema > 3)
        ar << z.sewingMarks;
    if (schema > 4) {
        ZoneSeamGenConfig config;
        config.intSetting1 = z.genSetting;
        config.Serialize(ar);
    }
}

// Builds the whole record in memory. The schema indexes a table of six, so it must lie between 0
// and 5; the tests use 1 to 5.
std::vector<BYTE> OldBytes(const OldZone& z, int schema)
{
    // The class record names the zone with the older schema.
    static CRuntimeClass older[6];
    CRuntimeClass& cls = older[schema];
    // Copied from the current class first, so that the name and the rest match what the loader
    // expects and only the schema number differs.
    cls = *RUNTIME_CLASS(CSailZone);
    cls.m_wSchema = static_cast<UINT>(schema);
    return testsupport::StoreWith([&](CArchive& ar) { WriteOld(ar, cls, z, schema); });
}

// A band with level edges: each cut has the same height at its left and right ends. OldBand(0.0,
// 0.5) runs from the foot to half height.
OldZone OldBand(double bottom, double top)
{
    OldZone z;
    z.bottom = CSailCut(0.0, 0.0, bottom, bottom);
    z.top = CSailCut(0.0, 0.0, top, top);
    return z;
}

// Every zone of the tree, depth-first.
void WalkZones(CSailZone& zone, const std::function<void(CSailZone&)>& fn)
{
    // The zone itself comes before its sub-zones.
    fn(zone);
    for (CSailZone* z : zone.GetZoneList())
        WalkZones(*z, fn);
}

TEST(CSailZoneArchiveTest, DefaultRecordMatchesItsGoldenBytes)
{
    CSailZone zone;
    EXPECT_EQ(testsupport::Store(zone), testsupport::Golden("cutting/CSailZone_default.bin"));
}

TEST(CSailZoneArchiveTest, ATreeReadBackHasItsZonesCutsFlagsAndRecords)
{
    CSailZone root;
    root.SetRoot();
    root.SplitHorizontalCount(3, 0.2, PanelEnums::CUT_ALIGNED_TO_BATTENS, 0.0);
    CSailZone& middle = *root.GetSubZone(1);
    // The second split value, 0.4, becomes the place where the second column starts, which is read
    // back below as the top end of its bottom cut.
    middle.SplitVerticalCount(2, 0.4, PanelEnums::CUT_ANGLE_TO_LEECH, 12.5);
    middle.GetSubZone(1)->GetBottomCut().SetBezierCurved(true);
    middle.GetSubZone(1)->SetMitre(true);
    // Setting the marks on the root passes them down the tree, so this has to come after the
    // splits and before the next line. The next line then gives one zone 2 while its neighbour
    // keeps 5.
    root.SetNumSewingMarks(5);
    middle.GetSubZone(0)->SetNumSewingMarks(2);
    middle.GetSeamScriptData().isValid = true;
    middle.GetSeamScriptData().panelCount = 9;
    ZoneSeamGenConfig config;
    config.realSetting3 = 2.5;
    middle.SetGenConfig(config);
    // A number that fits none of the three positions in full: after loading, the zones are
    // expected as 0, 1 and 2, so the number comes from the place in the list and not from this
    // value.
    for (CSailZone* z : root.GetZoneList())
        z->SetZoneNum(4);

    const std::vector<BYTE> bytes = testsupport::Store(root);
    CSailZone read;
    testsupport::Load(read, bytes);
    // Storing the loaded tree again compares every stored item at once. The getters below then
    // show that the values reached the right members.
    EXPECT_EQ(testsupport::Store(read), bytes);

    EXPECT_TRUE(read.IsRoot());
    ASSERT_EQ(read.GetZoneCount(), 3);
    EXPECT_TRUE(read.GetZoneCutRecord().isSplit);
    EXPECT_EQ(read.GetZoneCutRecord().splitCount, 3);
    EXPECT_EQ(read.GetZoneCutRecord().firstSplit, 0.2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read.GetSubZone(i)->GetZoneNum(), i);
        // Parents must point into the tree just read, not into the one that was stored.
        EXPECT_EQ(read.GetSubZone(i)->GetParent(), &read);
        EXPECT_EQ(read.GetSubZone(i)->GetTopCut().GetLeft(), root.GetSubZone(i)->GetTopCut().GetLeft());
    }
    CSailZone& m = *read.GetSubZone(1);
    ASSERT_EQ(m.GetZoneCount(), 2);
    EXPECT_FALSE(m.GetZoneCutRecord().isHorizontal);
    EXPECT_EQ(m.GetZoneCutRecord().cutAngle, 12.5);
    EXPECT_EQ(m.GetZoneCutRecord().cutStyle, PanelEnums::CUT_ANGLE_TO_LEECH);
    EXPECT_EQ(m.GetSeamScriptData().panelCount, 9);
    EXPECT_EQ(m.GetGenConfig().realSetting3, 2.5);
    EXPECT_TRUE(m.GetSeamScriptData().isValid);
    EXPECT_EQ(m.GetSubZone(1)->GetBottomCut().GetTop(), 0.4);
    EXPECT_TRUE(m.GetSubZone(1)->GetBottomCut().IsBezierCurved());
    EXPECT_TRUE(m.GetSubZone(1)->IsMitre());
    EXPECT_EQ(m.GetSubZone(0)->GetNumSewingMarks(), 2);
    EXPECT_EQ(m.GetSubZone(1)->GetNumSewingMarks(), 5);
    EXPECT_EQ(m.GetSubZone(1)->GetParent(), &m);
    // Every zone comes back with its fiber panels marked dirty, whatever its depth.
    WalkZones(read, [](CSailZone& z) { EXPECT_TRUE(z.GetFiberPanelsDirty()); });
}

TEST(CSailZoneArchiveTest, LoadingReplacesTheSubZones)
{
    CSailZone stored;
    stored.SplitVerticalCount(2, 0.0, PanelEnums::CUT_90_TO_LEECH, 0.0);
    CSailZone target;
    target.SplitHorizontalCount(4, 0.0, PanelEnums::CUT_ALIGNED_TO_BATTENS, 0.0);
    testsupport::Load(target, testsupport::Store(stored));
    // The four bands the target had are gone: 2 zones, not 4 + 2 = 6.
    ASSERT_EQ(target.GetZoneCount(), 2);
    EXPECT_FALSE(target.GetSubZone(0)->GetIsHorizontalZone());
}

TEST(CSailZoneArchiveTest, SchemaOneMarksAnOldMitreSplitOnTheRootAndItsTwoZones)
{
    struct Cut2 {
        double top, bottom, left, right;
    };
    // The first case is the pattern that counts as a mitre: a root with two zones whose dividing
    // cut goes from 0.4 on the left to 0 on the right, with zero top and bottom. Each of the
    // others changes one thing, such as a right end of 0.3 or a third zone, and must not be
    // marked.
    const struct {
        const char* what;
        bool root;
        Cut2 firstTop; // of the first sub-zone
        int zones;
        bool mitre;
    } cases[] = {
        {"luff to clew", true, {0.0, 0.0, 0.4, 0.0}, 2, true},
        {"across to the leech", true, {0.0, 0.0, 0.4, 0.3}, 2, false},
        {"not the root", false, {0.0, 0.0, 0.4, 0.0}, 2, false},
        {"three zones", true, {0.0, 0.0, 0.4, 0.0}, 3, false},
        {"a vertical cut", true, {0.5, 0.0, 0.4, 0.0}, 2, false},
    };
    for (const auto& c : cases) {
        // Schema 1 stores no mitre flag, so a mark found after loading can only have been worked
        // out from the zones and their cut.
        OldZone root;
        root.root = c.root;
        root.top = CSailCut(1.0, 1.0, 0.0, 0.0);
        root.subs.push_back(OldBand(0.0, 0.0));
        root.subs[0].top = CSailCut(c.firstTop.top, c.firstTop.bottom, c.firstTop.left, c.firstTop.right);
        for (int i = 1; i < c.zones; ++i)
            root.subs.push_back(OldBand(0.4, 1.0));
        CSailZone read;
        testsupport::Load(read, OldBytes(root, 1));
        ASSERT_EQ(read.GetZoneCount(), c.zones) << c.what;
        EXPECT_EQ(read.IsMitre(), c.mitre) << c.what;
        EXPECT_EQ(read.GetSubZone(0)->IsMitre(), c.mitre) << c.what;
        EXPECT_EQ(read.GetSubZone(1)->IsMitre(), c.mitre) << c.what;
        // The marking leaves the cut itself as stored.
        EXPECT_EQ(read.GetSubZone(0)->GetTopCut().GetLeft(), 0.4) << c.what;
    }
}

TEST(CSailZoneArchiveTest, OlderSchemasLeaveTheItemsTheyLackAsTheyWere)
{
    // The stored values 6, 8 and 11 all differ from the 2, 3 and 4 set on the zone before loading,
    // so each check tells which side won. Schema 3, for example, gives a split count of 6 but
    // keeps 3 sewing marks and setting 4.
    OldZone zone = OldBand(0.0, 1.0);
    zone.mitre = true;
    zone.splitCount = 6;
    zone.sewingMarks = 8;
    zone.genSetting = 11;
    for (int schema = 1; schema <= 5; ++schema) {
        CSailZone read;
        ZoneSeamGenConfig config;
        config.intSetting1 = 4;
        read.SetGenConfig(config);
        read.SetNumSewingMarks(3);
        read.SetMitre(true);
        read.GetZoneCutRecord().splitCount = 2;
        testsupport::Load(read, OldBytes(zone, schema));
        EXPECT_TRUE(read.IsMitre()) << schema;
        EXPECT_EQ(read.GetZoneCutRecord().splitCount, schema > 2 ? 6 : 2) << schema;
        EXPECT_EQ(read.GetNumSewingMarks(), schema > 3 ? 8 : 3) << schema;
        EXPECT_EQ(read.GetGenConfig().intSetting1, schema > 4 ? 11 : 4) << schema;
        EXPECT_EQ(read.GetTopCut().GetRight(), 1.0) << schema;
    }
}

TEST(CSailZoneArchiveTest, ASubZoneCountOfZeroOrLessReadsNone)
{
    for (int count : {0, -1, -7}) {
        OldZone zone = OldBand(0.0, 1.0);
        zone.storedCount = count;
        CSailZone read;
        // Gives the zone two sub-zones beforehand, so that a count of zero afterwards shows they
        // were removed.
        read.SplitVerticalCount(2, 0.0, PanelEnums::CUT_90_TO_LEECH, 0.0);
        testsupport::Load(read, OldBytes(zone, 4));
        EXPECT_EQ(read.GetZoneCount(), 0) << count;
        // The cuts come after the sub-zones in the record, so a correct top cut shows that reading
        // went on in step.
        EXPECT_EQ(read.GetTopCut().GetLeft(), 1.0) << count;
    }
}

TEST(CSailZoneArchiveTest, DamagedCountsAndNestingRaiseTheArchiveException)
{
    // More sub-zones than the bytes left could hold.
    OldZone big = OldBand(0.0, 1.0);
    // The record claims a million sub-zones while none is written.
    big.storedCount = 1000000;
    CSailZone read;
    EXPECT_THROW(testsupport::Load(read, OldBytes(big, 4)), CArchiveException);

    // A record cut short inside a sub-zone leaves the zones read so far owned.
    OldZone two = OldBand(0.0, 1.0);
    two.subs = {OldBand(0.0, 0.5), OldBand(0.5, 1.0)};
    std::vector<BYTE> bytes = OldBytes(two, 4);
    bytes.resize(bytes.size() * 2 / 3);
    CSailZone partial;
    EXPECT_THROW(testsupport::Load(partial, bytes), CArchiveException);
    EXPECT_GE(partial.GetZoneCount(), 1);

    // Sub-zones nested deeper than any pattern has.
    CSailZone deep;
    CSailZone* leaf = &deep;
    // Each pass splits the last zone into a single sub-zone and steps into it, giving a chain 100
    // levels below the root.
    for (int i = 0; i < 100; ++i) {
        leaf->SplitVerticalCount(1, 0.0, PanelEnums::CUT_90_TO_LEECH, 0.0);
        leaf = leaf->GetSubZone(0);
    }
    EXPECT_THROW(testsupport::Load(read, testsupport::Store(deep)), CArchiveException);

    // Nesting a real tree uses stays readable.
    CSailZone fine;
    leaf = &fine;
    // Two sub-zones at each of 8 levels, always going down into the second: 1 + 8 x 2 = 17 zones
    // in all.
    for (int i = 0; i < 8; ++i) {
        leaf->SplitVerticalCount(2, 0.0, PanelEnums::CUT_90_TO_LEECH, 0.0);
        leaf = leaf->GetSubZone(1);
    }
    CSailZone back;
    testsupport::Load(back, testsupport::Store(fine));
    EXPECT_EQ(back.GetSubZone(1)->GetSubZone(1)->GetZoneCount(), 2);
}

} // namespace
