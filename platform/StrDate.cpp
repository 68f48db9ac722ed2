// The short date from the local calendar.
#include "platform/StrDate.h"

#include <cstdio>
#include <cstring>
#include <ctime>

char* _strdate(char* buffer)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The year is taken modulo 100 so the text always has its eight characters.
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%02d", local.tm_mon + 1, local.tm_mday, (local.tm_year + 1900) % 100);
    std::memcpy(buffer, text, 9);
    return buffer;
}
