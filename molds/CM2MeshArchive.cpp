// The analysis mesh's archive: schema 17 written, every older schema read, with the
// conversions the older forms need and the derived data rebuilt.
#include "molds/CM2Mesh.h"

#include "geometry/StoredVectors.h"
#include "platform/Archive.h"
#include "platform/Exceptions.h"
#include "platform/MessageSink.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryTemplate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>

namespace {
[[noreturn]] void Damaged(CArchive& ar)
{
    throw CArchiveException(CArchiveException::genericException, ar.GetFilePath());
}

inline int ReadCount(CArchive& ar)
{
    int n = 0;
    ar >> n;
    if (n < 0)
        Damaged(ar);
    return n;
}

// Elements, node lists and neighbours are a hundred thousand records of a few numbers
// each: they are decoded from the archive's bytes where they lie, taken from the
// archive a block at a time instead of a number at a time. A block runs no further
// than the records read so far say must follow (`SetAhead`), so a sound record leaves
// the archive exactly after its neighbours, and a short or damaged one fails on the
// same value, with the same error, as reading number by number would.
class BlockReader {
public:
    explicit BlockReader(CArchive& ar) : m_ar(ar) {}

    // Bytes a sound record still holds after the next value read.
    void SetAhead(ULONGLONG bytes) { m_ahead = bytes; }

    // A value of a fixed size: inline while the block holds it.
    template <size_t N>
    void ReadFixed(void* out)
    {
        if (static_cast<size_t>(m_end - m_at) >= N) {
            std::memcpy(out, m_at, N);
            m_at += N;
        } else {
            ReadAcross(static_cast<BYTE*>(out), N);
        }
    }
    template <class T>
    T Get()
    {
        T v;
        ReadFixed<sizeof v>(&v);
        return v;
    }
    int Count()
    {
        const int n = Get<int>();
        if (n < 0)
            Damaged(m_ar);
        return n;
    }
    // Refuses, before anything is allocated for them, bytes the archive cannot hold.
    void Require(ULONGLONG bytes) const
    {
        const auto here = static_cast<ULONGLONG>(m_end - m_at);
        if (bytes > here && bytes - here > m_ar.BytesLeft())
            throw CArchiveException(CArchiveException::endOfFile, m_ar.GetFilePath());
    }
    // n bytes in one piece: where they lie when the block holds them, else gathered
    // into `scratch`.
    const BYTE* Take(size_t n, std::vector<BYTE>& scratch)
    {
        if (static_cast<size_t>(m_end - m_at) >= n) {
            const BYTE* at = m_at;
            m_at += n;
            return at;
        }
        scratch.resize(n);
        ReadAcross(scratch.data(), n);
        return scratch.data();
    }
    // The bytes at hand, to be looked at before they are taken (Skip).
    size_t Available() const { return static_cast<size_t>(m_end - m_at); }
    const BYTE* Peek() const { return m_at; }
    void Skip(size_t n) { m_at += n; }
    ULONGLONG Left() const { return static_cast<ULONGLONG>(m_end - m_at) + m_ar.BytesLeft(); }
    // Goes past n bytes, refused as a whole when the archive cannot hold them.
    void Pass(ULONGLONG n)
    {
        Require(n);
        while (n > Available()) {
            n -= Available();
            m_at = m_end;
            BYTE next = 0;
            ReadAcross(&next, 1);
            --n;
        }
        m_at += n;
    }
    // Every byte taken from here on is copied into `into` as well, a block at a time,
    // until StopKeeping.
    void Keep(std::vector<BYTE>& into)
    {
        m_keep = &into;
        m_keepFrom = m_at;
    }
    size_t Kept() const { return m_keep->size() + static_cast<size_t>(m_at - m_keepFrom); }
    void StopKeeping()
    {
        m_keep->insert(m_keep->end(), m_keepFrom, m_at);
        m_keep = nullptr;
    }

private:
    // A read-ahead of a file on disk stays small; a memory file lends all its bytes.
    static constexpr ULONGLONG kLargestBlock = ULONGLONG(1) << 20;

