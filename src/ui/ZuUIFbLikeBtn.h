// ZuUIFbLikeBtn: opens the maker's profile in the social network's app and, when no app took
// the link (the game never went to the background within 0.3 s), the web page
// of the same profile instead.
#pragma once

#include "engine/routine/Routine.h"
#include "ui/ZuUIButton.h"

class ZuUIFbLikeBtn : public ZuUIButton {
  public:
    static constexpr double AppOpenWait = 0.3;

    // Set when the app went to the background or came back after the tap.
    bool launchedApp = false;

    void OnClick() override;
    void OnApplicationPause(bool paused) override;

  private:
    engine::Routine EnuAppOpen();
};
