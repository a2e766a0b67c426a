/*
 * Turns numbers into text in two steps: the engine formats the value, then WithSymbols swaps the
 * provider's symbols into the finished text. The float and double overloads of Format go through
 * FormatFloating, and the integer template in the header goes through FormatInteger, which picks
 * the engine overload by sign and width. No state is kept between calls.
 */
#include "common/utils/NumberFormat.h"

#include "engine/core/Format.h"

namespace Tolvex::Common::Utils {

namespace {

// The engine formats in the "en" culture; a provider with other symbols gets them swapped in.
std::string WithSymbols(std::string text, const FormatProvider* provider) {
    if (provider == nullptr) {
        return text;
    }
    const FormatProvider& p = *provider;
    // The three special texts are matched whole before the loop, which would otherwise swap just
    // the '-' of "-Infinity" and keep the word.
    if (text == "NaN") {
        return p.nanSymbol;
    }
    if (text == "Infinity") {
        return p.positiveInfinitySymbol;
    }
    if (text == "-Infinity") {
        return p.negativeInfinitySymbol;
    }
    // One pass over the engine's text, so inserted symbols are not scanned again: with '.' and ','
    // exchanged, "1,234.5" becomes "1.234,5".
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '.':
            out += p.decimalSeparator;
            break;
        case ',':
            out += p.groupSeparator;
            break;
        case '-':
            out += p.negativeSign;
            break;
        case '+':
            out += p.positiveSign;
            break;
        case '%':
            out += p.percentSymbol;
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string NumberFormat::FormatInteger(bool negative, uint64_t magnitude, uint64_t bits, int bitWidth,
                                        std::string_view format, const FormatProvider* provider) {
    std::string text;
    if (negative) {
        int64_t value = static_cast<int64_t>(bits);
        // For a narrow type, bits is zero-extended and would read as positive. An 8-bit -1 has
        // bits 255 but magnitude 1, and 0 - 1 gives back -1.
        if (bitWidth < 64) {
            value = static_cast<int64_t>(0 - magnitude);
        }
        // The cast restores the original width, which a hexadecimal format can depend on.
        switch (bitWidth) {
        case 8:
            text = Engine::FormatNumber(static_cast<int8_t>(value), format);
            break;
        case 16:
            text = Engine::FormatNumber(static_cast<int16_t>(value), format);
            break;
        case 32:
            text = Engine::FormatNumber(static_cast<int32_t>(value), format);
            break;
        default:
            text = Engine::FormatNumber(value, format);
            break;
        }
    } else {
        text = Engine::FormatNumber(magnitude, format);
    }
    return WithSymbols(std::move(text), provider);
}

std::string NumberFormat::FormatFloating(double value, bool isSingle, std::string_view format,
                                         const FormatProvider* provider) {
    // A float arrives widened to double. Narrowing it back loses nothing and keeps 0.1f from being
    // formatted as the longer double 0.10000000149011612.
    return WithSymbols(isSingle ? Engine::FormatNumber(static_cast<float>(value), format)
                                : Engine::FormatNumber(value, format),
                       provider);
}

std::string NumberFormat::Format(float value, std::string_view format, const FormatProvider* provider) {
    return FormatFloating(value, true, format, provider);
}

std::string NumberFormat::Format(double value, std::string_view format, const FormatProvider* provider) {
    return FormatFloating(value, false, format, provider);
}

} // namespace Tolvex::Common::Utils
