// Gores wrapping round a reef point on the reference main: the gore list as the sets
// grow, the two sets' widths solved and spread, each set on its own, a division that
// leaves a set empty, the reef leech laid the other way round (every gore as whole as
// at the reef luff), and copies that drop their binding.
#include "patches/CWrapRadialGores.h"

#include "ReferenceDesigns.h"
#include "geometry/GeomUtil.h"
#include "geometry/Point3d.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "patches/PolygonMesh3i.h"
#include "sail/CBasicSail.h"
#include "platform/Archive.h"
#include "sail/details/CSailReefPoint.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

struct WrapGoresPly : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailPatch* patch = nullptr;
    CPatchLayer* ply = nullptr;

    WrapGoresPly()
    {
        auto* reef = new CSailReefPoint(20.0, 25.0, 3, 0, 0);
        sail->GetReefingPoints().push_back(reef);
        sail->GetSurface(0.0);
    }
    CWrapRadialGores* Place(PatchLocation::Type location, int gores, int division)
    {
        int index = 0;
        patch = sail->GetPatch(location, 0, index);
        ply = new CPatchLayer(sail.get(), patch, 8.0, 8.0, CPatchLayer::Gores, false, true);
        ply->SetReefBaseWidth(8.0);
        ply->SetGoreDivision(division);
        patch->GetLayerList().push_back(ply);
        // Laid out once with its point pinned to the reef base's end.
        ply->UpdateOutline(true);
        auto* wrap = dynamic_cast<CWrapRadialGores*>(ply->GetRadialPatchGores());
        wrap->SetNumGores(gores);
        return wrap;
    }
    static std::vector<double> Widths(CWrapRadialGores* gores)
    {
        std::vector<double> out;
        for (const CRadialPatchGores::RadialGore& g : *gores->GetRadialGoreList())
            out.push_back(g.width);
        return out;
    }
};

TEST_F(WrapGoresPly, BothSetsAreSolvedAndEveryGoreDeveloped)
{
    CWrapRadialGores* gores = Place(PatchLocation::ReefLuff, 6, 3);
    ply->DevelopPatches(true);
    EXPECT_EQ(gores->GetGoreDivision(), 3);
    EXPECT_FALSE(gores->IsWidthsDirty());
    EXPECT_FALSE(gores->IsExtraWidthsDirty());
    const std::vector<double> widths = Widths(gores);
    ASSERT_EQ(widths.size(), 6u);
    for (double w : widths) {
        EXPECT_TRUE(std::isfinite(w));
        EXPECT_GT(w, 0.0);
    }
    // Evenly spread, each set shares one width, and leaves its last gore that width.
    EXPECT_EQ(widths[0], widths[2]);
    EXPECT_EQ(widths[3], widths[5]);
    for (bool upper : {true, false}) {
        SCOPED_TRACE(upper);
        double gap = 0.0;
        bool ok = false;
        gores->ComputeLastGoreWidth(nullptr, 0, gap, ok, upper);
        EXPECT_TRUE(ok);
        EXPECT_NEAR(gap, widths[upper ? 0 : 5], 0.01);
    }
    EXPECT_EQ(gores->GetDevelopedGores().size(), 6u);
    EXPECT_EQ(ply->CheckGoodDevelopment(), "");
    // The estimates share the outline between the sets, each gore of the whole set
    // taking half a percent of its sector's outline as overlap.
    int nc = 0;
    Point2d* curve = gores->GetCurvePoints(nc);
    const double outline = GeomUtil::SumLength(curve, nc);
    EXPECT_NEAR(3 * gores->EstimateWidthUpper() + 3 * gores->EstimateWidthLower(),
                (outline - 6 * outline * 0.005) * 100.0 / sail->GetLuffLength(), 1e-9);
    int n = 0;
    const Point2d* run = gores->GetEdgeRun(n);
    int n1 = 0;
    int n2 = 0;
    Point2d* e1 = ply->GetEdge1Points(n1);
    Point2d* e2 = ply->GetEdge2Points(n2);
    ASSERT_EQ(n, n1 + n2 - 1);
    EXPECT_EQ(run[0], e2[n2 - 1]);
    EXPECT_EQ(run[n2 - 1], e1[0]);
    EXPECT_EQ(run[n - 1], e1[n1 - 1]);
}

