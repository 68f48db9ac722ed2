// Hand-written panel files of a small sail: three tapered panels whose top edges
// bulge upwards over straight bottoms (the broadseam a fit turns into depth), as a
// cutting file of the system's own dialect and as an ASCII panel file.
#pragma once

#include "cutting/import/DAZPanel2d.h"
#include "geometry/ModelRounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace dazsailfixture {

inline polyLine3d Line(std::initializer_list<Point3d> pts)
{
    polyLine3d l;
    l.points = pts;
    return l;
}

// A flat rectangle of the width and height in the x-z plane, its luff at x = 0.
inline DAZPanel2d* Flat(double width, double height = 50000.0)
{
    polyLine3d luff = Line({{0, 0, height}, {0, 0, 0}});
    polyLine3d bottom = Line({{0, 0, 0}, {width, 0, 0}});
    polyLine3d leech = Line({{width, 0, 0}, {width, 0, height}});
    polyLine3d top = Line({{width, 0, height}, {0, 0, height}});
    auto* p = new DAZPanel2d;
    EXPECT_TRUE(p->CreateFromEdges(&luff, &bottom, &leech, &top));
    return p;
}

// Bottom widths (inches) foot to head; each panel's top is the next one's bottom.
inline std::vector<double> Widths() { return {120.0, 110.0, 96.0, 80.0}; }
constexpr double kPanelHeight = 40.0;

struct FlatPanel {
    std::vector<Point2d> bottom, leech, top, luff;
};

// Panel i of the sail in inches; bulge is the rise of the top edge's middle.
inline FlatPanel SailPanel(int i, double bulge)
{
    const std::vector<double> w = Widths();
    const double wb = w[i], wt = w[i + 1], h = kPanelHeight;
    FlatPanel p;
    for (int k = 0; k <= 10; ++k)
        p.bottom.push_back(Point2d(wb * k / 10.0, 0.0));
    p.leech = {Point2d(wb, 0.0), Point2d(wt, h)};
    for (int k = 10; k >= 0; --k)
        p.top.push_back(Point2d(wt * k / 10.0, h + bulge * std::sin(modelunits::kFullPi * k / 10.0)));
    p.luff = {Point2d(0.0, h), Point2d(0.0, 0.0)};
    return p;
}

inline std::string Record(const std::vector<Point2d>& pts, double scale)
{
    std::string s = "1A P 0 C 0 0 0\nA " + std::to_string(pts.size());
    char buf[96];
    for (const Point2d& p : pts) {
        std::snprintf(buf, sizeof buf, " (%.6f,%.6f)", p.x * scale, p.y * scale);
        s += buf;
    }
    return s + " 0 0\n";
}

inline std::string WithLineEnds(const std::string& lf, bool crlf)
{
    if (!crlf)
        return lf;
    std::string out;
    for (char c : lf) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// A cutting file of the panels (given foot first, written head first so that the
// mold has to sort them), bottom, leech, top, luff each.
inline std::string CuttingFile(int panels = 3, double bulge = 1.5, bool crlf = false, bool closing = true)
{
    std::string s = "SAIL  demo\nUNITS inch\n1 0 0 0 0 0\n";
    for (int i = panels - 1; i >= 0; --i) {
        const FlatPanel p = SailPanel(i, bulge);
        s += "1A 6 PANEL" + std::to_string(i) + "\n";
        s += Record(p.bottom, 1.0) + Record(p.leech, 1.0) + Record(p.top, 1.0) + Record(p.luff, 1.0);
        s += "1A + 0 P\nX M" + std::to_string(i) + " (10,10)\n";
        s += "0\n";
    }
    if (closing)
        s += "0\n";
    return WithLineEnds(s, crlf);
}

// The same panels as an ASCII panel file in millimetres, lines ending in d.
inline std::string AsciiFile(int panels, double bulge, const std::string& d)
{
    std::string s;
    auto line = [&](const std::string& l) { s += l + d; };
    auto mm = [](const Point2d& p) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.6f %.6f", p.x * 25.4, p.y * 25.4);
        return std::string(buf);
    };
    line("ASCII PANELS");
    line("demo");
    line(std::to_string(panels));
    for (int i = 0; i < panels; ++i) {
        const FlatPanel p = SailPanel(i, bulge);
        line("PANEL " + std::to_string(i));
        line("1 P" + std::to_string(i) + " 0");
        line("---");
        line("4");
        const std::pair<const char*, const std::vector<Point2d>*> edges[] = {
            {"Foot", &p.bottom}, {"Leech", &p.leech}, {"Head", &p.top}, {"Luff", &p.luff}};
        for (const auto& [name, pts] : edges) {
            line(name);
            line(std::to_string(pts->size()));
            for (const Point2d& q : *pts)
                line(mm(q));
            line("end");
            line("0");
        }
        line("PLOT");
        line("0");
        line("CUT");
        line("0");
        line("MARKS");
        line("0");
        line("BORES");
        line("0");
    }
    return s;
}

} // namespace dazsailfixture
