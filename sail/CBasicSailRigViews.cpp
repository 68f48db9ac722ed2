// The rig behind the sail in the 2D design view: the mast band of its section depth,
// the boom, the spreaders and the stays, drawn from the rig model for one bend state.
// An asymmetric spinnaker sees the rig in its own plane.
#include "sail/CBasicSail.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/CEditableCurve.h"
#include "platform/Dc.h"
#include "platform/GdiPlus.h"
#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/CRigSpreader.h"
#include "rig/MastTube.h"
#include "sail/detail/SideView.h"
#include "settings/GlobalSettings.h"

#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

using modelunits::roundHalfUp;
using modelunits::truncate;

namespace {

constexpr int kRigSideView = 2;
// The spreader marks reach this many pixels past the mast's face and centre line.
constexpr int kSpreaderOverhang = 4;

enum class RigPen { Spar, Wire, Black };

struct RigLine {
    Point2i a;
    Point2i b;
    RigPen pen = RigPen::Spar;
    // Pixels; 0 takes the pen's own width.
    double width = 0.0;
};

// What a rig view draws, in screen pixels, for either device.
struct RigPicture {
    std::vector<Point2i> band;
    std::vector<RigLine> lines;
    std::vector<std::vector<Point2i>> polylines;
};

// The mast that carries the sail and, for a genoa, its stay on that mast.
void MountOf(CBasicSail& sail, int& mast, int& stay)
{
    mast = sail.GetRigMount();
    stay = 0;
    if (sail.GetSailType() == CBasicSail::Genoa) {
        mast = 0;
        if (sail.HasRigData())
            sail.GetRigData().GetMountLocation(sail.GetRigMount(), mast, stay);
    }
}

MastCore& CoreOf(CRigData& rig, int mast)
{
    if (mast <= 0)
        return rig;
    if (mast - 1 >= rig.GetNumMasts())
        throw std::out_of_range("invalid vector<T> subscript");
    return *rig.GetMastData(mast - 1);
}

// The mast's centre line of the bend state above the boom, as its curves give it.
std::vector<Point3i> CentreLine(MastCore& core, ActiveMast state)
{
    CEditableCurve* maxBend = core.GetMastBendDataXZ();
    CEditableCurve* preBend = core.GetMastBendDataPreXZ();
    if (state == MAST_MID_BEND)
        return maxBend != nullptr && preBend != nullptr ? GetMastMidBendPoints(preBend, maxBend, nullptr)
                                                        : std::vector<Point3i>();
    CEditableCurve* curve = state == MAST_PRE_BEND ? preBend : maxBend;
    BezierChain* chain = curve != nullptr ? curve->GetCurve() : nullptr;
    if (chain == nullptr)
        return {};
    int nc = 0;
    int np = 0;
    const std::unique_ptr<Point3i[]> pts(chain->Evaluate(&nc, &np, 0.01));
    return pts != nullptr ? std::vector<Point3i>(pts.get(), pts.get() + nc * np) : std::vector<Point3i>();
}

// The mast's frame: raked, then set on the boom position and the mast base.
struct MastFrame {
    Point3i boom;
    int base = 0;
    void SetAngle(double a)
    {
        cosA = std::cos(a);
        sinA = std::sin(a);
    }
    // Point3i::rotateY's turn, its cosine and sine worked out once for the whole line.
    Point3i Place(const Point3i& p) const
    {
        const Point3i r(truncate(p.x * cosA + p.z * sinA), p.y, truncate(-p.x * sinA + p.z * cosA));
        return Point3i(r.x + boom.x, r.y + boom.y, r.z + boom.z + base);
    }

private:
    double cosA = 1.0;
    double sinA = 0.0;
};

// The view's mapping: u is x in the side view and y in the front view; only the side
// view mirrors.
struct RigScreen {
    Point2i origin;
    double su = 0.0;
    double s = 0.0;
    bool side = true;
    int U(const Point3i& p) const { return side ? p.x : p.y; }
    Point2i At(double u, double z) const { return sideview::ToScreen(u, z, origin, su, s); }
    Point2i At(const Point3i& p) const { return At(U(p), p.z); }
};

// The band of the mast's section depth beside the placed centre line c (its first
// point the mast foot): the outer edge forward of it, back down the centre line.
std::vector<Point2i> MastBand(CRigData& rig, int mast, const std::vector<Point3i>& c, const RigScreen& v)
{
    const std::size_t n = c.size();
    std::vector<Point2i> outer;
    std::vector<Point2i> centre;
    outer.reserve(n);
    centre.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Point3i& a = c[i == 0 ? 0 : i == n - 1 ? n - 2 : i - 1];
        const Point3i& b = c[i == 0 ? 1 : i == n - 1 ? n - 1 : i + 1];
        const double du = static_cast<double>(v.U(b)) - v.U(a);
        const double dz = static_cast<double>(b.z) - a.z;
        const double len = std::hypot(du, dz);
        const int size = v.side ? rig.GetMastSectionLongAt(mast, c[i].z) : rig.GetMastSectionTranAt(mast, c[i].z);
        const double L = std::max(size, 0);
        const Point2i at = v.At(c[i]);
        centre.push_back(at);
        if (len <= 0.0) {
            outer.push_back(at);
            continue;
        }
        outer.push_back(Point2i(roundHalfUp(at.x - dz * L * v.su / len), roundHalfUp(at.y + du * L * v.s / len)));
    }
    outer.insert(outer.end(), centre.rbegin(), centre.rend());
    return outer;
}

