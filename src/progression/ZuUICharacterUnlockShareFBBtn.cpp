/*
 * The cover, once set at start, decides whether a tap is accepted; without a cover the share
 * facility is asked directly.
 */
#include "progression/ZuUICharacterUnlockShareFBBtn.h"

#include "engine/core/GameObject.h"

void ZuUICharacterUnlockShareFBBtn::Start() {
    fgGameObj = gameObject().Find("Fg");
    if (fgGameObj)
        fgGameObj->SetActive(ShareSheet() == nullptr);
}

bool ZuUICharacterUnlockShareFBBtn::IsAvailable() const {
    return fgGameObj ? !fgGameObj->activeSelf() : ShareSheet() != nullptr;
}
