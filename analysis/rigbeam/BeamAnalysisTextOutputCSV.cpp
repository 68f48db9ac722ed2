// The rig analysis as comma-separated tables: per mast, the rigging, the sail loads on
// masts and stays, and the model's nodes and elements.
#include "analysis/rigbeam/BeamAnalysisTextOutput.h"

#include "analysis/rigbeam/BeamAnalysisResults.h"
#include "analysis/rigbeam/CBeamAnalysisNew.h"
#include "analysis/rigbeam/RigReportLines.h"
#include "analysis/struct/CStructMesh.h"
#include "analysis/struct/StructAnalysisFEM.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"

#include <utility>


namespace {

using rigreport::Put;

// Scales pascals for printing: 250000000 Pa is written as 250.
constexpr double kPascalToMegapascal = 0.000001;

// One line of the table, ended "\n".
void Row(std::ostream& out, const CString& text)
{
    Put(out, text);
    // Ends the line and flushes the stream, so each finished row is handed on at once.
    out << std::endl;
}

// Takes literals such as headings straight to the stream, without building a CString first.
void Row(std::ostream& out, const char* text)
{
    out << text << std::endl;
}

void Blank(std::ostream& out) { out << std::endl; }

// A sail's name with a load: its length and components.
void LoadRow(std::ostream& out, const CString& sail, const char* what, const Point3d& load)
{
    CString line;
    // Four significant digits, not four decimals: 1234.56 is written as 1235 and 12345.6 as
    // 1.235e+04. The load's length comes before its components.
    line.Format("%s, %s, %.4g, %.4g, %.4g, %.4g", static_cast<const char*>(sail), what, load.norm(), load.x, load.y,
                load.z);
    Row(out, line);
}

// A stress row: the stress in MPa and in percent of the material's admissible stress;
// "-" for a material that gives none, rather than a division by nothing. The mast
// panels' stresses have four decimals, the crane's and the struts' four digits.
void StressRow(std::ostream& out, const BeamAnalysisResults::PanelStressShare& panel)
{
    const bool mastPanel = panel.kind == BeamAnalysisResults::PanelStressShare::Kind::MastPanel;
    CString line;
    // A stress of 123.45678 MPa is written as 123.4568 for a mast panel and as 123.5 for the
    // others.
    line.Format(mastPanel ? "%s, %.4f" : "%s, %.4g", static_cast<const char*>(panel.name),
                panel.stress * kPascalToMegapascal);
    // The share is a fraction, so 0.25 is written as 25.0. It is asked for only after HasShare has
    // confirmed that there is one.
    if (panel.HasShare())
        line.AppendFormat(", %.1f", panel.Share() * 100.0);
    else
        line += ", -";
    Row(out, line);
}

double CableLengthMetres(const RigCable& cable)
{
    return GeomUtil::ToMeters(modelunits::truncate(cable.GetLength()));
}

// The first mainsail (type 0) or low gaff sail (type 5) set on mast m.
StructAnalysisFEM* MainsailOn(const std::vector<StructAnalysisFEM*>& sails, int m)
{
    // Null entries in the list are passed over, and the list's order decides when several sails
    // match. Callers must handle the null returned for a mast without such a sail.
    for (StructAnalysisFEM* s : sails)
        if (s && (s->GetSailType() == 0 || s->GetSailType() == 5) && s->GetRigMountIndex() == m)
            return s;
    return nullptr;
}

// What holds the mast fore and aft and sideways at the deck, as the hold's reaction on
// the mast: the collar's when the model holds the mast there; for a mast stepped on the
// keel and held in its partners, which the model stands for by holding the foot against
// turning, the foot's.
Point3d PartnersLoad(CBeamAnalysisNew& analysis, const CBeamAnalysisMastData& data)
{
    const int m = data.GetMastIndex();
    Nodes& nodes = analysis.getNodes();
    Node collar;
    // The collar counts as holding only if the constraint is switched on and the model has a
    // collar node; the flag alone is not enough.
    const bool collarHeld =
        data.GetUseCollarConstraint() && nodes.GetKeyNode(CBeamAnalysisBase::GetNodeNameMastCollar(m), collar);
    const Point3i turning = data.GetMastStepConstraints();
    Node step;
    // Holding the foot against turning about y or z is enough, but about x alone it is not. The
    // step node must also exist, or the collar load below is used.
    if (!collarHeld && (turning.y != 0 || turning.z != 0) &&
        nodes.GetKeyNode(CBeamAnalysisBase::GetNodeNameMastStep(m), step))
        return step.getFinalLoad();
    return analysis.GetLoadCollar(m);
}

void AxisNotes(std::ostream& out)
{
    Row(out, "X: Positive to aft. (Origin at the back face of the mast).");
    Row(out, "Y: Positive to Starboard. (Origin at boat centre).");
    Row(out, "Z: Positive to Above. (Origin at the waterline.)");
}

} // namespace

