// A spreader, stanchion or slide patch written to a cutting file: its developed
// outline turned into the pattern's own frame, moved out by the excess at the sail
// edge, named and labelled by kind.
#include "patches/CSpreaderDetailPatch.h"

#include "exchange/panelWriter.h"
#include "geometry/EdgeEnum.h"
#include "patches/detail/PatchPatternParts.h"
#include "settings/GlobalSettings.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Where a rounded pattern's label stands from the sail edge end of side 2, by the way
// the pattern runs along it; and from its cap when it has no side.
const Point2d kLabelRight(500.0, 500.0);
const Point2d kLabelLeft(-2500.0, 500.0);
const Point2d kLabelAboveCap(-750.0, 2500.0);
// An oval or pointed pattern's label, from the last point of its sail edge.
const Point2d kOvalLabelRight(500.0, 750.0);
const Point2d kOvalLabelLeft(-2500.0, 750.0);

std::string Numbered(const char* prefix, int index) { return prefix + std::to_string(index + 1); }

// The kind's letter, the patch number and the side of the boat the pattern is for.
std::string SideLabel(char letter, int index, bool flip)
{
    return std::string(1, letter) + std::to_string(index + 1) + (flip ? '<' : '>');
}

} // namespace

void CSpreaderDetailPatch::AlignPoints(Point2d* points, int n, Point2d origin, double angle)
{
    if (points == nullptr)
        return;
    for (int i = 0; i < n; ++i)
        points[i] = (points[i] - origin).rotate(angle);
}

void CSpreaderDetailPatch::DoAlignment(CBasicSail& sail, Point3i& o1, Point3i& o2)
{
    Point2d origin(0.0, 0.0);
    double angle = 0.0;
    if (m_shape == kRoundedStrip || m_shape == kRoundedSlot) {
        const std::vector<Point2d>& side = m_side2_2d;
        if (side.size() < 2) {
            origin = patchpattern::Lowest(m_outline2d);
        } else if (m_sailEdge == EdgeEnum::Foot || m_sailEdge == EdgeEnum::Luff) {
            origin = side.front();
            angle = (side.back() - side.front()).get_angle();
            if (m_side2_3d.size() > 1) {
                o1 = m_side2_3d.front();
                o2 = m_side2_3d.back();
            }
        } else if (m_sailEdge == EdgeEnum::Leech) {
            origin = side.back();
            angle = (side.front() - side.back()).get_angle();
            if (m_side2_3d.size() > 1) {
                o1 = m_side2_3d.back();
                o2 = m_side2_3d.front();
            }
        }
    } else {
        get_points_3d(sail, o1, o2);
        origin = m_edgeMark;
        angle = (m_patchMark - m_edgeMark).get_angle();
    }
    // Once in the pattern's frame the lists stay there until the next rebuild.
    if (m_aligned)
        return;
    for (std::vector<Point2d>* line : {&m_side2_2d, &m_side1_2d, &m_edge2d, &m_outline2d})
        AlignPoints(line->data(), static_cast<int>(line->size()), origin, -angle);
    m_aligned = true;
}

void CSpreaderDetailPatch::WritePatches(CBasicSail& sail, int index, panelWriter& writer, Point2d origin,
                                        int material, bool flip)
{
    if (!ValidInput())
        return;
    RebuildIfStale(sail);
    Point3i o1(0, 0, 0);
    Point3i o2(0, 0, 0);
    DoAlignment(sail, o1, o2);
    const double a = Point2d(static_cast<double>(o2.x) - o1.x, static_cast<double>(o2.z) - o1.z).get_angle();
    Point2d direction(std::cos(a), std::sin(a));
    if (flip)
        direction.y = -direction.y;
    const double angle = direction.get_angle();
    if (!ValidOutput() || (material >= 0 && material != m_material))
        return;
    const Point2d position = origin + Point2d(flip ? -o1.x : o1.x, o1.z);
    if (m_shape == kRoundedStrip || m_shape == kRoundedSlot)
        WriteRoundedRect(writer, position, angle, index, flip);
    else
        WriteOvalDiamond(writer, position, angle, index, flip);
}

