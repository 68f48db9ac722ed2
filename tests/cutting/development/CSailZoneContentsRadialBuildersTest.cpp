// The radial gores as the zone's builders make them, pinned to their recorded result:
// zones of the reference sails (bands, columns with curved sides, zones closing at a
// point, the whole sail) given seams that end on every pair of edges, developed in the
// aft and forward forms with zone seams shaped or not, and every builder called on its
// own (the topsail's and the plain one too); zones laid to a panel width (the fits'
// trial gores, the gores closing at a point); boundary pieces put onto a gore's runs.
// Each seam position, 3D run, zone-edge piece, flag, developed point and cut outline is
// recorded exactly, with every message shown.
#include "cutting/development/CSailZoneContents.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailRadialCut.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/panels/RadialPanel2d.h"
#include "geometry/NewArray.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"
#include "settings/GlobalSettings.h"

#include "MitredTopsail.h"
#include "PanelDigest.h"
#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"
#include "support/SettingScope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using referencedesigns::SailKind;

// Seams as (top, bottom, left, right) in percent: between the top and the bottom, the
// top and the luff, the luff and the leech, the bottom and the leech, and a mix.
using SeamSet = std::vector<CSailRadialCut>;
const SeamSet kSeamSets[] = {
    {CSailRadialCut(40.0, 40.0, 0.0, 0.0), CSailRadialCut(60.0, 60.0, 0.0, 0.0)},
    {CSailRadialCut(30.0, 0.0, 40.0, 0.0), CSailRadialCut(60.0, 0.0, 60.0, 0.0)},
    {CSailRadialCut(0.0, 0.0, 40.0, 50.0), CSailRadialCut(0.0, 0.0, 60.0, 70.0)},
    {CSailRadialCut(0.0, 40.0, 0.0, 50.0), CSailRadialCut(50.0, 0.0, 0.0, 60.0)},
    {CSailRadialCut(30.0, 0.0, 50.0, 0.0), CSailRadialCut(50.0, 50.0, 0.0, 0.0),
     CSailRadialCut(0.0, 60.0, 0.0, 40.0)},
};

void Developed(std::ostream& out, zonebands::PatternedSail& s, CSailZone& zone)
{
    CSailZoneContents& z = zone.GetZoneData();
    z.DevelopPanels(&s.pattern, s.sail.get(), &zone, true);
    const auto& panels = z.GetPanelSet();
    for (size_t i = 0; i < panels.size(); ++i)
        paneldigest::Panel(out, "gore " + std::to_string(i), panels[i].get());
}

// A zone of the sail between two of the cuts (top, bottom, left, right as fractions)
// that part it: bands across it from the foot up, the two zones either side of a cut
// from the head down to the leech (one with no leech side, one with no luff side),
// columns between cuts from the top to the bottom whose sides are curved, and the
// whole sail (no cuts).
struct ZoneShape {
    const char* name;
    std::vector<CSailCut> cuts;
    int zone;
    bool curvedSides = false;
};
const ZoneShape kZoneShapes[] = {
    {"foot band", {CSailCut(0, 0, 0, 0), CSailCut(0, 0, 0.5, 0.5), CSailCut(0, 0, 1, 1)}, 0},
    {"middle band", {CSailCut(0, 0, 0, 0), CSailCut(0, 0, 0.3, 0.3), CSailCut(0, 0, 0.7, 0.7), CSailCut(0, 0, 1, 1)},
     1},
    {"head band", {CSailCut(0, 0, 0, 0), CSailCut(0, 0, 0.5, 0.5), CSailCut(0, 0, 1, 1)}, 1},
    {"no leech", {CSailCut(0, 0, 0, 0), CSailCut(0, 0, 0, 0.5), CSailCut(0, 0, 1, 0.5), CSailCut(0, 0, 1, 1)}, 1},
    {"no luff", {CSailCut(0, 0, 0, 0), CSailCut(0, 0, 0, 0.5), CSailCut(0, 0, 1, 0.5), CSailCut(0, 0, 1, 1)}, 2},
    {"middle column", {CSailCut(0, 0, 0, 0), CSailCut(0.3, 0.4, 0, 0), CSailCut(0.7, 0.6, 0, 0), CSailCut(1, 1, 0, 0)},
     1, true},
    {"leech column", {CSailCut(0, 0, 0, 0), CSailCut(0.3, 0.4, 0, 0), CSailCut(0.7, 0.6, 0, 0), CSailCut(1, 1, 0, 0)},
     2, true},
    {"whole sail", {}, -1},
};

