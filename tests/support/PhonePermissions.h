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
