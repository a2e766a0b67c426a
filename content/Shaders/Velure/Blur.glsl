// A separable Gaussian blur: pass 0 blurs across, pass 1 down; one blur step is pass 0 then pass 1. _BlurSize
// spreads the nine taps over that many texels each side.
@property _MainTex Texture white
@property _BlurSize Float 1
@ztest always
@zwrite off
@common
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _BlurSize;
const float kWeights[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
vec4 Blur(vec2 uv, vec2 direction) {
    vec2 step = direction * _MainTex_TexelSize.xy * max(_BlurSize, 0.0) / 4.0;
    vec4 sum = texture(_MainTex, uv) * kWeights[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(_MainTex, uv + step * float(i)) * kWeights[i];
        sum += texture(_MainTex, uv - step * float(i)) * kWeights[i];
    }
    return sum;
}
@pass Horizontal
@vertex
out vec2 uv;
void main() {
    uv = orv_UV0.xy;
    gl_Position = orv_MatrixVP * orv_ObjectToWorld * vec4(orv_Position, 1.0);
}
@fragment
in vec2 uv;
void main() {
    orv_FragColor = Blur(uv, vec2(1.0, 0.0));
}
@pass Vertical
@vertex
out vec2 uv;
void main() {
    uv = orv_UV0.xy;
    gl_Position = orv_MatrixVP * orv_ObjectToWorld * vec4(orv_Position, 1.0);
}
@fragment
in vec2 uv;
void main() {
    orv_FragColor = Blur(uv, vec2(0.0, 1.0));
}
