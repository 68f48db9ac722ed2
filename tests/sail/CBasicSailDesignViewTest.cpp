// The 2D design view and the section view fitted to a window: the scale and offset
// of a plain main, zoom about the top-left corner, the asymmetric's free room, the
// lens foot patch's ground below the tack, the genoa's section view reaching the
// forestay, and extents that have no scale.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "TestSails.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "patches/CLensFootPatch.h"
#include "patches/CSailPatch.h"
#include "rig/CRigData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using referencedesigns::SailKind;

struct DesignViewFit : ::testing::Test {
    CBasicSail plain;
    DesignViewFit()
    {
        testsails::MakeSail(plain, CBasicSail::Main, testsails::kH, testsails::kW);
        testsails::MakeStraightMain(plain, testsails::kW, testsails::kH, 0);
    }
};

// The straight main spans 0 .. kW by 0 .. kH: the height limits the scale, the tack
// lands 50 pixels in and 30 above the bottom; zoom scales about the top-left corner
// before the pan.
TEST_F(DesignViewFit, PlainMainFillsTheWindowAndZoomsAboutTheCorner)
{
    struct Case {
        double zoom;
        CPoint pan;
        double scale;
        Point2i offset;
    };
    const double s = 540.0 / testsails::kH;
    for (const Case& c : {Case{1.0, CPoint(0, 0), s, Point2i(50, 570)},
                          Case{2.0, CPoint(10, 20), 2 * s, Point2i(110, 1160)},
                          Case{0.5, CPoint(-7, 3), s / 2, Point2i(18, 288)}}) {
        SCOPED_TRACE(c.zoom);
        plain.SetVRenderScale(800, 600, c.zoom, c.pan, false);
        EXPECT_DOUBLE_EQ(plain.GetVRenderScale(), c.scale);
        EXPECT_EQ(plain.GetVOffset(), c.offset);
        EXPECT_EQ(plain.GetVZoom(), c.zoom);
        EXPECT_EQ(plain.GetVPan(), Point2i(c.pan.x, c.pan.y));
    }
}

// The box the fit spans: the mast height (or the luff without a rig), the edge
// curves' segment ends, the corners and the first and last section's deepest point.
struct FitExtent {
    int minX = 0;
    int maxX = 0;
    int minZ = 0;
    int maxZ = 0;
    void Widen(const Point3i& p)
    {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
};

FitExtent DesignExtent(CBasicSail& sail, int height)
{
    FitExtent e;
    e.maxZ = height;
    for (BezierCurve* c : sail.GetLeechBCurve().GetCurve())
        e.Widen(c->GetControlPoint(3));
    for (BezierCurve* c : sail.GetLuffBCurve().GetCurve())
        e.Widen(c->GetControlPoint(3));
    e.Widen(sail.GetClew());
    e.Widen(sail.GetOrigin(MAST_MAX_BEND));
    e.Widen(sail.GetHead(true, MAST_MAX_BEND));
    e.Widen(sail.GetHeadAft());
    e.Widen(sail.GetSections().front()->GetBezierCurve(0)->GetControlPoint(3));
    e.Widen(sail.GetSections().back()->GetBezierCurve(0)->GetControlPoint(3));
    return e;
}

// An asymmetric spinnaker keeps two thirds of its width free on the left, three
// quarters when asked for room; the top of the box is the mast's.
TEST_F(DesignViewFit, AsymmetricLeavesRoomOnTheLeft)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> asym = boat.Sail(SailKind::Asym);
    ASSERT_FALSE(asym->HasNegSections());
    asym->SetVRenderScale(1200, 800, 1.0, CPoint(0, 0), false);
    const FitExtent e = DesignExtent(*asym, boat.rig->GetMastHeight(0));
    const int W = e.maxX - e.minX;
    const int H = e.maxZ - e.minZ;
    const double s = std::min(740.0 / H, 1130.0 / W);
    for (const bool room : {false, true}) {
        SCOPED_TRACE(room);
        asym->SetVRenderScale(1200, 800, 1.0, CPoint(0, 0), room);
        const double xr = room ? e.minX - 0.75 * W : e.minX - 2.0 * W / 3.0;
        EXPECT_DOUBLE_EQ(asym->GetVRenderScale(), s);
        EXPECT_EQ(asym->GetVOffset(), Point2i(50 - static_cast<int>(std::trunc(std::trunc(xr) * s)),
                                              770 - static_cast<int>(std::trunc(-e.minZ * s))));
    }
}

