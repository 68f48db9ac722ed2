// An owned object that is copied with its owner: each owner deletes its own copy,
// so two owners never share one object. The object's class may be one that the
// owner's header only names; the copy and delete are taken from where the object
// is handed over, where the class is complete.
#pragma once

#include <utility>

template <class T>
class OwnedCopy {
public:
    OwnedCopy() = default;
    OwnedCopy(const OwnedCopy& other)
        : m_object(other.m_object ? other.m_copy(other.m_object) : nullptr),
          m_copy(other.m_copy),
          m_delete(other.m_delete)
    {
    }
    OwnedCopy& operator=(const OwnedCopy& other)
    {
        if (this != &other) {
            OwnedCopy fresh(other);
            swap(fresh);
        }
        return *this;
    }
    ~OwnedCopy()
    {
        if (m_object)
            m_delete(m_object);
    }

    T* Get() const { return m_object; }

    // Takes ownership of a new object (or of none), deleting the one held first.
    template <class Complete = T>
    void Reset(Complete* object)
    {
        OwnedCopy fresh;
        fresh.m_object = object;
        fresh.m_copy = [](const T* p) -> T* { return new Complete(*static_cast<const Complete*>(p)); };
        fresh.m_delete = [](T* p) { delete static_cast<Complete*>(p); };
        swap(fresh);
    }

    void swap(OwnedCopy& other)
    {
        std::swap(m_object, other.m_object);
        std::swap(m_copy, other.m_copy);
        std::swap(m_delete, other.m_delete);
    }

private:
    T* m_object = nullptr;
    T* (*m_copy)(const T*) = nullptr;
    void (*m_delete)(T*) = nullptr;
};
