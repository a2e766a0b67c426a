#pragma once

#include <string>
#include <vector>

#include "engine/tasks/Task.h"
#include "online/OrvGiftContent.h"
#include "online/SuccessFlag.h"
#include "services/global/OrvPrefsData.h"

namespace ORVANE::Network {

// The contract of an account backend. The login screen picks one, initialises it and logs in, then makes it
// current (OrvNetwork::SetCurrentNetwork); the rest of the game asks the current backend what it supports and calls
// it without knowing which it is. No operation throws to its caller: failures complete with false, an unsuccessful
// flag, or nothing. The asynchronous operations complete on the main thread.
class IOrvNetwork {
public:
    virtual ~IOrvNetwork() = default;

    // The backend keeps cloud copies of the preference store.
    virtual bool SupportedCloudSave() = 0;
    virtual bool SupportedGiftCode() = 0;
    // The announcement board can be opened.
    virtual bool SupportedBillboard() = 0;
    virtual bool IsAccountLogged() = 0;
    virtual std::string GetAccountUniqueID() = 0;
    // Prepares the backend's platform services; true when the backend can be used.
    virtual Engine::Task<bool> InitNetwork() = 0;
    // Interactive login; true when an account is signed in afterwards.
    virtual Engine::Task<bool> LogInAccount() = 0;
    // Resumes a remembered login without interaction.
    virtual Engine::Task<bool> LogInAccountCached() = 0;
    virtual Engine::Task<bool> LogOutAccount() = 0;
    // The account's display name, never empty.
    virtual std::string GetAccountName() = 0;
    // Checks and stores a new display name; true when stored.
    virtual bool ChangeAccountName(const std::string& newName) = 0;
    // Starts the platform's age verification for the account.
    virtual void VerifyAntiAddiction() = 0;
    // Resumes / pauses play-time reporting to the age-verification service.
    virtual void StartAntiAddiction() = 0;
    virtual void StopAntiAddiction() = 0;
    // The newest cloud save.
    virtual Engine::Task<SuccessFlag<Global::OrvPrefsData>> GetLatestGameSave() = 0;
    virtual Engine::Task<bool> UploadNewGameSave(Global::OrvPrefsData data) = 0;
    // Redeems a gift code; successful only with at least one gift.
    virtual Engine::Task<SuccessFlag<std::vector<OrvGiftContent>>> GetGiftsByCode(std::string cdCode) = 0;
};

} // namespace ORVANE::Network
