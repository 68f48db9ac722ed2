// Rulesets: per sail type lists of references to user measurements.
#include "sail/measure/CUserRuleset.h"

#include "sail/measure/CUserMeasurement.h"
#include "sail/detail/WideNames.h"

#include <algorithm>

// Matches by pointer, not by name, and drops only the reference; the measurement itself is not
// deleted.
void CUserRuleset::remove_measure(SailType sailType, CUserMeasurement* m)
{
    MeasureList& list = measures[sailType];
    const auto it = std::find(list.begin(), list.end(), m);
    if (it != list.end())
        list.erase(it);
}

void CUserRuleset::change_measure(SailType sailType, unsigned index, CUserMeasurement* m)
{
    // Indexing the map gives a type without a list an empty one, even when nothing is then
    // replaced, and get_types will report it.
    MeasureList& list = measures[sailType];
    if (index < list.size())
        list[index] = m;
}

std::vector<CUserRuleset::SailType> CUserRuleset::get_types() const
{
    std::vector<SailType> types;
    // The map iterates in key order, which makes the result ascending; types whose list is empty
    // are included.
    for (const auto& [type, list] : measures)
        types.push_back(type);
    return types;
}

bool CUserRuleset::HasMeasureByName(SailType sailType, const CString& measureName)
{
    return GetMeasureByName(sailType, measureName) != nullptr;
}

// Null entries are skipped, and the first of several equal names wins.
CUserMeasurement* CUserRuleset::GetMeasureByName(SailType sailType, const CString& measureName)
{
    for (CUserMeasurement* m : measures[sailType])
        if (m && m->GetName() == measureName)
            return m;
    return nullptr;
}

void CUserRuleset::SetName(std::wstring_view n) { name = widenames::Narrow(n); }

wchar_t* CUserRuleset::GetWName(int& count) const { return widenames::Widen(name, count); }
