// Copies _MainTex over the whole target: what Graphics.Blit draws without a material.
@property _MainTex Texture white
@ztest always
@zwrite off
@common
uniform sampler2D _MainTex;
@vertex
out vec2 uv;
void main() {
    uv = orv_UV0.xy;
    gl_Position = orv_MatrixVP * orv_ObjectToWorld * vec4(orv_Position, 1.0);
}
@fragment
in vec2 uv;
void main() {
    orv_FragColor = texture(_MainTex, uv);
}
