/*
 * Recognises file formats by leading bytes, cleans up paths, splits streamed UTF-8 text at
 * delimiters and reads whole files. File access goes through one path: OpenForRead opens and
 * measures, ReadSome performs the reads, and ThrowFileError turns an errno value into an
 * Engine::IOException, while ReadFile closes the descriptor on return or exception. The stream
 * readers share AtEnd and ReadChar instead, and keep their position only in the caller's stream.
 * Text read from a file is repaired by SanitizeUtf8, whereas text read from a stream keeps its
 * bytes as they came.
 */
#include "common/utils/FileUtil.h"

#include "engine/core/Exceptions.h"
#include "engine/tasks/SwitchTo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace Tolvex::Common::Utils {

namespace {

constexpr size_t kBlockSize = 4096;

// Owns a file descriptor opened for reading; closes it on every path out.
class ReadFile {
public:
    // A failed open does not throw; it leaves _fd negative and the reason in errno, which the
    // caller must fetch before another system call replaces it.
    explicit ReadFile(const std::string& path) : _fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~ReadFile() {
        if (_fd >= 0) {
            ::close(_fd);
        }
    }
    // The source is left at -1 so that its destructor does not close the descriptor now owned by
    // the new object.
    ReadFile(ReadFile&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}
    ReadFile(const ReadFile&) = delete;
    ReadFile& operator=(const ReadFile&) = delete;
    ReadFile& operator=(ReadFile&&) = delete;
    bool IsOpen() const { return _fd >= 0; }
    int fd() const { return _fd; }

private:
    int _fd;
};

// The error is taken by value, so building the message cannot disturb it through errno.
[[noreturn]] void ThrowFileError(const std::string& path, int error) {
    if (error == ENOENT || error == ENOTDIR) {
        throw Engine::IOException("Could not find file '" + path + "'.");
    }
    if (error == EACCES || error == EISDIR || error == EPERM) {
        throw Engine::IOException("Access to the path '" + path + "' is denied.");
    }
    throw Engine::IOException("Could not read file '" + path + "': " + std::strerror(error));
}

// Opens a regular file for reading (a folder counts as not openable, as on the platforms the game ships on) and
// reports its length.
ReadFile OpenForRead(const std::string& path, int& error, int64_t& length) {
    ReadFile file(path);
    error = file.IsOpen() ? 0 : errno;
    length = 0;
    if (file.IsOpen()) {
        struct stat st {};
        if (::fstat(file.fd(), &st) != 0) {
            error = errno;
        } else if (S_ISDIR(st.st_mode)) {
            error = EISDIR;
        } else {
            length = static_cast<int64_t>(st.st_size);
        }
    }
    return file;
}

// One read call, retried when a signal interrupts it; returns the bytes read (0 at the end of the file).
size_t ReadSome(int fd, uint8_t* buffer, size_t count, const std::string& path) {
    while (true) {
        const ssize_t n = ::read(fd, buffer, count);
        if (n >= 0) {
            return static_cast<size_t>(n);
        }
        if (errno != EINTR) {
            ThrowFileError(path, errno);
        }
    }
}

// Replaces each ill-formed UTF-8 subsequence by U+FFFD (one per maximal subpart, as Unicode recommends).
std::string SanitizeUtf8(const std::string& bytes) {
    std::string out;
    // This is only a starting capacity: a lone bad byte grows to the three bytes of U+FFFD, so the
    // output can be longer than the input.
    out.reserve(bytes.size());
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        size_t len = 0;
        // Bounds for the second byte only. Narrowing them rejects overlong forms (after E0 and
        // F0), surrogates (after ED) and values above U+10FFFF (after F4).
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            if (b == 0xE0) {
                lo = 0xA0;
            }
            if (b == 0xED) {
                hi = 0x9F;
            }
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0) {
                lo = 0x90;
            }
            if (b == 0xF4) {
                hi = 0x8F;
            }
        }
        // Stray continuation bytes and leads that can never start a character are replaced one at
        // a time.
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        size_t k = 1;
        while (k < len && i + k < n) {
            const unsigned char c = s[i + k];
            const bool ok = k == 1 ? (c >= lo && c <= hi) : (c >= 0x80 && c <= 0xBF);
            if (!ok) {
                break;
            }
            ++k;
        }
        if (k == len) {
            out.append(bytes, i, len);
        } else {
            out += "\xEF\xBF\xBD";
        }
        // Skips only the bytes accepted so far, so the one that broke the sequence is examined
        // again as a possible lead. E2 82 41 stops with k = 2 and gives one U+FFFD followed by
        // "A"; E0 80 stops with k = 1 and gives two.
        i += k;
    }
    return out;
}

