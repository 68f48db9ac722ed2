// A UD-tape path's tows drawn in the 3D view: the tow centres as lines in their
// tape colours, or the bands the tows cover as strips.
#include "fibres/CUDTapePath.h"

#include "fibres/library/CUDTapeMachine.h"
#include "geometry/colourRef.h"
#include "render/UiUtils.h"

#include <GL/gl.h>

#include <algorithm>

namespace {
// Calls draw with each tow the configuration lays; nothing without a mold or machine.
template <class DrawTow>
void ForEachLaidTow(CSailMold* mold, const CUDTapeMachine* machine, const CUDTapeConfig& config, DrawTow draw)
{
    if (!mold || !machine)
        return;
    for (int i = 0; i < machine->GetNumTows(); ++i)
        if (machine->IsTowActive(config, i))
            draw(i);
}
} // namespace

void CUDTapePath::DrawFiberStringsGL(CSailMold* mold, const CUDTapeMachine* machine, CUDTapeConfig config)
{
    ForEachLaidTow(mold, machine, config, [&](int i) {
        const colourRef c = machine->GetTapeTowColour(i);
        glColor4f(c.r, c.g, c.b, 0.8f);
        UiUtils::GLDrawLineStrip(GetTowPathPoints(i, mold, *machine, config));
    });
}

void CUDTapePath::DrawFiberTapesGL(CSailMold* mold, const CUDTapeMachine* machine, CUDTapeConfig config)
{
    ForEachLaidTow(mold, machine, config, [&](int i) {
        const std::vector<Point3d> left = GetTowPathPointsLeft(i, mold, *machine, config);
        const std::vector<Point3d> right = GetTowPathPointsRight(i, mold, *machine, config);
        const size_t n = std::min(left.size(), right.size());
        // The caller's colour is kept: the whole band is drawn in it.
        glBegin(GL_TRIANGLE_STRIP);
        for (size_t j = 0; j < n; ++j) {
            glVertex3d(left[j].x, left[j].y, left[j].z);
            glVertex3d(right[j].x, right[j].y, right[j].z);
        }
        glEnd();
    });
}
