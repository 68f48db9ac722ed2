// The radial gores of a gore ply: their inputs, copies, the ply's geometry they are
// developed in, their materials, the mirror image for the other half of a symmetric
// sail, detail lines and the check of a development; and the flat gore's own moves.
#include "patches/CRadialPatchGores.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "patches/CSailPatch.h"
#include "patches/PatchLocation.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

using Piece = std::vector<Point2d>;

// Points this close to their predecessor add nothing to a gore's outline.
constexpr double kOutlineTolerance = 0.001;

// The cast turns a negative value into a huge unsigned one, so a single comparison rejects both
// ends: -1 becomes 4294967295 and fails, while 0 to 9 pass.
bool IsMaterialSlot(int m) { return static_cast<unsigned>(m) < 10u; }

void MirrorPiece(Piece& piece, int x0)
{
    // Each x is reflected about x0 and y stays: with x0 = 100 a point at x = 30 goes to 170. The
    // order of the points is kept, so a mirrored outline runs round the other way.
    for (Point2d& p : piece)
        p.x = 2.0 * x0 - p.x;
}

} // namespace

// ---- The developed gore.

void CRadialPatchGores::DevelopedGore::Clear()
{
    // Only the geometry is emptied; overlap, material and the trimmed mark keep their values.
    for (Piece* piece : {&edge1Piece, &edge2Piece, &outerPiece, &side1, &side2, &basePiece})
        piece->clear();
    detailLines.clear();
}

void CRadialPatchGores::DevelopedGore::Translate(double dx, double dy)
{
    const Point2d d(dx, dy);
    for (Piece* piece : {&edge1Piece, &edge2Piece, &outerPiece, &side1, &side2, &basePiece})
        for (Point2d& p : *piece)
            p = p + d;
    // Detail lines lie in the same flat frame as the pieces, so they must take every move the
    // pieces take or they would drift off the gore.
    for (Piece& line : detailLines)
        for (Point2d& p : line)
            p = p + d;
}

void CRadialPatchGores::DevelopedGore::Rotate(double a)
{
    const double c = std::cos(a);
    const double s = std::sin(a);
    // Both new coordinates are computed from the old point before it is overwritten; assigning x
    // first would spoil y.
    const auto turn = [c, s](Piece& piece) {
        for (Point2d& p : piece)
            p = Point2d(p.x * c - p.y * s, p.x * s + p.y * c);
    };
    for (Piece* piece : {&edge1Piece, &edge2Piece, &outerPiece, &side1, &side2, &basePiece})
        turn(*piece);
    for (Piece& line : detailLines)
        turn(line);
}

std::vector<Point2d> CRadialPatchGores::DevelopedGore::GetOutline() const
{
    Piece out;
    for (const Piece* piece : {&edge1Piece, &side1, &outerPiece})
        out.insert(out.end(), piece->begin(), piece->end());
    // These pieces are stored in the same sense as their counterparts on the first side, so they
    // are walked backwards to bring the outline round to its start.
    for (const Piece* piece : {&side2, &edge2Piece, &basePiece})
        out.insert(out.end(), piece->rbegin(), piece->rend());
    GeomUtil::RemoveDuplicates(out, kOutlineTolerance);
    if (out.empty())
        return out;
    // Compared in single precision, as stored outlines were closed that way.
    const float gap = static_cast<float>((out.back() - out.front()).norm());
    // A single remaining point is both front and back, with a gap of 0, so it is not doubled.
    if (gap > static_cast<float>(kOutlineTolerance))
        out.push_back(out.front());
    return out;
}

