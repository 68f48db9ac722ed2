// The section parameters as the editor's data: the designed and predicted curves (the
// exit angle negated, the roach through the battens, straight segments), the built
// sail's background curves, the mold table both ways, the normalised edge tables, the
// selections and the section utilities.
#include "sail/CBasicSail.h"

#include "ReferenceDesigns.h"
#include "platform/CapturingMessageSink.h"
#include "sail/details/CSailBatten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using referencedesigns::SailKind;
using PT = CSailSection::ParamType_t;

struct ParamCurveData : ::testing::Test {
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = boat.Sail(SailKind::Main);
    ParamCurveData() { main->AddIMSBattens(4, false); }
    std::vector<Point3d> Curve(int type, bool straight, bool predicted = false, bool relative = false)
    {
        int nc = -1;
        int np = -1;
        Point3d* pts = predicted ? main->GetParamCurvePtsPredicted(type, nc, np, relative, straight)
                                 : main->GetParamCurvePts(type, nc, np, relative, straight);
        std::vector<Point3d> out(pts, pts + (pts != nullptr ? nc * np : 0));
        delete[] pts;
        lastNc = nc;
        lastNp = np;
        return out;
    }
    int lastNc = 0;
    int lastNp = 0;
};

// The straight form runs one two-point segment between consecutive sections; the
// exit angle comes negated and goes back through SetParam unchanged.
TEST_F(ParamCurveData, StraightCurveOfTheExitAngleIsNegated)
{
    std::vector<CSailSection*>& sections = main->GetSections();
    const std::vector<Point3d> exit = Curve(PT::ExitAngle, true);
    ASSERT_EQ(lastNc, static_cast<int>(sections.size()) - 1);
    ASSERT_EQ(lastNp, 2);
    for (std::size_t k = 0; k + 1 < sections.size(); ++k) {
        EXPECT_DOUBLE_EQ(exit[2 * k].x, sections[k]->GetPosition() * 100);
        EXPECT_DOUBLE_EQ(exit[2 * k].y, -sections[k]->GetExitA());
        EXPECT_DOUBLE_EQ(exit[2 * k + 1].x, sections[k + 1]->GetPosition() * 100);
    }
    const double stored = sections[1]->GetExitA();
    sections[1]->SetParam(PT::ExitAngle, exit[2].y, true);
    EXPECT_DOUBLE_EQ(sections[1]->GetExitA(), stored);

    // The chain form samples at 0.1: 11 points per gap, the through-points every 11th.
    const std::vector<Point3d> smooth = Curve(PT::Camber, false);
    ASSERT_EQ(lastNp, 11);
    EXPECT_DOUBLE_EQ(smooth[lastNp].y, sections[1]->GetCamber());
}

// The roach runs through the leech battens from (0, 0) to (100, 0) in percent; with
// only imported battens the designed curve takes the sections, the predicted still the
// battens.
TEST_F(ParamCurveData, RoachThroughTheBattensUnlessAllAreImported)
{
    const std::vector<CSailBatten*> leech = main->GetLeechBattens();
    ASSERT_FALSE(leech.empty());
    const std::vector<Point3d> roach = Curve(PT::Roach, true);
    ASSERT_EQ(static_cast<std::size_t>(lastNc), leech.size() + 1);
    EXPECT_DOUBLE_EQ(roach.front().x, 0.0);
    EXPECT_DOUBLE_EQ(roach.front().y, 0.0);
    EXPECT_NEAR(roach.back().x, 100.0, 1e-9);
    EXPECT_DOUBLE_EQ(roach.back().y, 0.0);
    EXPECT_NEAR(roach[1].x, leech[0]->GetLeechPosition(), 1e-9);
    EXPECT_DOUBLE_EQ(roach[1].y, leech[0]->GetRoach());

    for (CSailBatten* b : main->GetBattenList())
        b->SetImported(true);
    const std::vector<Point3d> designed = Curve(PT::Roach, true);
    EXPECT_EQ(lastNc, static_cast<int>(main->GetSections().size()) - 1);
    EXPECT_DOUBLE_EQ(designed[2].y, main->GetSections()[1]->GetRoach());
    Curve(PT::Roach, true, true);
    EXPECT_EQ(static_cast<std::size_t>(lastNc), main->GetBattenList().size() + 1);
}

