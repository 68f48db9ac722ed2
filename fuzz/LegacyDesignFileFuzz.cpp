// Any bytes as a legacy design file read by the importer: a headsail or mainsail file
// of the older or current generation (the first byte's bits 0 and 1 choose the name
// the file is read under), then converted into a sail on a rig when its legacy sail
// computed whole. A damaged file ends in the archive's error, a sail whose curves
// cannot answer in the invalid-argument error; nothing else, and no crash.
#include "FuzzSupport.h"
#include "legacy/documents/CBrel6Doc.h"
#include "legacy/documents/CBrel6Import.h"
#include "legacy/model/CSail.h"
#include "platform/Exceptions.h"
#include "platform/InvalidArgException.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// One scratch folder per process: the design file and any rig file its reading saves.
const std::string& FuzzDesignFolder()
{
    // Never destroyed, so that the clean-up at exit can still read it.
    static const std::string& folder = *new std::string([] {
        std::string pattern = "/tmp/quorr-fuzz-design-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            return std::string("/tmp");
        // Removed with everything written into it when the process ends.
        std::atexit([] { std::error_code ec; std::filesystem::remove_all(FuzzDesignFolder(), ec); });
        return pattern;
    }());
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    fuzzsupport::InstallQuietSink();
    const bool main = (data[0] & 1) != 0;
    const bool older = (data[0] & 2) != 0;
    // ".gnd" or ".mnd" picks the document; the last three characters the generation.
    std::string name = main ? "/design.mnd" : "/design.gnd";
    if (older)
        name += main ? ".rmd" : ".rgd";
    const std::string path = FuzzDesignFolder() + name;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, f);
        std::fclose(f);
    } else {
        return 0;
    }
    std::remove((FuzzDesignFolder() + "/design.rig").c_str());
    try {
        CBrel6Import importer(path.c_str());
        fuzzsupport::MustHold(importer.GetDocument() != nullptr, "the name chooses a document");
        fuzzsupport::MustHold(importer.GetMainFlag() == (main ? 1 : 0), "the name chooses the kind");
        CSail* sail = importer.GetDocument()->GetSail();
        if (sail->IsIncomplete() == 0) {
            CRigData rig;
            // A design whose lengths are damage is refused rather than converted.
            std::unique_ptr<CBasicSail> design(importer.GetDesign(&rig));
            (void)design;
        }
    } catch (const CArchiveException&) {
    } catch (const CInvalidArgException&) {
    }
    return 0;
}
