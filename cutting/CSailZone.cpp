// The zone tree's rebuild marks.
#include "cutting/CSailZone.h"

// A zone owns its sub-zones, so deleting one deletes the whole tree below it. Each must come from
// new and sit in one list only.
CSailZone::~CSailZone()
{
    for (CSailZone* zone : m_zones)
        delete zone;
}

// The walk goes on below a zone that is already marked, since a sub-zone may have been cleared on
// its own.
void CSailZone::SetDirty()
{
    m_dirty = true;
    for (CSailZone* zone : m_zones)
        zone->SetDirty();
}

void CSailZone::Set3DGeomDirty()
{
    for (CSailZone* zone : m_zones)
        zone->Set3DGeomDirty();
    m_3DGeomDirty = true;
}

namespace {

// Builds the part the Draw methods share; they set the line type or flags afterwards. Null points
// or a count of 0 or less leave the list empty.
CSailZone::Detail MakeDetail(CSailZone::Detail::Kind kind, const Point3i* points, int n, double size, const char* text)
{
    CSailZone::Detail d;
    d.kind = kind;
    if (points != nullptr && n > 0)
        d.points.assign(points, points + n);
    d.size = size;
    if (text != nullptr)
        d.text = text;
    return d;
}

} // namespace

void CSailZone::DrawLineDetail(Point3i* points, int n, double width, int lineType)
{
    Detail d = MakeDetail(Detail::Line, points, n, width, nullptr);
    d.lineType = lineType;
    m_details.push_back(std::move(d));
}

void CSailZone::DrawLuffMark(Point3i at, double size, const char* text)
{
    // The address of the parameter is good only during this call, which is enough because
    // MakeDetail copies the point.
    m_details.push_back(MakeDetail(Detail::LuffMark, &at, 1, size, text));
}

void CSailZone::DrawLeechMark(Point3i at, double size, const char* text)
{
    m_details.push_back(MakeDetail(Detail::LeechMark, &at, 1, size, text));
}

void CSailZone::DrawFootMark(Point3i at, double size, const char* text)
{
    m_details.push_back(MakeDetail(Detail::FootMark, &at, 1, size, text));
}

void CSailZone::DrawDetailCross(Point3i at, double size)
{
    m_details.push_back(MakeDetail(Detail::Cross, &at, 1, size, nullptr));
}

void CSailZone::DrawDetailText(Point3i at, const char* text)
{
    m_details.push_back(MakeDetail(Detail::Text, &at, 1, 0.0, text));
}

void CSailZone::DrawDetailPointSeamIntersects(Point3i* points, int n, std::vector<int> flags)
{
    Detail d = MakeDetail(Detail::SeamIntersects, points, n, 0.0, nullptr);
    d.flags = std::move(flags);
    m_details.push_back(std::move(d));
}

// Zone 0 is refused along with indexes outside the list. The caller should set both points
// beforehand, as nothing reports a refusal.
void CSailZone::GetCorvinZoneCutPosition(int index, Point2d& upper, Point2d& lower) const
{
    if (index <= 0 || index >= static_cast<int>(m_zones.size()))
        return;
    upper = m_zones[static_cast<size_t>(index)]->m_topCut;
    lower = m_zones[static_cast<size_t>(index)]->m_bottomCut;
}

int CSailZone::GetCorvinOpeningBotSeamCount(int index) const
{
    // The zone below the opening is the previous one in the list: index 2 reads the first sub-zone
    // of zone 1.
    const int below = index - 1;
    if (below < 0 || below >= static_cast<int>(m_zones.size()))
        return 0;
    const CSailZone* zone = m_zones[static_cast<size_t>(below)];
    return zone->m_zones.empty() ? 0 : zone->m_zones.front()->m_numSeams;
}
