// The design view's scene over the reference boat's project, on a render system
// without a context: what each update builds, shows, hides and places, the rebuilds a
// hidden layer holds back, the booms and gaffs it sets, the result set it shows, the
// sail materials it keeps, and the layer switches.
#include "viewer/core/QV3DSailglanceView.h"

#include "viewer/demo/ReferenceProject.h"

#include "analysis/display/AnalysisSceneFixtures.h"

#include "ReferenceDesigns.h"
#include "analysis/aero/AeroMultiSail.h"
#include "analysis/display/QV3DSceneManagerMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "geometry/MyMatrix.h"
#include "geometry/colourRef.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "render/ModelMaterial.h"
#include "render/QV3DErrorLog.h"
#include "render/QV3DLight.h"
#include "render/QV3DLinesEntity.h"
#include "render/QV3DModelEntity.h"
#include "render/QV3DRenderSystem.h"
#include "render/QV3DSceneGraph.h"
#include "render/library/Material3DData.h"
#include "rig/CRigData.h"
#include "rig/CRigGaff.h"
#include "sail/CBasicSail.h"
#include "sail/details/CSailImage.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "support/ScratchFolder.h"
#include "viewer/core/CSailglanceDoc.h"
#include "viewer/core/SailglanceCommands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// The manager with its nodes and entities open to the test.
class OpenMeshScene : public QV3DSceneManagerMesh {
public:
    using QV3DSceneManagerMesh::QV3DSceneManagerMesh;
    // Widens FindNode to public so that tests can look nodes up by handle. A handle is a pair of
    // type and index, such as {10, 100} for the first sail, and the tests read a null result as
    // "this node was not made".
    QV3DSceneNode* Node(QV3DSceneNodeHandle handle) const { return FindNode(handle); }
    // Entities and line lists anywhere under the node.
    int EntitiesUnder(QV3DSceneNodeHandle handle) const
    {
        // A handle without a node leaves top null. The counts below test top first, so such a
        // handle gives 0 instead of matching entities that hang on no node.
        const QV3DSceneNode* top = FindNode(handle);
        int count = 0;
        // Climbs the m_parent links until it meets top or runs off the root. An entity attached
        // directly to top counts as well, since the climb starts at the entity's own node.
        auto under = [top](const QV3DSceneNode* node) {
            for (; node; node = node->m_parent)
                if (node == top)
                    return true;
            return false;
        };
        for (const QV3DModelEntity* e : m_entities)
            count += top && under(e->m_node);
        for (const QV3DLinesEntity* e : m_lineEntities)
            count += top && under(e->m_node);
        return count;
    }
};

// Replaces the scene manager by one whose internals the tests can read. The rest of the view's
// behaviour is inherited, so the tests exercise the real update path.
class OpenDesignView : public QV3DSailglanceView {
public:
    // The unchecked cast holds only because NewSceneManager below creates an OpenMeshScene. Change
    // one and the other must follow. Call it once CreateScene has run, since the callers use the
    // result without a null test.
    OpenMeshScene* Scene() const { return static_cast<OpenMeshScene*>(GetSceneManager()); }

protected:
    std::unique_ptr<QV3DSceneManagerMesh> NewSceneManager(QV3DRenderSystem* system) override
    {
        return std::make_unique<OpenMeshScene>(system);
    }
};

// Counts what reaches the profile.
class CountingProfileStore : public platform::MemoryProfileStore {
public:
    // Points at a counter in the test body, because the store itself is moved into the application
    // and the test keeps no handle to it. The counter must outlive the application.
    int* writes;
    explicit CountingProfileStore(int* counter) : writes(counter) {}
    bool Write(std::string_view section, std::string_view key, std::string_view value) override
    {
        // Counted before the write is passed on, so an attempt that the base class turns down
        // would count too.
        ++*writes;
        return MemoryProfileStore::Write(section, key, value);
    }
};

// The view over the reference project on a render system without a context; the
// settings' layer flags are put back afterwards.
class DesignViewTest : public ::testing::Test {
protected:
    // The settings object is shared by the tests of the process, so what one test switches would
    // leak into the next. The nine flags are saved by position: entry 0 is the rig, entry 8 the
    // surface. TearDown reads them back by the same index, so a new flag has to go into both lists
    // at the same place.
    void SetUp() override
    {
        QV3DErrorLog::ClearErrors();
        GlobalSettings* s = GetGlobalSettings();
        saved = {s->GetShowRig3D(),     s->GetShowHull3D(),   s->Get3DShowSeaPlane(),
                 s->GetShowFibers3D(),  s->GetShowSeams3D(),  s->GetShowPanels3D(),
                 s->GetShowPatches3D(), s->GetShowDetails3D(), s->GetShowSurface3D()};
    }
    void TearDown() override
    {
        GlobalSettings* s = GetGlobalSettings();
        s->SetShowRig3D(saved[0]);
        s->SetShowHull3D(saved[1]);
        s->Set3DShowSeaPlane(saved[2]);
        s->SetShowFibers3D(saved[3]);
        s->SetShowSeams3D(saved[4]);
        s->SetShowPanels3D(saved[5]);
        s->SetShowPatches3D(saved[6]);
        s->SetShowDetails3D(saved[7]);
        s->SetShowSurface3D(saved[8]);
        QV3DErrorLog::ClearErrors();
        // The error log is static as well, so its state is set back along with its list of errors
        // before the next test.
        QV3DErrorLog::SetCurrentState(QV3DErrorLog::None, 0);
    }

