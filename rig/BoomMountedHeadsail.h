// Which mast's boom carries a headsail: a headsail set on a stay that runs forward to an
// extra mast and down to that mast's boom is sheeted like a main from it.
#pragma once

class CRigData;

namespace boommountedheadsail {

// The index into the rig's extra masts (0 the first extra mast) whose boom carries the
// headsail mounted at rigMountIndex (the rig-wide forestay index); -1 when the stay is
// on the main mast, does not attach forward to a mast, or not to its boom.
int MastIndex(const CRigData& rig, int rigMountIndex);

} // namespace boommountedheadsail
