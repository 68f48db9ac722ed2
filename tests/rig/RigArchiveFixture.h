// Hand-built archive bytes of old rig and mast records: class records with the schema
// a test names, and the fixed-width values in the order a test lists them.
#pragma once

#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Types.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace rigfixture {

class Bytes {
public:
    // A class record: new (tag 0xFFFF, schema, name) the first time a class appears,
    // a back reference (0x8000 | index) afterwards, as the archive writes them.
    Bytes& Class(const std::string& name, WORD schema)
    {
        auto it = m_classes.find(name);
        if (it != m_classes.end())
            return Word(static_cast<WORD>(0x8000 | it->second));
        m_classes[name] = m_next++;
        Word(0xFFFF).Word(schema).Word(static_cast<WORD>(name.size()));
        m_bytes.insert(m_bytes.end(), name.begin(), name.end());
        return *this;
    }
    Bytes& Word(WORD v) { return Raw(&v, 2); }
    Bytes& Int(int v) { return Raw(&v, 4); }
    Bytes& Ints(std::initializer_list<int> vs)
    {
        for (int v : vs)
            Int(v);
        return *this;
    }
    Bytes& Double(double v) { return Raw(&v, 8); }
    Bytes& Bool(bool v)
    {
        m_bytes.push_back(v ? 1 : 0);
        return *this;
    }
    // A short text: its length byte and its bytes.
    Bytes& Text(const std::string& s)
    {
        m_bytes.push_back(static_cast<BYTE>(s.size()));
        m_bytes.insert(m_bytes.end(), s.begin(), s.end());
        return *this;
    }
    // A straight editable curve record of two points (0, 0) and (length, 0).
    Bytes& Curve(double length)
    {
        return Class("CEditableCurve", 1).Int(2).Double(0.0).Double(0.0).Double(length).Double(0.0);
    }
    const std::vector<BYTE>& Get() const { return m_bytes; }

private:
    Bytes& Raw(const void* p, size_t n)
    {
        const auto* b = static_cast<const BYTE*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
        return *this;
    }

    std::vector<BYTE> m_bytes;
    std::map<std::string, WORD> m_classes;
    WORD m_next = 1;
};

// Loads the fixture followed by a marker and checks that the object's record ended
// exactly where the fixture says: the marker is the next thing read.
template <class T>
void LoadWhole(T& object, Bytes fixture)
{
    constexpr int kMarker = 0x5EA1ED;
    fixture.Int(kMarker);
    const std::vector<BYTE>& bytes = fixture.Get();
    CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&mem, CArchive::load);
    object.Serialize(ar);
    int marker = 0;
    ar >> marker;
    EXPECT_EQ(marker, kMarker);
}

} // namespace rigfixture
