// Every formatted or parsed number uses the "C" numeric conventions (a point as the
// decimal mark), whatever locale a host program such as the viewer has set.
#pragma once

namespace platform {

// While alive, the calling thread formats and parses numbers in the "C" locale.
class CLocaleScope {
public:
    CLocaleScope();
    ~CLocaleScope();
    CLocaleScope(const CLocaleScope&) = delete;
    CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
    void* m_previous;
};

} // namespace platform
