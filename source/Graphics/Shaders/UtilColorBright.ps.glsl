// The brightening tint without a texture: the vertex colour doubled.
in vec4 v_color;
layout(location = 0) out vec4 o_color;

void main()
{
    vec3 tint = 2.0 * min(v_color.rgb, vec3(0.5)) + 2.0 * max(v_color.rgb - 0.5, vec3(0.0));
    o_color = vec4(tint, v_color.a);
}
