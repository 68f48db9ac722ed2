// The ASCII panel file's panel block: a head, named edge blocks and the plot shapes,
// cut shapes, marks and bores that follow them.
#include "cutting/import/AsciiPanel2d.h"

#include <istream>
#include <limits>

namespace {

// Reads one panel from a text stream: a head, edge blocks whose names pick the edge they fill,
// then plot shapes, cut shapes and two groups of marks. Reading runs strictly forward, so each
// read depends on the one before it having stopped at the right place, and the order of calls is
// the file format. Errors stay in the stream's state, which the loops test as they go. Once the
// four edges hold points the load succeeds, and a stream that ends later only cuts the details
// short.
constexpr std::streamsize kAll = std::numeric_limits<std::streamsize>::max();

// ignore takes its delimiter as an int. The cast keeps a char above 127 from becoming negative,
// which would not match the character read.
void Line(std::istream& in, char delimiter) { in.ignore(kAll, static_cast<unsigned char>(delimiter)); }

int Integer(std::istream& in)
{
    // Stays 0 when nothing can be read, so a count that is missing makes its loop run no times.
    int v = 0;
    in >> v;
    return v;
}

double Number(std::istream& in)
{
    double v = 0.0;
    in >> v;
    return v;
}

// Millimetres.
Point2d Scaled(double x, double y) { return Point2d(100.0 * x, 100.0 * y); }

// Pairs of numbers nobody keeps; stops with the stream.
void SkipPairs(std::istream& in, int count)
{
    for (int i = 0; i < count && in; ++i) {
        Number(in);
        Number(in);
    }
}

} // namespace

bool AsciiPanel2d::LoadFromAsciiFile(std::istream& in, CString, char delimiter)
{
    Line(in, delimiter);
    if (in.fail())
        return false;
    Integer(in);
    {
        std::string word;
        in >> word;
    }
    // The argument is read first, so the count is taken before the pairs it counts.
    SkipPairs(in, Integer(in));
    Line(in, delimiter);
    Line(in, delimiter);
    const int edges = Integer(in);
    for (int e = 0; e < edges && in; ++e) {
        Line(in, delimiter);
        std::string name;
        std::getline(in, name, delimiter);
        polyLine2d* edge = nullptr;
        // The names are tested in this order and the first match wins; the word may stand anywhere
        // in the name.
        if (name.find("Head") != std::string::npos)
            edge = GetTopPoly2d();
        else if (name.find("Leech") != std::string::npos)
            edge = GetLeechPoly2d();
        else if (name.find("Luff") != std::string::npos)
            edge = GetLuffPoly2d();
        else if (name.find("Foot") != std::string::npos)
            edge = GetBottomPoly2d();
        const int k = Integer(in);
        // An unknown name ends the load; its block is not skipped.
        if (edge == nullptr)
            return false;
        // A second block of the same edge goes in front of the first.
        std::vector<Point2d> earlier;
        earlier.swap(edge->points);
        for (int i = 0; i < k && in; ++i) {
            const double x = Number(in);
            const double y = Number(in);
            Line(in, delimiter);
            // Tested after the whole line is read, so a half-read pair is never stored. A
            // coordinate of 12.5 is stored as 1250.
            if (in)
                edge->points.push_back(Scaled(x, y));
        }
        // An edge holding A, B that then reads C, D ends as C, D, A, B.
        edge->points.insert(edge->points.end(), earlier.begin(), earlier.end());
        Line(in, delimiter);
        SkipPairs(in, Integer(in));
    }
    Line(in, delimiter);
    if (in.fail() || GetTopPoly2d()->points.empty() || GetBottomPoly2d()->points.empty() ||
        GetLuffPoly2d()->points.empty() || GetLeechPoly2d()->points.empty())
        return false;

    auto add = [this](const char* kind, const char* layer, std::vector<Point2d> pts) {
        auto d = std::make_unique<detail>();
        // The count must be taken before the move below empties pts.
        d->count = static_cast<int>(pts.size());
        d->points2d = std::move(pts);
        d->kind = kind;
        d->layer = layer;
        GetDetails().push_back(std::move(d));
    };
    auto shapes = [&](const char* kind, const char* layer) {
        Line(in, delimiter);
        const int c = Integer(in);
        Line(in, delimiter);
        for (int i = 0; i < c && in; ++i) {
            Line(in, delimiter);
            const int k = Integer(in);
            std::vector<Point2d> pts;
            for (int j = 0; j < k && in; ++j) {
                const double x = Number(in);
                const double y = Number(in);
                Line(in, delimiter);
                if (in)
                    pts.push_back(Scaled(x, y));
            }
            if (in)
                add(kind, layer, std::move(pts));
        }
    };
    auto marks = [&](const char* kind) {
        Line(in, delimiter);
        const int c = Integer(in);
        Line(in, delimiter);
        for (int i = 0; i < c && in; ++i) {
            // The two numbers ahead of a mark's own position are read only to get past them.
            Number(in);
            Number(in);
            Line(in, delimiter);
            const double x = Number(in);
            const double y = Number(in);
            Line(in, delimiter);
            if (in)
                add(kind, "P", {Scaled(x, y)});
        }
    };
    // These four calls follow the order of the groups in the file.
    shapes("PlotShape", "P");
    shapes("CutShape", "C");
    marks("+");
    marks("B");
    return true;
}
