// A design section of the reference main drawn: the plan view's two device forms with
// their selection boxes, the aligned frame the drags work in, the colours by height,
// the elevation views, the mesh writer's polylines and the OpenGL lines.
#include "sail/CSailSection.h"

#include "ReferenceDesigns.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/colourRef.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include "support/GlFixture.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using referencedesigns::SailKind;
using Kind = platform::RecordingCanvas::Kind;
using Rgba = platform::Rgba;

constexpr int kDrawWidth = 1050;

using testsupport::SettingScope;

CSailSection& Nearest(CBasicSail& sail, double position)
{
    CSailSection* best = sail.GetSections().front();
    for (CSailSection* s : sail.GetSections())
        if (std::fabs(s->GetPosition() - position) < std::fabs(best->GetPosition() - position))
            best = s;
    return *best;
}

std::vector<int> Params(const CSailSection& s)
{
    std::vector<int> out;
    for (const CSailSection::SelectBox& b : s.GetSelectBoxes())
        out.push_back(b.param);
    return out;
}

struct SectionDraw : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    platform::RecordingCanvas canvas{1200, 800};
    SectionDraw()
    {
        main->SetSectionZoom(1.0);
        main->SetSectionOffset(Point2i(0, 0));
        main->SetHRenderScale(1.0 / 2000);
        main->SetHOffset(Point2i(40, 60));
    }
    CSailSection& Mid() { return Nearest(*main, 0.5); }
};

TEST_F(SectionDraw, PaletteRunsFromBlueAtTheFootToRedAtTheHead)
{
    const auto& p = CSailSection::color_palette;
    EXPECT_EQ(p[0], (std::array<unsigned char, 3>{0, 0, 131}));
    EXPECT_EQ(p[64], (std::array<unsigned char, 3>{131, 255, 123}));
    EXPECT_EQ(p[127], (std::array<unsigned char, 3>{131, 0, 0}));
    // The same scale the analysis colours use.
    for (int i = 0; i < 128; ++i) {
        const colourRef& c = colourRef::colour_palette[i];
        EXPECT_EQ(p[i], (std::array<unsigned char, 3>{c.GetRedb(), c.GetGreenb(), c.GetBlueb()})) << i;
    }
}

// An unselected section is drawn in place in its height's colour; the head and
// sections below the foot take the ends of the palette instead of reading past it.
TEST_F(SectionDraw, PlanColourFollowsHeightAndStaysInThePalette)
{
    CSailSection& s = Mid();
    struct Case {
        double position;
        Rgba colour;
    };
    for (const Case& c : {Case{0.5, Rgba{131, 255, 123, 255}}, Case{0.0, Rgba{0, 0, 131, 255}},
                          Case{1.0, Rgba{131, 0, 0, 255}}, Case{-0.3, Rgba{0, 0, 131, 255}},
                          Case{1.6, Rgba{131, 0, 0, 255}}}) {
        SCOPED_TRACE(c.position);
        s.SetPosition(c.position);
        canvas.Reset();
        CDC dc(&canvas);
        s.Draw(&dc, kDrawWidth, 600, true);
        const auto lines = canvas.OfKind(Kind::Polyline);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.front().pen.colour, c.colour);
        canvas.Reset();
        {
            Gdiplus::Graphics g(&canvas);
            s.Draw(g, kDrawWidth, 600, true);
        }
        ASSERT_FALSE(canvas.OfKind(Kind::Polyline).empty());
        EXPECT_EQ(canvas.OfKind(Kind::Polyline).front().pen.colour, c.colour);
    }
}

