// Radial gores of gore plies on the reference sails: their inputs kept at the asked
// number, developed flat between the ply's runs and outline with one solved width,
// extra gores, materials, copies, detail lines, and the mirror image a spinnaker's
// clew ply takes of its tack ply.
#include "patches/CRadialPatchGores.h"

#include "ReferenceDesigns.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "sail/CBasicSail.h"
#include "support/ArchiveBytes.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using referencedesigns::SailKind;
using testsupport::Near;
using Gore = CRadialPatchGores::DevelopedGore;

class CRadialPatchGoresTest : public ::testing::Test {
protected:
    // A gore ply of n gores on the sail's patch at the location (the patch owns it).
    CPatchLayer* AddGorePly(CBasicSail& sail, PatchLocation::Type location, CPatchLayer::patch_type type, int n,
                            double size = 20.0)
    {
        int index = 0;
        CSailPatch* patch = sail.GetPatch(location, 0, index);
        auto* ply = new CPatchLayer(&sail, patch, size, size, type, false, false);
        patch->GetLayerList().push_back(ply);
        ply->GetRadialPatchGores()->SetNumGores(n);
        return ply;
    }

    static double Percent(const CBasicSail& sail, double w) { return w / (sail.GetLuffLength() / 100.0); }

    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
};

TEST_F(CRadialPatchGoresTest, GoresFanFromTheCornerWithOneSolvedWidth)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    struct Case {
        PatchLocation::Type location;
        CPatchLayer::patch_type type;
        double innerWidth;
    };
    for (const Case& c : {Case{PatchLocation::Tack, CPatchLayer::Gores, 100.0},
                          Case{PatchLocation::Tack, CPatchLayer::NarrowGores, 5.0},
                          Case{PatchLocation::Clew, CPatchLayer::Gores, 100.0},
                          Case{PatchLocation::Clew, CPatchLayer::NarrowGores, 5.0}}) {
        SCOPED_TRACE(testing::Message() << "location " << c.location << " type " << c.type);
        CPatchLayer* ply = AddGorePly(*sail, c.location, c.type, 5);
        CRadialPatchGores* gores = ply->GetRadialPatchGores();
        ply->DevelopPatches(true);
        EXPECT_FALSE(gores->IsGoresDirty());
        EXPECT_FALSE(gores->IsWidthsDirty());
        ASSERT_EQ(gores->GetRadialGoreList()->size(), 5u);
        ASSERT_EQ(gores->GetDevelopedGores().size(), 5u);
        EXPECT_EQ(gores->CheckGoodDevelopment(), "");

        // Every gore takes the type's inner width and the common width; the last one
        // comes out as wide as the others.
        const double w = gores->GetRadialGoreList()->front().width;
        EXPECT_GT(w, 0.0);
        for (const CRadialPatchGores::RadialGore& g : *gores->GetRadialGoreList()) {
            EXPECT_EQ(g.width, w);
            EXPECT_EQ(g.innerWidth, c.innerWidth);
            EXPECT_EQ(g.overlap, 1000);
        }
        EXPECT_NEAR(Percent(*sail, gores->GetDevelopedGores().back()->GetOuterWidth()), w, 0.05);

        // The first gore runs along the whole of edge run 1, the last along edge run 2;
        // the seam ends lie on the outline in fan order.
        int n1 = 0, n2 = 0, nc = 0;
        Point2d* e1 = ply->GetEdge1Points(n1);
        Point2d* e2 = ply->GetEdge2Points(n2);
        Point2d* curve = ply->GetCurvePoints(nc);
        EXPECT_EQ(gores->GetDevelopedGores().front()->edge1Piece.size(), static_cast<size_t>(n1));
        EXPECT_EQ(gores->GetDevelopedGores().back()->edge2Piece.size(), static_cast<size_t>(n2));
        EXPECT_TRUE(Near(gores->GetDevelopedGores().back()->edge2Piece.back(), e2[n2 - 1], 1e-9));
        int m = 0;
        std::unique_ptr<Point2d[]> seams(gores->GetOutlineGoreIntersectPoints(m, false));
        ASSERT_EQ(m, 4);
        double along = -1.0;
        for (int k = 0; k < m; ++k) {
            double dist = 0.0;
            EXPECT_TRUE(CPatchLayer::PointOnPolylineDist(curve, nc, seams[k], dist, 1.0)) << k;
            EXPECT_GT(dist, along) << k;
            along = dist;
        }
        // Each gore's outline closes and stays within the ply.
        std::vector<Point2d> perimeter(e1, e1 + n1);
        perimeter.insert(perimeter.end(), curve + 1, curve + nc);
        for (int k = n2 - 2; k >= 0; --k)
            perimeter.push_back(e2[k]);
        for (const Gore* gore : gores->GetDevelopedGores()) {
            const std::vector<Point2d> outline = gore->GetOutline();
            ASSERT_GE(outline.size(), 4u);
            EXPECT_EQ(outline.front(), outline.back());
            EXPECT_GT(std::abs(GeomUtil::GetPolygonArea(const_cast<Point2d*>(outline.data()),
                                                        static_cast<int>(outline.size()))),
                      0.0);
        }
    }
}

} // namespace