// One character of UTF-8 input: its bytes, and its code point when well formed (else 0xFFFFFFFF).
struct Utf8Char {
    std::string bytes;
    uint32_t codePoint;
};

// The reader must not be at its end, which callers ensure with AtEnd. E2 82 AC starts with cp =
// 0x02, becomes 0x82 and ends as 0x20AC.
Utf8Char ReadChar(std::istream& reader) {
    const int lead = reader.get();
    Utf8Char ch{std::string(1, static_cast<char>(lead)), static_cast<uint32_t>(lead)};
    if (lead < 0x80) {
        return ch;
    }
    int extra = 0;
    uint32_t cp = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = static_cast<uint32_t>(lead & 0x1F);
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = static_cast<uint32_t>(lead & 0x0F);
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = static_cast<uint32_t>(lead & 0x07);
    } else {
        ch.codePoint = 0xFFFFFFFF;
        return ch;
    }
    for (int k = 0; k < extra; ++k) {
        // Peeking leaves a byte that does not continue the character in the stream, so a delimiter
        // right after a cut-off character is still found.
        const int next = reader.peek();
        if (next == std::char_traits<char>::eof() || (next & 0xC0) != 0x80) {
            ch.codePoint = 0xFFFFFFFF;
            return ch;
        }
        ch.bytes += static_cast<char>(reader.get());
        cp = (cp << 6) | static_cast<uint32_t>(next & 0x3F);
    }
    ch.codePoint = cp;
    return ch;
}

bool AtEnd(std::istream& reader) {
    return reader.peek() == std::char_traits<char>::eof();
}

} // namespace

FileUtil::BinaryFormat FileUtil::DetectFormat(const std::string& filename) {
    int error = 0;
    int64_t length = 0;
    ReadFile file = OpenForRead(filename, error, length);
    // Failure to open and folders are ordinary answers here, but a failed fstat on an opened file
    // raises.
    if (!file.IsOpen() || error == EISDIR) {
        return BinaryFormat::UNKNOWN;
    }
    if (error != 0) {
        ThrowFileError(filename, error);
    }
    if (length < 4) {
        return BinaryFormat::UNKNOWN;
    }
    uint8_t b[4] = {};
    size_t got = 0;
    while (got < 4) {
        const size_t n = ReadSome(file.fd(), b + got, 4 - got, filename);
        // At least 4 bytes were measured above, so an early end means the file shrank in the
        // meantime.
        if (n == 0) {
            throw Engine::IOException("Unable to read beyond the end of the stream.");
        }
        got += n;
    }
    switch (b[0]) {
    case 0x49:
        if (b[1] == 0x44 && b[2] == 0x33) {
            return BinaryFormat::MP3;
        }
        break;
    case 0x4F:
        if (b[1] == 0x67 && b[2] == 0x67 && b[3] == 0x53) {
            return BinaryFormat::OGG;
        }
        break;
    case 0x50:
        if (b[1] == 0x4B && b[2] == 0x03 && b[3] == 0x04) {
            return BinaryFormat::ZIP;
        }
        break;
    case 0x52:
        if (b[1] == 0x49 && b[2] == 0x46 && b[3] == 0x46) {
            return BinaryFormat::WAV;
        }
        break;
    case 0x89:
        if (b[1] == 0x50 && b[2] == 0x4E && b[3] == 0x47) {
            return BinaryFormat::PNG;
        }
        break;
    case 0xFF:
        if (b[1] == 0xD8) {
            return BinaryFormat::JPG;
        }
        break;
    default:
        break;
    }
    return BinaryFormat::UNKNOWN;
}

