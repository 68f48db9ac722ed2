// The view option sets with their Defaults and their profile entries.
#include "settings/ViewOptions.h"

#include "platform/Profile.h"
#include "settings/GlobalSettings.h"

#include <iterator>

namespace {

// Keeps a set of on/off display flags per view mode, fills each from a table of default keys and
// moves them to and from the profile. CViewOpt2D builds its map of sets from kModeDefaults, and
// each set starts with the keys below at false before SetAll raises its defaults. Non-const
// lookups add what is absent, while the const ones leave the maps alone. Reading and writing walk
// those maps, so the entries touched are those of the modes and keys present at that moment. The
// strings here are also parts of the profile entry names, so renaming one detaches the values
// stored under it.
constexpr const char* kOptionKeys[] = {
    "max_curve", "luff", "leech", "leech_diag", "head_foot", "sections", "rig", "xy", "battens",
    "batten_spacings", "detail_reefs", "detail_cunningham", "detail_draft_stripes", "detail_windows",
    "detail_window_groups", "detail_telltales", "detail_slides", "detail_images", "patches", "patch_outlines",
    "patch_selected_gores", "patch_all_gores", "patch_stack_seams", "panels", "filled_panels", "uv_covers",
    "uv_cover_cuts", "uv_cover_widths", "measurements", "zone_seam_selectPoint_mode", "detail_corvin",
    "panel_alignment", "spacings_abs", "panel_widths", "measurement_line",
};

constexpr const char* kModes[] = {
    "design", "surface", "battens", "analytics", "details1", "details2", "details3", "panel_general",
    "panel_layout", "panel_zones", "seams", "patches", "patch_gores", "patch_seams", "uv_covers",
    "uv_cover_cuts", "materials", "colours", "corvin", "patch_reef", "patch_batten", "patch_detail",
};

// What the design views show of a sail: its outline, sections, rig and details.
constexpr const char* kDesignKeys[] = {
    "max_curve", "luff", "leech", "leech_diag", "sections", "battens", "detail_reefs", "detail_cunningham",
    "detail_draft_stripes", "detail_windows", "detail_window_groups", "detail_telltales", "detail_slides",
    "detail_images", "rig", "patches", "measurements", "head_foot",
};
// The second detail view alone also shows the slide spacings, a key outside the list.
constexpr const char* kDetails2Keys[] = {
    "max_curve", "luff", "leech", "leech_diag", "sections", "battens", "detail_reefs", "detail_cunningham",
    "detail_draft_stripes", "detail_windows", "detail_window_groups", "detail_telltales", "detail_slides",
    "detail_images", "rig", "patches", "measurements", "head_foot", "slide_spacings",
};
constexpr const char* kBattenKeys[] = {
    "max_curve", "luff", "leech", "leech_diag", "sections", "battens", "rig", "patches", "measurements",
    "head_foot", "batten_spacings",
};
constexpr const char* kPanelKeys[] = {"panels"};
constexpr const char* kUVCoverKeys[] = {"max_curve", "luff", "leech", "head_foot", "uv_covers"};
constexpr const char* kUVCoverCutKeys[] = {"max_curve", "luff", "leech", "head_foot",
                                           "uv_covers", "uv_cover_cuts", "uv_cover_widths"};
constexpr const char* kMaterialKeys[] = {"panels", "filled_panels", "panel_alignment"};
constexpr const char* kPatchKeys[] = {"patches", "max_curve", "luff", "leech", "head_foot"};
constexpr const char* kPatchGoreKeys[] = {"patch_selected_gores", "max_curve", "luff", "leech", "head_foot"};
constexpr const char* kPatchSeamKeys[] = {"patches", "max_curve", "luff", "leech", "head_foot", "patch_stack_seams"};
constexpr const char* kPatchReefKeys[] = {"patches", "max_curve", "luff", "leech", "head_foot", "detail_reefs"};
constexpr const char* kPatchDetailKeys[] = {"patches", "max_curve", "luff", "leech", "head_foot", "battens"};
constexpr const char* kColourKeys[] = {"panels", "filled_panels"};
constexpr const char* kCorvinKeys[] = {"max_curve", "luff", "leech", "leech_diag", "detail_corvin"};

// A mode's name with a view of its key array. The pointers are not owned; they stay valid because
// the arrays above have static storage.
struct ModeDefaults {
    const char* mode;
    const char* const* keys;
    int count;
};

// Taking the array by reference lets the compiler deduce N, so the count follows the key list when
// keys are added or removed.
template <size_t N>
constexpr ModeDefaults Defaults(const char* mode, const char* const (&keys)[N])
{
    return {mode, keys, static_cast<int>(N)};
}

// The constructor of CViewOpt2D copies these rows into a map, so their order has no effect.
// Several modes share one key array, and a change to that array reaches each of them:
// kPatchDetailKeys serves both patch_batten and patch_detail.
const ModeDefaults kModeDefaults[] = {
    Defaults("design", kDesignKeys),          Defaults("surface", kDesignKeys),
    Defaults("battens", kBattenKeys),         Defaults("analytics", kDesignKeys),
    Defaults("details1", kDesignKeys),        Defaults("details2", kDetails2Keys),
    Defaults("details3", kDesignKeys),        Defaults("panel_general", kPanelKeys),
    Defaults("panel_layout", kPanelKeys),     Defaults("panel_zones", kPanelKeys),
    Defaults("seams", kPanelKeys),            Defaults("patches", kPatchKeys),
    Defaults("patch_gores", kPatchGoreKeys),  Defaults("patch_seams", kPatchSeamKeys),
    Defaults("uv_covers", kUVCoverKeys),      Defaults("uv_cover_cuts", kUVCoverCutKeys),
    Defaults("materials", kMaterialKeys),     Defaults("colours", kColourKeys),
    Defaults("corvin", kCorvinKeys),          Defaults("patch_reef", kPatchReefKeys),
    Defaults("patch_batten", kPatchDetailKeys), Defaults("patch_detail", kPatchDetailKeys),
};

static_assert(std::size(kOptionKeys) == 35 && std::size(kModes) == 22);
// Compares the counts alone; that the names in the two tables agree has to be kept by hand.
static_assert(std::size(kModeDefaults) == std::size(kModes), "every mode has its Defaults");

template <size_t N>
std::vector<CString> ListOf(const char* const (&names)[N])
{
    return std::vector<CString>(std::begin(names), std::end(names));
}

} // namespace