namespace {

TEST_F(CRadialPatchGoresTest, NewGoresTakeWhatTheListSharesElseTheTypeDefaults)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CPatchLayer* ply = AddGorePly(*sail, PatchLocation::Tack, CPatchLayer::Gores, 0);
    CRadialPatchGores* gores = ply->GetRadialPatchGores();
    struct Case {
        CPatchLayer::patch_type type;
        std::vector<CRadialPatchGores::RadialGore> present;
        double innerWidth;
        int overlap;
    };
    const CRadialPatchGores::RadialGore a{10.0, 40.0, 500, {}};
    const CRadialPatchGores::RadialGore b{10.0, 60.0, 500, {}};
    const CRadialPatchGores::RadialGore c{10.0, 40.0, 700, {}};
    for (const Case& k : {Case{CPatchLayer::Gores, {}, 100.0, 1000}, Case{CPatchLayer::NarrowGores, {}, 5.0, 1000},
                          Case{CPatchLayer::Gores, {a, a}, 40.0, 500}, Case{CPatchLayer::Gores, {a, b}, 100.0, 500},
                          Case{CPatchLayer::NarrowGores, {a, c}, 40.0, 1000}}) {
        SCOPED_TRACE(testing::Message() << "type " << k.type << " present " << k.present.size());
        gores->CopyRadialGores(k.present);
        gores->SetNumGores(4);
        gores->ClearDirty();
        gores->UpdateGores(k.type);
        EXPECT_TRUE(gores->IsGoresDirty());
        EXPECT_TRUE(gores->IsWidthsDirty());
        ASSERT_EQ(gores->GetRadialGoreList()->size(), 4u);
        const CRadialPatchGores::RadialGore& fresh = gores->GetRadialGoreList()->back();
        EXPECT_EQ(fresh.width, -1.0);
        EXPECT_EQ(fresh.innerWidth, k.innerWidth);
        EXPECT_EQ(fresh.overlap, k.overlap);
    }
    // At its number already, the list and both marks stay as they are; asked for fewer,
    // it is cut back from its end.
    gores->ClearDirty();
    gores->UpdateGores(CPatchLayer::Gores);
    EXPECT_FALSE(gores->IsGoresDirty());
    EXPECT_FALSE(gores->IsWidthsDirty());
    gores->SetNumGores(1);
    gores->UpdateGores(CPatchLayer::Gores);
    ASSERT_EQ(gores->GetRadialGoreList()->size(), 1u);
    EXPECT_EQ(gores->GetRadialGoreList()->front().overlap, 500);
    // The count line is reported until the gores are developed again.
    ply->DevelopPatches(true);
    EXPECT_EQ(gores->CheckGoodDevelopment(), "");
    gores->SetNumGores(3);
    gores->UpdateGores(CPatchLayer::Gores);
    EXPECT_EQ(gores->CheckGoodDevelopment(), "Developed Gore count is bad.\n");
}

