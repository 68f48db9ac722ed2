// The result palette, its lookups and legends, and the grid rasteriser.
#include "render/ColourMapUtils.h"

#include "platform/Dc.h"
#include "platform/MessageSink.h"
#include "render/detail/ColourMapRaster.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Builds the palette from straight ramps of 8 a step, worked out at compile time. Neighbouring
// ramps meet without a jump: entry 15 is (0, 0, 251) and 16 is (0, 3, 255), entry 47 is (0, 251,
// 255) and 48 is (3, 255, 251), entry 111 is (255, 3, 0) and 112 is (251, 0, 0).
constexpr unsigned char PaletteComponent(int i, int component)
{
    int rgb[3] = {0, 0, 0};
    if (i < 16) {
        rgb[2] = 131 + 8 * i;
    } else if (i < 48) {
        rgb[1] = 3 + 8 * (i - 16);
        rgb[2] = 255;
    } else if (i < 80) {
        rgb[0] = 3 + 8 * (i - 48);
        rgb[1] = 255;
        rgb[2] = 251 - 8 * (i - 48);
    } else if (i < 112) {
        rgb[0] = 255;
        rgb[1] = 251 - 8 * (i - 80);
    } else {
        rgb[0] = 251 - 8 * (i - 112);
    }
    return static_cast<unsigned char>(rgb[component]);
}

constexpr int kLegendBarWidth = 30;
constexpr int kLegendTextX = 40;
// Added to the column of each painted pixel: a cell whose origin is column 0 starts at picture
// column 50.
constexpr int kImageShift = 50;

// The settings' band count kept to 1 .. count, so that every band holds an entry.
int BandCount(int count)
{
    // The inner max keeps the upper bound from dropping below 1, since std::clamp is undefined
    // when its bounds are reversed. The result is at least 1, so callers may divide by it.
    return std::clamp(GetGlobalSettings()->GetColourMapDiscreteChunks(), 1, std::max(count, 1));
}

// A row worked out in doubles, kept within low .. high before it becomes an int: a
// value beyond the int's range, or NaN (which takes low), has no defined conversion.
int ClampedRow(double row, int low, int high)
{
    // Written as a negated comparison because NaN fails every ordering test and so ends up here.
    if (!(row > low))
        return low;
    return row >= high ? high : static_cast<int>(row);
}

COLORREF EntryColour(const unsigned char* rgb) { return RGB(rgb[0], rgb[1], rgb[2]); }

void Text(CDC* dc, int x, int y, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.4g", value);
    dc->TextOut(x, y, text, static_cast<int>(std::strlen(text)));
}

} // namespace

// These macros spell out the table's rows, as an array initialiser cannot loop: sixteen groups of
// eight make the 128 entries. A changed max_colour needs the groups changed too, since missing
// rows would be filled with zeros without an error.
#define QUORR_PALETTE_ROW(i) {PaletteComponent(i, 0), PaletteComponent(i, 1), PaletteComponent(i, 2)}
#define QUORR_PALETTE_ROWS8(i)                                                                                         \
    QUORR_PALETTE_ROW(i), QUORR_PALETTE_ROW(i + 1), QUORR_PALETTE_ROW(i + 2), QUORR_PALETTE_ROW(i + 3),              \
        QUORR_PALETTE_ROW(i + 4), QUORR_PALETTE_ROW(i + 5), QUORR_PALETTE_ROW(i + 6), QUORR_PALETTE_ROW(i + 7)

// constinit makes the compiler refuse a table that would be filled at run time, so static objects
// in other source files can read it during their own start-up.
constinit const unsigned char ColourMapUtils::color_palette[ColourMapUtils::max_colour][3] = {
    QUORR_PALETTE_ROWS8(0),  QUORR_PALETTE_ROWS8(8),  QUORR_PALETTE_ROWS8(16),  QUORR_PALETTE_ROWS8(24),
    QUORR_PALETTE_ROWS8(32), QUORR_PALETTE_ROWS8(40), QUORR_PALETTE_ROWS8(48),  QUORR_PALETTE_ROWS8(56),
    QUORR_PALETTE_ROWS8(64), QUORR_PALETTE_ROWS8(72), QUORR_PALETTE_ROWS8(80),  QUORR_PALETTE_ROWS8(88),
    QUORR_PALETTE_ROWS8(96), QUORR_PALETTE_ROWS8(104), QUORR_PALETTE_ROWS8(112), QUORR_PALETTE_ROWS8(120)};

