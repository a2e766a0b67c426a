/*
 * Builds the gameplay scene in code. Register hands Build to the scene manager, and Build creates
 * the manager objects, loads their data assets and takes track, note and effect templates from the
 * play field. Helper functions then make the camera, the head-up display, the completion video and
 * the pause screen, and store what they made in the managers' fields. The order matters: managers
 * come before the helpers that fill them, and pointers bound to UI nodes are read only after their
 * canvas is built.
 */
#include "gameplay/GameScene.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "audio/SampleSequencer.h"
#include "data/levels/GameSkinData.h"
#include "data/levels/GameSkinDataObject.h"
#include "data/levels/HitEffectDataObject.h"
#include "data/levels/JudgementDataObject.h"
#include "data/levels/VibrationDataObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UINode.h"
#include "engine/ui/UITheme.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "gameplay/managers/AutoplayManager.h"
#include "gameplay/managers/CameraManager.h"
#include "gameplay/managers/DataManager.h"
#include "gameplay/managers/HitEffectManager.h"
#include "gameplay/managers/InstantiateManager.h"
#include "gameplay/managers/JudgementManager.h"
#include "gameplay/managers/LevelManager.h"
#include "gameplay/managers/NotePoolManager.h"
#include "gameplay/managers/ProgressManager.h"
#include "gameplay/managers/ScoreManager.h"
#include "gameplay/managers/StateManager.h"
#include "gameplay/managers/StoryboardManager.h"
#include "gameplay/managers/TutorialManager.h"
#include "gameplay/views/PlayField.h"
#include "services/language/LanguageText.h"

