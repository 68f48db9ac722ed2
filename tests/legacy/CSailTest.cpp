// The legacy sail's share of the design file: the whole record of a mainsail and a
// headsail of both generations read and written byte for byte, the trailing record by
// sail type and version, and the initial computation on sails whose curves and tables
// the tests set.
#include "legacy/model/CSail.h"
#include "LegacyBytes.h"
#include "LegacySailFixture.h"
#include "legacy/model/CPanels.h"
#include "legacy/model/CShape.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using legacybytes::Record;

std::vector<BYTE> StoreSail(CSail& sail, int type = -1)
{
    return testsupport::StoreWith([&](CArchive& ar) { sail.SerializeSail(ar, type); });
}

// Reads the sail record, then one WORD after it (-1 when the bytes have ended).
int LoadSailThenWord(CSail& sail, const std::vector<BYTE>& bytes, bool extra = false)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    sail.SerializeSail(ar, -1);
    if (extra)
        sail.SerializeExtra(ar);
    WORD next = 0;
    try {
        ar >> next;
    } catch (const CArchiveException&) {
        return -1;
    }
    return next;
}

std::vector<BYTE> SailSizesRecord(int type, int newFormat)
{
    CRSSize sizes;
    sizes.SetNewFormat(newFormat);
    return testsupport::StoreWith([&](CArchive& ar) { sizes.SerializeWithKind(ar, type); });
}

std::vector<BYTE> SailShapeRecord(int type, int newFormat)
{
    std::unique_ptr<CShape> shape;
    if (type == 1)
        shape = std::make_unique<CMainShape>();
    else
        shape = std::make_unique<CGenoaShape>();
    shape->SetNewFormat(newFormat);
    return testsupport::StoreWith([&](CArchive& ar) { shape->SerializeWithKind(ar, type); });
}

// A fresh shape as an older file holds it: the genoa's sag values and luff record, or
// the main's older bend (value, five offsets, five dropped values, value 3, a dropped
// value, the luff record); six empty stations with their markers; the foot.
Record& OlderShapeRecord(Record& r, int type)
{
    constexpr double unset = 1e-7;
    if (type == 0)
        r.Repeat(5, unset).W(0).Repeat(6, 0.0);
    else
        r.D(0.0).Repeat(5, 0.0).Repeat(5, 0.0).D({0.0, 0.0}).W(0).Repeat(6, 0.0);
    for (int k = 0; k < 6; ++k)
        r.D(k / 5.0).Repeat(5, 0.0).Repeat(6, 1.0).Repeat(3, unset);
    return r.D({unset, unset});
}

// The fresh sail's panel layout (current format) and details.
Record& SailFreshTail(Record& r)
{
    r.Repeat(8, 0.0);
    legacybytes::FreshZoneManager(r);
    return legacybytes::FreshDetails(r, true);
}

// Values in every part of a sail's record.
void FillSail(CSail& sail)
{
    sail.base.ident.boatName = "Aurora";
    sail.base.ident.date = "06/15/24";
    sail.base.ident.fourthText = "note";
    sail.base.storedValue = 7;
    sail.base.sizes.design.luffLength = 400;
    sail.base.sizes.design.leechLength = 380;
    CShape& shape = *sail.base.shape;
    for (int k = 0; k < 6; ++k) {
        shape.sections[k].height = k / 5.0;
        shape.sections[k].camber = 0.1 + 0.01 * k;
        shape.sections[k].draft = 0.45;
    }
    if (auto* genoa = dynamic_cast<CGenoaShape*>(&shape)) {
        genoa->sag.sagValue3 = 0.3;
        genoa->sag.sagValue5 = 0.7;
        genoa->sag.offsets[2] = 0.05;
    }
    if (auto* main = dynamic_cast<CMainShape*>(&shape))
        main->bend.AddPoint(new CHtP(0.3, 0.7, 0.5));
    CZoneManager& zones = sail.base.panels->zoneManager;
    zones.layoutType = 1;
    zones.curves[1] = {2.0, -3.0, 45, 1};
    auto* zone = new CZone3d;
    zone->limits[1] = 0.25;
    zones.zoneMaps[1].SetAt(3, zone);
    CDetails& details = sail.base.details;
    details.battens.inUse = 2;
    details.battens.Get(0)->leechPosition = 0.7;
    details.battens.Get(1)->leechPosition = 0.3;
    details.battens.Get(0)->length = 40;
    details.reefs.inUse = 1;
    details.reefs.Get(0)->reefPoints = 5;
    details.makerMark.inUse = 1;
    details.makerMark.height = 0.8;
}

