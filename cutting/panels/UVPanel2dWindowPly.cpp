// The ply panel a window is cut in: a developed panel's ply, held for the pattern that
// cuts the window's ply pieces from it.
#include "cutting/panels/UVPanel2d.h"

#include "cutting/panels/CrossPanel2d.h"

void UVPanel2d::InitialiseWindowPly(CrossPanel2d* source, CSailCuttingPattern* pattern)
{
    if (source == nullptr)
        return;
    Panel2d::CopyFromPointer(source);
    // The cross ply seams its top and bottom with the width it is given before InitPly.
    SeamWidth = seamData.crossSeamTop;
    cuttingPattern = pattern;
    InitPly(source, false);
}

void UVPanel2d::InitialiseWindowPly(RadialPanel2d* source, CSailCuttingPattern* pattern)
{
    if (source == nullptr)
        return;
    CopyFromPointer(source);
    cuttingPattern = pattern;
    InitPly(source, false);
}
