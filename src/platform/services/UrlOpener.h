// UrlOpener: hands a web address to the system, which opens it in the browser or the matching
// app. Only http and https addresses are opened; anything else is refused and reported false.
#pragma once

#include <string>

namespace platform {

class UrlOpener {
  public:
    virtual ~UrlOpener() = default;
    virtual bool Open(const std::string& url) = 0;
};

}  // namespace platform
