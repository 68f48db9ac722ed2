// The section parameters as plain data for the design editor: one parameter's curve
// over the luff (designed, predicted, and the built sail's matching curve), the mold
// data table, the normalised edge tables, and the small section and batten utilities
// of the editors (selection, moving, deleting, the fixed values at foot and head).
#include "sail/CBasicSail.h"

#include "geometry/NewArray.h"
#include "geometry/curves/BezierChain.h"
#include "geometry/curves/BezierChainD.h"
#include "geometry/curves/LeechCurve.h"
#include "geometry/curves/LuffCurve.h"
#include "platform/MessageSink.h"
#include "sail/details/CSailBatten.h"
#include "sail/detail/UiFactor.h"
#include "settings/GlobalSettings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using sailviews::UiFactor;

using P = CSailSection::ParamType_t;

// These parameters run over the height in luff units while the curve is being built; the others
// run over percent of the luff. ParamCurve asks twice, once to choose x and once to turn the
// finished curve back into percent, so both steps have to agree on the set.
bool IsHeightParam(int type)
{
    return type == P::Roach || type == P::LuffTwistDepth || type == P::LuffRoach || type == P::Girth;
}

// The array form of a curve through the points: segments of two points, or the
// chain sampled at the step; null with nc = np = 0 below two points.
Point3d* CurveThrough(std::vector<Point3d>& pts, int& nc, int& np, bool straight, double step)
{
    if (pts.size() < 2) {
        nc = np = 0;
        return nullptr;
    }
    if (straight) {
        std::vector<Point3d> out;
        // Inner points are stored twice, as the end of one segment and the start of the next. Four
        // points give nc = 3 and np = 2, six entries in all, the same run layout that the sampled
        // chain returns.
        for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
            out.push_back(pts[k]);
            out.push_back(pts[k + 1]);
        }
        nc = static_cast<int>(pts.size()) - 1;
        np = 2;
        return newarray::Copy(out);
    }
    BezierChainD chain(pts.data(), static_cast<int>(pts.size()));
    return chain.Evaluate(&nc, &np, step);
}

// A sail curve sampled at 0.1, each model point mapped to a plotted (x, y).
template <class Curve, class Map> Point3d* SampledCurve(Curve& curve, int& nc, int& np, Map map)
{
    // The mapping is one to one, so the nc and np set by Evaluate also describe the returned
    // array. The model points are released here; the mapped copy belongs to the caller.
    const std::unique_ptr<Point3i[]> pts(curve.Evaluate(&nc, &np, 0.1));
    std::vector<Point3d> out;
    for (int i = 0; pts != nullptr && i < nc * np; ++i)
        out.push_back(map(pts[i]));
    return newarray::Copy(out);
}

} // namespace

// Returns a fresh list in the order of m_battens. The battens still belong to the sail, and a
// place in this list is not a place in m_battens.
std::vector<CSailBatten*> CBasicSail::GetLeechBattens()
{
    std::vector<CSailBatten*> out;
    for (CSailBatten* b : m_battens)
        if (!b->GetIsLuffFootBatten())
            out.push_back(b);
    return out;
}

// ---- Curves -------------------------------------------------------------------------------

