// The radial panel's edge runs as the zone builders give them, the edges read back
// from a developed panel, its role flags, and copies that own their arrays.
#include "cutting/panels/FiberRadialPanel2d.h"
#include "cutting/panels/RadialPanel2d.h"

#include "sail/details/PanelRasterImage.h"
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
using Line = std::vector<Point2d>;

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
    // A gore of the two runs as given, laid flat.
    void Gore(Pts left, Pts right)
    {
        SetLeftPoints(left.data(), static_cast<int>(left.size()));
        SetRightPoints(right.data(), static_cast<int>(right.size()));
        LayFlat();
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
    std::vector<extra_line*>& EdgeLines() { return edgeExtraLines; }
    bool PointsReplaced() const { return pointsReplaced; }
    using RadialPanel2d::GetEdgePoints3d;
    PanelRasterImage* Image(size_t i) const { return rasterImages[i]; }
    // The state a pointer copy does not carry over.
    void SetUncopied()
    {
        footShift = Point2d(5, 6);
        surface = reinterpret_cast<SailSurface*>(this);
        replaceAnchor = Point2d(1, 2);
        replaceSourceAnchor = Point2d(3, 4);
        plyEdge1Points3d = {Point3i(0, 0, 1)};
        plyEdge2Points3d = {Point3i(0, 0, 2)};
        SetLeftCurved(true);
        SetRightCurved(true);
    }
    bool Uncopied() const
    {
        return footShift == Point2d(0, 0) && surface == nullptr && replaceAnchor == Point2d(0, 0) &&
               replaceSourceAnchor == Point2d(0, 0) && plyEdge1Points3d.empty() && plyEdge2Points3d.empty() &&
               !GetLeftCurved() && !GetRightCurved();
    }
};

Point3i Up(int z) { return Point3i(0, 0, z); }

template <class P>
std::vector<P> TakeArray(P* owned, const int& n)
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

    EXPECT_EQ(TakeArray(p.GetLeft3d(n), n), left);
    EXPECT_TRUE(SamePath(TakeArray(p.GetLeft2d(n), n), {Point2d(0, 0), Point2d(0, 1000), Point2d(0, 2000)}));
    // The right edge starts at the bottom's corner on the sail, after it on the plane.
    EXPECT_EQ(TakeArray(p.GetRight3d(n), n), (Pts{Point3i(500, 0, 0), Point3i(1000, 0, 0), Point3i(1000, 0, 2000)}));
    EXPECT_TRUE(SamePath(TakeArray(p.GetRight2d(n), n), {Point2d(1000, 0), Point2d(1000, 2000)}));
    EXPECT_EQ(TakeArray(p.Get3dBottomPoints(n), n), bottom);
    // No top run: the chord between the runs' ends.
    EXPECT_EQ(TakeArray(p.Get3dTopPoints(n), n), (Pts{Up(2000), Point3i(1000, 0, 2000)}));
}

