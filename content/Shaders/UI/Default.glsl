// UI graphics: texture times vertex colour times _Color, alpha blended, in the order drawn.
@queue Transparent
@property _MainTex Texture white
@property _Color Color 1 1 1 1
@blend SrcAlpha OneMinusSrcAlpha
@zwrite off
@ztest always
@common
uniform sampler2D _MainTex;
uniform vec4 _Color;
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
    orv_FragColor = texture(_MainTex, uv) * tint;
}
