// The pieces of a ply's flat outline that lie between two stack seams.
#include "patches/CPatchStackSeams.h"

#include "geometry/GeomUtil.h"

namespace {

using Cut = std::vector<Point2d>;

// The points of one run between s1 and s2, split by the end of s1 they lie nearer to:
// the near end's side (2) or the far end's (1). Each side that gets points takes them
// as one cut.
void CutsOfRun(const Point2d* run, int n, const PatchSeamLine& s1, const PatchSeamLine& s2, std::vector<Cut>& side1,
               std::vector<Cut>& side2)
{
    if (run == nullptr || n <= 0)
        return;
    Cut group1;
    Cut group2;
    for (int i = 0; i < n; ++i) {
        const Point2d& p = run[i];
        if (!GeomUtil::IsPointBetween(p, s1.nearPoint, s1.farPoint, s2.nearPoint, s2.farPoint))
            continue;
        if ((p - s1.nearPoint).norm() < (p - s1.farPoint).norm())
            group2.push_back(p);
        else
            group1.push_back(p);
    }
    if (!group1.empty())
        side1.push_back(std::move(group1));
    if (!group2.empty())
        side2.push_back(std::move(group2));
}

} // namespace

std::vector<std::vector<Point2d>> CPatchStackSeams::GetCutsBetweenSeams(const Point2d* e1, int n1, const Point2d* e2,
                                                                        int n2, const Point2d* e3, int n3,
                                                                        const PatchSeamLine& s1,
                                                                        const PatchSeamLine& s2)
{
    std::vector<Cut> side1;
    std::vector<Cut> side2;
    CutsOfRun(e1, n1, s1, s2, side1, side2);
    CutsOfRun(e2, n2, s1, s2, side1, side2);
    CutsOfRun(e3, n3, s1, s2, side1, side2);
    // A side the outline does not reach between the seams is closed straight across.
    if (side1.empty())
        side1.push_back({s1.farPoint, s2.farPoint});
    if (side2.empty())
        side2.push_back({s1.nearPoint, s2.nearPoint});
    side1.insert(side1.end(), std::make_move_iterator(side2.begin()), std::make_move_iterator(side2.end()));
    return side1;
}
