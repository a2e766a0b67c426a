/*
 * Keeps the pointer to the account backend in use and implements the shared services around it:
 * the account-name rule, the announcement board, screenshot sharing, restarting and gift
 * redemption. The board goes through CheckBillboardValid, which reads the current pointer and asks
 * that backend what it supports, so a backend has to be made current first. Names, gifts,
 * screenshots and the restart do not consult the backend; they work on the preference store, the
 * currency and avatar systems, and the platform directly. Gifts take effect inside ApplyGifts, and
 * RedeemGifts only decides whether the resulting text is shown.
 */
#include "online/OrvNetwork.h"

#include <cctype>
#include <ctime>
#include <filesystem>
#include <limits>

#include "engine/core/Config.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/StaticReset.h"
#include "engine/device/Application.h"
#include "engine/render/ScreenCapture.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/tasks/Waits.h"
#include "platform/gameplatform/Billboard.h"
#include "platform/gameplatform/Moments.h"
#include "services/global/GlobalNumericalSystem.h"
#include "services/global/OrvPrefs.h"
#include "services/language/LanguageManager.h"
#include "services/utils/EngineHelper.h"
#include "services/utils/tools/StringHelper.h"
#include "ui/managers/UserAvatarManager.h"
#include "ui/popup/PopupManager.h"

