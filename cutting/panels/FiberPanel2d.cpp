// The fibre panel's paths and its records for the fibre-laying and tape-laying machines.
#include "cutting/panels/FiberPanel2d.h"

#include "fibres/library/CFiberMachine.h"
#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Each number is the first field of its own record. The two records differ in layout and are
// numbered apart.
constexpr int kX7MPPanelVersion = 7;
constexpr int kUDTapePanelVersion = 5;
// The machines read names of at most this many bytes, terminator included.
constexpr int kNameBufferSize = 50;
// The machines take the bottom, left and top tabling lines; the right one is not sent.
constexpr int kTabLinesWritten = 3;

// A point list: its count, then the points.
void WriteLine(CArchive& ar, const Point2d* points, int n)
{
    // A missing line still goes out as a count of 0, so the fields after it keep their place in
    // the record.
    if (points == nullptr || n < 0)
        n = 0;
    ar << n;
    for (int i = 0; i < n; ++i)
        ar << points[i];
}

void WriteLine(CArchive& ar, const std::vector<Point2d>& points)
{
    WriteLine(ar, points.data(), static_cast<int>(points.size()));
}

} // namespace

// The four vectors are copied, so the caller's may go once this returns. No fibre machine is
// looked up here.
FiberPanel2d::FiberPanel2d(const std::vector<Point2d>& a, const std::vector<Point2d>& b,
                           const std::vector<Point2d>& c, const std::vector<Point2d>& d)
    : CrossPanel2d(nullptr, 0, nullptr, 0)
{
    // Slot order is d, a, b, c: d becomes edge 0, whose chord gives the pattern angle, and b
    // becomes edge 2, whose first point WritePanelX7MP returns as the extent.
    const std::vector<Point2d>* outlines[4] = {&d, &a, &b, &c};
    for (int e = 0; e < 4; ++e) {
        const std::vector<Point2d>& line = *outlines[e];
        if (line.empty())
            continue;
        cutCount[e] = static_cast<int>(line.size());
        cutPoints[e] = new Point2d[line.size()];
        std::copy(line.begin(), line.end(), cutPoints[e]);
    }
    // The outlines are the finished cut lines: output follows without development.
    seamsBuilt = true;
}

// The machine is looked up once, by key, at construction. The result may be empty, which
// WritePanelX7MP tests before it writes machine data.
FiberPanel2d::FiberPanel2d(Point3i* points, int n, Point3i* triangles, int nTriangles, int fiberHeadKey)
    : CrossPanel2d(points, n, triangles, nTriangles), fibreMachineId(fiberHeadKey),
      fibreMachine(GetGlobalSettings()->GetFiberMachineLib().Find(fiberHeadKey))
{
}

FiberPanel2d::~FiberPanel2d() = default;

// The points are copied and stay the caller's. With null points or a count of 0 or less the path
// is still stored, without points, and counts as a path in the records.
void FiberPanel2d::AddTapePath(const Point2d* points, int count, int group, CUDTapeConfig tapeConfig, bool startFixed,
                               bool endFixed, int style, const std::vector<Point2d>& towExtents)
{
    auto path = std::make_unique<stored_path_t>();
    if (points != nullptr && count > 0)
        path->points.assign(points, points + count);
    path->group = group;
    path->tapeConfig = tapeConfig;
    path->startFixed = startFixed;
    path->endFixed = endFixed;
    path->tapeStyle = style;
    path->towExtents = towExtents;
    paths.push_back(std::move(path));
}

// Takes over the points array, which must come from new[]: it is freed on return even when the
// count is 0, so the caller must not use or delete it afterwards.
std::unique_ptr<FiberPanel2d::stored_path_t> FiberPanel2d::MakeFibrePath(Point2d* points, int count, int group,
                                                                         int headConfig)
{
    std::unique_ptr<Point2d[]> owned(points);
    auto path = std::make_unique<stored_path_t>();
    if (owned && count > 0)
        path->points.assign(owned.get(), owned.get() + count);
    path->group = group;
    path->headConfig = headConfig;
    return path;
}

// The line joins the fibre paths, not extraLines, so it is written in the path list with its group
// and head configuration. The array is consumed by MakeFibrePath.
void FiberPanel2d::add_detail_line(Point2d* points, int count, int group, int headConfig)
{
    paths.push_back(MakeFibrePath(points, count, group, headConfig));
}