// Counts the computations Initialise asks for.
class CountingGenoa : public CGenoaSail {
public:
    void Compute() override { ++computed; }
    void ComputeSeams() override { ++seams; }
    void ComputeOffset(point3d& p, int mode) override
    {
        p.y = 2 * p.x + mode;
        ++offsets;
    }
    int computed = 0;
    int seams = 0;
    int offsets = 0;
};

} // namespace

TEST(CSailTest, FreshRecordsOfAGenoaAndAMain)
{
    for (int type : {0, 1}) {
        std::unique_ptr<CSail> sail;
        if (type == 1)
            sail = std::make_unique<CMainSail>();
        else
            sail = std::make_unique<CGenoaSail>();
        sail->fileKind = CSail::kCurrentFile;
        sail->base.ident.date = "01/02/03";
        Record expected;
        expected.Str("01/02/03").Str("Boat Name").Str("Design").Str("").W(0).W(0);
        expected.Append(SailSizesRecord(type, 1)).Append(SailShapeRecord(type, 1));
        SailFreshTail(expected);
        if (type == 1)
            expected.D({0.0, 0.5}); // foot round depth and position
        EXPECT_EQ(StoreSail(*sail), expected.Bytes()) << type;
        // A fresh shape settles on its first write (its foot depth capped by an empty
        // station, its luff kinds set); from then on the record reads back and is
        // written again byte for byte.
        const std::vector<BYTE> bytes = StoreSail(*sail);
        std::unique_ptr<CSail> again;
        if (type == 1)
            again = std::make_unique<CMainSail>();
        else
            again = std::make_unique<CGenoaSail>();
        again->fileKind = CSail::kCurrentFile;
        EXPECT_EQ(LoadSailThenWord(*again, bytes), -1);
        EXPECT_EQ(StoreSail(*again), bytes) << type;
    }
}

TEST(CSailTest, FilledGenoaAndMainReadAndWriteBackByteForByte)
{
    CGenoaSail genoa;
    CMainSail main;
    for (CSail* sail : {static_cast<CSail*>(&genoa), static_cast<CSail*>(&main)}) {
        sail->fileKind = CSail::kCurrentFile;
        FillSail(*sail);
        StoreSail(*sail); // a fresh shape settles on its first write
        const std::vector<BYTE> bytes = StoreSail(*sail);
        std::unique_ptr<CSail> again;
        if (sail == &main)
            again = std::make_unique<CMainSail>();
        else
            again = std::make_unique<CGenoaSail>();
        again->fileKind = CSail::kCurrentFile;
        LoadSailThenWord(*again, bytes);
        EXPECT_EQ(again->base.ident.boatName, "Aurora");
        EXPECT_EQ(again->base.storedValue, 7);
        EXPECT_EQ(again->base.details.battens.Get(0)->length, 40);
        CZone3d* zone = nullptr;
        ASSERT_TRUE(again->base.panels->zoneManager.zoneMaps[1].Lookup(3, zone));
        EXPECT_EQ(zone->limits[1], 0.25);
        for (int flag : {0, 1, 2})
            EXPECT_EQ(again->base.status.Get(flag), 1) << flag;
        // In memory the shape's lengths are scaled by the luff length; stored they
        // are not, however often the design is saved.
        if (auto* shape = dynamic_cast<CGenoaShape*>(again->base.shape.get())) {
            EXPECT_DOUBLE_EQ(shape->sag.sagValue5, 0.7 * 400);
        }
        if (auto* shape = dynamic_cast<CMainShape*>(again->base.shape.get())) {
            EXPECT_DOUBLE_EQ(shape->bend.GetPointOffset1(0), 0.3 * 400);
        }
        EXPECT_EQ(StoreSail(*again), bytes);
        EXPECT_EQ(StoreSail(*again), bytes);
    }
}

