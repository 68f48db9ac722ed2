// The radial panel's edge runs as the zone builders give them, the edges read back
// from a developed panel, its role flags, and copies that own their arrays.
#include "cutting/FiberRadialPanel2d.h"
#include "cutting/RadialPanel2d.h"

#include "sail/PanelRasterImage.h"
#include "settings/GlobalSettings.h"
#include "support/Points.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <type_traits>
#include <vector>

using testsupport::AsVector;
using testsupport::SamePath;

namespace {

using Pts = std::vector<Point3i>;

// A radial panel whose protected state a test reads, and which it can "develop" by
// laying the runs flat as their side view (x, z), as development leaves the points:
// the left run first, then the right run.
class ProbePanel : public RadialPanel2d {
public:
    ProbePanel() = default;
    explicit ProbePanel(ProbePanel* other) : RadialPanel2d(other) {}

    void LayFlat()
    {
        FreeDevelopedPoints();
        Pts all = edge1;
        all.insert(all.end(), edge2.begin(), edge2.end());
        pointCount = static_cast<int>(all.size());
        points3d = new Point3i[all.size()];
        points2d = new Point2d[all.size()];
        for (size_t i = 0; i < all.size(); ++i) {
            points3d[i] = all[i];
            points2d[i] = Point2d(all[i].x, all[i].z);
        }
    }
    void SetTris(const Pts& t) { tris = t; }
    Pts Edge1() const { return edge1; }
    Pts Edge2() const { return edge2; }
    int NLeft() const { return nLeft; }
    int NLeftExtra() const { return nLeftExtra; }
    int NBottom() const { return nBottom; }
    int NBottomExtra() const { return nBottomExtra; }
    int NRightTop() const { return nRightTop; }
    int NLuffExtra() const { return nLuffExtra; }
    bool RightExtraAdded() const { return rightExtraAdded; }
    bool FlipPanel() const { return flipPanel; }
    bool SeamOnTop() const { return seamOnTop; }
    double ReplaceAngle() const { return replaceAngle; }
    void SetReplaceAngle(double a) { replaceAngle = a; }
    void SetFlipReference(Point2d p) { flipReference = p; }
    size_t NumImages() const { return rasterImages.size(); }
    PanelRasterImage* Image(size_t i) const { return rasterImages[i]; }
};

Point3i Up(int z) { return Point3i(0, 0, z); }

template <class P>
std::vector<P> Take(P* owned, const int& n)
{
    std::unique_ptr<P[]> hold(owned);
    return AsVector(hold.get(), n);
}

} // namespace

static_assert(!std::is_copy_constructible_v<RadialPanel2d> && !std::is_copy_assignable_v<RadialPanel2d>,
              "radial panels are copied through the pointer constructor only");

TEST(RadialPanel2d, StartsEmptyWithTheSettingsFlipAndSeamSide)
{
    for (bool on : {false, true}) {
        testsupport::SettingScope flip(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, on);
        testsupport::SettingScope bottom(&GlobalSettings::GetSeamBottom, &GlobalSettings::SetSeamBottom, on);
        ProbePanel p;
        EXPECT_EQ(p.GetType(), Panel2d::radial);
        EXPECT_EQ(p.FlipPanel(), on);
        EXPECT_EQ(p.SeamOnTop(), !on);
        EXPECT_EQ(p.GetNumEdge1Points(), 0);
        EXPECT_EQ(p.GetSurfaceAlpha(), 0.0);
        EXPECT_FALSE(p.GetFlipped());
        EXPECT_FALSE(p.GetTopAsRight());
        EXPECT_EQ(p.GetArea(), 0.0);
        int n = -1;
        EXPECT_EQ(p.GetLeft2d(n), nullptr);
    }
}

TEST(RadialPanel2d, LeftRunKeepsPointsMoreThanAMillimetreApartAndEndsAtTheLastGiven)
{
    struct Case {
        Pts given;
        Pts run;
    } cases[] = {
        // 50 and 180 lie within 100 of the point kept before them; 180 then ends the run.
        {{Up(0), Up(50), Up(120), Up(180)}, {Up(0), Up(180)}},
        // Exactly 100 is not farther than 100.
        {{Up(0), Up(100), Up(201)}, {Up(0), Up(201)}},
        // Everything within 100 of the first: the run is the single last point.
        {{Up(0), Up(40), Up(90)}, {Up(90)}},
    };
    for (Case& c : cases) {
        ProbePanel p;
        p.SetLeftPoints(c.given.data(), static_cast<int>(c.given.size()));
        EXPECT_EQ(p.Edge1(), c.run);
        EXPECT_EQ(p.NLeft(), static_cast<int>(c.run.size()));
        // The right run filters the same way.
        p.SetRightPoints(c.given.data(), static_cast<int>(c.given.size()));
        EXPECT_EQ(p.Edge2(), c.run);
    }
    ProbePanel p;
    p.SetRightPoints(nullptr, 3);
    EXPECT_TRUE(p.Edge2().empty());
}

