// Writes two-dimensional technical drawings as ASCII DXF: one block per drawing part
// (lines, polylines, texts, angle arcs and numbers) and an ENTITIES section inserting
// every block at the origin. The caller's coordinates are model units in the drawing's
// plane; they go to the file in the settings' DXF unit after the global offset (and the
// mirror of x, which comes first). The rig's technical drawings write through it.
#pragma once

#include "geometry/Point2d.h"
#include "platform/CString.h"
#include "settings/GlobalSettings.h"

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace platform {
class TextFileWriter;
}

class DXFRender2D {
public:
    // The decimals of a number written by WriteNumber.
    enum NumFmt { Decimals0 = 0, Decimals1 = 1, Decimals2 = 2, Decimals3 = 3, Decimals4 = 4 };

    DXFRender2D();
    // A document still open is dropped: its target stays as it was.
    ~DXFRender2D();
    DXFRender2D(const DXFRender2D&) = delete;
    DXFRender2D& operator=(const DXFRender2D&) = delete;

    // Opens path and writes the header comment, an empty HEADER section and the start of
    // BLOCKS. A file that cannot be made is reported through the message sink ("Error")
    // and false returned; every write then does nothing. The file appears at path only
    // once EndDocument has completed it.
    bool StartDocument(const CString& path);
    // Closes BLOCKS, inserts every block at the origin in ENTITIES and completes the
    // file; false when it could not be written whole (the target is then untouched).
    bool EndDocument();
    bool IsOpen() const { return m_file != nullptr; }

    void StartBlock(const CString& name, const CString& layer);
    void EndBlock();

    // Entities of the current block on layer "0" in the current colour. Lines and
    // polylines widen the last block's extents; entities before the first block stand
    // directly in BLOCKS.
    void WriteLine(Point2d a, Point2d b);
    void WritePolyline(std::span<const Point2d> points);
    // A text of height model units at (x, y); a line break in it is written as a blank,
    // since a DXF value is one line.
    void WriteText(const CString& text, double x, double y, int height);
    // The angle at centre from arm p to arm q: an arc of 24 points from p round to q as
    // a POLYLINE, and the angle in degrees with one decimal at the arc's middle, written
    // along the arc.
    void WriteAngleArc(Point2d p, Point2d q, Point2d centre, int textHeight);
    // value (model units) in unit with that unit's decimals and name ("1.00 In"); a unit
    // outside the table writes an empty text.
    void WriteNumberUnits(double value, GlobalSettings::UiUnits_t unit, double x, double y, int height, double angle);
    // value as it stands with format's decimals and, when given, the unit text after a
    // blank; a format outside NumFmt writes an empty text.
    void WriteNumber(double value, const CString& unitText, NumFmt format, double x, double y, int height,
                     double angle);
    void WriteNumber(double value, NumFmt format, double x, double y, int height, double angle);

    // Over every block, the smallest and largest corner of the extents (model units with
    // offset and mirror; a block without points counts as (0, 0)); unchanged without blocks.
    void GetExtents(Point2d& min, Point2d& max) const;

    Point2d GetGlobalOffset() const { return m_offset; }
    void SetGlobalOffset(Point2d offset) { m_offset = offset; }
    bool GetFlipX() const { return m_flipX; }
    void SetFlipX(bool flip) { m_flipX = flip; }
    int GetColour() const { return m_colour; }
    void SetColour(int colour) { m_colour = colour; }

private:
    struct Block {
        std::string name;
        std::string layer;
        Point2d min;
        Point2d max;
        bool hasPoints = false;
    };

    // Mirror, then offset: the point as the extents keep it.
    Point2d Placed(Point2d p) const;
    Point2d AppToFile(Point2d p) const;
    void PushPointToCurrentBlock(Point2d p);
    void WriteTextEntity(const std::string& text, Point2d at, int height, double angle);

    std::unique_ptr<platform::TextFileWriter> m_file;
    Point2d m_offset;
    int m_colour = 256;
    bool m_flipX = false;
    std::vector<Block> m_blocks;
    double m_unitFactor = 100.0; // model units per DXF unit, from the settings at StartDocument
};
