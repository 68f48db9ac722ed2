// Writes the reference boat's viewer project for the demonstration:
// sailglance_demo_project <path.KLD>
#include "viewer/demo/ReferenceProject.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <project.KLD>\n", argv[0]);
        return 2;
    }
    if (!referenceproject::WriteReferenceProject(argv[1], true)) {
        std::fprintf(stderr, "%s could not be written\n", argv[1]);
        return 1;
    }
    std::printf("viewer project: hull, rig, cross-cut main and genoa in %s\n", argv[1]);
    return 0;
}
