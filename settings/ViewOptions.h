// The on/off display options of the 2D design views, one set per view mode
// ("design", "battens", "panel_layout" ...), kept by the settings object and stored
// as integers in its profile.
#pragma once

#include "platform/CString.h"

#include <map>
#include <vector>

class CWinApp;
class GlobalSettings;

// The options of one view mode: flags by key, in byte-wise key order.
class CViewOptSettings {
public:
    // An unnamed set holding every key of GetTypes, each false.
    CViewOptSettings();

    // The 35 option keys every set starts with, in their listed order.
    static const std::vector<CString>& GetTypes();

    // The flag of a key; a key the set lacks is added, false, first.
    bool& GetValue(const CString& key);
    bool& operator[](const CString& key) { return GetValue(key); }

    // Clears every flag, then sets the given keys (adding any the set lacks).
    void SetAll(const char* const* keys, int count);
    void SetAll(const CString& name, const char* const* keys, int count);

    bool IsMode(const CString& name) const { return m_name == name; }
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    const std::map<CString, bool>& GetValues() const { return m_values; }

    // Each flag under the entry prefix + key, as the integer 0 or 1; reading keeps a
    // flag whose entry is missing.
    void read_registry(CWinApp* app, const CString& section, const CString& prefix, GlobalSettings* settings);
    void write_registry(CWinApp* app, const CString& section, const CString& prefix, GlobalSettings* settings);

private:
    CString m_name;
    std::map<CString, bool> m_values;
};

// The option sets of all view modes and the current mode.
class CViewOpt2D {
public:
    // A set per mode of GetTypes with its default flags; the current mode "design".
    CViewOpt2D();

    // The 22 view modes in their listed order.
    static const std::vector<CString>& GetTypes();

    const CString& GetMode() const { return m_mode; }
    // Any name is taken; a mode without a set gets an unnamed one when first asked.
    void SetMode(const CString& mode) { m_mode = mode; }

    // The set of a mode; a mode the map lacks is added with an unnamed set of false flags.
    CViewOptSettings& GetList(const CString& mode);
    // The flag of a key in the current mode.
    bool& operator[](const CString& key) { return GetList(m_mode).GetValue(key); }
    // True when the current mode's set carries this name.
    bool IsMode(const CString& name) { return GetList(m_mode).IsMode(name); }

    // The same two questions without adding anything, for drawings that only read the
    // options: a missing mode reads as an unnamed set, a missing key as false.
    bool IsMode(const CString& name) const;
    bool Flag(const CString& key) const;

    const std::map<CString, CViewOptSettings>& GetLists() const { return m_lists; }

    // Every mode's flags under the entries prefix + mode + "_" + key, modes and keys
    // in byte-wise order. The current mode is not stored.
    void read_registry(CWinApp* app, const CString& section, const CString& prefix, GlobalSettings* settings);
    void write_registry(CWinApp* app, const CString& section, const CString& prefix, GlobalSettings* settings);

private:
    std::map<CString, CViewOptSettings> m_lists;
    CString m_mode;
};
