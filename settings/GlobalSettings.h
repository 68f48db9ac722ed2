// The one settings object of the core library: every user preference of the suite
// (colours, view toggles, units, output options, design and aerodynamic defaults,
// nesting, folders) and the per-user libraries of materials, machines, sections,
// curves and views. Reached through GetGlobalSettings().
#pragma once

#include "geometry/ModelRounding.h"
#include "geometry/Point2d.h"
#include "geometry/Point3d.h"
#include "geometry/Point3i.h"
#include "geometry/colourRef.h"
#include "platform/CString.h"
#include "platform/Rect.h"
#include "settings/OwnedCopy.h"
#include "settings/LibraryTemplate.h"
#include "settings/MaterialLib.h"
#include "settings/ViewOptions.h"
#include "settings/CatalogueEntry.h"

#include <utility>

// Keeps the user's preferences and the per-user libraries in one object, as plain fields whose
// defaults stand in their declarations. The constructor fills in what depends on the installation
// (template paths, data folders, owned objects); ReadSettings then lays the stored values over
// that state, and WriteSettings sends it back. In between, callers change fields through
// accessors, which store what they are given unless noted, and edit the libraries in place through
// references. The conversion methods translate between model units and the user's units. Owned
// objects sit in OwnedCopy holders, so the classes named below need not be complete here.
class CFileDialog;
class CWinApp;

// Library entries and owned objects of later subsystems: only named here, complete
// where the settings object creates, copies or deletes them.
class CSailFiberBundle;
class SceneLighting;
class CUserMeasurementLib;
class CFiberMachine;
class CFiberHeadConfig;
class CUDTapeMachine;
class CFiberScrim;
class CFiberDensityMeasureDefined;
class FiberMaterial;
class CSavedCurve;
class CViewLocation;
class GLMaterial;
class Material3DData;
class BeamMaterial;
class CompositeMaterial;
class CompositeBaseMaterial;
class MastPanelSectionInfo;

// The leech style of the leech curves (geometry/LeechCurve.h).
enum LeechStyle_t : int;

// The object has no lock and sends no notice of changes. A setter alters only its field, so a view
// that has already read a value goes on using the old one until it asks again, and use from
// several threads must be ordered by the callers. SetCurveLibraryFileName is the accessor that
// also writes to the profile; a change made through the inline setters lasts only if WriteSettings
// runs later.
class GlobalSettings {
public:
    // Length units: 0-2 the metric system, 3-4 the imperial system. The selector
    // enumerations are 32-bit, as the profile stores them.
    enum UiUnits_t : int { UNITS_M = 0, UNITS_MM = 1, UNITS_CM = 2, UNITS_FT = 3, UNITS_IN = 4 };
    // The numbers are part of the stored form, so a new unit has to take a new number. Renumbering
    // would make a stored choice come back as another unit.
    enum LoadUnit_t : int { LOAD_NEWTON = 0, LOAD_TONNE = 1, LOAD_GPA = 2, LOAD_KG = 3 };

    // The kinds of file dialog whose folder is remembered.
    enum ExportType : int {
        // The values double as indices into m_directories, which is why they start at 0 and run
        // without gaps.
        ExportGeneral = 0,
        ExportPatch = 1,
        ExportPanel = 2,
        ExportFiber = 3,
        ExportBatten = 4,
        ExportUV = 5,
        ExportDetail = 6,
        // The constructor gives this type a starting folder through SetCurveLib, which keeps the
        // folder part of the path of curves.txt in the user data folder.
        ExportCurveLib = 7,
        // This folder follows the measurement library file: SetMeasureLibFilename rewrites it each
        // time, so it never needs setting on its own.
        ExportMeasurementLib = 8,
        // The highest index in use. A further type takes 10 and needs EXPORT_TYPE_COUNT raised to
        // 11 in the same change, or its folder would lie past the end of m_directories.
        ExportMaterial3D = 9,
    };
    // Sizes m_directories, so it has to stay one more than the highest ExportType value.
    static constexpr int EXPORT_TYPE_COUNT = 10;

    // Values chosen by the code that reads each setting; the settings only keep them.
    enum BattenMarkStyle : int {};
    // An enumeration with a fixed underlying type and no enumerators can hold every int, so a cast
    // from a stored number is always well defined. The separate types still help the compiler: a
    // LabelStyle cannot be passed where a DAZTextStyle is wanted without a cast.
    enum LabelStyle : int {};
    enum DAZTextStyle : int {};
    // SetUCOutputOption takes this type, so a caller holding a plain number must cast it; going
    // back to int needs no cast.
    enum UC_Output_t : int {};

    // How the aerodynamic analysis scales the wind speed V with the height z:
    // uniform; V * 0.04 / 0.41 * ln(z / 0.0002); V * (z / 10)^0.11;
    // V * ln(z / 0.0002) / ln(50000), equal to V at 10 m (the default); 4 acts as 3.
    enum WindTwistProfile_t : int { WIND_UNIFORM = 0, WIND_LOG = 1, WIND_POWER = 2, WIND_LOG_10M = 3, WIND_LOG_10M_B = 4 };

    // The remembered placement of a child window.
    struct WindowState {
        // Left, top, right and bottom edges, so width and height are differences: the curve
        // editor's default of 200, 200, 776, 477 is 576 wide and 277 high.
        CRect rect;
        // Kept beside the rectangle and not in place of it, so the two can be stored and restored
        // independently.
        bool maximised = false;
        // Zero in the defaults of all the windows except the main 2D window, which starts with
        // 470.
        int borderWidth = 0;
    };

    // The patch editor's options. The fifth and seventh flags are kept but have
    // no profile key and no reader.
    struct patch_edit_options {
        // These initialisers are the editor's starting state, since m_patchEditOptions is declared
        // without values of its own. Changing one here changes the default of the whole settings
        // object.
        bool editAll = true;
        bool viewSeams = false;
        bool showAllGores = false;
        bool showSelectedGores = true;
        bool reserved5 = false;
        bool scaleAll = false;
        bool reserved7 = false;
    };

    // Fills only what a field initialiser cannot: the type flags of the cloth libraries, the two
    // owned objects and the paths under the program and user data folders. It has an effect on
    // disk, since it may create the autosave folder, and it does not read the profile. A new
    // object therefore holds defaults until ReadSettings is called.
    GlobalSettings();
    // Copies are independent: every library entry, the scene lighting and the saved
    // fibre bundle are copied, never shared.
    GlobalSettings(const GlobalSettings& other);
    // Defaulted, so members are assigned one by one and the result is only as deep as each
    // member's own assignment. A new member that owns an object through a raw pointer would end up
    // shared by two settings objects and deleted twice; such objects belong in an OwnedCopy.
    GlobalSettings& operator=(const GlobalSettings& other);
    // Defined in the .cpp because destroying the OwnedCopy members and the libraries needs their
    // complete classes, which are only named in this header. Being virtual, it also lets a derived
    // settings object be deleted through a pointer to this class.
    virtual ~GlobalSettings();

    // Store and restore every setting in the host's profile, then the per-user
    // library files. Nothing is reported.
    virtual void WriteSettings(CWinApp* app);
    // A key absent from the profile leaves its field alone. On a new object that field keeps its
    // default; on an object already in use it keeps the current value, so reading again does not
    // amount to a reset.
    virtual void ReadSettings(CWinApp* app);

    // ---- Units and conversions ----------------------------------------------------
    UiUnits_t GetUiUnits() const { return m_uiUnits; }
    // Changes only how lengths are shown and entered. The lengths held in this object stay in
    // model units and need no conversion when the unit changes.
    void SetUiUnits(UiUnits_t u) { m_uiUnits = u; }
    UiUnits_t GetDXFUnits() const { return m_dxfUnits; }
    // Independent of the display unit: by default the user works in metres while drawings are
    // exchanged in millimetres.
    void SetDXFUnits(UiUnits_t u) { m_dxfUnits = u; }
    LoadUnit_t GetLoadOutputUnit() const { return m_loadOutputUnit; }
    void SetLoadOutputUnit(LoadUnit_t u) { m_loadOutputUnit = u; }

    // Takes a length in whole model units. The int and double forms are separate overloads, so an
    // argument of type long fits both equally well and does not compile without a cast.
    double ToUiUnits(int v) const;
    double ToUiUnits(double v) const;
    // Converts to the unit named by the caller and not to the one chosen in the settings. The unit
    // comes first; the forms without it use the settings' choice.
    double ToUiUnits(UiUnits_t unit, double v) const;
    // Integer model coordinates go in and floating-point ones come out, because a whole model unit
    // is seldom a whole number of display units. Plane points, by contrast, are Point2d on both
    // sides.
    Point3d ToUiUnits(Point3i p) const;
    Point2d ToUiUnits(Point2d p) const;
    // The Small forms belong together: a number produced here is meant to be labelled with
    // GetUiUnitSmallStr and read back with FromUiUnitsSmall. Mixing them with the plain forms
    // would pair a value with the wrong unit.
    double ToUiUnitsSmall(double v) const;
    // An area scales with the square of the length factor, so it must not go through ToUiUnits:
    // where a length is divided by 10, an area is divided by 100.
    double ToUiUnitsSqr(double area) const;
    // The result is a whole number of model units, so a fraction of a unit in the input is lost. A
    // value shown and read back unchanged can therefore differ slightly from a stored double, and
    // code that needs the fraction should keep its own value.
    int FromUiUnits(double v) const;
    Point3i FromUiUnits(Point3d p) const;
    // Keeps doubles, so plane points do not lose fractions as the Point3i and int forms do.
    Point2d FromUiUnits(Point2d p) const;
    Point3i FromUiUnits(UiUnits_t unit, Point3d p) const;
    int FromUiUnits(UiUnits_t unit, double v) const;
    int FromUiUnitsSmall(double v) const;
    // Stays in double on both sides because areas in model units outgrow an int quickly: the
    // default nesting sheet of 2000000 by 140000 already has an area of 280000000000, while a
    // 32-bit int ends at 2147483647.
    double FromUiUnitsSqr(double area) const;
    double ToDXFUnits(int v) const;
    double ToDXFUnits(double v) const;
    Point3d ToDXFUnits(Point3i p) const;
    Point2d ToDXFUnits(Point2d p) const;
    // The only conversion from drawing units here; it takes plane points, so a single length has
    // to travel as one coordinate of a point.
    Point2d FromDXFUnits(Point2d p) const;

    const CString& GetUiUnitStr() const;
    // For a length converted with an explicit unit, as ToUiUnits(unit, v) does. The form without
    // an argument would name the settings' unit, which may be another one.
    const CString& GetUiUnitStr(UiUnits_t unit) const;
    const CString& GetUiUnitSmallStr() const;
    CString GetUiUnitSqrStr() const;
    int GetUiUnitPrecision() const;
    CString ToUiUnitStr(double v) const;
    CString ToUiUnitSmallStr(double v) const;
    CString ToUiUnitSqrStr(double area) const;

    // The area argument is used by the gigapascal unit only.
    double ToUILoadUnit(double v, double area) const;
    // To get a load back unchanged, pass the same area that was given to ToUILoadUnit. In
    // gigapascals the number shown is a stress, and it turns into a force only through that area;
    // in the other units the argument has no effect.
    double FromUILoadUnit(double v, double area) const;
    CString GetUILoadUnitStr() const;
    CString GetUILoadUnitStrShort() const;

