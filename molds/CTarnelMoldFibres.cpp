// The packaged mold's fibre groups: their centre paths put onto the surface and the
// paths of every string of a head configuration laid parallel beside them.
#include "molds/CTarnelMold.h"

#include "fibres/library/CFiberHeadConfig.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <cmath>
#include <numeric>

namespace {

// Lists the mold's fibre groups and works out the string paths of one selected group.
// GetAllFiberPaths selects a group: initialiseFiberData copies its centre paths and drops them
// onto the surface with GetOffset, then buildEveryPath has copyParallel lay one path for each
// string beside them. The results stay in m_fibre, which the path and validity getters read
// afterwards. The pointers handed out lead into m_fibre's own vectors, so callers must not free
// them, and the next selection clears what they point at.
CFiberHeadConfig* FindConfig(int id) { return GetGlobalSettings()->GetFiberHeadConfigLib().Find(id); }

// The validity getters return references, so an index out of range needs an empty list that
// outlives the call.
const std::vector<char> kNoFlags;

} // namespace

std::vector<std::vector<CTarnelMold::Polyline>> CTarnelMold::GetFiberPaths() const
{
    // With the switch off the caller gets an empty list, though the paths themselves stay stored.
    return m_includeFibrePaths ? m_fibrePaths : std::vector<std::vector<Polyline>>();
}

std::vector<int> CTarnelMold::GetFiberMats() const
{
    std::vector<int> ids;
    // Ids follow the iteration order of m_fibreGroups, as both name lists do, so equal positions
    // in the three lists belong to the same group.
    if (m_includeFibrePaths)
        for (const auto& [key, group] : m_fibreGroups)
            ids.push_back(group.configId);
    return ids;
}

std::vector<CString> CTarnelMold::GetFiberGroupNames() const
{
    std::vector<CString> names;
    if (m_includeFibrePaths)
        for (const auto& [key, group] : m_fibreGroups)
            names.push_back(group.name);
    return names;
}

std::vector<CString> CTarnelMold::GetFiberGroupConfigNames() const
{
    std::vector<CString> names;
    if (!m_includeFibrePaths)
        return names;
    for (const auto& [key, group] : m_fibreGroups) {
        // A configuration missing from the library has no name.
        const CFiberHeadConfig* config = FindConfig(group.configId);
        // A missing configuration still adds an entry; skipping it would shift the later names
        // against the ids of GetFiberMats.
        names.push_back(config ? config->GetName() : CString());
    }
    return names;
}

// The result is indexed by path, then string, then point; counts holds the points of each path,
// and the strings of a path share its count. The group is selected even when the configuration is
// missing, so GetPathData works after a null result, but strings and counts are then not written.
Point3d*** CTarnelMold::GetAllFiberPaths(int** counts, int& strings, int configId, int group)
{
    CFiberHeadConfig* config = FindConfig(configId);
    initialiseFiberData(group);
    if (!config)
        return nullptr;
    strings = config->GetNumStrings();
    buildEveryPath(config, CFiberMachine::ORIGIN_MIDDLE);
    if (counts)
        *counts = m_fibre.counts.data();
    return m_fibre.table.data();
}

Point3d** CTarnelMold::GetPathData(int** counts)
{
    // A group of no paths, or none selected, gives no arrays.
    if (counts)
        *counts = m_fibre.counts.empty() ? nullptr : m_fibre.counts.data();
    return m_fibre.centreTable.empty() ? nullptr : m_fibre.centreTable.data();
}

const std::vector<char>& CTarnelMold::GetPathValidity(int path) const
{
    if (path < 0 || static_cast<size_t>(path) >= m_fibre.centreValid.size())
        return kNoFlags;
    return m_fibre.centreValid[static_cast<size_t>(path)];
}

const std::vector<char>& CTarnelMold::GetStringValidity(int path, int string) const
{
    if (path < 0 || static_cast<size_t>(path) >= m_fibre.stringValid.size())
        return kNoFlags;
    const auto& strings = m_fibre.stringValid[static_cast<size_t>(path)];
    if (string < 0 || static_cast<size_t>(string) >= strings.size())
        return kNoFlags;
    return strings[static_cast<size_t>(string)];
}

void CTarnelMold::clearFiberData(int group)
{
    m_fibre.Clear();
    m_fibre.group = group;
}

void CTarnelMold::initialiseFiberData(int group)
{
    clearFiberData(group);
    // An unknown group leaves the working set empty, with only its number recorded by
    // clearFiberData.
    if (group < 0 || static_cast<size_t>(group) >= m_fibrePaths.size())
        return;
    for (const Polyline& path : m_fibrePaths[static_cast<size_t>(group)]) {
        // GetOffset rewrites a point's depth, so it works on a copy and m_fibrePaths keeps the
        // paths as given.
        Polyline centre(path);
        std::vector<char> valid(centre.size());
        for (size_t i = 0; i < centre.size(); ++i)
            valid[i] = GetOffset(centre[i]) ? 1 : 0;
        m_fibre.counts.push_back(static_cast<int>(centre.size()));
        m_fibre.centre.push_back(std::move(centre));
        m_fibre.centreValid.push_back(std::move(valid));
    }
    // Pointers are taken in a second pass, once the list of paths has stopped growing.
    for (Polyline& centre : m_fibre.centre)
        m_fibre.centreTable.push_back(centre.data());
}

