// The knockback and cut-out as the 3D views' line list and as the printed side view:
// the same corner points and geodesics as the OpenGL lines, the marking colour in the
// list only, and the list's knockback without a stub at the foot.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "render/LineList3D.h"
#include "settings/GlobalSettings.h"

#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <memory>

namespace sailknockbacktest {

struct SailKnockback : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    int tackZ = 0;
    SailKnockback()
    {
        sail->GetSurface(0.0);
        tackZ = sail->GetOrigin(MAST_MAX_BEND).z;
    }
};

TEST_F(SailKnockback, TheLineListTakesTheMarkingColourAndEveryNotchLine)
{
    const Point3i notch(50000, 30000, 20000);
    for (bool cut : {true, false}) {
        SCOPED_TRACE(cut);
        testsupport::SettingScope<bool> setting(&GlobalSettings::GetCutKnockbackCutout,
                                                &GlobalSettings::SetCutKnockbackCutout, cut);
        LineList3D lines;
        sail->GetKnockbackCutoutGeom(nullptr, notch, lines);
        // Three geodesics of ten points: 27 segments, two vertices each.
        ASSERT_EQ(lines.GetData().size(), 54u);
        for (const LineList3D::Vertex& v : lines.GetData()) {
            EXPECT_EQ(v.colour[0], cut ? 255 : 0);
            EXPECT_EQ(v.colour[1], cut ? 0 : 255);
        }
    }
    LineList3D none;
    sail->GetKnockbackCutoutGeom(nullptr, Point3i(50000, 0, 20000), none);
    EXPECT_TRUE(none.Empty());
}

TEST_F(SailKnockback, TheListedKnockbackEndsOnTheFootAndNeverPastTheDrawnOne)
{
    Point3i knockback[2] = {Point3i(-5000, 4000, tackZ + 30000), Point3i(0, 0, 40000)};
    LineList3D lines;
    sail->GetKnockbackCutoutGeom(knockback, Point3i(), lines);
    // The side view draws every segment of every line.
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    sail->DrawKnockbackCutout(g, Point2i(0, 0), 0.001, false, knockback, Point3i());
    const size_t segments = canvas.OfKind(platform::RecordingCanvas::Kind::Polyline).size();
    ASSERT_FALSE(lines.Empty());
    // At most the stub's segment fewer than the drawn lines.
    EXPECT_LE(lines.GetData().size(), 2 * segments);
    EXPECT_GE(lines.GetData().size(), 2 * segments - 2);
}

TEST_F(SailKnockback, TheSideViewIsBlackAndMirrorsOnlyAcross)
{
    const Point3i notch(50000, 30000, 20000);
    const Point2i origin(400, 600);
    auto draw = [&](bool mirror) {
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        sail->DrawKnockbackCutout(g, origin, 0.001, mirror, nullptr, notch);
        return canvas.OfKind(platform::RecordingCanvas::Kind::Polyline);
    };
    const auto plain = draw(false);
    const auto mirrored = draw(true);
    ASSERT_EQ(plain.size(), 27u);
    ASSERT_EQ(mirrored.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(plain[i].pen.colour, (platform::Rgba{0, 0, 0, 255}));
        for (size_t k = 0; k < plain[i].points.size(); ++k) {
            EXPECT_NEAR(plain[i].points[k].x - origin.x, -(mirrored[i].points[k].x - origin.x), 1.0);
            EXPECT_EQ(plain[i].points[k].y, mirrored[i].points[k].y);
        }
    }
}

} // namespace sailknockbacktest
