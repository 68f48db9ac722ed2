// The legacy shapes' records in both formats, byte for byte against records built
// from their field tables, and the copies, comparisons, scaling and validity.
#include "legacy/model/CShape.h"
#include "LegacyBytes.h"
#include "platform/InvalidArgException.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using legacybytes::Record;
// Fill value that a default shape writes for its sag values, station tangents and foot, so the
// expected records repeat it instead of zero.
constexpr double kShapeUnset = 1e-7;
constexpr double kShapeHeights[6] = {0, 0.2, 0.4, 0.6, 0.8, 1.0};

// One station as the table lays it out: five values, the exit unless a spinnaker, six
// markers, the tangents.
Record& ShapeStation(Record& r, int kind, double height, double firstMarker = 1.0)
{
    // The table order is height, camber, draft, twist, entry and then exit, so the four zeros
    // stand for camber to entry.
    r.D(height).D({0, 0, 0, 0});
    if (kind != 2)
        r.D(0.0);
    // A last marker of 1.0 tells the reader that three tangents follow. Any builder that changes
    // it must also drop the tangents, or the next station starts at the wrong byte.
    r.D(firstMarker).Repeat(5, 1.0).Repeat(3, kShapeUnset);
    return r;
}

Record& ShapeStations(Record& r, int kind)
{
    for (double h : kShapeHeights)
        ShapeStation(r, kind, h);
    return r;
}

// The shape is not const because storing also updates it: the pass sets isValid and caps the foot
// depth, and several tests rely on that.
std::vector<BYTE> StoreShape(CShape& shape, int kind)
{
    return testsupport::StoreWith([&](CArchive& ar) { shape.SerializeWithKind(ar, kind); });
}

// The format is not in the bytes, so the caller must have chosen it with SetNewFormat before
// loading. Archive exceptions pass through to the test.
void LoadShape(CShape& shape, int kind, const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    shape.SerializeWithKind(ar, kind);
}

// Every station gets its own camber (0.10 to 0.15), draft (0.40 to 0.45) and angles, so a swapped
// station or field shows up in a comparison. Heights are left at their defaults.
void SetShapeStations(CShape& shape)
{
    for (int k = 0; k < 6; ++k) {
        CSection& s = shape.sections[k];
        s.camber = 0.1 + 0.01 * k;
        s.draft = 0.4 + 0.01 * k;
        s.entry = 2 + k;
        s.exit = -3 - k;
        s.twist = 5 * k;
        s.tangents.entryTangent = 0.4;
        s.tangents.exitTangent = 0.3;
        s.tangents.topTangent = 0.6;
    }
    // Must stay below station 0's camber of 0.1, or the cap would change the depth while storing.
    shape.foot.depth = 0.05;
    shape.foot.blendHeight = 0.2;
}

} // namespace

