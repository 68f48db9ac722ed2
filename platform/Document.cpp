// The framework's document steps over the archive.
#include "platform/Document.h"

#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/MessageSink.h"

IMPLEMENT_DYNAMIC(CDocument, CObject)

namespace {

template <class Exception>
void ReportFailure(const Exception& e)
{
    AfxMessageBox(e.GetErrorMessage().GetString(), MB_OK | MB_ICONERROR);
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
    try {
        CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
        CArchive ar(&file, CArchive::load);
        ar.m_pDocument = this;
        ar.SetFilePath(path);
        Serialize(ar);
        ar.Close();
    } catch (const CArchiveException& e) {
        ReportFailure(e);
        return FALSE;
    } catch (const CFileException& e) {
        ReportFailure(e);
        return FALSE;
    }
    SetPathName(path);
    SetModifiedFlag(false);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(const char* path)
{
    try {
        CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive);
        CArchive ar(&file, CArchive::store);
        ar.m_pDocument = this;
        ar.SetFilePath(path);
        Serialize(ar);
        ar.Close();
        file.Close();
    } catch (const CArchiveException& e) {
        ReportFailure(e);
        return FALSE;
    } catch (const CFileException& e) {
        ReportFailure(e);
        return FALSE;
    }
    SetPathName(path);
    SetModifiedFlag(false);
    return TRUE;
}

void CDocument::OnCloseDocument() { DeleteContents(); }
