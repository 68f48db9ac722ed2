// The 3DM file: a 32-byte header naming the version, then chunks. A chunk is a 4-byte
// type code and an 8-byte length (from version 5 on); a code with its top bit set is
// a short chunk whose 8 bytes are a value in place of a length. A code with the CRC
// bit ends its data with the CRC-32 of the bytes the chunk holds itself (not those of
// chunks nested in it). Tables hold records; a record holds a class chunk (the class's
// identifier, then its data) and, for objects, an attributes chunk.
#include "exchange/3dm/File3dm.h"
#include "exchange/3dm/Stream3dm.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace file3dm {

namespace {

constexpr std::uint32_t kEndOfFile = 0x00007FFF;
constexpr std::uint32_t kSettingsTable = 0x10000015;
constexpr std::uint32_t kMaterialTable = 0x10000010;
constexpr std::uint32_t kLayerTable = 0x10000011;
constexpr std::uint32_t kObjectTable = 0x10000013;
constexpr std::uint32_t kUnitsAndTolerances = 0x20008031;
constexpr std::uint32_t kMaterialRecord = 0x20008040;
constexpr std::uint32_t kLayerRecord = 0x20008050;
constexpr std::uint32_t kObjectRecord = 0x20008070;
constexpr std::uint32_t kObjectAttributes = 0x02008072;

// The identifiers as the file stores them (the first three fields little-endian).
constexpr Uuid kLayerClass{0x13, 0x98, 0x80, 0x95, 0x85, 0xe9, 0xd3, 0x11,
                           0xbf, 0xe5, 0x00, 0x10, 0x83, 0x01, 0x22, 0xf0};
constexpr Uuid kMaterialClass{0xbc, 0xdb, 0xb5, 0x60, 0x60, 0xe6, 0xd3, 0x11,
                              0xbf, 0xe4, 0x00, 0x10, 0x83, 0x01, 0x22, 0xf0};

Layer ReadLayer(Stream s)
{
    Layer layer;
    const int version = s.U8();
    if (version >> 4 != 1)
        throw Damaged();
    const int mode = s.I32();
    s.I32(); // index
    s.I32(); // IGES level
    layer.materialIndex = s.I32();
    s.Skip(4 + 4 + 2 + 2 + 8 + 8);
    layer.name = s.String();
    bool visible = true;
    if ((version & 0xF) >= 1)
        visible = s.U8() != 0;
    // Mode 1 is hidden (2 locked).
    layer.hidden = mode == 1 || !visible;
    return layer;
}

Material ReadMaterial(Stream s)
{
    if (s.PeekU32() != kAnonymousChunk)
        s.U8();
    Stream m = s.Chunk(kAnonymousChunk);
    m.I32();
    m.I32();
    if (m.PeekU32() == kAnonymousChunk) {
        m.Chunk(kAnonymousChunk); // the name and identifier of later versions
    } else {
        m.Skip(16 + 4);
        m.String();
    }
    m.Skip(16); // renderer
    Material material;
    auto colour = [&m](std::array<std::uint8_t, 3>& rgb) {
        for (std::uint8_t& c : rgb)
            c = m.U8();
        m.U8();
    };
    colour(material.ambient);
    colour(material.diffuse);
    m.Skip(4); // emission
    colour(material.specular);
    m.Skip(4 + 4 + 8 + 8); // reflection, transparent, index of refraction, reflectivity
    material.shine = m.F64();
    return material;
}

// The item form of attributes: identifier and layer index, then numbered items, each
// of its own size, up to a zero. Items past the material source are not needed; an
// item whose size is not known here ends the read there (and its CRC goes unchecked).
void ReadAttributes(Stream s, Object& object)
{
    const int version = s.U8();
    // The fixed form of files older than version 5 names nothing.
    if (version >> 4 != 2)
        return;
    s.Skip(16);
    object.layer = s.I32();
    for (;;) {
        const int item = s.U8();
        switch (item) {
        case 0:
            s.Finish();
            return;
        case 1:
            object.name = s.String();
            break;
        case 2: // link
            s.String();
            break;
        case 4:
            object.materialIndex = s.I32();
            break;
        case 5: // rendering: shadows, mappings
            if (s.PeekU32() != kAnonymousChunk)
                throw Damaged();
            s.SkipChunk();
            break;
        case 6: // colour
        case 7: // plot colour
        case 10: // wire density
        case 22: // display order
            s.Skip(4);
            break;
        case 8: // plot weight
            s.Skip(8);
            break;
        case 16: {
            const int source = s.U8();
            object.materialSource = source <= 2 ? static_cast<MaterialSource>(source) : MaterialSource::Layer;
            break;
        }
        case 18: // groups
            s.Skip(4 * s.Count(4));
            break;
        case 20: // viewport
            s.Skip(16);
            break;
        default:
            // Mode, visibility, decoration and the sources are single bytes.
            if ((item >= 9 && item <= 17) || item == 19) {
                s.Skip(1);
                break;
            }
            return;
        }
    }
}

Object ReadObject(Stream record)
{
    Object object;
    while (!record.AtEnd()) {
        const std::uint32_t code = record.PeekU32();
        if (code == kClassChunk) {
            ReadGeometry(ReadClass(record), object);
        } else if (code == kObjectAttributes) {
            ReadAttributes(record.Chunk(kObjectAttributes), object);
        } else {
            record.SkipChunk();
        }
    }
    return object;
}

void ReadUnits(Stream s, Model& model)
{
    s.I32(); // version
    model.unitSystem = s.I32();
    s.Skip(3 * 8 + 4 + 4); // tolerances, display mode and precision
    model.metresPerUnit = s.F64();
    s.String();
    s.Finish();
}

// Each record of a table, by its code; other chunks are passed over.
template <typename F>
void ForRecords(Stream table, std::uint32_t code, F&& f)
{
    while (!table.AtEnd()) {
        if (table.PeekU32() == code)
            f(table.Chunk(code));
        else
            table.SkipChunk();
    }
}

// The records of a table whose class chunk holds the class, each read by read.
template <typename T>
void ReadClassRecords(Stream table, std::uint32_t record, const Uuid& id, T (*read)(Stream), std::vector<T>& out)
{
    ForRecords(std::move(table), record, [&](Stream s) {
        ClassData c = ReadClass(s);
        if (c.id == id)
            out.push_back(read(std::move(c.data)));
    });
}

int ReadVersion(std::span<const std::byte> bytes)
{
    static constexpr char kSignature[] = "3D Geometry File Format ";
    if (bytes.size() < 32 || std::memcmp(bytes.data(), kSignature, 24) != 0)
        return 0;
    int version = 0;
    bool digits = false;
    for (size_t i = 24; i < 32; ++i) {
        const char c = static_cast<char>(bytes[i]);
        if (c == ' ' && !digits)
            continue;
        if (c < '0' || c > '9')
            return 0;
        version = version * 10 + (c - '0');
        digits = true;
    }
    // Version 5 files of the first writers give the major number alone.
    if (version >= 1 && version <= 9)
        version *= 10;
    return version;
}

} // namespace

