/*
 * Turns texts into storable cipher text and back, and offers digests and a reversible text
 * transform. Encrypting runs from the blank test through byte-order mark, UTF-8 clean-up and AES
 * to Base64; decrypting walks the same steps backwards. The overloads without a key read the
 * settings and hand over to those with one. OpenSSL takes int lengths, so sizes are checked before
 * they are narrowed, and library failures surface as exceptions.
 */
#include "services/utils/tools/StringEncryptor.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>
#include <string>

#include "engine/core/Config.h"
#include "engine/core/Exceptions.h"
#include "services/utils/tools/UnicodeText.h"

namespace ORVANE::Utils::Tools {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The AES block size in bytes. It sets the spare room in the cipher buffer and the length that
// cipher text must be a multiple of.
constexpr size_t kBlock = 16;
// OpenSSL counts bytes in int: longer texts are refused rather than cut. The cipher adds up to a block to its input,
// and Base64 text is 4/3 of its bytes.
constexpr size_t kMaxCipherInput = static_cast<size_t>(INT_MAX) - kBlock;
// Dividing first keeps the encoded length within int: 1610612733 bytes become 2147483644
// characters, just under INT_MAX.
constexpr size_t kMaxBase64Bytes = static_cast<size_t>(INT_MAX) / 4 * 3;

void CheckSize(size_t size, size_t max, const char* what) {
    if (size > max) {
        throw Engine::ArgumentException(std::string("The ") + what + " is too large: " + std::to_string(size) +
                                        " bytes, at most " + std::to_string(max) + ".");
    }
}

// Lets unique_ptr free the context on every way out of Cipher, including its throws.
struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// Copies a setting into its array only after the whole text has passed, so a failure leaves the
// array untouched.
void CheckKeyText(std::string_view text, std::string_view name, std::array<unsigned char, 16>& out) {
    bool printable = true;
    for (char c : text) {
        // Works whether char is signed or not: a byte from 0x80 up is either negative, so below
        // 0x20, or above 0x7E.
        if (c < 0x20 || c > 0x7E) {
            printable = false;
        }
    }
    if (text.size() != out.size() || !printable) {
        throw Engine::ArgumentException(
            "The setting " + std::string(name) + " must be 16 printable ASCII characters (it has " +
            std::to_string(text.size()) + " bytes" + (printable ? "" : ", not all printable") +
            "); set it in content/Config or as " + Engine::Config::EnvironmentName(std::string(name)) + ".");
    }
    for (size_t i = 0; i < out.size(); ++i) {
        out[i] = static_cast<unsigned char>(text[i]);
    }
}

CipherContext NewContext() {
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) {
        throw std::bad_alloc();
    }
    return ctx;
}

// Runs AES-128-CBC over the whole input in one update and one final call, in either direction.
// Padding stays at OpenSSL's default, PKCS7, which the stored format relies on.
std::string Cipher(std::string_view input, const StringEncryptor::Key& key, bool encrypt) {
    CheckSize(input.size(), kMaxCipherInput, "text");
    CipherContext ctx = NewContext();
    const int ok = encrypt
                       ? EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.key().data(), key.iv().data())
                       : EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.key().data(), key.iv().data());
    if (ok != 1) {
        throw CryptographicException("The cipher could not be set up.");
    }
    // Padding adds 1 to 16 bytes, a full block when the input already ends on a block boundary: 5
    // bytes become 16, and 16 become 32.
    std::string out(input.size() + kBlock, '\0');
    int written = 0;
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    const auto* src = reinterpret_cast<const unsigned char*>(input.data());
    const int update = encrypt ? EVP_EncryptUpdate(ctx.get(), dst, &written, src, static_cast<int>(input.size()))
                               : EVP_DecryptUpdate(ctx.get(), dst, &written, src, static_cast<int>(input.size()));
    if (update != 1) {
        throw CryptographicException("The cipher failed.");
    }
    int last = 0;
    // The final call must write behind the bytes the update produced. When encrypting it emits the
    // padded last block; when decrypting it checks the padding and strips it.
    const int final = encrypt ? EVP_EncryptFinal_ex(ctx.get(), dst + written, &last)
                              : EVP_DecryptFinal_ex(ctx.get(), dst + written, &last);
    if (final != 1) {
        throw CryptographicException("Padding is invalid and cannot be removed.");
    }
    // Cuts the buffer to what was really written: 20 bytes encrypted get a buffer of 36, then 16
    // from the update and 16 from the final call, so 32 remain.
    out.resize(static_cast<size_t>(written + last));
    return out;
}

