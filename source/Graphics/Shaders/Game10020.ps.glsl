// The scene with the darkness filter and the sight overlay, without blur; the
// scene's own alpha is kept.
uniform sampler2D color_texture; // t0
uniform sampler2D filter_texture; // t1
uniform sampler2D sight_texture; // t2

in vec2 v_uv0;
in vec2 v_uv1;
layout(location = 0) out vec4 o_color;

void main()
{
    vec4 c = texture(color_texture, v_uv0);
    vec3 s = c.rgb;
    vec4 f = texture(filter_texture, v_uv0);
    s = mix(s, s * f.rgb, f.a);
    vec4 t = texture(sight_texture, v_uv1);
    o_color = vec4(mix(s, t.rgb, t.a), c.a);
}
