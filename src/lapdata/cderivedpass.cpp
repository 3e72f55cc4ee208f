#include "cderivedpass.h"

#include "ccarstatearray.h"

#include <algorithm>

namespace
{
constexpr std::size_t kSpan = 5;    // neighbours this far away give the derived values
constexpr std::size_t kPiece = 256; // samples claimed at a time: small enough that neither thread
                                    // is left waiting long for the other at the end
// Samples the spare thread lets the reader get ahead before it wakes again. Finishing a sample
// takes longer than reading it, so the spare thread waits mostly at the start, where it should
// not wait long.
constexpr std::size_t kBatch = kPiece;
// A lap of fewer pieces is finished faster alone: waking the spare thread for every batch costs
// more than it saves (a one-minute lap of 6000 samples loaded in 0.63 ms alone, 0.72 ms with help).
constexpr std::size_t kPiecesWorthHelp = 32;
// Every build counts the failed checks for one report per lap; debug builds also report each
// failed check where it happens.
#ifdef NDEBUG
constexpr bool kReportEverySample = false;
#else
constexpr bool kReportEverySample = true;
#endif

std::size_t PieceCount(std::size_t count)
{
    return (count + kPiece - 1) / kPiece;
}
} // namespace

cDerivedPass::cDerivedPass(cCarStateArray& states, std::size_t count)
    : m_States(states), m_Count(count), m_Pieces(PieceCount(count)), m_NextMark(kPiece),
      m_Offer(m_Pieces >= kPiecesWorthHelp ? std::function<void()>([this] { Work(); })
                                           : std::function<void()>())
{
}

cDerivedPass::~cDerivedPass()
{
    {
        const std::lock_guard<std::mutex> lock(m_Lock);
        m_Stop = true;
    }
    m_ReadMore.notify_all();
    m_Offer.Withdraw();
}

void cDerivedPass::Publish(std::size_t n)
{
    m_Read.store(n);
    // The spare thread sleeps until a batch is ready; waking it for less would cost the reading
    // thread a system call for each piece. The lock orders the wake-up after its check.
    if (n >= m_WakeAt.load())
    {
        {
            const std::lock_guard<std::mutex> lock(m_Lock);
        }
        m_ReadMore.notify_all();
    }
    m_NextMark = n + kPiece;
}

cDerivedPass::sFailures cDerivedPass::Finish()
{
    Publish(m_Count);
    Work();
    m_Offer.Withdraw();
    return {m_FailedSamples.load(), m_FailedChecks.load()};
}

void cDerivedPass::Work()
{
    for (;;)
    {
        const std::size_t piece = m_NextPiece.fetch_add(1);
        if (piece >= m_Pieces)
            return;
        // The last sample of the piece needs its next neighbour read.
        const std::size_t end = std::min((piece + 1) * kPiece, m_Count);
        if (!WaitForRead(std::min(end + kSpan, m_Count)))
            return;
        const sFailures failed = DerivePiece(piece);
        if (failed.samples)
        {
            m_FailedSamples.fetch_add(failed.samples);
            m_FailedChecks.fetch_or(failed.checks);
        }
    }
}

bool cDerivedPass::WaitForRead(std::size_t n)
{
    if (m_Read.load() >= n)
        return true;
    std::unique_lock<std::mutex> lock(m_Lock);
    m_WakeAt.store(std::min(n + kBatch, m_Count));
    m_ReadMore.wait(lock, [&] { return m_Stop || m_Read.load() >= n; });
    m_WakeAt.store(kNobodyWaits);
    return !m_Stop;
}

cDerivedPass::sFailures cDerivedPass::DerivePiece(std::size_t piece)
{
    const std::size_t begin = piece * kPiece;
    const std::size_t end = std::min(begin + kPiece, m_Count);
    sFailures failed;
    for (std::size_t i = begin; i < end; ++i)
    {
        cCarState& state = *m_States.Item(i);
        unsigned checks = state.CheckDirections();
        // Samples 1 … count−2 get derived values and are checked; the first and the last keep
        // zeros.
        if (i == 0 || i + 1 == m_Count)
            continue;
        const cCarState& prev = *m_States.Item(i >= kSpan ? i - kSpan : 0);
        const cCarState& next = *m_States.Item(std::min(i + kSpan, m_Count - 1));
        checks |= kReportEverySample ? state.ComputeDerived(prev, next) : state.Derive(prev, next);
        failed.samples += checks != 0;
        failed.checks |= checks;
    }
    return failed;
}
