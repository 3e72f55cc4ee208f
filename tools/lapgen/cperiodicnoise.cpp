/*
 * Builds a smooth random curve from sine waves drawn once in the constructor; evaluating it
 * afterwards draws nothing.
 */
#include "cperiodicnoise.h"

#include "crandom.h"

#include <cmath>

cPeriodicNoise::cPeriodicNoise(cRandom& rng, double period, double amplitude, int firstWave,
                               int lastWave, int stride)
{
    double weights = 0.0;
    for (int n = firstWave; n <= lastWave; n += stride)
    {
        sWave w;
        // A whole number of waves fits the period, so the curve joins up with itself.
        w.k = 2.0 * M_PI * n / period;
        w.phase = rng.Uniform(0.0, 2.0 * M_PI);
        w.amplitude = rng.Uniform(0.3, 1.0);
        weights += w.amplitude;
        m_Waves.push_back(w);
    }
    // Sizes now sum to amplitude, which bounds the curve: 0.5 and 1.0 become 0.1 and 0.2 for 0.3.
    for (sWave& w : m_Waves)
        w.amplitude *= amplitude / weights;
}

double cPeriodicNoise::operator()(double s) const
{
    double sum = 0.0;
    for (const sWave& w : m_Waves)
        sum += w.amplitude * std::sin(w.k * s + w.phase);
    return sum;
}

// Second derivative of the curve by s, term by term.
double cPeriodicNoise::Bend(double s) const
{
    double sum = 0.0;
    for (const sWave& w : m_Waves)
        sum -= w.amplitude * w.k * w.k * std::sin(w.k * s + w.phase);
    return sum;
}