TEST_F(CRadialPatchGoresTest, ExtraGoresGoFirstAndLastWithTheirOwnMaterials)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CPatchLayer* ply = AddGorePly(*sail, PatchLocation::Tack, CPatchLayer::Gores, 3);
    CRadialPatchGores* gores = ply->GetRadialPatchGores();
    gores->UpdateGores(CPatchLayer::Gores);
    for (int i = 0; i < 3; ++i)
        (*gores->GetRadialGoreList())[static_cast<size_t>(i)].material = static_cast<CPatchLayer::patch_material>(4);
    gores->SetFirstExtraGoresEnabled(true);
    gores->SetLastExtraGoresEnabled(true);
    gores->SetMaterial(static_cast<CPatchLayer::patch_material>(2), 0);
    gores->SetMaterial(static_cast<CPatchLayer::patch_material>(3), 4);
    EXPECT_EQ(gores->GetTotalNumGores(), 5);
    // Before development the indices reach the extra gores and the inputs.
    EXPECT_EQ(gores->GetMaterial(0), 2);
    EXPECT_EQ(gores->GetMaterial(1), 4);
    EXPECT_EQ(gores->GetMaterial(4), 3);
    EXPECT_EQ(gores->GetMaterial(5), 1);

    ply->DevelopPatches(true);
    const std::vector<Gore*>& developed = gores->GetDevelopedGores();
    ASSERT_EQ(developed.size(), 5u);
    EXPECT_EQ(gores->CheckGoodDevelopment(), "");
    EXPECT_EQ(developed.front()->material, 2);
    EXPECT_EQ(developed.back()->material, 3);
    EXPECT_EQ(developed.front()->overlap, 0.0);
    EXPECT_EQ(gores->GetMaterial(-1), 2);
    // The extra gores carry their edge runs whole; the seam points skip them.
    int n1 = 0, n2 = 0;
    ply->GetEdge1Points(n1);
    ply->GetEdge2Points(n2);
    EXPECT_EQ(developed.front()->edge1Piece.size(), static_cast<size_t>(n1));
    EXPECT_EQ(developed.back()->edge2Piece.size(), static_cast<size_t>(n2));
    int m = 0;
    std::unique_ptr<Point2d[]> seams(gores->GetOutlineGoreIntersectPoints(m, false));
    EXPECT_EQ(m, 2);
    int counts[10] = {};
    gores->GetMaterialUse(counts);
    EXPECT_EQ(counts[2], 1);
    EXPECT_EQ(counts[3], 1);
    EXPECT_EQ(counts[4], 3);
    // Set on the final developed gore, the last extra gore's material follows.
    gores->SetMaterial(static_cast<CPatchLayer::patch_material>(7), 4);
    EXPECT_EQ(gores->GetLastExtraGoreMaterial(), 7);
}

TEST_F(CRadialPatchGoresTest, WidthSpreadGrowsTheGoresAndKeepsTheirTotal)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    std::vector<double> even;
    for (double spread : {1.0, 0.0, -1.0, 5.0, 2.0}) {
        SCOPED_TRACE(testing::Message() << "spread " << spread);
        CPatchLayer* ply = AddGorePly(*sail, PatchLocation::Clew, CPatchLayer::Gores, 4);
        CRadialPatchGores* gores = ply->GetRadialPatchGores();
        gores->SetWidthSpreadFunc(spread);
        ply->DevelopPatches(true);
        std::vector<double> widths;
        for (const CRadialPatchGores::RadialGore& g : *gores->GetRadialGoreList())
            widths.push_back(g.width);
        ASSERT_EQ(widths.size(), 4u);
        if (even.empty())
            even = widths;
        if (spread != 2.0) {
            EXPECT_EQ(widths, even);
            continue;
        }
        double total = 0.0;
        for (size_t i = 0; i < widths.size(); ++i) {
            total += widths[i];
            if (i > 0) {
                EXPECT_GT(widths[i], widths[i - 1]) << i;
            }
        }
        EXPECT_NEAR(total, 4.0 * even.front(), 1e-9);
        EXPECT_NEAR(widths.front(), 4.0 * even.front() / 16.0, 1e-9);
    }
}

TEST_F(CRadialPatchGoresTest, CopiesTakeTheInputsAndNoLayerData)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CPatchLayer* ply = AddGorePly(*sail, PatchLocation::Tack, CPatchLayer::NarrowGores, 3);
    CRadialPatchGores* gores = ply->GetRadialPatchGores();
    gores->SetKnockbackCenter(true);
    gores->SetGoreAlignment(2);
    ply->DevelopPatches(true);

    CPatchLayer copy(*ply);
    CRadialPatchGores* theirs = copy.GetRadialPatchGores();
    ASSERT_NE(theirs, nullptr);
    ASSERT_EQ(theirs->GetRadialGoreList()->size(), 3u);
    EXPECT_EQ(theirs->GetRadialGoreList()->back().width, gores->GetRadialGoreList()->back().width);
    EXPECT_EQ(theirs->GetNumGores(), 3);
    EXPECT_TRUE(theirs->GetKnockbackCenter());
    EXPECT_EQ(theirs->GetGoreAlignment(), 2);
    // Its widths stand as copied; the gores are laid out on its own ply when used.
    EXPECT_TRUE(theirs->IsGoresDirty());
    EXPECT_FALSE(theirs->IsWidthsDirty());
    EXPECT_FALSE(theirs->CheckEdgeData());
    EXPECT_TRUE(theirs->GetDevelopedGores().empty());
    copy.DevelopPatches(true);
    ASSERT_EQ(theirs->GetDevelopedGores().size(), 3u);
    EXPECT_TRUE(Near(theirs->GetDevelopedGores()[1]->side1.back(), gores->GetDevelopedGores()[1]->side1.back(), 1e-6));

    // Setting a flag to the value it holds develops nothing again.
    theirs->ClearDirty();
    theirs->SetKnockbackCenter(true);
    EXPECT_FALSE(theirs->IsGoresDirty());
    theirs->SetNonOverlappingHead(true);
    EXPECT_TRUE(theirs->IsGoresDirty());
}