TEST(CShapeTest, DefaultRecordsOfEveryKindInBothFormats)
{
    struct Case {
        const char* name;
        // A factory instead of an object, since each row needs a fresh shape that no earlier pass
        // has altered.
        std::function<std::unique_ptr<CShape>()> make;
        int kind;
        int newFormat;
        std::vector<BYTE> bytes;
    };
    Record genoa;
    // Five sag values, the kind as a WORD and six offsets. The genoa record is the same in both
    // formats, so one expectation serves two rows.
    genoa.Repeat(5, kShapeUnset).W(0).Repeat(6, 0);
    ShapeStations(genoa, 0).D({kShapeUnset, kShapeUnset});

    Record mainNew;
    // The first double is followed by the point count, here 0, three more values and two blocks of
    // a kind with six offsets. Written in the older format, only the second block is missing.
    mainNew.D(0).W(0).D({0, 0, 0}).W(0).Repeat(6, 0).W(0).Repeat(6, 0);
    ShapeStations(mainNew, 1).D({kShapeUnset, kShapeUnset});
    Record mainOld;
    mainOld.D(0).W(0).D({0, 0, 0}).W(0).Repeat(6, 0);
    ShapeStations(mainOld, 1).D({kShapeUnset, kShapeUnset});

    Record spin;
    // The spinnaker has no foot pair at the end; 49 points of two doubles follow its stations
    // instead.
    ShapeStations(spin, 2).Repeat(49 * 2, 0);

    Record asymNew;
    for (double h : kShapeHeights)
        ShapeStation(asymNew, 3, h, 0.0); // the first marker is the extra
    // After the 49 points, the new format adds a curve of 7 points and the six station drafts. The
    // older record ends after the 49.
    asymNew.Repeat(49 * 2, 0).Repeat(7 * 2, 0).Repeat(6, 0);
    Record asymOld;
    ShapeStations(asymOld, 3).Repeat(49 * 2, 0);

    const Case cases[] = {
        {"genoa, new format", [] { return std::make_unique<CGenoaShape>(); }, 0, 1, genoa},
        {"genoa, older format", [] { return std::make_unique<CGenoaShape>(); }, 0, 0, genoa},
        {"main, new format", [] { return std::make_unique<CMainShape>(); }, 1, 1, mainNew},
        {"main, older format", [] { return std::make_unique<CMainShape>(); }, 1, 0, mainOld},
        {"spinnaker, new format", [] { return std::make_unique<CSpinShape>(); }, 2, 1, spin},
        {"spinnaker, older format", [] { return std::make_unique<CSpinShape>(); }, 2, 0, spin},
        {"asymmetric, new format", [] { return std::make_unique<CASpinShape>(); }, 3, 1, asymNew},
        {"asymmetric, older format", [] { return std::make_unique<CASpinShape>(); }, 3, 0, asymOld},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CShape> shape = c.make();
        shape->SetNewFormat(c.newFormat);
        // Store first, then look at isValid: it is the serializing pass that works it out.
        EXPECT_EQ(StoreShape(*shape, c.kind), c.bytes) << c.name;
        // The default's zero cambers leave it invalid, and the foot depth is capped.
        EXPECT_EQ(shape->isValid, 0) << c.name;
    }
}

TEST(CShapeTest, RecordsReadBackEqualInTheNewFormat)
{
    CGenoaShape genoa;
    genoa.SetNewFormat(1);
    SetShapeStations(genoa);
    genoa.sag.sagValue1 = 1;
    genoa.sag.sagValue2 = 2;
    genoa.sag.sagValue3 = 3;
    genoa.sag.kind = 4;
    genoa.sag.offsets[2] = 0.5;
    const std::vector<BYTE> stored = StoreShape(genoa, 0);
    // Sag block 11 * 8 + 2 = 90 bytes, six stations of 15 doubles = 720, foot 16: 826 bytes in
    // all.
    EXPECT_EQ(stored.size(), (5 + 6) * 8 + 2 + 6 * (5 + 1 + 6 + 3) * 8 + 2 * 8u);
    CGenoaShape back;
    back.SetNewFormat(1);
    LoadShape(back, 0, stored);
    EXPECT_EQ(back.IsEqualShape(genoa), 1);
    EXPECT_EQ(back.isValid, 1);
    EXPECT_EQ(back.IsLuffValid(0), 1);
    EXPECT_EQ(back.IsLuffValid(1), 0);
    EXPECT_EQ(back.GetLuffKind(), 4);

    CMainShape main;
    main.SetNewFormat(1);
    SetShapeStations(main);
    main.bend.bendValue1 = 1;
    main.bend.bendValue2 = 2;
    main.bend.bendValue3 = 3;
    main.bend.bendValue4 = 4;
    main.bend.AddPoint(new CHtP(1, 2, 0.5));
    // A null point is stored as an entry too. It reads back as index 1 with height 0, so the count
    // is 2 and only index 2 is out of range.
    main.bend.AddPoint(nullptr);
    main.bend.secondLuff.offsets[0] = 9;
    const std::vector<BYTE> mainBytes = StoreShape(main, 1);
    CMainShape mainBack;
    mainBack.SetNewFormat(1);
    LoadShape(mainBack, 1, mainBytes);
    EXPECT_EQ(mainBack.IsEqualShape(main), 1);
    ASSERT_EQ(mainBack.bend.GetPointCount(), 2);
    EXPECT_EQ(mainBack.bend.GetPointOffset2(0), 2);
    EXPECT_EQ(mainBack.bend.GetPointHeight(1), 0);
    EXPECT_THROW(mainBack.bend.GetPointHeight(2), CInvalidArgException);
    EXPECT_EQ(mainBack.bend.secondLuff.offsets[0], 9);
    EXPECT_EQ(mainBack.GetBendKind(0), 1);
    EXPECT_EQ(mainBack.GetBendKind(1), 1);

    // No SetNewFormat here: a CASpinShape starts in the new format, which is why its drafts block
    // below survives the trip.
    CASpinShape asym;
    SetShapeStations(asym);
    asym.sections[2].extra = 0.7;
    asym.asymSections[4].draft = 0.33;
    asym.asymCurve.controlPoints[1] = {0.2, 0.9};
    // On loading, maxDepth is taken from the second coordinate of this control point, 0.12.
    asym.maxSection.controlPoints[3] = {0.5, 0.12};
    const std::vector<BYTE> asymBytes = StoreShape(asym, 3);
    CASpinShape asymBack;
    LoadShape(asymBack, 3, asymBytes);
    EXPECT_EQ(asymBack.sections[2].extra, 0.7);
    EXPECT_EQ(asymBack.asymSections[4].draft, 0.33);
    // The exit is derived from the station's draft, 0.44, while the draft beside it comes from the
    // record's own block, 0.33.
    EXPECT_EQ(asymBack.asymSections[4].exit, asym.sections[4].draft);
    EXPECT_EQ(asymBack.maxDepth, 0.12);
    EXPECT_EQ(asymBack.IsLuffValid(0), 1);
    EXPECT_TRUE(asymBack.asymCurve.IsEqualPoints(asym.asymCurve));
}

