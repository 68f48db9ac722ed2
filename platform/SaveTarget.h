// Where a save lands, shared by the text writer and CFile so that both treat every
// kind of target alike. A regular file (or a name that is free) is replaced whole, by
// a complete copy written beside it and renamed over it. A FIFO or a device is no file
// to replace: it is written as it stands, and only once the save is complete, so a
// save that fails or is dropped sends it nothing. A symbolic link stays, and what it
// points to is what the save replaces or writes.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace platform {

struct SaveTarget {
    std::string path; // the file the save replaces or writes: a link's target, not the link
    bool inPlace = false; // a FIFO or a device: written as it stands, never replaced
};

// Resolves path for a save; false with errno when nothing may be saved there: a
// socket (ENXIO, as opening one says), a FIFO or device this process may not write
// (EACCES). A link whose target does not exist is itself what the save replaces.
bool ResolveSaveTarget(const char* path, SaveTarget& target);

// A new empty file beside target (target + ".tmp-<pid>-<n>") that is to replace it,
// with the permissions of the file it replaces; its descriptor, or -1 with errno.
int CreateReplacement(const std::string& target, std::string& temp);

// An anonymous file in memory holding a save to an in-place target until it is
// complete; its descriptor (read-write), or -1 with errno.
int CreateStaging();

// Opens path with flags without waiting for a reader on a FIFO: -1 with ENXIO when
// no program reads it (or it is a socket). The descriptor blocks as usual afterwards.
int OpenWithoutWaiting(const char* path, int flags, mode_t mode = 0666);

// Writes every byte or fails with errno.
bool WriteAll(int fd, const char* data, size_t size);

// Sends the staged bytes (all of stagingFd from its start) to an in-place target,
// opened for writing as it stands; false with errno (ENXIO: a FIFO no program reads;
// EPIPE: its reader left before the end). The staging descriptor stays open.
bool WriteStagedInPlace(int stagingFd, const std::string& target);

// Drops a replacement that is not to take its target's place: fd closed, the file
// removed, errno kept as it was (the save's reason).
void DropReplacement(int fd, const std::string& temp);

// Puts a complete replacement in place of its target: on disk first, then renamed
// over it; fd is closed either way, and on failure the replacement is removed and
// the target stays as it was (false with errno).
bool PutReplacement(int fd, const std::string& temp, const std::string& target);

// Why a save to path failed, for a message to put after the path ("cannot write out.csv"
// and this): the system's reason in brackets, " (Permission denied)", and before it, where
// the system's words mislead, words a user can act on: a FIFO no program reads is
// ": no program is reading it (No such device or address)".
std::string SaveFailureReason(const std::string& path, int error);
// The same reason standing alone, for a message that names the path itself: "no program
// is reading it (No such device or address)", or the system's text alone where it does
// not mislead, "Permission denied".
std::string SaveFailureWords(const std::string& path, int error);

// Saves bytes already whole in memory at path, by the same rules as every save:
// a replacement renamed over a file, or written into a FIFO or a device as it stands.
// False with errno; a replaced file is then untouched.
bool SaveWholeFile(const char* path, const void* data, size_t size);

} // namespace platform
