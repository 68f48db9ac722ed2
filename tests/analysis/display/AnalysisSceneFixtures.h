// The analysis scene in tests: a manager opened to its protected drawing blocks that
// records the overlay texts it is asked for, two hand-built structural meshes whose
// results are written through the analysis's own members, and a three-sail aero set
// whose pressures come from circulations given by hand (no solver runs).
#pragma once

#include "analysis/aero/AeroMultiSail.h"
#include "analysis/aero/CAeroSailData.h"
#include "analysis/display/QV3DSceneManagerMesh.h"
#include "geometry/colourRef.h"
#include "render/ModelMaterial.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DModelEntity2D.h"
#include "support/SceneFixture.h"
#include "support/SceneLookups.h"

#include "../struct/StructFemFixtures.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace analysisscene {

// One overlay text as the manager asked for it.
struct OverlayText {
    std::string text;
    colourRef colour;
    Point2d at;
};

class MeshScene : public testsupport::SceneLookups<QV3DSceneManagerMesh> {
public:
    using SceneLookups::SceneLookups;
    using QV3DSceneManagerMesh::BuildColourMapOverlay;
    using QV3DSceneManagerMesh::BuildLineList;
    using QV3DSceneManagerMesh::BuildMeshLines;
    using QV3DSceneManagerMesh::BuildModel;
    using QV3DSceneManagerMesh::CreateColourMapForElemWiseVals;
    using QV3DSceneManagerMesh::CreateTextEntity;
    using QV3DSceneManagerMesh::GetAeroSailHandle;
    using QV3DSceneManagerMesh::GetMinMaxVonm;
    using QV3DSceneManagerMesh::GetStructSailHandle;
    using QV3DSceneManagerMesh::GetTransform;
    using QV3DSceneManagerMesh::GetWrinkledElementLines;
    using QV3DSceneManagerMesh::RebuildElementsAnalysisQuadMesh;
    using QV3DSceneManagerMesh::RebuildElementsAnalysisTriMesh;

    // Every screen text asked for, whether or not a font makes an entity of it.
    QV3DModelEntity2D* CreateTextEntity(std::string text, unsigned fontId, colourRef colour,
                                        QV3DSceneNodeHandle handle, Point2d offset) override
    {
        texts.push_back({text, colour, offset});
        return QV3DSceneManagerMesh::CreateTextEntity(text, fontId, colour, handle, offset);
    }

    QV3DSceneNode* Node(QV3DSceneNodeHandle handle) const { return FindNode(handle); }
    double Scale() const { return m_globalScale; }
    std::vector<QV3DModelEntity2D*> ItemsOf(QV3DSceneNodeHandle handle) const
    {
        return testsupport::EntitiesOnNode(m_entities2D, handle);
    }
    // The texture of the entry's colour material, 0 for none.
    unsigned ColourTexture(int sail) const
    {
        const ModelMaterial* material = m_renderSystem->GetMaterial(GetSailEntry(sail).m_colourMaterial);
        return material ? material->m_textureId : 0;
    }

    std::vector<OverlayText> texts;
};

// The hand-built lattice mesh with its drawing flags and sail type open to the tests.
class DisplayHandMesh : public structtest::StructHandMesh {
public:
    using StructHandMesh::StructHandMesh;
    using CStructMesh::m_hasFibres;
    using CStructMesh::m_hasTape;
    using CStructMesh::m_materialColours;
};

// cols x rows nodes in the x-z plane, width by height metres, interior nodes bulged 0.3 m
// in y; tack 0 at the origin, clew cols - 1, head leech and head luff the top corners.
inline std::unique_ptr<DisplayHandMesh> DisplayLattice(int cols, int rows, double width, double height)
{
    return structtest::FemLattice<DisplayHandMesh>(cols, rows, width, height, 0.3);
}

// An analysis whose node arrays the tests may also write.
class DisplayFem : public structtest::FemAnalysis {
public:
    using FemAnalysis::FemAnalysis;
    using StructAnalysisFEM::m_constraints;
    using StructAnalysisFEM::m_displacements;
    using StructAnalysisFEM::m_loads;
    DisplayHandMesh& Mesh() { return *static_cast<DisplayHandMesh*>(GetStartingMesh()); }
};

