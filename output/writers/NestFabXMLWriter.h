// Automatic nesting with NestFab. As a cutting-file writer it writes the nesting job:
// the settings, one rectangular sheet and one part per panel made of the panel's cut
// lines as straight segments in millimetres, and it records every panel it is given.
// After the nesting program has placed the parts, the result file is read and the
// recorded panels are written, placed as the result says, through any other cutting
// writer: one file per nested sheet.
#pragma once

#include "exchange/panelWriter.h"

#include <cstddef>
#include <memory>
#include <vector>

class XmlTextWriter;
class XmlTextReader;

class NestFabXMLWriter : public panelWriter {
public:
    // One recorded panel: where and how it was placed, and what it wrote.
    class partDef {
    public:
        struct PolyLine {
            CString kind;
            int cutFlag = 0;
            int edgeCode = 0;
            std::vector<Point2d> points;
            bool reverse = false;
        };
        struct Text {
            CString kind;
            CString text;
            Point2d position{0.0, 0.0};
            double angle = 0.0; // radians
            double height = 0.0;
        };
        Point2d origin{0.0, 0.0};
        double angle = 0.0; // degrees
        CString name;
        std::vector<PolyLine> polylines;
        std::vector<Text> texts;
    };

    // One nested sheet of the result: its parts by name, placed in model units and
    // turned in degrees.
    struct Placement {
        CString name;
        double x = 0.0;
        double y = 0.0;
        double angle = 0.0;
        bool mirrored = false;
    };
    struct Sheet {
        CString name;
        std::vector<Placement> placements;
    };

    // The nesting settings are read here, once.
    NestFabXMLWriter(const CString& path, const CString& comment, bool strokeText);
    ~NestFabXMLWriter() override;
    NestFabXMLWriter(const NestFabXMLWriter&) = delete;
    NestFabXMLWriter& operator=(const NestFabXMLWriter&) = delete;

    // The job up to the opening of its parts list. A path that cannot be created shows
    // the writers' box; nothing is written then, but the panels are still recorded.
    int StartDocument(int option) override;
    // Closes every open element and writes the job file whole.
    int EndDocument() override;
    int SetOffset(Point2d offset) override;
    // A cluster holding one part for the panel; the panel is recorded.
    int StartPattern(Point2d origin, double angle, char* name, Point2d yRange) override;
    int EndPattern() override;
    // Every line is recorded; lines whose kind begins with a lower-case 'c' also go
    // into the job, one Line element per segment.
    int WritePolyLine(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse) override;
    int WritePolySpline(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse) override;
    // Recorded only.
    int WriteNativeString(char* kind, char* text, Point2d position, double angle, double height) override;

    // The value-element writers of the XML writers; the job has none: each answers 0.
    int WriteScalar(unsigned char* name, double value);
    int WriteScalarAngle(unsigned char* name, double value);
    int WriteScalarArray(unsigned char* name, double* values, int count);
    int WriteVector(unsigned char* name, double x, double y);
    int WriteVectorArray(unsigned char* name, Point2d* points, int count, bool reverse);

    // Reads a nesting result: the sheets read before are dropped, the summary and the
    // unplaced names are not. A file that cannot be opened or parsed is reported on
    // standard output; what was read before a parse error stays.
    void ReadNestFabResultXML(CString& path);
    // The same from a result in memory; false when it did not parse to its end.
    bool ReadNestFabResultXML(const char* buffer, std::size_t length);
    // Takes what the reader's current node says: the summary, a sheet, a placement on
    // the last sheet (all five attributes needed, a bad number drops its attribute),
    // an unplaced part.
    void processNode(XmlTextReader& reader);
    // Writes each nested sheet through target into its own file, named from baseName
    // (without a trailing ".xml"), "_", the sheet's name made safe for a file name, its
    // number from 1 and the target's extension. The aligned-output setting is off while
    // the sheets are written. A placement naming no recorded part is skipped.
    void WriteNestedFrames(panelWriter* target, CString baseName);

    int GetUsedSheetCount() const { return usedSheetCount; }
    int GetNestedPartCount() const { return nestedPartCount; }
    int GetSkippedPartCount() const { return skippedPartCount; }
    double GetNestingUtil() const { return nestingUtil; }

    const std::vector<partDef>& GetParts() const { return parts; }
    const std::vector<Sheet>& GetSheets() const { return sheets; }
    const std::vector<CString>& GetUnplacedParts() const { return unplacedParts; }

private:
    // The first recorded part of exactly that name, or null.
    const partDef* findPart(const CString& name) const;
    void ReplayPart(panelWriter& target, const partDef& part) const;
    int WriteLine(Point2d a, Point2d b);

    static const char* const ENCODING;

    std::unique_ptr<XmlTextWriter> xmlWriter;
    CString comment;
    double sheetLength = 0.0; // metres
    double sheetWidth = 0.0;
    int sheetCount = 0;
    double partSpacing = 0.0; // millimetres
    double edgeSpacing = 0.0;
    double tiltAngle = 0.0; // degrees
    double efficiencyTarget = 0.0;
    double timeLimit = 0.0; // seconds
    bool autoClose = false;
    int usedSheetCount = 0;
    int nestedPartCount = 0;
    int skippedPartCount = 0;
    double nestingUtil = 0.0;
    std::vector<Sheet> sheets;
    std::vector<CString> unplacedParts;
    std::vector<partDef> parts;
};
