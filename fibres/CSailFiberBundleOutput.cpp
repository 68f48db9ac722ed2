// Fibre bundles: every string's machine path, lengths and weights of the fibres, and
// the outputs of the paths (mesh polylines, mold projection, the developed panels);
// the transforms of the outlines as a whole.
#include "fibres/CSailFiberBundle.h"
#include "geometry/ModelRounding.h"

#include "exchange/panelWriter.h"
#include "fibres/FiberKeyPoints.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "fibres/library/CFiberMachine.h"
#include "geometry/curves/MeshWriter.h"
#include "molds/CSailMold.h"
#include "render/LineList3D.h"
#include "render/Model3D.h"
#include "settings/FiberMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

namespace {
// Offset copies closer than this to their distance are taken, model units (0.1 mm).
constexpr int kParallelTolerance = 10;
// Upper limit on the correction steps copyParallel takes for one point. A point still out of
// tolerance after that many steps is kept where the last step put it.
constexpr int kParallelRounds = 15;

bool WithinTolerance(double d, int m) { return std::fabs(std::floor(d + 0.5) - m) <= kParallelTolerance; }

int TruncatedInt(double v)
{
    // NaN is the one value that differs from itself. Converting it, or a double beyond the int
    // range, to int is undefined, so NaN becomes 0 here and the clamp below catches the rest.
    if (!(v == v))
        return 0;
    return static_cast<int>(std::clamp(std::trunc(v), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}
} // namespace

// Signed sideways position of each string relative to the bundle path, as a running sum of the
// spacings shifted by the machine's origin. With three strings and spacings 10 and 20, the middle
// origin gives -15, -5, 15, the last-string origin gives -30, -20, 0, and another origin gives 0,
// 10, 30.
std::vector<int> CSailFiberBundle::string_offsets(const CFiberHeadConfig& config, const CFiberMachine* m)
{
    const int N = config.GetNumStrings();
    const int* s = config.GetSpacings();
    int sum = 0;
    for (int j = 0; j + 1 < N; ++j)
        sum += s[j];
    const int origin = m ? static_cast<int>(m->GetOriginPosition()) : CFiberMachine::ORIGIN_MIDDLE;
    int o = 0;
    if (origin == CFiberMachine::ORIGIN_MIDDLE)
        o = -(sum / 2);
    else if (origin == CFiberMachine::ORIGIN_LAST)
        o = -sum;
    std::vector<int> offsets;
    for (int j = 0; j < N; ++j) {
        offsets.push_back(o);
        // N strings have N - 1 gaps, so the guard keeps the read inside the same spacings that
        // were summed above.
        if (j + 1 < N)
            o += s[j];
    }
    return offsets;
}

// Both ends are inclusive indices into paths, where 0 and numPaths + 1 are the outer paths. A
// neighbour at link[0] drops the first path, and a leechSpecial bundle drops the last one, which
// rebuild_special lays along the mold's own leech.
void CSailFiberBundle::mesh_path_range(int& first, int& last) const
{
    first = link[0] ? 1 : 0;
    last = leechSpecial ? numPaths : numPaths + 1;
}

// A count from index 0, not a last index. With a neighbour at link[1], rebuild copies that
// neighbour's outline into the last path, so leaving it out keeps the shared line from being
// handed out by both bundles.
int CSailFiberBundle::handed_out_paths() const { return numPaths + ((leechSpecial || link[1]) ? 1 : 2); }

// Copies path P sideways by the signed distance b and returns a new[] array of n points that the
// caller must free. F holds the on-sail flags of the source, and G receives those of the copy.
// Points are offset in the xz plane and then projected on the mold, which changes their distance
// from the source, so the offset is corrected until the 3D distance is close to |b|. No points or
// a null P gives null, with G untouched.
Point3d* CSailFiberBundle::copyParallel(Point3d* P, int n, bool* F, int b, bool* G)
{
    if (n <= 0 || !P)
        return nullptr;
    auto* Q = new Point3d[static_cast<size_t>(n)];
    // Without a mold, points count as on the sail where they stand, and clipping reports that no
    // edge was met.
    auto project = [this](Point3d& p) { return mold ? mold->ComputeOffset(p) : true; };
    auto clip = [this](Point3d& q, Point3d& r) { return mold ? mold->EdgeIntersectPlane(q, r) : false; };
    const int m = std::abs(b);
    if (n == 1) {
        // A single point gives no direction to offset along.
        Q[0] = P[0];
        G[0] = project(Q[0]);
        return Q;
    }

    for (int i = 0; i + 1 < n; ++i) {
        if (m != 0) {
            Q[i] = P[i].translate_orthogonalXZ(P[i + 1], b);
            bool on = project(Q[i]);
            double d = (Q[i] - P[i]).norm();
            double e1 = d - m;
            // The corrections follow the secant method, which needs two samples. The second is
            // made up, 10 further in both offset and error, so the first step assumes a slope of
            // 1. With b = 100 and a measured distance of 130, e1 is 30, e0 is 40 and the next
            // offset tried is 70.
            double e0 = e1 + 10.0;
            int b1 = b;
            int b0 = b + 10;
            int k = 0;
            bool refine = false;
            if (F[i] && F[i + 1]) {
                if (on)
                    refine = true;
                else if (i > 0) {
                    // The source is on the sail but its copy is not, so the copy carries on from
                    // its previous point by the source's own step. If that is off the sail too, it
                    // is clipped against the edge.
                    Q[i] = Q[i - 1] + (P[i + 1] - P[i]);
                    if (!project(Q[i]))
                        clip(Q[i], Q[i - 1]);
                }
            } else if (on) {
                refine = true;
            } else if (F[i]) {
                // The source leaves the sail here.
                Q[i] = i > 2 ? Q[i - 1] + (P[i] - P[i - 1]) : P[i].translate_orthogonalXZ(P[i + 1], b);
                // Projection changes the point it is given, so it is tried on a copy, and Q[i]
                // keeps its unprojected position for the clip if the projection fails.
                Point3d copy = Q[i];
                if (project(copy))
                    Q[i] = copy;
                else if (i > 0)
                    clip(Q[i], Q[i - 1]);
            } else if (i > 2) {
                // Source and copy are both off the sail. The continued point is accepted only if
                // the clip meets the edge, otherwise the plain offset stands.
                Point3d t = Q[i - 1] + (P[i] - P[i - 1]);
                if (clip(t, Q[i - 1]))
                    Q[i] = t;
            }
            if (refine && !WithinTolerance(d, m)) {
                // Stops after the round limit, when the point is off the mold, or when two
                // successive errors are equal, because the slope in the next line would then be
                // zero and be divided by.
                while (k < kParallelRounds && on && e0 != e1) {
                    const int next = b1 - TruncatedInt(e1 / ((e0 - e1) / (b0 - b1)));
                    b0 = b1;
                    b1 = next;
                    Q[i] = P[i].translate_orthogonalXZ(P[i + 1], b1);
                    on = project(Q[i]);
                    // The corrected offset fell off the mold, so the point is continued from its
                    // neighbour instead, and the distance and error below are measured from that
                    // point.
                    if (!on && i > 0) {
                        Q[i] = Q[i - 1] + (P[i + 1] - P[i]);
                        on = project(Q[i]);
                    }
                    d = (Q[i] - P[i]).norm();
                    ++k;
                    e0 = e1;
                    e1 = d - m;
                    if (WithinTolerance(d, m))
                        break;
                }
                // The loop ended off the mold with rounds to spare, so the last resort is the
                // neighbour's continuation clipped at the edge.
                if (i > 2 && !on && k < kParallelRounds) {
                    Q[i] = Q[i - 1] + (P[i + 1] - P[i]);
                    clip(Q[i], Q[i - 1]);
                }
            }
        } else {
            Q[i] = P[i];
        }
        // This projection sets the flag that callers see, and it covers the zero offset too, where
        // the source point was copied unprojected.
        G[i] = project(Q[i]);
        // The copy has just come onto the sail. The point before it is marked as on the sail if
        // the edge crossing is found, so the visible run starts at the edge and not one sample
        // inside it.
        if (i > 1 && G[i] && !G[i - 1])
            G[i - 1] = clip(Q[i], Q[i - 1]);
    }

    // The last point has no successor, so its direction is taken back to the point before it. Seen
    // in reverse the sides swap, hence -b.
    Q[n - 1] = P[n - 1].translate_orthogonalXZ(P[n - 2], -b);
    G[n - 1] = project(Q[n - 1]);
    if (!G[n - 1] && G[n - 2]) {
        Point3d v = P[n - 1] - P[n - 2];
        // The source's last step is rescaled to the length of the copy's last step. The length
        // test avoids dividing by zero when the last two source points coincide.
        const double len = v.norm();
        if (len > 0.0)
            v = v * ((Q[n - 1] - Q[n - 2]).norm() / len);
        Point3d t = Q[n - 2] + v;
        clip(Q[n - 2], t);
        Q[n - 2] = t;
    }
    return Q;
}

void CSailFiberBundle::clearAllPaths() { allPaths.clear(); }

// Null means an index out of range or a string without points. The pointer goes into allPaths and
// is valid until the string paths are rebuilt or cleared.
const Point3d* CSailFiberBundle::GetStringPath(int i, int j) const
{
    if (i < 0 || j < 0 || static_cast<size_t>(i) >= allPaths.size())
        return nullptr;
    const StringPaths& row = allPaths[static_cast<size_t>(i)];
    if (static_cast<size_t>(j) >= row.points.size() || row.points[static_cast<size_t>(j)].empty())
        return nullptr;
    return row.points[static_cast<size_t>(j)].data();
}

const bool* CSailFiberBundle::GetStringPathFlags(int i, int j) const
{
    // The null test doubles as the bounds check for the indexing into flags.
    return GetStringPath(i, j) ? allPaths[static_cast<size_t>(i)].flags[static_cast<size_t>(j)].get() : nullptr;
}

namespace {
// Fills one row of string paths from its bundle path.
template <class Copy>
void FillRow(std::vector<std::vector<Point3d>>& points, std::vector<std::unique_ptr<bool[]>>& flags,
             const std::vector<int>& offsets, int n, Copy&& copy)
{
    // Old contents are dropped first, so with n <= 0 the row still has one entry per string, each
    // with no points and null flags.
    points.assign(offsets.size(), {});
    flags.clear();
    flags.resize(offsets.size());
    if (n <= 0)
        return;
    for (size_t j = 0; j < offsets.size(); ++j) {
        flags[j].reset(new bool[static_cast<size_t>(n)]());
        // Takes ownership of the new[] array from copyParallel, which is freed once its points are
        // copied into the row.
        std::unique_ptr<Point3d[]> q(copy(offsets[j], flags[j].get()));
        points[j].assign(q.get(), q.get() + n);
    }
}
} // namespace

void CSailFiberBundle::buildEveryPath(CFiberHeadConfig* config, CFiberMachine* m)
{
    if (!config)
        return;
    const int N = config->GetNumStrings();
    // The string paths are reused while the string count is unchanged and rebuild() has not set
    // allPathsDirty since they were built.
    if (numStrings == N && !allPathsDirty && !allPaths.empty())
        return;
    clearAllPaths();
    const std::vector<int> offsets = string_offsets(*config, m);
    allPaths.resize(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        std::vector<Point3d>& path = paths[i];
        const int n = static_cast<int>(path.size());
        FillRow(allPaths[i].points, allPaths[i].flags, offsets, n, [&](int offset, bool* out) {
            return copyParallel(path.data(), n, pathFlags[i].get(), offset, out);
        });
    }
    numStrings = N;
    allPathsDirty = false;
}

// Builds the strings of a single row. allPathsDirty stays set on purpose: clearing it after one
// row would make the calls for the other rows return early, and buildEveryPath would take a
// partial set for a complete one.
void CSailFiberBundle::buildAllPaths(Point3d* path, int n, bool* flags, int row, CFiberHeadConfig* config,
                                     CFiberMachine* m)
{
    if (!config || !m)
        return;
    if (config->GetNumStrings() != numStrings) {
        clearAllPaths();
        allPathsDirty = true;
    }
    if (!allPathsDirty || row < 0)
        return;
    if (allPaths.size() < paths.size())
        allPaths.resize(paths.size());
    if (static_cast<size_t>(row) >= allPaths.size())
        return;
    StringPaths& r = allPaths[static_cast<size_t>(row)];
    FillRow(r.points, r.flags, string_offsets(*config, m), n,
            [&](int offset, bool* out) { return copyParallel(path, n, flags, offset, out); });
}

// Sums the on-sail segments of the whole bundle, both outer paths included, whatever neighbours it
// is linked to. A segment counts when both its ends are on the sail.
double CSailFiberBundle::GetLength()
{
    if (dirty)
        rebuild();
    double L = 0.0;
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::vector<Point3d>& p = paths[i];
        const bool* f = pathFlags[i].get();
        for (size_t j = 0; j + 1 < p.size(); ++j)
            if (f[j] && f[j + 1])
                L += (p[j] - p[j + 1]).norm();
    }
    return L;
}

void CSailFiberBundle::GetMaterialIDSet(std::set<int>& ids) const
{
    if (const CFiberHeadConfig* config = GetGlobalSettings()->GetFiberHeadConfigLib().Find(headConfig))
        for (int id : config->GetMaterialTypes())
            ids.insert(id);
}

// The caller owns the four arrays and frees them with delete[]. With no head configuration they
// stay null, n is 0 and the stored weights are zero.
void CSailFiberBundle::GetMaterialLengths(int** ids, double** lengths, double** weights, double** glueWeights,
                                          int& n)
{
    physicalWeight = 0.0;
    physicalWeightGlue = 0.0;
    *ids = nullptr;
    *lengths = *weights = *glueWeights = nullptr;
    n = 0;
    GlobalSettings* settings = GetGlobalSettings();
    const CFiberHeadConfig* config = settings->GetFiberHeadConfigLib().Find(headConfig);
    if (!config)
        return;
    const double L = GetLength();
    const double Lm = L / 100000.0;
    const std::vector<int> types = config->GetMaterialTypes();
    n = static_cast<int>(types.size());
    *ids = new int[types.size() + 1];
    *lengths = new double[types.size() + 1]();
    *weights = new double[types.size() + 1]();
    *glueWeights = new double[types.size() + 1]();
    std::copy(types.begin(), types.end(), *ids);
    for (int f : config->GetMaterials()) {
        // Each string adds the full path length to its material, so materials {3, 3, 7} with L =
        // 1000 give 2000 for 3 and 1000 for 7. A material not among the types lands at index
        // types.size(), which is the extra entry allocated above and lies outside the returned n.
        const size_t i = static_cast<size_t>(std::find(types.begin(), types.end(), f) - types.begin());
        (*lengths)[i] += L;
        if (const FiberMaterial* material = settings->GetFiberMaterialLib().Find(f)) {
            const double kg = material->GetDenier() / 9000000.0 * Lm;
            (*weights)[i] += kg;
            physicalWeight += kg;
            (*glueWeights)[i] += kg * material->GetGlueFraction();
            physicalWeightGlue += kg * material->GetGlueFraction();
        }
    }
}

namespace {
// The polyline's segments, or only those between two on-sail points; the line list
// holds whole model units.
void InsertPath(LineList3D& lines, const Point3d* pts, const bool* flags, int n, bool whole)
{
    // Collects consecutive points and emits them when an off-sail point breaks the run, so no
    // segment bridges a gap. A lone point makes no segment and is dropped.
    std::vector<Point3i> run;
    auto flush = [&] {
        if (run.size() > 1)
            lines.InsertStrip(run.data(), static_cast<int>(run.size()));
        run.clear();
    };
    for (int k = 0; k < n; ++k) {
        if (whole || (flags && flags[k]))
            run.emplace_back(pts[k]);
        else
            flush();
    }
    // Emits the run of a path that ends while still on the sail.
    flush();
}

// Joins the on-sail points into one polyline, so unlike InsertPath it draws straight across a gap
// between two runs. Null flags write nothing.
void WriteOnSail(MeshWriter& writer, const Point3d* pts, const bool* flags, int n)
{
    std::vector<Point3d> on;
    for (int k = 0; k < n; ++k)
        if (flags && flags[k])
            on.push_back(pts[k]);
    if (!on.empty())
        writer.WritePolyLine(on.data(), static_cast<int>(on.size()));
}
} // namespace

void CSailFiberBundle::GetPathLineSegments3D(LineList3D& lines, bool wholePaths)
{
    if (dirty)
        rebuild();
    const int count = std::min(handed_out_paths(), static_cast<int>(paths.size()));
    for (int i = 0; i < count; ++i)
        InsertPath(lines, GetPath(i), GetPathFlags(i), GetPathCount(i), wholePaths);
}

// Calls use for each path of each string made of the given material. A string path without points
// is passed as null with a count of 0, so callbacks must test the count before reading.
void CSailFiberBundle::ForEachStringPathOf(int materialId,
                                            const std::function<void(const Point3d*, const bool*, int)>& use)
{
    GlobalSettings* settings = GetGlobalSettings();
    CFiberHeadConfig* config = settings->GetFiberHeadConfigLib().Find(headConfig);
    if (!config)
        return;
    // Must come before buildEveryPath, since rebuild() replaces the paths that the strings are
    // copied from and marks the copies stale.
    if (dirty)
        rebuild();
    buildEveryPath(config, settings->GetFiberMachineLib().Find(machine));
    const std::vector<int>& materials = config->GetMaterials();
    const int count = std::min(handed_out_paths(), static_cast<int>(paths.size()));
    for (int j = 0; j < numStrings && static_cast<size_t>(j) < materials.size(); ++j) {
        if (materials[static_cast<size_t>(j)] != materialId)
            continue;
        for (int i = 0; i < count; ++i)
            use(GetStringPath(i, j), GetStringPathFlags(i, j), GetStringPath(i, j) ? GetPathCount(i) : 0);
    }
}

void CSailFiberBundle::GetPathLineSegments3DAll(LineList3D& lines, int materialId, bool wholePaths)
{
    ForEachStringPathOf(materialId, [&](const Point3d* path, const bool* flags, int n) {
        InsertPath(lines, path, flags, n, wholePaths);
    });
}

void CSailFiberBundle::GetPathLineSegmentsGeom3DAll(Model3D& model, int materialId, bool wholePaths, double size)
{
    ForEachStringPathOf(materialId, [&](const Point3d* path, const bool* flags, int n) {
        if (path && n > 1)
            model.PushFiberPath(path, n, size, wholePaths ? nullptr : flags);
    });
}

void CSailFiberBundle::DrawMesh(MeshWriter& writer, int group, int machineId)
{
    if (dirty)
        rebuild();
    // Both values are stored in the bundle and outlive this call: DrawFibersToPanels passes on
    // groupIndex, and ForEachStringPathOf looks up the machine.
    groupIndex = group;
    machine = machineId;
    GlobalSettings* settings = GetGlobalSettings();
    CFiberHeadConfig* config = settings->GetFiberHeadConfigLib().Find(headConfig);
    CFiberMachine* m = settings->GetFiberMachineLib().Find(machine);
    if (allPaths.empty())
        allPaths.resize(paths.size());
    int first = 0, last = 0;
    mesh_path_range(first, last);
    for (int i = first; i <= last; ++i) {
        const int n = GetPathCount(i);
        if (n <= 0)
            continue;
        std::vector<Point3d>& path = paths[static_cast<size_t>(i)];
        bool* flags = pathFlags[static_cast<size_t>(i)].get();
        // Single strings are drawn only with showAll, a known head and machine, and the bundle not
        // selected. Otherwise the bundle path stands for them.
        if (showAll && config && m && !selected)
            DrawGroupMesh(writer, path.data(), n, flags, i, config, m);
        else
            WriteOnSail(writer, path.data(), flags, n);
    }
}

void CSailFiberBundle::DrawGroupMesh(MeshWriter& writer, Point3d* path, int n, bool* flags, int row,
                                     CFiberHeadConfig* config, CFiberMachine* m)
{
    buildAllPaths(path, n, flags, row, config, m);
    // Has to follow buildAllPaths, which compares the old count with the new one to detect a
    // changed head. Without the update, the call for the next row would clear the rows again.
    numStrings = config->GetNumStrings();
    for (int j = 0; j < numStrings; ++j)
        if (const Point3d* pts = GetStringPath(row, j))
            WriteOnSail(writer, pts, GetStringPathFlags(row, j), n);
}

void CSailFiberBundle::WriteMoldProjection(int group, panelWriter* writer)
{
    if (!writer)
        return;
    if (dirty)
        rebuild();
    int first = 0, last = 0;
    mesh_path_range(first, last);
    char layer[] = "p";
    for (int i = first; i <= last; ++i)
        if (GetPathCount(i) > 0)
            writer->WritePolyLineFiber3d(layer, 0, false, paths[static_cast<size_t>(i)].data(), GetPathCount(i), group);
}

void CSailFiberBundle::DrawFibersToPanels()
{
    if (dirty)
        rebuild();
    if (!show || !mold || paths.empty())
        return;
    const int count = std::min(handed_out_paths(), static_cast<int>(paths.size()));
    std::vector<Point3d*> pts(static_cast<size_t>(count));
    std::vector<int> counts(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // These are raw pointers into paths, so the paths must not be resized or rebuilt before
        // the mold call returns.
        pts[static_cast<size_t>(i)] = paths[static_cast<size_t>(i)].data();
        counts[static_cast<size_t>(i)] = GetPathCount(i);
    }
    mold->DrawFiberGroupToPanels(pts.data(), count, counts.data(), groupIndex, headConfig);
}

// Puts the inner control points at thirds of the chord, which makes the curve straight and evenly
// paced: t = 0.25 lies exactly a quarter of the way along.
void CSailFiberBundle::StraightenOutline()
{
    for (BezierCurveD& c : edgeCurve) {
        const Point3d p0 = c.GetControlPoint(0);
        const Point3d d = c.GetControlPoint(3) - p0;
        c.SetControlPoint(1, p0 + d / 3.0);
        c.SetControlPoint(2, p0 + d * (2.0 / 3.0));
    }
    MarkChanged();
    // The stored quarter points derive from the curves, so they are recomputed after the control
    // points change.
    ResetEdgePoints();
}

void CSailFiberBundle::FlipX()
{
    for (BezierCurveD& c : edgeCurve)
        for (int k = 0; k < 4; ++k) {
            Point3d p = c.GetControlPoint(k);
            p.x = -p.x;
            c.SetControlPoint(k, p);
        }
    MarkChanged();
    ResetEdgePoints();
}

void CSailFiberBundle::ScaleImportedFibers(FiberKeyPoints& from, FiberKeyPoints& to)
{
    const fiber_endpoint_t kind = srcLocation[0];
    // The joint transform of both outlines needs the source and destination of both to be the same
    // kind, reef or batten. A mixed bundle has each outline transformed by itself.
    const bool detail = (kind == reef_end || kind == batten_end) && srcLocation[1] == kind &&
                        dstLocation[0] == kind && dstLocation[1] == kind;
    if (detail) {
        from.TransformDetailCurves(edgeCurve[0], edgeCurve[1], to, kind);
    } else {
        from.TransformCurve(edgeCurve[0], to);
        from.TransformCurve(edgeCurve[1], to);
    }
    for (Chain& chain : edgePoints)
        from.TransformCurve(chain, to);
    MarkChanged();
    ResetEdgePoints();
}

// Keeps at least three inner paths: 4 paths with a factor of 0.5 would give 2 and become 3.
void CSailFiberBundle::ApplyPathMultiplier(double factor)
{
    SetNumPaths(std::max(3, modelunits::roundHalfUp(numPaths * factor)));
}