// ---- CViewOptSettings -----------------------------------------------------------

CViewOptSettings::CViewOptSettings()
{
    for (const CString& key : GetTypes())
        m_values.emplace(key, false);
}

const std::vector<CString>& CViewOptSettings::GetTypes()
{
    // Built on the first call and then shared, so the returned reference stays good for the rest
    // of the run.
    static const std::vector<CString> keys = ListOf(kOptionKeys);
    return keys;
}

// try_emplace leaves an existing flag as it is. References into a std::map survive later
// insertions, so a caller may hold the result while other keys are added.
bool& CViewOptSettings::GetValue(const CString& key) { return m_values.try_emplace(key, false).first->second; }

void CViewOptSettings::SetAll(const char* const* keys, int count)
{
    // Clearing keeps the keys, including ones added later. For details2 the set starts with 35
    // keys; its 19 defaults include slide_spacings, which is not among them, so the set ends with
    // 36 keys, 19 of them true.
    for (auto& item : m_values)
        item.second = false;
    for (int i = 0; i < count; ++i)
        GetValue(keys[i]) = true;
}

void CViewOptSettings::SetAll(const CString& name, const char* const* keys, int count)
{
    m_name = name;
    SetAll(keys, count);
}

void CViewOptSettings::read_registry(CWinApp* app, const CString& section, const CString& prefix,
                                     GlobalSettings* settings)
{
    if (!app)
        return;
    // Walks the keys already in the set, so a stored entry for a key that has not been added is
    // not looked up.
    for (auto& [key, flag] : m_values) {
        const CString entry = prefix + key;
        // With a settings object the transfer goes through it. Without one the present flag is
        // handed over as the default, which is what keeps it when the entry is missing.
        if (settings)
            settings->read_from_profile(app, section, entry, flag);
        else
            flag = app->GetProfileInt(section, entry, flag ? 1 : 0) != 0;
    }
}

void CViewOptSettings::write_registry(CWinApp* app, const CString& section, const CString& prefix,
                                      GlobalSettings* settings)
{
    if (!app)
        return;
    for (const auto& [key, flag] : m_values) {
        const CString entry = prefix + key;
        if (settings)
            settings->write_to_profile(app, section, entry, flag);
        else
            app->WriteProfileInt(section, entry, flag ? 1 : 0);
    }
}

// ---- CViewOpt2D -----------------------------------------------------------------

CViewOpt2D::CViewOpt2D() : m_mode(kModes[0])
{
    // Indexing the map creates the set with its keys at false; SetAll then names it after its
    // mode, which is what IsMode compares with.
    for (const ModeDefaults& d : kModeDefaults)
        m_lists[d.mode].SetAll(d.mode, d.keys, d.count);
}

const std::vector<CString>& CViewOpt2D::GetTypes()
{
    static const std::vector<CString> modes = ListOf(kModes);
    return modes;
}

CViewOptSettings& CViewOpt2D::GetList(const CString& mode) { return m_lists[mode]; }

bool CViewOpt2D::IsMode(const CString& name) const
{
    const auto list = m_lists.find(m_mode);
    // Gives the answer the non-const overload would give after adding the set: an unnamed set
    // matches just the empty name.
    return list == m_lists.end() ? name.IsEmpty() : list->second.IsMode(name);
}

bool CViewOpt2D::Flag(const CString& key) const
{
    const auto list = m_lists.find(m_mode);
    if (list == m_lists.end())
        return false;
    const auto& values = list->second.GetValues();
    const auto value = values.find(key);
    return value != values.end() && value->second;
}

void CViewOpt2D::read_registry(CWinApp* app, const CString& section, const CString& prefix,
                               GlobalSettings* settings)
{
    if (!app)
        return;
    // The mode becomes part of the prefix, so flag luff of mode design is stored under prefix +
    // "design_luff". A mode added through GetList before the call takes part as well.
    for (auto& [mode, options] : m_lists)
        options.read_registry(app, section, prefix + mode + "_", settings);
}

void CViewOpt2D::write_registry(CWinApp* app, const CString& section, const CString& prefix,
                                GlobalSettings* settings)
{
    if (!app)
        return;
    for (auto& [mode, options] : m_lists)
        options.write_registry(app, section, prefix + mode + "_", settings);
}
