// One sail panel as a cutting program laid it out flat on the table, with what the
// rebuilt mould hangs on it: the four flat edges as read, the same edges placed in
// 3D, the panel's plot and cut details, two triangle strips along which it is folded
// and a few cached limits. The edges form the closed chain luff (top to bottom) ->
// bottom (luff to leech) -> leech (bottom to top) -> top (leech to luff).
#pragma once

#include "geometry/ModelRounding.h"
#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/PolyLine.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <iosfwd>
#include <memory>
#include <vector>

class CDC;

class DAZPanel2d : public CObject {
    DECLARE_SERIAL(DAZPanel2d)

public:
    // One triangle of a strip: its side lengths when made, its three station indices
    // (vertex0-vertex1 along the top or bottom edge, vertex0-vertex2 the rung,
    // vertex1-vertex2 the quad's diagonal) and the fold it has taken since.
    struct Tri {
        double len01 = 0.0;
        double len02 = 0.0;
        double len12 = 0.0;
        int vertex0 = 0;
        int vertex1 = 0;
        int vertex2 = 0;
        double angle = 0.0;
    };

    // A mark, text, line or shape drawn on the panel. The 3D points are empty until
    // FindDetailPoints3D places them on the folded panel.
    struct detail {
        std::vector<Point3d> points3d;
        std::vector<Point2d> points2d;
        int count = 0;
        CString kind;
        CString layer;
        CString text;
    };

    DAZPanel2d();
    DAZPanel2d(const DAZPanel2d& other);
    // Copies the geometry, keeps this panel's details; the limits are rebuilt on
    // their next use.
    DAZPanel2d operator=(const DAZPanel2d& other);
    ~DAZPanel2d() override;

    void Serialize(CArchive& ar) override;
    // Reads one panel of a cutting file in the dialect of the producer id; true when
    // the panel is usable.
    virtual bool LoadFromFile(std::istream& in, CString producer);

    // ---- Edges.
    polyLine2d* GetTopPoly2d() { return &m_top2d; }
    const polyLine2d* GetTopPoly2d() const { return &m_top2d; }
    polyLine2d* GetBottomPoly2d() { return &m_bottom2d; }
    const polyLine2d* GetBottomPoly2d() const { return &m_bottom2d; }
    polyLine2d* GetLuffPoly2d() { return &m_luff2d; }
    const polyLine2d* GetLuffPoly2d() const { return &m_luff2d; }
    polyLine2d* GetLeechPoly2d() { return &m_leech2d; }
    const polyLine2d* GetLeechPoly2d() const { return &m_leech2d; }
    polyLine3d* GetTopPoly3d() { return &m_top3d; }
    const polyLine3d* GetTopPoly3d() const { return &m_top3d; }
    polyLine3d* GetBottomPoly3d() { return &m_bottom3d; }
    const polyLine3d* GetBottomPoly3d() const { return &m_bottom3d; }
    polyLine3d* GetLuffPoly3d() { return &m_luff3d; }
    const polyLine3d* GetLuffPoly3d() const { return &m_luff3d; }
    polyLine3d* GetLeechPoly3d() { return &m_leech3d; }
    const polyLine3d* GetLeechPoly3d() const { return &m_leech3d; }
    // The resampled flat top (leech end first) and bottom (luff end first) points;
    // null when the panel has none.
    Point2d* GetTop2d() { return m_hasTop2d ? m_resampledTop.data() : nullptr; }
    const Point2d* GetTop2d() const { return m_hasTop2d ? m_resampledTop.data() : nullptr; }
    Point2d* GetBottom2d() { return m_hasBottom2d ? m_resampledBottom.data() : nullptr; }
    const Point2d* GetBottom2d() const { return m_hasBottom2d ? m_resampledBottom.data() : nullptr; }
    int GetTop2dCount() const { return static_cast<int>(m_resampledTop.size()); }
    int GetBottom2dCount() const { return static_cast<int>(m_resampledBottom.size()); }
    std::vector<std::unique_ptr<detail>>& GetDetails() { return m_details; }
    const std::vector<std::unique_ptr<detail>>& GetDetails() const { return m_details; }

    std::vector<Tri>& GetTriStrip() { return m_upper ? m_stripA : m_stripB; }
    const std::vector<Tri>& GetTriStrip() const { return m_upper ? m_stripA : m_stripB; }
    const std::vector<Tri>& GetStripA() const { return m_stripA; }
    const std::vector<Tri>& GetStripB() const { return m_stripB; }
    void SetIsUpperTriangulated(bool upper) { m_upper = upper; }
    bool GetUpperFlag() const { return m_upper; }
    bool GetFromCentre() const { return m_fromCentre; }
    double GetTopEdgeTwist() const { return m_topTwist; }
    double GetBottomEdgeTwist() const { return m_bottomTwist; }
    bool GetLimitsBuilt() const { return m_limitsBuilt; }
    double GetLowestZ() const { return m_lowZ; }
    double GetHighestZ() const { return m_highZ; }
    Point2d GetBoxMin() const { return m_boxMin; }
    Point2d GetBoxMax() const { return m_boxMax; }

    // Classifies two vertical and two horizontal 3D edges (metres or model units),
    // sets the flat and 3D edges in chain direction; true when the corners meet exactly.
    bool CreateFromEdges(polyLine3d* e1, polyLine3d* e2, polyLine3d* e3, polyLine3d* e4);
    // Two vertical edges and a bottom, the top made from the side edges' last points.
    bool CreateFromEdges(polyLine3d* e1, polyLine3d* e2, polyLine3d* e3);
    // Metres to whole model units, once, right after CreateFromEdges.
    void ConvertEdgesFromMeters();
    bool GetEdgesValid2d() const;
    void GetBoundingBox2d(Point2d& min, Point2d& max) const;

