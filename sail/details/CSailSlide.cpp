// The slide group's record, its positions along its edge, the throat split, the
// listing and the slide patches kept one per slide.
#include "sail/details/CSailSlide.h"

#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "geometry/curves/SailSurface.h"
#include "patches/CSpreaderDetailPatch.h"
#include "platform/ObjectList.h"
#include "sail/CBasicSail.h"
#include "sail/detail/DetailCount.h"
#include "sail/SerializeVector.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Keeps slides as fractions of an edge's length and turns them into model points, offsets, a
// listing and patches. The same group is also described by two offsets and a number; CreateSlides
// derives positions from these, while SetAllSlidePositions and SetOffsetsFromPositions go the
// other way. m_loadedNew records that the positions may be used as they are, and drawing code
// calls CreateSlides first while it is false. Most geometry goes through GetSailEdgePoints3d,
// which picks the polyline for the location and sail type, and fractions are measured along that
// polyline.
IMPLEMENT_SERIAL(CSailSlide, CObject, VERSIONABLE_SCHEMA | 3)

namespace {

// A new slide patch without one before it to copy from.
constexpr int kPatchWidth = 25000;
constexpr int kPatchLength = 25000;
constexpr int kPatchShape = 1;
constexpr int kLuffEdge = 1;

using EdgeArray = std::unique_ptr<Point3i[]>;

// Converts to floating point before subtracting, so the difference of two far-apart integer
// coordinates is not formed in int.
double SegmentLength(const Point3i& a, const Point3i& b) { return (Point3d(b) - Point3d(a)).norm(); }

} // namespace

// The group owns the raw patch pointers. Copying is deleted in the class, so two groups cannot end
// up deleting the same patches.
CSailSlide::~CSailSlide() { objectlist::DeleteAll(m_patches); }

void CSailSlide::SetOffsetsFromPositions(double edgeLength)
{
    if (m_positions.empty())
        return;
    // Both offsets are distances from their own end of the edge, cut to whole units. On an edge of
    // 10000 with positions 0.25 to 0.75, the first is 2500 and the last 10000 - 7500 = 2500.
    m_firstOffset = static_cast<int>(std::trunc(m_positions.front() * edgeLength));
    m_lastOffset = static_cast<int>(std::trunc(edgeLength - m_positions.back() * edgeLength));
}

void CSailSlide::SetOffsetsFromPositions(CBasicSail* sail)
{
    if (m_positions.empty())
        return;
    int n = 0;
    // The unique_ptr takes over the new[] array, which frees it on every return path.
    EdgeArray edge(GetSailEdgePoints3d(sail, n));
    if (edge)
        SetOffsetsFromPositions(GeomUtil::SumLength(edge.get(), n));
}

void CSailSlide::SetAllSlidePositions(std::vector<double> positions, int length)
{
    m_positions = std::move(positions);
    if (!m_positions.empty()) {
        m_firstOffset = static_cast<int>(std::trunc(m_positions.front() * length));
        m_lastOffset = static_cast<int>(std::trunc((1.0 - m_positions.back()) * length));
    }
    // Number and positions must agree here, because the drawing and listing test m_number before
    // they look at the positions.
    m_number = static_cast<int>(m_positions.size());
    // Without this flag the next drawing would call CreateSlides and replace the given positions
    // with evenly spaced ones.
    m_loadedNew = true;
}

void CSailSlide::InsertPosition(double p)
{
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(p > 0.0 && p < 1.0))
        return;
    // The binary search relies on ascending positions. A value equal to an existing one goes in
    // after it, so duplicates are possible.
    m_positions.insert(std::upper_bound(m_positions.begin(), m_positions.end(), p), p);
}

void CSailSlide::DeleteSlide(int i)
{
    if (i >= 0 && i < static_cast<int>(m_positions.size()))
        m_positions.erase(m_positions.begin() + i);
}

Point3i* CSailSlide::GetSailEdgePoints3d(CBasicSail* sail, int& n) const
{
    // A gaff sail's luff is split at the throat: the Luff group gets the part below it and the
    // Gaff group the part from throat to head. A gaff topsail's Foot group runs along the leech
    // points instead of the foot.
    const CBasicSail::SailType_t type = sail->GetSailType();
    switch (m_location) {
    case Luff: {
        const int bottom = sail->GetOrigin(MAST_MAX_BEND).z;
        const int top = type == CBasicSail::Gaff ? sail->GetThroat().z : sail->GetHead(true, MAST_MAX_BEND).z;
        return sail->GetLuffPoints(bottom, top, n);
    }
    case Foot:
        return type == CBasicSail::GaffTopsail ? sail->GetLeechPoints(n) : sail->GetFootPoints(n);
    case Gaff:
        if (type == CBasicSail::Gaff)
            return sail->GetLuffPoints(sail->GetThroat().z, sail->GetHead(true, MAST_MAX_BEND).z, n);
        // On sails other than gaff sails the Gaff group follows the head: its curve when there are
        // high sections, otherwise the top edge.
        if (sail->HasHighSections())
            return sail->GetSurface(0.0).GetHeadCurvePoints(sail, n);
        return sail->GetSurface(0.0).GetTopEdgePoints(sail, n);
    }
    return nullptr;
}

