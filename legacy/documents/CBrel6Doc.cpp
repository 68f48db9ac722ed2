// The design documents of the older design program: reading and writing the design
// file with its rig file, and the open, new, save and close steps around them.
#include "legacy/documents/CBrel6Doc.h"

#include "legacy/documents/CRigDoc.h"
#include "legacy/model/CPanels.h"
#include "legacy/model/CSail.h"
#include "legacy/model/LegacyReading.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/FileDialog.h"
#include "platform/Folders.h"
#include "platform/MessageSink.h"
#include "platform/WaitCursor.h"

#include <algorithm>
#include <iterator>

IMPLEMENT_DYNCREATE(CBrel6Doc, CDocument)
IMPLEMENT_DYNCREATE(CMainDoc, CBrel6Doc)
IMPLEMENT_DYNCREATE(CGenoaDoc, CBrel6Doc)

namespace {

const CBrel6Doc::CommandEntry kBrel6Commands[] = {
    {ID_FILE_SEND_MAIL, true, true},
    {ID_FILE_SAVE, false, true},
    {ID_FILE_SAVE_AS, false, true},
};

// The last three characters of s, or all of it when shorter.
CString LastThree(const CString& s) { return s.GetLength() > 3 ? s.Right(3) : s; }

// Tries a real open, so a file that exists but cannot be read counts as absent.
bool OpensForReading(const char* path)
{
    if (path == nullptr || *path == '\0' || !platform::FileExists(path))
        return false;
    try {
        CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
        return true;
    } catch (const CFileException&) {
        return false;
    }
}

} // namespace

CString LegacyDialogTitle(UINT stringId)
{
    switch (stringId) {
    case AFX_IDS_OPENFILE: return "Open";
    case AFX_IDS_SAVEFILE: return "Save As";
    case AFX_IDS_SAVEFILECOPY: return "Save Copy As";
    default: return CString();
    }
}

// Without a sail, Serialize does nothing, and opening, creating and saving return FALSE.
CBrel6Doc::CBrel6Doc() = default;

CBrel6Doc::CBrel6Doc(std::unique_ptr<CSail> sail) : m_sail(std::move(sail)) {}

CBrel6Doc::~CBrel6Doc() = default;

CMainDoc::CMainDoc() : CBrel6Doc(std::make_unique<CMainSail>()) {}

CGenoaDoc::CGenoaDoc() : CBrel6Doc(std::make_unique<CGenoaSail>()) {}

CString CBrel6Doc::GetExtension(int) { return CString(); }

// Index 0 is the older kind and 1 the current one, as GetFileKind pairs them; 2 means whichever
// kind the sail has now, its file kind serving as the index.
CString CMainDoc::GetExtension(int index)
{
    if (index == 2)
        index = GetSail() != nullptr ? GetSail()->fileKind : CSail::kNoFile;
    return index == 0 ? CString("rmd") : index == 1 ? CString("mnd") : CString();
}

CString CGenoaDoc::GetExtension(int index)
{
    if (index == 2)
        index = GetSail() != nullptr ? GetSail()->fileKind : CSail::kNoFile;
    return index == 0 ? CString("rgd") : index == 1 ? CString("gnd") : CString();
}

// Created on first use. Code that must not bring a rig document into being, such as
// SaveRigDocument and SaveModified, tests m_rigDoc instead.
CRigDoc& CBrel6Doc::rigDoc()
{
    if (!m_rigDoc)
        m_rigDoc = std::make_unique<CRigDoc>();
    return *m_rigDoc;
}

// Compares the last three characters without regard to case or to a dot before them: for a main
// sail, "boat.MND" is current and "boat.rmd" older.
int CBrel6Doc::GetFileKind(const char* path)
{
    const CString tail = LastThree(CString(path != nullptr ? path : ""));
    const CString current = GetExtension(1);
    const CString older = GetExtension(0);
    // Without the emptiness tests, an empty path would match the empty extensions of the base
    // document.
    if (!current.IsEmpty() && tail.CompareNoCase(current) == 0)
        return CSail::kCurrentFile;
    if (!older.IsEmpty() && tail.CompareNoCase(older) == 0)
        return CSail::kOlderFile;
    return CSail::kNoFile;
}

