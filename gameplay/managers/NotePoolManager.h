#pragma once

#include <array>
#include <memory>

#include "data/chart/NoteType.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "services/utils/pool/ObjectPoolQueue.h"
#include "services/utils/singleton/ComponentSingleton.h"

namespace ORVANE::Gameplay::Views {
class NoteView;
}

namespace ORVANE::Gameplay::Managers {

// One pool of note views per note type, made with the scene (64 each), so only visible notes hold a scene object
// and play creates none unless a pool runs dry.
class NotePoolManager : public Utils::Singleton::ComponentSingleton<NotePoolManager> {
public:
    static constexpr int kPoolLength = 64;
    using Pool = Utils::Pool::ObjectPoolQueue<Views::NoteView>;

    // Scene references.
    Engine::Ref<Engine::Transform> poolTransform;
    Engine::Template clickTemplate;
    Engine::Template dragTemplate;
    Engine::Template dFlickTemplate;
    Engine::Template holdTemplate;
    Engine::Template flickTemplate;

    // An active view of the type (a type outside the list uses the click pool).
    Views::NoteView* PrepareNote(Data::NoteType type);
    // Back under poolTransform and into the type's pool.
    void ReturnNote(Data::NoteType type, Views::NoteView* view);
    const Pool* PoolOf(Data::NoteType type) const;

protected:
    void OnAwake() override;

private:
    static int PoolIndex(Data::NoteType type);

    std::array<std::unique_ptr<Pool>, 5> _pools;
};

} // namespace ORVANE::Gameplay::Managers
