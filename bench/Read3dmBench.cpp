// Reading a 3DM model of 2,000 named polylines and a 500,000-face mesh through the
// model reader's Load, beside the floor: reading the same bytes and inflating the same
// deflated buffers with zlib alone. And the number count over 10,000 named objects.
// The file is written here in the layout our reader reads (a real writer's layout).
#include "exchange/Filehandler3dmSource.h"
#include "exchange/Filehandler_3dm.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

namespace read3dmbench {

// One chunk's bytes: its own data (which its CRC covers) with nested chunks between.
struct ChunkBytes {
    std::string bytes;
    // Starts at zlib's initial value, 0, and is advanced by Raw alone. A parent that holds only
    // chunks, such as an object record, therefore stores a CRC of 0.
    uLong crc = crc32(0, nullptr, 0);

    // Appends the value's bytes as they lie in memory, so the argument's exact type sets the width
    // in the file. That is why the callers spell out std::int32_t{0} or std::uint8_t{1}.
    template <typename T>
    void Put(const T& v)
    {
        Raw(&v, sizeof v);
    }
    // The one way to add data that the CRC must cover: bytes and crc advance together here, while
    // Nested and Short touch only bytes.
    void Raw(const void* data, size_t n)
    {
        bytes.append(static_cast<const char*>(data), n);
        crc = crc32(crc, static_cast<const Bytef*>(data), static_cast<uInt>(n));
    }
    // Writes a count that includes the closing zero, then one 16-bit unit per character: "Default"
    // gives the count 8 and 16 bytes after it. The cast through unsigned char keeps a byte above
    // 127 from being sign-extended.
    void Text(const char* s)
    {
        const std::int32_t n = static_cast<std::int32_t>(std::strlen(s)) + 1;
        Put(n);
        for (std::int32_t i = 0; i < n; ++i)
            Put(static_cast<std::uint16_t>(static_cast<unsigned char>(s[i])));
    }
    // Appends a 4-byte code, an 8-byte length and the inner bytes. If bit 0x8000 of the code is
    // set, the inner CRC follows and the length counts its 4 bytes: a 16-byte id under 0x0002FFFB
    // has length 20 and takes 32 bytes in all.
    void Nested(std::uint32_t code, const ChunkBytes& inner)
    {
        const bool withCrc = (code & 0x8000u) != 0;
        const std::int64_t length = static_cast<std::int64_t>(inner.bytes.size()) + (withCrc ? 4 : 0);
        bytes.append(reinterpret_cast<const char*>(&code), 4);
        bytes.append(reinterpret_cast<const char*>(&length), 8);
        bytes += inner.bytes;
        if (withCrc) {
            const auto c = static_cast<std::uint32_t>(inner.crc);
            bytes.append(reinterpret_cast<const char*>(&c), 4);
        }
    }
    // A chunk without a body: the 8 bytes that hold the length in Nested hold the value itself, so
    // it is 12 bytes long and has no CRC.
    void Short(std::uint32_t code, std::int64_t value)
    {
        bytes.append(reinterpret_cast<const char*>(&code), 4);
        bytes.append(reinterpret_cast<const char*>(&value), 8);
    }
};

constexpr std::uint8_t kLayerClass[16] = {0x13, 0x98, 0x80, 0x95, 0x85, 0xe9, 0xd3, 0x11,
                                          0xbf, 0xe5, 0x00, 0x10, 0x83, 0x01, 0x22, 0xf0};
// The ids used for polylines and for the mesh differ in their first byte alone; the other fifteen
// are shared.
std::array<std::uint8_t, 16> GeometryClass(std::uint8_t first)
{
    return {first, 0xd4, 0xd7, 0x4e, 0x47, 0xe9, 0xd3, 0x11, 0xbf, 0xe5, 0x00, 0x10, 0x83, 0x01, 0x22, 0xf0};
}

// Wraps an object's data as id chunk, data chunk and end mark, in that order. The id and the data
// each carry their own CRC, since both codes have bit 0x8000 set.
ChunkBytes ClassChunk(const std::uint8_t* id, const ChunkBytes& data)
{
    ChunkBytes uuid;
    uuid.Raw(id, 16);
    ChunkBytes body;
    body.Nested(0x0002FFFB, uuid);
    body.Nested(0x0002FFFC, data);
    body.Short(0x80027FFF, 0);
    return body;
}

// Builds one object as type, class chunk, attributes and end mark. The caller wraps the result in
// the 0x20008070 chunk of the object table.
ChunkBytes ObjectRecord(std::int32_t type, const std::uint8_t* id, const ChunkBytes& data, const char* name)
{
    ChunkBytes attributes;
    attributes.Put(std::uint8_t{0x2d});
    const std::uint8_t noId[16] = {};
    attributes.Raw(noId, 16);
    attributes.Put(std::int32_t{0});
    attributes.Put(std::uint8_t{1});
    attributes.Text(name);
    attributes.Put(std::uint8_t{0});
    ChunkBytes record;
    record.Short(0x82000071, type);
    record.Nested(0x00027FFA, ClassChunk(id, data));
    record.Nested(0x02008072, attributes);
    record.Short(0x8200007F, 0);
    return record;
}

// A buffer as the writer stores one larger than 128 bytes: deflated in a chunk.
void Deflated(ChunkBytes& into, const std::vector<float>& values, std::vector<std::string>& streams)
{
    const auto size = static_cast<std::uint32_t>(values.size() * sizeof(float));
    into.Put(size);
    // This CRC is taken over the raw floats, whereas the one Nested adds below covers the deflated
    // bytes. The two are not interchangeable.
    into.Put(static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(values.data()), size)));
    into.Put(std::uint8_t{1});
    // compressBound gives the worst-case size; compress2 then overwrites n with the size really
    // used, and the string is cut to it.
    uLongf n = compressBound(size);
    std::string z(n, '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &n, reinterpret_cast<const Bytef*>(values.data()), size, 6);
    z.resize(n);
    ChunkBytes stream;
    stream.Raw(z.data(), z.size());
    into.Nested(0x40008000, stream);
    // The deflated bytes are kept for the zlib floor. They may be moved out only now, after stream
    // has taken its copy.
    streams.push_back(std::move(z));
}