// "boat.mnd" with "rig" becomes "boat.rig", and an empty path becomes "new.rig".
CString CBrel6Doc::ChangeExtension(const char* path, const char* extension)
{
    CString name(path != nullptr ? path : "");
    if (name.IsEmpty())
        name = "new";
    const int dot = name.ReverseFind('.');
    if (dot >= 0)
        name = name.Left(dot);
    return name + "." + extension;
}

// The later of the two kinds of separator counts and is cut off too; a bare file name gives an
// empty folder.
CString CBrel6Doc::GetFolder(const char* path)
{
    const CString p(path != nullptr ? path : "");
    const int cut = std::max(p.ReverseFind('\\'), p.ReverseFind('/'));
    return cut >= 0 ? p.Left(cut) : CString();
}

// Whatever extension was stored is replaced by "rig". An empty result tells readRigName to use the
// design's own name.
CString CBrel6Doc::BareRigFileName(const char* stored)
{
    CString name = platform::FileNameOf(stored != nullptr ? stored : "");
    name.Trim();
    // A name of dots alone would step out of the design's folder.
    if (name.IsEmpty() || name.SpanIncluding(".").GetLength() == name.GetLength())
        return CString();
    return ChangeExtension(name, "rig");
}

CString CBrel6Doc::MakeTitle(const char* name) const
{
    CString boat;
    if (m_sail)
        boat = m_sail->base.ident.boatName;
    int end = 0;
    // The boat name ends at the first control character or after 39 characters. The cast keeps
    // characters above 127 from turning negative and ending it early.
    while (end < boat.GetLength() && end < 39 && static_cast<unsigned char>(boat[end]) >= ' ')
        ++end;
    return boat.Left(end) + " - " + (name != nullptr ? name : "");
}

void CBrel6Doc::SetTitle(const char* title)
{
    if (m_sail && m_sail->base.status.Get(0) != 0)
        CDocument::SetTitle(MakeTitle(title));
    else
        CDocument::SetTitle(title);
}

const CBrel6Doc::CommandEntry* CBrel6Doc::GetMessageMap(int& count)
{
    count = static_cast<int>(std::size(kBrel6Commands));
    return kBrel6Commands;
}

// An id that is not in the table counts as disabled.
bool CBrel6Doc::IsCommandEnabled(UINT id)
{
    for (const CommandEntry& e : kBrel6Commands)
        if (e.id == id)
            return e.enabled;
    return false;
}

// Carries the rig file's rigging into the sail and returns the sail type, or returns 0 and marks
// the rig file missing, leaving the sail's rigging as it was.
int CBrel6Doc::OpenRigDocument(const char* path)
{
    if (!OpensForReading(path)) {
        m_rigFileMissing = true;
        return 0;
    }
    CRigDoc& rig = rigDoc();
    rig.OnOpenDocument(path);
    rig.SetPathName(path);
    m_sail->base.sizes.rigging = rig.rigging;
    const int type = m_sail->base.GetSailType();
    // The copied rigging brings the rig file's own sail type with it, so the design's type is set
    // again.
    m_sail->base.sizes.rigging.SetSailType(type);
    m_rigFileMissing = false;
    return type;
}

// The opposite direction to OpenRigDocument: the sail's rigging goes to the rig document. CheckRig
// and SyncRigging run first so that the copy has their results, and a nonzero CheckRig marks the
// rig modified, which gets it written at the next save or close.
void CBrel6Doc::SyncRigDocument(bool fill)
{
    const int changed = m_sail->CheckRig();
    m_sail->base.SyncRigging(fill ? 1 : 0);
    rigDoc().rigging = m_sail->base.sizes.rigging;
    if (changed != 0)
        rigDoc().SetModifiedFlag(true);
}

