#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "services/language/LanguageType.h"

namespace Engine::UI {
class Image;
}

namespace ORVANE::Language {

// Loads the picture of `key` in the current language ("Languages/Images/" + key + "/" + abbreviation) into the image
// on its object when it is set up enabled (adding the image when there is none). A missing picture clears the image;
// an object gone before the picture arrives is left alone. One per object: a second one is refused with a warning.
class LanguageImage : public Engine::Behaviour {
public:
    std::string key;

    // Loads the keywords of `type` (which also makes it the stored language), loads the key's picture in it and logs
    // the picture.
    void PreviewKey(LanguageType type);

protected:
    void Awake() override;

private:
    static Engine::Task<void> LoadPicture(Engine::Ref<LanguageImage> self, bool logIt);

    Engine::Ref<Engine::UI::Image> _image;
};

} // namespace ORVANE::Language
