// A leaf zone in the 3D view and for meshing: each seam as a polyline on the sail and
// the zone's boundary, kept in a cache of outlines until the seams or the boundary
// change, drawn in OpenGL, written to a 3D exporter and handed to the mesh builder.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailZone.h"
#include "geometry/GeomUtil.h"
#include "geometry/curves/MeshWriter.h"
#include "geometry/ModelRounding.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "platform/MessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <GL/gl.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Edge = std::vector<Point3i>;

// The quarter turn of the spinnaker's side surfaces, as the kernel forms it.
constexpr double kZoneGLQuarterPi = modelunits::kPi / 4;
// Cut positions are held as percentages of an edge. Dividing by this gives the fraction from 0 to
// 1 that the code below multiplies by an edge's length, so a left position of 25 becomes 0.25.
constexpr double kZoneGLPercent = 100.0;
// The two-sided radial zone's spinnaker seams crowd towards their lower end when the
// ends had to be swapped, and towards the upper end otherwise.
constexpr double kSwappedSeamExponent = 1.3;
constexpr double kPlainSeamExponent = 0.65;
// Side pieces of a cross-cut band drop points this close (0.1 mm) to the last kept.
constexpr double kZoneGLSideTolerance = 10.0;

int ZoneGLCount(const Edge& e) { return static_cast<int>(e.size()); }

// The polyline's point at arc length s; the origin for an empty one.
Point3i ZoneGLAt(Edge& e, double s) { return e.empty() ? Point3i() : GeomUtil::PointOnPolyLine(e.data(), ZoneGLCount(e), s); }

// One line strip in the current colour, every y times scale.
void ZoneGLStrip(const Point3i* pts, int n, double scale)
{
    // Vertices are stretched one by one here and the matrix is left alone. A caller that also
    // scaled the modelview matrix would stretch y twice.
    if (pts == nullptr || n <= 0)
        return;
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i < n; ++i)
        glVertex3d(pts[i].x, pts[i].y * scale, pts[i].z);
    glEnd();
}

void ZoneGLStrip(const Edge& e, double scale) { ZoneGLStrip(e.data(), ZoneGLCount(e), scale); }

// The current colour is left blue, so whatever is drawn next has to set its own. An empty edge
// returns before the colour is touched.
void BlueStrip(const Edge& e, double scale)
{
    if (e.empty())
        return;
    glColor3f(0.0f, 0.0f, 1.0f);
    ZoneGLStrip(e, scale);
}

// A strip whose colour is set inside its begin and end, as the cross-cut drawing does.
void ColouredStrip(const Edge& e, const float* colour, double scale)
{
    if (e.empty())
        return;
    glBegin(GL_LINE_STRIP);
    glColor4fv(colour);
    for (const Point3i& p : e)
        glVertex3d(p.x, p.y * scale, p.z);
    glEnd();
}

// Without settings the array keeps what it held, so callers need a usable colour in it beforehand:
// DrawSeamGL fills in opaque black first, while DrawGLAndCache falls back on whatever m_drawColour
// held.
void PanelColour(float* out)
{
    if (const GlobalSettings* settings = GetGlobalSettings())
        settings->Get3DPanelColour(out);
}

// The two-sided radial zone's message, shown when a seam ends nowhere.
void ShowOneEdgeIntersection(const char* caption) { MessageBoxA(nullptr, "Error", caption, MB_OK); }

} // namespace

// ---- The cache.

void CSailZoneContents::build_outlines3d(CSailZone* zone)
{
    // The boundary is brought up to date first, because the edges are tested just below and copied
    // at the end. With a null zone the edges already held are used.
    if (zone != nullptr)
        get_boundary(zone);
    if (m_bottom.empty() && m_top.empty() && m_luffSide.empty() && m_leechSide.empty())
        return;
    m_spinnaker = SpinSail();
    m_outlines.clear();
    if (!m_cuts.empty()) {
        // Each case here ends in AppendSeamOutlines, and StyleSeamPoints then switches on the same
        // style again. A new style therefore needs a case in both places; with only one of them
        // its seams are missing from the cache.
        switch (m_style) {
        case PanelEnums::ZONE_CROSS_CUT:
            // This has to run before the next call, so that the seams are traced from the cut
            // positions it leaves behind.
            switchCrossCutsToLeechPos(zone);
            GetCrossCutGL(zone, m_outlines);
            break;
        case PanelEnums::ZONE_FAN_CUT:
            GetFanCutGL(zone, m_outlines);
            break;
        case PanelEnums::ZONE_RADIAL_AFT:
            GetRadialAftGL(zone, m_outlines);
            break;
        case PanelEnums::ZONE_RADIAL_FWD:
            GetRadialFwdGL(zone, m_outlines);
            break;
        case PanelEnums::ZONE_VERTICAL:
            GetVerticalGL(zone, m_outlines);
            break;
        default:
            break;
        }
    }
    // The boundary is added even when the zone has no seams, and it comes last. Three seams that
    // all yield points and four filled edges give seven outlines, with the seams at indices 0 to
    // 2.
    GetOutlineGL(zone, m_outlines);
}

