// The GraphCam DXF cutting writer: one DXF file for the whole document that keeps the
// cut lines alone. A pattern's cut pieces are chained into one closed polyline on a
// layer named by the pattern's running number; in aligned output the patterns are
// stacked one above the other. The file is written in text mode (CR LF on disk) and
// takes its target's place at EndDocument.
#pragma once

#include "exchange/panelWriter.h"
#include "geometry/Point2d.h"
#include "platform/CString.h"

#include <memory>

class GlobalSettings;

namespace platform {
class TextFileWriter;
}

class GraphCamDXFWriter : public panelWriter {
public:
    // path: the output file; second is kept and not read.
    GraphCamDXFWriter(const CString& path, const CString& second, bool strokeText);
    ~GraphCamDXFWriter() override;

    // Opens the file and starts its ENTITIES section (no header, no tables).
    int StartDocument(int option) override;
    int EndDocument() override;
    int SetOffset(Point2d) override { return 1; }
    // Numbers the pattern and places it: at its origin turned by angle, or, aligned,
    // unturned 4 file units above the previous pattern's highest point.
    int StartPattern(Point2d origin, double angle, char* name, Point2d yRange) override;
    // Ends the pattern's outline polyline; answers 1. The next pattern and the
    // document's end also end an outline left open.
    int EndOutline() override;
    int EndPattern() override { return 0; }
    // Cut pieces only: the first opens the pattern's closed polyline, each later one
    // continues it without its first point, which repeats the previous piece's end.
    int WritePolyLine(char* name, int code1, int code2, Point2d* points, int count, bool reverse) override;
    int WritePolySpline(char* name, int code1, int code2, Point2d* points, int count, bool reverse) override;
    int WriteNativeString(char*, char*, Point2d, double, double) override { return 0; }

private:
    bool IsOpen() const;

    std::unique_ptr<platform::TextFileWriter> m_file;
    CString m_path;
    CString m_second;
    int m_patternNumber = 0;
    Point2d m_offset{0.0, 0.0};
    double m_rotation = 0.0;
    // The highest y written so far, in file units.
    double m_top = 0.0;
    // A POLYLINE head is written and its SEQEND is still to come.
    bool m_polylineOpen = false;
    GlobalSettings* m_settings;
};
