// Any bytes as an IGES file for the surface reader; what it reads must survive its own
// archive and come back whole.
#include "geometry/curves/CNURBSSurface.h"
#include "geometry/curves/IGESData.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

// Reads the bytes as IGES text, stores the result in a memory archive and loads that into a second
// object. The two are then compared by surface count, names and control point counts, not by
// coordinates.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    IGESData iges;
    std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
    if (!iges.ReadFromFile(file))
        return 0;
    iges.GetZExtent();

    CMemFile stored;
    {
        CArchive ar(&stored, CArchive::store);
        iges.Serialize(ar);
        // The archive is closed before the bytes are taken, so that they hold the complete record.
        ar.Close();
    }
    const std::vector<BYTE>& bytes = stored.Bytes();
    CMemFile back(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&back, CArchive::load);
    IGESData copy;
    copy.Serialize(ar);
    if (copy.GetNurbs().size() != iges.GetNurbs().size() || copy.GetNurbsNames() != iges.GetNurbsNames())
        __builtin_trap();
    // The surface counts were found equal above, so one index serves both lists.
    for (size_t i = 0; i < iges.GetNurbs().size(); ++i)
        if (copy.GetNurbs()[i]->GetControlPoints().size() != iges.GetNurbs()[i]->GetControlPoints().size())
            __builtin_trap();
    return 0;
}
