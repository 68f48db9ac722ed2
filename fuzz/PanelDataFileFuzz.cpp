// Any bytes as a panel data file: the panel-file mold reads what the file backs, stores
// it, reads it back and stores it again to the same bytes, and answers its queries.
#include "FuzzSupport.h"
#include "output/imports/CDidArevSailMold.h"
#include "support/ArchiveBytes.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::InstallQuietSink();
    const std::string path = "/tmp/quorr-fuzz-pan-" + std::to_string(::getpid()) + ".pan";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    CDidArevSailMold mold(CString(path.c_str()), nullptr);
    std::remove(path.c_str());
    const std::vector<BYTE> bytes = testsupport::Store(mold);
    CDidArevSailMold back;
    testsupport::Load(back, bytes);
    fuzzsupport::MustHold(testsupport::Store(back) == bytes, "stores back to the same bytes");
    Point3d p(1000.0, 0.0, 1000.0);
    mold.ComputeOffset(p);
    mold.GetLuffAt(0.5);
    mold.GetLeechAt(0.5);
    mold.GetLuffLength();
    mold.GetFootLength();
    return 0;
}
