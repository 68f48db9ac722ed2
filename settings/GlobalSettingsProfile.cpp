// The settings in the host's profile: sections "ApplicationSettings",
// "ColourSettings", "AeroDefaults" and "DesignDefaults". Every key is read with the
// setting's current value as its default, so a missing key, or a binary value of
// the wrong size, leaves the setting as it was; every key is written every time.
#include "settings/GlobalSettings.h"

#include "platform/Profile.h"
#include "settings/Units.h"

#include <bit>
#include <cstring>
#include <memory>
#include <variant>

// Moves the application's settings between a GlobalSettings object and the host's profile, then
// hands over to the library step. The public read and write methods each build a Reader or a
// Writer and pass it to one shared walk; the walk goes through its keys and calls the direction
// object, which ends in the typed read_from_profile and write_to_profile overloads or in the
// colour and view-option objects. The settings object is the only state they share. Reading must
// finish the profile before the libraries, and a null application skips the profile walks. The
// assertion stands here because numbers are stored as raw memory bytes.
static_assert(std::endian::native == std::endian::little,
              "profile values hold little-endian doubles, floats and 32-bit integers");

namespace {

// All three walks put keys in this section, so a name has to be unique across kOutputKeys, the sea
// and grid flags and the unit keys. Two settings under one name would overwrite each other, and
// both would read back the value written last.
const char* const kApplicationSection = "ApplicationSettings";
const char* const kAeroSection = "AeroDefaults";
const char* const kDesignSection = "DesignDefaults";

// Sizes in the stored profile, fixed here because the readers compare them exactly. Changing one
// makes the binary values of existing profiles be ignored.
constexpr UINT kDoubleBytes = 8;
// A RECT is four 32-bit integers, left, top, right and bottom: 4 * 4 = 16 bytes.
constexpr UINT kRectBytes = 16;

// Reads a binary value that must be exactly `size` bytes long into `out`.
bool ReadExactBinary(CWinApp* app, const char* section, const char* key, void* out, UINT size)
{
    // Both start empty, so a call that finds nothing leaves a null pointer, which the owner below
    // can hold and release without effect.
    BYTE* raw = nullptr;
    UINT bytes = 0;
    // A reported success without a buffer counts as not found, which keeps the copy below from
    // reading through null.
    const bool found = app->GetProfileBinary(section, key, &raw, &bytes) && raw != nullptr;
    // The buffer belongs to the caller and was allocated as an array, so the array form of
    // unique_ptr takes it at once. That frees it on every path, also when the size turns out to be
    // wrong.
    const std::unique_ptr<BYTE[]> data(raw);
    // Shorter and longer values are both refused. With size 8, a stored value of 4 bytes returns
    // false and `out` keeps all its old bytes; there is no partial copy.
    const bool taken = found && bytes == size;
    // Copying bytes avoids reading a double or a RECT through a BYTE pointer, which would break
    // the aliasing rules and might be misaligned.
    if (taken)
        std::memcpy(out, data.get(), size);
    // Callers may ignore the result when `out` is the setting itself, as the double overload does;
    // one that reads into a temporary has to check it.
    return taken;
}

} // namespace

// ---- Profile helpers ------------------------------------------------------------

void GlobalSettings::read_from_profile(CWinApp* app, const CString& section, const CString& key, bool& value)
{
    // Booleans are stored as integers. Any number other than 0 reads as true, while the writer
    // stores just 0 or 1.
    value = app->GetProfileInt(section, key, value ? 1 : 0) != 0;
}

// The profile call returns an unsigned number; assigning it to an int brings a negative value
// back, so a window position of -8 survives the round trip.
void GlobalSettings::read_from_profile(CWinApp* app, const CString& section, const CString& key, int& value)
{
    value = app->GetProfileInt(section, key, value);
}

// The current text is the default. The result comes back as a separate string, so passing `value`
// in and assigning to it in one statement does not clash.
void GlobalSettings::read_from_profile(CWinApp* app, const CString& section, const CString& key, CString& value)
{
    value = app->GetProfileString(section, key, value);
}

// Stored as the 8 raw bytes of the double, so no digits are lost by formatting and the locale's
// decimal sign plays no part. The ignored result is intended: on failure `value` has not been
// touched.
void GlobalSettings::read_from_profile(CWinApp* app, const CString& section, const CString& key, double& value)
{
    ReadExactBinary(app, section, key, &value, kDoubleBytes);
}

// Reads into a plain RECT first, as that is the stored layout. `r` is uninitialised until the read
// succeeds, so it may be used only inside the check.
void GlobalSettings::read_from_profile(CWinApp* app, const CString& section, const CString& key, CRect& value)
{
    RECT r;
    if (ReadExactBinary(app, section, key, &r, kRectBytes))
        value = CRect(r);
}

// `values` must have room for `count` doubles. The array is one binary value, so it is taken whole
// or not at all: with count 4 just a value of 4 * 8 = 32 bytes is accepted.
void GlobalSettings::read_from_profile(CWinApp* app, const CString& section, const CString& key, double* values,
                                       int count)
{
    // The guard also keeps a negative count from turning into a huge unsigned size in the cast. A
    // count of 0 reads nothing.
    if (count > 0)
        ReadExactBinary(app, section, key, values, static_cast<UINT>(count) * kDoubleBytes);
}

// The overload picks the stored form from the argument's type. A bare string literal passed as the
// value would land here, since a pointer converts to bool before it converts to CString; wrap text
// in a CString.
void GlobalSettings::write_to_profile(CWinApp* app, const CString& section, const CString& key, bool value)
{
    app->WriteProfileInt(section, key, value ? 1 : 0);
}

void GlobalSettings::write_to_profile(CWinApp* app, const CString& section, const CString& key, int value)
{
    app->WriteProfileInt(section, key, value);
}

// Text is stored as a profile string, so it needs none of the size checks the binary values have.
void GlobalSettings::write_to_profile(CWinApp* app, const CString& section, const CString& key, const CString& value)
{
    app->WriteProfileString(section, key, value);
}

// Writes the in-memory bytes that the double overload of read_from_profile expects. The two must
// keep the same size and byte order.
void GlobalSettings::write_to_profile(CWinApp* app, const CString& section, const CString& key, double value)
{
    app->WriteProfileBinary(section, key, reinterpret_cast<const BYTE*>(&value), kDoubleBytes);
}

