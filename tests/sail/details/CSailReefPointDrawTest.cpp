// A reef on the reference main: its marks on the developed panels and in the older
// layout's panels, its 3D and exchange-file lines, its side-view drawing with handles
// and its drags.
#include "sail/details/CSailReefPoint.h"

#include "ReferenceDesigns.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/CrossPanel2d.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/NewArray.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "geometry/selectPoint.h"
#include "patches/CReefPatchPanel.h"
#include "platform/CapturingMessageSink.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "render/UiUtils.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include "support/GlFixture.h"
#include "support/Handles.h"
#include "support/Points.h"

#include "OldLayoutPanels.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <list>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;
using Detail = CSailZone::Detail;
using Kind = platform::RecordingCanvas::Kind;

// Fixture for the slab and roller reef tests. The main is built from the boat, so the boat has to
// stay declared first: members are initialised in the order they are written.
struct ReefMain : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    // Draws the reef into a fresh cutting pattern and hands back what landed in its root zone. The
    // list is returned by value because the pattern dies with this call. Marks come back in
    // drawing order, which the tests below index into.
    std::vector<Detail> Marks(CSailReefPoint& reef)
    {
        CSailCuttingPattern pattern;
        reef.DrawToPanels(&pattern, main.get());
        return pattern.GetRootZone().GetDetails();
    }
};

// A cross along the line at each eyelet, then the line's luff and leech marks, all
// labelled with the reef number plus one.
TEST_F(ReefMain, PanelsGetAnEyeletCrossEachAndLabelledEndMarks)
{
    // Luff at 20 percent, leech at 25 percent, three eyelets. The five marks expected below are
    // three crosses and the two end marks.
    CSailReefPoint reef(20.0, 25.0, 3, 0, 0);
    reef.SetReefNum(1);
    const std::vector<Detail> marks = Marks(reef);
    ASSERT_EQ(marks.size(), 5u);
    int n = 0;
    // The caller owns the returned array. Its first entry is not an eyelet, so eyelet k sits at
    // index k + 1.
    std::unique_ptr<Point3i[]> eyelets(reef.GetPoints3d(n, main.get()));
    for (int k = 0; k < 3; ++k) {
        const Detail& cross = marks[static_cast<size_t>(k)];
        EXPECT_EQ(cross.kind, Detail::Cross);
        // The cross is longer along its direction than across it, so the two sizes must not be
        // swapped.
        EXPECT_EQ(cross.crossSize.x, 2000.0);
        EXPECT_EQ(cross.crossSize.y, 1000.0);
        EXPECT_NEAR(cross.direction.norm(), 1.0, 1e-12);
        // Along the line, which runs aft and a little up.
        EXPECT_GT(cross.direction.x, 0.9);
        EXPECT_TRUE(testsupport::Near(Point3d(cross.points[0]), Point3d(eyelets[k + 1]), 3.0)) << k;
    }
    // The end marks follow the crosses, so their indices are the eyelet count and the one after
    // it: 3 and 4 here. Both carry the number 1 plus one, hence R2.
    EXPECT_EQ(marks[3].kind, Detail::LuffMark);
    EXPECT_EQ(marks[3].size, 1000.0);
    EXPECT_EQ(marks[3].text, "R2");
    EXPECT_EQ(marks[4].kind, Detail::LeechMark);
    EXPECT_EQ(marks[4].size, 5000.0);
    EXPECT_EQ(marks[4].text, "R2");

    // With no eyelets the two end marks remain. The number is left unset here, and the label R1
    // shows that a new reef starts at number 0.
    CSailReefPoint bare(20.0, 25.0, 0, 0, 0);
    const std::vector<Detail> ends = Marks(bare);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].text, "R1");
}

// An eyelet within 20 mm of the luff end has its before-point at the line's start.
TEST_F(ReefMain, EyeletNearTheLuffEndStillGetsItsCross)
{
    CSailReefPoint reef(20.0, 25.0, 2, 0, 0);
    reef.SetFirstOffset(500);
    const std::vector<Detail> marks = Marks(reef);
    ASSERT_EQ(marks.size(), 4u);
    EXPECT_EQ(marks[0].kind, Detail::Cross);
    // A direction normalised from two coinciding points would be 0/0. The test for NaN comes first
    // so that such a failure is told apart from a cross that merely points the wrong way.
    EXPECT_FALSE(std::isnan(marks[0].direction.x));
    EXPECT_GT(marks[0].direction.x, 0.5);
}

