// Rulesets: per sail type lists of references to user measurements.
#include "sail/CUserRuleset.h"

#include "sail/CUserMeasurement.h"

#include <algorithm>

// Edits and searches a ruleset's measurement lists by pointer, index or name. Apart from
// get_types, these methods reach a list through the map's operator[], which makes an empty one for
// a new sail type, so get_types reports that type from then on, even after a mere name lookup.
void CUserRuleset::remove_measure(int sailType, CUserMeasurement* m)
{
    MeasureList& list = measures[sailType];
    const auto it = std::find(list.begin(), list.end(), m);
    if (it != list.end())
        list.erase(it);
}

void CUserRuleset::change_measure(int sailType, unsigned index, CUserMeasurement* m)
{
    MeasureList& list = measures[sailType];
    if (index < list.size())
        list[index] = m;
}

std::vector<int> CUserRuleset::get_types() const
{
    std::vector<int> types;
    for (const auto& [type, list] : measures)
        types.push_back(type);
    return types;
}

bool CUserRuleset::HasMeasureByName(int sailType, const CString& measureName)
{
    return GetMeasureByName(sailType, measureName) != nullptr;
}

CUserMeasurement* CUserRuleset::GetMeasureByName(int sailType, const CString& measureName)
{
    // Null entries are passed over, and the first of several equal names wins.
    for (CUserMeasurement* m : measures[sailType])
        if (m && m->GetName() == measureName)
            return m;
    return nullptr;
}
