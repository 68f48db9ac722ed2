// The fibre bundle's record: its bytes, the items each older schema holds, the paths
// stored on request, the head configuration merged into the library, and damaged
// counts refused before anything is allocated.
#include "fibres/CSailFiberBundle.h"

#include "fibres/library/CFiberHeadConfig.h"
#include "geometry/curves/CEditableCurve.h"
#include "platform/Archive.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"
#include "support/LittleEndianBytes.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace bundlerecord_test {

using testsupport::LittleEndianBytes;
using testsupport::TestMold;
using B = CSailFiberBundle;

// The bundle is taken by non-const reference because storing changes it: a bundle stored with
// writePaths set comes out with its paths built and GetDirty() false, which the round-trip test
// relies on.
std::vector<BYTE> StoreBundle(B& b, bool writePaths, bool writeAllPaths)
{
    return testsupport::StoreWith([&](CArchive& ar) { b.Serialize(ar, writePaths, writeAllPaths); });
}

// Both path flags are false here, yet paths that the record holds are still read: the record's own
// bytes decide that. The archive is declared after the file it reads from, so it is destroyed
// first. An exception from Serialize passes straight to the caller, as the damaged-record tests
// need.
void LoadBundle(B& b, const std::vector<BYTE>& bytes)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    b.Serialize(ar, false, false);
}

// Eight zero bytes per double, so Zeros(12) is 96 bytes: one cubic of four points with three
// coordinates each.
LittleEndianBytes Zeros(int doubles)
{
    LittleEndianBytes z;
    for (int i = 0; i < doubles; ++i)
        z.F64(0.0);
    return z;
}

LittleEndianBytes Colour(float r, float g, float b, float a)
{
    LittleEndianBytes c;
    c.Put(r).Put(g).Put(b).Put(a);
    return c;
}

// The four control points lie at thirds of a straight line with y at 0. Curve(0, 0, 1, 0.5) gives
// (0, 0, 0), (1/3, 0, 1/6), (2/3, 0, 1/3) and (1, 0, 0.5), so the halfway point is the mean of the
// two ends and easy to check.
LittleEndianBytes Curve(double x0, double z0, double x3, double z3)
{
    LittleEndianBytes c;
    c.F64(x0).F64(0).F64(z0);
    c.F64(x0 + (x3 - x0) / 3).F64(0).F64(z0 + (z3 - z0) / 3);
    c.F64(x0 + 2 * (x3 - x0) / 3).F64(0).F64(z0 + 2 * (z3 - z0) / 3);
    c.F64(x3).F64(0).F64(z3);
    return c;
}

// A head configuration in the global library for the length of a test.
class LibraryHead {
public:
    // The id is read only after Add, so it is the one the library files the configuration under.
    // Tests pass it to SetHeadConfig, and the destructor uses it to take the entry out again.
    LibraryHead(const char* name, int strings)
    {
        auto* h = new CFiberHeadConfig;
        h->SetName(name);
        h->SetNumStrings(strings);
        GetGlobalSettings()->GetFiberHeadConfigLib().Add(h);
        id = h->GetId();
    }
    ~LibraryHead() { GetGlobalSettings()->GetFiberHeadConfigLib().erase(id); }
    // A copy would erase the same id a second time, perhaps when another configuration already
    // holds it.
    LibraryHead(const LibraryHead&) = delete;
    LibraryHead& operator=(const LibraryHead&) = delete;
    int id = 0;
};

// The configuration lives on the stack and is not added to the library, so a bundle that loads
// this record has to bring it in itself. The materials list gets one entry per string.
std::vector<BYTE> HeadRecord(const char* name, int strings)
{
    CFiberHeadConfig h;
    h.SetName(name);
    h.SetNumStrings(strings);
    h.SetMaterials(std::vector<int>(static_cast<size_t>(strings), 4321));
    return testsupport::Store(h);
}

// Outline points are stored as fractions of these: x of the foot and z of the luff. A model point
// at x = 300000 and z = 500000 becomes 0.3 and 0.25.
constexpr double kFoot = 1000000.0;
constexpr double kLuff = 2000000.0;


