// ShareSheet: the system's share sheet and the social networks' composers. A share carries a
// text, an optional link and an optional image file; `done` is called once on the main thread
// when the sheet has finished, whatever its result.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace platform {

enum class ShareTarget { Native = 0, Facebook = 1, Twitter = 2, Whatsapp = 3 };

struct ShareRequest {
    ShareTarget target = ShareTarget::Native;
    std::string text;
    std::string url;
    std::filesystem::path image;    // empty: no image
    bool attachScreenshot = false;  // attach a capture of the current screen
};

class ShareSheet {
  public:
    virtual ~ShareSheet() = default;
    virtual void Share(const ShareRequest& request, std::function<void(bool shared)> done) = 0;
};

const char* ShareTargetName(ShareTarget target);

}  // namespace platform
