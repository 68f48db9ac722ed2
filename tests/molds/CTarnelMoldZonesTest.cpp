// The packaged mold's zone seams, cuts and patch outlines found by name, and the zone
// tree it builds from them.
#include "molds/CMeshPanel.h"
#include "molds/CMeshPanelZoneNew.h"
#include "molds/CMeshPatchZoneNew.h"
#include "molds/CTarnelMold.h"

#include "support/TarnelModels.h"

#include <gtest/gtest.h>

namespace {

using tarnelmodels::Line;
using tarnelmodels::Raw;

// A sail with a 2 m head, so that upright seams can reach it.
const tarnelmodels::Sail kZonesSail = [] {
    tarnelmodels::Sail s;
    s.headWidth = 2.0;
    return s;
}();

// A level seam across the sail at height z, from the leech to the luff; its middle
// point, which decides the zone that takes it as a cut, inside the sail.
Line Across(double z)
{
    const double leech = kZonesSail.Leech(z);
    const double luff = kZonesSail.Luff(z);
    return {Point3d(leech, 0, z), Point3d((leech + luff) / 2, 0, z), Point3d(luff, 0, z)};
}

struct ZonesMold {
    explicit ZonesMold(std::unique_ptr<Filehandler3dmMemorySource> source = kZonesSail.Source(),
                       CTarnelMold::SailType type = CTarnelMold::Mainsail)
        : reader(tarnelmodels::Reader(std::move(source))),
          mold(reader.get(), {}, Point3d(), type, 0.0, 0.0, false)
    {
    }
    std::unique_ptr<Filehandler_3dm> reader;
    CTarnelMold mold;
};

// A closed patch outline round a point, drawn as a small square.
Line Around(double x, double z, double r)
{
    return {Point3d(x - r, 0, z - r), Point3d(x + r, 0, z - r), Point3d(x + r, 0, z + r), Point3d(x - r, 0, z + r),
            Point3d(x - r, 0, z - r)};
}

} // namespace

TEST(CTarnelMoldZonesTest, SeamAndCutNames)
{
    EXPECT_EQ(CTarnelMold::GetPanelZoneName(3, false), "ZoneSeam 3");
    EXPECT_EQ(CTarnelMold::GetPanelZoneName(3, true), "ZoneSeam 3/a");
    EXPECT_EQ(CTarnelMold::GetPanelCutName(2, -1, 4), "Seam 2-4");
    EXPECT_EQ(CTarnelMold::GetPanelCutName(2, 0, 4), "Seam 2/a-4");
    EXPECT_EQ(CTarnelMold::GetPanelCutName(2, 1, 4), "Seam 2/b-4");
}

TEST(CTarnelMoldZonesTest, ZoneSeamsCountedFromZeroAndOrientedFromTheLeech)
{
    ZonesMold m;
    m.mold.SetSeam("ZoneSeam 1", Across(10));
    EXPECT_EQ(m.mold.GetNumZoneSeams(), 0);
    std::unique_ptr<CMeshPanelZoneNew> alone(m.mold.GetMeshPanelZone(false));
    EXPECT_EQ(alone->GetNumZones(), 0);

    // Drawn from the luff to the leech: given back from the leech end.
    Line luffFirst = Across(5);
    std::reverse(luffFirst.begin(), luffFirst.end());
    m.mold.SetSeam("ZoneSeam 0", luffFirst);
    EXPECT_EQ(m.mold.GetNumZoneSeams(), 2);
    EXPECT_GT(m.mold.GetPanelZoneSeam(0, false).front().x, 1.0);
    // An upright seam drawn downwards runs upwards.
    m.mold.SetSeam("ZoneSeam 1/a", {Point3d(2, 0, 14), Point3d(2, 0, 11)});
    EXPECT_EQ(m.mold.GetPanelZoneSeam(1, true).front().z, 11.0);
    EXPECT_TRUE(m.mold.GetPanelZoneSeam(4, false).empty());
    EXPECT_EQ(m.mold.GetPrimaryPanelZoneSeams().size(), 2u);
    EXPECT_EQ(m.mold.GetSecondaryPanelZoneSeams().size(), 1u);
}

