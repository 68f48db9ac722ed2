// Any bytes as a 3DM model through the model reader's Load: it either reads the file or
// changes nothing; what it reads answers every query and draws without fault.
#include "exchange/Filehandler_3dm.h"

#include "geometry/Point3f.h"
#include "geometry/colourRef.h"
#include "render/Model3D.h"
#include "render/ModelMaterial.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

// The reader opens files by name; one scratch file per process.
const std::string& ScratchPath()
{
    static const std::string path = [] {
        const char* dir = std::getenv("TMPDIR");
        return std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/quorr-3dm-fuzz-" +
               std::to_string(getpid()) + ".3dm";
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        std::ofstream out(ScratchPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Filehandler_3dm file;
    file.SetScale(2.0);
    if (!file.Load(CString(ScratchPath().c_str()))) {
        // Nothing may change when the file is refused.
        if (file.IsInitialised() || file.GetScale() != 2.0 || !file.GetFilePath().IsEmpty())
            __builtin_trap();
        std::remove(ScratchPath().c_str());
        return 0;
    }
    int n = 0;
    delete[] file.GetLuffCurve(n);
    file.GetPointsOnMouldCurve();
    file.GetCountOfBattens();
    file.GetPointsOnSlides();
    file.GetPointsOnFibers();
    std::vector<CString> names;
    file.GetPointsPatches(names);
    std::vector<std::vector<Point3f>> lines;
    std::vector<colourRef> colours;
    file.GetGeometry3D(lines, colours);
    Model3D model;
    std::vector<ModelMaterial> materials;
    file.GetGeometry3D(model, materials);
    if (lines.size() != colours.size())
        __builtin_trap();
    std::remove(ScratchPath().c_str());
    return 0;
}