void CBrel6Doc::SaveRigDocument()
{
    if (!m_rigDoc)
        return;
    m_rigDoc->OnSaveDocument(m_rigDoc->GetPathName());
    m_rigFileMissing = false;
}

// Reads the rig name record and settles which rig file belongs to the design: the stored name in
// the design's folder, or else the design's own name with "rig".
void CBrel6Doc::readRigName(CArchive& ar)
{
    CString stored;
    // Asked before reading, because it separates a file that ends where the name would begin,
    // which is accepted, from one that ends inside the name, which Serialize later refuses.
    const bool present = !legacyreading::AtEnd(ar);
    try {
        ar >> stored;
    } catch (const CArchiveException& e) {
        if (present && e.m_cause == CArchiveException::endOfFile)
            legacyreading::NoteCutShort();
        stored.Empty();
    } catch (const CException&) {
        stored.Empty();
    }
    // The stored name is reduced to a bare file name beside the design file, so that
    // a design file can never send the rig document's later save elsewhere.
    const CString name = BareRigFileName(stored);
    CString rigPath;
    if (name.IsEmpty()) {
        rigPath = ChangeExtension(m_documentPath, "rig");
    } else {
        const CString folder = GetFolder(m_documentPath);
        rigPath = folder.IsEmpty() ? name : platform::JoinPath(folder, name);
    }
    if (!OpensForReading(rigPath)) {
        const CString found = platform::FindExistingFile(rigPath);
        if (!found.IsEmpty())
            rigPath = found;
    }
    if (OpensForReading(rigPath)) {
        CRigDoc& rig = rigDoc();
        rig.OnOpenDocument(rigPath);
        rig.SetPathName(rigPath);
        m_sail->base.sizes.rigging = rig.rigging;
        m_sail->base.sizes.rigging.SetSailType(m_sail->base.GetSailType());
    } else {
        // The rig document takes the design's rigging first; OpenRigDocument then finds no
        // readable file and sets the missing flag, which keepMissingRigPath needs.
        SyncRigDocument(false);
        OpenRigDocument(rigPath);
        keepMissingRigPath(rigPath);
    }
}

void CBrel6Doc::keepMissingRigPath(const char* rigPath)
{
    // The rig rebuilt from the sizes is written where it was looked for when the
    // design is saved or closed; without that path the design would be written back
    // without its rig file name, and a stream holding it could not be read again.
    if (m_rigFileMissing && !m_documentPath.IsEmpty() && rigDoc().GetPathName().IsEmpty())
        rigDoc().SetPathName(rigPath);
}

void CBrel6Doc::Serialize(CArchive& ar)
{
    if (!m_sail)
        return;
    // The records keep what they read of a file that ends inside them; the file as a
    // whole is refused then, as cut short, with the archive's end-of-file error. A file
    // that ends where an optional record begins (as older files do) is read.
    const int cutBefore = legacyreading::CutShortCount();
    const auto refuseCutShort = [&] {
        if (ar.IsLoading() && legacyreading::CutShortCount() != cutBefore)
            throw CArchiveException(CArchiveException::endOfFile, ar.GetFilePath());
    };
    const int kind = GetFileKind(ar.GetFilePath());
    m_sail->fileKind = kind;
    m_sail->SerializeSail(ar, -1);
    // A name of no design file's kind reads the sail's records alone, whatever they hold.
    if (kind != CSail::kOlderFile && kind != CSail::kCurrentFile)
        return;
    // Makes sure the rig document exists, as the storing branch uses m_rigDoc directly.
    rigDoc();
    if (ar.IsLoading()) {
        m_sail->base.sizes.rigging.SetSailType(m_sail->base.GetSailType());
        const CFile* file = ar.GetFile();
        const ULONGLONG length = file != nullptr ? file->GetLength() : 0;
        // A file of exactly the plain length, or of the older kind, holds no rig name; the rig is
        // then looked for beside the design under the same name.
        if (length == static_cast<ULONGLONG>(GetPlainFileLength()) || kind == CSail::kOlderFile) {
            m_nameFlag = false;
            const CString rigPath = ChangeExtension(m_documentPath, "rig");
            OpenRigDocument(rigPath);
            keepMissingRigPath(rigPath);
            SyncRigDocument(true);
        } else {
            readRigName(ar);
        }
    } else {
        const CString rigPath = m_rigDoc->GetPathName();
        if (rigPath.GetLength() <= 1)
            return;
        // Only the bare file name is stored; readRigName looks for it in the design's folder, so
        // the two files can be moved together.
        if (m_nameFlag || kind == CSail::kCurrentFile)
            ar << platform::FileNameOf(rigPath);
        // Saving the design also writes a rig that was missing or has been changed.
        if (m_rigFileMissing || m_rigDoc->IsModified())
            SaveRigDocument();
    }
    m_sail->SerializeExtra(ar);
    // Comes after the last record so that a cut noted in any of them counts; it does nothing when
    // storing.
    refuseCutShort();
    m_sail->base.UpdateStatus();
}