TEST_F(WrapGoresPly, ReefLeechGoresLieTheOtherWayRound)
{
    CWrapRadialGores* gores = Place(PatchLocation::ReefLeech, 4, 2);
    ply->DevelopPatches(true);
    int n = 0;
    const Point2d* run = gores->GetEdgeRun(n);
    int n1 = 0;
    Point2d* e1 = ply->GetEdge1Points(n1);
    ASSERT_GT(n, 0);
    // Edge 1 of the ply is edge B here: the run starts at its far end.
    EXPECT_EQ(run[0], e1[n1 - 1]);
    int m = 0;
    Point2d* curve = ply->GetCurvePoints(m);
    int k = 0;
    Point2d* copy = gores->GetCurvePoints(k);
    ASSERT_EQ(k, m);
    EXPECT_EQ(copy[1], curve[m - 2]);
    // Its ends lie on the far ends of edge A (the ply's edge 2) and edge B.
    EXPECT_LT((copy[0] - curve[m - 1]).norm(), 1.0);
    EXPECT_EQ(copy[0], run[n - 1]);
    EXPECT_EQ(copy[k - 1], run[0]);
    EXPECT_EQ(gores->GetDevelopedGores().size(), 4u);
    const std::vector<double> widths = Widths(gores);
    for (bool upper : {true, false}) {
        SCOPED_TRACE(upper);
        double gap = 0.0;
        bool ok = false;
        gores->ComputeLastGoreWidth(nullptr, 0, gap, ok, upper);
        EXPECT_TRUE(ok);
        EXPECT_NEAR(gap, widths[upper ? 0 : 3], 0.01);
    }
}

TEST_F(WrapGoresPly, ADivisionThatLeavesASetEmptySolvesOnlyTheOther)
{
    struct Case {
        int division;
        int upper;
    };
    // The ply's own default division is -1: every gore above the reef line.
    for (const Case c : {Case{-1, 5}, Case{5, 5}, Case{0, 0}}) {
        SCOPED_TRACE(c.division);
        CWrapRadialGores* gores = Place(PatchLocation::ReefLuff, 5, c.division);
        gores->SetExtraSpreadFuction(2.0);
        gores->SetWidthSpreadFunc(2.0);
        ply->DevelopPatches(true);
        EXPECT_EQ(gores->GetNumUpper(), c.upper);
        EXPECT_EQ(gores->GetNumLower(), 5 - c.upper);
        for (double w : Widths(gores))
            EXPECT_TRUE(std::isfinite(w)) << w;
        if (c.upper == 0)
            EXPECT_EQ(gores->EstimateWidthUpper(), 0.0);
        else
            EXPECT_EQ(gores->EstimateWidthLower(), 0.0);
        patch->ClearLayers();
    }
}

TEST_F(WrapGoresPly, GoresComeAndGoAtTheEndOfTheSetBeingSolved)
{
    CWrapRadialGores* gores = Place(PatchLocation::ReefLuff, 4, 2);
    ply->DevelopPatches(true);
    std::vector<CRadialPatchGores::RadialGore>& list = *gores->GetRadialGoreList();
    for (size_t i = 0; i < list.size(); ++i)
        list[i].overlap = 100 + static_cast<int>(i);

    // Upper widths to solve: new gores go in at the reef line.
    gores->SetWidthsDirty();
    gores->SetNumGores(5);
    gores->UpdateGores(CPatchLayer::Gores);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[2].width, -1.0);
    EXPECT_EQ(list[2].overlap, 100);
    EXPECT_EQ(list[3].overlap, 102);
    // Shrinking drops the gore before the division; what followed moves down.
    gores->SetNumGores(4);
    gores->UpdateGores(CPatchLayer::Gores);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].overlap, 100);
    EXPECT_EQ(list[1].width, -1.0);
    EXPECT_EQ(list[2].overlap, 102);

    // Only the lower widths to solve: the list grows at its end.
    gores->ClearDirty();
    gores->SetExtraWidthsDirty();
    gores->SetNumGores(6);
    gores->UpdateGores(CPatchLayer::Gores);
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[3].overlap, 103);
    EXPECT_EQ(list[5].width, -1.0);
    EXPECT_EQ(list[5].overlap, 102);
}

