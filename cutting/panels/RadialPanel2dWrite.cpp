// The radial panel written to a cutting file: the whole pattern with its reference
// lines and texts, the plain pattern of a second-ply piece, the outline (the cut lines
// in the order that closes it, or, for the pieces of a window cut, walked from line to
// touching line) and the label placed along the edge it reads best by.
#include "cutting/panels/RadialPanel2d.h"

#include "cutting/panels/detail/RadialKeptPlacement.h"
#include "cutting/panels/WriterText.h"
#include "exchange/panelWriter.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/UnitVector.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <utility>

namespace {

char kCutLayer[] = "cut";

} // namespace

void RadialPanel2d::WriteOutline(panelWriter& writer, int* edgeCodes)
{
    auto piece = [&](int slot, int code, bool reverse) {
        if (cuts.lines[slot] != nullptr && cuts.counts[slot] > 0)
            writer.WritePolyLine(kCutLayer, 1, code, cuts.lines[slot], cuts.counts[slot], reverse);
    };
    piece(BOTTOM, edgeCodes[BOTTOM], true);
    if (nLuffExtra > 0)
        piece(EXTRA2, 0, false);
    piece(LEFT, edgeCodes[LEFT], false);
    // The extra edge lies between left and top, between top and right, or between
    // right and bottom.
    if (nLeftExtra != 0 || topAsLuff)
        piece(EXTRA, edgeCodes[EXTRA], false);
    piece(TOP, edgeCodes[TOP], false);
    if (nLeftExtra == 0 && !topAsLuff && nRightExtra != 0)
        piece(EXTRA, edgeCodes[EXTRA], true);
    piece(RIGHT, edgeCodes[RIGHT], true);
    if (nLeechExtra > 0)
        piece(EXTRA2, 0, true);
    if (nRightExtra == 0 && nLeftExtra == 0 && !topAsLuff)
        piece(EXTRA, edgeCodes[EXTRA], true);
}

void RadialPanel2d::WriteOutlineContinuous(panelWriter& writer, int* edgeCodes)
{
    int start = -1;
    for (int s = 0; s < kSlots && start < 0; ++s) {
        if (cuts.lines[s] != nullptr && cuts.counts[s] > 0)
            start = s;
    }
    if (start < 0)
        return;
    int slot = start;
    bool reversed = false;
    // Pieces that do not close into one loop end the walk after every slot once.
    for (int step = 0; step < kSlots; ++step) {
        writer.WritePolyLine(kCutLayer, 1, edgeCodes[slot], cuts.lines[slot], cuts.counts[slot], reversed);
        bool turn = false;
        const int next = reversed ? GetPrevEdge(slot, turn) : GetNextEdge(slot, turn);
        if (next < 0 || next == start)
            return;
        if (turn)
            reversed = !reversed;
        slot = next;
    }
}

// ---- The whole pattern.

namespace {

using unitvector::Unit;
using writertext::CText;

// The job text keeps 2 mm clear below the top cut line beyond its own height, 3 mm from
// the left cut line.
constexpr double kJobTextBelowTop = 200.0;
constexpr double kJobTextBesideLeft = 300.0;

bool Present(const Point2d* line, int n) { return line != nullptr && n > 0; }

// atan(dy / dx); the vertical directions for dx = 0 (0 for a null vector).
double Slope(Point2d d)
{
    if (d.x != 0.0)
        return std::atan(d.y / d.x);
    return d.y > 0.0 ? modelunits::kHalfPi : (d.y < 0.0 ? -modelunits::kHalfPi : 0.0);
}

} // namespace

void RadialPanel2d::GetOutputEdgeCodes(int* codes) const
{
    // 1 marks the edge the cutter starts the panel on, 2 the edge it ends on.
    for (int s = 0; s < kSlots; ++s)
        codes[s] = 0;
    if (topAsRight) {
        codes[RIGHT] = 1;
        codes[BOTTOM] = 2;
    } else if (biSplit && nRightExtra == 0 && nLeftExtra == 0) {
        codes[BOTTOM] = 2;
        codes[LEFT] = 1;
    } else {
        codes[RIGHT] = 2;
        codes[LEFT] = 1;
    }
}

