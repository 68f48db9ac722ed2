// Any bytes as an archive, read two ways: as a stored object of any registered class,
// and, when the bytes open with a class record of a class whose code is linked in, by
// that class's own Serialize (the form of the golden files). Damage may only ever
// raise CArchiveException; what reads whole must store, read back and store again to
// the same bytes (a view, which rescales what it reads, to as many bytes), and then
// serve its first use.
#include "fibres/CSailFiberBundle.h"
#include "fibres/FiberKeyPoints.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "rig/beam/IDManager.h"
#include "settings/LibQuorrbase.h"
#include "support/ArchiveBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Reads with `read`, which returns the object it made (owned by the caller) or throws.
template <class Fn>
std::unique_ptr<CObject> loadWith(const BYTE* data, size_t size, Fn&& read)
{
    CMemFile mem(data, static_cast<UINT>(size));
    CArchive ar(&mem, CArchive::load);
    return std::unique_ptr<CObject>(read(ar));
}

// A view scales its orientation to unit length as it reads it, so a stored view read
// back may store a last bit apart: it is held to the same length only.
bool rescaledOnReading(const CObject& object)
{
    return std::strcmp(object.GetRuntimeClass()->m_lpszClassName, "CViewLocation") == 0;
}

void mustStoreAlike(const CObject& object, const Bytes& a, const Bytes& b)
{
    if (rescaledOnReading(object) ? a.size() != b.size() : a != b)
        __builtin_trap();
}

// The first use a host makes of some classes once read: a key point set maps fractions
// of its mold to model units to find a curve's landmarks, an id manager hands out the
// next id.
void useAsRead(CObject& object)
{
    if (auto* keys = dynamic_cast<FiberKeyPoints*>(&object)) {
        for (const Point3d& rel : {Point3d(0.0, 0.0, 0.0), Point3d(1.0, 0.0, 1.0), Point3d(-100.0, 0.0, 100.0)}) {
            (void)keys->GetClosestKeyPt(rel);
            (void)keys->GetClosestDetailKeyPt(rel, rel, CSailFiberBundle::reef_end);
        }
    } else if (auto* ids = dynamic_cast<IDManager*>(&object)) {
        (void)ids->generateIDAndUpdateManager(false);
        (void)ids->generateID(true);
    }
}

void asStoredObject(const BYTE* data, size_t size)
{
    auto read = [](CArchive& ar) { return ar.ReadObject(nullptr); };
    std::unique_ptr<CObject> object;
    try {
        object = loadWith(data, size, read);
    } catch (const CArchiveException&) {
        return;
    }
    if (!object)
        return;
    const Bytes first = testsupport::StoreWith([&](CArchive& ar) { ar.WriteObject(object.get()); });
    std::unique_ptr<CObject> again = loadWith(first.data(), first.size(), read);
    mustStoreAlike(*again, first, testsupport::StoreWith([&](CArchive& ar) { ar.WriteObject(again.get()); }));
    useAsRead(*object);
}

// The class named by a new-class record at the front of the bytes, when its code is here.
const CRuntimeClass* leadingClass(const BYTE* data, size_t size)
{
    if (size < 6 || data[0] != 0xFF || data[1] != 0xFF)
        return nullptr;
    const size_t length = data[4] | (data[5] << 8);
    if (length == 0 || length > 64 || size < 6 + length)
        return nullptr;
    const std::string name(reinterpret_cast<const char*>(data + 6), length);
    const CRuntimeClass* cls = CRuntimeClass::FromName(name.c_str());
    return cls && cls->m_pfnCreateObject && cls->IsSerializable() ? cls : nullptr;
}

// A fibre bundle is stored only through its own form with the two path flags; its
// layout loads it with both clear.
void serializeOwn(CObject& object, CArchive& ar)
{
    if (auto* bundle = dynamic_cast<CSailFiberBundle*>(&object))
        bundle->Serialize(ar, false, false);
    else
        object.Serialize(ar);
}

void asOwnSerialize(const CRuntimeClass* cls, const BYTE* data, size_t size)
{
    auto read = [cls](CArchive& ar) {
        std::unique_ptr<CObject> object(cls->CreateObject());
        serializeOwn(*object, ar);
        return object.release();
    };
    std::unique_ptr<CObject> object;
    try {
        object = loadWith(data, size, read);
    } catch (const CArchiveException&) {
        return;
    }
    const Bytes first = testsupport::StoreWith([&](CArchive& ar) { serializeOwn(*object, ar); });
    std::unique_ptr<CObject> again = loadWith(first.data(), first.size(), read);
    mustStoreAlike(*again, first, testsupport::StoreWith([&](CArchive& ar) { serializeOwn(*again, ar); }));
    useAsRead(*object);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Started as a host starts it: its stored classes are then known by name. (Nothing
    // else here calls into the core library, and a linker may otherwise drop it.)
    static CDynLinkLibrary* const core = InitLibQuorrbase();
    (void)core;
    asStoredObject(data, size);
    if (const CRuntimeClass* cls = leadingClass(data, size))
        asOwnSerialize(cls, data, size);
    return 0;
}
