// One entry of a batch sweep as the user types it: a single value ("10"), a comma list
// ("30,40,50") or a range start:end:step ("25:45:5"), expanded into its values.
#pragma once

#include "platform/CString.h"
#include "platform/Object.h"

#include <vector>

class CBatchEntryParser : public CObject {
public:
    // A range whose values would outnumber this yields none: no batch of that size
    // could be built, and the expansion would only exhaust memory.
    static constexpr int kMaxRangeValues = 100000;

    explicit CBatchEntryParser(const CString& entry);
    ~CBatchEntryParser() override = default;

    // 0 for an index outside the values.
    double GetData(int index) const;
    // A new array of GetNumEntries values; the caller frees it with delete[].
    double* GetDataEntries() const;
    int GetNumEntries() const { return m_count; }

private:
    // Values are read as single-precision numbers ("%f"), as users have always typed them.
    void parse_string();

    CString m_entry;
    std::vector<double> m_values;
    int m_count = 0;
};
