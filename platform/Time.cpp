// Calendar conversions. Day counts follow the framework's convention, in which the
// fraction of a negative day count runs forward from midnight.
#include "platform/Time.h"

#include "platform/NumericLocale.h"

#include <cmath>

namespace {
// Days from 1 March of year 0 (proleptic Gregorian) for a civil date, and back.
long long daysFromCivil(long long y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day is the last day of its year.
    y -= m <= 2;
    // Rounds down for negative years as well, which keeps yoe within 0 to 399 for the unsigned
    // arithmetic.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // (153 * month + 2) / 5 is the number of days before a month counted from March as 0: April is
    // 1 and gives 31, January is 10 and gives 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the day number of 1 January 1970 counted from 1 March of year 0, so the result is
    // in days from 1970-01-01: that date gives 0, and 1899-12-30 gives -25569.
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void civilFromDays(long long z, int& y, int& m, int& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days before dividing, so that the last day of a leap year does not spill
    // into the next: doe 146096 gives 145999 / 365 = 399, not 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long yy = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // The inverse of the month formula in daysFromCivil: doy 306 gives 10, which becomes day 1 of
    // January, and the year is then raised by one to undo the March start.
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}

const long long oleEpoch = daysFromCivil(1899, 12, 30); // day 0 of the day count

bool validDate(int y, int mo, int d, int h, int mi, int s)
{
    static const int mdays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 100 || y > 9999 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
        return false;
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The month was checked above, so the index is within the table. February is decided by the
    // leap rule: 1900 has 28 days, 2000 has 29.
    int maxDay = mo == 2 ? (leap ? 29 : 28) : mdays[mo - 1];
    return d <= maxDay;
}

CString formatTm(const std::tm& t, const char* fmt)
{
    platform::CLocaleScope cLocale;
    char buf[512];
    // strftime returns 0 when the text does not fit in buf, so an overlong result has length 0, as
    // a null format has.
    size_t n = std::strftime(buf, sizeof buf, fmt ? fmt : "", &t);
    return CString(buf, static_cast<int>(n));
}
} // namespace

CTime::CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST)
{
    std::tm t{};
    t.tm_year = nYear - 1900;
    t.tm_mon = nMonth - 1;
    t.tm_mday = nDay;
    t.tm_hour = nHour;
    t.tm_min = nMin;
    t.tm_sec = nSec;
    t.tm_isdst = nDST;
    // mktime reads the fields as local time and carries those out of range, so 31 April becomes 1
    // May; SetDateTime refuses such a date instead.
    time_t v = std::mktime(&t);
    // A time that mktime cannot represent is stored as 0, the start of 1970 in UTC.
    m_time = v == static_cast<time_t>(-1) ? 0 : v;
}

CTime CTime::GetCurrentTime() { return CTime(std::time(nullptr)); }

// The stored time has no zone, so every getter and Format convert it here to the host's local
// time.
std::tm CTime::local() const
{
    std::tm t{};
    time_t v = m_time;
    localtime_r(&v, &t);
    return t;
}

int CTime::GetYear() const { return local().tm_year + 1900; }
int CTime::GetMonth() const { return local().tm_mon + 1; }
int CTime::GetDay() const { return local().tm_mday; }
int CTime::GetHour() const { return local().tm_hour; }
int CTime::GetMinute() const { return local().tm_min; }
int CTime::GetSecond() const { return local().tm_sec; }
// tm_wday counts from Sunday as 0; the result runs from 1 for Sunday to 7 for Saturday.
int CTime::GetDayOfWeek() const { return local().tm_wday + 1; }
CString CTime::Format(const char* pszFormat) const { return formatTm(local(), pszFormat); }

COleDateTime::COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    SetDateTime(nYear, nMonth, nDay, nHour, nMin, nSec);
}

