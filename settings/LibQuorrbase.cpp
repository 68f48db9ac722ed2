// Start-up of the core library: the stored classes it declares, in the order the
// class list has always had them; the link into the host's chain of modules; and
// the one settings object with its exported accessors.
#include "settings/LibQuorrbase.h"

#include "platform/Object.h"
#include "settings/GlobalSettings.h"

namespace {

// Every class that the library's archives store, with its schema number and its
// recorded base, in registration order. The recorded base decides which stored
// classes a reader accepts when it asks for a base class, and is CObject for most
// classes, also for several that derive from another class of the program
// (CSailCrossCut from CSailCut, CompositeBaseMaterial from BeamMaterial): a stored
// cross cut is refused where a reader asks for a CSailCut, as it always was.
// Each class's own record takes its entry over when the class's code is linked.
const platform::DeclaredClass kStoredClasses[] = {
    {"CFlyingRireVavuru", 4, "CObject"},
    {"CBeamAnalysisModule", 22, "CObject"},
    {"CBeamAnalysisBase", 28, "CObject"},
    {"Elements", 1, "CObject"},
    {"FiberMaterial", 6, "CObject"},
    {"IDManager", 1, "CObject"},
    {"MastPanel", 10, "CObject"},
    {"Material", 2, "CObject"},
    {"Node", 6, "CObject"},
    {"Nodes", 1, "CObject"},
    {"InternalConstraints", 3, "CObject"},
    {"CVSPanelSailMold", 3, "CSailMold"},
    {"CVSSailMold", 1, "CObject"},
    {"CAsymQuickData", 1, "CObject"},
    {"CBasicSail", 78, "CObject"},
    {"BeamElem", 12, "CObject"},
    {"BeamMaterial", 1, "CObject"},
    {"CableProperties", 7, "CObject"},
    {"CM2Mesh", 17, "CObject"},
    {"CompositeBaseMaterial", 3, "CObject"},
    {"CompositeMaterial", 2, "CObject"},
    {"CZoneCutRecord", 2, "CObject"},
    {"CSeamCutRecord", 3, "CObject"},
    {"CEditableCurve", 1, "CObject"},
    {"CFiberDensityMeasure", 1, "CObject"},
    {"CFiberDensityMeasureDefined", 2, "CFiberDensityMeasure"},
    {"CFiberDistMeasure", 1, "CObject"},
    {"CFiberHeadConfig", 3, "CObject"},
    {"CFiberMachine", 6, "CObject"},
    {"CFlickerData", 1, "CObject"},
    {"CForeTriangle", 7, "CObject"},
    {"DAZPanel2d", 2, "CObject"},
    {"CNURBSCurve", 1, "CObject"},
    {"CNURBSSurface", 2, "CObject"},
    {"CPatchOutline", 3, "CObject"},
    {"CHullData", 6, "CObject"},
    {"CHullStanchions", 2, "CObject"},
    {"CStanchion", 1, "CObject"},
    {"CBoat", 5, "CObject"},
    {"real_hull_data", 6, "CObject"},
    {"real_coach_data", 5, "CObject"},
    {"real_beam_data", 5, "CObject"},
    {"real_boat_data", 5, "CObject"},
    {"IGESData", 1, "CObject"},
    {"CCorvinParasailDetail", 3, "CObject"},
    {"CMastData", 22, "CObject"},
    {"DAZSailMold", 1, "CObject"},
    {"CPatchLayer", 16, "CObject"},
    {"CPatchOutlineNew", 3, "CObject"},
    {"CRadialPatchGores", 9, "CObject"},
    {"CSpinHoist", 4, "CObject"},
    {"CRigData", 51, "CObject"},
    {"CRigDiamond", 6, "CRigSpreader"},
    {"CRigGaff", 5, "CObject"},
    {"CRigSpreader", 9, "CObject"},
    {"CRigTrack", 3, "CObject"},
    {"CSailBatten", 11, "CObject"},
    {"CSailCrossCut", 1, "CObject"},
    {"CSailCut", 5, "CObject"},
    {"CSailCuttingPattern", 15, "CObject"},
    {"CSailDraftStrip", 2, "CObject"},
    {"CSailFiberBundle", 16, "CObject"},
    {"CSailFiberLayout", 7, "CObject"},
    {"CSailImage", 4, "CObject"},
    {"CSailPanel", 8, "CObject"},
    {"CSailPatch", 15, "CObject"},
    {"CSailRadialCut", 3, "CSailCut"},
    {"CSailRadialPatch", 3, "CObject"},
    {"CSailReefPoint", 8, "CObject"},
    {"CSailSection", 5, "CObject"},
    {"CSailSlide", 3, "CObject"},
    {"CSailStackPatch", 2, "CObject"},
    {"CSailTellTale", 3, "CObject"},
    {"CSailWindow", 3, "CObject"},
    {"CSailZone", 5, "CObject"},
    {"CSailZoneContents", 7, "CObject"},
    {"CSavedCurve", 2, "CObject"},
    {"ShroudCables", 1, "CObject"},
    {"CSpinQuickData", 2, "CObject"},
    {"CUVCover", 10, "CObject"},
    {"CUVCoverOutline", 4, "CObject"},
    {"CViewLocation", 1, "CObject"},
    {"VTKData", 2, "CObject"},
    {"AeroResults", 0, "CObject"},
    {"BattenPatchPanel", 3, "CObject"},
    {"CBeamAnalysisMastData", 12, "CObject"},
    {"CCFDResultRecord", 1, "CVersionRecord"},
    {"CCSVLoadData", 1, "CObject"},
    {"DetailPatchShape", 2, "CObject"},
    {"EnsightPart", 1, "CObject"},
    {"FiberKeyPoints", 1, "CObject"},
    {"FiberKeyPt", 1, "CObject"},
    {"CFiberScrim", 1, "CObject"},
    {"CFiberScrimEntry", 1, "CObject"},
    {"Filehandler_3dm", 2, "CObject"},
    {"HeadsailRigMeasurements", 3, "CObject"},
    {"HeadsailStayMeasurements", 1, "CObject"},
    {"CHullRecord", 1, "CVersionRecord"},
    {"CIGESRecord", 1, "CVersionRecord"},
    {"CLensFootPatch", 2, "CObject"},
    {"MainsailRigMeasurements", 2, "CObject"},
    {"CMapRecord", 1, "CObject"},
    {"MastPanelSectionInfo", 3, "CObject"},
    {"Material3DData", 1, "CObject"},
    {"MeshBatten", 2, "CObject"},
    {"MeshFixedPoint", 1, "CObject"},
    {"MeshFixedPoints", 1, "CObject"},
    {"CQBMeshRecord", 1, "CVersionRecord"},
    {"MeshReefingOptions", 2, "CObject"},
    {"COpSetRecord", 7, "CVersionRecord"},
    {"CPanelSeamData", 2, "CObject"},
    {"CPatchStackSeams", 2, "CObject"},
    {"CReefPatchPanel", 4, "CObject"},
    {"ReefSlideData", 2, "CObject"},
    {"CRetrievalDetailPatch", 1, "CObject"},
    {"CRetrievalDetailPatchLayer", 1, "CObject"},
    {"RigCable", 9, "CObject"},
    {"RigCables", 1, "CObject"},
    {"RigCableNodeElemData", 1, "CObject"},
    {"RigCableNodeElemDataEntry", 1, "CObject"},
    {"CRigCheckStay", 8, "CObject"},
    {"CRigDataNotes", 1, "CObject"},
    {"CRigRecord", 1, "CVersionRecord"},
    {"CRireVavuruImport3DM", 1, "CObject"},
    {"CRireVavuruRecord", 1, "CVersionRecord"},
    {"CRireVavuruCatalogueCachedData", 1, "CObject"},
    {"SailRigMeasurements", 1, "CObject"},
    {"SpinSailRigMeasurements", 1, "CObject"},
    {"SailSurfaceImageData", 1, "CObject"},
    {"SailSurfaceImageCurves", 2, "CObject"},
    {"CSailMeshRecord", 6, "CObject"},
    {"SailSurfaceImageLuffCurve", 1, "CObject"},
    {"CSailTrimLine", 1, "CObject"},
    {"CQBSailRecord", 1, "CObject"},
    {"SimpleSectionCurve", 1, "CObject"},
    {"CquorrbaseDoc", 3, "CDocument"},
    {"CSpreaderDetailPatch", 2, "CObject"},
    {"StructuralResults", 0, "CObject"},
    {"CTriMesh", 1, "CObject"},
    {"CUDTapeGroup", 4, "CObject"},
    {"CUDTapeLayout", 4, "CObject"},
    {"CUDTapeMachine", 3, "CObject"},
    {"CUDTapeOutline", 1, "CObject"},
    {"CVersionRecord", 1, "CObject"},
    {"CVPPResultRecord", 1, "CVersionRecord"},
    {"CRvDataMap", 1, "CObject"},
    {"CRvHullComponent", 2, "CObject"},
    {"CRvHullData", 1, "CObject"},
    {"CYachtRecord", 1, "CVersionRecord"},
    {"ZoneSeamGenConfig", 1, "CObject"},
};

constexpr int kStoredClassCount = static_cast<int>(sizeof kStoredClasses / sizeof kStoredClasses[0]);
static_assert(kStoredClassCount == 150);

// Declared before any other static initialiser of the library runs, so that the
// classes' own records, registering as their files are initialised, keep the
// table's order.
struct ClassDeclaration {
    ClassDeclaration() { platform::DeclareClasses(kStoredClasses, kStoredClassCount); }
};
__attribute__((init_priority(200))) const ClassDeclaration kClassDeclaration;

AFX_EXTENSION_MODULE g_libQuorrbaseModule;

// The library-wide settings pointer; other modules reach it through GetGlobalSettings.
GlobalSettings* g_globalSettings = nullptr;

// Loading: join the module chain, then create the settings with their constructor
// defaults. The profile is read only when a host asks for it (ReadSettings).
void AttachLibQuorrbase()
{
    if (!AfxInitExtensionModule(g_libQuorrbaseModule, nullptr))
        return;
    new CDynLinkLibrary(g_libQuorrbaseModule); // freed with the module's other links
    g_globalSettings = new GlobalSettings;
    AfxSocketInit();
}

// Unloading frees this module's chain links only. The settings object is left
// alone: it lives until CloseLibQuorrbase.
void DetachLibQuorrbase() { AfxTermExtensionModule(g_libQuorrbaseModule); }

} // namespace

QUORR_LIBRARY_STARTUP(AttachLibQuorrbase, DetachLibQuorrbase)

CDynLinkLibrary* InitLibQuorrbase() { return new CDynLinkLibrary(g_libQuorrbaseModule); }

void CloseLibQuorrbase()
{
    // Cleared before the delete, so a second close, or a reader during the
    // settings' destruction, sees no settings instead of freed ones.
    GlobalSettings* settings = g_globalSettings;
    g_globalSettings = nullptr;
    delete settings;
}

GlobalSettings* GetGlobalSettings() { return g_globalSettings; }
