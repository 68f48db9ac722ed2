// Any bytes as an XYZ sail file: the reader returns 0 to 3 sails, and every grid it
// hands out, stored or resampled, has the size it reports.
#include "FuzzSupport.h"
#include "output/imports/ReadTarnelXYZ.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = "/tmp/quorr-fuzz-xyz-" + std::to_string(::getpid()) + ".xyz";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), size);
    ReadTarnelXYZ reader(CString(path.c_str()));
    CString* names = nullptr;
    const int sails = reader.Read(&names);
    std::remove(path.c_str());
    fuzzsupport::MustHold(sails >= 0 && sails <= 3, "at most three sails");
    for (int s = -1; s <= sails; ++s) {
        if (s >= 0 && s < sails)
            names[s].GetLength();
        int u = 0, v = 0;
        std::unique_ptr<Point3d[]> stored(reader.GetSail(s, u, v));
        if (stored) {
            volatile double last = stored[static_cast<size_t>(u) * v - 1].x;
            (void)last;
        }
        u = 7;
        v = 4;
        std::unique_ptr<Point3d[]> resampled(reader.GetSail(s, u, v));
        if (resampled) {
            volatile double last = resampled[27].z;
            (void)last;
        }
    }
    return 0;
}
