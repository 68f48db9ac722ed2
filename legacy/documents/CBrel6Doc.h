// The older design program's design file: the archive of one document, CMainDoc for a
// mainsail (".mnd", older ".rmd") or CGenoaDoc for a headsail (".gnd", older ".rgd").
// The document owns the legacy sail and a companion rig document whose ".rig" file
// holds the rig's dimensions as text. The file is the sail's record, then (current
// generation) the rig file's name and the sail's trailing record.
#pragma once

#include "platform/CString.h"
#include "platform/Document.h"
#include "platform/Types.h"

#include <memory>

class CArchive;
class CRigDoc;
class CSail;

// The framework commands the design documents answer.
constexpr UINT ID_FILE_SAVE = 0xE103;
constexpr UINT ID_FILE_SAVE_AS = 0xE104;
constexpr UINT ID_FILE_SEND_MAIL = 0xE10C;

// Titles of the framework's file dialogs, by string id.
constexpr UINT AFX_IDS_OPENFILE = 0xF000;
constexpr UINT AFX_IDS_SAVEFILE = 0xF001;
constexpr UINT AFX_IDS_SAVEFILECOPY = 0xF002;
// The dialog title of a string id; empty (the host's own title) for an unknown one.
CString LegacyDialogTitle(UINT stringId);

class CBrel6Doc : public CDocument {
    DECLARE_DYNCREATE(CBrel6Doc)

public:
    // The two computation failures, thrown as C strings to the caller of
    // OnOpenDocument and OnNewDocument.
    static constexpr const char* kInitialFailure = " >8'[ Initial Sail Computation Failure ]'8<: Exiting ...";
    static constexpr const char* kAsymmetricFailure =
        " >8'[ Initial Asymmetrical Computation Failure ]'8<: Exiting ...";
    static constexpr const char* kSpinnakerReplaceRefusal =
        "You cannot replace a Brel5 Spinnaker design file\r\nwith a Brel6 Spinnaker design file.\r\nPlease use "
        "File:Save As... to save the design in a new file.";

    // One entry of the message map: a command, whether it has a handler and whether
    // its update handler leaves it enabled.
    struct CommandEntry {
        UINT id;
        bool handled;
        bool enabled;
    };

    CBrel6Doc();
    ~CBrel6Doc() override;

    // The design file: the sail's records; then, for a file of either generation, the
    // rig file's name and the trailing record (see the file's top-level order).
    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;
    // Refuses a name of neither generation; throws kInitialFailure when the sail's
    // first computation fails.
    BOOL OnOpenDocument(const char* path) override;
    // Saves a missing or modified rig file first.
    void OnCloseDocument() override;
    // The rig document is asked first; then the framework's question for this one.
    virtual BOOL SaveModified();
    // An older-generation file is saved as a current one (its kind goes back when the
    // save fails); an older spinnaker file is never replaced.
    virtual BOOL DoSave(const char* path, BOOL replace);
    // With the sail's identity read, the boat name leads the title.
    void SetTitle(const char* title);

    // 0 the older extension, 1 the current one, 2 that of the sail's file kind.
    virtual CString GetExtension(int index);
    // The length of a design file that holds no rig file name.
    virtual int GetPlainFileLength() { return 0; }

    // 1 when the path ends in the current extension, 0 in the older one (any case),
    // else 2.
    int GetFileKind(const char* path);
    // The path up to its last "." with "." and the extension; a path without "." gets
    // them appended; an empty path gives "new".
    static CString ChangeExtension(const char* path, const char* extension);
    // The path up to, not including, its last separator ("\" or "/"); empty without.
    static CString GetFolder(const char* path);
    // The boat name, cut at its first control character and to 39 characters, " - ",
    // the name.
    CString MakeTitle(const char* name) const;
    // The file name stored for the rig file as a bare name with the "rig" extension,
    // with no folder and no way out of the design's own; empty when none is left.
    static CString BareRigFileName(const char* stored);

    // The rig file at path into the rig document and the sail's rigging; 0, with the
    // rig file marked missing, when it does not open for reading, else the sail type.
    int OpenRigDocument(const char* path);
    // The sail's rig check, then the rigging synchronised with the sizes (fill: empty
    // rigging values from the sizes; else the sizes into the rigging) and given to the
    // rig document.
    void SyncRigDocument(bool fill);
    void SaveRigDocument();
    // The framework's save under the name (prompted for when null); the rig document
    // follows a design saved under a new name. A failed save leaves any earlier file
    // of that name as it was.
    BOOL SaveToFile(const char* path, BOOL replace);

    static const CommandEntry* GetMessageMap(int& count);
    static bool IsCommandEnabled(UINT id);

    CSail* GetSail() const { return m_sail.get(); }
    CRigDoc* GetRigDoc() const { return m_rigDoc.get(); }
    bool GetNameFlag() const { return m_nameFlag; }
    void SetNameFlag(bool on) { m_nameFlag = on; }
    bool IsRigFileMissing() const { return m_rigFileMissing; }
    // The path the rig file name is resolved against; the import front ends set the
    // design file's path before reading it.
    const CString& GetDocumentPath() const { return m_documentPath; }
    void SetDocumentPath(const char* path) { m_documentPath = path; }

protected:
    explicit CBrel6Doc(std::unique_ptr<CSail> sail);

private:
    CRigDoc& rigDoc();
    void readRigName(CArchive& ar);
    void keepMissingRigPath(const char* rigPath);

    std::unique_ptr<CSail> m_sail;
    std::unique_ptr<CRigDoc> m_rigDoc;
    bool m_nameFlag = true;
    bool m_rigFileMissing = false;
    CString m_documentPath;
};

class CMainDoc : public CBrel6Doc {
    DECLARE_DYNCREATE(CMainDoc)

public:
    CMainDoc();
    CString GetExtension(int index) override;
    int GetPlainFileLength() override { return 5552; }
};

class CGenoaDoc : public CBrel6Doc {
    DECLARE_DYNCREATE(CGenoaDoc)

public:
    CGenoaDoc();
    CString GetExtension(int index) override;
    int GetPlainFileLength() override { return 5432; }
};
