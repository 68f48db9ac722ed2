// Stand-ins the curve tests draw and measure through: the recording mesh writer, and
// surfaces whose geodesics are straight or of scripted lengths.
#pragma once

#include "geometry/curves/MeshWriter.h"
#include "geometry/curves/SailSurface.h"

#include "support/CapturedFile.h"
#include "support/Points.h"
#include "support/RecordingMeshWriter.h"

#include <algorithm>
#include <vector>

namespace beziertest {

using testsupport::RecordingMeshWriter;

// Geodesics as two-point straight paths; counts the requests.
class StraightSurface : public SailSurface {
public:
    Point3i* ComputeGeodesic(Point3i from, Point3i to, int& n, double power) override
    {
        ++calls;
        lastCount = n;
        lastPower = power;
        n = 2;
        return new Point3i[2]{from, to};
    }
    int calls = 0;
    int lastCount = -1;
    double lastPower = 0.0;
};

// Geodesics whose lengths come from a script, one per request (the last one repeats).
class ScriptedSurface : public SailSurface {
public:
    explicit ScriptedSurface(std::vector<int> lengths) : m_lengths(std::move(lengths)) {}
    Point3i* ComputeGeodesic(Point3i from, Point3i, int& n, double) override
    {
        const int length = m_lengths[std::min<std::size_t>(calls, m_lengths.size() - 1)];
        ++calls;
        n = 2;
        return new Point3i[2]{from, from + Point3i(length, 0, 0)};
    }
    std::size_t calls = 0;

private:
    std::vector<int> m_lengths;
};

using testsupport::Captured;
using testsupport::Dist;

} // namespace beziertest