// An analysis of the lattice without results.
inline std::unique_ptr<DisplayFem> StructWithoutResults(int cols, int rows, double width, double height,
                                                        double sheetingDegrees)
{
    return std::make_unique<DisplayFem>(DisplayLattice(cols, rows, width, height).release(), CString("Main"),
                                        sheetingDegrees, 0, false);
}

// The same with results: every node displaced by (0, 0.1 x, 0.05 z), final loads along y,
// element e's von Mises 1000 (e + 1), principal stresses at 0.3 rad, and a wrinkle of
// amount 1 (direction 0) in the elements listed only.
inline std::unique_ptr<DisplayFem> StructWithResults(int cols, int rows, double width, double height,
                                                     double sheetingDegrees, const std::vector<int>& wrinkled = {})
{
    auto fem = StructWithoutResults(cols, rows, width, height, sheetingDegrees);
    const Point3d* nodes = fem->GetStartingMesh()->GetNodes3d();
    fem->SetNodeResults([&](int i) { return Point3d(0, 0.1 * nodes[i].x, 0.05 * nodes[i].z); },
                        [](int i) { return Point3d(0, 10.0 + i, 0); });
    const int elems = fem->GetNumElems();
    using structtest::FemAnalysis;
    fem->m_vonMises = FemAnalysis::ElementArray(elems, 1, [](int e) { return 1000.0 * (e + 1); });
    fem->m_stress1 = FemAnalysis::ElementArray(elems, 1, [](int e) { return 2000.0 + e; });
    fem->m_stress2 = FemAnalysis::ElementArray(elems, 1, [](int e) { return 500.0 + e; });
    fem->m_prinAngle = FemAnalysis::ElementArray(elems, 1, [](int) { return 0.3; });
    fem->m_wrinklingAmount = FemAnalysis::ElementArray(elems, 1, [&](int e) {
        return std::find(wrinkled.begin(), wrinkled.end(), e) != wrinkled.end() ? 1.0 : 0.0;
    });
    fem->m_wrinklingDirection = FemAnalysis::ElementArray(elems, 1, [](int) { return 0.0; });
    return fem;
}

// A lattice of perRow x rows nodes in the x-z plane from x0, width by height metres,
// given circulations that grow along each strip, so each sail has its own pressures.
inline CAeroSailData* AeroSailWithResults(double x0, double width, double height, int perRow, int rows,
                                          double sheetingDegrees)
{
    std::vector<Point3d> nodes;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < perRow; ++c)
            nodes.emplace_back(x0 + width * c / (perRow - 1), 0.0, 0.5 + height * r / (rows - 1));
    auto* sail = new CAeroSailData(nodes.data(), perRow, rows, nullptr, 0, 0, nullptr);
    sail->SetWindSpeed(8.0);
    sail->SetSheetingAngle(sheetingDegrees);
    sail->Initalise(Point3d(), false);
    std::vector<double> gamma;
    for (int s = 0; s + 1 < rows; ++s)
        for (int c = 0; c + 1 < perRow; ++c)
            gamma.push_back(1.0 + 0.5 * c + 0.1 * s);
    sail->SailAnalysis(gamma);
    return sail;
}

// A main, a genoa and a staysail with results.
inline std::unique_ptr<AeroMultiSail> ThreeSailSet()
{
    auto aero = std::make_unique<AeroMultiSail>();
    aero->AddSail(AeroSailWithResults(0.0, 3.0, 8.0, 5, 6, 12.0));
    aero->AddSail(AeroSailWithResults(-3.0, 2.5, 6.0, 5, 5, 20.0));
    aero->AddSail(AeroSailWithResults(-5.0, 1.5, 4.0, 4, 4, 25.0));
    return aero;
}

// Materials, the design scene's fixed nodes and a scene scale of 1e-5 (a unit per metre).
class AnalysisSceneTest : public BareSceneFixture<MeshScene> {
protected:
    void SetUp() override
    {
        scene.InitMaterials();
        scene.InitSceneGraph();
        scene.SetGlobalScale(1e-5);
        QV3DErrorLog::ClearErrors();
    }
};

} // namespace analysisscene
