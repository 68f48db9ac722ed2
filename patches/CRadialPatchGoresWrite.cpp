// A gore ply's gores on a cutting file: each gore one pattern with its outline, detail
// lines, the seam mark where the next gore overlaps it, and its label.
#include "patches/CRadialPatchGores.h"

#include "cutting/panels/Panel2d.h"
#include "cutting/panels/WriterText.h"
#include "exchange/panelWriter.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "patches/CSailPatch.h"
#include "patches/PatchLocation.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <string>

namespace {

// Length of the seam mark across a gore's outer edge.
constexpr double kSeamMarkLength = 1000.0;
// Two points closer than this are one corner.
constexpr double kSameCorner = 1.0;
// How far along its side a label sits: a head gore's further in, past the head board.
constexpr double kLabelAlongHead = 4000.0;
// In the units where 100000 is 1 m, so the label starts 2.5 cm along the side.
constexpr double kLabelAlong = 2500.0;
// The label's distance off its side, past the text height where it hangs below.
constexpr double kLabelOff = 200.0;

// Outline and detail lines have to be mirrored together, or the details would land on the wrong
// side of the gore. The order of the points within a piece stays the same.
void FlipPieces(CRadialPatchGores::DevelopedGore& gore)
{
    for (std::vector<Point2d>* piece :
         {&gore.edge1Piece, &gore.side1, &gore.outerPiece, &gore.side2, &gore.edge2Piece, &gore.basePiece})
        GeomUtil::flipx(piece->data(), static_cast<int>(piece->size()));
    for (std::vector<Point2d>& line : gore.detailLines)
        GeomUtil::flipx(line.data(), static_cast<int>(line.size()));
}

// A gore may lack some of its pieces, so an empty one is passed over here and the callers needn't
// test for it.
void WritePiece(panelWriter& w, char* layer, int code, std::vector<Point2d>& piece, bool reverse)
{
    if (!piece.empty())
        w.WritePolyLine(layer, code, 0, piece.data(), static_cast<int>(piece.size()), reverse);
}

// The atan of the side's slope; a vertical side leaves angle as it was.
void AtanAngle(Point2d d, double& angle)
{
    // Opposite directions give the same result: (1, 1) and (-1, -1) are both 45 degrees. Callers
    // that need the true direction correct it by half a turn.
    if (d.x != 0.0)
        angle = std::atan(d.y / d.x);
}

} // namespace