// The record is compared twice: with bytes assembled item by item, which show where a difference
// lies, and with a stored file, which still catches a change made to the writer and the byte
// helper together. The default bundle has head configuration id 0, so no configuration byte
// follows the link indices.
TEST(CSailFiberBundleArchiveTest, DefaultRecordMatchesTheGoldenBytes)
{
    B bundle;
    LittleEndianBytes expected;
    expected.NewClass("CSailFiberBundle", 16).I32(0).I32(0).I32(0).I32(0);
    expected.U8(0).U8(0).I32(-1).I32(-1).Append(Zeros(12)).Append(Zeros(24)).I32(0).Append(Zeros(12));
    expected.F64(1.0).F64(1.0).I32(4).I32(1).Str("").I32(0).I32(0).F64(0.0).F64(0.5).I32(0).I32(0);
    expected.U8(0).U8(0).I32(0).U8(0).F64(1.0).U8(0).Append(Colour(0, 0, 0, 1));
    const std::vector<BYTE> bytes = StoreBundle(bundle, false, false);
    EXPECT_EQ(bytes, expected.b);
    EXPECT_EQ(bytes, testsupport::Golden("fibres/CSailFiberBundle_default.bin"));

    // Without stored paths the loaded bundle still has to build them, also when it
    // had built paths of its own before.
    TestMold mold(kFoot, kLuff, 200000.0);
    // The bundle starts with two guide chains and built paths, so the checks after loading fail if
    // Serialize leaves any of that old state in place.
    B read(B::tack, B::head, 0, 0, &mold, false);
    read.AddEdgePoint();
    read.rebuild();
    ASSERT_FALSE(read.GetDirty());
    LoadBundle(read, bytes);
    EXPECT_TRUE(read.GetDirty());
    EXPECT_EQ(read.GetPathCount(0), 0);
    EXPECT_TRUE(read.GetEdgePoints().empty());
    EXPECT_FALSE(read.IsMultiSeg());
}

// Each setter uses a value that differs from the default record, so an item skipped or read out of
// order shows up in the getters. Storing the loaded bundle again then compares the items that have
// no check of their own.
TEST(CSailFiberBundleArchiveTest, PathsAndStringPathsRoundTrip)
{
    TestMold mold(kFoot, kLuff, 200000.0, 5000.0);
    LibraryHead head("BundleRecHeadTwo", 2);
    B bundle(B::tack, B::head, 0, 0, &mold, false);
    bundle.SetHeadConfig(head.id);
    bundle.SetName("Tack fan");
    bundle.SetGroupCol(colourRef(0.5f, 0.25f, 1.0f));
    bundle.SetInterpolateWeighting(1.5);
    bundle.AddEdgePoint();
    const std::vector<BYTE> bytes = StoreBundle(bundle, true, true);
    // Storing with paths has to build them first. These asserts make sure there is something to
    // compare, since the loops below would pass on empty paths.
    ASSERT_FALSE(bundle.GetDirty());
    ASSERT_GT(bundle.GetPathCount(2), 1);
    ASSERT_NE(bundle.GetStringPath(2, 1), nullptr);

    B read;
    read.SetMold(&mold);
    LoadBundle(read, bytes);
    EXPECT_FALSE(read.GetDirty());
    EXPECT_FALSE(read.GetAllPathsDirty());
    EXPECT_EQ(read.GetHeadConfig(), head.id);
    EXPECT_EQ(read.GetNumStrings(), 2);
    EXPECT_EQ(read.GetName(), CString("Tack fan"));
    EXPECT_TRUE(read.IsMultiSeg());
    EXPECT_EQ(read.GetEdgePoints().size(), 2u);
    EXPECT_DOUBLE_EQ(read.GetInterpolateWeighting(), 1.5);
    EXPECT_FLOAT_EQ(read.GetGroupCol().b, 1.0f);
    // The bundle holds its inner paths plus the two outer ones, so the index runs to GetNumPaths()
    // + 1.
    for (int i = 0; i < bundle.GetNumPaths() + 2; ++i) {
        ASSERT_EQ(read.GetPathCount(i), bundle.GetPathCount(i)) << i;
        for (int k = 0; k < bundle.GetPathCount(i); ++k) {
            EXPECT_EQ(read.GetPath(i)[k], bundle.GetPath(i)[k]);
            EXPECT_EQ(read.GetPathFlags(i)[k], bundle.GetPathFlags(i)[k]);
        }
    }
    ASSERT_NE(read.GetStringPath(2, 1), nullptr);
    EXPECT_EQ(read.GetStringPath(2, 1)[1], bundle.GetStringPath(2, 1)[1]);
    // Stored again, the record is the same.
    EXPECT_EQ(StoreBundle(read, true, true), bytes);
}

