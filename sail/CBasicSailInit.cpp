// A new sail: its defaults with or without a rig, its six starting design sections,
// straight edge curves, material slots and display toggles, and what it frees.
#include "sail/CBasicSail.h"

#include "geometry/curves/BezierChain.h"
#include "geometry/curves/CEditableCurve.h"
#include "geometry/curves/SimpleLuffCurve.h"
#include "geometry/curves/StraightLeech.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/RotatedSailSurface.h"
#include "patches/CLensFootPatch.h"
#include "patches/CSailPatch.h"
#include "rig/CRigData.h"
#include "sail/details/CSailBatten.h"
#include "sail/CSailSection.h"
#include "sail/details/SailSurfaceImageData.h"
#include "sail/detail/SailSettings.h"

#include <cmath>

namespace {

// Defaults of a sail without a rig (model units).
constexpr int kDefaultLuff = 1550000;
// At 100 units to the millimetre this is 5.394 m.
constexpr int kDefaultFoot = 539400;
constexpr int kDefaultLuffPerp = 510000;
constexpr int kDefaultGaff = 120000;
constexpr int kDefaultDiagonal = 1200000;
constexpr int kDefaultClewHeight = 28000;
constexpr int kDefaultHeadBoard = 20000;
constexpr double kDefaultHeadBoardAngle = 90.0;
// On a rig the luff and foot stop 0.001 m short of the mast head and the boom end;
// the LP is one and a half forestay bases.
constexpr int kRigClearance = 100;
constexpr double kLuffPerpPerForestayBase = 1.5;
constexpr double kDefaultSheetingPosition = 0.6;
// A quarter of the kernel's pi, as stored sails have it.
constexpr double kDefaultSpinPoleAngle = modelunits::kPi / 4;
constexpr double kDefaultLeechHollow = 0.05;
constexpr double kDefaultCunninghamHeight = 0.05;
constexpr int kDefaultLuffType = 1;
constexpr int kDefaultStripeWidth = 2000;
constexpr double kDefaultSectionsQuickC = 12.0;
constexpr int kDefaultSectionsQuickN = 5;

// The starting design sections, foot to head.
struct SectionDefault {
    // The field order is the table's own: CSailSection takes the position after the exit angle, so
    // Init reorders the values by name. The row {0.4, 9.1, 40.5, 6.0, 34.8, -17.66} becomes
    // CSailSection(this, 9.1, 40.5, 6.0, 34.8, -17.66, 0.4, 0.0).
    double position, camber, draft, twist, entry, exit;
};
// Rows must stay in rising position, because Init appends them to m_sections in table order.
constexpr SectionDefault kDefaultSections[] = {
    {0.0, 6.9, 40.5, 0.0, 24.7, -13.05}, {0.2, 6.9, 40.5, 3.0, 24.7, -13.84},  {0.4, 9.1, 40.5, 6.0, 34.8, -17.66},
    {0.6, 9.4, 40.5, 9.0, 37.0, -19.81}, {0.8, 7.9, 40.5, 12.0, 36.0, -18.81}, {1.0, 7.9, 40.5, 15.0, 36.0, -18.44},
};

CEditableCurve* FivePointCurve(double length)
{
    // All offsets are zero, so the edge is straight; the points lie at the quarters. A length of
    // 1550000 puts them at 0, 387500, 775000, 1162500 and 1550000.
    Point2d pts[5] = {Point2d(0.0, 0.0), Point2d(0.25 * length, 0.0), Point2d(0.5 * length, 0.0),
                      Point2d(0.75 * length, 0.0), Point2d(length, 0.0)};
    // The caller owns the curve; the destructor deletes each one that Init stores.
    return new CEditableCurve(pts, 5);
}

} // namespace

CBasicSail::CBasicSail() { Init(); }

// Both pointers are set in the initialiser list, before Init runs, because Init tests m_rig to
// choose the dimensions. The sail borrows the two objects and never deletes them, so they must
// outlive its use of them.
CBasicSail::CBasicSail(CRigData& rig, CHullData& hull) : m_rig(&rig), m_hull(&hull) { Init(); }

