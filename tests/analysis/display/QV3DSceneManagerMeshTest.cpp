// The analysis scene manager: its materials, one entry and node pair per sail with the
// sheeting angles read from the analyses, what each result view shows, and where each
// sail's meshes land in the rig (checked on known points).
#include "AnalysisSceneFixtures.h"

#include "geometry/GeomUtil.h"
#include "render/ModelMaterial.h"
#include "rig/CRigData.h"
#include "rig/CRigGaff.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace analysisscenemanagertest {

using analysisscene::AnalysisSceneTest;
using analysisscene::MeshScene;
using MeshConsts::ViewResultType;

// Angles are checked with EXPECT_EQ, so these exact digits matter: pi / 180 rounded to double ends
// in 3295, and its products would differ from these in the last bits.
constexpr double kRadiansPerDegree = 0.017453292519943278;

// The matrix applied to a point, in metres (the model-unit scale divided out).
Point3d InMetres(const Matrix4x4<float>& m, const Point3d& p)
{
    // Each of the first three matrix rows is multiplied by (x, y, z, 1), so column 3 is the
    // translation. The fourth row is ignored, which holds only while the matrices have no
    // perspective part.
    double out[3];
    for (int r = 0; r < 3; ++r)
        out[r] = (m.At(r, 0) * p.x + m.At(r, 1) * p.y + m.At(r, 2) * p.z + m.At(r, 3)) / GeomUtil::FromMeters(1.0);
    return Point3d(out[0], out[1], out[2]);
}

// Turned about the z axis through the origin, right-handed.
Point3d TurnZ(const Point3d& p, double angle)
{
    // A positive angle takes +x towards +y: (1, 0, 0) turned by 90 degrees becomes (0, 1, 0). z is
    // left alone, so this models only a luff that runs straight up.
    return Point3d(p.x * std::cos(angle) - p.y * std::sin(angle), p.x * std::sin(angle) + p.y * std::cos(angle), p.z);
}

// Heeled: turned about x by -heel.
Point3d Heeled(const Point3d& p, double heel)
{
    // A positive heel leans the upward axis towards +y: (0, 0, 1) at heel 0.25 becomes about (0,
    // 0.247, 0.969).
    return Point3d(p.x, p.y * std::cos(-heel) - p.z * std::sin(-heel), p.y * std::sin(-heel) + p.z * std::cos(-heel));
}

// The tolerance is absolute, a hundredth of a millimetre for points in metres. It leaves room for
// the float matrices, whereas the expected points are worked out in double.
void ExpectNearPoint(const Point3d& actual, const Point3d& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5);
    EXPECT_NEAR(actual.y, expected.y, 1e-5);
    EXPECT_NEAR(actual.z, expected.z, 1e-5);
}

class SceneManagerTest : public AnalysisSceneTest {
protected:
    // The pointer is dereferenced unchecked, so the id must belong to a live material. Tests that
    // expect a deletion compare system.GetMaterial with nullptr instead.
    const ModelMaterial& Material(unsigned id) { return *system.GetMaterial(id); }
    // This is the node's transform relative to its parent, so anything set on the sail root is not
    // part of what the tests compare. The handle must name an existing node.
    Matrix4x4<float> TransformOf(QV3DSceneNodeHandle handle)
    {
        return scene.Node(handle)->GetLocalTransform();
    }
};