// The configuration exists but has no strings, so no paths are written even though both flags ask
// for them. The weighting, straight outline flag and colour come after the place of the paths.
// Their unusual values would come back wrong if writer and reader disagreed about what was left
// out.
TEST(CSailFiberBundleArchiveTest, ZeroStringConfigurationStoresNoPathsAndReadsOnCleanly)
{
    TestMold mold(kFoot, kLuff, 200000.0);
    LibraryHead head("BundleRecHeadNone", 0);
    B bundle(B::luff, B::leech, 0, 0, &mold, false);
    bundle.SetHeadConfig(head.id);
    bundle.SetInterpolateWeighting(-3.0);
    bundle.SetStraightOutline(true);
    bundle.SetGroupCol(colourRef(0.0f, 1.0f, 0.0f));
    const std::vector<BYTE> bytes = StoreBundle(bundle, true, true);

    B read;
    read.SetMold(&mold);
    LoadBundle(read, bytes);
    EXPECT_DOUBLE_EQ(read.GetInterpolateWeighting(), -3.0);
    EXPECT_TRUE(read.GetStraightOutline());
    EXPECT_FLOAT_EQ(read.GetGroupCol().g, 1.0f);
    EXPECT_TRUE(read.GetDirty());
    EXPECT_EQ(StoreBundle(read, true, true), bytes);
}

TEST(CSailFiberBundleArchiveTest, MissingConfigurationStoresItsAbsenceAndNoPaths)
{
    TestMold mold(kFoot, kLuff, 200000.0);
    B bundle(B::luff, B::leech, 0, 0, &mold, false);
    bundle.SetHeadConfig(987654);
    B plain(B::luff, B::leech, 0, 0, &mold, false);
    const std::vector<BYTE> missing = StoreBundle(bundle, true, true);
    const std::vector<BYTE> none = StoreBundle(plain, true, true);
    // The record without a configuration lacks the item's byte; the missing one holds
    // a 0 there and no paths follow either.
    EXPECT_EQ(missing.size(), none.size() + 1);
    B read;
    read.SetMold(&mold);
    LoadBundle(read, missing);
    // The id is kept although nothing in the library answers to it, so the bundle's reference is
    // not lost by loading and storing.
    EXPECT_EQ(read.GetHeadConfig(), 987654);
    EXPECT_TRUE(read.GetDirty());
}

TEST(CSailFiberBundleArchiveTest, LoadingMergesTheConfigurationIntoTheLibrary)
{
    LibraryTemplate<CFiberHeadConfig>& lib = GetGlobalSettings()->GetFiberHeadConfigLib();
    // The record of a bundle whose configuration was in the library when it was
    // stored, under the id that configuration had then.
    auto store = [](const char* name) {
        // The configuration leaves the library when the lambda returns, after the bytes have been
        // made. The record therefore carries a configuration that the library no longer has, under
        // an id that is free again.
        LibraryHead temp(name, 3);
        B bundle;
        bundle.SetHeadConfig(temp.id);
        return StoreBundle(bundle, false, false);
    };

    // Same id and name: the bundle keeps the id and nothing is added.
    {
        LibraryHead same("BundleRecSame", 3);
        B bundle;
        bundle.SetHeadConfig(same.id);
        const std::vector<BYTE> bytes = StoreBundle(bundle, false, false);
        // Counted while the configuration is already in the library, so an equal count afterwards
        // means that loading found it and did not add a second one.
        const int before = lib.GetCount();
        B read;
        LoadBundle(read, bytes);
        EXPECT_EQ(read.GetHeadConfig(), same.id);
        EXPECT_EQ(lib.GetCount(), before);
        EXPECT_EQ(read.GetNumStrings(), 3);
    }

    // The id is taken by another name and the name is not in the library: added
    // under the next free id.
    const std::vector<BYTE> bytes = store("BundleRecAz");
    ASSERT_EQ(lib.FindByName("BundleRecAz"), nullptr);
    {
        // This entry has to land on the id held in the record, or the clash under test does not
        // arise. The names are chosen for that: A and z add up to 65 + 122 = 187, B and y to 66 +
        // 121 = 187.
        auto* other = new CFiberHeadConfig;
        other->SetName("BundleRecBy"); // same character sum as "BundleRecAz"
        lib.Add(other);
        const int taken = other->GetId();
        B read;
        LoadBundle(read, bytes);
        const CFiberHeadConfig* added = lib.FindByName("BundleRecAz");
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(read.GetHeadConfig(), added->GetId());
        EXPECT_NE(added->GetId(), taken);
        EXPECT_EQ(read.GetNumStrings(), 3);

        // Read again: the id is still another name's, and the name is now found.
        B again;
        LoadBundle(again, bytes);
        EXPECT_EQ(again.GetHeadConfig(), added->GetId());
        // Both entries were added outside LibraryHead, so they are taken out by hand to leave the
        // library as later tests expect it. The pointer added must not be used after this.
        lib.erase(added->GetId());
        lib.erase(taken);
    }
}