void RadialPanel2d::WriteSeamAndTabLines(panelWriter& writer, char* layer, int tabSlots)
{
    for (int s = 0; s < kSlots; ++s) {
        if (Present(seams.lines[s], seams.counts[s]))
            writer.WritePolyLine(layer, 0, 0, seams.lines[s], seams.counts[s], false);
    }
    for (int s = 0; s < tabSlots && s < kSlots; ++s) {
        if (Present(tabs.lines[s], tabs.counts[s]))
            writer.WritePolyLine(layer, 0, 0, tabs.lines[s], tabs.counts[s], false);
    }
}

Point2d RadialPanel2d::Write(panelWriter& writer, const char* name, Point2d offset, bool endPattern, int value)
{
    const std::string text = name != nullptr ? name : "";
    // Everything below aligns, moves and may cut the panel in place; it is all put
    // back on the way out.
    const KeptPlacement kept(*this);
    // Cut-out lines the zone has not cut into the panel would otherwise never reach
    // the cutter: the written outline follows them.
    if (!knockbackCut && !edgeExtraLines.empty())
        Panel2d::TrimKnockbackCutout(-1, true, false);
    const Point2d extent = ComputeFileExtent(offset);
    if (!cutChildPanels.empty()) {
        for (RadialPanel2d* child : cutChildPanels) {
            const std::string childName = writertext::CutChildName(text, child->GetWindowCutPanel());
            child->Write(writer, childName.c_str(), offset, endPattern, value);
        }
        return extent;
    }
    // Built at its length: a long name is written whole, never cut into a buffer.
    CText patternName("Panel " + text);

    double angle = 0.0;
    Point2d translation(0.0, 0.0);
    DoAlignmentRotTrans(angle, offset, translation);

    Point2d centre(0.0, 0.0);
    if (writer.GetPanelOrigAtCentre()) {
        centre = GetCentroid();
        Translate(centre);
        offset = offset + centre.rotate(angle * modelunits::kPi / 180.0);
    }
    writer.StartPattern(offset, angle, patternName.get(), GetMinMaxY());

    int edgeCodes[kSlots];
    GetOutputEdgeCodes(edgeCodes);
    if (windowCutPanel >= 0)
        WriteOutlineContinuous(writer, edgeCodes);
    else
        WriteOutline(writer, edgeCodes);
    writer.EndOutline();

    const GlobalSettings* settings = GetGlobalSettings();
    const std::string referenceName = writertext::ReferenceLayerName();
    CText referenceLayer(referenceName);
    const bool references = GetPanelWriterItemIsIncluded(writer, PANEL_ITEM_REFERENCE_LINES);
    if (references)
        WriteSeamAndTabLines(writer, referenceLayer.get(), kSlots);

    const bool panelText = settings->GetPlotPanelText();
    if (panelText)
        WritePanelLabel(writer, text.c_str());

    const double h = settings->GetDAZTextHeight();
    if (panelText && !jobDetailText.IsEmpty() && head && luff) {
        const std::string job = jobDetailText.GetString();
        const double width = static_cast<double>(job.size()) * h;
        const Point2d* top = cuts.lines[TOP];
        const int nt = cuts.counts[TOP];
        const Point2d* left = cuts.lines[LEFT];
        const int nl = cuts.counts[LEFT];
        const double topLength = Present(top, nt) ? GeomUtil::SumLength(cuts.lines[TOP], nt) : 0.0;
        double jobAngle = 0.0;
        if (topLength > width) {
            // Under the top, along it, where the text fits.
            const Point2d middle = (top[0] + top[nt - 1]) / 2.0;
            jobAngle = top[nt - 1].x != top[0].x ? Slope(top[nt - 1] - top[0]) : 0.0;
            writertext::WriteText(writer, referenceName, "jobNum", job, middle - Point2d(0.0, h + kJobTextBelowTop),
                                  jobAngle, h);
        } else if (Present(left, nl)) {
            // Else ending at the left's top, beside it on the panel's inner side.
            const Point2d chord = left[nl - 1] - left[0];
            jobAngle = chord.x != 0.0 ? Slope(chord) : 0.0;
            const Point2d back(-width, flipped ? kJobTextBesideLeft : -kJobTextBesideLeft - h);
            writertext::WriteText(writer, referenceName, "jobNum", job, left[nl - 1] + back.rotate(jobAngle),
                                  jobAngle, h);
        }
    }

    if (references) {
        char diamond[] = "diamond";
        for (extra_line* line : extraLines) {
            if (line == nullptr || line->points.empty())
                continue;
            const int n = static_cast<int>(line->points.size());
            if (n == 1 && line->pointMark)
                writer.WritePolyLine(diamond, 0, 0, line->points.data(), 1, false);
            else
                writer.WritePolyLine(referenceLayer.get(), 0, 0, line->points.data(), n, false);
        }
        // The knockback and cut-out lines themselves, also where they miss the outline.
        for (extra_line* line : edgeExtraLines) {
            if (line != nullptr && line->points.size() >= 2)
                writer.WritePolyLine(referenceLayer.get(), 0, 0, line->points.data(),
                                     static_cast<int>(line->points.size()), false);
        }
    }
    if (GetPanelWriterItemIsIncluded(writer, PANEL_ITEM_DETAIL_TEXT))
        writertext::WriteDetailTexts(writer, referenceName, extraTexts, h);
    if (endPattern)
        writer.EndPattern();
    return extent;
}

