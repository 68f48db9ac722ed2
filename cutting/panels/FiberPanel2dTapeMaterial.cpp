// The tow material a tape panel's paths take, one entry per tow laid.
#include "cutting/panels/FiberPanel2d.h"

#include "fibres/library/CUDMaterialEntry.h"
#include "fibres/library/CUDTapeMachine.h"
#include "geometry/GeomUtil.h"
#include "settings/FiberMaterial.h"

#include <optional>

namespace {

// A tow shorter than 5 cm is not worth counting.
constexpr double kShortestTow = 5000.0;
constexpr double kModelUnitsPerMetre = 1e5;

} // namespace

void FiberPanel2d::AddMaterialLengths(CSailMold*, CUDTapeMachine* machine, std::vector<CUDMaterialEntry>& entries)
{
    if (machine == nullptr)
        return;
    const std::vector<Point2d> perimeter = GetCutPerimeter(false, 0);
    const int w = machine->GetTowWidth();
    const int h = w / 2;
    for (const auto& path : paths) {
        // A tape is laid as the straight segment of its first two points.
        if (path->points.size() < 2)
            continue;
        Point2d a = path->points[0];
        Point2d b = path->points[1];
        // The path is the centre line of the active tows: the head's centre lies beside it.
        const int t = machine->GetTCPOffset(path->tapeConfig);
        if (t != 0) {
            const Point2d shiftedA = a.translate_orthogonal(b, -t);
            b = b.translate_orthogonal(a, t);
            a = shiftedA;
        }
        for (int j = 0; j < machine->GetNumTows(); ++j) {
            if (!machine->IsTowActive(path->tapeConfig, j))
                continue;
            const int o = machine->GetTowOffset(j);
            const Point2d s = a.translate_orthogonal(b, o);
            const Point2d e = b.translate_orthogonal(a, -o);
            // A free end runs on to where the tow's whole width has left the outline.
            std::optional<Point2d> start;
            Point2d x;
            if (path->startFixed)
                start = s;
            else if (GeomUtil::GetIntersectionVuvi3(e, s, x, perimeter, h))
                start = x;
            std::optional<Point2d> end;
            if (path->endFixed)
                end = e;
            else if (GeomUtil::GetIntersectionVuvi3(start.value_or(s), e, x, perimeter, h))
                end = x;
            if (!start || !end)
                continue;
            const double length = (*end - *start).norm();
            if (length <= kShortestTow)
                continue;
            const FiberMaterial material = machine->GetTapeTowMaterial(j);
            CUDMaterialEntry entry;
            entry.name = material.GetName();
            entry.length = length;
            entry.area = w * length;
            entry.weight = material.GetDensity() * (static_cast<double>(static_cast<long long>(length)) /
                                                    kModelUnitsPerMetre) *
                           (w / kModelUnitsPerMetre);
            entry.groupNumber = path->group;
            entry.groupIndex = -1;
            entry.materialId = material.GetId();
            entries.push_back(entry);
        }
    }
}
