// The whole rig written to a recording mesh writer: its blocks in order, the
// rotation its fittings are written under, the wires, cranes, fisherman stay,
// spinnaker pole, vang and mainsheet.
#include "rig/CRigData.h"

#include "geometry/curves/MeshWriter.h"
#include "rig/CMastData.h"
#include "rig/CRigDiamond.h"
#include "rig/CRigGaff.h"
#include "rig/CRigSpreader.h"
#include "rig/CRigTrack.h"

#include "support/Points.h"

#include "RigTestPoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// Keeps every call with its points and the writer's rotation angle at that moment.
class RecordingWriter : public MeshWriter {
public:
    // One recorded call. The text is the kind of call followed by the name, if it has one, so a
    // nameless line is "line" and a named one "line Crane".
    struct Call {
        std::string what;
        std::vector<Point3d> points;
        double angle = 0.0;
    };

    // Faces is the default mode, so tests that do not name a mode get struts and pole as separate
    // faces.
    explicit RecordingWriter(PolyFaceMode mode = Faces) { SetPolyfaceMode(mode); }
    // Polylines keep no points; the tests here use only their place in the order of calls.
    void WritePolyLine(Point3i*, int) override { Add("polyline", {}); }
    void WritePolyLine(CString name, Point3i*, int) override { Add("polyline " + Str(name), {}); }
    void StartBlock(CString name, CString, Point3d, Point3d) override { Add("block " + Str(name), {}); }
    void EndBlock(CString name) override { Add("end " + Str(name), {}); }
    void WriteFace(Point3d a, Point3d b, Point3d c, Point3d d) override { Add("face", {a, b, c, d}); }
    void WriteLine(Point3d a, Point3d b) override { Add("line", {a, b}); }
    void WriteLine(CString name, Point3d a, Point3d b) override { Add("line " + Str(name), {a, b}); }
    int WriteString(const char*, const char* text, Point3d at, Point3d, double) override
    {
        Add(std::string("text ") + text, {at});
        return 0;
    }
    // A pipe is kept as its first and last section centres and the section's full
    // width and height at the start.
    void WriteOvalPipe(CString name, Point3d* c, int segments, Point3d, Point3d) override
    {
        // The pipe comes as four rails one after another, each of 3 * segments + 1 points. With
        // one segment, last is 3 and side is 4, so the rails start at 0, 4, 8 and 12. Rails 0 and
        // 8 lie opposite each other, and the middle between them is the section's centre: points 0
        // and 8 at the start, 3 and 11 at the end.
        const int last = 3 * segments;
        const int side = last + 1;
        // The third point is no position: its x is the distance between the first pair of opposite
        // rails, its y that between the second pair, and its z is unused.
        Add("pipe " + Str(name), {(c[0] + c[2 * side]) / 2.0, (c[last] + c[2 * side + last]) / 2.0,
                                  Point3d((c[0] - c[2 * side]).norm(), (c[side] - c[3 * side]).norm(), 0)});
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> out;
        for (const Call& c : calls)
            out.push_back(c.what);
        return out;
    }
    // The calls of one kind ("face", "line Crane", ...).
    std::vector<Call> Of(const std::string& what) const
    {
        std::vector<Call> out;
        for (const Call& c : calls)
            if (c.what == what)
                out.push_back(c);
        return out;
    }
    // The block openings and closings alone.
    std::vector<std::string> Blocks() const
    {
        std::vector<std::string> out;
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // test for a prefix.
        for (const Call& c : calls)
            if (c.what.rfind("block ", 0) == 0 || c.what.rfind("end ", 0) == 0)
                out.push_back(c.what);
        return out;
    }

    std::vector<Call> calls;

private:
    static std::string Str(const CString& s) { return s.GetString(); }
    // The angle is read while the call is being made. The writer's angle changes during a drawing
    // and is 0 again at its end, so it could not be recovered later.
    void Add(const std::string& what, std::vector<Point3d> pts) { calls.push_back({what, std::move(pts), GetRotationAngle()}); }
};

Point3d D(const Point3i& p) { return Point3d(p.x, p.y, p.z); }