// The flag is worked out from the chains on loading. Three chains set it, and so does a second
// segment in the last of two chains. A second segment in the first chain alone, as in {2, 1}, does
// not.
TEST(CSailFiberBundleArchiveTest, EdgePointChainsSetMultiSegmentOnlyBeyondTwoSingleOutlines)
{
    B bundle;
    struct Case {
        std::vector<int> segments;
        bool multi;
    };
    for (const Case& c : {Case{{1, 1}, false}, Case{{1, 1, 1}, true}, Case{{1, 2}, true}, Case{{2, 1}, false}}) {
        bundle.GetEdgePoints().clear();
        for (int m : c.segments) {
            bundle.GetEdgePoints().emplace_back();
            for (int j = 0; j < m; ++j)
                bundle.GetEdgePoints().back().push_back(new BezierCurveD);
        }
        const std::vector<BYTE> bytes = StoreBundle(bundle, false, false);
        B read;
        LoadBundle(read, bytes);
        EXPECT_EQ(read.IsMultiSeg(), c.multi) << c.segments.size();
        EXPECT_EQ(read.GetEdgePoints().size(), c.segments.size());
        // The test made these curves with new and deletes them itself. Until the next clear() the
        // chains hold dangling pointers, so nothing may store or walk them in between.
        for (auto& chain : bundle.GetEdgePoints())
            for (BezierCurveD* s : chain)
                delete s;
    }
    // Drops the pointers freed in the last round before the bundle is destroyed.
    bundle.GetEdgePoints().clear();
}

// The items up to the spacing law of a hand-written record of schema V.
LittleEndianBytes Head(int V)
{
    // Source and destination locations come in pairs of equal values, 2 for tack and 4 for head.
    // The leech byte exists only above schema 4, and the reef 2 and batten 3 only above schema 8.
    LittleEndianBytes r;
    r.NewClass("CSailFiberBundle", V).I32(2).I32(2).I32(4).I32(4);
    if (V > 4)
        r.U8(1);
    if (V > 8)
        r.U8(0).I32(2).I32(3);
    // Two points, each followed by three zeros, twice over: 12 doubles or 96 bytes, the same room
    // as the twelve zeros in the default record.
    r.F64(0.1).F64(0).F64(0.2).Append(Zeros(3)).F64(0.9).F64(0).F64(1.0).Append(Zeros(3));
    return r;
}
TEST(CSailFiberBundleArchiveTest, SchemaTwoCurvesAreIntegerModelCoordinates)
{
    TestMold mold(kFoot, kLuff, 200000.0);
    // The three curves are outline A, outline B and the distribution curve, with no chain count
    // between them. Point k of curve c is (100000k, 7, 500000c). Point 3 of outline B is thus
    // (300000, 7, 500000), which over foot and luff is 0.3 and 0.25, while y stays 7 unscaled. The
    // distribution curve starts at z = 1000000, which gives 0.5.
    LittleEndianBytes r = Head(2);
    for (int curve = 0; curve < 3; ++curve)
        for (int k = 0; k < 4; ++k)
            r.I32(100000 * k).I32(7).I32(500000 * curve);
    // This schema has one double before the path count, the spread. The weight has no item and
    // must come out as its default of 1.0.
    r.F64(2.0).I32(6).I32(3).Str("Old").I32(0).I32(5).F64(0.7).F64(0.4);
    B read;
    read.SetMold(&mold);
    LoadBundle(read, r.b);
    EXPECT_EQ(read.GetNumPaths(), 6);
    EXPECT_DOUBLE_EQ(read.GetSpread(), 2.0);
    EXPECT_DOUBLE_EQ(read.GetWeight(), 1.0);
    EXPECT_FALSE(read.IsLeechSpecial());
    EXPECT_EQ(read.GetName(), CString("Old"));
    EXPECT_EQ(read.GetGroupIndex(), 5);
    const BezierCurveD one = read.GetEdgeCurve(1);
    EXPECT_DOUBLE_EQ(one.GetControlPoint(3).x, 0.3);
    EXPECT_DOUBLE_EQ(one.GetControlPoint(3).y, 7.0);
    EXPECT_DOUBLE_EQ(one.GetControlPoint(3).z, 0.25);
    EXPECT_DOUBLE_EQ(read.GetDistCurve().GetControlPoint(0).z, 0.5);
    EXPECT_EQ(read.GetSrcLocation(0), B::tack);
    EXPECT_EQ(read.GetDstLocation(1), B::head);
}

