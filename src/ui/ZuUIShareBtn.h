// ZuUIShareBtn: shares the game: the text "Download #Quillbop " with the game's public link
// and a screenshot, through the system's share sheet. Where storage access has to be asked for
// first, the share waits for the answer and is dropped when anything was refused; where
// nothing needs asking (the desktop) it opens at once. Analytics hears of every finished sheet.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/ZuUIButton.h"

class ZuUIShareBtn : public ZuUIButton {
  public:
    static constexpr const char* ShareText = "Download #Quillbop ";
    using PermissionResult = std::function<void(const std::vector<std::string>& refused)>;

    void OnClick() override;
    void Share();

  protected:
    // Through the storage permission manager: false when nothing has to be asked (or there is
    // no manager); true when a request was started and `done` will get the refused permissions.
    virtual bool RequestPermissionExternalStorage(PermissionResult done);
};