    [[gnu::noinline]] void ReadAcross(BYTE* out, size_t n)
    {
        const auto here = static_cast<size_t>(m_end - m_at);
        const size_t rest = n - here;
        const ULONGLONG left = m_ar.BytesLeft();
        if (rest > left)
            throw CArchiveException(CArchiveException::endOfFile, m_ar.GetFilePath());
        if (here != 0)
            std::memcpy(out, m_at, here);
        if (m_keep != nullptr)
            m_keep->insert(m_keep->end(), m_keepFrom, m_end);
        const size_t take = rest + static_cast<size_t>(std::min({m_ahead, kLargestBlock, left - rest}));
        const BYTE* block = m_ar.ReadInPlace(take);
        m_keepFrom = block;
        std::memcpy(out + here, block, rest);
        m_at = block + rest;
        m_end = block + take;
    }

    CArchive& m_ar;
    const BYTE* m_at = nullptr;
    const BYTE* m_end = nullptr;
    ULONGLONG m_ahead = 0;
    std::vector<BYTE>* m_keep = nullptr;
    const BYTE* m_keepFrom = nullptr;
};

// Element records already read and checked by a load, read again from the bytes it
// kept: the same calls as BlockReader, with nothing left to check.
class StoredReader {
public:
    StoredReader(const BYTE* at, const BYTE* end) : m_at(at), m_end(end) {}

    template <size_t N>
    void ReadFixed(void* out)
    {
        std::memcpy(out, m_at, N);
        m_at += N;
    }
    template <class T>
    T Get()
    {
        T v;
        ReadFixed<sizeof v>(&v);
        return v;
    }
    int Count() { return Get<int>(); }
    void Require(ULONGLONG) const {}
    size_t Available() const { return static_cast<size_t>(m_end - m_at); }
    const BYTE* Peek() const { return m_at; }
    void Skip(size_t n) { m_at += n; }
    void Pass(ULONGLONG n) { m_at += n; }

private:
    const BYTE* m_at;
    const BYTE* m_end;
};

// Where every so many stored element records start, so that one element's nodes are
// found by reading past a few records, not all before it.
constexpr int kElemMarkStep = 16;

// The least a stored element of a schema takes: its nodes and its counts.
ULONGLONG LeastElemBytes(UINT s) { return (3 + 2 + (s > 13 ? 1 : 0) + (s > 16 ? 1 : 0)) * sizeof(int); }

// Values stored `stride` bytes apart, read where they lie (the archive's byte order is
// the machine's): a vector is filled from them in one pass, instead of being cleared
// first and then read over.
template <class T>
struct StoredValues {
    static_assert(std::is_trivially_copyable_v<T>);
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = T;

    const BYTE* at = nullptr;
    std::ptrdiff_t stride = sizeof(T);

