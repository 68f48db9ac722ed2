// The sail's record: its own fields byte for byte at schema 78, a round trip of every
// sail type, the reading of older schemas with their fill-ins and conversions, and
// the counts a damaged record may hold.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"

#include "exchange/CRireVavuruImport3DM.h"
#include "geometry/curves/CEditableCurve.h"
#include "hull/CHullData.h"
#include "patches/BattenPatchPanel.h"
#include "patches/CLensFootPatch.h"
#include "patches/CReefPatchPanel.h"
#include "patches/CRetrievalDetailPatch.h"
#include "patches/CRetrievalDetailPatchLayer.h"
#include "patches/CSailPatch.h"
#include "patches/CSpreaderDetailPatch.h"
#include "patches/CUVCover.h"
#include "patches/ReefSlideData.h"
#include "rig/CRigData.h"
#include "sail/details/CSailBatten.h"
#include "sail/details/CSailDraftStrip.h"
#include "sail/details/CSailImageVector.h"
#include "sail/details/CSailReefPoint.h"
#include "sail/details/CSailTellTale.h"
#include "sail/details/CSailTrimLine.h"
#include "sail/details/CSailWindow.h"
#include "sail/details/SailSurfaceImageData.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"
#include "support/LittleEndianBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <vector>

namespace {

using testsupport::Load;
using testsupport::Store;
using testsupport::StoreWith;

// The schema the class writes now, expected in the stored class record and passed to OldRecord for
// a full-length record. A new schema needs this number raised, a new gate at the end of
// WriteOldRecord and new reads at the end of the field-by-field test.
constexpr int kSchema = 78;

// ---- Little-endian bytes, as the archive writes them.
using WrittenBytes = testsupport::LittleEndianBytes;

// A sail whose date does not change between runs.
std::unique_ptr<CBasicSail> DatedSail()
{
    // The time of 15:30 is there on purpose: the record keeps only day, month and year, so the
    // date test can tell a sail that was read back (midnight) from the one that was stored.
    auto sail = std::make_unique<CBasicSail>();
    sail->SetDate(COleDateTime(2026, 12, 14, 15, 30, 0));
    return sail;
}

// Writes the class record by hand because the schema must be free to choose; storing a real sail
// gives schema 78 only.
void WriteSailClass(CArchive& ar, UINT schema) { testsupport::WriteClassRecord(ar, "CBasicSail", schema); }

// Three points from x = 0 to x = length, with a bulge of 1000 in the middle. The point count
// matters: the curves of a new sail have five points, so three after a read means the curve came
// from the record and five means the default was kept.
CEditableCurve Curve(double length)
{
    Point2d pts[3] = {Point2d(0.0, 0.0), Point2d(0.5 * length, 1000.0), Point2d(length, 0.0)};
    return CEditableCurve(pts, 3);
}

// The values of a hand-built record, distinct from every construction default.
struct OldSail {
    // Lengths are in units of 1/100000 metre, so a luff of 1000000 is 10 m. Tests change single
    // members of this struct and leave the rest, and the assertions elsewhere repeat these
    // numbers, so a changed default here has to be followed there.
    int type = CBasicSail::Main;
    int foot = 400000, leech = 900000, luff = 1000000, gaff = 150000, diagonal = 1100000;
    // Entry 1 is the finished foot and entry 2 the finished leech, the two that the gaff topsail
    // conversion exchanges meaning for.
    int finished[6] = {1010000, 410000, 910000, 151000, 1110000, 510000};
    double tackHeight = 2500.0;
    // The two reefs are out of order by luff position and in the opposite order by foot position:
    // sorted by luff the 20.0 reef comes first, sorted by foot the 40.0 reef does. That lets a
    // test tell which key the sort used.
    std::vector<double> reefLuffPositions = {40.0, 20.0};
    // Read with the same index as reefLuffPositions, so it must have at least as many entries.
    std::vector<double> reefFootPositions = {10.0, 30.0};
    std::vector<PatchLocation::Type> patches = {PatchLocation::Clew, PatchLocation::Tack};
    int numBattens = 2;
    bool rollerReefing = true;
    // Stored counts; a damaged record may hold any, with at most the usual entries.
    int hollowSegments = 3;
    int customCount = 2;
    // Entries written beyond the sail's fixed slots (materials, bars, ids).
    int extraSlots = 0;
};

// The record of one schema as the schema-78 table and the older layout give it, field
// by field with their gates.
void WriteOldRecord(CArchive& ar, UINT v, const OldSail& x, CBasicSail& host)
{
    // The order of the statements is the layout; the gates only say from which schema a field
    // exists. They need not rise: the field of schema 36 stands before that of schema 32. A later
    // field is therefore placed where the reader expects it, not where its number would sort.
    WriteSailClass(ar, v);
    if (v >= 63)
        ar << false;
    // Up to schema 6 the lengths are doubles in metres, so 400000 is written as 4.0, and the
    // headboard's 0.15 and 0.16 must come back as 15000 and 16000. This branch is a layout of its
    // own and returns before the integer layout begins.
    if (v <= 6) {
        ar << x.foot / 100000.0 << x.leech / 100000.0 << x.luff / 100000.0 << x.type << 0.3 << 5.1;
        if (v >= 4)
            ar << 7.5;
        ar << 0.15 << 0.16 << true;
        ar << 1;
        CSailSection(&host, 8.0, 45.0, 2.0, 20.0, -10.0, 0.5, 0.0).Serialize(ar);
        // The second section stands outside the stored count of 1, so the sail read back must
        // report one section, not two.
        if (v >= 4)
            CSailSection(host).Serialize(ar);
        ar << x.numBattens;
        for (int i = 0; i < x.numBattens; ++i)
            CSailBatten(host).Serialize(ar);
        if (v >= 3)
            ar << 2;
        if (v >= 5)
            ar << 0.07;
        // The curve is 5.0 long while the luff is 10.0 m, so the reader has to stretch it; a curve
        // copied unchanged would end at the wrong x.
        if (v >= 6)
            Curve(5.0).Serialize(ar);
        return;
    }
    ar << x.foot << x.leech << x.luff;
    if (v >= 13)
        ar << x.gaff << x.diagonal;
    if (v >= 14)
        ar << 3.0;
    ar << x.type << 30000 << 500000 << 7.5;
    if (v >= 11)
        ar << 0.55;
    ar << 15000 << 16000;
    if (v >= 24)
        ar << 80.0;
    // From here to the section list the record is a run of switches and single values added over
    // many schemas. Each was inserted at its place in the middle, so one gate that is off by a
    // schema shifts everything after it.
    ar << true;
    if (v >= 26)
        ar << x.tackHeight;
    if (v >= 16)
        ar << false << true << 1.2;
    if (v >= 17)
        ar << true;
    if (v >= 27)
        ar << false;
    if (v >= 33)
        ar << 1.4 << true;
    // The date goes out as three integers, day first, without a time. The job number joins the
    // three texts only from schema 30.
    if (v >= 16)
        ar << 14 << 12 << 2026 << CString("Boat") << CString("Client") << CString("Note");
    if (v >= 30)
        ar << CString("J-1");
    if (v >= 19) {
        for (int f : x.finished)
            ar << f;
        ar << true << false;
    }
    if (v >= 20)
        ar << false;
    // The count of 2 covers the next two sections. The third one, built from the host alone,
    // belongs to the layout but not to the list, and is written whatever the count is.
    ar << 2;
    CSailSection(&host, 8.0, 45.0, 2.0, 20.0, -10.0, 0.0, 0.0).Serialize(ar);
    CSailSection(&host, 9.0, 45.0, 4.0, 20.0, -10.0, 1.0, 0.0).Serialize(ar);
    CSailSection(host).Serialize(ar);
    ar << x.numBattens;
    for (int i = 0; i < x.numBattens; ++i)
        CSailBatten(host).Serialize(ar);
    ar << 2;
    // From schema 10 the hollow values have their own count. The loop is clamped to 0 to 3 entries
    // so that a count such as 0x7FFFFFFF can be stored without writing that many values. Before
    // schema 10 there is one value for the whole leech.
    if (v >= 10) {
        ar << x.hollowSegments;
        for (int i = 0; i < std::clamp(x.hollowSegments, 0, 3); ++i)
            ar << 0.01 * (i + 1);
    } else {
        ar << 0.07;
    }
    // Up to four curves follow one another without a count, so only the schema tells the reader
    // how many there are: one at schema 7, two at 13, three at 15 and four at 46. The second
    // luff-length curve was inserted ahead of the gaff and foot curves.
    Curve(x.luff).Serialize(ar);
    if (v >= 46)
        Curve(x.luff).Serialize(ar);
    if (v >= 13)
        Curve(x.gaff).Serialize(ar);
    if (v >= 15)
        Curve(x.foot).Serialize(ar);
    // Patches stand before the reefs that some of them refer to, so a reader can judge reef
    // patches only once the reefs further down have been read.
    if (v >= 8) {
        ar << static_cast<int>(x.patches.size());
        for (PatchLocation::Type location : x.patches)
            CSailPatch(&host, location).Serialize(ar);
    }
    if (v < 9)
        return;
    ar << true << 0.1;
    ar << static_cast<int>(x.reefLuffPositions.size());
    for (size_t i = 0; i < x.reefLuffPositions.size(); ++i) {
        // The foot position is not among the constructor's arguments used here and is set
        // afterwards; without it both reefs would carry the same foot position and the sort test
        // would prove less.
        CSailReefPoint reef(x.reefLuffPositions[i], 60.0, 3, 0, 0);
        reef.SetFootPos(x.reefFootPositions[i]);
        reef.Serialize(ar);
    }
    ar << 0 << 0 << 0;
    // One window link group. Its member list, two windows with the indexes 0 and 1, stays last
    // while schemas 71 and 76 put their fields in front of it.
    if (v >= 30) {
        ar << 1;
        if (v >= 71)
            ar << 4 << 7;
        if (v >= 76)
            ar << true;
        ar << 2 << 0 << 1;
    }
    if (v >= 36)
        ar << 0;
    if (v >= 32)
        ar << true;
    CSailSlide(CSailSlide::Luff).Serialize(ar);
    CSailSlide(CSailSlide::Foot).Serialize(ar);
    if (v >= 12)
        CSpinQuickData().Serialize(ar);
    if (v >= 18)
        CAsymQuickData().Serialize(ar);
    // Schemas 9 to 15 end here. What follows was appended from schema 16 on.
    if (v < 16)
        return;
    // Value i of the first array is followed directly by value i of the second, giving 1, 10, 2,
    // 11, 3, 12, 4, 13, not one array after the other.
    for (int i = 0; i < 4; ++i)
        ar << 1.0 + i << 10.0 + i;
    ar << 11.0 << 6;
    ar << 100 << 200 << 300 << 400 << 0.1 << 0.2 << 0.3 << 0.4;
    if (v >= 19)
        ar << 5.5 << 600 << 0.6 << 0.65;
    if (v >= 21)
        ar << 2 << true;
    // Schemas 22 to 26 hold four materials without a count; from 27 a count goes first, here 10
    // plus the surplus. Each colour is three bytes and a float, and the name joins it at schema
    // 31.
    if (v >= 22) {
        const int m = v >= 27 ? 10 + x.extraSlots : 4;
        if (v >= 27)
            ar << m;
        for (int i = 0; i < m; ++i) {
            ar << static_cast<BYTE>(i) << static_cast<BYTE>(0) << static_cast<BYTE>(255) << 0.5f;
            if (v >= 31) {
                CString name;
                name.Format("M%d", i);
                ar << name;
            }
        }
    }
    // The bars went the same way as the materials: one without a count up to schema 33, then a
    // counted list.
    if (v >= 23) {
        const int k = v >= 34 ? 3 + x.extraSlots : 1;
        if (v >= 34)
            ar << k;
        for (int i = 0; i < k; ++i)
            ar << CString("Bar") << 1.5 * i;
    }
    if (v >= 34)
        ar << 1 << 2 << 3 << 4 << 5 << 6 << 7;
    // Schema 23 has three entries without a count, later ones a counted list. As with the hollow
    // values, the clamp keeps a damaged count from producing a huge record.
    if (v >= 23) {
        const int n = v >= 24 ? x.customCount : 3;
        if (v >= 24)
            ar << n;
        for (int i = 0; i < std::clamp(n, 0, 3); ++i)
            ar << CString("Custom") << 2.5 * i;
    }
    if (v >= 25)
        ar << 0;
    if (v >= 28)
        ar << true;
    if (v >= 29)
        ar << 0.5;
    if (v >= 39)
        CLensFootPatch().Serialize(ar);
    if (v >= 40)
        ar << false;
    if (v >= 41)
        ar << 123 << 2;
    if (v >= 42)
        ar << true;
    if (v >= 43)
        ar << 50 << 60;
    if (v >= 44)
        ar << 1;
    if (v >= 45)
        ar << 0.9 << false;
    if (v >= 47)
        ar << true;
    if (v >= 48)
        ar << true;
    if (v >= 49)
        CSailSlide(CSailSlide::Gaff).Serialize(ar);
    if (v >= 50)
        ar << true;
    if (v >= 51) {
        ar << true << 11 << 12 << 13;
        Curve(x.luff).Serialize(ar);
    }
    if (v >= 52)
        CCorvinParasailDetail().Serialize(ar);
    if (v >= 53)
        ar << 14000;
    // The flag that chooses how reefs are sorted stands far behind the reefs themselves, so a
    // reader that sorts on reading them does not yet know it.
    if (v >= 54)
        ar << x.rollerReefing;
    if (v >= 55)
        ar << true;
    if (v >= 56)
        ar << true;
    if (v >= 57)
        SailSurfaceImageData().Serialize(ar);
    if (v >= 58)
        ar << true;
    // Schema 59 alone has an integer here that no other schema has. 9999 is easy to recognise
    // should it end up in the quick roach value, which takes this place from schema 61.
    if (v == 59) {
        ar << 9999;
    } else {
        if (v >= 61)
            ar << 77;
        // The ids are 100 + i, so the last slot of the sail, number 9, must read 109 even when
        // more entries follow it.
        if (v >= 62) {
            ar << true << 10 + x.extraSlots;
            for (int i = 0; i < 10 + x.extraSlots; ++i)
                ar << 100 + i;
        }
        if (v >= 64)
            ar << 0.1f << 0.2f << 0.3f << 0.4f << 3000;
        if (v >= 65)
            ar << true << 21 << 22 << 23;
    }
    if (v >= 66)
        ar << true;
    if (v >= 67)
        ar << false;
    if (v >= 68)
        ar << 0.5f << 0.5f << 0.5f << 1.0f << true;
    if (v >= 69)
        ar << true;
    if (v >= 70)
        ar << false;
    // Schema 72 ends with one stray switch, standing where schema 74 later puts a switch of its
    // own. It is written as true so that taking it for that later field would show. Schema 73 has
    // neither.
    if (v == 72) {
        ar << true;
        return;
    }
    if (v >= 74)
        ar << true << 0;
    if (v >= 75)
        ar << 0 << 0;
    if (v >= 77)
        ar << 0 << 0.9f << 0.8f << 0.7f << 1.0f << 2500;
    // The luff type 2, then a hollow count of 1 and its single value 0.03. These are the last
    // bytes of the record, so reading them correctly shows that everything before them lined up.
    if (v >= 78)
        ar << 2 << 1 << 0.03;
}

// The host sail is needed only because sections, battens and patches are built for a sail; none of
// its own values enter the record.
std::vector<BYTE> OldRecord(UINT v, const OldSail& x = OldSail())
{
    CBasicSail host;
    return StoreWith([&](CArchive& ar) { WriteOldRecord(ar, v, x, host); });
}

// Reads into a new sail, so any value the record leaves out keeps its construction default. An
// archive exception passes through to the caller.
std::unique_ptr<CBasicSail> Read(const std::vector<BYTE>& bytes)
{
    auto sail = std::make_unique<CBasicSail>();
    Load(*sail, bytes);
    return sail;
}

// ---- Schema 78.

TEST(CBasicSailArchiveTest, DefaultRecordStartsWithItsClassAndTheSailsOwnFieldsByteForByte)
{
    auto sail = DatedSail();
    // The first 16 bytes are the class record: three words of 2 bytes (the new-class tag, the
    // schema and the name length 10) and the ten letters of the name.
    const std::vector<BYTE> stored = Store(*sail);
    WrittenBytes want;
    want.Put<WORD>(0xFFFF).Put<WORD>(kSchema).Put<WORD>(10);
    want.b.insert(want.b.end(), {'C', 'B', 'a', 's', 'i', 'c', 'S', 'a', 'i', 'l'});
    // The leech length is asked of the sail, while the other numbers here are written out, so a
    // changed construction default is noticed.
    want.Put<BYTE>(0).Put<int>(539400).Put<int>(sail->GetLeechLength()).Put<int>(1550000);
    want.Put<int>(120000).Put<int>(1200000).Put<double>(0.0).Put<int>(0).Put<int>(28000).Put<int>(510000);
    want.Put<double>(0.0).Put<double>(0.6).Put<int>(20000).Put<int>(20000).Put<double>(90.0).Put<BYTE>(1);
    want.Put<double>(0.0).Put<BYTE>(1).Put<BYTE>(0).Put<double>(0.0).Put<BYTE>(0).Put<BYTE>(1);
    want.Put<double>(1.570796326794895).Put<BYTE>(0);
    // Day, month, year.
    want.Put<int>(14).Put<int>(12).Put<int>(2026).Str("").Str("").Str("").Str("");
    // The six finished lengths of a new sail are stored as -1, not as 0.
    for (int i = 0; i < 6; ++i)
        want.Put<int>(-1);
    want.Put<BYTE>(0).Put<BYTE>(1).Put<BYTE>(1);
    // Six design sections follow.
    want.Put<int>(6);
    // Only the start of the record is compared, so the size is asserted first; a shorter record
    // would make the range below run past its end.
    ASSERT_GE(stored.size(), want.b.size());
    EXPECT_EQ(std::vector<BYTE>(stored.begin(), stored.begin() + static_cast<long>(want.b.size())), want.b);
}

// Reads a stored default sail field by field as the layout gives it: the sail's own
// fields with their exact widths and values, each nested record through its own
// class, and nothing left over.
TEST(CBasicSailArchiveTest, DefaultRecordHoldsEveryFieldInLayoutOrder)
{
    auto sail = DatedSail();
    const std::vector<BYTE> stored = Store(*sail);
    CMemFile mem(stored.data(), static_cast<UINT>(stored.size()));
    CArchive ar(&mem, CArchive::load);
    // The class record has to be taken off the archive first, since the reads below begin directly
    // at the sail's own fields.
    ar.SerializeClass(RUNTIME_CLASS(CBasicSail));
    EXPECT_EQ(ar.GetObjectSchema(), static_cast<UINT>(kSchema));
    // Each reader takes exactly the width of its type. A field stored with another width therefore
    // fails not just at its own line but shifts everything behind it, so the first failing line is
    // the one to look at.
    auto i32 = [&] { int v = 0; ar >> v; return v; };
    auto f64 = [&] { double v = 0; ar >> v; return v; };
    auto b8 = [&] { bool v = false; ar >> v; return v; };
    auto str = [&] { CString v; ar >> v; return v; };
    auto f32 = [&] { float v = 0; ar >> v; return v; };
    // Reads a nested record into a temporary and throws it away. Its values are not checked here;
    // what counts is that the class consumes exactly its own bytes, so that the next plain field
    // starts in the right place.
    auto object = [&](CObject&& o) { o.Serialize(ar); };
    // Stripe and surface colours are four floats, unlike the panel materials below, which store
    // three bytes and a float.
    auto colour = [&](const colourRef& c) {
        EXPECT_EQ(f32(), c.r);
        EXPECT_EQ(f32(), c.g);
        EXPECT_EQ(f32(), c.b);
        EXPECT_EQ(f32(), c.a);
    };
    CBasicSail host;

    EXPECT_FALSE(b8());
    EXPECT_EQ(i32(), 539400);
    EXPECT_EQ(i32(), sail->GetLeechLength());
    EXPECT_EQ(i32(), 1550000);
    EXPECT_EQ(i32(), 120000);
    EXPECT_EQ(i32(), 1200000);
    EXPECT_EQ(f64(), 0.0);
    EXPECT_EQ(i32(), 0);
    EXPECT_EQ(i32(), 28000);
    EXPECT_EQ(i32(), 510000);
    EXPECT_EQ(f64(), 0.0);
    EXPECT_EQ(f64(), 0.6);
    EXPECT_EQ(i32(), 20000);
    EXPECT_EQ(i32(), 20000);
    EXPECT_EQ(f64(), 90.0);
    EXPECT_TRUE(b8());
    EXPECT_EQ(f64(), 0.0);
    EXPECT_TRUE(b8());
    EXPECT_FALSE(b8());
    EXPECT_EQ(f64(), 0.0);
    EXPECT_FALSE(b8());
    EXPECT_TRUE(b8());
    EXPECT_EQ(f64(), 1.570796326794895);
    EXPECT_FALSE(b8());
    EXPECT_EQ(i32(), 14);
    EXPECT_EQ(i32(), 12);
    EXPECT_EQ(i32(), 2026);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(str(), CString(""));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(i32(), -1);
    EXPECT_FALSE(b8());
    EXPECT_TRUE(b8());
    EXPECT_TRUE(b8());
    // An assertion, not an expectation: with another count the loop below would read the wrong
    // number of sections and the remaining failures would mean nothing.
    ASSERT_EQ(i32(), 6);
    for (int i = 0; i < 6; ++i)
        object(CSailSection(host));
    object(CSailSection(host));
    EXPECT_EQ(i32(), 0);
    EXPECT_EQ(i32(), 0);
    // A sail without battens still has one leech segment, and so one hollow value.
    ASSERT_EQ(i32(), 1);
    EXPECT_EQ(f64(), 0.05);
    for (int i = 0; i < 4; ++i)
        object(CEditableCurve());
    ASSERT_EQ(i32(), 3);
    for (int i = 0; i < 3; ++i)
        object(CSailPatch());
    EXPECT_FALSE(b8());
    EXPECT_EQ(f64(), 0.05);
    // The reef count and three more list counts, all zero in a new sail, so no entries stand
    // between them.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i32(), 0);
    EXPECT_EQ(i32(), 0);
    EXPECT_EQ(i32(), 0);
    EXPECT_FALSE(b8());
    object(CSailSlide());
    object(CSailSlide());
    object(CSpinQuickData());
    object(CAsymQuickData());
    // Four interleaved pairs, read as eight doubles; with zeros the order cannot be seen here,
    // which is why it has a test of its own.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(f64(), 0.0);
    EXPECT_EQ(f64(), 12.0);
    EXPECT_EQ(i32(), 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i32(), 0);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f64(), 0.0);
    EXPECT_EQ(f64(), 0.0);
    EXPECT_EQ(i32(), 0);
    EXPECT_EQ(f64(), 0.0);
    EXPECT_EQ(f64(), 0.0);
    EXPECT_EQ(i32(), 0);
    EXPECT_FALSE(b8());
    ASSERT_EQ(i32(), 10);
    for (int i = 0; i < 10; ++i) {
        const colourRef& c = sail->GetMaterialColour(i);
        BYTE r = 0, g = 0, b = 0;
        ar >> r >> g >> b;
        EXPECT_EQ(r, c.GetRedb());
        EXPECT_EQ(g, c.GetGreenb());
        EXPECT_EQ(b, c.GetBlueb());
        EXPECT_EQ(f32(), c.a);
        CString name;
        // The default names count from 1 while the slots count from 0: slot 9 is "Material 10".
        name.Format("Material %d", i + 1);
        EXPECT_EQ(str(), name);
    }
    ASSERT_EQ(i32(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(str(), CString(""));
        EXPECT_EQ(f64(), 0.0);
    }
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(i32(), -1); // girth limits not set
    EXPECT_EQ(i32(), 0);
    EXPECT_EQ(i32(), 0);
    EXPECT_EQ(b8(), sail->GetRoachInnerEnd());
    EXPECT_EQ(f64(), 0.7853981633974475);
    object(CLensFootPatch());
    EXPECT_TRUE(b8());
    EXPECT_EQ(i32(), 0);
    EXPECT_EQ(i32(), 1);
    EXPECT_FALSE(b8());
    EXPECT_EQ(i32(), 0);
    EXPECT_EQ(i32(), 0);
    EXPECT_EQ(i32(), 0);
    EXPECT_EQ(f64(), 1.0);
    EXPECT_TRUE(b8());
    EXPECT_FALSE(b8());
    EXPECT_FALSE(b8());
    object(CSailSlide());
    EXPECT_FALSE(b8());
    EXPECT_FALSE(b8());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i32(), 0);
    object(CEditableCurve());
    object(CCorvinParasailDetail());
    EXPECT_EQ(i32(), -1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(b8());
    object(SailSurfaceImageData());
    EXPECT_FALSE(b8());
    EXPECT_EQ(i32(), 0);
    EXPECT_FALSE(b8());
    ASSERT_EQ(i32(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(i32(), 0);
    colour(sail->GetDraftStripeCol());
    EXPECT_EQ(i32(), 2000);
    EXPECT_FALSE(b8());
    EXPECT_EQ(i32(), 0);
    EXPECT_EQ(i32(), 0);
    EXPECT_EQ(i32(), 0);
    EXPECT_FALSE(b8());
    EXPECT_FALSE(b8());
    colour(colourRef(1.0f, 1.0f, 1.0f));
    // These four switches come from four different schemas: 68 (the one after the colour), 69, 70
    // and 74.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(b8());
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(i32(), 0);
    colour(sail->GetTrimStripeCol());
    EXPECT_EQ(i32(), 2000);
    EXPECT_EQ(i32(), 1);
    EXPECT_EQ(i32(), 0);
    // Both checks are needed. The archive fetches from the file in blocks, so the file may stand
    // at its end while unread bytes are still in the archive's buffer.
    EXPECT_TRUE(ar.IsBufferEmpty());
    EXPECT_EQ(mem.GetPosition(), mem.GetLength());
}


// A sail with something in every stored list and a value off its default in the
// stored switches.
void FillSail(CBasicSail& sail, CBasicSail::SailType_t type)
{
    sail.SetSailType(type);
    // A genoa reads back with this switch off whatever was stored, so it has to be off before
    // storing or the second record would differ from the first.
    if (type == CBasicSail::Genoa)
        sail.SetDiagIncHeadBoard(false);
    sail.SetBoatInfo("Boat");
    sail.SetJobNumber("J-7");
    // Midnight, because a time of day would not survive the record.
    sail.SetDate(COleDateTime(2025, 3, 9, 0, 0, 0));
    // The last slot of each fixed table is filled (9 of ten materials and ids, 2 of three bars),
    // so a table cut one entry short would show.
    sail.SetMaterialName(9, "Last");
    sail.SetMaterialID(9, 42);
    sail.SetCustomMeasureBarData(2, "Bar", 3.5);
    for (int i = 0; i < 3; ++i) {
        auto* batten = new CSailBatten(sail);
        batten->SetLeechPosition(20.0 * (i + 1));
        batten->SetLength(100000 + i);
        batten->ExtraPatches().SetBandWidth(3000);
        // A spinnaker's battens read back as intermediate ones.
        batten->SetIsIntermediateBatten(type == CBasicSail::Spinnaker || type == CBasicSail::Asym);
        sail.GetBattenList().push_back(batten);
    }
    auto* reef = new CSailReefPoint(20.0, 25.0, 4, 100, 200);
    reef->ExtraPatches().GetEyeletMaterials() = {1, 2};
    sail.GetReefingPoints().push_back(reef);
    sail.GetDraftStripes().push_back(new CSailDraftStrip(30.0, 35.0));
    sail.GetTellTales().push_back(new CSailTellTale(40.0, 1000, 2000, 3));
    sail.GetWindows().push_back(new CSailWindow(true, 50000, 60000, "W"));
    // The link refers to window 0, the one added just above.
    sail.GetWindowLinks().push_back(SailWindowLinkGroup{2, 3, true, {0}});
    auto* picture = new CSailImage;
    picture->SetFile("logo.png");
    sail.GetImages().push_back(picture);
    auto* artwork = new CSailImageVector;
    artwork->SetFile("mark.dxf");
    // The artwork goes into the same list as the picture. The record must therefore keep the class
    // of each entry, which the round trip checks with a cast.
    sail.GetImages().push_back(artwork);
    auto* cover = new CUVCover;
    cover->GetCuts().resize(2);
    cover->GetMaterials() = {1, 2, 3};
    sail.GetUVCovers().push_back(cover);
    sail.GetLuffSlides().SetAllSlidePositions({0.1, 0.5, 0.9}, 1000000);
    sail.GetLuffSlides().GetSlidePatches().push_back(new CSpreaderDetailPatch(CSpreaderDetailPatch::Slide));
    auto* retrieval = new CRetrievalDetailPatch;
    retrieval->AddLayer(new CRetrievalDetailPatchLayer);
    sail.GetDetailPatches().push_back(retrieval);
    sail.GetSpreaderPatches().push_back(new CSpreaderDetailPatch(CSpreaderDetailPatch::Spreader));
    sail.GetStanchionPatches().push_back(new CSpreaderDetailPatch(CSpreaderDetailPatch::Stanchion));
    sail.GetTrimLines().push_back(new CSailTrimLine);
    sail.GetReefSlideData().GetSegments().push_back({1000, 0, 4});
    auto* import = new CRireVavuruImport3DM;
    import->GetLuffPoints() = {Point3i(0, 0, 0), Point3i(10, 0, 1000)};
    sail.SetImportData3DM(import);
    sail.GetCorvinData().SetNumberMarks(4);
    sail.GetMeasure().GetCustomMeasList().push_back({CString("Girth"), 0.0, 1.25});
}

// Stores a filled sail, reads it into a new one and stores that again. Comparing the two records
// covers each stored field without naming it, but not a value that is lost already in the first
// storing; the few direct checks in between guard the main ones.
TEST(CBasicSailArchiveTest, EverySailTypeOnARigReadsBackToTheSameRecord)
{
    CRigData rig;
    CHullData hull;
    for (auto type : {CBasicSail::Main, CBasicSail::Genoa, CBasicSail::Spinnaker, CBasicSail::Asym,
                      CBasicSail::Gaff, CBasicSail::GaffLow, CBasicSail::Dhow, CBasicSail::GaffTopsail}) {
        SCOPED_TRACE(static_cast<int>(type));
        CBasicSail sail(rig, hull);
        FillSail(sail, type);
        const std::vector<BYTE> stored = Store(sail);
        // The rig and hull are links of the record's owner, not part of the record.
        auto read = Read(stored);
        EXPECT_FALSE(read->HasRigData());
        EXPECT_EQ(read->GetSailType(), type);
        EXPECT_EQ(read->GetNumBattens(), 3u);
        EXPECT_EQ(read->GetImages().size(), 2u);
        EXPECT_NE(dynamic_cast<CSailImageVector*>(read->GetImages()[1]), nullptr);
        EXPECT_TRUE(read->Is3DMDesign());
        EXPECT_TRUE(read->IsGeomDirty());
        // The link back to the sail must point to the sail that was read, not to the one that was
        // stored.
        EXPECT_EQ(read->GetUVCovers()[0]->GetSail(), read.get());
        const std::vector<BYTE> again = Store(*read);
        EXPECT_EQ(again.size(), stored.size());
        // The position of the first difference is compared with the record's length, so a failure
        // prints the byte offset, from which the field can be found in the layout test.
        const auto diff = std::mismatch(again.begin(), again.end(), stored.begin(), stored.end());
        EXPECT_EQ(diff.first - again.begin(), static_cast<long>(stored.size()));
    }
}

TEST(CBasicSailArchiveTest, DateIsStoredAsDayMonthYearAndReadsBackAtMidnight)
{
    auto sail = DatedSail();
    EXPECT_EQ(Read(Store(*sail))->GetDate(), COleDateTime(2026, 12, 14, 0, 0, 0));

    // An invalid date has no day, month or year, so three integers of -1 stand for it: twelve
    // bytes of 0xFF. Reading them must give an invalid date again, not some real day.
    COleDateTime invalid;
    invalid.SetStatus(COleDateTime::invalid);
    sail->SetDate(invalid);
    const std::vector<BYTE> stored = Store(*sail);
    // After the class record (16 bytes) and the 103 bytes of the fields before it.
    const size_t dateAt = 16 + 103;
    // The 103 bytes are 7 switches of one byte, 10 integers of 4 and 7 doubles of 8: 7 + 40 + 56.
    // A field added ahead of the date moves this offset.
    ASSERT_GE(stored.size(), dateAt + 12);
    EXPECT_EQ(std::vector<BYTE>(stored.begin() + dateAt, stored.begin() + dateAt + 12), std::vector<BYTE>(12, 0xFF));
    auto read = Read(stored);
    EXPECT_EQ(read->GetDate().GetStatus(), COleDateTime::invalid);
}

TEST(CBasicSailArchiveTest, GeneratedClewAndHeadSectionsAreNotStored)
{
    auto sail = DatedSail();
    // The six default sections stand at 0, 0.2, 0.4, 0.6, 0.8 and 1. Section 1 (generated clew)
    // and section 4 (generated head) are left out; section 2 stays because its clew flag is also a
    // user's. That leaves 0, 0.4, 0.6 and 1.
    auto& sections = sail->GetSections();
    sections[1]->SetClewSection(true);
    sections[2]->SetClewSection(true);
    sections[2]->SetUserClewSection(true);
    sections[4]->SetHeadSection(true);
    sections[5]->SetUserHeadSection(true); // a user head flag without the head flag is no head section
    auto read = Read(Store(*sail));
    ASSERT_EQ(read->GetNumSections(), 4);
    EXPECT_EQ(read->GetSections()[1]->GetPosition(), 0.4);
    EXPECT_EQ(read->GetSections()[2]->GetPosition(), 0.6);
    EXPECT_EQ(read->GetSections()[3]->GetPosition(), 1.0);
}

// The record always holds ten materials, three bars and ten ids (the layout test
// reads them); surplus entries of another writer are read and dropped, and the fields
// after them still line up.
TEST(CBasicSailArchiveTest, SurplusMaterialsBarsAndIdsAreReadAndDropped)
{
    OldSail x;
    // Twelve materials, five bars and twelve ids are written. The checks take the last slot the
    // sail has and then fields beyond the tables: reading only ten materials without consuming the
    // other two would ruin the stripe width and the luff hollow.
    x.extraSlots = 2;
    auto read = Read(OldRecord(kSchema, x));
    EXPECT_EQ(read->GetMaterialName(9), CString("M9"));
    EXPECT_EQ(read->GetMaterialID(9), 109);
    CString name;
    double value = 0.0;
    read->GetCustomMeasureBarData(2, name, value);
    EXPECT_EQ(value, 3.0);
    EXPECT_EQ(read->GetDraftStripeWidth(), 3000);
    EXPECT_EQ(read->GetLuffType(), 2);
    EXPECT_EQ(read->GetLuffHollow(), std::vector<double>({0.03}));
}

TEST(CBasicSailArchiveTest, ReefsAreOrderedAndPatchesCleanedBeforeTheRollerReefingFieldIsRead)
{
    OldSail x;
    // Two heads, one first and one last, show which duplicate goes. The reef luff patch must
    // survive, which needs the reefs to be known by the time the list is cleaned.
    x.patches = {PatchLocation::Head, PatchLocation::ReefLuff, PatchLocation::Clew, PatchLocation::Head};
    auto read = Read(OldRecord(kSchema, x));
    // The sort used the flag the sail had (off): by luff position, not by foot.
    EXPECT_TRUE(read->GetUseRollerReefing());
    ASSERT_EQ(read->GetReefingPoints().size(), 2u);
    EXPECT_EQ(read->GetReefingPoints()[0]->GetLuffPos(), 20.0);
    // The duplicate head nearest the end survives; the others keep their order.
    ASSERT_EQ(read->GetNumPatches(), 3);
    EXPECT_EQ(read->GetPatch(0)->GetLocation(), PatchLocation::ReefLuff);
    EXPECT_EQ(read->GetPatch(1)->GetLocation(), PatchLocation::Clew);
    EXPECT_EQ(read->GetPatch(2)->GetLocation(), PatchLocation::Head);
}

TEST(CBasicSailArchiveTest, PatchesOfReefsTheSailDoesNotHaveAreDropped)
{
    CBasicSail sail;
    // One reef, so reef number 0 exists and number 1 does not. A new sail already has three
    // patches, so five become four, and reef0 moves to the end at index 3.
    sail.GetReefingPoints().push_back(new CSailReefPoint);
    auto* reef0 = new CSailPatch(&sail, PatchLocation::ReefLeech);
    auto* reef1 = new CSailPatch(&sail, PatchLocation::ReefLeech);
    reef1->SetReefNum(1);
    sail.GetPatchList().push_back(reef0);
    sail.GetPatchList().push_back(reef1);
    sail.CleanPatchList();
    ASSERT_EQ(sail.GetNumPatches(), 4);
    EXPECT_EQ(sail.GetPatch(0)->GetLocation(), PatchLocation::Head);
    EXPECT_EQ(sail.GetPatch(3), reef0);
}

// ---- Older schemas.

TEST(CBasicSailArchiveTest, SchemasUpToSixHoldMetresInTheOlderLayout)
{
    // Runs through each schema of the metre layout, as single fields appear within it: leech style
    // at 3, sheeting angle at 4, hollow at 5 and luff curve at 6. Below its schema each keeps the
    // construction default.
    for (UINT v = 1; v <= 6; ++v) {
        SCOPED_TRACE(v);
        OldSail x;
        x.type = CBasicSail::Spinnaker;
        auto read = Read(OldRecord(v, x));
        EXPECT_EQ(read->GetLuffLength(), 1000000);
        EXPECT_EQ(read->GetLeechLength(), 900000);
        EXPECT_EQ(read->GetFootSerial(), 400000);
        EXPECT_EQ(read->GetHeadBoardWidth(), 15000);
        EXPECT_EQ(read->GetHeadBoardHeight(), 16000);
        EXPECT_EQ(read->GetNumSections(), 1);
        EXPECT_EQ(read->GetNumBattens(), 2u);
        EXPECT_EQ(read->GetSheetingAngle(), v >= 4 ? 7.5 : 0.0);
        EXPECT_EQ(read->GetLeechStyle(), v >= 3 ? 2 : 0);
        // A spinnaker's battens run from luff to foot: no leech segments.
        EXPECT_EQ(read->GetNumLeechSegments(), v >= 5 ? 0 : 1);
        // The luff curve is stretched over the luff read.
        CEditableCurve* luff = read->GetLuffCurveData();
        EXPECT_DOUBLE_EQ(luff->GetPoint(luff->GetNumPoints() - 1).x, 1000000.0);
        // Only schema 6 stores a luff curve, with three points; below it the five-point default is
        // stretched instead. The lateral curve is never in this layout, so it keeps five points.
        EXPECT_EQ(luff->GetNumPoints(), v >= 6 ? 3 : 5);
        EXPECT_EQ(read->GetLateralLuffCurveData()->GetNumPoints(), 5);
        EXPECT_FALSE(read->GetSailglanceExport());
    }
}

// A record that ends where its schema says: reading one field too many would run off
// its end and raise the archive exception.
TEST(CBasicSailArchiveTest, EachOlderSchemaEndsWhereItsLayoutEnds)
{
    // Most of these schemas stand at a gate or just before one, such as 7, 8 and 9 or 12 and 13,
    // where a wrong comparison in the reader would be off by one. The rest spread over the layout.
    for (UINT v : {7u, 8u, 9u, 12u, 13u, 15u, 16u, 19u, 22u, 23u, 27u, 30u, 36u, 46u, 53u, 59u, 62u, 66u, 71u, 72u, 76u,
                   77u, 78u}) {
        SCOPED_TRACE(v);
        std::unique_ptr<CBasicSail> read;
        ASSERT_NO_THROW(read = Read(OldRecord(v)));
        // Patches from schema 8, details from 9, quick data and materials from 16.
        EXPECT_EQ(read->GetNumPatches(), v >= 8 ? 2 : 3);
        EXPECT_EQ(read->GetReefingPoints().size(), v >= 9 ? 2u : 0u);
        // Colours exist from schema 22 but names only from 31, so schemas in between must leave
        // the default name in place.
        EXPECT_EQ(read->GetMaterialName(0), CString(v >= 31 ? "M0" : "Material 1"));
    }
}

TEST(CBasicSailArchiveTest, SchemaTwelveKeepsTheGaffDefaultsAndHasNoHeadboardAngle)
{
    auto read = Read(OldRecord(12));
    EXPECT_EQ(read->GetGaffLength(), 120000);
    EXPECT_EQ(read->GetGaffDiagonal(), 1200000);
    EXPECT_EQ(read->GetGaffTwist(), 0.0);
    // A new sail has an angle of 90, but a record older than schema 24 gives 0: missing here means
    // a fixed fill-in, not the construction default.
    EXPECT_EQ(read->GetHeadBoardAngle(), 0.0);
    EXPECT_EQ(read->GetLeechHollow(), std::vector<double>({0.01, 0.02, 0.03}));
}

TEST(CBasicSailArchiveTest, SchemaNineFillsOneSegmentMoreThanBattensWithItsOneHollowValue)
{
    auto read = Read(OldRecord(9));
    // Two battens cut the leech into three segments, so the one stored value 0.07 is repeated
    // three times. The foot curve is not stored before schema 15 and stays the default one.
    EXPECT_EQ(read->GetNumLeechSegments(), 3);
    EXPECT_EQ(read->GetLeechHollow(), std::vector<double>(3, 0.07));
    EXPECT_TRUE(read->HasCunningham());
    EXPECT_EQ(read->GetFootCurveData()->GetNumPoints(), 5);
}

TEST(CBasicSailArchiveTest, GenoaTackHeightBeforeSchemaThirtyFiveIsNotSet)
{
    OldSail genoa;
    genoa.type = CBasicSail::Genoa;
    // The record does hold 2500 at schemas 30 and 34; for a genoa the reader discards it and sets
    // -1. The main at schema 30 shows that the conversion depends on the sail type as well as the
    // schema.
    EXPECT_EQ(Read(OldRecord(30, genoa))->GetTackHeight(), -1.0);
    EXPECT_EQ(Read(OldRecord(34, genoa))->GetTackHeight(), -1.0);
    EXPECT_EQ(Read(OldRecord(35, genoa))->GetTackHeight(), 2500.0);
    EXPECT_EQ(Read(OldRecord(30))->GetTackHeight(), 2500.0);
    // Every genoa read has a diagonal without the headboard.
    EXPECT_FALSE(Read(OldRecord(35, genoa))->GetDiagIncHeadBoard());
    EXPECT_TRUE(Read(OldRecord(35))->GetDiagIncHeadBoard());
}

TEST(CBasicSailArchiveTest, SpinnakerLeechPerpendicularFillsByVersion)
{
    // Schema 19 is tested with both its neighbours because it alone of the three reads true.
    EXPECT_TRUE(Read(OldRecord(19))->GetSpinLeechPerp());
    EXPECT_FALSE(Read(OldRecord(18))->GetSpinLeechPerp());
    EXPECT_FALSE(Read(OldRecord(20))->GetSpinLeechPerp());
}

TEST(CBasicSailArchiveTest, VersionEightHasPatchesButNoReefsAndSevenNeither)
{
    auto eight = Read(OldRecord(8));
    EXPECT_EQ(eight->GetNumPatches(), 2);
    EXPECT_TRUE(eight->GetReefingPoints().empty());
    auto seven = Read(OldRecord(7));
    EXPECT_EQ(seven->GetNumPatches(), 3);
    EXPECT_EQ(seven->GetPatch(0)->GetLocation(), PatchLocation::Head);
}

TEST(CBasicSailArchiveTest, FinishedHeadboardWidthBeforeSchemaFiftyThreeIsTheHeadboardWidth)
{
    // At schema 52 the width is copied from the stored headboard width of 15000; at 53 the
    // record's own 14000 must win over that copy.
    EXPECT_EQ(Read(OldRecord(52))->GetFinishedHeadBoardWidth(), 15000);
    EXPECT_EQ(Read(OldRecord(53))->GetFinishedHeadBoardWidth(), 14000);
}

TEST(CBasicSailArchiveTest, GaffTopsailLengthsOfSchemaSixtyFiveTakeTheirLaterMeaning)
{
    OldSail topsail;
    topsail.type = CBasicSail::GaffTopsail;
    topsail.finished[1] = 400000; // foot
    topsail.finished[2] = 300000; // leech
    // Schemas 59 and 65 lie below the change and 66 at it. Below it the stored finished foot of
    // 400000 becomes the leech, the stored finished leech of 300000 becomes the headboard width,
    // and the foot is set to 500.
    for (UINT v : {59u, 65u}) {
        SCOPED_TRACE(v);
        auto read = Read(OldRecord(v, topsail));
        EXPECT_EQ(read->GetFootSerial(), 500);
        EXPECT_EQ(read->GetFinihsedLeech(), 400000);
        EXPECT_EQ(read->GetLeechLength(), 400000);
        EXPECT_EQ(read->GetFinishedHeadBoardWidth(), 300000);
        EXPECT_EQ(read->GetHeadBoardWidth(), 300000);
        EXPECT_TRUE(read->GetClewPosByLeech());
        EXPECT_TRUE(read->GetHeadParallelSection());
    }
    auto read = Read(OldRecord(66, topsail));
    EXPECT_EQ(read->GetFootSerial(), 400000);
    EXPECT_EQ(read->GetFinihsedLeech(), 300000);
    EXPECT_EQ(read->GetHeadBoardWidth(), 15000);
}

TEST(CBasicSailArchiveTest, SchemasFiftyNineAndSeventyTwoEndAfterTheirStrayField)
{
    // The stray value stands where the quick roach and what follows would be.
    auto fiftyNine = Read(OldRecord(59));
    EXPECT_EQ(fiftyNine->GetQuickRoachValue(), 0);
    EXPECT_EQ(fiftyNine->GetDraftStripeWidth(), 2000);
    EXPECT_EQ(fiftyNine->GetOldRigMount(), 2);
    // Schema 72 has a real quick roach of 77, but its stray true must not reach the switch that
    // schema 74 introduced; the record at 74 shows the same byte value being accepted.
    auto seventyTwo = Read(OldRecord(72));
    EXPECT_EQ(seventyTwo->GetQuickRoachValue(), 77);
    EXPECT_FALSE(seventyTwo->GetDetailPatchesUseAbs());
    EXPECT_EQ(seventyTwo->GetLuffType(), 1);
    auto seventyFour = Read(OldRecord(74));
    EXPECT_TRUE(seventyFour->GetDetailPatchesUseAbs());
}

TEST(CBasicSailArchiveTest, WindowLinkGroupsGainTheirFieldsByVersion)
{
    struct Case {
        UINT v;
        int material;
        bool ply;
    };
    // Below 71 the material reads 0 and below 76 the ply switch reads false. The window list is
    // checked in each case because it stands behind both and would be the first to shift.
    for (const Case& c : {Case{30, 0, false}, Case{71, 4, false}, Case{76, 4, true}}) {
        SCOPED_TRACE(c.v);
        auto read = Read(OldRecord(c.v));
        ASSERT_EQ(read->GetWindowLinks().size(), 1u);
        EXPECT_EQ(read->GetWindowLinks()[0].m_material, c.material);
        EXPECT_EQ(read->GetWindowLinks()[0].m_ply, c.ply);
        EXPECT_EQ(read->GetWindowLinks()[0].m_windows, std::vector<int>({0, 1}));
    }
}

TEST(CBasicSailArchiveTest, QuickSectionDataInterleavesItsTwoArrays)
{
    // The hand-built record holds the pairs (1, 10), (2, 11), (3, 12), (4, 13).
    const std::vector<BYTE> again = Store(*Read(OldRecord(kSchema)));
    WrittenBytes pairs;
    for (int i = 0; i < 4; ++i)
        pairs.Put<double>(1.0 + i).Put<double>(10.0 + i);
    pairs.Put<double>(11.0).Put<int>(6);
    EXPECT_NE(std::search(again.begin(), again.end(), pairs.b.begin(), pairs.b.end()), again.end());
}

TEST(CBasicSailArchiveTest, RigMountOfRecordsBeforeSchemaSixtyNineIsKeptAsTheOldIndex)
{
    // From schema 69 the stored index is a rig mount and can be used at once. An older one is
    // parked apart, since it can be applied only when the rig is known; -1 means nothing is
    // parked.
    EXPECT_EQ(Read(OldRecord(kSchema))->GetRigMount(), 2);
    EXPECT_EQ(Read(OldRecord(kSchema))->GetOldRigMount(), -1);
    EXPECT_EQ(Read(OldRecord(68))->GetOldRigMount(), 2);
}

// ---- Damaged records.

TEST(CBasicSailArchiveTest, ImpossibleCountsRaiseTheArchiveExceptionBeforeAnyAllocation)
{
    // The leech hollow values and the custom measurement list, which is sized to its
    // count, with a negative count and with one the bytes left cannot hold.
    for (int count : {-1, 0x7FFFFFFF}) {
        SCOPED_TRACE(count);
        OldSail hollow;
        hollow.hollowSegments = count;
        OldSail custom;
        custom.customCount = count;
        for (const OldSail& x : {hollow, custom}) {
            CBasicSail sail;
            EXPECT_THROW(Load(sail, OldRecord(kSchema, x)), CArchiveException);
            EXPECT_TRUE(sail.GetMeasure().GetCustomMeasList().empty());
        }
    }
}

// The sections read next build their shapes from the sail's lengths, so a length beyond
// any sail (1 km) is refused before them, in the older layout in metres too.
TEST(CBasicSailArchiveTest, LengthsBeyondAnySailAreRefused)
{
    struct Case {
        UINT schema;
        // A pointer to member, so each row can name the one length it changes in an otherwise
        // usual record.
        int OldSail::*length;
        int value;
        bool reads;
    };
    // The limit itself, 100000000 units or 1 km, still reads and one unit more does not. INT_MIN
    // and INT_MAX guard the ends of the range. In the metre layout 2000000000 is stored as
    // 20000.0, so the check must hold after the conversion too.
    const Case cases[] = {
        {kSchema, &OldSail::luff, 100000000, true},
        {kSchema, &OldSail::foot, 100000001, false},
        {kSchema, &OldSail::leech, INT_MIN, false},
        {kSchema, &OldSail::diagonal, INT_MAX, false},
        {6, &OldSail::luff, 2000000000, false},
        {6, &OldSail::foot, 400000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.schema << " " << c.value);
        OldSail x;
        x.type = CBasicSail::Spinnaker;
        x.*c.length = c.value;
        CBasicSail sail;
        if (c.reads) {
            EXPECT_NO_THROW(Load(sail, OldRecord(c.schema, x)));
            continue;
        }
        // Caught by hand, because the cause matters: a record that merely ran out of bytes raises
        // the same exception class, and only badIndex shows that the length itself was refused.
        try {
            Load(sail, OldRecord(c.schema, x));
            ADD_FAILURE() << "read";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        }
    }
}

TEST(CBasicSailArchiveTest, TruncatedRecordRaisesTheArchiveExceptionAtEveryLength)
{
    const std::vector<BYTE> whole = Store(*DatedSail());
    // From an empty record upwards in steps of 97. The odd step shares no factor with field widths
    // of 4 or 8, so the cuts fall between fields as well as inside them.
    for (size_t length = 0; length < whole.size(); length += 97) {
        std::vector<BYTE> cut(whole.begin(), whole.begin() + static_cast<long>(length));
        CBasicSail sail;
        EXPECT_THROW(Load(sail, cut), CArchiveException) << length;
    }
}

// ---- The two parts that store on their own.

TEST(CBasicSailArchiveTest, PanelMaterialTableStoresTenEntriesAndDropsASurplus)
{
    auto sail = DatedSail();
    sail->SetMaterialName(3, "Dacron");
    sail->SetMaterialColour(colourRef(static_cast<unsigned char>(10), 20, 30), 3);
    // The sum in the check below is 185: 8 for two integers, 70 for ten colours of three bytes and
    // a float, then names with one length byte each. Eight default names take 11, "Dacron" 7 and
    // "Material 10" 12.
    const std::vector<BYTE> stored =
        StoreWith([&](CArchive& ar) { sail->SerializePanelMaterials(ar); });
    // Version and count, ten colours, then the names ("Material 10" the longest).
    EXPECT_EQ(stored.size(), 8u + 10u * 7u + 8u * 11u + 7u + 12u);
    CBasicSail read;
    CMemFile mem(stored.data(), static_cast<UINT>(stored.size()));
    {
        CArchive ar(&mem, CArchive::load);
        read.SerializePanelMaterials(ar);
    }
    EXPECT_EQ(read.GetMaterialName(3), CString("Dacron"));
    EXPECT_EQ(read.GetMaterialColour(3).GetGreenb(), 20);

    // Here all colours come first and then all names, unlike the sail's own record, where each
    // name follows its colour. Both loops must run over all twelve entries, or the names would be
    // read out of colour bytes.
    const std::vector<BYTE> twelve = StoreWith([](CArchive& ar) {
        ar << 1 << 12;
        for (int i = 0; i < 12; ++i)
            ar << static_cast<BYTE>(i) << static_cast<BYTE>(i) << static_cast<BYTE>(i) << 1.0f;
        for (int i = 0; i < 12; ++i)
            ar << CString("N");
    });
    CMemFile mem12(twelve.data(), static_cast<UINT>(twelve.size()));
    CArchive ar(&mem12, CArchive::load);
    EXPECT_NO_THROW(read.SerializePanelMaterials(ar));
    EXPECT_EQ(read.GetMaterialColour(9).GetRedb(), 9);
}

TEST(CBasicSailArchiveTest, DetailsReadByVersionAndEmptyThePictureListsAlways)
{
    auto sail = DatedSail();
    FillSail(*sail, CBasicSail::Main);
    sail->GetVectorImages().push_back(new CSailImageVector);
    sail->GetGaffSlides().SetNumber(5);
    const std::vector<BYTE> stored = StoreWith([&](CArchive& ar) { sail->SerializeDetails(ar, 4, false); });
    for (int version = 1; version <= 4; ++version) {
        SCOPED_TRACE(version);
        CBasicSail read;
        // A picture already in the list before reading shows that the list is emptied: at version
        // 1, which stores no pictures, none may be left.
        read.GetImages().push_back(new CSailImage);
        // Version 4 uses the bytes the class wrote itself; the older versions are built by hand,
        // with the picture list from version 2 and one more list, empty here, from version 3. The
        // two slide records always close the older layout.
        const std::vector<BYTE> bytes = version >= 4 ? stored : StoreWith([&](CArchive& ar) {
            // An older details record: without the lists its version leaves out.
            ar << true << 0.2 << 0 << 0 << 0 << 0;
            if (version > 1) {
                ar << 1;
                CSailImage().Serialize(ar, nullptr, false);
            }
            if (version > 2)
                ar << 0;
            CSailSlide().Serialize(ar);
            CSailSlide().Serialize(ar);
        });
        CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&mem, CArchive::load);
        read.SerializeDetails(ar, version, true);
        // Version 4 gives two entries, the picture and the artwork from FillSail. The separate
        // vector list and the gaff slides exist only from version 4, so older records leave them
        // empty.
        EXPECT_EQ(read.GetImages().size(), version > 1 ? (version >= 4 ? 2u : 1u) : 0u);
        EXPECT_EQ(read.GetVectorImages().size(), version >= 4 ? 1u : 0u);
        EXPECT_EQ(read.GetGaffSlides().GetNumber(), version >= 4 ? 5 : 0);
    }
}

// ---- Held details and the old forestay index.

TEST(CBasicSailArchiveTest, DetailListsStartEmptyAndTheSelectionIsNone)
{
    CBasicSail sail;
    EXPECT_TRUE(sail.GetReefingPoints().empty());
    EXPECT_TRUE(sail.GetTrimLines().empty());
    EXPECT_FALSE(sail.Is3DMDesign());
    EXPECT_EQ(sail.GetLuffSlides().GetLocation(), CSailSlide::Luff);
    EXPECT_EQ(sail.GetFootSlides().GetLocation(), CSailSlide::Foot);
    EXPECT_EQ(sail.GetGaffSlides().GetLocation(), CSailSlide::Gaff);
    EXPECT_EQ(sail.GetSelInfo().kind, 0);
    EXPECT_EQ(sail.GetSelInfo().index, -1);
    EXPECT_EQ(sail.GetSelInfo().subIndex, -1);
    ReefSlideData& data = sail.GetReefSlideData();
    // Two calls must give the same object, so that a reference a caller holds stays the sail's own
    // data.
    EXPECT_EQ(&sail.GetReefSlideData(), &data);
    EXPECT_EQ(sail.GetMeasure().GetSail(), &sail);
}

TEST(CBasicSailArchiveTest, OldForestayIndexMountsAGenoaOnlyWhenTheRigHasThatForestay)
{
    CRigData rig;
    CHullData hull;
    rig.AddForestay();
    OldSail genoa;
    genoa.type = CBasicSail::Genoa;
    // The record's rig mount is 2; the rig has forestay 0 only (mount 1).
    auto read = Read(OldRecord(68, genoa));
    read->SetRigData(&rig);
    // Set to 0 first so that an unwanted change of mount would show. The parked index 2 has no
    // forestay to match, so the mount stays 0, yet the index is cleared and will not be tried
    // again.
    read->SetRigMount(0);
    read->CheckRigMountIndexOldVersion();
    EXPECT_EQ(read->GetRigMount(), 0);
    EXPECT_EQ(read->GetOldRigMount(), -1);

    // A main is left alone: its parked index remains after the call.
    auto main = Read(OldRecord(68));
    main->CheckRigMountIndexOldVersion();
    EXPECT_EQ(main->GetOldRigMount(), 2);

    CBasicSail onRig(rig, hull);
    onRig.SetSailType(CBasicSail::Genoa);
    Load(onRig, OldRecord(68, genoa));
    // 5 is a value the conversion must overwrite. The second forestay makes mount 2 exist, so now
    // the parked index is applied and then cleared.
    onRig.SetRigMount(5);
    rig.AddForestay();
    onRig.CheckRigMountIndexOldVersion();
    EXPECT_EQ(onRig.GetRigMount(), 2);
    EXPECT_EQ(onRig.GetOldRigMount(), -1);
}
} // namespace

// A record read into a sail whose surface is already built takes the place of what
// was built: the next query builds the surface of the lengths just read.
TEST(CBasicSailArchiveTest, ARecordReadIntoABuiltSailMarksItForRebuilding)
{
    auto boat = referencedesigns::MakeBoat();
    auto sail = boat.Sail(referencedesigns::SailKind::Main);
    // Stored before the luff is shortened, so the record holds the longer sail while the built
    // surface will belong to the shorter one.
    const std::vector<BYTE> stored = Store(*sail);
    const int luff = sail->GetSurfaceLuff();
    sail->SetLuffLength(sail->GetLuffLength() - 100000, false);
    const int shorter = sail->GetSurfaceLuff();
    // The built luff need not shrink by exactly the 100000 taken off the length, so the check asks
    // for more than 90000.
    ASSERT_LT(shorter, luff - 90000);
    // A precondition: the query above has built the surface, so the flag found set after loading
    // can come only from the load. The view flag is cleared by hand for the same reason.
    ASSERT_FALSE(sail->IsGeomDirty());
    sail->SetViewDirty(false);

    Load(*sail, stored);
    EXPECT_TRUE(sail->IsGeomDirty());
    EXPECT_TRUE(sail->IsViewDirty());
    // Compared exactly, since the same stored lengths must build the same luff; a surface left
    // over from before would still give the shorter one.
    EXPECT_EQ(sail->GetSurfaceLuff(), luff);
}
