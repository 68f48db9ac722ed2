// Fibre bundles: construction, the normalised frame, accessors, change marks, links
// and the edge-point chains.
#include "fibres/CSailFiberBundle.h"

#include "geometry/curves/BezierCurve.h"
#include "geometry/curves/CEditableCurve.h"
#include "molds/CSailMold.h"
#include "platform/Archive.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Holds the state of a fibre bundle between two sail locations: its ends, edge curves, spread and
// weight, neighbours and change marks. The curves live in a frame that starts at the mold's tack
// and is scaled by foot and luff length, so the mold must supply those lengths before points are
// converted. Edits raise marks through MarkChanged and rebuild nothing themselves. In a row of
// linked bundles link[0] is the one before and link[1] the one after, each with its index beside
// it. Once multiSeg is set, the outline is held in edgePoints, whose first and last chains are the
// edges and whose inner chains are mid paths.
IMPLEMENT_SERIAL(CSailFiberBundle, CObject, VERSIONABLE_SCHEMA | 16)

CSailFiberBundle::CSailFiberBundle() = default;

// Both entries of each pair start equal. No mold is set and init_bezier is not called, so the edge
// curves keep their initial values.
CSailFiberBundle::CSailFiberBundle(fiber_endpoint_t src, Point3i srcPt, fiber_endpoint_t dst, Point3i dstPt,
                                   bool straight)
    : straightOutline(straight)
{
    srcLocation[0] = srcLocation[1] = src;
    dstLocation[0] = dstLocation[1] = dst;
    srcPoint[0] = srcPoint[1] = Point3d(srcPt);
    dstPoint[0] = dstPoint[1] = Point3d(dstPt);
}

CSailFiberBundle::CSailFiberBundle(fiber_endpoint_t src, fiber_endpoint_t dst, int n, int, CSailMold* m,
                                   bool straight)
{
    // The mold comes first because the test for a spanning bundle below reads its type.
    SetMold(m);
    srcLocation[0] = srcLocation[1] = src;
    dstLocation[0] = dstLocation[1] = dst;
    if (src == reef_end)
        reef = n;
    else if (src == batten_end)
        batten = n;
    // A bundle that starts and ends on the same location needs two distinct points, so its ends go
    // to 0 and 1 along x. On a surface or panel mold one that stays on the leech or the luff is
    // also flagged as special.
    if (src == dst) {
        srcPoint[0] = srcPoint[1] = Point3d(0.0, 0.0, 0.0);
        dstPoint[0] = dstPoint[1] = Point3d(1.0, 0.0, 0.0);
        const bool spanning = mold && (mold->GetMoldType() == CSailMold::mold_surface ||
                                       mold->GetMoldType() == CSailMold::mold_panel);
        if (spanning && src == leech)
            leechSpecial = true;
        if (spanning && src == luff)
            luffSpecial = true;
    } else {
        srcPoint[0] = srcPoint[1] = dstPoint[0] = dstPoint[1] = Point3d(1.0, 0.0, 0.0);
    }
    init_bezier();
    // Set after init_bezier, which therefore runs before the argument takes effect.
    straightOutline = straight;
}

// The curves in edgePoints and the spread curves are cloned, because each bundle deletes its own.
// Links are copied as plain pointers: the copy names the same neighbours, but they still point to
// the original. The leech, path and luff chains are not copied, and the copy is marked changed.
CSailFiberBundle::CSailFiberBundle(const CSailFiberBundle& o)
    : CObject(), mold(o.mold), leechSpecial(o.leechSpecial), luffSpecial(o.luffSpecial), multiSeg(o.multiSeg),
      reef(o.reef), batten(o.batten), distCurve(o.distCurve), distDisplayCurve(o.distDisplayCurve),
      spread(o.spread), weight(o.weight), spreadLog(o.spreadLog), weightLog(o.weightLog), numPaths(o.numPaths),
      numFibers(o.numFibers), headConfig(o.headConfig), groupIndex(o.groupIndex), name(o.name),
      footLength(o.footLength), luffLength(o.luffLength), show(o.show), showAll(o.showAll),
      selected(o.selected), useSpreadFunc(o.useSpreadFunc), interpolateWeighting(o.interpolateWeighting),
      straightOutline(o.straightOutline), groupCol(o.groupCol), spreadCurveScale(o.spreadCurveScale)
{
    for (int i = 0; i < 2; ++i) {
        srcLocation[i] = o.srcLocation[i];
        dstLocation[i] = o.dstLocation[i];
        srcPoint[i] = o.srcPoint[i];
        dstPoint[i] = o.dstPoint[i];
        edgeCurve[i] = o.edgeCurve[i];
        link[i] = o.link[i];
        linkIndex[i] = o.linkIndex[i];
    }
    for (const Chain& chain : o.edgePoints) {
        edgePoints.emplace_back();
        copy_chain(chain, edgePoints.back());
    }
    if (o.spreadCurves[0])
        for (int k = 0; k < 4; ++k)
            if (o.spreadCurves[k])
                spreadCurves[k] = std::make_unique<CEditableCurve>(*o.spreadCurves[k]);
    spreadTable = o.spreadTable;
    MarkChanged();
}