// Works on the gores as last developed and doesn't develop them itself, so Develop has to come
// first. The result is (0, 0) on every path; goreOffset counts only in the names of reef gores.
Point2d CRadialPatchGores::Write(panelWriter& w, Point2d offset, int layerIndex, int materialFilter, int goreOffset)
{
    if (m_developedGores.empty() || m_parent == nullptr || !m_parent->IsActive())
        return Point2d(0.0, 0.0);
    const GlobalSettings* settings = GetGlobalSettings();
    const std::string pos = m_parent->GetPositionLabel() != nullptr ? m_parent->GetPositionLabel() : "";
    const std::string sep = settings->GetPanelLabelSeparator().GetString();
    const bool flipped = settings->GetFlipped();
    const double h = settings->GetDAZTextHeight();
    const int location = static_cast<int>(m_parent->GetLocation());
    const bool reef = location == PatchLocation::ReefLuff || location == PatchLocation::ReefLeech;
    const std::string referenceName = writertext::ReferenceLayerName();
    writertext::CText detailLayer(referenceName);
    writertext::CText cutLayer("cut");
    const bool straight = m_layer != nullptr && m_layer->GetWriteStraightGoreEnds();
    const bool spline = m_layer != nullptr && m_layer->GetOutlineStyleSpline();
    const bool details = Panel2d::GetPanelWriterItemIsIncluded(w, Panel2d::PANEL_ITEM_DETAIL_LINES);
    const bool seamMarks = Panel2d::GetPanelWriterItemIsIncluded(w, Panel2d::PANEL_ITEM_SEAM_LINES);
    const bool labels = Panel2d::GetPanelWriterItemIsIncluded(w, Panel2d::PANEL_ITEM_LABEL);
    const int final = static_cast<int>(m_developedGores.size()) - 1;

    for (int k = 0; k <= final; ++k) {
        // Both skips come before StartPattern, so no pattern is left open.
        if (m_developedGores[k]->trimmed)
            continue;
        // A negative filter lets every material through.
        if (materialFilter >= 0 && static_cast<int>(GetMaterial(k)) != materialFilter)
            continue;
        // Each gore keeps its number among all gores, written or not.
        const std::string name =
            reef ? pos + std::to_string(m_parent->GetReefNum() + 1) + sep + std::to_string(layerIndex + 1) + "_" +
                       std::to_string(k + goreOffset + 1)
                 : pos + std::to_string(layerIndex + 1) + sep + std::to_string(k + 1);
        writertext::CText patternName(name);

        // A copy, because the flip and ToOutputFrame change the points. Done in place, a second
        // call, say for another material, would mirror the gore back again.
        DevelopedGore gore = *m_developedGores[k];
        if (flipped)
            FlipPieces(gore);
        Point2d o(0.0, 0.0);
        double a = 0.0;
        gore.ToOutputFrame(o, a, m_goreAlignment, location);
        const Point2d e = gore.GetYExtent();
        // The pattern takes the shift and turn from ToOutputFrame with their signs reversed, the
        // angle in degrees: a quarter turn of a is passed as -90.
        w.StartPattern(offset - o, -a * 180.0 / modelunits::kPi, patternName.get(), e);

        constexpr int kCutCode = 1;
        // When the first edge and the first side start at the same corner, the side is written
        // backwards to that corner and the edge forwards from it, which keeps the cut one unbroken
        // run. Otherwise the edge leads into the side.
        const bool sideFirst = !gore.edge1Piece.empty() && !gore.side1.empty() && !gore.basePiece.empty() &&
                               (gore.edge1Piece.front() - gore.side1.front()).norm() < kSameCorner;
        if (sideFirst) {
            WritePiece(w, cutLayer.get(), kCutCode, gore.side1, true);
            WritePiece(w, cutLayer.get(), kCutCode, gore.edge1Piece, false);
        } else {
            WritePiece(w, cutLayer.get(), kCutCode, gore.edge1Piece, false);
            WritePiece(w, cutLayer.get(), kCutCode, gore.side1, false);
        }
        if (!gore.outerPiece.empty()) {
            std::vector<Point2d> outer = gore.outerPiece;
            // Only the two end points are kept, so the straight edge still meets the neighbouring
            // pieces.
            if (straight)
                outer = {gore.outerPiece.front(), gore.outerPiece.back()};
            if (spline)
                w.WritePolySpline(cutLayer.get(), kCutCode, 0, outer.data(), static_cast<int>(outer.size()), false);
            else
                w.WritePolyLine(cutLayer.get(), kCutCode, 0, outer.data(), static_cast<int>(outer.size()), false);
        }
        // From the outer edge the outline runs back to its start, so these three pieces are
        // written in reverse.
        WritePiece(w, cutLayer.get(), kCutCode, gore.side2, true);
        WritePiece(w, cutLayer.get(), kCutCode, gore.edge2Piece, true);
        WritePiece(w, cutLayer.get(), kCutCode, gore.basePiece, true);
        // The cut outline has to end here; the details, marks and label that follow are not part
        // of it.
        w.EndOutline();

        if (details)
            for (std::vector<Point2d>& line : gore.detailLines)
                WritePiece(w, detailLayer.get(), 0, line, false);

        // The last gore has no next gore to overlap it, so it gets no mark.
        if (seamMarks && k != final) {
            double d = gore.overlap;
            // Flipping and mirroring each change the side the overlap lies on, so together they
            // cancel: an overlap of 1000 stays 1000.
            if (flipped)
                d = -d;
            if (m_mirrored)
                d = -d;
            // The mark crosses the outer edge where the next gore's edge lies on this one.
            const std::vector<Point2d>* side = !gore.side2.empty() ? &gore.side2
                                              : (k != 0 && !gore.edge2Piece.empty()) ? &gore.edge2Piece
                                                                                      : nullptr;
            if (!gore.outerPiece.empty() && side != nullptr && side->size() >= 2) {
                const Point2d first = side->front();
                const Point2d last = side->back();
                // The side's last point is its outer end, so q lies one overlap away from the
                // outer corner and dir points inwards.
                const Point2d q = last.translate_orthogonal(first, d);
                const Point2d dir = first - last;
                const double len = dir.norm();
                if (len > 0.0) {
                    const Point2d v = dir * (kSeamMarkLength / len);
                    Point2d x(0.0, 0.0);
                    // Without a crossing there is no mark. Otherwise it runs from the outer edge
                    // inwards for 1000 units, parallel to the chord of the side.
                    if (GeomUtil::PolylineLineProjectedIntersect(gore.outerPiece.data(),
                                                                 static_cast<int>(gore.outerPiece.size()), q, q + v,
                                                                 x) != 0) {
                        Point2d mark[2] = {x, x + v};
                        w.WritePolyLine(detailLayer.get(), 0, 0, mark, 2, false);
                    }
                }
            }
        }

        if (labels) {
            Point2d at(0.0, 0.0);
            // Has to start at zero, since a vertical side or a gore without a usable side leaves
            // it unset.
            double angle = 0.0;
            get_label_pos_rotation(&gore, at, angle);
            writertext::WriteText(w, referenceName, "label", name, at, angle, h);
        }
        w.EndPattern();
    }
    return Point2d(0.0, 0.0);
}

