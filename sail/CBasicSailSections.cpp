// The sail's list of design sections kept in order, sections made from the curves of
// the others, and any section parameter read, smoothed or straightened over height.
#include "sail/CBasicSail.h"

#include "geometry/curves/BezierChainD.h"
#include "geometry/ModelRounding.h"
#include "platform/MessageSink.h"
#include "platform/ObjectList.h"
#include "sail/details/CSailBatten.h"
#include "sail/CSailSection.h"
#include "sail/CWizardHelper.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

using modelunits::truncate;

namespace {

// The parameter numbers this file reads and writes by name.
constexpr int Camber = 1;
constexpr int Draft = 2;
constexpr int Twist = 3;
constexpr int EntryAngle = 4;
constexpr int ExitAngle = 5;
constexpr int Roach = 6;
constexpr int LuffTwistDepth = 7;
constexpr int LuffRoach = 8;
constexpr int MidMagAft = 10;
constexpr int EntryMag = 15;
constexpr int MidMag = 16;
constexpr int ExitMag = 17;
constexpr int Girth = 18;
constexpr int Ellipse = 19;

// Where a section at pos goes in the list: before the first at or above it.
std::vector<CSailSection*>::iterator PlaceFor(std::vector<CSailSection*>& sections, double pos)
{
    return std::find_if(sections.begin(), sections.end(),
                        [pos](const CSailSection* other) { return other->GetPosition() >= pos; });
}

// A surface built before a section was added would answer for a sail whose sections
// it does not have, while the corner lookups already read the new list (a section
// below the foot asks the built clew of a clew section that build never made). The
// build adds its own corner and throat sections to a sail it is building anyway.
void SectionListChanged(CBasicSail& sail, bool building)
{
    if (!building)
        sail.SetGeomDirty(true);
}

constexpr double kLowestPosition = -0.5;
constexpr double kHighestPosition = 2.0;
// A section added below the first or above the last lies this far beyond it, and no
// lower than this.
constexpr double kEndSectionStep = 0.05;
constexpr double kLowestAddedPosition = -0.45;
// The last batten sits at the head when its leech position is this close to 100.
constexpr double kHeadBattenTolerance = 1e-5;

// Lengths are plotted against height in model units per percent of the luff, so that
// their curve has the shape of the sail.
bool IsLengthParam(int type)
{
    return type == Roach || type == LuffTwistDepth || type == LuffRoach || type == Girth;
}

// The section's value of a parameter as stored: the exit angle keeps its sign.
double SectionValue(CSailSection& s, int type)
{
    switch (type) {
    case Camber: return s.GetCamber();
    case Draft: return s.GetDraft();
    case Twist: return s.GetTwist();
    case EntryAngle: return s.GetEntryA();
    case ExitAngle: return s.GetExitA();
    case Roach: return s.GetRoach();
    case LuffTwistDepth: return s.GetLuffTwistDepth();
    case LuffRoach: return s.GetLuffRoach();
    case MidMagAft: return s.GetMidMagAft();
    case EntryMag: return s.GetEntryMag();
    case MidMag: return s.GetMidMag();
    case ExitMag: return s.GetExitMag();
    case Girth: return s.GetGirth();
    case Ellipse: return s.GetEllipse();
    default: return 0.0;
    }
}

// Writes a smoothed or straightened value back through the section's own rules.
void ApplyValue(CSailSection& s, int type, double v)
{
    switch (type) {
    case Camber:
        s.SetCamber(v, s.GetSail() != nullptr && s.GetSail()->GetEnforceGirth());
        break;
    case Draft: s.SetDraft(v); break;
    case Twist: s.SetTwist(v); break;
    case EntryAngle: s.SetEntryA(v); break;
    case ExitAngle: s.SetExitA(v); break;
    case Roach: s.SetRoach(modelunits::roundHalfUp(v)); break;
    case LuffTwistDepth: s.SetLuffTwistDepth(truncate(v)); break;
    case LuffRoach:
        // The foot section has no luff roach.
        if (s.GetPosition() != 0.0)
            s.SetLuffRoach(modelunits::roundHalfUp(v));
        s.SetDirty(true);
        break;
    case MidMagAft: s.SetMidMagAft(v); break;
    case EntryMag: s.SetEntryMag(v); break;
    case MidMag: s.SetMidMag(v); break;
    case ExitMag: s.SetExitMag(v); break;
    case Girth: s.SetGirth(truncate(v)); break;
    case Ellipse: s.SetEllipse(v, true); break;
    default: break;
    }
}

// Clew and head sections the section build made itself follow the others: they take
// no part in smoothing.
bool IsAutomaticSection(const CSailSection& s)
{
    return (s.IsClewSection() && !s.IsUserClewSection()) || (s.IsHeadSection() && !s.IsUserHeadSection());
}

// Half the old value plus half the straight line between the neighbours at x1.
// Neighbours at one height give no line: the value is kept.
double Smoothed(double x0, double y0, double x1, double y1, double x2, double y2)
{
    const double span = x2 - x0;
    if (span == 0.0)
        return y1;
    return 0.25 * (2 * (x2 - x1) / span * y0 + 2 * y1 + 2 * (x1 - x0) / span * y2);
}

} // namespace