void CRadialPatchGores::DevelopedGore::ToOutputFrame(Point2d& offset, double& angle,
                                                    patch_material_alignment_t alignment, int location)
{
    // A missing side falls back to its edge run. With neither, its direction stays at the default
    // point, and only side 1 or edge 1 can supply the origin.
    Point2d origin, d1, d2;
    if (!side1.empty()) {
        origin = side1.front();
        d1 = side1.back() - side1.front();
    } else if (!edge1Piece.empty()) {
        origin = edge1Piece.front();
        d1 = edge1Piece.back() - edge1Piece.front();
    }
    if (!side2.empty())
        d2 = side2.back() - side2.front();
    else if (!edge2Piece.empty())
        d2 = edge2Piece.back() - edge2Piece.front();

    // At the head, alignments 1 and 2 trade sides: 1 follows side 2 there and side 1 elsewhere.
    const bool head = location == PatchLocation::Head;
    Point2d d;
    // The directions are averaged without being normalized, so the longer side weighs more: (3, 0)
    // and (0, 1) give (1.5, 0.5), about 18 degrees rather than 45.
    if (alignment == 0)
        d = (d1 + d2) * 0.5;
    else if (alignment == 1)
        d = head ? d2 : d1;
    else if (alignment == 2)
        d = head ? d1 : d2;
    // The heading is brought into 0 to 2 pi before it is negated. A direction of (0, -1) gives
    // -pi/2, then 3 pi/2, and turning by -3 pi/2 lays it along +x.
    double t = std::atan2(d.y, d.x);
    if (t < 0.0)
        t += modelunits::kTwoPi;
    angle = -t;
    offset = Point2d(-origin.x, -origin.y);
    // The shift has to come first because Rotate turns about (0, 0). Whoever applies the returned
    // offset and angle to other points must keep this order.
    Translate(offset.x, offset.y);
    Rotate(angle);
}

Point2d CRadialPatchGores::DevelopedGore::GetYExtent() const
{
    // Starting from 0 means the range includes the x axis: a gore lying between y = 5 and y = 20
    // answers (0, 20). An empty gore answers (0, 0).
    Point2d extent(0.0, 0.0);
    for (const Piece* piece : {&edge1Piece, &edge2Piece, &outerPiece, &side1, &side2, &basePiece})
        for (const Point2d& p : *piece) {
            extent.x = std::min(extent.x, p.y);
            extent.y = std::max(extent.y, p.y);
        }
    return extent;
}

double CRadialPatchGores::DevelopedGore::GetOuterWidth() const
{
    const Piece& a = !side1.empty() ? side1 : edge1Piece;
    const Piece* b = &side2;
    if (side2.empty()) {
        b = &edge2Piece;
        // Where edge 2 ends exactly at the outer end of side 1, the distance between their ends is
        // zero and the cross line below would have no length, so the base is measured against
        // instead.
        if (!basePiece.empty() && !a.empty() && !edge2Piece.empty() && a.back() == edge2Piece.back())
            b = &basePiece;
    }
    if (a.empty() || b->empty())
        return 0.0;
    const Point2d p = a.back();
    // The unit vector points from the outer end back inwards, and its quarter turn gives the
    // direction square to side 1.
    const Point2d u = (a.front() - p).normal();
    const Point2d n = u.rotate(-modelunits::kHalfPi);
    const double d = (p - b->back()).norm();
    // The cross line is twice as long as the gap between the outer ends: with the ends 4 apart, q
    // lies 8 from p. The width is the distance from p to where this line meets the other side.
    const Point2d q = p - n * (2.0 * d);
    Point2d x;
    if (GeomUtil::LineProjectedLineIntersect(p, q, b->front(), b->back(), x) == 0)
        return 0.0;
    return (p - x).norm();
}

void CRadialPatchGores::DevelopedGore::AddDetailLine(std::vector<Point2d> line)
{
    Piece inside = GeomUtil::GetPolylineCutToPerimeter(line, GetOutline());
    if (!inside.empty())
        detailLines.push_back(std::move(inside));
}

// ---- Construction and copies.

CRadialPatchGores::CRadialPatchGores(CBasicSail* sail) : CRadialPatchGores(sail, nullptr) {}

CRadialPatchGores::CRadialPatchGores(CBasicSail* sail, CSailPatch* parent) : m_sail(sail), m_parent(parent)
{
    // GetDefaultMat reads m_sail, so this has to run after the initializer list has set it.
    m_firstExtraGoreMaterial = m_lastExtraGoreMaterial = GetDefaultMat();
}