// Where the unplaced centre line crosses height z (relative to the boom), placed.
bool CentreLineAt(std::vector<Point3i>& raw, int z, const MastFrame& f, Point3i& out)
{
    Point3i hit;
    if (raw.size() < 2 ||
        !GeomUtil::PolylinePlaneIntersect(raw.data(), static_cast<int>(raw.size()), Point2d(-100000, z),
                                          Point2d(100000, z), hit))
        return false;
    out = f.Place(hit);
    return true;
}

// The stays of the side view, with the wire pen: the backstay from the crane at the
// masthead down to its chain plate (a mast of a rig without extra masts, or an extra
// mast with its own backstay), and the forestay from the mast's forward face, out along
// its crane, down to its base. P is the placed centre line, raw the unplaced one; at
// takes a point (x, z) of the rig to the screen.
template <class ToScreen>
void AddStays(RigPicture& pic, CRigData& rig, int mast, int stay, std::vector<Point3i>& raw,
              const std::vector<Point3i>& P, const MastFrame& f, ToScreen at)
{
    const int k = f.base;
    const bool backstay =
        mast == 0 ? rig.GetNumMasts() == 0 && rig.MastCore::GetHasBackstay() : rig.GetHasBackstay(mast);
    if (backstay) {
        const Point3i& T = P.back();
        const Point2d offset = rig.GetBackstayOffset(mast);
        const Point2i plate = offset.x != 0.0 && offset.y != 0.0
                                  ? at(offset.x, offset.y)
                                  : at(f.boom.x + rig.GetBoomLength(mast) + rig.GetBackstayPosition(mast), f.boom.z + k);
        pic.polylines.push_back({at(T.x, T.z), at(T.x + rig.GetCraneLength(mast), T.z), plate});
    }
    int height = rig.GetForestayHeight(0);
    int base = rig.GetForestayBase(0);
    int pin = rig.GetForestayPin(0);
    if (mast == 0) {
        height = rig.GetForestayHeight(stay);
        base = rig.GetForestayBase(stay);
        pin = rig.GetForestayPin(stay);
    } else if (const CForeTriangle* own = rig.GetMastData(mast - 1)->GetForestay(stay)) {
        height = own->GetForestayHeight();
        base = own->GetForestayBase();
        pin = own->GetForestayPin();
    }
    Point3i top;
    bool found = CentreLineAt(raw, height - f.boom.z, f, top);
    if (!found && raw.back().z == height - f.boom.z) {
        top = P.back();
        found = true;
    }
    if (found) {
        const int face = top.x - std::max(rig.GetMastSectionLongAt(mast, top.z), 0);
        const int crane = face - rig.GetForestayCrane();
        const int foot = -base - std::max(rig.GetMastSectionLongAt(mast, 0), 0);
        pic.polylines.push_back({at(face, top.z), at(crane, top.z), at(foot, pin)});
    }
}

