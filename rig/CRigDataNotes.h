// The free-text notes a user keeps about a rig or one of its masts, one text per
// notes page.
#pragma once

#include "platform/CString.h"
#include "platform/Object.h"

#include <map>

class CArchive;

// A notes page, stored as its int value.
using RigDataNotesPage = int;

class CRigDataNotes : public CObject {
    DECLARE_SERIAL(CRigDataNotes)

public:
    CRigDataNotes() = default;
    ~CRigDataNotes() override = default;

    // Empties these notes, then takes every page of the other.
    void Copy(const CRigDataNotes& other) { m_pages = other.m_pages; }
    void SetNoteData(const CString& text, RigDataNotesPage page) { m_pages[page] = text; }
    // Empty for a page never set; no page is added.
    CString GetNoteData(RigDataNotesPage page) const;
    int GetNumPages() const { return static_cast<int>(m_pages.size()); }

    // The page count, then page value and text in ascending page order. Loading adds
    // to the pages present (a page read twice keeps the later text) and changes
    // nothing unless every page was read.
    void Serialize(CArchive& ar) override;

private:
    std::map<RigDataNotesPage, CString> m_pages;
};
