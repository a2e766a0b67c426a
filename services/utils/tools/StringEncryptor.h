#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ORVANE::Utils::Tools {

// Cipher text of a wrong length or with a padding that does not check.
class CryptographicException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Deterministic text encryption: AES-128-CBC with PKCS7 padding under a fixed key and initialisation vector, the
// plain text prefixed with the UTF-8 byte-order mark, the cipher text in standard Base64. The same text always gives
// the same cipher text, so cipher texts of fixed texts serve as store keys; every detail is part of the stored format.
//
// The key and vector are the settings "StringKey" and "StringIV" (16 printable ASCII characters each, secret).
// Also MD5 and SHA-1 digests as hexadecimal text and the reverse-and-complement transform. Stateless; any thread.
// A text longer than the cipher's int sizes allow (about 1.6 GB) is refused with Engine::ArgumentException.
class StringEncryptor {
public:
    // A validated key and initialisation vector.
    class Key {
    public:
        // Throws Engine::ArgumentException unless both are 16 printable ASCII characters; the message names the
        // settings but never shows their values.
        Key(std::string_view key, std::string_view iv, std::string_view keyName = "StringKey",
            std::string_view ivName = "StringIV");
        const std::array<unsigned char, 16>& key() const { return _key; }
        const std::array<unsigned char, 16>& iv() const { return _iv; }

    private:
        std::array<unsigned char, 16> _key{};
        std::array<unsigned char, 16> _iv{};
    };

    // The key and vector from the settings; throws Engine::ArgumentException when either is missing or malformed.
    static Key SettingsKey();
    // Start-up check of the settings: throws the same error as SettingsKey.
    static void CheckSettings();

    // Empty and white-space-only texts are returned unchanged; anything else becomes Base64 cipher text.
    static std::string Encrypt(std::string_view plainText);
    static std::string Encrypt(std::string_view plainText, const Key& key);

    // Empty and white-space-only texts are returned unchanged. Otherwise throws Engine::FormatException for text that
    // is not strict Base64, Engine::ArgumentException naming "cipherStr" when it decodes to no bytes,
    // CryptographicException for a wrong length or padding. Invalid UTF-8 in the result becomes U+FFFD; a leading
    // byte-order mark is dropped.
    static std::string Decrypt(std::string_view cipherStr);
    static std::string Decrypt(std::string_view cipherStr, const Key& key);

    // Decrypt that never throws: true with the text, or false with `decrypted` set to "".
    static bool TryDecrypt(std::string_view cipherStr, std::string& decrypted);
    static bool TryDecrypt(std::string_view cipherStr, std::string& decrypted, const Key& key);

    // MD5 of the text's UTF-8 bytes as 32 upper-case hexadecimal digits.
    static std::string EncryptMD5(std::string_view encryptContent);
    // SHA-1 of the text's UTF-8 bytes as 40 lower-case hexadecimal digits.
    static std::string EncryptSHA1(std::string_view signString);

    // Reverses the UTF-16 code units and replaces each unit u by 0xFFFF - u.
    static std::u16string Inverse(std::u16string_view input);
    // The same on UTF-8 text, converted at both ends. Complementing units 0x2000-0x27FF gives surrogates that UTF-8
    // cannot hold; for such input this form throws Engine::ArgumentException (use the UTF-16 form).
    static std::string Inverse(std::string_view input);

    // Strict standard Base64 (no white space, "=" only as final padding); throws Engine::FormatException.
    static std::string FromBase64(std::string_view text);
    static std::string ToBase64(std::string_view bytes);
};

} // namespace ORVANE::Utils::Tools
