// The sail written through a geometry writer on the reference boat: the blocks the
// display flags choose, in order, named after the sail when several share a file, the
// placement handed to the writer, the sheet lines of each kind, and the writer left
// without placement.
#include "sail/CBasicSail.h"

#include "BuiltReferenceSail.h"
#include "ReferenceDesigns.h"
#include "exchange/CDXFRenderer.h"
#include "rig/CRigData.h"
#include "sail/details/CSailReefPoint.h"
#include "support/FileReaders.h"
#include "support/RecordingMeshWriter.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace drawmesh_test {

using referencedesigns::SailKind;

// Keeps, beside each line and polyline, where the writer's placement put it.
class PlacingWriter : public testsupport::RecordingMeshWriter {
public:
    using RecordingMeshWriter::WriteLine;
    using RecordingMeshWriter::WritePolyLine;
    void WriteLine(Point3d a, Point3d b) override
    {
        RecordingMeshWriter::WriteLine(a, b);
        placedLines.push_back({Placed(a), Placed(b)});
    }
    void WritePolyLine(Point3i* points, int n) override
    {
        RecordingMeshWriter::WritePolyLine(points, n);
        placedStarts.push_back(n > 0 ? Placed(Point3d(points[0])) : Point3d());
    }
    std::vector<std::string> BlockNames() const
    {
        std::vector<std::string> names;
        for (const Block& b : blocks) {
            EXPECT_EQ(b.kind, b.name);
            EXPECT_EQ(b.endedAs, b.name);
            names.push_back(b.name);
        }
        return names;
    }
    std::vector<std::array<Point3d, 2>> placedLines;
    std::vector<Point3d> placedStarts;
};

void ShowNothing(CBasicSail& sail)
{
    using Show = void (CBasicSail::*)(bool);
    const Show shows[] = {&CBasicSail::ShowSurface, &CBasicSail::ShowMesh, &CBasicSail::ShowSections,
                      &CBasicSail::ShowChords, &CBasicSail::ShowVerticals, &CBasicSail::ShowSheetLines,
                      &CBasicSail::ShowBattens, &CBasicSail::ShowPanels, &CBasicSail::ShowSeams,
                      &CBasicSail::ShowPatches, &CBasicSail::ShowDetails, &CBasicSail::ShowTangents,
                          &CBasicSail::ShowGeodesics, &CBasicSail::ShowPatchesOutlines};
    for (Show show : shows)
        (sail.*show)(false);
}

void ExpectAt(const Point3d& a, const Point3d& b, double tolerance)
{
    EXPECT_NEAR((a - b).norm(), 0.0, tolerance);
}

MyMatrix Placement(CBasicSail& sail)
{
    Point3i clew;
    Point3i tack;
    return sail.GetSailAlignmentGL(true, clew, tack, true);
}

// The blocks each set of flags writes, in their fixed order; "sheets" always, and
// "line_attach" only right after "details". The writer's own placement is gone after.
TEST(CBasicSailDrawMeshTest, FlagsChooseTheBlocksInTheirOrder)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = testsails::BuiltReferenceSail(boat, SailKind::Main);
    using Show = void (CBasicSail::*)(bool);
    const struct {
        std::vector<Show> flags;
        std::vector<std::string> blocks;
    } cases[] = {
        {{}, {"sheets"}},
        {{&CBasicSail::ShowSurface, &CBasicSail::ShowSections, &CBasicSail::ShowVerticals, &CBasicSail::ShowChords,
          &CBasicSail::ShowMesh},
         {"surface", "sections", "verticals", "sheets"}},
        // No cutting pattern: neither panels nor seams; the patches still come.
        {{&CBasicSail::ShowPanels, &CBasicSail::ShowSeams, &CBasicSail::ShowPatches}, {"patches", "sheets"}},
        {{&CBasicSail::ShowBattens, &CBasicSail::ShowDetails, &CBasicSail::ShowTangents, &CBasicSail::ShowGeodesics,
          &CBasicSail::ShowRig, &CBasicSail::ShowPatchesOutlines},
         {"battens", "details", "sheets"}},
    };
    for (const auto& c : cases) {
        ShowNothing(*main);
        for (Show show : c.flags)
            ((*main).*show)(true);
        PlacingWriter w;
        w.SetOffset(Point3d(5, 6, 7));
        w.SetRotation(Point3d(0, 0, 0), Point3d(0, 0, 1), 0.5);
        main->DrawMesh(w);
        EXPECT_EQ(w.BlockNames(), c.blocks);
        EXPECT_EQ(w.GetRotationAngle(), 0.0);
        ExpectAt(w.Placed(Point3d(1, 2, 3)), Point3d(1, 2, 3), 0.0);
    }

    std::unique_ptr<CBasicSail> spinnaker = testsails::BuiltReferenceSail(boat, SailKind::Asym);
    ShowNothing(*spinnaker);
    spinnaker->ShowDetails(true);
    spinnaker->SetCorvinFeaturesEnabled(true);
    spinnaker->GetCorvinData().SetEnabled(true);
    PlacingWriter w;
    spinnaker->DrawMesh(w);
    EXPECT_EQ(w.BlockNames(), (std::vector<std::string>{"details", "line_attach", "sheets"}));
}