// The forward camber relative to the camber is 100 for a section without camber;
// types without a background give null and leave the counts.
TEST_F(ParamCurveData, ForwardCamberAndMissingBackgrounds)
{
    main->GetSections()[1]->SetCamber(0.0, false);
    const std::vector<Point3d> fwd = Curve(PT::FwdCamber, true, false, true);
    EXPECT_DOUBLE_EQ(fwd[2].y, 100.0);
    for (const int type : {7, 10, 15, 16, 17, 19}) {
        int nc = -7;
        int np = -9;
        EXPECT_EQ(main->GetParamBackgroundCurve(type, nc, np, false), nullptr) << type;
        EXPECT_EQ(nc, -7);
        EXPECT_EQ(np, -9);
    }
    std::unique_ptr<CBasicSail> spin = boat.Sail(SailKind::Spinnaker);
    int nc = 0;
    int np = 0;
    EXPECT_EQ(spin->GetParamBackgroundCurve(PT::EntryAngle, nc, np, false), nullptr);
    Point3d* draft = main->GetParamBackgroundCurve(PT::Draft, nc, np, false);
    ASSERT_NE(draft, nullptr);
    EXPECT_EQ(np, 11);
    delete[] draft;
}

// Fewer than two sections give no curve at all.
TEST_F(ParamCurveData, SingleSectionGivesNoCurve)
{
    CBasicSail bare;
    bare.DeleteSections();
    bare.GetSections().push_back(new CSailSection(bare));
    for (const bool straight : {true, false}) {
        int nc = -1;
        int np = -1;
        EXPECT_EQ(bare.GetParamCurvePts(PT::Camber, nc, np, false, straight), nullptr);
        EXPECT_EQ(nc, 0);
        EXPECT_EQ(np, 0);
    }
}

// The mold table round trip keeps every section's values; a five-column table leaves
// the aft mid magnitude at its default; a wrong shape or an empty table is refused
// with the message and changes nothing.
TEST_F(ParamCurveData, MoldTableBothWays)
{
    int rows = 0;
    int columns = 0;
    std::unique_ptr<Point2d[]> table(main->GetMoldData(rows, columns));
    ASSERT_EQ(columns, 6);
    ASSERT_EQ(rows, static_cast<int>(main->GetSections().size()));
    const double camber2 = main->GetSections()[2]->GetCamber();
    EXPECT_DOUBLE_EQ(table[2 * 6].y, camber2);
    EXPECT_DOUBLE_EQ(table[2 * 6 + 2].y, main->GetSections()[2]->GetExitA()) << "as stored, not negated";

    platform::CapturingMessageSink sink;
    std::unique_ptr<Point2d[]> seven(new Point2d[rows * 7]);
    main->SetMoldData(seven.get(), rows, 7);
    main->SetMoldData(table.get(), 0, 6);
    ASSERT_EQ(sink.Messages().size(), 2u);
    EXPECT_EQ(sink.Messages()[0].text, "Imported mold data has invalid format.");
    EXPECT_EQ(main->GetSections().size(), static_cast<std::size_t>(rows));
    EXPECT_DOUBLE_EQ(main->GetSections()[2]->GetCamber(), camber2);

    table[2 * 6].y = camber2 + 1.5;
    main->SetMoldData(table.get(), rows, 6);
    EXPECT_TRUE(main->IsGeomDirty());
    ASSERT_EQ(main->GetSections().size(), static_cast<std::size_t>(rows));
    EXPECT_DOUBLE_EQ(main->GetSections()[2]->GetCamber(), camber2 + 1.5);
    EXPECT_DOUBLE_EQ(main->GetSections()[2]->GetPosition(), table[2 * 6].x);

    std::unique_ptr<Point2d[]> five(main->GetMoldDataPredicted(rows, columns));
    ASSERT_EQ(columns, 5);
    const double defaultAft = CSailSection(*main).GetMidMagAft();
    main->SetMoldData(five.get(), rows, 5);
    EXPECT_DOUBLE_EQ(main->GetSections()[1]->GetMidMagAft(), defaultAft);
}

