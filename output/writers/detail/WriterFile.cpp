// The writers' output file: text mode, "C" numbers, complete or not at all.
#include "output/writers/detail/WriterFile.h"

#include "exchange/WriterFileError.h"
#include "platform/NumericLocale.h"

#include <cstdarg>
#include <cstdio>

// Keeps one output file and its path together: Open drops an unfinished file and stores the path,
// which Close needs again to complete the file. Format and Write do nothing while no file is open,
// so callers can write without checking.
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
    exchange::CommitWriterFile(file, path.c_str());
}
