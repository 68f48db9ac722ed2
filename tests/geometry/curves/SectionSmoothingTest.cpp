// Section parameters read off measured and imported section points: the raw measures,
// the single and split fits, the parametric smoothing with its step search, the 3DM
// forms, and sections measured from the reference sails recovered.
#include "geometry/ModelRounding.h"
#include "geometry/curves/SectionSmoothing.h"

#include "examples/reference/ReferenceDesigns.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/GeomUtil.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SectionSmoothingProbe {
    static void UpdateCurves(BezierCurveD& fwd, BezierCurveD& aft, const double p[7])
    {
        SectionSmoothing::UpdateCurves(fwd, aft, p);
    }
    static void MinimiseVariable(const std::vector<Point3d>& row, double p[7], int index)
    {
        BezierCurveD fwd;
        BezierCurveD aft;
        double error = 0.0;
        SectionSmoothing::MinimiseVariable(row, fwd, aft, p, index, error);
    }
};

namespace {

using referencedesigns::SailKind;

constexpr double kDegree = 0.017453292519943278;

// Points of two halves in the chord frame placed on a chord of the given length,
// turned in plan by yaw and lifted by z0: what a measured section looks like.
std::vector<Point3d> PlacedRow(const double p[7], int perHalf, double chord, double yaw, double z0)
{
    BezierCurveD fwd;
    BezierCurveD aft;
    SectionSmoothingProbe::UpdateCurves(fwd, aft, p);
    std::vector<Point3d> frame;
    for (int i = 0; i < perHalf; ++i)
        frame.push_back(fwd.Evaluate(static_cast<double>(i) / perHalf));
    for (int i = 0; i <= perHalf; ++i)
        frame.push_back(aft.Evaluate(static_cast<double>(i) / perHalf));
    std::vector<Point3d> placed;
    const Point3d along(std::cos(yaw), std::sin(yaw), 0.0);
    const Point3d across(-std::sin(yaw), std::cos(yaw), 0.0);
    for (const Point3d& q : frame)
        placed.push_back(Point3d(1000.0, 2000.0, z0) + along * (q.x * chord) + across * (q.z * chord));
    return placed;
}

// Camber 12, draft 40, entry 30 degrees with magnitude 0.45, exit -15 with 0.4, mid 0.5.
const double kShape[7] = {0.12,
                          0.40,
                          std::cos(30 * kDegree) * 0.45 / 3,
                          std::sin(30 * kDegree) * 0.45 / 3,
                          1.0 - std::cos(-15 * kDegree) * 0.4 / 3,
                          -std::sin(-15 * kDegree) * 0.4 / 3,
                          0.5 / 3};

struct Params {
    double camber, draft, entry, exit, entryMag, exitMag, midMag;
};

Params ReadParams(const CSailSection& s)
{
    return {s.GetCamber(), s.GetDraft(), s.GetEntryA(), s.GetExitA(), s.GetEntryMag(), s.GetExitMag(), s.GetMidMag()};
}

bool Same(const Params& a, const Params& b)
{
    return a.camber == b.camber && a.draft == b.draft && a.entry == b.entry && a.exit == b.exit &&
           a.entryMag == b.entryMag && a.exitMag == b.exitMag && a.midMag == b.midMag;
}

Params Smooth(std::vector<Point3d> pts, CSailSection& section)
{
    BezierCurveD fwd;
    BezierCurveD aft;
    SectionSmoothing::GetSectionParams(std::move(pts), fwd, aft, section);
    return ReadParams(section);
}

// The camber-linked option as a test finds it, put back afterwards.
class CamberLinked {
public:
    explicit CamberLinked(bool on) : m_was(GetGlobalSettings()->GetCamberLinked())
    {
        GetGlobalSettings()->SetCamberLinked(on);
    }
    ~CamberLinked() { GetGlobalSettings()->SetCamberLinked(m_was); }

private:
    bool m_was;
};

} // namespace

// ---- Raw measures, single and split fits ------------------------------------------------------

