// The knockback and cut-out laid into the plies of the reference main's tack and clew
// patches, as lines to cut or as detail lines cut to each ply, and the ply's perimeter
// they are cut to.
#include "patches/CSailPatch.h"

#include "ReferenceDesigns.h"
#include "patches/CPatchLayer.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;

// Distance from p to the segment a-b.
double ToSegment(Point2d p, Point2d a, Point2d b)
{
    const Point2d d = b - a;
    double t = ((p - a).x * d.x + (p - a).y * d.y) / (d.x * d.x + d.y * d.y);
    t = std::max(0.0, std::min(1.0, t));
    return (p - (a + d * t)).norm();
}

double Length(const std::vector<Point2d>& line)
{
    double total = 0.0;
    for (size_t i = 1; i < line.size(); ++i)
        total += (line[i] - line[i - 1]).norm();
    return total;
}

struct PlyLines : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    GlobalSettings* settings = GetGlobalSettings();
    const bool cut = settings->GetCutKnockbackCutout();

    ~PlyLines() override { settings->SetCutKnockbackCutout(cut); }
    CSailPatch* Patch(PatchLocation::Type location)
    {
        int index = 0;
        return main->GetPatch(location, 0, index);
    }
    CPatchLayer* AddPly(CSailPatch* patch, double size, bool standardHead = false)
    {
        auto* ply = new CPatchLayer(main.get(), patch, size, size, CPatchLayer::Stack, standardHead, false);
        patch->GetLayerList().push_back(ply);
        return ply;
    }
    // The knockback from a metre up the luff to a metre along the foot, with a point
    // 200 mm off the foot before its end.
    std::vector<Point3i> Knockback()
    {
        const int tack = main->GetOrigin(MAST_MAX_BEND).z;
        return {Point3i(20000, 0, tack + 100000), Point3i(0, 0, 100000)};
    }
};

TEST_F(PlyLines, PerimeterRunsRoundThePlyAndClosesOnce)
{
    for (bool standardHead : {false, true}) {
        SCOPED_TRACE(standardHead);
        CPatchLayer* ply = AddPly(Patch(standardHead ? PatchLocation::Head : PatchLocation::Tack), 20.0, standardHead);
        const std::vector<Point2d> perimeter = ply->GetPerimeter();
        int n1 = 0, n2 = 0, nc = 0;
        Point2d* e1 = ply->GetEdge1Points(n1);
        Point2d* e2 = ply->GetEdge2Points(n2);
        ply->GetCurvePoints(nc);
        ASSERT_GT(n1, 1);
        ASSERT_GT(n2, 1);
        // Run 1, the curve without its first point, run 2 back to its first point; a
        // head board's two corners need the first point again to close.
        const size_t shared = (e1[0] - e2[0]).norm() > 0.1 ? 1u : 0u;
        ASSERT_EQ(perimeter.size(), size_t(n1 + nc - 1 + n2 - 1) + shared);
        EXPECT_EQ(perimeter[size_t(n1 - 1)], e1[n1 - 1]);
        EXPECT_EQ(perimeter[perimeter.size() - 1 - shared], e2[0]);
        EXPECT_EQ(perimeter.front(), perimeter.back());
        EXPECT_EQ(shared, standardHead ? 1u : 0u);
    }
}

TEST_F(PlyLines, DetailLinesKeepWhatLiesInsideThePly)
{
    CPatchLayer* ply = AddPly(Patch(PatchLocation::Tack), 30.0);
    const std::vector<Point2d> perimeter = ply->GetPerimeter();
    Point2d min = perimeter[0], max = perimeter[0];
    for (const Point2d& p : perimeter) {
        min = Point2d(std::min(min.x, p.x), std::min(min.y, p.y));
        max = Point2d(std::max(max.x, p.x), std::max(max.y, p.y));
    }
    // A line across the ply's box from well outside: only the part inside stays.
    const Point2d corner = perimeter[0];
    const Point2d inside = corner + Point2d(20000.0, 20000.0);
    ply->AddDetailLines({inside, Point2d(max.x + 100000.0, max.y + 100000.0)});
    ASSERT_EQ(ply->GetDetailLines().size(), 1u);
    const std::vector<Point2d>& kept = ply->GetDetailLines()[0];
    EXPECT_EQ(kept.front(), inside);
    EXPECT_LT(Length(kept), (Point2d(max.x + 100000.0, max.y + 100000.0) - inside).norm() - 100000.0);
    // Wholly outside: nothing.
    ply->AddDetailLines({Point2d(min.x - 50000.0, min.y), Point2d(min.x - 40000.0, max.y)});
    EXPECT_EQ(ply->GetDetailLines().size(), 1u);

    ply->SetKnockback({corner, inside});
    ply->SetCutOut({corner, inside});
    ply->ClearDetailLines();
    EXPECT_TRUE(ply->GetDetailLines().empty());
    EXPECT_TRUE(ply->GetKnockback().empty());
    EXPECT_TRUE(ply->GetCutOut().empty());
}

