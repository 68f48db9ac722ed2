// Hand-built records of older schemas: the class record of a stored class at any
// schema, written as an archive writes a new class.
#pragma once

#include "support/ArchiveBytes.h"

#include "platform/Archive.h"
#include "platform/Object.h"

#include <cstring>

namespace testsupport {

// The record takes the class's place in a reader's map through a stand-in object, so
// that the classes written after it get the indices a reader gives them.
inline void WriteClassRecord(CArchive& ar, const char* className, UINT schema)
{
    struct StandIn : CObject {};
    static const StandIn standInObject;
    const CObject* standIn = &standInObject;
    const WORD length = static_cast<WORD>(std::strlen(className));
    ar << static_cast<WORD>(0xFFFF) << static_cast<WORD>(schema) << length;
    ar.Write(className, length);
    ar.MapObject(standIn);
}

// Loads a's record into b and gives b's record again, for comparing with a's.
template <class T>
std::vector<BYTE> StoredAgain(T& b, const std::vector<BYTE>& record)
{
    Load(b, record);
    return Store(b);
}

} // namespace testsupport
