/*
 * Collects the player's child components once in Create and afterwards passes each game state on
 * to the ones that exist; a missing child is logged and then skipped. Death is the state that ends
 * asynchronously: it plays the burst with a finish listener, and that listener moves the game
 * manager on to the play's end. Skins arrive either through SetTexture or, on the home state
 * before the session's first play, from the saved names. Create has to come before any state or
 * skin, since it fills the pointers they all test.
 */
#include "world/player/ZuTDUserContainer.h"

#include <string_view>

#include "engine/core/Engine.h"
#include "game/ZuDataManager.h"
#include "game/ZuGameManager.h"
#include "progression/ZuUICharacterScrollView.h"
#include "world/player/ZuTDCharacter.h"
#include "world/player/ZuTDJumpDistanceBar.h"
#include "world/player/ZuTDUserFootprint.h"
#include "world/scenery/ZuTDCamera.h"
#include "world/scenery/ZuTDPS.h"

namespace {
constexpr const char* kSkinRoot = "Textures/Character/";

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// The kind of a cube skin by its name; unknown names count as patterns.
ZuCharacterTextureType CubeSkinType(std::string_view name, const char** folder) {
    // Each branch sets the folder as well as the type, so the caller can use it without a null
    // check.
    if (StartsWith(name, "Face")) {
        *folder = "Face";
        return ZuCharacterTextureType::Face;
    }
    if (StartsWith(name, "Flag")) {
        *folder = "Flag";
        return ZuCharacterTextureType::Flag;
    }
    *folder = "Pattern";
    return ZuCharacterTextureType::Pattern;
}
}  // namespace

// A missing child and a child without the component give the same logged error and the same null,
// so callers test one pointer for both cases.
template <typename T>
T* ZuTDUserContainer::ChildComponent(const char* name) const {
    engine::GameObject* child = gameObject().Find(name);
    T* component = child ? child->GetComponent<T>() : nullptr;
    if (!component) {
        engine().log().Error("ZuTDUserContainer/Create() \"{}\" is missing under \"{}\"", name,
                             gameObject().Path());
    }
    return component;
}

void ZuTDUserContainer::Create() {
    deadEffectPS = ChildComponent<ZuTDPS>("Dead Effect");
    jumpDistanceBar_ = ChildComponent<ZuTDJumpDistanceBar>("Jump Distance Bar");
    if (jumpDistanceBar_)
        jumpDistanceBar_->Create();
    footprint_ = ChildComponent<ZuTDUserFootprint>("Footprint");
    if (footprint_)
        footprint_->Create();
    character_ = ChildComponent<ZuTDCharacter>("Character");
    if (character_) {
        character_->Create();
        // The camera follows the cube through this pointer, so its instance must already be
        // registered when Create runs; otherwise no target is set here.
        if (ZuTDCamera::Instance)
            ZuTDCamera::Instance->targetTrans = &character_->transform();
    }
}

void ZuTDUserContainer::SetTexture(const engine::Texture* texture,
                                   ZuCharacterTextureType characterTextureType) {
    if (characterTextureType == ZuCharacterTextureType::Pole) {
        if (jumpDistanceBar_)
            jumpDistanceBar_->SetTexture(texture);
    } else if (character_) {
        character_->SetTexture(texture, characterTextureType);
    }
}

// ---------------------------------------------------------------------------------------------
// States

void ZuTDUserContainer::StartHomeBeginState() {
    if (character_)
        character_->StartHomeBeginState();
    // Once a play has been counted this session, returning home leaves the current skins alone
    // instead of loading the saved ones again.
    if (ZuDataManager::Instance && ZuDataManager::Instance->playCountThisSession() == 0)
        ApplySavedSkins();
}

void ZuTDUserContainer::StartPlayBeginState() {
    if (character_)
        character_->StartPlayBeginState();
    if (footprint_)
        footprint_->StartPlayBeginState();
    if (jumpDistanceBar_) {
        // Parked off screen until the first charge.
        jumpDistanceBar_->SetStartEnd(-100.0f, 0.5f, -100.0f, 0.0f, 0.0f);
        jumpDistanceBar_->SetAlphaPercent(0.0f);
    }
}

