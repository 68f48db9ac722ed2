// A window's piece of cloth as the cutting pattern builds it from the developed panels
// the window lies on: its material and ply, where it lies on the sail and its edges,
// and the ply piece it leaves of a panel it crosses. Developed points are model units;
// angles radians.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point2i.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"

#include <vector>

class CDC;
class Panel2d;
class panelWriter;

// One edge of a window panel: on the sail, and flat (two point lists).
struct SailWindowPanelEdge {
    std::vector<Point3i> points3d;
    // The edge's cut line.
    std::vector<Point2d> points2d;
    // The edge line before its seam allowance was added; empty without one.
    std::vector<Point2d> points2dSecond;
    // The developed panel's cut line it came from (0 .. 6); -1 for an edge of the
    // window's outline.
    int panelEdge = -1;
    // Model units.
    int seamWidth = 0;
};

class SailWindowPanel {
public:
    int GetMaterial() const { return material; }
    void SetMaterial(int value) { material = value; }
    // Its x and z place the written pattern.
    Point3i GetOrigin3D() const { return origin; }
    void SetOrigin3D(Point3i p) { origin = p; }
    bool GetPlyPanel() const { return ply; }
    void SetPlyPanel(bool on) { ply = on; }
    CString GetPlyPanelLabel() const { return plyLabel; }
    void SetPlyPanelLabel(const CString& label) { plyLabel = label; }
    // The corner polygon of the window as it lay on the panel of its last ply piece.
    std::vector<Point2d> GetReferencePerimeter2d() const { return referencePerimeter; }
    const std::vector<SailWindowPanelEdge>& GetEdges() const { return edges; }

    // An edge of the window's outline: no seam points, no seam width.
    void AddEdge(std::vector<Point2d>& developed, std::vector<Point3i>& points3d);
    // At least three edges, each of at least two developed points.
    bool CheckValidEdges() const;
    // The box of every developed point; min and max keep the caller's values without
    // any.
    void GetBoundingBox(Point2d& min, Point2d& max) const;

    // ---- Moves of every developed and seam point.
    // Adds d.
    void Translate(Point2d d);
    // Counter-clockwise about the origin, or about centre.
    void RotatePanel(double angle);
    void RotatePanelAbout(double angle, Point2d centre);
    // x becomes -x.
    void Flip();
    // The first edge laid from the origin along x, the turn kept for writing; nothing
    // for a window that is not valid.
    void DoAlignment();

    // ---- The window against a developed panel.
    // Whether the window's edges cross both of the panel's side runs on the sail (a
    // radial panel's two edge runs, a cross panel's top and bottom), in the side view.
    bool PlyIntersectionTest(Panel2d& panel);
    // Lays the developed window onto the panel, matched on the edge whose two points
    // the panel places farthest apart. False, the window unchanged, when no edge has
    // two points on the panel.
    bool AlignToPanel(Panel2d* panel);
    // Re-cuts the window as the ply piece inside the panel: the panel's cut lines inside
    // the window (with their own seam widths) and the window's edges inside the panel
    // (with seamWidth), chained. The window's corner polygon on the panel is kept as the
    // reference perimeter. False when the window does not lie across the panel's
    // alignment edges or the piece does not close.
    bool BuildPlyPanel(Panel2d* panel, int seamWidth);

    // ---- Outlines and centres.
    // Every developed point, each shared corner once.
    std::vector<Point2d> GetPerimeter2d() const;
    // The corners: each edge's first point, then the last edge's last point.
    std::vector<Point2d> GetSimplePerimeter2d() const;
    // The mean of the end points of the edges of at least two points; zero without any.
    Point2d GetCentroid() const;
    Point3d GetCentroid3D() const;

    // ---- Seam allowances: each edge of a positive seam width is offset outward by
    // ---- it, its ends carried onto the neighbouring edges; its old line becomes its
    // ---- seam line. Nothing for a window that is not valid.
    void BuildSeams();
    void BuildSeams(int seamWidth);

    // ---- Output (SailWindowPanelOutput.cpp).
    // A preview fitted into width x height pixels at origin (times scale): the cut
    // lines in black, the seam lines in red. Nothing for a window without points.
    void Draw(CDC* dc, int width, int height, Point2i origin, double scale);
    // The piece as one pattern "Window <index + 1>" at offset plus the window's place
    // on the sail, turned back by its alignment (in degrees, as every pattern is
    // started): cut lines, seam lines where the writer or the settings take them, and
    // its label 25 mm inside its first corner. Nothing for a window that is not valid.
    void Write(panelWriter& writer, int index, Point2d offset);

private:
    // Whether the perimeter crosses both of the panel's alignment cut lines.
    bool TestPanel(Panel2d& panel, std::vector<Point2d>& perimeter);
    // Puts the edges in a chain, each starting where the one before ends (within
    // 0.1 mm), reversing an edge that meets it with its end. False when the chain
    // breaks; the order reached stays.
    bool SortEdges();
    // The previous edge's next-to-last and the next edge's second developed point
    // (round the loop); a neighbour of fewer than two points leaves its value (0, 0).
    bool GetAdjacentPoints(int edge, Point2d& before, Point2d& after);
    // The offset edge's new ends carried onto its neighbours of at least two points.
    void PushAdjacentPoints(int edge, Point2d first, Point2d last);

    int material = 0;
    Point3i origin;
    // The turn DoAlignment applied, in [0, 2 pi).
    double alignmentAngle = 0.0;
    std::vector<SailWindowPanelEdge> edges;
    bool ply = false;
    std::vector<Point2d> referencePerimeter;
    CString plyLabel;
};
