#include "services/utils/Utility.h"

#include "engine/tween/Tweens.h"

namespace ORVANE::Utils {

void Utility::WaitToDo(float waitTime, std::function<void()> act) {
    // An integer tween from 0 to 0 that only serves its completion, so the wait runs on the tween clock.
    Engine::Tweens::To([] { return 0; }, [](int) {}, 0, waitTime).OnComplete([act = std::move(act)] {
        if (act) {
            act();
        }
    });
}

} // namespace ORVANE::Utils
