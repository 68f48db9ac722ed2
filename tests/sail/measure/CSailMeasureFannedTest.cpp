// The luff and leech strips laid flat, the cosine rule they are laid with and the curve
// difference of two flat curves.
#include "sail/measure/CSailMeasure.h"

#include "ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "support/OwnedArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

using referencedesigns::SailKind;

using modelunits::kPi;

// Each row gives three side lengths and the angle expected opposite each one, so A faces a. In the
// 3-4-5 row the right angle is C, facing the side of 5.
TEST(CosineRuleTest, AnglesOfClosedAndDegenerateTriangles)
{
    struct Case {
        double a, b, c, A, B, C;
    };
    const double right = kPi / 2;
    const Case cases[] = {
        {3, 4, 5, std::atan2(3.0, 4.0), std::atan2(4.0, 3.0), right},
        {2, 2, 2, kPi / 3, kPi / 3, kPi / 3},
        {9, 4, 4, kPi, 0, 0}, // a side longer than the other two: straight angle opposite it
        {4, 9, 4, 0, kPi, 0},
        {4, 4, 9, 0, 0, kPi},
        {2, 1, 1, 0, 0, kPi}, // flat, not strictly longer: the last fallback
    };
    for (const Case& t : cases) {
        // No expected angle is negative, so an output that cosine_rule leaves unwritten fails its
        // check.
        double A = -1, B = -1, C = -1;
        CSailMeasure::cosine_rule(t.a, t.b, t.c, A, B, C);
        EXPECT_NEAR(A, t.A, 1e-9) << t.a << " " << t.b << " " << t.c;
        EXPECT_NEAR(B, t.B, 1e-9) << t.a << " " << t.b << " " << t.c;
        EXPECT_NEAR(C, t.C, 1e-9) << t.a << " " << t.b << " " << t.c;
    }
    // The first argument is the side facing the angle: (9 + 16 - 25) / 24 = 0, a right angle.
    EXPECT_NEAR(CosineRuleAngle(5, 3, 4), right, 1e-12);
    EXPECT_EQ(CosineRuleAngle(-1, 3, 4), 0.0);
    // Here the cosine comes to (16 + 16 - 81) / 32, about -1.53, which is outside the range of
    // acos; held at -1 it gives the straight angle.
    EXPECT_NEAR(CosineRuleAngle(9, 4, 4), kPi, 1e-12); // no inequality test: the cosine is clamped
}

// Samples a parabola whose chord has the given length and whose greatest depth is at mid-chord,
// where 4 * 0.5 * 0.5 = 1. n must be at least 2, because the step divides by n - 1. The caller
// owns the new[] array; the tests hand it to an OwnedArray.
Point2d* Arc(int n, double length, double depth, double angle, Point2d origin)
{
    auto* p = new Point2d[n];
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / (n - 1);
        // The turn comes before the shift, so the first point, (0, 0), lands exactly on origin
        // whatever the angle.
        p[i] = Point2d(t * length, depth * 4 * t * (1 - t)).rotate(angle) + origin;
    }
    return p;
}

// Both arcs are 5% deep, 50 on 1000 and 100 on 2000, so scaled to one chord they cancel. The
// differing counts, 9 and 15, show that the points need not pair up.
TEST(FlattenTest, TheSameCurveScaledAndTurnedLeavesAStraightLine)
{
    int na = 9, nb = 15;
    testsupport::OwnedArray<Point2d> a(Arc(na, 1000, 50, 0.3, Point2d(10, 20)));
    testsupport::OwnedArray<Point2d> b(Arc(nb, 2000, 100, -0.4, Point2d(-300, 40)));
    // Copied by value beforehand, because flatten rewrites both arrays and their counts through
    // references: a shrinks to its two end points while b keeps its 15.
    const Point2d a0 = a[0], aLast = a[na - 1], b0 = b[0];
    CSailMeasure::flatten(a.Ref(), na, b.Ref(), nb);
    ASSERT_EQ(na, 2);
    EXPECT_EQ(nb, 15);
    EXPECT_NEAR(a[0].x, a0.x, 1e-9);
    EXPECT_NEAR(a[1].y, aLast.y, 1e-9);
    const Point2d dir = Point2d(1, 0).rotate(-0.4);
    for (int i = 0; i < nb; ++i) {
        const Point2d d = b[i] - b0;
        // The cross product with a unit vector is the distance from b's chord. The middle point
        // stood 100 away before the call, so a tolerance of 1 still proves the curve was
        // straightened.
        EXPECT_NEAR(d.x * dir.y - d.y * dir.x, 0.0, 1.0) << i; // on b's chord
    }
    EXPECT_NEAR((b[nb - 1] - b0).norm(), 2000.0, 1.0);
}

