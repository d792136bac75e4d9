/*
 * Runs a coin from its hidden start to a paid pickup. Create must come first: it sets the value,
 * gives the coin its own mesh and records the scale that Show later grows to. Show and Hide both
 * cancel running tweens, so a coin shown again starts afresh. A touch pays through the data
 * manager, refreshes the displays and ends in Hide.
 */
#include "world/platform/ZuTDCoin.h"

#include <glm/common.hpp>
#include <nlohmann/json.hpp>

#include "audio/ZuSoundManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/TriggerContact.h"
#include "engine/render/MeshRenderer.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "game/ZuScoreReason.h"
#include "ui/ZuUINaviCoinContainer.h"
#include "world/platform/ZuTDPlatformContainer.h"
#include "world/scenery/ZuTDCanvas.h"
#include "world/scenery/ZuTDCanvasPlayCurrScore.h"
#include "world/scenery/ZuTDPS.h"

namespace {

constexpr int kCoinSides = 24;

// The face in the template's colour, the rim brighter, the edge darker.
engine::Mesh::CoinColors CoinColors(const glm::vec4& color) {
    const glm::vec4 white(1.0f);
    engine::Mesh::CoinColors c;
    c.face = color;
    // With the default colour (1, 0.8, 0.1) the rim becomes (1, 0.87, 0.415) and the edge (0.7,
    // 0.56, 0.07); the edge keeps the colour's alpha.
    c.rim = glm::mix(color, white, 0.35f);
    c.edge = glm::vec4(glm::vec3(color) * 0.7f, color.a);
    return c;
}

}  // namespace

void ZuTDCoin::Configure(const nlohmann::json& params) {
    auto size = params.find("meshSize");
    // Anything but an array of exactly three leaves the default size in place.
    if (size != params.end() && size->is_array() && size->size() == 3) {
        vec3MeshSize = {(*size)[0].get<float>(), (*size)[1].get<float>(), (*size)[2].get<float>()};
    }
    auto color = params.find("color");
    if (color != params.end() && color->is_array() && color->size() == 4) {
        for (int c = 0; c < 4; ++c)
            meshColor[c] = (*color)[c].get<float>();
    }
}

void ZuTDCoin::Create(int _coinCount) {
    coinCount = _coinCount;
    engine::MeshFilter* filter = gameObject().GetComponent<engine::MeshFilter>();
    // A mesh brought by the filter is copied, so the coin draws its own; a built coin reads only x
    // and z of the size.
    if (filter && filter->mesh)
        mesh = *filter->mesh;
    else
        mesh =
            engine::Mesh::Coin(vec3MeshSize.x, vec3MeshSize.z, kCoinSides, CoinColors(meshColor));
    if (filter)
        filter->mesh = &mesh;
    // Must be read before the first Show, which sets the scale to zero.
    vec3ShowScale = transform().localScale();
    gameObject().SetActive(false);
}

void ZuTDCoin::Show(const glm::vec3& vec3LocalPos) {
    gameObject().SetActive(true);
    engine::TweenManager& tweens = engine().tweens();
    tweens.CancelAll(&gameObject());
    transform().SetLocalPosition(vec3LocalPos);
    transform().SetLocalScale(vec3HideScale);
    // The coin stays at zero scale for the 0.5 delay, then grows for 0.7, so it reaches full size
    // 1.2 after Show; OutBack overshoots a little before settling.
    tweens.Scale(transform(), vec3ShowScale, ShowAniDuration)
        .SetEase(engine::Ease::OutBack)
        .SetDelay(ShowAniDelay);
}

void ZuTDCoin::Hide() {
    engine().tweens().CancelAll(&gameObject());
    gameObject().SetActive(false);
}

void ZuTDCoin::OnTriggerEnter(const engine::TriggerContact& contact) {
    if (contact.otherLayer != ZuGameManager::LayerCharacter)
        return;
    // Two contacts in one physics step must not pay twice.
    if (!gameObject().activeInHierarchy())
        return;
    engine().trace().Event("coin").Str("picked", SizeName(coinCount)).Int("value", coinCount);
    ZuDataManager* data = ZuDataManager::Instance;
    if (data)
        data->AddCoin(coinCount);
    if (ZuUINaviCoinContainer::Instance && data)
        ZuUINaviCoinContainer::Instance->SetCoinCount(data->GetCurrCoin(), coinCount);
    if (ZuSoundManager::Instance)
        ZuSoundManager::Instance->PlaySoundTDCoin();
    if (data)
        data->AddCurrentScore(coinCount, ZuScoreReason::Coin);
    if (ZuTDCanvas::Instance && ZuTDCanvas::Instance->currScore)
        ZuTDCanvas::Instance->currScore->UpdateScore(true);
    ZuTDPlatformContainer* platform = ZuTDPlatformContainer::Instance;
    if (platform && platform->coinAddPS)
        platform->coinAddPS->Play(transform().position());
    // The coin is now inactive and fails the check above, which is what stops a second payment.
    Hide();
}

// Any value other than 1 or 3 is named big, not just 5.
const char* ZuTDCoin::SizeName(int coinCount) {
    switch (coinCount) {
        case 1:
            return "small";
        case 3:
            return "middle";
        default:
            return "big";
    }
}
