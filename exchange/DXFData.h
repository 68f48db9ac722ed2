// What a DXF file holds once read, and the AutoCAD Color Index (ACI) colours that
// give its colour numbers a screen colour.
#pragma once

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
    DXFData(const DXFData& other) { *this = other; }
    DXFData& operator=(const DXFData& other);

    // Polylines of fewer than two points are dropped.
    void AddPolyline(std::unique_ptr<DXFPolyline> polyline);
    void AddArc(std::unique_ptr<DXFArc> arc);

    const std::vector<std::unique_ptr<DXFPolyline>>& GetPolylines() const { return m_polylines; }
    const std::vector<std::unique_ptr<DXFArc>>& GetArcs() const { return m_arcs; }
    bool GetHas3DData() const { return m_has3D; }

    // The ACI colour of a DXF colour number: numbers 1-255 give their table entry,
    // anything else (0 by block, 256 by layer, negatives for layers switched off)
    // gives entry 0, black.
    static const colourRef& GetDXFColour(int colourNumber);

private:
    std::vector<std::unique_ptr<DXFPolyline>> m_polylines;
    std::vector<std::unique_ptr<DXFArc>> m_arcs;
    bool m_has3D = false;

    // Index 0 black, 1-9 the named colours and two greys, 10-249 the hue wheel,
    // 250-255 the grey ramp; every entry opaque.
    static const std::array<colourRef, ACI_COLOUR_COUNT> ACIColors;
};