CSailFiberBundle::~CSailFiberBundle()
{
    for (Chain& chain : edgePoints)
        delete_chain(chain);
    delete_chain(leechChain);
    delete_chain(pathChain);
    delete_chain(luffChain);
}

// The chains hold raw owning pointers, so clearing one without this call leaks its curves, unless
// the pointers were taken over first.
void CSailFiberBundle::delete_chain(Chain& chain)
{
    for (BezierCurveD* c : chain)
        delete c;
    chain.clear();
}

void CSailFiberBundle::copy_chain(const Chain& from, Chain& to)
{
    for (const BezierCurveD* c : from)
        to.push_back(new BezierCurveD(*c));
}

// --- normalised frame ---------------------------------------------------------------

namespace {
Point3d MoldTack(CSailMold* mold) { return mold ? mold->GetTack() : Point3d(0.0, 0.0, 0.0); }
} // namespace

// Maps a normalised point onto the mold: x is a share of the foot length and z a share of the luff
// length, both from the tack. With a foot of 400000 and the tack at x = 1000, x = 0.5 gives
// 201000. The y is only shifted, never scaled.
Point3d CSailFiberBundle::scale_data(const Point3d& p) const
{
    const Point3d tack = MoldTack(mold);
    return Point3d(p.x * footLength + tack.x, p.y + tack.y, p.z * luffLength + tack.z);
}

// Scales in place without adding the tack, so it suits differences between points rather than
// positions.
void CSailFiberBundle::scale_data(Point3d* pts, int n) const
{
    for (int i = 0; i < n; ++i) {
        pts[i].x *= footLength;
        pts[i].z *= luffLength;
    }
}

// Goes back to the normalised frame but drops the depth: y is 0 whatever the point had. Both
// lengths must be non-zero.
Point3d CSailFiberBundle::scale_data_rev(const Point3d& p) const
{
    const Point3d tack = MoldTack(mold);
    return Point3d((p.x - tack.x) / footLength, 0.0, (p.z - tack.z) / luffLength);
}

// Unlike scale_data_rev this keeps the depth, as y relative to the tack, so scale_data on a
// control point gives the original position back.
BezierCurveD CSailFiberBundle::curve_convert(const BezierCurve& c) const
{
    const Point3d tack = MoldTack(mold);
    BezierCurveD out;
    for (int k = 0; k < 4; ++k) {
        const Point3i& p = c.GetControlPoint(k);
        out.SetControlPoint(k, Point3d((p.x - tack.x) / footLength, p.y - tack.y, (p.z - tack.z) / luffLength));
    }
    return out;
}

// --- accessors ---------------------------------------------------------------------

void CSailFiberBundle::SetMold(CSailMold* m)
{
    const bool changed = m != mold;
    mold = m;
    // The lengths are read again even when the mold is the same one, as it may have been resized.
    // With no mold the last lengths stay in use.
    if (mold) {
        luffLength = mold->GetLuffLength();
        footLength = mold->GetFootLength();
    }
    if (changed)
        MarkChanged();
}

// An index other than 0 or 1 stores nothing, yet the bundle is still marked changed; the three
// setters that follow do the same.
void CSailFiberBundle::SetSrcLocation(int i, fiber_endpoint_t location)
{
    if (i == 0 || i == 1)
        srcLocation[i] = location;
    MarkChanged();
}