    // ---- Cutting-file records.
    bool readEdge(std::istream& in, polyLine2d& edge, bool reverse, bool append);
    bool readEdgeAppendCheckInvert(std::istream& in, polyLine2d& edge);
    bool readDetail(std::istream& in, detail* d);
    bool splitEdgePoints(CString producer, polyLine2d* outline);

    // ---- Stations, strips and the flat-to-3D mapping.
    void Make3dPoints(int n);
    void Make3dPointsSimple();
    Point3d GetEdgePointByIndex(int i) const;
    Point2d GetEdgePointByIndex2D(int i) const;
    void SetEdgePointByIndex(Point3d p, int i);
    void CreateTrianglesBoth(bool upper);
    void CreateTrianglesFromCentreBoth(bool upper);
    bool GetIsUpperTriangulated(int t) const;
    void RotatePanelPointsFromTriAxis(double angle, int t, bool forward);
    void GetTriangleLongSideError(double& mean, double& max) const;
    bool Find3DPointFrom2D(Point2d p, Point3d& out);
    bool Find3DPointFrom2DFast(Point2d p, Point3d& out);
    void FindDetailPoints3D();
    void BuildLimits();
    bool InsidePanel(Point3d& p);
    double GetPanelArea() const;

    // ---- Rigid moves of the 3D edges.
    void translatePanel(Point3d d);
    void rotatePanelAbout(double a, Point3d c);
    void rotatePanelXAbout(double a, Point3d c);
    void rotatePanelAboutBottomLeft(double a);
    void rotatePanelAboutTopLeft(double a);
    void rotatePanelAboutTopRight(double a);
    void rotatePanelAboutBottomRight(double a);
    void LineUpBottomEdgeWithXAxis();
    void TwistPanelTopEdge(double twist);
    void TwistPanelBottomEdge(double twist);
    void PutTopEdgePointsOnStraighLineAtGivenDepthValues(double* depths, int n);
    void RotateTopEdgePointsToGivenDepthValues(double* depths, int n);
    void LineUpAndMergeFromLuffAboutPreviousTopEdge(const polyLine3d* previousTop);
    void LineUpAndMergeFromLuffAboutPreviousTopEdgeTakingAverage(polyLine3d* previousTop);
    void MakeLeechLuffEdgesConsistent();
    bool SortCompare(const DAZPanel2d* other) const;

    // Corners of the 3D edges; an empty edge raises std::out_of_range.
    Point3d BottomLeft() const { return m_bottom3d.points.at(0); }
    Point3d BottomRight() const { return m_bottom3d.points.at(m_bottom3d.points.size() - 1); }
    Point3d TopRight() const { return m_top3d.points.at(0); }
    Point3d TopLeft() const { return m_top3d.points.at(m_top3d.points.size() - 1); }

    // ---- Drawing.
    void DrawTriangles(CDC* dc, double scale, Point2i origin) const;
    void DrawEdgesGL() const;
    void DrawEdgesSimpleGL(const float colour[4]) const;
    void DrawInputEdgesGL(const float colour[4]) const;
    void DrawTrianglesGL(int highlighted) const;
    void DrawDetailsGL() const;

    // The x-z heading of a vector: atan(dz / dx), plus pi when dx < 0, pi taken to
    // the 14 decimals the line-ups have always used.
    static double HeadingXZ(const Point3d& v);
    static constexpr double kPi = modelunits::kPi;

protected:
    void set_luff_edge2d(polyLine3d* e);
    void set_leech_edge2d(polyLine3d* e);
    void set_bottom_edge2d(polyLine3d* e);
    void set_top_edge2d(polyLine3d* e);
    void set_luff_edge3d(polyLine3d* e);
    void set_leech_edge3d(polyLine3d* e);
    void set_bottom_edge3d(polyLine3d* e);
    void set_top_edge3d(polyLine3d* e);

private:
    void CopyGeometry(const DAZPanel2d& other, bool construction);
    // True when the resampled arrays cover the current stations (after Make3dPoints).
    bool HasStationFlatPoints() const;
    bool TriangleHit(const Tri& tri, const Point2d& p, Point3d& out) const;
    template <class F>
    void ForEach3dPoint(F&& f);

    std::vector<std::unique_ptr<detail>> m_details;
    polyLine2d m_top2d;
    polyLine2d m_bottom2d;
    polyLine2d m_luff2d;
    polyLine2d m_leech2d;
    polyLine3d m_top3d;
    polyLine3d m_bottom3d;
    polyLine3d m_luff3d;
    polyLine3d m_leech3d;
    std::vector<Point2d> m_resampledTop;
    bool m_hasTop2d = false;
    std::vector<Point2d> m_resampledBottom;
    bool m_hasBottom2d = false;
    std::vector<Tri> m_stripA;
    std::vector<Tri> m_stripB;
    bool m_upper = true;
    bool m_fromCentre = false;
    double m_topTwist = 0.0;
    double m_bottomTwist = 0.0;
    double m_lowZ = 0.0;
    double m_highZ = 0.0;
    Point2d m_boxMin{0.0, 0.0};
    Point2d m_boxMax{0.0, 0.0};
    bool m_limitsBuilt = false;
};
