// The layered DXF cutting file: a layer table, one block per panel holding its
// polylines and texts, and one insert per panel. The panels arrive already placed
// (or are stacked upwards by the writer when the settings ask for aligned output),
// so every block is inserted at the origin. Coordinates go out in the DXF unit of
// the settings; EssecciDXFWriter is the dialect of the Essecci cutting tables.
#pragma once

#include "exchange/panelWriter.h"
#include "output/writers/detail/WriterFile.h"

#include <string>

class dxfWriter : public panelWriter {
public:
    dxfWriter(const CString& path, const CString& comment, bool strokeText);
    ~dxfWriter() override;

    // Opens the file and writes the header, the layer table and the start of the
    // blocks; restarts the block numbering even when the file cannot be created.
    // The placement and the extents of an earlier document carry over.
    int StartDocument(int option) override;
    // The inserts of every block, then the file is completed and closed.
    int EndDocument() override;
    // The writer places the panels itself: answers 1.
    int SetOffset(Point2d offset) override;
    // Opens block PanelN (N counting from 1) for the pattern at origin turned by angle
    // degrees; its name is not written (its label comes as a text).
    int StartPattern(Point2d origin, double angle, char* name, Point2d yRange) override;
    int EndPattern() override;
    // One open polyline on the layer of its kind; a spline is written as its polyline.
    int WritePolyLine(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse) override;
    int WritePolySpline(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse) override;
    // A height of 10 model units or less is taken as already in output units.
    int WriteNativeString(char* kind, char* text, Point2d position, double angle, double height) override;

protected:
    // What a dialect writes for a line of kind 0 (cut), 1 (plot) or 2 (other).
    struct LineStyle {
        std::string layer;
        int colour = 0;
        int vertexLayer = 0;
    };
    struct TextStyle {
        std::string layer;
        int colour = 0;
        bool justified = false; // shifted by the number style of the settings
    };
    virtual const char* WriterName() const;
    virtual void WriteLayerTable();
    virtual LineStyle StyleOfLine(int kind) const;
    virtual TextStyle StyleOfText() const;
    virtual Point2d ToOutputUnits(Point2d p) const;
    virtual double ToOutputUnits(double v) const;
    virtual Point2d FromOutputUnits(Point2d p) const;

    // A point of the current pattern placed in the layout, model units.
    Point2d Placed(Point2d p) const;

    WriterFile file;
    CString comment;
    int patternCount = 0;
    Point2d offset{0.0, 0.0};
    double angle = 0.0; // degrees
    double maxX = 0.0;
    double maxY = 0.0;
};

// The Essecci dialect: named layers CUT, PLOT and PLOT2, user-interface units, texts
// on PLOT2 without a justification shift.
class EssecciDXFWriter : public dxfWriter {
public:
    EssecciDXFWriter(const CString& path, const CString& comment, bool strokeText);

protected:
    const char* WriterName() const override;
    void WriteLayerTable() override;
    LineStyle StyleOfLine(int kind) const override;
    TextStyle StyleOfText() const override;
    Point2d ToOutputUnits(Point2d p) const override;
    double ToOutputUnits(double v) const override;
    Point2d FromOutputUnits(Point2d p) const override;
};