TEST(CShapeTest, OlderStationsDeriveTheirTangentsAndPermuteTheAsymmetricValues)
{
    // Older genoa station: a last marker other than 1.0, so no tangents follow and
    // the next station starts at once.
    Record older;
    older.Repeat(5, kShapeUnset).W(0).Repeat(6, 0);
    for (int k = 0; k < 6; ++k)
        older.D({kShapeHeights[k], 0.1, 0.4, 5.0, 2.0, -3.0}).Repeat(6, 0.0);
    older.D({0.05, 0.2});
    CGenoaShape genoa;
    LoadShape(genoa, 0, older);
    const CSection2& t = genoa.sections[1].tangents;
    EXPECT_EQ(t.entryTangent, 0.5);
    EXPECT_EQ(t.topTangent, 0.5);
    double arcEntry = 0;
    double arcExit = 0;
    SectionEndAngles(0.1, 0.4, arcEntry, arcExit);
    // The exit tangent is limited to the chord behind the draft, 1 - 0.4 = 0.6. The divisor turns
    // degrees into radians. The comparison is exact, so the expression has to keep this order of
    // operations.
    EXPECT_EQ(t.exitTangent, std::min(1 - 0.4, 0.1 / -std::sin((-3.0 + arcExit) / 57.29577951308)));
    EXPECT_EQ(genoa.foot.depth, 0.05);

    // Older asymmetric station: stored draft, entry, exit and twist land elsewhere.
    Record asym;
    // The values 1.0 to 4.0 differ so that each one can be traced to the member it lands in. The
    // markers are 1.0, so the tangents are stored and not derived.
    for (int k = 0; k < 6; ++k)
        asym.D({kShapeHeights[k], 0.1, 1.0, 2.0, 3.0, 4.0}).Repeat(6, 1.0).D({0.4, 0.3, 0.6});
    asym.D(0.08); // the older spinnaker's depth
    CASpinShape shape;
    shape.SetNewFormat(0);
    LoadShape(shape, 3, asym);
    const CSection& s = shape.sections[2];
    EXPECT_EQ(s.draft, 2.0); // stored as twist
    EXPECT_EQ(s.entry, 4.0); // stored as exit
    EXPECT_EQ(s.exit, 1.0); // stored as draft
    EXPECT_EQ(s.twist, 3.0); // stored as entry
    EXPECT_EQ(s.tangents.exitTangent, 0.3);
    EXPECT_EQ(shape.maxDepth, 0.08);
    EXPECT_EQ(shape.asymSections[2].draft, 2.0);
    EXPECT_EQ(shape.asymCurve.controlPoints[2], (point2d{0.84, 0.4}));
}

