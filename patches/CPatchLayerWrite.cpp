// A patch ply on a cutting file: its second-ply pieces, its gores, or the ply cut as one
// piece with its detail lines, the marks where the patch's other plies end and its
// label; and the reef ring mark of a reef ply.
#include "patches/CPatchLayer.h"

#include "cutting/panels/RadialPanel2d.h"
#include "cutting/panels/WriterText.h"
#include "exchange/panelWriter.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "patches/CRadialPatchGores.h"
#include "patches/CSailPatch.h"
#include "patches/PatchLocation.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

namespace {

// The ring mark runs 1000 across the run; it starts 100 behind it (1000 for a ply that
// wraps round the reef point, whose mark crosses both halves).
constexpr double kRingMarkLength = 1000.0;
constexpr double kRingMarkBack = 100.0;
constexpr double kRingMarkBackWrapped = 1000.0;
// How far the marks of the other plies' ends reach into this one.
constexpr double kPlyEndMark = 1000.0;
// Ends closer than this already close the perimeter.
constexpr double kLayerWriteClosedGap = 0.1;
// The label's distance off its run.
constexpr double kLabelOff = 200.0;

// The choice for one ring mark: edge2 picks the run it crosses, turn is the signed angle in
// radians from the run's direction to the mark's, and back is how far the mark starts behind the
// run.
struct RingRule {
    bool edge2;
    double turn;
    double back;
};

// Which run the ring mark crosses, which way it turns off it and how far back it starts,
// by place, wrapping and the sign of the offset.
RingRule RingRuleFor(int location, bool wrap, bool negative)
{
    constexpr double kLeft = modelunits::kHalfPi;
    constexpr double kRight = -modelunits::kHalfPi;
    // At the reef luff the mark stays on edge 1; the sign of the offset picks the side and
    // wrapping picks the distance back.
    if (location == PatchLocation::ReefLuff)
        return {false, negative ? kRight : kLeft, wrap ? kRingMarkBackWrapped : kRingMarkBack};
    // For the other place the caller passes, the reef leech, a wrapped ply with a positive offset
    // crosses edge 1 turning right; the remaining cases cross edge 2 turning left.
    if (wrap && !negative)
        return {false, kRight, kRingMarkBack};
    return {true, kLeft, kRingMarkBack};
}

using Line = std::vector<Point2d>;

void FlipX(Line& line)
{
    for (Point2d& p : line)
        p.x = -p.x;
}

// Subtracts, so shifting by a point brings that point to the origin.
void Shift(Line& line, Point2d by)
{
    for (Point2d& p : line)
        p = p - by;
}

// The perimeter of E1, C and E2 as the ply's own is made.
Line PerimeterOf(const Line& e1, const Line& c, const Line& e2)
{
    // The curve's first point and edge 2's last are left out because they repeat the ends already
    // added. Runs of 3, 4 and 3 points give 3 + 3 + 2 = 8, plus a closing point when the two
    // corners lie more than 0.1 apart.
    Line p = e1;
    for (size_t i = 1; i < c.size(); ++i)
        p.push_back(c[i]);
    // The signed index lets an edge 2 of one point or none skip the loop; an unsigned size minus 2
    // would wrap round.
    for (int i = static_cast<int>(e2.size()) - 2; i >= 0; --i)
        p.push_back(e2[i]);
    if (p.size() > 1 && (p.back() - p.front()).norm() > kLayerWriteClosedGap)
        p.push_back(p.front());
    return p;
}

void WriteLine(panelWriter& w, char* layer, int code, Line& line, bool reverse)
{
    if (!line.empty())
        w.WritePolyLine(layer, code, 0, line.data(), static_cast<int>(line.size()), reverse);
}

// A copy (new[], the caller's) without points closer than 10 units to their successor.
std::pair<Point2d*, int> DedupedCopy(const Point2d* pts, int count)
{
    // A run of two points or fewer is copied as it stands, so a short edge keeps both ends. The
    // callers check the source pointers for null first.
    int m = count;
    Point2d* copy = GeomUtil::CopyPoints(const_cast<Point2d*>(pts), count);
    if (copy != nullptr && m > 2)
        GeomUtil::RemoveDuplicates(&copy, m);
    return {copy, m};
}

// The atan of the chord's slope; 0 for a vertical chord.
double AtanOrZero(Point2d d) { return d.x != 0.0 ? std::atan(d.y / d.x) : 0.0; }

} // namespace