// A rig with no pole, vang or sheet to keep the rig block short.
void Bare(CRigData& rig)
{
    // A new rig has a spinnaker pole, so it must be taken away. In Faces mode it would add its own
    // ring of faces after the wires and upset tests that look at faces or at the end of the list.
    rig.SetSpinPoleHeight(0);
    rig.SetSpinPoleLength(0);
}

} // namespace

TEST(CRigDataExportTest, BlocksComeMastBoomGaffThenRigAndExtraMastsOnlyOnAMultiMastRig)
{
    CRigData rig;
    CRigGaff& gaff = *rig.GetGaffData(0);
    // A new rig writes no gaff block. The hoist height and the upper length set here make it
    // appear between boom and rig.
    gaff.SetMastHoistHeight(1000000);
    gaff.SetUpperLength(300000);
    RecordingWriter w;
    rig.DrawMesh(w);
    EXPECT_EQ(w.Blocks(), (std::vector<std::string>{"block mast", "end mast", "block boom", "end boom", "block gaff",
                                                    "end gaff", "block rig", "end rig"}));

    // A mizzen with a fisherman stay: without the multi-mast flag the mizzen is not
    // written, the fisherman stay's two lines are.
    rig.AddMast()->SetMastOffset(800000);
    rig.SetHasFishermanStay(true);
    rig.SetFishermanLowerAttach(600000);
    RecordingWriter single;
    rig.DrawMesh(single);
    EXPECT_EQ(single.Blocks(), w.Blocks());
    // Wires, crane and boom lines are named, so the nameless lines left here are the two of the
    // fisherman stay.
    const auto plain = single.Of("line");
    ASSERT_EQ(plain.size(), 2u);
    int count = 0;
    Point3i* pts = rig.GetMastPointsFromBase(0, rig.GetActiveMast(), count);
    // Mast points run from the base upwards, so the last one is the masthead.
    const Point3d masthead = D(pts[count - 1]);
    EXPECT_EQ(plain[0].points[0], masthead);
    // The first line goes straight aft from the masthead by the crane's length. The second starts
    // where it ends and runs down to the lower attachment at 6 m.
    EXPECT_EQ(plain[0].points[1], masthead + Point3d(rig.GetCraneLengthValue(), 0, 0));
    EXPECT_EQ(plain[1].points[0], plain[0].points[1]);
    Point3i lower = rig.GetMastData(0)->GetMastPositionAt(600000, false, rig.GetMastData(0)->GetActiveMast());
    EXPECT_EQ(plain[1].points[1], D(lower));

    rig.SetMultiMast(true);
    RecordingWriter multi;
    rig.DrawMesh(multi);
    const std::vector<std::string> blocks = multi.Blocks();
    // Stops the test before the eight-block range and blocks[8] are read from a list that is too
    // short.
    ASSERT_GT(blocks.size(), 8u);
    // Turning the flag on only adds blocks at the end: the four pairs of the single-mast rig stay
    // first and in the same order.
    EXPECT_EQ(std::vector<std::string>(blocks.begin(), blocks.begin() + 8), w.Blocks());
    EXPECT_EQ(blocks[8], "block Mizzen1");
}