TEST(CShapeTest, ValidityHeightsAndFootDepthAreSetOnEveryPass)
{
    Record r;
    r.Repeat(5, kShapeUnset).W(0).Repeat(6, 0);
    // Station 3 is stored with height 0 and must come back with the default for its index, 0.6.
    // Station 0 keeps its genuine 0.
    for (int k = 0; k < 6; ++k)
        r.D({k == 3 ? 0.0 : kShapeHeights[k], 0.1, 0.4, 0, 0, 0}).Repeat(6, 1.0).D({0.5, 0.5, 0.5});
    r.D({0.3, 0.2}); // a foot depth above station 0's camber
    CGenoaShape genoa;
    LoadShape(genoa, 0, r);
    EXPECT_EQ(genoa.sections[3].height, 0.6);
    EXPECT_EQ(genoa.isValid, 1);
    EXPECT_EQ(genoa.foot.depth, 0.1);
    EXPECT_EQ(genoa.HasFoot(), 1);

    CGenoaShape flat;
    SetShapeStations(flat);
    // One zero camber among the six is enough to make the whole shape invalid.
    flat.sections[4].camber = 0;
    flat.foot.depth = 0.5;
    // The bytes are dropped; the call is made for what storing does to the shape.
    StoreShape(flat, 0);
    EXPECT_EQ(flat.isValid, 0);
    EXPECT_EQ(flat.foot.depth, 0.1); // capped on writing too
}

TEST(CShapeTest, OlderBendRecordGivesFivePointsAtQuarterHeights)
{
    Record r;
    // Value 1, five point offsets, five skipped doubles, value 3, another skipped double, the kind
    // and six offsets. The skipped ones are 9.0, so a reader that is one double off puts a 9 where
    // a check sees it.
    r.D(2.5).D({1, 2, 3, 4, 5}).Repeat(5, 9.0).D(7.0).D(9.0).W(3).D({0.1, 0.2, 0.3, 0.4, 0.5, 0.6});
    ShapeStations(r, 1).D({kShapeUnset, kShapeUnset});
    CMainShape main;
    main.SetNewFormat(0);
    LoadShape(main, 1, r);
    const CBend& bend = main.bend;
    EXPECT_EQ(bend.bendValue1, 2.5);
    EXPECT_EQ(bend.bendValue3, 7.0);
    EXPECT_EQ(bend.bendValue2, 1.0);
    EXPECT_EQ(bend.bendValue4, 0.0);
    EXPECT_EQ(bend.kind, 3);
    ASSERT_EQ(bend.GetPointCount(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bend.GetPointOffset1(i), i + 1.0);
        EXPECT_EQ(bend.GetPointOffset2(i), 0.0);
        EXPECT_EQ(bend.GetPointHeight(i), i * 0.25);
    }
    // The last station is right only if the bend reader consumed exactly its own bytes before the
    // stations began.
    EXPECT_EQ(main.sections[5].height, 1.0);
}

TEST(CShapeTest, BendPointsThatAreNotPointsAreDamage)
{
    // A bend whose point array holds a CFoot, and one that names its point twice.
    const std::vector<BYTE> classRecord = Record().B({0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00}).Text("CFoot").D({1, 2});
    Record wrong;
    // One point is announced, but the object that follows is of a class other than CHtP.
    wrong.D(0).W(1).Append(classRecord);
    Record twice;
    // In the archive's numbering the class is 1 and the point 2, so the closing WORD 2 refers back
    // to the same point. Keeping both entries would give one object two owners.
    twice.D(0).W(2).B({0xFF, 0xFF, 0x01, 0x00, 0x04, 0x00}).Text("CHtP").D({1, 2, 3}).W(2);
    for (const Record* r : {&wrong, &twice}) {
        CBend bend;
        bend.newFormat = 1;
        Record full = *r;
        // The rest of the record is complete, so the exception can only come from the points and
        // not from running out of bytes.
        full.D({0, 0, 0}).W(0).Repeat(6, 0).W(0).Repeat(6, 0);
        EXPECT_THROW(testsupport::Load(bend, full.Bytes()), CArchiveException);
        // Points read before the exception must not remain in the bend.
        EXPECT_EQ(bend.GetPointCount(), 0);
    }
}

