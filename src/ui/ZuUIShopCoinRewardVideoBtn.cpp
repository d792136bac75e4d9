/*
 * The cover object holds the button's state: while it is active, taps are refused, and the
 * EnuCheckHasVideo routine takes it off once a video is loaded. Show() starts that routine with no
 * delay, an accepted tap starts it with one, and Hide() stops it. Create() has to run first, as it
 * finds the cover and fills in the coin range.
 */
#include "ui/ZuUIShopCoinRewardVideoBtn.h"

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/routine/Waits.h"
#include "engine/ui/TextLabel.h"
#include "game/ZuAdRewardType.h"
#include "game/ZuDataManager.h"
#include "services/ads/ZuADRewardVideoManager.h"
#include "ui/ZuUILocalizedText.h"
#include "ui/ZuUIScreenBlockBtn.h"
#include "ui/ZuUISound.h"
#include "ui/ZuUITrace.h"

namespace {
bool HasVideo() {
    return ZuADRewardVideoManager::Instance && ZuADRewardVideoManager::Instance->HasAd();
}
}  // namespace

void ZuUIShopCoinRewardVideoBtn::Create() {
    if (engine::GameObject* c = gameObject().Find("Coin Count"))
        coinCountText = c->GetComponent<engine::TextLabel>();
    if (coinCountText) {
        // The term's {0} and {1} are the least and the most a video may pay.
        std::string text = ZuUILocalizedText::Term("Shop/Random Range");
        // Each placeholder is replaced at its first occurrence, and one that the translation lacks
        // is skipped. The 3 is the length of "{0}", so "{0} - {1}" would become "5 - 50".
        for (const auto& [key, value] :
             {std::pair<const char*, int>{"{0}", ZuDataManager::MinRewardADShopCoinCount},
              std::pair<const char*, int>{"{1}", ZuDataManager::MaxRewardADShopCoinCount}})
            if (const size_t at = text.find(key); at != std::string::npos)
                text.replace(at, 3, std::to_string(value));
        coinCountText->SetText(text);
        ZuUITrace::Text(engine(), coinCountText->gameObject(), text);
    }
    fgGameObj = gameObject().Find("Fg");
}

// The cover goes up even if a video is ready; the routine's first check takes it off again.
void ZuUIShopCoinRewardVideoBtn::Show() {
    if (fgGameObj)
        fgGameObj->SetActive(true);
    engine().routines().Start(this, "EnuCheckHasVideo", EnuCheckHasVideo(0.0));
}

void ZuUIShopCoinRewardVideoBtn::Hide() {
    engine().routines().Stop(this, "EnuCheckHasVideo");
}

// The delay comes before the first check, so after a tap the cover stays even if a video is
// already reported as loaded. The routine ends once it has uncovered the button, so a video lost
// later does not bring the cover back.
engine::Routine ZuUIShopCoinRewardVideoBtn::EnuCheckHasVideo(double delay) {
    if (delay > 0.0)
        co_await engine::WaitForSeconds(delay);
    while (!HasVideo())
        co_await engine::WaitForSeconds(CheckInterval);
    if (fgGameObj)
        fgGameObj->SetActive(false);
}

void ZuUIShopCoinRewardVideoBtn::OnClick() {
    // The video is checked again here because the cover only tells what the routine saw last.
    if (!HasVideo() || (fgGameObj && fgGameObj->activeSelf())) {
        ZuUISound::ClickWarning(engine());
        return;
    }
    if (fgGameObj)
        fgGameObj->SetActive(true);
    ZuUIScreenBlockBtn* block = ZuUIScreenBlockBtn::Instance;
    if (block)
        block->ShowWaiting();
    // HasVideo() above has already shown that the instance is not null.
    ZuADRewardVideoManager& video = *ZuADRewardVideoManager::Instance;
    if (!video.ShowAd(true, ZuAdRewardType::ShopCoin)) {
        // Refused: the shop is usable at once. The waiting block is ours unless a video is open.
        if (block && !video.isShown)
            block->Hide();
        if (fgGameObj)
            fgGameObj->SetActive(false);
        ZuUISound::ClickWarning(engine());
        return;
    }
    ZuUISound::ClickNormal(engine());
    engine().routines().Start(this, "EnuCheckHasVideo", EnuCheckHasVideo(RecheckDelayAfterTap));
}
