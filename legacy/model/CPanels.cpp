// The panel layout's record, its seam curve and its update after a design is opened.
#include "legacy/model/CPanels.h"

#include "legacy/curves/LegacyUnits.h"
#include "legacy/model/CSail.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>

// Reads a sail's panel layout, bends a seam curve between its clew and head, and takes the angle
// of the seams from that curve's slope. SetSail and SetNewFormat come first, because they also
// pass the sail and the format on to the zone manager and its CPsa record. Serialize then fills
// the curve settings, and Update settles the layout type and builds the curve for an older design.
// GetSeamAngle and GetSeamEnds of the base class rely on that curve.
IMPLEMENT_SERIAL(CPanels, CObject, 1)
IMPLEMENT_SERIAL(CMainPanels, CPanels, 1)
IMPLEMENT_SERIAL(CSpinPanels, CPanels, 1)
IMPLEMENT_SERIAL(CASpinPanels, CPanels, 1)

namespace {

constexpr int kSpinnakerType = 2;
constexpr int kSeamKnots = 10;
constexpr int kDraftStations = 11;
// The seam curve's guards: its least depth, in magnitude, and the draft range.
constexpr double kLeastDepth = 1e-5;
constexpr double kLeastDraftPercent = 25.0;
constexpr double kMostDraftPercent = 75.0;
// The rise over which the seam angle is measured.
constexpr double kAngleRise = 0.1;
// Status flags of the base sail: the identity and sizes read, the layout updated.
constexpr int kSizesReadFlag = 0;
constexpr int kLayoutUpdatedFlag = 15;

} // namespace

void CPanels::SetSail(CSail* owner)
{
    sail = owner;
    zoneManager.sail = owner;
}

void CPanels::SetNewFormat(int flag)
{
    newFormat = flag;
    zoneManager.psa.newFormat = flag;
}

void CPanels::CreateOldRecordOfKind(int kind)
{
    // An existing record is kept, whatever its kind, so a repeated call does not lose values
    // already read.
    if (!oldRecord)
        oldRecord = std::make_unique<CPsms>(kind);
}

void CPanels::CreateOldRecord() { CreateOldRecordOfKind(0); }

void CPanels::Serialize(CArchive& ar)
{
    zoneManager.psa.Serialize(ar);
    if (newFormat) {
        zoneManager.Serialize(ar);
        return;
    }
    if (ar.IsStoring())
        return; // the older form is read, never written
    // The call is virtual: the derived class picks the record's kind, and the kind decides which
    // fields CPsms reads.
    CreateOldRecord();
    oldRecord->Serialize(ar);
    const int flag = sail != nullptr && sail->base.GetSailType() == kSpinnakerType ? 0 : 1;
    for (SeamCurveSetting& c : zoneManager.curves)
        c = {oldRecord->curveDepth, oldRecord->curveOffset, oldRecord->curveDraftPercent, flag};
}

void CPanels::BuildSeamCurve()
{
    if (sail == nullptr)
        return;
    SeamCurveSetting& c = zoneManager.curves[zoneManager.GetType()];
    const point3d& head = sail->head;
    const double dz = head.z - sail->clewHeight;
    const double b = sail->clewX - (c.offset + head.x);
    // The chord's lean from the vertical; b is positive when the top point has a smaller x than
    // the clew.
    const double a = std::atan(b / dz);
    if (std::fabs(c.depth) < kLeastDepth)
        c.depth = kLeastDepth;
    const double chord = Length3(b, dz, 0);
    const double radius = CamberRadius(c.depth / chord, chord);
    c.draftPercent = std::clamp(c.draftPercent, kLeastDraftPercent, kMostDraftPercent);
    double xs[kDraftStations];
    double ys[kDraftStations];
    // The draft is passed as a fraction counted from the other end: 40 % becomes 0.6.
    DraftStations(1 - c.draftPercent / 100, xs, ys);

    point3d knots[kSeamKnots];
    knots[0] = {sail->clewX, 0, sail->clewHeight};
    knots[kSeamKnots - 1] = {c.offset + head.x, 0, head.z};
    for (int i = 1; i < kSeamKnots - 1; ++i) {
        // The divisor is kSeamKnots - 1 and must change with it. Knot 3 lies a third of the way up
        // the chord.
        const double f = i / 9.0;
        const double m = DraftRoundOffset(c.depth, chord, radius, xs, ys, f);
        // The point on the straight chord is moved by m at right angles to it. With b = 3 and dz =
        // 4, an m of 1 moves it by -0.8 in x and -0.6 in z.
        knots[i] = {sail->clewX - f * b - std::cos(a) * m, 0, sail->clewHeight + f * dz - std::sin(a) * m};
    }
    seamCurve.SetPointsFromList(knots, kSeamKnots);
}

double CPanels::GetSeamAngle(double h)
{
    const point3d p0 = seamCurve.PointAtHeight(h);
    const point3d p1 = seamCurve.PointAtHeight(h + kAngleRise);
    // The slope is taken from h upwards, not centred on h. An x that grows by 0.1 over the rise
    // gives 45 degrees, in radians; a falling x gives a negative angle.
    return std::atan2(p1.x - p0.x, kAngleRise);
}

void CPanels::GetSeamEnds(double h, double* angle, point3d* leechPoint, point3d* luffPoint)
{
    // Without a sail the three outputs stay untouched. Otherwise the order matters: the luff end
    // is found from the leech point and the angle.
    if (sail == nullptr)
        return;
    *leechPoint = sail->leech.PointAtHeight(h);
    *angle = GetSeamAngle(h);
    *luffPoint = sail->luff.GetSpline().PointInRotatedFrame(*leechPoint, *angle);
}

void CSpinPanels::GetSeamEnds(double, double* angle, point3d* leechPoint, point3d* luffPoint)
{
    if (sail == nullptr)
        return;
    *leechPoint = sail->leech.PointAtHeight(leechPoint->z);
    *angle = 0;
    *luffPoint = {-leechPoint->x, leechPoint->y, leechPoint->z};
}

void CPanels::Update()
{
    if (sail == nullptr || (sail->fileKind != CSail::kOlderFile && sail->fileKind != CSail::kCurrentFile) ||
        sail->IsIncomplete() != 0)
        return;
    // Existing zones end the update here: the type is not taken from the older record and no curve
    // is built.
    if (!zoneManager.HasNoZones()) {
        sail->base.SetStatus(kLayoutUpdatedFlag, 1);
        return;
    }
    if (!newFormat && oldRecord)
        zoneManager.SetTypeFromLayout(*oldRecord);
    sail->base.SetStatus(kLayoutUpdatedFlag, 1);
    // BuildSeamCurve chooses its setting by the zone manager's type, so this comes after the type
    // is set. It also needs the sail's sizes, hence the status check.
    if (!newFormat && sail->base.status.Get(kSizesReadFlag))
        sail->base.panels->BuildSeamCurve();
}
