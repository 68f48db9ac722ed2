// What every panel that carries fibre paths writes and draws of them: the paths to a
// cutting-file writer in runs of one group, and the paths on a device context in their
// heads' colours with their points marked.
#pragma once

#include "cutting/panels/FiberPanel2d.h"
#include "cutting/panels/detail/DcPolylines.h"
#include "cutting/panels/WriterText.h"
#include "exchange/panelWriter.h"
#include "fibres/library/CFiberMachine.h"
#include "geometry/Point2i.h"

#include <memory>
#include <string>
#include <vector>

namespace fibreoutput {

inline const FiberPanel2d::stored_path_t* Get(const FiberPanel2d::stored_path_t* p) { return p; }
inline const FiberPanel2d::stored_path_t* Get(const std::unique_ptr<FiberPanel2d::stored_path_t>& p)
{
    return p.get();
}

// The paths inside one StartFibers, a "Group<n>" bracket round each run of one group
// (a group that comes back later opens a new bracket), each path on layer "p". A
// machine that turns at the ends lays every path the same way; one that does not lays
// them back and forth. Nothing at all without paths.
template <class Paths>
void WritePaths(panelWriter& writer, const Paths& paths, const CFiberMachine* machine)
{
    if (paths.empty())
        return;
    writer.StartFibers();
    const bool alternates = machine != nullptr && !machine->GetUseTurn();
    int group = -1;
    bool alternate = false;
    writertext::CText layer("p");
    for (const auto& entry : paths) {
        const FiberPanel2d::stored_path_t* path = Get(entry);
        if (path == nullptr)
            continue;
        if (path->group != group) {
            if (group != -1)
                writer.EndFiberGroup();
            writertext::CText name("Group" + std::to_string(path->group));
            writer.StartFiberGroup(name.get(), path->group);
            group = path->group;
        }
        writer.WritePolyLineFiber(layer.get(), 0, alternate, const_cast<Point2d*>(path->points.data()),
                                  static_cast<int>(path->points.size()), path->group);
        if (alternates)
            alternate = !alternate;
    }
    writer.EndFiberGroup();
}

// Fits a fibre panel's box into a width x height view (10 pixels each side, 50 above
// and below) at origin, the whole then zoomed by scale.
dcpolylines::ScreenMap FitView(Point2d min, Point2d max, int width, int height, Point2i origin, double scale);

// The fibre panel's drawing over its outline: the paths, each in its head
// configuration's colour (blue until a head the library holds is met), every point a
// 2-pixel circle, then with poke the line from the top's end through the poke point to
// the bottom's end in green, and the allowance lines with the pen the context had.
struct DrawnPanel {
    std::vector<const FiberPanel2d::stored_path_t*> paths;
    bool poke = false;
    Point2d topEnd{0.0, 0.0};
    Point2d pokePoint{0.0, 0.0};
    Point2d bottomEnd{0.0, 0.0};
    std::vector<const std::vector<Point2d>*> allowanceLines;
};
void DrawPaths(CDC* dc, const dcpolylines::ScreenMap& map, const DrawnPanel& panel);

} // namespace fibreoutput
