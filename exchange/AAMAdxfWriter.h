// The AAMA DXF cutting writer: one DXF file per pattern, beside the document's path,
// declaring a cut, a plot and a text layer and carrying every outline, plot and
// reference line, text and thinned fibre path of its pattern, each polyline on the
// layer its name selects. Files are written in text mode (CR LF on disk) and take
// their target's place when their pattern ends.
#pragma once

#include "exchange/panelWriter.h"
#include "geometry/Point2d.h"
#include "platform/CString.h"

#include <memory>
#include <vector>

class GlobalSettings;

namespace platform {
class TextFileWriter;
}

class AAMAdxfWriter : public panelWriter {
public:
    // path: a DXF file name whose last four characters are its extension; the
    // pattern files are "<path without them>_<pattern name>.dxf". second is kept
    // and not read.
    AAMAdxfWriter(const CString& path, const CString& second, bool strokeText);
    ~AAMAdxfWriter() override;

    // Keeps the path's prefix; opens no file.
    int StartDocument(int option) override;
    // Ends a pattern file left open (with a second, empty ENTITIES section).
    int EndDocument() override;
    int SetOffset(Point2d) override { return 1; }
    // Opens the pattern's file and writes its header and layer table; each pattern is
    // written in its own coordinates, turned by angle unless output is aligned.
    int StartPattern(Point2d origin, double angle, char* name, Point2d yRange) override;
    int EndPattern() override;
    // Fibres of the group go on layer group + 1000.
    int StartFiberGroup(char* name, int group) override;
    int WritePolyLine(char* name, int code1, int code2, Point2d* points, int count, bool reverse) override;
    int WritePolyLineFiber(char* name, int code, bool alternate, Point2d* points, int count, int group) override;
    // As a polyline through the points, in their given order.
    int WritePolySpline(char* name, int code1, int code2, Point2d* points, int count, bool reverse) override;
    // A TEXT on layer 19 in colour 3.
    int WriteNativeString(char* name, char* text, Point2d position, double angle, double height) override;
    int WritePolyLineFiber3d(char* name, int code, bool alternate, Point3d* points, int count, int group) override;
    int WritePolyLine3d(char* name, int code1, int code2, Point3i* points, int count, bool reverse) override;

    // The pattern file's name for a pattern: blanks, slashes, backslashes and control
    // characters of the name become "_"; at most 299 characters.
    CString PatternFileName(const char* patternName) const;

private:
    bool IsOpen() const;
    // Ends and puts in place the open pattern file.
    void CloseFile(const char* ending);
    // The layer and colour the polyline's name selects.
    void SelectLayer(const char* name, CString& layer, int& colour) const;
    // The POLYLINE head (with the 3D flag when asked), its vertices and SEQEND.
    void WritePolylineEntity(const char* layer, int colour, const std::vector<Point2d>& filePoints);
    void WritePolyline3dEntity(const char* layer, int colour, const std::vector<Point3d>& filePoints);

    std::unique_ptr<platform::TextFileWriter> m_file;
    CString m_path;
    CString m_patternFile; // the open pattern file's path, for its box
    CString m_second;
    CString m_prefix;
    // The layer name of fibre polylines: 1 in a pattern, group + 1000 in a fibre group.
    int m_layerCounter = 1;
    Point2d m_offset{0.0, 0.0};
    double m_rotation = 0.0;
    GlobalSettings* m_settings;
    CString m_cutLayer;
    CString m_plotLayer;
    int m_cutColour;
    int m_plotColour;
};
