// The facade's cloud-save flows: upload with its conflict and failure popups, and the restore.
#include <cstdio>

#include "engine/core/Debug.h"
#include "engine/device/SystemInfo.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tasks/Delay.h"
#include "online/OrvNetwork.h"
#include "online/OrvNetworkUtility.h"
#include "online/taptap/OrvNetworkTap.h"
#include "online/tools/SyncGameSavePanel.h"
#include "services/global/OrvPrefs.h"
#include "services/language/LanguageManager.h"
#include "services/utils/tools/UnicodeText.h"
#include "ui/popup/PopupManager.h"

namespace ORVANE::Network {
namespace {

// The current backend when it keeps cloud saves; null without one, and null after the not-supported popup when it
// keeps none.
IOrvNetwork* CloudSaveBackend() {
    IOrvNetwork* current = OrvNetwork::Current();
    if (current != nullptr && !current->SupportedCloudSave()) {
        OrvNetwork::ShowNetworkNotSupportedPopup();
        return nullptr;
    }
    return current;
}

using GameUI::Global::Popup::PopupCustomInfo;
using GameUI::Global::Popup::PopupManager;
using Language::LanguageManager;
using Tools::SyncGameSavePanel;
using LatestSave = TapTap::OrvNetworkTap::LatestSave;

// The title goes in as a language key such as "basic.error", not as translated text, which is why
// UsingMultiLanguage is set along with it.
PopupCustomInfo TitledInfo(const char* title) {
    PopupCustomInfo info;
    info.UsingCustomTitle = true;
    info.UsingMultiLanguage = true;
    info.CustomTitle = title;
    return info;
}

// The newest cloud save of the current backend, three ways: the platform backend tells a failed read from none.
Engine::Task<LatestSave> Latest(IOrvNetwork& current) {
    // Only this backend's read carries a state of its own and is passed on as it is. The others
    // answer with a single flag, so a false one becomes None, never Failed, and the record name
    // keeps its default.
    if (auto* tap = dynamic_cast<TapTap::OrvNetworkTap*>(&current)) {
        co_return co_await tap->FindLatestSave();
    }
    SuccessFlag<Global::OrvPrefsData> flag = co_await current.GetLatestGameSave();
    LatestSave latest;
    latest.state = flag.Success ? LatestSave::State::Found : LatestSave::State::None;
    latest.body = std::move(flag.Target);
    co_return latest;
}

// "{year}/{month}/{day} {hour:00}:{minute:00}:{second:00}" in the device's local time.
std::string LocalSaveTime(std::int64_t lastSaveTimestamp) {
    const std::string text = OrvNetworkUtility::ConvertUtc13(lastSaveTimestamp).ToLocalTime().ToString();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The text is read back in the form 2024-03-05T07:08:09, and whatever follows the seconds is
    // ignored. That example comes out as "2024/3/5 07:08:09": the date parts are unpadded, the
    // time parts have two digits.
    std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &year, &month, &day, &hour, &minute, &second);
    char out[64];
    std::snprintf(out, sizeof out, "%d/%d/%d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return out;
}

void NotFoundPopup() {
    // The second action runs the whole restore again, so the backend, the connection and the login
    // are checked afresh on each try.
    PopupManager::PopupDoubleDynamic(
        LanguageManager::Translate("basic.gamesave.finderror"), {0, 3}, nullptr,
        [] { OrvNetwork::RetrieveGameSave().Forget(); }, TitledInfo("basic.gamesave.findtitle"));
}

} // namespace

void OrvNetwork::ShowPlatformNotSupportedPopup() {
    PopupManager::PopupSingleStatic(LanguageManager::Translate("basic.network.platformnotsupported"), nullptr);
}

void OrvNetwork::ShowNetworkNotSupportedPopup() {
    PopupManager::PopupSingleStatic(LanguageManager::Translate("basic.network.networknotsupported"), nullptr);
}

void OrvNetwork::RememberCloudSave(const std::string& recordName) {
    // One key holds one digest, so remembering a record replaces the one before it.
    // IsRememberedCloudSave hashes its argument the same way, so both must keep using the same
    // hash.
    Engine::PlayerPrefs::SetString(LastCloudSavePrefsKey, OrvNetworkUtility::ToSHA256(recordName));
    Engine::PlayerPrefs::Save();
}

bool OrvNetwork::IsRememberedCloudSave(const std::string& recordName) {
    return Engine::PlayerPrefs::GetString(LastCloudSavePrefsKey, "") == OrvNetworkUtility::ToSHA256(recordName);
}

Engine::Task<OrvNetwork::UploadDecision> OrvNetwork::DecideUpload() {
    // Offline, logged out and a failed read all return this decision untouched, so its default
    // action settles what UploadGameSave does in those cases.
    UploadDecision decision;
    IOrvNetwork* current = Current();
    if (current == nullptr || !NetworkConnected() || !current->IsAccountLogged()) {
        co_return decision;
    }
    // Record names come only from the platform backend. For the others the remembered-record test
    // below has to be skipped, since Latest gives them no name to compare.
    const bool platform = dynamic_cast<TapTap::OrvNetworkTap*>(current) != nullptr;
    const LatestSave latest = co_await Latest(*current);
    switch (latest.state) {
    case LatestSave::State::Failed:
        break;
    case LatestSave::State::None:
        decision.action = UploadDecision::Action::Upload;
        break;
    case LatestSave::State::Found:
        decision.cloudDevice = latest.body.LastSaveDevice;
        // Desktops often share one model name, so a same-model record this device never synced conflicts too.
        decision.action = latest.body.LastSaveDevice != Engine::SystemInfo::deviceModel() ||
                                  (platform && !IsRememberedCloudSave(latest.name))
                              ? UploadDecision::Action::Conflict
                              : UploadDecision::Action::Upload;
        break;
    }
    co_return decision;
}

Engine::Task<> OrvNetwork::UploadGameSave() {
    IOrvNetwork* current = CloudSaveBackend();
    if (current == nullptr) {
        co_return;
    }
    // The panel opens before the cloud is read, so the player sees progress during that wait too.
    // From here on each outcome has to close it or hand it to a popup action that does.
    SyncGameSavePanel::Launch();
    SyncGameSavePanel::SetUploading();
    const UploadDecision decision = co_await DecideUpload();
    switch (decision.action) {
    case UploadDecision::Action::Failed:
        InternalError();
        break;
    case UploadDecision::Action::Conflict: {
        PopupCustomInfo info;
        info.IsWarning = true;
        // The coroutine ends while the popup is still open. The first action gives up and closes
        // the panel; the second overwrites the cloud save and finds the panel still running.
        PopupManager::PopupDoubleStatic(
            LanguageManager::TranslateFormat("basic.gamesave.deviceconflict", decision.cloudDevice,
                                             Engine::SystemInfo::deviceModel()),
            [] { SyncGameSavePanel::Dispose(); }, [] { UploadGameSaveForced().Forget(); }, info);
        break;
    }
    case UploadDecision::Action::Upload:
        co_await UploadGameSaveForced();
        break;
    }
}

Engine::Task<> OrvNetwork::UploadGameSaveForced() {
    // The backend is looked up again because this can run from a popup button, long after
    // UploadGameSave has finished.
    IOrvNetwork* current = CloudSaveBackend();
    if (current == nullptr) {
        co_return;
    }
    // Coming from UploadGameSave the panel is already up; a direct call opens it here.
    if (!SyncGameSavePanel::IsRunning()) {
        SyncGameSavePanel::Launch();
        SyncGameSavePanel::SetUploading();
    }
    // The preferences are read now, not when the upload was first asked for, so what changed while
    // a conflict popup was open is uploaded too.
    if (co_await current->UploadNewGameSave(Global::OrvPrefs::CurrentPrefs())) {
        SyncGameSavePanel::SetUploaded();
        SyncGameSavePanel::DisposeDelay(1);
    } else {
        InternalError();
    }
}

void OrvNetwork::InternalError() {
    // The panel keeps its uploading state until the player answers. Trying again goes through
    // UploadGameSave, so even a failed forced upload has its conflict check repeated.
    PopupManager::PopupDoubleStatic(
        LanguageManager::Translate("basic.gamesave.failedpopup"),
        [] {
            SyncGameSavePanel::SetUploadFailed();
            SyncGameSavePanel::DisposeDelay(1);
        },
        [] { UploadGameSave().Forget(); }, TitledInfo("basic.error"));
}

Engine::Task<> OrvNetwork::RetrieveGameSave() {
    IOrvNetwork* current = CloudSaveBackend();
    if (current == nullptr) {
        co_return;
    }
    if (!NetworkConnected() || !current->IsAccountLogged()) {
        NotFoundPopup();
        co_return;
    }
    LatestSave latest = co_await Latest(*current);
    // None and Failed end in the same popup, whose second action tries again.
    if (latest.state != LatestSave::State::Found) {
        NotFoundPopup();
        co_return;
    }
    const Global::OrvPrefsData& p = latest.body;
    // A save without a device name is shown with a label for old versions instead of a blank.
    const std::string device = Utils::Tools::UnicodeText::IsNullOrWhiteSpace(p.LastSaveDevice)
                                   ? std::string("旧版本存档 [Old Version]")
                                   : p.LastSaveDevice;
    // Three counts for each side go into the message, so the player can compare the cloud save
    // with the local one before replacing it.
    const auto cloud = Global::OrvPrefs::GetComboStatesCount(p);
    const auto local = Global::OrvPrefs::GetComboStatesCount(Global::OrvPrefs::CurrentPrefs());
    const std::string text =
        LanguageManager::TranslateFormat("basic.gamesave.findmessage", LocalSaveTime(p.LastSaveTimestamp), device,
                                         cloud[0], cloud[1], cloud[2], local[0], local[1], local[2]);
    // The action takes copies of the save and its name: latest lives in this coroutine, which ends
    // as soon as the popup is shown.
    PopupManager::PopupDoubleDynamic(
        text, {0, 5}, nullptr, [prefs = latest.body, name = latest.name] { ReplaceGameSave(prefs, name).Forget(); },
        TitledInfo("basic.gamesave.findtitle"));
}

// Both parameters are taken by value so that they live in the coroutine and outlast the popup
// action that starts it.
Engine::Task<> OrvNetwork::ReplaceGameSave(Global::OrvPrefsData prefs, std::string recordName) {
    Global::OrvPrefs::ReplacePrefsLocal(std::move(prefs));
    // Only a named record can be remembered. Doing so marks it as known to this device, so a later
    // DecideUpload does not take it for a stranger's save of the same model.
    if (!recordName.empty()) {
        RememberCloudSave(recordName);
    }
    co_await Engine::Delay(1000, Engine::DelayType::Realtime);
    // The restart comes last, after the local preferences and the remembered record have been
    // replaced.
    RestartGame();
}

} // namespace ORVANE::Network
