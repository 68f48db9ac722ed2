// An end patch written as a cutting pattern.
#include "patches/DetailPatchShape.h"

#include "cutting/panels/Panel2d.h"
#include "exchange/panelWriter.h"
#include "geometry/Point2i.h"
#include "patches/DetailPatch.h"
#include "platform/GdiPlus.h"
#include "render/LineList3D.h"
#include "render/UiUtils.h"
#include "sail/details/CSailBatten.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

// Turns the outline that Rebuild leaves in m_inner2d, m_edge2d, m_inner3d and m_edge3d into
// cutting patterns, outline strips, model geometry and a drawing. The outputs share this cached
// outline and call Rebuild first when m_dirty is set. The cutting outputs work on copies of the
// flat lines, placed in their own frame by an offset and an angle handed to the writer. The other
// outputs use the lines already lying on the sail. A pattern is written in a fixed order: start,
// cut lines, end of outline, reference line and text, end.
constexpr double kShapeOutputRadiansToDegrees = 57.29577951308238;

} // namespace

void DetailPatchShape::WriteBattenLuffPatch(CBasicSail& sail, CSailBatten& batten, panelWriter& writer, Point2d origin,
                                            int position, int index)
{
    WriteEndPatch(sail, batten, writer, origin, position, index, true);
}

void DetailPatchShape::WriteBattenLeechPatch(CBasicSail& sail, CSailBatten& batten, panelWriter& writer,
                                             Point2d origin, int position, int index)
{
    WriteEndPatch(sail, batten, writer, origin, position, index, false);
}

