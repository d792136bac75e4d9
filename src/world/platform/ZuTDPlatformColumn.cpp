/*
 * Create has to run first, because SetLocalPosX and MoveRightMost go straight through
 * cachedTransform, which is null until then. Both write x and y together and keep the local z.
 * Create also fills lBrick, through which the colour and beat calls reach the bricks; a brick that
 * could not be built is logged and left out of that list, so those calls skip it.
 */
#include "world/platform/ZuTDPlatformColumn.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "world/platform/ZuTDPlatformBrick.h"

void ZuTDPlatformColumn::Create(std::string_view brickPref, std::string_view brickTopPref) {
    cachedTransform = &transform();
    lBrick.clear();
    lBrick.reserve(BrickCount);
    // The projected blob shadow needs no receiver on the brick, so the top brick gets none
    // on any graphics interface.
    const std::string_view prefs[BrickCount] = {brickTopPref, brickPref};
    for (int b = 0; b < BrickCount; ++b) {
        engine::GameObject* obj = engine().resources().Instantiate(prefs[b], &gameObject());
        ZuTDPlatformBrick* brick = obj ? obj->GetComponent<ZuTDPlatformBrick>() : nullptr;
        if (!brick) {
            engine().log().Error("ZuTDPlatformColumn: template \"{}\" has no ZuTDPlatformBrick",
                                 prefs[b]);
            continue;
        }
        // Stacked from a running height of 0.5 that drops by 1 before and after each brick.
        const float posY = 0.5f - 1.0f - 2.0f * static_cast<float>(b);
        // The top brick is centred at -0.5 and the lower one at -2.5.
        obj->transform().SetLocalPosition({0.0f, posY, 0.0f});
        brick->Create();
        lBrick.push_back(brick);
    }
}

// Sets height 0 as well as x, so the rise begun by MoveRightMost shows only where its tween writes
// y after this call in a frame.
void ZuTDPlatformColumn::SetLocalPosX(float posX) {
    vec3LocalPos = {posX, 0.0f, cachedTransform->localPosition().z};
    cachedTransform->SetLocalPosition(vec3LocalPos);
}

void ZuTDPlatformColumn::MoveRightMost(float posX) {
    vec3LocalPos = {posX, ShowAniStartPosY, cachedTransform->localPosition().z};
    cachedTransform->SetLocalPosition(vec3LocalPos);
    // OutBack carries the column a little above 0 before it settles there.
    engine()
        .tweens()
        .MoveLocalY(*cachedTransform, 0.0f, ShowAniDuration)
        .SetEase(engine::Ease::OutBack);
}

float ZuTDPlatformColumn::GetPosX() const {
    return transform().position().x;
}

float ZuTDPlatformColumn::GetLocalPosX() const {
    return transform().localPosition().x;
}

void ZuTDPlatformColumn::SetColor(const glm::vec4& color) {
    engine::Random& random = engine().random();
    const glm::vec4 white(1.0f);
    for (int b = 0; b < static_cast<int>(lBrick.size()); ++b) {
        glm::vec4 w(0.0f, 0.0f, 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c) {
            const float vary = random.Range(-0.1f, 0.1f);
            const float darken = random.Range(-0.2f, -0.1f);
            // The darkening is multiplied by b, so the top brick only varies; 0.5 on the lower
            // brick with vary 0.1 and darken -0.2 becomes 0.4.
            w[c] = color[c] + vary + static_cast<float>(b) * darken;
        }
        if (b == 0) {
            lBrick[b]->SetVertexColorFrontBackBottom(w + (white - w) * 0.2f, w + (white - w) * 0.6f,
                                                     w);
        } else {
            lBrick[b]->SetVertexColor(w);
        }
    }
}

void ZuTDPlatformColumn::PlayBeatDetectFX(float addSizeMultiply, bool isEnergy) {
    // Energy beats go to the lower brick, the others to the top one.
    ZuTDPlatformBrick* brick = GetBrick(isEnergy ? 1 : 0);
    if (brick)
        brick->PlayBeatDetectFX(addSizeMultiply);
}

ZuTDPlatformBrick* ZuTDPlatformColumn::GetBrick(int index) const {
    if (index < 0 || index >= static_cast<int>(lBrick.size()))
        return nullptr;
    return lBrick[index];
}
