// ZuUICharacterUnlockShareBtn: the flow the unlock screen's three share buttons have in
// common: ask for storage access where the platform needs it, then share the news with a
// screenshot through the platform's share facility, and report the share whatever its result.
// A denied permission ends the share silently. Without a share facility a tap is refused.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/services/ShareSheet.h"
#include "ui/ZuUIButton.h"

class ZuUICharacterUnlockShareBtn : public ZuUIButton {
  public:
    static constexpr const char* strShareText = "I just unlocked a new character in #Quillbop";
    // The setting that holds the game's store short link.
    static constexpr const char* strShareLinkSetting = "app.dynamicLink";

    void OnClick() override;
    // The storage request's answer: the permissions still denied, or nothing when the request
    // did not produce a list.
    void OnAndroidPermissionRequestResult(
        const std::optional<std::vector<std::string>>& deniedPermissions);
    void Share();
    void FinishedSharing(bool shared);

  protected:
    virtual platform::ShareTarget target() const = 0;
    // The name analytics reports the share under.
    virtual const char* analyticsShareType() const = 0;
    // False when a cover marks the service unavailable.
    virtual bool IsAvailable() const { return ShareSheet() != nullptr; }
    platform::ShareSheet* ShareSheet() const;

  private:
    // Starts the storage request through the permission manager; false when nothing has to be
    // asked (or there is no manager).
    bool RequestPermissionExternalStorage();
};
