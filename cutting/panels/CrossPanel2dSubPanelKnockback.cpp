// Trimming a knockback cut-out from a sub-panel: its edge detail lines are joined into
// chains; the chain of the given number cuts the sub-panel's lines, every other chain
// removes the region behind it.
#include "cutting/panels/CrossPanel2dSubPanel.h"

#include "cutting/panels/detail/KnockbackCutOut.h"
#include "geometry/GeomUtil.h"

#include <vector>

namespace {

using Chain = std::vector<Point2d>;

// The edge detail lines joined end to end. A line joining a chain adds all its
// points, so the chain holds the joint twice in a row; a line may extend several
// chains, and one that extends none starts a chain of its own.
std::vector<Chain> Chains(const std::vector<Panel2d::extra_line*>& lines)
{
    std::vector<Chain> chains;
    for (const Panel2d::extra_line* record : lines) {
        const Chain& L = record->points;
        if (L.empty())
            continue;
        bool joined = false;
        for (Chain& chain : chains) {
            if (chain.front() == L.front())
                chain.insert(chain.begin(), L.rbegin(), L.rend());
            else if (chain.front() == L.back())
                chain.insert(chain.begin(), L.begin(), L.end());
            else if (chain.back() == L.front())
                chain.insert(chain.end(), L.begin(), L.end());
            else if (chain.back() == L.back())
                chain.insert(chain.end(), L.rbegin(), L.rend());
            else
                continue;
            joined = true;
        }
        if (!joined)
            chains.push_back(L);
    }
    return chains;
}

} // namespace

void CrossPanel2d::vertical_panel::trim_knockback_cutout(int index)
{
    if (edgeExtraLines.empty())
        return;
    std::vector<Chain> chains = Chains(edgeExtraLines);

    const auto has = [this](int e) { return cutPoints[e] != nullptr && cutCount[e] > 0; };
    // Close the bottom-left corner the chains are read from. Without a bottom line
    // the right line starts where the left one does; with one, the right line keeps
    // its start, which would otherwise tear the outline at a bottom 1.0 or more away.
    constexpr double kCornerGap = 1.0;
    if (has(0) && has(1) && (cutPoints[0][0] - cutPoints[1][0]).norm() < kCornerGap)
        cutPoints[0][0] = cutPoints[1][0];
    else if (!has(0) && has(1) && has(3))
        cutPoints[3][0] = cutPoints[1][0];

    // The side the sub-panel keeps is the side of its first cut line's start.
    Point2d r(0.0, 0.0);
    for (int e : {0, 1, 3, 2}) {
        if (has(e)) {
            r = cutPoints[e][0];
            break;
        }
    }

    for (int i = 0; i < static_cast<int>(chains.size()); ++i) {
        Chain& chain = chains[static_cast<size_t>(i)];
        const int m = static_cast<int>(chain.size());
        if (i == index) {
            Point2d** seams = seamPoints;
            int* seamCounts = seamCount;
            GeomUtil::CutAndAddPolylines(seams, seamCounts, kEdges, chain.data(), m, true, true);
            Point2d** tabs = tabPoints;
            int* tabCounts = tabCount;
            GeomUtil::CutAndAddPolylines(tabs, tabCounts, kTablings, chain.data(), m, true, true);
            Point2d** cuts = cutPoints;
            int* cutCounts = cutCount;
            GeomUtil::CutAndAddPolylines(cuts, cutCounts, kEdges, chain.data(), m, true, false);
            continue;
        }
        const std::vector<Point2d> region = knockbackcutout::Region(chain, r);
        knockbackcutout::Subtract(region, get_perimeter(false), {cutPoints, cutCount, kEdges},
                                  {seamPoints, seamCount, kEdges}, {tabPoints, tabCount, kTablings}, &extraLines);
    }
}
