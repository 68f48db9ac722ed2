// Colour maps: the result palette, the value lookup with its bands, the legends on
// the recording canvas, the cell raster, and both grid rasterisers with their edge
// cases and a stored picture.
#include "render/ColourMapUtils.h"

#include "render/UiUtils.h"

#include "geometry/colourRef.h"
#include "platform/Dc.h"
#include "platform/MessageSink.h"
#include "platform/RecordingCanvas.h"
#include "platform/RgbaImage.h"
#include "settings/GlobalSettings.h"
#include "support/GoldenImage.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace colourmaptest {

using Map = ColourMapUtils::color_map;
using Canvas = platform::RecordingCanvas;

// The index comes from the pointer's distance to the table's first byte, three bytes an entry, so
// byte 192 is entry 64. It holds only for pointers into color_palette itself; one into a copy of
// the table gives a meaningless number.
int EntryOf(const unsigned char* rgb) { return static_cast<int>((rgb - &ColourMapUtils::color_palette[0][0]) / 3); }

// Sets both band settings together. Lookups read them when called, not when a map is built, so a
// test can build one map and then change its look by declaring another of these. Several may be
// alive in one test, the newest giving the values in force.
struct ColourMapBands {
    testsupport::SettingScope<bool> on;
    testsupport::SettingScope<int> chunks;
    ColourMapBands(bool banded, int count)
        : on(&GlobalSettings::GetUseDiscreteColourMap, &GlobalSettings::SetUseDiscreteColourMap, banded),
          chunks(&GlobalSettings::GetColourMapDiscreteChunks, &GlobalSettings::SetColourMapDiscreteChunks, count)
    {
    }
};

TEST(ColourMapUtilsTest, PaletteFollowsItsRuleAndIsTheSystemsResultPalette)
{
    // The reference binds only to an array of exactly 128 entries of three bytes, so a table of
    // another size stops the build rather than the test.
    const unsigned char(&p)[128][3] = ColourMapUtils::color_palette;
    EXPECT_EQ(std::vector<int>({p[0][0], p[0][1], p[0][2]}), std::vector<int>({0, 0, 131}));
    // The sampled entries lie where one ramp hands over to the next: blue is full at 16 as green
    // starts, green at 48 as red starts, red at 80 as green begins to fall.
    EXPECT_EQ(std::vector<int>({p[16][0], p[16][1], p[16][2]}), std::vector<int>({0, 3, 255}));
    EXPECT_EQ(std::vector<int>({p[48][0], p[48][1], p[48][2]}), std::vector<int>({3, 255, 251}));
    EXPECT_EQ(std::vector<int>({p[80][0], p[80][1], p[80][2]}), std::vector<int>({255, 251, 0}));
    EXPECT_EQ(std::vector<int>({p[127][0], p[127][1], p[127][2]}), std::vector<int>({131, 0, 0}));
    for (int i = 0; i < 128; ++i) {
        // colourRef keeps its own table, so each of the 128 entries is compared in all three
        // channels.
        const colourRef& c = colourRef::colour_palette[i];
        EXPECT_EQ(c.GetRedb(), p[i][0]) << i;
        EXPECT_EQ(c.GetGreenb(), p[i][1]) << i;
        EXPECT_EQ(c.GetBlueb(), p[i][2]) << i;
    }
    // Addresses are compared, not contents: both names must reach one table, or pointers taken
    // through one could not be measured against the other.
    EXPECT_EQ(&UiUtils::color_palette128[0][0], &p[0][0]);
    EXPECT_EQ(UiUtils::max_colour128, ColourMapUtils::GetMaxColour());

    // The first index beyond each end of 0 .. 127 gives opaque black instead of a read outside the
    // table.
    for (int outside : {-1, 128}) {
        const colourRef c = ColourMapUtils::GetPaletteCol(outside);
        EXPECT_EQ(std::vector<float>({c.r, c.g, c.b, c.a}), std::vector<float>({0, 0, 0, 1}));
    }
    EXPECT_FLOAT_EQ(ColourMapUtils::GetPaletteCol(0).b, 131.0f / 255.0f);
    float rgb[3];
    // The value equals the top of the range 0 .. 10, so it takes the last entry, given as floats
    // on the 0 .. 255 scale, unlike GetPaletteCol, which gives 0 .. 1.
    ColourMapUtils::GetRGB(10.0f, 0.0f, 10.0f, rgb);
    EXPECT_EQ(std::vector<float>({rgb[0], rgb[1], rgb[2]}), std::vector<float>({131, 0, 0})) << "not divided by 255";
}