RigPicture BuildRig(CBasicSail& sail, int view, ActiveMast state, bool spreaders, bool mirror, bool device)
{
    RigPicture pic;
    CRigData& rig = sail.GetRigData();
    int mast = 0;
    int stay = 0;
    MountOf(sail, mast, stay);
    MastCore& core = CoreOf(rig, mast);
    const CBasicSail::SailType_t type = sail.GetSailType();
    const bool side = view == kRigSideView;
    RigScreen v;
    v.side = side;
    v.s = sail.GetVRenderScale();
    v.su = side && mirror ? -v.s : v.s;
    v.origin = sail.GetVOffset();
    if (!device && type == CBasicSail::Dhow && side)
        v.origin.x = truncate(v.origin.x - rig.GetDhowTack(sail.GetRigMount()).x * v.su);

    MastFrame f;
    f.SetAngle(rig.GetMastAngle(mast, state));
    f.boom = rig.GetBoomPosition(mast, state);
    f.base = rig.GetMastBase(mast);
    std::vector<Point3i> raw = CentreLine(core, state);
    if (raw.empty())
        return pic;
    std::vector<Point3i> P;
    P.reserve(raw.size());
    for (const Point3i& p : raw)
        P.push_back(f.Place(p));
    if (!side)
        v.origin.x += roundHalfUp(P[0].x * v.s);
    std::vector<Point3i> c;
    c.reserve(P.size() + 1);
    c.emplace_back(P[0].x, P[0].y, P[0].z - f.boom.z);
    c.insert(c.end(), P.begin(), P.end());
    pic.band = MastBand(rig, mast, c, v);

    const int k = f.base;
    if (side) {
        const int depth = rig.GetBoomSection(mast).y;
        if (device) {
            // Level at the boom height from the mast to the boom end, the pen as wide
            // as the mast section there.
            const int boomZ = f.boom.z + k;
            const double width = rig.GetMastSectionLongAt(mast, boomZ) * v.s;
            const int lower = truncate(width / 2);
            Point2i a = v.At(f.boom.x, boomZ);
            Point2i b = v.At(f.boom.x + rig.GetBoomLength(mast), boomZ);
            a.y += lower;
            b.y += lower;
            pic.lines.push_back(RigLine{a, b, RigPen::Spar, width});
        } else {
            const Point3i G(f.boom.x + rig.GetDhowTack(mast).x, f.boom.y, f.boom.z + k);
            const bool turns = type == CBasicSail::Main || type == CBasicSail::Gaff || type == CBasicSail::GaffLow ||
                               type == CBasicSail::Dhow;
            const double foot = turns ? sail.GetFootAngle() * modelunits::kDegree : 0.0;
            const Point3i E0 = Point3i(G.x + rig.GetBoomLength(mast), G.y, G.z).rotateYabout(G, -foot);
            // The thick line hangs below the gooseneck-to-end line, its upper edge on it.
            const Point3i down = G.translate_orthogonalXZ(E0, depth / 2.0) - G;
            pic.lines.push_back(RigLine{v.At(G + down), v.At(E0 + down), RigPen::Spar,
                                        static_cast<double>(roundHalfUp(depth * v.s))});
            const int maxE = rig.GetMaxE(0);
            if (maxE > 0) {
                const Point3i m = G.translate_toward(E0, maxE);
                const Point3i across = m.translate_orthogonalXZ(E0 + (m - G), depth);
                pic.lines.push_back(RigLine{v.At(m), v.At(across), RigPen::Black});
            }
        }
    }
    const int maxP = rig.GetMaxP(0);
    if (!device && maxP > 0) {
        for (int z : {0, maxP}) {
            const Point3i p = rig.GetMastPositionAt(0, z, true, state);
            if (side) {
                const int L = rig.GetMastSectionLongAtZRef(0, z);
                pic.lines.push_back(RigLine{v.At(p.x - L, p.z + k), v.At(p.x, p.z + k), RigPen::Black});
            } else {
                const int T = rig.GetMastSectionTranAt(0, z);
                pic.lines.push_back(RigLine{v.At(p.y - T, p.z + k), v.At(p.y, p.z + k), RigPen::Black});
            }
        }
    }
    if (spreaders) {
        for (CRigSpreader* spreader : core.GetSpreaders()) {
            if (spreader == nullptr)
                continue;
            Point3i at;
            if (!CentreLineAt(raw, spreader->GetHeight() - f.boom.z, f, at))
                continue;
            const int size = side ? rig.GetMastSectionLongAt(mast, at.z) : rig.GetMastSectionTranAt(mast, at.z);
            const int dir = v.su < 0 ? -1 : 1;
            Point2i a = v.At(v.U(at) - size, at.z);
            Point2i b = v.At(at);
            a.x -= dir * kSpreaderOverhang;
            b.x += dir * kSpreaderOverhang;
            pic.lines.push_back(RigLine{a, b, RigPen::Spar});
        }
    }
    if (!side)
        return pic;

    AddStays(pic, rig, mast, stay, raw, P, f, [&](double x, double z) { return v.At(x, z); });
    return pic;
}

