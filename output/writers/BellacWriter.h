// Per-panel coordinate files for Bellac cutters: every panel goes into a file of its
// own, named after the output path and the panel, holding its cut outline as plain
// "x, y" lines in millimetres.
#pragma once

#include "exchange/panelWriter.h"
#include "output/writers/detail/WriterFile.h"

#include <string>

class GlobalSettings;

class BellacWriter : public panelWriter {
public:
    BellacWriter(const CString& path, const CString& comment, bool strokeText);
    ~BellacWriter() override;

    // Takes the output path without its ".dat" as the stem of the panel files; no
    // file is opened.
    int StartDocument(int option) override;
    int EndDocument() override;
    int SetOffset(Point2d offset) override;
    // Opens stem_label.dat, the label being the name with '/', '\' and blanks as '_'.
    int StartPattern(Point2d origin, double angle, char* name, Point2d yRange) override;
    int EndPattern() override;
    // Only cut lines: their points continue the panel's list.
    int WritePolyLine(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse) override;
    // A DXF-style polyline in DXF units, of any kind.
    int WritePolySpline(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse) override;
    int WriteNativeString(char* kind, char* text, Point2d position, double angle, double height) override;
    int WritePolyLineFiber3d(char* kind, int cutFlag, bool reverse, Point3d* points, int count, int group) override;
    int WritePolyLine3d(char* kind, int cutFlag, int edgeCode, Point3i* points, int count, bool reverse) override;

protected:
    Point2d Placed(Point2d p) const;

    WriterFile file;
    CString comment;
    std::string stem;
    Point2d offset{0.0, 0.0};
    double angle = 0.0; // degrees
    GlobalSettings* settings;
};
