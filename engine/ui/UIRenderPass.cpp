/*
 * Replays the draw list held by CanvasUpdate, turning each drawable command into one mesh.
 * EnsureInstalled registers Draw with the scene renderer once; Draw then copies each command's
 * slice of the shared vertex and index arrays into a mesh, sets the scissor and draws each pass of
 * the material. The meshes and the overlay id share one State, which lives across frames.
 */
#include "engine/ui/UIRenderPass.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/StaticReset.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/Mesh.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/CanvasUpdate.h"

namespace Engine::UI {
namespace {

struct State {
    bool installed = false;
    int overlayId = 0;
    // Slot c serves command c and is reused from one Draw to the next. The vector grows to the
    // longest list seen, and a slot stays null until a drawable command lands on it.
    std::vector<std::shared_ptr<Mesh>> meshes;
};

State& S() {
    static State& state = StaticReset::MakeState<State>("Engine::UI::UIRenderPass", [](State& s) {
        // The overlay goes first, because overwriting the state loses the id needed to remove it.
        // Clearing `installed` lets EnsureInstalled register again.
        if (s.installed) {
            SceneRenderer::RemoveOverlay(s.overlayId);
        }
        s = State();
    });
    return state;
}

} // namespace

void UIRenderPass::EnsureInstalled() {
    State& s = S();
    if (!s.installed) {
        s.overlayId = SceneRenderer::AddOverlay(0, [] { Draw(); });
        s.installed = true;
    }
}

void UIRenderPass::Draw() {
    const UIDrawList& list = CanvasUpdate::drawList();
    State& s = S();
    if (s.meshes.size() < list.commands.size()) {
        s.meshes.resize(list.commands.size());
    }
    std::vector<Vector3> positions;
    std::vector<Color> colors;
    std::vector<Vector4> uvs[4];
    std::vector<int> triangles;
    MaterialPropertyBlock block;
    for (size_t c = 0; c < list.commands.size(); ++c) {
        const UIDrawCommand& command = list.commands[c];
        if (command.material == nullptr || command.vertexCount == 0 || command.indexCount == 0) {
            continue;
        }
        auto& mesh = s.meshes[c];
        if (mesh == nullptr) {
            mesh = Mesh::Create();
            mesh->SetName("UI Batch");
        }
        positions.clear();
        colors.clear();
        for (auto& channel : uvs) {
            channel.clear();
        }
        triangles.clear();
        for (std::uint32_t v = command.firstVertex; v < command.firstVertex + command.vertexCount; ++v) {
            const UIDrawVertex& vertex = list.vertices[v];
            positions.push_back(vertex.position);
            colors.push_back(Color(vertex.color));
            uvs[0].push_back(vertex.uv0);
            uvs[1].push_back(vertex.uv1);
            uvs[2].push_back(vertex.uv2);
            uvs[3].push_back(vertex.uv3);
        }
        for (std::uint32_t i = command.firstIndex; i < command.firstIndex + command.indexCount; ++i) {
            // List indices count from the start of the shared vertex array, but the mesh holds
            // only this command's vertices. With firstVertex 100, index 103 becomes 3.
            triangles.push_back(static_cast<int>(list.indices[i] - command.firstVertex));
        }
        mesh->SetVertices(positions);
        mesh->SetColors(colors);
        for (int channel = 0; channel < 4; ++channel) {
            mesh->SetUVs(channel, uvs[channel]);
        }
        mesh->SetTriangles(triangles);

        // A fresh block keeps the previous command's texture from carrying over.
        block = MaterialPropertyBlock();
        if (command.texture != nullptr) {
            block.SetTexture(Material::MainTexId(), command.texture);
        }
        if (command.clipped) {
            // Rounds outwards so partly covered edge pixels are still drawn: a clip from 10.4 to
            // 20.2 becomes 10 to 21, a width of 11.
            int x0 = static_cast<int>(std::floor(command.clipRect.xMin()));
            int y0 = static_cast<int>(std::floor(command.clipRect.yMin()));
            int x1 = static_cast<int>(std::ceil(command.clipRect.xMax()));
            int y1 = static_cast<int>(std::ceil(command.clipRect.yMax()));
            Graphics::SetScissor(RectInt(x0, y0, x1 - x0, y1 - y0));
        } else {
            Graphics::SetScissor(std::nullopt);
        }
        for (int pass = 0; pass < command.material->passCount(); ++pass) {
            Graphics::DrawMeshNow(*mesh, Matrix4x4::identity(), *command.material, pass,
                                  command.texture != nullptr ? &block : nullptr);
        }
    }
    // Leaves no clip from the last command behind for whatever draws next.
    Graphics::SetScissor(std::nullopt);
}

} // namespace Engine::UI