namespace ORVANE::Gameplay {
namespace {

using Engine::UI::UINode;
using namespace Managers;

// Look of the head-up display (reference 1920 x 1080).
constexpr float kMargin = 72.0f;
// Colour channels are written as hexadecimal bytes over 255, so 0xEA gives 234 / 255, about 0.92.
const Engine::Color kText{0xEA / 255.0f, 0xF2 / 255.0f, 1.0f, 1.0f};
const Engine::Color kSecondary{0x9F / 255.0f, 0xB0 / 255.0f, 0xCC / 255.0f, 1.0f};
const Engine::Color kAccent{0x4F / 255.0f, 0xE3 / 255.0f, 1.0f, 1.0f};
// Difficulty badges by column (EZ, PL, OV, HC, ER); TE shares OV's column. The neutral badge is the secondary text.
const std::array<Engine::Color, 5> kBadges{{{0x5C / 255.0f, 0xF2 / 255.0f, 0xA6 / 255.0f, 1.0f},
                                            {0x4F / 255.0f, 0xE3 / 255.0f, 1.0f, 1.0f},
                                            {1.0f, 0xB8 / 255.0f, 0x4F / 255.0f, 1.0f},
                                            {1.0f, 0x4F / 255.0f, 0xD8 / 255.0f, 1.0f},
                                            {1.0f, 0x5A / 255.0f, 0x6E / 255.0f, 1.0f}}};

// The camera looks at the tracks from 10 units in front of them; the background sits far behind them.
constexpr float kBackGroundDistance = 90.0f;

// Draws a 96 x 32 pill in one flat colour and returns it as a sprite with its pivot in the middle.
// The shape lies in the alpha channel alone; the alpha of the given colour is not used. Red, green
// and blue must lie in 0 to 1, because a larger value would not fit the byte it is cast to.
std::shared_ptr<Engine::Sprite> BadgeSprite(const Engine::Color& color) {
    constexpr int w = 96;
    constexpr int h = 32;
    // Four bytes a pixel, row after row, so pixel (x, y) begins at (y * w + x) * 4.
    std::vector<std::uint8_t> rgba(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // A pill: rounded ends of radius h/2.
            const float cx = x < h / 2 ? h / 2.0f : (x >= w - h / 2 ? w - h / 2.0f : static_cast<float>(x));
            // Distances are taken from the pixel's centre, hence the half. In the two end caps cx
            // is fixed at 16 or 80, the centres of the round ends; between them cx follows x, so
            // only the height above or below the middle line counts.
            const float dx = x + 0.5f - cx;
            const float dy = y + 0.5f - h / 2.0f;
            // Gives a soft edge one pixel wide: full up to 15.5 pixels from the centre, nothing
            // from 16.5 on. Pixel (0, 16) has dx -15.5 and dy 0.5, a distance of about 15.51, so
            // inside is 0.99 and alpha 252. The corner (0, 0) is 21.9 away, and the clamp turns
            // its negative result into 0.
            const float inside = std::clamp(h / 2.0f - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
            std::uint8_t* p = &rgba[static_cast<size_t>((y * w + x) * 4)];
            // The colour is written to transparent pixels too, so smoothing between neighbours at
            // the edge does not mix in black.
            p[0] = static_cast<std::uint8_t>(color.r * 255.0f);
            p[1] = static_cast<std::uint8_t>(color.g * 255.0f);
            p[2] = static_cast<std::uint8_t>(color.b * 255.0f);
            p[3] = static_cast<std::uint8_t>(inside * 255.0f);
        }
    }
    auto texture = std::make_shared<Engine::Texture2D>(w, h, std::move(rgba));
    return Engine::Sprite::Create(texture, Engine::Rect(0, 0, w, h), {0.5f, 0.5f});
}

// Gives the current data of the default skin asset. If the asset cannot be loaded, it logs an
// error and returns new skin data with just the identifier set, so Build can go on and still make
// a play field.
std::shared_ptr<Data::GameSkinData> LoadSkin() {
    if (auto asset = Engine::Resources::Load<Data::DataAssets::GameSkinDataObject>("Skins/[ INFO ]/Default")) {
        return asset->CurrentData();
    }
    Engine::Debug::LogError("GameScene: the default skin asset is missing; the play field uses the skin folder.");
    auto skin = std::make_shared<Data::GameSkinData>();
    skin->skinIdentifier = Data::GameSkinData::DefaultSkinId;
    return skin;
}

// The camera rig with the game camera and the background behind the play field.
void BuildCamera(LevelManager& level, CameraManager& camera, Views::PlayField& field) {
    Engine::GameObject* rig = Engine::GameObject::Create("[ Game Camera ]");
    // The rig stands at z = -10 and the camera sits on it without an offset of its own, which puts
    // the plane z = 0 ten units ahead.
    rig->transform()->SetPosition(Engine::Vector3(0, 0, -10));
    Engine::GameObject* cameraObject = Engine::GameObject::Create("Game Camera", rig->transform());
    auto* gameCamera = cameraObject->AddComponent<Engine::Camera>();
    // The background is 90 units from the camera, so the far plane has to stay beyond that or the
    // background is cut away.
    gameCamera->SetFarClipPlane(200.0f);
    // A child of the camera's object, so it moves and turns with the camera and keeps its
    // distance.
    Engine::GameObject* background = Engine::GameObject::Create("Background", cameraObject->transform());
    background->transform()->SetLocalPosition(Engine::Vector3(0, 0, kBackGroundDistance));
    // Sized to fill a 16:9 view of 60 degrees at its distance; the camera manager scales it with the view.
    const float height = 2.0f * kBackGroundDistance * std::tan(30.0f * 3.14159265f / 180.0f);
    const float width = height * 16.0f / 9.0f;
    Engine::GameObject* picture = Engine::GameObject::Create("Picture", background->transform());
    auto* sprite = picture->AddComponent<Engine::SpriteRenderer>();
    // Drawn before the applique, which has order -19, and both negative orders keep the background
    // behind things sorted at 0 or above.
    sprite->SetSortingOrder(-20);
    sprite->SetColor(Engine::Color(0.55f, 0.55f, 0.6f, 1.0f)); // dimmed, so notes stand out
    // The divisors fit a sprite of 19.2 x 10.8 units, which then fills the view exactly. Both
    // factors come to about 9.62, so the picture is not stretched; a sprite of another size would
    // not fill it.
    picture->transform()->SetLocalScale(Engine::Vector3(width / 19.2f, height / 10.8f, 1));
    Engine::GameObject* applique = Engine::GameObject::Create("Applique", background->transform());
    // Half a unit nearer to the camera than the picture, so the two surfaces do not share one
    // depth.
    applique->transform()->SetLocalPosition(Engine::Vector3(0, 0, -0.5f));
    // The quad is scaled by the full width and height, unlike the sprite above, which has a size
    // of its own to divide out.
    applique->transform()->SetLocalScale(Engine::Vector3(width, height, 1));
    applique->AddComponent<Engine::MeshFilter>()->SetSharedMesh(Engine::Mesh::Primitive(Engine::PrimitiveType::Quad));
    auto* appliqueRenderer = applique->AddComponent<Engine::MeshRenderer>();
    appliqueRenderer->SetSharedMaterial(field.BackGroundAppliqueMaterial());
    appliqueRenderer->SetSortingOrder(-19);

    level.mCamera = gameCamera;
    level.mBackGround = sprite;
    level.mBackGroundApplique = appliqueRenderer;
    level.backGroundTextures = {field.BackGround(0), field.BackGround(1)};
    // The camera manager gets the rig and the camera separately, so moving the base carries the
    // camera and the background along.
    camera.baseTransform = rig->transform();
    camera.targetCamera = gameCamera;
    camera.backGroundTransform = background->transform();
}

// A video player on the raw image's object that draws the clip (1280 x 720, as the content's gameplay clips are)
// into a render texture the image shows; it plays only when asked.
Engine::VideoPlayer* AttachVideo(Engine::UI::RawImage* image, const std::string& clip) {
    auto* player = image->gameObject()->AddComponent<Engine::VideoPlayer>();
    player->SetPlayOnAwake(false);
    // The loader gives null for a clip it cannot find or read, so the player may be left without a
    // clip here.
    player->SetClip(Engine::Resources::Load<Engine::VideoClip>(clip));
    // One texture joins the two sides: the player draws into it and the image shows it. Both must
    // be given the same object, or the image would never show the video.
    auto target = std::make_shared<Engine::RenderTexture>(1280, 720);
    player->SetTargetTexture(target);
    image->SetTexture(target);
    return player;
}

// The completion video over the whole screen once the song is won, its sound through its own source at the music
// volume.
void BuildCompletion(ScoreManager& score) {
    // Filled in through Bind when the canvas is built, so AttachVideo below must not be called
    // before Build.
    Engine::UI::RawImage* image = nullptr;
    // Order 15 lies between the head-up display at 10 and the pause canvas at 20, so the video
    // covers the display but not the pause screen. The image starts inactive and stays hidden
    // until it is wanted.
    UINode::Canvas("Completion Canvas", 15)
        .Add(UINode::RawImage("Complete Animation", {}).Stretch().Active(false).Bind(&image))
        .Build(nullptr);
    auto* player = AttachVideo(image, "Videos/Gameplay/AllPrecise");
    auto* source = image->gameObject()->AddComponent<Engine::AudioSource>();
    source->SetPlayOnAwake(false);
    // The mode and the target belong together: the first sends sound to an audio source, the
    // second names the source for track 0.
    player->SetAudioOutputMode(Engine::VideoAudioOutputMode::AudioSource);
    player->SetTargetAudioSource(0, source);
    score.completeAnimPlayer = player;
    // This clip was already loaded for the player, so it is taken from there. The other two are
    // only stored, ready to be put into the same player.
    score.completeAnimAp = player->clip();
    score.completeAnimFc = Engine::Resources::Load<Engine::VideoClip>("Videos/Gameplay/FullCombo");
    score.completeAnimAc = Engine::Resources::Load<Engine::VideoClip>("Videos/Gameplay/AllClear");
    score.completeMusicSource = source;
}

// Score, combo and accuracy top right and centre, the time bar along the top, song and difficulty at the bottom.
void BuildHeadUpDisplay(LevelManager& level, ScoreManager& score) {
    // These pointers stay null until the canvas below is built, when Bind writes the created
    // components into them. A node whose Bind is dropped would leave its manager with null.
    Engine::UI::Text* scoreText = nullptr;
    Engine::UI::Text* accText = nullptr;
    Engine::UI::Text* comboText = nullptr;
    Engine::UI::Text* comboName = nullptr;
    Engine::UI::Text* autoPlayText = nullptr;
    Engine::UI::Text* musicName = nullptr;
    Engine::UI::Text* harderText = nullptr;
    Engine::UI::Image* harderImage = nullptr;
    Engine::UI::Image* progress = nullptr;
    // A plain white pill as the badge's first picture; the coloured ones are handed to the level
    // manager further down.
    auto white = BadgeSprite(Engine::Color(1, 1, 1, 1));
    using Engine::UI::FontStyle;
    using Engine::UI::LabelOptions;
    using Engine::UI::TextAnchor;
    // The lowest of the three canvases. The bar and its track are anchored to both upper corners,
    // so a width of 0 adds nothing to the full screen width and only the height of 6 counts. Score
    // and accuracy have anchor and pivot at the upper right, so an x of -72 leaves a margin of 72
    // there.
    UINode::Canvas("Head-up Display", 10)
        .Add(UINode::Image("Time Bar Track")
                 .Anchors({0, 1}, {1, 1})
                 .Pivot({0.5f, 1})
                 .Size({0, 6})
                 .Position({0, 0})
                 .Color(Engine::Color(1, 1, 1, 0.12f)),
             UINode::Image("Time Bar")
                 .Anchors({0, 1}, {1, 1})
                 .Pivot({0.5f, 1})
                 .Size({0, 6})
                 .Position({0, 0})
                 .Color(kAccent)
                 .Bind(&progress),
             UINode::Label("Score", LabelOptions{.text = "0000000",
                                                 .fontSize = 56,
                                                 .style = FontStyle::Bold,
                                                 .alignment = TextAnchor::UpperRight})
                 .Anchors({1, 1})
                 .Pivot({1, 1})
                 .Position({-kMargin, -28})
                 .Size({560, 96})
                 .Color(kText)
                 .Bind(&scoreText),
             UINode::Label("Accuracy",
                           LabelOptions{.text = "0.00%", .fontSize = 26, .alignment = TextAnchor::UpperRight})
                 .Anchors({1, 1})
                 .Pivot({1, 1})
                 .Position({-kMargin, -120})
                 .Size({480, 44})
                 .Color(kSecondary)
                 .Bind(&accText),
             UINode::Label("Combo", LabelOptions{.text = "0",
                                                 .fontSize = 64,
                                                 .style = FontStyle::Bold,
                                                 .alignment = TextAnchor::UpperCenter})
                 .Anchors({0.5f, 1})
                 .Pivot({0.5f, 1})
                 .Position({0, -20})
                 .Size({480, 108})
                 .Color(Engine::Color(0.59f, 0.99f, 1.0f, 1.0f))
                 .Bind(&comboText),
             UINode::Label("Combo Name",
                           LabelOptions{.text = "COMBO", .fontSize = 22, .alignment = TextAnchor::UpperCenter})
                 .Anchors({0.5f, 1})
                 .Pivot({0.5f, 1})
                 .Position({0, -124})
                 .Size({480, 36})
                 .Color(kSecondary)
                 .Bind(&comboName),
             UINode::Label("Auto Play", LabelOptions{.text = "", .fontSize = 22, .alignment = TextAnchor::UpperCenter})
                 .Anchors({0.5f, 1})
                 .Pivot({0.5f, 1})
                 .Position({0, -160})
                 .Size({480, 36})
                 .Color(kSecondary)
                 .Bind(&autoPlayText),
             UINode::Label("Song Name", LabelOptions{.text = "",
                                                     .fontSize = 32,
                                                     .alignment = TextAnchor::LowerLeft,
                                                     .bestFit = Engine::UI::BestFit{20, 32}})
                 .Anchors({0, 0})
                 .Pivot({0, 0})
                 .Position({kMargin, 48})
                 .Size({840, 48})
                 .Color(kText)
                 .Bind(&musicName),
             UINode::Image("Difficulty Badge", white)
                 .Anchors({1, 0})
                 .Pivot({1, 0})
                 .Position({-kMargin, 52})
                 .Size({264, 44})
                 .Bind(&harderImage)
                 .Add(UINode::Label("Difficulty", LabelOptions{.text = "",
                                                               .fontSize = 26,
                                                               .style = FontStyle::Bold,
                                                               .alignment = TextAnchor::MiddleCenter})
                          .Stretch()
                          .Color(Engine::Color(0x0B / 255.0f, 0x0E / 255.0f, 0x17 / 255.0f, 1.0f))
                          .Bind(&harderText)),
             // The tutorial's captions; the box removes itself on other levels.
             Managers::TutorialManager::CaptionBox())
        .Build(nullptr);
    // The bar keeps its full size and shows progress by how much of it is filled from the side. It
    // starts at 0, so at first only the faint track is seen.
    progress->SetType(Engine::UI::Image::Type::Filled);
    progress->SetFillMethod(Engine::UI::Image::FillMethod::Horizontal);
    progress->SetFillAmount(0.0f);
    level.mProgressBar = progress;
    level.mMusicName = musicName;
    level.mLevelHarder = harderText;
    level.mLevelHarderImage = harderImage;
    // Added in the order of kBadges, so an index into the list is the difficulty's column.
    // Reordering either one would put the wrong colour on a difficulty.
    for (const auto& color : kBadges) {
        level.levelHarderTextures.push_back(BadgeSprite(color));
    }
    level.neutralBadgeTexture = BadgeSprite(kSecondary);
    score.scoreText = scoreText;
    score.accText = accText;
    score.comboText = comboText;
    score.comboName = comboName;
    score.autoPlayText = autoPlayText;
}

// The pause button, the ready animation, the count-down and the pause screen, and the state manager that runs them.
// The manager's object wakes only once its references are set.
void BuildPauseScreen() {
    using Engine::UI::FontStyle;
    using Engine::UI::LabelOptions;
    using Engine::UI::TextAnchor;
    using Engine::UI::UINode;
    const auto& theme = Engine::UI::UITheme::Default();
    Engine::UI::Button* pauseButton = nullptr;
    Engine::UI::Button* backButton = nullptr;
    Engine::UI::Button* restartButton = nullptr;
    Engine::UI::Button* continueButton = nullptr;
    Engine::UI::RawImage* ready = nullptr;
    Engine::UI::RawImage* background = nullptr;
    Engine::UI::Image* character = nullptr;
    Engine::UI::Text* counter = nullptr;
    Engine::GameObject* panel = nullptr;
    Engine::GameObject* mask = nullptr;
    // The height comes from the theme's touch size, so these buttons follow it like the pause
    // button does; only the width is fixed.
    const Engine::Vector2 actionSize{360, theme.touchTarget};
    // A button of the pause panel, its caption in the player's language.
    auto action = [&](const char* name, const char* key, float y, Engine::UI::Button** out) {
        // The caption is left empty here because the language binding below supplies it. The three
        // calls differ in y, 120, 0 and -120, which stacks the buttons in one column 300 units
        // right of the middle.
        return UINode::Button(name, {.caption = "", .fontSize = theme.label})
            .Anchors({0.5f, 0.5f})
            .Position({300, y})
            .Size(actionSize)
            .Configure([key](Engine::GameObject* object) {
                // Bind(key) returns a function, which is applied at once to the object of the
                // button's text. The key is captured by value because this step may run after the
                // action call has returned; the keys are string literals, so the pointer stays
                // valid.
                Language::LanguageText::Bind(key)(object->GetComponentInChildren<Engine::UI::Text>(true)->gameObject());
            })
            .Bind(out);
    };
    // The topmost canvas, at 20. The mask spans the full width and is 420 units high, so it
    // reaches 210 above and below the middle. The character is just as high, and the buttons at
    // 120 and -120 lie inside the strip; anything placed further out would be cut off by the mask.
    UINode::Canvas("Pause Canvas", 20)
        .Add(UINode::Button("Pause Button", {.caption = "II", .fontSize = theme.label, .style = FontStyle::Bold})
                 .Anchors({0, 1})
                 .Pivot({0, 1})
                 .Position({theme.margin, -theme.margin})
                 .Size({theme.touchTarget, theme.touchTarget})
                 .Color(Engine::Color(1, 1, 1, 150 / 255.0f))
                 .Bind(&pauseButton),
             UINode::RawImage("Ready Animation", {}).Size({960, 540}).Active(false).Bind(&ready),
             UINode::Label("Counter", LabelOptions{.text = "",
                                                   .fontSize = 160,
                                                   .style = FontStyle::Bold,
                                                   .alignment = TextAnchor::MiddleCenter})
                 .Size({480, 320})
                 .Color(theme.text)
                 .Active(false)
                 .Bind(&counter),
             UINode::Empty("Pause Panel")
                 .Stretch()
                 .Configure([&](Engine::GameObject* object) { panel = object; })
                 .Add(UINode::RawImage("Pause BackGround", {}).Size({1920, 1080}).Bind(&background),
                      UINode::Image("Pause Dim").Stretch().Color(theme.dim),
                      UINode::Mask("Pause Mask")
                          .Anchors({0, 0.5f}, {1, 0.5f})
                          .Size({0, 420})
                          .Configure([&](Engine::GameObject* object) { mask = object; })
                          .Add(UINode::Image("Pause Band").Stretch().Color(Engine::Color(1, 1, 1, 0.06f)),
                               UINode::Image("Pause Character").Size({420, 420}).Bind(&character),
                               action("Continue", "gameplay.pause.continue", 120, &continueButton),
                               action("Restart", "gameplay.pause.restart", 0, &restartButton),
                               action("Back", "gameplay.pause.back", -120, &backButton))))
        .Build(nullptr);

    auto* holder = Engine::GameObject::Create("StateManager");
    // Has to come before AddComponent, otherwise the state manager could wake while its fields are
    // still unset.
    holder->SetActive(false);
    auto* state = holder->AddComponent<StateManager>();
    state->pauseButton = pauseButton;
    // The image belongs to the pause button itself, so the manager can change the button's look as
    // well as listen to it.
    state->pauseImage = pauseButton->gameObject()->GetComponent<Engine::UI::Image>();
    state->backButton = backButton;
    state->restartButton = restartButton;
    state->continueButton = continueButton;
    // The canvas group is added here, as the panel was built as an empty node; the manager gets it
    // as its handle on the whole panel.
    state->pausePanel = panel->AddComponent<Engine::UI::CanvasGroup>();
    state->pauseMask = mask->GetComponent<Engine::RectTransform>();
    state->pauseCharacter = character;
    state->pauseBackGround = background;
    state->counterText = counter;
    // The loop sound sits on the manager's own object, so it is switched on and off together with
    // it. It does not start by itself.
    auto* loop = holder->AddComponent<Engine::AudioSource>();
    loop->SetPlayOnAwake(false);
    loop->SetClip(Engine::Resources::Load<Engine::AudioClip>("Sounds/Gameplay_PauseLoop"));
    loop->SetLoop(true);
    state->loopSource = loop;
    // Needs the ready image, so it comes after the canvas is built. The player sits on that
    // image's object, not on the holder.
    state->readyAnim = AttachVideo(ready, "Videos/Gameplay/Ready");
    // Must stay the last step: a reference set after this line would come too late for the
    // manager's waking.
    holder->SetActive(true);
}

// Runs for the scene's construction and keeps its working pointers in locals, so nothing carries
// over from one run to the next. Apart from the state manager, the managers are added to active
// objects and get their fields afterwards, so code that runs while such a component is being added
// cannot count on those fields.
void Build() {
    // The skin comes first because the play field is made from it, and the field then supplies the
    // templates, the backgrounds and the applique material used below.
    auto skin = LoadSkin();
    auto field = std::make_shared<Views::PlayField>(skin);

    auto* level = Engine::GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    Engine::GameObject::Create("ProgressManager")->AddComponent<ProgressManager>();
    Engine::GameObject::Create("AutoplayManager")->AddComponent<AutoplayManager>();
    auto* data = Engine::GameObject::Create("DataManager")->AddComponent<DataManager>();
    data->vibrationDataObject =
        Engine::Resources::Load<Data::DataAssets::VibrationDataObject>("DataAssets/VibrationData");
    // The same asset path as in LoadSkin; the two must be changed together, or the data manager
    // and the play field would work from different skins.
    data->gameSkinDataObject = Engine::Resources::Load<Data::DataAssets::GameSkinDataObject>("Skins/[ INFO ]/Default");
    auto* judgement = Engine::GameObject::Create("JudgementManager")->AddComponent<JudgementManager>();
    judgement->judgementData =
        Engine::Resources::Load<Data::DataAssets::JudgementDataObject>("DataAssets/JudgementData");
    auto* camera = Engine::GameObject::Create("CameraManager")->AddComponent<CameraManager>();
    auto* score = Engine::GameObject::Create("ScoreManager")->AddComponent<ScoreManager>();
    auto* effects = Engine::GameObject::Create("HitEffectManager")->AddComponent<HitEffectManager>();
    if (auto asset = Engine::Resources::Load<Data::DataAssets::HitEffectDataObject>("DataAssets/HitEffectData")) {
        // The two lists run in parallel: entry i of the lengths is the pool size for template i.
        // Both are filled in the same pass, so they stay equally long. Without the asset both
        // remain empty and the scene is still built.
        for (const auto& effect : asset->effects) {
            effects->hitEffects.push_back(Views::PlayField::HitEffectTemplate(effect));
            effects->hitEffectsLength.push_back(effect.poolSize);
        }
    } else {
        Engine::Debug::LogError("GameScene: the hit-effect asset is missing; hits show no effect.");
    }
    Engine::GameObject::Create("StoryboardManager")->AddComponent<StoryboardManager>();

    Engine::GameObject* root = Engine::GameObject::Create("[ Level ]");
    // The level manager is given an empty root object's transform, separate from the note pool's
    // root made below.
    level->mLevel = root->transform();
    auto* sequencer = Engine::GameObject::Create("Music Sequencer")->AddComponent<Tolvex::Audio::SampleSequencer>();
    level->mMusicSequencer = sequencer;
    level->mVideoMusicSource = Engine::GameObject::Create("Video Music")->AddComponent<Engine::AudioSource>();

    auto* builder = Engine::GameObject::Create("InstantiateManager")->AddComponent<InstantiateManager>();
    builder->trackTemplate = field->TrackTemplate();
    Engine::GameObject* pool = Engine::GameObject::Create("[ Note Pool ]");
    auto* pools = Engine::GameObject::Create("NotePoolManager")->AddComponent<NotePoolManager>();
    // Pooled notes get a root of their own. Each kind of note has its own template, so a new note
    // type needs both a field in the pool manager and a line here.
    pools->poolTransform = pool->transform();
    pools->clickTemplate = field->NoteTemplate(Data::NoteType::Click);
    pools->dragTemplate = field->NoteTemplate(Data::NoteType::Drag);
    pools->dFlickTemplate = field->NoteTemplate(Data::NoteType::DFlick);
    pools->holdTemplate = field->NoteTemplate(Data::NoteType::Hold);
    pools->flickTemplate = field->NoteTemplate(Data::NoteType::Flick);

    // The helpers take the managers by reference and write into them, so they follow the creation
    // of all managers they fill. The pause screen is last because it wakes the state manager at
    // its end, when the rest of the scene is already wired.
    BuildCamera(*level, *camera, *field);
    BuildHeadUpDisplay(*level, *score);
    BuildCompletion(*score);
    BuildPauseScreen();
}

} // namespace

void GameScene::Register() {
    // Makes repeated calls harmless: the scene is registered under its name once. Only the
    // function is handed over here; no object is created until the scene manager calls it.
    if (!Engine::SceneManager::IsRegistered(kName)) {
        Engine::SceneManager::Register(kName, Build);
    }
}

} // namespace ORVANE::Gameplay
