// How a leaf zone's seams were made: the generator and its arguments, an optional
// radial corner spread, and the seam edits made afterwards as script commands in the
// order they were made, kept so that the layout can be made again.
#pragma once

#include "cutting/zones/PanelEnums.h"
#include "platform/Object.h"

#include <memory>
#include <vector>

class CArchive;
class CSailZone;

class CSeamCutRecord : public CObject {
    DECLARE_SERIAL(CSeamCutRecord)
public:
    // One seam edit. Its kind is stored before its data.
    class ScriptCommand {
    public:
        enum Kind { INSERT_SEAM = 0, INSERT_TWIST = 1 };
        explicit ScriptCommand(int commandKind) : kind(commandKind) {}
        // The record owns its commands through this base.
        virtual ~ScriptCommand() = default;
        ScriptCommand(const ScriptCommand&) = delete;
        ScriptCommand& operator=(const ScriptCommand&) = delete;

        // The command's data, without its kind.
        virtual void Load(CArchive& ar) = 0;
        virtual void Store(CArchive& ar) = 0;
        // Makes the edit again on the zone's contents.
        virtual void Execute(CSailZone* zone) = 0;

        int kind;
    };

    // A seam inserted next to seam index: towards the next seam when after, else
    // towards the previous one.
    class InsertCommand : public ScriptCommand {
    public:
        InsertCommand() : ScriptCommand(INSERT_SEAM) {}
        InsertCommand(int seam, bool towardsNext) : ScriptCommand(INSERT_SEAM), after(towardsNext), index(seam) {}
        void Load(CArchive& ar) override;
        void Store(CArchive& ar) override;
        void Execute(CSailZone* zone) override;

        bool after = false;
        int index = 0;
    };

    // Twist panels inserted below the first seam.
    class InsertTwistCommand : public ScriptCommand {
    public:
        InsertTwistCommand() : ScriptCommand(INSERT_TWIST) {}
        explicit InsertTwistCommand(int count) : ScriptCommand(INSERT_TWIST), twistCount(count) {}
        void Load(CArchive& ar) override;
        void Store(CArchive& ar) override;
        void Execute(CSailZone* zone) override;

        int twistCount = 0;
    };

    CSeamCutRecord() = default;
    ~CSeamCutRecord() override = default;
    CSeamCutRecord(const CSeamCutRecord&) = delete;
    // Copies every field, executing included; the commands stay this record's own, so a
    // copied layout replays its generation without the source's seam edits.
    CSeamCutRecord& operator=(const CSeamCutRecord& other);

    // The cross-cut and fan-cut form: the reals go to panelWidth, startPosition,
    // cutAngle. Sets isValid.
    void SetData(PanelEnums::EnumZoneStyle_t style, PanelEnums::EnumCutStyle_t cut, PanelEnums::EnumSeamCalc_t calc,
                 PanelEnums::EnumMaterialAlignment_t alignment, int count, double width, double start, double angle);
    // The vertical form: the reals go to panelWidth, spacingFactor, verticalValue,
    // endPosition. Sets isValid.
    void SetData(PanelEnums::EnumZoneStyle_t style, PanelEnums::EnumSeamLocation_t location,
                 PanelEnums::EnumGenAlignment_t genAlign, PanelEnums::EnumSeamCalc_t calc,
                 PanelEnums::EnumMaterialAlignment_t alignment, int count, double width, double topExponent,
                 double bottomExponent, double topExtent);
    // The radial form: the reals go to panelWidth, spacingAngle, spacingFactor,
    // endPosition. Sets isValid.
    void SetData(PanelEnums::EnumZoneStyle_t style, PanelEnums::EnumSeamLocation_t location,
                 PanelEnums::EnumSeamCalc_t calc, PanelEnums::EnumMaterialAlignment_t alignment, int count,
                 double width, double angle, double base, double limit);
    // Sets hasCornerSpread.
    void SetCornerSpread(bool forward, double first, double second, double spacing, int kind, bool absolute);

    // Forgets the layout: clears isValid and drops the commands; the generation's
    // arguments stay.
    void Invalidate();

    // Record a seam edit, except while the record is replaying itself (the replay's own
    // edits must not be recorded twice, nor the list grow while it is walked).
    void PushInsertCommand(int index, bool after);
    void PushInsertTwistCommand(int count);
    const std::vector<std::unique_ptr<ScriptCommand>>& GetCommands() const { return m_commands; }

    // The value a radial replay hands its generator: the panel width when spacing by
    // width, the angle step when spacing by angle, else 0.
    double GetRadialSpacing() const;

    // Replays the layout on the zone's contents: empties its seams, gives it the
    // recorded style, runs the recorded generator (cross-cut, radial, vertical, fan-cut)
    // and corner spread, and makes the seam edits again in order; nothing for a null
    // zone.
    void Execute(CSailZone* zone);

