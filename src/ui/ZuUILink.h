// ZuUILink: the one way the screen UI leaves the game for a web address. Only http and https
// addresses are handed to the system (refused ones log a warning and open nothing), every
// opened one is traced, and the links themselves are settings of the app ("app.*"), so no
// address ever comes from outside input.
#pragma once

#include <string>
#include <string_view>

namespace engine {
class Engine;
}

class ZuUILink {
  public:
    // Settings keys of the links the buttons open.
    static constexpr const char* strRateLinkKey = "app.rateLink";
    static constexpr const char* strShareLinkKey = "app.dynamicLink";
    static constexpr const char* strSocialPageAppKey = "app.socialPageApp";
    static constexpr const char* strSocialPageWebKey = "app.socialPageWeb";
    static constexpr const char* strMakerSiteKey = "app.makerSite";
    static constexpr const char* strMakerStorePageKey = "app.makerStorePage";
    static constexpr const char* strMusicLicencePageKey = "app.musicLicencePage";
    static constexpr const char* strMusicianSiteKey = "app.musicianSite";

    // True for an address whose scheme is http or https (in any case) followed by "://".
    static bool IsWebAddress(std::string_view url);
    // Opens `url` when it is a web address; false when refused or nobody could open it.
    static bool Open(engine::Engine& engine, std::string_view url);
    // Opens the link held by the setting `key`; a missing setting logs a warning.
    static bool OpenSetting(engine::Engine& engine, const char* key);
    // The setting `key`, empty when there is none. The rate link's "{bundleId}" is filled in.
    static std::string Setting(const char* key);
};
