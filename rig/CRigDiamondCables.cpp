// The wires of a diamond or jumper strut: from the mast to the strut tips and back.
#include "rig/CRigDiamond.h"

#include "geometry/ModelRounding.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"

// Both mast ends come from GetCableEndPoint and both strut tips from GetOuterEnds, then each wire
// joins one of each. A diamond gets a starboard set and a mirrored port set, while a jumper uses
// the starboard tip alone and may swap its lower mast wire for deck wires. Wires with the same
// role share a name and part index, so only their position tells the sides apart.
RigCables CRigDiamond::rigCables(int n)
{
    RigCables out;
    const char* lowerFormat = m_isJumper ? "Jumper Lower-%d" : "Diamond Lower-%d";
    const char* upperFormat = m_isJumper ? "Jumper Upper-%d" : "Diamond Upper-%d";
    auto named = [n](const char* format, const char* suffix = "") {
        CString name;
        name.Format(format, n);
        return name + suffix;
    };
    // The port twin of a point on the mast's starboard side.
    auto portTwin = [](const Point3i& p, const Point2d& section) {
        // Taking off the whole athwartships section crosses from one face to the other: with
        // section.y 10000, a point at y 5000 becomes y -5000.
        return Point3i(p.x, modelunits::truncate(p.y - section.y), p.z);
    };
    auto add = [&](RigCable c, const CString& name, int part) {
        c.setName(name);
        c.setPartIndex(part);
        out.addCable(c);
    };
    Point2d bottomSection;
    Point2d topSection;
    const Point3i bottom = GetCableEndPoint(m_bottomHeight.x, m_bottomHeight.y, bottomSection);
    const Point3i top = GetCableEndPoint(m_topHeight.x, m_topHeight.y, topSection);
    Point3i tipS;
    Point3i tipP;
    GetOuterEnds(tipS, tipP);
    // A jumper held to the deck has its lower wires added further down, so the mast one must be
    // left out here.
    const bool deckLower = m_isJumper && m_hasDeckAttach;
    if (!deckLower)
        add(RigCable(bottom, tipS, RigCable::DiamondLower, RigCable::Starboard, -1, RigCable::Mast, RigCable::Spreader),
            named(lowerFormat), n);
    add(RigCable(tipS, top, RigCable::DiamondUpper, RigCable::Starboard, -1, RigCable::Spreader, RigCable::Mast),
        named(upperFormat), n);
    if (!m_isJumper) {
        add(RigCable(portTwin(bottom, bottomSection), tipP, RigCable::DiamondLower, RigCable::Port, -1, RigCable::Mast,
                     RigCable::Spreader),
            named(lowerFormat), n);
        add(RigCable(tipP, portTwin(top, topSection), RigCable::DiamondUpper, RigCable::Port, -1, RigCable::Spreader,
                     RigCable::Mast),
            named(upperFormat), n);
    } else if (m_hasDeckAttach) {
        Point3i deck;
        int long0 = 0;
        // The rig is asked before the mast. With neither owner, long0 stays 0 and only the deck
        // settings shape the point.
        if (m_rig) {
            deck = m_rig->GetMastPositionAt(0, 0, false, m_rig->GetActiveMast());
            long0 = m_rig->GetMastSectionLongAt(0, 0);
        } else if (m_mast) {
            deck = m_mast->GetMastPositionAt(0, false, m_mast->GetActiveMast());
            long0 = m_mast->GetMastSectionLongAt(0);
        }
        // Forward is towards smaller x. From a mast at 500000, a distance of 100000 gives 400000,
        // and under the centre reference a section of 20000 brings it to 380000.
        deck.x -= m_deckFwdDist;
        if (CRigData::GetUseMastCentreReference())
            deck.x -= long0;
        deck.z = m_deckHeight;
        // Without an offset one wire runs down with no side given. Otherwise two leave the same
        // tip, ending at y minus and y plus the offset.
        if (m_deckOffset == 0) {
            add(RigCable(tipS, deck, RigCable::DiamondLower, RigCable::PositionUnspecified, -1, RigCable::Spreader,
                         RigCable::Hull),
                named(lowerFormat), n);
        } else {
            add(RigCable(tipS, Point3i(deck.x, deck.y - m_deckOffset, deck.z), RigCable::DiamondLower, RigCable::Port,
                         -1, RigCable::Spreader, RigCable::Hull),
                named(lowerFormat), n);
            add(RigCable(tipS, Point3i(deck.x, deck.y + m_deckOffset, deck.z), RigCable::DiamondLower,
                         RigCable::Starboard, -1, RigCable::Spreader, RigCable::Hull),
                named(lowerFormat), n);
        }
    }
    // This height counts from the strut, not as an absolute height like m_topHeight: strut 800000
    // plus 50000 attaches at 850000. Zero or less means no second wire.
    if (m_topAttachHeightInferior.x > 0) {
        Point2d section;
        const Point3i top2 =
            GetCableEndPoint(m_height + m_topAttachHeightInferior.x, m_topAttachHeightInferior.y, section);
        add(RigCable(tipS, top2, RigCable::DiamondUpper, RigCable::Starboard, -1, RigCable::Spreader, RigCable::Mast),
            named(upperFormat, "/2"), n + 100);
        if (!m_isJumper)
            add(RigCable(tipP, portTwin(top2, section), RigCable::DiamondUpper, RigCable::Port, -1, RigCable::Spreader,
                         RigCable::Mast),
                named(upperFormat, "/2"), n + 100);
    }
    // Measured downwards from the strut, so 800000 with 50000 attaches at 750000.
    if (m_bottomAttachHeightInferior.x > 0) {
        Point2d section;
        const Point3i bottom2 =
            GetCableEndPoint(m_height - m_bottomAttachHeightInferior.x, m_bottomAttachHeightInferior.y, section);
        add(RigCable(bottom2, tipS, RigCable::DiamondLower, RigCable::Starboard, -1, RigCable::Mast, RigCable::Spreader),
            named(lowerFormat, "/2"), n + 200);
        if (!m_isJumper)
            add(RigCable(portTwin(bottom2, section), tipP, RigCable::DiamondLower, RigCable::Port, -1, RigCable::Mast,
                         RigCable::Spreader),
                named(lowerFormat, "/2"), n + 200);
    }
    return out;
}
