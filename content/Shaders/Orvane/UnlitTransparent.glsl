// Like Orvane/Unlit, alpha blended and drawn back to front with the transparent objects.
@queue Transparent
@blend SrcAlpha OneMinusSrcAlpha
@zwrite off
@property _MainTex Texture white
@property _Color Color 1 1 1 1
@property _Clip Float 1
@property _FrameIndex Int 0
@property _FrameColumns Int 1
@property _FrameRows Int 1
@common
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform float _Clip;
uniform int _FrameIndex;
uniform int _FrameColumns;
uniform int _FrameRows;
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
    if (uv.y > _Clip) {
        discard;
    }
    int columns = max(_FrameColumns, 1);
    int rows = max(_FrameRows, 1);
    int index = clamp(_FrameIndex, 0, columns * rows - 1);
    vec2 cell = vec2(float(index % columns), float(rows - 1 - index / columns));
    orv_FragColor = texture(_MainTex, (cell + uv) / vec2(float(columns), float(rows))) * tint;
}
