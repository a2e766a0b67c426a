#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "online/IOrvNetwork.h"
#include "platform/apple/AppleAuth.h"
#include "services/utils/singleton/OrvSingleton.h"

namespace ORVANE::Network::Apple {

// The backend that logs the player in with Sign in with Apple (only where the system offers it; never on Linux). No
// cloud saves; it redeems gift codes as "Apple" + the user id, opens the board and takes part in the platform's age
// service, set up through the shared steps of the platform backend.
class OrvNetworkApple : public Utils::Singleton::OrvSingleton<OrvNetworkApple>, public IOrvNetwork {
public:
    // Delivers the manager's pending callbacks every frame. It lives on "[Apple Callback Updater]", which stays
    // across scene loads: a login started in a later scene is answered too.
    class AppleCallbackUpdater : public Engine::Behaviour {
    public:
        std::weak_ptr<AppleAuth::AppleAuthManager> TargetAuth;

    protected:
        void Update() override;
    };

    static constexpr const char* kUpdaterName = "[Apple Callback Updater]";

    // Set by the first InitNetwork that set the backend up; kept for the process.
    static bool IsInited();

    bool SupportedCloudSave() override { return false; }
    bool SupportedGiftCode() override { return true; }
    bool SupportedBillboard() override { return true; }
    // An Apple ID credential is held (a logout keeps it).
    bool IsAccountLogged() override { return _appleIDCredential.has_value(); }
    // The credential's user id, else the device's identifier.
    std::string GetAccountUniqueID() override;
    // False where Sign in with Apple is not supported, creating nothing; the first call on a supported system makes
    // the manager, its updater and the platform services.
    Engine::Task<bool> InitNetwork() override;
    // A quick login, and when it gives no Apple ID credential a full login asking for the name and e-mail address.
    // Does not start the age verification.
    Engine::Task<bool> LogInAccount() override;
    Engine::Task<bool> LogInAccountCached() override { co_return false; }
    // Tells the age service to exit; the credential stays held.
    Engine::Task<bool> LogOutAccount() override;
    // With a credential: the stored name, else the credential's full name; "Player" otherwise.
    std::string GetAccountName() override;
    bool ChangeAccountName(const std::string& newName) override;
    // Starts the age verification as a platform user; offline, a popup whose button tries again.
    void VerifyAntiAddiction() override;
    void StartAntiAddiction() override;
    void StopAntiAddiction() override;
    Engine::Task<SuccessFlag<Global::OrvPrefsData>> GetLatestGameSave() override;
    Engine::Task<bool> UploadNewGameSave(Global::OrvPrefsData data) override;
    Engine::Task<SuccessFlag<std::vector<OrvGiftContent>>> GetGiftsByCode(std::string cdCode) override;

    // The gift service's character id of this account: "Apple" + the unique id.
    std::string CharacterId();

private:
    std::shared_ptr<AppleAuth::AppleAuthManager> _appleAuthManager;
    Engine::Ref<AppleCallbackUpdater> _appleCallbackUpdater;
    std::optional<AppleAuth::Credential> _appleIDCredential;
};

} // namespace ORVANE::Network::Apple