    // A view made now, so that it reads the settings as they stand.
    std::unique_ptr<OpenDesignView> MakeView()
    {
        // The document is set before the scene is created. The caller owns the view, while the
        // document and the render system stay with the fixture; since the view is a local of the
        // test body, it is destroyed before both of them.
        auto view = std::make_unique<OpenDesignView>();
        view->SetDocument(&doc);
        view->CreateScene(&system, platform::ProgramFolder().GetString());
        return view;
    }

    std::vector<bool> saved;
    QV3DRenderSystem system{nullptr, 0};
    CSailglanceDoc doc;
};

// Reads the node's own flag without looking at its parents, so a child can count as shown under a
// hidden parent. A missing node counts as not shown, which means that a false result alone does
// not prove the node exists.
bool Shown(const OpenDesignView& view, QV3DSceneNodeHandle handle)
{
    const QV3DSceneNode* node = view.Scene()->Node(handle);
    return node && node->m_visibilityFlag;
}

// A tolerance of 0 demands equal values, which fits where the test repeats the view's own single
// precision steps. Placements computed in double and then narrowed get 0.5 instead.
void ExpectMatrixNear(const Matrix4x4<float>& a, const Matrix4x4<float>& b, float tolerance, const char* what)
{
    for (int k = 0; k < 16; ++k)
        EXPECT_NEAR(a[k], b[k], tolerance) << what << " element " << k;
}

} // namespace

TEST_F(DesignViewTest, LayersStartFromTheSettingsWithPanelsOnSurfaceOffAndTogglesNeverReachTheProfile)
{
    // Surface and panels are set to the opposite of what the view should start with, which shows
    // that it overrides these two. Rig and seams are set to differ from each other and must come
    // through unchanged. All of this has to happen before MakeView.
    GlobalSettings* settings = GetGlobalSettings();
    settings->SetShowSurface3D(true);
    settings->SetShowPanels3D(false);
    settings->SetShowRig3D(false);
    settings->SetShowSeams3D(true);
    auto view = MakeView();
    EXPECT_FALSE(view->GetLayer(QV3DSailglanceView::Surface));
    EXPECT_TRUE(view->GetLayer(QV3DSailglanceView::Panels));
    EXPECT_FALSE(view->GetLayer(QV3DSailglanceView::Rig));
    EXPECT_TRUE(view->GetLayer(QV3DSailglanceView::Seams));

    int writes = 0;
    CWinApp app("DesignViewTest");
    // Installed after the settings were prepared and the view was made, so the count starts with
    // the toggles. The counter is declared before the application and is therefore destroyed after
    // it.
    app.SetProfileStore(std::make_unique<CountingProfileStore>(&writes));
    // Pairs each command number with the settings getter that should mirror it. The numbers are
    // written out, so renumbering a command shows up here.
    const struct {
        unsigned id;
        bool (GlobalSettings::*get)() const;
    } layers[] = {{32790, &GlobalSettings::GetShowSurface3D}, {32775, &GlobalSettings::GetShowPanels3D},
                  {32776, &GlobalSettings::GetShowPatches3D}, {32777, &GlobalSettings::GetShowSeams3D},
                  {59411, &GlobalSettings::GetShowDetails3D}, {32779, &GlobalSettings::GetShowFibers3D},
                  {32780, &GlobalSettings::GetShowRig3D},     {32781, &GlobalSettings::GetShowHull3D},
                  {32789, &GlobalSettings::Get3DShowSeaPlane}};
    // Each command is sent once and compared with the state just before it, so the loop does not
    // depend on the starting flags. If a layer was on, the menu check must go off and the getter
    // must return false.
    for (const auto& layer : layers) {
        const bool before = view->IsLayerChecked(layer.id);
        ASSERT_TRUE(view->OnLayerCommand(layer.id)) << layer.id;
        EXPECT_NE(view->IsLayerChecked(layer.id), before) << layer.id;
        EXPECT_EQ((settings->*layer.get)(), !before) << layer.id << ": the settings carry the choice";
    }
    EXPECT_EQ(writes, 0) << "the profile keeps what the designer chose before";
    // Commands that are not layers must be refused, so that the caller can offer them elsewhere,
    // and asking for their check mark gives false.
    EXPECT_FALSE(view->OnLayerCommand(sailglance::ID_FILE_EXPORT_IMAGE));
    EXPECT_FALSE(view->IsLayerChecked(sailglance::ID_VIEW_RESET_CMD));
}

