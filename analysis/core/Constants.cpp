// The analysis library's numeric settings and how an analysis reads them.
#include "analysis/core/Constants.h"

#include "platform/CString.h"
#include "platform/MessageSink.h"

// The default cut-off (1e-6) is a tenth of the core radius (1e-5), which leaves a band between
// them where a vortex is smoothed instead of dropped.
Constants::Constants()
    : m_Aero_dt(1e-5), m_Aero_itn(1), m_Aero_core_max(1e-5), m_Aero_core_min(1e-6), m_AE_TOLL(0.05), m_AE_nIters(10),
      m_FEM_num_iter(10), m_FEM_U0(0, 0.01, 0), m_FEM_SIGMA0(0, 1.0, 0), m_FEM_Sigma0XConst(true),
      m_FEM_Sigma0YConst(true), m_FEM_Sigma0ZConst(true), m_FEM_ALFA(500.0), m_NEWT_MAXITS(500), m_NEWT_TOLF(1e-6),
      m_NEWT_TOLMIN(1e-4), m_NEWT_TOLX(1e-5), m_NEWT_STPMX(0.001), m_NEWT_eps(1e-4), m_LNSRCH_ALF(1e-4),
      m_LNSRCH_TOLX(1e-6), m_AirDensity(1.225), m_GravitationalConstant(9.80665)
{
}

// Copies member by member, so a new setting has to be added here as well; the defaulted copy
// constructor picks it up by itself.
Constants& Constants::operator=(const Constants& other)
{
    m_Aero_dt = other.m_Aero_dt;
    m_Aero_itn = other.m_Aero_itn;
    m_Aero_core_max = other.m_Aero_core_max;
    m_Aero_core_min = other.m_Aero_core_min;
    m_AE_TOLL = other.m_AE_TOLL;
    m_AE_nIters = other.m_AE_nIters;
    m_FEM_num_iter = other.m_FEM_num_iter;
    m_FEM_U0 = other.m_FEM_U0;
    m_FEM_SIGMA0 = other.m_FEM_SIGMA0;
    m_FEM_Sigma0XConst = other.m_FEM_Sigma0XConst;
    m_FEM_Sigma0YConst = other.m_FEM_Sigma0YConst;
    m_FEM_Sigma0ZConst = other.m_FEM_Sigma0ZConst;
    m_FEM_ALFA = other.m_FEM_ALFA;
    m_NEWT_MAXITS = other.m_NEWT_MAXITS;
    m_NEWT_TOLF = other.m_NEWT_TOLF;
    m_NEWT_TOLMIN = other.m_NEWT_TOLMIN;
    m_NEWT_TOLX = other.m_NEWT_TOLX;
    m_NEWT_STPMX = other.m_NEWT_STPMX;
    m_NEWT_eps = other.m_NEWT_eps;
    m_LNSRCH_ALF = other.m_LNSRCH_ALF;
    m_LNSRCH_TOLX = other.m_LNSRCH_TOLX;
    m_AirDensity = other.m_AirDensity;
    m_GravitationalConstant = other.m_GravitationalConstant;
    return *this;
}

const Constants* GetLibConstantsOrInform(const char* className)
{
    // Read once, so that the message and the returned pointer agree even if the library is closed
    // or restarted meanwhile.
    const Constants* constants = GetLibConstants();
    if (!constants) {
        CString caption;
        caption.Format("%s() : Using Default Constants", className);
        MessageBoxA(nullptr, "Info", caption, MB_ICONWARNING | MB_OK);
    }
    return constants;
}

AeroConstants CopyAeroConstants(const AeroConstants& fallback, const char* informingClass)
{
    // A null informingClass means a silent lookup, and it also keeps a null name away from the
    // caption's %s.
    const Constants* constants = informingClass ? GetLibConstantsOrInform(informingClass) : GetLibConstants();
    if (!constants)
        return fallback;
    // Filled by position, in the field order of AeroConstants: the two core radii are both
    // doubles, so swapping them would still compile.
    return {constants->GetAero_core_min(), constants->GetAero_core_max(), constants->GetAero_itn(),
            constants->GetAero_dt(), constants->GetAirDensity()};
}