// Covers a curve of only two points on either side, a null first curve, and one whose ends
// coincide. In each case the arrays, their counts and a sample point of b must come back
// untouched.
TEST(FlattenTest, CurvesItCannotMeasureStayAsGiven)
{
    struct Case {
        int na, nb;
        bool nullA, closedA;
    };
    const Case cases[] = {{2, 9, false, false}, {9, 2, false, false}, {9, 9, true, false}, {9, 9, false, true}};
    for (const Case& t : cases) {
        // A zero length puts both ends of the arc at the same point, which leaves a chord without
        // length or direction.
        testsupport::OwnedArray<Point2d> a(t.nullA ? nullptr
                                                   : Arc(t.na, t.closedA ? 0.0 : 1000, 50, 0, Point2d(0, 0)));
        testsupport::OwnedArray<Point2d> b(Arc(t.nb, 1000, 20, 0, Point2d(0, 0)));
        Point2d* const oldA = a.get();
        Point2d* const oldB = b.get();
        const Point2d b1 = b[1];
        int na = t.na, nb = t.nb;
        CSailMeasure::flatten(a.Ref(), na, b.Ref(), nb);
        EXPECT_EQ(a.get(), oldA);
        EXPECT_EQ(b.get(), oldB);
        EXPECT_EQ(na, t.na);
        EXPECT_EQ(nb, t.nb);
        EXPECT_EQ(b[1].x, b1.x);
        EXPECT_EQ(b[1].y, b1.y);
    }
}

// Restores the strip settings a test changes.
struct FannedStrips : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    // These settings are shared by the whole process, so a value left changed would reach later
    // tests. It must stay declared above slices, whose initialisers read through it.
    GlobalSettings* settings = GetGlobalSettings();
    int slices[2] = {settings->GetNumFannedLuffSlices(false), settings->GetNumFannedLuffSlices(true)};
    double position[2] = {};
    bool relative[2] = {};
    // The getter fills its arguments, so these values are fetched here and not in a member
    // initialiser. Index 1 holds the values for the flag true, index 0 those for false.
    void SetUp() override
    {
        for (int w = 0; w < 2; ++w)
            settings->GetFannedLuffFoldPosition(position[w], relative[w], w == 1);
    }
    // GoogleTest also runs this after a failed ASSERT in the test body, so the settings come back
    // on that path too.
    void TearDown() override
    {
        for (int w = 0; w < 2; ++w) {
            settings->SetNumFannedLuffSlices(slices[w], w == 1);
            settings->SetFannedLuffFoldPosition(position[w], relative[w], w == 1);
        }
    }
};

