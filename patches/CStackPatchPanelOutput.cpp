// A stack panel trimmed by a knockback or cut-out, given detail lines, and written as
// one cutting pattern in its output frame with its seam line and label.
#include "patches/CStackPatchPanel.h"

#include "cutting/panels/WriterText.h"
#include "exchange/panelWriter.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "patches/PatchLocation.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>

namespace {

// The trim line reaches this far past its ends, so that it crosses the whole panel.
constexpr double kTrimReach = 20000.0;
// The label's reference points lie this far along the reference piece.
constexpr double kLabelRefNear = 3000.0;
constexpr double kLabelRefFar = 4000.0;
// The label's distance off the reference piece.
constexpr double kLabelOff = 200.0;

// Brings atan2's range of -pi to pi into 0 to 2 pi, so (0, -1) gives 3 pi / 2 and not -pi / 2. A
// zero vector gives 0.
double DirectionAngle(Point2d d)
{
    double a = std::atan2(d.y, d.x);
    if (a < 0.0)
        a += modelunits::kTwoPi;
    return a;
}

// front() and back() need at least one point, so callers test for an empty piece first. A single
// point gives a zero chord.
Point2d Chord(const std::vector<Point2d>& piece) { return piece.back() - piece.front(); }

// The turn that brings from onto to, taken from the cross and dot products: positive from x
// towards y, so (1, 0) to (0, 1) gives pi / 2. Lengths do not matter, and a zero vector gives 0.
double SignedAngle(Point2d from, Point2d to)
{
    return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
}

} // namespace

// Flip, Translate and Rotate all move the panel through this one list. A point list added to the
// class has to be named here too, or it stays behind when the panel moves.
template <class F>
void CStackPatchPanel::ForEachLine(F f)
{
    for (std::vector<Point2d>* piece : {&m_startSeam, &m_endSeam, &m_endSeamLine, &m_edge2Piece, &m_edge3Piece,
                                        &m_outlinePiece, &m_secondOutlinePiece, &m_basePiece})
        f(*piece);
    for (std::vector<Point2d>& line : m_detailLines)
        f(line);
}

// The line is cut to the outline as it stands at the call, and one wholly outside is dropped.
// Lines added before a Trim are trimmed with the panel.
void CStackPatchPanel::AddDetailLine(const std::vector<Point2d>& line)
{
    std::vector<Point2d> inside = GeomUtil::GetPolylineCutToPerimeter(line, GetOutline());
    if (!inside.empty())
        m_detailLines.push_back(std::move(inside));
}

// Removes from each piece what lies in a closed region with the trim line as one side, and lets
// the line's stretch inside the panel take its place in the outline.
void CStackPatchPanel::Trim(const std::vector<Point2d>& line, Point2d corner, Point2d p2, Point2d p3)
{
    if (line.size() < 2)
        return;
    std::vector<Point2d> extended;
    // A negative distance moves the end away from its neighbour, so the line is lengthened in its
    // own direction.
    extended.push_back(line[0].translate_toward(line[1], -kTrimReach));
    extended.insert(extended.end(), line.begin(), line.end());
    extended.push_back(line.back().translate_toward(line[line.size() - 2], -kTrimReach));
    std::vector<Point2d> region = extended;
    // With an end above the corner, the region gets one more vertex beyond the corner, opposite p2
    // and p3. For corner (0, 0), p2 (10, 0) and p3 (0, 10) it is (-10, -10), which takes the
    // corner into the region.
    if (extended.front().y > corner.y || extended.back().y > corner.y)
        region.push_back(corner + (corner - p2) + (corner - p3));
    region.push_back(region.front());
    // Taken while the pieces are still whole, as the outline changes with the first difference
    // below. An empty result means the line misses the panel, and nothing is changed.
    const std::vector<Point2d> cut = GeomUtil::GetPolylineCutToPerimeter(extended, GetOutline());
    if (cut.empty())
        return;
    bool insert = true;
    for (std::vector<Point2d>* piece :
         {&m_startSeam, &m_endSeam, &m_edge2Piece, &m_edge3Piece, &m_outlinePiece, &m_secondOutlinePiece}) {
        // The first piece to report true ends the insertion, so the cut enters the outline once
        // and not in every piece the region touches.
        if (GeomUtil::GetPolylineSimpleDifference(*piece, region, cut, insert))
            insert = false;
    }
    // The seam line and the details are drawn inside the panel and are no part of its outline, so
    // they are shortened but never given the cut.
    GeomUtil::GetPolylineSimpleDifference(m_endSeamLine, region, cut, false);
    for (std::vector<Point2d>& detail : m_detailLines)
        GeomUtil::GetPolylineSimpleDifference(detail, region, cut, false);
}