void RadialPanel2d::WriteSimple(panelWriter& writer, const char* name, Point2d offset)
{
    const KeptPlacement kept(*this);
    double minY = 0.0;
    double maxY = 0.0;
    for (int s = 0; s < kSlots; ++s) {
        for (int i = 0; cuts.lines[s] != nullptr && i < cuts.counts[s]; ++i) {
            minY = std::min(minY, cuts.lines[s][i].y);
            maxY = std::max(maxY, cuts.lines[s][i].y);
        }
    }
    const double angle = do_alignment(false) * 180.0 / modelunits::kPi;
    CText pattern(name != nullptr ? name : "");
    writer.StartPattern(offset, angle, pattern.get(), Point2d(minY, maxY));

    auto piece = [&](int slot, bool reverse) {
        if (Present(cuts.lines[slot], cuts.counts[slot]))
            writer.WritePolyLine(kCutLayer, 1, 0, cuts.lines[slot], cuts.counts[slot], reverse);
    };
    piece(BOTTOM, true);
    piece(LEFT, false);
    if (nLeftExtra != 0)
        piece(EXTRA, false);
    piece(TOP, false);
    // The extra edge is one piece of the outline: after the top only when it is not
    // the left's second part already written.
    if (nLeftExtra == 0 && nRightExtra != 0)
        piece(EXTRA, true);
    piece(RIGHT, true);
    if (nRightExtra == 0 && nLeftExtra == 0)
        piece(EXTRA, true);
    if (nLeechExtra > 0 || nLuffExtra > 0)
        piece(EXTRA2, true);
    writer.EndOutline();

    char plot[] = "plot";
    for (int s = BOTTOM; s <= EXTRA; ++s) {
        if (Present(seams.lines[s], seams.counts[s]))
            writer.WritePolyLine(plot, 0, 0, seams.lines[s], seams.counts[s], false);
    }
    WritePanelLabel(writer, name);
    writer.EndPattern();
}

// ---- The label.

