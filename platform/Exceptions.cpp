// Messages of the archive and file exceptions.
#include "platform/Exceptions.h"

#include <cerrno>

namespace {
const char* archiveCauseText(int cause)
{
    switch (cause) {
    case CArchiveException::none: return "No error occurred.";
    case CArchiveException::genericException: return "An unknown error occurred while accessing";
    case CArchiveException::readOnly: return "Tried to write to an archive opened for loading:";
    case CArchiveException::endOfFile: return "Unexpected end of file while reading";
    case CArchiveException::writeOnly: return "Tried to read from an archive opened for storing:";
    case CArchiveException::badIndex: return "Invalid file format:";
    case CArchiveException::badClass: return "Unexpected object was encountered while reading";
    case CArchiveException::badSchema: return "Unsupported version of object in";
    default: return "An unknown error occurred while accessing";
    }
}

const char* fileCauseText(int cause)
{
    switch (cause) {
    case CFileException::none: return "No error occurred.";
    case CFileException::fileNotFound: return "was not found.";
    case CFileException::badPath: return "contains an invalid path.";
    case CFileException::tooManyOpenFiles: return "could not be opened because there are too many open files.";
    case CFileException::accessDenied: return "Access to the file was denied:";
    case CFileException::invalidFile: return "An invalid file handle was associated with";
    case CFileException::badSeek: return "An error occurred while setting the file pointer for";
    case CFileException::hardIO: return "A hardware I/O error was reported while accessing";
    case CFileException::diskFull: return "There was not enough space on the disk for";
    case CFileException::endOfFile: return "An attempt was made to access past the end of";
    default: return "An unexpected error occurred while accessing";
    }
}
} // namespace

const char* CArchiveException::what() const noexcept { return archiveCauseText(m_cause); }

CString CArchiveException::GetErrorMessage() const
{
    CString msg(archiveCauseText(m_cause));
    if (m_cause != none && !m_strFileName.IsEmpty())
        msg += CString(" ") + m_strFileName + ".";
    return msg;
}

const char* CFileException::what() const noexcept { return fileCauseText(m_cause); }

CString CFileException::GetErrorMessage() const
{
    if (m_cause == none || m_strFileName.IsEmpty())
        return CString(fileCauseText(m_cause));
    // A folder named where a file was wanted is no denied access to the user.
    if (m_lOsError == EISDIR)
        return m_strFileName + " is a folder, not a file.";
    // A save to a FIFO or a device is written as it stands, so what stands there decides.
    if (m_lOsError == ENXIO)
        return "Nothing can be written to " + m_strFileName +
               ": it is a socket, a pipe no program reads or a device that is not there.";
    if (m_lOsError == EPIPE)
        return "The program reading " + m_strFileName + " stopped before the whole file was written.";
    // The texts that go on from the name read after it ("X was not found."); the
    // others end where the name goes.
    switch (m_cause) {
    case fileNotFound:
    case badPath:
    case tooManyOpenFiles: return m_strFileName + " " + fileCauseText(m_cause);
    default: return CString(fileCauseText(m_cause)) + " " + m_strFileName + ".";
    }
}
