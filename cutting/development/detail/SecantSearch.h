// What the seam fits' secant searches share: the closest position measured, which a fit
// that does not settle ends on, and the bracket that holds the wanted width once trials
// have been seen on both sides of it. Each fit keeps its own steps, limits and stops.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

template <class Position = double>
class SecantSearch {
public:
    // Of two trials equally close the first measured is kept, or the later one (a fit
    // that closes in on the width ends nearer it).
    enum class Ties { first, latest };

    // A trial is kept only when its error is smaller in size than bound (with
    // Ties::latest, no larger): a search that caps its errors never keeps one past the
    // cap.
    explicit SecantSearch(Ties ties = Ties::first, double bound = std::numeric_limits<double>::infinity())
        : m_ties(ties), m_bestError(bound)
    {
    }

    // Keeps at as the closest position when its error is smaller in size than the
    // closest one's (with Ties::latest, no larger). Whether it was kept.
    bool Keep(const Position& at, double error)
    {
        const double size = std::fabs(error), bestSize = std::fabs(m_bestError);
        if (!(m_ties == Ties::latest ? size <= bestSize : size < bestSize))
            return false;
        m_kept = true;
        m_best = at;
        m_bestError = error;
        return true;
    }
    bool HasBest() const { return m_kept; }
    // The closest position; a default position until one is kept.
    const Position& Best() const { return m_best; }
    // The closest position's error as it was given; the bound until one is kept.
    double BestError() const { return m_bestError; }

    // A trial's side of the width: a panel narrower than wanted, or wider. Until both
    // sides have been seen each trial takes its side's place; after that the bracket
    // only ever narrows: a trial outside it (its ends are in it) changes neither side.
    void Take(double at, bool narrower)
    {
        if (Bracketed() && (at - m_narrower) * (at - m_wider) > 0.0)
            return;
        (narrower ? m_narrower : m_wider) = at;
        (narrower ? m_narrowerSeen : m_widerSeen) = true;
    }
    bool Bracketed() const { return m_narrowerSeen && m_widerSeen; }
    // The latest position taken on each side; 0 until that side is seen.
    double Narrower() const { return m_narrower; }
    double Wider() const { return m_wider; }
    double Low() const { return std::min(m_narrower, m_wider); }
    double High() const { return std::max(m_narrower, m_wider); }
    double Middle() const { return (m_narrower + m_wider) / 2.0; }
    // A step's next position kept inside the bracket: the bracket's middle when next
    // lands on or beyond one of its ends (or is no number). Before the bracket, next.
    double Inside(double next) const
    {
        if (Bracketed() && !(next > Low() && next < High()))
            return Middle();
        return next;
    }

private:
    Ties m_ties;
    bool m_kept = false;
    Position m_best{};
    double m_bestError;
    bool m_narrowerSeen = false, m_widerSeen = false;
    double m_narrower = 0.0, m_wider = 0.0;
};
