// Colour maps of analysis results: the 128-entry result palette, a value-range lookup
// over it (continuous or cut into bands), its colour-bar legend, and a rasteriser that
// paints a scalar field given on a grid of nodes into an RGBA picture cell by cell,
// interpolating inside each cell. The picture serves as a texture laid over the grid.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/colourRef.h"

#include <array>
#include <memory>

class CDC;

class ColourMapUtils {
public:
    static constexpr int max_colour = 128;
    // Dark blue (0, 0, 131) through blue, cyan, green, yellow and red to dark red
    // (131, 0, 0), three bytes an entry.
    static const unsigned char color_palette[max_colour][3];

    // Looks values up in a table of byte triples it does not own.
    class color_map {
    public:
        // With fromZero a minimum of 0 or more becomes 0.
        color_map(const unsigned char* table, int count, double minimum, double maximum, bool fromZero);

        // The entry's three bytes: entry 0 below the minimum, for a value that does
        // not compare, and for every value of an empty range or of one with an end
        // that is not finite; otherwise, in the settings' banded mode, the middle entry
        // of the value's band.
        const unsigned char* GetRGB(double value) const;
        // The same without bands, and entry 0 above the maximum too.
        const unsigned char* GetRGBInRange(double value) const;
        // The colour bar 30 pixels wide, two a row per entry, minimum at the top, with
        // the range's ends (and 0 inside it) written beside it; the banded bar in the
        // settings' banded mode. The point does not change the drawing.
        void Draw(CDC* dc, int x, int y, Point2d unused) const;
        void DrawDiscrete(CDC* dc, int x, int y, Point2d unused) const;

        const unsigned char* table;
        int count;
        double minimum;
        double maximum;
        double offset;
        double scale;

    private:
        bool Scaled() const;
        int ContinuousIndex(double value) const;
        const unsigned char* Entry(int index) const { return table + 3 * index; }
    };

    // One quadrilateral of the grid being painted: corners a (i, j), b (i + 1, j),
    // c (i, j + 1) and d (i + 1, j + 1) with pixel x and y and the value as z.
    class cell {
    public:
        cell(Point3d a, Point3d b, Point3d c, Point3d d, color_map& map);
        ~cell();
        cell(const cell&) = delete;
        cell& operator=(const cell&) = delete;

        // Marks the edge 4-connected, so that every mask row between its ends holds a
        // mark; points outside the mask are passed over.
        void doLineRaster(Point2i from, Point2i to);
        // Marks the four edges and fills each row between its first run of marks and
        // the next mark; false.
        bool iter_start();
        // The value at a mask position, bilinear between the edges a-b and c-d.
        double iterp_val(int x, int y) const;
        // Paints the marked mask cells, each 50 pixels right of its grid place, blue,
        // green and red; a pixel that would fall outside the picture is not written.
        // Returns the number of pixels passed over so.
        int fill(unsigned char* image, int imageWidth, int imageHeight, int bytesPerPixel);
        // The same painting for the integer-grid raster: range-only colours, and a
        // pixel beyond the picture's width or height passed over silently.
        void fillClipped(unsigned char* image, int imageWidth, int imageHeight, int bytesPerPixel);
        // Marks the unmarked region connected to (x, y).
        void flood_fill(int x, int y);
        bool next(Point3d* point);

        int GetMaskWidth() const { return m_maskWidth; }
        int GetMaskHeight() const { return m_maskHeight; }
        bool IsMarked(int x, int y) const { return Inside(x, y) && m_mask[Index(x, y)] != 0; }
        Point2i GetOrigin() const { return Point2i(m_originX, m_originY); }

    private:
        bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < m_maskWidth && y < m_maskHeight; }
        size_t Index(int x, int y) const { return static_cast<size_t>(y) * m_maskWidth + x; }
        void Mark(int x, int y);
        int Paint(unsigned char* image, int imageWidth, int imageHeight, int bytesPerPixel, bool clipped);

        color_map* m_map;
        Point3d m_a, m_b, m_c, m_d;
        double m_minX, m_minY;
        int m_originX, m_originY;
        Point2i m_A, m_B, m_C, m_D;
        int m_maskWidth, m_maskHeight;
        std::unique_ptr<unsigned char[]> m_mask;
        bool m_iterating = false;
        int m_currentX = 0;
        int m_currentY = 0;
        double m_currentValue = 0.0;
    };

    static int GetMaxColour() { return max_colour; }
    // Entry i as a colour; opaque black outside the palette.
    static colourRef GetPaletteCol(int i);
    static color_map GetDefaultColorMap(float minimum, float maximum);
    // The entry's components 0 to 255 as floats.
    static void GetRGB(float value, float minimum, float maximum, float* rgb);

    // Paints the values of a grid of nu x nv nodes (node (i, j) at j nu + i), seen from
    // the side (x, z), into a new width x height RGBA picture (the caller's, delete[])
    // scaled to fit; offset and scale give the mapping. No picture below 51 x 101
    // pixels. Pixels that would fall outside it, and cells with a corner off it (left
    // out), are reported once.
    static void DrawColourMap(unsigned char** image, int& width, int& height, Point3d& offset, double& scale,
                              const Point3d* grid, double* values, int nu, int nv, double minimum, double maximum);
};
