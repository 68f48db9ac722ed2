// Writes the reference boat's viewer project for the demonstration:
// sailglance_demo_project <path.KLD>
#include "viewer/demo/ReferenceProject.h"

#include <cstdio>
#include <cstring>

namespace {
const char* const kUsage = "usage: sailglance_demo_project PROJECT.KLD\n"
                           "  writes the reference boat (hull, rig, cross-cut main and genoa) as a viewer project\n";
}

int main(int argc, char** argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        if (argc == 2)
            std::fprintf(stderr, "sailglance_demo_project: unknown option %s\n", argv[1]);
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!referenceproject::WriteReferenceProject(argv[1], true)) {
        std::fprintf(stderr, "%s could not be written\n", argv[1]);
        return 1;
    }
    std::printf("viewer project: hull, rig, cross-cut main and genoa in %s\n", argv[1]);
    return 0;
}