Point3d* CBasicSail::ParamCurve(int type, int& nc, int& np, bool relative, bool straight, bool predicted)
{
    // Works in three steps: collect one point per section or batten, run a curve through them,
    // then bring x to percent of the luff. The returned array belongs to the caller and is null
    // when fewer than two points were found.
    if (m_geomDirty)
        rebuild_surface();
    const double L = m_luff;
    const double perPercent = m_luff / 100;
    std::vector<Point3d> pts;
    const bool anyOwnBatten =
        std::any_of(m_battens.begin(), m_battens.end(), [](const CSailBatten* b) { return !b->GetImported(); });
    // Roach comes from the battens if the predicted curve is wanted or at least one batten is not
    // imported. With imported battens only, the designed curve falls back to the sections' own
    // roach.
    const bool battenRoach = type == P::Roach && !m_battens.empty() && (predicted || anyOwnBatten);
    if (battenRoach) {
        pts.emplace_back(0.0, 0.0, 0.0);
        // The predicted curve runs through all battens, the designed one through the leech battens
        // only. The conditional yields a temporary vector, which the range-for keeps alive for the
        // whole loop.
        for (CSailBatten* b : predicted ? m_battens : GetLeechBattens())
            pts.emplace_back(b->GetLeechPosition() / 100 * L, b->GetRoach(), 0.0);
        // Roach closes at zero on the head, unless the last batten already stands exactly there; a
        // second point at the same x would leave the curve no width between the two.
        if (pts.back().x != L)
            pts.emplace_back(L, 0.0, 0.0);
    } else {
        for (CSailSection* s : m_sections) {
            double y = s->GetParam(type);
            // The order of the tests matters: girth chooses between designed and predicted by
            // itself, and relative forward camber comes before the predicted cases. Whatever
            // matches none of them keeps the plain parameter value.
            if (type == P::Girth)
                y = predicted ? s->GetPredictedGirth() : s->GetGirth();
            else if (type == P::FwdCamber && relative)
                y = s->GetCamber() != 0.0 ? s->GetFwdCamber(false) / s->GetCamber() * 100 : 100.0;
            else if (predicted && type == P::Camber)
                y = s->GetPredictedCamber();
            else if (predicted && type == P::Draft)
                y = s->GetPredictedDraft();
            else if (predicted && type == P::EntryAngle)
                y = s->GetPredictedEntryAngle();
            else if (predicted && type == P::ExitAngle)
                y = -s->GetPredictedExitAngle();
            // GetPosition is a fraction of the luff. On a luff of 12000, position 0.5 gives x =
            // 6000 for a height parameter and 50 for the others.
            const double x = IsHeightParam(type) ? perPercent * (s->GetPosition() * 100) : s->GetPosition() * 100;
            pts.emplace_back(x, y, 0.0);
        }
    }
    Point3d* out = CurveThrough(pts, nc, np, straight, 0.1);
    const int n = nc * np;
    // Back to percent: 6000 on a luff of 12000 becomes 50. The zero test guards the division, and
    // a null curve has nothing to convert.
    if (out != nullptr && IsHeightParam(type) && L != 0.0)
        for (int i = 0; i < n; ++i)
            out[i].x = 100 / L * out[i].x;
    // The clew section stands at 0 and the head stays at 100.
    const bool stretch = (type == P::Twist || (type == P::Roach && m_battens.empty())) && HasNegSections() &&
                         m_clewSection != nullptr;
    if (out != nullptr && stretch) {
        // With the clew section at c = 0.1, x = 10 becomes 0, 55 becomes 50 and 100 stays 100.
        // Points below the clew section turn negative.
        const double c = m_clewSection->GetPosition();
        for (int i = 0; i < n; ++i)
            out[i].x = (out[i].x - 100 * c) / (1 - c);
    }
    return out;
}

Point3d* CBasicSail::GetParamCurvePts(int type, int& nc, int& np, bool relative, bool straight)
{
    return ParamCurve(type, nc, np, relative, straight, false);
}

Point3d* CBasicSail::GetParamCurvePtsPredicted(int type, int& nc, int& np, bool relative, bool straight)
{
    return ParamCurve(type, nc, np, relative, straight, true);
}