TEST_F(WrapGoresPly, SpreadKeepsEachSetsTotalOnlyForExponentsItTakes)
{
    CWrapRadialGores* gores = Place(PatchLocation::ReefLuff, 4, 2);
    gores->SetLayerData(ply);
    gores->UpdateGores(CPatchLayer::Gores);
    for (double p : {1.0, 0.0, -1.0, 4.5}) {
        SCOPED_TRACE(p);
        gores->SetWidthsUpper(3.0);
        gores->SetWidthsLower(5.0);
        gores->SetWidthSpreadFunc(p);
        gores->SetExtraSpreadFuction(p);
        gores->AdjustWidthsWithSpreadFunction();
        gores->AdjustWidthsWithSpreadFunctionExtra();
        EXPECT_EQ(Widths(gores), (std::vector<double>{3.0, 3.0, 5.0, 5.0}));
    }
    gores->SetWidthSpreadFunc(2.0);
    gores->SetExtraSpreadFuction(0.5);
    gores->AdjustWidthsWithSpreadFunction();
    gores->AdjustWidthsWithSpreadFunctionExtra();
    const std::vector<double> w = Widths(gores);
    EXPECT_DOUBLE_EQ(w[0], 1.5);
    EXPECT_DOUBLE_EQ(w[0] + w[1], 6.0);
    EXPECT_DOUBLE_EQ(w[2], 2.0 * 5.0 * std::sqrt(0.5));
    EXPECT_DOUBLE_EQ(w[2] + w[3], 10.0);
}

TEST_F(WrapGoresPly, CopiesDropTheirBindingAndFreeTheirOwnRun)
{
    CWrapRadialGores* gores = Place(PatchLocation::ReefLuff, 4, 2);
    ply->DevelopPatches(true);
    gores->SetExtraSpreadFuction(1.5);
    CWrapRadialGores copy(*gores);
    int n = 7;
    EXPECT_EQ(copy.GetEdgeRun(n), nullptr);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(copy.GetExtraSpreadFunction(), 1.5);
    EXPECT_FALSE(copy.IsExtraWidthsDirty());
    // Assigned over a bound set, the old run is freed (the sanitizer build sees a leak
    // otherwise).
    copy.SetLayerData(ply);
    ASSERT_NE(copy.GetEdgeRun(n), nullptr);
    CWrapRadialGores fresh(sail.get(), patch);
    copy = fresh;
    EXPECT_EQ(copy.GetEdgeRun(n), nullptr);
}

TEST_F(WrapGoresPly, CornerPointsOfEachSetAreTheOnesCollected)
{
    CWrapRadialGores* gores = Place(PatchLocation::ReefLuff, 6, 3);
    ply->DevelopPatches(true);
    const auto corner = [gores](int i) { return gores->GetDevelopedGores()[static_cast<size_t>(i)]->outerPiece.back(); };
    int n = 0;
    std::unique_ptr<Point2d[]> upper(gores->GetOutlineGoreIntersectPoints(n, false));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(upper[0], corner(0));
    EXPECT_EQ(upper[1], corner(1));
    std::unique_ptr<Point2d[]> lower(gores->GetOutlineGoreIntersectPoints(n, true));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(lower[0], corner(3));
    EXPECT_EQ(lower[1], corner(4));

    // Gores of the extra flags are skipped; the upper list holds no more than was found.
    gores->SetFirstExtraGoresEnabled(true);
    gores->SetLastExtraGoresEnabled(true);
    ply->SetGoreDivision(6);
    gores->SetLayerData(ply);
    std::unique_ptr<Point2d[]> skipped(gores->GetOutlineGoreIntersectPoints(n, false));
    ASSERT_EQ(n, 3);
    EXPECT_EQ(skipped[0], corner(1));
    EXPECT_EQ(skipped[2], corner(3));
    EXPECT_EQ(gores->GetOutlineGoreIntersectPoints(n, true), nullptr);
    EXPECT_EQ(n, 0);

    // A negative division starts the lower list at the first corner.
    gores->SetFirstExtraGoresEnabled(false);
    gores->SetLastExtraGoresEnabled(false);
    ply->SetGoreDivision(-1);
    gores->SetLayerData(ply);
    EXPECT_EQ(gores->GetOutlineGoreIntersectPoints(n, false), nullptr);
    std::unique_ptr<Point2d[]> all(gores->GetOutlineGoreIntersectPoints(n, true));
    ASSERT_EQ(n, 5);
    EXPECT_EQ(all[0], corner(0));
}