TEST(CSailFiberBundleArchiveTest, SchemasFiveAndNineReadTheirItems)
{
    // From this schema on the curves are doubles in fractions of the mold, so the bundle loads
    // without one. Outline A runs from (0, 0) to (1, 1), and its middle quarter point therefore
    // has z = 0.5.
    LittleEndianBytes r5 = Head(5);
    r5.Append(Curve(0, 0, 1, 1)).Append(Curve(0, 0, 1, 0.5)).Append(Curve(0, 0, 1, 0));
    r5.F64(1.5).F64(-2.0).I32(3).I32(1).Str("Five").I32(0).I32(1).F64(0.1).F64(0.2);
    B five;
    LoadBundle(five, r5.b);
    EXPECT_TRUE(five.IsLeechSpecial());
    EXPECT_DOUBLE_EQ(five.GetWeight(), -2.0);
    EXPECT_DOUBLE_EQ(five.GetEdgeCurve(1).GetControlPoint(3).z, 0.5);
    EXPECT_DOUBLE_EQ(five.GetEdgeQuarterPoint(0, 1).z, 0.5);
    EXPECT_FALSE(five.GetUseSpreadFunc());

    // Schema 9: reef and batten, link indices, and one spread curve for all four.
    CEditableCurve curve;
    Point2d pts[3] = {{0, 0}, {5000, 100}, {10000, 0}};
    curve.SetPoints(pts, 3, false);
    const std::vector<BYTE> curveBytes = testsupport::Store(curve);
    LittleEndianBytes r9 = Head(9);
    r9.Append(Curve(0, 0, 1, 1)).Append(Curve(0, 0, 1, 0.5)).Append(Curve(0, 0, 1, 0));
    r9.F64(1.0).F64(1.0).I32(4).I32(1).Str("Nine").I32(0).I32(2).F64(0).F64(0.5).I32(3).I32(4);
    // The first byte turns the spread function on, and the second says that a curve follows.
    r9.U8(1).U8(1);
    r9.b.insert(r9.b.end(), curveBytes.begin(), curveBytes.end());
    r9.I32(2).F64(0.25).F64(0.75);
    B nine;
    LoadBundle(nine, r9.b);
    EXPECT_EQ(nine.GetReef(), 2);
    EXPECT_EQ(nine.GetBatten(), 3);
    int links[2];
    nine.GetLinkIndex(links);
    EXPECT_EQ(links[0], 3);
    EXPECT_EQ(links[1], 4);
    EXPECT_TRUE(nine.GetUseSpreadFunc());
    for (int k = 0; k < 4; ++k) {
        ASSERT_NE(nine.GetCurve(k), nullptr) << k;
        EXPECT_EQ(nine.GetCurve(k)->GetNumPoints(), 3);
    }
    // The single stored curve must become separate objects, or editing one of the four would
    // change the others.
    EXPECT_NE(nine.GetCurve(0), nine.GetCurve(3));
    EXPECT_EQ(nine.GetSpreadTable(), (std::vector<double>{0.25, 0.75}));
}

