// A separable Gaussian blur: pass 0 blurs across, pass 1 down; one blur step is pass 0 then pass 1. _BlurSize
// spreads the nine taps over that many texels each side.
//
// The passes draw a target from one of its own size, so each fragment sits on a texel centre and a bilinear tap is a
// fixed mix of two neighbouring texels. Where the nine taps share texels (up to 8 texels each side) the vertex stage
// adds up what they give each texel and pairs the texels, one bilinear tap between two neighbours: the same sum from
// 3 taps at size 2 (the pause screen's), 9 at most. Past that the taps are taken as they are. The fragment stage
// loops over the groups with a do-while whose count comes from the uniform alone: a software rasteriser runs a for
// loop one masked round more, and both sides of an if, so either would cost the taps a size does not use.
@property _MainTex Texture white
@property _BlurSize Float 1
@ztest always
@zwrite off
@common
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform float _BlurSize;
const float kWeights[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
const float kPairedReach = 8.0;
float Reach() {
    return max(_BlurSize, 0.0);
}
// Tap groups on each side of the centre.
int Groups() {
    return Reach() > kPairedReach ? 4 : int(ceil(Reach() / 2.0));
}
#ifdef ORV_VERTEX
out vec2 uv;
// The centre texel's weight, and for each group on one side its weight and its distance in texels.
flat out float centreWeight;
flat out vec4 groupWeights;
flat out vec4 groupOffsets;
void Taps() {
    float spacing = Reach() / 4.0;
    if (Reach() > kPairedReach) {
        centreWeight = kWeights[0];
        for (int i = 0; i < 4; ++i) {
            groupWeights[i] = kWeights[i + 1];
            groupOffsets[i] = spacing * float(i + 1);
        }
        return;
    }
    // What the nine taps give the centre texel and texels 1 to 9 on one side.
    float texels[10] = float[](kWeights[0], 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    for (int i = 1; i < 5; ++i) {
        float at = spacing * float(i);
        int near = int(floor(at));
        float f = at - float(near);
        // The centre texel takes its share from both sides.
        texels[near] += kWeights[i] * (1.0 - f) * (near == 0 ? 2.0 : 1.0);
        texels[near + 1] += kWeights[i] * f;
    }
    centreWeight = texels[0];
    // Texels (1, 2), (3, 4), ...: the tap goes between the two by their weights.
    for (int j = 0; j < 4; ++j) {
        float a = texels[2 * j + 1];
        float b = texels[2 * j + 2];
        groupWeights[j] = a + b;
        groupOffsets[j] = a + b > 0.0 ? float(2 * j + 1) + b / (a + b) : float(2 * j + 1);
    }
}
void main() {
    uv = orv_UV0.xy;
    Taps();
    gl_Position = orv_MatrixVP * orv_ObjectToWorld * vec4(orv_Position, 1.0);
}
#else
in vec2 uv;
flat in float centreWeight;
flat in vec4 groupWeights;
flat in vec4 groupOffsets;
vec4 Blur(vec2 direction) {
    vec2 texel = direction * _MainTex_TexelSize.xy;
    vec4 sum = texture(_MainTex, uv) * centreWeight;
    int groups = Groups();
    int j = 0;
    do {
        vec2 offset = texel * groupOffsets[j];
        sum += (texture(_MainTex, uv + offset) + texture(_MainTex, uv - offset)) * groupWeights[j];
    } while (++j < groups);
    return sum;
}
#endif
@pass Horizontal
@vertex
@fragment
void main() {
    orv_FragColor = Blur(vec2(1.0, 0.0));
}
@pass Vertical
@vertex
@fragment
void main() {
    orv_FragColor = Blur(vec2(0.0, 1.0));
}