void BeamAnalysisTextOutput::TextOutputCSV(std::ostream& out)
{
    // Each mast's data is passed by value, so the mast section works on its own copy.
    for (int i = 0; i < analysis->GetNumMasts(); ++i)
        TextOutputMastDataCSV(out, analysis->GetMastData(i));
    Blank(out);
    Row(out, "Standing Rigging");
    Blank(out);
    Row(out, "Cable, Tuning , Tension (N), % breaking loads, Equivalent Tuning");
    // The selection is kept in a local because the loop takes its cables from it by index; it has
    // to live until the last row is written.
    RigCables standing = analysis->getRigCables().GetRigCablesStandingRigging();
    for (int i = 0; i < standing.numberRigCables(); ++i)
        TextOutputCableCSV(out, standing.getRigCable(i));
    // Without sail forces the whole running rigging section is left out, its headings and sail
    // load tables included, and the node list follows the standing rigging.
    if (analysis->GetIncludeSailForces())
        TextOutputRunningRiggingCSV(out);
    TextOutputNodeCoordinates(out);
}

bool BeamAnalysisTextOutput::TextOutputCSV(const char* path)
{
    // The file form hands the stream form to the file writer, so both produce the same rows, and
    // the writer's success or failure is returned unchanged.
    return rigreport::WriteReportFile(path, [&](std::ostream& out) { TextOutputCSV(out); });
}

