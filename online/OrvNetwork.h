#pragma once

#include <optional>
#include <string>
#include <vector>

#include "online/IOrvNetwork.h"

namespace ORVANE::Network {

// The way screens reach the online services: the current backend, whether the device is online, the "not
// supported" popups, the account-name check, the announcement board, screenshot sharing and the redemption of gift
// items. Main thread.
class OrvNetwork {
public:
    // Key of the chosen account name in the encrypted store, written by the backends' ChangeAccountName.
    static constexpr const char* AccountNamePrefsKey = "OrvNetwork_AccountName";
    // Key of the rename counter, kept by the account page.
    static constexpr const char* AccountNameChangedTimesPrefsKey = "OrvNetwork_AccountNameChangedTimes";

    // The current backend, or nullptr until a login made one current. Backends live for the whole process.
    static IOrvNetwork* Current();
    // Makes the backend current; the login screen calls it after a successful login. Nothing clears it.
    static void SetCurrentNetwork(IOrvNetwork* network);
    // True unless the device reports that the internet is not reachable.
    static bool NetworkConnected();

    // Single popups "basic.network.platformnotsupported" and "basic.network.networknotsupported".
    static void ShowPlatformNotSupportedPopup();
    static void ShowNetworkNotSupportedPopup();

    // The name, without its outer white space, contains none of the comma-separated pieces of the text resource
    // "User/IllegalKeywords" (used as split, so an empty piece rejects every name).
    static bool VerifyAccountName(const std::string& name);
    // The rename rule every backend shares: a name that passes VerifyAccountName is stored under
    // AccountNamePrefsKey; true when stored.
    static bool StoreAccountName(const std::string& newName);
    // The stored account name when it is neither empty nor blank.
    static std::optional<std::string> StoredAccountName();

    // False without a current backend; true when it supports the board; otherwise the not-supported popup and false.
    static bool CheckBillboardValid();
    // Opens the platform's board when CheckBillboardValid holds; how that went is only logged.
    static void OpenBillboardStandard();
    // Captures the screen into "<data>/Screenshots/OrvScreenshot_<yyyyMMdd_HHmmss>.jpg" and shares it to the moment
    // feed (started, not awaited).
    static void PublishScreenshot();

    // Restarts the game, after a cloud save replaced the local store: it quits normally and runs its own command line
    // again (Engine::Application::Relaunch). When it cannot, the reason is logged and the restart-error popup
    // ("basic.gamesave.restarterror") asks the player to start it again; its button quits the game.
    static void RestartGame();

    // Applies redeemed gift items in order and returns the summary text (one line per applied item after the
    // success message, each ending in a line break; "" for no gifts): "N_" items add to Prism, Fluidium or Exp
    // (amounts from 1 to "GiftMaxAmount", saturating; others skipped with a warning) and save the currencies,
    // "A_" items unlock an avatar of the catalogue (unknown ones skipped with a warning).
    static std::string ApplyGifts(const std::vector<OrvGiftContent>& gifts);
    // ApplyGifts, and with `popup` the summary in a single popup titled "settings.exchangegift.succeedtitle".
    static void RedeemGifts(const std::vector<OrvGiftContent>& gifts, bool popup);
};

} // namespace ORVANE::Network
