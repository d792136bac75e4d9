/*
 * Springs the shop button in, shrinks it away, shakes it and handles its tap. Show and Hide share
 * hiding_, which marks a button that is still active but on its way out, so that each can tell a
 * finished state from a running shrink.
 */
#include "ui/ZuUINaviShopBtn.h"

#include "engine/core/Engine.h"
#include "ui/ZuUIContainer.h"
#include "ui/ZuUIShopPanel.h"
#include "ui/ZuUISound.h"

void ZuUINaviShopBtn::Show() {
    // Being active is not enough to return here: a shrinking button is active too and has to be
    // brought back.
    if (gameObject().activeSelf() && !hiding_)
        return;
    hiding_ = false;
    gameObject().SetActive(true);
    // Replaces a running shrink, whose completion then never deactivates the button.
    engine()
        .tweens()
        .Scale(transform(), glm::vec3(1.0f), 0.3f)
        .SetEase(engine::Ease::OutElastic)
        .SetUseRealTime(true);
}

void ZuUINaviShopBtn::Hide() {
    if (!gameObject().activeSelf() || hiding_)
        return;
    hiding_ = true;
    engine::TweenManager& tw = engine().tweens();
    tw.CancelAll(&gameObject());
    // A cut-off shake would leave the button tilted.
    transform().SetLocalEulerAngles(glm::vec3(0.0f));
    tw.Scale(transform(), glm::vec3(0.0f), 0.3f)
        .SetEase(engine::Ease::InBack)
        .SetUseRealTime(true)
        .SetOnComplete([this] {
            hiding_ = false;
            gameObject().SetActive(false);
        });
}

void ZuUINaviShopBtn::FocusAniCurrentCoinLack() {
    engine::TweenManager& tw = engine().tweens();
    // Cancels by id so that only an earlier shake ends and a running Show keeps scaling.
    tw.Cancel(uniqueIdFocusLackCoinShopBtn);
    transform().SetLocalEulerAngles(glm::vec3(0.0f));
    transform().SetLocalEulerAngles({0.0f, 0.0f, -0.01f});
    // Six loops of 0.3 s, so 1.8 s in all, after which the button is set level again.
    uniqueIdFocusLackCoinShopBtn =
        tw.RotateLocalZ(transform(), -10.0f, 0.3f)
            .SetEase(engine::Ease::Shake)
            .SetUseRealTime(true)
            .SetLoops(6, engine::LoopType::Restart)
            .SetOnComplete([this] { transform().SetLocalEulerAngles(glm::vec3(0.0f)); })
            .id();
}

void ZuUINaviShopBtn::OnClick() {
    ZuUIShopPanel* shop = ZuUIShopPanel::Instance;
    // With the shop already open a tap gets only the warning click.
    if (shop && shop->isShown()) {
        ZuUISound::ClickWarning(engine());
        return;
    }
    ZuUISound::ClickNormal(engine());
    if (!shop)
        return;
    if (ZuUIContainer::Instance)
        ZuUIContainer::Instance->HideLastShownScenePanel(false);
    shop->Show();
}