// A label takes at most nine characters whatever number the record held.
TEST_F(ReefMain, LabelOfAnyStoredNumberFitsItsTenBytes)
{
    CSailReefPoint reef(20.0, 25.0, 0, 0, 0);
    // Nine characters and the terminator fill the ten bytes. INT_MAX plus one must give
    // 2147483648, cut after R21474836; an addition that wrapped in 32 bits would give a minus sign
    // instead. INT_MIN plus one is -2147483647, cut after R-2147483.
    for (const auto& [number, text] : {std::pair{INT_MAX, "R21474836"}, std::pair{INT_MIN, "R-2147483"},
                                       std::pair{-1, "R0"}, std::pair{99, "R100"}}) {
        reef.SetReefNum(number);
        EXPECT_EQ(Marks(reef)[0].text, text) << number;
    }
}

TEST_F(ReefMain, RollerReefMarksTheFootOnceLabelled)
{
    // The switch belongs to the sail, not to the reef: the same reef class then gives foot marks
    // in place of the crosses and the luff and leech marks.
    main->SetUseRollerReefing(true);
    CSailReefPoint reef;
    reef.SetFootPos(40.0);
    reef.SetReefNum(2);
    const std::vector<Detail> marks = Marks(reef);
    const std::vector<Point3i> at = reef.GetRollerReefFootMarks(main.get());
    ASSERT_EQ(marks.size(), 3u);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(marks[k].kind, Detail::FootMark);
        EXPECT_EQ(marks[k].size, 5000.0);
        EXPECT_EQ(marks[k].points[0], at[k]);
        // The label stands on the first of the three marks; the other two have empty text. Number
        // 2 plus one gives R3.
        EXPECT_EQ(marks[k].text, k == 0 ? "R3" : "");
    }
}

// ---- The older layout's panels ---------------------------------------------------------

// A panel whose bottom and top edges run the reef's cut points moved down and up.
struct ReefOldLayout : ReefMain {
    // The points where the reef's line crosses the built sail, from luff to leech. The luff
    // position is used for both ends, so the reef given must have equal luff and leech positions,
    // as the 30/30 reefs below do.
    std::vector<Point3i> Cut(CSailReefPoint& reef)
    {
        main->GetSurface(0); // the reef is laid on the built sail
        // The edge lookups take a fraction and the cross cut below takes the percentage itself: a
        // reef at 30 asks for 0.3 here and passes 30 there.
        const Point3i L = main->GetLuffAt(reef.GetLuffPos() / 100, reef.GetOffset());
        const Point3i R = main->GetLeechAt(reef.GetLuffPos() / 100, reef.GetOffset());
        int n = 0;
        return newarray::Take(main->GetCrossCutPoints(reef.GetLuffPos(), reef.GetLuffPos(), L, R, n), n);
    }
    std::vector<Point3i> Shifted(const std::vector<Point3i>& line, int dz)
    {
        return oldlayout::Shifted(main->GetSurface(0), line, dz);
    }
    // The first line is the panel's lower edge and the second its upper one; the tests pass the
    // lower line first.
    std::unique_ptr<CrossPanel2d> Panel(const std::vector<Point3i>& bottom, const std::vector<Point3i>& top)
    {
        return oldlayout::Panel(main->GetSurface(0), bottom, top);
    }
    static int Crosses(CrossPanel2d& panel) { return oldlayout::Crosses(panel); }
};

