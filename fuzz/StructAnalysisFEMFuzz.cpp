// Any bytes as a membrane finite-element analysis's archive of any schema, its mesh,
// materials, scrim, group loads and luff-sag model read through it. Damage may only
// raise CArchiveException; what was read, whole or not, must answer the result queries
// without reading outside an array, and an analysis read whole must store bytes that
// read back and store the same again, and report its flying shape on the reference rig.
#include "FuzzSupport.h"
#include "ReferenceDesigns.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "document/StructuralResults.h"
#include "exchange/BasicSpreadSheet.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using fuzzsupport::MustHold;

void query(StructAnalysisFEM& analysis)
{
    int n = 0;
    (void)analysis.GetMaxDisplacement();
    (void)analysis.GetMaxStress();
    (void)analysis.GetMaxDisplacementPreviousIteration();
    std::unique_ptr<double[]>(analysis.GetDisplacementTotal(n));
    std::unique_ptr<double[]>(analysis.GetVonMises(n));
    std::unique_ptr<double[]>(analysis.GetPrinStrain2(n));
    std::unique_ptr<Point2d[]>(analysis.GetWrinkleData(n));
    std::unique_ptr<bool[]>(analysis.GetWrinkles(n));
    std::unique_ptr<Point3d[]>(analysis.GetStressTotalPincipleVectors(n));
    double min = 0.0;
    double max = 0.0;
    analysis.GetMinMaxDispX(min, max);
    analysis.GetMinMaxFiberStrain(min, max, true);
    bool valid = false;
    (void)analysis.GetTackTensionAngle(valid);
    (void)analysis.GetHeadTensionAngle(valid);
    (void)analysis.GetClewTensionAngleTopsail(valid);
    (void)analysis.GetTackTensionTopsail();
    (void)analysis.GetLuffConstraint();
    (void)analysis.GetFootConstraint();
    (void)analysis.GetBoomAngleVert();
    (void)analysis.GetBoomAngleHorz();
    (void)analysis.GetHalyardLoad();
    (void)analysis.ComputeHalyardLoad();
    Point3d grid[4] = {{0.1, 0, 0.1}, {1, 0, 0.1}, {0.1, 0, 1}, {1, 0, 1}};
    std::unique_ptr<Point3d[]>(analysis.GetDisplacedNodes(grid, 2, 2, true, 0.0, 0.0));
    std::unique_ptr<StructuralResults>(analysis.GetResults());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::InstallQuietSink();
    StructAnalysisFEM analysis;
    const bool whole = fuzzsupport::ReadStored(analysis, data, size);
    query(analysis);
    if (!whole)
        return 0;
    StructAnalysisFEM copy(analysis);
    query(copy);
    // Made once: the shape only reads the rig.
    static const referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    BasicSpreadSheet sheet;
    copy.WriteFlyingShapeCSV(sheet, boat.rig.get(), 1);
    const std::vector<BYTE> first = testsupport::Store(analysis);
    StructAnalysisFEM again;
    MustHold(fuzzsupport::ReadStored(again, first.data(), first.size()), "stored bytes do not read back");
    MustHold(testsupport::Store(again) == first, "stored again, other bytes");
    return 0;
}