    T operator*() const
    {
        T v;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    StoredValues& operator++()
    {
        at += stride;
        return *this;
    }
    StoredValues operator++(int)
    {
        StoredValues was = *this;
        at += stride;
        return was;
    }
    StoredValues& operator--()
    {
        at -= stride;
        return *this;
    }
    StoredValues& operator+=(difference_type n)
    {
        at += n * stride;
        return *this;
    }
    difference_type operator-(const StoredValues& o) const { return (at - o.at) / stride; }
    bool operator==(const StoredValues& o) const { return at == o.at; }
};

template <class T>
std::pair<StoredValues<T>, StoredValues<T>> StoredRange(const BYTE* first, size_t count, size_t stride = sizeof(T))
{
    const auto step = static_cast<std::ptrdiff_t>(stride);
    return {StoredValues<T>{first, step}, StoredValues<T>{first + count * stride, step}};
}

void StorePoint(CArchive& ar, const Point3d& p) { ar << p.x << p.y << p.z; }
template <class In>
void LoadPoint(In& in, Point3d& p)
{
    p.x = in.template Get<double>();
    p.y = in.template Get<double>();
    p.z = in.template Get<double>();
}

void StoreFibre(CArchive& ar, const CM2Mesh::fibSegment& f)
{
    ar << f.length << f.material;
    StorePoint(ar, f.start);
    StorePoint(ar, f.end);
    ar << f.angle << f.group;
}

// n pieces, their count already read.
template <class In>
void LoadFibres(In& in, CM2Mesh::MeshElem::Fibres& out, int n, bool withGroup)
{
    for (int i = 0; i < n; ++i) {
        CM2Mesh::fibSegment f;
        f.length = in.template Get<double>();
        f.material = in.template Get<int>();
        LoadPoint(in, f.start);
        LoadPoint(in, f.end);
        f.angle = in.template Get<double>();
        if (withGroup)
            f.group = in.template Get<int>();
        out.push_back(f);
    }
}

// Nearly every element has one ply and no pieces: its nodes, a ply count of 1, the ply
// and a zero count for each list of pieces the schema has. Such a record is taken in one
// step: where it lies, or null (nothing taken) for any other.
constexpr size_t kPlainElemBytes = 3 * sizeof(int) + sizeof(int) + sizeof(int) + sizeof(double) + 3 * sizeof(int);
size_t PlainElemBytes(UINT s) { return kPlainElemBytes - (s > 16 ? 0 : sizeof(int)) - (s > 13 ? 0 : sizeof(int)); }
template <class In>
const BYTE* TakePlainElem(In& in, UINT s)
{
    if (in.Available() < kPlainElemBytes)
        return nullptr;
    const BYTE* at = in.Peek();
    int plies = 0;
    int counts[3];
    std::memcpy(&plies, at + 12, sizeof plies);
    std::memcpy(counts, at + 28, sizeof counts);
    const int pieces = counts[0] | (s > 13 ? counts[1] : 0) | (s > 16 ? counts[2] : 0);
    if (plies != 1 || pieces != 0)
        return nullptr;
    in.Skip(PlainElemBytes(s));
    return at;
}

constexpr ULONGLONG kPlyBytes = sizeof(int) + sizeof(double);
constexpr ULONGLONG kTapeBytes = 4 * 3 * sizeof(double) + sizeof(double) + sizeof(int) + sizeof(double);
ULONGLONG FibreBytes(bool withGroup) { return 8 * sizeof(double) + sizeof(int) + (withGroup ? sizeof(int) : 0); }

// Goes past one element record, checking its counts as reading it would, and gives
// its nodes.
template <class In>
void PassElem(In& in, UINT s, int (&nodes)[3])
{
    if (const BYTE* at = TakePlainElem(in, s)) {
        std::memcpy(nodes, at, sizeof nodes);
        return;
    }
    in.template ReadFixed<sizeof nodes>(nodes);
    in.Pass(kPlyBytes * static_cast<ULONGLONG>(in.Count()));
    in.Pass(FibreBytes(s > 13) * static_cast<ULONGLONG>(in.Count()));
    if (s > 13)
        in.Pass(FibreBytes(true) * static_cast<ULONGLONG>(in.Count()));
    if (s > 16)
        in.Pass(kTapeBytes * static_cast<ULONGLONG>(in.Count()));
}

// Reads into an element already made (cleared), so that the element is written once
// and nothing just written is read back while new memory is still arriving.
template <class In>
void LoadElem(In& in, CM2Mesh::MeshElem& e, UINT s)
{
    if (const BYTE* at = TakePlainElem(in, s)) {
        std::memcpy(e.nodes, at, sizeof e.nodes);
        matPly& p = e.plies.emplace_back();
        std::memcpy(&p.material, at + 16, sizeof p.material);
        std::memcpy(&p.angle, at + 20, sizeof p.angle);
        return;
    }
    in.template ReadFixed<sizeof e.nodes>(e.nodes);
    const int plies = in.Count();
    if (plies > 1) {
        in.Require(static_cast<ULONGLONG>(plies) * kPlyBytes);
        e.plies.reserve(static_cast<size_t>(plies));
    }
    // Read where the ply stays: a ply put together on the stack and then copied whole
    // stalls on its two just-written halves, once for every element.
    for (int k = 0; k < plies; ++k) {
        matPly& p = e.plies.emplace_back();
        p.material = in.template Get<int>();
        p.angle = in.template Get<double>();
    }
    // Most elements carry no pieces: only a count of 0 to read.
    if (const int n = in.Count(); n > 0)
        LoadFibres(in, e.fibreStrings, n, s > 13);
    if (s > 13) {
        if (const int n = in.Count(); n > 0)
            LoadFibres(in, e.fibrePaths, n, true);
    }
    if (s > 16) {
        const int tapes = in.Count();
        for (int k = 0; k < tapes; ++k) {
            tapeSegment t;
            for (Point3d& c : t.corners)
                LoadPoint(in, c);
            t.area = in.template Get<double>();
            t.material = in.template Get<int>();
            t.angle = in.template Get<double>();
            e.tapes.push_back(t);
        }
    }
}

void SkipPairs(CArchive& ar)
{
    const int n = ReadCount(ar);
    for (int i = 0; i < n; ++i) {
        int a = 0, b = 0;
        ar >> a >> b;
    }
}

void StoreColour(CArchive& ar, const colourRef& c)
{
    ar << c.GetRedb() << c.GetGreenb() << c.GetBlueb() << c.a;
}

void LoadColour(CArchive& ar, colourRef& c)
{
    BYTE r = 0, g = 0, b = 0;
    ar >> r >> g >> b >> c.a;
    c.r = static_cast<float>(r / 255.0);
    c.g = static_cast<float>(g / 255.0);
    c.b = static_cast<float>(b / 255.0);
}

void StoreStrings(CArchive& ar, const std::vector<CString>& list)
{
    ar << static_cast<int>(list.size());
    for (const CString& s : list)
        ar << s;
}

void LoadStrings(CArchive& ar, std::vector<CString>& list)
{
    const int n = ReadCount(ar);
    for (int i = 0; i < n; ++i) {
        CString s;
        ar >> s;
        list.push_back(s);
    }
}
} // namespace

void CM2Mesh::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CM2Mesh));
    if (ar.IsStoring()) {
        StoreMesh(ar);
        return;
    }
    const UINT schema = ar.GetObjectSchema();
    // Whatever was here before, the mesh is not valid until the whole record is read.
    m_validity = -1;
    BYTE present = 0;
    ar >> present;
    if (present == 0)
        return;
    LoadMesh(ar, schema);
    m_validity = 0;
}

