// Hand-built archive records of the hull model, for the stored formats of older
// schemas and for damaged or foreign records: every class record is written new, with
// the schema the test asks for.
#pragma once

#include "geometry/Point3i.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace hulltest {

class RecordBuilder {
public:
    RecordBuilder& Class(const char* name, WORD schema)
    {
        const WORD len = static_cast<WORD>(std::strlen(name));
        Raw(WORD{0xFFFF});
        Raw(schema);
        Raw(len);
        m_bytes.insert(m_bytes.end(), name, name + len);
        return *this;
    }
    RecordBuilder& Int(std::initializer_list<int> values)
    {
        for (int v : values)
            Raw(v);
        return *this;
    }
    RecordBuilder& Double(std::initializer_list<double> values)
    {
        for (double v : values)
            Raw(v);
        return *this;
    }
    RecordBuilder& Float(std::initializer_list<float> values)
    {
        for (float v : values)
            Raw(v);
        return *this;
    }
    RecordBuilder& Point(const Point3i& p) { return Int({p.x, p.y, p.z}); }
    RecordBuilder& Byte(BYTE b)
    {
        m_bytes.push_back(b);
        return *this;
    }
    RecordBuilder& Append(const std::vector<BYTE>& more)
    {
        m_bytes.insert(m_bytes.end(), more.begin(), more.end());
        return *this;
    }
    const std::vector<BYTE>& Bytes() const { return m_bytes; }

private:
    template <class T>
    void Raw(T v)
    {
        const BYTE* p = reinterpret_cast<const BYTE*>(&v);
        m_bytes.insert(m_bytes.end(), p, p + sizeof v);
    }
    std::vector<BYTE> m_bytes;
};

// The archive exception's cause of loading the bytes, or none.
template <class T>
int LoadCause(T& object, const std::vector<BYTE>& bytes)
{
    try {
        CMemFile mem(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&mem, CArchive::load);
        object.Serialize(ar);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

} // namespace hulltest