TEST(SectionSmoothingTest, RawMeasuresOfAnArcAndOfAStraightSection)
{
    // A circular arc of depth 10 over a chord of 100: camber 10, draft 50, and end
    // angles of the arc's half angle.
    std::vector<Point3d> arc;
    const double r = (50.0 * 50.0 + 10.0 * 10.0) / 20.0;
    const double half = std::asin(50.0 / r);
    for (int i = 0; i <= 40; ++i) {
        const double a = -half + 2 * half * i / 40;
        arc.emplace_back(50.0 + r * std::sin(a), r * std::cos(a) - (r - 10.0), 0.0);
    }
    double draft = 0.0, camber = 0.0, entry = 0.0, exit = 0.0;
    SectionSmoothing::GetSectionParams(arc, draft, camber, entry, exit);
    EXPECT_NEAR(camber, 10.0, 0.01);
    EXPECT_NEAR(draft, 50.0, 0.1);
    EXPECT_NEAR(entry, half / kDegree, 0.5);
    EXPECT_NEAR(exit, -half / kDegree, 0.5);

    std::vector<Point3d> line;
    for (int i = 0; i <= 5; ++i)
        line.emplace_back(20.0 * i, 0.0, 0.0);
    SectionSmoothing::GetSectionParams(line, draft, camber, entry, exit);
    EXPECT_EQ(camber, 0.0);
    EXPECT_EQ(draft, 0.0);
    EXPECT_NEAR(entry, 0.0, 1e-6);
    EXPECT_NEAR(exit, 0.0, 1e-6);
}

TEST(SectionSmoothingTest, SingleAndSplitFitsFollowTheSectionInSpace)
{
    // These fits take the depth in the row's own unit: on a chord of 1 the frame is
    // square. Their free control-value search follows the shape only roughly.
    const std::vector<Point3d> row = PlacedRow(kShape, 20, 1.0, 0.3, 5.0);
    BezierCurveD curve;
    double draft = 0.0, camber = 0.0, entry = 0.0, exit = 0.0, entryMag = 0.0, exitMag = 0.0;
    SectionSmoothing::GetSectionParams(row, curve, draft, camber, entry, exit, entryMag, exitMag);
    EXPECT_NEAR(camber, 12.0, 1.5);
    EXPECT_NEAR(draft, 40.0, 5.0);
    EXPECT_GT(entry, 0.0);
    EXPECT_LT(exit, 0.0);
    EXPECT_GT(entryMag, 0.0);
    EXPECT_GT(exitMag, 0.0);
    // The fitted curve stands on the measured ends, its depth across the chord.
    EXPECT_LT((curve.GetControlPoint(0) - row.front()).norm(), 1e-9);
    EXPECT_LT((curve.GetControlPoint(3) - row.back()).norm(), 1e-9);
    EXPECT_NEAR(curve.Evaluate(0.5).z, 5.0, 1e-9);

    BezierCurveD fwd;
    BezierCurveD aft;
    SectionSmoothing::GetSectionParams(row, fwd, aft, draft, camber, entry, exit, entryMag, exitMag);
    EXPECT_NEAR(camber, 12.0, 1.5);
    EXPECT_NEAR(draft, 40.0, 5.0);
    EXPECT_GT(entry, 0.0);
    EXPECT_LT(exit, 0.0);
    EXPECT_LT((fwd.GetControlPoint(0) - row.front()).norm(), 1e-9);
    EXPECT_LT((aft.GetControlPoint(3) - row.back()).norm(), 1e-9);
    // The halves meet on the row.
    EXPECT_LT((fwd.GetControlPoint(3) - aft.GetControlPoint(0)).norm(), 1e-9);
}

// ---- Parametric smoothing ----------------------------------------------------------------------

TEST(SectionSmoothingTest, SmoothingRecoversTheShapeOfTwoHalvesAndPlacesThemInSpace)
{
    const std::vector<Point3d> row = PlacedRow(kShape, 20, 100000.0, 0.3, 500.0);
    CSailSection section;
    BezierCurveD fwd;
    BezierCurveD aft;
    double error = -1.0;
    SectionSmoothing::GetSectionParams(row, fwd, aft, section, error);
    EXPECT_NEAR(section.GetCamber(), 12.0, 0.1);
    EXPECT_NEAR(section.GetDraft(), 40.0, 0.5);
    EXPECT_NEAR(section.GetEntryA(), 30.0, 2.5);
    EXPECT_NEAR(section.GetExitA(), -15.0, 2.5);
    EXPECT_GE(error, 0.0);
    EXPECT_LT(error, 1e-3);
    // The halves lie on the measured ends and meet at the deepest point, in space.
    EXPECT_LT((fwd.GetControlPoint(0) - row.front()).norm(), 1e-6);
    EXPECT_LT((aft.GetControlPoint(3) - row.back()).norm(), 1e-3);
    EXPECT_LT((fwd.GetControlPoint(3) - aft.GetControlPoint(0)).norm(), 1e-9);
    EXPECT_NEAR(fwd.GetControlPoint(3).z, 500.0, 1e-6);
}