TEST(CRigDataExportTest, SpreadersAndDiamondsAreWrittenTurnedByTheMastAndTheRestUnturned)
{
    CRigData rig;
    // Needed for the check on faces below: the pole's faces would come after the first wire and be
    // taken for struts written too late.
    Bare(rig);
    rig.SetRotationAngle(10.0);
    rig.GetSpreaders().push_back(new CRigSpreader(600000, 50000, 0));
    // A set at height 0 is not a set: it is skipped.
    rig.GetSpreaders().push_back(new CRigSpreader(0, 50000, 0));
    auto* diamond = new CRigDiamond();
    diamond->SetHeight(900000);
    diamond->SetLength(30000);
    rig.GetDiamonds().push_back(diamond);
    auto* jumper = new CRigDiamond();
    jumper->SetIsJumper(true);
    jumper->SetHeight(1300000);
    jumper->SetLength(30000);
    rig.GetJumpers().push_back(jumper);
    RecordingWriter w;
    rig.DrawMesh(w);
    // The rig takes its rotation in degrees while the writer holds radians: 10 degrees become
    // about 0.1745.
    const double turned = 10.0 * 0.017453292519943278;
    // One label per set: the spreader, the diamond, the jumper.
    const auto labels = w.Of("text Spreader");
    // Four sets were added but three labels are expected, since the spreader at height 0 leaves
    // none. The heights that follow also fix the order: spreaders, diamonds, jumpers.
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].points[0].z, 600000.0);
    EXPECT_EQ(labels[1].points[0].z, 900000.0);
    EXPECT_EQ(labels[2].points[0].z, 1300000.0);
    bool inRig = false;
    bool pastStruts = false;
    // Walks the calls in order with two flags. Calls before the rig block are skipped; after its
    // opening the struts come first, and the first named line, a wire, ends that part.
    for (const RecordingWriter::Call& c : w.calls) {
        if (c.what == "block rig")
            inRig = true;
        if (!inRig)
            continue;
        // Set before the angle is compared, so the first wire itself is already expected at angle
        // 0.
        if (c.what.rfind("line ", 0) == 0)
            pastStruts = true;
        if (c.what == "face" || c.what.rfind("text", 0) == 0) {
            EXPECT_FALSE(pastStruts) << c.what;
        }
        // The condition takes in both sides of the "or": the opening of the block and everything
        // from the first wire on are expected at 0, and what lies between at the mast's angle.
        EXPECT_EQ(c.angle, c.what == "block rig" || pastStruts ? 0.0 : turned) << c.what;
    }
    EXPECT_EQ(w.GetRotationAngle(), 0.0);
}

TEST(CRigDataExportTest, WiresAreNamedLinesInListOrderWithMastEndsTurnedBack)
{
    CRigData rig;
    Bare(rig);
    // With no rotation the turned and unturned ends would be the same, and the check on the ends
    // would show nothing.
    rig.SetRotationAngle(30.0);
    RecordingWriter w;
    rig.DrawMesh(w);
    RigCables wires = rig.rigCables(rig.GetActiveMast(), false);
    std::vector<std::string> expected;
    // Builds the expected names from the rig's own list of wires. Disabled wires are left out, and
    // the crane's line is put after the last wire.
    for (const RigCable& c : wires.getRigCables())
        if (c.isEnabled())
            expected.push_back(std::string("line ") + c.getName().GetString());
    expected.push_back("line Crane");
    std::vector<std::string> named;
    for (const RecordingWriter::Call& c : w.calls)
        if (c.what.rfind("line ", 0) == 0)
            named.push_back(c.what);
    EXPECT_EQ(named, expected);
    ASSERT_FALSE(wires.getRigCables().empty());
    const RigCable& first = wires.getRigCables().front();
    const auto lines = w.Of("line " + std::string(first.getName().GetString()));
    ASSERT_FALSE(lines.empty());
    for (int end = 0; end < 2; ++end) {
        Point3i p = end == 0 ? first.getEndPoint0() : first.getEndPoint1();
        const RigCable::Attachment a = end == 0 ? first.GetAttachment0() : first.GetAttachment1();
        // An end on the hull or at a junction stays where it is. Any other end sits on the turning
        // mast and is turned back before it is compared.
        if (a != RigCable::Hull && a != RigCable::Junction)
            rig.GetRotationBackwardsLocation(p);
        EXPECT_EQ(lines[0].points[static_cast<size_t>(end)], D(p)) << end;
    }
}

TEST(CRigDataExportTest, AWireOnAnExtraMastIsTurnedBackByThatMast)
{
    CRigData rig;
    CMastData* mizzen = rigpoints::AddTurnedMizzen(rig);
    RigCable cable(Point3i(800000, 0, 900000), Point3i(900000, 50000, 0), RigCable::Straight, RigCable::Mast,
                   RigCable::Hull);
    cable.setName("Test");
    // Index 0 is the main mast, so 1 is the first extra mast, here the turned mizzen.
    cable.SetMastIndex0(1);
    cable.SetMastIndex1(1);
    // A copy that differs only in its name and the mast index of its upper end, so a difference in
    // the written points can come from the index alone.
    RigCable unknown = cable;
    unknown.setName("Lost");
    unknown.SetMastIndex0(5);
    RigCables list;
    list.setRigCables({cable, unknown});
    RecordingWriter w;
    rig.DrawCables(w, list);
    Point3i turned = cable.getEndPoint0();
    mizzen->GetRotationBackwardsLocation(turned);
    ASSERT_EQ(w.calls.size(), 2u);
    EXPECT_EQ(w.calls[0].what, "line Test");
    // Only the mast end is turned. The lower end carries mast index 1 as well, but it is attached
    // to the hull and is written as it stands.
    EXPECT_EQ(w.calls[0].points, (std::vector<Point3d>{D(turned), D(cable.getEndPoint1())}));
    // Makes sure that the turn moves the point at all. Otherwise the check above would also pass
    // if the end had not been turned.
    EXPECT_NE(turned, cable.getEndPoint0());
    // A mast index that names no mast leaves the end where it is.
    EXPECT_EQ(w.calls[1].points, (std::vector<Point3d>{D(cable.getEndPoint0()), D(cable.getEndPoint1())}));
}