// One panel: an end mark of three points at each end with the reef number (not plus
// one), and a cross of half-inch arms at each eyelet.
TEST_F(ReefOldLayout, OnePanelTakesBothEndMarksAndTheEyeletCrosses)
{
    // Four eyelets, with the number set to 1 so that the label R1 can be told from the R2 that the
    // developed panels would show.
    CSailReefPoint reef(30.0, 30.0, 4, 0, 0);
    reef.SetReefNum(1);
    const std::vector<Point3i> cut = Cut(reef);
    ASSERT_GE(cut.size(), 3u);
    // The edges lie 50000 below and above the cut, so the whole reef line, both ends included,
    // falls inside this one panel.
    std::unique_ptr<CrossPanel2d> panel = Panel(Shifted(cut, -50000), Shifted(cut, 50000));
    // The drawing call takes plain pointers. Ownership stays with the unique_ptr, which must
    // outlive the array.
    CrossPanel2d* panels[] = {panel.get()};
    reef.DrawToPanels(panels, 1, main.get());
    ASSERT_EQ(panel->GetNumExtraTexts(), 2);
    EXPECT_EQ(panel->GetExtraText(0).text, "R1");
    EXPECT_EQ(panel->GetExtraText(1).text, "R1");
    int n = 0;
    std::unique_ptr<Point2d[]> start(panel->GetExtraLine(0, n));
    EXPECT_EQ(n, 3);
    // The text sits on the middle one of the end mark's three points.
    EXPECT_TRUE(testsupport::Near(panel->GetExtraText(0).position, start[1], 1e-9));
    EXPECT_EQ(Crosses(*panel), 4);
    // Two end marks of one line each and four crosses of two lines each make ten lines.
    EXPECT_EQ(panel->GetNumExtraLines(), 2 + 4 * 2);
}

// Across two panels the luff panel takes the start mark and the part of the line
// above their seam, and the crosses go on into the leech panel until all are drawn;
// a luff point in no panel is reported.
TEST_F(ReefOldLayout, TwoPanelsShareTheCrossesAndAMissingLuffPanelIsReported)
{
    CSailReefPoint reef(30.0, 30.0, 5, 0, 0);
    const std::vector<Point3i> cut = Cut(reef);
    const size_t n = cut.size();
    // Six points or more put at least three on each side of the halfway index used in the first
    // case.
    ASSERT_GE(n, 6u);
    // The seam runs below the line at the luff and above it aft (from the first point
    // on in the second case): the line leaves the luff panel through its bottom.
    struct Case {
        // luffDrop is how far the seam lies below the line at the luff, and risesFrom is the first
        // point at which it lies 30000 above instead. A lowerCrosses of -1 means the split between
        // the panels is not checked.
        int luffDrop;
        size_t risesFrom;
        int luffTexts, lowerCrosses;
    };
    // In the first case the line changes panel about halfway, so just the total of five crosses is
    // fixed. In the second the seam is below the line at the first point alone, by 1000: the luff
    // panel gets no label and all five crosses fall in the lower panel.
    for (const Case& c : {Case{30000, n / 2, 1, -1}, Case{1000, 1, 0, 5}}) {
        std::vector<Point3i> seam = cut;
        for (size_t i = 0; i < n; ++i)
            seam[i].z += i < c.risesFrom ? -c.luffDrop : 30000;
        // Changing z alone takes the points away from the curved sail, so the seam goes through
        // the helper that is given the surface, with no further shift.
        seam = Shifted(seam, 0);
        std::unique_ptr<CrossPanel2d> lower = Panel(Shifted(cut, -90000), seam);
        std::unique_ptr<CrossPanel2d> upper = Panel(seam, Shifted(cut, 90000));
        // Both panels use the same seam, as the top of one and the bottom of the other. The upper
        // one holds the luff end, since the seam starts below the line.
        CrossPanel2d* panels[] = {lower.get(), upper.get()};
        reef.DrawToPanels(panels, 2, main.get());
        EXPECT_EQ(upper->GetNumExtraTexts(), c.luffTexts);
        EXPECT_EQ(lower->GetNumExtraTexts(), 0);
        EXPECT_EQ(Crosses(*upper) + Crosses(*lower), 5);
        if (c.lowerCrosses >= 0) {
            EXPECT_EQ(Crosses(*lower), c.lowerCrosses);
        }
    }

    // The sink has to exist before the drawing call, so that the message box is recorded here.
    platform::CapturingMessageSink boxes;
    // This panel starts 300000 above the line, so the luff point cannot lie in it. The call must
    // then draw nothing and report once.
    std::unique_ptr<CrossPanel2d> far = Panel(Shifted(cut, 300000), Shifted(cut, 400000));
    CrossPanel2d* elsewhere[] = {far.get()};
    reef.DrawToPanels(elsewhere, 1, main.get());
    EXPECT_EQ(far->GetNumExtraLines(), 0);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().text, "CSailReefPoint::DrawToPanels():: Luff point not found in panels");
    EXPECT_EQ(boxes.Last().caption, "Error");
    EXPECT_EQ(boxes.Last().type, MB_OK | MB_ICONERROR);
}

