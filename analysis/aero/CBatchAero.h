// A batch of multi-sail aerodynamic runs over many operating points: the configurations
// (sheeting of up to three sails, leeway, heel, wind, boat speed) expanded from entries
// or read from a file, one ready-to-run analysis per configuration (a copy of a base
// analysis, or one rebuilt from scaled copies of the sails), and the result tables, the
// operating set and the design document made from the analyses once the caller has run
// them (BatchAeroPool runs them on the cores the process may use).
#pragma once

#include "analysis/aero/AeroMultiSail.h"
#include "platform/CString.h"
#include "platform/Object.h"

#include <list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

class CBasicSail;
class CMeshCreateUtilsBase;
class COpSetRecord;
class CRigData;

class CBatchAero : public CObject {
    DECLARE_SERIAL(CBatchAero)
public:
    // Sail slots a configuration and a shape record cover; later sails keep their own
    // sheeting and their shape.
    static constexpr int kSlots = 3;

    struct AeroConfig_t {
        CString name;
        double sheeting[kSlots] = {0.0, 0.0, 0.0}; // degrees
        double leeway = 0.0;                       // degrees
        double heel = 0.0;                         // degrees
        double windAngle = 0.0;                    // degrees; true wind when twisted
        double windSpeed = 0.0;                    // knots; true wind when twisted
        double boatSpeed = 0.0;                    // knots
        bool twisted = false;
        int wakePoints = 0;
    };

    // Factors on the current values (a file's percentage p is stored as 1 + p / 100).
    struct ShapeConfig_t {
        double camber = 1.0;
        double draft = 1.0;
        double twist = 1.0;
        double roach = 1.0;
        double headBoardWidth = 1.0;
        double luffLength = 1.0;
        double footLength = 1.0;
        double luffPerp = 1.0;
        double mastHeight = 1.0;
        double forestayHeight = 1.0;
        double forestayBase = 1.0;
    };

    using BatchList = std::list<AeroMultiSail*>;

    // Copies of a shaped batch's sails on a copy of the first sail's rig, scaled by one
    // configuration's shape records; the sails refer to the rig.
    struct ShapedSails {
        std::unique_ptr<CRigData> rig;
        std::vector<std::unique_ptr<CBasicSail>> sails;
        ShapedSails();
        ShapedSails(ShapedSails&&) noexcept;
        ~ShapedSails();
    };

    CBatchAero();
    // The base analysis is a copy of the given one.
    explicit CBatchAero(AeroMultiSail* base);
    // The sails of a shaped batch; they stay the caller's and must outlive the batch.
    explicit CBatchAero(std::vector<CBasicSail*> sails);
    CBatchAero(const CBatchAero&) = delete;
    CBatchAero& operator=(const CBatchAero&) = delete;
    // The batch list and its analyses are left to whoever took them with GetBatchList.
    ~CBatchAero() override;

    // A batch is never stored.
    void Serialize(CArchive& ar) override;

    // One entry per sail slot in `sheeting` (sailCount of them, 1 to 3); every other
    // count yields no configuration. Wind angle and speed (and boat speed when twisted)
    // pair by index; every other entry is crossed with the rest.
    void SetBatchConfig(const CString* sheeting, int sailCount, CString leeway, CString heel, CString windAngle,
                        CString windSpeed, CString boatSpeed, bool twisted);
    void LoadBatchConfig(CString path);
    // The mesher stays the caller's. A line's three shape records go to sail slots 1, 2
    // and 3 in order. A record's label is a field of its own when the line holds every
    // value ConfigFileFault asks for (47); in a line of the older form (44 values) it is
    // the text before the record's first comma, after the value ahead of it.
    void LoadBatchShapeConfig(CString path, CMeshCreateUtilsBase* mesher);
    // The readers above take whatever a file holds; a program that must not run a
    // shape file as a configuration file (or the other way round), nor misread a field,
    // asks first. Empty when the file has the form of its kind (shaped: a shape
    // configuration file): a first line of the case count alone, then that many case
    // lines (and none after them) of the values a case of that kind needs, each value
    // a finite number (the twisted flag and the wake point count whole numbers) but
    // the name and the shape records' labels, the wind speed above 0 and the boat
    // speed 0 or more; the case count is then given in `cases` when asked for.
    // Otherwise what is wrong, naming the file, the kind, or the line and the field.
    static std::string ConfigFileFault(const std::string& path, bool shaped, int* cases = nullptr);

