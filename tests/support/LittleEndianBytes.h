// Golden records written out by hand, field by field, in the archive's little-endian
// form: a test states the bytes a format must hold without asking our own writer.
#pragma once

#include "platform/Types.h"

#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

struct LittleEndianBytes {
    std::vector<BYTE> b;

    template <class T>
    LittleEndianBytes& Put(T v)
    {
        BYTE raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        b.insert(b.end(), raw, raw + sizeof(T));
        return *this;
    }
    LittleEndianBytes& I32(int v) { return Put<int>(v); }
    LittleEndianBytes& F64(double v) { return Put<double>(v); }
    LittleEndianBytes& U8(int v) { return Put<BYTE>(static_cast<BYTE>(v)); }
    LittleEndianBytes& Point(double x, double y) { return F64(x).F64(y); }
    // A string shorter than 255 bytes: its one-byte length, then its bytes.
    LittleEndianBytes& Str(const std::string& s)
    {
        U8(static_cast<int>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // The first record of a class in an archive: the new-class tag, the schema, the
    // name's length and the name.
    LittleEndianBytes& NewClass(const std::string& name, int schema)
    {
        Put<WORD>(0xFFFF).Put<WORD>(static_cast<WORD>(schema)).Put<WORD>(static_cast<WORD>(name.size()));
        b.insert(b.end(), name.begin(), name.end());
        return *this;
    }
    // A later record of the class the archive gave that index.
    LittleEndianBytes& ClassRef(int index) { return Put<WORD>(static_cast<WORD>(0x8000 | index)); }
    LittleEndianBytes& Append(const LittleEndianBytes& other)
    {
        b.insert(b.end(), other.b.begin(), other.b.end());
        return *this;
    }
};

} // namespace testsupport
