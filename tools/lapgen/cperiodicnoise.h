#pragma once

#include <vector>

class cRandom;

// A smooth random function of the distance round a closed lap: a sum of whole-numbered sine
// waves with random phases, so that it joins itself at the start line. It never exceeds the
// amplitude in magnitude.
class cPeriodicNoise
{
public:
    cPeriodicNoise() = default;
    // Waves of firstWave, firstWave + stride, ... up to lastWave cycles per period.
    cPeriodicNoise(cRandom& rng, double period, double amplitude, int firstWave, int lastWave,
                   int stride = 1);

    double operator()(double s) const;
    // How fast the slope of the function changes at s, per unit of s squared.
    double Bend(double s) const;

private:
    struct sWave
    {
        double k = 0.0; // radians per metre
        double phase = 0.0;
        double amplitude = 0.0;
    };
    std::vector<sWave> m_Waves;
};
