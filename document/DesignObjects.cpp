// Freeing what a design document's records refer to.
#include "document/DesignObjects.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "document/CCFDResultRecord.h"
#include "document/CHullRecord.h"
#include "document/COpSetRecord.h"
#include "document/CQBSailRecord.h"
#include "document/CRigRecord.h"
#include "document/CRireVavuruRecord.h"
#include "document/CRvHullData.h"
#include "document/CYachtRecord.h"
#include "document/CquorrbaseDoc.h"
#include "fibres/CSailFiberLayout.h"
#include "hull/CHullData.h"
#include "molds/CSailMold.h"
#include "rig/CRigData.h"
#include "rig/beam/CBeamAnalysisBase.h"
#include "sail/CBasicSail.h"

#include <functional>
#include <set>
#include <vector>

namespace {

// Each object once, whatever its class, in the order first met.
class Deleter {
public:
    // Objects are compared by address alone, across types, while the stored function keeps the
    // static type for the delete. Nothing is freed before Run, so no address can be reused while
    // objects are still being collected.
    template <class T>
    void Add(T* object)
    {
        if (object != nullptr && m_seen.insert(object).second)
            m_deletes.push_back([object] { delete object; });
    }
    void Run()
    {
        // Runs in the order of Add, which is what keeps dependent objects ahead of those they
        // point to.
        for (auto& d : m_deletes)
            d();
        m_deletes.clear();
    }

private:
    std::set<const void*> m_seen;
    std::vector<std::function<void()>> m_deletes;
};

} // namespace

void DeleteDesignObjects(CquorrbaseDoc& doc)
{
    Deleter deleter;
    for (CQBSailRecord* sail : doc.GetSailList())
        for (CRireVavuruRecord* design : *sail) {
            // The layout and pattern go before the sail and mold they point to.
            deleter.Add(design->GetFibers());
            deleter.Add(design->GetPanelLayout());
            deleter.Add(design->GetMold());
            deleter.Add(design->GetRireVavuru());
            // Cleared only after the four getters above have been read.
            design->SetDesignData(nullptr, nullptr, nullptr, nullptr);
        }
    for (CHullRecord* hull : doc.GetHullList()) {
        deleter.Add(hull->GetHullData());
        deleter.Add(hull->GetRvHullData());
        // The casts pick the SetData overload, as a bare nullptr would fit both.
        hull->SetData(static_cast<CHullData*>(nullptr));
        hull->SetData(static_cast<CRvHullData*>(nullptr));
    }
    for (CRigRecord* rig : doc.GetRigList()) {
        deleter.Add(rig->GetData());
        rig->SetData(nullptr);
    }
    for (COpSetRecord* set : doc.GetOpSetList()) {
        for (CBeamAnalysisBase* analysis : set->GetBeamAnalyses())
            deleter.Add(analysis);
        set->ClearBeamAnalyses();
    }
    // Deletion waits until all lists are walked, so an object shared by several records is met and
    // cleared in each before it goes.
    deleter.Run();
}

// Call DeleteDesignObjects first if the design objects are to go too, since it finds them through
// these records. Each entry is deleted without a check for repeats, so a record may sit in the
// lists only once.
void DeleteRecords(CquorrbaseDoc& doc)
{
    const auto deleteAll = [](auto& list) {
        for (auto* record : list)
            delete record;
        list.clear();
    };
    deleteAll(doc.GetSailList());
    deleteAll(doc.GetHullList());
    deleteAll(doc.GetRigList());
    deleteAll(doc.GetOpSetList());
    deleteAll(doc.GetYachtList());
    deleteAll(doc.GetCFDList());
}
