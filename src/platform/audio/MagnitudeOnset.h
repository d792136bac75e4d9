// MagnitudeOnset: an onset detector for spectral descriptions that read only the magnitude
// of the spectrum ("energy", "hfc"). It gives the same onsets as aubio's onset object with the
// same settings, built from aubio's own pieces (window, FFT, descriptor, peak picker, silence
// gate), but skips the phase of every bin, which those descriptions never read and which costs
// an atan2 per bin. Memory is taken only when it is built.
#pragma once

#include <cstdint>

namespace platform {

class MagnitudeOnset {
  public:
    struct Settings {
        const char* method = "energy";  // "energy" or "hfc"
        int window = 1024;
        int hop = 256;
        int sampleRate = 44100;
        float threshold = 0.3f;
        float minioiMs = 50.0f;
        float silenceDb = -70.0f;
    };

    explicit MagnitudeOnset(const Settings& settings);
    ~MagnitudeOnset();
    MagnitudeOnset(const MagnitudeOnset&) = delete;
    MagnitudeOnset& operator=(const MagnitudeOnset&) = delete;

    bool ok() const { return fft_ != nullptr; }
    // One hop of `hop` samples; true when it marks an onset.
    bool Do(const float* hop);
    // The last onset, in samples from the start, corrected for the detector's delay.
    int64_t last() const { return lastOnset_ - delay_; }

  private:
    int window_, hop_;
    bool compress_;
    float silenceDb_;
    uint64_t minioi_, delay_;
    uint64_t lastOnset_ = 0, totalFrames_ = 0;
    void* win_ = nullptr;       // fvec_t: the window's weights
    void* frame_ = nullptr;     // fvec_t: the last `window` samples
    void* weighted_ = nullptr;  // fvec_t
    void* input_ = nullptr;     // fvec_t: the hop, for the silence gate
    void* complex_ = nullptr;   // fvec_t
    void* grain_ = nullptr;     // cvec_t
    void* desc_ = nullptr;      // fvec_t
    void* out_ = nullptr;       // fvec_t
    void* fft_ = nullptr;       // aubio_fft_t
    void* specdesc_ = nullptr;  // aubio_specdesc_t
    void* peaks_ = nullptr;     // aubio_peakpicker_t
};

}  // namespace platform