void RadialPanel2d::WritePanelLabel(panelWriter& writer, const char* name)
{
    const std::string text = name != nullptr ? name : "";
    const double h = GetGlobalSettings()->GetDAZTextHeight();
    const std::string referenceName = writertext::ReferenceLayerName();
    if (alignBottomToTop || corvintPatch) {
        double angle = 0.0;
        const Point2d position = GetLabelPositionUVSimple(h, angle);
        writertext::WriteText(writer, referenceName, "label", text, position, angle, h);
        return;
    }

    auto line = [](const LineTable& t, int slot) {
        return Present(t.lines[slot], t.counts[slot])
                   ? std::span<const Point2d>(t.lines[slot], static_cast<size_t>(t.counts[slot]))
                   : std::span<const Point2d>();
    };
    const auto bottom = line(cuts, BOTTOM);
    const auto left = line(cuts, LEFT);
    const auto right = line(cuts, RIGHT);
    const auto rightSeam = line(seams, RIGHT);
    const auto leftSeam = line(seams, LEFT);
    const double bottomLength = bottom.empty() ? 0.0 : GeomUtil::SumLength(cuts.lines[BOTTOM], cuts.counts[BOTTOM]);
    // A bottom no longer than four radial seams is too short to carry the name.
    const double radialSeam = std::fabs(GetSeamWidthFromType(PanelEnums::SEAM_WIDTH_RADIAL));
    int edge = LEFT;
    if (!bottom.empty() && bottomLength > 4.0 * radialSeam)
        edge = BOTTOM;
    else if (!rightSeam.empty())
        edge = RIGHT;
    if (line(cuts, edge).empty())
        return;

    // Near the bottom's ends the name keeps 30 mm in, or 150 mm on a bottom of 200 mm
    // or more.
    auto footAlong = [&] { return (bottom.back() - bottom.front()).norm() < 20000.0 ? 3000.0 : 15000.0; };
    // Where the left ends higher than the right the name goes under its top.
    const bool leftHigher = !left.empty() && !right.empty() && left.back().y > right.back().y;
    const size_t nb = bottom.size();
    Point2d p(0.0, 0.0);
    Point2d d(0.0, 0.0);
    double angle = 0.0;
    double along = 0.0;
    double across = 0.0;
    if (edge == BOTTOM && foot) {
        if (flipped && !biRight) {
            p = bottom.back();
            d = nb >= 2 ? bottom[nb - 2] - bottom.back() : Point2d(0.0, 0.0);
            angle = Slope(d) + (d.x < 0.0 ? modelunits::kPi : 0.0);
            along = spinFlip ? 3300.0 : footAlong();
            across = spinFlip ? 100.0 : 300.0;
        } else if (flipped) {
            p = bottom.back();
            d = validPly ? (nb >= 2 ? bottom[0] - bottom[1] : Point2d(0.0, 0.0)) : bottom.front() - bottom.back();
            angle = d.get_angle();
            along = footAlong();
            across = validPly ? 300.0 : 100.0;
        } else {
            d = nb >= 2 ? bottom[1] - bottom[0] : Point2d(0.0, 0.0);
            angle = Slope(d) + (d.x < 0.0 && d.y < 0.0 ? modelunits::kPi : 0.0);
            p = nb > 4 ? bottom[1] : bottom[0];
            along = 3000.0;
            across = 300.0;
        }
    } else if (edge == RIGHT) {
        d = rightSeam.back() - rightSeam.front();
        if (flipped) {
            angle = d.get_angle() + modelunits::kPi;
            if (spinFlip) {
                p = rightSeam.front();
                along = 4000.0;
                across = flipPanel ? -(h + 100.0) : h + 100.0;
            } else {
                p = right.front();
                along = bottom.empty() ? 16000.0 : 4000.0;
                across = -200.0;
            }
        } else {
            p = rightSeam.front();
            angle = d.get_angle();
            along = 4000.0;
            across = -(h + 100.0);
        }
    } else if (edge == LEFT) {
        d = left.back() - left.front();
        angle = Slope(d);
        if (flipped) {
            p = left.front();
            along = bottom.empty() ? 10000.0 : 4000.0;
            if (!validPly)
                across = flipPanel == spinFlip ? -(h + 100.0) : h + 100.0;
            else
                across = leftHigher ? h + 100.0 : -100.0;
        } else {
            p = !leftSeam.empty() || left.size() < 2 ? left.front() : left[1];
            along = 4000.0;
            across = leftHigher ? -(h + 100.0) : 100.0;
        }
    } else {
        // The bottom of a panel off the foot.
        const double plyBack = bottomLength - 4500.0;
        Point2d* b = cuts.lines[BOTTOM];
        const int n = cuts.counts[BOTTOM];
        if (flipped) {
            p = bottom.back();
            d = bottom.front() - bottom.back();
            if (validPly) {
                d = nb >= 2 ? bottom[nb - 2] - bottom.back() : Point2d(0.0, 0.0);
                if (plyBack > 0.0)
                    d = GeomUtil::PointOnPolyLine(b, n, plyBack) - GeomUtil::PointOnPolyLine(b, n, plyBack + 500.0);
            }
            angle = Slope(d) + (d.x < 0.0 && d.y < 0.0 ? modelunits::kPi : 0.0);
            along = spinFlip ? 3300.0 : 4000.0;
            across = 300.0;
            if (spinFlip && flipPanel) {
                across = -300.0;
                if (angle > 0.0)
                    angle += modelunits::kPi;
            }
        } else {
            p = bottom.front();
            d = bottom.back() - bottom.front();
            if (validPly) {
                d = nb >= 2 ? bottom[1] - bottom[0] : Point2d(0.0, 0.0);
                if (bottomLength > 4500.0)
                    d = GeomUtil::PointOnPolyLine(b, n, 4500.0) - GeomUtil::PointOnPolyLine(b, n, 4000.0);
            }
            angle = Slope(d) + (d.x < 0.0 && d.y < 0.0 ? modelunits::kPi : 0.0);
            along = 4000.0;
            across = 300.0;
        }
    }
    const Point2d u = Unit(d);
    const Point2d position = p + u * along + u.perp() * across;
    writertext::WriteText(writer, referenceName, "label", text, position, angle, h);
}

