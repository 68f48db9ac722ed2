// In-memory 3DM models of sail packages for the packaged mold's tests: a sail drawn in
// the mold frame (x aft, y depth, z up), handed to the reader as the file's (X, Y, Z)
// = (x, z, y), with its sections, edges and any further named polylines.
#pragma once

#include "exchange/Filehandler3dmSource.h"
#include "exchange/Filehandler_3dm.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tarnelmodels {

using Line = std::vector<Point3d>;

// The file's coordinates of mold points.
inline Line Raw(const Line& mold)
{
    Line raw;
    for (const Point3d& p : mold)
        raw.emplace_back(p.x, p.z, p.y);
    return raw;
}

// A sail whose luff runs from the tack (0, 0, 0) up to (luffRake, 0, height) and whose
// leech from the clew (foot, 0, 0) to (luffRake + headWidth, 0, height); its sections
// are horizontal with a parabolic depth of camber times the chord.
struct Sail {
    double height = 15.0;
    double foot = 5.0;
    double headWidth = 0.2;
    double luffRake = 0.0;
    double camber = 0.1;
    int sections = 6;
    int sectionPoints = 7;

    double Luff(double z) const { return luffRake * z / height; }
    double Leech(double z) const { return foot + (luffRake + headWidth - foot) * z / height; }
    double Depth(double x, double z) const
    {
        const double a = Luff(z);
        const double chord = Leech(z) - a;
        const double t = chord > 0.0 ? (x - a) / chord : 0.0;
        return camber * chord * 4.0 * t * (1.0 - t);
    }
    Line Section(double z) const
    {
        Line s;
        for (int i = 0; i < sectionPoints; ++i) {
            const double x = Luff(z) + (Leech(z) - Luff(z)) * i / (sectionPoints - 1);
            s.emplace_back(x, Depth(x, z), z);
        }
        return s;
    }
    Line LuffLine() const
    {
        Line l;
        for (int i = 0; i <= 10; ++i)
            l.emplace_back(Luff(height * i / 10), 0.0, height * i / 10);
        return l;
    }
    Line LeechLine() const
    {
        Line l;
        for (int i = 0; i <= 10; ++i)
            l.emplace_back(Leech(height * i / 10), 0.0, height * i / 10);
        return l;
    }
    Line FootLine() const
    {
        Line l;
        for (int i = 0; i <= 10; ++i) {
            const double x = foot * i / 10;
            l.emplace_back(x, Depth(x, 0.0), 0.0);
        }
        return l;
    }
    Line HeadLine() const { return {Point3d(Luff(height), 0, height), Point3d(Leech(height), 0, height)}; }

    // Sections (lowest first unless reversed), edges and the extra objects.
    std::unique_ptr<Filehandler3dmMemorySource> Source(bool reversed = false) const
    {
        auto source = std::make_unique<Filehandler3dmMemorySource>();
        for (int k = 0; k < sections; ++k) {
            const int i = reversed ? sections - 1 - k : k;
            source->AddPolyline(CString(("mould section " + std::to_string(i)).c_str()),
                                Raw(Section(height * i / (sections - 1))));
        }
        source->AddPolyline("Luff", Raw(LuffLine()));
        source->AddPolyline("Leech", Raw(LeechLine()));
        source->AddPolyline("Foot", Raw(FootLine()));
        source->AddPolyline("Head", Raw(HeadLine()));
        return source;
    }
};

// A tack patch, a reef line across at 10 m and a reef luff patch above it, added to the
// sail's source.
inline void AddTackPatchAndReef(Filehandler3dmMemorySource& source, const Sail& sail)
{
    const double z = 10.0;
    source.AddPolyline("Patch0", Raw({Point3d(0, 0, 1.0), Point3d(0.7, 0, 0.7), Point3d(1.0, 0, 0)}));
    source.AddPolyline("Patch ReefLine 0",
                       Raw({Point3d(sail.Leech(z), 0, z), Point3d(sail.Leech(z) / 2, 0, z), Point3d(0, 0, z)}));
    source.AddPolyline("Patch ReefLuff 0-0", Raw({Point3d(1.0, 0, 10.0), Point3d(0.5, 0, 10.5), Point3d(0, 0, 11.0)}));
}

// A reader holding the source.
inline std::unique_ptr<Filehandler_3dm> Reader(std::unique_ptr<Filehandler3dmMemorySource> source)
{
    auto reader = std::make_unique<Filehandler_3dm>();
    reader->SetObjectSource(std::move(source));
    return reader;
}

} // namespace tarnelmodels