// Expects a gore already flipped and in its output frame. The location picks the side the label
// follows, with the edge piece standing in when that side is empty; if both are empty, pos and
// angle stay as they came in.
void CRadialPatchGores::get_label_pos_rotation(DevelopedGore* gore, Point2d& pos, double& angle)
{
    if (gore == nullptr)
        return;
    const double t = GetGlobalSettings()->GetDAZTextHeight();
    const bool flat = !GetGlobalSettings()->GetFlipped();
    const int location = m_parent != nullptr ? static_cast<int>(m_parent->GetLocation()) : -1;
    const auto pick = [](const std::vector<Point2d>& side, const std::vector<Point2d>& edge) {
        return !side.empty() ? &side : (!edge.empty() ? &edge : nullptr);
    };
    const auto unitOf = [](Point2d d) {
        const double len = d.norm();
        return len > 0.0 ? d * (1.0 / len) : Point2d(0.0, 0.0);
    };

    if (location == PatchLocation::Head) {
        const std::vector<Point2d>* side = pick(gore->side2, gore->edge2Piece);
        if (side == nullptr)
            return;
        const Point2d d = side->back() - side->front();
        AtanAngle(d, angle);
        // For a side pointing down and left atan gives the opposite direction: (-1, -1) yields 45
        // degrees, corrected here to -135.
        if (d.x < 0.0 && d.y < 0.0 && angle > 0.0)
            angle -= modelunits::kPi;
        const Point2d u = unitOf(d);
        // Offset along the side's left normal. With a text height of 500 it is 200, or -700 when
        // flipped, where the text height has to be cleared as well.
        const double l = flat ? kLabelOff : -t - kLabelOff;
        pos = side->front() + u * kLabelAlongHead + Point2d(-u.y, u.x) * l;
        return;
    }
    if (location == PatchLocation::Clew || location == PatchLocation::ReefLeech) {
        if (m_mirrored) {
            const std::vector<Point2d>* side = pick(gore->side1, gore->edge1Piece);
            if (side == nullptr)
                return;
            const Point2d d = side->back() - side->front();
            angle = std::atan2(d.y, d.x);
            // Brings the angle into the range from 0 to a full turn, so -90 degrees becomes 270.
            if (angle < 0.0)
                angle += modelunits::kTwoPi;
            const Point2d u = unitOf(d);
            const double b = flat ? kLabelOff : -t - kLabelOff;
            pos = side->front() + u * kLabelAlong + Point2d(-u.y, u.x) * b;
        } else {
            const std::vector<Point2d>* side = pick(gore->side2, gore->edge2Piece);
            if (side == nullptr)
                return;
            const Point2d d = side->back() - side->front();
            AtanAngle(d, angle);
            const Point2d u = unitOf(d);
            // Subtracted below, so the sign is reversed here: the label ends up 200 to the left of
            // the side, or the text height plus 200 to the right when flipped.
            const double v = flat ? -kLabelOff : t + kLabelOff;
            pos = side->front() + u * kLabelAlong - Point2d(-u.y, u.x) * v;
        }
        return;
    }
    const std::vector<Point2d>* side = pick(gore->side1, gore->edge1Piece);
    if (side == nullptr)
        return;
    const Point2d d = side->back() - side->front();
    AtanAngle(d, angle);
    // A side pointing up and left, such as (-1, 1), has an atan of -45 degrees; half a turn more
    // gives its true direction, 135.
    if (d.x < d.y && d.x < 0.0 && d.y > 0.0 && flat)
        angle += modelunits::kPi;
    const Point2d u = unitOf(d);
    // The reverse of the other locations: it is the unflipped label that has to clear its text
    // height here.
    const double l = flat ? -t - kLabelOff : kLabelOff;
    pos = side->front() + u * kLabelAlong + Point2d(-u.y, u.x) * l;
}

// Runs along the first edge, the curve, then the second edge backwards. Expects the curve to start
// where the first edge ends and to end where the second edge ends.
std::vector<Point2d> CRadialPatchGores::GetPerimeter() const
{
    std::vector<Point2d> perimeter;
    if (m_edge1Points == nullptr || m_edge2Points == nullptr || m_curvePoints == nullptr)
        return perimeter;
    perimeter.assign(m_edge1Points, m_edge1Points + m_numEdge1Points);
    // Starting at 1 here, and at the last point but one below, keeps the shared corners from
    // appearing twice. Runs of 3, 5 and 3 points give 3 + 4 + 2 = 9, plus a closing point if
    // needed.
    for (int i = 1; i < m_numCurvePoints; ++i)
        perimeter.push_back(m_curvePoints[i]);
    for (int i = m_numEdge2Points - 2; i >= 0; --i)
        perimeter.push_back(m_edge2Points[i]);
    // Closed, unless the runs already meet at the first point.
    if (!perimeter.empty() && (perimeter.back() - perimeter.front()).norm() > 0.1)
        perimeter.push_back(perimeter.front());
    return perimeter;
}
