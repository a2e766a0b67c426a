// UI graphics whose picture fades out towards a movable edge on each side: texture times vertex colour times _Color,
// with the alpha ramping to 0 over _Feather (in texture coordinates) outside the window from _AlphaLX to _AlphaRX
// across and from _AlphaBY to _AlphaTY up. The level card's animation opens the window from the middle.
@queue Transparent
@property _MainTex Texture white
@property _Color Color 1 1 1 1
@property _AlphaLX Float 0
@property _AlphaRX Float 1
@property _AlphaBY Float 0
@property _AlphaTY Float 1
@property _Feather Float 0.08
@blend SrcAlpha OneMinusSrcAlpha
@zwrite off
@ztest always
@common
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _AlphaLX;
uniform float _AlphaRX;
uniform float _AlphaBY;
uniform float _AlphaTY;
uniform float _Feather;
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
    float f = max(_Feather, 0.0001);
    float across = smoothstep(_AlphaLX, _AlphaLX + f, uv.x) * (1.0 - smoothstep(_AlphaRX - f, _AlphaRX, uv.x));
    float up = smoothstep(_AlphaBY, _AlphaBY + f, uv.y) * (1.0 - smoothstep(_AlphaTY - f, _AlphaTY, uv.y));
    vec4 colour = texture(_MainTex, uv) * tint;
    orv_FragColor = vec4(colour.rgb, colour.a * across * up);
}
