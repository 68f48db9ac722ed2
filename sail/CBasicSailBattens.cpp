// The sail's list of battens: adding them one by one or as a standard set aimed by a
// direction rule, removing one (the host hears of it first), turning them all to a new
// rule, and keeping them in order up the leech.
#include "sail/CBasicSail.h"

#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "platform/HostMessages.h"
#include "sail/details/CSailBatten.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace {

using modelunits::kHalfPi;
using modelunits::kPi;
using modelunits::truncate;

// Lengths of a standard set as fractions of the stored foot: the lowest, the top one
// and those between.
constexpr double kFirstBattenFraction = 0.25;
constexpr double kTopBattenFraction = 0.21;
constexpr double kBattenFraction = 0.3;
// A standard batten's roach is a fifth of its length.
constexpr double kRoachOfLength = 0.2;

bool IsSpinnakerType(CBasicSail::SailType_t type) { return type == CBasicSail::Spinnaker || type == CBasicSail::Asym; }

double StandardLength(int foot, int i, int count)
{
    if (i == 0)
        return foot * kFirstBattenFraction;
    if (i == count - 1)
        return foot * kTopBattenFraction;
    return foot * kBattenFraction;
}

// Degrees between the straight leech (pointing up) and the horizontal pointing forward.
double LeechAngle(const Point3i& T, const Point3i& C)
{
    double g = std::atan(std::fabs(static_cast<double>(T.z - C.z) / (T.x - C.x))) * 180 / kPi;
    if (T.x > C.x)
        g = 180 - g;
    return g;
}

// The batten angle a direction rule gives.
double DirectionAngle(CBasicSail& sail, BattenDirection_t dir)
{
    const Point3i O = sail.GetOrigin(MAST_MAX_BEND);
    const Point3i C = sail.GetClew();
    const Point3i Hd = sail.GetHead(true, MAST_MAX_BEND);
    const Point3i T = sail.GetRoachInnerEnd() ? Hd : sail.GetHeadAft();
    const double g = LeechAngle(T, C);
    switch (dir) {
    case ParallelToFoot: {
        double f = std::atan(std::fabs(static_cast<double>(O.z - C.z) / (O.x - C.x))) * 180 / kPi;
        if (C.z < O.z)
            f = -f;
        return g + f;
    }
    case ParallelToWater:
        return g;
    case ParallelToLuff:
        return ((C - T).angle_betweenXZ(O - Hd) + kPi) * 180 / kPi;
    default:
        return 90;
    }
}

} // namespace

void CBasicSail::AddBatten(CSailBatten* b)
{
    auto* copy = new CSailBatten(*b);
    if (IsSpinnakerType(m_sailType))
        copy->SetIsIntermediateBatten(true);
    // A batten at the same leech position goes after those already there.
    const auto at = std::find_if(m_battens.begin(), m_battens.end(), [b](const CSailBatten* listed) {
        return listed->GetLeechPosition() > b->GetLeechPosition();
    });
    m_battens.insert(at, copy);
    const auto ordinary =
        std::count_if(m_battens.begin(), m_battens.end(), [](CSailBatten* listed) {
            return !listed->GetIsIntermediateBatten();
        });
    SetNumLeechSegments(static_cast<int>(ordinary) + 1);
    m_geomDirty = true;
}

void CBasicSail::AddBattens(int count, BattenDirection_t dir, bool full)
{
    const double s = 100.0 / (count + 1);
    const double alpha = DirectionAngle(*this, dir);
    for (int i = 0; i < count; ++i) {
        const double l = StandardLength(m_foot, i, count);
        const double leechPos = s * (i + 1);
        CSailBatten batten(*this, full, leechPos, truncate(l), alpha, truncate(kRoachOfLength * l));
        if (dir == ParallelToLuff)
            m_battensUseAngle = true;
        if (dir == PerpendicularToLuff)
            batten.SetAngleLuff(90);
        else if (!m_battensUseAngle)
            batten.SetLuffPosition(GetBattenLuffPos(leechPos, dir, alpha));
        AddBatten(&batten);
    }
}

void CBasicSail::AddIMSBattens(int count, bool autoTop)
{
    m_useAutoTopBatten = autoTop;
    const double s = autoTop ? 100.0 / count : 100.0 / (count + 1);
    const bool gaffRigged = m_sailType == Gaff || m_sailType == GaffLow || m_sailType == Dhow;
    for (int i = 0; i < count; ++i) {
        const bool top = i == count - 1 && count >= 2;
        const double l = StandardLength(m_foot, i, count);
        CSailBatten batten(*this, top && !gaffRigged, s * (i + 1), truncate(l), 90, truncate(kRoachOfLength * l));
        AddBatten(&batten);
    }
    SetGeomDirty(true);
}

