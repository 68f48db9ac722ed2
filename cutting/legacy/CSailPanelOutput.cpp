// What an older-layout panel does with the flat panels it developed: it answers its
// boundary lines, passes detail marks and fibre paths on to the flat panels, mirrors a
// symmetric spinnaker's half, writes the panels to a cutting file with their labels
// and places on the sheet, and reports their edge lengths as text.
#include "cutting/legacy/CSailPanel.h"

#include "cutting/zones/CSailRadialCut.h"
#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/FiberPanel2d.h"
#include "cutting/panels/Panel2d.h"
#include "cutting/panels/RadialPanel2d.h"
#include "cutting/detail/PanelLengthReport.h"
#include "geometry/GeomUtil.h"
#include "platform/MessageSink.h"
#include "platform/NumericLocale.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Label buffers of the cutting-file writers hold this many bytes.
constexpr int kLabelSize = 50;
// Model units between panels on the sheet: 50 mm, or 100 mm between spinnaker panels.
constexpr double kPanelGap = 5000.0;
constexpr double kSpinnakerPanelGap = 10000.0;

void ShowError(const char* text) { MessageBoxA(nullptr, text, "Error", MB_OK | MB_ICONERROR); }

} // namespace

// The left boundary line serves as the luff and the right one as the leech. The boundary is
// answered as it stands, without a rebuild, so get_boundary must have run first. The pointer
// reaches into the panel's own vector: the caller must not free it or keep it past a change to the
// boundary.
Point3i* CSailPanel::GetLuffPoints(int& count)
{
    count = static_cast<int>(m_boundary.left.points.size());
    return m_boundary.left.points.empty() ? nullptr : m_boundary.left.points.data();
}

Point3i* CSailPanel::GetLeechPoints(int& count)
{
    count = static_cast<int>(m_boundary.right.points.size());
    return m_boundary.right.points.empty() ? nullptr : m_boundary.right.points.data();
}

// Unlike the other three edge getters, this one rebuilds the boundary when the top line is empty
// or marked out of date. A rebuild can invalidate pointers taken earlier from those getters.
Point3i* CSailPanel::GetTopPoints(CSailCuttingPattern* pattern, CBasicSail* sail, int& count)
{
    if (m_boundary.top.points.empty() || m_boundaryDirty)
        get_boundary(pattern, sail);
    count = static_cast<int>(m_boundary.top.points.size());
    return m_boundary.top.points.empty() ? nullptr : m_boundary.top.points.data();
}

// The sail is only tested for null. After DrawCrossCutGL has cleared a foot that the sail draws
// itself, the answer is null with a count of 0.
Point3i* CSailPanel::GetBottomPoints(int& count, CBasicSail* sail)
{
    if (sail == nullptr) {
        count = 0;
        return nullptr;
    }
    count = static_cast<int>(m_boundary.bottom.points.size());
    return m_boundary.bottom.points.empty() ? nullptr : m_boundary.bottom.points.data();
}

// Counts the mid seam of a bi-radial panel too, which sits at index 0 and takes no drag handle.
int CSailPanel::GetNumCuts() const { return static_cast<int>(m_radialCuts.size()); }

// The body stands in this source file, so calls with new mark types have to be made from here to
// link. Empty slots are skipped, and with no developed panels nothing is marked.
template <typename Mark>
void CSailPanel::ForEachDevPanel(Mark mark)
{
    for (const std::unique_ptr<Panel2d>& panel : m_panels)
        if (panel)
            mark(*panel);
}

void CSailPanel::DrawDetailCross(Point3i p, double size)
{
    ForEachDevPanel([&](Panel2d& panel) { panel.AddDetailCross(p, size); });
}

void CSailPanel::DrawDetailL(Point3i p, double size)
{
    ForEachDevPanel([&](Panel2d& panel) { panel.AddDetailL(p, size, size); });
}

void CSailPanel::DrawDetailText(Point3i p, char* text)
{
    ForEachDevPanel([&](Panel2d& panel) { panel.AddDetailText(p, text); });
}

void CSailPanel::DrawLeechMark(Point3i p, double size)
{
    ForEachDevPanel([&](Panel2d& panel) { panel.AddDetailLeech(p, size, nullptr); });
}

void CSailPanel::DrawLuffMark(Point3i p, double size)
{
    ForEachDevPanel([&](Panel2d& panel) { panel.AddDetailLuff(p, size, nullptr); });
}

// The last argument is ignored and the result is 0, whereas draw_line_cross hands its distance
// back unchanged.
double CSailPanel::draw_line_radial(Point3i* pts, int n, double)
{
    ForEachDevPanel([&](Panel2d& panel) { panel.AddDetailLine(pts, n); });
    return 0.0;
}

