// ZuUISoundBtn: the sound switch: any volume above 0 reads "Sound : On"; a tap turns a volume
// of exactly 0 to 1 and any other to 0, stored and applied.
#pragma once

#include "ui/ZuUIButton.h"

namespace engine {
class TextLabel;
}

class ZuUISoundBtn : public ZuUIButton {
  public:
    // Their English texts are "Sound : On" and "Sound : Off".
    static constexpr const char* strTermSoundOn = "Settings/Sound On";
    static constexpr const char* strTermSoundOff = "Settings/Sound Off";

    engine::TextLabel* text = nullptr;

    void Start() override;
    void OnClick() override;

  private:
    void ShowText(float volume);
};
