// The imported 3DM model's placement, layers and archive.
#include "exchange/Filehandler_3dm.h"

#include "platform/Archive.h"

IMPLEMENT_SERIAL(Filehandler_3dm, CObject, VERSIONABLE_SCHEMA | 2)

namespace {
// A layer flag, and from schema 2 at least a string's length byte.
constexpr ULONGLONG kMinLayerBytes = 1;
constexpr ULONGLONG kMinNamedLayerBytes = 2;
} // namespace

bool Filehandler_3dm::Load(const CString& path)
{
    // No 3DM reader in this build: no file reads, and nothing changes.
    (void)path;
    return false;
}

void Filehandler_3dm::DeepCopy(const Filehandler_3dm& other)
{
    m_scale = other.m_scale;
    m_offset = other.m_offset;
    m_rotation = other.m_rotation;
    m_path = other.m_path;
    m_layers = other.m_layers;
    Load(m_path);
}

void Filehandler_3dm::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(Filehandler_3dm));
    if (ar.IsStoring()) {
        ar << m_scale << m_offset.x << m_offset.y << m_offset.z << m_rotation << m_path;
        ar << static_cast<int>(m_layers.size());
        for (const Layer& l : m_layers)
            ar << l.active << l.name;
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    double scale = 0.0;
    Point3i offset;
    double rotation = 0.0;
    CString path;
    ar >> scale >> offset.x >> offset.y >> offset.z >> rotation >> path;
    const int n = platform::ReadStoredCount(ar, schema >= 2 ? kMinNamedLayerBytes : kMinLayerBytes);
    std::vector<Layer> layers(n);
    for (Layer& l : layers) {
        ar >> l.active;
        if (schema >= 2)
            ar >> l.name;
    }
    m_scale = scale;
    m_offset = offset;
    m_rotation = rotation;
    m_path = path;
    m_layers = std::move(layers);
    Load(m_path);
}
