// The reef reinforcement written to a cutting file: the band whole or in pieces cut at
// its eyelets, and one small patch per eyelet.
#include "patches/CReefPatchPanel.h"

#include "cutting/panels/CrossPanel2d.h"
#include "cutting/panels/Panel2d.h"
#include "exchange/panelWriter.h"
#include "geometry/GeomUtil.h"
#include "platform/CString.h"
#include "sail/details/CSailReefPoint.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The degrees in a radian, as the writers take angles.
constexpr double kReefDegreesPerRadian = 57.29577951308238;
// Where a band piece's label sits in its pattern.
const Point2d kReefLabelAt(4000.0, 200.0);

// A reef's label with a piece or eyelet number, built whole whatever the length of
// the user's separator.
std::string NumberedLabel(int reefNumber, const std::string& separator, int number)
{
    // Reef 2, separator "-" and number 3 give "R2-3".
    return "R" + std::to_string(reefNumber) + separator + std::to_string(number);
}

std::string Separator() { return std::string(static_cast<const char*>(GetGlobalSettings()->GetPanelLabelSeparator())); }

} // namespace

// Distances are whole units, and the integer division drops the remainder. Length 1000 with 3
// eyelets and offsets 100 and 200 gives a spacing of (1000 - 200 - 100) / 2 = 350 and positions
// 100, 450 and 800; without offsets it gives 250, 500 and 750. An offset of 0 counts as unset, and
// setting only one has no effect.
std::vector<int> CReefPatchPanel::EyeletPositions(int length, int numEyelets, int firstOffset, int lastOffset)
{
    std::vector<int> out;
    if (numEyelets <= 0)
        return out;
    if (firstOffset != 0 && lastOffset != 0) {
        // A single eyelet would make the divisor below zero.
        if (numEyelets == 1)
            return {firstOffset};
        const int spacing = (length - lastOffset - firstOffset) / (numEyelets - 1);
        for (int j = 0; j < numEyelets; ++j)
            out.push_back(firstOffset + j * spacing);
        return out;
    }
    const int spacing = length / (numEyelets + 1);
    for (int j = 1; j <= numEyelets; ++j)
        out.push_back(j * spacing);
    return out;
}

void CReefPatchPanel::WriteReefBandPatches(CBasicSail& sail, CSailReefPoint& reef, panelWriter& writer, Point2d origin,
                                           int material)
{
    if ((material >= 0 && material != m_bandMaterial) || !GetBandEnabledAndValid())
        return;
    std::unique_ptr<CrossPanel2d> band(BuildReefBandCrossPanel(sail, reef));
    if (!band)
        return;
    // Cutting at n eyelets leaves n + 1 pieces, so 3 eyelets give pieces 0 to 3.
    if (m_bandEyeletSeam > 0 && reef.GetNumEyelets() >= 1) {
        for (int piece = 0; piece <= reef.GetNumEyelets(); ++piece)
            WriteCrossPanelPatchWithEyeletSeam(writer, origin, band.get(), sail, reef, piece);
        return;
    }
    const std::string name = "reef band " + std::to_string(reef.GetReefNum() + 1);
    const std::string label = "R" + std::to_string(reef.GetReefNum() + 1);
    WriteCrossPanelPatch(writer, origin, band.get(), name.c_str(), label.c_str(), 0, m_excessInner, m_excessLeech,
                         static_cast<int>(m_bandWidth));
}