// The reference to the RECT base makes sure that the address written from is that of the four
// coordinates, whatever CRect is declared as on top of them.
void GlobalSettings::write_to_profile(CWinApp* app, const CString& section, const CString& key, const CRect& value)
{
    const RECT& r = value;
    app->WriteProfileBinary(section, key, reinterpret_cast<const BYTE*>(&r), kRectBytes);
}

// Stores the array as a single value under one key. A reader asking for a different count finds
// the wrong size and ignores it, so changing the length of a stored array drops the old values.
void GlobalSettings::write_to_profile(CWinApp* app, const CString& section, const CString& key, const double* values,
                                      int count)
{
    // With a count of 0 or less nothing is written, and a value stored earlier under this key
    // stays in the profile.
    if (count > 0)
        app->WriteProfileBinary(section, key, reinterpret_cast<const BYTE*>(values),
                                static_cast<UINT>(count) * kDoubleBytes);
}

// One integer key per element, the index appended to the name: key "Width" with count 3 reads
// "Width0", "Width1" and "Width2". Unlike the binary arrays, each element falls back by itself, so
// a profile with fewer entries still fills the first ones.
void GlobalSettings::read_elementwise_array_from_profile(CWinApp* app, const char* section, const char* key,
                                                         int* values, int count)
{
    for (int i = 0; i < count; ++i) {
        CString entry;
        entry.Format("%s%d", key, i);
        // The element's own current value is the default, so the array must be filled with usable
        // values before the call.
        values[i] = app->GetProfileInt(section, entry, values[i]);
    }
}

// Uses the same numbering from 0 as the reader. Writing fewer elements than last time does not
// remove the higher-numbered keys; they stay in the profile and a later read with a larger count
// would pick them up.
void GlobalSettings::write_elementwise_array_to_profile(CWinApp* app, const char* section, const char* key,
                                                        const int* values, int count)
{
    for (int i = 0; i < count; ++i) {
        CString entry;
        entry.Format("%s%d", key, i);
        app->WriteProfileInt(section, entry, values[i]);
    }
}

// ---- Key tables -----------------------------------------------------------------

// Each key names the setting it fills through a small accessor, so that reading and
// writing walk one table and can never disagree about a key, its form or its setting.
struct GlobalSettings::ProfileKeys {
    using BoolField = bool& (*)(GlobalSettings&);
    using IntField = int& (*)(GlobalSettings&);
    using DoubleField = double& (*)(GlobalSettings&);
    using TextField = CString& (*)(GlobalSettings&);
    using RectField = CRect& (*)(GlobalSettings&);
    using ColourField = colourRef& (*)(GlobalSettings&);
    // The 2D view options are stored at this place of the section.
    struct ViewOptions {};
    // "HalyonVersion", read from the older key "Show" when it is missing.
    struct HalyonVersion {};

    using Field = std::variant<BoolField, IntField, DoubleField, TextField, RectField, ViewOptions, HalyonVersion>;

    // One row of the settings table. The alternative held in `field` decides how the value is
    // stored: integers for bool and int, raw bytes for double and rectangle, a string for text.
    // Changing a row's kind therefore changes the form existing profiles must have. The two marker
    // types carry no accessor and send the walk to special handling.
    struct Key {
        const char* name;
        Field field;
    };

    // Colours have a table of their own because they go through colourRef's own profile methods,
    // not through the typed overloads that serve the Field alternatives.
    struct ColourKey {
        const char* name;
        ColourField field;
    };

    // Like Key but for bool settings alone, so the colour walk can call the accessor directly
    // without visiting a variant.
    struct Flag {
        const char* name;
        BoolField field;
    };

    // The tables sit inside the nested struct so that their accessors can reach the settings'
    // members, and they are defined further down, once the macros exist.
    static const Key kOutputKeys[];
    // The array is declared without a bound, so its size is unknown until the definition; the
    // count is set right after that.
    static const int kOutputKeyCount;
    static const ColourKey kColourKeys[];
    static const int kColourKeyCount;
    // Stored among the colours, but in section "ApplicationSettings".
    static const Flag kSeaAndGridFlags[];
    static const int kSeaAndGridFlagCount;

    // The walks shared by writing and reading: Direction writes each key (Writer),
    // or reads it with the setting's current value as the default (Reader).
    class Writer;
    // Writer and Reader must offer the same set of methods with matching parameters, since each
    // walk is compiled once for either of them. A method added to one is needed in the other as
    // soon as a walk calls it.
    class Reader;
    // Visits kOutputKeys from first to last. These are templates instead of virtual calls, so a
    // setting's type reaches the profile overloads unchanged.
    template <class Direction>
    static void WalkOutputKeys(GlobalSettings& s, const Direction& io);
    // Merges two tables: kColourKeys, with kSeaAndGridFlags slipped in before one particular
    // colour.
    template <class Direction>
    static void WalkColourKeys(GlobalSettings& s, const Direction& io);
    // Spelled out call by call instead of driven by a table, because it also handles unit
    // enumerations and an array, which no Field alternative can hold.
    template <class Direction>
    static void WalkAppDefaults(GlobalSettings& s, const Direction& io);
};

// Builds a lambda without captures and turns it into a plain function pointer, so the table needs
// no stored state. The argument is pasted after `s.`, which lets it be a nested member or an array
// element such as `m_directories[ExportPatch]`.
#define BOOL_KEY(member) GlobalSettings::ProfileKeys::BoolField([](GlobalSettings& s) -> bool& { return s.member; })
// The accessor returns a reference to the exact type, so naming a member of another type here
// fails to compile instead of being stored in the wrong form.
#define INT_KEY(member) GlobalSettings::ProfileKeys::IntField([](GlobalSettings& s) -> int& { return s.member; })
#define DOUBLE_KEY(member) \
    GlobalSettings::ProfileKeys::DoubleField([](GlobalSettings& s) -> double& { return s.member; })
#define TEXT_KEY(member) GlobalSettings::ProfileKeys::TextField([](GlobalSettings& s) -> CString& { return s.member; })
#define RECT_KEY(member) GlobalSettings::ProfileKeys::RectField([](GlobalSettings& s) -> CRect& { return s.member; })
#define COLOUR_KEY(member) \
    GlobalSettings::ProfileKeys::ColourField([](GlobalSettings& s) -> colourRef& { return s.member; })
// Marks a position, not a member: the walk calls the view options object when it reaches this row
// and does not use the row's name.
#define VIEW_OPTIONS_HERE GlobalSettings::ProfileKeys::ViewOptions{}
#define HALYON_VERSION_KEY GlobalSettings::ProfileKeys::HalyonVersion{}