void CSpreaderDetailPatch::WriteRoundedRect(panelWriter& writer, Point2d position, double angle, int index,
                                            bool flip)
{
    std::vector<Point2d> side1 = m_side1_2d;
    std::vector<Point2d> side2 = m_side2_2d;
    std::vector<Point2d> cap = m_outline2d;
    std::vector<Point2d> edge = m_edge2d;
    std::vector<Point2d> reference;
    if (m_excess > 0 && !edge.empty() && side1.size() >= 2 && side2.size() >= 2 &&
        patchpattern::ExtendEdge(edge, side2[side2.size() - 2], side1[side1.size() - 2], m_excess, reference)) {
        side1.insert(side1.begin(), edge.back());
        side2.insert(side2.begin(), edge.front());
    }
    if (flip) {
        for (std::vector<Point2d>* line : {&side1, &side2, &cap, &edge, &reference})
            patchpattern::Mirror(*line);
    }
    double yMin = 0.0;
    double yMax = 0.0;
    for (const std::vector<Point2d>* line : {&side1, &side2, &cap})
        patchpattern::WidenY(*line, yMin, yMax);

    // Every kind's rounded pattern carries the spreader patch name.
    std::string name = Numbered("spreader patch ", index);
    writer.StartPattern(position, angle * patchpattern::kDegreesPerRadian, name.data(), Point2d(yMin, yMax));
    // One loop: in along side 2, round the cap, out along side 1, back along the edge.
    patchpattern::WriteCut(writer, side2, false);
    patchpattern::WriteCut(writer, cap, false);
    patchpattern::WriteCut(writer, side1, true);
    patchpattern::WriteCut(writer, edge, true);
    writer.EndOutline();
    patchpattern::WriteReference(writer, reference);
    if (GetGlobalSettings()->GetPlotPanelText()) {
        Point2d at(0.0, 0.0);
        if (!side2.empty()) {
            if (m_sailEdge == EdgeEnum::Foot || m_sailEdge == EdgeEnum::Luff)
                at = side2.front() + (flip ? kLabelLeft : kLabelRight);
            else if (m_sailEdge == EdgeEnum::Leech)
                at = side2.front() + (flip ? kLabelRight : kLabelLeft);
        } else if (!cap.empty()) {
            at = patchpattern::Lowest(cap) + kLabelAboveCap;
        }
        std::string text;
        if (m_kind == Spreader || m_kind == Slide)
            text = SideLabel('S', index, flip);
        else if (m_kind == Stanchion)
            text = SideLabel('P', index, flip);
        patchpattern::WriteLabel(writer, text, at);
    }
    writer.EndPattern();
}

void CSpreaderDetailPatch::WriteOvalDiamond(panelWriter& writer, Point2d position, double angle, int index,
                                            bool flip)
{
    std::vector<Point2d> outline = m_outline2d;
    std::vector<Point2d> edge = m_edge2d;
    std::vector<Point2d> reference;
    if (m_excess > 0 && !edge.empty() && outline.size() >= 2 &&
        patchpattern::ExtendEdge(edge, outline[outline.size() - 2], outline[1], m_excess, reference)) {
        outline.insert(outline.begin(), edge.back());
        outline.push_back(edge.front());
    }
    if (flip) {
        for (std::vector<Point2d>* line : {&outline, &edge, &reference})
            patchpattern::Mirror(*line);
    }
    double yMin = 0.0;
    double yMax = 0.0;
    patchpattern::WidenY(edge, yMin, yMax);
    patchpattern::WidenY(outline, yMin, yMax);

    std::string name;
    if (m_kind == Spreader)
        name = Numbered("spreader patch ", index);
    else if (m_kind == Stanchion)
        name = Numbered("stanchion patch ", index);
    else if (m_kind == Slide)
        name = Numbered("slide patch ", index);
    writer.StartPattern(position, angle * patchpattern::kDegreesPerRadian, name.data(), Point2d(yMin, yMax));
    // The outline runs from one end of the edge to the other; the edge closes it.
    patchpattern::WriteCut(writer, outline, false);
    patchpattern::WriteCut(writer, edge, false);
    writer.EndOutline();
    patchpattern::WriteReference(writer, reference);
    if (GetGlobalSettings()->GetPlotPanelText() && !edge.empty()) {
        const Point2d at = edge.back() + (flip ? kOvalLabelLeft : kOvalLabelRight);
        std::string text;
        if (m_kind == Spreader)
            text = SideLabel('S', index, flip);
        else if (m_kind == Stanchion)
            text = SideLabel('P', index, flip);
        else if (m_kind == Slide)
            text = Numbered("L", index);
        patchpattern::WriteLabel(writer, text, at);
    }
    writer.EndPattern();
}
