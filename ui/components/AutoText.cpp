/*
 * Fits a text's rectangle and scale to its string. The frame update fits only when the string has
 * changed, so after a change to the limit, the scale or the keys, DoUpdate has to be called.
 */
#include "ui/components/AutoText.h"

#include "engine/scene/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/utils/EngineHelper.h"
#include "services/utils/UIUtility.h"

namespace ORVANE::GameUI::Global::Components {

void AutoText::Awake() {
    _text = GetComponent<Engine::UI::Text>();
}

void AutoText::Update() {
    if (!_text || _text->text() == _lastText) {
        return;
    }
    _lastText = _text->text();
    _Fit();
}

void AutoText::DoUpdate() {
    if (_text) {
        _Fit();
    }
}

void AutoText::_Fit() {
    if (enableSpecialKeys) {
        auto found = _specialKeys.find(_text->text());
        if (found != _specialKeys.end()) {
            // The new string differs from the one last seen, so the next frame fits it again.
            _text->SetText(found->second);
        }
    }
    const float k = Utils::EngineHelper::HasChinese(_text->text()) ? 0.85f : 1.0f;
    const float len = static_cast<float>(Utils::UIUtility::GetLength(*_text));
    // The limit is in unscaled units: a maxLength of 170 at k = 0.85 allows 200, which shows as
    // 170 once scaled.
    const float limit = maxLength / k;
    Engine::RectTransform* rect = _text->rectTransform();
    if (rect == nullptr) {
        return;
    }
    using Axis = Engine::RectTransform::Axis;
    if (limit < len) {
        rect->SetSizeWithCurrentAnchors(Axis::Horizontal, len + 20.0f);
        // With a limit of 200, a length of 250 and an original scale of 1, x is 0.8, and 0.68
        // after k, so the text shows 170 wide. An axis that is not enabled keeps its original
        // scale.
        const float x = enableX ? limit * originalScale.x / len : originalScale.x;
        const float y = enableY ? limit * originalScale.y / len : originalScale.y;
        rect->SetLocalScale({k * x, k * y, k});
    } else {
        rect->SetSizeWithCurrentAnchors(Axis::Horizontal, limit);
        rect->SetLocalScale(originalScale * k);
    }
}

} // namespace ORVANE::GameUI::Global::Components
