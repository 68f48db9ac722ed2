// The result tables of a run batch: the default comma table, the component file, the
// short comma table and the polar table with its Dutch headings. Each is built whole in
// the "C" conventions and put in place only when complete, with CR LF line ends.
#include "analysis/aero/CBatchAero.h"

#include "analysis/aero/detail/BatchRun.h"
#include "geometry/GeomUtil.h"
#include "platform/TextFile.h"

#include <charconv>
#include <cmath>
#include <iomanip>
#include <locale>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A stream that formats as the tables always have: general notation, six digits, "C".
struct TableText {
    std::ostringstream out;
    TableText() { out.imbue(std::locale::classic()); }
};

bool WriteTable(const CString& path, const std::string& text)
{
    platform::TextFileWriter file;
    if (!file.Open(path.GetString()))
        return false;
    file.Write(text);
    return file.Commit();
}

// Sail i when the analysis has it, else null.
const CAeroSailData* SailOf(const AeroMultiSail& a, int i) { return i < a.GetNumSails() ? a.GetSail(i) : nullptr; }

const char* const kDefaultHeader =
    "AWA, AWS, HEEL, LEEWAY, TWA, TWS, BS, Sheet1, Sheet2, Sheet3,"
    "-, Fx  , Fy  , Fx  , Ftotal, Mx  , My  , Mz  , CEx, CEy, CEz,"
    "-, F1x  , F1y  , F1x  , F1total, M1x  , M1y  , M1z  , CE1x, CE1y, CE1z, CDrive1, CHeel1, CLift1, CDrag1,"
    "-, F2x  , F2y  , F2x  , F2total, M2x  , M2y  , M2z  , CE2x, CE2y, CE2z, CDrive2, CHeel2, CLift2, CDrag2,"
    "-, F3x  , F3y  , F2x  , F3total, M3x  , M3y  , M3z  , CE3x, CE3y, CE3z, CDrive3, CHeel3, CLift3, CDrag3\n"
    "[deg], [kts], [deg], [deg], [deg], [kts], [kts], [deg], [deg], [deg],"
    "-, [N] , [N] , [N] , [N]  , [Nm], [Nm], [Nm], [m], [m], [m],"
    "-, [N] , [N] , [N] , [N]  , [Nm], [Nm], [Nm], [m], [m], [m], -, -, -, -,"
    "-, [N] , [N] , [N] , [N]  , [Nm], [Nm], [Nm], [m], [m], [m], -, -, -, -,"
    "-, [N] , [N] , [N] , [N]  , [Nm], [Nm], [Nm], [m], [m], [m], -, -, -, -\n";

// The polar table's coefficients of one run: q = 0.6125 V^2 A.
struct PolarPoint {
    double q = 0.0;
    double cr = 0.0;
    double ch = 0.0;

    explicit PolarPoint(const AeroMultiSail& a)
    {
        const double v = a.GetSail(0)->GetAWS();
        q = 0.6125 * v * v * a.GetTotalArea();
        const Point3d f = a.GetForce();
        cr = f.x / q;
        ch = f.y / q;
    }
    // Without wind pressure a run has no coefficients to compare.
    bool Usable() const { return q != 0.0 && std::isfinite(q) && std::isfinite(cr) && std::isfinite(ch); }
    // The selection compares |Cr|; a run without heeling force has no ratio and never wins on it.
    bool Beats(const PolarPoint& held, bool bestRatio) const
    {
        if (!bestRatio)
            return std::fabs(cr) > std::fabs(held.cr);
        if (ch == 0.0)
            return false;
        if (held.ch == 0.0)
            return true;
        return std::fabs(cr) / ch > std::fabs(held.cr) / held.ch;
    }
};

