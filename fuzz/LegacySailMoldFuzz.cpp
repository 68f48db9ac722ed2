// Any bytes as the archive of a legacy sail mold, read under a host name with "fib"
// (the embedded design as a current-generation file) or without (first byte's bit 0).
// Damage ends in the archive's error, a sail whose curves cannot answer in the
// invalid-argument error. A mold read whole answers its queries, and what it stores
// under a "fib" name reads back.
#include "FuzzSupport.h"
#include "geometry/Point3i.h"
#include "legacy/documents/CBrelSailMold.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/InvalidArgException.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const std::string& FuzzMoldFolder()
{
    // Never destroyed, so that the clean-up at exit can still read it.
    static const std::string& folder = *new std::string([] {
        std::string pattern = "/tmp/quorr-fuzz-mold-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            return std::string("/tmp");
        // Removed with everything written into it when the process ends.
        std::atexit([] { std::error_code ec; std::filesystem::remove_all(FuzzMoldFolder(), ec); });
        return pattern;
    }());
    return folder;
}

bool MoldRead(CBrelSailMold& mold, const BYTE* data, size_t size, const std::string& name)
{
    try {
        CMemFile mem(data, static_cast<UINT>(size));
        CArchive ar(&mem, CArchive::load);
        ar.SetFilePath(name.c_str());
        mold.Serialize(ar);
    } catch (const CArchiveException&) {
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzzsupport::InstallQuietSink();
    const bool fib = (data[0] & 1) != 0;
    const std::string name = FuzzMoldFolder() + (fib ? "/job.fib" : "/job.dat");
    try {
        CBrelSailMold mold;
        if (!MoldRead(mold, data + 1, size - 1, name))
            return 0;
        (void)mold.GetClew();
        (void)mold.GetLuffLength();
        (void)mold.GetTack();
        const std::vector<BYTE> stored = testsupport::StoreWith([&](CArchive& ar) {
            ar.SetFilePath(name.c_str());
            mold.Serialize(ar);
        });
        // Under another name the design is stored in the current layout but read in the
        // older one, so only a "fib" host's mold is held to read back.
        if (fib) {
            CBrelSailMold again;
            fuzzsupport::MustHold(MoldRead(again, stored.data(), stored.size(), name), "a stored mold reads back");
            fuzzsupport::MustHold(again.GetMainFlag() == mold.GetMainFlag(), "the main flag reads back");
        }
        Point3d p(1000, 0, 1000);
        (void)mold.ComputeOffset(p);
        (void)mold.GetGeoDistance(Point3i(0, 0, 0), Point3i(1000, 0, 1000));
    } catch (const CInvalidArgException&) {
    }
    return 0;
}
