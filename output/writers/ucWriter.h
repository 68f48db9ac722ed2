// Per-panel pen-plotter and cutter command files (".uc"): every panel goes into a
// file of its own with pen-up, pen-down and cut commands in inches times the
// writer's scales. The pen follows the line's kind; fibre paths are plotted with pen
// 0 behind an "Interrupt" wherever their group changes.
#pragma once

#include "exchange/panelWriter.h"
#include "output/writers/detail/WriterFile.h"

#include <string>

class GlobalSettings;

class ucWriter : public panelWriter {
public:
    ucWriter(const CString& path, const CString& comment, double xScale, double yScale, bool strokeText);
    ~ucWriter() override;

    // Takes the output path without its ".uc" as the stem of the panel files.
    int StartDocument(int option) override;
    int EndDocument() override;
    // Every point is written relative to this one.
    int SetOffset(Point2d offset) override;
    // Opens stem_label.uc (the label being the name with '/' and '\' as '-') and
    // writes its header; the panel's placement is not used.
    int StartPattern(Point2d origin, double angle, char* name, Point2d yRange) override;
    int EndPattern() override;
    int WritePolyLine(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse) override;
    int WritePolyLineFiber(char* kind, int cutFlag, bool reverse, Point2d* points, int count, int group) override;
    int WritePolySpline(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse) override;
    int WriteNativeString(char* kind, char* text, Point2d position, double angle, double height) override;

protected:
    // The pen of a line's kind; null when the line is not plotted.
    const char* PenOf(const char* kind) const;
    void WritePoint(Point2d p);

    WriterFile file;
    CString comment;
    CString path;
    std::string stem;
    Point2d offset{0.0, 0.0};
    double xScale;
    double yScale;
    bool inFibres = false;
    int lastGroup = 0;
    GlobalSettings* settings;
};
