// Input: what the player did since the last frame. Backends and the headless script queue
// events; the engine hands them to the pointer sink (the UI's event system) at the start of
// the next frame, so every component of a frame sees the same input.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace engine {

// Move: the finger moved while down (backends may send it; drags are told from clicks by it).
enum class PointerPhase { Down, Up, Exit, Move };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;
    glm::vec2 position{540.0f, 960.0f};  // canvas units (see Canvas)
};

// Receives pointer events; the UI's event system implements it.
class PointerSink {
  public:
    virtual ~PointerSink() = default;
    virtual void OnPointer(const PointerEvent& event) = 0;
};

class Input {
  public:
    Input() {
        // Both lists trade places every frame, so both are sized up front.
        queue_.reserve(16);
        pending_.reserve(16);
    }

    void QueuePointer(const PointerEvent& event) { queue_.push_back(event); }
    // The device back key (Escape, Android back) was released.
    void QueueBackKeyUp() { backKeyUpQueued_ = true; }

    // True during the one frame after the back key was released.
    bool backKeyUp() const { return backKeyUp_; }

    void SetPointerSink(PointerSink* sink) { sink_ = sink; }
    PointerSink* pointerSink() const { return sink_; }

    // Called by the engine at the start of a frame.
    void BeginFrame() {
        backKeyUp_ = backKeyUpQueued_;
        backKeyUpQueued_ = false;
        // A sink may queue more events while handling one; those wait for the next frame.
        pending_.swap(queue_);
        for (const PointerEvent& e : pending_) {
            if (sink_)
                sink_->OnPointer(e);
        }
        pending_.clear();
    }

  private:
    std::vector<PointerEvent> queue_;
    std::vector<PointerEvent> pending_;
    PointerSink* sink_ = nullptr;
    bool backKeyUpQueued_ = false;
    bool backKeyUp_ = false;
};

}  // namespace engine
