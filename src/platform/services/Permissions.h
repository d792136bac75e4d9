// Permissions: the runtime-permission service of a phone: which of some permissions are not
// granted yet, requests for them with a request code, the explanation dialog, and the check
// callbacks (a permission to explain, one to ask for directly, one already granted, a failed
// check). This base is the desktop's: every permission counts as granted, so nothing is ever
// asked and no callback fires; a phone's service overrides the operations. Results arrive on
// the main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct PermissionCheck {
    std::string permission;
    int requestCode = 0;
};

// A request's outcome.
struct PermissionResult {
    int requestCode = 0;
    // The permissions still not granted once the player has answered (empty: all granted);
    // absent when the service could not tell, which grants nothing.
    std::optional<std::vector<std::string>> denied;
};

class Permissions {
  public:
    using ResultCallback = std::function<void(const PermissionResult&)>;
    using CheckCallback = std::function<void(const PermissionCheck&)>;

    struct CheckCallbacks {
        CheckCallback explain;     // the system wants a reason shown first
        CheckCallback nonExplain;  // it may be requested directly
        CheckCallback already;     // it is granted
        CheckCallback failed;      // the check itself failed
    };

    virtual ~Permissions() = default;

    virtual void Initialize() {}
    virtual void SetCheckCallbacks(CheckCallbacks callbacks) { checks_ = std::move(callbacks); }
    virtual void SetResultCallback(ResultCallback callback) { result_ = std::move(callback); }
    // Those of `permissions` not granted yet, in their order.
    virtual std::vector<std::string> DeniedAmong(const std::vector<std::string>& permissions);
    virtual void Request(const std::vector<std::string>& permissions, int requestCode);
    virtual void RequestOne(const std::string& permission, int requestCode);
    virtual void ShowExplanation(const std::string& permission, int requestCode,
                                 const std::string& title, const std::string& message);

  protected:
    CheckCallbacks checks_;
    ResultCallback result_;
};

}  // namespace platform
