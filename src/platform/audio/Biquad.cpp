/*
 * Turns a filter kind, frequency and Q into the normalised coefficients that Process uses.
 */
#include "platform/audio/Biquad.h"

#include <cmath>

namespace platform {

void Biquad::Set(Kind kind, double sampleRate, double frequency, double q) {
    const double w = 2.0 * M_PI * frequency / sampleRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / (2.0 * q);
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    switch (kind) {
        case Kind::LowPass:
            b0 = (1.0 - cw) / 2.0;
            b1 = 1.0 - cw;
            b2 = b0;
            break;
        case Kind::HighPass:
            b0 = (1.0 + cw) / 2.0;
            b1 = -(1.0 + cw);
            b2 = b0;
            break;
        case Kind::BandPass:
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
    }
    // Every coefficient is divided by a0 once here, so Process needs no division per sample.
    const double a0 = 1.0 + alpha;
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0 * cw / a0;
    a2_ = (1.0 - alpha) / a0;
    // State built up under the old coefficients would ring on in the new filter, so it is cleared.
    Reset();
}

}  // namespace platform
