// AttributionTracker: the install-attribution tracker's component. It starts with the scene,
// takes its configuration from the settings (the app id, a separate id for Kindle devices
// when one is set, a log level, whether to retrieve attribution, whether ad tracking is
// limited) and initialises. The game makes no other call to it; nothing leaves the machine.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace platform {

class Settings;

struct AttributionConfig {
    std::string appId;
    std::string kindleAppId;  // empty: the app id serves Kindle devices too
    std::string logLevel = "warning";
    bool retrieveAttribution = false;
    bool limitAdTracking = false;
};

class AttributionTracker : public engine::Component {
  public:
    explicit AttributionTracker(const Settings* settings) : settings_(settings) {}

    void Start() override;

    bool initialized() const { return initialized_; }
    const AttributionConfig& config() const { return config_; }

  private:
    const Settings* settings_;
    AttributionConfig config_;
    bool initialized_ = false;
};

}  // namespace platform