TEST(CSailTest, AChangedShapeIsStoredUnscaled)
{
    CGenoaSail sail;
    sail.fileKind = CSail::kCurrentFile;
    FillSail(sail);
    const std::vector<BYTE> bytes = StoreSail(sail);
    CGenoaSail again;
    again.fileKind = CSail::kCurrentFile;
    LoadSailThenWord(again, bytes);
    auto& sag = static_cast<CGenoaShape&>(*again.base.shape).sag;
    sag.sagValue3 = 0.5 * 400;
    CGenoaSail third;
    third.fileKind = CSail::kCurrentFile;
    LoadSailThenWord(third, StoreSail(again));
    EXPECT_DOUBLE_EQ(static_cast<CGenoaShape&>(*third.base.shape).sag.sagValue3, 0.5 * 400);
    EXPECT_DOUBLE_EQ(static_cast<CGenoaShape&>(*third.base.shape).sag.sagValue5, 0.7 * 400);
}

TEST(CSailTest, OlderGenerationRecordsReadAndSaveInTheCurrentForm)
{
    for (int type : {0, 1}) {
        // Identity fields, the WORDs, sizes and shape in the older form, the six CPsa
        // values, the older layout of the sail's kind and the older details.
        Record older;
        older.Field("11/30/97", 8).Field("Old Boat ", 39).Field("Old Design", 39).W(3).W(0);
        older.Append(SailSizesRecord(type, 0));
        OlderShapeRecord(older, type);
        older.D({1, 2, 3, 4, 5, 6});
        older.W(1).D({4.0, 0.5, 60}).D({0, 0, 0, 0, 0, 0, 0});
        if (type == 1)
            older.D({0, 1}); // gated value and gate
        older.D({0, 0}).Repeat(4 * 6 * 20, 0.0);
        const int battens = type == 0 ? 10 : 12;
        older.W(1).W(type == 1 ? 3 : 0);
        for (int i = 0; i < battens; ++i)
            older.D({0.0, i == 0 ? 0.6 : 0.0, i == 0 ? 30.0 : 0.0, 0.1});
        older.W(0);
        for (int i = 0; i < 3; ++i)
            older.D({0, 0}).W(0xFFFF).D(0);
        older.W(1).D({0.5, 0.5}).Repeat(3 * 2, 0.0).W(0).Repeat(4, 0.0);
        if (type == 1)
            older.D(1.5); // the foot round depth; the position is missing

        std::unique_ptr<CSail> sail;
        if (type == 1)
            sail = std::make_unique<CMainSail>();
        else
            sail = std::make_unique<CGenoaSail>();
        sail->fileKind = CSail::kOlderFile;
        EXPECT_EQ(LoadSailThenWord(*sail, older, true), -1) << type;
        EXPECT_EQ(sail->base.ident.boatName, "Old Boat");
        EXPECT_EQ(sail->base.storedValue, 3);
        const CZoneManager& zones = sail->base.panels->zoneManager;
        EXPECT_EQ(zones.curves[2].draftPercent, 60);
        EXPECT_EQ(sail->base.details.battens.Get(0)->full, type == 1 ? 1 : 0);
        if (type == 1) {
            EXPECT_EQ(sail->base.sizes.design.footRoundDepth, 1.5);
            EXPECT_EQ(sail->base.sizes.design.footRoundPosition, 0.5);
        }

        // Saved as a current design: four strings, the full CPsa, the zone record at
        // version 11 with the older curve settings, the full details with the mark.
        sail->PromoteFileKind();
        const std::vector<BYTE> saved = StoreSail(*sail);
        Record head;
        head.Str("11/30/97").Str("Old Boat").Str("Old Design").Str("").W(3).W(0);
        EXPECT_TRUE(std::equal(head.Bytes().begin(), head.Bytes().end(), saved.begin())) << type;
        Record tail;
        tail.D({1, 2, 3, 4, 5, 6, 0, 3}).W(0x0B02).I(1);
        for (int t = 0; t < 3; ++t)
            tail.D({4.0, 0.5, 60}).I(1);
        tail.W(0).W(0).W(0);
        tail.W(1).W(type == 1 ? 3 : 0).W(0).W(0).D(-0.0075);
        tail.D({0.0, 0.6, 30.0, 0.1});
        for (int i = 1; i < battens; ++i)
            tail.D({0.0, 0.0, 0.0, 0.1});
        tail.Repeat((12 - battens) * 4, 0.0);
        tail.W(0);
        for (int i = 0; i < 3; ++i)
            tail.D({0, 0}).W(0xFFFF).D(0);
        tail.W(1).D({0.5, 0.5}).Repeat(3 * 2, 0.0);
        for (int i = 4; i < 12; ++i)
            tail.D({0.0, -1.0});
        tail.W(0).Repeat(4, 0.0).W(0).D({0.0, -1.0});
        if (type == 1)
            tail.D({1.5, 0.5});
        ASSERT_GE(saved.size(), tail.Bytes().size());
        EXPECT_TRUE(std::equal(tail.Bytes().begin(), tail.Bytes().end(), saved.end() - tail.Bytes().size())) << type;

        // Read again as a current design, it writes the same bytes.
        std::unique_ptr<CSail> again;
        if (type == 1)
            again = std::make_unique<CMainSail>();
        else
            again = std::make_unique<CGenoaSail>();
        again->fileKind = CSail::kCurrentFile;
        // The older bend's luff kinds settle on the first write, as a fresh shape's do.
        const std::vector<BYTE> settled = StoreSail(*sail);
        LoadSailThenWord(*again, settled);
        EXPECT_EQ(StoreSail(*again), settled) << type;
    }
}

