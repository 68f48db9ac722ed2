// Where a wrap-around gore's label goes in the cutting output: along the gore's side
// from its inner end, set off to the side the panels are read from.
#include "patches/CWrapRadialGores.h"

#include "geometry/ModelRounding.h"
#include "patches/CSailPatch.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>

void CWrapRadialGores::get_label_pos_rotation(DevelopedGore* gore, Point2d& pos, double& angle)
{
    pos = Point2d(0.0, 0.0);
    if (gore == nullptr)
        return;
    const GlobalSettings* settings = GetGlobalSettings();
    const double h = settings->GetDAZTextHeight();
    const bool flat = !settings->GetFlipped();
    const int location = m_parent != nullptr ? static_cast<int>(m_parent->GetLocation()) : -1;
    const bool head = location == PatchLocation::Head;
    const bool clewSide = location == PatchLocation::Clew || location == PatchLocation::ReefLeech;
    const std::vector<Point2d>& preferred = head ? gore->side2 : gore->side1;
    const std::vector<Point2d>& fallback = head ? gore->edge2Piece : gore->edge1Piece;
    const std::vector<Point2d>& run = !preferred.empty() ? preferred : fallback;
    if (run.empty())
        return;
    const double along = head ? 4000.0 : 2500.0;
    const double sideways = head       ? (flat ? 100.0 : -h - 100.0)
                            : clewSide ? (flat ? -150.0 : h + 150.0)
                                       : (flat ? -h - 150.0 : 150.0);
    const Point2d d = run.back() - run.front();
    if (d.x != 0.0)
        angle = std::atan(d.y / d.x);
    // Turned half round where the text would otherwise read upside down.
    if (head && d.x < 0.0 && d.y < 0.0 && angle > 0.0)
        angle -= modelunits::kFullPi;
    else if (clewSide && d.x > 0.0 && d.y > 0.0 && std::abs(angle) > 0.001 && flat)
        angle -= modelunits::kFullPi;
    else if (!head && !clewSide && d.x < d.y && d.x < 0.0 && d.y > 0.0 && flat)
        angle += modelunits::kFullPi;
    const double len = d.norm();
    const Point2d u = len > 0.0 ? d * (1.0 / len) : Point2d(0.0, 0.0);
    pos = run.front() + u * along + u.perp() * sideways;
}
