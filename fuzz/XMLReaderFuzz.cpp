// Any bytes as an XML document read from memory: no crash or hang, and a document
// read to its end reports every element it opened closed again, innermost first.
#include "FuzzSupport.h"
#include "exchange/XMLDataTarget.h"
#include "output/writers/XMLReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using fuzzsupport::MustHold;

class NestingCheck : public XMLDataTarget {
public:
    void OnStartElement(CString name) override { open.push_back(name.str()); }
    void OnEndElement(CString name) override
    {
        MustHold(!open.empty() && open.back() == name.str(), "an element ends where it was opened");
        open.pop_back();
    }
    void OnText(CString, CString) override {}
    std::vector<std::string> open;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NestingCheck target;
    XMLReader reader(&target);
    const bool whole = reader.LoadXML(reinterpret_cast<const char*>(data), static_cast<unsigned int>(size));
    MustHold(!whole || target.open.empty(), "a whole document closes every element");
    return 0;
}
