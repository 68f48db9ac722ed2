// An older-layout panel in the 2D panel editor: seam chords with their handles, the
// sub-panels filled in their material colours with their hit areas, the boundary and
// the fitted view, drawn on a rectangle of sail laid by hand.
#include "cutting/legacy/CSailPanel.h"

#include "CSailPanelProbe.h"
#include "ZoneBands.h"

#include "cutting/zones/panelSelectPoint.h"
#include "cutting/zones/ui_rect.h"
#include "platform/Dc.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"
#include "support/Points.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

using Kind = platform::RecordingCanvas::Kind;

// 100000 by 50000 model units: at scale 0.001 from (10, 80) it spans x 10 to 110 and
// y 30 to 80 on the screen.
const Point2i kDrawOrigin(10, 80);
constexpr double kScale = 0.001;

// The length is whatever the caller states; it is not worked out from the points, so the two have
// to be kept in agreement by hand.
CSailPanel::BoundaryLine MakeBoundaryLine(std::vector<Point3i> pts, double len) { return {std::move(pts), len}; }

// The horizontal lines run from x 0 to x 100000 and the side lines from the lower end up.
// `bottomZ` lifts the lower edge alone, so the height shrinks with it: 20000 leaves sides 30000
// long. Lines of two and of three points are mixed on purpose of coverage, with the extra points
// lying on the straight edge so that the shape stays a rectangle.
CSailPanel::Boundary DrawnRectangle(int bottomZ = 0)
{
    CSailPanel::Boundary b;
    const double h = 50000.0 - bottomZ;
    b.bottom = MakeBoundaryLine({{0, 0, bottomZ}, {50000, 0, bottomZ}, {100000, 0, bottomZ}}, 100000);
    b.top = MakeBoundaryLine({{0, 0, 50000}, {100000, 0, 50000}}, 100000);
    b.left = MakeBoundaryLine({{0, 0, bottomZ}, {0, 0, (bottomZ + 50000) / 2}, {0, 0, 50000}}, h);
    b.right = MakeBoundaryLine({{100000, 0, bottomZ}, {100000, 0, 50000}}, h);
    // The mid seam of a bi-radial panel at 50 percent of both cross cuts.
    b.mid = MakeBoundaryLine({{50000, 0, bottomZ}, {50000, 0, 50000}}, h);
    return b;
}

// The segment counts are numbers of sub-panels, one more than the seams that divide them. A
// bi-radial panel counts each part by itself: segments 2 and 2 go with three seams, the mid seam
// and one in each part.
struct PanelLayout {
    CSailPanel::panel_style_t style;
    int numSegments;
    int numSegmentsRight;
    // top, bottom, left, right (percent); on a bi-radial panel the mid seam first.
    std::vector<std::array<double, 4>> seams;
};

// The default panel number 2 keeps clear of panel 0, which is filled down to the sail's foot when
// a sail is passed and would no longer be the plain rectangle.
void LayPanel(CSailPanel& panel, const PanelLayout& l, int panelNum = 2)
{
    panel.SetStyle(l.style);
    panel.SetPanelNum(panelNum);
    CSailPanelProbe::Seams(panel, l.seams);
    panel.SetNumSegments(l.numSegments);
    panel.SetNumSegmentsRight(l.numSegmentsRight);
    panel.SetBoundary(DrawnRectangle());
}

// The panel's draw calls append raw pointers to these lists and the test has to delete them. Doing
// it in the destructor also covers a failed ASSERT, which returns from the test early. Do not copy
// an instance: both copies would delete the same items.
template <class T>
struct OwnedList {
    std::list<T*> items;
    ~OwnedList()
    {
        for (T* t : items)
            delete t;
    }
};