// A set m_generated means the cache is out of date, despite its name. The rebuild happens on the
// next request, and later requests return the same vector without tracing any seam again.
std::vector<polyLine3i>& CSailZoneContents::GetOutlines3d(CSailZone* zone)
{
    if (m_generated) {
        build_outlines3d(zone);
        m_generated = false;
    }
    return m_outlines;
}

// The pointers lead into the cache itself. They must not be deleted, and they dangle once a
// rebuild clears the vector. Entries already in the caller's list are kept.
void CSailZoneContents::Get3DOutlinesAndCuts(CSailZone* zone, std::vector<polyLine3i*>& out)
{
    for (polyLine3i& outline : GetOutlines3d(zone))
        out.push_back(&outline);
}

void CSailZoneContents::DrawMesh(MeshWriter& writer, CSailZone* zone)
{
    for (polyLine3i& outline : GetOutlines3d(zone)) {
        // The writer is handed an array of its own, as every caller of it does.
        int n = 0;
        // The copy also sets n and is freed at the end of each pass, so the cached points stay as
        // they are whatever the writer does with its array.
        std::unique_ptr<Point3i[]> points(newarray::Copy(outline.points, n));
        writer.WritePolyLine(points.get(), n);
    }
}

void CSailZoneContents::DrawGL(CSailZone* zone, double scale, float* colour) { DrawGLAndCache(zone, scale, colour); }

// The scale goes into the matrix and not into the points, so one cache serves every scale. At
// scale 2 a point with y 300 appears at 600, while its x and z stay put.
void CSailZoneContents::DrawGLAndCache(CSailZone* zone, double scale, float* colour)
{
    std::vector<polyLine3i>& outlines = GetOutlines3d(zone);
    // A given colour must have four components. It is kept in m_drawColour, which DrawCrossCutGL
    // and DrawBiRadialGL read later without setting it themselves.
    if (colour != nullptr)
        std::copy(colour, colour + 4, m_drawColour);
    else
        PanelColour(m_drawColour);
    glPushMatrix();
    glScaled(1.0, scale, 1.0);
    glColor4fv(m_drawColour);
    for (const polyLine3i& outline : outlines) {
        glBegin(GL_LINE_STRIP);
        for (const Point3i& p : outline.points)
            glVertex3i(p.x, p.y, p.z);
        glEnd();
    }
    glPopMatrix();
}

// ---- The seam polylines by style.

Point3i* CSailZoneContents::get_crosscut_points(CSailZone* zone, CSailCut* cut, int& n)
{
    // The count is zeroed before any return, so a null result goes with a count of 0. A non-null
    // result is a new array that belongs to the caller.
    n = 0;
    if (cut == nullptr || m_sail == nullptr)
        return nullptr;
    Point3i left, right;
    double alpha = 0.0;
    // The corner percentages go in as fractions, and the call fills in both end points and alpha,
    // which the curve below is then built from.
    get_crosscut_end_points(zone, cut->GetTopLeft() / kZoneGLPercent, cut->GetBottomRight() / kZoneGLPercent, left, right, alpha);
    std::vector<Point3i> curve = CrossCutCurve(cut, left, right, alpha, 0, CrossSpacingExponent(), false);
    return newarray::CopyOrNull(curve, n);
}

// The cache, DrawSeamsAndOutline and the mesh builder all get their seams here, so a change to a
// style's tracing reaches all three. DrawFanCutGL, DrawCrossCutGL and DrawBiRadialGL trace their
// own lines and have to be changed separately. A style without a case gives null and a count of 0.
Point3i* CSailZoneContents::StyleSeamPoints(CSailZone* zone, CSailCut* cut, int& n)
{
    n = 0;
    switch (m_style) {
    case PanelEnums::ZONE_CROSS_CUT:
        return get_crosscut_points(zone, cut, n);
    case PanelEnums::ZONE_FAN_CUT:
    case PanelEnums::ZONE_VERTICAL:
        return get_vertical_cut_points(zone, cut, n);
    case PanelEnums::ZONE_RADIAL_AFT:
        return get_radialaft_cut_points(zone, cut, n);
    case PanelEnums::ZONE_RADIAL_FWD:
        return get_radialfwd_cut_points(zone, cut, n);
    default:
        return nullptr;
    }
}