// ---- The section list ------------------------------------------------------------------

void CBasicSail::DeleteSections()
{
    m_clewSection = m_headSection = m_throatSection = nullptr;
    // The surface's sections are borrowed from the list.
    m_surfaceSections.clear();
    objectlist::DeleteAll(m_sections);
}

void CBasicSail::SetSectionsQuick(double camber[4], double draft[4], double twist, int count)
{
    if (count > 0) {
        CWizardHelper::WizardSectionBuilder(this, camber, draft, twist, count, 0.0);
        std::copy(camber, camber + 4, m_sectionsQuickA);
        std::copy(draft, draft + 4, m_sectionsQuickB);
        m_sectionsQuickC = twist;
    }
    m_sectionsQuickN = count;
}

void CBasicSail::GetSectionsQuick(double camber[4], double draft[4], double& twist, int& count) const
{
    std::copy(m_sectionsQuickA, m_sectionsQuickA + 4, camber);
    std::copy(m_sectionsQuickB, m_sectionsQuickB + 4, draft);
    twist = m_sectionsQuickC;
    count = m_sectionsQuickN;
}

void CBasicSail::InsertSection(CSailSection* s)
{
    const double pos = s->GetPosition();
    if (pos < kLowestPosition || pos > kHighestPosition)
        return;
    auto at = PlaceFor(m_sections, pos);
    if (at != m_sections.end() && (*at)->GetPosition() == pos) {
        MessageBoxA(nullptr, "Section already exists at that position", "Error", MB_OK | MB_ICONERROR);
        return;
    }
    m_sections.insert(at, s);
    SectionListChanged(*this, m_buildingSurface);
}

bool CBasicSail::InsertSectionAtPosition(double pos, double gap)
{
    if (m_sections.size() < 2)
        return false;
    for (size_t i = 1; i < m_sections.size(); ++i) {
        if (m_sections[i - 1]->GetPosition() + gap <= pos && pos <= m_sections[i]->GetPosition() - gap) {
            CSailSection* s = CreateSectionAt(pos);
            m_sections.insert(m_sections.begin() + static_cast<std::ptrdiff_t>(i), s);
            SectionListChanged(*this, m_buildingSurface);
            return true;
        }
    }
    return false;
}

bool CBasicSail::InsertSectionAt(int index)
{
    const int n = GetNumSections();
    if (n == 0 || index < 0 || index > n)
        return false;
    double pos = 0.0;
    if (index == 0) {
        pos = m_sections.front()->GetPosition() - kEndSectionStep;
        if (!(pos > kLowestAddedPosition))
            return false;
    } else if (index == n) {
        pos = m_sections.back()->GetPosition() + kEndSectionStep;
        if (!(pos < kHighestPosition))
            return false;
    } else {
        pos = (m_sections[index - 1]->GetPosition() + m_sections[index]->GetPosition()) * 0.5;
    }
    // Two sections at one position have no room between them: the new one is refused
    // and, being nobody's, freed.
    std::unique_ptr<CSailSection> s(CreateSectionAt(pos));
    InsertSection(s.get());
    if (std::find(m_sections.begin(), m_sections.end(), s.get()) == m_sections.end())
        return false;
    s.release();
    return true;
}

CSailSection* CBasicSail::InsertSectionAt(double pos)
{
    CSailSection* s = CreateSectionAt(pos);
    InsertSection(s);
    return s;
}

