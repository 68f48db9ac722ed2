// The analysis in text form: the solver model's input files, listings of the final
// loads, displaced nodes and principal stresses, and the CSV tables of corner, luff and
// foot loads, settings, battens, reactions and the flying shape's sections.
#include "analysis/struct/StructAnalysisFEM.h"

#include "analysis/rigbeam/BeamAnalysisResults.h"
#include "analysis/struct/CFlyingSailShape.h"
#include "analysis/struct/CStructMesh.h"
#include "exchange/BasicSpreadSheet.h"
#include "geometry/GeomUtil.h"
#include "geometry/ReportedAngle.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"
#include "sail/CSailSection.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <memory>
#include <ostream>
#include <string>

namespace {

// Two spaces between the values of a solver input or listing line.
constexpr const char* kGap = "  ";

// The format string and the values must agree as for printf: a double needs %g or %f, an int %d
// and text a const char*. The call adds no conversion, so a mismatch is not caught here.
CString Formatted(const char* format, auto... values)
{
    CString text;
    text.Format(format, values...);
    return text;
}

CString YesNo(bool on) { return on ? "YES" : "NO"; }

// The label of a load group's row; empty for a group the tables do not show.
std::string GroupLabel(int group, StructAnalysisFEM::HalyardPos halyard)
{
    // The switch runs on a plain int because the keys of m_appliedLoads are ints. The leech, like
    // any unlisted number, ends in the default and gets an empty label, which callers test for.
    switch (group) {
    case StructAnalysisFEM::GROUP_LUFF: return "Luff";
    case StructAnalysisFEM::GROUP_FOOT: return "Foot";
    case StructAnalysisFEM::GROUP_CLEW: return "Clew";
    case StructAnalysisFEM::GROUP_TACK: return "Tack";
    case StructAnalysisFEM::GROUP_HEAD:
        switch (halyard) {
        case StructAnalysisFEM::HALYARD_HEAD_EDGE: return "Head All";
        case StructAnalysisFEM::HALYARD_HEAD_LUFF: return "Head Fwd";
        case StructAnalysisFEM::HALYARD_NODE: return "Head Offset";
        }
        // Reached only when the halyard position is none of the three listed. The head row is then
        // handled like a group without a label.
        return {};
    default: return {};
    }
}

// Any index other than 0 or 1 reads z, so callers have to keep k within 0 to 2.
double Axis(const Point3d& p, int k) { return k == 0 ? p.x : (k == 1 ? p.y : p.z); }
int Axis(const Point3i& p, int k) { return k == 0 ? p.x : (k == 1 ? p.y : p.z); }

// Writes one line of values separated by two spaces, each as a default stream writes it.
template <class... T>
void WriteValues(platform::TextFileWriter& file, T... values)
{
    // The line is built whole and handed over once. The gap goes in front of every value but the
    // first, so no line ends in trailing spaces.
    std::string line;
    bool first = true;
    auto add = [&](auto v) {
        if (!first)
            line += kGap;
        first = false;
        // Integers take their own branch because %g keeps only six significant digits: node
        // 1234567 would come out as 1.23457e+06 and no longer name a node. Coordinates and loads
        // do go through %g, so 1234.5678 is written as 1234.57.
        if constexpr (std::is_integral_v<decltype(v)>)
            line += std::to_string(v);
        else
            line += Formatted("%g", static_cast<double>(v)).GetString();
    };
    (add(values), ...);
    file.WriteLine(line);
}

} // namespace

// ---- Solver input and plain listings

CString StructAnalysisFEM::AnalysisInputBaseName() const
{
    std::string name = m_sailName.GetString();
    // The search starts again from the front after each removal, so a match formed by the removal
    // itself is caught as well: "a.d.deses" becomes "a.des" and then "a".
    for (size_t at = name.find(".des"); at != std::string::npos; at = name.find(".des"))
        name.erase(at, 4);
    // The suffix goes on after the stripping and keeps a main and a headsail of the same name from
    // sharing files. Every type other than Main gets GENOA.
    name += GetSailType() == CBasicSail::Main ? "MAIN" : "GENOA";
    // The sail name comes from a document: it may hold separators or dots that would
    // lead the files out of the run folder.
    return platform::FileNameFromText(name.c_str());
}

