// Calendar times of stored designs: CTime as whole seconds, COleDateTime as a day
// count from 30 December 1899 with a validity status.
#pragma once

#include "platform/CString.h"
#include "platform/Types.h"

#include <ctime>

// Two value types hold a calendar time: one wraps a time_t, the other keeps a double beside a
// status. Neither stores year, month or hour; these are asked for through getters, and each class
// has a private helper that deals in std::tm. A time_t converts implicitly to the first, and a
// double or a CTime to the second.
class CTime {
public:
    CTime() = default;
    CTime(time_t t) : m_time(t) {}
    // Local time; an impossible date gives the time 0.
    CTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec, int nDST = -1);

    static CTime GetCurrentTime();
    time_t GetTime() const { return m_time; }
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday
    CString Format(const char* pszFormat) const;

    friend bool operator==(const CTime& a, const CTime& b) { return a.m_time == b.m_time; }
    friend bool operator!=(const CTime& a, const CTime& b) { return a.m_time != b.m_time; }
    friend bool operator<(const CTime& a, const CTime& b) { return a.m_time < b.m_time; }

private:
    std::tm local() const;
    time_t m_time = 0;
};

class COleDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2, error = -1 };

    // A default object is valid and holds day 0, which is 30 December 1899, not an empty date.
    COleDateTime() = default;
    COleDateTime(double dt) : m_dt(dt) {}
    COleDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    COleDateTime(const CTime& t);

    static COleDateTime GetCurrentTime();
    int SetDateTime(int nYear, int nMonth, int nDay, int nHour, int nMin, int nSec);
    int SetDate(int nYear, int nMonth, int nDay) { return SetDateTime(nYear, nMonth, nDay, 0, 0, 0); }
    // Changes the status alone; m_dt keeps its number.
    void SetStatus(DateTimeStatus s) { m_status = s; }
    DateTimeStatus GetStatus() const { return m_status; }

    // Calendar fields; -1 when the date is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    int GetDayOfWeek() const; // 1 = Sunday
    CString Format(const char* pszFormat) const;

    friend bool operator==(const COleDateTime& a, const COleDateTime& b)
    {
        // The day counts are compared exactly, with no tolerance, and the status counts too: the
        // same m_dt marked valid and null is unequal.
        return a.m_status == b.m_status && a.m_dt == b.m_dt;
    }

    DateTimeStatus m_status = valid;
    double m_dt = 0.0;

private:
    bool toTm(std::tm& out) const;
};
