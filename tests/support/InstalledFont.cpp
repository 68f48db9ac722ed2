#include "support/InstalledFont.h"

#include <filesystem>

#ifdef QUORR_TEST_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace testsupport {

std::string InstalledFontFile(const char* family)
{
    std::string path;
#ifdef QUORR_TEST_FONTCONFIG
    if (!FcInit())
        return path;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
    if (pattern == nullptr)
        return path;
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* file = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
        path = reinterpret_cast<const char*>(file);
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
#else
    (void)family;
#endif
    // fontconfig names a fallback file even when its cache is stale.
    if (!path.empty() && !std::filesystem::exists(path))
        path.clear();
    return path;
}

} // namespace testsupport
