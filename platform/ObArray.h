// The framework's array of object pointers, stored with each element's class record
// or a back reference. It does not own its elements.
#pragma once

#include "platform/Array.h"

class CObArray : public CArray<CObject*, CObject*> {
public:
    // The count (WriteCount), then each element as WriteObject stores it. Reading
    // checks the count against the bytes left (each element takes at least its
    // two-byte tag) before anything is made. As the framework does, the array is
    // sized first and filled in turn, so when damage ends a read it holds what was
    // read (the rest null) for its owner to free.
    void Serialize(CArchive& ar) override;
};
