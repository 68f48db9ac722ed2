// A ply cut from the developed panels: with the flipped option its pieces are the
// mirror images of the unflipped ones on both the radial and the cross path (each
// cross piece about its own panel's corner); on a cross-cut sail head, tack and clew
// plies are placed by the runs on their own edge; a spinnaker head ply is mirrored whole.
#include "patches/CPatchLayer.h"

#include "cutting/ZoneBands.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/CSailZone.h"
#include "patches/CSailPatch.h"
#include "settings/GlobalSettings.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace patchlayersecondply {
namespace {

// The reference main cut across (seams evenly up the luff) or in three vertical panels
// near the tack, with one ply at the location.
struct SecondPlySail : zonebands::PatternedSail {
    CPatchLayer* ply = nullptr;

    SecondPlySail(bool crossCut, PatchLocation::Type location) : PatternedSail(referencedesigns::SailKind::Main)
    {
        pattern.SetNumMaterials(10);
        CSailZoneContents& c = root.GetZoneData();
        if (crossCut) {
            c.SetStyle(PanelEnums::ZONE_CROSS_CUT);
            for (int i = 1; i <= 8; ++i)
                c.AddCut(CSailRadialCut(0, Point2d(0.0, 100.0 * i / 9), Point2d(0.0, 100.0 * i / 9)));
        } else {
            c.SetStyle(PanelEnums::ZONE_VERTICAL);
            c.AddCut(CSailRadialCut(4.0, 4.0, 0.0, 0.0));
            c.AddCut(CSailRadialCut(8.0, 8.0, 0.0, 0.0));
        }
        int index = 0;
        CSailPatch* patch = sail->GetPatch(location, 0, index);
        patch->SetActive(true);
        ply = new CPatchLayer(sail.get(), patch, 30.0, 30.0, CPatchLayer::Ply, true, false);
        patch->GetLayerList().push_back(ply);
    }
    // The pieces' cut outlines after a development with the flipped option as given.
    std::vector<std::vector<Point2d>> Pieces(bool flipped)
    {
        testsupport::SettingScope<bool> flip(&GlobalSettings::GetFlipped, &GlobalSettings::SetFlipped, flipped);
        pattern.DevelopPanels(false, CSailCuttingPattern::neverConverge, false);
        std::vector<std::vector<Point2d>> out;
        for (RadialPanel2d* piece : ply->GetPlyPanels())
            out.push_back(piece->GetCutPerimeter(false, 0));
        return out;
    }
};

// The layer's developed outline: both runs and the free edge.
void OutlineBox(CPatchLayer& ply, Point2d& lo, Point2d& hi)
{
    lo = Point2d(1e300, 1e300);
    hi = Point2d(-1e300, -1e300);
    ply.UpdateOutline(false);
    int n = 0;
    for (int which = 0; which < 3; ++which) {
        Point2d* pts = which == 0 ? ply.GetEdge1Points(n) : which == 1 ? ply.GetEdge2Points(n) : ply.GetCurvePoints(n);
        for (int i = 0; i < n; ++i) {
            lo = Point2d(std::min(lo.x, pts[i].x), std::min(lo.y, pts[i].y));
            hi = Point2d(std::max(hi.x, pts[i].x), std::max(hi.y, pts[i].y));
        }
    }
}

TEST(CPatchLayerSecondPlyTest, FlippedPiecesAreTheMirrorImagesOnBothPaths)
{
    for (bool crossCut : {false, true}) {
        SCOPED_TRACE(crossCut ? "cross" : "radial");
        SecondPlySail s(crossCut, PatchLocation::Tack);
        const std::vector<std::vector<Point2d>> plain = s.Pieces(false);
        const std::vector<std::vector<Point2d>> flipped = s.Pieces(true);
        ASSERT_FALSE(plain.empty());
        ASSERT_EQ(flipped.size(), plain.size());
        for (size_t k = 0; k < plain.size(); ++k) {
            ASSERT_EQ(flipped[k].size(), plain[k].size()) << k;
            ASSERT_FALSE(plain[k].empty()) << k;
            // Radial copies go back through the layer's own mirror line x = 0; a cross
            // copy is mirrored once, after its cut, about its own panel's corner.
            const double axis = crossCut ? flipped[k][0].x + plain[k][0].x : 0.0;
            for (size_t i = 0; i < plain[k].size(); ++i) {
                EXPECT_NEAR(flipped[k][i].x, axis - plain[k][i].x, 1.0) << k << " " << i;
                EXPECT_NEAR(flipped[k][i].y, plain[k][i].y, 1.0) << k << " " << i;
            }
        }
    }
}

TEST(CPatchLayerSecondPlyTest, CrossPliesLieOverTheirLayerAtEveryCorner)
{
    for (PatchLocation::Type location : {PatchLocation::Head, PatchLocation::Tack, PatchLocation::Clew}) {
        SCOPED_TRACE(static_cast<int>(location));
        SecondPlySail s(true, location);
        const std::vector<std::vector<Point2d>> pieces = s.Pieces(false);
        ASSERT_FALSE(pieces.empty());
        Point2d lo, hi;
        OutlineBox(*s.ply, lo, hi);
        // Placed by the wrong sail edge the pieces would be cut somewhere else on the
        // sail and turned away from the layer.
        const double slack = 0.05 * std::max(hi.x - lo.x, hi.y - lo.y);
        for (const std::vector<Point2d>& piece : pieces)
            for (const Point2d& p : piece) {
                EXPECT_GE(p.x, lo.x - slack);
                EXPECT_LE(p.x, hi.x + slack);
                EXPECT_GE(p.y, lo.y - slack);
                EXPECT_LE(p.y, hi.y + slack);
            }
    }
}

// Half a spinnaker's head is cut; the other half is the cut pieces' mirror images in
// reverse order, each with its source's material.
TEST(CPatchLayerSecondPlyTest, SpinnakerHeadAddsTheMirrorImagesInReverseOrder)
{
    zonebands::PatternedSail s(referencedesigns::SailKind::Spinnaker);
    s.pattern.SetNumMaterials(10);
    CSailZoneContents& c = s.root.GetZoneData();
    c.SetStyle(PanelEnums::ZONE_VERTICAL);
    c.AddCut(CSailRadialCut(30.0, 30.0, 0.0, 0.0));
    c.AddCut(CSailRadialCut(70.0, 70.0, 0.0, 0.0));
    int index = 0;
    CSailPatch* patch = s.sail->GetPatch(PatchLocation::Head, 0, index);
    auto* ply = new CPatchLayer(s.sail.get(), patch, 30.0, 30.0, CPatchLayer::Ply, true, false);
    patch->GetLayerList().push_back(ply);
    s.pattern.DevelopPanels(false, CSailCuttingPattern::neverConverge, false);
    std::vector<RadialPanel2d*> radials;
    std::vector<int> unused;
    s.root.GetSecondPlyRadials(ply, PatchLocation::Head, radials, unused);
    ASSERT_EQ(radials.size(), 3u);
    std::vector<int> materials{1, 2, 3};
    ply->SetSecondPlyRadials(radials, materials);

    const std::vector<RadialPanel2d*> pieces = ply->GetPlyPanels();
    ASSERT_EQ(pieces.size(), 6u);
    const std::vector<int> expected{1, 2, 3, 3, 2, 1};
    for (size_t k = 0; k < pieces.size(); ++k) {
        EXPECT_EQ(pieces[k]->GetSpinFlip(), k >= 3) << k;
        EXPECT_EQ(static_cast<int>(ply->GetMaterial(static_cast<int>(k))), expected[k]) << k;
    }
    // Each image covers what its source covers: the last piece's image comes first.
    for (size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(pieces[3 + k]->GetArea(), pieces[2 - k]->GetArea(), 1e-6 * pieces[2 - k]->GetArea()) << k;
    EXPECT_GT(std::abs(pieces[0]->GetArea() - pieces[2]->GetArea()), 0.0);
}

} // namespace
} // namespace patchlayersecondply
