#include "molds/CVSPanelSailMold.h"

#include "PanelMoldMain.h"
#include "cutting/panels/CrossPanel2d.h"

#include <gtest/gtest.h>
#include <cstdio>

namespace panelmold_test {

using panelmoldmain::PanelMoldMain;

TEST(CVSPanelSailMoldTest, DISABLED_Explore)
{
    PanelMoldMain m;
    CVSPanelSailMold& mold = m.Built();
    std::printf("panels %zu spacings %zu splits %zu marks %zu\n", mold.GetPanelData().size(), mold.GetPanelSpacings().size(), mold.GetPanelSeamSplit().size(), mold.GetMarks().size());
    for (auto& mk : mold.GetMarks()) std::printf("mark kind %d num %d panel %d (%g %g)\n", mk.kind, mk.number, mk.panel, mk.position.x, mk.position.y);
    auto pr = [](const char* n, const std::vector<Point2d>& l) { std::printf("%s %zu:", n, l.size()); for (size_t i=0;i<l.size() && i<8;++i) std::printf(" (%.0f %.0f)", l[i].x, l[i].y); if (l.size()) std::printf(" .. (%.0f %.0f)", l.back().x, l.back().y); std::printf("\n"); };
    pr("luff", mold.GetLuffLine()); pr("leech", mold.GetLeechLine()); pr("foot", mold.GetFootLine()); pr("head", mold.GetHeadLine());
    for (auto& d : mold.GetPanelData()) { pr("outline", d.GetLayoutCutOutline()); double pos; std::printf("  depth bottom %g top %g off (%g %g)\n", d.panel->GetEdgeDepthSigned(0,pos), d.panel->GetEdgeDepthSigned(2,pos), d.offset.x, d.offset.y);}
    for (auto* b : m.sail->GetBattenList()) std::printf("vert %d\n", b->GetVertBatten());
    for (int e=0;e<4;++e){int n=0; Point2d* c=mold.GetPanelData()[0].GetLayoutCutPoints(e,n); std::printf("edge %d n %d first (%.0f %.0f) last (%.0f %.0f)\n",e,n,c[0].x,c[0].y,c[n-1].x,c[n-1].y); delete[] c;}
    for (int e=0;e<4;++e){int n=0; Point2d* c=mold.GetPanelData()[1].GetLayoutCutPoints(e,n); std::printf("p1 edge %d n %d first (%.0f %.0f) last (%.0f %.0f)\n",e,n,c[0].x,c[0].y,c[n-1].x,c[n-1].y); delete[] c;}
    std::printf("battens %d reefs %d spreaders %d\n", mold.GetNumBattens(), mold.GetNumReefPoints(), mold.GetNumSpreaderMarks());
}

} // namespace panelmold_test
