/*
 * Keeps the current backend in a function-local static, made on first use; Set swaps nullptr for a
 * plain RenderBackend so current() can dereference it.
 */
#include "engine/render/RenderBackend.h"

namespace Engine {
namespace {

std::shared_ptr<RenderBackend>& Current() {
    static std::shared_ptr<RenderBackend> backend = std::make_shared<RenderBackend>();
    return backend;
}

} // namespace

void RenderBackend::Set(std::shared_ptr<RenderBackend> backend) {
    Current() = backend ? std::move(backend) : std::make_shared<RenderBackend>();
}

RenderBackend& RenderBackend::current() {
    return *Current();
}

} // namespace Engine
