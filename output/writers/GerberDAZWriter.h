// DAZ cutting files for Gerber cutting tables: a header line naming the producer,
// then per panel a pattern record with its polyline ("P"), spline ("S") and text
// ("T") records, all in inches. dazWriter is the dialect that also writes each cut
// edge's code, can drop the word "Panel " from labels and limit long lines, and can
// place the panels in the layout itself (apply-transform mode). The core library's
// panel-file import reads these files back.
#pragma once

#include "exchange/panelWriter.h"
#include "output/writers/detail/WriterFile.h"

#include <string>
#include <vector>

class GerberDAZWriter : public panelWriter {
public:
    GerberDAZWriter(const CString& path, const CString& producer, bool strokeText);
    ~GerberDAZWriter() override;

    int StartDocument(int option) override;
    int EndDocument() override;
    int SetOffset(Point2d offset) override;
    int StartPattern(Point2d origin, double angle, char* name, Point2d yRange) override;
    int EndPattern() override;
    int WritePolyLine(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse) override;
    // A fibre path is a polyline with no edge code, unless fibres are off.
    int WritePolyLineFiber(char* kind, int cutFlag, bool reverse, Point2d* points, int count, int group) override;
    int WritePolySpline(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse) override;
    // Anchored by the number style of the settings; the angle is the text's own,
    // whatever the pattern's.
    int WriteNativeString(char* kind, char* text, Point2d position, double angle, double height) override;

protected:
    // What the dazWriter dialect changes.
    virtual const char* OutputPath() const;
    virtual std::string LabelOf(const char* name) const;
    virtual bool LimitsLongLines() const;
    // The record line of a polyline ('P') or spline ('S').
    virtual void WriteRecordLine(char shape, int cutFlag, const char* kind, int edgeCode);
    // A point in inches as it goes into the file.
    virtual Point2d Placed(Point2d inches) const;
    // Origin and angle (degrees) the pattern record carries.
    virtual void PatternPlace(Point2d origin, double angle, Point2d& recordOrigin, double& recordAngle);

    static char PolylineType(const char* kind);
    void WriteRecord(char shape, const char* kind, int cutFlag, int edgeCode, Point2d* points, int count,
                     bool reverse);

    WriterFile file;
    CString producer;
    CString path;
};

class dazWriter : public GerberDAZWriter {
public:
    // Reads the settings' apply-transform choice into the write-final flag, so that a
    // later SetWriteFinal switches the mode.
    dazWriter(const CString& path, const CString& producer, bool strokeText);

protected:
    const char* OutputPath() const override;
    std::string LabelOf(const char* name) const override;
    bool LimitsLongLines() const override;
    void WriteRecordLine(char shape, int cutFlag, const char* kind, int edgeCode) override;
    Point2d Placed(Point2d inches) const override;
    void PatternPlace(Point2d origin, double angle, Point2d& recordOrigin, double& recordAngle) override;

    Point2d originInch{0.0, 0.0};
    double angleRad = 0.0;
};
