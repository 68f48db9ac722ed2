// The deformed nodes of a structural analysis as the analysis scene's rebuilds read
// them: only where they cover the mesh.
#pragma once

#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"

namespace meshdisplay {

// The deformed nodes when the analysis holds one for every mesh node; null otherwise,
// so that a result of another mesh is never read past its end.
inline const Point3d* DeformedNodes(const StructAnalysisFEM& fem)
{
    const CStructMesh* mesh = fem.GetStartingMesh();
    if (!mesh || fem.GetNumNodes() < mesh->GetNumNodes())
        return nullptr;
    return fem.GetDeformedMeshNodes();
}

} // namespace meshdisplay
