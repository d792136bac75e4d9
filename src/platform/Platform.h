// Platform: the facilities a game is given by the machine it runs on: settings, the three
// stores, tamper detection, localization and the native services. The app owns them and they
// outlive the game's object tree; a missing facility is nullptr and the game skips it.
#pragma once

#include <filesystem>

namespace platform {

class Settings;
class SaveFile;
class PlainStore;
class ProtectedStore;
class TamperDetector;
class Localization;
class GifRecorder;
class RatePrompt;
class AdvertisingId;

struct Platform {
    std::filesystem::path dataDir;
    Settings* settings = nullptr;
    SaveFile* saveFile = nullptr;
    PlainStore* plainStore = nullptr;
    ProtectedStore* protectedStore = nullptr;
    TamperDetector* tamperDetector = nullptr;
    Localization* localization = nullptr;
    GifRecorder* gifRecorder = nullptr;
    RatePrompt* ratePrompt = nullptr;
    AdvertisingId* advertisingId = nullptr;
};

}  // namespace platform