    // ---- What a replay asks of the contents it lays out, in the contents' own terms
    // ---- (a spread mode is the contents' radial spread mode). The zone's contents
    // ---- answer in a replay on a zone; another layout target may stand in for them.
    class Target {
    public:
        virtual ~Target() = default;
        virtual void DeleteAll() = 0;
        virtual void SetStyle(PanelEnums::EnumZoneStyle_t style) = 0;
        virtual void AddCrossPanels(CSailZone* zone, int count, double width, bool byWidth, double startPos,
                                    PanelEnums::EnumCutStyle_t cutStyle, double endPos, double angle, int fromIndex,
                                    int toIndex, PanelEnums::EnumMaterialAlignment_t alignment) = 0;
        virtual void AddRadialPanelsAft(CSailZone* zone, int count, double value, PanelEnums::EnumSeamCalc_t calc,
                                        double base, double limit, int fromIndex, int toIndex,
                                        PanelEnums::EnumMaterialAlignment_t alignment) = 0;
        virtual void AddRadialPanelsFwd(CSailZone* zone, int count, double value, PanelEnums::EnumSeamCalc_t calc,
                                        double base, double limit, int fromIndex, int toIndex,
                                        PanelEnums::EnumMaterialAlignment_t alignment) = 0;
        virtual void AddRadialPanelsAftTopsail(CSailZone* zone, int count, double value,
                                               PanelEnums::EnumSeamCalc_t calc, double base, double limit,
                                               int fromIndex, int toIndex,
                                               PanelEnums::EnumMaterialAlignment_t alignment) = 0;
        virtual void AddRadialPanelsFwdTopsail(CSailZone* zone, int count, double value,
                                               PanelEnums::EnumSeamCalc_t calc, double base, double limit,
                                               int fromIndex, int toIndex,
                                               PanelEnums::EnumMaterialAlignment_t alignment) = 0;
        virtual void AddVerticalPanels(CSailZone* zone, int count, double width, bool byWidth,
                                       PanelEnums::EnumGenAlignment_t genAlignment, int fromIndex, int toIndex,
                                       double topExponent, double bottomExponent, double topExtent,
                                       PanelEnums::EnumMaterialAlignment_t alignment) = 0;
        virtual void AddFanCutPanels(CSailZone* zone, int count, double width, bool byWidth, double startPos,
                                     PanelEnums::EnumCutStyle_t cutStyle, double endPos, double angle, int fromIndex,
                                     int toIndex, PanelEnums::EnumMaterialAlignment_t alignment) = 0;
        virtual void SpreadRadialCornerFwd(CSailZone* zone, double sideDistance, double bottomDistance,
                                           double spacing, int mode, bool absolute) = 0;
        virtual void SpreadRadialCornerAft(CSailZone* zone, double sideDistance, double bottomDistance,
                                           double spacing, int mode, bool absolute) = 0;
    };
    // The replay with its generation and corner spread asked of target, the seam edits
    // then made on the zone; nothing for a null zone.
    void Execute(CSailZone* zone, Target& target);

    // Schema 5. Loaded commands join those already held; a command of an unknown kind
    // has no data and is skipped.
    void Serialize(CArchive& ar) override;

    // The generators write these fields directly as they run.
    bool isValid = false;
    PanelEnums::EnumZoneStyle_t zoneStyle = PanelEnums::ZONE_CROSS_CUT;
    PanelEnums::EnumCutStyle_t cutStyle = PanelEnums::CUT_PARALLEL_TO_FOOT;
    // Stored, not replayed: the contents' own value is used.
    PanelEnums::EnumSeamLocation_t seamLocation = PanelEnums::SEAM_LOCATION_0;
    PanelEnums::EnumSeamCalc_t seamCalc = PanelEnums::SEAM_CALC_COUNT;
    PanelEnums::EnumGenAlignment_t genAlignment = PanelEnums::GEN_ALIGN_LEFT;
    PanelEnums::EnumMaterialAlignment_t materialAlignment = PanelEnums::MATERIAL_ALIGNMENT_0;
    int panelCount = 0;
    // Degrees: the radial layouts' first angle step.
    double spacingAngle = 0.0;
    // Model units.
    double panelWidth = 0.0;
    // Radial: the growth base of the angle steps; vertical: the top exponent.
    double spacingFactor = 0.0;
    // Vertical: the bottom exponent.
    double verticalValue = 0.0;
    // Radial: the limit (top edge 0-100, side edge above 100); vertical: the top extent.
    double endPosition = 0.0;
    // Percent of the luff: the first cut of a cross-cut or fan-cut layout.
    double startPosition = 0.0;
    double cutAngle = 0.0;
    bool hasCornerSpread = false;
    // The forward radial corner, else the aft one.
    bool spreadForward = false;
    double spreadFirst = 0.0;
    double spreadSecond = 0.0;
    double spreadSpacing = 0.0;
    // The contents' radial spread mode.
    int spreadKind = 0;
    // The two distances are model units, not fractions of the zone's edges.
    bool spreadAbsolute = false;
    // Radial: the fan of a topsail (AddRadialPanels*Topsail), whose corner and angle
    // differ from the plain fan's. Stored from schema 4; an older record keeps the
    // record's value (a plain fan in a new record).
    bool topsail = false;
    // Cross-cut by width: no seam is laid within one seam allowance of the zone's top at
    // both ends, so the head panel is never narrower than a seam. Set by every new
    // layout; stored from schema 5. An older record loads it false and replays its
    // seams where they were laid.
    bool clearHead = true;
    // Set while the record replays itself; never stored.
    int executing = 0;

private:
    std::vector<std::unique_ptr<ScriptCommand>> m_commands;
};
