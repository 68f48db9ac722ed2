// A stack panel of a patch ply: its pieces cut from the ply's flat outline between two
// stack seams, the overlap carried past its end seam, its outline and its mirror image.
#include "patches/CStackPatchPanel.h"

#include "geometry/GeomUtil.h"
#include "geometry/UnitVector.h"

#include <cmath>

namespace {

using unitvector::Unit;

// The seam lines are taken this far (10 m) past the outline, so that the strip holds
// every part of a run lying between them.
constexpr double kStripReach = 1000000.0;
// Pieces shorter than this (0.5 mm) are slivers of a run that only touches the strip.
constexpr double kShortestPiece = 50.0;
// Two corners closer than this (0.001 mm) are one: no head board between them.
constexpr double kSamePoint = 0.1;
// Piece ends this close (0.1 mm) are one point where pieces join round the outline and
// where a piece meets a seam: the ply's sampled outline ends up to a few units from its
// edge run, and a run cut to a strip merges crossings within 5 units, so a tighter
// match would leave panels open and seams without their overlap.
constexpr double kJoin = 10.0;
// A panel strip before the first seam or after the last reaches this many cloth widths.
constexpr double kEndStripWidths = 5.0;

// The offset that carries a seam line into the strip before it (sign -1) or after it.
Point2d EndStripOffset(const Point2d& seamDirection, double clothWidth, double sign)
{
    const double len = seamDirection.norm();
    if (!(len > 0.0))
        return Point2d(0.0, 0.0);
    return seamDirection * (sign * kEndStripWidths * clothWidth / len);
}

void MirrorPoints(std::vector<Point2d>& pts, int x)
{
    for (Point2d& p : pts)
        p.x = 2.0 * x - p.x;
}

} // namespace

CStackPatchPanel::CStackPatchPanel(bool seamOrder, Alignment alignment, AlignmentAngle alignmentAngle,
                                   Point2d seamDirection)
    : m_seamOrder(seamOrder), m_alignment(alignment), m_alignmentAngle(alignmentAngle),
      m_seamDirection(seamDirection)
{
}

// A whole copy: output and the mirrored copy work on copies, which must line up and
// mark the same pieces as the panel itself, so the seam order, alignment, directions
// and detail lines come along.
CStackPatchPanel::CStackPatchPanel(const CStackPatchPanel& other)
    : m_seamOrder(other.m_seamOrder), m_alignment(other.m_alignment), m_alignmentAngle(other.m_alignmentAngle),
      m_seamDirection(other.m_seamDirection), m_usesStoredDirection(other.m_usesStoredDirection),
      m_storedDirection(other.m_storedDirection), m_detailLines(other.m_detailLines)
{
    CopyGeometry(other);
}

void CStackPatchPanel::CopyGeometry(const CStackPatchPanel& other)
{
    m_startSeam = other.m_startSeam;
    m_endSeam = other.m_endSeam;
    m_endSeamLine = other.m_endSeamLine;
    m_edge2Piece = other.m_edge2Piece;
    m_edge3Piece = other.m_edge3Piece;
    m_outlinePiece = other.m_outlinePiece;
    m_secondOutlinePiece = other.m_secondOutlinePiece;
    m_basePiece = other.m_basePiece;
    m_seamAllowance = other.m_seamAllowance;
    m_mirrored = other.m_mirrored;
    m_angleToEdge = other.m_angleToEdge;
}

void CStackPatchPanel::BuildSingle(const Point2d* e1, int n1, const Point2d* e2, int n2, const Point2d* e3, int n3)
{
    if (e1 != nullptr && n1 > 0)
        m_outlinePiece.assign(e1, e1 + n1);
    if (e2 != nullptr && n2 > 0)
        m_edge2Piece.assign(e2, e2 + n2);
    if (e3 != nullptr && n3 > 0)
        m_edge3Piece.assign(e3, e3 + n3);
    // A head board between the two corners closes the outline.
    if (!m_edge2Piece.empty() && !m_edge3Piece.empty() && (e2[0] - e3[0]).norm() > kSamePoint)
        m_basePiece = {e2[0], e3[0]};
}

void CStackPatchPanel::BuildFirst(const Point2d* e1, int n1, const Point2d* e2, int n2, const Point2d* e3, int n3,
                                  const PatchSeamLine& seam, double clothWidth)
{
    m_endSeam = {seam.nearPoint, seam.farPoint};
    const Point2d o = EndStripOffset(m_seamDirection, clothWidth, -1.0);
    BuildBetweenSeams(e1, n1, e2, n2, e3, n3, seam.farPoint, seam.nearPoint, seam.farPoint + o, seam.nearPoint + o);
}