bool FileUtil::IsIgnoredFolder(std::string_view folderName) {
    // An empty name is not ignored, while "." and ".." are.
    return folderName == "__macosx" || folderName.starts_with('.');
}

std::string FileUtil::ToLinuxPath(std::string path) {
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    return path;
}

std::string FileUtil::TrimIOSRoot(const std::string& raw) {
    static constexpr std::string_view kPrefix = "/var/mobile/Containers/Data/Application/";
    // 40 characters of prefix, 36 of id and 11 for "/Documents/" make 87, so the result starts
    // without a slash.
    static constexpr size_t kCut = 87;
    if (raw.starts_with(kPrefix) && raw.find("/Documents/") != std::string::npos && raw.size() >= kCut) {
        return raw.substr(kCut);
    }
    return raw;
}

std::optional<std::string> FileUtil::ReadLineUntil(std::istream& reader, char16_t delimiter, std::string* builder) {
    if (AtEnd(reader)) {
        return std::nullopt;
    }
    std::string local;
    // With a builder, the returned text includes whatever it held before the call.
    std::string& sb = builder ? *builder : local;
    while (!AtEnd(reader)) {
        Utf8Char c = ReadChar(reader);
        // The delimiter has 16 bits, so neither a character above U+FFFF nor the 0xFFFFFFFF marker
        // can match it.
        if (c.codePoint == delimiter || c.codePoint == '\n') {
            break;
        }
        if (c.codePoint == '\r') {
            if (reader.peek() == '\n') {
                reader.get();
            }
            break;
        }
        sb += c.bytes;
    }
    return sb;
}

std::optional<std::string> FileUtil::ReadUntil(std::istream& reader, char16_t delimiter, std::string* builder) {
    if (AtEnd(reader)) {
        return std::nullopt;
    }
    std::string local;
    std::string& sb = builder ? *builder : local;
    // Cleared only after the end test, so a call that returns nullopt leaves the builder's old
    // text in place.
    sb.clear();
    while (!AtEnd(reader)) {
        Utf8Char c = ReadChar(reader);
        if (c.codePoint == delimiter) {
            break;
        }
        sb += c.bytes;
    }
    return sb;
}

Engine::Task<std::string> FileUtil::ReadFileAsString(std::string path) {
    int error = 0;
    int64_t length = 0;
    ReadFile file = OpenForRead(path, error, length);
    if (error != 0) {
        ThrowFileError(path, error);
    }
    std::string bytes;
    uint8_t block[kBlockSize];
    // Reads until the end of the file without relying on the measured length.
    while (true) {
        const size_t n = ReadSome(file.fd(), block, kBlockSize, path);
        if (n == 0) {
            break;
        }
        bytes.append(reinterpret_cast<const char*>(block), n);
    }
    // The blocks are decoded as one stream, so a character split between two blocks stays whole.
    co_return SanitizeUtf8(bytes);
}

Engine::Task<std::vector<uint8_t>> FileUtil::ReadFileAsBytes(std::string path) {
    // Everything after this line, the open included, runs on the worker; path is a by-value
    // parameter, so it lives on in the coroutine across the switch.
    co_await Engine::SwitchToThreadPool();
    int error = 0;
    int64_t length = 0;
    ReadFile file = OpenForRead(path, error, length);
    if (error != 0) {
        ThrowFileError(path, error);
    }
    // The size is fixed here: bytes appended to the file later are not read, and an empty file
    // skips the loop and gives an empty vector.
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    // One read call may return fewer bytes than asked for: keep reading until the array is full.
    size_t filled = 0;
    while (filled < bytes.size()) {
        const size_t n = ReadSome(file.fd(), bytes.data() + filled, bytes.size() - filled, path);
        if (n == 0) {
            throw Engine::IOException("Unable to read beyond the end of the stream.");
        }
        filled += n;
    }
    co_return bytes;
}

} // namespace Tolvex::Common::Utils
