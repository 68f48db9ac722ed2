// Sails for the rig analysis' tests: a structural analysis over a small hand mesh whose
// luff runs straight up x = luffX from the tack to the head, with a clew aft of it.
#pragma once

#include "analysis/struct/StructAnalysisFEM.h"
#include "../struct/StructHandMesh.h"

#include <array>
#include <memory>
#include <vector>

class RigTestSail : public StructAnalysisFEM {
public:
    // Sail type as the mesh gives it (CBasicSail::SailType_t); the luff has `luffNodes`
    // nodes from tack height to head height.
    RigTestSail(int type, const char* name, int mount, bool fisherman, bool results, double luffX = 0.5,
                double tackZ = 1.0, double headZ = 9.0, int luffNodes = 5)
        : StructAnalysisFEM(Mesh(type, luffX, tackZ, headZ, luffNodes), name, 0.0, mount, fisherman)
    {
        m_hasResults = results;
    }

    static CStructMesh* Mesh(int type, double luffX, double tackZ, double headZ, int luffNodes)
    {
        // Nodes 0..n-1 up the luff, tack first; node n the clew.
        std::vector<Point3d> nodes;
        for (int i = 0; i < luffNodes; ++i)
            nodes.emplace_back(luffX, 0.0, tackZ + (headZ - tackZ) * i / (luffNodes - 1));
        nodes.emplace_back(luffX + 4.0, 0.0, tackZ);
        std::vector<std::array<int, 3>> triangles;
        for (int i = 0; i + 1 < luffNodes; ++i)
            triangles.push_back({{i, luffNodes, i + 1}});
        auto* mesh = new structtest::StructHandMesh(nodes, triangles);
        mesh->SetCorners(0, luffNodes, luffNodes - 1, luffNodes - 1);
        mesh->SetSailType(static_cast<CBasicSail::SailType_t>(type));
        // The luff curve runs from the head to the tack.
        for (int i = luffNodes - 1; i >= 0; --i)
            mesh->GetLuffNodeVec().push_back(i);
        return mesh;
    }
};

// A test sail whose every mesh node carries the same final load, as a structural
// analysis would leave it, its deformed nodes where the mesh's are.
class LoadedRigSail : public RigTestSail {
public:
    LoadedRigSail(int type, const char* name, double luffX, double tackZ, double headZ, int luffNodes,
                  const Point3d& load)
        : RigTestSail(type, name, 0, false, true, luffX, tackZ, headZ, luffNodes)
    {
        const int n = GetStartingMesh()->GetNumNodes();
        m_numNodes = n;
        m_finalLoads.reset(new Point3d[n]);
        m_displacedNodes.reset(new Point3d[n]);
        for (int i = 0; i < n; ++i) {
            m_finalLoads[i] = load;
            m_displacedNodes[i] = GetStartingMesh()->GetNodes3d()[i];
        }
    }
};
