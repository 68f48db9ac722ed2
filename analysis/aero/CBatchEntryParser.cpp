// Expanding a batch entry into its values.
#include "analysis/aero/CBatchEntryParser.h"

#include "geometry/NewArray.h"
#include "platform/NumericLocale.h"

#include <cstdio>
#include <string>

CBatchEntryParser::CBatchEntryParser(const CString& entry) : m_entry(entry) { parse_string(); }

double CBatchEntryParser::GetData(int index) const
{
    if (index < 0 || index >= m_count)
        return 0.0;
    return m_values[static_cast<size_t>(index)];
}

double* CBatchEntryParser::GetDataEntries() const { return newarray::Copy(m_values); }

void CBatchEntryParser::parse_string()
{
    platform::CLocaleScope cLocale;
    m_values.clear();
    const std::string& text = m_entry.str();
    // A separator counts only after the first character: a leading comma or colon
    // leaves the entry a (failed) single value.
    const size_t comma = text.find(',', 1);
    const size_t colon = text.find(':', 1);
    if (!text.empty() && comma != std::string::npos) {
        std::string rest = text;
        for (;;) {
            float value = 0.0f;
            if (std::sscanf(rest.c_str(), "%f", &value) != 1)
                break;
            m_values.push_back(value);
            const size_t next = rest.find(',');
            if (next == std::string::npos)
                break;
            rest.erase(0, next + 1);
        }
    } else if (!text.empty() && colon != std::string::npos) {
        float start = 0.0f;
        float end = 0.0f;
        float step = 0.0f;
        if (std::sscanf(text.c_str(), "%f:%f:%f", &start, &end, &step) == 3) {
            // The values accumulate in double from the single-precision step, so
            // "0:1:0.1" ends at about 0.9. A step that does not move the value on
            // (zero, negative, or too small to change it) would never reach the end.
            for (double v = start; v <= end;) {
                if (static_cast<int>(m_values.size()) >= kMaxRangeValues) {
                    m_values.clear();
                    break;
                }
                m_values.push_back(v);
                const double next = v + static_cast<double>(step);
                if (!(next > v)) {
                    m_values.clear();
                    break;
                }
                v = next;
            }
        }
    } else {
        float value = 0.0f;
        if (std::sscanf(text.c_str(), "%f", &value) == 1)
            m_values.push_back(value);
    }
    m_count = static_cast<int>(m_values.size());
}
