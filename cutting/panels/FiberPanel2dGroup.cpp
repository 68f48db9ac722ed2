// A group of fibre paths laid onto a developed fibre panel: flattened into pieces,
// spread over the strings of the head where the machine lays one string at a time,
// and stored as the panel's paths, joined into one run per string material where the
// machine turns between runs.
#include "cutting/panels/FiberPanel2d.h"

#include "cutting/panels/detail/FibrePieces.h"
#include "cutting/panels/detail/FibreStrings.h"
#include "fibres/library/CFiberHeadConfig.h"
#include "fibres/library/CFiberMachine.h"
#include "geometry/GeomUtil.h"
#include "geometry/NewArray.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <functional>
#include <utility>

namespace {

// The cast only satisfies SumLength's non-const pointer parameter.
double GroupLineLength(const std::vector<Point2d>& line)
{
    return GeomUtil::SumLength(const_cast<Point2d*>(line.data()), static_cast<int>(line.size()));
}

std::unique_ptr<FiberPanel2d::path_t> MakePiece(std::vector<Point2d> points, bool continued)
{
    auto piece = std::make_unique<FiberPanel2d::path_t>();
    piece->points = std::move(points);
    piece->continued = continued;
    return piece;
}

// The pointers are borrowed from the list and hold only as long as it keeps its pieces.
std::vector<FiberPanel2d::path_t*> View(FiberPanel2d::PieceList& list)
{
    std::vector<FiberPanel2d::path_t*> view;
    for (auto& piece : list)
        view.push_back(piece.get());
    return view;
}

// How far the knockback outline reaches past the ends of the cut-out line.
constexpr double kKnockbackReach = 20000.0;

} // namespace

// Sends each piece one of two ways. Without turns it goes straight to store, once per string if
// strings are laid singly, and the result is empty. With turns the copies are gathered in lists,
// one per string material or a single one, for LayRuns to join.
std::vector<fibrepieces::PieceList> fibrepieces::Spread(PieceList& pieces, CFiberMachine* machine,
                                                       CFiberHeadConfig* config,
                                                       const std::function<void(const std::vector<Point2d>&)>& store,
                                                       const std::function<void(const Piece&)>& visited)
{
    // Config may be null here. The values below read it only when single is true.
    const bool single =
        machine != nullptr && config != nullptr && machine->GetMaxStrings() == 1 && config->GetNumStrings() > 1;
    const bool turns = machine != nullptr && machine->GetUseTurn();
    const std::vector<int> types = single ? config->GetMaterialTypes() : std::vector<int>();
    const int origin = single ? static_cast<int>(machine->GetOriginPosition()) : 0;
    const std::vector<int> offsets =
        single ? fibrestrings::Offsets(origin, config->GetSpacings(), config->GetNumStrings()) : std::vector<int>();
    // At least one list is made even when the head names no material types, since lists[0] is used
    // for machines that turn.
    std::vector<PieceList> lists(single ? std::max<size_t>(types.size(), 1) : 1);
    for (size_t p = 0; p < pieces.size(); ++p) {
        Piece& piece = *pieces[p];
        const Piece* next = p + 1 < pieces.size() ? pieces[p + 1].get() : nullptr;
        const bool nextContinues = next != nullptr && next->continued;
        visited(piece);
        if (!single) {
            if (turns)
                lists[0].push_back(MakePiece(piece.points, piece.continued));
            else
                store(piece.points);
            continue;
        }
        for (size_t i = 0; i < offsets.size(); ++i) {
            const int d = offsets[i];
            // A string at offset 0 takes the piece as it is; the others get a parallel copy.
            auto shifted = [d](const std::vector<Point2d>& points) {
                return d == 0 ? points : FiberPanel2d::copyParallel(points, d);
            };
            if (!turns) {
                store(shifted(piece.points));
                continue;
            }
            // For pieces A and B, with B continuing A, and two strings of one material, the list
            // reads A1, B1, A2, B2. Each string thus finishes its run before the next one starts.
            PieceList& list =
                lists[fibrestrings::MaterialPosition(types, config->GetMaterials(), static_cast<int>(i))];
            // Only a head laid from its first string keeps the piece's own order of runs.
            list.push_back(MakePiece(shifted(piece.points), origin == 0 && piece.continued));
            // The piece that continues this one travels with it, string by string.
            if (nextContinues)
                list.push_back(MakePiece(shifted(next->points), next->continued));
        }
        // The next piece has already been added beside this one, so the loop passes over it to
        // avoid laying it twice.
        if (turns && nextContinues)
            ++p;
    }
    // Everything has been stored by now, so the caller gets no runs to join.
    if (!turns)
        lists.clear();
    return lists;
}

