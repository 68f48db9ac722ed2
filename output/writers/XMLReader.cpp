// The generic XML input: libxml2's text reader reporting to a data target.
#include "output/writers/XMLReader.h"

#include "exchange/XMLDataTarget.h"
#include "output/writers/detail/XmlTextReader.h"

#include <memory>

// Pulls nodes one at a time from a text reader and pushes them to the target as start, text and
// end calls. Both LoadXML overloads open a reader and hand it to Load, which runs NextNode until
// it answers something other than 1.
XMLReader::XMLReader(XMLDataTarget* target_) : target(target_) {}

bool XMLReader::LoadXML(const char* buffer, unsigned int length)
{
    if (target == nullptr)
        return false;
    // The temporary owner lives until Load returns, so the raw pointer stays valid throughout; a
    // failed open arrives there as null.
    return Load(XmlTextReader::ForMemory(buffer, length).get());
}

bool XMLReader::LoadXML(CString& path)
{
    if (target == nullptr)
        return false;
    return Load(XmlTextReader::ForFile(path.GetString()).get());
}

bool XMLReader::Load(XmlTextReader* opened)
{
    if (opened == nullptr)
        return false;
    reader = opened;
    int r = 1;
    while (r == 1)
        r = NextNode();
    reader = nullptr;
    return r == 0;
}

int XMLReader::NextNode()
{
    const int r = reader->Read();
    if (r != 1)
        return r;
    switch (reader->NodeType()) {
    case XmlTextReader::kElement:
        // libxml2 gives no end node for a self-closing element, so reporting its start would leave
        // the target with an unmatched one.
        if (!reader->IsEmptyElement()) {
            elementName = CString(reader->Name());
            target->OnStartElement(elementName);
        }
        break;
    case XmlTextReader::kText:
        text = CString(reader->Value());
        target->OnText(elementName, text);
        break;
    case XmlTextReader::kEndElement:
        elementName = CString(reader->Name());
        target->OnEndElement(elementName);
        break;
    default:
        break;
    }
    return r;
}