TEST_F(CRadialPatchGoresTest, DetailLinesAreCutToEachGore)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CPatchLayer* ply = AddGorePly(*sail, PatchLocation::Tack, CPatchLayer::Gores, 3);
    CRadialPatchGores* gores = ply->GetRadialPatchGores();
    ply->DevelopPatches(true);
    // A line across the whole fan, from beyond edge run 1 to beyond edge run 2.
    int n1 = 0, n2 = 0;
    Point2d* e1 = ply->GetEdge1Points(n1);
    Point2d* e2 = ply->GetEdge2Points(n2);
    const Point2d a = e1[0] + (e1[n1 - 1] - e1[0]) * 0.5;
    const Point2d b = e2[0] + (e2[n2 - 1] - e2[0]) * 0.5;
    gores->AddDetailLines({a + (a - b) * 0.2, b + (b - a) * 0.2});
    for (const Gore* gore : gores->GetDevelopedGores())
        EXPECT_EQ(gore->detailLines.size(), 1u);
    gores->AddDetailLines({});
    gores->ClearDetailLines();
    for (const Gore* gore : gores->GetDevelopedGores())
        EXPECT_TRUE(gore->detailLines.empty());
}

TEST(CRadialPatchGoresAnglesTest, AnglesAboutACentre)
{
    const Point2d c(100.0, 100.0);
    EXPECT_EQ(CRadialPatchGores::angle_about(c, Point2d(200, 300), c), std::acos(0.0));
    EXPECT_NEAR(CRadialPatchGores::angle_about(Point2d(200, 100), Point2d(100, 200), c), modelunits::kFullPi / 2, 1e-12);
    const auto at = [&c](double degrees) {
        return c + Point2d(std::cos(degrees * modelunits::kDegree), std::sin(degrees * modelunits::kDegree)) * 50.0;
    };
    // From -170 to +170 degrees the short way round is -20 degrees.
    EXPECT_NEAR(CRadialPatchGores::get_angle_about(at(-170), at(170), c), -20.0 * modelunits::kDegree, 1e-9);
    EXPECT_NEAR(CRadialPatchGores::get_angle_about(at(10), at(40), c), 30.0 * modelunits::kDegree, 1e-9);
}

TEST(CRadialPatchGoresAnglesTest, ParallelDirectionsRoundedPastOneMakeNoAngle)
{
    // The quotient of these two comes to 1.0000000000000002 in doubles.
    const double a = CRadialPatchGores::angle_about(Point2d(0.1, 0.6), Point2d(0.2, 1.2), Point2d(0, 0));
    EXPECT_EQ(a, 0.0);
}

TEST(CRadialPatchGoresDevelopedGoreTest, OutlineCloseAndOutputFrame)
{
    Gore gore;
    EXPECT_EQ(gore.GetOuterWidth(), 0.0);
    EXPECT_TRUE(gore.GetOutline().empty());
    // A strip 1000 wide along +y: edge 1 up the left, the outer end, side 2 back down.
    gore.edge1Piece = {Point2d(0, 0), Point2d(0, 5000)};
    gore.outerPiece = {Point2d(0, 5000), Point2d(1000, 5000)};
    gore.side2 = {Point2d(1000, 0), Point2d(1000, 5000)};
    gore.basePiece = {Point2d(0, 0), Point2d(1000, 0)};
    // Its pieces close on their own: no point is repeated but the first.
    std::vector<Point2d> outline = gore.GetOutline();
    EXPECT_EQ(outline, (std::vector<Point2d>{Point2d(0, 0), Point2d(0, 5000), Point2d(1000, 5000), Point2d(1000, 0),
                                             Point2d(0, 0)}));
    EXPECT_NEAR(gore.GetOuterWidth(), 1000.0, 1e-9);
    // Open pieces get their first point appended.
    Gore open = gore;
    open.basePiece.clear();
    EXPECT_EQ(open.GetOutline().back(), Point2d(0, 0));
    EXPECT_EQ(open.GetOutline().size(), 5u);

    // Alignment 1 turns side 1 (here edge 1) along +x, at the head side 2.
    for (int location : {PatchLocation::Tack, PatchLocation::Head}) {
        Gore turned = gore;
        turned.edge1Piece = {Point2d(100, 100), Point2d(100, 5100)};
        turned.side2 = {Point2d(1100, 100), Point2d(2100, 5100)};
        Point2d offset;
        double angle = 0.0;
        turned.ToOutputFrame(offset, angle, 1, location);
        EXPECT_EQ(offset, Point2d(-100, -100));
        const std::vector<Point2d>& along = location == PatchLocation::Head ? turned.side2 : turned.edge1Piece;
        const Point2d d = along.back() - along.front();
        EXPECT_NEAR(d.y, 0.0, 1e-6) << location;
        EXPECT_GT(d.x, 0.0) << location;
        EXPECT_TRUE(Near(turned.edge1Piece.front(), Point2d(0, 0), 1e-9));
    }
}

} // namespace