std::string Hex(const unsigned char* bytes, unsigned int size, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (unsigned int i = 0; i < size; ++i) {
        // High half first, so the byte 0xAF gives "AF".
        out.push_back(digits[bytes[i] >> 4]);
        out.push_back(digits[bytes[i] & 0x0F]);
    }
    return out;
}

std::string Digest(std::string_view text, const EVP_MD* md, bool upper) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    // The library sets the size to the digest's own length, and only that many bytes of the larger
    // buffer are converted.
    if (EVP_Digest(text.data(), text.size(), digest, &size, md, nullptr) != 1) {
        throw CryptographicException("The digest failed.");
    }
    return Hex(digest, size, upper);
}

// "=" is left out on purpose: FromBase64 sets the final padding aside first, so one found by this
// test is misplaced.
bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

StringEncryptor::Key::Key(std::string_view key, std::string_view iv, std::string_view keyName,
                          std::string_view ivName) {
    // The key is checked first, so when both are malformed the error names the key's setting.
    CheckKeyText(key, keyName, _key);
    CheckKeyText(iv, ivName, _iv);
}

StringEncryptor::Key StringEncryptor::SettingsKey() {
    return Key(Engine::Config::GetString("StringKey"), Engine::Config::GetString("StringIV"));
}

// The key is built and discarded; only the possible exception matters.
void StringEncryptor::CheckSettings() {
    (void)SettingsKey();
}

std::string StringEncryptor::Encrypt(std::string_view plainText) {
    // Tested before the settings are read, so blank text passes through even when no key is
    // configured.
    if (UnicodeText::IsNullOrWhiteSpace(plainText)) {
        return std::string(plainText);
    }
    return Encrypt(plainText, SettingsKey());
}

std::string StringEncryptor::Encrypt(std::string_view plainText, const Key& key) {
    if (UnicodeText::IsNullOrWhiteSpace(plainText)) {
        return std::string(plainText);
    }
    // Leaves room for the mark and the padding. The clean-up below can still lengthen the text, as
    // one invalid byte becomes three, so Cipher and ToBase64 check their own input again.
    CheckSize(plainText.size(), kMaxBase64Bytes - kBlock - kByteOrderMark.size(), "text");
    std::string plain(kByteOrderMark);
    // Invalid UTF-8 is written as U+FFFD, so that every cipher text decrypts to the text it stands for.
    plain += UnicodeText::Sanitize(plainText);
    // For "Hi", the mark and text make 5 bytes, the cipher 16, and Base64 24 characters.
    return ToBase64(Cipher(plain, key, true));
}

std::string StringEncryptor::Decrypt(std::string_view cipherStr) {
    if (UnicodeText::IsNullOrWhiteSpace(cipherStr)) {
        return std::string(cipherStr);
    }
    return Decrypt(cipherStr, SettingsKey());
}

std::string StringEncryptor::Decrypt(std::string_view cipherStr, const Key& key) {
    if (UnicodeText::IsNullOrWhiteSpace(cipherStr)) {
        return std::string(cipherStr);
    }
    const std::string bytes = FromBase64(cipherStr);
    if (bytes.empty()) {
        throw Engine::ArgumentException("The cipher text holds no bytes. (Parameter 'cipherStr')");
    }
    if (bytes.size() % kBlock != 0) {
        throw CryptographicException("The input data is not a complete block.");
    }
    const std::string plain = Cipher(bytes, key, false);
    std::string_view view = plain;
    // The mark is optional here, so cipher text made without it decrypts too.
    if (view.starts_with(kByteOrderMark)) {
        view.remove_prefix(kByteOrderMark.size());
    }
    return UnicodeText::Sanitize(view);
}