// The fixture's document is still empty here, so the update finds no rig to build on.
TEST_F(DesignViewTest, WithoutARigNothingIsBuiltAndTheFlagsWait)
{
    auto view = MakeView();
    view->UpdateScene();
    EXPECT_TRUE(view->GetSailRecords().empty());
    // The flag has to survive this update. If it were cleared now, the update after a boat arrives
    // would see no change and build no sails.
    EXPECT_TRUE(doc.GetSailListChanged());
    EXPECT_EQ(view->Scene()->Node({10, 100}), nullptr);
}

TEST_F(DesignViewTest, TheReferenceBoatIsBuiltPlacedAndShownByLayer)
{
    // The layers are switched on before MakeView, since the view copies its starting layers from
    // the settings. The toggles further down rely on the hull being on from here.
    GetGlobalSettings()->Set3DShowSeaPlane(true);
    GetGlobalSettings()->SetShowRig3D(true);
    GetGlobalSettings()->SetShowHull3D(true);
    referenceproject::FillReferenceProject(doc);
    doc.SetHeelAngle(12.0);
    auto view = MakeView();
    view->UpdateScene();
    OpenMeshScene& scene = *view->Scene();

    // One record and node per sail, every flag of the document served and cleared.
    ASSERT_EQ(view->GetSailRecords().size(), 2u);
    // Sail nodes are numbered from 100 in sail order, so sail 1 has index 101.
    EXPECT_EQ(view->GetSailRecords()[1].nodeIndex, 101);
    EXPECT_NE(scene.Node({10, 100}), nullptr);
    EXPECT_NE(scene.Node({10, 101}), nullptr);
    EXPECT_FALSE(doc.GetSailListChanged());
    EXPECT_FALSE(doc.GetContentChanged());
    EXPECT_FALSE(doc.GetAnalysisSelectionChanged());
    EXPECT_FALSE(doc.GetSailRebuild(0));
    EXPECT_FALSE(doc.GetSailRebuild(1));
    EXPECT_GT(scene.EntitiesUnder({10, 100}), 0);
    EXPECT_GT(scene.EntitiesUnder({6, 0}), 0) << "the rig";
    EXPECT_GT(scene.EntitiesUnder({3, 0}), 0) << "the hull";
    EXPECT_GT(scene.EntitiesUnder({33, 0}), 0) << "the sea plane";

    // Scale: one for the whole model, about the boat's centre.
    CRigData& rig = *doc.GetRig();
    const double k = view->GetSceneScale();
    EXPECT_GT(k, 0.0);
    // Elements 0 and 10 are the x and z scale, and element 14 is the z shift. The shift is the
    // centre times -k because scaling comes first: a point at the centre's height lands at k * z -
    // k * z = 0.
    EXPECT_FLOAT_EQ(scene.Node({2, 0})->GetLocalTransform()[0], static_cast<float>(k));
    EXPECT_FLOAT_EQ(scene.Node({2, 0})->GetLocalTransform()[10], static_cast<float>(k));
    EXPECT_FLOAT_EQ(scene.Node({2, 0})->GetLocalTransform()[14], static_cast<float>(-k * view->GetSceneCentre()[2]));
    EXPECT_DOUBLE_EQ(scene.GetGlobalScale(), k) << "the analysis display sizes by it";

    // Heel: a turn about X by -heel, in single precision, carried by rig, sails and hull.
    const double heel = 12.0 * 0.017453292519943278;
    // The angle is narrowed to float before the cosine and sine are taken. Doing this in double
    // could change the last bit, and the rig is compared with no tolerance. For 12 degrees c is
    // about 0.978 and s about -0.208.
    const float c = std::cos(static_cast<float>(-heel)), s = std::sin(static_cast<float>(-heel));
    Matrix4x4<float> r;
    // Flat indices run down the columns: 5 and 6 belong to the second column, 9 and 10 to the
    // third. The other elements are left as the matrix starts out, which the comparison needs to
    // be the identity.
    r[5] = c, r[6] = s, r[9] = -s, r[10] = c;
    ExpectMatrixNear(scene.Node({6, 0})->GetLocalTransform(), r, 0.0f, "rig");
    Point3i clew, tack;
    CBasicSail& main = *doc.GetSail(0);
    const MyMatrix placement = main.GetSailAlignmentGL(true, clew, tack, true) * main.GetSetbackGL();
    // Copied by row and column instead of by flat index, so the result does not depend on how the
    // two matrix classes lay out their storage.
    Matrix4x4<float> placed;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            placed.At(row, col) = static_cast<float>(placement(row, col));
    // The sail is first placed on the boat and then heeled with it. In the other order the sail
    // would be set upright on a heeled boat.
    ExpectMatrixNear(scene.Node({10, 100})->GetLocalTransform(), r * placed, 0.5f, "main");
    // Moves the hull along x only, by the forestay base, the mast's length dimension and the bow
    // offset together. As heel turns about that same axis, shifting before or after the turn gives
    // the same matrix.
    const int shift = -(rig.GetForestayBase(0) + rig.GetMastDimLong()) - doc.GetHull()->GetBowOffest();
    ExpectMatrixNear(scene.Node({3, 0})->GetLocalTransform(),
                     Matrix4x4<float>::BuildTranslation(static_cast<float>(shift), 0, 0) * r, 0.5f, "hull");

    // Visibility per layer: panels on, surface off, the second surface group never.
    const struct {
        // Node types below the first sail: 11 follows the surface layer, as the toggle further
        // down confirms, and 12 is the second surface group. Types 15 and 45 are expected to show
        // with the starting layers.
        int type;
        bool shown;
    } children[] = {{11, false}, {12, false}, {15, true}, {45, true}};
    for (const auto& child : children)
        EXPECT_EQ(Shown(*view, {child.type, 100}), child.shown) << child.type;
    EXPECT_TRUE(Shown(*view, {10, 101}));
    EXPECT_TRUE(Shown(*view, {33, 0}));
    // Hides one sail as a whole through the document, apart from the layers. The two commands
    // after it are toggles: surface goes from off to on, hull from on to off. Nodes are checked
    // after the next UpdateScene.
    doc.SetSailShown(1, false);
    view->OnLayerCommand(sailglance::ID_VIEW_SURFACE);
    view->OnLayerCommand(sailglance::ID_VIEW_HULL);
    view->UpdateScene();
    EXPECT_FALSE(Shown(*view, {10, 101}));
    EXPECT_TRUE(Shown(*view, {11, 100}));
    EXPECT_FALSE(Shown(*view, {3, 0}));

    // The materials follow the pattern's three slots; the genoa's pattern has one.
    EXPECT_EQ(view->GetSailRecords()[0].panelMaterials.size(), 3u);
    EXPECT_EQ(view->GetSailRecords()[0].patchMaterials.size(), 3u);
    // The head light stands at the eye.
    const Point3f eye = view->GetCamera().GetCameraPosition(5.0f);
    EXPECT_FLOAT_EQ(view->GetHeadLight()->m_position[0], eye.x);
    EXPECT_FLOAT_EQ(view->GetHeadLight()->m_position[2], eye.z);
    EXPECT_NE(view->GetLogoTexture(), 0u) << "our logo loads";
}

