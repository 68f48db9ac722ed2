// A sail's fibre layout: the fibre groups laid on the sail's mold by one fibre machine,
// the links that join neighbouring groups edge to edge, an undo list, the fibre
// material usage, the laminate's film, scrim and glue, and the key points of the mold
// the layout was last stored on, so that it can follow the sail when it changes.
#pragma once

#include "fibres/CSailLayout.h"
#include "fibres/FiberKeyPoints.h"
#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"
#include "settings/Material.h"

#include <list>
#include <map>
#include <set>
#include <vector>

class CArchive;
class CSailFiberBundle;
class MeshWriter;
class fiberSelectPoint;
class panelWriter;

// One row of the per-group material list: a group's total row (no material name) or
// one of its materials.
struct FiberGroupMaterialEntry {
    CString groupName;
    CString materialName;
    double groupLength = 0.0;    // model units
    double materialLength = 0.0; // model units
    double weight = 0.0;         // kg
    double glueWeight = 0.0;     // kg
    int groupIndex = 0;
};

class CSailFiberLayout : public CSailLayout {
    DECLARE_SERIAL(CSailFiberLayout)

public:
    CSailFiberLayout() : CSailLayout(fibre_layout) {}
    ~CSailFiberLayout() override;

    // The layout is stored only through this form, never through object pointers.
    // Storing gives -1; loading gives the schema read by. The layout must hold its
    // mold before it is read.
    int Serialize(CArchive& ar, bool storePaths, bool storeMachinePaths);
    using CSailLayout::Serialize;

    void SetMold(CSailMold* m) override;
    void UpdateMeasures() override;

    // ---- the groups, in order; a group's position is its index everywhere.
    CSailFiberBundle* AddNewBundle(CSailFiberBundle::fiber_endpoint_t src, CSailFiberBundle::fiber_endpoint_t dst, int a,
                                   int b, int numPaths, int numFibers, bool flag);
    CSailFiberBundle* AddNewBundle(CSailFiberBundle* bundle);
    void DeleteBundle(int i);
    void DeleteAllShown();
    std::vector<CSailFiberBundle*>::iterator Fibers_begin() { return bundles.begin(); }
    std::vector<CSailFiberBundle*>::iterator Fibers_end() { return bundles.end(); }
    int GetNumFibers() const { return static_cast<int>(bundles.size()); }
    CSailFiberBundle* GetFiberAt(int i) const;
    CSailFiberBundle* GetSelectedFiber() const;
    void SetSelected(int i);
    // Marks every group for rebuilding, as a change of the sail's shape needs.
    void SetDirty();
    bool GetViewDirty() const { return viewDirty; }
    void SetViewDirty(bool v);
    bool GetDpiDirty() const { return dpiDirty; }
    void SetDpiDirty(bool v) { dpiDirty = v; }
    bool CheckViewDirtyAndReset();
    void FlipX();
    void ApplyPathMultiplier(double f);
    double GetTotalLength() const;
    double GetTotalWeight() const;
    double GetTotalWeightGlue() const;
    double GetMoldSurfaceArea() const;
    int GetSystem() const { return system; }
    void SetSystem(int s) { system = s; }

    // ---- links: a chain from strictly ascending group indices.
    void CreateLinks(const int* list, int n);
    void RemoveLink(int i);
    void CheckEdgepointLinksConsistency(int i);

    // ---- the mold the layout was stored on, and moving to the current one.
    void ScaleToSavedMold();
    void ScaleImportedFibers(FiberKeyPoints& saved);
    FiberKeyPoints& GetSavedKeyPoints() { return savedKeyPoints; }

    // ---- undo, without a depth limit.
    void SetUndoPoint();
    void Undo();
    void ClearUndoData();
    bool IsUndoAvailable() const { return !undoList.empty(); }

    // ---- materials.
    void GetMaterialIDSet(std::set<int>& ids) const;
    int GetNumMaterials();
    CString GetMaterial(int i);
    double GetMaterialLength(int i);
    double GetMaterialWeight(int i, bool glue);
    const std::vector<FiberGroupMaterialEntry>& GetGroupMaterialsList() const { return groupMaterials; }
    Material GetMaterialFilm() const { return film; }
    void SetMaterialFilm(const Material& m) { film = m; }
    Material GetMaterialScrim() const { return scrim; }
    void SetMaterialScrim(const Material& m) { scrim = m; }
    Material GetMaterialGlue() const { return glue; }
    void SetMaterialGlue(const Material& m) { glue = m; }

