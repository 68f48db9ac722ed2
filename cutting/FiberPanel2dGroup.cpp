// A group of fibre paths laid onto a developed fibre panel: flattened into pieces,
// spread over the strings of the head where the machine lays one string at a time,
// and stored as the panel's paths.
#include "cutting/FiberPanel2d.h"

#include "cutting/detail/FibreStrings.h"
#include "fibres/CFiberHeadConfig.h"
#include "fibres/CFiberMachine.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <utility>

namespace {

double Length(std::vector<Point2d>& line) { return GeomUtil::SumLength(line.data(), static_cast<int>(line.size())); }

} // namespace

void FiberPanel2d::AddFiberGroup(Point3d** paths, int numPaths, int* counts, int group, int headConfig)
{
    pieces.clear();
    if (paths != nullptr && counts != nullptr)
        for (int i = 0; i < numPaths; ++i)
            flatten_path(paths[i], counts[i]);
    if (pieces.empty())
        return;
    GlobalSettings* settings = GetGlobalSettings();
    CFiberHeadConfig* config = settings->GetFiberHeadConfigLib().Find(headConfig);
    // A machine laying straight runs takes each piece from end to end.
    if (fibreMachine != nullptr && fibreMachine->GetStraightPaths() && settings->IsMarrenCustom())
        for (auto& piece : pieces)
            if (piece->points.size() > 2)
                piece->points = {piece->points.front(), piece->points.back()};
    for (auto& piece : pieces) {
        totalFibreLength += Length(piece->points);
        int n = 0;
        Point2d* copy = newarray::Copy(piece->points, n);
        add_detail_line(copy, n, group, headConfig);
    }
    (void)config;
}