    // The scaled copies one configuration's analysis is meshed from (shapes: one record
    // per sail slot, null for none); throws GetRigData's text when the first sail has
    // no rig. Turns the shared camber-linked setting on, for good.
    ShapedSails MakeShapedSails(ShapeConfig_t* const* shapes) const;

    // Keeps configuration k alone (with its shape records) and builds its analysis: one
    // process of a batch spread over many builds only its own case. With a mesher the
    // shaped list is built, else the plain one. False (nothing changed) for k outside
    // the configurations.
    bool KeepOnlyConfig(int k, CMeshCreateUtilsBase* mesher = nullptr);

    // Why the analysis at a place of the batch list cannot solve though it was built
    // (a sail of a shaped case that gave no lattice, and what its shape record left of
    // it); empty for an analysis built whole.
    std::string CaseFault(int position) const;

    CString GetConfigsStr(CString suffix) const;
    AeroMultiSail* GetMultiAero() const { return m_base; }
    // Null until a list was built.
    BatchList* GetBatchList() const { return m_batchList; }
    const std::list<AeroConfig_t*>& GetConfigs() const { return m_configs; }
    // The shape records of sail slot 0, 1 or 2, one per configuration of a shape file.
    const std::list<ShapeConfig_t*>& GetShapeConfigs(int slot) const { return m_shapes[slot]; }

    // The list builders log every configuration to "aeroConfigs.txt" in the working
    // folder, or in the folder given here; processes that share that folder turn it off.
    void SetWriteConfigLog(bool on) { m_writeLog = on; }
    void SetConfigLogFolder(const std::string& folder) { m_logFolder = folder; }
    // Whether the last list built with the log on could not write it whole.
    bool ConfigLogFailed() const { return m_logFailed; }
    // Logs the configurations now, as a list built with the log on does; false (an
    // earlier log untouched) when the log could not be written whole. A program
    // builds its list first and logs once it has made the folder the log goes into.
    bool WriteConfigLog();

    // ---- Results, after the caller has run every analysis of the batch list. Analyses
    // without results, and sails of them, are passed over where a result is needed.
    void AddResultsToOpset(COpSetRecord* record);
    // A new design document holding one operating-set record; CFileException when the
    // file cannot be created (the old file, if any, stays).
    void SaveBatchResultsLunet(CString path);

    // Each writer gives whether its file is complete and in place (false: an earlier
    // file stays as it was).
    bool SaveBatchResultsDefault(CString path);
    // One row of the default table, "\n" ended, numbers in the "C" conventions. A run
    // that did not solve (any run status but solved, not run among them: a case that
    // stopped with an error) keeps its input columns, an apparent wind's angle and
    // speed among them, and leaves every computed value empty: no zeros a reader could
    // take for results.
    static void WriteAeroBatchLineResultDefault(std::ostream& out, AeroMultiSail* analysis);
    // The default table's header and units lines.
    static const char* DefaultTableHeader();
    // Empty when a line (without its line end) reads as a row that
    // WriteAeroBatchLineResultDefault writes, field by field: every value the number
    // it must be, every other field blank or "-" where the row's kind has it. Otherwise
    // the first field that does not read, by its place (from 1), heading and text.
    static std::string DefaultTableRowFault(const std::string& line);
    bool SaveBatchResultsVPP(CString path);
    bool SaveBatchResultsJM(CString path);
    // bestRatio: the run kept per apparent wind angle is the best Cr / Ch, else the best Cr.
    bool SaveBatchResultsDunrell(CString path, bool bestRatio);
    CString GetOutputName() const { return m_outputName; }

private:
    void ClearConfigs();
    void build_batch_list();
    void build_shaped_batch_list();
    // Replaces the batch list by one analysis per configuration from `make`, set up
    // for its configuration; nothing when there is no configuration.
    template <class Make>
    void build_list(int sails, Make make);
    AeroMultiSail* build_shaped_aero_multiSail(AeroConfig_t& config, ShapeConfig_t** shapes);
    // The first analysis of a list with at least one, else null.
    AeroMultiSail* FirstAnalysis() const;

    AeroMultiSail* m_base = nullptr;
    std::vector<CBasicSail*> m_sails;
    std::list<AeroConfig_t*> m_configs;
    std::list<ShapeConfig_t*> m_shapes[kSlots];
    BatchList* m_batchList = nullptr;
    CMeshCreateUtilsBase* m_mesher = nullptr;
    CString m_outputName;
    bool m_writeLog = true;
    std::string m_logFolder;
    bool m_logFailed = false;
    // One a place of the batch list: CaseFault's text.
    std::vector<std::string> m_caseFaults;
};