void BeamAnalysisTextOutput::TextOutputMastDataCSV(std::ostream& out, CBeamAnalysisMastData data)
{
    const int m = data.GetMastIndex();
    BeamAnalysisResults results(analysis);
    Row(out, CBeamAnalysisBase::GetMastName(m));
    CString line;
    line.Format("Max Displacement (m), %.2f", data.GetMaxDisp());
    Row(out, line);
    // Both are output arguments that the calls below overwrite, so each percent must be written
    // before the next call. The calls stand in statements of their own because the order in which
    // function arguments are evaluated is not fixed, and percent could otherwise be read too
    // early.
    double percent = 0.0;
    double position = 0.0;
    // The bends in metres, as the rows have always given them, but to a tenth of a
    // millimetre: a mast bends millimetres, which two decimals of a metre round away.
    // Bends and sags are signed off the spar's or stay's chord, not along the axes this
    // file states (x aft, y to starboard): each row or column says which way is positive,
    // after the figures, so that readers of the figures' cells find them where they were.
    const double bendLong = results.GetMaxMastBendLong(percent, position, m);
    line.Format("Max Longitudinal Mast Bend, %.4f, %.0f, %s", bendLong, percent, rigreport::kForeAndAftPositive);
    Row(out, line);
    const double bendLat = results.GetMaxMastBendLat(percent, position, m);
    line.Format("Max Lateral Mast Bend, %.4f, %.0f, %s", bendLat, percent, rigreport::kSidewaysPositive);
    Row(out, line);
    // Only the size of the step load is given, without its direction.
    line.Format("Mast Step Load (N), %.4g", analysis->GetLoadBase(m).norm());
    Row(out, line);
    // The vertical component is dropped, as the row is for the fore-and-aft and sideways loads.
    const Point3d collar = PartnersLoad(*analysis, data);
    line.Format("Mast Collar Load (Long and Lat)(N), %.4g, %.4g", collar.x, collar.y);
    Row(out, line);

    // The table below covers the headsails of all masts at once, so it is written with the first
    // mast only; otherwise it would be repeated for each mast.
    if (m == 0) {
        Blank(out);
        // The fore-and-aft columns stand where readers of the file have always found the
        // sag; the sideways sag, the one a headsail's luff is cut to, follows them.
        Row(out, "Stay Name, Max Fore-and-aft Sag(cm; positive forward), Max Fore-and-aft Sag(%; positive forward), "
                 "Max Fore-and-aft Pos(%), Max Sideways Sag(cm; positive to port), "
                 "Max Sideways Sag(%; positive to port), Max Sideways Pos(%)");
        const std::vector<StructAnalysisFEM*> sails = analysis->GetStructs();
        // Looped by index because GetStayName below takes the sail's place in this list.
        for (size_t i = 0; i < sails.size(); ++i) {
            StructAnalysisFEM* sail = sails[i];
            if (!sail || sail->GetSailType() != 1)
                continue;
            RigCable stay;
            // Fills the stay for this mast and fisherman flag. A sail without one gets no row,
            // since there is no length to relate its sag to.
            if (!analysis->GetForestayCable(sail->GetRigMountIndex(), sail->GetFisherman(), stay))
                continue;
            const double length = CableLengthMetres(stay);
            const double sag =
                results.GetMaxForestaySagLong(percent, position, sail->GetRigMountIndex(), sail->GetFisherman());
            // The sag comes in metres and is written in centimetres and in percent of the stay's
            // length: 0.15 m on a 15 m stay gives 15.00 and 1.00. The last cell is the position of
            // the largest sag.
            line.Format("%s, %.2f, %.2f, %.0f", static_cast<const char*>(analysis->GetStayName(static_cast<int>(i))),
                        sag * 100.0, sag * 100.0 / length, percent);
            double sidewaysPercent = 0.0;
            double sidewaysPosition = 0.0;
            const double sideways = results.GetMaxForestaySagLat(sidewaysPercent, sidewaysPosition,
                                                                 sail->GetRigMountIndex(), sail->GetFisherman());
            // Extends the same row, so the sideways figures need their own position: the largest
            // sideways sag need not lie where the fore-and-aft one does.
            line.AppendFormat(", %.2f, %.2f, %.0f", sideways * 100.0, sideways * 100.0 / length, sidewaysPercent);
            Row(out, line);
        }
    }

    Blank(out);
    Row(out, "Mast Element, Stress (MPa), % Max admissible Stress");
    for (const BeamAnalysisResults::PanelStressShare& panel : results.GetPanelStressShares(data))
        StressRow(out, panel);
    Blank(out);
    TextOutputDeformationCSV(out, m);
}

// Writes two tables from two chains registered under the same mast name: displacements from its
// nodes and internal forces from its elements. A boom with results adds a third table. Ids that
// name nothing in the model are skipped.
void BeamAnalysisTextOutput::TextOutputDeformationCSV(std::ostream& out, int mast)
{
    Nodes& nodes = analysis->getNodes();
    Elements& elements = analysis->getElements();
    Blank(out);
    Row(out, "Height(m), Displacement X(m), Displacement Y(m), Displacement Z(m), Rotation X (rad), Rotation Y (rad), "
             "Rotation Z (rad)");
    const CString mastName = CBeamAnalysisBase::GetMastNodeName(mast);
    for (int id : nodes.GetKeyNodePolyline(mastName)) {
        Node n;
        if (!nodes.getNode(id, n))
            continue;
        const Point3d at = n.getPosition();
        // Displacement is the solved position less the built one, while the height in the first
        // column is the built height.
        const Point3d d = n.getFinalPos() - at;
        const Point3d r = n.getTheta();
        CString line;
        line.Format("%.3f, %.3f, %.3f, %.3f, %.3f, %.3f, %.3f", at.z, d.x, d.y, d.z, r.x, r.y, r.z);
        Row(out, line);
    }
    Blank(out);
    Row(out, "Height(m), Long Shear (N), Lat Shear (N), Thrust (N), Lat Bending (Nm), Long Bending (Nm), Torque (Nm)");
    // Shared by the mast and the boom, which differ only in the key. The running distance is local
    // to the lambda, so it starts again at 0 for each spar.
    auto forceRows = [&](const CString& key) {
        double s = 0.0;
        for (int id : elements.GetKeyElemPolyline(key)) {
            BeamElem e;
            if (!elements.getElement(id, e))
                continue;
            const double length = analysis->GetElementLength(e);
            // The rows get the distance from the start of the chain to this element, so the
            // advance must come after them. Elements of 2 m and 3 m start at 0 and 2. An id that
            // is skipped does not advance the distance.
            rigreport::ForceRows(out, s, rigreport::EndResultsOf(e, length), true);
            s += length;
        }
    };
    forceRows(mastName);
    Blank(out);
    Blank(out);
    if (analysis->GetHasBoomResults(mast)) {
        Row(out, "Boom Offset(m), Long Shear (N), Lat Shear (N), Thrust (N), Lat Bending (Nm), Long Bending (Nm), "
                 "Torque (Nm)");
        forceRows(CBeamAnalysisBase::GetBoomSparNodeName(mast));
        Blank(out);
    }
    Blank(out);
}

