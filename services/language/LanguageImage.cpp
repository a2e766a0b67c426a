/*
 * Fills the image on the component's object with the key's picture in the stored language. Awake
 * and PreviewKey both start the same coroutine without waiting for it.
 */
#include "services/language/LanguageImage.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Sprite.h"
#include "engine/ui/Image.h"
#include "services/language/LanguageComponents.h"
#include "services/language/LanguageManager.h"

namespace ORVANE::Language {

void LanguageImage::Awake() {
    if (!Detail::IsFirstOnItsObject(this)) {
        return;
    }
    _image = Detail::RequireGraphic<Engine::UI::Image>(this);
    if (enabled()) {
        LoadPicture(Engine::Ref<LanguageImage>(this), false).Forget();
    }
}

void LanguageImage::PreviewKey(LanguageType type) {
    LanguageManager::LoadKeyword(type);
    // A preview may come before Awake has set the image, so it is found or added here too.
    if (!_image) {
        _image = Detail::RequireGraphic<Engine::UI::Image>(this);
    }
    LoadPicture(Engine::Ref<LanguageImage>(this), true).Forget();
}

Engine::Task<void> LanguageImage::LoadPicture(Engine::Ref<LanguageImage> self, bool logIt) {
    std::shared_ptr<Engine::Sprite> sprite = co_await LanguageManager::GetImageInRes(self->key);
    // Both references are tested again after the wait, because the object or its image may have
    // gone during the load.
    if (!self || !self->_image) {
        co_return;
    }
    self->_image->SetSprite(sprite);
    if (logIt) {
        Engine::Debug::Log(sprite ? sprite->name() : std::string("null"));
    }
}

} // namespace ORVANE::Language
