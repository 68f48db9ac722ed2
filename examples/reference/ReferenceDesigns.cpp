// The reference sloop, its hull and its sails, made through the public setters.
#include "ReferenceDesigns.h"

#include "geometry/GeomUtil.h"
#include "geometry/curves/CEditableCurve.h"
#include "hull/CHullData.h"
#include "hull/real_boat_data.h"
#include "rig/CMastData.h"
#include "rig/CRigCheckStay.h"
#include "rig/CRigData.h"
#include "rig/CRigSpreader.h"
#include "rig/RigCable.h"
#include "rig/beam/CBeamAnalysisBase.h"
#include "sail/CAsymQuickData.h"
#include "sail/CBasicSail.h"
#include "sail/CSpinQuickData.h"
#include "molds/MeshReefingOptions.h"
#include "render/Model3D.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace referencedesigns {

namespace {

// The rig, model units.
constexpr int kMastHeight = 1500000;
constexpr int kBoomHeight = 150000;
constexpr int kBoomLength = 500000;
constexpr int kForestayBase = 450000;
constexpr int kShroudBaseHalfWidth = 90000;
constexpr int kPoleLength = 450000;
constexpr int kPoleHeight = 250000;
constexpr int kSheetBoomOffset = 480000;
// The mainsheet's drop from the boom to its car on a rig that stands on no hull.
constexpr int kSheetDrop = 100000;
struct SpreaderSize {
    int height;
    int length;
};
constexpr SpreaderSize kSpreaders[] = {{550000, 85000}, {1000000, 60000}};

// The gaff topsail's yard (its head) and its leech from the tack to the peak: with its
// 5.2 m luff the head falls about 10 degrees aft over its 1 m.
constexpr int kTopsailHead = 100000;
constexpr int kTopsailLeech = 512000;

// The wall of the reference mast and boom extrusions, metres.
constexpr double kSparWall = 0.0035;

// 6061-T6, as extrusion standards give its least 0.2 % proof stress.
const char* const kSparAlloyName = "6061-T6 aluminium";
constexpr double kSparAlloyProofStress = 240e6;

// Nitronic 50 rod as the rod makers give it: the breaking strength over the section
// their dash sizes name.
const char* const kRodName = "Nitronic 50 rod";
constexpr double kRodYoungs = 196e9;
constexpr double kRodDensity = 7900.0;
constexpr double kRodStrength = 1400e6;
// The rod's diameters by dash size, millimetres.
constexpr double kDash12 = 7.14;
constexpr double kDash15 = 7.92;
constexpr double kDash17 = 8.38;

// Each standing wire by its name: its rod and its pre-tension as a share of its breaking
// load. The backstay's share is set by the forestay's instead (RigModelWires).
struct WireSize {
    const char* name;
    double diameterMm;
    double share;
};
constexpr WireSize kWireSizes[] = {
    {"V1", kDash17, 0.15},      {"V2", kDash15, 0.15},       {"D3-Cap", kDash15, 0.15}, {"D1", kDash17, 0.10},
    {"D2", kDash12, 0.10},      {"Forestay", kDash17, 0.12}, {"Backstay", kDash15, 0.0},
};
constexpr double kRunningRiggingTuning = 2000.0;
constexpr double kWireSafetyFactor = 3.0;

// The share of a wire's pull that lies level, along x, between its ends.
double HorizontalShare(const RigCable& wire)
{
    const Point3d along = Point3d(wire.getEndPoint1()) - Point3d(wire.getEndPoint0());
    const double length = along.norm();
    return length > 0.0 ? std::fabs(along.x) / length : 0.0;
}

std::unique_ptr<CBasicSail> Main(CRigData& rig, CHullData& hull)
{
    // A new sail on a rig takes its luff and foot from the mast and boom.
    auto sail = std::make_unique<CBasicSail>(rig, hull);
    sail->SetSailType(CBasicSail::Main);
    sail->SetHeadBoardWidth(15000, false);
    return sail;
}

std::unique_ptr<CBasicSail> Genoa(CRigData& rig, CHullData& hull)
{
    // A 135 % genoa on the forestay.
    auto sail = std::make_unique<CBasicSail>(rig, hull);
    sail->SetSailType(CBasicSail::Genoa);
    sail->SetRigMount(0);
    sail->SetLuffLength(1480000, false);
    sail->SetLeechLength(1360000, false);
    sail->SetFootLength(640000, false, false);
    sail->SetHeadBoardWidth(5000, false);
    // A genoa's diagonal never includes its headboard once stored: design it so.
    sail->SetDiagIncHeadBoard(false);
    return sail;
}

std::unique_ptr<CBasicSail> Spinnaker(CRigData& rig, CHullData& hull)
{
    auto sail = std::make_unique<CBasicSail>(rig, hull);
    sail->SetSailType(CBasicSail::Spinnaker);
    CSpinQuickData& quick = sail->GetSpinQuickData();
    quick.SetLuffLength(1450000);
    sail->SetLuffLength(1450000, false);
    sail->SetFootLength(850000, false, false);
    // The sections a new sail starts with are a main's, deepest forward of the middle;
    // a spinnaker's are laid out afresh, symmetric about the middle of the chord. The
    // quick design then gives them their camber, girth and ellipse.
    double cambers[] = {18.0, 24.0, 20.0};
    double ellipses[] = {0.4, 0.5, 0.45};
    sail->SetSpinShapeQuick(cambers, ellipses, 0.45, 6);
    quick.SetFootGirth(900000);
    quick.SetMaxGirth(960000);
    quick.SetMaxGirthPos(45.0);
    quick.SetCamberFoot(18.0);
    quick.SetCamberMax(24.0);
    quick.SetCamberHead(20.0);
    quick.SetEllipseFoot(0.4);
    quick.SetEllipseMax(0.5);
    quick.SetEllipseHead(0.45);
    quick.SetVertCamber(12.0);
    quick.SetVertCamPos(45.0);
    quick.UpdateSail(sail.get(), true);
    return sail;
}

std::unique_ptr<CBasicSail> Asym(CRigData& rig, CHullData& hull)
{
    auto sail = std::make_unique<CBasicSail>(rig, hull);
    sail->SetSailType(CBasicSail::Asym);
    sail->SetLuffLength(1520000, false);
    sail->SetLeechLength(1350000, false);
    sail->SetFootLength(820000, false, false);
    // The shape comes from a design of the loft's (the positions of the girth and
    // vertical camber maxima and the camber), which lays out both curves; the lengths
    // are this sail's.
    CAsymQuickData shape;
    shape.SetMaxGirthPos(40.0);
    shape.SetVertCamber(10.0);
    shape.SetVertCamPos(40.0);
    CAsymQuickData& quick = sail->GetAsymQuickData();
    quick.SetFootLength(820000);
    quick.SetMaxGirth(880000);
    quick.Copy(shape);
    quick.UpdateSail(sail.get(), true);
    return sail;
}

std::unique_ptr<CBasicSail> GaffMain(CRigData& rig, CHullData& hull)
{
    auto sail = std::make_unique<CBasicSail>(rig, hull);
    sail->SetSailType(CBasicSail::Gaff);
    sail->SetLuffLength(950000, false);
    sail->SetGaffLength(420000, false);
    sail->SetGaffDiagonal(1200000, false);
    sail->SetFootLength(480000, false, false);
    sail->SetGaffTwist(5.0);
    return sail;
}

std::unique_ptr<CBasicSail> GaffTopsail(CRigData& rig, CHullData& hull)
{
    // Hoisted on the mast above the main's tack height, its foot along the gaff's
    // line; on a rig without a gaff it stands on the mast as a main does. Its head is
    // laced to a short yard that falls a little aft from the top of the luff to the
    // peak; the peak is placed by the leech, measured from the tack. A topsail's
    // sections run parallel to its head, so the head must run aft: the defaults (a
    // 0.2 m headboard and a leech longer than luff and head together) leave no
    // triangle, and the peak would stand on the luff line above the head.
    auto sail = std::make_unique<CBasicSail>(rig, hull);
    sail->SetSailType(CBasicSail::GaffTopsail);
    sail->SetTackHeight(900000.0);
    sail->SetLuffLength(520000, false);
    sail->SetFootLength(360000, false, false);
    sail->SetHeadBoardWidth(kTopsailHead, false);
    sail->SetLeechLength(kTopsailLeech, false);
    return sail;
}

std::unique_ptr<CBasicSail> GaffLow(CRigData& rig, CHullData& hull)
{
    // A gaff main whose gaff peaks only a little above the throat. Its leech closes the
    // triangle of gaff, diagonal and leech with the gaff some 17 degrees above level; the
    // leech a new sail derives from its luff and foot is longer than gaff and diagonal
    // together, which would fold the gaff forward of the mast.
    auto sail = std::make_unique<CBasicSail>(rig, hull);
    sail->SetSailType(CBasicSail::GaffLow);
    sail->SetLuffLength(900000, false);
    sail->SetGaffLength(380000, false);
    sail->SetGaffDiagonal(1050000, false);
    sail->SetLeechLength(1050000, false);
    sail->SetFootLength(480000, false, false);
    sail->SetGaffTwist(5.0);
    return sail;
}

std::unique_ptr<CBasicSail> Dhow(CRigData& rig, CHullData& hull)
{
    // Its short luff from the dhow tack to the yard, the yard as its gaff. The diagonal
    // closes the triangle of luff, foot and diagonal with the foot falling some 19
    // degrees aft: a diagonal longer than luff and foot together folds the clew straight
    // down under the tack, and the surface's depth search then finds nothing over the
    // lower sail. The leech sets the yard some 35 degrees above level.
    auto sail = std::make_unique<CBasicSail>(rig, hull);
    sail->SetSailType(CBasicSail::Dhow);
    sail->SetLuffLength(300000, false);
    sail->SetGaffLength(900000, false);
    sail->SetGaffDiagonal(800000, false);
    sail->SetFootLength(650000, false, false);
    sail->SetLeechLength(1035000, false);
    return sail;
}

} // namespace

