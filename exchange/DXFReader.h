// Reads an ASCII DXF drawing into a DXFData: its polylines, its LINEs joined into
// polylines where one starts at the end of the last, and its arcs.
#pragma once

#include "exchange/DXFData.h"

#include <iosfwd>
#include <stdexcept>
#include <string>

class DXFReader {
public:
    class DXFException : public std::runtime_error {
    public:
        DXFException(const std::string& message, long long position)
            : std::runtime_error(message), m_position(position) {}
        long long GetPosition() const { return m_position; }

    private:
        long long m_position;
    };

    // Entities are appended to data. True when the "EOF" marker was reached; false when
    // the file cannot be opened, ends first, or holds an entity it cannot make sense of
    // (what was read before stays in data).
    static bool ReadFile(const std::string& path, DXFData& data);

    // One group: its code and the first word of its value line.
    struct Pair {
        int code = -1;
        std::string value;
    };

    // The entity readers read up to and including the next group of code 0, whose
    // value (the next entity's type) they return.
    static std::string ReadEntities(std::istream& in, DXFData& data, char delimiter);
    static std::string ReadPolyline(std::istream& in, DXFData::DXFPolyline& polyline, char delimiter);
    static std::string ReadLine(std::istream& in, DXFData::DXFLine& line, char delimiter);
    static std::string ReadArc(std::istream& in, DXFData::DXFArc& arc, char delimiter);
    static void DiscardSection(std::istream& in, char delimiter);
    static bool ReadPair(std::istream& in, Pair& pair, char delimiter);
};
