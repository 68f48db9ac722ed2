// The debug log's record forms.
#include "analysis/aero/detail/DebugDump.h"

#include "platform/NumericLocale.h"

namespace aerodump {

namespace {

// Point3d::dump's short form: "(%0.4f, %0.4f, %0.4f) ".
void Short(FILE* f, const Point3d& p) { std::fprintf(f, "(%0.4f, %0.4f, %0.4f) ", p.x, p.y, p.z); }

// Point3d::dump's list form: "(%0.7f, %0.7f, %0.7f)\n" per point.
void List(FILE* f, std::span<const Point3d> points)
{
    for (const Point3d& p : points)
        std::fprintf(f, "(%0.7f, %0.7f, %0.7f)\n", p.x, p.y, p.z);
}

} // namespace

// The points are read row by row, so v must hold at least rows * cols of them: with cols = 3, row
// 1, column 2 is v[5]. With no rows, just the title is written.
void Matrix(FILE* f, const char* title, int rows, int cols, std::span<const Point3d> v)
{
    platform::CLocaleScope cLocale;
    // The title is itself the format string, so it needs two int conversions, rows first, and any
    // literal percent sign doubled.
    std::fprintf(f, title, rows, cols);
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j)
            Short(f, v[static_cast<size_t>(i) * static_cast<size_t>(cols) + static_cast<size_t>(j)]);
        std::fputs("\n", f);
    }
    std::fflush(f);
}

// Only an integer is formatted here, so no decimal point depends on the locale.
void Iteration(FILE* f, int pass)
{
    std::fprintf(f, "\n******ITERATION %d**************\n", pass);
    std::fputs("********************************\n", f);
}

void Gamma(FILE* f, std::span<const double> gamma)
{
    platform::CLocaleScope cLocale;
    std::fputs("Gammai: \n", f);
    // Four decimals are kept, so a strength of 0.00004 reads as 0.0000.
    for (double g : gamma)
        std::fprintf(f, "%0.4f\n", g);
    std::fflush(f);
}

void Displacement(FILE* f, std::span<const Point3d> d)
{
    platform::CLocaleScope cLocale;
    // The cast matches %d, which takes an int, not a size_t.
    std::fprintf(f, "displacement (%d)\n", static_cast<int>(d.size()));
    List(f, d);
    std::fflush(f);
}

void Cell(FILE* f, const Point3d (&verts)[4], double area, const Point3d& cpoint, const Point3d& norm,
          const Point3d (&edges)[4], const Point3d (&unitEdges)[4], bool trailing)
{
    platform::CLocaleScope cLocale;
    std::fputs("Verts: ", f);
    // The list form ends each point with a line break, so the label shares its line with the first
    // corner only.
    List(f, verts);
    std::fprintf(f, "\nArea: %f  CPoint: ", area);
    Short(f, cpoint);
    std::fputs("\n Norm: ", f);
    Short(f, norm);
    std::fputs("\nVersus l :", f);
    List(f, edges);
    std::fputs("\nVersus b :", f);
    List(f, unitEdges);
    std::fprintf(f, "Trailing %d\n", trailing ? 1 : 0);
    std::fputs("\n\n", f);
}

void Segment(FILE* f, const Point3d& start, const Point3d& end, const Point3d& cpoint, bool trailing)
{
    platform::CLocaleScope cLocale;
    std::fputs("Start: ", f);
    // The short form adds no line break, which keeps start and end on one line.
    Short(f, start);
    std::fputs("  End: ", f);
    Short(f, end);
    std::fputs("\n CPoint: ", f);
    Short(f, cpoint);
    std::fprintf(f, "\nTrailing %d\n", trailing ? 1 : 0);
    std::fputs("\n\n", f);
}

} // namespace aerodump
