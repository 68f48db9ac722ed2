// The parasail opening on the sail: its values in either form, the attachment lines
// below it laid over the surface, and their seam marks on the developed panels.
#include "sail/details/CCorvinParasailDetail.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/curves/BezierCurveD.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/curves/SailSurface.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The stored value when asked in its own form, so that no reference length is made.
template <class Reference>
double Converted(double value, bool stored, bool asked, Reference reference)
{
    if (asked == stored)
        return value;
    const double length = reference();
    // Without a reference length a value has no relative form; 0 stands for it rather
    // than an infinity that would spread into every curve built from it.
    if (!asked && length == 0.0)
        return 0.0;
    // With a reference length of 600000, an absolute 30000 becomes 5 percent, and 5 percent gives
    // 30000 again. A length of 0 makes the absolute form 0 too.
    return asked ? value / 100.0 * length : value / length * 100.0;
}

// The spacing factor of the geodesic under the top and bottom curves: even spacing on
// spinnakers.
constexpr double kCutFactor = 1.4;
constexpr double kSpinnakerCutFactor = 1.0;

} // namespace

// Measures the straight distance between the cut's two ends, not the way along the surface. In the
// cut position x is the fraction up the luff and y the fraction up the leech, so the two ends may
// lie at different positions.
double CCorvinParasailDetail::CutReferenceLength(CBasicSail* sail, bool upper)
{
    Point2d top, bottom;
    sail->GetCuttingPattern()->GetRootZone().GetCorvinZoneCutPosition(m_openingZone, top, bottom);
    const Point2d cut = upper ? top : bottom;
    const Point3i luff = sail->GetLuffSurface(cut.x, cut.y);
    const Point3i leech = sail->GetLeechAtZ(sail->GetSimpleLeechZAtPos(cut.y), true);
    return (Point3d(luff) - Point3d(leech)).norm();
}

double CCorvinParasailDetail::GetTopCurveAbsRelLength(CBasicSail* sail)
{
    return CutReferenceLength(sail, true);
}

double CCorvinParasailDetail::GetBotCurveAbsRelLength(CBasicSail* sail)
{
    return CutReferenceLength(sail, false);
}

