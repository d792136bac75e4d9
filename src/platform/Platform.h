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
class UrlOpener;
class ShareSheet;
class Notifications;
class AdNetwork;
class GameServices;
class AnalyticsSink;
class Permissions;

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
    UrlOpener* urlOpener = nullptr;          // services/UrlOpener.h
    ShareSheet* shareSheet = nullptr;        // services/ShareSheet.h
    Notifications* notifications = nullptr;  // services/Notifications.h: local notifications
    AdNetwork* adNetwork = nullptr;          // ads/AdNetwork.h: banner, interstitial, video
    GameServices* gameServices = nullptr;    // gameservices/GameServices.h: player, boards
    AnalyticsSink* analyticsSink = nullptr;  // analytics/AnalyticsSink.h: logged events
    Permissions* permissions = nullptr;      // services/Permissions.h: runtime permissions
};

}  // namespace platform