// Gives the ring mark as two points in the ply's own frame, or an empty line when there is no
// offset, no reef place or no usable run. The callers test for empty.
std::vector<Point2d> CPatchLayer::GetReefRingDetailPoints()
{
    std::vector<Point2d> mark;
    if (m_reefOffset == 0 || !(IsAt(PatchLocation::ReefLuff) || IsAt(PatchLocation::ReefLeech)))
        return mark;
    UpdateOutline(false);
    const RingRule rule =
        RingRuleFor(IsAt(PatchLocation::ReefLuff) ? PatchLocation::ReefLuff : PatchLocation::ReefLeech,
                    m_reefWrapAround, m_reefOffset < 0);
    Point2d* run = rule.edge2 ? m_edge2Points : m_edge1Points;
    const int n = rule.edge2 ? m_numEdge2Points : m_numEdge1Points;
    if (run == nullptr || n < 2)
        return mark;
    // The sign has already served to pick the rule; here the offset is a plain distance along the
    // run.
    const double s = std::abs(m_reefOffset);
    const Point2d a = GeomUtil::PointOnPolyLine(run, n, s);
    // A second point 1000 further on gives the run's local direction. If both fall on the same
    // point there is no direction, and the length check below avoids dividing by zero.
    const Point2d b = GeomUtil::PointOnPolyLine(run, n, s + kRingMarkLength);
    const Point2d d = b - a;
    const double len = d.norm();
    if (len <= 0.0)
        return mark;
    // With a at (300, 0) and the direction turned to +y, a distance back of 100 gives a mark from
    // (300, -100) to (300, 1000).
    const Point2d u = (d * (1.0 / len)).rotate(rule.turn);
    mark.push_back(a - u * rule.back);
    mark.push_back(a + u * kRingMarkLength);
    return mark;
}

// Stores the mark with the ply, whereas Write works the mark out itself and uses it for one write.
void CPatchLayer::AddReefRingDetail()
{
    std::vector<Point2d> mark = GetReefRingDetailPoints();
    if (!mark.empty())
        AddDetailLines(mark);
}

