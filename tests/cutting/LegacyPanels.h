// Panels of the older cross-cut layout for the boundary and seam-line tests, read from
// hand-written records (style, segment counts, sub-styles, seams and alignments), on a
// reference sail whose pattern holds the cross cuts they lie between.
#pragma once

#include "cutting/zones/CSailCrossCut.h"
#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/legacy/CSailPanel.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/CSailZone.h"
#include "geometry/Point3d.h"

#include "support/ArchiveBytes.h"
#include "support/ClassRecord.h"

#include <memory>
#include <utility>
#include <vector>

namespace legacypanels {

// A seam's four positions in percent.
struct Seam {
    double top = 0.0;
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
};

struct Layout {
    double top = 100.0;
    double bottom = 0.0;
    int style = CSailPanel::vertical;
    int segments = 0;
    int segmentsRight = 0;
    int subStyles[2] = {CSailPanel::radial, CSailPanel::radial};
    std::vector<Seam> seams;
    // One per sub-panel; zeros when empty.
    std::vector<int> alignments;
};

// The panel as a schema-8 record holds it.
inline std::unique_ptr<CSailPanel> MakePanel(const Layout& p)
{
    const std::vector<BYTE> bytes = testsupport::StoreWith([&p](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "CSailPanel", 8);
        ar << p.top << p.bottom << p.style << 1 << p.segments << p.segmentsRight << false << true;
        for (int side = 0; side < 2; ++side)
            ar << p.subStyles[side] << 0.0 << 0.0 << 1.0 << 1.0 << 0.0 << 0.0 << 0.0 << 1.0 << 0.0 << 0 << 100.0
               << false << 1;
        const int subPanels = p.segments == 0 ? 1 : p.segments + p.segmentsRight;
        for (int i = 0; i < subPanels; ++i)
            ar << 0 << (i < static_cast<int>(p.alignments.size()) ? p.alignments[static_cast<size_t>(i)] : 0);
        ar << static_cast<int>(p.seams.size());
        for (const Seam& s : p.seams) {
            CSailRadialCut seam(0, Point2d(s.top, s.left), Point2d(s.bottom, s.right));
            seam.Serialize(ar);
        }
    });
    auto panel = std::make_unique<CSailPanel>();
    testsupport::Load(*panel, bytes);
    return panel;
}

// Gives the pattern the older layout's cross cuts (luff, leech percent) through its
// record; the pattern keeps its sail.
inline void SetCrossCuts(CSailCuttingPattern& pattern, const std::vector<std::pair<double, double>>& cuts)
{
    const std::vector<BYTE> bytes = testsupport::StoreWith([&cuts](CArchive& ar) {
        testsupport::WriteClassRecord(ar, "CSailCuttingPattern", 15);
        ar << 0 << 0 << 0 << 0 << 0 << 0 << 0 << 0 << true << true << 0 << 0 << 0 << 0;
        ar << static_cast<int>(cuts.size());
        for (const auto& [luff, leech] : cuts) {
            ar << luff;
            CSailCrossCut cut(luff, leech);
            cut.Serialize(ar);
        }
        ar << 0;
        CSailZone root;
        root.SetCut(1, 1.0, 1.0, 0.0, 0.0);
        root.SetRoot();
        root.Serialize(ar);
        ar << true;
        for (int i = 0; i < 4; ++i)
            ar << Point3d(0.0, 0.0, 0.0);
        ar << 0;
        for (int i = 0; i < 9; ++i) // three points
            ar << 0;
        ar << 0;
        for (int i = 0; i < 6; ++i)
            ar << 0;
    });
    testsupport::Load(pattern, bytes);
}

} // namespace legacypanels
