// DesktopShareSheet: sharing on a desktop. Every share is saved into one folder (by default
// "Shared" in the user's pictures folder): the image, when there is one, and a text file with
// the text and the link, under one name stamped with the device clock. Where it went is
// logged and traced ("share"). For a social network the network's web share page is opened
// as well, with the text and the link URL-encoded, through the URL opener. `done` is called
// on the next frame.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/paths/DataDirectory.h"
#include "platform/services/ShareSheet.h"

namespace engine {
class Engine;
}

namespace platform {

class UrlOpener;

class DesktopShareSheet : public ShareSheet {
  public:
    static constexpr const char* kFolderName = "Shared";

    DesktopShareSheet(engine::Engine& engine, UrlOpener* urlOpener, std::filesystem::path folder)
        : engine_(engine), urlOpener_(urlOpener), folder_(std::move(folder)) {}
    ~DesktopShareSheet() override;

    void Share(const ShareRequest& request, std::function<void(bool shared)> done) override;

    const std::filesystem::path& folder() const { return folder_; }
    // The last share's text file, empty before the first.
    const std::filesystem::path& lastSaved() const { return lastSaved_; }

    // The user's pictures folder by the xdg-user-dirs rules: $XDG_PICTURES_DIR, then the
    // XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config by default), then
    // ~/Pictures. Relative paths are ignored. nullopt without any of them and without $HOME.
    static std::optional<std::filesystem::path> PicturesDir(const DataDirectory::EnvLookup& env);
    // The network's web share page for `text` and `url`; empty for the system sheet.
    static std::string WebShareAddress(ShareTarget target, const std::string& text,
                                       const std::string& url);

  private:
    // Saves the files; the text file's path, or empty with `error` set.
    std::filesystem::path Save(const ShareRequest& request, std::string* error);

    engine::Engine& engine_;
    UrlOpener* urlOpener_;
    std::filesystem::path folder_;
    std::filesystem::path lastSaved_;
};

}  // namespace platform