// Takes one of four routes, tested in this order: ply pieces, gores, aligned stack panels, then
// the ply as one piece. A negative materialFilter lets every material through. The gore route
// returns what the gores' own Write gives; the others return (0, 0).
Point2d CPatchLayer::Write(panelWriter& w, Point2d offset, int layerIndex, int materialFilter,
                           const std::vector<CPatchLayer*>& layers)
{
    if (m_parent == nullptr)
        return Point2d(0.0, 0.0);
    const GlobalSettings* settings = GetGlobalSettings();
    const std::string pos = m_parent->GetPositionLabel() != nullptr ? m_parent->GetPositionLabel() : "";
    const std::string sep = settings->GetPanelLabelSeparator().GetString();
    const bool reef = IsAt(PatchLocation::ReefLuff) || IsAt(PatchLocation::ReefLeech);
    const std::string r = std::to_string(m_parent->GetReefNum() + 1);
    const std::string n = std::to_string(layerIndex + 1);
    // Decides for the layer as a whole, for the stack and one-piece routes. Ply pieces test their
    // own materials and the gores are handed the filter.
    const bool passes = materialFilter < 0 || static_cast<int>(m_material) == materialFilter;
    UpdateOutline(false);

    // Stays empty unless a tack has a knockback or a clew a cut-out of at least two points; the
    // routes below take an empty trim as nothing to cut.
    Line trim;
    if (IsAt(PatchLocation::Tack) && m_knockback.size() >= 2)
        trim = m_knockback;
    else if (IsAt(PatchLocation::Clew) && m_cutOut.size() >= 2)
        trim = m_cutOut;
    const Point2d corner1 = m_edge1Points != nullptr && m_numEdge1Points > 0 ? m_edge1Points[0] : Point2d();

    if (m_layerType == Ply) {
        for (size_t i = 0; i < m_plyPanels.size(); ++i) {
            if (materialFilter >= 0 && static_cast<int>(GetMaterial(static_cast<int>(i))) != materialFilter)
                continue;
            // Each piece keeps its own number, written or not.
            const std::string label = reef ? pos + r + sep + n + "_" + std::to_string(i + 1)
                                           : pos + n + sep + std::to_string(i + 1);
            if (!trim.empty())
                m_plyPanels[i]->TrimKnockbackCutout(trim, corner1);
            m_plyPanels[i]->WriteSimple(w, label.c_str(), offset);
        }
        return Point2d(0.0, 0.0);
    }

    // A gore layer for which GetRadialPatchGores gives null does not stop here but goes on to the
    // routes below.
    if (CRadialPatchGores* gores = GetRadialPatchGores(); gores != nullptr && (m_layerType == Gores || m_layerType == NarrowGores)) {
        // The ring mark goes onto the gores for this write only: their stored detail
        // lines come back afterwards, so that writing once per material repeats nothing.
        std::vector<std::vector<Line>> kept;
        // Saved by position, since the lines are put back by index after the write.
        for (const CRadialPatchGores::DevelopedGore* g : gores->GetDevelopedGores())
            kept.push_back(g->detailLines);
        if (reef) {
            const Line mark = GetReefRingDetailPoints();
            const Line inside = mark.empty() ? Line() : GeomUtil::GetPolylineCutToPerimeter(mark, GetPerimeter());
            if (!inside.empty())
                gores->AddDetailLines(inside);
        }
        // The last point of each edge is read here, so both runs must hold one.
        if (!trim.empty() && m_numEdge1Points > 0 && m_numEdge2Points > 0)
            gores->TrimDevelopedGores(trim, corner1, m_edge1Points[m_numEdge1Points - 1],
                                      m_edge2Points[m_numEdge2Points - 1]);
        const Point2d result = gores->Write(w, offset, layerIndex, materialFilter, 0);
        const std::vector<CRadialPatchGores::DevelopedGore*>& developed = gores->GetDevelopedGores();
        for (size_t k = 0; k < developed.size() && k < kept.size(); ++k)
            developed[k]->detailLines = kept[k];
        return result;
    }

    // Returns even when the filter turns the ply down; otherwise a rejected stack would go on to
    // the one-piece route.
    if (m_stackSeams.GetAlignmentEnabled()) {
        if (passes)
            WriteStackPanels(w, offset, reef ? pos + r + sep + n + "_" : pos + n + sep, trim, layers);
        return Point2d(0.0, 0.0);
    }

    // ---- The ply as one piece, from copies: the ply keeps its runs, lines and trims.
    if (!m_parent->IsActive() || !passes)
        return Point2d(0.0, 0.0);
    if (m_edge1Points == nullptr || m_edge2Points == nullptr || m_curvePoints == nullptr)
        return Point2d(0.0, 0.0);
    // One piece needs no piece number: label "A", separator "-" and layerIndex 2 give "A3", or
    // "A1-3" for a reef ply with reef number 0.
    const std::string label = reef ? pos + r + sep + n : pos + n;

    // The ring mark joins this copy, so a second write does not add it to the ply again.
    std::vector<Line> details = m_detailLines;
    if (reef) {
        const Line mark = GetReefRingDetailPoints();
        const Line inside = mark.empty() ? Line() : GeomUtil::GetPolylineCutToPerimeter(mark, GetPerimeter());
        if (!inside.empty())
            details.push_back(inside);
    }

    auto [e1p, n1] = DedupedCopy(m_edge1Points, m_numEdge1Points);
    auto [e2p, n2] = DedupedCopy(m_edge2Points, m_numEdge2Points);
    auto [cp, nc] = DedupedCopy(m_curvePoints, m_numCurvePoints);

    if (!trim.empty()) {
        // Knockbacks run up, cut-outs aft to fore, whichever way they were drawn.
        if (IsAt(PatchLocation::Tack) && trim.front().y > trim.back().y)
            std::reverse(trim.begin(), trim.end());
        if (IsAt(PatchLocation::Clew) && trim.front().x < trim.back().x)
            std::reverse(trim.begin(), trim.end());
        // The trim cuts the ply's detail lines too: it cuts the copies, and the stored
        // lines come back unchanged.
        std::vector<Line> stored = std::move(m_detailLines);
        m_detailLines = details;
        TrimOutlineToCutPoints(e1p, n1, e2p, n2, cp, nc, trim, GetPerimeter());
        details = std::move(m_detailLines);
        m_detailLines = std::move(stored);
    }
    // From here on the work uses these vectors; the arrays came from new[] and are freed with
    // delete[] once copied.
    Line e1(e1p, e1p + n1);
    Line e2(e2p, e2p + n2);
    Line c(cp, cp + nc);
    delete[] e1p;
    delete[] e2p;
    delete[] cp;

    const bool flipped = settings->GetFlipped();
    // Mirroring comes before the shift, so that the shift is taken from the mirrored corner. The
    // detail lines must go through both steps as well, or they would part from the outline.
    if (flipped) {
        FlipX(e1);
        FlipX(c);
        FlipX(e2);
        for (Line& line : details)
            FlipX(line);
    }
    // The corner of edge 1 becomes the pattern's origin, and StartPattern gets offset + shift to
    // put it back in place. A corner at (300, 50) in a flipped write gives a shift of (-300, 50).
    const Point2d shift = !e1.empty() ? e1.front() : (!e2.empty() ? e2.front() : Point2d(0.0, 0.0));
    Shift(e1, shift);
    Shift(c, shift);
    Shift(e2, shift);
    for (Line& line : details)
        Shift(line, shift);

    // Holds the lowest y in x and the highest in y, measured after the shift. Starting from zero
    // keeps the origin's height in the range.
    Point2d yRange(0.0, 0.0);
    for (const Line* line : {&e1, &c, &e2})
        for (const Point2d& p : *line) {
            yRange.x = std::min(yRange.x, p.y);
            yRange.y = std::max(yRange.y, p.y);
        }

    // WriteLine takes a char*, which a std::string's c_str() does not give, so the names are held
    // in CText objects that live until the pattern is finished.
    writertext::CText name(label);
    writertext::CText cut("cut");
    const std::string referenceName = writertext::ReferenceLayerName();
    writertext::CText reference(referenceName);
    w.StartPattern(offset + shift, 0.0, name.get(), yRange);
    constexpr int kCutCode = 1;
    WriteLine(w, cut.get(), kCutCode, e1, false);
    if (!c.empty()) {
        if (GetOutlineStyleSpline())
            w.WritePolySpline(cut.get(), kCutCode, 0, c.data(), static_cast<int>(c.size()), false);
        else
            w.WritePolyLine(cut.get(), kCutCode, 0, c.data(), static_cast<int>(c.size()), false);
    }
    // Edge 2 is stored from the corner outward, so it is written in reverse: the cut goes out
    // along edge 1, over the curve and back to the corner.
    WriteLine(w, cut.get(), kCutCode, e2, true);
    if (!e1.empty() && !e2.empty() && e1.front() != e2.front()) {
        // A head board: its edge closes the gap between the two corners.
        Line board{e2.front(), e1.front()};
        WriteLine(w, cut.get(), kCutCode, board, false);
    }
    // The cut lines end here; the detail lines, marks and label that follow go to the reference
    // layer.
    w.EndOutline();

    for (Line& line : details)
        WriteLine(w, reference.get(), 0, line, false);

    const bool plotBoth = settings->GetPlotSeams() && settings->GetPlotSeamsTemp();
    // Marks need their own setting and also either a writer that can plot reference lines or both
    // seam plot settings switched on.
    if (settings->GetDrawPatchMarks() && (w.GetCanPlotReferenceLines() || plotBoth)) {
        // Built from the trimmed, mirrored and shifted runs, so the other plies' points must go
        // through placed before they are cut to it.
        const Line perimeter = PerimeterOf(e1, c, e2);
        // Each mirroring swaps the side that lies inward, so the sign changes once for a flipped
        // write and once for a mirrored ply; both together give +1000 again.
        double d = flipped ? -kPlyEndMark : kPlyEndMark;
        if (m_mirrored)
            d = -d;
        // Repeats this ply's own flip and shift, in the same order, on a copy of the point; the
        // other ply's runs stay as they are.
        const auto placed = [&](Point2d p) {
            if (flipped)
                p.x = -p.x;
            return p - shift;
        };
        for (CPatchLayer* other : layers) {
            if (other == nullptr)
                continue;
            other->UpdateOutline(false);
            int m1 = 0, m2 = 0, mc = 0;
            Point2d* o1 = other->GetEdge1Points(m1);
            Point2d* o2 = other->GetEdge2Points(m2);
            Point2d* oc = other->GetCurvePoints(mc);
            // With full outlines the other ply's curve is drawn where it crosses this ply,
            // possibly in several pieces, and the two end marks are skipped.
            if (settings->GetPatchOutlineFull()) {
                Line curve;
                for (int i = 0; oc != nullptr && i < mc; ++i)
                    curve.push_back(placed(oc[i]));
                for (Line& piece : GeomUtil::GetPolylinesCutToPerimeter(curve, perimeter))
                    WriteLine(w, reference.get(), 0, piece, false);
                continue;
            }
            if (o1 != nullptr && m1 > 0 && !e1.empty()) {
                const Point2d p = placed(o1[m1 - 1]);
                // The distance has the opposite sign to the one for edge 2, because the inside of
                // the ply lies on opposite sides of the two edges.
                Line mark{p, p.translate_orthogonal(e1.front(), -d)};
                WriteLine(w, reference.get(), 0, mark, false);
            }
            if (o2 != nullptr && m2 > 0 && !e2.empty()) {
                const Point2d q = placed(o2[m2 - 1]);
                Line mark{q, q.translate_orthogonal(e2.front(), d)};
                WriteLine(w, reference.get(), 0, mark, false);
            }
        }
    }

    // The label, placed along one run by the patch's place.
    const double t = settings->GetDAZTextHeight();
    // Sets base to the run's start and dir to its unit chord, and returns the full chord. A run of
    // fewer than two points leaves both at zero, which puts the label at the pattern's origin.
    const auto chordOf = [](const Line& run, Point2d& base, Point2d& dir) {
        if (run.size() < 2)
            return Point2d(0.0, 0.0);
        base = run.front();
        const Point2d d = run.back() - run.front();
        const double len = d.norm();
        dir = len > 0.0 ? d * (1.0 / len) : Point2d(0.0, 0.0);
        return d;
    };
    Point2d base(0.0, 0.0), dir(0.0, 0.0);
    double angle = 0.0;
    // f is the distance along the run and o the signed distance off it, positive towards (-dir.y,
    // dir.x).
    double f = 4000.0;
    double o = kLabelOff;
    const int location = static_cast<int>(m_parent->GetLocation());
    switch (location) {
    case PatchLocation::Head:
    case PatchLocation::Throat:
    case PatchLocation::Peak: {
        const Point2d d = chordOf(e2, base, dir);
        if (d.x != 0.0)
            angle = std::atan(d.y / d.x);
        // atan cannot tell a chord from its reverse. For (-100, -100) it gives 45 degrees, and
        // taking off 180 gives the chord's true -135; a chord of (-100, 100) keeps -45.
        if (d.x < 0.0 && d.y < 0.0 && angle > 0.0)
            angle -= modelunits::kPi;
        f = 2000.0;
        // On the flipped side the text height is added to the distance: with a height of 50 the
        // offset is -250 instead of 200.
        o = flipped ? -(kLabelOff + t) : kLabelOff;
        // A mirrored ply has its text turned by half a turn, and the offset changes sign with it.
        if (m_mirrored) {
            angle += modelunits::kPi;
            o = -o;
        }
        break;
    }
    case PatchLocation::Tack:
    case PatchLocation::Cunningham:
    case 9:
        angle = AtanOrZero(chordOf(e2, base, dir));
        f = 1200.0;
        o = flipped ? -kLabelOff : kLabelOff;
        break;
    case PatchLocation::Clew:
        // The clew is labelled along edge 1, or along edge 2 when mirrored, with the offset's sign
        // opposite to the tack's.
        angle = AtanOrZero(chordOf(m_mirrored ? e2 : e1, base, dir));
        f = 4000.0;
        o = flipped ? kLabelOff : -kLabelOff;
        break;
    case PatchLocation::ReefLuff: {
        const Point2d d = chordOf(e2, base, dir);
        // Uses the chord's full direction rather than atan, with 0 for a vertical chord. A flipped
        // write takes off half a turn, so 30 degrees becomes -150, and moves the label from 2000
        // to 8000 along the run.
        angle = d.x != 0.0 ? d.get_angle() : 0.0;
        f = flipped ? 8000.0 : 2000.0;
        o = flipped ? -kLabelOff : kLabelOff;
        if (flipped)
            angle -= modelunits::kPi;
        break;
    }
    case PatchLocation::ReefLeech:
        angle = chordOf(e2, base, dir).get_angle();
        f = 4000.0;
        o = flipped ? -(t + kLabelOff) : kLabelOff;
        if (m_mirrored) {
            angle += modelunits::kPi;
            o = -o;
        }
        break;
    // Other places keep base and dir at zero, so their label lands on the pattern's origin at
    // angle 0.
    default:
        break;
    }
    // With base (0, 0), dir (1, 0), f 1200 and o 200 the label stands at (1200, 200).
    const Point2d at = base + dir * f + Point2d(-dir.y, dir.x) * o;
    if (settings->GetPlotPanelText())
        writertext::WriteText(w, referenceName, "label", label, at, angle, t);
    w.EndPattern();
    return Point2d(0.0, 0.0);
}

