// The record archives' form of an optional object: a presence byte, then the object's
// own archive form when the byte is 1. Loading makes a new object and hands it out
// only once it has read itself whole.
#pragma once

#include "platform/Archive.h"

#include <memory>

namespace recordarchive {

template <class T>
void StoreOptional(CArchive& ar, T* object)
{
    ar << (object != nullptr);
    if (object != nullptr)
        object->Serialize(ar);
}

// make() gives the empty object that reads itself.
template <class T, class Make>
std::unique_ptr<T> LoadOptional(CArchive& ar, Make make)
{
    bool present = false;
    ar >> present;
    if (!present)
        return nullptr;
    std::unique_ptr<T> object = make();
    object->Serialize(ar);
    return object;
}

template <class T>
std::unique_ptr<T> LoadOptional(CArchive& ar)
{
    return LoadOptional<T>(ar, [] { return std::make_unique<T>(); });
}

// The tail of the named records that hold one object (schema 1): the name, then the
// optional object. Loading replaces the object held (deleting it) and the name.
template <class T>
void SerializeNameAndObject(CArchive& ar, CString& name, std::unique_ptr<T>& object)
{
    if (ar.IsStoring()) {
        ar << name;
        StoreOptional(ar, object.get());
        return;
    }
    ar.GetObjectSchema(); // schema 1 is the only form
    CString read;
    ar >> read;
    object = LoadOptional<T>(ar);
    name = read;
}

} // namespace recordarchive