namespace ORVANE::Network {
namespace {

struct NetworkState {
    // Not owned: nothing here deletes the backend, so it must stay alive for as long as it is
    // current. Null means that none has been chosen, and callers have to test for it.
    IOrvNetwork* current = nullptr;
};

// The reference is bound on the first call and later calls return the same object, so Current and
// SetCurrentNetwork see one shared pointer.
NetworkState& State() {
    static NetworkState& state = Engine::StaticReset::MakeState<NetworkState>("ORVANE::Network::OrvNetwork");
    return state;
}

std::string Trim(std::string_view text) {
    // The cast is needed because std::isspace is undefined for negative values, which the bytes of
    // UTF-8 text can be where char is signed.
    auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && space(text.back())) {
        text.remove_suffix(1);
    }
    // The view only narrowed over the caller's characters; the copy lets the result outlive them.
    // Text of nothing but white space ends up empty.
    return std::string(text);
}

// The sum, held at the ends of the 32-bit range instead of wrapping.
int Plus(int balance, int amount) {
    // Added in 64 bits, since overflow of a signed int is undefined and could not be tested
    // afterwards. For example 2147483000 + 1000000 gives 2148483000, which is above 2147483647, so
    // 2147483647 is returned.
    const long long sum = static_cast<long long>(balance) + amount;
    if (sum > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (sum < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(sum);
}

using GameUI::Global::Popup::PopupCustomInfo;
using GameUI::Global::Popup::PopupManager;

void RestartError() {
    PopupManager::PopupSingleStatic(Language::LanguageManager::Translate("basic.gamesave.restarterror"),
                                    [] { Engine::Application::Quit(); });
}

// The local time now as "yyyyMMdd_HHmmss".
std::string LocalStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the local struct instead of the buffer that std::localtime shares between
    // its callers.
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", &local);
    return stamp;
}

Engine::Task<> PublishScreenshotAsync() {
    const std::filesystem::path folder =
        std::filesystem::path(Engine::Application::persistentDataPath()) / "Screenshots";
    // Creates missing parents too, and is no error when the folder already exists.
    std::filesystem::create_directories(folder);
    const std::string path = (folder / ("OrvScreenshot_" + LocalStamp() + ".jpg")).string();
    Engine::ScreenCapture::CaptureScreenshot(path);
    // The capture is written at the end of this frame.
    co_await Engine::NextFrame();
    std::vector<std::string> images = {path};
    co_await GamePlatform::Moments::Publish(std::move(images), std::string());
}

} // namespace

IOrvNetwork* OrvNetwork::Current() {
    return State().current;
}

void OrvNetwork::SetCurrentNetwork(IOrvNetwork* network) {
    State().current = network;
}

bool OrvNetwork::NetworkConnected() {
    return Engine::Application::internetReachability() != Engine::NetworkReachability::NotReachable;
}

bool OrvNetwork::VerifyAccountName(const std::string& name) {
    std::string text;
    if (const auto asset = Engine::Resources::Load<Engine::TextAsset>("User/IllegalKeywords")) {
        text = asset->text();
    }
    // Only the outer white space goes; blanks inside the name still take part in the match.
    const std::string trimmed = Trim(name);
    for (const std::string& piece : Utils::Tools::StringHelper::FastSplit(text, ",", false)) {
        // The match is case-sensitive and may sit anywhere in the name: a piece "ab" rejects
        // "xaby" but not "xAby".
        if (trimmed.find(piece) != std::string::npos) {
            return false;
        }
    }
    return true;
}

bool OrvNetwork::StoreAccountName(const std::string& newName) {
    if (!VerifyAccountName(newName)) {
        return false;
    }
    // The name is stored as it was given; the trimmed copy serves only the check.
    Global::OrvPrefs::SetString(AccountNamePrefsKey, newName);
    return true;
}

std::optional<std::string> OrvNetwork::StoredAccountName() {
    std::string name = Global::OrvPrefs::GetString(AccountNamePrefsKey, "");
    if (Utils::EngineHelper::IsInvalid(name)) {
        return std::nullopt;
    }
    return name;
}

void OrvNetwork::RestartGame() {
    if (!Engine::Application::Relaunch()) {
        RestartError();
    }
}

bool OrvNetwork::CheckBillboardValid() {
    IOrvNetwork* current = Current();
    // Tested before the virtual call below, and without a popup: that one is kept for a backend
    // that exists but has no board.
    if (current == nullptr) {
        return false;
    }
    if (current->SupportedBillboard()) {
        return true;
    }
    ShowNetworkNotSupportedPopup();
    return false;
}

void OrvNetwork::OpenBillboardStandard() {
    if (!CheckBillboardValid()) {
        return;
    }
    // Made once and handed to every opening.
    static const GamePlatform::Billboard::OpenCallback onOpen = [](bool success, int code, const std::string& message) {
        if (success) {
            Engine::Debug::Log("OrvNetwork : 公告板已打开");
            return;
        }
        Engine::Debug::Log("OrvNetwork : 公告板打开失败");
        Engine::Debug::LogError(Engine::Format("OrvNetwork : 公告板错误 {0} : {1}", code, message));
    };
    static const GamePlatform::Billboard::CloseCallback onClose = [] {
        Engine::Debug::Log("OrvNetwork : 公告板已关闭");
    };
    // Neither callback captures anything, so both stay usable after this function has returned.
    GamePlatform::Billboard::OpenPanel(onOpen, onClose);
}

void OrvNetwork::PublishScreenshot() {
    PublishScreenshotAsync().Forget();
}

std::string OrvNetwork::ApplyGifts(const std::vector<OrvGiftContent>& gifts) {
    using Global::GlobalNumericalSystem;
    namespace Avatars = GameUI::Global::Managers;
    // Has to return before the success line is added, because RedeemGifts takes an empty text to
    // mean there is nothing to show.
    if (gifts.empty()) {
        return "";
    }
    const int maxAmount = Engine::Config::GetInt("GiftMaxAmount", 1000000);
    std::string text = Language::LanguageManager::Translate("settings.exchangegift.succeedmessage") + "\n";
    for (const OrvGiftContent& gift : gifts) {
        const std::string& s = gift.Name;
        const int n = gift.Number;
        // rfind with position 0 can match only at the start, so this is a prefix test.
        if (s.rfind("N_", 0) == 0) {
            // Both ends are allowed: with a limit of 1000000, the amounts 1 and 1000000 pass while
            // 0 and 1000001 are skipped. A skipped item does not stop the ones after it.
            if (n < 1 || n > maxAmount) {
                Engine::Debug::LogWarning(
                    Engine::Format("OrvNetwork : 礼包数量 {0} 不在 1 到 {1} 之间，已跳过", n, maxAmount));
                continue;
            }
            if (s.find("Prism") != std::string::npos) {
                GlobalNumericalSystem::SetCurrentPrism(Plus(GlobalNumericalSystem::CurrentPrism(), n));
            } else if (s.find("Fluidium") != std::string::npos) {
                GlobalNumericalSystem::SetCurrentFluidium(Plus(GlobalNumericalSystem::CurrentFluidium(), n));
            } else if (s.find("Exp") != std::string::npos) {
                GlobalNumericalSystem::SetCurrentExp(Plus(GlobalNumericalSystem::CurrentExp(), n));
            }
            // Saved per item, inside the loop, so currency already granted does not wait for the
            // rest of the list.
            GlobalNumericalSystem::Save();
            // Builds the translation key from the item name: "N_Prism" becomes "Prism", then
            // "prism", and is looked up as "basic.prism". With an amount of 50 the line ends in "
            // * 50".
            std::string key = s.substr(2);
            for (char& c : key) {
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            text += Language::LanguageManager::Translate("basic." + Trim(key)) + Engine::Format(" * {0}", n) + "\n";
        } else if (s.rfind("A_", 0) == 0) {
            const std::string id = s.substr(2);
            // Checked before unlocking, so an id outside the catalogue is neither unlocked nor
            // named in the summary.
            if (Avatars::UserAvatarManager::AvatarDict().count(id) == 0) {
                Engine::Debug::LogWarning("OrvNetwork : 礼包中的头像不在头像列表中，已跳过");
                continue;
            }
            Avatars::UserAvatarManager::SetAvatarUnlocked(id);
            text += Language::LanguageManager::Translate("basic.avatar") + " - " +
                    Avatars::UserAvatarManager::GetAvatarName(id) + "\n";
        }
    }
    return text;
}

void OrvNetwork::RedeemGifts(const std::vector<OrvGiftContent>& gifts, bool popup) {
    const std::string text = ApplyGifts(gifts);
    // The gifts are already applied at this point; a false popup flag only keeps the summary from
    // being shown.
    if (text.empty() || !popup) {
        return;
    }
    PopupManager::PopupSingleStatic(text, {},
                                    PopupCustomInfo{.UsingCustomTitle = true,
                                                    .UsingMultiLanguage = true,
                                                    .CustomTitle = "settings.exchangegift.succeedtitle"});
}

} // namespace ORVANE::Network
