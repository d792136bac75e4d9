/*
 * Builds a whole GIF in memory with giflib, then puts the bytes on disk through a temp file and a
 * rename. Write calls Encode first and opens a file only when it got bytes back, so an encoding
 * failure leaves an existing file untouched. In Encode, giflib's output reaches a local string
 * through a callback, and the `ok` flag skips the remaining giflib writes after a failure while
 * still letting control reach the close. Each frame is compared with the input frame before it, so
 * the order of `frames` decides what gets stored.
 */
#include "platform/gif/GifFileWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <gif_lib.h>

namespace platform {

namespace {

// giflib's write callback: UserData is the string handed to EGifOpen. Returning the full length
// tells giflib that nothing was cut short.
int AppendToString(GifFileType* gif, const GifByteType* bytes, int length) {
    static_cast<std::string*>(gif->UserData)
        ->append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(length));
    return length;
}

}  // namespace

std::string GifFileWriter::Encode(const GifAnimation& a, std::string* error) {
    std::string out;
    auto fail = [&](const char* what, int code) {
        if (error)
            *error = std::string(what) + ": " + GifErrorString(code);
        return std::string();
    };
    // A negative size would become a huge size_t in the vectors below, so bad dimensions are
    // turned away before anything is allocated.
    if (a.width <= 0 || a.height <= 0 || a.frames.empty() || a.palette.size <= 0) {
        if (error)
            *error = "no frames to write";
        return {};
    }
    // giflib wants a power-of-two colour table; the unused tail stays black.
    int tableSize = 2;
    // Doubles from 2 until the palette fits: 17 colours go through 4, 8 and 16 to 32.
    while (tableSize < a.palette.size)
        tableSize *= 2;
    std::vector<GifColorType> colors(static_cast<size_t>(tableSize), GifColorType{0, 0, 0});
    for (int i = 0; i < a.palette.size; ++i)
        colors[i] = {a.palette.rgb[i * 3], a.palette.rgb[i * 3 + 1], a.palette.rgb[i * 3 + 2]};
    ColorMapObject* map = GifMakeMapObject(tableSize, colors.data());
    if (!map)
        return fail("palette", D_GIF_ERR_NOT_ENOUGH_MEM);

    int code = 0;
    GifFileType* gif = EGifOpen(&out, AppendToString, &code);
    if (!gif) {
        GifFreeMapObject(map);
        return fail("open", code);
    }
    // The version has to be chosen before the screen descriptor, because giflib writes the file
    // header along with it. The extension blocks below need GIF89a.
    EGifSetGifVersion(gif, true);
    bool ok = EGifPutScreenDesc(gif, a.width, a.height, 8, 0, map) == GIF_OK;
    GifFreeMapObject(map);  // the file keeps its own copy

    // The loop count lives in the NETSCAPE2.0 application extension.
    const GifByteType loop[3] = {1, static_cast<GifByteType>(a.loopCount & 0xFF),
                                 static_cast<GifByteType>((a.loopCount >> 8) & 0xFF)};
    // The count is stored low byte first: 300 is 0x012C, so `loop` holds 1, 44, 1.
    ok = ok && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
         EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_OK &&
         EGifPutExtensionBlock(gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;

    // After the first frame only the rectangle that changed is stored, and inside it the
    // pixels that stayed the same are transparent: long runs that cost next to nothing. The
    // picture shown is the same, as each frame is drawn over the one before.
    const int transparent = a.palette.size < 256 ? a.palette.size : NO_TRANSPARENT_COLOR;
    // Sized for a full frame, so a changed rectangle of whatever size fits and one buffer serves
    // all frames.
    std::vector<GifPixelType> patch(static_cast<size_t>(a.width) * a.height);
    const uint8_t* previous = nullptr;
    for (const uint8_t* frame : a.frames) {
        int left = 0, top = 0, right = a.width - 1, bottom = a.height - 1;
        const uint8_t* source = frame;
        int stride = a.width;
        GraphicsControlBlock gcb{};
        // The drawn picture must stay in place, since the next frame's transparent pixels let it
        // show through.
        gcb.DisposalMode = DISPOSE_DO_NOT;
        gcb.UserInputFlag = false;
        gcb.DelayTime = a.delayCentiseconds;
        gcb.TransparentColor = NO_TRANSPARENT_COLOR;
        if (previous && a.optimizeFrames) {
            // Starts as an inside-out box: the first differing pixel sets all four edges, and
            // `right` stays -1 when there is none.
            left = a.width, top = a.height, right = -1, bottom = -1;
            for (int y = 0; y < a.height; ++y) {
                const size_t row = static_cast<size_t>(y) * a.width;
                for (int x = 0; x < a.width; ++x) {
                    if (frame[row + x] != previous[row + x]) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
                }
            }
            // An identical frame is still stored, because its delay is part of the animation's
            // timing.
            if (right < 0)
                left = top = right = bottom = 0;  // nothing changed: one pixel, as it was
            // The patch is packed to the rectangle's own width: changes in columns 3 to 7 give a
            // stride of 5, and column 3 lands at index 0.
            stride = right - left + 1;
            for (int y = top; y <= bottom; ++y) {
                const size_t row = static_cast<size_t>(y) * a.width;
                GifPixelType* out = patch.data() + static_cast<size_t>(y - top) * stride;
                for (int x = left; x <= right; ++x) {
                    const uint8_t v = frame[row + x];
                    // With all 256 entries in use no index is free to mean transparent, so
                    // unchanged pixels are stored with their own index.
                    out[x - left] = (transparent != NO_TRANSPARENT_COLOR && v == previous[row + x])
                                        ? static_cast<GifPixelType>(transparent)
                                        : v;
                }
            }
            source = patch.data();
            gcb.TransparentColor = transparent;
        }
        GifByteType control[4];
        EGifGCBToExtension(&gcb, control);
        const int w = right - left + 1, h = bottom - top + 1;
        // The control block applies to the image that follows it, so it goes out before the
        // descriptor. The null map makes the image use the global palette.
        ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control) == GIF_OK &&
             EGifPutImageDesc(gif, left, top, w, h, false, nullptr) == GIF_OK;
        for (int y = 0; ok && y < h; ++y) {
            // giflib takes a non-const line but only reads it.
            auto* line = const_cast<GifPixelType*>(source + static_cast<size_t>(y) * stride);
            ok = EGifPutLine(gif, line, w) == GIF_OK;
        }
        previous = frame;
    }
    // Read before closing, because EGifCloseFile frees the handle.
    const int lastError = gif->Error;
    if (EGifCloseFile(gif, &code) != GIF_OK)
        return fail("close", code);
    if (!ok)
        return fail("write", lastError);
    return out;
}