// Silences the cube, trail and arc first and decides last how the play ends, because without a
// burst StartPlayEndState is called from inside this method, and by then each child has had its
// death state.
void ZuTDUserContainer::StartPlayDeadBeginState() {
    if (character_)
        character_->StartPlayDeadBeginState();
    if (footprint_)
        footprint_->StartPlayDeadBeginState();
    if (jumpDistanceBar_)
        jumpDistanceBar_->SetAlphaPercent(0.0f);
    if (!deadEffectPS) {
        // Without a burst to wait for, the play ends at once rather than never.
        if (ZuGameManager::Instance)
            ZuGameManager::Instance->StartPlayEndState();
        return;
    }
    // The flag is raised with the registration and lowered in OnFinishDeadEffect, so a second call
    // while a burst is pending plays it again without adding a second listener.
    if (!waitingDeadEffect_) {
        waitingDeadEffect_ = true;
        deadEffectPS->AddFinishListener(this, [this] { OnFinishDeadEffect(); });
    }
    // Played after the listener is added, so that even a burst ending at once would be heard. It
    // goes off at the cube, or at the container's own position when there is no cube.
    deadEffectPS->Play(character_ ? character_->GetPos() : transform().position());
}

// Drops the flag and the listener before looking at the game state, so the next death can register
// afresh even when this burst came too late to count.
void ZuTDUserContainer::OnFinishDeadEffect() {
    waitingDeadEffect_ = false;
    if (deadEffectPS)
        deadEffectPS->RemoveFinishListener(this);
    // Only the death this burst belongs to ends the play: if the play was already ended
    // (or continued) meanwhile, a late burst must not wind the game back to PlayEnd.
    if (ZuGameManager::Instance &&
        ZuGameManager::Instance->currGameState == ZuGameState::PlayDeadBegin)
        ZuGameManager::Instance->StartPlayEndState();
}

void ZuTDUserContainer::StartPlayEndState() {
    if (footprint_)
        footprint_->StartPlayEndState();
}

void ZuTDUserContainer::StartResultBeginState() {
    if (character_)
        character_->StartResultBeginState();
}

// ---------------------------------------------------------------------------------------------
// Skins

void ZuTDUserContainer::ApplySavedSkins() {
    // Not tested for null here, because StartHomeBeginState calls this only after checking the
    // instance.
    ZuDataManager* data = ZuDataManager::Instance;
    // The catalogue's own images when it has them, so the cube and the grid share one texture;
    // without a catalogue the images are looked up by name.
    const ZuUICharacterScrollView* catalogue = ZuUICharacterScrollView::Instance;
    // The sources are tried in order: the catalogue's selected image, the catalogue's default,
    // then an image file named after the saved skin. If none of them yields a texture, the cube
    // keeps what it has.
    if (character_) {
        const std::string name = data->GetLastSelectedCharacter();
        const engine::Texture* texture =
            catalogue ? catalogue->GetSelectedCharacterTexture2D() : nullptr;
        const char* folder = nullptr;
        // A first answer from the saved name alone; it is replaced below when the default's image
        // is used, because texture and type must describe the same skin.
        ZuCharacterTextureType type = CubeSkinType(name, &folder);
        // A saved skin the catalogue no longer has: the default pattern rather than none.
        if (!texture && catalogue) {
            if (const ZuCharacterTextureData* d =
                    catalogue->FindCharacterTextureData(ZuDataManager::strCharacterNameDefault)) {
                texture = &d->sprite;
                type = d->characterTextureType;
            }
        }
        // The file fallback fills a member rather than a local, so the pointer given to the cube
        // stays valid after this method returns.
        if (texture)
            character_->SetTexture(texture, type);
        else if (LoadSkinTexture(folder, name, characterTexture_))
            character_->SetTexture(&characterTexture_, type);
    }
    // The arc goes through the same three sources, but needs no type, as its folder is fixed.
    if (jumpDistanceBar_) {
        const std::string pole = data->GetLastSelectedPole();
        const engine::Texture* texture =
            catalogue ? catalogue->GetSelectedPoleTexture2D() : nullptr;
        if (!texture && catalogue) {
            if (const ZuCharacterTextureData* d =
                    catalogue->FindCharacterTextureData(ZuDataManager::strPoleNameDefault))
                texture = &d->sprite;
        }
        if (texture)
            jumpDistanceBar_->SetTexture(texture);
        else if (LoadSkinTexture("Pole", pole, poleTexture_))
            jumpDistanceBar_->SetTexture(&poleTexture_);
    }
}

// Turns a skin name into a path by cutting the folder's name off its front: "Face7" in folder
// "Face" becomes "Textures/Character/Face/7". Only the path is stored, without an extension, and
// only when a .png or .jpg is located; on false the texture is left untouched.
bool ZuTDUserContainer::LoadSkinTexture(const std::string& folder, const std::string& itemName,
                                        engine::Texture& texture) const {
    // CubeSkinType also files unknown names under "Pattern"; such a name lacks that prefix and is
    // refused here instead of being cut at the wrong place.
    if (!StartsWith(itemName, folder))
        return false;
    const std::string path = kSkinRoot + folder + "/" + itemName.substr(folder.size());
    if (!engine().resources().Locate(path, {".png", ".jpg"}))
        return false;
    texture.path = path;
    return true;
}