void CSailZoneContents::AppendSeamOutlines(CSailZone* zone, std::vector<polyLine3i>& out)
{
    for (const auto& cut : m_cuts) {
        int n = 0;
        // The array is owned here and its points are copied into the outline. A seam without
        // points is left out, so positions in the list need not match those in m_cuts: if the
        // second of three seams is empty, the third becomes the second one added.
        std::unique_ptr<Point3i[]> points(StyleSeamPoints(zone, cut.get(), n));
        if (points != nullptr && n > 0)
            out.emplace_back(std::vector<Point3i>(points.get(), points.get() + n));
    }
}

// This and the four functions after it run the same loop. The tracing is chosen by m_style, not by
// which of them is called.
void CSailZoneContents::GetRadialFwdGL(CSailZone* zone, std::vector<polyLine3i>& out)
{
    AppendSeamOutlines(zone, out);
}

void CSailZoneContents::GetRadialAftGL(CSailZone* zone, std::vector<polyLine3i>& out)
{
    AppendSeamOutlines(zone, out);
}

void CSailZoneContents::GetVerticalGL(CSailZone* zone, std::vector<polyLine3i>& out) { AppendSeamOutlines(zone, out); }

void CSailZoneContents::GetFanCutGL(CSailZone* zone, std::vector<polyLine3i>& out) { AppendSeamOutlines(zone, out); }

void CSailZoneContents::GetCrossCutGL(CSailZone* zone, std::vector<polyLine3i>& out) { AppendSeamOutlines(zone, out); }

// The edges are copied as the last boundary update left them, so a later change to them does not
// show in the outlines until the cache is rebuilt.
void CSailZoneContents::GetOutlineGL(CSailZone*, std::vector<polyLine3i>& out)
{
    for (const Edge* edge : {&m_leechSide, &m_luffSide, &m_bottom, &m_top})
        if (!edge->empty())
            out.emplace_back(*edge);
}

// One seam is traced afresh without going through the cache, and the caller owns the array. Unlike
// the drawing functions, this updates the boundary only when it is marked dirty. The last argument
// is ignored.
Point3i* CSailZoneContents::GetCutPoints3dForMesh(CSailZone* zone, int seam, int& n, double)
{
    n = 0;
    m_spinnaker = SpinSail();
    if (m_boundaryDirty && zone != nullptr)
        get_boundary(zone);
    CSailCut* cut = GetCut(seam);
    if (cut == nullptr)
        return nullptr;
    return StyleSeamPoints(zone, cut, n);
}

// ---- Immediate drawing.

void CSailZoneContents::DrawOutlineGL(double scale)
{
    for (const Edge* edge : {&m_leechSide, &m_luffSide, &m_bottom, &m_top})
        BlueStrip(*edge, scale);
}

void CSailZoneContents::DrawSeamGL(Point3i* points, int n, double scale)
{
    // DrawSeamsAndOutline passes on the result of StyleSeamPoints unchecked, so a seam without
    // points arrives here as null with a count of 0.
    if (points == nullptr || n <= 0)
        return;
    float colour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    PanelColour(colour);
    glColor4fv(colour);
    ZoneGLStrip(points, n, scale);
    // A stretched depth shows how far the seam bows from its chord.
    if (scale > 1.0) {
        glColor4f(1.0f, 0.0f, 0.0f, 1.0f);
        // The guard above ensures at least one point, so both reads are in range. With a single
        // point the chord shrinks to that point.
        const Point3i chord[2] = {points[0], points[n - 1]};
        ZoneGLStrip(chord, 2, scale);
    }
}

void CSailZoneContents::DrawSeamGL(Point3i a, Point3i b, Point2d, Point2d, bool side, double scale)
{
    if (m_sail == nullptr)
        return;
    // A spinnaker seam is traced on the surface turned by plus a quarter of pi when side is true
    // and by minus a quarter otherwise. Other sails use the unturned surface.
    const double angle = SpinSail() ? (side ? kZoneGLQuarterPi : -kZoneGLQuarterPi) : 0.0;
    int n = 0;
    std::unique_ptr<Point3i[]> line(m_sail->GetSurface(angle).ComputeGeodesic(a, b, n, 1.0));
    if (line != nullptr && n > 0)
        BlueStrip(Edge(line.get(), line.get() + n), scale);
}