    // ---- editing through the editor's pick points: the picked item's index must lie in
    // its list, otherwise nothing happens. No undo point is taken and no flag set: the
    // editor does both around these calls.
    // A bundle's handle, a free density measure's end (the measure then measures the
    // groups again) or a distance measure's end dragged to the screen point.
    void UpdateFiber(fiberSelectPoint* pick, Point2i screen);
    // The picked bundle moved whole so that the picked end lands under the screen point.
    void MoveFiber(fiberSelectPoint* pick, Point2i screen);
    // Edge points added to or taken from the picked bundle, and its linked neighbours
    // brought to agree.
    void AddEdgePoint(fiberSelectPoint* pick);
    void DeleteEdgePoint(fiberSelectPoint* pick);
    void AddMidPath(fiberSelectPoint* pick);
    void DeleteMidPath(fiberSelectPoint* pick);

    // ---- the density map: per mold grid point the fibre density across a sample line
    // along x and one along z, rebuilt from the settings' counts and sample size on
    // every call. The arrays stay the layout's, valid until the next call; both are
    // null (U and V 0) when the settings' counts are below 2, and the grid alone is
    // null when the mold gives no grid points.
    void GetDPIMap(Point3i** grid, Point2d** values, int& U, int& V);
    // Rebuilds the map. The colour image of its densities is not made yet, so nothing
    // is drawn.
    void DrawDPIMapGL(double unused);

    // ---- drawing, in the current OpenGL context.
    // The shown bundles, and unless `onSailOnly` the measures; pick records of the
    // selected items are appended to the list (owned by the caller).
    void DrawGL(std::list<fiberSelectPoint*>* picks, bool onSailOnly, bool drawHandles);
    void DrawMoldGL(double lineWidth, bool battens, bool pattern, bool details, bool detailFlag);
    // The view's matrices for screen picking, and the machine for the bundles.
    void SetGLMatrices(double* modelview, double* projection, int* viewport);
    void DrawSnapControlPoints(std::list<fiberSelectPoint*>* picks);
    // On a panel mold, whose panels are made again first, the shown bundles carried
    // onto the sail; nothing on any other mold.
    void DrawSurfaceProjectedPathsGL();

    // ---- export and development.
    // Each shown bundle in a block "Group_<name>", with its index among all bundles.
    void DrawMesh(MeshWriter& writer);
    // Each bundle, shown or not, as pattern and fibre group "Fiber Group<index>".
    void WriteMoldProjection(panelWriter* writer);
    // Numbers the bundles from 1 and hands each shown one's built paths to the mold's
    // panels (a path shared with the right neighbour once).
    void DrawFiberGroupsToMold();
    // The mold's panels developed with the fibre groups on them.
    void DevelopPanels();

    // The report of the groups, their head configurations and the material usage.
    CString GetGroupData();

private:
    // The bundle a pick of item kind `kind` stands for, or null.
    CSailFiberBundle* picked_bundle(const fiberSelectPoint* pick) const;
    void build_density_map();
    void rebuild_links();
    void SearchLinks(int i, std::vector<bool>& visited, std::vector<bool>& found) const;
    void build_material_usage();
    void AfterListChange();
    // Removes group d from every link and lowers the link indices above it.
    void UnlinkDeleted(int d);
    // The id-th material of the usage in ascending id order, or false.
    bool UsageAt(int i, int& id, double& length);
    void FreeDpiMap();

    std::vector<CSailFiberBundle*> bundles;
    std::list<std::vector<CSailFiberBundle*>> undoList;
    int system = 0;
    std::map<int, double> materialUsage;
    std::vector<FiberGroupMaterialEntry> groupMaterials;
    // The density map, built for display.
    int dpiU = 0;
    int dpiV = 0;
    double dpiSampleSize = 0.0;
    Point2d* dpiValues = nullptr;
    Point3i* dpiGrid = nullptr;
    bool dpiDirty = true;
    Material film;
    Material scrim;
    Material glue;
    FiberKeyPoints savedKeyPoints;
    bool viewDirty = true;
};