// Keeps the local clock reading as plain date and time fields; the zone is not stored.
COleDateTime::COleDateTime(const CTime& t)
{
    std::tm lt{};
    time_t v = t.GetTime();
    localtime_r(&v, &lt);
    SetDateTime(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min, lt.tm_sec);
}

COleDateTime COleDateTime::GetCurrentTime() { return COleDateTime(CTime::GetCurrentTime()); }

int COleDateTime::SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec)
{
    if (!validDate(nYear, nMonth, nDay, nHour, nMin, nSec)) {
        // 0.0 is also midnight of 1899-12-30, so only m_status tells a refused date from that one.
        m_dt = 0.0;
        m_status = invalid;
        return 1;
    }
    long long days = daysFromCivil(nYear, static_cast<unsigned>(nMonth), static_cast<unsigned>(nDay)) - oleEpoch;
    // The time of day as a part of a day. 06:00 is 0.25, so 1899-12-29 06:00 is stored as -1.25,
    // not -0.75.
    double frac = (nHour * 3600 + nMin * 60 + nSec) / 86400.0;
    // Before the epoch the fraction is stored with the sign of the day count.
    m_dt = days >= 0 ? static_cast<double>(days) + frac : static_cast<double>(days) - frac;
    m_status = valid;
    return 0;
}

// Undoes SetDateTime. It writes out only when it returns true, so callers must test the result
// before reading the fields.
bool COleDateTime::toTm(std::tm& out) const
{
    if (m_status != valid || !std::isfinite(m_dt))
        return false;
    // Cutting towards zero separates the day from the time on both sides of the epoch: -1.25 gives
    // day -1 and 0.25, which is 06:00.
    double whole = std::trunc(m_dt);
    double frac = std::fabs(m_dt - whole);
    // Most times of day have no exact binary fraction, so the seconds are rounded; cutting them
    // could show one second too few.
    long long secs = std::llround(frac * 86400.0);
    long long days = static_cast<long long>(whole);
    if (secs >= 86400) {
        secs -= 86400;
        days += m_dt >= 0 ? 1 : -1;
    }
    int y, m, d;
    civilFromDays(days + oleEpoch, y, m, d);
    out = std::tm{};
    out.tm_year = y - 1900;
    out.tm_mon = m - 1;
    out.tm_mday = d;
    out.tm_hour = static_cast<int>(secs / 3600);
    out.tm_min = static_cast<int>((secs / 60) % 60);
    out.tm_sec = static_cast<int>(secs % 60);
    // The inner + 7 lifts a negative remainder: day 0 gives -25569 % 7 = -5, then 2, then 6, a
    // Saturday.
    out.tm_wday = static_cast<int>(((days + oleEpoch) % 7 + 7 + 4) % 7); // 1970-01-01 was a Thursday
    return true;
}

// This getter and those below give -1 when the status is not valid or the value is not finite.
int COleDateTime::GetYear() const { std::tm t; return toTm(t) ? t.tm_year + 1900 : -1; }
int COleDateTime::GetMonth() const { std::tm t; return toTm(t) ? t.tm_mon + 1 : -1; }
int COleDateTime::GetDay() const { std::tm t; return toTm(t) ? t.tm_mday : -1; }
int COleDateTime::GetHour() const { std::tm t; return toTm(t) ? t.tm_hour : -1; }
int COleDateTime::GetMinute() const { std::tm t; return toTm(t) ? t.tm_min : -1; }
int COleDateTime::GetSecond() const { std::tm t; return toTm(t) ? t.tm_sec : -1; }
int COleDateTime::GetDayOfWeek() const { std::tm t; return toTm(t) ? t.tm_wday + 1 : -1; }

CString COleDateTime::Format(const char* pszFormat) const
{
    std::tm t;
    // The format plays no part here: a null date gives empty text, and any other failure, a valid
    // status with a value that is not finite included, gives the fixed message.
    if (!toTm(t))
        return m_status == null ? CString() : CString("Invalid DateTime");
    return formatTm(t, pszFormat);
}