// Up to three files share one base name in the current folder, each written only if its own data
// is there. Rows are numbered from 1 in array order, so row 7 of the constraints and of the loads
// belongs to node 7 of the mesh file, which is index 6 in memory.
void StructAnalysisFEM::WriteAnalysisInput()
{
    if (!m_mesh)
        return;
    const CString base = platform::JoinPath(platform::CurrentFolder(), AnalysisInputBaseName());
    const int nodes = m_mesh->GetNumNodes();
    const Point3d* pos = m_mesh->GetNodes3d();
    if (nodes > 0) {
        platform::TextFileWriter file((base + "-mesh.prn").GetString());
        // Node rows come first and element rows follow in the same file without a heading or a
        // count. Both kinds hold a number and three values; the numbering starting again at 1
        // marks the change.
        for (int i = 0; i < nodes; ++i)
            WriteValues(file, i + 1, pos[i].x, pos[i].y, pos[i].z);
        const CM2Mesh::MeshElem* elems = m_mesh->GetElems();
        for (int e = 0; e < m_mesh->GetNumElems(); ++e)
            WriteValues(file, e + 1, elems[e].nodes[0], elems[e].nodes[1], elems[e].nodes[2]);
        file.Commit();
    }
    if (m_constraints && m_numNodes > 0) {
        platform::TextFileWriter file((base + "-constraints.prn").GetString());
        for (int i = 0; i < m_numNodes; ++i)
            WriteValues(file, i + 1, m_constraints[i].x, m_constraints[i].y, m_constraints[i].z);
        file.Commit();
    }
    // Without nodal loads (no settings call yet) there is no load case to write.
    if (nodes > 0 && m_loads && m_numNodes >= nodes) {
        platform::TextFileWriter file((base + "-load.prn").GetString());
        // The loop runs to the mesh's own node count, while the load array is counted by
        // m_numNodes. The condition above requires m_numNodes to be at least as large, which keeps
        // the index in range.
        for (int i = 0; i < nodes; ++i)
            WriteValues(file, i + 1, m_loads[i].x, m_loads[i].y, m_loads[i].z);
        file.Commit();
    }
}

// Rows carry no node number, so a reader can only match row i to node i by position. No row may be
// skipped or reordered. Without a result nothing is opened, and a file already at that path stays
// as it was.
void StructAnalysisFEM::WriteFinalLoads(CString path)
{
    if (!m_mesh || !m_finalLoads)
        return;
    platform::TextFileWriter file(path.GetString());
    for (int i = 0; i < m_numNodes; ++i)
        WriteValues(file, m_finalLoads[i].x, m_finalLoads[i].y, m_finalLoads[i].z);
    file.Commit();
}

void StructAnalysisFEM::WriteFinalNodes(CString path)
{
    if (!m_displacedNodes)
        return;
    platform::TextFileWriter file(path.GetString());
    // The node count leads the file, so a reader knows how many rows follow. The loads listing has
    // no such line.
    WriteValues(file, m_numNodes);
    for (int i = 0; i < m_numNodes; ++i)
        WriteValues(file, m_displacedNodes[i].x, m_displacedNodes[i].y, m_displacedNodes[i].z);
    file.Commit();
}