const char* Name(SailKind kind)
{
    switch (kind) {
    case SailKind::Main:
        return "main";
    case SailKind::Genoa:
        return "genoa";
    case SailKind::Spinnaker:
        return "spinnaker";
    case SailKind::Asym:
        return "asym";
    case SailKind::GaffMain:
        return "gaff-main";
    case SailKind::GaffTopsail:
        return "gaff-topsail";
    case SailKind::GaffLow:
        return "gaff-low";
    case SailKind::Dhow:
        return "dhow";
    }
    return "";
}

namespace {

// The rig as designed, its heights from the waterline: StandRigOnDeck sets it on a hull.
std::unique_ptr<CRigData> DesignedRig()
{
    auto rig = std::make_unique<CRigData>();
    rig->SetMastHeight(kMastHeight);
    rig->SetMastBase(0);
    rig->SetBoomHeight(kBoomHeight);
    rig->SetBoomLength(kBoomLength);
    rig->SetForestayBase(kForestayBase);
    // Masthead: the forestay meets the mast at its top.
    rig->SetForestayHeight(kMastHeight);
    rig->SetHasBackstay(true);
    rig->SetShroudHeight(kMastHeight);
    rig->SetShroudBaseHalfWidth(kShroudBaseHalfWidth);
    rig->SetSpinHoist(kMastHeight);
    rig->SetSpinPoleLength(kPoleLength);
    rig->SetSpinPoleHeight(kPoleHeight);
    for (const SpreaderSize& size : kSpreaders) {
        auto* spreader = new CRigSpreader(rig.get());
        spreader->SetHeight(size.height);
        spreader->SetLength(size.length);
        rig->GetSpreaders().push_back(spreader);
    }
    return rig;
}

} // namespace