// Two sails in one DXF file, as the boat is written: every block name stands once, each
// on the layer of its kind, inserted once; ezdxf audits the file clean and finds under
// each sail's names the very blocks that sail writes into a file of its own.
TEST(CBasicSailDrawMeshTest, SailsSharingAFileNameTheirBlocksAfterTheSail)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> main = testsails::BuiltReferenceSail(boat, SailKind::Main);
    std::unique_ptr<CBasicSail> genoa = testsails::BuiltReferenceSail(boat, SailKind::Genoa);
    testsupport::ScratchFolder folder;
    const auto write = [&](const std::string& name, const std::vector<std::pair<CBasicSail*, CString>>& sails) {
        CDXFRenderer w((folder / name).c_str());
        w.StartDocument();
        for (const auto& [sail, sailName] : sails)
            sail->DrawMesh(w, sailName);
        w.EndDocument();
    };
    for (CBasicSail* sail : {main.get(), genoa.get()}) {
        sail->ShowSurface(true);
        sail->ShowSections(true);
        sail->ShowVerticals(true);
        sail->ShowBattens(true);
        sail->ShowDetails(true);
    }
    write("boat.dxf", {{main.get(), "main"}, {genoa.get(), "genoa"}});
    write("main.dxf", {{main.get(), ""}});
    write("genoa.dxf", {{genoa.get(), ""}});
    EXPECT_TRUE(testsupport::EzdxfAccepts(folder / "boat.dxf"));

    const std::string script = R"(import os, sys, ezdxf
folder = sys.argv[1]
def named(path, kind):
    lines = [l.strip() for l in open(path)]
    return [lines[i + 3] for i in range(len(lines) - 3) if lines[i:i + 3] == ["0", kind, "2"]]
def contents(block):
    out = []
    for e in block:
        t = e.dxftype()
        if t == "POLYLINE":
            points = [tuple(v.dxf.location) for v in e.vertices]
        elif t == "3DFACE":
            points = [tuple(e.dxf.get("vtx%d" % i)) for i in range(4)]
        elif t == "LINE":
            points = [tuple(e.dxf.start), tuple(e.dxf.end)]
        else:
            points = []
        out.append((t, e.dxf.layer, points))
    return out
boat = os.path.join(folder, "boat.dxf")
blocks = named(boat, "BLOCK")
if len(set(blocks)) != len(blocks): print("blocks named twice:", blocks)
if sorted(named(boat, "INSERT")) != sorted(blocks): print("inserts", named(boat, "INSERT"), "blocks", blocks)
doc = ezdxf.readfile(boat)
layers = {e.dxf.name: e.dxf.layer for e in doc.modelspace() if e.dxftype() == "INSERT"}
for sail in ("main", "genoa"):
    alone = ezdxf.readfile(os.path.join(folder, sail + ".dxf"))
    kinds = [b.name for b in alone.blocks if not b.name.startswith("*")]
    if not {"surface", "sections", "verticals", "battens", "details", "sheets"} <= set(kinds): print(sail, kinds)
    for kind in kinds:
        name = sail + "_" + kind
        if name not in doc.blocks: print(name, "missing"); continue
        if contents(doc.blocks.get(name)) != contents(alone.blocks.get(kind)): print(name, "is not the block", kind, "of the", sail)
        if layers.get(name) != kind: print(name, "inserted on layer", layers.get(name))
if contents(doc.blocks.get("main_surface")) == contents(doc.blocks.get("genoa_surface")): print("one surface twice")
)";
    std::string output;
    EXPECT_EQ(testsupport::RunSystemPython(script, folder.Path(), output), 0) << output;
    EXPECT_EQ(output, "");
}