TEST(SectionSmoothingTest, FewerThanEighteenPointsAreResampledToEighteenFirst)
{
    const CamberLinked off(false);
    // Seventeen points give what the same points resampled to eighteen give; eighteen
    // are taken as they are.
    for (int n : {17, 18}) {
        std::vector<Point3d> row = PlacedRow(kShape, 8, 100000.0, 0.0, 0.0);
        GeomUtil::Interpolate(row, n);
        ASSERT_EQ(row.size(), static_cast<std::size_t>(n));
        std::vector<Point3d> resampled = row;
        GeomUtil::Interpolate(resampled, 18);
        CSailSection asGiven;
        CSailSection asResampled;
        const bool same = Same(Smooth(row, asGiven), Smooth(resampled, asResampled));
        EXPECT_EQ(same, n < 18) << n << " points";
    }
}

TEST(SectionSmoothingTest, AParameterThatStartsAtZeroNeverMoves)
{
    const std::vector<Point3d> row = PlacedRow(kShape, 20, 100000.0, 0.0, 0.0);
    struct Case {
        const char* name;
        std::function<void(CSailSection&)> zero;
        std::function<double(const CSailSection&)> read;
    };
    const Case cases[] = {
        {"mid magnitude", [](CSailSection& s) { s.SetMidMag(0.0); }, [](const CSailSection& s) { return s.GetMidMag(); }},
        {"entry magnitude", [](CSailSection& s) { s.SetEntryMag(0.0); },
         [](const CSailSection& s) { return s.GetEntryMag(); }},
    };
    for (const Case& c : cases) {
        CSailSection section;
        c.zero(section);
        Smooth(row, section);
        EXPECT_EQ(c.read(section), 0.0) << c.name;
        EXPECT_GT(section.GetCamber(), 5.0) << c.name;
    }
}

// The step search on one value, against a row on which the error is exactly the
// distance of that value from where the row was made, times a constant.
TEST(SectionSmoothingTest, TheStepSearchStepsAFifthReversesAtAThirdAndStops)
{
    auto rowFor = [](double depth) {
        double p[7];
        std::copy(std::begin(kShape), std::end(kShape), p);
        p[0] = depth;
        BezierCurveD fwd;
        BezierCurveD aft;
        SectionSmoothingProbe::UpdateCurves(fwd, aft, p);
        // The stations of the error are the rows's own points: only the depth moves them.
        std::vector<Point3d> row;
        for (int m = 0; m < 10; ++m)
            row.push_back(fwd.Evaluate(m / 9.0));
        for (int m = 1; m < 10; ++m)
            row.push_back(aft.Evaluate(m / 9.0));
        return row;
    };
    struct Case {
        const char* name;
        double made;
        double start;
        double expected;
    };
    const Case cases[] = {
        // Every step better: thirty steps of a fifth of the start value.
        {"thirty steps", 0.5, 0.01, 0.07},
        // Too small a change of the error ends the search after one step.
        {"error settled", 0.5, 1e-5, 1.2e-5},
        // Past the best value the search turns back at a third of the step, five
        // times, until the step is below a thousandth of the start value.
        {"turned back", 0.105, 0.1, 0.1 * (1 + 0.2 - 0.2 + 0.2 / 3 - 0.2 / 9 + 0.2 / 27)},
    };
    for (const Case& c : cases) {
        double p[7];
        std::copy(std::begin(kShape), std::end(kShape), p);
        p[0] = c.start;
        SectionSmoothingProbe::MinimiseVariable(rowFor(c.made), p, 0);
        EXPECT_NEAR(p[0], c.expected, 1e-12) << c.name;
    }
}

TEST(SectionSmoothingTest, TheFirstCamberAndDraftMoveTheAnglesWhateverTheCamberLinkedOption)
{
    const std::vector<Point3d> row = PlacedRow(kShape, 20, 100000.0, 0.0, 0.0);
    Params results[2];
    for (bool on : {false, true}) {
        const CamberLinked linked(on);
        CSailSection section(nullptr, 4.0, 30.0, 0.0, 5.0, -40.0, 0.5, 0.0);
        results[on] = Smooth(row, section);
        EXPECT_EQ(GetGlobalSettings()->GetCamberLinked(), on);
    }
    EXPECT_TRUE(Same(results[0], results[1]));
}

