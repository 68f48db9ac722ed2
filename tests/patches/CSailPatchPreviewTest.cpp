// A patch's preview fitted into a pixel box, its limit arc, and its corner's pixel
// position, on the reference main.
#include "patches/CSailPatch.h"

#include "ReferenceDesigns.h"
#include "patches/CPatchLayer.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace sailpatchpreview {
namespace {

using Kind = platform::RecordingCanvas::Kind;
using Primitive = platform::RecordingCanvas::Primitive;

// Holds one activated patch of the reference main. A test gives it plies, draws it into a
// recording canvas and checks the recorded primitives against an expected layout, arc or pixel.
// Members initialise in declaration order and sail is made by a call on boat, so boat has to stay
// declared first.
struct PreviewPatch {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CSailPatch* patch = nullptr;

    explicit PreviewPatch(PatchLocation::Type location)
    {
        int index = 0;
        patch = sail->GetPatch(location, 0, index);
        patch->SetActive(true);
    }
    // The one size is passed for both of the ply's dimensions. Plies join the list in call order,
    // which decides the first among equals.
    CPatchLayer* Add(double size)
    {
        auto* ply = new CPatchLayer(sail.get(), patch, size, size, CPatchLayer::Stack, false, false);
        patch->GetLayerList().push_back(ply);
        return ply;
    }
};

// Reduces the primitives to kind and points, so two drawings compare equal when they hold the same
// shapes in the same order; pens and colours take no part.
std::vector<std::pair<Kind, std::vector<platform::PointD>>> Drawn(const platform::RecordingCanvas& canvas)
{
    std::vector<std::pair<Kind, std::vector<platform::PointD>>> out;
    for (const auto& p : canvas.Primitives())
        out.emplace_back(p.kind, p.points);
    return out;
}

bool IsLimitArc(const Primitive& p)
{
    return p.kind == Kind::Polyline && p.pen.colour == platform::Rgba{255, 0, 0, 255} && p.pen.width == 1.0 &&
           p.points.size() > 2;
}

// Halves go up, unlike std::round: 2.5 gives 3 but -2.5 gives -2.
int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

TEST(CSailPatchPreviewTest, PreviewIsTheLayoutWithTheCornerAtTheBottomLeftOfTheBox)
{
    PreviewPatch t(PatchLocation::Clew);
    t.Add(10.0);
    CPatchLayer* largest = t.Add(15.0);
    t.Add(15.0);
    constexpr int W = 240;
    constexpr int H = 160;
    platform::RecordingCanvas preview;
    {
        Gdiplus::Graphics g(&preview);
        t.patch->Draw(g, W, H);
    }

    // The first of the largest plies sets the box, widened to the corner.
    Point2d min(0.0, 0.0);
    Point2d max(0.0, 0.0);
    largest->GetBoundingBox(min, max);
    min = Point2d::min(min, Point2d(0.0, 0.0));
    max = Point2d::max(max, Point2d(0.0, 0.0));
    // Both directions keep 30 pixels free and the tighter one decides: a box 100 wide and 65 high
    // allows 210 / 100 = 2.1 across and 130 / 65 = 2 up, so the scale is 2.
    const double scale = std::min((H - 30) / (max.y - min.y), (W - 30) / (max.x - min.x));
    Point2i offset(10, H - 20);
    // A ply reaching left of the corner pushes the corner to the right: at scale 2, min.x = -20
    // moves it from 10 to 50.
    if (min.x < 0.0)
        offset.x -= Round(min.x * scale);
    // Pixel y grows downward, so a negative min.y lifts the corner: -10 at scale 2 takes it from
    // 140 to 120.
    if (min.y < 0.0)
        offset.y += Round(min.y * scale);
    platform::RecordingCanvas layout;
    {
        Gdiplus::Graphics g(&layout);
        t.patch->DrawLayout(g, offset, scale, false);
    }
    // Two empty drawings would also compare equal, so the layout has to hold something first.
    ASSERT_FALSE(Drawn(layout).empty());
    // Limit 0: the plies only.
    EXPECT_EQ(Drawn(preview), Drawn(layout));
    for (const auto& p : preview.Primitives())
        for (const platform::PointD& q : p.points) {
            EXPECT_GE(q.x, 0.0);
            EXPECT_LE(q.x, W);
            EXPECT_GE(q.y, 0.0);
            EXPECT_LE(q.y, H);
        }
}

TEST(CSailPatchPreviewTest, PositiveLimitAddsOneRedArcAndAPatchWithoutPliesDrawsNothing)
{
    PreviewPatch t(PatchLocation::Tack);
    t.Add(12.0);
    t.patch->SetLimit(30000);
    platform::RecordingCanvas canvas;
    {
        Gdiplus::Graphics g(&canvas);
        t.patch->Draw(g, 200, 200);
    }
    const auto& drawn = canvas.Primitives();
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), IsLimitArc), 1);
    ASSERT_FALSE(drawn.empty());
    // The arc comes after the plies, so it lies on top of them.
    EXPECT_TRUE(IsLimitArc(drawn.back()));

    // Without plies the same limit leaves no mark at all, not even the arc.
    PreviewPatch empty(PatchLocation::Tack);
    empty.patch->SetLimit(30000);
    platform::RecordingCanvas none;
    {
        Gdiplus::Graphics g(&none);
        empty.patch->Draw(g, 200, 200);
    }
    EXPECT_TRUE(none.Primitives().empty());
}