// Section "ApplicationSettings", in the order written. Where the names cross
// ("FiberShowBatt" holds the panels flag, "PatchOutlineFull" the patch marks), the
// pairing is the one every stored profile has.
const GlobalSettings::ProfileKeys::Key GlobalSettings::ProfileKeys::kOutputKeys[] = {
    {"PanelFlipped", BOOL_KEY(m_flipped)},
    {"Broadseam", BOOL_KEY(m_broadseam)},
    {"DrawFullBatten", INT_KEY(m_drawFullBatten)},
    {"DrawBattenDouble", BOOL_KEY(m_battenDoubleLines)},
    {"DrawBattenBaseLine", INT_KEY(m_battenBaseLine)},
    {"DrawFullDraftStp", BOOL_KEY(m_drawFullDraftStripe)},
    {"SeamBottom", BOOL_KEY(m_seamBottom)},
    {"StraightBottom", BOOL_KEY(m_straightBottom)},
    {"ZoneSeamsShaped", BOOL_KEY(m_zoneSeamsShaped)},
    {"DetailText", BOOL_KEY(m_drawDetailText)},
    {"WriteMaterial", BOOL_KEY(m_writeByMaterial)},
    {"PlotSeams", BOOL_KEY(m_plotSeams)},
    {"DazLimit", BOOL_KEY(m_dazLimit)},
    {"DXFAlginment", BOOL_KEY(m_dxfAlignedOutput)},
    {"DAZApplyTransform", BOOL_KEY(m_dazApplyTransform)},
    {"TiffExportAll", BOOL_KEY(m_tiffExportAll)},
    {"CrossCutsDefaultStyle", INT_KEY(m_crossCutDefaultStyle)},
    {"AutosaveEnabled", BOOL_KEY(m_autoSaveEnabled)},
    {"AutosaveInterval", INT_KEY(m_autoSaveTime)},
    {"ShowLogo", BOOL_KEY(m_showLogo)},
    {"LogoFilename", TEXT_KEY(m_logoFilename)},
    {"BattenLenRel", BOOL_KEY(m_battenLengthRelAbs)},
    {"BattenRoachRel", BOOL_KEY(m_battenRoachRelAbs)},
    {"BattenAngleLeech", BOOL_KEY(m_battenAngleLuffLeeech)},
    {"", VIEW_OPTIONS_HERE},
    {"LinkCamber", BOOL_KEY(m_camberLinked)},
    {"ShowRig3D", BOOL_KEY(m_showRig3D)},
    {"ShowSurf3D", BOOL_KEY(m_showSurface3D)},
    {"ShowNet3D", BOOL_KEY(m_showNet3D)},
    {"ShowSect3D", BOOL_KEY(m_showSections3D)},
    {"ShowChord3D", BOOL_KEY(m_showChords3D)},
    {"ShowVert3D", BOOL_KEY(m_showVerticals3D)},
    {"ShowSheets3D", BOOL_KEY(m_showSheetLines3D)},
    {"ShowBatt3D", BOOL_KEY(m_showBattens3D)},
    {"ShowPatch3D", BOOL_KEY(m_showPatches3D)},
    {"ShowSeam3D", BOOL_KEY(m_showSeams3D)},
    {"ShowPanel3D", BOOL_KEY(m_showPanels3D)},
    {"ShowDetails3D", BOOL_KEY(m_showDetails3D)},
    {"ShowHull3D", BOOL_KEY(m_showHull3D)},
    {"ShowFibers3D", BOOL_KEY(m_showFibers3D)},
    {"ShowTape3D", BOOL_KEY(m_showTape3D)},
    {"Show3DMeasureTool", BOOL_KEY(m_show3DMeasureTool)},
    {"ShowPatchOutlines3D", BOOL_KEY(m_showPatchesOutlines3D)},
    {"HullDrawWireframe3D", BOOL_KEY(m_hullDrawWireframe3D)},
    {"DesignCatalogueSearchSubFolders", BOOL_KEY(m_designCatalogueSearchSubFolders)},
    {"ShowSpinPoles3D", BOOL_KEY(m_showSpinPoles3D)},
    {"ShowCentresOfGeometry3D", BOOL_KEY(m_showCentresOfGeometry3D)},
    {"ChildFrame3DToolbarVersion", INT_KEY(m_childFrame3DToolbarVersion)},
    {"PanelRasterImageDPI", INT_KEY(m_panelRasterImageDPI)},
    {"SavePanelRasterImages", BOOL_KEY(m_savePanelRasterImages)},
    {"BattensRectangularSection3D", BOOL_KEY(m_battensRectangularSection3D)},
    {"PatchOutlineSegmentLimit", INT_KEY(m_patchOutlineSegmentLimit)},
    {"Projection", BOOL_KEY(m_projection)},
    {"3DWindowPosX", INT_KEY(m_3DWindowPosX)},
    {"3DWindowPosY", INT_KEY(m_3DWindowPosY)},
    {"3DWindowSizeX", INT_KEY(m_3DWindowSizeX)},
    {"3DWindowSizeY", INT_KEY(m_3DWindowSizeY)},
    {"MainWindowPosX", INT_KEY(m_mainWindowPosX)},
    {"MainWindowPosY", INT_KEY(m_mainWindowPosY)},
    {"MainWindowSizeX", INT_KEY(m_mainWindowSizeX)},
    {"MainWindowSizeY", INT_KEY(m_mainWindowSizeY)},
    {"LuffEditPosX", INT_KEY(m_luffEditPosX)},
    {"LuffEditPosY", INT_KEY(m_luffEditPosY)},
    {"LuffEditSizeX", INT_KEY(m_luffEditSizeX)},
    {"LuffEditSizeY", INT_KEY(m_luffEditSizeY)},
    {"FiberShowRig", BOOL_KEY(m_fiberShowRig)},
    {"FiberShowBatt", BOOL_KEY(m_fiberShowPanels)},
    {"FiberShowPanel", BOOL_KEY(m_fiberShowBattens)},
    {"FiberShowDetails", BOOL_KEY(m_fiberShowDetails)},
    {"FiberShowDiameter", BOOL_KEY(m_fiberShowDiameter)},
    {"FiberShowHandles", BOOL_KEY(m_fibShowHandles)},
    {"UCOutputXScale", DOUBLE_KEY(m_ucScaleX)},
    {"UCOutputYScale", DOUBLE_KEY(m_ucScaleY)},
    {"UCOutputStyle", INT_KEY(m_ucOutputOption)},
    {"DAZTypeSelector", TEXT_KEY(m_dazFileTypeString)},
    {"DAZNumberStyle", INT_KEY(m_dazNumberStyle)},
    {"DAZTextHeight", INT_KEY(m_dazTextHeight)},
    {"NumberingStyle", INT_KEY(m_numberingStyle)},
    {"FiberShowGrid", BOOL_KEY(m_fibShowGrid)},
    {"FiberGridSpacing", DOUBLE_KEY(m_fibGridSpacing)},
    {"FiberPointSpacing", DOUBLE_KEY(m_fibPointSpacing)},
    {"ShowAllGores", BOOL_KEY(m_patchEditOptions.showAllGores)},
    {"PatchEditAll", BOOL_KEY(m_patchEditOptions.editAll)},
    {"PatchScaleAll", BOOL_KEY(m_patchEditOptions.scaleAll)},
    {"ShowSelectedGores", BOOL_KEY(m_patchEditOptions.showSelectedGores)},
    {"PatchViewSeams", BOOL_KEY(m_patchEditOptions.viewSeams)},
    {"WizzardMainSheeting", DOUBLE_KEY(m_wizzardDefaultMainSheeting)},
    {"WizzardGenoaSheeting", DOUBLE_KEY(m_wizzardDefaultGenoaSheeting)},
    {"WizzardAsymSheeting", DOUBLE_KEY(m_wizzardDefaultAsymSheeting)},
    {"WizzardIncDiag", BOOL_KEY(m_wizzardDefaultIncDiag)},
    {"WizzardRotate", BOOL_KEY(m_wizzardDefaultRotateSections)},
    {"WizzardLeech", INT_KEY(m_wizzardDefaultLeechStyle)},
    {"WriteDesignDataTextFile", BOOL_KEY(m_writeDesignDataTxt)},
    {"MainWindowRect", RECT_KEY(m_mainWindowState2D.rect)},
    {"MainWindowMax", BOOL_KEY(m_mainWindowState2D.maximised)},
    {"MainWindowBorder", INT_KEY(m_mainWindowState2D.borderWidth)},
    {"CurveWindowRect", RECT_KEY(m_curveEditorState.rect)},
    {"CurveWindowMax", BOOL_KEY(m_curveEditorState.maximised)},
    {"SectWindowRect", RECT_KEY(m_sectionEditorState.rect)},
    {"SectWindowMax", BOOL_KEY(m_sectionEditorState.maximised)},
    {"PatchWindowRect", RECT_KEY(m_patchWindowState2D.rect)},
    {"PatchWindowMax", BOOL_KEY(m_patchWindowState2D.maximised)},
    {"PanelWindowRect", RECT_KEY(m_panelWindowState2D.rect)},
    {"PanelWindowMax", BOOL_KEY(m_panelWindowState2D.maximised)},
    {"CableWindowRect", RECT_KEY(m_cableWindowState.rect)},
    {"CableWindowMax", BOOL_KEY(m_cableWindowState.maximised)},
    {"AddForeStay", BOOL_KEY(m_cableAddForeStay)},
    {"AddShrouds", BOOL_KEY(m_cableAddShrouds)},
    {"AddBackStay", BOOL_KEY(m_cableAddBackStay)},
    {"BeamIncBoom", BOOL_KEY(m_mastIncBoom)},
    {"BeamIncShrouds", BOOL_KEY(m_mastIncSpread)},
    {"BeamIncBackstay", BOOL_KEY(m_mastIncForces)},
    {"BeamUsePreBend", BOOL_KEY(m_mastPreBend)},
    {"BeamApplyHeel", BOOL_KEY(m_mastApplyHeel)},
    {"BeamIncWeight", BOOL_KEY(m_mastIncWeight)},
    {"BeamSectionMode", INT_KEY(m_beamPanelSectionMode)},
    {"BeamIterations", INT_KEY(m_beamIters)},
    {"BeamSteps", INT_KEY(m_beamSteps)},
    {"BeamRes", DOUBLE_KEY(m_beamRes)},
    {"PatchOutlineFull", BOOL_KEY(m_drawPatchMarks)},
    {"PatchDrawMarks", BOOL_KEY(m_patchOutlineFull)},
    {"PatchMarkPanels", BOOL_KEY(m_patchMarkPanels)},
    {"MarkMidSeamPoints", BOOL_KEY(m_markMidSeamPoint)},
    {"PatchMarkAllLayers", BOOL_KEY(m_patchMarkAllLayers)},
    {"PatchDirectory", TEXT_KEY(m_directories[ExportPatch])},
    {"PanelDirectory", TEXT_KEY(m_directories[ExportPanel])},
    {"FiberDirectory", TEXT_KEY(m_directories[ExportFiber])},
    {"BattenDirectory", TEXT_KEY(m_directories[ExportBatten])},
    {"UVDirectory", TEXT_KEY(m_directories[ExportUV])},
    {"DetailDirectory", TEXT_KEY(m_directories[ExportDetail])},
    {"Material3DDir", TEXT_KEY(m_directories[ExportMaterial3D])},
    {"RoachInnerEnd", BOOL_KEY(m_roachInnerEnd)},
    {"PanelPartName", BOOL_KEY(m_includePanelPartName)},
    {"FannedFoldPos", DOUBLE_KEY(m_fannedLuffFoldPositionA)},
    {"FannedFoldRel", BOOL_KEY(m_fannedLuffFoldRelativeA)},
    {"FannedNSlices", INT_KEY(m_numFannedLuffSlicesA)},
    {"FannedFoldPosMain", DOUBLE_KEY(m_fannedLuffFoldPositionB)},
    {"FannedFoldRelMain", BOOL_KEY(m_fannedLuffFoldRelativeB)},
    {"FannedNSlicesMain", INT_KEY(m_numFannedLuffSlicesB)},
    {"RakeAsAngle", BOOL_KEY(m_rakeAsAngle)},
    {"SpreaderInclineAsAngle", BOOL_KEY(m_spreaderInclineAsAngle)},
    {"SpreaderOffsetAsAngle", BOOL_KEY(m_spreaderOffsetAsAngle)},
    {"SpreaderUseWidth", BOOL_KEY(m_spreaderUseWidth)},
    {"AutomaticNestingExternal", TEXT_KEY(m_automaticNestingExternal)},
    {"AutomaticNestingExternalType", INT_KEY(m_automaticNestingExternalType)},
    {"AutomaticNestingCommand", TEXT_KEY(m_automaticNestingCommand)},
    {"AutomaticNestingPatches", BOOL_KEY(m_automaticNestingPatches)},
    {"AutomaticNestingPatchesMod", TEXT_KEY(m_automaticNestingPatchesMod)},
    {"AutomaticNestingSaveBeforeExport", BOOL_KEY(m_automaticNestingSaveBeforeExport)},
    {"TuningUnit", INT_KEY(m_tuningUnit)},
    {"TuningCaseUnit", INT_KEY(m_tuningCaseUnit)},
    {"TechnicalViewTracks", BOOL_KEY(m_rigTechnicalViewTracks)},
    {"TechnicalViewSails", BOOL_KEY(m_rigTechnicalViewSails)},
    {"TechnicalViewSheet", BOOL_KEY(m_rigTechnicalViewSheet)},
    {"Print3DView", BOOL_KEY(m_halyonPrint3dView)},
    {"CurveLibFileName", TEXT_KEY(m_curveLibFileName)},
    {"HalyonVersion", HALYON_VERSION_KEY},
    {"ShowFlyingSail3D", BOOL_KEY(m_showFlyingSail3D)},
    {"ShowFlyingSailMesh3D", BOOL_KEY(m_showFlyingSailMesh3D)},
    {"ShowRigEditor3D", BOOL_KEY(m_showRigEditor3d)},
    {"BattenDiaMeasureFromHead", BOOL_KEY(m_battenDiaMeasureFromHead)},
    {"BattenDiaLeechAbs", BOOL_KEY(m_battenDiaLeechAbs)},
    {"BattenDiaLuffAbs", BOOL_KEY(m_battenDiaLuffAbs)},
    {"BattenDiaLengthPercent", BOOL_KEY(m_battenDiaLengthPercent)},
    {"BattenDiaRoachPercent", BOOL_KEY(m_battenDiaRoachPercent)},
    {"BattenDiaAngleLuff", BOOL_KEY(m_battenDiaAngleLuff)},
    {"BattenDiaCurvePercent", BOOL_KEY(m_battenDiaCurvePercent)},
    {"SeamScriptImportSeams", BOOL_KEY(m_seamScriptImportSeams)},
    {"SeamScriptImportZones", BOOL_KEY(m_seamScriptImportZones)},
    {"AutoHalyardLoad", BOOL_KEY(m_autoHalyardLoad)},
    {"PlotterSimpleText", BOOL_KEY(m_simpleText)},
    {"UCEStraightRoach", BOOL_KEY(m_uceStraightRoach)},
    {"VerticalWidth", INT_KEY(m_verticalWidth)},
    {"VerticalAlignment", INT_KEY(m_verticalAlignment)},
    {"VerticalCutOrientation", INT_KEY(m_verticalCutOrientation)},
    {"VerticalLeechAngle", DOUBLE_KEY(m_verticalLeechAngle)},
    {"RadialWidth", INT_KEY(m_radialWidth)},
    {"RadialAlignment", INT_KEY(m_radialAlignment)},
    {"RadialCutOrientation", INT_KEY(m_radialCutOrientation)},
    {"RadialLeechAngle", DOUBLE_KEY(m_radialLeechAngle)},
    {"CrossWidth", INT_KEY(m_crossWidth)},
    {"CrossAlignment", INT_KEY(m_crossAlignment)},
    {"CrossCutOrientation", INT_KEY(m_crossCutOrientation)},
    {"CrossLeechAngle", DOUBLE_KEY(m_crossLeechAngle)},
    {"LuffPredictionMaxLuffFrac", DOUBLE_KEY(m_luffPredictionMaxLuffFrac)},
    {"LuffPredictionMode", BOOL_KEY(m_luffPredictionMode)},
    {"LuffPredictionShowSections", BOOL_KEY(m_luffPredictionShowSections)},
    {"BroadseamViewerSliceCount", INT_KEY(m_broadseamViewer_sliceCount)},
    {"BroadseamViewerZoompos", INT_KEY(m_broadseamViewer_zoompos)},
    {"BroadseamViewerRealLayout", BOOL_KEY(m_broadseamViewer_realLayout)},
    {"BroadseamViewerDetailView", BOOL_KEY(m_broadseamViewer_detailView)},
    {"BroadseamViewerDetailPointCount", INT_KEY(m_broadseamViewer_detailPointCount)},
    {"BroadseamViewerRelativeView", BOOL_KEY(m_broadseamViewer_relativeView)},
    {"ShowWindwardPatches", BOOL_KEY(m_drawWindwardPatches)},
    {"CutKnockbackCutout", BOOL_KEY(m_cutKnockbackCutout)},
    {"NestSheetLength", DOUBLE_KEY(m_nestSheetLength)},
    {"NestSheetWidth", DOUBLE_KEY(m_nestSheetWidth)},
    {"NestSheetCount", INT_KEY(m_nestSheetCount)},
    {"NestPartSpacing", DOUBLE_KEY(m_nestPartSpacing)},
    {"NestEdgeSpacing", DOUBLE_KEY(m_nestEdgeSpacing)},
    {"NestTiltAngle", DOUBLE_KEY(m_nestTiltAngle)},
    {"NestEffTarget", DOUBLE_KEY(m_nestEffTarget)},
    {"NestTimeLimit", DOUBLE_KEY(m_nestTimeLimit)},
    {"NestAutoClose", BOOL_KEY(m_nestAutoClose)},
    {"NestFabPath", TEXT_KEY(m_nestFabPath)},
    {"MeasurementLibDirectory", TEXT_KEY(m_directories[ExportMeasurementLib])},
    {"MeasurementLibFilename", TEXT_KEY(m_measureLibFilename)},
    {"DrawUVCoversToPanels", BOOL_KEY(m_drawUVCoversToPanels)},
    {"ShowViewOptionsPane", INT_KEY(m_showViewOptionsPane)},
    {"SewingMarkSize", INT_KEY(m_sewingMarkSize)},
    {"RelativeFilePaths", BOOL_KEY(m_useRelativeFilePaths)},
    {"ProjectSortStyle", INT_KEY(m_projectViewSortStyle)},
    {"PatchMaxSizeAbs", BOOL_KEY(m_patchMaxSizeAbs)},
    {"PanelsPlotSeams", BOOL_KEY(m_plotPanelText)},
    {"PanelsCutLayerName", TEXT_KEY(m_dxfCutLayerName)},
    {"PanelsPlotLayerName", TEXT_KEY(m_dxfPlotLayerName)},
    {"PanelsCutColour", INT_KEY(m_dxfCutColour)},
    {"PanelsPlotColour", INT_KEY(m_dxfPlotColour)},
    {"PanelMaterialUseLibrary", BOOL_KEY(m_panelsUseMaterialLib)},
    {"PanelSegmentSmoothingAngleLimit", DOUBLE_KEY(m_panelSegmentSmoothingAngleLimit)},
    {"SelectPointDisplayRadiusFactor", DOUBLE_KEY(m_selectPointDisplayRadiusFactor)},
    {"PrintDlgPanelDetails", BOOL_KEY(m_printDlgPanelDetails)},
    {"EnableMSAA3DView", BOOL_KEY(m_enableMSAA3DView)},
    {"Img2DesPrintDPI", INT_KEY(m_img2DesPrintDPI)},
    {"DefaultImageExt", TEXT_KEY(m_defaultImageExt)},
    {"EnableOpenGLErrorChecking", BOOL_KEY(m_enableOpenGLErrorChecking)},
    {"SectionLibMastDefault", TEXT_KEY(m_sectionLibMastDefault)},
    {"SectionLibBoomDefault", TEXT_KEY(m_sectionLibBoomDefault)},
    {"SectionLibCraneDefault", TEXT_KEY(m_sectionLibCraneDefault)},
    {"SectionLibSpreaderDefault", TEXT_KEY(m_sectionLibSpreaderDefault)},
    {"SectionLibGaffDefault", TEXT_KEY(m_sectionLibGaffDefault)},
    {"SectionLibTopsailDefault", TEXT_KEY(m_sectionLibTopsailDefault)},
    {"SectionLibJackyardDefault", TEXT_KEY(m_sectionLibJackyardDefault)},
    {"UseOpenGLOne3DView", BOOL_KEY(m_useOpenGLOne3DView)},
    {"RasterOutputFillBackground", BOOL_KEY(m_rasterOutputFillBackground)},
    {"PanelLabelSeparator", TEXT_KEY(m_panelLabelSeparator)},
    {"WindowPanelExport", BOOL_KEY(m_windowPanelExport)},
    {"StackPatchSeamsFromOutline", BOOL_KEY(m_stackPatchSeamsFromOutline)},
    {"LensFootRelativeInput", BOOL_KEY(m_lensFootRelativeInput)},
    {"LuffHollowInputRelative", BOOL_KEY(m_luffHollowInputRelative)},
};
// Computed from the array, so a new row is walked without any other change. This has to follow the
// definition, where the bound is known.
const int GlobalSettings::ProfileKeys::kOutputKeyCount =
    static_cast<int>(sizeof kOutputKeys / sizeof kOutputKeys[0]);

