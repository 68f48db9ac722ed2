// The struts that stand out from a mast in the rig model: spreaders and diamond struts
// on both sides, jumper struts on one, each side a spar from the mast to the tip whose
// section runs from the strut's inner to its outer size.
#include "analysis/rigbeam/CBeamAnalysisBuilder.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigSpreader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// A curved strut is never cut into fewer points than this, however short.
constexpr int kMinCurvedStrutPoints = 5;

Point2d StrutMetres(Point2i v) { return Point2d(GeomUtil::ToMeters(v.x), GeomUtil::ToMeters(v.y)); }

} // namespace

MastCore* CBeamAnalysisBuilder::StrutOwner(int m) const
{
    if (rig == nullptr || m < 0)
        return nullptr;
    if (m == 0)
        return rig;
    return rig->GetMastData(m - 1);
}

void CBeamAnalysisBuilder::BuildSpreaders(double L, int m)
{
    MastCore* owner = StrutOwner(m);
    if (owner == nullptr)
        return;
    const std::vector<CRigSpreader*> struts = owner->GetSpreaders();
    for (size_t i = 0; i < struts.size(); ++i)
        if (struts[i] != nullptr)
            BuildSpreader(*struts[i], L, static_cast<int>(i), m);
}

void CBeamAnalysisBuilder::BuildSpreader(CRigSpreader& strut, double L, int i, int m)
{
    BuildStrutSides(strut, L, i, m, BeamElem::Spreader, GetNodeNameSpreaderPort(m, i),
                    GetNodeNameSpreaderStarboard(m, i));
}

void CBeamAnalysisBuilder::BuildDiamonds(double L, int m)
{
    MastCore* owner = StrutOwner(m);
    if (owner == nullptr)
        return;
    const std::vector<CRigDiamond*> struts = owner->GetDiamonds();
    for (size_t i = 0; i < struts.size(); ++i)
        if (struts[i] != nullptr) {
            const int k = static_cast<int>(i);
            BuildStrutSides(*struts[i], L, k, m, BeamElem::Diamond, GetNodeNameDiamondPort(m, k),
                            GetNodeNameDiamondStarboard(m, k));
        }
}

void CBeamAnalysisBuilder::BuildJumpers(double L, int m)
{
    MastCore* owner = StrutOwner(m);
    if (owner == nullptr)
        return;
    const std::vector<CRigDiamond*> struts = owner->GetJumpers();
    for (size_t i = 0; i < struts.size(); ++i) {
        if (struts[i] == nullptr)
            continue;
        const int k = static_cast<int>(i);
        // A jumper strut stands forward on the centre line: its port points are all of it.
        std::vector<Point3d> port;
        std::vector<Point3d> starboard;
        struts[i]->GetSpreaderPointsSI(port, starboard);
        BuildSpreaderNodes(std::move(port), StrutMetres(struts[i]->GetInnerDimension()),
                           StrutMetres(struts[i]->GetOuterDimension()), L, BeamElem::Jumper, GetNodeNameJumper(m, k), k,
                           m);
    }
}

void CBeamAnalysisBuilder::BuildStrutSides(CRigSpreader& strut, double L, int i, int m, BeamElem::Type type,
                                           const CString& portName, const CString& starboardName)
{
    const Point2d inner = StrutMetres(strut.GetInnerDimension());
    const Point2d outer = StrutMetres(strut.GetOuterDimension());
    std::vector<Point3d> port;
    std::vector<Point3d> starboard;
    strut.GetSpreaderPointsSI(port, starboard);
    BuildSpreaderNodes(std::move(port), inner, outer, L, type, portName, i, m);
    BuildSpreaderNodes(std::move(starboard), inner, outer, L, type, starboardName, i, m);
}

void CBeamAnalysisBuilder::BuildSpreaderNodes(std::vector<Point3d> nodeList, Point2d inner, Point2d outer, double L,
                                              BeamElem::Type type, const char* keyName, int partIndex, int mastIndex)
{
    const int count = static_cast<int>(nodeList.size());
    if (count < 2)
        return;
    if (count > 2) {
        const double S = GeomUtil::SumLength(nodeList.data(), count);
        // As on the spars, points closer than the node tolerance would be one node: a
        // segment length that is tiny or no positive number cannot ask for more.
        const double perLength = L > 0.0 ? std::fmin(S / L, S / Nodes::NODETOL) : 0.0;
        int k = std::max(kMinCurvedStrutPoints, 2 * modelunits::truncate(std::ceil(perLength)));
        std::unique_ptr<Point3d[]> resampled(GeomUtil::Interpolate(nodeList.data(), count, k, 1.0));
        if (resampled != nullptr && k >= 2)
            nodeList.assign(resampled.get(), resampled.get() + k);
    }
    const size_t n = nodeList.size();
    std::vector<Point2d> sections;
    sections.reserve(n);
    for (size_t j = 0; j < n; ++j) {
        const double f = static_cast<double>(j) / static_cast<double>(n - 1);
        sections.emplace_back(inner.x + (outer.x - inner.x) * f, inner.y + (outer.y - inner.y) * f);
    }
    AddSolidPolyline(nodeList, sections, type, TiedToMast, true, false, mastIndex, freeSpreaderRotation, keyName,
                     partIndex);
}