std::unique_ptr<CRigData> MakeRig()
{
    std::unique_ptr<CRigData> rig = DesignedRig();
    StandRigOnDeck(*rig, *MakeHull());
    return rig;
}

int HullShift(CRigData& rig, const CHullData& hull)
{
    return -(rig.GetForestayBase(0) + rig.GetMastDimLong()) - hull.GetBowOffest();
}

namespace {

// The deck's and the coach roof's faces, built once for every height a rig reads off them.
Model3D HullDeckSurfaces(CHullData& hull)
{
    Model3D surfaces;
    hull.GetDeckGeometry(surfaces, 0);
    hull.GetCoachGeometry(surfaces, 0);
    return surfaces;
}

std::optional<int> DeckTopOf(const Model3D& surfaces, int hullShift, int x, int y)
{
    // The deck's faces in the hull's frame: the point moved there.
    const double px = x - hullShift;
    const double py = y;
    std::optional<double> top;
    const std::vector<ModelVertex>& vertices = surfaces.Vertices();
    for (const ModelFace& face : surfaces.Faces()) {
        const Point3f& a = vertices[face.a].position;
        const Point3f& b = vertices[face.b].position;
        const Point3f& c = vertices[face.c].position;
        const double d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        if (std::fabs(d) < 1e-9)
            continue;
        const double u = ((b.y - c.y) * (px - c.x) + (c.x - b.x) * (py - c.y)) / d;
        const double v = ((c.y - a.y) * (px - c.x) + (a.x - c.x) * (py - c.y)) / d;
        const double w = 1.0 - u - v;
        // A point on a face's edge or corner (the stem head) counts as on it.
        constexpr double kOnEdge = -1e-6;
        if (u < kOnEdge || v < kOnEdge || w < kOnEdge)
            continue;
        const double z = u * a.z + v * b.z + w * c.z;
        top = top ? std::max(*top, z) : z;
    }
    if (!top)
        return std::nullopt;
    return modelunits::roundHalfUp(*top);
}

} // namespace

