// Building a DXF mold from the parsed drawing: panels from fours of outline pieces or
// closed perimeters joined from pieces, then the fibre groups and the texts.
#include "output/DXFSailMold.h"

#include "exchange/DXFData.h"
#include "geometry/GeomUtil.h"
#include "output/imports/DXFFiberGroup.h"
#include "settings/GLMaterial.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <memory>
#include <string>

namespace {

constexpr const char* kPanelLayer = "2dbase";
constexpr const char* kPerimeterLayer = "PERIMETER";
// Outline pieces are still in metres when joined: 0.75 mm.
constexpr double kJoinTolerance = 7.5e-4;
constexpr int kPanelEdges = 4;
// A failed window of fewer pieces may still close once the next piece arrives.
constexpr size_t kWindowToShift = 5;

// This one test decides where a polyline goes: outline layers feed OutlinePieces, the rest become
// fibre paths in ReadFiberGroups, so none is used as both. The match is exact, case included.
bool IsOutlineLayer(const std::string& layer) { return layer == kPanelLayer || layer == kPerimeterLayer; }

// The drawing's outline pieces, copied once so the window can hand them around.
std::vector<std::unique_ptr<polyLine3d>> OutlinePieces(const DXFData& data)
{
    // The returned vector owns the copies, while the callers' windows and leftovers only point
    // into it. It has to outlive them, up to the end of AddExtraLines.
    std::vector<std::unique_ptr<polyLine3d>> pieces;
    for (const std::unique_ptr<DXFData::DXFPolyline>& line : data.GetPolylines())
        if (IsOutlineLayer(line->layer))
            pieces.push_back(std::make_unique<polyLine3d>(line->points));
    return pieces;
}

// FromMeters returns whole units, so the points land on integer coordinates. Call it once per list
// and only after joining, because kJoinTolerance is in metres.
void ToModelUnits(std::vector<Point3d>& points)
{
    for (Point3d& p : points) {
        const Point3i units = GeomUtil::FromMeters(p);
        p = Point3d(units.x, units.y, units.z);
    }
}

} // namespace

// Slides a window of four over the pieces in drawing order. If A, B, C, D make no panel, A is put
// aside and B, C, D, E are tried next; if they do, the window starts empty again at E. Null data
// counts as success and changes nothing.
bool DXFSailMold::CreateFromDXFData(DXFData* data)
{
    if (data == nullptr)
        return true;
    const std::vector<std::unique_ptr<polyLine3d>> pieces = OutlinePieces(*data);
    std::vector<polyLine3d*> window;
    std::vector<const polyLine3d*> leftovers;
    for (const std::unique_ptr<polyLine3d>& piece : pieces) {
        window.push_back(piece.get());
        if (window.size() != kPanelEdges)
            continue;
        auto panel = std::make_unique<DAZPanel2d>();
        if (panel->CreateFromEdges(window[0], window[1], window[2], window[3])) {
            panel->ConvertEdgesFromMeters();
            getDAZPanels()->push_back(panel.release());
            window.clear();
        } else {
            leftovers.push_back(window.front());
            window.erase(window.begin());
        }
    }
    leftovers.insert(leftovers.end(), window.begin(), window.end());
    AddExtraLines(leftovers);
    m_skipOffsets = true;
    // The groups must exist before the texts are read, because a YarnHeads text looks its group up
    // by name and is skipped if there is none.
    ReadFiberGroups(*data);
    ReadTexts(*data, false);
    return true;
}

// Unlike the panel builder, this tries a growing window: at three, four and five pieces. After a
// failure at five the oldest is dropped, so the next piece brings it back to five.
bool DXFSailMold::CreatePerimetersFromDXFData(DXFData* data)
{
    if (data == nullptr)
        return true;
    m_skipOffsets = true;
    const std::vector<std::unique_ptr<polyLine3d>> pieces = OutlinePieces(*data);
    std::vector<polyLine3d*> window;
    std::vector<const polyLine3d*> leftovers;
    for (const std::unique_ptr<polyLine3d>& piece : pieces) {
        window.push_back(piece.get());
        if (window.size() < 3)
            continue;
        auto outline = std::make_unique<polyLine3d>();
        if (MakePerimeter(outline.get(), window)) {
            ToModelUnits(outline->points);
            m_perimeters.emplace_back(std::move(outline), 0);
            // MakePerimeter has cut the window down to the pieces it did not use. They become
            // extra lines here and are not tried with later pieces.
            leftovers.insert(leftovers.end(), window.begin(), window.end());
            window.clear();
        } else if (window.size() >= kWindowToShift) {
            leftovers.push_back(window.front());
            window.erase(window.begin());
        }
    }
    leftovers.insert(leftovers.end(), window.begin(), window.end());
    AddExtraLines(leftovers);
    ReadFiberGroups(*data);
    ReadTexts(*data, true);
    return true;
}

