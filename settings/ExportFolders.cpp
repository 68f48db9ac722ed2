// The folders remembered for the file dialogs of each kind of export, so that the
// next dialog of a kind opens where the user last chose a file.
//
// The desktop file dialog also keeps its own list of last-visited folders in the
// user's registry, which the settings copied around each dialog. No such list
// exists here: the remembered folders alone preset the dialogs.
#include "settings/GlobalSettings.h"

#include "platform/FileDialog.h"
#include "platform/Folders.h"

namespace {

bool IsRememberedType(int type) { return type >= 0 && type < GlobalSettings::EXPORT_TYPE_COUNT; }

} // namespace

CString GlobalSettings::GetDirectory(ExportType type) const
{
    return IsRememberedType(type) ? m_directories[type] : CString();
}

// The measurement library's folder follows its file name (SetMeasureLibFilename),
// never a dialog of another kind.
void GlobalSettings::SetDirectory(ExportType type, const CString& chosenFilePath)
{
    if (!IsRememberedType(type) || type == ExportMeasurementLib)
        return;
    m_directories[type] = platform::FolderOf(chosenFilePath);
}

void GlobalSettings::GetDirectory(ExportType type, CFileDialog& dialog) const
{
    dialog.m_ofn.lpstrInitialDir = GetDirectory(type);
}

void GlobalSettings::SetDirectory(ExportType type, const CFileDialog& dialog)
{
    // A cancelled dialog chose nothing and keeps the folder remembered.
    if (!dialog.GetPathName().IsEmpty())
        SetDirectory(type, dialog.GetPathName());
}