std::optional<int> DeckHeightAt(CHullData& hull, int hullShift, int x, int y)
{
    return DeckTopOf(HullDeckSurfaces(hull), hullShift, x, y);
}

void StandRigOnDeck(CRigData& rig, CHullData& hull)
{
    const int shift = HullShift(rig, hull);
    const Model3D surfaces = HullDeckSurfaces(hull);
    const auto deck = [&](int x, int y) { return DeckTopOf(surfaces, shift, x, y).value_or(0); };
    const int foot = rig.GetMastDimLong();
    // The mast stands on the coach roof, its foot's middle on the roof's crown.
    rig.SetMastBase(deck(-foot / 2, 0));
    // The forestay and the genoa's tack on the stem head.
    const int stem = -(foot + rig.GetForestayBase(0));
    rig.SetForestayPin(deck(stem, 0));
    rig.SetTackPin(rig.GetForestayPin(0));
    // The chain plates where the shroud bases stand across the mast; the lowers share them.
    rig.SetShroudBaseHeight(deck(rig.GetShroudBaseOffsetFromMastBaseReference(), rig.GetShroudBasePosition().y));
    // The backstay on the transom, at the stern's deck point.
    const Point3i stern = hull.GetStern().point;
    const int sternX = stern.x + shift;
    rig.SetBackstayOffset(Point2d(sternX, deck(sternX, 0)));
    rig.SetGeomDirty();
}

namespace {

// The mainsheet on the rig, its car `deck` under the sheet's point on the boom swung
// boomAngleDegrees, or kSheetDrop under the boom where there is no deck (RigWithMainsheet).
void MainsheetTo(CRigData& rig, const std::function<std::optional<int>(const Point3d&)>& deck,
                 double boomAngleDegrees, const Point3d& clewPull)
{
    rig.SetSheetBoomOffset(kSheetBoomOffset);
    // The car lies where the sheet's point on the swung boom's bottom face stands over
    // the deck: the hull offset is taken from the unswung boom's point.
    Point3d gooseneck;
    const auto sheetPoint = [&](double angle) {
        Point3i start;
        Point3i end;
        rig.GetBoomEndPoints(0, CRigData::BoomLower, angle, 0.0, true, start, end);
        gooseneck = Point3d(start);
        const Point3d along = Point3d(end) - Point3d(start);
        const double length = along.norm();
        return length > 0.0 ? Point3d(start) + along * (kSheetBoomOffset / length) : Point3d(start);
    };
    const Point3d over = sheetPoint(boomAngleDegrees);
    const Point3d swung = over - gooseneck;
    const Point3d unswung = sheetPoint(0.0);
    const Point3d car = over - unswung;
    const std::optional<int> under = deck(over);
    const double drop = under ? unswung.z - *under : kSheetDrop;
    // The boom, free to swing on its gooseneck, is held across by the sheet alone: the
    // car trimmed to windward until the sheet leans as the clew's pull across the boom
    // stands to its pull up.
    Point3d trim;
    const double level = std::hypot(swung.x, swung.y);
    if (clewPull.z > 0.0 && level > 0.0) {
        const Point3d leeward(-swung.y / level, swung.x / level, 0.0);
        const double across = clewPull.x * leeward.x + clewPull.y * leeward.y;
        trim = leeward * (-drop * across / clewPull.z);
    }
    rig.SetSheetHullOffset(Point3d(car.x + trim.x, car.y + trim.y, drop));
}

} // namespace

