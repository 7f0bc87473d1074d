// The brightening tint: a channel below 0.5 darkens the texel, above 0.5 brightens it.
uniform sampler2D diffuseTex; // t0

in vec4 v_color;
in vec2 v_uv;
layout(location = 0) out vec4 o_color;

void main()
{
    vec4 x = texture(diffuseTex, v_uv);
    vec3 rgb = x.rgb * 2.0 * min(v_color.rgb, vec3(0.5)) + 2.0 * max(v_color.rgb - 0.5, vec3(0.0));
    o_color = vec4(rgb, x.a * v_color.a);
}
