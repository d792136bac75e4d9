// ZuCharacterTextureType: which kind of skin an image is, by the values saved data relies on.
// Face, flag and pattern skins dress the cube; pole skins dress the jump arc. End is a count.
#pragma once

enum class ZuCharacterTextureType : int {
    None = -1,
    Face = 0,
    Flag = 1,
    Pattern = 2,
    Pole = 3,
    End = 4,
};

// The enumerator's name, as messages and the trace write it.
inline const char* ZuCharacterTextureTypeName(ZuCharacterTextureType type) {
    switch (type) {
        case ZuCharacterTextureType::None:
            return "None";
        case ZuCharacterTextureType::Face:
            return "Face";
        case ZuCharacterTextureType::Flag:
            return "Flag";
        case ZuCharacterTextureType::Pattern:
            return "Pattern";
        case ZuCharacterTextureType::Pole:
            return "Pole";
        case ZuCharacterTextureType::End:
            return "End";
    }
    return "Unknown";
}