// Minus the slope of edge 0's chord, in degrees, taken from the seam if there is one and else from
// the cut line. Without a cut line the angle is 0 even when a seam exists. A chord of (1000, 1000)
// gives -45, and so does (-1000, -1000), as only the slope counts.
double FiberPanel2d::GetPatternAngle()
{
    int nCut = 0;
    const Point2d* cut = GetCutPoints(0, nCut);
    if (cut == nullptr || nCut <= 0 || spinDevelopment)
        return 0.0;
    int n = 0;
    const Point2d* line = GetSeamPoints(0, n);
    if (line == nullptr || n <= 0) {
        line = cut;
        n = nCut;
    }
    const Point2d d(line[n - 1].x - line[0].x, line[n - 1].y - line[0].y);
    // A chord of no length has no direction: the panel is laid square.
    if (d.x == 0.0 && d.y == 0.0)
        return 0.0;
    // An upright chord divides by zero to infinity, which atan turns into a quarter turn: (0, 500)
    // gives -90. Only 0/0 would yield NaN, and the test above keeps that out.
    return std::atan(d.y / d.x) * -180.0 / modelunits::kPi;
}

// "Panel " takes 6 bytes and the terminator 1, which leaves 43 for the label; snprintf cuts off
// the rest and still terminates.
CString FiberPanel2d::RecordName(const char* label)
{
    char name[kNameBufferSize];
    std::snprintf(name, sizeof name, "Panel %s", label ? label : "");
    return CString(name);
}

// Shared by both records. The lists carry no edge number, so a reader knows them by position
// alone: four cut lines, four seams, three tablings, then the counted detail lines.
void FiberPanel2d::WriteOutlineAndDetailLines(CArchive& ar)
{
    int n = 0;
    for (int e = 0; e < 4; ++e) {
        const Point2d* line = GetCutPoints(e, n);
        WriteLine(ar, line, n);
    }
    for (int e = 0; e < 4; ++e) {
        const Point2d* line = GetSeamPoints(e, n);
        WriteLine(ar, line, n);
    }
    int tabLines = 0;
    int* tabCounts = nullptr;
    Point2d** tabs = get_tabs(&tabLines, &tabCounts);
    for (int e = 0; e < kTabLinesWritten; ++e) {
        // A tabling that is absent still fills its slot with an empty list.
        const bool present = tabs != nullptr && tabCounts != nullptr && e < tabLines;
        WriteLine(ar, present ? tabs[e] : nullptr, present ? tabCounts[e] : 0);
    }
    ar << static_cast<int>(extraLines.size());
    for (const extra_line* line : extraLines) {
        WriteLine(ar, line->points);
        ar << line->first << line->second;
    }
}

// An archive opened for loading gets nothing written, but the extent is returned all the same. The
// offset is only recorded; the points go out unshifted.
Point2d FiberPanel2d::WritePanelX7MP(CArchive& ar, const char* label, Point2d offset)
{
    int nTop = 0;
    const Point2d* top = GetCutPoints(2, nTop);
    const Point2d extent = top != nullptr && nTop > 0 ? top[0] : Point2d(0.0, 0.0);
    if (!ar.IsStoring())
        return extent;

    ar << kX7MPPanelVersion << static_cast<BYTE>(1) << RecordName(label) << offset << GetPatternAngle();
    ar << GetHead() << GetFoot() << GetLeech() << GetLuff();
    // This flag tells a reader whether a machine block follows.
    ar << static_cast<BYTE>(fibreMachine ? 1 : 0);
    if (fibreMachine)
        fibreMachine->WriteX7MP(ar);
    ar << totalFibreLength;
    WriteOutlineAndDetailLines(ar);
    ar << static_cast<int>(extraTexts.size());
    for (const extra_text* text : extraTexts)
        ar << CString(text->text) << text->position;
    ar << 0 << 0; // reserved
    ar << static_cast<int>(paths.size());
    for (const auto& path : paths) {
        ar << path->headConfig << path->group;
        WriteLine(ar, path->points);
    }
    ar << static_cast<BYTE>(0) << 0; // terminator
    return extent;
}

// Unlike the X7MP record, this one takes the panel's own label and carries no offset, machine
// block, fibre length or texts.
void FiberPanel2d::ExportUDTapePanel(CArchive& ar)
{
    if (!ar.IsStoring())
        return;
    ar << kUDTapePanelVersion << RecordName(GetPanelLabel().GetString()) << GetPatternAngle();
    ar << GetHead() << GetFoot() << GetLeech() << GetLuff();
    WriteOutlineAndDetailLines(ar);
    ar << static_cast<int>(paths.size());
    for (const auto& path : paths) {
        // The points follow their count at once: the path carries no second count.
        ar << path->group << static_cast<int>(path->points.size()) << path->startFixed << path->endFixed
           << path->tapeStyle;
        // WriteLine would put another count in front of these points; the one above, ahead of the
        // flags and style, already serves.
        for (const Point2d& p : path->points)
            ar << p;
        path->tapeConfig.Serialize(ar);
        WriteLine(ar, path->towExtents);
    }
}
