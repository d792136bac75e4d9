// AdvertisingId: the device's advertising identifier, asked for asynchronously. The local
// implementation keeps one random identifier per installation in the plain store and answers
// on the next frame, as a phone's service answers later on the main thread.
#pragma once

#include <functional>
#include <string>

namespace engine {
class Engine;
}

namespace platform {

class PlainStore;

class AdvertisingId {
  public:
    using Callback = std::function<void(const std::string& id, bool trackingEnabled)>;

    AdvertisingId(engine::Engine& engine, PlainStore& store) : engine_(engine), store_(store) {}
    void Request(Callback callback);

  private:
    engine::Engine& engine_;
    PlainStore& store_;
};

}  // namespace platform