TEST(CSailTest, MainRecordEndingEarlyKeepsTheFootRoundDefaults)
{
    CMainSail main;
    main.fileKind = CSail::kCurrentFile;
    main.base.sizes.design.footRoundDepth = 2.5;
    main.base.sizes.design.footRoundPosition = 0.25;
    const std::vector<BYTE> whole = StoreSail(main);
    struct Case {
        size_t cut;
        double depth;
        double position;
    };
    for (const Case& c : {Case{16, 0.1, 0.5}, Case{8, 2.5, 0.5}, Case{0, 2.5, 0.25}}) {
        CMainSail read;
        read.fileKind = CSail::kCurrentFile;
        read.base.sizes.design.footRoundDepth = 9;
        LoadSailThenWord(read, std::vector<BYTE>(whole.begin(), whole.end() - static_cast<long>(c.cut)));
        EXPECT_EQ(read.base.sizes.design.footRoundDepth, c.depth) << c.cut;
        EXPECT_EQ(read.base.sizes.design.footRoundPosition, c.position) << c.cut;
    }
}

TEST(CSailTest, GenoaAndMainPassTheirOwnTypeWhateverTheCallerGives)
{
    CGenoaSail genoa;
    CMainSail main;
    StoreSail(genoa); // fresh shapes settle on their first write
    StoreSail(main);
    for (int type : {-1, 1, 2, 3})
        EXPECT_EQ(StoreSail(genoa, type), StoreSail(genoa, 0)) << type;
    for (int type : {-1, 0, 2, 3})
        EXPECT_EQ(StoreSail(main, type), StoreSail(main, 1)) << type;
}

TEST(CSailTest, TrailingRecordOfAnIncompleteSail)
{
    CGenoaSail genoa;
    auto& sag = static_cast<CGenoaShape&>(*genoa.base.shape).sag;
    sag.sagValue1 = 1;
    sag.sagValue2 = 2;
    sag.sagValue3 = 3;
    sag.sagValue4 = 4;
    sag.sagValue5 = 5;
    genoa.maxSag = 6;
    EXPECT_EQ(testsupport::StoreWith([&](CArchive& ar) { genoa.SerializeExtra(ar); }),
              Record().D({0, 0, 0, 4, 5, 6, 1, 2, 3}).Bytes());

    CMainSail main;
    static_cast<CMainShape&>(*main.base.shape).bend.bendValue1 = 0.5;
    EXPECT_EQ(testsupport::StoreWith([&](CArchive& ar) { main.SerializeExtra(ar); }),
              Record().D({0, 0, 0, 0.5, 0.8, 0.8, 0.6, 0.6, 0.4, 0.4, 0.2, 0.2}).Bytes());

    // With a mast bend curve built on its knots: (x, bend x) at the four fractions.
    CArray<point3d> bend;
    for (int i = 0; i <= 5; ++i)
        bend.Add({0.01 * i * i, 0, i / 5.0});
    main.base.sizes.rigging.mastBend.SetPoints(bend);
    const std::vector<BYTE> bytes = testsupport::StoreWith([&](CArchive& ar) { main.SerializeExtra(ar); });
    ASSERT_EQ(bytes.size(), 12u * 8);
    double values[12];
    std::memcpy(values, bytes.data(), sizeof values);
    const double fractions[] = {0.8, 0.6, 0.4, 0.2};
    for (int j = 0; j < 4; ++j) {
        const double x = main.base.sizes.rigging.mastBend.Evaluate(fractions[j]).x;
        EXPECT_NEAR(x, 0.25 * fractions[j] * fractions[j], 0.01) << j;
        EXPECT_EQ(values[4 + 2 * j], x);
        EXPECT_EQ(values[5 + 2 * j], 0.5 * x);
    }
}