// Works on the developed band in its own 2D coordinates: it finds the reef line, replaces the
// band's ends by cuts at the eyelets, then mirrors, shifts and turns the piece until its bottom
// edge is level, and leaves the placing to StartPattern. Piece 0 keeps the luff end and the last
// piece the leech end. The early returns all come before StartPattern, so they leave no pattern
// open.
void CReefPatchPanel::WriteCrossPanelPatchWithEyeletSeam(panelWriter& writer, Point2d origin, CrossPanel2d* band,
                                                         CBasicSail&, CSailReefPoint& reef, int piece)
{
    int nL = 0;
    int nR = 0;
    int nB = 0;
    std::unique_ptr<Point2d[]> leftRun(band->GetLeft2d(nL));
    std::unique_ptr<Point2d[]> rightRun(band->GetRight2d(nR));
    std::unique_ptr<Point3i[]> bottom(band->Get3dBottomPoints(nB));
    if (!leftRun || !rightRun || !bottom || nL <= 1 || nR <= 1 || nB <= 1)
        return;
    std::vector<Point2d> left(leftRun.get(), leftRun.get() + nL);
    std::vector<Point2d> right(rightRun.get(), rightRun.get() + nR);

    // The reef line's ends on the developed band, by the side the band lies on.
    Point2d a;
    Point2d b;
    // Each run goes from the bottom edge to the top edge, so front is a bottom corner and back a
    // top one. Position 2 puts the reef line on the bottom edge, 1 on the top edge, and other
    // values midway.
    if (m_bandPosition == 2) {
        a = left.front();
        b = right.front();
    } else if (m_bandPosition == 1) {
        a = left.back();
        b = right.back();
    } else {
        a = (left.front() + left.back()) * 0.5;
        b = (right.front() + right.back()) * 0.5;
    }
    const int numEyelets = reef.GetNumEyelets();
    const std::vector<int> positions = EyeletPositions(static_cast<int>((b - a).norm()), numEyelets,
                                                       reef.GetFirstOffset(), reef.GetLastOffset());
    // Past this point positions has at least one entry, which the clamped indexes below rely on.
    if (positions.empty())
        return;
    const Point2d across = (b - a).perp();
    Point2d p0(bottom[0].x, bottom[0].z);
    Point2d p1(bottom[nB - 1].x, bottom[nB - 1].z);

    // A cut across the band at distance d from the reef line's luff end: its crossings
    // with the band's bottom and top corner lines.
    const Point2d bottomA = left.front();
    // These corners are copies because left and right are replaced further down, while cutAt must
    // go on cutting the whole band.
    const Point2d bottomB = right.front();
    const Point2d topA = left.back();
    const Point2d topB = right.back();
    const auto cutAt = [&](double d) {
        const Point2d c = a.translate_toward(b, d);
        std::vector<Point2d> cut(2);
        // The second point, c + across, only gives the cut its direction. The bottom crossing goes
        // first and the top one second, the order of the runs, so front and back keep their
        // meaning when a cut replaces a run.
        GeomUtil::LineLineProjectedIntersect(bottomA, bottomB, c, c + across, cut[0]);
        GeomUtil::LineLineProjectedIntersect(topA, topB, c, c + across, cut[1]);
        return cut;
    };

    double start = 0.0;
    if (piece > 0) {
        // With eyelets at 250, 500 and 750, piece 1 starts at 250 and ends at 500: its left cut is
        // entry piece - 1 and its right cut entry piece.
        start = positions[static_cast<size_t>(std::min(piece - 1, static_cast<int>(positions.size()) - 1))];
        left = cutAt(start);
    } else if (m_excessInner != 0) {
        // The two ends face opposite ways, so the excess is negated here but not at the leech.
        ExtendCutPoints(left.data(), static_cast<int>(left.size()), -m_excessInner);
    }
    std::vector<Point2d> seam;
    if (piece < numEyelets) {
        right = cutAt(positions[static_cast<size_t>(std::min(piece, static_cast<int>(positions.size()) - 1))]);
        if (m_bandEyeletSeam > 0) {
            // The seam keeps the eyelet cut before right is moved. The negative distance pushes
            // each corner away from the piece's left end, so with a seam of 20 a piece cut at 500
            // reaches about 520 while the next one starts at 500.
            seam = right;
            right[0] = right[0].translate_toward(left.front(), -m_bandEyeletSeam);
            right[1] = right[1].translate_toward(left.back(), -m_bandEyeletSeam);
        }
    } else if (m_excessLeech != 0) {
        ExtendCutPoints(right.data(), static_cast<int>(right.size()), m_excessLeech);
    }

    const bool flipped = GetGlobalSettings()->GetFlipped();
    if (flipped) {
        GeomUtil::flipx(left.data(), static_cast<int>(left.size()));
        GeomUtil::flipx(right.data(), static_cast<int>(right.size()));
        if (!seam.empty())
            GeomUtil::flipx(seam.data(), static_cast<int>(seam.size()));
    }
    // Mirroring swaps which end lies at the lower x, so the piece's origin moves to the right
    // run's bottom corner.
    const Point2d o = flipped ? right.front() : left.front();
    const Point2d other = flipped ? left.front() : right.front();
    double yMin = 0.0;
    double yMax = 0.0;
    for (std::vector<Point2d>* run : {&left, &right, &seam}) {
        for (Point2d& p : *run) {
            p = p - o;
            // The seam moves with the outline but, being a reference line, takes no part in the
            // extent.
            if (run != &seam) {
                yMin = std::min(yMin, p.y);
                yMax = std::max(yMax, p.y);
            }
        }
    }
    // Both points are copies, so the shift above has not altered them. If the bottom edge rises at
    // 45 degrees, the piece is turned by -45 and the edge becomes level.
    const double turn = (other - o).get_angle();
    for (std::vector<Point2d>* run : {&left, &right, &seam})
        for (Point2d& p : *run)
            p = p.rotate(-turn);
    Point2d bottomPair[2] = {left.front(), right.front()};
    Point2d topPair[2] = {left.back(), right.back()};

    // Mirroring reverses the bottom line too, so its ends are swapped to keep p0 to p1 running the
    // same way in x: (0, 0) and (900, 50) become (-900, 50) and (0, 0).
    if (flipped) {
        const Point2d first(-p1.x, p1.y);
        const Point2d second(-p0.x, p0.y);
        p0 = first;
        p1 = second;
    }
    const Point2d q = p0.translate_toward(p1, start);
    const int reefNumber = reef.GetReefNum() + 1;
    std::string name = "reef band " + std::to_string(reefNumber);
    writer.StartPattern(origin + q, (p1 - q).get_angle() * kReefDegreesPerRadian, name.data(), Point2d(yMin, yMax));
    std::string cut = "cut";
    writer.WritePolyLine(cut.data(), 1, 0, bottomPair, 2, false);
    writer.WritePolyLine(cut.data(), 1, 0, right.data(), static_cast<int>(right.size()), false);
    // The outline goes round as bottom, right, top, left. The top and left runs are stored against
    // that direction, and they are the two passed with true.
    writer.WritePolyLine(cut.data(), 1, 0, topPair, 2, true);
    writer.WritePolyLine(cut.data(), 1, 0, left.data(), static_cast<int>(left.size()), true);
    writer.EndOutline();

    GlobalSettings* settings = GetGlobalSettings();
    const bool plot = settings->GetPlotSeams() && settings->GetPlotSeamsTemp();
    std::string refLayer = plot ? "plot" : "ref";
    if (writer.GetCanPlotReferenceLines() || plot) {
        // The leech excess belongs to the last piece alone, as the inner one does to piece 0. A
        // positive excess moved the edge outward, so the line is drawn that far back inside; a
        // negative one gets no line.
        if (piece == numEyelets && m_excessLeech > 0) {
            Point2d line[2] = {bottomPair[1].translate_toward(bottomPair[0], m_excessLeech),
                               topPair[1].translate_toward(topPair[0], m_excessLeech)};
            writer.WritePolyLine(refLayer.data(), 0, 0, line, 2, false);
        }
        if (piece == 0 && m_excessInner > 0) {
            Point2d line[2] = {bottomPair[0].translate_toward(bottomPair[1], m_excessInner),
                               topPair[0].translate_toward(topPair[1], m_excessInner)};
            writer.WritePolyLine(refLayer.data(), 0, 0, line, 2, false);
        }
        // Marks where the next piece's edge lies under the overlap; the last piece has no seam.
        if (!seam.empty())
            writer.WritePolyLine(refLayer.data(), 0, 0, seam.data(), static_cast<int>(seam.size()), false);
    }
    if (settings->GetPlotPanelText()) {
        std::string label = NumberedLabel(reefNumber, Separator(), piece + 1);
        std::string entity = "label";
        writer.WriteString(CString(refLayer.c_str()), entity.data(), label.data(), kReefLabelAt, 0.0,
                           settings->GetDAZTextHeight());
    }
    writer.EndPattern();
}