void CStackPatchPanel::BuildMiddle(const Point2d* e1, int n1, const Point2d* e2, int n2, const Point2d* e3, int n3,
                                   const PatchSeamLine& previous, const PatchSeamLine& next)
{
    m_startSeam = {previous.nearPoint, previous.farPoint};
    m_endSeam = {next.nearPoint, next.farPoint};
    BuildBetweenSeams(e1, n1, e2, n2, e3, n3, previous.farPoint, previous.nearPoint, next.farPoint, next.nearPoint);
}

void CStackPatchPanel::BuildLast(const Point2d* e1, int n1, const Point2d* e2, int n2, const Point2d* e3, int n3,
                                 const PatchSeamLine& seam, double clothWidth)
{
    m_startSeam = {seam.nearPoint, seam.farPoint};
    const Point2d o = EndStripOffset(m_seamDirection, clothWidth, 1.0);
    BuildBetweenSeams(e1, n1, e2, n2, e3, n3, seam.farPoint, seam.nearPoint, seam.farPoint + o, seam.nearPoint + o);
}

void CStackPatchPanel::BuildBetweenSeams(const Point2d* e1, int n1, const Point2d* e2, int n2, const Point2d* e3,
                                         int n3, Point2d x, Point2d y, Point2d z, Point2d w)
{
    ClipRunToStrip(m_outlinePiece, m_secondOutlinePiece, e1, n1, x, y, z, w);
    std::vector<Point2d> unused;
    const bool hasE2 = e2 != nullptr && n2 > 0;
    const bool hasE3 = e3 != nullptr && n3 > 0;
    // A ply wrapped round a corner has one side run (e2, no e3) that turns back on itself
    // there: a strip across both of its arms holds two pieces of it, the second kept
    // where the third run's piece would go.
    if (hasE2)
        ClipRunToStrip(m_edge2Piece, hasE3 ? unused : m_edge3Piece, e2, n2, x, y, z, w);
    if (hasE3)
        ClipRunToStrip(m_edge3Piece, unused, e3, n3, x, y, z, w);
    if (hasE2 && hasE3 && (e2[0] - e3[0]).norm() > kSamePoint) {
        const Point2d base[2] = {e2[0], e3[0]};
        ClipRunToStrip(m_basePiece, unused, base, 2, x, y, z, w);
    }
}

void CStackPatchPanel::ClipRunToStrip(std::vector<Point2d>& first, std::vector<Point2d>& second, const Point2d* run,
                                      int n, Point2d x, Point2d y, Point2d z, Point2d w)
{
    first.clear();
    second.clear();
    if (run == nullptr || n < 1)
        return;
    const Point2d y2 = y + Unit(y - x) * kStripReach;
    const Point2d x2 = x + Unit(x - y2) * kStripReach;
    const Point2d w2 = w + Unit(w - z) * kStripReach;
    const Point2d z2 = z + Unit(z - w2) * kStripReach;
    const std::vector<Point2d> strip = {y2, x2, z2, w2, y2};
    const std::vector<Point2d> line(run, run + n);
    bool haveFirst = false;
    for (std::vector<Point2d>& part : GeomUtil::GetPolylinesCutToPerimeter(line, strip)) {
        if (GeomUtil::SumLength(part.data(), static_cast<int>(part.size())) <= kShortestPiece)
            continue;
        if (!haveFirst) {
            first = std::move(part);
            haveFirst = true;
        } else {
            second = std::move(part);
        }
    }
}

void CStackPatchPanel::AddSeamAllowance(double seamWidth)
{
    m_seamAllowance = seamWidth;
    if (!(seamWidth > 0.0) || m_endSeam.size() < 2)
        return;
    m_endSeamLine = m_endSeam;
    const Point2d a = m_endSeam.front();
    const Point2d b = m_endSeam.back();
    Point2d p;
    bool haveP = false;
    for (std::vector<Point2d>* piece :
         {&m_secondOutlinePiece, &m_edge2Piece, &m_edge3Piece, &m_basePiece, &m_outlinePiece}) {
        if (ExtendPieceToAllowance(*piece, p, a, b)) {
            haveP = true;
            break;
        }
    }
    Point2d q;
    bool haveQ = false;
    for (std::vector<Point2d>* piece : {&m_outlinePiece, &m_edge2Piece, &m_edge3Piece, &m_secondOutlinePiece}) {
        if (ExtendPieceToAllowance(*piece, q, b, a)) {
            haveQ = true;
            break;
        }
    }
    if (haveP && haveQ)
        m_endSeam = {p, q};
}

