// Output of a radial panel aligns, moves and may cut the panel in place; this keeps
// what those steps change and puts it back when it goes out of scope, so that writing
// or measuring for output leaves the panel (and its window pieces) exactly as it was.
#pragma once

#include "cutting/panels/RadialPanel2d.h"
#include "geometry/GeomUtil.h"
#include "sail/details/PanelRasterImage.h"

#include <algorithm>
#include <memory>
#include <vector>

struct RadialPanel2d::KeptPlacement {
    explicit KeptPlacement(RadialPanel2d& panel) : p(panel)
    {
        cuts.CopyFrom(p.cuts);
        seams.CopyFrom(p.seams);
        preSeamCuts.CopyFrom(p.preSeamCuts);
        tabs.CopyFrom(p.tabs);
        if (p.points2d != nullptr)
            points2d.assign(p.points2d, p.points2d + p.pointCount);
        lineRecords = p.extraLines;
        for (const extra_line* line : p.extraLines)
            lines.push_back(*line);
        for (const extra_line* line : p.edgeExtraLines)
            edgeLines.push_back(line->points);
        for (const extra_text* text : p.extraTexts)
            texts.push_back(text->position);
        for (const PanelRasterImage* image : p.rasterImages)
            images.push_back(*image);
        alignTranslated = p.alignTranslated;
        for (RadialPanel2d* child : p.cutChildPanels)
            children.push_back(std::make_unique<KeptPlacement>(*child));
    }
    ~KeptPlacement()
    {
        Restore(p.cuts, cuts);
        Restore(p.seams, seams);
        Restore(p.preSeamCuts, preSeamCuts);
        Restore(p.tabs, tabs);
        if (p.points2d != nullptr && static_cast<int>(points2d.size()) == p.pointCount)
            std::copy(points2d.begin(), points2d.end(), p.points2d);
        // A cut-out may have removed detail lines: the records are built anew then.
        if (p.extraLines != lineRecords) {
            for (extra_line* line : p.extraLines)
                delete line;
            p.extraLines.clear();
            for (const extra_line& line : lines)
                p.extraLines.push_back(new extra_line(line));
        } else {
            for (size_t i = 0; i < lines.size(); ++i)
                p.extraLines[i]->points = lines[i].points;
        }
        for (size_t i = 0; i < edgeLines.size() && i < p.edgeExtraLines.size(); ++i)
            p.edgeExtraLines[i]->points = edgeLines[i];
        for (size_t i = 0; i < texts.size() && i < p.extraTexts.size(); ++i)
            p.extraTexts[i]->position = texts[i];
        for (size_t i = 0; i < images.size() && i < p.rasterImages.size(); ++i)
            *p.rasterImages[i] = images[i];
        p.alignTranslated = alignTranslated;
        // The children restore themselves as children is destroyed.
    }
    // In place where a line kept its count, so that pointers into the panel's lines
    // taken before the output stay good.
    static void Restore(LineTable& to, const LineTable& from)
    {
        for (int i = 0; i < kSlots; ++i) {
            const int n = from.counts[i];
            if (to.lines[i] != nullptr && from.lines[i] != nullptr && to.counts[i] == n)
                std::copy(from.lines[i], from.lines[i] + n, to.lines[i]);
            else if (from.lines[i] != nullptr || to.lines[i] != nullptr)
                to.Set(i, from.lines[i] != nullptr && n > 0 ? GeomUtil::CopyPoints(from.lines[i], n) : nullptr, n);
        }
    }
    KeptPlacement(const KeptPlacement&) = delete;
    KeptPlacement& operator=(const KeptPlacement&) = delete;

    RadialPanel2d& p;
    LineTable cuts;
    LineTable seams;
    LineTable preSeamCuts;
    LineTable tabs;
    std::vector<Point2d> points2d;
    std::vector<extra_line*> lineRecords;
    std::vector<extra_line> lines;
    std::vector<std::vector<Point2d>> edgeLines;
    std::vector<Point2d> texts;
    std::vector<PanelRasterImage> images;
    bool alignTranslated = false;
    std::vector<std::unique_ptr<KeptPlacement>> children;
};
