// The sail document with its file types, and the rig document over the rigging text.
#include "legacy/documents/CRigDoc.h"

#include "legacy/documents/CBrel6Doc.h"
#include "platform/Archive.h"
#include "platform/FileDialog.h"
#include "platform/MessageSink.h"

// Gives a document its file-type dialogs and its question before closing, and hangs the rigging
// text on the same base. The descriptor drives both Serialize and PromptFileName, so it has to be
// set before either can do its work. SaveModified joins the pieces: it asks, prompts for a name if
// the document has none, then saves. CRigDoc lets the base note the file name first and then hands
// the same archive to its rigging.
IMPLEMENT_DYNCREATE(CSailDoc, CDocument)
IMPLEMENT_DYNCREATE(CRigDoc, CSailDoc)

int legacydocuments::AskToSaveChanges(const CDocument& doc)
{
    CString prompt;
    const CString shown = doc.GetPathName().IsEmpty() ? doc.GetTitle() : doc.GetPathName();
    prompt.Format("Save changes to %s?", shown.GetString());
    return AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
}

void CSailDoc::Serialize(CArchive& ar)
{
    // Without a descriptor the match flag keeps its earlier value.
    if (!m_type)
        return;
    const CString name = ar.GetFilePath();
    const CString& first = m_type->firstExtension;
    // Case is ignored, so "BOAT.RIG" matches ".rig"; a first extension that is not four characters
    // long can't match.
    m_matchesFirst = name.GetLength() >= 4 && name.Right(4).CompareNoCase(first) == 0 ? 1 : 0;
}

BOOL CSailDoc::OnNewDocument() { return CDocument::OnNewDocument() ? TRUE : FALSE; }

BOOL CSailDoc::OnOpenDocument(const char* path)
{
    if (!CDocument::OnOpenDocument(path))
        return FALSE;
    SetPathName(path);
    return TRUE;
}

BOOL CSailDoc::SaveModified()
{
    if (!IsModified())
        return TRUE;
    switch (legacydocuments::AskToSaveChanges(*this)) {
    case IDCANCEL: return FALSE;
    case IDYES: {
        CString path = GetPathName();
        // A cancelled prompt counts as a refusal, so the caller doesn't close a document whose
        // changes were not saved.
        if (path.IsEmpty() && !PromptFileName(path, AFX_IDS_SAVEFILE, 0, FALSE))
            return FALSE;
        return OnSaveDocument(path);
    }
    default: return TRUE;
    }
}

BOOL CSailDoc::PromptFileName(CString& path, UINT titleId, DWORD flags, BOOL open)
{
    if (!m_type)
        return FALSE;
    const CSailDocType& type = *m_type;
    CString filter = type.firstDescription + "|*" + type.firstExtension + "|";
    if (open && type.first != type.second)
        filter += type.secondDescription + "|*" + type.secondExtension + "|";
    filter += "All Files (*.*)|*.*||";
    // Mid(1) drops the leading dot: ".rig" gives "rig".
    const CString defaultExtension = type.firstExtension.GetLength() > 1 ? type.firstExtension.Mid(1) : CString();
    // The framework's path buffer holds 260 characters.
    CFileDialog dialog(open, defaultExtension, path.Left(259), OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | flags, filter);
    dialog.m_ofn.lpstrTitle = LegacyDialogTitle(titleId);
    dialog.m_ofn.nFilterIndex = 1;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    return TRUE;
}

void CRigDoc::Serialize(CArchive& ar)
{
    CSailDoc::Serialize(ar);
    rigging.Serialize(ar);
}

BOOL CRigDoc::OnNewDocument() { return CDocument::OnNewDocument(); }