// One line of a gore as a builder takes it: a seam's line (a copy) with its end
// positions, or a zone side (the zone's own array, by which the builders know it).
struct GoreLine {
    std::vector<Point3i> own;
    Point3i* points = nullptr;
    int n = 0;
    Point2d topLeft{0.0, 0.0}, bottomRight{0.0, 0.0};
};

// The lines of the zone from its luff side to its leech side, each seam's laid by the
// aft (or forward) form; with turn every other seam's line turned round from the first
// on, so that a pair of neighbours has the earlier or the later line turned.
std::vector<GoreLine> Lines(CSailZone& zone, bool aft, int turn)
{
    CSailZoneContents& z = zone.GetZoneData();
    const auto side = [](const std::vector<Point3i>& e) {
        GoreLine line;
        line.points = e.empty() ? nullptr : const_cast<Point3i*>(e.data());
        line.n = static_cast<int>(e.size());
        return line;
    };
    std::vector<GoreLine> lines{side(z.GetBoundaryLuff())};
    for (int i = 0; i < z.GetNumCuts(); ++i) {
        CSailRadialCut& seam = *z.GetCut(i);
        int n = 0;
        GoreLine line;
        line.own = newarray::Take(aft ? z.get_radialaft_cut_points(&zone, &seam, n)
                                      : z.get_radialfwd_cut_points(&zone, &seam, n),
                                  n);
        if (turn != 0 && i % 2 == 0)
            std::reverse(line.own.begin(), line.own.end());
        line.points = line.own.empty() ? nullptr : line.own.data();
        line.n = static_cast<int>(line.own.size());
        line.topLeft = seam.GetTopLeft() * 0.01;
        line.bottomRight = seam.GetBottomRight() * 0.01;
        lines.push_back(std::move(line));
    }
    lines.push_back(side(z.GetBoundaryLeech()));
    return lines;
}

// The forms a builder is called in on its own: aft, forward, the topsail's aft and
// forward, the plain one.
enum Form { kAft, kForward, kTopsailAft, kTopsailForward, kPlain };

// Each builder of the forms from first to last called on its own between neighbouring
// lines, both lines curved; the aft and forward forms also with every other seam's line
// turned round, so that two lines meet at the end of one.
void BuiltAlone(std::ostream& out, zonebands::PatternedSail& s, CSailZone& zone, Form first, Form last)
{
    CSailZoneContents& z = zone.GetZoneData();
    CBasicSail* sail = s.sail.get();
    for (int form = first; form <= last; ++form) {
        for (int turn = 0; turn < (form <= kForward ? 2 : 1); ++turn) {
            std::vector<GoreLine> lines = Lines(zone, form != kForward && form != kTopsailForward, turn);
            for (size_t i = 0; i + 1 < lines.size(); ++i) {
                GoreLine &a = lines[i], &b = lines[i + 1];
                Panel2d* p = nullptr;
                switch (form) {
                case kAft:
                    p = z.build_new_radialaft_panel(a.points, a.n, &b.points, b.n, a.topLeft, a.bottomRight,
                                                    b.topLeft, b.bottomRight, sail, true, true);
                    break;
                case kForward:
                    p = z.build_new_radialfwd_panel(a.points, a.n, b.points, b.n, a.topLeft, a.bottomRight,
                                                    b.topLeft, b.bottomRight, sail, true, true);
                    break;
                case kTopsailAft:
                    p = z.build_new_radialaft_panel_topsail(a.points, a.n, b.points, b.n, a.topLeft, a.bottomRight,
                                                            b.topLeft, b.bottomRight, sail, true, true);
                    break;
                case kTopsailForward:
                    p = z.build_new_radialfwd_panel_topsail(a.points, a.n, b.points, b.n, a.topLeft, a.bottomRight,
                                                            b.topLeft, b.bottomRight, sail, true, true);
                    break;
                default:
                    p = z.build_new_radial_panel(a.points, a.n, b.points, b.n, a.topLeft, a.bottomRight, b.topLeft,
                                                 b.bottomRight, sail, true, true);
                    break;
                }
                std::unique_ptr<Panel2d> panel(p);
                if (panel != nullptr) {
                    panel->BuildOutputSimple(&s.pattern, z.GetPanelSeamData());
                    panel->BuildSeams();
                }
                paneldigest::Panel(out,
                                   "form " + std::to_string(form) + " turn " + std::to_string(turn) + " gore " +
                                       std::to_string(i),
                                   panel.get());
            }
        }
    }
}