// ---- Exchange files and the 3D view -----------------------------------------------------

TEST_F(ReefMain, MeshOutputIsTwoLinesAnEyeletAndFourAtTheEnds)
{
    // Keeps the single lines in the order they are written. Polylines are dropped, so the count
    // below covers WriteLine calls alone.
    struct Recorder : MeshWriter {
        std::vector<std::pair<Point3d, Point3d>> lines;
        void WritePolyLine(Point3i*, int) override {}
        void WriteLine(Point3d a, Point3d b) override { lines.emplace_back(a, b); }
    };
    for (const bool roller : {false, true}) {
        main->SetUseRollerReefing(roller);
        Recorder writer;
        CSailReefPoint reef(20.0, 25.0, 3, 0, 0);
        reef.DrawMesh(writer, main.get());
        // Three eyelets with two lines each, then four lines for the ends: ten in all, the same
        // with roller reefing on or off.
        ASSERT_EQ(writer.lines.size(), 3u * 2 + 4) << roller;
        int n = 0;
        std::unique_ptr<Point3i[]> pts(reef.GetPoints3d(n, main.get()));
        const Point3d e(pts[1]);
        // Each eyelet writes its vertical arm first, from 500 above the point, then its horizontal
        // arm, which ends 500 aft of it.
        EXPECT_EQ(writer.lines[0].first, Point3d(e.x, e.y, e.z + 500));
        EXPECT_EQ(writer.lines[1].second, Point3d(e.x + 500, e.y, e.z));
        // The end lines start at index 6, after the eyelets' six. The second continues from where
        // the first stops.
        EXPECT_EQ(writer.lines[7].first, writer.lines[6].second);
    }
}

TEST_F(GlTest, ReefIsDrawnInBlackLines)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    for (const bool roller : {false, true}) {
        main->SetUseRollerReefing(roller);
        // A white background lets the pixel count below tell drawn lines from untouched ground.
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        const Point3i tack = main->GetOrigin(MAST_MAX_BEND);
        // The window is 700000 square and begins 100000 forward of and below the tack. The very
        // deep near and far range keeps the lines from being clipped by their sideways position.
        glOrtho(tack.x - 100000.0, tack.x + 600000.0, tack.z - 100000.0, tack.z + 600000.0, -1e7, 1e7);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        // Turning by -90 degrees about x brings the model's z to the screen's vertical and turns
        // its y into depth, which gives a side view.
        glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
        CSailReefPoint reef(15.0, 20.0, 3, 0, 0);
        // The foot position matters for the roller pass and the two constructor positions for the
        // slab pass, so one reef serves both.
        reef.SetFootPos(50.0);
        reef.DrawGL(main.get());
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        const platform::RgbaImage image = ReadPixels();
        int black = 0, other = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const std::uint8_t* p = image.At(x, y);
                // Near black counts as line and near white as background. Anything between, such
                // as a grey of 128, counts as other, so blended or coloured line pixels would fail
                // the test.
                if (p[0] < 30 && p[1] < 30 && p[2] < 30)
                    ++black;
                else if (p[0] < 225 || p[1] < 225 || p[2] < 225)
                    ++other;
            }
        EXPECT_GT(black, 0) << roller;
        EXPECT_EQ(other, 0) << roller;
    }
}

// ---- Side view ------------------------------------------------------------------------