TEST(SectionSmoothingTest, ASymmetricSpinnakerSectionEndsMirroredAtDraftFifty)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Spinnaker);
    sail.DeleteSections();
    auto* section = new CSailSection(&sail, 20.0, 50.0, 0.0, 30.0, -30.0, 0.5, 0.0);
    sail.GetSections().push_back(section);
    // The row is not symmetric: its exit is flatter than its entry.
    const std::vector<Point3d> row = PlacedRow(kShape, 20, 100000.0, 0.0, 0.0);
    BezierCurveD fwd;
    BezierCurveD aft;
    SectionSmoothing::GetSectionParams(row, fwd, aft, *section);
    EXPECT_EQ(section->GetDraft(), 50.0);
    EXPECT_EQ(section->GetEntryA(), -section->GetExitA());
    EXPECT_EQ(section->GetEntryMag(), section->GetExitMag());
    // The exit values are set last: the aft half's end holds on both sides.
    const Point3d back = -aft.TangentAt(1.0);
    const Point3d chord = row.back() - row.front();
    const double exit = std::acos(back.scalar_prod_angle(chord));
    EXPECT_NEAR(section->GetExitA(), (modelunits::kPi - exit) * -modelunits::kDegreesPerRadian, 1e-9);
    EXPECT_NEAR(section->GetExitMag(), back.norm() / chord.norm(), 1e-12);
    EXPECT_GT(std::fabs(section->GetEntryA() - std::acos(fwd.TangentAt(0.0).scalar_prod_angle(chord)) / kDegree), 1.0);
}

// A section that cannot be measured is left as it was by every form, and so are the
// form's results.
TEST(SectionSmoothingTest, AChordWithoutLengthLeavesEverythingUnchanged)
{
    const std::vector<Point3d> loop = {Point3d(0, 0, 0), Point3d(50, 40, 0), Point3d(100, 0, 0), Point3d(50, -40, 0),
                                       Point3d(0, 0, 0)};
    double v[6] = {1, 2, 3, 4, 5, 6};
    SectionSmoothing::GetSectionParams(loop, v[0], v[1], v[2], v[3]);
    BezierCurveD curve;
    SectionSmoothing::GetSectionParams(loop, curve, v[0], v[1], v[2], v[3], v[4], v[5]);
    BezierCurveD fwd;
    BezierCurveD aft;
    SectionSmoothing::GetSectionParams(loop, fwd, aft, v[0], v[1], v[2], v[3], v[4], v[5]);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(v[i], i + 1.0);
    EXPECT_EQ(curve.GetControlPoint(1), Point3d(0, 0, 0));

    CSailSection section(nullptr, 9.0, 41.0, 0.0, 22.0, -11.0, 0.5, 0.0);
    const Params before = ReadParams(section);
    double error = -1.0;
    SectionSmoothing::GetSectionParams(loop, fwd, aft, section, error);
    EXPECT_TRUE(Same(ReadParams(section), before));
    EXPECT_EQ(error, -1.0);

    const std::vector<Point3i> imported = {Point3i(0, 0, 0), Point3i(50000, 40000, 0), Point3i(0, 0, 0)};
    Point3i deepest(7, 7, 7);
    SectionSmoothing::GetSectionParams3DM(imported, section, false, deepest);
    SectionSmoothing::GetSectionParams3DMMethod2(imported, section, false);
    EXPECT_TRUE(Same(ReadParams(section), before));
    EXPECT_EQ(deepest, Point3i(7, 7, 7));
}

// ---- Imported sections -------------------------------------------------------------------------

namespace {

// An imported section in model units: the halves of kShape on a chord of 2 m from
// (100000, 50000, 800000) in the plan direction yaw, depth to port or starboard.
std::vector<Point3i> Imported(double yaw, double side)
{
    std::vector<Point3i> pts;
    for (const Point3d& p : PlacedRow(kShape, 15, 200000.0, yaw, 800000.0)) {
        const Point3d off = p - Point3d(1000.0, 2000.0, 800000.0);
        const Point3d along(std::cos(yaw), std::sin(yaw), 0.0);
        const double x = off.x * along.x + off.y * along.y;
        const double y = -off.x * along.y + off.y * along.x;
        const Point3d q = along * x + Point3d(-along.y, along.x, 0.0) * (side * y);
        pts.emplace_back(static_cast<int>(100000 + q.x), static_cast<int>(50000 + q.y), 800000);
    }
    return pts;
}

} // namespace