BOOL CBrel6Doc::OnOpenDocument(const char* path)
{
    if (!m_sail)
        return FALSE;
    m_sail->fileKind = GetFileKind(path);
    if (m_sail->fileKind == CSail::kNoFile)
        return FALSE;
    // Must be set before the base class opens the file, because that runs Serialize, which derives
    // the rig's path from it.
    m_documentPath = path;
    if (!CDocument::OnOpenDocument(path))
        return FALSE;
    m_sail->base.sizes.DecideClewMode(m_sail->base.GetSailType() == 1 ? 1 : 0);
    // Starts from a fresh rig document and fills it with the rigging held in the design.
    if (m_rigFileMissing) {
        CRigDoc& rig = rigDoc();
        rig.OnNewDocument();
        rig.SetPathName(ChangeExtension(path, "rig"));
        SyncRigDocument(false);
    }
    try {
        m_sail->Initialise();
        m_sail->CheckRig();
        m_sail->base.panels->Update();
    } catch (...) {
        // Whatever went wrong in preparing the sail reaches the caller as this one failure.
        throw kInitialFailure;
    }
    return TRUE;
}

BOOL CBrel6Doc::OnNewDocument()
{
    if (!m_sail)
        return FALSE;
    // New designs start as the current kind, so saving them needs no promotion.
    m_sail->fileKind = CSail::kCurrentFile;
    if (!CDocument::OnNewDocument())
        return FALSE;
    CRigDoc& rig = rigDoc();
    rig.OnNewDocument();
    rig.SetPathName(ChangeExtension(GetTitle(), "rig"));
    const int type = m_sail->base.GetSailType();
    m_sail->base.sizes.rigging.SetSailType(type);
    rig.rigging.SetSailType(type);
    // Only type 3 is initialised here. The rig takes over the rigging after Reserved and before
    // Initialise.
    if (type == 3) {
        try {
            m_sail->Reserved();
            rig.rigging = m_sail->base.sizes.rigging;
            m_sail->Initialise();
            m_sail->CheckRig();
            m_sail->base.panels->Update();
        } catch (...) {
            throw kAsymmetricFailure;
        }
    }
    return TRUE;
}

// A design of the older kind is promoted before saving, so a main sail read from "boat.rmd" is
// saved as "boat.mnd", and set back if the save fails or is cancelled.
BOOL CBrel6Doc::DoSave(const char* path, BOOL replace)
{
    if (!m_sail)
        return FALSE;
    if (m_sail->fileKind != CSail::kOlderFile)
        return SaveToFile(path, replace);
    // Only replacing under a given path is refused for this type; a copy, or a save that asks for
    // a name, goes on.
    if (m_sail->base.GetSailType() == 2 && replace && path != nullptr) {
        AfxMessageBox(kSpinnakerReplaceRefusal, MB_OK | MB_ICONERROR);
        return FALSE;
    }
    m_sail->PromoteFileKind();
    BOOL saved = FALSE;
    if (path != nullptr)
        saved = SaveToFile(ChangeExtension(path, GetExtension(2)), replace);
    else
        saved = SaveToFile(nullptr, replace);
    if (!saved)
        m_sail->DemoteFileKind();
    return saved;
}

