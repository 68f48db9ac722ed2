// Stack panels on the patch print sheet: each panel as one printed piece, measured in
// its output frame.
#include "patches/CPatchStackSeams.h"
#include "patches/CStackPatchPanel.h"

#include "exchange/PrintEntityOutputData.h"
#include "geometry/GeomUtil.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

void CStackPatchPanel::GetPrintEntities(PrintEntityOutputData* entity)
{
    if (entity == nullptr)
        return;
    const bool flipped = GetGlobalSettings()->GetFlipped();
    if (flipped)
        Flip();
    Point2d offset;
    AlignForOutput(offset, flipped);

    entity->outline = GetOutline();
    if (!entity->outline.empty())
        GeomUtil::GetPolylineBoundingBox(entity->outline.data(), static_cast<int>(entity->outline.size()),
                                         entity->boundsMin, entity->boundsMax);
    entity->width = static_cast<int32_t>(entity->boundsMax.y - entity->boundsMin.y);
    entity->length = static_cast<int32_t>(entity->boundsMax.x - entity->boundsMin.x);
    if (entity->outline.size() > 1)
        entity->area = GeomUtil::GetPolygonArea(entity->outline.data(), static_cast<int>(entity->outline.size()) - 1);

    const std::vector<OutlinePiece> pieces = GetOutlinePieces();
    for (size_t k = 0; k < pieces.size(); ++k) {
        const OutlinePiece& piece = pieces[k];
        if (piece.points == nullptr || piece.points->empty())
            continue;
        const int from = static_cast<int>(k);
        const int to = from + 1;
        entity->AddEdgeCurve(piece.points->data(), static_cast<int>(piece.points->size()), piece.reversed ? to : from,
                             piece.reversed ? from : to, false);
        entity->corners.push_back(piece.reversed ? piece.points->back() : piece.points->front());
    }
}

void CPatchStackSeams::GetDevelopedPatchPrintEntities(std::vector<PrintEntityOutputData*>& out,
                                                      const std::string& prefix) const
{
    int number = 0;
    for (const auto& panel : m_panels) {
        ++number;
        // Printing moves a panel into its output frame and mirrors it when flipped: a
        // copy is printed, so the panels kept between prints come out alike each time.
        CStackPatchPanel copy(*panel);
        auto* entity = new PrintEntityOutputData;
        entity->label = CString((prefix + std::to_string(number)).c_str());
        copy.GetPrintEntities(entity);
        out.push_back(entity);
    }
}