// Nothing here comes from the cache: each call updates the boundary and traces every seam again.
// The update has to come first, as the outline drawn at the end uses the same edges.
void CSailZoneContents::DrawSeamsAndOutline(CSailZone* zone, double scale)
{
    if (zone != nullptr)
        get_boundary(zone);
    for (const auto& cut : m_cuts) {
        int n = 0;
        std::unique_ptr<Point3i[]> points(StyleSeamPoints(zone, cut.get(), n));
        DrawSeamGL(points.get(), n, scale);
    }
    DrawOutlineGL(scale);
}

void CSailZoneContents::DrawRadialFwdGL(CSailZone* zone, double scale) { DrawSeamsAndOutline(zone, scale); }

void CSailZoneContents::DrawRadialAftGL(CSailZone* zone, double scale) { DrawSeamsAndOutline(zone, scale); }

void CSailZoneContents::DrawVerticalGL(CSailZone* zone, double scale) { DrawSeamsAndOutline(zone, scale); }

void CSailZoneContents::DrawFanCutGL(CSailZone* zone, double scale)
{
    if (zone != nullptr)
        get_boundary(zone);
    if (m_sail == nullptr)
        return;
    double angle = 0.0;
    if (SpinSail() && zone != nullptr) {
        Point2d topLeft, bottomRight;
        zone->GetBottomCut(topLeft, bottomRight);
        const double b = bottomRight.x, t = topLeft.x;
        // A spinnaker zone's own bottom cut picks the surface. With b 0.3 and t 0 the angle is
        // plus a quarter of pi, and with b 0.8 and t 0.6 it is minus a quarter. Mixed cases, such
        // as b 0.8 with t 0, keep 0.
        if ((b == 0.0 || t == 0.0) && b < 0.5)
            angle = kZoneGLQuarterPi;
        else if (b != 0.0 && t != 0.0 && b > 0.5)
            angle = -kZoneGLQuarterPi;
    }
    SailSurface& surface = m_sail->GetSurface(angle);
    for (const auto& cut : m_cuts) {
        const Point2d topLeft = cut->GetTopLeft() / kZoneGLPercent, bottomRight = cut->GetBottomRight() / kZoneGLPercent;
        // A cut with all four positions at 0 touches no edge. The message ends the whole drawing,
        // so later seams and the outline are not drawn.
        if (topLeft.x == 0.0 && topLeft.y == 0.0 && bottomRight.x == 0.0 && bottomRight.y == 0.0) {
            // The sentence stands in the title bar, as the sub-panel division shows it.
            ShowOneEdgeIntersection("FanCut panel only has one edge intersection");
            return;
        }
        int ne = 0;
        std::unique_ptr<Point3i[]> ends(get_vertical_end_points(zone, topLeft, bottomRight, ne));
        // A seam needs two end points for a geodesic. One without them is passed over, and the
        // remaining seams are still drawn.
        if (ends == nullptr || ne < 2)
            continue;
        int n = 0;
        std::unique_ptr<Point3i[]> line(surface.ComputeGeodesic(ends[0], ends[1], n, 1.0));
        if (line != nullptr && n > 0)
            BlueStrip(Edge(line.get(), line.get() + n), scale);
    }
    DrawOutlineGL(scale);
}