// Mirrors about the y axis in place, so a second call undoes the first. The stored direction is
// mirrored as well, or a bisector alignment would turn the mirrored panel by the unmirrored
// direction.
void CStackPatchPanel::Flip()
{
    ForEachLine([](std::vector<Point2d>& line) {
        for (Point2d& p : line)
            p.x = -p.x;
    });
    m_storedDirection.x = -m_storedDirection.x;
}

void CStackPatchPanel::Translate(double dx, double dy)
{
    ForEachLine([dx, dy](std::vector<Point2d>& line) {
        for (Point2d& p : line)
            p = Point2d(p.x + dx, p.y + dy);
    });
}

void CStackPatchPanel::Rotate(double angle)
{
    ForEachLine([angle](std::vector<Point2d>& line) {
        for (Point2d& p : line)
            p = p.rotate(angle);
    });
}

// Puts the reference piece's first point at the origin and turns the panel. The end seam is
// preferred, then the start seam, then the edges. A seam from (100, 200) to (100, 700) gives
// offset (-100, -200) and b = -pi / 2, which lays it along +x. The returned b leaves out
// m_angleToEdge, though the panel is turned by both.
double CStackPatchPanel::AlignForOutput(Point2d& offset, bool flipped)
{
    offset = Point2d(0.0, 0.0);
    double b = 0.0;
    const std::vector<Point2d>* seam = !m_endSeam.empty() ? &m_endSeam : (!m_startSeam.empty() ? &m_startSeam : nullptr);
    if (seam != nullptr) {
        b = -DirectionAngle(Chord(*seam));
        offset = Point2d(-seam->front().x, -seam->front().y);
    } else if (!m_edge2Piece.empty() && !m_edge3Piece.empty()) {
        Point2d f(0.0, 0.0);
        switch (m_alignment) {
        case AlignEdge2:
            f = Chord(m_edge2Piece);
            offset = Point2d(-m_edge2Piece.front().x, -m_edge2Piece.front().y);
            break;
        case AlignEdge3:
            f = Chord(m_edge3Piece);
            offset = Point2d(-m_edge3Piece.front().x, -m_edge3Piece.front().y);
            break;
        case AlignBisector: {
            const Point2d c2 = Chord(m_edge2Piece);
            // Half the signed turn from edge 2 to edge 3 lies between them: chords (1, 0) and (0,
            // 1) give 45 degrees.
            f = m_usesStoredDirection ? m_storedDirection : c2.rotate(SignedAngle(c2, Chord(m_edge3Piece)) / 2.0);
            const Point2d mean = (m_edge2Piece.front() + m_edge3Piece.front()) * 0.5;
            offset = Point2d(-mean.x, -mean.y);
            break;
        }
        default:
            break;
        }
        // Here f is turned onto -y, or +y when flipped, instead of onto +x. Seams never take this
        // branch.
        if (m_alignmentAngle == AcrossReference)
            b = SignedAngle(f, flipped ? Point2d(0.0, 1.0) : Point2d(0.0, -1.0));
        else
            b = -DirectionAngle(f);
    }
    // Rotation is about the origin, so the move comes first; the other way round the reference
    // point would end up off the origin.
    Translate(offset.x, offset.y);
    Rotate(b - m_angleToEdge);
    return b;
}

// Not a point: x holds the lowest y and y the highest, both 0 without points. The first point
// seeds both, so heights from 100 to 300 are not stretched down to 0.
Point2d CStackPatchPanel::GetVerticalExtent() const
{
    bool any = false;
    Point2d extent(0.0, 0.0);
    for (const std::vector<Point2d>* piece : {&m_startSeam, &m_endSeam, &m_edge2Piece, &m_edge3Piece, &m_basePiece,
                                              &m_secondOutlinePiece, &m_outlinePiece})
        for (const Point2d& p : *piece) {
            extent.x = any ? std::min(extent.x, p.y) : p.y;
            extent.y = any ? std::max(extent.y, p.y) : p.y;
            any = true;
        }
    return extent;
}

void CStackPatchPanel::GetLabelReferencePoints(Point2d& p1, Point2d& p2, int location) const
{
    p1 = Point2d(0.0, 0.0);
    p2 = Point2d(0.0, 0.0);
    const std::vector<Point2d>* piece = nullptr;
    // Relies on the numeric order of the PatchLocation values: those from Tack to Cunningham
    // choose by edge, the others take the first piece that has points.
    if (location >= PatchLocation::Tack && location <= PatchLocation::Cunningham) {
        const bool edge3 = (location == PatchLocation::Clew || location == PatchLocation::ReefLeech) && !m_mirrored;
        const std::vector<Point2d>& preferred = edge3 ? m_edge3Piece : m_edge2Piece;
        const std::vector<Point2d>& alternative = edge3 ? m_edge2Piece : m_edge3Piece;
        piece = !preferred.empty()     ? &preferred
              : !m_startSeam.empty()   ? &m_startSeam
              : !alternative.empty()   ? &alternative
                                       : nullptr;
    } else {
        for (const std::vector<Point2d>* p : {&m_startSeam, &m_edge2Piece, &m_edge3Piece, &m_basePiece})
            if (!p->empty()) {
                piece = p;
                break;
            }
    }
    if (piece == nullptr)
        return;
    Point2d* pts = const_cast<Point2d*>(piece->data());
    const int n = static_cast<int>(piece->size());
    p1 = GeomUtil::PointOnPolyLine(pts, n, kLabelRefNear);
    p2 = GeomUtil::PointOnPolyLine(pts, n, kLabelRefFar);
}