TEST(CTarnelMoldZonesTest, TreeOfZonesSplitHalvesAndCuts)
{
    auto source = kZonesSail.Source();
    // Cuts of the panels: two in the lowest zone, one in the top zone; and a
    // seam of another name, which is still a cut.
    source->AddPolyline("Seam 0-0", Raw(Across(1)));
    source->AddPolyline("Seam 0-1", Raw(Across(3)));
    source->AddPolyline("Seam 2-0", Raw(Across(13)));
    ZonesMold m(std::move(source));
    m.mold.SetSeam("ZoneSeam 0", Across(5));
    m.mold.SetSeam("ZoneSeam 1", Across(10));
    // Splits the top zone fore and aft.
    m.mold.SetSeam("ZoneSeam 2/a", {Point3d(1, 0, 10), Point3d(1, 0, 15)});
    EXPECT_EQ(m.mold.GetNumZoneCuts(0, -1), 2);
    std::vector<CTarnelMold::Polyline> cuts;
    m.mold.AddMeshPanelCuts(cuts, 0, -1);
    EXPECT_EQ(cuts.size(), 2u);
    // A zone's cuts handed to one node in cut order, its panels made there.
    CMeshPanelZoneNew node(nullptr);
    node.CreateBoundary(m.mold.GetLuff(), m.mold.GetLeech(), m.mold.GetHead(), m.mold.GetFoot());
    m.mold.AddMeshPanelCuts(&node, 0, -1);
    EXPECT_EQ(node.GetCuts().size(), 2u);
    EXPECT_EQ(node.GetNumPanels(), 3);

    std::unique_ptr<CMeshPanelZoneNew> tree(m.mold.GetMeshPanelZone(false));
    ASSERT_EQ(tree->GetNumZones(), 3);
    EXPECT_EQ(tree->GetNumPatchZones(), 0);
    const CMeshPanelZoneNew* lowest = tree->GetChildZone(0);
    EXPECT_TRUE(lowest->IsInside(Point2d(1, 2)));
    EXPECT_EQ(lowest->GetNumPanels(), 3);
    EXPECT_EQ(tree->GetChildZone(1)->GetNumPanels(), 1);
    const CMeshPanelZoneNew* top = tree->GetChildZone(2);
    ASSERT_EQ(top->GetNumZones(), 2);
    EXPECT_TRUE(top->GetChildZone(0)->IsInside(Point2d(0.5, 12)));
    EXPECT_TRUE(top->GetChildZone(1)->IsInside(Point2d(1.5, 12)));
    // Only the seams not named "Zone..." are cuts; every point of the sail has a panel.
    EXPECT_EQ(m.mold.GetPanelCutSeams().size(), 3u);
    int material = -1;
    Point3d alignment;
    for (double z : {0.5, 2.0, 4.0, 7.0, 12.0, 14.0})
        EXPECT_TRUE(tree->GetMaterialAndAlignmentAtPoint(Point3d(0.3, 0, z), material, alignment)) << z;
    EXPECT_EQ(material, 0);
}

TEST(CTarnelMoldZonesTest, AModelsSeamsAreAllCutsOfTheRoot)
{
    auto source = kZonesSail.Source();
    source->AddPolyline("Seam 0-0", Raw(Across(4)));
    source->AddPolyline("ZoneSeam 0", Raw(Across(8)));
    ZonesMold m(std::move(source));
    std::unique_ptr<CMeshPanelZoneNew> tree(m.mold.GetMeshPanelZone(false));
    EXPECT_EQ(tree->GetNumZones(), 0);
    EXPECT_EQ(tree->GetNumPanels(), 2);
}

