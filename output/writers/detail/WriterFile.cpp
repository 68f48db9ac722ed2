// The writers' output file: text mode, "C" numbers, complete or not at all.
#include "output/writers/detail/WriterFile.h"

#include "exchange/WriterFileError.h"
#include "platform/NumericLocale.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>

bool WriterFile::Open(const char* path_)
{
    file.Discard();
    path = path_ != nullptr ? path_ : "";
    return exchange::OpenWriterFile(file, path.c_str());
}

void WriterFile::Format(const char* fmt, ...)
{
    if (!file.IsOpen())
        return;
    const platform::CLocaleScope cLocale;
    va_list args;
    va_start(args, fmt);
    std::vfprintf(file.Stream(), fmt, args);
    va_end(args);
}

void WriterFile::Write(const char* text)
{
    if (file.IsOpen() && text != nullptr)
        std::fputs(text, file.Stream());
}

void WriterFile::Close()
{
    if (!file.IsOpen())
        return;
    const bool written = file.Good();
    errno = 0;
    const bool committed = file.Commit();
    if (written && committed)
        return;
    // A failed write leaves no errno of its own by now; the disk is the likely cause.
    exchange::ShowCreateFileError(path.c_str(), errno != 0 && written ? errno : EIO);
}
