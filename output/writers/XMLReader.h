// Reads an XML document from memory or from a file and reports its elements and
// texts, in document order, to an XMLDataTarget. The document is read without
// network access, DTD loading or entity substitution (see detail/XmlTextReader.h).
#pragma once

#include "platform/CString.h"

class XMLDataTarget;
class XmlTextReader;

class XMLReader {
public:
    // The target is not owned.
    explicit XMLReader(XMLDataTarget* target);
    XMLReader(const XMLReader&) = default;
    XMLReader& operator=(const XMLReader&) = default;
    ~XMLReader() = default;

    // True when the document was read to its end; false at once without a target,
    // and false on a parse error after reporting everything read before it.
    bool LoadXML(const char* buffer, unsigned int length);
    bool LoadXML(CString& path);

private:
    bool Load(XmlTextReader* opened);
    // Reads one node and reports it; the reader's result (1 read, 0 end, -1 error).
    int NextNode();

    XmlTextReader* reader = nullptr; // only during a load
    CString elementName;
    CString text;
    XMLDataTarget* target;
};