// A row of the default table as WriteAeroBatchLineResultDefault lays it out: the ten
// input columns, a blank one, the ten totals, a blank one, then a block a sail slot of
// fourteen values and a blank field for a sail the run had, fourteen blank fields for
// one it had not, and the blank field after the last comma.
constexpr int kRowInputs = 10;
constexpr int kRowTotals = kRowInputs + 1;
constexpr int kRowTotalValues = 10;
constexpr int kRowSails = kRowTotals + kRowTotalValues + 1;
constexpr int kRowSailValues = 14;
// A row's fields are this many plus its sails.
constexpr int kRowFieldsBeyondSails = kRowSails + CBatchAero::kSlots * kRowSailValues + 1;

// The heading of field k of a row of `sails` sails; empty for a blank column.
std::string RowFieldName(int k, int sails)
{
    static const char* const inputs[kRowInputs] = {"AWA", "AWS", "HEEL", "LEEWAY", "TWA",
                                                   "TWS", "BS",  "Sheet1", "Sheet2", "Sheet3"};
    static const char* const totals[kRowTotalValues] = {"Fx", "Fy", "Fz", "Ftotal", "Mx",
                                                        "My", "Mz", "CEx", "CEy", "CEz"};
    static const char* const sail[kRowSailValues][2] = {
        {"F", "x"},  {"F", "y"},  {"F", "z"},  {"F", "total"}, {"M", "x"},     {"M", "y"},     {"M", "z"},
        {"CE", "x"}, {"CE", "y"}, {"CE", "z"}, {"CDrive", ""}, {"CHeel", ""}, {"CLift", ""}, {"CDrag", ""}};
    if (k < kRowInputs)
        return inputs[k];
    if (k >= kRowTotals && k < kRowTotals + kRowTotalValues)
        return totals[k - kRowTotals];
    const int i = (k - kRowSails) / (kRowSailValues + 1);
    const int j = (k - kRowSails) % (kRowSailValues + 1);
    if (k < kRowSails || i >= sails || j == kRowSailValues)
        return {};
    return sail[j][0] + std::to_string(i + 1) + sail[j][1];
}

// Whether a field reads whole as a number the table's writer can have written.
bool RowNumber(const std::string& field)
{
    double v = 0.0;
    const char* end = field.data() + field.size();
    return !field.empty() && std::from_chars(field.data(), end, v).ptr == end;
}

} // namespace

const char* CBatchAero::DefaultTableHeader() { return kDefaultHeader; }

std::string CBatchAero::DefaultTableRowFault(const std::string& line)
{
    std::vector<std::string> f;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, ','))
        f.push_back(field);
    if (line.empty() || line.back() == ',')
        f.emplace_back();
    for (std::string& text : f) {
        const size_t first = text.find_first_not_of(" \t\r");
        text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r") + 1 - first);
    }
    const int sails = static_cast<int>(f.size()) - kRowFieldsBeyondSails;
    if (sails < 1 || sails > kSlots)
        return "holds " + std::to_string(f.size()) + " fields, and a row of one to " + std::to_string(kSlots) +
               " sails " + std::to_string(kRowFieldsBeyondSails + 1) + " to " +
               std::to_string(kRowFieldsBeyondSails + kSlots);
    auto said = [&](int k, const char* what) {
        const std::string name = RowFieldName(k, sails);
        return "field " + std::to_string(k + 1) + (name.empty() ? "" : " (" + name + ")") + " \"" + f[k] + "\" " + what;
    };
    enum class Kind { Number, Blank, Dash };
    auto check = [&](int k, Kind kind) -> std::string {
        switch (kind) {
        case Kind::Number: return RowNumber(f[k]) ? "" : said(k, "is not a number");
        case Kind::Blank: return f[k].empty() ? "" : said(k, "is not blank, as that column is in a row of its kind");
        case Kind::Dash: return f[k] == "-" ? "" : said(k, "is not \"-\", as that column is in a row of its kind");
        }
        return {};
    };
    // A run that did not solve leaves every computed value blank, and its apparent
    // wind too when the wind was a true one.
    const bool solved = !f[kRowTotals].empty();
    const bool trueWind = f[4] != "-";
    const Kind result = solved ? Kind::Number : Kind::Blank;
    std::vector<Kind> kinds(f.size(), Kind::Blank);
    const Kind apparent = !solved && trueWind && f[0].empty() && f[1].empty() ? Kind::Blank : Kind::Number;
    kinds[0] = kinds[1] = apparent;
    kinds[2] = kinds[3] = Kind::Number;
    kinds[4] = kinds[5] = kinds[6] = trueWind ? Kind::Number : Kind::Dash;
    for (int i = 0; i < kSlots; ++i)
        kinds[static_cast<size_t>(7 + i)] = i < sails ? Kind::Number : Kind::Dash;
    for (int k = 0; k < kRowTotalValues; ++k)
        kinds[static_cast<size_t>(kRowTotals + k)] = result;
    for (int i = 0; i < sails; ++i)
        for (int k = 0; k < kRowSailValues; ++k)
            kinds[static_cast<size_t>(kRowSails + i * (kRowSailValues + 1) + k)] = result;
    for (size_t k = 0; k < f.size(); ++k)
        if (std::string fault = check(static_cast<int>(k), kinds[k]); !fault.empty())
            return fault;
    return {};
}

