// A shaped batch's analysis of one configuration: copies of the sails and of their rig,
// scaled by the configuration's shape records and meshed again.
#include "analysis/aero/CBatchAero.h"

#include "analysis/aero/CAeroSailData.h"
#include "analysis/mesh/CMeshCreateUtilsBase.h"
#include "geometry/GeomUtil.h"
#include "geometry/ModelRounding.h"
#include "platform/Archive.h"
#include "platform/File.h"
#include "rig/CForeTriangle.h"
#include "rig/CMastData.h"
#include "rig/CRigData.h"
#include "sail/CBasicSail.h"
#include "sail/CSailSection.h"
#include "settings/GlobalSettings.h"
#include "settings/LibQuorrbase.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kCopyGrowth = 1024;
constexpr int kCopyBuffer = 4096;

// A deep copy through the object's own archive form, in memory.
template <class T>
void CopyThroughArchive(T& source, T& copy)
{
    CMemFile file(kCopyGrowth);
    {
        CArchive store(&file, CArchive::store, kCopyBuffer);
        source.Serialize(store);
        store.Flush();
        store.Close();
    }
    file.SeekToBegin();
    CArchive load(&file, CArchive::load, kCopyBuffer);
    copy.Serialize(load);
    load.Close();
}

// A length times its factor, truncated to whole model units.
int Scaled(int length, double factor) { return modelunits::truncate(factor * length); }

void ScaleSail(CBasicSail& sail, CRigData& rig, const CBatchAero::ShapeConfig_t& f)
{
    sail.ScaleParam(CSailSection::Camber, f.camber);
    sail.ScaleParam(CSailSection::Draft, f.draft);
    sail.ScaleParam(CSailSection::Twist, f.twist);
    sail.ScaleParam(CSailSection::Roach, f.roach);
    sail.SetHeadBoardWidth(Scaled(sail.GetHeadBoardWidth(), f.headBoardWidth), true);
    sail.SetLuffLength(Scaled(sail.GetLuffLength(), f.luffLength), true);
    sail.SetFootLength(Scaled(sail.GetFootLength(), f.footLength), true, true);
    const bool genoa = sail.GetSailType() == CBasicSail::Genoa;
    if (genoa)
        sail.SetLuffPerp(Scaled(sail.GetLuffPerp(), f.luffPerp), true);
    // Every sail scales the mast it sits on, so the factors of sails sharing a mast multiply.
    const int mount = sail.GetRigMount();
    int mast = 0;
    int stay = 0;
    rig.GetMountLocation(mount, mast, stay);
    if (mast == 0) {
        rig.SetMastHeight(Scaled(rig.GetMastHeight(0), f.mastHeight));
    } else if (CMastData* extra = rig.GetMastData(mount - 1)) {
        extra->SetMastHeight(Scaled(extra->GetMastHeight(), f.mastHeight));
    }
    if (!genoa)
        return;
    if (mount == 0) {
        rig.SetForestayHeight(Scaled(rig.GetForestayHeight(0), f.forestayHeight));
        rig.SetForestayBase(Scaled(rig.GetForestayBase(0), f.forestayBase));
    } else if (CForeTriangle* forestay = rig.GetForestay(mount - 1)) {
        forestay->SetForestayHeight(Scaled(forestay->GetForestayHeight(), f.forestayHeight));
        forestay->SetForestayBase(Scaled(forestay->GetForestayBase(), f.forestayBase));
    }
}

// A sail whose clew is placed by its leech keeps the angle at its tack between its luff
// and foot: its leech follows the luff and foot a shape record cuts or stretches, as the
// boom stays where it was. A leech kept as it was would swing the clew below the boom,
// or, once the luff and foot together are shorter than the leech, fold the sail onto
// its luff.
class TackAngle
{
public:
    explicit TackAngle(CBasicSail& sail)
        : m_kept((sail.GetSailType() == CBasicSail::Main || sail.GetSailType() == CBasicSail::Genoa) &&
                 sail.GetClewPosByLeech()),
          m_side(sail.GetClewTriangleSide()), m_foot(sail.GetFootLength())
    {
        const double leech = sail.GetLeechLength();
        if (m_kept && m_side > 0.0 && m_foot > 0.0)
            m_cosine = std::clamp((m_side * m_side + m_foot * m_foot - leech * leech) / (2.0 * m_side * m_foot), -1.0, 1.0);
        else
            m_kept = false;
    }

