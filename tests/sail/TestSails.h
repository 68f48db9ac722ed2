// The sails the sail tests share: one kind of sail with the given luff and foot, its
// leech as long as its luff, no headboard, and gaff lengths for the gaff-rigged kinds.
#pragma once

#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "sail/CBasicSail.h"

namespace testsails {

// The flat rectangle that the rig-less sail tests lay their sails on: kW along the
// foot, kH up the luff.
inline constexpr int kW = 300000;
inline constexpr int kH = 600000;

inline void MakeSail(CBasicSail& sail, CBasicSail::SailType_t type, int luff, int foot)
{
    sail.SetSailType(type);
    sail.SetLuffLength(luff, false);
    sail.SetFootLength(foot, false, false);
    sail.SetLeechLength(luff, false);
    sail.SetGaffLength(300000, false);
    sail.SetGaffDiagonal(1100000, false);
    sail.SetHeadBoardWidth(0, false);
}

// A main without a rig, luff kH from the tack at the origin, foot kW along x to its
// clew, headboard as given; its built luff and leech are the straight lines from the
// tack and the clew to the head and the aft head corner, its surface not built.
// A sail without design sections builds nothing: it keeps the surface and edges a
// test gives it.
inline void RemoveSections(CBasicSail& sail) { sail.DeleteSections(); }

inline void MakeStraightMain(CBasicSail& sail, int kW, int kH, int headboard)
{
    RemoveSections(sail);
    sail.SetLuffLength(kH, false);
    sail.SetFootLength(kW, false, false);
    sail.SetHeadBoardWidth(headboard, false);
    sail.SetClewPosByLeech(false);
    sail.SetClewHeight(0);
    const Point3i aft = sail.GetHeadAft();
    for (int i = 0; i <= 2; ++i) {
        sail.GetLuffBCurve().PushPoint(Point3i(0, 0, kH * i / 2));
        sail.GetLeechBCurve().PushPoint(Point3i(kW + (aft.x - kW) * i / 2, 0, aft.z * i / 2));
    }
    sail.GetLuffBCurve().ReBuild();
    sail.GetLeechBCurve().ReBuild();
}

} // namespace testsails
