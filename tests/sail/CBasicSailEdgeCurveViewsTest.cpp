// The luff and leech in the design view with the batten spacing labels: the device
// labels raised by half the first gap, the GDI+ labels 80 pixels left of their
// midpoints and mirrored with the view, the absolute labels lowered by twice the tack
// height, and no labels on a symmetric spinnaker's leech.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "settings/GlobalSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using referencedesigns::SailKind;
using EdgeKind = platform::RecordingCanvas::Kind;

constexpr ViewAxisType_t kEdgeSide = static_cast<ViewAxisType_t>(2);

int EdgeRound(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// A spacing as the views write it: in the display unit, the unit named.
std::string EdgeLabel(double modelLength)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4f %s", GetGlobalSettings()->ToUiUnits(modelLength),
                  GetGlobalSettings()->GetUiUnitStr().GetString());
    return text;
}

std::vector<Point3i> EdgeTaken(Point3i* pts, const int& n)
{
    std::vector<Point3i> out(pts, pts + n);
    delete[] pts;
    return out;
}

struct EdgeCurveViews : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    platform::RecordingCanvas canvas{1200, 900};
    EdgeCurveViews()
    {
        main->AddIMSBattens(4, false);
        main->rebuild_surface();
        main->SetVRenderScale(1200, 900, 1.0, CPoint(0, 0), false);
    }
    std::vector<platform::RecordingCanvas::Primitive> Texts() const { return canvas.OfKind(EdgeKind::Text); }
};

// Device labels: |L0 - O| 30 pixels left of the tack and r above it, each later gap
// r above its lower point; r is half the first gap's screen height plus 25.
TEST_F(EdgeCurveViews, DeviceLuffLabelsSitAboveTheirLowerPoints)
{
    int n = 0;
    const std::vector<Point3i> L = EdgeTaken(main->GetBattenLuffPoints(n), n);
    ASSERT_GE(L.size(), 2u);
    const Point3i O = main->GetOrigin(MAST_MAX_BEND);
    const Point3i H = main->GetHead(true, MAST_MAX_BEND);
    const double s = main->GetVRenderScale();
    const Point2i o = main->GetVOffset();
    const int r = EdgeRound(std::fabs((O.z - L[0].z) * s)) / 2 + 25;
    {
        CDC dc(&canvas);
        main->DrawLuffCurve(&dc, kEdgeSide, 0, 0, true);
    }
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), L.size() + 1);
    std::vector<Point3i> run{O};
    run.insert(run.end(), L.begin(), L.end());
    run.push_back(H);
    for (std::size_t k = 0; k + 1 < run.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(texts[k].text, EdgeLabel((run[k + 1] - run[k]).norm()));
        EXPECT_EQ(texts[k].points[0].x, o.x + EdgeRound(run[k].x * s) - 30);
        EXPECT_EQ(texts[k].points[0].y, o.y - r - EdgeRound(run[k].z * s));
    }
    // Without the flag only the curve is drawn.
    canvas.Reset();
    CDC dc(&canvas);
    main->DrawLuffCurve(&dc, kEdgeSide, 0, 0, false);
    EXPECT_TRUE(Texts().empty());
    EXPECT_FALSE(canvas.OfKind(EdgeKind::Polyline).empty());
}

