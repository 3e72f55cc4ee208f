#pragma once

#include "ccarstate.h"

#include <memory>
#include <vector>

// The samples of a lap, owned: clearing or destroying the array deletes them. A long lap holds
// 180000 samples, so they live in large blocks rather than one allocation each, and a sample once
// added never moves: pointers to it stay valid.
class cCarStateArray
{
public:
    cCarStateArray() = default;
    ~cCarStateArray();
    cCarStateArray(const cCarStateArray&) = delete;
    cCarStateArray& operator=(const cCarStateArray&) = delete;

    // Room for count samples in all, for a lap whose size is known: appending up to that many
    // never moves the table of blocks, so another thread may read the samples already appended
    // while more are appended, and the last block holds no more than the samples need. Appending
    // more than count then throws std::length_error. Clear lifts the limit.
    void Reserve(std::size_t count);
    // A new sample of the car at the end of the array, for the loader to fill in.
    cCarState* Append(const cCar* car);
    void Clear();

    std::size_t GetCount() const { return m_Count; }
    // The memory the blocks take.
    std::size_t GetBytes() const;
    bool IsEmpty() const { return m_Count == 0; }
    const cCarState* Item(std::size_t i) const { return &m_Blocks[i / kBlock].get()[i % kBlock]; }
    cCarState* Item(std::size_t i) { return &m_Blocks[i / kBlock].get()[i % kBlock]; }

    // A full block is a mapping of its own, its pages faulted in at once; full blocks of cleared
    // arrays are kept for the next (cBlockPool).
    static constexpr std::size_t kBlockBytes = 2 * 1024 * 1024;
    static constexpr std::size_t kBlock = kBlockBytes / sizeof(cCarState);

private:
    struct sFree
    {
        bool pooled = false;
        void operator()(cCarState* block) const;
    };
    using tBlock = std::unique_ptr<cCarState, sFree>;
    static tBlock NewBlock(std::size_t samples);

    // While a lap loads, the reading thread appends a sample at a time and the spare thread looks
    // up the table of blocks for every sample it finishes. The count (and the reader's own data
    // around the array) must not share a cache line with the table, or the two threads would pass
    // that line back and forth for every sample.
    alignas(64) std::vector<tBlock> m_Blocks;
    alignas(64) std::size_t m_Count = 0;
    std::size_t m_Capacity = 0; // samples the blocks hold
    std::size_t m_Reserved = 0;
};