void RigWithMainsheet(CRigData& rig, CHullData& hull, double boomAngleDegrees, const Point3d& clewPull)
{
    const int shift = HullShift(rig, hull);
    const Model3D surfaces = HullDeckSurfaces(hull);
    MainsheetTo(
        rig,
        [&](const Point3d& p) {
            return DeckTopOf(surfaces, shift, modelunits::roundHalfUp(p.x), modelunits::roundHalfUp(p.y));
        },
        boomAngleDegrees, clewPull);
}

void RigWithMainsheet(CRigData& rig, double boomAngleDegrees, const Point3d& clewPull)
{
    MainsheetTo(rig, [](const Point3d&) { return std::optional<int>(); }, boomAngleDegrees, clewPull);
}

void RigModelWires(CBeamAnalysisBase& model)
{
    RigCables& wires = model.getRigCables();
    BeamMaterial rod(kRodName, false);
    rod.SetYoungs(kRodYoungs);
    rod.SetDensity(kRodDensity);
    rod.SetBreakingLoad(kRodStrength);
    RigCable* forestay = nullptr;
    std::vector<RigCable*> backstays;
    for (int c = 0; c < wires.numberRigCables(); ++c) {
        RigCable& wire = wires.getRigCable(c);
        CableProperties& properties = wire.getCableProperties();
        properties.SetTuningUseLoad(true);
        const WireSize* size = nullptr;
        for (const WireSize& s : kWireSizes)
            if (wire.getNonUniqueName() == s.name)
                size = &s;
        if (size == nullptr) {
            properties.SetTuningLoad(kRunningRiggingTuning);
            continue;
        }
        properties.SetMaterial(rod);
        properties.SetDiameterMM(size->diameterMm);
        properties.SetTuningLoad(size->share * properties.GetBreakingLoad());
        if (wire.getCableType() == RigCable::ForeStay)
            forestay = &wire;
        else if (wire.getCableType() == RigCable::BackStay)
            backstays.push_back(&wire);
    }
    // The backstay (or each of its legs) pulls aft at the masthead what the forestay pulls
    // forward: the horizontal parts of their pulls along each wire's line balance.
    if (forestay == nullptr || backstays.empty())
        return;
    const double forward = HorizontalShare(*forestay) * forestay->getCableProperties().GetTuningLoad().value;
    for (RigCable* backstay : backstays) {
        const double aft = HorizontalShare(*backstay) * static_cast<double>(backstays.size());
        if (aft > 0.0)
            backstay->getCableProperties().SetTuningLoad(forward / aft);
    }
}

double WireWorkingLoad(const CableProperties& wire) { return wire.GetBreakingLoad() / kWireSafetyFactor; }

void GiveRigModelSparWalls(CBeamAnalysisBase& model)
{
    for (int m = 0; m < model.GetNumMasts(); ++m) {
        CBeamAnalysisMastData& mast = model.GetMastData(m);
        for (MastPanel& panel : mast.GetMastPanels())
            panel.wallThickness.value = kSparWall;
        mast.GetBoomPanel().wallThickness.value = kSparWall;
    }
}