TEST_F(SectionDraw, AlignedFrameSpansTheWidthFromTheCorner)
{
    CSailSection& s = Mid();
    std::unique_ptr<Point2i[]> ends;
    {
        Gdiplus::Graphics g(&canvas);
        ends.reset(s.DrawSimpleRef(g, kDrawWidth, 600, Gdiplus::Color(Gdiplus::Color::Black), true));
    }
    EXPECT_TRUE(canvas.Primitives().empty());
    EXPECT_TRUE(s.GetSelectBoxes().empty());
    EXPECT_NEAR(ends[0].x, 10, 1);
    EXPECT_NEAR(ends[0].y, 20, 1);
    EXPECT_NEAR(ends[1].x - ends[0].x, 1000, 2);
    EXPECT_NEAR(ends[1].y, ends[0].y, 1);
    EXPECT_NEAR(s.GetDragScale() * s.GetSectionLength(), 1000, 1);

    // The in-place drawing leaves the last aligned frame alone.
    const double scale = s.GetDragScale();
    const Point2i origin = s.GetDragOrigin();
    CDC dc(&canvas);
    s.DrawSimple(&dc, 500, 600, RGB(0, 0, 0), false);
    EXPECT_EQ(s.GetDragScale(), scale);
    EXPECT_EQ(s.GetDragOrigin(), origin);
    // The section zoom and pan scale and move the aligned frame.
    main->SetSectionZoom(0.5);
    main->SetSectionOffset(Point2i(30, 40));
    {
        Gdiplus::Graphics g(&canvas);
        ends.reset(s.DrawSimpleRef(g, kDrawWidth, 600, Gdiplus::Color(Gdiplus::Color::Black), true));
    }
    EXPECT_NEAR(ends[0].x, 40, 1);
    EXPECT_NEAR(ends[0].y, 60, 1);
    EXPECT_NEAR(ends[1].x - ends[0].x, 500, 2);
}

// The boxes of each plan drawing, in drawing order, and the alternate flags the
// section-edit-banks option gives the mid handles.
TEST_F(SectionDraw, EachPlanDrawingListsItsBoxes)
{
    CSailSection& s = Mid();
    CDC dc(&canvas);
    s.DrawSimple(&dc, kDrawWidth, 600, RGB(0, 0, 0), true);
    EXPECT_EQ(Params(s), (std::vector<int>{0, 1, 3}));

    s.SetSelected(true);
    main->SetUseForeAftMaxHandleLength(true);
    for (bool banks : {true, false}) {
        SCOPED_TRACE(banks);
        SettingScope<bool> option(&GlobalSettings::GetSectionEditBanks, &GlobalSettings::SetSectionEditBanks, banks);
        {
            Gdiplus::Graphics g(&canvas);
            s.DrawSelected(g, kDrawWidth, 600, Gdiplus::Color(Gdiplus::Color::Black), true, false);
        }
        ASSERT_EQ(Params(s), (std::vector<int>{0, 1, 4, 9, 5, 11, 10, 21}));
        const std::vector<bool> alternate = {false, false, false, true, false, true, !banks, !banks};
        for (std::size_t i = 0; i < alternate.size(); ++i)
            EXPECT_EQ(s.GetSelectBoxes()[i].alternate, alternate[i]) << i;
        // The device-context form has no fore mid handle.
        s.DrawSelected(&dc, kDrawWidth, 600, RGB(0, 0, 0), true, false);
        EXPECT_EQ(Params(s), (std::vector<int>{0, 1, 4, 9, 5, 11, 10}));
        EXPECT_EQ(s.GetSelectBoxes().back().alternate, !banks);
    }
    // Without handles, or on a section not selected, no tangent handles.
    s.DrawSelected(&dc, kDrawWidth, 600, RGB(0, 0, 0), false, false);
    EXPECT_EQ(Params(s), (std::vector<int>{0, 1}));
    main->SetUseForeAftMaxHandleLength(false);
    {
        Gdiplus::Graphics g(&canvas);
        s.DrawSelected(g, kDrawWidth, 600, Gdiplus::Color(Gdiplus::Color::Black), true, false);
    }
    EXPECT_EQ(Params(s), (std::vector<int>{0, 1, 4, 9, 5, 11, 10}));
    // A plan Draw of the selected section is the handled drawing.
    s.Draw(&dc, kDrawWidth, 600, true);
    EXPECT_EQ(Params(s).size(), 7u);
}

