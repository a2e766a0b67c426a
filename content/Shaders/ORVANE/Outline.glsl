// Outlined UI text in one pass: uv0 runs past the glyph into the grown quad, uv1 / uv2 are the glyph's own rectangle
// in the atlas. Inside the rectangle the glyph is drawn in its vertex colour; around it, where a glyph texel lies
// within _OutlineWidth, _OutlineColor.
@queue Transparent
@property _MainTex Texture white
@property _Color Color 1 1 1 1
@property _OutlineColor Color 1 1 1 1
@property _OutlineWidth Float 0
@blend SrcAlpha OneMinusSrcAlpha
@zwrite off
@ztest always
@common
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec4 _Color;
uniform vec4 _OutlineColor;
uniform float _OutlineWidth;
@vertex
out vec2 uv;
out vec2 rectMin;
out vec2 rectMax;
out vec4 tint;
void main() {
    uv = orv_UV0.xy;
    rectMin = orv_UV1.xy;
    rectMax = orv_UV2.xy;
    tint = orv_Color * _Color;
    gl_Position = orv_MatrixVP * orv_ObjectToWorld * vec4(orv_Position, 1.0);
}
@fragment
in vec2 uv;
in vec2 rectMin;
in vec2 rectMax;
in vec4 tint;
float GlyphAlpha(vec2 at) {
    vec2 inside = step(rectMin, at) * step(at, rectMax);
    return texture(_MainTex, at).a * inside.x * inside.y;
}
void main() {
    float glyph = GlyphAlpha(uv);
    float around = 0.0;
    vec2 reach = _MainTex_TexelSize.xy * max(_OutlineWidth, 0.0);
    for (int i = 0; i < 16; ++i) {
        float angle = 6.2831853 * float(i) / 16.0;
        vec2 direction = vec2(cos(angle), sin(angle));
        around = max(around, GlyphAlpha(uv + direction * reach));
        around = max(around, GlyphAlpha(uv + direction * reach * 0.5));
    }
    vec4 outline = vec4(_OutlineColor.rgb, _OutlineColor.a * around * tint.a);
    vec4 color = mix(outline, tint, glyph);
    color.a = max(glyph * tint.a, outline.a);
    orv_FragColor = color;
}