void CReefPatchPanel::WriteReefEyeletPatches(CBasicSail& sail, CSailReefPoint& reef, panelWriter& writer,
                                             Point2d origin, int material)
{
    if (!GetEyeletEnabledAndValid())
        return;
    int n = 0;
    std::unique_ptr<Point3i[]> eyelets(reef.GetPoints3d(n, &sail));
    int m = 0;
    std::unique_ptr<Point2d[]> shape(GetEyeletShape2d(m));
    if (!eyelets || n < 3 || !shape || m < 1)
        return;
    // The label stands above the patch's lowest point.
    Point2d lowest = shape[0];
    for (int i = 1; i < m; ++i)
        if (shape[i].y < lowest.y)
            lowest = shape[i];
    const Point2d labelAt = lowest + Point2d(-750.0, 2500.0);
    GlobalSettings* settings = GetGlobalSettings();
    const bool flipped = settings->GetFlipped();
    Point2d direction(static_cast<double>(eyelets[n - 1].x) - eyelets[0].x,
                      static_cast<double>(eyelets[n - 1].z) - eyelets[0].z);
    if (flipped)
        direction.y = -direction.y;
    const double angle = direction.get_angle() * kReefDegreesPerRadian;
    const int reefNumber = reef.GetReefNum() + 1;
    // Halving, truncating and doubling brings the height down to an even whole number: 75.0 gives
    // 74.
    const double height = 2.0 * std::trunc(m_eyeletHeight * 0.5);
    for (int k = 1; k < n - 1; ++k) {
        // k goes on counting past skipped eyelets, so an eyelet's number is the same whichever
        // material is written.
        if (material >= 0 && GetEyeletMaterial(k - 1) != material)
            continue;
        Point2d at(eyelets[k].x, eyelets[k].z);
        if (flipped)
            at.y = -at.y;
        std::string name = "eyelet patch " + std::to_string(reefNumber) + "/" + std::to_string(k);
        writer.StartPattern(origin + at, angle, name.data(), Point2d(0.0, height));
        std::string cut = "cut";
        writer.WritePolyLine(cut.data(), 1, 0, shape.get(), m, false);
        writer.EndOutline();
        if (Panel2d::GetPanelWriterItemIsIncluded(writer, Panel2d::PANEL_ITEM_LABEL)) {
            std::string label = NumberedLabel(reefNumber, Separator(), k);
            std::string entity = "label";
            writer.WriteString(writer.GetLabelTextType(), entity.data(), label.data(), labelAt, 0.0,
                               settings->GetDAZTextHeight());
        }
        writer.EndPattern();
    }
}

void CReefPatchPanel::PushEyeletGeom(Model3D& model, CBasicSail& sail, Point3i centre, Point3d u, Point3d v) const
{
    // Half sizes are truncated to whole units, as in GetOutlines3D: a width of 75 gives 37.
    PushGeom(model, sail, centre, u, v, static_cast<int>(m_eyeletWidth * 0.5), static_cast<int>(m_eyeletHeight * 0.5),
             static_cast<int>(m_eyeletHeightSide * 0.5), static_cast<SimplePatchPanelShape>(m_eyeletType));
}
