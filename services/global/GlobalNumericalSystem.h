#pragma once

#include <utility>

#include "data/records/ObscuredInt.h"

namespace ORVANE::Global {

struct OrvPrefsData;

// The player's two currencies, Prism and Fluidium, and total experience, with the mirror level derived from the
// experience through the mirror level table of the numerical configuration asset.
//
// The three balances live in memory from the first access (or Init) on; setters change memory only, and Save writes
// them as one record into the preference store: the scaled balances joined by "~", encrypted, with the MD5 digest of
// that text spliced in, all encrypted once more. The record's key and the three factors are the secret settings
// "NumericalRecordKey", "NumericalPrismFactor", "NumericalFluidiumFactor" and "NumericalExpFactor". A record that
// reads as zero because it does not check or cannot be decrypted is first kept aside in the player's data folder,
// so the next Save never destroys the only copy. Main thread only.
class GlobalNumericalSystem {
public:
    using ObscuredInt = Data::CustomTypes::ObscuredInt;

    static constexpr int PrismLimitValue = 100000;
    // The highest Prism balance.
    static ObscuredInt PrismLimit() { return PrismLimitValue; }

    // Every access runs Init first when it has not run.
    static ObscuredInt CurrentPrism();
    // Clamps to 0 .. PrismLimit.
    static void SetCurrentPrism(int value);
    static ObscuredInt CurrentFluidium();
    static void SetCurrentFluidium(int value);
    static ObscuredInt CurrentExp();
    static void SetCurrentExp(int value);

    // The level part of GetMirrorLevelAndExpOver(CurrentExp()).
    static ObscuredInt CurrentMirrorLevel();
    // The index of the last table row whose expBegin is at most `totalExp`, and the Exp beyond that row's start;
    // (0, 0) below the first row, for an empty table and when the numerical asset is missing.
    static std::pair<ObscuredInt, ObscuredInt> GetMirrorLevelAndExpOver(int totalExp);

    static bool IsInited();
    static void SetIsInited(bool value);

    // Marks the store as initialised, reads the record of the live store and assigns the balances through the
    // setters (so Prism is clamped on load). Calling it again re-reads the record.
    static void Init();
    // Reads and checks a currency record from a given store body, or from the live store when `prefsData` is null.
    // A missing record gives zeros. A record whose digest does not match its content gives zeros with a warning; one
    // that cannot be decrypted gives zeros with one error line. Both are kept aside first. A field that is not a
    // number reads 0.
    static void GetData(const OrvPrefsData* prefsData, ObscuredInt& currentPrism, ObscuredInt& currentFluidium,
                        ObscuredInt& currentExp);
    // Writes the balances as the record and flushes the player preferences to disk. A balance whose product with its
    // factor would leave the 32-bit range is written clamped to that range, with a warning. Failures are logged; the
    // balances in memory stay as they are.
    static void Save();
};

} // namespace ORVANE::Global
