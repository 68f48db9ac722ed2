// The body shared by the cutting-file panel targets, one target a producer's dialect:
// any bytes as one panel of a cutting file. Reading never throws; a panel read as usable
// has four edges with points, stores and reads back to the same record, and survives the
// mold's resampling, triangulation, folds and lookups.
#pragma once

#include "FuzzSupport.h"
#include "cutting/import/DAZPanel2d.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace dazpanelfuzz {

using fuzzsupport::MustHold;

inline void Exercise(DAZPanel2d& panel)
{
    const std::vector<BYTE> bytes = testsupport::Store(panel);
    DAZPanel2d back;
    testsupport::Load(back, bytes);
    MustHold(testsupport::Store(back) == bytes);
    panel.Make3dPoints(6);
    panel.CreateTrianglesBoth(true);
    if (panel.GetTriStrip().size() > 3)
        panel.RotatePanelPointsFromTriAxis(0.2, 3, true);
    panel.FindDetailPoints3D();
    Point3d out;
    for (const Point2d& p : panel.GetLuffPoly2d()->points) {
        panel.Find3DPointFrom2D(p, out);
        panel.Find3DPointFrom2DFast(p, out);
    }
    Point3d q(0.0, 0.0, 0.0);
    panel.InsidePanel(q);
    panel.GetPanelArea();
}

inline int ReadOnePanel(const char* producer, const uint8_t* data, size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    DAZPanel2d panel;
    if (!panel.LoadFromFile(in, producer))
        return 0;
    MustHold(!panel.GetTopPoly2d()->points.empty() && !panel.GetBottomPoly2d()->points.empty() &&
             !panel.GetLuffPoly2d()->points.empty() && !panel.GetLeechPoly2d()->points.empty());
    Exercise(panel);
    return 0;
}

} // namespace dazpanelfuzz
