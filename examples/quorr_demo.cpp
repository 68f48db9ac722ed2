// The suite's demonstration job: drives the libraries on a bundled example and
// prints what it did. It grows with the libraries.
#include "platform/Archive.h"
#include "platform/File.h"

#include <cstdio>

int main(int argc, char** argv)
{
    const char* dataDir = argc > 1 ? argv[1] : "examples/data";
    std::printf("Quorr demo (example data in %s)\n", dataDir);

    // A round trip through the object archive in memory: the form every design is stored in.
    CMemFile mem;
    {
        CArchive ar(&mem, CArchive::store);
        ar << CString("Mainsail") << 1250000 << 0.125;
        ar.Close();
    }
    std::printf("Stored a sail name, a luff length and a twist: %llu bytes\n",
                static_cast<unsigned long long>(mem.GetLength()));
    mem.SeekToBegin();
    CArchive in(&mem, CArchive::load);
    CString name;
    int luff = 0;
    double twist = 0;
    in >> name >> luff >> twist;
    std::printf("Read back: %s, luff %d model units (%.3f m), twist %.3f\n", name.GetString(), luff, luff / 100000.0,
                twist);
    return 0;
}