#undef QUORR_PALETTE_ROWS8
#undef QUORR_PALETTE_ROW

// ---- color_map ----------------------------------------------------------------------

ColourMapUtils::color_map::color_map(const unsigned char* t, int n, double low, double high, bool fromZero)
    : table(t), count(n), minimum(low), maximum(high)
{
    // Only a range that starts at 0 or above is stretched down to 0; one with a negative minimum
    // already starts below it and keeps its ends.
    if (fromZero && minimum >= 0.0) {
        minimum = 0.0;
        offset = 0.0;
    } else {
        offset = -minimum;
    }
    // Entries per unit of value: 128 entries over 0 to 64 give 2. Equal ends divide by zero and
    // leave infinity or NaN here, which Scaled turns away before a lookup uses it.
    scale = count / (maximum - minimum);
}

// An empty or reversed range has no scale to speak of, and a range with an end that is
// not finite (a stored result of infinity, or a double range narrowed to float) or too
// wide for a double has none either: such a map draws everything in entry 0, banded or
// not.
bool ColourMapUtils::color_map::Scaled() const
{
    // Two finite ends can lie so far apart that their difference is infinite; scale is then 0 and
    // the test against 0 catches it. A tiny range can do the reverse and make scale infinite. NaN
    // at either end fails the first comparison.
    return maximum > minimum && std::isfinite(minimum) && std::isfinite(maximum) && std::isfinite(scale) &&
           scale > 0.0 && count >= 1;
}

int ColourMapUtils::color_map::ContinuousIndex(double value) const
{
    // The negated comparison sends NaN to entry 0 along with values below the minimum.
    if (!Scaled() || !(value >= minimum))
        return 0;
    // Rounds to the nearest entry, so the first covers half a step and the last one and a half.
    // Over 0 to 128 with 128 entries, 0.4 gives entry 0, 0.5 gives 1, and 128 would give 128 and
    // is held at 127. Values above the maximum take the last entry as well.
    return ClampedRow(std::floor((value + offset) * scale + 0.5), 0, count - 1);
}

const unsigned char* ColourMapUtils::color_map::GetRGB(double value) const
{
    int index = ContinuousIndex(value);
    // The range tests are repeated so that a value below the minimum, NaN or an unusable range
    // keeps entry 0 instead of moving to the middle of the first band.
    if (Scaled() && value >= minimum && GetGlobalSettings()->GetUseDiscreteColourMap()) {
        const int step = count / BandCount(count);
        // Goes back to the band's first entry, then on to its middle. With 10 bands step is 12,
        // and index 50 becomes 50 - 2 + 6 = 54. When the division leaves a remainder, the last
        // entries form a short band whose middle may lie past the table: with 14 bands step is 9,
        // and index 127 gives 130, held at 127.
        index = std::min(index - index % step + step / 2, count - 1);
    }
    return Entry(index);
}

const unsigned char* ColourMapUtils::color_map::GetRGBInRange(double value) const
{
    // ContinuousIndex would hold a value above the maximum at the last entry, so it is sorted out
    // first. NaN fails this comparison and gets its entry 0 from ContinuousIndex.
    return Entry(value > maximum ? 0 : ContinuousIndex(value));
}

void ColourMapUtils::color_map::Draw(CDC* dc, int x, int y, Point2d unused) const
{
    if (GetGlobalSettings()->GetUseDiscreteColourMap()) {
        DrawDiscrete(dc, x, y, unused);
        return;
    }
    for (int i = 0; i < count; ++i)
        dc->FillSolidRect(x, y + 2 * i, kLegendBarWidth, 2, EntryColour(Entry(i)));
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SetBkColor(RGB(255, 255, 255));
    Text(dc, x + kLegendTextX, y, minimum);
    // Raised by 20 pixels so that the text begins above the bar's foot rather than under it.
    Text(dc, x + kLegendTextX, y + 2 * count - 20, maximum);
    // With a minimum of 0 the label at the top already marks zero.
    if (minimum != 0.0) {
        // The row may lie off the bar (a range wholly above 0); one far off is kept a
        // bar's length away, where the text is out of sight all the same.
        const int zeroRow = ClampedRow(std::floor(offset * scale + 0.5), -count, 2 * count);
        // Raised by 10 pixels to bring the text level with its row. For a range of -32 to 96 and
        // 128 entries scale is 1, zero falls on row 32 and the text's top is at y + 54.
        dc->TextOut(x + kLegendTextX, y + 2 * zeroRow - 10, "0.0", 3);
    }
}

