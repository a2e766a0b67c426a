#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"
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

    // Cloud saves (OrvNetworkCloudSave.cpp). The flows are started and not awaited by the screens; they end in
    // popups. Without a current backend they do nothing.
    //
    // Plain preference: SHA-256 of the name of the cloud record this device last uploaded or restored.
    static constexpr const char* LastCloudSavePrefsKey = "OrvNetwork_LastCloudSave";

    // What an upload would do, without popups: upload (no cloud save, or the newest one is this device's last),
    // stop at a conflict (the newest one came from another device model, or this device never synced it), or fail
    // (no connection, nobody signed in, or the newest record could not be read).
    struct UploadDecision {
        enum class Action { Upload, Conflict, Failed };
        Action action = Action::Failed;
        std::string cloudDevice; // the newest record's device, when there is one
    };
    static Engine::Task<UploadDecision> DecideUpload();
    // The upload of the result screen and the account page: the overlay runs; a conflict asks first (left:
    // the overlay goes, nothing uploaded; right: the forced upload); a failure shows the failure popup.
    static Engine::Task<> UploadGameSave();
    // Uploads the current store without looking at the cloud.
    static Engine::Task<> UploadGameSaveForced();
    // The failure popup of the upload: left, the overlay shows the failure and goes; right, the upload again.
    static void InternalError();
    // The restore: the found popup (its confirm is locked for 5 s) or the not-found popup (retry locked for 3 s).
    static Engine::Task<> RetrieveGameSave();
    // Makes the cloud body the store, remembers its record, and restarts the game 1 s later.
    static Engine::Task<> ReplaceGameSave(Global::OrvPrefsData prefs, std::string recordName = "");
    // Records the cloud record this device wrote or restored.
    static void RememberCloudSave(const std::string& recordName);
    static bool IsRememberedCloudSave(const std::string& recordName);
};

} // namespace ORVANE::Network
