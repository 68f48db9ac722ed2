// Mold key points: the landmarks taken from a mold, their record, and curves moved
// from one mold to another.
#include "fibres/FiberKeyPoints.h"

#include "geometry/curves/BezierCurveD.h"
#include "platform/Archive.h"
#include "settings/GlobalSettings.h"
#include "support/ArchiveBytes.h"
#include "support/SettingScope.h"
#include "support/TestMold.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <limits>

namespace keypoints_test {

using testsupport::TestMold;
using B = CSailFiberBundle;

constexpr double kFoot = 1000000.0;
constexpr double kLuff = 2000000.0;

BezierCurveD Curve(Point3d a, Point3d b, Point3d c, Point3d d)
{
    BezierCurveD curve;
    const Point3d p[4] = {a, b, c, d};
    curve.SetControlPoints(p);
    return curve;
}

void ExpectNear(const Point3d& a, const Point3d& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST(FiberKeyPointsTest, LandmarksInTheirOrder)
{
    TestMold bare(kFoot, kLuff, 200000.0);
    bare.reefs = 0;
    bare.battens = 0;
    FiberKeyPoints corners(&bare);
    ASSERT_EQ(corners.GetKeyPoints().size(), 4u);
    EXPECT_EQ(corners.GetKeyPoints()[1]->type, FiberKeyPt::PT_CLEW);
    EXPECT_EQ(corners.GetKeyPoints()[3]->point, Point3i(200000, 0, 2000000));

    TestMold mold(kFoot, kLuff, 200000.0);
    FiberKeyPoints keys(&mold);
    ASSERT_EQ(keys.GetKeyPoints().size(), 8u);
    EXPECT_EQ(keys.GetReefCount(), 1);
    EXPECT_EQ(keys.GetBattenCount(), 1);
    // Both ends of the reef carry its luff position.
    EXPECT_EQ(keys.GetKeyPoints()[4]->type, FiberKeyPt::PT_REEF_LUFF);
    EXPECT_EQ(keys.GetKeyPoints()[5]->type, FiberKeyPt::PT_REEF_LEECH);
    EXPECT_DOUBLE_EQ(keys.GetKeyPoints()[5]->value, 0.3);
    EXPECT_EQ(keys.GetKeyPoints()[7]->point, Point3i(static_cast<int>(mold.LeechX(0.45 * kLuff)), 0, 900000));
    EXPECT_EQ(keys.GetClosestDetailKeyPt(Point3d(0, 0, 0.3), Point3d(0, 0, 0.3), B::luff), nullptr);
    EXPECT_EQ(keys.GetClosestDetailKeyPt(Point3d(0, 0, 0.3), Point3d(0, 0, 0.3), B::reef_end),
              keys.GetKeyPoints()[4]);
}

TEST(FiberKeyPointsTest, RecordRoundTripsAndLeavesFlippedClear)
{
    TestMold mold(kFoot, kLuff, 200000.0, 0.0, CSailMold::mold_panel);
    testsupport::SettingScope<bool> flipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, true);
    FiberKeyPoints keys(&mold);
    EXPECT_TRUE(keys.IsFlipped());
    const std::vector<BYTE> bytes = testsupport::Store(keys);
    FiberKeyPoints read;
    testsupport::Load(read, bytes);
    EXPECT_FALSE(read.IsFlipped());
    ASSERT_EQ(read.GetKeyPoints().size(), 8u);
    EXPECT_EQ(read.GetKeyPoints()[6]->point, keys.GetKeyPoints()[6]->point);
    EXPECT_EQ(read.GetKeyPoints()[6]->index, 0);
    EXPECT_EQ(read.GetBattenCount(), 1);
    EXPECT_EQ(testsupport::Store(read), bytes);

    // A count the record cannot hold is refused before anything is made.
    std::vector<BYTE> bad = bytes;
    const int huge = 1 << 24;
    std::memcpy(&bad[4 + 2 + 14], &huge, sizeof huge);
    FiberKeyPoints damaged;
    EXPECT_THROW(testsupport::Load(damaged, bad), CArchiveException);
    EXPECT_TRUE(damaged.IsEmpty());
}

// A stored set of the test mold's eight key points with one field written over: the
// tail of the record (counts, lengths, tack) from its end, the first key point's
// value from its start.
struct KeyPointsEdit {
    const char* what;
    std::ptrdiff_t at; // from the end when negative
    double value;
    bool asInt;
};

std::vector<BYTE> EditedKeyPoints(const KeyPointsEdit& e)
{
    TestMold mold(kFoot, kLuff, 200000.0);
    FiberKeyPoints keys(&mold);
    std::vector<BYTE> bytes = testsupport::Store(keys);
    const size_t at = e.at < 0 ? bytes.size() - static_cast<size_t>(-e.at) : static_cast<size_t>(e.at);
    if (e.asInt) {
        const int v = static_cast<int>(e.value);
        std::memcpy(&bytes[at], &v, sizeof v);
    } else {
        std::memcpy(&bytes[at], &e.value, sizeof e.value);
    }
    return bytes;
}

TEST(FiberKeyPointsTest, RecordTakesCountsItsPointsBearOutAndLengthsInTheModelRange)
{
    constexpr std::ptrdiff_t kBattens = -48, kReefs = -44, kLuffAt = -40, kFootAt = -32, kTackX = -24, kTackZ = -8;
    // The set's class record and count, the key point's class record, index, type, point.
    constexpr std::ptrdiff_t kFirstValue = 20 + 4 + 16 + 4 + 4 + 12;
    constexpr double kLongest = 100000000.0;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const KeyPointsEdit kept[] = {
        {"as written", kBattens, 1, true},
        {"no lengths, as a set of no mold", kLuffAt, 0.0, false},
        {"a foot of the longest length", kFootAt, kLongest, false},
        {"a tack at minus the longest length", kTackX, -kLongest, false},
        {"a key point 100 mold lengths up", kFirstValue, 100.0, false},
    };
    const KeyPointsEdit refused[] = {
        {"a batten more than its points", kBattens, 2, true},
        {"no reef for its two points", kReefs, 0, true},
        {"a negative batten count", kBattens, -1, true},
        {"the hanging batten count", kBattens, 2000000000, true},
        {"a luff of no number", kLuffAt, nan, false},
        {"the fuzzed foot", kFootAt, 4.5e223, false},
        {"an endless foot", kFootAt, std::numeric_limits<double>::infinity(), false},
        {"a tack beyond the longest length", kTackZ, kLongest + 1.0, false},
        {"a key point of no place", kFirstValue, nan, false},
        {"a key point beyond 100 mold lengths", kFirstValue, 100.5, false},
    };
    for (const KeyPointsEdit& e : kept) {
        SCOPED_TRACE(e.what);
        const std::vector<BYTE> bytes = EditedKeyPoints(e);
        FiberKeyPoints read;
        testsupport::Load(read, bytes);
        EXPECT_EQ(testsupport::Store(read), bytes);
        // Far fractions of the longest foot saturate as they are rounded to model units.
        EXPECT_NE(read.GetClosestKeyPt(Point3d(100.0, 0.0, -100.0)), nullptr);
    }
    for (const KeyPointsEdit& e : refused) {
        SCOPED_TRACE(e.what);
        FiberKeyPoints read;
        EXPECT_THROW(testsupport::Load(read, EditedKeyPoints(e)), CArchiveException);
        EXPECT_TRUE(read.IsEmpty());
        EXPECT_EQ(read.GetBattenCount(), 0);
    }
}

TEST(FiberKeyPointsTest, ASetItsReaderWouldRefuseIsNotStored)
{
    // A tack over a kilometre off (a mold placed at an absurd mast bend) or a key point
    // beyond 100 mold lengths would make a file that cannot be opened again.
    struct KeyPointsFarTackMold : testsupport::TestMold {
        KeyPointsFarTackMold() : TestMold(400000.0, 1000000.0, 20000.0) {}
        Point3d GetTack() override { return Point3d(0.0, 0.0, 100000000.0 + 1.0); }
    } farMold;
    FiberKeyPoints farTack(&farMold);
    EXPECT_THROW(testsupport::Store(farTack), CArchiveException);

    FiberKeyPt farPoint;
    farPoint.value = 100.5;
    EXPECT_THROW(testsupport::Store(farPoint), CArchiveException);
}

TEST(FiberKeyPointsTest, CurvesMoveWithTheirLandmarks)
{
    TestMold mold(kFoot, kLuff, 200000.0);
    FiberKeyPoints same(&mold), alike(&mold);
    // Between two identical sets: the ends stay, inner points keep x and z, y is dropped.
    BezierCurveD c = Curve({0, 0, 0}, {0.3, 5, 0.2}, {0.6, 5, 0.1}, {1, 0, 0});
    same.TransformCurve(c, alike);
    ExpectNear(c.GetControlPoint(0), Point3d(0, 0, 0));
    ExpectNear(c.GetControlPoint(3), Point3d(1, 0, 0));
    ExpectNear(c.GetControlPoint(1), Point3d(0.3, 0, 0.2));

    // On a sail with its clew forward by a tenth of the foot: a tack-to-clew curve
    // still ends on the clew.
    TestMold shorter(0.9 * kFoot, kLuff, 200000.0);
    FiberKeyPoints target(&shorter);
    BezierCurveD footCurve = Curve({0, 0, 0}, {0.3, 0, 0.05}, {0.6, 0, 0.05}, {1, 0, 0});
    same.TransformCurve(footCurve, target);
    ExpectNear(target.ScaleToWorld(footCurve.GetControlPoint(3)), Point3d(0.9 * kFoot, 0, 0), 1e-6);

    // A chain keeps its joints and ends on the moved landmark.
    std::list<BezierCurveD*> chain{new BezierCurveD(Curve({0, 0, 0}, {0.2, 0, 0.1}, {0.3, 0, 0.1}, {0.5, 0, 0.1})),
                                   new BezierCurveD(Curve({0.5, 0, 0.1}, {0.7, 0, 0.1}, {0.8, 0, 0.05}, {1, 0, 0}))};
    same.TransformCurve(chain, target);
    ExpectNear(chain.front()->GetControlPoint(3), chain.back()->GetControlPoint(0));
    ExpectNear(target.ScaleToWorld(chain.back()->GetControlPoint(3)), Point3d(0.9 * kFoot, 0, 0), 1e-6);
    for (BezierCurveD* s : chain)
        delete s;
}

TEST(FiberKeyPointsTest, FlippedSetsMirrorTheOffsetsFromTheirLandmarks)
{
    TestMold plain(kFoot, kLuff, 200000.0);
    TestMold panel(kFoot, kLuff, 200000.0, 0.0, CSailMold::mold_panel);
    FiberKeyPoints from(&plain);
    FiberKeyPoints to;
    {
        testsupport::SettingScope<bool> flipped(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, true);
        to.Init(&panel);
    }
    ASSERT_TRUE(to.IsFlipped());
    // A curve starting a little aft of the tack starts a little forward of it.
    BezierCurveD c = Curve({0.05, 0, 0}, {0.3, 0, 0.1}, {0.6, 0, 0.1}, {0.95, 0, 0});
    from.TransformCurve(c, to);
    EXPECT_NEAR(c.GetControlPoint(0).x, -0.05, 1e-12);
}

TEST(FiberKeyPointsTest, BundlesMoveToTheirNewMold)
{
    TestMold mold(kFoot, kLuff, 200000.0);
    TestMold wider(1.2 * kFoot, kLuff, 200000.0);
    B bundle(B::tack, B::clew, 0, 0, &mold, false);
    FiberKeyPoints saved(&mold);
    FiberKeyPoints current(&wider);
    bundle.SetMold(&wider);
    bundle.ScaleImportedFibers(saved, current);
    ExpectNear(bundle.scale_data(bundle.GetEdgeCurve(0).GetControlPoint(3)), wider.GetClew(), 1e-6);
    EXPECT_TRUE(bundle.GetDirty());

    // A bundle between reefs follows the reef's ends.
    B reefs(B::reef_end, B::reef_end, 0, 0, &mold, false);
    TestMold lower(kFoot, 0.5 * kLuff, 200000.0);
    FiberKeyPoints low(&lower);
    reefs.SetMold(&lower);
    reefs.ScaleImportedFibers(saved, low);
    ExpectNear(reefs.scale_data(reefs.GetEdgeCurve(0).GetControlPoint(0)), Point3d(0, 0, 0.3 * 0.5 * kLuff), 1.0);
}

} // namespace keypoints_test

