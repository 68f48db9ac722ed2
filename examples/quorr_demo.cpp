// The suite's demonstration job: starts the core library and drives it on the bundled
// example data (a cloth library, a mainsail luff, an IGES file of two sail panels),
// printing what a sailmaker would ask of each step. A failure names its step and ends
// the job with exit status 1.
#include "geometry/CEditableCurve.h"
#include "geometry/CNURBSSurface.h"
#include "geometry/CubicBezierPatch.h"
#include "geometry/IGESData.h"
#include "geometry/SailSurface.h"
#include "geometry/SimpleLuffCurve.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/NumericLocale.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A step that cannot go on; its text is shown to the person running the demo.
struct StepFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

GlobalSettings& Settings() { return *GetGlobalSettings(); }
// The library's texts are Windows-1252 (the square sign); the terminal wants UTF-8.
std::string Text(const CString& s) { return platform::DisplayText(s.str()); }
// Lengths in model units (1e-5 m) and areas in square model units, in the user's units.
std::string Length(double modelUnits) { return Text(Settings().ToUiUnitStr(modelUnits)); }
std::string Area(double squareModelUnits) { return Text(Settings().ToUiUnitSqrStr(squareModelUnits)); }
int FromMetres(double metres) { return Settings().FromUiUnits(GlobalSettings::UNITS_M, metres); }
constexpr double kModelPerMetre = 100000.0;

// Removes a scratch folder with all it holds, however the step ends.
struct RemoveFolderAfter {
    std::string folder;
    ~RemoveFolderAfter() { std::error_code ignored; std::filesystem::remove_all(folder, ignored); }
};

class DemoJob {
public:
    explicit DemoJob(std::string folder) : m_folder(std::move(folder)) {}

    void StartLibrary()
    {
        if (GetGlobalSettings() == nullptr)
            throw StepFailed("the core library has no settings object");
        std::printf("Settings ready: lengths in %s, areas in %s, model unit 1e-5 m\n",
                    Text(Settings().GetUiUnitStr()).c_str(), Text(Settings().GetUiUnitSqrStr()).c_str());
    }

    void ListCloths()
    {
        MaterialLib cloths;
        cloths.SetTypeFlag(Material::ISOTROPIC);
        if (!cloths.AppendFromTextFile(DataFile("isomatlib.txt").c_str(), false) || cloths.size() == 0)
            throw StepFailed("isomatlib.txt holds no readable cloth");
        std::printf("%d cloths in isomatlib.txt:\n", cloths.size());
        for (const Material* m : cloths)
            std::printf("  %-14s %6.1f g/m2 (%.2f oz)  %.2f mm  Poisson %.2f  E %.3g\n", Text(m->GetName()).c_str(),
                        m->GetWeightGSM(), m->GetWeightSMoz(), m->GetThickness(), m->GetPoisson(), m->GetYoungs());
    }

    void BuildLuff()
    {
        ReadLuffPoints(DataFile("luff.txt"));
        m_luff = std::make_unique<SimpleLuffCurve>(m_points.data(), static_cast<int>(m_points.size()));
        double length = 0;
        for (BezierCurve* segment : m_luff->GetCurve())
            length += segment->Length();
        const Point3i tack = m_points.front();
        const Point3i head = m_points.back();
        std::printf("Luff through %zu points: %zu segments, length %s, tack to head %s\n", m_points.size(),
                    m_luff->GetCurve().size(), Length(length).c_str(),
                    Length(std::hypot(head.x - tack.x, head.z - tack.z)).c_str());
        // Luff round: how far the curve stands forward (toward smaller x) of the straight
        // tack-head line.
        for (double share : {0.2, 0.5, 0.8}) {
            const double z = tack.z + share * (head.z - tack.z);
            std::printf("  at %2.0f%% height (%s): luff round %s\n", share * 100, Length(z).c_str(),
                        Length(tack.x + share * (head.x - tack.x) - LuffX(z)).c_str());
        }
    }

