// The texel times the vertex colour, faded where the darkness filter is opaque.
uniform sampler2D uniform_texture; // t0
uniform sampler2D filter_texture; // t1

in vec4 v_color;
in vec2 v_uv0;
in vec2 v_uv1;
layout(location = 0) out vec4 o_color;

void main()
{
    vec4 t = texture(uniform_texture, v_uv0);
    float f = texture(filter_texture, v_uv1).a;
    o_color = vec4(t.rgb * v_color.rgb, t.a * (1.0 - f) * v_color.a);
}