TEST(ColourMapUtilsTest, LookupTakesTheEndsTheBandsAndNothingBelow)
{
    ColourMapBands continuous(false, 8);
    // 128 entries over a span of 8 make 16 entries a unit: 6.0 lies 4 above the minimum and takes
    // 4 * 16 = 64. The maximum works out at 128, one past the table, and is held to 127.
    const Map map = ColourMapUtils::GetDefaultColorMap(2.0f, 10.0f);
    struct Case {
        double value;
        int entry;
    };
    for (const Case& c : {Case{2.0, 0}, Case{10.0, 127}, Case{1e9, 127}, Case{1.0, 0},
                          Case{std::numeric_limits<double>::quiet_NaN(), 0}, Case{6.0, 64}})
        EXPECT_EQ(EntryOf(map.GetRGB(c.value)), c.entry) << c.value;

    // The same map now answers in bands of 128 / 8 = 16 entries, each drawn in its middle entry:
    // 3.0 would be entry 16, which opens the second band, so it takes 16 + 8 = 24.
    ColourMapBands banded(true, 8);
    std::set<int> entries;
    // A band is one unit wide here, so steps of 0.01 put about a hundred samples in each, and
    // rounding in the running sum cannot make the loop miss one.
    for (double v = 2.0; v <= 10.0; v += 0.01)
        entries.insert(EntryOf(map.GetRGB(v)));
    EXPECT_EQ(entries, (std::set<int>{8, 24, 40, 56, 72, 88, 104, 120}));
    // Entry 0 is no band's middle, so a value below the range stays distinct from the lowest band,
    // which draws in entry 8.
    EXPECT_EQ(EntryOf(map.GetRGB(1.0)), 0) << "below the minimum, bands or not";

    // Band counts the profile may hold outside 1 .. 128 are kept to it rather than
    // dividing by a step of 0.
    ColourMapBands none(true, 0);
    // A count of 0 acts as 1, and the single band of 128 entries has its middle at 64, wherever in
    // the range the value lies.
    EXPECT_EQ(EntryOf(map.GetRGB(3.0)), 64) << "one band: its middle";
    ColourMapBands many(true, 500);
    // 500 bands would leave 128 / 500 = 0 entries each in whole numbers; held to 128 bands, each
    // is one entry and the answer equals the continuous one.
    EXPECT_EQ(EntryOf(map.GetRGB(6.0)), 64) << "bands of one entry";
}

TEST(ColourMapUtilsTest, MapsFromZeroAndEmptyRanges)
{
    // The last argument asks for a range from zero: the minimum 2 drops to 0, so the scale is 128
    // / 10 = 12.8 entries a unit rather than 128 / 8 = 16.
    const Map zero(&ColourMapUtils::color_palette[0][0], 128, 2.0, 10.0, true);
    EXPECT_EQ(zero.minimum, 0.0);
    EXPECT_EQ(zero.offset, 0.0);
    EXPECT_DOUBLE_EQ(zero.scale, 12.8);
    const Map kept(&ColourMapUtils::color_palette[0][0], 128, 2.0, 10.0, false);
    EXPECT_EQ(kept.minimum, 2.0);
    // The offset is the minimum negated, added to a value before it is scaled, so that the minimum
    // lands on entry 0.
    EXPECT_EQ(kept.offset, -2.0);
    const Map below(&ColourMapUtils::color_palette[0][0], 128, -2.0, 10.0, true);
    EXPECT_EQ(below.minimum, -2.0) << "a negative minimum stays";

    ColourMapBands continuous(false, 8);
    const Map empty = ColourMapUtils::GetDefaultColorMap(5.0f, 5.0f);
    // With no span there is nothing to divide by, so even values above the maximum take entry 0,
    // where a sound range would give 127.
    for (double v : {5.0, 6.0, 1e9})
        EXPECT_EQ(EntryOf(empty.GetRGB(v)), 0) << v;
}

