/*
 * Opens the preferences file in the given directory, admitting int, float and string entries, and
 * loads it before handing the store out.
 */
#include "platform/store/PlainStore.h"

#include <filesystem>

namespace platform {

PlainStore PlainStore::Open(const std::string& dir, engine::Log& log) {
    using Type = TypedValueFile::Type;
    TypedValueFile file((std::filesystem::path(dir) / kFileName).string(), kFormat,
                        {Type::Int, Type::Float, Type::String}, log);
    file.Load();
    return PlainStore(std::move(file));
}

}  // namespace platform
