// The legacy sail's construction, its share of the design file and its initial
// computation.
#include "legacy/model/CSail.h"

#include "legacy/model/CPanels.h"
#include "legacy/model/LegacyReading.h"
#include "legacy/model/CShape.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"

#include <cmath>

// Sets up the mainsail and genoa objects, reads and writes their part of the design file and
// starts their computation. SerializeSail handles the main record, with each concrete sail
// supplying its own type, and SerializeExtra handles the trailing record of derived values, which
// reading skips over. Initialise then computes the mast, the rake and the sail, and the seams if
// the luff allows. The file kind must be known before any of this, since it selects the record
// format and whether Initialise runs.
IMPLEMENT_SERIAL(CSail, CObject, 1)
IMPLEMENT_SERIAL(CHMSail, CSail, 1)
IMPLEMENT_SERIAL(CMainSail, CHMSail, 1)
IMPLEMENT_SERIAL(CGenoaSail, CHMSail, 1)

namespace {

constexpr int kGenoa = 0;
constexpr int kMain = 1;
// The trailing record exists from this zone format version on.
constexpr int kTrailingRecordVersion = 11;
// The doubles a trailing record holds after the three corner angles.
constexpr int kGenoaTrailingValues = 6;
// One bend value, then a pair for each of the four sample fractions: 1 + 4 * 2 = 9.
constexpr int kMainTrailingValues = 9;
// A mainsail record that ends after the base record keeps these.
constexpr double kDefaultFootRoundDepth = 0.1;
constexpr double kDefaultFootRoundPosition = 0.5;
// The height fractions at which the trailing record samples the mast bend.
constexpr double kBendSampleFractions[] = {0.8, 0.6, 0.4, 0.2};

bool HasMoreThanThreeKnots(const CStaticSpline2d& table) { return table.GetKnots().GetSize() > 3; }
bool HasThreeKnots(const CStaticSplinePoly3& curve) { return curve.GetKnots().GetSize() >= 3; }

// Reads one double of a record that may end early; false when it has ended. A file
// that ends inside the double was cut short: that is noted for the document.
bool ReadOptional(CArchive& ar, double& value)
{
    if (legacyreading::AtEnd(ar))
        return false;
    // Read into a local, so a double cut off halfway leaves the caller's default in place.
    double read = 0;
    try {
        ar >> read;
    } catch (const CArchiveException&) {
        legacyreading::NoteCutShort();
        return false;
    }
    value = read;
    return true;
}

} // namespace

