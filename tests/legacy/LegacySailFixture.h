// Legacy sails whose curves and tables the tests set directly: straight edges from a
// tack at the origin, a clew and a head, and section tables of one value each over
// six station heights.
#pragma once

#include "legacy/model/CSail.h"

namespace legacysail {

// count knots evenly from a to b.
inline void SetStraight(CStaticSplinePoly3& curve, const point3d& a, const point3d& b, int count = 6)
{
    std::vector<point3d> knots;
    for (int i = 0; i < count; ++i) {
        const double f = static_cast<double>(i) / (count - 1);
        knots.push_back({a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)});
    }
    curve.SetPointsFromList(knots.data(), count);
}

// Six knots at the heights 0 .. head in fifths, all holding value.
inline void SetConstant(CStaticSpline2d& table, double head, double value)
{
    double heights[6];
    double values[6];
    for (int k = 0; k < 6; ++k) {
        heights[k] = head * k / 5.0;
        values[k] = value;
    }
    table.SetPoints(heights, values);
}

struct SectionValues {
    double camber = 0.1;
    double draft = 0.4;
    double twist = 0; // degrees
    double entry = 0; // degrees
    double exit = 0; // degrees
    double entryTangent = 0.5;
    double exitTangent = 0.5;
    double topTangent = 0.5;
};

inline void SetSectionTables(CHMSail& sail, double head, const SectionValues& v = {})
{
    SetConstant(sail.camberTable, head, v.camber);
    SetConstant(sail.draftTable, head, v.draft);
    SetConstant(sail.twistTable, head, v.twist);
    SetConstant(sail.entryTable, head, v.entry);
    SetConstant(sail.exitTable, head, v.exit);
    SetConstant(sail.entryTotalTable, head, v.entry);
    SetConstant(sail.exitTotalTable, head, v.exit);
    SetConstant(sail.entryTangentTable, head, v.entryTangent);
    SetConstant(sail.exitTangentTable, head, v.exitTangent);
    SetConstant(sail.topTangentTable, head, v.topTangent);
}

// A complete sail: head at (headX, 0, headZ), clew at (clewX, 0, clewZ), tack at the
// origin, straight edges and constant tables.
inline void MakeComplete(CHMSail& sail, double headX = 0, double headZ = 400, double clewX = 150, double clewZ = 10)
{
    sail.head = {headX, 0, headZ};
    sail.clewX = clewX;
    sail.clewHeight = clewZ;
    SetStraight(sail.luff, {0, 0, 0}, sail.head);
    SetStraight(sail.leech, {clewX, 0, clewZ}, sail.head);
    SetStraight(sail.foot, {0, 0, 0}, {clewX, 0, clewZ});
    SetSectionTables(sail, headZ);
}

} // namespace legacysail