TEST_F(FannedStrips, TheLuffLiesFromTheOriginAlongXWithSlicesPlusOnePoints)
{
    for (SailKind kind : {SailKind::Main, SailKind::Genoa}) {
        std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
        CSailMeasure& measure = sail->GetMeasure();
        int n = 0;
        const Point2d* r = measure.ComputeFannedLuff(n);
        // Eleven points mean ten slices, a count this test takes from the settings as they stand.
        ASSERT_EQ(n, 11) << referencedesigns::Name(kind);
        EXPECT_NEAR(r[0].x, 0.0, 1e-6);
        EXPECT_NEAR(r[0].y, 0.0, 1e-6);
        EXPECT_NEAR(r[n - 1].y, 0.0, 1e-6);
        // The flat luff is about as long as the luff itself.
        const double luff = measure.GetLuffLength();
        EXPECT_GT(r[n - 1].x, 0.9 * luff) << referencedesigns::Name(kind);
        EXPECT_LT(r[n - 1].x, 1.05 * luff) << referencedesigns::Name(kind);
        // Kept until the sail changes.
        int again = 0;
        // The same pointer coming back shows that the measure keeps the array, so callers must not
        // free it.
        EXPECT_EQ(measure.ComputeFannedLuff(again), r);

        // A mainsail's fold line starts aft of the tack; other sails start it at the tack.
        const Point3i tack = sail->GetOrigin(MAST_MAX_BEND);
        const Point3i fold0 = measure.GetFannedLuffFoldStations().front();
        if (kind == SailKind::Main)
            EXPECT_GT(fold0.x, tack.x);
        else
            EXPECT_EQ(fold0, tack);
    }
}

// A count of zero is raised to one slice, hence two points. The finite check would catch a
// division by the stored zero.
TEST_F(FannedStrips, NoSlicesInTheSettingsStillLaysOneSlice)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    settings->SetNumFannedLuffSlices(0, false);
    int n = 0;
    const Point2d* r = sail->GetMeasure().ComputeFannedLuff(n);
    ASSERT_EQ(n, 2);
    EXPECT_GT(r[1].x, 0.0);
    EXPECT_TRUE(std::isfinite(r[1].x));
}

TEST_F(FannedStrips, AnAbsoluteFoldDoesNotScaleWithTheFoot)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CSailMeasure& measure = sail->GetMeasure();
    // With the flag true the number is a percentage of the foot, so 5 puts the fold at 0.05 of the
    // distance from tack to clew; with it false, 1234 is a plain distance.
    double p = 5.0;
    bool percent = true;
    settings->SetFannedLuffFoldPosition(p, percent, false);
    int n = 0;
    measure.ComputeFannedLuff(n); // builds the surface the corners are read from
    const Point3i tack = sail->GetOrigin(MAST_MAX_BEND);
    const Point3i clew = sail->GetClewSurface();
    // On a foot this long 5% is over 1000 units, which keeps the tolerance of 2 small beside it.
    ASSERT_GT(clew.x - tack.x, 20000);
    EXPECT_NEAR(measure.GetFannedLuffFoldStations().front().x - tack.x, 0.05 * (clew.x - tack.x), 2.0);

    p = 1234.0;
    percent = false;
    settings->SetFannedLuffFoldPosition(p, percent, false);
    // The strip is kept between calls, so it is discarded here to have the next call read the new
    // fold position.
    measure.SetDirty();
    measure.ComputeFannedLuff(n);
    EXPECT_NEAR(measure.GetFannedLuffFoldStations().front().x - tack.x, 1234.0, 2.0);
}

TEST_F(FannedStrips, TheLeechHasElevenPointsFromTheOrigin)
{
    for (SailKind kind : {SailKind::Main, SailKind::Genoa}) {
        std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
        CSailMeasure& measure = sail->GetMeasure();
        int n = 0;
        const Point2d* r = measure.ComputeFannedLeech(n);
        ASSERT_EQ(n, 11);
        EXPECT_NEAR(r[0].x, 0.0, 1e-6);
        EXPECT_NEAR(r[n - 1].y, 0.0, 1e-6);
        const double leech = measure.GetLeechLength();
        EXPECT_GT(r[n - 1].x, 0.9 * leech) << referencedesigns::Name(kind);
        EXPECT_LT(r[n - 1].x, 1.05 * leech) << referencedesigns::Name(kind);
        // The leech strip's fold begins at the clew on both sails, unlike the luff's, whose start
        // depends on the sail type.
        EXPECT_EQ(measure.GetFannedLeechFoldStations().front(), sail->GetClewSurface());
    }
}

} // namespace