    void Restore(CBasicSail& sail) const
    {
        const double side = sail.GetClewTriangleSide();
        const double foot = sail.GetFootLength();
        if (!m_kept || (side == m_side && foot == m_foot))
            return;
        const double leech = std::sqrt(std::max(0.0, side * side + foot * foot - 2.0 * side * foot * m_cosine));
        sail.SetLeechLength(modelunits::truncate(leech), true);
    }

private:
    bool m_kept;
    double m_side;
    double m_foot;
    double m_cosine = 0.0;
};

// Why sail i of a case gave no lattice, in a user's words: what its shape record left of it.
std::string UnmeshedSailText(CBasicSail& sail, int i, bool shaped)
{
    static const char* const ordinals[CBatchAero::kSlots] = {"first", "second", "third"};
    const char* kind = sail.GetSailType() == CBasicSail::Main    ? "a main"
                       : sail.GetSailType() == CBasicSail::Genoa ? "a genoa"
                                                                 : "a sail";
    char lengths[96];
    std::snprintf(lengths, sizeof lengths, "a luff of %.3f m and a foot of %.3f m", GeomUtil::ToMeters(sail.GetLuffLength()),
                  GeomUtil::ToMeters(sail.GetFootLength()));
    const std::string what = "sail " + std::to_string(i + 1) + " of the set (" + kind + ")";
    if (!shaped)
        return what + ", of " + lengths + ", could not be meshed";
    return "the " + std::string(ordinals[i]) + " shape record leaves " + what + " " + lengths +
           ", from which no lattice could be meshed";
}

} // namespace

CBatchAero::ShapedSails::ShapedSails() = default;
CBatchAero::ShapedSails::ShapedSails(ShapedSails&&) noexcept = default;
// The sails go before the rig they refer to.
CBatchAero::ShapedSails::~ShapedSails() { sails.clear(); }

CBatchAero::ShapedSails CBatchAero::MakeShapedSails(ShapeConfig_t* const* shapes) const
{
    ShapedSails shaped;
    for (CBasicSail* sail : m_sails) {
        shaped.sails.push_back(std::make_unique<CBasicSail>());
        CopyThroughArchive(*sail, *shaped.sails.back());
    }
    if (m_sails.empty())
        return shaped;
    shaped.rig = std::make_unique<CRigData>(false);
    // Throws GetRigData's text when the first sail has no rig.
    CopyThroughArchive(m_sails.front()->GetRigData(), *shaped.rig);
    for (auto& copy : shaped.sails)
        copy->SetRigData(shaped.rig.get());

    if (GlobalSettings* settings = GetGlobalSettings())
        settings->SetCamberLinked(true);
    std::vector<TackAngle> tacks;
    for (auto& copy : shaped.sails)
        tacks.emplace_back(*copy);
    for (size_t j = 0; j < shaped.sails.size(); ++j) {
        // Sails past the shape records keep their shape.
        if (j < static_cast<size_t>(kSlots) && shapes != nullptr && shapes[j] != nullptr)
            ScaleSail(*shaped.sails[j], *shaped.rig, *shapes[j]);
    }
    // After every sail and the rig are scaled: a forestay or mast moved by a later sail
    // moves an earlier sail's head too.
    for (size_t j = 0; j < shaped.sails.size(); ++j)
        tacks[j].Restore(*shaped.sails[j]);
    return shaped;
}

AeroMultiSail* CBatchAero::build_shaped_aero_multiSail(AeroConfig_t&, ShapeConfig_t** shapes)
{
    const ShapedSails shaped = MakeShapedSails(shapes);
    std::vector<CBasicSail*> list;
    for (const auto& copy : shaped.sails)
        list.push_back(copy.get());
    auto analysis = std::make_unique<AeroMultiSail>();
    std::string fault;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        CAeroSailData* lattice = m_mesher->GetNewAeroMesh(list, shaped.rig.get(), i);
        if (lattice == nullptr) {
            // The sail stands in the analysis without a lattice: the case does not
            // solve, rather than solve with the sails left, and its row keeps the
            // columns of every sail.
            lattice = new CAeroSailData;
            lattice->SetSailType(list[static_cast<size_t>(i)]->GetSailType());
            if (fault.empty())
                fault = UnmeshedSailText(*list[static_cast<size_t>(i)], i, i < kSlots && shapes != nullptr && shapes[i] != nullptr);
        }
        analysis->AddSail(lattice);
    }
    m_caseFaults.push_back(fault);
    return analysis.release();
}
