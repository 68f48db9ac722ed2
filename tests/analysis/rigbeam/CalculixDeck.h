// CalculiX as the outside reference of the rig beam solver: a model of square solid
// frames and wires written as a ccx deck (beams B31, expanded by ccx into bricks;
// wires T3D2 pre-tensioned by a temperature drop), run in a scratch folder of our own,
// and the node displacements read back from its .dat file.
#pragma once

#include "MastBeamModel.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace calculix {

inline constexpr double kPoisson = 0.3;
// The wires' expansion coefficient; their pre-tension is a temperature drop.
inline constexpr double kExpansion = 1e-5;
// Torsion constant of a solid square of side a: kSquareTorsion · a⁴.
inline constexpr double kSquareTorsion = 0.1406;

// The solver's section of a solid square of side a, as ccx's RECT section models it.
inline MastBeamModel::Section SquareSection(double side, double youngs = 70e9)
{
    MastBeamModel::Section s;
    s.youngs = youngs;
    s.shear = youngs / (2.0 * (1.0 + kPoisson));
    s.area = side * side;
    s.iy = s.iz = side * side * side * side / 12.0;
    s.torsion = kSquareTorsion * side * side * side * side;
    return s;
}

struct Result {
    bool ran = false;
    std::string reason;
    // Per node (1-based in the deck, 0-based here): ux, uy, uz.
    std::vector<std::array<double, 3>> displacement;
    double wallSeconds = 0.0;
    // "Total CalculiX Time" from its own log.
    double solverSeconds = 0.0;
};

// The ccx program on the PATH, or empty.
inline std::string FindProgram()
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty())
            continue;
        const std::string candidate = dir + "/ccx";
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// The deck of a model whose frames are square solids (side √area) and whose wires
// carry their pre-tension (end value 0) as a temperature drop. Static, with NLGEOM
// when asked, in `increments` equal increments.
inline std::string WriteDeck(const MastBeamModel& m, bool nonlinear, int increments)
{
    std::ostringstream d;
    // ccx reads a field of at most 20 characters.
    d.precision(12);
    d << "*NODE, NSET=NALL\n";
    for (int n = 0; n < m.nodes; ++n)
        d << n + 1 << ", " << m.reference[6 * n] << ", " << m.reference[6 * n + 1] << ", " << m.reference[6 * n + 2]
          << "\n";
    // Frames by section side and by the axis ccx's section takes (global x, or z for
    // frames along x).
    std::map<std::pair<float, bool>, std::vector<int>> frames;
    std::vector<int> wires;
    for (int j = 0; j < m.elements; ++j) {
        if (m.kinds[j] >= 2) {
            wires.push_back(j);
            continue;
        }
        const int a = m.first[j] - 1, b = m.second[j] - 1;
        const double dx = m.reference[6 * b] - m.reference[6 * a];
        const double len = std::hypot(dx, m.reference[6 * b + 1] - m.reference[6 * a + 1],
                                      m.reference[6 * b + 2] - m.reference[6 * a + 2]);
        frames[{m.area[j], std::abs(dx) > 0.99 * len}].push_back(j);
    }
    int set = 0;
    for (const auto& [key, list] : frames) {
        d << "*ELEMENT, TYPE=B31, ELSET=F" << set << "\n";
        for (int j : list)
            d << j + 1 << ", " << m.first[j] << ", " << m.second[j] << "\n";
        d << "*MATERIAL, NAME=M" << set << "\n*ELASTIC\n" << m.youngs[list.front()] << ", " << kPoisson << "\n";
        const double side = std::sqrt(static_cast<double>(key.first));
        d << "*BEAM SECTION, ELSET=F" << set << ", MATERIAL=M" << set << ", SECTION=RECT\n"
          << side << ", " << side << "\n" << (key.second ? "0, 0, 1" : "1, 0, 0") << "\n";
        ++set;
    }
    if (!wires.empty()) {
        d << "*ELEMENT, TYPE=T3D2, ELSET=EWIRE\n";
        for (int j : wires)
            d << j + 1 << ", " << m.first[j] << ", " << m.second[j] << "\n";
    }
    double drop = 0.0;
    if (!wires.empty()) {
        const int w = wires.front();
        const double ea = static_cast<double>(m.youngs[w]) * m.area[w];
        // T0 = EA·ln(L/L0) with L0 = L(1 − α·drop).
        drop = (1.0 - std::exp(-static_cast<double>(m.endValues[6 * w]) / ea)) / kExpansion;
        d << "*MATERIAL, NAME=WIRE\n*ELASTIC\n" << m.youngs[w] << ", " << kPoisson << "\n*EXPANSION\n"
          << kExpansion << "\n*SOLID SECTION, ELSET=EWIRE, MATERIAL=WIRE\n" << m.area[w] << "\n";
        d << "*INITIAL CONDITIONS, TYPE=TEMPERATURE\nNALL, 0.0\n";
    }
    // A node of wires only has no rotations in ccx: holding them is an error there.
    std::vector<char> hasFrame(m.nodes, 0);
    for (int j = 0; j < m.elements; ++j)
        if (m.kinds[j] < 2)
            hasFrame[m.first[j] - 1] = hasFrame[m.second[j] - 1] = 1;
    d << "*BOUNDARY\n";
    for (int n = 0; n < m.nodes; ++n)
        for (int c = 0; c < (hasFrame[n] ? 6 : 3); ++c)
            if (m.restraints[6 * n + c] || n >= m.nodes - m.supports)
                d << n + 1 << ", " << c + 1 << ", " << c + 1 << ", " << m.prescribed[6 * n + c] << "\n";
    // ccx reads a card's fields in a fixed width: the increments go in short.
    char step[96];
    std::snprintf(step, sizeof step, "*STATIC, DIRECT\n%.6g, 1.0\n", 1.0 / increments);
    d << "*STEP" << (nonlinear ? ", NLGEOM, INC=1000" : "") << "\n" << step;
    d << "*CLOAD\n";
    for (int i = 0; i < 6 * m.nodes; ++i)
        if (m.loads[i] != 0.0f)
            d << i / 6 + 1 << ", " << i % 6 + 1 << ", " << m.loads[i] << "\n";
    if (!wires.empty()) {
        d << "*TEMPERATURE\n";
        std::vector<char> done(m.nodes, 0);
        for (int w : wires)
            for (int n : {m.first[w], m.second[w]})
                if (!done[n - 1]) {
                    done[n - 1] = 1;
                    d << n << ", " << -drop << "\n";
                }
    }
    d << "*NODE PRINT, NSET=NALL\nU\n*END STEP\n";
    return d.str();
}