// The asymmetric spinnaker's plane: the rig turned by the luff's lean, swung by the
// sheeting angle about the line from the pole end to the halyard, set on the pole end.
RigPicture BuildRigAsym(CBasicSail& sail, int view, ActiveMast state, bool spreaders)
{
    RigPicture pic;
    CRigData& rig = sail.GetRigData();
    const int hoist = sail.GetRigMount();
    const Point3i pole = rig.GetSpinPoleEndPoint(hoist, true);
    const Point3i halyard = rig.GetSpinMastPoint(hoist);
    const double alpha = rig.GetSpinLuffAngle(hoist);
    const double gamma = sail.GetStraightLuffAngle() - (modelunits::kPi / 2 - alpha);
    const double psi = -sail.GetSheetingAngle() * modelunits::kDegree;
    const Point3i axis = halyard - pole;
    const auto frame = [&](const Point3i& p) { return p.rotateY(-gamma) - pole; };
    const auto swung = [&](const Point3i& p) { return p.rotateY(-gamma).rotateAbout(Point3i(), axis, psi) - pole; };

    MastFrame f;
    f.SetAngle(rig.GetMastAngle(0, rig.GetActiveMast()));
    f.boom = rig.GetBoomPosition(0, rig.GetActiveMast());
    f.base = rig.GetMastBase(0);
    // The mid-bend state is drawn from the mid-bend line, as DrawRig draws it.
    std::vector<Point3i> raw = CentreLine(rig, state);
    if (raw.empty())
        return pic;
    std::vector<Point3i> placed;
    std::vector<Point3i> mastLine;
    for (const Point3i& p : raw) {
        placed.push_back(f.Place(p));
        mastLine.push_back(frame(placed.back()));
    }
    const bool side = view == kRigSideView;
    RigScreen v;
    v.side = side;
    v.s = sail.GetVRenderScale();
    v.su = v.s;
    v.origin = sail.GetVOffset();
    if (side)
        v.origin.x += 2;
    const int k = f.base;
    const Point3i& m0 = mastLine.front();
    pic.lines.push_back(RigLine{v.At(v.U(m0), m0.z - k), v.At(m0)});
    std::vector<Point2i> line;
    for (const Point3i& p : mastLine)
        line.push_back(v.At(p));
    pic.polylines.push_back(line);
    const Point3i boomA = swung(f.boom);
    const Point3i boomB = swung(Point3i(f.boom.x + rig.GetBoomLength(0), f.boom.y, f.boom.z));
    pic.lines.push_back(RigLine{v.At(v.U(boomA), boomA.z + k), v.At(v.U(boomB), boomB.z + k)});
    if (spreaders) {
        for (CRigSpreader* spreader : rig.GetSpreaders()) {
            Point3i at;
            if (spreader == nullptr || !CentreLineAt(raw, spreader->GetHeight() - f.boom.z, f, at))
                continue;
            const Point2i c = v.At(frame(at));
            pic.lines.push_back(RigLine{Point2i(c.x - 4, c.y), Point2i(c.x + 4, c.y)});
        }
    }
    // The stays as the other sails' rig view draws them, each point taken into the
    // spinnaker's plane as the mast is.
    if (side) {
        AddStays(pic, rig, 0, 0, raw, placed, f, [&](double x, double z) {
            return v.At(frame(Point3i(roundHalfUp(x), 0, roundHalfUp(z))));
        });
    }
    return pic;
}

// Asymmetric spinnaker stays are drawn in wire; its mast and boom in spar pens.
struct Pens {
    colourRef spar;
    colourRef wire;
    Pens()
    {
        if (const GlobalSettings* s = GetGlobalSettings()) {
            spar = s->Get3DSparsColour();
            wire = s->Get3DWiresColour();
        }
    }
};

