// The DXF reader: group codes come in pairs of lines, a code and its value.
#include "exchange/DXFReader.h"

#include <fstream>
#include <sstream>

namespace {

constexpr int TYPEID = 0;
constexpr int ATTRIBNAME = 2;
constexpr int LAYER = 8;
constexpr int XPOS = 10;
constexpr int XPOS2 = 11;
constexpr int ZPOS = 20;
constexpr int ZPOS2 = 21;
constexpr int YPOS = 30;
constexpr int YPOS2 = 31;
constexpr int RADIUS = 40;
constexpr int START_ANGLE = 50;
constexpr int END_ANGLE = 51;
constexpr int COLOURCODE = 62;
constexpr int POLYLINE_FLAG = 70;
constexpr int XPOS6 = 210;
constexpr int YPOS6 = 220;
constexpr int ZPOS6 = 230;

double ToDouble(const std::string& s)
{
    std::istringstream in(s);
    double v = 0.0;
    in >> v;
    return v;
}

int ToInt(const std::string& s)
{
    std::istringstream in(s);
    int v = 0;
    in >> v;
    return v;
}

// Reads pairs up to the next code 0 and returns its value; "" when the stream ends.
template <class Group>
std::string ReadGroups(std::istream& in, char delimiter, Group group)
{
    DXFReader::Pair pair;
    while (DXFReader::ReadPair(in, pair, delimiter)) {
        if (pair.code == TYPEID)
            return pair.value;
        group(pair);
    }
    return {};
}

// The chain rule of LINEs: a line that starts exactly where the chain ends extends it.
void JoinLines(const std::vector<DXFData::DXFLine>& lines, DXFData& data)
{
    std::unique_ptr<DXFData::DXFPolyline> chain;
    for (const DXFData::DXFLine& line : lines) {
        if (chain && chain->points.back() == line.start) {
            chain->points.push_back(line.end);
            continue;
        }
        if (chain)
            data.AddPolyline(std::move(chain));
        chain = std::make_unique<DXFData::DXFPolyline>();
        chain->colour = line.colour;
        chain->layer = line.layer;
        chain->is3D = line.is3D;
        chain->points = {line.start, line.end};
    }
    if (chain)
        data.AddPolyline(std::move(chain));
}

} // namespace

bool DXFReader::ReadPair(std::istream& in, Pair& pair, char delimiter)
{
    std::string codeLine;
    std::string valueLine;
    if (!std::getline(in, codeLine, delimiter) || !std::getline(in, valueLine, delimiter))
        return false;
    std::istringstream code(codeLine);
    if (!(code >> pair.code))
        pair.code = -1;
    std::istringstream value(valueLine);
    pair.value.clear();
    value >> pair.value;
    return true;
}

void DXFReader::DiscardSection(std::istream& in, char delimiter)
{
    std::string line;
    while (std::getline(in, line, delimiter)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line == "ENDSEC")
            return;
    }
}

std::string DXFReader::ReadLine(std::istream& in, DXFData::DXFLine& line, char delimiter)
{
    bool x1 = false, z1 = false, x2 = false, z2 = false;
    std::string next = ReadGroups(in, delimiter, [&](const Pair& p) {
        switch (p.code) {
        case LAYER: line.layer = p.value; break;
        case XPOS: line.start.x = ToDouble(p.value); x1 = true; break;
        case ZPOS: line.start.z = ToDouble(p.value); z1 = true; break;
        case YPOS: line.start.y = ToDouble(p.value); line.is3D = true; break;
        case XPOS2: line.end.x = ToDouble(p.value); x2 = true; break;
        case ZPOS2: line.end.z = ToDouble(p.value); z2 = true; break;
        case YPOS2: line.end.y = ToDouble(p.value); line.is3D = true; break;
        case COLOURCODE: line.colour = ToInt(p.value); break;
        default: break;
        }
    });
    if (!(x1 && z1 && x2 && z2)) {
        in.clear();
        throw DXFException("Line missing coordinate", static_cast<long long>(in.tellg()));
    }
    return next;
}

