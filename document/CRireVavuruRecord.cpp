// The design versions of the design document and their archive form.
#include "document/CRireVavuruRecord.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "fibres/CSailFiberLayout.h"
#include "document/OptionalObject.h"
#include "molds/CVSSailMold.h"
#include "platform/Archive.h"
#include "sail/CBasicSail.h"

#include <memory>

// Stores and reloads one design version: sail, pattern and fibre layout, then the data map.
// Loading has to rebuild the links between these objects as it goes, because the layout needs its
// mold, and the mold its sail, before the layout can be read. The new objects stay in local smart
// pointers until the last byte is read, and only then replace the record's references.
IMPLEMENT_SERIAL(CRireVavuruRecord, CVersionRecord, VERSIONABLE_SCHEMA | 1)

CRireVavuruRecord::CRireVavuruRecord(const CString& name, int id, int version)
    : CVersionRecord(id, version), m_sailName(name)
{
}

void CRireVavuruRecord::SetDesignData(CBasicSail* sail, CSailCuttingPattern* pattern, CSailFiberLayout* layout,
                                      CSailMold* mold)
{
    // Just the pointers are replaced; the objects referred to before are not deleted, as the
    // record does not own them.
    m_sail = sail;
    m_pattern = pattern;
    m_layout = layout;
    m_mold = mold;
}

void CRireVavuruRecord::Serialize(CArchive& ar)
{
    CVersionRecord::Serialize(ar);
    ar.SerializeClass(RUNTIME_CLASS(CRireVavuruRecord));
    if (ar.IsStoring()) {
        ar << m_sailName;
        recordarchive::StoreOptional(ar, m_sail);
        recordarchive::StoreOptional(ar, m_pattern);
        // The presence byte is written by hand because the layout's Serialize takes two further
        // arguments.
        ar << (m_layout != nullptr);
        if (m_layout)
            m_layout->Serialize(ar, false, false);
        m_dataMap.Serialize(ar);
        return;
    }
    ar.GetObjectSchema(); // schema 1 is the only form
    CString name;
    ar >> name;
    std::unique_ptr<CBasicSail> sail = recordarchive::LoadOptional<CBasicSail>(ar);
    std::unique_ptr<CSailCuttingPattern> pattern = recordarchive::LoadOptional<CSailCuttingPattern>(ar);
    if (pattern) {
        if (sail) {
            sail->SetCuttingPattern(pattern.get());
            pattern->SetSail(sail.get());
            pattern->GetRootZone().SetSail(sail.get());
        }
    }
    bool present = false;
    ar >> present;
    // Declared before the layout so that, if reading fails, the layout is destroyed before the
    // mold it refers to.
    std::unique_ptr<CSailMold> mold;
    std::unique_ptr<CSailFiberLayout> layout;
    if (present) {
        layout = std::make_unique<CSailFiberLayout>();
        if (sail) {
            // The layout finds its surface through the mold while it reads itself.
            mold = std::make_unique<CVSSailMold>(sail.get());
            layout->SetMold(mold.get());
        }
        layout->Serialize(ar, false, false);
        if (sail)
            sail->SetFiberLayout(layout.get());
    }
    // Read before the references change, so a failure here still leaves them alone.
    m_dataMap.Serialize(ar);
    m_sailName = name;
    m_sail = sail.release();
    m_pattern = pattern.release();
    m_mold = mold.release();
    m_layout = layout.release();
}