// Section "ColourSettings", 16 bytes each (four floats r, g, b, a), in the order written.
const GlobalSettings::ProfileKeys::ColourKey GlobalSettings::ProfileKeys::kColourKeys[] = {
    {"3DSurface", COLOUR_KEY(m_surfaceColour)},
    {"3DMesh", COLOUR_KEY(m_meshColour)},
    {"3DBackground", COLOUR_KEY(m_3DBackgroundColour)},
    {"3DUDTapeBackground", COLOUR_KEY(m_3DUDTapeBackgroundColour)},
    {"3DVerticals", COLOUR_KEY(m_3DVerticalsColour)},
    {"3DSection", COLOUR_KEY(m_3DSectionColour)},
    {"3DSectionPredicted", COLOUR_KEY(m_3DSectionColourPredicted)},
    {"3DSectHigh", COLOUR_KEY(m_3DSectionHighlightColour)},
    {"3Dbatten", COLOUR_KEY(m_3DBattenColour)},
    {"3DDetail", COLOUR_KEY(m_3DDetailColour)},
    {"3DStripe", COLOUR_KEY(m_3DStripeColour)},
    {"3DPanel", COLOUR_KEY(m_3DPanelColour)},
    {"3DRigSpar", COLOUR_KEY(m_3DSparsColour)},
    {"3DRigWire", COLOUR_KEY(m_3DWiresColour)},
    {"3DSea", COLOUR_KEY(m_3DSeaColour)},
    {"3DGrid", COLOUR_KEY(m_3DGridColour)},
    {"3DMeas", COLOUR_KEY(m_3DMeasCol)},
    {"3DPatchOutline", COLOUR_KEY(m_3dPatchOutlineCol)},
    {"Material1", COLOUR_KEY(m_materialColours[0])},
    {"Material2", COLOUR_KEY(m_materialColours[1])},
    {"Material3", COLOUR_KEY(m_materialColours[2])},
    {"Material4", COLOUR_KEY(m_materialColours[3])},
    {"VertBack", COLOUR_KEY(m_verticalBackground)},
    {"SectBack", COLOUR_KEY(m_sectionBackground)},
    {"MainBack", COLOUR_KEY(m_mainBackground)},
    {"Params", COLOUR_KEY(m_paramColour)},
    {"ParamsCP", COLOUR_KEY(m_paramCPColour)},
    {"DataPlot", COLOUR_KEY(m_dataColour)},
    {"DataPlotCP", COLOUR_KEY(m_dataCPColour)},
    {"DataGridColour", COLOUR_KEY(m_dataGridColour)},
    {"ParamGridColour", COLOUR_KEY(m_paramGirdColour)},
    {"LabelTextColour", COLOUR_KEY(m_labelTextColour)},
    {"SelectPointColour", COLOUR_KEY(m_selectPointColour)},
    {"OrigCurveColour", COLOUR_KEY(m_origCurveColour)},
    {"FiberBack", COLOUR_KEY(m_fiberBackgroundColor)},
    {"FiberSurface", COLOUR_KEY(m_fiberSurfaceColor)},
    {"FiberSeams", COLOUR_KEY(m_fiberPanelOutlineColor)},
    {"FiberGrid", COLOUR_KEY(m_fibGridColour)},
    {"FiberDPI", COLOUR_KEY(m_fiberDPIColor)},
    {"FiberDIST", COLOUR_KEY(m_fiberDISTColor)},
    // The sea and grid flags come here, then:
    {"MeshCurve", COLOUR_KEY(m_meshCurveColour)},
    {"UDTapePanelsCol", COLOUR_KEY(m_tapePanelsCol)},
};
const int GlobalSettings::ProfileKeys::kColourKeyCount =
    static_cast<int>(sizeof kColourKeys / sizeof kColourKeys[0]);