TEST_F(WrapGoresPly, AGoreWidthFollowsItsDraggedCornerOnlyFromItsOwnSide)
{
    CWrapRadialGores* gores = Place(PatchLocation::ReefLuff, 6, 3);
    ply->DevelopPatches(true);
    std::vector<CRadialPatchGores::RadialGore>& list = *gores->GetRadialGoreList();
    const double before = list[1].width;
    const CRadialPatchGores::DevelopedGore& gore = *gores->GetDevelopedGores()[1];
    ASSERT_FALSE(gore.side1.empty());
    ASSERT_FALSE(gore.outerPiece.empty());
    // Back across the gore's near side nothing is taken.
    const Point2d a = gore.side1.front();
    const Point2d b = gore.outerPiece.front();
    const Point2d across = b + (b - a).perp().normal() * 5000.0;
    const Point2d wrongSide = b - (b - a).perp().normal() * 5000.0;
    const bool acrossTaken = gores->SetWidthFromCornerPoint(1, across);
    const bool wrongTaken = gores->SetWidthFromCornerPoint(1, wrongSide);
    EXPECT_NE(acrossTaken, wrongTaken);
    gores->ClearDirty();
    const double now = list[1].width;
    EXPECT_FALSE(gores->SetWidthFromCornerPoint(1, acrossTaken ? wrongSide : across));
    EXPECT_EQ(list[1].width, now);
    EXPECT_FALSE(gores->IsGoresDirty());
    EXPECT_NE(now, before);
    EXPECT_FALSE(gores->SetWidthFromCornerPoint(6, across));
}

TEST_F(WrapGoresPly, LabelsFollowTheGoreSideAndTurnToBeRead)
{
    struct Case {
        int location;
        bool flipped;
        Point2d to;
        Point2d pos;
        double angle;
    };
    const int h = 700;
    const double pi = std::acos(-1.0);
    GlobalSettings* settings = GetGlobalSettings();
    const bool savedFlipped = settings->GetFlipped();
    const int savedHeight = settings->GetDAZTextHeight();
    settings->SetDAZTextHeight(h);
    // A side straight up keeps the caller's angle; one up and forward is turned half
    // round off a clew, and a clew's up and aft one likewise, only flat.
    for (const Case c : {Case{PatchLocation::ReefLuff, false, {0, 10000}, {h + 150.0, 2500}, 9.0},
                         Case{PatchLocation::ReefLuff, true, {0, 10000}, {-150.0, 2500}, 9.0},
                         Case{PatchLocation::ReefLeech, false, {0, 10000}, {150.0, 2500}, 9.0},
                         Case{PatchLocation::ReefLuff, false, {-6000, 8000}, {-1500 + 0.8 * (h + 150.0), 2000 + 0.6 * (h + 150.0)},
                              std::atan(8000.0 / -6000.0) + pi},
                         Case{PatchLocation::ReefLeech, false, {6000, 8000}, {1500 + 0.8 * 150.0, 2000 - 0.6 * 150.0},
                              std::atan(8000.0 / 6000.0) - pi},
                         Case{PatchLocation::ReefLeech, true, {6000, 8000}, {1500 - 0.8 * (h + 150.0), 2000 + 0.6 * (h + 150.0)},
                              std::atan(8000.0 / 6000.0)}}) {
        SCOPED_TRACE(testing::Message() << c.location << c.flipped << c.to.x);
        settings->SetFlipped(c.flipped);
        CWrapRadialGores* gores = Place(static_cast<PatchLocation::Type>(c.location), 2, 1);
        CRadialPatchGores::DevelopedGore gore;
        gore.side1 = {Point2d(0, 0), c.to};
        Point2d pos;
        double angle = 9.0;
        gores->get_label_pos_rotation(&gore, pos, angle);
        EXPECT_NEAR(pos.x, c.pos.x, 1e-6);
        EXPECT_NEAR(pos.y, c.pos.y, 1e-6);
        EXPECT_NEAR(angle, c.angle, 1e-12);
        CRadialPatchGores::DevelopedGore empty;
        gores->get_label_pos_rotation(&empty, pos, angle);
        EXPECT_EQ(pos, Point2d(0, 0));
        patch->ClearLayers();
    }
    settings->SetFlipped(savedFlipped);
    settings->SetDAZTextHeight(savedHeight);
}