namespace {

// The nodes at the wire's two ends, end point 0's first: its element's, or its chain's
// first and last; false when the model holds neither.
bool CableEndNodes(CBeamAnalysisNew& analysis, const RigCable& cable, Node& end0, Node& end1)
{
    Nodes& nodes = analysis.getNodes();
    BeamElem e;
    // A wire modelled as one element takes its ends in the element's own node order, with no check
    // against the cable's end points.
    if (analysis.getElements().getElement(cable.getExternalIndex(), e))
        return nodes.getNode(e.node0Id, end0) && nodes.getNode(e.node1Id, end1);
    const std::vector<int> chain = analysis.getRigCableNodeElemData().GetCableNodePolyline(cable.GetBeamDataID());
    // One node gives no direction, so a chain needs at least two. On failure one of the nodes may
    // already have been filled, so callers may use them only when the result is true.
    if (chain.size() < 2 || !nodes.getNode(chain.front(), end0) || !nodes.getNode(chain.back(), end1))
        return false;
    // A chain may run from either end, so its nearer end is matched to end point 0. The end point
    // is converted first because node positions are in metres. If the front lies 10 m from it and
    // the back 0 m, the two are swapped.
    const Point3d at0 = GeomUtil::ToMeters(cable.getEndPoint0());
    if ((end1.getPosition() - at0).norm() < (end0.getPosition() - at0).norm())
        std::swap(end0, end1);
    return true;
}

// The wire's load on its end point 0: as long as its tension, along the line from that
// end to the other as the solve left them (a boom that swung turns its sheet), or as
// built for a wire the model holds no nodes of; +0 rather than -0 in a component the
// wire does not pull along.
Point3d CableLoad(CBeamAnalysisNew& analysis, const RigCable& cable, double tension)
{
    Node end0;
    Node end1;
    // The cable's own end points can be used here without converting them to metres, because only
    // the direction of the line survives the division by its length.
    const Point3d along = CableEndNodes(analysis, cable, end0, end1)
                              ? end1.getFinalPos() - end0.getFinalPos()
                              : Point3d(cable.getEndPoint1()) - Point3d(cable.getEndPoint0());
    const double length = along.norm();
    // Scales the line to the tension: (3, 0, 4) has length 5, so a tension of 100 gives (60, 0,
    // 80). Ends that coincide give a zero load instead of a division by zero. The added zero point
    // is not idle: without it a component of -0 would be written as "-0.0000".
    return (length > 0.0 ? along * (tension / length) : Point3d()) + Point3d();
}

} // namespace