const GlobalSettings::ProfileKeys::Flag GlobalSettings::ProfileKeys::kSeaAndGridFlags[] = {
    {"ShowSeaPlane", BOOL_KEY(m_3DShowSeaPlane)},
    {"ShowSea", BOOL_KEY(m_3DShowSea)},
    {"ShowGrid", BOOL_KEY(m_3DShowGrid)},
};
const int GlobalSettings::ProfileKeys::kSeaAndGridFlagCount =
    static_cast<int>(sizeof kSeaAndGridFlags / sizeof kSeaAndGridFlags[0]);

#undef BOOL_KEY
#undef INT_KEY
#undef DOUBLE_KEY
#undef TEXT_KEY
#undef RECT_KEY
#undef COLOUR_KEY
#undef VIEW_OPTIONS_HERE
#undef HALYON_VERSION_KEY

namespace {

// Joins several lambdas into one callable for std::visit. The using declaration brings all their
// call operators into one overload set; without it a call would be ambiguous between the base
// classes.
template <class... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
// Spelled out for compilers without aggregate deduction (clang before 17, which the
// fuzzing build uses).
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// The colour group stores three flags of section "ApplicationSettings" just
// before this colour key.
const char* const kColourAfterFlags = "MeshCurve";

} // namespace

// The writing direction. It takes settings by non-const reference just to match Reader's
// signatures; the values handed to write_to_profile are not changed. It owns neither the settings
// nor the application, and both must outlive it, which holds for the temporaries the public
// methods pass to a walk.
class GlobalSettings::ProfileKeys::Writer {
public:
    Writer(GlobalSettings& s, CWinApp* app) : m_s(s), m_app(app) {}