// Every seam set developed in a zone of the sail in one radial form, and in the aft
// zone each builder called on its own; plainOnly calls the plain builder alone.
void SeamSets(std::ostream& out, SailKind kind, const ZoneShape& shape, PanelEnums::EnumZoneStyle_t style,
              bool plainOnly)
{
    for (size_t k = 0; k < std::size(kSeamSets); ++k) {
        platform::CapturingMessageSink boxes;
        zonebands::PatternedSail s(kind);
        std::vector<CSailCut> cuts = shape.cuts;
        for (size_t i = 0; i + 1 < cuts.size(); ++i)
            s.root.AddZone(new CSailZone(nullptr, cuts[i], cuts[i + 1]));
        CSailZone& zone = shape.zone < 0 ? s.root : s.Zone(shape.zone);
        for (CSailCut* side : {&zone.GetBottomCut(), &zone.GetTopCut()}) {
            if (shape.curvedSides) {
                side->SetUserCurved(true);
                side->SetDepth(3000.0);
            }
        }
        CSailZoneContents& z = zone.GetZoneData();
        z.SetStyle(style);
        for (const CSailRadialCut& seam : kSeamSets[k])
            z.AddCut(seam);
        // A set's record is kept as its digest: the gores of all sets would fill a large
        // file.
        std::ostringstream set;
        if (plainOnly) {
            z.SetSail(s.sail.get());
            z.SetPanelBorders(&zone);
            z.get_boundary(&zone);
            BuiltAlone(set, s, zone, kPlain, kPlain);
        } else {
            Developed(set, s, zone);
            // Alone, on the sets whose seams end on the sides: half of them with shaped
            // zone seams.
            if (style == PanelEnums::ZONE_RADIAL_AFT && k != 0 && (k % 2 == 0) == z.GetZoneSeamsShaped())
                BuiltAlone(set, s, zone, kAft, kPlain);
        }
        paneldigest::Messages(set, boxes);
        out << "set " << k << ' ' << paneldigest::Digest(set.str()) << '\n';
    }
}

// The dhow's gores are the plain builder's: its radial zones are not developed here (an
// aft form of its whole sail and of its foot band throws in the gore's development).
struct SeamBuiltSail {
    const char* name;
    SailKind kind;
    bool plainOnly;
};
const SeamBuiltSail kSeamBuiltSails[] = {
    {"main", SailKind::Main, false},
    {"spinnaker", SailKind::Spinnaker, false},
    {"topsail", SailKind::GaffTopsail, false},
    {"dhow", SailKind::Dhow, true},
};

std::string BuiltFromSeams(const SeamBuiltSail& sail, bool shaped)
{
    testsupport::SettingScope<bool> scope{&GlobalSettings::GetZoneSeamsShaped, &GlobalSettings::SetZoneSeamsShaped,
                                          shaped};
    std::ostringstream out;
    for (const ZoneShape& shape : kZoneShapes) {
        for (const auto style : {PanelEnums::ZONE_RADIAL_AFT, PanelEnums::ZONE_RADIAL_FWD}) {
            if (sail.plainOnly && style != PanelEnums::ZONE_RADIAL_AFT)
                continue;
            out << "case " << sail.name << ' ' << shape.name << " style " << style << " shaped " << shaped << '\n';
            SeamSets(out, sail.kind, shape, style, sail.plainOnly);
        }
    }
    return out.str();
}

// The recorded lines of one sail's cases, zone seams shaped or not: each case line and
// the set lines under it.
std::vector<std::string> RecordedSeamBuiltCases(const std::vector<std::string>& recorded, const SeamBuiltSail& sail,
                                                bool shaped)
{
    const std::string head = std::string("case ") + sail.name + ' ';
    const std::string tail = std::string(" shaped ") + (shaped ? '1' : '0');
    std::vector<std::string> lines;
    bool mine = false;
    for (const std::string& line : recorded) {
        if (line.rfind("case ", 0) == 0)
            mine = line.rfind(head, 0) == 0 && line.size() >= tail.size() &&
                   line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
        if (mine)
            lines.push_back(line);
    }
    return lines;
}

