// DesktopShareSheet: sharing on a desktop. Every share is saved into one folder (by default
// "Shared" in the user's pictures folder): the image, when there is one, and a text file with
// the text and the link, under one name stamped with the device clock. Where it went is
// logged and traced ("share"). A share that asks for a screenshot gets the picture of the
// screen from the screen capture (the renderer's frame, or a made-up picture without one),
// saved as a PNG under the same name. For a social network the network's web share page is
// opened as well, with the text and the link URL-encoded, through the URL opener. `done` is
// called on the next frame.
#pragma once

#include <filesystem>
#include <functional>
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

    // Writes a PNG of the screen as the player sees it to `file` and then calls `written` with
    // an empty error, or with the reason it could not (now, or once the frame is drawn).
    using ScreenCapture = std::function<void(
        const std::filesystem::path& file, std::function<void(const std::string& error)> written)>;
    // Unset: a share that asks for a screenshot goes without one.
    void SetScreenCapture(ScreenCapture capture) { capture_ = std::move(capture); }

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
    // A name in the folder no earlier share has taken (without extension), or empty with
    // `error` set.
    std::string FreeBase(std::string* error);
    // Saves the files under `base`; `image`, when not empty, is already in place. The text
    // file's path, or empty with `error` set.
    std::filesystem::path Save(const ShareRequest& request, const std::string& base,
                               const std::filesystem::path& image, std::string* error);
    // Saves, traces, opens the network's page and answers on the next frame.
    void Finish(const ShareRequest& request, const std::string& base,
                const std::filesystem::path& image, std::string error,
                std::function<void(bool shared)> done);

    engine::Engine& engine_;
    UrlOpener* urlOpener_;
    std::filesystem::path folder_;
    std::filesystem::path lastSaved_;
    ScreenCapture capture_;
};

}  // namespace platform
