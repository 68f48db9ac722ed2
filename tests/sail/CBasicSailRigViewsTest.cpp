// The rig behind the sail in the design view: the mast band polygon, the boom hanging
// below its line and turned by the foot angle, the MaxE and MaxP marks of the GDI+
// view only, the mirror, the device view's region fill, the asymmetric's own plane and
// an extra mast the rig does not have.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/CEditableCurve.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {

using referencedesigns::SailKind;
using RigKind = platform::RecordingCanvas::Kind;
using RigPrimitive = platform::RecordingCanvas::Primitive;

constexpr ViewAxisType_t kRigFront = static_cast<ViewAxisType_t>(1);
constexpr ViewAxisType_t kRigSide = static_cast<ViewAxisType_t>(2);

struct RigViews : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    platform::RecordingCanvas canvas{1200, 900};
    RigViews() { main->SetVRenderScale(1200, 900, 1.0, CPoint(0, 0), true); }
    std::vector<RigPrimitive> Draw(CBasicSail& sail, ViewAxisType_t view, ActiveMast state, bool mirror)
    {
        canvas.Reset();
        Gdiplus::Graphics g(&canvas);
        sail.DrawRig(g, view, 0, 0, state, true, mirror);
        return canvas.Primitives();
    }
    static std::vector<RigPrimitive> OfPen(const std::vector<RigPrimitive>& all, platform::Rgba colour, double width)
    {
        std::vector<RigPrimitive> out;
        for (const RigPrimitive& p : all)
            if (p.kind == RigKind::Polyline && p.pen.colour == colour && p.pen.width == width)
                out.push_back(p);
        return out;
    }
    int MastSamples()
    {
        int nc = 0;
        int np = 0;
        delete[] boat.rig->GetMastBendDataXZ()->GetCurve()->Evaluate(&nc, &np, 0.01);
        return nc * np;
    }
};

// The band has two points per centre-line point and one more pair at the mast foot,
// filled by winding; the mirrored view reflects it about the origin's x.
TEST_F(RigViews, MastBandIsAWindingPolygonMirroredInTheSideView)
{
    const auto plain = Draw(*main, kRigSide, MAST_MAX_BEND, false);
    ASSERT_FALSE(plain.empty());
    const RigPrimitive& band = plain.front();
    ASSERT_EQ(band.kind, RigKind::Polygon);
    EXPECT_EQ(band.fillRule, platform::FillRule::Winding);
    EXPECT_EQ(band.points.size(), static_cast<std::size_t>(2 * MastSamples() + 2));
    const auto mirrored = Draw(*main, kRigSide, MAST_MAX_BEND, true);
    ASSERT_EQ(mirrored.front().points.size(), band.points.size());
    const int ox = main->GetVOffset().x;
    for (std::size_t i = 0; i < band.points.size(); ++i) {
        EXPECT_NEAR(band.points[i].x + mirrored.front().points[i].x, 2 * ox, 1.0) << i;
        EXPECT_EQ(band.points[i].y, mirrored.front().points[i].y) << i;
    }
    // The front view is never mirrored.
    const auto front = Draw(*main, kRigFront, MAST_MAX_BEND, false);
    const auto frontMirrored = Draw(*main, kRigFront, MAST_MAX_BEND, true);
    ASSERT_FALSE(front.empty());
    EXPECT_EQ(front.front().points, frontMirrored.front().points);
}

