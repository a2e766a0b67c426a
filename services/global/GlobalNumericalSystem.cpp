/*
 * Keeps three balances in memory and stores them in the preferences as one encrypted record with a
 * digest. The first access to a balance runs Init, which loads the record through GetData; the
 * setters change memory only, and Save writes the record back. BuildRecord and ReadRecord mirror
 * each other step by step, so a layout change in one must be made in the other, and records
 * already stored keep the old layout. The mirror level is not stored but worked out from the Exp
 * balance and the configuration asset.
 */
#include "services/global/GlobalNumericalSystem.h"

#include <climits>
#include <exception>
#include <string>

#include "data/chart/ChartNumber.h"
#include "data/levels/NumericalConfigsObject.h"
#include "engine/core/Config.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/StaticReset.h"
#include "engine/prefs/PlayerPrefs.h"
#include "services/global/GameManager.h"
#include "services/global/OrvPrefs.h"
#include "services/global/RejectedValues.h"
#include "services/utils/tools/StringEncryptor.h"
#include "services/utils/tools/StringHelper.h"
#include "services/utils/tools/UnicodeText.h"

namespace ORVANE::Global {
namespace {

using Data::CustomTypes::ObscuredInt;
using Utils::Tools::StringEncryptor;
using Utils::Tools::StringHelper;
using Utils::Tools::UnicodeText;

// The digest's 32 units end this many units before the end of the spliced text.
constexpr std::size_t kTailUnits = 8;
// Must equal the length of the text EncryptMD5 returns, since the reader cuts the digest out by
// this count.
constexpr std::size_t kDigestUnits = 32;

struct NumericalState {
    bool inited = false;
    ObscuredInt prism;
    ObscuredInt fluidium;
    ObscuredInt exp;
};

NumericalState& State() {
    static NumericalState& state =
        Engine::StaticReset::MakeState<NumericalState>("ORVANE::Global::GlobalNumericalSystem");
    return state;
}

NumericalState& Inited() {
    if (!State().inited) {
        GlobalNumericalSystem::Init();
    }
    return State();
}

std::string RecordKey() {
    std::string key = Engine::Config::GetString("NumericalRecordKey");
    if (key.empty()) {
        throw Engine::ArgumentException("the setting NumericalRecordKey is missing; set it in content/Config or as " +
                                        Engine::Config::EnvironmentName("NumericalRecordKey") + ".");
    }
    return key;
}

struct Factors {
    int prism;
    int fluidium;
    int exp;
};

int Factor(const char* name) {
    const int factor = Engine::Config::GetInt(name, 0);
    // A missing setting reads as 0 and is refused too: ReadRecord and Writable divide by the
    // factor, and a negative one would swap the signs of Writable's limits.
    if (factor < 1) {
        throw Engine::ArgumentException(std::string("the setting ") + name +
                                        " must be a positive integer; set it in content/Config or as " +
                                        Engine::Config::EnvironmentName(name) + ".");
    }
    return factor;
}

// The factors are not part of the record, so changing one changes what stored records mean: a
// balance of 50 saved with factor 7 is stored as 350 and would read as 35 under factor 10.
Factors RecordFactors() {
    return {Factor("NumericalPrismFactor"), Factor("NumericalFluidiumFactor"), Factor("NumericalExpFactor")};
}

// The balance as it can be written: within the range whose product with the factor stays a 32-bit integer.
int Writable(const char* name, int balance, int factor) {
    // With factor 1000 the limits are 2147483 and -2147483: a balance of 3000000 is saved as
    // 2147483, because its full product would overflow int.
    const int high = INT_MAX / factor;
    const int low = INT_MIN / factor;
    if (balance >= low && balance <= high) {
        return balance;
    }
    const int clamped = balance > high ? high : low;
    Engine::Debug::LogWarning(std::string("GlobalNumericalSystem: the ") + name + " balance " +
                              std::to_string(balance) + " does not fit the currency record; it is saved as " +
                              std::to_string(clamped) + ".");
    return clamped;
}

std::string BuildRecord(int prism, int fluidium, int exp) {
    const Factors factors = RecordFactors();
    const std::string content = std::to_string(Writable("Prism", prism, factors.prism) * factors.prism) + "~" +
                                std::to_string(Writable("Fluidium", fluidium, factors.fluidium) * factors.fluidium) +
                                "~" + std::to_string(Writable("Exp", exp, factors.exp) * factors.exp);
    const std::u16string digest = StringEncryptor::Inverse(UnicodeText::ToUtf16(StringEncryptor::EncryptMD5(content)));
    const std::u16string body = StringEncryptor::Inverse(UnicodeText::ToUtf16(StringEncryptor::Encrypt(content)));
    // Base64 of at least one AES block is far longer than the tail.
    const std::size_t split = body.size() - kTailUnits;
    // The digest goes in before the last 8 units: a body of 24 units is split at 16, giving 56
    // units with the digest in positions 16 to 47.
    const std::u16string spliced = body.substr(0, split) + digest + body.substr(split);
    return StringEncryptor::Encrypt(UnicodeText::ToUtf8(spliced));
}

enum class RecordRead { Read, Mismatch };

RecordRead ReadRecord(const std::string& stored, int& prism, int& fluidium, int& exp) {
    const std::u16string spliced = UnicodeText::ToUtf16(StringEncryptor::Decrypt(stored));
    const std::size_t n = spliced.size();
    // Guards the unsigned subtraction below, which would wrap around for a shorter text.
    if (n < kTailUnits + kDigestUnits) {
        throw Engine::ArgumentException("the decrypted record is " + std::to_string(n) + " units long, shorter than " +
                                        std::to_string(kTailUnits + kDigestUnits));
    }
    // Undoes the splice from the end, as the body's length is not stored: 56 units give 56 - 8 -
    // 32 = 16, and the body is rejoined from the first 16 and the last 8.
    const std::size_t digestStart = n - kTailUnits - kDigestUnits;
    const std::u16string body = spliced.substr(0, digestStart) + spliced.substr(n - kTailUnits);
    const std::u16string storedDigest = StringEncryptor::Inverse(spliced.substr(digestStart, kDigestUnits));
    const std::string content = StringEncryptor::Decrypt(UnicodeText::ToUtf8(StringEncryptor::Inverse(body)));
    if (UnicodeText::ToUtf16(StringEncryptor::EncryptMD5(content)) != storedDigest) {
        return RecordRead::Mismatch;
    }
    const Factors factors = RecordFactors();
    const auto fields = StringHelper::FastSplit(content, "~", 3, false);
    const auto field = [&fields](std::size_t i) { return Utils::ChartNumber::TryParseInt(fields[i]).value_or(0); };
    prism = field(0) / factors.prism;
    fluidium = field(1) / factors.fluidium;
    exp = field(2) / factors.exp;
    return RecordRead::Read;
}

} // namespace

ObscuredInt GlobalNumericalSystem::CurrentPrism() {
    return Inited().prism;
}

void GlobalNumericalSystem::SetCurrentPrism(int value) {
    // Only this balance is kept between 0 and PrismLimitValue; the other two setters store the
    // value as given, negative ones included.
    Inited().prism = value < 0 ? 0 : (value > PrismLimitValue ? PrismLimitValue : value);
}

ObscuredInt GlobalNumericalSystem::CurrentFluidium() {
    return Inited().fluidium;
}

void GlobalNumericalSystem::SetCurrentFluidium(int value) {
    Inited().fluidium = value;
}

ObscuredInt GlobalNumericalSystem::CurrentExp() {
    return Inited().exp;
}

void GlobalNumericalSystem::SetCurrentExp(int value) {
    Inited().exp = value;
}

ObscuredInt GlobalNumericalSystem::CurrentMirrorLevel() {
    return GetMirrorLevelAndExpOver(CurrentExp()).first;
}

std::pair<ObscuredInt, ObscuredInt> GlobalNumericalSystem::GetMirrorLevelAndExpOver(int totalExp) {
    int level = 0;
    int over = 0;
    if (const auto configs = GameManager::GlobalNumericalConfigs()) {
        const auto& rows = configs->mirrorLevelConfig;
        // Stops at the first row that begins above totalExp, so the rows must be in ascending
        // order of expBegin. With rows at 0, 100 and 250, a total of 180 gives level 1 and 80
        // over; a missing configuration or a total below the first row gives 0 and 0.
        for (std::size_t i = 0; i < rows.size() && rows[i].expBegin <= totalExp; ++i) {
            level = static_cast<int>(i);
            over = ObscuredInt::Subtract(totalExp, rows[i].expBegin);
        }
    }
    return {level, over};
}

bool GlobalNumericalSystem::IsInited() {
    return State().inited;
}

void GlobalNumericalSystem::SetIsInited(bool value) {
    // Clearing the flag makes the next balance access load the record again, dropping unsaved
    // changes.
    State().inited = value;
}

void GlobalNumericalSystem::Init() {
    // Set first because the setters below go through Inited, which would otherwise call Init again
    // without end.
    State().inited = true;
    ObscuredInt prism, fluidium, exp;
    GetData(nullptr, prism, fluidium, exp);
    SetCurrentPrism(prism);
    SetCurrentFluidium(fluidium);
    SetCurrentExp(exp);
}

void GlobalNumericalSystem::GetData(const OrvPrefsData* prefsData, ObscuredInt& currentPrism,
                                    ObscuredInt& currentFluidium, ObscuredInt& currentExp) {
    // Zeroed before anything can fail and assigned below only after a complete read, so a caller
    // never gets a mix of old and new balances.
    currentPrism = 0;
    currentFluidium = 0;
    currentExp = 0;
    // Declared outside the try so the catch can hand the rejected text to RejectedValues; it is
    // still empty when the failure came before the read.
    std::string stored;
    try {
        const std::string key = RecordKey();
        stored = prefsData != nullptr ? OrvPrefs::GetString(prefsData, key, "") : OrvPrefs::GetString(key, "");
        if (UnicodeText::IsNullOrWhiteSpace(stored)) {
            return;
        }
        int prism = 0, fluidium = 0, exp = 0;
        if (ReadRecord(stored, prism, fluidium, exp) == RecordRead::Mismatch) {
            Engine::Debug::LogWarning("GlobalNumericalSystem: the currency record does not match its digest; " +
                                      RejectedValues::KeepAsideClause("numerical-rejected", stored) +
                                      ", and the balances read as 0.");
            return;
        }
        currentPrism = prism;
        currentFluidium = fluidium;
        currentExp = exp;
    } catch (const std::exception& e) {
        const std::string where = UnicodeText::IsNullOrWhiteSpace(stored)
                                      ? ""
                                      : "; " + RejectedValues::KeepAsideClause("numerical-rejected", stored);
        Engine::Debug::LogError(std::string("GlobalNumericalSystem: the currency record cannot be read (") + e.what() +
                                ")" + where + ", and the balances read as 0.");
    }
}

void GlobalNumericalSystem::Save() {
    const NumericalState& state = Inited();
    try {
        // The key and the record are both built before SetString is called, so a throw from either
        // leaves the stored record as it was.
        OrvPrefs::SetString(RecordKey(), BuildRecord(state.prism, state.fluidium, state.exp));
        Engine::PlayerPrefs::Save();
    } catch (const std::exception& e) {
        Engine::Debug::LogError(std::string("GlobalNumericalSystem: the balances could not be saved (") + e.what() +
                                ").");
    }
}

} // namespace ORVANE::Global