void CM2Mesh::StoreMesh(CArchive& ar)
{
    if (m_validity != 0) {
        ar << static_cast<BYTE>(0);
        return;
    }
    ar << static_cast<BYTE>(1) << GetNumNodes();
    storedvectors::WriteElements(ar, m_nodes.data(), m_nodes.size());
    ar << m_tack << m_clew << m_headLeech << m_headLuff << m_cunningham;
    ar << static_cast<BYTE>(m_hasFibres) << static_cast<BYTE>(m_hasMaterials) << GetNumElems();
    // A mesh loaded from this form and never asked for its elements writes back the
    // records it read.
    bool elemsWritten = false;
    if (m_elemsBuild.Pending() && m_storedElemSchema == (RUNTIME_CLASS(CM2Mesh)->m_wSchema & ~VERSIONABLE_SCHEMA)) {
        const auto lock = m_elemsBuild.Lock();
        if (m_elemsBuild.StillPending()) {
            constexpr size_t kLargestWrite = size_t(1) << 30;
            for (size_t at = 0; at < m_storedElems.size(); at += kLargestWrite)
                ar.Write(m_storedElems.data() + at,
                         static_cast<UINT>(std::min(kLargestWrite, m_storedElems.size() - at)));
            elemsWritten = true;
        }
    }
    // Elements, node lists and neighbours are a few numbers each, a hundred thousand of
    // them: they are gathered into a block on the stack and handed to the archive a
    // block at a time, in the bytes the archive would write one number at a time.
    std::array<BYTE, 8192> block;
    size_t at = 0;
    const auto flush = [&] {
        if (at != 0)
            ar.Write(block.data(), static_cast<UINT>(at));
        at = 0;
    };
    const auto room = [&](size_t bytes) {
        if (at + bytes > block.size())
            flush();
        return bytes <= block.size();
    };
    const auto put = [&](const auto& v) {
        std::memcpy(block.data() + at, &v, sizeof v);
        at += sizeof v;
    };
    const std::vector<MeshElem> noElems;
    for (const MeshElem& e : elemsWritten ? noElems : std::as_const(*this).Elems()) {
        const size_t bytes = 3 * sizeof(int) + sizeof(int) + e.plies.size() * kPlyBytes + 3 * sizeof(int);
        if (e.fibreStrings.empty() && e.fibrePaths.empty() && e.tapes.empty() && room(bytes)) {
            put(e.nodes[0]), put(e.nodes[1]), put(e.nodes[2]), put(static_cast<int>(e.plies.size()));
            for (const matPly& p : e.plies)
                put(p.material), put(p.angle);
            put(0), put(0), put(0);
            continue;
        }
        flush();
        ar << e.nodes[0] << e.nodes[1] << e.nodes[2];
        ar << static_cast<int>(e.plies.size());
        for (const matPly& p : e.plies)
            ar << p.material << p.angle;
        for (const MeshElem::Fibres* list : {&e.fibreStrings, &e.fibrePaths}) {
            ar << static_cast<int>(list->size());
            for (const fibSegment& f : *list)
                StoreFibre(ar, f);
        }
        ar << static_cast<int>(e.tapes.size());
        for (const tapeSegment& t : e.tapes) {
            for (const Point3d& c : t.corners)
                StorePoint(ar, c);
            ar << t.area << t.material << t.angle;
        }
    }
    for (int i = 0; i < GetNumNodes(); ++i) {
        const std::span<const int> list = NodeElemList(i);
        if (list.empty()) {
            room(sizeof(int));
            put(0);
        } else if (room(list.size_bytes())) {
            std::memcpy(block.data() + at, list.data(), list.size_bytes());
            at += list.size_bytes();
        } else {
            flush();
            storedvectors::WriteElements(ar, list.data(), list.size());
        }
    }
    const bool haveNeighbours = m_neighbours.rows == GetNumElems() && m_neighbours.cols >= 3;
    for (int e = 0; e < GetNumElems(); ++e) {
        room(3 * sizeof(int));
        for (int k = 0; k < 3; ++k)
            put(haveNeighbours ? m_neighbours(e, k) : -1);
    }
    flush();
    ar << m_inputHeadFrac << m_inputLuffSeg << m_inputTolerance << static_cast<int>(m_sailType);
    ar << GetMaterialCount();
    for (const colourRef& c : m_materialColours)
        StoreColour(ar, c);
    ar << GetNumFiberMaterials();
    for (FiberMaterial& m : m_fibreMaterials)
        m.Serialize(ar);
    ar << m_halyard << static_cast<int>(m_battens.size());
    for (MeshBatten& b : m_battens)
        b.Serialize(ar);
    m_fixedPoints.Serialize(ar);
    StoreStrings(ar, m_groupNames);
    StoreStrings(ar, m_groupConfigs);
    ar << m_battenRatio << m_halyardOffset << static_cast<BYTE>(m_hasTape);
}