// GDI+ relative labels stand 80 pixels left of the gap's midpoint and move with the
// mirror; absolute labels sum the gaps and stand twice the tack height lower.
TEST_F(EdgeCurveViews, GdiPlusLuffLabelsRelativeAndAbsolute)
{
    int n = 0;
    const std::vector<Point3i> L = EdgeTaken(main->GetBattenLuffPoints(n), n);
    const Point3i O = main->GetOrigin(MAST_MAX_BEND);
    const double s = main->GetVRenderScale();
    const Point2i o = main->GetVOffset();
    const auto draw = [&](ShowSpacingsOption option, bool mirror) {
        canvas.Reset();
        Gdiplus::Graphics g(&canvas);
        main->DrawLuffCurve(g, kEdgeSide, 0, 0, option, false, mirror);
        return Texts();
    };
    EXPECT_TRUE(draw(SHOW_SPACINGS_NONE, false).empty());
    const auto plain = draw(SHOW_SPACINGS_RELATIVE, false);
    const auto mirrored = draw(SHOW_SPACINGS_RELATIVE, true);
    ASSERT_GE(plain.size(), L.size() + 1);
    ASSERT_EQ(plain.size(), mirrored.size());
    const Point3i m0 = O * 0.5 + L[0] * 0.5;
    EXPECT_EQ(plain[0].text, EdgeLabel((L[0] - O).norm()));
    for (std::size_t k = 0; k <= L.size(); ++k) {
        SCOPED_TRACE(k);
        // Both sit 80 pixels left of their (mirrored) midpoints, the same height.
        EXPECT_NEAR(plain[k].points[0].x + mirrored[k].points[0].x, 2 * (o.x - 80) + 2 * (plain[0].points[0].x -
                                                                                         (o.x - 80 + EdgeRound(m0.x * s))),
                    1.0);
        EXPECT_EQ(plain[k].points[0].y, mirrored[k].points[0].y);
        EXPECT_EQ(plain[k].text, mirrored[k].text);
    }

    const auto absolute = draw(SHOW_SPACINGS_ABSOLUTE, false);
    ASSERT_GE(absolute.size(), L.size());
    double along = 0.0;
    Point3i previous = O;
    const double t = main->GetTackHeight();
    const double textDrop = plain[0].points[0].y - (o.y - EdgeRound(m0.z * s));
    for (std::size_t k = 0; k < L.size(); ++k) {
        SCOPED_TRACE(k);
        along += (L[k] - previous).norm();
        previous = L[k];
        EXPECT_EQ(absolute[k].text, EdgeLabel(along));
        EXPECT_NEAR(absolute[k].points[0].y - textDrop, o.y - EdgeRound((L[k].z - 2 * t) * s), 1.0);
    }
}

// The device leech labels run from the clew in the label colour, which is put back;
// a symmetric spinnaker's leech has no labels in either form.
TEST_F(EdgeCurveViews, LeechLabelsAndTheSpinnakerWithout)
{
    int n = 0;
    const std::vector<Point3i> L = EdgeTaken(main->GetBattenLeechPoints(n, false, false), n);
    {
        CDC dc(&canvas);
        dc.SetTextColor(RGB(1, 2, 3));
        main->DrawLeechCurve(&dc, kEdgeSide, 0, 0, true);
        EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3));
    }
    const auto texts = Texts();
    ASSERT_EQ(texts.size(), L.size() + 1);
    EXPECT_EQ(texts[0].text, EdgeLabel((L[0] - main->GetClew()).norm()));
    const colourRef label = GetGlobalSettings()->GetLabelTextColour();
    EXPECT_EQ(texts[0].colour, (platform::Rgba{label.GetRedb(), label.GetGreenb(), label.GetBlueb(), 255}));

    canvas.Reset();
    {
        Gdiplus::Graphics g(&canvas);
        main->DrawLeechCurve(g, kEdgeSide, 0, 0, SHOW_SPACINGS_ABSOLUTE, false, false);
    }
    EXPECT_EQ(Texts().size(), L.size());

    std::unique_ptr<CBasicSail> spin = boat.Sail(SailKind::Spinnaker);
    spin->SetVRenderScale(1200, 900, 1.0, CPoint(0, 0), false);
    canvas.Reset();
    {
        CDC dc(&canvas);
        spin->DrawLeechCurve(&dc, kEdgeSide, 0, 0, true);
        Gdiplus::Graphics g(&canvas);
        spin->DrawLeechCurve(g, kEdgeSide, 0, 0, SHOW_SPACINGS_RELATIVE, true, false);
    }
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(canvas.OfKind(EdgeKind::Polyline).empty(), false);
}

} // namespace
