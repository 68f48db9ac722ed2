// The process-wide file dialog sink and the framework's file dialog over it.
#include "platform/FileDialog.h"

#include "platform/Folders.h"
#include "platform/TextEncoding.h"
#include "platform/Window.h"
#include "platform/detail/InstalledSink.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace platform {
namespace {

// Cancels every dialog: nothing here may wait for a user who is not there.
class StandardErrorFileDialogSink : public FileDialogSink {
public:
    FileDialogAnswer Show(const FileDialogRequest& request) override
    {
        const std::string title =
            DisplayText(!request.title.IsEmpty() ? request.title.str() : request.open ? "Open" : "Save As");
        std::fprintf(stderr, "[%s] no file dialog without a host: cancelled\n", title.c_str());
        std::fflush(stderr);
        return FileDialogAnswer();
    }
};

// Built on first use, so a sink can be set even from another file's static initialisation.
InstalledSink<FileDialogSink, StandardErrorFileDialogSink>& Dialogs()
{
    static InstalledSink<FileDialogSink, StandardErrorFileDialogSink> sink;
    return sink;
}

// A pattern that names one extension ("*.png"), without the "*."; empty for any
// other ("*.*", "*.tif*", "data*").
CString ExtensionOfPattern(const CString& patterns)
{
    const std::string_view all(patterns.GetString());
    // Only the first of several patterns counts: "*.jpg;*.jpeg" gives "jpg". With no semicolon,
    // find returns npos and the whole text is taken.
    const std::string_view first = all.substr(0, all.find(';'));
    if (first.size() < 3 || first.substr(0, 2) != "*.")
        return CString();
    const std::string_view extension = first.substr(2);
    // A further dot is refused as well as wildcards, so "*.tar.gz" gives nothing.
    if (extension.find_first_of("*?.") != std::string_view::npos)
        return CString();
    return CString(extension);
}

} // namespace

std::shared_ptr<FileDialogSink> SetFileDialogSink(std::shared_ptr<FileDialogSink> sink)
{
    return Dialogs().Set(std::move(sink));
}

// Reads pairs of description and patterns separated by bars. "Images|*.png;*.jpg||" gives one pair
// and leaves "|", whose empty description ends the loop. Null gives no filters, and an incomplete
// pair ends the reading but keeps the pairs before it.
std::vector<FileDialogFilter> ParseFileDialogFilter(const char* filter)
{
    std::vector<FileDialogFilter> filters;
    std::string_view rest = filter ? filter : "";
    while (!rest.empty()) {
        const std::size_t bar = rest.find('|');
        if (bar == 0 || bar == std::string_view::npos)
            break;
        const std::string_view description = rest.substr(0, bar);
        rest.remove_prefix(bar + 1);
        const std::size_t end = rest.find('|');
        const std::string_view patterns = rest.substr(0, end);
        if (patterns.empty())
            break;
        filters.push_back({CString(description), CString(patterns)});
        // The last pair may lack its closing bar; the rest is then emptied, which ends the loop.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return filters;
}

} // namespace platform

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExtension, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : m_owner(parent ? parent->GetSafeHwnd() : nullptr), m_open(openFileDialog != FALSE),
      m_defaultExtension(defaultExtension ? defaultExtension : ""), m_fileName(fileName ? fileName : ""),
      m_filters(platform::ParseFileDialogFilter(filter))
{
    m_ofn.Flags = flags;
}

// Copies the dialog's settings into a request at the time of the call, so changes to m_ofn made
// after construction count. The installed sink does the asking.
INT_PTR CFileDialog::DoModal()
{
    platform::FileDialogRequest request;
    request.owner = m_owner;
    request.open = m_open;
    request.title = m_ofn.lpstrTitle;
    request.initialFolder = m_ofn.lpstrInitialDir;
    request.fileName = m_fileName;
    request.defaultExtension = m_defaultExtension;
    request.filters = m_filters;
    request.filterIndex = m_ofn.nFilterIndex;
    request.flags = m_ofn.Flags;
    const platform::FileDialogAnswer answer = platform::Dialogs().Current()->Show(request);
    // An accepted answer without a path is a cancel too; the path and filter index from before are
    // then left as they were.
    if (!answer.ok || answer.path.IsEmpty())
        return IDCANCEL;
    // Zero means the answer names no filter. This must come before the extension is chosen, which
    // depends on the filter the user ended with.
    if (answer.filterIndex != 0)
        m_ofn.nFilterIndex = answer.filterIndex;
    m_path = answer.path;
    // A name typed without an extension gets the chosen filter's: "plan" with "*.png" selected
    // becomes "plan.png". Without a default extension, nothing is added.
    if (!m_defaultExtension.IsEmpty() && platform::ExtensionOf(m_path).IsEmpty())
        m_path += "." + ExtensionFor(m_ofn.nFilterIndex);
    return IDOK;
}

CString CFileDialog::ExtensionFor(DWORD filterIndex) const
{
    // Filter indexes count from 1, so index 2 reads m_filters[1]. Zero, an index past the list or
    // a pattern such as "*.*" falls back to the default extension.
    if (filterIndex >= 1 && filterIndex <= m_filters.size()) {
        const CString extension = platform::ExtensionOfPattern(m_filters[filterIndex - 1].patterns);
        if (!extension.IsEmpty())
            return extension;
    }
    return m_defaultExtension;
}

CString CFileDialog::GetFileName() const { return platform::FileNameOf(m_path); }

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    // Cuts at the last dot only: "a.tar.gz" gives "a.tar".
    const int dot = name.ReverseFind('.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFileExt() const
{
    const CString extension = platform::ExtensionOf(m_path);
    // Returned without its dot, which Mid(1) drops.
    return extension.IsEmpty() ? extension : extension.Mid(1);
}

CString CFileDialog::GetFolderPath() const { return platform::FolderOf(m_path); }
