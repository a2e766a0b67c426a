// The menus' touch effect: one cell of a frame sheet of _FrameColumns x _FrameRows cells (frame 0 at the top left,
// counting along rows), times vertex colour and _Color, added onto the screen so the ring glows. Each effect sets
// _FrameIndex on its own copy of the material; an index outside the sheet (-1 between plays) draws nothing.
@queue Transparent
@property _MainTex Texture white
@property _Color Color 1 1 1 1
@property _FrameIndex Int -1
@property _FrameColumns Int 1
@property _FrameRows Int 1
@blend SrcAlpha One
@zwrite off
@ztest always
@common
uniform sampler2D _MainTex;
uniform vec4 _Color;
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
    int columns = max(_FrameColumns, 1);
    int rows = max(_FrameRows, 1);
    if (_FrameIndex < 0 || _FrameIndex >= columns * rows) {
        discard;
    }
    vec2 cell = vec2(float(_FrameIndex % columns), float(rows - 1 - _FrameIndex / columns));
    orv_FragColor = texture(_MainTex, (cell + uv) / vec2(float(columns), float(rows))) * tint;
}