// Fills seams in one of three ways, tested in order: symmetric panels are copied from the ply and
// the given runs go unused, a wrapped reef ply is built with its base run as well, and any other
// ply is built from the three runs. The settings are copied first in each case.
void CPatchLayer::BuildWorkingStackPanels(CPatchStackSeams& seams, const Point2d* e1, int n1, const Point2d* e2,
                                          int n2, const Point2d* c, int nc)
{
    seams.CopySettings(m_stackSeams);
    if (m_stackSeams.GetHasSymmetricPanels()) {
        seams.CopyPanels(m_stackSeams);
    } else if (m_reefWrapAround) {
        int nb = 0;
        Point2d* base = GetReefBasePoints(nb);
        seams.BuildPanelsWrapAround(*m_parent, c, nc, e1, n1, e2, n2, base, nb, IsAt(PatchLocation::ReefLeech));
    } else {
        seams.BuildPanels(*m_parent, c, nc, e1, n1, e2, n2, GetIsAStandardHeadPatch(), GetReefUpsideDown());
    }
}

// Builds the same working panels as WriteStackPanels, but adds no marks and makes no trims before
// they are reported.
void CPatchLayer::PrintStackPanels(std::vector<PrintEntityOutputData*>& out, const std::string& prefix)
{
    UpdateOutline(false);
    if (m_edge1Points == nullptr || m_edge2Points == nullptr || m_curvePoints == nullptr)
        return;
    auto [e1p, n1] = DedupedCopy(m_edge1Points, m_numEdge1Points);
    auto [e2p, n2] = DedupedCopy(m_edge2Points, m_numEdge2Points);
    auto [cp, nc] = DedupedCopy(m_curvePoints, m_numCurvePoints);
    const std::unique_ptr<Point2d[]> e1(e1p), e2(e2p), c(cp);
    // Declared after the arrays, so it is destroyed before the points it was built from.
    CPatchStackSeams seams;
    BuildWorkingStackPanels(seams, e1.get(), n1, e2.get(), n2, c.get(), nc);
    seams.GetDevelopedPatchPrintEntities(out, prefix);
}

