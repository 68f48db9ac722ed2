// A zone of the packaged mold's panel zone tree: the flat (x, z) projection of the
// mold divided by its zone seams into zones, each leaf cut by its panel seams into
// panels, and the reinforcement patches held as patch zones of the root. The mesh
// builder asks it for the material and alignment at each triangle.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "patches/PatchLocation.h"

#include <memory>
#include <vector>

class CMeshPanel;
class CMeshPatchZoneNew;
class CTarnelMold;
class colourRef;
namespace Gdiplus {
class Graphics;
}

class CMeshPanelZoneNew {
public:
    explicit CMeshPanelZoneNew(CMeshPanelZoneNew* parent);
    ~CMeshPanelZoneNew();
    CMeshPanelZoneNew(const CMeshPanelZoneNew&) = delete;
    CMeshPanelZoneNew& operator=(const CMeshPanelZoneNew&) = delete;

    // Building.
    void CreateBoundary(const std::vector<Point3d>& luff, const std::vector<Point3d>& leech,
                        const std::vector<Point3d>& head, const std::vector<Point3d>& foot);
    // The side of one seam: true keeps the part below a seam running from the leech to
    // the luff, or forward of a seam running upwards.
    void CreateBoundaryFromParent(const std::vector<Point3d>& seam, bool side);
    // The band between two seams, each running from the leech towards the luff.
    void CreateBoundaryFromParent(const std::vector<Point3d>& lower, const std::vector<Point3d>& upper);
    // Takes the child over.
    void AddChild(CMeshPanelZoneNew* child);
    void AddCut(const Point3d* pts, int n);
    // A leaf takes the cut when its middle point lies strictly inside; a parent offers
    // it to its children in order.
    bool AddCutRecursive(const Point3d* pts, int n);
    void CreatePanelsRecursive(const CTarnelMold* mold);
    void SortCuts(const CTarnelMold* mold);
    void CreatePanels();

    // Queries.
    std::vector<Point2d> GetZoneBoundary() const;
    bool IsInside(Point2d p) const;
    void GetBoundingBox(Point2d& min, Point2d& max) const;
    std::vector<std::vector<Point3d>> GetCuts3d() const;
    int GetNumZones() const { return static_cast<int>(m_children.size()); }
    CMeshPanelZoneNew* GetChildZone(int i) const;
    int GetNumPanels() const { return static_cast<int>(m_panels.size()); }
    CMeshPanel* GetPanel(int i) const;
    int GetNumPatchZones() const { return static_cast<int>(m_patchZones.size()); }
    CMeshPatchZoneNew* GetPatchZone(int i) const;
    CMeshPanel* GetPanelAt(Point2d p) const;
    bool GetMaterialAndAlignmentAtPoint(Point3d p, int& material, Point3d& alignment) const;
    const std::vector<Point2d>& GetLuff() const { return m_luff; }
    const std::vector<Point2d>& GetLeech() const { return m_leech; }
    const std::vector<Point2d>& GetFoot() const { return m_foot; }
    const std::vector<Point2d>& GetHead() const { return m_head; }
    const std::vector<std::vector<Point2d>>& GetCuts() const { return m_cuts; }
    double GetJoinTolerance() const { return m_tolerance; }

    // Patch zones.
    void AddPatchZone(PatchLocation::Type location, const std::vector<std::vector<Point3d>>& outlines);
    void AddReefPatchZone(PatchLocation::Type location, int reef, const std::vector<std::vector<Point3d>>& outlines,
                          const std::vector<Point3d>& reefLine);
    void AddPatchMaterialAndAlignmentAtPoint(Point3d p, std::vector<int>& materials,
                                             std::vector<Point3d>& alignments) const;

    // Drawing.
    void DrawGL() const;
    void DrawPanelsFilled(Gdiplus::Graphics& g, const std::vector<colourRef>& colours, Point2i offset,
                          double scale) const;
    void DrawPatchesFilled(Gdiplus::Graphics& g, const std::vector<colourRef>& colours, Point2i offset,
                           double scale) const;
    void DrawSeams(Gdiplus::Graphics& g, const colourRef& colour, Point2i offset, double scale) const;

    // Chains a piece onto an outline at either end within the join tolerance; true
    // when it was joined.
    bool AddBoundaryPoints(const std::vector<Point2d>& piece, std::vector<Point2d>& outline) const;
    // The part of a polyline on one side of a cut's chord, entered and left at the
    // cut's nearer end.
    static std::vector<Point2d> GetPolylineOneSideOfCut(const std::vector<Point2d>& line,
                                                        const std::vector<Point2d>& cut, bool side);
    static std::vector<Point2d> GetPolylineCutToPoints(const std::vector<Point2d>& line, Point2d a, Point2d b);
    static std::vector<Point2d> GetBoundaryCutToPoints(const std::vector<Point2d>& outline, Point2d a, Point2d b,
                                                       bool shorter);
    bool GetCutWindingDirectionClockwise() const;

private:
    std::vector<Point2d> GetPanelBoundary(const std::vector<Point2d>& cut, bool side,
                                          std::vector<Point2d>& chosen) const;

    std::vector<Point2d> m_luff;
    std::vector<Point2d> m_leech;
    std::vector<Point2d> m_foot;
    std::vector<Point2d> m_head;
    std::vector<std::unique_ptr<CMeshPanelZoneNew>> m_children;
    std::vector<std::unique_ptr<CMeshPanel>> m_panels;
    CMeshPanelZoneNew* m_parent;
    std::vector<std::vector<Point2d>> m_cuts;
    std::vector<std::vector<Point3d>> m_cuts3d;
    double m_tolerance = static_cast<double>(0.001f);
    std::vector<std::unique_ptr<CMeshPatchZoneNew>> m_patchZones;
};