void CSailZoneContents::DrawCrossCutGL(CSailZone* zone, double scale)
{
    if (zone == nullptr || m_sail == nullptr)
        return;
    get_boundary(zone);
    const double exponent = CrossSpacingExponent();
    const bool root = zone->IsRoot();
    SailSurface& surface = m_sail->GetSurface(0.0);

    // The previous edge is the zone's own bottom until the first seam takes over.
    Edge previous = m_bottom;
    double prevL = 0.0, prevR = 0.0;
    // There is one band more than there are seams, and the extra pass has no cut and closes the
    // zone at its top. Two seams make three passes: bottom to first seam, first to second, second
    // to top.
    const int passes = GetNumCuts() + 1;
    for (int i = 0; i < passes; ++i) {
        const CSailCut* cut = i < GetNumCuts() ? m_cuts[static_cast<size_t>(i)].get() : nullptr;
        const double l = cut != nullptr ? cut->GetLeft() / kZoneGLPercent : 1.0;
        const double r = cut != nullptr ? cut->GetRight() / kZoneGLPercent : 1.0;

        Edge current;
        // A seam with either end at 100 percent is replaced by the whole top edge. The exact
        // comparison holds because 100 divided by 100.0 is exactly 1.
        if (l == 1.0 || r == 1.0) {
            current = m_top;
        } else {
            Point3i luffEnd, leechEnd;
            // The root zone takes its ends from the sail itself, other zones from their own side
            // polylines by arc length. With l 0.25 and a luff length of 4000 the luff end lies
            // 1000 along the side.
            if (root) {
                luffEnd = m_sail->GetLuffSurface(l, m_sail->ToLuffPos(r));
                leechEnd = m_sail->GetLeechSurface(l, r);
            } else {
                luffEnd = ZoneGLAt(m_luffSide, l * m_luffLength);
                leechEnd = ZoneGLAt(m_leechSide, r * m_leechLength);
            }
            // The seam takes as many points as the edge below it.
            int n = ZoneGLCount(previous);
            current = newarray::Take(surface.ComputeGeodesic(luffEnd, leechEnd, n, exponent), n);
        }

        Edge luffPiece, leechPiece;
        if (root) {
            if (!current.empty() && !previous.empty()) {
                int n = 0;
                // The heights of the first points bound the luff piece and those of the last
                // points the leech piece. This relies on both edges of the band running from luff
                // to leech, as the geodesic above does.
                luffPiece = newarray::Take(m_sail->GetLuffPoints(previous.front().z, current.front().z, n), n);
                leechPiece = newarray::Take(m_sail->GetLeechPoints(previous.back().z, current.back().z, n), n);
                GeomUtil::RemoveDuplicates(luffPiece, kZoneGLSideTolerance);
                GeomUtil::RemoveDuplicates(leechPiece, kZoneGLSideTolerance);
            }
        } else if (m_luffSide.size() > 1 && m_leechSide.size() > 1) {
            int n = 0;
            // The piece runs from the previous seam's fraction to this one's. Seams at 25 and 60
            // percent split the side into 0 to 0.25, 0.25 to 0.6 and 0.6 to 1.
            luffPiece = newarray::Take(GeomUtil::GetPointsFromPolyLine(m_luffSide.data(), ZoneGLCount(m_luffSide),
                                                                       prevL * m_luffLength, l * m_luffLength, n),
                                       n);
            leechPiece = newarray::Take(GeomUtil::GetPointsFromPolyLine(m_leechSide.data(), ZoneGLCount(m_leechSide),
                                                                        prevR * m_leechLength, r * m_leechLength, n),
                                        n);
        }

        // A seam between two bands is drawn twice, first as the current edge and then as the
        // previous edge of the next pass.
        for (const Edge* e : {&current, &previous, &luffPiece, &leechPiece})
            ColouredStrip(*e, m_drawColour, scale);
        // The current edge may be moved away only now, after the strips above have read it.
        previous = std::move(current);
        prevL = l;
        prevR = r;
    }
}

