// Any bytes as a yarn-head configuration text: the head it gives never has more
// strings than the text has bytes, its head paths number strings times drawn paths,
// and every colour is answered.
#include "FuzzSupport.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "output/DXFSailMold.h"
#include "output/imports/DXFFiberGroup.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    DXFSailMold mold("fuzz.dxf");
    CString name("Fibres");
    DXFFiberGroup group(name, &mold);
    polyLine3d path({{0.1, 0.0, 0.1}, {0.1, 0.0, 1.0}});
    group.AddNewPath(path);
    CString text(std::string(reinterpret_cast<const char*>(data), size));
    group.ParseYarnHeadsTextForConfig(text);
    const int strings = group.GetConfig()->GetNumStrings();
    fuzzsupport::MustHold(strings >= 0 && static_cast<size_t>(strings) <= size, "strings bounded by the text");
    group.BuildAllPaths();
    fuzzsupport::MustHold(group.GetNumHeadPaths() == strings, "one head path a string");
    for (int i = -1; i <= group.GetNumHeadPaths(); ++i)
        group.GetColour(i);
    return 0;
}