    // ---- Cutting, plotting and output ---------------------------------------------
    bool GetFlipped() const { return m_flipped; }
    void SetFlipped(bool v) { m_flipped = v; }
    bool GetBroadseam() const { return m_broadseam; }
    void SetBroadseam(bool v) { m_broadseam = v; }
    // The field is a plain int, so the getter casts. Since the enumeration accepts every int, a
    // number that no reader knows passes through unchanged and has to be handled where it is used.
    BattenMarkStyle GetDrawFullBatten() const { return static_cast<BattenMarkStyle>(m_drawFullBatten); }
    void SetDrawFullBatten(BattenMarkStyle v) { m_drawFullBatten = v; }
    bool GetDrawFullDraftStripe() const { return m_drawFullDraftStripe; }
    void SetDrawFullDraftStripe(bool v) { m_drawFullDraftStripe = v; }
    bool GetSeamBottom() const { return m_seamBottom; }
    void SetSeamBottom(bool v) { m_seamBottom = v; }
    bool GetStraightBottom() const { return m_straightBottom; }
    void SetStraightBottom(bool v) { m_straightBottom = v; }
    bool GetRadialSurface() const { return m_radialSurface; }
    void SetRadialSurface(bool v) { m_radialSurface = v; }
    bool GetZoneSeamsShaped() const { return m_zoneSeamsShaped; }
    void SetZoneSeamsShaped(bool v) { m_zoneSeamsShaped = v; }
    bool GetBattenDoubleLines() const { return m_battenDoubleLines; }
    void SetBattenDoubleLines(bool v) { m_battenDoubleLines = v; }
    int GetBattenBaseLine() const { return m_battenBaseLine; }
    void SetBattenBaseLine(int v) { m_battenBaseLine = v; }
    int GetCrossCutDefaultStyle() const { return m_crossCutDefaultStyle; }
    void SetCrossCutDefaultStyle(int v) { m_crossCutDefaultStyle = v; }
    bool GetSectionEditBanks() const { return m_sectionEditBanks; }
    void SetSectionEditBanks(bool v) { m_sectionEditBanks = v; }
    bool GetDrawDetailText() const { return m_drawDetailText; }
    void SetDrawDetailText(bool v) { m_drawDetailText = v; }
    bool GetWriteByMaterial() const { return m_writeByMaterial; }
    void SetWriteByMaterial(bool v) { m_writeByMaterial = v; }
    bool GetPlotSeams() const { return m_plotSeams; }
    void SetPlotSeams(bool v) { m_plotSeams = v; }
    bool GetDAZLimit() const { return m_dazLimit; }
    void SetDAZLimit(bool v) { m_dazLimit = v; }
    bool GetDXFAlignedOutput() const { return m_dxfAlignedOutput; }
    void SetDXFAlignedOutput(bool v) { m_dxfAlignedOutput = v; }
    bool GetPlotSeamsTemp() const { return m_plotSeamsTemp; }
    // A flag of its own: neither this setter nor SetPlotSeams touches the other's field, so code
    // that wants both to agree must set both.
    void SetPlotSeamsTemp(bool v) { m_plotSeamsTemp = v; }
    DAZTextStyle GetDAZNumberStyle() const { return static_cast<DAZTextStyle>(m_dazNumberStyle); }
    // Takes a plain int although the getter returns the enumeration, so a number from a control
    // can be stored without a cast. SetNumberingStyle works the same way.
    void SetDAZNumberStyle(int v) { m_dazNumberStyle = v; }
    int GetDAZTextHeight() const { return m_dazTextHeight; } // model units
    void SetDAZTextHeight(int v) { m_dazTextHeight = v; }
    LabelStyle GetNumberingStyle() const { return static_cast<LabelStyle>(m_numberingStyle); }
    void SetNumberingStyle(int v) { m_numberingStyle = v; }
    // Both factors are returned together through the references, and both are overwritten. There
    // is no way to ask for one alone.
    void GetUCScale(double& x, double& y) const { x = m_ucScaleX; y = m_ucScaleY; }
    void SetUCScale(double x, double y) { m_ucScaleX = x; m_ucScaleY = y; }
    UC_Output_t GetUCOutputOption() const { return static_cast<UC_Output_t>(m_ucOutputOption); }
    void SetUCOutputOption(UC_Output_t v) { m_ucOutputOption = v; }
    bool GetShowDAZFileTypeDialog() const { return m_showDAZFileTypeDialog; }
    void SetShowDAZFileTypeDialog(bool v) { m_showDAZFileTypeDialog = v; }
    CString GetDAZFileTypeString() const { return m_dazFileTypeString; }
    void SetDAZFileTypeString(const CString& v) { m_dazFileTypeString = v; }
    bool GetDAZApplyTransform() const { return m_dazApplyTransform; }
    void SetDAZApplyTransform(bool v) { m_dazApplyTransform = v; }
    bool GetRoachInnerEnd() const { return m_roachInnerEnd; }
    void SetRoachInnerEnd(bool v) { m_roachInnerEnd = v; }
    bool GetIncludePanelPartName() const { return m_includePanelPartName; }
    void SetIncludePanelPartName(bool v) { m_includePanelPartName = v; }
    bool GetPlotPanelText() const { return m_plotPanelText; }
    void SetPlotPanelText(bool v) { m_plotPanelText = v; }
    bool GetPanelsUseMaterialLib() const { return m_panelsUseMaterialLib; }
    void SetPanelsUseMaterialLib(bool v) { m_panelsUseMaterialLib = v; }
    double GetPanelSegmentSmoothingAngleLimit() const { return m_panelSegmentSmoothingAngleLimit; }
    void SetPanelSegmentSmoothingAngleLimit(double v) { m_panelSegmentSmoothingAngleLimit = v; }
    CString GetPanelLabelSeparator() const { return m_panelLabelSeparator; }
    void SetPanelLabelSeparator(const CString& v) { m_panelLabelSeparator = v; }
    bool GetWindowPanelExport() const { return m_windowPanelExport; }
    void SetWindowPanelExport(bool v) { m_windowPanelExport = v; }
    bool GetDrawUVCoversToPanels() const { return m_drawUVCoversToPanels; }
    void SetDrawUVCoversToPanels(bool v) { m_drawUVCoversToPanels = v; }
    int GetSewingMarkSize() const { return m_sewingMarkSize; }
    void SetSewingMarkSize(int v) { m_sewingMarkSize = v; }
    bool GetCutKnockbackCutout() const { return m_cutKnockbackCutout; }
    void SetCutKnockbackCutout(bool v) { m_cutKnockbackCutout = v; }
    bool GetUCEStraightRoach() const { return m_uceStraightRoach; }
    void SetUCEStraightRoach(bool v) { m_uceStraightRoach = v; }
    bool GetSimpleText() const { return m_simpleText; }
    void SetSimpleText(bool v) { m_simpleText = v; }
    bool GetWriteDesignDataTxt() const { return m_writeDesignDataTxt; }
    void SetWriteDesignDataTxt(bool v) { m_writeDesignDataTxt = v; }
    bool IsMarrenCustom() const { return m_marrenCustom; }
    void SetMarrenCustom(bool v) { m_marrenCustom = v; }

    // Layout template files; by default in the program's folder.
    CString& GetCrossCutLayoutTemplateFileName() { return m_crossCutLayoutTemplateFileName; }
    // The getters of the six template names hand out a reference to the field itself and need a
    // settings object that is not const. Assigning through that reference changes the setting just
    // as this setter does, so a caller that only wants to work on the text should copy it first.
    void SetCrossCutLayoutTemplateFileName(const CString& v) { m_crossCutLayoutTemplateFileName = v; }
    CString& GetRadialLayoutTemplateFileName() { return m_radialLayoutTemplateFileName; }
    void SetRadialLayoutTemplateFileName(const CString& v) { m_radialLayoutTemplateFileName = v; }
    CString& GetMitre1LayoutTemplateFileName() { return m_mitre1LayoutTemplateFileName; }
    void SetMitre1LayoutTemplateFileName(const CString& v) { m_mitre1LayoutTemplateFileName = v; }
    CString& GetMitre2LayoutTemplateFileName() { return m_mitre2LayoutTemplateFileName; }
    void SetMitre2LayoutTemplateFileName(const CString& v) { m_mitre2LayoutTemplateFileName = v; }
    CString& GetHybridLayoutTemplateFileName() { return m_hybridLayoutTemplateFileName; }
    void SetHybridLayoutTemplateFileName(const CString& v) { m_hybridLayoutTemplateFileName = v; }
    CString& GetVerticalLayoutTemplateFileName() { return m_verticalLayoutTemplateFileName; }
    void SetVerticalLayoutTemplateFileName(const CString& v) { m_verticalLayoutTemplateFileName = v; }

    // DXF layers and colour indices.
    CString GetDXFCutLayerName() const { return m_dxfCutLayerName; }
    // Stores the name as given; the colour indices are separate settings and do not follow it.
    void SetDXFCutLayerName(const CString& v) { m_dxfCutLayerName = v; }
    CString GetDXFPlotLayerName() const { return m_dxfPlotLayerName; }
    void SetDXFPlotLayerName(const CString& v) { m_dxfPlotLayerName = v; }
    int GetDXFCutColour() const { return m_dxfCutColour; }
    void SetDXFCutColour(int v) { m_dxfCutColour = v; }
    int GetDXFPlotColour() const { return m_dxfPlotColour; }
    void SetDXFPlotColour(int v) { m_dxfPlotColour = v; }

    // Seam layout generators.
    int GetVerticalWidth() const { return m_verticalWidth; }
    void SetVerticalWidth(int v) { m_verticalWidth = v; }
    int GetRadialWidth() const { return m_radialWidth; }
    void SetRadialWidth(int v) { m_radialWidth = v; }
    int GetCrossWidth() const { return m_crossWidth; }
    void SetCrossWidth(int v) { m_crossWidth = v; }
    int GetVerticalAlignment() const { return m_verticalAlignment; }
    void SetVerticalAlignment(int v) { m_verticalAlignment = v; }
    int GetRadialAlignment() const { return m_radialAlignment; }
    void SetRadialAlignment(int v) { m_radialAlignment = v; }
    int GetCrossAlignment() const { return m_crossAlignment; }
    void SetCrossAlignment(int v) { m_crossAlignment = v; }
    int GetVerticalCutOrientation() const { return m_verticalCutOrientation; }
    void SetVerticalCutOrientation(int v) { m_verticalCutOrientation = v; }
    int GetRadialCutOrientation() const { return m_radialCutOrientation; }
    void SetRadialCutOrientation(int v) { m_radialCutOrientation = v; }
    int GetCrossCutOrientation() const { return m_crossCutOrientation; }
    void SetCrossCutOrientation(int v) { m_crossCutOrientation = v; }
    double GetVerticalLeechAngle() const { return m_verticalLeechAngle; }
    void SetVerticalLeechAngle(double v) { m_verticalLeechAngle = v; }
    double GetRadialLeechAngle() const { return m_radialLeechAngle; }
    void SetRadialLeechAngle(double v) { m_radialLeechAngle = v; }
    double GetCrossLeechAngle() const { return m_crossLeechAngle; }
    void SetCrossLeechAngle(double v) { m_crossLeechAngle = v; }
    bool GetSeamScriptImportSeams() const { return m_seamScriptImportSeams; }
    void SetSeamScriptImportSeams(bool v) { m_seamScriptImportSeams = v; }
    bool GetSeamScriptImportZones() const { return m_seamScriptImportZones; }
    void SetSeamScriptImportZones(bool v) { m_seamScriptImportZones = v; }

    // Patches.
    patch_edit_options GetPatchEditOptions() const { return m_patchEditOptions; }
    // Replaces the whole set of options. GetPatchEditOptions returns a copy, so changing one flag
    // means reading the set, altering the copy and passing it back here; altering the copy alone
    // has no effect.
    void SetPatchEditOptions(const patch_edit_options& v) { m_patchEditOptions = v; }
    bool GetPatchOutlineEditAll() const { return m_patchOutlineEditAll; }
    void SetPatchOutlineEditAll(bool v) { m_patchOutlineEditAll = v; }
    bool GetDrawPatchMarks() const { return m_drawPatchMarks; }
    void SetDrawPatchMarks(bool v) { m_drawPatchMarks = v; }
    bool GetPatchOutlineFull() const { return m_patchOutlineFull; }
    void SetPatchOutlineFull(bool v) { m_patchOutlineFull = v; }
    bool GetMarkMidSeamPoint() const { return m_markMidSeamPoint; }
    void SetMarkMidSeamPoint(bool v) { m_markMidSeamPoint = v; }
    bool GetPatchMarkPanels() const { return m_patchMarkPanels; }
    void SetPatchMarkPanels(bool v) { m_patchMarkPanels = v; }
    bool GetPatchMarkAllLayers() const { return m_patchMarkAllLayers; }
    void SetPatchMarkAllLayers(bool v) { m_patchMarkAllLayers = v; }
    bool GetDrawWindwardPatches() const { return m_drawWindwardPatches; }
    void SetDrawWindwardPatches(bool v) { m_drawWindwardPatches = v; }
    bool GetPatchMaxSizeAbs() const { return m_patchMaxSizeAbs; }
    void SetPatchMaxSizeAbs(bool v) { m_patchMaxSizeAbs = v; }
    int GetPatchOutlineSegmentLimit() const { return m_patchOutlineSegmentLimit; }
    void SetPatchOutlineSegmentLimit(int v) { m_patchOutlineSegmentLimit = v; }
    bool GetStackPatchSeamsFromOutline() const { return m_stackPatchSeamsFromOutline; }
    void SetStackPatchSeamsFromOutline(bool v) { m_stackPatchSeamsFromOutline = v; }
    bool GetLensFootRelativeInput() const { return m_lensFootRelativeInput; }
    void SetLensFootRelativeInput(bool v) { m_lensFootRelativeInput = v; }