double CSailPanel::draw_line_cross(CrossPanel2d* panel, Point3i* pts, int n, double d)
{
    if (panel != nullptr)
        panel->AddDetailLine(pts, n);
    return d;
}

double CSailPanel::DrawLineDetail(Point3i* pts, int n, double d)
{
    // The first panel's type decides for the whole list. A lone cross panel takes the line itself,
    // while a radial first panel sends the line to every panel. Anything else, an empty list
    // included, raises the box.
    Panel2d* first = m_panels.empty() ? nullptr : m_panels.front().get();
    if (m_panels.size() == 1 && first != nullptr && first->GetType() == Panel2d::cross) {
        first->AddDetailLine(pts, n);
        return d;
    }
    if (first != nullptr && first->GetType() == Panel2d::radial)
        return draw_line_radial(pts, n, d);
    ShowError("ERROR: CSailPanel::DrawLineDetail: NO Panels developed!");
    return 0.0;
}

Point2d CSailPanel::WritePanels(panelWriter& writer, int material, Point2d offset, int& counter)
{
    const double gap = m_spinnaker ? kSpinnakerPanelGap : kPanelGap;
    int layout = m_layout.style == biRadial ? GetSubStyle(1) : m_layout.style;
    Point3i tack(0, 0, 0);
    Point3i clew(0, 0, 0);
    if (m_sail != nullptr) {
        // Without a sail both points stay at zero, so the jumps below consist of gaps alone. On a
        // flipped panel the caller's x is replaced by the distance between tack and clew.
        tack = m_sail->GetOrigin(MAST_MAX_BEND);
        clew = m_sail->GetClewSurface();
        if (m_flipped)
            offset.x = std::fabs(static_cast<double>(tack.x) - clew.x);
    }
    const int n = m_layout.numSegments;
    const int m = m_layout.numSegmentsRight;
    // The jump from the first part of the panels to the second. With n = 3, m = 2, a gap of 5000
    // and a clew 300000 to the right of the tack, across is 25000 + 300000 = 325000.
    const double across = (n + m) * gap + (static_cast<double>(clew.x) - tack.x);
    const double rise = n * gap + (static_cast<double>(clew.z) - tack.z);
    const int numbering = GetGlobalSettings() != nullptr ? static_cast<int>(GetGlobalSettings()->GetNumberingStyle()) : 0;

    const int count = static_cast<int>(m_panels.size());
    Point2d extent(0.0, 0.0);
    double height = 0.0;
    int k = 1;
    for (int i = 0; i < count; ++i) {
        Panel2d* panel = m_panels[static_cast<size_t>(i)].get();
        // A negative material writes every panel. A panel of another material is passed over
        // without moving the offset or using up a counter number, but k still advances, so its
        // neighbours keep their labels.
        if (panel != nullptr && (material < 0 || GetMaterial(i) == material)) {
            char label[kLabelSize] = "";
            // Labels show the stored number plus one. For m_panelNum 4 with five panels and n = 3
            // they run 5\1, 5\2, 5\3, 5a\1, 5a\2. Style 1 instead draws on the caller's counter,
            // which runs on between calls, and other styles leave the label blank.
            const long long shown = m_panelNum + 1LL;
            if (numbering == 0 && count == 1)
                std::snprintf(label, sizeof label, "%lld", shown);
            else if (numbering == 0)
                std::snprintf(label, sizeof label, i < n ? "%lld\\%d" : "%llda\\%d", shown, k);
            else if (numbering == 1)
                std::snprintf(label, sizeof label, "%d", counter++);
            panel->SetPanelNumber(m_panelNum);
            panel->SetSubPanelNum(i);
            extent = panel->Write(writer, label, offset, true, material);

            const bool last = i == n - 1;
            switch (layout) {
            // With a second part, the first part steps right and down and the second left and
            // down, x being reversed when flipped. For n = 3, m = 2 and a gap of 5000, unflipped
            // and no spinnaker, panels 0 to 2 lie at x 0, 5000 and 10000 from the start. Without a
            // second part both coordinates grow by the gap.
            case radial:
                if (last && !m_spinnaker)
                    offset.x = m_flipped ? offset.x - across : offset.x + across;
                else if (last)
                    offset.x = m_flipped ? offset.x - ((n + m) * gap + 1.5 * offset.x)
                                         : (n + m) * gap + 2.5 * extent.x + offset.x;
                else if (m == 0)
                    offset.x += gap;
                else
                    offset.x += (i < n) != m_flipped ? gap : -gap;
                if (last)
                    offset.y += rise;
                else
                    offset.y += m == 0 ? gap : -gap;
                break;
            // Panels stand side by side, so each step is the written panel's width plus the gap:
            // 100000 wide with a gap of 5000 moves x by 105000. The y offset stays put.
            case vertical:
                if (last && !m_spinnaker)
                    offset.x = m_flipped ? offset.x - across : offset.x + across;
                else if (last)
                    offset.x = m_flipped ? -(n + m) * gap : (n + m) * gap + 2.0 * offset.x;
                else if (m_flipped || (m_spinnaker && i >= n))
                    offset.x -= extent.x + gap;
                else
                    offset.x += extent.x + gap;
                break;
            // Panels are stacked in y, and height adds them up with a gap after each, the last
            // included: heights of 20000 and 30000 with a gap of 5000 give 60000.
            case fanCut:
                offset.y += extent.y + gap;
                height += extent.y + gap;
                break;
            default:
                break;
            }
            // Outside a fan this keeps the tallest panel. In a fan the sum above is already
            // larger.
            height = std::max(height, extent.y);
        }
        // The first part ends here, even if its last panel was not written: numbering restarts at
        // 1 and later panels use the second layout.
        if (i == n - 1) {
            k = 1;
            layout = GetSubStyle(1);
        } else {
            ++k;
        }
    }
    return Point2d(extent.x, height);
}