CSailSection* CBasicSail::CreateSectionAt(double pos)
{
    auto* s = new CSailSection(*this);
    const double x = pos * 100;
    auto value = [this, x](int type) { return get_param_at(type, x); };
    const bool spinnaker = m_sailType == Spinnaker;

    s->SetPosition(pos);
    s->SetCamber(value(Camber), GetEnforceGirth());
    s->SetDraft(value(Draft));
    s->SetTwist(value(Twist));
    s->SetEntryA(value(EntryAngle));
    s->SetExitA(value(ExitAngle));
    s->SetRoach(truncate(value(Roach)));
    s->SetEntryMag(value(EntryMag));
    s->SetMidMag(value(MidMag));
    s->SetExitMag(value(ExitMag));
    s->SetMidMagAft(value(MidMagAft));
    if (m_sailType == Asym) {
        if (s->GetPosition() != 0.0)
            s->SetLuffRoach(truncate(value(LuffRoach)));
        s->SetLuffTwistDepth(truncate(value(LuffTwistDepth)));
        s->SetGirth(truncate(value(Girth)));
    } else if (spinnaker) {
        s->SetLuffTwistDepth(truncate(value(LuffTwistDepth)));
        s->SetGirth(truncate(value(Girth)));
    }
    return s;
}

CSailSection* CBasicSail::FindClosestSection(double pos)
{
    if (m_sections.empty())
        return nullptr;
    for (size_t i = 0; i < m_sections.size(); ++i) {
        CSailSection* above = m_sections[i];
        if (above->GetPosition() <= pos)
            continue;
        if (i == 0)
            return above;
        CSailSection* below = m_sections[i - 1];
        return above->GetPosition() - pos <= pos - below->GetPosition() ? above : below;
    }
    return m_sections.back();
}

bool CBasicSail::IsSectionAt(double pos) const
{
    return std::any_of(m_sections.begin(), m_sections.end(),
                       [pos](const CSailSection* s) { return s->GetPosition() == pos; });
}

void CBasicSail::sort_sections()
{
    // Not a library sort: sections at one position come out in the order this
    // exchange leaves them, which the stored designs were made with.
    for (size_t i = 0; i + 1 < m_sections.size(); ++i)
        for (size_t j = i + 1; j < m_sections.size(); ++j)
            if (m_sections[j]->GetPosition() < m_sections[i]->GetPosition())
                std::swap(m_sections[i], m_sections[j]);
}

// ---- Parameter curves over height -----------------------------------------------------

BezierChainD* CBasicSail::BuildParamCurve(int type)
{
    const double unitsPerPercent = m_luff / 100;
    std::vector<Point3d> points;
    if (type == Roach && !m_battens.empty()) {
        // From nothing at the foot through the battens' roaches to nothing at the head.
        points.emplace_back(0.0, 0.0, 0.0);
        for (const CSailBatten* b : m_battens)
            points.emplace_back(b->GetLeechPosition() * unitsPerPercent, b->GetRoach(), 0.0);
        points.emplace_back(100 * unitsPerPercent, 0.0, 0.0);
    } else {
        const bool skipClew = HasNegSections();
        const double scale = IsLengthParam(type) ? unitsPerPercent : 1.0;
        for (CSailSection* s : m_sections) {
            if (skipClew && s == m_clewSection)
                continue;
            points.emplace_back(s->GetPosition() * 100 * scale, SectionValue(*s, type), 0.0);
        }
    }
    return new BezierChainD(points.data(), static_cast<int>(points.size()));
}

bool CBasicSail::GetUseSectionRoach() const
{
    return std::all_of(m_battens.begin(), m_battens.end(), [](const CSailBatten* b) { return b->GetImported(); });
}

double CBasicSail::get_param_at(int type, double x)
{
    if (IsLengthParam(type))
        x *= m_luff / 100;
    std::unique_ptr<BezierChainD> curve(BuildParamCurve(type));
    return curve->InterpY(x);
}

double CBasicSail::GetParamAt(int type, double x)
{
    if (m_sailType != Gaff && m_sailType != Dhow)
        return get_param_at(type, x);
    // The curve bends at the throat: a section must stand there while it is read.
    const double throat = static_cast<double>(m_luff) / (m_luff + m_gaff);
    if (IsSectionAt(throat))
        return get_param_at(type, x);
    // The section stands only while the curve is read: the sail is not changed.
    std::unique_ptr<CSailSection> s(CreateSectionAt(throat));
    m_sections.insert(PlaceFor(m_sections, throat), s.get());
    const double value = get_param_at(type, x);
    std::erase(m_sections, s.get());
    return value;
}

void CBasicSail::SmoothParam(int type)
{
    std::vector<CSailSection*> set;
    std::copy_if(m_sections.begin(), m_sections.end(), std::back_inserter(set),
                 [](const CSailSection* s) { return !IsAutomaticSection(*s); });
    std::vector<double> x, y;
    for (CSailSection* s : set) {
        x.push_back(s->GetPosition() * 100);
        y.push_back(SectionValue(*s, type));
    }
    // Every new value comes from the old ones.
    for (size_t i = 1; i + 1 < set.size(); ++i)
        ApplyValue(*set[i], type, Smoothed(x[i - 1], y[i - 1], x[i], y[i], x[i + 1], y[i + 1]));
    m_geomDirty = true;
    m_viewDirty = true;
}