// The boom pen is the boom depth wide; the line hangs half a depth below the line
// from the gooseneck to the boom end, which the main's foot angle turns. A genoa's
// boom stays level.
TEST_F(RigViews, BoomHangsBelowItsLineTurnedByTheFootAngle)
{
    const double s = main->GetVRenderScale();
    const int depth = boat.rig->GetBoomSection(0).y;
    const double width = std::floor(depth * s + 0.5);
    ASSERT_GT(width, 1.0);
    const auto boomOf = [&](CBasicSail& sail, double w) -> RigPrimitive {
        for (const RigPrimitive& p : Draw(sail, kRigSide, MAST_MAX_BEND, false))
            if (p.kind == RigKind::Polyline && p.pen.width == w)
                return p;
        return {};
    };
    const RigPrimitive boom = boomOf(*main, width);
    ASSERT_EQ(boom.points.size(), 2u);
    const double angle = std::atan2(-(boom.points[1].y - boom.points[0].y), boom.points[1].x - boom.points[0].x);
    EXPECT_NEAR(angle, main->GetFootAngle() * 3.14159265358979 / 180, 0.01);
    const Point3i B = boat.rig->GetBoomPosition(0, MAST_MAX_BEND);
    const int gooseneckY = main->GetVOffset().y - static_cast<int>(std::floor((B.z + boat.rig->GetMastBase(0)) * s + 0.5));
    EXPECT_NEAR(boom.points[0].y - gooseneckY, depth / 2.0 * s * std::cos(angle), 1.5) << "below the line";

    std::unique_ptr<CBasicSail> genoa = boat.Sail(SailKind::Genoa);
    genoa->SetVRenderScale(1200, 900, 1.0, CPoint(0, 0), true);
    const double genoaWidth = std::floor(depth * genoa->GetVRenderScale() + 0.5);
    const RigPrimitive genoaBoom = boomOf(*genoa, genoaWidth);
    ASSERT_EQ(genoaBoom.points.size(), 2u);
    const bool level = genoaBoom.points[0].y == genoaBoom.points[1].y;
    EXPECT_TRUE(level);
}

// MaxE and MaxP draw black marks in the GDI+ view only, and only above 0.
TEST_F(RigViews, MaxMarksOnlyWhenSetAndOnlyInGdiPlus)
{
    const platform::Rgba black{0, 0, 0, 255};
    const auto device = [&] {
        canvas.Reset();
        CDC dc(&canvas);
        main->DrawRig(&dc, kRigSide, 0, 0, MAST_MAX_BEND, true);
        return canvas.Primitives();
    };
    boat.rig->SetMaxE(0);
    boat.rig->SetMaxP(0);
    const std::size_t without = OfPen(Draw(*main, kRigSide, MAST_MAX_BEND, false), black, 1.0).size();
    const std::size_t deviceWithout = device().size();
    boat.rig->SetMaxE(boat.rig->GetBoomLength(0) / 2);
    boat.rig->SetMaxP(boat.rig->GetMastHeight(0) * 3 / 4);
    EXPECT_EQ(OfPen(Draw(*main, kRigSide, MAST_MAX_BEND, false), black, 1.0).size(), without + 3);
    const auto drawn = device();
    EXPECT_EQ(drawn.size(), deviceWithout);
    bool region = false;
    for (const RigPrimitive& p : drawn)
        region = region || (p.kind == RigKind::Polygon && p.fillRule == platform::FillRule::Winding &&
                            p.points.size() == static_cast<std::size_t>(2 * MastSamples() + 2));
    EXPECT_TRUE(region) << "the band as a filled region";
}

// The bend state picks the mast line: pre-bend and mid bend move the band.
TEST_F(RigViews, BendStateMovesTheMast)
{
    Point2d bent[3] = {Point2d(0, 0), Point2d(800000, 30000), Point2d(1600000, 0)};
    Point2d straight[3] = {Point2d(0, 0), Point2d(800000, 0), Point2d(1600000, 0)};
    boat.rig->GetMastBendDataXZ()->SetPoints(bent, 3, false);
    boat.rig->GetMastBendDataPreXZ()->SetPoints(straight, 3, false);
    boat.rig->SetGeomDirty();
    const auto maxBand = Draw(*main, kRigSide, MAST_MAX_BEND, false).front().points;
    const auto preBand = Draw(*main, kRigSide, MAST_PRE_BEND, false).front().points;
    const auto midBand = Draw(*main, kRigSide, MAST_MID_BEND, false).front().points;
    EXPECT_NE(maxBand, preBand);
    EXPECT_NE(midBand, preBand);
    EXPECT_NE(midBand, maxBand);
}

