// The imported 3DM model's loading, placement, layers and archive.
#include "exchange/Filehandler_3dm.h"

#include "exchange/3dm/File3dm.h"
#include "exchange/Filehandler3dmSource.h"
#include "platform/Archive.h"
#include "platform/Folders.h"
#include "platform/MessageSink.h"

// Brings a 3DM file into the object and keeps its record in an archive. Load reads the file into a
// file3dm::Model, the memory source turns that into one record per object, and SetObjectSource
// takes the source over and rebuilds the layer table. DeepCopy and the reading half of Serialize
// both end in Load, so they set path and layers first: Load resets scale and offset when the path
// differs from m_path, and the rebuild takes its active flags from m_layers.
IMPLEMENT_SERIAL(Filehandler_3dm, CObject, VERSIONABLE_SCHEMA | 2)

namespace {
// A layer flag, and from schema 2 at least a string's length byte.
constexpr ULONGLONG kMinLayerBytes = 1;
constexpr ULONGLONG kMinNamedLayerBytes = 2;
} // namespace

Filehandler3dmMemorySource::Filehandler3dmMemorySource(file3dm::Model model)
{
    m_custom = model.unitSystem == file3dm::kCustomUnits;
    m_metresPerUnit = model.metresPerUnit;
    m_objects.reserve(model.objects.size());
    for (file3dm::Object& o : model.objects) {
        Filehandler3dmObject object;
        object.name = CString(o.name.c_str());
        // A layer index must fall inside the table: with 3 layers, 0 to 2 pass, while -1 and 3
        // leave the object without a layer, neither shown nor drawn.
        object.layerExists = o.layer >= 0 && o.layer < static_cast<int>(model.layers.size());
        if (object.layerExists) {
            const file3dm::Layer& layer = model.layers[static_cast<size_t>(o.layer)];
            object.layer = CString(layer.name.c_str());
            object.layerShown = !layer.hidden;
        } else {
            object.layer = CString();
            object.layerShown = false;
        }
        object.polyline = o.kind == file3dm::Kind::Polyline;
        object.polycurve = o.kind == file3dm::Kind::PolyCurve;
        if (const file3dm::Material* m = model.MaterialOf(o))
            object.material = *m;
        // The model was taken by value, so its geometry is moved out rather than copied; o must
        // not be read for it afterwards.
        object.vertices = std::move(o.vertices);
        object.curves = std::move(o.curves);
        object.meshes = std::move(o.meshes);
        object.surfaces = std::move(o.surfaces);
        m_objects.push_back(std::move(object));
    }
}

bool Filehandler_3dm::Load(const CString& path)
{
    if (path.IsEmpty())
        return false;
    std::optional<file3dm::Model> model = file3dm::ReadFile(path.GetString());
    // A file that cannot be read changes nothing. One written by an older version of
    // the format says so, since it is sound and the user may save it again as a later one.
    if (!model) {
        const int version = file3dm::ReadFileVersion(path.GetString());
        if (version > 0 && version < file3dm::kFirstVersionRead) {
            CString text;
            // Versions are held as ten times the number shown, so 40 appears as 4.
            text.Format(
                "The 3DM file %s is of version %d; only versions %d to %d are read. Save it from its program as "
                "version %d or later.",
                path.GetString(), version / 10, file3dm::kFirstVersionRead / 10, file3dm::kLastVersionRead / 10,
                file3dm::kFirstVersionRead / 10);
            MessageBoxA(nullptr, text.GetString(), "3DM import", MB_OK | MB_ICONERROR);
        }
        return false;
    }
    // Compared before m_path is overwritten, so that reading the same file again keeps the user's
    // placement.
    if (path != m_path) {
        m_scale = 1.0;
        m_offset = Point3i();
    }
    m_path = path;
    SetObjectSource(std::make_unique<Filehandler3dmMemorySource>(std::move(*model)));
    return true;
}

bool Filehandler_3dm::Load()
{
    // A local copy, so that the argument does not refer to the member that Load assigns.
    const CString path = m_path;
    return Load(path);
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
        // The count goes before the entries because reading sizes its table from it. The field
        // order here must match the extraction below.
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
    // A model moved with its archive is looked for beside it, then in the current folder.
    m_path = platform::ResolveStoredPath(path, ar.GetFilePath());
    m_layers = std::move(layers);
    // The result is not needed: if the file cannot be read, the placement, path and layers from
    // the archive stay in place.
    Load(m_path);
}