// The colours are checked before UpdateMaterials is called, so they must already be in place when
// the test body starts. The rig materials are read only after the update.
TEST_F(SceneManagerTest, MaterialsFollowTheBaseAndTheTableOnInitAndUpdate)
{
    struct Row {
        QV3DSceneManagerMesh::MeshMaterialSlot slot;
        float r, g, b;
    };
    for (const Row& row : {Row{QV3DSceneManagerMesh::DeformedMeshMaterial, 0.05f, 0.85f, 0.05f},
                           Row{QV3DSceneManagerMesh::OriginalMeshMaterial, 0.85f, 0.05f, 0.05f},
                           Row{QV3DSceneManagerMesh::WakeSurfaceMaterial, 0.165f, 0.67f, 0.894f},
                           Row{QV3DSceneManagerMesh::WakeRibbonMaterial, 0.969f, 0.027f, 0.557f},
                           Row{QV3DSceneManagerMesh::CornerMeshMaterial, 0.84f, 0.84f, 0.84f}}) {
        // The id is looked up by slot on each pass and never written down as a number. The later
        // "greater than" check relies on ids rising in the order the materials are made.
        const ModelMaterial& m = Material(scene.GetMeshMaterialId(row.slot));
        EXPECT_EQ(m.m_diffuse[0], row.r);
        EXPECT_EQ(m.m_diffuse[1], row.g);
        EXPECT_EQ(m.m_diffuse[2], row.b);
        EXPECT_GT(scene.GetMeshMaterialId(row.slot), scene.GetMaterialId(MeshScene::BlackMaterial))
            << "made after the base's";
    }
    // The nine from the clew arrow to the structure wireframe are made in one run.
    const unsigned clew = scene.GetMeshMaterialId(QV3DSceneManagerMesh::ClewArrowMaterial);
    // The loop steps through the enum as integers, so a slot inserted between these two ends must
    // also be created at the matching place in the run, or the ids after it no longer line up.
    for (int slot = QV3DSceneManagerMesh::ClewArrowMaterial; slot <= QV3DSceneManagerMesh::StructureWireframeMaterial;
         ++slot)
        EXPECT_EQ(scene.GetMeshMaterialId(static_cast<QV3DSceneManagerMesh::MeshMaterialSlot>(slot)),
                  clew + static_cast<unsigned>(slot - QV3DSceneManagerMesh::ClewArrowMaterial));
    EXPECT_TRUE(Material(scene.GetMeshMaterialId(QV3DSceneManagerMesh::StructureWireframeMaterial)).m_wireframe);
    const ModelMaterial& batten = Material(scene.GetMaterialId(MeshScene::BattensMaterial));
    // The bias is compared exactly, while the batten colour is compared with the current global
    // setting, so a changed default colour does not break the test.
    EXPECT_EQ(batten.m_depthBias, -0.0005f);
    EXPECT_EQ(batten.m_diffuse[0], GetGlobalSettings()->Get3DBattenColour().r);

    // The update is called with a null argument, which must still leave the rig materials filled
    // in. Their colours, alpha and flags are checked from here on.
    scene.UpdateMaterials(nullptr);
    const ModelMaterial& markers = Material(scene.GetMeshMaterialId(QV3DSceneManagerMesh::RigMarkersMaterial));
    EXPECT_EQ(markers.m_diffuse[0], 1.0f);
    EXPECT_EQ(markers.m_alpha, 0.7f);
    EXPECT_TRUE(markers.m_depthTestDisabled);
    const ModelMaterial& spars = Material(scene.GetMeshMaterialId(QV3DSceneManagerMesh::RigSparsWireframeMaterial));
    EXPECT_TRUE(spars.m_wireframe);
    EXPECT_EQ(spars.m_diffuse[1], GetGlobalSettings()->Get3DSparsColour().g);
    EXPECT_EQ(Material(scene.GetMeshMaterialId(QV3DSceneManagerMesh::RigTranslucentMaterial)).m_alpha, 0.7f);
}

TEST_F(SceneManagerTest, TheSceneScaleStartsAtZero)
{
    // A scene of its own is used, so nothing the fixture has done to its shared scene can affect
    // the value.
    MeshScene fresh(&system);
    EXPECT_EQ(fresh.Scale(), 0.0);
}

