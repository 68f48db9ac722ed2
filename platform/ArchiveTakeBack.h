// What a reading changes outside the objects it reads (a stored library entry joining
// the process's library) is taken back when the reading breaks off, so that a refused
// file changes nothing outside itself.
#pragma once

#include <functional>

class CArchive;

namespace platform {

// Leaves with the loading archive the step that takes such a change back. The steps
// run, latest first, when the reading breaks off: the archive is aborted or destroyed
// by an exception. Closing the archive, or destroying it without an exception, keeps
// the changes. A storing archive keeps no steps.
void WhenReadingBreaksOff(CArchive& ar, std::function<void()> takeBack);

namespace detail {
// The archive's end: runs the archive's steps unless keep, then forgets them.
void EndReading(const CArchive* ar, bool keep) noexcept;
} // namespace detail

} // namespace platform
