// Reads back the entities of a 2D drawing written by DXFRender2D: its blocks and
// inserts, LINEs, POLYLINEs with their VERTEXes and TEXTs, coordinates and text heights
// turned back into model units. DrawToDxf writes a drawing into a scratch folder as one
// block and reads it back, for tests of the code that draws.
#pragma once

#include "exchange/DXFRender2D.h"
#include "geometry/Point2d.h"
#include "settings/LibQuorrbase.h"
#include "settings/Units.h"
#include "support/ScratchFolder.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace testsupport {

struct DxfEntities {
    struct Line {
        Point2d a;
        Point2d b;
    };
    struct Text {
        std::string text;
        Point2d at;
        double height = 0.0; // model units
        double angle = 0.0;
    };
    std::vector<std::string> blocks;
    std::vector<std::string> inserts;
    std::vector<Line> lines;
    std::vector<std::vector<Point2d>> polylines;
    std::vector<Text> texts;
    bool complete = false; // the EOF marker was reached

    // A LINE from a to b, each end within tolerance model units.
    bool HasLine(Point2d a, Point2d b, double tolerance = 0.01) const
    {
        for (const Line& l : lines)
            if ((l.a - a).norm() <= tolerance && (l.b - b).norm() <= tolerance)
                return true;
        return false;
    }
};

// Model units per DXF unit of the current settings, as the writer takes them.
inline double DxfUnitFactor()
{
    const GlobalSettings* settings = GetGlobalSettings();
    const int unit = settings != nullptr ? settings->GetDXFUnits() : UnitTables::MILLIMETRE;
    return UnitTables::kModelUnitsPerUnit[unit >= 0 && unit < UnitTables::LENGTH_UNIT_COUNT ? unit : 0];
}

inline DxfEntities ReadDxfEntities(const std::string& path, double factor = DxfUnitFactor())
{
    DxfEntities out;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::pair<int, std::string>> groups;
    std::string code;
    std::string value;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!code.empty() && code.back() == '\r')
            code.pop_back();
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        groups.emplace_back(std::atoi(code.c_str()), value);
    }
    std::string entity;
    for (size_t i = 0; i < groups.size(); ++i) {
        const auto& [c, v] = groups[i];
        if (c == 0) {
            entity = v;
            if (v == "LINE")
                out.lines.emplace_back();
            else if (v == "POLYLINE")
                out.polylines.emplace_back();
            else if (v == "VERTEX" && !out.polylines.empty())
                out.polylines.back().emplace_back();
            else if (v == "TEXT")
                out.texts.emplace_back();
            else if (v == "EOF")
                out.complete = true;
            continue;
        }
        const double number = std::atof(v.c_str()) * factor;
        if (entity == "BLOCK" && c == 2)
            out.blocks.push_back(v);
        else if (entity == "INSERT" && c == 2)
            out.inserts.push_back(v);
        else if (entity == "LINE") {
            DxfEntities::Line& l = out.lines.back();
            if (c == 10)
                l.a.x = number;
            else if (c == 20)
                l.a.y = number;
            else if (c == 11)
                l.b.x = number;
            else if (c == 21)
                l.b.y = number;
        } else if (entity == "VERTEX" && !out.polylines.empty() && !out.polylines.back().empty()) {
            Point2d& p = out.polylines.back().back();
            if (c == 10)
                p.x = number;
            else if (c == 20)
                p.y = number;
        } else if (entity == "TEXT") {
            DxfEntities::Text& t = out.texts.back();
            if (c == 10)
                t.at.x = number;
            else if (c == 20)
                t.at.y = number;
            else if (c == 40)
                t.height = number;
            else if (c == 50)
                t.angle = std::atof(v.c_str());
            else if (c == 1)
                t.text = v;
        }
    }
    return out;
}

// Draws into a new document of one block "PART" and reads it back.
template <class Draw>
DxfEntities DrawToDxf(Draw draw)
{
    const ScratchFolder folder;
    const std::string path = folder / "drawing.dxf";
    DXFRender2D dxf;
    if (!dxf.StartDocument(path.c_str()))
        return {};
    dxf.StartBlock("PART", "0");
    draw(dxf);
    dxf.EndBlock();
    dxf.EndDocument();
    return ReadDxfEntities(path);
}

} // namespace testsupport
