#pragma once

#include <cstdint>

// A small deterministic generator (SplitMix64). The standard distributions may differ between
// library versions; the demo laps must come out byte for byte the same everywhere.
class cRandom
{
public:
    explicit cRandom(std::uint64_t seed) : m_State(seed) {}

    std::uint64_t Next()
    {
        std::uint64_t z = (m_State += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1).
    double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Uniform(double lo, double hi) { return lo + (hi - lo) * Unit(); }

private:
    std::uint64_t m_State;
};