// Writes the part of the outline inside the sail and the part along the sail's edge as two cut
// lines that meet at their ends. With an excess, the edge line is moved out and the inner line
// lengthened to reach it.
void DetailPatchShape::WriteEndPatch(CBasicSail& sail, CSailBatten& batten, panelWriter& writer, Point2d origin,
                                     int position, int index, bool luffEnd)
{
    // The position shapes the outline only inside Rebuild, so m_dirty has to be set before a call
    // with a different position for the outline to follow it.
    if (m_dirty)
        Rebuild(sail, batten, position);
    // Leaving here, before StartPattern, keeps the writer free of a half-written pattern.
    if (m_inner2d.empty() || m_edge2d.empty())
        return;
    // The extension and the mirroring change points, so they work on copies; the members must stay
    // as they are for the next output.
    std::vector<Point2d> inner = m_inner2d;
    std::vector<Point2d> edge = m_edge2d;
    std::vector<Point2d> unextended;
    bool extended = false;
    // Rebuild makes the edge start at the inner line's last point and end at its first. The point
    // before the edge is therefore the inner line's last but one, and the point after it is
    // inner[1], which is why two inner points are needed.
    if (m_excess > 0 && inner.size() >= 2) {
        int m = 0;
        std::unique_ptr<Point2d[]> out(Panel2d::ExtendCutPoints(edge.data(), static_cast<int>(edge.size()),
                                                                inner[inner.size() - 2], inner[1], m_excess, m, false));
        if (out && m > 0) {
            unextended = edge;
            edge.assign(out.get(), out.get() + m);
            // Joins the two lines again after the extension. With inner A..B and edge B..A, the
            // extended edge runs B'..A', so A' goes in front of A and B' after B.
            inner.insert(inner.begin(), out[m - 1]);
            inner.push_back(out[0]);
            extended = true;
        }
    }
    GlobalSettings* settings = GetGlobalSettings();
    const bool flipped = settings->GetFlipped();
    // The unextended edge is mirrored too, so that the reference line still lies beside the
    // mirrored cut lines.
    if (flipped) {
        for (std::vector<Point2d>* line : {&edge, &inner, &unextended}) {
            for (Point2d& p : *line)
                p.x = -p.x;
        }
    }
    // Both limits start at 0, so the range takes in the anchor, which is the origin of the patch
    // frame. Points between 20 and 300 give 0 to 300.
    double ymin = 0.0;
    double ymax = 0.0;
    for (const std::vector<Point2d>* line : {&edge, &inner}) {
        for (const Point2d& p : *line) {
            ymin = std::min(ymin, p.y);
            ymax = std::max(ymax, p.y);
        }
    }

    const Point3i luff3 = batten.GetLuffPoint();
    const Point3i leech3 = batten.GetLeechPoint();
    const Point3i at = luffEnd ? luff3 : leech3;
    // The sail's x and z become the pattern's x and y.
    Point2d place(at.x, at.z);
    // The width is cut to a whole number before an integer division: 45.9 becomes 45 and then 22.
    const int halfWidth = static_cast<int>(batten.GetWidth()) / 2;
    if (position == 1)
        place.y -= halfWidth;
    else if (position == 2)
        place.y += halfWidth;
    if (flipped)
        place.x = -place.x;

    // A mirrored pattern turns the other way: the direction's height is negated.
    Point2d dir(static_cast<double>(leech3.x) - luff3.x, static_cast<double>(leech3.z) - luff3.z);
    if (flipped)
        dir.y = -dir.y;
    // Each end measures from its own axis. For a batten along +x, -dir is (-1, 0), so the luff
    // end's angle is 0.
    const double angle = luffEnd ? Point2d(-1, 0).angle_between(-dir) : dir.get_angle();

    std::string name = (luffEnd ? "inner patch " : "leech patch ") + std::to_string(index);
    writer.StartPattern(origin + place, angle * kShapeOutputRadiansToDegrees, name.data(), Point2d(ymin, ymax));
    std::string cut = "cut";
    writer.WritePolyLine(cut.data(), 1, 0, edge.data(), static_cast<int>(edge.size()), false);
    writer.WritePolyLine(cut.data(), 1, 0, inner.data(), static_cast<int>(inner.size()), false);
    writer.EndOutline();

    // The original edge goes to the "plot" layer when both seam settings are on, otherwise to
    // "ref" if the writer can plot reference lines. Without an extension it is the cut line itself
    // and is not repeated.
    const bool plot = settings->GetPlotSeams() && settings->GetPlotSeamsTemp();
    if ((writer.GetCanPlotReferenceLines() || plot) && extended) {
        std::string layer = plot ? "plot" : "ref";
        writer.WritePolyLine(layer.data(), 0, 0, unextended.data(), static_cast<int>(unextended.size()), false);
    }
    if (settings->GetPlotPanelText()) {
        std::string text = std::to_string(index);
        std::string labelLayer = "label";
        // The label offset is not a plain mirror image: from an edge ending at (0, 0) it is (250,
        // 500), or (-1500, 500) when flipped.
        const Point2d at2 = edge.back() + (flipped ? Point2d(-1500, 500) : Point2d(250, 500));
        writer.WriteString(writer.GetLabelTextType(), labelLayer.data(), text.data(), at2, 0.0,
                           settings->GetDAZTextHeight());
    }
    writer.EndPattern();
}

// Writes the patch at the batten's inner end from the inner line alone, with no edge line and no
// excess.
void DetailPatchShape::WriteBattenSailPatch(CBasicSail& sail, CSailBatten& batten, panelWriter& writer, Point2d origin,
                                            int position, int innerSeamWidth, int index)
{
    if (m_dirty)
        Rebuild(sail, batten, position);
    const Point3i outer = batten.GetOuterEndPoint();
    const Point3i innerEnd = batten.GetInnerEndPoint();
    // Measured from the outer end, the distance is the batten length plus half the seam: length
    // 2000 and seam 25 give 2012.5.
    const Point3i centre = outer.translate_toward(innerEnd, innerSeamWidth / 2.0 + batten.GetLength());
    GlobalSettings* settings = GetGlobalSettings();
    const bool flipped = settings->GetFlipped();
    double z = centre.z;
    // Here the exact half width is taken off first and the result then truncated: z 1000 and width
    // 45 give 977, where the integer half in WriteEndPatch would give 978.
    if (position == 1)
        z = static_cast<int>(centre.z - batten.GetWidth() / 2.0);
    else if (position == 2)
        z = static_cast<int>(centre.z + batten.GetWidth() / 2.0);
    const Point2d place(flipped ? -centre.x : centre.x, z);
    Point2d dir(static_cast<double>(outer.x) - innerEnd.x, static_cast<double>(outer.z) - innerEnd.z);
    if (flipped)
        dir.y = -dir.y;
    const double angle = dir.get_angle();

    if (m_inner2d.empty())
        return;
    std::vector<Point2d> outline = m_inner2d;
    if (flipped) {
        for (Point2d& p : outline)
            p.x = -p.x;
    }
    // The strict comparison keeps the first of several equally low points. The search follows the
    // mirroring, so the label offset is the same for both hands.
    Point2d lowest = outline[0];
    for (const Point2d& p : outline) {
        if (p.y < lowest.y)
            lowest = p;
    }
    const Point2d labelAt = lowest + Point2d(-200, 1500);

    std::string name = "inner patch " + std::to_string(index);
    writer.StartPattern(origin + place, angle * kShapeOutputRadiansToDegrees, name.data(), Point2d(0, m_height));
    std::string cut = "cut";
    writer.WritePolyLine(cut.data(), 1, 0, outline.data(), static_cast<int>(outline.size()), false);
    writer.EndOutline();
    if (settings->GetPlotPanelText()) {
        std::string text = std::to_string(index);
        std::string labelLayer = "label";
        writer.WriteString(writer.GetLabelTextType(), labelLayer.data(), text.data(), labelAt, 0.0,
                           settings->GetDAZTextHeight());
    }
    writer.EndPattern();
}

