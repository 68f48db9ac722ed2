// Folders and paths of the design code: the per-user data folder that holds the
// text libraries (the "VeltStudio" folder), the program's folder, the temporary
// folder, and the paths that stored files carry.
//
// Stored paths are kept verbatim, as the files that hold them were written (often
// Windows paths such as "C:\Sails\logo.png"): they are split on both "\" and "/",
// and paths made here are joined with "/". A stored path is turned into a file
// of this machine only when it is opened, by ResolveStoredPath.
#pragma once

#include "platform/CString.h"

namespace platform {

// The per-user folder of the text libraries: $QUORR_DATA_DIR when set (tests point
// it at a scratch folder), else $XDG_DATA_HOME/VeltStudio, else
// ~/.local/share/VeltStudio. Looked up anew on each call; never created here.
CString UserDataFolder();

// The per-user configuration folder ($XDG_CONFIG_HOME or ~/.config), where the
// host's profile lies.
CString UserConfigFolder();

// The folder of the running program (the executable, not a library).
CString ProgramFolder();

// The folder for temporary files ($TMPDIR, else /tmp), without a trailing separator.
CString TempFolder();

// The current working folder.
CString CurrentFolder();

// Makes the folder and any missing parents; true when it exists afterwards.
bool CreateFolder(const char* path);

bool FileExists(const char* path);   // a file (or anything but a folder) is there
bool FolderExists(const char* path); // a folder is there

// The last component: the text after the last "\" or "/" (all of it when there is none).
CString FileNameOf(const char* path);
// The text before the last "\" or "/", without that separator; a root keeps its
// separator ("/" of "/x", "C:\" of "C:\x"); empty when there is no separator.
CString FolderOf(const char* path);
// The extension of the last component with its dot (".png"), or empty.
CString ExtensionOf(const char* path);
// folder + "/" + name; no separator is doubled, and an empty folder gives name.
CString JoinPath(const char* folder, const char* name);

// A text from a document (a sail name) made into one file name that stays inside the
// folder it is joined to: each "/", "\\", ":" and control character becomes "_", and a
// name that is empty or only dots becomes "_". Other bytes (Windows-1252 letters)
// pass through.
CString FileNameFromText(const char* text);

// The file of this machine that a path names: the path itself when it exists,
// else the same path with each missing component matched without regard to case
// (ASCII letters, and stored Windows-1252 names against UTF-8 ones). Either
// separator is taken. Empty when there is no such file.
CString FindExistingFile(const char* path);

// Where a path stored in a file (a picture, an imported 3DM model) is found, tried
// in this order: the stored path itself; its file name in the folder of the file
// that stored it (archivePath, may be empty); its bare file name in the current
// folder. Each try matches missing components without regard to case. When none
// exists the stored path is returned unchanged.
CString ResolveStoredPath(const char* storedPath, const char* archivePath);

} // namespace platform
