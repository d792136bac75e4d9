/*
 * Shares by saving files to a folder and, for a web target, opening that network's page with the
 * text and link. Share picks a base name and, when wanted, has a screenshot captured first; both
 * ways end in Finish, which writes the text through Save, records the outcome and queues the
 * caller's callback. An empty base or path means failure, with the reason in the error string.
 * PicturesDir works apart from this, finding the user's pictures folder from the environment.
 */
#include "platform/desktop/DesktopShareSheet.h"

#include <fmt/format.h>

#include <fstream>

#include "engine/core/Engine.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/WebAddress.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// "$HOME/Pictures" or "/abs/path", quoted, as xdg-user-dirs writes them.
std::optional<fs::path> ParseUserDirsLine(const std::string& line, const std::string& home) {
    constexpr std::string_view kKey = "XDG_PICTURES_DIR=";
    // The key must open the line, so a commented-out entry does not match.
    if (line.rfind(kKey, 0) != 0)
        return std::nullopt;
    std::string value = line.substr(kKey.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    // With a home of /home/me, "$HOME/Pictures" loses its first five characters and becomes
    // /home/me/Pictures.
    if (value.rfind("$HOME", 0) == 0) {
        if (home.empty())
            return std::nullopt;
        value = home + value.substr(5);
    }
    // Tested after the expansion, so a relative home is refused as well.
    if (value.empty() || value.front() != '/')
        return std::nullopt;
    return fs::path(value);
}

}  // namespace

DesktopShareSheet::~DesktopShareSheet() {
    // Finish queues callbacks under this owner; cancelled here, they cannot run for a sheet that
    // is gone.
    engine_.routines().CancelAllInvokes(this);
}

// Tries the environment variable, then the user-dirs file, then Pictures under the home directory.
// Relative paths are passed over at each stage, and whether the result exists is not checked.
std::optional<fs::path> DesktopShareSheet::PicturesDir(const DataDirectory::EnvLookup& env) {
    if (auto dir = env("XDG_PICTURES_DIR"); dir && !dir->empty() && dir->front() == '/')
        return fs::path(*dir);
    const std::string home = env("HOME").value_or("");
    fs::path config;
    if (auto c = env("XDG_CONFIG_HOME"); c && !c->empty() && c->front() == '/')
        config = *c;
    else if (!home.empty())
        config = fs::path(home) / ".config";
    if (!config.empty()) {
        // A file that cannot be opened yields no lines, and an unusable entry is skipped; both
        // lead on to the default below.
        std::ifstream in(config / "user-dirs.dirs");
        std::string line;
        while (std::getline(in, line))
            if (auto p = ParseUserDirsLine(line, home))
                return p;
    }
    if (home.empty() || home.front() != '/')
        return std::nullopt;
    return fs::path(home) / "Pictures";
}

// Returns an empty address for Native, which Finish takes as no page to open.
std::string DesktopShareSheet::WebShareAddress(ShareTarget target, const std::string& text,
                                               const std::string& url) {
    const std::string t = WebAddress::Encode(text);
    const std::string u = WebAddress::Encode(url);
    switch (target) {
        case ShareTarget::Native:
            return {};
        case ShareTarget::Facebook:
            return fmt::format("https://www.facebook.com/sharer/sharer.php?u={}&quote={}", u, t);
        case ShareTarget::Twitter:
            return fmt::format("https://twitter.com/intent/tweet?text={}&url={}", t, u);
        case ShareTarget::Whatsapp:
            // There is one text parameter here, so the link is joined to the text before encoding.
            return fmt::format("https://wa.me/?text={}",
                               WebAddress::Encode(url.empty() ? text : text + " " + url));
    }
    return {};
}

