// The take-back steps of the loading archives, kept in a table beside them rather than
// in the archive object, whose class nearly every design file is compiled against.
#include "platform/ArchiveTakeBack.h"

#include "platform/Archive.h"

#include <map>
#include <mutex>
#include <vector>

namespace {

std::mutex& StepsLock()
{
    static std::mutex lock;
    return lock;
}

std::map<const CArchive*, std::vector<std::function<void()>>>& Steps()
{
    static std::map<const CArchive*, std::vector<std::function<void()>>> steps;
    return steps;
}

} // namespace

namespace platform {

void WhenReadingBreaksOff(CArchive& ar, std::function<void()> takeBack)
{
    if (!ar.IsLoading() || !takeBack)
        return;
    const std::lock_guard<std::mutex> hold(StepsLock());
    Steps()[&ar].push_back(std::move(takeBack));
}

namespace detail {

void EndReading(const CArchive* ar, bool keep) noexcept
{
    std::vector<std::function<void()>> steps;
    {
        const std::lock_guard<std::mutex> hold(StepsLock());
        const auto it = Steps().find(ar);
        if (it == Steps().end())
            return;
        steps = std::move(it->second);
        Steps().erase(it);
    }
    if (keep)
        return;
    // A step that fails leaves the others to run.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it) {
        try {
            (*it)();
        } catch (...) {
        }
    }
}

} // namespace detail

} // namespace platform