namespace keypoints_test {

TEST(FiberKeyPointsTest, DummyDetailPointsBattensFirstCountsKept)
{
    TestMold saved(kFoot, kLuff, 200000.0);
    saved.battens = 2;
    FiberKeyPoints old(&saved);
    TestMold bare(kFoot, kLuff, 300000.0);
    bare.reefs = 0;
    bare.battens = 0;
    FiberKeyPoints current(&bare);
    current.AddDummyDetailPoints(&bare, old);
    EXPECT_EQ(current.GetReefCount(), 0);
    EXPECT_EQ(current.GetBattenCount(), 0);
    const std::vector<FiberKeyPt*>& k = current.GetKeyPoints();
    ASSERT_EQ(k.size(), 10u);
    const FiberKeyPt::PointType types[] = {FiberKeyPt::PT_BATTEN_LUFF, FiberKeyPt::PT_BATTEN_LEECH,
                                           FiberKeyPt::PT_BATTEN_LUFF, FiberKeyPt::PT_BATTEN_LEECH,
                                           FiberKeyPt::PT_REEF_LUFF,   FiberKeyPt::PT_REEF_LEECH};
    const int indices[] = {0, 0, 1, 1, 0, 0};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(k[4 + i]->type, types[i]) << i;
        EXPECT_EQ(k[4 + i]->index, indices[i]) << i;
    }
    // Placed on this set's mold at the saved positions along its edges.
    EXPECT_DOUBLE_EQ(k[5]->value, 0.45);
    EXPECT_EQ(k[5]->point, Point3i(static_cast<int>(std::floor(bare.LeechX(0.45 * kLuff) + 0.5)), 0, 900000));
    EXPECT_EQ(k[8]->point, Point3i(0, 0, 600000));
    // A second call adds them again: only Init starts afresh.
    current.AddDummyDetailPoints(&bare, old);
    EXPECT_EQ(current.GetKeyPoints().size(), 16u);
}

