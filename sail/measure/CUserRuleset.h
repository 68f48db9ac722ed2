// A named ruleset: for each sail type, the user measurements that belong to it, in
// ruleset order. The measurements belong to the measurement library; a ruleset only
// refers to them.
#pragma once

#include "platform/CString.h"
#include "sail/CBasicSail.h"

#include <map>
#include <string_view>
#include <vector>

class CUserMeasurement;

class CUserRuleset {
public:
    using SailType = CBasicSail::SailType_t;
    using MeasureList = std::vector<CUserMeasurement*>;

    CUserRuleset() = default;
    // The copy refers to the same measurements.
    CUserRuleset(const CUserRuleset& other) = default;
    CUserRuleset& operator=(const CUserRuleset& other) = default;

    const CString& GetName() const { return name; }
    void SetName(const CString& n) { name = n; }
    // From the wide form: each character's low byte.
    void SetName(std::wstring_view n);
    // The name as a new wide array of count characters, no terminator; each byte is
    // widened as a signed byte. The caller frees it with delete[].
    wchar_t* GetWName(int& count) const;

    void add_measure(SailType sailType, CUserMeasurement* m) { measures[sailType].push_back(m); }
    // The first occurrence of m; nothing when it is not there.
    void remove_measure(SailType sailType, CUserMeasurement* m);
    // Nothing when index is not below the list's length.
    void change_measure(SailType sailType, unsigned index, CUserMeasurement* m);
    // A type without a list gets an empty one.
    MeasureList& get_measures(SailType sailType) { return measures[sailType]; }
    // The types that have a list, ascending.
    std::vector<SailType> get_types() const;
    bool HasMeasureByName(SailType sailType, const CString& measureName);
    CUserMeasurement* GetMeasureByName(SailType sailType, const CString& measureName);

private:
    CString name;
    std::map<SailType, MeasureList> measures;
    // Given no meaning in the system and not written to the library file.
    [[maybe_unused]] bool flag = false;
};
