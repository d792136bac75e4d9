// ObscuredValue: a number that never sits in memory as itself, so a memory scanner cannot
// find or edit it. The value is kept XOR-ed with a key, next to a check copy encoded another
// way; reading decodes both and, when they disagree (memory was edited), reports to the
// TamperDetector and returns the last value that was read or written intact.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "platform/anticheat/TamperDetector.h"

namespace platform {

template <typename T>
class ObscuredValue {
    static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                      std::is_same_v<T, float>,
                  "ObscuredValue holds int32, int64 or float");

  public:
    using Bits = std::conditional_t<sizeof(T) == 8, uint64_t, uint32_t>;

    ObscuredValue() : ObscuredValue(T{}) {}
    // Implicit on purpose: an obscured number is written like a plain one.
    ObscuredValue(T value) : key_(kDefaultKey), detector_(nullptr) { Encode(value); }
    ObscuredValue(T value, Bits key, TamperDetector* detector) : key_(key), detector_(detector) {
        Encode(value);
    }

    T Get() {
        const Bits bits = hidden_ ^ key_;
        if (CheckOf(bits) == check_) {
            trusted_ = TrustedOf(bits);
            return FromBits(bits);
        }
        // Edited from outside: go back to what was last known good and say so.
        const T good = FromBits(trusted_ ^ TrustedMask());
        if (detector_ != nullptr) {
            detector_->OnDetected(TamperKind::ObscuredValue, "an obscured value was edited");
        }
        Encode(good);
        return good;
    }
    void Set(T value) { Encode(value); }
    // Re-encodes the current value under a new key.
    void SetKey(Bits key) {
        const T value = Get();
        key_ = key;
        Encode(value);
    }
    void SetDetector(TamperDetector* detector) { detector_ = detector; }

    ObscuredValue& operator=(T value) {
        Encode(value);
        return *this;
    }
    operator T() { return Get(); }

    // Test seam: flips bits of the encoded value as a memory editor would.
    void CorruptHiddenForTesting(Bits mask) { hidden_ ^= mask; }

  private:
    // Until the owner sets its key from the settings, values are still never plain.
    static constexpr Bits kDefaultKey = static_cast<Bits>(0x5a3c96e1c3a5f00fULL);
    static Bits ToBits(T value) {
        Bits bits;
        std::memcpy(&bits, &value, sizeof bits);
        return bits;
    }
    static T FromBits(Bits bits) {
        T value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // The check copy is the complement plus a key-derived salt, so it never equals the
    // encoded value and editing one field alone always shows.
    Bits CheckOf(Bits bits) const { return static_cast<Bits>(~bits + (key_ | 1u)); }
    Bits TrustedMask() const {
        constexpr int kRotate = 13;
        return static_cast<Bits>((key_ << kRotate) | (key_ >> (sizeof(Bits) * 8 - kRotate))) ^
               static_cast<Bits>(0x9e3779b97f4a7c15ULL);
    }
    Bits TrustedOf(Bits bits) const { return bits ^ TrustedMask(); }
    void Encode(T value) {
        const Bits bits = ToBits(value);
        hidden_ = bits ^ key_;
        check_ = CheckOf(bits);
        trusted_ = TrustedOf(bits);
    }

    Bits key_;
    TamperDetector* detector_;
    Bits hidden_ = 0;
    Bits check_ = 0;
    Bits trusted_ = 0;
};

using ObscuredInt = ObscuredValue<int32_t>;
using ObscuredLong = ObscuredValue<int64_t>;
using ObscuredFloat = ObscuredValue<float>;

}  // namespace platform
