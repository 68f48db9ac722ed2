// What the analysis library's XML reader reports while it walks a text: the start of
// every element that is not empty, every element end, and every text node with the
// name of the element most recently started or ended. Empty elements report nothing.
#pragma once

#include "platform/CString.h"

class XMLDataTarget {
public:
    virtual void StartElement(CString name) = 0;
    virtual void EndElement(CString name) = 0;
    virtual void ElementText(CString elementName, CString text) = 0;

protected:
    // Targets are never deleted through this interface: the three operations are its
    // only slots, in the reader's order.
    ~XMLDataTarget() = default;
};
