// A stand-in for a reference sail's solved membrane analysis, for the rig benches and the
// rig's mesh-refinement test, which need loads of about a sail's size and no membrane
// run: its nodes pushed to leeward, `total` N in all, and its clew pulled up and aft with
// `leech` N each way. Made-up pushes, not a sail's loads: the demonstration loads its rig
// from the sails' own membrane analyses (RiggedMembrane). Header only: its takers link
// the analysis library, the reference designs do not.
#pragma once

#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "molds/MeshReefingOptions.h"
#include "sail/CBasicSail.h"

namespace referencedesigns {

class LoadedReferenceSail : public StructAnalysisFEM {
public:
    LoadedReferenceSail(CBasicSail& sail, const char* name, double total, double leech)
        : StructAnalysisFEM(Mesh(sail), name, sail.GetSheetingAngle(), 0, false)
    {
        const int n = GetStartingMesh()->GetNumNodes();
        m_numNodes = n;
        m_finalLoads.reset(new Point3d[n]);
        m_displacedNodes.reset(new Point3d[n]);
        for (int i = 0; i < n; ++i) {
            m_finalLoads[i] = Point3d(0.0, total / n, 0.0);
            m_displacedNodes[i] = GetStartingMesh()->GetNodes3d()[i];
        }
        const int clew = GetStartingMesh()->GetClewIndex();
        if (clew >= 0 && clew < n)
            m_finalLoads[clew] = m_finalLoads[clew] + Point3d(leech, 0.0, leech);
        m_hasResults = true;
    }

private:
    static CStructMesh* Mesh(CBasicSail& sail)
    {
        auto* mesh = new CStructMesh();
        mesh->BuildMesh(&sail, 15, false, true, 0.01, 1.0, false, false, false, false, false, nullptr, 0, 0.0, 1,
                        MeshReefingOptions(), 1.0, false, 0.3, false);
        return mesh;
    }
};

} // namespace referencedesigns