    // T is deduced from the setting, so the matching write_to_profile overload is chosen at
    // compile time. A setting of a new type needs an overload for writing and one for reading.
    template <class T>
    void Value(const CString& section, const CString& name, T& value) const
    {
        m_s.write_to_profile(m_app, section, name, value);
    }
    void Values(const CString& section, const CString& name, double* values, int count) const
    {
        m_s.write_to_profile(m_app, section, name, values, count);
    }
    // Stores the enumeration as its number, so reordering the unit enumerations would change the
    // meaning of existing profiles. The check function is left unnamed because validity is tested
    // on reading alone.
    template <class Unit>
    void UnitIndex(const CString& section, const CString& name, Unit& unit, bool (*)(int)) const
    {
        m_s.write_to_profile(m_app, section, name, static_cast<int>(unit));
    }
    // No section is passed on: the colour object receives just the application and the key name.
    void Colour(const char* name, colourRef& colour) const { colour.WriteToProfile(m_app, name); }
    void ViewOptions(const CString& section, CViewOpt2D& options) const
    {
        options.write_registry(m_app, section, "", &m_s);
    }
    // Writes under the current name only. A profile that had just "Show" gains "HalyonVersion" at
    // the next write, and from then on the new key decides.
    void HalyonVersion(const CString& section, const CString& name, int& version) const
    {
        m_s.write_to_profile(m_app, section, name, version);
    }

private:
    GlobalSettings& m_s;
    CWinApp* m_app;
};

