// The cutting-file writer every plotter, cutter and nesting format derives from: the
// flat panels, patches and covers write themselves through it one pattern at a time
// (StartPattern, named polylines and texts, EndPattern), and a derived writer turns
// those calls into its machine's format. The base holds the output options the panel
// code consults and writes texts as stroke-font polylines for writers that ask for it.
// Points, positions and heights are model units (1e-5 m); pattern angles are degrees,
// text angles radians.
#pragma once

#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <vector>

class panelWriter : public CObject {
public:
    ~panelWriter() override;
    panelWriter(const panelWriter&) = delete;
    panelWriter& operator=(const panelWriter&) = delete;

    // ---- In the order every derived writer keeps. Each answers a status that no
    // ---- caller reads.
    virtual int StartDocument(int option) = 0;
    virtual int EndDocument() = 0;
    virtual int SetOffset(Point2d offset) = 0;
    // One pattern (a panel or a patch piece) placed at origin and turned by angle
    // degrees; yRange holds the pattern's lowest and highest y.
    virtual int StartPattern(Point2d origin, double angle, char* name, Point2d yRange) = 0;
    virtual int EndOutline() { return 0; }
    virtual int EndPattern() = 0;
    // Bracket the fibre paths of a layout and each group of them.
    virtual int StartFibers() { return 0; }
    virtual int StartFiberGroup(char* /*name*/, int /*group*/) { return 0; }
    virtual int EndFiberGroup() { return 0; }
    virtual int StartMoldBlock() { return 0; }
    virtual int EndMoldBlock() { return 0; }
    // One polyline on the named layer ("cut", "plot", "ref", "label" ...), written last
    // point first when reverse is set; the two codes pass to the writer unchanged.
    virtual int WritePolyLine(char* layer, int code1, int code2, Point2d* points, int count, bool reverse) = 0;
    // One fibre path of a group.
    virtual int WritePolyLineFiber(char* /*layer*/, int /*code*/, bool /*alternate*/, Point2d* /*points*/,
                                   int /*count*/, int /*group*/)
    {
        return 0;
    }
    // A smooth curve through the points.
    virtual int WritePolySpline(char* layer, int code1, int code2, Point2d* points, int count, bool reverse) = 0;
    // A text as the writer's own text record.
    virtual int WriteNativeString(char* layer, char* text, Point2d position, double angle, double height) = 0;
    // 3D lines reach a 2D writer as their side view: x and height (z).
    virtual int WritePolyLineFiber3d(char* layer, int code, bool alternate, Point3d* points, int count, int group);
    virtual int WritePolyLine3d(char* layer, int code1, int code2, Point3i* points, int count, bool reverse);
    // The layer label texts go on: "plot" while seams are plotted for good and for the
    // temporary plot alike, else "ref".
    virtual CString GetLabelTextType();

    // ---- Options.
    void SetCutAsPlot(bool on) { cutAsPlot = on; }
    void SetNoDetails(bool on) { noDetails = on; }
    void SetNoFibers(bool on) { noFibers = on; }
    void SetWriteFinal(bool on) { writeFinal = on; }
    void SetFiberPanelMoldOutput(bool on) { fiberPanelMoldOutput = on; }
    bool GetFiberPanelMoldOutput() const { return fiberPanelMoldOutput; }
    void SetFilename(const CString& name) { filename = name; }
    CString GetExt() const { return extension; }
    // The writer plots reference lines (seams, tabling, details) whatever the plot
    // settings say.
    bool GetCanPlotReferenceLines() const { return canPlotReferenceLines; }
    // The writer wants each pattern's coordinates relative to the pattern's centre.
    bool GetPanelOrigAtCentre() const { return panelOrigAtCentre; }

    // The side view (x, z) of the points through WritePolyLine / WritePolyLineFiber.
    int WritePolyLineXZ(char* layer, int code1, int code2, Point3d* points, int count, bool reverse);
    int WritePolyLineXZ(char* layer, int code1, int code2, Point3i* points, int count, bool reverse);
    int WritePolyLineFiberXZ(char* layer, int code, bool alternate, Point3d* points, int count, int group);
    int WritePolyLineFiberXZ(char* layer, int code, bool alternate, Point3i* points, int count, int group);

    // A label: stroke-font polylines on layer for a writer built for stroke text, else
    // the writer's own text under nativeLayer (layer is then not passed on).
    int WriteString(CString layer, char* nativeLayer, char* text, Point2d position, double angle, double height);

    // One glyph of the stroke font: its strokes, normalised to start at (0, 0) and to
    // stand 1000 units high.
    struct Glyph {
        char character = 0;
        std::vector<std::vector<Point2d>> strokes;
    };
    // Replaces the stroke font by the glyphs of a font file ("charmap.map" form:
    // glyph count, then per glyph its character, stroke count and per stroke a point
    // count and "(x, y)" points in inches). A missing file leaves no glyph; a file
    // that ends early keeps what was read whole.
    void LoadStrokeFont(const char* path);
    const std::vector<Glyph>& GetStrokeFont() const { return font; }

protected:
    // Loads the stroke font from "charmap.map" beside the running program.
    panelWriter(bool strokeText, const CString& extension, bool canPlotReferenceLines);

    // Draws the text's upper-case glyphs as polylines on layer: each glyph scaled to
    // the height at the pen, the pen moving 0.9 x height along the text angle per
    // character (also for a character without a glyph). Answers 0.
    int WriteSimpleString(CString layer, char* nativeLayer, char* text, Point2d position, double angle,
                          double height);

    bool cutAsPlot = false;
    bool noDetails = false;
    bool noFibers = false;
    bool strokeText;
    bool canPlotReferenceLines;
    bool writeFinal = false;
    CString extension;
    CString filename;
    bool fiberPanelMoldOutput = false;
    bool panelOrigAtCentre = false;
    std::vector<Glyph> font;
};