void CSailPanel::WritePanelDetails(FILE* f)
{
    if (f == nullptr)
        return;
    const platform::CLocaleScope cLocale;
    char letter = 'a';
    // The letter advances with the index, so an empty slot uses one up: with slot 1 empty, the
    // others are a and c.
    for (size_t i = 0; i < m_panels.size(); ++i, ++letter) {
        Panel2d* panel = m_panels[i].get();
        if (panel == nullptr)
            continue;
        std::fprintf(f, "Panel %d\\%c\n", m_panelNum, letter);
        panellengthreport::WriteEdgeLengths(f, *panel);
    }
}

// Prints the top line as it stands, without rebuilding it. An empty line still gets its heading.
void CSailPanel::DumpTop(FILE* f)
{
    if (f == nullptr)
        return;
    std::fprintf(f, "Pan# %d\n", m_panelNum);
    if (m_boundary.top.points.empty())
        return;
    for (const Point3i& p : m_boundary.top.points)
        std::fprintf(f, "Point3i(%d, %d, %d)\n", p.x, p.y, p.z);
    std::fprintf(f, "\n");
}

// The array owns its panels through raw pointers, so each replaced one must have come from new.
// With six panels, 0, 1 and 2 are copied over 3, 4 and 5. A source that is not radial leaves its
// counterpart in place.
void CSailPanel::SymmetricReplace(Panel2d** panels, int count)
{
    if (panels == nullptr || count < 1)
        return;
    const int half = count / 2;
    for (int i = 0; i < half; ++i) {
        auto* source = dynamic_cast<RadialPanel2d*>(panels[i]);
        if (source == nullptr)
            continue;
        auto copy = std::make_unique<RadialPanel2d>(source);
        int extraCount = 0;
        source->GetCutPoints(RadialPanel2d::EXTRA, extraCount);
        if (extraCount > 0)
            copy->TrimExtra();
        // Only the last panel of the half is trimmed on its right, and before the flip, while the
        // copy still has the source's orientation.
        if (i == half - 1)
            copy->TrimRight();
        copy->Flip();
        copy->SetSpinFlip();
        // The copy is finished before the old panel goes, and release hands its ownership to the
        // array.
        delete panels[half + i];
        panels[half + i] = copy.release();
    }
}

FiberPanel2d* CSailPanel::DevelopedFibrePanel()
{
    // Only the first panel is considered, and only once development is done. On null, both fibre
    // calls below do nothing and report nothing.
    Panel2d* first = m_panels.empty() ? nullptr : m_panels.front().get();
    if (!m_developed || first == nullptr || first->GetType() != Panel2d::cross)
        return nullptr;
    // The run-time type test answers null for a cross panel that lays no fibres; it
    // cannot fail as a cast, so no "Cast error" box can come from it.
    return dynamic_cast<FiberPanel2d*>(first);
}

void CSailPanel::DrawFiberPath(Point3i* pts, int n, int group, int path)
{
    if (FiberPanel2d* fibre = DevelopedFibrePanel())
        fibre->AddFiberPath(pts, n, group, path);
}

void CSailPanel::DrawFiberGroup(Point3d** paths, int count, int* counts, int group, int headConfig)
{
    if (FiberPanel2d* fibre = DevelopedFibrePanel())
        fibre->AddFiberGroup(paths, count, counts, group, headConfig);
}