TEST(RadialPanel2d, AppendedRunsFilterAgainstTheRunsEnd)
{
    ProbePanel p;
    Pts left = {Up(0), Up(1000)};
    p.SetLeftPoints(left.data(), 2);
    // Every appended point within 100 of the end: nothing appended, the end moves.
    Pts near = {Up(1000), Up(1050), Up(1080)};
    p.AddLeftPoints(near.data(), 3);
    EXPECT_EQ(p.Edge1(), (Pts{Up(0), Up(1080)}));
    EXPECT_EQ(p.NLeftExtra(), 0);
    EXPECT_EQ(p.NLeft(), 2);
    Pts more = {Up(1080), Up(1500), Up(2000)};
    p.AddLeftPoints(more.data(), 3);
    EXPECT_EQ(p.NLeftExtra(), 2);
    EXPECT_EQ(p.NLeft(), 4);
    // The top behind the left points, filtered at 3.
    Pts top = {Point3i(2, 0, 2000), Point3i(500, 0, 2000)};
    p.SetTopPoints(top.data(), 2);
    EXPECT_EQ(p.GetNumEdge1Points(), 5);

    ProbePanel r;
    Pts right = {Up(0), Up(1000)};
    r.SetRightPoints(right.data(), 2);
    Pts one = {Up(1006)};
    r.AddRightPoints(one.data(), 1, false);
    EXPECT_EQ(r.GetnRightExtra(), 1);
    EXPECT_EQ(r.NRightTop(), 0);
    EXPECT_TRUE(r.RightExtraAdded());
    Pts closeTop = {Up(1020), Point3i(300, 0, 1020)};
    r.AddRightPoints(closeTop.data(), 2, true);
    EXPECT_EQ(r.NRightTop(), 2);
    EXPECT_EQ(r.GetnRightExtra(), 0);
}

TEST(RadialPanel2d, BottomAndExtraPiecesGoInFrontOfTheirRuns)
{
    ProbePanel p;
    Pts right = {Point3i(1000, 0, 0), Point3i(1000, 0, 1000)};
    p.SetRightPoints(right.data(), 2);
    // The bottom is kept whole; the old run's first point repeats the bottom's end.
    Pts bottom = {Point3i(0, 0, 0), Point3i(500, 0, 0), Point3i(1000, 0, 0)};
    p.SetBottomPoints(bottom.data(), 3);
    EXPECT_EQ(p.Edge2(), (Pts{Point3i(0, 0, 0), Point3i(500, 0, 0), Point3i(1000, 0, 0), Point3i(1000, 0, 1000)}));
    EXPECT_EQ(p.NBottom(), 3);
    // Extras behind the bottom drop only exact repeats.
    Pts extra = {Point3i(1000, 0, 0), Point3i(1001, 0, 0)};
    p.AddBottomPoints(extra.data(), 2);
    EXPECT_EQ(p.Edge2(), (Pts{Point3i(0, 0, 0), Point3i(500, 0, 0), Point3i(1000, 0, 0), Point3i(1001, 0, 0),
                              Point3i(1000, 0, 1000)}));
    EXPECT_EQ(p.GetnBottomExtra(), 2);

    ProbePanel l;
    Pts left = {Up(0), Up(1000)};
    l.SetLeftPoints(left.data(), 2);
    Pts luff = {Point3i(0, 0, -500), Point3i(0, 0, -50)};
    l.AddLuffExtra(luff.data(), 2);
    // Unfiltered in front; the old first point lies within 100 of the piece's end.
    EXPECT_EQ(l.Edge1(), (Pts{Point3i(0, 0, -500), Point3i(0, 0, -50), Up(1000)}));
    EXPECT_EQ(l.NLuffExtra(), 2);
    EXPECT_EQ(l.NLeft(), 3);

    Pts zone = {Up(0), Up(5)};
    l.AddZoneEdgePoints3d(zone.data(), 1, 2);
    l.AddZoneEdgePoints3d(nullptr, 2, 2);
    EXPECT_TRUE(l.GetZoneEdges().empty());
    l.AddZoneEdgePoints3d(zone.data(), 2, 4);
    ASSERT_EQ(l.GetZoneEdges().size(), 1u);
    EXPECT_EQ(l.GetZoneEdges()[0].edge, 4);
    EXPECT_EQ(l.GetZoneEdges()[0].points, zone);
}