// Taken at depth 0 and not at the vertical depth: a relative depth is itself converted with this
// length, so using it here would run in a circle. Both the vertical depth and the vertical curve
// refer to it.
double CCorvinParasailDetail::GetVerticalCurveAbsRelLength(CBasicSail* sail)
{
    Point3i a, b;
    // Without such a cut the length is 0, which makes Converted return 0 whenever the asked form
    // differs from the stored one.
    if (!sail->GetCuttingPattern()->GetRootZone().GetCorvinVerticalPatchCutEndPoints(sail, 0.0, m_numLeechPanels, true,
                                                                                      a, b))
        return 0.0;
    const double dx = static_cast<double>(a.x - b.x);
    const double dy = static_cast<double>(a.y - b.y);
    const double dz = static_cast<double>(a.z - b.z);
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// This and the five getters below differ only in value, form flag and reference length. The length
// is handed over as a lambda, so the cutting pattern is touched only when the forms differ.
double CCorvinParasailDetail::GetUpperDepth(bool absolute, CBasicSail* sail)
{
    return Converted(m_upperDepth, m_upperDepthAbs, absolute, [&] { return GetTopCurveAbsRelLength(sail); });
}

double CCorvinParasailDetail::GetUpperCurve(bool absolute, CBasicSail* sail)
{
    return Converted(m_upperCurve, m_upperCurveAbs, absolute, [&] { return GetTopCurveAbsRelLength(sail); });
}

double CCorvinParasailDetail::GetLowerDepth(bool absolute, CBasicSail* sail)
{
    return Converted(m_lowerDepth, m_lowerDepthAbs, absolute, [&] { return GetBotCurveAbsRelLength(sail); });
}

double CCorvinParasailDetail::GetLowerCurve(bool absolute, CBasicSail* sail)
{
    return Converted(m_lowerCurve, m_lowerCurveAbs, absolute, [&] { return GetBotCurveAbsRelLength(sail); });
}

double CCorvinParasailDetail::GetVerticalDepth(bool absolute, CBasicSail* sail)
{
    return Converted(m_verticalDepth, m_verticalDepthAbs, absolute, [&] { return GetVerticalCurveAbsRelLength(sail); });
}

double CCorvinParasailDetail::GetVerticalCurve(bool absolute, CBasicSail* sail)
{
    return Converted(m_verticalCurve, m_verticalCurveAbs, absolute, [&] { return GetVerticalCurveAbsRelLength(sail); });
}


// With 4 seams each list gets 5 flags: {0, 1} becomes {0, 1, 1, 1, 1}, and a longer list loses its
// tail. DrawToPanels and GetAttachmentLines take the lists as they stand, so call this after the
// opening zone or its seams change.
void CCorvinParasailDetail::UpdateAttachmentSeamListSizes(CBasicSail* sail)
{
    const int seams = sail->GetCuttingPattern()->GetRootZone().GetCorvinOpeningBotSeamCount(m_openingZone);
    for (std::vector<int>& list : m_attachmentSeamLists)
        list.resize(static_cast<size_t>(seams + 1), 1);
}

// Keeps every index below the result valid in all three lists: 5 marks with lists of 3 give 3, and
// a negative number of marks gives 0.
int CCorvinParasailDetail::GetAttachmentLineCount() const
{
    const size_t lists = std::min({m_attachmentPositions.size(), m_attachmentCurves.size(),
                                   m_attachmentSeamLists.size()});
    return std::max(0, std::min(m_numberMarks, static_cast<int>(lists)));
}

Point3i* CCorvinParasailDetail::GetCurve3DSurface(CBasicSail* sail, double luffPct, double leechPct, double zOffset,
                                                  double curve, int& n)
{
    const int offset = modelunits::truncate(zOffset);
    const Point3i luff = sail->GetLuffAt(luffPct / 100.0, offset);
    const Point3i leech = sail->GetLeechAt(leechPct / 100.0, offset);
    // The caller's n is only an output here; 0 leaves the number of points to the surface.
    n = 0;
    std::unique_ptr<Point3i[]> line(sail->GetSurface(0.0).ComputeGeodesic(luff, leech, n, 1.0));
    // A line without curve is finished already, and fewer than two points would make the sample
    // step below divide by zero.
    if (!line || curve == 0.0 || n < 2)
        return line.release();
    // The arc is built over the line's own length and sampled once per point, so point i takes
    // sample i. With 5 points the step is 0.25, and the middle point takes the full depth of the
    // arc while both ends stay put.
    const double length = GeomUtil::SumLength(line.get(), n);
    BezierCurveD arc;
    // A positive sagitta bulges towards +z; the line moves by +curve.
    arc.MakeBezierArc(Point3d(0, 0, 0), Point3d(length, 0, 0), -curve);
    const std::vector<Point3d> samples = arc.Sample(0.0, 1.0, 1.0 / (n - 1));
    // Rounding in the step may yield a sample more or less than there are points; the smaller
    // count keeps both indexes in range.
    const int moved = std::min(n, static_cast<int>(samples.size()));
    // Only the height changes. With curve -5000 the arc rises to +5000 in the middle, and
    // subtracting it lowers the line there by 5000 units.
    for (int i = 0; i < moved; ++i)
        line[i].z = modelunits::truncate(line[i].z - samples[static_cast<size_t>(i)].z);
    return line.release();
}

// The position is a distance in model units below the lower cut, turned into percent of each
// edge's own length so that both ends drop equally far along their edges. With the cut at 0.5 of a
// 2000000 luff, position 10000 gives 50 - 0.5 = 49.5 percent. i must be below
// GetAttachmentLineCount.
Point3i* CCorvinParasailDetail::GetAttachmentLine(CBasicSail* sail, int i, int& n)
{
    Point2d top, bottom;
    sail->GetCuttingPattern()->GetRootZone().GetCorvinZoneCutPosition(m_openingZone, top, bottom);
    const double position = m_attachmentPositions[static_cast<size_t>(i)];
    const double luffPct = bottom.x * 100.0 - position / sail->GetLuffLength() * 100.0;
    const double leechPct = bottom.y * 100.0 - position / sail->GetLeechLength() * 100.0;
    return GetCurve3DSurface(sail, luffPct, leechPct, 0.0, m_attachmentCurves[static_cast<size_t>(i)], n);
}

// The lines are placed by the sail's own cutting pattern, while the marks go to the pattern passed
// in.
void CCorvinParasailDetail::DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail)
{
    const int lines = GetAttachmentLineCount();
    for (int i = 0; i < lines; ++i) {
        int n = 0;
        std::unique_ptr<Point3i[]> line(GetAttachmentLine(sail, i, n));
        pattern->GetRootZone().DrawDetailPointSeamIntersects(line.get(), n, m_attachmentSeamLists[static_cast<size_t>(i)]);
    }
}