TEST_F(DesignViewTest, ANewSailListDropsEveryNodeAndMaterialBeforeMakingTheNewOnes)
{
    referenceproject::FillReferenceProject(doc);
    auto view = MakeView();
    view->UpdateScene();
    // A copy, because the records are replaced by the second update and a reference into them
    // would dangle.
    const std::vector<unsigned> oldPanels = view->GetSailRecords()[0].panelMaterials;
    ASSERT_FALSE(oldPanels.empty());

    // The project again with the main alone.
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    // The sail is made while boat still holds its hull and rig, since release below leaves those
    // two pointers null. The surface is rebuilt before the sail is handed to the document.
    auto main = boat.Sail(referencedesigns::SailKind::Main);
    main->rebuild_surface();
    doc.SetBoat(boat.hull.release(), boat.rig.release());
    doc.AddSail(main.release(), nullptr, "Main");
    view->UpdateScene();
    ASSERT_EQ(view->GetSailRecords().size(), 1u);
    EXPECT_EQ(view->Scene()->Node({10, 101}), nullptr);
    EXPECT_NE(view->Scene()->Node({10, 100}), nullptr);
    // The new main again sits at index 100, so finding a node there proves little about the old
    // one. That the old material ids no longer resolve shows that the earlier materials were
    // released and not left behind in the render system.
    for (unsigned id : oldPanels)
        EXPECT_EQ(system.GetMaterial(id), nullptr) << id;
}

TEST_F(DesignViewTest, HiddenLayersHoldTheirRebuildsUntilShown)
{
    // Both layers are off before the view is made, so its first update already meets them hidden
    // and must build nothing for them.
    GetGlobalSettings()->Set3DShowSeaPlane(false);
    GetGlobalSettings()->SetShowRig3D(false);
    referenceproject::FillReferenceProject(doc);
    auto view = MakeView();
    view->UpdateScene();
    OpenMeshScene& scene = *view->Scene();
    EXPECT_EQ(scene.EntitiesUnder({33, 0}), 0);
    EXPECT_EQ(scene.EntitiesUnder({6, 0}), 0);
    EXPECT_FALSE(Shown(*view, {6, 0}));
    // A second update with nothing changed: the pending rebuild must neither run nor be forgotten.
    // The check after the layers are switched on proves that it was kept.
    view->UpdateScene();
    EXPECT_EQ(scene.EntitiesUnder({6, 0}), 0) << "still waiting";

    view->OnLayerCommand(sailglance::ID_VIEW_SEA_PLANE);
    view->OnLayerCommand(sailglance::ID_VIEW_RIG);
    view->UpdateScene();
    EXPECT_GT(scene.EntitiesUnder({33, 0}), 0);
    EXPECT_GT(scene.EntitiesUnder({6, 0}), 0);
    EXPECT_TRUE(Shown(*view, {6, 0}));
}