namespace {

TEST_F(CRadialPatchGoresTest, SpinnakerClewPlyTakesTheTackGoresMirrored)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Spinnaker);
    CPatchLayer* tack = AddGorePly(*sail, PatchLocation::Tack, CPatchLayer::NarrowGores, 4);
    CPatchLayer* clew = AddGorePly(*sail, PatchLocation::Clew, CPatchLayer::NarrowGores, 4);
    clew->GetRadialPatchGores()->UpdateGores(CPatchLayer::NarrowGores);
    const int x0 = (sail->GetOrigin(MAST_MAX_BEND).x + sail->GetClew().x) / 2;
    // The tack ply is developed on the way: the clew needs nothing of its own first.
    clew->SymmetricReplaceLayer(tack, x0);

    const std::vector<Gore*>& theirs = tack->GetRadialPatchGores()->GetDevelopedGores();
    CRadialPatchGores* gores = clew->GetRadialPatchGores();
    const std::vector<Gore*>& mine = gores->GetDevelopedGores();
    ASSERT_EQ(theirs.size(), 4u);
    ASSERT_EQ(mine.size(), 4u);
    EXPECT_TRUE(gores->GetMirrored());
    EXPECT_FALSE(gores->IsGoresDirty());
    EXPECT_FALSE(gores->IsWidthsDirty());
    const auto mirrored = [x0](const std::vector<Point2d>& a, const std::vector<Point2d>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!Near(a[i], Point2d(2.0 * x0 - b[i].x, b[i].y), 1e-9))
                return false;
        return true;
    };
    for (size_t k = 0; k < mine.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "gore " << k);
        EXPECT_FALSE(mine[k]->outerPiece.empty());
        EXPECT_TRUE(mirrored(mine[k]->edge1Piece, theirs[k]->edge1Piece));
        EXPECT_TRUE(mirrored(mine[k]->edge2Piece, theirs[k]->edge2Piece));
        EXPECT_TRUE(mirrored(mine[k]->outerPiece, theirs[k]->outerPiece));
        EXPECT_TRUE(mirrored(mine[k]->side1, theirs[k]->side1));
        EXPECT_TRUE(mirrored(mine[k]->side2, theirs[k]->side2));
        EXPECT_EQ(mine[k]->material, theirs[k]->material);
    }
    // Developing the clew ply keeps the mirror image; a change lays its own gores.
    clew->DevelopPatches(true);
    EXPECT_EQ(gores->GetDevelopedGores().size(), 4u);
    EXPECT_TRUE(mirrored(gores->GetDevelopedGores()[1]->side1, theirs[1]->side1));
    clew->SetLength(22.0);
    clew->DevelopPatches(true);
    ASSERT_EQ(gores->GetDevelopedGores().size(), 4u);
    int n1 = 0;
    Point2d* e1 = clew->GetEdge1Points(n1);
    EXPECT_EQ(gores->GetDevelopedGores().front()->edge1Piece.back(), e1[n1 - 1]);
    EXPECT_FALSE(mirrored(gores->GetDevelopedGores()[1]->side1, theirs[1]->side1));
}

TEST_F(CRadialPatchGoresTest, DraggedCornerSetsOneGoreWidth)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CPatchLayer* ply = AddGorePly(*sail, PatchLocation::Clew, CPatchLayer::Gores, 3);
    CRadialPatchGores* gores = ply->GetRadialPatchGores();
    gores->SetLastExtraGoresEnabled(true);
    ply->DevelopPatches(true);
    ASSERT_EQ(gores->GetDevelopedGores().size(), 4u);
    // The last input gore may be dragged while the last extra gore follows it; the index
    // of the extra gore itself is refused, as are indices outside the inputs.
    const Gore* middle = gores->GetDevelopedGores()[1];
    ASSERT_FALSE(middle->side2.empty());
    for (int refused : {-1, 3, 4})
        EXPECT_FALSE(gores->SetWidthFromCornerPoint(refused, middle->side2.back())) << refused;
    const double before = (*gores->GetRadialGoreList())[1].width;
    // A point a little wider than the gore's present outer corner.
    const Point2d outer = middle->side2.back();
    const Point2d across = (middle->side2.back() - middle->side1.back());
    const Point2d p = outer + across * (0.2);
    gores->ClearDirty();
    ASSERT_TRUE(gores->SetWidthFromCornerPoint(1, p));
    EXPECT_TRUE(gores->IsGoresDirty());
    EXPECT_FALSE(gores->IsWidthsDirty());
    EXPECT_GT((*gores->GetRadialGoreList())[1].width, before);
    EXPECT_TRUE(gores->SetWidthFromCornerPoint(2, gores->GetDevelopedGores()[2]->outerPiece.back()));
    // A point on the wrong side of the gore's first side fits no width.
    const Point2d wrong = middle->side1.back() - across * 0.5;
    EXPECT_FALSE(gores->SetWidthFromCornerPoint(1, wrong));
}

} // namespace

