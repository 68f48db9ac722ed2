// Opening a legacy design file by its name, and sampling its sail into a grid.
#include "legacy/documents/LegacyDesignFile.h"

#include "legacy/curves/LegacyUnits.h"
#include "legacy/documents/CBrel6Doc.h"
#include "legacy/model/CSail.h"
#include "platform/Archive.h"
#include "platform/File.h"

namespace legacydesign {

using legacyunits::kModelUnitsPerInch;

// The headsail test comes first, so "old.gnd.mnd" gives a headsail document. Only all-lower and
// all-upper spellings count: ".Gnd" matches nothing.
std::unique_ptr<CBrel6Doc> NewDocumentFor(const CString& path, int& mainFlag)
{
    if (path.Find(".gnd") > 0 || path.Find(".GND") > 0) {
        mainFlag = 0;
        return std::make_unique<CGenoaDoc>();
    }
    if (path.Find(".mnd") > 0 || path.Find(".MND") > 0) {
        mainFlag = 1;
        return std::make_unique<CMainDoc>();
    }
    return nullptr;
}

std::unique_ptr<CBrel6Doc> LoadDesignFile(const CString& path, int& mainFlag)
{
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load, 4096);
    ar.SetFilePath(path);
    // Works on a copy, so that a read that throws leaves the caller's flag as it was.
    int flag = mainFlag;
    std::unique_ptr<CBrel6Doc> doc = NewDocumentFor(path, flag);
    if (doc) {
        doc->SetDocumentPath(path);
        doc->Serialize(ar);
        mainFlag = flag;
    }
    ar.Close();
    file.Close();
    return doc;
}

void InitialiseSail(CBrel6Doc* doc)
{
    if (doc != nullptr && doc->GetSail() != nullptr)
        doc->GetSail()->Initialise();
}

Point3d ToAP(const point3d& p)
{
    return Point3d(p.x * kModelUnitsPerInch, p.y * kModelUnitsPerInch, p.z * kModelUnitsPerInch);
}

point3d ToBrel(const Point3d& p)
{
    return {p.x / kModelUnitsPerInch, p.y / kModelUnitsPerInch, p.z / kModelUnitsPerInch};
}

std::vector<Point3d> BuildMeshGrid(CBrel6Doc* doc, int rows, int columns, double lift)
{
    auto* sail = doc != nullptr ? dynamic_cast<CHMSail*>(doc->GetSail()) : nullptr;
    // A stored grid size beyond any drawing's need is refused rather than allocated.
    constexpr long long kMostPoints = 1000000;
    // At least two rows and columns keep the divisors rows - 1 and columns - 1 above zero. The
    // product is taken in long long because two large stored ints could overflow before the
    // comparison.
    if (sail == nullptr || rows < 2 || columns < 2 || static_cast<long long>(rows) * columns > kMostPoints)
        return {};
    sail->Initialise();
    if (sail->luff.GetKnots().GetSize() == 0 || sail->leech.GetKnots().GetSize() == 0 ||
        sail->foot.GetKnots().GetSize() == 0)
        return {};
    std::vector<Point3d> grid(static_cast<size_t>(rows) * columns);
    for (int i = 1; i < rows; ++i) {
        const double c = static_cast<double>(i) / (rows - 1);
        // With 20 rows, a clew at 10 and a head at 48, row 1 has c = 1/19 and t = 12. Row 0 is
        // left to the foot below.
        const double t = sail->clewHeight + (sail->head.z - sail->clewHeight) * c;
        const point3d p = sail->leech.PointAtHeight(t);
        // The luff height comes from HeightAt, not from t, so the two ends of a row may lie at
        // different heights.
        const point3d q = sail->luff.PointAtHeight(sail->HeightAt(c));
        for (int j = 0; j < columns; ++j) {
            point3d s;
            // A straight line from leech (j = 0) to luff (j = columns - 1) gives x and z;
            // ComputeOffset then supplies the depth.
            s.x = p.x + j * (q.x - p.x) / (columns - 1);
            s.z = p.z + j * (q.z - p.z) / (columns - 1);
            sail->ComputeOffset(s, 0);
            grid[static_cast<size_t>(j) + static_cast<size_t>(i) * columns] = ToAP(s);
        }
        // Puts the luff curve's own point over the computed one, so the last column lies exactly
        // on the edge.
        grid[static_cast<size_t>(columns - 1) + static_cast<size_t>(i) * columns] = ToAP(q);
    }
    CArray<point3d> footPoints;
    sail->foot.GetSpline().Resample(footPoints, columns);
    // The second bound guards against a resample that returns fewer points than columns.
    for (int j = 0; j < columns && j < footPoints.GetSize(); ++j)
        grid[static_cast<size_t>(j)] = ToAP(footPoints[j]);
    // Added after the conversion, so lift is in model units.
    for (Point3d& g : grid)
        g.z += lift;
    return grid;
}

} // namespace legacydesign