void DXFSailMold::AddExtraLines(const std::vector<const polyLine3d*>& leftovers)
{
    for (const polyLine3d* piece : leftovers) {
        auto line = std::make_unique<polyLine3d>(*piece);
        ToModelUnits(line->points);
        m_extraLines.push_back(std::move(line));
    }
}

void DXFSailMold::ReadFiberGroups(const DXFData& data)
{
    for (const std::unique_ptr<DXFData::DXFPolyline>& line : data.GetPolylines()) {
        if (IsOutlineLayer(line->layer))
            continue;
        // operator[] adds an empty slot the first time a layer is seen; later polylines of that
        // layer find the group and become further paths of it.
        std::unique_ptr<DXFFiberGroup>& group = m_fiberGroups[line->layer];
        if (!group) {
            CString name(line->layer);
            group = std::make_unique<DXFFiberGroup>(name, this);
        }
        polyLine3d path(line->points);
        group->AddNewPath(path);
    }
}

void DXFSailMold::ReadTexts(const DXFData& data, bool surfaceMaterials)
{
    m_fileText.Empty();
    const auto materialId = [](const std::string& name) -> std::optional<int> {
        const GLMaterial* material = GetGlobalSettings()->GetGLMaterialLib().FindByName(CString(name));
        return material ? std::optional<int>(material->GetId()) : std::nullopt;
    };
    for (const std::unique_ptr<DXFData::DXFTextField>& text : data.GetTextFields()) {
        if (text->layer == "Header") {
            m_fileText += CString(text->text);
            m_fileText += "\r\n";
        } else if (text->layer == "YarnHeads") {
            // The key is the text before the first colon: "A1:xyz" looks for layer "A1". Without a
            // colon, find gives npos and substr takes the whole text.
            const auto group = m_fiberGroups.find(text->text.substr(0, text->text.find(':')));
            if (group != m_fiberGroups.end()) {
                CString configuration(text->text);
                group->second->ParseYarnHeadsTextForConfig(configuration);
            }
        } else if (surfaceMaterials && text->layer == "BackSurface") {
            if (const std::optional<int> id = materialId(text->text))
                m_backSurfaceMaterial = id;
        } else if (surfaceMaterials && text->layer == "FrontSurface") {
            if (const std::optional<int> id = materialId(text->text))
                m_frontSurfaceMaterial = id;
        }
    }
}

// Starts from one piece and keeps adding whichever piece touches the open end, until nothing fits.
// On success the window holds just the unused pieces; on failure it is unchanged, and the caller
// relies on that to drop its oldest piece.
bool DXFSailMold::MakePerimeter(polyLine3d* outline, std::vector<polyLine3d*>& window)
{
    std::vector<polyLine3d*> candidates = window;
    std::vector<polyLine3d*> rejected;
    outline->points.clear();
    polyLine3d* start = candidates.front();
    ConnectPolylines(outline, start);
    candidates.erase(candidates.begin());

    const auto near = [](const Point3d& a, const Point3d& b) { return (a - b).norm() <= kJoinTolerance; };
    int joined = 0;
    while (candidates.size() >= 2 && joined == 0) {
        for (size_t i = 0; i < candidates.size();) {
            const std::vector<Point3d>& piece = candidates[i]->points;
            const Point3d& end = outline->points.back();
            if (!piece.empty() && !outline->points.empty() && (near(end, piece.front()) || near(end, piece.back()))) {
                ConnectPolylines(outline, candidates[i]);
                candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
                ++joined;
                // The open end has moved, so pieces passed over earlier may fit now. With start A
                // and candidates C, B, where B links A to C, C is skipped at first and joins after
                // B.
                i = 0;
            } else {
                ++i;
            }
        }
        if (joined > 0)
            break;
        rejected.push_back(start);
        outline->points.clear();
        start = candidates.front();
        ConnectPolylines(outline, start);
        candidates.erase(candidates.begin());
    }
    // Two joins make three pieces, the least accepted as a perimeter, and the two ends must meet
    // within the tolerance. A failed outline keeps its partial points and has to be discarded.
    if (joined < 2 || outline->points.empty() || !near(outline->points.front(), outline->points.back()))
        return false;
    window = candidates;
    window.insert(window.end(), rejected.begin(), rejected.end());
    return true;
}

void DXFSailMold::ConnectPolylines(polyLine3d* target, polyLine3d* piece)
{
    const std::vector<Point3d>& from = piece->points;
    std::vector<Point3d>& to = target->points;
    if (to.empty()) {
        to.insert(to.end(), from.begin(), from.end());
        return;
    }
    if (from.empty())
        return;
    const Point3d t = to.back();
    // The end of the piece nearer to the target's last point is joined, and that point is dropped
    // to avoid a duplicate. With a target ending at (1,0,0), the piece (2,0,0), (1,0,0) is taken
    // backwards and adds just (2,0,0).
    if ((t - from.front()).norm() < (t - from.back()).norm())
        to.insert(to.end(), from.begin() + 1, from.end());
    else
        to.insert(to.end(), from.rbegin() + 1, from.rend());
}
