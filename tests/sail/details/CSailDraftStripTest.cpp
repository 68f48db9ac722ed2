// Draft stripes: their record, their ends, their drawing with handles, their drags and
// their marks on the developed panels.
#include "sail/details/CSailDraftStrip.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/selectPoint.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "support/ArchiveBytes.h"
#include "support/GlFixture.h"
#include "support/Handles.h"
#include "support/SurfaceTestSupport.h"
#include "TestSails.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>

namespace {

using Kind = platform::RecordingCanvas::Kind;
using Detail = CSailZone::Detail;

// A main whose surface is a flat sheet over its luff, leech and foot, so that the
// stripe's surface line exists without the sail's own build.
colourRef StripColour(unsigned char r, unsigned char g, unsigned char b)
{
    return colourRef(r, g, b);
}

struct FlatMain {
    CBasicSail sail;
    FlatMain()
    {
        testsails::MakeSail(sail, CBasicSail::Main, 1000000, 400000);
        SailSurface& surface = sail.GetSurface(0.0);
        surfacetest::Outline o;
        o.width = 400000.0;
        o.height = 1000000.0;
        o.leechRake = 0.35;
        surfacetest::Build(surface, 4, o, surfacetest::Flat(0.0));
    }
};

struct SettingsScope {
    GlobalSettings* s = GetGlobalSettings();
    bool flipped = s->GetFlipped();
    bool full = s->GetDrawFullDraftStripe();
    ~SettingsScope()
    {
        s->SetFlipped(flipped);
        s->SetDrawFullDraftStripe(full);
    }
};

TEST(CSailDraftStripTest, DefaultRecordMatchesItsGoldenBytes)
{
    CSailDraftStrip stripe;
    EXPECT_EQ(testsupport::Store(stripe), testsupport::Golden("sail/CSailDraftStrip_default.bin"));
}

TEST(CSailDraftStripTest, PanelsGetMarksAndTextsWithOffsetsSwappedWhenFlipped)
{
    FlatMain m;
    SettingsScope scope;
    CSailDraftStrip stripe(30.0, 40.0);
    struct Case {
        bool full;
        bool flipped;
        int leechTextBack;
        int luffTextAft;
    };
    for (const Case c : {Case{false, false, 3000, 1500}, Case{true, false, 3000, 1500}, Case{false, true, 1500, 3000}}) {
        scope.s->SetDrawFullDraftStripe(c.full);
        scope.s->SetFlipped(c.flipped);
        CSailCuttingPattern pattern;
        stripe.DrawToPanels(&pattern, &m.sail);
        const std::vector<Detail>& d = pattern.GetRootZone().GetDetails();
        ASSERT_EQ(d.size(), c.full ? 5u : 4u) << "full " << c.full;
        size_t k = 0;
        if (c.full) {
            EXPECT_EQ(d[0].kind, Detail::Line);
            EXPECT_EQ(d[0].size, -1.0);
            EXPECT_EQ(d[0].lineType, 0);
            ASSERT_GE(d[0].points.size(), 2u);
            k = 1;
        }
        const Point3i leech = d[k].points[0];
        EXPECT_EQ(d[k].kind, Detail::LeechMark);
        EXPECT_EQ(d[k].size, 1000.0);
        EXPECT_EQ(d[k].text, "");
        EXPECT_EQ(d[k + 1].kind, Detail::Text);
        EXPECT_EQ(d[k + 1].text, "D/S");
        EXPECT_EQ(d[k + 1].points[0], Point3i(leech.x - c.leechTextBack, leech.y, leech.z));
        const Point3i luff = d[k + 2].points[0];
        EXPECT_EQ(d[k + 2].kind, Detail::LuffMark);
        EXPECT_EQ(d[k + 3].points[0], Point3i(luff.x + c.luffTextAft, luff.y, luff.z));
        EXPECT_EQ(d[k + 3].text, "D/S");
        EXPECT_LT(luff.x, leech.x);
        if (c.full) {
            EXPECT_EQ(leech, d[0].points.back());
            EXPECT_EQ(luff, d[0].points.front());
        }
    }
}

TEST(CSailDraftStripTest, MeshOutputIsOneSurfaceLineFromLuffToLeech)
{
    struct Recorder : MeshWriter {
        std::vector<std::vector<Point3i>> lines;
        void WritePolyLine(Point3i* p, int n) override { lines.emplace_back(p, p + n); }
    } writer;
    FlatMain m;
    CSailDraftStrip stripe(30.0, 40.0);
    stripe.DrawMesh(writer, &m.sail);
    ASSERT_EQ(writer.lines.size(), 1u);
    EXPECT_EQ(writer.lines[0].front(), stripe.GetLuffPoint(&m.sail));
    EXPECT_EQ(writer.lines[0].back(), stripe.GetLeechPoint(&m.sail));
}

TEST(CSailDraftStripTest, DragsSetTheEndsByScreenHeightUnclamped)
{
    FlatMain m;
    const Point2i origin(100, 900);
    const double scale = 0.001;
    const int yt = origin.y - static_cast<int>(m.sail.GetOrigin(MAST_MAX_BEND).z * scale + 0.5);
    const int yh = origin.y - static_cast<int>(m.sail.GetHead(false, MAST_MAX_BEND).z * scale + 0.5);
    ASSERT_LT(yh, yt);
    const int span = yt - yh;
    struct Case {
        int subIndex;
        int y;
        double luff, leech;
    };
    const Case cases[] = {
        {0, yt - span / 2, 100.0 * (span / 2) / span, 10.0}, // luff end, halfway
        {1, yh - span / 2, 10.0, 100.0 * (span + span / 2) / span}, // leech above the head
        {0, yt + 20, -100.0 * 20 / span, 10.0},                      // luff below the tack
        {2, yh, 10.0, 10.0},                                         // no such end
    };
    for (const Case& c : cases) {
        CSailDraftStrip stripe(10.0, 10.0);
        selectPoint handle(Point2i(300, c.y), Point2d(0, 0), 5, 0, axis_type{0}, object_type{6}, c.subIndex);
        stripe.UpdateUI(&handle, origin, scale, &m.sail, false, 0.0);
        EXPECT_DOUBLE_EQ(stripe.GetLuffPos(), c.luff) << c.subIndex << " " << c.y;
        EXPECT_DOUBLE_EQ(stripe.GetLeechPos(), c.leech) << c.subIndex << " " << c.y;
    }
}

TEST(CSailDraftStripTest, SideViewDrawsTheLineWithTwoHandlesSelectedOnesInTheSelectColour)
{
    FlatMain m;
    GlobalSettings* s = GetGlobalSettings();
    const colourRef oldCp = s->GetDataCPColour(), oldSel = s->GetSelectPointColour();
    s->SetDataCPColour(StripColour(10, 20, 30));
    s->SetSelectPointColour(StripColour(200, 100, 50));
    m.sail.SetDraftStripeCol(StripColour(1, 2, 3));
    CSailDraftStrip stripe(30.0, 40.0);
    const Point2i origin(50, 1000);
    const double scale = 0.001;
    for (const bool selected : {false, true}) {
        m.sail.SetSelInfo(SelectPointInfo{selected ? 6 : 5, 3, -1});
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        std::list<selectPoint*> handles;
        stripe.Draw(g, ViewAxisType_t{2}, origin, scale, &m.sail, 3, &handles, false);
        const auto lines = canvas.OfKind(Kind::Polyline);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].pen.colour, (platform::Rgba{1, 2, 3, 255}));
        const Point3i S = stripe.GetLuffPoint(&m.sail);
        EXPECT_EQ(lines[0].points[0], (platform::PointD{static_cast<double>(50 + static_cast<int>(S.x * scale + 0.5)),
                                                        static_cast<double>(1000 - static_cast<int>(S.z * scale + 0.5))}));
        ASSERT_EQ(handles.size(), 2u);
        EXPECT_EQ(handles.front()->subIndex, 0);
        EXPECT_EQ(handles.back()->subIndex, 1);
        EXPECT_EQ(handles.front()->index, 3);
        EXPECT_EQ(handles.front()->objectType, object_type{6});
        EXPECT_EQ(handles.front()->pickRadius, s->GetSelectPointDisplayRadius());
        const auto markers = canvas.OfKind(Kind::FillEllipse);
        ASSERT_EQ(markers.size(), 2u);
        EXPECT_EQ(markers[0].brush.colour, selected ? (platform::Rgba{200, 100, 50, 255}) : (platform::Rgba{10, 20, 30, 255}));
        testsupport::FreeHandles(handles);

