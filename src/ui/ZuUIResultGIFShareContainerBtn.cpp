/*
 * Shows the recorder's preview picture as a share button. Create hands the image to the recorder,
 * and Show starts a routine that waits until the image has a picture before it fades the button in
 * and shakes it now and then. Hide clears the picture, so the next Show waits for a new one. The
 * recorder keeps a pointer to the image, which OnDestroy has to take back.
 */
#include "ui/ZuUIResultGIFShareContainerBtn.h"

#include "engine/core/Engine.h"
#include "engine/routine/Waits.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/ZuGameManager.h"
#include "platform/gif/GifRecorder.h"
#include "ui/ZuUIResultGIFShareIconBtn.h"

namespace {
constexpr const char* kShow = "EnuShow";
}

void ZuUIResultGIFShareContainerBtn::Create() {
    canvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    if (!canvasGroup)
        canvasGroup = &gameObject().AddComponent<engine::CanvasGroup>();
    canvasGroup->alpha = 0.0f;
    if (engine::GameObject* i = gameObject().Find("Image"))
        img = i->GetComponent<engine::Image>();
    // The layout's own picture would count as a preview, and EnuShow would not wait.
    if (img)
        img->ClearPicture();
    recorder_ = ZuGameManager::Instance ? ZuGameManager::Instance->gifElement : nullptr;
    if (recorder_)
        recorder_->SetPreviewImage(img);
}

// Clears the pointer only while it is still this image, so that one set by another screen since
// then stays.
void ZuUIResultGIFShareContainerBtn::OnDestroy() {
    // The recorder outlives the screen.
    if (recorder_ && img && recorder_->previewImage() == img)
        recorder_->SetPreviewImage(nullptr);
}

void ZuUIResultGIFShareContainerBtn::Show() {
    engine().routines().Start(this, kShow, EnuShow());
}

void ZuUIResultGIFShareContainerBtn::Hide() {
    // Stopped first, as the routine would otherwise go on starting shakes on a hidden button.
    engine().routines().Stop(this, kShow);
    engine().tweens().CancelAll(&gameObject());
    transform().SetLocalEulerAngles(glm::vec3(0.0f));
    if (img)
        img->ClearPicture();
    canvasGroup->alpha = 0.0f;
}

engine::Routine ZuUIResultGIFShareContainerBtn::EnuShow() {
    // Without an image or a picture this goes on until Hide, and the button stays invisible.
    while (!img || !img->hasPicture())
        co_await engine::WaitForSeconds(PreviewCheckInterval);
    engine::TweenManager& tw = engine().tweens();
    canvasGroup->alpha = 0.0f;
    tw.Fade(*canvasGroup, 1.0f, ShowDuration).SetFrom(0.0f);
    transform().SetLocalScale({2.0f, 2.0f, 1.0f});
    tw.Scale(transform(), glm::vec3(1.0f), ShowDuration).SetEase(engine::Ease::OutBack);
    // Has no exit of its own; each round waits a random time, then shakes twice.
    for (;;) {
        co_await engine::WaitForSeconds(
            engine().random().Range(MinShakeInterval, MaxShakeInterval));
        // Each shake starts from level, so no tilt builds up over the rounds.
        transform().SetLocalEulerAngles(glm::vec3(0.0f));
        tw.RotateLocalZ(transform(), ShakeAngle, ShakeDuration)
            .SetEase(engine::Ease::Shake)
            .SetLoops(2, engine::LoopType::Restart);
    }
}

void ZuUIResultGIFShareContainerBtn::OnClick() {
    ZuUIResultGIFShareIconBtn::ShareTo(engine(), platform::ShareTarget::Native);
}