void CSailZoneContents::DrawBiRadialGL(CSailZone* zone, double)
{
    if (zone != nullptr)
        get_boundary(zone);
    if (m_sail == nullptr || m_cuts.empty())
        return;
    constexpr double kTrueDepth = 1.0;
    // The first cut is the middle seam that divides the zone, and the other cuts are placed
    // relative to it. It must therefore be traced before any of them.
    const CSailRadialCut& first = *m_cuts.front();
    const double tm = first.GetTop() / kZoneGLPercent * m_topLength;
    const double bm = first.GetBottom() / kZoneGLPercent * m_bottomLength;
    SailSurface& mainSurface = m_sail->GetSurface(0.0);
    int nm = 0;
    Edge middle = newarray::Take(mainSurface.ComputeGeodesic(ZoneGLAt(m_bottom, bm), ZoneGLAt(m_top, tm), nm, 1.0), nm);
    // With fewer than two points the length is 0, so every fraction along the middle seam then
    // resolves to distance 0.
    const double middleLength = middle.size() > 1 ? GeomUtil::SumLength(middle.data(), ZoneGLCount(middle)) : 0.0;

    // One side of the middle seam: the polylines its seams end on and the parts of the
    // top and bottom boundary it spans.
    struct Side {
        Edge* left;
        double leftLength;
        Edge* right;
        double rightLength;
        double topStart, topPart, bottomStart, bottomPart;
        bool luffSide;
    };
    // The middle seam is the right edge of one side and the left edge of the other. If it meets a
    // top edge of 5000 at 40 percent, tm is 2000: the luff side spans 0 to 2000 and the leech side
    // the remaining 3000.
    const Side luffSide{&m_luffSide, m_luffLength, &middle, middleLength, 0.0, tm, 0.0, bm, true};
    const Side leechSide{&middle, middleLength, &m_leechSide, m_leechLength, tm, m_topLength - tm,
                         bm, m_bottomLength - bm, false};
    const Side* side = GetNumSegments() == 1 ? &leechSide : &luffSide;
    const bool spin = SpinSail();

    for (int k = 1; k < GetNumCuts(); ++k) {
        const CSailRadialCut& cut = *m_cuts[static_cast<size_t>(k)];
        const double t = cut.GetTop() / kZoneGLPercent, l = cut.GetLeft() / kZoneGLPercent;
        const double b = cut.GetBottom() / kZoneGLPercent, r = cut.GetRight() / kZoneGLPercent;
        // The fraction counts within the side's own part of the edge. With topStart 2000 and
        // topPart 3000, a t of 0.5 lies 3500 along the top.
        const auto onTop = [&] { return ZoneGLAt(m_top, side->topStart + t * side->topPart); };
        const auto onLeft = [&] { return ZoneGLAt(*side->left, l * side->leftLength); };
        const auto onBottom = [&] { return ZoneGLAt(m_bottom, side->bottomStart + b * side->bottomPart); };
        const auto onRight = [&] { return ZoneGLAt(*side->right, r * side->rightLength); };
        const auto corner = [&] {
            if (m_bottom.empty())
                return Point3i();
            return side->luffSide ? m_bottom.front() : m_bottom.back();
        };
        Point3i start, end;
        // A position of 0 means that the seam does not meet that edge. The first two non-zero
        // ones, in the order top, left, bottom, right, give the ends, so t 0.3 and b 0.5 with l 0
        // run from top to bottom. If only one is set, the seam ends at the side's bottom corner.
        if (t != 0.0) {
            start = onTop();
            end = l != 0.0 ? onLeft() : b != 0.0 ? onBottom() : r != 0.0 ? onRight() : corner();
        } else if (l != 0.0) {
            start = onLeft();
            end = b != 0.0 ? onBottom() : r != 0.0 ? onRight() : corner();
        } else if (b != 0.0) {
            start = onBottom();
            end = r != 0.0 ? onRight() : corner();
        } else if (r != 0.0) {
            start = onRight();
            end = corner();
        } else {
            ShowOneEdgeIntersection("Vertical panel only has one edge intersection");
            return;
        }
        // Seams are traced from the lower end to the higher one. Whether the ends were exchanged
        // is remembered, because the spinnaker's spacing exponent depends on it.
        const bool swapped = end.z < start.z;
        if (swapped)
            std::swap(start, end);

        int n = 0;
        Edge seam;
        if (spin) {
            // On a spinnaker only a foot zone's seams that meet a left or right edge are traced.
            // For the others the seam stays empty and the strip call below draws nothing.
            if (IsFoot() && (l != 0.0 || r != 0.0)) {
                SailSurface& surface = m_sail->GetSurface(side->luffSide ? kZoneGLQuarterPi : -kZoneGLQuarterPi);
                const double exponent = swapped ? kSwappedSeamExponent : kPlainSeamExponent;
                seam = newarray::Take(surface.ComputeGeodesic(start, end, n, exponent), n);
            }
        } else {
            seam = newarray::Take(mainSurface.ComputeGeodesic(start, end, n, 1.0), n);
        }
        BlueStrip(seam, kTrueDepth);

        // The change of side takes effect after the current seam is drawn. With four segments,
        // cuts 1 to 3 lie on the luff side and cuts from 4 on lie on the leech side. A single
        // segment starts on the leech side at once.
        if (side->luffSide && k > GetNumSegments() - 2)
            side = &leechSide;
    }

    for (const Edge* e : {&middle, &m_leechSide, &m_luffSide})
        BlueStrip(*e, kTrueDepth);
    for (const Edge* e : {&m_bottom, &m_top}) {
        if (e->empty())
            continue;
        // The top and bottom are drawn in the stored panel colour, which has to be set again here
        // because the strips before them left blue.
        glColor4fv(m_drawColour);
        ZoneGLStrip(*e, kTrueDepth);
    }
}