void CSailFiberBundle::SetDstLocation(int i, fiber_endpoint_t location)
{
    if (i == 0 || i == 1)
        dstLocation[i] = location;
    MarkChanged();
}

void CSailFiberBundle::SetSrcPoint(int i, Point3i p)
{
    if (i == 0 || i == 1)
        srcPoint[i] = Point3d(p);
    MarkChanged();
}

void CSailFiberBundle::SetDstPoint(int i, Point3i p)
{
    if (i == 0 || i == 1)
        dstPoint[i] = Point3d(p);
    MarkChanged();
}

// Any index other than 0 reads the second point, so no index goes out of bounds.
Point3i CSailFiberBundle::GetSrcPoint(int i) const { return Point3i(srcPoint[i == 0 ? 0 : 1]); }

Point3i CSailFiberBundle::GetDstPoint(int i) const { return Point3i(dstPoint[i == 0 ? 0 : 1]); }

// spreadLog is the logarithm of the magnitude with the sign of s applied to the result: a spread
// of e gives 1 and -e gives -1.
void CSailFiberBundle::SetSpread(double s)
{
    spread = s;
    spreadLog = std::log(std::fabs(s));
    if (s < 0.0)
        spreadLog = -spreadLog;
    MarkChanged();
}

// The sign of w chooses the side of 0.5 on which the logarithm is laid: e gives -0.5 and -e gives
// 1.5, while 1 and -1 both give 0.5.
void CSailFiberBundle::SetWeight(double w)
{
    weight = w;
    const double t = std::log(std::fabs(w));
    weightLog = w < 0.0 ? 0.5 + t : 0.5 - t;
    MarkChanged();
}

// The old paths are released before numPaths is overwritten. A negative count is stored as 0.
void CSailFiberBundle::SetNumPaths(int n)
{
    free_paths();
    clearAllPaths();
    numPaths = std::max(n, 0);
    MarkChanged();
}

void CSailFiberBundle::SetNumFibers(int n)
{
    numFibers = n;
    MarkChanged();
}

void CSailFiberBundle::SetEdgeCurve(int i, const BezierCurveD& c)
{
    if (i == 0 || i == 1)
        edgeCurve[i] = c;
    MarkChanged();
}

// With one segment per chain the outer chains are the current edges, and index 0 takes the first
// and any other the last. With several segments one curve cannot stand for the chain, so the
// stored edge curve is returned.
BezierCurveD CSailFiberBundle::GetEdgeCurve(int i) const
{
    if (multiSeg && !edgePoints.empty() && edgePoints.front().size() == 1) {
        const Chain& chain = i == 0 ? edgePoints.front() : edgePoints.back();
        if (!chain.empty())
            return *chain.front();
    }
    return edgeCurve[i == 0 ? 0 : 1];
}

// The offset is subtracted: a d of 0.1 in x takes a control point from 0.5 to 0.4. Only the two
// edge curves move, not the chains in edgePoints.
void CSailFiberBundle::Move(Point3d d)
{
    for (BezierCurveD& c : edgeCurve)
        for (int k = 0; k < 4; ++k)
            c.SetControlPoint(k, c.GetControlPoint(k) - d);
    MarkChanged();
}

void CSailFiberBundle::SetShowAll(bool s)
{
    if (s != showAll) {
        surfacePointsDirty = true;
        viewDirty = true;
    }
    showAll = s;
}

void CSailFiberBundle::SetSelected(bool s)
{
    selected = s;
    editingViewDirtyMainPath = true;
}

// Takes ownership of the curve and deletes the one it replaces. With k outside 0 to 3 the curve is
// not taken and stays with the caller.
void CSailFiberBundle::SetCurve(CEditableCurve* curve, int k)
{
    if (k >= 0 && k < 4)
        spreadCurves[k].reset(curve);
}

CEditableCurve* CSailFiberBundle::GetCurve(int k) const { return k >= 0 && k < 4 ? spreadCurves[k].get() : nullptr; }

void CSailFiberBundle::SetStraightOutline(bool b)
{
    straightOutline = b;
    MarkChanged();
}

void CSailFiberBundle::MarkChanged()
{
    dirty = true;
    viewDirty = true;
    editingViewDirtyMainPath = true;
    editingViewDirtyAllPaths = true;
}