namespace {

// The count is read as well as written: 0 on entry yields eleven points here, while the next test
// passes 1 and gets 2.
TEST(BeforeBroadseamLuff, LiesFromTheOriginAlongXAndIsKept)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    for (SailKind kind : {SailKind::Main, SailKind::Genoa, SailKind::Asym}) {
        std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
        CSailMeasure& measure = sail->GetMeasure();
        int n = 0;
        const Point2d* r = measure.ComputeBeforeLuff(n);
        ASSERT_EQ(n, 11) << referencedesigns::Name(kind);
        EXPECT_EQ(r[0].x, 0.0);
        EXPECT_EQ(r[0].y, 0.0);
        EXPECT_NEAR(r[n - 1].y, 0.0, 1e-6);
        const double luff = measure.GetLuffLength();
        EXPECT_GT(r[n - 1].x, 0.9 * luff) << referencedesigns::Name(kind);
        EXPECT_LT(r[n - 1].x, 1.05 * luff) << referencedesigns::Name(kind);
        // Strictly rising x means no station is laid back over the one before it.
        for (int i = 1; i < n; ++i)
            EXPECT_GT(r[i].x, r[i - 1].x) << referencedesigns::Name(kind) << " station " << i;
        // Passes the count already laid, so the request matches the kept strip and gets the same
        // array.
        int again = 11;
        EXPECT_EQ(measure.ComputeBeforeLuff(again), r);
    }
}

TEST(BeforeBroadseamLuff, OneStationStillLaysABand)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    int n = 1;
    const Point2d* r = sail->GetMeasure().ComputeBeforeLuff(n);
    ASSERT_EQ(n, 2);
    EXPECT_TRUE(std::isfinite(r[1].x));
    EXPECT_GT(r[1].x, 0.0);
}

} // namespace

namespace {

// The symmetric spinnaker's luff and centre line laid flat together: each keeps its
// length, each rung between them its length over the surface, and the first rung is half
// the foot.
TEST(SpinFlattened, LuffAndCentreLineKeepTheirLengthsAndTheirDistanceApart)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> spin = boat.Sail(SailKind::Spinnaker);
    CSailMeasure& measure = spin->GetMeasure();
    int n = 0;
    int m = 0;
    Point2d* luff = measure.GetSpinFlattenedLuff(n);
    Point2d* mid = measure.GetSpinFlattenedMid(m);
    ASSERT_EQ(n, 11);
    ASSERT_EQ(m, 11);
    EXPECT_EQ(luff[0].x, 0.0);
    EXPECT_EQ(luff[0].y, 0.0);
    int edge = 0;
    // This array belongs to the caller, hence the unique_ptr, whereas the flattened curves above
    // stay with the measure.
    std::unique_ptr<Point3i[]> luffEdge(spin->GetLuffPoints(edge));
    const double luffLength = GeomUtil::SumLength(luffEdge.get(), edge);
    EXPECT_NEAR(GeomUtil::SumLength(luff, n), luffLength, 0.01 * luffLength);
    EXPECT_NEAR(GeomUtil::SumLength(mid, m), spin->GetVerticalGirth(),
                0.01 * spin->GetVerticalGirth());
    // The sail is symmetric, so its centre line meets the foot halfway and the lowest rung spans
    // half of it.
    EXPECT_NEAR((mid[0] - luff[0]).norm(), spin->GetSurfaceFoot() / 2.0, 0.005 * spin->GetSurfaceFoot());
    for (int i = 1; i < n; ++i) {
        // This pair is laid upwards in y, not along x like the fanned strips.
        EXPECT_GT(luff[i].y, luff[i - 1].y) << i;
        EXPECT_GT(mid[i].y, mid[i - 1].y) << i;
    }
    // Kept until the sail changes.
    int again = 0;
    EXPECT_EQ(measure.GetSpinFlattenedMid(again), mid);
    // Copied as a value, since mid may no longer be valid once the curves are laid again.
    const Point2d top = mid[m - 1];
    // No SetDirty follows: changing the sail must by itself make the measure lay the curves anew.
    spin->SetFootLength(spin->GetFootLength() + 50000, false, false);
    const Point2d* wider = measure.GetSpinFlattenedMid(again);
    EXPECT_GT((wider[again - 1] - top).norm(), 1.0);
}

} // namespace
