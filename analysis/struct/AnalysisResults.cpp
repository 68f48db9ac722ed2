// The named result set: adding, replacing and finding records.
#include "analysis/struct/AnalysisResults.h"

// Keeps records by name, each owned through a unique_ptr, so copying the set has to clone every
// record. The public AddResult overloads build a record and pass it to the private one, which does
// the storing.
AnalysisResults::AnalysisResults(const AnalysisResults& other)
{
    for (const auto& [name, record] : other.m_results)
        m_results.emplace(name, std::make_unique<ResultRecord>(*record));
}

AnalysisResults& AnalysisResults::operator=(const AnalysisResults& other)
{
    if (this != &other) {
        // The copy is complete before the swap, so an exception while cloning leaves this set
        // unchanged.
        AnalysisResults copy(other);
        m_results.swap(copy.m_results);
    }
    return *this;
}

AnalysisResults::~AnalysisResults() = default;

void AnalysisResults::AddResult(const CString& name, const ResultRecord& record)
{
    AddResult(name, std::make_unique<ResultRecord>(record));
}

void AnalysisResults::AddResult(const CString& name, ResultRecord::Field field, ResultRecord::Type type,
                                const double* values, int count)
{
    AddResult(name, std::make_unique<ResultRecord>(field, type, values, count));
}

void AnalysisResults::AddResult(const CString& name, ResultRecord::Field field, ResultRecord::Type type,
                                const float* values, int count)
{
    AddResult(name, std::make_unique<ResultRecord>(field, type, values, count));
}

void AnalysisResults::AddResult(const CString& name, std::unique_ptr<ResultRecord> record)
{
    // Replacing a record invalidates pointers that GetResult gave out for this name.
    m_results[name] = std::move(record);
}

ResultRecord* AnalysisResults::GetResult(const CString& name) const
{
    // Unlike operator[], find adds no null entry, which the copy constructor would dereference.
    const auto it = m_results.find(name);
    return it == m_results.end() ? nullptr : it->second.get();
}
