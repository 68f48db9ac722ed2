// Exact records of laid seams and built panels for the tests that pin a layout's result:
// every number as its bits (a hash over a run of points), so that a line of the record
// changes when any seam position, edge point, developed point or flag does.
#pragma once

#include "cutting/development/CSailZoneContents.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/zones/CSailRadialCut.h"
#include "platform/CapturingMessageSink.h"

#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace paneldigest {

// FNV-1a over the bytes given, chained from h.
inline std::uint64_t Mix(std::uint64_t h, const void* bytes, size_t n)
{
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}
constexpr std::uint64_t kSeed = 14695981039346656037ull;

// A double written so that it reads back to the same bits.
inline std::string Exact(double v)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    return buf;
}

template <class P>
std::string Run(const P* pts, int n)
{
    if (pts == nullptr || n <= 0)
        return "0";
    std::uint64_t h = kSeed;
    for (int i = 0; i < n; ++i) {
        h = Mix(h, &pts[i].x, sizeof pts[i].x);
        h = Mix(h, &pts[i].y, sizeof pts[i].y);
        if constexpr (requires { pts[i].z; })
            h = Mix(h, &pts[i].z, sizeof pts[i].z);
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%d:%016llx", n, static_cast<unsigned long long>(h));
    return buf;
}
template <class P>
std::string Run(const std::vector<P>& pts)
{
    return Run(pts.empty() ? nullptr : pts.data(), static_cast<int>(pts.size()));
}

// Each seam's four positions, the seam's own copy and the cut's.
inline void Seams(std::ostream& out, CSailZoneContents& z)
{
    for (int i = 0; i < z.GetNumCuts(); ++i) {
        const CSailRadialCut& s = *z.GetCut(i);
        out << "seam " << i << ' ' << Exact(s.GetTop()) << ' ' << Exact(s.GetLeft()) << ' ' << Exact(s.GetBot())
            << ' ' << Exact(s.GetRight()) << " cut " << Exact(s.CSailCut::GetTop()) << ' '
            << Exact(s.CSailCut::GetLeft()) << ' ' << Exact(s.CSailCut::GetBottom()) << ' '
            << Exact(s.CSailCut::GetRight()) << '\n';
    }
}

// What a radial panel was given by its builder and how it lies developed.
inline void Gore(std::ostream& out, RadialPanel2d& p)
{
    int n1 = 0, n2 = 0, n2d = 0;
    Point3i* e1 = p.GetPoints3dEdge1(n1);
    Point3i* e2 = p.GetPoints3dEdge2(n2);
    Point2d* flat = p.GetPoints2d(n2d);
    out << " left " << Run(e1, n1) << " right " << Run(e2, n2) << " counts " << p.GetNumEdge1Points() << ','
        << p.GetnRightExtra() << ',' << p.GetnBottomExtra() << " zone";
    for (const RadialPanel2d::zone_edge& e : p.GetZoneEdges())
        out << ' ' << e.edge << '=' << Run(e.points);
    out << " flags " << p.GetLuff() << p.GetLuffLeft() << p.GetLeech() << p.GetFoot() << p.GetHead()
        << p.GetBiSplit() << p.GetLeftCurved() << p.GetRightCurved() << p.GetTopAsRight()
        << p.GetTopEdgeIsZoneRight() << p.GetExtraIsZoneTop() << " alpha " << Exact(p.GetSurfaceAlpha())
        << " assign";
    for (int key = 1; key <= 4; ++key)
        out << ' ' << static_cast<int>(p.GetPanelSeamAssignment(key));
    out << " flat " << Run(flat, n2d) << " area " << Exact(p.GetArea());
}

// A panel after its output: the kind's record, its width and its cut outline.
inline void Panel(std::ostream& out, const std::string& label, Panel2d* p)
{
    out << label;
    if (p == nullptr) {
        out << " none\n";
        return;
    }
    if (auto* gore = dynamic_cast<RadialPanel2d*>(p))
        Gore(out, *gore);
    out << " width " << p->GetWidth() << " outline " << Run(p->GetCutPerimeter(false, 0)) << '\n';
}

inline void Messages(std::ostream& out, const platform::CapturingMessageSink& boxes)
{
    for (const platform::MessageBoxRequest& m : boxes.Messages())
        out << "message " << m.text << '\n';
}

// A text's lines.
inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
// A record too long to keep line by line: its count of lines and its hash.
inline std::string Digest(const std::string& text)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "lines %zu digest %016llx", Lines(text).size(),
                  static_cast<unsigned long long>(Mix(kSeed, text.data(), text.size())));
    return buf;
}

// The recorded lines under tests/data.
inline std::vector<std::string> Recorded(const std::string& relativePath)
{
    std::ifstream in(testsupport::GoldenPath(relativePath));
    std::ostringstream text;
    text << in.rdbuf();
    return Lines(text.str());
}

// got line by line against want: the first line that differs fails, named by label.
inline void ExpectLines(const std::string& got, const std::vector<std::string>& want, const std::string& label)
{
    const std::vector<std::string> lines = Lines(got);
    ASSERT_FALSE(want.empty()) << label;
    for (size_t i = 0; i < std::min(want.size(), lines.size()); ++i)
        ASSERT_EQ(lines[i], want[i]) << label << " line " << i + 1;
    EXPECT_EQ(lines.size(), want.size()) << label;
}

// got line by line against the recorded file.
inline void ExpectRecorded(const std::string& got, const std::string& relativePath)
{
    ExpectLines(got, Recorded(relativePath), relativePath);
}

} // namespace paneldigest