struct ReefSideView : ReefMain {
    // The settings are global. The old colours are read while the members are initialised, before
    // the constructor body replaces them, and the destructor puts them back so that later tests
    // see no change.
    GlobalSettings* s = GetGlobalSettings();
    const colourRef oldCp = s->GetDataCPColour();
    const colourRef oldSel = s->GetSelectPointColour();
    const Point2i origin{100, 1200};
    const double scale = 0.0005;
    ReefSideView()
    {
        s->SetDataCPColour(colourRef(static_cast<unsigned char>(10), 20, 30));
        s->SetSelectPointColour(colourRef(static_cast<unsigned char>(200), 100, 50));
    }
    ~ReefSideView() override
    {
        s->SetDataCPColour(oldCp);
        s->SetSelectPointColour(oldSel);
    }
    // Model point to whole pixel. A negative sx mirrors the view; z is subtracted because screen
    // rows grow downwards. Adding 0.5 and taking the floor rounds negative values the same way as
    // positive ones. With scale 0.0005, x = 100000 gives column 150, or 50 when mirrored, and z =
    // 100000 gives row 1150.
    Point2i Screen(const Point3i& p, double sx) const
    {
        return Point2i(static_cast<int>(std::floor(origin.x + p.x * sx + 0.5)),
                       static_cast<int>(std::floor(origin.y - p.z * scale + 0.5)));
    }
};

// GDI+: ticks into the sail, a plus per eyelet in blue, two handles and markers in the
// select colour for the selected reef; the device-context view in red with its fixed
// pick size; any other view nothing.
TEST_F(ReefSideView, SlabReefDrawsTicksPlusesAndTwoHandles)
{
    CSailReefPoint reef(20.0, 25.0, 2, 0, 0);
    reef.SetReefNum(1);
    const int r = s->GetSelectPointDisplayRadius();
    for (const bool mirror : {false, true}) {
        // The 4 matches the last argument of Draw below, which makes this reef the selected one.
        main->SetSelInfo(SelectPointInfo{2, 4, -1});
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        std::list<selectPoint*> handles;
        reef.Draw(g, ViewAxisType_t{2}, origin, scale, main.get(), &handles, mirror, 4);
        const auto lines = canvas.OfKind(Kind::Polyline);
        // Two end ticks, then two arms for each of the two eyelets. The ticks come first, so the
        // first plus starts at index 2.
        ASSERT_EQ(lines.size(), 2u + 2 * 2);
        EXPECT_EQ(lines[0].pen.colour, (platform::Rgba{0, 0, 255, 255}));
        const Point2i luff = Screen(reef.GetLuffPoint(main.get(), 0), mirror ? -scale : scale);
        EXPECT_EQ(lines[0].points[0], (platform::PointD{double(luff.x), double(luff.y)}));
        EXPECT_EQ(lines[0].points[1], (platform::PointD{double(luff.x + (mirror ? -10 : 10)), double(luff.y)}));
        // The first eyelet's plus: its vertical arm first, r pixels either side.
        EXPECT_EQ(lines[2].points[0].x, lines[2].points[1].x);
        EXPECT_EQ(lines[2].points[1].y - lines[2].points[0].y, 2.0 * r);
        ASSERT_EQ(handles.size(), 2u);
        // The handle carries 1, the number set on the reef, and not the 4 passed to Draw.
        // Sub-index 0 is the luff and 1 the leech, which is how a drag later finds its end.
        EXPECT_EQ(handles.front()->index, 1);
        EXPECT_EQ(handles.front()->subIndex, 0);
        EXPECT_EQ(handles.back()->subIndex, 1);
        EXPECT_EQ(handles.back()->axis, axis_type{1});
        EXPECT_EQ(handles.front()->objectType, object_type{2});
        EXPECT_EQ(handles.front()->pickRadius, r);
        const auto markers = canvas.OfKind(Kind::FillEllipse);
        ASSERT_EQ(markers.size(), 2u);
        EXPECT_EQ(markers[0].brush.colour, (platform::Rgba{200, 100, 50, 255}));
        // The list holds plain pointers, so the handles drawn in this pass must be released before
        // the list goes out of scope.
        testsupport::FreeHandles(handles);
    }
    // Without a list: the lines only; another reef selected: the data colour.
    {
        // Without a list there is nowhere to put handles, so neither they nor their markers
        // appear, while all six lines still do.
        main->SetSelInfo(SelectPointInfo{2, 3, -1});
        platform::RecordingCanvas canvas;
        Gdiplus::Graphics g(&canvas);
        reef.Draw(g, ViewAxisType_t{2}, origin, scale, main.get(), nullptr, false, 4);
        EXPECT_EQ(canvas.OfKind(Kind::Polyline).size(), 6u);
        EXPECT_TRUE(canvas.OfKind(Kind::FillEllipse).empty());
    }
    {
        platform::RecordingCanvas canvas;
        CDC dc(&canvas);
        std::list<selectPoint*> handles;
        reef.Draw(&dc, ViewAxisType_t{2}, origin, scale, main.get(), handles);
        const auto lines = canvas.OfKind(Kind::Polyline);
        ASSERT_EQ(lines.size(), 6u);
        EXPECT_EQ(lines[0].pen.colour, (platform::Rgba{255, 0, 0, 255}));
        // Arms reach 5 pixels to either side, matching the pick radius below, whatever display
        // radius the settings hold.
        EXPECT_EQ(lines[2].points[1].y - lines[2].points[0].y, 10.0);
        ASSERT_EQ(handles.size(), 2u);
        EXPECT_EQ(handles.front()->pickRadius, 5);
        EXPECT_EQ(canvas.OfKind(Kind::FillEllipse)[0].brush.colour, (platform::Rgba{10, 20, 30, 255}));
        testsupport::FreeHandles(handles);
        // The list was emptied by the release above, so anything in it now would come from this
        // call.
        reef.Draw(&dc, ViewAxisType_t{1}, origin, scale, main.get(), handles);
        EXPECT_TRUE(handles.empty());
    }
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    std::list<selectPoint*> handles;
    reef.Draw(g, ViewAxisType_t{0}, origin, scale, main.get(), &handles, false, 4);
    EXPECT_TRUE(canvas.Primitives().empty());
    EXPECT_TRUE(handles.empty());
}

