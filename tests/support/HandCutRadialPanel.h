// A radial panel (or a kind derived from it) whose cut lines a test lays by hand, with
// its output unmirrored and its seams below, so that the lines read back exactly as
// they were given.
#pragma once

#include "cutting/panels/RadialPanel2d.h"

#include <algorithm>
#include <vector>

namespace testsupport {

template <class Base>
class HandCut : public Base {
public:
    using Line = std::vector<Point2d>;

    HandCut()
    {
        this->flipPanel = false;
        this->seamOnTop = false;
    }
    void Cut(int slot, const Line& l)
    {
        auto* a = new Point2d[l.size()];
        std::copy(l.begin(), l.end(), a);
        this->SetCut(slot, a, static_cast<int>(l.size()));
    }
    Line CutLine(int slot)
    {
        int n = 0;
        Point2d* p = this->GetCut(slot, n);
        return p ? Line(p, p + n) : Line{};
    }
};

using HandCutRadialPanel = HandCut<RadialPanel2d>;

} // namespace testsupport