void ColourMapUtils::color_map::DrawDiscrete(CDC* dc, int x, int y, Point2d) const
{
    // BandCount would turn a setting below 1 into a single band; leaving first means that nothing
    // is drawn instead.
    if (GetGlobalSettings()->GetColourMapDiscreteChunks() < 1 || count < 1)
        return;
    const int bands = BandCount(count);
    const int step = count / bands;
    // Pixels a band at two an entry, while step counts entries. With 128 entries and 10 bands a
    // band is 25 pixels high, and k runs 6, 18 and on to 114.
    const int bandHeight = 2 * count / bands;
    int k = step / 2;
    for (int band = 0; band < bands; ++band) {
        if (k < count)
            dc->FillSolidRect(x, y, kLegendBarWidth, bandHeight, EntryColour(Entry(k)));
        dc->SetBkColor(RGB(255, 255, 255));
        // The label gives the value at the band's middle entry, not at its edges: over a range of
        // 0 to 128 the first of 10 bands is labelled 6.
        Text(dc, x + kLegendTextX, y + bandHeight / 2 - 10,
             static_cast<double>(k) / count * (maximum - minimum) + minimum);
        y += bandHeight;
        k += step;
    }
}

// ---- cell ---------------------------------------------------------------------------

namespace {

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3. The value must fit an int.
int RoundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

} // namespace

// Sets up a mask in the cell's own pixels. The origin comes from the left corners a and c and the
// upper corners a and b, so the grid is expected to run right with i and down with j. Corners are
// rounded relative to the unrounded minimum: with a.x 10.4 and b.x 20.6 the origin is 10 and B
// lies at 10. The map is kept by pointer and must outlive the cell.
ColourMapUtils::cell::cell(Point3d a, Point3d b, Point3d c, Point3d d, color_map& map)
    : m_map(&map), m_a(a), m_b(b), m_c(c), m_d(d), m_minX(std::min(a.x, c.x)), m_minY(std::min(a.y, b.y)),
      m_originX(RoundHalfUp(m_minX)), m_originY(RoundHalfUp(m_minY))
{
    auto relative = [this](const Point3d& p) {
        return Point2i(RoundHalfUp(p.x - m_minX), RoundHalfUp(p.y - m_minY));
    };
    m_A = relative(a);
    m_B = relative(b);
    m_C = relative(c);
    m_D = relative(d);
    // A corner left of or above the cell's origin would make the mask's size
    // negative: its size is taken whole and such marks fall outside it.
    m_maskWidth = std::abs(std::max(m_B.x, m_D.x) + 1);
    // One more than the largest corner position, because the corners themselves are marked:
    // positions 0 to 10 need 11 rows.
    m_maskHeight = std::abs(std::max(m_C.y, m_D.y) + 1);
    // make_unique zeroes the array, so a new cell has no marks.
    m_mask = std::make_unique<unsigned char[]>(static_cast<size_t>(m_maskWidth) * m_maskHeight);
}

ColourMapUtils::cell::~cell() = default;

void ColourMapUtils::cell::Mark(int x, int y)
{
    if (Inside(x, y))
        m_mask[Index(x, y)] = 1;
}

// Bresenham's line, with an extra mark after the sideways step so that no two successive marks
// touch only at a corner. From (0, 0) to (4, 2) it marks (0, 0), (0, 1), (1, 1), (2, 1), (2, 2),
// (3, 2) and (4, 2). Equal ends give n = 0 and a single mark.
void ColourMapUtils::cell::doLineRaster(Point2i from, Point2i to)
{
    const int dx = std::abs(to.x - from.x), dy = std::abs(to.y - from.y);
    const int sx = (to.x > from.x) - (to.x < from.x), sy = (to.y > from.y) - (to.y < from.y);
    const bool xMajor = dx >= dy;
    const int n = std::max(dx, dy);
    const int twiceMinor = 2 * std::min(dx, dy);
    int error = twiceMinor - n;
    int x = from.x, y = from.y;
    Mark(x, y);
    for (int i = 0; i < n; ++i) {
        // Runs at most once a step, since twiceMinor is no more than 2 * n and one subtraction
        // brings error below 0.
        while (error >= 0) {
            if (xMajor)
                y += sy;
            else
                x += sx;
            Mark(x, y);
            error -= 2 * n;
        }
        if (xMajor)
            x += sx;
        else
            y += sy;
        Mark(x, y);
        error += twiceMinor;
    }
}

