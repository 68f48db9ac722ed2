// The two-mast ketch the rig benches share.
#pragma once

#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigSpreader.h"

namespace benchrig {

// A fractional ketch: two spreaders with diagonals, a split forestay, a runner, an
// inner forestay, a diamond, a fisherman stay, and a mizzen with its backstay split
// to two chain plates and a triatic jumper.
inline void BuildKetch(CRigData& rig)
{
    rig.SetForestayHeight(1400000);
    rig.SetShroudBaseHalfWidth(60000);
    rig.SetIncludeInnerCapDiagonal(0, true);
    for (int h : {600000, 1100000}) {
        auto* s = new CRigSpreader(&rig);
        s->SetHeight(h);
        s->SetLength(70000);
        rig.GetSpreaders().push_back(s);
    }
    rig.SetSplitForestayOffset(20000);
    rig.SetSplitForestayDistance(100000);
    rig.GetMainRunner().SetAttachHeight(1300000);
    rig.AddForestay()->SetForestayHeight(1100000);
    rig.GetDiamonds().push_back(new CRigDiamond(1500000, 1200000, 1350000, 30000, 0));
    rig.SetVengOffset(Point2d(100000, 80000));
    rig.SetSheetBoomOffset(500000);
    rig.SetHasFishermanStay(true);
    rig.SetHasBackstay(true);
    rig.SetMultiMast(true);
    CMastData* mizzen = rig.AddMast();
    mizzen->SetMastOffset(900000);
    mizzen->SetMastHeight(1000000);
    mizzen->SetShroudBaseHalfWidth(40000);
    mizzen->SetHasBackstay(true);
    mizzen->SetPinOffset(30000);
    mizzen->SetSplitDistance(150000);
    mizzen->SetBoomLength(300000);
    mizzen->SetBoomHeight(50000);
    auto* tri = new CRigDiamond(900000, 700000, 800000, 20000, 0);
    tri->SetIsJumper(true);
    tri->SetJumperTriStay(true);
    mizzen->GetJumpers().push_back(tri);
}

} // namespace benchrig