// Shoelace formula, with the modulo joining the last corner to the first. The absolute value makes
// the winding irrelevant. For (10,80), (35,80), (35,30), (10,30) the terms are -2000, -1750, 750
// and 500, together -2500, so the area is 1250. An empty polygon gives 0.
double Area(const std::vector<platform::PointD>& poly)
{
    double twice = 0.0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const platform::PointD& a = poly[i];
        const platform::PointD& b = poly[(i + 1) % poly.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2.0;
}

// The alpha that the sail reports is dropped and 255 put in its place, because the fills are
// expected to be opaque.
platform::Rgba MaterialColour(CBasicSail& sail, int m)
{
    unsigned char rgba[4];
    sail.GetMaterialColour(m, rgba);
    return platform::Rgba{rgba[0], rgba[1], rgba[2], 255};
}

TEST(CSailPanelDraw2d, ModelPointsLandOnTheScreenMirroredWhenFlipped)
{
    CSailPanel panel;
    CSailPanel::Boundary b;
    b.top = MakeBoundaryLine({{1000, 0, 500}, {2000, 0, 500}}, 1000);
    b.bottom = MakeBoundaryLine({{1000, 0, 0}, {2000, 0, 0}}, 1000);
    panel.SetBoundary(b);
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    for (const bool flip : {false, true}) {
        // Without this the second pass would still hold the first pass's two lines, and the count
        // below would be 4.
        canvas.Reset();
        panel.DrawBoundary(&dc, Point2i(300, 200), 0.1, flip);
        const auto lines = canvas.OfKind(Kind::Polyline);
        ASSERT_EQ(lines.size(), 2u);
        // Model x 1000 at scale 0.1 is 100 pixels, added to 300 or, when flipped, taken from it:
        // 400 or 200. Height is subtracted because screen y grows downwards: 200 - 50 = 150. The
        // upper line is recorded before the lower one.
        EXPECT_EQ(lines[0].points[0], (platform::PointD{flip ? 200.0 : 400.0, 150.0}));
        EXPECT_EQ(lines[1].points[1], (platform::PointD{flip ? 100.0 : 500.0, 200.0}));
    }
}

// Three seams with a handle at both ends make 6 on the main. On the spinnaker just the seam at 25
// percent keeps its pair; the one at 50, on the centre line, already has none. The chords are not
// reduced.
TEST(CSailPanelDraw2d, SeamHandlesShowOnlyTheUnmirroredHalfOfASymmetricSpinnaker)
{
    struct Case {
        CBasicSail::SailType_t type;
        size_t handles;
    };
    for (const Case c : {Case{CBasicSail::Spinnaker, 2}, Case{CBasicSail::Main, 6}}) {
        CBasicSail sail;
        sail.SetSailType(c.type);
        CSailPanel panel;
        LayPanel(panel, {CSailPanel::vertical, 4, 0, {{25, 25, 0, 0}, {50, 50, 0, 0}, {75, 75, 0, 0}}});
        platform::RecordingCanvas canvas;
        CDC dc(&canvas);
        OwnedList<panelSelectPoint> handles;
        OwnedList<ui_rect> areas;
        panel.Draw(&dc, nullptr, &sail, kDrawOrigin, kScale, false, 0, &handles.items, &areas.items);
        EXPECT_EQ(canvas.OfKind(Kind::Polyline).size(), 3u) << "every seam's chord";
        ASSERT_EQ(handles.items.size(), c.handles);
        const panelSelectPoint& bottom = *handles.items.front();
        // One star gives the stored pointer, the second the object. Handles of a vertical seam
        // come in pairs, the lower end first.
        const panelSelectPoint& top = **std::next(handles.items.begin());
        EXPECT_EQ(bottom.edge_kind, panelSelectPoint::bottomEdge);
        // 25 percent of 100000 is 25000, which is 25 pixels at this scale, so x is 10 + 25 = 35.
        EXPECT_EQ(bottom.screen_point, Point2i(35, 80));
        EXPECT_EQ(bottom.edge_position, 25.0);
        EXPECT_EQ(top.edge_kind, panelSelectPoint::topEdge);
        EXPECT_EQ(top.screen_point, Point2i(35, 30));
        EXPECT_EQ(top.object_kind, 3);
        // Cut indices start at 0 and two handles share one, so the last is 0 for 2 handles and 2
        // for 6.
        EXPECT_EQ(handles.items.back()->cut_index, static_cast<int>(c.handles / 2 - 1));
        const auto markers = canvas.OfKind(Kind::FillEllipse);
        ASSERT_EQ(markers.size(), c.handles);
        EXPECT_EQ(markers[0].brush.colour, (platform::Rgba{244, 0, 212, 255}));
        // One area for the whole panel, its corners as drawn.
        ASSERT_EQ(areas.items.size(), 1u);
        // Here corner 0 is the upper left and corner 3 the lower right. `DrawFilled` orders its
        // corners differently, starting from the lower left.
        EXPECT_EQ(areas.items.front()->p[0], Point2i(10, 30));
        EXPECT_EQ(areas.items.front()->p[3], Point2i(110, 80));
        EXPECT_EQ(areas.items.front()->zoneNum, 2);
    }
}

TEST(CSailPanelDraw2d, BiRadialPanelShowsTheHandlesOfThePartItsModeNames)
{
    struct Case {
        int mode;
        std::vector<int> cutIndices;
    };
    for (const Case& c : {Case{0, {}}, Case{1, {0, 0}}, Case{2, {1, 1}}}) {
        CSailPanel panel;
        LayPanel(panel, {CSailPanel::biRadial, 2, 2, {{50, 50, 0, 0}, {20, 20, 0, 0}, {40, 40, 0, 0}}});
        platform::RecordingCanvas canvas;
        CDC dc(&canvas);
        OwnedList<panelSelectPoint> handles;
        OwnedList<ui_rect> areas;
        panel.Draw(&dc, nullptr, nullptr, kDrawOrigin, kScale, false, c.mode, &handles.items, &areas.items);
        // The mid seam's chord and one for each part's seam, on its stretch of the cross cuts.
        const auto chords = canvas.OfKind(Kind::Polyline);
        ASSERT_EQ(chords.size(), 3u);
        // Part 1 spans x 10 to 60, so its seam at 20 percent lies at 10 + 0.2 * 50 = 20. Part 2
        // spans 60 to 110 and is measured from the mid seam: 60 + 0.4 * 50 = 80.
        EXPECT_EQ(chords[1].points[0].x, 20.0);
        EXPECT_EQ(chords[2].points[0].x, 80.0) << "40 percent of the leech-side stretch";
        std::vector<int> indices;
        for (const panelSelectPoint* h : handles.items)
            indices.push_back(h->cut_index);
        // The index counts the seams of the parts without the mid seam, so part 2's seam is 1
        // although it is third in the layout. Mode 0 yields no handles, yet the chords and both
        // areas are there in each mode.
        EXPECT_EQ(indices, c.cutIndices) << "mode " << c.mode;
        ASSERT_EQ(areas.items.size(), 2u);
        EXPECT_EQ(areas.items.front()->panelNum, 1);
        EXPECT_EQ(areas.items.front()->p[1], Point2i(60, 30)) << "the mid seam's upper end";
        EXPECT_EQ(areas.items.back()->panelNum, 2);
    }
}

TEST(CSailPanelDraw2d, RadialSeamFromTheUpperEdgeOnlyEndsAtTheLeechFoot)
{
    CSailPanel panel;
    LayPanel(panel, {CSailPanel::radial, 2, 0, {{40, 0, 0, 0}}});
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    OwnedList<panelSelectPoint> handles;
    // The area list may be null while handles are still collected.
    panel.Draw(&dc, nullptr, nullptr, kDrawOrigin, kScale, false, 0, &handles.items, nullptr);
    ASSERT_EQ(handles.items.size(), 2u);
    EXPECT_EQ(handles.items.front()->edge_kind, panelSelectPoint::topEdge);
    EXPECT_EQ(handles.items.front()->screen_point, Point2i(50, 30));
    EXPECT_EQ(handles.items.back()->edge_kind, panelSelectPoint::bottomEdge);
    EXPECT_EQ(handles.items.back()->screen_point, Point2i(110, 80));
    // The position is the seam's stored lower percentage, not its place along the edge: it stays 0
    // although the point sits at the far right end.
    EXPECT_EQ(handles.items.back()->edge_position, 0.0);
}

// The text is the panel number plus one, so 3 reads "4". 1234567890 becomes 1234567891 and loses
// its last digit to the length limit. One seam is enough to suppress the text.
TEST(CSailPanelDraw2d, PanelWithoutSeamsShowsItsNumberAtTheCrossingOfItsDiagonals)
{
    struct Case {
        int panelNum;
        std::vector<std::array<double, 4>> seams;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {3, {}, {"4"}},
        // Never more than nine characters.
        {1234567890, {}, {"123456789"}},
        {3, {{50, 50, 0, 0}}, {}},
    };
    for (const Case& c : cases) {
        CSailPanel panel;
        LayPanel(panel, {CSailPanel::vertical, static_cast<int>(c.seams.size()) + 1, 0, c.seams}, c.panelNum);
        platform::RecordingCanvas canvas;
        CDC dc(&canvas);
        panel.Draw(&dc, nullptr, nullptr, kDrawOrigin, kScale, false, 0, nullptr, nullptr);
        std::vector<std::string> texts;
        for (const auto& t : canvas.OfKind(Kind::Text)) {
            texts.push_back(t.text);
            // The diagonals of the rectangle from x 10 to x 110 cross at 60. The height of the
            // text is not checked.
            EXPECT_NEAR(t.points[0].x, 60.0, 0.5);
        }
        EXPECT_EQ(texts, c.texts);
    }
}

TEST(CSailPanelDraw2d, PanelWithoutABoundaryDrawsNothing)
{
    CSailPanel panel;
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    OwnedList<panelSelectPoint> handles;
    OwnedList<ui_rect> areas;
    // Both calls write to the same canvas and lists, so anything added by either one fails the
    // checks below.
    panel.Draw(&dc, nullptr, nullptr, kDrawOrigin, kScale, false, 1, &handles.items, &areas.items);
    panel.DrawFilled(&dc, nullptr, nullptr, kDrawOrigin, kScale, false, &areas.items);
    EXPECT_TRUE(canvas.Primitives().empty());
    EXPECT_TRUE(handles.items.empty());
    EXPECT_TRUE(areas.items.empty());
}

// Expected areas follow from a 100 by 50 pixel panel. The radial seam at 40 percent leaves a
// trapezoid, (100 + 40) / 2 * 50 = 3500, then triangles on top edges of 40 and 20 pixels, 1000 and
// 500. The seam onto the leech meets it 60 percent up, cutting off a corner 20 by 20, which is
// 200. In the bi-radial case part 2 is filled from the leech inwards: 30 * 50 = 1500 before 20 *
// 50 = 1000.
TEST(CSailPanelDraw2d, SubPanelsCoverThePanelInTheirOrder)
{
    struct Case {
        const char* name;
        PanelLayout layout;
        // Screen areas (square pixels) of the sub-panels in their order.
        std::vector<double> areas;
    };
    const Case cases[] = {
        {"vertical", {CSailPanel::vertical, 3, 0, {{25, 25, 0, 0}, {75, 75, 0, 0}}}, {1250, 2500, 1250}},
        {"radial from the leech foot", {CSailPanel::radial, 3, 0, {{40, 0, 0, 0}, {80, 0, 0, 0}}}, {3500, 1000, 500}},
        {"fan cut", {CSailPanel::fanCut, 3, 0, {{0, 0, 30, 30}, {0, 0, 60, 60}}}, {1500, 1500, 2000}},
        {"vertical seam onto the leech", {CSailPanel::vertical, 2, 0, {{80, 0, 0, 60}}}, {4800, 200}},
        // Part 1 from the luff to the mid seam, part 2 from the leech to the mid seam.
        {"bi-radial", {CSailPanel::biRadial, 2, 2, {{50, 50, 0, 0}, {20, 20, 0, 0}, {40, 40, 0, 0}}},
         {500, 2000, 1500, 1000}},
    };
    for (const Case& c : cases) {
        CSailPanel panel;
        LayPanel(panel, c.layout);
        std::vector<int> materials;
        // One entry for each expected sub-panel, cycling 1, 2, 3, 0 so that the indices stay
        // within 0 to 3.
        for (size_t j = 0; j < c.areas.size(); ++j)
            materials.push_back(static_cast<int>((j + 1) % 4));
        CSailPanelProbe::Materials(panel, materials);
        platform::RecordingCanvas canvas;
        CDC dc(&canvas);
        OwnedList<ui_rect> areas;
        panel.DrawFilled(&dc, nullptr, nullptr, kDrawOrigin, kScale, false, &areas.items);
        const auto fills = canvas.OfKind(Kind::Polygon);
        // The loop below steps through the fills and the areas together, so both counts must be
        // fatal checks before it starts.
        ASSERT_EQ(fills.size(), c.areas.size()) << c.name;
        ASSERT_EQ(areas.items.size(), c.areas.size()) << c.name;
        auto area = areas.items.begin();
        for (size_t j = 0; j < fills.size(); ++j, ++area) {
            EXPECT_NEAR(Area(fills[j].points), c.areas[j], 1.0) << c.name << " sub-panel " << j;
            // In areas from `DrawFilled` this field holds the sub-panel's index from 0. The number
            // of the panel itself is in `zoneNum`.
            EXPECT_EQ((*area)->panelNum, static_cast<int>(j)) << c.name;
        }
    }
}

TEST(CSailPanelDraw2d, SubPanelsTakeTheirMaterialsColoursAndAreasCorneredFromTheLowerLeft)
{
    CSailPanel panel;
    LayPanel(panel, {CSailPanel::vertical, 3, 0, {{25, 25, 0, 0}, {75, 75, 0, 0}}});
    // An entry out of range is taken as material 0.
    CSailPanelProbe::Materials(panel, {3, 1, 7});
    CBasicSail sail;
    platform::RecordingCanvas canvas;
    CDC dc(&canvas);
    CBrush* brush = dc.GetCurrentBrush();
    OwnedList<ui_rect> areas;
    panel.DrawFilled(&dc, nullptr, &sail, kDrawOrigin, kScale, false, &areas.items);
    const auto fills = canvas.OfKind(Kind::Polygon);
    ASSERT_EQ(fills.size(), 3u);
    EXPECT_EQ(fills[0].brush.colour, MaterialColour(sail, 3));
    EXPECT_EQ(fills[1].brush.colour, MaterialColour(sail, 1));
    EXPECT_EQ(fills[2].brush.colour, MaterialColour(sail, 0));
    // Guards the checks above: if the two materials had the same colour, a mix-up between them
    // would pass unnoticed.
    EXPECT_NE(MaterialColour(sail, 1), MaterialColour(sail, 3));
    EXPECT_EQ(dc.GetCurrentBrush(), brush) << "the brush is put back";
    ASSERT_EQ(areas.items.size(), 3u);
    const ui_rect& middle = **std::next(areas.items.begin());
    // The middle sub-panel lies between the seams at 25 and 75 percent, so x runs from 35 to 85.
    // The order is lower left, lower right, upper left, upper right.
    EXPECT_EQ(middle.p[0], Point2i(35, 80));
    EXPECT_EQ(middle.p[1], Point2i(85, 80));
    EXPECT_EQ(middle.p[2], Point2i(35, 30));
    EXPECT_EQ(middle.p[3], Point2i(85, 30));
    EXPECT_EQ(middle.zoneNum, 2);
}

// Panel 0 and panel 1 get the same raised rectangle and no seams, so each is a single polygon and
// the panel number alone decides whether the foot's points appear in it.
TEST(CSailPanelDraw2d, TheFootPanelIsFilledDownToTheSailsFoot)
{
    zonebands::PatternedSail s(referencedesigns::SailKind::Main);
    CBasicSail* main = s.sail.get();
    int n = 0;
    std::unique_ptr<Point3i[]> foot(main->GetFootPoints(n));
    // With two points or fewer there would be no inner ones, and the expected counts for panels 0
    // and 1 would both be 0.
    ASSERT_GT(n, 2);
    for (const int panelNum : {0, 1}) {
        CSailPanel panel;
        panel.SetPanelNum(panelNum);
        // A lower line well above the foot.
        panel.SetBoundary(DrawnRectangle(20000));
        platform::RecordingCanvas canvas;
        CDC dc(&canvas);
        panel.DrawFilled(&dc, nullptr, main, kDrawOrigin, kScale, false, nullptr);
        const auto fills = canvas.OfKind(Kind::Polygon);
        ASSERT_EQ(fills.size(), 1u);
        int footPointsFilled = 0;
        for (int i = 1; i + 1 < n; ++i) {
            // The points are compared exactly, so this must round as the drawing does: the scaled
            // offset first, then the origin. A height of 2.5 pixels rounds to 3 and gives y 77,
            // whereas rounding 77.5 at the end would give 78. The name hides the outer `s`, the
            // sail's owner.
            const platform::PointD s{kDrawOrigin.x + std::floor(kScale * foot[i].x + 0.5),
                                     kDrawOrigin.y - std::floor(kScale * foot[i].z + 0.5)};
            // Counts a foot point once however many polygon points share its pixel; otherwise
            // neighbours that round to the same place would push the total above n - 2.
            footPointsFilled += std::count(fills[0].points.begin(), fills[0].points.end(), s) > 0 ? 1 : 0;
        }
        // The foot's inner points; its ends are the luff's and the leech's lower ends.
        EXPECT_EQ(footPointsFilled, panelNum == 0 ? n - 2 : 0) << "panel " << panelNum;
    }
}

// The panel is 200000 wide and 50000 high, taken from the extremes of both lines. The expected
// values leave 30 pixels at each side: 800 / 200000 = 0.004, against 400 / 50000 = 0.008 for the
// height, and the smaller scale wins. Origin x 10 puts the edges at 30 and 830, and flipped 850
// puts them at 830 and 30. Origin y 370 puts the heights at 330 and 130, centred on 230.
TEST(CSailPanelDraw2d, ScaleOffsetFitsThePanelWithAMargin)
{
    CSailPanel panel;
    CSailPanel::Boundary b;
    b.top = MakeBoundaryLine({{5000, 0, 60000}, {205000, 0, 58000}}, 200000);
    b.bottom = MakeBoundaryLine({{5000, 0, 10000}, {205000, 0, 12000}}, 200000);
    panel.SetBoundary(b);
    for (const bool flip : {false, true}) {
        Point2i origin(0, 0);
        double scale = 0.0;
        panel.ScaleOffset(860, 460, origin, scale, flip);
        EXPECT_DOUBLE_EQ(scale, 0.004);
        EXPECT_EQ(origin, Point2i(flip ? 850 : 10, 370)) << flip;
    }
    // Nothing to fit without a boundary.
    CSailPanel empty;
    Point2i origin(7, 8);
    double scale = 3.0;
    // Origin and scale are left as the caller set them, which is why they start from values that a
    // fit would be unlikely to produce.
    empty.ScaleOffset(860, 460, origin, scale, false);
    EXPECT_EQ(origin, Point2i(7, 8));
    EXPECT_EQ(scale, 3.0);
}

// The segment's middle is (60, 80), and y 82 is below it on the screen. For the vertical style,
// flipping swaps the side but does not mirror x: mirrored about the origin the middle would be at
// -40. `side` set to false likewise moves the point above the line.
TEST(CSailPanelDraw2d, SeedPointLiesTwoPixelsBesideTheSegmentsMiddle)
{
    struct Case {
        CSailPanel::panel_style_t style;
        bool flip;
        bool side;
        Point2i seed;
    };
    // From (10, 80) to (110, 80) on the screen.
    const Case cases[] = {
        {CSailPanel::vertical, false, true, {60, 82}},
        {CSailPanel::vertical, true, true, {60, 78}},
        {CSailPanel::biRadial, false, false, {60, 78}},
        {CSailPanel::biRadial, false, true, {60, 82}},
    };
    for (const Case& c : cases) {
        CSailPanel panel;
        panel.SetStyle(c.style);
        EXPECT_EQ(CSailPanelProbe::SeedPoint(panel, kDrawOrigin, kScale, c.flip, Point3i(0, 0, 0), Point3i(100000, 0, 0),
                                             c.side),
                  c.seed);
    }
}

} // namespace
