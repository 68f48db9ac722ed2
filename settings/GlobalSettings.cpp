// Construction, copying and the accessors of the settings object that do more than
// read or store a value.
#include "settings/GlobalSettings.h"

#include "geometry/ModelRounding.h"
#include "platform/Folders.h"
#include "settings/LibraryEntries.h"

#include <cmath>

namespace {

// The text before the last path separator ("\" as stored paths have it, or "/"),
// empty when there is none.
CString TextBeforeLastSeparator(const CString& path)
{
    const int slash = path.ReverseFind('/');
    const int backslash = path.ReverseFind('\\');
    const int last = slash > backslash ? slash : backslash;
    return last >= 0 ? path.Left(last) : CString();
}

} // namespace

GlobalSettings::GlobalSettings()
{
    // Material families of the five cloth libraries.
    m_orthoMatLib.SetTypeFlag(Material::ORTHOTROPIC);
    m_isoMatLib.SetTypeFlag(Material::ISOTROPIC);
    m_scrimMatLib.SetTypeFlag(Material::LAYER);
    m_filmMatLib.SetTypeFlag(Material::LAYER);
    m_glueMatLib.SetTypeFlag(Material::LAYER);
    m_sceneLighting.Reset(new SceneLighting);
    m_userMeasurementLib.Reset(new CUserMeasurementLib);

    // The logo and the layout templates ship beside the program.
    CString launched;
    GetLaunchedDir(launched);
    m_logoFilename = launched + "logo.jpg";
    m_crossCutLayoutTemplateFileName = launched + "cross.lay";
    m_radialLayoutTemplateFileName = launched + "radial.lay";
    m_mitre1LayoutTemplateFileName = launched + "mitre1.lay";
    m_mitre2LayoutTemplateFileName = launched + "mitre2.lay";
    m_hybridLayoutTemplateFileName = launched + "hybrid.lay";
    m_verticalLayoutTemplateFileName = launched + "vertical.lay";

    // The autosave folder is made only inside an existing data folder: on a first
    // start the data folder appears with the first WriteSettings, and the autosave
    // folder with the start after it.
    const CString userFolder = platform::UserDataFolder();
    m_autoSaveDir = platform::JoinPath(userFolder, "autosave");
    if (platform::FolderExists(userFolder))
        platform::CreateFolder(m_autoSaveDir);
    SetCurveLib(platform::JoinPath(userFolder, "curves.txt"));
    m_curveLibFileName = platform::JoinPath(userFolder, "curves.txt");
    m_measureLibFilename = platform::JoinPath(userFolder, "measurementlib.txt");
    m_directories[ExportMeasurementLib] = userFolder;
}

GlobalSettings::GlobalSettings(const GlobalSettings& other) = default;
GlobalSettings& GlobalSettings::operator=(const GlobalSettings& other) = default;
GlobalSettings::~GlobalSettings() = default;

const colourRef& GlobalSettings::GetDefaultMaterialColour(int i) const
{
    return i >= 0 && i < 4 ? m_materialColours[i] : m_materialColours[0];
}

void GlobalSettings::SetMaterialColour(int i, colourRef c)
{
    if (i >= 0 && i < 4)
        m_materialColours[i] = c;
}

double GlobalSettings::GetCpPosition(int i) const { return i >= 0 && i < 4 ? m_cpPositions[i] : 0.0; }

void GlobalSettings::SetCpPosition(int i, double v)
{
    if (i >= 0 && i < 4)
        m_cpPositions[i] = v;
}

void GlobalSettings::GetFannedLuffFoldPosition(double& position, bool& relative, bool which) const
{
    position = which ? m_fannedLuffFoldPositionA : m_fannedLuffFoldPositionB;
    relative = which ? m_fannedLuffFoldRelativeA : m_fannedLuffFoldRelativeB;
}

void GlobalSettings::SetFannedLuffFoldPosition(double& position, bool& relative, bool which)
{
    (which ? m_fannedLuffFoldPositionA : m_fannedLuffFoldPositionB) = position;
    (which ? m_fannedLuffFoldRelativeA : m_fannedLuffFoldRelativeB) = relative;
}

int GlobalSettings::GetSelectPointDisplayRadius() const
{
    constexpr double kBaseRadiusPixels = 3.0;
    return modelunits::roundHalfUp(m_selectPointDisplayRadiusFactor * kBaseRadiusPixels);
}

SceneLighting* GlobalSettings::GetSceneLighting()
{
    if (SceneLighting* own = m_sceneLighting.Get())
        return own;
    static SceneLighting* const shared = new SceneLighting; // lives as long as the process
    return shared;
}

void GlobalSettings::SetDefaultImageExt(const CString& ext)
{
    m_defaultImageExt = ext;
    int dots = 0;
    while (dots < m_defaultImageExt.GetLength() && m_defaultImageExt[dots] == '.')
        ++dots;
    if (dots > 0)
        m_defaultImageExt = m_defaultImageExt.Mid(dots);
}

CString GlobalSettings::GetDesignLibLogFilePath() const { return platform::JoinPath(m_autoSaveDir, "DesignLibLog.txt"); }

void GlobalSettings::SetCurveLibraryFileName(const CString& path, CWinApp* app)
{
    m_curveLibFileName = path;
    WriteOutputSettings(app);
}

void GlobalSettings::SaveCurveLibrary() { m_savedCurveLib.WriteToTextFile(m_curveLibFileName, false); }

void GlobalSettings::SaveCurveLibraryFileName(const CString& path) { m_savedCurveLib.WriteToTextFile(path, false); }

void GlobalSettings::LoadCurveLibrary(const CString& path) { m_savedCurveLib.AppendFromTextFile(path, false); }

void GlobalSettings::SetMeasureLibFilename(const CString& path)
{
    m_measureLibFilename = path;
    m_directories[ExportMeasurementLib] = TextBeforeLastSeparator(path);
}

void GlobalSettings::SetCurveLib(const CString& path) { m_directories[ExportCurveLib] = TextBeforeLastSeparator(path); }

// The program's folder with its trailing separator, ready to take a file name.
void GlobalSettings::GetLaunchedDir(CString& out) const
{
    out = platform::ProgramFolder();
    if (out.IsEmpty() || out[out.GetLength() - 1] != '/')
        out += '/';
}