// Clearing resets only the main mark; the view marks stay raised until their own users clear them.
void CSailFiberBundle::SetDirty(bool b)
{
    dirty = b;
    if (b) {
        viewDirty = true;
        editingViewDirtyMainPath = true;
        editingViewDirtyAllPaths = true;
    }
}

void CSailFiberBundle::SetGLMatrices(const double* modelview, const double* projection, const int* viewport)
{
    std::memcpy(glModelview, modelview, sizeof glModelview);
    std::memcpy(glProjection, projection, sizeof glProjection);
    std::memcpy(glViewport, viewport, sizeof glViewport);
}

// Counts the inner paths plus the two edges, less one when the bundle is leechSpecial or has a
// next neighbour: 5 inner paths make 7, or 6 in that case. Both conditions together still take off
// only one.
int CSailFiberBundle::GetNumberOfPathsActual() const
{
    return numPaths + 2 - ((leechSpecial || link[1]) ? 1 : 0);
}

// Judged by the first chain alone, which relies on the chains being split and joined together.
bool CSailFiberBundle::get_has_multiseg_edgepoints() const
{
    return multiSeg && !edgePoints.empty() && edgePoints.front().size() > 1;
}

// --- links -----------------------------------------------------------------------

void CSailFiberBundle::LinkWith(CSailFiberBundle* other, int thisIndex, int otherIndex, bool quiet)
{
    if (!other)
        return;
    link[1] = other;
    linkIndex[1] = otherIndex;
    other->link[0] = this;
    other->linkIndex[0] = thisIndex;
    if (!quiet) {
        MarkChanged();
        other->MarkChanged();
    }
    CheckEdgepointLinksConsistency(other, true);
}

// Sets only this bundle's previous link; other is not told, so the caller must keep the two sides
// in step.
void CSailFiberBundle::SetLink(CSailFiberBundle* other, int index, bool quiet)
{
    if (!other)
        return;
    link[0] = other;
    linkIndex[0] = index;
    if (!quiet)
        MarkChanged();
}

void CSailFiberBundle::CheckEdgepointLinksConsistency(CSailFiberBundle* other, bool add)
{
    if (!other)
        return;
    const bool theirs = other->get_has_multiseg_edgepoints();
    const bool ours = get_has_multiseg_edgepoints();
    if (theirs && !ours)
        AddEdgePoint();
    else if (ours && !theirs) {
        if (add)
            AddEdgePoint();
        else
            DeleteEdgePoint();
    }
}

void CSailFiberBundle::RemoveLinks()
{
    // Each neighbour is unhooked before it is asked to dissolve its own links, so the
    // walk along the chain ends.
    CSailFiberBundle* previous = link[0];
    link[0] = nullptr;
    if (previous)
        previous->RemoveLinks();
    // Read only now, because the walk through the previous bundle comes back here and may already
    // have cleared it. In a row A, B, C a call on B leaves all three unlinked.
    CSailFiberBundle* next = link[1];
    link[1] = nullptr;
    linkIndex[0] = 0;
    if (next)
        next->RemoveLinks();
    linkIndex[1] = 0;
    MarkChanged();
}

// Answers -1 for a side without a neighbour, whereas GetLinkIndex gives the bare index, where 0
// can also mean unlinked.
void CSailFiberBundle::GetLinks(int out[2]) const
{
    for (int k = 0; k < 2; ++k)
        out[k] = link[k] && linkIndex[k] >= 0 ? linkIndex[k] : -1;
}

void CSailFiberBundle::GetLinkIndex(int out[2]) const
{
    out[0] = linkIndex[0];
    out[1] = linkIndex[1];
}

// For use when two bundles change places in their list. The else matters: with a = 2 and b = 5 an
// index of 2 becomes 5 and must not be turned back at once.
void CSailFiberBundle::SwapLinkIndex(int a, int b)
{
    for (int& index : linkIndex) {
        if (index == a)
            index = b;
        else if (index == b)
            index = a;
    }
}

// Follows the removal of bundle k from the list. With k = 3 a link to 3 is dropped, an index of 5
// becomes 4, and 2 stays.
void CSailFiberBundle::UpdateLinksDeleted(int k)
{
    for (int i = 0; i < 2; ++i) {
        if (link[i] && linkIndex[i] == k) {
            link[i] = nullptr;
            linkIndex[i] = 0;
        } else if (linkIndex[i] > k) {
            --linkIndex[i];
        }
    }
}

