// The texel times the vertex colour.
uniform sampler2D uniform_texture; // t0

in vec4 v_color;
in vec2 v_uv0;
layout(location = 0) out vec4 o_color;

void main()
{
    o_color = texture(uniform_texture, v_uv0) * v_color;
}