void StructAnalysisFEM::WritePrincipalStress(std::ostream& out)
{
    // The vectors need the principal angles as well as the stresses.
    if (!m_displacedNodes || !m_mesh)
        return;
    int n1 = 0;
    int n2 = 0;
    // Both calls hand over arrays that are released here with delete[], on the early return too.
    // The calls also fill n1 and n2, so the counts must not be read before them.
    const std::unique_ptr<Point3d[]> first(GetStress1PincipleVectors(n1));
    const std::unique_ptr<Point3d[]> second(GetStress2PincipleVectors(n2));
    if (!first || !second)
        return;
    const std::unique_ptr<Point3d[]> centres(m_mesh->GetElemCentres());
    // The two stress arrays and the element centres are walked together, so the shortest count
    // sets the end: with 200, 200 and 198 elements, 198 rows are written.
    const int count = std::min({n1, n2, m_mesh->GetNumElems()});
    out << "Principal Stress Output" << std::endl << std::endl;
    out << "Elem\t\t\tCOORDS\t\t\t\t\tSTRESS1\t\t\t\t\t\tSTRESS2" << std::endl << std::endl;
    // The heading uses the same widths as the rows below, one field of 4 and eleven of 12. A width
    // changed in one format has to be changed in the other, or the columns drift apart.
    out << Formatted("%4s %12s %12s %12s %12s %12s %12s %12s %12s %12s %12s %12s", "#", "X", "Y", "Z", "X", "Y",
                     "Z", "Norm", "X", "Y", "Z", "Norm")
               .GetString()
        << std::endl;
    for (int e = 0; e < count; ++e) {
        const Point3d& c = centres[e];
        const Point3d& s1 = first[e];
        const Point3d& s2 = second[e];
        // The format keeps three significant digits, so a stress of 1234.5 is listed as 1.23e+03.
        // Each stress is given as a vector followed by its length.
        out << Formatted("%4d %12.3g %12.3g %12.3g %12.3g %12.3g %12.3g %12.3g %12.3g %12.3g %12.3g %12.3g", e + 1,
                         c.x, c.y, c.z, s1.x, s1.y, s1.z, s1.norm(), s2.x, s2.y, s2.z, s2.norm())
                   .GetString()
            << std::endl;
    }
}

// ---- Load tables

namespace {

// The luff nodes held to the mast, tack end first: without slides the held list runs
// from the head down and is turned round.
std::vector<int> HeldLuffNodes(CM2Mesh& mesh, bool slides)
{
    std::vector<int> nodes = mesh.GetConstrainedLuffNodeVec(slides);
    if (!slides)
        std::reverse(nodes.begin(), nodes.end());
    // An edge list can hold -1 where the walk failed. Dropping entries outside the mesh here lets
    // the tables index positions and loads by these nodes without a test of their own.
    std::erase_if(nodes, [&](int n) { return n < 0 || n >= mesh.GetNumNodes(); });
    return nodes;
}

// The foot's nodes from the tack to the clew.
std::vector<int> FootNodes(CM2Mesh& mesh)
{
    // Both end nodes stay in the list, so the foot table includes the corners. GroupNodes differs:
    // for sails other than a gaff topsail it leaves the two ends out of the foot group.
    std::vector<int> nodes = mesh.GetFootNodeVec();
    std::erase_if(nodes, [&](int n) { return n < 0 || n >= mesh.GetNumNodes(); });
    return nodes;
}

} // namespace

// Nothing is written without a result. The corner rows show the tensions from the corner methods,
// while the luff rows show the raw final load of each held node.
void StructAnalysisFEM::WriteLoadsCSV(std::ostream& out)
{
    if (!m_finalLoads || !m_mesh)
        return;
    out << "NODE, X, Y, Z, MAGNITUDE \n";
    const struct {
        const char* name;
        Point3d tension;
    } corners[] = {{"TACK", GetTackTension()}, {"CLEW", GetClewTension()}, {"HEAD", GetHeadTension()}};
    for (const auto& c : corners)
        out << Formatted("%s, %.4g, %.4g, %.4g, %.4g \n", c.name, c.tension.x, c.tension.y, c.tension.z,
                         c.tension.norm())
                   .GetString();
    const Point3d* pos = m_mesh->GetNodes3d();
    // A luff row is named by its node's height in the mesh, not in the displaced shape: a node at
    // 12.346 m reads "LUFF 12.35m". Two nodes within a centimetre can therefore carry the same
    // name.
    for (int n : HeldLuffNodes(*m_mesh, m_useLuffSlides)) {
        const Point3d& f = m_finalLoads[n];
        out << Formatted("LUFF %.2fm, %.4g, %.4g, %.4g, %.4g \n", pos[n].z, f.x, f.y, f.z, f.norm()).GetString();
    }
}