Point2d RadialPanel2d::GetLabelPositionUVSimple(double textHeight, double& angle)
{
    // A long edge runs across the piece when it is longer than 50 mm and leans less
    // than 45 degrees.
    constexpr double kLongEdge = 5000.0;
    // The label stands 50 mm in from the edge's right end, its direction taken over the
    // millimetre beside that point.
    constexpr double kIn = 5000.0;
    constexpr double kDirectionSpan = 100.0;
    // 3 mm off the edge.
    constexpr double kOff = 300.0;

    Point2d sum(0.0, 0.0);
    int count = 0;
    int chosen = -1;
    for (int s = 0; s < kSlots; ++s) {
        const Point2d* l = cuts.lines[s];
        const int n = cuts.counts[s];
        if (!Present(l, n))
            continue;
        ++count;
        sum = sum + l[n / 2];
        const Point2d chord = l[n - 1] - l[0];
        if (chord.norm() > kLongEdge && std::fabs(chord.x) > std::fabs(chord.y)) {
            if (chosen < 0 || l[n / 2].y < cuts.lines[chosen][cuts.counts[chosen] / 2].y)
                chosen = s;
        }
    }
    if (count == 0)
        return Point2d(0.0, 0.0);
    if (chosen < 0) {
        double longest = -1.0;
        for (int s = 0; s < kSlots; ++s) {
            if (!Present(cuts.lines[s], cuts.counts[s]))
                continue;
            const double chord = (cuts.lines[s][cuts.counts[s] - 1] - cuts.lines[s][0]).norm();
            if (chord > longest) {
                longest = chord;
                chosen = s;
            }
        }
    }
    const Point2d centre = sum / static_cast<double>(count);
    Point2d* l = cuts.lines[chosen];
    const int n = cuts.counts[chosen];
    Point2d a = l[0];
    Point2d b = l[n - 1];
    const bool swapped = b.x < a.x;
    if (swapped)
        std::swap(a, b);
    const double total = GeomUtil::SumLength(l, n);
    const Point2d p1 = GeomUtil::PointOnPolyLine(l, n, swapped ? kIn : total - kIn);
    const Point2d p2 = GeomUtil::PointOnPolyLine(l, n, swapped ? kIn - kDirectionSpan : total - kIn + kDirectionSpan);
    const Point2d u = Unit(p2 - p1);
    angle = std::atan2(u.y, u.x);
    if (angle < 0.0)
        angle += modelunits::kTwoPi;
    // Inside the piece: on the side of the edge its centre lies.
    const bool centreLeft = centre != a && centre != b && (b - a).perp_dot(centre - a) > 0.0;
    if (!centreLeft)
        return p1 + Point2d(u.y, -u.x) * (textHeight + kOff);
    return p1 + u.perp() * kOff;
}