bool ColourMapUtils::cell::iter_start()
{
    m_iterating = true;
    m_currentX = 0;
    m_currentY = 0;
    m_currentValue = m_a.z;
    doLineRaster(m_A, m_B);
    doLineRaster(m_B, m_D);
    doLineRaster(m_A, m_C);
    doLineRaster(m_C, m_D);
    for (int row = 0; row < m_maskHeight; ++row) {
        m_currentY = row;
        int x = 0;
        while (x < m_maskWidth && !IsMarked(x, row))
            ++x;
        if (x == m_maskWidth)
            continue;
        // Passes the whole first run, as a flat edge may mark several positions side by side. In a
        // row with marks at 1 and 5, x stops at 2, next at 5, and 2 to 4 are filled.
        while (x < m_maskWidth && IsMarked(x, row))
            ++x;
        m_currentX = x;
        int next = x;
        while (next < m_maskWidth && !IsMarked(next, row))
            ++next;
        // A row with a single run, such as one at a corner or along a flat edge, has nothing to
        // close it; filling it would run on to the mask's right side.
        if (next < m_maskWidth)
            for (int j = x; j < next; ++j)
                Mark(j, row);
    }
    m_currentValue = iterp_val(m_currentX, m_currentY);
    return false;
}

// Interpolates along a-b and along c-d at the same x, then between the two by y. With values 0 and
// 10 above, 20 and 30 below and a 10 by 10 cell, (5, 5) gives 5 and 25, and so 15. The fractions
// are not limited to 0 to 1, so a position beyond a slanted edge extrapolates.
double ColourMapUtils::cell::iterp_val(int x, int y) const
{
    // An edge without width would divide by zero; it takes its left corner's value.
    const double t = m_B.x == m_A.x ? 0.0 : static_cast<double>(x - m_A.x) / (m_B.x - m_A.x);
    const double ea = m_a.z + (m_b.z - m_a.z) * t;
    if (m_C.y == m_A.y)
        return ea;
    const double s = m_D.x == m_C.x ? 0.0 : static_cast<double>(x - m_C.x) / (m_D.x - m_C.x);
    const double ec = m_c.z + (m_d.z - m_c.z) * s;
    return ea + (ec - ea) * (y - m_A.y) / (m_C.y - m_A.y);
}

int ColourMapUtils::cell::Paint(unsigned char* image, int imageWidth, int imageHeight, int bytesPerPixel,
                                bool clipped)
{
    iter_start();
    // Widened before multiplying, since the byte count of a large picture can exceed an int.
    const long long bytes = static_cast<long long>(imageWidth) * imageHeight * bytesPerPixel;
    int skipped = 0;
    for (int i = 0; i < m_maskHeight; ++i) {
        for (int j = 0; j < m_maskWidth; ++j) {
            if (m_mask[Index(j, i)] == 0)
                continue;
            if (clipped && !(m_minY + i < imageHeight && m_minX + j < imageWidth))
                continue;
            const double value = iterp_val(j, i);
            const unsigned char* rgb = clipped ? m_map->GetRGBInRange(value) : m_map->GetRGB(value);
            // The pixel's index by rows. With a picture 200 wide and an origin of (10, 3), the
            // first mask position gives 600 + 10 + 50 = 660, which is byte 2640 at four bytes a
            // pixel.
            const long long p = static_cast<long long>(imageWidth) * (m_originY + i) + m_originX + j + kImageShift;
            const long long q = p * bytesPerPixel;
            // The three writes below need the whole pixel inside the buffer and at least three
            // bytes in it.
            if (q < 0 || q + bytesPerPixel > bytes || bytesPerPixel < 3) {
                skipped += clipped ? 0 : 1;
                continue;
            }
            // Only three bytes are written; in a picture of four bytes a pixel the fourth keeps
            // the value it had.
            image[q] = rgb[2];
            image[q + 1] = rgb[1];
            image[q + 2] = rgb[0];
        }
    }
    return skipped;
}