void CM2Mesh::LoadMesh(CArchive& ar, UINT s)
{
    // A load that fails part way keeps what an earlier load derived, from its nodes.
    EnsureDerived();
    m_loadedNodeElems.reset();
    m_loadedNodeElemStart.clear();
    const int n = ReadCount(ar);
    m_nodes.clear();
    platform::CheckStoredCount(ar, n, sizeof(Point3d));
    const auto [firstNode, endNode] =
        StoredRange<Point3d>(ar.ReadInPlace(static_cast<size_t>(n) * sizeof(Point3d)), static_cast<size_t>(n));
    m_nodes.assign(firstNode, endNode);
    ar >> m_tack >> m_clew >> m_headLeech >> m_headLuff;
    if (s > 4)
        ar >> m_cunningham;
    if (s < 10)
        SkipPairs(ar);
    if (s < 3) {
        const int groups = ReadCount(ar);
        for (int g = 0; g < groups; ++g) {
            SkipPairs(ar);
            const int subGroups = ReadCount(ar);
            for (int k = 0; k < subGroups; ++k)
                SkipPairs(ar);
        }
    }
    std::vector<RectArray<int>> legacyTables;
    if (s >= 6 && s <= 11) {
        const int tables = ReadCount(ar);
        for (int t = 0; t < tables; ++t) {
            const int rows = ReadCount(ar);
            RectArray<int> table;
            std::vector<int> first, second;
            for (int r = 0; r < rows; ++r) {
                int a = 0, b = 0;
                ar >> a >> b;
                first.push_back(a);
                second.push_back(b);
            }
            table.Resize(rows, 2);
            for (int r = 0; r < rows; ++r) {
                table(r, 0) = first[static_cast<size_t>(r)];
                table(r, 1) = second[static_cast<size_t>(r)];
            }
            legacyTables.push_back(std::move(table));
        }
    }
    BYTE flag = 0;
    ar >> flag;
    m_hasFibres = flag != 0;
    ar >> flag;
    m_hasMaterials = flag != 0;

    const int m = ReadCount(ar);
    {
        // Whatever a failed load leaves, no earlier elements stay pending behind it.
        const auto lock = m_elemsBuild.Lock();
        m_elems.clear();
        m_storedElems.clear();
        m_storedElemMarks.clear();
        m_elemsBuild.MarkDone();
    }
    BlockReader in(ar);
    const ULONGLONG least = LeastElemBytes(s);
    // The records are read and checked here, and kept as they are stored: the elements
    // are made from them when first asked for (Elems), as a mesh loaded only to be
    // drawn or stored again never asks.
    std::vector<BYTE> stored;
    std::vector<size_t> marks;
    if (static_cast<ULONGLONG>(m) <= in.Left() / least) {
        stored.reserve(static_cast<size_t>(std::min<ULONGLONG>(in.Left(), PlainElemBytes(s) * static_cast<ULONGLONG>(m))));
        marks.reserve(static_cast<size_t>(m / kElemMarkStep + 1));
    }
    // What follows the elements in a sound record: a count per node list, and three
    // neighbours per element.
    const ULONGLONG listsAndNeighbours = sizeof(int) * (static_cast<ULONGLONG>(n) + 3ULL * static_cast<ULONGLONG>(m));
    // Indices are checked as they are read, while they are at hand; a bad one is
    // reported where the whole mesh is checked (CheckLoadedIndices), as before.
    bool outside = false;
    const auto notIn = [](int v, int count) { return static_cast<unsigned>(v) >= static_cast<unsigned>(count); };
    in.Keep(stored);
    for (int read = 0; read < m; ++read) {
        in.SetAhead(least * static_cast<ULONGLONG>(m - 1 - read) + listsAndNeighbours);
        if (read % kElemMarkStep == 0)
            marks.push_back(in.Kept());
        int nodes[3];
        PassElem(in, s, nodes);
        outside |= notIn(nodes[0], n) || notIn(nodes[1], n) || notIn(nodes[2], n);
    }
    in.StopKeeping();
    // The lists go into one block, as stored; m_nodeElems takes them when derived
    // data is built. The block is sized for a triangle mesh (a count and about three
    // entries per element) and written through a pointer, grown when a mesh needs more.
    m_nodeElems.clear();
    std::vector<size_t> listStart;
    listStart.reserve(static_cast<size_t>(n));
    size_t capacity = static_cast<size_t>(std::min<ULONGLONG>(in.Left() / sizeof(int), n + 3ULL * m));
    std::unique_ptr<int[]> lists = std::make_unique_for_overwrite<int[]>(capacity);
    std::vector<BYTE> scratch;
    size_t used = 0;
    for (int i = 0; i < n; ++i) {
        in.SetAhead(sizeof(int) * (static_cast<ULONGLONG>(n - 1 - i) + 3ULL * static_cast<ULONGLONG>(m)));
        const int c = in.Count();
        const size_t entries = static_cast<size_t>(c);
        in.Require(sizeof(int) * static_cast<ULONGLONG>(entries));
        if (capacity - used < entries + 1) {
            const size_t grown = std::max(2 * capacity, used + entries + 1);
            std::unique_ptr<int[]> bigger = std::make_unique_for_overwrite<int[]>(grown);
            std::copy_n(lists.get(), used, bigger.get());
            lists = std::move(bigger);
            capacity = grown;
        }
        listStart.push_back(used);
        int* list = lists.get() + used;
        list[0] = c;
        const BYTE* stored = in.Take(entries * sizeof(int), scratch);
        bool listOutside = false;
        for (size_t k = 0; k < entries; ++k) {
            int e = 0;
            std::memcpy(&e, stored + k * sizeof(int), sizeof e);
            listOutside |= notIn(e, m);
            list[k + 1] = e;
        }
        outside |= listOutside;
        used += entries + 1;
    }
    in.SetAhead(0);
    m_neighbours = RectArray<int>();
    in.Require(3 * sizeof(int) * static_cast<ULONGLONG>(m));
    // Stored element by element, kept column by column: one pass over the stored rows.
    const BYTE* rowWise = in.Take(3 * sizeof(int) * static_cast<size_t>(m), scratch);
    m_neighbours.Resize(m, 3);
    int* first = m_neighbours.data.data();
    int* second = first + m;
    int* third = second + m;
    // -1 (none) or an element: one unsigned comparison each.
    const auto outsideOf = [m](int v) { return static_cast<unsigned>(v) + 1U > static_cast<unsigned>(m); };
    bool neighboursOutside = false;
    for (size_t e = 0; e < static_cast<size_t>(m); ++e) {
        int v[3];
        std::memcpy(v, rowWise + 3 * e * sizeof(int), sizeof v);
        neighboursOutside |= outsideOf(v[0]) | outsideOf(v[1]) | outsideOf(v[2]);
        first[e] = v[0];
        second[e] = v[1];
        third[e] = v[2];
    }
    outside |= neighboursOutside;
    if (s > 1) {
        int type = 0;
        ar >> m_inputHeadFrac >> m_inputLuffSeg >> m_inputTolerance >> type;
        m_sailType = static_cast<CBasicSail::SailType_t>(type);
    }
    if (s > 3) {
        const int colours = s > 6 ? ReadCount(ar) : 4;
        // Read before the list grows, so a bogus count ends at the archive's end.
        std::vector<colourRef> read;
        for (int i = 0; i < colours; ++i) {
            colourRef c;
            LoadColour(ar, c);
            read.push_back(c);
        }
        m_materialColours.resize(static_cast<size_t>(colours));
        std::copy(read.begin(), read.end(), m_materialColours.begin());
    }
    CheckLoadedIndices(ar, outside);
    m_builderNodes.clear();
    m_loadedNodeElems = std::move(lists);
    m_loadedNodeElemStart = std::move(listStart);
    m_derivedBuild.MarkPending();
    m_storedElems = std::move(stored);
    m_storedElemMarks = std::move(marks);
    m_storedElemCount = m;
    m_storedElemSchema = s;
    m_elemsBuild.MarkPending();

    if (s > 5) {
        const int materials = ReadCount(ar);
        for (int i = 0; i < materials; ++i) {
            FiberMaterial material;
            material.Serialize(ar);
            m_fibreMaterials.push_back(material);
        }
    } else {
        ConvertLibraryFibreMaterials();
    }
    std::vector<Point3d> legacySections; // x width, y thickness
    std::vector<double> legacyModuli;
    if (s >= 8 && s <= 11) {
        const int count = ReadCount(ar);
        for (int i = 0; i < count; ++i) {
            double w = 0.0, t = 0.0;
            ar >> w >> t;
            legacySections.emplace_back(w, t, 0.0);
        }
    }
    if (s >= 9 && s <= 11) {
        const int count = ReadCount(ar);
        for (int i = 0; i < count; ++i) {
            double e = 0.0;
            ar >> e;
            legacyModuli.push_back(e);
        }
    }
    if (s > 10)
        ar >> m_halyard;
    else
        m_halyard = m_headLuff;
    if (s > 11) {
        const int battens = ReadCount(ar);
        for (int i = 0; i < battens; ++i) {
            MeshBatten b;
            b.Serialize(ar);
            m_battens.push_back(b);
        }
    } else {
        for (size_t i = 0; i < legacyTables.size(); ++i) {
            // Archives of the first batten forms lack some property rows: those
            // battens keep the default section and modulus.
            MeshBatten b;
            b.SetBattenSegments(legacyTables[i]);
            if (i < legacyModuli.size())
                b.SetYoungs(legacyModuli[i]);
            if (i < legacySections.size()) {
                b.SetWidth(legacySections[i].x);
                b.SetOuterWidth(legacySections[i].x);
                b.SetThickness(legacySections[i].y);
                b.SetOuterThickness(legacySections[i].y);
            }
            m_battens.push_back(b);
        }
    }
    if (s > 12)
        m_fixedPoints.Serialize(ar);
    if (s > 13)
        LoadStrings(ar, m_groupNames);
    if (s > 15)
        LoadStrings(ar, m_groupConfigs);
    if (s > 14)
        ar >> m_battenRatio >> m_halyardOffset;
    if (s > 16) {
        ar >> flag;
        m_hasTape = flag != 0;
    }
    const int nodes = GetNumNodes();
    auto isNode = [&](int i) { return i >= 0 && i < nodes; };
    if (!isNode(m_halyard))
        Damaged(ar);
    for (const MeshBatten& b : m_battens) {
        const RectArray<int> segs = b.GetBattenSegments();
        for (int v : segs.data)
            if (!isNode(v))
                Damaged(ar);
    }
    for (const MeshFixedPoint& p : m_fixedPoints.GetPoints())
        if (p.nodeIndex != -1 && !isNode(p.nodeIndex))
            Damaged(ar);
    build_edge_indices();
}

