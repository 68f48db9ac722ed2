// A neighbouring library that happens to name two of its classes as we name ours (as
// gmsh has a VTKData of its own). Loaded before ours, its definitions come first in the
// process's symbol lookup: a call inside our libraries that bound to one of these
// would land here, and here it stops the program.
#include <cstdio>
#include <cstdlib>
#include <istream>

class CArchive;

namespace {
[[noreturn]] void CalledAcross(const char* what)
{
    std::fprintf(stderr, "a call inside our libraries reached the neighbour's %s\n", what);
    std::abort();
}
} // namespace

class VTKData {
public:
    VTKData();
    ~VTKData();
    bool ReadFromFile(std::istream& file);
    void Serialize(CArchive& ar);

private:
    double m_other[2] = {0.0, 0.0};
};

VTKData::VTKData() { CalledAcross("VTKData::VTKData"); }
VTKData::~VTKData() { CalledAcross("VTKData::~VTKData"); }
bool VTKData::ReadFromFile(std::istream&) { CalledAcross("VTKData::ReadFromFile"); }
void VTKData::Serialize(CArchive&) { CalledAcross("VTKData::Serialize"); }

class CVersionRecord {
public:
    void Serialize(CArchive& ar);
};

void CVersionRecord::Serialize(CArchive&) { CalledAcross("CVersionRecord::Serialize"); }
