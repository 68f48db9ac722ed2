// What a DXF file holds once read (polylines, Bezier segments, texts, NURBS curves and
// arcs), and the AutoCAD Color Index (ACI) colours that
// give its colour numbers a screen colour.
#pragma once

#include "geometry/curves/CNURBSCurve.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/colourRef.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class DXFData {
public:
    static constexpr int ACI_COLOUR_COUNT = 256;

    // Coordinates in model orientation: DXF X is x, DXF Y is z, DXF Z is y.
    struct DXFPolyline {
        int colour = 0;
        std::vector<Point3d> points;
        std::string layer;
        bool is3D = false;
    };
    // One cubic Bezier segment of a SPLINE that is a chain of them.
    struct DXFBezier {
        std::string layer;
        Point3d controlPoints[4];
        int colour = 0;
        bool flag = false;
    };
    // A SPLINE that is no Bezier chain.
    struct DXFNURB {
        std::string layer;
        CNURBSCurve curve;
        int colour = 0;
        bool flag = false;
    };
    // The position keeps the file's X and Y.
    struct DXFTextField {
        std::string layer;
        Point2d position;
        std::string text;
        double height = 0.0;
    };
    struct DXFArc {
        std::string layer;
        int colour = 0;
        Point3d centre;
        double radius = 0.0;
        // Degrees, as written.
        double startAngle = 0.0;
        double endAngle = 0.0;
        // In DXF order X, Y, Z.
        double extrusion[3] = {0.0, 0.0, 1.0};
    };
    struct DXFLine {
        int colour = 0;
        Point3d start;
        Point3d end;
        std::string layer;
        bool is3D = false;
    };

    DXFData() = default;
    // Deep copies: every record is copied.
    DXFData(const DXFData& other) { *this = other; }
    DXFData& operator=(const DXFData& other);
    DXFData(DXFData&&) noexcept = default;
    DXFData& operator=(DXFData&&) noexcept = default;

    // Polylines of fewer than two points are dropped; a 3D one sets the has-3D flag.
    void AddPolyline(std::unique_ptr<DXFPolyline> polyline);
    // Null records are ignored.
    void AddBezier(std::unique_ptr<DXFBezier> bezier);
    void AddNURB(std::unique_ptr<DXFNURB> nurb);
    void AddTextField(std::unique_ptr<DXFTextField> text);
    void AddArc(std::unique_ptr<DXFArc> arc);
    // Appends deep copies of every record of other (an inserted block's content).
    void AppendCopies(const DXFData& other);
    // What the records hold: a point per polyline point and curve control point, one
    // per text and arc.
    std::size_t GetContentSize() const { return m_contentSize; }

    const std::vector<std::unique_ptr<DXFPolyline>>& GetPolylines() const { return m_polylines; }
    const std::vector<std::unique_ptr<DXFBezier>>& GetBezierCurves() const { return m_beziers; }
    const std::vector<std::unique_ptr<DXFTextField>>& GetTextFields() const { return m_texts; }
    const std::vector<std::unique_ptr<DXFNURB>>& GetNURBCurves() const { return m_nurbs; }
    const std::vector<std::unique_ptr<DXFArc>>& GetArcs() const { return m_arcs; }
    bool GetHas3DData() const { return m_has3D; }

    // The ACI colour of a DXF colour number: numbers 1-255 give their table entry,
    // anything else (0 by block, 256 by layer, negatives for layers switched off)
    // gives entry 0, black.
    static const colourRef& GetDXFColour(int colourNumber);

private:
    std::vector<std::unique_ptr<DXFPolyline>> m_polylines;
    std::vector<std::unique_ptr<DXFBezier>> m_beziers;
    std::vector<std::unique_ptr<DXFTextField>> m_texts;
    std::vector<std::unique_ptr<DXFNURB>> m_nurbs;
    std::vector<std::unique_ptr<DXFArc>> m_arcs;
    bool m_has3D = false;
    std::size_t m_contentSize = 0;

    // Index 0 black, 1-9 the named colours and two greys, 10-249 the hue wheel,
    // 250-255 the grey ramp; every entry opaque.
    static const std::array<colourRef, ACI_COLOUR_COUNT> ACIColors;
};
