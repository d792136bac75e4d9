#include "platform/services/Permissions.h"

namespace platform {

std::vector<std::string> Permissions::DeniedAmong(const std::vector<std::string>&) {
    return {};
}

void Permissions::Request(const std::vector<std::string>&, int) {
    // Granted already; a request that asks nothing answers yes.
    if (result_)
        result_(true);
}

void Permissions::RequestOne(const std::string&, int) {
    if (result_)
        result_(true);
}

void Permissions::ShowExplanation(const std::string&, int, const std::string&, const std::string&) {
}

}  // namespace platform