TEST(CSailTest, TrailingRecordIsReadOnlyFromACurrentFileOfVersionElevenOrLater)
{
    struct Case {
        int type; // 0 genoa, 1 main, 2 spinnaker
        int fileKind;
        int version;
        size_t skipped;
    };
    const Case cases[] = {{0, 1, 11, 72}, {1, 1, 11, 96}, {2, 1, 11, 24}, {0, 1, 10, 0},
                          {1, 0, 11, 0},  {0, 2, 11, 0},  {1, 1, 12, 96}};
    for (const Case& c : cases) {
        std::unique_ptr<CSail> sail;
        if (c.type == 0)
            sail = std::make_unique<CGenoaSail>();
        else if (c.type == 1)
            sail = std::make_unique<CMainSail>();
        else {
            sail = std::make_unique<CSail>();
            sail->base.shape = std::make_unique<CSpinShape>();
            sail->base.panels = std::make_unique<CSpinPanels>();
        }
        sail->fileKind = c.fileKind;
        sail->base.panels->zoneManager.version = c.version;
        Record r;
        r.Repeat(static_cast<int>(c.skipped / 8), 1.5).W(0xBEEF);
        CMemFile mem(r.Bytes().data(), static_cast<UINT>(r.Bytes().size()));
        CArchive ar(&mem, CArchive::load);
        sail->SerializeExtra(ar);
        WORD next = 0;
        ar >> next;
        EXPECT_EQ(next, 0xBEEF) << c.type << " " << c.fileKind << " " << c.version;
    }
    // A record that ends early is no error.
    CMainSail main;
    main.fileKind = CSail::kCurrentFile;
    const Record shortRecord = Record().D(1.0).W(1);
    CMemFile mem(shortRecord.Bytes().data(), static_cast<UINT>(shortRecord.Bytes().size()));
    CArchive ar(&mem, CArchive::load);
    EXPECT_NO_THROW(main.SerializeExtra(ar));
}

TEST(CSailTest, EachSailReadsItsTrailingRecordByItsOwnFilesVersion)
{
    // A design read from a version-11 file, then another from a version-10 file (its
    // zone record without the CPsa integer): the first still reads its trailing
    // record, the second does not.
    CGenoaSail first;
    first.fileKind = CSail::kCurrentFile;
    StoreSail(first); // a fresh shape settles on its first write
    const std::vector<BYTE> current = StoreSail(first);
    Record freshDetails;
    legacybytes::FreshDetails(freshDetails, true);
    const size_t header = current.size() - freshDetails.Bytes().size() - 96;
    ASSERT_EQ(current[header], 0x02);
    ASSERT_EQ(current[header + 1], 0x0B);
    std::vector<BYTE> older(current.begin(), current.begin() + static_cast<long>(header));
    Record v10;
    v10.W(0x0A02);
    older.insert(older.end(), v10.Bytes().begin(), v10.Bytes().end());
    older.insert(older.end(), current.begin() + static_cast<long>(header + 6), current.end());

    LoadSailThenWord(first, current);
    CGenoaSail second;
    second.fileKind = CSail::kCurrentFile;
    EXPECT_EQ(LoadSailThenWord(second, older), -1);
    EXPECT_EQ(first.GetFileVersion(), 11);
    EXPECT_EQ(second.GetFileVersion(), 10);
    const Record trailing = Record().Repeat(9, 2.0).W(0xBEEF);
    for (CSail* sail : {static_cast<CSail*>(&first), static_cast<CSail*>(&second)}) {
        CMemFile mem(trailing.Bytes().data(), static_cast<UINT>(trailing.Bytes().size()));
        CArchive ar(&mem, CArchive::load);
        sail->SerializeExtra(ar);
        WORD next = 0;
        ar >> next;
        EXPECT_EQ(next, sail == &first ? 0xBEEF : 0x0000) << (sail == &first);
    }
    // Saved again, the older design is written in the current layout.
    EXPECT_EQ(StoreSail(second), current);
}