TEST(CRigDataExportTest, TheCraneLineNeedsABackstayOrFishermanCraneNotTheRunners)
{
    CRigData rig;
    Bare(rig);
    RecordingWriter with;
    rig.DrawCrane(with);
    ASSERT_EQ(with.calls.size(), 1u);
    int count = 0;
    Point3i* pts = rig.GetMastPointsFromBase(0, rig.GetActiveMast(), count);
    const Point3d top = D(pts[count - 1]);
    EXPECT_EQ(with.calls[0].what, "line Crane");
    // The crane runs level and straight aft from the masthead, so only x grows, by the crane's
    // length.
    EXPECT_EQ(with.calls[0].points, (std::vector<Point3d>{top, top + Point3d(rig.GetCraneLengthValue(), 0, 0)}));

    rig.SetHasBackstay(false);
    // The runner gets a crane of 0.2 m while the backstay is off. DrawCrane writes nothing for it
    // in a mesh.
    rig.GetMainRunner().SetCraneLength(20000);
    RecordingWriter runnerOnly;
    rig.DrawCrane(runnerOnly);
    EXPECT_TRUE(runnerOnly.calls.empty());

    // With a mast behind it the main mast's backstay flag or the fisherman stay count.
    rig.AddMast();
    rig.SetHasFishermanStay(true);
    RecordingWriter fisherman;
    rig.DrawCrane(fisherman);
    // DrawCrane gives the crane's line alone, even with a fisherman stay; the stay's own two lines
    // are not part of its output.
    EXPECT_EQ(fisherman.Names(), std::vector<std::string>{"line Crane"});
}