std::string DXFReader::ReadArc(std::istream& in, DXFData::DXFArc& arc, char delimiter)
{
    return ReadGroups(in, delimiter, [&](const Pair& p) {
        switch (p.code) {
        case LAYER: arc.layer = p.value; break;
        case XPOS: arc.centre.x = ToDouble(p.value); break;
        case ZPOS: arc.centre.z = ToDouble(p.value); break;
        case YPOS: arc.centre.y = ToDouble(p.value); break;
        case RADIUS: arc.radius = ToDouble(p.value); break;
        case START_ANGLE: arc.startAngle = ToDouble(p.value); break;
        case END_ANGLE: arc.endAngle = ToDouble(p.value); break;
        case COLOURCODE: arc.colour = ToInt(p.value); break;
        case XPOS6: arc.extrusion[0] = ToDouble(p.value); break;
        case YPOS6: arc.extrusion[1] = ToDouble(p.value); break;
        case ZPOS6: arc.extrusion[2] = ToDouble(p.value); break;
        default: break;
        }
    });
}

std::string DXFReader::ReadPolyline(std::istream& in, DXFData::DXFPolyline& polyline, char delimiter)
{
    bool closed = false;
    std::string type = ReadGroups(in, delimiter, [&](const Pair& p) {
        if (p.code == LAYER)
            polyline.layer = p.value;
        else if (p.code == COLOURCODE)
            polyline.colour = ToInt(p.value);
        else if (p.code == POLYLINE_FLAG)
            closed = (ToInt(p.value) & 1) != 0;
    });
    while (!type.empty() && type != "SEQEND") {
        if (type == "VERTEX") {
            Point3d v;
            bool hasX = false, hasZ = false;
            type = ReadGroups(in, delimiter, [&](const Pair& p) {
                if (p.code == XPOS) { v.x = ToDouble(p.value); hasX = true; }
                else if (p.code == ZPOS) { v.z = ToDouble(p.value); hasZ = true; }
                else if (p.code == YPOS) { v.y = ToDouble(p.value); polyline.is3D = true; }
            });
            if (hasX && hasZ)
                polyline.points.push_back(v);
        } else {
            type = ReadGroups(in, delimiter, [&](const Pair& p) {
                if (p.code == LAYER)
                    polyline.layer = p.value;
                else if (p.code == COLOURCODE)
                    polyline.colour = ToInt(p.value);
            });
        }
    }
    if (closed && !polyline.points.empty())
        polyline.points.push_back(polyline.points.front());
    if (type.empty())
        return type;
    // The SEQEND's own groups up to the next entity.
    return ReadGroups(in, delimiter, [](const Pair&) {});
}

std::string DXFReader::ReadEntities(std::istream& in, DXFData& data, char delimiter)
{
    std::vector<DXFData::DXFLine> lines;
    std::string type = ReadGroups(in, delimiter, [](const Pair&) {});
    while (!type.empty() && type != "ENDSEC" && type != "ENDBLK") {
        if (type == "LINE") {
            DXFData::DXFLine line;
            type = ReadLine(in, line, delimiter);
            lines.push_back(line);
        } else if (type == "ARC") {
            auto arc = std::make_unique<DXFData::DXFArc>();
            type = ReadArc(in, *arc, delimiter);
            data.AddArc(std::move(arc));
        } else if (type == "POLYLINE") {
            auto polyline = std::make_unique<DXFData::DXFPolyline>();
            type = ReadPolyline(in, *polyline, delimiter);
            data.AddPolyline(std::move(polyline));
        } else {
            type = ReadGroups(in, delimiter, [](const Pair&) {});
        }
    }
    JoinLines(lines, data);
    return type;
}

bool DXFReader::ReadFile(const std::string& path, DXFData& data)
{
    char delimiter = '\n';
    {
        std::ifstream probe(path, std::ios::binary);
        if (!probe)
            return false;
        char c = 0;
        while (probe.get(c) && c != '\n' && c != '\r') {
        }
        if (c == '\r') {
            char after = 0;
            if (probe.get(after) && after != '\n')
                delimiter = '\r';
        }
    }
    std::ifstream in(path);
    if (!in)
        return false;
    try {
        Pair pair;
        while (ReadPair(in, pair, delimiter)) {
            if (pair.code != TYPEID)
                continue;
            if (pair.value == "EOF")
                return true;
            if (pair.value != "SECTION")
                continue;
            if (!ReadPair(in, pair, delimiter))
                return false;
            if (pair.code != ATTRIBNAME)
                continue;
            if (pair.value == "ENTITIES") {
                std::string end = ReadEntities(in, data, delimiter);
                if (end.empty())
                    return false;
            } else {
                DiscardSection(in, delimiter);
            }
        }
    } catch (const DXFException&) {
        return false;
    }
    return false;
}