TEST(FiberKeyPointsTest, OppositeEdgePoint)
{
    TestMold mold(kFoot, kLuff, 200000.0);
    FiberKeyPoints keys(&mold);
    const Point3d tack(0, 0, 0);
    // From the tack towards the clew; then towards the batten's leech end, which only
    // counts with the details.
    EXPECT_EQ(keys.GetOppositeEdgePoint(tack, Point3d(500000, 0, 1000), false)->type, FiberKeyPt::PT_CLEW);
    const FiberKeyPt* battenLeech = keys.GetCorrespondingKeyPt(FiberKeyPt::PT_BATTEN_LEECH, 0);
    const Point3d towards = Point3d(battenLeech->point) * 0.5;
    EXPECT_EQ(keys.GetOppositeEdgePoint(tack, towards, true), battenLeech);
    EXPECT_FALSE(keys.GetOppositeEdgePoint(tack, towards, false)->IsDetailPoint());
    FiberKeyPoints empty;
    EXPECT_EQ(empty.GetOppositeEdgePoint(tack, towards, true), nullptr);
}

} // namespace keypoints_test

namespace keypoints_test {

std::vector<BYTE> GoldenRecordStart(const char* name)
{
    std::vector<BYTE> out = {0xFF, 0xFF, 0x01, 0x00, static_cast<BYTE>(std::strlen(name)), 0x00};
    out.insert(out.end(), name, name + std::strlen(name));
    return out;
}

void AppendZeros(std::vector<BYTE>& out, size_t n) { out.insert(out.end(), n, 0); }

TEST(FiberKeyPointsTest, DefaultRecordsByteForByte)
{
    FiberKeyPt point;
    std::vector<BYTE> expected = GoldenRecordStart("FiberKeyPt");
    expected.insert(expected.end(), {0xFF, 0xFF, 0xFF, 0xFF}); // index -1 before the type
    AppendZeros(expected, 4 + 12 + 8);                          // type, point, value
    EXPECT_EQ(testsupport::Store(point), expected);

    FiberKeyPoints keys;
    expected = GoldenRecordStart("FiberKeyPoints");
    AppendZeros(expected, 4 + 4 + 4 + 16 + 24); // count, battens, reefs, lengths, tack
    EXPECT_EQ(testsupport::Store(keys), expected);

    // A negative count is refused like one too large.
    std::vector<BYTE> bad = expected;
    const int negative = -1;
    std::memcpy(&bad[6 + 14], &negative, sizeof negative);
    FiberKeyPoints damaged;
    EXPECT_THROW(testsupport::Load(damaged, bad), CArchiveException);
}

} // namespace keypoints_test

