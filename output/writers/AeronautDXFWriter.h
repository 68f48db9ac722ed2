// The block DXF cutting file: only a BLOCKS and an ENTITIES section, one block per
// panel and one insert per block. A panel's cut lines are joined into one closed
// outline, fibre paths are thinned to what a plotter needs, 3D lines keep their
// depth, and texts go on layer 19. The layer of a line is its kind's code (1 cut,
// 8 plot, 2 other), which is also its colour. GenericDXFWriter, GeminiDXFWriter,
// CORVINDxfWriter and PanelMoldDXFWriter are the dialects built on it.
#pragma once

#include "exchange/panelWriter.h"
#include "output/writers/detail/WriterFile.h"

#include <string>
#include <vector>

class GlobalSettings;

class AeronautDXFWriter : public panelWriter {
public:
    AeronautDXFWriter(const CString& path, const CString& comment, bool strokeText);
    ~AeronautDXFWriter() override;

    // Forgets the blocks of an earlier document and opens the file.
    int StartDocument(int option) override;
    // One insert per block, in the order the blocks were opened; then the file is
    // completed and closed.
    int EndDocument() override;
    int SetOffset(Point2d offset) override;
    // Opens block PanelN; with aligned output the panels are stacked upwards, 60 DXF
    // units apart, whatever the caller's placement.
    int StartPattern(Point2d origin, double angle, char* name, Point2d yRange) override;
    // Ends the panel's joined cut outline; answers 1.
    int EndOutline() override;
    // Ends an outline left open, then the block.
    int EndPattern() override;
    // Lines of fewer than 2 points are dropped. A cut line continues the panel's
    // outline, leaving out the point it shares with the cut line before it.
    int WritePolyLine(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse) override;
    int WritePolyLineFiber(char* kind, int cutFlag, bool reverse, Point2d* points, int count, int group) override;
    int WritePolySpline(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse) override;
    int WriteNativeString(char* kind, char* text, Point2d position, double angle, double height) override;
    // 3D lines keep the model's height as the drawing's y and its depth as z.
    int WritePolyLineFiber3d(char* kind, int cutFlag, bool reverse, Point3d* points, int count, int group) override;
    int WritePolyLine3d(char* kind, int cutFlag, int edgeCode, Point3i* points, int count, bool reverse) override;

protected:
    // The layer, colour and outline membership of a line of a kind.
    struct LineStyle {
        std::string layer;
        int colour = 0;
        bool outline = false;
    };
    virtual LineStyle StyleOfLine(const char* kind) const;
    // The text as written for a text of kind.
    virtual std::string TextOf(const char* kind, const char* text) const;
    // Whether StartPattern stacks the panels itself.
    virtual bool AlignsPanels() const;

    static int KindCode(const char* kind);
    // Opens the next block and records its insert.
    void OpenBlock();
    // One polyline of points in writing order, already in DXF units; 3D points carry
    // the drawing's (x, y, z) as the model's (x, z, y).
    void WriteLine(const LineStyle& style, const std::vector<Point3d>& points, bool is3d);
    void WriteFibre(int group, const std::vector<Point3d>& points, bool is3d);
    Point3d Placed(Point2d p) const;
    Point3d Placed(const Point3d& p) const;

    struct BlockRef {
        CString name;
        int layer = 0;
    };

    WriterFile file;
    CString comment;
    int patternCount = 0;
    Point2d offset{0.0, 0.0};
    double angle = 0.0; // degrees
    bool outlineOpen = false;
    double maxX = 0.0;
    double maxY = 0.0;
    std::vector<BlockRef> blockRefs;
    GlobalSettings* settings;
};