    // Nesting (lengths in model units).
    double GetNestSheetLength() const { return m_nestSheetLength; }
    void SetNestSheetLength(double v) { m_nestSheetLength = v; }
    double GetNestSheetWidth() const { return m_nestSheetWidth; }
    void SetNestSheetWidth(double v) { m_nestSheetWidth = v; }
    int GetNestSheetCount() const { return m_nestSheetCount; }
    // The count comes from a numeric field and is truncated: 3.9 gives 3.
    void SetNestSheetCount(double v) { m_nestSheetCount = modelunits::truncate(v); }
    double GetNestPartSpacing() const { return m_nestPartSpacing; }
    void SetNestPartSpacing(double v) { m_nestPartSpacing = v; }
    double GetNestEdgeSpacing() const { return m_nestEdgeSpacing; }
    void SetNestEdgeSpacing(double v) { m_nestEdgeSpacing = v; }
    double GetNestTiltAngle() const { return m_nestTiltAngle; }
    void SetNestTiltAngle(double v) { m_nestTiltAngle = v; }
    double GetNestEffTarget() const { return m_nestEffTarget; }
    void SetNestEffTarget(double v) { m_nestEffTarget = v; }
    double GetNestTimeLimit() const { return m_nestTimeLimit; }
    void SetNestTimeLimit(double v) { m_nestTimeLimit = v; }
    bool GetNestAutoClose() const { return m_nestAutoClose; }
    void SetNestAutoClose(bool v) { m_nestAutoClose = v; }
    CString GetNestFabPath() const { return m_nestFabPath; }
    void SetNestFabPath(const CString& v) { m_nestFabPath = v; }
    CString GetAutomaticNestingExternal() const { return m_automaticNestingExternal; }
    void SetAutomaticNestingExternal(const CString& v) { m_automaticNestingExternal = v; }
    int GetAutomaticNestingExternalType() const { return m_automaticNestingExternalType; }
    void SetAutomaticNestingExternalType(int v) { m_automaticNestingExternalType = v; }
    CString GetAutomaticNestingCommand() const { return m_automaticNestingCommand; }
    void SetAutomaticNestingCommand(const CString& v) { m_automaticNestingCommand = v; }
    bool GetAutomaticNestingPatches() const { return m_automaticNestingPatches; }
    void SetAutomaticNestingPatches(bool v) { m_automaticNestingPatches = v; }
    CString GetAutomaticNestingPatchesMod() const { return m_automaticNestingPatchesMod; }
    void SetAutomaticNestingPatchesMod(const CString& v) { m_automaticNestingPatchesMod = v; }
    bool GetAutomaticNestingSaveBeforeExport() const { return m_automaticNestingSaveBeforeExport; }
    void SetAutomaticNestingSaveBeforeExport(bool v) { m_automaticNestingSaveBeforeExport = v; }

    // ---- 3D view: colours and display toggles -------------------------------------
    const colourRef& GetSurfaceColour() const { return m_surfaceColour; }
    // Writes the colour into the caller's array through GetFloatVec. It is spelled differently
    // from GetSurfaceColour, whereas the other colours offer the array form as an overload under
    // one name.
    void GetSurfaceColor(float* out) const { m_surfaceColour.GetFloatVec(out); }
    void SetSurfaceColour(const colourRef& c) { m_surfaceColour = c; }
    // The reference is to the live field, so one kept by a caller shows later changes made by
    // SetMeshColour. It must not outlive the settings object.
    const colourRef& GetMeshColour() const { return m_meshColour; }
    void GetMeshColour(float* out) const { m_meshColour.GetFloatVec(out); }
    void SetMeshColour(const colourRef& c) { m_meshColour = c; }
    const colourRef& Get3DBackgroundColour() const { return m_3DBackgroundColour; }
    void Get3DBackgroundColour(float* out) const { m_3DBackgroundColour.GetFloatVec(out); }
    void Set3DBackgroundColour(const colourRef& c) { m_3DBackgroundColour = c; }
    const colourRef& Get3DUDTapeBackgroundColour() const { return m_3DUDTapeBackgroundColour; }
    void Get3DUDTapeBackgroundColour(float* out) const { m_3DUDTapeBackgroundColour.GetFloatVec(out); }
    void Set3DUDTapeBackgroundColour(const colourRef& c) { m_3DUDTapeBackgroundColour = c; }
    const colourRef& Get3DVerticalsColour() const { return m_3DVerticalsColour; }
    void Get3DVerticalsColour(float* out) const { m_3DVerticalsColour.GetFloatVec(out); }
    void Set3DVerticalsColour(const colourRef& c) { m_3DVerticalsColour = c; }
    const colourRef& Get3DSectionColour() const { return m_3DSectionColour; }
    void Get3DSectionColour(float* out) const { m_3DSectionColour.GetFloatVec(out); }
    void Set3DSectionColour(const colourRef& c) { m_3DSectionColour = c; }
    const colourRef& Get3DSectionColourPredicted() const { return m_3DSectionColourPredicted; }
    void Get3DSectionColourPredicted(float* out) const { m_3DSectionColourPredicted.GetFloatVec(out); }
    void Set3DSectionColourPredicted(const colourRef& c) { m_3DSectionColourPredicted = c; }
    const colourRef& Get3DSectionHighlightColour() const { return m_3DSectionHighlightColour; }
    void Get3DSectionHighlightColour(float* out) const { m_3DSectionHighlightColour.GetFloatVec(out); }
    void Set3DSectionHighlightColour(const colourRef& c) { m_3DSectionHighlightColour = c; }
    const colourRef& Get3DBattenColour() const { return m_3DBattenColour; }
    void Get3DBattenColour(float* out) const { m_3DBattenColour.GetFloatVec(out); }
    void Set3DBattenColour(const colourRef& c) { m_3DBattenColour = c; }
    const colourRef& Get3DDetailColour() const { return m_3DDetailColour; }
    void Get3DDetailColour(float* out) const { m_3DDetailColour.GetFloatVec(out); }
    void Set3DDetailColour(const colourRef& c) { m_3DDetailColour = c; }
    const colourRef& Get3DStripeColour() const { return m_3DStripeColour; }
    void Get3DStripeColour(float* out) const { m_3DStripeColour.GetFloatVec(out); }
    void Set3DStripeColour(const colourRef& c) { m_3DStripeColour = c; }
    const colourRef& Get3DPanelColour() const { return m_3DPanelColour; }
    void Get3DPanelColour(float* out) const { m_3DPanelColour.GetFloatVec(out); }
    void Set3DPanelColour(const colourRef& c) { m_3DPanelColour = c; }
    const colourRef& Get3DSparsColour() const { return m_3DSparsColour; }
    void Get3DSparsColour(float* out) const { m_3DSparsColour.GetFloatVec(out); }
    void Set3DSparsColour(const colourRef& c) { m_3DSparsColour = c; }
    const colourRef& Get3DWiresColour() const { return m_3DWiresColour; }
    void Get3DWiresColour(float* out) const { m_3DWiresColour.GetFloatVec(out); }
    void Set3DWiresColour(const colourRef& c) { m_3DWiresColour = c; }
    const colourRef& Get3DSeaColour() const { return m_3DSeaColour; }
    void Get3DSeaColour(float* out) const { m_3DSeaColour.GetFloatVec(out); }
    void Set3DSeaColour(const colourRef& c) { m_3DSeaColour = c; }
    const colourRef& Get3DGridColour() const { return m_3DGridColour; }
    void Set3DGridColour(const colourRef& c) { m_3DGridColour = c; }
    // Returned by value, unlike the colours above, so the result is a snapshot that later changes
    // do not reach.
    colourRef Get3DMeasCol() const { return m_3DMeasCol; }
    void Set3DMeasCol(const colourRef& c) { m_3DMeasCol = c; }
    colourRef Get3dPatchOutlineCol() const { return m_3dPatchOutlineCol; }
    void Set3dPatchOutlineCol(const colourRef& c) { m_3dPatchOutlineCol = c; }
    colourRef GetTapePanelsCol() const { return m_tapePanelsCol; }
    void SetTapePanelsCol(const colourRef& c) { m_tapePanelsCol = c; }
    colourRef GetMeshCurveColour() const { return m_meshCurveColour; }
    void SetMeshCurveColour(const colourRef& c) { m_meshCurveColour = c; }
    // Material colours 0-3; any other index reads colour 0 and sets nothing.
    const colourRef& GetDefaultMaterialColour(int i) const;
    // Silently ignores an index outside 0 to 3, so a caller looping over more materials than that
    // gets no sign that the later colours were dropped.
    void SetMaterialColour(int i, colourRef c);

    bool Get3DShowSeaPlane() const { return m_3DShowSeaPlane; }
    void Set3DShowSeaPlane(bool v) { m_3DShowSeaPlane = v; }
    bool Get3DShowGrid() const { return m_3DShowGrid; }
    void Set3DShowGrid(bool v) { m_3DShowGrid = v; }
    bool Get3DShowSea() const { return m_3DShowSea; }
    void Set3DShowSea(bool v) { m_3DShowSea = v; }
    bool GetCamberLinked() const { return m_camberLinked; }
    void SetCamberLinked(bool v) { m_camberLinked = v; }
    bool GetShowRig3D() const { return m_showRig3D; }
    void SetShowRig3D(bool v) { m_showRig3D = v; }
    bool GetShowSurface3D() const { return m_showSurface3D; }
    void SetShowSurface3D(bool v) { m_showSurface3D = v; }
    bool GetShowNet3D() const { return m_showNet3D; }
    void SetShowNet3D(bool v) { m_showNet3D = v; }
    bool GetShowSections3D() const { return m_showSections3D; }
    void SetShowSections3D(bool v) { m_showSections3D = v; }
    bool GetShowChords3D() const { return m_showChords3D; }
    void SetShowChords3D(bool v) { m_showChords3D = v; }
    bool GetShowVerticals3D() const { return m_showVerticals3D; }
    void SetShowVerticals3D(bool v) { m_showVerticals3D = v; }
    bool GetShowSheetLines3D() const { return m_showSheetLines3D; }
    void SetShowSheetLines3D(bool v) { m_showSheetLines3D = v; }
    bool GetShowBattens3D() const { return m_showBattens3D; }
    void SetShowBattens3D(bool v) { m_showBattens3D = v; }
    bool GetShowPatches3D() const { return m_showPatches3D; }
    void SetShowPatches3D(bool v) { m_showPatches3D = v; }
    bool GetShowSeams3D() const { return m_showSeams3D; }
    void SetShowSeams3D(bool v) { m_showSeams3D = v; }
    bool GetShowPanels3D() const { return m_showPanels3D; }
    void SetShowPanels3D(bool v) { m_showPanels3D = v; }
    bool GetShowDetails3D() const { return m_showDetails3D; }
    void SetShowDetails3D(bool v) { m_showDetails3D = v; }
    bool GetShowHull3D() const { return m_showHull3D; }
    void SetShowHull3D(bool v) { m_showHull3D = v; }
    bool GetShowFibers3D() const { return m_showFibers3D; }
    void SetShowFibers3D(bool v) { m_showFibers3D = v; }
    // One setting under two names.
    bool Get3DShowUDTape() const { return m_showTape3D; }
    // Takes effect on what Get3DShowUDTape returns; both work on m_showTape3D.
    void SetShowTape3D(bool v) { m_showTape3D = v; }
    bool GetShowPatchesOutlines3D() const { return m_showPatchesOutlines3D; }
    void SetShowPatchesOutlines3D(bool v) { m_showPatchesOutlines3D = v; }
    bool GetHullDrawWireframe3D() const { return m_hullDrawWireframe3D; }
    void SetHullDrawWireframe3D(bool v) { m_hullDrawWireframe3D = v; }
    bool GetShowSpinPoles3D() const { return m_showSpinPoles3D; }
    void SetShowSpinPoles3D(bool v) { m_showSpinPoles3D = v; }
    bool GetProjection() const { return m_projection; }
    void SetProjection(bool v) { m_projection = v; }
    bool GetShow3DMeasureTool() const { return m_show3DMeasureTool; }
    void SetShow3DMeasureTool(bool v) { m_show3DMeasureTool = v; }
    bool GetShowCentresOfGeometry3D() const { return m_showCentresOfGeometry3D; }
    void SetShowCentresOfGeometry3D(bool v) { m_showCentresOfGeometry3D = v; }
    bool GetShowFlyingSail3D() const { return m_showFlyingSail3D; }
    void SetShowFlyingSail3D(bool v) { m_showFlyingSail3D = v; }
    bool GetShowFlyingSailMesh3D() const { return m_showFlyingSailMesh3D; }
    void SetShowFlyingSailMesh3D(bool v) { m_showFlyingSailMesh3D = v; }
    bool GetShowRigEditor3d() const { return m_showRigEditor3d; }
    void SetShowRigEditor3d(bool v) { m_showRigEditor3d = v; }
    bool GetBattensRectangularSection3D() const { return m_battensRectangularSection3D; }
    void SetBattensRectangularSection3D(bool v) { m_battensRectangularSection3D = v; }
    bool GetUseDiscreteColourMap() const { return m_useDiscreteColourMap; }
    void SetUseDiscreteColourMap(bool v) { m_useDiscreteColourMap = v; }
    int GetColourMapDiscreteChunks() const { return m_colourMapDiscreteChunks; }
    void SetColourMapDiscreteChunks(int v) { m_colourMapDiscreteChunks = v; }
    bool GetEnableMSAA3DView() const { return m_enableMSAA3DView; }
    void SetEnableMSAA3DView(bool v) { m_enableMSAA3DView = v; }
    bool GetEnableOpenGLErrorChecking() const { return m_enableOpenGLErrorChecking; }
    void SetEnableOpenGLErrorChecking(bool v) { m_enableOpenGLErrorChecking = v; }
    bool GetUseOpenGLOne3DView() const { return m_useOpenGLOne3DView; }
    void SetUseOpenGLOne3DView(bool v) { m_useOpenGLOne3DView = v; }
    int GetChildFrame3DToolbarVersion() const { return m_childFrame3DToolbarVersion; }
    void SetChildFrame3DToolbarVersion(int v) { m_childFrame3DToolbarVersion = v; }
    // The settings' own lighting, or a shared default one when they hold none.
    SceneLighting* GetSceneLighting();

