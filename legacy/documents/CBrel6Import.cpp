// The older design program's design file as the suite's own sail design.
#include "legacy/documents/CBrel6Import.h"

#include "geometry/NewArray.h"
#include "geometry/Point2d.h"
#include "geometry/curves/CEditableCurve.h"
#include "legacy/curves/CPoly3.h"
#include "legacy/curves/LegacyUnits.h"
#include "legacy/documents/CBrel6Doc.h"
#include "legacy/documents/LegacyDesignFile.h"
#include "legacy/model/CSail.h"
#include "legacy/model/CShape.h"
#include "platform/Archive.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "sail/details/CSailBatten.h"

#include <algorithm>
#include <cmath>
#include <memory>

IMPLEMENT_SERIAL(CBrel6Import, CObject, VERSIONABLE_SCHEMA | 1)

namespace {

using legacyunits::kModelUnitsPerInch;
using legacyunits::TruncateToInt;

// The older program's literal for pi, kept because the stored angles were made with it.
constexpr double kLegacyPi = 3.1415926535898;

// A legacy length in inches as whole model units, truncated as the older program did.
int ModelLength(double inches) { return TruncateToInt(inches * kModelUnitsPerInch); }

// A sail of a kilometre is no design: a length beyond this, or one that is not a
// number, is damage that the sail's integer geometry must never be handed.
constexpr double kLargestModelLength = 1e8;

bool Convertible(double inches)
{
    const double units = inches * kModelUnitsPerInch;
    return units > -kLargestModelLength && units < kLargestModelLength;
}

// Whether every length the conversion hands to the sail and the rig is one.
bool DesignConvertible(const CSail& legacy)
{
    const CRSSize& sizes = legacy.base.sizes;
    const CSailSize& z = sizes.design;
    const double lengths[] = {z.luffLength, z.leechLength, z.footLength, z.clewHeight, z.headWidth,
                              z.footRoundDepth, z.lpRatio * sizes.rig.forestayBase, sizes.rig.forestayBase,
                              sizes.rig.forestayHeight, sizes.rigging.mast[0], sizes.rigging.mast[1],
                              sizes.rigging.mast[3], legacy.clewX, legacy.clewHeight, legacy.headAft.x,
                              legacy.headAft.z, legacy.head.x, legacy.head.z};
    for (double v : lengths)
        if (!Convertible(v))
            return false;
    const CPoly3& luff = legacy.luff.GetKnots();
    for (int i = 0; i < luff.GetSize(); ++i)
        if (!Convertible(luff[i].x) || !Convertible(luff[i].y) || !Convertible(luff[i].z))
            return false;
    const CBattens& battens = legacy.base.details.battens;
    for (int i = 0; i < battens.GetSize(); ++i) {
        const CBatten& b = *battens.Get(i);
        if (!Convertible(b.length) || !Convertible(b.leechEnd.x) || !Convertible(b.leechEnd.z))
            return false;
    }
    return true;
}

// No main or headsail has an edge ten times its luff; a design that does (a luff of a
// centimetre under a head of a kilometre, within every length limit) is damage, and
// the sail's finished-length convergence on it cycles, each round measuring edges its
// surface can hardly answer for.
constexpr double kLongestEdgePerLuff = 10.0;

bool ProportionsConvertible(const CSailSize& z)
{
    const double longest = std::max({z.footLength, z.leechLength, z.headWidth});
    return z.luffLength > 0.0 && longest <= kLongestEdgePerLuff * z.luffLength;
}

// Whether the stations and the foot blend make sections the sail can be built from:
// heights on the luff and rising, camber and draft fractions of the chord, angles
// within a turn. Beyond these the sections' curves and the roach interpolated between
// them leave the model's integer range.
bool StationsConvertible(const CShape& shape)
{
    const auto within = [](double v, double lo, double hi) { return v >= lo && v <= hi; };
    double below = -1.0;
    for (const CSection& s : shape.sections) {
        if (!within(s.height, 0.0, 1.0) || !(s.height > below) || !within(s.camber, -1.0, 1.0) ||
            !within(s.draft, 0.0, 1.0))
            return false;
        for (double angle : {s.entry, s.exit, s.twist})
            if (!within(angle, -360.0, 360.0))
                return false;
        below = s.height;
    }
    return within(shape.GetFootBlendHeight(), 0.0, 1.0) && within(shape.GetFootDepth(), -1.0, 1.0);
}

double Distance(const point3d& a, const point3d& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The luff's six control points: height above the tack and offset from the luff chord.
void ConvertLuff(const CSail& legacy, bool mainsail, CBasicSail& sail)
{
    Point3d p[6];
    p[0] = legacydesign::ToAP(legacy.luff.GetFirstPoint());
    p[5] = legacydesign::ToAP(legacy.luff.GetLastPoint());
    for (int i = 1; i <= 4; ++i)
        p[i] = legacydesign::ToAP(legacy.luff.PointAtFraction(i * 0.2));
    if (mainsail)
        p[5].z = legacy.base.sizes.rigging.mast[0] * kModelUnitsPerInch;
    const Point3d d = p[5] - p[0];
    const double a = std::atan(d.z / d.x);
    Point2d control[6];
    for (int k = 0; k < 6; ++k) {
        const Point3d v = p[k] - p[0];
        const Point3d w = v.rotateY(a);
        control[k] = Point2d(v.z, std::sqrt(w.y * w.y + w.z * w.z));
    }
    control[0].y = 0;
    control[5].y = 0;
    CEditableCurve* curve = sail.GetLuffCurveData();
    if (curve == nullptr)
        return;
    curve->SetPoints(control, 6, false);
    if (mainsail)
        curve->Invert();
}

void ConvertSections(const CSail& legacy, CBasicSail& sail)
{
    std::vector<CSailSection*>& sections = sail.GetSections();
    for (CSailSection* s : sections)
        delete s;
    sections.clear();
    const CShape& shape = *legacy.base.shape;
    for (const CSection& station : shape.sections) {
        auto section = std::make_unique<CSailSection>(sail);
        section->SetPosition(station.height);
        section->SetCamber(station.camber * 100.0, false);
        section->SetDraft(station.draft * 100.0);
        double entry = 0;
        double exit = 0;
        SectionEndAngles(station.camber, station.draft, entry, exit);
        // The legacy stations keep their angles relative to the standard section.
        section->SetEntryA(station.entry + entry);
        section->SetExitA(station.exit + exit);
        section->SetTwist(station.twist);
        sections.push_back(section.release());
    }
    sail.rebuild_surface();
    // A station already at the blend height refuses the new section, which is then ours.
    std::unique_ptr<CSailSection> blend(sail.InsertSectionAt(shape.GetFootBlendHeight()));
    if (std::find(sections.begin(), sections.end(), blend.get()) != sections.end())
        blend.release();
    sail.GetFootSection().SetCamber(shape.GetFootDepth() * 100.0, false);
    sail.rebuild_surface();
}

void ConvertBattens(CSail& legacy, CBasicSail& sail)
{
    const CBattens& battens = legacy.base.details.battens;
    const point3d clew = legacy.ClewPoint();
    const double chord = Distance(clew, legacy.headAft);
    point3d unit;
    if (chord > 0)
        unit = {(legacy.headAft.x - clew.x) / chord, (legacy.headAft.y - clew.y) / chord,
                (legacy.headAft.z - clew.z) / chord};
    const int inUse = battens.GetInUse();
    for (int i = 0; i < battens.GetSize(); ++i) {
        const CBatten& b = *battens.Get(i);
        if (!(b.leechPosition > 0) || !(b.length > 0) || i >= inUse)
            continue;
        auto batten = std::make_unique<CSailBatten>(sail);
        batten->SetLeechPosition(b.leechPosition * 100.0);
        batten->SetFull(b.full != 0 || b.fullValue > 0);
        batten->SetLength(ModelLength(b.length));
        batten->SetAngleLuff(90.0 - b.angle * 180.0 / kLegacyPi);
        // The roach: how far the batten's leech end stands off the chord from the
        // clew to the head, on the side its inner end lies.
        const double along = chord * b.leechPosition;
        const point3d f = {clew.x + unit.x * along, clew.y + unit.y * along, clew.z + unit.z * along};
        const point3d& q = b.leechEnd;
        const point3d& m = b.innerEnd;
        const Point2d u(clew.x - f.x, clew.z - f.z);
        const Point2d v(m.x - f.x, m.z - f.z);
        const double angle = std::fabs(u.angle_between(v));
        const double d = Distance(f, q);
        const double roach = f.x > q.x ? -(std::sin(angle) * d) : std::sin(kLegacyPi - angle) * d;
        batten->SetRoach(ModelLength(roach));
        sail.GetBattenList().push_back(batten.release());
    }
}

} // namespace

CBrel6Import::CBrel6Import() = default;

CBrel6Import::CBrel6Import(CString path)
{
    m_document = legacydesign::LoadDesignFile(path, m_mainFlag);
    m_rows = legacydesign::kMeshRows;
    m_columns = legacydesign::kMeshColumns;
    legacydesign::InitialiseSail(m_document.get());
}

CBrel6Import::~CBrel6Import() = default;

void CBrel6Import::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CBrel6Import));
    if (ar.IsLoading())
        ar.GetObjectSchema();
}