// Relies on Write having checked m_parent, applied the material filter and brought the outline up
// to date; it does none of these itself.
void CPatchLayer::WriteStackPanels(panelWriter& w, Point2d offset, const std::string& prefix,
                                   const std::vector<Point2d>& trim, const std::vector<CPatchLayer*>& layers)
{
    if (m_edge1Points == nullptr || m_edge2Points == nullptr || m_curvePoints == nullptr)
        return;
    auto [e1p, n1] = DedupedCopy(m_edge1Points, m_numEdge1Points);
    auto [e2p, n2] = DedupedCopy(m_edge2Points, m_numEdge2Points);
    auto [cp, nc] = DedupedCopy(m_curvePoints, m_numCurvePoints);
    const std::unique_ptr<Point2d[]> e1(e1p), e2(e2p), c(cp);

    // The panels are built (or, mirrored from the other half, copied) into a working
    // set, so that the marks and trims of this write stay out of the ply.
    CPatchStackSeams seams;
    BuildWorkingStackPanels(seams, e1.get(), n1, e2.get(), n2, c.get(), nc);
    if (IsAt(PatchLocation::ReefLuff) || IsAt(PatchLocation::ReefLeech)) {
        const std::vector<Point2d> mark = GetReefRingDetailPoints();
        // The mark goes in whole here, while the gore and one-piece routes first cut it to the
        // perimeter.
        if (!mark.empty())
            seams.AddDetailLines(mark);
    }
    const GlobalSettings* settings = GetGlobalSettings();
    // Both corners, e1[0] and e2[0], are read for the marks, so each run must hold a point.
    if (settings->GetDrawPatchMarks() && n1 > 0 && n2 > 0) {
        const std::vector<Point2d> perimeter = GetPerimeter();
        for (CPatchLayer* other : layers) {
            if (other == nullptr)
                continue;
            other->UpdateOutline(false);
            int m1 = 0, m2 = 0, mc = 0;
            Point2d* o1 = other->GetEdge1Points(m1);
            Point2d* o2 = other->GetEdge2Points(m2);
            Point2d* oc = other->GetCurvePoints(mc);
            if (settings->GetPatchOutlineFull()) {
                // A null curve gives a range of length zero and so an empty line.
                const std::vector<Point2d> curve(oc, oc + (oc != nullptr ? mc : 0));
                for (const std::vector<Point2d>& piece : GeomUtil::GetPolylinesCutToPerimeter(curve, perimeter))
                    seams.AddDetailLines(piece);
                continue;
            }
            if (o1 != nullptr && m1 > 0) {
                // These points are used without flip or shift because the working panels are in
                // the ply's own frame, so the signs of the two mark distances are fixed.
                const Point2d p = o1[m1 - 1];
                seams.AddDetailLines({p, p.translate_orthogonal(e1[0], -kPlyEndMark)});
            }
            if (o2 != nullptr && m2 > 0) {
                const Point2d q = o2[m2 - 1];
                seams.AddDetailLines({q, q.translate_orthogonal(e2[0], kPlyEndMark)});
            }
        }
    }
    for (const std::vector<Point2d>& line : m_detailLines)
        seams.AddDetailLines(line);
    // Trimming comes after the marks and detail lines have been added, and just before the panels
    // are written.
    if (!trim.empty() && n1 > 0 && n2 > 0)
        seams.TrimPanels(trim, e1[0], e1[n1 - 1], e2[n2 - 1]);
    seams.Write(w, prefix, offset, GetOutlineStyleSpline(), static_cast<int>(m_parent->GetLocation()));
}