    // ---- 2D views and editors -----------------------------------------------------
    colourRef GetSectionBackground() const { return m_sectionBackground; }
    void SetSectionBackground(const colourRef& c) { m_sectionBackground = c; }
    colourRef GetVerticalBackground() const { return m_verticalBackground; }
    void SetVerticalBackground(const colourRef& c) { m_verticalBackground = c; }
    colourRef GetMainBackground() const { return m_mainBackground; }
    void SetMainBackground(const colourRef& c) { m_mainBackground = c; }
    colourRef GetParamColour() const { return m_paramColour; }
    void SetParamColour(const colourRef& c) { m_paramColour = c; }
    colourRef GetParamCPColour() const { return m_paramCPColour; }
    void SetParamCPColour(const colourRef& c) { m_paramCPColour = c; }
    colourRef GetDataColour() const { return m_dataColour; }
    void SetDataColour(const colourRef& c) { m_dataColour = c; }
    colourRef GetDataCPColour() const { return m_dataCPColour; }
    void SetDataCPColour(const colourRef& c) { m_dataCPColour = c; }
    colourRef GetDataGridColour() const { return m_dataGridColour; }
    void SetDataGridColour(const colourRef& c) { m_dataGridColour = c; }
    colourRef GetParamGirdColour() const { return m_paramGirdColour; }
    void SetParamGirdColour(const colourRef& c) { m_paramGirdColour = c; }
    colourRef GetLabelTextColour() const { return m_labelTextColour; }
    void SetLabelTextColour(const colourRef& c) { m_labelTextColour = c; }
    colourRef GetSelectPointColour() const { return m_selectPointColour; }
    void SetSelectPointColour(const colourRef& c) { m_selectPointColour = c; }
    const colourRef& GetOrigCurveColour() const { return m_origCurveColour; }
    void SetOrigCurveColour(const colourRef& c) { m_origCurveColour = c; }
    double GetSelectPointDisplayRadiusFactor() const { return m_selectPointDisplayRadiusFactor; }
    // Stored without limits. GetSelectPointDisplayRadius does the rounding at each read, so the
    // factor itself keeps its fraction.
    void SetSelectPointDisplayRadiusFactor(double v) { m_selectPointDisplayRadiusFactor = v; }
    // Pixels: three times the factor, rounded half up.
    int GetSelectPointDisplayRadius() const;
    CViewOpt2D GetViewOptions2D() const { return m_viewOptions2D; }
    // Takes its argument by value and moves it in, so a temporary costs no extra copy.
    // GetViewOptions2D gives out a copy, and edits made to that copy count only once they are
    // passed back here.
    void SetViewOptions2D(CViewOpt2D v) { m_viewOptions2D = std::move(v); }
    int GetShowViewOptionsPane() const { return m_showViewOptionsPane; }
    void SetShowViewOptionsPane(int v) { m_showViewOptionsPane = v; }
    int GetProjectViewSortStyle() const { return m_projectViewSortStyle; }
    void SetProjectViewSortStyle(int v) { m_projectViewSortStyle = v; }
    bool GetShowLogo() const { return m_showLogo; }
    void SetShowLogo(bool v) { m_showLogo = v; }
    // A reference to the field, as with the layout templates, so writing to it changes the setting
    // directly.
    CString& GetLogoFilename() { return m_logoFilename; }
    void SetLogoFilename(const CString& v) { m_logoFilename = v; }
    int GetBroadseamViewer_sliceCount() const { return m_broadseamViewer_sliceCount; }
    void SetBroadseamViewer_sliceCount(int v) { m_broadseamViewer_sliceCount = v; }
    int GetBroadseamViewer_zoompos() const { return m_broadseamViewer_zoompos; }
    void SetBroadseamViewer_zoompos(int v) { m_broadseamViewer_zoompos = v; }
    bool GetBroadseamViewer_realLayout() const { return m_broadseamViewer_realLayout; }
    void SetBroadseamViewer_realLayout(bool v) { m_broadseamViewer_realLayout = v; }
    bool GetBroadseamViewer_detailView() const { return m_broadseamViewer_detailView; }
    void SetBroadseamViewer_detailView(bool v) { m_broadseamViewer_detailView = v; }
    int GetBroadseamViewer_detailPointCount() const { return m_broadseamViewer_detailPointCount; }
    void SetBroadseamViewer_detailPointCount(int v) { m_broadseamViewer_detailPointCount = v; }
    bool GetBroadseamViewer_relativeView() const { return m_broadseamViewer_relativeView; }
    void SetBroadseamViewer_relativeView(bool v) { m_broadseamViewer_relativeView = v; }

    // Window placement.
    void Get3DWindowPos(int& x, int& y) const { x = m_3DWindowPosX; y = m_3DWindowPosY; }
    // Position and size of this window are separate pairs, set by separate calls. Unlike a
    // WindowState they carry no maximised flag.
    void Set3DWindowPos(int x, int y) { m_3DWindowPosX = x; m_3DWindowPosY = y; }
    void Get3DWindowSize(int& x, int& y) const { x = m_3DWindowSizeX; y = m_3DWindowSizeY; }
    void Set3DWindowSize(int x, int y) { m_3DWindowSizeX = x; m_3DWindowSizeY = y; }
    void GetMainWindowPos(int& x, int& y) const { x = m_mainWindowPosX; y = m_mainWindowPosY; }
    void SetMainWindowPos(int x, int y) { m_mainWindowPosX = x; m_mainWindowPosY = y; }
    void GetMainWindowSize(int& x, int& y) const { x = m_mainWindowSizeX; y = m_mainWindowSizeY; }
    void SetMainWindowSize(int x, int y) { m_mainWindowSizeX = x; m_mainWindowSizeY = y; }
    void GetLuffEditPos(int& x, int& y) const { x = m_luffEditPosX; y = m_luffEditPosY; }
    void SetLuffEditPos(int x, int y) { m_luffEditPosX = x; m_luffEditPosY = y; }
    void GetLuffEditSize(int& x, int& y) const { x = m_luffEditSizeX; y = m_luffEditSizeY; }
    void SetLuffEditSize(int x, int y) { m_luffEditSizeX = x; m_luffEditSizeY = y; }
    WindowState GetCurveEditorState() const { return m_curveEditorState; }
    // Replaces rectangle, maximised flag and border width together, so start from
    // GetCurveEditorState when only one of them is to change.
    void SetCurveEditorState(const WindowState& v) { m_curveEditorState = v; }
    WindowState GetSectionEditorState() const { return m_sectionEditorState; }
    void SetSectionEditorState(const WindowState& v) { m_sectionEditorState = v; }
    WindowState GetMainWindowState2D() const { return m_mainWindowState2D; }
    void SetMainWindowState2D(const WindowState& v) { m_mainWindowState2D = v; }
    WindowState GetPatchWindowState2D() const { return m_patchWindowState2D; }
    void SetPatchWindowState2D(const WindowState& v) { m_patchWindowState2D = v; }
    WindowState GetPanelWindowState2D() const { return m_panelWindowState2D; }
    void SetPanelWindowState2D(const WindowState& v) { m_panelWindowState2D = v; }
    WindowState GetCableWindowState() const { return m_cableWindowState; }
    void SetCableWindowState(const WindowState& v) { m_cableWindowState = v; }

    // ---- Fibre layout views (lengths in model units) -------------------------------
    bool GetFiberShowRig() const { return m_fiberShowRig; }
    void SetFiberShowRig(bool v) { m_fiberShowRig = v; }
    bool GetFiberShowPanels() const { return m_fiberShowPanels; }
    void SetFiberShowPanels(bool v) { m_fiberShowPanels = v; }
    bool GetFiberShowBattens() const { return m_fiberShowBattens; }
    void SetFiberShowBattens(bool v) { m_fiberShowBattens = v; }
    bool GetFiberShowDetails() const { return m_fiberShowDetails; }
    void SetFiberShowDetails(bool v) { m_fiberShowDetails = v; }
    bool GetFiberShowDiameter() const { return m_fiberShowDiameter; }
    void SetFiberShowDiameter(bool v) { m_fiberShowDiameter = v; }
    // This value, its V counterpart and the sample size have getters but no setters, so outside
    // code can read them but cannot change them.
    int GetFiberDPICountU() const { return m_fiberDPICountU; }
    int GetFiberDPICountV() const { return m_fiberDPICountV; }
    int GetFiberDPISampleSize() const { return m_fiberDPISampleSize; }
    // A constant and not a setting: there is no field behind it, so neither copying the settings
    // nor reading the profile can change it.
    int GetFiberPathSpacing() const { return 5000; }
    const colourRef& GetFiberBackgroundColor() const { return m_fiberBackgroundColor; }
    void SetFiberBackgroundColor(const colourRef& c) { m_fiberBackgroundColor = c; }
    const colourRef& GetFiberSurfaceColor() const { return m_fiberSurfaceColor; }
    void SetFiberSurfaceColor(const colourRef& c) { m_fiberSurfaceColor = c; }
    const colourRef& GetFiberPanelOutlineColor() const { return m_fiberPanelOutlineColor; }
    void SetFiberPanelOutlineColor(const colourRef& c) { m_fiberPanelOutlineColor = c; }
    const colourRef& GetFiberDPIColor() const { return m_fiberDPIColor; }
    void SetFiberDPIColor(const colourRef& c) { m_fiberDPIColor = c; }
    const colourRef& GetFiberDISTColor() const { return m_fiberDISTColor; }
    void SetFiberDISTColor(const colourRef& c) { m_fiberDISTColor = c; }
    bool GetFibShowGrid() const { return m_fibShowGrid; }
    void SetFibShowGrid(bool v) { m_fibShowGrid = v; }
    double GetFibGridSpacing() const { return m_fibGridSpacing; }
    void SetFibGridSpacing(double v) { m_fibGridSpacing = v; }
    double GetFibPointSpacing() const { return m_fibPointSpacing; }
    void SetFibPointSpacing(double v) { m_fibPointSpacing = v; }
    const colourRef& GetFibGridColour() const { return m_fibGridColour; }
    void SetFibGridColour(const colourRef& c) { m_fibGridColour = c; }
    bool GetFibShowHandles() const { return m_fibShowHandles; }
    void SetFibShowHandles(bool v) { m_fibShowHandles = v; }
    bool GetFiberUseDtex() const { return m_fiberUseDtex; }
    void SetFiberUseDtex(bool v) { m_fiberUseDtex = v; }
    // The settings keep their own copy: the held one is deleted first, and the
    // caller keeps its bundle. The copy is made where the bundle's class is known.
    CSailFiberBundle* GetSavedFiberBundle() const { return m_savedFiberBundle.Get(); }
    // A template so that the copy is compiled at the point of call. An ordinary inline member
    // would need the complete bundle class in this header, where it is only named.
    template <class Bundle = CSailFiberBundle>
    void SetSavedFiberBundle(const Bundle* bundle)
    {
        // The argument is evaluated before Reset is entered, so the new copy is finished while the
        // held bundle still exists. Passing back the pointer from GetSavedFiberBundle is therefore
        // possible, though the pointer itself is dead afterwards. A null bundle clears the holder.
        // The copy has the static type Bundle, so an object of a derived class passed through a
        // base pointer is copied as the base.
        m_savedFiberBundle.Reset(bundle ? new Bundle(*bundle) : nullptr);
    }