Point3d CBrel6Import::ToAP(const point3d& p) { return legacydesign::ToAP(p); }

point3d CBrel6Import::ToBrel(const Point3d& p) { return legacydesign::ToBrel(p); }

bool CBrel6Import::BuildMesh(CBrel6Doc* doc, Point3d** points, double lift)
{
    const std::vector<Point3d> grid = legacydesign::BuildMeshGrid(doc, m_rows, m_columns, lift);
    if (grid.empty())
        return false;
    int count = 0;
    *points = newarray::Copy(grid, count);
    return true;
}

CBasicSail* CBrel6Import::GetDesign(CRigData* rig)
{
    CSail* legacy = m_document ? m_document->GetSail() : nullptr;
    if (legacy == nullptr || legacy->base.shape == nullptr || !DesignConvertible(*legacy) ||
        !ProportionsConvertible(legacy->base.sizes.design) || !StationsConvertible(*legacy->base.shape))
        return nullptr;
    const CRSSize& sizes = legacy->base.sizes;
    const CSailSize& z = sizes.design;
    const CRig& r = sizes.rig;
    const CRigging& g = sizes.rigging;
    const bool mainsail = m_mainFlag == 1;

    auto sail = std::make_unique<CBasicSail>();
    sail->SetRigData(rig);
    sail->SetUsingFinishedLengths(true);
    if (rig != nullptr) {
        if (mainsail) {
            // The mast stands 1 cm above the legacy mast length.
            rig->SetMastHeight(TruncateToInt(g.mast[0] * kModelUnitsPerInch + 1000.0));
            rig->SetBoomLength(ModelLength(g.mast[1]));
            rig->SetBoomHeight(0);
            rig->SetMastRake(ModelLength(g.mast[3]));
        } else {
            rig->SetForestayBase(ModelLength(r.forestayBase));
            rig->SetForestayHeight(ModelLength(r.forestayHeight));
            rig->SetMastHeight(ModelLength(r.forestayHeight));
        }
    }
    sail->SetSailType(mainsail ? CBasicSail::Main : CBasicSail::Genoa);
    sail->SetLuffLength(ModelLength(z.luffLength), true);
    sail->SetLuffLength(ModelLength(z.luffLength), false);
    sail->SetHeadBoardWidth(ModelLength(z.headWidth), true);
    const auto setFoot = [&] {
        sail->SetFootLength(ModelLength(z.footLength), true, true);
        sail->SetFootLength(ModelLength(z.footLength), false, true);
    };
    const auto setLeech = [&] {
        sail->SetLeechLength(ModelLength(z.leechLength), true);
        sail->SetLeechLength(ModelLength(z.leechLength), false);
    };
    const bool byHeight = legacy->base.sizes.IsClewByHeight(0) != 0;
    if (mainsail)
        setFoot();
    if (byHeight) {
        sail->SetClewPosByLeech(false);
        sail->SetClewHeight(ModelLength(z.clewHeight));
        if (!mainsail) {
            // Placed by its height, a headsail takes its LP and no foot length.
            const int lp = ModelLength(z.lpRatio * r.forestayBase);
            sail->SetLuffPerp(lp, true);
            sail->SetLuffPerp(lp, false);
        }
    } else {
        sail->SetClewPosByLeech(true);
        if (!mainsail)
            setFoot();
        setLeech();
    }
    if (legacy->luff.GetKnots().GetSize() >= 3)
        ConvertLuff(*legacy, mainsail, *sail);
    ConvertSections(*legacy, *sail);
    if (legacy->base.details.battens.GetSize() > 0)
        ConvertBattens(*legacy, *sail);
    sail->SetFootCurveQuick(ModelLength(z.footRoundDepth), z.footRoundPosition);
    sail->SetRoachInnerEnd(false);
    return sail.release();
}