// The lens foot view always reaches 1 m below the tack, resets the zoom and keeps the pan.
TEST_F(DesignViewFit, LensFootShowsTheGroundBelowTheTackAndKeepsThePan)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    main->SetVRenderScale(800, 600, 3.0, CPoint(40, -25), false);
    main->SetLensFootPatchScaleOffset(800, 600);
    EXPECT_EQ(main->GetVZoom(), 1.0);
    EXPECT_EQ(main->GetVPan(), Point2i(40, -25));
    const double s = main->GetVRenderScale();
    const int ground = main->GetOrigin(MAST_MAX_BEND).z - 100000;
    const int groundY = main->GetVOffset().y - static_cast<int>(std::floor(ground * s + 0.5));
    EXPECT_LE(groundY, 600 - 50 + 1);
    EXPECT_GE(groundY, 0);
}

// The section view of a genoa whose forestay base lies further forward than its LP
// scales by the forestay base, so that the base lands at pixel 0 and the clew fits.
TEST_F(DesignViewFit, GenoaSectionViewReachesTheForestayBase)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> genoa = boat.Sail(SailKind::Genoa);
    const int J = boat.rig->GetForestayBase(0);
    genoa->SetLuffPerp(J / 2, false);
    genoa->SetHRenderScale(1030, 400, 1.0, CPoint(0, 0));
    EXPECT_DOUBLE_EQ(genoa->GetHRenderScale(), 1000.0 / J);
    EXPECT_EQ(genoa->GetHOffset(), Point2i(1000, 5));

    genoa->SetHRenderScale(1030, 400, 2.0, CPoint(-30, 12));
    EXPECT_DOUBLE_EQ(genoa->GetHRenderScale(), 2000.0 / J);
    EXPECT_EQ(genoa->GetHOffset(), Point2i(2000 - 30, 5 + 12));
    EXPECT_EQ(genoa->GetSectionZoom(), 2.0);
    EXPECT_EQ(genoa->GetSectionOffset(), Point2i(-30, 12));

    // A main's section view spans its design foot from 10 pixels in.
    plain.SetHRenderScale(1030, 400, 1.0, CPoint(0, 0));
    EXPECT_DOUBLE_EQ(plain.GetHRenderScale(), 1000.0 / testsails::kW);
    EXPECT_EQ(plain.GetHOffset(), Point2i(10, 5));
}

// Extents that truncate to 0 have no finite scale: the view is left as it was.
TEST_F(DesignViewFit, ExtentWithoutSizeLeavesTheViewUnchanged)
{
    plain.SetVRenderScale(800, 600, 1.0, CPoint(0, 0), false);
    const double s = plain.GetVRenderScale();
    const Point2i o = plain.GetVOffset();
    CSailPatch empty;
    plain.calculate_scale_patch_zoom(&empty, 800, 600, 2.0, CPoint(5, 5), false);
    EXPECT_EQ(plain.GetVRenderScale(), s);
    EXPECT_EQ(plain.GetVOffset(), o);
    EXPECT_TRUE(std::isfinite(plain.GetVRenderScale()));

    CBasicSail bare;
    bare.SetFootLength(0, false, false);
    bare.SetHRenderScale(1030, 400, 1.0, CPoint(0, 0));
    EXPECT_TRUE(std::isfinite(bare.GetHRenderScale()));
}

} // namespace
