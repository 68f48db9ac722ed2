// The sail's detail marks (lines, luff, leech, foot and head marks, crosses, Ls, texts,
// seam crossings, the job's text and the fibre groups) passed down the zone tree to
// every leaf, whose contents draw them into the developed panels they touch. The zone
// the mark was handed to also keeps it, in the order given, so that the marks of one
// development can be listed again.
#include "cutting/zones/CSailZone.h"

#include <utility>

namespace {

// Every leaf below the zone (the zone itself when it is one), in list order.
template <class Leaf>
void ForEachLeaf(CSailZone& zone, Leaf leaf)
{
    if (zone.GetZones().empty()) {
        leaf(zone.GetZoneData());
        return;
    }
    for (CSailZone* sub : zone.GetZones())
        if (sub != nullptr)
            ForEachLeaf(*sub, leaf);
}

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
    const auto type = static_cast<PanelEnums::EnumDetailLineType>(lineType);
    ForEachLeaf(*this, [&](CSailZoneContents& c) { c.DrawLineDetail(points, n, width, type); });
}

void CSailZone::DrawLuffMark(Point3i at, double size, const char* text)
{
    m_details.push_back(MakeDetail(Detail::LuffMark, &at, 1, size, text));
    ForEachLeaf(*this, [&](CSailZoneContents& c) { c.DrawLuffMark(at, size, text); });
}

void CSailZone::DrawLeechMark(Point3i at, double size, const char* text)
{
    m_details.push_back(MakeDetail(Detail::LeechMark, &at, 1, size, text));
    ForEachLeaf(*this, [&](CSailZoneContents& c) { c.DrawLeechMark(at, size, text); });
}

void CSailZone::DrawFootMark(Point3i at, double size, const char* text)
{
    m_details.push_back(MakeDetail(Detail::FootMark, &at, 1, size, text));
    ForEachLeaf(*this, [&](CSailZoneContents& c) { c.DrawFootMark(at, size, text); });
}

void CSailZone::DrawHeadMark(Point3i at, double size, const char* text)
{
    m_details.push_back(MakeDetail(Detail::HeadMark, &at, 1, size, text));
    ForEachLeaf(*this, [&](CSailZoneContents& c) { c.DrawHeadMark(at, size, text); });
}

void CSailZone::DrawDetailCross(Point3i at, double size)
{
    m_details.push_back(MakeDetail(Detail::Cross, &at, 1, size, nullptr));
    ForEachLeaf(*this, [&](CSailZoneContents& c) { c.DrawDetailCross(at, size); });
}

void CSailZone::DrawDetailCross(Point3i at, Point3d direction, Point2d size)
{
    Detail d = MakeDetail(Detail::Cross, &at, 1, 0.0, nullptr);
    d.direction = direction;
    d.crossSize = size;
    m_details.push_back(std::move(d));
    ForEachLeaf(*this, [&](CSailZoneContents& c) { c.DrawDetailCross(at, direction, size); });
}

void CSailZone::DrawDetailText(Point3i at, const char* text)
{
    m_details.push_back(MakeDetail(Detail::Text, &at, 1, 0.0, text));
    ForEachLeaf(*this, [&](CSailZoneContents& c) { c.DrawDetailText(at, text); });
}

void CSailZone::DrawDetailL(Point3i at, double size)
{
    m_details.push_back(MakeDetail(Detail::LMark, &at, 1, size, nullptr));
    ForEachLeaf(*this, [&](CSailZoneContents& c) { c.DrawDetailL(at, size, size); });
}

void CSailZone::DrawDetailL(Point3i at, double width, double height)
{
    Detail d = MakeDetail(Detail::LMark, &at, 1, width, nullptr);
    d.crossSize = Point2d(width, height);
    m_details.push_back(std::move(d));
    ForEachLeaf(*this, [&](CSailZoneContents& c) { c.DrawDetailL(at, width, height); });
}

void CSailZone::DrawDetailPointSeamIntersects(Point3i* points, int n, std::vector<int> flags)
{
    Detail d = MakeDetail(Detail::SeamIntersects, points, n, 0.0, nullptr);
    d.flags = flags;
    m_details.push_back(std::move(d));
    ForEachLeaf(*this, [&](CSailZoneContents& c) { c.DrawDetailPointSeamIntersects(points, n, flags); });
}

void CSailZone::SetJobDetailText(CString text)
{
    Detail d;
    d.kind = Detail::JobText;
    d.text = static_cast<const char*>(text);
    m_details.push_back(std::move(d));
    ForEachLeaf(*this, [&](CSailZoneContents& c) { c.SetJobDetailText(text); });
}

void CSailZone::DrawFiberGroup(Point3d** paths, int count, int* counts, int first, int second)
{
    Detail d;
    d.kind = Detail::FiberGroup;
    d.fiberFirst = first;
    d.fiberSecond = second;
    if (paths != nullptr && counts != nullptr)
        for (int i = 0; i < count; ++i) {
            const int n = paths[i] != nullptr ? counts[i] : 0;
            d.fibers.emplace_back(paths[i], paths[i] + (n > 0 ? n : 0));
        }
    m_details.push_back(std::move(d));
    ForEachLeaf(*this, [&](CSailZoneContents& c) { c.DrawFiberGroup(paths, count, counts, first, second); });
}

void CSailZone::ClearDetails()
{
    m_details.clear();
    // The pictures a leaf kept belong to the same pass as the marks.
    ForEachInSubtree([](CSailZone& zone) { zone.m_rasterImages.clear(); });
}

void CSailZone::TrimExtraCuts(int n)
{
    ForEachLeaf(*this, [&](CSailZoneContents& c) { c.TrimExtraCuts(n); });
}
