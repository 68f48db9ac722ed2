// Any bytes as one of the photo tool's stored forms, chosen by the first byte: the
// camera text file, or the record of the flying shape, of a sail's photograph set, of
// one photograph or of a traced luff. A damaged record may only raise
// CArchiveException, a damaged camera file change nothing; a record read whole must
// write a record that reads back and writes the same bytes again.
#include "FuzzSupport.h"
#include "sail/CFlyingRireVavuru.h"
#include "sail/details/SailSurfaceImageCurves.h"
#include "sail/details/SailSurfaceImageData.h"
#include "sail/details/SailSurfaceImageLuffCurve.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

void mustHold(bool condition)
{
    if (!condition)
        __builtin_trap();
}

template <class T>
void roundTrip(const BYTE* data, size_t size)
{
    T object;
    if (!fuzzsupport::ReadStored(object, data, size))
        return;
    const std::vector<BYTE> first = testsupport::Store(object);
    T again;
    mustHold(fuzzsupport::ReadStored(again, first.data(), first.size()));
    mustHold(testsupport::Store(again) == first);
}

void readCameraFile(const BYTE* data, size_t size)
{
    char path[] = "/tmp/quorr-camera-fuzz-XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0)
        return;
    const bool written = ::write(fd, data, size) == static_cast<ssize_t>(size);
    ::close(fd);
    if (written) {
        CFlyingRireVavuru flying;
        flying.ReadCameraData(CString(path));
    }
    std::remove(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const BYTE* body = data + 1;
    const size_t length = size - 1;
    switch (data[0] % 5) {
    case 0: readCameraFile(body, length); break;
    case 1: {
        // A flying sail read with the shape is stored only once its base (and so its
        // rig) is named again: the round trip stops at the read.
        CFlyingRireVavuru flying;
        if (fuzzsupport::ReadStored(flying, body, length) && !flying.GetFlyingSail())
            roundTrip<CFlyingRireVavuru>(body, length);
        break;
    }
    case 2: roundTrip<SailSurfaceImageData>(body, length); break;
    case 3: roundTrip<SailSurfaceImageCurves>(body, length); break;
    default: roundTrip<SailSurfaceImageLuffCurve>(body, length); break;
    }
    return 0;
}
