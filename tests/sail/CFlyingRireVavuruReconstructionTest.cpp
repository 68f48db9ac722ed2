// The flying shape rebuilt from traces on the reference main: untouched traces give the
// design's sections back, the foot's inner points follow the foot round, the rebuild
// refuses what it cannot rebuild from, batten ends become roach values by their side
// of the leech line, the looked-at point is moved until the head meets the traced head,
// and the sections are spaced afresh.
#include "sail/CFlyingRireVavuru.h"

#include "support/ArchiveBytes.h"

#include "examples/reference/ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "sail/details/CSailBatten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace flyingrebuildtest {

Point2d Shown(const CFlyingRireVavuru& flying, const Point3d& p)
{
    const Point3d q = (flying.GetCameraTransform() * MyMatrix::BuildVertVector(p)).GetQuadVector();
    return Point2d(q.x, q.y);
}

struct TracedMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CFlyingRireVavuru flying;
    explicit TracedMain(int sectionPoints = 12)
    {
        flying.SetBaseSail(sail.get(), true);
        flying.SetCameraFoV(Point2d(60.0, 40.0));
        flying.SetCameraPosition(Point3d(0.3, 0.5, 3.0));
        flying.SetCameraDirection(Point3d(0.0, 0.5, 0.0));
        flying.SetNumSectionPoints(sectionPoints);
        flying.init_flying_sail_curves(Point2i());
    }
};

// The signed distance of (x, z) from the line a-b in the (x, z) plane.
double SideOfLine(const Point3d& a, const Point3d& b, double x, double z)
{
    const double dx = b.x - a.x, dz = b.z - a.z;
    return ((z - b.z) * (a.x - b.x) - (x - b.x) * (a.z - b.z)) / std::hypot(dx, dz);
}

} // namespace flyingrebuildtest

using namespace flyingrebuildtest;

TEST(CFlyingRireVavuruReconstructionTest, UntouchedTracesGiveTheSectionsBack)
{
    TracedMain m;
    CBasicSail& flying = *m.flying.GetFlyingSail();
    const int count = flying.GetNumSections();
    ASSERT_GE(count, 3);
    ASSERT_EQ(static_cast<int>(m.flying.GetScreenCurves().size()), count);
    std::vector<CSailSection> before;
    for (CSailSection* s : flying.GetSections())
        before.push_back(*s);
    const std::vector<std::vector<Point3d>> traced = m.flying.GetSectionPolylines();
    m.flying.build_flying_sail();
    EXPECT_FALSE(m.flying.GetDataChanged());
    EXPECT_TRUE(m.flying.GetSectionListDataDirty());
    ASSERT_EQ(flying.GetNumSections(), count);
    const std::vector<std::vector<Point3d>>& rebuilt = m.flying.GetSectionPolylines();
    ASSERT_EQ(rebuilt.size(), traced.size());
    for (int i = 1; i < count; ++i) {
        SCOPED_TRACE(i);
        const CSailSection& was = before[static_cast<size_t>(i)];
        const CSailSection& now = *flying.GetSections()[static_cast<size_t>(i)];
        EXPECT_EQ(now.GetPosition(), was.GetPosition());
        // The rays meet the section planes where the traced points were (to 0.1 mm).
        for (size_t j = 0; j < traced[static_cast<size_t>(i)].size(); ++j)
            EXPECT_LT((rebuilt[static_cast<size_t>(i)][j] - traced[static_cast<size_t>(i)][j]).norm(), 10.0) << j;
        // The fit of twelve points gives the shape within these.
        EXPECT_NEAR(now.GetCamber(), was.GetCamber(), 0.5);
        EXPECT_NEAR(now.GetDraft(), was.GetDraft(), 4.0);
        EXPECT_NEAR(now.GetTwist(), was.GetTwist(), 0.5);
        EXPECT_NEAR(now.GetEntryA(), was.GetEntryA(), 3.0);
        EXPECT_NEAR(now.GetExitA(), was.GetExitA(), 3.0);
    }
    std::unique_ptr<CSailSection> base(m.sail->CreateSectionAt(before[0].GetPosition()));
    EXPECT_EQ(flying.GetSections()[0]->GetCamber(), base->GetCamber()) << "the foot keeps the base design's section";
    EXPECT_EQ(flying.GetSections()[0]->GetTwist(), 0.0);
}