namespace keypoints_test {

// The outlines of a group between reefs move by the key points found from both starts
// and from the second outline's end alone: the first outline's end follows whatever the
// second one ends near, even when it ends on another key point itself.
TEST(FiberKeyPointsTest, DetailCurvesTakeTheirEndKeyPointFromTheSecondCurvesEnd)
{
    TestMold mold(kFoot, kLuff, 200000.0);
    // The head further aft moves the reef's leech end aft (0.76 to 0.88 of the foot);
    // its luff end stays at 30 % of the luff.
    TestMold moved(kFoot, kLuff, 600000.0);
    FiberKeyPoints from(&mold), to(&moved);
    const auto leechEnd = [](const FiberKeyPoints& keys) {
        return keys.ScaleToRelative(Point3d(keys.GetCorrespondingKeyPt(FiberKeyPt::PT_REEF_LEECH, 0)->point));
    };
    const Point3d reefLeech = leechEnd(from), reefLeechMoved = leechEnd(to);
    ExpectNear(reefLeech, Point3d(0.76, 0, 0.3), 1e-5);
    ExpectNear(reefLeechMoved, Point3d(0.88, 0, 0.3), 1e-5);

    struct Case {
        const char* what;
        Point3d secondEnd;
        Point3d firstEndAfter;
    };
    // Ending at 0.2 of the foot the second outline is nearest the reef's luff end (which
    // stays), though with the first outline's end on the reef's leech the two ends
    // together lie nearer the leech end.
    const Case cases[] = {{"second ends near the luff end", {0.2, 0, 0.32}, reefLeech},
                          {"second ends near the leech end", {0.7, 0, 0.32}, reefLeechMoved}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BezierCurveD first = Curve({0, 0, 0.3}, {0.25, 0, 0.3}, {0.5, 0, 0.3}, reefLeech);
        BezierCurveD second = Curve({0, 0, 0.32}, {0.05, 0, 0.32}, {0.1, 0, 0.32}, c.secondEnd);
        from.TransformDetailCurves(first, second, to, B::reef_end);
        ExpectNear(first.GetControlPoint(0), Point3d(0, 0, 0.3), 1e-6);
        ExpectNear(first.GetControlPoint(3), c.firstEndAfter, 1e-6);
    }
}

} // namespace keypoints_test