TEST_F(WrapGoresPly, StoredAsPlainGoresAndReadBackWrappingByTheirPly)
{
    CWrapRadialGores* gores = Place(PatchLocation::ReefLuff, 4, 2);
    ply->DevelopPatches(true);
    EXPECT_STREQ(gores->GetRuntimeClass()->m_lpszClassName, "CRadialPatchGores");
    const std::vector<BYTE> stored = testsupport::StoreWith([this](CArchive& ar) { ply->Serialize(ar, true); });
    CPatchLayer read(sail.get(), patch, 10.0, 10.0, CPatchLayer::Stack, true, false);
    CMemFile mem(stored.data(), static_cast<UINT>(stored.size()));
    CArchive ar(&mem, CArchive::load);
    read.Serialize(ar, true);
    auto* back = dynamic_cast<CWrapRadialGores*>(read.GetRadialPatchGores());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Widths(back), Widths(gores));
}

// Every wrapped gore of a reef luff ply is found on the sail: its outer run starts and
// ends at its outer corners, the fan's ends at the ends of the 3D outline, neighbours
// meet on it, each inner start lies on the sail edge through the reef point, and the
// grids wind the other way from a plain grid's.
TEST_F(WrapGoresPly, ReefLuffGoresAreCarriedOntoTheSailAndMeshedRowByRow)
{
    CRadialPatchGores* gores = Place(PatchLocation::ReefLuff, 6, 3);
    ply->DevelopPatches(true);
    const int count = static_cast<int>(gores->GetDevelopedGores().size());
    ASSERT_EQ(count, 6);
    int ne = 0;
    std::unique_ptr<Point3i[]> edge(patch->GetSailEdgePoints3d(ply, ne, true));
    ASSERT_GT(ne, 1);
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        std::unique_ptr<PolygonMesh3i> mesh(gores->GetGoreGeometry(i, Point3i(), Point3i()));
        ASSERT_NE(mesh, nullptr);
        const CRadialPatchGores::Gore3D& g = *gores->GetGores3D()[static_cast<size_t>(i)];
        ASSERT_GE(g.numOuterPoints, 2);
        EXPECT_NE(g.side1Inner, Point3i());
        EXPECT_NE(g.side2Inner, Point3i());
        double frac = 0.0;
        Point3i onEdge;
        ASSERT_TRUE(GeomUtil::FindClosestPointOnPolyLineFraction(edge.get(), ne, g.side1Inner, frac, onEdge));
        EXPECT_LT((Point3d(onEdge) - Point3d(g.side1Inner)).norm(), 2.0);
        const int cols = g.numOuterPoints;
        ASSERT_EQ(mesh->numVertices, cols * 16);
        // The top row is the outer run, the bottom row runs between the inner ends.
        EXPECT_EQ(mesh->vertices[15 * cols], g.outerPoints[0]);
        EXPECT_EQ(mesh->vertices[16 * cols - 1], g.outerPoints[cols - 1]);
        if (i + 1 < count) {
            EXPECT_EQ(mesh->vertices[cols - 1], g.side2Inner);
        }
        if (i == 0) {
            EXPECT_EQ(g.outerPoints[0], g.side1Outer);
        }
        if (i == count - 1) {
            EXPECT_EQ(g.outerPoints[cols - 1], g.side2Outer);
        }
        int n = 0;
        std::unique_ptr<Point3i[]> grid(PolygonMesh3i::GetTriIndicesForGrid(cols, 16, n));
        ASSERT_EQ(mesh->numTriangles, n);
        EXPECT_EQ(mesh->triangles[0], Point3i(grid[0].x, grid[0].z, grid[0].y));
    }
    // Neighbours overlap by their seam, so their outer corners lie close on the outline.
    for (size_t i = 0; i + 1 < gores->GetGores3D().size(); ++i) {
        const CRadialPatchGores::Gore3D& a = *gores->GetGores3D()[i];
        const CRadialPatchGores::Gore3D& b = *gores->GetGores3D()[i + 1];
        EXPECT_LT((Point3d(a.side2Outer) - Point3d(b.side1Outer)).norm(), 5000.0);
    }
    EXPECT_EQ(gores->GetGoreGeometry(count, Point3i(), Point3i()), nullptr);
}