TEST(CFlyingRireVavuruReconstructionTest, TheFootsInnerPointsFollowTheFootRound)
{
    TracedMain m;
    const std::vector<Point3d> traced = m.flying.GetSectionPolylines()[0];
    m.flying.build_flying_sail();
    const std::vector<Point3d>& rebuilt = m.flying.GetSectionPolylines()[0];
    ASSERT_EQ(rebuilt.size(), traced.size());
    // The ends lie on the foot section's plane, where the traced ends were.
    EXPECT_LT((rebuilt.front() - traced.front()).norm(), 10.0);
    EXPECT_LT((rebuilt.back() - traced.back()).norm(), 10.0);
    // The inner points are taken on that plane lowered by the round where each ray
    // meets the tack's height: never above the plain plane's point for a convex foot.
    CEditableCurve* foot = m.flying.GetFlyingSail()->GetFootCurveData();
    ASSERT_NE(foot, nullptr);
    bool lowered = false;
    for (size_t j = 1; j + 1 < rebuilt.size(); ++j)
        lowered = lowered || std::fabs(rebuilt[j].z - traced[j].z) > 1.0;
    EXPECT_EQ(lowered, foot->GetMaxDepth() != 0) << "a straight foot leaves the points on the plain plane";
}

TEST(CFlyingRireVavuruReconstructionTest, WhatCannotBeRebuiltIsLeftAsItIs)
{
    TracedMain few(2);
    EXPECT_TRUE(few.flying.GetScreenCurves().empty()) << "two points make no curve";
    EXPECT_TRUE(few.flying.GetSectionPolylines().empty());

    // More traces than the flying sail has sections (its sections changed since).
    TracedMain m;
    CBasicSail& flying = *m.flying.GetFlyingSail();
    const int count = flying.GetNumSections();
    m.flying.ResetSections(count - 1);
    ASSERT_EQ(flying.GetNumSections(), count - 1);
    const CSailSection* first = flying.GetSections()[0];
    m.flying.build_flying_sail();
    EXPECT_EQ(flying.GetSections()[0], first);
    EXPECT_TRUE(m.flying.GetDataChanged());
    // SetBaseSail does not rebuild either when the counts differ.
    m.flying.SetBaseSail(m.sail.get(), false);
    EXPECT_EQ(flying.GetSections()[0], first);

    // A record loaded before its base is named.
    TracedMain source;
    CFlyingRireVavuru loaded;
    testsupport::Load(loaded, testsupport::Store(source.flying));
    ASSERT_NE(loaded.GetFlyingSail(), nullptr);
    const CSailSection* kept = loaded.GetFlyingSail()->GetSections()[0];
    loaded.build_flying_sail();
    EXPECT_EQ(loaded.GetFlyingSail()->GetSections()[0], kept);

    CFlyingRireVavuru bare;
    bare.build_flying_sail();
    bare.align_to_view();
    bare.build_batten_roach_values();
    bare.update_batten_point(0, Point2d());
    bare.ResetSections(3);
    EXPECT_EQ(bare.GetFlyingSail(), nullptr);
}