// Builds a closed outline from the cut-out line, lengthened at both ends, and a far corner on the
// side of r. For a line from (0, 0) to (100, 0) and r at (50, 30), the corner is (50, 90). A line
// of fewer than two points gives an empty outline.
std::vector<Point2d> fibrepieces::KnockbackRegion(const std::vector<Point2d>& line, Point2d r)
{
    const size_t m = line.size();
    if (m < 2)
        return {};
    std::vector<Point2d> region;
    // The negative distance moves the end away from its neighbour, so the outline also covers
    // paths passing beyond the line's ends.
    region.push_back(line[0].translate_toward(line[1], -kKnockbackReach));
    region.insert(region.end(), line.begin(), line.end());
    region.push_back(line[m - 1].translate_toward(line[m - 2], -kKnockbackReach));
    region.push_back(r + (r - line[0]) + (r - line[m - 1]));
    region.push_back(region.front());
    return region;
}

// Cuts the stored paths by every knockback line except the one at index. The cuts add up, as each
// works on the points the one before left.
void fibrepieces::TrimPathsBehindKnockback(Panel2d& panel, int index, Point2d r,
                                           std::vector<std::unique_ptr<FiberPanel2d::stored_path_t>>& paths)
{
    std::vector<std::vector<Point2d>> lines;
    panel.GetKnockbackCutoutCuttingLines(lines, index);
    for (int i = 0; i < static_cast<int>(lines.size()); ++i) {
        if (i == index)
            continue;
        const std::vector<Point2d> region = KnockbackRegion(lines[static_cast<size_t>(i)], r);
        if (region.empty())
            continue;
        for (const auto& path : paths)
            path->points = GeomUtil::GetPolylineCutToOutsidePerimeter(path->points, region);
    }
}

// Turns each list into one joined run. The allowance is built first, then the turnaround excess is
// added to the pieces, and only then are they merged, since the merge works from the pieces as
// they stand.
void fibrepieces::LayRuns(std::vector<PieceList>& lists, int group, const RunOps& ops)
{
    int g = group;
    for (PieceList& list : lists) {
        ops.buildAllowance();
        std::vector<Piece*> view = View(list);
        ops.turnaroundExcess(view);
        int n = 0;
        Point2d* merged = ops.merge(view, n);
        // The merged array passes to store when it has points; otherwise it is freed here.
        if (merged != nullptr && n > 0)
            ops.store(merged, n, g);
        else
            delete[] merged;
        // The number moves on even when a list gave no run, so it depends on the list's position
        // alone: group 2 gives 2, 52, 102.
        g += 50;
    }
}

// Each higher group gets 200 more on all sides, while the turn radius stays the machine's own.
// With a top allowance of 300, a top seam of 12.7 on a panel that is not a head, and group 1, the
// top comes to 300 + 12 + 200 = 512.
fibrepieces::Allowances fibrepieces::AllowancesFor(const CFiberMachine& machine, int group, bool seamOnTop,
                                                   bool head, bool foot, double topSeam, double bottomSeam,
                                                   double footExcess)
{
    // A cross seam on the panel's free edge adds its width to that allowance; a foot
    // panel's bottom allowance takes the foot excess instead.
    const int topExtra = seamOnTop && !head ? static_cast<int>(topSeam) : 0;
    int bottomExtra = !seamOnTop && !foot ? static_cast<int>(bottomSeam) : 0;
    if (foot)
        bottomExtra = static_cast<int>(footExcess);
    return {machine.GetTopAllowance() + topExtra + 200 * group, machine.GetBottomAllowance() + bottomExtra + 200 * group,
            machine.GetSideAllowance() + 200 * group, machine.GetTurnRadius()};
}

