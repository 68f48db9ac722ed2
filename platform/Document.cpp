// The framework's document steps over the archive.
#include "platform/Document.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/MessageSink.h"

IMPLEMENT_DYNAMIC(CDocument, CObject)

namespace {

// Runs the document's Serialize over the file opened with the flags; a file or archive
// error is shown in a box and gives false.
bool SerializeFile(CDocument& doc, const char* path, UINT openFlags, UINT archiveMode)
{
    try {
        CFile file(path, openFlags);
        CArchive ar(&file, archiveMode);
        ar.m_pDocument = &doc;
        ar.SetFilePath(path);
        doc.Serialize(ar);
        ar.Close();
        file.Close();
    } catch (const CArchiveException& e) {
        AfxMessageBox(e.GetErrorMessage().GetString(), MB_OK | MB_ICONERROR);
        return false;
    } catch (const CFileException& e) {
        AfxMessageBox(e.GetErrorMessage().GetString(), MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

} // namespace

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(false);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(const char* path)
{
    if (!SerializeFile(*this, path, CFile::modeRead | CFile::shareDenyWrite, CArchive::load))
        return FALSE;
    SetPathName(path);
    SetModifiedFlag(false);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* path)
{
    if (!SerializeFile(*this, path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, CArchive::store))
        return FALSE;
    SetPathName(path);
    SetModifiedFlag(false);
    return TRUE;
}

void CDocument::OnCloseDocument() { DeleteContents(); }