void StructAnalysisFEM::WriteLuffLoadsCSV(std::ostream& out)
{
    if (!m_finalLoads || !m_mesh)
        return;
    const Point3d* pos = m_mesh->GetNodes3d();
    // One writer serves both edges. Nodes are told apart by z along the luff and by x along the
    // foot, which is what byHeight selects for the first column.
    auto rows = [&](const std::vector<int>& nodes, bool byHeight) {
        for (int n : nodes) {
            const Point3d& p = pos[n];
            const Point3d& f = m_finalLoads[n];
            // The empty third field matches the blank title in the heading; without it the six
            // position and load values would each sit one column too far left.
            out << Formatted("%.2fm, %.4g, , %.6g, %.6g, %.6g, %.6g, %.6g, %.6g \n", byHeight ? p.z : p.x, f.norm(),
                             p.x, p.y, p.z, f.x, f.y, f.z)
                       .GetString();
        }
    };
    out << "\nLuff Reaction Loads of Sail: " << m_sailName.GetString() << "\n";
    out << "Luff Height[m], MAGNITUDE[N], , Px[m], Py[m], Pz[m], X[N], Y[N], Z[N] \n";
    rows(HeldLuffNodes(*m_mesh, m_useLuffSlides), true);
    out << "\n";
    out << "\nFoot Reaction Loads of Sail: " << m_sailName.GetString() << "\n";
    out << "Foot Pos[m], MAGNITUDE[N], , Px[m], Py[m], Pz[m], X[N], Y[N], Z[N] \n";
    rows(FootNodes(*m_mesh), false);
    out << "\n";
}

void StructAnalysisFEM::WriteLuffLoadsCSV(BasicSpreadSheet& sheet)
{
    if (!m_finalLoads || !m_mesh)
        return;
    const Point3d* pos = m_mesh->GetNodes3d();
    // Cells are addressed from the active cell, which moves down as the block is written: two rows
    // past title and heading, then one per node. With five luff nodes the foot's title lands seven
    // rows below the luff's, and the caller is left just under the foot table.
    auto block = [&](const char* title, const char* first, const std::vector<int>& nodes, bool byHeight) {
        sheet.SetCell(0, 0, title, true);
        sheet.SetCell(0, 3, m_sailName, true);
        const char* header[] = {first, "MAGNITUDE[N]", "", "Px[m]", "Py[m]", "Pz[m]", "X[N]", "Y[N]", "Z[N]"};
        for (int c = 0; c < 9; ++c)
            sheet.SetCell(1, c, header[c], true);
        sheet.SetActiveCell(2, 0, true);
        for (int n : nodes) {
            const Point3d& p = pos[n];
            const Point3d& f = m_finalLoads[n];
            sheet.SetCell(0, 0, Formatted("%.2fm", byHeight ? p.z : p.x), true);
            sheet.SetCell(0, 1, Formatted("%.4g", f.norm()), true);
            // Column 2 stays blank as in the heading. Positions fill columns 3 to 5 and loads 6 to
            // 8, so k = 1 writes y to column 4 and the y load to column 7.
            for (int k = 0; k < 3; ++k) {
                sheet.SetCell(0, 3 + k, Formatted("%.4g", Axis(p, k)), true);
                sheet.SetCell(0, 6 + k, Formatted("%.4g", Axis(f, k)), true);
            }
            sheet.SetActiveCell(1, 0, true);
        }
    };
    block("Luff Reaction Loads of Sail:", "Luff Height[m]", HeldLuffNodes(*m_mesh, m_useLuffSlides), true);
    block("Foot Reaction Loads of Sail:", "Foot Pos[m]", FootNodes(*m_mesh), false);
}

void StructAnalysisFEM::WriteCornerLoadsCSV(std::ostream& out)
{
    if (!m_finalLoads || !m_mesh)
        return;
    out << "Input Constraints for Sail: " << m_sailName.GetString() << std::endl;
    out << " -, -, X, Y, Z, -, X, Y, Z\n";
    for (const auto& [group, record] : m_appliedLoads) {
        const std::string label = GroupLabel(group, m_halyardPos);
        // A group without a label still takes an empty line, so the spacing of the rows follows
        // the records held, not only those shown.
        if (label.empty()) {
            out << "\n";
            continue;
        }
        const Point3i held = record.GetConstraint();
        const Point3d disp = record.GetDisplacement();
        const Point3d load = record.GetLoad();
        out << label << ", " << "Disp [m] , ";
        for (int k = 0; k < 3; ++k) {
            if (k > 0)
                out << ", ";
            // Each axis shows either a displacement or a load, never both; any non-zero flag
            // counts as held. With x and y held at 0 and a free z loaded with 500, the row reads
            // 0, 0, - for displacement and -, -, 500 for load.
            if (Axis(held, k) != 0)
                out << Axis(disp, k);
            else
                out << "-";
        }
        out << ", Load [N], ";
        for (int k = 0; k < 3; ++k) {
            if (Axis(held, k) != 0)
                out << "-";
            else
                out << Axis(load, k);
            out << (k < 2 ? ", " : "\n ");
        }
    }
    out << "\nForestay Tension [N], ";
    // Without a given tension the table shows a dash, although BuildLuffSagModel then works with a
    // value of its own: a summed load of 3000 N over 0.15 gives 20000 N.
    if (m_forestayTensionGiven)
        out << m_forestayTension << ", \n";
    else
        out << " - , \n";
    out << "\nReaction Loads \n";
    out << "NODE, X[N], Y[N], Z[N], MAGNITUDE[N] \n";
    const struct {
        const char* name;
        Point3d tension;
    } corners[] = {{"Tack, ", GetTackTension()}, {"Clew, ", GetClewTension()}, {"Head, ", GetHeadTension()}};
    for (const auto& c : corners)
        out << c.name << c.tension.x << ", " << c.tension.y << ", " << c.tension.z << ", " << c.tension.norm()
            << "\n";
    out << "\n\n";
}

