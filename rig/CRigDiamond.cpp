// Diamonds and jumpers: construction, archive form and the mast-centre reference.
#include "rig/CRigDiamond.h"

#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "rig/detail/RigArchive.h"

// Holds the data of diamonds and jumpers, which share one class and are told apart by m_isJumper.
// Serialize writes the newest record layout and reads the older ones by schema number. The height
// pairs keep the height in x and the horizontal offset in y, and the error check and the archive
// code both depend on that. Cable ends are worked out from the mast in its current bend state,
// with the extra mast taking precedence over the rig as owner.
IMPLEMENT_SERIAL(CRigDiamond, CRigSpreader, VERSIONABLE_SCHEMA | 6)

CRigDiamond::CRigDiamond(int topHeight, int bottomHeight, int height, int length, int offset)
    : CRigSpreader(height, length, offset), m_topHeight(topHeight, 0), m_bottomHeight(bottomHeight, 0)
{
}

void CRigDiamond::Serialize(CArchive& ar)
{
    ar.SerializeClass(RUNTIME_CLASS(CRigDiamond));
    if (ar.IsStoring()) {
        CRigSpreader::Serialize(ar);
        rigarchive::Write(ar, m_topHeight);
        rigarchive::Write(ar, m_bottomHeight);
        rigarchive::Write(ar, m_bottomAttachHeightInferior);
        rigarchive::Write(ar, m_topAttachHeightInferior);
        // Fields are read back in exactly this order, so a new one goes at the end, with a higher
        // schema number and a matching test in the reading part.
        ar << m_isJumper << m_hasDeckAttach << m_deckFwdDist << m_deckOffset << m_deckHeight << m_jumperTriStay;
        return;
    }
    // The diamond's schema is taken before the spreader's record is read.
    const UINT schema = ar.GetObjectSchema();
    CRigSpreader::Serialize(ar);
    // Records before schema 4 hold plain heights, so the pairs are cleared first and their
    // horizontal offsets stay 0. The inferior heights are present only from schema 2.
    if (schema < 4) {
        m_topHeight = Point2i();
        m_bottomHeight = Point2i();
        m_bottomAttachHeightInferior = Point2i();
        m_topAttachHeightInferior = Point2i();
        ar >> m_topHeight.x >> m_bottomHeight.x;
        if (schema >= 2)
            ar >> m_bottomAttachHeightInferior.x >> m_topAttachHeightInferior.x;
    } else {
        rigarchive::Read(ar, m_topHeight);
        rigarchive::Read(ar, m_bottomHeight);
        rigarchive::Read(ar, m_bottomAttachHeightInferior);
        rigarchive::Read(ar, m_topAttachHeightInferior);
    }
    // Fields that an older record lacks are not touched and keep the values the object already
    // had.
    if (schema > 2)
        ar >> m_isJumper >> m_hasDeckAttach >> m_deckFwdDist >> m_deckOffset;
    if (schema > 4)
        ar >> m_deckHeight;
    if (schema > 5)
        ar >> m_jumperTriStay;
}

void CRigDiamond::UpdateOffsetsToMastCentreReference()
{
    // Half the section's depth, cut to a whole number: 201 gives 100. The deck distance takes the
    // shift with the opposite sign. Nothing records that the shift was made, so it must run once
    // only.
    const int h = ownerSectionLong(m_height) / 2;
    rigarchive::ShiftStored(m_offset, h);
    rigarchive::ShiftStored(m_customShroudBase.x, h);
    rigarchive::ShiftStored(m_deckFwdDist, -static_cast<long long>(h));
}

// Adds one line to the text for each failed test, without clearing what is there, and returns
// whether any failed. The index counts from 0, the number in the message from 1.
bool CRigDiamond::DoRigDiamondCableErrorCheck(CString& text, int index) const
{
    const int n = index + 1;
    bool found = false;
    auto fail = [&](bool failed, const char* format) {
        if (!failed)
            return;
        CString line;
        line.Format(format, n);
        text += line;
        found = true;
    };
    // Halved as a floating value, so a depth of 201 allows an offset of 100 but not 101.
    auto half = [this](int height) { return ownerSectionLong(height) * 0.5; };
    fail(m_topHeight.y > half(m_topHeight.x), "Diamond-%d Top horizontal offset is off the mast tube. \n");
    // The inferior heights are distances from m_height, upwards for the top and downwards for the
    // bottom. With m_height at 8000, 300 means 8300 here and 7700 in the bottom test.
    fail(m_topAttachHeightInferior.y > half(m_height + m_topAttachHeightInferior.x),
         "Diamond-%d Top Inferior horizontal offset is off the mast tube. \n");
    fail(m_topAttachHeightInferior.x < 0, "Diamond-%d Top Inferior vertical offset is negative. \n");
    fail(m_bottomHeight.y > half(m_bottomHeight.x), "Diamond-%d Bot horizontal offset is off the mast tube. \n");
    fail(m_bottomAttachHeightInferior.y > half(m_height - m_bottomAttachHeightInferior.x),
         "Diamond-%d Bot Inferior horizontal offset is off the mast tube. \n");
    fail(m_bottomAttachHeightInferior.x < 0, "Diamond-%d Bot Inferior vertical offset is negative. \n");
    return found;
}

Point3i CRigDiamond::GetCableEndPoint(int height, int offset, Point2d& section)
{
    Point3i p;
    if (m_mast) {
        const ActiveMast s = m_mast->GetActiveMast();
        p = m_isJumper ? m_mast->GetMastPositionAtFwdFace(height, false, s)
                       : m_mast->GetMastPositionAtCentreline(height, false, s);
        // The section is looked up before the mast base is added to p.z, because the lookup takes
        // the height without the base.
        section = Point2d(m_mast->GetMastSectionLongAt(p.z), m_mast->GetMastSectionTranAt(p.z));
        p.z += m_mast->GetMastBase();
    } else if (m_rig) {
        const ActiveMast s = m_rig->GetActiveMast();
        p = m_isJumper ? m_rig->GetMastPositionAtFwdFace(0, height, false, s)
                       : m_rig->GetMastPositionAtCentreline(0, height, false, s);
        section = Point2d(m_rig->GetMastSectionLongAt(0, p.z), m_rig->GetMastSectionTranAt(0, p.z));
        p.z += m_rig->GetMastBase(0);
    } else {
        // With no owner the point stays at its default and the section is left as the caller
        // passed it.
        return p;
    }
    // A jumper's end stays on the mast's front face and ignores the offset. A diamond's end moves
    // half the section width to the side and by the offset in x: a width of 120 puts a centred
    // point at y = 60.
    if (!m_isJumper) {
        p.y = modelunits::truncate(section.y * 0.5 + p.y);
        p.x += offset;
    }
    return p;
}

// Only the first colour is used. The second colour and the number are accepted and ignored, and
// the drawing is left to the spreader.
void CRigDiamond::DrawGL(CRigData* rig, colourRef& colour, colourRef&, int) { CRigSpreader::DrawGL(rig, colour); }

void CRigDiamond::DrawGL(CMastData* mast, colourRef& colour, colourRef&, int) { CRigSpreader::DrawGL(mast, colour); }