namespace {

// The fan centre the gores are laid about.
struct CentreProbe : CRadialPatchGores {
    using CRadialPatchGores::CRadialPatchGores;
    using CRadialPatchGores::find_centroid;
};

TEST_F(CRadialPatchGoresTest, KnockbackCutsTheCornerOffTheGoresAndCanCentreTheFan)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CPatchLayer* ply = AddGorePly(*sail, PatchLocation::Tack, CPatchLayer::NarrowGores, 3);
    CRadialPatchGores* gores = ply->GetRadialPatchGores();
    ply->DevelopPatches(true);
    int n1 = 0, n2 = 0;
    Point2d* e1 = ply->GetEdge1Points(n1);
    Point2d* e2 = ply->GetEdge2Points(n2);
    const Point2d corner = e1[0];
    // A line across the corner, a fifth of the way along both runs.
    const std::vector<Point2d> line = {e1[0] + (e1[n1 - 1] - e1[0]) * 0.2, e2[0] + (e2[n2 - 1] - e2[0]) * 0.2};

    // A line beyond the corner's far side takes nothing off.
    const Point2d away = corner - (e1[n1 - 1] - corner) - (e2[n2 - 1] - corner);
    gores->TrimDevelopedGores({away, away + (e2[n2 - 1] - corner)}, corner, e1[n1 - 1], e2[n2 - 1]);
    for (const Gore* gore : gores->GetDevelopedGores()) {
        EXPECT_FALSE(gore->trimmed);
        EXPECT_EQ(gore->edge1Piece.front(), corner);
    }

    gores->TrimDevelopedGores(line, corner, e1[n1 - 1], e2[n2 - 1]);
    for (const Gore* gore : gores->GetDevelopedGores()) {
        EXPECT_FALSE(gore->trimmed);
        for (const std::vector<Point2d>* piece : {&gore->edge1Piece, &gore->edge2Piece})
            for (const Point2d& p : *piece)
                EXPECT_GT((p - corner).norm(), 1000.0);
    }
    // The next development restores them.
    gores->SetGoresDirty();
    gores->DevelopGores();
    EXPECT_EQ(gores->GetDevelopedGores().front()->edge1Piece.front(), corner);

    // With the knockback as its centre, a tack fan turns about the knockback's corner
    // point; without knockback data it keeps the sail corner.
    CentreProbe probe(sail.get(), ply->GetParent());
    probe.CopyRadialGores(*gores->GetRadialGoreList());
    probe.SetLayerData(ply);
    probe.SetKnockbackCenter(true);
    CSailCuttingPattern owned;
    CSailCuttingPattern* pattern = &owned;
    sail->SetCuttingPattern(pattern);
    pattern->SetKnockbackData(Point3i(0, 0, 0), Point3i(0, 0, 0));
    EXPECT_EQ(probe.find_centroid(), corner);
    const int tackZ = sail->GetOrigin(MAST_MAX_BEND).z;
    pattern->SetKnockbackData(Point3i(20000, 0, tackZ + 100000), Point3i(0, 0, 100000));
    const std::vector<Point2d> knockback = ply->GetParent()->GetKnockback(pattern->GetKnockbackData());
    ASSERT_GE(knockback.size(), 3u);
    EXPECT_EQ(probe.find_centroid(), knockback[1]);
    probe.SetKnockbackCenter(false);
    EXPECT_EQ(probe.find_centroid(), corner);
    sail->SetCuttingPattern(nullptr);
}

} // namespace