    // ---- Aerodynamic defaults -----------------------------------------------------
    double GetAeroLeeway() const { return m_aeroLeeway; }
    void SetAeroLeeway(double v) { m_aeroLeeway = v; }
    double GetAeroHeel() const { return m_aeroHeel; }
    void SetAeroHeel(double v) { m_aeroHeel = v; }
    double GetAeroSheetAngle() const { return m_aeroSheetAngle; }
    void SetAeroSheetAngle(double v) { m_aeroSheetAngle = v; }
    double GetAeroAWA() const { return m_aeroAWA; }
    void SetAeroAWA(double v) { m_aeroAWA = v; }
    double GetAeroAWS() const { return m_aeroAWS; }
    void SetAeroAWS(double v) { m_aeroAWS = v; }
    double GetAeroTWA() const { return m_aeroTWA; }
    void SetAeroTWA(double v) { m_aeroTWA = v; }
    double GetAeroTWS() const { return m_aeroTWS; }
    void SetAeroTWS(double v) { m_aeroTWS = v; }
    double GetAeroBoatSpeed() const { return m_aeroBoatSpeed; }
    void SetAeroBoatSpeed(double v) { m_aeroBoatSpeed = v; }
    double GetAeroMomentAwa() const { return m_aeroMomentAwa; }
    void SetAeroMomentAwa(double v) { m_aeroMomentAwa = v; }
    double GetAeroMoment() const { return m_aeroMoment; }
    void SetAeroMoment(double v) { m_aeroMoment = v; }
    bool GetAeroTwisted() const { return m_aeroTwisted; }
    void SetAeroTwisted(bool v) { m_aeroTwisted = v; }
    bool GetAeroTrueWindAngle() const { return m_aeroTrueWindAngle; }
    void SetAeroTrueWindAngle(bool v) { m_aeroTrueWindAngle = v; }
    double GetAeroCLRLateral() const { return m_aeroCLRLateral; }
    void SetAeroCLRLateral(double v) { m_aeroCLRLateral = v; }
    double GetAeroCLRVertical() const { return m_aeroCLRVertical; }
    void SetAeroCLRVertical(double v) { m_aeroCLRVertical = v; }
    WindTwistProfile_t GetAeroTwistProfile() const { return static_cast<WindTwistProfile_t>(m_aeroTwistProfile); }
    // Stored as an int; the enumeration converts without a cast here, and GetAeroTwistProfile
    // casts it back.
    void SetAeroTwistProfile(WindTwistProfile_t v) { m_aeroTwistProfile = v; }
    // Positions 0-3; any other index reads 0.0 and sets nothing.
    double GetCpPosition(int i) const;
    // The value is stored without being compared with its neighbours, so a caller that needs the
    // four positions in rising order has to keep that order itself.
    void SetCpPosition(int i, double v);

    // ---- Design defaults and input options ----------------------------------------
    double GetWizzardDefaultMainSheeting() const { return m_wizzardDefaultMainSheeting; }
    void SetWizzardDefaultMainSheeting(double v) { m_wizzardDefaultMainSheeting = v; }
    double GetWizzardDefaultGenoaSheeting() const { return m_wizzardDefaultGenoaSheeting; }
    void SetWizzardDefaultGenoaSheeting(double v) { m_wizzardDefaultGenoaSheeting = v; }
    double GetWizzardDefaultAsymSheeting() const { return m_wizzardDefaultAsymSheeting; }
    void SetWizzardDefaultAsymSheeting(double v) { m_wizzardDefaultAsymSheeting = v; }
    bool GetWizzardDefaultIncDiag() const { return m_wizzardDefaultIncDiag; }
    void SetWizzardDefaultIncDiag(bool v) { m_wizzardDefaultIncDiag = v; }
    bool GetWizzardDefaultRotateSections() const { return m_wizzardDefaultRotateSections; }
    void SetWizzardDefaultRotateSections(bool v) { m_wizzardDefaultRotateSections = v; }
    // The leech style of the leech curves: 0 straight, 1 smooth, 2 hollow.
    LeechStyle_t GetWizzardDefaultLeechStyle() const { return static_cast<LeechStyle_t>(m_wizzardDefaultLeechStyle); }
    // The enumeration is only declared in this header, but with its underlying type, which is
    // enough to pass it by value. Naming one of its styles needs the header that defines it.
    void SetWizzardDefaultLeechStyle(LeechStyle_t v) { m_wizzardDefaultLeechStyle = v; }
    // Set A when `which` is true, set B when it is false.
    void GetFannedLuffFoldPosition(double& position, bool& relative, bool which) const;
    // The arguments are only read, but they are non-const references, so literals do not compile:
    // put the position and the flag into variables first. Both are stored together for the chosen
    // set, and the other set keeps its values.
    void SetFannedLuffFoldPosition(double& position, bool& relative, bool which);
    // Uses the same choice of set A or B as the fold position, so passing the same flag to both
    // gives the slices and the fold of one set.
    int GetNumFannedLuffSlices(bool which) const { return which ? m_numFannedLuffSlicesA : m_numFannedLuffSlicesB; }
    // The conditional yields one of the two fields itself and not a copy of its value, which is
    // why it can stand on the left of the assignment.
    void SetNumFannedLuffSlices(int count, bool which) { (which ? m_numFannedLuffSlicesA : m_numFannedLuffSlicesB) = count; }
    double GetLuffPredictionMaxLuffFrac() const { return m_luffPredictionMaxLuffFrac; }
    void SetLuffPredictionMaxLuffFrac(double v) { m_luffPredictionMaxLuffFrac = v; }
    bool GetLuffPredictionMode() const { return m_luffPredictionMode; }
    void SetLuffPredictionMode(bool v) { m_luffPredictionMode = v; }
    bool GetLuffPredictionShowSections() const { return m_luffPredictionShowSections; }
    void SetLuffPredictionShowSections(bool v) { m_luffPredictionShowSections = v; }
    bool GetLuffHollowInputRelative() const { return m_luffHollowInputRelative; }
    void SetLuffHollowInputRelative(bool v) { m_luffHollowInputRelative = v; }
    bool GetIsMastCurveFromBoom() const { return m_isMastCurveFromBoom; }
    void SetIsMastCurveFromBoom(bool v) { m_isMastCurveFromBoom = v; }
    bool GetBattenLengthRelAbs() const { return m_battenLengthRelAbs; }
    void SetBattenLengthRelAbs(bool v) { m_battenLengthRelAbs = v; }
    bool GetBattenRoachRelAbs() const { return m_battenRoachRelAbs; }
    void SetBattenRoachRelAbs(bool v) { m_battenRoachRelAbs = v; }
    bool GetBattenAngleLuffLeeech() const { return m_battenAngleLuffLeeech; }
    void SetBattenAngleLuffLeeech(bool v) { m_battenAngleLuffLeeech = v; }
    int GetBattenDefaultDirection() const { return m_battenDefaultDirection; }
    void SetBattenDefaultDirection(int v) { m_battenDefaultDirection = v; }
    bool GetBattenDiaMeasureFromHead() const { return m_battenDiaMeasureFromHead; }
    void SetBattenDiaMeasureFromHead(bool v) { m_battenDiaMeasureFromHead = v; }
    bool GetBattenDiaLeechAbs() const { return m_battenDiaLeechAbs; }
    void SetBattenDiaLeechAbs(bool v) { m_battenDiaLeechAbs = v; }
    bool GetBattenDiaLuffAbs() const { return m_battenDiaLuffAbs; }
    void SetBattenDiaLuffAbs(bool v) { m_battenDiaLuffAbs = v; }
    bool GetBattenDiaLengthPercent() const { return m_battenDiaLengthPercent; }
    void SetBattenDiaLengthPercent(bool v) { m_battenDiaLengthPercent = v; }
    bool GetBattenDiaRoachPercent() const { return m_battenDiaRoachPercent; }
    void SetBattenDiaRoachPercent(bool v) { m_battenDiaRoachPercent = v; }
    bool GetBattenDiaAngleLuff() const { return m_battenDiaAngleLuff; }
    void SetBattenDiaAngleLuff(bool v) { m_battenDiaAngleLuff = v; }
    bool GetBattenDiaCurvePercent() const { return m_battenDiaCurvePercent; }
    void SetBattenDiaCurvePercent(bool v) { m_battenDiaCurvePercent = v; }
    bool GetBattenLengthFromFull() const { return m_battenLengthFromFull; }
    void SetBattenLengthFromFull(bool v) { m_battenLengthFromFull = v; }

    // ---- Rig input, rig analysis and rig views ------------------------------------
    bool GetRakeAsAngle() const { return m_rakeAsAngle; }
    void SetRakeAsAngle(bool v) { m_rakeAsAngle = v; }
    bool GetSpreaderInclineAsAngle() const { return m_spreaderInclineAsAngle; }
    void SetSpreaderInclineAsAngle(bool v) { m_spreaderInclineAsAngle = v; }
    bool GetSpreaderOffsetAsAngle() const { return m_spreaderOffsetAsAngle; }
    void SetSpreaderOffsetAsAngle(bool v) { m_spreaderOffsetAsAngle = v; }
    bool GetSpreaderUseWidth() const { return m_spreaderUseWidth; }
    void SetSpreaderUseWidth(bool v) { m_spreaderUseWidth = v; }
    int GetTuningUnit() const { return m_tuningUnit; }
    void SetTuningUnit(int v) { m_tuningUnit = v; }
    int GetTuningCaseUnit() const { return m_tuningCaseUnit; }
    void SetTuningCaseUnit(int v) { m_tuningCaseUnit = v; }
    bool GetRigTechnicalViewTracks() const { return m_rigTechnicalViewTracks; }
    void SetRigTechnicalViewTracks(bool v) { m_rigTechnicalViewTracks = v; }
    bool GetRigTechnicalViewSails() const { return m_rigTechnicalViewSails; }
    void SetRigTechnicalViewSails(bool v) { m_rigTechnicalViewSails = v; }
    bool GetRigTechnicalViewSheet() const { return m_rigTechnicalViewSheet; }
    void SetRigTechnicalViewSheet(bool v) { m_rigTechnicalViewSheet = v; }
    bool GetHalyonPrint3dView() const { return m_halyonPrint3dView; }
    void SetHalyonPrint3dView(bool v) { m_halyonPrint3dView = v; }
    int GetHalyonVersion() const { return m_halyonVersion; }
    void SetHalyonVersion(int v) { m_halyonVersion = v; }
    double GetBeamRes() const { return m_beamRes; }
    void SetBeamRes(double v) { m_beamRes = v; }
    int GetBeamIters() const { return m_beamIters; }
    void SetBeamIters(int v) { m_beamIters = v; }
    int GetBeamSteps() const { return m_beamSteps; }
    void SetBeamSteps(int v) { m_beamSteps = v; }
    int GetBeamPanelSectionMode() const { return m_beamPanelSectionMode; }
    void SetBeamPanelSectionMode(int v) { m_beamPanelSectionMode = v; }
    bool GetMastIncBoom() const { return m_mastIncBoom; }
    void SetMastIncBoom(bool v) { m_mastIncBoom = v; }
    bool GetMastIncSpread() const { return m_mastIncSpread; }
    void SetMastIncSpread(bool v) { m_mastIncSpread = v; }
    bool GetMastIncForces() const { return m_mastIncForces; }
    void SetMastIncForces(bool v) { m_mastIncForces = v; }
    bool GetMastPreBend() const { return m_mastPreBend; }
    void SetMastPreBend(bool v) { m_mastPreBend = v; }
    bool GetMastApplyHeel() const { return m_mastApplyHeel; }
    void SetMastApplyHeel(bool v) { m_mastApplyHeel = v; }
    bool GetMastIncWeight() const { return m_mastIncWeight; }
    void SetMastIncWeight(bool v) { m_mastIncWeight = v; }
    bool GetCableAddForeStay() const { return m_cableAddForeStay; }
    void SetCableAddForeStay(bool v) { m_cableAddForeStay = v; }
    bool GetCableAddBackStay() const { return m_cableAddBackStay; }
    void SetCableAddBackStay(bool v) { m_cableAddBackStay = v; }
    bool GetCableAddShrouds() const { return m_cableAddShrouds; }
    void SetCableAddShrouds(bool v) { m_cableAddShrouds = v; }
    bool GetAutoHalyardLoad() const { return m_autoHalyardLoad; }
    void SetAutoHalyardLoad(bool v) { m_autoHalyardLoad = v; }
    CString GetSectionLibMastDefault() const { return m_sectionLibMastDefault; }
    void SetSectionLibMastDefault(const CString& v) { m_sectionLibMastDefault = v; }
    CString GetSectionLibBoomDefault() const { return m_sectionLibBoomDefault; }
    void SetSectionLibBoomDefault(const CString& v) { m_sectionLibBoomDefault = v; }
    CString GetSectionLibCraneDefault() const { return m_sectionLibCraneDefault; }
    void SetSectionLibCraneDefault(const CString& v) { m_sectionLibCraneDefault = v; }
    CString GetSectionLibSpreaderDefault() const { return m_sectionLibSpreaderDefault; }
    void SetSectionLibSpreaderDefault(const CString& v) { m_sectionLibSpreaderDefault = v; }
    CString GetSectionLibGaffDefault() const { return m_sectionLibGaffDefault; }
    void SetSectionLibGaffDefault(const CString& v) { m_sectionLibGaffDefault = v; }
    CString GetSectionLibTopsailDefault() const { return m_sectionLibTopsailDefault; }
    void SetSectionLibTopsailDefault(const CString& v) { m_sectionLibTopsailDefault = v; }
    CString GetSectionLibJackyardDefault() const { return m_sectionLibJackyardDefault; }
    void SetSectionLibJackyardDefault(const CString& v) { m_sectionLibJackyardDefault = v; }
    void InitMastSectionLib() {}

