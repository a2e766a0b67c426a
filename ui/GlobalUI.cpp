/*
 * Builds one tree of game objects holding the transition covers, the popup window, the UI sound
 * source and the touch effects, and hands each manager the parts it works on. RegisterTemplate
 * stores GlobalUI::Build under kTemplatePath, and Build does the rest. The helpers before it only
 * describe canvases as UINode values; building those fills a shared Parts through its Bind
 * pointers. So in Build each canvas is built first, then its manager is added and wired from
 * Parts, and the root is made active last.
 */
#include "ui/GlobalUI.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UINode.h"
#include "ui/GlobalUIValues.h"
#include "ui/clickfx/UIClickFXControl.h"
#include "ui/clickfx/UIClickFXManager.h"
#include "ui/components/AutoAnchorScale.h"
#include "ui/managers/UISoundManager.h"
#include "ui/popup/PopupButton.h"
#include "ui/popup/PopupManager.h"
#include "ui/transition/TransitionGameplay.h"
#include "ui/transition/TransitionIllus.h"
#include "ui/transition/TransitionManager.h"
#include "ui/transition/TransitionTips.h"

namespace ORVANE::GameUI::Global {
namespace {

using Components::AutoAnchorScale;
using Engine::GameObject;
using Engine::Vector2;
using Engine::UI::AnimationClip;
using Engine::UI::Animator;
using Engine::UI::CanvasGroup;
using Engine::UI::UINode;
using Engine::UI::UITheme;
using Popup::PopupButton;
using Popup::PopupManager;
using Transition::TransitionGameplay;
using Transition::TransitionIllus;
using Transition::TransitionManager;
using Transition::TransitionTips;

// Build asks for the pictures by number, Loading_0 to Loading_3.
constexpr int kLoadingPictures = 4;
constexpr const char* kClickFXSheet = "UI/ClickFX/ClickFX";
constexpr const char* kClickFXShader = "UI/ClickFX";
// Columns and rows are handed to the shader and must match how the sheet is drawn: 4 by 2 makes 8
// cells.
constexpr int kClickFXColumns = 4;
constexpr int kClickFXRows = 2;
// The level card: its picture and the column of texts beside it (on the 24-unit grid).
constexpr Vector2 kCardIllustration{1152.0f, 648.0f};
// Besides the labels' width this also sets how far the picture moves left, so that picture and
// texts together sit about the middle of the screen.
constexpr float kCardTextWidth = 600.0f;
// The chosen character at a third of its display size, at both sides of the card.
constexpr float kCharacterScale = 0.32f;

// What the managers are given, collected while the tree is built.
struct Parts {
    // The pointers start as null and are filled by Bind. GlobalUI::Build goes through loadingTips,
    // loadingAnim, gameplayCtrl and gameplayAnim directly, so those nodes must stay in the tree
    // and keep their Bind.
    CanvasGroup* loadingGroup = nullptr;
    Animator* loadingAnim = nullptr;
    // The inner group, which is the one the clips fade. The manager gets the outer loadingGroup,
    // so the two opacities are separate values.
    CanvasGroup* loadingContent = nullptr;
    Engine::UI::Image* loadingBackGround = nullptr;
    AutoAnchorScale* loadingBackGroundScaler = nullptr;
    TransitionTips* loadingTips = nullptr;
    Engine::UI::Text* loadingTitle = nullptr;
    Engine::UI::Text* loadingBody = nullptr;
    CanvasGroup* gameplayGroup = nullptr;
    Animator* gameplayAnim = nullptr;
    // Sits on the same object as gameplayCtrl and is faded by the card's clips, while the manager
    // gets gameplayGroup around it.
    CanvasGroup* gameplayContent = nullptr;
    TransitionGameplay* gameplayCtrl = nullptr;
    TransitionIllus* illus = nullptr;
    Engine::UI::Image* illustration = nullptr;
    Engine::UI::Image* officialMark = nullptr;
    Engine::UI::Text* musicName = nullptr;
    Engine::UI::Text* composerName = nullptr;
    Engine::UI::Text* illustratorName = nullptr;
    Engine::UI::Text* charterName = nullptr;
    Engine::UI::Text* levelHarder = nullptr;
    Engine::UI::Image* characterL = nullptr;
    Engine::UI::Image* characterR = nullptr;
    CanvasGroup* colorGroup = nullptr;
    Engine::UI::RawImage* colorImage = nullptr;
    CanvasGroup* targetGroup = nullptr;
    Engine::UI::ScrollRect* scrollRect = nullptr;
    Engine::UI::Text* title = nullptr;
    Engine::UI::Text* body = nullptr;
    Engine::RectTransform* singleT = nullptr;
    Engine::RectTransform* doubleT = nullptr;
    PopupButton* singleB = nullptr;
    PopupButton* doubleBL = nullptr;
    PopupButton* doubleBR = nullptr;
};

// A clip that fades a canvas group between two opacities, eased in and out.
AnimationClip Fade(CanvasGroup* group, float from, float to, float length) {
    AnimationClip clip(length);
    // The curve's function holds a Ref and tests it at each step, so a clip that runs on without
    // its group does nothing.
    Engine::Ref<CanvasGroup> target(group);
    clip.AddCurve(
        [target](float alpha) {
            if (target) {
                target->SetAlpha(alpha);
            }
        },
        Engine::AnimationCurve::EaseInOut(0.0f, from, length, to));
    return clip;
}

// The card's clip: its content fades while the picture's edges open from the middle (or close towards it).
AnimationClip Card(CanvasGroup* content, TransitionIllus* illus, bool opening, float length) {
    // Starts from the finished fade and adds a second curve of the same length, so that opacity
    // and edges move together within one state.
    AnimationClip clip = Fade(content, opening ? 0.0f : 1.0f, opening ? 1.0f : 0.0f, length);
    Engine::Ref<TransitionIllus> target(illus);
    const float from = opening ? 0.0f : 1.0f;
    const float to = opening ? 1.0f : 0.0f;
    clip.AddCurve(
        [target](float open) {
            if (target) {
                // Edges are fractions of the picture, and open runs from 0 to 1. At 0 all four lie
                // at 0.5 and nothing shows; at 0.5 left and right are 0.25 and 0.75; at 1 they are
                // 0 and 1, the whole picture.
                target->left = 0.5f - 0.5f * open;
                target->right = 0.5f + 0.5f * open;
                target->bottom = 0.5f - 0.5f * open;
                target->top = 0.5f + 0.5f * open;
            }
        },
        Engine::AnimationCurve::EaseInOut(0.0f, from, length, to));
    return clip;
}

// The picture takes pointers, so presses don't reach what lies under the cover. The tips panel's
// anchors span the full width, which makes its negative width an inset: -2 * margin leaves one
// margin at each side. The labels give the same height to Top and to Size, so change both
// together.
UINode LoadingCover(const UITheme& theme, Parts& p) {
    return UINode::Canvas("LoadingCanvas", GlobalUIValues::coverSortingOrder)
        .Add(UINode::Empty("loadingGroup")
                 .Stretch()
                 .Attach<CanvasGroup>()
                 .Attach<Animator>()
                 .Bind(&p.loadingGroup)
                 .Bind(&p.loadingAnim)
                 .Add(UINode::Empty("Content")
                          .Stretch()
                          .Attach<CanvasGroup>()
                          .Bind(&p.loadingContent)
                          .Add(UINode::Image("loadingBackGround", {.raycastTarget = true})
                                   .Bind(&p.loadingBackGround)
                                   .Size(theme.referenceResolution)
                                   .Attach<AutoAnchorScale>([](AutoAnchorScale* scaler) {
                                       // Wider screens than the picture grow it on both axes, so it keeps
                                       // covering the screen.
                                       scaler->usingType = AutoAnchorScale::Type::SizeDelta;
                                       scaler->usingCustomRatio = true;
                                       scaler->enableX = scaler->enableY = true;
                                       scaler->deltaOverRatio = {1.0f, 1.0f};
                                   })
                                   .Bind(&p.loadingBackGroundScaler),
                               UINode::Panel("loadingTips")
                                   .Anchors({0.0f, 0.0f}, {1.0f, 0.0f})
                                   .Pivot({0.5f, 0.0f})
                                   .Size({-2.0f * theme.margin, 7.0f * theme.grid + theme.touchTarget})
                                   .Position({0.0f, theme.margin})
                                   .Attach<TransitionTips>()
                                   .Bind(&p.loadingTips)
                                   .Add(UINode::Label("titleText",
                                                      {.fontSize = theme.heading, .style = Engine::UI::FontStyle::Bold})
                                            .Color(theme.cyan)
                                            .Bind(&p.loadingTitle)
                                            .Top(3.0f * theme.grid, theme.grid)
                                            .Size({-2.0f * theme.padding, 3.0f * theme.grid}),
                                        UINode::Label("bodyText", {.fontSize = theme.body,
                                                                   .alignment = Engine::UI::TextAnchor::UpperLeft,
                                                                   .lineSpacing = theme.lineHeight})
                                            .Color(theme.secondaryText)
                                            .Bind(&p.loadingBody)
                                            .Top(4.0f * theme.grid + theme.padding, 3.5f * theme.grid + theme.grid)
                                            .Size({-2.0f * theme.padding, 4.0f * theme.grid + theme.padding})))));
}

UINode LevelCard(const UITheme& theme, Parts& p) {
    // Left edge of the text column, measured from the middle of the screen. With a grid of 24 it
    // is 576 - 300 + 48 = 324. The picture's centre is at -300 - 24 = -324 and its right edge at
    // -324 + 576 = 252, which leaves 72 units between them.
    const float textLeft = kCardIllustration.x / 2.0f - kCardTextWidth / 2.0f + theme.grid * 2.0f;
    // Makes one line of the column. Best fit lets a long name shrink from size down to the caption
    // size instead of running out of its box, which is 1.5 times the font size high. Position is
    // for the middle of the box, hence half the width added to textLeft.
    auto text = [&](const char* name, Engine::UI::Text** bound, int size, Engine::Color color, float y,
                    Engine::UI::FontStyle style) {
        return UINode::Label(name,
                             {.fontSize = size, .style = style, .bestFit = Engine::UI::BestFit{theme.caption, size}})
            .Color(color)
            .Bind(bound)
            .Size({kCardTextWidth, static_cast<float>(size) * 1.5f})
            .Position({textLeft + kCardTextWidth / 2.0f, y});
    };
    // The holder is anchored to the bottom edge at the fraction x of the width, and the image
    // stands on it by its bottom middle. The calls below use 0.06 and 0.94, mirror images of each
    // other: 115.2 and 1804.8 on a width of 1920.
    auto character = [&](const char* name, Engine::UI::Image** bound, float x) {
        return UINode::Empty(std::string(name) + "Holder")
            .Anchors({x, 0.0f})
            .Position({0.0f, 0.0f})
            .Configure([](GameObject* object) {
                // The scale sits on the holder, so the image inside can be given its size in full
                // display units: 1000 units show as 320.
                object->transform()->SetLocalScale({kCharacterScale, kCharacterScale, 1.0f});
            })
            .Add(UINode::Image(name).Pivot({0.5f, 0.0f}).Bind(bound));
    };
    // One above the loading cover in the sorting order, and the colour cover takes the next step.
    // The three offsets keep the covers from sharing an order, so keep them distinct when adding
    // another.
    return UINode::Canvas("GameplayCanvas", GlobalUIValues::coverSortingOrder + 1)
        .Add(UINode::Image("gameplayGroup", {.raycastTarget = true})
                 .Stretch()
                 .Color(theme.background)
                 .Attach<CanvasGroup>()
                 .Attach<Animator>()
                 .Bind(&p.gameplayGroup)
                 .Bind(&p.gameplayAnim)
                 .Add(UINode::Empty("gameplayCtrl")
                          .Stretch()
                          .Attach<CanvasGroup>()
                          .Attach<TransitionGameplay>()
                          .Bind(&p.gameplayContent)
                          .Bind(&p.gameplayCtrl)
                          .Add(character("characterL", &p.characterL, 0.06f),
                               character("characterR", &p.characterR, 0.94f),
                               UINode::Image("illustration")
                                   .Bind(&p.illustration)
                                   .Size(kCardIllustration)
                                   .Position({-kCardTextWidth / 2.0f - theme.grid, 0.0f})
                                   .Configure([](GameObject* object) {
                                       // The image gets a material of its own, made from the
                                       // shader that TransitionIllus names. If the shader isn't
                                       // found, the image keeps the material it has.
                                       if (auto shader = Engine::Shader::Find(TransitionIllus::kShader)) {
                                           object->GetComponent<Engine::UI::Image>()->SetMaterial(
                                               Engine::Material::Create(shader));
                                       }
                                   })
                                   .Attach<TransitionIllus>([](TransitionIllus* illus) {
                                       // Takes the Image of its own object, so this component
                                       // belongs on a node made with UINode::Image.
                                       illus->targetImage = illus->GetComponent<Engine::UI::Image>();
                                   })
                                   .Bind(&p.illus),
                               UINode::Image("officialMark", Engine::UI::UITheme::RoundedSprite())
                                   .Color(theme.cyan)
                                   .Bind(&p.officialMark)
                                   .Size({4.0f * theme.grid, theme.grid / 2.0f})
                                   .Position({textLeft + 2.0f * theme.grid, 7.0f * theme.grid}),
                               text("musicName", &p.musicName, theme.title, theme.text, 4.0f * theme.grid,
                                    Engine::UI::FontStyle::Bold),
                               text("composerName", &p.composerName, theme.body, theme.secondaryText, theme.grid,
                                    Engine::UI::FontStyle::Normal),
                               text("illustratorName", &p.illustratorName, theme.label, theme.secondaryText,
                                    -2.0f * theme.grid, Engine::UI::FontStyle::Normal),
                               text("charterName", &p.charterName, theme.label, theme.secondaryText, -4.0f * theme.grid,
                                    Engine::UI::FontStyle::Normal),
                               text("levelHarder", &p.levelHarder, theme.heading, theme.cyan, -8.0f * theme.grid,
                                    Engine::UI::FontStyle::Bold))));
}

// Starts inactive and has no Animator, unlike the other two covers: the manager is given the group
// and the image and no clip to play.
UINode ColorCover(Parts& p) {
    return UINode::Canvas("ColorCanvas", GlobalUIValues::coverSortingOrder + 2)
        .Add(UINode::Empty("colorGroup")
                 .Stretch()
                 .Active(false)
                 .Attach<CanvasGroup>()
                 .Bind(&p.colorGroup)
                 .Add(UINode::RawImage("colorImage", {.raycastTarget = true}).Stretch().Bind(&p.colorImage)));
}

// The key is kept as a bare pointer inside the Attach function, which may run later than this
// call, so pass string literals as PopupWindow does.
UINode PopupButtonNode(const char* name, const char* key, Vector2 position, PopupButton** bound) {
    return UINode::Button(name, {.caption = ""})
        .Position(position)
        .Attach<PopupButton>([key](PopupButton* button) {
            button->button = button->GetComponent<Engine::UI::Button>();
            // The root is still inactive while the tree is built, so the search is told to take
            // inactive objects as well.
            button->text = button->gameObject()->GetComponentInChildren<Engine::UI::Text>(true);
            button->multiLanguage = true;
            // This is a language key such as "basic.confirm", not the words to show; the button's
            // own caption is left empty for that reason.
            button->textStr = key;
        })
        .Bind(bound);
}

UINode PopupWindow(const UITheme& theme, Parts& p) {
    const Vector2 window = theme.popupWindowSize;
    const float inner = window.x - 2.0f * theme.margin;
    // Centre of the button row, counted from the middle of the window. For a window 600 high, a
    // margin of 48 and a touch target of 72 it is -300 + 48 + 36 = -216, so the row reaches from
    // -252 to -180 and keeps one margin to the bottom edge.
    const float buttonsY = -window.y / 2.0f + theme.margin + theme.touchTarget / 2.0f;
    // What is left for the text after the title, the buttons and three margins. With the same
    // numbers and a grid of 24 that is 600 - 144 - 72 - 72 = 312. Placed at y = 24, the list
    // reaches from -132 to 180, clear of the buttons' top at -180.
    const float bodyHeight = window.y - 3.0f * theme.margin - theme.touchTarget - 3.0f * theme.grid;
    // Distance of each of the two buttons from the middle. The added grid leaves two grids between
    // them: for buttons 240 wide, half is 144 and their inner edges are at -24 and 24.
    const float half = theme.buttonSize.x / 2.0f + theme.grid;
    // The rows singleT and doubleT lie at the same place, so they are alternatives and only one
    // should be active at a time. The window itself starts inactive.
    return UINode::Canvas("PopupCanvas", GlobalUIValues::popupSortingOrder)
        .Add(UINode::Popup("targetGroup")
                 .Active(false)
                 .Bind(&p.targetGroup)
                 .Add(UINode::Label("title", {.fontSize = theme.heading,
                                              .style = Engine::UI::FontStyle::Bold,
                                              .alignment = Engine::UI::TextAnchor::MiddleCenter})
                          .Bind(&p.title)
                          .Top(3.0f * theme.grid, theme.margin / 2.0f)
                          .Size({-2.0f * theme.margin, 3.0f * theme.grid}),
                      UINode::ScrollList("scrollRect")
                          .Bind(&p.scrollRect)
                          .Size({inner, bodyHeight})
                          .Position({0.0f, (theme.touchTarget + theme.grid) / 2.0f - theme.grid})
                          .Add(UINode::Label("body", {.fontSize = theme.body,
                                                      .alignment = Engine::UI::TextAnchor::UpperLeft,
                                                      .lineSpacing = theme.lineHeight})
                                   .Bind(&p.body)
                                   .Size({inner, bodyHeight - 2.0f * theme.padding})),
                      UINode::Empty("singleT")
                          .Bind(&p.singleT)
                          .Size({inner, theme.touchTarget})
                          .Position({0.0f, buttonsY})
                          .Add(PopupButtonNode("singleB", "basic.confirm", {0.0f, 0.0f}, &p.singleB)),
                      UINode::Empty("doubleT")
                          .Bind(&p.doubleT)
                          .Size({inner, theme.touchTarget})
                          .Position({0.0f, buttonsY})
                          .Add(PopupButtonNode("doubleBL", "basic.cancel", {-half, 0.0f}, &p.doubleBL),
                               PopupButtonNode("doubleBR", "basic.confirm", {half, 0.0f}, &p.doubleBR))));
}

// One touch effect: the ring's frame sheet on a raw image that takes no pointers, with the sheet's layout on the
// material each effect copies.
Engine::Template ClickFXTemplate() {
    auto sheet = Engine::Resources::Load<Engine::Texture2D>(kClickFXSheet);
    // Stays null when the shader isn't found, and SetMaterial below is then given null.
    std::shared_ptr<Engine::Material> material;
    if (auto shader = Engine::Shader::Find(kClickFXShader)) {
        material = Engine::Material::Create(shader);
        material->SetInt("_FrameColumns", kClickFXColumns);
        material->SetInt("_FrameRows", kClickFXRows);
    }
    // Sheet and material are loaded once and captured by value, so the template holds its own
    // handles on them and making an effect loads nothing.
    return Engine::Template([sheet, material](Engine::Transform* parent) {
        const float size = GlobalUIValues::clickFXSize;
        GameObject* object = UINode::RawImage("ClickFX", {.texture = sheet}).Size({size, size}).Build(parent);
        auto* image = object->GetComponent<Engine::UI::RawImage>();
        image->SetMaterial(material);
        // Hidden from the start, so that a new effect shows nothing until its image is enabled.
        image->SetEnabled(false);
        auto* control = object->AddComponent<ClickFX::UIClickFXControl>();
        control->targetTransform = dynamic_cast<Engine::RectTransform*>(object->transform());
        control->targetImage = image;
        control->frameLength = GlobalUIValues::clickFXFrameLength;
        control->duringTime = GlobalUIValues::clickFXDuringTime;
        return object;
    });
}

} // namespace

// Has to run before the template path is first used. It builds nothing itself: Build runs when the
// template is instantiated.
void GlobalUI::RegisterTemplate() {
    Engine::Resources::RegisterTemplate(kTemplatePath, Engine::Template(&GlobalUI::Build));
}

GameObject* GlobalUI::Build(Engine::Transform* parent) {
    const UITheme& theme = UITheme::Default();
    // Built inactive and woken once every manager holds its parts.
    GameObject* root = GameObject::Create("[ Global UI ]", parent);
    // Comes before any component is added, so that nothing below wakes while its fields are still
    // null.
    root->SetActive(false);
    GameObject::Create("EventSystem", root->transform())->AddComponent<Engine::UI::EventSystem>();
    // Lives only for this call. The nodes hold addresses into it, so all of them must be built
    // before the return; the managers copy the single pointers and keep nothing of Parts itself.
    Parts p;

    GameObject* transitionObject = GameObject::Create("TransitionManager", root->transform());
    LoadingCover(theme, p).Build(transitionObject->transform());
    LevelCard(theme, p).Build(transitionObject->transform());
    ColorCover(p).Build(transitionObject->transform());
    // Added after its three canvases are built, since the lines below read pointers that only
    // building them fills.
    auto* transition = transitionObject->AddComponent<TransitionManager>();
    transition->loadingGroup = p.loadingGroup;
    transition->loadingAnim = p.loadingAnim;
    transition->loadingBackGround = p.loadingBackGround;
    transition->loadingBackGroundScaler = p.loadingBackGroundScaler;
    for (int i = 0; i < kLoadingPictures; ++i) {
        // A picture that can't be loaded is skipped, so the list may be shorter than four, and an
        // index in it need not match the file's number: without Loading_1, entry 1 is Loading_2.
        if (auto picture = Engine::Resources::Load<Engine::Sprite>("UI/Loading/Loading_" + std::to_string(i))) {
            transition->loadingBackGroundTex.push_back(std::move(picture));
        }
    }
    transition->loadingTimeIn = GlobalUIValues::loadingTimeIn;
    transition->loadingDuration = GlobalUIValues::loadingDuration;
    transition->loadingTimeOut = GlobalUIValues::loadingTimeOut;
    transition->loadingTips = p.loadingTips;
    p.loadingTips->titleText = p.loadingTitle;
    p.loadingTips->bodyText = p.loadingBody;
    // Unscaled time keeps the cover moving while the game's time scale is zero, as in a pause. The
    // card's animator is set the same way.
    p.loadingAnim->SetUpdateMode(Animator::UpdateMode::UnscaledTime);
    // The clips take their lengths from the same constants the manager got above, so its timing
    // and the fades can't drift apart. Change the constants, not one side.
    p.loadingAnim->AddState("IN", Fade(p.loadingContent, 0.0f, 1.0f, GlobalUIValues::loadingTimeIn));
    p.loadingAnim->AddState("OUT", Fade(p.loadingContent, 1.0f, 0.0f, GlobalUIValues::loadingTimeOut));

    transition->gameplayGroup = p.gameplayGroup;
    transition->gameplayAnim = p.gameplayAnim;
    transition->gameplayCtrl = p.gameplayCtrl;
    p.gameplayCtrl->illustration = p.illustration;
    p.gameplayCtrl->officialMark = p.officialMark;
    p.gameplayCtrl->musicName = p.musicName;
    p.gameplayCtrl->composerName = p.composerName;
    p.gameplayCtrl->illustratorName = p.illustratorName;
    p.gameplayCtrl->charterName = p.charterName;
    p.gameplayCtrl->levelHarder = p.levelHarder;
    p.gameplayCtrl->characterL = p.characterL;
    p.gameplayCtrl->characterR = p.characterR;
    p.gameplayAnim->SetUpdateMode(Animator::UpdateMode::UnscaledTime);
    // One function makes both directions, so OUT is IN run the other way, with the same length.
    p.gameplayAnim->AddState("IN", Card(p.gameplayContent, p.illus, true, GlobalUIValues::cardClip));
    p.gameplayAnim->AddState("OUT", Card(p.gameplayContent, p.illus, false, GlobalUIValues::cardClip));
    transition->colorGroup = p.colorGroup;
    transition->colorImage = p.colorImage;

    GameObject* popupObject = GameObject::Create("PopupManager", root->transform());
    PopupWindow(theme, p).Build(popupObject->transform());
    auto* popup = popupObject->AddComponent<PopupManager>();
    // Only targetGroup goes inactive when the window is hidden; the manager sits on its parent
    // object, which stays active.
    popup->targetGroup = p.targetGroup;
    popup->scrollRect = p.scrollRect;
    popup->title = p.title;
    popup->body = p.body;
    popup->singleT = p.singleT;
    popup->doubleT = p.doubleT;
    popup->singleB = p.singleB;
    popup->doubleBL = p.doubleBL;
    popup->doubleBR = p.doubleBR;

    GameObject* soundObject = GameObject::Create("UISoundManager", root->transform());
    auto* source = soundObject->AddComponent<Engine::AudioSource>();
    // Without this, waking the root at the end would also start the source.
    source->SetPlayOnAwake(false);
    soundObject->AddComponent<Managers::UISoundManager>()->soundSource = source;

    GameObject* clickFXObject = GameObject::Create("UIClickFXManager", root->transform());
    // Bound directly and not through Parts, as only this block needs it. It is null until the
    // canvas below is built.
    Engine::RectTransform* clickFXTransform = nullptr;
    UINode::Canvas("ClickFXCanvas", GlobalUIValues::clickFXSortingOrder)
        .Add(UINode::Empty("clickFXTransform").Stretch().Bind(&clickFXTransform))
        .Build(clickFXObject->transform());
    auto* clickFX = clickFXObject->AddComponent<ClickFX::UIClickFXManager>();
    // The manager gets the template and not a finished effect, so no effect exists yet after this
    // call.
    clickFX->clickFXTemplate = ClickFXTemplate();
    clickFX->clickFXTransform = clickFXTransform;

    // Must stay the last step: it wakes the whole tree at once, and by now each manager has its
    // parts.
    root->SetActive(true);
    return root;
}

} // namespace ORVANE::GameUI::Global