// --- edge-point chains ---------------------------------------------------------------

namespace {
// Appends the two halves, which the chain then owns; c itself is left to the caller.
void SplitInto(const BezierCurveD& c, CSailFiberBundle::Chain& chain)
{
    auto* left = new BezierCurveD;
    auto* right = new BezierCurveD;
    c.Split(*left, *right, 0.5);
    chain.push_back(left);
    chain.push_back(right);
}
} // namespace

// The first call turns the two edge curves into chains of two segments each. Later calls split
// only single-segment chains, and only when mid paths exist, so two chains already split stay as
// they are.
void CSailFiberBundle::AddEdgePoint()
{
    if (!multiSeg) {
        multiSeg = true;
        for (Chain& chain : edgePoints)
            delete_chain(chain);
        edgePoints.clear();
        edgePoints.emplace_back();
        edgePoints.emplace_back();
        SplitInto(edgeCurve[0], edgePoints.front());
        SplitInto(edgeCurve[1], edgePoints.back());
    } else if (edgePoints.size() > 2) {
        for (Chain& chain : edgePoints) {
            if (chain.size() != 1)
                continue;
            // The pointer is kept aside because clear only drops it; the curve is still needed for
            // the split and is deleted afterwards.
            BezierCurveD* single = chain.front();
            chain.clear();
            SplitInto(*single, chain);
            delete single;
        }
    }
    MarkChanged();
}

void CSailFiberBundle::DeleteEdgePoint()
{
    if (multiSeg) {
        for (Chain& chain : edgePoints) {
            if (chain.size() <= 1)
                continue;
            // The joined curve keeps the outer end and handle of the first and last segments and
            // drops the points between. They are copied before delete_chain frees the segments.
            auto* joined = new BezierCurveD;
            joined->SetControlPoint(0, chain.front()->GetControlPoint(0));
            joined->SetControlPoint(1, chain.front()->GetControlPoint(1));
            joined->SetControlPoint(2, chain.back()->GetControlPoint(2));
            joined->SetControlPoint(3, chain.back()->GetControlPoint(3));
            delete_chain(chain);
            chain.push_back(joined);
        }
        // Without mid paths the bundle returns to its plain edge curves. The joined chains stay
        // allocated until AddEdgePoint or AddMidPath clears them or the bundle is destroyed.
        if (edgePoints.size() == 2)
            multiSeg = false;
    }
    MarkChanged();
}

// Puts a new path halfway between the first two chains, with as many segments as the first.
// Repeated calls keep halving the gap beside the first edge: from edges at 0 and 1 come 0.5, then
// 0.25.
void CSailFiberBundle::AddMidPath()
{
    if (multiSeg && edgePoints.size() >= 2) {
        auto second = std::next(edgePoints.begin());
        Chain mid;
        auto a = edgePoints.front().begin();
        auto b = second->begin();
        for (; a != edgePoints.front().end(); ++a) {
            auto* c = new BezierCurveD;
            // A second chain shorter than the first gives its last segment again.
            const BezierCurveD* other = b != second->end() ? *b : (second->empty() ? *a : second->back());
            for (int k = 0; k < 4; ++k)
                c->SetControlPoint(k, ((*a)->GetControlPoint(k) + other->GetControlPoint(k)) * 0.5);
            mid.push_back(c);
            if (b != second->end())
                ++b;
        }
        // Moving the chain hands its curves to edgePoints, so they have one owner and the local
        // chain frees nothing.
        edgePoints.insert(second, std::move(mid));
    } else {
        // A plain bundle becomes three single-segment chains, edge, middle and edge, which
        // AddEdgePoint can later split. Chains left from earlier are freed first.
        multiSeg = true;
        for (Chain& chain : edgePoints)
            delete_chain(chain);
        edgePoints.clear();
        auto* half = new BezierCurveD;
        for (int k = 0; k < 4; ++k)
            half->SetControlPoint(k, (edgeCurve[0].GetControlPoint(k) + edgeCurve[1].GetControlPoint(k)) * 0.5);
        edgePoints.push_back(Chain{new BezierCurveD(edgeCurve[0])});
        edgePoints.push_back(Chain{half});
        edgePoints.push_back(Chain{new BezierCurveD(edgeCurve[1])});
    }
    MarkChanged();
}