// Flattens all paths of the group first, then spreads the pieces over the strings and stores them,
// directly or through LayWithTurns. Null paths or counts, or paths that miss the panel, store
// nothing.
void FiberPanel2d::AddFiberGroup(Point3d** paths, int numPaths, int* counts, int group, int headConfig)
{
    // flatten_path appends to this list, so pieces of an earlier group would otherwise be laid
    // again.
    pieces.clear();
    if (paths != nullptr && counts != nullptr)
        for (int i = 0; i < numPaths; ++i)
            flatten_path(paths[i], counts[i]);
    if (pieces.empty())
        return;
    GlobalSettings* settings = GetGlobalSettings();
    CFiberHeadConfig* config = settings->GetFiberHeadConfigLib().Find(headConfig);
    // A machine laying straight runs takes each piece from end to end.
    if (fibreMachine != nullptr && fibreMachine->GetStraightPaths() && settings->IsMarrenCustom())
        for (auto& piece : pieces)
            if (piece->points.size() > 2)
                piece->points = {piece->points.front(), piece->points.back()};
    // add_detail_line is given its own copy, because the pieces keep their points.
    auto store = [&](const std::vector<Point2d>& points) {
        int n = 0;
        Point2d* copy = newarray::Copy(points, n);
        add_detail_line(copy, n, group, headConfig);
    };
    // Measures the piece before it is shifted to the strings, and adds to the running total of the
    // panel.
    auto measure = [this](const path_t& piece) { totalFibreLength += GroupLineLength(piece.points); };
    std::vector<PieceList> lists = fibrepieces::Spread(pieces, fibreMachine, config, store, measure);
    // Without turns, Spread has already stored everything.
    if (fibreMachine != nullptr && fibreMachine->GetUseTurn())
        LayWithTurns(lists, group, headConfig);
}

// Lays the lists as joined runs. The machine must not be null; AddFiberGroup checks that before
// calling. The cut lines may change on the way and are put back at the end.
void FiberPanel2d::LayWithTurns(std::vector<PieceList>& lists, int group, int headConfig)
{
    pathsTrimmedByTurns = true;
    // Copies of the points, not pointers, so they outlast any change to the cut lines below.
    std::array<std::vector<Point2d>, 4> kept;
    for (int e = 0; e < 4; ++e)
        if (cutPoints[e] != nullptr)
            kept[e].assign(cutPoints[e], cutPoints[e] + cutCount[e]);
    if (!GetEdgeExtraLines().empty()) {
        // Read before the swap, while index 0 still holds its own line. It later tells
        // KnockbackRegion which side to close on.
        const Point2d first = kept[0].empty() ? Point2d(0.0, 0.0) : kept[0].front();
        // The knockback is cut from the side of the left cut line's start.
        std::swap(cutPoints[0], cutPoints[1]);
        std::swap(cutCount[0], cutCount[1]);
        const bool trimmed = Panel2d::TrimKnockbackCutout(-1, true, false);
        // Swapped back whether or not the trim succeeded, so the later steps find each line at its
        // usual index.
        std::swap(cutPoints[0], cutPoints[1]);
        std::swap(cutCount[0], cutCount[1]);
        std::vector<std::vector<Point2d>> lines;
        GetKnockbackCutoutCuttingLines(lines, -1);
        // Only a single cut-out line of two points or more is used to trim the pieces; in other
        // cases they stay whole.
        if (trimmed && lines.size() == 1 && lines[0].size() >= 2) {
            const std::vector<Point2d> outline = fibrepieces::KnockbackRegion(lines[0], first);
            for (PieceList& list : lists)
                for (auto& piece : list)
                    piece->points = GeomUtil::GetPolylineCutToOutsidePerimeter(piece->points, outline);
        }
    }
    const fibrepieces::Allowances a = fibrepieces::AllowancesFor(
        *fibreMachine, group, seamOnTop, GetHead(), GetFoot(), GetSeamWidthFromType(PanelEnums::SEAM_WIDTH_CROSS_TOP),
        GetSeamWidthFromType(PanelEnums::SEAM_WIDTH_CROSS_BOTTOM), GetFootExcess());
    // Set before LayRuns, whose turnaround step reads topAllowance when it is called.
    topAllowance = a.top;
    bottomAllowance = a.bottom;
    sideAllowance = a.side;
    turnRadius = a.turnRadius;
    fibrepieces::RunOps ops;
    ops.buildAllowance = [this] { build_allowance(); };
    ops.turnaroundExcess = [this](std::vector<path_t*>& view) { add_turnaround_excess(view, 2, topAllowance); };
    // The machine's curved loops setting chooses between the two ways of joining; both return an
    // array that LayRuns passes on or frees.
    ops.merge = [this](std::vector<path_t*>& view, int& n) {
        return fibreMachine->GetCurvedLoops() ? merge_paths_loops(view, n) : merge_paths(view, n);
    };
    ops.store = [this, headConfig](Point2d* points, int n, int g) { add_detail_line(points, n, g, headConfig); };
    fibrepieces::LayRuns(lists, group, ops);
    // Puts back all four cut lines from the copies, with an empty copy standing for an edge that
    // had none.
    for (int e = 0; e < 4; ++e)
        newarray::ReplaceOrNull(cutPoints[e], cutCount[e], kept[e]);
}
