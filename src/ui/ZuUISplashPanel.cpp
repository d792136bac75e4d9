/*
 * Awake() claims the single instance and makes sure there is an image to colour; Start() launches
 * one routine that does the rest in sequence. The routine samples the frame count and the time,
 * waits, and divides the differences. The fade is left to a tween, whose completion destroys the
 * object.
 */
#include "ui/ZuUISplashPanel.h"

#include "engine/core/Engine.h"
#include "engine/routine/Waits.h"
#include "engine/ui/Image.h"
#include "game/ZuGameManager.h"

void ZuUISplashPanel::Awake() {
    if (!RegisterInstance(this))
        return;
    panelImg = gameObject().GetComponent<engine::Image>();
    if (!panelImg)
        panelImg = &gameObject().AddComponent<engine::Image>();
    panelImg->color = panelColor;
}

void ZuUISplashPanel::Start() {
    engine().routines().Start(this, "EnuStart", EnuStart());
}

engine::Routine ZuUISplashPanel::EnuStart() {
    co_await engine::WaitForFrames(1);
    co_await engine::WaitForFrames(1);
    startFrameCount = static_cast<int64_t>(engine().time().frameCount);
    startTime = engine().time().time;
    co_await engine::WaitForSeconds(ShowDuration);
    const double elapsed = engine().time().time - startTime;
    // The divisor is the time that really passed, as the wait ends on a frame and can overrun: 33
    // frames in 0.55 s give 60. No elapsed time gives 0 instead of a division by zero.
    avgFPS = elapsed > 0.0
                 ? static_cast<float>(
                       static_cast<double>(static_cast<int64_t>(engine().time().frameCount) -
                                           startFrameCount) /
                       elapsed)
                 : 0.0f;
    engine().trace().Event("splash").Num("avgFPS", avgFPS);
    // Reported before the fade starts, while the cover is still opaque.
    if (ZuGameManager::Instance)
        ZuGameManager::Instance->FinishStartSplashPanel(avgFPS);
    engine()
        .tweens()
        .Value(&gameObject(), 1.0f, 0.0f, FadeDuration,
               [this](float a) {
                   panelColor.a = a;
                   panelImg->color = panelColor;
               })
        .SetEase(engine::Ease::InCubic)
        .SetOnComplete([this] { engine().Destroy(gameObject()); });
}