    // ---- Images, printing and files -----------------------------------------------
    CString GetDefaultImageExt() const { return m_defaultImageExt; }
    // Leading full stops are dropped: "jpg" and ".jpg" both store "jpg".
    void SetDefaultImageExt(const CString& ext);
    bool GetTiffExportAll() const { return m_tiffExportAll; }
    void SetTiffExportAll(bool v) { m_tiffExportAll = v; }
    int GetPanelRasterImageDPI() const { return m_panelRasterImageDPI; }
    void SetPanelRasterImageDPI(int v) { m_panelRasterImageDPI = v; }
    bool GetSavePanelRasterImages() const { return m_savePanelRasterImages; }
    void SetSavePanelRasterImages(bool v) { m_savePanelRasterImages = v; }
    bool GetRasterOutputFillBackground() const { return m_rasterOutputFillBackground; }
    void SetRasterOutputFillBackground(bool v) { m_rasterOutputFillBackground = v; }
    int GetImg2DesPrintDPI() const { return m_img2DesPrintDPI; }
    void SetImg2DesPrintDPI(int v) { m_img2DesPrintDPI = v; }
    bool GetPrintDlgPanelDetails() const { return m_printDlgPanelDetails; }
    void SetPrintDlgPanelDetails(bool v) { m_printDlgPanelDetails = v; }
    bool GetAutoSaveEnabled() const { return m_autoSaveEnabled; }
    void SetAutoSaveEnabled(bool v) { m_autoSaveEnabled = v; }
    int GetAutoSaveTime() const { return m_autoSaveTime; }
    void SetAutoSaveTime(int v) { m_autoSaveTime = v; }
    // There is no setter: the path is fixed by the constructor, below the user data folder. The
    // folder need not exist, since the constructor creates it only if the user data folder is
    // already there; code that writes into it must be ready for that on a first start.
    CString GetAutoSaveDir() const { return m_autoSaveDir; }
    // Only joins the autosave folder and the log's file name. Nothing is created or opened, so the
    // path may point to a file that does not exist.
    CString GetDesignLibLogFilePath() const;
    bool GetUseRelativeFilePaths() const { return m_useRelativeFilePaths; }
    void SetUseRelativeFilePaths(bool v) { m_useRelativeFilePaths = v; }
    bool GetDesignCatalogueSearchSubFolders() const { return m_designCatalogueSearchSubFolders; }
    void SetDesignCatalogueSearchSubFolders(bool v) { m_designCatalogueSearchSubFolders = v; }

    // The saved-curve library file. Setting it writes the application settings to
    // the host's profile at once, so the new path survives the session.
    CString GetCurveLibFileName() const { return m_curveLibFileName; }
    // Stores the path first and then calls WriteOutputSettings; the other way round the old path
    // would be written. It neither reads nor writes the library file, and it does not move the
    // folder remembered for ExportCurveLib.
    void SetCurveLibraryFileName(const CString& path, CWinApp* app);
    // Writes the saved curves to the file named by m_curveLibFileName. It returns nothing, so a
    // caller cannot tell from it whether the file was written.
    void SaveCurveLibrary();
    // Writes the curves to the given file but, in spite of the name, does not remember it. A later
    // SaveCurveLibrary still goes to m_curveLibFileName; use SetCurveLibraryFileName to change
    // that.
    void SaveCurveLibraryFileName(const CString& path);
    // Appends to the curves already held and does not clear them first, so loading a second file
    // adds to the first. The path is not remembered: after loading one file, SaveCurveLibrary
    // writes the combined set to m_curveLibFileName.
    void LoadCurveLibrary(const CString& path);
    CString GetMeasureLibFilename() const { return m_measureLibFilename; }
    // Also remembers the file's folder as the measurement library folder.
    void SetMeasureLibFilename(const CString& path);

    // Remembered folders of the file dialogs: the host presets a dialog with
    // GetDirectory and hands the chosen file's full path to SetDirectory, whose
    // folder part becomes the folder of the type (not for the measurement library,
    // whose folder follows its file name). A type outside 0-9 gives an empty folder
    // and remembers nothing.
    CString GetDirectory(ExportType type) const;
    // Callers pass the path of a file and not of a folder. A bare folder path would lose its last
    // part, since everything after the last separator counts as the file name.
    void SetDirectory(ExportType type, const CString& chosenFilePath);
    // The same around a file dialog: its initial folder before it is shown, the
    // path chosen in it after an OK (a cancelled one changes nothing).
    void GetDirectory(ExportType type, CFileDialog& dialog) const;
    void SetDirectory(ExportType type, const CFileDialog& dialog);

    // ---- Libraries ----------------------------------------------------------------
    LibraryTemplate<CFiberMachine>& GetFiberMachineLib() { return m_fiberMachineLib; }
    // The entries are keyed by an id made from their name, which the library counts up while it is
    // taken. Two entries can thus share a name but not an id, and the id of a duplicate depends on
    // the order of adding. FiberMaterial::SetName makes a new id, so an id kept elsewhere may stop
    // matching after a rename.
    LibraryTemplate<FiberMaterial>& GetFiberMaterialLib() { return m_fiberMaterialLib; }
    LibraryTemplate<CFiberHeadConfig>& GetFiberHeadConfigLib() { return m_fiberHeadConfigLib; }
    // Uses the same class as the fibre materials, but one field has another meaning: a tape entry
    // holds its thickness in metres where a yarn holds its denier. Read entries from here with
    // GetTapeThicknessSI, and do not move them into the fibre library, where the thickness would
    // be taken for a linear density.
    LibraryTemplate<FiberMaterial>& GetTapeMaterialLib() { return m_tapeMaterialLib; }
    // The library behind SaveCurveLibrary and LoadCurveLibrary. Changes made through the reference
    // are in memory only until one of the save calls or WriteSettings runs.
    LibraryTemplate<CSavedCurve>& GetSavedCurveLib() { return m_savedCurveLib; }
    LibraryTemplate<CViewLocation>& GetViewLocationLib() { return m_viewLocationLib; }
    // GLMaterial builds its id from its name in FromStr, while a material built from colours alone
    // has an empty name and id 0.
    LibraryTemplate<GLMaterial>& GetGLMaterialLib() { return m_glMaterialLib; }
    LibraryTemplate<CUDTapeMachine>& GetUDTapeMachinesLib() { return m_udTapeMachinesLib; }
    LibraryTemplate<Material3DData>& GetMaterial3DLib() { return m_material3DLib; }
    LibraryTemplateStr<BeamMaterial>& GetBeamMaterialLib() { return m_beamMaterialLib; }
    LibraryTemplateStr<CompositeMaterial>& GetCompositeMaterialLib() { return m_compositeMaterialLib; }
    LibraryTemplateStr<CompositeBaseMaterial>& GetCompositeBaseMaterialLib() { return m_compositeBaseMaterialLib; }
    LibraryTemplateStr<CFiberScrim>& GetFiberScrimLibrary() { return m_fiberScrimLibrary; }
    LibraryTemplateStr<MastPanelSectionInfo>& GetPanelSectionLib() { return m_panelSectionLib; }
    LibraryMap<CFiberDensityMeasureDefined>& GetDensityMeasures() { return m_densityMeasures; }
    // The constructor has already set the family flag of this library and the four that follow, so
    // callers need not set it before use.
    MaterialLib& GetOrthoMatLib() { return m_orthoMatLib; }
    MaterialLib& GetIsoMatLib() { return m_isoMatLib; }
    MaterialLib& GetScrimMatLib() { return m_scrimMatLib; }
    MaterialLib& GetFilmMatLib() { return m_filmMatLib; }
    MaterialLib& GetGlueMatLib() { return m_glueMatLib; }
    // Dereferences the holder without a check. This relies on the constructor having put an object
    // there and on copies of the settings carrying one of their own; code inside the class must
    // not reset the holder to null.
    CUserMeasurementLib& GetUserMeasurementLib() { return *m_userMeasurementLib.Get(); }
    CDesignCatalogueFolderData& GetDesignCatalogueFolderData() { return m_designCatalogueFolderData; }

protected:
    // Section operations of ReadSettings and WriteSettings.
    void ReadOutputSettings(CWinApp* app);
    // Also called by SetCurveLibraryFileName, outside WriteSettings, so it must work alone and
    // must not count on another section having been written before it.
    void WriteOutputSettings(CWinApp* app);
    void ReadColourProfiles(CWinApp* app);
    void WriteColourProfiles(CWinApp* app);
    void ReadAppDefaults(CWinApp* app);
    void WriteAppDefaults(CWinApp* app);

    // The library files of the per-user data folder, read after and written after
    // the profile sections.
    void ReadLibraries();
    void WriteLibraries();

    // Profile encodings: bool and int as integers, text as text, double as 8 bytes,
    // rectangle as 16 bytes, n doubles as n * 8 bytes. A missing key, or a binary
    // value of any other size, leaves the value as it was.
    void read_from_profile(CWinApp* app, const CString& section, const CString& key, bool& value);
    // An enumeration variable cannot bind to the int reference, so selectors kept as enumerations,
    // such as m_uiUnits, have to be read into an int and cast. Selectors kept as int can be passed
    // directly.
    void read_from_profile(CWinApp* app, const CString& section, const CString& key, int& value);
    void read_from_profile(CWinApp* app, const CString& section, const CString& key, CString& value);
    // Doubles travel as their raw 8 bytes and not as decimal text, so a value comes back bit for
    // bit, with no rounding and no dependence on the decimal sign of the locale.
    void read_from_profile(CWinApp* app, const CString& section, const CString& key, double& value);
    void read_from_profile(CWinApp* app, const CString& section, const CString& key, CRect& value);
    // The array must have room for count elements, and the stored size must match exactly. For
    // count 4 that is 32 bytes: a stored value of 24 bytes changes none of the four, so the array
    // is never half filled.
    void read_from_profile(CWinApp* app, const CString& section, const CString& key, double* values, int count);
    // Take care with text: a string literal passed as the value converts to bool more readily than
    // to CString, so this overload would be chosen and the text lost. Wrap the literal in a
    // CString.
    void write_to_profile(CWinApp* app, const CString& section, const CString& key, bool value);
    // Enumerations of this class also land here, as their underlying type is int and they promote
    // to it.
    void write_to_profile(CWinApp* app, const CString& section, const CString& key, int value);
    void write_to_profile(CWinApp* app, const CString& section, const CString& key, const CString& value);
    void write_to_profile(CWinApp* app, const CString& section, const CString& key, double value);
    void write_to_profile(CWinApp* app, const CString& section, const CString& key, const CRect& value);
    // Use the same count here as when reading. With another count the stored size no longer fits,
    // and the reader keeps its old values.
    void write_to_profile(CWinApp* app, const CString& section, const CString& key, const double* values, int count);
    // One integer key per element, named by the key followed by the index.
    void read_elementwise_array_from_profile(CWinApp* app, const char* section, const char* key, int* values,
                                             int count);
    // As each element has its own key, an array that grows later still finds its old elements, and
    // the new ones keep their defaults. The binary array form above would refuse the old value as
    // a whole because of its size.
    void write_elementwise_array_to_profile(CWinApp* app, const char* section, const char* key, const int* values,
                                            int count);