// The reading direction, a mirror of Writer. The setting handed in is both the default and the
// target, so it must hold a sensible value before the walk starts.
class GlobalSettings::ProfileKeys::Reader {
public:
    Reader(GlobalSettings& s, CWinApp* app) : m_s(s), m_app(app) {}

    template <class T>
    void Value(const CString& section, const CString& name, T& value) const
    {
        m_s.read_from_profile(m_app, section, name, value);
    }
    void Values(const CString& section, const CString& name, double* values, int count) const
    {
        m_s.read_from_profile(m_app, section, name, values, count);
    }
    // The unit keys index the unit tables: a stored index outside them (a damaged
    // or foreign profile) keeps the current unit instead of reaching past a table.
    template <class Unit>
    void UnitIndex(const CString& section, const CString& name, Unit& unit, bool (*valid)(int)) const
    {
        // The read overload needs an int to write into, and starting from the current unit makes a
        // missing key come back unchanged.
        int index = unit;
        m_s.read_from_profile(m_app, section, name, index);
        // The cast happens only after the check, so `unit` never receives a number that `valid`
        // refuses; in that case it keeps the value it had.
        if (valid(index))
            unit = static_cast<Unit>(index);
    }
    void Colour(const char* name, colourRef& colour) const { colour.ReadFromProfile(m_app, name); }
    void ViewOptions(const CString& section, CViewOpt2D& options) const
    {
        options.read_registry(m_app, section, "", &m_s);
    }
    // Older profiles kept the version as "Show": the stored "HalyonVersion" wins,
    // then "Show", then the current value.
    void HalyonVersion(const CString& section, const CString& name, int& version) const
    {
        m_s.read_from_profile(m_app, section, name, version);
        // The version so far is the default here, so a profile without "Show" passes it through
        // unchanged.
        m_s.read_from_profile(m_app, section, "Show", version);
        // Reading the current key after "Show" is what gives it priority. With "Show" at 3 and
        // "HalyonVersion" at 7, the line above sets 3 and this one restores 7; with
        // "HalyonVersion" missing, the 3 stays.
        m_s.read_from_profile(m_app, section, name, version);
        m_s.read_from_profile(m_app, section, name, version);
    }

private:
    GlobalSettings& m_s;
    CWinApp* m_app;
};

// ---- Section "ApplicationSettings" ----------------------------------------------

template <class Direction>
void GlobalSettings::ProfileKeys::WalkOutputKeys(GlobalSettings& s, const Direction& io)
{
    // Converted to a CString once for the whole walk instead of once per key.
    const CString section = kApplicationSection;
    for (int i = 0; i < kOutputKeyCount; ++i) {
        const Key& key = kOutputKeys[i];
        // The generic lambda serves the five accessor kinds: `field(s)` yields a reference to the
        // setting, whose type selects the Value instance. The two marker types match it as well,
        // but a non-template overload wins over an equally good template, so they reach their own
        // lambdas.
        std::visit(Overloaded{
                       [&](auto field) -> void { io.Value(section, key.name, field(s)); },
                       [&](ViewOptions) { io.ViewOptions(section, s.m_viewOptions2D); },
                       [&](HalyonVersion) { io.HalyonVersion(section, key.name, s.m_halyonVersion); },
                   },
                   key.field);
    }
}

