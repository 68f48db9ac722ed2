// The pattern's zones painted by material in the design editor: every leaf of the
// tree, on the pattern's own sail.
#include "cutting/zones/CSailCuttingPattern.h"

#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "cutting/zones/ui_rect.h"
#include "geometry/selectPoint.h"
#include "platform/GdiPlus.h"
#include "platform/RecordingCanvas.h"
#include "sail/CBasicSail.h"

#include "CSailZoneContentsProbe.h"
#include "ZoneBands.h"
#include "ZoneView.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace {

using Kind = platform::RecordingCanvas::Kind;
using referencedesigns::SailKind;
using zoneview::kOrigin;
using zoneview::kScale;
using zoneview::PatternedSail;

TEST(CSailCuttingPatternDrawTest, FilledZonesPaintEveryLeafsPanelsOnThePatternsSail)
{
    // Two bands, the lower split once: three panels, each painted with a hit area.
    PatternedSail s(SailKind::Main, {0.0, 0.5, 1.0});
    for (int i = 0; i < 2; ++i)
        s.Zone(i).GetZoneData().SetStyle(PanelEnums::ZONE_CROSS_CUT);
    s.Zone(0).GetZoneData().AddCrossCut(50.0, 50.0);

    platform::RecordingCanvas direct;
    OwnedRects directRects;
    {
        Gdiplus::Graphics g(&direct);
        s.root.DrawContentsMaterial(g, kOrigin, kScale, false, &directRects.list, true);
    }
    // A tree that lost its sail takes the pattern's again and paints the same.
    s.root.SetSail(nullptr);
    platform::RecordingCanvas canvas;
    OwnedRects rects;
    std::list<selectPoint*> handles;
    Gdiplus::Graphics g(&canvas);
    s.pattern.DrawZonesFilled(g, kOrigin, kScale, false, &handles, &rects.list);

    EXPECT_EQ(s.root.GetSail(), s.sail.get());
    EXPECT_EQ(canvas.OfKind(Kind::Polygon).size(), 3u);
    EXPECT_EQ(canvas.OfKind(Kind::Polygon).size(), direct.OfKind(Kind::Polygon).size());
    EXPECT_EQ(rects.list.size(), 3u);
    EXPECT_TRUE(handles.empty());
}

} // namespace