// Four structural analyses meet two aero sails, so there must be four entries. Entry 0 has both
// with valid results, entry 1 has an aero sail without results, and entries 2 and 3 have no aero
// sail.
TEST_F(SceneManagerTest, EntriesFollowTheLargerSetAndTakeTheAeroSheetingAngleOnlyWithValidResults)
{
    std::vector<std::unique_ptr<analysisscene::DisplayFem>> owned;
    std::vector<StructAnalysisFEM*> analyses;
    // The vector of unique pointers keeps the analyses alive, while the scene receives the
    // parallel vector of raw pointers. Both must outlive the last use of the scene's entries in
    // the test.
    for (double degrees : {10.0, 20.0, 30.0, 40.0}) {
        owned.push_back(analysisscene::StructWithResults(3, 3, 2.0, 4.0, degrees));
        analyses.push_back(owned.back().get());
    }
    AeroMultiSail aero;
    aero.AddSail(analysisscene::AeroSailWithResults(0.0, 3.0, 8.0, 3, 3, 12.0));
    // Lattice only: no results, so its sheeting angle is not the display angle.
    std::vector<Point3d> lattice{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    // The lattice has 2 x 2 points and null result arrays. The 50 degrees set on it is unlike the
    // other angles, so it would show up if it were taken by mistake.
    auto* bare = new CAeroSailData(lattice.data(), 2, 2, nullptr, 0, 0, nullptr);
    bare->SetSheetingAngle(50.0);
    aero.AddSail(bare);

    scene.InitAnalysisNodes(&analyses, &aero);
    ASSERT_EQ(scene.GetNumSailEntries(), 4);
    EXPECT_EQ(scene.GetSailEntry(0).m_aeroSail, aero.GetSail(0));
    EXPECT_EQ(scene.GetSailEntry(0).m_structSheetingAngle, 10.0 * kRadiansPerDegree);
    // The two angles of an entry are separate: here the structural one stays 10 degrees while the
    // display one takes the aero sail's 12.
    EXPECT_EQ(scene.GetSailEntry(0).m_displaySheetingAngle, 12.0 * kRadiansPerDegree);
    EXPECT_EQ(scene.GetSailEntry(1).m_displaySheetingAngle, 20.0 * kRadiansPerDegree) << "no valid aero results";
    // Past the end of the aero set the display angle falls back to the structural one. A colour
    // material of 0 means none has been made.
    for (int i : {2, 3}) {
        EXPECT_EQ(scene.GetSailEntry(i).m_aeroSail, nullptr);
        EXPECT_EQ(scene.GetSailEntry(i).m_displaySheetingAngle, scene.GetSailEntry(i).m_structSheetingAngle);
        EXPECT_EQ(scene.GetSailEntry(i).m_colourMaterial, 0u);
    }
    // Handles pair a group number with 1000 plus the sail's index: 47 for the aero node and 46 for
    // the structural one. Both hang directly under the sail root.
    QV3DSceneNode* root = scene.Node(QV3DSceneManagerMesh::kSailRoot);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(scene.Node({47, 1000 + i}), nullptr);
        EXPECT_EQ(scene.Node({47, 1000 + i})->m_parent, root);
        EXPECT_EQ(scene.Node({46, 1000 + i})->m_parent, root);
    }
    // The rig plots share the sail root, but the coefficient plot and the overlays have no parent,
    // which is why they can exist in a scene without that root.
    EXPECT_EQ(scene.Node(QV3DSceneManagerMesh::kRigPlots)->m_parent, root);
    EXPECT_EQ(scene.Node(QV3DSceneManagerMesh::kPressureCoeff)->m_parent, nullptr);
    EXPECT_EQ(scene.Node(QV3DSceneManagerMesh::kOverlays)->m_parent, nullptr);

    // A repeat with the same analyses re-reads the angles and keeps the rest.
    analyses[2]->SetSheetingAngle(5.0);
    scene.InitAnalysisNodes(&analyses, &aero);
    EXPECT_EQ(scene.GetNumSailEntries(), 4);
    EXPECT_EQ(scene.GetSailEntry(2).m_structSheetingAngle, 5.0 * kRadiansPerDegree);

    // Without an aero set the entries keep their aero sails.
    scene.InitAnalysisNodes(&analyses, nullptr);
    // A null aero set with the structural analyses still present means "leave the aero sails as
    // they are", not "clear them". Entry 0 therefore still points into the local set, which has to
    // stay alive.
    EXPECT_EQ(scene.GetSailEntry(0).m_aeroSail, aero.GetSail(0));
}

