// The scene of the fibre and UD-tape layout editor: the design scene with the mould
// the layout lies on (the sail's surface or the flat panel layout), a coordinate grid
// over it, the fibre density map, measurement lines, pick spheres of the editable
// points with picking and dragging, a cursor read-out with a rubber-band rectangle,
// and the editing views of the fibre bundles and tape groups, each under nodes of its
// own editing key.
#pragma once

#include "geometry/fiberSelectPoint.h"
#include "render/scene/QV3DSceneManagerRireVavuru.h"

#include <vector>

class CSailFiberBundle;
class CSailFiberLayout;
class CSailLayout;
class CSailMold;
class CUDTapeGroup;
class CUDTapeLayout;
class CUDTapeMachine;
class CUDTapePath;

class QV3DSceneManagerFiberLayout : public QV3DSceneManagerRireVavuru {
public:
    // The design scene's members, then the editor's styles and its three materials.
    explicit QV3DSceneManagerFiberLayout(QV3DRenderSystem* renderSystem);
    ~QV3DSceneManagerFiberLayout() override;

    // The design scene's colours without a hull, then the fibre and tape surfaces; the
    // design scene's sail surface and section style take the fibre colours too.
    void UpdateMaterials();
    using QV3DSceneManagerRireVavuru::UpdateMaterials;

    // The sail's own surface with its battens, details and seams, or a panel mould's
    // flat panels with their lines and reef marks.
    void RebuildElementsSailMold(CSailMold* mold, int sailId);
    // Lines every spacing model units over the mould and 0.75 m around it, between
    // neighbouring grid points that lie on it, under {29, id}.
    void RebuildElementsSailMoldGrid(CSailMold* mold, int sailId, int spacing);
    // The layout's summed fibre densities as a colour picture over the mould's grid,
    // under {30, id}; the editor's third material takes the picture.
    void RebuildDPIMap(CSailFiberLayout* layout, int sailId);
    // The shown distance and density measures as lines under {54, 0}.
    void RebuildElementsMeasurements(CSailMold* mold, CSailLayout* layout, int sailId);
    // Spheres of constant screen size at the points of a (whole), b (half size) and c
    // (larger, valid ones only); a's and c's screen places and pick radii are set.
    void RebuildElementsSelectPoints(QV3DCADCamera& camera, std::vector<fiberSelectPoint>& a,
                                     std::vector<fiberSelectPoint>& b, std::vector<fiberSelectPoint>& c,
                                     QV3DSceneNodeHandle node);
    // The first pick point within reach of the mouse (pixels, y up); -1 for none.
    int OnSelect(Point2d mouse, QV3DCADCamera& camera);
    // Drags pick point index (a bundle's point) to the mouse at the point's depth; in
    // move mode the bundle's whole path.
    void UpdateSelectPoint(CSailFiberLayout* layout, Point2d mouse, int index, QV3DCADCamera& camera, bool move);
    // Null outside the list.
    fiberSelectPoint* GetSelectPoint(int index);
    // The cursor's model position at the lower right and the rubber band between the
    // corners, under {43, 0}.
    void RebuildOverlays(Point2d mouse, unsigned fontId, QV3DCADCamera& camera, Point2i corner1, Point2i corner2);

    // Each bundle's main path and handles, and its machine paths on request, under
    // nodes of its editing key below the sail node; only what a bundle marks dirty is
    // built again.
    void RebuildElementsFibersEditingView(CBasicSail* sail, int sailId, QV3DCADCamera& camera,
                                          bool showUnselectedHandles);

    // Each tape group's outline, its own view or the view of every tow path, under
    // nodes of its editing key below the design node; only what a group marks dirty is
    // built again (the outline every time). The machine, when the library has it, lays
    // the layout's paths first.
    void RebuildElementsUDTapeEditingView(CSailMold* mold, CUDTapeLayout* layout, std::vector<Point2d> outline);

    std::vector<fiberSelectPoint>& GetSelectPoints() { return m_pickPoints; }
    unsigned GetEditorMaterial(int number) const { return m_editorMaterials[number - 1]; }
    const QV3DLinesStyle& GetEditorStyle(int number) const { return m_editorStyles[number - 1]; }
    int GetNextEditingKey() const { return m_nextEditingKey; }
    const std::vector<int>& GetEditingKeys() const { return m_editingKeys; }
    const std::vector<int>& GetTapeEditingKeys() const { return m_tapeEditingKeys; }

protected:
    colourRef GetSelectPointCol(fiberSelectPoint& point);
    void RebuildElementsFibersEditingView(CSailFiberBundle* bundle, QV3DSceneNodeHandle mainNode,
                                          QV3DSceneNodeHandle handleNode);
    void RebuildElementsFibersEditingViewAllPaths(CSailFiberBundle* bundle, QV3DSceneNodeHandle node);
    // A tape group's laid tows lifted 1 cm off the mould, its path lines, and for the
    // selected group the tick lines across its curved paths and its construction lines.
    void RebuildElementsUDTapeEditingView(CUDTapeGroup* group, CSailMold* mold, CUDTapeMachine* machine,
                                          QV3DSceneNodeHandle node);
    // Every tow's surface and line of the group.
    void RebuildElementsUDTapeEditingViewAllPaths(CUDTapeGroup* group, CSailMold* mold, CUDTapeMachine* machine,
                                                  QV3DSceneNodeHandle node);
    // The outline of a patch or ellipse group: the points being edited for the selected
    // group, else its stored outline (and an ellipse's box).
    void RebuildElementsUDTapeEditingViewOutline(CUDTapeGroup* group, QV3DSceneNodeHandle node,
                                                 std::vector<Point2d> outline);

    QV3DLinesStyle m_editorStyles[6];
    unsigned m_editorMaterials[3] = {0, 0, 0};
    int m_nextEditingKey = 1;
    std::vector<int> m_editingKeys;
    // The tape groups' keys, from the same count as the bundles'.
    std::vector<int> m_tapeEditingKeys;
    std::vector<fiberSelectPoint> m_pickPoints;
    unsigned m_sphereCount = 0;

private:
    // A panel mould's flat panels under {11, id}, its edge, outline and seam lines
    // under {19, id}, its detail lines and reef marks under {14, id}.
    void RebuildElementsPanelMold(CSailMold* panelMold, int sailId);
    // The active tows of the paths as strips between their edges (a tow whose edges
    // differ in count or hold one point adds nothing), lifted off the mould.
    void AddTowSurface(const std::vector<CUDTapePath*>& paths, CUDTapeGroup& group, CSailMold* mold,
                       CUDTapeMachine* machine, QV3DSceneNodeHandle node, bool checkValid);
    // The node's key, handing out the next one to a bundle that has none.
    int EditingKey(CSailFiberBundle& bundle);
    QV3DSceneNode* NodeUnder(QV3DSceneNodeHandle handle, QV3DSceneNode* parent);
};
