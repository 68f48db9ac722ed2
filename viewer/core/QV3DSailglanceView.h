// The viewer's 3D design view: the document's boat (rig, hull, sea plane and every sail
// with its surface, panels, patches, seams, details, pictures and fibres) or the result
// meshes of the analysis set shown, kept up to date at the start of every frame from
// the document's change flags, with the View menu's layer switches and the picture
// export. No toolkit here: the host's window creates it and forwards its commands.
#pragma once

#include "viewer/core/QV3DSGView.h"

#include <memory>
#include <string>
#include <vector>

class CBasicSail;
class CSailglanceDoc;
class QV3DLight;
class QV3DRenderSystem;
class QV3DSceneManagerMesh;

// One sail of the document in the scene; the view owns the render materials.
struct SailSceneRecord {
    CBasicSail* sail = nullptr;
    std::vector<unsigned> panelMaterials;
    std::vector<unsigned> patchMaterials;
    std::vector<unsigned> imageMaterials;
    int nodeIndex = 0;
};

class QV3DSailglanceView : public QV3DSGView {
public:
    // The display layers, in the View menu's terms.
    enum Layer { Rig, Hull, SeaPlane, Fibres, Seams, Panels, Patches, Details, Surface, LayerCount };
    // The first sail node's index; sail i is node 100 + i.
    static constexpr int kFirstSailNode = 100;
    // Degrees to radians as the view always converted (a little below pi / 180).
    static constexpr double kDegreesToRadians = 0.017453292519943278;
    // The logo beside the program, drawn at the lower left.
    static constexpr const char* kLogoFile = "QV_Logo.jpg";
    static constexpr unsigned kLogoOffset = 10;
    // The export's save dialog.
    static constexpr const char* kExportFilter =
        "JPEG Image (*.jpg)|*.jpg|PNG Image (*.png)|*.png|TIFF Image (*.tif)|*.tif||";
    static constexpr const char* kExportExtension = "JPG";

    // The layer flags start from the settings, then surface off and panels on.
    QV3DSailglanceView();
    ~QV3DSailglanceView() override;

    // The document shown (not owned); set before the first frame.
    void SetDocument(CSailglanceDoc* doc) { m_doc = doc; }
    CSailglanceDoc* GetDocument() const { return m_doc; }

    // The scene on a render system: the manager, its materials, graph and head light,
    // and the logo from the folder (a missing logo leaves texture 0). The window's
    // creation calls it with the view's own render system; a test may give one
    // without a context.
    void CreateScene(QV3DRenderSystem* renderSystem, const std::string& programFolder);

    void UpdateScene() override;
    void RenderScene(QV3DCADCamera& camera, bool onScreen) override;
    void ReleaseScene() override;

    // The nine layer commands and their checks; false for another command.
    bool OnLayerCommand(unsigned id);
    // Checked while the layer's flag is set; false for another command.
    bool IsLayerChecked(unsigned id) const;
    static bool IsLayerCommand(unsigned id);
    bool GetLayer(Layer layer) const { return m_layers[layer]; }

    // The sail's panel, patch and picture materials brought up to the document's
    // materials and the sail's colours and pictures.
    void SyncMaterials3D(CSailglanceDoc& doc, CBasicSail& sail, std::vector<unsigned>& panelMaterials,
                         std::vector<unsigned>& patchMaterials, std::vector<unsigned>& imageMaterials);

    QV3DSceneManagerMesh* GetSceneManager() const { return m_scene.get(); }
    const std::vector<SailSceneRecord>& GetSailRecords() const { return m_sails; }
    unsigned GetLogoTexture() const { return m_logoTexture; }
    QV3DLight* GetHeadLight() const { return m_headLight; }
    // What the reset view leaves between the boat's box and the picture's edges, as a
    // share of the picture's width and height on each side.
    static constexpr double kFitMargin = 0.05;
    // The scene's scale of the last update: the shown boat fitted into the reset view
    // once it is built, 2 over its height before that.
    double GetSceneScale() const { return m_sceneScale; }
    // The point of the boat (model units) that the reset view is centred on.
    const double* GetSceneCentre() const { return m_sceneCentre; }

protected:
    // The window's creation: the scene on the view's render system beside the program.
    void OnCreateScene() override;
    // The manager the scene is made with.
    virtual std::unique_ptr<QV3DSceneManagerMesh> NewSceneManager(QV3DRenderSystem* renderSystem);

private:
    void DropSailRecords();
    // A document without a rig: no sails, rig, hull or results.
    void ShowNoBoat();
    // The model root: the scene's scale about the boat's centre.
    void PlaceModelRoot();
    // Fits the box round what is shown into the reset view with the margin; true when
    // done for a sized view.
    bool FitBoat();
    void UpdateDesign(double& heel);
    void UpdateResults(double& heel);
    void SetBooms(CBasicSail& sail);
    void UpdateRig(double heel);
    void UpdateHull(double heel);

    CSailglanceDoc* m_doc = nullptr;
    std::unique_ptr<QV3DSceneManagerMesh> m_scene;
    QV3DRenderSystem* m_sceneSystem = nullptr;
    QV3DLight* m_headLight = nullptr;
    std::vector<SailSceneRecord> m_sails;
    unsigned m_logoTexture = 0;
    bool m_depthPeeling = true;
    int m_peelLayers = 3;
    int m_renderGroup = -1;
    bool m_rebuildRig = true;
    bool m_rebuildAllSails = true;
    bool m_rebuildWater = true;
    bool m_rebuildHull = true;
    bool m_rebuildAnalysis = false;
    bool m_layers[LayerCount] = {};
    double m_sceneScale = 1.0;
    double m_sceneCentre[3] = {0.0, 0.0, 0.0};
    // The boat is measured and fitted after the next rebuild of the content.
    bool m_fitPending = true;
};