void BeamAnalysisTextOutput::TextOutputCableCSV(std::ostream& out, RigCable& cable)
{
    const CableProperties props = cable.getCableProperties();
    const double tension = analysis->GetCableTensionVal(cable);
    const double breaking = props.GetBreakingLoad();
    const CString name = cable.getName();
    // With a final tension set, the tuning length is worked back from that tension and the wire's
    // length; otherwise the stored one is used.
    const double tuning =
        props.GetUseFinalTension() ? props.GetTuningLengthFromFinal(CableLengthMetres(cable)) : props.GetTuningLengthMM();
    const double tuningLoad = props.GetTuningLoad().value;
    // A negative tension marks a slack wire; exactly zero still counts as taut.
    const bool taut = tension >= 0.0;
    // A wire of no material has no breaking load to give a share of: "-".
    CString percent("-");
    // A tension of 5000 N against a breaking load of 20000 N is written as 25.00.
    if (breaking > 0.0)
        percent.Format("%.2f", tension / breaking * 100.0);
    CString line;
    // The tuning cell holds a load or a length, depending on how the wire is tuned. The last cell
    // gives the equivalent length only for a taut wire tuned by load with a final tension, and is
    // a dash in the other cases.
    if (props.TuningUseLoad()) {
        if (!taut)
            line.Format("%12s, %.4g, Slack, 0, - ", static_cast<const char*>(name), tuningLoad);
        else if (props.GetUseFinalTension())
            line.Format("%12s, %.4g, %.4g, %s, %.4g", static_cast<const char*>(name), tuningLoad, tension,
                        static_cast<const char*>(percent), tuning);
        else
            line.Format("%12s, %.4g, %.4g, %s, - ", static_cast<const char*>(name), tuningLoad, tension,
                        static_cast<const char*>(percent));
    } else if (taut) {
        line.Format("%12s, %.4g, %.4g, %s, -", static_cast<const char*>(name), tuning, tension,
                    static_cast<const char*>(percent));
    } else {
        line.Format("%12s, %.4g, Slack, 0, - ", static_cast<const char*>(name), tuning);
    }
    // A taut wire's row goes on with the three components of its load on end point 0. A slack row
    // stops before them, as its negative tension is no force to resolve.
    if (taut) {
        const Point3d load = CableLoad(*analysis, cable, tension);
        line.AppendFormat(", %.4f, %.4f, %.4f", load.x, load.y, load.z);
    }
    Row(out, line);
}

void BeamAnalysisTextOutput::RunningRiggingCableLine(std::ostream& out, const CString& sail, const char* what,
                                                     RigCable::CableType type, int mastPosition,
                                                     const Point3d& fallback)
{
    CString line;
    RigCable cable;
    // The lookup fills the cable, so it must come before the two switches are read. Both have to
    // be on, or the stored load is written instead.
    if (analysis->getRigCables().GetRigCable(cable, type, 0, RigCable::PositionUnspecified, mastPosition) &&
        cable.GetUserEnabled() && cable.isEnabled()) {
        const double t = analysis->GetCableTensionVal(cable);
        // A cable that is switched on but slack is reported as such; it does not fall back to the
        // stored load.
        if (t >= 0.0) {
            const Point3d load = CableLoad(*analysis, cable, t);
            line.Format("%s, %s, %.4g, %.4f, %.4f, %.4f", static_cast<const char*>(sail), what, t, load.x, load.y,
                        load.z);
        } else {
            line.Format("%s, %s, Slack", static_cast<const char*>(sail), what);
        }
    } else {
        // The stored load is given by its size alone, so this row has no component cells.
        line.Format("%s, %s, %.4g", static_cast<const char*>(sail), what, fallback.norm());
    }
    Row(out, line);
}