TEST(CShapeTest, AsymmetricRecordEndsQuietlyAmongItsDrafts)
{
    CASpinShape written;
    SetShapeStations(written);
    // Drafts of 0.30 to 0.35 against the stations' 0.40 to 0.45 show which source a loaded draft
    // came from.
    for (int k = 0; k < 6; ++k)
        written.asymSections[k].draft = 0.3 + k * 0.01;
    std::vector<BYTE> bytes = StoreShape(written, 3);
    bytes.resize(bytes.size() - 3 * 8); // three of the six drafts
    CASpinShape back;
    LoadShape(back, 3, bytes);
    EXPECT_EQ(back.asymSections[2].draft, written.asymSections[2].draft);
    // Drafts missing from the end fall back to the station's own: 0.43 here, not the 0.33 that was
    // cut off.
    EXPECT_EQ(back.asymSections[3].draft, written.sections[3].draft);

    // Cut before the drafts' block: the archive error is the record's.
    bytes.resize(bytes.size() - 3 * 8 - 8);
    // The cut takes the three remaining drafts and one double of the curve before them, and that
    // part of the record is not optional.
    CASpinShape cut;
    EXPECT_THROW(LoadShape(cut, 3, bytes), CArchiveException);
}

TEST(CShapeTest, ScalingFollowsTheLuffRecords)
{
    CGenoaShape genoa;
    genoa.sag.sagValue3 = 2;
    genoa.sag.sagValue5 = 3;
    for (double& o : genoa.sag.offsets)
        o = 0.05;
    // Offsets are multiplied only while below 0.1, so 0.05 becomes 0.1 here and then stops
    // growing.
    genoa.Scale(2);
    EXPECT_EQ(genoa.sag.sagValue3, 4);
    EXPECT_EQ(genoa.sag.sagValue5, 6);
    EXPECT_EQ(genoa.sag.offsets[0], 0.1);
    genoa.Scale(2); // the third offset is no longer below 0.1
    EXPECT_EQ(genoa.sag.offsets[0], 0.1);
    // Sag value 3 went 2, 4, 8 and returns to 8 / 4 = 2. Unscaling leaves the offsets alone.
    genoa.Unscale(4);
    EXPECT_EQ(genoa.sag.sagValue3, 2);
    EXPECT_EQ(genoa.sag.offsets[0], 0.1);

    CMainShape main;
    main.bend.AddPoint(new CHtP(1, 2, 0.5));
    main.Scale(3);
    EXPECT_EQ(main.bend.GetPointOffset1(0), 3);
    // The second offset went from 2 to 6 and comes back to 2, so both offsets of a point are
    // scaled.
    main.Unscale(3);
    EXPECT_EQ(main.bend.GetPointOffset2(0), 2);
}

TEST(CShapeTest, ClonesCopyAndCompare)
{
    CMainShape main;
    SetShapeStations(main);
    main.bend.kind = 2;
    main.bend.AddPoint(new CHtP(1, 2, 0.5));
    std::unique_ptr<CShape> clone(main.Clone(nullptr));
    auto* mainClone = dynamic_cast<CMainShape*>(clone.get());
    ASSERT_NE(mainClone, nullptr);
    EXPECT_EQ(mainClone->IsEqualShape(main), 1);
    EXPECT_EQ(mainClone->bend.GetPointOffset2(0), 2);
    // Equality has to reach down into the tangents, and the clone must hold its own stations for
    // this change to count.
    mainClone->sections[2].tangents.topTangent = 0.9;
    EXPECT_EQ(mainClone->IsEqualShape(main), 0);

    CASpinShape asym;
    SetShapeStations(asym);
    asym.asymCurve.extraValues[1] = 4;
    asym.stationSections[3].controlPoints[2] = {0.3, 0.1};
    std::unique_ptr<CShape> asymClone(asym.Clone(nullptr));
    auto* a = dynamic_cast<CASpinShape*>(asymClone.get());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->IsEqualAsym(asym), 1);
    a->stationSections[3].controlPoints[6] = {5, 5}; // not compared
    EXPECT_EQ(a->IsEqualAsym(asym), 1);
    a->asymSections[1].twist = 1;
    EXPECT_EQ(a->IsEqualAsym(asym), 0);
    // 0.12 is the average of the first five cambers, 0.10 to 0.14; all six would give 0.125.
    EXPECT_NEAR(asym.GetMeanCamber(), 0.12, 1e-12);
    // At 1.0 every power is 1, so the result is the plain sum of the coefficients, about -0.00016.
    EXPECT_NEAR(ProfilePolynomial(1.0), 1.29654 - 5.9187 + 4.622, 1e-12);
}
