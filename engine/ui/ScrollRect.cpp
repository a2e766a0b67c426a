/*
 * Moves a content rectangle against a viewport by rewriting the content's position. The drag and
 * wheel handlers propose a position, CalculateOffset measures how far it would pull an end of the
 * content into view, and SetContentAnchoredPosition writes the enabled axes. LateUpdate then
 * springs, coasts or clamps the content, samples the drag speed and reports changes against the
 * snapshot from UpdatePrevData. Both bounds are in the viewport's local space and describe the
 * content where it last stood, so UpdateBounds has to run before they are read.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransformUtility.h"

namespace Engine::UI {
namespace {

float Get(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
// Returning a reference lets LateUpdate write one axis of a vector in place.
float& Get(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Get(const Vector3& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

} // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* view = _viewport.get()) {
        return view;
    }
    return dynamic_cast<RectTransform*>(transform());
}

void ScrollRect::OnEnable() {
    // Forgets the old snapshot, so the first LateUpdate after enabling records the state without
    // raising a change event.
    _hasPrev = false;
}

void ScrollRect::OnDisable() {
    // Drops a drag in progress and its speed, so that the content does not go on moving when
    // enabled again.
    _dragging = false;
    _scrolling = false;
    _velocity = Vector2::zero();
}

// Measures both rectangles in the viewport's space. Without a view the old bounds stay; without
// content the content bounds are reset.
void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    RectTransform* content = _content.get();
    if (view == nullptr) {
        return;
    }
    Rect viewLocal = view->rect();
    _viewBounds = Bounds(Vector3(viewLocal.center().x, viewLocal.center().y, 0.0f),
                         Vector3(viewLocal.width, viewLocal.height, 0.0f));
    if (content == nullptr) {
        _contentBounds = Bounds();
        return;
    }
    // The content's corners in the viewport's space.
    auto corners = content->GetWorldCorners();
    // Starting from a real corner rather than zero keeps the origin out of the box when the
    // content lies away from it.
    Vector3 lo = view->InverseTransformPoint(corners[0]);
    Vector3 hi = lo;
    for (const Vector3& corner : corners) {
        Vector3 local = view->InverseTransformPoint(corner);
        lo = Vector3::Min(lo, local);
        hi = Vector3::Max(hi, local);
    }
    _contentBounds.SetMinMax(lo, hi);
    // Content smaller than the view counts as the view's size, placed by the content's pivot.
    Vector3 size = _contentBounds.size();
    Vector3 position = _contentBounds.center;
    Vector2 pivot = content->pivot();
    // Example: a view 100 high, content 60 high and pivot y 1 leave an excess of 40. The centre
    // moves down by 40 * 0.5 = 20 and the height becomes 100, so the top edge stays where it was
    // and the padding goes below.
    Vector3 excess = _viewBounds.size() - size;
    if (excess.x > 0.0f) {
        position.x -= excess.x * (pivot.x - 0.5f);
        size.x = _viewBounds.size().x;
    }
    if (excess.y > 0.0f) {
        position.y -= excess.y * (pivot.y - 0.5f);
        size.y = _viewBounds.size().y;
    }
    _contentBounds.SetSize(size);
    _contentBounds.center = position;
}

// Returns the correction that brings the content back to its ends after a move by delta, or zero
// where there is no gap. With a view from 0 to 100 and content from 10 to 210, minOffset is -10:
// the content must go 10 left. Gaps up to 0.001 are ignored as rounding.
Vector2 ScrollRect::CalculateOffset(const Vector2& delta) const {
    Vector2 offset = Vector2::zero();
    if (_movementType == MovementType::Unrestricted) {
        return offset;
    }
    Vector3 min = _contentBounds.min();
    Vector3 max = _contentBounds.max();
    if (_horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        float maxOffset = _viewBounds.max().x - max.x;
        float minOffset = _viewBounds.min().x - min.x;
        if (minOffset < -0.001f) {
            offset.x = minOffset;
        } else if (maxOffset > 0.001f) {
            offset.x = maxOffset;
        }
    }
    // The padding in UpdateBounds makes the content at least as large as the view, so a real gap
    // shows at one end at a time.
    if (_vertical) {
        min.y += delta.y;
        max.y += delta.y;
        float maxOffset = _viewBounds.max().y - max.y;
        float minOffset = _viewBounds.min().y - min.y;
        if (maxOffset > 0.001f) {
            offset.y = maxOffset;
        } else if (minOffset < -0.001f) {
            offset.y = minOffset;
        }
    }
    return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0.0f) {
        return 0.0f;
    }
    // Resistance grows with the pull, and the result stays below viewSize however far the pull
    // goes. For a pull of 100 in a view of 100 it is (1 - 1 / 1.55) * 100, about 35.5, with the
    // sign of the pull.
    return (1.0f - 1.0f / (std::fabs(overStretching) * 0.55f / viewSize + 1.0f)) * viewSize *
           Mathf::Sign(overStretching);
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* content = _content.get();
    if (content == nullptr) {
        return;
    }
    // A disabled axis keeps its current value, so callers may pass a full position without
    // checking the axes.
    Vector2 current = content->anchoredPosition();
    if (!_horizontal) {
        position.x = current.x;
    }
    if (!_vertical) {
        position.y = current.y;
    }
    if (position.x != current.x || position.y != current.y) {
        content->SetAnchoredPosition(position);
        // The bounds still describe the old place after a move, and later steps in the same call
        // read them.
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) {
        return;
    }
    // Pressing on coasting content stops it, even if no drag follows.
    _velocity = Vector2::zero();
}

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) {
        return;
    }
    UpdateBounds();
    // The cursor and the content position are recorded together; OnDrag measures from this pair.
    _pointerStartLocalCursor = Vector2::zero();
    RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, _pointerStartLocalCursor);
    _contentStartPosition = _content ? _content->anchoredPosition() : Vector2::zero();
    _dragging = true;
}

void ScrollRect::OnEndDrag(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) {
        return;
    }
    // The velocity is kept on purpose: LateUpdate coasts on from it when inertia is on.
    _dragging = false;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    if (!_dragging || eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !_content) {
        return;
    }
    Vector2 localCursor;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(viewRect(), eventData.position, localCursor)) {
        return;
    }
    UpdateBounds();
    // The position comes from the whole movement since the drag began, not from the last event, so
    // clamping or resistance in one event does not build up as drift between pointer and content.
    Vector2 pointerDelta = localCursor - _pointerStartLocalCursor;
    Vector2 position = _contentStartPosition + pointerDelta;
    // CalculateOffset works on bounds at the current position, so it needs the move from there,
    // not from the start of the drag.
    Vector2 offset = CalculateOffset(position - _content->anchoredPosition());
    position += offset;
    // At this point position sits exactly at the end of the content; subtracting the damped offset
    // lets it out again. A pull 100 too far to the right in a view 100 wide has offset -100 and
    // ends about 35.5 past the end.
    if (_movementType == MovementType::Elastic) {
        if (offset.x != 0.0f) {
            position.x = position.x - RubberDelta(offset.x, _viewBounds.size().x);
        }
        if (offset.y != 0.0f) {
            position.y = position.y - RubberDelta(offset.y, _viewBounds.size().y);
        }
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnScroll(PointerEventData& eventData) {
    if (!isActiveAndEnabled() || !_content) {
        return;
    }
    UpdateBounds();
    Vector2 delta = eventData.scrollDelta;
    // Turning the wheel away from the user shows what is above: the content moves down.
    delta.y *= -1.0f;
    // With one axis enabled the stronger wheel direction drives it: a delta of (3, -1) on a
    // vertical-only view becomes (0, 3).
    if (_vertical && !_horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) {
            delta.y = delta.x;
        }
        delta.x = 0.0f;
    }
    if (_horizontal && !_vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) {
            delta.x = delta.y;
        }
        delta.y = 0.0f;
    }
    // Makes the spring in the next LateUpdate three times slower, so that it does not fight the
    // wheel.
    _scrolling = true;
    Vector2 position = _content->anchoredPosition();
    position += delta * _scrollSensitivity;
    // Elastic content may pass its end here; LateUpdate springs it back.
    if (_movementType == MovementType::Clamped) {
        position += CalculateOffset(position - _content->anchoredPosition());
    }
    SetContentAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::LateUpdate() {
    RectTransform* content = _content.get();
    if (content == nullptr) {
        return;
    }
    UpdateBounds();
    float deltaTime = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset(Vector2::zero());
    // Without elapsed time there is no movement to work out, and during a drag the pointer alone
    // places the content.
    if (deltaTime > 0.0f && !_dragging && (offset != Vector2::zero() || _velocity != Vector2::zero())) {
        Vector2 position = content->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            // The spring takes an axis that is past its end, before inertia is considered; the
            // other axis can still coast in the same pass.
            if (_movementType == MovementType::Elastic && Get(offset, axis) != 0.0f) {
                float speed = Get(_velocity, axis);
                float smoothTime = _scrolling ? _elasticity * 3.0f : _elasticity;
                float start = Get(content->anchoredPosition(), axis);
                // SmoothDamp also updates speed, which has to be stored again for the next frame
                // to continue the same motion.
                Get(position, axis) =
                    Mathf::SmoothDamp(start, start + Get(offset, axis), speed, smoothTime, Mathf::Infinity, deltaTime);
                if (std::fabs(speed) < 1.0f) {
                    speed = 0.0f;
                }
                Get(_velocity, axis) = speed;
            } else if (_inertia) {
                float& speed = Get(_velocity, axis);
                // Raising the rate to the elapsed time makes the slowdown independent of frame
                // rate: at 0.135, a speed of 1000 falls to 135 after one second.
                speed *= std::pow(_decelerationRate, deltaTime);
                // Decay alone never reaches zero, so speeds under 1 unit per second are cut off to
                // let the content rest.
                if (std::fabs(speed) < 1.0f) {
                    speed = 0.0f;
                }
                Get(position, axis) += speed * deltaTime;
            } else {
                Get(_velocity, axis) = 0.0f;
            }
        }
        if (_movementType == MovementType::Clamped) {
            offset = CalculateOffset(position - content->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    // Must run before UpdatePrevData overwrites _prevPosition. Blending smooths uneven pointer
    // movement: at 0.02 seconds per frame, the velocity goes 0.2 of the way to the new sample.
    if (_dragging && _inertia && deltaTime > 0.0f) {
        Vector2 newVelocity = (content->anchoredPosition() - _prevPosition) / deltaTime;
        _velocity = Vector2::Lerp(_velocity, newVelocity, deltaTime * 10.0f);
    }
    if (!_hasPrev || !(_viewBounds == _prevViewBounds) || !(_contentBounds == _prevContentBounds) ||
        content->anchoredPosition() != _prevPosition) {
        if (_hasPrev) {
            _onValueChanged.Invoke(normalizedPosition());
        }
        // Taken after the listeners have run, so the snapshot holds the content position they
        // leave behind.
        UpdatePrevData();
    }
    // A wheel event affects the spring for one pass only.
    _scrolling = false;
}

void ScrollRect::UpdatePrevData() {
    _prevPosition = _content ? _content->anchoredPosition() : Vector2::zero();
    _prevViewBounds = _viewBounds;
    _prevContentBounds = _contentBounds;
    _hasPrev = true;
}

Vector2 ScrollRect::normalizedPosition() {
    return {horizontalNormalizedPosition(), verticalNormalizedPosition()};
}

void ScrollRect::SetNormalizedPosition(const Vector2& position) {
    // Each call measures the bounds again, so the second axis starts from the result of the first.
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

float ScrollRect::horizontalNormalizedPosition() {
    UpdateBounds();
    // With nothing hidden the division below would be by zero or less, so the answer is simply one
    // end or the other.
    if (_contentBounds.size().x <= _viewBounds.size().x ||
        Mathf::Approximately(_contentBounds.size().x, _viewBounds.size().x)) {
        return _viewBounds.min().x > _contentBounds.min().x ? 1.0f : 0.0f;
    }
    // With a view from 0 to 100 and content from -50 to 250, this is 50 / (300 - 100) = 0.25.
    return (_viewBounds.min().x - _contentBounds.min().x) / (_contentBounds.size().x - _viewBounds.size().x);
}

float ScrollRect::verticalNormalizedPosition() {
    UpdateBounds();
    if (_contentBounds.size().y <= _viewBounds.size().y ||
        Mathf::Approximately(_contentBounds.size().y, _viewBounds.size().y)) {
        return _viewBounds.min().y > _contentBounds.min().y ? 1.0f : 0.0f;
    }
    return (_viewBounds.min().y - _contentBounds.min().y) / (_contentBounds.size().y - _viewBounds.size().y);
}

// Works backwards from the wanted fraction to where the content's lower edge must lie, then shifts
// the content by the difference. For 0.25 with a view from 0 to 100 and content 300 long, the edge
// goes to 0 - 0.25 * 200 = -50. The value is not clamped, so one outside 0 to 1 puts the content
// past its end.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* content = _content.get();
    if (content == nullptr) {
        return;
    }
    UpdateBounds();
    float hiddenLength = Get(_contentBounds.size(), axis) - Get(_viewBounds.size(), axis);
    float contentBoundsMinPosition = Get(_viewBounds.min(), axis) - value * hiddenLength;
    float newLocalPosition =
        Get(content->localPosition(), axis) + contentBoundsMinPosition - Get(_contentBounds.min(), axis);
    Vector3 localPosition = content->localPosition();
    if (std::fabs(Get(localPosition, axis) - newLocalPosition) > 0.01f) {
        (axis == 0 ? localPosition.x : localPosition.y) = newLocalPosition;
        content->SetLocalPosition(localPosition);
        // Left-over speed would carry the content away from the position just set.
        Get(_velocity, axis) = 0.0f;
        UpdateBounds();
    }
}

} // namespace Engine::UI