// The curve of the built sail to lie behind the parameter's own. The flag matters for two types
// only: for Camber it chooses section depths over the maximum-depth curve, and for FwdCamber it
// asks for percent of the camber. Types without a curve return null with nc and np left as they
// were, so test the pointer before reading them.
Point3d* CBasicSail::GetParamBackgroundCurve(int type, int& nc, int& np, bool flag)
{
    const Point3i origin = GetOrigin(MAST_MAX_BEND);
    if (m_geomDirty)
        rebuild_surface();
    // Model lengths are divided by this factor for display. The angle and FwdCamber curves do not
    // use it; their x is percent of the luff, not a height.
    const double u = UiFactor();
    const double sheeting = m_sheetingAngle;
    // One point per section through a chain sampled at 0.05.
    const auto perSection = [&](auto value) {
        std::vector<Point3d> pts;
        for (CSailSection* s : m_sections)
            pts.push_back(value(*s));
        return CurveThrough(pts, nc, np, false, 0.05);
    };
    switch (type) {
    case P::Camber:
        if (!flag)
            return SampledCurve(*m_maxCurve, nc, np, [u](const Point3i& p) { return Point3d(p.z / u, p.y / u, 0); });
        return perSection([u](CSailSection& s) {
            const Point3i& l = s.GetLuffPos();
            // Camber is percent of the section length, so 3000 long at 12 gives a depth of 360. It
            // is rounded to a whole model unit before the division by u, not after.
            return Point3d(l.z / u, std::floor(s.GetSectionLength() * s.GetCamber() / 100 + 0.5) / u, 0);
        });
    case P::Draft:
        // Distance aft of the sail's origin rather than the raw x, so the position of the tack
        // drops out.
        return SampledCurve(*m_maxCurve, nc, np,
                            [u, origin](const Point3i& p) { return Point3d(p.z / u, (p.x - origin.x) / u, 0); });
    case P::Twist:
        return SampledCurve(*m_leechCurve, nc, np, [u](const Point3i& p) { return Point3d(p.z / u, p.y / u, 0); });
    case P::EntryAngle:
        if (m_sailType == Spinnaker)
            return nullptr;
        // The section's angle is turned by the sheeting angle here and in the ExitAngle case. A
        // Spinnaker gets no entry curve at all.
        return perSection([sheeting](CSailSection& s) {
            return Point3d(s.GetPosition() * 100, s.GetEntryPhysical() + sheeting, 0);
        });
    case P::ExitAngle:
        return perSection([sheeting](CSailSection& s) {
            return Point3d(s.GetPosition() * 100, s.GetExitPhysical() + sheeting, 0);
        });
    // Roach and girth share one background, the x of the leech curve over its height.
    case P::Roach:
    case P::Girth:
        return SampledCurve(*m_leechCurve, nc, np, [u](const Point3i& p) { return Point3d(p.z / u, p.x / u, 0); });
    case P::LuffRoach:
        return SampledCurve(*m_luffCurve, nc, np, [u](const Point3i& p) { return Point3d(p.z / u, p.x / u, 0); });
    case P::FwdCamber:
        return perSection([flag](CSailSection& s) {
            double y = s.GetAftCamber(false);
            if (flag)
                y = s.GetCamber() != 0.0 ? y / s.GetCamber() * 100 : 100.0;
            return Point3d(s.GetPosition() * 100, y, 0);
        });
    default:
        return nullptr;
    }
}

// ---- Mold data ----------------------------------------------------------------------------

Point2d* CBasicSail::GetMoldData(int& rows, int& columns)
{
    // One row per section in sail order, each of six pairs stored side by side, so column c of row
    // r lies at 6 * r + c: row 2, column 3 is entry 15. The last two columns use only their first
    // value. SetMoldData reads this same layout, so the two have to change together.
    rows = static_cast<int>(m_sections.size());
    columns = 6;
    std::vector<Point2d> t;
    for (CSailSection* s : m_sections) {
        t.emplace_back(s->GetPosition(), s->GetCamber());
        t.emplace_back(s->GetDraft(), s->GetTwist());
        t.emplace_back(s->GetEntryA(), s->GetExitA());
        t.emplace_back(s->GetEntryMag(), s->GetExitMag());
        t.emplace_back(s->GetMidMag(), 0.0);
        t.emplace_back(s->GetMidMagAft(), 0.0);
    }
    return newarray::Copy(t);
}

