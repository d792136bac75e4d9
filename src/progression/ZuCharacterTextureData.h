// ZuCharacterTextureData: what the catalogue keeps per skin: its kind, its image and whether
// the player owns it (as seen at start-up, updated on purchase).
#pragma once

#include "engine/render/Texture.h"
#include "game/ZuCharacterTextureType.h"

struct ZuCharacterTextureData {
    ZuCharacterTextureType characterTextureType = ZuCharacterTextureType::None;
    engine::Texture sprite;
    bool isPurchased = false;
};
