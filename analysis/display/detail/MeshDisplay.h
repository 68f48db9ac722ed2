// What the analysis scene's rebuilds read from a structural analysis before drawing:
// the mesh of an analysis with results, and its deformed nodes where they cover the
// mesh.
#pragma once

#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"

namespace meshdisplay {

// The analysis's mesh when it has results; null for no analysis, no results or no mesh.
inline CStructMesh* MeshWithResults(StructAnalysisFEM* fem)
{
    return fem && fem->hasResults() ? fem->GetStartingMesh() : nullptr;
}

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