// Returns a path without extension, so that the text and its picture share one name. On failure it
// is empty and `error` is set.
std::string DesktopShareSheet::FreeBase(std::string* error) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) {
        *error = fmt::format("cannot create {}: {}", folder_.string(), ec.message());
        return {};
    }
    int y, mo, d, h, mi, s;
    engine_.clock().Now().ToCivil(y, mo, d, h, mi, s);
    const std::string stem =
        fmt::format("Quillbop {:04}-{:02}-{:02} {:02}-{:02}-{:02}", y, mo, d, h, mi, s);
    // Never overwrite an earlier share made in the same second.
    std::string base;
    for (int n = 1; n < 1000; ++n) {
        // The second share within a second gets " (2)" after the stem, the third " (3)".
        base = (folder_ / (n == 1 ? stem : fmt::format("{} ({})", stem, n))).string();
        // Both extensions must be free, or one share's text could end up beside another's picture.
        if (!fs::exists(base + ".txt", ec) && !fs::exists(base + ".png", ec))
            break;
    }
    return base;
}

fs::path DesktopShareSheet::Save(const ShareRequest& request, const std::string& base,
                                 const fs::path& image, std::string* error) {
    std::error_code ec;
    // A captured screenshot already lies beside the base; only an image brought by the request
    // needs copying, and it keeps its own extension.
    if (image.empty() && !request.image.empty()) {
        const fs::path copy = base + request.image.extension().string();
        // Without an overwrite option an existing target is an error, so no file is replaced.
        fs::copy_file(request.image, copy, ec);
        if (ec) {
            *error = fmt::format("cannot copy {}: {}", request.image.string(), ec.message());
            return {};
        }
    }
    const fs::path textFile = base + ".txt";
    std::ofstream out(textFile, std::ios::binary | std::ios::trunc);
    out << request.text << '\n';
    if (!request.url.empty())
        out << request.url << '\n';
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, still shows
    // in the test below.
    out.close();
    if (!out) {
        *error = fmt::format("cannot write {}", textFile.string());
        return {};
    }
    return textFile;
}

void DesktopShareSheet::Share(const ShareRequest& request, std::function<void(bool)> done) {
    std::string error;
    const std::string base = FreeBase(&error);
    if (base.empty() || !request.attachScreenshot || !request.image.empty() || !capture_) {
        Finish(request, base, {}, error, std::move(done));
        return;
    }
    // The picture first (the frame the tap was made on), then the text beside it.
    const fs::path shot = base + ".png";
    // The request and base are captured by copy, since the callback may run after Share has
    // returned.
    capture_(shot, [this, request, base, shot, done = std::move(done)](const std::string& e) {
        if (!e.empty())
            engine_.log().Warning("Share without its screenshot: {}", e);
        // A failed capture costs only the picture: the empty path lets the text be saved without
        // it.
        Finish(request, base, e.empty() ? shot : fs::path(), {}, done);
    });
}

// Success means that the text file was written. The web page is opened even if saving failed, and
// its opening does not change the result given to `done`.
void DesktopShareSheet::Finish(const ShareRequest& request, const std::string& base,
                               const fs::path& image, std::string error,
                               std::function<void(bool)> done) {
    const fs::path saved = base.empty() ? fs::path() : Save(request, base, image, &error);
    const bool ok = !saved.empty();
    const std::string web = WebShareAddress(request.target, request.text, request.url);
    {
        auto line = engine_.trace().Event("share");
        line.Str("target", ShareTargetName(request.target));
        if (ok) {
            // Set only on success, so a failed share leaves the path of the last good one.
            lastSaved_ = saved;
            engine_.log().Info("Shared \"{}\" to {}", request.text, saved.string());
            line.Str("path", saved.string());
            if (!image.empty())
                line.Str("image", image.string());
            else if (!request.image.empty())
                line.Str("image", base + request.image.extension().string());
        } else {
            engine_.log().Warning("Share not saved: {}", error);
            line.Str("error", error);
        }
        if (!web.empty())
            line.Str("web", web);
    }
    // The network's own page takes the text and the link; the files stay for the image.
    if (!web.empty() && urlOpener_)
        urlOpener_->Open(web);
    // The result goes through the routines with no delay, under this owner, which is what lets the
    // destructor cancel it.
    engine_.routines().Invoke(
        this, "Share", 0.0,
        [ok, done = std::move(done)] {
            if (done)
                done(ok);
        },
        engine::TimeKind::Real);
}

}  // namespace platform