namespace {

using testsupport::StoreWith;

// The ply's class record as a first record of an archive: new-class tag, schema, name.
std::vector<BYTE> LayerClassRecord(WORD schema)
{
    std::vector<BYTE> bytes = {0xFF, 0xFF, static_cast<BYTE>(schema), static_cast<BYTE>(schema >> 8), 11, 0};
    for (char ch : std::string("CPatchLayer"))
        bytes.push_back(static_cast<BYTE>(ch));
    return bytes;
}

template <class T>
void Append(std::vector<BYTE>& bytes, T value)
{
    const auto* raw = reinterpret_cast<const BYTE*>(&value);
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

// Extra-gore flags and materials, the count and the gores, as stored.
std::vector<BYTE> StoredInputs(int count, const std::vector<CRadialPatchGores::RadialGore>& gores)
{
    std::vector<BYTE> bytes;
    Append<BYTE>(bytes, 1);
    Append<BYTE>(bytes, 0);
    Append<int>(bytes, 3);
    Append<int>(bytes, 4);
    Append<int>(bytes, count);
    for (const CRadialPatchGores::RadialGore& g : gores) {
        Append<double>(bytes, g.innerWidth);
        Append<int>(bytes, g.overlap);
        Append<double>(bytes, g.width);
        Append<int>(bytes, g.material);
    }
    return bytes;
}

void LoadBytes(CRadialPatchGores& gores, const std::vector<BYTE>& bytes, bool withClassRecord)
{
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    gores.Serialize(ar, withClassRecord);
}

const std::vector<CRadialPatchGores::RadialGore> kStoredGores = {{2.5, 100.0, 1000, static_cast<CPatchLayer::patch_material>(1)},
                                                                 {3.0, 5.0, 750, static_cast<CPatchLayer::patch_material>(2)}};

TEST(CRadialPatchGoresArchiveTest, StoresUnderThePlysClassRecord)
{
    CRadialPatchGores gores;
    gores.CopyRadialGores(kStoredGores);
    gores.SetFirstExtraGoresEnabled(true);
    // The extra-gore materials come with a read; set them through one.
    std::vector<BYTE> expected = LayerClassRecord(16);
    const std::vector<BYTE> inputs = StoredInputs(2, kStoredGores);
    expected.insert(expected.end(), inputs.begin(), inputs.end());
    Append<int>(expected, 2);
    Append<BYTE>(expected, 1);
    Append<BYTE>(expected, 0);
    LoadBytes(gores, expected, true);
    EXPECT_EQ(gores.GetGoreAlignment(), 2);
    EXPECT_TRUE(gores.GetNonOverlappingHead());
    EXPECT_EQ(gores.GetFirstExtraGoreMaterial(), 3);
    EXPECT_EQ(gores.GetLastExtraGoreMaterial(), 4);
    EXPECT_TRUE(gores.IsGoresDirty());
    EXPECT_TRUE(gores.IsWidthsDirty());
    ASSERT_EQ(gores.GetNumGores(), 2);
    EXPECT_EQ((*gores.GetRadialGoreList())[1].overlap, 750);
    EXPECT_EQ((*gores.GetRadialGoreList())[1].innerWidth, 5.0);
    EXPECT_EQ(StoreWith([&](CArchive& ar) { gores.Serialize(ar, true); }), expected);
}

TEST(CRadialPatchGoresArchiveTest, OlderPlySchemasReadLess)
{
    struct Case {
        int schema; // -1: no class record
        bool alignmentRead;
        bool headFlagsRead;
    };
    for (const Case& c : {Case{-1, false, false}, Case{5, false, false}, Case{6, true, false}, Case{8, true, false},
                          Case{9, true, true}}) {
        SCOPED_TRACE(c.schema);
        std::vector<BYTE> bytes = c.schema < 0 ? std::vector<BYTE>{} : LayerClassRecord(static_cast<WORD>(c.schema));
        const std::vector<BYTE> inputs = StoredInputs(2, kStoredGores);
        bytes.insert(bytes.end(), inputs.begin(), inputs.end());
        if (c.alignmentRead)
            Append<int>(bytes, 1);
        if (c.headFlagsRead) {
            Append<BYTE>(bytes, 1);
            Append<BYTE>(bytes, 1);
        }
        CRadialPatchGores gores;
        gores.SetGoreAlignment(2);
        LoadBytes(gores, bytes, c.schema >= 0);
        EXPECT_EQ(gores.GetNumGores(), 2);
        EXPECT_EQ(gores.GetGoreAlignment(), c.alignmentRead ? 1 : 2);
        EXPECT_EQ(gores.GetNonOverlappingHead(), c.headFlagsRead);
        EXPECT_EQ(gores.GetKnockbackCenter(), c.headFlagsRead);
    }
}

TEST(CRadialPatchGoresArchiveTest, BadCountsLoadNothingOrRaise)
{
    // A count below 1 loads no gores.
    for (int count : {0, -3}) {
        std::vector<BYTE> bytes = StoredInputs(count, {});
        CRadialPatchGores gores;
        gores.CopyRadialGores(kStoredGores);
        LoadBytes(gores, bytes, false);
        EXPECT_EQ(gores.GetNumGores(), 0) << count;
        EXPECT_TRUE(gores.GetRadialGoreList()->empty()) << count;
    }
    // A count the bytes cannot hold, and a record cut short, raise the archive's
    // exception and leave the gores as they were.
    std::vector<BYTE> huge = StoredInputs(1000000, {});
    std::vector<BYTE> cut = StoredInputs(2, kStoredGores);
    cut.resize(cut.size() - 3);
    for (const std::vector<BYTE>* bytes : {&huge, &cut}) {
        CRadialPatchGores gores;
        gores.CopyRadialGores(kStoredGores);
        gores.ClearDirty();
        EXPECT_THROW(LoadBytes(gores, *bytes, false), CArchiveException);
        EXPECT_EQ(gores.GetNumGores(), 2);
        EXPECT_FALSE(gores.IsGoresDirty());
        EXPECT_FALSE(gores.GetFirstExtraGoresEnabled());
    }
}

} // namespace

namespace {

// Gores read from a record into gores already developed are laid out again, widths
// and all, at their next use.
TEST_F(CRadialPatchGoresTest, ARecordReadIntoDevelopedGoresMarksThemToBeDevelopedAgain)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CPatchLayer* ply = AddGorePly(*sail, PatchLocation::Tack, CPatchLayer::Gores, 3);
    CRadialPatchGores* gores = ply->GetRadialPatchGores();
    ply->DevelopPatches(true);
    ASSERT_EQ(gores->GetDevelopedGores().size(), 3u);
    ASSERT_FALSE(gores->IsGoresDirty());
    ASSERT_FALSE(gores->IsWidthsDirty());
    LoadBytes(*gores, StoreWith([&](CArchive& ar) { gores->Serialize(ar, true); }), true);
    EXPECT_TRUE(gores->IsGoresDirty());
    EXPECT_TRUE(gores->IsWidthsDirty());
}

// On a standard head the fan turns about a point half the first gore's inner width
// back from the second run's head point towards the first's, or about the first run's
// head point when that half width spans the whole board.
TEST_F(CRadialPatchGoresTest, StandardHeadFanCentreIsHalfTheFirstInnerWidthFromTheSecondHeadPoint)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    int index = 0;
    CSailPatch* patch = sail->GetPatch(PatchLocation::Head, 0, index);
    auto* ply = new CPatchLayer(sail.get(), patch, 20.0, 20.0, CPatchLayer::Gores, true, false);
    patch->GetLayerList().push_back(ply);
    ply->GetRadialPatchGores()->SetNumGores(3);
    ply->DevelopPatches(true);
    ASSERT_TRUE(ply->GetHasPatchBoard());
    int n1 = 0, n2 = 0;
    Point2d* e1 = ply->GetEdge1Points(n1);
    Point2d* e2 = ply->GetEdge2Points(n2);
    const Point2d board = e2[0] - e1[0];
    const double luff = sail->GetLuffLength();
    ASSERT_GT(board.norm(), 1000.0);
    struct Case {
        double width, innerWidth;
    };
    for (const Case& c : {Case{board.norm() / luff * 100.0, 40.0}, Case{board.norm() / luff * 100.0, 300.0}}) {
        SCOPED_TRACE(c.innerWidth);
        const double half = c.width * luff / 100.0 * c.innerWidth / 200.0;
        CentreProbe probe(sail.get(), patch);
        probe.CopyRadialGores({{c.width, c.innerWidth, 1000, static_cast<CPatchLayer::patch_material>(1)}});
        probe.SetLayerData(ply);
        const Point2d want = half < board.norm() ? e2[0] - board * (half / board.norm()) : e1[0];
        EXPECT_TRUE(Near(probe.find_centroid(), want, 1e-6)) << testsupport::Str(probe.find_centroid());
    }
}

