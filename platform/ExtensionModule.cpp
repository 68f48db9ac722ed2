// Module chain bookkeeping for library start-up.
#include "platform/ExtensionModule.h"

#include <mutex>
#include <vector>

namespace {
std::mutex& chainMutex()
{
    static std::mutex m;
    return m;
}
std::vector<CDynLinkLibrary*>& chain()
{
    // Allocated once and not deleted, so links destroyed during static destruction still find the
    // list.
    static std::vector<CDynLinkLibrary*>* links = new std::vector<CDynLinkLibrary*>;
    return *links;
}
} // namespace

bool AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule)
{
    state.hModule = hModule;
    state.bInitialized = true;
    return true;
}

void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, bool bAll)
{
    // The links are gathered under the lock and deleted after it is released, because each
    // destructor takes the same mutex, which is not recursive. They are deleted here, so they must
    // have been made with new.
    std::vector<CDynLinkLibrary*> doomed;
    {
        std::lock_guard lock(chainMutex());
        for (CDynLinkLibrary* link : chain())
            if (bAll || link->m_pModule == &state)
                doomed.push_back(link);
    }
    for (CDynLinkLibrary* link : doomed)
        delete link;
    state.bInitialized = false;
}

// Joins the chain and counts itself in the module's record, which must outlive the link: the
// destructor lowers that count again.
CDynLinkLibrary::CDynLinkLibrary(AFX_EXTENSION_MODULE& state, bool bSystem) : m_pModule(&state), m_bSystem(bSystem)
{
    std::lock_guard lock(chainMutex());
    chain().push_back(this);
    ++state.nChainLinks;
}

CDynLinkLibrary::~CDynLinkLibrary()
{
    std::lock_guard lock(chainMutex());
    auto& links = chain();
    for (auto it = links.begin(); it != links.end(); ++it)
        if (*it == this) {
            links.erase(it);
            --m_pModule->nChainLinks;
            break;
        }
}

BOOL AfxSocketInit(void*) { return TRUE; }