// A record of schema 11 or 13 with a two-string configuration, one inner path of
// two points per path and the string paths.
LittleEndianBytes WithPaths(int V, const std::vector<BYTE>& head)
{
    // The chain count, here 0, sits between outline B and the distribution curve. The
    // configuration id 77 is not zero, so a byte must follow the link indices to say whether the
    // configuration itself is stored.
    LittleEndianBytes r = Head(V);
    r.Append(Curve(0, 0, 1, 1)).Append(Curve(0, 0, 1, 0.5)).I32(0).Append(Curve(0, 0, 1, 0));
    r.F64(1.0).F64(1.0).I32(1).I32(1).Str("Paths").I32(77).I32(0).F64(0).F64(0.5).I32(0).I32(0);
    r.U8(1);
    r.b.insert(r.b.end(), head.begin(), head.end());
    r.U8(0).U8(0).I32(0);
    r.U8(1);
    // One inner path and the two outer ones make three. Point k of a path is (path, 0, k), so a
    // path read from the wrong place shows in its x.
    for (int path = 0; path < 3; ++path) {
        r.I32(2);
        for (int k = 0; k < 2; ++k)
            r.U8(1).F64(path).F64(0).F64(k);
    }
    if (V > 12)
        r.U8(1);
    // String s of a path is shifted by 10s in x, with y at 1. Point 1 of string 1 on path 1 is (1
    // + 10, 1, 1) = (11, 1, 1), and its flag is 0 because only k = 0 sets it.
    for (int path = 0; path < 3; ++path) {
        if (V > 11)
            r.I32(2);
        for (int s = 0; s < 2; ++s)
            for (int k = 0; k < 2; ++k)
                r.U8(k == 0).F64(path + 10 * s).F64(1).F64(k);
    }
    if (V > 13)
        r.F64(1.0);
    return r;
}
TEST(CSailFiberBundleArchiveTest, StoredPathsOfSchemasElevenAndThirteen)
{
    LibraryTemplate<CFiberHeadConfig>& lib = GetGlobalSettings()->GetFiberHeadConfigLib();
    for (const int V : {11, 13}) {
        B read;
        LoadBundle(read, WithPaths(V, HeadRecord("BundleRecPaths", 2)).b);
        EXPECT_FALSE(read.GetDirty()) << V;
        EXPECT_FALSE(read.GetAllPathsDirty()) << V;
        ASSERT_EQ(read.GetPathCount(2), 2) << V;
        EXPECT_EQ(read.GetPath(2)[1], Point3d(2, 0, 1));
        ASSERT_NE(read.GetStringPath(1, 1), nullptr) << V;
        EXPECT_EQ(read.GetStringPath(1, 1)[1], Point3d(11, 1, 1));
        EXPECT_FALSE(read.GetStringPathFlags(1, 1)[1]);
        const CFiberHeadConfig* merged = lib.FindByName("BundleRecPaths");
        ASSERT_NE(merged, nullptr);
        EXPECT_EQ(read.GetHeadConfig(), merged->GetId());
        // Erased in each round so that the second schema's load must add the configuration again
        // and cannot just find the one from the first.
        lib.erase(merged->GetId());
    }
}