TEST(CRigDataExportTest, TheSpinnakerPoleInEachWriterMode)
{
    CRigData rig;
    rig.SetSpinPoleLength(0);
    rig.SetSpinPoleHeight(0);
    RecordingWriter none(MeshWriter::Lines);
    rig.DrawMesh(none);
    EXPECT_TRUE(none.Of("line spinpole").empty());

    rig.SetSpinPoleLength(400000);
    rig.SetSpinPoleHeight(400000);
    const Point3i outer = rig.GetSpinPoleEndPoint(0, false);
    const int depth = rig.GetMastSectionLongAt(0, 400000);
    // The inner end lies on the front of the mast. Aft is positive x, so the section's depth is
    // taken off, and the base of the mast is added to the height.
    Point3i s = rig.GetMastPositionAt(0, 400000, false, rig.GetActiveMast());
    const Point3d inner(s.x - depth, s.y, s.z + rig.GetMastBase(0));
    RecordingWriter lines(MeshWriter::Lines);
    rig.DrawMesh(lines);
    const auto pole = lines.Of("line spinpole");
    ASSERT_EQ(pole.size(), 1u);
    // The line runs from the outer end to the mast. The pipe below is written the other way round,
    // starting at the mast.
    EXPECT_EQ(pole[0].points, (std::vector<Point3d>{D(outer), inner}));

    RecordingWriter pipes(MeshWriter::Surfaces);
    rig.DrawMesh(pipes);
    const auto pipe = pipes.Of("pipe spinpole");
    ASSERT_EQ(pipe.size(), 1u);
    ASSERT_EQ(pipe[0].points.size(), 3u);
    // The pipe is built from whole-number points, so the expected centre goes through Point3i as
    // well to lose the same fractions.
    EXPECT_EQ(pipe[0].points[0], Point3d(Point3i(inner)));
    EXPECT_EQ(pipe[0].points[1], D(outer));
    // Each side point is rounded to the model grid on its own.
    EXPECT_NEAR(pipe[0].points[2].x, depth / 2, 2.0);
    EXPECT_NEAR(pipe[0].points[2].y, depth / 2, 2.0);

    // Faces: a ring of 33 faces, the pole's diameter half the section depth.
    RecordingWriter faces(MeshWriter::Faces);
    rig.DrawMesh(faces);
    // Collects the faces between the crane's line and the end of the rig block. Tracks would be
    // written there too, so the rig must have none for the ring to be the pole alone.
    std::vector<RecordingWriter::Call> ring;
    bool afterCrane = false;
    for (const RecordingWriter::Call& c : faces.calls) {
        if (c.what == "end rig")
            break;
        if (afterCrane && c.what == "face")
            ring.push_back(c);
        afterCrane = afterCrane || c.what == "line Crane";
    }
    ASSERT_EQ(ring.size(), 33u);
    for (const RecordingWriter::Call& f : ring) {
        // Half the depth as diameter gives a quarter of it as radius: a depth of 20000 puts each
        // corner 5000 from the axis. Corner 0 belongs to the outer end and corner 1 to the end at
        // the mast.
        EXPECT_NEAR((f.points[0] - D(outer)).norm(), depth / 4.0, 1.0);
        EXPECT_NEAR((f.points[1] - inner).norm(), depth / 4.0, 1.0);
    }
    // The last face closes the ring onto the first.
    EXPECT_EQ(ring.back().points[2], ring.front().points[0]);

    // A bowsprit runs from the stem, whatever the pole height.
    rig.SetSpinBowsprit(true);
    rig.SetSpinPoleHeight(0);
    RecordingWriter bowsprit(MeshWriter::Lines);
    rig.DrawMesh(bowsprit);
    const auto sprit = bowsprit.Of("line spinpole");
    ASSERT_EQ(sprit.size(), 1u);
    const int pin = rig.GetForestayPin(0);
    // The inner end sits on the centre line at the height of the forestay pin, forward by the
    // section's depth there plus the forestay's base. Height 0, which left the pole out before,
    // does not stop a bowsprit.
    EXPECT_EQ(sprit[0].points[1], Point3d(-(rig.GetMastSectionLongAt(0, pin) + rig.GetForestayBase(0)), 0, pin));
}

TEST(CRigDataExportTest, VangAndSheetLinesOnlyForOffsetsAlongTheBoom)
{
    CRigData rig;
    Bare(rig);
    const int boom = rig.GetBoomLength(0);
    // The offset must lie strictly between the mast and the boom's end: 0 and the full length draw
    // nothing, just like values outside, while 1 m along the boom draws both lines.
    const struct {
        double offset;
        bool drawn;
    } cases[] = {{0.0, false}, {-1000.0, false}, {static_cast<double>(boom), false}, {boom + 1.0, false},
                 {100000.0, true}};
    for (const auto& c : cases) {
        rig.SetVengOffset(Point2d(c.offset, 50000.0));
        rig.SetSheetBoomOffset(c.offset);
        RecordingWriter w;
        rig.DrawMesh(w);
        // A valid offset gives two nameless lines, first the vang and then the sheet. Any other
        // offset removes both, because vang and sheet get the same value here.
        EXPECT_EQ(w.Of("line").size(), c.drawn ? 2u : 0u) << c.offset;
        if (!c.drawn)
            continue;
        Point3i vang = rig.GetVangPos(0);
        // Only the vang's lower end is turned back with the rig; the end on the boom and both ends
        // of the sheet are compared as the rig returns them.
        rig.GetRotationBackwardsLocation(vang);
        EXPECT_EQ(w.Of("line")[0].points, (std::vector<Point3d>{D(vang), D(rig.GetVangBoomPos(true, 0))}));
        EXPECT_EQ(w.Of("line")[1].points,
                  (std::vector<Point3d>{D(rig.GetSheetBoomPos(true, 0)), D(rig.GetSheetHullPos(0))}));
    }
    // The offsets of the last case are still valid here, so it is the boom height of 0 alone that
    // takes the lines away.
    rig.SetBoomHeight(0);
    RecordingWriter noBoom;
    rig.DrawMesh(noBoom);
    EXPECT_TRUE(noBoom.Of("line").empty());
}

