// Library start-up: what a deliverable does when it is loaded and unloaded. Each
// library runs its start-up from a load-time constructor and exports plain C
// functions; joining the host's chain of modules and starting sockets have nothing
// to do here and always succeed.
#pragma once

#include "platform/Types.h"

#include <atomic>

// Exported with C linkage and default visibility, undecorated.
#define QUORR_EXPORT_C extern "C" __attribute__((visibility("default")))

// Runs a function when the library that contains it is loaded, and another when it
// is unloaded (in place of a library entry point's attach and detach).
#define QUORR_LIBRARY_STARTUP(attachFn, detachFn) \
    namespace { \
    struct QuorrLibraryStartup { \
        QuorrLibraryStartup() { attachFn(); } \
        ~QuorrLibraryStartup() { detachFn(); } \
    } quorrLibraryStartupInstance; \
    }

// The record a library's module initialisation fills.
struct AFX_EXTENSION_MODULE {
    bool bInitialized = false;
    HMODULE hModule = nullptr;
    int nChainLinks = 0;
};

// Always succeeds: there is no module chain to join.
bool AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, bool bAll = false);

// One link of a library into a host's chain; distinct per construction, and all
// links of a module are released when the module terminates.
class CDynLinkLibrary {
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, bool bSystem = false);
    ~CDynLinkLibrary();
    CDynLinkLibrary(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

    AFX_EXTENSION_MODULE* m_pModule;
    bool m_bSystem;
};

// Socket start-up: nothing to start; succeeds.
BOOL AfxSocketInit(void* lpwsaData = nullptr);