TEST(RadialPanel2d, EdgesOfADevelopedGore)
{
    // Left run up x = 0, bottom along z = 0, right run up x = 1000.
    ProbePanel p;
    Pts left = {Up(0), Up(1000), Up(2000)};
    p.SetLeftPoints(left.data(), 3);
    Pts right = {Point3i(1000, 0, 0), Point3i(1000, 0, 2000)};
    p.SetRightPoints(right.data(), 2);
    Pts bottom = {Point3i(0, 0, 0), Point3i(500, 0, 0)};
    p.SetBottomPoints(bottom.data(), 2);
    int n = 0;
    // Undeveloped: counts set, no points.
    EXPECT_EQ(p.GetRight3d(n), nullptr);
    EXPECT_EQ(n, 3);
    p.LayFlat();

    EXPECT_EQ(Take(p.GetLeft3d(n), n), left);
    EXPECT_TRUE(SamePath(Take(p.GetLeft2d(n), n), {Point2d(0, 0), Point2d(0, 1000), Point2d(0, 2000)}));
    // The right edge starts at the bottom's corner on the sail, after it on the plane.
    EXPECT_EQ(Take(p.GetRight3d(n), n), (Pts{Point3i(500, 0, 0), Point3i(1000, 0, 0), Point3i(1000, 0, 2000)}));
    EXPECT_TRUE(SamePath(Take(p.GetRight2d(n), n), {Point2d(1000, 0), Point2d(1000, 2000)}));
    EXPECT_EQ(Take(p.Get3dBottomPoints(n), n), bottom);
    // No top run: the chord between the runs' ends.
    EXPECT_EQ(Take(p.Get3dTopPoints(n), n), (Pts{Up(2000), Point3i(1000, 0, 2000)}));
}

TEST(RadialPanel2d, TopChordOnlyBetweenEndsMoreThanATenthOfAMillimetreApart)
{
    for (int gap : {8, 12}) {
        ProbePanel p;
        Pts left = {Up(0), Up(1000)};
        Pts right = {Point3i(gap, 0, 0), Point3i(gap, 0, 1000)};
        p.SetLeftPoints(left.data(), 2);
        p.SetRightPoints(right.data(), 2);
        p.LayFlat();
        int n = -1;
        std::unique_ptr<Point3i[]> top(p.Get3dTopPoints(n));
        EXPECT_EQ(top != nullptr, gap == 12);
        EXPECT_EQ(n, gap == 12 ? 2 : 0);
        // Without a bottom run the bottom is the chord between the runs' starts.
        EXPECT_EQ(Take(p.Get3dBottomPoints(n), n), (Pts{Up(0), Point3i(gap, 0, 0)}));
    }
}

TEST(RadialPanel2d, TopAsRightReadsTheTopRunDownwards)
{
    ProbePanel p;
    Pts left = {Up(0), Up(1000)};
    p.SetLeftPoints(left.data(), 2);
    Pts top = {Point3i(300, 0, 1000), Point3i(600, 0, 900)};
    p.SetTopPoints(top.data(), 2);
    p.SetTopAsRight();
    p.LayFlat();
    int n = 0;
    EXPECT_EQ(Take(p.GetRight3d(n), n), (Pts{Point3i(600, 0, 900), Point3i(300, 0, 1000), Up(1000)}));
}

TEST(RadialPanel2d, AreaOfTheDevelopedTriangles)
{
    ProbePanel p;
    Pts left = {Up(0), Up(1000)};
    Pts right = {Point3i(2000, 0, 0), Point3i(2000, 0, 1000)};
    p.SetLeftPoints(left.data(), 2);
    p.SetRightPoints(right.data(), 2);
    p.LayFlat();
    // Indices 0, 1 on the left, 2, 3 on the right: two triangles of the 2000 x 1000 gore.
    p.SetTris({Point3i(0, 2, 1), Point3i(2, 3, 1)});
    EXPECT_DOUBLE_EQ(p.GetArea(), 2000.0 * 1000.0);
    const Point3d c = p.GetCentroid3d();
    EXPECT_DOUBLE_EQ(c.x, 1000.0);
    EXPECT_DOUBLE_EQ(c.z, 500.0);
}