TEST(CRigDataExportTest, TracksFollowTheCranesAndComeBeforeThePole)
{
    CRigData rig;
    // The rig's list takes a bare pointer, and the test does not delete the track itself.
    rig.GetTracks().push_back(new CRigTrack(200000, 100000, 80000, 500000, 100000, 90000));
    RecordingWriter w(MeshWriter::Lines);
    rig.DrawMesh(w);
    std::vector<std::string> tail;
    bool after = false;
    for (const std::string& s : w.Names()) {
        if (s == "end rig")
            break;
        if (after)
            tail.push_back(s);
        after = after || s == "line Crane";
    }
    // Both bars: four faces per strip.
    std::vector<std::string> expected(8, "face");
    expected.push_back("line spinpole");
    EXPECT_EQ(tail, expected);
}

TEST(CRigDataExportTest, AnExtraMastWritesItsGaffAndItsStrutsInItsRiggingBlock)
{
    CRigData rig;
    rig.SetMultiMast(true);
    CMastData* mizzen = rig.AddMast();
    mizzen->SetMastOffset(800000);
    rigpoints::AddSpreader(*mizzen, 500000, 40000);
    CRigGaff& gaff = *mizzen->GetGaffData();
    gaff.SetMastHoistHeight(800000);
    gaff.SetUpperLength(200000);
    RecordingWriter w;
    rig.DrawMesh(w);
    // Names() returns a new vector on each call, so it is kept here: the iterators below must all
    // point into the same one.
    const std::vector<std::string> names = w.Names();
    const auto boomEnd = std::find(names.begin(), names.end(), "end Mizzen1-boom");
    const auto rigging = std::find(names.begin(), names.end(), "block Mizzen1-rigging");
    ASSERT_NE(boomEnd, names.end());
    ASSERT_NE(rigging, names.end());
    // The gaff's block stands between the boom and the rigging.
    EXPECT_NE(std::find_if(boomEnd, rigging, [](const std::string& n) { return n.find("-gaff") != std::string::npos; }),
              rigging);
    // Twelve faces per box strut, two struts.
    EXPECT_EQ(std::count(rigging, names.end(), "face"), 24);
}

// A set added to the rig's list without an owner stands off the rig's mast for its
// wires at once, as it does once a drawing has made the rig its owner: the wires do
// not depend on whether the rig was drawn. An extra mast's sets likewise.
TEST(CRigDataExportTest, WiresOfASetAddedWithoutAnOwnerDoNotWaitForADrawing)
{
    const auto ends = [](const RigCables& wires) {
        std::vector<std::pair<Point3i, Point3i>> out;
        for (const RigCable& c : wires.getRigCables())
            out.emplace_back(c.getEndPoint0(), c.getEndPoint1());
        return out;
    };
    CRigData rig;
    Bare(rig);
    // The rake moves the mast at spreader height away from x = 0. On an upright mast a tip
    // measured from the foot line could not be told from one measured from the mast.
    rig.SetMastRake(60000);
    rig.GetSpreaders().push_back(new CRigSpreader(600000, 50000, 0));
    CMastData* mizzen = rig.AddMast();
    mizzen->GetSpreaders().push_back(new CRigSpreader(500000, 40000, 0));
    // Both lists must be taken before the first drawing, since the drawing is what gives the sets
    // their owner.
    const auto before = ends(rig.rigCables(false, nullptr));
    const auto mizzenBefore = ends(mizzen->GetRigCableSpreaders());
    // Two empty lists would also be equal, so the comparison at the end means something only if
    // the mizzen's spreader has wires.
    ASSERT_FALSE(mizzenBefore.empty());
    RecordingWriter w;
    rig.DrawMesh(w);
    // The rig is not flagged as multi-mast, so DrawMesh passes over the mizzen. Its spreader is
    // therefore drawn directly, with the mizzen as owner.
    mizzen->GetSpreaders().front()->DrawMesh(w, mizzen);
    EXPECT_EQ(ends(rig.rigCables(false, nullptr)), before);
    EXPECT_EQ(ends(mizzen->GetRigCableSpreaders()), mizzenBefore);
    // The tips stand off the raked mast, not off the mast's foot line.
    Point3i starboard, port;
    rig.GetSpreaders().front()->GetOuterEnds(starboard, port);
    EXPECT_GT(starboard.x, 0);
}