// A stored result of infinity reaches the map as its value and as an end of its range
// (a double range narrowed to float goes the same way): a range that is not finite draws
// every value in entry 0, banded or not, and values that are not finite in a sound range
// take the ends; the legend of such a range is drawn all the same.
TEST(ColourMapUtilsTest, RangesAndValuesThatAreNotFiniteDrawInOneColour)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const float finf = std::numeric_limits<float>::infinity();
    const std::vector<double> values = {-inf, -1e300, -1.0, 0.0, 1.0, 1e300, inf, nan};
    struct Range {
        Map map;
        const char* what;
    };
    // In the fifth range both ends are finite, but their difference of 2e308 exceeds the largest
    // double, about 1.8e308, so checking the ends alone would not catch it.
    const Range ranges[] = {
        {ColourMapUtils::GetDefaultColorMap(0.0f, finf), "0 .. inf"},
        {ColourMapUtils::GetDefaultColorMap(-finf, 5.0f), "-inf .. 5"},
        {ColourMapUtils::GetDefaultColorMap(-finf, finf), "-inf .. inf"},
        {ColourMapUtils::GetDefaultColorMap(static_cast<float>(-1e300), static_cast<float>(1e300)), "narrowed"},
        {Map(&ColourMapUtils::color_palette[0][0], 128, -1e308, 1e308, false), "span beyond the doubles"},
        {Map(&ColourMapUtils::color_palette[0][0], 128, 0.0, nan, true), "0 .. NaN"},
        {Map(&ColourMapUtils::color_palette[0][0], 128, -1.0, nan, false), "-1 .. NaN"},
        {Map(&ColourMapUtils::color_palette[0][0], 128, nan, 1.0, false), "NaN .. 1"},
    };
    // The settings object lives inside the loop, so each pass has its own mode in force for every
    // range and value.
    for (const bool banded : {false, true}) {
        ColourMapBands bands(banded, 8);
        for (const Range& r : ranges)
            for (double v : values) {
                EXPECT_EQ(EntryOf(r.map.GetRGB(v)), 0) << r.what << ", value " << v << (banded ? ", banded" : "");
                EXPECT_EQ(EntryOf(r.map.GetRGBInRange(v)), 0) << r.what << ", value " << v;
            }
    }

    ColourMapBands continuous(false, 8);
    const Map sound = ColourMapUtils::GetDefaultColorMap(-5.0f, 5.0f);
    EXPECT_EQ(EntryOf(sound.GetRGB(inf)), 127);
    EXPECT_EQ(EntryOf(sound.GetRGB(-inf)), 0);
    EXPECT_EQ(EntryOf(sound.GetRGB(nan)), 0);
    float rgb[3];
    // The value equals the maximum, as in the palette test where that gave the last entry, but the
    // infinite range takes precedence and gives entry 0.
    ColourMapUtils::GetRGB(finf, 0.0f, finf, rgb);
    EXPECT_EQ(std::vector<float>({rgb[0], rgb[1], rgb[2]}), std::vector<float>({0, 0, 131}));

    Canvas canvas;
    CDC dc(&canvas);
    for (const Range& r : ranges) {
        // Without the reset the counts below would add up over all the ranges drawn so far.
        canvas.Reset();
        r.map.Draw(&dc, 0, 0, Point2d());
        EXPECT_EQ(canvas.OfKind(Canvas::Kind::FillRectangle).size(), 128u) << r.what;
        // A NaN end leaves the zero no row: its "0.0" takes the lowest the legend
        // allows, a bar's length above the bar and out of sight.
        if (!std::isnan(r.map.offset * r.map.scale) || r.map.minimum == 0.0)
            continue;
        const auto texts = canvas.OfKind(Canvas::Kind::Text);
        ASSERT_EQ(texts.size(), 3u) << r.what;
        EXPECT_EQ(texts[2].text, "0.0") << r.what;
        // Entries are 2 pixels high and labels stand 10 above their row; the zero's row is held to
        // -128, which gives -256 - 10 = -266.
        EXPECT_DOUBLE_EQ(texts[2].points[0].y, 2 * -128 - 10.0) << r.what;
    }
}

