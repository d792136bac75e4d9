/*
 * Turns a settings key into an opened web page. OpenSetting reads the link through Setting, and
 * Open checks its scheme with IsWebAddress before the platform's opener gets it. A missing
 * setting, a refused address or a missing opener ends in false.
 */
#include "ui/ZuUILink.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "game/ZuGameManager.h"
#include "platform/services/UrlOpener.h"
#include "platform/settings/Settings.h"
#include "ui/ZuUITrace.h"

namespace {
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // Only `s` is lowered, so the prefix must be given in lower case; the cast keeps tolower
        // defined for bytes above 127.
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i])
            return false;
    }
    return true;
}
}  // namespace

bool ZuUILink::IsWebAddress(std::string_view url) {
    for (std::string_view scheme : {std::string_view("http://"), std::string_view("https://")}) {
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size())
            return true;
    }
    return false;
}

bool ZuUILink::Open(engine::Engine& engine, std::string_view url) {
    if (!IsWebAddress(url)) {
        engine.log().Warning("ZuUILink: refused to open '{}': only http and https links open", url);
        return false;
    }
    ZuUITrace::Url(engine, url);
    platform::UrlOpener* opener =
        ZuGameManager::Instance ? ZuGameManager::Instance->platform().urlOpener : nullptr;
    return opener && opener->Open(std::string(url));
}

std::string ZuUILink::Setting(const char* key) {
    const platform::Settings* settings =
        ZuGameManager::Instance ? ZuGameManager::Instance->platform().settings : nullptr;
    if (!settings)
        return {};
    std::string value = settings->GetString(key, "");
    // The store page of the game is built from its bundle identifier.
    const std::string_view slot = "{bundleId}";
    // Only the first slot is filled; without a bundle identifier it becomes empty text.
    if (const size_t at = value.find(slot); at != std::string::npos)
        value.replace(at, slot.size(), settings->GetString("app.bundleId", ""));
    return value;
}

bool ZuUILink::OpenSetting(engine::Engine& engine, const char* key) {
    const std::string url = Setting(key);
    if (url.empty()) {
        engine.log().Warning("ZuUILink: no link in the setting '{}'", key);
        return false;
    }
    return Open(engine, url);
}
