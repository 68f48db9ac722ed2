// Any bytes as one panel of an ASCII panel file, lines ending at LF or, when the
// input's first byte is odd, at CR. Reading never throws; a usable panel has four
// edges with points and stores and reads back as a cutting-file panel.
#include "DAZPanelFuzz.h"
#include "cutting/import/AsciiPanel2d.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const char delimiter = (data[0] & 1) ? '\r' : '\n';
    std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    AsciiPanel2d panel;
    if (!panel.LoadFromAsciiFile(in, "fuzz", delimiter))
        return 0;
    dazpanelfuzz::MustHold(!panel.GetTopPoly2d()->points.empty() && !panel.GetLuffPoly2d()->points.empty());
    dazpanelfuzz::Exercise(panel);
    return 0;
}