TEST(SectionSmoothingTest, AnImportedSectionIsTurnedOntoItsChordAndMeasured)
{
    CBasicSail sail;
    sail.SetSailType(CBasicSail::Main);
    sail.DeleteSections();
    auto* section = new CSailSection(sail);
    section->SetPosition(0.5);
    sail.GetSections().push_back(section);

    struct Case {
        double yaw;
        bool separateMid;
    };
    for (const Case& c : {Case{-0.2, false}, Case{0.35, true}}) {
        Point3i deepest;
        const std::vector<Point3i> pts = Imported(c.yaw, 1.0);
        SectionSmoothing::GetSectionParams3DM(pts, *section, c.separateMid, deepest);
        EXPECT_NEAR(section->GetTwist(), std::fabs(c.yaw) / kDegree, 1e-3) << c.yaw;
        EXPECT_NEAR(section->GetCamber(), 12.0, 0.2) << c.yaw;
        EXPECT_NEAR(section->GetDraft(), 40.0, 3.0) << c.yaw;
        EXPECT_NEAR(section->GetEntryA(), 30.0, 3.0) << c.yaw;
        EXPECT_NEAR(section->GetExitA(), -15.0, 3.0) << c.yaw;
        // The deepest point is one of the points as given.
        EXPECT_NE(std::find(pts.begin(), pts.end(), deepest), pts.end()) << c.yaw;
        // The section was rebuilt.
        EXPECT_FALSE(section->IsDirty()) << c.yaw;
        if (c.separateMid) {
            EXPECT_NE(section->GetMidMag(), section->GetMidMagAft());
        }
    }

    // The same section curving the other way has no inner point at a positive depth:
    // the section stays as the last import left it.
    const Params before = ReadParams(*section);
    Point3i deepest(1, 2, 3);
    SectionSmoothing::GetSectionParams3DM(Imported(0.1, -1.0), *section, false, deepest);
    EXPECT_TRUE(Same(ReadParams(*section), before));
    EXPECT_EQ(deepest, Point3i(1, 2, 3));
}

TEST(SectionSmoothingTest, ImportedPointsCloserThanAHundredUnitsAreDropped)
{
    CSailSection plain(nullptr, 0.0, 0.0, 0.0, 0.0, 0.0, 0.5, 0.0);
    CSailSection crowded = plain;
    std::vector<Point3i> pts = Imported(0.0, 1.0);
    Point3i deepest;
    SectionSmoothing::GetSectionParams3DM(pts, plain, false, deepest);
    // A point 99 units past each point changes nothing.
    std::vector<Point3i> doubled;
    for (const Point3i& p : pts) {
        doubled.push_back(p);
        if (&p != &pts.back())
            doubled.push_back(p + Point3i(99, 0, 0));
    }
    SectionSmoothing::GetSectionParams3DM(doubled, crowded, false, deepest);
    EXPECT_TRUE(Same(ReadParams(plain), ReadParams(crowded)));

    // Too few points after the drop: nothing is read.
    CSailSection untouched(nullptr, 9.0, 41.0, 0.0, 22.0, -11.0, 0.5, 0.0);
    const Params before = ReadParams(untouched);
    SectionSmoothing::GetSectionParams3DM({Point3i(0, 0, 0), Point3i(50, 50, 0), Point3i(100000, 0, 0)}, untouched,
                                          false, deepest);
    EXPECT_TRUE(Same(ReadParams(untouched), before));
}

TEST(SectionSmoothingTest, AnImportedFootSectionGetsNoTwistWithoutSectionsBelowIt)
{
    for (double below : {0.0, -0.2}) {
        CBasicSail sail;
        sail.SetSailType(CBasicSail::Main);
        sail.DeleteSections();
        if (below < 0.0)
            sail.GetSections().push_back(new CSailSection(&sail, 8.0, 40.0, 0.0, 10.0, -10.0, below, 0.0));
        auto* foot = new CSailSection(&sail, 8.0, 40.0, 0.0, 10.0, -10.0, 0.0, 0.0);
        sail.GetSections().push_back(foot);
        Point3i deepest;
        SectionSmoothing::GetSectionParams3DM(Imported(0.25, 1.0), *foot, false, deepest);
        EXPECT_NEAR(foot->GetTwist(), below < 0.0 ? 0.25 / kDegree : 0.0, 1e-3) << below;
    }
}

