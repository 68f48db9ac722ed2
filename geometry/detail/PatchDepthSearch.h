// The side-view depth search that both patch kinds share: from a start (s, t) the
// patch point is moved until its (x, z) meets a target's, s along the iso-curve of
// constant t by its x slope, then t along the iso-curve of constant s by its z slope.
// Each kind keeps its own start, step count and stop test.
#pragma once

#include "geometry/ModelRounding.h"
#include "geometry/Point3i.h"

#include <algorithm>
#include <cmath>

// IsoU(t) and IsoV(s) give the iso-curves (by reference or by value), each with
// Evaluate and TangentAt on its own parameter.
template <class IsoU, class IsoV>
class PatchDepthSearch {
public:
    PatchDepthSearch(const Point3i& target, double& s, double& t, double previousS, double previousT, IsoU isoU,
                     IsoV isoV)
        : m_target(target), m_s(s), m_t(t), m_previousS(previousS), m_previousT(previousT), m_isoU(isoU),
          m_isoV(isoV)
    {
        m_c = m_isoU(m_t).Evaluate(m_s);
        MeasureErrors();
    }

    // Side-view distance of the current point from the target, model units.
    double Residual() const { return std::sqrt(m_ex * m_ex + m_ez * m_ez); }
    // Neither parameter moved in the last step.
    bool Stalled() const { return m_previousS == m_s && m_previousT == m_t; }

    void Step()
    {
        {
            auto&& alongS = m_isoU(m_t);
            const Point3i ts = alongS.TangentAt(m_s);
            if (ts.x != 0) {
                // Doubling the slope keeps a step within one parameter length.
                double g = ts.x;
                while (std::fabs(m_ex) > std::fabs(g))
                    g += g;
                m_previousS = m_s;
                if (m_ex != 0.0)
                    m_s += m_ex / g;
                else if (m_previousT == m_t)
                    m_s += m_ez / g;
                m_s = std::clamp(m_s, 0.0, 1.0);
            }
            m_c = alongS.Evaluate(m_s);
        }
        m_ez = static_cast<double>(m_target.z) - m_c.z;
        const Point3i tt = m_isoV(m_s).TangentAt(m_t);
        if (tt.z != 0) {
            m_previousT = m_t;
            m_t += m_ez / tt.z;
            m_t = std::clamp(m_t, 0.0, 1.0);
        }
        m_c = m_isoU(m_t).Evaluate(m_s);
        MeasureErrors();
    }

    // The depth found goes into p.y when dist is negative, or when the residual is
    // below dist, which then receives it (truncated). True when the residual is within
    // accepted.
    bool Finish(Point3i& p, int& dist, double accepted) const
    {
        const double d = Residual();
        if (dist < 0) {
            p.y = m_c.y;
        } else if (dist > d) {
            dist = modelunits::truncate(d);
            p.y = m_c.y;
        }
        return d <= accepted;
    }

private:
    void MeasureErrors()
    {
        m_ex = static_cast<double>(m_target.x) - m_c.x;
        m_ez = static_cast<double>(m_target.z) - m_c.z;
    }

    const Point3i m_target;
    double& m_s;
    double& m_t;
    double m_previousS;
    double m_previousT;
    IsoU m_isoU;
    IsoV m_isoV;
    Point3i m_c;
    double m_ex = 0.0;
    double m_ez = 0.0;
};