// The device-context and GDI+ forms: samples per half, pen widths, box sizes and
// fills, and where each puts red.
TEST_F(SectionDraw, DeviceContextAndGdiPlusFormsDiffer)
{
    CSailSection& s = Mid();
    SettingScope<double> radius(&GlobalSettings::GetSelectPointDisplayRadiusFactor,
                                &GlobalSettings::SetSelectPointDisplayRadiusFactor, 1.7);
    const Rgba given{10, 20, 30, 255};
    const Rgba red{255, 0, 0, 255};
    s.SetSelected(true);

    CDC dc(&canvas);
    CBrush brush(RGB(1, 2, 3));
    dc.SelectObject(&brush);
    s.DrawSimple(&dc, kDrawWidth, 600, RGB(10, 20, 30), true);
    {
        const auto lines = canvas.OfKind(Kind::Polyline);
        // Two halves of 51 samples, three box outlines and the chord.
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[0].points.size(), 51u);
        EXPECT_EQ(lines[0].pen.width, 1.0);
        // The device context's box 0 stays in the given colour even when selected.
        EXPECT_EQ(lines[2].pen.colour, given);
        EXPECT_EQ(lines[5].pen.colour, given);
        const RECT& r = s.GetSelectBoxes()[0].rect;
        EXPECT_EQ(r.right - r.left, 10);
        EXPECT_EQ(r.bottom - r.top, 10);
        const auto fills = canvas.OfKind(Kind::FillRectangle);
        ASSERT_EQ(fills.size(), 3u);
        EXPECT_EQ(fills[0].brush.colour, (Rgba{1, 2, 3, 255}));
    }
    canvas.Reset();
    {
        Gdiplus::Graphics g(&canvas);
        s.DrawSimple(g, kDrawWidth, 600, Gdiplus::Color(10, 20, 30), true);
    }
    {
        const auto lines = canvas.OfKind(Kind::Polyline);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0].points.size(), 26u);
        EXPECT_FLOAT_EQ(lines[0].pen.width, 1.5f);
        const auto outlines = canvas.OfKind(Kind::StrokeRectangle);
        ASSERT_EQ(outlines.size(), 3u);
        // GDI+ marks box 0 of a selected section red.
        EXPECT_EQ(outlines[0].pen.colour, red);
        EXPECT_EQ(outlines[1].pen.colour, given);
        const RECT& r = s.GetSelectBoxes()[0].rect;
        EXPECT_EQ(r.right - r.left, 16);
        const auto fills = canvas.OfKind(Kind::FillRectangle);
        ASSERT_EQ(fills.size(), 3u);
        EXPECT_EQ(fills[0].brush.colour, (Rgba{255, 255, 255, 128}));
    }
    // The handled drawing's chord: the given colour on a device context, red on GDI+.
    canvas.Reset();
    s.DrawSelected(&dc, kDrawWidth, 600, RGB(10, 20, 30), true, false);
    EXPECT_EQ(canvas.OfKind(Kind::Polyline).back().pen.colour, given);
    canvas.Reset();
    {
        Gdiplus::Graphics g(&canvas);
        s.DrawSelected(g, kDrawWidth, 600, Gdiplus::Color(10, 20, 30), true, false);
    }
    EXPECT_EQ(canvas.OfKind(Kind::Polyline).back().pen.colour, red);
}

// GDI+ takes the chord's turn with its sign and so lays every section along the x
// axis; the device context takes its size only, which lays a section turned the
// other way off the axis by twice its turn.
TEST_F(SectionDraw, OnlyGdiPlusTakesTheTwistWithItsSign)
{
    CSailSection& s = Mid();
    int offAxis = 0;
    for (double twist : {12.0, -12.0}) {
        SCOPED_TRACE(twist);
        s.SetTwist(twist);
        std::unique_ptr<Point2i[]> ends;
        {
            Gdiplus::Graphics g(&canvas);
            ends.reset(s.DrawSimpleRef(g, kDrawWidth, 600, Gdiplus::Color(Gdiplus::Color::Black), true));
        }
        EXPECT_NEAR(ends[1].y, ends[0].y, 1);
        CDC dc(&canvas);
        s.DrawSimple(&dc, kDrawWidth, 600, RGB(0, 0, 0), true);
        const RECT& luff = s.GetSelectBoxes()[0].rect;
        const RECT& leech = s.GetSelectBoxes()[2].rect;
        if (std::abs(leech.top - luff.top) > 1) {
            ++offAxis;
            const double turn = std::atan2(std::abs(leech.top - luff.top), leech.left - luff.left);
            const Point3i d = s.GetLeechPos() - s.GetLuffPos();
            EXPECT_NEAR(turn, 2 * std::fabs(std::atan(static_cast<double>(d.y) / d.x)), 0.01);
        }
    }
    EXPECT_EQ(offAxis, 1);
}