// The array owns its elements: CObArray::RemoveAll drops only the pointers, so the objects are
// deleted first.
void CPlotPnts::RemoveAll()
{
    for (int i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    CObArray::RemoveAll();
}

CSail::CSail() = default;
CSail::~CSail() = default;

void CSail::SerializeSail(CArchive& ar, int sailType)
{
    // Has to precede the record, whose fields depend on this flag.
    base.SetNewFormat(fileKind == kCurrentFile ? 1 : 0);
    base.SerializeWithKind(ar, sailType);
}

int CSail::GetFileVersion() const
{
    // A sail without panels has no zone manager to ask and counts as current.
    return base.panels ? base.panels->zoneManager.version : CZoneManager::kCurrentVersion;
}

// Returns 0 only for a file kind it doesn't handle; a luff too short for seams still gives 1.
int CSail::Initialise()
{
    if (fileKind != kOlderFile && fileKind != kCurrentFile)
        return 0;
    CRigging& rigging = base.sizes.rigging;
    // The rake angle is a result of ComputeMast, so reading it earlier would give the angle of the
    // previous dimensions.
    rigging.ComputeMast();
    rakeAngle = rigging.GetRakeAngle();
    cosRake = std::cos(rakeAngle);
    sinRake = std::sin(rakeAngle);
    tanRake = std::tan(rakeAngle);
    Compute();
    if (HasThreeKnots(luff)) {
        ComputeSeams();
        girthTablesDirty = 1;
    }
    return 1;
}

void CSail::SerializeExtra(CArchive& ar)
{
    const int sailType = base.GetSailType();
    if (ar.IsStoring()) {
        // The zeros are written even for an incomplete sail, so the record keeps its length: 9
        // doubles for a genoa, 12 for a mainsail.
        double angles[3] = {0, 0, 0};
        if (IsIncomplete() == 0) {
            try {
                GetCornerAngles(angles[0], angles[1], angles[2]);
            } catch (const CException&) {
                // The angles stay as far as they were computed.
            }
        }
        ar << angles[0] << angles[1] << angles[2];
        if (sailType == kGenoa) {
            // The cast is unchecked and relies on the CGenoaSail constructor having made a
            // CGenoaShape; the mainsail branch relies on CMainShape likewise.
            const CSag& sag = static_cast<const CGenoaShape&>(*base.shape).sag;
            const auto* genoa = dynamic_cast<const CGenoaSail*>(this);
            ar << sag.sagValue4 << sag.sagValue5 << (genoa ? genoa->maxSag : 0.0) << sag.sagValue1 << sag.sagValue2
               << sag.sagValue3;
        } else if (sailType == kMain) {
            const double bend = static_cast<const CMainShape&>(*base.shape).bend.bendValue1;
            ar << bend;
            const CStaticSpline3d& mastBend = base.sizes.rigging.mastBend;
            // An unbuilt spline isn't evaluated; each fraction is written twice instead, 0.8 0.8
            // for the first pair, so the count of doubles stays the same.
            const bool built = mastBend.GetKnots().GetSize() > 3 && mastBend.IsBuiltForKnots();
            for (double t : kBendSampleFractions) {
                if (built) {
                    const double x = mastBend.Evaluate(t).x;
                    ar << x << bend * x;
                } else {
                    ar << t << t;
                }
            }
        }
        return;
    }
    if (fileKind != kCurrentFile || GetFileVersion() < kTrailingRecordVersion)
        return;
    int count = 3;
    if (sailType == kGenoa)
        count += kGenoaTrailingValues;
    else if (sailType == kMain)
        count += kMainTrailingValues;
    // None of these values is kept. They are read only to move the archive past them, stopping
    // quietly if the record ends early.
    double discarded = 0;
    for (int i = 0; i < count && ReadOptional(ar, discarded); ++i) {
    }
}

int CSail::IsBattenedMain() const
{
    const CBattens& battens = base.details.battens;
    return base.GetSailType() == kMain && leechCurve.GetPointCount() > 0 && battens.GetInUse() >= 1 &&
                   battens.leechSettingA != 0
               ? 1
               : 0;
}

// The point's y becomes the height z; out.y isn't set here before ComputeOffset gets the point.
void CSail::SurfacePoint(const point2d& p, point3d& out)
{
    out.x = p.x;
    out.z = p.y;
    ComputeOffset(out, 0);
}

// Returns 1 as soon as a section table has three knots or fewer. The luff, leech and foot need
// only three each.
int CHMSail::IsIncomplete()
{
    const CStaticSpline2d* sectionTables[] = {&camberTable,    &draftTable, &twistTable,        &entryTotalTable,
                                              &exitTotalTable, &entryTable, &exitTable,         &entryTangentTable,
                                              &exitTangentTable, &topTangentTable};
    for (const CStaticSpline2d* table : sectionTables)
        if (!HasMoreThanThreeKnots(*table))
            return 1;
    return HasThreeKnots(luff) && HasThreeKnots(leech) && HasThreeKnots(foot) ? 0 : 1;
}

CMainSail::CMainSail()
{
    // Must be a CMainShape, because GetShapeData casts to it without a check.
    base.shape = std::make_unique<CMainShape>();
    base.panels = std::make_unique<CMainPanels>();
    base.panels->SetSail(this);
}

CBend* CMainSail::GetShapeData() { return &static_cast<CMainShape&>(*base.shape).bend; }

CBend* CMainSail::GetBend() { return GetShapeData(); }

// The type passed in is ignored. The two foot values follow the base record, which leaves out a
// mainsail's foot round depth.
void CMainSail::SerializeSail(CArchive& ar, int)
{
    CSail::SerializeSail(ar, kMain);
    CSailSize& design = base.sizes.design;
    if (ar.IsStoring()) {
        ar << design.footRoundDepth << design.footRoundPosition;
        return;
    }
    // Set after the base record, whose reading has just put the depth to 0. If the file holds only
    // the depth, the position stays 0.5.
    design.footRoundDepth = kDefaultFootRoundDepth;
    design.footRoundPosition = kDefaultFootRoundPosition;
    if (ReadOptional(ar, design.footRoundDepth))
        ReadOptional(ar, design.footRoundPosition);
}

CGenoaSail::CGenoaSail()
{
    base.shape = std::make_unique<CGenoaShape>();
    base.panels = std::make_unique<CPanels>();
    base.panels->SetSail(this);
}

// Ignores the type passed in, like the mainsail, but adds nothing behind the base record.
void CGenoaSail::SerializeSail(CArchive& ar, int) { CSail::SerializeSail(ar, kGenoa); }
