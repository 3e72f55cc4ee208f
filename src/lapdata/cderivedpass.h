#pragma once

#include "util/chelpoffer.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>

class cCarStateArray;

// What a lap's samples need once read: their direction vectors normalised and their derived
// values (cCarState::Derive) computed, on two threads while the file is still being read. The
// spare thread finishes the samples whose neighbours are read, and what is left when reading ends
// is shared between both threads. A sample's values depend only on its own directions and the
// read fields of its neighbours, so the pieces may be done in any order and give the same results
// as one pass would.
class cDerivedPass
{
public:
    // For a lap of count samples; the array reserves room for all of them (Reserve), so that it
    // can grow while the spare thread reads it.
    cDerivedPass(cCarStateArray& states, std::size_t count);
    // Without Finish (the read failed): stops the spare thread, leaving values underived.
    ~cDerivedPass();
    cDerivedPass(const cDerivedPass&) = delete;
    cDerivedPass& operator=(const cDerivedPass&) = delete;

    // The first n samples are read in full. Called by the reading thread with growing n.
    void Read(std::size_t n)
    {
        if (n >= m_NextMark)
            Publish(n);
    }
    // What the consistency checks found over the whole lap.
    struct sFailures
    {
        std::size_t samples = 0; // samples that failed at least one check
        unsigned checks = 0;     // every check that failed (cCarState::CHECK_…)
    };

    // Every sample is read: finishes what is left, together with the spare thread, and waits for
    // it.
    sFailures Finish();

private:
    void Publish(std::size_t n);
    // Claims pieces and finishes them until none are left or the pass is stopped.
    void Work();
    // Waits until the samples below n are read; false when the pass was stopped.
    bool WaitForRead(std::size_t n);
    sFailures DerivePiece(std::size_t piece);

    cCarStateArray& m_States;
    const std::size_t m_Count;
    const std::size_t m_Pieces;
    std::size_t m_NextMark = 0; // the reading thread's own: when to publish next

    // Sequentially consistent, with m_WakeAt: either the reader sees that the spare thread waits,
    // or the spare thread sees what was read.
    std::atomic<std::size_t> m_Read{0};
    static constexpr std::size_t kNobodyWaits = static_cast<std::size_t>(-1);
    std::atomic<std::size_t> m_WakeAt{kNobodyWaits}; // read count that wakes the spare thread
    std::atomic<std::size_t> m_NextPiece{0};
    std::atomic<std::size_t> m_FailedSamples{0};
    std::atomic<unsigned> m_FailedChecks{0};
    std::mutex m_Lock;
    std::condition_variable m_ReadMore;
    bool m_Stop = false;
    cHelpOffer m_Offer; // last: the spare thread may start on the work once it is made
};