void CM2Mesh::BuildPendingElems() const
{
    m_elemsBuild.Settle([this] {
        StoredReader in(m_storedElems.data(), m_storedElems.data() + m_storedElems.size());
        m_elems.clear();
        m_elems.reserve(static_cast<size_t>(m_storedElemCount));
        // Elements are made a few hundred at a time and then read into: an element read
        // into as soon as it is made would stall on its own just-cleared bytes, which
        // wait on new memory.
        constexpr int kElemRun = 256;
        for (int read = 0; read < m_storedElemCount;) {
            const int run = std::min(kElemRun, m_storedElemCount - read);
            m_elems.resize(static_cast<size_t>(read + run));
            for (int end = read + run; read < end; ++read)
                LoadElem(in, m_elems[static_cast<size_t>(read)], m_storedElemSchema);
        }
        std::vector<BYTE>().swap(m_storedElems);
        std::vector<size_t>().swap(m_storedElemMarks);
    });
}

std::array<int, 3> CM2Mesh::ElemNodes(int elem) const
{
    if (m_elemsBuild.Pending()) {
        const auto lock = m_elemsBuild.Lock();
        if (m_elemsBuild.StillPending()) {
            const size_t mark = m_storedElemMarks[static_cast<size_t>(elem / kElemMarkStep)];
            StoredReader in(m_storedElems.data() + mark, m_storedElems.data() + m_storedElems.size());
            int nodes[3];
            for (int k = elem % kElemMarkStep; k >= 0; --k)
                PassElem(in, m_storedElemSchema, nodes);
            return {nodes[0], nodes[1], nodes[2]};
        }
    }
    const int* n = m_elems[static_cast<size_t>(elem)].nodes;
    return {n[0], n[1], n[2]};
}

