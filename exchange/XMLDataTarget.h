// What receives an XML document read by XMLReader: its elements and texts, in
// document order. The receiving object decides what the elements mean.
#pragma once

#include "platform/CString.h"

class XMLDataTarget {
public:
    // An element opens (a self-closing element is not reported at all).
    virtual void OnStartElement(CString name) = 0;
    virtual void OnEndElement(CString name) = 0;
    // Text content; element is the name of the element last opened or closed, so text
    // after a child's end comes with the child's name.
    virtual void OnText(CString element, CString text) = 0;

protected:
    XMLDataTarget();
    XMLDataTarget(const XMLDataTarget&);
    XMLDataTarget& operator=(const XMLDataTarget&);
    // Not virtual, and protected so that no one deletes a receiver through this base.
    ~XMLDataTarget();
};