    // In spite of its name it sets only the folder remembered for ExportCurveLib, taken from the
    // path; the library and its file name are not touched. The constructor therefore assigns
    // m_curveLibFileName in a separate step.
    void SetCurveLib(const CString& path);
    // Ends the result with a slash unless it already has one, so that a file name can be appended
    // directly: /opt/suite becomes /opt/suite/ and then /opt/suite/logo.jpg.
    void GetLaunchedDir(CString& out) const;

    // The view options store their flags through the profile helpers.
    friend class CViewOpt2D;
    // Friendship opens the private fields as well as the profile helpers, so a change to either
    // can affect the view option classes.
    friend class CViewOptSettings;

private:
    // Declared as a nested struct so that its definition, which can stand in a .cpp, may still
    // refer to the private fields below.
    struct ProfileKeys; // the key tables of the profile sections

    // Builds a default colour from fractions of 1. The alpha is given explicitly, because several
    // defaults are partly transparent, such as the surface at 0.7.
    static constexpr colourRef Rgba(float r, float g, float b, float a)
    {
        // This constructor takes no alpha, so the alpha is assigned in a second step.
        colourRef c(r, g, b);
        c.a = a;
        return c;
    }
    // Takes components as 255ths, so numbers cannot be moved between this helper and Rgba without
    // rescaling: 204 here is 0.8 there, and 217 is about 0.851.
    static constexpr colourRef Rgb255(unsigned char r, unsigned char g, unsigned char b) { return colourRef(r, g, b); }

    // Cutting, plotting and output.
    bool m_flipped = false;
    bool m_broadseam = false;
    // This and the other style selectors of the section are ints although their getters return
    // enumerations, so they fit the int& of the profile helper without a detour.
    int m_drawFullBatten = 1;
    bool m_drawFullDraftStripe = true;
    bool m_seamBottom = false;
    bool m_straightBottom = false;
    bool m_radialSurface = true;
    bool m_zoneSeamsShaped = false;
    bool m_battenDoubleLines = false;
    int m_battenBaseLine = 0;
    int m_crossCutDefaultStyle = 0;
    bool m_sectionEditBanks = true;
    bool m_drawDetailText = true;
    bool m_writeByMaterial = true;
    bool m_plotSeams = true;
    bool m_dazLimit = false;
    bool m_dxfAlignedOutput = false;
    bool m_plotSeamsTemp = true;
    int m_dazNumberStyle = 0;
    int m_dazTextHeight = 1200;
    int m_numberingStyle = 0;
    double m_ucScaleX = 500.0;
    double m_ucScaleY = 500.0;
    int m_ucOutputOption = 0;
    bool m_showDAZFileTypeDialog = true;
    CString m_dazFileTypeString = "Velt-Studio";
    bool m_dazApplyTransform = false;
    bool m_roachInnerEnd = false;
    bool m_includePanelPartName = true;
    bool m_plotPanelText = true;
    bool m_panelsUseMaterialLib = false;
    double m_panelSegmentSmoothingAngleLimit = 0.0;
    CString m_panelLabelSeparator = "-";
    bool m_windowPanelExport = false;
    bool m_drawUVCoversToPanels = false;
    int m_sewingMarkSize = 0;
    bool m_cutKnockbackCutout = false;
    bool m_uceStraightRoach = false;
    bool m_simpleText = false;
    bool m_writeDesignDataTxt = true;
    bool m_marrenCustom = false;
    // This and the five template names after it are empty only until the constructor body runs,
    // which points them at the .lay files beside the program.
    CString m_crossCutLayoutTemplateFileName;
    CString m_radialLayoutTemplateFileName;
    CString m_mitre1LayoutTemplateFileName;
    CString m_mitre2LayoutTemplateFileName;
    CString m_hybridLayoutTemplateFileName;
    CString m_verticalLayoutTemplateFileName;
    // Layer names are text even when they look like numbers. The default matches the default
    // colour index 1, as the plot layer 8 matches colour 8, but nothing keeps name and colour in
    // step afterwards.
    CString m_dxfCutLayerName = "1";
    CString m_dxfPlotLayerName = "8";
    int m_dxfCutColour = 1;
    int m_dxfPlotColour = 8;
    int m_verticalWidth = 0;
    int m_radialWidth = 0;
    int m_crossWidth = 0;
    int m_verticalAlignment = 0;
    int m_radialAlignment = 0;
    int m_crossAlignment = 0;
    int m_verticalCutOrientation = 2;
    int m_radialCutOrientation = 0;
    int m_crossCutOrientation = 0;
    double m_verticalLeechAngle = 0.0;
    double m_radialLeechAngle = 0.0;
    double m_crossLeechAngle = 0.0;
    bool m_seamScriptImportSeams = false;
    bool m_seamScriptImportZones = true;
    // Takes its defaults from the initialisers in patch_edit_options: all gores hidden, the
    // selected ones shown, editing applied to all.
    patch_edit_options m_patchEditOptions;
    bool m_patchOutlineEditAll = false;
    bool m_drawPatchMarks = false;
    bool m_patchOutlineFull = true;
    bool m_markMidSeamPoint = false;
    bool m_patchMarkPanels = false;
    bool m_patchMarkAllLayers = false;
    bool m_drawWindwardPatches = false;
    bool m_patchMaxSizeAbs = false;
    int m_patchOutlineSegmentLimit = 2000;
    bool m_stackPatchSeamsFromOutline = true;
    bool m_lensFootRelativeInput = false;
    // Length and width are doubles although model lengths are often ints here, so products such as
    // the sheet area can be formed without overflow.
    double m_nestSheetLength = 2000000.0;
    double m_nestSheetWidth = 140000.0;
    int m_nestSheetCount = 4;
    double m_nestPartSpacing = 500.0;
    double m_nestEdgeSpacing = 1000.0;
    double m_nestTiltAngle = 0.0;
    double m_nestEffTarget = 85.0;
    double m_nestTimeLimit = 30.0;
    bool m_nestAutoClose = true;
    CString m_nestFabPath = "C:\\Program Files\\Efficient Software Ltd\\NestFab v3";
    // Kept and returned as literal text. The accessors do not replace the leading name with a
    // path, so that is left to the code that uses the setting.
    CString m_automaticNestingExternal = "$DESIGNPATHNAME";
    int m_automaticNestingExternalType = 0;
    CString m_automaticNestingCommand;
    bool m_automaticNestingPatches = false;
    CString m_automaticNestingPatchesMod;
    bool m_automaticNestingSaveBeforeExport = true;

    // 3D view.
    colourRef m_surfaceColour = Rgba(0.8f, 0.8f, 1.0f, 0.7f);
    colourRef m_meshColour = Rgba(0.75f, 0.75f, 0.75f, 0.5f);
    colourRef m_3DBackgroundColour = Rgba(0.985f, 0.985f, 1.0f, 1.0f);
    // Starts equal to m_3DBackgroundColour but is a separate setting; changing one leaves the
    // other as it was.
    colourRef m_3DUDTapeBackgroundColour = Rgba(0.985f, 0.985f, 1.0f, 1.0f);
    colourRef m_3DVerticalsColour = Rgba(1.0f, 0.0f, 0.0f, 1.0f);
    colourRef m_3DSectionColour = Rgba(1.0f, 0.0f, 0.0f, 1.0f);
    colourRef m_3DSectionColourPredicted = Rgba(0.5f, 0.0f, 0.0f, 1.0f);
    colourRef m_3DSectionHighlightColour = Rgba(0.0f, 0.0f, 0.0f, 1.0f);
    colourRef m_3DBattenColour = Rgba(0.0f, 0.0f, 0.0f, 1.0f);
    colourRef m_3DDetailColour = Rgba(0.0f, 1.0f, 0.0f, 1.0f);
    colourRef m_3DStripeColour = Rgba(0.0f, 1.0f, 0.0f, 1.0f);
    colourRef m_3DPanelColour = Rgba(0.0f, 0.0f, 1.0f, 1.0f);
    colourRef m_3DSparsColour = Rgba(0.0f, 0.0f, 0.5f, 1.0f);
    colourRef m_3DWiresColour = Rgba(0.0f, 0.0f, 0.0f, 1.0f);
    colourRef m_3DSeaColour = Rgba(0.7f, 0.7f, 0.7f, 0.6f);
    colourRef m_3DGridColour = Rgba(0.6f, 0.6f, 0.6f, 1.0f);
    colourRef m_3DMeasCol = Rgba(1.0f, 0.0f, 0.0f, 1.0f);
    colourRef m_3dPatchOutlineCol = Rgba(0.0f, 0.0f, 1.0f, 1.0f);
    colourRef m_tapePanelsCol = Rgba(0.0f, 0.5f, 0.0f, 1.0f);
    colourRef m_meshCurveColour = Rgba(0.0f, 1.0f, 0.0f, 1.0f);
    // The size 4 is repeated as a plain number in the range checks of GetDefaultMaterialColour and
    // SetMaterialColour. Enlarging the array without those checks would leave the new colours out
    // of reach; shrinking it would let them read past the end.
    colourRef m_materialColours[4] = {Rgba(1.0f, 0.69f, 0.0f, 0.7f), Rgba(0.0f, 1.0f, 0.0f, 0.7f),
                                      Rgba(0.0f, 1.0f, 1.0f, 0.7f), Rgba(1.0f, 1.0f, 0.0f, 0.7f)};
    bool m_3DShowSeaPlane = true;
    bool m_3DShowGrid = true;
    bool m_3DShowSea = false;
    bool m_camberLinked = false;
    bool m_showRig3D = true;
    bool m_showSurface3D = true;
    bool m_showNet3D = true;
    bool m_showSections3D = true;
    bool m_showChords3D = true;
    bool m_showVerticals3D = true;
    bool m_showSheetLines3D = false;
    bool m_showBattens3D = true;
    bool m_showPatches3D = false;
    bool m_showSeams3D = false;
    bool m_showPanels3D = true;
    bool m_showDetails3D = true;
    bool m_showHull3D = true;
    bool m_showFibers3D = false;
    bool m_showTape3D = false;
    bool m_showPatchesOutlines3D = true;
    bool m_hullDrawWireframe3D = false;
    bool m_showSpinPoles3D = true;
    bool m_projection = true;
    bool m_show3DMeasureTool = true;
    bool m_showCentresOfGeometry3D = false;
    bool m_showFlyingSail3D = false;
    bool m_showFlyingSailMesh3D = false;
    bool m_showRigEditor3d = false;
    bool m_battensRectangularSection3D = false;
    bool m_useDiscreteColourMap = false;
    int m_colourMapDiscreteChunks = 8;
    bool m_enableMSAA3DView = true;
    bool m_enableOpenGLErrorChecking = false;
    bool m_useOpenGLOne3DView = false;
    int m_childFrame3DToolbarVersion = 0;
    // Filled by the constructor and copied with the settings. When it is empty, GetSceneLighting
    // falls back on one object shared by the whole process, so lighting edited through that
    // pointer would show in every settings object without its own and would not be copied with any
    // of them.
    OwnedCopy<SceneLighting> m_sceneLighting;

