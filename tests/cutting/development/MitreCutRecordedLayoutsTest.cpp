// Both mitre-cut generators pinned to their recorded layouts: the gaff topsail's whole
// layout and its zone-only layouts (by count, and gone on with later), the mitre layout
// of the reference main and of a Gaff Low, and a panel wider than the mitre. Each seam
// position, the zones' settings and every developed panel are recorded exactly, with
// every message shown.
#include "cutting/development/MitreCutGeneratorGaffTop.h"
#include "cutting/development/MitreCutLayoutGenerator.h"

#include "cutting/zones/CSailCuttingPattern.h"
#include "cutting/zones/CSailZone.h"
#include "cutting/development/CSailZoneContents.h"
#include "platform/CapturingMessageSink.h"
#include "sail/CBasicSail.h"

#include "PanelDigest.h"
#include "YardTopsail.h"
#include "ZoneBands.h"
#include "examples/reference/ReferenceDesigns.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using referencedesigns::SailKind;

// Writes one zone in a fixed order: its settings, its seams, then the panels developed from them.
// It is no plain printer, because it has the zone develop its panels on the way, so call it once
// the layout is complete.
void Zone(std::ostream& out, const char* name, CSailCuttingPattern& pattern, CBasicSail& sail, CSailZone& zone)
{
    CSailZoneContents& z = zone.GetZoneData();
    out << name << " style " << z.GetStyle() << " radial " << z.GetRadialSeamWidth() << " cross "
        << z.GetCrossSeamWidth() << " alignments";
    for (int a : z.GetAlignments())
        out << ' ' << a;
    out << '\n';
    paneldigest::Seams(out, z);
    // The panels are developed here, after the seams are written and before the panel set is read,
    // so the seam lines show the zone as the generator left it.
    z.DevelopPanels(&pattern, &sail, &zone, true);
    const auto& panels = z.GetPanelSet();
    // The panel set keeps ownership; the digest only gets a raw pointer to each panel, labelled by
    // its index, as in "lower panel 0".
    for (size_t i = 0; i < panels.size(); ++i)
        paneldigest::Panel(out, std::string(name) + " panel " + std::to_string(i), panels[i].get());
}

// The zone count is written before the check, so a layout that left the root without exactly two
// zones still leaves a line in the record. Sub-zone 0 is the lower one and 1 the upper.
void Split(std::ostream& out, CSailCuttingPattern& pattern, CBasicSail& sail, CSailZone& root)
{
    out << "zones " << root.GetZoneCount() << '\n';
    if (root.GetZoneCount() != 2)
        return;
    Zone(out, "lower", pattern, sail, *root.GetSubZone(0));
    Zone(out, "upper", pattern, sail, *root.GetSubZone(1));
}