int ColourMapUtils::cell::fill(unsigned char* image, int imageWidth, int imageHeight, int bytesPerPixel)
{
    return Paint(image, imageWidth, imageHeight, bytesPerPixel, false);
}

void ColourMapUtils::cell::fillClipped(unsigned char* image, int imageWidth, int imageHeight, int bytesPerPixel)
{
    Paint(image, imageWidth, imageHeight, bytesPerPixel, true);
}

void ColourMapUtils::cell::flood_fill(int x, int y)
{
    // An explicit stack in place of one call a cell: large regions do not overflow
    // the thread's stack.
    std::vector<Point2i> pending{Point2i(x, y)};
    while (!pending.empty()) {
        const Point2i p = pending.back();
        pending.pop_back();
        // Positions are tested when taken off the stack, not when put on, so one that was added by
        // several neighbours is marked once and then dropped. That also ends the loop, and a start
        // on a mark does nothing.
        if (p.x < 0 || !Inside(p.x, p.y) || IsMarked(p.x, p.y))
            continue;
        Mark(p.x, p.y);
        // Four neighbours and no diagonals: the fill cannot slip between two marks that touch at a
        // corner.
        pending.emplace_back(p.x, p.y - 1);
        pending.emplace_back(p.x - 1, p.y);
        pending.emplace_back(p.x, p.y + 1);
        pending.emplace_back(p.x + 1, p.y);
    }
}

bool ColourMapUtils::cell::next(Point3d*) { return true; }

// ---- statics ------------------------------------------------------------------------

colourRef ColourMapUtils::GetPaletteCol(int i)
{
    if (i < 0 || i >= max_colour)
        return colourRef(0.0f, 0.0f, 0.0f);
    return colourRef(color_palette[i][0] / 255.0f, color_palette[i][1] / 255.0f, color_palette[i][2] / 255.0f);
}

// The map refers to the static palette, so it stays valid however long the caller keeps it.
ColourMapUtils::color_map ColourMapUtils::GetDefaultColorMap(float minimum, float maximum)
{
    return color_map(&color_palette[0][0], max_colour, minimum, maximum, false);
}

// Needs room for three floats in rgb. Unlike GetPaletteCol it does not divide by 255.
void ColourMapUtils::GetRGB(float value, float minimum, float maximum, float* rgb)
{
    const unsigned char* entry = GetDefaultColorMap(minimum, maximum).GetRGB(value);
    for (int k = 0; k < 3; ++k)
        rgb[k] = entry[k];
}

void ColourMapUtils::DrawColourMap(unsigned char** image, int& width, int& height, Point3d& offset, double& scale,
                                   const Point3d* grid, double* values, int nu, int nv, double minimum,
                                   double maximum)
{
    // Leaves every output as it was.
    if (!grid || !values || nu < 1 || nv < 1)
        return;
    colourmapraster::Frame frame = colourmapraster::FitGrid(grid, nu, nv, width, height);
    // The mapping is handed over before the size test, so the caller gets it even when no picture
    // is made. offset.y is not touched.
    offset.x = frame.offsetX;
    offset.z = frame.offsetZ;
    scale = frame.scale - 1.0;
    // Leaves *image as it was, so a caller has to set it to null beforehand to tell that there is
    // no picture.
    if (width <= 50 || height <= 100 || !std::isfinite(scale))
        return;
    unsigned char* picture = colourmapraster::WhiteImage(width, height);
    *image = picture;
    // Built directly because GetDefaultColorMap would narrow the range to float.
    color_map map(&color_palette[0][0], max_colour, minimum, maximum, false);
    int skipped = 0;
    auto paint = [&](cell& c) { skipped += c.fill(picture, width, height, 4); };
    const int leftOut =
        colourmapraster::ForEachCell(grid, values, nu, nv, offset.x, offset.z, scale, width, height, map, paint);
    skipped += leftOut;
    // Has to follow the last cell: fill writes blue first, and this puts the finished picture into
    // RGBA order in one pass.
    colourmapraster::SwapRedBlue(picture, width, height);
    // One report for the whole picture rather than one box per pixel.
    if (skipped > 0)
        MessageBoxA(nullptr, "ERROR!", "fill out of range", MB_OK | MB_ICONERROR);
}