// Goes through mainsails by mast, then headsails, the boom loads when no full boom is modelled,
// and the spinnaker, and ends with the load tables for masts and stays. The sail list is fetched
// once and searched again for each part.
void BeamAnalysisTextOutput::TextOutputRunningRiggingCSV(std::ostream& out)
{
    const std::vector<StructAnalysisFEM*> sails = analysis->GetStructs();
    Blank(out);
    Row(out, "Running Rigging");
    Blank(out);
    Row(out, "Sail, Cable, Load (N), Load(X)(N), Load(Y)(N), Load(Z)(N)");
    for (int k = 0; k < analysis->GetNumMasts(); ++k) {
        CBeamAnalysisMastData& data = analysis->GetMastData(k);
        StructAnalysisFEM* main = MainsailOn(sails, data.GetMastIndex());
        // A mast without a mainsail gets no rows, not even for a vang or sheet cable it may have.
        if (!main)
            continue;
        const CString name = main->GetSailName();
        const CBeamAnalysisNew::SailCornerLoads corners = analysis->GetSailCornerLoads(main);
        LoadRow(out, name, "Halyard", main->GetRigAnalysisHalyardLoad());
        LoadRow(out, name, "Clew", corners.clew);
        LoadRow(out, name, "Tack", corners.tack);
        // The vang has a row only when the analysis includes it, whereas the sheet has one for
        // each mainsail.
        if (analysis->GetIncludeVang())
            RunningRiggingCableLine(out, name, "Vang", RigCable::Vang, k, data.GetVengLoad());
        RunningRiggingCableLine(out, name, "Sheet", RigCable::Sheet, k, data.GetSheetLoad());
    }
    for (StructAnalysisFEM* s : sails) {
        if (!s || s->GetSailType() != 1)
            continue;
        const CBeamAnalysisNew::SailCornerLoads corners = analysis->GetSailCornerLoads(s);
        LoadRow(out, s->GetSailName(), "Halyard", s->GetRigAnalysisHalyardLoad());
        // For a headsail the load at the clew is what its sheet carries, so it is written under
        // that name; a mainsail's clew and sheet have separate rows.
        LoadRow(out, s->GetSailName(), "Sheet", corners.clew);
        LoadRow(out, s->GetSailName(), "Tack", corners.tack);
    }
    // Without a full boom in the model, the loads stored in the mast data are listed with their
    // components, which the fallback rows above leave out.
    if (!analysis->GetIncludeFullBoom()) {
        for (int k = 0; k < analysis->GetNumMasts(); ++k) {
            CBeamAnalysisMastData& data = analysis->GetMastData(k);
            StructAnalysisFEM* main = MainsailOn(sails, data.GetMastIndex());
            if (!main)
                continue;
            Row(out, main->GetSailName() + " loads ");
            Blank(out);
            const std::pair<const char*, Point3d> loads[] = {
                {"Sheet", data.GetSheetLoad()}, {"Vang", data.GetVengLoad()}, {"Outhaul", data.GetOuthaulLoad()}};
            for (const auto& [what, load] : loads) {
                CString line;
                line.Format("%s, %.4g, %.4g, %.4g, %.4g", what, load.norm(), load.x, load.y, load.z);
                Row(out, line);
            }
        }
    }
    StructAnalysisFEM* spinnaker = nullptr;
    // Keeps the first sail of type 2 or 3; the test for null stops later ones from replacing it.
    for (StructAnalysisFEM* s : sails)
        if (!spinnaker && s && (s->GetSailType() == 2 || s->GetSailType() == 3))
            spinnaker = s;
    if (spinnaker) {
        LoadRow(out, spinnaker->GetSailName(), "Halyard", spinnaker->GetHeadTension());
        LoadRow(out, spinnaker->GetSailName(), "Sheet", spinnaker->GetClewTension());
        LoadRow(out, spinnaker->GetSailName(), "Downhaul", spinnaker->GetTackTension());
    } else if (analysis->GetSpinHalyadLoad().norm() > 0.0 || analysis->GetSpinPoleLoad().norm() > 0.0) {
        CString line;
        line.Format("Spinnaker, Halyard, %.4g", analysis->GetSpinHalyadLoad().norm());
        Row(out, line);
        line.Format("Spinnaker, Sheet, %.4g", analysis->GetSpinSheetLoad());
        Row(out, line);
        line.Format("Spinnaker, Guy, %.4g", analysis->GetSpinGuyLoad());
        Row(out, line);
        line.Format("Spinnaker, Pole, %.4g", analysis->GetSpinPoleLoad().norm());
        Row(out, line);
    }
    Blank(out);
    // Tables for type 0 sails are written before those for type 1, whatever their order in the
    // list.
    for (StructAnalysisFEM* s : sails)
        if (s && s->GetSailType() == 0)
            TextOutputMastSailLoadsCSV(out, s);
    for (StructAnalysisFEM* s : sails)
        if (s && s->GetSailType() == 1)
            TextOutputForestayLoadsCSV(out, s);
}

