// Writes the reference boat's viewer project for the demonstration:
// sailglance_demo_project <path.KLD>
#include "viewer/demo/ReferenceProject.h"

#include "platform/MessageSink.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace {
const char* const kUsage = "usage: sailglance_demo_project PROJECT.KLD\n"
                           "  writes the reference boat (hull, rig, cross-cut main and genoa) as a viewer project\n";

int CommandLineFault(const std::string& what)
{
    std::fprintf(stderr, "sailglance_demo_project: %s\n%s", what.c_str(), kUsage);
    return 2;
}

// Keeps the text of the box a failed save shows, so that the program says it once,
// in its own words, instead of the box and its own line both.
class KeptMessage : public platform::MessageSink {
public:
    int Show(const platform::MessageBoxRequest& request) override
    {
        text = request.text.GetString();
        return platform::DefaultButton(request.type);
    }
    std::string text;
};

// Why the project cannot go where it is asked to; empty when its folder is there.
std::string FolderFault(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (folder.empty())
        return {};
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(folder, error);
    if (!std::filesystem::exists(status))
        return "the folder " + folder.string() + " does not exist";
    if (!std::filesystem::is_directory(status))
        return folder.string() + " is not a folder";
    return {};
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-')
            return CommandLineFault(std::string("unknown option ") + argv[i]);
    if (argc < 2)
        return CommandLineFault("a project file name is needed");
    if (argc > 2)
        return CommandLineFault("one project file, " + std::to_string(argc - 1) + " given");
    const std::string path = argv[1];
    std::string fault = FolderFault(path);
    if (fault.empty()) {
        auto kept = std::make_shared<KeptMessage>();
        platform::SetMessageSink(kept);
        const bool written = referenceproject::WriteReferenceProject(path, true);
        platform::SetMessageSink(nullptr);
        if (!written)
            fault = kept->text.empty() ? "it could not be written" : kept->text;
    }
    if (!fault.empty()) {
        std::fprintf(stderr, "sailglance_demo_project: cannot write %s: %s\n", path.c_str(), fault.c_str());
        return 1;
    }
    std::printf("viewer project: hull, rig, cross-cut main and genoa in %s\n", path.c_str());
    return 0;
}
