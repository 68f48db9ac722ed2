// Any bytes as a legacy VTK file for the CFD result reader: what it loads must hold
// together (every cell's points, one pressure per cell), answer every query, and come
// back whole through its own archive.
#include "exchange/VTKData.h"
#include "platform/Archive.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

namespace {

void vtkMustHold(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    VTKData result;
    std::istringstream file(std::string(reinterpret_cast<const char*>(data), size));
    if (!result.ReadFromFile(file))
        return 0;
    vtkMustHold(result.IsLoaded());
    for (const Point3i& c : result.GetCells())
        for (int i : {c.x, c.y, c.z})
            vtkMustHold(i >= 0 && static_cast<size_t>(i) < result.GetPoints().size());
    if (result.GetType() == VTKData::UnstructuredGrid)
        vtkMustHold(result.GetPressures().empty() || result.GetPressures().size() == result.GetCells().size());
    result.GetTack();
    result.GetClew();
    result.GetHeadFwd();
    result.GetHeadAft();
    result.GetHeel();
    result.GetSheet();
    result.GetTotalForce();
    std::unique_ptr<Point3d[]> forces(result.GetForceVectors());

    const std::vector<BYTE> stored = testsupport::Store(result);
    VTKData back;
    testsupport::Load(back, stored);
    vtkMustHold(back.GetCells() == result.GetCells() && back.GetPressures().size() == result.GetPressures().size());
    vtkMustHold(testsupport::Store(back) == stored);

    result.AlignMesh(Point3d());
    result.RemoveRotations();
    return 0;
}