// Shifts a copy of the cut, finds its new ends on luff and leech, and lays the curve between them;
// the pattern's own cut is not moved.
Point3i* CCorvinParasailDetail::GetCutCurvePoints3d(CBasicSail* sail, bool upper, int& n)
{
    CSailZone& root = sail->GetCuttingPattern()->GetRootZone();
    CSailCut top, bottom;
    root.GetCorvinZoneCuts(m_openingZone, top, bottom);
    // Assigned, so that the cut keeps its own curve form.
    CSailCut cut;
    cut = upper ? top : bottom;
    // The upper edge moves up and the lower one down, hence the sign. The absolute form is needed
    // because the depth is divided by edge lengths: 30000 on a 2000000 luff moves a cut from 0.4
    // to 0.415.
    const double depth = upper ? GetUpperDepth(true, sail) : -GetLowerDepth(true, sail);
    cut.SetLeft(cut.GetLeft() + depth / sail->GetLuffLength());
    cut.SetRight(cut.GetRight() + depth / sail->GetLeechLength());
    // Both ends are looked up from the shifted cut, so this must follow SetLeft and SetRight.
    const Point3i luff = sail->GetLuffSurface(cut.GetLeft(), cut.GetRight());
    const Point3i leech = sail->GetLeechAtZ(sail->GetSimpleLeechZAtPos(cut.GetRight()), true);
    const bool spinnaker = sail->GetSailType() == CBasicSail::Spinnaker || sail->GetSailType() == CBasicSail::Asym;
    const double factor = spinnaker ? kSpinnakerCutFactor : kCutFactor;
    return root.ComputeSurfaceCurve(n, cut, luff, leech, factor, false, 0.0);
}

Point3i* CCorvinParasailDetail::GetTopCurvePoints3d(CBasicSail* sail, int& n)
{
    return GetCutCurvePoints3d(sail, true, n);
}

Point3i* CCorvinParasailDetail::GetBottomCurvePoints3d(CBasicSail* sail, int& n)
{
    return GetCutCurvePoints3d(sail, false, n);
}

// The depth is asked in absolute form whatever form is stored. Luff and leech side share this one
// depth; only the last argument tells them apart.
Point3i* CCorvinParasailDetail::GetLuffCurvePoints3d(CBasicSail* sail, int& n)
{
    return sail->GetCuttingPattern()->GetRootZone().GetCorvinVerticalPatchCut(sail, GetVerticalDepth(true, sail), n,
                                                                              true);
}

Point3i* CCorvinParasailDetail::GetLeechCurvePoints3d(CBasicSail* sail, int& n)
{
    return sail->GetCuttingPattern()->GetRootZone().GetCorvinVerticalPatchCut(sail, GetVerticalDepth(true, sail), n,
                                                                              false);
}

// Gives DrawGL, GetGeometry3D and DrawMesh the same lines and crossings, held in vectors so that
// they have no arrays to free.
std::vector<CCorvinParasailDetail::AttachmentLine> CCorvinParasailDetail::GetAttachmentLines(CBasicSail* sail)
{
    std::vector<AttachmentLine> lines;
    // The opening is a zone of the sail's cutting pattern: a sail without one has no
    // attachment lines to draw or write.
    if (sail == nullptr || sail->GetCuttingPattern() == nullptr)
        return lines;
    const int count = GetAttachmentLineCount();
    for (int i = 0; i < count; ++i) {
        int n = 0;
        std::unique_ptr<Point3i[]> line(GetAttachmentLine(sail, i, n));
        AttachmentLine out;
        if (line && n > 0) {
            out.points.assign(line.get(), line.get() + n);
            out.crossings = sail->GetCuttingPattern()->GetRootZone().GetCorvinLineAttachSeamPoints(
                sail, line.get(), n, m_attachmentSeamLists[static_cast<size_t>(i)]);
        }
        // Added even when no line could be laid, so entry i still belongs to attachment line i.
        lines.push_back(std::move(out));
    }
    return lines;
}