CRadialPatchGores::CRadialPatchGores(const CRadialPatchGores& other)
    : CObject(), m_sail(other.m_sail), m_parent(other.m_parent), m_patchAngle(other.m_patchAngle),
      m_standardHead(other.m_standardHead), m_widthSpreadFunc(other.m_widthSpreadFunc)
{
    // A fresh copy sits on the source's sail and patch with its spread, so that it can
    // be developed even before its ply hands it the parent and layer data.
    CopyInputs(other);
}

CRadialPatchGores& CRadialPatchGores::operator=(const CRadialPatchGores& other)
{
    // Assigning an object to itself must do nothing, since CopyInputs would drop its layer data.
    // On a real assignment the target keeps its own sail, patch, angle, head flag and spread; only
    // the copy constructor takes those over.
    if (this != &other)
        CopyInputs(other);
    return *this;
}

void CRadialPatchGores::CopyInputs(const CRadialPatchGores& other)
{
    CopyRadialGores(other.m_radialGoreList);
    m_goresDirty = true;
    m_widthsDirty = false;
    m_firstExtraGoresEnabled = other.m_firstExtraGoresEnabled;
    m_lastExtraGoresEnabled = other.m_lastExtraGoresEnabled;
    m_firstExtraGoreMaterial = other.m_firstExtraGoreMaterial;
    m_lastExtraGoreMaterial = other.m_lastExtraGoreMaterial;
    m_goreAlignment = other.m_goreAlignment;
    m_nonOverlappingHead = other.m_nonOverlappingHead;
    m_knockbackCenter = other.m_knockbackCenter;
    m_mirrored = other.m_mirrored;
    // The edge runs belong to the layer and are merely forgotten, whereas the outline is this
    // object's own array and is freed. Until SetLayerData is called again, CheckEdgeData answers
    // false.
    m_edge1Points = m_edge2Points = nullptr;
    m_numEdge1Points = m_numEdge2Points = 0;
    delete[] m_curvePoints;
    m_curvePoints = nullptr;
    m_numCurvePoints = 0;
    m_layerLength = m_layerWidth = 0.0;
    m_layer = nullptr;
}

CRadialPatchGores::~CRadialPatchGores()
{
    DeleteDevelopedGores();
    DeleteGores3D();
    delete[] m_curvePoints;
}

void CRadialPatchGores::DeleteDevelopedGores()
{
    for (DevelopedGore* gore : m_developedGores)
        delete gore;
    m_developedGores.clear();
}

CRadialPatchGores::patch_material CRadialPatchGores::GetDefaultMat() const
{
    const CSailCuttingPattern* pattern = m_sail != nullptr ? m_sail->GetCuttingPattern() : nullptr;
    // Slot 0 is chosen only when a pattern is known and has no more than one material; without a
    // sail or a pattern the answer is 1.
    if (pattern == nullptr || pattern->GetNumMaterials() > 1)
        return static_cast<patch_material>(1);
    return static_cast<patch_material>(0);
}

double CRadialPatchGores::WidthAbs(double percent) const
{
    // On a luff of 12000 units, 5 percent gives 600.
    return m_sail != nullptr ? percent * m_sail->GetLuffLength() / 100.0 : 0.0;
}

// ---- Inputs.

void CRadialPatchGores::CopyRadialGores(const std::vector<RadialGore>& gores)
{
    m_radialGoreList = gores;
    // The count is set along with the list so that the next UpdateGores finds them equal and
    // leaves the copied widths alone.
    m_numGores = static_cast<int>(gores.size());
    m_goresDirty = true;
    m_widthsDirty = false;
}

void CRadialPatchGores::CopyRadialGores(const std::vector<CSailRadialPatch::RadialGore*>& gores)
{
    std::vector<RadialGore> copied;
    for (const CSailRadialPatch::RadialGore* legacy : gores) {
        // Null records are skipped, so the new list can be shorter than the one passed in.
        if (legacy == nullptr)
            continue;
        RadialGore gore;
        gore.width = legacy->width;
        gore.innerWidth = legacy->innerWidth;
        gore.overlap = legacy->overlap;
        gore.material = static_cast<patch_material>(1);
        copied.push_back(gore);
    }
    CopyRadialGores(copied);
}