// Each gore has the pieces its place in the fan gives it (the first has no near side,
// the last of each set no far side), its sides run to its outline piece, neighbours
// meet along the outline, and every gore is found on the sail: the reef leech ply
// exactly as the reef luff ply of the same shape.
TEST_F(WrapGoresPly, EveryGoreOfAReefLeechFanIsWholeAndOnTheSailAsAtTheReefLuff)
{
    for (PatchLocation::Type location : {PatchLocation::ReefLuff, PatchLocation::ReefLeech}) {
        SCOPED_TRACE(static_cast<int>(location));
        CRadialPatchGores* gores = Place(location, 6, 3);
        ply->DevelopPatches(true);
        auto* wrap = static_cast<CWrapRadialGores*>(gores);
        // Both sets' widths solved: each set's last gore is left the gap of its width.
        for (bool upper : {true, false}) {
            SCOPED_TRACE(upper);
            double gap = 0.0;
            bool ok = false;
            wrap->ComputeLastGoreWidth(nullptr, 0, gap, ok, upper);
            EXPECT_TRUE(ok);
            EXPECT_NEAR(gap, (*gores->GetRadialGoreList())[upper ? 0 : 5].width, 0.01);
        }
        const auto& developed = gores->GetDevelopedGores();
        ASSERT_EQ(developed.size(), 6u);
        int nc = 0;
        Point2d* curve = gores->GetCurvePoints(nc);
        ASSERT_GT(nc, 1);
        EXPECT_EQ(developed.front()->outerPiece.front(), curve[0]);
        EXPECT_EQ(developed.back()->outerPiece.back(), curve[nc - 1]);
        for (size_t i = 0; i < developed.size(); ++i) {
            SCOPED_TRACE(i);
            const CRadialPatchGores::DevelopedGore& d = *developed[i];
            const bool lastOfASet = i == 2 || i == 5;
            ASSERT_GE(d.outerPiece.size(), 2u);
            EXPECT_FALSE(d.edge1Piece.empty() && d.edge2Piece.empty());
            EXPECT_EQ(d.side1.empty(), i == 0);
            EXPECT_EQ(d.side2.empty(), lastOfASet);
            if (!d.side1.empty()) {
                EXPECT_EQ(d.side1.back(), d.outerPiece.front());
            }
            if (!d.side2.empty()) {
                EXPECT_EQ(d.side2.back(), d.outerPiece.back());
            }
            // A reef leech fan is the mirror image: its gores wind the other way round.
            const std::vector<Point2d> closed = d.GetOutline();
            double area = 0.0;
            for (size_t k = 1; k + 1 < closed.size(); ++k)
                area += GeomUtil::TriAreaSigned(closed[0], closed[k], closed[k + 1]);
            EXPECT_GT(std::fabs(area), 1e7);
            EXPECT_EQ(area > 0.0, location == PatchLocation::ReefLeech);
            if (i + 1 < developed.size()) {
                EXPECT_LT((d.outerPiece.back() - developed[i + 1]->outerPiece.front()).norm(), 5000.0);
            }
        }
        int ne = 0;
        std::unique_ptr<Point3i[]> edge(patch->GetSailEdgePoints3d(ply, ne, location != PatchLocation::ReefLeech));
        ASSERT_GT(ne, 1);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            std::unique_ptr<PolygonMesh3i> mesh(gores->GetGoreGeometry(i, Point3i(), Point3i()));
            ASSERT_NE(mesh, nullptr);
            const CRadialPatchGores::Gore3D& g = *gores->GetGores3D()[static_cast<size_t>(i)];
            ASSERT_GE(g.numOuterPoints, 2);
            EXPECT_EQ(mesh->numVertices, g.numOuterPoints * 16);
            EXPECT_NE(g.side1Inner, Point3i());
            EXPECT_NE(g.side2Inner, Point3i());
            // Each inner start lies on the sail edge through the reef point.
            double frac = 0.0;
            Point3i onEdge;
            ASSERT_TRUE(GeomUtil::FindClosestPointOnPolyLineFraction(edge.get(), ne, g.side1Inner, frac, onEdge));
            EXPECT_LT((Point3d(onEdge) - Point3d(g.side1Inner)).norm(), 2.0);
        }
        const auto& on3d = gores->GetGores3D();
        for (size_t i = 0; i + 1 < on3d.size(); ++i) {
            EXPECT_LT((Point3d(on3d[i]->side2Outer) - Point3d(on3d[i + 1]->side1Outer)).norm(), 5000.0);
        }
    }
}

} // namespace