TEST(ColourMapUtilsTest, LegendsWriteTheRangeAndTheZeroRow)
{
    ColourMapBands continuous(false, 8);
    Canvas canvas;
    CDC dc(&canvas);
    ColourMapUtils::GetDefaultColorMap(-5.0f, 5.0f).Draw(&dc, 10, 20, Point2d(99, 99));
    EXPECT_EQ(canvas.OfKind(Canvas::Kind::FillRectangle).size(), 128u);
    auto texts = canvas.OfKind(Canvas::Kind::Text);
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "-5");
    EXPECT_EQ(texts[1].text, "5");
    EXPECT_EQ(texts[2].text, "0.0");
    // Zero lies 5 above the minimum at 12.8 entries a unit, so at entry 64, which is 128 pixels
    // down, less the label's lift of 10.
    EXPECT_DOUBLE_EQ(texts[2].points[0].y - texts[0].points[0].y, 2 * 64 - 10.0) << "beside entry 64";

    canvas.Reset();
    ColourMapUtils::GetDefaultColorMap(0.0f, 5.0f).Draw(&dc, 10, 20, Point2d());
    EXPECT_EQ(canvas.OfKind(Canvas::Kind::Text).size(), 2u) << "no 0.0 for a map from 0";

    // This takes over from the continuous setting above, which is still in scope.
    ColourMapBands banded(true, 8);
    canvas.Reset();
    ColourMapUtils::GetDefaultColorMap(0.0f, 8.0f).Draw(&dc, 0, 0, Point2d());
    const auto bands = canvas.OfKind(Canvas::Kind::FillRectangle);
    ASSERT_EQ(bands.size(), 8u);
    // One band covers 16 entries of 2 pixels each.
    EXPECT_DOUBLE_EQ(bands[1].rect.y - bands[0].rect.y, 32.0);
    texts = canvas.OfKind(Canvas::Kind::Text);
    // A banded legend labels each band and not the two ends of the range.
    ASSERT_EQ(texts.size(), 8u);
    // The first band's middle is entry 8, so its label reads 8 / 128 * 8 = 0.5.
    EXPECT_EQ(texts[0].text, "0.5") << "entry 8 of 128 over 0 .. 8";
}

TEST(ColourMapUtilsTest, EdgesAreFourConnectedAndCellsFillBetweenThem)
{
    Map map = ColourMapUtils::GetDefaultColorMap(0.0f, 1.0f);
    // A 6 x 3 cell: the edge a-d runs corner to corner.
    ColourMapUtils::cell c(Point3d(0, 0, 0), Point3d(5, 0, 0), Point3d(0, 2, 1), Point3d(5, 2, 1), map);
    // Both end pixels count: x from 0 to 5 is 6 wide, y from 0 to 2 is 3 high.
    ASSERT_EQ(c.GetMaskWidth(), 6);
    ASSERT_EQ(c.GetMaskHeight(), 3);
    c.doLineRaster(Point2i(0, 0), Point2i(5, 2));
    int marks = 0;
    for (int y = 0; y < 3; ++y) {
        int inRow = 0;
        for (int x = 0; x < 6; ++x)
            inRow += c.IsMarked(x, y);
        EXPECT_GT(inRow, 0) << "row " << y;
        marks += inRow;
    }
    EXPECT_EQ(marks, 8) << "six steps along x, two across, and the start";
    // Marks the edges and what lies between them, on top of the line already drawn, so the mask
    // ends up full.
    EXPECT_FALSE(c.iter_start());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_TRUE(c.IsMarked(x, y)) << x << "," << y;
    EXPECT_DOUBLE_EQ(c.iterp_val(0, 0), 0.0);
    // The third coordinate is the value: 0 at both corners of row 0 and 1 at both of row 2, so the
    // middle row gives 0.5 at any x.
    EXPECT_DOUBLE_EQ(c.iterp_val(3, 1), 0.5);
    EXPECT_DOUBLE_EQ(c.iterp_val(5, 2), 1.0);

    // A cell whose corners share one x paints only its edge column.
    ColourMapUtils::cell thin(Point3d(2, 0, 0), Point3d(2, 0, 0), Point3d(2, 3, 0), Point3d(2, 3, 0), map);
    EXPECT_EQ(thin.GetMaskWidth(), 1);
    // White everywhere, so a pixel counts as painted when its first byte changes. The cell's
    // values of 0 take entry 0, whose red and blue, 0 and 131, both differ from 255, so the order
    // of the channels does not matter.
    std::vector<unsigned char> image(100 * 10 * 4, 255);
    EXPECT_EQ(thin.fill(image.data(), 100, 10, 4), 0);
    int painted = 0;
    for (size_t p = 0; p < 1000; ++p)
        painted += image[4 * p] != 255;
    // One column over rows 0 to 3.
    EXPECT_EQ(painted, 4);
    EXPECT_NE(image[4 * 52], 255) << "50 pixels right of the grid place (x 2, row 0)";

    // No edge is drawn in this 10 x 10 mask, so nothing stops the fill before the borders, and two
    // opposite corners stand for the rest.
    ColourMapUtils::cell open(Point3d(0, 0, 0), Point3d(9, 0, 0), Point3d(0, 9, 0), Point3d(9, 9, 0), map);
    open.flood_fill(4, 4);
    EXPECT_TRUE(open.IsMarked(0, 0) && open.IsMarked(9, 9)) << "the whole unmarked region";
}