void CBasicSail::SmoothParam(int type, int index)
{
    const bool handled = (type >= Camber && type <= LuffRoach) || type == MidMagAft ||
                         (type >= EntryMag && type <= ExitMag);
    CSailSection* target = index >= 0 && index < GetNumSections() ? m_sections[index] : nullptr;
    std::vector<CSailSection*> set;
    std::copy_if(m_sections.begin(), m_sections.end(), std::back_inserter(set),
                 [](const CSailSection* s) { return !IsAutomaticSection(*s); });
    const auto at = std::find(set.begin(), set.end(), target);
    if (handled && target != nullptr && at != set.end() && at != set.begin() && at + 1 != set.end()) {
        // Here the luff twist depth stands for the luff's twist angle.
        auto value = [type](CSailSection* s) { return type == LuffTwistDepth ? s->GetLuffTwist() : SectionValue(*s, type); };
        CSailSection* lo = *(at - 1);
        CSailSection* hi = *(at + 1);
        const double v = Smoothed(lo->GetPosition() * 100, value(lo), target->GetPosition() * 100, value(target),
                                  hi->GetPosition() * 100, value(hi));
        if (type == LuffTwistDepth)
            target->SetLuffTwist(v);
        else
            ApplyValue(*target, type, v);
    }
    m_geomDirty = true;
    m_viewDirty = true;
}

void CBasicSail::StraightParam(int type)
{
    if (type == Roach && !m_battens.empty()) {
        if (m_battens.size() == 1)
            return;
        // The roach grows from the foot to the head batten's, in proportion to the
        // leech position; without a batten at the head it vanishes.
        const CSailBatten* last = m_battens.back();
        const int r = std::fabs(last->GetLeechPosition() - 100) <= kHeadBattenTolerance ? last->GetRoach() : 0;
        for (CSailBatten* b : m_battens) {
            if (b->GetIsLuffFootBatten())
                continue;
            b->SetRoach(truncate(b->GetLeechPosition() / 100 * r));
            b->GetSail()->SetGeomDirty(true);
            b->SetDirty(true);
        }
        return;
    }
    const int n = GetNumSections();
    if (type == Roach) {
        for (CSailSection* s : m_sections)
            s->SetRoach(0);
    } else if (n > 0) {
        const bool straightened = (type >= Camber && type <= LuffRoach) || type == MidMagAft ||
                                  (type >= EntryMag && type <= Girth);
        std::vector<double> x, y;
        for (CSailSection* s : m_sections) {
            x.push_back(s->GetPosition() * 100);
            y.push_back(straightened ? SectionValue(*s, type) : 0.0);
        }
        const bool below = HasNegSections();
        double slope = 0.0;
        double intercept = y.front();
        if (!below) {
            slope = (y.back() - y.front()) / (x.back() - x.front());
        } else {
            slope = (y.back() - y.front()) / (100 - x.front());
            intercept = y.front() - x.front() * slope;
        }
        int lo = 1;
        int hi = n - 2;
        if (type == Twist && below) {
            // The twist runs from nothing at the clew section.
            lo = 0;
            const auto clew = std::find_if(m_sections.begin(), m_sections.end(),
                                           [](const CSailSection* s) { return s->IsClewSection(); });
            if (clew != m_sections.end()) {
                const double xc = (*clew)->GetPosition() * 100;
                slope = y.back() / (100 - xc);
                intercept = -xc * slope;
            }
        }
        if (type == Twist && m_sailType == GaffTopsail && HasHighSections()) {
            // A topsail's twist runs straight up to its head; the sections above it
            // follow the same line.
            const auto head = std::find_if(m_sections.begin(), m_sections.end(),
                                           [](const CSailSection* s) { return s->GetPosition() == 1.0; });
            if (head != m_sections.end()) {
                const size_t h = static_cast<size_t>(head - m_sections.begin());
                slope = (y[h] - y.front()) / (x[h] - x.front());
                intercept = y.front();
                hi = n - 1;
            }
        }
        // End sections at one height give no line; the values are kept.
        if (straightened && std::isfinite(slope) && std::isfinite(intercept))
            for (int i = lo; i <= hi; ++i)
                ApplyValue(*m_sections[i], type, slope * x[i] + intercept);
    }
    m_geomDirty = true;
    m_viewDirty = true;
}