    void ShowIgesPanels()
    {
        std::ifstream file(DataFile("panel.igs"));
        IGESData iges; // the file's millimetres become metres
        if (!iges.ReadFromFile(file))
            throw StepFailed("panel.igs holds no readable NURBS surface");
        std::printf("%zu NURBS surfaces in panel.igs:\n", iges.GetNurbs().size());
        for (size_t i = 0; i < iges.GetNurbs().size(); ++i) {
            const CNURBSSurface& s = *iges.GetNurbs()[i];
            const Point3d tack = s.GetTack() * kModelPerMetre;
            const Point3d clew = s.GetClew() * kModelPerMetre;
            const Point3d head = s.GetHeadFwd() * kModelPerMetre;
            const double area = s.GetSurfaceArea() * kModelPerMetre * kModelPerMetre;
            std::printf("  %-8s luff %s, foot %s, height %s, area %s\n", Text(iges.GetNurbsNames()[i]).c_str(),
                        Length(s.GetLuffCurveLength() * kModelPerMetre).c_str(), Length((clew - tack).norm()).c_str(),
                        Length(head.z - tack.z).c_str(), Area(area).c_str());
        }
    }

    // A mainsail set on the luff: the chord tapers from the foot to the head and the
    // belly, deepest mid-chord, is 10% of the chord at the foot and half that at the head.
    void BuildSailSurface()
    {
        const double footChord = FromMetres(4.2);
        const double headChord = FromMetres(0.4);
        const double foot = m_points.front().z;
        const double height = m_points.back().z - foot;
        auto position = [&](double u, double v) {
            const double chord = footChord + v * (headChord - footChord);
            const double depth = 0.10 * chord * (1.0 - 0.5 * v) * 4.0 * u * (1.0 - u);
            return Point3d(LuffX(foot + v * height) + u * chord, depth, foot + v * height);
        };
        constexpr int kBands = 3;
        SailSurface sail;
        for (int band = 0; band < kBands; ++band)
            for (double u0 : {0.0, 0.5}) { // a band's luff-side patch before its leech-side one
                Point3d net[16];
                for (int i = 0; i < 4; ++i)
                    for (int j = 0; j < 4; ++j)
                        net[4 * i + j] = position(u0 + 0.5 * j / 3.0, (band + i / 3.0) / kBands);
                sail.AddPatch(new CubicBezierPatch(net));
            }
        std::printf("Mainsail of %d bands on that luff: area %s (flat planform %s)\n", kBands,
                    Area(sail.GetArea(nullptr)).c_str(), Area(0.5 * (footChord + headChord) * height).c_str());
        const double z = foot + 0.5 * height;
        const double chord = 0.5 * (footChord + headChord);
        Point3i p(static_cast<int>(LuffX(z) + 0.5 * chord), 0, static_cast<int>(z));
        if (!sail.GetOffset(p))
            throw StepFailed("no depth found on the sail at half height");
        std::printf("  at half height, mid-chord: depth %s, camber %.1f%% of the %s chord\n", Length(p.y).c_str(),
                    100.0 * p.y / chord, Length(chord).c_str());
    }