double CBasicSail::GetBattenLuffPos(double leechPos, BattenDirection_t dir, double angle)
{
    if (dir != ParallelToWater && dir != PerpendicularToLuff && dir != PerpendicularToLeech)
        return leechPos;
    const Point3i O = GetOrigin(MAST_MAX_BEND);
    const Point3i C = GetClew();
    const Point3i A = GetHeadAft();
    const Point3i Hd = GetHead(true, MAST_MAX_BEND);
    const Point3d u = Point3d(A - C) / (A - C).norm();
    const double theta = kHalfPi - angle * kPi / 180;
    const Point3i P = GeomUtil::PointOnVector(C, A, leechPos / 100);
    Point3d n(0, 0, 1);
    if (dir == PerpendicularToLuff) {
        const double a = std::atan(static_cast<double>(Hd.x - O.x) / (Hd.z - O.z));
        n = Point3d(std::sin(a), 0, std::cos(a));
    } else if (dir == PerpendicularToLeech) {
        n = Point3d(std::cos(theta) * u.x + std::sin(theta) * u.z, u.y, -std::sin(theta) * u.x + std::cos(theta) * u.z);
    }
    Point3i X(0, 0, 0);
    if (!GeomUtil::LinePlaneIntersect(O, Hd, P, n, X))
        X = Point3i(0, 0, 0);
    // The design luff, whatever the lengths mode.
    return (X - O).norm() / m_luff * 100;
}

CSailBatten* CBasicSail::GetSplitClewLowerLeechBatten()
{
    if (!GetUsingSplitClewSection() || m_splitClewBattenValues[0] <= 0 || m_splitClewBattenValues[1] <= 0)
        return nullptr;
    if (!m_splitClewBattenRebuild)
        return m_splitClewBatten;
    const Point3i A = m_roachInnerEnd ? GetHead(true, MAST_MAX_BEND) : GetHeadAft();
    const Point3i C = GetClew();
    const Point3i O = GetOrigin(MAST_MAX_BEND);
    const double L = (A - C).norm();
    // A leech of no length has no line to hang the batten on.
    if (!(L > 0.0))
        return m_splitClewBatten;
    const Point3d u = Point3d(A - C) / L;
    // Parallel to the foot: the leech's angle plus the foot's slope.
    const double footSlope = std::atan(std::fabs(static_cast<double>(C.z - O.z) / (C.x - O.x))) * 180 / kPi;
    const double angle = LeechAngle(A, C) + footSlope;
    const double leechPos = (1.0 - m_splitClewBattenValues[0] / L) * 100;
    const double luffPos = GetBattenLuffPos(leechPos, ParallelToFoot, angle);
    const Point3i P = C + u * (L * leechPos / 100);
    const Point3i Q = GetLuffAt(luffPos / 100, 0);
    delete m_splitClewBatten;
    // The span from the luff is the batten's whole reach: what the leech end lacks of it
    // is its roach.
    m_splitClewBatten = new CSailBatten(*this, true, leechPos, truncate(kBattenFraction * m_foot), angle,
                                        truncate(m_splitClewBattenValues[1] - (Q - P).norm()), luffPos);
    m_splitClewBatten->SetSplitClewSectionBatten(true);
    m_splitClewBattenRebuild = false;
    return m_splitClewBatten;
}

void CBasicSail::DeleteBatten(int index)
{
    if (!m_battens.empty() && index < static_cast<int>(m_battens.size())) {
        const auto at = m_battens.begin() + std::max(index, 0);
        std::unique_ptr<CSailBatten> taken(*at);
        m_battens.erase(at);
        // The host drops its references (selection, editor handles) while the batten
        // still exists.
        platform::SendToMainWindow(WM_BATTEN_DELETED, reinterpret_cast<WPARAM>(taken.get()), 0);
    }
    const auto ordinary = std::count_if(m_battens.begin(), m_battens.end(),
                                        [](CSailBatten* listed) { return !listed->GetIsIntermediateBatten(); });
    SetNumLeechSegments(static_cast<int>(ordinary) + 1);
    m_geomDirty = true;
}

void CBasicSail::SetBattenOrientation(BattenDirection_t dir)
{
    m_autoBattenDirection = dir;
    const double alpha = DirectionAngle(*this, dir);
    const size_t visited = m_useAutoTopBatten && !m_battens.empty() ? m_battens.size() - 1 : m_battens.size();
    for (size_t i = 0; i < visited; ++i) {
        CSailBatten* batten = m_battens[i];
        if (dir == ParallelToLuff)
            m_battensUseAngle = true;
        if (batten->GetLeechPosition() == 100)
            continue;
        if (m_battensUseAngle) {
            // 180 - head angle - 90 is the angle at which the batten meets the luff square.
            if (dir == PerpendicularToLuff)
                batten->SetAngleLuff(90);
            else
                batten->SetAngle(alpha);
            SetGeomDirty(true);
        } else {
            batten->SetLuffPosition(GetBattenLuffPos(batten->GetLeechPosition(), dir, alpha));
        }
    }
    SetGeomDirty(true);
}

void CBasicSail::SortBattens()
{
    for (size_t i = 0; i + 1 < m_battens.size(); ++i)
        for (size_t j = i + 1; j < m_battens.size(); ++j)
            if (m_battens[j]->GetLeechFootPosition() < m_battens[i]->GetLeechFootPosition())
                std::swap(m_battens[i], m_battens[j]);
}

void CBasicSail::SetBattensFollowLuffCurve(bool on)
{
    for (CSailBatten* batten : m_battens)
        batten->SetFollowLuffCurve(on);
}

int CBasicSail::GetMaxRoach() const
{
    int roach = 0;
    for (const CSailBatten* batten : m_battens)
        roach = std::max(roach, batten->GetRoach());
    return roach;
}