constexpr const char* kSeamBuiltRecord = "cutting/RadialGoresFromSeams.txt";

// One test for each sail, zone seams shaped or not, so that the cores share them.
class RadialGoresFromSeams : public ::testing::TestWithParam<std::tuple<int, bool>> {};

void Laid(std::ostream& out, const char* name, zonebands::PatternedSail& s, CSailZone& zone,
          PanelEnums::EnumZoneStyle_t style, bool topsail, double width)
{
    platform::CapturingMessageSink boxes;
    CSailZoneContents& z = zone.GetZoneData();
    z.SetStyle(style);
    const bool aft = style == PanelEnums::ZONE_RADIAL_AFT;
    if (topsail && aft)
        z.AddRadialPanelsAftTopsail(&zone, 0, width, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                                    PanelEnums::MATERIAL_ALIGNMENT_1);
    else if (topsail)
        z.AddRadialPanelsFwdTopsail(&zone, 0, width, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                                    PanelEnums::MATERIAL_ALIGNMENT_1);
    else if (aft)
        z.AddRadialPanelsAft(&zone, 0, width, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                             PanelEnums::MATERIAL_ALIGNMENT_1);
    else
        z.AddRadialPanelsFwd(&zone, 0, width, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                             PanelEnums::MATERIAL_ALIGNMENT_1);
    out << "laid " << name << " style " << style << " width " << width << '\n';
    paneldigest::Seams(out, z);
    Developed(out, s, zone);
    // The laid fan's lines meet at its corner.
    BuiltAlone(out, s, zone, kAft, kForward);
    paneldigest::Messages(out, boxes);
}

std::string LaidByWidth()
{
    std::ostringstream out;
    for (const auto style : {PanelEnums::ZONE_RADIAL_AFT, PanelEnums::ZONE_RADIAL_FWD}) {
        // The main's lower half; its lower zone under the mitre, which closes at the clew,
        // also with shaped zone seams.
        for (const auto split : {PanelEnums::CUT_PARALLEL_TO_FOOT, PanelEnums::CUT_MITRE}) {
            for (const double width : {100000.0, 70000.0}) {
                for (const bool shaped : {false, true}) {
                    if (shaped && (split != PanelEnums::CUT_MITRE || width != 100000.0))
                        continue;
                    testsupport::SettingScope<bool> scope{&GlobalSettings::GetZoneSeamsShaped,
                                                          &GlobalSettings::SetZoneSeamsShaped, shaped};
                    zonebands::PatternedSail s(SailKind::Main);
                    s.pattern.SetRadialSeamWidth(2000, true);
                    s.pattern.SetCrossSeamWidth(1000, true);
                    s.root.SplitHorizontalCount(2, 0.0, split, 0.0);
                    Laid(out, split == PanelEnums::CUT_MITRE ? "main under the mitre" : "main's lower half", s,
                         s.Zone(0), style, false, width);
                }
            }
        }
        // The whole gaff topsail.
        zonebands::PatternedSail s(SailKind::GaffTopsail);
        s.pattern.SetRadialSeamWidth(2000, true);
        s.pattern.SetCrossSeamWidth(1000, true);
        Laid(out, "gaff topsail", s, s.root, style, true, 60000.0);
    }
    return out.str();
}

// The yard topsail's head zone above the mitre, which closes at the peak.
std::string LaidAtThePeak()
{
    std::ostringstream out;
    for (const auto style : {PanelEnums::ZONE_RADIAL_AFT, PanelEnums::ZONE_RADIAL_FWD}) {
        for (const double width : {60000.0, 40000.0}) {
            platform::CapturingMessageSink boxes;
            MitredTopsail t;
            CSailZone& zone = t.Head();
            CSailZoneContents& z = zone.GetZoneData();
            z.SetStyle(style);
            if (style == PanelEnums::ZONE_RADIAL_AFT)
                z.AddRadialPanelsAftTopsail(&zone, 0, width, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                                            PanelEnums::MATERIAL_ALIGNMENT_1);
            else
                z.AddRadialPanelsFwdTopsail(&zone, 0, width, PanelEnums::SEAM_CALC_WIDTH, 1.0, 200.0, -1, -1,
                                            PanelEnums::MATERIAL_ALIGNMENT_1);
            out << "peak style " << style << " width " << width << '\n';
            paneldigest::Seams(out, z);
            z.DevelopPanels(&t.pattern, &t.sail, &zone, true);
            const auto& panels = z.GetPanelSet();
            for (size_t i = 0; i < panels.size(); ++i)
                paneldigest::Panel(out, "gore " + std::to_string(i), panels[i].get());
            paneldigest::Messages(out, boxes);
        }
    }
    return out.str();
}

