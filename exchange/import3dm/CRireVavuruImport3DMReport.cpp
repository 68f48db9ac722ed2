// How far a design fitted to an import lies from it, edge by edge and section by
// section, for the designer to judge the fit.
#include "exchange/CRireVavuruImport3DM.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "platform/CString.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "sail/measure/CSailMeasure.h"

#include <cstdio>

namespace {

// Model units per millimetre and per metre.
constexpr double kUnitsPerMm = 100.0;
constexpr double kUnitsPerMetre = 100000.0;

// Cut to whole model units first, so the report moves in steps of 0.01 mm: 1234.7 units become
// 1234 and print as 12.3400.
double Millimetres(double units) { return modelunits::truncate(units) / kUnitsPerMm; }

// The summed length is cut to whole units before the division: 1234567.8 units give 12.34567,
// which the report's format prints as 12.3457.
double Metres(std::vector<Point3i> points)
{
    if (points.empty())
        return 0.0;
    return modelunits::truncate(GeomUtil::SumLength(points.data(), static_cast<int>(points.size()))) /
           kUnitsPerMetre;
}

template <typename... Args>
std::string Line(const char* format, Args... args)
{
    // snprintf ends the text within the buffer, so a line longer than 255 characters is cut there.
    // The arguments have to match the format in number and type.
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

} // namespace

// Samples one half of a section (0 forward, 1 aft) at 21 evenly spaced parameters from 0 to 1,
// both ends included. DoSectionRefinement measures with the same samples, so the report judges the
// fit by the yardstick that steered it. The section must have a curve for that half.
std::vector<Point3d> CRireVavuruImport3DM::SectionHalfPoints(CSailSection& section, int half)
{
    const BezierCurve& curve = *section.GetBezierCurve(half);
    std::vector<Point3d> points;
    for (int k = 0; k <= 20; ++k)
        points.emplace_back(curve.Evaluate(k * 0.05));
    return points;
}

std::string CRireVavuruImport3DM::GetErrorReport(CBasicSail& sail)
{
    std::string text;
    CSailMeasure& measure = sail.GetMeasure();
    using EdgePoints = Point3i* (CSailMeasure::*)(int&);
    struct Edge {
        const char* format;
        EdgePoints designed;
        const std::vector<Point3i>* imported;
    };
    // Each format takes its numbers in one order: the error, the designed length, the imported
    // length. A new edge has to keep to it, as the loop below fills them all alike.
    const Edge edges[] = {
        {"Foot Error (mm): %.4f Lengths: %.4f, %.4f\n", &CSailMeasure::GetFootPoints, &m_footPoints},
        {"Leech Error (mm): %.4f Lengths: %.4f, %.4f\n", &CSailMeasure::GetLeechPoints, &m_leechPoints},
        {"Luff Error (mm): %.4f Lengths: %.4f, %.4f\n", &CSailMeasure::GetLuffPoints, &m_luffPoints},
        {"Head Error (mm): %.4f Lengths: %.4f, %.4f\n", &CSailMeasure::GetHeadPoints, &m_headPoints},
    };
    for (const Edge& edge : edges) {
        // The measure rebuilds an out-of-date boundary as it hands the edge out.
        int n = 0;
        const Point3i* raw = (measure.*edge.designed)(n);
        // A null edge becomes an empty list, whatever n says; its length then reports as 0.
        const std::vector<Point3i> designed(raw, raw + (raw != nullptr ? n : 0));
        // Measured from the designed points to the imported line, not the other way round.
        const double error = MeanDistance(std::vector<Point3d>(designed.begin(), designed.end()), *edge.imported);
        text += Line(edge.format, Millimetres(error), Metres(designed), Metres(*edge.imported));
    }
    for (const Polyline3DM& imported : m_sections) {
        // The imported section is paired by the height FitSections stored in its value. A pairing
        // with a section at height 0 or below is left out, so the foot section has no line here.
        CSailSection* section = sail.FindClosestSection(imported.value);
        if (section == nullptr || section->GetPosition() <= 0.0)
            continue;
        const std::vector<Point3d> forward = SectionHalfPoints(*section, 0);
        const std::vector<Point3d> aft = SectionHalfPoints(*section, 1);
        // Max is the distance at a single point, the end of the forward half (parameter 1), and
        // not the largest distance along the section.
        const double max = MeanDistance({forward.back()}, imported.points);
        text += Line("Section %.2f, Fwd (mm): %.4f, Aft (mm): %.4f, Max (mm): %.4f \n", imported.value,
                     Millimetres(MeanDistance(forward, imported.points)),
                     Millimetres(MeanDistance(aft, imported.points)), Millimetres(max));
    }
    // Seams are listed by their drawn length alone; no designed seam is set against them.
    for (const Polyline3DM& seam : m_seams)
        text += Line("Input Seam Length: %.4f\n", Metres(seam.points));
    return text;
}
