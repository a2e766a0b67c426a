/*
 * Stands in for a real login backend where a test needs a current one but no account behind it.
 * The account methods answer with fixed values, saves and gift codes report failure, and the
 * age-verification methods append to a public list. Nothing else is stored, so a login or logout
 * changes no later answer.
 */
#pragma once

#include <string>
#include <vector>

#include "online/IOrvNetwork.h"

namespace ORVANE::Network::Testing {

// A backend for tests: logged in, supports nothing, and records its age-verification calls ("Verify", "Start",
// "Stop").
class RecordingNetwork : public IOrvNetwork {
public:
    // Holds the calls in the order they were made. Nothing in the class empties it, so a test that
    // looks at one step has to clear it or compare sizes.
    std::vector<std::string> calls;

    bool SupportedCloudSave() override { return false; }
    bool SupportedGiftCode() override { return false; }
    bool SupportedBillboard() override { return false; }
    bool IsAccountLogged() override { return true; }
    std::string GetAccountUniqueID() override { return "recording"; }
    Engine::Task<bool> InitNetwork() override { co_return true; }
    Engine::Task<bool> LogInAccount() override { co_return true; }
    Engine::Task<bool> LogInAccountCached() override { co_return true; }
    Engine::Task<bool> LogOutAccount() override { co_return true; }
    std::string GetAccountName() override { return "Player"; }
    // Refuses, in keeping with the fixed name that GetAccountName returns.
    bool ChangeAccountName(const std::string&) override { return false; }
    void VerifyAntiAddiction() override { calls.emplace_back("Verify"); }
    void StartAntiAddiction() override { calls.emplace_back("Start"); }
    void StopAntiAddiction() override { calls.emplace_back("Stop"); }
    Engine::Task<SuccessFlag<Global::OrvPrefsData>> GetLatestGameSave() override {
        co_return SuccessFlag<Global::OrvPrefsData>(false);
    }
    Engine::Task<bool> UploadNewGameSave(Global::OrvPrefsData) override { co_return false; }
    Engine::Task<SuccessFlag<std::vector<OrvGiftContent>>> GetGiftsByCode(std::string) override {
        co_return SuccessFlag<std::vector<OrvGiftContent>>(false);
    }
};

} // namespace ORVANE::Network::Testing
