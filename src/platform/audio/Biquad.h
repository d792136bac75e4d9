// Biquad: one second-order IIR filter section (low-pass, high-pass or band-pass), used to split
// music into the bands the beat detector listens to. Processing keeps only two values of
// state, so it costs a few multiplications per sample and never allocates.
#pragma once

namespace platform {

class Biquad {
  public:
    enum class Kind { LowPass, HighPass, BandPass };

    void Set(Kind kind, double sampleRate, double frequency, double q);
    void Reset() { z1_ = z2_ = 0.0; }
    float Process(float x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return static_cast<float>(y);
    }

  private:
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;
    double z1_ = 0.0, z2_ = 0.0;
};

}  // namespace platform