void CM2Mesh::CheckLoadedIndices(CArchive& ar, bool listsOutside) const
{
    // Normals, Voronoi nodes and the edge walk index nodes and elements by what was
    // read: anything out of range is a damaged archive, not a mesh. The element,
    // node-list and neighbour indices were checked as they were read.
    const int n = GetNumNodes();
    auto isNode = [&](int i) { return i >= 0 && i < n; };
    for (int c : {m_tack, m_clew, m_headLeech, m_headLuff})
        if (!isNode(c))
            Damaged(ar);
    if (m_cunningham != -1 && !isNode(m_cunningham))
        Damaged(ar);
    if (listsOutside)
        Damaged(ar);
}

void CM2Mesh::ConvertLibraryFibreMaterials()
{
    // The first forms kept library ids in the pieces; the mesh now carries its own
    // materials and the pieces index them.
    LibraryTemplate<FiberMaterial>& library = GetGlobalSettings()->GetFiberMaterialLib();
    // The elements are made here, during the load; only their pieces' materials change,
    // which the derived data does not read, so that still waits for its first use.
    std::as_const(*this).Elems();
    bool missing = false;
    for (MeshElem& e : m_elems) {
        for (fibSegment& f : e.fibreStrings) {
            f.material = AddFiberMaterial(library.Find(f.material));
            missing = missing || f.material == -1;
        }
    }
    if (missing)
        MessageBoxA(nullptr, "Fiber materials missing from library used to create mesh file.", "Error", MB_OK);
}