TEST_F(DesignViewTest, BoomsAndGaffsFollowTheSailsOnTheirMast)
{
    referenceproject::FillReferenceProject(doc);
    CBasicSail& main = *doc.GetSail(0);
    // Set before the first update, because the boom takes its angle from the sail while the scene
    // is updated. The value 7.5 returns in the gaff checks below.
    main.SetSheetingAngle(7.5);
    auto view = MakeView();
    view->UpdateScene();
    CRigData& rig = *doc.GetRig();
    EXPECT_DOUBLE_EQ(rig.GetBoomAngle(main.GetRigMount()), 7.5);
    EXPECT_DOUBLE_EQ(rig.GetBoomAngleVert(main.GetRigMount()), main.GetFootAngle());

    // A dhow makes its mast's gaff a dhow spar at its sheeting angle; a main clears it.
    const struct {
        CBasicSail::SailType_t type;
        bool dhow;
    } cases[] = {{CBasicSail::SailType_t(7), true}, {CBasicSail::SailType_t(0), false},
                 {CBasicSail::SailType_t(7), true}, {CBasicSail::SailType_t(5), false}};
    // The order matters: 7, 0, 7, 5 puts a type that is no dhow after each dhow. The spar mark is
    // therefore set twice and cleared twice, once by each of the other types.
    for (const auto& c : cases) {
        main.SetSailType(c.type);
        view->UpdateScene();
        // Fetched anew in each round, so the test does not depend on the update keeping the same
        // gaff object.
        const CRigGaff* gaff = rig.GetGaffData(main.GetRigMount());
        ASSERT_NE(gaff, nullptr);
        EXPECT_EQ(gaff->IsDhowSpar(), c.dhow) << int(c.type);
        // Type 7 adds the sheeting angle of 7.5 to the sail's gaff twist. Type 5 does the same and
        // then takes off the rig's rotation angle. For type 0 only the spar mark is checked.
        if (int(c.type) == 7) {
            EXPECT_DOUBLE_EQ(gaff->GetGaffTwistAngle(), main.GetGaffTwist() + 7.5);
        } else if (int(c.type) == 5) {
            EXPECT_DOUBLE_EQ(gaff->GetGaffTwistAngle(), main.GetGaffTwist() + 7.5 - rig.GetRotationAngle());
        }
    }
    // A genoa sets no boom.
    rig.SetBoomAngle(doc.GetSail(1)->GetRigMount(), 1.0);
    // The main becomes type 1 too, so no sail is left that sets a boom. Otherwise, if both sails
    // shared a mount, the main would overwrite the marker value 1.0 with its own angle.
    main.SetSailType(CBasicSail::SailType_t(1));
    view->UpdateScene();
    EXPECT_DOUBLE_EQ(rig.GetBoomAngle(doc.GetSail(1)->GetRigMount()), 1.0);
}

TEST_F(DesignViewTest, InResultModeTheSailsHideAndTheLastSetShownWins)
{
    referenceproject::FillReferenceProject(doc);
    // The two sets differ in length, one analysis against two, so the number of scene entries
    // alone tells which set was displayed. The vectors and their analyses are handed to the
    // document as raw pointers.
    auto firstStructural = new std::vector<StructAnalysisFEM*>{new StructAnalysisFEM};
    auto secondStructural = new std::vector<StructAnalysisFEM*>{new StructAnalysisFEM, new StructAnalysisFEM};
    auto* aero = new AeroMultiSail;
    aero->SetHeel(20.0);
    doc.AddAnalysisSet("Light", nullptr, firstStructural);
    doc.AddAnalysisSet("Fresh", aero, secondStructural);
    // Both sets are switched on to create the conflict. UpdateResultMode comes after the choices,
    // since it derives the document's mode from them, and the view is made only then.
    doc.ShowStructResult(0, true);
    doc.ShowStructResult(1, true);
    doc.UpdateResultMode();
    ASSERT_FALSE(doc.IsDesignMode());
    auto view = MakeView();
    view->UpdateScene();
    OpenMeshScene& scene = *view->Scene();

    EXPECT_FALSE(Shown(*view, {10, 100}));
    EXPECT_FALSE(Shown(*view, {10, 101}));
    ASSERT_EQ(scene.GetNumSailEntries(), 2);
    EXPECT_EQ(scene.GetSailEntry(1).m_structAnalysis, (*secondStructural)[1]) << "the later set";
    EXPECT_FALSE(scene.GetEnableUsrMax());
    // The heel of the aero result turns the rig.
    const float angle = static_cast<float>(-20.0 * 0.017453292519943278);
    // The document's own heel is not set in this test, so a turn of 20 degrees must come from the
    // aero result. The expected elements are about 0.940 and -0.342.
    EXPECT_FLOAT_EQ(scene.Node({6, 0})->GetLocalTransform()[5], std::cos(angle));
    EXPECT_FLOAT_EQ(scene.Node({6, 0})->GetLocalTransform()[6], std::sin(angle));

    // Back in design mode the analysis nodes hide and the sails show.
    doc.ShowStructResult(0, false);
    doc.ShowStructResult(1, false);
    doc.UpdateResultMode();
    view->UpdateScene();
    EXPECT_TRUE(Shown(*view, {10, 100}));
}