// Gives one text for all runs: for each leech, two whole layouts, then eight zone-only cases of
// two passes each. The order of the loops is the order of the record, so a new case in the middle
// shifts what follows.
std::string GaffTopsailLayouts()
{
    std::ostringstream out;
    for (int leech : {650000, 550000}) {
        // Lengths are in hundredths of a millimetre: 60000 is a 60 cm panel, 5000000 one of 50 m.
        for (int width : {60000, 5000000}) {
            // Declared before the sail and the generator, so that it also catches messages from
            // setting them up. Each case has its own sink, which keeps its messages under its own
            // heading.
            platform::CapturingMessageSink boxes;
            yardtopsail::YardTopsail t(leech);
            MitreCutGeneratorGaffTop g(t.root, t.sail);
            g.panel_width = width;
            g.upper_seam_width = 1500;
            g.lower_seam_width = 2500;
            g.upper_alignment = PanelEnums::MATERIAL_ALIGNMENT_2;
            g.lower_alignment = PanelEnums::MATERIAL_ALIGNMENT_1;
            g.GenerateLayout();
            out << "gaff topsail " << leech << " width " << width << '\n';
            Split(out, t.pattern, t.sail, t.root);
            paneldigest::Messages(out, boxes);
        }
        // One zone at a time, by count and then gone on with.
        for (bool head : {true, false}) {
            for (int count : {0, 1, 2, 3}) {
                platform::CapturingMessageSink boxes;
                yardtopsail::YardTopsail t(leech);
                // The zone-only calls take a zone that already exists, so the root is split at the
                // mitre by hand here instead of by GenerateLayout.
                t.root.SplitHorizontalCount(2, 0.0, PanelEnums::CUT_MITRE, 0.0);
                CSailZone& zone = *t.root.GetSubZone(head ? 1 : 0);
                // The second pass runs with count 0 on the same zone but with a new generator, so
                // only what the zone and sail hold carries over. For count 2 the passes are 2 and
                // then 0; for count 0 both are 0.
                for (int again : {count, 0}) {
                    MitreCutGeneratorGaffTop g(zone, t.sail);
                    g.panel_width = 60000;
                    // The foot runs set the upper alignment too; the lower alignment and the seam
                    // widths stay at the generator's defaults in both.
                    g.upper_alignment = PanelEnums::MATERIAL_ALIGNMENT_2;
                    if (head)
                        g.GenerateLayoutTopZoneOnly(&zone.GetZoneData(), again);
                    else
                        g.GenerateLayoutBotZoneOnly(&zone.GetZoneData(), again);
                    out << "gaff topsail " << leech << (head ? " head" : " foot") << " count " << again << '\n';
                    // Written after each pass, so the seams of the counted pass are recorded
                    // before the second pass can change the list.
                    paneldigest::Seams(out, zone.GetZoneData());
                }
                Zone(out, head ? "head" : "foot", t.pattern, t.sail, zone);
                paneldigest::Messages(out, boxes);
            }
        }
    }
    return out.str();
}

std::string MitreLayouts()
{
    std::ostringstream out;
    const struct {
        SailKind kind;
        CBasicSail::SailType_t type;
        int width;
    } cases[] = {
        {SailKind::Main, CBasicSail::Main, 100000},
        {SailKind::Main, CBasicSail::Main, 60000},
        {SailKind::GaffMain, CBasicSail::GaffLow, 200000},
        {SailKind::GaffMain, CBasicSail::GaffLow, 100000},
        {SailKind::Main, CBasicSail::Main, 5000000},
    };
    for (const auto& c : cases) {
        platform::CapturingMessageSink boxes;
        zonebands::PatternedSail s(c.kind, {}, c.type);
        MitreCutLayoutGenerator g(s.root, *s.sail);
        g.panel_width = c.width;
        g.upper_seam_width = 1500;
        g.lower_seam_width = 2500;
        g.upper_alignment = PanelEnums::MATERIAL_ALIGNMENT_2;
        g.lower_alignment = PanelEnums::MATERIAL_ALIGNMENT_1;
        g.lower_seam_location = PanelEnums::SEAM_LOCATION_2;
        g.GenerateLayout();
        // Kind and type are written as numbers, so renumbering either enum changes the record even
        // when the layout stays the same.
        out << "mitre layout " << static_cast<int>(c.kind) << " type " << c.type << " width " << c.width << '\n';
        Split(out, s.pattern, *s.sail, s.root);
        paneldigest::Messages(out, boxes);
    }
    return out.str();
}

} // namespace

TEST(MitreCutRecordedLayoutsTest, TheGaffTopsailsLayoutsAreTheRecordedOnes)
{
    paneldigest::ExpectRecorded(GaffTopsailLayouts(), "cutting/MitreLayoutsGaffTopsail.txt");
}

TEST(MitreCutRecordedLayoutsTest, TheMitreLayoutsAreTheRecordedOnes)
{
    paneldigest::ExpectRecorded(MitreLayouts(), "cutting/MitreLayouts.txt");
}