void StructAnalysisFEM::WriteCornerLoadsCSV(BasicSpreadSheet& sheet)
{
    if (!m_finalLoads || !m_mesh)
        return;
    // The starting cell is kept because everything below moves the active cell down, and the
    // batten table has to return to this height at the end.
    const std::pair<int, int> start = sheet.GetActiveCell();
    sheet.SetCell(0, 0, "Input Constraints for Sail:", true);
    sheet.SetCell(0, 1, m_sailName, true);
    sheet.SetActiveCell(2, 0, true);

    CString material;
    // In any mode other than these two the name stays empty, and the Sail Materials cell is
    // written blank.
    if (m_mode == STRUCT_ISOTROPIC)
        material = GetIsoMatName();
    else if (m_mode == STRUCT_FIBER_SCRIM)
        material = m_fiberScrim.GetName();
    // The settings fill rows 0 to 5 from here in two halves: label and value in columns 0 and 1,
    // then in columns 3 and 5. The active cell stays put until all six rows are written, so a
    // further row also needs a larger step after them.
    sheet.SetCell(0, 0, "Load Source", true);
    sheet.SetCell(0, 1, CString(GetLoadSourceText().c_str()), true);
    sheet.SetCell(0, 3, "Enable Battens", true);
    sheet.SetCell(0, 5, YesNo(m_battensEnabled), true);
    sheet.SetCell(1, 0, "Sail Materials", true);
    sheet.SetCell(1, 1, material, true);
    sheet.SetCell(1, 3, "Enable Wrinkling", true);
    sheet.SetCell(1, 5, YesNo(m_wrinklingEnabled), true);
    sheet.SetCell(2, 0, "Solver", true);
    sheet.SetCell(2, 1, CString(GetSolverText().c_str()), true);
    sheet.SetCell(2, 3, "Wrinkling Alpha", true);
    sheet.SetCell(2, 5, static_cast<double>(m_wrinklingFactor), true);
    sheet.SetCell(3, 0, "Load Steps", true);
    sheet.SetCell(3, 1, static_cast<double>(m_numSteps), true);
    sheet.SetCell(3, 3, "Match Mastbend", true);
    sheet.SetCell(3, 5, YesNo(m_useMastBendDisplacement), true);
    sheet.SetCell(4, 0, "Min Error", true);
    sheet.SetCell(4, 1, m_minErr, true);
    sheet.SetCell(4, 3, "Use Luff Slides", true);
    sheet.SetCell(4, 5, YesNo(m_useLuffSlides), true);
    sheet.SetCell(5, 0, "Damping Factor", true);
    sheet.SetCell(5, 1, m_damping, true);
    sheet.SetCell(5, 3, "Head Constraint Pos", true);
    // Where the head is held: the head on the luff in the user's length unit.
    const int headLuff = m_mesh->GetHeadLuffIndex();
    // The index can be -1 when the mesh has no such node; the three position cells then stay empty
    // beside their label.
    if (headLuff >= 0 && headLuff < m_mesh->GetNumNodes()) {
        const Point3d head = GetGlobalSettings()->ToUiUnits(GeomUtil::FromMeters(m_mesh->GetNodes3d()[headLuff]));
        for (int k = 0; k < 3; ++k)
            sheet.SetCell(5, 5 + k, Axis(head, k), true);
    }
    sheet.SetActiveCell(6, 0, true);

    const char* header[] = {"-", "-", "X", "Y", "Z", "-", "X", "Y", "Z"};
    for (int c = 0; c < 9; ++c)
        sheet.SetCell(0, c, header[c], true);
    sheet.SetActiveCell(1, 0, true);
    for (const auto& [group, record] : m_appliedLoads) {
        const std::string label = GroupLabel(group, m_halyardPos);
        if (!label.empty()) {
            const Point3i held = record.GetConstraint();
            sheet.SetCell(0, 0, CString(label.c_str()), true);
            sheet.SetCell(0, 1, "Disp [m]", true);
            sheet.SetCell(0, 5, "Load [N]", true);
            for (int k = 0; k < 3; ++k) {
                if (Axis(held, k) != 0) {
                    sheet.SetCell(0, 2 + k, Axis(record.GetDisplacement(), k), true);
                    sheet.SetCell(0, 6 + k, "-", true);
                } else {
                    sheet.SetCell(0, 2 + k, "-", true);
                    sheet.SetCell(0, 6 + k, Axis(record.GetLoad(), k), true);
                }
            }
        }
        // The step down lies outside the label test, so an unlabelled group leaves an empty row,
        // as it does in the stream version.
        sheet.SetActiveCell(1, 0, true);
    }
    sheet.SetCell(0, 0, "Luff Sag", true);
    sheet.SetCell(0, 1, m_forestayTensionGiven ? "ON" : "OFF", true);
    sheet.SetCell(1, 0, "Forestay Tension [N]", true);
    if (m_forestayTensionGiven)
        sheet.SetCell(1, 1, m_forestayTension, true);
    else
        sheet.SetCell(1, 1, "-", true);
    sheet.SetActiveCell(2, 0, true);
    WriteReactionLoadsCSV(sheet);

    // Going back to the saved cell sets the batten table beside the settings, from column K,
    // instead of under the reaction loads.
    sheet.SetActiveCell(start);
    sheet.SetActiveCell(2, "K", true);
    const char* battenHeader[] = {"Batten Settings", "Batten",   "Width [m]",     "Thickness[m]",  "Youngs[Pa]",
                                  "Trim[m]",         "Outer WD[m]", "Outer Thick[m]", "Taper Start[m]"};
    for (int c = 0; c < 9; ++c)
        sheet.SetCell(0, c, battenHeader[c], true);
    const std::vector<MeshBatten>& battens = m_mesh->GetMeshBattens();
    for (size_t i = 0; i < battens.size(); ++i) {
        const MeshBatten& b = battens[i];
        // The step comes before the writing, so the first batten lands under the heading. Battens
        // are numbered from 0, and their eight values start in column 1, leaving the column under
        // "Batten Settings" empty.
        sheet.SetActiveCell(1, 0, true);
        const double values[] = {static_cast<double>(i), b.GetWidth(), b.GetThickness(), b.GetYoungs(),
                                 b.GetTrim(),            b.GetOuterWidth(), b.GetOuterThickness(), b.GetTaperStart()};
        for (int c = 0; c < 8; ++c)
            sheet.SetCell(0, 1 + c, values[c], true);
    }
}