TEST_F(DesignViewTest, SailMaterialsTakeTheSlotColoursThe3DMaterialsAndReloadTexturesOnlyOnANewPath)
{
    referenceproject::FillReferenceProject(doc);
    auto view = MakeView();
    CBasicSail& main = *doc.GetSail(0);
    // Three different channel values and an alpha other than 1, so that swapped channels or a
    // dropped alpha would be noticed. They go to slot 1, leaving slot 0 as the plain case to
    // compare with.
    colourRef colour(0.5f, 0.25f, 1.0f);
    colour.a = 0.75f;
    main.SetMaterialColour(colour, 1);
    main.SetUse3DMaterials(true);
    const std::string logo = std::string(platform::ProgramFolder().GetString()) + "/QV_Logo.jpg";
    auto* m3d = new Material3DData;
    m3d->SetName("Laminate");
    m3d->SetImagePath(logo.c_str());
    m3d->SetSpecular(0.25);
    // Called once name, path and specular are set, and the id is read only afterwards. The id is
    // kept in a local, so the material need not be touched again after it goes to the document.
    m3d->build_id();
    const int id = m3d->GetId();
    doc.AddMaterial3D(m3d);
    main.SetMaterialID(1, id);

    // These start empty and are filled by the first sync. Later calls get the same vectors back,
    // which is how the sync can recognise materials it made before.
    std::vector<unsigned> panels, patches, images;
    view->SyncMaterials3D(doc, main, panels, patches, images);
    ASSERT_EQ(panels.size(), 3u);
    ASSERT_EQ(patches.size(), 3u);
    // Slot 0 was given no 3D material, so although the sail uses them it must fall back to
    // specular 1, shininess 100 and no texture.
    const ModelMaterial* plain = system.GetMaterial(panels[0]);
    const ModelMaterial* panel = system.GetMaterial(panels[1]);
    const ModelMaterial* patch = system.GetMaterial(patches[1]);
    ASSERT_TRUE(plain && panel && patch);
    EXPECT_FLOAT_EQ(plain->m_specular, 1.0f);
    EXPECT_FLOAT_EQ(plain->m_shininess, 100.0f);
    EXPECT_EQ(plain->m_textureId, 0u);
    // The tolerance of 0.01 leaves room for a colour stored in steps of 1/255, about 0.004.
    EXPECT_NEAR(panel->m_diffuse[0], 0.5f, 1e-2);
    EXPECT_NEAR(panel->m_ambient[1], 0.25f, 1e-2);
    EXPECT_NEAR(panel->m_alpha, 0.75f, 1e-2);
    EXPECT_FLOAT_EQ(panel->m_specular, 0.25f);
    EXPECT_FLOAT_EQ(patch->m_specular, 0.25f);
    EXPECT_FLOAT_EQ(patch->m_depthBias, -0.0005f);
    EXPECT_EQ(patch->m_textureId, 0u) << "patches carry no texture";
    const unsigned texture = panel->m_textureId;
    EXPECT_NE(texture, 0u);

    // The same path keeps its texture; the vectors keep their ids.
    const std::vector<unsigned> before = panels;
    // Nothing changed since the last call, so ids and texture must both stay. A sync that made new
    // materials each time would show up as different ids here.
    view->SyncMaterials3D(doc, main, panels, patches, images);
    EXPECT_EQ(panels, before);
    EXPECT_EQ(system.GetMaterial(panels[1])->m_textureId, texture);

    // Without 3D materials: plain colours, specular 1 and shininess 100 again.
    main.SetUse3DMaterials(false);
    view->SyncMaterials3D(doc, main, panels, patches, images);
    EXPECT_FLOAT_EQ(system.GetMaterial(panels[1])->m_specular, 1.0f);
    EXPECT_FLOAT_EQ(system.GetMaterial(patches[1])->m_shininess, 100.0f);

    // A picture gets its own material in front of the panels, loaded once.
    auto* image = new CSailImage(&main, 50.0, 10.0, CString("A"));
    image->SetFile(logo.c_str());
    main.GetImages().push_back(image);
    // The picture is now in the sail's list, so this sync has to make its material. Its depth bias
    // is half that of the patches, -0.00025 against -0.0005.
    view->SyncMaterials3D(doc, main, panels, patches, images);
    ASSERT_EQ(images.size(), 1u);
    const ModelMaterial* picture = system.GetMaterial(images[0]);
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->m_depthBias, -0.00025f);
    const unsigned pictureTexture = picture->m_textureId;
    EXPECT_NE(pictureTexture, 0u);
    view->SyncMaterials3D(doc, main, panels, patches, images);
    EXPECT_EQ(system.GetMaterial(images[0])->m_textureId, pictureTexture);
}

