// Runs CalculiX (`ccx`) on a MembraneCase: the same nodes, M3D3 triangles, holds,
// prescribed displacements and nodal loads as an .inp deck in a scratch folder, one
// non-linear static step in `increments` equal increments (or, when asked, increments
// ccx sizes itself from that first one), and the node displacements and forces read
// back from the .dat file. A slack model may start under a tension that the step
// releases (CalculixSteps::startTension).
#pragma once

#include "support/MembraneCase.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace membranetest {

struct CalculixResult {
    bool ran = false;
    // ccx's peak resident memory (its ru_maxrss, kilobytes), this run's alone.
    long peakKilobytes = 0;
    std::vector<Point3d> displacement;  // per node
    std::vector<Point3d> force;         // per node: loads at free nodes, reactions at held ones
};

inline bool CalculixAvailable()
{
    return std::system("command -v ccx > /dev/null 2>&1") == 0;
}

// Where QUORR_REQUIRE_CCX is set (CI installs ccx) a cross-check that cannot run for want
// of ccx fails; elsewhere it skips.
inline bool CalculixRequired() { return std::getenv("QUORR_REQUIRE_CCX") != nullptr; }

// A value as ccx reads it whole: its fields hold 20 characters, so the most significant
// digits (15 at most, all a double's decimal form keeps) that fit in 20. Written without
// the locale: a decimal comma would split the field.
inline std::string CalculixNumber(double v)
{
    constexpr size_t kFieldWidth = 20;
    char text[32];
    for (int digits = 15;; --digits) {
        const auto end = std::to_chars(text, text + sizeof text, v, std::chars_format::general, digits).ptr;
        if (static_cast<size_t>(end - text) <= kFieldWidth || digits == 1)
            return std::string(text, end);
    }
}

// How ccx steps through the load. With `automaticIncrements` ccx starts at 1/increments
// of the load and sizes the later increments itself, cutting them back where an
// increment does not converge.
//
// `startTension` (a share of E t): ccx gives an unstressed membrane no stiffness across
// its surface, so a slack sail's first iteration moves it by kilometres. Our solver
// starts from a small tension of its own in its tangent alone; ccx has no such switch,
// so every element starts under that isotropic tension in its own plane (an initial
// stress) and the step heats the cloth by as much as cancels it (a thermal expansion,
// an isotropic material only): at the step's end the stress is the strain's alone, and
// the answer the same elastic equilibrium as without it.
//
// `keepStartTension`: the start tension stays, a pre-stress the load acts against (no
// expansion releases it).
struct CalculixSteps {
    int increments = 1;
    bool automaticIncrements = false;
    double startTension = 0.0;
    bool keepStartTension = false;
};

// The cloth's thermal expansion per kelvin when a start tension is released: any value
// will do, the temperature that cancels the tension is scaled by it.
inline constexpr double kCalculixReleaseExpansion = 1e-5;