TEST_F(SceneManagerTest, DroppedEntriesLoseTheirDrawingsAndColourMaterialsButKeepTheirNodes)
{
    const std::unique_ptr<AeroMultiSail> aero = analysisscene::ThreeSailSet();
    scene.InitAnalysisNodes(nullptr, aero.get());
    // The pressure plot has to be built first, since this is what gives the entries a colour
    // material and one drawing on their aero nodes. Without it there would be nothing to lose
    // later.
    scene.RebuildAeroPressure(*aero);
    std::vector<unsigned> materials;
    for (int i = 0; i < 3; ++i) {
        materials.push_back(scene.GetSailEntry(i).m_colourMaterial);
        ASSERT_NE(materials.back(), 0u);
        ASSERT_EQ(scene.EntitiesOf({47, 1000 + i}).size(), 1u);
    }
    // The texture id is noted now because it can no longer be asked for through the entry once the
    // set shrinks.
    const unsigned texture = scene.ColourTexture(2);
    ASSERT_NE(system.GetTexture(texture), nullptr);

    // Same analyses: only the angles are read again.
    scene.InitAnalysisNodes(nullptr, aero.get());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(scene.GetSailEntry(i).m_colourMaterial, materials[static_cast<size_t>(i)]);
        EXPECT_EQ(scene.EntitiesOf({47, 1000 + i}).size(), 1u);
    }

    // One sail replaces three, so entries 1 and 2 go. Entry 0 keeps its material although its sail
    // is now a different object, because entries are kept by position.
    AeroMultiSail one;
    one.AddSail(analysisscene::AeroSailWithResults(0.0, 3.0, 8.0, 3, 3, 12.0));
    scene.InitAnalysisNodes(nullptr, &one);
    ASSERT_EQ(scene.GetNumSailEntries(), 1);
    EXPECT_NE(system.GetMaterial(materials[0]), nullptr);
    for (int i : {1, 2}) {
        EXPECT_EQ(system.GetMaterial(materials[static_cast<size_t>(i)]), nullptr);
        EXPECT_TRUE(scene.EntitiesOf({47, 1000 + i}).empty());
        EXPECT_NE(scene.Node({47, 1000 + i}), nullptr) << "the node stays, empty";
        EXPECT_NE(scene.Node({46, 1000 + i}), nullptr);
    }
    EXPECT_EQ(system.GetTexture(texture), nullptr) << "deleted with its material";

    // With both sets null there are no entries left, so the last material goes too. The top-level
    // nodes must survive this.
    scene.InitAnalysisNodes(nullptr, nullptr);
    EXPECT_EQ(scene.GetNumSailEntries(), 0);
    EXPECT_EQ(system.GetMaterial(materials[0]), nullptr);
    EXPECT_NE(scene.Node(QV3DSceneManagerMesh::kPressureCoeff), nullptr);
    EXPECT_NE(scene.Node(QV3DSceneManagerMesh::kOverlays), nullptr);
    // Shrinking the set and repeating the initialisation must not report an error, for example by
    // deleting a material twice.
    EXPECT_TRUE(QV3DErrorLog::m_errors.empty());
}