void CBatchAero::WriteAeroBatchLineResultDefault(std::ostream& stream, AeroMultiSail* analysis)
{
    const CAeroSailData* first = analysis != nullptr ? analysis->GetSail(0) : nullptr;
    if (first == nullptr)
        return;
    const AeroMultiSail& a = *analysis;
    const AeroMultiSail::RunStatus status = a.GetRunStatus();
    const bool failed = status != AeroMultiSail::RunStatus::Solved;
    TableText t;
    std::ostream& out = t.out;
    // An apparent wind is an input: a case that did not solve keeps it. A true wind's
    // apparent one is computed, and stays empty.
    if (failed && first->GetTwisted())
        out << ",,";
    else if (failed)
        out << first->GetWindAngle() << "," << GeomUtil::Mps2Knts(first->GetWindSpeed()) << ",";
    else
        out << first->GetAWA() << "," << GeomUtil::Mps2Knts(first->GetAWS()) << ",";
    out << a.GetHeel() << "," << first->GetLeeway() << ",";
    if (first->GetTwisted())
        out << first->GetWindAngle() << "," << GeomUtil::Mps2Knts(first->GetWindSpeed()) << ","
            << GeomUtil::Mps2Knts(first->GetBoatSpeed()) << ",";
    else
        out << "-,-,-,";
    for (int i = 0; i < kSlots; ++i) {
        if (const CAeroSailData* sail = SailOf(a, i))
            out << sail->GetSheetingAngle() << ", ";
        else
            out << "-, ";
    }
    out << ", ";
    if (failed) {
        // The row's layout, every computed value left empty.
        out << ",,,,,,,,,,, ";
        for (int i = 0; i < kSlots; ++i)
            out << (SailOf(a, i) != nullptr ? ",,,, ,,,,,,,,,,," : ", , , , , , , , , , , , , ,");
        out << "\n";
        stream << t.out.str();
        return;
    }
    Point3d ft;
    for (int i = 0; i < a.GetNumSails(); ++i)
        if (const CAeroSailData* sail = a.GetSail(i))
            ft = ft + sail->GetForce();
    const Point3d c = a.GetCenterOfEffort();
    // This table's moments are C x F.
    const Point3d mt = c.cross_prod(ft);
    out << ft.x << "," << ft.y << "," << ft.z << "," << ft.norm() << "," << mt.x << "," << mt.y << "," << mt.z << ","
        << c.x << "," << c.y << "," << c.z << ",";
    out << ", ";
    for (int i = 0; i < kSlots; ++i) {
        const CAeroSailData* sail = SailOf(a, i);
        if (sail == nullptr) {
            out << ", , , , , , , , , , , , , ,";
            continue;
        }
        const Point3d f = sail->GetForce();
        const Point3d ci = sail->GetCenterOfEffort();
        const Point3d mi = ci.cross_prod(f);
        out << f.x << "," << f.y << "," << f.z << "," << f.norm() << ", " << mi.x << "," << mi.y << "," << mi.z << ","
            << ci.x << "," << ci.y << "," << ci.z << "," << sail->GetCDrive() << "," << sail->GetCHeel() << "," << sail->GetCLift() << ","
            << sail->GetCDrag() << ",,";
    }
    out << "\n";
    stream << t.out.str();
}