    // 2D views and editors. Colours in bytes are the screen colours the views were
    // designed with (204 is 0.8).
    colourRef m_sectionBackground = Rgb255(204, 217, 242);
    colourRef m_verticalBackground = Rgb255(204, 217, 250);
    colourRef m_mainBackground = Rgb255(204, 217, 242);
    colourRef m_paramColour = Rgba(0.0f, 0.0f, 0.0f, 1.0f);
    colourRef m_paramCPColour = Rgba(1.0f, 0.0f, 0.0f, 1.0f);
    colourRef m_dataColour = Rgb255(190, 80, 160);
    colourRef m_dataCPColour = Rgba(1.0f, 1.0f, 1.0f, 1.0f);
    colourRef m_dataGridColour = Rgb255(65, 65, 65);
    colourRef m_paramGirdColour = Rgb255(128, 128, 128);
    colourRef m_labelTextColour = Rgba(0.0f, 0.0f, 0.0f, 1.0f);
    colourRef m_selectPointColour = Rgba(0.0f, 0.0f, 1.0f, 1.0f);
    colourRef m_origCurveColour = Rgb255(122, 89, 27);
    // Worked through GetSelectPointDisplayRadius: 1.0 gives 3 pixels, 1.4 gives 4.2 and so 4, and
    // 1.5 gives 4.5, which rounds up to 5. A factor below one sixth gives a radius of 0.
    double m_selectPointDisplayRadiusFactor = 1.0;
    CViewOpt2D m_viewOptions2D;
    int m_showViewOptionsPane = 0;
    int m_projectViewSortStyle = 0;
    bool m_showLogo = true;
    // Set in the constructor body to logo.jpg beside the program.
    CString m_logoFilename;
    int m_broadseamViewer_sliceCount = 6;
    int m_broadseamViewer_zoompos = 1;
    bool m_broadseamViewer_realLayout = false;
    bool m_broadseamViewer_detailView = false;
    int m_broadseamViewer_detailPointCount = 1;
    bool m_broadseamViewer_relativeView = false;
    int m_3DWindowPosX = 0;
    int m_3DWindowPosY = 0;
    // The plain window sizes start at 0 by 0, so code that restores a window must expect a size
    // that was never stored.
    int m_3DWindowSizeX = 0;
    int m_3DWindowSizeY = 0;
    int m_mainWindowPosX = 0;
    int m_mainWindowPosY = 0;
    int m_mainWindowSizeX = 0;
    int m_mainWindowSizeY = 0;
    int m_luffEditPosX = 0;
    int m_luffEditPosY = 0;
    int m_luffEditSizeX = 0;
    int m_luffEditSizeY = 0;
    // The position of each value follows the order of the members in WindowState: rectangle,
    // maximised flag, border width. Reordering the struct would break these lists or change their
    // meaning.
    WindowState m_curveEditorState{CRect(200, 200, 776, 477), false, 0};
    WindowState m_sectionEditorState{CRect(200, 200, 776, 475), false, 0};
    // Starts in the corner at 0, 0, with a size of 900 by 764 and a border width of 470.
    WindowState m_mainWindowState2D{CRect(0, 0, 900, 764), false, 470};
    WindowState m_patchWindowState2D{CRect(150, 150, 850, 950), false, 0};
    WindowState m_panelWindowState2D{CRect(150, 150, 850, 950), false, 0};
    // An empty rectangle, so until a placement has been stored this state gives no usable window
    // size.
    WindowState m_cableWindowState{CRect(0, 0, 0, 0), false, 0};

    // Fibre layout views.
    bool m_fiberShowRig = true;
    bool m_fiberShowPanels = true;
    bool m_fiberShowBattens = true;
    bool m_fiberShowDetails = true;
    bool m_fiberShowDiameter = false;
    // With no setters for these three, the values here are what readers get unless code inside the
    // class changes them.
    int m_fiberDPICountU = 10;
    int m_fiberDPICountV = 15;
    int m_fiberDPISampleSize = 1500;
    colourRef m_fiberBackgroundColor = Rgba(0.985f, 0.985f, 1.0f, 1.0f);
    colourRef m_fiberSurfaceColor = Rgba(0.8f, 0.8f, 1.0f, 0.7f);
    colourRef m_fiberPanelOutlineColor = Rgba(0.0f, 0.0f, 1.0f, 1.0f);
    colourRef m_fiberDPIColor = Rgba(0.0f, 0.0f, 0.0f, 1.0f);
    colourRef m_fiberDISTColor = Rgba(1.0f, 1.0f, 0.0f, 1.0f);
    bool m_fibShowGrid = false;
    double m_fibGridSpacing = 2540.0;
    double m_fibPointSpacing = 10000.0;
    colourRef m_fibGridColour = Rgba(0.5f, 0.6f, 0.8f, 1.0f);
    bool m_fibShowHandles = false;
    bool m_fiberUseDtex = false;
    // Left unset by the constructor, so readers must expect no bundle until SetSavedFiberBundle
    // has been called. Copying the settings copies the bundle too, which can make such a copy
    // costly when the bundle is large.
    OwnedCopy<CSailFiberBundle> m_savedFiberBundle;

    // Aerodynamic defaults.
    double m_aeroLeeway = 2.0;
    double m_aeroHeel = 0.0;
    double m_aeroSheetAngle = 12.0;
    double m_aeroAWA = 30.0;
    double m_aeroAWS = 12.0;
    double m_aeroTWA = 43.0;
    double m_aeroTWS = 8.0;
    double m_aeroBoatSpeed = 5.0;
    double m_aeroMomentAwa = 25.0;
    double m_aeroMoment = 100.0;
    bool m_aeroTwisted = false;
    bool m_aeroTrueWindAngle = false;
    double m_aeroCLRLateral = 0.0;
    double m_aeroCLRVertical = 0.0;
    // For a wind of 8 at 10 m, the default profile gives 8 * ln(10000) / ln(50000), about 6.8, at
    // a height of 2 m, and WIND_POWER gives 8 * 0.2^0.11, about 6.7. WIND_LOG does not return the
    // given speed at 10 m: its factor there is about 1.056.
    int m_aeroTwistProfile = WIND_LOG_10M;
    // As with the material colours, the range checks in GetCpPosition and SetCpPosition repeat the
    // size 4 and have to change with it.
    double m_cpPositions[4] = {25.0, 50.0, 60.0, 80.0};

    // Design defaults and input options.
    double m_wizzardDefaultMainSheeting = 10.0;
    double m_wizzardDefaultGenoaSheeting = 15.0;
    double m_wizzardDefaultAsymSheeting = 25.0;
    bool m_wizzardDefaultIncDiag = true;
    bool m_wizzardDefaultRotateSections = true;
    // An int for the same reason as the other selectors, and because the styles cannot be named
    // here, where the enumeration is only declared. The 0 is the straight leech.
    int m_wizzardDefaultLeechStyle = 0;
    // A position means something only together with its relative flag, so the two are read and set
    // in one call. Sets A and B start out the same.
    double m_fannedLuffFoldPositionA = 5.0;
    bool m_fannedLuffFoldRelativeA = true;
    double m_fannedLuffFoldPositionB = 5.0;
    bool m_fannedLuffFoldRelativeB = true;
    int m_numFannedLuffSlicesA = 10;
    int m_numFannedLuffSlicesB = 10;
    double m_luffPredictionMaxLuffFrac = 100.0;
    bool m_luffPredictionMode = true;
    bool m_luffPredictionShowSections = false;
    bool m_luffHollowInputRelative = true;
    bool m_isMastCurveFromBoom = false;
    bool m_battenLengthRelAbs = false;
    bool m_battenRoachRelAbs = false;
    bool m_battenAngleLuffLeeech = true;
    int m_battenDefaultDirection = 0;
    bool m_battenDiaMeasureFromHead = false;
    bool m_battenDiaLeechAbs = false;
    bool m_battenDiaLuffAbs = false;
    bool m_battenDiaLengthPercent = false;
    bool m_battenDiaRoachPercent = false;
    bool m_battenDiaAngleLuff = false;
    bool m_battenDiaCurvePercent = true;
    bool m_battenLengthFromFull = false;
    // Held as the enumeration itself, unlike the style selectors, so reading it from the profile
    // takes an int in between.
    UiUnits_t m_uiUnits = UNITS_M;
    LoadUnit_t m_loadOutputUnit = LOAD_NEWTON;
    UiUnits_t m_dxfUnits = UNITS_MM;

    // Rig input, rig analysis and rig views.
    bool m_rakeAsAngle = false;
    bool m_spreaderInclineAsAngle = false;
    bool m_spreaderOffsetAsAngle = false;
    bool m_spreaderUseWidth = false;
    int m_tuningUnit = 0;
    int m_tuningCaseUnit = 0;
    bool m_rigTechnicalViewTracks = true;
    bool m_rigTechnicalViewSails = true;
    bool m_rigTechnicalViewSheet = true;
    bool m_halyonPrint3dView = true;
    int m_halyonVersion = 0;
    double m_beamRes = 0.5;
    int m_beamIters = 10;
    int m_beamSteps = 100;
    int m_beamPanelSectionMode = 0;
    bool m_mastIncBoom = false;
    bool m_mastIncSpread = false;
    bool m_mastIncForces = true;
    bool m_mastPreBend = false;
    bool m_mastApplyHeel = false;
    bool m_mastIncWeight = true;
    bool m_cableAddForeStay = true;
    bool m_cableAddBackStay = true;
    bool m_cableAddShrouds = true;
    bool m_autoHalyardLoad = false;
    CString m_sectionLibMastDefault;
    CString m_sectionLibBoomDefault;
    CString m_sectionLibCraneDefault;
    CString m_sectionLibSpreaderDefault;
    CString m_sectionLibGaffDefault;
    CString m_sectionLibTopsailDefault;
    CString m_sectionLibJackyardDefault;

    // Images, printing and files.
    CString m_defaultImageExt = "png";
    bool m_tiffExportAll = false;
    int m_panelRasterImageDPI = 20;
    bool m_savePanelRasterImages = false;
    bool m_rasterOutputFillBackground = false;
    int m_img2DesPrintDPI = 120;
    bool m_printDlgPanelDetails = false;
    bool m_autoSaveEnabled = true;
    int m_autoSaveTime = 5;
    // Derived by the constructor from the user data folder. The path of the design library log is
    // built from it on each request, so the log would follow if this ever changed.
    CString m_autoSaveDir;
    bool m_useRelativeFilePaths = true;
    bool m_designCatalogueSearchSubFolders = false;
    // Decides where SaveCurveLibrary writes. It starts as curves.txt in the user data folder and
    // is independent of the folder the curve file dialog remembers.
    CString m_curveLibFileName;
    // Tied to the ExportMeasurementLib folder. Assign it through SetMeasureLibFilename, or update
    // both as the constructor does; setting the field alone would leave the dialog folder pointing
    // at the old place.
    CString m_measureLibFilename;
    // Indexed by ExportType and holding folders without a trailing separator. A measurement file
    // D:/lib/m.txt leaves D:/lib here, and a bare m.txt leaves an empty text. The constructor
    // fills only the two library folders; the others start empty.
    CString m_directories[EXPORT_TYPE_COUNT];

    // Libraries.
    LibraryTemplate<CFiberMachine> m_fiberMachineLib;
    LibraryTemplate<FiberMaterial> m_fiberMaterialLib;
    LibraryTemplate<CFiberHeadConfig> m_fiberHeadConfigLib;
    // Separate from the fibre library although the entry class is the same, so an id from one says
    // nothing about an entry in the other.
    LibraryTemplate<FiberMaterial> m_tapeMaterialLib;
    // Read and written with the curve library calls, which pass the same false flag in both
    // directions; a change to one has to be matched in the others, or files may not read back.
    LibraryTemplate<CSavedCurve> m_savedCurveLib;
    LibraryTemplate<CViewLocation> m_viewLocationLib;
    LibraryTemplate<GLMaterial> m_glMaterialLib;
    LibraryTemplate<CUDTapeMachine> m_udTapeMachinesLib;
    LibraryTemplate<Material3DData> m_material3DLib;
    LibraryTemplateStr<BeamMaterial> m_beamMaterialLib;
    LibraryTemplateStr<CompositeMaterial> m_compositeMaterialLib;
    LibraryTemplateStr<CompositeBaseMaterial> m_compositeBaseMaterialLib;
    LibraryTemplateStr<CFiberScrim> m_fiberScrimLibrary;
    LibraryTemplateStr<MastPanelSectionInfo> m_panelSectionLib;
    LibraryMap<CFiberDensityMeasureDefined> m_densityMeasures;
    // The constructor marks this library ORTHOTROPIC and the next one ISOTROPIC, before anything
    // is loaded. A further cloth library needs its own SetTypeFlag call there.
    MaterialLib m_orthoMatLib;
    MaterialLib m_isoMatLib;
    // This library, the films and the glues all carry the flag LAYER, so the flag alone cannot
    // tell which of the three a material belongs to.
    MaterialLib m_scrimMatLib;
    MaterialLib m_filmMatLib;
    MaterialLib m_glueMatLib;
    // Must hold an object at all times, because GetUserMeasurementLib dereferences it unchecked.
    // It is an owned pointer and not a plain member because its class is only named in this
    // header.
    OwnedCopy<CUserMeasurementLib> m_userMeasurementLib;
    CDesignCatalogueFolderData m_designCatalogueFolderData;
};

#include "settings/LibQuorrbase.h"
