// The framework's file dialog of the design code. The dialog belongs to the host:
// DoModal hands what the design code asked for to one process-wide sink that the
// host installs (the viewer shows its own file dialog, a test scripts the answer)
// and takes the path the user chose. The libraries never block on their own:
// without a host sink the request goes to standard error and the dialog is
// cancelled.
#pragma once

#include "platform/CString.h"
#include "platform/MessageSink.h"
#include "platform/Types.h"

#include <memory>
#include <vector>

class CWnd;

// What the dialog is asked to do; the host reads them (the overwrite question is
// the host's to ask).
constexpr DWORD OFN_READONLY = 0x00000001u;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002u;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004u;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008u;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800u;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000u;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000u;
constexpr DWORD OFN_NOREADONLYRETURN = 0x00008000u;
constexpr DWORD OFN_EXPLORER = 0x00080000u;
constexpr DWORD OFN_ENABLESIZING = 0x00800000u;

namespace platform {

// One entry of a dialog's filter: the text the user reads and its patterns,
// separated by ";" ("*.jpg;*.jpeg").
struct FileDialogFilter {
    CString description;
    CString patterns;
};

// One dialog as the design code asked for it.
struct FileDialogRequest {
    HWND owner = nullptr;
    // An open dialog, else a save dialog.
    bool open = true;
    // Empty for the host's own title.
    CString title;
    CString initialFolder;
    // The name the dialog starts with.
    CString fileName;
    // Without its dot; empty when the design code gave none.
    CString defaultExtension;
    std::vector<FileDialogFilter> filters;
    // The filter shown first, counted from 1.
    DWORD filterIndex = 1;
    DWORD flags = 0;
};

// The user's choice: OK with the path, or cancelled.
struct FileDialogAnswer {
    bool ok = false;
    CString path;
    // The filter in use when the user chose, counted from 1; 0 when the host does
    // not say.
    DWORD filterIndex = 0;
};

// Where dialogs go. Show is called on the thread that asked and its answer is
// returned to the caller; a sink that shows a dialog hands it to its
// user-interface thread itself.
class FileDialogSink {
public:
    virtual ~FileDialogSink() = default;
    virtual FileDialogAnswer Show(const FileDialogRequest& request) = 0;
};

// Installs a sink for the whole process and returns the one it replaces (null for
// the built-in one); installing null brings the built-in sink back.
std::shared_ptr<FileDialogSink> SetFileDialogSink(std::shared_ptr<FileDialogSink> sink);

// The framework's filter text, "description|patterns|" pairs ended by a further
// "|", as entries; a description without patterns at the end is dropped.
std::vector<FileDialogFilter> ParseFileDialogFilter(const char* filter);

} // namespace platform

class CFileDialog {
public:
    // The parts of the request the design code may set before DoModal.
    struct Options {
        CString lpstrInitialDir;
        // Empty for the host's own title.
        CString lpstrTitle;
        DWORD Flags = 0;
        // Counted from 1; after OK, the filter the user chose in.
        DWORD nFilterIndex = 1;
    };

    // defaultExtension without its dot; filter in the framework's form
    // ("JPEG Image (*.jpg)|*.jpg|PNG Image (*.png)|*.png||").
    explicit CFileDialog(BOOL openFileDialog, const char* defaultExtension = nullptr, const char* fileName = nullptr,
                         DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                         CWnd* parent = nullptr);

    // Hands the dialog to the host: IDOK when the user chose a file, IDCANCEL
    // otherwise (an empty path counts as cancelled). A chosen name without an
    // extension gets the one of the filter the user chose in, or the default
    // extension, when the dialog has a default extension.
    INT_PTR DoModal();

    // The path chosen; empty before an OK.
    CString GetPathName() const { return m_path; }
    // Its last component, that without its extension, its extension without the
    // dot, and its folder.
    CString GetFileName() const;
    CString GetFileTitle() const;
    CString GetFileExt() const;
    CString GetFolderPath() const;

    Options m_ofn;

private:
    // The extension a chosen name without one gets.
    CString ExtensionFor(DWORD filterIndex) const;

    HWND m_owner = nullptr;
    bool m_open = true;
    CString m_defaultExtension;
    CString m_fileName;
    std::vector<platform::FileDialogFilter> m_filters;
    CString m_path;
};