bool CBatchAero::SaveBatchResultsDefault(CString path)
{
    if (m_batchList == nullptr)
        return false;
    std::ostringstream text;
    text << kDefaultHeader;
    for (AeroMultiSail* a : *m_batchList)
        WriteAeroBatchLineResultDefault(text, a);
    return WriteTable(path, text.str());
}

bool CBatchAero::SaveBatchResultsVPP(CString path)
{
    const AeroMultiSail* first = FirstAnalysis();
    if (first == nullptr || first->GetSail(0) == nullptr)
        return false;
    TableText t;
    std::ostream& out = t.out;
    out << "1.0\n" << path.str() << "\n";
    double totalArea = 0.0;
    for (int i = 0; i < first->GetNumSails(); ++i) {
        CAeroSailData* sail = first->GetSail(i);
        if (sail == nullptr)
            continue;
        out << "***Component\nSAIL\n" << sail->GetSailName().str() << "\n1\n";
        switch (sail->GetSailType()) {
        case CBasicSail::Main: out << "MAIN\nMain_0\n"; break;
        case CBasicSail::Genoa: out << "HEAD\nJib_0\n"; break;
        case CBasicSail::Spinnaker: out << "SPIN\nSpin_0\n"; break;
        case CBasicSail::Asym: out << "SPIN\nASpin_0\n"; break;
        default: break;
        }
        int u = 0;
        int v = 0;
        const Point3d* mesh = sail->GetInputMesh(u, v);
        const double z0 = mesh != nullptr && u > 0 && v > 0 ? mesh[0].z : 0.0;
        const double height =
            mesh != nullptr && u > 0 && v > 0 ? mesh[static_cast<size_t>(v - 1) * static_cast<size_t>(u)].z - z0 : 0.0;
        const double area = sail->GetTotalArea();
        totalArea += area;
        out << area << "," << z0 << "," << height << "\n";
    }
    // The count says 22 columns and 21 names follow, as readers of the file expect.
    out << "***Component\nSST_COLS\n22\n";
    for (const char* name : {"AWA", "Heel", "Lee", "Travel", "CamberM", "TwistM", "Track", "CamberG", "TWS10", "TWA",
                             "AWS", "BS", "FX1", "FX2", "FX3", "MX3", "MX2", "MX1", "CE(fa)", "CE(ps)", "CE(vt)"})
        out << name << "\n";
    out << "***Component\nSAILSETT\n" << path.str() << "\n0\n" << first->GetNumSails() << "\n";
    for (int i = 0; i < first->GetNumSails(); ++i)
        if (const CAeroSailData* sail = first->GetSail(i))
            out << sail->GetSailName().str() << "\n";
    out << totalArea << ", 2.0, 18.0\n";
    out << m_batchList->size();
    for (const AeroMultiSail* a : *m_batchList) {
        batchrun::Run r;
        if (!batchrun::Read(*a, r))
            continue;
        // F x C, as the component file has always held it.
        const Point3d m = r.force.cross_prod(r.centre);
        out << "\n"
            << r.first->GetWindAngle() << "," << a->GetHeel() << "," << r.first->GetLeeway() << ",0,"
            << (r.second != nullptr ? r.second->GetSheetingAngle() : 0.0) << ",0,0," << r.first->GetSheetingAngle()
            << ",0,0,0," << GeomUtil::Mps2Knts(r.first->GetWindSpeed()) << ","
            << GeomUtil::Mps2Knts(r.first->GetBoatSpeed()) << "," << r.force.x << "," << r.force.y << "," << r.force.z
            << "," << m.x << "," << m.y << "," << m.z << "," << r.centre.x << "," << r.centre.y << "," << r.centre.z;
    }
    return WriteTable(path, t.out.str());
}