// Five columns here, without the aft middle magnitude. Only camber, draft and the two angles are
// predicted; position, twist and the magnitudes are the designed values.
Point2d* CBasicSail::GetMoldDataPredicted(int& rows, int& columns)
{
    rows = static_cast<int>(m_sections.size());
    columns = 5;
    std::vector<Point2d> t;
    for (CSailSection* s : m_sections) {
        t.emplace_back(s->GetPosition(), s->GetPredictedCamber());
        t.emplace_back(s->GetPredictedDraft(), s->GetTwist());
        t.emplace_back(s->GetPredictedEntryAngle(), s->GetPredictedExitAngle());
        t.emplace_back(s->GetEntryMag(), s->GetExitMag());
        t.emplace_back(s->GetMidMag(), 0.0);
    }
    return newarray::Copy(t);
}

// Uses the girth each section returns from GetGirth, over heights in luff units, the unit in which
// SetMoldData looks the curve up. The clew section is left out when the sail has sections below
// it. The caller owns the chain.
BezierChainD* CBasicSail::StoredGirthCurve()
{
    std::vector<Point3d> pts;
    const double perPercent = m_luff / 100;
    for (CSailSection* s : m_sections) {
        if (HasNegSections() && s == m_clewSection)
            continue;
        pts.emplace_back(perPercent * (s->GetPosition() * 100), s->GetGirth(), 0.0);
    }
    return new BezierChainD(pts.data(), static_cast<int>(pts.size()));
}

// Replaces all sections by the rows of the table, in their order. Both widths are accepted, the
// five columns of the predicted table and the six of the full one. A rejected table leaves the
// sail as it was.
void CBasicSail::SetMoldData(Point2d* table, int rows, int columns)
{
    // A table without rows would leave the sail without its foot and head sections.
    if ((columns != 5 && columns != 6) || table == nullptr || rows < 1) {
        AfxMessageBox("Imported mold data has invalid format.", MB_OK);
        return;
    }
    const bool spin = m_sailType == Spinnaker || m_sailType == Asym;
    // The table has no roach, luff roach, twist depth or girth, so these are kept as curves over
    // the height. They must be built before DeleteSections, because afterwards the sections they
    // are read from are gone.
    const std::unique_ptr<BezierChainD> roach(BuildParamCurve(P::Roach));
    const std::unique_ptr<BezierChainD> luffRoach(m_sailType == Asym ? BuildParamCurve(P::LuffRoach) : nullptr);
    const std::unique_ptr<BezierChainD> twistDepth(spin ? BuildParamCurve(P::LuffTwistDepth) : nullptr);
    const std::unique_ptr<BezierChainD> girth(spin ? StoredGirthCurve() : nullptr);
    DeleteSections();
    for (int r = 0; r < rows; ++r) {
        const Point2d* row = table + static_cast<std::ptrdiff_t>(r) * columns;
        auto* s = new CSailSection(*this);
        s->SetPosition(row[0].x);
        s->SetCamber(row[0].y, m_enforceGirth);
        s->SetDraft(row[1].x);
        s->SetTwist(row[1].y);
        s->SetEntryA(row[2].x);
        s->SetExitA(row[2].y);
        s->SetEntryMag(row[3].x);
        s->SetExitMag(row[3].y);
        s->SetMidMag(row[4].x);
        // A five-column row ends at row[4]; reading row[5] there would take the next section's
        // position, or run past the table on the last row.
        if (columns == 6)
            s->SetMidMagAft(row[5].x);
        m_sections.push_back(s);
    }
    for (CSailSection* s : m_sections) {
        // The kept curves are read at the new section's own height, so the number and spacing of
        // sections may differ from before. Position 0.25 on a luff of 12000 reads them at 3000.
        const double h = m_luff * s->GetPosition();
        s->SetParam(P::Roach, roach->InterpY(h), m_enforceGirth);
        if (luffRoach)
            s->SetParam(P::LuffRoach, luffRoach->InterpY(h), m_enforceGirth);
        if (twistDepth)
            s->SetParam(P::LuffTwistDepth, twistDepth->InterpY(h), m_enforceGirth);
        if (girth)
            s->SetParam(P::Girth, girth->InterpY(h), m_enforceGirth);
    }
    SetGeomDirty(true);
}

