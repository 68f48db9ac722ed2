// The user's custom measurements of the sail, named after measurements of the user
// measurement library for the sail's type.
#include "sail/CSailMeasure.h"

#include "sail/CBasicSail.h"
#include "sail/CUserMeasurement.h"
#include "sail/CUserMeasurementLib.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>

namespace {

// Keeps the sail's custom measurements in line with the user library. A name enters the list only
// if the library has it for the sail's type, and GetCustomMeasData drops entries whose name has
// since gone from there. Changes with an unknown name or an index out of range are ignored without
// a report.
CUserMeasurementLib* Library()
{
    GlobalSettings* settings = GetGlobalSettings();
    return settings != nullptr ? &settings->GetUserMeasurementLib() : nullptr;
}

bool Known(CBasicSail& sail, const CString& name)
{
    CUserMeasurementLib* lib = Library();
    return lib != nullptr && lib->GetMeasure(name, sail.GetSailType()) != nullptr;
}

} // namespace

std::vector<CSailMeasure::CustomMeasData>& CSailMeasure::GetCustomMeasData()
{
    if (m_customValid)
        return m_custom;
    CUserMeasurementLib* lib = Library();
    // The flag stays clear here, so the next call tries the library again.
    if (lib == nullptr)
        return m_custom;
    auto& list = lib->GetMeasureList(m_sail->GetSailType());
    // Dropping an entry moves the later ones down: without entry 0, entry 2 becomes entry 1, so
    // indices taken before this call may no longer fit.
    std::erase_if(m_custom, [&list](const CustomMeasData& entry) {
        return std::none_of(list.begin(), list.end(),
                            [&entry](const CUserMeasurement* m) { return m->GetName() == entry.name; });
    });
    m_customValid = true;
    return m_custom;
}

void CSailMeasure::AddCustomMeas(const CString& name, double setValue)
{
    if (Known(*m_sail, name))
        m_custom.push_back({name, 0.0, setValue});
}

void CSailMeasure::DeleteCustomMeas(int index)
{
    if (index >= 0 && index < static_cast<int>(m_custom.size()))
        m_custom.erase(m_custom.begin() + index);
}

// Removes the first match only; AddCustomMeas does not refuse a name already listed.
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

// Replaces the whole entry, so its middle value returns to 0. The overload without a name keeps
// that value and does not ask the library.
void CSailMeasure::SetCustomMeasData(const CString& name, double setValue, int index)
{
    if (index < 0 || index >= static_cast<int>(m_custom.size()) || !Known(*m_sail, name))
        return;
    m_custom[index] = {name, 0.0, setValue};
}

void CSailMeasure::SetCustomMeasData(double setValue, int index)
{
    if (index >= 0 && index < static_cast<int>(m_custom.size()))
        m_custom[index].setValue = setValue;
}