        // The device-context view keeps the data colour and its fixed pick radius.
        platform::RecordingCanvas dcCanvas;
        CDC dc(&dcCanvas);
        stripe.Draw(&dc, ViewAxisType_t{2}, origin, scale, &m.sail, 3, handles);
        ASSERT_EQ(handles.size(), 2u);
        EXPECT_EQ(handles.front()->pickRadius, 5);
        EXPECT_EQ(dcCanvas.OfKind(Kind::FillEllipse)[0].brush.colour, (platform::Rgba{10, 20, 30, 255}));
        testsupport::FreeHandles(handles);
    }
    // The elevation along the boat draws nothing.
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    std::list<selectPoint*> handles;
    stripe.Draw(g, ViewAxisType_t{1}, origin, scale, &m.sail, 3, &handles, false);
    EXPECT_TRUE(canvas.Primitives().empty());
    EXPECT_TRUE(handles.empty());
    s->SetDataCPColour(oldCp);
    s->SetSelectPointColour(oldSel);
}

TEST(CSailDraftStripTest, AbsolutePositionsAreStraightDistancesFromTackAndClew)
{
    FlatMain m;
    CSailDraftStrip stripe(0.0, 0.0);
    ASSERT_EQ(m.sail.GetLuffAt(0.0, 0), m.sail.GetOrigin(MAST_MAX_BEND));
    EXPECT_EQ(stripe.GetLuffPosAbs(&m.sail), 0);
    CSailDraftStrip mid(50.0, 50.0);
    const Point3d d = Point3d(m.sail.GetLeechAt(0.5, 0)) - Point3d(m.sail.GetClew());
    EXPECT_EQ(mid.GetLeechPosAbs(&m.sail), static_cast<int>(std::floor(d.norm() + 0.5)));
    EXPECT_GT(mid.GetLuffPosAbs(&m.sail), 0);
}

TEST_F(GlTest, DraftStripeIsOneLineInTheStripeColour)
{
    FlatMain m;
    GlobalSettings* s = GetGlobalSettings();
    const colourRef old = s->Get3DStripeColour();
    s->Set3DStripeColour(StripColour(255, 0, 0));
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-600000.0, 600000.0, -100000.0, 1100000.0, -1000000.0, 1000000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Model z up the screen, x across.
    glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
    CSailDraftStrip(30.0, 40.0).DrawGL(&m.sail);
    s->Set3DStripeColour(old);
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const platform::RgbaImage image = ReadPixels();
    int red = 0, other = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.At(x, y);
            if (p[0] > 200 && p[1] < 50 && p[2] < 50)
                ++red;
            else if (p[0] > 50 || p[1] > 50 || p[2] > 50)
                ++other;
        }
    EXPECT_GT(red, 2);
    EXPECT_EQ(other, 0);
}

} // namespace
