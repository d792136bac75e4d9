/*
 * Copies the attribution settings into config_ once at Start, then marks the tracker initialised
 * and logs it.
 */
#include "platform/analytics/AttributionTracker.h"

#include "engine/core/Engine.h"
#include "platform/settings/Settings.h"

namespace platform {

void AttributionTracker::Start() {
    // Without settings the defaults of AttributionConfig stand, and the tracker still initialises.
    if (settings_) {
        config_.appId = settings_->GetString("analytics.attributionAppId", "");
        config_.kindleAppId = settings_->GetString("analytics.attributionKindleAppId", "");
        // The current level is its own fallback, so an unset key keeps "warning".
        config_.logLevel = settings_->GetString("analytics.attributionLogLevel", config_.logLevel);
        config_.retrieveAttribution = settings_->GetBool("analytics.retrieveAttribution", false);
        config_.limitAdTracking = settings_->GetBool("analytics.limitAdTracking", false);
    }
    initialized_ = true;
    engine().log().Info("Attribution tracker initialised (log level {})", config_.logLevel);
}

}  // namespace platform