TEST(SectionSmoothingTest, TheSecondImportMethodReadsOneWholeFitSplitAtItsDeepestPoint)
{
    CSailSection section(nullptr, 0.0, 0.0, 0.0, 0.0, 0.0, 0.5, 0.0);
    for (bool separateMid : {false, true}) {
        SectionSmoothing::GetSectionParams3DMMethod2(Imported(0.0, 1.0), section, separateMid);
        // One cubic over the whole section stands a little below the two halves' top.
        EXPECT_NEAR(section.GetCamber(), 12.0, 1.0);
        EXPECT_NEAR(section.GetDraft(), 40.0, 4.0);
        EXPECT_NEAR(section.GetEntryA(), 30.0, 4.0);
        EXPECT_NEAR(section.GetExitA(), -15.0, 4.0);
        EXPECT_TRUE(section.IsDirty());
    }
}

// ---- Sections measured from the reference sails -----------------------------------------------

namespace {

// The built section's halves sampled in space, each point moved by up to a millimetre.
std::vector<Point3d> Measured(CSailSection& section)
{
    std::vector<Point3d> pts;
    unsigned seed = 12345;
    auto jitter = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<double>((seed >> 8) % 201) - 100.0;
    };
    for (int half = 0; half < 2; ++half) {
        const BezierCurve& curve = *section.GetBezierCurve(half);
        for (int i = half; i <= 20; ++i) {
            Point3d p(curve.Evaluate(i / 20.0));
            if (i > 0 && !(half == 1 && i == 20))
                p += Point3d(jitter(), jitter(), jitter());
            pts.push_back(p);
        }
    }
    return pts;
}

} // namespace

// Each inner design section of the reference main and spinnaker, built, sampled and
// shaken by up to a millimetre, gives back its camber; the main its draft and angles
// too. The spinnaker's sections are arcs of ellipses, which the two halves follow in
// depth but not at their ends; its sections stay symmetric.
TEST(SectionSmoothingTest, MeasuredSectionsOfTheReferenceMainAndSpinnakerAreRecovered)
{
    const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    for (SailKind kind : {SailKind::Main, SailKind::Spinnaker}) {
        const std::unique_ptr<CBasicSail> sail = boat.Sail(kind);
        int measuredSections = 0;
        for (CSailSection* design : sail->GetSections()) {
            if (design->GetPosition() <= 0.0 || design->GetPosition() >= 1.0)
                continue;
            ++measuredSections;
            CSailSection measured(*sail);
            measured.SetPosition(design->GetPosition());
            double error = 0.0;
            BezierCurveD fwd;
            BezierCurveD aft;
            SectionSmoothing::GetSectionParams(Measured(*design), fwd, aft, measured, error);
            const std::string at = std::string(referencedesigns::Name(kind)) + " at " +
                                   std::to_string(design->GetPosition());
            EXPECT_NEAR(measured.GetCamber(), design->GetCamber(), 0.3) << at;
            EXPECT_LT(error, 0.003) << at;
            // The halves stand on the measured luff and leech.
            EXPECT_LT((fwd.GetControlPoint(0) - Point3d(design->GetBezierCurve(0)->Evaluate(0.0))).norm(), 1.0) << at;
            EXPECT_LT((aft.GetControlPoint(3) - Point3d(design->GetBezierCurve(1)->Evaluate(1.0))).norm(), 1.0) << at;
            if (kind == SailKind::Main) {
                EXPECT_NEAR(measured.GetCamber(), design->GetCamber(), 0.05) << at;
                EXPECT_NEAR(measured.GetDraft(), design->GetDraft(), 4.0) << at;
                EXPECT_NEAR(measured.GetEntryA(), design->GetEntryA(), 1.5) << at;
                EXPECT_NEAR(measured.GetExitA(), design->GetExitA(), 3.5) << at;
            } else {
                EXPECT_EQ(measured.GetDraft(), 50.0) << at;
                EXPECT_EQ(measured.GetEntryA(), -measured.GetExitA()) << at;
                EXPECT_EQ(measured.GetEntryMag(), measured.GetExitMag()) << at;
            }
        }
        EXPECT_GE(measuredSections, 3) << referencedesigns::Name(kind);
    }
}