void StructAnalysisFEM::WriteReactionLoadsCSV(BasicSpreadSheet& sheet)
{
    sheet.SetCell(0, 0, "Reaction Loads", true);
    // This is the method's only move of the active cell. The heading is then row 0, the corners
    // rows 1 to 3 and the sag lines rows 4 and 5, all as fixed offsets, so a further corner would
    // run into the sag lines.
    sheet.SetActiveCell(1, 0, true);
    const char* header[] = {"NODE", "X[N]", "Y[N]", "Z[N]", "MAGNITUDE[N]", "Px[m]", "Py[m]", "Pz[m]"};
    for (int c = 0; c < 8; ++c)
        sheet.SetCell(0, c, header[c], true);
    const struct {
        const char* name;
        Point3d tension;
    } corners[] = {{"Tack", GetTackTension()}, {"Clew", GetClewTension()}, {"Head", GetHeadTension()}};
    for (int r = 0; r < 3; ++r) {
        sheet.SetCell(1 + r, 0, corners[r].name, true);
        for (int k = 0; k < 3; ++k)
            sheet.SetCell(1 + r, 1 + k, Axis(corners[r].tension, k), true);
        sheet.SetCell(1 + r, 4, corners[r].tension.norm(), true);
    }

    double luffLength = 0.0;
    if (m_mesh) {
        const std::vector<Point3d> luff = EdgePolyline(m_mesh->GetLuffNodeVec(), false, false);
        // The length is summed piece by piece along the edge, so it follows the luff's curve:
        // pieces of 3 m and 4 m give 7 m even where the ends lie closer together. Fewer than two
        // points leave it at 0.
        for (size_t i = 1; i < luff.size(); ++i)
            luffLength += (luff[i] - luff[i - 1]).norm();
    }
    double sagLat = 0.0;
    double sagLong = 0.0;
    // Both sags stay 0 when no model is held. The percent and position variables are there because
    // the calls take them; the table does not use them.
    if (m_luffSagModel) {
        const BeamAnalysisResults results(m_luffSagModel.get());
        double percent = 0.0;
        double position = 0.0;
        sagLat = results.GetMaxForestaySagLat(percent, position, m_rigMountIndex, false);
        sagLong = results.GetMaxForestaySagLong(percent, position, m_rigMountIndex, false);
    }
    sheet.SetCell(4, 0, "Luff Sag F/A", true);
    sheet.SetCell(4, 2, "[m]", true);
    sheet.SetCell(5, 0, "Luff Sag Lat", true);
    sheet.SetCell(5, 2, "[m]", true);
    sheet.SetCell(4, 3, "Luff Length", true);
    // The sag is a headsail's on its modelled forestay; a main shows none.
    if (m_useLuffSag && GetSailType() == CBasicSail::Genoa) {
        sheet.SetCell(4, 1, sagLong, true);
        sheet.SetCell(5, 1, sagLat, true);
        sheet.SetCell(4, 4, luffLength, true);
    } else {
        sheet.SetCell(4, 1, "N/A", true);
        sheet.SetCell(5, 1, "N/A", true);
        sheet.SetCell(4, 4, "N/A", true);
    }
    sheet.SetCell(4, 5, "[m]", true);
}

