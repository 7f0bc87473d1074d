// An outline around a glyph-like texture: the shape grows by one texel, and
// where the 3x3 neighbourhood is only partly covered the colour moves toward
// the edge colour.
layout(std140) uniform PS_Globals {
    vec3 EdgeColor;
    float EdgeThreshold;
};

uniform sampler2D diffuseTex; // t0

in vec4 v_color;
in vec2 v_uv;
layout(location = 0) out vec4 o_color;

void main()
{
    // Row by row from the texel above-left; a4 is the centre.
    float a0 = textureOffset(diffuseTex, v_uv, ivec2(-1, -1)).a;
    float a1 = textureOffset(diffuseTex, v_uv, ivec2(0, -1)).a;
    float a2 = textureOffset(diffuseTex, v_uv, ivec2(1, -1)).a;
    float a3 = textureOffset(diffuseTex, v_uv, ivec2(-1, 0)).a;
    float a4 = textureOffset(diffuseTex, v_uv, ivec2(0, 0)).a;
    float a5 = textureOffset(diffuseTex, v_uv, ivec2(1, 0)).a;
    float a6 = textureOffset(diffuseTex, v_uv, ivec2(-1, 1)).a;
    float a7 = textureOffset(diffuseTex, v_uv, ivec2(0, 1)).a;
    float a8 = textureOffset(diffuseTex, v_uv, ivec2(1, 1)).a;
    // The centre takes no part in the shape's alpha: the shape grows by one texel.
    float around = max(max(max(a0, a1), max(a2, a3)), max(max(a5, a6), max(a7, a8)));
    float e = 1.0 - (a0 + a1 + a2 + a3 + a4 + a5 + a6 + a7 + a8) * 0.111111;
    if (EdgeThreshold < e)
        e = (e - EdgeThreshold) / (1.0 - EdgeThreshold);
    o_color = vec4(EdgeColor * e + v_color.rgb * (1.0 - e), around);
}
