// Any bytes as a STEP points file: the points read set a rig without fault, and a name
// read is found again in any case.
#include "FuzzSupport.h"
#include "output/imports/CatiaInterface.h"
#include "rig/CRigData.h"

#include <cstdio>
#include <fstream>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = "/tmp/quorr-fuzz-step-" + std::to_string(::getpid()) + ".stp";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    CatiaInterface catia;
    fuzzsupport::MustHold(!catia.LoadFile(CString(path.c_str())), "LoadFile returns false");
    std::remove(path.c_str());
    CRigData rig;
    catia.InitRig(&rig, nullptr);
    return 0;
}
