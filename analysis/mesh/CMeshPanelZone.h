// Which cloth a point of the mesh lies in, and which way that cloth runs: a tree that
// mirrors the sail's zone tree in the x-z plane, whose leaf zones are cut by their seams
// into panels, each with a material and an alignment rule. Only x and z are used.
#pragma once

#include "cutting/zones/PanelEnums.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"

#include <memory>
#include <vector>

class CMeshPanelZone {
public:
    // A zone without a parent is the root, which holds every point.
    explicit CMeshPanelZone(CMeshPanelZone* parent);
    // Copies are deep: the copy owns its own sides, cuts and children, and its children
    // name the copy as their parent. A copied root keeps the source's parent pointer.
    CMeshPanelZone(const CMeshPanelZone& o);
    CMeshPanelZone& operator=(const CMeshPanelZone& o);
    ~CMeshPanelZone();

    // Each keeps a copy of the side and chains it onto the outline. A null right side
    // clears it and leaves the outline alone.
    void SetTopPoints(const Point3i* pts, int n);
    void SetBottomPoints(const Point3i* pts, int n);
    void SetLeftPoints(const Point3i* pts, int n);
    void SetRightPoints(const Point3i* pts, int n);
    // Continues the outline from its end: the polyline reversed when its last point is
    // the nearer one, the joining point not repeated.
    void AddBoundaryPoints(const Point3i* pts, int n);
    void AddCut(const Point3i* pts, int n);
    void AddPanel(PanelEnums::EnumPanelMaterial_t material, PanelEnums::EnumMaterialAlignment_t alignment);
    // The zone owns the child from then on.
    void AddChild(CMeshPanelZone* child);
    void SetStyle(PanelEnums::EnumZoneStyle_t style) { m_style = style; }

    // 1 inside, 0 on the outline, -1 outside (also for an outline of fewer than two
    // points); the root answers 1.
    int PointInsideTest(Point3i p) const;
    bool GetMaterialAndAlignmentAtPoint(Point3i p, int& material, Point3d& alignment) const;
    // Alignment (1, 0, 0); the material is left alone.
    bool GetMaterialAndAlignmentAtElement(Point3i, Point3i, Point3i, int& material, Point3d& alignment) const;
    // The cloth direction of a panel between the lines a and b (either may be absent).
    Point3d GetPanelAlignment(const Point3i* a, int na, const Point3i* b, int nb, int panel) const;
    // The sign that "left of a cut" takes for "after the cut", and whether the cuts are
    // scanned from the last.
    int GetLeftRightOrderFactor(bool& reverse) const;

    CMeshPanelZone* GetParent() const { return m_parent; }
    bool GetIsRoot() const { return m_isRoot; }
    int GetNumChildren() const { return static_cast<int>(m_children.size()); }
    const CMeshPanelZone* GetChild(int i) const { return m_children[static_cast<size_t>(i)].get(); }
    int GetNumCuts() const { return static_cast<int>(m_cuts.size()); }
    const std::vector<Point3i>& GetCut(int i) const { return m_cuts[static_cast<size_t>(i)]; }
    int GetNumPanels() const { return static_cast<int>(m_materials.size()); }
    PanelEnums::EnumPanelMaterial_t GetPanelMaterial(int i) const { return m_materials[static_cast<size_t>(i)]; }
    PanelEnums::EnumMaterialAlignment_t GetPanelAlignmentType(int i) const
    {
        return m_alignments[static_cast<size_t>(i)];
    }
    PanelEnums::EnumZoneStyle_t GetStyle() const { return m_style; }
    const std::vector<Point3i>& GetOutline() const { return m_outline; }
    const std::vector<Point3i>& GetTopPoints() const { return m_top; }
    const std::vector<Point3i>& GetBottomPoints() const { return m_bottom; }
    const std::vector<Point3i>& GetLeftPoints() const { return m_left; }
    const std::vector<Point3i>& GetRightPoints() const { return m_right; }

private:
    // The lines before and after a panel (empty when absent).
    void get_panel_cuts(int panel, const std::vector<Point3i>*& a, const std::vector<Point3i>*& b) const;
    static bool get_horizontal(const std::vector<Point3i>& cut);
    static int FindIsLeftAtX(const std::vector<Point3i>& cut, Point3i p);
    static int FindIsLeftAtZ(const std::vector<Point3i>& cut, Point3i p);
    static int is_point_left(Point3i p, Point3i a, Point3i b);
    void CopyFrom(const CMeshPanelZone& o);

    std::vector<Point3i> m_outline;
    std::vector<std::unique_ptr<CMeshPanelZone>> m_children;
    CMeshPanelZone* m_parent = nullptr;
    bool m_isRoot = false;
    std::vector<PanelEnums::EnumPanelMaterial_t> m_materials;
    std::vector<PanelEnums::EnumMaterialAlignment_t> m_alignments;
    std::vector<std::vector<Point3i>> m_cuts;
    std::vector<Point3i> m_top;
    std::vector<Point3i> m_bottom;
    std::vector<Point3i> m_left;
    std::vector<Point3i> m_right;
    PanelEnums::EnumZoneStyle_t m_style = PanelEnums::ZONE_CROSS_CUT;
};

// The outline chaining and the winding test that panel zones and patch layers share.
namespace meshzones {
void Chain(std::vector<Point3i>& outline, const Point3i* pts, int n);
// Winding number over the outline as it stands (no closing segment is added).
int Inside(const std::vector<Point3i>& outline, Point3i p);
// 1 left of a-b, -1 right, 0 on the line (within 1e-5) or at a or b.
int IsLeft(Point3i p, Point3i a, Point3i b);
} // namespace meshzones
