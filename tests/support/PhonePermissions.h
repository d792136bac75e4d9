// PhonePermissions: a phone's runtime-permission service with some permissions granted. It
// records what is asked and answers a request when the test says how the player chose.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/Permissions.h"

struct PhonePermissions : platform::Permissions {
    std::set<std::string> granted;
    std::vector<std::string> requested;
    int requestCode = -1;
    int requests = 0;
    std::vector<std::string> dialogs;

    std::vector<std::string> DeniedAmong(const std::vector<std::string>& ps) override {
        std::vector<std::string> out;
        for (const auto& p : ps) {
            if (!granted.count(p))
                out.push_back(p);
        }
        return out;
    }
    void Request(const std::vector<std::string>& ps, int code) override {
        requested = ps;
        requestCode = code;
        ++requests;
    }
    void RequestOne(const std::string& p, int code) override {
        requested = {p};
        requestCode = code;
        ++requests;
    }
    void ShowExplanation(const std::string& p, int code, const std::string& title,
                         const std::string& message) override {
        dialogs.push_back(p + "|" + std::to_string(code) + "|" + title + "|" + message);
    }
    // The player's answer to the open request: what stays denied (nullopt: the service
    // could not tell).
    void Answer(std::optional<std::vector<std::string>> denied) {
        if (result_)
            result_({requestCode, std::move(denied)});
    }
    void Explain(const std::string& p) { checks_.explain({p, 0}); }
    void Direct(const std::string& p) { checks_.nonExplain({p, 0}); }
};

// How a phone may meet a share's storage request, and whether the share then goes ahead: both
// share paths (settings and the unlocked character) are checked against the same table.
struct StoragePermissionCase {
    const char* name;
    std::set<std::string> granted;
    std::vector<std::string> requested;  // empty: nothing asked
    std::optional<std::vector<std::string>> denied;
    bool shares;
};

inline const std::vector<StoragePermissionCase>& StoragePermissionCases() {
    static const std::string write = "android.permission.WRITE_EXTERNAL_STORAGE";
    static const std::string read = "android.permission.READ_EXTERNAL_STORAGE";
    using Names = std::vector<std::string>;
    static const std::vector<StoragePermissionCase> cases = {
        {"granted", {write, read}, {}, Names{}, true},
        {"read missing, then allowed", {write}, {read}, Names{}, true},
        {"refused", {write}, {read}, Names{read}, false},
        {"an answer without its list", {}, {write, read}, std::nullopt, false},
    };
    return cases;
}