TEST_F(SceneManagerTest, WithoutTheSailRootOnlyTheTopLevelNodesAreMade)
{
    // Nothing has created a sail root in this new scene, so no entries are made even though three
    // aero sails are supplied.
    MeshScene bare(&system);
    const std::unique_ptr<AeroMultiSail> aero = analysisscene::ThreeSailSet();
    bare.InitAnalysisNodes(nullptr, aero.get());
    EXPECT_EQ(bare.GetNumSailEntries(), 0);
    EXPECT_NE(bare.Node(QV3DSceneManagerMesh::kPressureCoeff), nullptr);
    EXPECT_NE(bare.Node(QV3DSceneManagerMesh::kOverlays), nullptr);
    EXPECT_EQ(bare.Node({47, 1000}), nullptr);
    EXPECT_EQ(bare.Node(QV3DSceneManagerMesh::kRigPlots), nullptr);
    CRigData rig;
    // Setting transforms must cope with the missing root. The coefficient plot does exist, yet its
    // matrix has to stay at the default.
    bare.SetAnalysisMeshTransforms(rig, MeshConsts::AeroPressure, 0.2, Point3d());
    EXPECT_EQ(bare.Node(QV3DSceneManagerMesh::kPressureCoeff)->GetLocalTransform().m,
              Matrix4x4<float>().m);
}

// The cases run one after another on the same scene, so a view must also hide what the one before
// it showed. View 16, for instance, follows 13 and has to switch the three structural nodes off
// again.
TEST_F(SceneManagerTest, EachViewShowsItsGroupsNodes)
{
    const std::unique_ptr<AeroMultiSail> aero = analysisscene::ThreeSailSet();
    std::vector<std::unique_ptr<analysisscene::DisplayFem>> owned;
    std::vector<StructAnalysisFEM*> analyses;
    for (int i = 0; i < 3; ++i) {
        owned.push_back(analysisscene::StructWithResults(3, 3, 2.0, 4.0, 10.0));
        analyses.push_back(owned.back().get());
    }
    scene.InitAnalysisNodes(&analyses, aero.get());
    // This reads the node's own flag and does not look at its parents.
    auto visible = [&](QV3DSceneNodeHandle h) { return scene.Node(h)->m_visibilityFlag; };
    struct Case {
        // The view is a plain integer so that the table can hold 99, for which the nodes in the
        // table must be hidden. A sail of -1 selects all three sails in views 13, 16 and 43, while
        // an index selects just that one, as 1 does in view 27.
        int view;
        int sail;
        bool aero[3];
        bool structural[3];
        bool rig, coeff, centre;
    };
    const Case cases[] = {
        {27, 1, {false, true, false}, {false, false, false}, false, false, true},
        {41, -1, {false, false, false}, {false, false, false}, false, false, false},
        {13, -1, {false, false, false}, {true, true, true}, false, false, false},
        {16, -1, {true, true, true}, {false, false, false}, false, true, false},
        {38, 2, {false, false, false}, {false, false, true}, false, false, false},
        {21, -1, {false, false, false}, {false, false, false}, true, false, false},
        {43, -1, {true, true, true}, {false, false, false}, false, false, false},
        {99, -1, {false, false, false}, {false, false, false}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        scene.SetAnalysisNodeVisibility(static_cast<ViewResultType>(c.view), c.sail);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(visible({47, 1000 + i}), c.aero[i]) << i;
            EXPECT_EQ(visible({46, 1000 + i}), c.structural[i]) << i;
        }
        EXPECT_EQ(visible(QV3DSceneManagerMesh::kRigPlots), c.rig);
        EXPECT_EQ(visible(QV3DSceneManagerMesh::kPressureCoeff), c.coeff);
        EXPECT_EQ(visible(QV3DSceneManagerMesh::kCentreOfEffort), c.centre);
        EXPECT_TRUE(visible(QV3DSceneManagerMesh::kOverlays)) << "the overlays are not the views' to hide";
    }
}

