// A main whose surface is the flat rectangle width x height in the plane y = 0, tack at
// the origin and clew at (width, 0, 0): edge runs, corners and developments on it can
// be worked out by hand (lengths on the sail are lengths flat, every corner square).
#pragma once

#include "sail/CBasicSail.h"
#include "support/SurfaceTestSupport.h"

#include <memory>

namespace testsupport {

inline std::unique_ptr<CBasicSail> MakeFlatSail(int width, int height)
{
    auto sail = std::make_unique<CBasicSail>();
    sail->SetLuffLength(height, false);
    sail->SetHeadBoardWidth(0, false);
    surfacetest::BuildFlat(surfacetest::PlacedSurface(*sail), width, height);
    sail->GetSurface(0.0);
    return sail;
}

} // namespace testsupport