void GiveRigModelSparAlloy(CBeamAnalysisBase& model)
{
    // The library's aluminium (modulus, Poisson ratio, density) under the alloy's name.
    BeamMaterial alloy(kSparAlloyName, false);
    alloy.SetBreakingLoad(kSparAlloyProofStress);
    for (int m = 0; m < model.GetNumMasts(); ++m) {
        CBeamAnalysisMastData& mast = model.GetMastData(m);
        for (std::vector<MastPanel>* panels :
             {&mast.GetMastPanels(), &mast.GetSpreaderPanels(), &mast.GetDiamondPanels(), &mast.GetJumperPanels()})
            for (MastPanel& panel : *panels)
                panel.material = alloy;
        mast.GetCranePanel().material = alloy;
        mast.GetBoomPanel().material = alloy;
    }
}

void RigSetUpToSail(CRigData& rig)
{
    for (CRigSpreader* spreader : rig.GetSpreaders())
        spreader->SetOffset(modelunits::roundHalfUp(kSpreaderSweep * spreader->GetLength()));
    rig.SetGeomDirty();
    CEditableCurve* curve = rig.GetMastBendDataPreXZ();
    if (curve == nullptr)
        return;
    int count = 0;
    const Point2d* points = curve->GetPoints(count);
    if (count < 2)
        return;
    // The curve's points run up the bend length (x) with their offsets (y, model units,
    // negative forward); the first and last stay on the line.
    std::vector<Point2d> bent(points, points + count);
    const double length = bent.back().x - bent.front().x;
    if (!(length > 0.0))
        return;
    const double depth = GeomUtil::FromMeters(kPreBend);
    for (Point2d& p : bent) {
        const double t = (p.x - bent.front().x) / length;
        p.y = -4.0 * depth * t * (1.0 - t);
    }
    curve->SetPoints(bent.data(), count, false);
    rig.SetGeomDirty();
}

std::unique_ptr<CRigData> MakeTwoMastRig()
{
    auto rig = MakeRig();
    CRigCheckStay& runner = rig->GetMainRunner();
    runner.SetAttachHeight(1300000);
    runner.SetChainplateMastDist(400000);
    runner.SetIncludeCheck(true);
    runner.SetCheckAttachHeight(1100000);
    runner.SetCheckAttachDist(150000);
    runner.SetRunnerDeflector(900000);
    rig->SetMultiMast(true);
    CMastData* mizzen = rig->AddMast();
    mizzen->SetMastOffset(900000);
    mizzen->SetMastHeight(1000000);
    mizzen->SetHasBackstay(true);
    mizzen->SetShroudBaseHalfWidth(40000);
    rig->SetGeomDirty();
    return rig;
}

std::unique_ptr<CHullData> MakeHull()
{
    auto hull = std::make_unique<CHullData>();
    hull->SetBoat(real_boat_data(real_boat_data::MONOHULL, 0, real_boat_data::COACH_PER_HULL));
    return hull;
}

std::unique_ptr<CBasicSail> MakeSail(SailKind kind, CRigData& rig, CHullData& hull)
{
    switch (kind) {
    case SailKind::Main:
        return Main(rig, hull);
    case SailKind::Genoa:
        return Genoa(rig, hull);
    case SailKind::Spinnaker:
        return Spinnaker(rig, hull);
    case SailKind::Asym:
        return Asym(rig, hull);
    case SailKind::GaffMain:
        return GaffMain(rig, hull);
    case SailKind::GaffTopsail:
        return GaffTopsail(rig, hull);
    case SailKind::GaffLow:
        return GaffLow(rig, hull);
    case SailKind::Dhow:
        return Dhow(rig, hull);
    }
    return nullptr;
}

ReferenceBoat MakeBoat() { return ReferenceBoat{MakeRig(), MakeHull()}; }

std::vector<Point3d> SurfaceGridMetres(CBasicSail& sail, int nc, int nr)
{
    MeshReefingOptions noReef;
    const std::unique_ptr<Point3i[]> grid(sail.GetMesh(nc, nr, true, false, noReef, 0, 0));
    std::vector<Point3d> nodes;
    if (!grid)
        return nodes;
    const double unitsPerMetre = GetGlobalSettings()->FromUiUnits(GlobalSettings::UNITS_M, 1.0);
    for (int n = 0; n < nc * nr; ++n)
        nodes.emplace_back(grid[n].x / unitsPerMetre, grid[n].y / unitsPerMetre, grid[n].z / unitsPerMetre);
    return nodes;
}

} // namespace referencedesigns
