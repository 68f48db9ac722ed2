// The measure's girths and edge geodesics as line strips of the 3D scene.
#include "sail/measure/CSailMeasure.h"

#include "geometry/ModelRounding.h"
#include "geometry/curves/SailSurface.h"
#include "render/LineList3D.h"
#include "sail/CBasicSail.h"
#include "sail/measure/CUserMeasurement.h"
#include "sail/detail/CustomMeasurements.h"
#include "sail/detail/MeasureSearch.h"

#include <algorithm>

using measuresearch::Geodesic;

namespace {

constexpr double kMeasureLinesQuarterTurn = modelunits::kPi / 4;

void Strip(LineList3D& lines, const std::vector<Point3i>& path)
{
    // A path of fewer than two points has no segment to add.
    lines.InsertStrip(path.data(), static_cast<int>(path.size()));
}

void Colour(LineList3D& lines, const float rgb[3]) { lines.Color3f(rgb[0], rgb[1], rgb[2]); }

void Colour(LineList3D& lines, float r, float g, float b)
{
    const float rgb[3] = {r, g, b};
    Colour(lines, rgb);
}

} // namespace

// Gathers the lines afresh on each call as geodesic paths with a list number and a colour: the
// standard girths go in list 0 in black, everything else in list 1 in red. Only the girth points
// behind them are kept between calls.
std::vector<CSailMeasure::GirthLine> CSailMeasure::girth_lines(bool extraLines)
{
    if (!m_girthPointsBuilt)
        build_girth_points();
    CBasicSail& sail = *m_sail;
    const CBasicSail::SailType_t type = sail.GetSailType();
    const bool spinnaker = type == CBasicSail::Spinnaker || type == CBasicSail::Asym;
    std::vector<GirthLine> lines;
    // The angle counts only for a spinnaker or an asym; for other sails each path is laid on the
    // surface at 0.0, whatever angle is passed.
    auto line = [&](int list, float red, double angle, Point3i a, Point3i b) {
        lines.push_back({list, {red, 0.0f, 0.0f}, Geodesic(sail.GetSurface(spinnaker ? angle : 0.0), a, b)});
    };

    for (int i = 0; i < 4; ++i)
        // A girth without a luff end measures 0 and has no line to show.
        if (!(m_girthLuff[i] == MissingPoint()))
            line(0, 0.0f, 0.0, m_girthLuff[i], m_girthLeech[i]);

    const Point3i T = sail.GetOrigin(MAST_MAX_BEND);
    const Point3i C = sail.GetClewSurface();
    const Point3i HA = sail.GetHeadAft();
    const Point3i* L = m_girthLeech;
    // The two arrays are ordered differently: m_luffMid holds half, three-quarter, quarter, while
    // m_girthLeech holds quarter, half, three-quarter, seven-eighths. So luff 0 pairs with leech
    // 1, luff 1 with leech 2 and luff 2 with leech 0.
    if (spinnaker) {
        line(1, 1.0f, 0.0, m_luffMid[0], L[1]);
        line(1, 1.0f, 0.0, m_luffMid[1], L[2]);
        line(1, 1.0f, 0.0, m_luffMid[2], L[0]);
    }
    line(1, 1.0f, 0.0, T, C);
    if (extraLines) {
        // Each half of the leech is spanned once whole and once in two parts: C to L[1] and by way
        // of L[0], then L[1] to HA and by way of L[2].
        const Point3i pairs[][2] = {{C, L[0]}, {L[0], L[1]}, {C, L[1]}, {L[1], HA}, {L[1], L[2]}, {L[2], HA}};
        for (const auto& pair : pairs)
            line(1, 1.0f, -kMeasureLinesQuarterTurn, pair[0], pair[1]);
        if (type == CBasicSail::Spinnaker) {
            line(1, 1.0f, 0.0, T, m_luffMid[0]);
            line(1, 1.0f, 0.0, m_luffMid[0], HA);
        }
    }
    return lines;
}

// Adds to the caller's lists without clearing them, so a list passed in twice holds the lines
// twice.
void CSailMeasure::GetGirths3D(bool extraLines, LineList3D& girths, LineList3D& others, LineList3D& custom)
{
    for (const GirthLine& line : girth_lines(extraLines)) {
        LineList3D& list = line.list == 0 ? girths : others;
        Colour(list, line.rgb);
        Strip(list, line.path);
    }
    custommeasurements::ForEach(*m_sail, m_custom, [&](CUserMeasurement& m) { m.GetLines3D(m_sail, custom); });
}

void CSailMeasure::build_leech_geodesics()
{
    CBasicSail& sail = *m_sail;
    const CBasicSail::SailType_t type = sail.GetSailType();
    // Fetched before the end points, because getting the surface rebuilds a changed sail and the
    // clew is read from it.
    SailSurface& surface =
        sail.GetSurface(type == CBasicSail::Spinnaker || type == CBasicSail::Asym ? -kMeasureLinesQuarterTurn : 0.0);
    const Point3i HA = sail.GetHeadAftSurface();
    m_leechGeodesic = Geodesic(surface, sail.GetClewSurface(), HA);
    m_halfLeechGeodesic = Geodesic(surface, sail.GetLeechAt(0.5, 0), HA);
    m_leechGeodesicDirty = false;
}

// The kept paths do not record which turn they were built with, so after a change of sail type the
// dirty flag must be set before GetLuffGeodesic3D will lay them anew.
void CSailMeasure::build_luff_geodesics(bool turned)
{
    CBasicSail& sail = *m_sail;
    SailSurface& surface = sail.GetSurface(turned ? modelunits::kHalfPi : 0.0);
    const Point3i H = sail.GetHeadSurface();
    m_luffGeodesic = Geodesic(surface, sail.GetOrigin(MAST_MAX_BEND), H);
    m_halfLuffGeodesic = Geodesic(surface, sail.GetLuffAt(0.5, 0), H);
    m_luffGeodesicDirty = false;
}

void CSailMeasure::GetLeechGeodesic3D(LineList3D& full, LineList3D& half, LineList3D& /*unused*/)
{
    if (m_leechGeodesicDirty)
        build_leech_geodesics();
    Colour(full, 0.0f, 1.0f, 0.0f);
    Strip(full, m_leechGeodesic);
    Colour(half, 0.0f, 0.0f, 1.0f);
    Strip(half, m_halfLeechGeodesic);
}

void CSailMeasure::GetLuffGeodesic3D(LineList3D& full, LineList3D& half, LineList3D& /*unused*/)
{
    if (m_luffGeodesicDirty) {
        // The turned types here are Spinnaker and Dhow, not the Spinnaker and Asym of the leech,
        // and the turn is a half pi rather than a quarter.
        const CBasicSail::SailType_t type = m_sail->GetSailType();
        build_luff_geodesics(type == CBasicSail::Spinnaker || type == CBasicSail::Dhow);
    }
    Colour(full, 0.0f, 1.0f, 0.0f);
    Strip(full, m_luffGeodesic);
    Colour(half, 0.0f, 0.0f, 1.0f);
    Strip(half, m_halfLuffGeodesic);
}
