// A sail made from an imported 3DM design keeps consulting it: every build aligns the
// import to the sail's corners as they stand, the luff is the imported luff, a foot
// below the lowest section is the imported foot, and the fitted sections reach out to
// the imported leech.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "exchange/CRireVavuruImport3DM.h"
#include "sail/CSailSection.h"
#include "sail/measure/CSailMeasure.h"
#include "support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <memory>
#include <vector>

namespace sailimport3dmtest {

// 1 mm in model units.
constexpr double kImportMm = 100.0;

std::unique_ptr<CRireVavuruImport3DM> LoadImportedMain(const char* name = "design_main_v8.3dm")
{
    auto import = std::make_unique<CRireVavuruImport3DM>();
    EXPECT_TRUE(import->Load(CString(testsupport::GoldenPath(std::string("exchange/3dm/") + name).c_str())));
    import->InitPostLoad();
    return import;
}

// The reference main made from the imported main, built.
struct ImportedMain {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = boat.Sail(referencedesigns::SailKind::Main);
    CRireVavuruImport3DM* import = nullptr;
    explicit ImportedMain(const char* name = "design_main_v8.3dm")
    {
        import = LoadImportedMain(name).release();
        sail->CreateDesign(import, CBasicSail::Main);
        sail->rebuild_surface();
    }
};

// The largest distance from a point of `a` to the polyline `b`.
double FarthestFrom(const std::vector<Point3i>& a, const std::vector<Point3i>& b)
{
    double far = 0.0;
    for (const Point3i& p : a)
        far = std::max(far, CRireVavuruImport3DM::MeanDistance({Point3d(p)}, b));
    return far;
}

TEST(CBasicSailImport3DMTest, TheImportFollowsTheSailsCornersAndAnswersItsLuffAndFoot)
{
    ImportedMain main;
    CBasicSail& sail = *main.sail;
    const std::vector<Point3i> maxPoints = main.import->GetMaxPoints();
    ASSERT_FALSE(maxPoints.empty());
    // A shorter luff on a mast raked further aft.
    sail.SetLuffLength(sail.GetLuffLength() - 40000, false);
    main.boat.rig->SetMastRake(main.boat.rig->GetMastRake() + 60000);
    sail.SetGeomDirty(true);
    sail.rebuild_surface();

    std::unique_ptr<CRireVavuruImport3DM> fresh = LoadImportedMain();
    fresh->AlignPoints(sail);
    const struct {
        const char* edge;
        std::vector<Point3i> (CRireVavuruImport3DM::*points)() const;
    } edges[] = {{"luff", &CRireVavuruImport3DM::GetLuffPointsFinal},
                 {"foot", &CRireVavuruImport3DM::GetFootPointsFinal},
                 {"leech", &CRireVavuruImport3DM::GetLeechPointsFinal}};
    for (const auto& e : edges) {
        const std::vector<Point3i> held = (main.import->*e.points)(), aligned = (fresh.get()->*e.points)();
        ASSERT_EQ(held.size(), aligned.size()) << e.edge;
        for (size_t i = 0; i < held.size(); ++i)
            EXPECT_LE(held[i].distanceBetweenTwoPoints(aligned[i]), kImportMm) << e.edge << " point " << i;
    }
    EXPECT_EQ(main.import->GetTackFinal(), sail.GetOrigin(MAST_MAX_BEND));
    EXPECT_EQ(main.import->GetMaxPoints(), maxPoints) << "the max points stay as read";

    // The luff at five heights is the import's.
    const int span = main.import->GetHeadFwdFinal().z - main.import->GetTackFinal().z;
    for (double f : {0.05, 0.25, 0.5, 0.75, 0.95}) {
        const int z = static_cast<int>(f * span);
        EXPECT_EQ(sail.GetLuffAtZ(z, false), main.import->GetLuffAtZReference(z, false)) << f;
    }

    // With a section below the foot, the foot is the import's, laid on the surface.
    ASSERT_TRUE(sail.InsertSectionAt(0));
    ASSERT_TRUE(sail.HasNegSections());
    sail.SetGeomDirty(true);
    int n = 0;
    std::unique_ptr<Point3i[]> foot(sail.GetFootPoints(n));
    const std::vector<Point3i> imported = main.import->GetFootPointsFinal();
    ASSERT_EQ(n, static_cast<int>(imported.size()));
    for (int i = 0; i < n; ++i) {
        Point3i expected = imported[static_cast<size_t>(i)];
        sail.GetSurface(0.0).GetOffset(expected);
        EXPECT_EQ(foot[i], expected) << i;
    }
    int m = 12;
    std::unique_ptr<Point3i[]> resampled(sail.GetFootPoints(m));
    ASSERT_EQ(m, 12);
    EXPECT_EQ(resampled[0].x, imported.front().x);
    EXPECT_EQ(resampled[0].z, imported.front().z);
}

// The point of a polyline at height z, between the vertices that span it.
std::optional<Point3d> LeechAtHeight(const std::vector<Point3i>& line, double z)
{
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        const Point3d a(line[i]), b(line[i + 1]);
        if ((z - a.z) * (z - b.z) <= 0.0 && a.z != b.z)
            return a + (b - a) * ((z - a.z) / (b.z - a.z));
    }
    return std::nullopt;
}