TEST(CSailFiberBundleArchiveTest, OutlinesWithinAHundredMoldLengthsAndTenThousandPathsAreKept)
{
    // A bundle with one guide chain of one curve; offsets as in the damaged counts below.
    B bundle;
    bundle.GetEdgePoints().emplace_back();
    bundle.GetEdgePoints().back().push_back(new BezierCurveD);
    const std::vector<BYTE> sound = StoreBundle(bundle, false, false);
    // These add up to 144 for outline A, 240 for outline B, 344 for the guide curve after its two
    // counts, and 552 for the path count. A coordinate lies 24 bytes per point and 8 per axis
    // further on, so x of point 3 on outline B is at 240 + 72 = 312. Any item added ahead of them
    // in the record moves them all.
    constexpr size_t kOutline0 = 22 + 16 + 10 + 96;
    constexpr size_t kOutline1 = kOutline0 + 96;
    constexpr size_t kChain = kOutline1 + 96 + 8;
    constexpr size_t kNumPaths = kChain + 96 + 96 + 16;
    auto at = [](size_t curve, int point, int coordinate) { return curve + 24 * point + 8 * coordinate; };
    constexpr double kLongest = 100000000.0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The limits themselves are kept and the next value beyond is refused. Along the foot and luff
    // the limit is 100, since those coordinates are fractions of the mold. The y coordinate is not
    // scaled, so its limit is a plain length.
    const struct {
        const char* what;
        size_t offset;
        double value;
        bool asInt;
        bool kept;
    } cases[] = {
        {"an outline ending 100 feet out", at(kOutline1, 3, 0), 100.0, false, true},
        {"an outline starting 100 luffs down", at(kOutline0, 0, 2), -100.0, false, true},
        {"a handle the longest length off the sail", at(kOutline0, 1, 1), kLongest, false, true},
        {"a guide point 100 feet back", at(kChain, 2, 0), -100.0, false, true},
        {"ten thousand paths", kNumPaths, 10000, true, true},
        {"an outline ending 1e12 feet out, as fuzzed", at(kOutline1, 3, 0), 1e12, false, false},
        {"just past 100 feet", at(kOutline1, 3, 0), 100.5, false, false},
        {"a handle of no number", at(kOutline0, 2, 2), nan, false, false},
        {"an endless luff", at(kOutline1, 0, 2), std::numeric_limits<double>::infinity(), false, false},
        {"a handle past the longest length off the sail", at(kOutline1, 1, 1), kLongest + 1.0, false, false},
        {"a guide point of no number", at(kChain, 0, 0), nan, false, false},
        {"ten thousand and one paths", kNumPaths, 10001, true, false},
        {"two thousand million paths", kNumPaths, 2000000000, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<BYTE> bytes = sound;
        // The value is held as a double for every case, but counts are four-byte integers in the
        // record. Even 2000000000 fits an int, so the cast is exact.
        if (c.asInt) {
            const int v = static_cast<int>(c.value);
            std::memcpy(&bytes[c.offset], &v, sizeof v);
        } else {
            std::memcpy(&bytes[c.offset], &c.value, sizeof c.value);
        }
        B read;
        if (!c.kept) {
            EXPECT_THROW(LoadBundle(read, bytes), CArchiveException);
            continue;
        }
        LoadBundle(read, bytes);
        // Equal bytes show that a value at the limit is kept as it is and not clamped.
        EXPECT_EQ(StoreBundle(read, false, false), bytes);
    }
}

TEST(CSailFiberBundleArchiveTest, DamagedCountsRaiseTheArchiveException)
{
    // Chain count, segment count, path count and table count, each replaced in an
    // otherwise sound record.
    B bundle;
    bundle.GetEdgePoints().emplace_back();
    bundle.GetEdgePoints().back().push_back(new BezierCurveD);
    const std::vector<BYTE> sound = StoreBundle(bundle, false, false);
    // Offsets: class record 4 + 2 + 16 = 22 bytes, then 16 location bytes, 10 flag
    // and reef bytes, 96 point bytes and 192 outline bytes.
    const size_t chains = 22 + 16 + 10 + 96 + 192;
    const size_t segments = chains + 4;
    const size_t numPaths = segments + 4 + 96 + 96 + 16;
    auto patched = [&](size_t at, int value) {
        std::vector<BYTE> b = sound;
        std::memcpy(&b[at], &value, sizeof value);
        return b;
    };
    {
        // The unpatched record must load, so that each refusal below can only come from the
        // patched count.
        B check;
        LoadBundle(check, sound);
        EXPECT_EQ(check.GetNumPaths(), 4);
        EXPECT_EQ(check.GetEdgePoints().size(), 1u);
    }
    // The segment count 0x10000000 times 96 bytes per curve is 0x600000000, whose low 32 bits are
    // zero. A size worked out in 32 bits would look harmless, so the count has to be checked
    // before it is multiplied.
    for (const auto& [at, value] : std::vector<std::pair<size_t, int>>{
             {chains, -1}, {chains, 0x7FFFFFFF}, {segments, 0x10000000}, {segments, -5}, {numPaths, -2}}) {
        B read;
        EXPECT_THROW(LoadBundle(read, patched(at, value)), CArchiveException) << at << " " << value;
    }
    // A table count the record cannot hold.
    std::vector<BYTE> table = sound;
    // Counted back from the end: the empty table's own count of 4 bytes, the path byte, the
    // weighting of 8, the straight outline byte and 16 of colour, 30 in all. The patched count
    // would need 8000000 bytes of doubles. A new item at the end of the record changes this sum.
    const size_t tableAt = table.size() - (4 + 1 + 8 + 1 + 16);
    int big = 1000000;
    std::memcpy(&table[tableAt], &big, sizeof big);
    B read;
    EXPECT_THROW(LoadBundle(read, table), CArchiveException);
    // A head configuration record of the wrong class.
    LittleEndianBytes wrong = WithPaths(13, testsupport::Store(bundle));
    B other;
    EXPECT_THROW(LoadBundle(other, wrong.b), CArchiveException);
}

} // namespace bundlerecord_test