TEST(RadialPanel2d, TopChordOnlyBetweenEndsMoreThanATenthOfAMillimetreApart)
{
    for (int gap : {8, 12}) {
        ProbePanel p;
        Pts left = {Up(0), Up(1000)};
        Pts right = {Point3i(gap, 0, 0), Point3i(gap, 0, 1000)};
        p.Gore(left, right);
        int n = -1;
        std::unique_ptr<Point3i[]> top(p.Get3dTopPoints(n));
        EXPECT_EQ(top != nullptr, gap == 12);
        EXPECT_EQ(n, gap == 12 ? 2 : 0);
        // Without a bottom run the bottom is the chord between the runs' starts.
        EXPECT_EQ(TakeArray(p.Get3dBottomPoints(n), n), (Pts{Up(0), Point3i(gap, 0, 0)}));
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
    EXPECT_EQ(TakeArray(p.GetRight3d(n), n), (Pts{Point3i(600, 0, 900), Point3i(300, 0, 1000), Up(1000)}));
}

TEST(RadialPanel2d, AreaOfTheDevelopedTriangles)
{
    ProbePanel p;
    Pts left = {Up(0), Up(1000)};
    Pts right = {Point3i(2000, 0, 0), Point3i(2000, 0, 1000)};
    p.Gore(left, right);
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

// Moving or turning a radial panel carries its pictures with its cut lines.
TEST(RadialPanel2d, MovesAndTurnsCarryItsPictures)
{
    auto panel = std::make_unique<ProbePanel>();
    panel->SetCut(RadialPanel2d::LEFT, new Point2d[2]{Point2d(1000, 2000), Point2d(1000, 3000)}, 2);
    auto* image = new PanelRasterImage(2, 2, Point2d(1, 1), "a.png");
    image->SetValidPoint(0, 0, Point2d(1000, 2000));
    panel->AddPanelRasterImage(image);
    ASSERT_EQ(panel->NumImages(), 1u);

    panel->Translate(Point2d(100, -50));
    panel->Rotate(0.5, Point2d(300, 400));
    int n = 0;
    const Point2d* cut = panel->GetCutPoints(RadialPanel2d::LEFT, n);
    ASSERT_EQ(n, 2);
    Point2d p;
    ASSERT_TRUE(panel->Image(0)->GetValidPoint2d(0, 0, p));
    EXPECT_NEAR(p.x, cut[0].x, 1e-9);
    EXPECT_NEAR(p.y, cut[0].y, 1e-9);
    EXPECT_GT((cut[0] - Point2d(1000, 2000)).norm(), 100.0);
}

TEST(RadialPanel2d, CopyThroughThePointerOwnsItsArrays)
{
    auto source = std::make_unique<ProbePanel>();
    Pts left = {Up(0), Up(1000)};
    Pts right = {Point3i(2000, 0, 0), Point3i(2000, 0, 1000)};
    source->Gore(left, right);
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

// The copy is mirrored and seamed as the settings say when it is made, whatever its
// source was built with; footShift, the surface, the replace anchors, the curved-side
// flags and the ply's edges start afresh.
TEST(RadialPanel2d, PointerCopyTakesFlipAndSeamSideFromTheSettingsAndLeavesSomeStateBehind)
{
    testsupport::SettingScope<bool> flip{&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, false};
    testsupport::SettingScope<bool> bottom{&GlobalSettings::GetSeamBottom, &GlobalSettings::SetSeamBottom, true};
    ProbePanel source;
    source.SetUncopied();
    ASSERT_FALSE(source.FlipPanel());
    ASSERT_FALSE(source.SeamOnTop());
    GetGlobalSettings()->SetFlipped(true);
    GetGlobalSettings()->SetSeamBottom(false);
    ProbePanel copy(&source);
    EXPECT_TRUE(copy.FlipPanel());
    EXPECT_TRUE(copy.SeamOnTop());
    EXPECT_FALSE(source.FlipPanel()) << "the source keeps its own";
    EXPECT_TRUE(copy.Uncopied());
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
    EXPECT_TRUE(SamePath(TakeArray(p.GetExtraLine(0, n), n), {Point2d(10, 1), Point2d(20, 2)}));
    EXPECT_TRUE(SamePath(TakeArray(p.GetExtraLine(1, n), n), {Point2d(90, 1), Point2d(80, 2)}));
}

TEST(RadialPanel2d, ExtraEdgesPointIntoTheDevelopedRuns)
{
    // A second left part of two points, and a bottom with extras on the right.
    ProbePanel p;
    Pts left = {Up(0), Up(1000)};
    p.SetLeftPoints(left.data(), 2);
    Pts more = {Up(1000), Up(2000), Up(3000)};
    p.AddLeftPoints(more.data(), 3);
    Pts right = {Point3i(1000, 0, 0), Point3i(1000, 0, 3000)};
    p.SetRightPoints(right.data(), 2);
    Pts bottom = {Point3i(0, 0, 0), Point3i(500, 0, 0)};
    p.SetBottomPoints(bottom.data(), 2);
    Pts extra = {Point3i(600, 0, 0), Point3i(800, 0, 0)};
    p.AddBottomPoints(extra.data(), 2);
    p.LayFlat();
    int n1 = 0, np = 0;
    Point3i* run1 = p.GetPoints3dEdge1(n1);
    Point3i* developed = p.GetPoints3d(np);
    int n = 0;
    // The left part from the last point before it: pointers, not copies.
    Point3i* e = p.GetExtra3d(n);
    EXPECT_EQ(e, developed + 1);
    EXPECT_EQ(AsVector(e, n), (Pts{Up(1000), Up(2000), Up(3000)}));
    EXPECT_EQ(n1, 4);
    EXPECT_NE(run1, developed);
    // From the bottom's last point through its extras and the right edge's first.
    Point3i* e2 = p.GetExtra3d2(n);
    EXPECT_EQ(AsVector(e2, n), (Pts{Point3i(500, 0, 0), Point3i(600, 0, 0), Point3i(800, 0, 0), Point3i(1000, 0, 0)}));
    EXPECT_FALSE(p.IsExtraRight());

    // Without a second left part the second extra is given only when the first is.
    ProbePanel q;
    q.SetLeftPoints(left.data(), 2);
    q.SetRightPoints(right.data(), 2);
    q.SetBottomPoints(bottom.data(), 2);
    q.AddBottomPoints(extra.data(), 2);
    q.LayFlat();
    EXPECT_TRUE(q.IsExtraRight());
    EXPECT_NE(q.GetExtra3d2(n), nullptr);
    EXPECT_NE(q.GetEdgePoints3d(RadialPanel2d::EXTRA, n), nullptr);
    EXPECT_EQ(q.GetEdgePoints3d(RadialPanel2d::EXTRA2, n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST(RadialPanel2d, CurveDepthOutlineAndSeamAssignments)
{
    ProbePanel p;
    p.SetCut(RadialPanel2d::LEFT, new Point2d[3]{Point2d(0, 0), Point2d(3.4, 500), Point2d(0, 1000)}, 3);
    p.SetCut(RadialPanel2d::RIGHT, new Point2d[2]{Point2d(1000, 0), Point2d(1000, 1000)}, 2);
    // A chord straight up is measured across, not along.
    EXPECT_EQ(p.GetCurve(0), 3);
    EXPECT_EQ(p.GetCurve(1), 0);
    EXPECT_EQ(p.GetNumValidCuts(), 2);
    EXPECT_DOUBLE_EQ(p.GetEdgeLength(RadialPanel2d::RIGHT), 1000.0);
    // The centroid of the cut lines' ends.
    EXPECT_TRUE(testsupport::Within(p.GetCentroid(), Point2d(500, 500)));
    // On the luff and the leech the top is measured: 3.4 off a sloping chord.
    p.SetLuff(true);
    p.SetLeech(true);
    p.SetCut(RadialPanel2d::TOP, new Point2d[3]{Point2d(0, 1000), Point2d(500, 1504.808), Point2d(1000, 2000)}, 3);
    EXPECT_EQ(p.GetCurve(1), 3);

    Pts left = {Up(0), Up(1000)};
    Pts right = {Point3i(1000, 0, 0), Point3i(1000, 0, 1000)};
    p.SetLeftPoints(left.data(), 2);
    p.SetRightPoints(right.data(), 2);
    int n = 0;
    EXPECT_EQ(TakeArray(p.GetOutline3D(n), n), (Pts{Up(0), Up(1000), Point3i(1000, 0, 1000), Point3i(1000, 0, 0)}));

    EXPECT_EQ(p.GetPanelSeamAssignment(2), PanelEnums::SEAM_WIDTH_NONE);
    p.SetSeamAssignment(2, PanelEnums::EXCESS_LEECH);
    EXPECT_EQ(p.GetPanelSeamAssignment(2), PanelEnums::EXCESS_LEECH);
    // A copy takes the base state but no seam assignments.
    p.SetPanelLabel("12");
    ProbePanel copy(&p);
    EXPECT_EQ(std::string(copy.GetPanelLabel()), "12");
    EXPECT_EQ(copy.GetPanelSeamAssignment(2), PanelEnums::SEAM_WIDTH_NONE);
}

TEST(RadialPanel2d, EdgeDetailLinesFeedTheCutOutsOnlyWhileTheSettingsCutThem)
{
    for (bool cutOut : {false, true}) {
        testsupport::SettingScope knock(&GlobalSettings::GetCutKnockbackCutout, &GlobalSettings::SetCutKnockbackCutout,
                                        cutOut);
        ProbePanel p;
        p.AddEdgeDetailLine(new Point2d[2]{Point2d(0, 0), Point2d(5, 5)}, 2);
        EXPECT_EQ(p.EdgeLines().size(), cutOut ? 1u : 0u);
        EXPECT_EQ(p.GetNumExtraLines(), cutOut ? 0 : 1);
    }
}

TEST(RadialPanel2d, ReplacedMeshLandsOnTheMirroredAnchors)
{
    // This panel: a square gore with its right and bottom cut lines; mirrored about
    // x = 1000 its right-run start lands on (0, 0) and its left-run end on (1000, 1000).
    ProbePanel target;
    Pts left = {Up(0), Up(1000)};
    Pts right = {Point3i(1000, 0, 0), Point3i(1000, 0, 1000)};
    target.Gore(left, right);
    target.SetCut(RadialPanel2d::RIGHT, new Point2d[2]{Point2d(1000, 0), Point2d(1000, 1000)}, 2);
    target.SetCut(RadialPanel2d::BOTTOM, new Point2d[2]{Point2d(0, 0), Point2d(1000, 0)}, 2);
    // The source runs the other way round, a quarter turn off.
    ProbePanel source;
    Pts sLeft = {Up(0), Point3i(-1000, 0, 0)};
    Pts sRight = {Point3i(0, 0, 1000), Point3i(-1000, 0, 1000)};
    source.Gore(sLeft, sRight);
    source.SetCut(RadialPanel2d::LEFT, new Point2d[2]{Point2d(0, 0), Point2d(-1000, 0)}, 2);

    target.Replace3DPoints(&source);
    EXPECT_TRUE(target.PointsReplaced());
    EXPECT_NEAR(target.ReplaceAngle(), 3 * std::numbers::pi / 2, 1e-9);
    int n = 0;
    Point2d* moved = target.GetPoints2d(n);
    ASSERT_EQ(n, 4);
    EXPECT_TRUE(testsupport::Within(moved[0], Point2d(0, 0), 1e-9));
    EXPECT_TRUE(testsupport::Within(moved[3], Point2d(1000, 1000), 1e-9));
    EXPECT_EQ(target.Edge1(), sLeft);
    // The mesh is a copy: the source keeps its own.
    EXPECT_NE(moved, source.GetPoints2d(n));
}

TEST(RadialPanel2d, CutOutlineChainsEverySlotAndUndoesTheMirror)
{
    testsupport::SettingScope flip(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, true);
    ProbePanel p;
    // A gore closed by its bottom, right, top and an extra piece of the left side.
    p.SetCut(RadialPanel2d::BOTTOM, new Point2d[2]{Point2d(0, 0), Point2d(1000, 0)}, 2);
    p.SetCut(RadialPanel2d::RIGHT, new Point2d[2]{Point2d(1000, 0), Point2d(1000, 2000)}, 2);
    p.SetCut(RadialPanel2d::TOP, new Point2d[2]{Point2d(0, 2000), Point2d(1000, 2000)}, 2);
    p.SetCut(RadialPanel2d::LEFT, new Point2d[2]{Point2d(0, 0), Point2d(0, 1000)}, 2);
    p.SetCut(RadialPanel2d::EXTRA, new Point2d[2]{Point2d(0, 1000), Point2d(0, 2000)}, 2);
    const Line square = {{0, 0}, {1000, 0}, {1000, 2000}, {0, 2000}, {0, 1000}, {0, 0}};
    EXPECT_TRUE(SamePath(p.GetCutPerimeter(false, 0), square));
    EXPECT_TRUE(p.GetCutPerimeter(true, 0).empty());
    p.SetFlipReference(Point2d(1000, 0));
    p.SetFlipped(true);
    Line mirrored;
    for (const Point2d& q : square)
        mirrored.emplace_back(1000 - q.x, q.y);
    EXPECT_TRUE(SamePath(p.GetCutPerimeterUnFlipped(false, 0), mirrored));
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
