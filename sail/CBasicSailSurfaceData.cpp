// The sail's design taken from another sail, and the spinnakers' quick-design plots in
// the design view.
#include "sail/CBasicSail.h"

#include "geometry/curves/BezierChainD.h"
#include "sail/CSailSection.h"

#include <memory>
#include <utility>

namespace {

// A source with fewer than two sections gives no curve to read: its copied sections
// keep their own values.
std::unique_ptr<BezierChainD> SourceCurve(CBasicSail& source, int type)
{
    // The caller owns the chain that BuildParamCurve returns, so it is held here and freed even
    // when it has no curves. A null result tells CopySurfaceData to skip that parameter.
    std::unique_ptr<BezierChainD> curve(source.BuildParamCurve(type));
    return curve->GetNumCurves() > 0 ? std::move(curve) : nullptr;
}

} // namespace

// The receiving sail keeps its own type and luff, and its type, not the source's, decides which
// curves and flags are taken over.
void CBasicSail::CopySurfaceData(CBasicSail* source)
{
    // Copying a sail onto itself would delete the very sections that are about to be read.
    if (source == nullptr || source == this)
        return;
    const SailType_t type = m_sailType;
    const bool spinnakerOrAsym = type == Spinnaker || type == Asym;
    std::unique_ptr<BezierChainD> roach = SourceCurve(*source, CSailSection::Roach);
    std::unique_ptr<BezierChainD> luffRoach = type == Asym ? SourceCurve(*source, CSailSection::LuffRoach) : nullptr;
    std::unique_ptr<BezierChainD> luffTwistDepth =
        spinnakerOrAsym ? SourceCurve(*source, CSailSection::LuffTwistDepth) : nullptr;

    DeleteSections();
    for (CSailSection* from : source->m_sections) {
        // Each sail gets section objects of its own, tied to it by SetSail, so deleting one sail's
        // sections leaves the other's intact.
        auto* section = new CSailSection(*from);
        section->SetSail(this);
        section->SetDirty(true);
        m_sections.push_back(section);
    }

    m_footParallel = source->m_footParallel;
    if (spinnakerOrAsym) {
        // These flags steer the next build: whether sections are turned by the edge tangents, and
        // whether girths are applied again. m_enforceGirth must be set before the loop below,
        // which hands it to SetParam.
        m_spinLeechPerp = source->m_spinLeechPerp;
        m_enforceGirth = source->m_enforceGirth;
    }
    if (type == GaffLow)
        m_gaffSpreadSection = source->m_gaffSpreadSection;
    m_useForeAftMaxHandleLength = source->m_useForeAftMaxHandleLength;

    for (CSailSection* section : m_sections) {
        // The curves are read at heights on the source's luff, not this sail's: with a source luff
        // of 12000, a section at 0.25 reads them at 3000, whatever m_luff is here.
        const double h = source->m_luff * section->GetPosition();
        if (roach)
            section->SetParam(CSailSection::Roach, roach->InterpY(h), m_enforceGirth);
        if (luffRoach)
            section->SetParam(CSailSection::LuffRoach, luffRoach->InterpY(h), m_enforceGirth);
        if (luffTwistDepth)
            section->SetParam(CSailSection::LuffTwistDepth, luffTwistDepth->InterpY(h), m_enforceGirth);
    }

    if (type == Spinnaker) {
        // The quick data is given this sail and its lengths before the source's data is copied in.
        m_spinQuickData.SetSailData(this);
        m_spinQuickData.SetLuffLength(m_luff);
        m_spinQuickData.SetFootLength(GetFootLength());
        m_spinQuickData.Copy(source->m_spinQuickData);
    }
    // Nothing is built here: the next query that finds the flag set, such as GetSpreaderPoints,
    // runs the rebuild.
    m_geomDirty = true;
}

// Sails other than asymmetrics and spinnakers draw nothing and leave the handle list as it was.
void CBasicSail::DrawQuickGirth(CDC* dc, int width, int height, std::list<selectPoint*>* handles)
{
    if (m_sailType == Asym)
        m_asymQuickData.DrawGirth(dc, width, height, handles);
    else if (m_sailType == Spinnaker)
        m_spinQuickData.DrawGirth(dc, width, height, handles);
}

void CBasicSail::DrawVertCamber(CDC* dc, int width, int height, std::list<selectPoint*>* handles)
{
    if (m_sailType == Asym)
        m_asymQuickData.DrawVertCamber(dc, width, height, handles);
    else if (m_sailType == Spinnaker)
        m_spinQuickData.DrawVertCamber(dc, width, height, handles);
}

void CBasicSail::DrawQuickCamber(CDC* dc, int width, int height, std::list<selectPoint*>* handles)
{
    m_spinQuickData.DrawCamber(dc, width, height, handles);
}

// Only a spinnaker is rebuilt from its quick data; for other types the call does nothing.
void CBasicSail::QuickEditReBuild()
{
    if (m_sailType == Spinnaker)
        m_spinQuickData.RebuildSail();
}