const Material* Model::MaterialOf(const Object& object) const
{
    int index = -1;
    if (object.materialSource == MaterialSource::Object)
        index = object.materialIndex;
    else if (object.layer >= 0 && object.layer < static_cast<int>(layers.size()))
        index = layers[static_cast<size_t>(object.layer)].materialIndex;
    if (index < 0 || index >= static_cast<int>(materials.size()))
        return nullptr;
    return &materials[static_cast<size_t>(index)];
}

std::optional<Model> Read(std::span<const std::byte> bytes)
{
    const int version = ReadVersion(bytes);
    // Versions before 5 hold 4-byte lengths and older records.
    if (version < kFirstVersionRead || version > kLastVersionRead || version % 10 != 0)
        return std::nullopt;
    Model model;
    model.version = version;
    try {
        Stream file(bytes.subspan(32));
        bool ended = false;
        while (!file.AtEnd() && !ended) {
            switch (file.PeekU32()) {
            case kSettingsTable:
                ForRecords(file.Chunk(kSettingsTable), kUnitsAndTolerances,
                           [&](Stream s) { ReadUnits(std::move(s), model); });
                break;
            case kLayerTable:
                ReadClassRecords(file.Chunk(kLayerTable), kLayerRecord, kLayerClass, ReadLayer, model.layers);
                break;
            case kMaterialTable:
                ReadClassRecords(file.Chunk(kMaterialTable), kMaterialRecord, kMaterialClass, ReadMaterial,
                                 model.materials);
                break;
            case kObjectTable:
                ForRecords(file.Chunk(kObjectTable), kObjectRecord,
                           [&](Stream s) { model.objects.push_back(ReadObject(std::move(s))); });
                break;
            case kEndOfFile:
                file.SkipChunk();
                ended = true;
                break;
            default:
                file.SkipChunk();
            }
        }
        // A file cut short anywhere between its chunks still lacks its end.
        if (!ended)
            return std::nullopt;
    } catch (const Damaged&) {
        return std::nullopt;
    }
    return model;
}

std::optional<Model> ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        return std::nullopt;
    in.seekg(0, std::ios::beg);
    std::vector<std::byte> bytes(static_cast<size_t>(size));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return Read(bytes);
}

int ReadFileVersion(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::array<std::byte, 32> header{};
    if (!in || !in.read(reinterpret_cast<char*>(header.data()), header.size()))
        return 0;
    return ReadVersion(header);
}

} // namespace file3dm