// The fitted leech lies on the imported one, in 3D, at a quarter, half and three
// quarters of the height and at every batten; every section between foot and head,
// the battens' among them, ends on it. Before the roach was fitted the sections ended
// on the leech's chord, up to 290 mm inside the drawn roach; with the roach alone the
// battens' sections kept an interpolated twist, up to 28 mm off across. The head
// section's twist places the head's aft corner: left as the sections' fit gave it, the
// leech ran out 15.5 mm across at the head. The 12 m main's highest section is drawn
// 0.4 m below the head with its leech 0.10 m across: fitted as the head, with the
// head's twist, it left the leech 52.8 mm off the drawing; it keeps its own height.
TEST(CBasicSailImport3DMTest, TheFittedLeechLiesOnTheImportedLeech)
{
    const struct {
        const char* file;
        size_t battens;
        double highest; // the highest drawn section's height over the luff's (0 if at the head)
    } drawings[] = {{"design_main_v8.3dm", 2, 0.0}, {"design_main12_v8.3dm", 3, 11.6 / 12.0}};
    for (const auto& drawing : drawings) {
        SCOPED_TRACE(drawing.file);
        ImportedMain main(drawing.file);
        CBasicSail& sail = *main.sail;
        int n = 0;
        const Point3i* fitted = sail.GetMeasure().GetLeechPoints(n);
        ASSERT_GT(n, 1);
        const std::vector<Point3i> fittedLeech(fitted, fitted + n);
        const std::vector<Point3i> drawn = main.import->GetLeechPointsFinal();
        const double tack = main.import->GetTackFinal().z, head = main.import->GetHeadFwdFinal().z;
        std::vector<double> heights;
        for (const double f : {0.25, 0.5, 0.75})
            heights.push_back(tack + f * (head - tack));
        const std::vector<const CRireVavuruImport3DM::Polyline3DM*> battens = main.import->GetBattens3DM();
        ASSERT_EQ(battens.size(), drawing.battens);
        for (const auto* batten : battens)
            heights.push_back(batten->points.front().z);
        for (const double z : heights) {
            const std::optional<Point3d> a = LeechAtHeight(fittedLeech, z), b = LeechAtHeight(drawn, z);
            ASSERT_TRUE(a && b) << z;
            EXPECT_LE((*a - *b).norm(), 10 * kImportMm) << "at height " << z;
        }
        const std::vector<CSailSection*>& sections = sail.GetSections();
        ASSERT_GT(sections.size(), 4u);
        for (size_t i = 1; i < sections.size(); ++i)
            EXPECT_LE(FarthestFrom({sections[i]->GetLeechPos()}, drawn), 10 * kImportMm)
                << "section at " << sections[i]->GetPosition();
        EXPECT_LE(FarthestFrom(fittedLeech, drawn), 10 * kImportMm) << "along the whole leech";
        EXPECT_EQ(sections.back()->GetPosition(), 1.0) << "the head is the head";
        if (drawing.highest > 0.0) {
            EXPECT_NEAR(sections[sections.size() - 2]->GetPosition(), drawing.highest, 0.005);
        }
    }
}

} // namespace sailimport3dmtest