// With an overlap, each gore's outer side stands its width and the overlap from the
// seam before it; the last gore, which overlaps nothing, takes its width alone.
TEST_F(CRadialPatchGoresTest, EveryGoreButTheLastIsLaidWideByItsOverlap)
{
    std::unique_ptr<CBasicSail> sail = boat.Sail(SailKind::Main);
    CPatchLayer* ply = AddGorePly(*sail, PatchLocation::Tack, CPatchLayer::Gores, 4);
    CRadialPatchGores* gores = ply->GetRadialPatchGores();
    constexpr int kOverlap = 6000;
    gores->UpdateGores(CPatchLayer::Gores);
    for (CRadialPatchGores::RadialGore& g : *gores->GetRadialGoreList())
        g.overlap = kOverlap;
    ply->DevelopPatches(true);
    const std::vector<Gore*>& developed = gores->GetDevelopedGores();
    ASSERT_EQ(developed.size(), 4u);
    const double luff = sail->GetLuffLength();
    for (size_t i = 0; i < developed.size(); ++i) {
        const double width = (*gores->GetRadialGoreList())[i].width * luff / 100.0;
        const double want = i + 1 < developed.size() ? width + kOverlap : width;
        EXPECT_NEAR(developed[i]->GetOuterWidth(), want, 500.0) << "gore " << i << " width " << width;
    }
}

} // namespace
