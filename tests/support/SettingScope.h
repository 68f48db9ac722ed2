// One global settings value set for the length of a test, the value found put back
// when the scope ends, so that tests of settings-driven behaviour leave no trace.
#pragma once

#include "settings/GlobalSettings.h"

namespace testsupport {

template <class T>
class SettingScope {
public:
    SettingScope(T (GlobalSettings::*get)() const, void (GlobalSettings::*set)(T), T value)
        : m_set(set), m_saved((GetGlobalSettings()->*get)())
    {
        (GetGlobalSettings()->*set)(value);
    }
    ~SettingScope() { (GetGlobalSettings()->*m_set)(m_saved); }
    SettingScope(const SettingScope&) = delete;
    SettingScope& operator=(const SettingScope&) = delete;

private:
    void (GlobalSettings::*m_set)(T);
    T m_saved;
};

} // namespace testsupport