// ---- Normalised edge tables ---------------------------------------------------------------

Point2d* CBasicSail::EdgeTable(int type, int& count)
{
    // Makes the table free of the sail's size: x as a fraction of the luff, y as a fraction of the
    // foot, or of the luff length for LuffTwistDepth. A roach of 200 on a foot of 4000 becomes
    // 0.05. SetEdgeTable multiplies by the same lengths, so both need the same scale rule.
    const double L = m_luff;
    const double F = m_foot;
    const double scale = type == P::LuffTwistDepth ? GetLuffLength() : F;
    std::vector<Point2d> t;
    // With battens the roach table has one entry per batten between fixed zeros at foot and head,
    // since the battens then carry the roach.
    if (type == P::Roach && !m_battens.empty()) {
        t.emplace_back(0.0, 0.0);
        for (CSailBatten* b : m_battens)
            t.emplace_back(b->GetLeechPosition() / 100, b->GetRoach() / scale);
        t.emplace_back(1.0, 0.0);
    } else if (type == P::Girth) {
        for (CSailSection* s : m_sections)
            if (!(HasNegSections() && s == m_clewSection))
                t.emplace_back(s->GetPosition(), s->GetGirth() / scale);
    } else {
        const std::unique_ptr<BezierChainD> curve(BuildParamCurve(type));
        int n = 0;
        // The points are read in place and copied into t before the chain is destroyed at the end
        // of the block.
        const Point3d* through = curve->GetPoints(n);
        for (int i = 0; i < n; ++i)
            t.emplace_back(through[i].x / L, through[i].y / scale);
    }
    return newarray::Copy(t, count);
}

Point2d* CBasicSail::GetRoachData(int& count) { return EdgeTable(P::Roach, count); }
Point2d* CBasicSail::GetLuffRoachData(int& count) { return EdgeTable(P::LuffRoach, count); }
Point2d* CBasicSail::GetOffsetData(int& count) { return EdgeTable(P::LuffTwistDepth, count); }
Point2d* CBasicSail::GetGirthData(int& count) { return EdgeTable(P::Girth, count); }

// Scales the table to this sail's luff and foot, runs a chain through it and reads that at each
// batten or section. The table may therefore have any number of points from two up, and may come
// from a sail of another size. Shorter or null tables change nothing.
void CBasicSail::SetEdgeTable(int type, Point2d* table, int count)
{
    if (table == nullptr || count < 2)
        return;
    const double L = m_luff;
    const double scale = type == P::LuffTwistDepth ? GetLuffLength() : m_foot;
    std::vector<Point3d> pts;
    for (int i = 0; i < count; ++i)
        pts.emplace_back(L * table[i].x, scale * table[i].y, 0.0);
    BezierChainD chain;
    chain.SetPoints(pts.data(), count);
    if (type == P::Roach && !m_battens.empty()) {
        for (CSailBatten* b : m_battens) {
            // Battens take whole model units and the fraction is cut off, so 181.7 is stored as
            // 181.
            b->SetRoach(modelunits::truncate(chain.InterpY(b->GetLeechPosition() / 100 * L)));
            b->SetDirty(true);
        }
        SetGeomDirty(true);
        // With battens present the sections' own roach stays untouched.
        return;
    }
    for (CSailSection* s : m_sections)
        s->SetParam(type, chain.InterpY(L * s->GetPosition()), m_enforceGirth);
}

void CBasicSail::SetRoachData(Point2d* table, int count) { SetEdgeTable(P::Roach, table, count); }
void CBasicSail::SetLuffRoachData(Point2d* table, int count) { SetEdgeTable(P::LuffRoach, table, count); }
void CBasicSail::SetOffsetData(Point2d* table, int count) { SetEdgeTable(P::LuffTwistDepth, table, count); }
void CBasicSail::SetGirthData(Point2d* table, int count) { SetEdgeTable(P::Girth, table, count); }

