// A program that loads a neighbouring library with classes named as ours (VTKData,
// CVersionRecord) before our own, then reads, stores and loads a CFD result record:
// every call our library makes inside itself must reach our own definitions.
#include "document/CCFDResultRecord.h"
#include "platform/Archive.h"
#include "platform/File.h"

#include <cstdio>
#include <sstream>

int main()
{
    std::istringstream vtk("# vtk DataFile Version 2.0\n"
                           "two quads\n"
                           "ASCII\n"
                           "DATASET UNSTRUCTURED_GRID\n"
                           "POINTS 8 float\n"
                           "0 0 0 1 0 0 1 0 1 0 0 1 2 0 0 2 0 1 3 0 0 3 0 1\n"
                           "CELLS 2 10\n"
                           "4 0 1 2 3\n"
                           "4 4 6 7 5\n"
                           "CELL_TYPES 0\n"
                           "CELL_DATA 4\n"
                           "FIELD f 1\n"
                           "p 1 4 double\n"
                           "1.25 -0.25 4.125 8.0625\n");
    CCFDResultRecord read("Run 1", 3, 1);
    read.ReadFromFile(vtk);
    if (read.GetData() == nullptr) {
        std::fprintf(stderr, "the result was not read\n");
        return 1;
    }
    CMemFile stored;
    {
        CArchive ar(&stored, CArchive::store);
        read.Serialize(ar);
        ar.Close();
    }
    stored.SeekToBegin();
    CCFDResultRecord loaded;
    {
        CArchive ar(&stored, CArchive::load);
        loaded.Serialize(ar);
    }
    if (loaded.GetData() == nullptr || loaded.GetName() != read.GetName()) {
        std::fprintf(stderr, "the stored result did not load back\n");
        return 1;
    }
    std::printf("every call stayed inside our libraries\n");
    return 0;
}
