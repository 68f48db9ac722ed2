// Measures of the sail that reports, the analysis library and the patches ask for:
// the corner angles between the straight chords, the box of the corners, the foot at
// a fore-and-aft position, the luff factors, the genoa area limit, the luff below the
// tack, the mast that carries the sail, the spinnaker pole angle, and the design and
// predicted sections as comma-separated text.
#include "sail/CBasicSail.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/GeomUtil.h"
#include "geometry/CosineAngle.h"
#include "geometry/ModelRounding.h"
#include "platform/CString.h"
#include "platform/TextFile.h"
#include "rig/CRigData.h"
#include "sail/ReportText.h"
#include "sail/detail/SailSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <sstream>

namespace {

// The genoa area limit is this fraction of the forestay triangle's height x base.
constexpr double kGenoaAreaFactor = 0.765;
// The mast bend curve is sampled at this parameter step for its largest offset.
constexpr double kBendSampleStep = 0.05;
// The degree sign of the section reports: the Windows-1252 byte the report has always
// carried, written as it is whatever the locale.
constexpr char kDegreeChar = static_cast<char>(248);

// The angle between two chords, radians.
double ChordAngle(const Point3i& a, const Point3i& b) { return modelunits::angleOfCosine(a.scalar_prod_angle(b)); }

void Widen(Point3i& lo, Point3i& hi, const Point3i& p)
{
    lo = Point3i(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
    hi = Point3i(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
}

} // namespace

void CBasicSail::GetCornerChordAngles(double& tack, double& clew, double& head, double& throat)
{
    const Point3i O = GetOrigin(MAST_MAX_BEND);
    const Point3i C = GetClew();
    const Point3i H = GetHead(true, MAST_MAX_BEND);
    const Point3i A = GetHeadAft();
    clew = ChordAngle(A - C, O - C);
    tack = ChordAngle(H - O, C - O);
    head = ChordAngle(C - A, O - H);
    throat = 0.0;
    if (m_sailType == GaffLow) {
        throat = ChordAngle(A - H, O - H);
        head = ChordAngle(H - A, C - A);
    } else if (m_sailType == Gaff || m_sailType == Dhow) {
        const Point3i T = GetThroat();
        throat = ChordAngle(H - T, O - T);
        head = ChordAngle(T - H, C - A);
        tack = ChordAngle(T - O, C - O);
    }
}

void CBasicSail::GetBoundingBox(Point3i& lo, Point3i& hi)
{
    // The caller's box is widened, not replaced: a box that starts at (0, 0, 0) keeps
    // the origin in it.
    Widen(lo, hi, GetHead(false, MAST_MAX_BEND));
    Widen(lo, hi, GetHeadAft());
    Widen(lo, hi, GetOrigin(MAST_MAX_BEND));
    Widen(lo, hi, GetClew());
    Widen(lo, hi, GetThroat());
}

Point3i CBasicSail::GetFootAtX(int x)
{
    // The foot is read off the built surface, as every reader of it does.
    if (m_geomDirty)
        rebuild_surface();
    int n = 0;
    std::unique_ptr<Point3i[]> foot(GetFootPoints(n));
    if (!foot || n < 2)
        return Point3i(0, 0, 0);
    const double L = (foot[n - 1] - foot[0]).norm();
    const int zm = foot[n / 2].z;
    const Point3i low(x, 0, modelunits::truncate(zm - L));
    const Point3i high(x, 0, modelunits::truncate(zm + L));
    for (int i = 1; i < n; ++i) {
        Point3i hit;
        if (GeomUtil::LineLineIntersectXZ(low, high, foot[i - 1], foot[i], hit))
            return hit;
    }
    return Point3i(0, 0, 0);
}

double CBasicSail::computeF1()
{
    double offset = 0.0;
    if (m_rig != nullptr) {
        // GetCurve rebuilds a dirty curve first.
        CEditableCurve* bend = m_rig->GetMastBendDataXZ();
        BezierChain* chain = bend != nullptr ? bend->GetCurve() : nullptr;
        int nCurves = 0;
        int perCurve = 0;
        std::unique_ptr<Point3i[]> pts(chain != nullptr ? chain->Evaluate(&nCurves, &perCurve, kBendSampleStep)
                                                         : nullptr);
        for (int i = 0; pts && i < nCurves * perCurve; ++i)
            offset = std::max(offset, std::fabs(static_cast<double>(pts[i].x)));
    }
    const int luff = GetLuffLength();
    return luff != 0 ? offset / luff : 0.0;
}

double CBasicSail::computeF2()
{
    int n = 0;
    // The fanned luff belongs to the measurement and is not deleted here.
    const Point2d* fanned = m_measure.ComputeFannedLuff(n);
    double offset = 0.0;
    for (int i = 0; fanned != nullptr && i < n; ++i)
        offset = std::max(offset, std::fabs(fanned[i].y));
    const int luff = GetLuffLength();
    return luff != 0 ? offset / luff : 0.0;
}

bool CBasicSail::GetGenoaSailAreaLimit(double& area)
{
    if (m_rig == nullptr) {
        area = 0.0;
        return false;
    }
    area = m_rig->GetForestayHeight(0) * kGenoaAreaFactor * m_rig->GetForestayBase(0);
    return true;
}

double CBasicSail::GetForestayToTack()
{
    const Point3i d = GetHead(true, MAST_MAX_BEND) - GetOrigin(MAST_MAX_BEND);
    // A luff with no height spans no tack height.
    if (d.z == 0)
        return 0.0;
    return d.norm() * (GetTackHeight() / d.z);
}

int CBasicSail::GetMastIndex()
{
    switch (m_sailType) {
    case Genoa:
        if (!m_isFisherman) {
            if (m_rig == nullptr)
                return 0;
            int mast = 0;
            int stay = 0;
            m_rig->GetMountLocation(m_rigMount, mast, stay);
            return mast;
        }
        return m_rigMount;
    case Main:
    case Gaff:
    case GaffLow:
    case GaffTopsail:
        return m_rigMount;
    default:
        return 0;
    }
}

void CBasicSail::SetSpinPoleAngle(double angle)
{
    m_spinPoleAngle = angle;
    if ((m_sailType == Spinnaker || m_sailType == Asym) && m_rig != nullptr)
        m_rig->SetGeomDirty();
}

void CBasicSail::WriteSectionTable(std::ostream& out, bool predicted)
{
    const GlobalSettings& settings = sailsettings::Settings();
    out << "Position, Camber, Draft, Twist, Entry Angle, Exit Angle, Roach \n";
    for (CSailSection* section : m_sections) {
        const double camber = predicted ? section->GetPredictedCamber() : section->GetCamber();
        const double draft = predicted ? section->GetPredictedDraft() : section->GetDraft();
        const double entry = predicted ? section->GetPredictedEntryAngle() : section->GetEntryA();
        const double exit = predicted ? section->GetPredictedExitAngle() : section->GetExitA();
        CString line;
        line.Format("%.2f%%, %.3f%%, %.3f%%, %.3f%c, %.3f%c, %.3f%c, %.3f%s \n", section->GetPosition() * 100.0,
                    camber, draft, section->GetTwist(), kDegreeChar, entry, kDegreeChar, exit, kDegreeChar,
                    settings.ToUiUnits(static_cast<double>(section->GetRoach())),
                    static_cast<const char*>(settings.GetUiUnitStr()));
        out << reporttext::ReportFileText(line);
    }
}

void CBasicSail::WriteSectionDataCSV(std::ostream& out) { WriteSectionTable(out, false); }

void CBasicSail::WritePredictedSectionDataCSV(std::ostream& out) { WriteSectionTable(out, true); }

bool CBasicSail::WriteSectionDataCSV(const char* path)
{
    std::ostringstream text;
    WriteSectionTable(text, false);
    return platform::WriteTextFile(path, text.str());
}

bool CBasicSail::WritePredictedSectionDataCSV(const char* path)
{
    std::ostringstream text;
    WriteSectionTable(text, true);
    return platform::WriteTextFile(path, text.str());
}
