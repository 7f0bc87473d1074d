// The texel times the part's colour.
uniform sampler2D diffuseTex; // t0

in vec4 v_color;
in vec2 v_uv;
layout(location = 0) out vec4 o_color;

void main()
{
    o_color = texture(diffuseTex, v_uv) * v_color;
}