TEST(RadialPanel2d, TriangleAngleAtTheFirstCorner)
{
    EXPECT_NEAR(RadialPanel2d::GetTriangleAngle(Point3i(0, 0, 0), Point3i(10, 0, 0), Point3i(0, 0, 10)),
                std::numbers::pi / 2, 1e-12);
    // A corner with a zero side is taken as pi; a flat one as 0.
    EXPECT_NEAR(RadialPanel2d::GetTriangleAngle(Point3i(0, 0, 0), Point3i(0, 0, 0), Point3i(0, 0, 10)),
                std::numbers::pi, 1e-12);
    EXPECT_EQ(RadialPanel2d::GetTriangleAngle(Point3i(0, 0, 0), Point3i(10, 0, 0), Point3i(20, 0, 0)), 0.0);
}

TEST(RadialPanel2d, CopyThroughThePointerOwnsItsArrays)
{
    auto source = std::make_unique<ProbePanel>();
    Pts left = {Up(0), Up(1000)};
    Pts right = {Point3i(2000, 0, 0), Point3i(2000, 0, 1000)};
    source->SetLeftPoints(left.data(), 2);
    source->SetRightPoints(right.data(), 2);
    source->LayFlat();
    source->SetCut(RadialPanel2d::LEFT, new Point2d[2]{Point2d(0, 0), Point2d(0, 1000)}, 2);
    source->SetSpinFlip();
    source->SetSurfaceAlpha(0.25);
    source->SetExtraIsZoneTop(true);
    source->SetReplaceAngle(1.5);
    source->AddPanelRasterImage(new PanelRasterImage(2, 2, Point2d(1, 1), "a.png"));

    ProbePanel copy(source.get());
    EXPECT_EQ(copy.Edge1(), left);
    EXPECT_TRUE(copy.GetSpinFlip());
    EXPECT_EQ(copy.GetSurfaceAlpha(), 0.25);
    EXPECT_TRUE(copy.GetExtraIsZoneTop());
    EXPECT_EQ(copy.ReplaceAngle(), 0.0);
    ASSERT_EQ(copy.NumImages(), 1u);
    EXPECT_NE(copy.Image(0), source->Image(0));
    EXPECT_EQ(std::string(copy.Image(0)->GetFilePath()), "a.png");

    int n1 = 0, n2 = 0;
    EXPECT_NE(copy.GetPoints2d(n1), source->GetPoints2d(n2));
    EXPECT_EQ(n1, 4);
    Point2d* cut = copy.GetCut(RadialPanel2d::LEFT, n1);
    EXPECT_NE(cut, source->GetCut(RadialPanel2d::LEFT, n2));
    // The source may go first: the copy's arrays are its own (the sanitizer build
    // reads freed memory as a failure).
    source.reset();
    EXPECT_TRUE(SamePath(AsVector(cut, n1), {Point2d(0, 0), Point2d(0, 1000)}));
    Point2d* developed = copy.GetPoints2d(n1);
    EXPECT_TRUE(SamePath(AsVector(developed, n1),
                         {Point2d(0, 0), Point2d(0, 1000), Point2d(2000, 0), Point2d(2000, 1000)}));
}

TEST(RadialPanel2d, DetailLinesFollowTheMirroredOutput)
{
    testsupport::SettingScope flip(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, true);
    ProbePanel p;
    p.SetFlipReference(Point2d(100, 0));
    p.AddDetailLine(Point2d(10, 1), Point2d(20, 2));
    p.SetFlipped(true);
    p.AddDetailLine(Point2d(10, 1), Point2d(20, 2));
    int n = 0;
    EXPECT_TRUE(SamePath(Take(p.GetExtraLine(0, n), n), {Point2d(10, 1), Point2d(20, 2)}));
    EXPECT_TRUE(SamePath(Take(p.GetExtraLine(1, n), n), {Point2d(90, 1), Point2d(80, 2)}));
}

TEST(FiberRadialPanel2d, PointerCopyKeepsTheMachineButNoPaths)
{
    FiberRadialPanel2d source(12345);
    EXPECT_EQ(source.GetFibreMachine(), nullptr);
    source.add_detail_line(new Point2d[2]{Point2d(0, 0), Point2d(5, 5)}, 2, 3, 7);
    ASSERT_EQ(source.GetPaths().size(), 1u);
    EXPECT_EQ(source.GetPaths()[0]->group, 3);
    EXPECT_EQ(source.GetPaths()[0]->headConfig, 7);
    Pts left = {Up(0), Up(1000)};
    source.SetLeftPoints(left.data(), 2);

    FiberRadialPanel2d copy(&source);
    EXPECT_EQ(copy.GetFibreMachineId(), 12345);
    EXPECT_TRUE(copy.GetPaths().empty());
    EXPECT_EQ(copy.GetNumEdge1Points(), 2);
}