void CSailSlide::CreateSlides(CBasicSail* sail)
{
    m_positions.clear();
    int n = 0;
    // The count laid out comes from LaidOut and m_number itself is not changed, so the two need
    // not be equal.
    const int count = detailcount::LaidOut(m_number);
    EdgeArray edge(count > 0 ? GetSailEdgePoints3d(sail, n) : nullptr);
    const double length = edge ? GeomUtil::SumLength(edge.get(), n) : 0.0;
    // Without an edge there is nothing to place the slides along.
    if (length > 0.0) {
        // A single slide stands at the first offset; the gap is then never used.
        const double gap = (length - m_firstOffset - m_lastOffset) / (count - 1);
        // With length 10000, offsets of 1000 and a count of 5, the gap is 8000 / 4 = 2000 and the
        // positions become 0.1, 0.3, 0.5, 0.7 and 0.9.
        double d = m_firstOffset;
        for (int i = 0; i < count; ++i) {
            m_positions.push_back(d / length);
            d += gap;
        }
    }
    m_loadedNew = true;
}

bool CSailSlide::FindInsertPointPosition(CBasicSail* sail, Point2d point, double radius, double& position) const
{
    if (m_positions.empty())
        return false;
    int n = 0;
    EdgeArray edge(GetSailEdgePoints3d(sail, n));
    if (!edge || n < 2)
        return false;
    const double length = GeomUtil::SumLength(edge.get(), n);
    double sum = 0.0;
    for (int i = 1; i < n; ++i) {
        // Nearness is judged in the side view from x and z only, while the lengths that make up
        // the position are measured in 3D.
        const Point2d a(edge[i - 1].x, edge[i - 1].z), b(edge[i].x, edge[i].z);
        double t = 0.0;
        const Point2d c = GeomUtil::FindClosestPointOnLine(a, b, point, t);
        const double segment = SegmentLength(edge[i - 1], edge[i]);
        // The half-open range gives a shared corner to the segment that starts there. The first
        // segment in edge order that qualifies wins, even if a later one lies nearer.
        if (t >= 0.0 && t < 1.0 && (c - point).norm() < radius) {
            // Length already passed plus the part of this segment, over the whole: segments of
            // 4000 and 6000 with t = 0.5 on the second give (4000 + 3000) / 10000 = 0.7.
            position = (sum + t * segment) / length;
            return true;
        }
        sum += segment;
    }
    return false;
}

std::vector<double> CSailSlide::RemoveSlidesAboveThroat(CBasicSail* sail)
{
    std::vector<double> removed;
    // The positions must still be fractions of the whole luff up to the head. The kept ones are
    // rescaled below, so a second call would misread them.
    if (sail->GetSailType() != CBasicSail::Gaff || m_location != Luff || m_positions.empty())
        return removed;
    const Point3i head = sail->GetHead(true, MAST_MAX_BEND);
    const Point3i tack = sail->GetOrigin(MAST_MAX_BEND);
    const Point3i throat = sail->GetThroat();
    int na = 0, nb = 0, nc = 0;
    EdgeArray whole(sail->GetLuffPoints(tack.z, head.z, na));
    EdgeArray below(sail->GetLuffPoints(tack.z, throat.z, nb));
    EdgeArray above(sail->GetLuffPoints(throat.z, head.z, nc));
    const double a = GeomUtil::SumLength(whole.get(), na);
    const double b = GeomUtil::SumLength(below.get(), nb);
    const double c = GeomUtil::SumLength(above.get(), nc);
    std::vector<double> kept;
    for (const double p : m_positions) {
        // With a luff of 10000, 6000 of it below the throat, a slide at 0.5 lies at 5000 and is
        // kept as 5000 / 6000, about 0.83. One at 0.8 lies at 8000 and is returned as 2000 / 4000
        // = 0.5.
        const double s = p * a;
        const Point3i at = GeomUtil::PointOnPolyLine(whole.get(), na, s);
        // A slide exactly at the throat's height counts as above it.
        if (at.z < throat.z)
            kept.push_back(s / b);
        else
            removed.push_back((s - b) / c);
    }
    SetAllSlidePositions(std::move(kept), sail->GetLuffLength());
    return removed;
}

