#pragma once

#include <string>

#include "online/IOrvNetwork.h"
#include "services/utils/singleton/OrvSingleton.h"

namespace ORVANE::Network::Offline {

// The backend without a platform account: the account is this device plus a counter ("AccountID" in the plain
// player preferences), so signing out starts a fresh account on the same device. No cloud saves; it redeems gift
// codes, opens the board and takes part in the platform's age service (set up through the shared steps of the
// platform backend).
class OrvNetworkOffline : public Utils::Singleton::OrvSingleton<OrvNetworkOffline>, public IOrvNetwork {
public:
    static constexpr const char* AccountIdPrefsKey = "AccountID";

    OrvNetworkOffline();

    // Set by the first InitNetwork; kept for the process.
    static bool IsInited();

    bool SupportedCloudSave() override { return false; }
    bool SupportedGiftCode() override { return true; }
    bool SupportedBillboard() override { return true; }
    bool IsAccountLogged() override { return IsInited(); }
    // The device's identifier + "UniqueID" + the account counter.
    std::string GetAccountUniqueID() override;
    // Sets the platform services up on every call; false only when the platform settings are malformed.
    Engine::Task<bool> InitNetwork() override;
    Engine::Task<bool> LogInAccount() override;
    Engine::Task<bool> LogInAccountCached() override { co_return false; }
    // The next account: the counter grows by one and is stored at once.
    Engine::Task<bool> LogOutAccount() override;
    std::string GetAccountName() override;
    bool ChangeAccountName(const std::string& newName) override;
    void VerifyAntiAddiction() override;
    void StartAntiAddiction() override;
    void StopAntiAddiction() override;
    Engine::Task<SuccessFlag<Global::OrvPrefsData>> GetLatestGameSave() override;
    Engine::Task<bool> UploadNewGameSave(Global::OrvPrefsData data) override;
    Engine::Task<SuccessFlag<std::vector<OrvGiftContent>>> GetGiftsByCode(std::string cdCode) override;

    // The gift service's character id of this account: "Offline" + the unique id.
    std::string CharacterId();

private:
    int _accountID = 0;
};

} // namespace ORVANE::Network::Offline
