// The fibre bundle's record: its end points, outlines, chains, distribution, spacing
// settings, links, head configuration, spread function and, on request, its paths.
#include "fibres/CSailFiberBundle.h"

#include "fibres/library/CFiberHeadConfig.h"
#include "fibres/library/CFiberMachine.h"
#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/CEditableCurve.h"
#include "platform/Archive.h"
#include "platform/StoredRange.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"
#include "settings/LibraryResolve.h"

#include <memory>

namespace {
// Turns one bundle into a schema-numbered record and back. Storing writes the newest layout in one
// fixed order, while loading takes the fields in that same order and tests the schema before those
// that older records lack, so a change on one side must be matched on the other. The head
// configuration travels inside the record because its string count decides whether a path section
// follows. Loading first drops the paths and chains the bundle held, then fills it, and marks
// paths as built only when they came from the record.
constexpr ULONGLONG kPointBytes = 3 * sizeof(double);
// These sizes are the least an item takes in the record, passed along with stored counts before
// memory is sized from them: 24 bytes a point, 96 a curve, 25 a path point with its flag.
constexpr ULONGLONG kCurveBytes = 4 * kPointBytes;
// A path point: its on-sail flag and the point.
constexpr ULONGLONG kPathPointBytes = 1 + kPointBytes;

void WritePoint(CArchive& ar, const Point3d& p) { ar << p.x << p.y << p.z; }

Point3d ReadPoint(CArchive& ar)
{
    Point3d p;
    ar >> p.x >> p.y >> p.z;
    return p;
}

void WriteCurve(CArchive& ar, const BezierCurveD& c)
{
    for (int k = 0; k < 4; ++k)
        WritePoint(ar, c.GetControlPoint(k));
}

BezierCurveD ReadCurve(CArchive& ar)
{
    BezierCurveD c;
    for (int k = 0; k < 4; ++k)
        c.SetControlPoint(k, ReadPoint(ar));
    return c;
}

// An outline curve: across and up in fractions of the mold's foot and luff, out of the
// sail in model units. Its paths are sampled at the fibre point spacing once scaled to
// the mold, so a control point beyond the farthest stored fraction (or no number) is
// refused rather than walked.
BezierCurveD ReadOutlineCurve(CArchive& ar)
{
    BezierCurveD c = ReadCurve(ar);
    for (int k = 0; k < 4; ++k) {
        const Point3d p = c.GetControlPoint(k);
        platform::CheckStoredMoldFraction(ar, p.x);
        platform::CheckStoredLength(ar, p.y);
        platform::CheckStoredMoldFraction(ar, p.z);
    }
    return c;
}

// The most inner paths a bundle may hold: every one is sampled along the sail whenever
// the bundle is rebuilt, so a count no byte of the record bears out is bounded here,
// far above any head's laying of one bundle.
constexpr int kMaxStoredPaths = 10000;

// Before schema 3 curves were stored with integer coordinates; the caller passes the result
// through curve_convert to get the double form used everywhere else here.
BezierCurve ReadLegacyCurve(CArchive& ar)
{
    Point3i p[4];
    for (Point3i& q : p)
        ar >> q.x >> q.y >> q.z;
    BezierCurve c;
    c.SetControlPoints(p);
    return c;
}

// The writer casts its enums to int, so the value is read back through an int whatever type lies
// under E.
template <class E>
void ReadEnum(CArchive& ar, E& e)
{
    int v = 0;
    ar >> v;
    e = static_cast<E>(v);
}
} // namespace