// The expected points give the order of the steps: mirror in y, turn about the luff, then heel.
// Each point is checked through the node's transform and again through GetTransform.
TEST_F(SceneManagerTest, StructuralMeshesAreMirroredTurnedAboutTheLuffHeeledAndScaled)
{
    // Luff from the tack (0, 0, 0) up z to (0, 0, 4): the turn is about z.
    auto fem = analysisscene::StructWithResults(3, 3, 2.0, 4.0, 30.0);
    std::vector<StructAnalysisFEM*> analyses{fem.get()};
    scene.InitAnalysisNodes(&analyses, nullptr);
    const double angle = 30.0 * kRadiansPerDegree, heel = 0.25;
    // y is not zero, so a missing mirror shows. On port p lands near (1.482, 1.433, 1), on
    // starboard near (1.482, -1.433, 1), its mirror image. The unmirrored spinnaker lands near
    // (1.982, -0.567, 1).
    const Point3d p(2.0, 0.5, 1.0);
    struct Case {
        const char* name;
        bool starboard;
        CBasicSail::SailType_t type;
        int view;
        double heel;
        Point3d expected;
    };
    const Case cases[] = {
        {"port", false, CBasicSail::Main, 13, 0.0, TurnZ(p, angle)},
        {"heeled", false, CBasicSail::Main, 13, heel, Heeled(TurnZ(p, angle), heel)},
        {"starboard mirrors and turns the other way", true, CBasicSail::Main, 13, 0.0,
         TurnZ(Point3d(p.x, -p.y, p.z), -angle)},
        {"a spinnaker is not mirrored", true, CBasicSail::Spinnaker, 13, 0.0, TurnZ(p, -angle)},
        {"view 38 scales by 1e-5 first", false, CBasicSail::Main, 38, 0.0, TurnZ(p * 1e-5, angle)},
    };
    CRigData rig;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.SetShowStarboardTack(c.starboard);
        // The same analysis is reused with its sail type changed in place, so the type has to be
        // read when the transforms are set and not remembered from the initialisation.
        fem->Mesh().m_sailType = c.type;
        // No expected point contains the (9, 9, 9) passed here, so this argument must not move the
        // structural node.
        scene.SetAnalysisMeshTransforms(rig, static_cast<ViewResultType>(c.view), c.heel, Point3d(9, 9, 9));
        ExpectNearPoint(InMetres(TransformOf({46, 1000}), p), c.expected);
        // GetTransform is not told the view, so the 1e-5 of view 38 is absent from its result and
        // the unscaled point is expected there.
        ExpectNearPoint(InMetres(scene.GetTransform(rig, *fem, angle, c.heel), p),
                        c.view == 38 ? TurnZ(p, angle) : c.expected);
    }
    // The rig plots are heeled metres; the coefficient plot is mirrored on starboard.
    rig.SetShowStarboardTack(true);
    scene.SetAnalysisMeshTransforms(rig, MeshConsts::StructDeformedMesh, heel, Point3d());
    ExpectNearPoint(InMetres(TransformOf(QV3DSceneManagerMesh::kRigPlots), Point3d(0, 0, 1)),
                    Heeled(Point3d(0, 0, 1), heel));
    // Exactly -1 means y is flipped without conversion to model units and without heel. Heeling by
    // the 0.25 passed above would give about -0.969.
    EXPECT_EQ(TransformOf(QV3DSceneManagerMesh::kPressureCoeff).At(1, 1), -1.0f);
}

