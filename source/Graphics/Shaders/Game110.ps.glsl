// Black, covering as much as the texel's and the vertex's alpha together.
uniform sampler2D light_texture; // t0

in vec4 v_color;
in vec2 v_uv0;
layout(location = 0) out vec4 o_color;

void main()
{
    o_color = vec4(0.0, 0.0, 0.0, texture(light_texture, v_uv0).a * v_color.a);
}