// The two flags matter only when storing. Loading ignores them and follows the flags found in the
// record, so a caller can't skip a path section by passing false.
void CSailFiberBundle::Serialize(CArchive& ar, bool writePaths, bool writeAllPaths)
{
    ar.SerializeClass(RUNTIME_CLASS(CSailFiberBundle));
    if (ar.IsStoring()) {
        ar << static_cast<int>(srcLocation[0]) << static_cast<int>(srcLocation[1]);
        ar << static_cast<int>(dstLocation[0]) << static_cast<int>(dstLocation[1]);
        ar << leechSpecial << luffSpecial << reef << batten;
        for (const Point3d& p : {srcPoint[0], srcPoint[1], dstPoint[0], dstPoint[1]})
            WritePoint(ar, p);
        WriteCurve(ar, edgeCurve[0]);
        WriteCurve(ar, edgeCurve[1]);
        // The chains are written even when multiSeg is false. That flag isn't stored; loading
        // derives it from the counts written here.
        ar << static_cast<int>(edgePoints.size());
        for (const Chain& chain : edgePoints) {
            ar << static_cast<int>(chain.size());
            for (const BezierCurveD* c : chain)
                WriteCurve(ar, *c);
        }
        WriteCurve(ar, distCurve);
        ar << spread << weight << numPaths << numFibers;
        ar << name << headConfig << groupIndex << spreadLog << weightLog;
        ar << linkIndex[0] << linkIndex[1];

        // The pointer stays null when the id is 0 or the library doesn't hold it. In the second
        // case a 0 byte still goes out, because the reader expects that byte whenever headConfig
        // isn't 0.
        CFiberHeadConfig* config = nullptr;
        if (headConfig != 0) {
            config = GetGlobalSettings()->GetFiberHeadConfigLib().Find(headConfig);
            ar << static_cast<BYTE>(config ? 1 : 0);
            if (config)
                config->Serialize(ar);
        }

        ar << useSpreadFunc;
        ar << static_cast<BYTE>(spreadCurves[0] ? 1 : 0);
        if (spreadCurves[0]) {
            for (const std::unique_ptr<CEditableCurve>& c : spreadCurves) {
                // A curve missing beside the first is stored empty so the record
                // keeps its four curves.
                CEditableCurve empty;
                (c ? *c : empty).Serialize(ar);
            }
        }
        // The table's length precedes its values, so an empty table is stored as a single 0.
        ar << static_cast<int>(spreadTable.size());
        for (double v : spreadTable)
            ar << v;

        // The flag is written as passed, even if no paths follow. With a configuration of 0
        // strings the record holds true and then goes straight on to interpolateWeighting; the
        // reader tests the flag together with numStrings and so stays in step.
        ar << writePaths;
        // Loading reads the paths only for a configuration with strings, so they are
        // written only then.
        if (writePaths && config && config->GetNumStrings() > 0)
            write_paths(ar, *config, writeAllPaths);
        ar << interpolateWeighting << straightOutline;
        ar << groupCol.r << groupCol.g << groupCol.b << groupCol.a;
        return;
    }

    // CArchive gives out the schema once for each object loaded, so it is kept in V for the tests
    // below and handed on to read_paths.
    const UINT V = ar.GetObjectSchema();
    // Whatever the bundle held before is not the record's: its paths and chains go,
    // and only paths read from the record count as built.
    free_paths();
    clearAllPaths();
    // The chains hold raw pointers made with new, so their segments are released before the list
    // is cleared; clearing alone would lose them.
    for (Chain& chain : edgePoints)
        delete_chain(chain);
    edgePoints.clear();
    // Records before schema 10 carry no chains and never reach the line that derives this flag, so
    // it has to start out false.
    multiSeg = false;
    MarkChanged();
    // Set before reading so that a record without per-string paths leaves them to be built later;
    // read_paths clears it once it has them.
    allPathsDirty = true;
    ReadEnum(ar, srcLocation[0]);
    ReadEnum(ar, srcLocation[1]);
    ReadEnum(ar, dstLocation[0]);
    ReadEnum(ar, dstLocation[1]);
    if (V > 4)
        ar >> leechSpecial;
    if (V > 8)
        ar >> luffSpecial >> reef >> batten;
    srcPoint[0] = ReadPoint(ar);
    srcPoint[1] = ReadPoint(ar);
    dstPoint[0] = ReadPoint(ar);
    dstPoint[1] = ReadPoint(ar);
    // The oldest layout has three integer curves in a row, the two outlines and the distribution,
    // with no chain section between them.
    if (V < 3) {
        edgeCurve[0] = curve_convert(ReadLegacyCurve(ar));
        edgeCurve[1] = curve_convert(ReadLegacyCurve(ar));
        distCurve = curve_convert(ReadLegacyCurve(ar));
    } else {
        edgeCurve[0] = ReadOutlineCurve(ar);
        edgeCurve[1] = ReadOutlineCurve(ar);
        if (V > 9) {
            // A chain takes at least the int holding its own segment count, so that is the item
            // size given for the check.
            const int N = platform::ReadStoredCount(ar, sizeof(int));
            size_t lastCount = 0;
            for (int c = 0; c < N; ++c) {
                const int M = platform::ReadStoredCount(ar, kCurveBytes);
                edgePoints.emplace_back();
                for (int j = 0; j < M; ++j)
                    edgePoints.back().push_back(new BezierCurveD(ReadOutlineCurve(ar)));
                lastCount = static_cast<size_t>(M);
            }
            // Two chains of one segment each are the plain two-outline case and give false. Three
            // chains, or two of which the last has several segments, give true.
            multiSeg = N > 2 || lastCount > 1;
        }
        distCurve = ReadCurve(ar);
    }
    ar >> spread;
    if (V > 3)
        ar >> weight;
    // Read into a local so that numPaths changes only after the range check has returned;
    // read_paths later sizes its vectors from it.
    int paths_ = 0;
    ar >> paths_ >> numFibers;
    platform::CheckStoredRange(ar, paths_, 0, kMaxStoredPaths);
    numPaths = paths_;
    if (V > 1)
        ar >> name >> headConfig >> groupIndex >> spreadLog >> weightLog;
    if (V > 6)
        ar >> linkIndex[0] >> linkIndex[1];
    // Zero unless read_head_config finds a configuration in the record, and a zero here makes the
    // path section below be passed over.
    numStrings = 0;
    if (V > 5 && headConfig != 0)
        read_head_config(ar);
    if (V > 7) {
        ar >> useSpreadFunc;
        BYTE curves = 0;
        ar >> curves;
        if (curves) {
            // Schemas 8 and 9 stored one spread curve for the whole bundle. It is copied into the
            // other three places, so the rest of the program finds four either way.
            const int stored = V > 9 ? 4 : 1;
            // The curves are collected here and moved over at the end, so a read that throws
            // midway leaves spreadCurves as they were.
            std::unique_ptr<CEditableCurve> read[4];
            for (int k = 0; k < stored; ++k) {
                read[k] = std::make_unique<CEditableCurve>();
                read[k]->Serialize(ar);
            }
            for (int k = stored; k < 4; ++k)
                read[k] = std::make_unique<CEditableCurve>(*read[0]);
            for (int k = 0; k < 4; ++k)
                spreadCurves[k] = std::move(read[k]);
        } else {
            for (std::unique_ptr<CEditableCurve>& c : spreadCurves)
                c.reset();
        }
        const int C = platform::ReadStoredCount(ar, sizeof(double));
        spreadTable.assign(static_cast<size_t>(C), 0.0);
        for (double& v : spreadTable)
            ar >> v;
    } else {
        useSpreadFunc = false;
        for (std::unique_ptr<CEditableCurve>& c : spreadCurves)
            c.reset();
        spreadTable.clear();
    }
    if (V > 10) {
        // The flag is consumed even when there are no strings, since the fields behind it would
        // otherwise be read one byte early.
        bool stored = false;
        ar >> stored;
        if (stored && numStrings > 0)
            read_paths(ar, V);
    }
    if (V > 13)
        ar >> interpolateWeighting;
    if (V > 14)
        ar >> straightOutline;
    if (V > 15)
        ar >> groupCol.r >> groupCol.g >> groupCol.b >> groupCol.a;
    ResetEdgePoints();
}

