// psxml pattern files, the XML exchange format of cutting and plotting programs: one
// project holding a pattern per panel with its position and turn, its name, its
// polylines as point lists in inches and its texts. Points stay in the panel's own
// frame; the pattern's position and turn go only into its pos and rot values.
#pragma once

#include "exchange/panelWriter.h"

#include <memory>

class XmlTextWriter;

class psxmlWriter : public panelWriter {
public:
    // The namespace of the format, written on the project element.
    static constexpr const char* NAMESPACE_URI = "urn:quorr:psxml:1";

    psxmlWriter(const CString& path, const CString& comment, bool strokeText);
    ~psxmlWriter() override;
    psxmlWriter(const psxmlWriter&) = delete;
    psxmlWriter& operator=(const psxmlWriter&) = delete;

    // Opens the project. A path that cannot be created shows the writers' box; an XML
    // writer that cannot be made is silent. Either way nothing is written after it.
    int StartDocument(int option) override;
    // Closes every open element and writes the file whole.
    int EndDocument() override;
    int SetOffset(Point2d offset) override;
    // pos (inches), rot (degrees as passed), the name and an empty attrib/perim.
    int StartPattern(Point2d origin, double angle, char* name, Point2d yRange) override;
    int EndPattern() override;
    // A poly of the kind's points in inches; a spline's poly is marked curved.
    int WritePolyLine(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse) override;
    int WritePolySpline(char* kind, int cutFlag, int edgeCode, Point2d* points, int count, bool reverse) override;
    // Position and height truncated to whole model units, then in inches; a height of
    // 10 or less is written as given.
    int WriteNativeString(char* kind, char* text, Point2d position, double angle, double height) override;

    // Value elements (s, s with "d" before a value in degrees, sa, v, va), each with
    // its name as attribute n when one is given. Each answers libxml2's last result,
    // 0 when no document is open.
    int WriteScalar(unsigned char* name, double value);
    int WriteScalarAngle(unsigned char* name, double value);
    int WriteScalarArray(unsigned char* name, double* values, int count);
    int WriteVector(unsigned char* name, double x, double y);
    int WriteVectorArray(unsigned char* name, Point2d* points, int count, bool reverse);

private:
    // An element holding the value as d, with n when a name is given.
    int WriteValue(const char* element, const char* name, const char* value);
    int ScalarAngle(const char* name, double degrees);
    int WritePoly(char* kind, Point2d* points, int count, bool reverse, bool curved);

    static const char* const ENCODING;

    std::unique_ptr<XmlTextWriter> xmlWriter;
    CString comment;
    CString path;
};