TEST_F(DesignViewTest, ABoatOfNoHeightIsDrawnAtAFiniteScale)
{
    // A rig alone, without hull or sails, so with the rig layer off there is nothing in the model
    // to measure.
    doc.SetBoat(nullptr, new CRigData(false));
    doc.GetRig()->SetMastHeight(0);
    // Before anything is drawn the fallback of two over the height would divide by 0.
    GetGlobalSettings()->SetShowRig3D(false);
    auto view = MakeView();
    view->UpdateScene();
    EXPECT_DOUBLE_EQ(view->GetSceneScale(), 1.0) << "nothing shown to measure";
    EXPECT_DOUBLE_EQ(view->Scene()->GetGlobalScale(), 1.0);
    // What the rig draws is measured instead.
    view->OnLayerCommand(sailglance::ID_VIEW_RIG);
    // Raised by hand so that the next update treats the content as new. Switching on the layer by
    // itself is not relied upon to have the scale measured again.
    doc.SetContentChanged(true);
    view->UpdateScene();
    EXPECT_TRUE(std::isfinite(view->GetSceneScale()));
    EXPECT_GT(view->GetSceneScale(), 0.0);
    EXPECT_TRUE(std::isfinite(view->Scene()->Node({2, 0})->GetLocalTransform()[0]));
}

TEST_F(DesignViewTest, ANewDocumentSaysItsSailsWentSoTheViewLetsGoOfThem)
{
    GetGlobalSettings()->SetShowRig3D(true);
    GetGlobalSettings()->SetShowHull3D(true);
    referenceproject::FillReferenceProject(doc);
    auto view = MakeView();
    view->UpdateScene();
    // Guards the check below: the flag must be down now, so that finding it up afterwards can only
    // be the work of OnNewDocument.
    ASSERT_FALSE(doc.GetSailListChanged());
    doc.OnNewDocument();
    EXPECT_EQ(doc.GetNumSails(), 0);
    EXPECT_TRUE(doc.GetSailListChanged());
    // The view is empty at once: no sail, no rig, no hull of the old boat.
    view->UpdateScene();
    EXPECT_TRUE(view->GetSailRecords().empty());
    EXPECT_EQ(view->Scene()->Node({10, 100}), nullptr);
    EXPECT_FALSE(Shown(*view, {6, 0}));
    EXPECT_FALSE(Shown(*view, {3, 0}));
    Point3f low, high;
    // The return value carries the answer here. The corners are not read, as there is no box to
    // describe.
    EXPECT_FALSE(view->Scene()->ShownBounds({2, 0}, low, high)) << "nothing shown in the model";
    // The next project's sails replace the records, whose sails went with the old one.
    referenceproject::FillReferenceProject(doc);
    view->UpdateScene();
    ASSERT_EQ(view->GetSailRecords().size(), 2u);
    // Compares addresses, so a record that kept its pointer to a sail of the old project would be
    // caught even if both sails looked alike.
    EXPECT_EQ(view->GetSailRecords()[0].sail, doc.GetSail(0));
}

TEST_F(DesignViewTest, TheResetViewShowsTheWholeBoatWithAMargin)
{
    GetGlobalSettings()->SetShowRig3D(true);
    GetGlobalSettings()->SetShowHull3D(true);
    referenceproject::FillReferenceProject(doc);
    auto view = MakeView();
    // A wide view and a tall one: the boat fits either.
    for (const auto& size : {std::pair{640, 480}, std::pair{300, 600}}) {
        // The size comes before the update and the content is marked as changed again, so that
        // each round fits the boat to the new proportions and not to those of the round before.
        view->OnSize(size.first, size.second);
        doc.SetContentChanged(true);
        view->UpdateScene();
        Point3f low, high;
        ASSERT_TRUE(view->Scene()->ShownBounds({2, 0}, low, high));
        // Works on a copy, so updating its matrices leaves the view's own camera alone. The update
        // must come before DoProjection, which needs matrices for the current settings.
        QV3DCADCamera camera = view->ResetCamera();
        camera.UpdateViewMatrices();
        const Matrix4x4<float>& root = view->Scene()->Node({2, 0})->GetLocalTransform();
        // Starts inside out, so that the first projected corner replaces all four limits.
        double left = 1e9, right = -1e9, bottom = 1e9, top = -1e9;
        // Bits 0, 1 and 2 of corner choose the high or low end in x, y and z. Corner 5, binary
        // 101, takes high x, low y and high z, and the eight values cover the whole box.
        for (int corner = 0; corner < 8; ++corner) {
            const float x = corner & 1 ? high.x : low.x;
            const float y = corner & 2 ? high.y : low.y;
            const float z = corner & 4 ? high.z : low.z;
            // The bounds are in the coordinates below the root node, so its scale and shift are
            // applied here. The fourth coordinate is 1 so that the shift takes effect.
            const Point3f world(root.Row(0, x, y, z, 1.0f), root.Row(1, x, y, z, 1.0f), root.Row(2, x, y, z, 1.0f));
            const Point2d pixel = camera.DoProjection(world);
            left = std::min(left, pixel.x), right = std::max(right, pixel.x);
            bottom = std::min(bottom, pixel.y), top = std::max(top, pixel.y);
        }
        const double w = size.first, h = size.second, margin = QV3DSailglanceView::kFitMargin;
        // One pixel of slack on each side absorbs rounding in the projection.
        EXPECT_GE(left, margin * w - 1.0) << size.first;
        EXPECT_LE(right, (1.0 - margin) * w + 1.0) << size.first;
        EXPECT_GE(bottom, margin * h - 1.0) << size.first << ": the keel";
        EXPECT_LE(top, (1.0 - margin) * h + 1.0) << size.first << ": the masthead";
        // Fitted, not merely shrunk: one side of the box spans the view but its margins.
        EXPECT_GT(std::max((right - left) / w, (top - bottom) / h), 1.0 - 2.0 * margin - 0.01) << size.first;
    }
}