// Matches the record's configuration to the library by id and name together, because the same id
// may stand for something else in this library. If the record says id 7 named A, while the library
// has B at 7 and A at 12, headConfig becomes 12. With no such match the record's copy is passed on
// to join the library.
void CSailFiberBundle::read_head_config(CArchive& ar)
{
    BYTE present = 0;
    ar >> present;
    if (!present)
        return;
    auto read = std::make_unique<CFiberHeadConfig>();
    read->Serialize(ar);
    // Taken from the record's copy rather than the library's, since the paths further on were
    // written for that many strings.
    numStrings = read->GetNumStrings();

    LibraryTemplate<CFiberHeadConfig>& lib = GetGlobalSettings()->GetFiberHeadConfigLib();
    if (const CFiberHeadConfig* held = lib.Find(headConfig)) {
        if (held->GetName() == read->GetName())
            return;
        if (const CFiberHeadConfig* named = lib.FindByName(read->GetName())) {
            headConfig = named->GetId();
            return;
        }
    }
    // Copied before the move below, after which read is empty.
    const CString name = read->GetName();
    libraryresolve::JoinForTheRead(ar, lib, std::move(read));
    // The joined configuration may be held under another id, so the id is looked up again by name.
    // If the name isn't found, headConfig keeps the record's id.
    if (const CFiberHeadConfig* named = lib.FindByName(name))
        headConfig = named->GetId();
}

