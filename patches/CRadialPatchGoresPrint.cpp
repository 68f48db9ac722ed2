// A gore ply's gores as pieces of the printed panel report, each laid as it is cut.
#include "patches/CRadialPatchGores.h"

#include "exchange/PrintEntityOutputData.h"
#include "geometry/GeomUtil.h"
#include "patches/CSailPatch.h"
#include "patches/PatchLocation.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <cstdio>

namespace {
// Cut and printed names are held to this many characters, terminator included.
constexpr int kNameSize = 200;

double ShoelaceArea(const std::vector<Point2d>& outline)
{
    if (outline.size() < 4)
        return 0.0;
    double sum = 0.0;
    for (size_t i = 0; i + 1 < outline.size(); ++i)
        sum += outline[i].x * outline[i + 1].y - outline[i + 1].x * outline[i].y;
    const Point2d& last = outline.back();
    const Point2d& first = outline.front();
    sum += last.x * first.y - first.x * last.y;
    return std::fabs(sum) / 2.0;
}
} // namespace

void CRadialPatchGores::GetDevelopedPatchPrintEntities(std::vector<PrintEntityOutputData*>& out, int layerIndex)
{
    const char* pos = m_parent != nullptr ? m_parent->GetPositionLabel() : nullptr;
    // A place without a label prints without one rather than reading a null name.
    if (pos == nullptr)
        pos = "";
    const int location = m_parent != nullptr ? static_cast<int>(m_parent->GetLocation()) : -1;
    const bool reef = location == PatchLocation::ReefLuff || location == PatchLocation::ReefLeech;
    const bool flipped = GetGlobalSettings()->GetFlipped();
    int k = 0;
    for (const DevelopedGore* developed : m_developedGores) {
        ++k;
        if (developed == nullptr)
            continue;
        char name[kNameSize];
        if (reef)
            std::snprintf(name, sizeof name, "Gore %s%d/%d_%d", pos, m_parent->GetReefNum() + 1, layerIndex + 1, k);
        else
            std::snprintf(name, sizeof name, "Gore %s%d/%d", pos, layerIndex + 1, k);

        DevelopedGore gore = *developed;
        if (flipped)
            for (std::vector<Point2d>* piece : {&gore.edge1Piece, &gore.side1, &gore.outerPiece, &gore.side2,
                                                &gore.edge2Piece, &gore.basePiece})
                GeomUtil::flipx(piece->data(), static_cast<int>(piece->size()));
        Point2d offset(0.0, 0.0);
        double angle = 0.0;
        gore.ToOutputFrame(offset, angle, m_goreAlignment, location);

        auto* entity = new PrintEntityOutputData;
        entity->label = CString(name);
        entity->outline = gore.GetOutline();
        if (!entity->outline.empty()) {
            GeomUtil::GetPolylineBoundingBox(entity->outline.data(), static_cast<int>(entity->outline.size()),
                                             entity->boundsMin, entity->boundsMax);
            // As for a flat panel: the width across (y), the length along the cut (x).
            entity->width = static_cast<int32_t>(entity->boundsMax.y - entity->boundsMin.y);
            entity->length = static_cast<int32_t>(entity->boundsMax.x - entity->boundsMin.x);
        }
        entity->area = ShoelaceArea(entity->outline);

        // The outline's order: three pieces forwards, three backwards.
        struct Piece {
            const std::vector<Point2d>* points;
            bool reversed;
        };
        const Piece pieces[] = {{&gore.edge1Piece, false}, {&gore.side1, false},      {&gore.outerPiece, false},
                                {&gore.side2, true},       {&gore.edge2Piece, true}, {&gore.basePiece, true}};
        int present = 0;
        for (const Piece& p : pieces)
            present += p.points->empty() ? 0 : 1;
        int c = 0;
        for (const Piece& p : pieces) {
            if (p.points->empty())
                continue;
            // The last piece closes the outline back at the first corner.
            const int next = c + 1 < present ? c + 1 : 0;
            const int n = static_cast<int>(p.points->size());
            if (p.reversed)
                entity->AddEdgeCurve(p.points->data(), n, next, c, false);
            else
                entity->AddEdgeCurve(p.points->data(), n, c, next, false);
            entity->corners.push_back(p.reversed ? p.points->back() : p.points->front());
            ++c;
        }
        out.push_back(entity);
    }
}
