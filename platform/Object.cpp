// The process-wide list of run-time classes. It lives in the platform library so
// that every deliverable registers into one list and any of them can load an
// archive naming a class of another.
#include "platform/Object.h"

#include "platform/Archive.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr};

CRuntimeClass* CObject::GetRuntimeClass() const { return &CObject::classCObject; }

void CObject::Serialize(CArchive&) {}

bool CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

namespace platform {
namespace {

// A declared class owns its record; a linked class's own record takes its place.
struct Entry {
    std::string name;
    CRuntimeClass* active = nullptr;
    std::unique_ptr<CRuntimeClass> declared;
    std::string declaredBase;
};

struct Registry {
    std::recursive_mutex mutex;
    std::vector<std::unique_ptr<Entry>> entries;

    Entry* find(const char* name)
    {
        for (auto& e : entries)
            if (e->name == name)
                return e.get();
        return nullptr;
    }
};

Registry& registry()
{
    static Registry* r = new Registry; // never destroyed: classes unregister during exit
    return *r;
}

// Recorded bases of declared classes are looked up by name when asked, so a table
// may name a base that is declared later in it.
CRuntimeClass* resolveDeclaredBase(const Entry& e)
{
    if (e.declaredBase.empty() || e.declaredBase == "CObject")
        return &CObject::classCObject;
    Entry* base = registry().find(e.declaredBase.c_str());
    return base ? base->active : &CObject::classCObject;
}

} // namespace

ClassRegistration::ClassRegistration(CRuntimeClass* pClass) : m_class(pClass)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (Entry* e = r.find(pClass->m_lpszClassName)) {
        e->active = pClass;
        return;
    }
    auto e = std::make_unique<Entry>();
    e->name = pClass->m_lpszClassName;
    e->active = pClass;
    r.entries.push_back(std::move(e));
}

ClassRegistration::~ClassRegistration()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    for (auto it = r.entries.begin(); it != r.entries.end(); ++it) {
        Entry& e = **it;
        if (e.active != m_class)
            continue;
        if (e.declared)
            e.active = e.declared.get(); // the table's entry stays while its library is loaded
        else
            r.entries.erase(it);
        return;
    }
}

namespace {

int Declare(const DeclaredClass* table, int count, UINT flags)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    int added = 0;
    for (int i = 0; i < count; ++i) {
        Entry* e = r.find(table[i].name);
        if (!e) {
            auto fresh = std::make_unique<Entry>();
            fresh->name = table[i].name;
            e = fresh.get();
            r.entries.push_back(std::move(fresh));
            ++added;
        }
        if (!e->declared) {
            e->declared = std::make_unique<CRuntimeClass>(CRuntimeClass{
                table[i].name, 0, flags | table[i].schema, nullptr, nullptr});
            e->declaredBase = table[i].recordedBase ? table[i].recordedBase : "CObject";
        }
        if (!e->active)
            e->active = e->declared.get();
    }
    for (auto& e : r.entries)
        if (e->declared)
            e->declared->m_pBaseClass = resolveDeclaredBase(*e);
    return added;
}

} // namespace

int DeclareClasses(const DeclaredClass* table, int count) { return Declare(table, count, VERSIONABLE_SCHEMA); }

int DeclarePlainClasses(const DeclaredClass* table, int count) { return Declare(table, count, 0); }

int RegisteredClassCount()
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    return static_cast<int>(r.entries.size());
}

const char* RegisteredClassName(int index)
{
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    if (index < 0 || index >= static_cast<int>(r.entries.size()))
        return nullptr;
    return r.entries[static_cast<size_t>(index)]->name.c_str();
}

} // namespace platform

CObject* CRuntimeClass::CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }

// Bases are compared by name: a class declared from a table and the same class's
// own record are one class.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const
{
    if (!pBaseClass)
        return false;
    int guard = 0;
    for (const CRuntimeClass* c = this; c && guard < 256; c = c->m_pBaseClass, ++guard)
        if (c == pBaseClass || std::strcmp(c->m_lpszClassName, pBaseClass->m_lpszClassName) == 0)
            return true;
    return false;
}

CRuntimeClass* CRuntimeClass::FromName(const char* lpszClassName)
{
    if (!lpszClassName)
        return nullptr;
    auto& r = platform::registry();
    std::lock_guard lock(r.mutex);
    platform::Entry* e = r.find(lpszClassName);
    return e ? e->active : nullptr;
}

void CRuntimeClass::Store(CArchive& ar) const
{
    WORD nLen = static_cast<WORD>(std::strlen(m_lpszClassName));
    ar << static_cast<WORD>(m_wSchema & 0xFFFF) << nLen;
    ar.Write(m_lpszClassName, nLen);
}

CRuntimeClass* CRuntimeClass::Load(CArchive& ar, UINT* pwSchemaNum)
{
    // Class names are short identifiers; a longer stored length is not a class record.
    constexpr WORD maxNameLength = 64;
    WORD wSchema = 0;
    WORD nLen = 0;
    ar >> wSchema >> nLen;
    *pwSchemaNum = wSchema;
    char name[maxNameLength + 1];
    if (nLen >= maxNameLength)
        return nullptr;
    if (ar.Read(name, nLen) != nLen)
        throw CArchiveException(CArchiveException::endOfFile, ar.m_strFileName);
    name[nLen] = '\0';
    return FromName(name);
}