TEST(CSailTest, InitialiseComputesOnlyASailOfADesignFile)
{
    CountingGenoa sail;
    EXPECT_EQ(sail.Initialise(), 0);
    EXPECT_EQ(sail.computed, 0);

    sail.fileKind = CSail::kCurrentFile;
    sail.base.sizes.rigging.mast[0] = 600;
    sail.base.sizes.rigging.foretriangle[3] = 580;
    sail.base.sizes.rigging.foretriangle[4] = 200;
    legacysail::SetStraight(sail.luff, {0, 0, 0}, {0, 0, 400}, 2);
    sail.girthTablesDirty = 0;
    EXPECT_EQ(sail.Initialise(), 1);
    EXPECT_EQ(sail.computed, 1);
    EXPECT_EQ(sail.seams, 0);
    EXPECT_EQ(sail.girthTablesDirty, 0);
    EXPECT_EQ(sail.rakeAngle, sail.base.sizes.rigging.GetRakeAngle());
    EXPECT_NE(sail.rakeAngle, 0);
    EXPECT_EQ(sail.tanRake, std::tan(sail.rakeAngle));

    legacysail::SetStraight(sail.luff, {0, 0, 0}, {0, 0, 400}, 3);
    sail.fileKind = CSail::kOlderFile;
    EXPECT_EQ(sail.Initialise(), 1);
    EXPECT_EQ(sail.seams, 1);
    EXPECT_EQ(sail.girthTablesDirty, 1);

    // The surface point of a plan point takes its depth from the offset.
    point3d out;
    sail.SurfacePoint({3, 7}, out);
    EXPECT_EQ(out.x, 3);
    EXPECT_EQ(out.z, 7);
    EXPECT_EQ(out.y, 6);
}

TEST(CSailTest, CompletenessBattensAndTheSailsOwnQueries)
{
    CMainSail main;
    EXPECT_EQ(main.IsIncomplete(), 1);
    legacysail::MakeComplete(main);
    EXPECT_EQ(main.IsIncomplete(), 0);
    legacysail::SetStraight(main.foot, {0, 0, 0}, {150, 0, 10}, 2);
    EXPECT_EQ(main.IsIncomplete(), 1);
    legacysail::SetStraight(main.foot, {0, 0, 0}, {150, 0, 10}, 3);
    EXPECT_EQ(main.IsIncomplete(), 0);
    EXPECT_EQ(main.HeightAt(0.25), 100);
    EXPECT_NE(main.GetShapeData(), nullptr);
    EXPECT_EQ(main.GetBend(), main.GetShapeData());
    EXPECT_EQ(CGenoaSail().GetShapeData(), nullptr);
    EXPECT_EQ(CSail().IsIncomplete(), 1);

    EXPECT_EQ(main.IsBattenedMain(), 0);
    main.leechCurve.SetPointCount(3);
    main.base.details.battens.inUse = 1;
    EXPECT_EQ(main.IsBattenedMain(), 0);
    main.base.details.battens.leechSettingA = 1;
    EXPECT_EQ(main.IsBattenedMain(), 1);

    main.fileKind = CSail::kOlderFile;
    main.PromoteFileKind();
    EXPECT_EQ(main.fileKind, CSail::kCurrentFile);
    main.DemoteFileKind();
    EXPECT_EQ(main.fileKind, CSail::kOlderFile);
    main.fileKind = CSail::kNoFile;
    main.PromoteFileKind();
    EXPECT_EQ(main.fileKind, CSail::kNoFile);

    // The plot point lists own their points (the sanitizer build sees them freed).
    main.plotPoints.Add(new CPlotPnt('B', 1, {1, 2}, 2));
    main.battenPlotPoints.Add(new CPlotPnt('B', 2, {1, 2}, 2));
    main.plotPoints.RemoveAll();
    EXPECT_EQ(main.plotPoints.GetSize(), 0);
}
