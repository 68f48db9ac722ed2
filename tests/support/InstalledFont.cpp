#include "support/InstalledFont.h"

#include "platform/Dc.h"
#include "render/FontFaceFile.h"

#include <filesystem>

namespace testsupport {

std::string InstalledFontFile(const char* family)
{
    std::string path = FontFaceFile(family, FW_NORMAL, false);
    // fontconfig names a fallback file even when its cache is stale.
    if (!path.empty() && !std::filesystem::exists(path))
        path.clear();
    return path;
}

} // namespace testsupport