// A null path asks for the name in a dialog. With replace the document takes the new name; without
// it a copy is written and the document keeps its own path.
BOOL CBrel6Doc::SaveToFile(const char* path, BOOL replace)
{
    CString name(path != nullptr ? path : "");
    if (path == nullptr) {
        // This document's own type stands for the registered template: its filter
        // extension is the extension of the sail's file kind.
        const CString extension = GetExtension(2);
        const CString filterExtension = extension.IsEmpty() ? CString() : "." + extension;
        name = GetPathName();
        if (name.IsEmpty() && replace) {
            const CString title = GetTitle();
            // The title is cut at the first character listed, so "Sail #2" suggests "Sail" plus
            // the extension.
            const int cut = title.FindOneOf(" #%;/\\");
            name = (cut >= 0 ? title.Left(cut) : title) + filterExtension;
        }
        // This also names a copy of an unsaved document: the empty name becomes "new" with the
        // extension.
        if (!filterExtension.IsEmpty() && LastThree(name).CompareNoCase(LastThree(filterExtension)) != 0)
            name = ChangeExtension(name, LastThree(filterExtension));
        CString filter;
        if (!extension.IsEmpty())
            filter.Format("Design File (*.%s)|*.%s|", extension.GetString(), extension.GetString());
        filter += "All Files (*.*)|*.*||";
        CFileDialog dialog(FALSE, extension.IsEmpty() ? nullptr : extension.GetString(), name,
                           OFN_HIDEREADONLY | OFN_PATHMUSTEXIST, filter);
        dialog.m_ofn.lpstrTitle = LegacyDialogTitle(replace ? AFX_IDS_SAVEFILE : AFX_IDS_SAVEFILECOPY);
        // Cancelling returns before the rig document's path or flag has been touched.
        if (dialog.DoModal() != IDOK)
            return FALSE;
        name = dialog.GetPathName();
    }
    CWaitCursor wait;
    // Done before the save, since Serialize stores the rig's file name from this path and writes
    // the rig file only when it is missing or marked modified.
    if (path == nullptr && replace) {
        rigDoc().SetPathName(ChangeExtension(name, "rig"));
        rigDoc().SetModifiedFlag(true);
    }
    // A file being written takes its target's place only when written whole, so a
    // failed save leaves the earlier file good: it is never deleted here.
    if (!OnSaveDocument(name))
        return FALSE;
    if (replace)
        SetPathName(name);
    return TRUE;
}

// The rig is asked about first, then the design; cancelling either keeps the document open.
BOOL CBrel6Doc::SaveModified()
{
    if (m_rigDoc) {
        const BOOL rigOk = m_rigDoc->SaveModified();
        // Cleared after the question so that OnCloseDocument does not write rig changes the user
        // declined.
        m_rigDoc->SetModifiedFlag(false);
        if (!rigOk)
            return FALSE;
    }
    if (!IsModified())
        return TRUE;
    switch (legacydocuments::AskToSaveChanges(*this)) {
    case IDCANCEL: return FALSE;
    // An unnamed design passes null, which brings up the dialog; cancelling there returns FALSE as
    // well.
    case IDYES: return DoSave(GetPathName().IsEmpty() ? nullptr : GetPathName().GetString(), TRUE);
    default: return TRUE;
    }
}

void CBrel6Doc::OnCloseDocument()
{
    // The rig goes first, because the base class may delete this document as it closes.
    if (m_rigDoc && (m_rigFileMissing || m_rigDoc->IsModified()))
        SaveRigDocument();
    CDocument::OnCloseDocument();
}
