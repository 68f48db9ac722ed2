/*
 * Picks named points out of the text of a STEP file, line by line, and turns their distances from
 * a reference point into a rig's dimensions. LoadFile fills the map that GetPoint searches, so it
 * has to run before InitRig, which looks its points up there. Coordinates stay in millimetres in
 * the map and become model units only as they are handed to the rig or the hull.
 */
#include "output/imports/CatiaInterface.h"

#include "geometry/ModelRounding.h"
#include "hull/CHullData.h"
#include "platform/Archive.h"
#include "platform/NumericLocale.h"
#include "rig/CForeTriangle.h"
#include "rig/CRigData.h"

#include <cmath>
#include <cstdlib>
#include <fstream>

IMPLEMENT_SERIAL(CatiaInterface, CObject, VERSIONABLE_SCHEMA | 2)

namespace {

// Millimetres to model units; aft and downward differences flip with -100.
constexpr double kUnitsPerMm = 100.0;
// Extra forestays attach this far up the main forestay.
constexpr double kExtraForestayHeight = 0.85;

// Fractions are dropped, not rounded: 12.348 mm makes 1234.8 and so 1234 units.
int Units(double mm, double sign = 1.0) { return modelunits::truncate(mm * kUnitsPerMm * sign); }

// A number after optional white space; false without one.
bool ReadNumber(const std::string& line, size_t& at, double& value)
{
    const char* begin = line.c_str() + at;
    char* end = nullptr;
    value = std::strtod(begin, &end);
    // strtod leaves end at begin when it finds no number; the cursor then stays where it was.
    if (end == begin)
        return false;
    at += static_cast<size_t>(end - begin);
    return true;
}

bool SkipPast(const std::string& line, size_t& at, char c)
{
    const size_t found = line.find(c, at);
    if (found == std::string::npos)
        return false;
    at = found + 1;
    return true;
}

} // namespace

bool CatiaInterface::isCatesianPoint(const std::string& line, CString& name, Point3d& p)
{
    if (line.find("CARTESIAN_POINT") == std::string::npos)
        return false;
    const size_t open = line.find('\'');
    if (open == std::string::npos)
        return false;
    const size_t close = line.find('\'', open + 1);
    if (close == std::string::npos)
        return false;
    // The search for the bracket starts behind the closing quote, so a bracket inside the name is
    // not taken for the start of the coordinates.
    size_t at = close + 1;
    double v[3] = {0.0, 0.0, 0.0};
    // strtod follows the numeric locale: with a decimal comma, "1.5,2.5,3.5" would read as 1, 2
    // and 3 without any failure.
    platform::CLocaleScope cLocale;
    if (!SkipPast(line, at, '('))
        return false;
    for (int i = 0; i < 3; ++i)
        if ((i > 0 && !SkipPast(line, at, ',')) || !ReadNumber(line, at, v[i]))
            return false;
    // The outputs are written only once all three numbers are read, so a failed line leaves them
    // untouched.
    name = CString(line.substr(open + 1, close - open - 1));
    p = Point3d(v[0], v[1], v[2]);
    return true;
}

bool CatiaInterface::LoadFile(CString fileName)
{
    std::ifstream in(fileName.str());
    std::string line;
    while (std::getline(in, line)) {
        CString name;
        Point3d p;
        if (isCatesianPoint(line, name, p))
            m_points[name.MakeUpper().str()] = p;
    }
    return false;
}

bool CatiaInterface::GetPoint(CString name, Point3d& p)
{
    // The key is folded to upper case as in LoadFile; otherwise "MastRefPoint" would never match
    // the stored "MASTREFPOINT".
    const auto found = m_points.find(name.MakeUpper().str());
    if (found == m_points.end())
        return false;
    p = found->second;
    return true;
}

void CatiaInterface::InitRig(CRigData* rig, CHullData* hull)
{
    if (rig == nullptr)
        return;
    const auto at = [this](const char* name) {
        Point3d p;
        GetPoint(name, p);
        return p;
    };
    const Point3d r = at("MastRefPoint");

    rig->SetMastBase(Units(at("MastBasePoint").z - r.z));
    rig->SetGeomDirty();
    const Point3d forestay = at("ForeStayPin");
    rig->SetForestayPin(Units(forestay.z - r.z));
    rig->SetGeomDirty();
    rig->SetForestayBase(Units(forestay.x - r.x, -1.0));
    rig->SetGeomDirty();
    const Point3d shroud = at("V1C");
    rig->SetShroudBaseHeight(Units(shroud.z - r.z));
    rig->SetGeomDirty();
    // The size alone counts, so the pin may lie on either side: 1200 mm and -1200 mm from the
    // reference both give 120000.
    rig->SetShroudBaseHalfWidth(modelunits::truncate(std::fabs((shroud.y - r.y) * kUnitsPerMm)));
    rig->SetGeomDirty();
    rig->SetShroudBaseOffset(Units(shroud.x - r.x, -1.0));
    rig->SetGeomDirty();

    Point3d p;
    // The diagonals are optional: without "D1C" their setters are not called.
    if (GetPoint("D1C", p)) {
        rig->SetDiagBaseHeight(Units(p.z - r.z));
        rig->SetGeomDirty();
        rig->SetDiagBaseHalfWidth(modelunits::truncate(std::fabs((p.y - r.y) * kUnitsPerMm)));
        rig->SetGeomDirty();
        rig->SetDiagBaseOffset(Units(p.x - r.x, -1.0));
        rig->SetGeomDirty();
    }
    Point3d backstay;
    const bool hasBackstay = GetPoint("BackStayPin", backstay);
    if (hasBackstay)
        // Aft positive in whole units, as the runner's chain distance.
        rig->SetBackstayOffset(Point2d(Units(backstay.x - r.x), (backstay.z - r.z) * kUnitsPerMm));
    if (GetPoint("Runner", p)) {
        // The height comes from the rig's main forestay, not from an imported point, so it must be
        // set before this call.
        rig->SetRunnerAttachHeight(rig->GetForestayHeight(0));
        rig->SetGeomDirty();
        rig->SetRunnerChainDist(Units(p.x - r.x));
        rig->SetGeomDirty();
        rig->SetRunnerChainHeight(Units(p.z - r.z));
        rig->SetGeomDirty();
        rig->SetRunnerChainOffset(Units(p.y - r.y, -1.0));
        rig->SetGeomDirty();
    }
    // Each name is tried by itself, so "ForeStayPin3" alone still adds one forestay.
    for (const char* name : {"ForeStayPin1", "ForeStayPin2", "ForeStayPin3"}) {
        if (!GetPoint(name, p))
            continue;
        CForeTriangle* extra = rig->AddForestay();
        extra->SetForestayPin(Units(p.z - r.z));
        extra->SetForestayBase(Units(p.x - r.x, -1.0));
        // A main height of 1000001 gives 850000.85, cut to 850000.
        extra->SetForestayHeight(modelunits::truncate(rig->GetForestayHeight(0) * kExtraForestayHeight));
    }

    Point3d forestayPin;
    if (hull == nullptr || !hull->IsNativeFormat() || !hasBackstay || !GetPoint("ForeStayPin", forestayPin))
        return;
    const int sternX = hull->GetStern().point.x;
    if (sternX == 0)
        return;
    // The factor is the span between the pins over the stern's x: pins 10000 mm apart make 1000000
    // units, and a stern at 800000 gives 1.25.
    hull->GetBoat().ScaleData(std::fabs(forestayPin.x - backstay.x) * kUnitsPerMm / sternX);
}

void CatiaInterface::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CatiaInterface));
    if (ar.IsLoading())
        ar.GetObjectSchema();
}
