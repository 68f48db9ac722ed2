// The radial gores' developed pieces as the ply keeps them between developments, and
// the detail lines drawn on them.
#include "patches/CRadialPatchGores.h"

CRadialPatchGores::~CRadialPatchGores()
{
    for (DevelopedGore* gore : m_developedGores)
        delete gore;
}

void CRadialPatchGores::ClearDetailLines()
{
    for (DevelopedGore* gore : m_developedGores)
        gore->detailLines.clear();
}
