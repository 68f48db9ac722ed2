// The companion documents of the older design program: CSailDoc, a document with a
// file-type descriptor for its dialogs, and CRigDoc, whose ".rig" file holds the
// rigging as keyword text.
#pragma once

#include "legacy/model/CRigging.h"
#include "platform/CString.h"
#include "platform/Document.h"
#include "platform/Types.h"

#include <memory>

// The framework's question before a modified document is closed: "Save changes to"
// its path (or title), answered IDYES, IDNO or IDCANCEL.
namespace legacydocuments {
int AskToSaveChanges(const CDocument& doc);
}

// Two file types a sail document's dialogs offer: extensions of four characters with
// their leading dot, and their descriptions; the second type is offered in open
// dialogs when the two ints differ.
struct CSailDocType {
    CString firstExtension;
    CString secondExtension;
    CString firstDescription;
    CString secondDescription;
    int first = 0;
    int second = 0;
};

class CSailDoc : public CDocument {
    DECLARE_DYNCREATE(CSailDoc)

public:
    CSailDoc() = default;
    ~CSailDoc() override = default;

    // Reads and writes nothing: notes whether the archive's file name ends in the
    // descriptor's first extension.
    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;
    // The framework's open, then the path taken as the document's.
    BOOL OnOpenDocument(const char* path) override;
    // The framework's question for a modified document: Yes saves (prompting for a
    // name when it has none), No leaves it, Cancel refuses.
    virtual BOOL SaveModified();
    // The file dialog of the descriptor's types; false without a descriptor or when
    // the dialog is cancelled. path holds the name shown first and receives the choice.
    virtual BOOL PromptFileName(CString& path, UINT titleId, DWORD flags, BOOL open);

    void SetDocType(std::unique_ptr<CSailDocType> type) { m_type = std::move(type); }
    const CSailDocType* GetDocType() const { return m_type.get(); }
    int GetMatchesFirstType() const { return m_matchesFirst; }

private:
    std::unique_ptr<CSailDocType> m_type;
    int m_matchesFirst = 0;
};

class CRigDoc : public CSailDoc {
    DECLARE_DYNCREATE(CRigDoc)

public:
    // The rigging text. Written once: a reader of either form takes the first copy,
    // so files that hold it twice still read the same.
    void Serialize(CArchive& ar) override;
    BOOL OnNewDocument() override;

    CRigging rigging;
};
