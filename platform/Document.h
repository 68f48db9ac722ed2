// The framework's document: a file path and the four steps of its life (new, open,
// save, close), with the archive doing the reading and writing. The design document
// and the viewer's documents derive from it and store themselves in Serialize.
#pragma once

#include "platform/CString.h"
#include "platform/Object.h"

class CDocument : public CObject {
    DECLARE_DYNAMIC(CDocument)

public:
    CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;
    ~CDocument() override = default;

    const CString& GetPathName() const { return m_strPathName; }
    void SetPathName(const char* path) { m_strPathName = path; }
    const CString& GetTitle() const { return m_strTitle; }
    void SetTitle(const char* title) { m_strTitle = title; }
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }

    // Empties the contents (DeleteContents), forgets the path; always TRUE.
    virtual BOOL OnNewDocument();
    // Reads the file through Serialize. A file that cannot be opened or read is
    // reported through the message sink with the archive's or file's error text and
    // gives FALSE; what was read before the error stays in the document.
    virtual BOOL OnOpenDocument(const char* path);
    // Writes the document through Serialize; the file takes its target's place only
    // when written whole. A failure is reported as for opening and gives FALSE.
    virtual BOOL OnSaveDocument(const char* path);
    // Empties the contents; the host destroys the document.
    virtual void OnCloseDocument();
    // What a new or closed document drops; nothing by default.
    virtual void DeleteContents() {}

protected:
    CString m_strPathName;
    CString m_strTitle;
    bool m_bModified = false;
};