struct BenchFile {
    std::string path;
    std::vector<std::string> streams;
    // The inflated size in bytes of each entry of streams, at the same index.
    std::vector<size_t> streamSizes;
};

// Builds and writes the model on the first call and returns the same record afterwards, so both
// file benches share one file and neither times its making.
const BenchFile& File()
{
    static const BenchFile file = [] {
        BenchFile f;
        const char* dir = std::getenv("TMPDIR");
        // The process id in the name keeps benches that run at the same time from writing over
        // each other's file.
        f.path = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/quorr-read3dm-bench-" +
                 std::to_string(getpid()) + ".3dm";
        std::string out = "3D Geometry File Format       80";
        ChunkBytes file;

        ChunkBytes layer;
        layer.Put(std::uint8_t{0x11});
        layer.Put(std::int32_t{0});
        layer.Put(std::int32_t{0});
        layer.Put(std::int32_t{-1});
        layer.Put(std::int32_t{-1});
        const std::uint8_t legacy[28] = {};
        layer.Raw(legacy, sizeof legacy);
        layer.Text("Default");
        layer.Put(std::uint8_t{1});
        ChunkBytes layerRecord;
        layerRecord.Nested(0x00027FFA, ClassChunk(kLayerClass, layer));
        ChunkBytes layers;
        layers.Nested(0x20008050, layerRecord);
        layers.Short(0xFFFFFFFF, 0);
        file.Nested(0x10000011, layers);

        ChunkBytes objects;
        const auto polyline = GeometryClass(0xe6);
        // Polyline i has 20 points on a straight line at y = i, with x = k and z = 0.5 k, followed
        // by one double per point that counts from 0 to 19.
        for (int i = 0; i < 2000; ++i) {
            ChunkBytes data;
            data.Put(std::uint8_t{0x10});
            data.Put(std::int32_t{20});
            for (int k = 0; k < 20; ++k) {
                data.Put(static_cast<double>(k));
                data.Put(static_cast<double>(i));
                data.Put(0.5 * k);
            }
            data.Put(std::int32_t{20});
            for (int k = 0; k < 20; ++k)
                data.Put(static_cast<double>(k));
            data.Put(std::int32_t{3});
            const std::string name = "mould section " + std::to_string(i);
            objects.Nested(0x20008070, ObjectRecord(4, polyline.data(), data, name.c_str()));
        }
        // A 708 x 708 grid of quads: 501,264 faces.
        constexpr int kSide = 709;
        std::vector<float> points, normals;
        for (int j = 0; j < kSide; ++j) {
            for (int i = 0; i < kSide; ++i) {
                // The height steps through 17 values with i * j, so the point buffer is less
                // uniform than the normals, which repeat one vector 502,681 times.
                points.insert(points.end(), {i * 0.01f, j * 0.01f, 0.001f * static_cast<float>((i * j) % 17)});
                normals.insert(normals.end(), {0.0f, 0.0f, 1.0f});
            }
        }
        ChunkBytes mesh;
        mesh.Put(std::uint8_t{0x38});
        mesh.Put(std::int32_t{kSide * kSide});
        mesh.Put(std::int32_t{(kSide - 1) * (kSide - 1)});
        const std::uint8_t boxes[10 * 8 + 16 * 4 + 4 + 5] = {};
        mesh.Raw(boxes, sizeof boxes);
        mesh.Put(std::int32_t{4});
        for (int j = 0; j + 1 < kSide; ++j) {
            for (int i = 0; i + 1 < kSide; ++i) {
                // The first corner of the quad; the others follow around its edge. The quad at i =
                // 0, j = 0 has the corners 0, 1, 710 and 709.
                const std::int32_t a = j * kSide + i;
                mesh.Put(a);
                mesh.Put(a + 1);
                mesh.Put(a + 1 + kSide);
                mesh.Put(a + kSide);
            }
        }
        // Points go before normals, both in the mesh and in streams; streamSizes below has to list
        // them in the same order.
        Deflated(mesh, points, f.streams);
        Deflated(mesh, normals, f.streams);
        mesh.Put(std::uint32_t{0});
        f.streamSizes = {points.size() * 4, normals.size() * 4};
        // The temporary id array lives until the end of this statement, which is long enough
        // because ObjectRecord copies the bytes into the record.
        objects.Nested(0x20008070, ObjectRecord(0x20, GeometryClass(0xe4).data(), mesh, "Hull"));
        objects.Short(0xFFFFFFFF, 0);
        file.Nested(0x10000013, objects);

        ChunkBytes end;
        // The end chunk stores the length of the whole file. The 20 is the chunk's own size: 4 for
        // the code, 8 for the length and 8 for this value, with no CRC as its code lacks bit
        // 0x8000.
        end.Put(static_cast<std::int64_t>(out.size() + file.bytes.size() + 20));
        file.Nested(0x00007FFF, end);
        out += file.bytes;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a bench opens the file.
        std::ofstream(f.path, std::ios::binary).write(out.data(), static_cast<std::streamsize>(out.size()));
        return f;
    }();
    return file;
}

