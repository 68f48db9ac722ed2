// The object base of every stored design class and its run-time class records:
// the class names and schema numbers here are what every archive stores.
#pragma once

#include "platform/Types.h"

class CArchive;
class CObject;

// Set on a schema word when older stored schemas are read and branched on.
constexpr UINT VERSIONABLE_SCHEMA = 0x80000000u;

// A class's run-time record. The base recorded here decides which stored classes a
// reader accepts when it asks for a base, and may differ from the C++ base.
struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema; // 0xFFFF for classes that cannot be stored
    CObject* (*m_pfnCreateObject)();
    CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
    bool IsSerializable() const { return (m_wSchema & ~VERSIONABLE_SCHEMA) != 0xFFFF; }

    // The registered class of that name, or null.
    static CRuntimeClass* FromName(const char* lpszClassName);

    // The class-record body: schema word, name length word, name bytes.
    void Store(CArchive& ar) const;
    static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

class CObject {
public:
    static CRuntimeClass classCObject;
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() = default;

    bool IsKindOf(const CRuntimeClass* pClass) const;
    bool IsSerializable() const { return GetRuntimeClass()->IsSerializable(); }
    virtual void Serialize(CArchive& ar);

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

namespace platform {

// Adds a class record to the process-wide list while the module that owns it is loaded.
class ClassRegistration {
public:
    explicit ClassRegistration(CRuntimeClass* pClass);
    ~ClassRegistration();
    ClassRegistration(const ClassRegistration&) = delete;
    ClassRegistration& operator=(const ClassRegistration&) = delete;

private:
    CRuntimeClass* m_class;
};

// A class known by name, schema and recorded base before its code exists in this
// build: a library lists its stored classes in its own order at load, and each
// class's own record takes the entry over when its code is linked in.
struct DeclaredClass {
    const char* name;
    UINT schema; // without the versionable flag
    const char* recordedBase; // "CObject" for most
};

// Declares a table of classes in order; returns how many entries it added.
int DeclareClasses(const DeclaredClass* table, int count);
// The same for classes stored with a plain schema, which older stored versions must
// match exactly (the older design program's classes).
int DeclarePlainClasses(const DeclaredClass* table, int count);

// Registered class names in registration order.
int RegisteredClassCount();
const char* RegisteredClassName(int index);

template <class T>
CObject* CreateObjectOf() { return new T; }

} // namespace platform

#define DECLARE_DYNAMIC(class_name) \
public: \
    static CRuntimeClass class##class_name; \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name) \
    static CObject* CreateObject();

// Stored classes also get a typed extraction from an archive.
#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name) \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

#define QUORR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew) \
    CRuntimeClass class_name::class##class_name = { \
        #class_name, sizeof(class class_name), wSchema, pfnNew, RUNTIME_CLASS(base_class_name)}; \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    QUORR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject() { return new class_name; } \
    QUORR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema) \
    CObject* class_name::CreateObject() { return new class_name; } \
    QUORR_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
    static platform::ClassRegistration _quorr_register_##class_name(RUNTIME_CLASS(class_name)); \
    [[maybe_unused]] CArchive& operator>>(CArchive& ar, class_name*& pOb) \
    { \
        pOb = platform::ReadTypedObject<class_name>(ar, RUNTIME_CLASS(class_name)); \
        return ar; \
    }