bool CBatchAero::SaveBatchResultsJM(CString path)
{
    if (FirstAnalysis() == nullptr)
        return false;
    TableText t;
    std::ostream& out = t.out;
    out << "AWA, AWS, HEEL, LEEWAY, HEAD_SHEETING, MAIN_SHEETING, SURGE, HEAVE, SWAY, ROLL, YAW, PITCH \n";
    for (const AeroMultiSail* a : *m_batchList) {
        batchrun::Run r;
        if (!batchrun::Read(*a, r))
            continue;
        const CAeroSailData* s0 = r.first;
        const CAeroSailData* s1 = r.second;
        const Point3d f = r.force;
        const Point3d c = r.centre;
        out << s0->GetAWA() << "," << GeomUtil::Mps2Knts(s0->GetAWS()) << "," << a->GetHeel() << ","
            << s0->GetLeeway() << "," << s0->GetSheetingAngle() << ",";
        if (s1 != nullptr)
            out << s1->GetSheetingAngle() << ",";
        else
            out << "0,";
        out << -f.x << "," << f.z << "," << f.y << ",";
        out << c.y * f.z - c.z * f.y << "," << c.y * f.x - c.x * f.y << "," << c.x * f.z - c.z * f.x << ",";
        out << ",";
        out << f.norm() << ", ";
        for (const CAeroSailData* sail : {s0, s1}) {
            if (sail == nullptr)
                continue;
            const Point3d fs = sail->GetForce();
            out << fs.norm() << ", " << -fs.x << "," << fs.z << "," << fs.y << "," << sail->GetCDrive() << ","
                << sail->GetCHeel() << "," << sail->GetCLift() << "," << sail->GetCDrag() << ",";
        }
        out << "\n";
    }
    return WriteTable(path, t.out.str());
}

bool CBatchAero::SaveBatchResultsDunrell(CString path, bool bestRatio)
{
    const AeroMultiSail* first = FirstAnalysis();
    if (first == nullptr)
        return false;
    std::map<double, const AeroMultiSail*> polar;
    for (const AeroMultiSail* a : *m_batchList) {
        const CAeroSailData* s0 = a->GetSail(0);
        if (s0 == nullptr || !std::isfinite(s0->GetAWA()))
            continue;
        const PolarPoint point(*a);
        if (!point.Usable())
            continue;
        auto [at, added] = polar.emplace(s0->GetAWA(), a);
        if (!added && point.Beats(PolarPoint(*at->second), bestRatio))
            at->second = a;
    }
    platform::TextFileWriter file;
    if (!file.Open(path.GetString()))
        return false;
    m_outputName = path;
    TableText t;
    std::ostream& out = t.out;
    out << path.str() << 1 << " MAST " << first->GetNumSails() << " ZEILEN" << "\n";
    out << "  HOEK      Cr      Ch      HC      LC\n";
    const AeroMultiSail* last = nullptr;
    for (const auto& [angle, a] : polar) {
        const PolarPoint point(*a);
        const Point3d f = a->GetForce();
        const Point3d c = a->GetCenterOfEffort();
        // Whole degrees in fixed notation: a general format of no digits would print
        // "4e+01" and merge neighbouring angles.
        out << std::fixed << std::setprecision(0) << std::setw(6) << angle << " " << std::defaultfloat
            << std::setprecision(3);
        out << std::setw(9) << f.x / point.q << " " << std::setw(9) << f.y / point.q << " " << std::setw(9) << c.z
            << " " << std::setw(9) << c.x << " " << "\n";
        last = a;
    }
    if (last != nullptr)
        out << "TOTALE ZEILOPPERVLAK IS " << std::setprecision(3) << last->GetTotalArea();
    file.Write(t.out.str());
    return file.Commit();
}
