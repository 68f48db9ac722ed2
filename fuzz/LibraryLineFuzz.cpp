// Any bytes as one library line for every entry kind, and as a file for every library
// file reader. An entry made from a line must write a line that reads back to the same
// entry (see Return for the kinds that round what they write); a library read from a file must write a file that reads back with as many
// entries. Nothing may crash, throw or hang.
#include "render/library/SceneLighting.h"
#include "sail/measure/CUserMeasurementLib.h"
#include "settings/CatalogueEntry.h"
#include "settings/LibraryEntries.h"
#include "settings/LibraryTemplate.h"
#include "settings/MaterialLib.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <typeinfo>
#include <unistd.h>

namespace {

// Says which entry kind and which text broke the rule before stopping.
template <class T>
void mustHold(bool condition, const char* rule, const CString& text)
{
    if (condition)
        return;
    std::fprintf(stderr, "%s: %s\n[%s]\n", typeid(T).name(), rule, text.GetString());
    __builtin_trap();
}

// How closely a written line must come back. Most kinds write what they read, so the
// line read back writes the same line again. A ply (and a laminate of plies) writes its
// volume fraction to five decimals and works its mixed moduli out from the fraction
// read, so its line settles after one more reading. A view scales its orientation to
// unit length, in single precision, as it reads it: it is held to reading back only.
enum class Return { same, settles, readsBack };

template <class T, Return rule = Return::same>
void lineRoundTrip(const CString& line)
{
    T entry;
    if (!entry.FromStr(line))
        return;
    CString written;
    entry.ToStr(written);
    for (int round = 0; round < (rule == Return::settles ? 2 : 1); ++round) {
        T back;
        mustHold<T>(back.FromStr(written), "the written line is refused", written);
        if (rule == Return::readsBack)
            return;
        CString again;
        back.ToStr(again);
        if (rule == Return::settles && round == 0) {
            written = again;
            continue;
        }
        mustHold<T>(again == written, "the line read back is written differently", written + "\n" + again);
    }
}

// Two scratch files of this process: the input, and what a library wrote from it. In
// memory where the host has a memory file system: a library writes through fsync.
struct ScratchFiles {
    ScratchFiles()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::error_code ec;
        const std::string folder = std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm"
                                   : tmp && *tmp                                 ? tmp
                                                                                 : "/tmp";
        input = folder + "/quorr-libfuzz-" + std::to_string(::getpid()) + ".txt";
        output = folder + "/quorr-libfuzz-" + std::to_string(::getpid()) + "-out.txt";
    }
    ~ScratchFiles()
    {
        std::remove(input.c_str());
        std::remove(output.c_str());
    }
    std::string input;
    std::string output;
};

template <class Library>
void fileRoundTrip(const ScratchFiles& files)
{
    Library lib;
    mustHold<Library>(lib.AppendFromTextFile(files.input.c_str(), true), "the input is not read", "");
    if (lib.empty())
        return;
    std::remove(files.output.c_str());
    mustHold<Library>(lib.WriteToTextFile(files.output.c_str(), true), "the library is not written", "");
    Library back;
    mustHold<Library>(back.AppendFromTextFile(files.output.c_str(), true), "the written file is not read", "");
    mustHold<Library>(back.GetCount() == lib.GetCount(), "the written file reads back with another count",
                      CString(std::to_string(lib.GetCount()) + " " + std::to_string(back.GetCount())));
}

template <class... T>
struct Kinds {
    static void lines(const CString& line) { (lineRoundTrip<T>(line), ...); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const CString line(bytes);
    lineRoundTrip<CViewLocation, Return::readsBack>(line);
    lineRoundTrip<CompositeBaseMaterial, Return::settles>(line);
    lineRoundTrip<CompositeMaterial, Return::settles>(line);
    Kinds<CFiberMachine, FiberMaterial, CFiberHeadConfig, CSavedCurve, GLMaterial, CUDTapeMachine, Material3DData,
          BeamMaterial, CFiberScrim, MastPanelSectionInfo, CFiberDensityMeasureDefined, CUserMeasurement>::lines(line);

    static const ScratchFiles files;
    {
        std::FILE* fp = std::fopen(files.input.c_str(), "wb");
        if (!fp)
            return 0;
        std::fwrite(bytes.data(), 1, bytes.size(), fp);
        std::fclose(fp);
    }
    fileRoundTrip<LibraryTemplate<CFiberMachine>>(files);
    fileRoundTrip<LibraryTemplate<FiberMaterial>>(files);
    fileRoundTrip<LibraryTemplate<CFiberHeadConfig>>(files);
    fileRoundTrip<LibraryTemplate<CSavedCurve>>(files);
    fileRoundTrip<LibraryTemplate<CViewLocation>>(files);
    fileRoundTrip<LibraryTemplate<GLMaterial>>(files);
    fileRoundTrip<LibraryTemplate<CUDTapeMachine>>(files);
    fileRoundTrip<LibraryTemplate<Material3DData>>(files);
    fileRoundTrip<LibraryTemplateStr<BeamMaterial>>(files);
    fileRoundTrip<LibraryTemplateStr<CompositeMaterial>>(files);
    fileRoundTrip<LibraryTemplateStr<CompositeBaseMaterial>>(files);
    fileRoundTrip<LibraryTemplateStr<CFiberScrim>>(files);
    fileRoundTrip<LibraryTemplateStr<MastPanelSectionInfo>>(files);
    fileRoundTrip<LibraryMap<CFiberDensityMeasureDefined>>(files);

    MaterialLib materials;
    materials.AppendFromTextFile(files.input.c_str(), true);
    CUserMeasurementLib measurements;
    measurements.Load(files.input.c_str());
    CDesignCatalogueFolderData folders;
    folders.Load(files.input.c_str());
    SceneLighting lighting;
    lighting.Load(files.input.c_str());
    return 0;
}