// Every element is written under the sail's placement on its rig, without setback or
// reef: a sail shown reefed exports whole.
TEST(CBasicSailDrawMeshTest, TheWholeSailIsWrittenUnderItsPlacement)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = testsails::BuiltReferenceSail(boat, SailKind::Main);
    ShowNothing(*sail);
    sail->ShowVerticals(true);
    sail->SetSetback(3000);
    PlacingWriter whole;
    sail->DrawMesh(whole);
    ASSERT_FALSE(whole.polylines.empty());
    const MyMatrix M = Placement(*sail);
    for (size_t i = 0; i < whole.polylines.size(); ++i)
        ExpectAt(whole.placedStarts[i], M * Point3d(whole.polylines[i][0]), 1e-6);

    sail->GetReefingPoints().push_back(new CSailReefPoint(15.0, 18.0, 4, 0, 0));
    sail->SetDisplayReefingPoint(0);
    PlacingWriter reefed;
    sail->DrawMesh(reefed);
    EXPECT_EQ(reefed.polylines, whole.polylines);
    ASSERT_EQ(reefed.placedStarts.size(), whole.placedStarts.size());
    for (size_t i = 0; i < whole.placedStarts.size(); ++i)
        ExpectAt(reefed.placedStarts[i], whole.placedStarts[i], 0.0);
}

// A genoa writes only its lead's extension below the clew, in sail coordinates under
// the placement; an asymmetric adds its sheet, halyard and tack lines in rig
// coordinates; a symmetric spinnaker's tack is its pole end, so it has no tack line.
TEST(CBasicSailDrawMeshTest, SheetLinesOfEachKind)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    CRigData& rig = *boat.rig;
    rig.SetSpinDist(800000);
    rig.SetSpinOffset(250000);
    rig.SetSpinHeightWater(60000);
    ASSERT_NE(rig.GetSpinSheetPoint(), Point3i());
    const struct {
        SailKind kind;
        size_t sailLines;
        size_t rigLines;
    } cases[] = {{SailKind::Genoa, 1, 0}, {SailKind::Asym, 1, 3}, {SailKind::Spinnaker, 0, 2}, {SailKind::Main, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(referencedesigns::Name(c.kind));
        std::unique_ptr<CBasicSail> sail = testsails::BuiltReferenceSail(boat, c.kind);
        if (c.kind == SailKind::Asym)
            sail->SetTackHeight(20000.0);
        ShowNothing(*sail);
        sail->ShowSheetLines(true);
        PlacingWriter w;
        sail->DrawMesh(w);
        const std::vector<testsupport::RecordingMeshWriter::Line> lines = w.In("sheets");
        ASSERT_EQ(lines.size(), c.sailLines + c.rigLines);
        const MyMatrix M = Placement(*sail);
        if (c.sailLines == 1) {
            const Point3i C = sail->GetClewSurface();
            ExpectAt(lines[0].a, Point3d(C), 0.0);
            // Down to the deck, or a quarter of the design foot on from a clew on it.
            if (C.z != 0)
                EXPECT_NEAR(lines[0].b.z, 0.0, 1.0);
            else
                EXPECT_NEAR((lines[0].b - lines[0].a).norm(), sail->GetFootSerial() / 4, 1.0);
            ExpectAt(w.placedLines[0][0], M * Point3d(C), 1e-6);
        }
        for (size_t i = c.sailLines; i < lines.size(); ++i) {
            ExpectAt(w.placedLines[i][0], lines[i].a, 0.0);
            ExpectAt(w.placedLines[i][1], lines[i].b, 0.0);
        }
        if (c.rigLines >= 2) {
            ExpectAt(lines[c.sailLines].b, Point3d(rig.GetSpinSheetPoint()), 0.0);
            // The halyard point is the mast's own, not turned with the rig.
            ExpectAt(lines[c.sailLines + 1].b, Point3d(rig.GetSpinMastPoint(sail->GetRigMount())), 0.0);
        }
        if (c.rigLines == 3)
            ExpectAt(lines.back().b, Point3d(rig.GetSpinPoleEndPoint(sail->GetRigMount(), false)), 0.0);
    }
}

// The Cunningham mark is the first two steps of the cut across the sail.
TEST(CBasicSailDrawMeshTest, CunninghamIsTwoStepsOfTheCut)
{
    referencedesigns::ReferenceBoat boat = referencedesigns::MakeBoat();
    std::unique_ptr<CBasicSail> sail = testsails::BuiltReferenceSail(boat, SailKind::Main);
    int n = 0;
    std::unique_ptr<Point3i[]> cut(
        sail->GetCrossCutPoints(6.0, 6.0, sail->GetLuffAt(0.06, 0), sail->GetLeechAt(0.06, 0), n));
    ASSERT_GE(n, 3);
    PlacingWriter w;
    sail->DrawCunninghamMesh(w, 6.0);
    ASSERT_EQ(w.lines.size(), 2u);
    ExpectAt(w.lines[0].a, Point3d(cut[0]), 0.0);
    ExpectAt(w.lines[0].b, Point3d(cut[1]), 0.0);
    ExpectAt(w.lines[1].b, Point3d(cut[2]), 0.0);
}

} // namespace drawmesh_test
