#pragma once

#include <functional>

// Work offered to the program's one spare thread, which lends a hand to a job the offering thread
// is doing anyway. The work must be such that the offering thread could finish the job alone:
// typically it claims pieces of the job until none are left, and the offering thread does the
// same. The spare thread runs the work at most once, and only if it takes it up before the offer
// is withdrawn; whoever offers never waits for it to start. One offer is open at a time: while
// the spare thread serves one, a second offer is turned down and its maker works alone. The
// spare thread never runs at a higher priority than a thread it has helped.
class cHelpOffer
{
public:
    // An empty work offers nothing; neither does an offer when the spare thread cannot be
    // started.
    explicit cHelpOffer(std::function<void()> work);
    // Withdraws the offer.
    ~cHelpOffer();
    cHelpOffer(const cHelpOffer&) = delete;
    cHelpOffer& operator=(const cHelpOffer&) = delete;

    // Takes the offer back: on return the spare thread neither runs the work nor ever will. Waits
    // only while the spare thread is inside the work.
    void Withdraw();
    // Whether the spare thread was free to take the offer.
    bool IsOpen() const { return m_Open; }

private:
    bool m_Open = false;
};
