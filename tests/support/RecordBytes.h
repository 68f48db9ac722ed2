// Hand-built design document records: little-endian bytes that write each class
// record as an archive does (the class's name the first time, its index after), so a
// test can state a whole nested record, old schemas included, without our writer.
#pragma once

#include "support/LittleEndianBytes.h"

#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct RecordBytes : LittleEndianBytes {
    std::map<std::string, int> classIndex;
    int nextIndex = 1;

    // The base's writers, giving this type back so that chains keep it.
    template <class T>
    RecordBytes& Put(T v)
    {
        LittleEndianBytes::Put(v);
        return *this;
    }
    RecordBytes& I32(int v) { return Put<int>(v); }
    RecordBytes& F64(double v) { return Put<double>(v); }
    RecordBytes& U8(int v) { return Put<BYTE>(static_cast<BYTE>(v)); }
    RecordBytes& Str(const std::string& s)
    {
        LittleEndianBytes::Str(s);
        return *this;
    }

    RecordBytes& Class(const std::string& name, int schema)
    {
        const auto found = classIndex.find(name);
        if (found != classIndex.end()) {
            ClassRef(found->second);
        } else {
            NewClass(name, schema);
            classIndex[name] = nextIndex++;
        }
        return *this;
    }
    // The base part of every record, dated 0, with empty comments and user name.
    RecordBytes& VersionPart(int version, int id)
    {
        Class("CVersionRecord", 1).Put<long long>(0).Str("").Str("").I32(version).I32(id);
        return *this;
    }
    // A data map of one-dimensional double arrays, keys in byte order.
    RecordBytes& DataMap(const std::map<std::string, std::vector<double>>& arrays)
    {
        Class("CRvDataMap", 1).I32(static_cast<int>(arrays.size()));
        for (const auto& [key, values] : arrays) {
            Str(key).Class("CMapRecord", 1);
            I32(static_cast<int>(values.size())).I32(1).I32(1).U8(1);
            for (double v : values)
                F64(v);
            U8(0).U8(0);
        }
        return *this;
    }
    // An operating set's mesh record without sail meshes.
    RecordBytes& EmptyMeshRecord(int version, int id)
    {
        VersionPart(version, id).Class("CQBMeshRecord", 1).Str("").I32(0);
        return *this;
    }
};

} // namespace testsupport
