// The tempo-pulsed overlay of the play field's background: its picture scrolls upward by _YAdded (the level's
// accumulated beat pulse) times _Speed, alpha blended over the background.
@queue Transparent
@blend SrcAlpha OneMinusSrcAlpha
@zwrite off
@property _MainTex Texture white
@property _Color Color 1 1 1 1
@property _YAdded Float 0
@property _Speed Float 1
@common
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _YAdded;
uniform float _Speed;
@vertex
out vec2 uv;
out vec4 tint;
void main() {
    uv = orv_UV0.xy;
    tint = orv_Color * _Color;
    gl_Position = orv_MatrixVP * orv_ObjectToWorld * vec4(orv_Position, 1.0);
}
@fragment
in vec2 uv;
in vec4 tint;
void main() {
    vec2 scrolled = vec2(uv.x, fract(uv.y - _YAdded * _Speed));
    orv_FragColor = texture(_MainTex, scrolled) * tint;
}