namespace {

// A project of the reference boat with one analysis set: aero results for the first
// aeroSails sails and structural ones for the first structural sails (0: none of
// that kind), each analysis with its own sheeting angle.
std::string WriteAnalysedProject(const std::string& path, int aeroSails, int structural)
{
    CSailglanceDoc project;
    referenceproject::FillReferenceProject(project);
    // A set may lack one of the two kinds, and a null pointer stands for that, not an empty
    // container. The loops below then run zero times and never touch the null pointer.
    AeroMultiSail* aero = aeroSails > 0 ? new AeroMultiSail : nullptr;
    // Every sail gets its own offset and sheeting angle, 10, 11 and so on, while the structural
    // ones count from 4. Results that were mixed up would therefore differ in value.
    for (int i = 0; i < aeroSails; ++i)
        aero->AddSail(analysisscene::AeroSailWithResults(-3.0 * i, 3.0, 8.0, 4, 4, 10.0 + i));
    auto* fems = structural > 0 ? new std::vector<StructAnalysisFEM*> : nullptr;
    for (int i = 0; i < structural; ++i) {
        fems->push_back(new StructAnalysisFEM);
        fems->back()->SetSheetingAngle(4.0 + i);
    }
    project.AddAnalysisSet("Set", aero, fems);
    // EXPECT and not ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns a string.
    EXPECT_TRUE(project.OnSaveDocument(path.c_str()));
    return path;
}

} // namespace

TEST_F(DesignViewTest, ResultsOfAnotherProjectNeverReachTheAnalysesItsOpeningDeleted)
{
    testsupport::ScratchFolder folder;
    const struct {
        const char* what;
        int aeroA, structA, aeroB, structB;
        bool structShownB;
    } cases[] = {
        {"displacements of a structural set, then pressures of an aero set", 0, 2, 2, 0, false},
        {"pressures of an aero set, then displacements of a structural set", 2, 0, 0, 2, true},
        {"then a set whose structural analyses cover fewer sails than its aero ones", 0, 2, 2, 1, true},
    };
    // The document lives on from case to case, while the view is new each time. Both files are
    // written again per case, under the same names.
    for (const auto& c : cases) {
        const std::string a = WriteAnalysedProject(folder / "A.KLD", c.aeroA, c.structA);
        const std::string b = WriteAnalysedProject(folder / "B.KLD", c.aeroB, c.structB);
        auto view = MakeView();
        ASSERT_TRUE(doc.OnOpenDocument(a.c_str())) << c.what;
        (c.structA > 0 ? doc.ShowStructResult(0, true) : doc.ShowAeroResult(0, true));
        doc.UpdateResultMode();
        view->UpdateScene();
        // Makes sure that A left entries in the scene. Without them there would be nothing stale
        // to carry over, and the rest would pass without testing anything.
        ASSERT_GT(view->Scene()->GetNumSailEntries(), 0) << c.what;

        // The view is deliberately not updated between opening B and choosing its results, so the
        // next update starts with entries that belong to A.
        ASSERT_TRUE(doc.OnOpenDocument(b.c_str())) << c.what;
        (c.structShownB ? doc.ShowStructResult(0, true) : doc.ShowAeroResult(0, true));
        doc.UpdateResultMode();
        view->UpdateScene();
        // Every entry holds B's analysis of its sail or none.
        const OpenMeshScene& scene = *view->Scene();
        // Fetched after B was opened, since pointers taken earlier would belong to A. Either may
        // be null when B lacks that kind.
        const std::vector<StructAnalysisFEM*>* fems = doc.GetStructAnalyses(0);
        const AeroMultiSail* aero = doc.GetAeroAnalysis(0);
        // The longer kind decides the number of entries. In the third case that is max(2, 1) = 2,
        // so sail 1 has an aero result but no structural one.
        ASSERT_EQ(scene.GetNumSailEntries(), std::max(c.aeroB, c.structB)) << c.what;
        for (int i = 0; i < scene.GetNumSailEntries(); ++i) {
            const AnalysisSailEntry& entry = scene.GetSailEntry(i);
            // The index test comes first and keeps a null or shorter list from being read. In the
            // third case sail 0 expects B's only structural analysis and sail 1 expects null.
            EXPECT_EQ(entry.m_structAnalysis, i < c.structB ? (*fems)[static_cast<size_t>(i)] : nullptr)
                << c.what << ", sail " << i;
            EXPECT_EQ(entry.m_aeroSail, i < c.aeroB ? aero->GetSail(i) : nullptr) << c.what << ", sail " << i;
        }
    }
}
