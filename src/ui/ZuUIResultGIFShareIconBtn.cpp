/*
 * Turns a tap into one GIF share. Configure picks the target from the layout, and ShareTo goes
 * ahead only when the recorder's preview holds a picture, then reports, clicks, shares and blocks
 * the screen in that order. ShareTo is static and takes the engine as an argument, so a caller
 * needs no instance of this button.
 */
#include "ui/ZuUIResultGIFShareIconBtn.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/ZuGameManager.h"
#include "platform/gif/GifRecorder.h"
#include "services/analytics/ZuAnalyticsManager.h"
#include "ui/ZuUIScreenBlockBtn.h"
#include "ui/ZuUISound.h"

namespace {
constexpr float kShareBlockSeconds = 5.0f;
constexpr platform::ShareTarget kTargets[] = {
    platform::ShareTarget::Native, platform::ShareTarget::Facebook, platform::ShareTarget::Twitter,
    platform::ShareTarget::Whatsapp};
}  // namespace

void ZuUIResultGIFShareIconBtn::Configure(const nlohmann::json& params) {
    auto it = params.find("shareType");
    if (it == params.end())
        return;
    // The name has to match exactly, case included. A number counts only when it is an integer, so
    // 1.0 matches no target and ends up in unknownShareType_, with shareType left as it was.
    for (platform::ShareTarget t : kTargets) {
        if ((it->is_string() && it->get<std::string>() == platform::ShareTargetName(t)) ||
            (it->is_number_integer() && it->get<int>() == static_cast<int>(t))) {
            shareType = t;
            return;
        }
    }
    // Configured before it joins its object: the warning waits for Awake.
    unknownShareType_ = it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void ZuUIResultGIFShareIconBtn::Awake() {
    if (!unknownShareType_.empty())
        engine().log().Warning("{} on \"{}\": unknown shareType {}, sharing natively", TypeName(),
                               gameObject().Path(), unknownShareType_);
}

void ZuUIResultGIFShareIconBtn::OnClick() {
    ShareTo(engine(), shareType);
}

void ZuUIResultGIFShareIconBtn::ShareTo(engine::Engine& engine, platform::ShareTarget target) {
    platform::GifRecorder* gif =
        ZuGameManager::Instance ? ZuGameManager::Instance->gifElement : nullptr;
    const engine::Image* preview = gif ? gif->previewImage() : nullptr;
    // A missing game manager, recorder or preview all arrive here as null. The check stands before
    // the report, so a refused tap leaves no analytics entry and no screen block.
    if (!preview || !preview->hasPicture()) {
        ZuUISound::ClickWarning(engine);
        return;
    }
    if (ZuAnalyticsManager::Instance)
        ZuAnalyticsManager::Instance->ShareGIF(platform::ShareTargetName(target));
    ZuUISound::ClickNormal(engine);
    gif->Share(target);
    if (ZuUIScreenBlockBtn::Instance)
        ZuUIScreenBlockBtn::Instance->Show({0.0f, 0.0f, 0.0f, 0.5f}, kShareBlockSeconds);
}