bool GifFileWriter::Write(const std::string& path, const GifAnimation& animation,
                          std::string* error) {
    std::string encodeError;
    const std::string bytes = Encode(animation, &encodeError);
    // A finished GIF has at least its header, so an empty string can only mean failure.
    if (bytes.empty()) {
        if (error)
            *error = path + ": " + encodeError;
        return false;
    }
    // Staying in the same directory keeps both names on one file system, which rename needs to
    // replace the target in one step.
    const std::string temp = path + ".tmp";
    auto fail = [&](const char* step) {
        // Saved first, since building the message and the unlink may change errno.
        const int e = errno;
        if (error)
            *error = path + ": " + step + ": " + std::strerror(e);
        ::unlink(temp.c_str());
        return false;
    };
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return fail("cannot create the temp file");
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        // A write may take only part of the bytes, so the loop goes on from `written`. Zero counts
        // as failure, or the loop could spin forever.
        if (n <= 0) {
            // close may overwrite errno, which `fail` reads.
            const int e = errno;
            ::close(fd);
            errno = e;
            return fail("cannot write");
        }
        written += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (::fsync(fd) != 0) {
        const int e = errno;
        ::close(fd);
        errno = e;
        return fail("cannot sync");
    }
    if (::close(fd) != 0)
        return fail("cannot close");
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        return fail("cannot replace");
    // The rename itself is durable once the directory is synced.
    const std::string dir = std::filesystem::path(path).parent_path().string();
    // A bare file name has an empty parent path and means the current directory. Failing to open
    // or sync it does not change the result, as the new file is already in place.
    const int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace platform