TEST_F(SceneManagerTest, AeroLatticesTurnAboutTheirLuffWithoutHeelAndOnTheStructuralAngleOnlyInItsViews)
{
    // The aero display angle (12 degrees) differs from the structural one (30 degrees).
    auto fem = analysisscene::StructWithResults(3, 3, 2.0, 4.0, 30.0);
    std::vector<StructAnalysisFEM*> analyses{fem.get()};
    AeroMultiSail aero;
    aero.AddSail(analysisscene::AeroSailWithResults(0.0, 3.0, 8.0, 3, 3, 12.0));
    scene.InitAnalysisNodes(&analyses, &aero);
    CRigData rig;
    const Point3d p(2.0, 0.0, 0.5); // on the lattice's foot, level with its tack
    const Point3d q(2.0, 0.5, 1.0);
    const double structural = 30.0 * kRadiansPerDegree, display = 12.0 * kRadiansPerDegree;
    struct Case {
        int view;
        double aeroAngle;
        double structAngle;
    };
    // In views 42 and 43 both nodes turn by the structural 30 degrees, taking p to about (1.732,
    // 1, 0.5). In 27 and 13 the lattice stays unturned, and the structural mesh turns by the aero
    // sail's 12 degrees.
    for (const Case& c : {Case{27, 0.0, display}, Case{42, structural, structural}, Case{43, structural, structural},
                          Case{13, 0.0, display}}) {
        SCOPED_TRACE(c.view);
        scene.SetAnalysisMeshTransforms(rig, static_cast<ViewResultType>(c.view), 0.3, Point3d());
        // The heel of 0.3 goes into the same call but appears only in the structural expectation,
        // so a heeled lattice fails here.
        ExpectNearPoint(InMetres(TransformOf({47, 1000}), p), TurnZ(p, c.aeroAngle));
        ExpectNearPoint(InMetres(TransformOf({46, 1000}), q), Heeled(TurnZ(q, c.structAngle), 0.3));
    }
}

TEST_F(SceneManagerTest, ADhowTurnsAboutTackToHoistByTheAngleAsGivenAndACoincidentLuffTurnsNothing)
{
    auto fem = analysisscene::StructWithResults(3, 3, 2.0, 4.0, 30.0);
    auto* mesh = &fem->Mesh();
    mesh->m_sailType = CBasicSail::Dhow;
    CRigData rig;
    const int mount = fem->GetRigMountIndex();
    // The expected axis is rebuilt from the rig data: the hoist height comes from the gaff if
    // there is one and is otherwise 0. The position is converted to metres to match the mesh.
    Point3d hoist = GeomUtil::ToMeters(rig.GetMainHoistPosition(
        mount, rig.GetGaffData(mount) ? rig.GetGaffData(mount)->GetMastHoistHeight() : 0, 0, rig.GetActiveMast()));
    // The mast base height is added separately, since the hoist position used here does not
    // include it.
    hoist.z += GeomUtil::ToMeters(rig.GetMastBase(mount));
    // A zero-length axis would turn nothing, so the check that points on it stay put would prove
    // nothing.
    ASSERT_GT((hoist - mesh->GetTack()).norm(), 0.0);
    rig.SetShowStarboardTack(false);
    const Matrix4x4<float> port = scene.GetTransform(rig, *fem, 0.5, 0.0);
    rig.SetShowStarboardTack(true);
    const Matrix4x4<float> starboard = scene.GetTransform(rig, *fem, 0.5, 0.0);
    // Points on the axis stay put; off it they move.
    for (const Matrix4x4<float>& m : {port, starboard})
        ExpectNearPoint(InMetres(m, hoist * 0.5), hoist * 0.5);
    // This point lies off the axis and has a y of 0.3, so both the turn and the mirror change it.
    const Point3d off(1.0, 0.3, 0.0);
    EXPECT_GT((InMetres(port, off) - off).norm(), 0.1);
    // The angle is not negated on starboard tack: the same turn after the mirror.
    ExpectNearPoint(InMetres(starboard, off), InMetres(port, Point3d(off.x, -off.y, off.z)));

    // Tack and head at one place: no turn at all.
    mesh->m_sailType = CBasicSail::Main;
    mesh->SetCorners(0, 2, 8, 0);
    // Port tack rules out the mirror, so with zero heel the point must come back unchanged. An
    // axis normalised from zero length would give NaN and fail the comparison.
    rig.SetShowStarboardTack(false);
    const Point3d p(2.0, 0.5, 1.0);
    ExpectNearPoint(InMetres(scene.GetTransform(rig, *fem, 0.5, 0.0), p), p);
}

} // namespace analysisscenemanagertest
