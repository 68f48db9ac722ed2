// The reinforcement patches of one location in the packaged mold's zone tree, each a
// closed outline with a material index and an alignment.
#pragma once

#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "patches/PatchLocation.h"

#include <memory>
#include <vector>

class CMeshPanel;
class colourRef;
namespace Gdiplus {
class Graphics;
}

class CMeshPatchZoneNew {
public:
    CMeshPatchZoneNew(PatchLocation::Type location, int reefIndex);
    ~CMeshPatchZoneNew();
    CMeshPatchZoneNew(const CMeshPatchZoneNew&) = delete;
    CMeshPatchZoneNew& operator=(const CMeshPatchZoneNew&) = delete;

    PatchLocation::Type GetLocation() const { return m_location; }
    int GetReefIndex() const { return m_reefIndex; }
    // Takes the patch over.
    void AddPatch(CMeshPanel* patch);
    int GetNumPatches() const { return static_cast<int>(m_patches.size()); }
    CMeshPanel* GetLayer(int i) const;
    // One entry per patch, in order, whose outline strictly contains (p.x, p.z).
    void AddMaterialAndAlignmentAtPoint(Point3d p, std::vector<int>& materials,
                                        std::vector<Point3d>& alignments) const;
    void DrawGL() const;
    void DrawPatchesFilled(Gdiplus::Graphics& g, const std::vector<colourRef>& colours, Point2i offset,
                           double scale) const;

private:
    std::vector<std::unique_ptr<CMeshPanel>> m_patches;
    PatchLocation::Type m_location;
    int m_reefIndex;
};
