// The broadseams of the sail's own layout and of the simple reference layout.
#include "sail/CSailMeasure.h"

#include "sail/detail/Broadseams.h"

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