void Render(Gdiplus::Graphics& g, const RigPicture& pic, bool stayPolylinesInWire)
{
    const Pens colours;
    Gdiplus::Pen spar(sideview::Opaque(colours.spar), 4.0f);
    Gdiplus::Pen wire(sideview::Opaque(colours.wire), 1.0f);
    Gdiplus::Pen black(Gdiplus::Color(255, 0, 0, 0), 1.0f);
    if (pic.band.size() >= 3) {
        Gdiplus::SolidBrush brush(sideview::Opaque(colours.spar));
        std::vector<Gdiplus::Point> pts;
        for (const Point2i& p : pic.band)
            pts.emplace_back(p.x, p.y);
        g.FillPolygon(&brush, pts.data(), static_cast<int>(pts.size()), Gdiplus::FillModeWinding);
    }
    for (const RigLine& l : pic.lines) {
        Gdiplus::Pen* pen = l.pen == RigPen::Wire ? &wire : l.pen == RigPen::Black ? &black : &spar;
        if (l.width > 0.0) {
            Gdiplus::Pen wide(sideview::Opaque(colours.spar), static_cast<float>(l.width));
            g.DrawLine(&wide, l.a.x, l.a.y, l.b.x, l.b.y);
        } else {
            g.DrawLine(pen, l.a.x, l.a.y, l.b.x, l.b.y);
        }
    }
    for (std::size_t i = 0; i < pic.polylines.size(); ++i) {
        const std::vector<Point2i>& run = pic.polylines[i];
        Gdiplus::Pen* pen = stayPolylinesInWire || i > 0 ? &wire : &spar;
        for (std::size_t j = 0; j + 1 < run.size(); ++j)
            g.DrawLine(pen, run[j].x, run[j].y, run[j + 1].x, run[j + 1].y);
    }
}

void Render(CDC* dc, const RigPicture& pic, bool stayPolylinesInWire)
{
    const Pens colours;
    CPen spar(PS_SOLID, 4, colours.spar.GetRGB());
    CPen wire(PS_SOLID, 1, colours.wire.GetRGB());
    CPen* old = dc->SelectObject(&spar);
    if (pic.band.size() >= 3) {
        std::vector<POINT> pts;
        for (const Point2i& p : pic.band)
            pts.push_back(POINT{p.x, p.y});
        CRgn region;
        region.CreatePolygonRgn(pts.data(), static_cast<int>(pts.size()), WINDING);
        CBrush brush(colours.spar.GetRGB());
        dc->FillRgn(&region, &brush);
    }
    for (const RigLine& l : pic.lines) {
        CPen wide(PS_SOLID, l.width > 0.0 ? truncate(l.width) : 4, colours.spar.GetRGB());
        dc->SelectObject(l.pen == RigPen::Wire ? &wire : &wide);
        dc->MoveTo(l.a.x, l.a.y);
        dc->LineTo(l.b.x, l.b.y);
        dc->SelectObject(&spar);
    }
    for (std::size_t i = 0; i < pic.polylines.size(); ++i) {
        dc->SelectObject(stayPolylinesInWire || i > 0 ? &wire : &spar);
        std::vector<POINT> pts;
        for (const Point2i& p : pic.polylines[i])
            pts.push_back(POINT{p.x, p.y});
        dc->Polyline(pts.data(), static_cast<int>(pts.size()));
    }
    dc->SelectObject(old);
}

} // namespace

void CBasicSail::DrawRig(Gdiplus::Graphics& g, ViewAxisType_t axis, int width, int height, ActiveMast state,
                         bool spreaders, bool mirror)
{
    if (m_rig == nullptr)
        return;
    if (m_sailType == Asym) {
        DrawRigAsym(g, axis, width, height, state, spreaders);
        return;
    }
    Render(g, BuildRig(*this, static_cast<int>(axis), state, spreaders, mirror, false), true);
}

void CBasicSail::DrawRig(CDC* dc, ViewAxisType_t axis, int width, int height, ActiveMast state, bool spreaders)
{
    if (m_rig == nullptr)
        return;
    if (m_sailType == Asym) {
        DrawRigAsym(dc, axis, width, height, state, spreaders);
        return;
    }
    Render(dc, BuildRig(*this, static_cast<int>(axis), state, spreaders, false, true), true);
}

void CBasicSail::DrawRigAsym(Gdiplus::Graphics& g, ViewAxisType_t axis, int /*width*/, int /*height*/,
                             ActiveMast state, bool spreaders)
{
    if (m_rig != nullptr)
        Render(g, BuildRigAsym(*this, static_cast<int>(axis), state, spreaders), false);
}

void CBasicSail::DrawRigAsym(CDC* dc, ViewAxisType_t axis, int /*width*/, int /*height*/, ActiveMast state,
                             bool spreaders)
{
    if (m_rig != nullptr)
        Render(dc, BuildRigAsym(*this, static_cast<int>(axis), state, spreaders), false);
}