void StructAnalysisFEM::WriteFlyingShapeCSV(BasicSpreadSheet& sheet, CRigData* rig, int sailNumber)
{
    if (!rig)
        return;
    // The shape is built afresh from this analysis and the rig, and lives until the method
    // returns; the sail and its sections are read only within that time.
    CFlyingSailShape shape(this, rig);
    sheet.SetCell(0, 0, CString(("Sail" + std::to_string(sailNumber)).c_str()), true);
    const char* header[] = {"Position(%)",      "Camber(%)",       "Draft(%)", "Twist(deg)",
                            "Entry Angle(deg)", "Exit Angle(deg)", "Roach(m)"};
    // Column 0 belongs to the sail's name, so the titles begin one column to the right. They are
    // written before the sail is fetched, and a shape without one leaves a heading with no rows.
    for (int c = 0; c < 7; ++c)
        sheet.SetCell(0, 1 + c, header[c], true);
    CBasicSail* sail = shape.GetSailData();
    if (!sail)
        return;
    const GlobalSettings& settings = *GetGlobalSettings();
    for (const CSailSection* section : sail->GetSections()) {
        if (!section)
            continue;
        // The step follows the null test, so a missing section leaves no gap between rows. The
        // active cell ends on the last section written, not below it.
        sheet.SetActiveCell(1, 0, true);
        // The position is held as a fraction and scaled here, 0.25 becoming 25. Camber and draft
        // are written as the section returns them.
        sheet.SetCell(0, 1, section->GetPosition() * 100.0, true);
        sheet.SetCell(0, 2, section->GetCamber(), true);
        sheet.SetCell(0, 3, section->GetDraft(), true);
        sheet.SetCell(0, 4, modelunits::halfTurnDegrees(section->GetTwist()), true);
        sheet.SetCell(0, 5, section->GetEntryA(), true);
        sheet.SetCell(0, 6, section->GetExitA(), true);
        sheet.SetCell(0, 7, settings.ToUiUnits(section->GetRoach()), true);
    }
}