// A missing or malformed setting also ends as false, like damaged cipher text.
bool StringEncryptor::TryDecrypt(std::string_view cipherStr, std::string& decrypted) {
    try {
        decrypted = Decrypt(cipherStr);
        return true;
    } catch (...) {
        decrypted.clear();
        return false;
    }
}

bool StringEncryptor::TryDecrypt(std::string_view cipherStr, std::string& decrypted, const Key& key) {
    try {
        decrypted = Decrypt(cipherStr, key);
        return true;
    } catch (...) {
        decrypted.clear();
        return false;
    }
}

std::string StringEncryptor::EncryptMD5(std::string_view encryptContent) {
    return Digest(encryptContent, EVP_md5(), true);
}

std::string StringEncryptor::EncryptSHA1(std::string_view signString) {
    return Digest(signString, EVP_sha1(), false);
}

// Applying it twice restores the input, as both steps undo themselves. "AB" (0x41, 0x42) becomes
// 0xFFBD, 0xFFBE.
std::u16string StringEncryptor::Inverse(std::u16string_view input) {
    std::u16string out(input.rbegin(), input.rend());
    for (char16_t& u : out) {
        u = static_cast<char16_t>(0xFFFF - u);
    }
    return out;
}

std::string StringEncryptor::Inverse(std::string_view input) {
    // The temporary UTF-16 string lives until the end of this statement, so the view stays valid
    // during the call.
    const std::u16string inverted = Inverse(std::u16string_view(UnicodeText::ToUtf16(input)));
    // Must come before ToUtf8, which would silently put U+FFFD in place of a lone surrogate. For
    // example, U+2764 turns into 0xD89B, a high surrogate.
    if (!UnicodeText::IsWellFormed(inverted)) {
        throw Engine::ArgumentException("The inverse of this text holds unpaired UTF-16 surrogates, which UTF-8 cannot "
                                        "represent; use the UTF-16 form. (Parameter 'input')");
    }
    return UnicodeText::ToUtf8(inverted);
}

std::string StringEncryptor::ToBase64(std::string_view bytes) {
    CheckSize(bytes.size(), kMaxBase64Bytes, "text");
    // Four characters for each started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock appends. For 16 bytes that is 25, and the returned count of 24 drops the
    // NUL.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

// Checks length and alphabet itself because EVP_DecodeBlock tolerates surrounding white space,
// which the strict format refuses.
std::string StringEncryptor::FromBase64(std::string_view text) {
    CheckSize(text.size(), static_cast<size_t>(INT_MAX), "Base-64 text");
    if (text.size() % 4 != 0) {
        throw Engine::FormatException("The input is not a valid Base-64 string: its length is not a multiple of 4.");
    }
    size_t padding = 0;
    // "QUI=" has one padding character and "QQ==" two. A third is left for the loop below to
    // reject.
    if (!text.empty() && text.back() == '=') {
        padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    }
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (!IsBase64Char(text[i])) {
            throw Engine::FormatException("The input is not a valid Base-64 string: it holds a character outside the "
                                          "Base-64 alphabet or a misplaced padding character.");
        }
    }
    if (text.empty()) {
        return {};
    }
    std::string out(text.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // EVP_DecodeBlock counts padding as zero bytes, so it reports three bytes for every four
    // characters. "QQ==" gives 3, and the resize below leaves 1.
    if (n < 0 || static_cast<size_t>(n) != out.size()) {
        throw Engine::FormatException("The input is not a valid Base-64 string.");
    }
    out.resize(out.size() - padding);
    return out;
}

} // namespace ORVANE::Utils::Tools