void BM_Read3dmFile(benchmark::State& state)
{
    // Fetched ahead of the loop, so that writing the file on first use is not timed.
    const BenchFile& f = File();
    for (auto _ : state) {
        // A new reader per iteration makes each Load start from nothing; its construction and
        // destruction are part of the time.
        Filehandler_3dm reader;
        if (!reader.Load(CString(f.path.c_str())))
            state.SkipWithError("the bench model cannot be read");
        benchmark::DoNotOptimize(reader.GetLayers());
    }
}
BENCHMARK(BM_Read3dmFile)->Unit(benchmark::kMillisecond);

// The floor: the file's bytes read, and its deflated buffers inflated, by zlib alone.
void BM_Read3dmZlibFloor(benchmark::State& state)
{
    const BenchFile& f = File();
    for (auto _ : state) {
        std::ifstream in(f.path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes.data());
        // The streams come from memory, not from the bytes just read: finding them in the file
        // would be parsing, which the floor leaves out.
        for (size_t i = 0; i < f.streams.size(); ++i) {
            std::vector<Bytef> out(f.streamSizes[i]);
            // Goes in as the room in out and comes back as the number of bytes inflated.
            uLongf n = static_cast<uLongf>(out.size());
            uncompress(out.data(), &n, reinterpret_cast<const Bytef*>(f.streams[i].data()),
                       static_cast<uLong>(f.streams[i].size()));
            benchmark::DoNotOptimize(out.data());
        }
    }
}
BENCHMARK(BM_Read3dmZlibFloor)->Unit(benchmark::kMillisecond);

// The objects come from a source in memory, so no file is read. All 10,000 names, "Pocket 0" to
// "Pocket 9999", start with the text asked for, and filling the source is not timed.
void BM_Read3dmCountOfObjects10000(benchmark::State& state)
{
    auto source = std::make_unique<Filehandler3dmMemorySource>();
    for (int i = 0; i < 10000; ++i)
        source->AddPolyline(CString(("Pocket " + std::to_string(i)).c_str()), {{0, 0, 0}, {1, 0, 0}});
    Filehandler_3dm reader;
    reader.SetObjectSource(std::move(source));
    for (auto _ : state)
        benchmark::DoNotOptimize(reader.GetCountOfObjects("Pocket "));
    // Counts each call as 10,000 items, which gives a rate per object.
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Read3dmCountOfObjects10000)->Unit(benchmark::kMicrosecond);

} // namespace read3dmbench