// An asymmetric spinnaker's rig is drawn in its own plane only; no rig draws nothing;
// an extra mast past the rig's list is out of range.
TEST_F(RigViews, AsymmetricNoRigAndMissingMast)
{
    std::unique_ptr<CBasicSail> asym = boat.Sail(SailKind::Asym);
    asym->SetVRenderScale(1200, 900, 1.0, CPoint(0, 0), true);
    const auto viaRig = Draw(*asym, kRigSide, MAST_MAX_BEND, false);
    canvas.Reset();
    {
        Gdiplus::Graphics g(&canvas);
        asym->DrawRigAsym(g, kRigSide, 0, 0, MAST_MAX_BEND, true);
    }
    ASSERT_FALSE(viaRig.empty());
    EXPECT_EQ(viaRig.size(), canvas.Primitives().size());
    for (const RigPrimitive& p : viaRig)
        EXPECT_NE(p.kind, RigKind::Polygon) << "no mast band of DrawRig's own";

    main->SetRigMount(3);
    EXPECT_THROW(Draw(*main, kRigSide, MAST_MAX_BEND, false), std::out_of_range);
    main->SetRigData(nullptr);
    EXPECT_TRUE(Draw(*main, kRigSide, MAST_MAX_BEND, false).empty());
}

// The asymmetric's side view draws the rig's stays with the wire pen, each point taken
// into the spinnaker's plane: the forestay from the mast's face down to its base, the
// backstay down to its offset chain plate, and no backstay once the rig has a mizzen.
TEST_F(RigViews, AsymmetricSideViewDrawsTheForestayAndTheBackstayToItsChainPlate)
{
    std::unique_ptr<CBasicSail> asym = boat.Sail(SailKind::Asym);
    asym->SetVRenderScale(1200, 900, 1.0, CPoint(0, 0), true);
    const double s = asym->GetVRenderScale();
    const auto stays = [&] {
        std::vector<RigPrimitive> wires;
        for (const RigPrimitive& p : Draw(*asym, kRigSide, MAST_MAX_BEND, false))
            if (p.kind == RigKind::Polyline && p.pen.width == 1.0)
                wires.push_back(p);
        return wires;
    };
    const auto ends = [](const RigPrimitive& a, const RigPrimitive& b) {
        return std::hypot(a.points.back().x - b.points.back().x, a.points.back().y - b.points.back().y);
    };
    boat.rig->SetHasBackstay(true);
    boat.rig->SetBackstayOffset(Point2d(900000, 60000));
    const auto drawn = stays();
    // Two segments each: the backstay (masthead, crane, plate), then the forestay.
    ASSERT_EQ(drawn.size(), 4u);
    for (const RigPrimitive& p : drawn)
        ASSERT_EQ(p.points.size(), 2u);

    // A metre further aft, the chain plate's end moves a metre on the screen.
    boat.rig->SetBackstayOffset(Point2d(1000000, 60000));
    const auto movedPlate = stays();
    ASSERT_EQ(movedPlate.size(), 4u);
    EXPECT_NEAR(ends(drawn[1], movedPlate[1]), 100000 * s, 1.5);
    EXPECT_EQ(drawn[3].points, movedPlate[3].points) << "the forestay stays";

    // A metre more J moves the forestay's base a metre; its top stays on the mast.
    boat.rig->SetForestayBase(boat.rig->GetForestayBase(0) + 100000);
    const auto movedBase = stays();
    ASSERT_EQ(movedBase.size(), 4u);
    EXPECT_NEAR(ends(movedPlate[3], movedBase[3]), 100000 * s, 1.5);
    EXPECT_EQ(movedPlate[2].points, movedBase[2].points);

    boat.rig->AddMast()->SetMastHeight(1200000);
    const auto withMizzen = stays();
    ASSERT_EQ(withMizzen.size(), 2u) << "no backstay on a rig with an extra mast";
    EXPECT_EQ(withMizzen[1].points, movedBase[3].points);
}

} // namespace
