/*
 * Turns a skin into the materials and object templates of the play field: tracks, notes and hit
 * effects. Each template function fetches its materials first and returns a Template whose lambda
 * builds the objects under a given parent and fills in the fields of the control or view.
 * Materials from MaterialOf are cached and shared by the objects built from them. Sorting orders
 * stack the field from the track (0 to 3) over hold parts and link lines (4 and 5) and note heads
 * (6) to hit effects (8).
 */
#include "gameplay/views/PlayField.h"

#include "data/levels/GameSkinData.h"
#include "data/levels/HitEffectDataObject.h"
#include "data/levels/LevelBackGroundType.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Transform.h"
#include "gameplay/controls/HitEffectControl.h"
#include "gameplay/controls/TrackControl.h"
#include "gameplay/views/DFlickNoteView.h"
#include "gameplay/views/HoldNoteView.h"
#include "gameplay/views/NoteView.h"

namespace ORVANE::Gameplay::Views {
namespace {

// Track-local units are the tracks' own: a track is 10 long at scale 1, notes 1.9 wide.
constexpr float kHoldUnit = 0.2f; // the hold body's length unit (see HoldControl)

// Gives a flat offset from the skin the depth that its layer needs.
Engine::Vector3 V(const Engine::Vector2& v, float z = 0.0f) {
    return Engine::Vector3(v.x, v.y, z);
}

// A quad child drawing one material; z orders layers that share a plane (lower is nearer the camera).
Engine::MeshRenderer* AddQuad(Engine::Transform* parent, const std::string& name, const Engine::Vector3& position,
                              const Engine::Vector2& size, std::shared_ptr<Engine::Material> material,
                              int sortingOrder) {
    Engine::GameObject* object = Engine::GameObject::Create(name, parent);
    object->transform()->SetLocalPosition(position);
    // The size is applied as a scale, so it also scales whatever is later hung under the quad.
    object->transform()->SetLocalScale(Engine::Vector3(size.x, size.y, 1));
    object->AddComponent<Engine::MeshFilter>()->SetSharedMesh(Engine::Mesh::Primitive(Engine::PrimitiveType::Quad));
    auto* renderer = object->AddComponent<Engine::MeshRenderer>();
    // Set as the shared material, so objects of one template use the same one; differences in
    // colour go through property blocks.
    renderer->SetSharedMaterial(std::move(material));
    renderer->SetSortingOrder(sortingOrder);
    return renderer;
}

const char* PictureName(Data::NoteType type) {
    switch (type) {
    case Data::NoteType::Drag:
        return "Note_Drag";
    case Data::NoteType::DFlick:
        return "Note_DFlick";
    case Data::NoteType::Hold:
        return "Note_Hold";
    case Data::NoteType::Flick:
        return "Note_Flick";
    // Any type without a case of its own gets the click picture.
    default:
        return "Note_Click";
    }
}

} // namespace

// The skin must not be null, since the functions below use it without a check.
PlayField::PlayField(std::shared_ptr<Data::GameSkinData> skin) : _skin(std::move(skin)) {}

std::shared_ptr<Engine::Material> PlayField::MaterialOf(const std::string& picture, float alpha) {
    const std::string key = picture + "@" + std::to_string(alpha);
    auto it = _materials.find(key);
    if (it != _materials.end()) {
        return it->second;
    }
    auto material = Engine::Material::Create(Engine::Shader::Find("Orvane/UnlitTransparent"));
    material->SetName(picture);
    // A picture the skin lacks leaves the material without a main texture; it is cached and
    // returned all the same.
    if (auto sprite = _skin->GetTexture<Engine::Sprite>(picture)) {
        material->SetMainTexture(sprite->texture());
    }
    material->SetColor(Engine::Color(1, 1, 1, alpha));
    // Later callers receive this same object, so a change made to a returned material shows on
    // everything that uses it.
    _materials.emplace(key, material);
    return material;
}

std::shared_ptr<Engine::Sprite> PlayField::BackGround(int type) {
    return _skin->GetBackGround(static_cast<Data::LevelBackGroundType>(type));
}

std::shared_ptr<Engine::Material> PlayField::BackGroundAppliqueMaterial() {
    // Made anew on each call and kept out of the cache, so each caller has a material of its own.
    auto material = Engine::Material::Create(Engine::Shader::Find("Orvane/BackGroundApplique"));
    material->SetName("BackGroundApplique");
    // The braces give the enum's zero value, so the applique does not depend on the background the
    // level uses.
    if (auto texture = _skin->GetBackGroundApplique(Data::LevelBackGroundType{})) {
        material->SetMainTexture(texture);
    }
    material->SetColor(Engine::Color(1, 1, 1, _skin->bgAppliqueAlpha));
    material->SetFloat("_Speed", _skin->bgAppliqueSpeed);
    return material;
}

Engine::Template PlayField::HitEffectTemplate(const Data::DataAssets::HitEffectData& effect) {
    // Created once per template, outside the lambda, so all effects built from the template share
    // it.
    auto material = Engine::Material::Create(Engine::Shader::Find("Orvane/HitEffect"));
    material->SetName("HitEffect_" + effect.accuracy);
    if (auto sheet = Engine::Resources::Load<Engine::Texture2D>(effect.sheet)) {
        material->SetMainTexture(sheet);
    } else {
        // A missing sheet is only logged: the template is still built, with no main texture.
        Engine::Debug::LogError("PlayField: the hit-effect sheet " + effect.sheet + " is missing.");
    }
    material->SetInt("_FrameColumns", effect.columns);
    material->SetInt("_FrameRows", effect.rows);
    const std::string name = "HitEffect_" + effect.accuracy;
    // The needed fields are copied, because the lambda may run after the effect passed by
    // reference is gone.
    const int frames = effect.frameLength;
    const float time = effect.totalTime;
    const float size = effect.size;
    return Engine::Template([material, name, frames, time, size](Engine::Transform* parent) {
        Engine::GameObject* root = Engine::GameObject::Create(name, parent);
        auto* control = root->AddComponent<Controls::HitEffectControl>();
        // At -0.02 the sheet lies nearer to the camera than the note heads at -0.01, and order 8
        // also puts it above them.
        control->thisRenderer = AddQuad(root->transform(), "sheet", Engine::Vector3(0, 0, -0.02f),
                                        Engine::Vector2(size, size), material, 8);
        control->frameLength = frames;
        control->totalTime = time;
        return root;
    });
}

Engine::Template PlayField::TrackTemplate() {
    // The skin's track pictures carry the look's 70% white themselves; the glow marks the judge area.
    auto body = MaterialOf("Track_Body", 1.0f);
    auto applique = MaterialOf("Track_Applique", _skin->trackAppliqueAlpha);
    auto bottom = MaterialOf("Track_Bottom", 1.0f);
    auto line = MaterialOf("Track_Line", 1.0f);
    auto glow = MaterialOf("Track_Light_P", 0.8f);
    // A local copy of the pointer is captured. Using _skin inside the lambda would capture this
    // instead and tie the template to the life of the PlayField.
    auto skin = _skin;
    return Engine::Template([=](Engine::Transform* parent) {
        Engine::GameObject* root = Engine::GameObject::Create("Track", parent);
        auto* track = root->AddComponent<Controls::TrackControl>();
        // Body and applique hang under this object and move with it, while the bottom, the line
        // and the notes are placed on the root.
        Engine::GameObject* center = Engine::GameObject::Create("center", root->transform());
        center->transform()->SetLocalPosition(V(skin->trackCenterOffset));
        track->center = center->transform();
        // From here the depth falls from 0.02 to 0.005 as the sorting order rises from 0 to 3, so
        // both put each layer over the one before. Change them together.
        track->trackBody =
            AddQuad(center->transform(), "body", V(skin->trackBodyOffset, 0.02f), skin->trackBodyScale, body, 0);
        track->trackApplique = AddQuad(center->transform(), "applique", V(skin->trackAppliqueOffset, 0.015f),
                                       skin->trackAppliqueScale, applique, 1);
        track->trackBottom =
            AddQuad(root->transform(), "bottom", V(skin->trackBottomOffset, 0.01f), skin->trackBottomScale, bottom, 2);
        track->trackLine =
            AddQuad(root->transform(), "line", V(skin->trackLineOffset, 0.005f), skin->trackLineScale, line, 3);
        // The judge area's glow rides on the line, so it hides with it.
        AddQuad(track->trackLine->transform(), "glow", Engine::Vector3(0, 0, 0.001f), Engine::Vector2(1.0f, 12.0f),
                glow, 3);
        // An empty object without offset or scale, so what hangs under it is measured in the
        // track's own units.
        Engine::GameObject* notes = Engine::GameObject::Create("notes", root->transform());
        track->noteTransform = notes->transform();
        return root;
    });
}

Engine::Template PlayField::NoteTemplate(Data::NoteType type) {
    const std::string picture = PictureName(type);
    // The highlight picture is the same name with "_HL", such as Note_Hold and Note_Hold_HL.
    auto normal = MaterialOf(picture);
    auto highlight = MaterialOf(picture + "_HL");
    auto skin = _skin;
    if (type == Data::NoteType::Hold) {
        auto body = MaterialOf("Note_Hold_Body", 0.9f);
        auto end = MaterialOf("Note_Hold_End");
        auto applique = MaterialOf("Note_Hold_Applique", skin->holdAppliqueAlpha);
        return Engine::Template([=](Engine::Transform* parent) {
            Engine::GameObject* root = Engine::GameObject::Create("Hold Note", parent);
            auto* view = root->AddComponent<HoldNoteView>();
            view->normalMat = normal;
            view->highlightMat = highlight;
            // Head on the line, body and end piece in hold units above it, applique clipped to what remains.
            view->baseTexture =
                AddQuad(root->transform(), "head", V(skin->noteOffset, -0.01f), skin->noteScale, normal, 6);
            // Everything under this object is measured in hold units: 5 units in y make 5 * 0.2 =
            // 1 track unit.
            Engine::GameObject* units = Engine::GameObject::Create("length", root->transform());
            units->transform()->SetLocalScale(Engine::Vector3(1, kHoldUnit, 1));
            Engine::GameObject* bodyPivot = Engine::GameObject::Create("body", units->transform());
            // The body begins one hold unit, or 0.2 track units, above the head's origin.
            bodyPivot->transform()->SetLocalPosition(Engine::Vector3(0, 1, 0));
            view->holdBodyTransform = bodyPivot->transform();
            // A quad is centred on its position, so at a height of 1 the shift of 0.5 puts its
            // lower edge on the pivot. Scaling the pivot in y then stretches the body upwards
            // while its start stays in place.
            view->holdBodyTexture =
                AddQuad(bodyPivot->transform(), "bodyMesh", Engine::Vector3(0, 0.5f, 0), skin->holdBodyScale, body, 4);
            // The end piece has its own pivot beside the body's, so it can be moved to the end of
            // the hold without being stretched.
            Engine::GameObject* endPivot = Engine::GameObject::Create("end", units->transform());
            view->holdEndTransform = endPivot->transform();
            // Dividing by the hold unit cancels the parent's scale: a skin height of 0.3 becomes
            // 1.5 here and is drawn as 1.5 * 0.2 = 0.3.
            view->holdEndTexture =
                AddQuad(endPivot->transform(), "endMesh", Engine::Vector3(0, 0, -0.005f),
                        Engine::Vector2(skin->holdEndScale.x, skin->holdEndScale.y / kHoldUnit), end, 5);
            // This hangs on the root, outside the hold units. Centred at 0.78 with a height of
            // 1.56, it reaches from 0 to 1.56, the length HoldNoteView::SetAppliqueClip divides
            // by, so the three numbers have to change together.
            view->holdAppliqueTexture = AddQuad(root->transform(), "applique", Engine::Vector3(0, 0.78f, -0.002f),
                                                Engine::Vector2(skin->holdAppliqueScale.x, 1.56f), applique, 4);
            return root;
        });
    }
    if (type == Data::NoteType::DFlick) {
        auto lineMaterial = MaterialOf("Note_DFlickLine", 0.9f);
        return Engine::Template([=](Engine::Transform* parent) {
            Engine::GameObject* root = Engine::GameObject::Create("DFlick Note", parent);
            auto* view = root->AddComponent<DFlickNoteView>();
            view->normalMat = normal;
            view->highlightMat = highlight;
            // The second note of the pair gets the same two materials as the first, so both look
            // alike.
            view->otherNormalMat = normal;
            view->otherHighlightMat = highlight;
            view->baseTexture =
                AddQuad(root->transform(), "base", V(skin->noteOffset, -0.01f), skin->noteScale, normal, 6);
            Engine::GameObject* lineObject = Engine::GameObject::Create("line", root->transform());
            auto* line = lineObject->AddComponent<Engine::LineRenderer>();
            // The two points are world positions, so the line does not shift with the transform of
            // the note that owns it. The template sets no positions itself.
            line->SetUseWorldSpace(true);
            line->SetPositionCount(2);
            line->SetStartWidth(0.08f);
            line->SetEndWidth(0.08f);
            line->SetSharedMaterial(lineMaterial);
            // Below the note bases at 6, so the ends of the line disappear under the notes they
            // join.
            line->SetSortingOrder(5);
            view->dFlickLine = line;
            return root;
        });
    }
    // Types other than drag and flick fall back to the click name, matching the fallback in
    // PictureName.
    const char* name = type == Data::NoteType::Drag    ? "Drag Note"
                       : type == Data::NoteType::Flick ? "Flick Note"
                                                       : "Click Note";
    // Drags are the smaller lozenge of the look.
    const Engine::Vector2 size = type == Data::NoteType::Drag
                                     ? Engine::Vector2(skin->noteScale.x * 0.75f, skin->noteScale.y * 0.8f)
                                     : skin->noteScale;
    // The size is worked out once and captured by value. With a note scale of 1.9 by 0.5, a drag
    // becomes 1.425 by 0.4 and the other types keep the full size.
    return Engine::Template([=](Engine::Transform* parent) {
        Engine::GameObject* root = Engine::GameObject::Create(name, parent);
        auto* view = root->AddComponent<NoteView>();
        view->normalMat = normal;
        view->highlightMat = highlight;
        // The note starts with its normal material; the highlighted one is only stored in the
        // view.
        view->baseTexture = AddQuad(root->transform(), "base", V(skin->noteOffset, -0.01f), size, normal, 6);
        return root;
    });
}

} // namespace ORVANE::Gameplay::Views