// The deck: an isotropic *ELASTIC material and one membrane section.
inline std::string CalculixDeck(const MembraneCase& c, const CalculixSteps& steps)
{
    std::ostringstream o;
    o.imbue(std::locale::classic());
    const auto num = [](double v) { return CalculixNumber(v); };
    const int increments = steps.increments;
    const bool automaticIncrements = steps.automaticIncrements;
    const bool stressed = steps.startTension > 0.0;
    const bool released = stressed && !steps.keepStartTension;
    o << "*NODE\n";
    for (int i = 0; i < c.N(); ++i)
        o << i + 1 << ", " << num(c.nodes[i].x) << ", " << num(c.nodes[i].y) << ", " << num(c.nodes[i].z) << "\n";
    o << "*ELEMENT, TYPE=M3D3, ELSET=EALL\n";
    for (int e = 0; e < c.E(); ++e)
        o << e + 1 << ", " << c.triangles[e][0] + 1 << ", " << c.triangles[e][1] + 1 << ", " << c.triangles[e][2] + 1
          << "\n";
    o << "*NSET, NSET=NALL, GENERATE\n1, " << c.N() << ", 1\n";
    o << "*MATERIAL, NAME=CLOTH\n*ELASTIC\n" << num(c.youngs) << ", " << num(c.poisson) << "\n";
    if (released)
        o << "*EXPANSION, ZERO=0\n" << num(kCalculixReleaseExpansion) << "\n";
    o << "*MEMBRANE SECTION, ELSET=EALL, MATERIAL=CLOTH\n" << num(c.thickness) << "\n";
    if (stressed) {
        // The start stress s (I - n n^T) in global components (xx, yy, zz, xy, xz, yz) at
        // both integration points of the wedge ccx expands each triangle into.
        const double s = steps.startTension * static_cast<double>(c.youngs);
        o << "*INITIAL CONDITIONS, TYPE=STRESS\n";
        for (int e = 0; e < c.E(); ++e) {
            const auto& t = c.triangles[static_cast<size_t>(e)];
            const Point3d& a = c.nodes[static_cast<size_t>(t[0])];
            const Point3d n = (c.nodes[static_cast<size_t>(t[1])] - a)
                                  .cross_prod(c.nodes[static_cast<size_t>(t[2])] - a)
                                  .normal();
            const double stress[6] = {s * (1.0 - n.x * n.x), s * (1.0 - n.y * n.y), s * (1.0 - n.z * n.z),
                                      -s * n.x * n.y,        -s * n.x * n.z,        -s * n.y * n.z};
            for (int point = 1; point <= 2; ++point) {
                o << e + 1 << ", " << point;
                for (const double v : stress)
                    o << ", " << num(v);
                o << "\n";
            }
        }
        if (released)
            o << "*INITIAL CONDITIONS, TYPE=TEMPERATURE\nNALL, 0\n";
    }
    // DIRECT: fixed increments, as our solver's load steps. With prescribed
    // displacements the edges are stretched in a step of their own first: a flat
    // membrane has no stiffness across its plane until it is taut, and CalculiX does
    // not stiffen it as our solver does. The end state of a taut model is the same.
    bool stretched = false;
    for (const Point3d& u : c.prescribed)
        stretched = stretched || u.norm() > 0.0;
    // Automatic increments: ccx's own checks judge an increment after 4 iterations and
    // give it up after 5 cutbacks, which a membrane's first iterations (a compressed
    // region finding its shape) fail on larger meshes. It is given 20 and 30 iterations
    // before its divergence and convergence-rate checks, and 20 cutbacks.
    const std::string step =
        std::string("*STEP, NLGEOM, INC=1000\n") +
        (automaticIncrements ? "*STATIC\n" : "*STATIC, DIRECT\n") + num(1.0 / increments) + ", 1.0\n" +
        (automaticIncrements ? "*CONTROLS, PARAMETERS=TIME INCREMENTATION\n20, 30, 9, 200, 10, 4, , 20\n" : "");
    o << step;
    // Plane stress: E alpha T / (1 - nu) of isotropic expansion takes off a tension s.
    if (released)
        o << "*TEMPERATURE\nNALL, "
          << num(steps.startTension * (1.0 - static_cast<double>(c.poisson)) / kCalculixReleaseExpansion) << "\n";
    o << "*BOUNDARY\n";
    for (int i = 0; i < c.N(); ++i) {
        const double u[3] = {c.prescribed[i].x, c.prescribed[i].y, c.prescribed[i].z};
        for (int k = 0; k < 3; ++k)
            if (c.holds[i][k] != 0)
                o << i + 1 << ", " << k + 1 << ", " << k + 1 << ", " << num(u[k]) << "\n";
    }
    if (stretched)
        o << "*END STEP\n" << step;
    o << "*CLOAD\n";
    for (int i = 0; i < c.N(); ++i) {
        const double l[3] = {c.loads[i].x, c.loads[i].y, c.loads[i].z};
        for (int k = 0; k < 3; ++k)
            if (c.holds[i][k] == 0 && l[k] != 0.0)
                o << i + 1 << ", " << k + 1 << ", " << num(l[k]) << "\n";
    }
    o << "*NODE PRINT, NSET=NALL\nU, RF\n*END STEP\n";
    return o.str();
}

// One block of each kind per increment; the last ones are kept: "displacements" and "forces".
inline CalculixResult RunCalculix(const MembraneCase& c, const CalculixSteps& steps, const std::string& folder)
{
    CalculixResult r;
    {
        std::ofstream(folder + "/model.inp") << CalculixDeck(c, steps);
    }
    const std::string command = "cd '" + folder + "' && export OMP_NUM_THREADS=1 && exec ccx model > ccx.log 2>&1";
    // The shell execs ccx, so that the usage wait4 gives is ccx's run alone: the
    // process-wide RUSAGE_CHILDREN would give the largest of every run so far.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || ::wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return r;
    r.peakKilobytes = usage.ru_maxrss;
    std::ifstream dat(folder + "/model.dat");
    std::string line;
    std::vector<Point3d>* target = nullptr;
    r.displacement.assign(static_cast<size_t>(c.N()), Point3d());
    r.force.assign(static_cast<size_t>(c.N()), Point3d());
    int rows = 0;
    while (std::getline(dat, line)) {
        if (line.find("displacements") != std::string::npos) {
            target = &r.displacement;
            continue;
        }
        if (line.find("forces") != std::string::npos) {
            target = &r.force;
            continue;
        }
        std::istringstream in(line);
        in.imbue(std::locale::classic());
        int node = 0;
        Point3d v;
        if (target != nullptr && (in >> node >> v.x >> v.y >> v.z) && node >= 1 && node <= c.N()) {
            (*target)[static_cast<size_t>(node - 1)] = v;
            ++rows;
        }
    }
    r.ran = rows >= 2 * c.N();
    return r;
}

} // namespace membranetest