void CTarnelMold::buildEveryPath(CFiberHeadConfig* config, CFiberMachine::origin_t origin)
{
    // Only the string results are cleared; the centre paths, their flags and counts are the input
    // for what follows.
    m_fibre.strings.clear();
    m_fibre.stringValid.clear();
    m_fibre.stringTables.clear();
    m_fibre.table.clear();
    if (!config)
        return;
    const int strings = std::max(config->GetNumStrings(), 0);
    std::vector<double> spacing;
    // Strings have one gap fewer than their number. Spacings of 300 and 500 become 0.003 and
    // 0.005, total 0.008; from the middle the offsets are then -0.004, -0.001 and 0.004.
    if (const int* s = config->GetSpacings())
        for (int k = 0; k + 1 < strings; ++k)
            spacing.push_back(s[k] / 100000.0);
    const double total = std::accumulate(spacing.begin(), spacing.end(), 0.0);
    // Origins other than the middle and the last string start at the first string.
    const double start = origin == CFiberMachine::ORIGIN_MIDDLE ? -0.5 * total
                         : origin == CFiberMachine::ORIGIN_LAST ? -total
                                                                : 0.0;
    for (size_t i = 0; i < m_fibre.centre.size(); ++i) {
        std::vector<Polyline> paths;
        std::vector<std::vector<char>> flags;
        double offset = start;
        for (int j = 0; j < strings; ++j) {
            if (j > 0)
                offset += spacing[static_cast<size_t>(j) - 1];
            std::vector<char> valid;
            // Each string is laid from the centre path and not from its neighbour, so errors do
            // not add up across the head.
            paths.push_back(copyParallel(m_fibre.centre[i], m_fibre.centreValid[i], offset, valid));
            flags.push_back(std::move(valid));
        }
        m_fibre.strings.push_back(std::move(paths));
        m_fibre.stringValid.push_back(std::move(flags));
    }
    // The outer table points into stringTables, which in turn point into the string paths, so the
    // three levels are filled from the inside out.
    for (auto& paths : m_fibre.strings) {
        std::vector<Point3d*> table;
        for (Polyline& path : paths)
            table.push_back(path.data());
        m_fibre.stringTables.push_back(std::move(table));
    }
    for (auto& table : m_fibre.stringTables)
        m_fibre.table.push_back(table.data());
}

// Moves each point sideways in the x-z plane, square to the direction of the next point, and drops
// it onto the surface. The offset is then corrected until the straight distance to the centre
// point is within 1e-4 of the one asked for, or the tries run out.
CTarnelMold::Polyline CTarnelMold::copyParallel(const Polyline& path, const std::vector<char>& validIn, double offset,
                                                std::vector<char>& validOut)
{
    const size_t n = path.size();
    validOut.assign(n, 0);
    // A path too short to have a direction is copied with its flags.
    if (n < 2) {
        for (size_t i = 0; i < n && i < validIn.size(); ++i)
            validOut[i] = validIn[i];
        return path;
    }
    Polyline out(n);
    for (size_t i = 0; i + 1 < n; ++i) {
        if (offset == 0.0) {
            out[i] = path[i];
            validOut[i] = i < validIn.size() ? validIn[i] : 0;
            continue;
        }
        Point3d q = path[i].translate_orthogonalXZ(path[i + 1], offset);
        bool valid = GetOffset(q);
        double f = (q - path[i]).norm() - std::abs(offset);
        double current = offset;
        // The made-up earlier sample gives the first step a slope of one. With an offset of 0.05
        // and a measured distance of 0.052, f is 0.002 and the next offset 0.048.
        double previous = offset + 1e-4;
        double previousError = f + 1e-4;
        // The surface's depth makes the true distance differ: secant steps on the offset.
        for (int corrections = 0; std::abs(f) > 1e-4 && corrections < 15 && valid && f != previousError;
             ++corrections) {
            // The loop ends when both errors are equal, which keeps this divisor from being zero.
            const double next = current - f * (previous - current) / (previousError - f);
            previous = current;
            previousError = f;
            current = next;
            q = path[i].translate_orthogonalXZ(path[i + 1], current);
            valid = GetOffset(q);
            // A corrected point that leaves the surface is replaced by the previous output point
            // plus the centre path's own step; the first point has no predecessor to do this with.
            if (!valid && i > 0) {
                q = out[i - 1] + (path[i] - path[i - 1]);
                valid = GetOffset(q);
            }
            f = (q - path[i]).norm() - std::abs(offset);
        }
        validOut[i] = GetOffset(q) ? 1 : 0;
        out[i] = q;
    }
    // The last point has no next one, so the direction is taken backwards and the sign of the
    // offset turned, which keeps it on the same side. Its distance is not corrected.
    Point3d last = path[n - 1].translate_orthogonalXZ(path[n - 2], -offset);
    validOut[n - 1] = GetOffset(last) ? 1 : 0;
    out[n - 1] = last;
    return out;
}