TEST(CSailPatchPreviewTest, PlyWithoutExtentIsDrawnAtScaleOneNotAtAnInfiniteScale)
{
    PreviewPatch t(PatchLocation::Tack);
    CPatchLayer* ply = t.Add(0.0);
    Point2d min(0.0, 0.0);
    Point2d max(0.0, 0.0);
    ply->GetBoundingBox(min, max);
    // Confirms the case: with no extent in x or y, the fitting divisions would be 170 / 0 and 70 /
    // 0, which are infinite in floating point.
    ASSERT_EQ(min, max);
    platform::RecordingCanvas canvas;
    {
        Gdiplus::Graphics g(&canvas);
        t.patch->Draw(g, 200, 100);
    }
    // Scale 1 with the corner at (10, H - 20): whatever the ply draws lies at finite
    // pixels.
    for (const auto& p : canvas.Primitives())
        for (const platform::PointD& q : p.points)
            EXPECT_TRUE(std::isfinite(q.x) && std::isfinite(q.y) && std::fabs(q.x) < 1e7 && std::fabs(q.y) < 1e7);
}

TEST(CSailPatchPreviewTest, MirroredLimitOfAClewPatchIsTheMirrorImageWithTheSameSweep)
{
    PreviewPatch t(PatchLocation::Clew);
    t.Add(12.0);
    t.patch->SetLimit(40000);
    const Point2i offset(400, 300);
    constexpr double kScale = 0.0005;
    platform::RecordingCanvas plain;
    platform::RecordingCanvas mirrored;
    {
        Gdiplus::Graphics g(&plain);
        t.patch->DrawLimit(g, offset, kScale, false);
    }
    {
        Gdiplus::Graphics g(&mirrored);
        t.patch->DrawLimit(g, offset, kScale, true);
    }
    ASSERT_EQ(plain.Primitives().size(), 1u);
    ASSERT_EQ(mirrored.Primitives().size(), 1u);
    const auto& a = plain.Primitives()[0];
    const auto& b = mirrored.Primitives()[0];
    ASSERT_TRUE(IsLimitArc(a));
    ASSERT_EQ(a.points.size(), b.points.size());
    // The same arc turned over about the offset's x: its ends change places.
    const auto mirror = [&](platform::PointD p) { return platform::PointD{2.0 * offset.x - p.x, p.y}; };
    // Both arcs are recorded in the same direction of sweep, so the mirrored first point has to
    // meet the other arc's last one. An x of 410 mirrors to 2 * 400 - 410 = 390.
    EXPECT_NEAR(mirror(a.points.front()).x, b.points.back().x, 1.0);
    EXPECT_NEAR(mirror(a.points.front()).y, b.points.back().y, 1.0);
    EXPECT_NEAR(mirror(a.points.back()).x, b.points.front().x, 1.0);
    EXPECT_NEAR(mirror(a.points.back()).y, b.points.front().y, 1.0);
    // The arc lies on a circle of the limit's radius at the scale.
    const double R = Round(40000 * kScale);
    double span = 0.0;
    for (const auto& p : a.points)
        span = std::max(span, std::hypot(p.x - a.points.front().x, p.y - a.points.front().y));
    // No two points of a circle are further apart than its diameter, here 2 * 20 = 40 pixels; the
    // next check rules out an arc shrunk to a point.
    EXPECT_LE(span, 2.0 * R + 1e-9);
    EXPECT_GT(span, 0.0);

    PreviewPatch none(PatchLocation::Clew);
    none.Add(12.0);
    platform::RecordingCanvas nothing;
    {
        Gdiplus::Graphics g(&nothing);
        none.patch->DrawLimit(g, offset, kScale, false);
    }
    EXPECT_TRUE(nothing.Primitives().empty());
}

