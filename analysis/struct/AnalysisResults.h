// The result fields of an analysis kept under names (case-sensitive), each a
// ResultRecord that the set owns.
#pragma once

#include "analysis/struct/ResultRecord.h"
#include "platform/CString.h"

#include <map>
#include <memory>

class AnalysisResults {
public:
    AnalysisResults() = default;
    // Copies hold copies of every record, so each set frees only its own.
    AnalysisResults(const AnalysisResults& other);
    AnalysisResults& operator=(const AnalysisResults& other);
    ~AnalysisResults();

    // Each stores a new record under name; a record already under that name is freed.
    void AddResult(const CString& name, const ResultRecord& record);
    void AddResult(const CString& name, ResultRecord::Field field, ResultRecord::Type type, const double* values,
                   int count);
    void AddResult(const CString& name, ResultRecord::Field field, ResultRecord::Type type, const float* values,
                   int count);
    // The record under name, still owned by the set; null when there is none.
    ResultRecord* GetResult(const CString& name) const;
    int GetCount() const { return static_cast<int>(m_results.size()); }

private:
    void AddResult(const CString& name, std::unique_ptr<ResultRecord> record);

    std::map<CString, std::unique_ptr<ResultRecord>> m_results;
};
