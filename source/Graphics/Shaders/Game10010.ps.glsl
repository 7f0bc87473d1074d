// The scene composite with the heartbeat: between the blur and the filter the
// picture is blended with a zoomed half-size copy (b = 1 keeps the scene).
layout(std140) uniform PS_Globals {
    vec4 fs_beat_alpha;
};

uniform sampler2D color_texture; // t0
uniform sampler2D mini_texture; // t1
uniform sampler2D coef_texture; // t2
uniform sampler2D filter_texture; // t3
uniform sampler2D sight_texture; // t4

in vec2 v_uv0;
in vec2 v_uv1;
in vec2 v_uv2;
layout(location = 0) out vec4 o_color;

void main()
{
    float beat = fs_beat_alpha.x;
    vec4 a = texture(mini_texture, vec2(0.25 * v_uv0.x + 0.46875, 0.25 * v_uv0.y));
    vec4 b = texture(mini_texture, vec2(0.125 * v_uv0.x + 0.703125, 0.125 * v_uv0.y));
    vec4 k = texture(coef_texture, v_uv0);
    vec3 s = mix(texture(color_texture, v_uv0), mix(a, b, k.g), k.r).rgb;
    s = s * beat + texture(mini_texture, v_uv2).rgb * (1.0 - beat);
    vec4 f = texture(filter_texture, v_uv0);
    s = mix(s, s * f.rgb, f.a);
    vec4 t = texture(sight_texture, v_uv1);
    o_color = vec4(mix(s, t.rgb, t.a), 1.0);
}
