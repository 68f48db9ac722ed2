// The root zone's marks that stand beside the point, line and cross marks: the L with
// two arm sizes, the head mark, the job's text and the fibre groups, kept in the
// order given until the zone's panels take them.
#include "cutting/CSailZone.h"

#include <utility>

void CSailZone::DrawDetailL(Point3i at, double width, double height)
{
    Detail d;
    d.kind = Detail::LMark;
    d.points.push_back(at);
    d.size = width;
    d.crossSize = Point2d(width, height);
    m_details.push_back(std::move(d));
}

void CSailZone::SetJobDetailText(CString text)
{
    Detail d;
    d.kind = Detail::JobText;
    d.text = static_cast<const char*>(text);
    m_details.push_back(std::move(d));
}

void CSailZone::DrawHeadMark(Point3i at, double size, const char* text)
{
    Detail d;
    d.kind = Detail::HeadMark;
    d.points.push_back(at);
    d.size = size;
    if (text != nullptr)
        d.text = text;
    m_details.push_back(std::move(d));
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
}
