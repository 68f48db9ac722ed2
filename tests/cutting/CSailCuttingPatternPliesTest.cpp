// The plies cut out of the sail's developed panels as the pattern develops: the cross
// path for an all cross-cut sail, the radial path as soon as one panel is not, the
// pieces' materials, and a spinnaker's patches mirrored onto their partners.
#include "cutting/CSailCuttingPattern.h"

#include "cutting/CSailRadialCut.h"
#include "cutting/CSailZone.h"
#include "cutting/Panel2d.h"
#include "cutting/RadialPanel2d.h"
#include "cutting/UVPanel2d.h"
#include "patches/CPatchLayer.h"
#include "patches/CSailPatch.h"
#include "sail/CBasicSail.h"
#include "rig/ActiveMast.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace {

using referencedesigns::SailKind;

// A reference sail with its pattern and ply layers added to its corner patches.
struct PlySail : zonebands::PatternedSail {
    explicit PlySail(SailKind kind, std::vector<double> bands = {},
                     std::optional<CBasicSail::SailType_t> type = std::nullopt)
        : PatternedSail(kind, std::move(bands), type)
    {
        pattern.SetNumMaterials(10);
    }
    CSailPatch* Patch(PatchLocation::Type location)
    {
        int index = 0;
        return sail->GetPatch(location, 0, index);
    }
    CPatchLayer* AddPly(PatchLocation::Type location, double size = 30.0)
    {
        CSailPatch* patch = Patch(location);
        auto* layer = new CPatchLayer(sail.get(), patch, size, size, CPatchLayer::Ply, true, false);
        patch->GetLayerList().push_back(layer);
        return layer;
    }
    // Cross seams evenly up the zone (luff to leech), panel i of material first + i.
    static void CrossCut(CSailZone& zone, int seams, int first)
    {
        CSailZoneContents& c = zone.GetZoneData();
        c.SetStyle(PanelEnums::ZONE_CROSS_CUT);
        for (int i = 1; i <= seams; ++i) {
            const double at = 100.0 * i / (seams + 1);
            c.AddCut(CSailRadialCut(0, Point2d(0.0, at), Point2d(0.0, at)));
        }
        for (int i = 0; i <= seams; ++i)
            c.SetMaterial(first + i, i);
    }
    // Vertical seams at 30 and 70 percent, the three panels of materials first on.
    static void Vertical(CSailZone& zone, int first)
    {
        CSailZoneContents& c = zone.GetZoneData();
        c.SetStyle(PanelEnums::ZONE_VERTICAL);
        c.AddCut(CSailRadialCut(30.0, 30.0, 0.0, 0.0));
        c.AddCut(CSailRadialCut(70.0, 70.0, 0.0, 0.0));
        for (int i = 0; i < 3; ++i)
            c.SetMaterial(first + i, i);
    }
    void Develop() { pattern.DevelopPanels(false, CSailCuttingPattern::neverConverge, false); }
};

} // namespace

namespace {

// A spinnaker's clew patch becomes the mirror of its tack patch at the clew; a throat
// patch without a peak partner is passed over and no patch is made for it.
TEST(CSailCuttingPatternPliesTest, SpinnakerClewMirrorsTheTackAndAMissingPartnerIsSkipped)
{
    PlySail s(SailKind::Spinnaker);
    PlySail::CrossCut(s.root, 6, 0);
    s.AddPly(PatchLocation::Tack, 30.0);
    s.AddPly(PatchLocation::Tack, 20.0);
    s.Patch(PatchLocation::Tack)->SetActive(false);
    auto* throat = new CSailPatch(s.sail.get(), PatchLocation::Throat);
    s.sail->GetPatchList().push_back(throat);
    throat->GetLayerList().push_back(
        new CPatchLayer(s.sail.get(), throat, 20.0, 20.0, CPatchLayer::Ply, true, false));
    const size_t patches = s.sail->GetPatchList().size();
    s.Develop();

    EXPECT_EQ(s.sail->GetPatchList().size(), patches);
    CSailPatch* tack = s.Patch(PatchLocation::Tack);
    CSailPatch* clew = s.Patch(PatchLocation::Clew);
    EXPECT_EQ(clew->GetLocation(), PatchLocation::Clew);
    EXPECT_FALSE(clew->IsActive());
    ASSERT_EQ(clew->GetNumLayers(), 2);
    const int x0 = static_cast<int>(s.sail->GetOrigin(MAST_MAX_BEND).x / 2.0 + s.sail->GetClew().x / 2.0);
    for (int i = 0; i < 2; ++i) {
        CPatchLayer* mirror = clew->GetLayer(i);
        EXPECT_TRUE(mirror->GetMirrored());
        EXPECT_EQ(mirror->GetParent(), clew);
        EXPECT_EQ(mirror->GetLength(), tack->GetLayer(i)->GetLength());
        int n = 0;
        int m = 0;
        Point2d* image = mirror->GetCurvePoints(n);
        Point2d* from = tack->GetLayer(i)->GetCurvePoints(m);
        ASSERT_EQ(n, m);
        ASSERT_GT(n, 0);
        EXPECT_DOUBLE_EQ(image[0].x, 2.0 * x0 - from[0].x);
    }

    // Off a spinnaker nothing is mirrored.
    PlySail main(SailKind::Main);
    main.AddPly(PatchLocation::Tack);
    main.pattern.EnforcePatchSymmetry();
    EXPECT_EQ(main.Patch(PatchLocation::Clew)->GetNumLayers(), 0);
}

} // namespace