// A 2 x 2 grid over the unit square: one cell, values rising along x.
struct ColourMapSquare {
    // Nodes run along x first and then along z, and the values follow the same order. The plan
    // uses x and z; y stays 0.
    Point3d grid[4] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    double values[4] = {0.0, 1.0, 0.0, 1.0};
};

// Keeps each message instead of showing it, and answers OK so the caller carries on. Text and
// caption are joined by a bar, so one comparison checks both.
class CountingSink : public platform::MessageSink {
public:
    int Show(const platform::MessageBoxRequest& r) override
    {
        texts.push_back(r.text.GetString() + std::string("|") + r.caption.GetString());
        return IDOK;
    }
    std::vector<std::string> texts;
};

TEST(ColourMapUtilsTest, DoubleRasterNeedsRoomAndReportsPixelsOutsideOnce)
{
    ColourMapBands continuous(false, 8);
    ColourMapSquare square;
    unsigned char* image = nullptr;
    // The 7s are markers: they show afterwards whether the call wrote to the offset.
    Point3d offset(7, 7, 7);
    double scale = 0;
    // Pixels are drawn 50 to the right of their grid place, so a picture 50 wide has no column
    // left for the map.
    int w = 50, h = 200;
    ColourMapUtils::DrawColourMap(&image, w, h, offset, scale, square.grid, square.values, 2, 2, 0.0, 1.0);
    EXPECT_EQ(image, nullptr);
    EXPECT_DOUBLE_EQ(scale, 49.0) << "set before the size is refused";
    EXPECT_EQ(offset.y, 7.0) << "not written";

    auto sink = std::make_shared<CountingSink>();
    auto previous = platform::SetMessageSink(sink);
    w = h = 200;
    ColourMapUtils::DrawColourMap(&image, w, h, offset, scale, square.grid, square.values, 2, 2, 0.0, 1.0);
    // The former sink goes back before any assertion, since a failing ASSERT leaves the test at
    // once and would keep this one installed.
    platform::SetMessageSink(previous);
    ASSERT_NE(image, nullptr);
    // The call allocates the picture with new[] and the caller must free it; the owner is made
    // only after the null check.
    const std::unique_ptr<unsigned char[]> own(image);
    // The shorter side less one pixel, over a grid extent of 1: 199 / 1.
    EXPECT_DOUBLE_EQ(scale, 199.0);
    // The map spans x 0 to 199 before the shift of 50, so its last 50 columns fall past the right
    // edge; many pixels are dropped but only one message comes.
    ASSERT_EQ(sink->texts.size(), 1u) << "one report, not one per pixel";
    EXPECT_EQ(sink->texts[0], "ERROR!|fill out of range");
    // Row 0, pixel 50 holds the lowest value (dark blue, red and blue exchanged back).
    EXPECT_EQ(std::vector<int>({image[4 * 50], image[4 * 50 + 1], image[4 * 50 + 2], image[4 * 50 + 3]}),
              std::vector<int>({0, 0, 131, 255}));
    // Pixel 0 lies left of the shifted map and keeps the white background.
    EXPECT_EQ(std::vector<int>({image[0], image[1], image[2], image[3]}), std::vector<int>({255, 255, 255, 255}));

    Point3d left[4] = {{-3, 0, 0}, {1, 0, 0}, {-3, 0, 1}, {1, 0, 1}};
    unsigned char* second = nullptr;
    w = h = 200;
    sink->texts.clear();
    platform::SetMessageSink(sink);
    ColourMapUtils::DrawColourMap(&second, w, h, offset, scale, left, square.values, 2, 2, 0.0, 1.0);
    platform::SetMessageSink(previous);
    const std::unique_ptr<unsigned char[]> ownSecond(second);
    // The offset is what moves the lowest x, -3, to 0; z already starts there.
    EXPECT_EQ(offset.x, 3.0);
    EXPECT_EQ(offset.z, 0.0);
}