int CRadialPatchGores::GetTotalNumGores() const
{
    // The list is counted, not m_numGores, so a number requested through SetNumGores shows here
    // only after UpdateGores has run.
    return static_cast<int>(m_radialGoreList.size()) + (m_firstExtraGoresEnabled ? 1 : 0) +
           (m_lastExtraGoresEnabled ? 1 : 0);
}

void CRadialPatchGores::UpdateGores(CPatchLayer::patch_type type)
{
    const int n = static_cast<int>(m_radialGoreList.size());
    // With the count unchanged, neither flag is touched, so widths already solved survive repeated
    // calls.
    if (n == m_numGores)
        return;
    m_goresDirty = true;
    m_widthsDirty = true;
    RadialGore fresh;
    fresh.width = -1.0;
    fresh.innerWidth = m_standardHead ? -1.0 : (type == CPatchLayer::Gores ? 100.0 : 5.0);
    fresh.overlap = 1000;
    fresh.material = GetDefaultMat();
    if (n > 0) {
        const RadialGore& first = m_radialGoreList.front();
        // Takes a pointer to a member and tells whether all present gores agree on it. Overlaps of
        // 800 and 800 pass 800 on to new gores; 800 and 900 leave the default of 1000.
        const auto same = [&](auto field) {
            return std::all_of(m_radialGoreList.begin(), m_radialGoreList.end(),
                               [&](const RadialGore& g) { return g.*field == first.*field; });
        };
        if (same(&RadialGore::overlap))
            fresh.overlap = first.overlap;
        if (same(&RadialGore::innerWidth))
            fresh.innerWidth = first.innerWidth;
    }
    // A negative request leaves no gores rather than a list of impossible length.
    m_radialGoreList.resize(static_cast<size_t>(std::max(m_numGores, 0)), fresh);
}

// ---- The ply's geometry.

void CRadialPatchGores::SetLayerData(CPatchLayer* layer)
{
    // A null layer leaves the geometry of the previous one in place.
    if (layer == nullptr)
        return;
    m_edge1Points = layer->GetEdge1Points(m_numEdge1Points);
    m_edge2Points = layer->GetEdge2Points(m_numEdge2Points);
    m_standardHead = layer->GetHasPatchBoard();
    m_layerLength = layer->GetLengthAbs();
    m_layerWidth = layer->GetWidthAbs();
    m_patchAngle = layer->GetLayerAngle();
    m_layer = layer;
    delete[] m_curvePoints;
    int n = 0;
    Point2d* curve = layer->GetCurvePoints(n);
    m_curvePoints = GeomUtil::CopyPoints(curve, n);
    // The count follows the copy, so a null outline never goes with a positive number of points.
    m_numCurvePoints = m_curvePoints != nullptr ? n : 0;
}

bool CRadialPatchGores::CheckEdgeData() const
{
    // The angle starts at -1, so this fails until a layer or a caller has set a positive one.
    return m_edge1Points != nullptr && m_edge2Points != nullptr && m_curvePoints != nullptr && m_patchAngle > 0.0;
}

// ---- Materials.

CRadialPatchGores::patch_material CRadialPatchGores::GetMaterial(int i) const
{
    const patch_material none = static_cast<patch_material>(1);
    if (!m_developedGores.empty()) {
        const size_t k = static_cast<size_t>(std::max(i, 0));
        return k < m_developedGores.size() ? m_developedGores[k]->material : none;
    }
    const int n = static_cast<int>(m_radialGoreList.size());
    int input = i;
    // With the first extra gore on, the inputs shift up by one: for three inputs, index 0 is the
    // first extra gore, 1 to 3 are the inputs and 4 is the last extra gore if enabled.
    if (m_firstExtraGoresEnabled) {
        if (i == 0)
            return m_firstExtraGoreMaterial;
        input = i - 1;
    }
    if (input >= 0 && input < n)
        return m_radialGoreList[static_cast<size_t>(input)].material;
    if (m_lastExtraGoresEnabled && input == n)
        return m_lastExtraGoreMaterial;
    return none;
}

