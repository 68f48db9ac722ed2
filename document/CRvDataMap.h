// Results that have no class of their own (aerodynamic summaries per operating
// condition, VPP tables, sail labels), each kept under a text key as a CMapRecord.
// Keys order by byte value ("B" before "a"), in iteration and in the archive.
#pragma once

#include "document/CMapRecord.h"
#include "platform/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CRvDataMap : public CObject {
    DECLARE_SERIAL(CRvDataMap)

public:
    CRvDataMap() = default;
    // Copies every record.
    CRvDataMap(const CRvDataMap& o);
    CRvDataMap& operator=(const CRvDataMap&) = delete;
    ~CRvDataMap() override = default;

    // Each stores a new record made by the matching CMapRecord Set under the key,
    // replacing (and deleting) any record already there.
    void Add1DScalar(const char* key, const double* data, int n);
    void Add1DScalar(const char* key, const int* data, int n);
    void Add2DScalar(const char* key, const double* data, int rows, int columns);
    void Add2DScalar(const char* key, const int* data, int rows, int columns);
    void Add1DVector(const char* key, const double* data, int n, int components);
    void Add1DVector(const char* key, const int* data, int n, int components);
    void Add2DVector(const char* key, const double* data, int rows, int columns, int components);
    void Add2DVector(const char* key, const int* data, int rows, int columns, int components);
    void AddText(const char* key, const char* text, int n);

    // The sizes are set to 0, then to the record's when the key is present; the array
    // is the record's own (null when it holds another kind), null for an absent key.
    double* GetDoubleData(const char* key, int& rows, int& columns, int& components) const;
    int* GetIntData(const char* key, int& rows, int& columns, int& components) const;
    // n is the text's length; the text is not terminated.
    char* GetTextData(const char* key, int& n) const;

    // The record under the key, null when absent.
    CMapRecord* GetRecord(const char* key) const;
    int GetCount() const { return static_cast<int>(m_records.size()); }

    // Every entry of the other map in key order: copied when its key is new here,
    // merged into this map's record (CMapRecord::Merge) otherwise.
    void Merge(const CRvDataMap& other);

    // The count, then per entry in key order its key and its record with its own
    // class record. Loading keeps the later record of a key stored twice.
    void Serialize(CArchive& ar) override;

private:
    using Entry = std::pair<std::string, std::unique_ptr<CMapRecord>>;

    CMapRecord& Fresh(const char* key);
    // The record slot under the key, made empty when the key is new.
    std::unique_ptr<CMapRecord>& Slot(std::string_view key);

    // Sorted by key. A map holds a few dozen keys, and runs of results are merged key
    // after key: a walk along one block beats a tree walk, and lookups halve it.
    std::vector<Entry> m_records;
};
