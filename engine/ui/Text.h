#pragma once

#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextGenerator.h"

namespace Engine::UI {

// A text drawn with a font: its mesh comes from a TextGenerator filled with the settings of its rectangle. The font
// is the UI's default (Noto Sans CJK) unless set. Rich text (<size=N>, <color=#RRGGBB>) is on by default. With
// resizeTextForBestFit the largest size between resizeTextMinSize and resizeTextMaxSize at which the whole text fits
// is used. On a pixel-perfect canvas the glyphs are moved onto the screen's pixel grid.
class Text : public Graphic {
public:
    Text();
    ~Text() override;

    const std::string& text() const { return _text; }
    virtual void SetText(std::string text);
    const std::shared_ptr<Font>& font() const { return _font; }
    void SetFont(std::shared_ptr<Font> font);
    int fontSize() const { return _fontSize; }
    void SetFontSize(int size);
    FontStyle fontStyle() const { return _fontStyle; }
    void SetFontStyle(FontStyle style);
    float lineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);
    bool supportRichText() const { return _richText; }
    void SetSupportRichText(bool value);
    TextAnchor alignment() const { return _alignment; }
    void SetAlignment(TextAnchor anchor);
    bool alignByGeometry() const { return _alignByGeometry; }
    void SetAlignByGeometry(bool value);
    HorizontalWrapMode horizontalOverflow() const { return _horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode verticalOverflow() const { return _verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    bool resizeTextForBestFit() const { return _bestFit; }
    void SetResizeTextForBestFit(bool value);
    int resizeTextMinSize() const { return _minSize; }
    void SetResizeTextMinSize(int size);
    int resizeTextMaxSize() const { return _maxSize; }
    void SetResizeTextMaxSize(int size);

    // The generator the mesh is made with, and one for measurements.
    TextGenerator& cachedTextGenerator() { return _generator; }
    TextGenerator& cachedTextGeneratorForLayout() { return _layoutGenerator; }
    // The settings for a rectangle of the given size.
    TextGenerationSettings GetGenerationSettings(const Vector2& extents) const;
    static Vector2 GetTextAnchorPivot(TextAnchor anchor);
    // Pixels per UI unit: the canvas's scale factor.
    float pixelsPerUnit() const;

    // The size the whole text takes without a width limit, and its height at the rectangle's width.
    float preferredWidth();
    float preferredHeight();

    std::shared_ptr<Object> mainTexture() const override;
    // The font's atlas was rebuilt: lay out again.
    void FontTextureChanged();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    void OnEnable() override;
    void OnDisable() override;

    // Set while the mesh is being built, so that an atlas rebuild caused by the build does not dirty it again.
    bool _disableFontTextureRebuiltCallback = false;

private:
    std::string _text;
    std::shared_ptr<Font> _font;
    int _fontSize = 14;
    FontStyle _fontStyle = FontStyle::Normal;
    float _lineSpacing = 1.0f;
    bool _richText = true;
    TextAnchor _alignment = TextAnchor::UpperLeft;
    bool _alignByGeometry = false;
    HorizontalWrapMode _horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode _verticalOverflow = VerticalWrapMode::Truncate;
    bool _bestFit = false;
    int _minSize = 10;
    int _maxSize = 40;
    TextGenerator _generator;
    TextGenerator _layoutGenerator;
    int _rebuiltListener = 0;
};

} // namespace Engine::UI
