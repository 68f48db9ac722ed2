// The parasail opening on the sail: its values in either form, the attachment lines
// below it laid over the surface, and their seam marks on the developed panels.
#include "sail/CCorvinParasailDetail.h"

#include "cutting/CSailCuttingPattern.h"
#include "cutting/CSailZone.h"
#include "geometry/BezierCurveD.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/SailSurface.h"
#include "sail/CBasicSail.h"

#include <algorithm>
#include <memory>

namespace {

// The stored value when asked in its own form, so that no reference length is made.
template <class Reference>
double Converted(double value, bool stored, bool asked, Reference reference)
{
    // This also keeps the value exact, as it does not pass through a division and a
    // multiplication.
    if (asked == stored)
        return value;
    const double length = reference();
    // With a reference length of 600000, an absolute 30000 reads as 5 percent, and 5 percent reads
    // as 30000. The callable is run just on this path.
    return asked ? value / 100.0 * length : value / length * 100.0;
}

} // namespace

// Gives the length that the opening's percentages refer to: the straight distance between the luff
// and leech ends of its upper or lower cut, not the distance along the cloth.
double CCorvinParasailDetail::CutReferenceLength(CBasicSail* sail, bool upper)
{
    Point2d top, bottom;
    // Each cut comes back as a pair, x for its place on the luff and y for its place on the leech,
    // both as fractions of the edge.
    sail->GetCuttingPattern()->GetRootZone().GetCorvinZoneCutPosition(m_openingZone, top, bottom);
    const Point2d cut = upper ? top : bottom;
    const Point3i luff = sail->GetLuffSurface(cut.x, cut.y);
    // The leech end is found in two steps, from the fraction to a height and from the height to a
    // point on the leech.
    const Point3i leech = sail->GetLeechAtZ(sail->GetSimpleLeechZAtPos(cut.y), true);
    // Both points are turned into floating point before they are subtracted, so the norm is not
    // worked out in whole model units.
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

double CCorvinParasailDetail::GetVerticalCurveAbsRelLength(CBasicSail*)
{
    // The vertical patch cuts beside the opening come with the zones' seam layouts;
    // a zone that gives none gives a reference length of 0.
    return 0.0;
}

double CCorvinParasailDetail::GetUpperDepth(bool absolute, CBasicSail* sail)
{
    // The lambda puts off the geometry work until Converted needs it, so asking for the stored
    // form never touches the cutting pattern. The curve is converted against the same cut as the
    // depth.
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


void CCorvinParasailDetail::UpdateAttachmentSeamListSizes(CBasicSail* sail)
{
    // Each list gets one entry more than the opening has bottom seams. This must be run again when
    // the opening zone or its seams change.
    const int seams = sail->GetCuttingPattern()->GetRootZone().GetCorvinOpeningBotSeamCount(m_openingZone);
    // Entries already set are kept, new ones start at 1 and surplus ones are cut off the end: with
    // three seams, a list of 0, 1 becomes 0, 1, 1, 1. The number of lists is not changed.
    for (std::vector<int>& list : m_attachmentSeamLists)
        list.resize(static_cast<size_t>(seams + 1), 1);
}

int CCorvinParasailDetail::GetAttachmentLineCount() const
{
    // The three lists can be set one by one and so differ in length. Taking the shortest keeps an
    // index below this count valid in each of them: three marks with two curves give two lines. A
    // negative mark count gives 0.
    const size_t lists = std::min({m_attachmentPositions.size(), m_attachmentCurves.size(),
                                   m_attachmentSeamLists.size()});
    return std::max(0, std::min(m_numberMarks, static_cast<int>(lists)));
}

// Lays a line over the surface from a luff to a leech position, both in percent, and bends it by
// curve. The caller owns the returned array and must release it with delete[]; n receives its
// number of points, and the result may be null.
Point3i* CCorvinParasailDetail::GetCurve3DSurface(CBasicSail* sail, double luffPct, double leechPct, double zOffset,
                                                  double curve, int& n)
{
    const int offset = modelunits::truncate(zOffset);
    const Point3i luff = sail->GetLuffAt(luffPct / 100.0, offset);
    const Point3i leech = sail->GetLeechAt(leechPct / 100.0, offset);
    n = 0;
    std::unique_ptr<Point3i[]> line(sail->GetSurface(0.0).ComputeGeodesic(luff, leech, n, 1.0));
    // A straight line needs no bending, and fewer than two points would make the sampling step
    // below divide by zero.
    if (!line || curve == 0.0 || n < 2)
        return line.release();
    const double length = GeomUtil::SumLength(line.get(), n);
    BezierCurveD arc;
    // A positive sagitta bulges towards +z; the line moves by +curve.
    arc.MakeBezierArc(Point3d(0, 0, 0), Point3d(length, 0, 0), -curve);
    // A step of 1/(n - 1) aims at one sample for each point: five points give 0, 0.25, 0.5, 0.75
    // and 1.
    const std::vector<Point3d> samples = arc.Sample(0.0, 1.0, 1.0 / (n - 1));
    // Rounding in the step can make the sample count differ from n, so the loop stops at the
    // shorter of the two.
    const int moved = std::min(n, static_cast<int>(samples.size()));
    // Points and samples are paired by index and only z is moved. The arc has no height at its
    // ends, so the line stays fixed to luff and leech.
    for (int i = 0; i < moved; ++i)
        line[i].z = modelunits::truncate(line[i].z - samples[static_cast<size_t>(i)].z);
    return line.release();
}

// The index is not tested here; it must lie from 0 to below GetAttachmentLineCount. The caller
// owns the returned array.
Point3i* CCorvinParasailDetail::GetAttachmentLine(CBasicSail* sail, int i, int& n)
{
    Point2d top, bottom;
    sail->GetCuttingPattern()->GetRootZone().GetCorvinZoneCutPosition(m_openingZone, top, bottom);
    const double position = m_attachmentPositions[static_cast<size_t>(i)];
    // The position is a length measured down from the lower cut and is turned into percent of each
    // edge separately. With the cut at 0.4 of a luff of 200000 and a position of 20000, the line
    // starts at 40 - 10 = 30 percent.
    const double luffPct = bottom.x * 100.0 - position / sail->GetLuffLength() * 100.0;
    const double leechPct = bottom.y * 100.0 - position / sail->GetLeechLength() * 100.0;
    return GetCurve3DSurface(sail, luffPct, leechPct, 0.0, m_attachmentCurves[static_cast<size_t>(i)], n);
}

void CCorvinParasailDetail::DrawToPanels(CSailCuttingPattern* pattern, CBasicSail* sail)
{
    const int lines = GetAttachmentLineCount();
    for (int i = 0; i < lines; ++i) {
        int n = 0;
        // The smart pointer takes over the array from GetAttachmentLine, so it is freed at the end
        // of each turn of the loop.
        std::unique_ptr<Point3i[]> line(GetAttachmentLine(sail, i, n));
        // Line i goes with seam list i as it is stored; the lists are not resized here, so
        // UpdateAttachmentSeamListSizes has to have been run beforehand.
        pattern->GetRootZone().DrawDetailPointSeamIntersects(line.get(), n, m_attachmentSeamLists[static_cast<size_t>(i)]);
    }
}
