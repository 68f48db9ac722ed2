// The patches of one location in the packaged mold's zone tree.
#include "molds/CMeshPatchZoneNew.h"
#include "molds/CMeshPanel.h"

// Keeps the patches of one location and reef, and answers point queries and draws by walking them
// in the order they were added.
CMeshPatchZoneNew::CMeshPatchZoneNew(PatchLocation::Type location, int reefIndex)
    : m_location(location), m_reefIndex(reefIndex)
{
}

// Defined here because destroying the owned patches needs the full CMeshPanel, which the header
// only forward-declares.
CMeshPatchZoneNew::~CMeshPatchZoneNew() = default;

// The pointer must come from new and be added only once, since the zone deletes it.
void CMeshPatchZoneNew::AddPatch(CMeshPanel* patch) { m_patches.emplace_back(patch); }

CMeshPanel* CMeshPatchZoneNew::GetLayer(int i) const
{
    if (i < 0 || i >= GetNumPatches())
        return nullptr;
    return m_patches[static_cast<size_t>(i)].get();
}

void CMeshPatchZoneNew::AddMaterialAndAlignmentAtPoint(Point3d p, std::vector<int>& materials,
                                                       std::vector<Point3d>& alignments) const
{
    const Point2d at(p.x, p.z);
    for (const auto& patch : m_patches) {
        if (!patch->Contains(at))
            continue;
        // Both lists grow together, so the entries added here at the same step belong to the same
        // patch.
        materials.push_back(patch->GetMaterial());
        alignments.push_back(patch->GetAlignmentVec());
    }
}

void CMeshPatchZoneNew::DrawGL() const
{
    for (const auto& patch : m_patches)
        patch->DrawGL();
}

void CMeshPatchZoneNew::DrawPatchesFilled(Gdiplus::Graphics& g, const std::vector<colourRef>& colours,
                                          Point2i offset, double scale) const
{
    for (const auto& patch : m_patches)
        patch->DrawFilled(g, colours, offset, scale);
}