// The handled drawing's two depth lines stand square to the chord at its quarters on
// a device context, and about the draft on GDI+.
TEST_F(SectionDraw, DepthLinesStandAtTheQuartersOrAboutTheDraft)
{
    CSailSection& s = Mid();
    s.SetTwist(0.0);
    s.SetDraft(40.0);
    const double C = 1000;
    struct Case {
        bool gdiplus;
        double f1;
        double f2;
    };
    for (const Case& c : {Case{false, 0.25, 0.75}, Case{true, 0.2, 0.7}}) {
        SCOPED_TRACE(c.gdiplus);
        canvas.Reset();
        if (c.gdiplus) {
            Gdiplus::Graphics g(&canvas);
            s.DrawSelected(g, kDrawWidth, 600, Gdiplus::Color(Gdiplus::Color::Black), false, false);
        } else {
            CDC dc(&canvas);
            s.DrawSelected(&dc, kDrawWidth, 600, RGB(0, 0, 0), false, false);
        }
        const auto lines = canvas.OfKind(Kind::Polyline);
        ASSERT_GE(lines.size(), 2u);
        const double luffX = 10;
        EXPECT_NEAR(lines[0].points[0].x - luffX, c.f1 * C, 3);
        EXPECT_NEAR(lines[1].points[0].x - luffX, c.f2 * C, 3);
        // From the chord to the curve, square to the chord.
        EXPECT_NEAR(lines[0].points[1].x, lines[0].points[0].x, 2);
        EXPECT_GT(std::fabs(lines[0].points[1].y - lines[0].points[0].y), 20);
    }
}

// The picked handle's box and its tangent line turn red.
TEST_F(SectionDraw, PickedHandleIsDrawnRed)
{
    CSailSection& s = Mid();
    CDC dc(&canvas);
    s.DrawSelected(&dc, kDrawWidth, 600, RGB(0, 0, 0), true, false);
    const RECT box1 = s.GetSelectBoxes()[1].rect;
    ASSERT_TRUE(s.UISelectPoint(CPoint(box1.left, box1.top), false));
    canvas.Reset();
    s.DrawSelected(&dc, kDrawWidth, 600, RGB(0, 0, 0), true, false);
    // Depth lines (two), halves (two), then box 0 and box 1.
    const auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[4].pen.colour, (Rgba{0, 0, 0, 255}));
    EXPECT_EQ(lines[5].pen.colour, (Rgba{255, 0, 0, 255}));
}

TEST_F(SectionDraw, ElevationViewsPlotAcrossOrAlongAgainstHeight)
{
    CSailSection& s = Mid();
    main->SetVOffset(Point2i(100, 700));
    main->SetVRenderScale(1.0 / 5000);
    CDC dc(&canvas);
    s.Draw(&dc, static_cast<ViewAxisType_t>(3), 0, 0);
    EXPECT_TRUE(canvas.Primitives().empty());

    s.Draw(&dc, static_cast<ViewAxisType_t>(2), 0, 0);
    auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points.size(), 21u);
    const Point3i P0 = s.GetBezierCurve(0)->GetControlPoint(0);
    EXPECT_EQ(lines[0].points[0], (platform::PointD{std::floor(P0.x / 5000.0 + 100.5), std::floor(700.5 - P0.z / 5000.0)}));
    canvas.Reset();
    s.Draw(&dc, static_cast<ViewAxisType_t>(1), 0, 0);
    lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].points[0].x, std::floor(P0.y / 5000.0 + 100.5));

    // GDI+: a section below the foot is red, a selected one in the highlight colour.
    canvas.Reset();
    s.SetPosition(-0.2);
    {
        Gdiplus::Graphics g(&canvas);
        s.Draw(g, static_cast<ViewAxisType_t>(2), 0, 0, true);
    }
    lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].pen.colour, (Rgba{255, 0, 0, 255}));
    // Mirrored: x is negated before the offset.
    const Point3i Q0 = s.GetBezierCurve(0)->GetControlPoint(0);
    EXPECT_EQ(lines[0].points[0].x, 100 + std::floor(-Q0.x / 5000.0 + 0.5));

    canvas.Reset();
    s.SetSelected(true);
    s.Draw(&dc, static_cast<ViewAxisType_t>(2), 0, 0);
    EXPECT_EQ(canvas.OfKind(Kind::Polyline)[0].pen.colour, (Rgba{0, 0, 255, 255}));
}

TEST(SectionElevation, SailOnAnExtraMastNeedsItsRig)
{
    CBasicSail sail;
    CSailSection s(sail, 10.0, 40.0, 0.0, 20.0, -10.0, 0.5, 0);
    sail.SetRigMount(1);
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    EXPECT_NO_THROW(s.Draw(&dc, static_cast<ViewAxisType_t>(2), 0, 0));
    EXPECT_THROW(s.Draw(&dc, static_cast<ViewAxisType_t>(1), 0, 0), const char*);
}

