// Start-up of the analysis library: the stored classes it declares, in the order its
// archives have always had them, the link into the host's chain of modules, and the
// constants object that the analyses read.
#include "analysis/core/LibQuorr.h"

#include "analysis/core/Constants.h"
#include "platform/Object.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

namespace {

// Every class this library's archives store, in registration order, with its schema:
// first the analysis, mesh, import and editor classes, versionable, then the older
// design program's document classes, stored with plain schemas (CPoly3 and CPoly with
// 0). Each class's own record takes its entry over when its code is linked.
const platform::DeclaredClass kStoredClasses[] = {
    {"AeroAnalysisModule", 3, "CObject"},
    {"AeroElasticAnalysis", 5, "CObject"},
    {"AeroMultiSail", 2, "CObject"},
    {"CAeroSailData", 12, "CObject"},
    {"CWingMastDef", 1, "CObject"},
    {"AppliedLoadDisplacement", 1, "CObject"},
    {"CBatchAero", 1, "CObject"},
    {"CatiaInterface", 2, "CObject"},
    {"CFlyingSailShape", 1, "CObject"},
    {"CParamQuickEditor", 1, "CObject"},
    {"CDidArevSailMold", 1, "CObject"},
    {"CBrel6Import", 1, "CObject"},
    {"CBrelSailMold", 1, "CObject"},
    {"StructAnalysis", 1, "CObject"},
    {"StructAnalysisFEM", 27, "CObject"},
    {"MeshCreateUtilsBaseData", 3, "CObject"},
};

const platform::DeclaredClass kPlainStoredClasses[] = {
    {"CSail", 1, "CObject"},
    {"CMainRig", 1, "CObject"},
    {"CRSSize", 1, "CObject"},
    {"CRig", 1, "CObject"},
    {"CSailSize", 1, "CObject"},
    {"CBatten", 1, "CObject"},
    {"CDetails", 1, "CObject"},
    {"CReef", 1, "CObject"},
    {"CBrel6SailWindow", 1, "CObject"},
    {"CPoly3", 0, "CObject"},
    {"CASpinPanels", 1, "CObject"},
    {"CMainPanels", 1, "CObject"},
    {"CPanels", 1, "CObject"},
    {"CPsa", 1, "CObject"},
    {"CPsms", 1, "CObject"},
    {"CSpinPanels", 1, "CObject"},
    {"CRigging", 1, "CObject"},
    {"CBaseSail", 1, "CObject"},
    {"CIdent", 1, "CObject"},
    {"CBrel6BasicSail", 1, "CObject"},
    {"CGenoaSail", 1, "CObject"},
    {"CHMSail", 1, "CObject"},
    {"CMainSail", 1, "CObject"},
    {"CPoly", 0, "CObject"},
    {"CASpinShape", 1, "CObject"},
    {"CBend", 1, "CObject"},
    {"CFoot", 1, "CObject"},
    {"CGenoaShape", 1, "CObject"},
    {"CHtP", 1, "CObject"},
    {"CLuffObj", 1, "CObject"},
    {"CMainShape", 1, "CObject"},
    {"CSag", 1, "CObject"},
    {"CSection2", 1, "CObject"},
    {"CSection", 1, "CObject"},
    {"CShape", 1, "CObject"},
    {"CSpinShape", 1, "CObject"},
    {"CZoneManager", 1, "CObject"},
    {"CZone3d", 1, "CObject"},
    {"CXOverFractions", 1, "CObject"},
};

constexpr int kStoredClassCount = static_cast<int>(sizeof kStoredClasses / sizeof kStoredClasses[0]);
constexpr int kPlainStoredClassCount = static_cast<int>(sizeof kPlainStoredClasses / sizeof kPlainStoredClasses[0]);
static_assert(kStoredClassCount + kPlainStoredClassCount == 55);

// Declared before any other static initialiser of the library runs, so that the
// classes' own records, registering as their files are initialised, keep the
// table's order.
struct ClassDeclaration {
    ClassDeclaration()
    {
        platform::DeclareClasses(kStoredClasses, kStoredClassCount);
        platform::DeclarePlainClasses(kPlainStoredClasses, kPlainStoredClassCount);
    }
};
__attribute__((init_priority(200))) const ClassDeclaration kClassDeclaration;

AFX_EXTENSION_MODULE g_libQuorrModule;

// Analyses read the current pointer in their constructors, possibly on a host's
// worker thread, while only the host's main thread starts and closes the library.
std::atomic<Constants*> g_constants{nullptr};

// Every object a start-up made: a second start-up leaves the first valid for any
// analysis that is still reading it, and the close frees them all.
struct ConstantsStore {
    std::mutex mutex;
    std::vector<std::unique_ptr<Constants>> made;
};

ConstantsStore& Store()
{
    static ConstantsStore store;
    return store;
}

void AttachLibQuorr() { AfxInitExtensionModule(g_libQuorrModule, nullptr); }

// Unloading frees this module's chain links only; the constants live until
// CloseLibQuorr.
void DetachLibQuorr() { AfxTermExtensionModule(g_libQuorrModule); }

} // namespace

QUORR_LIBRARY_STARTUP(AttachLibQuorr, DetachLibQuorr)

Constants* InitLibQuorr()
{
    new CDynLinkLibrary(g_libQuorrModule); // freed with the module's other links
    ConstantsStore& store = Store();
    std::lock_guard lock(store.mutex);
    Constants* constants = nullptr;
    try {
        store.made.reserve(store.made.size() + 1);
        constants = store.made.emplace_back(new Constants).get();
    } catch (const std::bad_alloc&) {
        constants = nullptr;
    }
    g_constants.store(constants);
    return constants;
}

Constants* InitLibQuorrX7() { return InitLibQuorr(); }

void CloseLibQuorr()
{
    // Cleared before the delete, so that a reader sees no constants rather than freed ones.
    g_constants.store(nullptr);
    ConstantsStore& store = Store();
    std::lock_guard lock(store.mutex);
    store.made.clear();
}

Constants* GetLibConstants() { return g_constants.load(); }