// ---- Selection and section utilities ------------------------------------------------------

template <class T> static T* SelectIn(std::vector<T*>& list, int index)
{
    // Clearing comes first, so an index out of range, such as -1, serves to drop the whole
    // selection and returns null.
    for (T* item : list)
        item->SetSelected(false);
    if (index < 0 || index >= static_cast<int>(list.size()))
        return nullptr;
    list[index]->SetSelected(true);
    return list[index];
}

// Gives the first selected section and its place in m_sections, or null and -1 when none is
// selected. GetSelectedBatten works the same way on the battens.
CSailSection* CBasicSail::GetSelectedSection(int& index)
{
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        if (m_sections[i]->IsSelected()) {
            index = static_cast<int>(i);
            return m_sections[i];
        }
    index = -1;
    return nullptr;
}

CSailBatten* CBasicSail::GetSelectedBatten(int& index)
{
    for (std::size_t i = 0; i < m_battens.size(); ++i)
        if (m_battens[i]->GetSelected()) {
            index = static_cast<int>(i);
            return m_battens[i];
        }
    index = -1;
    return nullptr;
}

CSailSection* CBasicSail::SelectSection(int index) { return SelectIn(m_sections, index); }

CSailBatten* CBasicSail::SelectBatten(int index) { return SelectIn(m_battens, index); }

CSailBatten* CBasicSail::SelectLeechBatten(int index)
{
    // SelectIn clears only the list it is given, here the leech battens, so a selected luff-foot
    // batten would otherwise stay selected beside the new one.
    for (CSailBatten* b : m_battens)
        b->SetSelected(false);
    // The index counts leech battens only: with a luff-foot batten first in m_battens, index 0
    // selects m_battens[1].
    std::vector<CSailBatten*> leech = GetLeechBattens();
    return SelectIn(leech, index);
}

void CBasicSail::EditSectionHeight(double position, int index)
{
    // The first and last sections stay put: of five, only indices 1 to 3 can move. The cast to int
    // keeps size minus 2 negative on a short list instead of wrapping round.
    if (index < 1 || index > static_cast<int>(m_sections.size()) - 2)
        return;
    CSailSection* s = m_sections[index];
    if (s->IsClewSection() || s->IsHeadSection())
        return;
    s->SetPosition(position);
}

void CBasicSail::ForceConstants()
{
    if (m_sections.empty())
        return;
    // Sections run from foot to head. When some lie below the clew, the front one is not the foot
    // in this sense and the clew section takes the zero twist and roach.
    CSailSection* foot = HasNegSections() && m_clewSection != nullptr ? m_clewSection : m_sections.front();
    foot->SetTwist(0.0);
    foot->SetRoach(0);
    // The setter gives a symmetric spinnaker's mirrored twist the same 0.
    CSailSection* head = m_sections.back();
    head->SetTwist(0.0);
    head->SetRoach(0);
}

// Takes the section out of the list without deleting it and returns nothing, so the caller has to
// fetch the pointer beforehand and release it afterwards. The ends, the clew and the head are
// refused without a message.
void CBasicSail::DeleteSection(int index)
{
    if (index < 1 || index > static_cast<int>(m_sections.size()) - 2)
        return;
    // The caller keeps the section it takes out; the sail must not point at it.
    CSailSection* s = m_sections[index];
    if (s->IsClewSection() || s->IsHeadSection() || s == m_clewSection || s == m_headSection)
        return;
    // The throat section may be removed, but the sail's separate pointer to it has to be cleared,
    // or it would dangle once the caller deletes the section.
    if (s == m_throatSection)
        m_throatSection = nullptr;
    m_sections.erase(m_sections.begin() + index);
    SetGeomDirty(true);
}
