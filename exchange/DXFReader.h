// Reads an ASCII DXF drawing into a DXFData: its polylines, its LINEs joined into
// polylines where one starts at the end of the last, its splines as Bezier segments or
// NURBS curves, its arcs and texts, and the content of the blocks its INSERTs name.
#pragma once

#include "exchange/DXFData.h"

#include <iosfwd>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

class DXFReader {
public:
    // The group codes the reader knows; one number may carry two names.
    static constexpr int TYPEID = 0;
    static constexpr int PRIMARYTEXT = 1;
    static constexpr int ATTRIBNAME = 2;
    static constexpr int BLOCKNAME = 3;
    static constexpr int HANDLE = 5;
    static constexpr int LAYER = 8;
    static constexpr int XPOS = 10;
    static constexpr int XPOS2 = 11;
    static constexpr int XPOS3 = 12;
    static constexpr int XPOS4 = 13;
    static constexpr int ZPOS = 20;
    static constexpr int ZPOS2 = 21;
    static constexpr int ZPOS3 = 22;
    static constexpr int ZPOS4 = 23;
    static constexpr int YPOS = 30;
    static constexpr int YPOS2 = 31;
    static constexpr int YPOS3 = 32;
    static constexpr int YPOS4 = 33;
    static constexpr int TEXTHEIGHT = 40;
    static constexpr int SPLINE_KNOT_VALUE = 40;
    static constexpr int SPLINE_KNOT_WEIGHT = 41;
    static constexpr int XPOS5 = 41;
    static constexpr int YPOS5 = 42;
    static constexpr int ZPOS5 = 43;
    static constexpr int COLOURCODE = 62;
    static constexpr int POLYLINE_FLAG = 70;
    static constexpr int SPLINE_TYPE = 70;
    static constexpr int SPLINE_DEGREE = 71;
    static constexpr int SPLINE_KNOT_COUNT = 72;
    static constexpr int SPLINE_CONTROL_POINT_COUNT = 73;
    static constexpr int SPLINE_FIT_POINT_COUNT = 74;
    static constexpr int XPOS6 = 210;
    static constexpr int YPOS6 = 220;
    static constexpr int ZPOS6 = 230;

    // What the content of the drawing's INSERTs may add up to (points of polylines and
    // curves, texts and arcs): blocks inserted into blocks multiply, and a small file
    // must not fill the memory.
    static constexpr std::size_t kMaxInsertedContent = 1000000;

    class DXFException : public std::runtime_error {
    public:
        DXFException(const std::string& message, long long position)
            : std::runtime_error(message), m_position(position) {}
        long long GetPosition() const { return m_position; }

    private:
        long long m_position;
    };

    // A block's handle to its content, and a block's name to its handle; both live
    // for one ReadFile.
    using BlockMap = std::map<std::string, DXFData>;
    using NameMap = std::map<std::string, std::string>;

    // Entities are appended to data. True when the "EOF" marker was reached; false when
    // the file cannot be opened, ends first, or holds an entity it cannot make sense of
    // (what was read before stays in data).
    static bool ReadFile(const std::string& path, DXFData& data);

    // One group: its code, the first word of its value line and the whole line.
    struct Pair {
        int code = -1;
        std::string value;
        std::string line;
    };

    // The block records of TABLES into names, up to the section's end.
    static void ReadTables(std::istream& in, NameMap& names, char delimiter);
    // The blocks of BLOCKS into blocks (and their names into names), up to the section's
    // end.
    static void ReadBlocks(std::istream& in, BlockMap& blocks, NameMap& names, char delimiter);
    // The entities up to "ENDSEC" or "ENDBLK" (returned; "" when the stream ends). With
    // a first value the stream stands just after that entity type; without one, before
    // the first group. LINEs are joined and appended after the other entities.
    static std::string ReadEntities(std::istream& in, DXFData& data, const BlockMap& blocks, const NameMap& names,
                                    const std::string& first, char delimiter);

    // The entity readers read up to and including the next group of code 0, whose
    // value (the next entity's type) they return; "" when the stream ends.
    // Copies of the named block's content into data, where the block keeps it (the
    // insertion point, scale and extrusion do not move it); a block not known adds
    // nothing. DXFException when the inserts would pass kMaxInsertedContent.
    static std::string ReadInsert(std::istream& in, DXFData& data, const BlockMap& blocks, const NameMap& names,
                                  char delimiter);
    static std::string ReadPolyline(std::istream& in, DXFData::DXFPolyline& polyline, char delimiter);
    // A lightweight polyline (LWPOLYLINE, every R2000 and later drawing's polyline):
    // vertices (10, 20) mapped as the other entities map them, its elevation (38) as
    // the model's y. A bulge (42) lays the segment from its vertex as the arc it names,
    // in chords of at most kBulgeChordDegrees of turn; a closed one (70 bit 1) repeats
    // its first point.
    static std::string ReadLWPolyline(std::istream& in, DXFData::DXFPolyline& polyline, char delimiter);
    static constexpr double kBulgeChordDegrees = 5.0;
    // A SPLINE as cubic Bezier segments when its knots make it a chain of them, else as
    // one NURBS curve; a spline whose counts disagree adds nothing.
    static std::string ReadSplineToBezier(std::istream& in, DXFData& data, char delimiter);
    // DXFException "Line missing coordinate" without both ends' X and Y.
    static std::string ReadLine(std::istream& in, DXFData::DXFLine& line, char delimiter);
    static std::string ReadArc(std::istream& in, DXFData::DXFArc& arc, char delimiter);
    static std::string ReadTextField(std::istream& in, DXFData::DXFTextField& text, char delimiter);
    // Joins LINEs onto polyline while type is "LINE" (the stream then stands at that
    // LINE's groups); an empty polyline first takes one LINE whole. The first LINE
    // that does not start at the polyline's last point ends the run and is returned as
    // a polyline of its own; null when every LINE joined. type is left at the next
    // entity's type.
    static std::unique_ptr<DXFData::DXFPolyline> ReadPolylineFromLines(DXFData::DXFPolyline& polyline,
                                                                       std::istream& in, std::string& type,
                                                                       char delimiter);
    // Line by line to a line that is exactly "ENDSEC" (respectively "ENDTAB").
    static void DiscardSection(std::istream& in, char delimiter);
    static void DiscardTable(std::istream& in, char delimiter);
    static bool ReadPair(std::istream& in, Pair& pair, char delimiter);
};