// Runs ccx on the deck in a fresh scratch folder (removed afterwards) and reads the
// last displacement block of its .dat file. The program name and arguments are fixed;
// no shell is involved.
inline Result Run(const std::string& deck, int nodeCount)
{
    Result r;
    const std::string program = FindProgram();
    if (program.empty()) {
        r.reason = "ccx (Debian calculix-ccx) is not installed";
        return r;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "quorr-ccx-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        r.reason = "no scratch folder";
        return r;
    }
    const std::filesystem::path scratch(pattern);
    std::ofstream(scratch / "deck.inp") << deck;
    const std::string log = (scratch / "ccx.log").string();
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        if (::chdir(scratch.c_str()) != 0)
            ::_exit(127);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) {
            ::dup2(out, 1);
            ::dup2(out, 2);
        }
        char* const argv[] = {const_cast<char*>("ccx"), const_cast<char*>("-i"), const_cast<char*>("deck"), nullptr};
        ::execv(program.c_str(), argv);
        ::_exit(127);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        r.reason = "ccx failed";
        std::filesystem::remove_all(scratch);
        return r;
    }
    r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream logFile(log);
    for (std::string line; std::getline(logFile, line);)
        if (line.find("Total CalculiX Time:") != std::string::npos)
            r.solverSeconds = std::atof(line.substr(line.find(':') + 1).c_str());
    std::ifstream dat(scratch / "deck.dat");
    std::vector<std::array<double, 3>> block;
    for (std::string line; std::getline(dat, line);) {
        if (line.find("displacements") != std::string::npos) {
            block.assign(nodeCount, {0.0, 0.0, 0.0});
            continue;
        }
        std::istringstream in(line);
        int node = 0;
        std::array<double, 3> u{};
        if (in >> node >> u[0] >> u[1] >> u[2] && node >= 1 && node <= static_cast<int>(block.size()))
            block[node - 1] = u;
    }
    std::filesystem::remove_all(scratch);
    if (block.empty()) {
        r.reason = "ccx wrote no displacements";
        return r;
    }
    r.displacement = std::move(block);
    r.ran = true;
    return r;
}

} // namespace calculix