// The normalised tables: heights over the design luff, values over the design foot;
// written back they give the sections (or battens) the same values.
TEST_F(ParamCurveData, NormalisedEdgeTablesRoundTrip)
{
    int count = 0;
    std::unique_ptr<Point2d[]> roach(main->GetRoachData(count));
    const std::vector<CSailBatten*>& battens = main->GetBattenList();
    ASSERT_EQ(static_cast<std::size_t>(count), battens.size() + 2);
    EXPECT_DOUBLE_EQ(roach[1].x, battens[0]->GetLeechPosition() / 100);
    EXPECT_DOUBLE_EQ(roach[1].y, battens[0]->GetRoach() / static_cast<double>(main->GetFootSerial()));
    EXPECT_DOUBLE_EQ(roach[count - 1].x, 1.0);
    const int before = battens[1]->GetRoach();
    main->SetRoachData(roach.get(), count);
    EXPECT_NEAR(battens[1]->GetRoach(), before, 2);

    // The luff roach through its table: a changed value comes back as written.
    for (std::size_t k = 1; k < main->GetSections().size(); ++k)
        main->GetSections()[k]->SetParam(PT::LuffRoach, 1000.0 * k, false);
    std::unique_ptr<Point2d[]> luffRoach(main->GetLuffRoachData(count));
    ASSERT_EQ(static_cast<std::size_t>(count), main->GetSections().size());
    const double F = main->GetFootSerial();
    EXPECT_NEAR(luffRoach[2].y, 2000.0 / F, 1e-12);
    luffRoach[2].y = 3000.0 / F;
    main->SetLuffRoachData(luffRoach.get(), count);
    EXPECT_NEAR(main->GetSections()[2]->GetLuffRoach(), 3000, 2);
}

// Selection clears the list first; the leech-batten form counts leech battens only.
// Moving and deleting work on inner sections only; the foot and head are fixed.
TEST_F(ParamCurveData, SelectionsAndSectionUtilities)
{
    int index = 0;
    EXPECT_EQ(main->GetSelectedSection(index), nullptr);
    EXPECT_EQ(index, -1);
    CSailSection* second = main->SelectSection(2);
    main->SelectSection(1);
    EXPECT_FALSE(second->IsSelected());
    EXPECT_EQ(main->GetSelectedSection(index), main->GetSections()[1]);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(main->SelectSection(99), nullptr);
    EXPECT_EQ(main->GetSelectedSection(index), nullptr);

    const std::vector<CSailBatten*> leech = main->GetLeechBattens();
    EXPECT_EQ(main->SelectLeechBatten(0), leech[0]);
    EXPECT_EQ(main->GetSelectedBatten(index), leech[0]);
    EXPECT_EQ(main->SelectBatten(-1), nullptr);
    EXPECT_EQ(main->GetSelectedBatten(index), nullptr);

    CSailSection* inner = main->GetSections()[1];
    main->rebuild_surface();
    inner->SetDirty(false);
    const double was = inner->GetPosition();
    main->EditSectionHeight(2.5, 1);
    EXPECT_EQ(inner->GetPosition(), was);
    EXPECT_TRUE(inner->IsDirty());
    EXPECT_FALSE(main->IsGeomDirty()) << "only the section is marked";
    main->EditSectionHeight(was + 0.01, 1);
    EXPECT_DOUBLE_EQ(inner->GetPosition(), was + 0.01);
    const double foot = main->GetSections()[0]->GetPosition();
    main->EditSectionHeight(0.3, 0);
    EXPECT_EQ(main->GetSections()[0]->GetPosition(), foot);

    const std::size_t n = main->GetSections().size();
    main->DeleteSection(0);
    main->DeleteSection(static_cast<int>(n) - 1);
    EXPECT_EQ(main->GetSections().size(), n);
    main->DeleteSection(1);
    EXPECT_EQ(main->GetSections().size(), n - 1);
    EXPECT_TRUE(main->IsGeomDirty());
    delete inner;

    main->GetSections().front()->SetParam(PT::Twist, 3.0, false);
    main->GetSections().back()->SetParam(PT::Twist, 4.0, false);
    main->GetSections().back()->SetRoach(5000);
    main->ForceConstants();
    EXPECT_EQ(main->GetSections().front()->GetTwist(), 0.0);
    EXPECT_EQ(main->GetSections().back()->GetTwist(), 0.0);
    EXPECT_EQ(main->GetSections().back()->GetRoach(), 0);
}

} // namespace