    void StoreFootCurve()
    {
        // A foot round: offsets along a 4.2 m foot, in model units.
        Point2d round[] = {{0, 0}, {105000, 6000}, {210000, 8000}, {315000, 6000}, {420000, 0}};
        CEditableCurve foot(round, 5);
        std::string folder = platform::JoinPath(platform::TempFolder(), "quorr-demo-XXXXXX").str();
        if (::mkdtemp(folder.data()) == nullptr)
            throw StepFailed("cannot make a scratch folder under " + platform::TempFolder().str());
        const RemoveFolderAfter removeAfter{folder};
        const std::string path = platform::JoinPath(folder.c_str(), "foot.crv").str();
        {
            CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            CArchive ar(&file, CArchive::store);
            foot.Serialize(ar);
            ar.Close();
            file.Close();
        }
        CFile file(path.c_str(), CFile::modeRead);
        const unsigned long long bytes = file.GetLength();
        CArchive ar(&file, CArchive::load);
        CEditableCurve back;
        back.Serialize(ar);
        int n = 0;
        const Point2d* points = back.GetPoints(n);
        auto same = [](Point2d a, Point2d b) { return a.x == b.x && a.y == b.y; };
        if (n != 5 || !std::equal(points, points + n, round, same))
            throw StepFailed("the foot curve read back differs from the one stored");
        std::printf("Foot curve stored in an archive of %llu bytes and read back: %d points, round %s at mid-foot\n",
                    bytes, n, Length(back.GetYAtD(210000)).c_str());
    }

private:
    std::string DataFile(const char* name) const
    {
        const std::string path = platform::JoinPath(m_folder.c_str(), name).str();
        if (!platform::FileExists(path.c_str()))
            throw StepFailed("the example file " + path + " is missing");
        return path;
    }

    // Luff points, tack to head: one "x z" pair in metres a line; '#' starts a comment.
    void ReadLuffPoints(const std::string& path)
    {
        platform::TextFileReader reader(path.c_str());
        if (!reader.IsOpen())
            throw StepFailed("cannot open " + path);
        platform::CLocaleScope cLocale;
        for (std::string line; reader.ReadLine(line);) {
            if (line.empty() || line[0] == '#')
                continue;
            const std::string where = "luff.txt line " + std::to_string(reader.LineNumber());
            double x = 0;
            double z = 0;
            if (std::sscanf(line.c_str(), "%lf %lf", &x, &z) != 2)
                throw StepFailed(where + " is not \"x z\": " + line);
            if (!m_points.empty() && FromMetres(z) <= m_points.back().z)
                throw StepFailed(where + " is not above the line before it");
            m_points.emplace_back(FromMetres(x), 0, FromMetres(z));
        }
        if (m_points.size() < 3)
            throw StepFailed("luff.txt needs at least three luff points");
    }

    // The luff's x at height z, from tack to head.
    double LuffX(double z)
    {
        return m_luff->GetPointAtZ(std::clamp<double>(z, m_points.front().z, m_points.back().z)).x;
    }

    std::string m_folder;
    std::vector<Point3i> m_points;
    std::unique_ptr<SimpleLuffCurve> m_luff;
};

} // namespace

int main(int argc, char** argv)
{
    const std::string dataDir = argc > 1 ? argv[1] : "examples/data";
    std::printf("Quorr demo (example data in %s)\n", dataDir.c_str());
    DemoJob job(dataDir);
    const struct {
        const char* title;
        void (DemoJob::*run)();
    } steps[] = {
        {"Library start-up", &DemoJob::StartLibrary}, {"Cloth library", &DemoJob::ListCloths},
        {"Luff curve", &DemoJob::BuildLuff},          {"IGES sail panels", &DemoJob::ShowIgesPanels},
        {"Sail surface", &DemoJob::BuildSailSurface}, {"Editable curve archive", &DemoJob::StoreFootCurve},
    };
    int number = 0;
    for (const auto& step : steps) {
        std::printf("\n%d. %s\n", ++number, step.title);
        std::string error;
        try {
            (job.*step.run)();
            continue;
        } catch (const StepFailed& e) {
            error = e.what();
        } catch (const CArchiveException& e) {
            error = e.GetErrorMessage().str();
        } catch (const CFileException& e) {
            error = e.GetErrorMessage().str();
        } catch (const std::exception& e) {
            error = e.what();
        }
        std::fflush(stdout);
        std::fprintf(stderr, "Step %d (%s) failed: %s\n", number, step.title, platform::DisplayText(error).c_str());
        return 1;
    }
    std::printf("\nAll %d steps done.\n", number);
    return 0;
}