class RecordingWriter : public MeshWriter {
public:
    void WritePolyLine(Point3i* pts, int n) override { polylines.emplace_back(pts, pts + n); }
    void WriteLine(Point3d a, Point3d b) override { lines.push_back({a, b}); }
    std::vector<std::vector<Point3i>> polylines;
    std::vector<std::array<Point3d, 2>> lines;
};

// The chord output shows the halves as they stand: a dirty section is not rebuilt.
TEST_F(SectionDraw, MeshOutputRebuildsButTheChordDoesNot)
{
    CSailSection& s = Mid();
    const Point3i L = s.GetBezierCurve(0)->GetControlPoint(0);
    const Point3i E = s.GetBezierCurve(1)->GetControlPoint(3);
    s.SetTwist(s.GetTwist() + 10);
    ASSERT_TRUE(s.IsDirty());
    RecordingWriter w;
    s.DrawChordMesh(w);
    EXPECT_TRUE(s.IsDirty());
    ASSERT_EQ(w.lines.size(), 1u);
    EXPECT_EQ(w.lines[0][0], Point3d(L));
    EXPECT_EQ(w.lines[0][1], Point3d(E));

    s.DrawMesh(w);
    EXPECT_FALSE(s.IsDirty());
    ASSERT_EQ(w.polylines.size(), 2u);
    EXPECT_EQ(w.polylines[0].size(), 21u);
    EXPECT_EQ(w.polylines[0].front(), s.GetBezierCurve(0)->GetControlPoint(0));
    EXPECT_EQ(w.polylines[1].back(), s.GetBezierCurve(1)->GetControlPoint(3));
    EXPECT_NE(w.polylines[1].back(), E);
}

class SectionGl : public GlTest {
protected:
    // The line segments drawn, each as its two vertices' model coordinates.
    template <class F>
    std::vector<std::array<GLfloat, 6>> Segments(F draw)
    {
        glViewport(0, 0, Width(), Height());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(-1e7, 1e7, -1e7, 1e7, -1e8, 1e8);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        std::vector<GLfloat> buffer(1 << 16, 0.0f);
        glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        const GLint count = glRenderMode(GL_RENDER);
        std::vector<std::array<GLfloat, 6>> out;
        for (GLint i = 0; i < count;) {
            const GLfloat token = buffer[i];
            EXPECT_TRUE(token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN);
            out.push_back({buffer[i + 1], buffer[i + 2], buffer[i + 3], buffer[i + 4], buffer[i + 5], buffer[i + 6]});
            i += 7;
        }
        return out;
    }
};

TEST_F(SectionGl, HalvesChordAndPredictionAsLines)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    main->rebuild_surface();
    CSailSection& s = Nearest(*main, 0.5);
    SettingScope<bool> show(&GlobalSettings::GetLuffPredictionShowSections,
                            &GlobalSettings::SetLuffPredictionShowSections, false);
    EXPECT_EQ(Segments([&] { s.DrawGL(1.0); }).size(), 40u);
    {
        SettingScope<bool> on(&GlobalSettings::GetLuffPredictionShowSections,
                              &GlobalSettings::SetLuffPredictionShowSections, true);
        EXPECT_EQ(Segments([&] { s.DrawGL(1.0); }).size(), 80u);
        // A prediction standing at the origin (the foot section of a sail without a
        // rig, its tack at the origin) is not drawn.
        CBasicSail bare;
        CSailSection& foot = *bare.GetSections().front();
        ASSERT_EQ(foot.GetPrediction(0).GetControlPoint(0), Point3i(0, 0, 0));
        EXPECT_EQ(Segments([&] { foot.DrawGL(1.0); }).size(), 40u);
    }

    // The chord, its y scaled, drawn from the halves as they stand.
    const Point3i L = s.GetBezierCurve(0)->GetControlPoint(0);
    const Point3i E = s.GetBezierCurve(1)->GetControlPoint(3);
    s.SetTwist(s.GetTwist() + 10);
    const auto chord = Segments([&] { s.DrawChordGL(2.0); });
    EXPECT_TRUE(s.IsDirty());
    ASSERT_EQ(chord.size(), 1u);
    // Window coordinates of the 64-pixel view over +-1e7 model units.
    auto window = [](double v) { return (v / 1e7 + 1) * 32; };
    EXPECT_NEAR(chord[0][0], window(L.x), 1e-3);
    EXPECT_NEAR(chord[0][1], window(2.0 * L.y), 1e-3);
    EXPECT_NEAR(chord[0][3], window(E.x), 1e-3);
    EXPECT_NEAR(chord[0][4], window(2.0 * E.y), 1e-3);
}

} // namespace
