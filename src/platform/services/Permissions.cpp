/*
 * Answers a permission request at once, calling the result callback before the request returns,
 * with an empty denied list that means all granted; with no callback set, a request does nothing.
 */
#include "platform/services/Permissions.h"

namespace platform {

std::vector<std::string> Permissions::DeniedAmong(const std::vector<std::string>&) {
    return {};
}

void Permissions::Request(const std::vector<std::string>&, int requestCode) {
    // Granted already: nothing is denied.
    if (result_)
        result_({requestCode, std::vector<std::string>{}});
}

void Permissions::RequestOne(const std::string&, int requestCode) {
    if (result_)
        result_({requestCode, std::vector<std::string>{}});
}

void Permissions::ShowExplanation(const std::string&, int, const std::string&, const std::string&) {
}

}  // namespace platform