TEST(CTarnelMoldZonesTest, UnnamedPatchesGoToTheActiveCornersInOrder)
{
    auto source = kZonesSail.Source();
    // Near the tack, near the head, and a closed outline far from every corner.
    source->AddPolyline("Patch0", Raw(Around(0.3, 0.3, 0.2)));
    source->AddPolyline("Patch1", Raw(Around(0.1, 14.5, 0.2)));
    source->AddPolyline("Patch2", Raw(Around(1.5, 7.5, 0.1)));
    source->AddPolyline("Patch Tack 0", Raw({Point3d(0, 0, 1), Point3d(1, 0, 0)}));
    source->AddPolyline("Patch ReefLine 0", Raw(Across(5)));
    source->AddPolyline("Patch ReefLuff 0-0", Raw({Point3d(0, 0, 6), Point3d(0.5, 0, 5)}));
    source->AddPolyline("Patch ReefLeech 2-0", Raw({Point3d(2, 0, 9), Point3d(2.2, 0, 8)}));
    ZonesMold main(std::move(source));
    const auto unnamed = main.mold.GetCornerPatchOutlines();
    ASSERT_EQ(unnamed.size(), 3u);
    std::vector<CTarnelMold::Polyline> tack, head, throat;
    auto left = main.mold.SortUnnamedPatches(PatchLocation::Tack, unnamed, tack);
    EXPECT_EQ(tack.size(), 1u);
    left = main.mold.SortUnnamedPatches(PatchLocation::Throat, left, throat);
    EXPECT_TRUE(throat.empty());
    left = main.mold.SortUnnamedPatches(PatchLocation::Head, left, head);
    EXPECT_EQ(head.size(), 1u);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0][0].z, 7.4);

    // Reef outlines stop at the first reef with neither kind.
    EXPECT_EQ(main.mold.GetReefPatchOutlines().size(), 1u);
    EXPECT_EQ(main.mold.GetReefPatchOutlines(2).size(), 1u);
    EXPECT_EQ(main.mold.GetReefLines().size(), 1u);
    EXPECT_EQ(main.mold.GetPatchOutline(PatchLocation::Cunningham, 0, -1).size(), 0u);

    std::unique_ptr<CMeshPanelZoneNew> tree(main.mold.GetMeshPanelZone(true));
    ASSERT_EQ(tree->GetNumPatchZones(), 8);
    const PatchLocation::Type order[] = {PatchLocation::Tack, PatchLocation::Clew,   PatchLocation::Head,
                                         PatchLocation::Peak, PatchLocation::Throat};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tree->GetPatchZone(i)->GetLocation(), order[i]);
    // The named tack patch; the unnamed one near the tack is closed, so its ends cut
    // no piece of the outline and it adds no patch.
    EXPECT_EQ(tree->GetPatchZone(0)->GetNumPatches(), 1);
    EXPECT_EQ(tree->GetPatchZone(5)->GetLocation(), 8);
    EXPECT_EQ(tree->GetPatchZone(6)->GetLocation(), PatchLocation::ReefLuff);
    EXPECT_EQ(tree->GetPatchZone(6)->GetNumPatches(), 1);
    EXPECT_EQ(tree->GetPatchZone(7)->GetReefIndex(), 0);

    // On a gaff nothing is the head's.
    auto gaffSource = kZonesSail.Source();
    gaffSource->AddPolyline("Patch0", Raw(Around(0.1, 14.5, 0.2)));
    ZonesMold gaff(std::move(gaffSource), CTarnelMold::GaffMainsail);
    head.clear();
    EXPECT_EQ(gaff.mold.SortUnnamedPatches(PatchLocation::Head, gaff.mold.GetCornerPatchOutlines(), head).size(), 1u);
    EXPECT_TRUE(head.empty());
}

TEST(CTarnelMoldZonesTest, UnnamedPatchesAreFoundByTheirWholeNumberSoEachIsListedOnce)
{
    auto source = kZonesSail.Source();
    source->AddPolyline("Patch10", Raw(Around(0.3, 0.3, 0.2)));
    source->AddPolyline("Patch2", Raw(Around(0.1, 14.5, 0.2)));
    ZonesMold m(std::move(source));
    int one = 1, two = 2, ten = 10;
    EXPECT_TRUE(m.mold.GetPatchOutline(one).empty());
    const auto unnamed = m.mold.GetCornerPatchOutlines();
    ASSERT_EQ(unnamed.size(), 2u);
    EXPECT_EQ(unnamed[0], m.mold.GetPatchOutline(two));
    EXPECT_EQ(unnamed[1], m.mold.GetPatchOutline(ten));
    EXPECT_NE(unnamed[0], unnamed[1]);
    // The text is still found anywhere in a name.
    EXPECT_EQ(m.mold.FindPatch("atch2"), unnamed[0]);
    EXPECT_TRUE(m.mold.FindPatch("Nothing").empty());
}