// A null application means there is no profile to write to, and the call does nothing.
void GlobalSettings::WriteOutputSettings(CWinApp* app)
{
    if (app)
        ProfileKeys::WalkOutputKeys(*this, ProfileKeys::Writer(*this, app));
}

// Walks the same table as the writer. With a null application the settings keep their current
// values. This is also where the file names used by ReadLibraries are filled in.
void GlobalSettings::ReadOutputSettings(CWinApp* app)
{
    if (app)
        ProfileKeys::WalkOutputKeys(*this, ProfileKeys::Reader(*this, app));
}

// ---- Section "ColourSettings" ---------------------------------------------------

template <class Direction>
void GlobalSettings::ProfileKeys::WalkColourKeys(GlobalSettings& s, const Direction& io)
{
    for (int i = 0; i < kColourKeyCount; ++i) {
        const ColourKey& key = kColourKeys[i];
        // The comparison is by text, so the constant must match the name of a row in kColourKeys.
        // If that row were renamed or removed alone, the three flags would silently no longer be
        // read or written; if the name occurred twice, they would be handled twice.
        if (std::strcmp(key.name, kColourAfterFlags) == 0)
            for (int f = 0; f < kSeaAndGridFlagCount; ++f)
                io.Value(kApplicationSection, kSeaAndGridFlags[f].name, kSeaAndGridFlags[f].field(s));
        // Runs for every row, including the one that triggers the flags, which therefore come
        // directly before it.
        io.Colour(key.name, key.field(s));
    }
}

// Besides the colours this stores the three sea and grid flags, so skipping it loses more than
// colours.
void GlobalSettings::WriteColourProfiles(CWinApp* app)
{
    if (app)
        ProfileKeys::WalkColourKeys(*this, ProfileKeys::Writer(*this, app));
}

void GlobalSettings::ReadColourProfiles(CWinApp* app)
{
    if (app)
        ProfileKeys::WalkColourKeys(*this, ProfileKeys::Reader(*this, app));
}

// ---- Sections "AeroDefaults", "DesignDefaults" and the unit keys ----------------

template <class Direction>
void GlobalSettings::ProfileKeys::WalkAppDefaults(GlobalSettings& s, const Direction& io)
{
    // The key texts are the stored names. Renaming one makes the value in existing profiles
    // unreachable, and the setting then keeps whatever it held before the read.
    io.Value(kAeroSection, "Leeway", s.m_aeroLeeway);
    io.Value(kAeroSection, "Heel", s.m_aeroHeel);
    io.Value(kAeroSection, "Sheet", s.m_aeroSheetAngle);
    io.Value(kAeroSection, "AWA", s.m_aeroAWA);
    io.Value(kAeroSection, "AWS", s.m_aeroAWS);
    io.Value(kAeroSection, "TWA", s.m_aeroTWA);
    io.Value(kAeroSection, "TWS", s.m_aeroTWS);
    io.Value(kAeroSection, "BoatSpeed", s.m_aeroBoatSpeed);
    io.Value(kAeroSection, "Twisted", s.m_aeroTwisted);
    io.Value(kAeroSection, "TwistedProfile", s.m_aeroTwistProfile);
    io.Value(kAeroSection, "RightingMomentAWA", s.m_aeroMomentAwa);
    io.Value(kAeroSection, "RightingMoment", s.m_aeroMoment);

    // All four positions or none: a value of any other size than 32 bytes is ignored.
    io.Values(kDesignSection, "CPPOS", s.m_cpPositions, 4);

    // The check has to belong to the table the unit indexes: the interface and DXF units are both
    // length units, while the load unit has its own table and its own check.
    io.UnitIndex(kApplicationSection, "UiUnits", s.m_uiUnits, UnitTables::IsLengthUnit);
    io.UnitIndex(kApplicationSection, "LoadUnits", s.m_loadOutputUnit, UnitTables::IsLoadUnit);
    io.UnitIndex(kApplicationSection, "DXFUnits", s.m_dxfUnits, UnitTables::IsLengthUnit);
    // The key "FiberLinkShear" carries the dtex flag. Reading and writing share this line, so the
    // pair agrees with itself; changing the key would drop the stored value.
    io.Value(kApplicationSection, "FiberLinkShear", s.m_fiberUseDtex);
    io.Value(kApplicationSection, "AeroCLRLateral", s.m_aeroCLRLateral);
    io.Value(kApplicationSection, "AeroCLRVertical", s.m_aeroCLRVertical);
    io.Value(kApplicationSection, "AnalysisDiscreteColourMap", s.m_useDiscreteColourMap);
}

// Writes the aero and design defaults, and also the unit choices and a few analysis settings that
// live in "ApplicationSettings".
void GlobalSettings::WriteAppDefaults(CWinApp* app)
{
    if (app)
        ProfileKeys::WalkAppDefaults(*this, ProfileKeys::Writer(*this, app));
}

void GlobalSettings::ReadAppDefaults(CWinApp* app)
{
    if (app)
        ProfileKeys::WalkAppDefaults(*this, ProfileKeys::Reader(*this, app));
}

// ---- The whole profile ----------------------------------------------------------

void GlobalSettings::WriteSettings(CWinApp* app)
{
    {
        // A thousand keys reach an INI profile in one write of the file.
        platform::ProfileWriteBatch batch(app);
        // The order of these three does not affect the result, since they write different keys.
        // The braces around them end the batch before the libraries are written.
        WriteOutputSettings(app);
        WriteColourProfiles(app);
        WriteAppDefaults(app);
    }
    // Takes no application, because the libraries are files of their own and not part of the
    // profile.
    WriteLibraries();
}

// The profile comes first: library paths stored in it ("CurveLibFileName",
// "MeasurementLibFilename") decide where the libraries are then read from.
void GlobalSettings::ReadSettings(CWinApp* app)
{
    // Must stay ahead of ReadLibraries: with the two swapped, the saved curves and the measurement
    // library would be read from the paths held before this call, not from those stored in the
    // profile.
    ReadOutputSettings(app);
    ReadColourProfiles(app);
    ReadAppDefaults(app);
    // Runs even when the application is null, then with the paths the object already holds.
    // Calling ReadSettings again simply reloads the profile values, but this step appends to the
    // libraries.
    ReadLibraries();
}