void BeamAnalysisTextOutput::TextOutputMastSailLoadsCSV(std::ostream& out, StructAnalysisFEM* sail)
{
    Blank(out);
    Row(out, "Mast Sail Loads");
    Blank(out);
    AxisNotes(out);
    Blank(out);
    Row(out, "Height(m), Load X(N), Load Y(N), Load Z(N)");
    CStructMesh* mesh = sail ? sail->GetStartingMesh() : nullptr;
    // Without a sail or a mesh the table keeps its headings and has no rows.
    if (mesh) {
        const int mount = sail->GetRigMountIndex();
        int count = 0;
        const int* luff = mesh->GetLuffCurveNodeIndices(count);
        // Walks the luff's node list from its last entry to its first, so the rows come in the
        // reverse of the mesh's order.
        for (int k = count - 1; k >= 0; --k) {
            const int i = luff[k];
            // The index is checked before it is used on the node array, and an entry outside the
            // mesh is left out.
            if (i < 0 || i >= mesh->GetNumNodes())
                continue;
            const double z = mesh->GetNodes3d()[i].z;
            // The load is looked up by height on the sail's mast, so the node supplies just its z.
            const Point3d load = analysis->GetMastSailLoadAtZ(mount, z);
            CString line;
            line.Format("%.3f, %.3f, %.3f, %.3f", z, load.x, load.y, load.z);
            Row(out, line);
        }
        const int battens = static_cast<int>(mesh->GetMeshBattens().size());
        if (battens > 0) {
            Blank(out);
            Row(out, "Batten Loads");
            Blank(out);
            Row(out, "#, Height(m), Load X(N), Load Y(N), Load Z(N)");
            for (int i = 0; i < battens; ++i) {
                Point3d at;
                // The call also fills the batten's position, so it must come before the height is
                // read. Battens that are not full get no row.
                if (!mesh->IsFullBatten(i, at))
                    continue;
                const Point3d load = analysis->GetMastSailLoadAtZ(mount, at.z);
                CString line;
                // Numbered against the mesh's order: of 5 battens, index 0 is "Batten 5" and index
                // 4 is "Batten 1". A batten that is skipped still uses up its number, so the
                // others keep theirs.
                line.Format("Batten %d, %.3f, %.3f, %.3f, %.3f", battens - i, at.z, load.x, load.y, load.z);
                Row(out, line);
            }
        }
    }
    Blank(out);
}

void BeamAnalysisTextOutput::TextOutputForestayLoadsCSV(std::ostream& out, StructAnalysisFEM* sail)
{
    Blank(out);
    Row(out, "Forestay Sail Loads");
    Blank(out);
    AxisNotes(out);
    Blank(out);
    Row(out, "Pos X(m), Pos Y(m), Pos Z(m), Load X(N), Load Y(N), Load Z(N)");
    RigCable stay;
    // With no sail or no stay found, the headings and the closing blank line are still written.
    if (sail && analysis->GetForestayCable(sail->GetRigMountIndex(), sail->GetFisherman(), stay)) {
        Nodes& nodes = analysis->getNodes();
        for (int id : analysis->getRigCableNodeElemData().GetCableNodePolyline(stay.GetBeamDataID())) {
            Node n;
            // The node must be found before its load is read. The negated comparison drops
            // unloaded nodes and also a load that is not a number, which a test for equality with
            // zero would let through.
            if (!nodes.getNode(id, n) || !(n.GetSailLoad().norm() > 0.0))
                continue;
            // The position is the built one, while the displacements have their own table for the
            // masts.
            const Point3d at = n.getPosition();
            const Point3d load = n.GetSailLoad();
            CString line;
            line.Format("%.3f, %.3f, %.3f, %.3f, %.3f, %.3f", at.x, at.y, at.z, load.x, load.y, load.z);
            Row(out, line);
        }
    }
    Blank(out);
}

// Writes the nodes as built and then the elements that join them. The element rows name their ends
// by node id, so they are read against the ID column of the first table.
void BeamAnalysisTextOutput::TextOutputNodeCoordinates(std::ostream& out)
{
    Blank(out);
    Row(out, "Node Coordinates");
    Blank(out);
    Row(out, "ID, Pos X(m), Pos Y(m), Pos Z(m)");
    for (const Node& n : analysis->getNodes().getNodes()) {
        const Point3d at = n.getPosition();
        CString line;
        line.Format("%d, %.3f, %.3f, %.3f", n.getNodeID(), at.x, at.y, at.z);
        Row(out, line);
    }
    Blank(out);
    Blank(out);
    Row(out, "Elements");
    Blank(out);
    Row(out, "Node 0, Node 1, Type");
    for (const auto& [id, e] : analysis->getElements().getElements()) {
        CString line;
        // The element's own id is not written; a row identifies it by its two nodes and its type.
        line.Format("%d, %d, %s", e.node0Id, e.node1Id, static_cast<const char*>(e.GetTypeString()));
        Row(out, line);
    }
}
