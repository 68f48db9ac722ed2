// The broadseams of the sail's own layout and of the simple reference layout.
#include "sail/measure/CSailMeasure.h"

#include "geometry/NewArray.h"
#include "sail/CBasicSail.h"
#include "sail/detail/Broadseams.h"

#include <algorithm>
#include <cstddef>
#include <vector>

void CSailMeasure::build_broadseams()
{
    // The cutting layer does not develop panels yet, so neither layout has a developed
    // seam to measure: each list is emptied and stands until the sail changes.
    if (!m_broadseamsValid) {
        for (BroadseamData& record : m_broadseams)
            record.Clear();
        m_broadseams.clear();
        m_broadseamsValid = true;
    }
    if (!m_simpleBroadseamsValid) {
        for (BroadseamData& record : m_simpleBroadseams)
            record.Clear();
        m_simpleBroadseams.clear();
        m_simpleBroadseamsValid = true;
    }
}

std::vector<CSailMeasure::BroadseamData>& CSailMeasure::GetBroadSeams()
{
    build_broadseams();
    return m_broadseams;
}

std::vector<CSailMeasure::BroadseamData>& CSailMeasure::GetSimpleBroadSeams()
{
    build_broadseams();
    return m_simpleBroadseams;
}

void CSailMeasure::SetSimpleBroadseamSliceCount(int count)
{
    m_simpleSliceCount = count;
    m_simpleBroadseamsValid = false;
}

double CSailMeasure::GetTotalBroadseams(bool simple)
{
    build_broadseams();
    double total = 0.0;
    for (const BroadseamData& record : simple ? m_simpleBroadseams : m_broadseams)
        total += broadseams::LargerBow(record);
    return total;
}

void CSailMeasure::GetBroadSeamPointData(BroadseamData& data, Point3i* seam, int nSeam, Point2d* a, int na, Point2d* b,
                                         int nb, bool mirror)
{
    if (seam == nullptr || nSeam <= 0 || a == nullptr || na <= 0 || b == nullptr || nb <= 0)
        return;
    // flatten replaces the arrays it is given: it works on copies.
    Point2d* reference = new Point2d[static_cast<std::size_t>(na)];
    Point2d* curve = new Point2d[static_cast<std::size_t>(nb)];
    std::copy(a, a + na, reference);
    std::copy(b, b + nb, curve);
    int nReference = na, nCurve = nb;
    flatten(reference, nReference, curve, nCurve);
    delete[] reference;
    std::vector<Point2d> points = newarray::Take(curve, nCurve);

    broadseams::SetSeamEnds(data, std::vector<Point3i>(seam, seam + nSeam));
    if (mirror && m_sail->GetSailType() == CBasicSail::Spinnaker)
        broadseams::MirrorEnd(data);
    broadseams::ToSeamFrame(points, data.max, data.min);
    data.points = std::move(points);
}
