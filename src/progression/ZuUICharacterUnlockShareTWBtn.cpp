/*
 * Availability follows the cover set at start, or the share facility itself when the button has no
 * cover.
 */
#include "progression/ZuUICharacterUnlockShareTWBtn.h"

#include "engine/core/GameObject.h"

void ZuUICharacterUnlockShareTWBtn::Start() {
    fgGameObj = gameObject().Find("Fg");
    if (fgGameObj)
        fgGameObj->SetActive(ShareSheet() == nullptr);
}

bool ZuUICharacterUnlockShareTWBtn::IsAvailable() const {
    return fgGameObj ? !fgGameObj->activeSelf() : ShareSheet() != nullptr;
}
