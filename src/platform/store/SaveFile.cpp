/*
 * Opens the save file with seven admitted entry types, including date-times and records, and loads
 * it before wrapping it, so callers start from the disk's contents.
 */
#include "platform/store/SaveFile.h"

#include <filesystem>

namespace platform {

SaveFile SaveFile::Open(const std::string& dir, const std::string& fileName, engine::Log& log) {
    using Type = TypedValueFile::Type;
    TypedValueFile file((std::filesystem::path(dir) / fileName).string(), kFormat,
                        {Type::Int, Type::Long, Type::Float, Type::Bool, Type::String,
                         Type::DateTime, Type::Record},
                        log);
    file.Load();
    return SaveFile(std::move(file));
}

}  // namespace platform