// Cut: every ply takes the knockback as its line to cut. Drawn: every ply takes one
// detail line a side of the knockback, cut to the ply.
TEST_F(PlyLines, KnockbackIsCutFromOrDrawnOnEveryTackPly)
{
    CSailPatch* tack = Patch(PatchLocation::Tack);
    AddPly(tack, 25.0);
    AddPly(tack, 35.0);
    std::vector<Point3i> data = Knockback();
    const std::vector<Point2d> knockback = tack->GetKnockback(data.data());
    ASSERT_EQ(knockback.size(), 3u);

    settings->SetCutKnockbackCutout(true);
    tack->DrawKnockback(data.data());
    EXPECT_EQ(tack->GetLayer(0)->GetLength(), 35.0) << "longest first";
    for (CPatchLayer* ply : tack->GetLayerList()) {
        EXPECT_EQ(ply->GetKnockback(), knockback);
        EXPECT_TRUE(ply->GetDetailLines().empty());
    }

    tack->ClearDetailLines();
    settings->SetCutKnockbackCutout(false);
    tack->DrawKnockback(data.data());
    for (CPatchLayer* ply : tack->GetLayerList()) {
        EXPECT_TRUE(ply->GetKnockback().empty());
        ASSERT_EQ(ply->GetDetailLines().size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const std::vector<Point2d>& line = ply->GetDetailLines()[i];
            // Along its side, nearly all of it: the side ends on the ply's edges.
            for (const Point2d& p : line)
                EXPECT_LT(ToSegment(p, knockback[i], knockback[i + 1]), 1.0);
            EXPECT_GT(Length(line), (knockback[i + 1] - knockback[i]).norm() * 0.9);
        }
    }

    // No knockback on a patch elsewhere, or without its heights.
    CSailPatch* clew = Patch(PatchLocation::Clew);
    CPatchLayer* clewPly = AddPly(clew, 30.0);
    clew->DrawKnockback(data.data());
    EXPECT_TRUE(clewPly->GetDetailLines().empty());
    tack->ClearDetailLines();
    data[1].z = 0;
    tack->DrawKnockback(data.data());
    EXPECT_TRUE(tack->GetLayer(0)->GetDetailLines().empty());
}

// The cut-out stands square to the foot, its depth into the sail, from its distance
// along the foot from the clew for its length.
TEST_F(PlyLines, CutoutIsCutFromOrDrawnOnEveryClewPly)
{
    CSailPatch* clew = Patch(PatchLocation::Clew);
    CPatchLayer* ply = AddPly(clew, 40.0);
    const Point3i cutout(30000, 20000, 10000);

    settings->SetCutKnockbackCutout(true);
    clew->DrawCutout(cutout);
    const std::vector<Point2d> polygon = ply->GetCutOut();
    ASSERT_EQ(polygon.size(), 4u);
    const Point2d P1 = polygon[0], Q1 = polygon[1], Q2 = polygon[2], P2 = polygon[3];
    int n = 0;
    Point2d* foot = ply->GetEdge1Points(n);
    ASSERT_GT(n, 1);
    // On the clew's foot run, measured from the clew.
    EXPECT_NEAR((P1 - foot[0]).norm(), 30000.0, 100.0);
    EXPECT_NEAR((P2 - P1).norm(), 20000.0, 100.0);
    EXPECT_NEAR((Q1 - P1).norm(), 10000.0, 1e-6);
    EXPECT_NEAR((Q2 - P2).norm(), 10000.0, 1e-6);
    const Point2d along = P2 - P1;
    const Point2d up = Q1 - P1;
    EXPECT_NEAR(along.x * up.x + along.y * up.y, 0.0, 1e-3);
    EXPECT_GT(Q1.y, P1.y) << "into the sail, above the foot";

    clew->ClearDetailLines();
    settings->SetCutKnockbackCutout(false);
    clew->DrawCutout(cutout);
    EXPECT_TRUE(ply->GetCutOut().empty());
    ASSERT_EQ(ply->GetDetailLines().size(), 3u);
    const Point2d sides[3][2] = {{Q1, Q2}, {P1, Q1}, {P2, Q2}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        for (const Point2d& p : ply->GetDetailLines()[size_t(i)])
            EXPECT_LT(ToSegment(p, sides[i][0], sides[i][1]), 1.0);
    }

    // Any value 0, or a patch elsewhere: nothing.
    clew->ClearDetailLines();
    for (Point3i partial : {Point3i(0, 20000, 10000), Point3i(30000, 0, 10000), Point3i(30000, 20000, 0)})
        clew->DrawCutout(partial);
    EXPECT_TRUE(ply->GetDetailLines().empty());
    CSailPatch* tack = Patch(PatchLocation::Tack);
    CPatchLayer* tackPly = AddPly(tack, 40.0);
    tack->DrawCutout(cutout);
    EXPECT_TRUE(tackPly->GetDetailLines().empty());
}

} // namespace