TEST_F(ReefSideView, RollerReefDrawsOneTickAndOneHandleAtItsFootPoint)
{
    main->SetUseRollerReefing(true);
    CSailReefPoint reef;
    reef.SetFootPos(40.0);
    platform::RecordingCanvas canvas;
    Gdiplus::Graphics g(&canvas);
    std::list<selectPoint*> handles;
    reef.Draw(g, ViewAxisType_t{2}, origin, scale, main.get(), &handles, false, 0);
    const auto lines = canvas.OfKind(Kind::Polyline);
    ASSERT_EQ(lines.size(), 1u);
    const Point2i F = Screen(reef.GetRollerFootPoint(main.get(), 0), scale);
    EXPECT_EQ(lines[0].points[0], (platform::PointD{double(F.x), double(F.y)}));
    const double length = std::hypot(lines[0].points[1].x - F.x, lines[0].points[1].y - F.y);
    // The tick may slant, so its length is checked and not its end point. Rounding both ends to
    // whole pixels can change a length by up to about 1.4, which the tolerance covers.
    EXPECT_NEAR(length, 10.0, 1.5);
    ASSERT_EQ(handles.size(), 1u);
    EXPECT_EQ(handles.front()->subIndex, 0);
    testsupport::FreeHandles(handles);

    platform::RecordingCanvas dcCanvas;
    CDC dc(&dcCanvas);
    reef.Draw(&dc, ViewAxisType_t{2}, origin, scale, main.get(), handles);
    const auto ticks = dcCanvas.OfKind(Kind::Polyline);
    ASSERT_EQ(ticks.size(), 1u);
    // In this view the tick goes straight up: the start row is 10 larger than the end row.
    EXPECT_EQ(ticks[0].points[0].y - ticks[0].points[1].y, 10.0);
    EXPECT_EQ(handles.size(), 1u);
    testsupport::FreeHandles(handles);
}