Point3i* CSailSlide::GetPoints3d(int& count, CBasicSail* sail) const
{
    count = 0;
    if (m_number < 1)
        return nullptr;
    // Sized and counted by the stored positions: a number out of step with them must
    // not report points the array does not hold.
    std::vector<Point3i> points(m_positions.size(), Point3i(0, 0, 0));
    int n = 0;
    // When no usable edge comes back, the points stay at the origin but are still counted.
    EdgeArray edge(GetSailEdgePoints3d(sail, n));
    if (edge && n >= 2 && !points.empty()) {
        const double length = GeomUtil::SumLength(edge.get(), n);
        // One forward walk serves all slides: i and a never go back, so the positions are expected
        // in ascending order.
        int i = 1;
        double a = SegmentLength(edge[0], edge[1]); // the edge's length up to point i
        for (size_t k = 0; k < m_positions.size(); ++k) {
            // On segments of 4000 and 6000 a position of 0.75 gives t = 7500. The walk moves on to
            // a = 10000, and a - t = 2500 is the distance back from point i.
            const double t = m_positions[k] * length;
            while (t > a && i < n - 1) {
                ++i;
                a += SegmentLength(edge[i - 1], edge[i]);
            }
            // A position past the edge's end (a drag can make one) stays at the end.
            points[k] = t > a ? edge[n - 1] : GeomUtil::PointOnVectorLen(edge[i - 1], edge[i], a - t);
        }
    } else if (edge && n == 1) {
        std::fill(points.begin(), points.end(), edge[0]);
    }
    count = static_cast<int>(points.size());
    return newarray::Copy(points);
}

CString CSailSlide::GetSlidesText(CBasicSail* sail) const
{
    CString text;
    if (m_number <= 0)
        return text;
    double length = 0.0;
    switch (m_location) {
    case Luff:
        text = "\nLuff Slides\n";
        length = sail->GetLuffLength();
        break;
    case Foot:
        text = "\nFoot Slides\n";
        length = sail->GetFootLength();
        break;
    case Gaff:
        text = "\nGaff Slides\n";
        length = sail->GetGaffLength();
        break;
    }
    const GlobalSettings* settings = GetGlobalSettings();
    for (size_t i = 0; i < m_positions.size(); ++i) {
        CString line;
        // Numbers shown start at 1, while DeleteSlide and the handles count from 0.
        line.Format("\t %d, Position: %s\n", static_cast<int>(i + 1),
                    settings->ToUiUnitStr(length * m_positions[i]).GetString());
        text += line;
    }
    return text;
}

std::vector<CSpreaderDetailPatch*>& CSailSlide::GetSlidePatches()
{
    const size_t count = m_positions.size();
    if (m_patches.size() < count) {
        // These defaults apply only when the list is empty; otherwise new patches take over the
        // last patch's sizes, shape, material and excess.
        int width = kPatchWidth, length = kPatchLength, shape = kPatchShape, material = 0, excess = 0;
        if (!m_patches.empty()) {
            const CSpreaderDetailPatch* last = m_patches.back();
            width = last->GetPatchWidth();
            length = last->GetPatchLength();
            shape = last->GetPatchShape();
            material = last->GetMaterial();
            excess = last->GetPatchExcess();
        }
        while (m_patches.size() < count) {
            auto patch = std::make_unique<CSpreaderDetailPatch>(CSpreaderDetailPatch::Slide);
            patch->SetPatchShape(shape);
            patch->SetPatchWidth(width);
            patch->SetPatchLength(length);
            patch->SetPatchExcess(excess);
            patch->SetMaterial(material);
            patch->SetEnabled(false);
            m_patches.push_back(patch.release());
        }
    }
    // Patches are matched to slides by index alone. After a slide is removed from the middle, the
    // last patch goes and the others move to new positions.
    while (m_patches.size() > count) {
        delete m_patches.back();
        m_patches.pop_back();
    }
    for (size_t i = 0; i < count; ++i) {
        m_patches[i]->SetEdgePosition(m_positions[i]);
        m_patches[i]->SetSailEdge(kLuffEdge);
        m_patches[i]->SetDirty();
    }
    return m_patches;
}

void CSailSlide::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailSlide));
    if (ar.IsStoring()) {
        // The load branch reads in this same order, so a field added or moved here needs the same
        // change there and a new schema number.
        ar << static_cast<int>(m_location) << m_firstOffset << m_number << m_lastOffset;
        objectlist::StoreValues(ar, m_positions);
        SerializeVector(ar, m_patches, CSpreaderDetailPatch::Slide);
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    int location = 0;
    ar >> location >> m_firstOffset >> m_number >> m_lastOffset;
    m_location = static_cast<slide_location_type>(location);
    // Records of schema 1 hold only offsets and number. m_loadedNew is not set for them, so the
    // first drawing lays the slides out with CreateSlides.
    if (schema >= 2) {
        objectlist::LoadValues(ar, m_positions);
        m_loadedNew = true;
    }
    if (schema >= 3) {
        // Frees patches the object already holds before the stored ones are read in.
        objectlist::DeleteAll(m_patches);
        SerializeVector(ar, m_patches, CSpreaderDetailPatch::Slide);
    }
}