TEST(CFlyingRireVavuruReconstructionTest, BattenEndsBecomeRoachByTheirSideOfTheLeech)
{
    TracedMain m;
    CBasicSail& flying = *m.flying.GetFlyingSail();
    std::vector<CSailBatten*>& battens = flying.GetBattenList();
    if (battens.empty()) {
        battens.push_back(new CSailBatten(flying, false, 50.0, 120000, 90.0, 5000));
        flying.SetGeomDirty(true);
    }
    m.flying.init_batten_points();
    ASSERT_EQ(m.flying.GetBattenPoints().size(), battens.size());
    CSailBatten& batten = *battens[0];
    const Point3d HA(flying.GetHeadAft().x, flying.GetHeadAft().y, flying.GetHeadAft().z);
    const Point3d C(flying.GetClew().x, flying.GetClew().y, flying.GetClew().z);
    // The batten's straight line as it lies now (a new roach moves its leech end).
    const auto batten_line = [&](Point3d& P0, Point3d& P1) {
        int n = 0;
        std::unique_ptr<Point3i[]> line(batten.GetPoints3d(n, -1.0, false));
        ASSERT_GE(n, 2);
        P0 = Point3d(line[0].x, line[0].y, line[0].z);
        const Point3i& last = line[static_cast<size_t>(n - 1)];
        P1 = Point3d(last.x, last.y, last.z);
    };
    struct Case {
        double distance;
        int roach;
    };
    for (const Case& c : {Case{0.0, 0}, Case{100.0, 100}, Case{-100.0, -100}}) {
        Point3d P0, P1;
        batten_line(P0, P1);
        const double a = batten.GetSection()->GetTwist() * modelunits::kDegree;
        // Aft of the leech line, for the point at parameter u along the batten: linear
        // in u. Find where it is 0, then 100 units either way (slightly past, so that
        // truncation toward zero lands on the value).
        const auto aft = [&](double u) {
            const Point3d p = P0 + (P1 - P0) * u;
            return -SideOfLine(HA, C, p.x * std::cos(a) + p.y * std::sin(a), p.z);
        };
        const double s0 = aft(0.0);
        const double slope = aft(1.0) - s0;
        ASSERT_GT(std::fabs(slope), 1.0);
        const double target = c.distance + (c.distance > 0 ? 0.01 : c.distance < 0 ? -0.01 : 0.0);
        m.flying.update_batten_point(0, Shown(m.flying, P0 + (P1 - P0) * ((target - s0) / slope)));
        m.flying.build_batten_roach_values();
        EXPECT_EQ(batten.GetRoach(), c.roach) << c.distance;
    }
    // Beyond the batten's leech end the point is not held back.
    Point3d P0, P1;
    batten_line(P0, P1);
    m.flying.update_batten_point(0, Shown(m.flying, P0 + (P1 - P0) * -0.5));
    EXPECT_LT((m.flying.GetBattenPoints()[0] - (P0 + (P1 - P0) * -0.5)).norm(), 2.0);
    const std::vector<Point3d> held = m.flying.GetBattenPoints();
    m.flying.update_batten_point(static_cast<int>(held.size()), Point2d(0.5, 0.5));
    m.flying.update_batten_point(-1, Point2d(0.5, 0.5));
    EXPECT_EQ(m.flying.GetBattenPoints(), held);
}

TEST(CFlyingRireVavuruReconstructionTest, TheLookedAtPointMovesUntilTheHeadMeetsItsTrace)
{
    // A camera that looks down the sail's height at a slant, so that the looked-at
    // point's x moves the picture across and its z moves it up and down.
    TracedMain m;
    m.flying.SetCameraPosition(Point3d(0.3, 2.0, 2.0));
    m.flying.init_flying_sail_curves(Point2i());
    const Point3d target = m.flying.GetCameraDirection();
    m.flying.align_to_view();
    EXPECT_EQ(m.flying.GetCameraDirection().x, target.x) << "the sail's head is where the curves were traced";

    // The last curve's first point traced a little off the projected head.
    std::vector<CEditableCurve> curves = m.flying.GetScreenCurves();
    CEditableCurve& top = curves.back();
    int n = 0;
    Point2d* points = top.GetPoints(n);
    std::vector<Point2d> moved(points, points + n);
    moved[0] = moved[0] + Point2d(0.02, -0.015);
    top.SetPoints(moved.data(), n, false);
    m.flying.SetScreenCurves(curves);
    m.flying.align_to_view();
    int luffCount = 0;
    std::unique_ptr<Point3i[]> luff(m.flying.GetFlyingSail()->GetLuffPoints(luffCount));
    const Point3i head = luff[static_cast<size_t>(luffCount - 1)];
    const Point2d shown = Shown(m.flying, Point3d(head.x, head.y, head.z));
    EXPECT_NEAR(shown.x, moved[0].x, 1e-4);
    EXPECT_NEAR(shown.y, moved[0].y, 1e-4);
    EXPECT_EQ(m.flying.GetCameraDirection().y, target.y) << "only x and z of the looked-at point move";
}

TEST(CFlyingRireVavuruReconstructionTest, SectionsAreSpacedAfresh)
{
    TracedMain m;
    CBasicSail& flying = *m.flying.GetFlyingSail();
    const int count = flying.GetNumSections();
    const CSailSection* first = flying.GetSections()[0];
    m.flying.ResetSections(1);
    m.flying.ResetSections(count);
    EXPECT_EQ(flying.GetSections()[0], first);
    m.flying.ResetSections(3);
    ASSERT_EQ(flying.GetNumSections(), 3);
    EXPECT_EQ(flying.GetSections()[0]->GetPosition(), 0.0);
    EXPECT_EQ(flying.GetSections()[1]->GetPosition(), 0.5);
    EXPECT_EQ(flying.GetSections()[2]->GetPosition(), 1.0);
}
