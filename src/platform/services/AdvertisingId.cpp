/*
 * Creates a random identifier on the first request, keeps it in the store and hands the stored
 * text to the callback through the engine's routines.
 */
#include "platform/services/AdvertisingId.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "platform/store/PlainStore.h"

namespace platform {

void AdvertisingId::Request(Callback callback) {
    constexpr const char* kKey = "advertisingId";
    if (!store_.HasKey(kKey)) {
        engine::Random& r = engine_.random();
        // The 32-bit draws are masked to 16 bits for the four-digit groups: {:04x} sets only a
        // minimum width and would print a larger value in full.
        store_.SetString(
            kKey, fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:08x}{:04x}", r.NextU32(),
                              r.NextU32() & 0xffff, r.NextU32() & 0xffff, r.NextU32() & 0xffff,
                              r.NextU32(), r.NextU32() & 0xffff));
    }
    std::string id = store_.GetString(kKey, "");
    engine_.routines().Invoke(this, "AdvertisingId", 0.0,
                              [callback = std::move(callback), id = std::move(id)] {
                                  if (callback)
                                      callback(id, true);
                              });
}

}  // namespace platform