TEST(CSailPatchPreviewTest, HeadPatchLimitIsOneArcMirroredOrNotAndInThePreview)
{
    PreviewPatch t(PatchLocation::Head);
    t.Add(12.0);
    t.patch->SetLimit(40000);
    const Point2i offset(300, 100);
    constexpr double kScale = 0.0005;
    for (bool mirror : {false, true}) {
        SCOPED_TRACE(mirror);
        platform::RecordingCanvas canvas;
        {
            Gdiplus::Graphics g(&canvas);
            t.patch->DrawLimit(g, offset, kScale, mirror);
        }
        // DrawLimit leaves the ply out, so the arc stands alone here; the preview below draws
        // plies too and therefore has to count arcs.
        ASSERT_EQ(canvas.Primitives().size(), 1u);
        const auto& arc = canvas.Primitives()[0];
        ASSERT_TRUE(IsLimitArc(arc));
        for (const platform::PointD& p : arc.points)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    platform::RecordingCanvas preview;
    {
        Gdiplus::Graphics g(&preview);
        t.patch->Draw(g, 200, 200);
    }
    const auto& drawn = preview.Primitives();
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), IsLimitArc), 1);
}

TEST(CSailPatchPreviewTest, CornerPixelIsTheSailCornerOfTheLocationTenPixelsLower)
{
    const Point2i offset(50, 700);
    constexpr double kScale = 0.0004;
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    struct Case {
        PatchLocation::Type location;
        Point3i corner;
    };
    // The Cunningham height is a percentage and GetLuffAt takes a fraction, hence the division.
    // The last case is a location outside the four above it; its corner counts as the origin, so
    // the pixel is (50, 710).
    const Case cases[] = {
        {PatchLocation::Tack, sail->GetOrigin(MAST_MAX_BEND)},
        {PatchLocation::Clew, sail->GetClew()},
        {PatchLocation::Head, sail->GetHead(true, MAST_MAX_BEND)},
        {PatchLocation::Cunningham, sail->GetLuffAt(sail->GetCunninghamHeight() / 100.0, 0)},
        {static_cast<PatchLocation::Type>(8), Point3i(0, 0, 0)},
    };
    for (const Case& c : cases) {
        CSailPatch patch(sail.get(), c.location);
        // Sail z points up and pixel y down, so the rounded z is subtracted and then ten added: x
        // = 5000, z = 10000 gives (50 + 2, 700 - 4 + 10) = (52, 706). Rounding before the sign
        // change matters at halves, where -Round(2.5) is -3 but Round(-2.5) is -2.
        EXPECT_EQ(patch.get_patch_offset(offset, kScale, false),
                  Point2i(offset.x + Round(c.corner.x * kScale), offset.y - Round(c.corner.z * kScale) + 10))
            << c.location;
    }
}

} // namespace
} // namespace sailpatchpreview