// Drags: the luff or leech handle by its height between tack and head (a spinnaker's
// both), unclamped; the roller handle along the foot, clamped; a view whose scale
// puts head and tack (or clew and tack) on one screen line changes nothing.
TEST_F(ReefSideView, DragsSetPositionsByScreenPlace)
{
    // Side-view projection of x and z with no mirroring, through the application's own conversion,
    // so that the expected values share its rounding.
    auto screen = [&](const Point3i& p, double sc) {
        return UiUtils::AppToScreen(Point2d(p.x, p.z), origin, sc, false, 0.0);
    };
    const Point2i tack = screen(main->GetOrigin(MAST_MAX_BEND), scale);
    const Point2i head = screen(main->GetHead(false, MAST_MAX_BEND), scale);
    const Point2i clew = screen(main->GetClew(), scale);
    // Rows grow downwards, so the tack has the larger y and the span is positive.
    const int span = tack.y - head.y;
    ASSERT_GT(span, 100);
    struct Case {
        int subIndex;
        int y;
        double luff, leech;
    };
    // The first case puts the luff handle a quarter of the way up; span / 4 is cut to a whole
    // pixel in both the row and the expected value, so they agree exactly. With a span of 250 that
    // is 62 pixels, or 24.8. The second puts the leech handle 20 pixels above the head, which
    // gives 108. The end not dragged stays at 10.
    for (const Case& c : {Case{0, tack.y - span / 4, 100.0 * (span / 4) / span, 10.0},
                          Case{1, head.y - 20, 10.0, 100.0 * (span + 20) / span}}) {
        CSailReefPoint reef(10.0, 10.0, 0, 0, 0);
        // Cleared first, so that the dirty flag checked after the drag can only have been set by
        // it.
        reef.ExtraPatches().ClearDirty();
        selectPoint handle(Point2i(300, c.y), Point2d(0, 0), 5, 0, axis_type{0}, object_type{2}, c.subIndex);
        reef.UpdateUI(&handle, origin, scale, main.get(), false, 0.0);
        EXPECT_DOUBLE_EQ(reef.GetLuffPos(), c.luff);
        EXPECT_DOUBLE_EQ(reef.GetLeechPos(), c.leech);
        EXPECT_TRUE(reef.ExtraPatches().IsDirty());
    }
    // On one screen row nothing moves.
    CSailReefPoint flat(10.0, 12.0, 0, 0, 0);
    selectPoint anywhere(Point2i(300, 500), Point2d(0, 0), 5, 0, axis_type{0}, object_type{2}, 0);
    // A scale of 0 puts every point on the origin. Head and tack then share a row, the span is 0
    // and no percentage can be formed, so both positions must stay.
    flat.UpdateUI(&anywhere, origin, 0.0, main.get(), false, 0.0);
    EXPECT_EQ(flat.GetLuffPos(), 10.0);
    EXPECT_EQ(flat.GetLeechPos(), 12.0);

    std::unique_ptr<CBasicSail> spinnaker = boat.Sail(SailKind::Spinnaker);
    CSailReefPoint spin(10.0, 10.0, 0, 0, 0);
    const Point2i spinTack = screen(spinnaker->GetOrigin(MAST_MAX_BEND), scale);
    const Point2i spinHead = screen(spinnaker->GetHead(false, MAST_MAX_BEND), scale);
    selectPoint luffHandle(Point2i(300, spinTack.y - 50), Point2d(0, 0), 5, 0, axis_type{0}, object_type{2}, 0);
    spin.UpdateUI(&luffHandle, origin, scale, spinnaker.get(), false, 0.0);
    // The handle lies 50 pixels above the tack. Dragging the luff handle alone must move the leech
    // position to the same value.
    EXPECT_DOUBLE_EQ(spin.GetLuffPos(), 100.0 * 50 / (spinTack.y - spinHead.y));
    EXPECT_EQ(spin.GetLeechPos(), spin.GetLuffPos());

    main->SetUseRollerReefing(true);
    // Past the clew gives 100 and before the tack gives 0. Halfway, both integer divisions drop
    // the same half pixel: a tack at 120 and a clew at 301 put the handle at 210, which is 90 of
    // 181 pixels in either expression.
    for (const auto& [x, foot] : {std::pair{clew.x + 40, 100.0}, std::pair{tack.x - 40, 0.0},
                                  std::pair{(tack.x + clew.x) / 2, 100.0 * ((clew.x - tack.x) / 2) / (clew.x - tack.x)}}) {
        CSailReefPoint roller;
        selectPoint handle(Point2i(x, 500), Point2d(0, 0), 5, 0, axis_type{0}, object_type{2}, 0);
        roller.UpdateUI(&handle, origin, scale, main.get(), false, 0.0);
        EXPECT_DOUBLE_EQ(roller.GetFootPos(), foot) << x;
    }
    CSailReefPoint kept;
    kept.SetFootPos(33.0);
    // With scale 0 the clew and tack share a column, so the foot position has nothing to be
    // measured against and keeps its 33.
    kept.UpdateUI(&anywhere, origin, 0.0, main.get(), false, 0.0);
    EXPECT_EQ(kept.GetFootPos(), 33.0);
}

} // namespace