TEST(ColourMapUtilsTest, IntegerRasterTakesItsRangeFromTheInnerRowsAndClipsSilently)
{
    ColourMapBands banded(true, 8);
    // Three rows of two; the first and last rows' values do not raise the top.
    const Point3i grid[6] = {{0, 0, 0}, {1000, 0, 0}, {0, 0, 500}, {1000, 0, 500}, {0, 0, 1000}, {1000, 0, 1000}};
    // Only the middle row, 0 and 10, sets the range; with the first row's 50 counted, the top
    // would be 50 and the colours below would differ.
    double values[6] = {50.0, 50.0, 0.0, 10.0, 0.0, 0.0};
    unsigned char* image = nullptr;
    Point3d offset;
    double scale = 0;
    int w = 200, h = 200;
    auto sink = std::make_shared<CountingSink>();
    auto previous = platform::SetMessageSink(sink);
    UiUtils::DrawColourMap(&image, w, h, offset, scale, grid, values, 2, 3);
    platform::SetMessageSink(previous);
    ASSERT_NE(image, nullptr);
    const std::unique_ptr<unsigned char[]> own(image);
    // 200 pixels over an extent of 1000, where the double raster would use 199.
    EXPECT_DOUBLE_EQ(scale, 0.2) << "no pixel taken off";
    // The shift pushes columns past the right edge here too, but this raster drops them without a
    // message.
    EXPECT_TRUE(sink->texts.empty());
    // Pixel (50, 0) lies at node (0, 0), whose 50 lies above the range [0, 10]:
    // entry 0, not the top entry; banded mode is not consulted.
    EXPECT_EQ(std::vector<int>({image[4 * 50], image[4 * 50 + 1], image[4 * 50 + 2]}),
              std::vector<int>({0, 0, 131}));
    // Halfway along node row 1 (pixel row 100, x 100 shifted to 150) the value 5 takes
    // entry 64 of the continuous scale, not the banded 72.
    const int mid = 4 * (w * 100 + 150);
    // Entry 64 lies 16 past entry 48 at 8 a step: red 3 + 128 = 131, green still full, blue 251 -
    // 128 = 123.
    EXPECT_EQ(std::vector<int>({image[mid], image[mid + 1], image[mid + 2]}), std::vector<int>({131, 255, 123}));

    // All values equal leave a range without span. The picture is still allocated but stays white,
    // unlike a colour map's own lookup, which answers entry 0.
    for (double& v : values)
        v = 0.0;
    unsigned char* white = nullptr;
    UiUtils::DrawColourMap(&white, w, h, offset, scale, grid, values, 2, 3);
    ASSERT_NE(white, nullptr);
    const std::unique_ptr<unsigned char[]> ownWhite(white);
    EXPECT_TRUE(std::all_of(white, white + w * h * 4, [](unsigned char b) { return b == 255; }));

    // One row: the range would read the next row, which is not there.
    unsigned char* oneRow = nullptr;
    UiUtils::DrawColourMap(&oneRow, w, h, offset, scale, grid, values, 2, 1);
    ASSERT_NE(oneRow, nullptr);
    const std::unique_ptr<unsigned char[]> ownOneRow(oneRow);
    EXPECT_TRUE(std::all_of(oneRow, oneRow + w * h * 4, [](unsigned char b) { return b == 255; }));
}

TEST(ColourMapUtilsTest, AThousandPixelSquareMapOfAHundredByAHundredGrid)
{
    ColourMapBands continuous(false, 8);
    constexpr int n = 100;
    std::vector<Point3d> grid;
    std::vector<double> values;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            // Node (i, j) must be pushed as number j * n + i, x running fastest, with its value at
            // the same index.
            grid.emplace_back(i * 0.1, 0.0, j * 0.1);
            // A sine times a cosine stays within -1 .. 1, the range passed below, so no node falls
            // outside the scale.
            values.push_back(std::sin(i * 0.07) * std::cos(j * 0.05));
        }
    unsigned char* image = nullptr;
    Point3d offset;
    double scale = 0;
    int w = 1024, h = 1024;
    ColourMapUtils::DrawColourMap(&image, w, h, offset, scale, grid.data(), values.data(), n, n, -1.0, 1.0);
    ASSERT_NE(image, nullptr);
    const std::unique_ptr<unsigned char[]> own(image);
    platform::RgbaImage picture(w, h);
    // The length comes from the picture, so the raster must hold as many bytes: four for each of
    // 1024 x 1024 pixels.
    std::memcpy(picture.pixels.data(), image, picture.pixels.size());
    EXPECT_EQ(picture.pixels.size(), 4u * 1024 * 1024);
    EXPECT_TRUE(testsupport::MatchesGoldenImage(picture, "render/colour-map-1024.png"));
}

} // namespace colourmaptest
