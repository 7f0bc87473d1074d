// The scene blurred per pixel: the coefficient texture chooses between the
// quarter- and eighth-size copies of the mini texture (green) and how much of
// that replaces the sharp scene (red).
uniform sampler2D color_texture; // t0
uniform sampler2D mini_texture; // t1
uniform sampler2D coef_texture; // t2

in vec2 v_uv0;
layout(location = 0) out vec4 o_color;

void main()
{
    vec4 a = texture(mini_texture, vec2(0.25 * v_uv0.x + 0.46875, 0.25 * v_uv0.y));
    vec4 b = texture(mini_texture, vec2(0.125 * v_uv0.x + 0.703125, 0.125 * v_uv0.y));
    vec4 k = texture(coef_texture, v_uv0);
    vec4 blurred = mix(a, b, k.g);
    vec4 s = mix(texture(color_texture, v_uv0), blurred, k.r);
    o_color = vec4(s.rgb, 1.0);
}