bool CStackPatchPanel::ExtendPieceToAllowance(std::vector<Point2d>& piece, Point2d& out, Point2d a, Point2d b)
{
    if (piece.size() < 2)
        return false;
    const Point2d normal = Unit((b - a).perp());
    const double w = m_seamAllowance;
    const Point2d first = piece.front();
    const Point2d last = piece.back();
    const double toLast = (last - a).norm();
    const double toFirst = (first - a).norm();
    Point2d end;
    Point2d u;
    bool atLast = false;
    if (toLast < kJoin && toLast < toFirst) {
        end = last;
        u = Unit(last - piece[piece.size() - 2]);
        atLast = true;
    } else if (toFirst < kJoin) {
        end = first;
        u = Unit(first - piece[1]);
    } else {
        return false;
    }
    // A piece running along the seam (or a seam of no length) never reaches across it.
    const double across = std::abs(u.dot(normal));
    if (!(across > 0.0))
        return false;
    out = end + u * (w / across);
    if (atLast)
        piece.push_back(out);
    else
        piece.insert(piece.begin(), out);
    return true;
}

std::vector<CStackPatchPanel::OutlinePiece> CStackPatchPanel::CollectOutlinePieces() const
{
    const std::vector<Point2d>* s1 = m_seamOrder ? &m_startSeam : &m_endSeam;
    const std::vector<Point2d>* s2 = m_seamOrder ? &m_endSeam : &m_startSeam;
    const OutlinePiece candidates[] = {
        {&m_edge2Piece, false, false},   {s1, false, false}, {&m_outlinePiece, false, true},
        {s2, false, false},              {&m_secondOutlinePiece, false, true},
        {&m_edge3Piece, false, false},   {&m_basePiece, false, false},
    };
    std::vector<OutlinePiece> pieces;
    for (const OutlinePiece& c : candidates) {
        if (!c.points->empty())
            pieces.push_back(c);
    }
    return pieces;
}

int CStackPatchPanel::FindNextPiece(const std::vector<OutlinePiece>& pieces, const std::vector<Point2d>* last,
                                    const Point2d& end, bool& reversed)
{
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::vector<Point2d>* pts = pieces[i].points;
        if (pts == last)
            continue;
        if ((pts->back() - end).norm() < kJoin) {
            reversed = true;
            return static_cast<int>(i);
        }
        if ((pts->front() - end).norm() < kJoin) {
            reversed = false;
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<CStackPatchPanel::OutlinePiece>
CStackPatchPanel::ChainOutlinePieces(const std::vector<OutlinePiece>& pieces)
{
    std::vector<OutlinePiece> chain;
    if (pieces.empty())
        return chain;
    chain.push_back(pieces.front());
    while (chain.size() < pieces.size()) {
        const OutlinePiece& tail = chain.back();
        const Point2d end = tail.reversed ? tail.points->front() : tail.points->back();
        bool reversed = false;
        const int next = FindNextPiece(pieces, tail.points, end, reversed);
        if (next < 0)
            break;
        OutlinePiece joined = pieces[static_cast<size_t>(next)];
        joined.reversed = reversed;
        chain.push_back(joined);
    }
    return chain;
}

std::vector<CStackPatchPanel::OutlinePiece> CStackPatchPanel::GetOutlinePieces() const
{
    return ChainOutlinePieces(CollectOutlinePieces());
}

std::vector<Point2d> CStackPatchPanel::GetOutline() const
{
    std::vector<Point2d> outline;
    for (const OutlinePiece& piece : GetOutlinePieces()) {
        if (piece.reversed)
            outline.insert(outline.end(), piece.points->rbegin(), piece.points->rend());
        else
            outline.insert(outline.end(), piece.points->begin(), piece.points->end());
    }
    return outline;
}

void CStackPatchPanel::MirrorX(int x)
{
    for (std::vector<Point2d>* piece : {&m_startSeam, &m_endSeam, &m_endSeamLine, &m_edge2Piece, &m_edge3Piece,
                                        &m_outlinePiece, &m_secondOutlinePiece, &m_basePiece})
        MirrorPoints(*piece, x);
    for (std::vector<Point2d>& line : m_detailLines)
        MirrorPoints(line, x);
    // Directions turn over with the points, so a single wrap-around panel lines up
    // with its mirrored seams.
    m_seamDirection.x = -m_seamDirection.x;
    m_storedDirection.x = -m_storedDirection.x;
    m_mirrored = true;
}
