// A named ruleset: for each sail type, the user measurements that belong to it, in
// ruleset order. The measurements belong to the measurement library; a ruleset only
// refers to them.
#pragma once

#include "platform/CString.h"

#include <map>
#include <vector>

class CUserMeasurement;

class CUserRuleset {
public:
    // Sail types are the sail design object's (Main 0, Genoa 1, Spinnaker 2, Asym 3,
    // Gaff 4, Gaff Low 5, Dhow 7, Gaff Topsail 9).
    using MeasureList = std::vector<CUserMeasurement*>;

    CUserRuleset() = default;
    // The copy refers to the same measurements.
    CUserRuleset(const CUserRuleset& other) = default;
    CUserRuleset& operator=(const CUserRuleset& other) = default;

    const CString& GetName() const { return name; }
    void SetName(const CString& n) { name = n; }

    void add_measure(int sailType, CUserMeasurement* m) { measures[sailType].push_back(m); }
    // The first occurrence of m; nothing when it is not there.
    void remove_measure(int sailType, CUserMeasurement* m);
    // Nothing when index is not below the list's length.
    void change_measure(int sailType, unsigned index, CUserMeasurement* m);
    // A type without a list gets an empty one.
    MeasureList& get_measures(int sailType) { return measures[sailType]; }
    // The types that have a list, ascending.
    std::vector<int> get_types() const;
    bool HasMeasureByName(int sailType, const CString& measureName);
    CUserMeasurement* GetMeasureByName(int sailType, const CString& measureName);

private:
    CString name;
    std::map<int, MeasureList> measures;
    // Given no meaning in the system and not written to the library file.
    bool flag = false;
};
