/*
 * Blends between two stored colour pairs. The routine sets the pairs, the duration and the start
 * time, while Update turns the game clock into a blend fraction and writes both colours to the
 * material. The current top colour is updated even when there is no material, as the water reads
 * it from here.
 */
#include "world/scenery/ZuTDSkybox.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/SkyRenderer.h"
#include "engine/routine/Waits.h"

namespace {
constexpr const char* kUpdateColor = "EnuUpdateColor";

// Channel-wise, with the fraction clamped so a late routine leaves the end colour showing.
glm::vec4 ClampedLerp(const glm::vec4& a, const glm::vec4& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + (b - a) * t;
}
}  // namespace

void ZuTDSkybox::Start() {
    if (auto* sky = gameObject().GetComponent<engine::SkyRenderer>())
        mat = sky->sharedMaterial;
    // Both pairs are drawn before the routine starts, because it replaces them only after its
    // first wait.
    startTopColor = GetRandColor(true);
    endTopColor = GetRandColor(true);
    startBtmColor = GetRandColor(false);
    endBtmColor = GetRandColor(false);
    engine().routines().Stop(this, kUpdateColor);
    engine().routines().Start(this, kUpdateColor, EnuUpdateColor());
    if (mat)
        mat->SetFloat("_Exponent", 1.0f);
}

engine::Routine ZuTDSkybox::EnuUpdateColor() {
    for (;;) {
        duration = engine().random().Range(MinDuration, MaxDuration);
        startTime = static_cast<float>(engine().time().time);
        co_await engine::WaitForSeconds(duration);
        // The old end has to be copied before a new one is drawn, or the sky would jump at the
        // change.
        startTopColor = endTopColor;
        endTopColor = GetRandColor(true);
        startBtmColor = endBtmColor;
        endBtmColor = GetRandColor(false);
    }
}

void ZuTDSkybox::Update() {
    // 5 s into a 10 s blend gives 0.5. The division holds from the first frame, since duration
    // begins at 2 and is later drawn from 10 to 20.
    percent = (static_cast<float>(engine().time().time) - startTime) / duration;
    currentTopColor = ClampedLerp(startTopColor, endTopColor, percent);
    SetColor(currentTopColor, ClampedLerp(startBtmColor, endBtmColor, percent));
}

void ZuTDSkybox::SetColor(const glm::vec4& topColor, const glm::vec4& btmColor) {
    if (!mat)
        return;
    mat->SetColor("_Color2", topColor);
    mat->SetColor("_Color1", btmColor);
}

glm::vec4 ZuTDSkybox::GetRandColor(bool isTop) {
    engine::Random& random = engine().random();
    const int a = random.Range(0, 2);
    float p, q, v;
    if (isTop) {
        p = 0.5f;
        q = 0.0f;
        v = a == 1 ? random.Range(0.3f, 0.4f) : random.Range(0.0f, 0.1f);
    } else {
        p = 1.0f;
        q = 0.7f;
        v = a == 1 ? 0.9f : 0.7f;
    }
    // Decides which channel gets the largest value: red for 0, blue for 1, green otherwise.
    const int e = random.Range(0, 3);
    glm::vec4 c(0.0f, 0.0f, 0.0f, 1.0f);
    if (e == 0)
        c = {p, v, q, 1.0f};
    else if (e == 1)
        c = {v, q, p, 1.0f};
    else
        c = {q, p, v, 1.0f};
    // A top colour of (0.5, 0.35, 0) becomes (0.525, 0.35, 0). A bottom colour with blue at 1
    // leaves at 1.15, as nothing is clamped here.
    c.r *= RedFactor;
    c.b *= BlueFactor;
    return c;
}
