// The user's custom measurements of the sail, named after measurements of the user
// measurement library for the sail's type.
#include "sail/measure/CSailMeasure.h"

#include "sail/CBasicSail.h"
#include "sail/measure/CUserMeasurement.h"
#include "sail/detail/CustomMeasurements.h"

#include <algorithm>

namespace {

bool Known(CBasicSail& sail, const CString& name) { return custommeasurements::Find(sail, name) != nullptr; }

// The measure passes the luff-rope option on: the sailmaker reads the finished sail.
constexpr bool kWithLuffRope = true;

} // namespace

std::vector<CSailMeasure::CustomMeasData>& CSailMeasure::GetCustomMeasData()
{
    if (m_customValid || custommeasurements::Library() == nullptr)
        return m_custom;
    std::erase_if(m_custom, [this](CustomMeasData& entry) {
        CUserMeasurement* m = custommeasurements::Find(*m_sail, entry.name);
        if (m != nullptr)
            entry.measured = m->GetValue(m_sail, kWithLuffRope);
        return m == nullptr;
    });
    m_customValid = true;
    return m_custom;
}

void CSailMeasure::AddCustomMeas(const CString& name, double setValue)
{
    if (!Known(*m_sail, name))
        return;
    m_custom.push_back({name, 0.0, setValue});
    // The new entry has no value yet: the next read measures the list again.
    m_customValid = false;
}

void CSailMeasure::DeleteCustomMeas(int index)
{
    if (index >= 0 && index < static_cast<int>(m_custom.size()))
        m_custom.erase(m_custom.begin() + index);
}

void CSailMeasure::DeleteCustomMeas(const CString& name)
{
    const auto it =
        std::find_if(m_custom.begin(), m_custom.end(), [&name](const CustomMeasData& e) { return e.name == name; });
    if (it != m_custom.end())
        m_custom.erase(it);
}

bool CSailMeasure::HasCustomMeas(const CString& name) const
{
    return std::any_of(m_custom.begin(), m_custom.end(), [&name](const CustomMeasData& e) { return e.name == name; });
}

void CSailMeasure::SetCustomMeasData(const CString& name, double setValue, int index)
{
    if (index < 0 || index >= static_cast<int>(m_custom.size()))
        return;
    if (CUserMeasurement* m = custommeasurements::Find(*m_sail, name))
        m_custom[index] = {name, m->GetValue(m_sail, kWithLuffRope), setValue};
}

void CSailMeasure::SetCustomMeasData(double setValue, int index)
{
    if (index >= 0 && index < static_cast<int>(m_custom.size()))
        m_custom[index].setValue = setValue;
}
