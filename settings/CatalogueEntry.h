// The design catalogue's entries: the list of folders searched for sail designs,
// and the summary of one design file (names, date and finished edge lengths)
// shown when the user browses the catalogue.
#pragma once

#include "platform/CString.h"
#include "platform/Time.h"
#include "sail/CBasicSail.h"

#include <vector>

// The summary of one design file.
class CDesignCatalogueData {
public:
    CDesignCatalogueData() = default;
    CDesignCatalogueData(const CDesignCatalogueData&) = default;
    CDesignCatalogueData& operator=(const CDesignCatalogueData&) = default;

    // Takes the type, names, date and luff rope of the sail and its edge lengths as
    // measured on its surface (built first when needed); the file path is left alone.
    void InitData(CBasicSail& sail);

    // The labelled lines shown for the design, lengths in the user's display unit.
    CString GetDetailText() const;

    // The fields as a loaded sail gives them; the lengths in model units. The file
    // path is set by the host that found the file.
    CString m_filePath;
    CBasicSail::SailType_t m_sailType = CBasicSail::Main;
    CString m_designName;
    CString m_boat;
    CString m_client;
    CString m_comments;
    CString m_jobNumber;
    CString m_spareText; // carried with the record, not filled here
    COleDateTime m_initialDesignDate;
    double m_spareNumber1 = 0.0; // carried with the record, not filled here
    double m_luff = 0.0;
    double m_foot = 0.0;
    double m_leech = 0.0; // 0 for a symmetric spinnaker
    double m_head = 0.0;
    double m_spareNumber2 = 0.0; // carried with the record, not filled here
    double m_luffRope = 0.0;
};

// The folders the design catalogue searches, kept in "design_folders.txt".
class CDesignCatalogueFolderData {
public:
    std::vector<CString> GetFolders() const { return m_folders; }
    void SetFolders(const std::vector<CString>& folders) { m_folders = folders; }

    // "Ver1", the number of folders, then one folder per line. An empty list is not
    // written (the file keeps what it held); false then, or when the file cannot be
    // written.
    bool Store(const char* path) const;
    // Appends the folders of the file to the list, at most as many as its count line
    // says; false when the file cannot be opened.
    bool Load(const char* path);

private:
    std::vector<CString> m_folders;
};
