// A sail mold laid out flat in a DXF drawing by another program: its panels, stacked
// from the foot to the head, give the mesh builder the four edges that bound a
// structural mesh and the depth of every node; its fibre layers, yarn heads, header
// text and surface materials give the design editor the layout to draw and inflate.
// The drawing is in metres; everything the mold keeps is in model units.
#pragma once

#include "cutting/import/DAZSailMold.h"
#include "geometry/Point3d.h"
#include "geometry/PolyLine.h"
#include "platform/CString.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class DXFData;
class DXFFiberGroup;

class DXFSailMold : public DAZSailMold {
public:
    explicit DXFSailMold(CString fileName);
    DXFSailMold(const DXFSailMold&) = delete;
    DXFSailMold& operator=(const DXFSailMold&) = delete;
    ~DXFSailMold() override;

    CString GetFileName() const { return m_fileName; }
    // The drawing's "Header" texts, each followed by CR LF.
    CString& GetFileText() { return m_fileText; }

    // ---- Creation from a parsed drawing (the caller keeps it). Outline pieces lie on
    // ---- the layers "2dbase" and "PERIMETER" (exact case); every other layer's
    // ---- polylines are the fibre paths of the group named after it. Both return true
    // ---- whatever the drawing holds: pieces that form nothing become extra lines.
    // Panels from each four consecutive outline pieces that bound one; a rejected four
    // passes its first piece on to the extra lines.
    bool CreateFromDXFData(DXFData* data);
    // Closed outlines joined from three or more pieces whose ends meet within 0.75 mm;
    // also reads the "FrontSurface" and "BackSurface" material names.
    bool CreatePerimetersFromDXFData(DXFData* data);

    // ---- The edges, model units: new arrays the caller frees with delete[]; null
    // ---- and a count of 0 without panels. Luff and leech run up from the foot without
    // ---- repeating the points neighbouring panels share; foot and head in increasing x.
    Point3d* GetLuffPoints(int& n);
    Point3d* GetLeechPoints(int& n);
    Point3d* GetFootPoints(int& n);
    Point3d* GetHeadPoints(int& n);

    // Each replaces the point with its edge's crossing at the point's height (luff,
    // leech) or x (head, foot); false, the point unchanged, when there is none.
    bool LuffIntersection(Point3d& p);
    bool LeechIntersection(Point3d& p);
    bool HeadIntersection(Point3d& p);
    bool FootIntersection(Point3d& p);

    // Sets p's depth on the mould: from the panel that holds it (true), else from the
    // nearest edge crossing (false). Model units.
    // After either creation, until Inflate rebuilds the mould, the points are left
    // alone (false): the flat layout has no depth yet.
    bool ComputeOffset(Point3d& p) override;
    using DAZSailMold::ComputeOffset;
    // Foot to head of the panels, else the span in height of the perimeters' first and
    // middle points, else of the extra lines' ends; 1.0 for an empty mold.
    double getVerticalSizeEstimate() override;

    // Rebuilds the 3D mould from the panels and moves every fibre path, drawn or head
    // path, onto it; a path point that lies on no panel is removed. From then on points
    // are placed on the mould (ComputeOffset) and head paths laid later take its depth.
    void Inflate();

    // ---- Fibre groups, by index in the byte order of their layer names. Out of range:
    // ---- false, an empty name, and nothing set.
    int GetNumFiberGroups() const { return static_cast<int>(m_fiberGroups.size()); }
    bool GetFiberGroupVisible(int i);
    void SetFiberGroupVisible(int i, bool visible);
    bool GetFiberGroupShowAll(int i);
    void SetFiberGroupShowAll(int i, bool showAll);
    CString GetFiberGoupName(int i);
    bool GtFiberGroupHasConf(int i);
    // Null out of range.
    DXFFiberGroup* GetFiberGroup(int i);

    int GetNumPerimeters() const { return static_cast<int>(m_perimeters.size()); }
    polyLine3d* GetPerimeter(int i) { return m_perimeters.at(static_cast<size_t>(i)).first.get(); }
    int GetNumExtraLines() const { return static_cast<int>(m_extraLines.size()); }
    polyLine3d* GetExtraLine(int i) { return m_extraLines.at(static_cast<size_t>(i)).get(); }
    // The display material ids the drawing named; none until named.
    std::optional<int> GetBackSurfaceMaterial() const { return m_backSurfaceMaterial; }
    std::optional<int> GetFrontSurfaceMaterial() const { return m_frontSurfaceMaterial; }

    // ---- Drawing on the current OpenGL context.
    using DAZSailMold::DrawGL;
    // Extra lines, perimeters filled flat and visible fibre groups, as asked.
    virtual void DrawGL(bool surface, bool fibres, bool lines);
    virtual void DrawFibersGL();
    // The front face, below the layout, takes the material the drawing names
    // "BackSurface", and the back face the "FrontSurface" one: files made for this
    // mold name them so.
    virtual void DrawSurfaceFrontGL();
    virtual void DrawSurfaceBackGL();
    virtual void DrawExtraLinesGL();
    virtual void DrawInputGL();

private:
    bool SideIntersection(Point3d& p, bool luff);
    // Joins pieces of the window (metres) into one closed outline; on success the
    // window keeps only the pieces the outline did not use.
    bool MakePerimeter(polyLine3d* outline, std::vector<polyLine3d*>& window);
    // Appends piece to target without repeating the end they share, reversed when its
    // last point is the nearer.
    void ConnectPolylines(polyLine3d* target, polyLine3d* piece);
    std::pair<Point3d, bool> find_3d_point_from2d(Point2d p);
    // The leftover outline pieces (metres) as extra lines, the fibre groups and the
    // texts: what both creations share. Perimeter mode also reads surface materials.
    void AddExtraLines(const std::vector<const polyLine3d*>& leftovers);
    void ReadFiberGroups(const DXFData& data);
    void ReadTexts(const DXFData& data, bool surfaceMaterials);
    void FillPerimeters();

    std::vector<std::pair<std::unique_ptr<polyLine3d>, int>> m_perimeters;
    std::vector<std::unique_ptr<polyLine3d>> m_extraLines;
    // std::string orders by unsigned bytes, as the layer names' order must be.
    std::map<std::string, std::unique_ptr<DXFFiberGroup>> m_fiberGroups;
    CString m_fileText;
    CString m_fileName;
    bool m_skipOffsets = false;
    std::optional<int> m_backSurfaceMaterial;
    std::optional<int> m_frontSurfaceMaterial;
};