// Writes the bundle's paths, then optionally those of each string. The number of paths isn't
// stored: read_paths expects numPaths + 2 rows, so paths must have exactly that many here.
void CSailFiberBundle::write_paths(CArchive& ar, const CFiberHeadConfig& config, bool writeAllPaths)
{
    // A stale bundle is rebuilt first, so the stored points belong to the outlines written earlier
    // in the same record.
    if (dirty)
        rebuild();
    allocate_paths();
    for (size_t i = 0; i < paths.size(); ++i) {
        ar << static_cast<int>(paths[i].size());
        for (size_t k = 0; k < paths[i].size(); ++k) {
            ar << pathFlags[i][k];
            WritePoint(ar, paths[i][k]);
        }
    }
    ar << writeAllPaths;
    if (!writeAllPaths)
        return;
    // The strings are rebuilt for the machine last given to DrawGL. The cast is there because
    // buildEveryPath takes a non-const configuration.
    if (allPathsDirty) {
        CFiberMachine* m = GetGlobalSettings()->GetFiberMachineLib().Find(machine);
        buildEveryPath(const_cast<CFiberHeadConfig*>(&config), m);
    }
    const size_t strings = static_cast<size_t>(config.GetNumStrings());
    for (size_t i = 0; i < paths.size(); ++i) {
        const size_t count = paths[i].size();
        // Every string must carry the path's points, as the reader takes them.
        bool whole = i < allPaths.size() && allPaths[i].points.size() == strings;
        for (size_t j = 0; whole && j < strings; ++j)
            whole = allPaths[i].points[j].size() == count && allPaths[i].flags[j];
        // A row with a string missing or of another length is stored as a lone 0, which the reader
        // skips. Writing part of it would shift whatever comes after.
        if (!whole || count == 0) {
            ar << 0;
            continue;
        }
        // The points follow string by string, not point by point: 3 strings of 10 points make 30
        // flag and point pairs, in the order read_paths fills them.
        ar << static_cast<int>(count);
        for (size_t j = 0; j < strings; ++j)
            for (size_t k = 0; k < count; ++k) {
                ar << allPaths[i].flags[j][k];
                WritePoint(ar, allPaths[i].points[j][k]);
            }
    }
}

// Reads what write_paths wrote, into local vectors that replace the members once a section is
// complete. It relies on numPaths and numStrings having been read already.
void CSailFiberBundle::read_paths(CArchive& ar, UINT V)
{
    const size_t count = static_cast<size_t>(numPaths) + 2;
    // Each row starts with an int count, so the rows need at least 4 bytes apiece; this is checked
    // before the vectors are sized.
    platform::CheckStoredCount(ar, static_cast<LONGLONG>(count), sizeof(int));
    std::vector<std::vector<Point3d>> readPaths(count);
    std::vector<std::unique_ptr<bool[]>> readFlags(count);
    for (size_t i = 0; i < count; ++i) {
        const int P = platform::ReadStoredCount(ar, kPathPointBytes);
        readPaths[i].resize(static_cast<size_t>(P));
        // One flag more than there are points, so even an empty path has an element to point at;
        // the trailing parentheses set them to false.
        readFlags[i].reset(new bool[static_cast<size_t>(P) + 1]());
        for (int k = 0; k < P; ++k) {
            ar >> readFlags[i][static_cast<size_t>(k)];
            readPaths[i][static_cast<size_t>(k)] = ReadPoint(ar);
        }
    }
    paths = std::move(readPaths);
    pathFlags = std::move(readFlags);
    // The paths now count as built, so DrawGL and write_paths don't rebuild them for this flag.
    dirty = false;

    // Schemas 11 and 12 have no such flag; there the strings' section always follows the paths.
    if (V > 12) {
        bool all = false;
        ar >> all;
        if (!all)
            return;
    }
    const size_t strings = static_cast<size_t>(numStrings);
    std::vector<StringPaths> readAll(count);
    for (size_t i = 0; i < count; ++i) {
        // From schema 12 on, a row has its own count, 0 meaning that nothing was stored for it.
        // Schema 11 has none, so the path's length stands in and an empty path is skipped.
        int present = static_cast<int>(paths[i].size());
        if (V > 11)
            ar >> present;
        const size_t n = paths[i].size();
        StringPaths& row = readAll[i];
        // Sized before the skip below, so a row without stored points still has a place for each
        // string.
        row.points.resize(strings);
        row.flags.resize(strings);
        if (present <= 0)
            continue;
        // One string of this row takes n path points: with n = 10 that is 250 bytes, multiplied by
        // the number of strings.
        platform::CheckStoredCount(ar, static_cast<LONGLONG>(strings), n * kPathPointBytes);
        for (size_t j = 0; j < strings; ++j) {
            row.points[j].resize(n);
            row.flags[j].reset(new bool[n + 1]());
            for (size_t k = 0; k < n; ++k) {
                ar >> row.flags[j][k];
                row.points[j][k] = ReadPoint(ar);
            }
        }
    }
    allPaths = std::move(readAll);
    allPathsDirty = false;
}
