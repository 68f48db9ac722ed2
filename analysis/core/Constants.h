// The analysis library's numeric settings: vortex-lattice cores and wake steps, the
// aero-elastic loop's tolerance, the membrane solver's start values and its Newton and
// line-search settings, air density and gravity. One object is made at start-up; each
// analysis copies what it needs when it is constructed.
#pragma once

#include "geometry/Point3d.h"
#include "platform/ExtensionModule.h"

class Constants {
public:
    // The built-in defaults; nothing is read from a profile or file.
    Constants();
    ~Constants() = default;
    Constants(const Constants&) = default;
    Constants& operator=(const Constants& other);

    double GetAero_dt() const { return m_Aero_dt; }
    void SetAero_dt(double v) { m_Aero_dt = v; }
    int GetAero_itn() const { return m_Aero_itn; }
    void SetAero_itn(int v) { m_Aero_itn = v; }
    // Vortex core radius (m).
    double GetAero_core_max() const { return m_Aero_core_max; }
    // Cut-off distance below which a vortex element induces nothing (m).
    double GetAero_core_min() const { return m_Aero_core_min; }
    double GetAE_TOLL() const { return m_AE_TOLL; }
    void SetAE_TOLL(double v) { m_AE_TOLL = v; }
    int GetAE_nIters() const { return m_AE_nIters; }
    void SetAE_nIters(int v) { m_AE_nIters = v; }
    int GetFEM_num_iter() const { return m_FEM_num_iter; }
    void SetFEM_num_iter(int v) { m_FEM_num_iter = v; }
    Point3d GetFEM_U0() const { return m_FEM_U0; }
    void SetFEM_U0(const Point3d& v) { m_FEM_U0 = v; }
    Point3d GetFEM_SIGMA0() const { return m_FEM_SIGMA0; }
    void SetFEM_SIGMA0(const Point3d& v) { m_FEM_SIGMA0 = v; }
    bool GetFEM_Sigma0XConst() const { return m_FEM_Sigma0XConst; }
    void SetFEM_Sigma0XConst(bool v) { m_FEM_Sigma0XConst = v; }
    bool GetFEM_Sigma0YConst() const { return m_FEM_Sigma0YConst; }
    void SetFEM_Sigma0YConst(bool v) { m_FEM_Sigma0YConst = v; }
    bool GetFEM_Sigma0ZConst() const { return m_FEM_Sigma0ZConst; }
    void SetFEM_Sigma0ZConst(bool v) { m_FEM_Sigma0ZConst = v; }
    double GetFEM_ALFA() const { return m_FEM_ALFA; }
    void SetFEM_ALFA(double v) { m_FEM_ALFA = v; }
    int GetNEWT_MAXITS() const { return m_NEWT_MAXITS; }
    void SetNEWT_MAXITS(int v) { m_NEWT_MAXITS = v; }
    double GetNEWT_TOLF() const { return m_NEWT_TOLF; }
    void SetNEWT_TOLF(double v) { m_NEWT_TOLF = v; }
    double GetNEWT_TOLMIN() const { return m_NEWT_TOLMIN; }
    void SetNEWT_TOLMIN(double v) { m_NEWT_TOLMIN = v; }
    double GetNEWT_TOLX() const { return m_NEWT_TOLX; }
    void SetNEWT_TOLX(double v) { m_NEWT_TOLX = v; }
    double GetNEWT_STPMX() const { return m_NEWT_STPMX; }
    void SetNEWT_STPMX(double v) { m_NEWT_STPMX = v; }
    double GetNEWT_eps() const { return m_NEWT_eps; }
    void SetNEWT_eps(double v) { m_NEWT_eps = v; }
    double GetLNSRCH_ALF() const { return m_LNSRCH_ALF; }
    void SetLNSRCH_ALF(double v) { m_LNSRCH_ALF = v; }
    double GetLNSRCH_TOLX() const { return m_LNSRCH_TOLX; }
    void SetLNSRCH_TOLX(double v) { m_LNSRCH_TOLX = v; }
    // kg/m^3.
    double GetAirDensity() const { return m_AirDensity; }
    // m/s^2.
    double GetGravitationalConstant() const { return m_GravitationalConstant; }

private:
    double m_Aero_dt;
    int m_Aero_itn;
    double m_Aero_core_max;
    double m_Aero_core_min;
    double m_AE_TOLL;
    int m_AE_nIters;
    int m_FEM_num_iter;
    Point3d m_FEM_U0;
    Point3d m_FEM_SIGMA0;
    bool m_FEM_Sigma0XConst;
    bool m_FEM_Sigma0YConst;
    bool m_FEM_Sigma0ZConst;
    double m_FEM_ALFA;
    int m_NEWT_MAXITS;
    double m_NEWT_TOLF;
    double m_NEWT_TOLMIN;
    double m_NEWT_TOLX;
    double m_NEWT_STPMX;
    double m_NEWT_eps;
    double m_LNSRCH_ALF;
    double m_LNSRCH_TOLX;
    double m_AirDensity;
    double m_GravitationalConstant;
};

// The current constants: the newest object InitLibQuorr made, null before start-up
// and after CloseLibQuorr. Safe to call from an analysis's worker thread.
QUORR_EXPORT_C Constants* GetLibConstants();

// The current constants for an analysis class that tells the user when it has to use
// its own values: without them, one box with the text "Info" and the caption
// "<className>() : Using Default Constants" (warning icon, OK), then null.
const Constants* GetLibConstantsOrInform(const char* className);

// The five settings every vortex-lattice analysis copies, in the units of Constants.
struct AeroConstants {
    double coreMin; // Aero_core_min
    double coreMax; // Aero_core_max
    int iterations; // Aero_itn
    double timeStep; // Aero_dt
    double airDensity; // AirDensity
};

// Those five from the current constants, or the class's own fallback without them
// (with the box of GetLibConstantsOrInform when informingClass is given).
AeroConstants CopyAeroConstants(const AeroConstants& fallback, const char* informingClass = nullptr);