// Meant to run once per object, from a constructor. It overwrites owning pointers without deleting
// them and appends to m_sections and m_patches, so a second call would leak the first set and
// double the sections and patches.
void CBasicSail::Init()
{
    m_mutexName = "rebuild_sail_surface";
    m_displayList = new CGLEnabledView::CGLDispList;
    m_rigMount = 0;
    m_sailType = Main;
    m_usingFinishedLengths = false;
    m_spinLeechPerp = true;
    m_isFisherman = false;
    m_useTackAngle = false;
    // This angle is in radians, while the headboard angle below is given as 90.0 degrees.
    m_tackAngle = modelunits::kHalfPi;

    m_date = COleDateTime::GetCurrentTime();
    m_boat = m_client = m_comments = m_jobNumber = "";

    if (m_rig != nullptr) {
        // A mast height of 1700000 over a boom height of 150000 gives a luff of 1549900.
        m_luff = m_rig->GetMastHeight(0) - m_rig->GetBoomHeight(0) - kRigClearance;
        m_foot = m_rig->GetBoomLength(0) - kRigClearance;
        // The factor can leave half a unit: a forestay base of 333333 gives 499999.5, which rounds
        // up to 500000.
        m_luffPerp = modelunits::roundHalfUp(kLuffPerpPerForestayBase * m_rig->GetForestayBase(0));
    } else {
        m_luff = kDefaultLuff;
        m_foot = kDefaultFoot;
        m_luffPerp = kDefaultLuffPerp;
    }
    // No real length is negative, so -1 cannot be mistaken for a measured finished length;
    // m_finishedHeadBoardWidth starts the same way.
    m_finishedLuff = m_finishedFoot = m_finishedLeech = m_finishedGaff = m_finishedDiagonal = m_finishedLP = -1;
    m_headBoardAngle = kDefaultHeadBoardAngle;
    m_clewHeight = kDefaultClewHeight;
    m_clewByLeech = true;
    m_headByLeech = false;
    m_enforceGirth = true;
    m_headBoardWidth = kDefaultHeadBoard;
    m_headBoardHeight = kDefaultHeadBoard;
    m_diagIncHeadBoard = true;
    // The straight distance from the clew to the aft end of the headboard.
    const double run = m_foot - kDefaultHeadBoard;
    // Needs the luff and foot chosen above. The cast makes the product a double, since 1550000
    // squared is far beyond a 32-bit int. Without a rig the run is 539400 - 20000 = 519400 and the
    // leech comes to 1634710.
    m_leech = modelunits::roundHalfUp(std::sqrt(static_cast<double>(m_luff) * m_luff + run * run));

    m_gaffTwist = 0.0;
    m_gaff = kDefaultGaff;
    m_diagonal = kDefaultDiagonal;
    m_sheetingAngle = 0.0;
    m_sheetingPosition = kDefaultSheetingPosition;
    m_tackHeight = 0.0;

    for (const SectionDefault& d : kDefaultSections)
        m_sections.push_back(new CSailSection(this, d.camber, d.draft, d.twist, d.entry, d.exit, d.position, 0.0));

    // The foot's offsets span the foot; the other edges' span the luff.
    m_luffCurveData = FivePointCurve(m_luff);
    m_lateralLuffCurveData = FivePointCurve(m_luff);
    m_gaffCurveData = FivePointCurve(m_luff);
    // Built to the luff's length like the others, then rescaled, which needs m_foot to be set
    // already.
    m_footCurveData = FivePointCurve(m_luff);
    m_footCurveData->Scale(m_foot, false);
    m_splitClewCurve = FivePointCurve(m_luff);
    // Held by value, so the destructor has nothing to delete for it. The assignment replaces the
    // whole object, which is why the dirty flag is set afterwards.
    m_footCurveSection = CSailSection(this, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    m_footCurveSection.SetDirty(true);

    m_luffCurve = new SimpleLuffCurve;
    m_maxCurve = new BezierChain;
    m_leechCurve = new StraightLeech;
    // Nothing is built yet, and m_basicLeechDirty below starts true. The destructor's delete
    // accepts the null if no basic leech is ever made.
    m_basicLeechCurve = nullptr;
    m_leechStyle = 0;

    // One entry, in step with the single leech segment set on the next line.
    m_leechHollow.assign(1, kDefaultLeechHollow);
    m_numLeechSegments = 1;
    m_relativeMode = false;
    m_initialUpdate = false;
    m_footParallel = false;
    m_battensUseAngle = true;
    m_headParallelSection = false;
    m_forceUpdate = false;
    m_autoConverge = true;
    m_hasCunningham = false;
    m_cunninghamHeight = kDefaultCunninghamHeight;

    // The same three corners that InitDefaultPatches gives a Main, the type set above; a change to
    // one list needs the other changed too.
    m_patches.push_back(new CSailPatch(this, PatchLocation::Head));
    m_patches.push_back(new CSailPatch(this, PatchLocation::Clew));
    m_patches.push_back(new CSailPatch(this, PatchLocation::Tack));

    m_markSpreaders = m_markMeasurements = m_markReefedSpreaders = false;
    // Starting dirty makes the first request for mesh or leech points call rebuild_surface before
    // it reads any geometry.
    m_geomDirty = m_viewDirty = m_extraDirty = m_basicLeechDirty = true;
    m_staticTranslate = false;
    const GlobalSettings& settings = sailsettings::Settings();
    // The toggles are copied, so a later change to the global settings does not alter this sail
    // through these fields.
    m_showRig = settings.GetShowRig3D();
    m_showSurface = settings.GetShowSurface3D();
    m_showMesh = settings.GetShowNet3D();
    m_showSections = settings.GetShowSections3D();
    m_showChords = settings.GetShowChords3D();
    m_showVerticals = settings.GetShowVerticals3D();
    m_showSheetLines = settings.GetShowSheetLines3D();
    m_showBattens = settings.GetShowBattens3D();
    m_showPanels = settings.GetShowPanels3D();
    m_showSeams = settings.GetShowSeams3D();
    m_showPatches = settings.GetShowPatches3D();
    m_showPatchOutlines = settings.GetShowPatchesOutlines3D();
    m_showDetails = settings.GetShowDetails3D();
    m_showTangents = m_showGeodesics = false;
    m_3DScale = m_paramScale = m_dataScale = 1.0;
    m_fiberLayout = nullptr;
    m_cuttingPattern = nullptr;

    for (int i = 0; i < 4; ++i)
        m_sectionsQuickA[i] = m_sectionsQuickB[i] = 0.0;
    m_sectionsQuickC = kDefaultSectionsQuickC;
    m_sectionsQuickN = kDefaultSectionsQuickN;

    // Ten slots over the four default colours.
    for (int i = 0; i < kNumMaterials; ++i) {
        // The colours repeat every four slots: slot 5 takes colour 1 and slot 9 also takes colour
        // 1.
        m_materialColour[i] = settings.GetDefaultMaterialColour(i % 4);
        // Names count from one while slots count from zero, so slot 0 is "Material 1".
        m_materialName[i].Format("Material %d", i + 1);
    }
    for (int i = 0; i < kNumCustomMeasureBars; ++i) {
        m_customMeasureBarName[i] = "";
        m_customMeasureBarValue[i] = 0.0;
    }

    m_roachInnerEnd = settings.GetRoachInnerEnd();
    m_spinPoleAngle = kDefaultSpinPoleAngle;
    m_lensFootPatch = new CLensFootPatch(this);

    m_useAutoTopBatten = false;
    m_autoBattenDirection = 0;
    m_predictionLuffOffsetFrac = 1.0;
    m_predictionLuffOffsetMode = true;
    m_predictionFootFrac = 1.0;
    m_useForeAftMaxHandleLength = false;
    m_splitClewEnabled = false;
    m_splitClewClewHeight = m_splitClewFootLength = m_splitClewBoomOffset = 0;
    m_corvinFeaturesEnabled = m_materialsUseLibrary = false;
    m_finishedHeadBoardWidth = -1;
    m_useRollerReefing = false;
    m_gaffSpreadSection = false;

    m_surfaceImageData = new SailSurfaceImageData;
    // The image data needs its link back to this sail; SetSurfaceImageData makes the same link for
    // a replacement.
    m_surfaceImageData->SetSailData(this);

    m_codeZero = m_sailglanceExport = false;
    m_tapeLayout = nullptr;
    m_quickRoachValue = 0;
    m_use3DMaterials = false;
    for (int& id : m_materialID)
        id = 0;
    m_draftStripeWidth = m_trimStripeWidth = kDefaultStripeWidth;
    m_draftStripeColour = m_trimStripeColour = settings.Get3DStripeColour();

    m_splitClewSectionEnabled = false;
    m_splitClewSectionLowerLeech = 0;
    m_splitClewBattenRebuild = true;
    m_splitClewBattenValues[0] = m_splitClewBattenValues[1] = 0;
    m_splitClewScaleBattensMode = false;

    m_rasterBackgroundEnabled = false;
    m_rasterBackground = colourRef(255, 255, 255, 255);
    m_cunninghamHeightAbs = false;
    m_detailPatchesUseAbs = false;
    m_luffType = kDefaultLuffType;
    m_showStarboardTack = false;
}

// Both outputs are written whatever the index: one out of range yields an empty name and 0.0, so
// callers never read stale values.
void CBasicSail::GetCustomMeasureBarData(int i, CString& name, double& value) const
{
    const bool inRange = i >= 0 && i < kNumCustomMeasureBars;
    name = inRange ? m_customMeasureBarName[i] : CString("");
    value = inRange ? m_customMeasureBarValue[i] : 0.0;
}

void CBasicSail::SetCustomMeasureBarData(int i, const CString& name, double value)
{
    // An index out of range is ignored silently, leaving the table unchanged.
    if (i < 0 || i >= kNumCustomMeasureBars)
        return;
    m_customMeasureBarName[i] = name;
    m_customMeasureBarValue[i] = value;
}

void CBasicSail::CreateGLDisplayList()
{
    if (m_displayList != nullptr) {
        // Deleting the handle does not release the OpenGL list behind it, so the list has to be
        // freed first, while the handle still exists.
        m_displayList->FreeList();
        delete m_displayList;
    }
    m_displayList = new CGLEnabledView::CGLDispList;
}

// The sail takes ownership of data and deletes the set it held, so the caller must not free data
// afterwards, and pointers to the old set become invalid.
void CBasicSail::SetSurfaceImageData(SailSurfaceImageData* data)
{
    // Freeing the set already held would leave the sail pointing at freed memory, and
    // the drawing and the record read the set without a check.
    if (data == nullptr || data == m_surfaceImageData)
        return;
    delete m_surfaceImageData;
    m_surfaceImageData = data;
    m_surfaceImageData->SetSailData(this);
}

// Rebuilds the patches from m_sailType, so the type must be set before the call. The old patches
// are deleted, so their edits are lost and pointers to them dangle.
void CBasicSail::InitDefaultPatches()
{
    // A gaff topsail's head patch has a location of its own without a name.
    constexpr auto kTopsailHead = static_cast<PatchLocation::Type>(9);
    for (CSailPatch* patch : m_patches)
        delete patch;
    // The vector still holds the deleted pointers; without this the destructor would delete them a
    // second time.
    m_patches.clear();
    std::vector<PatchLocation::Type> locations;
    if (m_sailType == GaffLow)
        locations = {PatchLocation::Clew, PatchLocation::Tack, PatchLocation::Peak, PatchLocation::Throat};
    else if (m_sailType == GaffTopsail)
        locations = {kTopsailHead, PatchLocation::Peak, PatchLocation::Throat};
    else
        locations = {PatchLocation::Head, PatchLocation::Clew, PatchLocation::Tack};
    for (PatchLocation::Type location : locations)
        m_patches.push_back(new CSailPatch(this, location));
}

CBasicSail::~CBasicSail()
{
    // The rig, hull, cutting pattern and layouts belong to whoever made them. The
    // display-list handle goes with the sail; its OpenGL list, if any, goes with the
    // context that compiled it.
    delete m_displayList;
    DeleteTurnedSurfaces();
    DeleteDetails();
    DeleteSections();
    for (CSailPatch* patch : m_patches)
        delete patch;
    delete m_lensFootPatch;
    delete m_surfaceImageData;
    delete m_luffCurve;
    delete m_maxCurve;
    delete m_leechCurve;
    delete m_basicLeechCurve;
    delete m_luffCurveData;
    delete m_lateralLuffCurveData;
    delete m_gaffCurveData;
    delete m_footCurveData;
    delete m_splitClewCurve;
    delete m_splitClewBatten;
}