// A boundary piece onto a gore's left and right runs: whole, its ends, or handed over as
// a zone edge, for each side code, with the zone seams shaped or not.
std::string BoundaryPieces()
{
    std::ostringstream out;
    for (const bool shaped : {false, true}) {
        // The contents read the setting when they are made.
        testsupport::SettingScope<bool> scope{&GlobalSettings::GetZoneSeamsShaped,
                                              &GlobalSettings::SetZoneSeamsShaped, shaped};
        zonebands::PatternedSail s(SailKind::Main);
        CSailZoneContents& z = s.root.GetZoneData();
        z.get_boundary(&s.root);
        std::vector<Point3i> piece = z.GetBoundaryLuff(), run = z.GetBoundaryBottom();
        for (const bool left : {true, false}) {
            for (const int side : {1, 2, 4}) {
                for (const bool endsOnly : {false, true}) {
                    for (const bool whole : {false, true}) {
                        RadialPanel2d panel;
                        panel.SetLeftPoints(run.data(), static_cast<int>(run.size()));
                        panel.SetRightPoints(run.data(), static_cast<int>(run.size()));
                        if (left)
                            z.AddRadialPanelEndPointsLeft(&panel, piece.data(), static_cast<int>(piece.size()), side,
                                                          endsOnly, whole);
                        else
                            z.AddRadialPanelEndPointsRight(&panel, piece.data(), static_cast<int>(piece.size()),
                                                           side, endsOnly, whole);
                        out << "piece " << shaped << left << side << endsOnly << whole;
                        paneldigest::Gore(out, panel);
                        out << '\n';
                    }
                }
            }
        }
    }
    return out.str();
}


} // namespace

TEST(CSailZoneContentsRadialBuildersTest, BoundaryPiecesGoOntoTheirRunAsRecorded)
{
    paneldigest::ExpectRecorded(BoundaryPieces(), "cutting/RadialGoreBoundaryPieces.txt");
}

TEST_P(RadialGoresFromSeams, GoresBetweenGivenSeamsAreTheRecordedOnes)
{
    const SeamBuiltSail& sail = kSeamBuiltSails[std::get<0>(GetParam())];
    const bool shaped = std::get<1>(GetParam());
    paneldigest::ExpectLines(BuiltFromSeams(sail, shaped),
                             RecordedSeamBuiltCases(paneldigest::Recorded(kSeamBuiltRecord), sail, shaped),
                             kSeamBuiltRecord);
}

INSTANTIATE_TEST_SUITE_P(CSailZoneContentsRadialBuildersTest, RadialGoresFromSeams,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kSeamBuiltSails))),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             return std::string(kSeamBuiltSails[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) ? "Shaped" : "Plain");
                         });

// The record holds every sail's cases, unshaped first, and nothing else: none of it
// escapes the tests above.
TEST(CSailZoneContentsRadialBuildersTest, TheSeamBuiltCasesCoverTheRecordedFile)
{
    const std::vector<std::string> recorded = paneldigest::Recorded(kSeamBuiltRecord);
    std::vector<std::string> covered;
    for (const bool shaped : {false, true}) {
        for (const SeamBuiltSail& sail : kSeamBuiltSails) {
            const std::vector<std::string> lines = RecordedSeamBuiltCases(recorded, sail, shaped);
            EXPECT_FALSE(lines.empty()) << sail.name << " shaped " << shaped;
            covered.insert(covered.end(), lines.begin(), lines.end());
        }
    }
    EXPECT_EQ(covered, recorded);
}

TEST(CSailZoneContentsRadialBuildersTest, ZonesLaidByWidthGiveTheRecordedSeamsAndGores)
{
    paneldigest::ExpectRecorded(LaidByWidth() + LaidAtThePeak(), "cutting/RadialGoresByWidth.txt");
}