void DetailPatchShape::GetOutlines3D(CBasicSail& sail, CSailBatten& batten, int position, LineList3D& lines)
{
    if (m_dirty)
        Rebuild(sail, batten, position);
    for (const std::vector<Point3i>* part : {&m_inner3d, &m_edge3d}) {
        if (!part->empty())
            lines.InsertStrip(part->data(), static_cast<int>(part->size()));
    }
}

void DetailPatchShape::PushGeom3D(Model3D& model, CBasicSail& sail, CSailBatten& batten, int position)
{
    // Tested before the rebuild, so a disabled or invalid patch does not cost one.
    if (!GetEnabledAndValid())
        return;
    if (m_dirty)
        Rebuild(sail, batten, position);
    if (m_inner3d.empty())
        return;
    // With an edge line the surface is spanned between the two lines; without one it is a fan from
    // the anchor over the inner line.
    if (!m_edge3d.empty())
        DetailPatch::PushPatchGeometry3D(model, sail, m_inner3d, m_edge3d);
    else
        DetailPatch::PushFan(model, m_anchor, m_inner3d, true);
}

void DetailPatchShape::Draw(CBasicSail& sail, CSailBatten& batten, int position, Gdiplus::Graphics& g, Point2i origin,
                            double scale, bool mirror, const Gdiplus::Color& colour)
{
    if (m_dirty)
        Rebuild(sail, batten, position);
    for (std::vector<Point3i>* part : {&m_inner3d, &m_edge3d}) {
        if (!part->empty())
            UiUtils::DrawCurve(g, part->data(), static_cast<int>(part->size()), colour, origin, scale, 1.0, mirror);
    }
    // The extension reads the second and the last but one inner point, so a single point is not
    // enough.
    if (m_excess <= 0 || m_edge3d.empty() || m_inner3d.size() <= 1)
        return;
    auto xz = [](const Point3i& p) { return Point2d(p.x, p.z); };
    std::vector<Point2d> edge;
    for (const Point3i& p : m_edge3d)
        edge.push_back(xz(p));
    int m = 0;
    std::unique_ptr<Point2d[]> out(Panel2d::ExtendCutPoints(edge.data(), static_cast<int>(edge.size()),
                                                            xz(m_inner3d[m_inner3d.size() - 2]), xz(m_inner3d[1]),
                                                            m_excess, m, false));
    if (!out || m <= 0)
        return;
    // Starting and ending on the original edge closes the drawn allowance at both ends, so it
    // shows as a strip along the edge.
    std::vector<Point2d> line;
    line.push_back(edge.front());
    line.insert(line.end(), out.get(), out.get() + m);
    line.push_back(edge.back());
    UiUtils::DrawCurve(g, line.data(), static_cast<int>(line.size()), colour, origin, scale, 1.0, mirror);
}
