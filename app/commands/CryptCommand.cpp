// `orvane crypt encrypt|decrypt TEXT`: the game's string encryption, for chart authors and support.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/AppCommands.h"
#include "engine/host/Boot.h"
#include "services/utils/tools/StringEncryptor.h"
#include "services/utils/tools/UnicodeText.h"

namespace ORVANE::App {
namespace {

using ORVANE::Utils::Tools::StringEncryptor;

// "-" stands for standard input; one final line break (as `echo` adds) is not part of the text.
std::string ReadText(const std::string& argument) {
    // A text given as an argument is used unchanged; a final line break is dropped only from
    // standard input.
    if (argument != "-") {
        return argument;
    }
    std::string text{std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>()};
    // The two-character ending is tested first, or a carriage return would stay behind. Just one
    // break goes: a text ending in two line feeds keeps the first.
    if (text.ends_with("\r\n")) {
        text.resize(text.size() - 2);
    } else if (text.ends_with('\n')) {
        text.pop_back();
    }
    return text;
}

} // namespace

CommandRun AddCryptCommand(CLI::App& parent, const GameOptions& options) {
    auto* crypt = parent.add_subcommand("crypt", "Encrypt or decrypt a text with the game's string encryption");
    crypt->require_subcommand(1);
    // Both subcommands write to this one string; shared ownership keeps it valid for the parser
    // and for the later run.
    auto text = std::make_shared<std::string>();
    auto decrypt = std::make_shared<bool>(false);
    auto* encryptCommand = crypt->add_subcommand("encrypt", "Print the Base64 cipher text of TEXT");
    encryptCommand->add_option("TEXT", *text, "The text, or - to read standard input")->required();
    auto* decryptCommand = crypt->add_subcommand("decrypt", "Print the text of the Base64 cipher text TEXT");
    decryptCommand->add_option("TEXT", *text, "The cipher text, or - to read standard input")->required();
    // The parser calls this while parsing, before the returned function runs, so the flag already
    // tells the two directions apart.
    decryptCommand->callback([decrypt] { *decrypt = true; });

    return std::function<int()>([&options, text, decrypt] {
        Engine::Boot(options.ForBoot(Engine::BootMode::Tool));
        const std::string input = ReadText(*text);
        std::string output;
        if (*decrypt) {
            try {
                output = StringEncryptor::Decrypt(input);
            } catch (const std::exception& e) {
                // Rethrown with context, so RunSelected prints the reason after "orvane crypt:
                // cannot decrypt the text:".
                throw std::runtime_error(std::string("cannot decrypt the text: ") + e.what());
            }
        } else {
            // The warning goes to standard error, so standard output carries nothing but the
            // cipher text.
            if (ORVANE::Utils::Tools::UnicodeText::Sanitize(input) != input) {
                std::fprintf(stderr, "orvane crypt encrypt: the text is not valid UTF-8; what is not was replaced by "
                                     "U+FFFD before encrypting\n");
            }
            output = StringEncryptor::Encrypt(input);
        }
        // Written by length, so a zero byte in a decrypted text does not cut it short. ReadText
        // drops the added line break when the output is piped back in through "-".
        std::fwrite(output.data(), 1, output.size(), stdout);
        std::fputc('\n', stdout);
        return 0;
    });
}

} // namespace ORVANE::App