// The angle follows the reference piece, and the label goes on the side where the outline's points
// lie on average. For p1 (3000, 0), p2 (4000, 0) and a mean of (3500, 800), cross is 800000, so
// the label stands at (3000, 200). On the other side, or with no side found, the text height is
// added to the distance.
void CStackPatchPanel::GetLabelPosition(Point2d& position, double& angle, int location) const
{
    Point2d p1, p2;
    GetLabelReferencePoints(p1, p2, location);
    const Point2d d = p2 - p1;
    angle = DirectionAngle(d);
    const std::vector<Point2d> outline = GetOutline();
    Point2d c(0.0, 0.0);
    for (const Point2d& p : outline)
        c = c + p;
    if (!outline.empty())
        c = c * (1.0 / static_cast<double>(outline.size()));
    int side = 0;
    if (c != p1 && c != p2) {
        const double cross = (c.y - p1.y) * d.x - (c.x - p1.x) * d.y;
        side = cross > 0.0 ? 1 : (cross < 0.0 ? -1 : 0);
    }
    // Without a reference piece both points are (0, 0); the test avoids a division by zero and the
    // label lands at p1 with angle 0.
    const double len = d.norm();
    const Point2d u = len > 0.0 ? d * (1.0 / len) : Point2d(0.0, 0.0);
    if (side == 1)
        position = p1 + Point2d(-u.y, u.x) * kLabelOff;
    else
        position = p1 + Point2d(u.y, -u.x) * (GetGlobalSettings()->GetDAZTextHeight() + kLabelOff);
}

// Mirrors and moves the panel itself and leaves it in the output frame, so a panel needed again in
// its own place has to be written from a copy.
void CStackPatchPanel::Write(panelWriter& writer, Point2d origin, const std::string& label, bool flipped,
                             bool splineOutline, int location)
{
    if (flipped)
        Flip();
    Point2d offset;
    const double b = AlignForOutput(offset, flipped);
    const Point2d extent = GetVerticalExtent();
    writertext::CText name(label);
    // Hands the writer the way back from the output frame: with offset (-100, -200), b = -pi / 2
    // and origin (0, 0) it gets (100, 200) and 90 degrees.
    writer.StartPattern(origin - offset, -b * 180.0 / modelunits::kPi, name.get(), extent);
    writertext::CText cut("cut");
    for (const OutlinePiece& piece : GetOutlinePieces()) {
        if (piece.points == nullptr || piece.points->empty())
            continue;
        Point2d* pts = const_cast<Point2d*>(piece.points->data());
        const int n = static_cast<int>(piece.points->size());
        if (piece.outline && splineOutline)
            writer.WritePolySpline(cut.get(), 1, 0, pts, n, piece.reversed);
        else
            writer.WritePolyLine(cut.get(), 1, 0, pts, n, piece.reversed);
    }
    // Closes the cut contour; the seam line, details and label that follow all go on the reference
    // layer.
    writer.EndOutline();

    const GlobalSettings* settings = GetGlobalSettings();
    const std::string referenceName = writertext::ReferenceLayerName();
    writertext::CText reference(referenceName);
    const bool plotBoth = settings->GetPlotSeams() && settings->GetPlotSeamsTemp();
    if ((writer.GetCanPlotReferenceLines() || plotBoth) && !m_endSeamLine.empty())
        writer.WritePolyLine(reference.get(), 0, 0, m_endSeamLine.data(), static_cast<int>(m_endSeamLine.size()),
                             false);
    for (std::vector<Point2d>& line : m_detailLines)
        if (!line.empty())
            writer.WritePolyLine(reference.get(), 0, 0, line.data(), static_cast<int>(line.size()), false);
    if (settings->GetPlotPanelText()) {
        Point2d at;
        double angle = 0.0;
        // Read after the alignment, so the position is already in the output frame like the pieces
        // written above.
        GetLabelPosition(at, angle, location);
        writertext::WriteText(writer, referenceName, "label", label, at, angle, settings->GetDAZTextHeight());
    }
    writer.EndPattern();
}