void CRadialPatchGores::SetMaterial(patch_material m, int i)
{
    const int n = static_cast<int>(m_radialGoreList.size());
    if (!m_developedGores.empty()) {
        const size_t k = static_cast<size_t>(std::max(i, 0));
        // The developed gore is recoloured in place and the stored input is set further down, so
        // the change shows without a new development and also outlives the next one.
        if (k < m_developedGores.size())
            m_developedGores[k]->material = m;
        if (m_lastExtraGoresEnabled && i == static_cast<int>(m_developedGores.size()) - 1) {
            m_lastExtraGoreMaterial = m;
            return;
        }
    }
    int input = i;
    if (m_firstExtraGoresEnabled) {
        if (i == 0) {
            m_firstExtraGoreMaterial = m;
            return;
        }
        input = i - 1;
    }
    if (input >= 0 && input < n)
        m_radialGoreList[static_cast<size_t>(input)].material = m;
    else if (m_lastExtraGoresEnabled && input == n)
        m_lastExtraGoreMaterial = m;
}

void CRadialPatchGores::GetMaterialUse(int counts[10]) const
{
    const auto count = [counts](patch_material m) {
        if (IsMaterialSlot(m))
            ++counts[m];
    };
    // Developed gores, when present, stand for the inputs and the extra gores alike, so counting
    // both would double the totals. The counts are added to, so the caller must set them up
    // beforehand.
    if (!m_developedGores.empty()) {
        for (const DevelopedGore* gore : m_developedGores)
            count(gore->material);
        return;
    }
    if (m_firstExtraGoresEnabled)
        count(m_firstExtraGoreMaterial);
    if (m_lastExtraGoresEnabled)
        count(m_lastExtraGoreMaterial);
    for (const RadialGore& gore : m_radialGoreList)
        count(gore.material);
}

// ---- Symmetry, detail lines, check.

void CRadialPatchGores::SymmetricReplace(CRadialPatchGores* other, int x0)
{
    // Replacing from itself would delete the very gores about to be copied.
    if (other == nullptr || other == this)
        return;
    DeleteDevelopedGores();
    for (const DevelopedGore* source : other->m_developedGores) {
        auto* gore = new DevelopedGore(*source);
        for (Piece* piece : {&gore->edge1Piece, &gore->edge2Piece, &gore->outerPiece, &gore->side1, &gore->side2,
                             &gore->basePiece})
            MirrorPiece(*piece, x0);
        m_developedGores.push_back(gore);
    }
    m_mirrored = true;
    // Clearing the flags protects the mirrored gores: a set flag would have them developed from
    // this object's own inputs on the next use.
    m_goresDirty = false;
    m_widthsDirty = false;
}

void CRadialPatchGores::AddDetailLines(std::vector<Point2d> line)
{
    if (line.empty())
        return;
    // Pending development has to happen before the lines are added, because a later one would
    // replace the gores and lose them.
    if (m_goresDirty)
        DevelopGores();
    for (DevelopedGore* gore : m_developedGores)
        gore->AddDetailLine(line);
}

void CRadialPatchGores::ClearDetailLines()
{
    for (DevelopedGore* gore : m_developedGores)
        gore->detailLines.clear();
}

std::string CRadialPatchGores::CheckGoodDevelopment() const
{
    std::ostringstream report;
    // The expected total comes from the requested count, while the second test below compares that
    // request with the list, so a request not yet followed by UpdateGores is reported as well.
    const int expected = m_numGores + (m_firstExtraGoresEnabled ? 1 : 0) + (m_lastExtraGoresEnabled ? 1 : 0);
    if (static_cast<int>(m_developedGores.size()) != expected ||
        m_numGores != static_cast<int>(m_radialGoreList.size()))
        report << "Developed Gore count is bad.\n";
    for (size_t k = 0; k < m_developedGores.size(); ++k) {
        if (!ArePointsFinite(m_developedGores[k]->GetOutline()))
            report << "Developed Gore " << k << " is bad.\n";
    }
    return report.str();
}
