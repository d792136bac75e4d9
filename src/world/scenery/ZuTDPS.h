// ZuTDPS: a one-shot particle effect. It is parked inactive, jumps to a world position when
// played and parks itself again once a run has lasted the effect's duration, then tells its
// finish listeners. Playing again during a run restarts it where asked and moves the end
// back, so listeners hear only the end of the last run; Stop never tells them. A listener may
// remove itself (or add others) while it is being called.
#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class ParticleSystem;
struct ParticleMainSettings;
}  // namespace engine

class ZuTDPS : public engine::Component {
  public:
    // The colour the colour variants write; a single colour has min equal to max.
    struct StartColor {
        glm::vec4 min{1.0f};
        glm::vec4 max{1.0f};
    };

    static constexpr size_t ReservedFinishListeners = 4;

    ZuTDPS() { onFinishPlay.reserve(ReservedFinishListeners); }

    void Awake() override;

    void Play(const glm::vec3& vec3Pos);
    void Play(const glm::vec3& vec3Pos, const glm::vec4& color);
    void Play(const glm::vec3& vec3Pos, const glm::vec4& minColor, const glm::vec4& maxColor);
    void Play(const glm::vec3& vec3Pos, const glm::vec4& minColor, const glm::vec4& maxColor,
              int maxParticles);
    void Stop();
    void SetColor(const glm::vec4& color);
    void SetColor(const glm::vec4& minColor, const glm::vec4& maxColor);
    float GetDuration() const;

    // The finish event: `key` names a listener so that it can be removed again.
    void AddFinishListener(const void* key, std::function<void()> fn);
    void RemoveFinishListener(const void* key);
    size_t FinishListenerCount() const;

    engine::ParticleSystem* particleSystem() const { return ps; }

  protected:
    // The end of a run: park the effect, then raise the finish event.
    virtual void OnFinished();

  private:
    struct Listener {
        const void* key = nullptr;
        std::function<void()> fn;
        bool removed = false;
    };

    bool Bind();
    void StopParticles();
    void RaiseFinishPlay();
    engine::Routine EnuStop();

    engine::ParticleSystem* ps = nullptr;
    engine::ParticleMainSettings* psMain = nullptr;
    StartColor startColor;
    std::vector<Listener> onFinishPlay;
    int raising = 0;
};
