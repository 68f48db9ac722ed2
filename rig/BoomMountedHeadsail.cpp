// Which mast's boom carries a headsail.
#include "rig/BoomMountedHeadsail.h"

#include "rig/CForeTriangle.h"
#include "rig/CRigData.h"

namespace boommountedheadsail {

int MastIndex(const CRigData& rig, int rigMountIndex)
{
    int mast = 0;
    int stay = 0;
    rig.GetMountLocation(rigMountIndex, mast, stay);
    // Mast 0 is the main mast, so mast 2 becomes extra mast index 1 below.
    if (mast <= 0)
        return -1;
    // Mount indices run one ahead of the forestay list: mount 3 reads forestay 2.
    const CForeTriangle* forestay = rig.GetForestay(rigMountIndex - 1);
    if (forestay && forestay->GetForwardMastAttachment() != 0 && forestay->GetForwardBoomAttachment())
        return mast - 1;
    return -1;
}

} // namespace boommountedheadsail
