// ZuTDUserContainer: everything of the player in the play world: the cube, the jump arc, the
// footprint trail and the death burst. It creates them in a fixed order, passes the game's
// states on to them, routes skins to the cube or the arc, and ends the play exactly once per
// death, when the death burst reports its end.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/Texture.h"
#include "game/ZuCharacterTextureType.h"

class ZuTDCharacter;
class ZuTDJumpDistanceBar;
class ZuTDPS;
class ZuTDUserFootprint;

class ZuTDUserContainer : public engine::Component,
                          public engine::SingleInstance<ZuTDUserContainer> {
  public:
    ZuTDCharacter* character() const { return character_; }
    ZuTDUserFootprint* footprint() const { return footprint_; }
    ZuTDJumpDistanceBar* jumpDistanceBar() const { return jumpDistanceBar_; }
    ZuTDPS* deadEffect() const { return deadEffectPS; }

    void Awake() override { RegisterInstance(this); }
    void OnApplicationQuit() override { ClearInstance(); }

    void Create();
    void StartHomeBeginState();
    void StartPlayBeginState();
    void StartPlayDeadBeginState();
    void StartPlayEndState();
    void StartResultBeginState();
    // A pole skin goes to the arc, any other to the cube.
    void SetTexture(const engine::Texture* texture, ZuCharacterTextureType characterTextureType);

  private:
    template <typename T>
    T* ChildComponent(const char* name) const;
    void OnFinishDeadEffect();
    // The skins saved from an earlier launch, when their images exist.
    void ApplySavedSkins();
    bool LoadSkinTexture(const std::string& folder, const std::string& itemName,
                         engine::Texture& texture) const;

    ZuTDCharacter* character_ = nullptr;
    ZuTDUserFootprint* footprint_ = nullptr;
    ZuTDPS* deadEffectPS = nullptr;
    ZuTDJumpDistanceBar* jumpDistanceBar_ = nullptr;
    bool waitingDeadEffect_ = false;
    engine::Texture characterTexture_;
    engine::Texture poleTexture_;
};
