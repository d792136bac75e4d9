// ZuUIPlayPauseContainer: the pause overlay over play. Its object's activity is its
// visibility; a tap on it resumes the play.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/input/PointerTarget.h"

class ZuUIPlayPauseContainer : public engine::Component,
                               public engine::SingleInstance<ZuUIPlayPauseContainer>,
                               public engine::PointerTarget {
  public:
    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }

    void Create() { Hide(); }
    virtual void Show() { gameObject().SetActive(true); }
    virtual void Hide() { gameObject().SetActive(false); }
    bool isShown() const { return gameObject().activeInHierarchy(); }
    void OnClick();

    void OnPointerClick(const engine::PointerEvent& /*e*/) override { OnClick(); }
};
