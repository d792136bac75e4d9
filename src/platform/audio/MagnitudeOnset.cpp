/*
 * Finds onsets hop by hop with aubio's parts. The constructor takes the buffers; Do slides the
 * window, weights it, reduces its spectrum to one number and lets the peak picker judge it. Sample
 * counts then place the onset and drop those too close to the last. lastOnset_ includes the delay,
 * which last() takes off again.
 */
#include "platform/audio/MagnitudeOnset.h"

#define AUBIO_UNSTABLE 1
#include <aubio/aubio.h>

#include <cmath>
#include <cstring>
#include <initializer_list>

namespace platform {

namespace {
fvec_t* F(void* p) {
    return static_cast<fvec_t*>(p);
}
}  // namespace

// Times become whole samples: at 44100 Hz, 120 ms gives a minioi_ of 5292, and a hop of 256 gives
// a delay_ of 1100 (1100.8 cut off).
MagnitudeOnset::MagnitudeOnset(const Settings& s)
    : window_(s.window),
      hop_(s.hop),
      compress_(std::strcmp(s.method, "hfc") == 0),
      silenceDb_(s.silenceDb),
      minioi_(static_cast<uint64_t>(std::floor(s.minioiMs / 1000.0f * s.sampleRate + 0.5f))),
      // aubio's default delay of 4.3 hops, kept in whole samples as it keeps it.
      delay_(static_cast<uint64_t>(4.3f * static_cast<float>(s.hop))) {
    const auto win = static_cast<uint_t>(window_);
    win_ = new_aubio_window(const_cast<char*>("hanningz"), win);
    frame_ = new_fvec(win);
    weighted_ = new_fvec(win);
    input_ = new_fvec(static_cast<uint_t>(hop_));
    complex_ = new_fvec(win);
    grain_ = new_cvec(win);
    desc_ = new_fvec(1);
    out_ = new_fvec(1);
    specdesc_ = new_aubio_specdesc(s.method, win);
    peaks_ = new_aubio_peakpicker();
    if (peaks_)
        aubio_peakpicker_set_threshold(static_cast<aubio_peakpicker_t*>(peaks_), s.threshold);
    // Made last, so a null fft_ also tells ok() and Do() that the window, descriptor or peak
    // picker failed.
    if (win_ && specdesc_ && peaks_)
        fft_ = new_aubio_fft(win);
}

MagnitudeOnset::~MagnitudeOnset() {
    if (fft_)
        del_aubio_fft(static_cast<aubio_fft_t*>(fft_));
    if (peaks_)
        del_aubio_peakpicker(static_cast<aubio_peakpicker_t*>(peaks_));
    if (specdesc_)
        del_aubio_specdesc(static_cast<aubio_specdesc_t*>(specdesc_));
    if (grain_)
        del_cvec(static_cast<cvec_t*>(grain_));
    for (void* v : {win_, frame_, weighted_, input_, complex_, desc_, out_})
        if (v)
            del_fvec(F(v));
}

bool MagnitudeOnset::Do(const float* hop) {
    if (!fft_)
        return false;
    fvec_t* frame = F(frame_);
    fvec_t* weighted = F(weighted_);
    cvec_t* grain = static_cast<cvec_t*>(grain_);
    // Slide the window on by one hop.
    const int keep = window_ - hop_;
    // The ranges overlap (768 of 1024 samples move down by 256), so this must be memmove.
    std::memmove(frame->data, frame->data + hop_, sizeof(smpl_t) * static_cast<size_t>(keep));
    std::memcpy(frame->data + keep, hop, sizeof(smpl_t) * static_cast<size_t>(hop_));
    std::memcpy(F(input_)->data, hop, sizeof(smpl_t) * static_cast<size_t>(hop_));
    for (int i = 0; i < window_; ++i)
        weighted->data[i] = frame->data[i] * F(win_)->data[i];
    fvec_shift(weighted);
    // The magnitudes alone.
    aubio_fft_do_complex(static_cast<aubio_fft_t*>(fft_), weighted, F(complex_));
    aubio_fft_get_norm(F(complex_), grain);
    if (compress_)
        cvec_logmag(grain, 1.0f);
    aubio_specdesc_do(static_cast<aubio_specdesc_t*>(specdesc_), grain, F(desc_));
    aubio_peakpicker_do(static_cast<aubio_peakpicker_t*>(peaks_), F(desc_), F(out_));

    const smpl_t peak = F(out_)->data[0];
    bool onset = false;
    if (peak > 0.0f) {
        if (aubio_silence_detection(F(input_), silenceDb_) != 1) {
            // The peak is a position in hops: 1.5 with a hop of 256 lies 384 samples after this
            // hop's start.
            const uint64_t at =
                totalFrames_ + static_cast<uint64_t>(std::floor(peak * hop_ + 0.5f));
            if (lastOnset_ + minioi_ < at) {
                // At the very start an onset before the delay cannot be placed.
                if (!(lastOnset_ > 0 && delay_ > at)) {
                    // Never stored below delay_, so last() cannot fall below zero once an onset is
                    // reported.
                    lastOnset_ = at > delay_ ? at : delay_;
                    onset = true;
                }
            }
        }
    } else if (totalFrames_ <= delay_ && aubio_silence_detection(F(input_), silenceDb_) == 0) {
        // Sound from the first hops on counts as an onset at the start.
        if (totalFrames_ == 0 || lastOnset_ + minioi_ < totalFrames_) {
            // The delay is added because last() subtracts it: an onset in the first hop comes out
            // at 0.
            lastOnset_ = totalFrames_ + delay_;
            onset = true;
        }
    }
    // Counted only now, so the tests above see the position of this hop's first sample.
    totalFrames_ += static_cast<uint64_t>(hop_);
    return onset;
}

}  // namespace platform
